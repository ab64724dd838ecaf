"""Oil properties: Standing, Vasquez-Beggs, McCain, Beggs-Robinson and the
system's own molar-mass formula.

"OilType" is "SaturatedOil" (saturation pressure "PSat") or "DeadOil" (the
saturation pressure is one standard atmosphere, 14.696 psi). Each function
reads its keys in a fixed order, so a missing key is reported as the first
one the branch needs.

Sources: Standing, M.B., "A Pressure-Volume-Temperature Correlation for
Mixtures of California Oils and Gases", API Drilling and Production Practice
(1947); Vasquez, M. and Beggs, H.D., "Correlations for Fluid Physical Property
Prediction", JPT (June 1980); McCain, W.D., Rollins, J.B. and Villena, A.J.,
"The Coefficient of Isothermal Compressibility of Black Oils at Pressures
Below the Bubblepoint", SPEFE (Sept. 1988); Beggs, H.D. and Robinson, J.R.,
"Estimating the Viscosity of Crude Oil Systems", JPT (Sept. 1975).
The Standing volume factor uses the coefficient 0.000123 (Standing's is
0.00012), kept as the system has always computed it.
"""

import math

from ._common import M3_PER_SCF_STB, PSI_PER_MPA, api, degF, is_text, pw, unbound

_PB_DEAD_PSI = 14.696


def _read(par, keys):
    return [par[k] for k in keys]


def _ggs(gg, API, TsepF, psep):
    # Vasquez-Beggs gas gravity corrected to a 100 psig separator.
    return gg * (1 + ((5.912e-05 * API) * TsepF) * math.log10(psep / 114.7))


def _B(R, gg, go, TF):
    # Standing's volume factor at a solution ratio R (scf/STB).
    return 0.9759 + 0.000123 * pw(R * pw(gg / go, 0.5) + 1.25 * TF, 1.2)


def _co_vb(Rsb, TF, ggs, API, p):
    # Vasquez-Beggs compressibility above the bubble point, 1/psi.
    return ((((-1433 + 5 * Rsb) + 17.2 * TF) - 1180 * ggs) + 12.61 * API) / (100000.0 * p)


def _rs_standing(gg, API, TF, p):
    x = -0.00091 * TF + 0.0125 * API
    return gg * pw((p / 18.2 + 1.4) * 10 ** x, 1.2048), x


def _muod(API, TF):
    z = 3.0324 - 0.02023 * API
    y = 10 ** z
    return 10 ** (y * pw(TF, -1.163)) - 1


def _mu_live(R, muod):
    return (10.715 * pw(R + 100, -0.515)) * pw(muod, 5.44 * pw(R + 150, -0.338))


def _rho(R, B, go, gg):
    # g/cm3
    return (62.428 * go + 0.0136 * R * gg) / B / 62.428


def _oil_type(par):
    """0 for saturated oil, 1 for dead oil, None for anything else."""
    if is_text(par["OilType"], "SaturatedOil"):
        return 0
    if is_text(par["OilType"], "DeadOil"):
        return 1
    return None


def Oil_PVT_Mo(par):
    """Molar mass of the stock-tank oil, g/mol (the system's "Whitson" formula)."""
    if _oil_type(par) is not None and is_text(par["Mo_method"], "Whitson"):
        go = par["ro"]
        API = api(go)
        return go / ((0.001892 + 7.35e-05 * API) - (4.52e-08 * API) * API)
    raise unbound("Mo")


def Oil_PVT_Pb(par):
    """Bubble-point pressure, MPa (Standing)."""
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["Pb_method"], "Standing"):
            raise unbound("Pb")
        go, gg, RsoSat, T = _read(par, ("ro", "rg", "RsoSat", "T"))
        API, TF, Rsb = api(go), degF(T), RsoSat / M3_PER_SCF_STB
        a = 0.00091 * TF - 0.0125 * API
        pb = 18.2 * (pw(Rsb / gg, 0.83) * 10 ** a - 1.4)
        return pb / PSI_PER_MPA
    if kind == 1:
        return _PB_DEAD_PSI / PSI_PER_MPA
    raise unbound("Pb")


def _rso_inputs(par, name):
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["Rso_method"], "Standing"):
            raise unbound(name)
        go, gg, RsoSat, T, P = _read(par, ("ro", "rg", "RsoSat", "T", "P"))
        return go, gg, RsoSat / M3_PER_SCF_STB, degF(T), P * PSI_PER_MPA
    if kind == 1:
        return None
    raise unbound(name)


