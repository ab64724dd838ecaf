"""The gravity-override member of the composite and special-physics family
(TModel2107).

A heated zone around the well overrides the cold oil: its front is a cone whose
radius falls linearly from R at the top of the formation to R - Hd cot(theta)
at the bottom (radii and Hd in effective well radii, the well face at 1 with
the Laplace variable s e^-2S). The heated zone has mobility and capacity M
times the cold oil's and carries the heat-loss term c0 = Hl sqrt(pi)/s^1.5;
the cold oil's capacity is eta. Where the front's foot lies inside the well,
the part of the face under it stands in cold oil.

`finite_differences` is the independent solution: an axisymmetric r-z
finite-difference solution of the whole problem in Laplace space (the vertical
flow under the inclined front included), and `finite_difference_curve` inverts
it in time for the member's test (override_fd.csv, with each point's change
from a grid of half the nodes each way: `python3 -m oracles.gravityoverride fd`
from tools/; `... refine` prints the grids' convergence; `... overlaps` writes
override_overlaps.csv, the columns' overlaps by quadrature, for the member's
closed forms). `rz_laplace` is the
member's own method (vertical modes on a staircase front) transcribed in NumPy
for the tables of its Laplace values and curves with storage, skin and heat
loss, and `two_zone` the plain two-zone composite, the limit theta = 90
degrees.
"""
import csv
import os

import mpmath as mp
import numpy as np

from .curves import CURVES

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model21", "tests", "data")

CODES = ("17.1", "17.2", "46.6", "44.9", "44.8", "18.5", "18.4", "18.12")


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


def finite_differences(s, theta, m, radius, thickness, eta, nr=1800, nz=240, rmax=None):
    """s pw of the whole r-z problem without storage, skin or heat loss: nodes
    uniform in ln r from the well face to a far constant-pressure edge, cells
    across the height, mobility M and capacity M in the heated cells (r below
    the front at the cell's height, the front at R at the top), 1 and eta in the
    cold ones, the well face at one pressure, its rate the sum over the height.
    Five-point stencil in (ln r, z), harmonic means of the mobilities between
    cells; one sparse LU."""
    import scipy.sparse as sp
    import scipy.sparse.linalg as spl
    if rmax is None:
        rmax = max(60 / np.sqrt(s), 10 * radius)
    u = np.linspace(0, np.log(rmax), nr)
    r = np.exp(u)
    du = u[1] - u[0]
    dz = thickness / nz
    z = (np.arange(nz) + 0.5) * dz
    front = radius - (thickness - z) / np.tan(theta)
    hot = r[:, None] < front[None, :]
    lam = np.where(hot, m, 1.0)
    cap = np.where(hot, m, eta)
    n = nr * nz
    index = np.arange(n).reshape(nr, nz)

    def mean(a, b):
        return 2 * a * b / (a + b)
    rows, cols, vals = [], [], []

    def add(i, j, v):
        rows.append(np.ravel(i))
        cols.append(np.ravel(j))
        vals.append(np.ravel(v))
    inner = index[1:-1]
    lm, lp = mean(lam[1:-1], lam[:-2]), mean(lam[1:-1], lam[2:])
    diag = -(lm + lp) / du ** 2 - cap[1:-1] * s * r[1:-1, None] ** 2
    add(inner, index[:-2], lm / du ** 2)
    add(inner, index[2:], lp / du ** 2)
    # Vertical fluxes between the cells j and j + 1 of each interior column.
    lz = mean(lam[1:-1, :-1], lam[1:-1, 1:]) * r[1:-1, None] ** 2 / dz ** 2
    add(inner[:, :-1], inner[:, 1:], lz)
    add(inner[:, 1:], inner[:, :-1], lz)
    diag[:, :-1] -= lz
    diag[:, 1:] -= lz
    add(inner, inner, diag)
    # The well face at the well's pressure (unknown n), the far edge at 0.
    add(index[0], index[0], np.ones(nz))
    add(index[0], np.full(nz, n), -np.ones(nz))
    add(index[-1], index[-1], np.ones(nz))
    w = dz / thickness * mean(lam[0], lam[1]) / m / du
    add(np.full(nz, n), index[1], w)
    add([n], [n], [-w.sum()])
    a = sp.csc_matrix((np.concatenate(vals), (np.concatenate(rows), np.concatenate(cols))),
                      shape=(n + 1, n + 1))
    b = np.zeros(n + 1)
    b[n] = -1 / s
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


