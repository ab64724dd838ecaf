"""The composite and special-physics family (model21), transcribed
independently of the C++:

- the three-zone radial composite: the well (face at the effective radius
  e^-S) in a zone of mobility M1 and diffusivity eta1 out to R1, a ring (M2,
  eta2) to R2 and an unbounded outer zone (M3, eta3), all relative to the
  reference permeability; pressure and M dp/dr continuous at R1 and R2, the
  rate at the well face 1/s less storage, written as one linear system in the
  zones' coefficients and the well pressure, solved with mpmath and inverted by
  Talbot's method (the C++ carries one coefficient inward on the shared
  N-zone composite); R1 and R2 in effective well radii as the family's list;
- its changing-storage twins: the early/late factor of storage.py times the
  constant-storage value (mpmath's Stehfest for the H law, on the real axis).

curve(code, values, times) of curves.py reaches the members registered here.
`python3 -m oracles.specialphysics` (run from tools/) writes the tables of the
family's tests.
"""
import csv
import os

import mpmath as mp

from . import storage
from .curves import CURVES
from .inversion import invert
from .twozone import solve_scaled

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model21", "tests", "data")


def three_zone(s, cd, skin, m1, e1, R1, m2, e2, R2, m3, e3):
    """pw of the well with storage CD; unknowns a1, b1, a2, b2, b3, pw (zone i
    holds a_i I0(q_i r) + b_i K0(q_i r), the outer zone b3 K0 alone)."""
    s = mp.mpmathify(s)
    face = mp.e ** (-mp.mpf(skin))
    r1, r2 = mp.mpf(R1) * face, mp.mpf(R2) * face
    q = [mp.sqrt(s / e) for e in (e1, e2, e3)]
    mob = [m1, m2, m3]
    if mp.re(q[0]) * (r1 - face) > 3 * mp.mp.dps:
        u = q[0] * face
        p = mp.besselk(0, u) / (m1 * s * u * mp.besselk(1, u))
        return p / (1 + cd * s * s * p)

    def p(i, r):
        return mp.besseli(0, q[i] * r), mp.besselk(0, q[i] * r)

    def flux(i, r):  # M dp/dr
        return mob[i] * q[i] * mp.besseli(1, q[i] * r), -mob[i] * q[i] * mp.besselk(1, q[i] * r)

    m = mp.zeros(6, 6)
    rhs = mp.zeros(6, 1)
    m[0, 0], m[0, 1] = p(0, face)
    m[0, 5] = -1
    fi, fk = flux(0, face)
    m[1, 0], m[1, 1], m[1, 5] = -face * fi, -face * fk, cd * s
    rhs[1] = 1 / s
    for row, terms in ((2, p), (3, flux)):
        a, b = terms(0, r1)
        c, d = terms(1, r1)
        m[row, 0], m[row, 1], m[row, 2], m[row, 3] = a, b, -c, -d
    for row, terms in ((4, p), (5, flux)):
        a, b = terms(1, r2)
        _, d = terms(2, r2)
        m[row, 2], m[row, 3], m[row, 4] = a, b, -d
    scale = [1 / p(0, r1)[0], 1 / p(0, face)[1], 1 / p(1, r2)[0], 1 / p(1, r1)[1],
             1 / p(2, r2)[1], 1]
    return solve_scaled(m, rhs, scale)[5]


ZONES = ("9.1", "17.2", "18.5", "25.6", "58.10", "46.2", "25.6#2", "10.1", "49.3", "49.4")


def _three_zone(values, times):
    args = [mp.mpf(values[c]) for c in ZONES]
    return [float(invert(lambda s: three_zone(s, *args), t, dps=20)) for t in times]


def _three_zone_changing(kind):
    def curve(values, times):
        args = [mp.mpf(values[c]) for c in ZONES]
        cd, ca, alpha = args[0], mp.mpf(values["60.8"]), mp.mpf(values["60.9"])

        def f(s):
            return storage.early_late(kind, s, cd, alpha, ca) * three_zone(s, *args)
        method = "talbot" if kind == "F" else "stehfest"
        return [float(invert(f, t, method=method, dps=20 if kind == "F" else 40))
                for t in times]
    return curve


MEMBERS = {
    "AAAAAAFAAA": _three_zone,
    "AAAABAFAAA": _three_zone_changing("F"),
    "AAAACAFAAA": _three_zone_changing("H"),
}
CURVES.update(MEMBERS)

# ---- The family's test tables ---------------------------------------------------------

THREE_ZONE = {"9.1": 100, "17.2": 0, "18.5": 1, "25.6": 1, "58.10": 20, "46.2": 0.5,
              "25.6#2": 0.5, "10.1": 200, "49.3": 0.25, "49.4": 0.25}
# Code, dimensionless values by code (over the defaults above).
MEMBER_CASES = [
    ("AAAAAAFAAA", {}),
    ("AAAAAAFAAA", {"9.1": 1000, "17.2": 3, "58.10": 200, "10.1": 4000, "46.2": 4,
                    "25.6#2": 2, "49.3": 0.5, "49.4": 3}),
    ("AAAAAAFAAA", {"9.1": 10, "17.2": -2, "18.5": 2, "25.6": 0.5, "58.10": 30, "10.1": 60,
                    "49.3": 5}),
    ("AAAAAAFAAA", {"9.1": 0, "17.2": 1, "58.10": 5, "10.1": 12, "46.2": 0.1, "25.6#2": 0.1}),
    ("AAAABAFAAA", {"60.8": 10, "60.9": 50}),
    ("AAAACAFAAA", {"60.8": 400, "60.9": 20}),
]
TIMES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]


def _case_rows(case):
    code, own = case
    values = dict(THREE_ZONE, **own)
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [[code, text, t, repr(p)] for t, p in zip(TIMES, MEMBERS[code](values, TIMES))]


def write_members():
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(_case_rows, MEMBER_CASES)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for rows in cases:
            w.writerows(rows)


def main():
    import sys
    for name in sys.argv[1:] or ["members"]:
        globals()["write_" + name]()


if __name__ == "__main__":
    main()
