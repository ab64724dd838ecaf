"""The low-velocity (threshold-gradient) fractured wells and two-zone
composites (model29), transcribed independently of the C++:

- the fractured wells on the half-length xf: linear flow with the threshold
  gradient lambdaD has the root m(x) = (sqrt(lambdaD^2 + 4x) - lambdaD)/2; the
  finite-conductivity fracture psi^2 = 2 m2/(FcD (1 + (2/pi) Sfs m2)) with
  m2 = m(s + m(s)) (trilinear) or m2 = m(s) (bilinear, plus s/etafD beside a
  boundary); the reservoir pi/(s FcD psi tanh psi); one straight boundary LD
  away bounds the face that looks at it: psi^2 takes y/(1 + (2/pi) Sfs y) for
  that face in place of half the term, with eps = exp(-sqrt(lambdaD^2 + 4s) LD)
  y = m (1 - eps)/(1 + m eps/(m + lambdaD)) (closed) or
  (m + (m + lambdaD) eps)/(1 - eps) (constant pressure) (bilinear_boundary.py
  solves that strip from its flows); wellbore storage p/(1 + CD s^2 p);
- the two-zone composites on the effective well radius: the closed form of
  the Bessel and Struve functions (K0, K1, I0, I1, L0, L-1, L1 of mpmath at the
  precision their differences need), evaluated whole at every s (no switch
  for a far interface or a far circle);
- the changing storage: the early/late factor and the amplitude multiplier
  of storage.py on the tD base;
- inverted on the real axis by mpmath's Stehfest method at 30 digits, the
  times of a curve three at once.

`python3 -m oracles.threshold` (run from tools/) writes the tables of the
model29 family's tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert, over_times
from .lowvelocity import invert_fast, m0, m0_slope
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model29", "tests", "data")


def root(x, lam):
    return (mp.sqrt(lam * lam + 4 * x) - lam) / 2


def fracture(v, flow, side=None, storage=None):
    cd, sf = mp.mpf(v["9.1"]), mp.mpf(v["25.4"])
    fcd = mp.mpf(v["25.7"] if "25.7" in v else v["25.3"])
    lam = mp.mpf(v["30.1"] if "30.1" in v else v["30.2"])
    eta = mp.mpf(v["25.6"]) if side else None

    def p(s):
        mf = root(s, lam)
        m2 = root(s + mf, lam) if flow == "tri" else mf
        y = m2
        if side:
            eps = mp.exp(-mp.sqrt(lam * lam + 4 * s) * mp.mpf(v["9.3"]))
            y = (m2 * (1 - eps) / (1 + m2 * eps / (m2 + lam)) if side == "N" else
                 (m2 + (m2 + lam) * eps) / (1 - eps))
        psi2 = (m2 / (1 + 2 / mp.pi * sf * m2) + y / (1 + 2 / mp.pi * sf * y)) / fcd
        if eta is not None:
            psi2 += s / eta
        psi = mp.sqrt(psi2)
        pr = mp.pi / (s * fcd * psi * mp.tanh(psi))
        value = pr / (1 + cd * s * s * pr)
        if storage:
            kind, law = storage
            if law == "early":
                value *= early_late(kind, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
            else:
                value *= multiplier(kind, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def _phi(x):
    """1 + (pi/2) [I1 - L-1 + (K1/K0)(I0 - L0)]."""
    with mp.workdps(mp.mp.dps + int(x / 2) + 10):
        k = mp.besselk(1, x) / mp.besselk(0, x)
        return +(1 + mp.pi / 2 * (mp.besseli(1, x) - mp.struvel(-1, x) +
                                  k * (mp.besseli(0, x) - mp.struvel(0, x))))


def composite(v, outer=None, storage=None):
    cd, skin = mp.mpf(v["17.1"]), mp.mpf(v["17.2"])
    M, eta, lam = mp.mpf(v["18.5"]), mp.mpf(v["25.6"]), mp.mpf(v["30.2"])
    r = max(mp.mpf(v["18.4"]), 2)
    reD = mp.mpf(v["9.8"]) if outer else None

    def p(s):
        # The threshold's terms at the well are each of order R/u and cancel to
        # order R e^-u: the digits they lose, and some.
        lost = int(abs(mp.sqrt(s) * mp.exp(-skin)) / 2.3) + 10
        with mp.workdps(mp.mp.dps + lost):
            cache = {}

            def K(n, x):
                if ("K", n, x) not in cache:
                    cache["K", n, x] = mp.besselk(n, x)
                return cache["K", n, x]

            def I(n, x):  # noqa: E743
                if ("I", n, x) not in cache:
                    cache["I", n, x] = mp.besseli(n, x)
                return cache["I", n, x]
            u = mp.sqrt(s) * mp.exp(-skin)
            vv = u / mp.sqrt(eta)
            w, y, z = u * r, vv * r, vv * M
            R = lam * mp.exp(-skin)
            if outer is None:
                G = z * K(1, y) / K(0, y)
            else:
                e = vv * reD
                if outer == "N":
                    G = z * (K(1, y) * I(1, e) - I(1, y) * K(1, e)) / (K(0, y) * I(1, e) +
                                                                       I(0, y) * K(1, e))
                else:
                    G = z * (K(1, y) * I(0, e) + I(1, y) * K(0, e)) / (K(0, y) * I(0, e) -
                                                                       I(0, y) * K(0, e))
            X = (u * K(1, w) - G * K(0, w)) / (u * I(1, w) + G * I(0, w))
            P = mp.pi / 2
            # L0 = I0 - M0, L-1 = I1 - M0' and L1 = L-1 - 2/pi, M0 = I0 - L0 from
            # lowvelocity.m0 (its asymptotic series at large arguments, where
            # mpmath's Struve functions lose their digits).
            L0, Lm1 = I(0, u) - m0(u), I(1, u) - m0_slope(u)
            rho0 = 1 - m0(w) / I(0, w)
            rho1 = (I(1, w) - m0_slope(w) - 2 / mp.pi) / I(0, w)
            iota = I(1, w) / I(0, w)
            n = ((1 + R - P * R * Lm1) * (K(0, u) + X * I(0, u)) +
                 P * R * L0 * (X * I(1, u) - K(1, u)) +
                 P * R * (G * rho0 + u * rho1) / (u * (u * iota + G)))
            cds = cd * s
            value = n / (s * (cds * K(0, u) + u * K(1, u) + X * (cds * I(0, u) - u * I(1, u))))
            if storage:
                value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
            return +value
    return p


# code -> (transcription, its arguments)
MEMBERS = {
    "AAABABNAAA": (fracture, ("tri",)),
    "AAABABLAAA": (fracture, ("bi",)),
    "AAABAIABAA": (fracture, ("bi", "N")),
    "AAABAIABBA": (fracture, ("bi", "P")),
    "AAABBBNAAA": (fracture, ("tri", None, ("F", "early"))),
    "AAABBBLAAA": (fracture, ("bi", None, ("F", "early"))),
    "AAABBIABAA": (fracture, ("bi", "N", ("F", "amp"))),
    "AAABBIABBA": (fracture, ("bi", "P", ("F", "amp"))),
    "AAABCBNAAA": (fracture, ("tri", None, ("H", "early"))),
    "AAABCBLAAA": (fracture, ("bi", None, ("H", "early"))),
    "AAABCIABAA": (fracture, ("bi", "N", ("H", "amp"))),
    "AAABCIABBA": (fracture, ("bi", "P", ("H", "amp"))),
    "AAABAAEAAA": (composite, ()),
    "AAABAAEKAA": (composite, ("N",)),
    "AAABAAEKBA": (composite, ("P",)),
    "AAABBAEAAA": (composite, (None, "F")),
    "AAABBAEKAA": (composite, ("N", "F")),
    "AAABBAEKBA": (composite, ("P", "F")),
    "AAABCAEAAA": (composite, (None, "H")),
    "AAABCAEKAA": (composite, ("N", "H")),
    "AAABCAEKBA": (composite, ("P", "H")),
}


# The composites' Bessel functions of integer order are slow in mpmath: 15
# digits there (Stehfest's sum then agrees with 20 digits to 1e-9 on the
# tables' cases), 30 for the fractures.
DPS = {fracture: 30, composite: 15}


def curve_of(code, exact=False):
    """The benchmark's whole curves of the composites by sixteen Gaver-Stehfest
    terms at 24 digits (lowvelocity.invert_fast); the tables and the fractures
    by mpmath's Stehfest."""
    make, args = MEMBERS[code]

    def curve(values, times):
        p = make(values, *args)
        if make is composite and not exact:
            return over_times(lambda t: float(invert_fast(p, t)), times)
        return over_times(lambda t: float(invert(p, t, method="stehfest", dps=DPS[make])), times)
    return curve


