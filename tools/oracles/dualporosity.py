"""The dual-porosity families with pseudo-steady interporosity flow (model3,
model3F, model3H), transcribed independently of the C++:

- the Warren-Root well with storage CD and skin S,
  1/(s (x K1(x)/K0(x) + CD s)), x = sqrt(s f(s)) e^-S,
  f(s) = (lambda + omega (1 - omega) s)/(lambda + (1 - omega) s),
  inverted by Talbot's method at 30 digits;
- the changing storage as the early/late factor of storage.py on that kernel
  (the H law on the real axis, by mpmath's Stehfest);
- the circles by media.py's circle in the same medium;
- the bounded members by the reflection generator (images.py) in the same
  medium, inside storage and skin, inverted once; the wedges without a closed
  image system by the exact wedge's series (images.py, double precision).

`python3 -m oracles.dualporosity` (run from tools/) writes the tables of the
model3 family's tests.
"""
import csv
import math
import os

import mpmath as mp

from .curves import CURVES
from .images import coupled_curve, exact_wedge_curve, pss_dual_porosity, wedge_closes
from .inversion import invert
from .media import circle_well_term, transfer, well_term
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model3", "tests", "data")


def root_kernel(cd, skin, omega, lam, storage=None, medium="pss"):
    """The Warren-Root well (or another dual-porosity medium of media.transfer);
    storage = (kind, CaD, alphaD) multiplies it by the early/late
    changing-storage factor."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)
    f = transfer(medium, omega, lam)

    def p(s):
        value = well_term(s, f, cd, skin)
        if storage:
            kind, ca, alpha = storage
            value *= early_late(kind, s, cd, mp.mpf(alpha), mp.mpf(ca))
        return value
    return p


def circle_kernel(cd, skin, omega, lam, reD, closed, storage=None, medium="pss"):
    f = transfer(medium, omega, lam)

    def p(s):
        value = circle_well_term(s, f, mp.mpf(cd), mp.mpf(skin), mp.mpf(reD),
                                 "closed" if closed else "cp")
        if storage:
            kind, ca, alpha = storage
            value *= early_late(kind, s, mp.mpf(cd), mp.mpf(alpha), mp.mpf(ca))
        return value
    return p


_KERNEL = None


def _stehfest_at(t):
    return float(invert(_KERNEL, t, method="stehfest", dps=15))


def invert_curve(kernel, times, h_type=False):
    """pD at each tD: Talbot at 20 digits, or for the H law on the real axis
    mpmath's Stehfest at 15 digits (its term count follows the precision; within
    1e-8 of 40 digits on the H root's table), three times at once."""
    if not h_type:
        return [float(invert(kernel, t, dps=20)) for t in times]
    global _KERNEL
    _KERNEL = kernel
    import multiprocessing
    with multiprocessing.get_context("fork").Pool(3) as pool:
        return pool.map(_stehfest_at, times)


def _storage(kind, values):
    return (kind, values["60.8"], values["60.9"]) if kind else None


def _medium(values):
    return float(values["19.2"]), float(values["19.3"])


def _root(kind):
    def curve(values, times):
        omega, lam = _medium(values)
        return invert_curve(root_kernel(values["9.1"], values["17.2"], omega, lam,
                                        _storage(kind, values)), times, kind == "H")
    return curve


def _circle(kind, closed):
    def curve(values, times):
        omega, lam = _medium(values)
        return invert_curve(circle_kernel(values["9.1"], values["17.2"], omega, lam,
                                          values["9.8"], closed, _storage(kind, values)),
                            times, kind == "H")
    return curve


def _member(geometry, sides, codes, degrees=0):
    """A bounded member of constant storage: the images of the reflection
    generator in the Warren-Root medium inside storage and skin; the wedges
    without a closed image system by the exact wedge's series. The 120-degree
    wedges hold the well on the bisector, the first distance from each side."""
    if geometry == "wedge" and not wedge_closes(degrees, sides):
        def exact(values, times):
            omega, lam = _medium(values)
            d = [float(values[c]) for c in codes]
            if degrees == 120:
                d[1] = d[0]
            return exact_wedge_curve(degrees, sides, d[0], d[1], float(values["9.1"]),
                                     float(values["17.2"]), times,
                                     medium=pss_dual_porosity(omega, lam))
        return exact

    def curve(values, times):
        omega, lam = _medium(values)
        d = [float(values[c]) for c in codes]
        return coupled_curve(geometry, sides, d, float(values["9.1"]), float(values["17.2"]),
                             times, degrees, 0, medium=pss_dual_porosity(omega, lam))
    return curve


