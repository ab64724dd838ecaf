"""The fracture-cave family (ModelFD, ModelFDF, ModelFDH), transcribed from the
physics, independently of the C++, with exact Bessel functions:

- the means of the line source K0(z rho) over a unit disc: seen from its centre
  (2/z^2)(1 - z K1(z)), from its rim (2/z) I1(z) K0(z), from a point a > 1 radii
  from its centre (2/z) I1(z) K0(a z) (Graf's addition theorem); checked here
  against a direct two-dimensional quadrature of K0 over the disc;
- the well drilled into a cave of radius rcD: the sandface function
  m = S + (mean of K0(sqrt(s) r) over the cave) and, in a closed circle of radius
  reD, + (K1(e)/I1(e)) times the mean of I0(sqrt(s) r), e = reD sqrt(s);
- the partially penetrating cave from z1D to z2D in a layer hD thick (no-flow
  top and bottom): the uniform source over the cylinder seen at its centre,
  m = S + (1/V) int G dV with the layer's Green function
  K0(sqrt(s) r) + 2 sum_n cos(lambda_n z) cos(lambda_n z') K0(sqrt(s + lambda_n^2) r),
  the disc integrals 2 pi int_0^rc K0(e r) r dr = 2 pi (1 - e rc K1(e rc))/e^2;
  the terms summed one by one while rc e_n < 45 (exact Bessel functions), the
  rest, whose disc integral is 1, as the whole cosine sum's closed form
  sum cos(n th)/(n^2 + al^2) = pi cosh(al (pi - th))/(2 al sinh(al pi)) - 1/(2 al^2)
  less its first terms;
- the radial cave systems: a fracture of length L (decay sqrt(s D), flux
  coefficient P, G = P sqrt(D)) carries one-dimensional flow,
  cosh/sinh of its length; the caves are discs whose pressures are the means
  above; the well in the cave, fracture, cave system
  F = [T C1 + qG (H (A1 B3 - B2 C1) + A2 C1 - B1 B3)]
      / [T + qG (A1 + A2 - B1 - H B2) + (qG)^2 T (A1 A2 - B1 B2)],
  the well in a fracture ended by a cave s f = (T + qG A0)/(qG (1 + qG A0 T)),
  and two fractures and two caves through Z, the caves beyond the first
  fracture seen from its end;
- storage on the whole: pwD = m/(s + CD s^2 m), the M members + M/s^2, the F
  and H members times the amplitude multiplier of storage.py;
- the well-cave system with wave-flow coupling (FD11 to FD13): the radial
  solution f = K0(r sig) + u I0(r sig), u from the circle (f'(reD) = 0 closed,
  f(reD) = 0 at constant pressure, 0 infinite), its ratios f'/(sig f) at the well
  (w) and at the cave's radius rcD (c), the wave term pD Gamma(alpha)
  (s + lamD)^-alpha, m = S + s N/D with
  N = 1 - beta rcD sig c - X ((CcD beta s + hD) rcD c - CcD sig),
  D = s^1.5 (CcD sig - (CcD beta s + hD) rcD c + w (1 - hD)(beta rcD sig c - 1)),
  X = pD Gamma(alpha) (s + lamD)^-alpha s^1.5; its F and H members times the
  early/late factor of storage.py on (CD, CphiD "60.8", tauD "60.9").

The partially penetrating cave is summed and inverted in double precision
(scipy's Bessel functions at complex s, the fixed Talbot contour with 32
nodes); the others are inverted on the real axis (mpmath's Stehfest with 28
terms at 38 digits, within 1e-7 of its 58 terms at 58 digits, the term count
of 20 digits, on the tables' cases and the benchmark's curves), the times of a
curve three at once.

`python3 -m oracles.caves` (run from tools/) writes the ModelFD tests' tables.
"""
import os

import mpmath as mp
import numpy as np
import scipy.special as sc

from .curves import CURVES, NoTranscription, write_member_curves
from .inversion import invert, over_times
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "ModelFD", "tests", "data")


