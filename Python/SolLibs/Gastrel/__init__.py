"""
功能：数值试井模型算法库
"""

# Gastrel: the numerical well-test models, whose wellbore pressure comes from
# a finite-difference solution in the time domain rather than from Laplace
# inversion. The class V___ hands out, for each model, the list of its five
# model functions:
#
#   [EqualityConstraints_Function(BasicPar),
#    InequalityConstraints_Function(BasicPar, flag=1),
#    Dimensionless_Function(x, BasicPar) -> [WYCYYCPar, WellTestModelPar],
#    PwD_Function(tD, qD, WellTestModelPar) -> float64 array of pwD,
#    Information_Function(BasicPar) -> model information dict]
#
# Callers reach a model through ModelFunctions(WellTestModelID, BasicPar),
# which accepts only the identifiers of MODEL_IDS; an identifier is never
# turned into an attribute lookup. NumericalPwD answers the program's request
# for a model's wellbore pressure (its own curves of these models).
#
# The model functions read constC0t, constC0p, exp, pi, f2 and f3 from this
# module at each call.

from math import exp, log, pi  # noqa: F401

import numpy
from numpy import zeros  # noqa: F401

from SolCommon import as_float as _as_float
from SolCommon import as_vector as _as_vector
from SolCommon import json_safe as _json_safe

from . import _moving
from ._moving import FrontSearchError
from ._radial import f2, f3

constC0t = 0.0036   # time: tD = C0t * t, t in h, k in mD
constC0p = 1.842    # pressure: pD = C0p * dp, dp in MPa, q in m3/d

_STRESS_NAMES = {
    "C_R_fE_A_fLQQOP___":
        "直井完全射开+定井储+径向+[应力敏感]+[均质]+顶封闭、底封闭+圆形定压",
    "C_R_fE_A_fLQQOQ___":
        "直井完全射开+定井储+径向+[应力敏感]+[均质]+顶封闭、底封闭+圆形封闭",
}
_MOVING_NAME = "直井完全射开+定井储+径向+[启动压力梯度]+[均质]+顶封闭、底封闭+动边界"

_BASIC_LIST = ["孔隙度: phi", "粘度: miu", "综合压缩系数: Ct", "井筒半径: rw", "体积系数: B",
               "储层厚度: h"]
_BASIC_UNIT = ["%", "mPa·s", "1/MPa", "m", "m^3/m^3", "m"]


def _conversion(k, S, C, BasicPar):
    """WYCYYCPar and the common head of WellTestModelPar, in the grouping
    (left to right) and key order the replies carry."""
    w = {}
    w["qsc"] = 1
    w["C0t"] = (constC0t * k) / ((((BasicPar["phi"] * BasicPar["miu"]) * BasicPar["Ct"])
                                  * BasicPar["rw"]) * BasicPar["rw"])
    w["C0p"] = (k * BasicPar["h"]) / (((constC0p * w["qsc"]) * BasicPar["miu"]) * BasicPar["B"])
    w["C0C"] = 1 / ((((((2 * pi) * BasicPar["phi"]) * BasicPar["Ct"]) * BasicPar["h"])
                     * BasicPar["rw"]) * BasicPar["rw"])
    w["C0S"] = 1
    w["C0q"] = 1 / w["qsc"]
    w["r"] = 1 / (BasicPar["rw"] * exp(-S))
    p = {}
    p["S"] = S
    p["CD"] = C * w["C0C"]
    return w, p


def _information(name, last_rows):
    rows = [("原始渗透率: k", "mD", 0.001, 1000.0, 1.0),
            ("表皮因子: S", "1", -5.0, 8.0, 0.1),
            ("井筒储集系数: C", "MPa/m^3", 0.0, 1.0, 0.1)] + last_rows
    info = {}
    info["ModelName"] = name
    info["VarList"] = [r[0] for r in rows]
    info["VarLb"] = [r[2] for r in rows]
    info["VarUb"] = [r[3] for r in rows]
    info["Varx0"] = [r[4] for r in rows]
    info["VarUnit"] = [r[1] for r in rows]
    info["BasicParList"] = list(_BASIC_LIST)
    info["BasicParUnit"] = list(_BASIC_UNIT)
    return info


def _stress_functions(method):
    """The five functions of a stress-sensitive model; the solver is f3
    (constant-pressure circle) or f2 (closed circle)."""
    name = _STRESS_NAMES[method]
    closed = method.endswith("Q___")

    def EqualityConstraints_Function(BasicPar, /):
        return []

    def InequalityConstraints_Function(BasicPar, flag=1):
        # re >= rw: the outer circle lies outside the wellbore
        return [lambda x: flag * (BasicPar["rw"] - x[4])]

    def Dimensionless_Function(x, BasicPar):
        k, S, C, gamma, re = x[0], x[1], x[2], x[3], x[4]
        w, p = _conversion(k, S, C, BasicPar)
        p["gammaD"] = gamma / w["C0p"]
        p["reD"] = re * w["r"]
        return [w, p]

    def PwD_Function(tD, qD, WellTestModelPar):
        solver = f2 if closed else f3
        n = len(tD)
        S = WellTestModelPar["S"]
        CD = WellTestModelPar["CD"]
        gammaD = WellTestModelPar["gammaD"]
        reD = WellTestModelPar["reD"]
        return solver(tD, qD, n, S, CD, gammaD, reD).base

    def Information_Function(BasicPar, /):
        return _information(name, [("渗透率模量: gamma", "1/MPa", 0.0, 1.0, 0.2),
                                   ("边界距离: re", "m", 0, 10000, 100)])

    return [EqualityConstraints_Function, InequalityConstraints_Function,
            Dimensionless_Function, PwD_Function, Information_Function]


