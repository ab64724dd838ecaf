#!/usr/bin/python3
"""Writes extremum_cases.csv: two-rate interference tests on the line source
with the diffusivity eta = 150 (um2 MPa/(mPa s)), for the extremum analysis's
tests. The observation well at r sees
  p(t) = dq1 E1(a/(t - t1)) - dq2 E1(a/(t - t2)),  a = r^2/(14.4 eta)
(scipy.special.exp1); te is the time of its extremum after t2, found as the zero
of its numerical slope (brentq). The last column is what the formula with the
extra te/t1 in its logarithm would give, for the record.
Run: /usr/bin/python3 make_extremum_cases.py"""
import math
import os

from scipy.optimize import brentq
from scipy.special import exp1

ETA = 150.0
CASES = [  # r (m), t1, t2 (h), dq1, dq2 (m3/d)
    (200.0, 10.0, 20.0, 50.0, 50.0),
    (150.0, 5.0, 12.0, 30.0, 60.0),
    (300.0, 2.0, 30.0, 80.0, 120.0),
    (100.0, 1.0, 4.0, 20.0, 20.0),
    (250.0, 24.0, 48.0, 40.0, 100.0),
]


def extremum_time(r, t1, t2, dq1, dq2):
    a = r * r / (14.4 * ETA)

    def p(t):
        return dq1 * exp1(a / (t - t1)) - dq2 * exp1(a / (t - t2))

    def slope(t):
        h = 1e-6 * (t - t2)
        return (p(t + h) - p(t - h)) / (2 * h)

    lo = t2 + 1e-9 * (t2 - t1)
    hi = t2 + 1.0
    while slope(hi) * slope(lo) > 0:
        hi = t2 + 2 * (hi - t2)
    return brentq(slope, lo, hi, xtol=1e-13, rtol=1e-14)


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "extremum_cases.csv"), "w") as f:
    f.write("r,t1,t2,dq1,dq2,te,eta_extra_term\n")
    for r, t1, t2, dq1, dq2 in CASES:
        te = extremum_time(r, t1, t2, dq1, dq2)
        L = math.log(dq2 * te * (te - t1) / (dq1 * t1 * (te - t2)))
        extra = r * r * (t2 - t1) / (14.4 * (te - t1) * (te - t2) * L)
        f.write("%g,%g,%g,%g,%g,%.15g,%.6g\n" % (r, t1, t2, dq1, dq2, te, extra))
