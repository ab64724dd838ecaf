"""The homogeneous family, transcribed independently of the C++:

- the well with storage CD and skin S, 1/(s (u K1(u)/K0(u) + CD s)), u = sqrt(s) e^-S,
  inverted by Talbot's method at 30 digits;
- the circles as a 2 x 2 linear system for A K0 + B I0 in effective well radii
  (the C++ carries the outer coefficient inward instead);
- the bounded members: the images of the reflection generator (images.py)
  inside storage and skin, inverted once.

curve(code, values, times) of curves.py reaches the members registered here
(by model code); values are the member's dimensionless values by code, times
the tD of its DimensionlessPressure. `python3 -m oracles.homogeneous` (run from
tools/) writes the tables of the homogeneous family's tests.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np

from .curves import CURVES
from .images import coupled_curve, wedge_closes
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model1", "tests", "data")

# ---- Kernels in Laplace space --------------------------------------------------------


def root_kernel(cd, skin):
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def f(s):
        u = mp.sqrt(s) * mp.e ** (-skin)
        return 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + cd * s))
    return f


def circle_kernel(cd, skin, reD, closed):
    """p = A K0(u r) + B I0(u r), r in effective well radii, from the system of
    its two conditions: the well's flux is the rate less what storage takes, the
    outer circle no-flow or at constant pressure; pw = p(1)."""
    cd, skin, reD = mp.mpf(cd), mp.mpf(skin), mp.mpf(reD)

    def f(s):
        u = mp.sqrt(s) * mp.e ** (-skin)
        k0, k1, i0, i1 = mp.besselk(0, u), mp.besselk(1, u), mp.besseli(0, u), mp.besseli(1, u)
        g = u * reD
        # -r dp/dr at r = 1: u (A K1 - B I1) = 1/s - CD s (A K0 + B I0)
        row1 = [u * k1 + cd * s * k0, -u * i1 + cd * s * i0]
        row2 = [-mp.besselk(1, g), mp.besseli(1, g)] if closed else [mp.besselk(0, g),
                                                                    mp.besseli(0, g)]
        # Cramer's rule: the outer row spans e^-g to e^g, which a pivoting
        # elimination takes for singular.
        det = row1[0] * row2[1] - row1[1] * row2[0]
        a = row2[1] / (s * det)
        b = -row2[0] / (s * det)
        return a * k0 + b * i0
    return f


def invert_curve(kernel, times):
    # 20 digits: far more than the benches' and fits' 0.3 %, at half the time of 30.
    return [float(invert(kernel, t, dps=20)) for t in times]


# ---- Members ---------------------------------------------------------------------------

def _member(geometry, sides, codes, degrees=0, layout=0):
    """A bounded member: the images inside storage and skin, inverted once (the
    exact wedge, which has no images, is the program's own Laplace form and has
    no transcription here)."""
    if geometry == "wedge" and not wedge_closes(degrees, sides):
        return None

    def curve(values, times):
        d = [float(values[c]) for c in codes]
        return coupled_curve(geometry, sides, d, float(values["9.1"]), float(values["17.2"]),
                             times, degrees, layout)
    return curve


def _closed_channel(values, times):
    """The closed channel whose distances are in effective well radii."""
    face = math.exp(-float(values["17.2"]))
    d = [float(values[c]) * face for c in TWO]
    return coupled_curve("strip", "NN", d, float(values["9.1"]), float(values["17.2"]), times)


def _root(values, times):
    return invert_curve(root_kernel(values["9.1"], values["17.2"]), times)


def _circle(closed):
    def curve(values, times):
        return invert_curve(circle_kernel(values["9.1"], values["17.2"], values["9.8"], closed),
                            times)
    return curve


TWO = ("9.4", "9.5")
MEMBERS = {
    "AAAAAAAAAA": _root,
    "AAAAAAABAA": _member("line", "N", ("9.3",)),
    "AAAAAAABBA": _member("line", "P", ("9.3",)),
    "AAAAAAACAA": _closed_channel,
    "AAAAAAACBA": _member("strip", "PP", TWO),
    "AAAAAAACCA(屏蔽)": _member("strip", "NP", TWO),
    "AAAAAAACDA（屏蔽）": _member("strip", "PN", TWO),
    "AAAAAAAKAA": _circle(True),
    "AAAAAAAKBA": _circle(False),
    "AAAAAAAJAA": _member("rectangle", "NNNN", ("9.4", "9.5", "9.6", "9.7"), layout=1),
}
for _code, _sides in [("AAAAAAADAA", "NNN"), ("AAAAAAADBA", "PPP"), ("AAAAAAADGA", "PNP"),
                      ("AAAAAAADFA", "NPN"), ("AAAAAAADCA", "NPP"), ("AAAAAAADDA", "PNN"),
                      ("AAAAAAADGA11", "PPN"), ("AAAAAAADEA", "NNP")]:
    MEMBERS[_code] = _member("U", _sides, ("9.4", "9.5", "9.6"))
for _code, _sides in [("AAAAAAAJBA", "PPPP"), ("AAAAAAAJEA（屏蔽）", "NPPP"),
                      ("AAAAAAAJIA", "PNNN"), ("AAAAAAAJKA（屏蔽）", "NPNP"), ("AAAAAAAJOA", "NNPP")]:
    MEMBERS[_code] = _member("rectangle", _sides, ("9.4", "9.5", "9.6", "9.7"))
for _letter, _degrees in [("H", 30), ("G", 60), ("F", 90), ("E", 120)]:
    for _mix, _sides in [("A", "NN"), ("B", "PP"), ("C", "NP"), ("D", "PN")]:
        _code = "AAAAAAA" + _letter + _mix + "A"
        if _code in ("AAAAAAAHDA", "AAAAAAAGCA"):
            _code += "(未提供)"
        if _member("wedge", _sides, TWO, _degrees):
            MEMBERS[_code] = _member("wedge", _sides, TWO, _degrees)
CURVES.update(MEMBERS)

# ---- The homogeneous family's test tables --------------------------------------------------


def write_root():
    times = [0.1, 0.3, 1, 3, 10, 30, 100, 300, 1e3, 3e3, 1e4, 1e5, 1e6, 1e7, 1e8]
    h = mp.mpf("0.01")
    with open(os.path.join(TESTS, "root_inversion.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["CD", "S", "tD", "pD", "dpD"])
        for cd, skin in [(0, 0), (100, 0), (1000, 5), (10, -2), (1e4, 10)]:
            f = root_kernel(cd, skin)
            for t in times:
                t = mp.mpf(t)
                with mp.workdps(30):
                    p = invert(f, t)
                    dp = (invert(f, t * mp.e ** h) - invert(f, t * mp.e ** (-h))) / (2 * h)
                w.writerow([cd, skin, mp.nstr(t, 6), mp.nstr(p, 15), mp.nstr(dp, 15)])


# A drawdown of the closed U (TModel131) for the stand-in's fit test: 1000 h at
# 20 m3/d, k 0.05 um2, S 2, C 0.01 m3/MPa, the three sides 60, 120 and 180 m
# away: storage, two cycles of radial flow, the sides one after another and the
# linear flow of the U.
DRAWDOWN_BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
DRAWDOWN_X = [0.05, 2.0, 0.01, 60.0, 120.0, 180.0]
DRAWDOWN_HOURS = 1000.0


def drawdown(curve, x, values, hours=DRAWDOWN_HOURS, first=1e-3, points=91):
    """A drawdown at 20 m3/d from 30 MPa for the stand-in's fit tests: the
    member's curve (values by code, distances in well radii) at the times of a
    log grid from first to hours, in the units of DRAWDOWN_BASIC; x is the
    member's variable list (k, S, C, ...) that the fit is to recover."""
    b = DRAWDOWN_BASIC
    k = x[0]
    c0t = 3.6 * k / (b["phi"] * b["miu"] * b["Ct"] * b["rw"] ** 2)
    c0p = k * b["h"] / (0.001842 * b["miu"] * b["B"])
    rate, p_init = 20.0, 30.0
    t = [float(v) for v in np.logspace(math.log10(first), math.log10(hours), points)]
    pd = curve(values, [c0t * v for v in t])
    return {"BasicPar": b, "x": x, "values": values, "C0t": c0t, "C0p": c0p,
            "Flow_Period_Time": [hours], "Flow_Period_Rate": [rate], "Pinitial": p_init,
            "t": [0.0] + t, "p": [p_init] + [p_init - rate * v / c0p for v in pd]}


def storage_cd(c):
    """The dimensionless storage of C m3/MPa in DRAWDOWN_BASIC."""
    b = DRAWDOWN_BASIC
    return c / (2 * math.pi * b["phi"] * b["Ct"] * b["h"] * b["rw"] ** 2)


def write_drawdown(name, data):
    import json
    path = os.path.join(HERE, "..", "..", "Python", "outside", "Tallowin", "tests", "data", name)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


def write_closed_u_drawdown():
    k, skin, c, d1, d2, d3 = DRAWDOWN_X
    rw = DRAWDOWN_BASIC["rw"]
    values = {"9.1": storage_cd(c), "17.2": skin, "9.4": d1 / rw, "9.5": d2 / rw, "9.6": d3 / rw}
    write_drawdown("closed_u_drawdown.json", drawdown(MEMBERS["AAAAAAADAA"], DRAWDOWN_X, values))


def main():
    write_root()
    write_closed_u_drawdown()


if __name__ == "__main__":
    main()
