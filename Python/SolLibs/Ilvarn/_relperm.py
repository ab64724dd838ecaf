"""Relative permeability: the two-phase law RP2 and the two- and
three-phase functions built on it.

Three-phase oil models: Stone I and II (Stone, H.L., JPT Feb. 1970 and JCPT
Oct.-Dec. 1973), their normalised forms (Aziz, K. and Settari, A., Petroleum
Reservoir Simulation, 1979: Kro = Krocw [(Krow/Krocw + Krw)(Krog/Krocw +
Krg) - (Krw + Krg)]), Dietrich and Bondar (SPE 6044, 1976), Hirasaki, Baker
(SPE/DOE 17369, 1988) and the simple product; the minimum oil saturation of
Stone I after Fayers, F.J. and Matthews, J.D. (SPEJ April 1984).
"""

import math

from ._common import is_text, pw, unbound


def _law(method, S, Sr, Sor, Kmax, n, d, beyond):
    """One phase of RP2; returns None when no branch applies."""
    if not (is_text(method, "Power_Law") or is_text(method, "Exponential_Law")):
        return None
    if S - Sr <= 0:
        return 0
    s = (S - Sr) / d
    if s > 1:
        return beyond()
    if S - Sr > 0 and s <= 1:
        if is_text(method, "Power_Law"):
            return Kmax * pw(s, n)
        return Kmax * ((math.exp((n * (S - Sr)) / d) - 1) / (math.exp(n) - 1))
    return None


def RP2(Si, Sir, Sjr, Kri_max, Krj_max, Kri_method, Krj_method, ni, nj, Extrapolation):
    """[Kri, Krj] of a two-phase pair: phase i at Si, phase j at 1 - Si.

    Each curve is 0 at or below its residual, follows its law between the
    residual and its end point and beyond the end point stays at the end
    value, or with Extrapolation rises linearly to 1 at full saturation."""
    d = (1 - Sir) - Sjr
    Kri = _law(Kri_method, Si, Sir, Sjr, Kri_max, ni, d,
               lambda: Kri_max + ((Extrapolation * (1 - Kri_max)) / (1 - (1 - Sjr)))
               * (Si - (1 - Sjr)))
    Krj = _law(Krj_method, 1 - Si, Sjr, Sir, Krj_max, nj, d,
               lambda: Krj_max + ((Extrapolation * (1 - Krj_max)) / (0 - Sir)) * (Si - Sir))
    if Kri is None:
        raise unbound("Kri")
    if Krj is None:
        raise unbound("Krj")
    return [Kri, Krj]


_PAIRS = {
    "OilWater": ("Sw", "Swro", "Sorw", "Krwo_max", "Krow_max", "Krwo_method", "Krow_method",
                 "Krwo_exponent", "Krow_exponent", "Extrapolation"),
    "OilGas": ("Sg", "Sgro", "Sorg", "Krgo_max", "Krog_max", "Krgo_method", "Krog_method",
               "Krgo_exponent", "Krog_exponent", "Extrapolation"),
    "GasWater": ("Sw", "Swrg", "Sgrw", "Krwg_max", "Krgw_max", "Krwg_method", "Krgw_method",
                 "Krwg_exponent", "Krgw_exponent", "Extrapolation"),
}


def _pair(par, name):
    first, second = RP2(*[par[k] for k in _PAIRS[name]])
    return [first, second]


def Rock_PVT_RP_OilWater(par):
    """[Krwo, Krow] at "Sw"."""
    return _pair(par, "OilWater")


def Rock_PVT_RP_OilGas(par):
    """[Krgo, Krog] at "Sg"."""
    return _pair(par, "OilGas")


def Rock_PVT_RP_GasWater(par):
    """[Krwg, Krgw] at "Sw"."""
    return _pair(par, "GasWater")


def _stone1(par, normalised, Krow, Krog):
    Sg, Sorw = par["Sg"], par["Sorw"]
    Som = 0 if not normalised else None
    if is_text(par["Som_method"], "Fayers and Mathews I"):
        Som = Sorw - 0.5 * Sg
    elif is_text(par["Som_method"], "Fayers and Mathews II"):
        Sorg, Swro = par["Sorg"], par["Swro"]
        Som = ((Sg * (Sorw - Sorg)) / ((Sorg + Swro) - 1)) + Sorw
    Sw, Swro = par["Sw"], par["Swro"]
    if not Sg + Sw < 1:
        return 0.0
    if Som is None:
        raise unbound("Som")
    Sn = (1 - Swro) - Som
    So_ = ((1 - Sg) - Sw) - Som
    if Sn > 0 and Sg < Sn and So_ > 0 and So_ < Sn and Sw - Swro > 0 and Sw - Swro < Sn:
        SoD = So_ / Sn
        SgD = Sg / Sn
        SwD = (Sw - Swro) / Sn
        kro = (SoD * (Krow / (1 - SwD))) * (Krog / (1 - SgD))
        return kro / par["Krow_max"] if normalised else kro
    return 0.0


def Rock_PVT_RP_OilGasWater(par):
    """[Kro, Krgo, Krog, Krwo, Krow]: the two pairs and the three-phase oil
    relative permeability by the model "Kro_method" (0.0 for an unknown
    model or outside the model's range)."""
    Krwo, Krow = RP2(*[par[k] for k in _PAIRS["OilWater"]])
    Krgo, Krog = RP2(*[par[k] for k in _PAIRS["OilGas"]])
    Kro = 0.0
    model = par["Kro_method"]
    names = ("Stone I", "Stone II", "Stone I modified", "Stone II modified", "Simple",
             "Dietrich and Bondar", "Hirasaki", "Baker")
    chosen = next((n for n in names if is_text(model, n)), None)

    def open_(value):
        # Sg + Sw < 1 and value > 0
        return par["Sg"] + par["Sw"] < 1 and value() > 0

    if chosen == "Stone I":
        Kro = _stone1(par, False, Krow, Krog)
    elif chosen == "Stone I modified":
        Kro = _stone1(par, True, Krow, Krog)
    elif chosen == "Stone II":
        X = lambda: ((Krow + Krwo) * (Krog + Krgo)) - (Krwo + Krgo)  # noqa: E731
        if open_(X):
            Kro = X()
    elif chosen == "Stone II modified":
        def X():
            m = par["Krow_max"]
            return m * ((Krow / m + Krwo) * (Krog / m + Krgo) - (Krwo + Krgo))
        if open_(X):
            Kro = X()
    elif chosen == "Simple":
        if par["Sg"] + par["Sw"] < 1:
            Kro = Krog * Krow
    elif chosen == "Dietrich and Bondar":
        X = lambda: (((Krow + Krwo) * (Krog + Krgo)) / par["Krow_max"]) - (Krwo + Krgo)  # noqa
        if open_(X):
            Kro = X()
    elif chosen == "Hirasaki":
        X = lambda: (Krog * Krow) - ((par["Sg"] * (1 - Krow)) * (1 - Krog))  # noqa: E731
        if open_(X):
            Kro = X()
    elif chosen == "Baker":
        Sg, Sw, Swro, Sgro = par["Sg"], par["Sw"], par["Swro"], par["Sgro"]
        Nb = ((Sw - Swro) * Krow) + ((Sg - Sgro) * Krog)
        span = ((Sw - Swro) + Sg) - Sgro
        if Sg + Sw < 1 and Nb > 0 and span > 0 and Nb < span:
            Kro = Nb / ((Sw - Swro) + (Sg - Sgro))
    return [Kro, Krgo, Krog, Krwo, Krow]