def finite_difference_curve(values, times, nr=1800, nz=240):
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


# ---- The r-z solution by vertical modes, transcribed in NumPy ----------------------
#
# The member's method written again here (in NumPy and SciPy, the roots by
# brentq, the Bessel functions SciPy's): the front a staircase of RINGS rings
# spaced evenly in ln r from its foot (or the well face) to R, each a layered
# column of the cold oil under the front's height at the ring's middle and the
# heated zone above; in each region MODES vertical modes times I0 and K0; the
# pressure matched in the outer region's modes and the flux in the inner one's;
# the map from pressure to flux carried from the cold oil beyond R to the well.
# The finite differences are the independent check of the physics; this
# transcription checks the member's code where they do not reach (storage,
# skin, heat loss, early times).

MODES, RINGS = 24, 40


def _trig(k2, x):
    """cos(kx), k sin(kx); for k2 < 0 cosh and -kappa sinh scaled by e^-(kappa x)."""
    if k2 >= 0:
        k = np.sqrt(k2)
        return np.cos(k * x), k * np.sin(k * x)
    kappa = np.sqrt(-k2)
    e = np.exp(-2 * kappa * x)
    return 0.5 * (1 + e), -0.5 * kappa * (1 - e)


def _profile(k2, z, h):
    if k2 >= 0:
        return np.cos(np.sqrt(k2) * z)
    kappa = np.sqrt(-k2)
    return 0.5 * (np.exp(kappa * (z - h)) + np.exp(-kappa * (z + h)))


class _Column:
    """A region's vertical modes: kind "heated" or "cold" over the height
    (cos(n pi z/H)), or "layered" at the front's height zf."""

    def __init__(self, kind, sp, eta, m, height, zf=None):
        self.kind, self.sp, self.eta, self.m, self.height, self.zf = kind, sp, eta, m, height, zf
        n = np.arange(MODES)
        if kind != "layered":
            base = sp if kind == "heated" else eta * sp
            self.mu2 = base + (n * np.pi / height) ** 2
            return
        from scipy.optimize import brentq
        h1, h2 = height - zf, zf

        def g(mu2):
            cc, sc = _trig(mu2 - eta * sp, h2)
            ch, sh = _trig(mu2 - sp, h1)
            return cc * m * sh + sc * ch
        step0 = 1e-4 * (np.pi / height) ** 2
        roots = []
        x = sp * min(1.0, eta)
        gx = g(x)
        if gx == 0:
            roots.append(x)
        while len(roots) < MODES:
            phase = 0.0
            for threshold, h in ((sp, h1), (eta * sp, h2)):
                if x >= threshold:
                    phase += h / (2 * np.sqrt(x - threshold)) if x > threshold else np.inf
            step = max(np.pi / 32 / phase, 1e-3 * step0) if phase > 0 else step0
            step = min(step, 2 * np.sqrt(x) * np.pi / (8 * height) + step0)
            y = x + step
            for threshold in (sp, eta * sp):
                if x < threshold < y:
                    y = threshold
            gy = g(y)
            if gx != 0 and gy == 0:
                roots.append(y)
            elif gx * gy < 0:
                roots.append(brentq(g, x, y, xtol=1e-300, rtol=1e-15))
            x, gx = y, gy
        self.mu2 = np.array(roots)
        self.top = []
        for mu2 in self.mu2:
            cc, sc = _trig(mu2 - eta * sp, h2)
            ch, sh = _trig(mu2 - sp, h1)
            w2 = max(mu2, (np.pi / height) ** 2)
            self.top.append((cc * ch - sc * m * sh / w2) / (ch ** 2 + (m * sh) ** 2 / w2))

    def mobility(self, z):
        if self.kind == "layered":
            return np.where(z > self.zf, self.m, 1.0)
        return np.full_like(z, self.m if self.kind == "heated" else 1.0)

    def table(self, z):
        if self.kind != "layered":
            return np.cos(np.outer(np.arange(MODES), np.pi * z / self.height))
        rows = []
        for mu2, a in zip(self.mu2, self.top):
            cold = _profile(mu2 - self.eta * self.sp, np.minimum(z, self.zf), self.zf)
            hot = a * _profile(mu2 - self.sp, self.height - np.maximum(z, self.zf),
                               self.height - self.zf)
            rows.append(np.where(z > self.zf, hot, cold))
        return np.array(rows)


