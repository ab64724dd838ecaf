"""The families' gauge generator (family_gauges.py) against values found apart
from it: the two-zone composite in double precision against composite.py's
N-zone system at 20 digits on and off the real axis; the late semi-log slopes
each family must reach (the composite's outer zone 1/(2M), the channel's
linear flow 2 sqrt(pi tD) / wD, the closed rectangle's pseudo-steady flow
2 pi tD / AD, both layers together at 1/2 after the cross-flow, the
horizontal fracture's linear flow into its faces and then radial flow, the F changing
storage's redistribution pressure while the storage carries the rate); the record's
pressure unit on the layers' mean permeability."""
import math
import os
import sys

import mpmath as mp
import numpy as np
import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import composite, family_gauges  # noqa: E402

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
TF = 3.6 / (0.1 * 1.0 * 1e-3 * 0.01)  # tD per hour per um2


@pytest.mark.parametrize("cd, skin, mobility, eta, radius", [
    (300.0, 1.0, 0.3, 0.3, 600.0), (0.0, -2.0, 3.0, 2.0, 100.0), (50.0, 4.0, 10.0, 0.1, 30.0)])
def test_the_two_zone_composite_is_the_n_zone_system(cd, skin, mobility, eta, radius):
    f = family_gauges.two_zone(cd, skin, mobility, eta, radius)
    one = lambda s: 1  # noqa: E731
    zones = [(1, 1, mp.mpf(radius), one), (mobility, eta, None, one)]
    for s in (1e-7, 1e-4 + 2e-4j, -1e-3 + 1e-4j, 0.3 - 1j, 50.0):
        with mp.workdps(20):
            want = complex(composite.well_term(mp.mpc(s), zones, "infinite", cd, skin))
        assert abs(f(np.array([complex(s)]))[0] / want - 1) < 1e-12, s


def slope(case, hours):
    """d pwD / d ln tD by a central difference of 2 % in time."""
    case = dict(case, well=WELL)
    up, down = family_gauges.step_response(case, [hours * 1.02, hours / 1.02])
    return (up - down) / (2 * math.log(1.02))


def test_each_family_reaches_its_late_flow():
    # The outer zone: the derivative 1/(2M) once the transient is far past R.
    outer = slope({"model": "composite", "k": 0.05, "skin": 1.0, "C": 0.0, "M": 0.3, "eta": 0.5,
                   "R": 20.0}, 500.0)
    assert outer == pytest.approx(0.5 / 0.3, rel=0.01)
    # Two sealing faults 10 and 20 m away: linear flow, pD growing as
    # 2 sqrt(pi tD) / wD, so d pD / d ln tD = sqrt(pi tD) / wD, wD = 300.
    td = 0.05 * TF * 200.0
    linear = slope({"model": "channel", "k": 0.05, "skin": 0.0, "C": 0.0, "d1": 10.0,
                    "d2": 20.0}, 200.0)
    assert linear == pytest.approx(math.sqrt(math.pi * td) / 300.0, rel=0.01)
    # A closed rectangle of 160 x 330 m, the well off centre: the radial 1/2
    # before the nearest side is felt, then pseudo-steady flow, pD growing as
    # 2 pi tD / AD, so d pD / d ln tD = 2 pi tD / AD with AD = A / rw^2.
    box = {"model": "rectangle", "k": 0.05, "skin": 0.0, "C": 0.0, "d1": 40.0, "d2": 120.0,
           "d3": 80.0, "d4": 250.0}
    assert slope(box, 0.02) == pytest.approx(0.5, rel=0.005)
    td = 0.05 * TF * 60.0
    assert slope(box, 60.0) == pytest.approx(2 * math.pi * td / (160.0 * 330.0 / 0.01), rel=0.01)
    # Two layers after the cross-flow: the radial flow of both, 1/2.
    late = slope({"model": "doubleperm", "k1": 0.08, "k2": 0.02, "skin": 0.0, "C": 0.0,
                  "omega": 0.1, "lambda": 1e-5}, 100.0)
    assert late == pytest.approx(0.5, rel=0.005)
    # A horizontal fracture of radius 30 m in the 10 m layer: first the linear
    # flow into both its faces, pD = 2 hD sqrt(tD / pi) (hD = h / rf, tD on rf),
    # at last the layer's radial flow, 1/2.
    disc = {"model": "horizontal_fracture", "k": 0.05, "skin": 0.0, "C": 0.0, "rf": 30.0}
    td = 0.05 * TF * 0.01 / 900.0 * 1e-4
    early = family_gauges.step_response(dict(disc, well=WELL), [1e-4])[0]
    assert early == pytest.approx(2 * (10.0 / 30.0) * math.sqrt(td / math.pi), rel=1e-4)
    assert slope(disc, 200.0) == pytest.approx(0.5, rel=0.002)


def test_the_record_is_on_the_layers_mean_permeability():
    # k1 + k2 = 0.1, a long-lasting radial flow of both layers: the drawdown's
    # slope per ln t is q B mu / (4 pi 86.4 kmean h), kmean = 0.05.
    case = {"model": "doubleperm", "k1": 0.08, "k2": 0.02, "skin": 0.0, "C": 0.0,
            "omega": 0.1, "lambda": 1e-5, "pi": 30.0, "rates": [[200.0, 50.0]], "well": WELL}
    p = family_gauges.pressure_history(case, [100.0 / 1.02, 100.0 * 1.02])
    per_ln = (p[0] - p[1]) / (2 * math.log(1.02))
    assert per_ln == pytest.approx(50 * 1.2 / (4 * math.pi * 86.4 * 0.05 * 10.0), rel=0.005)


def test_the_exponential_storage_adds_its_redistribution_pressure():
    # While the wellbore storage alone carries the rate (CD 1e4 on rf, tD/CD
    # at most 1e-3, so that pD = tD/CD), the F changing storage adds its
    # redistribution pressure itself, CphiD (1 - e^(-tD/tau)), tau = |CphiD|
    # CD alphaD = 2 tD: the multiplier's real-time meaning.
    storage = 1e4 * 2 * math.pi * 0.1 * 1e-3 * 10.0 * 900.0  # CD 1e4 on rf 30 m
    disc = {"model": "horizontal_fracture", "k": 0.05, "skin": 0.0, "C": storage, "rf": 30.0,
            "well": WELL}
    changing = dict(disc, CphiD=2.0, alphaD=1e-4)
    hours = [0.2, 1.0, 5.0]  # tD 0.4, 2 and 10 (2 tD an hour)
    added = (family_gauges.step_response(changing, hours) -
             family_gauges.step_response(disc, hours))
    for h, p in zip(hours, added):
        assert p == pytest.approx(2.0 * (1 - math.exp(-2 * h / 2.0)), rel=1e-3)
