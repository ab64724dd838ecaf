"""Gas properties: deviation factor, pseudo-critical properties, separator
recombination, dew point, vaporized oil-gas ratio, density, viscosity,
volume factor and compressibility.

"GasType" is "CondensateGas", "WetGas" or "DryGas", compared in that order.
Composition lists ("yi", "Mi", "Tci", "Pci") hold 12 entries in the order
N2, CO2, H2S, C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7+.

Sources: Dranchuk, P.M. and Abou-Kassem, J.H., "Calculation of Z Factors for
Natural Gases Using Equations of State", JCPT (July-Sept. 1975); Standing,
M.B., Volumetric and Phase Behavior of Oil Field Hydrocarbon Systems, SPE
(1977), pseudo-critical curves; Wichert, E. and Aziz, K., "Calculate Z's for
Sour Gases", Hydrocarbon Processing (May 1972); Lee, A.L., Gonzalez, M.H.
and Eakin, B.E., "The Viscosity of Natural Gases", JPT (Aug. 1966); Nemeth,
L.K. and Kennedy, H.T., "A Correlation of Dewpoint Pressure With Fluid
Composition and Temperature", SPEJ (June 1967); Whitson, C.H.,
"Characterizing Hydrocarbon Plus Fractions", SPEJ (Aug. 1983); Ovalle, A.P.
et al., "Correlations to Predict Gas Condensate Properties", SPE 106942
(2007).
"""

import math

from ._common import M3_PER_SCF_STB, PSI_PER_MPA, api, as_count, degF, is_text, pw, unbound

# ---------------------------------------------------------------- helpers


def _gas_type(par):
    """0 condensate, 1 wet, 2 dry, None for anything else."""
    if is_text(par["GasType"], "CondensateGas"):
        return 0
    if is_text(par["GasType"], "WetGas"):
        return 1
    if is_text(par["GasType"], "DryGas"):
        return 2
    return None


def _any_gas(par, method_key, method, name):
    """One formula for all three gas kinds: checks type and method."""
    if _gas_type(par) is None or not is_text(par[method_key], method):
        raise unbound(name)


# ---------------------------------------------------------------- deviation factor

_A = (0.3265, -1.07, -0.5339, 0.01569, -0.05165, 0.5475, -0.7361, 0.1844, 0.1056, 0.6134,
      0.721)
_Z_LOW, _Z_FIRST, _Z_HIGH = 0.3, 1.9039607, 4.49885


def _dak(par, name):
    """Solves the Dranchuk-Abou-Kassem equation for Z.

    The root is bracketed in [0.3, 4.49885] and the bracket is cut at the
    0.382 : 0.618 point until the residual is below "Tol". A state with no
    sign change, or a search that does not meet "Tol" within "MaxIter"
    steps, is an error: such a Z would be no deviation factor at all."""
    _any_gas(par, "Z_method", "DAK", name)
    Ppc = par["Ppc"] * PSI_PER_MPA
    Tpc = par["Tpc"] * 1.8
    T = par["T"] * 1.8
    P = par["P"] * PSI_PER_MPA
    Tr = T / Tpc
    Pr = P / Ppc
    A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11 = _A
    S = A1 + A2 / Tr + A3 / Tr ** 3 + A4 / Tr ** 4 + A5 / Tr ** 5
    U = A6 + A7 / Tr + A8 / Tr ** 2
    V = A9 * (A7 / Tr + A8 / Tr ** 2)
    R = A10 / Tr ** 3
    Q = 0.27 * Pr / Tr

    def F(Z):
        rho = Q / Z
        return (1 + S * rho - Q / rho + U * rho ** 2 - V * rho ** 5
                + R * (1 + A11 * rho ** 2) * rho ** 2 * math.exp(-A11 * rho ** 2))

    Z1, Z2, Z3 = _Z_LOW, _Z_FIRST, _Z_HIGH
    f1, f2, f3 = F(Z1), F(Z2), F(Z3)
    if f1 < 0 and f2 < 0 and f3 < 0:
        raise ValueError(
            "the gas deviation factor has no root between 0.3 and 4.49885 "
            "(reduced pressure %.6g, reduced temperature %.6g)" % (Pr, Tr))
    max_iter = as_count(par["MaxIter"], "MaxIter")
    if max_iter < 1:
        raise ValueError("\"MaxIter\" must be at least 1, not %d" % max_iter)
    converged = False
    for _ in range(max_iter):
        before = (Z1, Z2, Z3)
        if f1 * f2 > 0.0:
            Z1, f1 = Z2, f2
        else:
            Z3, f3 = Z2, f2
        Z2 = 0.382 * Z3 + 0.618 * Z1
        f2 = F(Z2)
        if abs(f2) < par["Tol"]:
            converged = True
            break
        if (Z1, Z2, Z3) == before:
            break  # the bracket cannot shrink any further
    if not converged:
        raise ValueError(
            "the gas deviation factor did not converge to \"Tol\" within \"MaxIter\" steps "
            "(reduced pressure %.6g, reduced temperature %.6g, last Z %.9g, residual %.3g)"
            % (Pr, Tr, Z2, f2))
    return Z2, (S, U, V, R, Pr, Tr, P)


