"""The correlations against published examples, worked values and
independent checks (central differences of the analytic derivatives, a
bracketing root of the published Dranchuk-Abou-Kassem equation)."""

import math

import pytest
from scipy.optimize import brentq

from Ilvarn import Ilvarn
from Ilvarn._relperm import RP2

MPA = 145.038  # psi per MPa


def kelvin(F):
    return (F - 32) / 1.8 + 273.15


OIL = dict(ro=0.85, rg=0.7, RsoSat=100.0, T=353.15, T_sep1=293.15, P_sep1=0.5, PSat=15.0,
           Rso=50.0, dRsodP=6.0, Bo=1.2, OilType="SaturatedOil", Mo_method="Whitson",
           Pb_method="Standing", Rso_method="Standing", Bo_method="Standing-Vasquez-Beggs",
           Co_method="McCain-Vasquez-Beggs", rouo_method="Vasquez-Beggs",
           miuo_method="Beggs-Robinson")
DEAD = dict(OIL, OilType="DeadOil", RsoSat=0.0, P=20.0, Bo_method="Vasquez-Beggs",
            Co_method="Vasquez-Beggs")

# Worked values of the oil functions (six figures).
OIL_TABLE = [
    ("Mo", OIL, 10.0, 192.872), ("Pb", OIL, 10.0, 16.8898), ("Rso", OIL, 10.0, 53.6302),
    ("dRsodP", OIL, 10.0, 6.34981), ("Bo", OIL, 10.0, 1.17620), ("dBodP", OIL, 10.0, 0.0154770),
    ("Co", OIL, 10.0, 0.0371714), ("rouo", OIL, 10.0, 744.008), ("miuo", OIL, 10.0, 0.896710),
    ("Rso", OIL, 25.0, 100.0), ("dRsodP", OIL, 25.0, 0.0), ("Bo", OIL, 25.0, 1.29027),
    ("dBodP", OIL, 25.0, -0.00125092), ("Co", OIL, 25.0, 0.00161583),
    ("rouo", OIL, 25.0, 725.136), ("miuo", OIL, 25.0, 0.724050),
    ("Bo", DEAD, 20.0, 1.04262), ("dBodP", DEAD, 20.0, -3.25462e-06),
    ("Co", DEAD, 20.0, 0.000616150), ("rouo", DEAD, 20.0, 815.254), ("miuo", DEAD, 20.0, 2.28782),
]


@pytest.mark.parametrize("name,base,P,expected", OIL_TABLE)
def test_oil_worked_values(name, base, P, expected):
    assert Ilvarn("Oil_PVT." + name, dict(base, P=P)) == pytest.approx(expected, rel=6e-6,
                                                                         abs=1e-12)


def test_standing_bubble_point_on_published_oils():
    # Ahmed, Reservoir Engineering Handbook (2nd ed., ch. 2): six oils and the
    # bubble points Standing's correlation gives for them (psia), next to the
    # measured ones; the printed results carry four figures.
    oils = [  # T degF, Rs scf/STB, API, gas gravity, Standing pb, measured pb
        (250, 751, 47.1, 0.851, 2181, 2377), (220, 768, 40.7, 0.855, 2503, 2620),
        (260, 693, 48.6, 0.911, 1883, 2051), (237, 968, 40.5, 0.898, 3045, 2884),
        (218, 943, 44.2, 0.781, 2884, 3065), (180, 807, 27.3, 0.848, 3565, 4239)]
    for T, Rs, API, gg, standing, measured in oils:
        par = dict(OilType="SaturatedOil", Pb_method="Standing", ro=141.5 / (API + 131.5),
                   rg=gg, RsoSat=Rs * 0.178108, T=kelvin(T))
        pb = Ilvarn("Oil_PVT.Pb", par) * MPA
        assert pb == pytest.approx(standing, rel=3e-3)
        # Standing's stated accuracy (4.8 % average) leaves single oils within 20 %.
        assert pb == pytest.approx(measured, rel=0.2)


