"""The cave members of the fractured-vuggy family (Model34), transcribed from
the physics, independently of the C++:

- a well drilled into a cave of radius rcD (well radii) in a homogeneous
  reservoir, tD on the well radius: the wall's pressure K0(x)/(x K1(x) s),
  x = rcD sqrt(s), in a circle of radius reD the closed or constant-pressure
  ring; the skin and the cave's drop W = (1 - 1/rcD^2) G added as (S + W)/s,
  the storage once, H/(1 + CD s^2 H);
- a cave in the fracture-vug medium (Warren and Root's f on the well radius)
  with the cave's storage Cc on its own radius as the well's: the closed forms
  N/D of the cave wall with storage-skin factor 1 + s Cc S rcD^2 on tD of the
  well radius, evaluated at tD_rw = rcD^2 tD (the members' tD is on the cave
  radius);
- a large cave as the well in Warren and Root's medium, effective radius
  u = e^-S sqrt(s f), storage Cs: K0(u)/(s (s Cs K0(u) + u K1(u))), times the
  inline F change 1 + s^2 Cs CphiD (1/s - 1/(s + 1/alpha)), alpha = |CphiD| Cs
  tau, or the H change 1 + s Cs CphiD exp(m^2) erfc(m), m = alpha s/2;
- the tank networks: each cave (and the wellbore) a node of storage V, each
  fracture a conductance a; the well node's pressure M/(s det A) by mpmath's
  determinants (A: V s plus the conductances on the diagonal, minus them off
  it; M the minor without the well node), the two-cave network also in its
  partial fractions; the changing-storage twins times storage.early_late.

`python3 -m oracles.vuggycaves` (run from tools/) writes the tables of the Model34
family's cave tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .dualporosity import invert_curve
from .images import coupled_curve, pss_dual_porosity
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "Model34", "tests", "data")


def ring(outer, x, z):
    """(wall pressure times s x) numerator and denominator pieces: K0/K1 for the
    infinite reservoir, the ring's ratio for a circle at z = q reD."""
    k0, k1 = mp.besselk(0, x), mp.besselk(1, x)
    if outer is None:
        return k0, k1
    i0, i1 = mp.besseli(0, x), mp.besseli(1, x)
    if outer == "closed":
        return (mp.besselk(1, z) * i0 + mp.besseli(1, z) * k0,
                mp.besseli(1, z) * k1 - mp.besselk(1, z) * i1)
    return (mp.besseli(0, z) * k0 - mp.besselk(0, z) * i0,
            mp.besseli(0, z) * k1 + mp.besselk(0, z) * i1)


def drilled_cave(cd, skin, rcd, g, red=None, outer=None):
    cd, skin, rcd, g = map(mp.mpf, (cd, skin, rcd, g))
    w = (1 - 1 / rcd ** 2) * g

    def p(s):
        r = mp.sqrt(s)
        x = r * rcd
        num, den = ring(outer, x, r * mp.mpf(red) if red else None)
        h = num / (den * x * s) + (w + skin) / s
        return h / (1 + cd * s * s * h)
    return p


def cave_fracture_vug(skin, lam, cc, omega, rcd, red=None, outer=None):
    """The closed forms on tD of the well radius."""
    skin, lam, cc, omega, rcd = map(mp.mpf, (skin, lam, cc, omega, rcd))

    def p(s):
        q = mp.sqrt(s * (omega * omega * s - s * omega - lam) / (s * omega - s - lam))
        xc = q * rcd
        g = 1 + s * cc * skin * rcd ** 2
        k0, k1, i0, i1 = (mp.besselk(0, xc), mp.besselk(1, xc), mp.besseli(0, xc),
                          mp.besseli(1, xc))
        if outer is None:
            r = k1 / k0
            return (r * skin * xc + 1) / ((q * r * g + s * cc * rcd) * s * rcd)
        xe = q * mp.mpf(red)
        if outer == "closed":
            ke, ie = mp.besselk(1, xe), mp.besseli(1, xe)
            n = ke * (i0 - i1 * xc * skin) + ie * (k0 + k1 * xc * skin)
            d = (ie * (k0 * rcd * cc * s + k1 * q * g) - ke * (i1 * q * g - i0 * rcd * cc * s)) \
                * rcd * s
        else:
            ke, ie = mp.besselk(0, xe), mp.besseli(0, xe)
            n = ie * (k0 + k1 * xc * skin) + ke * (i1 * xc * skin - i0)
            d = (ie * (k0 * rcd * cc * s + k1 * q * g) + ke * (i1 * q * g - i0 * rcd * cc * s)) \
                * rcd * s
        return n / d
    return p