# ---- Disc means ------------------------------------------------------------------------------

def centre_mean(z):
    return 2 / z**2 * (1 - z * mp.besselk(1, z))


def rim_mean(z):
    return 2 / z * mp.besseli(1, z) * mp.besselk(0, z)


def offset_mean(z, a):
    return 2 / z * mp.besseli(1, z) * mp.besselk(0, a * z)


def disc_mean_by_quadrature(z, a):
    """The mean of K0(z rho) over the unit disc seen from (a, 0), by quadrature."""
    def inner(r):
        return mp.quad(lambda t: mp.besselk(0, z * mp.sqrt(a * a + r * r - 2 * a * r * mp.cos(t))),
                       [0, mp.pi]) * r
    return 2 * mp.quad(inner, [0, 1]) / mp.pi


def closure(m, s, cd):
    return m / (s + cd * s * s * m)


# ---- Kernels -------------------------------------------------------------------------------

def cave_well(cd, skin, rc, re=None):
    cd, skin, rc = mp.mpf(cd), mp.mpf(skin), mp.mpf(rc)

    def p(s):
        q = mp.sqrt(s)
        m = skin + centre_mean(rc * q)
        if re is not None:
            e = mp.mpf(re) * q
            # the mean of I0(q r) over the disc: 2 I1(g)/g
            m += mp.besselk(1, e) / mp.besseli(1, e) * 2 * mp.besseli(1, rc * q) / (rc * q)
        return closure(m, s, cd)
    return p


def cosine_sum_integral(s, xi, h):
    """The integral from 0 to xi of sum_{n>=1} cos(lambda_n x)/(s + lambda_n^2) dx,
    lambda_n = n pi/h, 0 <= xi <= 2h, from the sum's closed form (h/pi)^2 [pi
    cosh(al (pi - th))/(2 al sinh(al pi)) - 1/(2 al^2)], al = sqrt(s) h/pi,
    th = pi x/h: (h/2s)(1 - sinh(a (h - xi))/sinh(a h)) - xi/2s, a = sqrt(s),
    the quotient of sinh written with decaying exponentials (s complex)."""
    a = np.sqrt(s)
    ratio = (np.exp(-a * xi) - np.exp(-a * (2 * h - xi))) / (1 - np.exp(-2 * a * h))
    return h / (2 * s) * (1 - ratio) - xi / (2 * s)


def partial_cave(cd, skin, z1, z2, h, rc):
    """In double precision at complex s (for the fixed Talbot contour): the
    modes one by one while rc e_n < 45, the rest by the closed form."""
    zm = (z1 + z2) / 2
    volume = np.pi * rc * rc * (z2 - z1)
    count = int(np.ceil(45 * h / (np.pi * rc))) + 1
    lam = np.arange(1, count + 1) * np.pi / h
    weight = 2 * np.cos(lam * zm) * (np.sin(lam * z2) - np.sin(lam * z1)) / lam

    def disc(e):  # 2 pi int_0^rc K0(e r) r dr
        return 2 * np.pi * (1 - e * rc * sc.kv(1, e * rc)) / e**2

    def p(s):
        e = np.sqrt(s + lam * lam)
        near = np.abs(e * rc) <= 45
        total = (z2 - z1) * disc(np.sqrt(s))
        total += np.sum(weight[near] * disc(e[near]))
        unit_partial = np.sum(weight[near] * 2 * np.pi / e[near]**2)
        # the whole unit-disc sum: sum_n 2 cos(l zm) (sin(l z2) - sin(l z1))/l
        # * 2 pi/(s + l^2) = 4 pi int_z1^z2 sum_n cos(l zm) cos(l z)/(s + l^2) dz,
        # cos a cos b = (cos(a - b) + cos(a + b))/2
        whole = 2 * np.pi * (2 * cosine_sum_integral(s, (z2 - z1) / 2, h)
                             + cosine_sum_integral(s, zm + z2, h)
                             - cosine_sum_integral(s, zm + z1, h))
        total += whole - unit_partial
        m = skin + total / volume
        return m / (s + cd * s * s * m)
    return p


