"""The two-zone radial composite with changing storage (model30), transcribed
independently of the C++: the composite's well of twozone.py (its zones'
system solved at every s, the circle at its radius) times the early/late
changing-storage factor of storage.py on the tD base, inverted on the real
axis by mpmath's Stehfest method at 20 digits.

`python3 -m oracles.composite_storage` (run from tools/) writes the table of
the model30 family's tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert
from .storage import early_late
from .twozone import root_kernel

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model30", "tests", "data")

# code -> (storage kind, outer boundary, the code of M)
MEMBERS = {
    "AAAABAEAAA": ("F", "infinite", "18.5"),
    "AAAACAEAAA": ("H", "infinite", "18.5"),
    "AAAABAEKAA": ("F", "closed", "18.5"),
    "AAAACAEKAA": ("H", "closed", "50.9"),
    "AAAABAEKBA": ("F", "cp", "50.9"),
    "AAAACAEKBA": ("H", "cp", "50.9"),
}


def laplace(code, v):
    kind, outer, m = MEMBERS[code]
    cd = mp.mpf(v["17.1"])
    well = root_kernel(cd, v["17.2"], v[m], v["25.6"], v["18.4"], outer=outer,
                       reD=v.get("10.1"))

    def p(s):
        return well(s) * early_late(kind, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
    return p


def curve_of(code):
    def curve(values, times):
        p = laplace(code, values)
        return [float(invert(p, t, method="stehfest", dps=20)) for t in times]
    return curve


CURVES.update({code: curve_of(code) for code in MEMBERS})

TIMES = [1, 100, 1e4, 1e6]


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, (kind, outer, m) in MEMBERS.items():
            for ca, alpha in ((10, 1000), (200, 50)):
                v = {"17.1": 100, "17.2": 1, "60.8": ca, "60.9": alpha, m: 2, "25.6": 0.5,
                     "18.4": 20}
                if outer != "infinite":
                    v["10.1"] = 800
                for t, p in zip(TIMES, CURVES[code](v, TIMES)):
                    w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t),
                                repr(p)])


if __name__ == "__main__":
    write()
