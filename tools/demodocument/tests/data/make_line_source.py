#!/usr/bin/python3
"""Writes line_source_reference.json: the pressures of the demonstration tests,
computed with SciPy's exponential integral, for the demonstration documents'
test to check its own pressures against.

The well is a line source with skin in an infinite homogeneous reservoir:
pD = E1(1/(4 tD))/2 + S, tD = 3.6 k t/(phi mu Ct rw^2) (t in h),
p = pi - 0.001842 mu B / (k h) * sum over the rate steps dq_j pD(t - T_j).
Samples: 60 per flow period from 1e-3 h after the rate change, evenly spaced in
log time up to the period's end. The pulse and interference tests are seen from
an observation well 200 m away (rw = 200 m, no skin), sampled every 0.1 h.

Run: /usr/bin/python3 tools/demodocument/tests/data/make_line_source.py
"""
import json
import os

import numpy as np
from scipy.special import exp1

K, H, PHI, CT, MU, B, RW, SKIN, PI = 0.05, 10.0, 0.2, 1e-3, 1.0, 1.2, 0.1, 2.0, 30.0
TESTS = {
    "buildup": ([0, 24, 72], [0, 100, 0]),
    "drawdown": ([0, 48], [0, 100]),
    "two-rate": ([0, 24, 72], [0, 100, 50]),
    "pulse": ([0, 5, 10, 15, 20, 25, 30, 35, 50], [0, 50, 0, 50, 0, 50, 0, 50, 0]),
    "interference": ([0, 24, 72], [0, 50, 0]),
}
OBSERVATION = {"pulse", "interference"}


def pressures(times, rate_times, rates, rw=RW, skin=SKIN):
    tf = 3.6 * K / (PHI * MU * CT * rw * rw)
    m = 0.001842 * MU * B / (K * H)
    out = []
    for t in times:
        drop = 0.0
        for j in range(1, len(rates)):
            dq = rates[j] - rates[j - 1]
            dt = t - rate_times[j - 1]
            if dq != 0 and dt > 0:
                drop += dq * (0.5 * exp1(1.0 / (4.0 * tf * dt)) + skin)
        out.append(PI - m * drop)
    return out


def main():
    ref = {}
    for name, (rate_times, rates) in TESTS.items():
        times = []
        for k in range(len(rate_times) - 1):
            start, length = rate_times[k], rate_times[k + 1] - rate_times[k]
            if name in OBSERVATION:
                times.extend((start + 0.1 * np.arange(1, round(length / 0.1) + 1)).tolist())
                continue
            f = np.arange(60) / 59.0
            times.extend((start + 1e-3 * (length / 1e-3) ** f).tolist())
        if name in OBSERVATION:
            p = pressures(times, rate_times, rates, rw=200.0, skin=0.0)
        else:
            p = pressures(times, rate_times, rates)
        ref[name] = {"times": times, "pressures": p}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "line_source_reference.json")
    with open(path, "w") as f:
        json.dump(ref, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