def talbot(laplace, t, m=32):
    """The fixed Talbot inversion (Abate and Valko) in double precision."""
    r = 2 * m / (5 * t)
    total = 0.5 * (laplace(complex(r)) * np.exp(r * t)).real
    for k in range(1, m):
        th = k * np.pi / m
        cot = 1 / np.tan(th)
        s = r * th * (cot + 1j)
        sigma = th + (th * cot - 1) * cot
        total += (np.exp(t * s) * laplace(s) * (1 + 1j * sigma)).real
    return r / m * total


def multiplier_complex(kind, cphi, alpha, cd, s):
    """The amplitude multiplier of storage.py at complex s."""
    tau = abs(cphi) * cd * alpha
    if kind == "F":
        pphi = cphi * (1 / s - 1 / (s + 1 / tau)) if tau != 0 else cphi / s
    else:
        pphi = cphi * sc.erfcx(tau * s / 2) / s
    return 1 + cd * s * s * pphi


def partial_curve(base, kind, v, times):
    kernel = partial_cave(*(float(v[c]) for c in ("17.1", "17.2", "54.6", "54.7", "45.0",
                                                   "41.9")))
    coef = float(v.get("46.5", 0)) if base == "FD4" else 0.0

    def p(s):
        value = kernel(s) + coef / s**2
        if kind:
            value *= multiplier_complex(kind, float(v["9.14"]), float(v["9.16"]),
                                        float(v["17.1"]), s)
        return value
    return [float(talbot(p, t)) for t in times]


def cave_fracture_cave(cd, skin, length, r1, r2, pp, d):
    cd, skin, length, r1, r2, pp, d = map(mp.mpf, (cd, skin, length, r1, r2, pp, d))

    def p(s):
        q = mp.sqrt(s)
        u = mp.sqrt(d) * length * q
        t, h = mp.tanh(u), mp.sech(u)
        qg = q * pp * mp.sqrt(d)
        a1, a2 = rim_mean(r1 * q), rim_mean(r2 * q)
        c1 = centre_mean(r1 * q)
        b1 = offset_mean(r1 * q, (length + r1) / r1)
        b2 = offset_mean(r2 * q, (length + r2) / r2)
        b3 = offset_mean(r2 * q, (length + r1 + r2) / r2)
        f = (t * c1 + qg * (h * (a1 * b3 - b2 * c1) + a2 * c1 - b1 * b3)) / (
            t + qg * (a1 + a2 - b1 - h * b2) + qg * qg * t * (a1 * a2 - b1 * b2))
        return closure(skin + f, s, cd)
    return p


def fracture_cave(cd, skin, length, r, pp, d):
    cd, skin, length, r, pp, d = map(mp.mpf, (cd, skin, length, r, pp, d))

    def p(s):
        q = mp.sqrt(s)
        t = mp.tanh(length * mp.sqrt(d) * q)
        qg = q * pp * mp.sqrt(d)
        a0 = rim_mean(r * q)
        return closure(skin + (t + qg * a0) / (qg * (1 + qg * a0 * t)), s, cd)
    return p


def two_caves(cd, skin, l1, l2, r1, r2, p1, p2, d1, d2):
    cd, skin, l1, l2, r1, r2, p1, p2, d1, d2 = map(mp.mpf, (cd, skin, l1, l2, r1, r2, p1, p2, d1,
                                                           d2))

    def p(s):
        q = mp.sqrt(s)
        g1, g2 = p1 * mp.sqrt(d1), p2 * mp.sqrt(d2)
        t1 = mp.tanh(l1 * mp.sqrt(d1) * q)
        t2 = mp.tanh(l2 * mp.sqrt(d2) * q)
        h2 = mp.sech(l2 * mp.sqrt(d2) * q)
        a1, a2 = rim_mean(r1 * q), rim_mean(r2 * q)
        b1 = offset_mean(r1 * q, (r1 + l2) / r1)
        b2 = offset_mean(r2 * q, (r2 + l2) / r2)
        b3 = offset_mean(r2 * q, (2 * r1 + r2 + l2) / r2)
        x = t2 + s * g2 * g2 * t2 * (a1 * a2 - b1 * b2) + q * g2 * (a1 + a2 - (b1 + b2) * h2)
        y = q * g1 * (a1 * (t2 + q * g2 * (a2 + (b3 - b2) * h2)) - q * g2 * b1 * b3)
        z = x / y
        return closure(skin + (1 + t1 * z) / (q * g1 * (z + t1)), s, cd)
    return p


