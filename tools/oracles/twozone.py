"""The two-zone radial composite family, transcribed independently of the C++:

- the well at the centre of an inner zone (radius R in well radii, the well face
  at the effective radius e^-S) in an outer zone of mobility ratio M and
  diffusivity ratio eta (outer to inner), written from its conditions as one
  linear system in the zones' coefficients (pressure and M dp/dr continuous at
  R, the rate less storage at the well face, the outer zone unbounded, closed or
  at constant pressure at reD), solved with mpmath, inverted by Talbot's method
  (the C++ carries one coefficient inward with scaled Bessel functions);
- the bounded members: the reflection generator's images (images.py) in the
  outer zone, each image zone sending out the mirror of the well's outer field.
  Three small systems give the well's outer amplitude A, the share T of a
  uniform outer field I0(q2 r) that reaches the well without changing its rate,
  and the part rho that the interface scatters back out; the images' field F
  adds A T F/(1 - rho F) (the well face's own finite-radius share left out, as
  the homogeneous family's images leave it out), all inside storage and skin,
  inverted by the fixed Talbot method. The members' faults and closed wedges
  solve every interface mode instead; their curves for the benches come from
  twozone_modes.py, which replaces these in CURVES.

curve(code, values, times) of curves.py reaches the members registered here.
`python3 -m oracles.twozone` (run from tools/) writes the tables of the family's
tests.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np

from .curves import CURVES
from .images import (exact_wedge_field_double, image_field, image_set, lattice_field_by_modes,
                     talbot)
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model2", "tests", "data")


def _pressure(q, r):
    """(I0, K0) at q r and (I1, -K1) times q: the radial derivative's terms."""
    x = q * r
    return (mp.besseli(0, x), mp.besselk(0, x)), (q * mp.besseli(1, x), -q * mp.besselk(1, x))


def solve_scaled(m, rhs, scale):
    """Solves m x = rhs with column j of m multiplied by scale[j] (so that the
    growing I and the decaying K columns stay comparable); returns x."""
    n = m.rows
    a = [[m[i, j] * scale[j] for j in range(n)] + [rhs[i]] for i in range(n)]
    # Gaussian elimination with partial pivoting and no singularity threshold
    # (mpmath's takes the legitimately tiny couplings of far zones for zero).
    for k in range(n):
        pivot = max(range(k, n), key=lambda i: abs(a[i][k]))
        a[k], a[pivot] = a[pivot], a[k]
        for i in range(k + 1, n):
            f = a[i][k] / a[k][k]
            for j in range(k, n + 1):
                a[i][j] -= f * a[k][j]
    y = [0] * n
    for k in reversed(range(n)):
        y[k] = (a[k][n] - sum(a[k][j] * y[j] for j in range(k + 1, n))) / a[k][k]
    return [y[j] * scale[j] for j in range(n)]


def zone_coefficients(s, cd, skin, M, eta, R, outer="infinite", reD=None):
    """pw, and the outer zone's coefficients (of I0 and K0), of the well with
    storage CD: unknowns a1, b1 (inner I0, K0), a2, b2 (outer) and pw."""
    s = mp.mpmathify(s)
    q1, q2 = mp.sqrt(s), mp.sqrt(s / eta)
    face = mp.e ** (-skin)
    if mp.re(q1) * (R - face) > 3 * mp.mp.dps:
        # The interface lies beyond reach (its effect below e^-(6 dps)): the well
        # alone, which the system's pivots could not tell from singular.
        u = q1 * face
        k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        return k0 / (s * (u * k1 + cd * s * k0)), 0, 0
    m = mp.zeros(5, 5)
    rhs = mp.zeros(5, 1)
    (i0, k0), (di, dk) = _pressure(q1, face)
    m[0, 0], m[0, 1], m[0, 4] = i0, k0, -1  # pw = p1(face)
    # -face dp1/dr + CD s pw = 1/s
    m[1, 0], m[1, 1], m[1, 4] = -face * di, -face * dk, cd * s
    rhs[1] = 1 / s
    (i1, k1), (di1, dk1) = _pressure(q1, R)
    (i2, k2), (di2, dk2) = _pressure(q2, R)
    m[2, 0], m[2, 1], m[2, 2], m[2, 3] = i1, k1, -i2, -k2
    m[3, 0], m[3, 1], m[3, 2], m[3, 3] = di1, dk1, -M * di2, -M * dk2
    if outer == "infinite":
        m[4, 2] = 1
        far = 1 / i2
    else:
        (ie, ke), (die, dke) = _pressure(q2, reD)
        m[4, 2], m[4, 3] = (die, dke) if outer == "closed" else (ie, ke)
        far = 1 / ie
    x = solve_scaled(m, rhs, [1 / i1, 1 / k0, far, 1 / k2, 1])
    return x[4], x[2], x[3]


