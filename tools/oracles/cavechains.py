"""The cave and reservoir-body family (ModelFDHS), transcribed from the physics,
independently of the C++:

- the vertical caves: one-dimensional flow along a line of zones, each with its
  mobility M and diffusivity eta relative to the first, p'' = (s/eta) p; caves of
  uniform pressure between them, the flux arriving less the flux leaving equal
  to s C p; the well takes the flux 1/s at x = 0; the last zone unbounded (the
  outgoing wave), closed or at constant pressure at its end. Solved with
  transfer matrices of (p, f), f = -M p', through each zone
  [[cosh, -sinh/(M q)], [-M q sinh, cosh]] and each cave [[1, 0], [-s C, 1]],
  in a working precision raised by the growth of the cosh terms, so that
  nothing is lost however long the zones;
- the radial caves: rings of zones around the well (face at 1 in effective
  well radii, every zone's root e^-S sqrt(s/D)), each cave a ring of uniform
  pressure with its storage; one linear system over all zones, the pressure
  a I0(u r)/I0(u r_out) + b K0(u r)/K0(u r_in) in each zone (well scaled
  however large u r grows), in double precision on the fixed Talbot contour;
  at real s checked against transfer matrices in mpmath (the zone's solution
  fitted at its inner radius and read at its outer one, in a precision raised
  by the zone's growth);
- the cylindrical body: the uniform-flux interval over a closed cylinder's
  height, s pD = G(sqrt s)/sqrt s + sum_n 8 (sin(n pi beta/2) cos(n pi zw/h))^2
  G(e_n)/((n pi beta)^2 e_n), e_n = sqrt(s + kappa (n pi/h)^2), G the finite
  well in the closed circle; the modes summed one by one with their leading
  part 1/(c n), c = sqrt(kappa) pi/h, taken out and summed whole in closed
  form (polylogarithms of the harmonics), in double precision on the fixed
  Talbot contour;
- the pipe-shaped body: (1 + delta T)/(s^(3/2) (T + delta)), T = tanh(LD sqrt s);
- storage and skin (s p + S)/(s + CD s^2 (s p + S)) (the radial caves: the skin
  in the effective radius, p/(1 + CD s^2 p)); the F and H members times the
  early/late law of storage.py.

`python3 -m oracles.cavechains` (run from tools/) writes the ModelFDHS tests'
tables.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
import scipy.special as sc

from .curves import CURVES, NoTranscription
from .inversion import invert
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "ModelFDHS", "tests", "data")


# ---- The line of zones and caves -------------------------------------------------------------

def linear_chain(s, zones, caves, end):
    """The well's pressure for the flux 1/s. zones: [(M, eta, length)] from the
    well (the last length unused when end is "infinite"); caves: the storages
    between them; end: "infinite", "closed" or "constant"."""
    s = mp.mpf(s) if not isinstance(s, mp.mpc) else s
    growth = sum(abs(mp.sqrt(s / eta)) * length for (_, eta, length) in zones[:-1])
    if end != "infinite":
        growth += abs(mp.sqrt(s / zones[-1][1])) * zones[-1][2]
    with mp.extradps(int(2 * growth / mp.log(10)) + 10):
        # (p, f) at x = 0 for p0 = 1 with no flux, and for p0 = 0 with the flux 1/s.
        states = [mp.matrix([[1], [0]]), mp.matrix([[0], [1 / s]])]

        def zone(state, m, eta, length):
            q = mp.sqrt(s / eta)
            c, h = mp.cosh(q * length), mp.sinh(q * length)
            return mp.matrix([[c, -h / (m * q)], [-m * q * h, c]]) * state

        for i, cave in enumerate(caves):
            m, eta, length = zones[i]
            states = [zone(x, m, eta, length) for x in states]
            states = [mp.matrix([[1, 0], [-s * cave, 1]]) * x for x in states]
        m, eta, length = zones[-1]
        if end == "infinite":
            q = mp.sqrt(s / eta)
            cond = [x[1] - m * q * x[0] for x in states]
        else:
            states = [zone(x, m, eta, length) for x in states]
            cond = [x[1] if end == "closed" else x[0] for x in states]
        return -cond[1] / cond[0]


def vertical_single(v, end):
    x1, x2 = v["5.14"], v["5.15"]
    far = v["5.18"] - x2 if end != "infinite" else None
    return (lambda s: linear_chain(s, [(1, 1, x1), (v["5.16"], v["5.17"], far)], [v["5.4"]], end),
            v["5.12"], v["5.9"])


def vertical_double(v, end):
    far = v["5.27"] - v["5.25"] if end != "infinite" else None
    zones = [(1, 1, v["5.14"]), (v["5.16"], v["5.17"], v["5.24"] - v["5.15"]),
             (v["5.26"], v["5.30"], far)]
    return (lambda s: linear_chain(s, zones, [v["5.4"], v["5.23"]], end), v["5.12"], v["5.9"])


# ---- The rings -------------------------------------------------------------------------------

def ring_chain(s, skin, radii, storages, ratios, end):
    """The well's pressure for the flux 1/s (no wellbore storage) at the complex
    points s (a numpy array). radii: the caves' inner and outer radii in
    effective well radii, then the circle's for a bounded end; storages: the
    caves'; ratios: [(M, D)] of the zones beyond the first; end as above. The
    functions in the scaled forms of scipy (kve = K e^z, ive = I e^-|Re z|), so
    that I0(u r)/I0(u r_out) and K0(u r)/K0(u r_in) are formed without overflow."""
    s = np.asarray(s, dtype=complex)
    caves = len(storages)
    zones = [(1.0, 1.0)] + [(float(m), float(d)) for m, d in ratios]
    n = caves + 1
    u = [np.exp(-skin) * np.sqrt(s / d) for _, d in zones]
    inner = [1.0] + [float(radii[2 * k + 1]) for k in range(caves)]
    outer = [float(radii[2 * k]) for k in range(caves)]
    outer.append(float(radii[2 * caves]) if end != "infinite" else inner[-1])

    def i_ratio(order, k, r):  # I_order(u r)/I0(u r_out)
        x, y = u[k] * r, u[k] * outer[k]
        return sc.ive(order, x) / sc.ive(0, y) * np.exp(x.real - y.real)

    def k_ratio(order, k, r):  # K_order(u r)/K0(u r_in)
        x, y = u[k] * r, u[k] * inner[k]
        return sc.kve(order, x) / sc.kve(0, y) * np.exp(y - x)

    def pressure(k, r):
        return [i_ratio(0, k, r), k_ratio(0, k, r)]

    def flux(k, r):  # -M r p'
        m = zones[k][0]
        return [-m * u[k] * r * i_ratio(1, k, r), m * u[k] * r * k_ratio(1, k, r)]

    size = 2 * n + caves + 1  # a, b per zone, each cave's pressure, the well's
    a = np.zeros((len(s), size, size), dtype=complex)
    rhs = np.zeros((len(s), size), dtype=complex)
    well = size - 1
    row = 0
    a[:, row, 0], a[:, row, 1] = pressure(0, 1.0)
    a[:, row, well] = -1
    row += 1
    a[:, row, 0], a[:, row, 1] = flux(0, 1.0)
    rhs[:, row] = 1 / s
    row += 1
    for k in range(caves):
        pc = 2 * n + k
        for zone, r in ((k, outer[k]), (k + 1, inner[k + 1])):
            a[:, row, 2 * zone], a[:, row, 2 * zone + 1] = pressure(zone, r)
            a[:, row, pc] = -1
            row += 1
        # The flux arriving less the flux leaving fills the cave.
        fi, fk = flux(k, outer[k])
        gi, gk = flux(k + 1, inner[k + 1])
        a[:, row, 2 * k], a[:, row, 2 * k + 1] = fi, fk
        a[:, row, 2 * k + 2], a[:, row, 2 * k + 3] = -gi, -gk
        a[:, row, pc] = -s * storages[k]
        row += 1
    last = n - 1
    if end == "infinite":
        a[:, row, 2 * last] = 1
    else:
        terms = flux(last, outer[last]) if end == "closed" else pressure(last, outer[last])
        a[:, row, 2 * last], a[:, row, 2 * last + 1] = terms
    return np.linalg.solve(a, rhs[..., None])[:, well, 0]


def ring_transfer(s, skin, radii, storages, ratios, end):
    """ring_chain in mpmath by transfer matrices of (p, f), f = -M r p', from
    the well outward: through a zone from r_a to r_b the solution
    A K0(u r) + B I0(u r) fitted at r_a and read at r_b; through a cave
    f -> f - s C p; at the end f - M u r K1/K0 p = 0 (unbounded), f = 0 (closed)
    or p = 0. The precision is raised by the zones' growth e^(2 u (r_b - r_a)).
    For real s of moderate size (a cross-check of ring_chain)."""
    s = mp.mpf(s)
    caves = len(storages)
    zones = [(mp.mpf(1), mp.mpf(1))] + [(mp.mpf(m), mp.mpf(d)) for m, d in ratios]
    u = [mp.exp(-mp.mpf(skin)) * mp.sqrt(s / d) for _, d in zones]
    inner = [mp.mpf(1)] + [mp.mpf(radii[2 * k + 1]) for k in range(caves)]
    outer = [mp.mpf(radii[2 * k]) for k in range(caves)]
    outer.append(mp.mpf(radii[2 * caves]) if end != "infinite" else inner[-1])
    growth = sum(u[k] * (outer[k] - inner[k]) for k in range(len(zones)))
    with mp.extradps(int(2 * growth / mp.log(10)) + 10):
        def zone(state, k, ra, rb):
            m, x, y = zones[k][0], u[k] * ra, u[k] * rb
            # [p, f] = [[K0, I0], [m x K1, -m x I1]] [A, B] at x
            a = mp.matrix([[mp.besselk(0, x), mp.besseli(0, x)],
                           [m * x * mp.besselk(1, x), -m * x * mp.besseli(1, x)]])
            b = mp.matrix([[mp.besselk(0, y), mp.besseli(0, y)],
                           [m * y * mp.besselk(1, y), -m * y * mp.besseli(1, y)]])
            return b * (mp.inverse(a) * state)

        states = [mp.matrix([[1], [0]]), mp.matrix([[0], [1 / s]])]
        for k in range(caves):
            states = [zone(x, k, inner[k], outer[k]) for x in states]
            states = [mp.matrix([[1, 0], [-s * storages[k], 1]]) * x for x in states]
        last = len(zones) - 1
        if end == "infinite":
            m, x = zones[last][0], u[last] * inner[last]
            ratio = m * x * mp.besselk(1, x) / mp.besselk(0, x)
            cond = [x_[1] - ratio * x_[0] for x_ in states]
        else:
            states = [zone(x_, last, inner[last], outer[last]) for x_ in states]
            cond = [x_[1] if end == "closed" else x_[0] for x_ in states]
        return -cond[1] / cond[0]


def radial_single(v, end):
    radii = [v["5.19"], v["5.20"]] + ([v["5.21"]] if end != "infinite" else [])
    return lambda s: ring_chain(s, v["5.9"], radii, [v["5.4"]], [(v["5.16"], v["5.17"])], end)


def radial_double(v, end):
    radii = [v["5.19"], v["5.20"], v["5.21"], v["5.28"]]
    if end != "infinite":
        radii.append(v["5.29"] if "5.29" in v else v["5.10"])
    ratios = [(v["5.16"], v["5.17"]), (v["5.26"], v["5.30"])]
    return lambda s: ring_chain(s, v["5.9"], radii, [v["5.4"], v["5.23"]], ratios, end)


# ---- The bodies ------------------------------------------------------------------------------

def pipe(v):
    ld, delta = mp.mpf(v["47.23"]), mp.mpf(v["47.21"])

    def p(s):
        t = mp.tanh(ld * mp.sqrt(s))
        return (1 + delta * t) / (s * mp.sqrt(s) * (t + delta))
    return p


def k_ratio_asymptotic(z, terms=14):
    """K0(z)/K1(z) from the two asymptotic series (Abramowitz and Stegun 9.7.2),
    for |z| large (numpy, complex)."""
    def series(nu):
        total = np.ones_like(z)
        term = np.ones_like(z)
        for k in range(1, terms + 1):
            term = term * (4 * nu * nu - (2 * k - 1)**2) / (k * 8 * z)
            total = total + term
        return total
    return series(0) / series(1)


def closed_circle_g(e, re):
    """[K0(e) I1(y) + I0(e) K1(y)]/[K1(e) I1(y) - I1(e) K1(y)], y = re e, at
    complex e with Re e > 0 (numpy arrays): (K0 + c I0)/(K1 - c I1), c =
    K1(y)/I1(y), in the scaled functions kve = K e^z, ive = I e^-Re z, the
    coefficient c e^(e + Re e) = kve1(y)/ive1(y) e^(-(re - 1)(e + Re e))."""
    g = np.empty_like(e)
    circle = (re - 1) * e.real < 25
    far = ~circle & (np.abs(e) > 40)
    near = ~circle & ~far
    g[far] = k_ratio_asymptotic(e[far])
    g[near] = sc.kve(0, e[near]) / sc.kve(1, e[near])
    x = e[circle]
    y = re * x
    c = sc.kve(1, y) / sc.ive(1, y) * np.exp(-(re - 1) * (x + x.real))
    g[circle] = (sc.kve(0, x) + c * sc.ive(0, x)) / (sc.kve(1, x) - c * sc.ive(1, x))
    return g


def clausen_cos3(theta):
    """sum over n >= 1 of cos(n theta)/n^3."""
    return float(mp.re(mp.polylog(3, mp.exp(1j * mp.mpf(theta)))))


def cylinder_laplace(kappa, zw, hw, h, re, terms=20000):
    """s pD of the uniform-flux interval in the closed cylinder at the complex
    points s (a numpy array): the zero mode, the modes n <= terms one by one
    less their leading part 1/(c n), and that part summed whole:
    sum sin^2(n pi beta/2) cos^2(n pi zr)/n^3 from the harmonics of
    (1 + cos 2b - cos 2a - (cos(2a + 2b) + cos(2a - 2b))/2)/4."""
    beta = hw / h
    zr = zw / h
    c = np.sqrt(kappa) * np.pi / h
    a2, b2 = np.pi * beta, 2 * np.pi * zr
    whole = (clausen_cos3(0) + clausen_cos3(b2) - clausen_cos3(a2)
             - (clausen_cos3(a2 + b2) + clausen_cos3(a2 - b2)) / 2) / 4
    leading = 8 / (np.pi**2 * beta**2 * c) * whole
    n = np.arange(1, terms + 1, dtype=float)
    weight = 8 * (np.sin(n * np.pi * beta / 2) * np.cos(n * np.pi * zr))**2 / (n * np.pi * beta)**2

    def p(s):
        s = np.asarray(s, dtype=complex)
        q = np.sqrt(s)
        total = closed_circle_g(q, re) / q + leading
        e = np.sqrt(s[:, None] + (c * n[None, :])**2)
        g = closed_circle_g(e.ravel(), re).reshape(e.shape)
        return total + np.sum(weight[None, :] * (g / e - 1 / (c * n[None, :])), axis=1)
    return p


def talbot_vector(laplace, t, m=32):
    """The fixed Talbot inversion (Abate and Valko) in double precision, the
    Laplace function taking all the contour's points at once."""
    r = 2 * m / (5 * t)
    k = np.arange(1, m)
    th = k * np.pi / m
    cot = 1 / np.tan(th)
    nodes = np.concatenate([[r + 0j], r * th * (cot + 1j)])
    sigma = th + (th * cot - 1) * cot
    values = laplace(nodes)
    total = 0.5 * (values[0] * np.exp(r * t)).real
    total += np.sum((np.exp(t * nodes[1:]) * values[1:] * (1 + 1j * sigma)).real)
    return r / m * total


