"""The steady state of a partially penetrating well beside bottom water or
under a gas cap, for the depths a user types: the layer's thickness h, the
depth of the open interval's top below the layer's top ("60.13") and the open
fraction b ("60.14"), lengths in well radii, kh = kv.

Written from the flow's source functions: the uniform-flux well of radius 1
open from z1 to z2 (depths below the top) in a layer whose one face is
no-flow and the other at the initial pressure has the vertical modes
cos or sin(nu pi z/h), nu = n - 1/2; each mode's radial flow from the
cylinder, p_n(r) = K0(lam r)/(lam K1(lam)), lam = nu pi/h, and the pressure
averaged over the open interval

  pD = 2/(b pi)^2 sum_n (f(lam z2) - f(lam z1))^2/nu^2 K0(lam)/(lam K1(lam)),

f = sin below a no-flow top, cos below a constant-pressure top. The same sum
with the line source K0(lam) in place of the cylinder's term is checked, as
the script runs, against the method of images: the line source's point
sources mirrored in the two faces (no-flow: the same sign, constant pressure:
the opposite), each segment's potential integrated in closed form over the
interval.

`python3 -m oracles.partial_depths` (run from tools/) writes
model/families/model37/tests/data/partial_depths.csv.
"""
import csv
import os

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "model", "families", "model37", "tests", "data",
                   "partial_depths.csv")


def modes(h, z1, z2, gas_cap, finite=True):
    b = (z2 - z1) / h
    f = mp.cos if gas_cap else mp.sin

    def term(n):
        nu = n - mp.mpf(1) / 2
        lam = nu * mp.pi / h
        radial = mp.besselk(0, lam) / (lam * mp.besselk(1, lam)) if finite else mp.besselk(0, lam)
        return (f(lam * z2) - f(lam * z1)) ** 2 / nu ** 2 * radial
    return 2 / (b * mp.pi) ** 2 * mp.nsum(term, [1, mp.inf])


def images(h, z1, z2, gas_cap, r=1):
    """The line source at radius r by images, the face at depth 0 no-flow and
    the one at h at constant pressure (or the other way round for the gas
    cap)."""
    def g(u):  # an antiderivative of asinh(u/r)
        return u * mp.asinh(u / r) - mp.sqrt(u * u + r * r)

    def segment(a, c):  # the segment [a, c] over the interval, both integrated
        return g(c - z1) - g(c - z2) - g(a - z1) + g(a - z2)
    top, bottom = (-1, 1) if gas_cap else (1, -1)

    def period(k):
        o = 4 * k * h
        return (segment(z1 + o, z2 + o) + top * segment(-z2 + o, -z1 + o) +
                bottom * segment(2 * h - z2 + o, 2 * h - z1 + o) +
                top * bottom * segment(2 * h + z1 + o, 2 * h + z2 + o))
    total = period(0) + mp.nsum(lambda k: period(k) + period(-k), [1, mp.inf])
    b = (z2 - z1) / h
    return total / (2 * b * b * h)


# (member, gas cap, h, depth of the interval's top, b): 10 to 40 of a thickness
# 100, and the interval in the middle.
CASES = [(m, cap, 100, d, 0.3)
         for m, cap in (("TModel2206", False), ("TModel2212", True), ("TModel3714", False),
                        ("TModel3715", True), ("TModelMPY322", False), ("TModelMPY319", True))
         for d in (10, 35)]


def write():
    mp.mp.dps = 20
    with open(OUT, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["member", "h", "depth", "b", "pD"])
        for member, cap, h, d, b in CASES:
            z1, z2 = mp.mpf(d), mp.mpf(d) + b * h
            line = modes(h, z1, z2, cap, finite=False)
            assert abs(line - images(h, z1, z2, cap)) < 1e-9 * line
            w.writerow([member, h, d, b, mp.nstr(modes(h, z1, z2, cap), 12)])


if __name__ == "__main__":
    write()
