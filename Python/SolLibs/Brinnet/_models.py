"""Resolution of a model identifier through the analytic model module.

The identifier selects an entry of the model module's fixed table; it is never
used to look up attributes or import anything by name. Resolving and calling
are separate steps so that the entries can tell a model that does not exist
(ModelNotFoundError) from a model method that fails.
"""

import Tallowin
from Tallowin import ModelNotFoundError

FUNCTION_NAMES = ("EqualityConstraints_Function", "InequalityConstraints_Function",
                  "Dimensionless_Function", "LaplacePwD_Function", "Information_Function")


def resolve_model(WellTestModelID):
    """The model method for an identifier (called with BasicPar), or
    ModelNotFoundError."""
    return Tallowin.resolve(WellTestModelID)


def model_functions(method, BasicPar):
    """Calls a resolved model method and checks that it handed out exactly
    five callables; returns them as a tuple in their fixed order."""
    functions = method(BasicPar)
    functions = tuple(functions)
    if len(functions) != 5:
        raise ValueError("a model hands out five functions, this one %d" % len(functions))
    for name, fn in zip(FUNCTION_NAMES, functions):
        if not callable(fn):
            raise TypeError("the model's %s is not callable" % name)
    return functions
