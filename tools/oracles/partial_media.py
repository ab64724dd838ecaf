"""The partially penetrating wells of model32 (TModel3201 to TModel3204), from the
physics, independently of the C++ (which sums the layer's modes in time):

- the layer's vertical modes cos(n pi z/hD) (no-flow top and bottom), summed one
  by one to 100,000 modes in double precision (the rest, of order hD/(4 N^2) of
  the fracture's sum of weights, is below 1e-8 of the whole), with the zero mode;
- per mode the source's field at the well: the finite-radius well K0(e)/(e K1(e))
  (SciPy's scaled complex functions), or a uniform-flux fracture's strips, the
  integrals of K0 from the well, Ki(x) = pi/2 - int_x^inf K0: the power series of
  K0's integral below |x| = 2, above it the integral int_0^inf e^(-x cosh w)/cosh w
  dw on a fine trapezoidal grid in w (checked against mpmath's quadrature);
- the fracture of varying height: its inner part over the open interval and its
  wings over their own interval, each mode's weight the product of the two
  intervals' sine differences, the rate split by area;
- transient cylindrical blocks, u = s (omega + (1 - omega) 2 I1(v)/(v I0(v))),
  v = sqrt(8 (1 - omega) s/lambda);
- two zones of different thickness: the inner zone's modes of the single zone,
  each reflected at the zone boundary by the factor B_n of the pressures matched
  at the middle of the open interval against the outer zone's modes, summed
  whole: tapered by an erfc window placed past every inner mode's resonance and
  wide enough for the slowest oscillation of their weights, which leaves the sum
  of the oscillating series unchanged to rounding (the window's transform); the
  overlap integrals of the two zones' eigenfunctions by Gauss-Legendre
  quadrature; the fracture's reflection read at its centre through the integral
  of I0 (mpmath's series);
- storage and skin once, (V + S)/(s + CD s^2 (V + S)), V = s p, inverted by de
  Hoog's method (its Bromwich line keeps every argument in the right half-plane);
  the two zones' well with a skin below 0 is the well of the effective radius
  e^-S without the drop: each mode's finite-radius term and the reflection read
  on the face of that radius.

`python3 -m oracles.partial_media` (run from tools/) writes the table of the
family's tests into model/families/model32/tests/data/partial_curves.csv, and the
two zones' Laplace values into zones_laplace.csv beside it; `... negative-skin`
the two zones' well with a skin below 0 into negative_skin.csv.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import erfc, ive, kve

from .curves import CURVES
from .inversion import invert
from .partial import effective_radius

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "model", "families", "model32", "tests", "data")

EULER = 0.5772156649015329
MODES = 100_000
X0 = 0.732


# ---- The integral of K0 at complex arguments (Re x > 0) -----------------------------

def _series_ki(z):
    """sum_k z^(2k+1)/(4^k k!^2 (2k+1)) (H_k - gamma - ln(z/2) + 1/(2k+1))."""
    z = np.asarray(z, dtype=complex)
    log = np.log(z / 2) + EULER
    total = np.zeros_like(z)
    power = z.copy()
    harmonic = 0.0
    for k in range(60):
        odd = 2 * k + 1
        total += power / odd * (harmonic - log + 1 / odd)
        power = power * (z * z / 4) / ((k + 1) ** 2)
        harmonic += 1 / (k + 1)
    return total


_W = np.arange(0, 12.0, 0.01)
_TRAPEZOID = np.full(_W.shape, 0.01)
_TRAPEZOID[0] = 0.005


def k0_tail(z):
    """int_z^inf K0(t) dt."""
    z = np.atleast_1d(np.asarray(z, dtype=complex))
    out = np.zeros_like(z)
    small = np.abs(z) <= 2
    out[small] = np.pi / 2 - _series_ki(z[small])
    big = ~small & (z.real < 60)
    if np.any(big):
        zb = z[big][:, None]
        c = np.cosh(_W)[None, :]
        out[big] = np.exp(-zb[:, 0]) * np.sum(np.exp(-zb * (c - 1)) / c * _TRAPEZOID, axis=1)
    return out


def check_k0_tail():
    for z in (0.3 + 0.2j, 2 - 1.5j, 3.9 + 0.5j, 4.2 + 3j, 9 - 6j, 30 + 20j):
        exact = mp.quad(lambda t: mp.besselk(0, t), [z, mp.inf]) if abs(z) > 2 else \
            mp.pi / 2 - mp.quad(lambda t: mp.besselk(0, t), [0, z])
        mine = k0_tail(np.array([z]))[0]
        assert abs(mine - complex(exact)) < 1e-13 * max(1e-6, abs(complex(exact))), (z, mine, exact)


# ---- Sources and media --------------------------------------------------------------

def _cylinder(e):
    return kve(0, e) / (e * kve(1, e))


def cylinder_of(radius):
    """The finite-radius well of the radius given (in well radii), per unit rate:
    K0(r e)/(r e K1(r e))."""
    return _cylinder if radius == 1 else (lambda e: _cylinder(radius * e))


def fracture_read(xf, x0):
    """The uniform-flux fracture's field read at x0 xf: (Ki((1+x0) xf e) + Ki((1-x0) xf e))/(2 xf e)."""
    def r(e):
        return (np.pi - k0_tail((1 + x0) * xf * e) - k0_tail((1 - x0) * xf * e)) / (2 * xf * e)
    return r


