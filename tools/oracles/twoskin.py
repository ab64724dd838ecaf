"""The double-permeability families with two skins (model4, model4F, model4H),
transcribed independently of the C++: the two-layer well of crossflow.py (its
mode amplitudes solved afresh, each image the mirror of the finite well drawing
both modes) under this family's codes, with the early/late storage law (CaD at
early time, CD late, on the time scale alphaD of tD) in place of the one-skin
family's amplitude law; the circles' radius held in effective well radii
(re e^S/rw), so that the circle stands at re.

`python3 -m oracles.twoskin` (run from tools/) writes the tables of the model4
family's tests.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import erfcx

from .crossflow import (H_TERMS, boundary_field, bounded_laplace, invert_curve, member_curves,
                        root_kernel, stehfest_weights)
from .curves import CURVES
from .images import talbot

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model4", "tests", "data")


def early_late_factor(kind, s, cd, ca, alpha):
    """F: 1 + (CD - CaD) alphaD s/(CaD (alphaD s + 1)); H: 1 + (sqrt(pi)/2)
    (CD - CaD) alphaD s erfcx(alphaD s/2)/CaD; s a NumPy array."""
    a = (cd - ca) * alpha / ca
    if kind == "F":
        return 1 + a * s / (alpha * s + 1)
    return 1 + math.sqrt(math.pi) / 2 * a * s * erfcx(alpha * s / 2)


def law_curve(laplace, kind, values, times):
    """pD at each tD: constant storage or the F law on the fixed Talbot contour;
    the H law, whose erfcx the contour cannot follow, on the real axis by
    sixteen Gaver-Stehfest terms."""
    if kind is None:
        return [float(talbot(laplace(t), t)) for t in times]
    cd, ca, alpha = (float(values[c]) for c in ("9.1", "60.8", "60.9"))
    if kind == "F":
        return [float(talbot(lambda s, f=laplace(t): f(s) * early_late_factor("F", s, cd, ca,
                                                                               alpha), t))
                for t in times]
    weights = stehfest_weights(H_TERMS)
    out = []
    for t in times:
        s = np.arange(1, H_TERMS + 1) * math.log(2) / t
        p = laplace(t)(s.astype(complex)).real * early_late_factor("H", s, cd, ca, alpha)
        out.append(math.log(2) / t * float(np.dot(weights, p)))
    return out


def _well(values):
    return (float(values["49.5"]), float(values["20.3"]), float(values["49.6"]),
            float(values["9.1"]), float(values["17.2"]))


def _root(kind):
    def curve(values, times):
        f = bounded_laplace(*_well(values))
        return law_curve(lambda t: f, kind, values, times)
    return curve


def _circle(closed, kind=None):
    code = "9.3" if closed else "47.29"

    def curve(values, times):
        radius = float(values[code]) * math.exp(-float(values["17.2"]))
        f = bounded_laplace(*_well(values), outer=(radius, "closed" if closed else "cp"))
        return law_curve(lambda t: f, kind, values, times)
    return curve


MEMBERS = member_curves("D", _well, law_curve, _root, _circle)
CURVES.update(MEMBERS)


# ---- The model4 family's test tables ----------------------------------------------------


def _rows(path, header, rows):
    with open(os.path.join(TESTS, path), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(header)
        w.writerows(rows)


# Bounded members with storage and cross-flow overlapping their boundaries; the
# changing-storage members with their early storage below CD.
MEDIUM = {"9.1": 1000.0, "17.2": 2.0, "49.5": 0.1, "20.3": 0.3, "49.6": 1e-6}
STORAGE = {"60.8": 100.0, "60.9": 1000.0}
TIMES = [1e2, 1e3, 1e4, 1e5, 1e6, 1e7]
CASES = [
    ("AAAAAADBAA", {"9.3": 300.0}),
    ("AAAAAADBBA", {"9.3": 100.0}),
    ("AAAAAADCCA", {"9.4": 100.0, "9.5": 250.0}),
    ("AAAAAADDFA", {"9.4": 100.0, "9.5": 150.0, "9.6": 300.0}),
    ("AAAAAADHAA", {"9.4": 100.0, "9.5": 180.0}),
    ("AAAAAADGCA", {"9.4": 100.0, "9.5": 150.0}),
    ("AAAAAADFCA", {"9.4": 60.0, "9.5": 100.0}),
    ("AAAAAADEBA", {"9.4": 100.0, "9.5": 100.0}),
    ("AAAAAADECA", {"9.4": 100.0, "9.5": 100.0}),
    ("AAAAAADKAA", {"9.3": 500.0 * math.exp(2.0)}),
    ("AAAAAADKBA", {"47.29": 300.0 * math.exp(2.0)}),
    ("AAAAAADJAA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
    ("AAAAAADJFA", {"9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0}),
    ("AAAABADAAA", STORAGE),
    ("AAAABADBAA", dict(STORAGE, **{"9.3": 300.0})),
    ("AAAABADKBA", dict(STORAGE, **{"47.29": 300.0 * math.exp(2.0)})),
    ("AAAACADAAA", STORAGE),
    ("AAAACADKAA", dict(STORAGE, **{"9.3": 500.0 * math.exp(2.0)})),
    ("AAAACADGAA", dict(STORAGE, **{"9.4": 100.0, "9.5": 150.0})),
    ("AAAACADECA", dict(STORAGE, **{"9.4": 100.0, "9.5": 100.0})),
]


def write_members():
    rows = []
    for code, own in CASES:
        values = dict(MEDIUM, **own)
        text = " ".join(f"{k}={v!r}" for k, v in values.items())
        for t, p in zip(TIMES, CURVES[code](values, TIMES)):
            rows.append([code, text, t, repr(p)])
    _rows("member_curves.csv", ["code", "values", "tD", "pD"], rows)


# The circles against mpmath's 30-digit Talbot inversion of the two-layer well
# inside its circle (the radius in physical well radii), through the pseudo-steady
# and steady late times.
CIRCLES = [("closed", 0.0, 1.0, 0.2, 0.6, 1e-3, 50.0), ("cp", 10.0, 2.0, 0.2, 0.6, 1e-3, 50.0),
           ("closed", 100.0, -1.0, 0.05, 0.5, 1e-5, 200.0)]
CIRCLE_TIMES = [10, 1e3, 1e4, 1e5]


def write_circles():
    rows = []
    for outer, cd, skin, omega, kappa, lam, radius in CIRCLES:
        f = root_kernel(cd, skin, omega, kappa, lam, reD=radius, outer=outer)
        for t, p in zip(CIRCLE_TIMES, invert_curve(f, CIRCLE_TIMES, dps=30)):
            rows.append([outer, cd, skin, omega, kappa, lam, radius, t, repr(p)])
    _rows("circles.csv", ["outer", "CD", "S", "omega", "kappa", "lambda", "re_rw", "tD", "pD"],
          rows)


# Drawdowns for the straight-line estimates, on this family's factors (k1 + k2):
# 50 m3/d, k1 = k2 = 0.05 um2, h 10 m, B 1, mu 1 mPa s, phi 0.1, Ct 1e-3 1/MPa,
# rw 0.1 m, S 2, no storage, omega 0.1, kappa 0.5, lambda 1e-7; ten points a
# decade from tD 100 to 1e14: the infinite well, a sealing fault 1e4 m (1e5 well
# radii) away and a closed 90-degree wedge with the well 1e4 m from both sides.
DRAWDOWN = {"q": 50.0, "k1": 0.05, "k2": 0.05, "h": 10.0, "B": 1.0, "mu": 1.0, "phi": 0.1,
            "Ct": 1e-3, "rw": 0.1, "S": 2.0, "omega": 0.1, "kappa": 0.5, "lambda": 1e-7,
            "distance": 1e5}


def write_drawdowns():
    d = DRAWDOWN
    k = d["k1"] + d["k2"]
    time_factor = 3.6 * k / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pressure_factor = d["q"] * 0.001842 * d["mu"] * d["B"] / (k * d["h"])
    times = [10 ** (2 + i / 10) for i in range(121)]
    cases = [("drawdown_root.csv", None),
             ("drawdown_fault.csv", ("line", "N", [d["distance"]], 0)),
             ("drawdown_wedge.csv", ("wedge", "NN", [d["distance"]] * 2, 90))]
    for name, boundary in cases:
        rows = []
        for t in times:
            field = (lambda sigma: np.zeros_like(sigma)) if boundary is None else \
                boundary_field(boundary[0], boundary[1], boundary[2], t, boundary[3])
            p = talbot(bounded_laplace(d["omega"], d["kappa"], d["lambda"], 0.0, d["S"], field), t)
            rows.append([repr(t / time_factor), repr(float(pressure_factor * p))])
        _rows(name, ["t_hours", "dp_MPa"], rows)


TABLES = {"members": write_members, "circles": write_circles, "drawdowns": write_drawdowns}


def main():
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
