"""The fractured-vuggy family (Model34), transcribed from the physics,
independently of the C++:

- fracture-vug, single permeability: the fractures flow to the well, the vugs
  feed them by pseudo-steady exchange, f(s) = omega + lambda (1 - omega) /
  (lambda + (1 - omega) s); u = s e^-2S f(s), x = sqrt(u); the well's reservoir
  pressure K0(x)/(s x K1(x)) infinite, and in a circle of radius reD effective
  well radii (r = x reD)
      constant pressure [I0(r) K0(x) - K0(r) I0(x)] / (s x [K1(x) I0(r) + I1(x) K0(r)]),
      closed            [I1(r) K0(x) + K1(r) I0(x)] / (s x [K1(x) I1(r) - I1(x) K1(r)]);
  storage once on the whole, pwD = p / (1 + CD s^2 p);
- fracture-vug-pore, single permeability: the same well with the two feeding
  media, f = omega3 + omega1 lambda1/(omega1 s + lambda1)
  + omega2 lambda2/(omega2 s + lambda2), the omegas the shares of the three
  storages;
- fracture-vug, double permeability: both systems flow (kappa the fractures'
  share of k h), lambda couples them; in effective radii lambda' = lambda e^-2S,
  a = omega s e^-2S, b = (1 - omega) s e^-2S, U = -lambda' - a, V = -lambda' - b,
  the two roots sigma^2 of kappa (1 - kappa) sigma^4 + Q sigma^2 + (U V - lambda'^2)
  = 0 with Q = (1 - kappa) U + kappa V, and for each root E = U + lambda' +
  kappa sigma^2, G = (kappa - 1) U + kappa lambda' + kappa (kappa - 1) sigma^2,
  rho the boundary ratio (K1/K0, or the circle's); p = kappa lambda'
  (sb^2 - sa^2) / (s (rho_a sa G_a E_b - rho_b sb G_b E_a)), storage as above;
- fracture-vug-pore, double permeability: the same two flowing systems with
  the pores (system 3) exchanging with both and eliminated, u = l31 + l32 + w3,
  a1 = l31^2/u - l31 - l12 - w1, a2 = l32^2/u - l32 - l12 - w2,
  c = l12 + l31 l32/u (in effective radii, the storages times s), the roots as
  above with U = a1, V = a2, lambda' = c;
- the two-zone dual-porosity composites by composite.py's zones: the inner
  zone Warren and Root's (omega1, lambda1), the outer f2 = a2 + lambda2 b2 /
  (lambda2 + b2 s) with mobility ratio M, radii in physical well radii;
- the drainage-radius model in field units (metric: um2, m, mPa s, 1/MPa,
  m3/d, m3/MPa, h, MPa), solved as a dimensional diffusion problem in SI with
  Laplace variable in 1/s: a well of radius L (the reference radius) with
  wellbore storage in a closed circle re, no skin, the matrix feeding the
  fractures at the rate alpha k_m/mu (p_f - p_m).

The changing storage is the early/late factor of storage.py; the H law and the
double-permeability roots are inverted on the real axis (mpmath's Stehfest),
the others by Talbot's method.

`python3 -m oracles.fracturevug` (run from tools/) writes the tables of the
Model34 family's tests.
"""
import csv
import math
import os

import mpmath as mp

from . import composite
from .curves import CURVES
from .dualporosity import invert_curve
from .inversion import invert
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "Model34", "tests", "data")


def warren_root(omega, lam):
    omega, lam = mp.mpf(omega), mp.mpf(lam)
    return lambda s: omega + lam * (1 - omega) / (lam + (1 - omega) * s)


def two_matrix(w1, w2, w3, l1, l2):
    total = mp.mpf(w1) + w2 + w3
    w1, w2, w3 = w1 / total, w2 / total, w3 / total
    l1, l2 = mp.mpf(l1), mp.mpf(l2)
    return lambda s: w3 + w1 * l1 / (w1 * s + l1) + w2 * l2 / (w2 * s + l2)


def with_storage(p, s, cd):
    return p / (1 + cd * s * s * p)


