"""The fractured horizontal wells (model24's second share), transcribed from the
physics independently of the C++. The fractures cross the whole layer, so the
flow to them is plane and pD is on kh h.

- The multi-stage well: N uniform-flux fractures of half-length 1 (lengths in
  xf, tD on xf) at positions x_i along the well. Fracture j with the Laplace
  rate qj gives at the middle of fracture i the pressure
  qj int_0^1 K0(sqrt(s (d^2 + t^2))) dt (d = |x_i - x_j|; SciPy's quadrature to
  1e-13, and at d = 0 Ki(sqrt s)/sqrt s by the Struve functions);
  every middle is at the wellbore's pressure and the rates add up to 1/s,
  solved by mpmath's LU. The skin S/s is added and the storage applied once.
  Its real-time check: one fracture is Gringarten's uniform-flux fracture,
  pD = sqrt(pi tD) erf(1/(2 sqrt(tD))) + E1(1/(4 tD))/2.
- The single fracture in trilinear flow (lengths on L): the inner region
  (diffusivity 1) between the fracture and the plane yeD away, fed across the
  tips by the outer region (flux sqrt(s/etaOD)/(yeD CRD) per unit pressure),
  the fracture with conductivity FCD and diffusivity etaFD:
  alpha = s + sqrt(s/etaOD)/(yeD CRD), psi^2 = 2 sqrt(alpha) tanh(sqrt(alpha) yeD)/FCD
  + s/etaFD, p = pi/(s FCD psi tanh psi) + S/s.
- The fractures with a threshold gradient lambdaD (lengths on L): the outer
  region to its closed side xeD has the roots r+- = (lambdaD +- sqrt(lambdaD^2 +
  4 s/eta))/2 of its linear flow, Q = r-(E - 1)/(E r-/r+ - 1), E =
  exp((r- - r+)(xeD - 1)); the inner region alphaI^2 = s - kappa Q, closed at yeD
  (half the fracture spacing); the fracture's own storage s/1e6;
  p = pi/(s FCD psiF tanh psiF) + 2 kappa lambdaD tanh(alphaI yeD)/(alphaI s psiF^2 FCD) + S/s.
  The bilinear members have no outer region (xeD = 1, kappa = 1).
- The linear-composite rectangles (lengths and tD on xf): the outer zones'
  flux g, g coth(g L) or g tanh(g L) (g = sqrt(s/eta), L = X/2 - 1); zone 1
  (m1^2 = s + lambda1 T1) and zone 2 (m2^2 = s/eta2 + lambda2 T2) in series to
  the closed plane halfway to the next fracture, continuous in pressure and
  in flux (zone 2's weighted by M); the fracture with its face skin;
  p = pi/(s FcD psi tanh psi). Two zones: one inner zone alone; three zones:
  zone 1 to the halfway plane.
- The changing storage (storage.py) and the pressure-sensitive transform
  -ln(1 - gamma p)/gamma after the inversion.

The context's entries reach the transcriptions as values: "41.8" the fracture
count, "FractureSpacings#k" the k-th spacing (metres).

`python3 -m oracles.fracturedhorizontal` (run from tools/) writes the test tables.
"""
import csv
import math
import os

import mpmath as mp
import scipy.integrate
import scipy.special

from .curves import CURVES
from .lowvelocity import invert_fast
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model24", "tests", "data")


def closure(p, s, cd):
    return p / (1 + cd * s * s * p)


def spacings(v):
    found, k = [], 1
    while f"FractureSpacings#{k}" in v:
        found.append(mp.mpf(v[f"FractureSpacings#{k}"]))
        k += 1
    return found


# ---- The multi-stage well -------------------------------------------------------------------

def coupling(q, d):
    if d == 0:
        # Ki(q)/q, Ki(x) = (pi x/2)(K0(x) L-1(x) + K1(x) L0(x)) with the modified
        # Struve functions L.
        return mp.pi / 2 * (mp.besselk(0, q) * mp.struvel(-1, q) +
                            mp.besselk(1, q) * mp.struvel(0, q))
    # SciPy's adaptive quadrature to 1e-13 (the integrand is analytic on [0, 1],
    # its branch points at t = +-i d): far inside what the 24-digit inversion
    # turns into the curve's 1e-6.
    qf, df = float(q), float(d)
    value, _ = scipy.integrate.quad(lambda t: scipy.special.k0(qf * math.hypot(df, t)), 0.0, 1.0,
                                    epsabs=0.0, epsrel=1e-13, limit=200)
    return mp.mpf(value)