def Oil_PVT_Rso(par):
    """Solution gas-oil ratio at "P", m3/m3 (Standing), held at "RsoSat" above the bubble point."""
    inputs = _rso_inputs(par, "Rso")
    if inputs is None:
        return 0.0
    go, gg, Rsb, TF, p = inputs
    Rs, _ = _rs_standing(gg, api(go), TF, p)
    if Rs >= Rsb:
        Rs = Rsb
    return Rs * M3_PER_SCF_STB


def Oil_PVT_dRsodP(par):
    """Pressure derivative of the solution ratio, (m3/m3)/MPa; 0 above the bubble point."""
    inputs = _rso_inputs(par, "dRsodP")
    if inputs is None:
        return 0.0
    go, gg, Rsb, TF, p = inputs
    Rs, x = _rs_standing(gg, api(go), TF, p)
    d = ((0.0661978 * 10 ** x) * gg) * pw(10 ** x * (0.0549451 * p + 1.4), 0.2048)
    if Rs >= Rsb:
        d = 0.0
    return d * M3_PER_SCF_STB * PSI_PER_MPA


def _bo_inputs(par, name, with_drs):
    """Reads the volume-factor branch; returns a dict of oilfield quantities."""
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["Bo_method"], "Standing-Vasquez-Beggs"):
            raise unbound(name)
        keys = ["ro", "rg", "RsoSat", "PSat", "T", "P", "Rso"]
        if with_drs:
            keys.append("dRsodP")
        values = dict(zip(keys, _read(par, keys)))
        values.update(zip(("T_sep1", "P_sep1"), _read(par, ("T_sep1", "P_sep1"))))
        pb = values["PSat"] * PSI_PER_MPA
    elif kind == 1:
        if not is_text(par["Bo_method"], "Vasquez-Beggs"):
            raise unbound(name)
        keys = ("ro", "rg", "RsoSat", "T", "P", "T_sep1", "P_sep1")
        values = dict(zip(keys, _read(par, keys)))
        pb = _PB_DEAD_PSI
    else:
        raise unbound(name)
    go, gg = values["ro"], values["rg"]
    q = {"saturated": kind == 0, "go": go, "gg": gg, "API": api(go), "TF": degF(values["T"]),
         "p": values["P"] * PSI_PER_MPA, "pb": pb, "Rsb": values["RsoSat"] / M3_PER_SCF_STB}
    if kind == 0:
        q["Rs"] = values["Rso"] / M3_PER_SCF_STB
        if with_drs:
            q["dRs"] = values["dRsodP"] / M3_PER_SCF_STB / PSI_PER_MPA
    q["ggs"] = _ggs(gg, q["API"], degF(values["T_sep1"]), values["P_sep1"] * PSI_PER_MPA)
    q["Bob"] = _B(q["Rsb"], gg, go, q["TF"])
    return q


def Oil_PVT_Bo(par):
    """Oil formation volume factor, m3/m3: Standing at and below the bubble
    point (from the given "Rso"), Vasquez-Beggs above it."""
    q = _bo_inputs(par, "Bo", False)
    p, pb = q["p"], q["pb"]
    if q["saturated"] and p <= pb:
        return _B(q["Rs"], q["gg"], q["go"], q["TF"])
    co = _co_vb(q["Rsb"], q["TF"], q["ggs"], q["API"], p)
    return q["Bob"] * math.exp(-co * (p - pb))


def Oil_PVT_dBodP(par):
    """Analytic pressure derivative of Oil_PVT_Bo, (m3/m3)/MPa."""
    q = _bo_inputs(par, "dBodP", True)
    p, pb, gg, go, TF = q["p"], q["pb"], q["gg"], q["go"], q["TF"]
    if q["saturated"] and p <= pb:
        r = pw(gg / go, 0.5)
        d = ((0.0001476 * r) * q["dRs"]) * pw(q["Rs"] * r + 1.25 * TF, 0.19999999999999996)
    else:
        co = _co_vb(q["Rsb"], TF, q["ggs"], q["API"], p)
        dco = ((((-(0.0001261 * q["API"]) + 0.0118 * q["ggs"]) - 5e-05 * q["Rsb"])
                - 0.000172 * TF) + 0.01433) / p ** 2
        d = (q["Bob"] * math.exp(co * (pb - p))) * ((pb - p) * dco - co)
    return d * PSI_PER_MPA


