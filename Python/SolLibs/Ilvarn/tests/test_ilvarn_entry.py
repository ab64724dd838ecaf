"""The two entry functions: the request dispatcher and the single-property
calculator."""

import json

import numpy
import pytest
from scipy.integrate import cumulative_trapezoid

import Ilvarn
from Ilvarn import _dispatch, _gas, _multiphase, _oil, _relperm, _rock, _single, _water
from SolCommon import dumps

KEYS = """
Oil_PVT.Mo Oil_PVT.Pb Oil_PVT.Rso Oil_PVT.dRsodP Oil_PVT.Bo Oil_PVT.dBodP Oil_PVT.Co
Oil_PVT.rouo Oil_PVT.miuo
Gas_PVT.rg Gas_PVT.CGR Gas_PVT.rwell Gas_PVT.Ppc Gas_PVT.Tpc Gas_PVT.Z Gas_PVT.dZdP Gas_PVT.Bg
Gas_PVT.dBgdP Gas_PVT.miug Gas_PVT.Rv Gas_PVT.dRvdP Gas_PVT.Cg Gas_PVT.roug Gas_PVT.Pd
Water_PVT.rw Water_PVT.Bw Water_PVT.dBwdP Water_PVT.miuw Water_PVT.Rsw Water_PVT.dRswdP
Water_PVT.Cw Water_PVT.rouw
Rock_PVT.V Rock_PVT.dVdP
InterfacialIensions.OilGas InterfacialIensions.OilWater InterfacialIensions.GasWater
Rock_PVT.SSPR Rock_PVT.SSCR Ct
Rock_PVT.RP_GasWater Rock_PVT.RP_OilGas Rock_PVT.RP_OilWater Rock_PVT.RP_OilGasWater
Saturation.GasWater Saturation.OilGas Saturation.OilWater Saturation.OilGasWater
PseudoPressure.Oil PseudoPressure.Gas PseudoPressure.Water PseudoPressure.GasWater
PseudoPressure.OilGas PseudoPressure.OilWater PseudoPressure.OilGasWater
Qt.Oil Qt.Gas Qt.Water Qt.GasWater Qt.OilGas Qt.OilWater Qt.OilGasWater
Miut.Oil Miut.Gas Miut.Water Miut.GasWater Miut.OilGas Miut.OilWater Miut.OilGasWater
""".split()

MODULES = (_oil, _gas, _water, _rock, _relperm, _multiphase)


def test_dispatch_table_has_the_69_keys_in_order():
    assert len(KEYS) == 69
    assert list(_dispatch.TABLE) == KEYS
    for key, function in _dispatch.TABLE.items():
        name = key if key == "Ct" else key.replace(".", "_", 1)
        assert function.__name__ == name
        assert any(getattr(m, name, None) is function for m in MODULES)


@pytest.mark.parametrize("key", ["Ct.", "Ct.Oil", "oil_PVT.Bo", " Oil_PVT.Bo", "Oil_PVT.Bo ",
                                 "Oil_PVT_Bo", "InterfacialTensions.OilGas", "PseudoTime.Oil",
                                 None, 3, 2.5, ["Oil_PVT.Bo"]])
def test_keys_matching_nothing_answer_none(key):
    assert Ilvarn.Ilvarn(key, {}) is None


def test_binding_and_identity():
    par = dict(Sw=0.5, Swro=0.2, Sorw=0.3, Krwo_max=0.6, Krow_max=0.9, Krwo_method="Power_Law",
               Krow_method="Power_Law", Krwo_exponent=2, Krow_exponent=3, Extrapolation=True)
    a = Ilvarn.Ilvarn("Rock_PVT.RP_OilWater", par)
    assert Ilvarn.Ilvarn(IFModelID="Rock_PVT.RP_OilWater", BasicPar=par) == a
    assert Ilvarn.Ilvarn("Rock_PVT.RP_OilWater", BasicPar=par) == a

    class Key(str):
        pass
    assert Ilvarn.Ilvarn(Key("Rock_PVT.RP_OilWater"), par) == a
    with pytest.raises(TypeError):
        Ilvarn.Ilvarn("Rock_PVT.RP_OilWater")
    with pytest.raises(TypeError, match="multiple values"):
        Ilvarn.Ilvarn("Ct", {}, IFModelID="Ct")
    with pytest.raises(TypeError):
        Ilvarn.Ilvarn0(BasicPar={"IFModelID": "x"})
    # Errors of the called function pass through unchanged.
    with pytest.raises(KeyError, match="Sw"):
        Ilvarn.Ilvarn("Rock_PVT.RP_OilWater", {})


