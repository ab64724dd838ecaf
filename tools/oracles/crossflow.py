"""The double-permeability families with one skin (model10, model10F, model10H),
transcribed independently of the C++:

- the root: the two-layer well of doubleperm.py (its full linear system at
  30 digits), times the amplitude law of storage.py for the F and H families,
  inverted by Talbot's method (the H law by mpmath's Stehfest on the real
  axis);
- the circles: doubleperm.py's well with the outer circle in both modes;
- the bounded members: the same well in complex double precision, its mode
  amplitudes from a 2 x 2 elimination, each image the mirror of the finite
  well drawing both modes with the well's amplitudes, its layer pressures
  weighted by the well's layer rates, added before storage acts and inverted
  once by the fixed Talbot method; the images from the reflection generator
  (images.py: a fault and the closed wedges by their images, the lattices by
  their strip modes, the other wedges by the exact wedge's series);
- the commingled layers (lambda = 0) and the homogeneous well for the limits.

`python3 -m oracles.crossflow` (run from tools/) writes the tables of the
model10 family's tests.
"""
import csv
import math
import os
from fractions import Fraction

import mpmath as mp
import numpy as np
from scipy.special import erfcx, ive, kve

from . import doubleperm
from .curves import CURVES
from .images import (exact_wedge_field_double, image_field, image_set, lattice_field_by_modes,
                     talbot, wedge_closes)
from .inversion import invert
from .media import transfer
from .media import well_term as single_medium_well
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model10", "tests", "data")


# ---- The root and the circles (mpmath) ----------------------------------------------------


def well_term(s, omega, kappa, lam, cd, skin, reD=None, outer=None):
    """The two-layer well with storage and skin (a circle closed or at constant
    pressure), its unknowns each mode's pressure at the well face and the well's
    pressure, so that the system stays well scaled however small K0 at the face
    is (doubleperm.py solves for the amplitudes of K0 instead)."""
    sigmas, vectors = doubleperm.modes(s, omega, kappa, lam)
    face = mp.exp(-skin)
    m = mp.matrix(3, 3)
    for k, sg in enumerate(sigmas):
        q = mp.sqrt(sg)
        u = q * face
        c = 0
        if outer == "closed":
            c = mp.besselk(1, q * reD) / mp.besseli(1, q * reD)
        elif outer == "cp":
            c = -mp.besselk(0, q * reD) / mp.besseli(0, q * reD)
        admittance = u * (mp.besselk(1, u) - c * mp.besseli(1, u)) / (
            mp.besselk(0, u) + c * mp.besseli(0, u))
        m[0, k] = vectors[k][0]
        m[1, k] = vectors[k][1]
        m[2, k] = admittance * (kappa * vectors[k][0] + (1 - kappa) * vectors[k][1])
    m[0, 2] = m[1, 2] = -1
    m[2, 2] = cd * s
    return mp.lu_solve(m, mp.matrix([0, 0, 1 / s]))[2]


def root_kernel(cd, skin, omega, kappa, lam, storage=None, reD=None, outer=None):
    """The two-layer well; storage = (kind, CphiD, alphaD) multiplies it by the
    amplitude law on the tD base."""
    cd, skin, omega, kappa, lam = (mp.mpf(x) for x in (cd, skin, omega, kappa, lam))

    def p(s):
        value = well_term(s, omega, kappa, lam, cd, skin, None if reD is None else mp.mpf(reD),
                          outer)
        if storage:
            kind, cphi, alpha = storage
            value *= multiplier(kind, mp.mpf(cphi), mp.mpf(alpha), cd, s)
        return value
    return p


def invert_curve(kernel, times, h_type=False, dps=20):
    if h_type:
        return [float(invert(kernel, t, method="stehfest", dps=dps)) for t in times]
    return [float(invert(kernel, t, dps=dps)) for t in times]


def commingled_curve(cd, skin, omega, kappa, times):
    f = lambda s: doubleperm.commingled(s, mp.mpf(omega), mp.mpf(kappa), mp.mpf(cd), mp.mpf(skin))
    return invert_curve(f, times)


