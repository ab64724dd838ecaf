"""The coal-bed methane wells (model25's desorption members), transcribed from
the physics independently of the C++: the seam's fracture system fed by the
matrix's desorbing gas, f(s) = omega + (1 - omega) beta/(s tau + 1)
(pseudo-steady) or omega + (1 - omega) beta (y coth y - 1)/(s tau), y =
sqrt(s tau) (transient, spherical elements), the well with storage and skin
(the face on the effective radius) in the infinite seam or at the centre of a
closed or constant-pressure circle (media.py), the amplitude law of storage.py;
sixteen Gaver-Stehfest terms on values at 24 digits.

`python3 -m oracles.coalbed` (run from tools/) writes the model25 tests' table.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .lowvelocity import invert_fast
from .media import circle_well_term, transfer, well_term
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model25", "tests", "data")


def member_curve(code, values, times):
    medium = "desorption_pss" if code[6] == "Y" else "desorption_transient"
    cd, skin = mp.mpf(values["9.1"]), mp.mpf(values["17.2"])
    f = transfer(medium, values["19.2"], values["39.1"], values["19.3"])
    outer = {"AA": None, "BA": "closed", "BB": "cp"}[code[7:9]]
    radius = values.get("9.4" if outer == "closed" else "9.3")
    kind = {"B": "F", "C": "H"}.get(code[4])

    def laplace(s):
        if outer is None:
            p = well_term(s, f, cd, skin)
        else:
            p = circle_well_term(s, f, cd, skin, mp.mpf(radius), outer)
        if kind is not None:
            p *= multiplier(kind, mp.mpf(values["9.14"]), mp.mpf(values["9.16"]), cd, s)
        return p
    return [float(invert_fast(laplace, t)) for t in times]


for _letter in "YZ":
    for _store in "ABC":
        for _outer in ("AA", "BA", "BB"):
            _code = f"AAAA{_store}A{_letter}{_outer}A"
            CURVES[_code] = lambda values, times, c=_code: member_curve(c, values, times)


CURVE_TIMES = [1.0, 100.0, 1e4, 1e6]
BASE = {"9.1": 100, "17.2": 2, "19.3": 1e3, "19.2": 0.2, "39.1": 2}
CURVE_CASES = [
    ("AAAAAAYAAA", BASE),
    ("AAAAAAYAAA", {"9.1": 10, "17.2": 0, "19.3": 1e5, "19.2": 0.05, "39.1": 0.5}),
    ("AAAAAAYBAA", dict(BASE, **{"9.4": 800})),
    ("AAAAAAYBBA", dict(BASE, **{"9.3": 300})),
    ("AAAABAYAAA", dict(BASE, **{"9.14": -0.2, "9.16": 10})),
    ("AAAACAYBAA", dict(BASE, **{"9.4": 800, "9.14": 0.3, "9.16": 5})),
    ("AAAAAAZAAA", BASE),
    ("AAAAAAZBAA", dict(BASE, **{"9.4": 800})),
    ("AAAAAAZBBA", dict(BASE, **{"9.3": 300})),
    ("AAAABAZBBA", dict(BASE, **{"9.3": 300, "9.14": -0.2, "9.16": 10})),
]


def write_curves():
    rows = []
    for code, values in CURVE_CASES:
        text = " ".join(f"{k}={v!r}" for k, v in values.items())
        for t, p in zip(CURVE_TIMES, member_curve(code, values, CURVE_TIMES)):
            rows.append([code, text, repr(t), repr(p)])
    with open(os.path.join(TESTS, "coal_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        w.writerows(rows)


if __name__ == "__main__":
    write_curves()
