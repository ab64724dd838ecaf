"""The moving-boundary threshold-gradient well (model25's TModel25, 25F, 25H),
transcribed from the physics independently of the C++:

- on the effective well radius (te = tD e^2S, se = s e^-2S, q = sqrt(se),
  lambda' = lambda e^-S), behind the front rho the pressure drop is
  p = A K0(q r) + B I0(q r) + c (I0 - L0)(q r), c = pi lambda'/(2 se q) (the
  threshold's particular solution, lowvelocity.m0 on mpmath's struvel);
- the well: CD e^2S se p(1) - p'(1) - lambda'/se = 1/se; the front: p(rho) = 0,
  A and B from these two as a linear system at the working precision;
- the front where no fluid crosses it, p'(rho) + lambda'/se = 0, found by
  halving on ln rho (to 2^-90) between the well face and a radius where the
  flow through the front has fallen below the threshold's;
- lambda = 0: no front, the homogeneous well; the amplitude law of storage.py;
  sixteen Gaver-Stehfest terms on values at 24 digits.

`python3 -m oracles.movingboundary` (run from tools/) writes the model25 tests'
table of the moving-boundary members.
"""
import csv
import os

import mpmath as mp

from .coalbed import TESTS
from .curves import CURVES
from .lowvelocity import invert_fast, m0, m0_slope
from .media import transfer, well_term
from .storage import multiplier


def _behind(s, cd, skin, lam, rho):
    e = mp.exp(-skin)
    se = s * e * e
    q = mp.sqrt(se)
    lp = lam * e
    ce = cd / (e * e)
    c = mp.pi * lp / (2 * se * q)
    h = q * rho
    a11 = ce * se * mp.besselk(0, q) + q * mp.besselk(1, q)
    a12 = ce * se * mp.besseli(0, q) - q * mp.besseli(1, q)
    b1 = (1 + lp) / se - c * (ce * se * m0(q) - q * m0_slope(q))
    a21, a22, b2 = mp.besselk(0, h), mp.besseli(0, h), -c * m0(h)
    det = a11 * a22 - a12 * a21
    a = (b1 * a22 - a12 * b2) / det
    b = (a11 * b2 - a21 * b1) / det
    pressure = (a * mp.besselk(0, q) + b * mp.besseli(0, q) + c * m0(q)) * e * e
    slope = -a * q * mp.besselk(1, h) + b * q * mp.besseli(1, h) + c * q * m0_slope(h)
    return pressure, slope + lp / se


def well(s, cd, skin, lam):
    s, cd, skin, lam = map(mp.mpf, (s, cd, skin, lam))
    if lam == 0:
        return well_term(s, transfer("homogeneous"), cd, skin)
    lo = mp.log(1 + mp.mpf(10) ** -9)  # the well face, effective radii
    hi = lo + 1
    while _behind(s, cd, skin, lam, mp.exp(hi))[1] < 0:
        hi += 2
    for _ in range(90):  # the bracket to 2^-90 of its width
        mid = (lo + hi) / 2
        if _behind(s, cd, skin, lam, mp.exp(mid))[1] < 0:
            lo = mid
        else:
            hi = mid
    return _behind(s, cd, skin, lam, mp.exp((lo + hi) / 2))[0]


def member_curve(code, values, times):
    cd, skin, lam = (float(values[k]) for k in ("9.1", "17.2", "30.1"))
    kind = {"B": "F", "C": "H"}.get(code[4])

    def laplace(s):
        p = well(s, cd, skin, lam)
        if kind is not None:
            p *= multiplier(kind, mp.mpf(values["9.14"]), mp.mpf(values["9.16"]), mp.mpf(cd), s)
        return p
    return [float(invert_fast(laplace, t)) for t in times]


for _code in ("AAAGAAAAAA", "AAAGBAAAAA", "AAAGCAAAAA"):
    CURVES[_code] = lambda values, times, c=_code: member_curve(c, values, times)


CURVE_TIMES = [1.0, 100.0, 1e4, 1e6]
CURVE_CASES = [
    ("AAAGAAAAAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3}),
    ("AAAGAAAAAA", {"9.1": 10, "17.2": 0, "30.1": 0.05}),
    ("AAAGAAAAAA", {"9.1": 1000, "17.2": -1, "30.1": 1e-5}),
    ("AAAGBAAAAA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "9.14": -0.2, "9.16": 10}),
    ("AAAGCAAAAA", {"9.1": 100, "17.2": 1, "30.1": 1e-2, "9.14": 0.3, "9.16": 5}),
]


def write_curves():
    rows = []
    for code, values in CURVE_CASES:
        text = " ".join(f"{k}={v!r}" for k, v in values.items())
        for t, p in zip(CURVE_TIMES, member_curve(code, values, CURVE_TIMES)):
            rows.append([code, text, repr(t), repr(p)])
    with open(os.path.join(TESTS, "moving_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        w.writerows(rows)


if __name__ == "__main__":
    write_curves()
