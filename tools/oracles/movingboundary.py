"""The moving-boundary threshold-gradient well (model25's TModel25, 25F, 25H),
transcribed from the physics independently of the C++:

- on the effective well radius (te = tD e^2S, se = s e^-2S, q = sqrt(se),
  lambda' = lambda e^-S), behind the front rho the pressure drop is
  p = A K0(q r) + B I0(q r) + c (I0 - L0)(q r), c = pi lambda'/(2 se q) (the
  threshold's particular solution, lowvelocity.m0 on mpmath's struvel);
- the well: CD e^2S se p(1) - p'(1) - lambda'/se = 1/se; the front: p(rho) = 0,
  A and B from these two as a linear system at the working precision;
- the front where no fluid crosses it, p'(rho) + lambda'/se = 0, found by
  regula falsi (Illinois) on ln rho between the well face and a radius
  where the flow through the front has fallen below the threshold's;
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


def _m0(x):
    """(I0 - L0)(x) and its slope: lowvelocity's (mpmath's struvel at the digits
    its cancellation takes) up to x = 30, beyond it Abramowitz and Stegun's
    12.2.6, (2/pi) sum ((2k-1)!!)^2/x^(2k+1), summed to its smallest term (below
    e^-2x, 1e-26 at x = 30)."""
    if x <= 30:
        return m0(x), m0_slope(x)
    value, slope, term, k = 1 / x, -1 / x ** 2, 1 / x, 1
    while True:
        nxt = term * (2 * k - 1) ** 2 / x ** 2
        if nxt >= term or nxt < mp.eps * value:
            break
        term = nxt
        value += term
        slope -= (2 * k + 1) * term / x
        k += 1
    return 2 / mp.pi * value, 2 / mp.pi * slope


class _Region:
    """The region behind a front for one s: the well-face values once, the front's
    at each trial radius."""

    def __init__(self, s, cd, skin, lam):
        e = mp.exp(-skin)
        self.e, self.se, self.lp = e, s * e * e, lam * e
        self.q = mp.sqrt(self.se)
        q, se = self.q, self.se
        ce = cd / (e * e)
        self.c = mp.pi * self.lp / (2 * se * q)
        self.k0, self.i0 = mp.besselk(0, q), mp.besseli(0, q)
        self.mq, mq_slope = _m0(q)
        self.a11 = ce * se * self.k0 + q * mp.besselk(1, q)
        self.a12 = ce * se * self.i0 - q * mp.besseli(1, q)
        self.b1 = (1 + self.lp) / se - self.c * (ce * se * self.mq - q * mq_slope)

    def at(self, rho):
        """(well pressure on the tD base, p'(rho) + lambda'/se)."""
        q, c = self.q, self.c
        h = q * rho
        mh, mh_slope = _m0(h)
        a21, a22, b2 = mp.besselk(0, h), mp.besseli(0, h), -c * mh
        det = self.a11 * a22 - self.a12 * a21
        a = (self.b1 * a22 - self.a12 * b2) / det
        b = (self.a11 * b2 - a21 * self.b1) / det
        pressure = (a * self.k0 + b * self.i0 + c * self.mq) * self.e * self.e
        slope = -a * q * mp.besselk(1, h) + b * q * mp.besseli(1, h) + c * q * mh_slope
        return pressure, slope + self.lp / self.se


def well(s, cd, skin, lam):
    s, cd, skin, lam = map(mp.mpf, (s, cd, skin, lam))
    if lam == 0:
        return well_term(s, transfer("homogeneous"), cd, skin)
    region = _Region(s, cd, skin, lam)
    lo = mp.log(1 + mp.mpf(10) ** -9)  # the well face, effective radii
    hi = lo + 1
    while region.at(mp.exp(hi))[1] < 0:
        lo, hi = hi, hi + 2
    # Regula falsi with Illinois' halving, until ln rho moves by less than 1e-18.
    f = lambda v: region.at(mp.exp(v))[1]  # noqa: E731
    flo, fhi = f(lo), f(hi)
    side = 0
    for _ in range(200):
        mid = hi - fhi * (hi - lo) / (fhi - flo)
        fmid = f(mid)
        if fmid < 0:
            step, lo, flo = abs(mid - lo), mid, fmid
            if side == -1:
                fhi /= 2
            side = -1
        else:
            step, hi, fhi = abs(hi - mid), mid, fmid
            if side == 1:
                flo /= 2
            side = 1
        if step < mp.mpf(10) ** -18 or fmid == 0:
            break
    return region.at(mp.exp(mid))[0]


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