def wave_coupling(v, outer=None):
    """The well-cave system with wave-flow coupling; outer None, "N" (closed) or
    "P" (constant pressure). A skin below 0 is the well of the effective radius
    rw = e^-S (in well radii) without skin: the well's face term rw w(rw sqrt s),
    w the radial solution's derivative ratio there."""
    cd, ccd, skin, beta, hd, rc = (mp.mpf(v[c]) for c in ("5.3", "5.4", "5.9", "5.8", "5.5",
                                                           "5.13"))
    rw = mp.mpf(1)
    if skin < 0:
        rw, skin = mp.exp(-skin), mp.mpf(0)
    alpha, pd, lam = mp.mpf(v["5.7"]), mp.mpf(v["5.6"]), mp.mpf(v["5.8#2"])
    re = mp.mpf(v["5.10"]) if outer else None

    def m(s):
        sig = mp.sqrt(s)
        if outer == "N":
            u = mp.besselk(1, re * sig) / mp.besseli(1, re * sig)
        elif outer == "P":
            u = -mp.besselk(0, re * sig) / mp.besseli(0, re * sig)
        else:
            u = 0

        def ratio(x):
            return (u * mp.besseli(1, x) - mp.besselk(1, x)) / (u * mp.besseli(0, x)
                                                                + mp.besselk(0, x))
        w, c = ratio(rw * sig), ratio(rc * sig)
        x = pd * mp.gamma(alpha) * (s + lam) ** (-alpha) * s**1.5
        load = (ccd * beta * s + hd) * rc * c
        n = 1 - beta * rc * sig * c - x * (load - ccd * sig)
        d = s**1.5 * (ccd * sig - load + rw * w * (1 - hd) * (beta * rc * sig * c - 1))
        return skin + s * n / d

    def p(s):
        return closure(m(s), s, cd)
    return m, p


def wave_laplace(outer, kind, v):
    _, p = wave_coupling(v, outer)
    if not kind:
        return p
    cd, cphi, tau = mp.mpf(v["5.3"]), mp.mpf(v["60.8"]), mp.mpf(v["60.9"])
    return lambda s: p(s) * early_late(kind, s, cd, tau, cphi)


def wave_curve(outer, kind, values, times):
    return [float(invert(wave_laplace(outer, kind, values), t, method="stehfest", dps=30))
            for t in times]


def wave_infinite_np(v):
    """The infinite member's pwD at complex s in double precision (scipy's scaled
    K0, K1), for the fixed Talbot contour: the bench's fast reference."""
    cd, ccd, skin, beta, hd, rc = (float(v[c]) for c in ("5.3", "5.4", "5.9", "5.8", "5.5",
                                                          "5.13"))
    alpha, pd, lam = float(v["5.7"]), float(v["5.6"]), float(v["5.8#2"])
    g = sc.gamma(alpha)

    def p(s):
        sig = np.sqrt(s)
        w = -sc.kve(1, sig) / sc.kve(0, sig)
        c = -sc.kve(1, rc * sig) / sc.kve(0, rc * sig)
        x = pd * g * (s + lam) ** (-alpha) * s**1.5
        load = (ccd * beta * s + hd) * rc * c
        n = 1 - beta * rc * sig * c - x * (load - ccd * sig)
        d = s**1.5 * (ccd * sig - load + w * (1 - hd) * (beta * rc * sig * c - 1))
        m = skin + s * n / d
        return m / (s + cd * s * s * m)
    return p


