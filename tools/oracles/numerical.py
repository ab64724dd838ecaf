"""The Model42 family: the two-zone linear composite, transcribed independently
of the C++, and the references of its numerical models.

- The composite: m = S + K0(u)/(u K1(u)) + I, u = sqrt(s), with the reflection
  integral I = int_0^inf e^((1 - 2 LD) P) (P - M Q)/(P (P + M Q)) dt, P =
  sqrt(t^2 + s), Q = sqrt(t^2 + s/M), by mpmath's quadrature (tanh-sinh) at 30
  digits; storage on the whole, its F and H members times the early/late factor
  of storage.py; inverted by mpmath's Stehfest at 30 digits. A skin below 0
  is the well of the effective radius e^-S without the drop: the composite in
  units of that radius (LD e^S, CD e^2S, at tD e^2S, S 0).
- The numerical models without stress sensitivity or threshold gradient (gammaD
  = 0, lambdaD = 0) are the well with storage and skin in effective radii:
  closed or constant-pressure circle (homogeneous.circle_kernel) and the
  infinite well (homogeneous.root_kernel). Their curves are registered for the
  bench with the tolerance the numerical solvers' one implicit step per output
  time leaves (3 %); with gammaD or lambdaD not 0 there is no transcription.
- The numerical models' own references are the Python side's solvers: the
  tables the program's road must give to 1e-12 are Gastrel's PwD_Function on the
  program's node times (the grid 10^(k/20), k from -60; a history's periods
  restarting the grid's offsets at their starts, each ending on its end), and
  Gastrel's Dimensionless_Function on a table of fit values and well records.
- A synthetic drawdown of the closed circle with storage and skin (the mpmath
  circle in real units) for the fit through the numerical-model process.

`python3 -m oracles.numerical` (run from tools/) writes the Model42 tests' tables;
`... negative-skin` the composite with a skin below 0 into negative_skin.csv;
`... circles` the homogeneous circles at radii 300 and 1000, pD and its log
derivative, into zero_stress_circles.csv.
"""
import csv
import math
import os
import sys

import mpmath as mp
import numpy as np
import scipy.special as sc
from scipy.integrate import quad

from .caves import talbot
from .curves import CURVES, TOLERANCES, NoTranscription, write_member_curves
from .homogeneous import circle_kernel, invert_curve, root_kernel
from .inversion import invert
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")
TESTS = os.path.join(REPO, "model", "families", "Model42", "tests", "data")


# ---- The two-zone linear composite ---------------------------------------------------------

def reflection(s, m, ld):
    s, m, ld = mp.mpf(s), mp.mpf(m), mp.mpf(ld)

    def g(t):
        p = mp.sqrt(t * t + s)
        q = mp.sqrt(t * t + s / m)
        return mp.exp((1 - 2 * ld) * p) * (p - m * q) / (p * (p + m * q))
    return mp.quad(g, [0, mp.sqrt(s), 1, 10, mp.inf])