def early_late_complex(kind, s, c, alpha, c0):
    """The early/late factor of storage.py at complex s (F only: erfcx of the
    H law overflows on the contour's far left)."""
    if kind != "F":
        raise NoTranscription("no double-precision Talbot inversion of the H law")
    if c == c0:
        return np.ones_like(s)
    r = (c - c0) * alpha / (c * c0)
    return 1 + s * c * r / (alpha * s + 1)


# ---- Members ---------------------------------------------------------------------------------

def closure(p, s, cd, skin):
    return (s * p + skin) / (s + cd * s * s * (s * p + skin))


def laplace(group, end, kind, v):
    """The member's pwD(s) in mpmath."""
    v = {k: mp.mpf(x) for k, x in v.items()}
    if group in ("vertical single", "vertical double"):
        chain, cd, skin = (vertical_single if group == "vertical single" else vertical_double)(v, end)

        def base(s):
            return closure(chain(s), s, cd, skin)
    elif group == "pipe":
        body = pipe(v)
        cd = v["17.1"]

        def base(s):
            return closure(body(s), s, cd, v["17.2"])
    else:
        raise NoTranscription(group)
    if not kind:
        return base
    return lambda s: base(s) * early_late(kind, s, cd, v["60.9"], v["60.8"])


def cylinder_curve(kind, v, times):
    """A skin below 0 is the well of the effective radius e^-S without skin: the
    body in units of that radius (lengths times e^S, CD times e^2S, at the
    Laplace variable s e^-2S of its time), its pressure times e^-2S."""
    v = {k: float(x) for k, x in v.items()}
    cd, skin = v["17.1"], v["17.2"]
    length = math.exp(skin) if skin < 0 else 1.0
    area = length * length
    series = cylinder_laplace(v["5.26"], v["37.32"] * length, v["58.2"] * length,
                              v["5.23"] * length, v["5.24"] * length)
    drop, cd0 = (0.0, cd * area) if skin < 0 else (skin, cd)

    def p(s):
        sigma = s / area
        w = series(sigma)
        value = (w + drop) / (sigma + cd0 * sigma * sigma * (w + drop)) / area
        if kind:
            value = value * early_late_complex(kind, s, cd, v["60.9"], v["60.8"])
        return value
    return [float(talbot_vector(p, t)) for t in times]


