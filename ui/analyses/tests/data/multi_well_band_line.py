#!/usr/bin/python3
"""The Cartesian line of the interference analysis with the producing time over a
late band, computed apart from the program for the scenario
ui/main/tests/scenarios/multi-well-tp-late-band.json.

    ui/analyses/tests/data/multi_well_band_line.py [GAUGE] [TP] [FROM] [TO]

From the gauge's readings (time h, pressure MPa; default the scenario's
multi-well-drift-buildup.txt, shut in at TP = 48 h): the shut-in's elapsed time
dt, its equivalent time dte = dt tp / (tp + dt), the change |p - p0| from the
pressure at the shut-in, and its log derivative dte d|p - p0| / d dte by the
windowed derivative (0.1 log cycle to either side of a point; one-sided
quotients rescaled to join the central curve near the ends; the reading at
dt = 0 left out), written here again in NumPy. The band runs from the first
point at or beyond FROM to the first at or beyond TO h of equivalent time (8
and 24); the line is the least-squares line of the derivative against
dt^2 / dte over the band's points. Prints its slope, and the slope over the
band's points at dt^2 / dte <= 50 h (the range the plot showed when its first
point's 0/0 spoiled its axes), which the check must tell apart.
"""
import os
import sys

import numpy as np

UPPER = 1.2589
LOWER = 1.0 / UPPER


def window_derivative(x, y):
    """The windowed derivative dy/dx of ascending x (arrays from 0)."""
    n = len(x)
    d = np.zeros(n)
    lows = np.array([max(0, min(np.searchsorted(x, LOWER * x[i], side="right") - 1, i - 1))
                     for i in range(n)])
    highs = np.array([min(n - 1, max(np.searchsorted(x, UPPER * x[i], side="left"), i + 1))
                      for i in range(n)])
    a = next((i for i in range(1, n) if x[i] >= UPPER * x[0]), n - 1)
    b = next((i for i in range(n - 2, -1, -1) if x[i] <= LOWER * x[n - 1]), 0)
    ja = min(a + 1, n - 1)
    while ja < n - 1 and not x[ja] >= UPPER * x[a]:
        ja += 1
    while ja < n - 1 and y[ja] == y[a]:
        ja += 1
    ib = max(b - 1, 0)
    while ib > 0 and not x[ib] <= LOWER * x[b]:
        ib -= 1
    for i in range(a, b + 1):
        d[i] = (y[highs[i]] - y[lows[i]]) / (x[highs[i]] - x[lows[i]])
    sl = (x[a] - x[ja]) * d[a] / (y[a] - y[ja])
    sr = (x[b] - x[ib]) * d[b] / (y[b] - y[ib])
    for i in range(0, a):
        d[i] = sl * (y[highs[i]] - y[i]) / (x[highs[i]] - x[i])
    for i in range(b + 1, n):
        d[i] = sr * (y[i] - y[lows[i]]) / (x[i] - x[lows[i]])
    d[0] = d[1]
    return d


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    gauge = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "..", "main", "tests", "scenarios", "data",
        "multi-well-drift-buildup.txt")
    tp = float(sys.argv[2]) if len(sys.argv) > 2 else 48.0
    start = float(sys.argv[3]) if len(sys.argv) > 3 else 8.0
    end = float(sys.argv[4]) if len(sys.argv) > 4 else 24.0
    t, p = np.loadtxt(gauge, skiprows=1, unpack=True)
    shut = t >= tp
    dt = t[shut] - tp
    change = np.abs(p[shut] - p[shut][0])
    after = dt > 0
    dt, change = dt[after], change[after]
    dte = dt * tp / (tp + dt)
    derivative = window_derivative(dte, change) * dte
    x = dt * dt / dte
    first = np.argmax(dte >= start)
    last = np.argmax(dte >= end)
    band = slice(first, last + 1)
    slope, _ = np.polyfit(x[band], derivative[band], 1)
    shown = x[band] <= 50
    slope_shown, _ = np.polyfit(x[band][shown], derivative[band][shown], 1)
    print("points %d to %d of the shut-in, dt^2/dte %.6g to %.6g h" %
          (first + 1, last + 1, x[first], x[last]))
    print("slope over the band: %.10g MPa/h" % slope)
    print("slope over its points at dt^2/dte <= 50 h: %.10g MPa/h" % slope_shown)


if __name__ == "__main__":
    main()
