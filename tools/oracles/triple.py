"""The triple-porosity family (model31), transcribed independently of the C++:

- the textbook triple-porosity well: one fracture system fed by two matrix
  systems with pseudo-steady interporosity flow,
  f(s) = omegaF + sum_i omega_i lambda_i/(omega_i s + lambda_i),
  the well with storage CD and skin S, 1/(s (x K1(x)/K0(x) + CD s)),
  x = sqrt(s f(s)) e^-S, inverted by Talbot's method at 30 digits;
- the F and H twins: the amplitude multiplier of storage.py on the tD base
  (the H law on the real axis, by mpmath's Stehfest);
- a drawdown without storage or skin for the three-line analysis (the two
  matrices far apart, so that each radial-flow line has a decade or more).

`python3 -m oracles.triple` (run from tools/) writes the tables of the model31
family's tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert, over_times
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model31", "tests", "data")

CODES = {"AAAAAAKAAA11": None, "AAAABAKAAA121": "F", "AAAACAKAAA121": "H"}


def kernel(v, storage=None):
    """v: the dimensionless values by code ("9.1", "17.2", "38.1" ... "38.5",
    "9.14", "9.16")."""
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])
    w1, w2, wf = mp.mpf(v["38.1"]), mp.mpf(v["38.2"]), mp.mpf(v["38.3"])
    l1, l2 = mp.mpf(v["38.4"]), mp.mpf(v["38.5"])

    def p(s):
        f = wf
        if w1 and l1:
            f += w1 * l1 / (w1 * s + l1)
        if w2 and l2:
            f += w2 * l2 / (w2 * s + l2)
        x = mp.sqrt(s * f) * mp.exp(-skin)
        value = 1 / (s * (x * mp.besselk(1, x) / mp.besselk(0, x) + cd * s))
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def curve_of(code):
    kind = CODES[code]

    def curve(values, times):
        p = kernel(values, kind)
        method = "stehfest" if kind == "H" else "talbot"
        return over_times(lambda t: float(invert(p, t, method=method, dps=20)), times)
    return curve


CURVES.update({code: curve_of(code) for code in CODES})

# ---- Tables ---------------------------------------------------------------------------

BASE = {"9.1": 10, "17.2": 0, "38.1": 0.09, "38.2": 0.9, "38.3": 0.01, "38.4": 1e-5,
        "38.5": 1e-7}
CASES = [
    ("AAAAAAKAAA11", BASE),
    ("AAAAAAKAAA11", dict(BASE, **{"9.1": 300, "17.2": 3, "38.1": 0.3, "38.2": 0.6,
                                   "38.3": 0.1, "38.4": 1e-4, "38.5": 1e-8})),
    ("AAAAAAKAAA11", dict(BASE, **{"9.1": 0, "17.2": -2})),
    ("AAAABAKAAA121", dict(BASE, **{"9.14": -0.2, "9.16": 1000})),
    ("AAAACAKAAA121", dict(BASE, **{"9.1": 100, "9.14": 0.5, "9.16": 20})),
]
TIMES = [1e-2, 1, 1e2, 1e4, 1e5, 1e6, 1e7, 1e8]

# The analysis drawdown: no storage, no skin, the two matrices far apart.
DRAWDOWN = {"9.1": 0, "17.2": 0, "38.1": 0.05, "38.2": 0.94, "38.3": 0.01, "38.4": 1e-6,
            "38.5": 1e-10}


def fmt(values):
    return " ".join(f"{k}={v}" for k, v in values.items())


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, values in CASES:
            for t, p in zip(TIMES, CURVES[code](values, TIMES)):
                w.writerow([code, fmt(values), repr(t), repr(p)])
    # The drawdown, 10 points a decade from tD 1 to 1e14.
    times = [10 ** (k / 10) for k in range(0, 141)]
    p = kernel(DRAWDOWN)
    with open(os.path.join(TESTS, "analysis_drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["tD", "pD"])
        for t in times:
            w.writerow([repr(t), repr(float(invert(p, t, dps=20)))])


if __name__ == "__main__":
    write()