def Oil_PVT_Co(par):
    """Isothermal oil compressibility, 1/MPa: McCain below the bubble point,
    Vasquez-Beggs above it (and for dead oil)."""
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["Co_method"], "McCain-Vasquez-Beggs"):
            raise unbound("Co")
        go, gg, T, P, PSat, RsoSat, Tsep, Psep = _read(
            par, ("ro", "rg", "T", "P", "PSat", "RsoSat", "T_sep1", "P_sep1"))
        pb = PSat * PSI_PER_MPA
    elif kind == 1:
        if not is_text(par["Co_method"], "Vasquez-Beggs"):
            raise unbound("Co")
        go, gg, T, P, RsoSat, Tsep, Psep = _read(
            par, ("ro", "rg", "T", "P", "RsoSat", "T_sep1", "P_sep1"))
        pb = None
    else:
        raise unbound("Co")
    API, TF, p, Rsb = api(go), degF(T), P * PSI_PER_MPA, RsoSat / M3_PER_SCF_STB
    ggs = _ggs(gg, API, degF(Tsep), Psep * PSI_PER_MPA)
    if pb is not None and p <= pb:
        co = math.exp(((((-7.573 - 1.45 * math.log(p)) - 0.383 * math.log(pb))
                        + 1.402 * math.log(TF + 460)) + 0.256 * math.log(API))
                      + 0.449 * math.log(Rsb))
    else:
        co = _co_vb(Rsb, TF, ggs, API, p)
    return co * PSI_PER_MPA


def Oil_PVT_rouo(par):
    """Oil density, kg/m3: material balance below the bubble point (with the
    given "Rso" and "Bo"), compressed from the bubble point above it."""
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["rouo_method"], "Vasquez-Beggs"):
            raise unbound("rouo")
        go, gg, RsoSat, PSat, T, P, Rso, Bo = _read(
            par, ("ro", "rg", "RsoSat", "PSat", "T", "P", "Rso", "Bo"))
        pb = PSat * PSI_PER_MPA
    elif kind == 1:
        if not is_text(par["rouo_method"], "Vasquez-Beggs"):
            raise unbound("rouo")
        go, gg, RsoSat, T, P = _read(par, ("ro", "rg", "RsoSat", "T", "P"))
        pb = _PB_DEAD_PSI
    else:
        raise unbound("rouo")
    API, TF, p, Rsb = api(go), degF(T), P * PSI_PER_MPA, RsoSat / M3_PER_SCF_STB
    Bob = _B(Rsb, gg, go, TF)
    rho_b = _rho(Rsb, Bob, go, gg)
    Tsep, Psep = _read(par, ("T_sep1", "P_sep1"))
    ggs = _ggs(gg, API, degF(Tsep), Psep * PSI_PER_MPA)
    if kind == 0 and p <= pb:
        rho = _rho(Rso / M3_PER_SCF_STB, Bo, go, gg)
    else:
        rho = rho_b * math.exp(_co_vb(Rsb, TF, ggs, API, p) * (p - pb))
    return rho * 1000.0


def Oil_PVT_miuo(par):
    """Oil viscosity, mPa s: Beggs-Robinson, Vasquez-Beggs above the bubble point."""
    kind = _oil_type(par)
    if kind == 0:
        if not is_text(par["miuo_method"], "Beggs-Robinson"):
            raise unbound("miuo")
        go, RsoSat, PSat, T, P, Rso = _read(par, ("ro", "RsoSat", "PSat", "T", "P", "Rso"))
        API, TF, p, pb = api(go), degF(T), P * PSI_PER_MPA, PSat * PSI_PER_MPA
        muod = _muod(API, TF)
        if p <= pb:
            return _mu_live(Rso / M3_PER_SCF_STB, muod)
        mub = _mu_live(RsoSat / M3_PER_SCF_STB, muod)
        m = (2.6 * pw(p, 1.187)) * math.exp(-11.513 - 8.98e-05 * p)
        return mub * pw(p / pb, m)
    if kind == 1:
        if not is_text(par["miuo_method"], "Beggs-Robinson"):
            raise unbound("miuo")
        go, T = _read(par, ("ro", "T"))
        return _muod(api(go), degF(T))
    raise unbound("miuo")
