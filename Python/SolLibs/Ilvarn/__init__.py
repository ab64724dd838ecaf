"""Ilvarn: fluid and rock properties (basic function package)."""

# Two entry functions: Ilvarn(IFModelID, BasicPar) answers one property
# request by its key, Ilvarn0(BasicPar) computes one property over a pressure
# list. The correlations live in the private submodules: single-phase
# properties in _oil, _gas, _water and _rock, relative permeability in
# _relperm, the multiphase quantities (total rate and viscosity,
# pseudo-pressures, total compressibility, interfacial tensions) in
# _multiphase and the saturation paths in _saturation.

from . import _dispatch, _doc, _single
from ._common import check_finite

__doc__ = _doc.TEXT


def Ilvarn(IFModelID, BasicPar):
    """The result of the property function that IFModelID names ("Oil_PVT.Bo",
    "Gas_PVT.Z", ...), called with BasicPar; None when no key matches."""
    return _dispatch.dispatch(IFModelID, BasicPar)


def Ilvarn0(BasicPar, /):
    """One fluid property named by BasicPar["IFModelID"] ("Oil_Bo", "Gas_Z",
    ...) over the pressure list "P"; None when it names none of the 23.

    A result holding a non-finite number is refused, as the dispatcher
    refuses it: such a value is no answer."""
    result = _single.single_property(BasicPar)
    if isinstance(result, dict):
        what = "the property request \"%s\"" % BasicPar["IFModelID"]
        for value in result.values():
            check_finite(value, what)
    return result


__all__ = ["Ilvarn", "Ilvarn0"]