TWO = ("9.4", "9.5")
FOUR = ("9.4", "9.5", "9.6", "9.7")
MEMBERS = {
    "AAAAAABAAA": _root(None),
    "AAAABABAAA": _root("F"),
    "AAAACABAAA": _root("H"),
    "AAAAAABBAA": _member("line", "N", ("9.3",)),
    "AAAAAABBBA": _member("line", "P", ("9.3",)),
    "AAAAAABCAA": _member("strip", "NN", TWO),
    "AAAAAABCBA": _member("strip", "PP", TWO),
    "AAAAAABKAA": _circle(None, True),
    "AAAAAABKBA": _circle(None, False),
    "AAAABABKAA": _circle("F", True),
    "AAAABABKBA": _circle("F", False),
    "AAAACABKAA": _circle("H", True),
    "AAAACABKBA": _circle("H", False),
}
for _code, _sides in [("AAAAAABDAA", "NNN"), ("AAAAAABDBA", "PPP"), ("AAAAAABDFA", "PNP"),
                      ("AAAAAABDEA", "NPN"), ("AAAAAABDCA", "NPP"), ("AAAAAABDDA", "PNN")]:
    MEMBERS[_code] = _member("U", _sides, ("9.4", "9.5", "9.6"))
for _code, _sides in [("AAAAAABJAA", "NNNN"), ("AAAAAABJBA", "PPPP"), ("AAAAAABJCA", "NPPP"),
                      ("AAAAAABJDA", "PNNN"), ("AAAAAABJEA", "NPNP"), ("AAAAAABJFA", "NNPP")]:
    MEMBERS[_code] = _member("rectangle", _sides, FOUR)
for _letter, _degrees in [("H", 30), ("G", 60), ("F", 90), ("E", 120)]:
    for _mix, _sides in [("A", "NN"), ("B", "PP"), ("C", "NP")]:
        MEMBERS["AAAAAAB" + _letter + _mix + "A"] = _member("wedge", _sides, TWO, _degrees)
CURVES.update(MEMBERS)

# ---- The model3 family's test tables ----------------------------------------------------

ROOT_TIMES = [0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]
# (CD, S, omega, lambda)
ROOT_CASES = [(0, 0, 0.01, 1e-6), (100, 0, 0.1, 1e-5), (1000, 5, 0.05, 1e-7),
              (10, -2, 0.3, 1e-4), (1e4, 3, 0.001, 1e-8)]


