"""The gravity double cave (TModelFDHS15, identifier "V___C_R_fA_A_fLQQV___3"):
two caves one above the other on the flow path from the well, with crossflow
between them through the channel that joins them.

The program declares this model without a curve of its own; its curve is
computed here, on the program's kernel of the vertical double cave (the row
TModelFDHS13 of the extension module), so that it is one physics with the
family. The gravity head between the caves is hydrostatic and constant: it
leaves the pressure change as it is, and the crossflow it carries is the
transient of the chain

    well (storage CD, sandface skin S) - first zone (the well's permeability k)
    - first cave (storage CcD1, faces x1D, x2D) - channel (mobility ratio M)
    - second cave (storage CcD2, faces x3D, x4D) - reservoir beyond (M), unbounded.

Variables x, in the program's fit order "17.25" "60.25" .. "60.33":
k (mD, as the program sends a permeability to the Python models; 1 mD is
1e-3 um2), CD, S, CcD1, CcD2, x1D, x2D, x3D, x4D, M. The positions are on the
layer's thickness h, and tD is on h (tD = 0.0036 k t/(phi miu Ct h^2), k in mD); the
storages are dimensionless as the vertical caves take them, C/(pi phi Ct h^3)
("C0C" of the reply is that factor); the channel's and the reservoir's
diffusivity ratio equals their mobility ratio (the same porosity and
compressibility). The skin is a drop at
a plane face, so it is 0 or above.

Early time: pwD = tD/CD; late time: linear flow in the reservoir beyond,
pwD growing as 2 sqrt(tD/(pi M)) and the log derivative a half slope.
"""

import numpy

GRAVITY_CAVE_ID = "V___C_R_fA_A_fLQQV___3"
CHAIN_CLASS = "TModelFDHS13"
UM2_PER_MD = 1e-3
VARIABLES = ("k", "CD", "S", "CcD1", "CcD2", "x1D", "x2D", "x3D", "x4D", "M")

INFORMATION = {
    "ModelName": "直井+定井储+重力双溶洞+无限大",
    "VarList": ["渗透率: k", "井筒储集系数: CD", "表皮因子: S", "溶洞1储集系数: CcD1",
                "溶洞2储集系数: CcD2", "溶洞1近端位置: x1D", "溶洞1远端位置: x2D",
                "溶洞2近端位置: x3D", "溶洞2远端位置: x4D", "流度比: M"],
    "VarLb": [1e-2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1e-3],
    "VarUb": [1e5, 1e4, 50.0, 1e6, 1e6, 1e3, 1e3, 1e3, 1e3, 1e3],
    "Varx0": [100.0, 0.05, 0.5, 2.0, 10.0, 0.5, 0.8, 2.0, 2.5, 0.5],
    "VarUnit": ["mD", "1", "1", "1", "1", "1", "1", "1", "1", "1"],
    "BasicParList": ["孔隙度: phi", "粘度: miu", "综合压缩系数: Ct", "井筒半径: rw",
                     "体积系数: B", "储层厚度: h"],
    "BasicParUnit": ["1", "mPa·s", "1/MPa", "m", "m^3/m^3", "m"],
}


def margins(x):
    """Each domain condition as a number that is 0 or above where it holds: k
    and M positive, the storages and the skin 0 or above, the faces in order
    from the well (0 <= x1D <= x2D <= x3D <= x4D)."""
    k, cd, skin, c1, c2, x1, x2, x3, x4, m = (float(v) for v in x)
    return [k, cd, skin, c1, c2, x1, x2 - x1, x3 - x2, x4 - x3, m]


def values_of(x):
    """The variables as the dict of their names, each checked: ValueError
    names the first out of its domain."""
    x = numpy.asarray(x, dtype=numpy.float64).reshape(-1)
    if x.size != len(VARIABLES):
        raise IndexError("the model has %d variables, got %d" % (len(VARIABLES), x.size))
    if not numpy.isfinite(x).all():
        raise ValueError("the variables must be finite numbers, got %r" % (x.tolist(),))
    names = ("k > 0", "CD >= 0", "S >= 0", "CcD1 >= 0", "CcD2 >= 0", "x1D >= 0", "x2D >= x1D",
             "x3D >= x2D", "x4D >= x3D", "M > 0")
    for i, (margin, name) in enumerate(zip(margins(x), names)):
        strict = i in (0, len(names) - 1)
        if margin < 0.0 or (strict and margin == 0.0):
            raise ValueError("the gravity double cave needs %s, got %r" % (name, x.tolist()))
    return dict(zip(VARIABLES, x.tolist()))


def chain_values(xD, h=1.0):
    """The dimensionless list of the vertical double cave (its codes' order)
    for the gravity double cave's dimensionless values."""
    m = float(xD["M"])
    return {"5.9": xD["S"], "5.12": xD["CD"], "5.4": xD["CcD1"], "5.23": xD["CcD2"],
            "5.14": xD["x1D"], "5.15": xD["x2D"], "5.24": xD["x3D"], "5.25": xD["x4D"],
            "5.16": m, "5.26": m, "5.17": m, "5.30": m, "5.10": h}


def gravity_cave_functions(models):
    """The five functions of the gravity double cave, on the vertical double
    cave's row of the extension module models."""
    from . import basic_well

    chain = models.Member.for_row(CHAIN_CLASS)
    codes = chain.dimensionless_codes

    def EqualityConstraints_Function(BasicPar):
        return []

    def InequalityConstraints_Function(BasicPar, sign=1):
        def constraint(i):
            return lambda x: -sign * margins(x)[i]
        return [constraint(i) for i in range(len(VARIABLES))]

    def Dimensionless_Function(x, BasicPar):
        v = values_of(x)
        well = basic_well(BasicPar)
        h = well[5]
        # The chain's unit factors with its reference length on h: tD on h, the
        # pressure factor and the storage's per unit C (CD of a storage of
        # 1 m^3/MPa), as the program converts the vertical double cave.
        unit = [v["k"] * UM2_PER_MD, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, h]
        factors, values = chain.dimensionless(unit, *well)
        cd_per_c = values[codes.index("5.12")]
        xD = {name: v[name] for name in VARIABLES[1:]}
        WYCYYCPar = {"qsc": 1, "C0t": factors["C0t"], "C0p": factors["C0p"], "C0C": cd_per_c,
                     "C0S": 1, "C0q": factors["C0q"], "CD": v["CD"]}
        return [WYCYYCPar, xD]

    def LaplacePwD_Function(s, xD):
        values = chain_values(xD)
        return chain.laplace([float(values[code]) for code in codes],
                             numpy.asarray(s, dtype=numpy.float64).reshape(-1))

    def Information_Function(BasicPar):
        return {key: (list(value) if isinstance(value, list) else value)
                for key, value in INFORMATION.items()}

    return [EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
            LaplacePwD_Function, Information_Function]


__all__ = ["GRAVITY_CAVE_ID", "INFORMATION", "VARIABLES", "chain_values",
           "gravity_cave_functions", "margins", "values_of"]