def radial_curve(group, end, kind, v, times):
    v = {k: float(x) for k, x in v.items()}
    rings = (radial_single if group == "radial single" else radial_double)(v, end)
    cd = v["5.12"]

    def p(s):
        p = rings(s)
        value = p / (1 + cd * s * s * p)
        if kind:
            value = value * early_late_complex(kind, s, cd, v["60.9"], v["60.8"])
        return value
    return [float(talbot_vector(p, t)) for t in times]


def curve(group, end, kind, values, times):
    if group == "cylinder":
        return cylinder_curve(kind, values, times)
    if group in ("radial single", "radial double"):
        return radial_curve(group, end, kind, values, times)
    p = laplace(group, end, kind, values)
    return [float(invert(p, t, method="stehfest", dps=20)) for t in times]


GROUPS = {
    "R": "vertical single", "T": "vertical double", "S": "radial single", "U": "radial double",
    "P": "cylinder", "O": "pipe",
}
ENDS = {"AA": "infinite", "KA": "closed", "KB": "constant"}
for _letter, _group in GROUPS.items():
    for _outer, _end in ENDS.items():
        for _storage, _kind in (("A", None), ("B", "F"), ("C", "H")):
            CURVES[f"A0AA{_storage}A{_letter}{_outer}A"] = (
                lambda g, e, k: lambda values, times: curve(g, e, k, values, times))(
                    _group, _end, _kind)