def on_cave_radius(kernel, rcd):
    """A kernel on tD of the well radius as a function of s on tD_c = tD/rcD^2."""
    a = mp.mpf(rcd) ** 2
    return lambda s: kernel(s / a) / a


def cave_changing(kind, skin, cs, omega, lam, cphi, tau):
    skin, cs, omega, lam, cphi, tau = map(mp.mpf, (skin, cs, omega, lam, cphi, tau))

    def p(s):
        f = omega + lam * (1 - omega) / (lam + s * (1 - omega))
        u = mp.exp(-skin) * mp.sqrt(s * f)
        k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        a = k0 / (s * (s * cs * k0 + u * k1))
        alpha = abs(cphi) * cs * tau
        if kind == "F":
            v = cphi * (1 / s - 1 / (s + 1 / alpha)) if alpha != 0 else cphi / s
            return (1 + s * s * cs * v) * a
        m = alpha * s / 2
        return (1 + s * cs * cphi * mp.exp(m * m) * mp.erfc(m)) * a
    return p


def tank_network(storages, conductances, well):
    """storages: one per node; conductances: {(i, j): a}; the well node's
    pressure M/(s det A)."""
    n = len(storages)

    def p(s):
        a = mp.matrix(n, n)
        for i, v in enumerate(storages):
            a[i, i] = mp.mpf(v) * s
        for (i, j), c in conductances.items():
            c = mp.mpf(c)
            a[i, i] += c
            a[j, j] += c
            a[i, j] -= c
            a[j, i] -= c
        keep = [i for i in range(n) if i != well]
        minor = mp.matrix(n - 1, n - 1)
        for r, i in enumerate(keep):
            for c_, j in enumerate(keep):
                minor[r, c_] = a[i, j]
        return mp.det(minor) / (s * mp.det(a))
    return p


def two_caves_inverse(a, v1, v2, t):
    """The well in cave 2 of two caves: (V1 s + a)/(((V1 + V2) a + V1 V2 s) s^2)
    in partial fractions, t/(V1 + V2) + V1^2 (1 - e^(-b t))/(a (V1 + V2)^2),
    b = a (V1 + V2)/(V1 V2)."""
    a, v1, v2, t = map(mp.mpf, (a, v1, v2, t))
    total = v1 + v2
    b = a * total / (v1 * v2)
    return t / total + v1 * v1 * (1 - mp.exp(-b * t)) / (a * total * total)


def _shares(*w):
    w = [mp.mpf(x) for x in w]
    total = sum(w)
    return [x / total for x in w]


def chain_one_cave(cd, v1, a, length, omega):
    """Well, fracture, cave: 1/(s ((g + CD s) - 2 g/(e^(2 g L)(g - e)/(g + e) + 1))),
    g = sqrt((1 - omega) s), e = -(V1/A) s omega."""
    cd, v1, a, length, omega = map(mp.mpf, (cd, v1, a, length, omega))

    def p(s):
        g = mp.sqrt((1 - omega) * s)
        e = -v1 / a * s * omega
        return 1 / (s * ((g + cd * s) - 2 * g / (mp.exp(2 * g * length) * (g - e) / (g + e) + 1)))
    return p


def chain_cave_at_well(v1, v2, length, a, wc1, wc2, wf):
    v1, v2, length, a = map(mp.mpf, (v1, v2, length, a))
    wc1, wc2, wf = _shares(wc1, wc2, wf)

    def p(s):
        g = mp.sqrt(wf * s)
        e = -v1 / a * s * wc1
        sigma = v2 / a * s * wc2
        return 1 / (s * ((g + sigma) - 2 * g / (mp.exp(2 * g * length) * (g - e) / (g + e) + 1)))
    return p