def uniform_field_response(s, skin, M, eta, R, well_face=True):
    """A uniform outer field I0(q2 r) plus its scattered part rho K0(q2 r), the
    inner zone a1 I0 + b1 K0 without flux at the well face (or regular at the
    centre): (rho, the pressure at the well face)."""
    s = mp.mpmathify(s)
    q1, q2 = mp.sqrt(s), mp.sqrt(s / eta)
    face = mp.e ** (-skin)
    m = mp.zeros(3, 3)
    rhs = mp.zeros(3, 1)
    (_, k0), (di, dk) = _pressure(q1, face)
    if well_face:
        m[0, 0], m[0, 1] = di, dk
    else:
        m[0, 1] = 1
    (i1, k1), (di1, dk1) = _pressure(q1, R)
    (i2, k2), (di2, dk2) = _pressure(q2, R)
    # unknowns a1, b1, rho: p1(R) = I0(z) + rho K0(z); p1'(R) = M (q2 I1(z) - rho q2 K1(z))
    m[1, 0], m[1, 1], m[1, 2] = i1, k1, -k2
    rhs[1] = i2
    m[2, 0], m[2, 1], m[2, 2] = di1, dk1, -M * dk2
    rhs[2] = M * di2
    x = solve_scaled(m, rhs, [1 / i1, 1 / k0, 1 / k2])
    (pi, pk), _ = _pressure(q1, face)
    return x[2], x[0] * pi + x[1] * pk


def root_kernel(cd, skin, M, eta, RD, outer="infinite", reD=None):
    """RD and reD in effective well radii, as the family's dimensionless list."""
    face = mp.e ** (-mp.mpf(skin))
    R = max(mp.mpf(RD), 2) * face

    def f(s):
        return zone_coefficients(s, cd, skin, M, eta, R, outer,
                                 None if reD is None else mp.mpf(reD) * face)[0]
    return f


def bounded_laplace(field, cd, skin, M, eta, RD):
    """The complex-vectorised Laplace pressure of the well with its images."""
    face = math.exp(-skin)
    R = max(RD, 2.0) * face

    def at(s):
        s = mp.mpc(s)
        p, a, b = zone_coefficients(s, 0, skin, M, eta, R)
        F = mp.mpc(complex(field(np.array([complex(s / eta)]))[0]))
        if F != 0:
            u = mp.sqrt(s) * face
            _, w = uniform_field_response(s, skin, M, eta, R)
            rho, _ = uniform_field_response(s, skin, M, eta, R, well_face=False)
            T = w * u * mp.besselk(1, u)
            p = p + b * T * F / (1 - rho * F)
        return complex(p / (1 + cd * s * s * p))

    def f(s):
        return np.array([at(x) for x in s])
    return f


def bounded_curve(geometry, sides, d, values, times, degrees=0):
    head = [float(values[c]) for c in HEAD]
    out = []
    for t in times:
        if geometry in ("strip", "U", "rectangle"):
            field = lambda sigma: lattice_field_by_modes(geometry, sides, d, sigma)
        else:
            r, g = image_set(geometry, sides, d, 80.0 * math.sqrt(t), degrees)
            field = image_field(r, g)
        f = bounded_laplace(field, *head)
        out.append(float(talbot(f, t)))
    return out