WAVE_CODES = {None: "A0AA{}AQAAA", "N": "A0AA{}AQKAA", "P": "A0AA{}AQKBA"}
for _outer, _pattern in WAVE_CODES.items():
    for _letter, _kind in (("A", None), ("B", "F"), ("C", "H")):
        CURVES[_pattern.format(_letter)] = (
            lambda o, k: lambda values, times: wave_curve(o, k, values, times))(_outer, _kind)
# The infinite member with constant storage by the fixed Talbot contour in double
# precision (within 1e-10 of the 30-digit Stehfest, a hundred times faster).
CURVES["A0AAAAQAAA"] = lambda values, times: [float(talbot(wave_infinite_np(values), t))
                                              for t in times]


# ---- Members ---------------------------------------------------------------------------------

def _kernel(base, v):
    if base in ("FD1", "FD2"):
        return cave_well(v["17.1"], v["17.2"], v["41.9"], v.get("10.1") if base == "FD1" else None)
    if base in ("FD5", "FD6"):
        return cave_fracture_cave(v["17.1"], v["17.2"], v["40.4"], v["41.9"], v["55.0"],
                                  v["52.3"], v["52.4"])
    if base in ("FD7", "FD8"):
        return fracture_cave(v["17.1"], v["17.2"], v["40.4"], v["41.9"], v["52.3"], v["52.4"])
    return two_caves(v["17.1"], v["17.2"], v["40.4"], v["40.5"], v["41.9"], v["55.0"], v["52.3"],
                     v["54.8"], v["52.4"], v["54.9"])


def laplace(base, kind, v):
    kernel = _kernel(base, v)
    linear = base in ("FD4", "FD6", "FD8", "FD10")
    m_coef = mp.mpf(v.get("46.5", 0)) if linear else 0

    def p(s):
        value = kernel(s) + m_coef / s**2
        if kind:
            value *= multiplier(kind, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), mp.mpf(v["17.1"]), s)
        return value
    return p


def curve(base, kind, values, times):
    if base in ("FD3", "FD4"):
        if kind == "H":
            # erfcx overflows on the contour's far left (Re s -> -infinity)
            raise NoTranscription("no double-precision Talbot inversion of the H law")
        return partial_curve(base, kind, values, times)
    p = laplace(base, kind, values)
    return over_times(lambda t: float(invert(p, t, method="stehfest", degree=28)), times)


CODES = {
    "FD1": "AAAL{}GAKAA", "FD2": "AAAL{}GAAAA", "FD3": "AAAL{}FAAAA", "FD4": "AAAL{}FANAA",
    "FD5": "AAAM{}AAAAA", "FD6": "AAAM{}AANAA", "FD7": "AAAO{}AAAAA", "FD8": "AAAO{}AANAA",
    "FD9": "AAAP{}AAAAA", "FD10": "AAAP{}AANAA",
}
for _base, _pattern in CODES.items():
    for _letter, _kind in (("A", None), ("B", "F"), ("C", "H")):
        CURVES[_pattern.format(_letter)] = (
            lambda b, k: lambda values, times: curve(b, k, values, times))(_base, _kind)


# ---- Tables ----------------------------------------------------------------------------------

TIMES = [1.0, 100.0, 1e4, 1e6]
CAVE = {"17.1": 100.0, "17.2": 1.0, "41.9": 10.0}
PARTIAL = {"17.1": 10.0, "17.2": 0.5, "54.6": 20.0, "54.7": 60.0, "45.0": 100.0, "41.9": 10.0}
RADIAL5 = {"17.1": 100.0, "17.2": 2.0, "40.4": 50.0, "41.9": 10.0, "55.0": 20.0, "52.3": 1.0,
           "52.4": 1.0}
