"""The composite and special-physics family (model21), transcribed
independently of the C++:

- the three-zone radial composite: the well (face at the effective radius
  e^-S) in a zone of mobility M1 and diffusivity eta1 out to R1, a ring (M2,
  eta2) to R2 and an unbounded outer zone (M3, eta3), all relative to the
  reference permeability; pressure and M dp/dr continuous at R1 and R2, the
  rate at the well face 1/s less storage, written as one linear system in the
  zones' coefficients and the well pressure, solved with mpmath and inverted by
  the fixed Talbot method at 20 digits per node (the C++ carries one
  coefficient inward on the shared N-zone composite); R1 and R2 in effective
  well radii as the family's list;
- its changing-storage twins: the early/late factor of storage.py times the
  constant-storage value (mpmath's Stehfest for the H law, on the real axis);
- the heat-loss composites: the well (radius 1, skin a pressure drop S p'(1))
  in a Darcy zone carrying the heat-loss term Hl sqrt(pi)/s^1.5, then a Darcy
  ring or none, and a Darcy or power-law outer zone (r^a I_nu(g r^b) and
  r^a K_nu(g r^b), mpmath's real-order functions), unbounded or ending at a
  circle; at each interface F p_in' = p_out' and p_in = p_out - Sf R p_out',
  one mpmath linear system (lu_solve) per s; the offset well of the
  interference member added as w K0(rD u)/(s Dh);
- the threshold-gradient outer zone: a Darcy zone whose fluid moves at
  p' + lambda, the particular solution (pi lambda/(2 q s)) (I0 - L0)(q r) of
  (1/r)(r (p' + lambda))' = q^2 p with mpmath's modified Struve function, in
  the same system (the well face at the effective radius e^-S).

curve(code, values, times) of curves.py reaches the members registered here.
`python3 -m oracles.specialphysics` (run from tools/) writes the tables of the
family's tests.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np

from . import storage
from .curves import CURVES
from .images import talbot
from .inversion import invert
from .twozone import solve_scaled


def fixed_talbot(laplace, t, dps=20):
    """The fixed Talbot method (images.talbot, 32 nodes, about ten digits) over
    the mpmath kernel evaluated at each node with dps digits."""
    def f(nodes):
        with mp.workdps(dps):
            return np.array([complex(laplace(mp.mpc(x))) for x in nodes])
    return talbot(f, float(t))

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


def struve_difference(x):
    """M0(x) = I0(x) - L0(x) and M0'(x) = I1(x) - L-1(x), with the working
    precision raised by the digits I0 and L0 share."""
    with mp.workdps(mp.mp.dps + int(abs(x) / 2.3) + 10):
        return (+(mp.besseli(0, x) - mp.struvel(0, x)),
                +(mp.besseli(1, x) - mp.struvel(-1, x)))


class _PlainBessel:
    """mpmath at the working precision: the plain Bessel functions, each column
    scaled by its function's value at the column's own radius and solved by
    solve_scaled."""
    number = staticmethod(mp.mpmathify)
    radius = staticmethod(mp.mpf)
    pi = mp.pi
    sqrt = staticmethod(mp.sqrt)
    three_halves = mp.mpf(1.5)
    m0 = staticmethod(struve_difference)

    @staticmethod
    def funcs(z, r):
        """(I part, K part) as (value, r-derivative) at r."""
        if z["kind"] != "power":
            x = z["g"] * r
            return ((mp.besseli(0, x), z["g"] * mp.besseli(1, x)),
                    (mp.besselk(0, x), -z["g"] * mp.besselk(1, x)))
        n = mp.mpf(z["n"])
        a, b, nu = (1 - n) / 2, (3 - n) / 2, (1 - n) / (3 - n)
        x = z["g"] * r ** b
        d = b * z["g"] * r ** (1 - n)
        return ((r ** a * mp.besseli(nu, x), d * mp.besseli(nu - 1, x)),
                (r ** a * mp.besselk(nu, x), -d * mp.besselk(nu - 1, x)))

    def column(self, z, r, part):
        return 1 / self.funcs(z, r)[part][0]

    @staticmethod
    def entry(f, part, ref, wp, wd):
        return wp * f[part][0] + wd * f[part][1]

    @staticmethod
    def zeros(size):
        return mp.zeros(size, size), mp.zeros(size, 1)

    @staticmethod
    def solve(m, rhs, refs):
        # the module's solve_scaled at call time: lu_solve_pw swaps it
        return solve_scaled(m, rhs, refs + [1])


def _m0_fast(x):
    """M0 and M0' at a complex x: mpmath's Struve function with the precision
    raised to its cancellation up to |x| = 40, beyond it the asymptotic series
    M0 = (2/pi) sum ((2k-1)!!)^2 / x^(2k+1) (Abramowitz and Stegun 12.2.6 with
    12.1.31), accurate to rounding there with 12 terms."""
    if abs(x) <= 40:
        m0, m1 = struve_difference(mp.mpc(x))
        return complex(m0), complex(m1)
    value, slope, c = 0j, 0j, 1.0
    for k in range(12):
        if k > 0:
            c *= (2 * k - 1) ** 2
        value += c / x ** (2 * k + 1)
        slope -= (2 * k + 1) * c / x ** (2 * k + 2)
    return 2 / math.pi * value, 2 / math.pi * slope


class _ScaledBessel:
    """Complex double precision: SciPy's exponentially scaled Bessel functions,
    each column scaled by its function's growth from the column's own radius,
    NumPy's solve."""
    number = staticmethod(complex)
    pi = math.pi
    sqrt = staticmethod(math.sqrt)
    three_halves = 1.5
    m0 = staticmethod(_m0_fast)

    def __init__(self):
        from scipy.special import ive, kve
        self.ive, self.kve = ive, kve

    @staticmethod
    def radius(r):
        return r

    @staticmethod
    def zarg(z, r):
        return z["g"] * r if z["kind"] != "power" else z["g"] * r ** ((3 - z["n"]) / 2)

    def funcs(self, z, r):
        """((I, I') without e^Re(x), (K, K') without e^-x), x."""
        ive, kve = self.ive, self.kve
        x = self.zarg(z, r)
        if z["kind"] != "power":
            g = z["g"]
            return (ive(0, x), g * ive(1, x)), (kve(0, x), -g * kve(1, x)), x
        n = z["n"]
        a, nu = (1 - n) / 2, (1 - n) / (3 - n)
        d = (3 - n) / 2 * z["g"] * r ** (1 - n)
        return ((r ** a * ive(nu, x), d * ive(nu - 1, x)),
                (r ** a * kve(nu, x), -d * kve(nu - 1, x)), x)

    def column(self, z, r, part):
        return self.zarg(z, r)

    @staticmethod
    def entry(f, part, ref, wp, wd):
        fi, fk, x = f
        v = fi if part == 0 else fk
        grow = np.exp(x.real - ref.real) if part == 0 else np.exp(ref - x)
        return (wp * v[0] + wd * v[1]) * grow

    @staticmethod
    def zeros(size):
        return np.zeros((size, size), complex), np.zeros(size, complex)

    @staticmethod
    def solve(m, rhs, refs):
        return np.linalg.solve(m, rhs)


