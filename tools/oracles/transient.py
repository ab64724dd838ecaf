"""The dual-porosity families with transient interporosity flow (model11,
model11F, model11H), transcribed independently of the C++. The matrix blocks
feed the fractures by transient diffusion; the fracture system's transfer
function is the textbook one for each block shape:

- slabs:   f = omega + sqrt(lambda (1 - omega)/(3 s)) tanh(sqrt(3 (1 - omega) s/lambda)),
- spheres: f = omega + (lambda/(5 s)) (g coth g - 1),  g = sqrt(15 (1 - omega) s/lambda),

and the rest is as for the pseudo-steady families (dualporosity.py): the well
with storage CD and skin S, 1/(s (x K1(x)/K0(x) + CD s)), x = sqrt(s f(s)) e^-S,
inverted by Talbot's method at 20 digits (the H law on the real axis by
mpmath's Stehfest); the circles by media.py's circle in the same medium; the
bounded members by the reflection generator (images.py) in the same medium,
inside storage and skin, inverted once; the wedges without a closed image
system by the exact wedge's series.

A curve's values may carry "BlockShape" (1 spheres, the default, or 2 slabs),
as the program's block-shape setting.

`python3 -m oracles.transient` (run from tools/) writes the tables of the
model11 family's tests and the stand-in's slab drawdown.
"""
import csv
import os

import mpmath as mp
import numpy as np

from . import dualporosity
from .curves import CURVES
from .dualporosity import invert_curve
from .images import coupled_curve, exact_wedge_curve, wedge_closes
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model11", "tests", "data")


def shape_name(values):
    return "slab" if int(values.get("BlockShape", 1)) == 2 else "sphere"


def complex_medium(shape, omega, lam):
    """f(s) at a complex numpy array of s (the image curves' double precision)."""
    def slab(s):
        return omega + np.sqrt(lam * (1 - omega) / (3 * s)) * np.tanh(
            np.sqrt(3 * (1 - omega) * s / lam))

    def sphere(s):
        g = np.sqrt(15 * (1 - omega) * s / lam)
        return omega + lam / (5 * s) * (g / np.tanh(g) - 1)
    return slab if shape == "slab" else sphere


def root_kernel(shape, cd, skin, omega, lam, storage=None):
    """The well in the transient medium (dualporosity.py's well with that f)."""
    return dualporosity.root_kernel(cd, skin, omega, lam, storage, medium=shape)


def circle_kernel(shape, cd, skin, omega, lam, reD, closed, storage=None):
    return dualporosity.circle_kernel(cd, skin, omega, lam, reD, closed, storage, medium=shape)


def _storage(kind, values):
    return (kind, values["60.8"], values["60.9"]) if kind else None


def _medium(values):
    return float(values["19.2"]), float(values["19.3"])


def _root(kind):
    def curve(values, times):
        omega, lam = _medium(values)
        return invert_curve(root_kernel(shape_name(values), values["9.1"], values["17.2"], omega,
                                        lam, _storage(kind, values)), times, kind == "H")
    return curve


def _circle(kind, closed):
    def curve(values, times):
        omega, lam = _medium(values)
        return invert_curve(circle_kernel(shape_name(values), values["9.1"], values["17.2"],
                                          omega, lam, values["9.8"], closed,
                                          _storage(kind, values)), times, kind == "H")
    return curve


def _member(geometry, sides, codes, degrees=0):
    """A bounded member of constant storage: the reflection generator's images in
    the transient medium inside storage and skin; the wedges without a closed
    image system by the exact wedge's series. The 120-degree wedges hold the
    well on the bisector, the first distance from each side."""
    def curve(values, times):
        omega, lam = _medium(values)
        medium = complex_medium(shape_name(values), omega, lam)
        d = [float(values[c]) for c in codes]
        if geometry == "wedge" and degrees == 120:
            d[1] = d[0]
        cd, skin = float(values["9.1"]), float(values["17.2"])
        if geometry == "wedge" and not wedge_closes(degrees, sides):
            return exact_wedge_curve(degrees, sides, d[0], d[1], cd, skin, times, medium=medium)
        return coupled_curve(geometry, sides, d, cd, skin, times, degrees, 0, medium=medium)
    return curve


TWO = ("9.4", "9.5")
FOUR = ("9.4", "9.5", "9.6", "9.7")
MEMBERS = {}
for _letter, _kind in (("A", None), ("B", "F"), ("C", "H")):
    _head = "AAAA" + _letter + "AC"
    MEMBERS[_head + "AAA"] = _root(_kind)
    MEMBERS[_head + "KAA"] = _circle(_kind, True)
    MEMBERS[_head + "KBA"] = _circle(_kind, False)
MEMBERS["AAAAAACBAA"] = _member("line", "N", ("9.3",))
MEMBERS["AAAAAACBBA"] = _member("line", "P", ("9.3",))
for _mix, _sides in [("A", "NN"), ("B", "PP"), ("C", "NP")]:
    MEMBERS["AAAAAACC" + _mix + "A"] = _member("strip", _sides, TWO)
for _mix, _sides in [("A", "NNN"), ("B", "PPP"), ("F", "PNP"), ("E", "NPN"), ("C", "NPP"),
                     ("D", "PNN")]:
    MEMBERS["AAAAAACD" + _mix + "A"] = _member("U", _sides, ("9.4", "9.5", "9.6"))
for _mix, _sides in [("A", "NNNN"), ("B", "PPPP"), ("C", "NPPP"), ("D", "PNNN"), ("E", "NPNP"),
                     ("F", "NNPP")]:
    MEMBERS["AAAAAACJ" + _mix + "A"] = _member("rectangle", _sides, FOUR)