def single_perm(f, cd, skin, reD=None, outer=None):
    """The fractured medium's well (f the transfer function), reD in effective
    well radii."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def p(s):
        x = mp.sqrt(s * mp.exp(-2 * skin) * f(s))
        k0, k1 = mp.besselk(0, x), mp.besselk(1, x)
        if outer is None:
            h = k0 / (s * x * k1)
        else:
            i0, i1 = mp.besseli(0, x), mp.besseli(1, x)
            r = x * mp.mpf(reD)
            if outer == "cp":
                h = (mp.besseli(0, r) * k0 - mp.besselk(0, r) * i0) / (
                    s * x * (k1 * mp.besseli(0, r) + i1 * mp.besselk(0, r)))
            else:
                h = (mp.besseli(1, r) * k0 + mp.besselk(1, r) * i0) / (
                    s * x * (k1 * mp.besseli(1, r) - i1 * mp.besselk(1, r)))
        return with_storage(h, s, cd)
    return p


def two_flowing(cd, kappa, exchange, reD=None, outer=None):
    """Two systems flowing to the well (kappa the first's share of k h) in
    effective well radii; exchange(s) = (a1, a2, c): the systems' equations
    kappa lap p1 = -(a1 + c) p1 - c p2 ... written as the roots sigma^2 of
    kappa (1 - kappa) sigma^4 + Q sigma^2 + (a1 a2 - c^2) = 0, Q = (1 - kappa) a1
    + kappa a2, and for each root E = a1 + c + kappa sigma^2, G = (kappa - 1) a1
    + kappa c + kappa (kappa - 1) sigma^2; p = kappa c (sb^2 - sa^2) /
    (s (rho_a sa G_a E_b - rho_b sb G_b E_a))."""
    cd, kappa = mp.mpf(cd), mp.mpf(kappa)

    def ratio(x):
        if outer is None:
            return mp.besselk(1, x) / mp.besselk(0, x)
        y = mp.mpf(reD) * x
        if outer == "cp":
            return (mp.besseli(0, y) * mp.besselk(1, x) + mp.besselk(0, y) * mp.besseli(1, x)) / (
                mp.besseli(0, y) * mp.besselk(0, x) - mp.besselk(0, y) * mp.besseli(0, x))
        return (mp.besseli(1, y) * mp.besselk(1, x) - mp.besselk(1, y) * mp.besseli(1, x)) / (
            mp.besseli(1, y) * mp.besselk(0, x) + mp.besselk(1, y) * mp.besseli(0, x))

    def p(s):
        a1, a2, c = exchange(s)
        q = (1 - kappa) * a1 + kappa * a2
        w = mp.sqrt(q * q + 4 * kappa * (kappa - 1) * (a1 * a2 - c * c))
        sa = mp.sqrt((q + w) / (2 * kappa * (kappa - 1)))
        sb = mp.sqrt((q - w) / (2 * kappa * (kappa - 1)))

        def e_(sg):
            return a1 + c + kappa * sg * sg

        def g_(sg):
            return (kappa - 1) * a1 + kappa * c + kappa * (kappa - 1) * sg * sg
        h = kappa * c * (sb * sb - sa * sa) / (
            s * (ratio(sa) * sa * g_(sa) * e_(sb) - ratio(sb) * sb * g_(sb) * e_(sa)))
        return with_storage(h, s, cd)
    return p


def double_perm(cd, skin, lam, omega, kappa, reD=None, outer=None):
    """Fractures and vugs both flowing, lambda between them."""
    skin, lam, omega = map(mp.mpf, (skin, lam, omega))

    def exchange(s):
        e = mp.exp(-2 * skin)
        return -lam * e - omega * s * e, -lam * e - (1 - omega) * s * e, lam * e
    return two_flowing(cd, kappa, exchange, reD, outer)


def double_perm_pore(cd, skin, l31, l12, l32, w3, w2, w1, kappa, reD=None, outer=None):
    """Fractures (1) and vugs (2) flowing, the pores (3) exchanging with both;
    system 3 eliminated: u = l31 + l32 + w3, a1 = l31^2/u - l31 - l12 - w1,
    a2 = l32^2/u - l32 - l12 - w2, c = l12 + l31 l32/u (every term times e^-2S,
    the storages times s)."""
    skin = mp.mpf(skin)
    total = mp.mpf(w1) + w2 + w3
    w1, w2, w3 = w1 / total, w2 / total, w3 / total

    def exchange(s):
        e = mp.exp(-2 * skin)
        a, b, c = mp.mpf(l31) * e, mp.mpf(l12) * e, mp.mpf(l32) * e
        u = a + c + w3 * s * e
        return (a * a / u - a - b - w1 * s * e, c * c / u - c - b - w2 * s * e, b + a * c / u)
    return two_flowing(cd, kappa, exchange, reD, outer)


def two_zone(cd, skin, m, rd, l1, l2, w1, a2, b2, reD=None, outer="infinite"):
    a2, b2, l2 = mp.mpf(a2), mp.mpf(b2), mp.mpf(l2)

    def outer_f(s):
        return a2 + l2 * b2 / (l2 + b2 * s)
    zones = [(1, 1, mp.mpf(rd), warren_root(w1, l1)),
             (mp.mpf(m), 1, mp.mpf(reD) if reD else None, outer_f)]
    return lambda s: composite.well_term(s, zones, outer, mp.mpf(cd), mp.mpf(skin))


def changing(kernel, storage, cd):
    """The kernel times the early/late factor; storage = (kind, CaD, alphaD)."""
    if not storage:
        return kernel
    kind, ca, alpha = storage
    return lambda s: kernel(s) * early_late(kind, s, mp.mpf(cd), mp.mpf(alpha), mp.mpf(ca))


# ---- Curves by member code (dimensionless lists as the C++ rows hold them) ----------------

def _store(kind, v):
    return (kind, v["60.8"], v["60.9"]) if kind else None


def _register(code, build, kind, real_axis=False):
    def curve(values, times):
        kernel = changing(build(values), _store(kind, values), values.get("9.1", 0))
        return invert_curve(kernel, times, real_axis or kind == "H")
    CURVES[code] = curve


FAMILY_CODES = {
    # letter 5: storage (A constant, B F, C H); letters 7, 8, 9: medium and circle
    "fv": "A0AA{}AA{}",
    "dp": "A0AA{}AB{}",
    "pore": "A0AA{}AC{}",
    "dppore": "A0AA{}AD{}",
}
OUTERS = {"AAA": None, "KBA": "cp", "KAA": "closed"}


def _fv(outer):
    return lambda v: single_perm(warren_root(v["49.5"], v["49.6"]), v["9.1"], v["17.2"],
                                 v.get("9.3"), outer)


def _dp(outer):
    return lambda v: double_perm(v["9.1"], v["17.2"], v["49.6"], v["49.5"], v["20.3"],
                                 v.get("47.29", v.get("9.3")), outer)


def _pore(outer):
    return lambda v: single_perm(two_matrix(v["38.1"], v["38.2"], v["38.3"], v["38.4"],
                                            v["38.5"]), v["9.1"], v["17.2"],
                                 v.get("47.29", v.get("9.3")), outer)


def _dp_pore(outer):
    return lambda v: double_perm_pore(v["9.1"], v["17.2"], v["38.4"], v["38.5"], v["43.0"],
                                      v["38.1"], v["38.2"], v["38.3"], v["20.3"], v.get("47.29"),
                                      outer)


for letter, kind in (("A", None), ("B", "F"), ("C", "H")):
    for tail, outer in OUTERS.items():
        _register(FAMILY_CODES["fv"].format(letter, tail), _fv(outer), kind)
        _register(FAMILY_CODES["dp"].format(letter, tail), _dp(outer), kind, real_axis=True)
        _register(FAMILY_CODES["pore"].format(letter, tail), _pore(outer), kind)
        _register(FAMILY_CODES["dppore"].format(letter, tail), _dp_pore(outer), kind,
                  real_axis=True)


def _two_zone(outer):
    return lambda v: two_zone(v["17.1"], v["17.2"], v["50.9"], v["18.4"], v["47.2"], v["47.3"],
                              v["38.3"], v["47.0"], v["47.1"], v.get("18.12"), outer)


def _two_zone_curve(outer):
    return lambda values, times: invert_curve(_two_zone(outer)(values), times)


CURVES["AAAJAHEAAA"] = _two_zone_curve("infinite")
# The same composite under the plain radial-flow codes (constant, F and H
# storage), the changing storage's early/late factor on the kernel's CD "17.1".
for letter, kind in (("A", None), ("B", "F"), ("C", "H")):
    CURVES[f"AAAA{letter}AHAAA"] = (
        lambda kind: lambda v, times: invert_curve(
            changing(_two_zone("infinite")(v), _store(kind, v), v["17.1"]), times,
            kind == "H"))(kind)
CURVES["AAAJAHEKBA"] = _two_zone_curve("cp")
CURVES["AAAJAHEKAA"] = _two_zone_curve("closed")
# The drainage-radius model on its reference radius: no skin, the closed circle.
CURVES["AAAAA2AAAA"] = lambda v, times: invert_curve(
    single_perm(warren_root(v["19.2"], v["19.3"]), v["17.1"], 0, v["47.5"], "closed"), times)


def drainage_radius_field(k, h, phi, mu, ct, q, b, c, ref, re, lam, omega, hours):
    """Pressure drop (MPa) at the well after `hours` at rate q (m3/d) in the
    closed dual-porosity circle of radius re (m) about a well of radius ref (m),
    wellbore storage c (m3/MPa), no skin; lambda and omega on the radius ref.
    Solved in SI: k m2, mu Pa s, ct 1/Pa, pressure Pa, time s."""
    k, h, phi, mu, ct, q, b, c, ref, re, lam, omega = map(
        mp.mpf, (k, h, phi, mu, ct, q, b, c, ref, re, lam, omega))
    k_si, mu_si, ct_si = k * mp.mpf("1e-12"), mu * mp.mpf("1e-3"), ct * mp.mpf("1e-6")
    c_si = c * mp.mpf("1e-6")  # m3/Pa
    rate = q * b / 86400  # m3/s at the reservoir
    eta = k_si / (phi * mu_si * ct_si)  # m2/s of the whole system
    # Matrix exchange: the fractures' storage omega, the matrix's 1 - omega;
    # the exchange time constant from lambda = alpha k_m ref^2 / k.
    exchange = lam * eta / (ref * ref)  # 1/s: lambda on the reference radius

    def laplace(p):
        f = omega + (1 - omega) * exchange / (exchange + (1 - omega) * p)
        qq = mp.sqrt(p * f / eta)
        x, y = qq * ref, qq * re
        # Pressure drop A K0 + B I0, no flux at re: B = A K1(y)/I1(y).
        ratio = mp.besselk(1, y) / mp.besseli(1, y)
        drop = mp.besselk(0, x) + ratio * mp.besseli(0, x)
        flux = qq * (mp.besselk(1, x) - ratio * mp.besseli(1, x))  # -d(drop)/dr per A
        # rate/p = 2 pi ref k h/mu flux A + C p (A drop)
        amplitude = rate / p / (2 * mp.pi * ref * k_si * h / mu_si * flux + c_si * p * drop)
        return amplitude * drop
    return float(invert(laplace, mp.mpf(hours) * 3600) / mp.mpf("1e6"))


# ---- Tables of the tests -------------------------------------------------------------------

TIMES = [1e-1, 10.0, 1e3, 1e5, 1e7]
HEAD = {"9.1": 100.0, "17.2": 1.0}
FV = {"49.6": 1e-6, "49.5": 0.05}
DP = {"49.6": 1e-5, "49.5": 0.1, "20.3": 0.7}
PORE = {"38.4": 1e-4, "38.5": 1e-7, "38.1": 2.0, "38.2": 3.0, "38.3": 0.5}
CHANGING = {"60.8": 10.0, "60.9": 100.0}
DP_PORE = {"38.4": 1e-6, "38.5": 1e-5, "43.0": 1e-7, "38.1": 6.0, "38.2": 3.0, "38.3": 1.0,
           "20.3": 0.7}
TWO_ZONE = {"17.1": 100.0, "17.2": 1.0, "50.9": 0.5, "18.4": 200.0, "47.2": 1e-5, "47.3": 1e-6,
            "38.3": 0.1, "47.0": 0.2, "47.1": 1.5}
CASES = [
    ("TModel34", "A0AAAAAAAA", {**HEAD, **FV}),
    ("TModel34F", "A0AABAAAAA", {**HEAD, **CHANGING, **FV}),
    ("TModel34H", "A0AACAAAAA", {**HEAD, **CHANGING, **FV}),
    ("TModel3401", "A0AAAAAKBA", {**HEAD, **FV, "9.3": 2000.0}),
    ("TModel3402", "A0AAAAAKAA", {**HEAD, **FV, "9.3": 2000.0}),
    ("TModel3402H", "A0AACAAKAA", {**HEAD, **CHANGING, **FV, "9.3": 2000.0}),
    ("TModel3403", "A0AAAABAAA", {**HEAD, **DP}),
    ("TModel3403F", "A0AABABAAA", {**HEAD, **CHANGING, **DP}),
    ("TModel3404", "A0AAAABKBA", {**HEAD, **DP, "47.29": 3000.0}),
    ("TModel3405", "A0AAAABKAA", {**HEAD, **DP, "9.3": 3000.0}),
    ("TModel3406", "A0AAAACAAA", {**HEAD, **PORE}),
    ("TModel3406H", "A0AACACAAA", {**HEAD, **CHANGING, **PORE}),
    ("TModel3407", "A0AAAACKBA", {**HEAD, **PORE, "47.29": 2000.0}),
    ("TModel3408", "A0AAAACKAA", {**HEAD, **PORE, "9.3": 2000.0}),
    ("TModel3409", "A0AAAADAAA", {**HEAD, **DP_PORE}),
    ("TModel3409F", "A0AABADAAA", {**HEAD, **CHANGING, **DP_PORE}),
    ("TModel3410", "A0AAAADKBA", {**HEAD, **DP_PORE, "47.29": 2000.0}),
    ("TModel3411", "A0AAAADKAA", {**HEAD, **DP_PORE, "47.29": 2000.0}),
    ("TModel3431", "AAAJAHEAAA", TWO_ZONE),
    ("TModel3432", "AAAJAHEKBA", {**TWO_ZONE, "18.12": 2000.0}),
    ("TModel3433", "AAAJAHEKAA", {**TWO_ZONE, "18.12": 2000.0}),
    ("TModelMPY23", "AAAAAAHAAA", {**TWO_ZONE, "50.9": 2.0, "47.1": 0.8}),
    ("TModelMPY23F", "AAAABAHAAA", {**TWO_ZONE, **CHANGING}),
    ("TModelMPY23H", "AAAACAHAAA", {**TWO_ZONE, **CHANGING}),
]


def write_curves():
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        for cls, code, values in CASES:
            pd = CURVES[code](values, TIMES)
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for t, p in zip(TIMES, pd):
                w.writerow([cls, text, repr(t), repr(p)])


# The drainage-radius model in field units, CD != 1 on the reference radius.
DRAINAGE = {"k": 0.05, "h": 10.0, "phi": 0.1, "mu": 1.0, "ct": 1e-3, "q": 30.0, "b": 1.2,
            "c": 0.5, "ref": 0.5, "re": 150.0, "lam": 1e-4, "omega": 0.1}
DRAINAGE_HOURS = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1000.0]


def write_drainage():
    with open(os.path.join(TESTS, "drainage_field.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow([*DRAINAGE, "hours", "dp_MPa"])
        for t in DRAINAGE_HOURS:
            with mp.workdps(30):
                dp = drainage_radius_field(*DRAINAGE.values(), t)
            w.writerow([*map(repr, DRAINAGE.values()), repr(t), repr(dp)])


# A drawdown of the two-zone composite (TModel3431) for the composite analysis:
# the outer zone 2000 well radii away, so the inner zone's fracture line,
# transition and total-system line stand before it is felt; 50 m3/d, k 0.05 um2,
# h 10 m, B 1, mu 1 mPa s, phi 0.1, Ct 1e-3 1/MPa, rw 0.1 m, S 2, no storage,
# omega 0.01, lambda 1e-8.
ANALYSIS = {"q": 50.0, "k": 0.05, "h": 10.0, "B": 1.0, "mu": 1.0, "phi": 0.1, "Ct": 1e-3,
            "rw": 0.1, "S": 2.0, "omega": 0.01, "lambda": 1e-8}
ANALYSIS_ZONES = {"M": 0.5, "rD": 1e7, "lambda2": 1e-6, "a2": 0.2, "b2": 1.5}


def write_analysis_drawdown():
    d, z = ANALYSIS, ANALYSIS_ZONES
    time_factor = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pressure_factor = d["q"] * 0.001842 * d["mu"] * d["B"] / (d["k"] * d["h"])
    kernel = two_zone(0, d["S"], z["M"], z["rD"], d["lambda"], z["lambda2"], d["omega"], z["a2"],
                      z["b2"])
    with open(os.path.join(TESTS, "analysis_drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t_hours", "dp_MPa"])
        for i in range(91):
            td = 10 ** (2 + i / 10)
            pd = float(invert(kernel, td, dps=20))
            w.writerow([repr(td / time_factor), repr(pd * pressure_factor)])


def main():
    os.makedirs(TESTS, exist_ok=True)
    write_curves()
    write_drainage()
    write_analysis_drawdown()


if __name__ == "__main__":
    main()