CURVES.update({code: curve_of(code) for code in MEMBERS})

# ---- Tables -------------------------------------------------------------------------------

INFINITE = {"9.1": 0.01, "25.4": 0.1, "25.7": 5, "30.1": 0.05}
LINE = {"9.1": 0.01, "25.4": 0.1, "25.3": 5, "25.6": 100, "30.2": 0.05, "9.3": 3}
COMPOSITE = {"17.1": 100, "17.2": 1, "18.5": 0.5, "25.6": 0.5, "18.4": 50, "30.2": 1e-3}


def values_of(code):
    make, args = MEMBERS[code]
    storage = args[2] if len(args) > 2 else (args[1] if make is composite and len(args) > 1
                                              else None)
    if make is fracture:
        v = dict(LINE if args[1:2] and args[1] else INFINITE)
        if storage and storage[1] == "early":
            v.update({"60.8": 0.1 if storage[0] == "F" else 0.002, "60.9": 0.5})
        elif storage:
            v.update({"9.14": -0.2, "9.16": 1000} if storage[0] == "F" else
                     {"9.14": 0.5, "9.16": 20})
        return v
    v = dict(COMPOSITE)
    if args and args[0]:
        v["9.8"] = 2000 if args[0] == "N" else 1500
    if storage:
        v.update({"9.14": -0.2, "9.16": 1000} if storage == "F" else {"9.14": 0.5, "9.16": 20})
    return v


def write():
    os.makedirs(TESTS, exist_ok=True)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for code, (make, _) in MEMBERS.items():
            v = values_of(code)
            times = [1e-3, 1e-1, 10, 1e3] if make is fracture else [10, 1e3, 1e5, 1e7]
            for t, p in zip(times, curve_of(code, exact=True)(v, times)):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in v.items()), repr(t), repr(p)])


if __name__ == "__main__":
    write()
