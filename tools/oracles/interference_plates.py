"""The interference window's vertical type curves as the window draws them,
from the oracle's own solution of the vertical interference model: the
two-layer system solved as a 2 x 2 linear system on its eigen-modes with K0 at
both roots (triplemedia.vertical_solve, not the model's closed form), inverted
by Talbot's method at 30 digits. The window evaluates the model at 100 tD_j on
its grid tD_j = 0.1 10^(0.1 (j - 1)) for "9.16" = 0.1, 0.05 and 0.005; the
table holds both responses at a few j.

    /usr/bin/python3 -m tools.oracles.interference_plates

rewrites ui/interference/tests/data/vertical_plate.csv (z, j, tD_j, p1, p2).
"""
import csv
import os

import mpmath as mp

from .inversion import invert
from .triplemedia import vertical_laplace

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "ui", "interference", "tests", "data",
                   "vertical_plate.csv")

ZS = ["0.1", "0.05", "0.005"]
JS = [1, 11, 21, 31, 51, 71, 91]


def main():
    with open(OUT, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["z", "j", "td", "p1", "p2"])
        for z in ZS:
            first, second = vertical_laplace(z, 0), vertical_laplace(z, 1)
            for j in JS:
                td = mp.mpf("0.1") * mp.power(10, mp.mpf(j - 1) / 10)
                p1 = invert(first, 100 * td)
                p2 = invert(second, 100 * td)
                w.writerow([z, j, mp.nstr(td, 17), mp.nstr(p1, 17), mp.nstr(p2, 17)])


if __name__ == "__main__":
    main()
