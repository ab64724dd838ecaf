"""The power-law fluid family (model17), transcribed from the physics
independently of the C++:

- a power-law fluid of index n flowing radially (dimensionless, on the well
  radius): p'' + (n/r) p' = r^(1-n) dp/dtD, whose Laplace-space solutions are
  r^a K_nu(r^b sqrt(s)/b) and r^a I_nu(r^b sqrt(s)/b), nu = (1-n)/(3-n),
  a = (1-n)/2, b = (3-n)/2, with mpmath's besselk and besseli of real order;
  the gradients by mpmath's numerical differentiation (mp.diff), not by
  recurrences;
- the well: unit sandface rate -p'(1) = 1, the skin a pressure drop S per unit
  rate, the storage CD s pw + q = 1/s: pw = Z/(s (1 + CD s Z)), Z the
  sandface pressure plus S;
- the circle (closed: p' = 0, constant pressure: p = 0 at reD) and the
  composites (pressure and mobility-weighted flux continuous at RD; the
  Newtonian zone's field K0) as linear systems for the coefficients, solved by
  mpmath (no closed form);
- the straight boundary's image, the mirror of the well's whole field, at
  twice the boundary's distance, its sign the side's;
- the storage laws of storage.py on the tD base;
- inverted on the real axis by mpmath's Stehfest method at 30 digits for the
  tests' tables; for the benchmark's whole curves by sixteen Gaver-Stehfest
  terms on values at 24 digits (lowvelocity.invert_fast).

`python3 -m oracles.powerlaw` (run from tools/) writes the tables of the
model17 family's tests.
"""
import csv
import math
import os

import mpmath as mp

from .curves import CURVES
from .lowvelocity import invert_fast
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model17", "tests", "data")
DPS = 30


def exponents(n):
    n = mp.mpf(n)
    return (1 - n) / (3 - n), (1 - n) / 2, (3 - n) / 2


def fields(s, n, scale=1):
    """The two power-law fields r^a K_nu(z(r)), r^a I_nu(z(r)) at the Laplace
    variable s (scale: the diffusivity's factor on s)."""
    nu, a, b = exponents(n)
    root = mp.sqrt(s * scale)

    def k(r):
        return r ** a * mp.besselk(nu, r ** b * root / b)

    def i(r):
        return r ** a * mp.besseli(nu, r ** b * root / b)

    return k, i


def normalised(pair, r):
    """The fields divided by their values at r (the outer radius or the
    interface), so that the linear systems' columns are of one size."""
    k, i = pair
    r = mp.mpf(r)
    ks, is_ = k(r), i(r)
    return (lambda x: k(x) / ks), (lambda x: i(x) / is_)


def det(m):
    if len(m) == 2:
        return m[0][0] * m[1][1] - m[0][1] * m[1][0]
    return sum((-1) ** j * m[0][j] * det([row[:j] + row[j + 1:] for row in m[1:]])
               for j in range(3))


def solve(rows, rhs):
    """Cramer's rule (the columns' sizes differ by e^600 and more at early
    times; the determinants keep every digit at the working precision)."""
    d = det(rows)
    return [det([row[:j] + [b] + row[j + 1:] for row, b in zip(rows, rhs)]) / d
            for j in range(len(rows))]


def slope(f, r):
    return mp.diff(f, mp.mpf(r))


def with_storage(s, cd, z):
    return z / (s * (1 + cd * s * z))


def infinite(s, cd, skin, n, scale=1):
    k, _ = fields(s, n, scale)
    return with_storage(s, cd, -k(1) / slope(k, 1) + skin)


def line(s, cd, skin, n, ld, side):
    k, _ = fields(s, n)
    sign = 1 if side == "N" else -1
    return with_storage(s, cd, -(k(1) + sign * k(2 * mp.mpf(ld))) / slope(k, 1) + skin)


def circle(s, cd, skin, n, red, side):
    k, i = normalised(fields(s, n), red)
    red = mp.mpf(red)
    edge = [slope(k, red), slope(i, red)] if side == "N" else [k(red), i(red)]
    a, b = solve([[slope(k, 1), slope(i, 1)], edge], [-1, 0])
    return with_storage(s, cd, a * k(1) + b * i(1) + skin)


def power_law_inside(s, cd, skin, n, rd, m):
    """Power-law fluid inside RD, Newtonian fluid outside with mobility and
    diffusivity 1/M of the inner zone's."""
    k, i = normalised(fields(s, n), rd)
    rd, m = mp.mpf(rd), mp.mpf(m)
    g_rd = mp.besselk(0, mp.sqrt(m * s) * rd)

    def g(r):
        return mp.besselk(0, mp.sqrt(m * s) * r) / g_rd

    rows = [[slope(k, 1), slope(i, 1), 0],
            [k(rd), i(rd), -g(rd)],
            [slope(k, rd), slope(i, rd), -slope(g, rd) / m]]
    a, b, _ = solve(rows, [-1, 0, 0])
    return with_storage(s, cd, a * k(1) + b * i(1) + skin)


def newtonian_inside(s, cd, skin, n, rd, m, eta):
    """Newtonian fluid inside RD (K0, I0), power-law fluid outside with the
    argument sqrt(etaD RD^(n-1)) sqrt(s) r^b/b; M p'(inside) = p'(outside)."""
    nu, a, b = exponents(n)
    rd, m, eta = mp.mpf(rd), mp.mpf(m), mp.mpf(eta)
    u = mp.sqrt(s)
    c = mp.sqrt(eta * rd ** (mp.mpf(n) - 1)) * u / b

    k_rd, i_rd = mp.besselk(0, u * rd), mp.besseli(0, u * rd)
    h_rd = rd ** a * mp.besselk(nu, c * rd ** b)

    def k0(r):
        return mp.besselk(0, u * r) / k_rd

    def i0(r):
        return mp.besseli(0, u * r) / i_rd

    def h(r):
        return r ** a * mp.besselk(nu, c * r ** b) / h_rd

    rows = [[slope(k0, 1), slope(i0, 1), 0],
            [k0(rd), i0(rd), -h(rd)],
            [m * slope(k0, rd), m * slope(i0, rd), -slope(h, rd)]]
    x, y, _ = solve(rows, [-1, 0, 0])
    return with_storage(s, cd, x * k0(1) + y * i0(1) + skin)


