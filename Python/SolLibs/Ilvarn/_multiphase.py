"""Multiphase quantities reached through the dispatcher: total rates, total
viscosities, pseudo-pressures, total compressibility and interfacial
tensions; the saturation paths live in _saturation and are named here too.

Every function takes the request's mapping ``par`` and reads each input by
key when its formula needs it. None of them writes into ``par``: the
reference permeability "Kref" that the mobilities carry is always 1.0 and
cancels in every result, so it is used as that constant rather than stored
into the caller's mapping (no caller reads it back).
"""

import math

from ._common import column, is_text, unbound
from ._interp import interp1
from ._saturation import (Saturation_GasWater, Saturation_OilGas,  # noqa: F401
                          Saturation_OilGasWater, Saturation_OilWater)

# Reference permeability of the mobilities, 10^-3 um2; it cancels in every
# quantity below.
KREF = 1.0


# ---- Total rate, m3/d at reservoir conditions over "Bref".

def Qt_Oil(par):
    return (par["qo"] * par["Bo"]) / par["Bref"]


def Qt_Gas(par):
    return (par["qg"] * par["Bg"]) / par["Bref"]


def Qt_Water(par):
    return (par["qw"] * par["Bw"]) / par["Bref"]


def Qt_OilWater(par):
    return (par["qo"] * par["Bo"] + par["qw"] * par["Bw"]) / par["Bref"]


def _oil_gas_volume(par):
    # Oil and gas at reservoir conditions, each less the share that the other
    # phase carries dissolved (Rso) or vaporised (Rv).
    return (par["qo"] * (par["Bo"] - par["Rso"] * par["Bg"])
            + par["qg"] * (par["Bg"] - par["Rv"] * par["Bo"]))


def Qt_OilGas(par):
    return _oil_gas_volume(par) / par["Bref"]


def Qt_GasWater(par):
    return (par["qg"] * par["Bg"] + par["qw"] * (par["Bw"] - par["Rsw"] * par["Bg"])) / par["Bref"]


def Qt_OilGasWater(par):
    oil_gas = _oil_gas_volume(par)
    return (oil_gas + par["qw"] * (par["Bw"] - par["Rsw"] * par["Bg"])) / par["Bref"]


# ---- Total viscosity, mPa s: mass per unit pore volume over mass mobility.

def _single_phase_viscosity(par, miu, fun):
    lam = KREF * ((1.0 / par[miu]) * par[fun])
    return 1.0 / lam


def Miut_Oil(par):
    return _single_phase_viscosity(par, "miuo", "funo")


def Miut_Gas(par):
    return _single_phase_viscosity(par, "miug", "fung")


def Miut_Water(par):
    return _single_phase_viscosity(par, "miuw", "funw")


def Miut_OilWater(par):
    Sw, Krow, Krwo = par["Sw"], par["Krow"], par["Krwo"]
    miuo, miuw, Bo, Bw = par["miuo"], par["miuw"], par["Bo"], par["Bw"]
    funo, funw = par["funo"], par["funw"]
    ro, rw = par["rouosc"], par["rouwsc"]
    lam = KREF * (Krow / miuo * funo / Bo * ro + Krwo / miuw * funw / Bw * rw)
    mass = (1 - Sw) / Bo * ro + Sw / Bw * rw
    return mass / lam


def Miut_GasWater(par):
    Sw, Krgw, Krwg = par["Sw"], par["Krgw"], par["Krwg"]
    miug, miuw, Bg, Bw = par["miug"], par["miuw"], par["Bg"], par["Bw"]
    Rsw, funw, fung = par["Rsw"], par["funw"], par["fung"]
    rg, rw = par["rougsc"], par["rouwsc"]
    lam = KREF * ((Krgw / miug * fung / Bg + (Rsw * Krwg) / miuw * funw / Bw) * rg
                  + Krwg / miuw * funw / Bw * rw)
    mass = ((1 - Sw) / Bg + (Rsw * Sw) / Bw) * rg + Sw / Bw * rw
    return mass / lam


def Miut_OilGas(par):
    Sg, Krog, Krgo = par["Sg"], par["Krog"], par["Krgo"]
    miuo, miug, Bo, Bg = par["miuo"], par["miug"], par["Bo"], par["Bg"]
    Rso, Rv, funo, fung = par["Rso"], par["Rv"], par["funo"], par["fung"]
    ro, rg = par["rouosc"], par["rougsc"]
    lam = KREF * ((Krog / miuo * funo / Bo + (Rv * Krgo) / miug * fung / Bg) * ro
                  + (Krgo / miug * fung / Bg + (Rso * Krog) / miuo * funo / Bo) * rg)
    mass = (((1 - Sg) / Bo + (Rv * Sg) / Bg) * ro
            + (Sg / Bg + (Rso * (1 - Sg)) / Bo) * rg)
    return mass / lam