def Gas_PVT_Z(par):
    """Gas deviation factor Z (Dranchuk-Abou-Kassem)."""
    Z, _ = _dak(par, "Z")
    return Z


def Gas_PVT_dZdP(par):
    """dZ/dP at constant temperature, 1/MPa: the implicit derivative of the
    Dranchuk-Abou-Kassem equation at the Z found."""
    Z, (S, U, V, R, Pr, Tr, P) = _dak(par, "dZdP")
    A11 = _A[10]
    rho = 0.27 * Pr / (Tr * Z)
    E = math.exp(A11 * rho ** 2)
    B = (2 * A11 ** 2 * R - 2 * R * (A11 / rho ** 2 + 1 / rho ** 4)
         + E * (5 * V / rho - 2 * U / rho ** 4 - S / rho ** 5))
    return Z * B / (P * (B - E * Z / rho ** 6)) * PSI_PER_MPA


# ---------------------------------------------------------------- pseudo-critical properties


def _pseudo_critical(par, name):
    """Returns (Tpc K, Ppc MPa). name is "Tpc" or "Ppc"."""
    kind = _gas_type(par)
    if kind is None:
        raise unbound(name)
    if is_text(par["PpcTpc_method"], "Compositionpt"):
        # Kay's mixing rule over the component lists.
        if name == "Tpc":
            tci = par["Tci"]
            total = 0
            for i in range(len(tci)):
                total = total + par["yi"][i] * tci[i] * 9 / 5
            return total / 1.8, None
        pci = par["Pci"]
        total = 0
        for i in range(len(pci)):
            total = total + par["yi"][i] * pci[i] * PSI_PER_MPA
        return None, total / PSI_PER_MPA
    yCO2, yH2S, yN2, rg = par["yCO2"], par["yH2S"], par["yN2"], par["rg"]
    # Relative density of the hydrocarbon part of the gas.
    g = rg
    if yN2 + yCO2 + yH2S < 1:
        g = (rg - (yN2 * 28.013 + yCO2 * 44.01 + yH2S * 34.076) / 28.97) / (1 - yN2 - yCO2 - yH2S)
        if g < 0.55:
            g = 0.55
        elif g > 3.7:
            g = 3.7
    if not is_text(par["PpcTpc_method"], "Standing"):
        raise unbound(name + "0")
    if kind == 2:  # natural-gas curves
        Tpc0 = 168 + 325 * g - 12.5 * g * g
        Ppc0 = 677 + 15 * g - 37.5 * g * g
    else:  # condensate curves
        Tpc0 = 187 + 330 * g - 71.5 * g * g
        Ppc0 = 706 - 51.7 * g - 11.1 * g * g
    h = 1 - yN2 - yCO2 - yH2S
    Ppc1 = h * Ppc0 + 493 * yN2 + 1071 * yCO2 + 1306 * yH2S
    Tpc1 = h * Tpc0 + 227 * yN2 + 548 * yCO2 + 672 * yH2S
    if not is_text(par["PCTA_method"], "Wichert-Aziz"):
        raise unbound("e")
    s = yCO2 + yH2S
    e = 120 * (pw(s, 0.9) - pw(s, 1.6)) + 15 * (pw(yH2S, 0.5) - pw(yH2S, 4))
    Tpc = (Tpc1 - e) / 1.8
    Ppc = Ppc1 * (Tpc1 - e) / (Tpc1 + yH2S * (1 - yH2S) * e) / PSI_PER_MPA
    return Tpc, Ppc