def homogeneous_curve(cd, skin, times, storage=None):
    f1 = transfer("homogeneous")

    def f(s):
        value = single_medium_well(s, f1, mp.mpf(cd), mp.mpf(skin))
        if storage:
            kind, cphi, alpha = storage
            value *= multiplier(kind, mp.mpf(cphi), mp.mpf(alpha), mp.mpf(cd), s)
        return value
    return invert_curve(f, times, storage is not None and storage[0] == "H")


# ---- The bounded well (complex double precision) ------------------------------------------


def bounded_laplace(omega, kappa, lam, cd, skin, field=None, outer=None):
    """The two-layer well inside storage and skin at an array of complex s, with
    the images of field (sigma -> sum sign K0(d sqrt(sigma))) or inside a circle
    outer = (reD, "closed" or "cp"). Unknowns: each mode's pressure at the well
    face; each image draws every mode with the finite well's amplitude, its layer
    pressures weighted by the well's layer rates."""
    def f(s):
        s = np.asarray(s, dtype=complex)
        a11 = (omega * s + lam) / kappa
        a12 = -lam / kappa
        a21 = -lam / (1 - kappa)
        a22 = ((1 - omega) * s + lam) / (1 - kappa)
        root = np.sqrt((a11 - a22) ** 2 + 4 * a12 * a21)
        sigmas = [(a11 + a22 + root) / 2, (a11 + a22 - root) / 2]
        vectors = [(sg - a22, a21 * np.ones_like(s)) for sg in sigmas]
        face = math.exp(-skin)
        u = [np.sqrt(sg) * face for sg in sigmas]
        # Each mode's admittance u (K1 - c I1)/(K0 + c I0) in scaled functions, c
        # the circle's coefficient (0 without one).
        y = []
        for k in range(2):
            c = 0
            if outer is not None:
                reD, kind = outer
                g = np.sqrt(sigmas[k]) * reD
                shift = np.exp(-(g - u[k]) - (g - u[k]).real)
                c = (kve(1, g) / ive(1, g) if kind == "closed" else -kve(0, g) / ive(0, g)) * shift
            y.append(u[k] * (kve(1, u[k]) - c * ive(1, u[k])) /
                     (kve(0, u[k]) + c * ive(0, u[k])))
        d = [e[0] - e[1] for e in vectors]  # layer-pressure difference of a mode
        m = [kappa * e[0] + (1 - kappa) * e[1] for e in vectors]
        # Equal layer pressures at the face (b0 d0 + b1 d1 = 0), total rate 1/s;
        # at kappa = omega one mode has d = 0 and the other is not drawn.
        det = s * (d[0] * y[1] * m[1] - d[1] * y[0] * m[0])
        b = [-d[1] / det, d[0] / det]
        pw = b[0] * vectors[0][0] + b[1] * vectors[1][0]
        if field is not None:
            share = [kappa, 1 - kappa]
            rates = [s * share[j] * (b[0] * vectors[0][j] * y[0] + b[1] * vectors[1][j] * y[1])
                     for j in range(2)]
            for k in range(2):
                weight = rates[0] * vectors[k][0] + rates[1] * vectors[k][1]
                images = field(sigmas[k])
                amplitude = b[k] * np.exp(u[k]) / kve(0, u[k])  # of K0 about the well
                pw = pw + np.where(images == 0, 0, amplitude * weight * images)
        return pw / (1 + cd * s * s * pw)
    return f


def boundary_field(geometry, sides, d, t, degrees=0):
    if geometry in ("strip", "U", "rectangle"):
        return lambda sigma: lattice_field_by_modes(geometry, sides, d, sigma)
    if geometry == "wedge" and not wedge_closes(degrees, sides):
        return exact_wedge_field_double(degrees, sides, d[0], d[1])
    r, g = image_set(geometry, sides, d, 80.0 * math.sqrt(t), degrees)
    return image_field(r, g)