def test_standing_volume_factor_on_published_oils():
    # The same six oils: Standing's bubble-point volume factors as published
    # there (coefficient 0.00012). The system uses 0.000123, which lifts Bo by
    # under 1.2 %, the correlation's stated average error (Standing 1947).
    oils = [(250, 751, 47.1, 0.851, 1.506), (220, 768, 40.7, 0.855, 1.487),
            (260, 693, 48.6, 0.911, 1.495), (237, 968, 40.5, 0.898, 1.635),
            (218, 943, 44.2, 0.781, 1.570), (180, 807, 27.3, 0.848, 1.461)]
    for T, Rs, API, gg, standing in oils:
        par = dict(OIL, ro=141.5 / (API + 131.5), rg=gg, RsoSat=Rs * 0.178108, T=kelvin(T),
                   Rso=Rs * 0.178108, PSat=30.0, P=30.0)
        Bo = Ilvarn("Oil_PVT.Bo", par)
        assert 0 < Bo / standing - 1 < 0.012


def test_beggs_robinson_published_example():
    # Beggs, Oil System Correlations (Petroleum Engineering Handbook, SPE
    # 1987, ch. 22): 22 API oil at 137 degF dissolving 90 scf/STB has a
    # dead-oil viscosity of 17.44 cp and a saturated viscosity of 8.24 cp.
    base = dict(ro=141.5 / (22 + 131.5), T=kelvin(137), miuo_method="Beggs-Robinson")
    assert Ilvarn("Oil_PVT.miuo", dict(base, OilType="DeadOil")) == pytest.approx(17.44, abs=0.005)
    live = dict(base, OilType="SaturatedOil", RsoSat=200 * 0.178108, PSat=10.0, P=5.0,
                Rso=90 * 0.178108)
    assert Ilvarn("Oil_PVT.miuo", live) == pytest.approx(8.24, abs=0.005)


def test_dead_oil_needs_no_more_than_its_type():
    assert Ilvarn("Oil_PVT.Pb", {"OilType": "DeadOil"}) == 0.10132516995545994
    assert Ilvarn("Oil_PVT.Rso", {"OilType": "DeadOil"}) == 0.0
    assert Ilvarn("Oil_PVT.dRsodP", {"OilType": "DeadOil"}) == 0.0
    # Dead-oil viscosity reads no pressure.
    assert Ilvarn("Oil_PVT.miuo", {"OilType": "DeadOil", "miuo_method": "Beggs-Robinson",
                                   "ro": 0.85, "T": 353.15}) == pytest.approx(2.28782, rel=6e-6)


def test_unbound_result_and_key_order():
    with pytest.raises(UnboundLocalError, match="local variable 'Bo' referenced before"):
        Ilvarn("Oil_PVT.Bo", {"OilType": "deadoil"})
    # A method of the other oil type selects nothing, whatever else is missing.
    with pytest.raises(UnboundLocalError, match="'Co'"):
        Ilvarn("Oil_PVT.Co", {"OilType": "DeadOil", "Co_method": "McCain-Vasquez-Beggs"})
    # The first missing key of the branch is reported.
    par = {k: v for k, v in OIL.items() if k not in ("RsoSat", "T_sep1")}
    with pytest.raises(KeyError, match="RsoSat"):
        Ilvarn("Oil_PVT.Bo", dict(par, P=10.0))
    # Integers are the same numbers as reals; the mapping is left as it was.
    par = dict(OIL, P=10, T_sep1=293.15)
    before = dict(par)
    assert Ilvarn("Oil_PVT.Bo", par) == Ilvarn("Oil_PVT.Bo", dict(par, P=10.0))
    assert par == before


def _central(key, par, name="P", h=1e-5):
    up, down = dict(par), dict(par)
    up[name] += h
    down[name] -= h
    return (Ilvarn(key, up) - Ilvarn(key, down)) / (2 * h)


GAS_Z = dict(GasType="DryGas", Z_method="DAK", P=20.0, T=350.0, Ppc=4.6, Tpc=200.0,
             MaxIter=100, Tol=1e-8)
CONDENSATE_RV = dict(GasType="CondensateGas", Rv_method="Ovalle", T=380.0, PSat=30.0, ro=0.78,
                     CGR=0.0005)


