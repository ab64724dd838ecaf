"""The roots of the changing, leaky and fracture storage families, transcribed
from the physics independently of the C++:

- model5/model6: the homogeneous well (storage CD, skin S on the effective
  radius) times the early/late storage factor (storage.py), F and H;
- model7: the well's storage CD and an added storage L taken up on the time
  scale L tau: 1/(s^2 (1/(s^2 A) + L/(s L tau + 1))), A the constant-storage well;
- model8: the sand face behind a fracture face (skin Sf as an effective radius,
  storage CfD), then the skin S and the storage CD in series:
  N/(s (s CD N + 1)), N = s D + S.

The F, leaky and fracture kernels are inverted by Talbot's method; the H kernel
(erfcx) on the real axis with mpmath's Stehfest at the working precision
(inversion.py). `python3 -m oracles.storage_roots` (run from tools/) writes the
tables of the families' tests (`... bounded` the bounded members' table,
`... drawdown` the stand-in's TModel531 drawdown).
"""
import csv
import math
import os

import mpmath as mp

from .curves import CURVES
from .homogeneous import DRAWDOWN_BASIC, drawdown, root_kernel, storage_cd, write_drawdown
from .inversion import invert
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.join(HERE, "..", "..", "model", "families")


def changing_kernel(kind, cd, skin, ca, alpha):
    well = root_kernel(cd, skin)
    cd, ca, alpha = mp.mpf(cd), mp.mpf(ca), mp.mpf(alpha)

    def f(s):
        return well(s) * early_late(kind, s, cd, alpha, ca)
    return f


def leaky_kernel(cd, skin, added, tau):
    well = root_kernel(cd, skin)
    added, tau = mp.mpf(added), mp.mpf(tau)

    def f(s):
        a = well(s)
        g = added / (s * added * tau + 1)
        return 1 / (s * s * (1 / (s * s * a) + g))
    return f


def fracture_kernel(cd, skin, cfd, sf):
    face = root_kernel(cfd, sf)
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def f(s):
        n = s * face(s) + skin
        return n / (s * (s * cd * n + 1))
    return f


# code -> (kernel maker of the values by code, the codes it reads, method)
ROOTS = {
    "AAAABAAAAA": (lambda v: changing_kernel("F", v["9.1"], v["17.2"], v["60.8"], v["60.9"]),
                   ("60.8", "60.9"), "talbot"),
    "AAAACAAAAA": (lambda v: changing_kernel("H", v["9.1"], v["17.2"], v["60.8"], v["60.9"]),
                   ("60.8", "60.9"), "stehfest"),
    "AAAADAAAAA": (lambda v: leaky_kernel(v["9.1"], v["17.2"], v["9.17"], v["24.2"]),
                   ("9.17", "24.2"), "talbot"),
    "AAAAEAAAAA": (lambda v: fracture_kernel(v["9.1"], v["17.2"], v["9.17"], v["23.2"]),
                   ("9.17", "23.2"), "talbot"),
}


def _curve(code):
    make, _, method = ROOTS[code]

    def curve(values, times):
        f = make(values)
        return [float(invert(f, t, method=method, dps=30)) for t in times]
    return curve


for _code in ROOTS:
    CURVES[_code] = _curve(_code)

# ---- The families' test tables -----------------------------------------------------------

TIMES = [0.01, 0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7]
CASES = {
    # family folder, code: (CD, S, third, fourth) sets
    ("model5", "AAAABAAAAA"): [(100, 0, 10, 100), (1000, 3, 300, 1e3), (10, -1, 100, 10)],
    ("model6", "AAAACAAAAA"): [(100, 0, 10, 100), (1000, 3, 300, 1e3), (10, -1, 100, 10)],
    ("model7", "AAAADAAAAA"): [(100, 0, 100, 1), (10, 2, 1000, 0.1), (1000, 5, 1e4, 10)],
    ("model8", "AAAAEAAAAA"): [(100, 5, 100, 0), (10, 1, 1000, 2), (1000, 0, 10, -1)],
}


def write_roots(families=None):
    h = mp.mpf("0.01")
    for (family, code), cases in CASES.items():
        if families and family not in families:
            continue
        make, codes, method = ROOTS[code]
        path = os.path.join(FAMILIES, family, "tests", "data", "root_inversion.csv")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="") as out:
            w = csv.writer(out)
            w.writerow(["CD", "S", codes[0], codes[1], "tD", "pD", "dpD"])
            for cd, skin, third, fourth in cases:
                f = make({"9.1": cd, "17.2": skin, codes[0]: third, codes[1]: fourth})
                for t in TIMES:
                    t = mp.mpf(t)
                    # The real-axis Stehfest sum at 15 digits agrees with 20 to 1e-8
                    # and is many times faster where erfcx's argument is large.
                    dps = 15 if method == "stehfest" else 30
                    with mp.workdps(dps):
                        p = invert(f, t, method=method, dps=dps)
                        dp = (invert(f, t * mp.e ** h, method=method, dps=dps) -
                              invert(f, t * mp.e ** (-h), method=method, dps=dps)) / (2 * h)
                    w.writerow([cd, skin, third, fourth, mp.nstr(t, 6), mp.nstr(p, 15),
                                mp.nstr(dp, 15)])




# ---- Bounded members: the reflection generator's images inside the storage ---------------
#
# The well with its images inside storage and skin (images.py), then the
# family's storage law on the complex Talbot nodes: an independent composition
# of the physics a member's identity names. (The H law's erfcx grows without
# bound on the contour's left half: its members have the real-axis root only.)