# ---- Tables ----------------------------------------------------------------------------------

def fk2_values():
    """The bounded single cave of the cut's example (x1 0.5, x2 10, x3 10.5,
    cave storage 0.05, ratios 1) at s = 2, and pD across the old cut at
    (a2 + b2) x2 = 25, s = 1.5625."""
    rows = []
    with mp.workdps(30):
        for end in ("infinite", "closed", "constant"):
            zones = [(1, 1, mp.mpf("0.5")), (1, 1, mp.mpf("0.5"))]
            for s in (mp.mpf(2), mp.mpf("1.5625")):
                rows.append((end, float(s), float(linear_chain(s, zones, [mp.mpf("0.05")], end))))
    return rows


TIMES = [1e-2, 1.0, 100.0, 1e4, 1e6]

VERTICAL1 = {"5.12": 100.0, "5.4": 5.0, "5.9": 1.0, "5.14": 1.0, "5.15": 2.0, "5.16": 1.0,
             "5.17": 1.0, "5.10": 10.0}
VERTICAL2 = {"5.9": 1.0, "5.12": 100.0, "5.4": 5.0, "5.23": 20.0, "5.14": 1.0, "5.15": 2.0,
             "5.24": 5.0, "5.25": 7.0, "5.16": 1.0, "5.26": 1.0, "5.17": 1.0, "5.30": 1.0,
             "5.10": 10.0}
