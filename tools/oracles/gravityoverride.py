"""The gravity-override member of the composite and special-physics family
(TModel2107), transcribed independently of the C++.

A heated zone around the well overrides the cold oil: its front is a cone whose
radius falls linearly from R at the top of the formation to R - Hd cot(theta)
at the bottom (radii and Hd in effective well radii, the well face at 1 with
the Laplace variable s e^-2S). In the heated zone p = A I0(eps r) + B K0(eps r)
+ c0, c0 = Hl sqrt(pi)/s^1.5 the heat loss, eps = sqrt(s) e^-S; in the cold oil
p = C K0(sqrt(eta) eps r). The front conditions are taken over its height:
the mean pressure over the height is continuous and the flow rate through the
front (M dp/dr inside, dp/dr outside, times the front's area 2 pi r dz) is
conserved. The means are mpmath quadratures over the front's height of the
Bessel functions themselves (the C++ takes closed forms of the integrals); the
three unknowns and the well's rate are one mpmath lu_solve. Where the front's
foot lies inside the well, the part of the well face under it stands in cold
oil: the well produces from the heated part (the front from the well face to R)
and from the cold oil's homogeneous well in parallel, one pressure, storage on
the sum.

Two further checks of the physics stand beside it: `two_zone`, the plain
two-zone composite with a vertical front (the limit theta = 90 degrees), and
`finite_differences`, an axisymmetric r-z finite-difference solution of the
whole problem in Laplace space (vertical flow at the inclined front included),
which the thickness-averaged conditions follow to a few per cent while the
front lies beyond the well. `finite_difference_curve` inverts it in time for
the member's test (override_fd.csv, with each point's change from a grid of
half the nodes each way: `python3 -m oracles.gravityoverride fd` from tools/).
"""
import csv
import os

import mpmath as mp
import numpy as np

from .curves import CURVES
from .images import talbot

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model21", "tests", "data")

CODES = ("17.1", "17.2", "46.6", "44.9", "44.8", "18.5", "18.4", "18.12")