def _height_nodes(height, fronts, sp, eta):
    """Twelve-point Gauss-Legendre panels over the height, split at the fronts,
    2 height/MODES wide, graded from 2/kappa (kappa = sqrt(|eta - 1| s'), a
    localised mode's decay) by half a step at both ends of each piece."""
    x, w = np.polynomial.legendre.leggauss(12)
    cuts = sorted({0.0, height} | {f for f in fronts if f is not None and 0 < f < height})
    width = 2 * height / MODES
    fine = min(width, 2 / np.sqrt(abs(eta - 1) * sp)) if eta != 1 else width
    edges = []
    for a, b in zip(cuts[:-1], cuts[1:]):
        step = fine
        while step < width and a + step < b - step:
            edges += [(a, a + step), (b - step, b)]
            a, b = a + step, b - step
            step *= 1.5
        panels = max(1, int(np.ceil((b - a) / width)))
        grid = np.linspace(a, b, panels + 1)
        edges += list(zip(grid[:-1], grid[1:]))
    zs = [0.5 * (lo + hi) + 0.5 * (hi - lo) * x for lo, hi in edges]
    ws = [0.5 * (hi - lo) * w for lo, hi in edges]
    return np.concatenate(zs), np.concatenate(ws)


def rz_laplace(values):
    """pwD(s) for real s > 0 by the vertical modes."""
    from scipy.special import ive, kve
    cd, skin, theta, hl, eta, m, radius, height = (float(values[c]) for c in CODES)

    def f(s):
        sp = s * np.exp(-2 * skin)
        eps = np.sqrt(sp)
        c0 = hl * np.sqrt(np.pi) / s ** 1.5
        run = height * np.cos(theta) / np.sin(theta)
        foot = radius - run if run > 1e-9 * radius else radius
        if foot > 1 and eps * (foot - 1) > 30:
            z = kve(0, eps) / (eps * kve(1, eps))
            return (1 / s + c0 / z) / (1 / z + cd * s)
        regions = []
        inner = max(1.0, foot)
        if foot > 1:
            regions.append((_Column("heated", sp, eta, m, height), 1.0, foot))
        if radius > inner:
            edges = inner * np.exp(np.arange(RINGS + 1) * np.log(radius / inner) / RINGS)
            edges[-1] = radius
            for a, b in zip(edges[:-1], edges[1:]):
                zf = height - (radius - 0.5 * (a + b)) * np.tan(theta)
                regions.append((_Column("layered", sp, eta, m, height, zf), a, b))
        cur = _Column("cold", sp, eta, m, height)
        mu = np.sqrt(cur.mu2)
        y = np.diag(-mu * radius * kve(1, mu * radius) / kve(0, mu * radius))
        g = np.zeros(MODES)
        for col, ra, rb in reversed(regions):
            z, w = _height_nodes(height, (cur.zf, col.zf), sp, eta)
            ti, to = col.table(z), cur.table(z)
            li, lo = col.mobility(z) * w, cur.mobility(z) * w
            q = (ti * lo) @ to.T
            d = q / ((ti ** 2) @ li)[:, None]
            y = d @ y @ (q.T / ((to ** 2) @ lo)[:, None])
            g = d @ g
            # The heat loss's pressure in this column.
            standing = np.zeros(MODES)
            if col.kind == "heated":
                standing[0] = c0
            elif col.kind == "layered" and c0 != 0:
                z, w = _height_nodes(height, (col.zf,), sp, eta)
                t = col.table(z)
                norm = (t ** 2) @ (col.mobility(z) * w)
                standing = sp * m * c0 * (t @ (w * (z > col.zf))) / (col.mu2 * norm)
            mu = np.sqrt(col.mu2)
            fall = np.exp(-mu * (rb - ra))
            ib = mu * rb * ive(1, mu * rb) / ive(0, mu * rb)
            e = kve(0, mu * rb) / kve(0, mu * ra) * fall
            kb = -mu * rb * kve(1, mu * rb) / kve(0, mu * ra) * fall
            iota = ive(0, mu * ra) / ive(0, mu * rb) * fall
            ia = mu * ra * ive(1, mu * ra) / ive(0, mu * ra)
            ka = -mu * ra * kve(1, mu * ra) / kve(0, mu * ra)
            ai = np.diag(ib) - y
            gm = np.linalg.solve(ai, y * e[None, :] - np.diag(kb))
            h = np.linalg.solve(ai, y @ standing + g)
            pa = iota[:, None] * gm + np.eye(MODES)
            fa = (iota * ia)[:, None] * gm + np.diag(ka)
            y = fa @ np.linalg.inv(pa)
            g = iota * ia * h - y @ (iota * h + standing)
            cur = col
        z, w = _height_nodes(height, (cur.zf,), sp, eta)
        t = cur.table(z)
        lam = cur.mobility(z) * w
        face = t @ lam
        c = face / ((t ** 2) @ lam)
        admittance = -(face @ y @ c) / (m * height)
        source = (face @ g) / (m * height)
        return (1 / s + source) / (admittance + cd * s)
    return f