RADIAL1 = {"5.12": 100.0, "5.4": 1000.0, "5.9": 1.0, "5.19": 50.0, "5.20": 60.0, "5.16": 1.0,
           "5.17": 1.0}
RADIAL2 = {"5.9": 1.0, "5.12": 100.0, "5.4": 1000.0, "5.23": 5000.0, "5.19": 30.0, "5.20": 40.0,
           "5.21": 100.0, "5.28": 120.0, "5.16": 1.0, "5.26": 1.0, "5.17": 1.0, "5.30": 1.0}
CYLINDER = {"5.26": 1.0, "17.2": 1.0, "17.1": 100.0, "37.32": 50.0, "58.2": 40.0, "5.23": 100.0,
            "5.24": 1000.0}
PIPE = {"17.1": 100.0, "17.2": 1.0, "47.23": 10.0, "47.21": 2.0}
TWIN = {"60.8": 10.0, "60.9": 100.0}

CASES = [
    ("TModelFDHS1", "vertical single", "infinite", None,
     {**VERTICAL1, "5.16": 0.5, "5.17": 2.0}),
    ("TModelFDHS3", "vertical single", "closed", None, {**VERTICAL1, "5.18": 10.0}),
    ("TModelFDHS2F", "vertical single", "constant", "F",
     {**VERTICAL1, "5.18": 10.0, "5.16": 2.0, **TWIN}),
    ("TModelFDHS13", "vertical double", "infinite", None,
     {**VERTICAL2, "5.16": 2.5, "5.26": 0.7, "5.17": 3.0, "5.30": 0.4}),
    ("TModelFDHS9H", "vertical double", "closed", "H", {**VERTICAL2, "5.27": 20.0, **TWIN}),
    ("TModelFDHS14", "vertical double", "constant", None, {**VERTICAL2, "5.27": 20.0}),
    ("TModelFDHS6", "radial single", "infinite", None, {**RADIAL1, "5.16": 0.5, "5.17": 2.0}),
    ("TModelFDHS5", "radial single", "closed", None, {**RADIAL1, "5.21": 3000.0}),
    ("TModelFDHS4F", "radial single", "constant", "F", {**RADIAL1, "5.21": 3000.0, **TWIN}),
    ("TModelFDHS10F", "radial double", "infinite", "F", {**RADIAL2, **TWIN}),
    ("TModelFDHS12", "radial double", "closed", None,
     {**RADIAL2, "5.29": 3000.0, "5.16": 2.0, "5.26": 0.5, "5.17": 0.5, "5.30": 3.0}),
    ("TModelFDHS11", "radial double", "constant", None, {**RADIAL2, "5.10": 3000.0}),
    ("TModelFDHS7", "cylinder", "closed", None, CYLINDER),
    ("TModelFDHS7F", "cylinder", "closed", "F", {**CYLINDER, "5.26": 0.1, "17.2": 0.0, **TWIN}),
    ("TModelFDHS7", "cylinder", "closed", None,
     {**CYLINDER, "37.32": 25.0, "58.2": 10.0, "5.26": 4.0, "5.24": 300.0}),
    ("TModelFDHS8", "pipe", "infinite", None, PIPE),
    ("TModelFDHS8H", "pipe", "infinite", "H", {**PIPE, "47.21": 0.3, **TWIN}),
]