def chain_parallel(cd, v1, v2, a1, a2, l1, l2, wc1, wc2, wf1, wf2, kappa):
    cd, v1, v2, a1, a2, l1, l2, kappa = map(mp.mpf, (cd, v1, v2, a1, a2, l1, l2, kappa))
    wc1, wc2, wf1, wf2 = _shares(wc1, wc2, wf1, wf2)

    def p(s):
        g1 = mp.sqrt(wf1 * s * a1 / kappa)
        g2 = mp.sqrt(wf2 * s * a2 / (1 - kappa))
        e1 = -v1 / kappa * s * wc1
        e2 = -v2 / (1 - kappa) * s * wc2
        x1 = mp.exp(-2 * g1 * l1)
        z = (1 - x1) * (g1 - e1) * kappa * (g1 + e1) / ((x1 + 1) * g1 - (1 - x1) * e1) \
            - (g2 + e1) * kappa
        t = 2 * g2 * (kappa - 1) * (g2 + e2) / (mp.exp(2 * g2 * l2) * (g2 - e2) + g2 + e2)
        return 1 / ((t + z + g2 + cd * s) * s)
    return p


def chain_series(cd, v1, v2, a1, a2, l1, l2, wc1, wc2, wf1, wf2, kappa):
    cd, v1, v2, a1, a2, l1, l2, kappa = map(mp.mpf, (cd, v1, v2, a1, a2, l1, l2, kappa))
    wc1, wc2, wf1, wf2 = _shares(wc1, wc2, wf1, wf2)

    def p(s):
        g1 = mp.sqrt(wf1 * s * a1 / kappa)
        g2 = mp.sqrt(wf2 * s * a2 / (1 - kappa))
        e1 = -v1 * s * wc1
        e2 = -v2 * s * wc2
        x1, x2 = mp.exp(-2 * g1 * l1), mp.exp(-2 * g2 * l2)
        a, b = kappa * g1, (1 - kappa) * g2
        q4 = mp.mpf("0.25")
        pp = -x1 * ((a + e1) * q4) * (a + b + e2) - ((e1 - a) * q4) * (a - b - e2)
        n = x1 * ((a + e1) * q4) * (a - b + e2) + x2 * pp + ((e1 - a) * q4) * (a + b - e2)
        q = -x1 * (q4 * s * (a + e1)) * (a + b + e2) * (cd * s - b) \
            - (q4 * s * (e1 - a)) * (a - b - e2) * (cd * s - b)
        d = x2 * q - x1 * (q4 * s * (a + e1)) * (a - b + e2) * (-b - cd * s) \
            + (q4 * s * (e1 - a)) * (-a - b + e2) * (-b - cd * s)
        return n / d
    return p


def channel(kappa, l1, l2, v1, v2, vw, a1, a2, w1, w2, w3, w4, w5):
    kappa, l1, l2, v1, v2, vw, a1, a2 = map(mp.mpf, (kappa, l1, l2, v1, v2, vw, a1, a2))
    f1, f2, f3, f4, f5 = _shares(w1, w2, w3, w4, w5)

    def p(s):
        u1 = mp.sqrt(f1 * s * a1 / kappa)
        u2 = mp.sqrt(f2 * s * a2 / (1 - kappa))
        c1 = -v1 / kappa * s * f3
        c2 = -v2 / (1 - kappa) * s * f4
        e1 = mp.exp(-2 * u1 * l1)
        q1 = (1 - e1) * ((u1 - c1) * kappa * (u1 + c1)) / ((e1 + 1) * u1 - (1 - e1) * c1)
        t1 = q1 - (u2 + c1) * kappa
        t2 = 2 * u2 * (kappa - 1) * (u2 + c2) / (mp.exp(2 * u2 * l2) * (u2 - c2) + u2 + c2)
        return 1 / ((t2 + t1 + u2 + vw * f5 * s) * s)
    return p


# ---- Curves by member code (dimensionless lists as the C++ rows hold them) ----------------

def _drilled(outer):
    return lambda v: drilled_cave(v["9.1"], v["17.2"], v["41.9"], v["38.3"], v.get("10.1"), outer)


def _cave_fv(outer):
    return lambda v: on_cave_radius(
        cave_fracture_vug(v["17.2"], v["43.0"], v["38.2"], v["38.3"], v["41.9"], v.get("9.3"),
                          outer), v["41.9"])


def _changing(kind):
    return lambda v: cave_changing(kind, v["17.2"], v["38.2"], v["38.3"], v["43.0"], v["9.14"],
                                   v["9.16"])