def _curve(values, times):
    """pD at the times by Stehfest's eight terms, as the program inverts the
    member (the modes take a real s only)."""
    f = rz_laplace(values)
    weights = _stehfest_weights()
    out = []
    for t in times:
        a = np.log(2.0) / float(t)
        out.append(a * sum(w * f(i * a) for i, w in enumerate(weights, 1)))
    return out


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
    # A near-vertical front over a much less mobile cold oil of a tenth the
    # capacity: the column's front condition rises in steep steps with mu^2.
    dict(BASE, **{"46.6": 1.55, "18.5": 20, "44.8": 0.1, "18.4": 5}),
]
TIMES = [10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]


S_VALUES = ("1e-8", "1e-6", "1e-4", "1e-2", "1", "100")


def _laplace_rows(values):
    text = " ".join(f"{k}={v}" for k, v in values.items())
    f = rz_laplace(values)
    return [["AAADAAZAAA", text, s, repr(f(float(s)))] for s in S_VALUES]


def _curve_rows(values):
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [["AAADAAZAAA", text, t, repr(p)] for t, p in zip(TIMES, _curve(values, TIMES))]


def write_tables():
    """The member's Laplace values and curves (Stehfest) by the NumPy
    transcription of its vertical modes, for the family's tests."""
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


# The overlaps of two columns' modes that a change of column takes (Q_nm the
# integral of lambda_outer phi_inner,n phi_outer,m over the height, and each
# column's norms, the integrals of lambda phi_n^2), for the member's closed
# forms: (s', eta, M, H, inner, outer), a column "heated", "cold" or its
# front's height. Adjacent rings, a ring and the cold oil beyond R, the heated
# zone and the first ring (where modes of both coincide at s' 0), fronts a
# hair apart, and modes localised at the front (eta s' far from s'). The last
# three have fronts far apart, so that the outer column's roots, which the
# member's search starts from the inner's, start far from them: over a far
# less mobile cold oil (M 20, eta 0.1, where the front condition rises in
# steep steps), with every mode below the cold oil's threshold, and the
# contrast the other way (M 0.05, eta 10), where some take many steps.
OVERLAP_CASES = [
    (1e-2, 0.5, 5.0, 50.0, 20.0, 21.3),
    (0.3, 2.0, 0.5, 80.0, 60.0, "cold"),
    (1e-4, 0.1, 20.0, 50.0, "heated", 10.0),
    (0.0, 1.0, 3.0, 50.0, "heated", 20.0),
    (0.0, 1.0, 3.0, 36.25, 18.125, 18.125 + 1e-9),
    (5.0, 0.1, 2.0, 50.0, 30.0, 31.0),
    (5e-2, 0.1, 20.0, 50.0, 10.0, 16.0),
    (3.0, 2.0, 0.5, 80.0, 40.0, 48.0),
    (1.0, 10.0, 0.05, 50.0, 2.0, 48.0),
]


def _overlap_column(spec, sp, eta, m, height):
    if spec in ("heated", "cold"):
        return _Column(spec, sp, eta, m, height)
    return _Column("layered", sp, eta, m, height, spec)


