"""The early-time models (model33), transcribed independently of the C++:

- TModel33 is the homogeneous well with storage and skin, 1/(s (u K1(u)/K0(u)
  + CD s)) on tD, u = sqrt(s) e^-S, inverted by Talbot's method at 15 digits
  (35 nodes; within 1e-13 of 30 digits on the benchmark's curve, the times of
  a curve three at once)
  (its program computes it through its own approximations, which the tests hold
  to this exact curve);
- TModel3301 the threshold-gradient well of changingboundary.py without the
  boundary term (M = 0);
- z K1(z)/K0(z) at 30 digits, for the tests of the early fit and the late
  expansion;
- TModel3301's Laplace value where z = sqrt(s) e^-S is 250 to 800, the exact
  expressions of changingboundary.threshold_scaled at z + 40 digits.

`python3 -m oracles.earlytime` (run from tools/) writes the tables of the
model33 family's tests.
"""
import csv
import os

import mpmath as mp

from .changingboundary import radial, threshold_scaled
from .curves import CURVES
from .inversion import invert, over_times
from .lowvelocity import invert_fast

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model33", "tests", "data")


def homogeneous(v):
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])

    def p(s):
        u = mp.sqrt(s) * mp.exp(-skin)
        return 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + cd * s))
    return p


def homogeneous_curve(values, times):
    p = homogeneous(values)
    return over_times(lambda t: float(invert(p, t, dps=15)), times)


def threshold_curve(values, times):
    p = radial(dict(values, **{"46.5": 0}), True)
    return over_times(lambda t: float(invert_fast(p, t)), times)


CURVES.update({"AAAIAAAAAA": homogeneous_curve, "AAAKAAAAAA": threshold_curve})

CASES = [("AAAIAAAAAA", {"9.1": 1, "17.2": 0}), ("AAAIAAAAAA", {"9.1": 100, "17.2": 3}),
         ("AAAIAAAAAA", {"9.1": 1e4, "17.2": -2}), ("AAAIAAAAAA", {"9.1": 0.01, "17.2": 5}),
         ("AAAKAAAAAA", {"9.1": 100, "17.2": 1, "30.1": 0.01}),
         ("AAAKAAAAAA", {"9.1": 10, "17.2": -1, "30.1": 0.1})]
TIMES = [1e-2, 1, 100, 1e4, 1e6, 1e8]


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, v in CASES:
            for t, p in zip(TIMES, CURVES[code](v, TIMES)):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t), repr(p)])
    # TModel3301's Laplace value where z = sqrt(s) e^-S is 300 and beyond: the
    # exact expressions (their cancellation taken at z + 40 digits), CD P(CD s).
    with open(os.path.join(TESTS, "large_argument.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["CD", "S", "lambdaD", "s", "p"])
        for cd, skin, lam, z in [(100, 1, 0.01, 250), (100, 1, 0.01, 300), (100, 1, 0.01, 600),
                                 (1e-2, -2, 0.5, 400), (10, 3, 0.1, 800)]:
            with mp.workdps(30):
                s = (mp.mpf(z) * mp.exp(mp.mpf(skin))) ** 2
                p = cd * threshold_scaled(cd, skin, lam)(cd * s)
            w.writerow([cd, skin, lam, repr(float(s)), repr(float(p))])
    with open(os.path.join(TESTS, "bessel_ratio.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["z", "zK1/K0"])
        with mp.workdps(30):
            for i in range(-40, 81):
                z = mp.mpf(10) ** (mp.mpf(i) / 10)
                w.writerow([repr(float(z)), repr(float(z * mp.besselk(1, z) / mp.besselk(0, z)))])


if __name__ == "__main__":
    write()