def _documented_parameters():
    """Symbol -> (unit, type, length, name) of the parameter table in the module's help text."""
    table = Ilvarn.__doc__.split("输入输出参数符号及单位:")[1].splitlines()[2:]
    rows = (line.split(None, 4) for line in table if line.strip())
    return {row[0]: tuple(row[1:]) for row in rows}


def test_every_input_a_property_reads_is_in_the_published_parameter_table():
    documented = _documented_parameters()
    missing = set()
    for table in (_single._OIL, _single._GAS, _single._WATER):
        for key, rows in table.items():
            for row in rows.values():
                for names in row:
                    if isinstance(names, tuple):
                        missing |= {(key, n) for n in names if n not in documented}
    assert not missing
    # The standard conditions of Bg: the document's pair, in K and MPa, with the
    # system's default pair of 20 degrees C and 0.101325 MPa named.
    assert documented["Tsc"][0] == "K" and "293.15" in documented["Tsc"][3]
    assert documented["Psc"][0] == "MPa" and "0.101325" in documented["Psc"][3]


def test_non_finite_results_are_refused():
    par = dict(V_method="Langmuir", VL=1e308, PL=1.0, P=1e308)
    with pytest.raises(ValueError, match="non-finite"):
        Ilvarn.Ilvarn("Rock_PVT.V", par)
    # A finite reply is strict JSON.
    ok = Ilvarn.Ilvarn("Rock_PVT.V", dict(par, VL=0.02, P=4.0))
    assert json.loads(dumps({"R": ok})) == {"R": pytest.approx(0.02 * 4 / 5)}


OIL_REQUEST = dict(OilType="SaturatedOil", P=[5.0, 10.0, 20.0, 25.0], Pinitial=22.0, PSat=15.0,
                   T=353.15, ro=0.85, rg=0.7, RsoSat=100.0, P_sep1=0.5, T_sep1=293.15)


def test_single_property_chain_oil_gas_water():
    par = dict(OIL_REQUEST)
    before = json.dumps(par, sort_keys=True)
    rso = Ilvarn.Ilvarn0(dict(par, IFModelID="Oil_Rso"))
    assert list(rso) == ["Rso", "dRsodP", "Rsoinitial"]
    assert len(rso["Rso"]) == 4 and rso["dRsodP"][-1] == 0.0
    assert rso["Rsoinitial"] == pytest.approx(rso["Rso"][2] + 0.4 * (rso["Rso"][3] - rso["Rso"][2]))
    par.update(Rso=rso["Rso"], dRsodP=rso["dRsodP"])
    bo = Ilvarn.Ilvarn0(dict(par, IFModelID="Oil_Bo"))
    assert list(bo) == ["Bo", "dBodP", "Boinitial", "BoSat"] and bo["BoSat"] == 0.0
    # Each point equals the dispatcher's answer for the same call.
    call = dict(OilType="SaturatedOil", Bo_method="Standing-Vasquez-Beggs", ro=0.85, rg=0.7,
                RsoSat=100.0, Rso=rso["Rso"][1], T=353.15, P=10.0, PSat=15.0, T_sep1=293.15,
                P_sep1=0.5)
    assert bo["Bo"][1] == Ilvarn.Ilvarn("Oil_PVT.Bo", call)
    par["Bo"] = bo["Bo"]
    for request, key in (("Oil_Co", "Co"), ("Oil_rouo", "rouo"), ("Oil_miuo", "miuo")):
        result = Ilvarn.Ilvarn0(dict(par, IFModelID=request))
        assert len(result[key]) == 4 and result[key + "Sat"] == 0.0
    assert Ilvarn.Ilvarn0(dict(par, IFModelID="Oil_Pb"))["Pb"] == pytest.approx(16.8898, rel=6e-6)
    assert json.dumps(dict(OIL_REQUEST), sort_keys=True) == before

    gas = dict(GasType="DryGas", P=[5.0, 10.0, 20.0], Pinitial=20.0, T=350.0, Ppc=4.6, Tsc=293.15,
               Psc=0.101325,
               Tpc=200.0, MaxIter=100, Tol=1e-8, rg=0.65, yi=[0.0] * 3 + [1.0] + [0.0] * 8)
    cp = Ilvarn.Ilvarn0(dict(gas, IFModelID="Gas_CP"))
    assert cp["Tpc"] == pytest.approx(207.76041666666666, rel=1e-13)
    z = Ilvarn.Ilvarn0(dict(gas, IFModelID="Gas_Z"))
    assert z["Z"][2] == pytest.approx(0.8857969962645, rel=1e-12) == z["Zinitial"]
    gas.update(Z=z["Z"], dZdP=z["dZdP"])
    for request, key in (("Gas_Bg", "Bg"), ("Gas_miug", "miug"), ("Gas_Cg", "Cg"),
                         ("Gas_roug", "roug")):
        assert len(Ilvarn.Ilvarn0(dict(gas, IFModelID=request))[key]) == 3
    # An unknown gas type is treated as dry gas.
    assert Ilvarn.Ilvarn0(dict(gas, GasType="Sour", IFModelID="Gas_Rv")) == {
        "Rv": [0.0] * 3, "dRvdP": [0.0] * 3, "Rvinitial": 0.0}
    assert Ilvarn.Ilvarn0({"IFModelID": "Gas_Pd", "GasType": "WetGas"})["Pd"] == pytest.approx(
        0.101325, rel=1e-9)

    water = dict(WaterType="WaterWithGas", P=[5.0, 10.0, 20.0], Pinitial=10.0, T=350.0,
                 Ws=30000, rg=0.65, Bg=[0.02, 0.01, 0.005])
    assert Ilvarn.Ilvarn0(dict(water, IFModelID="Water_rw"))["rw"] == pytest.approx(
        1 + 7.8216e-07 * 30000)
    bw = Ilvarn.Ilvarn0(dict(water, IFModelID="Water_Bw"))
    rsw = Ilvarn.Ilvarn0(dict(water, IFModelID="Water_Rsw"))
    water.update(Bw=bw["Bw"], dBwdP=bw["dBwdP"], Rsw=rsw["Rsw"], dRswdP=rsw["dRswdP"], rw=1.02)
    cw = Ilvarn.Ilvarn0(dict(water, IFModelID="Water_Cw"))
    assert cw["Cwinitial"] == cw["Cw"][1] > 0
    assert len(Ilvarn.Ilvarn0(dict(water, IFModelID="Water_rouw"))["rouw"]) == 3
    assert len(Ilvarn.Ilvarn0(dict(water, IFModelID="Water_miuw"))["miuw"]) == 3
    assert Ilvarn.Ilvarn0(dict(water, WaterType="?", IFModelID="Water_Rsw"))["Rsw"] == [0.0] * 3