for _letter, _degrees in [("H", 30), ("G", 60), ("F", 90), ("E", 120)]:
    for _mix, _sides in [("A", "NN"), ("B", "PP"), ("C", "NP")]:
        MEMBERS["AAAAAAC" + _letter + _mix + "A"] = _member("wedge", _sides, TWO, _degrees)
CURVES.update(MEMBERS)

# ---- The model11 family's test tables ---------------------------------------------------

ROOT_TIMES = [0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]
# (shape, CD, S, omega, lambda)
ROOT_CASES = [("slab", 0, 0, 0.01, 1e-6), ("sphere", 0, 0, 0.01, 1e-6),
              ("slab", 100, 1, 0.1, 1e-5), ("sphere", 1000, 5, 0.05, 1e-7),
              ("slab", 10, -2, 0.3, 1e-4), ("sphere", 1e4, 3, 0.001, 1e-8)]


def write_root():
    with open(os.path.join(TESTS, "root_inversion.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["shape", "CD", "S", "omega", "lambda", "tD", "pD"])
        for shape, cd, skin, omega, lam in ROOT_CASES:
            f = root_kernel(shape, cd, skin, omega, lam)
            for t in ROOT_TIMES:
                w.writerow([shape, cd, skin, omega, lam, t, mp.nstr(invert(f, t, dps=30), 15)])


# Bounded members, both shapes: (code, dimensionless values, times).
MEMBER_TIMES = [1e3, 1e4, 1e5, 1e6, 1e7]
MEMBER_CASES = [
    ("AAAAAACBAA", {"9.3": 300.0}),
    ("AAAAAACBBA", {"9.3": 100.0}),
    ("AAAAAACCAA", {"9.4": 100.0, "9.5": 250.0}),
    ("AAAAAACDFA", {"9.4": 100.0, "9.5": 150.0, "9.6": 300.0}),
    ("AAAAAACHAA", {"9.4": 100.0, "9.5": 180.0}),
    ("AAAAAACGCA", {"9.4": 60.0, "9.5": 100.0}),
    ("AAAAAACEBA", {"9.4": 60.0, "9.5": 100.0}),
    ("AAAAAACKAA", {"9.8": 500.0}),
    ("AAAAAACKBA", {"9.8": 500.0}),
    ("AAAAAACJAA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
    ("AAAAAACJEA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
]
MEMBER_MEDIUM = {"9.1": 1000.0, "17.2": 2.0, "19.2": 0.05, "19.3": 1e-6}


def write_members():
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "shape", "values", "tD", "pD"])
        for shape in (1, 2):
            for code, own in MEMBER_CASES:
                values = dict(MEMBER_MEDIUM, **own)
                text = " ".join(f"{k}={v!r}" for k, v in values.items())
                curve = CURVES[code](dict(values, BlockShape=shape), MEMBER_TIMES)
                for t, p in zip(MEMBER_TIMES, curve):
                    w.writerow([code, shape, text, t, repr(p)])


# The H root (TModel11H) at its list's defaults, both shapes, across its storage
# hump (near tD 12) and after it.
H_ROOT_VALUES = {"9.1": 100.0, "17.2": 0.0, "60.8": 20.0, "60.9": 10.0, "19.3": 1e-5,
                 "19.2": 0.1}
H_ROOT_TIMES = [1.0, 3.0, 6.0, 12.6, 25.0, 50.0, 100.0, 1e3, 1e5]


def write_h_root():
    with open(os.path.join(TESTS, "h_root_hump.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["shape", "tD", "pD"])
        for shape in (1, 2):
            curve = CURVES["AAAACACAAA"](dict(H_ROOT_VALUES, BlockShape=shape), H_ROOT_TIMES)
            for t, p in zip(H_ROOT_TIMES, curve):
                w.writerow([shape, t, repr(p)])


# A drawdown of the closed circle (TModel1161) with slab blocks for the
# stand-in's fit test: the pseudo-steady circle's drawdown (dualporosity.py) with
# the slab medium.
def write_slab_circle_drawdown():
    dualporosity.write_closed_circle_drawdown(MEMBERS["AAAAAACKAA"], "slab_circle_drawdown.json",
                                              {"BlockShape": 2})


# A drawdown of the slab-block well for the straight-line analysis: 50 m3/d, k
# 0.05 um2, h 10 m, B 1, mu 1 mPa s, phi 0.1, Ct 1e-3 1/MPa, rw 0.1 m, S 2, no
# storage, omega 0.01 and lambda 1e-10, ten points a decade from tD 100 to 1e13:
# the fracture-system line (to tD 1e3), the halved slope, the total-system line
# (from tD 1e11).
ANALYSIS_DRAWDOWN = {"q": 50.0, "k": 0.05, "h": 10.0, "B": 1.0, "mu": 1.0, "phi": 0.1,
                     "Ct": 1e-3, "rw": 0.1, "S": 2.0, "omega": 0.01, "lambda": 1e-10}


def write_analysis_drawdown():
    d = ANALYSIS_DRAWDOWN
    time_factor = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pressure_factor = d["q"] * 0.001842 * d["mu"] * d["B"] / (d["k"] * d["h"])
    f = root_kernel("slab", 0, d["S"], d["omega"], d["lambda"])
    with open(os.path.join(TESTS, "analysis_drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t_hours", "dp_MPa"])
        for i in range(111):
            td = 10 ** (2 + i / 10)
            w.writerow([repr(td / time_factor),
                        mp.nstr(pressure_factor * invert(f, td, dps=25), 15)])


TABLES = {"root": write_root, "members": write_members, "drawdown": write_slab_circle_drawdown,
          "analysis": write_analysis_drawdown, "h_root": write_h_root}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
