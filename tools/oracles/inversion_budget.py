"""Reference curves for the error budget of the program's Laplace inversion:
the members a fit most often lands on, across the skin and storage a fit
reaches, transcribed independently of the C++ and inverted by mpmath's Talbot
method at 20 digits (a tenth of the cases checked again by de Hoog's method at
30 digits):

- the homogeneous well (TModel1), 1/(s (u K1(u)/K0(u) + CD s)), u = sqrt(s) e^-S
  (homogeneous.root_kernel);
- the well at the centre of a closed circle (TModel161), the circle at
  RE_PHYSICAL well radii, which the member takes in effective well radii
  (reD = RE_PHYSICAL e^S; homogeneous.circle_kernel);
- the well beside a sealing fault (TModel111) FAULT well radii away: the image
  of the reflection generator (images.image_set) inside storage and skin,
  (K0(u) + K0(d sqrt(s)))/(s u K1(u)) and pwD = p/(1 + CD s^2 p);
- the Warren-Root well with pseudo-steady interporosity flow (TModel3), omega
  and lambda of DUAL_MEDIA (dualporosity.root_kernel).

Every member at each skin of SKINS and storage of STORAGES, tD from 1e-2 to
1e9 at four points a decade. `python3 -m oracles.inversion_budget` (run from
tools/) writes model/factory/tests/data/inversion_budget.csv (class, the
member's dimensionless values, tD, pD), which InversionBudgetTest reads;
about an hour and a half on six processors.
"""
import math
import os

import mpmath as mp

from .curves import write_member_curves
from .dualporosity import root_kernel as dual_root_kernel
from .homogeneous import circle_kernel, root_kernel
from .images import image_set
from .inversion import invert, over_times

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "model", "factory", "tests", "data",
                     "inversion_budget.csv")

SKINS = [-5.0, -2.0, 0.0, 2.0, 5.0, 10.0, 15.0, 20.0]
STORAGES = [1.0, 10.0, 100.0, 1e3, 1e4]
TIMES = [10.0 ** (k / 4.0) for k in range(-8, 37)]
RE_PHYSICAL = 2000.0     # the closed circle's radius, well radii
FAULT = 500.0            # the fault's distance, well radii
# (omega, lambda): a storativity ratio of 0.1 and one of 0.025, their
# transitions near tD 1e6 and 1e4 (the published-like records' media).
DUAL_MEDIA = [(0.1, 3e-8), (0.025, 1.5e-6)]

DPS = 20
CHECK_DPS = 30
PROCESSES = 6


def fault_kernel(cd, skin, d):
    """The well with the sealing fault's image inside storage and skin."""
    r, g = image_set("line", "N", [d], 10.0 * d)
    images = [(mp.mpf(float(x)), int(sign)) for x, sign in zip(r, g)]
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def f(s):
        z = mp.sqrt(s)
        u = z * mp.e ** (-skin)
        field = mp.fsum(sign * mp.besselk(0, x * z) for x, sign in images)
        p = (mp.besselk(0, u) + field) / (s * u * mp.besselk(1, u))
        return p / (1 + cd * s * s * p)
    return f


def cases():
    """(class, dimensionless values by code, Laplace kernel) of every case."""
    out = []
    for skin in SKINS:
        for cd in STORAGES:
            head = {"9.1": cd, "17.2": skin}
            out.append(("TModel1", dict(head), root_kernel(cd, skin)))
            reD = RE_PHYSICAL * math.exp(skin)
            out.append(("TModel161", dict(head, **{"9.8": reD}),
                        circle_kernel(cd, skin, reD, True)))
            out.append(("TModel111", dict(head, **{"9.3": FAULT}), fault_kernel(cd, skin, FAULT)))
            for omega, lam in DUAL_MEDIA:
                out.append(("TModel3", dict(head, **{"19.3": lam, "19.2": omega}),
                            dual_root_kernel(cd, skin, omega, lam)))
    return out


def curve_of(kernel):
    def curve(values, times):
        return over_times(lambda t: float(invert(kernel, t, dps=DPS)), times, PROCESSES)
    return curve


def check(table_cases):
    """Every tenth case at every fifth time again by de Hoog's method at 30
    digits: the two inversions agree to far below the budget (1e-4)."""
    worst = 0.0
    for cls, values, kernel in table_cases[::10]:
        times = TIMES[::5]
        a = over_times(lambda t: float(invert(kernel, t, dps=DPS)), times, PROCESSES)
        b = over_times(lambda t: float(invert(kernel, t, "dehoog", dps=CHECK_DPS)), times,
                       PROCESSES)
        for t, x, y in zip(times, a, b):
            worst = max(worst, abs(x - y) / abs(y))
            if abs(x - y) > 1e-9 * abs(y):
                raise AssertionError(f"{cls} {values} tD {t}: Talbot {x!r}, de Hoog {y!r}")
    print(f"Talbot against de Hoog: {worst:.1e} at worst")


def write():
    table_cases = cases()
    check(table_cases)
    write_member_curves(TABLE, [(cls, values, curve_of(kernel))
                                for cls, values, kernel in table_cases], TIMES)


if __name__ == "__main__":
    write()
