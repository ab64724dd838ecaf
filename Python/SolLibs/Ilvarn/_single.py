"""The single-property calculator: one fluid property over a pressure list.

The request names the property under "IFModelID". The fluid type picks the
correlation and its method; every correlation call gets a new mapping built
for that call, holding the type, the method and scalar inputs, so the
correlations always see one pressure. The request mapping is only read.
"""

import numpy

from . import _gas, _oil, _water
from ._common import is_text
from ._interp import interp1

# One row per (request, sub-branch):
#   type literal, method key, method, scalar keys, per-point keys,
#   value function, derivative function, value call keys, derivative call keys
_OIL = {
    "Oil_Rso": {
        "SaturatedOil": ("Rso_method", "Standing", ("ro", "rg", "RsoSat", "T"), ("P",),
                         _oil.Oil_PVT_Rso, _oil.Oil_PVT_dRsodP,
                         ("ro", "rg", "RsoSat", "T", "P"), ("ro", "rg", "RsoSat", "T", "P")),
        "DeadOil": (None, None, (), (), _oil.Oil_PVT_Rso, _oil.Oil_PVT_dRsodP, (), ()),
    },
    "Oil_Bo": {
        "SaturatedOil": ("Bo_method", "Standing-Vasquez-Beggs",
                         ("ro", "rg", "RsoSat", "T", "PSat", "P_sep1", "T_sep1"),
                         ("P", "Rso", "dRsodP"), _oil.Oil_PVT_Bo, _oil.Oil_PVT_dBodP,
                         ("ro", "rg", "RsoSat", "Rso", "T", "P", "PSat", "T_sep1", "P_sep1"),
                         ("ro", "rg", "RsoSat", "Rso", "dRsodP", "T", "P", "PSat", "T_sep1",
                          "P_sep1")),
        "DeadOil": ("Bo_method", "Vasquez-Beggs", ("ro", "rg", "RsoSat", "T", "P_sep1", "T_sep1"),
                    ("P",), _oil.Oil_PVT_Bo, _oil.Oil_PVT_dBodP,
                    ("ro", "rg", "RsoSat", "T", "P", "T_sep1", "P_sep1"),
                    ("ro", "rg", "RsoSat", "T", "P", "T_sep1", "P_sep1")),
    },
    "Oil_Co": {
        "SaturatedOil": ("Co_method", "McCain-Vasquez-Beggs",
                         ("ro", "rg", "RsoSat", "T", "PSat", "P_sep1", "T_sep1"), ("P",),
                         _oil.Oil_PVT_Co, None,
                         ("ro", "rg", "RsoSat", "T", "P", "PSat", "T_sep1", "P_sep1"), ()),
        "DeadOil": ("Co_method", "Vasquez-Beggs", ("ro", "rg", "RsoSat", "T", "P_sep1", "T_sep1"),
                    ("P",), _oil.Oil_PVT_Co, None,
                    ("ro", "rg", "RsoSat", "T", "P", "T_sep1", "P_sep1"), ()),
    },
    "Oil_rouo": {
        "SaturatedOil": ("rouo_method", "Vasquez-Beggs",
                         ("ro", "rg", "RsoSat", "T", "PSat", "P_sep1", "T_sep1"),
                         ("Rso", "Bo", "P"), _oil.Oil_PVT_rouo, None,
                         ("ro", "rg", "RsoSat", "Rso", "Bo", "T", "P", "PSat", "T_sep1",
                          "P_sep1"), ()),
        "DeadOil": ("rouo_method", "Vasquez-Beggs",
                    ("ro", "rg", "RsoSat", "T", "P_sep1", "T_sep1"), ("P",),
                    _oil.Oil_PVT_rouo, None, ("ro", "rg", "RsoSat", "T", "P", "T_sep1", "P_sep1"),
                    ()),
    },
    "Oil_miuo": {
        "SaturatedOil": ("miuo_method", "Beggs-Robinson", ("ro", "RsoSat", "PSat", "T"),
                         ("Rso", "P"), _oil.Oil_PVT_miuo, None,
                         ("ro", "RsoSat", "Rso", "T", "P", "PSat"), ()),
        "DeadOil": ("miuo_method", "Beggs-Robinson", ("ro", "T"), ("P",), _oil.Oil_PVT_miuo, None,
                    ("ro", "T", "P"), ()),
    },
}

