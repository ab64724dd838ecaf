"""The property request dispatcher: 69 fixed keys, each naming one function."""

from . import _gas, _multiphase, _oil, _relperm, _rock, _water
from ._common import check_finite

_GROUPS = (
    (_oil, ("Oil_PVT_Mo", "Oil_PVT_Pb", "Oil_PVT_Rso", "Oil_PVT_dRsodP", "Oil_PVT_Bo",
            "Oil_PVT_dBodP", "Oil_PVT_Co", "Oil_PVT_rouo", "Oil_PVT_miuo")),
    (_gas, ("Gas_PVT_rg", "Gas_PVT_CGR", "Gas_PVT_rwell", "Gas_PVT_Ppc", "Gas_PVT_Tpc",
            "Gas_PVT_Z", "Gas_PVT_dZdP", "Gas_PVT_Bg", "Gas_PVT_dBgdP", "Gas_PVT_miug",
            "Gas_PVT_Rv", "Gas_PVT_dRvdP", "Gas_PVT_Cg", "Gas_PVT_roug", "Gas_PVT_Pd")),
    (_water, ("Water_PVT_rw", "Water_PVT_Bw", "Water_PVT_dBwdP", "Water_PVT_miuw",
              "Water_PVT_Rsw", "Water_PVT_dRswdP", "Water_PVT_Cw", "Water_PVT_rouw")),
    (_rock, ("Rock_PVT_V", "Rock_PVT_dVdP")),
    (_multiphase, ("InterfacialIensions_OilGas", "InterfacialIensions_OilWater",
                   "InterfacialIensions_GasWater")),
    (_rock, ("Rock_PVT_SSPR", "Rock_PVT_SSCR")),
    (_multiphase, ("Ct",)),
    (_relperm, ("Rock_PVT_RP_GasWater", "Rock_PVT_RP_OilGas", "Rock_PVT_RP_OilWater",
                "Rock_PVT_RP_OilGasWater")),
    (_multiphase, ("Saturation_GasWater", "Saturation_OilGas", "Saturation_OilWater",
                   "Saturation_OilGasWater", "PseudoPressure_Oil", "PseudoPressure_Gas",
                   "PseudoPressure_Water", "PseudoPressure_GasWater", "PseudoPressure_OilGas",
                   "PseudoPressure_OilWater", "PseudoPressure_OilGasWater", "Qt_Oil", "Qt_Gas",
                   "Qt_Water", "Qt_GasWater", "Qt_OilGas", "Qt_OilWater", "Qt_OilGasWater",
                   "Miut_Oil", "Miut_Gas", "Miut_Water", "Miut_GasWater", "Miut_OilGas",
                   "Miut_OilWater", "Miut_OilGasWater")),
)


def _key(function_name):
    """The request key of a function: its name with a point after the group
    ("Oil_PVT_Bo" -> "Oil_PVT.Bo", "Qt_Oil" -> "Qt.Oil"); "Ct" has no group."""
    if function_name == "Ct":
        return function_name
    cut = function_name.index("_PVT_") + 4 if "_PVT_" in function_name \
        else function_name.index("_")
    return function_name[:cut] + "." + function_name[cut + 1:]


# Request key -> function, in the fixed order of comparison.
TABLE = {}
for _module, _names in _GROUPS:
    for _name in _names:
        TABLE[_key(_name)] = getattr(_module, _name)
del _module, _names, _name


def dispatch(IFModelID, BasicPar):
    """The result of the function that IFModelID names, or None for no key.

    The parameter mapping is handed on as it is. A result holding a
    non-finite number is refused: it is no answer."""
    if IFModelID is None:
        return None
    if type(IFModelID) is str:
        key = IFModelID if IFModelID in TABLE else None
    else:
        key = next((k for k in TABLE if IFModelID == k), None)
    if key is None:
        return None
    return check_finite(TABLE[key](BasicPar), "the property request \"%s\"" % key)
