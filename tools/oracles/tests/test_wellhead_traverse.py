"""The traverses of wellhead_traverse.py against limits they must meet: the
ideal isothermal gas column's exponential law, a second published z equation,
an explicit friction fit, the steam tables, a still water column's weight, and
the march it estimates the conversion's gap with."""

import math
import os
import sys

import pytest
from scipy import optimize

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import wellhead_traverse as w  # noqa: E402

# Dranchuk, Purvis and Robinson (1974): a second fit of the Standing-Katz chart.
DPR = (0.31506237, -1.0467099, -0.57832729, 0.53530771, -0.61232032, -0.10488813,
       0.68157001, 0.68446549)


def z_dpr(tpr, ppr):
    a1, a2, a3, a4, a5, a6, a7, a8 = DPR

    def f(rho):
        z = (1 + (a1 + a2 / tpr + a3 / tpr ** 3) * rho + (a4 + a5 / tpr) * rho ** 2
             + a5 * a6 * rho ** 5 / tpr
             + a7 * rho ** 2 / tpr ** 3 * (1 + a8 * rho ** 2) * math.exp(-a8 * rho ** 2))
        return 0.27 * ppr / (rho * tpr) - z
    rho = optimize.brentq(f, 1e-9, 0.27 * ppr / (0.25 * tpr))
    return 0.27 * ppr / (rho * tpr)


@pytest.mark.parametrize("tpr,ppr", [(1.3, 1.0), (1.5, 2.0), (1.6, 3.5), (2.0, 5.0), (1.2, 0.5)])
def test_z_agrees_with_a_second_fit_of_the_chart(tpr, ppr):
    assert w.z_dak(tpr, ppr) == pytest.approx(z_dpr(tpr, ppr), rel=5e-3)


def test_an_ideal_isothermal_column_is_exponential():
    # At 0.01 MPa z differs from 1 by 1e-4: p = p0 exp(M g L / (R T)).
    well = w.GasWell(0.62, depth=2000.0, diameter=0.076, roughness=1.5e-5, t_top=50.0,
                     t_bottom=50.0)
    rise = well.bottom_pressure(0.01, 0.0) - 0.01
    exact = 0.01 * math.expm1(w.M_AIR * 0.62 * w.G * 2000.0 / (w.R_GAS * 323.15))
    assert rise == pytest.approx(exact, rel=5e-4)


@pytest.mark.parametrize("re,e", [(1e4, 0.0), (1e5, 1e-4), (2e6, 2e-4), (1e7, 1e-3)])
def test_friction_is_colebrooks(re, e):
    # Haaland's explicit form is within 2 % of Colebrook-White.
    haaland = (-1.8 * math.log10((e / 3.7) ** 1.11 + 6.9 / re)) ** -2 / 4.0
    assert w.fanning_colebrook(re, e) == pytest.approx(haaland, rel=0.02)


def test_friction_adds_to_the_column_and_the_march_falls_as_one_over_n():
    well = w.gas_well()
    static = well.bottom_pressure(12.0, 0.0)
    flowing = well.bottom_pressure(12.0, 300000.0)
    assert flowing - static > 0.5, "friction is a sizeable share of the scenario's rise"
    gaps = [well.march(12.0, 300000.0, n) - flowing for n in (50, 100)]
    assert gaps[1] == pytest.approx(gaps[0] / 2, rel=0.05)


@pytest.mark.parametrize("t_c,rho,mu", [(20.0, 998.21, 1.0016e-3), (60.0, 983.20, 0.4665e-3),
                                        (80.0, 971.80, 0.3544e-3)])
def test_water_follows_the_steam_tables(t_c, rho, mu):
    # Fresh water at 0.101325 MPa (IAPWS): Bw is the volume against water at
    # 60 F (999.01 kg/m3). McCain's fits, made for reservoir brines, keep to
    # 0.5 % in the volume and 10 % in the viscosity here: a slipped digit in a
    # coefficient moves either by far more.
    t_k = t_c + 273.15
    assert w.water_volume_factor(0.101325, t_k) == pytest.approx(999.01 / rho, rel=5e-3)
    assert w.viscosity_water(0.101325, t_k) == pytest.approx(mu, rel=0.10)


def test_a_still_water_column_is_its_weight():
    # Isothermal at 60 F and no flow: the rise is rho g L raised by the water's
    # compression over the column (McCain's Bw falls about 0.2 % by 20 MPa).
    well = w.WaterWell(2000.0, 0.062, 1.5e-5, 15.5556, 15.5556)
    rise = well.bottom_pressure(0.101325, 0.0) - 0.101325
    weight = 1000.0 * w.G * 2000.0 / 1e6
    assert weight < rise < weight * 1.003
