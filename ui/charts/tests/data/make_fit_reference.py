#!/usr/bin/python3
"""Writes fit_reference.json: a small synthetic flow period (the arrays of a
period record, 1-based with element 0 unused) and, for each plot class, the
straight line that numpy.polyfit gives on the arrays the plot fits, transformed
as the plot's axes are (decimal logarithms on logarithmic axes; a log-log
intercept is reported as 10^b).

The period is a drawdown of a line source with a wavy disturbance, so that no
fit is exact; its values are positive, as on the logarithmic axes.

Run: /usr/bin/python3 ui/charts/tests/data/make_fit_reference.py
"""

import json
from pathlib import Path

import numpy as np

N = 14
FIRST, LAST = 3, 12  # the fitted range, 1-based and inclusive

i = np.arange(1, N + 1)
dt = 0.01 * 10 ** (i / 3.0)                     # elapsed time, h
wave = 0.03 * np.sin(1.7 * i)
dp = 1.2 + 0.45 * np.log(dt) + 2.0 + wave       # pressure change, MPa
p = 30.0 - dp                                   # pressure, MPa
t = 100.0 + dt                                  # time, h
coorddt = dt * (1.0 + 0.002 * i)                # a coordinate time function
coorddp = dp * (1.0 + 0.01 * np.cos(i))         # and its pressure function
dp_dt = 0.45 / dt * (1.0 + 0.05 * np.sin(i))    # derivative with respect to time
dpdt_dt = dp_dt * coorddt                       # the log derivative
slpd = 0.5 + 0.1 * np.cos(0.9 * i) + 0.01 * i   # slope of the log derivative
record = {
    "T": t, "P": p, "DT": dt, "COORDDT": coorddt, "COORDDP": coorddp, "DP": dp,
    "DP_DT": dp_dt, "DPDT_DT": dpdt_dt, "QMLDT": coorddt ** -0.5, "SLPD": slpd,
    "SXXLDT": coorddt ** 0.25, "XXLDT": coorddt ** 0.5, "BDSDT": coorddt,
}

lg = np.log10


def line(x, y, power=False):
    s = slice(FIRST - 1, LAST)
    slope, b = np.polyfit(x[s], y[s], 1)
    return {"slope": float(slope), "intercept": float(10 ** b if power else b)}


# Record fits, coordinate system 1 (pressure on the flow-regime plots) and 5
# (the coordinate system's pressure function).
cases = {
    "TXXTChart": line(dt, p),
    "TXXLChart": line(record["XXLDT"], p),
    "TSXXLChart": line(record["SXXLDT"], p),
    "TQMLTChart": line(record["QMLDT"], p),
    "TPPDChart": line(lg(dt), lg(dp_dt), True),
    "TSLPDChart": line(lg(dt), lg(slpd), True),
    "TBDSTChart": line(lg(coorddt), p),
    "TBDSTChart_new": line(p, lg(coorddt)),
    "TWYCSDSTChart": line(lg(coorddt), lg(dpdt_dt), True),
    "TYYCSDSTChart": line(lg(coorddt), lg(dpdt_dt), True),
    "TYYFZQTChart": line(lg(coorddt), lg(dpdt_dt), True),
}
cases5 = {
    "TXXLChart": line(record["XXLDT"], coorddp),
    # The semi-log plot shows the pressure itself on every clock.
    "TBDSTChart": line(lg(coorddt), p),
    "TBDSTChart_new": line(coorddp, lg(coorddt)),
    "TWYCSDSTChart": line(lg(coorddt), lg(coorddp), True),
}
# Fits of two plain arrays (points 1..N) in the plot's axis transform.
plot = {
    "linear": dict(zip(("slope", "intercept"), map(float, np.polyfit(dt, p, 1)))),
    "semilog": dict(zip(("slope", "intercept"), map(float, np.polyfit(lg(dt), p, 1)))),
    "transposed": dict(zip(("slope", "intercept"), map(float, np.polyfit(dt, lg(p), 1)))),
}
slope, b = np.polyfit(lg(dt), lg(dp_dt), 1)
plot["loglog"] = {"slope": float(slope), "intercept": float(10 ** b)}

out = {
    "count": N, "first": FIRST, "last": LAST,
    "record": {k: [0.0] + [float(v) for v in a] for k, a in record.items()},
    "cases": cases, "cases5": cases5, "plot": plot,
}
path = Path(__file__).with_name("fit_reference.json")
path.write_text(json.dumps(out, indent=1) + "\n", encoding="utf-8")
print(f"wrote {path}")
