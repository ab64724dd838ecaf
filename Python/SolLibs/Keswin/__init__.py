"""Keswin: serves JSON requests by their "MID" (function Run).

A request is one JSON object {"MID": text, "par": object}. The MID selects an
operation from the fixed tables below: one of four methods of Brinnet's class
WTM, or ("MID" "Quenby") one of the 29 property methods of the property
module's class IF, chosen by the "IFModelID" of "par". Nothing named in a
request is imported or called: an unknown MID or IFModelID is refused.

Brinnet and Quenby are imported when a request first needs them, from the
program's own module folders (<Python>/SolLibs and <Python>/outside, found
from this file's location), never from the current folder. A module of the
same name found anywhere else is refused.

The answer is the JSON text of the called method's result (UTF-8 characters
kept, NaN and infinities as null), with nothing added. Failures raise:
KeswinError for a request that names no operation, KeyError for a missing key,
the JSON decoder's error for text that is not JSON, and whatever the called
method raises. One exception: when this installation has no Brinnet.WTM (or
not the method asked for), a WTM request is answered with WTM's own failure
reply {"message": ..., "messagecode": [1]}.
"""

import importlib.util
import json
import os
import sys

from SolCommon import dumps

__all__ = ["Run", "KeswinError", "WTM_OPERATIONS", "PROPERTY_MID", "PROPERTY_METHODS",
           "MODULE_ROOTS", "PROVIDERS"]

_PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODULE_ROOTS = (os.path.join(_PYTHON_DIR, "SolLibs"), os.path.join(_PYTHON_DIR, "outside"))

# MID -> (WTM method, keys of "par" passed positionally in this order)
WTM_OPERATIONS = {
    "Brinnet.WTM.get_Information": ("get_Information", ("WellTestModelID", "BasicPar")),
    "Brinnet.WTM.start_TypeCurveMatching":
        ("start_TypeCurveMatching", ("WellTestModelID", "DataPar", "FitPar", "BasicPar")),
    "Brinnet.WTM.start_WellTestDesign":
        ("start_WellTestDesign", ("WellTestModelID", "DataPar", "FitPar", "BasicPar")),
    "Brinnet.WTM.start_Coordinate_Transformation":
        ("start_Coordinate_Transformation", ("DataPar", "FitPar")),
}

PROPERTY_MID = "Quenby"

# The "IFModelID" values of property requests; each is the name of the IF
# method that answers it ("Gsa_CP" is spelled so on both sides).
PROPERTY_METHODS = (
    "Oil_Mo", "Oil_Pb", "Oil_Rso", "Oil_Bo", "Oil_Co", "Oil_rouo", "Oil_miuo",
    "Gas_rg", "Gsa_CP", "Gas_Z", "Gas_Bg", "Gas_miug", "Gas_Cg", "Gas_roug", "Gas_Rv",
    "Gas_Pd",
    "Water_rw", "Water_Bw", "Water_miuw", "Water_Rsw", "Water_Cw", "Water_rouw",
    "Pseudo_Pressure_Oil", "Pseudo_Pressure_Gas", "Pseudo_Pressure_Water",
    "Pseudo_Time_Oil", "Pseudo_Time_Gas", "Pseudo_Time_Water",
    "Total_Compressibility",
)
_PROPERTY_BY_ID = {name: name for name in PROPERTY_METHODS}

# Failure reply of the WTM road, as WTM itself reports a failure.
UNAVAILABLE_CODE = 1


class KeswinError(ValueError):
    """A request that Keswin refuses, or a module it cannot use."""


class _Unavailable(Exception):
    """The installation lacks a module, class or method an operation needs."""


def _add_module_roots():
    for root in reversed(MODULE_ROOTS):
        if root not in sys.path:
            sys.path.insert(0, root)


def _is_own(path):
    if not path:
        return False
    real = os.path.realpath(path)
    for root in MODULE_ROOTS:
        root = os.path.realpath(root)
        if os.path.commonpath([real, root]) == root:
            return True
    return False


def _own_module(name):
    """The module of that (fixed) name from the program's module folders."""
    _add_module_roots()
    try:
        spec = importlib.util.find_spec(name)
    except (ImportError, ValueError) as exc:
        raise _Unavailable("the module %s cannot be found: %s" % (name, exc)) from exc
    if spec is None:
        raise _Unavailable("the module %s is not installed in %s"
                           % (name, " or ".join(MODULE_ROOTS)))
    if not _is_own(spec.origin):
        raise KeswinError("the module %s found at %s is not one of the program's modules"
                          % (name, spec.origin))
    try:
        return importlib.import_module(name)
    except ImportError as exc:
        raise _Unavailable("the module %s cannot be imported: %s" % (name, exc)) from exc


def _own_class(module_name, class_name):
    cls = getattr(_own_module(module_name), class_name, None)
    if not isinstance(cls, type):
        raise _Unavailable("the module %s has no class %s" % (module_name, class_name))
    return cls


# The program's folders come first on the search path from the start, so that
# Brinnet and Quenby resolve to the program's own modules.
_add_module_roots()

# Where each class comes from, looked up at every request (tests put fakes here).
PROVIDERS = {
    "WTM": lambda: _own_class("Brinnet", "WTM"),
    "IF": lambda: _own_class("Quenby", "IF"),
}


def _object(value, what):
    if not isinstance(value, dict):
        raise KeswinError("%s must be a JSON object, not %s" % (what, type(value).__name__))
    return value


def _unavailable_reply(mid, reason):
    return {"message": "%s is not available: %s" % (mid, reason),
            "messagecode": [UNAVAILABLE_CODE]}


def _serve_wtm(request, mid):
    method_name, keys = WTM_OPERATIONS[mid]
    try:
        cls = PROVIDERS["WTM"]()
    except _Unavailable as exc:
        return _unavailable_reply(mid, str(exc))
    instance = cls()
    par = _object(request["par"], '"par"')
    args = [par[key] for key in keys]
    method = getattr(instance, method_name, None)
    if not callable(method):
        return _unavailable_reply(mid, "the class WTM has no method %s" % method_name)
    return method(*args)


def _serve_property(request):
    par = _object(request["par"], '"par"')
    model_id = par["IFModelID"]
    name = _PROPERTY_BY_ID.get(model_id) if isinstance(model_id, str) else None
    if name is None:
        raise KeswinError('unknown "IFModelID" %s in a property request' % json.dumps(model_id))
    try:
        cls = PROVIDERS["IF"]()
    except _Unavailable as exc:
        raise KeswinError("the property module is not available: %s" % exc) from None
    return getattr(cls(), name)(par)


def Run(json_par):
    """Serves one request given as JSON text; returns the answer as JSON text."""
    request = _object(json.loads(json_par), "the request")
    mid = request["MID"]
    if isinstance(mid, str) and mid in WTM_OPERATIONS:
        result = _serve_wtm(request, mid)
    elif isinstance(mid, str) and mid == PROPERTY_MID:
        result = _serve_property(request)
    else:
        raise KeswinError('unknown "MID" %s' % json.dumps(mid, ensure_ascii=False))
    return dumps(result)
