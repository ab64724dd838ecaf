"""The horizontal fracture, transcribed independently of the C++: s times the
fracture's pressure in a layer of thickness hD (lengths on the fracture size),
X = coth(hD q/2) hD/q - 2 K1(q)/q - 4 sum_{i>=1} K1(r_i)/r_i, q = sqrt(s),
r_i = sqrt(s + (2 pi i/hD)^2), every mode summed until K1 leaves no digit; the skin
added to X and the wellbore storage applied once:
pw = (X + S)/s / (1 + CD s (X + S)).

`python3 -m oracles.horizontal` (run from tools/) writes the test table.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert
from .lowvelocity import invert_fast

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model28", "tests", "data")


def fracture_kernel(cd, skin, hd):
    cd, skin, hd = mp.mpf(cd), mp.mpf(skin), mp.mpf(hd)

    def f(s):
        q = mp.sqrt(s)
        step = 2 * mp.pi / hd
        # Every mode until K1's e^-r leaves no digit of the working precision.
        modes, i = mp.mpf(0), 1
        while True:
            r = mp.sqrt(s + (step * i) ** 2)
            modes += mp.besselk(1, r) / r
            if mp.re(r) > 80:
                break
            i += 1
        x = mp.coth(hd * q / 2) * hd / q - 2 * mp.besselk(1, q) / q - 4 * modes
        p = (x + skin) / s
        return p / (1 + cd * s * s * p)
    return f


def _member(values, times):
    kernel = fracture_kernel(values["9.1"], values["17.2"], values["9.13"])
    return [float(invert(kernel, t, method="talbot", dps=15)) for t in times]


def _member_fast(values, times):
    """The benchmark's whole curves: sixteen Gaver-Stehfest terms on the real axis
    at 24 digits (within 1e-6 of Talbot's inversion here, far inside the
    benchmark's 0.3 %), the complex contour's Bessel functions being slow."""
    kernel = fracture_kernel(values["9.1"], values["17.2"], values["9.13"])
    return [float(invert_fast(kernel, t)) for t in times]


CURVES["AAAAAEAAAA"] = _member_fast


def write_curves():
    cases = [(0, 0, 1), (100, 0.5, 0.5)]
    times = [1e-1, 100, 1e4]
    with open(os.path.join(TESTS, "fracture_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["CD", "S", "hD", "tD", "pD"])
        for cd, skin, hd in cases:
            p = _member({"9.1": cd, "17.2": skin, "9.13": hd}, times)
            for t, v in zip(times, p):
                w.writerow([cd, skin, hd, t, mp.nstr(v, 15)])


if __name__ == "__main__":
    write_curves()
