"""The coal-bed methane and shale-gas wells (modelCBM), transcribed from the
physics independently of the C++.

The cleats (storativity omega) are fed by matrix blocks that release sorbed gas
(the desorption storage factor sigma multiplies their storage); at the Laplace
variable s of tD the cleats' diffusion variable is u = omega s + (1 - omega)
sigma m(s), with the blocks' exchange (g = sqrt(s/lambda)):
  pseudo-steady  m = lambda s/(lambda + s)
  spheres        m = 3 lambda (g coth g - 1)
  slabs          m = 2 lambda g tanh(g/2)
  cylinders      m = 2 lambda g I1(g)/I0(g)
The well (storage CD, skin S on the effective radius e^-S) at x = sqrt(u) e^-S:
infinite 1/(s (CD s + x K1(x)/K0(x))); in a circle of radius reD effective
radii (l = x reD) with the coefficient c = K1(l)/I1(l) (closed) or
-K0(l)/I0(l) (constant pressure), 1/(s (CD s + x (K1(x) - c I1(x))/(K0(x) +
c I0(x)))), the Bessel functions of mpmath at every argument. Inverted with
sixteen Gaver-Stehfest terms on values at 24 digits (within 1e-5 of Talbot's
method at 30 digits on the closed circle's curve, at a hundredth of its cost:
Talbot's contour needs the Bessel functions at complex arguments).

`python3 -m oracles.coalbedmethane` (run from tools/) writes the tests' tables.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES, write_curve_table
from .lowvelocity import invert_fast

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "modelCBM", "tests", "data")


def matrix_term(kind, s, lam):
    if lam == 0:
        return mp.mpf(0)
    g = mp.sqrt(s / lam)
    if kind == "A":
        return lam * s / (lam + s)
    if kind == "B":
        return 3 * lam * (g * mp.coth(g) - 1)
    if kind == "C":
        return 2 * lam * g * mp.tanh(g / 2)
    return 2 * lam * g * mp.besseli(1, g) / mp.besseli(0, g)


def laplace(code, v):
    kind, outer = code[6], code[7:9]
    cd, skin = mp.mpf(v["17.1"]), mp.mpf(v["17.2"])
    omega, lam, sigma = mp.mpf(v["72.1"]), mp.mpf(v["72.2"]), mp.mpf(v["72.3"])

    def p(s):
        u = omega * s + (1 - omega) * sigma * matrix_term(kind, s, lam)
        x = mp.sqrt(u) * mp.exp(-skin)
        if outer == "AA":
            ratio = mp.besselk(1, x) / mp.besselk(0, x)
        else:
            l = x * mp.mpf(v["10.1"])  # noqa: E741
            if outer == "KA":
                c = mp.besselk(1, l) / mp.besseli(1, l)
            else:
                c = -mp.besselk(0, l) / mp.besseli(0, l)
            ratio = ((mp.besselk(1, x) - c * mp.besseli(1, x)) /
                     (mp.besselk(0, x) + c * mp.besseli(0, x)))
        return 1 / (s * (cd * s + x * ratio))
    return p


def member_curve(code, values, times):
    kernel = laplace(code, values)
    return [float(invert_fast(kernel, t)) for t in times]


def member_derivative(code, values, times):
    """tD dpD/dtD: the inversion of s p(s), times tD."""
    kernel = laplace(code, values)
    return [float(t * invert_fast(lambda s: s * kernel(s), t)) for t in times]


for _kind in "ABCD":
    for _outer in ("AA", "KA", "KB"):
        _code = f"AAGAAA{_kind}{_outer}A"
        CURVES[_code] = lambda values, times, c=_code: member_curve(c, values, times)


# ---- The tests' tables ----------------------------------------------------------------------

BASE = {"17.1": 100, "17.2": 0, "72.1": 0.1, "72.2": 1e-4, "72.3": 2}
CASES = [
    ("AAGAAAAAAA", BASE),
    ("AAGAAAAAAA", {"17.1": 10, "17.2": 2, "72.1": 0.02, "72.2": 1e-6, "72.3": 5}),
    ("AAGAAAAKAA", dict(BASE, **{"10.1": 300})),
    ("AAGAAAAKBA", dict(BASE, **{"17.2": 1, "10.1": 500})),
    ("AAGAAABAAA", BASE),
    ("AAGAAABKAA", dict(BASE, **{"10.1": 400})),
    ("AAGAAABKBA", dict(BASE, **{"17.2": -1, "10.1": 300})),
    ("AAGAAACAAA", dict(BASE, **{"72.1": 0.01, "72.2": 1e-5})),
    ("AAGAAACKAA", dict(BASE, **{"10.1": 800})),
    ("AAGAAACKBA", dict(BASE, **{"10.1": 300})),
    ("AAGAAADAAA", dict(BASE, **{"17.2": 3})),
    ("AAGAAADKAA", dict(BASE, **{"10.1": 250})),
    ("AAGAAADKBA", dict(BASE, **{"10.1": 600})),
]
TIMES = [1, 100, 1e4, 1e6]
# Through the pseudo-steady valley: no storage, the cleats' storativity 0.05,
# the late storage 0.05 + 0.95 sigma.
VALLEY = ("AAGAAAAAAA", {"17.1": 0, "17.2": 0, "72.1": 0.05, "72.2": 1e-5, "72.3": 1})
VALLEY_TIMES = [10 ** (2 + k / 4) for k in range(17)]


def write_tables():
    write_curve_table(os.path.join(TESTS, "coalbed_curves.csv"), CASES, TIMES, member_curve)
    code, values = VALLEY
    pd = member_curve(code, values, VALLEY_TIMES)
    d = member_derivative(code, values, VALLEY_TIMES)
    with open(os.path.join(TESTS, "coalbed_valley.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["tD", "pD", "derivative"])
        for row in zip(VALLEY_TIMES, pd, d):
            w.writerow([repr(x) for x in row])


if __name__ == "__main__":
    write_tables()
