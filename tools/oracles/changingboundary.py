"""The changing-pressure boundary family (model35), transcribed from the
physics independently of the C++: the well's inner problem plus the term
M tD of an outer pressure that changes at a constant rate.

- the homogeneous well with storage and skin in tD/CD, K0/(sigma (sigma K0 +
  x K1)), x = sqrt(sigma/(CD e^2S)), plus CD M/sigma^2 (M tD);
- the threshold-gradient well in tD/CD with J(x) = pi/2 - int_0^x K0 (by
  quadrature): ((1 + l)/sigma + J l I1/sigma - J l I0/x) G + J l I0/(x sigma),
  G = K0/(x K1 + sigma K0), l = lambdaD e^-S, plus CD M/sigma^2;
- the fractured wells on tD of the half-length: the threshold root
  u(y) = (sqrt(lambdaD^2 + 4y) - lambdaD)/2, psi^2 = s/etafD + (2 u/FcD)/((2/pi)
  Sf u + 1) with u = u(s + u(s)) (trilinear) or u(s) (bilinear), the well
  pi/(s FcD psi tanh psi + pi CD s^2), plus M/s^2;
- the F- and H-type twins (radial and fractured): the amplitude multiplier of
  storage.py on the tD base times the whole (M's term included);
- each tD/CD kernel taken to tD as CD P(CD s); inverted on the real axis by
  mpmath's Stehfest method with 28 terms at 38 digits (within 1e-7 of its 88
  terms at 87 digits, the term count of 30 digits, on the tables' cases and
  the benchmark's curves), the threshold-gradient wells by sixteen
  Gaver-Stehfest terms at 24 digits (lowvelocity.invert_fast, within 1e-6 of
  it); the times of a curve three at once.

`python3 -m oracles.changingboundary` (run from tools/) writes the tables of
the model35 family's tests: the members' curves, and the characteristic points
of the homogeneous well for the characteristic-point analysis.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert, over_times
from .lowvelocity import invert_fast
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model35", "tests", "data")


def homogeneous_scaled(cd, skin):
    """K0/(sigma (sigma K0 + x K1)) in tD/CD."""
    cde = mp.mpf(cd) * mp.exp(2 * mp.mpf(skin))

    def p(sigma):
        x = mp.sqrt(sigma / cde)
        k0, k1 = mp.besselk(0, x), mp.besselk(1, x)
        return k0 / (sigma * (sigma * k0 + x * k1))
    return p


def threshold_scaled(cd, skin, lam):
    cde = mp.mpf(cd) * mp.exp(2 * mp.mpf(skin))
    le = mp.mpf(lam) * mp.exp(-mp.mpf(skin))

    def p(sigma):
        x = mp.sqrt(sigma / cde)
        with mp.workdps(mp.mp.dps + int(x) + 10):
            k0, k1 = mp.besselk(0, x), mp.besselk(1, x)
            i0, i1 = mp.besseli(0, x), mp.besseli(1, x)
            # int_0^x K0 = (pi/2) x (K0 L-1 + K1 L0) (Abramowitz and Stegun 11.1.8)
            j = mp.pi / 2 - mp.pi / 2 * x * (k0 * mp.struvel(-1, x) + k1 * mp.struvel(0, x))
        g = k0 / (x * k1 + sigma * k0)
        a = j * le * i1 / sigma
        b = j * le * i0 / x
        return ((1 + le) / sigma + a - b) * g + b / sigma
    return p


def radial(v, threshold=False, storage=None):
    cd, skin, m = mp.mpf(v["9.1"]), mp.mpf(v["17.2"]), mp.mpf(v["46.5"])
    inner = threshold_scaled(cd, skin, v["30.1"]) if threshold else homogeneous_scaled(cd, skin)

    def p(s):
        sigma = cd * s
        value = cd * (inner(sigma) + cd * m / sigma ** 2)
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def fracture(v, flow, storage=None):
    cd, sf, fcd = mp.mpf(v["9.1"]), mp.mpf(v["25.4"]), mp.mpf(v["25.3"])
    eta, lam, m = mp.mpf(v["25.6"]), mp.mpf(v["30.2"]), mp.mpf(v["46.5"])

    def u(y):
        return (mp.sqrt(lam * lam + 4 * y) - lam) / 2

    def p(s):
        r = u(s + u(s)) if flow == "tri" else u(s)
        psi = mp.sqrt(s / eta + (2 * r / fcd) / (2 / mp.pi * sf * r + 1))
        value = mp.pi / (mp.tanh(psi) * fcd * psi * s + mp.pi * cd * s * s) + m / s ** 2
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


# code -> (transcription, its arguments)
MEMBERS = {
    "AAAAAAANAA": (radial, ()),
    "AAABAAANAA": (radial, (True,)),
    "AAABAJANAA": (fracture, ("tri",)),
    "AAABAIANAA": (fracture, ("bi",)),
    "AAAABAANAA": (radial, (False, "F")),
    "AAAACAANAA": (radial, (False, "H")),
    "AAABBAANAA": (radial, (True, "F")),
    "AAABCAANAA": (radial, (True, "H")),
    "AAABBJANAA": (fracture, ("tri", "F")),
    "AAABCJANAA": (fracture, ("tri", "H")),
    "AAABBIANAA": (fracture, ("bi", "F")),
    "AAABCIANAA": (fracture, ("bi", "H")),
}


def curve_of(code):
    make, args = MEMBERS[code]

    def curve(values, times):
        p = make(values, *args)
        if make is radial and args and args[0]:
            return over_times(lambda t: float(invert_fast(p, t)), times)
        return over_times(lambda t: float(invert(p, t, method="stehfest", degree=28)), times)
    return curve


CURVES.update({code: curve_of(code) for code in MEMBERS})

# ---- Tables -------------------------------------------------------------------------------

RADIAL = {"9.1": 100, "17.2": 1, "46.5": 1e-3}
FRACTURE = {"9.1": 0.01, "25.4": 0.1, "25.3": 5, "25.6": 100, "30.2": 0.05, "46.5": 1e-2}


def values_of(code):
    make, args = MEMBERS[code]
    if make is fracture:
        v = dict(FRACTURE)
        if len(args) > 1:
            v.update({"9.14": -0.2, "9.16": 1000} if args[1] == "F" else {"9.14": 0.5, "9.16": 20})
        return v
    v = dict(RADIAL)
    if args and args[0]:
        v["30.1"] = 1e-2
    if len(args) > 1:
        v.update({"9.14": -0.2, "9.16": 1000} if args[1] == "F" else {"9.14": 0.5, "9.16": 20})
    return v


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, (make, _) in MEMBERS.items():
            v = values_of(code)
            times = [1e-3, 1e-1, 10, 1e3] if make is fracture else [10, 1e3, 1e5, 1e7]
            for t, p in zip(times, CURVES[code](v, times)):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t), repr(p)])




# ---- Characteristic points of the homogeneous well (M = 0) ----------------------------------

POINT_CASES = [(100, 2), (1000, 0), (10, 5)]


def characteristic_points(cd, skin):
    """The storage point (tD = CD/100, on the unit slope), the derivative's peak
    (golden-section search in ln tD) and the first radial point past it whose
    derivative is within 0.2 % of 1/2: rows (tD, pD, tD dpD/dtD), the
    derivative t times the inverse of s p(s)."""
    p = radial({"9.1": cd, "17.2": skin, "46.5": 0})
    with mp.workdps(20):
        def pd(t):
            return mp.invertlaplace(p, t, method="talbot")

        def dpd(t):
            return t * mp.invertlaplace(lambda s: s * p(s), t, method="talbot")
        first = mp.mpf(cd) / 100
        rows = [(first, pd(first), dpd(first))]
        a, b = mp.log(first), mp.log(cd * mp.mpf(100) * mp.exp(2 * skin))
        g = (mp.sqrt(5) - 1) / 2
        for _ in range(40):
            c, d = b - g * (b - a), a + g * (b - a)
            if dpd(mp.exp(c)) > dpd(mp.exp(d)):
                b = d
            else:
                a = c
        t = mp.exp((a + b) / 2)
        rows.append((t, pd(t), dpd(t)))
        t = t * 10
        while abs(dpd(t) - mp.mpf(0.5)) > 1e-3:
            t *= 2
        rows.append((t, pd(t), dpd(t)))
    return rows


def write_points():
    with open(os.path.join(TESTS, "char_points.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["CD", "S", "point", "tD", "pD", "dpD"])
        for cd, skin in POINT_CASES:
            for i, row in enumerate(characteristic_points(cd, skin), 1):
                w.writerow([cd, skin, i] + [repr(float(x)) for x in row])


if __name__ == "__main__":
    write()
    write_points()