@pytest.mark.parametrize("value,derivative,par", [
    ("Oil_PVT.Rso", "Oil_PVT.dRsodP", dict(OIL, P=10.0)),
    ("Oil_PVT.Bo", "Oil_PVT.dBodP", dict(OIL, P=25.0)),
    ("Oil_PVT.Bo", "Oil_PVT.dBodP", dict(DEAD, P=20.0)),
    ("Gas_PVT.Z", "Gas_PVT.dZdP", dict(GAS_Z, Tol=1e-14, MaxIter=200)),
    ("Gas_PVT.Rv", "Gas_PVT.dRvdP", dict(CONDENSATE_RV, P=25.0)),
    ("Gas_PVT.Rv", "Gas_PVT.dRvdP", dict(CONDENSATE_RV, P=3.0)),  # mirrored pressure
    ("Water_PVT.Bw", "Water_PVT.dBwdP", dict(WaterType="WaterWithGas", Bw_method="McCain",
                                             T=360.0, P=30.0)),
    ("Water_PVT.Rsw", "Water_PVT.dRswdP", dict(WaterType="WaterWithGas", Rsw_method="McCain",
                                               T=360.0, P=20.0, Ws=30000)),
    ("Rock_PVT.V", "Rock_PVT.dVdP", dict(V_method="Langmuir", VL=0.02, PL=4.0, P=7.0)),
])
def test_analytic_derivatives_match_central_differences(value, derivative, par):
    assert Ilvarn(derivative, par) == pytest.approx(_central(value, par), rel=2e-5)


def test_dak_search_and_its_published_equation():
    assert Ilvarn("Gas_PVT.Z", GAS_Z) == pytest.approx(0.8857969962645, rel=1e-12)
    assert Ilvarn("Gas_PVT.dZdP", GAS_Z) == pytest.approx(0.0035641294519, rel=1e-9)
    assert Ilvarn("Gas_PVT.Z", dict(GAS_Z, Tol=1e-4)) == pytest.approx(0.885740, abs=1e-6)
    # "WetGas" and "CondensateGas" use the same equation.
    assert Ilvarn("Gas_PVT.Z", dict(GAS_Z, GasType="WetGas")) == Ilvarn("Gas_PVT.Z", GAS_Z)

    # An independent root of the published equation (Dranchuk and Abou-Kassem,
    # JCPT 1975, eleven constants) by Brent's method.
    A = [0.3265, -1.0700, -0.5339, 0.01569, -0.05165, 0.5475, -0.7361, 0.1844, 0.1056, 0.6134,
         0.7210]

    def z_dak(Tr, Pr):
        def g(z):
            r = 0.27 * Pr / (z * Tr)
            return z - (1 + (A[0] + A[1] / Tr + A[2] / Tr ** 3 + A[3] / Tr ** 4 + A[4] / Tr ** 5) * r
                        + (A[5] + A[6] / Tr + A[7] / Tr ** 2) * r ** 2
                        - A[8] * (A[6] / Tr + A[7] / Tr ** 2) * r ** 5
                        + A[9] * (1 + A[10] * r ** 2) * r ** 2 / Tr ** 3 * math.exp(-A[10] * r ** 2))
        return brentq(g, 0.25, 3.0, xtol=1e-14)

    for Tr, Pr in [(1.05, 0.5), (1.2, 2.0), (1.5, 2.0), (1.75, 4.348), (2.0, 8.0), (3.0, 15.0)]:
        par = dict(GAS_Z, P=Pr * 4.6, T=Tr * 200.0, Tol=1e-12, MaxIter=200)
        assert Ilvarn("Gas_PVT.Z", par) == pytest.approx(z_dak(Tr, Pr), abs=1e-10)

    # Standing-Katz chart, digitised curves (Standing and Katz 1942, as read
    # into the zFactor data set): Dranchuk and Abou-Kassem fit the chart with
    # 0.486 % average absolute error; single readings carry about 1 %.
    chart = [(1.2, 1.000, 0.779), (1.2, 2.000, 0.554), (1.2, 4.005, 0.607), (1.2, 6.005, 0.789),
             (1.4, 1.001, 0.874), (1.4, 3.005, 0.707), (1.4, 5.007, 0.760), (2.0, 1.002, 0.969),
             (2.0, 3.006, 0.937), (2.0, 5.009, 0.955), (2.0, 8.005, 1.059)]
    errors = []
    for Tr, Pr, z in chart:
        par = dict(GAS_Z, P=Pr * 4.6, T=Tr * 200.0)
        errors.append(abs(Ilvarn("Gas_PVT.Z", par) / z - 1))
    assert max(errors) < 0.015
    assert sum(errors) / len(errors) < 0.006
    # Ahmed, Reservoir Engineering Handbook, Example 2-2: Tpr 1.67 and ppr
    # 4.50 read from the chart as z = 0.85 (two figures).
    par = dict(GAS_Z, P=4.5 * 4.6, T=1.67 * 200.0)
    assert Ilvarn("Gas_PVT.Z", par) == pytest.approx(0.85, abs=0.015)