def Gas_PVT_Tpc(par):
    """Pseudo-critical temperature, K."""
    return _pseudo_critical(par, "Tpc")[0]


def Gas_PVT_Ppc(par):
    """Pseudo-critical pressure, MPa."""
    return _pseudo_critical(par, "Ppc")[1]


# ---------------------------------------------------------------- separator gas and recombination

_GAS_EQ_OF_OIL = 133316  # scf of gas equivalent per STB: 133316 * ro / Mo


def _whitson_terms(par, with_rg_sep):
    """Stock-tank gas of a condensate from first-stage separator data."""
    keys = ["ro", "Mo", "P_sep1", "GOR_sep1"] + (["rg_sep1"] if with_rg_sep else []) + ["T_sep1"]
    v = {k: par[k] for k in keys}
    ro, Mo = v["ro"], v["Mo"]
    API = api(ro)
    ps = v["P_sep1"] * PSI_PER_MPA
    Rs = v["GOR_sep1"] / M3_PER_SCF_STB
    ts = degF(v["T_sep1"])
    A = pw((ps / 18.2 + 1.4) * 10 ** (0.0125 * API - 0.00091 * ts), 1.205)
    B = 0.25 + 0.02 * API
    C = -3.57e-06 * API
    Rst = A * B / (1 - A * C)
    Gst = Rst * (B + C * Rst)
    Veq = _GAS_EQ_OF_OIL * ro / Mo + Rst
    return ro, Mo, Rs, v.get("rg_sep1"), Gst, Veq


def _gravity(par, name):
    kind = _gas_type(par)
    if kind == 0:
        if not is_text(par["rg_method"], "Whitson"):
            raise unbound(name)
        ro, Mo, Rs, rgs, Gst, Veq = _whitson_terms(par, True)
        if name == "rg":
            return (Rs * rgs + Gst) / ((Rs + Veq) - _GAS_EQ_OF_OIL * ro / Mo)
        return (Rs * rgs + 4602 * ro + Gst) / (Rs + Veq)
    if kind == 1:
        if not is_text(par["rg_method"], "Recombination"):
            raise unbound(name)
        ro, Mo, GOR, rgs = par["ro"], par["Mo"], par["GOR_sep1"], par["rg_sep1"]
        Rs = GOR / M3_PER_SCF_STB
        Veq = _GAS_EQ_OF_OIL * ro / Mo
        if name == "rg":
            return (Rs * rgs + 0.0) / ((Rs + Veq) - Veq)
        return (Rs * rgs + 4602 * ro + 0.0) / (Rs + _GAS_EQ_OF_OIL * ro / Mo)
    if kind == 2:
        if not is_text(par["rg_method"], "Compositionpt"):
            raise unbound(name)
        n = len(par["Mi"])
        total = 0.0 if name == "rg" else 0
        for i in range(n):
            total = total + par["yi"][i] * par["Mi"][i]
        return total / 28.97
    raise unbound(name)


def Gas_PVT_rg(par):
    """Relative density of the gas (air = 1)."""
    return _gravity(par, "rg")


def Gas_PVT_rwell(par):
    """Relative density of the recombined well stream (air = 1)."""
    return _gravity(par, "rwell")


def Gas_PVT_CGR(par):
    """Condensate-gas ratio, m3/m3 of stock-tank oil per surface gas."""
    kind = _gas_type(par)
    if kind == 0:
        if not is_text(par["rg_method"], "Whitson"):
            raise unbound("CGR")
        ro, Mo, Rs, _, _, Veq = _whitson_terms(par, False)
        x = 1 / ((Rs + Veq) - _GAS_EQ_OF_OIL * ro / Mo)
    elif kind == 1:
        if not is_text(par["rg_method"], "Recombination"):
            raise unbound("CGR")
        x = 1.0 / (par["GOR_sep1"] / M3_PER_SCF_STB)
    elif kind == 2:
        x = 0.0
    else:
        raise unbound("CGR")
    return x / 0.178108108