def write_root():
    with open(os.path.join(TESTS, "root_inversion.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["CD", "S", "omega", "lambda", "tD", "pD"])
        for cd, skin, omega, lam in ROOT_CASES:
            f = root_kernel(cd, skin, omega, lam)
            for t in ROOT_TIMES:
                w.writerow([cd, skin, omega, lam, t, mp.nstr(invert(f, t, dps=30), 15)])


# Bounded members in the dual medium: (code, dimensionless values, times).
MEMBER_CASES = [
    ("AAAAAABBAA", {"9.3": 300.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABBBA", {"9.3": 100.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABCAA", {"9.4": 100.0, "9.5": 250.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABDFA", {"9.4": 100.0, "9.5": 150.0, "9.6": 300.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABHAA", {"9.4": 100.0, "9.5": 180.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABFCA", {"9.4": 60.0, "9.5": 100.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABKAA", {"9.8": 500.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABKBA", {"9.8": 500.0}, [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABJAA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0},
     [1e3, 1e4, 1e5, 1e6, 1e7]),
    ("AAAAAABJFA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0},
     [1e3, 1e4, 1e5, 1e6, 1e7]),
]
MEMBER_MEDIUM = {"9.1": 1000.0, "17.2": 2.0, "19.2": 0.05, "19.3": 1e-6}


def write_members():
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for code, own, times in MEMBER_CASES:
            values = dict(MEMBER_MEDIUM, **own)
            text = " ".join(f"{k}={v!r}" for k, v in values.items())
            for t, p in zip(times, CURVES[code](values, times)):
                w.writerow([code, text, t, repr(p)])


# The changing-storage roots: (CD, CaD, alphaD, S, omega, lambda) for each law; the
# second case is the rows' defaults, whose storage hump (tD 3 to 30) is where the
# inversion's term count shows.
STORAGE_CASES = [(1000.0, 10.0, 100.0, 1.0, 0.1, 1e-5), (100.0, 20.0, 10.0, 0.0, 0.1, 1e-5)]
STORAGE_TIMES = [0.01, 0.1, 1, 3, 6, 10, 15, 30, 100, 1e3, 1e4, 1e5, 1e6]


def write_storage():
    for kind in ("F", "H"):
        folder = os.path.join(TESTS, "..", "..", "..", "model3" + kind, "tests", "data")
        with open(os.path.join(folder, "storage_root.csv"), "w", newline="") as out:
            w = csv.writer(out, lineterminator="\n")
            w.writerow(["kind", "CD", "CaD", "alphaD", "S", "omega", "lambda", "tD", "pD"])
            for cd, ca, alpha, skin, omega, lam in STORAGE_CASES:
                f = root_kernel(cd, skin, omega, lam, (kind, ca, alpha))
                for t, p in zip(STORAGE_TIMES, invert_curve(f, STORAGE_TIMES, kind == "H")):
                    w.writerow([kind, cd, ca, alpha, skin, omega, lam, t, repr(p)])


# A drawdown of the closed circle (TModel361) for the stand-in's fit test: 2000 h
# at 20 m3/d, k 0.05 um2, S 1, C 0.01 m3/MPa, lambda 3e-7, omega 0.1 and the
# circle 500 m away: storage, the fracture line, the transition valley, the
# total-system line and the depletion of the whole circle.
DRAWDOWN_BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
DRAWDOWN_X = [0.05, 1.0, 0.01, 3e-7, 0.1, 500.0]
DRAWDOWN_HOURS = 2000.0


def write_closed_circle_drawdown(curve=None, name="closed_circle_drawdown.json", extra=None):
    """The drawdown of the closed circle by curve(values, times) (TModel361's
    without one); extra joins the values the curve reads (a block shape)."""
    import json
    b = DRAWDOWN_BASIC
    k, skin, c, lam, omega, re = DRAWDOWN_X
    c0t = 3.6 * k / (b["phi"] * b["miu"] * b["Ct"] * b["rw"] ** 2)
    c0p = k * b["h"] / (0.001842 * b["miu"] * b["B"])
    cd = c / (2 * math.pi * b["phi"] * b["Ct"] * b["h"] * b["rw"] ** 2)
    values = {"9.1": cd, "17.2": skin, "19.3": lam, "19.2": omega, "9.8": re / b["rw"],
              **(extra or {})}
    rate, p_init = 20.0, 30.0
    t = [10 ** (-3 + i * (math.log10(DRAWDOWN_HOURS) + 3) / 90) for i in range(91)]
    pd = (curve or MEMBERS["AAAAAABKAA"])(values, [c0t * x for x in t])
    data = {"BasicPar": b, "x": DRAWDOWN_X, "values": values, "C0t": c0t, "C0p": c0p,
            "Flow_Period_Time": [DRAWDOWN_HOURS], "Flow_Period_Rate": [rate], "Pinitial": p_init,
            "t": [0.0] + t, "p": [p_init] + [p_init - rate * v / c0p for v in pd]}
    path = os.path.join(HERE, "..", "..", "Python", "outside", "Tallowin", "tests", "data",
                        name)
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


# A drawdown of the Warren-Root well for the straight-line analysis: 50 m3/d,
# k 0.05 um2, h 10 m, B 1, mu 1 mPa s, phi 0.1, Ct 1e-3 1/MPa, rw 0.1 m, S 2, no
# storage, omega 0.01 and lambda 1e-8, ten points a decade from tD 100 to 1e11:
# the fracture-system line, the transition's level and the total-system line.
ANALYSIS_DRAWDOWN = {"q": 50.0, "k": 0.05, "h": 10.0, "B": 1.0, "mu": 1.0, "phi": 0.1,
                     "Ct": 1e-3, "rw": 0.1, "S": 2.0, "omega": 0.01, "lambda": 1e-8}


def write_analysis_drawdown():
    d = ANALYSIS_DRAWDOWN
    time_factor = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pressure_factor = d["q"] * 0.001842 * d["mu"] * d["B"] / (d["k"] * d["h"])
    f = root_kernel(0, d["S"], d["omega"], d["lambda"])
    with open(os.path.join(TESTS, "analysis_drawdown.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t_hours", "dp_MPa"])
        for i in range(91):
            td = 10 ** (2 + i / 10)
            w.writerow([repr(td / time_factor),
                        mp.nstr(pressure_factor * invert(f, td, dps=25), 15)])


TABLES = {"root": write_root, "members": write_members, "storage": write_storage,
          "drawdown": write_closed_circle_drawdown, "analysis": write_analysis_drawdown}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