def _zone_system(bessel, s, cd, skin, hl, zones, outer, rw):
    """The well pressure of the zone system in the Laplace domain. The Bessel
    set (_PlainBessel or _ScaledBessel) gives the numbers (number, radius, pi,
    sqrt, three_halves, m0), a zone's functions at r (funcs), each column's
    reference (column) and the entry it scales by it (entry), the matrices
    (zeros) and the solve."""
    s = bessel.number(s)
    c0 = hl * bessel.sqrt(bessel.pi) / s ** bessel.three_halves

    def known(i, r):
        """(pressure, p', the flux's lam/s) of zone i's known part at r."""
        z = zones[i]
        p = c0 if i == 0 else 0
        if z["kind"] != "threshold" or z["lam"] == 0:
            return p, 0, 0
        c = bessel.pi * z["lam"] / (2 * z["g"] * s)
        m0, m1 = bessel.m0(z["g"] * r)
        return p + c * m0, c * z["g"] * m1, z["lam"] / s

    cols, refs = [], []
    inner = bessel.radius(rw)
    for i, z in enumerate(zones):
        if i + 1 < len(zones) or outer != "infinite":
            cols.append((i, 0))
            refs.append(bessel.column(z, z["R"], 0))
        cols.append((i, 1))
        refs.append(bessel.column(z, inner, 1))
        inner = z["R"]
    size = len(cols) + 1
    m, rhs = bessel.zeros(size)

    def put(row, i, r, wp, wd):
        f = bessel.funcs(zones[i], r)
        for j, (zi, part) in enumerate(cols):
            if zi == i:
                m[row, j] += bessel.entry(f, part, refs[j], wp, wd)

    kp, kd, kv = known(0, rw)
    put(0, 0, rw, 1, -skin * rw)
    m[0, size - 1], rhs[0] = -1, -(kp - skin * rw * kd)
    put(1, 0, rw, 0, -rw)
    m[1, size - 1], rhs[1] = cd * s, 1 / s + rw * (kd + kv)
    row = 2
    for i in range(len(zones) - 1):
        z, r = zones[i], zones[i]["R"]
        ip, idr, iv = known(i, r)
        op, od, ov = known(i + 1, r)
        put(row, i, r, 1, 0)
        put(row, i + 1, r, -1, z["Sf"] * r)
        rhs[row] = -ip + op - z["Sf"] * r * od
        put(row + 1, i, r, 0, z["F"])
        put(row + 1, i + 1, r, 0, -1)
        rhs[row + 1] = -z["F"] * (idr + iv) + od + ov
        row += 2
    if outer != "infinite":
        last = len(zones) - 1
        ep, ed, ev = known(last, zones[last]["R"])
        put(row, last, zones[last]["R"], *((0, 1) if outer == "closed" else (1, 0)))
        rhs[row] = -(ed + ev) if outer == "closed" else -ep
    return bessel.solve(m, rhs, refs)[size - 1]