# ---------------------------------------------------------------- dew point

_NK = (-2.0623054, 6.6259728, -0.0044670559, 0.00010448346, 0.032673714, -0.0036453277,
       7.4299951e-05, -0.11381195, 0.00062476497, -1.0716866e-06, 10.746622)


def c7plus_gravity(par, M7):
    """Specific gravity (water = 1) of the heptanes-plus fraction.

    Taken from the key "rC7plus" when the request carries it; otherwise
    estimated from the fraction's molar mass with Whitson's characterisation
    factor Kw = 4.5579 M^0.15178 / gamma^0.84573 at the typical Kw = 11.9."""
    if "rC7plus" in par:
        return par["rC7plus"]
    return pw(4.5579 * pw(M7, 0.15178) / 11.9, 1 / 0.84573)


def Gas_PVT_Pd(par):
    """Dew-point pressure, MPa (Nemeth-Kennedy for a condensate gas; one
    standard atmosphere for wet and dry gas)."""
    kind = _gas_type(par)
    if kind == 0:
        if not is_text(par["Pd_method"], "Nemeth-Kennedy"):
            raise unbound("Pd")
        M7 = par["Mi"][11]
        g7 = c7plus_gravity(par, M7)
        y = par["yi"]
        yv = [y[i] for i in (1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11)]
        y1, y2, y0, y3, y4, y5, y6, y7, y8, y9, y10, y11 = yv
        TR = par["T"] * 1.8
        A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11 = _NK
        S = ((((y4 + y1) + y2) + y10) + 2 * (y5 + (y6 + y7)) + (y8 + y9) + 0.4 * y3
             + 0.2 * y0)
        yM = y11 * M7
        Mg = M7 / (g7 + 0.0001)
        x = (A1 * S + A2 * g7 + (A3 * y3) / (y11 + 0.002) + A4 * TR + A5 * yM + A6 * yM ** 2
             + A7 * yM ** 3 + A8 * Mg + A9 * Mg ** 2 + A10 * Mg ** 3 + A11)
        return math.exp(x) / PSI_PER_MPA
    if kind in (1, 2):
        return 14.695975350000001 / PSI_PER_MPA
    raise unbound("Pd")


# ---------------------------------------------------------------- vaporized oil-gas ratio

_P_MIRROR = 686.6564622125153  # psi, where the pressure term of Ovalle's Rv is smallest
_STB_MMSCF = 178108.0           # m3/m3 -> STB/MMscf
_DERIV_UNIT = 1228.0092113790868  # (STB/MMscf)/psi -> (m3/m3)/MPa


def _zp(x):
    lx = math.log(x)
    return (20.809 - 6.7095 * lx) + 0.5136 * lx ** 2


def _Rz(z):
    return math.exp(3.684 + 0.61967 * z + 0.015359 * z ** 2)


def _ovalle(par, name):
    """Returns (Rv m3/m3, dRvdP (m3/m3)/MPa) for a condensate gas."""
    kind = _gas_type(par)
    if kind in (1, 2):
        return 0.0, 0.0
    if kind is None or not is_text(par["Rv_method"], "Ovalle"):
        raise unbound(name)
    T, P, PSat, ro, CGR = (par[k] for k in ("T", "P", "PSat", "ro", "CGR"))
    API = api(ro)
    tF = degF(T)
    p = P * PSI_PER_MPA
    ps = PSat * PSI_PER_MPA
    Rd = CGR * _STB_MMSCF
    z_api = (11.175 - 1.2965 * API + 0.042311 * API ** 2 - 0.0005438 * API ** 3
             + 2.4889e-06 * API ** 4)
    z_t = -1.5309 + 0.0058453 * tF + 1.4035e-06 * tF ** 2
    # The fourth correlating variable K makes Rv at the dew point equal to CGR.
    J = (12.926137411184119 * math.sqrt(1 + 0.389672289188438 * math.log(Rd))
         - 20.17286281658962 - _zp(ps) - z_api - z_t)
    m = (1.1106837282273792 * J
         + 1.0394461868124494 * math.sqrt(1 + J * (1.1417651896885725 * J - 2.0559681584798195))
         - 1)
    L = math.cbrt(m)
    K = 1.4199764838822972 + 0.46892701449383567 * L - 0.20243130677613164 / L
    z_k = -13.365 + 27.652 * K - 18.598 * K ** 2 + 4.3658 * K ** 3
    sign = 1.0
    if p < _P_MIRROR:
        p = p + 2 * (_P_MIRROR - p)
        sign = -1.0  # d(mirrored p)/dP
    if p >= ps:
        return Rd / _STB_MMSCF, 0.0
    z = ((_zp(p) + z_api) + z_k) + z_t
    R = _Rz(z)
    d = R * (0.61967 + 0.030718 * z) * (1.0272 * math.log(p) - 6.7095) / p / _DERIV_UNIT
    return R / _STB_MMSCF, sign * d