@pytest.mark.parametrize("change,error,text", [
    (dict(P=4.6, T=180.0), ValueError, "no root"),               # all residuals negative
    (dict(P=368.0, T=300.0), ValueError, "did not converge"),    # every residual positive
    (dict(MaxIter=0), ValueError, "at least 1"),
    (dict(MaxIter=100.0), TypeError, "must be an integer"),
    (dict(Z_method="dak"), UnboundLocalError, "'Z'"),
    (dict(P=0.0), ZeroDivisionError, ""),
])
def test_dak_failures_are_errors_not_values(change, error, text):
    with pytest.raises(error, match=text):
        Ilvarn("Gas_PVT.Z", dict(GAS_Z, **change))


def test_pseudo_critical_properties():
    sour = dict(GasType="CondensateGas", PpcTpc_method="Standing", PCTA_method="Wichert-Aziz",
                rg=0.8, yCO2=0.05, yH2S=0.02, yN2=0.01)
    for kind in ("CondensateGas", "WetGas"):
        assert Ilvarn("Gas_PVT.Tpc", dict(sour, GasType=kind)) == pytest.approx(
            219.2559230978697, rel=1e-13)
        assert Ilvarn("Gas_PVT.Ppc", dict(sour, GasType=kind)) == pytest.approx(
            4.639253335232052, rel=1e-13)
    # Standing's natural-gas curves (Standing 1977; Ahmed, Reservoir Engineering
    # Handbook, ch. 2: gas gravity 0.7 gives Tpc 389.38 degR, ppc 669.1 psia).
    dry = dict(sour, GasType="DryGas", rg=0.7, yCO2=0, yH2S=0, yN2=0)
    assert Ilvarn("Gas_PVT.Tpc", dry) * 1.8 == pytest.approx(389.375, rel=1e-12)
    assert Ilvarn("Gas_PVT.Ppc", dry) * MPA == pytest.approx(669.125, rel=1e-12)
    # Wichert and Aziz (1972) correction; Ahmed, Reservoir Engineering Handbook,
    # ch. 2: 5 % CO2 and 10 % H2S give epsilon = 20.735 degR.
    sour_dry = dict(dry, yCO2=0.05, yH2S=0.10)
    g = (0.7 - (0.05 * 44.01 + 0.10 * 34.076) / 28.97) / 0.85
    Tpc1 = 0.85 * (168 + 325 * g - 12.5 * g * g) + 548 * 0.05 + 672 * 0.10
    Ppc1 = 0.85 * (677 + 15 * g - 37.5 * g * g) + 1071 * 0.05 + 1306 * 0.10
    eps = Tpc1 - Ilvarn("Gas_PVT.Tpc", sour_dry) * 1.8
    assert eps == pytest.approx(20.735, abs=5e-4)
    assert Ilvarn("Gas_PVT.Ppc", sour_dry) * MPA == pytest.approx(
        Ppc1 * (Tpc1 - eps) / (Tpc1 + 0.10 * 0.90 * eps), rel=1e-12)
    assert Ilvarn("Gas_PVT.Tpc", dict(dry, rg=0.5)) == pytest.approx(190.53819444444443,
                                                                     rel=1e-13)  # clamped 0.55
    with pytest.raises(UnboundLocalError, match="'Tpc0'"):
        Ilvarn("Gas_PVT.Tpc", dict(dry, PpcTpc_method="Sutton"))
    with pytest.raises(UnboundLocalError, match="'e'"):
        Ilvarn("Gas_PVT.Ppc", dict(dry, PCTA_method="none"))
    # Kay's rule over a composition, whatever the gas type.
    comp = dict(GasType="WetGas", PpcTpc_method="Compositionpt", yi=[0.2, 0.5, 0.3],
                Tci=[300.0, 200.0, 400.0], Pci=[5.0, 4.0, 6.0])
    assert Ilvarn("Gas_PVT.Tpc", comp) == pytest.approx(280.0, rel=1e-14)
    assert Ilvarn("Gas_PVT.Ppc", comp) == pytest.approx(4.8, rel=1e-14)


