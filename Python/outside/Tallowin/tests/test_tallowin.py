import json
import math
import os

import numpy
import pytest

import Tallowin
from Tallowin import ModelNotFoundError

HERE = os.path.dirname(os.path.abspath(__file__))
ID = "V___C_R_fA_A_fLQQO____"
BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}


def reference():
    with open(os.path.join(HERE, "data", "homogeneous_reference.json")) as fh:
        return json.load(fh)


def stehfest(fun, xD, t):
    # an independent Gaver-Stehfest N = 8 with exact weights
    from fractions import Fraction
    from math import factorial
    N = 8
    V = []
    for i in range(1, N + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, N // 2) + 1):
            total += Fraction(k ** (N // 2) * factorial(2 * k),
                              factorial(N // 2 - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        V.append(float((-1) ** (i + N // 2) * total))
    t = numpy.asarray(t, dtype=float)
    a = math.log(2.0) / t
    out = numpy.zeros_like(t)
    for i in range(1, N + 1):
        out += V[i - 1] * fun(i * a, xD)
    return out * a


def test_registry_resolves_each_identifier_to_its_class_and_method():
    assert Tallowin.model_ids() == [ID]
    for model_id, (cls, method) in Tallowin.MODELS.items():
        assert cls.__name__ == model_id[:4]
        assert method.__name__ == model_id[4:]
        functions = Tallowin.model_functions(model_id, BASIC)
        assert len(functions) == 5 and all(callable(f) for f in functions)
        assert [f.__name__ for f in functions] == [
            "EqualityConstraints_Function", "InequalityConstraints_Function",
            "Dimensionless_Function", "LaplacePwD_Function", "Information_Function"]


@pytest.mark.parametrize("model_id", [
    "V___C_R_fA_A_fLQQO___",      # one character short
    ID + " ",                     # trailing blank
    "v___C_R_fA_A_fLQQO____",     # case counts
    "V_____init__",               # a dunder method of the class
    "V___C_R_fA_A_fLQQOQ___",     # a model this stand-in does not provide
    "os__system",
    "",
    None,
    42,
])
def test_unknown_identifier_is_model_not_found(model_id):
    with pytest.raises(ModelNotFoundError) as info:
        Tallowin.resolve(model_id)
    assert Tallowin.MODEL_NOT_FOUND_MESSAGE in str(info.value)
    assert Tallowin.MODEL_NOT_FOUND_MESSAGE == "模型编码解析错误!"


def test_constraints_information_and_unit_factors():
    eq, ineq, dim, lap, info = Tallowin.model_functions(ID, BASIC)
    assert eq(BASIC) == [] and ineq(BASIC, 1) == [] and ineq(BASIC, -1) == []
    data = info(BASIC)
    assert list(data) == ["ModelName", "VarList", "VarLb", "VarUb", "Varx0", "VarUnit",
                          "BasicParList", "BasicParUnit"]
    n = len(data["VarList"])
    assert n == 3
    for key in ("VarLb", "VarUb", "Varx0", "VarUnit"):
        assert len(data[key]) == n
    assert all(lo <= x0 <= hi for lo, x0, hi in zip(data["VarLb"], data["Varx0"], data["VarUb"]))
    json.dumps(data)
    data["VarLb"][0] = -1.0  # a caller's change does not reach the next call
    assert info(BASIC)["VarLb"][0] == 0.001
    # the unit factors of the analytic and numerical models agree for k = 1 mD,
    # S = 0.1, C = 0.1 (values of the numerical models' documentation)
    W, xD = dim(numpy.array([1.0, 0.1, 0.1]), BASIC)
    assert W["C0t"] == pytest.approx(3599.999999999999, rel=1e-15)
    assert W["C0p"] == pytest.approx(10.857763300760043, rel=1e-15)
    assert W["C0C"] == pytest.approx(7957.7471545947665, rel=1e-15)
    assert W["r"] == pytest.approx(11.051709180756475, rel=1e-15)
    assert W["C0q"] == 1.0
    assert xD == {"S": 0.1, "CD": pytest.approx(795.7747154594767, rel=1e-15)}
    assert W["CD"] == xD["CD"]


@pytest.mark.parametrize("x, basic, error", [
    ([0.0, 0.0, 0.1], BASIC, ValueError),          # k = 0
    ([1.0, 0.0, -0.1], BASIC, ValueError),         # negative storage
    ([1.0, math.nan, 0.1], BASIC, ValueError),
    ([1.0, 0.0], BASIC, IndexError),
    ([1.0, 0.0, 0.1], dict(BASIC, rw=0.0), ValueError),
    ([1.0, 0.0, 0.1], {k: v for k, v in BASIC.items() if k != "Ct"}, KeyError),
])
def test_bad_variables_or_basic_parameters_raise(x, basic, error):
    dim = Tallowin.model_functions(ID, basic)[2]
    with pytest.raises(error):
        dim(numpy.array(x), basic)


def test_laplace_kernel_against_mpmath():
    lap = Tallowin.model_functions(ID, BASIC)[3]
    for case in reference()["cases"]:
        xD = {"S": case["S"], "CD": case["CD"]}
        s = numpy.array(case["s"])
        first = lap(s, xD)
        second = lap(s, xD)
        assert first is not second  # a new array on every call
        assert first.dtype == numpy.float64 and first.shape == s.shape
        numpy.testing.assert_allclose(first, case["laplace"], rtol=1e-13)


def test_wellbore_pressure_against_mpmath_inversion_and_asymptotes():
    lap = Tallowin.model_functions(ID, BASIC)[3]
    for case in reference()["cases"]:
        xD = {"S": case["S"], "CD": case["CD"]}
        tD = numpy.array(case["tD"])
        # Gaver-Stehfest N = 8 is good to about 5e-4 on these curves
        numpy.testing.assert_allclose(stehfest(lap, xD, tD), case["pwD"], rtol=5e-4)
    # late-time radial flow 0.5 (ln tD + 0.80907) + S, early-time storage tD / CD
    late = stehfest(lap, {"S": 2.0, "CD": 100.0}, numpy.array([1e9]))[0]
    assert late == pytest.approx(0.5 * (math.log(1e9) + 0.80907) + 2.0, rel=1e-4)
    early = stehfest(lap, {"S": 2.0, "CD": 1e4}, numpy.array([1e-2]))[0]
    assert early == pytest.approx(1e-2 / 1e4, rel=1e-3)
