"""Tallowin: the analytic well-test models that the fitting engine calls.

A model identifier such as "V___C_R_fA_A_fLQQO____" names a model; resolving it
gives a method that is called with BasicPar and returns five functions, in this
order:

1. EqualityConstraints_Function(BasicPar): list of f(x), 0 where satisfied;
2. InequalityConstraints_Function(BasicPar, sign): list of g(x); sign 1 makes
   a positive value a violation, -1 a negative one;
3. Dimensionless_Function(x, BasicPar): [WYCYYCPar, xD], the unit factors
   ("C0t": tD = C0t t, "C0q": qD = C0q q, "C0p": pD = C0p dp, "C0C": CD = C0C C)
   and the dimensionless model parameters;
4. LaplacePwD_Function(s, xD): the Laplace-space dimensionless wellbore
   pressure of a unit-rate well at every s, a new 1-D float64 array;
5. Information_Function(BasicPar): the model information dict ("ModelName",
   "VarList", "VarLb", "VarUb", "Varx0", "VarUnit", "BasicParList",
   "BasicParUnit").

One physics, one curve: every model is the program's own member of that
identifier, computed by the model libraries through the extension module
tavix_models, which the build writes beside this package. The identifier with
BasicPar "theta1" (the wedges of one identifier) and "type" (equal and unequal
fracture spacing) selects the member; the variables x are the member's fit
parameters in its order, in the model modules' units as the program sends them:
a permeability in mD (the program holds um2 and converts both ways), the rest
as the program holds them (m3/MPa, m ...). The demonstration identifier "V___C_R_fA_A_fLQQO____" is the program's
root model with its documented variables (k in mD, S, C in m3/MPa). The
gravity double cave "V___C_R_fA_A_fLQQV___3", which the program declares
without a curve, is computed here on the program's vertical double-cave
kernel (_gravitycave).

Identifiers are resolved through fixed tables only (MODELS here and the
extension's table of the program's members): a text that is none of their keys
gives ModelNotFoundError, whatever attributes the module or its classes happen
to have. A member whose curve the program does not compute gives
ModelNotProvidedError; without the extension module every identifier gives
ModelModuleNotBuiltError.
"""

import json
import math

import numpy

try:
    import tavix_models as _models
except ImportError as _error:  # the build has not written the extension module
    _models = None
    _MODELS_ERROR = str(_error)

MODEL_NOT_FOUND_MESSAGE = "模型编码解析错误!"
# mD per um2: the model modules take a permeability in mD (their time factor
# 0.0036 k / (phi miu Ct rw^2)), the program holds um2.
MD_PER_UM2 = 1000.0
# The program's label of a permeability, and its older ASCII form.
PERMEABILITY_UNITS = ("µm²", "um2")
MODEL_NOT_PROVIDED_MESSAGE = "model not provided"
MODULE_NOT_BUILT_MESSAGE = "model module not built"


class ModelNotFoundError(LookupError):
    """The identifier names no model of this module."""

    def __init__(self, WellTestModelID, detail=""):
        super().__init__("%s %r%s" % (MODEL_NOT_FOUND_MESSAGE, WellTestModelID,
                                      ": " + detail if detail else ""))
        self.WellTestModelID = WellTestModelID


class ModelNotProvidedError(LookupError):
    """The identifier names a model whose curve the program does not compute."""


class ModelModuleNotBuiltError(ImportError):
    """The extension module tavix_models is missing: no model can be answered."""


def _require_models():
    if _models is None:
        raise ModelModuleNotBuiltError(
            "%s: the extension module tavix_models was not found beside the stand-in "
            "(%s); build the target tavix_models" % (MODULE_NOT_BUILT_MESSAGE, _MODELS_ERROR))
    return _models


# ---- BasicPar ---------------------------------------------------------------------

BASIC_KEYS = ("phi", "miu", "Ct", "rw", "B", "h")
BASIC_PAR_LIST = ["孔隙度: phi", "粘度: miu", "综合压缩系数: Ct", "井筒半径: rw", "体积系数: B",
                  "储层厚度: h"]
BASIC_PAR_UNIT = ["1", "mPa·s", "1/MPa", "m", "m^3/m^3", "m"]


def basic_well(BasicPar):
    """The well of BasicPar in the order the extension takes it: phi, miu, Ct,
    rw, B, h, each a positive number (KeyError when one is missing)."""
    values = []
    for key in BASIC_KEYS:
        v = float(BasicPar[key])
        if not (math.isfinite(v) and v > 0.0):
            raise ValueError("BasicPar %r must be a positive number, got %r" % (key, BasicPar[key]))
        values.append(v)
    return values


def context_json(BasicPar):
    """The document snapshot BasicPar carries for a member that reads one (its
    entries under the snapshot's own names: "LayerInfo_Oil", "On_WellInfo" ...),
    as the JSON text the extension reads; empty when it carries none."""
    if not isinstance(BasicPar, dict):
        return ""
    entries = {key: BasicPar[key] for key in _require_models().context_keys() if key in BasicPar}
    return json.dumps(entries, allow_nan=False) if entries else ""


def _selector(BasicPar, key, default):
    value = BasicPar.get(key, default) if isinstance(BasicPar, dict) else default
    if isinstance(value, bool) or not float(value).is_integer():
        raise ValueError("BasicPar %r must be a whole number, got %r" % (key, value))
    return int(value)


# ---- A member of the program ------------------------------------------------------------

