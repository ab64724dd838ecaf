"""The model functions of class V___: resolution, conversion, constraints,
information and the pressure function's hand-over to the solvers."""

import json

import numpy as np
import pytest

import Gastrel
from SolCommon import dumps

STRESS = ["C_R_fE_A_fLQQOP___", "C_R_fE_A_fLQQOQ___"]
MOVING = "C_R_fB_A_fLQQOD___"
BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
WYCYYC = {"qsc": 1, "C0t": 3599.999999999999, "C0p": 10.857763300760043,
          "C0C": 7957.7471545947665, "C0S": 1, "C0q": 1.0, "r": 11.051709180756475}


def functions(method, basic=None):
    return getattr(Gastrel.V___(), method)({} if basic is None else basic)


def test_module_surface():
    assert Gastrel.__doc__.strip() == "功能：数值试井模型算法库"
    assert Gastrel.constC0t == 0.0036 and Gastrel.constC0p == 1.842
    for name in ("log", "exp", "pi", "zeros", "V___", "f2", "f3"):
        assert hasattr(Gastrel, name)
    assert not hasattr(Gastrel, "f1") and not hasattr(Gastrel, "MatrixPwD")
    with pytest.raises(TypeError):
        Gastrel.V___(1)


@pytest.mark.parametrize("method", STRESS + [MOVING])
def test_five_functions_with_their_names(method):
    fs = functions(method)
    assert [f.__name__ for f in fs] == [
        "EqualityConstraints_Function", "InequalityConstraints_Function",
        "Dimensionless_Function", "PwD_Function", "Information_Function"]
    assert fs[0]("anything") == [] and fs[0]({}) is not fs[0]({})
    with pytest.raises(TypeError):
        fs[0](BasicPar={})
    assert fs is not functions(method)


@pytest.mark.parametrize("method", STRESS)
def test_stress_dimensionless_exact(method):
    w, p = functions(method)[2]([1.0, 0.1, 0.1, 0.2, 100], BASIC)
    assert list(w.items()) == list(WYCYYC.items())
    assert type(w["qsc"]) is int and type(w["C0S"]) is int and type(w["C0q"]) is float
    assert list(p.items()) == [("S", 0.1), ("CD", 795.7747154594767),
                               ("gammaD", 0.018420000000000002), ("reD", 1105.1709180756475)]
    with pytest.raises(IndexError):
        functions(method)[2]([1.0, 0.1, 0.1, 0.2], BASIC)


def test_moving_dimensionless_exact():
    dim = functions(MOVING)[2]
    w, p = dim([1.0, 0.1, 0.1, 0.2], BASIC)
    assert list(w.items()) == list(WYCYYC.items())
    assert list(p.items()) == [("S", 0.1), ("CD", 795.7747154594767),
                               ("lmdD", 0.2171552660152009)]
    assert dim(x=[1.0, 0.1, 0.1, 0.2, 7.0], BasicPar=BASIC)[1] == p   # extra items ignored


@pytest.mark.parametrize("missing", ["Ct", "B", "phi", "h"])
def test_missing_basic_parameter(missing):
    basic = {k: v for k, v in BASIC.items() if k != missing}
    with pytest.raises(KeyError, match=missing):
        functions(STRESS[0])[2]([1.0, 0.1, 0.1, 0.2, 100], basic)


@pytest.mark.parametrize("basic, x, error", [
    (dict(BASIC, rw=0.0), [1.0, 0.1, 0.1, 0.2, 100], ZeroDivisionError),
    (dict(BASIC, h=0.0), [1.0, 0.1, 0.1, 0.2, 100], ZeroDivisionError),   # gamma / C0p
    (BASIC, ["1.0", 0.1, 0.1, 0.2, 100], TypeError),
    (BASIC, [1.0, -1000.0, 0.1, 0.2, 100], OverflowError),
])
def test_dimensionless_errors(basic, x, error):
    with pytest.raises(error):
        functions(STRESS[1])[2](x, basic)