def composite(s, cd, skin, hl, zones, outer="infinite", rw=1):
    """zones: dicts from the well outward with kind ("darcy", "power" or
    "threshold"), g (the argument factor), n, lam (a threshold zone's gradient:
    the fluid moves at p' + lam, and the zone's pressure holds the particular
    solution (pi lam/(2 g s)) M0(g r)), R (outer radius; the circle's for the
    last zone), F and Sf (of the outer interface). The well face at rw."""
    return _zone_system(_PlainBessel(), s, cd, skin, hl, zones, outer, rw)


def composite_fast(s, cd, skin, hl, zones, outer="infinite", rw=1.0):
    """composite() in complex double precision: SciPy's exponentially scaled
    Bessel functions, each column scaled by its function's growth, NumPy's
    solve; for the benches' comparisons over whole type curves."""
    return _zone_system(_ScaledBessel(), s, cd, skin, hl, zones, outer, rw)


def power_law_zones(s, values, circle=None, skin="46.9"):
    """The heat-loss well zone in a power-law outer zone (2102-2104, 2108, 2113)."""
    n, M, w, R = (mp.mpf(values[c]) for c in ("34.1", "18.5", "18.6", "18.4"))
    g = mp.sqrt(M / R ** (1 - n) * n * s / w) / ((3 - n) / 2)
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R, "F": M, "Sf": mp.mpf(values["46.1"])},
            {"kind": "power", "g": g, "n": n, "R": circle}]


def darcy_zones(s, values, circle=None):
    M, w, R = (mp.mpf(values[c]) for c in ("18.5", "18.6", "18.4"))
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R, "F": M, "Sf": mp.mpf(values["46.1"])},
            {"kind": "darcy", "g": mp.sqrt(M * s / w), "R": circle}]


def three_zones(s, values, circle=None):
    d, n, g, R1, R2, m12, m23 = (mp.mpf(values[c]) for c in
                                 ("18.6", "34.1", "44.8", "18.4", "18.12", "46.2", "46.3"))
    beta = mp.sqrt(n * m23 / R2 ** (1 - n) * m12 * s / d) / ((3 - n) / 2)
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R1, "F": m12, "Sf": 0},
            {"kind": "darcy", "g": mp.sqrt(g * s), "R": R2, "F": m23,
             "Sf": mp.mpf(values["46.1"])},
            {"kind": "power", "g": beta, "n": n, "R": circle}]


def heat_loss_laplace(kind, values, outer="infinite", skin="46.9"):
    maker = {"power": power_law_zones, "darcy": darcy_zones, "three": three_zones}[kind]
    circle_code = "10.1" if kind == "three" else "18.12"
    circle = None if outer == "infinite" else mp.mpf(values[circle_code])

    def f(s):
        return composite(s, mp.mpf(values["17.1"]), mp.mpf(values[skin]),
                         mp.mpf(values["44.9"]), maker(s, values, circle), outer)
    return f