def _f_law_np(s, cd, ca, alpha):
    import numpy as np
    if cd == ca:
        return np.ones_like(s)
    return 1 + s * cd * ((cd - ca) * alpha / (cd * ca)) / (alpha * s + 1)


def stored_member_curve(family, geometry, sides, d, values, times, degrees=0, layout=0):
    """pD at each tD of a bounded member of model5 to model8 by its family's law."""
    from .images import (coupled_laplace, exact_wedge_field_double, image_set, image_field,
                         lattice_field_by_modes, talbot, wedge_closes)
    cd, skin = float(values["9.1"]), float(values["17.2"])
    out = []
    for t in times:
        if geometry == "wedge" and not wedge_closes(degrees, sides):
            field = exact_wedge_field_double(degrees, sides, d[0], d[1])
        elif geometry in ("strip", "U", "rectangle"):
            def field(sigma):
                return lattice_field_by_modes(geometry, sides, d, sigma, layout)
        else:
            r, g = image_set(geometry, sides, d, 80.0 * math.sqrt(t), degrees, layout)
            field = image_field(r, g)
        if family == "model5":
            well = coupled_laplace(field, cd, skin)

            def lap(s, well=well):
                return well(s) * _f_law_np(s, cd, float(values["60.8"]), float(values["60.9"]))
        elif family == "model7":
            well = coupled_laplace(field, cd, skin)
            added, tau = float(values["9.17"]), float(values["24.2"])

            def lap(s, well=well):
                p = well(s)
                return p / (1 + s * s * p * added / (s * added * tau + 1))
        else:
            face = coupled_laplace(field, float(values["9.17"]), float(values["23.2"]))

            def lap(s, face=face):
                n = face(s) + skin / s
                return n / (1 + cd * s * s * n)
        out.append(float(talbot(lap, t)))
    return out


def _bounded(family, geometry, sides, codes, degrees=0, layout=0):
    def curve(values, times):
        d = [float(values[c]) for c in codes]
        return stored_member_curve(family, geometry, sides, d, values, times, degrees, layout)
    return curve


U3 = ("9.4", "9.5", "9.6")
RECT = ("9.4", "9.5", "9.6", "9.7")
BOUNDED = {
    # code: (family, geometry, sides, codes, layout)
    "AAAABAABAA": ("model5", "line", "N", ("9.3",), 0),    # TModel511
    "AAAABAADAA": ("model5", "U", "NNN", U3, 0),           # TModel531
    "AAAABAADEA": ("model5", "U", "NNP", U3, 0),           # TModel533
    "AAAABAAJAA": ("model5", "rectangle", "NNNN", RECT, 0),  # TModel591
    "AAAADAADDA": ("model7", "U", "PNN", U3, 0),           # TModel736
    "AAAAEAACAA": ("model8", "strip", "NN", ("9.4", "9.5"), 0),  # TModel821
}
for _code, (_family, _geometry, _sides, _codes, _layout) in BOUNDED.items():
    CURVES[_code] = _bounded(_family, _geometry, _sides, _codes, layout=_layout)
# The 120-degree wedge at constant pressure (TModel582) has no image system: its
# exact eigenfunction series in complex double precision.
CURVES["AAAABAAEBA"] = _bounded("model5", "wedge", "PP", ("9.4", "9.5"), degrees=120)


def write_bounded():
    """The bounded members' table for the model5 tests: each at its defaults'
    storage (CD 100, S 0, the family's third and fourth values) and distances
    that its storage change and boundaries overlap in time."""
    defaults = {"model5": {"60.8": 10.0, "60.9": 100.0},
                "model7": {"9.17": 100.0, "24.2": 1.0}, "model8": {"9.17": 100.0, "23.2": 0.0}}
    times = [1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6]
    path = os.path.join(FAMILIES, "model5", "tests", "data", "bounded_members.csv")
    with open(path, "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD"])
        for code, (family, geometry, sides, codes, layout) in BOUNDED.items():
            values = {"9.1": 100.0, "17.2": 2.0 if family == "model8" else 0.0}
            values.update(defaults[family])
            for c, v in zip(codes, (150.0, 300.0, 200.0, 250.0)):
                values[c] = v
            pd = CURVES[code](values, times)
            cells = ";".join(f"{c}={v!r}" for c, v in values.items())
            for t, p in zip(times, pd):
                w.writerow([code, cells, t, repr(p)])


# A drawdown of TModel531 (F-type changing storage, closed U) for the stand-in's
# fit test: k 0.05 um2, S 2, C 0.01 m3/MPa (CD about 80), an early storage CaD
# of 300 giving way to CD about tD 2000 (0.01 h), the three sides 60, 120 and
# 180 m away. From 1e-4 h the early storage line, the change of storage,
# radial flow and the sides one after another all show.
F_U_X = [0.05, 2.0, 0.01, 300.0, 2000.0, 60.0, 120.0, 180.0]


def write_changing_storage_u_drawdown():
    k, skin, c, ca, alpha, d1, d2, d3 = F_U_X
    rw = DRAWDOWN_BASIC["rw"]
    values = {"9.1": storage_cd(c), "17.2": skin, "60.8": ca, "60.9": alpha,
              "9.4": d1 / rw, "9.5": d2 / rw, "9.6": d3 / rw}
    write_drawdown("changing_storage_u_drawdown.json",
                   drawdown(CURVES["AAAABAADAA"], F_U_X, values, first=1e-4))


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["bounded"]:
        write_bounded()
    elif sys.argv[1:] == ["drawdown"]:
        write_changing_storage_u_drawdown()
    else:
        write_roots(sys.argv[1:])
