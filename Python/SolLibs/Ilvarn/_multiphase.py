"""Multiphase quantities reached through the dispatcher: interfacial
tensions, total compressibility, saturation paths, pseudo-pressures, total
rates and total viscosities.

They are not part of this version of the module. Each entry answers with a
clear error instead of a value, so a request never receives a number that
was not computed.
"""

NAMES = (
    "InterfacialIensions_OilGas", "InterfacialIensions_OilWater", "InterfacialIensions_GasWater",
    "Ct",
    "Saturation_GasWater", "Saturation_OilGas", "Saturation_OilWater", "Saturation_OilGasWater",
    "PseudoPressure_Oil", "PseudoPressure_Gas", "PseudoPressure_Water", "PseudoPressure_GasWater",
    "PseudoPressure_OilGas", "PseudoPressure_OilWater", "PseudoPressure_OilGasWater",
    "Qt_Oil", "Qt_Gas", "Qt_Water", "Qt_GasWater", "Qt_OilGas", "Qt_OilWater", "Qt_OilGasWater",
    "Miut_Oil", "Miut_Gas", "Miut_Water", "Miut_GasWater", "Miut_OilGas", "Miut_OilWater",
    "Miut_OilGasWater",
)


def _not_available(name):
    key = name if name == "Ct" else name.replace("_", ".", 1)

    def function(par):
        raise NotImplementedError(
            "the property request \"%s\" is not available in this version of Ilvarn" % key)

    function.__name__ = name
    function.__qualname__ = name
    return function


for _name in NAMES:
    globals()[_name] = _not_available(_name)
del _name