_ALL_GAS = ("CondensateGas", "WetGas", "DryGas")


def _same_for_gases(row):
    return {kind: row for kind in _ALL_GAS}


_GAS = {
    "Gas_Z": _same_for_gases(("Z_method", "DAK", ("Ppc", "Tpc", "T", "MaxIter", "Tol"), ("P",),
                              _gas.Gas_PVT_Z, _gas.Gas_PVT_dZdP,
                              ("Ppc", "Tpc", "T", "P", "MaxIter", "Tol"),
                              ("Ppc", "Tpc", "T", "P", "MaxIter", "Tol"))),
    "Gas_Bg": _same_for_gases(("Bg_method", "Define", ("T", "Tsc", "Psc"), ("Z", "dZdP", "P"),
                               _gas.Gas_PVT_Bg, _gas.Gas_PVT_dBgdP, ("Z", "T", "P", "Tsc", "Psc"),
                               ("Z", "dZdP", "T", "P", "Tsc", "Psc"))),
    "Gas_miug": _same_for_gases(("miug_method", "Lee", ("rg", "T"), ("Z", "P"), _gas.Gas_PVT_miug,
                                 None, ("Z", "rg", "T", "P"), ())),
    "Gas_Rv": {
        "CondensateGas": ("Rv_method", "Ovalle", ("ro", "PSat", "CGR", "T"), ("P",),
                          _gas.Gas_PVT_Rv, _gas.Gas_PVT_dRvdP, ("ro", "PSat", "CGR", "T", "P"),
                          ("ro", "PSat", "CGR", "T", "P")),
        "WetGas": (None, None, (), (), _gas.Gas_PVT_Rv, _gas.Gas_PVT_dRvdP, (), ()),
        "DryGas": (None, None, (), (), _gas.Gas_PVT_Rv, _gas.Gas_PVT_dRvdP, (), ()),
    },
    "Gas_Cg": {
        "CondensateGas": ("Cg_method", "Define", (), ("P", "Bg", "dBgdP", "Bo", "dRvdP"),
                          _gas.Gas_PVT_Cg, None, ("P", "Bg", "dBgdP", "Bo", "dRvdP"), ()),
        "WetGas": ("Cg_method", "Define", (), ("P", "Z", "dZdP"), _gas.Gas_PVT_Cg, None,
                   ("P", "Z", "dZdP"), ()),
        "DryGas": ("Cg_method", "Define", (), ("P", "Z", "dZdP"), _gas.Gas_PVT_Cg, None,
                   ("P", "Z", "dZdP"), ()),
    },
    "Gas_roug": _same_for_gases(("roug_method", "Define", ("rg", "T"), ("P", "Z"),
                                 _gas.Gas_PVT_roug, None, ("Z", "rg", "T", "P"), ())),
}

_WATER_BOTH = ("WaterWithGas", "WaterWithoutGas")

_WATER = {
    "Water_Bw": {kind: ("Bw_method", "McCain", ("T",), ("P",), _water.Water_PVT_Bw,
                        _water.Water_PVT_dBwdP, ("T", "P"), ("T", "P")) for kind in _WATER_BOTH},
    "Water_miuw": {kind: ("miuw_method", "McCain", ("Ws", "T", "Pinitial"), ("P",),
                          _water.Water_PVT_miuw, None, ("Ws", "T", "P", "Pinitial"), ())
                   for kind in _WATER_BOTH},
    "Water_Rsw": {
        "WaterWithGas": ("Rsw_method", "McCain", ("Ws", "T"), ("P",), _water.Water_PVT_Rsw,
                         _water.Water_PVT_dRswdP, ("Ws", "T", "P"), ("Ws", "T", "P")),
        "WaterWithoutGas": (None, None, (), (), _water.Water_PVT_Rsw, _water.Water_PVT_dRswdP,
                            (), ()),
    },
    "Water_Cw": {
        "WaterWithGas": ("Cw_method", "Define", (), ("dRswdP", "Bw", "dBwdP", "Bg"),
                         _water.Water_PVT_Cw, None, ("dRswdP", "Bw", "dBwdP", "Bg"), ()),
        "WaterWithoutGas": ("Cw_method", "Define", (), ("Bw", "dBwdP"), _water.Water_PVT_Cw,
                            None, ("Bw", "dBwdP"), ()),
    },
    "Water_rouw": {
        "WaterWithGas": ("rouw_method", "Define", ("rg", "rw"), ("Rsw", "Bw"),
                         _water.Water_PVT_rouw, None, ("rg", "rw", "Rsw", "Bw"), ()),
        "WaterWithoutGas": ("rouw_method", "Define", ("rw",), ("Bw",), _water.Water_PVT_rouw,
                            None, ("rw", "Bw"), ()),
    },
}

