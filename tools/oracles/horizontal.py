"""The horizontal fracture, transcribed independently of the C++: s times the
fracture's pressure in a layer of thickness hD (lengths on the fracture size),
X = coth(hD q/2) hD/q - 2 K1(q)/q - 4 sum_{i>=1} K1(r_i)/r_i, q = sqrt(s),
r_i = sqrt(s + (2 pi i/hD)^2), every mode summed until K1 leaves no digit; the skin
added to X and the wellbore storage applied once:
pw = (X + S)/s / (1 + CD s (X + S)).

`python3 -m oracles.horizontal` (run from tools/) writes the test table;
`write_kernel_table()` prints the kernel's own table of the tests, and
`write_thick_table()` that of the layers thicker than its Taylor table.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert
from .lowvelocity import invert_fast, stehfest_weights

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model28", "tests", "data")


def response(s, hd):
    """X, s times the fracture's pressure without storage and skin, summed over
    the vertical modes at the working precision."""
    s, hd = mp.mpf(s), mp.mpf(hd)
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
    return mp.coth(hd * q / 2) * hd / q - 2 * mp.besselk(1, q) / q - 4 * modes


def fracture_kernel(cd, skin, hd):
    cd, skin, hd = mp.mpf(cd), mp.mpf(skin), mp.mpf(hd)

    def f(s):
        p = (response(s, hd) + skin) / s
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


# The kernel's own table: X across the forms the program sums it by (the modes
# one by one, their Taylor series in s, the images above and below).
KERNEL_POINTS = [(1e-6, 1), (1e-2, 1), (2, 1), (9.9, 1), (10.3, 1), (40, 1), (1e3, 1),
                 (1e-3, 0.05), (0.5, 0.3), (1e-4, 2.5), (0.3, 2.5), (1e-3, 30), (0.1, 30),
                 (1e-9, 1), (3.99, 1), (4.0, 0.5), (1e-3, 1e-3), (3.9, 0.01),
                 (1e-7, 30), (1e-6, 64), (2e-3, 64), (1.0, 3)]


def write_kernel_table():
    """Prints the rows of the model28 test's kernel table, at 30 digits."""
    with mp.workdps(30):
        for s, hd in KERNEL_POINTS:
            print(f"{{{s!r}, {hd!r}, {mp.nstr(response(s, hd), 17)}}},")


# Layers thicker than the program's Taylor table serves (hD 4096 and more),
# where the program sums tens of thousands of modes one by one: X by the
# images of the fracture's edge at m hD above and below (the mode sum turned
# over by Poisson's summation), each term an exponential, summed to the
# working precision,
#   X = hD/q [1 - e^-q + 2 sum_{m>=1} (e^(-q m hD) - e^(-q sqrt(1 + (m hD)^2)))].
THICK_POINTS = [(1e-10, 2e4), (1e-9, 5e3), (1e-11, 1e5)]


def image_response(s, hd):
    s, hd = mp.mpf(s), mp.mpf(hd)
    q = mp.sqrt(s)
    tail = mp.nsum(lambda m: mp.exp(-q * m * hd) - mp.exp(-q * mp.sqrt(1 + (m * hd) ** 2)),
                   [1, mp.inf])
    return hd / q * (1 - mp.exp(-q) + 2 * tail)


def write_thick_table():
    """Prints the rows of the model28 test's thick-layer table, at 30 digits."""
    with mp.workdps(30):
        for s, hd in THICK_POINTS:
            print(f"{{{s!r}, {hd!r}, {mp.nstr(image_response(s, hd), 17)}}},")


# Late times, where the program's own eight-term Gaver-Stehfest sum amplifies
# any rounding of X (its weights reach 2e4): the same eight-term sum at 30
# digits, so that what the test measures is the kernel's rounding alone.
LATE_POINTS = [(100, 0, 1, 7943282.3472428629), (100, 0, 0.2, 3162277.6601683982),
               (100, 2, 1, 1e6), (100, 0, 3, 7943282.3472428629), (100, 0, 30, 3981071.7055349965)]


def write_late_table():
    """Prints the rows of the model28 test's late-time table, at 30 digits."""
    with mp.workdps(30):
        weights = stehfest_weights(8)
        for cd, skin, hd, t in LATE_POINTS:
            kernel = fracture_kernel(cd, skin, hd)
            a = mp.log(2) / mp.mpf(t)
            p = a * mp.fsum(w * kernel(k * a) for k, w in enumerate(weights, 1))
            print(f"{{{cd!r}, {skin!r}, {hd!r}, {t!r}, {mp.nstr(p, 17)}}},")


if __name__ == "__main__":
    write_curves()