def overlaps(sp, eta, m, height, inner, outer):
    """(Q, inner norms, outer norms) by Gauss-Legendre quadrature (SciPy's
    nodes, 64 on each panel) on panels no wider than H/48 between the
    fronts, the columns' roots by brentq."""
    from scipy.special import roots_legendre
    ci = _overlap_column(inner, sp, eta, m, height)
    co = _overlap_column(outer, sp, eta, m, height)
    cuts = sorted({0.0, height} | {f for f in (ci.zf, co.zf) if f is not None and 0 < f < height})
    x, w = roots_legendre(64)
    zs, ws = [], []
    for a, b in zip(cuts[:-1], cuts[1:]):
        panels = max(1, int(np.ceil((b - a) / (height / 48))))
        edges = np.linspace(a, b, panels + 1)
        for lo, hi in zip(edges[:-1], edges[1:]):
            zs.append(0.5 * (lo + hi) + 0.5 * (hi - lo) * x)
            ws.append(0.5 * (hi - lo) * w)
    z, w = np.concatenate(zs), np.concatenate(ws)
    ti, to = ci.table(z), co.table(z)
    li, lo = ci.mobility(z) * w, co.mobility(z) * w
    return (ti * lo) @ to.T, (ti ** 2) @ li, (to ** 2) @ lo


def write_overlaps():
    """override_overlaps.csv: per case a row of its values (s' eta M H inner
    outer), then every Q_nm and both columns' norms."""
    with open(os.path.join(TESTS, "override_overlaps.csv"), "w", newline="") as out:
        wr = csv.writer(out, lineterminator="\n")
        wr.writerow(["case", "what", "n", "m", "value"])
        for k, case in enumerate(OVERLAP_CASES):
            q, ni, no = overlaps(*case)
            wr.writerow([k, "case", -1, -1, " ".join(str(c) for c in case)])
            for i in range(MODES):
                wr.writerow([k, "inner", i, -1, repr(ni[i])])
                wr.writerow([k, "outer", -1, i, repr(no[i])])
                for j in range(MODES):
                    wr.writerow([k, "Q", i, j, repr(q[i, j])])


# The finite differences' cases: no storage, skin or heat loss (outside what
# the grid takes); the front beyond the well, its foot inside the well (a fifth
# of the face in cold oil), a steep front into a more mobile cold oil.
FD_CASES = [dict(c, **{"17.1": 0, "17.2": 0, "44.9": 0}) for c in (BASE, CASES[2], CASES[3])]
FD_TIMES = [10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]
# The grid of the table and its coarser twin (half the nodes each way), whose
# difference bounds the grid's own error. The grids converge: from 450 x 60 to
# 900 x 120 to 1800 x 240 nodes (ln r by z) the curves move by at most 7e-4
# and then 2.6e-4 in pD, 1.1e-3 and then 1.7e-3 in the log derivative, over the
# three cases and all the times (`python3 -m oracles.gravityoverride refine`
# prints the study). The sparse solves' round-off, which the eight weights
# amplify, moves the finest table by up to 6e-5 in pD and 3e-3 in the log
# derivative from one run to another (the front's foot in the well, late
# times): the floor of both figures.
FD_GRID, FD_COARSE = (1800, 240), (900, 120)
REFINEMENT = [(450, 60), (900, 120), (1800, 240)]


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


def _refinement_rows(values):
    return [finite_difference_curve(values, FD_TIMES, *grid) for grid in REFINEMENT]


def print_refinement():
    """The finite differences' change between successive grids of REFINEMENT,
    in pD and in the log derivative, at each case and time."""
    from multiprocessing import Pool
    with Pool(3) as pool:
        studies = pool.map(_refinement_rows, FD_CASES)
    for case, curves in enumerate(studies):
        for k, t in enumerate(FD_TIMES):
            changes = []
            for (pa, da), (pb, db) in zip(curves, curves[1:]):
                changes += [abs(pb[k] / pa[k] - 1), abs(db[k] - da[k]) / abs(db[k])]
            print("case %d tD %-6g " % (case, t) + " ".join("%.1e" % c for c in changes))


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["fd"]:
        write_fd_table()
    elif sys.argv[1:] == ["refine"]:
        print_refinement()
    elif sys.argv[1:] == ["overlaps"]:
        write_overlaps()
    else:
        write_integrals()
        write_tables()
