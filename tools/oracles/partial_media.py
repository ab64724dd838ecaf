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
  at the middle of the open interval against the outer zone's modes (their number
  floor(OuterModeCount) + 5 or + 10, the table written out here again); the
  overlap integrals of the two zones' eigenfunctions by Gauss-Legendre
  quadrature; the fracture's reflection read at its centre through the integral
  of I0 (mpmath's series);
- storage and skin once, (V + S)/(s + CD s^2 (V + S)), V = s p, inverted by de
  Hoog's method (its Bromwich line keeps every argument in the right half-plane).

`python3 -m oracles.partial_media` (run from tools/) writes the table of the
family's tests into model/families/model32/tests/data/partial_curves.csv.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import ive, kve

from .curves import CURVES
from .inversion import invert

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

ETAS = [0.1, 0.5, 1, 5, 10, 15, 20]
RADII = [2, 20, 100, 200]
COUNTS = [[1, 1, 1, 1], [7, 1, 1, 1], [13, 3, 1, 1], [60, 13, 8, 6], [100, 25, 13, 8],
          [120, 40, 22, 13], [150, 55, 30, 20]]


def outer_mode_count(eta, r):
    if eta < 0.1:
        return 1.0
    for i in range(len(ETAS) - 1):
        if not ETAS[i] <= eta <= ETAS[i + 1]:
            continue
        t = (eta - ETAS[i]) / (ETAS[i + 1] - ETAS[i])
        value = 0.0
        if r > 200:
            value = COUNTS[i][3] + t * (COUNTS[i + 1][3] - COUNTS[i][3])
        else:
            for j in range(len(RADII) - 1):
                if RADII[j] <= r <= RADII[j + 1]:
                    w = (r - RADII[j]) / (RADII[j + 1] - RADII[j])
                    lo = COUNTS[i][j] + w * (COUNTS[i][j + 1] - COUNTS[i][j])
                    hi = COUNTS[i + 1][j] + w * (COUNTS[i + 1][j + 1] - COUNTS[i + 1][j])
                    value = lo + t * (hi - lo)
                    break
        if value != 0:
            return value
    return 0.0


_GAUSS_X, _GAUSS_W = np.polynomial.legendre.leggauss(400)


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


def _zones_laplace(values, fractured):
    cd, skin = values["17.1"], values["17.2"]
    radius, eta, mobility = values["18.4"], values["19.2"], values["19.3"]
    h1, h2, b, zt = values["57.9"], values["58.0"], values["51.3"], values["51.1"]
    xf = values.get("52.6", 0.0) if fractured else 0.0
    m = (eta - 1) / 2
    zm = zt + b / 2
    z1, z2 = (zt - m) * h1, (zt + b - m) * h1
    outer = int(math.floor(outer_mode_count(eta, radius))) + (10 if fractured else 5)
    lo, hi = m, m + 1  # the outer zone covers the inner one (eta >= 1)
    heights = (hi - lo) / 2 * _GAUSS_X + (hi + lo) / 2
    gauss = (hi - lo) / 2 * _GAUSS_W
    radial = strip(xf) if xf > 0 else _cylinder
    scale = 1 / xf if xf > 0 else 1.0
    reach = 2 * radius - xf if xf > 0 else 2 * (radius - 1)

    def p(s):
        s = complex(s)
        v = mode_sum(s, h1, z1, z2, z1, z2, radial) * scale
        j = np.arange(outer + 1)
        kappa = j * np.pi / eta
        gamma = np.sqrt(kappa ** 2 / h2 ** 2 + s / mobility)
        shape = np.where(j == 0, 1 / eta, 2 * np.cos(kappa * zm) / eta)
        response = shape / (mobility * gamma * kve(1, radius * gamma) / kve(0, radius * gamma))
        chi = np.cos(np.outer(kappa, heights))
        n = 0
        while True:
            psi = n * np.pi
            beta = np.sqrt((psi / h1) ** 2 + s)
            if abs(np.exp(-reach * beta)) < 1e-30:
                break
            overlap = chi @ (np.cos(psi * (heights - m)) * gauss)
            sigma = beta * np.sum(response * overlap)
            c = np.cos(psi * (zm - m))
            x = radius * beta
            reflected = ((kve(1, x) * sigma - c * kve(0, x))
                         / (_i_scaled(1, x) * sigma + c * _i_scaled(0, x)))
            if xf > 0:
                change = reflected * _integral_i0_scaled(xf * beta) * np.exp(-reach * beta) / (xf * beta)
            else:
                d = reflected * np.exp(-reach * beta)
                change = ((kve(0, beta) + d * _i_scaled(0, beta))
                          / (beta * (kve(1, beta) - d * _i_scaled(1, beta)))
                          - kve(0, beta) / (beta * kve(1, beta)))
            weight = 1.0
            if n > 0:
                lam = psi / h1
                weight = 2 / (b * np.pi) ** 2 * (np.sin(lam * z2) - np.sin(lam * z1)) ** 2 / n ** 2
            v += weight * change
            n += 1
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
    ("AAAAAFNAAA", dict(ZONES, **{"52.6": 10})),
    ("AAAAAFNAAA", dict(ZONES, **{"52.6": 10, "18.4": 30, "19.2": 8, "19.3": 0.2, "58.0": 500,
                                  "51.1": 3.6, "51.3": 0.6})),
]
TIMES = [10, 1e3, 1e5, 1e7]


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


if __name__ == "__main__":
    write()