# Result keys: value list, derivative list (or None), and whether a "Sat" entry follows.
_RESULTS = {
    "Oil_Rso": ("Rso", "dRsodP", False), "Oil_Bo": ("Bo", "dBodP", True),
    "Oil_Co": ("Co", None, True), "Oil_rouo": ("rouo", None, True),
    "Oil_miuo": ("miuo", None, True),
    "Gas_Z": ("Z", "dZdP", False), "Gas_Bg": ("Bg", "dBgdP", False),
    "Gas_miug": ("miug", None, False), "Gas_Rv": ("Rv", "dRvdP", False),
    "Gas_Cg": ("Cg", None, False), "Gas_roug": ("roug", None, False),
    "Water_Bw": ("Bw", "dBwdP", False), "Water_miuw": ("miuw", None, False),
    "Water_Rsw": ("Rsw", "dRswdP", False), "Water_Cw": ("Cw", None, False),
    "Water_rouw": ("rouw", None, False),
}


def _oil_kind(par):
    return "SaturatedOil" if is_text(par["OilType"], "SaturatedOil") else "DeadOil"


def _gas_kind(par):
    if is_text(par["GasType"], "CondensateGas"):
        return "CondensateGas"
    if is_text(par["GasType"], "WetGas"):
        return "WetGas"
    return "DryGas"


def _water_kind(par):
    return "WaterWithGas" if is_text(par["WaterType"], "WaterWithGas") else "WaterWithoutGas"


def _call_map(type_key, literal, method_key, method, keys, scalars, point):
    call = {type_key: literal}
    if method_key is not None:
        call[method_key] = method
    for key in keys:
        call[key] = point[key] if key in point else scalars[key]
    return call


def _list_request(par, request, table, type_key, kind_of):
    numP = len(par["P"])
    literal = kind_of(par)
    (method_key, method, scalar_keys, point_keys, value_fn, deriv_fn, value_keys,
     deriv_keys) = table[request][literal]
    scalars = {key: par[key] for key in scalar_keys}
    values, derivs = [], []
    for i in range(numP):
        point = {key: par[key][i] for key in point_keys}
        values.append(value_fn(_call_map(type_key, literal, method_key, method, value_keys,
                                         scalars, point)))
        if deriv_fn is not None:
            derivs.append(deriv_fn(_call_map(type_key, literal, method_key, method, deriv_keys,
                                             scalars, point)))
    name, deriv_name, with_sat = _RESULTS[request]
    result = {name: values}
    if deriv_name is not None:
        result[deriv_name] = derivs
    pressures = par["P"]
    result[name + "initial"] = float(interp1(pressures, values, par["Pinitial"])[0])
    if with_sat:
        result[name + "Sat"] = 0.0
    return result


def _oil_scalar(par, request):
    literal = _oil_kind(par)
    if request == "Oil_Mo":
        ro = par["ro"]
        return {"Mo": _oil.Oil_PVT_Mo({"OilType": literal, "Mo_method": "Whitson", "ro": ro})}
    if literal == "SaturatedOil":
        call = {"OilType": literal, "Pb_method": "Standing"}
        call.update((k, par[k]) for k in ("ro", "rg", "RsoSat", "T"))
        return {"Pb": _oil.Oil_PVT_Pb(call)}
    return {"Pb": _oil.Oil_PVT_Pb({"OilType": "DeadOil"})}


