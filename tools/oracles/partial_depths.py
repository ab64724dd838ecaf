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
model/families/model37/tests/data/partial_depths.csv; `... partial_depths
gauge` the scenario suite's drawdown of such a well (write_gauge).
"""
import csv
import os
import random
import sys

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "model", "families", "model37", "tests", "data",
                   "partial_depths.csv")


def modes(h, z1, z2, gas_cap, finite=True):
    """The steady pD of the modes' sum: the cylinder's (finite) summed directly
    over four million modes in double precision (its terms fall only as
    n^-3 and oscillate, which extrapolation misjudges; the rest is below
    2 h/(pi n^2)), the line source's (K0, falling as e^(-lam)) by mpmath's
    nsum."""
    b = (z2 - z1) / h
    if finite:
        import numpy as np
        from scipy.special import kve

        nu = np.arange(1, 4_000_001) - 0.5
        lam = nu * np.pi / float(h)
        f = np.cos if gas_cap else np.sin
        weights = (f(lam * float(z2)) - f(lam * float(z1))) ** 2 / nu ** 2
        return 2 / (float(b) * np.pi) ** 2 * np.sum(weights * kve(0, lam) / (lam * kve(1, lam)))
    f = mp.cos if gas_cap else mp.sin

    def term(n):
        nu = n - mp.mpf(1) / 2
        lam = nu * mp.pi / h
        return (f(lam * z2) - f(lam * z1)) ** 2 / nu ** 2 * mp.besselk(0, lam)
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
            w.writerow([member, h, d, b, repr(modes(h, z1, z2, cap))])


def laplace_well(h, z1, z2, cd, terms=40000):
    """The wellbore pressure in Laplace space of the uniform-flux cylinder
    beside bottom water (tD on rw), in complex double precision: each mode's
    radial flow at eps = sqrt(lam^2 + s), K0(eps)/(eps K1(eps)) (SciPy's
    scaled functions), the modes as above summed to `terms` (the rest below
    2 h/(pi terms^2) of pD), the storage on the whole, p/(1 + CD s^2 p)."""
    import numpy as np
    from scipy.special import kve

    b = (z2 - z1) / h
    nu = np.arange(1, terms + 1) - 0.5
    lam = nu * np.pi / h
    weights = (np.sin(lam * z2) - np.sin(lam * z1)) ** 2 / nu ** 2

    def p(s):
        eps = np.sqrt(lam * lam + s)
        pr = 2 / (b * np.pi) ** 2 * np.sum(weights * kve(0, eps) / (eps * kve(1, eps))) / s
        return pr / (1 + cd * s * s * pr)
    return p


# A drawdown of 50 h at 20 m3/d of a well open from 1 to 4 m below the top of a
# layer of 10 m with bottom water (rw 0.1 m: 10 to 40 of 100 radii), kh = kv =
# 0.05 um2, no skin, C 0.001 m3/MPa; the metric constants and the noise of the
# suite's gauges (scenario_gauges.py).
GAUGE = dict(k=0.05, c=0.001, h=10.0, phi=0.2, mu=1.0, b=1.2, ct=1e-3, rw=0.1, depth=1.0,
             open=0.3)
GAUGE_PI, GAUGE_RATE, GAUGE_END = 30.0, 20.0, 50.0


def write_gauge(name="bottom-water-partial.txt"):
    from . import scenario_gauges as sg
    from .fractures import talbot

    w = GAUGE
    h, z1 = w["h"] / w["rw"], w["depth"] / w["rw"]
    z2 = z1 + w["open"] * h
    cd = 0.1592 * w["c"] / (w["phi"] * w["ct"] * w["h"] * w["rw"] ** 2)
    time_factor = 3.6 * w["k"] / (w["phi"] * w["mu"] * w["ct"] * w["rw"] ** 2)
    pressure_factor = 1.842e-3 * w["mu"] * w["b"] / (w["k"] * w["h"])
    times = sg.sample_times([0.0], GAUGE_END, 80, first=0.001)
    p = laplace_well(h, z1, z2, cd)
    # Abate and Valko's fixed Talbot contour (fractures.talbot), 32 nodes.
    pd = [talbot(p, time_factor * t)[0] for t in times]
    rng = random.Random(11)
    lines = ["Time(h) Pressure(MPa)", "%.6f %.6f" % (0.0, GAUGE_PI)]
    for t, value in zip(times, pd):
        drop = GAUGE_RATE * pressure_factor * value
        lines.append("%.6f %.6f" % (t, GAUGE_PI - drop + rng.gauss(0.0, 1e-3 * drop)))
    path = os.path.join(sg.OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    sg.write_rates("bottom-water-partial-rates.txt", [(0.0, GAUGE_RATE)], GAUGE_END)
    print("%s: %d points, CD %.2f, late pD %.4f" % (path, len(times) + 1, cd, pd[-1]))


if __name__ == "__main__":
    if sys.argv[1:] == ["gauge"]:
        write_gauge()
    else:
        write()