def threshold_laplace(values):
    """The threshold-gradient outer zone (2105, 2106): the well face at e^-S, R in
    effective radii, M weighting the inner flux, the outer diffusivity eta."""
    cd, S, R, eta, lam, M = (mp.mpf(values[c]) for c in
                             ("17.1", "17.2", "18.4", "44.8", "30.1", "18.5"))
    hl = mp.mpf(values.get("44.9", 0))
    face = mp.e ** (-S)

    def f(s):
        zones = [{"kind": "darcy", "g": mp.sqrt(s), "R": R * face, "F": M, "Sf": 0},
                 {"kind": "threshold", "g": mp.sqrt(s / eta), "lam": lam, "R": None}]
        return composite(s, cd, 0, hl, zones, rw=face)
    return f


def _threshold(values, times):
    f = threshold_laplace(values)
    return [float(fixed_talbot(f, t)) for t in times]


def interference_laplace(values):
    cd, S, rd, w, hl = (mp.mpf(values[c]) for c in ("17.1", "17.2", "31.12", "34.1", "44.9"))

    def f(s):
        u = mp.sqrt(s)
        well = composite(s, cd, S, hl, [{"kind": "darcy", "g": u, "R": None}])
        k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        dh = u * k1 + cd * s * (k0 + S * u * k1)
        return well + w * mp.besselk(0, rd * u) / (s * dh)
    return f


def _heat_loss(kind, outer="infinite", skin="46.9"):
    def curve(values, times):
        f = heat_loss_laplace(kind, values, outer, skin)
        return [float(fixed_talbot(f, t)) for t in times]
    return curve


def _interference(values, times):
    f = interference_laplace(values)
    return [float(fixed_talbot(f, t)) for t in times]


ZONES = ("9.1", "17.2", "18.5", "25.6", "58.10", "46.2", "25.6#2", "10.1", "49.3", "49.4")


def _three_zone(values, times):
    args = [mp.mpf(values[c]) for c in ZONES]
    return [float(fixed_talbot(lambda s: three_zone(s, *args), t)) for t in times]


def _three_zone_changing(kind):
    def curve(values, times):
        args = [mp.mpf(values[c]) for c in ZONES]
        cd, ca, alpha = args[0], mp.mpf(values["60.8"]), mp.mpf(values["60.9"])

        def f(s):
            return storage.early_late(kind, s, cd, alpha, ca) * three_zone(s, *args)
        if kind == "F":
            return [float(fixed_talbot(f, t)) for t in times]
        return [float(invert(f, t, method="stehfest", dps=30)) for t in times]
    return curve


def _plain(zones):
    """A zone list of mpmath numbers as Python numbers, for composite_fast."""
    def num(v):
        return v if v is None or isinstance(v, str) else complex(v) if isinstance(
            v, mp.mpc) else float(v)
    return [{k: num(v) for k, v in z.items()} for z in zones]


def fast_curve(laplace):
    """A member's curve (values, times) from a complex-double Laplace function."""
    def curve(values, times):
        f = laplace(values)
        return [float(talbot(lambda nodes: np.array([f(complex(x)) for x in nodes]), float(t)))
                for t in times]
    return curve


def _fast_three_zone(values):
    cd, skin, m1, e1, R1, m2, e2, R2, m3, e3 = (float(values[c]) for c in ZONES)
    face = math.exp(-skin)

    def f(s):
        zones = [{"kind": "darcy", "g": np.sqrt(s / e1), "R": R1 * face, "F": m1 / m2, "Sf": 0},
                 {"kind": "darcy", "g": np.sqrt(s / e2), "R": R2 * face, "F": m2 / m3, "Sf": 0},
                 {"kind": "darcy", "g": np.sqrt(s / e3), "R": None}]
        return composite_fast(s, cd, 0, 0, zones, rw=face)
    return f