def test_rebinding_time_factor(monkeypatch):
    dim = functions(STRESS[0])[2]
    monkeypatch.setattr(Gastrel, "constC0t", 0.0072)
    assert dim([1.0, 0.1, 0.1, 0.2, 100], BASIC)[0]["C0t"] == pytest.approx(7200.0, rel=1e-15)


def test_inequality_constraints():
    x = [1.0, 0.1, 0.1, 0.2, 100]
    for method in STRESS:
        ineq = functions(method)[1]
        (g,) = ineq({"rw": 0.1})
        assert g.__name__ == "<lambda>" and g(x) == -99.9
        assert ineq({"rw": 0.1}, -1)[0](x) == 99.9 == ineq({"rw": 0.1}, flag=-1)[0](x)
        basic = {}
        (g,) = ineq(basic)
        with pytest.raises(KeyError):
            g(x)
        basic["rw"] = 200.0                      # read at each evaluation
        assert g(x) == 100.0
        with pytest.raises(IndexError):
            g(x[:4])
    assert functions(MOVING)[1]({}) == [] and functions(MOVING)[1]({}, flag=-1) == []


@pytest.mark.parametrize("method, name, last", [
    (STRESS[0], "直井完全射开+定井储+径向+[应力敏感]+[均质]+顶封闭、底封闭+圆形定压",
     '"VarLb": [0.001, -5.0, 0.0, 0.0, 0], "VarUb": [1000.0, 8.0, 1.0, 1.0, 10000], '
     '"Varx0": [1.0, 0.1, 0.1, 0.2, 100]'),
    (STRESS[1], "直井完全射开+定井储+径向+[应力敏感]+[均质]+顶封闭、底封闭+圆形封闭", None),
    (MOVING, "直井完全射开+定井储+径向+[启动压力梯度]+[均质]+顶封闭、底封闭+动边界",
     '"VarLb": [0.001, -5.0, 0.0, 0.0], "VarUb": [1000.0, 8.0, 1.0, 1.0], '
     '"Varx0": [1.0, 0.1, 0.1, 0.2]'),
])
def test_information(method, name, last):
    info = functions(method)[4]({})
    assert list(info) == ["ModelName", "VarList", "VarLb", "VarUb", "Varx0", "VarUnit",
                          "BasicParList", "BasicParUnit"]
    assert info["ModelName"] == name
    n = 4 if method == MOVING else 5
    assert all(len(info[k]) == n for k in ("VarList", "VarLb", "VarUb", "Varx0", "VarUnit"))
    assert info["VarList"][-1] == ("启动压力梯度: lmd" if n == 4 else "边界距离: re")
    assert info["BasicParUnit"] == ["%", "mPa·s", "1/MPa", "m", "m^3/m^3", "m"]
    if last:
        assert last in dumps(info)
    assert json.loads(dumps(info)) == info


def test_resolution_through_the_fixed_table():
    assert Gastrel.MODEL_IDS == ("V___C_R_fE_A_fLQQOP___", "V___C_R_fE_A_fLQQOQ___",
                                 "V___C_R_fB_A_fLQQOD___")
    fs = Gastrel.ModelFunctions("V___C_R_fB_A_fLQQOD___", BASIC)
    assert len(fs) == 5 and "lmdD" in fs[2]([1.0, 0.0, 0.1, 0.2], BASIC)[1]
    for bad in ("V_____init__", "V_____class__", "V___C_R_fA_A_fLQQO____", "os.system",
                None, 5, "V___c_r_fe_a_flqqop___"):
        with pytest.raises(ValueError, match="no numerical model"):
            Gastrel.ModelFunctions(bad, BASIC)