def Miut_OilGasWater(par):
    Sg, Sw = par["Sg"], par["Sw"]
    Kro, Krgo, Krwo = par["Kro"], par["Krgo"], par["Krwo"]
    miuo, miug, miuw = par["miuo"], par["miug"], par["miuw"]
    Bo, Bg, Bw = par["Bo"], par["Bg"], par["Bw"]
    Rso, Rv, Rsw = par["Rso"], par["Rv"], par["Rsw"]
    funo, funw, fung = par["funo"], par["funw"], par["fung"]
    ro, rg, rw = par["rouosc"], par["rougsc"], par["rouwsc"]
    lam = KREF * ((Kro / miuo * funo / Bo + (Rv * Krgo) / miug * fung / Bg) * ro
                  + ((Krgo / miug * fung / Bg + (Rso * Kro) / miuo * funo / Bo)
                     + (Rsw * Krwo) / miuw * funw / Bw) * rg
                  + Krwo / miuw * funw / Bw * rw)
    So = (1 - Sw) - Sg
    mass = (((So / Bo + (Rv * Sg) / Bg) * ro
             + ((Sg / Bg + (Rso * So) / Bo) + (Rsw * Sw) / Bw) * rg)
            + Sw / Bw * rw)
    return mass / lam


# ---- Pseudo-pressure over "P_Table": the running trapezoid integral of the
# mobility, divided by the mobility at "Pinitial"; 0 at the first row.

def _phase_terms(par, n, kr, miu, fun, B, ratio=None):
    """kr * ratio / miu * fun / B per row (kr = 1 when kr is None)."""
    mu, f, b = column(par, miu, n), column(par, fun, n), column(par, B, n)
    k = column(par, kr, n) if kr is not None else [1.0] * n
    if ratio is not None:
        r = column(par, ratio, n)
        k = [ri * ki for ri, ki in zip(r, k)]
    return [ki / mi * fi / bi for ki, mi, fi, bi in zip(k, mu, f, b)]


def _normalised_integral(par, P, mobility):
    n = len(P)
    m = [0.0] * n
    for j in range(1, n):
        m[j] = m[j - 1] + (0.5 * (mobility[j] + mobility[j - 1])) * (P[j] - P[j - 1])
    Pinitial = par["Pinitial"]
    ref = float(interp1(P, mobility, Pinitial)[0])
    if n > 1 and not (math.isfinite(ref) and ref != 0.0):
        raise ValueError("the mobility at the initial pressure (Pinitial = %r MPa) is %r: the "
                         "pseudo-pressure cannot be normalised by it; check the viscosity, "
                         "volume-factor, mobility-factor and relative-permeability tables there"
                         % (Pinitial, ref))
    return [m[0]] + [v / ref for v in m[1:]]


def _pressures(par):
    P = [float(v) for v in par["P_Table"]]
    if not P:
        raise ValueError("\"P_Table\" is empty: there is no pressure to integrate over")
    return P


def _single_phase_pseudo_pressure(par, miu, fun, B):
    P = _pressures(par)
    mobility = [KREF * t for t in _phase_terms(par, len(P), None, miu, fun, B)]
    return _normalised_integral(par, P, mobility)


def PseudoPressure_Oil(par):
    return _single_phase_pseudo_pressure(par, "miuo_Table", "funo_Table", "Bo_Table")


def PseudoPressure_Gas(par):
    return _single_phase_pseudo_pressure(par, "miug_Table", "fung_Table", "Bg_Table")


def PseudoPressure_Water(par):
    return _single_phase_pseudo_pressure(par, "miuw_Table", "funw_Table", "Bw_Table")


_OIL = ("miuo_Table", "funo_Table", "Bo_Table")
_GAS = ("miug_Table", "fung_Table", "Bg_Table")
_WATER = ("miuw_Table", "funw_Table", "Bw_Table")


def PseudoPressure_OilWater(par):
    P = _pressures(par)
    n = len(P)
    To = _phase_terms(par, n, "Krow_Table", *_OIL)
    ro = par["rouosc"]
    Tw = _phase_terms(par, n, "Krwo_Table", *_WATER)
    rw = par["rouwsc"]
    mobility = [KREF * (o * ro + w * rw) for o, w in zip(To, Tw)]
    return _normalised_integral(par, P, mobility)


def PseudoPressure_GasWater(par):
    P = _pressures(par)
    n = len(P)
    Tw = _phase_terms(par, n, "Krwg_Table", *_WATER)
    rw = par["rouwsc"]
    Tg = _phase_terms(par, n, "Krgw_Table", *_GAS)
    RTw = _phase_terms(par, n, "Krwg_Table", *_WATER, ratio="Rsw_Table")
    rg = par["rougsc"]
    mobility = [KREF * (w * rw + (g + rwg) * rg) for w, g, rwg in zip(Tw, Tg, RTw)]
    return _normalised_integral(par, P, mobility)


def PseudoPressure_OilGas(par):
    P = _pressures(par)
    n = len(P)
    To = _phase_terms(par, n, "Krog_Table", *_OIL)
    RTg = _phase_terms(par, n, "Krgo_Table", *_GAS, ratio="Rv_Table")
    Tg = _phase_terms(par, n, "Krgo_Table", *_GAS)
    ro = par["rouosc"]
    RTo = _phase_terms(par, n, "Krog_Table", *_OIL, ratio="Rso_Table")
    rg = par["rougsc"]
    mobility = [KREF * ((o + rvg) * ro + (g + rso) * rg)
                for o, rvg, g, rso in zip(To, RTg, Tg, RTo)]
    return _normalised_integral(par, P, mobility)