def _fast_heat_loss(kind, outer="infinite", skin="46.9"):
    maker = {"power": power_law_zones, "darcy": darcy_zones, "three": three_zones}[kind]

    def laplace(values):
        circle = None if outer == "infinite" else float(
            values["10.1" if kind == "three" else "18.12"])

        def f(s):
            zones = _plain(maker(mp.mpc(s), values, circle))
            return composite_fast(s, float(values["17.1"]), float(values[skin]),
                                  float(values["44.9"]), zones, outer)
        return f
    return fast_curve(laplace)


def _fast_threshold(values):
    cd, S, R, eta, lam, M = (float(values[c]) for c in
                             ("17.1", "17.2", "18.4", "44.8", "30.1", "18.5"))
    hl = float(values.get("44.9", 0))
    face = math.exp(-S)

    def f(s):
        zones = [{"kind": "darcy", "g": np.sqrt(s), "R": R * face, "F": M, "Sf": 0},
                 {"kind": "threshold", "g": np.sqrt(s / eta), "lam": lam, "R": None}]
        return composite_fast(s, cd, 0, hl, zones, rw=face)
    return f


MEMBERS = {
    "AAAAAAFAAA": _three_zone,
    "AAAABAFAAA": _three_zone_changing("F"),
    "AAAACAFAAA": _three_zone_changing("H"),
    "AAADAA1AAA121": _heat_loss("power"),
    "AAADAA1KAA": _heat_loss("power", "closed"),
    "AAADAA1KBA": _heat_loss("power", "constant"),
    "AAADAAWKAA": _heat_loss("power", "closed", "17.2"),
    "AAADAAWKBA": _heat_loss("power", "constant", "17.2"),
    "AAADAA1AAA": _heat_loss("darcy"),
    "AAADAA7KAA": _heat_loss("darcy", "closed"),
    "AAADAA7KBA": _heat_loss("darcy", "constant"),
    "AAADAA4AAA": _heat_loss("three", skin="17.2"),
    "AAADAA4KAA": _heat_loss("three", "closed", "17.2"),
    "AAADAA4KBA": _heat_loss("three", "constant", "17.2"),
    "AAADAAYAAA": _interference,
    "AAADAA2AAA": _threshold,
    "AAADAA3AAA": _threshold,
}
# The benches compare whole type curves: the complex-double transcriptions
# (checked against the mpmath ones by the tests' tables) where they exist.
CURVES.update(MEMBERS)
CURVES.update({
    "AAAAAAFAAA": fast_curve(_fast_three_zone),
    "AAADAA1AAA121": _fast_heat_loss("power"),
    "AAADAA1KAA": _fast_heat_loss("power", "closed"),
    "AAADAA1KBA": _fast_heat_loss("power", "constant"),
    "AAADAAWKAA": _fast_heat_loss("power", "closed", "17.2"),
    "AAADAAWKBA": _fast_heat_loss("power", "constant", "17.2"),
    "AAADAA1AAA": _fast_heat_loss("darcy"),
    "AAADAA7KAA": _fast_heat_loss("darcy", "closed"),
    "AAADAA7KBA": _fast_heat_loss("darcy", "constant"),
    "AAADAA4AAA": _fast_heat_loss("three", skin="17.2"),
    "AAADAA4KAA": _fast_heat_loss("three", "closed", "17.2"),
    "AAADAA4KBA": _fast_heat_loss("three", "constant", "17.2"),
    "AAADAA2AAA": fast_curve(_fast_threshold),
    "AAADAA3AAA": fast_curve(_fast_threshold),
})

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
]
TIMES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]

POWER = {"17.1": 100, "46.9": 1, "46.1": 0.5, "34.1": 0.6, "18.5": 2, "18.6": 1, "18.4": 20,
         "44.9": 1e-3}
THERMAL = {"17.1": 100, "17.2": 1, "46.1": 0.5, "34.1": 0.6, "18.5": 2, "18.6": 1, "18.4": 20,
           "44.9": 1e-3, "18.12": 300}
DARCY = {"17.1": 100, "46.9": 1, "46.1": 0.5, "18.5": 2, "18.6": 0.5, "18.4": 20, "44.9": 1e-3}
THREE = {"17.1": 100, "17.2": 1, "46.1": 0.5, "18.6": 1, "34.1": 0.6, "44.9": 1e-3, "44.8": 2,
         "18.4": 20, "18.12": 200, "46.2": 2, "46.3": 0.5}
