"""The dual-porosity threshold-gradient well (model26), transcribed from the
physics independently of the C++ (which uses the Struve difference I0 - L0):

- on the effective well radius rw e^-S, in Laplace space of te = tD e^2S (se =
  s e^-2S): p'' + p'/r - u^2 p = -g/r with u = sqrt(s f(s)) e^-S, f Warren and
  Root's pseudo-steady transfer on the well radius, g = G'/se, G' = G e^-S;
- the particular solution by variation of parameters,
  P(r) = (g/u) [I0(ur) J(ur) + K0(ur) Ji(ur)], J(x) the integral of K0 from x to
  infinity and Ji(x) that of I0 from 0 to x, both by mpmath's quadrature at the
  working precision (no difference pi/2 - integral from 0 to x, which would
  lose the digits that I0(x) ~ e^x then multiplies);
- the well: CD e^2S se p(1) - p'(1) - g = 1/se for p = A K0(ur) + P(r);
- the amplitude law of storage.py on the tD base; sixteen Gaver-Stehfest terms
  on values at 24 digits (lowvelocity.invert_fast), the quadratures making a
  30-digit inversion slow.

`python3 -m oracles.dualthreshold` (run from tools/) writes the tables of the
model26 tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .lowvelocity import invert_fast
from .media import transfer
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model26", "tests", "data")
DPS = 30


def k0_tail(x):
    return mp.quad(lambda t: mp.besselk(0, t), [x, x + 1, x + 10, mp.inf])


def i0_head(x):
    return mp.quad(lambda t: mp.besseli(0, t), [0, x])


def integrals_by_struve(x):
    """(J, Ji) by the Struve forms of the integrals from 0 to x,
    (pi x/2) (K0 L-1 + K1 L0) and (pi x/2) (I0 L-1 - I1 L0), J = pi/2 minus the
    first, at the extra digits their cancellation takes (the benchmark's whole
    curves; the quadratures are the tests' reference)."""
    with mp.workdps(mp.mp.dps + int(x / 2) + 10):
        x = mp.mpf(x)
        l0, lm1 = mp.struvel(0, x), mp.struvel(-1, x)
        head_k = mp.pi * x / 2 * (mp.besselk(0, x) * lm1 + mp.besselk(1, x) * l0)
        head_i = mp.pi * x / 2 * (mp.besseli(0, x) * lm1 - mp.besseli(1, x) * l0)
        return +(mp.pi / 2 - head_k), +head_i


def well(s, cd, skin, grad, omega, lam, fast=False):
    """Laplace-space wellbore pressure on the tD base."""
    s = mp.mpf(s)
    e = mp.exp(-mp.mpf(skin))
    f = transfer("pss", omega, lam)(s) if omega != 1 else mp.mpf(1)
    u = mp.sqrt(s * f) * e
    se = s * e * e
    g = mp.mpf(grad) * e / se
    J, Ji = integrals_by_struve(u) if fast else (k0_tail(u), i0_head(u))
    K0, K1, I0, I1 = mp.besselk(0, u), mp.besselk(1, u), mp.besseli(0, u), mp.besseli(1, u)
    P = g / u * (I0 * J + K0 * Ji)
    dP = g * (I1 * J - K1 * Ji)
    ce = mp.mpf(cd) / (e * e)
    a = (1 / se + g + dP - ce * se * P) / (ce * se * K0 + u * K1)
    return (a * K0 + P) * e * e


def member_curve(code, values, times, fast=False):
    args = [float(values[k]) for k in ("9.1", "17.2", "30.1", "20.4", "20.5")]
    kind = {"B": "F", "C": "H"}.get(code[4])

    def laplace(s):
        p = well(s, *args, fast=fast)
        if kind is None:
            return p
        return p * multiplier(kind, mp.mpf(values["9.14"]), mp.mpf(values["9.16"]),
                              mp.mpf(args[0]), s)
    return [float(invert_fast(laplace, t)) for t in times]


for _code in ("AAABAANAAA", "AAABBANAAA", "AAABCANAAA"):
    CURVES[_code] = lambda values, times, c=_code: member_curve(c, values, times, fast=True)


def _rows(name, header, rows):
    with open(os.path.join(TESTS, name), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


def _text(values):
    return " ".join(f"{k}={v!r}" for k, v in values.items())


# The Laplace-space kernel where the Bessel argument u runs from 5 to 300: s
# chosen so that u = sqrt(s f(s)) e^-S takes each value.
KERNEL_CASES = [(100, 0, 0.05, 1.0, 0.0), (100, 2, 0.01, 0.1, 1e-5), (10, -1, 0.2, 0.3, 1e-3)]
KERNEL_U = [5, 20, 37, 60, 150, 300]


def write_kernel():
    mp.mp.dps = DPS
    rows = []
    for cd, skin, grad, omega, lam in KERNEL_CASES:
        values = {"9.1": cd, "17.2": skin, "30.1": grad, "20.4": omega, "20.5": lam}
        f = transfer("pss", omega, lam) if omega != 1 else (lambda s: mp.mpf(1))
        for target in KERNEL_U:
            # s f(s) = (u e^S)^2, f between omega and 1: solve on s.
            want = (mp.mpf(target) * mp.exp(skin)) ** 2
            s = mp.findroot(lambda x: x * f(x) - want, want / (omega if omega < 1 else 1))
            p = well(s, cd, skin, grad, omega, lam)
            rows.append(["AAABAANAAA", _text(values), mp.nstr(s, 17), mp.nstr(p, 17)])
    _rows("kernel.csv", ["code", "values", "s", "p"], rows)


CURVE_TIMES = [1.0, 100.0, 1e4, 1e6]
CURVE_CASES = [
    ("AAABAANAAA", {"9.1": 100, "17.2": 2, "30.1": 1e-3, "20.4": 0.1, "20.5": 1e-5}),
    ("AAABAANAAA", {"9.1": 10, "17.2": 0, "30.1": 1e-2, "20.4": 0.05, "20.5": 1e-4}),
    ("AAABBANAAA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "20.4": 0.1, "20.5": 1e-5,
                    "9.14": -0.2, "9.16": 10}),
    ("AAABCANAAA", {"9.1": 100, "17.2": 1, "30.1": 1e-3, "20.4": 0.1, "20.5": 1e-5,
                    "9.14": 0.3, "9.16": 5}),
]


def write_curves():
    mp.mp.dps = DPS
    rows = []
    for code, values in CURVE_CASES:
        for t, p in zip(CURVE_TIMES, member_curve(code, values, CURVE_TIMES)):
            rows.append([code, _text(values), repr(t), repr(p)])
    _rows("member_curves.csv", ["code", "values", "x", "pD"], rows)


TABLES = {"kernel": write_kernel, "curves": write_curves}

if __name__ == "__main__":
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()
