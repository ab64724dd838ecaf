"""The dual-branch horizontal wells (model38), transcribed from the physics
independently of the C++.

- The integral of the branch routine's tail,
  I(A, B; U) = int_0^U exp(-A x^2 - B/x^2) erfc(x)/x^2 dx, by mpmath's
  quadrature split at the integrand's peak.
- The branch integral int_{-L}^{L} K0(sqrt(u) sqrt(y^2 + (xi - alpha)^2)) dalpha
  = G(a) + G(b), each G(c) = int_0^c K0(...) dw by mpmath's quadrature.
- The well in real time by the source functions: every branch a uniform-flux
  strip (its erf pair along the branch, the plane's e^(-y^2/(4 tau))/sqrt(4 pi tau)
  across it), the layer's own Green function between the closed faces (the slab
  well's transcription, slabwell.slab_green) through it, the rates in
  proportion to the branches' lengths:

    pD(tD) = int_0^tD sum_k sqrt(pi)/(4 (L1 + L2) sqrt(tau)) e^(-y_k^2/(4 tau))
               [erf((L_k - xi_k)/(2 sqrt tau)) + erf((L_k + xi_k)/(2 sqrt tau))]
               H g(zp, zw, tau) dtau,

  lengths in the reference length L, H = hD/beta the isotropic thickness, the
  pressure point 0.732 L1 beyond the centre of branch 1, one well radius
  above the branches (zp = zw + rwD/hD). Its Laplace transform by
  Gauss-Legendre quadrature on a logarithmic grid; the skin S/s and the
  storage CD applied once, the outer pressure's change M tD beside the well's
  own response, (p + M/s^2)/(1 + CD s^2 p); Stehfest's sum of 18 terms at 30
  digits (slabwell.stored_curve's way).

The snapshot's middle lengths reach the transcription as values "51.9" and
"52.0" (metres), with the reference length "41.9".

`python3 -m oracles.dualbranch` (run from tools/) writes the test tables.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .slabwell import LaplaceOfRealTime, _stehfest_weights, slab_green
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model38", "tests", "data")


def erfc_integral(a, b, upper=7):
    a, b = mp.mpf(a), mp.mpf(b)

    def f(x):
        return mp.exp(-a * x * x - b / (x * x)) * mp.erfc(x) / (x * x) if x != 0 else mp.mpf(0)
    peak = mp.sqrt((mp.sqrt(4 * (a + 1) * b + 1) - 1) / (2 * a + 2))
    if peak < upper:
        return mp.quad(f, [0, peak / 4, peak / 2, peak, 2 * peak, upper])
    return mp.quad(f, [0, upper / 2, upper])


def branch_integral(u, y2, a, b):
    u, y2 = mp.mpf(u), mp.mpf(y2)

    def g(c):
        c = mp.mpf(c)
        if c == 0:
            return mp.mpf(0)
        f = lambda w: mp.besselk(0, mp.sqrt(u * (y2 + w * w)))  # noqa: E731
        # On the axis the integrand's log singularity at 0 is integrable.
        return mp.quad(f, [0, c / 8, c / 2, c]) if c > 0 else -mp.quad(f, [0, -c / 8, -c / 2, -c])
    return g(a) + g(b)


# ---- The well ----------------------------------------------------------------------------

def geometry(v):
    """The branches (reach, centre, angle) and the point."""
    length = mp.mpf(v["41.9"])
    l1, l2, theta = mp.mpf(v["37.3"]), mp.mpf(v["51.3"]), mp.mpf(v["51.8"])
    d1, d2 = mp.mpf(v["51.9"]) / length, mp.mpf(v["52.0"]) / length
    return [(l1, d1, mp.mpf(0)), (l2, d2, theta)], (d1 + mp.mpf("0.732") * l1, mp.mpf(0))


def integrand(v, tau):
    branches, (x, y0) = geometry(v)
    hd, beta, zw, rwd = (mp.mpf(v[c]) for c in ("51.2", "9.4", "51.1", "37.1"))
    zp = zw + rwd / hd if zw + rwd / hd < 1 else zw - rwd / hd
    h = hd / beta
    total = sum(b[0] for b in branches)
    r = 2 * mp.sqrt(tau)
    plane = mp.mpf(0)
    for reach, centre, angle in branches:
        if reach == 0:
            continue
        c, s = mp.cos(angle), mp.sin(angle)
        y = y0 * c - x * s
        xi = x * c + y0 * s - centre
        plane += mp.exp(-y * y / (4 * tau)) * (mp.erf((reach - xi) / r) + mp.erf((reach + xi) / r))
    return mp.sqrt(mp.pi) / (4 * total * mp.sqrt(tau)) * plane * slab_green("NN", h, zw, zp, tau)


def laplace(v, storage=None, tmin=1e-14, tmax=1e12):
    """pwD(s) with skin, M tD and storage (and a changing-storage law)."""
    g = LaplaceOfRealTime(lambda tau: integrand(v, tau), tmin, tmax)
    cd, skin = mp.mpf(v["17.1"]), mp.mpf(v["17.2"])
    m = mp.mpf(v.get("46.5", 0))

    def p(s):
        # The outer pressure's change M tD whatever the well's rate: the
        # storage sets the sandface rate of the well's own response only.
        own = (g(s) + skin) / s
        value = (own + m / (s * s)) / (1 + cd * s * s * own)
        if storage in ("EF", "EH"):
            value *= early_late(storage[1], s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        elif storage in ("F", "H"):
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def curve(v, times, storage=None, terms=18):
    with mp.workdps(30):
        p = laplace(v, storage, min(times) * 1e-9, max(times) * 1e7)
        weights = _stehfest_weights(terms)
        out = []
        for t in times:
            a = mp.log(2) / mp.mpf(t)
            out.append(a * mp.fsum(w * p(k * a) for k, w in enumerate(weights, 1)))
        return out


# Geometry the benches' members take from the bench's snapshot.
SNAPSHOT = {"51.9": 100.0, "52.0": 100.0}

MEMBERS = {
    "ACAAAAAAAA": None,
    "ABAABHAAAA": "EF",
    "ABAACHAAAA": "EH",
    "ABAAA9ANAA": None,
    "ABAAB9ANAA": "F",
    "ABAAC9ANAA": "H",
}


def _member(storage):
    def member(values, times):
        v = dict(SNAPSHOT)
        v.update(values)
        return [float(p) for p in curve(v, times, storage)]
    return member


for _code, _storage in MEMBERS.items():
    CURVES[_code] = _member(_storage)


# ---- Test tables -------------------------------------------------------------------------

ERFC_CASES = [(1, 1), (2, 4), (0.5, 0.01), (0.1, 0.0001), (0, 3), (3, 0.2), (0.02, 0.5),
              (5, 10), (0, 0.05)]
BRANCH_CASES = [
    # u, y^2, a, b: the axis, the series, the tail, the foot beyond an end
    (1, 0, 0.7, 1.3), (0.5, 0.01, 0.6, 0.4), (2, 0.3, 1.5, 0.5), (0.05, 1, 2, -0.5),
    (1e-4, 0, 0.268, 1.732), (40, 0, 0.268, 1.732), (3, 1e-4, 0.2, 0.9), (0.2, 2, -0.3, 2.3),
    (10, 0.5, 1, 1), (1e-3, 0.25, 0.5, 1.5), (100, 0.01, 0.1, 0.3), (0.7, 0.04, 0, 1.2),
]
END_CASES = [(1, 0, 0.5), (100, 0, 0.268), (0.5, 0.01, 0.4), (2, 0.3, 1.5), (50, 0.2, 0.1),
             (1e4, 1e-4, 0.05), (0.01, 4, 2)]

CURVE_CASES = [
    ("ACAAAAAAAA", {"17.1": 0, "17.2": 0, "51.1": 0.5, "51.2": 0.1, "37.3": 1, "51.3": 1,
                    "51.8": 1.5707963267948966, "9.4": 1, "37.1": 0.001, "41.9": 100,
                    "51.9": 100, "52.0": 100}),
    ("ACAAAAAAAA", {"17.1": 10, "17.2": 1, "51.1": 0.3, "51.2": 0.05, "37.3": 1.2, "51.3": 0.8,
                    "51.8": 2.0, "9.4": 0.5, "37.1": 0.0008, "41.9": 125,
                    "51.9": 150, "52.0": 90}),
    ("ABAAA9ANAA", {"17.1": 100, "17.2": 0, "51.1": 0.5, "51.2": 0.2, "37.3": 1, "51.3": 1,
                    "51.8": 3.141592653589793, "9.4": 1, "37.1": 0.002, "41.9": 50,
                    "51.9": 50, "52.0": 60, "46.5": 0.001}),
]
CURVE_TIMES = [1e-2, 1, 100, 1e4]


def write_tables():
    with mp.workdps(30):
        with open(os.path.join(TESTS, "erfc_integral.csv"), "w", newline="") as out:
            w = csv.writer(out)
            w.writerow(["A", "B", "I"])
            for a, b in ERFC_CASES:
                w.writerow([a, b, mp.nstr(erfc_integral(a, b), 15)])
        with open(os.path.join(TESTS, "branch_integral.csv"), "w", newline="") as out:
            w = csv.writer(out)
            w.writerow(["u", "y2", "a", "b", "I"])
            for u, y2, a, b in BRANCH_CASES:
                w.writerow([u, y2, a, b, mp.nstr(branch_integral(u, y2, a, b), 15)])
        with open(os.path.join(TESTS, "branch_tail.csv"), "w", newline="") as out:
            w = csv.writer(out)
            w.writerow(["u", "y2", "c", "J"])
            for u, y2, c in END_CASES:
                u, y2, c = mp.mpf(u), mp.mpf(y2), mp.mpf(c)
                f = lambda x: mp.besselk(0, mp.sqrt(u * (y2 + x * x)))  # noqa: E731
                w.writerow([float(u), float(y2), float(c), mp.nstr(mp.quad(f, [c, 2 * c + 1, mp.inf]), 15)])
    with open(os.path.join(TESTS, "dualbranch_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD"])
        for code, values in CURVE_CASES:
            text = " ".join(f"{k}={v}" for k, v in values.items())
            storage = MEMBERS[code]
            for t, p in zip(CURVE_TIMES, curve(values, CURVE_TIMES, storage)):
                w.writerow([code, text, t, mp.nstr(p, 12)])


if __name__ == "__main__":
    write_tables()