def stage_pressure(s, positions, with_rates=False):
    """s pw and the rates' shares s q_j of fractures at those positions."""
    q = mp.sqrt(s)
    n = len(positions)
    cache = {}
    a = mp.zeros(n + 1, n + 1)
    b = mp.zeros(n + 1, 1)
    for i in range(n):
        for j in range(n):
            d = abs(positions[i] - positions[j])
            if d not in cache:
                cache[d] = coupling(q, d)
            a[i, j] = cache[d]
        a[i, n] = -1
        a[n, i] = 1
    b[n] = 1
    x = mp.lu_solve(a, b)
    if with_rates:
        return x[n], [x[j] for j in range(n)]
    return x[n]


def positions_of(v):
    n = int(v["41.8"])
    gaps = spacings(v)
    xf = mp.mpf(v["27.3"])
    at, x = [mp.mpf(0)], mp.mpf(0)
    for k in range(n - 1):
        x += (gaps[0] if len(gaps) == 1 else gaps[k]) / xf
        at.append(x)
    return at


def stages(v, storage=None):
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])
    positions = positions_of(v)

    def p(s):
        value = closure(stage_pressure(s, positions) / s + skin / s, s, cd)
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def uniform_flux_fracture(t):
    """Gringarten's uniform-flux fracture at its middle, real time (tD on xf)."""
    t = mp.mpf(t)
    return mp.sqrt(mp.pi * t) * mp.erf(1 / (2 * mp.sqrt(t))) + mp.e1(1 / (4 * t)) / 2


# ---- The single fracture, with and without a threshold gradient -----------------------------