def strip(length):
    def r(e):
        return (np.pi / 2 - k0_tail(length * e)) / e
    return r


def wings(inner, outer):
    """(Ki(outer e) - Ki(inner e))/e."""
    def r(e):
        tail = k0_tail(inner * e) if inner > 0 else np.pi / 2 + 0 * e
        return (tail - k0_tail(outer * e)) / e
    return r


def blocks(s, omega, lam):
    if omega == 1:
        return s
    v = np.sqrt(8 * (1 - omega) * s / lam)
    return s * (omega + (1 - omega) * 2 * ive(1, v) / (v * ive(0, v)))


def mode_sum(u, hd, z1, z2, e1, e2, radial):
    """V(u) of a source over [e1, e2] read over [z1, z2] in a no-flow layer."""
    n = np.arange(1, MODES + 1, dtype=float)
    lam = n * np.pi / hd
    a = (np.sin(lam * z2) - np.sin(lam * z1)) * (np.sin(lam * e2) - np.sin(lam * e1)) / n ** 2
    e = np.sqrt(lam * lam + u)
    # Only the modes whose strips are not yet at pi/2 need the integrals.
    values = radial(e)
    factor = 2 * hd * hd / (np.pi ** 2 * (z2 - z1) * (e2 - e1))
    zero = radial(np.array([np.sqrt(complex(u))]))[0]
    return zero + factor * np.sum(a * values)


def closure(s, v, cd, skin):
    r = v + skin
    return r / (s + cd * s * s * r)


# ---- 41.111 ------------------------------------------------------------------------

def _fracture_laplace(values):
    cd, skin = values["17.1"], values["17.2"]
    z1, z2, b = values["51.1"], values["51.2"], values["51.3"]
    xf, omega, lam = values["52.6"], values["19.2"], values["19.3"]
    hd = (z2 - z1) / b
    radial = fracture_read(xf, X0) if xf > 0 else _cylinder

    def p(s):
        s = complex(s)
        u = blocks(s, omega, lam)
        return mp.mpc(closure(s, mode_sum(u, hd, z1, z2, z1, z2, radial), cd, skin))
    return p


def _varying_laplace(values):
    cd, skin = values["17.1"], values["17.2"]
    z1, z2, b = values["51.1"], values["51.2"], values["51.3"]
    e1, e2 = values["57.0"], values["57.1"]
    l1, l2, omega, lam = values["52.6"], values["52.7"], values["19.2"], values["19.3"]
    hd = (z2 - z1) / b
    length, wing_length = z2 - z1, e2 - e1

    def p(s):
        s = complex(s)
        u = blocks(s, omega, lam)
        v = length * mode_sum(u, hd, z1, z2, z1, z2, strip(l1))
        v += wing_length * mode_sum(u, hd, z1, z2, e1, e2, wings(l1, l1 + l2))
        return mp.mpc(closure(s, v / (l1 * length + l2 * wing_length), cd, skin))
    return p


# ---- 41.112 ------------------------------------------------------------------------

# The outer modes' taper 1/2 erfc(TAPER (j/J - 1)): 1 to 1e-17 below J/2, 0 to
# 1e-17 beyond 3J/2.
TAPER = 12.0


def _i_scaled(order, z):
    """I_order(z) e^-z (SciPy's ive scales by e^-|Re z| only)."""
    return ive(order, z) * np.exp(abs(z.real) - z)


def _integral_i0_scaled(z):
    """e^-z int_0^z I0, mpmath's series at 30 digits."""
    with mp.workdps(30):
        z = mp.mpc(z)
        total = mp.mpf(0)
        term = z
        k = 0
        while True:
            piece = term / (2 * k + 1)
            total += piece
            if abs(piece) < mp.mpf(10) ** -28 * abs(total):
                break
            term *= (z / 2) ** 2 / (k + 1) ** 2
            k += 1
        return complex(total * mp.exp(-z))


