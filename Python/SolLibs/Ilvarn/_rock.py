"""Rock properties: compressibility ratio (Dobrynin), permeability stress
sensitivity (Yilmaz and Nur) and Langmuir adsorption. Each starts at its
method key; "None" switches the effect off."""

import math

from ._common import is_text, unbound


def Rock_PVT_SSCR(par):
    """Rock compressibility over its value at "Pinitial" (Dobrynin)."""
    if is_text(par["Cf_Cfinitial_method"], "None"):
        return 1.0
    if is_text(par["Cf_Cfinitial_method"], "Dobrynin"):
        Pinitial, alpha, P = par["Pinitial"], par["alpha"], par["P"]
        if Pinitial > P:
            # ln(300 / (1.51 + 1.45038 alpha dP)) / ln(300 / 1.51), dP in MPa
            return (math.log(206.84234476482024 / (1.0411064686495952 + alpha * (Pinitial - P)))
                    / math.log(198.67549668874173))
        return 1.0
    raise unbound("Cf_Cfinitial")


def Rock_PVT_SSPR(par):
    """Permeability over its value at "Pinitial": exp(-gamma (Pinitial - P))."""
    if is_text(par["k_kinitial_method"], "None"):
        return 1.0
    if is_text(par["k_kinitial_method"], "Yilmaz and Nur"):
        Pinitial, gamma, P = par["Pinitial"], par["gamma"], par["P"]
        if Pinitial > P:
            return math.exp((-gamma) * (Pinitial - P))
        return 1.0
    raise unbound("k_kinitial")


def Rock_PVT_V(par):
    """Adsorbed gas volume, m3/kg (Langmuir isotherm)."""
    if is_text(par["V_method"], "None"):
        return 0.0
    if is_text(par["V_method"], "Langmuir"):
        VL, P, PL = par["VL"], par["P"], par["PL"]
        return (VL * P) / (PL + P)
    raise unbound("V")


def Rock_PVT_dVdP(par):
    """Pressure derivative of the adsorbed volume, (m3/kg)/MPa."""
    if is_text(par["V_method"], "None"):
        return 0.0
    if is_text(par["V_method"], "Langmuir"):
        VL, P, PL = par["VL"], par["P"], par["PL"]
        return (VL / (P + PL)) - ((P * VL) / (P + PL) ** 2)
    raise unbound("dVdP")
