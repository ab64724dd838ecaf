"""The low-velocity (threshold-gradient) family (model15), transcribed from the
physics independently of the C++:

- the reservoir about a well on the effective well radius rw e^-S, in Laplace
  space of its own time te = tD e^2S: p'' + p'/r - s p = -lambda'/(s r) with
  lambda' = lambda e^-S, whose solutions are K0(r sqrt(s)), I0(r sqrt(s)) and
  the particular (pi lambda'/(2 s sqrt(s))) (I0 - L0)(r sqrt(s)), with
  mpmath's besselk, besseli and struvel (I0 - L0 at the precision that its
  cancellation needs; beyond x = 150 Abramowitz and Stegun 12.2.6);
- the well: CD e^2S s p(1) - (p'(1) + lambda'/s) = 1/s, and the closed circle
  dp/dr = 0 or the constant-pressure circle p = 0 at its radius, solved as a
  linear system for the coefficients (no closed form);
- images by the reflection generator (images.py), each the mirror of the
  whole field (K0 and threshold parts) added to the well's pressure before the
  storage balance;
- the storage laws of storage.py on the tD base;
- inverted on the real axis by mpmath's Stehfest method at 30 digits for the
  tests' tables; for the benchmark's whole curves by sixteen Gaver-Stehfest
  terms on values at 24 digits (within 1e-6 of the 30-digit inversion on the
  tables' cases, far inside the benchmark's 0.3 %).

`python3 -m oracles.lowvelocity` (run from tools/) writes the tables of the
model15 family's tests.
"""
import csv
import math
import os

import mpmath as mp

from .curves import CURVES
from .images import image_set
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model15", "tests", "data")
DPS = 30


def m0(x):
    """I0(x) - L0(x) for x >= 0."""
    x = mp.mpf(x)
    if x > 150:
        total, term, k = 1 / x, 1 / x, 1
        while abs(term) > mp.mpf(10) ** (-mp.mp.dps - 5) * total and k < 75:
            term *= (2 * k - 1) ** 2 / x ** 2
            total += term
            k += 1
        return 2 / mp.pi * total
    with mp.workdps(mp.mp.dps + int(x / 2) + 10):
        return +(mp.besseli(0, x) - mp.struvel(0, x))


def m0_slope(x):
    """I1(x) - L-1(x), the derivative of m0."""
    x = mp.mpf(x)
    if x > 150:
        total, term, k = -1 / x ** 2, -1 / x ** 2, 1
        while abs(term) > mp.mpf(10) ** (-mp.mp.dps - 5) * abs(total) and k < 75:
            term *= (2 * k - 1) * (2 * k + 1) / x ** 2
            total += term
            k += 1
        return 2 / mp.pi * total
    with mp.workdps(mp.mp.dps + int(x / 2) + 10):
        return +(mp.besseli(1, x) - mp.struvel(-1, x))


def source(s, lam, r):
    """The unit-rate line source with the threshold lambda at distance r, tD base."""
    q = mp.sqrt(s)
    return mp.besselk(0, r * q) / s + mp.pi * lam / (2 * s * q) * m0(r * q)


def well(s, cd, skin, lam, images=(), circle=None):
    """The well's Laplace pressure (tD base): images [(distance, sign)] in well
    radii, circle (radius in effective well radii, "closed" or "cp")."""
    s, cd, skin, lam = map(mp.mpf, (s, cd, skin, lam))
    e = mp.exp(-skin)
    se = s * e * e               # the Laplace variable of te
    q = mp.sqrt(se)
    lp = lam * e
    ce = cd / (e * e)
    c = mp.pi * lp / (2 * se * q)
    # The pressure at the well face and its gradient, per unit of A (K0), B (I0)
    # and with the particular part's fixed coefficient c.
    k_face = mp.besselk(0, q) + sum(g * mp.besselk(0, d / e * q) for d, g in images)
    m_face = m0(q) + sum(g * m0(d / e * q) for d, g in images)
    rows = [[ce * se * k_face + q * mp.besselk(1, q)]]
    rhs = [(1 + lp) / se - c * (ce * se * m_face - q * m0_slope(q))]
    if circle is None:
        a = rhs[0] / rows[0][0]
        return (a * k_face + c * m_face) * e * e
    radius, kind = circle
    h = q * radius
    rows[0].append(ce * se * mp.besseli(0, q) - q * mp.besseli(1, q))
    if kind == "closed":
        rows.append([-mp.besselk(1, h), mp.besseli(1, h)])
        rhs.append(-c * m0_slope(h))
    else:
        rows.append([mp.besselk(0, h), mp.besseli(0, h)])
        rhs.append(-c * m0(h))
    # Cramer's rule: the entries span hundreds of decades at a far circle, which
    # mpmath's numbers hold but its pivoting calls singular.
    (r11, r12), (r21, r22) = rows
    det = r11 * r22 - r12 * r21
    a = (rhs[0] * r22 - r12 * rhs[1]) / det
    b = (r11 * rhs[1] - r21 * rhs[0]) / det
    return (a * k_face + b * mp.besseli(0, q) + c * m_face) * e * e