def PseudoPressure_OilGasWater(par):
    P = _pressures(par)
    n = len(P)
    To = _phase_terms(par, n, "Kro_Table", *_OIL)
    RTg = _phase_terms(par, n, "Krgo_Table", *_GAS, ratio="Rv_Table")
    Tg = _phase_terms(par, n, "Krgo_Table", *_GAS)
    ro = par["rouosc"]
    RTo = _phase_terms(par, n, "Kro_Table", *_OIL, ratio="Rso_Table")
    RTw = _phase_terms(par, n, "Krwo_Table", *_WATER, ratio="Rsw_Table")
    Tw = _phase_terms(par, n, "Krwo_Table", *_WATER)
    rg, rw = par["rougsc"], par["rouwsc"]
    mobility = [KREF * (((o + rvg) * ro + ((g + rso) + rsw) * rg) + w * rw)
                for o, rvg, g, rso, rsw, w in zip(To, RTg, Tg, RTo, RTw, Tw)]
    return _normalised_integral(par, P, mobility)


# ---- Total compressibility, 1/MPa.

def Ct(par):
    """Total compressibility at "P", by the simple form (from the initial
    state) or the rigorous form (from the phase densities at P)."""
    if is_text(par["Ct_method"], "Simple form"):
        dP = par["Pinitial"] - par["P"]
        Cfi, Cwi, Coi = par["Cfinitial"], par["Cwinitial"], par["Coinitial"]
        Swi, Soi = par["Swinitial"], par["Soinitial"]
        e1 = math.exp((-Cfi) * dP)
        e2 = math.exp(Cwi * dP)
        e3 = math.exp(Coi * dP)
        # A: pore volume lost and liquid volume gained since the initial
        # pressure; B = -dA/dP.
        A = ((1 - e1) + Swi * (e2 - 1)) + Soi * (e3 - 1)
        B = ((Cfi * e1) + (Swi * Cwi) * e2) + (Soi * Coi) * e3
        Bg, fai, Cg = par["Bg"], par["fai"], par["Cg"]
        desorbed = par["Vinitial"] - par["V"]
        X = (Bg / fai) * desorbed
        Y = (Bg / fai) * ((-Cg) * desorbed - par["dVdP"])
        return ((Cg * ((par["Sginitial"] - A) - X)) - (-B)) - Y
    if is_text(par["Ct_method"], "Rigorous form"):
        dP = par["Pinitial"] - par["P"]
        Cf = par["Cfinitial"] * par["Cf_Cfinitial"]
        So, Sg, Sw = par["So"], par["Sg"], par["Sw"]
        ro, rg, rw = par["rouo"], par["roug"], par["rouw"]
        M = (So * ro + Sg * rg) + Sw * rw
        L = (((((par["dSodP"] * ro + par["dSgdP"] * rg) + par["dSwdP"] * rw)
               + So * par["drouodP"]) + Sg * par["drougdP"]) + Sw * par["drouwdP"])
        phi = par["fai"] * math.exp((-Cf) * dP)
        return (Cf + L / M) + (par["rougsc"] * (par["dVdP"] - par["V"] * Cf)) / (phi * M)
    raise unbound("Ct")


# ---- Interfacial tensions, dyn/cm.

def InterfacialIensions_GasWater(par):
    """Sutton's gas-water tension: temperature in degR, densities in g/cm3,
    salinity "Ws" in ppm."""
    if not is_text(par["sigma_gw_method"], "Sutton"):
        raise unbound("sigma_gw")
    roug, rouw, T, Ws = par["roug"], par["rouw"], par["T"], par["Ws"]
    rho_g = roug / 1000.0
    rho_w = rouw / 1000.0
    TR = (T * 9) / 5
    E = (0.821976 - 0.00183785 * TR) + (1.34016e-06 * TR) * TR
    sigma0 = ((1.53988 * (rho_w - rho_g) + 2.08339) / (TR / 302.881) ** E) ** 3.6667
    return sigma0 + (3.44e-05 * Ws) * 0.001


def InterfacialIensions_OilWater(par):
    """Oil-water tension from the density difference (kg/m3)."""
    if not is_text(par["sigma_ow_method"], "Whitson-Brule"):
        raise unbound("sigma_ow")
    return 20.0 + 0.036 * (par["rouw"] - par["rouo"])


def InterfacialIensions_OilGas(par):
    """Abdul-Majeed: dead-oil tension (degF, API) times the live-oil factor
    in the solution gas-oil ratio (scf/STB)."""
    if not is_text(par["sigma_og_method"], "Abdul-Majeed"):
        raise unbound("sigma_og")
    TF = (par["T"] - 273.15) * 1.8 + 32
    API = 141.5 / par["ro"] - 131.5
    Rs = par["Rso"] / 0.178108
    dead = (1.17013 - 0.001694 * TF) * (38.085 - 0.259 * API)
    return dead * (0.056379 + 0.94362 * math.exp(-0.0038491 * Rs))