def test_pressure_function_hands_over_to_the_solvers(monkeypatch):
    tD = np.logspace(0, 4, 9)
    qD = np.ones(9)
    par = {"S": 0.5, "CD": 10.0, "gammaD": 0.01, "reD": 800.0}
    for method, solver in zip(STRESS, ("f3", "f2")):
        out = functions(method)[3](tD, qD, par)
        assert isinstance(out, np.ndarray) and out.dtype == np.float64 and out.shape == (9,)
        direct = getattr(Gastrel, solver)(tD, qD, 9, 0.5, 10.0, 0.01, 800.0).base
        np.testing.assert_array_equal(out, direct)
        # the solver is looked up in the module at each call
        monkeypatch.setattr(Gastrel, solver, lambda *a: Gastrel._radial.f3(*a))
        np.testing.assert_array_equal(functions(method)[3](tD, qD, par),
                                      Gastrel._radial.f3(tD, qD, 9, 0.5, 10.0, 0.01, 800.0).base)
        monkeypatch.undo()
    pwd = functions(MOVING)[3]
    out = pwd(tD=tD, qD=qD, WellTestModelPar={"S": 0.5, "CD": 10.0, "lmdD": 0.01})
    assert out.shape == (9,) and np.all(np.diff(out) > 0)
    with pytest.raises(TypeError):
        pwd(list(tD), qD, {"S": 0.5, "CD": 10.0, "lmdD": 0.01})
    with pytest.raises(KeyError, match="lmdD"):
        pwd(tD, qD, {"S": 0.5, "CD": 10.0, "gammaD": 0.01})
    with pytest.raises(KeyError, match="reD"):
        functions(STRESS[0])[3](tD, qD, {"S": 0.5, "CD": 10.0, "gammaD": 0.01})


def test_numerical_pwd_answers_the_programs_request():
    tD = list(np.logspace(-1, 4, 11))
    par = {"S": 0.5, "CD": 10.0, "gammaD": 0.01, "reD": 800.0}
    for method in STRESS:
        reply = Gastrel.NumericalPwD("V___" + method, par, tD, [1.0] * 11)
        assert reply["messagecode"] == [0] and reply["message"] == "完成!"
        direct = functions(method)[3](np.array(tD), np.ones(11), par)
        assert reply["pwD"] == direct.tolist()
        json.dumps(reply, allow_nan=False)
    moving = Gastrel.NumericalPwD("V___" + MOVING, {"S": 0.5, "CD": 10.0, "lmdD": 0.01}, tD,
                                  [1.0] * 5 + [0.0] * 6)
    assert moving["messagecode"] == [0] and len(moving["pwD"]) == 11
    # a value the solver cannot give is null
    blown = Gastrel.NumericalPwD("V___" + STRESS[0], {"S": 3.0, "CD": 10.0, "gammaD": 0.1,
                                                      "reD": 5000.0},
                                 list(np.logspace(-3, 8, 221)), [1.0] * 221)
    assert blown["messagecode"] == [0] and blown["pwD"][-1] is None
    json.dumps(blown, allow_nan=False)


@pytest.mark.parametrize("args, says", [
    (("V___os.system", {}, [1.0], [1.0]), "no numerical model"),
    (("V___" + STRESS[1], {"S": 0.0, "CD": 1.0, "gammaD": 0.0}, [1.0], [1.0]), "reD"),
    (("V___" + STRESS[1], {"S": 0.0, "CD": 1.0, "gammaD": 0.0, "reD": 0.5}, [1.0], [1.0]),
     "reD must be above 1"),
    (("V___" + STRESS[1], {"S": 0.0, "CD": 1.0, "gammaD": 0.0, "reD": 50.0}, [1.0, 2.0], [1.0]),
     "qD holds 1 rates for 2 times"),
    (("V___" + STRESS[1], {"S": 0.0, "CD": 1.0, "gammaD": 0.0, "reD": 50.0}, [2.0, 1.0],
      [1.0, 1.0]), "increase"),
    (("V___" + MOVING, {"S": 0.0, "CD": 1.0, "lmdD": 0.01}, [1.0, None], [1.0, 1.0]), "finite"),
    (("V___" + MOVING, [1.0], [1.0], [1.0]), "WellTestModelPar"),
    (("V___" + MOVING, {"S": 0.0, "CD": 1.0, "lmdD": 0.01}, "1.0", [1.0]), "list of numbers"),
])
def test_numerical_pwd_refuses_clearly(args, says):
    reply = Gastrel.NumericalPwD(*args)
    assert reply["messagecode"] == [1]
    assert says in reply["message"]
    assert "pwD" not in reply
