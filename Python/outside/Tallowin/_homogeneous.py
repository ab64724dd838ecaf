"""The demonstration model: a vertical well with constant wellbore storage and
skin in a homogeneous infinite reservoir, the program's root model (TModel1)
with the variables documented for the demonstration.

Variables x = [k (mD), S (-), C (m^3/MPa)]; the program holds k in um2 and the
factors of the demonstration take 1 mD as 1e-3 um2 (0.0036 k in mD is 3.6 k in
um2). Unit factors, with BasicPar phi (fraction), miu (mPa s), Ct (1/MPa), rw
(m), B (m^3/m^3), h (m), time in hours and rate in m^3/d:

    tD = C0t t,  C0t = 0.0036 k / (phi miu Ct rw^2)
    pD = C0p dp, C0p = k h / (1.842 q miu B)   (q = 1)
    CD = C0C C,  C0C = 1 / (2 pi phi Ct h rw^2)

The Laplace-space wellbore pressure is the root's, in the effective-radius form
(the skin as a well radius rw e^-S, time on the true radius):

    u = sqrt(s) e^-S,  pwD(s) = 1 / (s (u K1(u)/K0(u) + CD s))

Late time: pwD = 0.5 (ln tD + 0.80907) + S; early time: pwD = tD / CD.
"""

import math

import numpy

HOMOGENEOUS_ID = "V___C_R_fA_A_fLQQO____"
ROOT_CLASS = "TModel1"
UM2_PER_MD = 1e-3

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


def member_laplace_function(member):
    """A member's Laplace-space pressure, LaplacePwD_Function(s, xD), carrying
    the member's own inversion of it: TimePwD_Function(tD, xD), with which the
    engine inverts the member (StehfestP), so that both roads draw one curve
    (the member's term counts: fourteen, twelve over a changing storage's
    change, eight elsewhere, blended as the program blends them), and
    InversionShares_Function(tD, xD), the same terms and blend for its rate at
    a unit pressure drop (StehfestQ)."""
    codes = member.dimensionless_codes

    def arguments(xD, x):
        return ([float(xD[code]) for code in codes],
                numpy.asarray(x, dtype=numpy.float64).reshape(-1))

    def LaplacePwD_Function(s, xD):
        return member.laplace(*arguments(xD, s))

    def TimePwD_Function(tD, xD):
        return member.curve(*arguments(xD, tD))

    def InversionShares_Function(tD, xD):
        return member.inversion(*arguments(xD, tD))

    LaplacePwD_Function.TimePwD_Function = TimePwD_Function
    LaplacePwD_Function.InversionShares_Function = InversionShares_Function
    return LaplacePwD_Function


def homogeneous_functions(models):
    """The five functions of the demonstration model, on the root row of the
    extension module models."""
    from . import basic_well

    root = models.Member.for_row(ROOT_CLASS)
    codes = root.dimensionless_codes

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
        well = basic_well(BasicPar)
        factors, values = root.dimensionless([k * UM2_PER_MD, S, C], *well)
        rw = well[3]
        WYCYYCPar = {
            "qsc": 1,
            "C0t": factors["C0t"],
            "C0p": factors["C0p"],
            "C0C": factors["C0C"],
            "C0S": 1,
            "C0q": factors["C0q"],
            "r": 1.0 / (rw * math.exp(-S)),
            "CD": values[0],
        }
        return [WYCYYCPar, dict(zip(codes, values))]

    LaplacePwD_Function = member_laplace_function(root)

    def Information_Function(BasicPar):
        return {key: (list(value) if isinstance(value, list) else value)
                for key, value in INFORMATION.items()}

    return [EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
            LaplacePwD_Function, Information_Function]