def _outer_modes(eta, m, zm, psi):
    """The outer modes' eigenvalues kappa_j, their taper and the overlaps
    int_m^(m+1) cos(kappa_j z) cos(psi_n (z - m)) dz (Gauss-Legendre with enough
    points for the fastest cosine, checked at psi = 0 against sin's difference).

    The outer modes' weights at the middle of the interval, cos(kappa zm) times
    the overlaps, are sums of sin(j theta) times smooth functions of j (theta
    pi (m + 1 +- zm)/eta, pi (m +- zm)/eta, none a multiple of 2 pi), so the sum
    over j converges like 1/J^2 but the tapered sum, with J past every inner
    mode's resonance kappa_j = psi_n and J theta large for the slowest theta, is
    the whole sum to e^-(J theta/(2 TAPER))^2: the taper's transform."""
    angles = np.pi * np.array([m + 1 + zm, m + 1 - zm, m + zm, m - zm]) / eta
    off = np.abs(np.remainder(angles + np.pi, 2 * np.pi) - np.pi)
    slowest = off[off > 1e-12].min()
    count = int(max(200, 150 / slowest, 3 * psi[-1] * eta / np.pi))
    j = np.arange(int(1.6 * count) + 1)
    kappa = j * np.pi / eta
    taper = 0.5 * erfc(TAPER * (j / count - 1))
    x, w = np.polynomial.legendre.leggauss(int(0.6 * kappa[-1]) + 100)
    heights = (x + 1) / 2 + m
    weights = w / 2
    chi = np.cos(np.outer(kappa, heights))
    overlap = chi @ (np.cos(np.outer(heights - m, psi)) * weights[:, None])
    exact = np.where(j == 0, 1.0, (np.sin(kappa * (m + 1)) - np.sin(kappa * m))
                     / np.where(j == 0, 1.0, kappa))
    assert np.max(np.abs(overlap[:, 0] - exact)) < 1e-12
    return kappa, taper, overlap


def _zones_laplace(values, fractured):
    cd, skin = values["17.1"], values["17.2"]
    well, skin = effective_radius(skin) if not fractured else (1.0, skin)
    radius, eta, mobility = values["18.4"], values["19.2"], values["19.3"]
    h1, h2, b, zt = values["57.9"], values["58.0"], values["51.3"], values["51.1"]
    xf = values.get("52.6", 0.0) if fractured else 0.0
    m = (eta - 1) / 2
    zm = zt + b / 2
    z1, z2 = (zt - m) * h1, (zt + b - m) * h1
    radial = strip(xf) if xf > 0 else cylinder_of(well)
    scale = 1 / xf if xf > 0 else 1.0
    reach = 2 * radius - xf if xf > 0 else 2 * (radius - well)
    # The inner modes whose reflection reaches the well above 1e-30 (Re beta >= psi/h1).
    inner = int(69 * h1 / (np.pi * reach)) + 2
    psi = np.arange(inner) * np.pi
    kappa, taper, overlap = _outer_modes(eta, m, zm, psi)
    shape = np.where(kappa == 0, 1 / eta, 2 * np.cos(kappa * zm) / eta) * taper

    def p(s):
        s = complex(s)
        v = mode_sum(s, h1, z1, z2, z1, z2, radial) * scale
        gamma = np.sqrt(kappa ** 2 / h2 ** 2 + s / mobility)
        response = shape / (mobility * gamma * kve(1, radius * gamma) / kve(0, radius * gamma))
        projected = response @ overlap
        for n in range(inner):
            beta = np.sqrt((psi[n] / h1) ** 2 + s)
            if abs(np.exp(-reach * beta)) < 1e-30:
                break
            assert n < inner - 1
            sigma = beta * projected[n]
            c = np.cos(psi[n] * (zm - m))
            x = radius * beta
            reflected = ((kve(1, x) * sigma - c * kve(0, x))
                         / (_i_scaled(1, x) * sigma + c * _i_scaled(0, x)))
            if xf > 0:
                change = reflected * _integral_i0_scaled(xf * beta) * np.exp(-reach * beta) / (xf * beta)
            else:
                # The mode A (K0 + B I0)(beta r) on the well's face r, unit flux there.
                d = reflected * np.exp(-reach * beta)
                w = well * beta
                change = ((kve(0, w) + d * _i_scaled(0, w)) / (w * (kve(1, w) - d * _i_scaled(1, w)))
                          - kve(0, w) / (w * kve(1, w)))
            weight = 1.0
            if n > 0:
                lam = psi[n] / h1
                weight = 2 / (b * np.pi) ** 2 * (np.sin(lam * z2) - np.sin(lam * z1)) ** 2 / n ** 2
            v += weight * change
        return mp.mpc(closure(s, v, cd, skin))
    return p


def _member(laplace):
    def curve(values, times):
        f = laplace({k: float(x) for k, x in values.items()})
        return [float(invert(f, t, method="dehoog", dps=15)) for t in times]
    return curve