def _tanks(network):
    def build(v):
        if network == "two-in":
            return tank_network([v["43.1"], v["43.2"]], {(0, 1): v["43.6"]}, 1)
        if network == "three-in":
            return tank_network([v["43.3"], v["43.1"], v["43.2"]],
                                {(0, 1): v["43.4"], (0, 2): v["43.5"], (1, 2): v["43.6"]}, 0)
        if network == "two-out":
            return tank_network([v["9.1"], v["43.1"], v["43.2"]],
                                {(0, 1): v["43.4"], (0, 2): v["43.5"], (1, 2): v["43.6"]}, 0)
        return tank_network([v["17.1"], v["43.1"], v["43.2"], v["43.3"]],
                            {(0, 1): v["43.4"], (0, 2): v["43.5"], (0, 3): v["43.9"],
                             (1, 2): v["43.6"], (1, 3): v["43.7"], (2, 3): v["43.8"]}, 0)
    return build


def _register(code, build, kind=None, cd_code="9.1", real_axis=False):
    def curve(values, times):
        kernel = build(values)
        if kind:
            cd, ca, alpha = (mp.mpf(values[cd_code]), mp.mpf(values["60.8"]),
                             mp.mpf(values["60.9"]))
            base = kernel
            kernel = lambda s: base(s) * early_late(kind, s, cd, alpha, ca)  # noqa: E731
        return invert_curve(kernel, times, real_axis or kind == "H")
    CURVES[code] = curve


TWO = ("43.1", "43.2", "44.0", "44.1", "44.4", "49.7", "44.2", "44.3", "49.8", "49.9", "44.7")


def _chain(kind):
    def build(v):
        if kind == "one":
            return chain_one_cave(v["9.1"], v["43.1"], v["44.0"], v["27.3"], v["44.2"])
        if kind == "at-well":
            return chain_cave_at_well(*(v[c] for c in ("43.1", "43.2", "44.4", "44.0", "44.2",
                                                       "44.3", "49.5")))
        if kind == "parallel":
            return chain_parallel(v["9.1"], *(v[c] for c in TWO))
        if kind == "series":
            return chain_series(v["17.1"], *(v[c] for c in TWO))
        return channel(*(v[c] for c in ("17.3", "47.9", "48.0", "47.10", "47.11", "47.14",
                                        "47.12", "47.13", "47.15", "47.16", "47.17", "47.18",
                                        "47.34")))
    return build


for _letter, _kind in (("A", None), ("B", "F"), ("C", "H")):
    _register(f"A0AA{_letter}AEOAA", _chain("one"), _kind)
    _register(f"A0AA{_letter}AHOAA", _chain("parallel"), _kind)
    _register(f"A0AA{_letter}AGOAA", _chain("series"), _kind, "17.1")
_register("A0AAOAFOAA", _chain("at-well"))
_register("A0AAOANOAA", _chain("channel"))
def _bounded(geometry, codes, storage):
    """Warren and Root's well between no-flow sides by the reflection generator
    (images.py), its images inside storage and skin."""
    def curve(values, times):
        d = [float(values[c]) for c in codes]
        medium = pss_dual_porosity(float(values["38.3"]), float(values["38.5"]))
        return coupled_curve(geometry, "N" * len(codes), d, float(values[storage]),
                             float(values["17.2"]), times, medium=medium)
    return curve