def heated_part(s, skin, theta, hl, eta, m, radius, thickness):
    """(Z, P0, cold): the heated part's sandface pressure per unit rate, its
    pressure at no rate, and the share of the well face in cold oil."""
    eps = mp.sqrt(s) * mp.e ** (-skin)
    c0 = hl * mp.sqrt(mp.pi) / s ** mp.mpf(1.5)
    foot = radius - thickness * mp.cos(theta) / mp.sin(theta)
    cold = 0
    if foot < 1:
        cold = (1 - foot) / (radius - foot)
        foot = mp.mpf(1)
    se = mp.sqrt(eta)
    if mp.re(eps) * (foot - 1) > 40:  # the front's reflection below e^-80
        return mp.besselk(0, eps) / (eps * mp.besselk(1, eps)), c0, cold
    if radius - foot < mp.mpf(10) ** (-mp.mp.dps // 2):
        def mean(f):
            return f(mp.mpf(radius))
    else:
        def mean(f):
            return mp.quad(f, [foot, radius]) / (radius - foot)
    mi0 = mean(lambda r: mp.besseli(0, eps * r))
    mk0 = mean(lambda r: mp.besselk(0, eps * r))
    mc0 = mean(lambda r: mp.besselk(0, se * eps * r))
    fi = mean(lambda r: m * r * eps * mp.besseli(1, eps * r))
    fk = mean(lambda r: -m * r * eps * mp.besselk(1, eps * r))
    fc = mean(lambda r: -r * se * eps * mp.besselk(1, se * eps * r))
    i0, i1, k0, k1 = (mp.besseli(0, eps), mp.besseli(1, eps), mp.besselk(0, eps),
                      mp.besselk(1, eps))
    # The columns scaled by the growth and decay of their functions over the
    # front (e^xb for A, e^-xa for B and e^-ya for C), so that lu_solve does not
    # take the far front's small couplings for zero.
    sc = [mp.e ** (-eps * radius), mp.e ** (eps * foot), mp.e ** (se * eps * foot)]
    rows = [[-eps * i1, eps * k1, 0], [mi0, mk0, -mc0], [fi, fk, -fc]]
    a = mp.matrix([[row[j] * sc[j] for j in range(3)] for row in rows])

    def well(rate, heat):
        x = mp.lu_solve(a, mp.matrix([rate, -heat, 0]))
        return x[0] * sc[0] * i0 + x[1] * sc[1] * k0 + heat
    return well(1, 0), well(0, c0), cold


def laplace(values):
    cd, skin, theta, hl, eta, m, radius, thickness = (mp.mpf(values[c]) for c in CODES)

    def f(s):
        z, p0, cold = heated_part(s, skin, theta, hl, eta, m, radius, thickness)
        y = mp.sqrt(eta * s) * mp.e ** (-skin)
        admittance = (1 - cold) / z + cold * y * mp.besselk(1, y) / (m * mp.besselk(0, y))
        return (1 / s + (1 - cold) * p0 / z) / (admittance + cd * s)
    return f


def two_zone(values):
    """The vertical front: the heated zone to R, the cold oil beyond, pressure
    and M dp/dr continuous at R, written directly."""
    cd, skin, _, hl, eta, m, radius, _ = (mp.mpf(values[c]) for c in CODES)

    def f(s):
        eps = mp.sqrt(s) * mp.e ** (-skin)
        c0 = hl * mp.sqrt(mp.pi) / s ** mp.mpf(1.5)
        x, y = eps * radius, mp.sqrt(eta) * eps * radius
        a = mp.matrix([[cd * s * mp.besseli(0, eps) - eps * mp.besseli(1, eps),
                        cd * s * mp.besselk(0, eps) + eps * mp.besselk(1, eps), 0],
                       [mp.besseli(0, x), mp.besselk(0, x), -mp.besselk(0, y)],
                       [m * mp.besseli(1, x), -m * mp.besselk(1, x),
                        mp.sqrt(eta) * mp.besselk(1, y)]])
        u = mp.lu_solve(a, mp.matrix([1 / s - cd * s * c0, -c0, 0]))
        return u[0] * mp.besseli(0, eps) + u[1] * mp.besselk(0, eps) + c0
    return f


def finite_differences(s, theta, m, radius, thickness, eta, nr=900, nz=120, rmax=None):
    """s pw of the whole r-z problem without storage, skin or heat loss: nodes
    uniform in ln r from the well face to a far constant-pressure edge, cells
    across the height, mobility M and capacity M in the heated cells (r below
    the front at the cell's height, the front at R at the top), 1 and eta in the
    cold ones, the well face at one pressure, its rate the sum over the height."""
    import scipy.sparse as sp
    import scipy.sparse.linalg as spl
    if rmax is None:
        rmax = max(60 / np.sqrt(s), 10 * radius)
    u = np.linspace(0, np.log(rmax), nr)
    r = np.exp(u)
    dz = thickness / nz
    z = (np.arange(nz) + 0.5) * dz
    front = radius - (thickness - z) / np.tan(theta)
    hot = r[:, None] < front[None, :]
    lam = np.where(hot, m, 1.0)
    cap = np.where(hot, m, eta)
    n = nr * nz
    rows, cols, vals = [], [], []

    def add(i, j, v):
        rows.append(i)
        cols.append(j)
        vals.append(v)

    def mean(a, b):
        return 2 * a * b / (a + b)
    b = np.zeros(n + 1)
    du = u[1] - u[0]
    for i in range(nr):
        for j in range(nz):
            k = i * nz + j
            if i == 0:
                add(k, k, 1.0)
                add(k, n, -1.0)
                continue
            if i == nr - 1:
                add(k, k, 1.0)
                continue
            lm, lp = mean(lam[i, j], lam[i - 1, j]), mean(lam[i, j], lam[i + 1, j])
            diag = -(lm + lp) / du ** 2 - cap[i, j] * s * r[i] ** 2
            add(k, k - nz, lm / du ** 2)
            add(k, k + nz, lp / du ** 2)
            for jj in (j - 1, j + 1):
                if 0 <= jj < nz:
                    lz = mean(lam[i, j], lam[i, jj]) * r[i] ** 2 / dz ** 2
                    add(k, i * nz + jj, lz)
                    diag -= lz
            add(k, k, diag)
    total = 0.0
    for j in range(nz):
        w = dz / thickness * mean(lam[0, j], lam[1, j]) / m / du
        add(n, nz + j, w)
        total += w
    add(n, n, -total)
    b[n] = -1 / s
    a = sp.csc_matrix((vals, (rows, cols)), shape=(n + 1, n + 1))
    return s * spl.spsolve(a, b)[n]


STEHFEST_TERMS = 8


def _stehfest_weights(n=STEHFEST_TERMS):
    from fractions import Fraction
    from math import factorial
    out = []
    for i in range(1, n + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, n // 2) + 1):
            total += Fraction(k ** (n // 2) * factorial(2 * k),
                              factorial(n // 2 - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        out.append(float((-1) ** (i + n // 2) * total))
    return out


def finite_difference_curve(values, times, nr=900, nz=120):
    """(pD, t dpD/dt) at the times of the r-z finite-difference solution
    (no storage, skin or heat loss: the values' "17.1", "17.2" and "44.9" must
    be 0), each inverted by Stehfest's eight terms as the program inverts its
    members, so that a member's curve and this one differ by their physics
    alone: pD = ln2/t sum V_i fd(s_i)/s_i and t dpD/dt = ln2 sum V_i fd(s_i),
    fd = s pw the grid's value at s_i = i ln2/t. The eight values of one time
    share one grid (its far edge set by the smallest s_i), so that the grid's
    error is a smooth function of s, which the inversion does not amplify; a
    grid drawn anew for each s_i gives errors that the weights (up to 1e4) turn
    into noise."""
    for code in ("17.1", "17.2", "44.9"):
        if float(values[code]) != 0.0:
            raise ValueError("the finite differences take no %s (got %r)" % (code, values[code]))
    theta, m, radius = float(values["46.6"]), float(values["18.5"]), float(values["18.4"])
    thickness, eta = float(values["18.12"]), float(values["44.8"])
    weights = _stehfest_weights()
    p, d = [], []
    for t in times:
        a = np.log(2.0) / float(t)
        rmax = max(60 / np.sqrt(a), 10 * radius)
        fd = [finite_differences(i * a, theta, m, radius, thickness, eta, nr, nz, rmax)
              for i in range(1, len(weights) + 1)]
        p.append(a * sum(w * f / (i * a) for i, (w, f) in enumerate(zip(weights, fd), 1)))
        d.append(np.log(2.0) * sum(w * f for w, f in zip(weights, fd)))
    return p, d


def laplace_double(values, nodes=400):
    """The same in complex double precision for whole type curves: the means by
    Gauss-Legendre over the front's height on the exponentially scaled Bessel
    functions (checked against the mpmath quadratures by the family's table)."""
    from scipy.special import ive as scaled_i
    from scipy.special import kve
    cd, skin, theta, hl, eta, m, radius, thickness = (float(values[c]) for c in CODES)
    gx, gw = np.polynomial.legendre.leggauss(nodes)
    foot = radius - thickness * np.cos(theta) / np.sin(theta)
    cold = 0.0
    if foot < 1:
        cold = (1 - foot) / (radius - foot)
        foot = 1.0
    r = 0.5 * (radius + foot) + 0.5 * (radius - foot) * gx
    w = 0.5 * gw
    se = np.sqrt(eta)

    def ive(n, z):  # e^-z I_n(z) (SciPy's ive scales by the real part only)
        return scaled_i(n, z) * np.exp(-1j * np.imag(z))

    def f(s):
        eps = np.sqrt(s) * np.exp(-skin)
        c0 = hl * np.sqrt(np.pi) / s ** 1.5
        y = se * eps
        cold_well = cold * y * kve(1, y) / (m * kve(0, y))
        if np.real(eps) * (foot - 1) > 40:  # the front's reflection below e^-80
            z = kve(0, eps) / (eps * kve(1, eps))
            return (1 / s + (1 - cold) * c0 / z) / ((1 - cold) / z + cold_well + cd * s)
        x, xb = eps * r, eps * radius
        grow, decay, cdecay = np.exp(x - xb), np.exp(eps * foot - x), np.exp(se * eps * (foot - r))
        mi0 = np.sum(w * ive(0, x) * grow)
        fi = np.sum(w * m * x * ive(1, x) * grow)
        mk0 = np.sum(w * kve(0, x) * decay)
        fk = -np.sum(w * m * x * kve(1, x) * decay)
        mc0 = np.sum(w * kve(0, se * x) * cdecay)
        fc = -np.sum(w * se * x * kve(1, se * x) * cdecay)
        # Columns scaled: A by e^xb, B by e^-xa, C by e^-(sqrt(eta) xa); the
        # well's row by e^(eps - xa).
        xa = eps * foot
        a = np.array([[-eps * ive(1, eps) * np.exp(2 * eps - xa - xb), eps * kve(1, eps), 0],
                      [mi0, mk0, -mc0], [fi, fk, -fc]], dtype=complex)
        i0 = ive(0, eps) * np.exp(2 * eps - xa - xb)

        def well(rate, heat):
            u = np.linalg.solve(a, np.array([rate * np.exp(eps - xa), -heat, 0], dtype=complex))
            return np.exp(xa - eps) * (u[0] * i0 + u[1] * kve(0, eps)) + heat
        z, p0 = well(1, 0), well(0, c0)
        return (1 / s + (1 - cold) * p0 / z) / ((1 - cold) / z + cold_well + cd * s)
    return f


def _curve(values, times):
    f = laplace_double(values)
    return [float(talbot(lambda nodes: np.array([f(complex(x)) for x in nodes]), float(t)))
            for t in times]


CURVES["AAADAAZAAA"] = _curve

# ---- The family's test tables ---------------------------------------------------------

BASE = {"17.1": 100, "17.2": 0, "46.6": 0.5235987755982988, "44.9": 0, "44.8": 1, "18.5": 2,
        "18.4": 100, "18.12": 50}
CASES = [
    BASE,
    dict(BASE, **{"17.2": 2, "44.9": 1e-3, "18.5": 5, "44.8": 0.5}),
    # The front's foot inside the well: a fifth of the face in cold oil.
    dict(BASE, **{"17.1": 10, "46.6": 0.7853981633974483, "18.5": 3, "18.4": 30,
                  "18.12": 36.25}),
    dict(BASE, **{"17.2": -1, "46.6": 1.3962634015954636, "18.5": 0.5, "44.8": 2,
                  "18.4": 20, "18.12": 80, "44.9": 5e-4}),
]
TIMES = [10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]


S_VALUES = ("1e-8", "1e-6", "1e-4", "1e-2", "1", "100")


def _laplace_rows(values):
    text = " ".join(f"{k}={v}" for k, v in values.items())
    rows = []
    with mp.workdps(20):
        f = laplace(values)
        for s in S_VALUES:
            rows.append(["AAADAAZAAA", text, s, mp.nstr(f(mp.mpf(s)), 15)])
    return rows


def _curve_rows(values):
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [["AAADAAZAAA", text, t, repr(p)] for t, p in zip(TIMES, _curve(values, TIMES))]


def write_tables():
    """The member's Laplace values (mpmath) and curves (the double-precision
    transcription by the fixed Talbot method) for the family's tests."""
    from multiprocessing import Pool
    with Pool(3) as pool:
        laplace_rows = pool.map(_laplace_rows, CASES)
        curve_rows = pool.map(_curve_rows, CASES)
    for name, cases in (("override_laplace.csv", laplace_rows), ("override_curves.csv",
                                                                  curve_rows)):
        with open(os.path.join(TESTS, name), "w", newline="") as out:
            w = csv.writer(out, lineterminator="\n")
            w.writerow(["code", "values", "s" if "laplace" in name else "tD",
                        "pw" if "laplace" in name else "pD"])
            for rows in cases:
                w.writerows(rows)


INTEGRAL_POINTS = ("1e-3", "0.1", "0.5", "1.5", "1.99", "2", "2.01", "5", "10", "25", "60",
                   "200", "701", "2000")


def write_integrals():
    """e^-x times the integrals of I0 and t I1 from 0 to x, e^x times those of K0
    and t K1 from x to infinity, by mpmath quadrature of the functions."""
    with open(os.path.join(TESTS, "front_integrals.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["x", "I0", "tI1", "K0", "tK1"])
        with mp.workdps(30):
            for text in INTEGRAL_POINTS:
                x = mp.mpf(text)
                cuts = [0] + [c for c in (x - 60, x - 20, x - 5) if c > 0] + [x]
                i0 = mp.quad(lambda t: mp.besseli(0, t) * mp.e ** (-x), cuts)
                ti1 = mp.quad(lambda t: t * mp.besseli(1, t) * mp.e ** (-x), cuts)
                tail = [x, x + 5, x + 20, x + 60, mp.inf]
                k0 = mp.quad(lambda t: mp.besselk(0, t) * mp.e ** x, tail)
                tk1 = mp.quad(lambda t: t * mp.besselk(1, t) * mp.e ** x, tail)
                w.writerow([text] + [mp.nstr(v, 17) for v in (i0, ti1, k0, tk1)])


# The finite differences' cases: no storage, skin or heat loss (outside what
# the grid takes); the front beyond the well, its foot inside the well (a fifth
# of the face in cold oil), a steep front into a more mobile cold oil.
FD_CASES = [dict(c, **{"17.1": 0, "17.2": 0, "44.9": 0}) for c in (BASE, CASES[2], CASES[3])]
FD_TIMES = [10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]
# The grid of the table and its coarser twin (half the nodes each way), whose
# difference bounds the grid's own error.
FD_GRID, FD_COARSE = (900, 120), (450, 60)


def _fd_rows(values):
    text = " ".join(f"{k}={v}" for k, v in values.items())
    p, d = finite_difference_curve(values, FD_TIMES, *FD_GRID)
    pc, dc = finite_difference_curve(values, FD_TIMES, *FD_COARSE)
    return [["AAADAAZAAA", text, t, repr(a), repr(b), repr(abs(a / ac - 1)),
             repr(abs(b - bc) / abs(b))]
            for t, a, b, ac, bc in zip(FD_TIMES, p, d, pc, dc)]


def write_fd_table():
    """override_fd.csv: the r-z finite-difference curves (pD, log derivative)
    and the grid's change from its coarser twin at each point."""
    from multiprocessing import Pool
    with Pool(3) as pool:
        rows = pool.map(_fd_rows, FD_CASES)
    with open(os.path.join(TESTS, "override_fd.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD", "dpD", "grid_pD", "grid_dpD"])
        for r in rows:
            w.writerows(r)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["fd"]:
        write_fd_table()
    else:
        write_integrals()
        write_tables()
