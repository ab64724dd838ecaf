"""Tallowin: the analytic well-test models that the fitting engine calls.

A model identifier such as "V___C_R_fA_A_fLQQO____" names a class by its
first four characters ("V___") and a method of that class by the rest
("C_R_fA_A_fLQQO____"). The method is called with BasicPar and returns five
functions, in this order:

1. EqualityConstraints_Function(BasicPar): list of f(x), 0 where satisfied;
2. InequalityConstraints_Function(BasicPar, sign): list of g(x); sign 1 makes
   a positive value a violation, -1 a negative one;
3. Dimensionless_Function(x, BasicPar): [WYCYYCPar, xD], the unit factors
   ("C0t": tD = C0t t, "C0q": qD = C0q q, "C0p": pD = C0p dp, ...) and the
   dimensionless model parameters;
4. LaplacePwD_Function(s, xD): the Laplace-space dimensionless wellbore
   pressure of a unit-rate well at every s, a new 1-D float64 array;
5. Information_Function(BasicPar): the model information dict ("ModelName",
   "VarList", "VarLb", "VarUb", "Varx0", "VarUnit", "BasicParList",
   "BasicParUnit").

Identifiers are resolved through the fixed table MODELS only: a text that is
not one of its keys gives ModelNotFoundError, whatever attributes the module
or its classes happen to have.
"""

from ._homogeneous import HOMOGENEOUS_ID, homogeneous_functions

MODEL_NOT_FOUND_MESSAGE = "模型编码解析错误!"


class ModelNotFoundError(LookupError):
    """The identifier names no model of this module."""

    def __init__(self, WellTestModelID):
        super().__init__("%s %r" % (MODEL_NOT_FOUND_MESSAGE, WellTestModelID))
        self.WellTestModelID = WellTestModelID


class V___:
    """Vertical wells."""

    def C_R_fA_A_fLQQO____(self, BasicPar):
        """Fully penetrating vertical well, constant storage and skin,
        homogeneous infinite reservoir closed at top and bottom."""
        return homogeneous_functions()


# identifier -> (class, method); the only road from an identifier to code
MODELS = {
    HOMOGENEOUS_ID: (V___, V___.C_R_fA_A_fLQQO____),
}


def model_ids():
    """The identifiers this module provides, sorted."""
    return sorted(MODELS)


def resolve(WellTestModelID):
    """The bound model method for an identifier, or ModelNotFoundError."""
    if not isinstance(WellTestModelID, str):
        raise ModelNotFoundError(WellTestModelID)
    entry = MODELS.get(WellTestModelID)
    if entry is None:
        raise ModelNotFoundError(WellTestModelID)
    cls, method = entry
    return method.__get__(cls(), cls)


def model_functions(WellTestModelID, BasicPar):
    """The five functions of a model: resolve, then call with BasicPar."""
    return resolve(WellTestModelID)(BasicPar)


__all__ = ["MODELS", "MODEL_NOT_FOUND_MESSAGE", "ModelNotFoundError", "V___", "model_functions",
           "model_ids", "resolve"]