# ---- Members ---------------------------------------------------------------------------

HEAD = ("17.1", "17.2", "50.9", "25.6", "18.4")


def _root(values, times):
    f = root_kernel(*(values[c] for c in HEAD))
    return [float(invert(f, t, dps=20)) for t in times]


def _circle(outer):
    def curve(values, times):
        f = root_kernel(*(values[c] for c in HEAD), outer=outer, reD=values["10.1"])
        return [float(invert(f, t, dps=20)) for t in times]
    return curve


def _member(geometry, sides, codes, degrees=0, bisector=False):
    def curve(values, times):
        d = [float(values[c]) for c in codes]
        if bisector:
            d = [d[0], d[0]]
        return bounded_curve(geometry, sides, d, values, times, degrees)
    return curve


TWO = ("9.4", "9.5")
THREE = ("9.4", "9.5", "9.6")
FOUR = ("9.4", "9.5", "9.6", "9.7")
MEMBERS = {
    "AAAAAAEAAA": _root,
    "AAAAAAEBAA": _member("line", "N", ("9.3",)),
    "AAAAAAEBBA": _member("line", "P", ("9.3",)),
    "AAAAAAECAA": _member("strip", "NN", TWO),
    "AAAAAAECBA": _member("strip", "PP", TWO),
    "AAAAAAECCA": _member("strip", "NP", TWO),
    "AAAAAAEKAA": _circle("closed"),
    "AAAAAAEKBA": _circle("constant"),
    "AAAAAAEHAA": _member("wedge", "NN", TWO, 30),
    "AAAAAAEHBA": _member("wedge", "PP", TWO, 30),
    "AAAAAAEHCA": _member("wedge", "NP", TWO, 30),
    "AAAAAAEGAA": _member("wedge", "NN", TWO, 60),
    "AAAAAAEGBA": _member("wedge", "PP", TWO, 60),
    "AAAAAAEFAA": _member("wedge", "NN", TWO, 90),
    "AAAAAAEFBA": _member("wedge", "PP", TWO, 90),
    "AAAAAAEFCA": _member("wedge", "NP", TWO, 90),
}
for _code, _sides in [("AAAAAAEDAA", "NNN"), ("AAAAAAEDBA", "PPP"), ("AAAAAAEDHA", "PNP"),
                      ("AAAAAAEDEA", "NPN"), ("AAAAAAEDCA", "NPP"), ("AAAAAAEDDA", "PNN")]:
    MEMBERS[_code] = _member("U", _sides, THREE)
for _code, _sides in [("AAAAAAEJAA", "NNNN"), ("AAAAAAEJBA", "PPPP"), ("AAAAAAEJEA", "NPNP"),
                      ("AAAAAAEJCA", "NPPP"), ("AAAAAAEJDA", "PNNN"), ("AAAAAAEJFA", "NNPP")]:
    MEMBERS[_code] = _member("rectangle", _sides, FOUR)


def _exact_wedge(sides, degrees, bisector=False):
    """The wedges without a closed image system (the 120-degree ones, the well on
    the bisector, and the mixed 60-degree one): the exact wedge's eigenfunction
    series (images.py, complex double precision) as the outer zone's field."""
    def curve(values, times):
        d = [float(values[c]) for c in TWO]
        if bisector:
            d = [d[0], d[0]]
        f = bounded_laplace(exact_wedge_field_double(degrees, sides, *d),
                            *(float(values[c]) for c in HEAD))
        return [float(talbot(f, t)) for t in times]
    return curve


MEMBERS.update({
    "AAAAAAEGCA": _exact_wedge("NP", 60),
    "AAAAAAEEAA": _exact_wedge("NN", 120, bisector=True),
    "AAAAAAEEBA": _exact_wedge("PP", 120, bisector=True),
    "AAAAAAEECA": _exact_wedge("NP", 120, bisector=True),
})
CURVES.update(MEMBERS)

# ---- The family's test tables ---------------------------------------------------------