CURVES["AAAJAHBCAA"] = _bounded("strip", ("12.1", "12.2"), "17.1")
CURVES["AAAJAHBDAA"] = _bounded("U", ("14.1", "14.2", "14.3"), "17.1")
CURVES["AAAJAHBJAA"] = _bounded("rectangle", ("15.1", "15.2", "15.3", "15.4"), "17.1")
CURVES["AAAJAGACAA"] = _bounded("strip", ("12.1", "12.2"), "38.2")
CURVES["AAAJAGADAA"] = _bounded("U", ("14.1", "14.2", "14.3"), "38.2")
CURVES["AAAJAGAJAA"] = _bounded("rectangle", ("15.1", "15.2", "15.3", "15.4"), "38.2")
_register("AAAJA4AAAA", _drilled(None))
_register("AAAJA4AKAA", _drilled("closed"))
_register("AAAJA4AKBA", _drilled("cp"))
_register("A0AAOAMAAA", _cave_fv(None))
_register("A0AAOAMKAA", _cave_fv("closed"))
_register("A0AAOAMKBA", _cave_fv("cp"))
_register("AAAJBGAAAA", _changing("F"))
_register("AAAJCGAAAA", _changing("H"), real_axis=True)
_register("A0AAOAIOAA", _tanks("two-in"))
_register("A0AAAAJOAA", _tanks("two-out"))
_register("A0AABAJOAA", _tanks("two-out"), "F")
_register("A0AACAJOAA", _tanks("two-out"), "H")
_register("A0AAOAKOAA", _tanks("three-in"))
_register("A0AAAALOAA", _tanks("three-out"))
_register("A0AABALOAA", _tanks("three-out"), "F", "17.1")
_register("A0AACALOAA", _tanks("three-out"), "H", "17.1")


# ---- Tables of the tests -------------------------------------------------------------------

TIMES = [1e-1, 10.0, 1e3, 1e5, 1e7]
DRILLED = {"9.1": 100.0, "17.2": 1.0, "41.9": 8.0, "38.3": 0.5}
CAVE_FV = {"17.2": 2.0, "43.0": 1e-6, "38.2": 50.0, "38.3": 0.05, "41.9": 4.0}
CHANGING = {"17.2": 1.0, "38.2": 100.0, "38.3": 0.1, "43.0": 1e-6}
TWO_OUT = {"9.1": 10.0, "43.4": 2.0, "43.5": 0.5, "43.6": 0.1, "43.1": 1000.0, "43.2": 300.0}
THREE_OUT = {"17.1": 10.0, "43.4": 2.0, "43.5": 0.5, "43.9": 0.05, "43.6": 0.1, "43.7": 0.02,
             "43.8": 0.3, "43.1": 500.0, "43.2": 1000.0, "43.3": 2000.0}
STORE = {"60.8": 4.0, "60.9": 30.0}
ONE = {"9.1": 20.0, "43.1": 500.0, "44.0": 4.0, "27.3": 300.0, "44.2": 0.3}
PAR = {"43.1": 800.0, "43.2": 300.0, "44.0": 2.0, "44.1": 0.5, "44.4": 200.0, "49.7": 600.0,
       "44.2": 0.5, "44.3": 0.2, "49.8": 0.2, "49.9": 0.1, "44.7": 0.3}