def test_single_property_frame():
    assert Ilvarn.Ilvarn0({"IFModelID": "Oil_PVT.Bo"}) is None
    assert Ilvarn.Ilvarn0({"IFModelID": "oil_bo"}) is None
    with pytest.raises(KeyError, match="IFModelID"):
        Ilvarn.Ilvarn0({})
    # Dead oil: "DeadOil", empty or any other text; no saturation pressure read.
    dead = {k: v for k, v in OIL_REQUEST.items() if k != "PSat"}
    result = Ilvarn.Ilvarn0(dict(dead, OilType="", RsoSat=0.0, IFModelID="Oil_Bo"))
    assert len(result["Bo"]) == 4
    # Saturated oil needs the per-point solution ratios.
    with pytest.raises(KeyError, match="Rso"):
        Ilvarn.Ilvarn0(dict(OIL_REQUEST, IFModelID="Oil_Bo"))
    # An empty pressure list leaves nothing to interpolate: an error, not a value.
    with pytest.raises(ValueError, match="at least one row"):
        Ilvarn.Ilvarn0(dict(OIL_REQUEST, P=[], IFModelID="Oil_Co"))


def test_gas_pseudo_pressure():
    P = [1.0, 5.0, 12.0, 20.0, 30.0]
    miug = [0.012, 0.014, 0.017, 0.021, 0.025]
    Z = [0.99, 0.95, 0.88, 0.86, 0.9]
    Pp = Ilvarn.Ilvarn0({"IFModelID": "Pseudo_Pressure_Gas", "P": P, "miug": miug, "Z": Z})["Pp"]
    ref = cumulative_trapezoid(2 * numpy.array(P) / (numpy.array(miug) * numpy.array(Z)), P,
                               initial=0.0)
    assert Pp == pytest.approx(list(ref), rel=1e-13)
    assert Ilvarn.Ilvarn0({"IFModelID": "Pseudo_Pressure_Gas", "P": []}) == {"Pp": []}
    assert Ilvarn.Ilvarn0({"IFModelID": "Pseudo_Pressure_Gas", "P": [3.0]}) == {"Pp": [0.0]}