RADIAL7 = {"17.1": 100.0, "17.2": 2.0, "40.4": 50.0, "41.9": 10.0, "52.3": 1.0, "52.4": 1.0}
RADIAL9 = {"17.1": 100.0, "17.2": 0.5, "40.4": 50.0, "40.5": 80.0, "41.9": 20.0, "55.0": 30.0,
           "52.3": 2.0, "54.8": 3.0, "52.4": 0.5, "54.9": 0.8}
AMPLITUDE = {"9.14": 0.5, "9.16": 2.0}
NEGATIVE = {"9.14": -0.2, "9.16": 50.0}
M = {"46.5": 1e-3}

CASES = [
    ("TModelFD1", "FD1", None, {**CAVE, "10.1": 300.0}),
    ("TModelFD2", "FD2", None, CAVE),
    ("TModelFD1F", "FD1", "F", {**CAVE, "10.1": 300.0, **AMPLITUDE}),
    ("TModelFD2H", "FD2", "H", {**CAVE, **NEGATIVE}),
    ("TModelFD2H", "FD2", "H", {**CAVE, **AMPLITUDE}),
    ("TModelFD3", "FD3", None, PARTIAL),
    ("TModelFD4F", "FD4", "F", {**PARTIAL, **M, **AMPLITUDE}),
    ("TModelFD5", "FD5", None, RADIAL5),
    ("TModelFD6F", "FD6", "F", {**RADIAL5, **M, **NEGATIVE}),
    ("TModelFD7", "FD7", None, RADIAL7),
    ("TModelFD8H", "FD8", "H", {**RADIAL7, **M, **NEGATIVE}),
    ("TModelFD9", "FD9", None, RADIAL9),
    ("TModelFD10F", "FD10", "F", {**RADIAL9, **M, **AMPLITUDE}),
]


WAVE = {"5.3": 100.0, "5.4": 10.0, "5.9": 2.0, "5.8": 0.5, "5.5": 0.5, "5.13": 5.0, "5.7": 1.5,
        "5.6": 0.2, "5.8#2": 0.1}
WAVE_CASES = [
    ("TModelFD13", None, None, WAVE),
    ("TModelFD11", "N", None, {**WAVE, "5.10": 20.0}),
    ("TModelFD12", "P", None, {**WAVE, "5.10": 20.0}),
    ("TModelFD13F", None, "F", {**WAVE, "60.8": 10.0, "60.9": 5.0}),
    ("TModelFD11H", "N", "H", {**WAVE, "5.10": 50.0, "60.8": 20.0, "60.9": 10.0}),
    ("TModelFD12F", "P", "F", {**WAVE, "5.10": 50.0, "5.8": 0.0, "5.6": 0.0, "60.8": 300.0,
                               "60.9": 20.0}),
    # skins below 0: the effective radius in the well's face term
    ("TModelFD13", None, None, {**WAVE, "5.9": -1.0}),
    ("TModelFD11", "N", None, {**WAVE, "5.9": -2.0, "5.10": 20.0}),
]


def write_wave_curves():
    write_member_curves(os.path.join(TESTS, "wave_curves.csv"),
                        [(cls, v, (lambda o, k: lambda v_, t: wave_curve(o, k, v_, t))(o, k))
                         for cls, o, k, v in WAVE_CASES], TIMES)


def write_curves():
    write_member_curves(os.path.join(TESTS, "member_curves.csv"),
                        [(cls, v, (lambda b, k: lambda v_, t: curve(b, k, v_, t))(b, k))
                         for cls, b, k, v in CASES], TIMES)


def main():
    # The closed-form means against a direct quadrature over the disc.
    with mp.workdps(20):
        for z, a in ((0.5, 1.5), (2.0, 3.0)):
            assert abs(offset_mean(z, a) / disc_mean_by_quadrature(z, a) - 1) < 1e-10
        assert abs(centre_mean(mp.mpf(0.7)) / disc_mean_by_quadrature(0.7, 0) - 1) < 1e-10
    os.makedirs(TESTS, exist_ok=True)
    write_curves()
    write_wave_curves()


if __name__ == "__main__":
    main()