CHAIN_STORE = {"60.8": 5.0, "60.9": 30.0}
DUAL = {"17.2": 1.0, "38.5": 1e-5, "38.3": 0.1}
CASES = [
    ("TModel3423", "AAAJAHBCAA", {"17.1": 100.0, **DUAL, "12.1": 100.0, "12.2": 300.0}),
    ("TModel3424", "AAAJAHBDAA", {"17.1": 100.0, **DUAL, "14.1": 100.0, "14.2": 200.0,
                                  "14.3": 300.0}),
    ("TModel3425", "AAAJAHBJAA", {"17.1": 100.0, **DUAL, "15.1": 100.0, "15.2": 300.0,
                                  "15.3": 200.0, "15.4": 150.0}),
    ("TModel3426", "AAAJAGACAA", {"38.2": 50.0, **DUAL, "12.1": 150.0, "12.2": 150.0}),
    ("TModel3427", "AAAJAGADAA", {"38.2": 50.0, **DUAL, "14.1": 150.0, "14.2": 100.0,
                                  "14.3": 250.0}),
    ("TModel3428", "AAAJAGAJAA", {"38.2": 50.0, **DUAL, "15.1": 100.0, "15.2": 300.0,
                                  "15.3": 200.0, "15.4": 150.0}),
    ("TModel3419", "A0AAAAEOAA", ONE),
    ("TModel3419F", "A0AABAEOAA", {**ONE, **CHAIN_STORE}),
    ("TModel3419H", "A0AACAEOAA", {**ONE, **CHAIN_STORE}),
    ("TModel3420", "A0AAAAHOAA", {"9.1": 20.0, **PAR}),
    ("TModel3420H", "A0AACAHOAA", {"9.1": 20.0, **CHAIN_STORE, **PAR}),
    ("TModel3421", "A0AAAAGOAA", {"17.1": 20.0, **PAR}),
    ("TModel3421F", "A0AABAGOAA", {"17.1": 20.0, **CHAIN_STORE, **PAR}),
    ("TModel3422", "A0AAOAFOAA", {"43.1": 800.0, "43.2": 30.0, "44.4": 150.0, "44.0": 2.0,
                                  "44.2": 0.5, "44.3": 0.3, "49.5": 0.2}),
    ("TModel3435", "A0AAOANOAA", {"17.3": 0.3, "47.9": 200.0, "48.0": 600.0, "47.10": 800.0,
                                  "47.11": 300.0, "47.14": 40.0, "47.12": 2.0, "47.13": 0.5,
                                  "47.15": 0.2, "47.16": 0.1, "47.17": 0.4, "47.18": 0.2,
                                  "47.34": 0.1}),
    ("TModel3436", "AAAJA4AAAA", DRILLED),
    ("TModel3437", "AAAJA4AKAA", {**DRILLED, "10.1": 3000.0}),
    ("TModel3438", "AAAJA4AKBA", {**DRILLED, "10.1": 3000.0}),
    ("TModel3412", "A0AAOAMAAA", CAVE_FV),
    ("TModel3413", "A0AAOAMKAA", {**CAVE_FV, "9.3": 2000.0}),
    ("TModel3414", "A0AAOAMKBA", {**CAVE_FV, "9.3": 2000.0}),
    ("TModel3429", "AAAJBGAAAA", {**CHANGING, "9.14": -0.5, "9.16": 2.0}),
    ("TModel3430", "AAAJCGAAAA", {**CHANGING, "9.14": 2.0, "9.16": 0.05}),
    ("TModel3415", "A0AAOAIOAA", {"43.6": 0.5, "43.1": 1000.0, "43.2": 100.0}),
    ("TModel3416", "A0AAAAJOAA", TWO_OUT),
    ("TModel3416F", "A0AABAJOAA", {**TWO_OUT, **STORE}),
    ("TModel3416H", "A0AACAJOAA", {**TWO_OUT, **STORE}),
    ("TModel3417", "A0AAOAKOAA", {"43.4": 2.0, "43.5": 0.5, "43.6": 0.1, "43.1": 1000.0,
                                  "43.2": 300.0, "43.3": 50.0}),
    ("TModel3418", "A0AAAALOAA", THREE_OUT),
    ("TModel3418F", "A0AABALOAA", {**THREE_OUT, **STORE}),
    ("TModel3418H", "A0AACALOAA", {**THREE_OUT, **STORE}),
]


def write_curves():
    with open(os.path.join(TESTS, "cave_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        for cls, code, values in CASES:
            pd = CURVES[code](values, TIMES)
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for t, p in zip(TIMES, pd):
                w.writerow([cls, text, repr(t), repr(p)])


# A drawdown of the large cave as the well (TModel3429, no storage change) in
# field units: 50 m3/d, B 1, k 0.05 um2, h 10 m, mu 1 mPa s, phi 0.1, Ct 1e-3
# 1/MPa, the reference length (time and cave storage) 5 m, Cs 50, S 1,
# omega 0.1, lambda 1e-6; the early hours, where the cave's storage holds.
DRAWDOWN = {"q": 50.0, "B": 1.0, "k": 0.05, "h": 10.0, "mu": 1.0, "phi": 0.1, "Ct": 1e-3,
            "R": 5.0, "Cs": 50.0, "S": 1.0, "omega": 0.1, "lambda": 1e-6}


def write_cave_drawdown():
    d = DRAWDOWN
    time_factor = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["R"] ** 2)
    pressure_factor = d["k"] * d["h"] / (0.001842 * d["q"] * d["mu"] * d["B"])
    kernel = cave_changing("F", d["S"], d["Cs"], d["omega"], d["lambda"], 0, 1)
    times = [10 ** (-3 + i / 10) for i in range(21)]
    pd = invert_curve(kernel, times)
    with open(os.path.join(TESTS, "cave_drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t_hours", "dp_MPa"])
        for td, p in zip(times, pd):
            w.writerow([repr(td / time_factor), repr(p / pressure_factor)])


def main():
    os.makedirs(TESTS, exist_ok=True)
    write_curves()
    write_cave_drawdown()


if __name__ == "__main__":
    main()