RING_CASES = [
    ("TModelFDHS6", "radial single", "infinite", {**RADIAL1, "5.16": 0.5, "5.17": 2.0}),
    ("TModelFDHS5", "radial single", "closed", {**RADIAL1, "5.21": 300.0, "5.4": 50.0}),
    ("TModelFDHS4", "radial single", "constant", {**RADIAL1, "5.21": 300.0, "5.16": 3.0}),
    ("TModelFDHS10", "radial double", "infinite", {**RADIAL2, "5.16": 2.0, "5.30": 0.3}),
    ("TModelFDHS12", "radial double", "closed",
     {**RADIAL2, "5.29": 400.0, "5.16": 2.0, "5.26": 0.5, "5.17": 0.5, "5.30": 3.0}),
    ("TModelFDHS11", "radial double", "constant", {**RADIAL2, "5.10": 400.0, "5.9": -0.5}),
]
RING_S = [1e-7, 1e-4, 1e-2, 1.0, 100.0, 1e4]

# The cylindrical body at real s: an interval off the mid-height, one centred on
# it, a short one in a tall anisotropic body, and a circle a few well radii out
# (every mode within the circle's reach); storage and skin on some.
CYLINDER_CASES = [
    {**CYLINDER, "17.1": 0.0},
    {**CYLINDER, "37.32": 25.0, "58.2": 10.0, "5.26": 4.0, "5.24": 300.0, "17.1": 0.0},
    {**CYLINDER, "17.1": 0.0, "17.2": 0.0},
    {**CYLINDER, "5.23": 2000.0, "37.32": 300.0, "58.2": 20.0, "5.26": 0.25, "5.24": 5000.0,
     "17.1": 0.0, "17.2": 0.0},
    {**CYLINDER, "5.23": 400.0, "37.32": 100.0, "58.2": 60.0, "5.24": 3.0, "17.1": 0.0,
     "17.2": -1.0},
]
CYLINDER_S = [1e-8, 1e-5, 1e-3, 0.1, 10.0, 1e3]