def test_separator_gas_gravity_and_condensate_ratio():
    sep = dict(GasType="CondensateGas", rg_method="Whitson", ro=0.78, Mo=130, P_sep1=3,
               T_sep1=310, GOR_sep1=2000, rg_sep1=0.7)
    assert Ilvarn("Gas_PVT.rg", sep) == pytest.approx(0.7113519511120868, rel=1e-13)
    assert Ilvarn("Gas_PVT.rwell", sep) == pytest.approx(0.9571472674403617, rel=1e-13)
    assert Ilvarn("Gas_PVT.CGR", sep) == pytest.approx(0.0004886908209628092, rel=1e-13)
    wet = dict(sep, GasType="WetGas", rg_method="Recombination")
    assert Ilvarn("Gas_PVT.rg", wet) == pytest.approx(0.7, rel=1e-13)
    assert Ilvarn("Gas_PVT.rwell", wet) == pytest.approx(0.9518599436629178, rel=1e-13)
    assert Ilvarn("Gas_PVT.CGR", wet) == pytest.approx(0.0004999996968133533, rel=1e-13)
    assert Ilvarn("Gas_PVT.CGR", {"GasType": "DryGas"}) == 0.0


def test_vaporized_oil_gas_ratio():
    assert Ilvarn("Gas_PVT.Rv", dict(CONDENSATE_RV, P=25.0)) == pytest.approx(
        0.00040336790653126717, rel=1e-12)
    assert Ilvarn("Gas_PVT.dRvdP", dict(CONDENSATE_RV, P=25.0)) == pytest.approx(
        1.7878972152625538e-05, rel=1e-12)
    assert Ilvarn("Gas_PVT.Rv", dict(CONDENSATE_RV, P=30.0)) == 0.0005
    assert Ilvarn("Gas_PVT.dRvdP", dict(CONDENSATE_RV, P=30.0)) == 0.0
    assert Ilvarn("Gas_PVT.Rv", dict(CONDENSATE_RV, P=29.999999)) == pytest.approx(
        0.0004999999791888845, rel=1e-12)
    assert Ilvarn("Gas_PVT.Rv", dict(CONDENSATE_RV, P=3.0)) == pytest.approx(
        0.00017058596131143639, rel=1e-12)
    for key in ("Gas_PVT.Rv", "Gas_PVT.dRvdP"):
        assert Ilvarn(key, {"GasType": "WetGas"}) == 0.0
    with pytest.raises(ValueError):
        Ilvarn("Gas_PVT.Rv", dict(CONDENSATE_RV, P=25.0, CGR=0.0))


def test_dry_gas_properties():
    par = dict(GasType="DryGas", roug_method="Define", miug_method="Lee", Bg_method="Define",
               Cg_method="Define", rg=0.65, T=350.0, P=20.0, Z=0.9, dZdP=-0.01,
               Tsc=293.15, Psc=0.101325)
    expected = {"roug": 143.8288077062434, "miug": 0.018961033864952844,
                "Cg": 0.061111111111111116}
    for name, value in expected.items():
        for kind in ("DryGas", "WetGas"):
            assert Ilvarn("Gas_PVT." + name, dict(par, GasType=kind)) == pytest.approx(
                value, rel=1e-13)
    cond = dict(GasType="CondensateGas", Cg_method="Define", Bg=0.005, dBgdP=-0.0002, Bo=1.2,
                dRvdP=1e-05)
    assert Ilvarn("Gas_PVT.Cg", cond) == pytest.approx(0.0424, rel=1e-13)


