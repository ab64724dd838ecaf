"""The multi-well family, transcribed independently of the C++ from the physics:

- the neighbour circle: p = A K0(u r) + B I0(u r) in effective well radii, the
  well's flux the rate less what storage takes, and at the circle either a
  prescribed radial flux (a share of the well's rate entering, or leaving) or a
  prescribed pressure; the 2 x 2 system solved by Cramer's rule; pw = p(1);
- the superposition of two line sources in real time (an offset well that
  starts later), each inverted by itself at 30 digits.

`python3 -m oracles.multiwell` (run from tools/) writes the tables of the
family's tests.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model20", "tests", "data")


def neighbour_circle(cd, skin, reD, inflow=0, pressure=None):
    """The well at the centre of a circle of reD effective well radii. With
    pressure None a flux of `inflow` times the well's rate enters through the
    circle (-r dp/dr = inflow/s there); else the circle is held at pD = pressure."""
    cd, skin, reD = mp.mpf(cd), mp.mpf(skin), mp.mpf(reD)

    def f(s):
        u = mp.sqrt(s) * mp.e ** (-skin)
        k0, k1, i0, i1 = mp.besselk(0, u), mp.besselk(1, u), mp.besseli(0, u), mp.besseli(1, u)
        g = u * reD
        # At the well: u (A K1 - B I1) = 1/s - CD s (A K0 + B I0).
        row1 = [u * k1 + cd * s * k0, -u * i1 + cd * s * i0]
        rhs1 = 1 / s
        if pressure is None:
            # -r dp/dr at reD: g (A K1(g) - B I1(g)) = inflow/s.
            row2 = [g * mp.besselk(1, g), -g * mp.besseli(1, g)]
            rhs2 = mp.mpf(inflow) / s
        else:
            row2 = [mp.besselk(0, g), mp.besseli(0, g)]
            rhs2 = mp.mpf(pressure) / s
        det = row1[0] * row2[1] - row1[1] * row2[0]
        a = (rhs1 * row2[1] - row1[1] * rhs2) / det
        b = (row1[0] * rhs2 - rhs1 * row2[0]) / det
        return a * k0 + b * i0
    return f


def invert_curve(kernel, times, dps=30):
    return [float(invert(kernel, t, dps=dps)) for t in times]


def _circle_member(kind):
    def curve(values, times):
        cd, skin, reD = (values[c] for c in ("9.1", "17.2", "9.12"))
        if kind == "ratio":
            kernel = neighbour_circle(cd, skin, reD, inflow=values["32.11"])
        elif kind == "flux":
            kernel = neighbour_circle(cd, skin, reD, inflow=-mp.mpf(values["42.7"]))
        else:
            kernel = neighbour_circle(cd, skin, reD, pressure=-mp.mpf(values["42.7"]))
        return invert_curve(kernel, times, dps=20)
    return curve


CURVES.update({
    "AAAAAAAAAB": _circle_member("ratio"),
    "AAAAAAAKAB": _circle_member("flux"),
    "AAAAAAAKBB": _circle_member("pressure"),
})

def tested_well(cd, skin):
    """The tested well's own pressure and, for a unit source d well radii away,
    its field at the tested well: the source's cylinder K0(d sqrt s)/(s u K1(u))
    with the tested well's sandface rate the rate less what storage takes,
    pw = (p_own + p_source) / (1 + CD s^2 p_own)."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def parts(s):
        u = mp.sqrt(s) * mp.e ** (-skin)
        base = s * u * mp.besselk(1, u)
        return u, base, mp.besselk(0, u) / base

    def own(s):
        _, _, p = parts(s)
        return p / (1 + cd * s * s * p)

    def source(d):
        def f(s):
            _, base, p = parts(s)
            return mp.besselk(0, mp.mpf(d) * mp.sqrt(s)) / base / (1 + cd * s * s * p)
        return f
    return own, source


def shifted_superposition(cd, skin, d, weight, shift, times):
    """The tested well plus an offset well that starts at the dimensionless time
    `shift`, each inverted on its own, the offset term at t - shift."""
    own, source = tested_well(cd, skin)
    f = source(d)
    out = []
    for t in times:
        p = invert(own, t, dps=30)
        if t > shift:
            p += mp.mpf(weight) * invert(f, t - shift, dps=30)
        out.append(float(p))
    return out


# ---- Tables --------------------------------------------------------------------------------


def write_circles():
    cases = [
        ("TModel20", {"9.1": 100, "17.2": 0, "32.11": 0.5, "9.12": 1000}),
        ("TModel20", {"9.1": 10, "17.2": 2, "32.11": 1, "9.12": 300}),
        ("TModel20", {"9.1": 1000, "17.2": -1, "32.11": 0, "9.12": 200}),
        ("TModel201", {"9.1": 100, "17.2": 1, "42.7": 0.3, "9.12": 500}),
        ("TModel201", {"9.1": 1, "17.2": 0, "42.7": -2, "9.12": 100}),
        ("TModel202", {"9.1": 100, "17.2": 0, "42.7": 0, "9.12": 1000}),
        ("TModel202", {"9.1": 10, "17.2": 3, "42.7": 2, "9.12": 2000}),
    ]
    kinds = {"TModel20": "ratio", "TModel201": "flux", "TModel202": "pressure"}
    times = [1e-2, 1, 100, 1e4, 1e5, 1e6, 1e7]
    with open(os.path.join(TESTS, "circle_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["class", "values", "tD", "pD"])
        for cls, values in cases:
            p = _circle_member(kinds[cls])(values, times)
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for t, v in zip(times, p):
                w.writerow([cls, text, t, mp.nstr(v, 15)])


def write_offsets():
    cases = [(0, 0, 50, 1, 1e3), (100, 2, 200, -0.5, 1e4), (10, -1, 30, 2, 300)]
    times = [10, 300, 1e3, 3e3, 1e4, 1e5, 1e6, 1e7]
    with open(os.path.join(TESTS, "offset_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["CD", "S", "d", "weight", "shift", "tD", "pD"])
        for cd, skin, d, weight, shift in cases:
            p = shifted_superposition(cd, skin, d, weight, shift, times)
            for t, v in zip(times, p):
                w.writerow([cd, skin, d, weight, shift, t, mp.nstr(v, 15)])


if __name__ == "__main__":
    import sys
    if "offsets" in sys.argv[1:]:
        write_offsets()
    else:
        write_circles()
        write_offsets()