def _gas_scalar(par, request):
    literal = _gas_kind(par)
    if request == "Gas_rg":
        if literal == "CondensateGas":
            keys = ("ro", "Mo", "GOR_sep1", "rg_sep1", "P_sep1", "T_sep1")
            v = {k: par[k] for k in keys}
            base = {"GasType": literal, "rg_method": "Whitson"}
            rg_call = dict(base, **v)
            cgr_call = dict(base, **{k: v[k] for k in keys if k != "rg_sep1"})
        elif literal == "WetGas":
            keys = ("ro", "Mo", "GOR_sep1", "rg_sep1")
            v = {k: par[k] for k in keys}
            base = {"GasType": literal, "rg_method": "Recombination"}
            rg_call = dict(base, **v)
            cgr_call = dict(base, GOR_sep1=v["GOR_sep1"])
        else:
            v = {"yi": par["yi"], "Mi": par["Mi"]}
            rg_call = dict({"GasType": literal, "rg_method": "Compositionpt"}, **v)
            cgr_call = {"GasType": literal}
        return {"rg": _gas.Gas_PVT_rg(rg_call), "CGR": _gas.Gas_PVT_CGR(cgr_call),
                "rwell": _gas.Gas_PVT_rwell(dict(rg_call))}
    if request == "Gas_CP":
        yCO2, yH2S, yN2 = par["yi"][1], par["yi"][2], par["yi"][0]
        rg = par["rg"]

        def call():
            return {"GasType": literal, "PpcTpc_method": "Standing",
                    "PCTA_method": "Wichert-Aziz", "yCO2": yCO2, "yH2S": yH2S, "yN2": yN2,
                    "rg": rg}
        return {"Ppc": _gas.Gas_PVT_Ppc(call()), "Tpc": _gas.Gas_PVT_Tpc(call())}
    # Gas_Pd
    if literal == "CondensateGas":
        call = {"GasType": literal, "Pd_method": "Nemeth-Kennedy", "T": par["T"],
                "yi": par["yi"], "Mi": par["Mi"]}
        if "rC7plus" in par:
            call["rC7plus"] = par["rC7plus"]
        return {"Pd": _gas.Gas_PVT_Pd(call)}
    return {"Pd": _gas.Gas_PVT_Pd({"GasType": literal})}


def _water_rw(par):
    literal = _water_kind(par)
    return {"rw": _water.Water_PVT_rw({"WaterType": literal, "rw_method": "Define",
                                       "Ws": par["Ws"]})}


def _pseudo_pressure_gas(par):
    """Running trapezoid of 2P/(miug Z) over the pressure list, 0 at the first."""
    numP = len(par["P"])
    Pp = numpy.zeros(numP, float)
    for i in range(1, numP):
        P, miug, Z = par["P"], par["miug"], par["Z"]
        a = (2.0 * P[i - 1]) / (miug[i - 1] * Z[i - 1])
        b = (2.0 * P[i]) / (miug[i] * Z[i])
        Pp[i] = Pp[i - 1] + ((a + b) * 0.5) * (P[i] - P[i - 1])
    return {"Pp": [float(v) for v in Pp]}


REQUESTS = ("Oil_Mo", "Oil_Pb", "Oil_Rso", "Oil_Bo", "Oil_Co", "Oil_rouo", "Oil_miuo",
            "Gas_rg", "Gas_CP", "Gas_Z", "Gas_Bg", "Gas_miug", "Gas_Rv", "Gas_Cg", "Gas_roug",
            "Gas_Pd", "Water_rw", "Water_Bw", "Water_miuw", "Water_Rsw", "Water_Cw",
            "Water_rouw", "Pseudo_Pressure_Gas")


def single_property(BasicPar):
    """The result mapping of the property named by BasicPar["IFModelID"], or
    None when it names none of the 23 properties."""
    request = BasicPar["IFModelID"]
    if not isinstance(request, str) or request not in REQUESTS:
        return None
    if request in ("Oil_Mo", "Oil_Pb"):
        return _oil_scalar(BasicPar, request)
    if request in _OIL:
        return _list_request(BasicPar, request, _OIL, "OilType", _oil_kind)
    if request in ("Gas_rg", "Gas_CP", "Gas_Pd"):
        return _gas_scalar(BasicPar, request)
    if request in _GAS:
        return _list_request(BasicPar, request, _GAS, "GasType", _gas_kind)
    if request == "Water_rw":
        return _water_rw(BasicPar)
    if request in _WATER:
        return _list_request(BasicPar, request, _WATER, "WaterType", _water_kind)
    return _pseudo_pressure_gas(BasicPar)
