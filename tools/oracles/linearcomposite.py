"""The vertical well with one finite-conductivity fracture in linear-composite
rectangles (Model130), transcribed from the physics independently of the C++.

Lengths in fracture half-lengths, tD on the half-length. Each region is a strip
of linear flow; what a strip passes to its neighbour per unit pressure at their
common face (its admittance, -p'/p) is written with hyperbolic functions:

- a strip of root f and thickness h whose far face is no-flow passes
  f tanh(f h), at constant pressure f coth(f h), infinite f;
- a strip of root f and thickness d in front of a region of admittance b
  (weighted by the mobility ratio m at the interface, pressure and flux
  continuous) passes f (m b + f tanh(f d)) / (f + m b tanh(f d));
- a region beyond the tip lines feeds the strip along the fracture as a source
  spread over the fracture's half-length (1): the strip's root is
  sqrt(s/eta + m a), a = the tip region's admittance.

The fracture: conductivity FCD, no storage of its own, fed at rate 2 b p by
the strip beside it (b its admittance) through a skin S on its faces, which
divides b by 1 + 2 S b/pi (Cinco-Ley and Samaniego's fracture-face skin); at
the well pwD = pi/(s FCD psi tanh psi) with psi^2 = 2 b/(FCD (1 + 2 S b/pi)),
then the wellbore storage p/(1 + CD s^2 p) and the changing-storage factor of
storage.py. Inverted with Talbot's method (the H-type twins on the real axis,
mpmath's Stehfest at 40 digits).

`python3 -m oracles.linearcomposite` (run from tools/) writes the tests' table.
"""
import os

import mpmath as mp

from .curves import CURVES, write_curve_table
from .storage import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "Model130", "tests", "data")

# The sides letter of the two-, three- and five-region codes: (ends, sides).
PAIRS = {"A": "NN", "B": "PP", "C": "NP", "D": "PN", "E": "NI", "F": "PI", "G": "IN",
         "H": "IP", "I": "II"}
# The tri-linear codes' fifth letter: the sides.
TRILINEAR_SIDES = {"A": "P", "B": "N", "C": "I"}
# Members whose three-region ratios stand under "37.21", "37.22" in the
# dimensionless list (the others: "37.27", "37.29").
SWAPPED = {"AAAAABNJHA", "AAAABBNJCA"}


def admittance(f, h, side):
    if side == "I":
        return f
    if side == "N":
        return f * mp.tanh(f * h)
    return f / mp.tanh(f * h)


def behind(f, d, b, m):
    t = mp.tanh(f * d)
    return f * (m * b + f * t) / (f + m * b * t)


def fracture(s, b, cd, skin, fcd):
    psi = mp.sqrt(2 * b / (fcd * (1 + 2 * skin * b / mp.pi)))
    p = mp.pi / (s * fcd * psi * mp.tanh(psi))
    return p / (1 + cd * s * s * p)


def parse(code):
    """(regions, ends, sides, storage kind) of a member's code."""
    if code[1] == "C":
        return "trilinear", "N", TRILINEAR_SIDES[code[4]], None
    regions = {"L": "two", "N": "three", "O": "five"}[code[6]]
    ends, sides = PAIRS[code[8]]
    if regions == "two":
        ends, sides = "N", ends
    return regions, ends, sides, {"A": None, "B": "F", "C": "H"}[code[4]]


def admittance_of(code, v, s):
    """The admittance of the reservoir at the fracture face."""
    regions, ends, sides, _ = parse(code)
    g = lambda c: mp.mpf(v[c])  # noqa: E731
    if regions == "two":
        return admittance(mp.sqrt(s), g("37.31") / 2 if sides != "I" else 0, sides)
    if regions == "trilinear":
        f1, f2 = mp.sqrt(s), mp.sqrt(s / g("37.27"))
        outer = admittance(f2, g("37.31") / 2 - g("37.25") if sides != "I" else 0, sides)
        return behind(f1, g("37.25"), outer, g("37.29"))
    tip = g("37.30") / 2 - 1 if ends != "I" else 0
    if regions == "three":
        eta, m = (g("37.21"), g("37.22")) if code in SWAPPED else (g("37.27"), g("37.29"))
        f1 = mp.sqrt(s + m * admittance(mp.sqrt(s / eta), tip, ends))
        return admittance(f1, g("37.31") / 2 if sides != "I" else 0, sides)
    w = g("37.25")
    f1 = mp.sqrt(s + g("37.22") * admittance(mp.sqrt(s / g("37.21")), tip, ends))
    f3 = mp.sqrt(s / g("37.27") + g("37.28") * admittance(mp.sqrt(s / g("37.26")), tip, ends))
    outer = admittance(f3, g("37.31") / 2 - w if sides != "I" else 0, sides)
    return behind(f1, w, outer, g("37.29"))