def composite_laplace(v, kind=None):
    cd, skin, ld = mp.mpf(v["17.1"]), mp.mpf(v["17.2"]), mp.mpf(v["18.4"])
    m = mp.mpf(v["50.9"] if "50.9" in v else v["18.5"])

    def p(s):
        u = mp.sqrt(s)
        w = skin + mp.besselk(0, u) / (u * mp.besselk(1, u)) + reflection(s, m, ld)
        value = w / (s + cd * s * s * w)
        if kind:
            value *= early_late(kind, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        return value
    return p


def composite_curve(kind, values, times):
    return [float(invert(composite_laplace(values, kind), t, method="stehfest", dps=30))
            for t in times]


def reflection_np(s, m, ld):
    """The reflection integral at complex s in double precision (scipy's quad on
    its real and imaginary parts)."""
    def g(t):
        p = np.sqrt(t * t + s)
        q = np.sqrt(t * t + s / m)
        return np.exp((1 - 2 * ld) * p) * (p - m * q) / (p * (p + m * q))
    part = {}
    for name, take in (("re", np.real), ("im", np.imag)):
        part[name] = quad(lambda t: take(g(t)), 0, np.inf, limit=200, epsabs=1e-14,
                          epsrel=1e-12)[0]
    return part["re"] + 1j * part["im"]


def composite_np(v):
    """TModel42's pwD at complex s in double precision, for the fixed Talbot
    contour: the bench's fast reference."""
    cd, skin, m, ld = (float(v[c]) for c in ("17.1", "17.2", "50.9", "18.4"))

    def p(s):
        u = np.sqrt(s)
        w = skin + sc.kve(0, u) / (u * sc.kve(1, u)) + reflection_np(s, m, ld)
        return w / (s + cd * s * s * w)
    return p


for _code, _kind in (("AAAAAAMAAA", None), ("AAAABAMAAA", "F"), ("AAAACAMAAA", "H")):
    CURVES[_code] = (lambda k: lambda values, times: composite_curve(k, values, times))(_kind)
# TModel42 by the fixed Talbot contour in double precision (within 1e-10 of the
# 30-digit Stehfest of the mpmath quadrature, a hundred times faster).
CURVES["AAAAAAMAAA"] = lambda values, times: [float(talbot(composite_np(values), t))
                                              for t in times]


# ---- The numerical models without their nonlinearity ---------------------------------------

NUMERICAL_TOLERANCE = 3e-2


def zero_stress_curve(code, values, times):
    """The well with storage and skin, reD in effective radii: the numerical models
    with gammaD (or lambdaD) 0."""
    nonlinear = "60.35" if code != "AAABAAAAAA" else "60.34"
    if float(values[nonlinear]) != 0.0:
        raise NoTranscription(f"no transcription of {code} with {nonlinear} not 0 (the "
                              "numerical solver alone computes it)")
    cd, skin = values["17.1"], values["17.2"]
    if code == "AAABAAAAAA":
        return invert_curve(root_kernel(cd, skin), times)
    return invert_curve(circle_kernel(cd, skin, values["60.36"], code == "AAAEAAAKAA"), times)


for _code in ("AAABAAAAAA", "AAAEAAAKAA", "AAAEAAAKBA"):
    CURVES[_code] = (lambda c: lambda values, times: zero_stress_curve(c, values, times))(_code)
    TOLERANCES[_code] = NUMERICAL_TOLERANCE


# ---- Gastrel's own values -------------------------------------------------------------------

NODES_PER_DECADE = 20
LOWEST = -3 * NODES_PER_DECADE


def node(k):
    return 10.0 ** (k / NODES_PER_DECADE)


def schedule(starts, rates, last):
    """The program's node times of a rate history (see Model42::RateSchedule)."""
    times, qs = [], []
    for i, start in enumerate(starts):
        final = i + 1 == len(starts)
        end = math.inf if final else starts[i + 1]
        k = LOWEST
        while True:
            offset = node(k)
            t = start + offset
            if not t < end:
                break
            if not times or t > times[-1]:
                times.append(t)
                qs.append(rates[i])
            if final and offset >= last:
                break
            k += 1
        if not final:
            times.append(end)
            qs.append(rates[i])
    return times, qs


def gastrel():
    sys.path.insert(0, os.path.join(REPO, "Python", "SolLibs"))
    import Gastrel
    return Gastrel


IDS = {"TModel4203": "V___C_R_fB_A_fLQQOD___", "TModel4204": "V___C_R_fE_A_fLQQOQ___",
       "TModel4205": "V___C_R_fE_A_fLQQOP___"}
NAMES = {"17.2": "S", "17.1": "CD", "60.35": "gammaD", "60.36": "reD", "60.34": "lmdD"}

UNIT_CASES = [
    ("TModel4204", {"17.1": 100.0, "17.2": 1.0, "60.35": 0.02, "60.36": 1000.0}),
    ("TModel4204", {"17.1": 1000.0, "17.2": -1.0, "60.35": 0.0, "60.36": 300.0}),
    ("TModel4205", {"17.1": 100.0, "17.2": 1.0, "60.35": 0.02, "60.36": 1000.0}),
    ("TModel4205", {"17.1": 10.0, "17.2": 3.0, "60.35": 0.1, "60.36": 5000.0}),
    ("TModel4203", {"17.1": 100.0, "17.2": 1.0, "60.34": 1e-4}),
    ("TModel4203", {"17.1": 10.0, "17.2": 0.0, "60.34": 0.0}),
]
HISTORY_CASES = [  # class, values, period starts (tD), rates (relative to the record's)
    ("TModel4204", UNIT_CASES[0][1], [0.0, 5e4], [1.0, 0.25]),
    ("TModel4203", UNIT_CASES[4][1], [0.0, 2e3], [1.0, 0.0]),
]


def pwd(cls, values, times, rates):
    g = gastrel()
    par = {NAMES[c]: v for c, v in values.items()}
    reply = g.NumericalPwD(IDS[cls], par, times, rates)
    assert reply["messagecode"] == [0], reply
    return reply["pwD"]


def write_gastrel_tables():
    with open(os.path.join(TESTS, "numerical_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        times = [node(k) for k in range(LOWEST, 8 * NODES_PER_DECADE + 1)]
        for cls, values in UNIT_CASES:
            pd = pwd(cls, values, times, [1.0] * len(times))
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for k in range(0, len(times), 7):  # every seventh node
                w.writerow([cls, text, repr(times[k]), repr(pd[k])])
    with open(os.path.join(TESTS, "numerical_history.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "starts", "rates", "tD", "pD"])
        for cls, values, starts, rates in HISTORY_CASES:
            times, qs = schedule(starts, rates, 1e8)
            pd = pwd(cls, values, times, qs)
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for k in range(0, len(times), 5):
                w.writerow([cls, text, " ".join(map(repr, starts)), " ".join(map(repr, rates)),
                            repr(times[k]), repr(pd[k])])


# Fit values (k in mD as Gastrel reads it; S; C m3/MPa; gamma 1/MPa; re m) and well
# records (phi, mu, Ct, B, rw, h); the records' rates are the program's.
CONVERSIONS = [
    ("TModel4204", [20.0, 2.0, 0.05, 0.03, 150.0],
     {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.2, "rw": 0.1, "h": 10.0}),
    ("TModel4205", [3.5, -1.5, 0.4, 0.2, 800.0],
     {"phi": 0.25, "miu": 3.0, "Ct": 0.002, "B": 1.05, "rw": 0.08, "h": 25.0}),
    ("TModel4203", [150.0, 0.5, 0.01, 0.004],
     {"phi": 0.15, "miu": 0.7, "Ct": 0.0005, "B": 1.3, "rw": 0.12, "h": 6.0}),
]


def write_conversions():
    g = gastrel()
    with open(os.path.join(TESTS, "numerical_conversions.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "x", "basic", "key", "value"])
        for cls, x, basic in CONVERSIONS:
            wycyyc, par = g.ModelFunctions(IDS[cls], basic)[2](x, basic)
            for key, value in list(wycyyc.items()) + list(par.items()):
                w.writerow([cls, " ".join(map(repr, x)),
                            " ".join(f"{k}={v!r}" for k, v in basic.items()), key, repr(value)])


# The drawdown of the closed circle with storage and skin (no stress
# sensitivity): k 20 mD (0.02 um2), S 2, C 0.05 m3/MPa, re 150 m, at 20 m3/d from
# 30 MPa, phi 0.1, mu 1 mPa s, Ct 1e-3 1/MPa, B 1.2, rw 0.1 m, h 10 m; 100 h, 15
# points a decade from 1e-3 h.
DRAWDOWN = {"k": 0.02, "S": 2.0, "C": 0.05, "re": 150.0, "q": 20.0, "pi": 30.0, "phi": 0.1,
            "mu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0, "hours": 100.0}


def write_drawdown():
    d = DRAWDOWN
    tf = 3.6 * d["k"] / (d["phi"] * d["mu"] * d["Ct"] * d["rw"] ** 2)
    pf = d["k"] * d["h"] / (0.001842 * d["q"] * d["mu"] * d["B"])
    cd = d["C"] / (2 * math.pi * d["phi"] * d["Ct"] * d["h"] * d["rw"] ** 2)
    red = d["re"] * math.exp(d["S"]) / d["rw"]
    hours = [1e-3 * 10 ** (i / 15) for i in range(0, 76)]
    pd = invert_curve(circle_kernel(cd, d["S"], red, True), [tf * t for t in hours])
    with open(os.path.join(TESTS, "drawdown_4204.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t", "p"])
        w.writerow([repr(0.0), repr(d["pi"])])
        for t, p in zip(hours, pd):
            w.writerow([repr(t), repr(d["pi"] - p / pf)])


# The curves without the nonlinearity at times between the grid's nodes.
ZERO_STRESS_CASES = [
    ("TModel4204", "AAAEAAAKAA", {"17.1": 100.0, "17.2": 1.0, "60.35": 0.0, "60.36": 1000.0}),
    ("TModel4205", "AAAEAAAKBA", {"17.1": 100.0, "17.2": 1.0, "60.35": 0.0, "60.36": 1000.0}),
    ("TModel4203", "AAABAAAAAA", {"17.1": 100.0, "17.2": 1.0, "60.34": 0.0}),
]
BETWEEN = [node(k) * 10 ** (0.5 / NODES_PER_DECADE) for k in range(-40, 160, 13)]


def write_zero_stress():
    write_member_curves(os.path.join(TESTS, "zero_stress_curves.csv"),
                        [(cls, v, (lambda c: lambda v_, t: zero_stress_curve(c, v_, t))(code))
                         for cls, code, v in ZERO_STRESS_CASES], BETWEEN)


# The stress-sensitive circles without stress sensitivity against the homogeneous
# circle at radii 300 and 1000 (effective radii), with and without storage, at
# grid nodes through radial flow and beyond: pD and its log derivative
# dpD/dln tD = tD L^-1{s pD(s)}.
CIRCLE_CASES = [(cls, code, {"17.1": cd, "17.2": 0.0, "60.35": 0.0, "60.36": red})
                for cls, code in (("TModel4204", "AAAEAAAKAA"), ("TModel4205", "AAAEAAAKBA"))
                for red in (300.0, 1000.0) for cd in (0.0, 100.0)]
CIRCLE_TIMES = [10.0, 100.0, 1e3, 1e4, 1e5]


def write_zero_stress_circles():
    with open(os.path.join(TESTS, "zero_stress_circles.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD", "dpD"])
        for cls, code, v in CIRCLE_CASES:
            kernel = circle_kernel(v["17.1"], v["17.2"], v["60.36"], code == "AAAEAAAKAA")
            text = " ".join(f"{k}={x!r}" for k, x in v.items())
            for t in CIRCLE_TIMES:
                p = float(invert(kernel, t, dps=20))
                d = float(t * invert(lambda s: s * kernel(s), t, dps=20))
                w.writerow([cls, text, repr(t), repr(p), repr(d)])


# ---- The composite's tables ------------------------------------------------------------------

TIMES = [1.0, 100.0, 1e4, 1e6]
COMPOSITE_CASES = [
    ("TModel42", None, {"17.1": 100.0, "17.2": 1.0, "50.9": 2.0, "18.4": 50.0}),
    ("TModel42", None, {"17.1": 10.0, "17.2": 0.0, "50.9": 0.2, "18.4": 5.0}),
    ("TModel4201", "F", {"17.1": 100.0, "17.2": 1.0, "60.8": 20.0, "60.9": 10.0, "18.5": 2.0,
                         "18.4": 50.0}),
    ("TModel4202", "H", {"17.1": 100.0, "17.2": 2.0, "60.8": 300.0, "60.9": 30.0, "18.5": 5.0,
                         "18.4": 20.0}),
]
REFLECTIONS = [(1e-10, 2.0, 5.0), (1e-8, 2.0, 5.0), (1e-6, 0.1, 20.0), (1e-4, 10.0, 0.6),
               (0.01, 2.0, 5.0), (0.01, 2.0, 50.0), (1.0, 0.3, 1.0), (30.0, 4.0, 0.75)]


def write_composite():
    write_member_curves(os.path.join(TESTS, "composite_curves.csv"),
                        [(cls, v, (lambda k: lambda v_, t: composite_curve(k, v_, t))(kind))
                         for cls, kind, v in COMPOSITE_CASES], TIMES)
    with open(os.path.join(TESTS, "reflections.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["s", "M", "LD", "I", "well"])
        with mp.workdps(30):
            for s, m, ld in REFLECTIONS:
                u = mp.sqrt(s)
                well = mp.besselk(0, u) / (u * mp.besselk(1, u))
                w.writerow([repr(s), repr(m), repr(ld), repr(float(reflection(s, m, ld))),
                            repr(float(well))])


def effective_radius_curve(values, times):
    """The composite with a skin below 0: the well of radius e^-S without skin,
    every length and time in that radius's units."""
    skin = mp.mpf(values["17.2"])
    k = mp.exp(skin)
    frame = dict(values)
    frame.update({"17.1": mp.mpf(values["17.1"]) * k * k, "17.2": 0.0,
                  "18.4": mp.mpf(values["18.4"]) * k})
    return composite_curve(None, frame, [mp.mpf(t) * k * k for t in times])


NEGATIVE_SKIN_CASES = [
    ("TModel42", {"17.1": 0.0, "17.2": -1.0, "50.9": 2.0, "18.4": 50.0}),
    ("TModel42", {"17.1": 100.0, "17.2": -2.0, "50.9": 0.5, "18.4": 20.0}),
]


def write_negative_skin():
    write_member_curves(os.path.join(TESTS, "negative_skin.csv"),
                        [(cls, v, effective_radius_curve) for cls, v in NEGATIVE_SKIN_CASES],
                        [0.01] + TIMES)


def main():
    os.makedirs(TESTS, exist_ok=True)
    if sys.argv[1:] == ["negative-skin"]:
        write_negative_skin()
        return
    if sys.argv[1:] == ["circles"]:
        write_zero_stress_circles()
        return
    write_gastrel_tables()
    write_conversions()
    write_drawdown()
    write_zero_stress()
    write_composite()


if __name__ == "__main__":
    main()
