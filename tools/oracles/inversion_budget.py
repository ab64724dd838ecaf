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

The two-zone radial composite's no-flow members at the same times, in a table
of their own (data/inversion_budget_composite.csv, written by
`python3 -m oracles.inversion_budget composite`, some twenty minutes on six
processors, its de Hoog check as long again), across the
skins of COMPOSITE_SKINS and storages of COMPOSITE_STORAGES:

- the root (TModel2) at the two media of COMPOSITE_MEDIA (M, eta, the
  composite radius in well radii, which the member takes in effective well
  radii, RD = R e^S), its linear system of twozone.root_kernel inverted by
  mpmath's Talbot method at 20 digits;
- the same zones inside a closed circle (TModel261) COMPOSITE_CIRCLE well
  radii out (in effective well radii COMPOSITE_CIRCLE e^S), exactly
  (twozone.root_kernel, closed outer boundary);
- the sealing fault (TModel211) COMPOSITE_FAULT well radii away, every
  interface mode of the unfolded plane (twozone_modes.curve, its own fixed
  Talbot inversion in double precision, some 1e-9 from the exact curve).
"""
import math
import os

import mpmath as mp

from .curves import write_member_curves
from .dualporosity import root_kernel as dual_root_kernel
from .homogeneous import circle_kernel, root_kernel
from .images import image_set
from .inversion import invert, over_times
from .twozone import root_kernel as composite_root_kernel
from . import twozone_modes

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "model", "factory", "tests", "data",
                     "inversion_budget.csv")
COMPOSITE_TABLE = os.path.join(HERE, "..", "..", "model", "factory", "tests", "data",
                               "inversion_budget_composite.csv")

SKINS = [-5.0, -2.0, 0.0, 2.0, 5.0, 10.0, 15.0, 20.0]
STORAGES = [1.0, 10.0, 100.0, 1e3, 1e4]
TIMES = [10.0 ** (k / 4.0) for k in range(-8, 37)]
RE_PHYSICAL = 2000.0     # the closed circle's radius, well radii
FAULT = 500.0            # the fault's distance, well radii
# (omega, lambda): a storativity ratio of 0.1 and one of 0.025, their
# transitions near tD 1e6 and 1e4 (the published-like records' media).
DUAL_MEDIA = [(0.1, 3e-8), (0.025, 1.5e-6)]

# The composite's skins and storages; (M, eta, composite radius in well radii):
# the family's defaults and a less mobile, faster outer zone farther out.
COMPOSITE_SKINS = [-2.0, 0.0, 5.0, 10.0, 20.0]
COMPOSITE_STORAGES = [1.0, 100.0, 1e4]
COMPOSITE_MEDIA = [(2.0, 0.5, 20.0), (0.2, 2.0, 100.0)]
COMPOSITE_CIRCLE = 1000.0   # the closed circle's radius, well radii
COMPOSITE_FAULT = 500.0     # the fault's distance, well radii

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


def composite_cases():
    """(class, dimensionless values by code, curve(values, times)) of the
    composite's cases."""
    out = []
    for skin in COMPOSITE_SKINS:
        for cd in COMPOSITE_STORAGES:
            effective = math.exp(skin)
            for mobility, eta, radius in COMPOSITE_MEDIA:
                rd = radius * effective
                head = {"17.1": cd, "17.2": skin, "50.9": mobility, "25.6": eta, "18.4": rd}
                out.append(("TModel2", head,
                            curve_of(composite_root_kernel(cd, skin, mobility, eta, rd))))
            mobility, eta, radius = COMPOSITE_MEDIA[0]
            rd = radius * effective
            head = {"17.1": cd, "17.2": skin, "50.9": mobility, "25.6": eta, "18.4": rd}
            if skin in (0.0, 5.0, 20.0):
                red = COMPOSITE_CIRCLE * effective
                out.append(("TModel261", dict(head, **{"10.1": red}),
                            curve_of(composite_root_kernel(cd, skin, mobility, eta, rd, "closed",
                                                           red))))
            case = (cd, skin, mobility, eta, rd,
                    twozone_modes.fault_group(COMPOSITE_FAULT, "N"))
            out.append(("TModel211", dict(head, **{"9.3": COMPOSITE_FAULT}),
                        lambda values, times, case=case: over_times(
                            lambda t: twozone_modes.curve(case, [t])[0], times, PROCESSES)))
    return out


def curve_of(kernel):
    def curve(values, times):
        return over_times(lambda t: float(invert(kernel, t, dps=DPS)), times, PROCESSES)
    return curve


def check(table_cases):
    """Every tenth case at every fifth time again by de Hoog's method at 30
    digits: the two inversions agree to far below the budget (1e-4)."""
    worst = talbot_against_de_hoog([(cls, values, kernel)
                                    for cls, values, kernel in table_cases[::10]])
    print(f"Talbot against de Hoog: {worst:.1e} at worst")


def talbot_against_de_hoog(picked):
    """The largest relative difference of the two inversions over the cases
    (class, values, kernel) at every fifth time; fails above 1e-9."""
    worst = 0.0
    for cls, values, kernel in picked:
        times = TIMES[::5]
        a = over_times(lambda t: float(invert(kernel, t, dps=DPS)), times, PROCESSES)
        b = over_times(lambda t: float(invert(kernel, t, "dehoog", dps=CHECK_DPS)), times,
                       PROCESSES)
        for t, x, y in zip(times, a, b):
            worst = max(worst, abs(x - y) / abs(y))
            if abs(x - y) > 1e-9 * abs(y):
                raise AssertionError(f"{cls} {values} tD {t}: Talbot {x!r}, de Hoog {y!r}")
    return worst


def write():
    table_cases = cases()
    check(table_cases)
    write_member_curves(TABLE, [(cls, values, curve_of(kernel))
                                for cls, values, kernel in table_cases], TIMES)


def check_composite(table_cases):
    """Every fifth composite case of the root and the circle at every fifth
    time again by de Hoog's method at 30 digits."""
    picked = []
    for cls, v, _ in [c for c in table_cases if c[0] != "TModel211"][::5]:
        kernel = composite_root_kernel(v["17.1"], v["17.2"], v["50.9"], v["25.6"], v["18.4"],
                                       *(("closed", v["10.1"]) if "10.1" in v else ()))
        picked.append((cls, v, kernel))
    worst = talbot_against_de_hoog(picked)
    print(f"composite: Talbot against de Hoog: {worst:.1e} at worst")


def write_composite():
    table_cases = composite_cases()
    check_composite(table_cases)
    write_member_curves(COMPOSITE_TABLE, table_cases, TIMES)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["composite"]:
        write_composite()
    else:
        write()