def laplace(code, v):
    storage = parse(code)[3]
    skin = mp.mpf(v["17.2"] if "17.2" in v else v["16.7"])
    cd, fcd = mp.mpf(v["17.1"]), mp.mpf(v["37.23"])

    def p(s):
        value = fracture(s, admittance_of(code, v, s), cd, skin, fcd)
        if storage:
            value *= early_late(storage, s, cd, mp.mpf(v["60.9"]), mp.mpf(v["60.8"]))
        return value
    return p


def member_curve(code, values, times):
    kernel = laplace(code, values)
    method = "stehfest" if parse(code)[3] == "H" else "talbot"
    with mp.workdps(40 if method == "stehfest" else 30):
        return [float(mp.invertlaplace(kernel, mp.mpf(t), method=method)) for t in times]


CODES = ["ACAAACAKAA", "ACAABCAKAA", "ACAACCAKAA"]
for _regions in "LNO":
    for _letter in ("ADG" if _regions == "L" else "ABCDEFGHI"):
        for _store in "ABC":
            CODES.append(f"AAAA{_store}B{_regions}J{_letter}A")
for _code in CODES:
    CURVES[_code] = lambda values, times, c=_code: member_curve(c, values, times)


# ---- The tests' table ---------------------------------------------------------------------

TWO = {"17.1": 1, "17.2": 0.2, "37.24": 50, "37.23": 10}
TRI = dict(TWO, **{"37.25": 1, "37.27": 0.5, "37.29": 0.5})
THREE = dict(TWO, **{"37.27": 2, "37.29": 0.5})
FIVE = dict(TWO, **{"37.25": 1, "37.26": 1, "37.21": 2, "37.27": 0.5, "37.28": 1, "37.22": 0.5,
                    "37.29": 0.5})
W = {"37.31": 10}
L = {"37.30": 10}
TWIN = {"60.8": 0.1, "60.9": 1}
CASES = [
    ("AAAAABLJAA", dict(TWO, **W)),
    ("AAAAABLJDA", dict(TWO, **{"37.31": 6, "17.2": 0})),
    ("AAAAABLJGA", dict(TWO, **{"37.23": 0.5})),
    ("ACAABCAKAA", dict(TRI, **W)),
    ("ACAAACAKAA", dict(TRI, **{"37.31": 8, "37.25": 2, "37.27": 3, "37.29": 2})),
    ("ACAACCAKAA", TRI),
    ("AAAAABNJAA", dict(THREE, **W, **L)),
    ("AAAAABNJBA", dict(THREE, **W, **L)),
    ("AAAAABNJFA", dict(THREE, **{"37.30": 4, "37.27": 0.3, "37.29": 3})),
    ("AAAAABNJHA", dict(TWO, **W, **{"37.21": 2, "37.22": 0.5})),
    ("AAAAABNJIA", THREE),
    ("AAAAABOJAA", dict(FIVE, **W, **L)),
    ("AAAAABOJCA", dict(FIVE, **W, **L, **{"17.2": 0, "37.23": 100})),
    ("AAAAABOJHA", dict(FIVE, **W)),
    ("AAAAABOJIA", FIVE),
    ("AAAABBLJAA", dict(TWO, **W, **TWIN)),
    ("AAAACBLJGA", dict(TWO, **{"60.8": 3, "60.9": 0.5})),
    ("AAAABBNJCA", dict(TWO, **W, **L, **TWIN, **{"37.21": 2, "37.22": 0.5})),
    ("AAAACBNJEA", dict(THREE, **L, **TWIN)),
    # TModelC7F names its dimensionless skin "16.7".
    ("AAAABBOJBA", {("16.7" if k == "17.2" else k): x
                    for k, x in dict(FIVE, **W, **L, **TWIN).items()}),
    ("AAAACBOJFA", dict(FIVE, **L, **TWIN)),
]
TIMES = [1e-3, 1e-1, 10, 1e3, 1e5]


def write_curves():
    write_curve_table(os.path.join(TESTS, "linear_composite_curves.csv"), CASES, TIMES,
                      member_curve)


if __name__ == "__main__":
    write_curves()