# Bg = Psc Z T / (P Tsc) and its derivative Psc T (P dZ/dP - Z) / (Tsc P^2) by
# hand (Z 0.9, dZ/dP -0.01 1/MPa, 350 K, 20 MPa) at the standard conditions the
# request names: 15 and 20 degrees C at 0.101325 MPa.
@pytest.mark.parametrize("Tsc, Bg, dBgdP", [
    (288.15, 0.005538326392503904, -0.0003384532795419053),
    (293.15, 0.005443864062766502, -0.00033268058161350846),
])
def test_gas_volume_factor_at_the_standard_conditions_given(Tsc, Bg, dBgdP):
    par = dict(GasType="DryGas", Bg_method="Define", T=350.0, P=20.0, Z=0.9, dZdP=-0.01,
               Tsc=Tsc, Psc=0.101325)
    assert Ilvarn("Gas_PVT.Bg", par) == pytest.approx(Bg, rel=1e-13)
    assert Ilvarn("Gas_PVT.dBgdP", par) == pytest.approx(dBgdP, rel=1e-13)
    # Without the pair the request is refused rather than given a default.
    for key in ("Tsc", "Psc"):
        reduced = {k: v for k, v in par.items() if k != key}
        with pytest.raises(Exception):
            Ilvarn("Gas_PVT.Bg", reduced)


def test_lee_gonzalez_eakin_published_example():
    # Ahmed, Reservoir Engineering Handbook, ch. 2 (Lee-Gonzalez-Eakin): gas
    # gravity 0.72 at 2000 psia and 140 degF, density 8.3 lb/ft3 (z 0.78):
    # K 119.72, X 5.35, Y 1.33, viscosity 0.0173 cp. The correlation's stated
    # accuracy is 2 to 4 %.
    par = dict(GasType="DryGas", miug_method="Lee", rg=0.72, T=kelvin(140), P=2000 / MPA,
               Z=0.78)
    assert Ilvarn("Gas_PVT.miug", par) == pytest.approx(0.0173, abs=5e-5)


COMPOSITION = dict(GasType="CondensateGas", Pd_method="Nemeth-Kennedy", T=380.0,
                   yi=[0.01, 0.02, 0.01, 0.75, 0.07, 0.04, 0.01, 0.015, 0.008, 0.007, 0.01, 0.05],
                   Mi=[28.013, 44.01, 34.076, 16.043, 30.07, 44.097, 58.123, 58.123, 72.15,
                       72.15, 86.177, 140.0])


def test_nemeth_kennedy_takes_the_heptanes_plus_gravity():
    # With the real C7+ specific gravity (0.78) the published correlation gives
    # about 29.2 MPa for this lean condensate (independent transcription); the
    # gravity estimated from the C7+ molar mass lands close to it. Wet and dry
    # gas: one standard atmosphere.
    assert Ilvarn("Gas_PVT.Pd", dict(COMPOSITION, rC7plus=0.78)) == pytest.approx(29.2, abs=0.1)
    assert Ilvarn("Gas_PVT.Pd", COMPOSITION) == pytest.approx(29.2, rel=0.02)
    assert Ilvarn("Gas_PVT.Pd", {"GasType": "DryGas"}) == pytest.approx(0.101325, rel=1e-9)
    with pytest.raises(IndexError):
        Ilvarn("Gas_PVT.Pd", dict(COMPOSITION, yi=[0.5, 0.5]))


WATER = dict(WaterType="WaterWithGas", rw_method="Define", Bw_method="McCain",
             Rsw_method="McCain", miuw_method="McCain", Cw_method="Define", rouw_method="Define")


def test_mccain_water_published_examples():
    # McCain, The Properties of Petroleum Fluids (2nd ed.): brine of 7.1 wt %
    # at 165 degF and atmospheric pressure, viscosity 0.45 cp.
    par = dict(WATER, P=14.7 / MPA, T=kelvin(165), Ws=71000)
    assert Ilvarn("Water_PVT.miuw", par) == pytest.approx(0.45, abs=0.005)
    # McCain's salinity correction of the gas solubility, log10(Rsw/Rswp) =
    # -0.0840655 S T^-0.285854: at 180 degF and 5 wt % a pure-water solubility
    # of 20 scf/STB becomes 16.06 scf/STB.
    par = dict(WATER, P=20.0, T=kelvin(180))
    ratio = Ilvarn("Water_PVT.Rsw", dict(par, Ws=50000)) / Ilvarn("Water_PVT.Rsw", dict(par, Ws=0))
    assert 20 * ratio == pytest.approx(16.0609, abs=1e-4)