def cylinder_rows():
    """pwD of the cylindrical body at real s from the mode series. The rest after
    the leading part falls like N^-3, so the sum of 4N modes has the rest
    (w_4N - w_2N)/7; that rest and an eighth of the one before, (w_2N - w_N)/56,
    agree within 1e-12 of the value. A skin below 0 is the effective radius's
    well, as in cylinder_curve."""
    rows = []
    for v in CYLINDER_CASES:
        cd, skin = v["17.1"], v["17.2"]
        length = math.exp(skin) if skin < 0 else 1.0
        area = length * length
        drop, cd0 = (0.0, cd * area) if skin < 0 else (skin, cd)
        h = v["5.23"] * length
        c = np.sqrt(v["5.26"]) * np.pi / h
        for s in CYLINDER_S:
            sigma = s / area
            terms = max(10000, int(200 * np.sqrt(sigma) / c),
                        int(10 * h / (v["58.2"] * length * c)))
            w = [cylinder_laplace(v["5.26"], v["37.32"] * length, v["58.2"] * length, h,
                                  v["5.24"] * length,
                                  terms=n)(np.array([sigma], dtype=complex)).real[0]
                 for n in (terms, 2 * terms, 4 * terms)]
            rests = [(w[1] - w[0]) / 7, (w[2] - w[1]) / 7]
            w = w[2] + rests[1]
            assert abs(rests[0] / 8 - rests[1]) < 1e-12 * abs(w), (v, s, rests)
            p = (w + drop) / (sigma + cd0 * sigma * sigma * (w + drop)) / area
            rows.append(("TModelFDHS7", v, s, p))
    return rows


def ring_rows():
    """pwD of the ring members at real s, from the linear system; checked here
    against the transfer matrices where they are cheap (s <= 1)."""
    rows = []
    for cls, group, end, v in RING_CASES:
        rings = (radial_single if group == "radial single" else radial_double)(v, end)
        values = rings(np.array(RING_S, dtype=complex)).real
        for s, p in zip(RING_S, values):
            if s <= 1:
                radii = ([v["5.19"], v["5.20"]] + ([v["5.21"]] if end != "infinite" else [])
                         if group == "radial single" else
                         [v["5.19"], v["5.20"], v["5.21"], v["5.28"]]
                         + ([v.get("5.29", v.get("5.10"))] if end != "infinite" else []))
                storages = [v["5.4"]] if group == "radial single" else [v["5.4"], v["5.23"]]
                ratios = ([(v["5.16"], v["5.17"])] if group == "radial single" else
                          [(v["5.16"], v["5.17"]), (v["5.26"], v["5.30"])])
                with mp.workdps(30):
                    check = float(ring_transfer(s, v["5.9"], radii, storages, ratios, end))
                assert abs(check / p - 1) < 1e-11, (cls, s, check, p)
            cd = v["5.12"]
            rows.append((cls, v, s, p / (1 + cd * s * s * p)))
    return rows


def _write_laplace(name, rows):
    """A table of Laplace values (class, values, s, pwD) for the family's tests."""
    with open(os.path.join(TESTS, name), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "s", "pwD"])
        for cls, values, s, p in rows:
            text = " ".join(f"{c}={x!r}" for c, x in values.items())
            w.writerow([cls, text, repr(s), repr(p)])


def write_tables():
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        for cls, group, end, kind, values in CASES:
            print(cls, flush=True)
            pd = curve(group, end, kind, values, TIMES)
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for t, p in zip(TIMES, pd):
                w.writerow([cls, text, repr(t), repr(p)])
    _write_laplace("ring_laplace.csv", ring_rows())
    _write_laplace("cylinder_laplace.csv", cylinder_rows())
    with open(os.path.join(TESTS, "cut_example.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["end", "s", "pD"])
        for row in fk2_values():
            w.writerow([row[0], repr(row[1]), repr(row[2])])


def main():
    os.makedirs(TESTS, exist_ok=True)
    write_tables()


if __name__ == "__main__":
    main()