ROOT_TIMES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]
ROOT_CASES = [(100, 0, 2, 1, 20), (100, 0, 0.5, 0.2, 50), (1000, 3, 10, 5, 200),
              (10, -2, 0.2, 2, 30), (0, 1, 4, 0.5, 8), (1e4, 5, 1, 1, 1000)]


def root_rows(case):
    h = mp.mpf("0.01")
    f = root_kernel(*case)
    rows = []
    for t in ROOT_TIMES:
        t = mp.mpf(t)
        p = invert(f, t, dps=20)
        dp = (invert(f, t * mp.e ** h, dps=20) - invert(f, t * mp.e ** (-h), dps=20)) / (2 * h)
        rows.append([*case, mp.nstr(t, 6), mp.nstr(p, 15), mp.nstr(dp, 15)])
    return rows


def write_root():
    """pD and its log derivative of the root, several (CD, S, M, eta, RD)."""
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(root_rows, ROOT_CASES)
    with open(os.path.join(TESTS, "root_inversion.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["CD", "S", "M", "eta", "RD", "tD", "pD", "dpD"])
        for rows in cases:
            w.writerows(rows)


# Members against their transcriptions: code, dimensionless values by code.
MEMBER_CASES = [
    ("AAAAAAEBAA", {"9.3": 300}),
    ("AAAAAAEBBA", {"9.3": 300}),
    ("AAAAAAECCA", {"9.4": 200, "9.5": 400}),
    ("AAAAAAEDDA", {"9.4": 200, "9.5": 300, "9.6": 400}),
    ("AAAAAAEFCA", {"9.4": 200, "9.5": 300}),
    ("AAAAAAEJAA", {"9.4": 200, "9.5": 300, "9.6": 400, "9.7": 500}),
    ("AAAAAAEJCA", {"9.4": 200, "9.5": 300, "9.6": 400, "9.7": 500}),
    ("AAAAAAEKAA", {"10.1": 2000}),
    ("AAAAAAEKBA", {"10.1": 2000}),
]
MEMBER_HEAD = {"17.1": 100, "17.2": 1.0, "50.9": 2.0, "25.6": 0.5, "18.4": 50}


def write_members():
    times = [1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7]
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD"])
        for code, own in MEMBER_CASES:
            values = dict(MEMBER_HEAD, **own)
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for t, p in zip(times, MEMBERS[code](values, times)):
                w.writerow([code, text, t, repr(p)])


# A drawdown of the infinite two-zone reservoir for the analysis test: k1 0.05 um2,
# S 1, C 0.005 m3/MPa, M 0.5 (the outer zone half as mobile), eta 0.5, R 100 m;
# 20 m3/d for 2000 h.
DRAWDOWN_BASIC = {"phi": 0.1, "mu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 10.0}
DRAWDOWN = {"k": 0.05, "S": 1.0, "C": 0.005, "M": 0.5, "eta": 0.5, "R": 100.0, "q": 20.0}


def write_drawdown():
    b, x = DRAWDOWN_BASIC, DRAWDOWN
    c0t = 3.6 * x["k"] / (b["phi"] * b["mu"] * b["Ct"] * b["rw"] ** 2)
    c0p = x["k"] * b["h"] / (0.001842 * b["mu"] * b["B"])
    cd = x["C"] / (2 * math.pi * b["phi"] * b["Ct"] * b["h"] * b["rw"] ** 2)
    RD = x["R"] / (b["rw"] * math.exp(-x["S"]))
    f = root_kernel(cd, x["S"], x["M"], x["eta"], RD)
    hours = [float(v) for v in np.logspace(-3, math.log10(2000.0), 61)]
    with open(os.path.join(TESTS, "drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["t", "dp"])
        for t in hours:
            w.writerow([repr(t), repr(x["q"] * float(invert(f, c0t * t, dps=20)) / c0p)])


def main():
    import sys
    for name in sys.argv[1:] or ["root", "members", "drawdown"]:
        globals()["write_" + name]()


if __name__ == "__main__":
    main()