def bounded_curve(geometry, sides, d, cd, skin, omega, kappa, lam, times, degrees=0):
    return [float(talbot(bounded_laplace(omega, kappa, lam, cd, skin,
                                         boundary_field(geometry, sides, d, t, degrees)), t))
            for t in times]


# ---- Members for the benches --------------------------------------------------------------


def _medium(values):
    return float(values["20.4"]), float(values["20.3"]), float(values["20.5"])


def _storage(kind, values):
    return (kind, values["9.14"], values["9.16"]) if kind else None


def stehfest_weights(n):
    """Gaver-Stehfest weights V_1..V_n, exact in fractions, then rounded."""
    weights = []
    for i in range(1, n + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, n // 2) + 1):
            total += Fraction(k ** (n // 2) * math.factorial(2 * k),
                              math.factorial(n // 2 - k) * math.factorial(k) *
                              math.factorial(k - 1) * math.factorial(i - k) *
                              math.factorial(2 * k - i))
        weights.append(float((-1) ** (n // 2 + i) * total))
    return weights


H_TERMS = 16


def law_curve(laplace, kind, values, times):
    """pD at each tD of a Laplace pressure (complex double precision) under the
    family's storage law: none or F on the fixed Talbot contour; H, whose erfcx
    Talbot's contour cannot follow, on the real axis by sixteen Gaver-Stehfest
    terms in double precision (within 4e-5 of mpmath's 30-digit inversion on the
    H roots of limits.csv; the program inverts with eight)."""
    cd = float(values["9.1"])
    if kind is None:
        return [float(talbot(laplace(t), t)) for t in times]
    cphi, alpha = float(values["9.14"]), float(values["9.16"])
    tau = abs(cphi) * cd * alpha
    if kind == "F":
        return [float(talbot(lambda s, f=laplace(t): f(s) * (1 + cd * cphi * s / (1 + tau * s)),
                             t)) for t in times]
    weights = stehfest_weights(H_TERMS)
    out = []
    for t in times:
        s = np.arange(1, H_TERMS + 1) * math.log(2) / t
        p = laplace(t)(s.astype(complex)).real * (1 + cd * cphi * s * erfcx(tau * s / 2))
        out.append(math.log(2) / t * float(np.dot(weights, p)))
    return out


def _well(values):
    omega, kappa, lam = _medium(values)
    return omega, kappa, lam, float(values["9.1"]), float(values["17.2"])


def _root(kind):
    def curve(values, times):
        f = bounded_laplace(*_well(values))
        return law_curve(lambda t: f, kind, values, times)
    return curve


def _circle(closed, kind=None):
    def curve(values, times):
        f = bounded_laplace(*_well(values),
                            outer=(float(values["9.8"]), "closed" if closed else "cp"))
        return law_curve(lambda t: f, kind, values, times)
    return curve


def member_curves(letter, well, law, root, circle):
    """The member curves of a double-permeability family whose codes carry
    `letter` seventh: the bounded members draw the family's well, `well(values)`,
    with the boundary's images under the family's storage law `law` (a changing
    storage's law multiplies the whole bounded response); `root(kind)` and
    `circle(closed, kind)` give the root's and the circles' curves. The
    120-degree wedges hold the well on the bisector, the first distance from
    each side."""
    def member(geometry, sides, codes, degrees=0, kind=None):
        def curve(values, times):
            d = [float(values[c]) for c in codes]
            if geometry == "wedge" and degrees == 120:
                d[1] = d[0]
            return law(lambda t: bounded_laplace(
                *well(values), field=boundary_field(geometry, sides, d, t, degrees)),
                kind, values, times)
        return curve

    two = ("9.4", "9.5")
    three = ("9.4", "9.5", "9.6")
    four = ("9.4", "9.5", "9.6", "9.7")
    members = {}
    # The storage letter of the code (fifth): A constant, B the F law, C the H law.
    for store, kind in (("A", None), ("B", "F"), ("C", "H")):
        head = "AAAA" + store + "A" + letter
        members[head + "AAA"] = root(kind)
        members[head + "BAA"] = member("line", "N", ("9.3",), kind=kind)
        members[head + "BBA"] = member("line", "P", ("9.3",), kind=kind)
        members[head + "KAA"] = circle(True, kind)
        members[head + "KBA"] = circle(False, kind)
        for mark, sides in zip("ABC", ("NN", "PP", "NP")):
            members[head + "C" + mark + "A"] = member("strip", sides, two, kind=kind)
        for mark, sides in zip("ABCDEF", ("NNN", "PPP", "NPP", "PNN", "NPN", "PNP")):
            members[head + "D" + mark + "A"] = member("U", sides, three, kind=kind)
        for mark, sides in zip("ABCDEF", ("NNNN", "PPPP", "NPPP", "PNNN", "NPNP", "NNPP")):
            members[head + "J" + mark + "A"] = member("rectangle", sides, four, kind=kind)
        for mark, degrees in [("H", 30), ("G", 60), ("F", 90), ("E", 120)]:
            for mix, sides in zip("ABC", ("NN", "PP", "NP")):
                members[head + mark + mix + "A"] = member("wedge", sides, two, degrees, kind)
    return members


MEMBERS = member_curves("O", _well, law_curve, _root, _circle)
CURVES.update(MEMBERS)


# ---- The model10 family's test tables ----------------------------------------------------

ROOT_TIMES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7]
# (CD, S, omega, kappa, lambda): the published sets and the limits' neighbours.
ROOT_CASES = [(100, 2, 0.5, 0.5, 1e-3), (1000, 0, 0.1, 0.9, 1e-5), (10, -1, 0.3, 0.6, 10),
              (0, 0, 0.01, 0.2, 1e-7), (1e4, 5, 0.2, 0.05, 1e-4)]


def _rows(path, header, rows):
    with open(os.path.join(TESTS, path), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def write_root():
    rows = []
    for cd, skin, omega, kappa, lam in ROOT_CASES:
        f = root_kernel(cd, skin, omega, kappa, lam)
        for t in ROOT_TIMES:
            rows.append([cd, skin, omega, kappa, lam, t, mp.nstr(invert(f, t, dps=30), 15)])
    _rows("root_inversion.csv", ["CD", "S", "omega", "kappa", "lambda", "tD", "pD"], rows)


# The limits: lambda = 0 against the commingled layers, and the changing-storage
# roots against their laws on the two-layer well and, at kappa = omega, on the
# homogeneous well.
LIMIT_TIMES = [1, 100, 1e4, 1e6]


def write_limits():
    rows = []
    for cd, skin, omega, kappa in [(100, 1, 0.1, 0.5), (0, 0, 0.02, 0.9)]:
        for t, p in zip(LIMIT_TIMES, commingled_curve(cd, skin, omega, kappa, LIMIT_TIMES)):
            rows.append(["commingled", cd, skin, omega, kappa, 0, 0, 0, t, repr(p)])
    for kind in ("F", "H"):
        for cd, skin, omega, kappa, lam, cphi, alpha in [(100, 2, 0.5, 0.5, 1e-3, 5, 1),
                                                         (1000, 1, 0.1, 0.3, 1e-5, -0.5, 10)]:
            f = root_kernel(cd, skin, omega, kappa, lam, (kind, cphi, alpha))
            for t, p in zip(LIMIT_TIMES, invert_curve(f, LIMIT_TIMES, kind == "H")):
                rows.append([kind, cd, skin, omega, kappa, lam, cphi, alpha, t, repr(p)])
        for cd, skin, cphi, alpha in [(100, 1, 2, 0.5), (1000, 0, -0.5, 10)]:
            curve = homogeneous_curve(cd, skin, LIMIT_TIMES, (kind, cphi, alpha))
            for t, p in zip(LIMIT_TIMES, curve):
                rows.append([kind + " homogeneous", cd, skin, 0.3, 0.3, 1e-4, cphi, alpha, t,
                             repr(p)])
    _rows("limits.csv", ["kind", "CD", "S", "omega", "kappa", "lambda", "CphiD", "alphaD", "tD",
                         "pD"], rows)


# Bounded members with storage and cross-flow overlapping their boundaries.
MEMBER_MEDIUM = {"9.1": 1000.0, "17.2": 2.0, "20.4": 0.1, "20.3": 0.3, "20.5": 1e-6}
MEMBER_TIMES = [1e3, 1e4, 1e5, 1e6, 1e7]
MEMBER_CASES = [
    ("AAAAAAOBAA", {"9.3": 300.0}),
    ("AAAAAAOBBA", {"9.3": 100.0}),
    ("AAAAAAOCAA", {"9.4": 100.0, "9.5": 250.0}),
    ("AAAAAAOCCA", {"9.4": 100.0, "9.5": 250.0}),
    ("AAAAAAODFA", {"9.4": 100.0, "9.5": 150.0, "9.6": 300.0}),
    ("AAAAAAOHAA", {"9.4": 100.0, "9.5": 180.0}),
    ("AAAAAAOGCA", {"9.4": 100.0, "9.5": 150.0}),
    ("AAAAAAOFCA", {"9.4": 60.0, "9.5": 100.0}),
    ("AAAAAAOEBA", {"9.4": 100.0, "9.5": 100.0}),
    ("AAAAAAOKAA", {"9.8": 500.0}),
    ("AAAAAAOKBA", {"9.8": 3.0}),
    ("AAAAAAOJAA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
    ("AAAAAAOJFA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
]


def write_members():
    rows = []
    for code, own in MEMBER_CASES:
        values = dict(MEMBER_MEDIUM, **own)
        times = MEMBER_TIMES if own.get("9.8") != 3.0 else [1, 10, 100, 1e3, 1e4]
        text = " ".join(f"{k}={v!r}" for k, v in values.items())
        for t, p in zip(times, CURVES[code](values, times)):
            rows.append([code, text, t, repr(p)])
    _rows("member_curves.csv", ["code", "values", "tD", "pD"], rows)


# Drawdowns for the straight-line estimates: 50 m3/d, k1 = k2 = 0.05 um2 (kappa
# 0.5), h 10 m, B 1, mu 1 mPa s, phi 0.1, Ct 1e-3 1/MPa, rw 0.1 m, S 2, no storage,
# omega 0.1, lambda 1e-7; ten points a decade from tD 100 to 1e13: the first
# radial line, the cross-flow transition and the total system's line; the fault
# member with its fault 1e4 m (1e5 well radii) away, felt after the transition.
DRAWDOWN = {"q": 50.0, "k": 0.05, "h": 10.0, "B": 1.0, "mu": 1.0, "phi": 0.1, "Ct": 1e-3,
            "rw": 0.1, "S": 2.0, "omega": 0.1, "kappa": 0.5, "lambda": 1e-7, "fault": 1e5}


def write_drawdowns():
    d = DRAWDOWN
    time_factor = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pressure_factor = d["q"] * 0.001842 * d["mu"] * d["B"] / (d["k"] * d["h"])
    times = [10 ** (2 + i / 10) for i in range(111)]
    for name, field in [("analysis_drawdown.csv", lambda sigma: np.zeros_like(sigma)),
                        ("fault_drawdown.csv", None)]:
        rows = []
        for t in times:
            f = field or boundary_field("line", "N", [d["fault"]], t)
            p = talbot(bounded_laplace(d["omega"], d["kappa"], d["lambda"], 0.0, d["S"], f), t)
            rows.append([repr(t / time_factor), repr(float(pressure_factor * p))])
        _rows(name, ["t_hours", "dp_MPa"], rows)


TABLES = {"root": write_root, "limits": write_limits, "members": write_members,
          "drawdowns": write_drawdowns}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