CURVES["AAAAA5HAAA"] = _member(_varying_laplace)
CURVES["AAAAA5IAAA"] = _member(_fracture_laplace)
CURVES["AAAAAFAAAA"] = _member(lambda v: _zones_laplace(v, False))
CURVES["AAAAAFNAAA"] = _member(lambda v: _zones_laplace(v, True))


# ---- The family test's table ----------------------------------------------------------

FRACTURE = {"17.1": 100, "17.2": 1, "51.1": 40, "51.2": 140, "51.3": 0.5, "52.6": 20,
            "19.2": 0.1, "19.3": 1e-5}
VARYING = {"17.1": 100, "17.2": 1, "51.1": 40, "51.2": 140, "51.3": 0.5, "57.0": 20,
           "57.1": 160, "52.6": 10, "52.7": 10, "19.2": 0.1, "19.3": 1e-5}
ZONES = {"17.1": 100, "17.2": 1, "18.4": 100, "19.2": 2, "19.3": 0.5, "57.9": 200, "58.0": 200,
         "51.3": 0.5, "51.1": 0.75}
CASES = [
    ("AAAAA5IAAA", FRACTURE),
    ("AAAAA5IAAA", dict(FRACTURE, **{"19.2": 0.3, "19.3": 1e-4, "52.6": 50})),
    ("AAAAA5HAAA", VARYING),
    ("AAAAA5HAAA", dict(VARYING, **{"57.0": 90, "57.1": 190, "52.7": 40})),
    ("AAAAAFAAAA", ZONES),
    ("AAAAAFAAAA", dict(ZONES, **{"18.4": 20, "19.2": 1.5, "19.3": 3, "51.3": 0.4, "51.1": 0.35})),
    ("AAAAAFAAAA", dict(ZONES, **{"18.4": 30, "19.2": 8, "19.3": 0.2, "58.0": 500, "51.1": 3.6,
                                  "51.3": 0.6})),
    ("AAAAAFNAAA", dict(ZONES, **{"52.6": 10})),
    ("AAAAAFNAAA", dict(ZONES, **{"52.6": 10, "18.4": 30, "19.2": 8, "19.3": 0.2, "58.0": 500,
                                  "51.1": 3.6, "51.3": 0.6})),
]
TIMES = [10, 1e3, 1e5, 1e7]

# The two zones' Laplace values at real s, from the late level (where the outer
# zone's modes count most) to where the boundary is no longer felt: the cases of
# the curves.
ZONE_CASES = [(code, values) for code, values in CASES if code.startswith("AAAAAF")]
ZONE_S = [1e-8, 1e-6, 1e-4, 1e-2, 1.0]


def zone_rows():
    for code, values in ZONE_CASES:
        p = _zones_laplace({k: float(x) for k, x in values.items()}, code == "AAAAAFNAAA")
        for s in ZONE_S:
            yield code, values, s, float(mp.re(p(s)))


# The two zones' well with a skin below 0, with and without storage, against
# the well of the effective radius e^-S without skin: equal zones (the single
# zone's partially penetrating well) and two zones.
EQUAL_ZONES = dict(ZONES, **{"19.2": 1, "19.3": 1, "51.1": 0.25})
NEGATIVE_SKIN_CASES = [
    ("TModel3203", dict(EQUAL_ZONES, **{"17.1": 0, "17.2": -1})),
    ("TModel3203", dict(EQUAL_ZONES, **{"17.1": 100, "17.2": -2})),
    ("TModel3203", dict(ZONES, **{"17.1": 100, "17.2": -2})),
    ("TModel3203", dict(ZONES, **{"17.1": 0, "17.2": -1, "18.4": 20, "19.2": 1.5, "19.3": 3,
                                  "51.3": 0.4, "51.1": 0.35})),
]
NEGATIVE_SKIN_TIMES = [0.01, 1.0, 10.0, 100.0, 1e4, 1e6]


def write_negative_skin():
    from .curves import write_member_curves
    curve = CURVES["AAAAAFAAAA"]
    write_member_curves(os.path.join(DATA, "negative_skin.csv"),
                        [(cls, {k: float(x) for k, x in values.items()}, curve)
                         for cls, values in NEGATIVE_SKIN_CASES], NEGATIVE_SKIN_TIMES)


def write():
    check_k0_tail()
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "partial_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, values in CASES:
            for t, p in zip(TIMES, CURVES[code](values, TIMES)):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in values.items()), repr(t), repr(p)])
                out.flush()
    with open(os.path.join(DATA, "zones_laplace.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "s", "pwD"])
        for code, values, s, p in zone_rows():
            w.writerow([code, " ".join(f"{k}={x}" for k, x in values.items()), repr(s), repr(p)])


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["negative-skin"]:
        write_negative_skin()
    else:
        write()