def Gas_PVT_Rv(par):
    """Vaporized oil-gas ratio, m3/m3 (Ovalle for a condensate gas)."""
    return _ovalle(par, "Rv")[0]


def Gas_PVT_dRvdP(par):
    """Analytic pressure derivative of Gas_PVT_Rv, (m3/m3)/MPa."""
    return _ovalle(par, "dRvdP")[1]


# ---------------------------------------------------------------- density, viscosity, volume factor


def Gas_PVT_roug(par):
    """Gas density, kg/m3 (real-gas law)."""
    _any_gas(par, "roug_method", "Define", "roug")
    rg, T, P, Z = (par[k] for k in ("rg", "T", "P", "Z"))
    return 0.0014935 * (28.96 * rg) * (P * PSI_PER_MPA) / Z / (T * 1.8) * 1000.0


def Gas_PVT_miug(par):
    """Gas viscosity, mPa s (Lee-Gonzalez-Eakin)."""
    _any_gas(par, "miug_method", "Lee", "miug")
    rg, T, P, Z = (par[k] for k in ("rg", "T", "P", "Z"))
    TR = T * 1.8
    Mg = 28.96 * rg
    rho = Mg * (P * PSI_PER_MPA) / Z / 10.732 / TR  # lb/ft3
    Kv = (9.4 + 0.02 * Mg) * pw(TR, 1.5) / (209 + 19 * Mg + TR)
    X = 3.5 + 986 / TR + 0.01 * Mg
    Y = 2.4 - 0.2 * X
    return 0.0001 * Kv * math.exp(X * pw(rho / 62.4, Y))


def Gas_PVT_Bg(par):
    """Gas formation volume factor, m3/m3: Psc Z T / (P Tsc), at the standard
    conditions "Tsc" (K) and "Psc" (MPa) that the caller gives (the document's)."""
    _any_gas(par, "Bg_method", "Define", "Bg")
    T, P, Z, Tsc, Psc = (par[k] for k in ("T", "P", "Z", "Tsc", "Psc"))
    return Psc * Z * T / (P * Tsc)


def Gas_PVT_dBgdP(par):
    """Pressure derivative of Gas_PVT_Bg at constant temperature, (m3/m3)/MPa."""
    _any_gas(par, "Bg_method", "Define", "dBgdP")
    T, P, Z, dZdP, Tsc, Psc = (par[k] for k in ("T", "P", "Z", "dZdP", "Tsc", "Psc"))
    return Psc * T / Tsc * (P * dZdP - Z) / (P * P)


def Gas_PVT_Cg(par):
    """Gas compressibility, 1/MPa; a condensate gas includes the vaporized oil."""
    kind = _gas_type(par)
    if kind is None or not is_text(par["Cg_method"], "Define"):
        raise unbound("Cg")
    if kind == 0:
        Bg, dBgdP, Bo = par["Bg"], par["dBgdP"], par["Bo"]
        return (-1 / Bg) * dBgdP + (Bo / par["Bg"]) * par["dRvdP"]
    P, Z, dZdP = par["P"], par["Z"], par["dZdP"]
    return 1 / P - (1 / Z) * dZdP