def trilinear(v, storage=None):
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])
    ye, crd, fcd = mp.mpf(v["39.7"]), mp.mpf(v["52.2"]), mp.mpf(v["52.3"])
    etaf, etao = mp.mpf(v["52.4"]), mp.mpf(v["52.5"])

    def p(s):
        alpha = s + mp.sqrt(s / etao) / (ye * crd)
        psi = mp.sqrt(2 * mp.sqrt(alpha) * mp.tanh(mp.sqrt(alpha) * ye) / fcd + s / etaf)
        value = closure(mp.pi / (s * fcd * psi * mp.tanh(psi)) + skin / s, s, cd)
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def low_velocity(v, trilinear_flow, storage=None):
    cd, skin = mp.mpf(v["9.1"]), mp.mpf(v["17.2"])
    fcd, lam = mp.mpf(v["37.23"]), mp.mpf(v["30.1"])
    ye = spacings(v)[0] / (2 * mp.mpf(v["27.3"]))
    if trilinear_flow:
        xe, eta, kappa = mp.mpf(v["37.30"]) / 2, mp.mpf(v["37.21"]), mp.mpf(v["37.22"])
    else:
        xe, eta, kappa = mp.mpf(1), mp.mpf(1), mp.mpf(1)

    def p(s):
        root = mp.sqrt(lam * lam + 4 * s / eta)
        rp, rm = (lam + root) / 2, (lam - root) / 2
        e = mp.exp((rm - rp) * (xe - 1))
        q = rm * (e - 1) / (e * rm / rp - 1)
        ai = mp.sqrt(s - kappa * q)
        th = mp.tanh(ai * ye)
        psi2 = s / mp.mpf(10) ** 6 + 2 * ai * th / fcd
        psi = mp.sqrt(psi2)
        pr = (mp.pi / (s * fcd * psi * mp.tanh(psi)) +
              2 * kappa * lam * th / (ai * s * psi2 * fcd) + skin / s)
        value = closure(pr, s, cd)
        if storage:
            value *= early_late(storage, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        return value
    return p


# ---- The linear-composite rectangles --------------------------------------------------------

def outer_term(s, eta, side, x):
    g = mp.sqrt(s / eta)
    if side == "G":
        return g
    length = x / 2 - 1
    return g * mp.coth(g * length) if side == "D" else g * mp.tanh(g * length)


def rectangle(v, zones, side, storage=None):
    cd, skin, fcd = mp.mpf(v["9.1"]), mp.mpf(v["17.2"]), mp.mpf(v["37.23"])
    xf = mp.mpf(v["37.24"])
    y = spacings(v)[0] / (2 * xf)
    x = mp.mpf(v["37.30"]) if side != "G" and zones != 2 else None
    f = lambda code, default: mp.mpf(v[code]) if code in v else mp.mpf(default)  # noqa: E731
    if zones == 5:
        w = f("37.25", 0)
        eta1, lam1 = f("37.21", 1), f("37.22", 0)
        eta2, lam2, mob = f("37.27", 1), f("37.28", 0), f("37.29", 1)
        etao2 = f("37.34", 1) * eta2
    elif zones == 3:
        w, eta1, lam1 = y, f("37.21", 1), f("37.22", 0)
        eta2 = lam2 = etao2 = mob = mp.mpf(1)
    else:
        w, eta1, lam1 = y, mp.mpf(1), mp.mpf(0)
        eta2 = lam2 = etao2 = mob = mp.mpf(1)

    def p(s):
        if zones == 2:
            m1 = m2 = mp.sqrt(s)
        else:
            m1 = mp.sqrt(s + lam1 * outer_term(s, eta1, side, x))
            m2 = mp.sqrt(s / eta2 + lam2 * outer_term(s, etao2, side, x))
        # Zone 1's flux per unit pressure at the fracture face, zone 2 behind it.
        th2 = mp.tanh(m2 * (y - w))
        a = m1 * mp.tanh(m1 * w)
        zone2 = mob * m2 * th2
        flux = m1 * (a + zone2) / (m1 + zone2 * mp.tanh(m1 * w)) if w > 0 else zone2
        alpha_f = 2 * flux / (fcd * (1 + 2 / mp.pi * skin * flux))
        psi = mp.sqrt(alpha_f)
        value = closure(mp.pi / (s * fcd * psi * mp.tanh(psi)), s, cd)
        if storage:
            value *= early_late(storage, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        return value
    return p


# ---- Members ----------------------------------------------------------------------------------

def gamma_transform(p, v):
    gamma = mp.mpf(v.get("38.9", 0))
    if gamma == 0:
        return p
    return -mp.log(1 - gamma * p) / gamma


def curve_of(build, transform=False):
    def member(values, times):
        kernel = build(values)
        out = []
        for t in times:
            p = invert_fast(kernel, t)
            out.append(float(gamma_transform(p, values) if transform else p))
        return out
    return member


MEMBERS = {
    "ABAAARAAAA": (lambda v: stages(v), False),
    "ABAABRAAAA": (lambda v: stages(v, "F"), False),
    "ABAACRAAAA": (lambda v: stages(v, "H"), False),
    "ABAAALAAAA1": (lambda v: trilinear(v), True),
    "ABAABLAAAA1": (lambda v: trilinear(v, "F"), True),
    "ABAACLAAAA1": (lambda v: trilinear(v, "H"), True),
    "ABABABBAAA": (lambda v: low_velocity(v, False), True),
    "ABABBBBAAA": (lambda v: low_velocity(v, False, "F"), True),
    "ABABCBBAAA": (lambda v: low_velocity(v, False, "H"), True),
    "ABABABCAAA": (lambda v: low_velocity(v, True), True),
    "ABABBBCAAA": (lambda v: low_velocity(v, True, "F"), True),
    "ABABCBCAAA": (lambda v: low_velocity(v, True, "H"), True),
}
ZONES = {"B": 2, "C": 3, "D": 5}
STORES = {"A": None, "B": "F", "C": "H"}
for zone_letter, zones in ZONES.items():
    for side in ("G", "D", "A") if zones != 2 else ("A",):
        for store_letter, store in STORES.items():
            code = f"ABAA{store_letter}B{zone_letter}J{side}A"
            MEMBERS[code] = ((lambda z, sd, st: lambda v: rectangle(v, z, sd, st))(
                zones, side, store), False)

for _code, (_build, _transform) in MEMBERS.items():
    CURVES[_code] = curve_of(_build, _transform)


# ---- Test tables ------------------------------------------------------------------------------

def write_tables():
    """fractured_curves.csv: code, the values ("CODE=VALUE ..."), tD, pD."""
    cases = [
        ("ABAAARAAAA", {"9.1": 0, "17.2": 0, "27.3": 50, "41.8": 1, "FractureSpacings#1": 100}),
        ("ABAAARAAAA", {"9.1": 1, "17.2": 0.5, "27.3": 50, "41.8": 3,
                        "FractureSpacings#1": 60, "FractureSpacings#2": 140}),
        ("ABAACRAAAA", {"9.1": 1, "17.2": 0, "27.3": 40, "41.8": 4, "FractureSpacings#1": 80,
                        "9.14": -0.2, "9.16": 1000}),
        ("ABAAALAAAA1", {"9.1": 0.1, "17.2": 0.2, "39.7": 10, "52.2": 1, "52.3": 10,
                         "52.4": 1e4, "52.5": 1, "38.9": 0}),
        ("ABAAALAAAA1", {"9.1": 1, "17.2": 0, "39.7": 2, "52.2": 0.5, "52.3": 100,
                         "52.4": 100, "52.5": 5, "38.9": 0.003}),
        ("ABAABLAAAA1", {"9.1": 1, "17.2": 0, "39.7": 10, "52.2": 1, "52.3": 10,
                         "52.4": 1e4, "52.5": 1, "38.9": 0, "9.14": -0.2, "9.16": 1000}),
        ("ABABABBAAA", {"9.1": 1, "17.2": 0.1, "37.23": 10, "30.1": 0.01, "38.9": 0,
                        "27.3": 50, "FractureSpacings#1": 200}),
        ("ABABABCAAA", {"9.1": 1, "17.2": 0, "37.30": 10, "37.21": 2, "37.22": 0.5,
                        "37.23": 5, "30.1": 0.05, "38.9": 1e-4, "27.3": 50,
                        "FractureSpacings#1": 100}),
        ("ABABBBCAAA", {"9.1": 1, "17.2": 0, "37.30": 10, "37.21": 1, "37.22": 1,
                        "37.23": 10, "30.1": 0, "38.9": 0, "27.3": 50, "60.8": 20,
                        "60.9": 10, "FractureSpacings#1": 100}),
        ("ABAAABBJAA", {"9.1": 1, "17.2": 0.1, "37.24": 50, "37.23": 10,
                        "FractureSpacings#1": 100}),
        ("ABAAABCJGA", {"9.1": 1, "17.2": 0, "37.24": 50, "37.21": 2, "37.22": 0.5,
                        "37.23": 10, "FractureSpacings#1": 100}),
        ("ABAAABCJDA", {"9.1": 1, "17.2": 0, "37.24": 50, "37.30": 6, "37.21": 1,
                        "37.22": 1, "37.23": 10, "FractureSpacings#1": 100}),
        ("ABAAABDJAA", {"9.1": 1, "17.2": 0.2, "37.24": 50, "37.30": 8, "37.25": 0.4,
                        "37.34": 2, "37.21": 1.5, "37.27": 0.5, "37.28": 0.8, "37.22": 1.2,
                        "37.29": 0.3, "37.23": 20, "FractureSpacings#1": 150}),
        ("ABAABBDJGA", {"9.1": 1, "17.2": 0, "37.24": 50, "37.25": 0.5, "37.34": 1,
                        "37.21": 1, "37.27": 2, "37.28": 1, "37.22": 1, "37.29": 2,
                        "37.23": 10, "60.8": 20, "60.9": 10, "FractureSpacings#1": 100}),
    ]
    times = [1e-2, 1, 100, 1e4]
    with open(os.path.join(TESTS, "fractured_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD"])
        for code, values in cases:
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for t, p in zip(times, CURVES[code](values, times)):
                w.writerow([code, text, t, mp.nstr(p, 12)])
    # Gringarten's fracture, real time.
    with open(os.path.join(TESTS, "uniform_flux_fracture.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["tD", "pD"])
        for t in [1e-3, 1e-1, 1, 10, 1e3, 1e5]:
            w.writerow([t, mp.nstr(uniform_flux_fracture(t), 12)])


if __name__ == "__main__":
    mp.mp.dps = 20
    write_tables()
