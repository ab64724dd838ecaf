"""Homogeneous infinite reservoir, vertical well with constant wellbore
storage and skin.

Variables x = [k (mD), S (-), C (m^3/MPa)]. Unit factors, with BasicPar
phi (fraction), miu (mPa s), Ct (1/MPa), rw (m), B (m^3/m^3), h (m), time in
hours and rate in m^3/d:

    tD = C0t t,  C0t = 0.0036 k / (phi miu Ct rw^2)
    pD = C0p dp, C0p = k h / (1.842 q miu B)   (q = 1)
    CD = C0C C,  C0C = 1 / (2 pi phi Ct h rw^2)

Laplace-space wellbore pressure in the effective-radius form (the skin as a
well radius rw e^-S, time on the true radius):

    u = sqrt(s) e^-S,  pwD(s) = 1 / (s (u K1(u)/K0(u) + CD s))

Late time: pwD = 0.5 (ln tD + 0.80907) + S; early time: pwD = tD / CD.
"""

import math

import numpy
from scipy.special import k0e, k1e

HOMOGENEOUS_ID = "V___C_R_fA_A_fLQQO____"

CONST_C0T = 0.0036
CONST_C0P = 1.842

_BASIC_KEYS = ("phi", "miu", "Ct", "rw", "B", "h")

INFORMATION = {
    "ModelName": "直井完全射开+定井储+径向+[均质]+顶封闭、底封闭+无限大",
    "VarList": ["渗透率: k", "表皮因子: S", "井筒储集系数: C"],
    "VarLb": [0.001, -5.0, 1e-05],
    "VarUb": [1000.0, 20.0, 10.0],
    "Varx0": [1.0, 0.1, 0.1],
    "VarUnit": ["mD", "1", "m^3/MPa"],
    "BasicParList": ["孔隙度: phi", "粘度: miu", "综合压缩系数: Ct", "井筒半径: rw",
                     "体积系数: B", "储层厚度: h"],
    "BasicParUnit": ["1", "mPa·s", "1/MPa", "m", "m^3/m^3", "m"],
}


def _basic(BasicPar):
    values = {}
    for key in _BASIC_KEYS:
        v = float(BasicPar[key])
        if not (math.isfinite(v) and v > 0.0):
            raise ValueError("BasicPar %r must be a positive number, got %r" % (key, BasicPar[key]))
        values[key] = v
    return values


def EqualityConstraints_Function(BasicPar):
    return []


def InequalityConstraints_Function(BasicPar, flag=1):
    return []


def Dimensionless_Function(x, BasicPar):
    if len(x) < 3:
        raise IndexError("the model has three variables (k, S, C), got %d" % len(x))
    k, S, C = float(x[0]), float(x[1]), float(x[2])
    if not (math.isfinite(k) and k > 0.0):
        raise ValueError("permeability must be positive, got %r" % k)
    if not (math.isfinite(C) and C >= 0.0):
        raise ValueError("wellbore storage must be zero or positive, got %r" % C)
    if not math.isfinite(S):
        raise ValueError("skin must be finite, got %r" % S)
    b = _basic(BasicPar)
    qsc = 1
    C0t = (CONST_C0T * k) / ((((b["phi"] * b["miu"]) * b["Ct"]) * b["rw"]) * b["rw"])
    C0p = (k * b["h"]) / (((CONST_C0P * qsc) * b["miu"]) * b["B"])
    C0C = 1.0 / (((((2.0 * math.pi) * b["phi"]) * b["Ct"]) * b["h"]) * b["rw"] * b["rw"])
    WYCYYCPar = {
        "qsc": qsc,
        "C0t": C0t,
        "C0p": C0p,
        "C0C": C0C,
        "C0S": 1,
        "C0q": 1.0 / qsc,
        "r": 1.0 / (b["rw"] * math.exp(-S)),
        "CD": C * C0C,
    }
    xD = {"S": S, "CD": C * C0C}
    return [WYCYYCPar, xD]


def LaplacePwD_Function(s, xD):
    s = numpy.array(s, dtype=numpy.float64).reshape(-1)
    S = float(xD["S"])
    CD = float(xD["CD"])
    with numpy.errstate(all="ignore"):
        u = numpy.sqrt(s) * math.exp(-S)
        # K1/K0 from the exponentially scaled functions: no underflow for large u
        ratio = k1e(u) / k0e(u)
        return 1.0 / (s * (u * ratio + CD * s))


def Information_Function(BasicPar):
    return {key: (list(value) if isinstance(value, list) else value)
            for key, value in INFORMATION.items()}


def homogeneous_functions():
    return [EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
            LaplacePwD_Function, Information_Function]