HEAT_LOSS_CASES = [
    ("AAADAA1AAA121", POWER),
    ("AAADAA1AAA121", dict(POWER, **{"34.1": 0.3, "46.9": -0.2, "18.5": 0.5, "18.6": 3,
                                     "44.9": 0, "18.4": 5})),
    ("AAADAA1KAA", dict(POWER, **{"18.12": 300})),
    ("AAADAA1KBA", dict(POWER, **{"18.12": 300})),
    ("AAADAAWKAA", THERMAL),
    ("AAADAA1AAA", DARCY),
    ("AAADAA7KAA", dict(DARCY, **{"18.12": 400})),
    ("AAADAA7KBA", dict(DARCY, **{"18.12": 400})),
    ("AAADAA4AAA", THREE),
    ("AAADAA4KAA", dict(THREE, **{"10.1": 1000})),
    ("AAADAA4KBA", dict(THREE, **{"10.1": 1000, "34.1": 0.8})),
    ("AAADAAYAAA", {"17.1": 100, "17.2": 2, "31.12": 50, "34.1": 0.7, "44.9": 1e-3}),
]


def _case_rows(case):
    code, own = case
    values = dict(THREE_ZONE, **own)
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [[code, text, t, repr(p)] for t, p in zip(TIMES, MEMBERS[code](values, TIMES))]


def _heat_loss_rows(case):
    code, values = case
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [[code, text, t, repr(p)] for t, p in zip(TIMES, MEMBERS[code](values, TIMES))]


def write_heatloss():
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(_heat_loss_rows, HEAT_LOSS_CASES)
    with open(os.path.join(TESTS, "heat_loss_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for rows in cases:
            w.writerows(rows)


# The circle members' systems (seven unknowns with three zones, five with two)
# at a few real s, by mpmath's own lu_solve: code, values, s, the well pressure.
SYSTEM_CASES = [("AAADAA4KAA", dict(THREE, **{"10.1": 1000})),
                ("AAADAA4KBA", dict(THREE, **{"10.1": 1000})),
                ("AAADAAWKAA", THERMAL), ("AAADAAWKBA", THERMAL)]


def write_systems():
    with open(os.path.join(TESTS, "systems.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "s", "pw"])
        for code, values in SYSTEM_CASES:
            kind = "three" if code.startswith("AAADAA4") else "power"
            outer = "closed" if code[7] == "K" and code[8] == "A" else "constant"
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for s in ("1e-7", "1e-4", "1e-2", "1", "30"):
                with mp.workdps(30):
                    pw = lu_solve_pw(kind, values, outer, mp.mpf(s))
                w.writerow([code, text, s, mp.nstr(pw, 17)])


def lu_solve_pw(kind, values, outer, s):
    """The same system solved by mpmath's lu_solve (its columns scaled as above,
    so that mpmath's singularity test does not take the far zones' small
    couplings for zero)."""
    global solve_scaled
    plain = solve_scaled
    try:
        def by_lu(m, rhs, scale):
            scaled = mp.matrix(m.rows, m.cols)
            for i in range(m.rows):
                for j in range(m.cols):
                    scaled[i, j] = m[i, j] * scale[j]
            x = mp.lu_solve(scaled, rhs)
            return [x[j] * scale[j] for j in range(m.cols)]
        solve_scaled = by_lu
        skin = "17.2"
        return heat_loss_laplace(kind, values, outer, skin)(s)
    finally:
        solve_scaled = plain


THRESHOLD_CASES = [
    ("AAADAA2AAA", {"17.1": 100, "17.2": 1, "18.4": 30, "44.8": 0.5, "30.1": 2e-3, "18.5": 2}),
    ("AAADAA2AAA", {"17.1": 10, "17.2": -1, "18.4": 10, "44.8": 2, "30.1": 1e-2, "18.5": 0.5}),
    ("AAADAA3AAA", {"17.1": 100, "17.2": 0, "18.4": 20, "18.5": 1, "44.8": 1, "44.9": 1e-3,
                    "30.1": 5e-3}),
]


def write_threshold():
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(_heat_loss_rows, THRESHOLD_CASES)
    with open(os.path.join(TESTS, "threshold_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for rows in cases:
            w.writerows(rows)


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
    for name in sys.argv[1:] or ["members", "heatloss", "systems", "threshold"]:
        globals()["write_" + name]()


if __name__ == "__main__":
    main()
