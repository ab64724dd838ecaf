"""Water properties: relative density, McCain's volume factor, gas
solubility and viscosity, and the defining forms of compressibility and
density.

"WaterType" is "WaterWithGas" or "WaterWithoutGas". Source: McCain, W.D.,
"Reservoir-Fluid Property Correlations - State of the Art", SPERE (May 1991)
and The Properties of Petroleum Fluids, 2nd ed. (1990): Bw from the volume
changes with temperature and pressure, Rsw from the Culberson-McKetta fit
with the salinity factor 10^(-0.0840655 S T^-0.285854), and the water
viscosity with its pressure factor 0.9994 + 4.0295e-5 p + 3.1062e-9 p^2.
"""

from ._common import M3_PER_SCF_STB, PSI_PER_MPA, degF, is_text, pw, unbound


def _water_type(par):
    """0 with gas, 1 without gas, None for anything else."""
    if is_text(par["WaterType"], "WaterWithGas"):
        return 0
    if is_text(par["WaterType"], "WaterWithoutGas"):
        return 1
    return None


def _method(par, key, method, name):
    if _water_type(par) is None or not is_text(par[key], method):
        raise unbound(name)


def Water_PVT_rw(par):
    """Relative density of the water from its salinity (ppm)."""
    _method(par, "rw_method", "Define", "rw")
    return 1 + (7.8216e-07 * par["Ws"])


def _dvwt(TF):
    return (-0.010001 + 0.000133391 * TF) + 5.50654e-07 * TF ** 2


def Water_PVT_Bw(par):
    """Water formation volume factor, m3/m3 (McCain)."""
    _method(par, "Bw_method", "McCain", "Bw")
    TF = degF(par["T"])
    p = par["P"] * PSI_PER_MPA
    dvwp = (-(3.58922e-07 + 1.95301e-09 * TF) * p) - ((2.25341e-10 + 1.72834e-13 * TF) * p ** 2)
    return (1 + dvwp) * (1 + _dvwt(TF))


def Water_PVT_dBwdP(par):
    """Analytic pressure derivative of Water_PVT_Bw, (m3/m3)/MPa."""
    _method(par, "Bw_method", "McCain", "dBwdP")
    TF = degF(par["T"])
    p = par["P"] * PSI_PER_MPA
    ddvwp = (-(3.58922e-07 + 1.95301e-09 * TF)) - ((2 * (2.25341e-10 + 1.72834e-13 * TF)) * p)
    return (ddvwp * (1 + _dvwt(TF))) * PSI_PER_MPA


def _rsw_terms(par, name):
    """None for gas-free water; else (B, C, Fs, p, TF) of McCain's solubility."""
    kind = _water_type(par)
    if kind == 1:
        return None
    if kind is None or not is_text(par["Rsw_method"], "McCain"):
        raise unbound(name)
    TF = degF(par["T"])
    p = par["P"] * PSI_PER_MPA
    S = par["Ws"] / 10000
    B = ((0.0101021 - 7.44241e-05 * TF) + 3.05553e-07 * TF ** 2) - 2.94883e-10 * TF ** 3
    C = -1e-07 * ((((9.02505 - 0.130237 * TF) + 0.000853425 * TF ** 2) - 2.34122e-06 * TF ** 3)
                  + 2.37049e-09 * TF ** 4)
    Fs = 10 ** ((-0.0840655 * S) * pw(TF, -0.285854))
    return B, C, Fs, p, TF


def Water_PVT_Rsw(par):
    """Solution gas-water ratio, m3/m3 (McCain); flat beyond the pressure of
    the quadratic's maximum, 0 for gas-free water."""
    terms = _rsw_terms(par, "Rsw")
    if terms is None:
        return 0.0
    B, C, Fs, p, TF = terms
    A = ((8.15839 - 0.0612265 * TF) + 0.000191663 * TF ** 2) - 2.1654e-07 * TF ** 3
    if p < -(B / (2 * C)):
        rswp = (A + B * p) + C * p ** 2
    else:
        rswp = A - (B ** 2 / (4 * C))
    return (rswp * Fs) * M3_PER_SCF_STB


def Water_PVT_dRswdP(par):
    """Analytic pressure derivative of Water_PVT_Rsw, (m3/m3)/MPa."""
    terms = _rsw_terms(par, "dRswdP")
    if terms is None:
        return 0.0
    B, C, Fs, p, TF = terms
    d = B + (2 * C) * p if p < -(B / (2 * C)) else 0
    return ((d * Fs) * M3_PER_SCF_STB) * PSI_PER_MPA


def Water_PVT_miuw(par):
    """Water viscosity, mPa s (McCain: salinity and temperature at one
    atmosphere, times the pressure factor)."""
    _method(par, "miuw_method", "McCain", "miuw")
    p = par["P"] * PSI_PER_MPA
    TF = degF(par["T"])
    S = par["Ws"] / 10000
    Am = ((109.574 - 8.40564 * S) + 0.313314 * S ** 2) + 0.00872213 * S ** 3
    Bm = ((((1.12166 - 0.0263951 * S) + 0.000679461 * S ** 2) + 5.47119e-05 * S ** 3)
          - 1.55586e-06 * S ** 4)
    mu1 = Am * pw(TF, -Bm)
    return ((0.9994 + 4.0295e-05 * p) + 3.1062e-09 * p ** 2) * mu1


def Water_PVT_Cw(par):
    """Water compressibility, 1/MPa: -dBw/dP / Bw, plus Bg/Bw dRsw/dP for
    water with dissolved gas (all in m3/m3 and per MPa)."""
    kind = _water_type(par)
    if kind is None or not is_text(par["Cw_method"], "Define"):
        raise unbound("Cw")
    if kind == 0:
        dRswdP, Bw, dBwdP, Bg = (par[k] for k in ("dRswdP", "Bw", "dBwdP", "Bg"))
        return (-1) / Bw * dBwdP + (Bg / Bw) * dRswdP
    Bw, dBwdP = par["Bw"], par["dBwdP"]
    return (-1) / Bw * dBwdP


def Water_PVT_rouw(par):
    """Water density, kg/m3, with the dissolved gas for water with gas."""
    kind = _water_type(par)
    if kind is None or not is_text(par["rouw_method"], "Define"):
        raise unbound("rouw")
    if kind == 0:
        rg, rw, Bw, Rsw = (par[k] for k in ("rg", "rw", "Bw", "Rsw"))
        Rs = Rsw / M3_PER_SCF_STB
        return (((62.428 * rw) + ((0.0136 * Rs) * rg)) / Bw / 62.428) * 1000.0
    rw, Bw = par["rw"], par["Bw"]
    return (rw / Bw) * 1000.0