def invert(laplace, t):
    with mp.workdps(DPS):
        return mp.invertlaplace(laplace, mp.mpf(t), method="stehfest")


# ---- Members ------------------------------------------------------------------------------

def member_laplace(code, v):
    """The member's Laplace-space pressure on the tD base, by its code's letters."""
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])
    store = code[4]
    if code[6] == "X":
        e = mp.mpf(v["38.9"])
        kernel = lambda s: infinite(s, cd, skin, mp.expm1(e), 1 / e)  # noqa: E731
    elif code[7] == "B":
        kernel = lambda s: line(s, cd, skin, v["34.1"], v["9.3"],  # noqa: E731
                                "N" if code[8] == "A" else "P")
    elif code[7] == "K":
        kernel = lambda s: circle(s, cd, skin, v["34.1"], v["9.8"],  # noqa: E731
                                  "N" if code[8] == "A" else "P")
    elif code[6] in "VP":
        kernel = lambda s: power_law_inside(s, cd, skin, v["34.1"], v["9.12"],  # noqa: E731
                                            v["18.5"])
    elif code[6] == "U":
        kernel = lambda s: newtonian_inside(s, cd, skin, v["34.1"], v["9.12"],  # noqa: E731
                                            v["18.5"], v["38.6"])
    else:
        kernel = lambda s: infinite(s, cd, skin, v["34.1"])  # noqa: E731
    kind = {"B": "F", "C": "H"}.get(store)
    if kind is None:
        return kernel
    if "60.8" in v:
        return lambda s: kernel(s) * early_late(kind, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
    return lambda s: kernel(s) * multiplier(kind, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)


def member_curve(code, values, times, fast=False):
    laplace = member_laplace(code, values)
    inversion = invert_fast if fast else invert
    return [float(inversion(laplace, t)) for t in times]


def _register():
    codes = []
    for store in "ABC":
        codes += [f"AAAD{store}A{g}AAA" for g in "AVU"]
        codes += [f"AAAD{store}AA{g}{s}A" for g in "BK" for s in "AB"]
        codes.append(f"AAAA{store}AXAAA")
    codes += ["AAADBAPAAA", "AAADCAPAAA"]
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


# The orders of n = 0.4, 0.6, 0.8, 1 and of the easy-flow index e^0.9 - 1 > 1
# (a negative order), with the next order up; K e^x and I e^-x.
def write_bessel():
    mp.mp.dps = DPS
    rows = []
    for index in (0.4, 0.6, 0.8, 1.0, math.expm1(0.9)):
        nu = exponents(index)[0]
        for order in (nu, nu + 1):
            for x in (1e-4, 0.01, 0.3, 1.9, 2.1, 7.5, 40.0, 299.0, 301.0, 650.0, 5e3):
                x = mp.mpf(x)
                rows.append([repr(index), n(order), n(x), n(mp.besselk(order, x) * mp.exp(x)),
                             n(mp.besseli(order, x) * mp.exp(-x))])
    _rows("bessel.csv", ["index", "order", "x", "Kscaled", "Iscaled"], rows)


CURVE_TIMES = [10.0, 1e3, 1e5, 1e7]
CURVE_CASES = [
    ("AAADAAAAAA", {"9.1": 100, "17.2": 2, "34.1": 0.6}),
    ("AAADAAAAAA", {"9.1": 10, "17.2": 0.5, "34.1": 0.4}),
    ("AAADAAABAA", {"9.1": 100, "17.2": 1, "34.1": 0.7, "9.3": 200}),
    ("AAADAAABBA", {"9.1": 100, "17.2": 0, "34.1": 0.8, "9.3": 100}),
    ("AAADAAAKAA", {"9.1": 100, "17.2": 2, "34.1": 0.6, "9.8": 300}),
    ("AAADAAAKBA", {"9.1": 100, "17.2": 0, "34.1": 0.5, "9.8": 200}),
    ("AAADAAVAAA", {"9.1": 100, "17.2": 1, "34.1": 0.6, "9.12": 20, "18.5": 3}),
    ("AAADAAUAAA", {"9.1": 100, "17.2": 1, "34.1": 0.6, "9.12": 20, "18.5": 0.5, "38.6": 2}),
    ("AAAAAAXAAA", {"9.1": 100, "17.2": 1, "38.9": 0.5}),
    ("AAADBAAAAA", {"9.1": 100, "17.2": 2, "60.8": 10, "60.9": 100, "34.1": 0.6}),
    ("AAADCAAKAA", {"9.1": 1000, "17.2": 0, "60.8": 5000, "60.9": 1e3, "34.1": 0.7,
                    "9.8": 500}),
    ("AAADBAABAA", {"9.1": 100, "17.2": 1, "34.1": 0.6, "9.3": 300, "9.14": -0.2, "9.16": 10}),
    ("AAADCAPAAA", {"9.1": 100, "17.2": 1, "34.1": 0.6, "9.12": 20, "18.5": 3, "9.14": 0.3,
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


TABLES = {"bessel": write_bessel, "curves": write_curves}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