def test_water_identities():
    assert Ilvarn("Water_PVT.rw", dict(WATER, Ws=0)) == 1.0
    assert Ilvarn("Water_PVT.rw", dict(WATER, Ws=100000)) == pytest.approx(1.078216, rel=1e-14)
    for key in ("Water_PVT.Rsw", "Water_PVT.dRswdP"):
        assert Ilvarn(key, {"WaterType": "WaterWithoutGas"}) == 0.0
    # Solubility is flat beyond the maximum of McCain's quadratic.
    par = dict(WATER, T=360.0, Ws=0)
    assert Ilvarn("Water_PVT.Rsw", dict(par, P=150.0)) == Ilvarn("Water_PVT.Rsw", dict(par, P=200.0))
    assert Ilvarn("Water_PVT.dRswdP", dict(par, P=200.0)) == 0
    # Compressibility in consistent units: -dBw/dP / Bw + Bg/Bw dRsw/dP.
    cw = dict(WATER, Bw=1.02, dBwdP=-0.0005, Bg=0.004, dRswdP=0.08)
    assert Ilvarn("Water_PVT.Cw", cw) == pytest.approx(0.0005 / 1.02 + 0.004 / 1.02 * 0.08,
                                                       rel=1e-13)
    assert Ilvarn("Water_PVT.Cw", dict(cw, dRswdP=0.0)) == pytest.approx(
        Ilvarn("Water_PVT.Cw", dict(cw, WaterType="WaterWithoutGas")), rel=1e-15)
    assert Ilvarn("Water_PVT.rouw", dict(WATER, rg=0.7, rw=1.05, Bw=1.02, Rsw=0.0)) == \
        pytest.approx(1.05 / 1.02 * 1000.0, rel=1e-14)
    assert Ilvarn("Water_PVT.Bw", dict(WATER, T=360.0, P=30.0)) == Ilvarn(
        "Water_PVT.Bw", dict(WATER, WaterType="WaterWithoutGas", T=360.0, P=30.0))


def test_rock_functions():
    none = {"Cf_Cfinitial_method": "None", "k_kinitial_method": "None", "V_method": "None"}
    assert [Ilvarn(k, none) for k in ("Rock_PVT.SSCR", "Rock_PVT.SSPR", "Rock_PVT.V",
                                      "Rock_PVT.dVdP")] == [1.0, 1.0, 0.0, 0.0]
    rock = dict(Cf_Cfinitial_method="Dobrynin", k_kinitial_method="Yilmaz and Nur",
                V_method="Langmuir", Pinitial=30.0, P=20.0, alpha=0.0, gamma=0.05, VL=0.02,
                PL=4.0)
    assert Ilvarn("Rock_PVT.SSCR", rock) == 1.0
    alpha = dict(rock, alpha=0.8)
    assert Ilvarn("Rock_PVT.SSCR", alpha) == pytest.approx(
        math.log(300 / (1.51 + 1.45038 * 0.8 * 10)) / math.log(300 / 1.51), rel=1e-12)
    assert Ilvarn("Rock_PVT.SSCR", dict(alpha, P=35.0)) == 1.0
    assert Ilvarn("Rock_PVT.SSPR", rock) == pytest.approx(math.exp(-0.5), rel=1e-15)
    assert Ilvarn("Rock_PVT.V", dict(rock, P=4.0)) == pytest.approx(0.01, rel=1e-15)
    assert Ilvarn("Rock_PVT.dVdP", dict(rock, P=0.0)) == pytest.approx(0.02 / 4.0, rel=1e-15)
    with pytest.raises(UnboundLocalError, match="'k_kinitial'"):
        Ilvarn("Rock_PVT.SSPR", {"k_kinitial_method": "none"})