def invert(laplace, t):
    with mp.workdps(DPS):
        return mp.invertlaplace(laplace, mp.mpf(t), method="stehfest")


def stehfest_weights(n):
    half = n // 2
    weights = []
    for i in range(1, n + 1):
        total = mp.mpf(0)
        for k in range((i + 1) // 2, min(i, half) + 1):
            total += (mp.mpf(k) ** half * mp.factorial(2 * k) /
                      (mp.factorial(half - k) * mp.factorial(k) * mp.factorial(k - 1) *
                       mp.factorial(i - k) * mp.factorial(2 * k - i)))
        weights.append((-1) ** (half + i) * total)
    return weights


def invert_fast(laplace, t, n=16):
    with mp.workdps(24):
        a = mp.log(2) / mp.mpf(t)
        return a * mp.fsum(w * laplace(k * a) for k, w in enumerate(stehfest_weights(n), 1))


# ---- Members ------------------------------------------------------------------------------

LETTER_DEGREES = {"H": 30, "G": 60, "F": 90}
# The ninth letter: A both no-flow, B both constant pressure, C the first side at
# constant pressure, D the second.
LETTER_SIDES = {"A": "NN", "B": "PP", "C": "PN", "D": "NP"}


def boundary(code, values):
    """(images, circle) of a member's code and dimensionless values."""
    g, side = code[7], code[8]
    if g == "K":
        return [], (mp.mpf(values["9.12"]), "closed" if side == "A" else "cp")
    if g == "B":
        r, signs = image_set("line", "N" if side == "A" else "P", [float(values["9.3"])], 1e12)
        return list(zip(r, signs)), None
    if g in LETTER_DEGREES:
        d = [float(values["9.4"]), float(values["9.5"])]
        r, signs = image_set("wedge", LETTER_SIDES[side], d, 1e12, LETTER_DEGREES[g])
        return list(zip(r, signs)), None
    return [], None


def member_curve(code, values, times, fast=False):
    """pD at each argument of DimensionlessPressure: tD, or tD/CD for the two
    threshold-gradient codes."""
    cd, skin, lam = (float(values[k]) for k in ("9.1", "17.2", "30.1"))
    images, circle = boundary(code, values)
    store = code[4]
    infinite = code[7] == "A"

    def laplace(s):
        p = well(s, cd, skin, lam, images, circle)
        if store == "A":
            return p
        if infinite:
            return p * early_late(store_kind, s, cd, mp.mpf(values["60.9"]), mp.mpf(values["60.8"]))
        return p * multiplier(store_kind, mp.mpf(values["9.14"]), mp.mpf(values["9.16"]), cd, s)

    store_kind = {"B": "F", "C": "H"}.get(store)
    scale = cd if infinite else 1.0
    inversion = invert_fast if fast else invert
    return [float(inversion(laplace, t * scale)) for t in times]


def _register():
    codes = ["AAABBAAAAA", "AAABCAAAAA"]
    for store in "ABC":
        for g in "KB":
            codes += [f"AAAB{store}AA{g}{s}A" for s in "AB"]
        for g, sides in (("H", "ABCD"), ("G", "AB"), ("F", "ABCD")):
            codes += [f"AAAB{store}AA{g}{s}A" for s in sides]
    for code in codes:
        CURVES[code] = lambda values, times, c=code: member_curve(c, values, times, fast=True)


_register()


# ---- The tables ------------------------------------------------------------------------------

def _rows(name, header, rows):
    with open(os.path.join(TESTS, name), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def n(x):
    return mp.nstr(x, 17) if abs(x) > mp.mpf("1e-300") else "0"


def write_struve():
    mp.mp.dps = DPS
    xs = [0, 1e-3, 0.1, 0.7, 1.9, 2.1, 4.4, 9, 13, 19.99, 20.01, 26, 33, 39, 45, 49.9, 50.1,
          60, 140, 160, 1e3, 1e5]
    _rows("struve.csv", ["x", "M0", "M0slope"], [[repr(x), n(m0(x)), n(m0_slope(x))] for x in xs])


# (s, CD, S, lambdaD) at which the well terms are tabulated.
WELL_CASES = [(1e-6, 100, 0, 1e-3), (1e-3, 100, 2, 1e-2), (1.0, 1000, -1, 0.1),
              (10.0, 10, 5, 1e-4), (1e3, 100, 1, 1e-3), (1e-4, 0, 0, 0.05)]
# Boundaries: (label, images or circle)
WELL_BOUNDARIES = [
    ("infinite", "AAABBAAAAA", {}),
    ("line N", "AAABAAABAA", {"9.3": 150.0}),
    ("line P", "AAABAAABBA", {"9.3": 80.0}),
    ("wedge30 NN", "AAABAAAHAA", {"9.4": 100.0, "9.5": 170.0}),
    ("wedge60 PP", "AAABAAAGBA", {"9.4": 60.0, "9.5": 300.0}),
    ("wedge90 PN", "AAABAAAFCA", {"9.4": 100.0, "9.5": 170.0}),
    ("wedge90 NP", "AAABAAAFDA", {"9.4": 100.0, "9.5": 170.0}),
    ("circle closed", "AAABAAAKAA", {"9.12": 500.0}),
    ("circle cp", "AAABAAAKBA", {"9.12": 40.0}),
]


def write_wells():
    mp.mp.dps = DPS
    rows = []
    for label, code, geometry in WELL_BOUNDARIES:
        images, circle = boundary(code, geometry)
        for s, cd, skin, lam in WELL_CASES:
            p = well(s, cd, skin, lam, images, circle)
            rows.append([label, code, " ".join(f"{k}={v!r}" for k, v in geometry.items()),
                         repr(s), repr(cd), repr(skin), repr(lam), n(p)])
    src = []
    for s in (1e-6, 1e-2, 1.0, 1e2):
        for lam in (0.0, 1e-3, 0.3):
            for r in (1.0, 30.0, 700.0):
                src.append([repr(s), repr(lam), repr(r), n(source(s, lam, r))])
    _rows("wells.csv", ["boundary", "code", "geometry", "s", "CD", "S", "lambdaD", "p"], rows)
    _rows("sources.csv", ["s", "lambdaD", "r", "p"], src)


# Member curves: (code, values); every member's value set is the head's with its
# own geometry, storage and threshold.
CURVE_TIMES = [10.0, 1e3, 1e5, 1e7]
CURVE_CASES = [
    ("AAABAAABAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3, "9.3": 300}),
    ("AAABAAABBA", {"9.1": 1000, "17.2": 0, "30.1": 1e-2, "9.3": 100}),
    ("AAABAAAHAA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "9.4": 100, "9.5": 200}),
    ("AAABAAAGBA", {"9.1": 10, "17.2": -1, "30.1": 1e-4, "9.4": 150, "9.5": 80}),
    ("AAABAAAFCA", {"9.1": 100, "17.2": 3, "30.1": 5e-3, "9.4": 100, "9.5": 170}),
    ("AAABAAAFDA", {"9.1": 100, "17.2": 0, "30.1": 5e-3, "9.4": 100, "9.5": 170}),
    ("AAABAAAKAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3, "9.12": 1000 * math.exp(2)}),
    ("AAABAAAKBA", {"9.1": 100, "17.2": 0, "30.1": 1e-2, "9.12": 500}),
    ("AAABBAAAAA", {"9.1": 100, "17.2": 2, "60.8": 10, "60.9": 100, "30.1": 1e-3}),
    ("AAABCAAAAA", {"9.1": 1000, "17.2": 0, "60.8": 5000, "60.9": 1e3, "30.1": 1e-2}),
    ("AAABBAABAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3, "9.3": 300, "9.14": -0.2,
                    "9.16": 10}),
    ("AAABCAAFBA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "9.4": 100, "9.5": 170,
                    "9.14": 0.5, "9.16": 2}),
    ("AAABCAAFAA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "9.4": 80, "9.5": 150,
                    "9.14": 0.5, "9.16": 2}),
    ("AAABBAAKAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3, "9.12": 3000, "9.14": -0.2,
                    "9.16": 10}),
    ("AAABCAAKBA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "9.12": 800, "9.14": 0.3,
                    "9.16": 5}),
]


def write_curves():
    mp.mp.dps = DPS
    rows = []
    for code, values in CURVE_CASES:
        text = " ".join(f"{k}={v!r}" for k, v in values.items())
        for t, p in zip(CURVE_TIMES, member_curve(code, values, CURVE_TIMES)):
            rows.append([code, text, repr(t), repr(p)])
    _rows("member_curves.csv", ["code", "values", "x", "pD"], rows)


TABLES = {"struve": write_struve, "wells": write_wells, "curves": write_curves}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
