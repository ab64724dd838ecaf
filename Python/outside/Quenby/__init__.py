"""Quenby: the property module behind Keswin's "Quenby" requests.

Its class IF has one method per property identifier that Keswin serves (29 of
them); each takes the request's "par" dict and returns a dict that the json
module can serialise. The properties are computed by the system's own fluid
property module Ilvarn, imported when the first property is asked for:

- 23 methods go to Ilvarn.Ilvarn0 with "IFModelID" set to the property's
  Ilvarn name (the same name, except that "Gsa_CP" is Ilvarn's "Gas_CP"),
  and return its result dict unchanged;
- Total_Compressibility goes to Ilvarn.Ilvarn("Ct", ...) and returns
  {"Ct": value}; Pseudo_Pressure_Oil and Pseudo_Pressure_Water go to
  Ilvarn.Ilvarn("PseudoPressure.Oil" / "PseudoPressure.Water", ...) and return
  {"Pp": list};
- the three Pseudo_Time_* methods raise NotProvidedError: nothing in the
  system computes pseudo-time.

The caller's dict is never changed: Ilvarn receives a copy.
"""

import importlib
import os
import sys

__all__ = ["IF", "NotProvidedError", "METHODS"]

# The system's own modules sit beside the outside ones: <Python>/SolLibs.
_SOLLIBS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "SolLibs")


class NotProvidedError(NotImplementedError):
    """A property that this installation does not compute."""


# What each method computes: ("single", Ilvarn0 name), ("keyed", Ilvarn key,
# result key) or ("none", reason).
_PSEUDO_TIME = "no module of this system computes pseudo-time"
METHODS = {
    "Oil_Mo": ("single", "Oil_Mo"),
    "Oil_Pb": ("single", "Oil_Pb"),
    "Oil_Rso": ("single", "Oil_Rso"),
    "Oil_Bo": ("single", "Oil_Bo"),
    "Oil_Co": ("single", "Oil_Co"),
    "Oil_rouo": ("single", "Oil_rouo"),
    "Oil_miuo": ("single", "Oil_miuo"),
    "Gas_rg": ("single", "Gas_rg"),
    "Gsa_CP": ("single", "Gas_CP"),
    "Gas_Z": ("single", "Gas_Z"),
    "Gas_Bg": ("single", "Gas_Bg"),
    "Gas_miug": ("single", "Gas_miug"),
    "Gas_Cg": ("single", "Gas_Cg"),
    "Gas_roug": ("single", "Gas_roug"),
    "Gas_Rv": ("single", "Gas_Rv"),
    "Gas_Pd": ("single", "Gas_Pd"),
    "Water_rw": ("single", "Water_rw"),
    "Water_Bw": ("single", "Water_Bw"),
    "Water_miuw": ("single", "Water_miuw"),
    "Water_Rsw": ("single", "Water_Rsw"),
    "Water_Cw": ("single", "Water_Cw"),
    "Water_rouw": ("single", "Water_rouw"),
    "Pseudo_Pressure_Oil": ("keyed", "PseudoPressure.Oil", "Pp"),
    "Pseudo_Pressure_Gas": ("single", "Pseudo_Pressure_Gas"),
    "Pseudo_Pressure_Water": ("keyed", "PseudoPressure.Water", "Pp"),
    "Pseudo_Time_Oil": ("none", _PSEUDO_TIME),
    "Pseudo_Time_Gas": ("none", _PSEUDO_TIME),
    "Pseudo_Time_Water": ("none", _PSEUDO_TIME),
    "Total_Compressibility": ("keyed", "Ct", "Ct"),
}


def _ilvarn_entry(function_name):
    """Ilvarn's entry function of that name ("Ilvarn0" or "Ilvarn")."""
    if _SOLLIBS not in sys.path:
        sys.path.append(_SOLLIBS)
    try:
        module = importlib.import_module("Ilvarn")
    except ImportError as exc:
        raise NotProvidedError("the fluid property module Ilvarn cannot be imported: %s"
                               % exc) from exc
    function = getattr(module, function_name, None)
    if not callable(function):
        raise NotProvidedError("the fluid property module Ilvarn has no function %s"
                               % function_name)
    return function


def _compute(name, entry, par):
    kind = entry[0]
    if kind == "none":
        raise NotProvidedError("%s is not provided: %s" % (name, entry[1]))
    if not isinstance(par, dict):
        raise TypeError("%s takes the request's parameters as a dict, not %s"
                        % (name, type(par).__name__))
    request = dict(par)
    if kind == "single":
        request["IFModelID"] = entry[1]
        result = _ilvarn_entry("Ilvarn0")(request)
    else:
        value = _ilvarn_entry("Ilvarn")(entry[1], request)
        result = None if value is None else {entry[2]: value}
    if result is None:
        raise NotProvidedError("%s is not provided: Ilvarn does not answer %s"
                               % (name, entry[1]))
    return result


class IF:
    """The property methods; each takes the parameter dict "par"."""

    def __init__(self):
        pass


def _method(name, entry):
    def method(self, par):
        return _compute(name, entry, par)

    method.__name__ = name
    method.__qualname__ = "IF." + name
    if entry[0] == "none":
        method.__doc__ = "Not provided: %s." % entry[1]
    elif entry[0] == "single":
        method.__doc__ = "Ilvarn.Ilvarn0 for %s; its result dict." % entry[1]
    else:
        method.__doc__ = 'Ilvarn.Ilvarn("%s", par) as {"%s": result}.' % (entry[1], entry[2])
    return method


for _name, _entry in METHODS.items():
    setattr(IF, _name, _method(_name, _entry))
del _name, _entry
