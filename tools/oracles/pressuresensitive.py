"""The pressure-sensitive formations (model32's TModel32, TModel32F,
TModel32H), transcribed independently of the C++: the homogeneous well with
storage and skin on tD, 1/(s (u K1(u)/K0(u) + CD s)), u = sqrt(s) e^-S, times
the early/late storage factor of storage.py for the F and H members, inverted
on the real axis by mpmath's Stehfest method with 28 terms at 38 digits (within
1e-7 of its 88 terms at 87 digits, the term count of 30 digits, on the
tables' cases and the benchmark's curve; the times of a curve three at once),
then
-ln(1 - gammaD pD)/gammaD (no value from gammaD pD = 1 on).

`python3 -m oracles.pressuresensitive` (run from tools/) writes the tables of
the model32 family's tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert, over_times
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model32", "tests", "data")


def well(v, storage=None):
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])

    def p(s):
        u = mp.sqrt(s) * mp.exp(-skin)
        value = 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + cd * s))
        if storage:
            value *= early_late(storage, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        return value
    return p


def transform(p, gamma):
    gamma = mp.mpf(gamma)
    if gamma == 0:
        return p
    if gamma * p >= 1:
        return mp.nan
    return -mp.log(1 - gamma * p) / gamma


MEMBERS = {"AAAEAAAAAA": None, "AAAEBAAAAA": "F", "AAAECAAAAA": "H"}


def curve_of(code):
    def curve(values, times):
        p = well(values, MEMBERS[code])
        return over_times(lambda t: float(transform(invert(p, t, method="stehfest", degree=28),
                                                    values["38.9"])), times)
    return curve


CURVES.update({code: curve_of(code) for code in MEMBERS})


def values_of(code):
    v = {"9.1": 100, "17.2": 2, "38.9": 0.05}
    if MEMBERS[code]:
        v.update({"60.8": 10 if MEMBERS[code] == "F" else 1000, "60.9": 100})
    return v


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code in MEMBERS:
            v = values_of(code)
            times = [10, 1e3, 1e5, 1e7]
            for t, p in zip(times, CURVES[code](v, times)):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t), repr(p)])


if __name__ == "__main__":
    write()
