"""The two-zone radial composite with changing storage (model30), transcribed
independently of the C++: the composite's well of twozone.py (its zones'
system solved at every s, the circle at its radius) times the early/late
changing-storage factor of storage.py on the tD base, inverted on the real
axis by mpmath's Stehfest method at 15 digits (within 1e-11 of 20 digits
on the tables' cases), the benchmark's curves by 32 Gaver-Stehfest terms at
38 digits: over the storage hump (tD 3e2 to 1e5) within 3e-7 (F) and 3e-5 (H)
of de Hoog's method at 30 digits at the defaults and with CaD 1, where sixteen
terms at 24 digits miss the F law's by 2e-4 and 1.4e-3.

The table's changes long after the wellbore storage has ended, where the
pressure steps within a narrow span of log time, are inverted by de Hoog's
method at 30 digits instead (see LATE).

`python3 -m oracles.composite_storage` (run from tools/) writes the table of
the model30 family's tests.
"""
import csv
import functools
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert, over_times
from .lowvelocity import stehfest_weights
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

    face = mp.exp(-mp.mpf(v["17.2"]))
    reach = max(mp.mpf(v["18.4"]), 2) * face - face  # from the well face to the interface

    def p(s):
        if mp.re(mp.sqrt(s)) * reach > 50:
            # The interface beyond e^-100 of the well's field: the homogeneous well
            # (and the slow large arguments of the zones' system left out).
            u = mp.sqrt(s) * face
            p0 = 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + cd * s))
        else:
            p0 = well(s)
        return p0 * early_late(kind, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
    return p


FINE_TERMS = 32
FINE_DPS = 38


@functools.lru_cache(maxsize=None)
def _fine_weights():
    with mp.workdps(FINE_DPS):
        return tuple(stehfest_weights(FINE_TERMS))


def invert_fine(laplace, t):
    """FINE_TERMS Gaver-Stehfest terms at FINE_DPS digits on the real axis."""
    with mp.workdps(FINE_DPS):
        a = mp.log(2) / mp.mpf(t)
        return a * mp.fsum(w * laplace(k * a) for k, w in enumerate(_fine_weights(), 1))


def curve_of(code, exact=False):
    """The benchmark's whole curves by invert_fine; the tables by mpmath's
    Stehfest; the times of a curve three at once."""
    def curve(values, times):
        p = laplace(code, values)
        if exact:
            return over_times(lambda t: float(invert(p, t, method="stehfest", dps=15)), times)
        return over_times(lambda t: float(invert_fine(p, t)), times)
    return curve


CURVES.update({code: curve_of(code) for code in MEMBERS})

TIMES = [1, 100, 1e4, 1e6]

# Changes long after the wellbore storage has ended (alpha 1e5 and 1e6 under CD
# 100), to a tenth of CD and past it: their times from a third of alpha to a
# thousand times it, by de Hoog's method at 30 digits (LATE_DPS), checked at
# three times alpha by mpmath's Stehfest at 40 digits.
LATE = [(ca, alpha) for alpha in (1e5, 1e6) for ca in (10, 200, 1000)]
LATE_FACTORS = [0.3, 1, 2, 3, 10, 1000]
LATE_DPS = 30


def late_curve(code, values, times):
    p = laplace(code, values)
    return over_times(lambda t: float(invert(p, t, method="dehoog", dps=LATE_DPS)), times)


def values_of(code, ca, alpha):
    kind, outer, m = MEMBERS[code]
    v = {"17.1": 100, "17.2": 1, "60.8": ca, "60.9": alpha, m: 2, "25.6": 0.5, "18.4": 20}
    if outer != "infinite":
        v["10.1"] = 800
    return v


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code in MEMBERS:
            for ca, alpha in ((10, 1000), (200, 50)):
                v = values_of(code, ca, alpha)
                for t, p in zip(TIMES, curve_of(code, exact=True)(v, TIMES)):
                    w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t),
                                repr(p)])
        for code in MEMBERS:
            for ca, alpha in LATE:
                v = values_of(code, ca, alpha)
                times = [alpha * f for f in LATE_FACTORS]
                points = late_curve(code, v, times)
                # The second method where the step is steepest (three times alpha):
                # mpmath's Stehfest on the real axis at 40 digits.
                check = float(invert(laplace(code, v), times[3], method="stehfest", dps=40))
                assert abs(points[3] / check - 1) < 1e-8, (code, v, points[3], check)
                for t, p in zip(times, points):
                    w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t),
                                repr(p)])


if __name__ == "__main__":
    write()