# One mapping that carries the inputs of every correlation (saturated oil,
# condensate gas, water with gas); every key may read from it.
FULL = dict(
    OilType="SaturatedOil", GasType="CondensateGas", WaterType="WaterWithGas",
    Mo_method="Whitson", Pb_method="Standing", Rso_method="Standing",
    Bo_method="Standing-Vasquez-Beggs", Co_method="McCain-Vasquez-Beggs",
    rouo_method="Vasquez-Beggs", miuo_method="Beggs-Robinson", rg_method="Whitson",
    PpcTpc_method="Standing", PCTA_method="Wichert-Aziz", Z_method="DAK", Bg_method="Define",
    miug_method="Lee", roug_method="Define", Rv_method="Ovalle", Cg_method="Define",
    Pd_method="Nemeth-Kennedy", rw_method="Define", Bw_method="McCain", Rsw_method="McCain",
    miuw_method="McCain", Cw_method="Define", rouw_method="Define", V_method="Langmuir",
    k_kinitial_method="Yilmaz and Nur", Cf_Cfinitial_method="Dobrynin",
    Kro_method="Stone I", Som_method="Fayers and Mathews II",
    P=12, T=360, PSat=15, Pinitial=30, ro=0.8, rg=0.7, RsoSat=80, Rso=50, dRsodP=5, Bo=1.2,
    T_sep1=300, P_sep1=2, Mo=150, GOR_sep1=3000, rg_sep1=0.68, yN2=0.01, yCO2=0.02,
    yH2S=0.0, Ppc=4.6, Tpc=210, MaxIter=200, Tol=1e-9, Z=0.9, dZdP=-0.01, Bg=0.008,
    Tsc=293.15, Psc=0.101325,
    dBgdP=-0.0007, dRvdP=1e-5, CGR=0.0004, Ws=20000, rw=1.01, Bw=1.02, dBwdP=-0.0004, Rsw=2,
    dRswdP=0.1, alpha=0.7, gamma=0.02, VL=0.02, PL=4,
    yi=[0.01, 0.02, 0.0, 0.8, 0.06, 0.03, 0.01, 0.01, 0.005, 0.005, 0.01, 0.04],
    Mi=[28.013, 44.01, 34.076, 16.043, 30.07, 44.097, 58.123, 58.123, 72.15, 72.15, 86.177,
        130.0],
    Sw=0.35, Sg=0.2, Swro=0.2, Sorw=0.25, Sgro=0.05, Sorg=0.15, Swrg=0.2, Sgrw=0.1,
    Krwo_max=0.4, Krow_max=0.8, Krgo_max=0.7, Krog_max=0.8, Krwg_max=0.4, Krgw_max=0.8,
    Krwo_method="Power_Law", Krow_method="Exponential_Law", Krgo_method="Power_Law",
    Krog_method="Power_Law", Krwg_method="Power_Law", Krgw_method="Power_Law",
    Krwo_exponent=2, Krow_exponent=2.5, Krgo_exponent=2, Krog_exponent=3, Krwg_exponent=2,
    Krgw_exponent=2, Extrapolation=True)

BUILT = [k for k in KEYS if k.split(".")[0] in ("Oil_PVT", "Gas_PVT", "Water_PVT", "Rock_PVT")]


@pytest.mark.parametrize("key", BUILT)
def test_every_correlation_answers_finite_numbers_and_leaves_par_alone(key):
    par = json.loads(json.dumps(FULL))
    result = Ilvarn.Ilvarn(key, par)
    assert par == FULL
    values = result if isinstance(result, list) else [result]
    assert all(numpy.isfinite(v) for v in values)
    # Integer inputs are the same numbers as reals.
    real = {k: float(v) if type(v) is int and k != "MaxIter" else v for k, v in FULL.items()}
    assert Ilvarn.Ilvarn(key, real) == pytest.approx(result, rel=1e-15)
    # A fluid type or method written in other letters selects nothing.
    for type_key in ("OilType", "GasType", "WaterType"):
        if key.startswith(type_key[:-4]):
            with pytest.raises(UnboundLocalError):
                Ilvarn.Ilvarn(key, dict(FULL, **{type_key: FULL[type_key].lower()}))


@pytest.mark.parametrize("request_id, change", [
    ("Oil_Bo", {"T": float("nan")}),
    ("Oil_Pb", {"RsoSat": float("inf")}),
    ("Oil_Rso", {"P": [float("nan"), 10.0, 20.0, 25.0]}),
])
def test_single_property_with_no_finite_answer_is_an_error(request_id, change):
    # the dispatcher refused such results, the single-property road handed
    # them on, and a strict reply carried null as the property's value
    par = dict(OIL_REQUEST, IFModelID=request_id)
    if request_id == "Oil_Bo":
        rso = Ilvarn.Ilvarn0(dict(OIL_REQUEST, IFModelID="Oil_Rso"))
        par.update(Rso=rso["Rso"], dRsodP=rso["dRsodP"])
    par.update(change)
    with pytest.raises(ValueError, match="non-finite"):
        Ilvarn.Ilvarn0(par)
