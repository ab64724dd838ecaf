#!/usr/bin/python3
"""The record of a multi-rate test for the deconvolution scenario, from the
independent gauge generator (gauges.py), never from the program's models:

- a well with wellbore storage and skin near one sealing fault (gauges.py's
  "fault": the finite wellbore and the line source of its image, storage and
  skin acting on both), four flowing rates and a 96 h buildup;
- read as a gauge reads it (0.3 kPa of noise and 0.1 % of the change since the
  period's start, rounded to 0.01 kPa);
- the rate file as a field's meters give it: the second period's rate 2 % high,
  the other rates as they were.

The truth the deconvolution must give back is the well's constant-rate
response per unit rate, dp_u(tau) and its derivative dp_u/d ln tau (MPa per
m3/d), inverted by mpmath's Talbot method from the same Laplace kernel,

    dp_u = B mu / (2 pi 86.4 k h) pwD(tD),    dp_u/d ln tau = B mu / (2 pi 86.4 k h) tD L^-1[s pwD(s)],

at 20 points a decade over the record's length.

`/usr/bin/python3 tools/oracles/deconvolution_gauges.py` writes into
ui/main/tests/scenarios/data/: deconvolution-fault.txt (the gauge, "hours MPa"
lines under a header), deconvolution-fault-rates.txt (the measured rates,
each the one of the period that ends at its time) and
deconvolution-fault-response.csv (comment lines with the case, then
"tau_h,dp_MPa_per_m3d,derivative_MPa_per_m3d"). The field-unit twin of the rate
file comes from field_files.py beside them.
"""
import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

CASE = {
    "model": "fault", "k": 0.02, "skin": 2.0, "C": 0.05, "pi": 30.0,
    "fault_distance": 120.0,
    "well": {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0},
    # Each period's end (h) and its true production rate (m3/d).
    "rates": [[24.0, 60.0], [48.0, 80.0], [96.0, 100.0], [168.0, 70.0], [264.0, 0.0]],
    "samples": {"first": 0.002, "per_decade": 24},
    "noise": {"seed": 4811, "sigma": 3e-4, "relative": 1e-3, "resolution": 1e-5},
}
# The measured rates: the second period's meter reads 2 % high.
RATE_ERROR = {1: 0.02}
TRUTH_PER_DECADE = 20


def measured_rates():
    return [[end, rate * (1 + RATE_ERROR.get(j, 0.0))]
            for j, (end, rate) in enumerate(CASE["rates"])]


def truth(hours):
    """dp_u and dp_u / d ln tau per unit rate at the elapsed times (h)."""
    kernel = gauges.Kernel(CASE)
    unit = gauges.pressure_unit(CASE)
    td = kernel.tf * np.asarray(hours, dtype=float)
    pwd = gauges.invert(kernel, td)
    derivative = td * gauges.invert(lambda s: s * kernel(s), td)
    return unit * pwd, unit * derivative


def main():
    times, _, read = gauges.gauge(CASE)
    with open(os.path.join(SCENARIO, "deconvolution-fault.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        out.write("0.000000 %.6f\n" % CASE["pi"])
        for t, p in zip(times, read):
            out.write("%.6f %.6f\n" % (t, p))
    with open(os.path.join(SCENARIO, "deconvolution-fault-rates.txt"), "w") as out:
        out.write("0 0\n")
        for end, rate in measured_rates():
            out.write("%g %.9g\n" % (end, rate))
    end = CASE["rates"][-1][0]
    first = CASE["samples"]["first"]
    count = int(round(TRUTH_PER_DECADE * math.log10(end / first))) + 1
    tau = np.geomspace(first, end, count)
    dp, derivative = truth(tau)
    with open(os.path.join(SCENARIO, "deconvolution-fault-response.csv"), "w") as out:
        out.write("# constant-rate response per unit rate of a well near a sealing fault\n")
        out.write("# written by tools/oracles/deconvolution_gauges.py from gauges.py\n")
        out.write("# case %s\n" % json.dumps(CASE, sort_keys=True))
        out.write("# measured rates %s\n" % json.dumps(measured_rates()))
        out.write("tau_h,dp_MPa_per_m3d,derivative_MPa_per_m3d\n")
        for row in zip(tau, dp, derivative):
            out.write("%.9g,%.12g,%.12g\n" % row)


if __name__ == "__main__":
    main()