@pytest.mark.parametrize("args,expected", [
    # Si at the residual: Kri is the integer 0, Krj its end point.
    ((0.2, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Power_Law", 2, 3, False), [0, 0.9]),
    # Corey curves in the movable range.
    ((0.45, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Power_Law", 2, 3, False),
     [0.6 * 0.5 ** 2, 0.9 * 0.5 ** 3]),
    ((0.45, 0.2, 0.3, 0.6, 0.9, "Exponential_Law", "Power_Law", 2.0, 3, False),
     [0.6 * (math.exp(1.0) - 1) / (math.exp(2.0) - 1), 0.9 * 0.5 ** 3]),
    # Beyond the end points: held, or continued linearly to 1.
    ((0.85, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Power_Law", 2, 3, False), [0.6, 0]),
    ((1.0, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Power_Law", 2, 3, True), [1.0, 0]),
    ((0.0, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Power_Law", 2, 3, True), [0, 1.0]),
])
def test_rp2(args, expected):
    result = RP2(*args)
    assert result == pytest.approx(expected, rel=1e-12, abs=1e-15)
    assert [type(v) is int for v in result] == [type(v) is int for v in expected]


def test_rp2_failures():
    with pytest.raises(UnboundLocalError, match="'Kri'"):
        RP2(0.4, 0.2, 0.3, 0.6, 0.9, "power_law", "Power_Law", 2, 3, False)
    with pytest.raises(UnboundLocalError, match="'Krj'"):
        RP2(0.4, 0.2, 0.3, 0.6, 0.9, "Power_Law", "Corey", 2, 3, False)
    with pytest.raises(ZeroDivisionError):
        RP2(0.4, 0.2, 0.3, 0.6, 0.9, "Exponential_Law", "Power_Law", 0, 3, False)


THREE = dict(Sw=0.35, Swro=0.2, Sorw=0.25, Krwo_max=0.4, Krow_max=0.8, Krwo_method="Power_Law",
             Krow_method="Power_Law", Krwo_exponent=2, Krow_exponent=2, Sg=0.2, Sgro=0.05,
             Sorg=0.15, Krgo_max=0.7, Krog_max=0.8, Krgo_method="Power_Law",
             Krog_method="Power_Law", Krgo_exponent=2, Krog_exponent=2, Extrapolation=False,
             Som_method="Fayers and Mathews I")


def test_three_phase_models():
    Krwo, Krow = Ilvarn("Rock_PVT.RP_OilWater", THREE)
    Krgo, Krog = Ilvarn("Rock_PVT.RP_OilGas", THREE)

    def kro(model, **change):
        result = Ilvarn("Rock_PVT.RP_OilGasWater", dict(THREE, Kro_method=model, **change))
        assert result[1:] == [Krgo, Krog, Krwo, Krow] or change
        return result[0]

    assert kro("Simple") == pytest.approx(Krog * Krow, rel=1e-15)
    assert kro("Stone II") == pytest.approx((Krow + Krwo) * (Krog + Krgo) - (Krwo + Krgo),
                                            rel=1e-15)
    assert kro("Dietrich and Bondar") == pytest.approx(
        (Krow + Krwo) * (Krog + Krgo) / 0.8 - (Krwo + Krgo), rel=1e-15)
    Som = 0.25 - 0.5 * 0.2
    Sn = 0.8 - Som
    SoD, SgD, SwD = (1 - 0.2 - 0.35 - Som) / Sn, 0.2 / Sn, 0.15 / Sn
    stone1 = SoD * Krow / (1 - SwD) * Krog / (1 - SgD)
    assert kro("Stone I") == pytest.approx(stone1, rel=1e-14)
    assert kro("Stone I modified") == pytest.approx(stone1 / 0.8, rel=1e-14)
    assert kro("Baker") == pytest.approx((0.15 * Krow + 0.15 * Krog) / 0.3, rel=1e-14)
    # Without gas the normalised Stone II reduces to the oil-water curve.
    no_gas = kro("Stone II modified", Sg=0.0)
    assert no_gas == pytest.approx(Ilvarn("Rock_PVT.RP_OilWater", THREE)[1], rel=1e-14)
    # Unknown model or no oil room: 0.0 and no error.
    assert kro("stone I") == 0.0
    assert kro("Simple", Sw=0.6, Sg=0.4) == 0.0
    with pytest.raises(UnboundLocalError, match="'Som'"):
        kro("Stone I modified", Som_method="other")