def _moving_functions():
    """The five functions of the threshold-gradient moving-boundary model."""

    def EqualityConstraints_Function(BasicPar, /):
        return []

    def InequalityConstraints_Function(BasicPar, flag=1):
        return []

    def Dimensionless_Function(x, BasicPar):
        k, S, C, lmd = x[0], x[1], x[2], x[3]
        w, p = _conversion(k, S, C, BasicPar)
        p["lmdD"] = (lmd * BasicPar["rw"]) * w["C0p"]
        return [w, p]

    def PwD_Function(tD, qD, WellTestModelPar):
        tD = _as_vector(tD, writable=False)
        qD = _as_vector(qD, writable=False)
        num = len(tD)
        S = _as_float(WellTestModelPar["S"])
        CD = _as_float(WellTestModelPar["CD"])
        lmdD = _as_float(WellTestModelPar["lmdD"])
        return _moving.f1(tD, qD, num, S, CD, lmdD).base

    def Information_Function(BasicPar, /):
        return _information(_MOVING_NAME, [("启动压力梯度: lmd", "MPa/m", 0.0, 1.0, 0.2)])

    return [EqualityConstraints_Function, InequalityConstraints_Function,
            Dimensionless_Function, PwD_Function, Information_Function]


class V___:
    """The numerical models of a vertical, fully penetrating well with
    constant storage and skin in a homogeneous radial reservoir closed at top
    and bottom. Each model method returns the model's five functions."""

    def __init__(self):
        pass

    def C_R_fE_A_fLQQOP___(self, BasicPar):
        """Stress-sensitive reservoir, constant-pressure circle (solver f3)."""
        return _stress_functions("C_R_fE_A_fLQQOP___")

    def C_R_fE_A_fLQQOQ___(self, BasicPar):
        """Stress-sensitive reservoir, closed circle (solver f2)."""
        return _stress_functions("C_R_fE_A_fLQQOQ___")

    def C_R_fB_A_fLQQOD___(self, BasicPar):
        """Threshold pressure gradient with a moving outer boundary (f1)."""
        return _moving_functions()


# The identifiers this module answers, each with its model method.
MODEL_IDS = ("V___C_R_fE_A_fLQQOP___", "V___C_R_fE_A_fLQQOQ___", "V___C_R_fB_A_fLQQOD___")
_MODEL_TABLE = {
    "V___C_R_fE_A_fLQQOP___": V___.C_R_fE_A_fLQQOP___,
    "V___C_R_fE_A_fLQQOQ___": V___.C_R_fE_A_fLQQOQ___,
    "V___C_R_fB_A_fLQQOD___": V___.C_R_fB_A_fLQQOD___,
}


def ModelFunctions(WellTestModelID, BasicPar):
    """The five model functions of a numerical model, looked up in a fixed
    table by its identifier; an unknown identifier raises ValueError."""
    if not isinstance(WellTestModelID, str) or WellTestModelID not in _MODEL_TABLE:
        raise ValueError("Gastrel has no numerical model %r; known models: %s"
                         % (WellTestModelID, ", ".join(MODEL_IDS)))
    return _MODEL_TABLE[WellTestModelID](V___(), BasicPar)


def _series(value, what):
    """A new one-dimensional float64 array of a list of numbers (JSON's)."""
    if isinstance(value, (str, bytes, dict)) or value is None:
        raise TypeError("%s must be a list of numbers" % what)
    arr = numpy.array(value, dtype=numpy.float64)
    if arr.ndim != 1:
        raise TypeError("%s must be a one-dimensional list of numbers" % what)
    return arr


def NumericalPwD(WellTestModelID, WellTestModelPar, tD, qD):
    """The wellbore pressure of a numerical model for the program's curves.

    WellTestModelID selects the model from the fixed table of ModelFunctions;
    its PwD_Function is called at the dimensionless times tD (positive,
    increasing) for the dimensionless rates qD (one per time) and the model's
    dimensionless values WellTestModelPar, by the names its PwD_Function reads
    (S, CD and gammaD, reD, or lmdD). Replies {"pwD": [...], "message": "完成!",
    "messagecode": [0]}, a value the solver cannot give as null; an identifier,
    a value or an argument the model refuses gives {"message": the reason,
    "messagecode": [1]}."""
    try:
        PwD_Function = ModelFunctions(WellTestModelID, {})[3]
        if not isinstance(WellTestModelPar, dict):
            raise TypeError("WellTestModelPar must be an object of the model's values")
        times = _series(tD, "tD")
        rates = _series(qD, "qD")
        if rates.shape[0] != times.shape[0]:
            raise ValueError("qD holds %d rates for %d times" % (rates.shape[0], times.shape[0]))
        # a solve that overflows gives null values, not a warning on the console
        with numpy.errstate(over="ignore", invalid="ignore", divide="ignore"):
            pwD = PwD_Function(times, rates, WellTestModelPar)
        return _json_safe({"pwD": pwD, "message": "完成!", "messagecode": [0]})
    except KeyError as error:
        return {"message": "WellTestModelPar has no %s" % error, "messagecode": [1]}
    except (ValueError, TypeError, IndexError, ArithmeticError) as error:
        return {"message": str(error) or type(error).__name__, "messagecode": [1]}


__all__ = ["V___", "f2", "f3", "constC0t", "constC0p", "MODEL_IDS", "ModelFunctions",
           "FrontSearchError", "NumericalPwD"]