def member_functions(member):
    """The five functions of a member of the program (a tavix_models.Member)."""
    codes = member.dimensionless_codes
    info = member.information()
    count = len(info["codes"])
    # The variables cross in the model modules' units, as the program sends them
    # (a permeability in mD); the member reads the program's (um2).
    scale = numpy.array([MD_PER_UM2 if unit in PERMEABILITY_UNITS else 1.0 for unit in info["units"]])

    def program_units(x):
        return numpy.asarray(x, dtype=numpy.float64).reshape(-1) / scale

    def EqualityConstraints_Function(BasicPar):
        return []

    def InequalityConstraints_Function(BasicPar, sign=1):
        well = basic_well(BasicPar)
        n = len(member.margins(info["start"], *well))

        def constraint(i):
            return lambda x: -sign * member.margins(program_units(x), *well)[i]
        return [constraint(i) for i in range(n)]

    def Dimensionless_Function(x, BasicPar):
        x = numpy.asarray(x, dtype=numpy.float64).reshape(-1)
        if x.size != count:
            raise IndexError("the model has %d variables, got %d" % (count, x.size))
        if not numpy.isfinite(x).all():
            raise ValueError("the variables must be finite numbers, got %r" % (x.tolist(),))
        factors, values = member.dimensionless(program_units(x), *basic_well(BasicPar))
        xD = dict(zip(codes, values))
        WYCYYCPar = {"qsc": 1, "C0t": factors["C0t"], "C0p": factors["C0p"],
                     "C0C": factors["C0C"], "C0S": 1, "C0q": factors["C0q"], "CD": values[0]}
        return [WYCYYCPar, xD]

    LaplacePwD_Function = member_laplace_function(member)

    def Information_Function(BasicPar):
        return {
            "ModelName": member.model_name,
            "VarList": ["%s: %s" % (n, s) for n, s in zip(info["names"], info["symbols"])],
            "VarLb": (numpy.asarray(info["lower"], dtype=float) * scale).tolist(),
            "VarUb": (numpy.asarray(info["upper"], dtype=float) * scale).tolist(),
            "Varx0": (numpy.asarray(info["start"], dtype=float) * scale).tolist(),
            "VarUnit": ["mD" if unit in PERMEABILITY_UNITS else unit for unit in info["units"]],
            "BasicParList": list(BASIC_PAR_LIST),
            "BasicParUnit": list(BASIC_PAR_UNIT),
        }

    return [EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
            LaplacePwD_Function, Information_Function]


def _program_member(WellTestModelID):
    """The method of an identifier of the program's members."""

    def method(BasicPar):
        models = _require_models()
        try:
            snapshot = context_json(BasicPar)
            member = models.Member(WellTestModelID, _selector(BasicPar, "theta1", 90),
                                   _selector(BasicPar, "type", 0),
                                   **({"context": snapshot} if snapshot else {}))
        except models.NotProvided as error:
            raise ModelNotProvidedError(str(error)) from None
        except models.NotFound as error:
            raise ModelNotFoundError(WellTestModelID, str(error)) from None
        except models.ContextError as error:
            raise ValueError("BasicPar: %s" % error) from None
        return member_functions(member)
    return method


# ---- Resolution --------------------------------------------------------------------------

from ._gravitycave import GRAVITY_CAVE_ID, gravity_cave_functions  # noqa: E402
from ._homogeneous import (HOMOGENEOUS_ID, homogeneous_functions,  # noqa: E402
                           member_laplace_function)


class V___:
    """Vertical wells."""

    def C_R_fA_A_fLQQO____(self, BasicPar):
        """Fully penetrating vertical well, constant storage and skin,
        homogeneous infinite reservoir closed at top and bottom: the program's
        root model, with k in mD."""
        return homogeneous_functions(_require_models())

    def C_R_fA_A_fLQQV___3(self, BasicPar):
        """The gravity double cave (TModelFDHS15), which the program declares
        without a curve: computed on the program's vertical double-cave kernel
        (_gravitycave)."""
        return gravity_cave_functions(_require_models())


# identifier -> (class, method): the models this module defines itself; every
# other identifier is one of the program's members (the extension's table).
MODELS = {
    HOMOGENEOUS_ID: (V___, V___.C_R_fA_A_fLQQO____),
    GRAVITY_CAVE_ID: (V___, V___.C_R_fA_A_fLQQV___3),
}


def model_ids():
    """The identifiers this module answers, sorted."""
    ids = set(MODELS)
    if _models is not None:
        ids.update(_models.identifiers())
    return sorted(ids)


def resolve(WellTestModelID):
    """The model method for an identifier (called with BasicPar), or
    ModelNotFoundError; ModelModuleNotBuiltError without the extension module."""
    if not isinstance(WellTestModelID, str):
        raise ModelNotFoundError(WellTestModelID)
    entry = MODELS.get(WellTestModelID)
    if entry is not None:
        cls, method = entry
        return method.__get__(cls(), cls)
    if not _require_models().is_known(WellTestModelID):
        raise ModelNotFoundError(WellTestModelID)
    return _program_member(WellTestModelID)


def model_functions(WellTestModelID, BasicPar):
    """The five functions of a model: resolve, then call with BasicPar."""
    return resolve(WellTestModelID)(BasicPar)


__all__ = ["MODELS", "MODEL_NOT_FOUND_MESSAGE", "MODEL_NOT_PROVIDED_MESSAGE",
           "MODULE_NOT_BUILT_MESSAGE", "ModelModuleNotBuiltError", "ModelNotFoundError",
           "ModelNotProvidedError", "V___", "basic_well", "member_functions", "model_functions",
           "model_ids", "resolve"]
