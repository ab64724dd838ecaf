"""Saturation paths: the derivatives against component balances solved here,
the implicit stepping against its closed form and against an independent
ODE solve, the steady-state inversion, and the failures."""

import copy
import json
import math

import numpy
import pytest
from scipy.integrate import solve_ivp

import Ilvarn
from Ilvarn import _saturation as sat
from Ilvarn._common import NonConvergenceError
from SolCommon import dumps


def call(key, par):
    """The answer to a request, checking that the request (nested mappings
    included) is left as it was and that the answer is strict JSON."""
    before = copy.deepcopy(par)
    result = Ilvarn.Ilvarn(key, par)
    assert par == before
    assert json.loads(dumps({"R": result}))["R"] == result
    return result


# ---- Component balances, written from the conservation statements: the
# change of each component in place equals its producing ratio to oil (or
# gas) times the change of oil (or gas) in place. Each amount in place is
# a*S' + b in the unknown saturation derivatives; porosity changes as
# phi' = Cf phi.

def _solve(rows):
    """rows: [(coefficients of S', constant)] of equations sum(a S') + b = 0."""
    A = numpy.array([r[0] for r in rows], dtype=float)
    b = numpy.array([r[1] for r in rows], dtype=float)
    return numpy.linalg.solve(A, -b)


def oil_gas_balance(S, Krgo, Krog, p):
    lg, lo = Krgo / p["mug"] * p["fg"], Krog / p["muo"] * p["fo"]
    Bg, Bo, Rs, Rv, phi, Cf = p["Bg"], p["Bo"], p["Rs"], p["Rv"], p["phi"], p["Cf"]
    R = (lg / Bg + Rs * lo / Bo) / (lo / Bo + Rv * lg / Bg)
    gas_a = phi * (1 / Bg - Rs / Bo)
    gas_b = (Cf * phi * (S / Bg + (1 - S) * Rs / Bo)
             + phi * (-S * p["dBg"] / Bg ** 2 + (1 - S) * (p["dRs"] / Bo - Rs * p["dBo"] / Bo ** 2))
             + p["dV"])
    oil_a = phi * (-1 / Bo + Rv / Bg)
    oil_b = (Cf * phi * ((1 - S) / Bo + S * Rv / Bg)
             + phi * (-(1 - S) * p["dBo"] / Bo ** 2 + S * (p["dRv"] / Bg - Rv * p["dBg"] / Bg ** 2)))
    return _solve([([gas_a - R * oil_a], gas_b - R * oil_b)])[0]


def three_phase_balance(Sg, Sw, Kro, Krg, Krw, p):
    lo, lg, lw = Kro / p["muo"] * p["fo"], Krg / p["mug"] * p["fg"], Krw / p["muw"] * p["fw"]
    Bo, Bg, Bw, Rs, Rv = p["Bo"], p["Bg"], p["Bw"], p["Rs"], p["Rv"]
    phi, Cf = p["phi"], p["Cf"]
    So = 1 - Sg - Sw
    oil_rate = lo / Bo + Rv * lg / Bg
    Rgo = (lg / Bg + Rs * lo / Bo) / oil_rate   # gas dissolved in water not produced with it
    Rwo = (lw / Bw) / oil_rate
    # (d/dSg, d/dSw, d/dP at fixed saturations) of oil, gas and water in place.
    oil = (phi * (-1 / Bo + Rv / Bg), -phi / Bo,
           Cf * phi * (So / Bo + Sg * Rv / Bg)
           + phi * (-So * p["dBo"] / Bo ** 2 + Sg * (p["dRv"] / Bg - Rv * p["dBg"] / Bg ** 2)))
    gas = (phi * (1 / Bg - Rs / Bo), -phi * Rs / Bo,
           Cf * phi * (Sg / Bg + So * Rs / Bo)
           + phi * (-Sg * p["dBg"] / Bg ** 2 + So * (p["dRs"] / Bo - Rs * p["dBo"] / Bo ** 2))
           + phi * Sw * p["dRsw"] / Bw + p["dV"])
    water = (0.0, phi / Bw, Cf * phi * Sw / Bw - phi * Sw * p["dBw"] / Bw ** 2)
    rows = [([c[0] - R * o[0], c[1] - R * o[1]], c[2] - R * o[2])
            for c, R, o in ((gas, Rgo, oil), (water, Rwo, oil))]
    return _solve(rows)


def two_phase_water_balance(Sw, Krw, Krn, p, gas):
    """dSw/dP of water with oil (gas=False) or with gas (gas=True)."""
    lw = Krw / p["muw"] * p["fw"]
    Bw, phi, Cf = p["Bw"], p["phi"], p["Cf"]
    Bn, dBn = (p["Bg"], p["dBg"]) if gas else (p["Bo"], p["dBo"])
    ln = Krn / (p["mug"] if gas else p["muo"]) * (p["fg"] if gas else p["fo"])
    R = (lw / Bw) / (ln / Bn)
    water = (phi / Bw, Cf * phi * Sw / Bw - phi * Sw * p["dBw"] / Bw ** 2)
    other_b = Cf * phi * (1 - Sw) / Bn - phi * (1 - Sw) * dBn / Bn ** 2
    if gas:
        other_b += phi * Sw * p["dRsw"] / Bw + p["dV"]
    other = (-phi / Bn, other_b)
    return _solve([([water[0] - R * other[0]], water[1] - R * other[1])])[0]


def _random_props(rng):
    u = rng.uniform
    return dict(muo=u(0.5, 5), mug=u(0.01, 0.04), muw=u(0.3, 1.0), Bo=u(1.05, 1.6),
                Bg=u(0.003, 0.05), Bw=u(1.0, 1.05), dBo=u(-0.01, 0.02), dBg=-u(1e-4, 3e-3),
                dBw=-u(0, 5e-4), Rs=u(10, 150), dRs=u(0.5, 8), Rv=u(0, 5e-4), dRv=u(0, 2e-5),
                dRsw=u(0, 0.2), dV=u(0, 2e-3), Cf=u(1e-4, 3e-3), fo=u(0.5, 1), fg=u(0.5, 1),
                fw=u(0.5, 1), phi=u(0.05, 0.3))


def test_derivatives_solve_the_component_balances():
    rng = numpy.random.default_rng(7)
    for _ in range(200):
        p = _random_props(rng)
        Sg, Sw = rng.uniform(0.01, 0.45, size=2)
        Kro, Krg, Krw, Krn = rng.uniform(0.01, 1.0, size=4)
        og = (p["mug"], p["muo"], p["Bg"], p["dBg"], p["Bo"], p["dBo"], p["Rs"], p["dRs"],
              p["Rv"], p["dRv"], p["dV"], p["Cf"], p["fg"], p["fo"], p["phi"])
        assert sat.oil_gas_rhs(Sg, Krg, Kro, og) == pytest.approx(
            oil_gas_balance(Sg, Krg, Kro, p), rel=1e-9, abs=1e-12)
        three = (p["muo"], p["mug"], p["muw"], p["Bo"], p["dBo"], p["Bg"], p["dBg"], p["Bw"],
                 p["dBw"], p["Rs"], p["dRs"], p["Rv"], p["dRv"], p["dRsw"], p["dV"], p["fo"],
                 p["fg"], p["fw"], p["Cf"], p["phi"])
        assert sat.oil_gas_water_rhs(Sg, Sw, Kro, Krg, Krw, three) == pytest.approx(
            list(three_phase_balance(Sg, Sw, Kro, Krg, Krw, p)), rel=1e-9, abs=1e-12)
        ow = (p["muo"], p["muw"], p["Bo"], p["dBo"], p["Bw"], p["dBw"], p["fo"], p["fw"], p["Cf"])
        assert sat.oil_water_rhs(Sw, Krw, Krn, ow) == pytest.approx(
            two_phase_water_balance(Sw, Krw, Krn, p, False), rel=1e-9, abs=1e-12)
        gw = (p["mug"], p["muw"], p["Bg"], p["dBg"], p["Bw"], p["dBw"], p["dRsw"], p["dV"],
              p["fg"], p["fw"], p["Cf"], p["phi"])
        assert sat.gas_water_rhs(Sw, Krw, Krn, gw) == pytest.approx(
            two_phase_water_balance(Sw, Krw, Krn, p, True), rel=1e-9, abs=1e-12)
    # No flowing phase: the saturations stay where they are.
    assert sat.oil_gas_rhs(0.2, 0.0, 0.0, og) == 0.0
    assert sat.oil_gas_water_rhs(0.2, 0.3, 0.0, 0.0, 0.0, three) == [0.0, 0.0]


# ---- One implicit step in closed form: with constant fractional flow and no
# phase expansion dS/dP = Cf (fw - S), so a backward-Euler step of h is
# S = (S_prev + h Cf fw) / (1 + h Cf).

P8 = [30.0, 26.0, 22.0, 19.0, 15.0, 11.0, 7.0, 3.0]
RATIO8 = [1.0, 1.1, 1.25, 1.4, 1.6, 1.85, 2.1, 2.4]


def _constant_flow(kind, P, Pinitial):
    n = len(P)
    common = dict(P_Table=P, Pinitial=Pinitial, Cfinitial=0.01, Cf_Cfinitial_Table=RATIO8[:n],
                  fai=0.2, MaxIter=100, Tol=1e-15, Swinitial=0.3, KS_Sw_Table=[0.0, 1.0],
                  funw_Table=[1.0] * n, miuw_Table=[0.5] * n, Bw_Table=[1.02] * n,
                  dBwdP_Table=[0.0] * n)
    if kind == "Saturation.OilWater":
        par = dict(common, OilWater_method="UnsteadyState", KS_Krwo_Table=[0.3, 0.3],
                   KS_Krow_Table=[0.6, 0.6], miuo_Table=[2.0] * n, Bo_Table=[1.2] * n,
                   dBodP_Table=[0.0] * n, funo_Table=[1.0] * n)
        fw = (0.3 / 0.5) / (0.3 / 0.5 + 0.6 / 2.0)
    else:
        par = dict(common, GasWater_method="UnsteadyState", KS_Krwg_Table=[0.2, 0.2],
                   KS_Krgw_Table=[0.5, 0.5], miug_Table=[0.02] * n, Bg_Table=[0.005] * n,
                   dBgdP_Table=[0.0] * n, fung_Table=[1.0] * n, Rsw_Table=[2.0] * n,
                   dRswdP_Table=[0.0] * n, dVdP_Table=[0.0] * n)
        fw = (0.2 / 0.5) / (0.2 / 0.5 + 0.5 / 0.02)
    return par, fw


@pytest.mark.parametrize("Cfinitial", [0.01, 5.0])  # 5: |h Cf| far above 1
@pytest.mark.parametrize("kind", ["Saturation.OilWater", "Saturation.GasWater"])
@pytest.mark.parametrize("P, Pinitial, start", [
    (P8, 20.0, 3),                  # off the table: a start step from Pinitial to 19 MPa
    (P8, 15.0, 4),                  # on a table point: the initial saturation there
    ([30.0, 20.0, 10.0, 1.0], 15.0, 2),  # 20 and 10 are equally near: the later one
])
def test_implicit_steps_match_their_closed_form(kind, P, Pinitial, start, Cfinitial):
    # A stiff step makes the fixed-point iteration overshoot without end; the
    # step is then solved by bracketing, to the same closed form.
    par, fw = _constant_flow(kind, P, Pinitial)
    par["Cfinitial"] = Cfinitial
    Cf = [Cfinitial * r for r in RATIO8]

    def step(S_prev, h, c):
        return (S_prev + h * c * fw) / (1 + h * c)

    assert sat.start_index(P, Pinitial)[0] == start
    S = [None] * len(P)
    S[start] = (0.3 if P[start] == Pinitial
                else step(0.3, P[start] - Pinitial, Cf[start]))
    # The gas-water path steps down with the properties of the known point.
    down = 1 if kind == "Saturation.GasWater" else 0
    for i in range(start - 1, -1, -1):
        S[i] = step(S[i + 1], P[i] - P[i + 1], Cf[i + down])
    for i in range(start + 1, len(P)):
        S[i] = step(S[i - 1], P[i] - P[i - 1], Cf[i])
    result = call(kind, par)
    assert len(result) == 3 and all(len(r) == len(P) for r in result)
    assert result[0] == pytest.approx(S, rel=1e-13 if Cfinitial < 1 else 1e-12)
    first, second = (0.3, 0.6) if kind == "Saturation.OilWater" else (0.2, 0.5)
    assert result[1] == [first] * len(P) and result[2] == [second] * len(P)


# ---- Paths against an independent solve of the balances.

P_INITIAL = 18.5


def _oil_gas_properties(P):
    """Smooth properties of a volatile oil below its bubble point."""
    Cf = 1e-3 * (1 + 0.01 * (P_INITIAL - P))
    return dict(muo=1.6 - 0.03 * P, mug=0.011 + 0.0004 * P, Bo=1.05 + 0.006 * P, dBo=0.006,
                Bg=0.11 / P, dBg=-0.11 / P ** 2, Rs=4.0 + 5.0 * P, dRs=5.0, Rv=2e-5 * P,
                dRv=2e-5, dV=0.004 * 3.0 / (3.0 + P) ** 2, Cf=Cf, fo=1.0, fg=0.95 + 0.002 * P,
                fw=1.0, phi=0.18 * math.exp(-Cf * (P_INITIAL - P)), muw=0.45 + 0.002 * P,
                Bw=1.03 - 0.0004 * P, dBw=-0.0004, dRsw=0.12)


def _tables(P):
    rows = [_oil_gas_properties(p) for p in P]
    col = lambda k: [r[k] for r in rows]  # noqa: E731
    return dict(P_Table=list(P), miuo_Table=col("muo"), miug_Table=col("mug"),
                miuw_Table=col("muw"), Bo_Table=col("Bo"), dBodP_Table=col("dBo"),
                Bg_Table=col("Bg"), dBgdP_Table=col("dBg"), Bw_Table=col("Bw"),
                dBwdP_Table=col("dBw"), Rso_Table=col("Rs"), dRsodP_Table=col("dRs"),
                Rv_Table=col("Rv"), dRvdP_Table=col("dRv"), Rsw_Table=[2.0] * len(P),
                dRswdP_Table=col("dRsw"), dVdP_Table=col("dV"), funo_Table=col("fo"),
                fung_Table=col("fg"), funw_Table=col("fw"),
                Cf_Cfinitial_Table=[r["Cf"] / 1e-3 for r in rows], Cfinitial=1e-3, fai=0.18,
                Pinitial=P_INITIAL, MaxIter=10000, Tol=1e-12)


KS_SG = numpy.linspace(0.0, 1.0, 41)
KS_KRGO = 0.8 * numpy.clip((KS_SG - 0.02) / 0.83, 0, 1) ** 2
KS_KROG = numpy.clip((0.85 - KS_SG) / 0.83, 0, 1) ** 3


def _reference(rhs, P, initial):
    """The exact solution at the table pressures, stepped out from Pinitial
    in both directions with a high-order adaptive solver."""
    out = numpy.empty((len(P), len(initial)))
    for mask in (P <= P_INITIAL, P >= P_INITIAL):
        targets = P[mask]
        order = numpy.argsort(numpy.abs(targets - P_INITIAL))
        span = (P_INITIAL, targets[order[-1]])
        sol = solve_ivp(rhs, span, initial, method="DOP853", rtol=1e-11, atol=1e-13,
                        t_eval=targets[order])
        assert sol.success
        out[numpy.flatnonzero(mask)[order]] = sol.y.T
    return out


def _errors(path, exact):
    return numpy.max(numpy.abs(numpy.array(path) - exact))


def test_oil_gas_path_against_an_independent_solve():
    def rhs(P, y):
        S = y[0]
        return [oil_gas_balance(S, numpy.interp(S, KS_SG, KS_KRGO), numpy.interp(S, KS_SG, KS_KROG),
                                _oil_gas_properties(P))]

    errors = []
    for n in (30, 120):
        # Falling pressures: the walk runs by index, not by pressure.
        P = numpy.linspace(20.0, 5.0, n + 1)
        par = dict(_tables(P), OilGas_method="UnsteadyState", Sginitial=0.04,
                   KS_Sg_Table=list(KS_SG), KS_Krgo_Table=list(KS_KRGO),
                   KS_Krog_Table=list(KS_KROG), GOR_Table=[100.0] * (n + 1))
        Sg, Krgo, Krog = call("Saturation.OilGas", par)
        exact = _reference(rhs, P, [0.04])[:, 0]
        assert Sg[int(round(n * 1.5 / 15))] == 0.04
        assert Krgo == pytest.approx(list(numpy.interp(Sg, KS_SG, KS_KRGO)), rel=1e-14)
        assert Krog == pytest.approx(list(numpy.interp(Sg, KS_SG, KS_KROG)), rel=1e-14)
        errors.append(_errors(Sg, exact))
    # Gas comes out of solution as the pressure falls.
    assert exact[-1] > 0.15
    # First order: four times finer, about four times closer.
    assert errors[1] < 2e-3 and 2.5 < errors[0] / errors[1] < 6


RP3 = dict(Sgro=0.02, Sorg=0.15, Krgo_max=0.8, Krog_max=1.0, Krgo_method="Power_Law",
           Krog_method="Power_Law", Krgo_exponent=2, Krog_exponent=2, Swro=0.15, Sorw=0.2,
           Krwo_max=0.4, Krow_max=1.0, Krwo_method="Power_Law", Krow_method="Power_Law",
           Krwo_exponent=2, Krow_exponent=2, Extrapolation=0, Kro_method="Simple",
           Som_method="Fayers and Mathews II", Sg=0.5, Sw=0.5)


def _corey(S, Sr, Sjr, kmax, n):
    return kmax * min(max((S - Sr) / (1 - Sr - Sjr), 0.0), 1.0) ** n


def _three_phase_relperm(Sg, Sw):
    Krgo = _corey(Sg, 0.02, 0.15, 0.8, 2)
    Krog = _corey(1 - Sg, 0.15, 0.02, 1.0, 2)
    Krwo = _corey(Sw, 0.15, 0.2, 0.4, 2)
    Krow = _corey(1 - Sw, 0.2, 0.15, 1.0, 2)
    return Krog * Krow, Krgo, Krwo


def test_three_phase_path_against_an_independent_solve():
    def rhs(P, y):
        Kro, Krg, Krw = _three_phase_relperm(*y)
        return three_phase_balance(y[0], y[1], Kro, Krg, Krw, _oil_gas_properties(P))

    errors = []
    for n in (30, 120):
        P = numpy.linspace(5.0, 20.0, n + 1)
        grid = list(numpy.linspace(0, 1, 23))
        # The request as the main program builds it.
        par = dict(_tables(P), OilGasWater_method="UnsteadyState", RP3par=dict(RP3),
                   Sginitial=0.04, Swinitial=0.3, KSS_Sg_Table=grid, KSS_Sw_Table=grid,
                   KSS_Krog_Table=[0.5] * 23, KSS_Krgo_Table=[0.5] * 23,
                   KSS_Krow_Table=[0.5] * 23, KSS_Krwo_Table=[0.5] * 23,
                   KSS_Kro_Table=[[0.1] * 23] * 23, GOR_Table=[1500.0] * (n + 1),
                   WOR_Table=[1.0] * (n + 1), GWR_Table=[1500.0] * (n + 1))
        Sg, Sw, Kro, Krg, Krw = call("Saturation.OilGasWater", par)
        exact = _reference(rhs, P, [0.04, 0.3])
        for i in (0, n // 3, n):
            assert (Kro[i], Krg[i], Krw[i]) == pytest.approx(_three_phase_relperm(Sg[i], Sw[i]),
                                                             rel=1e-12)
        errors.append(max(_errors(Sg, exact[:, 0]), _errors(Sw, exact[:, 1])))
    assert exact[0, 0] > 0.15 and abs(exact[0, 1] - 0.3) > 1e-3
    assert errors[1] < 2e-3 and 2.5 < errors[0] / errors[1] < 6


# ---- Steady state, the remaining edge cases and the failures.

def test_steady_state_inverts_the_ratio_tables_exactly():
    n = 5
    S = numpy.linspace(0, 1, 21)
    krw = 0.4 * numpy.clip((S - 0.15) / 0.65, 0, 1) ** 2
    krn = numpy.clip((0.8 - S) / 0.65, 0, 1) ** 2
    truth = S[[5, 7, 9, 11, 13]]
    ratio = numpy.interp(truth, S, krw) / numpy.interp(truth, S, krn)
    props = dict(miuo_Table=[2.0, 1.9, 1.8, 1.7, 1.6], miuw_Table=[0.5] * n, miug_Table=[0.02] * n,
                 Bo_Table=[1.2, 1.21, 1.22, 1.23, 1.24], Bw_Table=[1.02] * n, Bg_Table=[0.006] * n,
                 funo_Table=[1.0] * n, funw_Table=[0.9] * n, fung_Table=[0.95] * n,
                 Rso_Table=[50.0] * n, Rv_Table=[0.0] * n, Rsw_Table=[2.0] * n,
                 P_Table=[1.0] * n)
    a = {k: numpy.array(v) for k, v in props.items()}
    WOR = ratio * a["Bo_Table"] * a["funw_Table"] * a["miuo_Table"] / (
        a["Bw_Table"] * a["funo_Table"] * a["miuw_Table"])
    Sw, Krwo, Krow = call("Saturation.OilWater", dict(
        props, OilWater_method="SteadyState", KS_Sw_Table=list(S), KS_Krwo_Table=list(krw),
        KS_Krow_Table=list(krn), WOR_Table=list(WOR)))
    assert Sw == pytest.approx(list(truth), rel=1e-12)
    assert Krwo == pytest.approx(list(numpy.interp(truth, S, krw)), rel=1e-12)
    # Gas over oil, with the gas saturation as the table's column.
    GOR = a["Rso_Table"] + ratio * a["Bo_Table"] * a["fung_Table"] * a["miuo_Table"] / (
        a["Bg_Table"] * a["funo_Table"] * a["miug_Table"])
    Sg = call("Saturation.OilGas", dict(
        props, OilGas_method="SteadyState", KS_Sg_Table=list(S), KS_Krgo_Table=list(krw),
        KS_Krog_Table=list(krn), GOR_Table=list(GOR)))[0]
    assert Sg == pytest.approx(list(truth), rel=1e-12)
    # Gas over water: the ratio falls as the water saturation rises.
    gw_ratio = numpy.interp(truth, S, krn) / numpy.interp(truth, S, krw)
    GWR = a["Rsw_Table"] + gw_ratio * a["Bw_Table"] * a["miuw_Table"] * a["fung_Table"] / (
        a["Bg_Table"] * a["miug_Table"] * a["funw_Table"])
    Sw = call("Saturation.GasWater", dict(
        props, GasWater_method="SteadyState", KS_Sw_Table=list(S), KS_Krwg_Table=list(krw),
        KS_Krgw_Table=list(krn), GWR_Table=list(GWR)))[0]
    assert Sw == pytest.approx(list(truth), rel=1e-12)
    # No row with both values positive: nothing to invert.
    with pytest.raises(ValueError, match="both values positive"):
        call("Saturation.OilWater", dict(
            props, OilWater_method="SteadyState", KS_Sw_Table=[0.0, 1.0], KS_Krwo_Table=[0, 1],
            KS_Krow_Table=[1, 0], WOR_Table=list(WOR)))


def test_three_phase_steady_state_finds_the_producing_saturations():
    # With Rv = Rsw = 0 the producing ratios give xg = Krg/Kro and xw = Krw/Kro
    # directly; saturations on table rows are a fixed point of the inversion.
    n = 3
    grid = list(numpy.linspace(0, 1, 21))
    rows = [_three_phase_relperm(0.0, 0.0)]  # placeholder for the shapes
    truth = [(0.10, 0.30), (0.15, 0.30), (0.20, 0.35)]
    par = dict(OilGasWater_method="SteadyState", RP3par=dict(RP3), P_Table=[10.0] * n,
               MaxIter=500, Tol=1e-13, KSS_Sg_Table=grid, KSS_Sw_Table=grid,
               KSS_Krgo_Table=[_corey(s, 0.02, 0.15, 0.8, 2) for s in grid],
               KSS_Krog_Table=[_corey(1 - s, 0.15, 0.02, 1.0, 2) for s in grid],
               KSS_Krwo_Table=[_corey(s, 0.15, 0.2, 0.4, 2) for s in grid],
               KSS_Krow_Table=[_corey(1 - s, 0.2, 0.15, 1.0, 2) for s in grid],
               miuo_Table=[1.5] * n, miug_Table=[0.02] * n, miuw_Table=[0.5] * n,
               Bo_Table=[1.3] * n, Bg_Table=[0.006] * n, Bw_Table=[1.02] * n,
               Rso_Table=[60.0] * n, Rsw_Table=[0.0] * n, Rv_Table=[0.0] * n,
               funo_Table=[1.0] * n, fung_Table=[1.0] * n, funw_Table=[1.0] * n)
    GOR, WOR = [], []
    for Sg, Sw in truth:
        Kro, Krg, Krw = _three_phase_relperm(Sg, Sw)
        GOR.append(60.0 + (Krg / Kro) * (1.3 * 1.5) / (0.006 * 0.02))
        WOR.append((Krw / Kro) * (1.3 * 1.5) / (1.02 * 0.5))
    del rows
    Sg, Sw, Kro, Krg, Krw = call("Saturation.OilGasWater", dict(par, GOR_Table=GOR,
                                                                  WOR_Table=WOR))
    assert Sg == pytest.approx([t[0] for t in truth], abs=1e-9)
    assert Sw == pytest.approx([t[1] for t in truth], abs=1e-9)


ZERO_DERIVATIVES = dict(dBodP_Table=[0.0] * 4, dBgdP_Table=[0.0] * 4, dBwdP_Table=[0.0] * 4,
                        dRsodP_Table=[0.0] * 4, dRvdP_Table=[0.0] * 4, dRswdP_Table=[0.0] * 4,
                        dVdP_Table=[0.0] * 4, Cf_Cfinitial_Table=[0.0] * 4)


@pytest.mark.parametrize("kind, method", [
    ("Saturation.OilWater", "OilWater_method"), ("Saturation.GasWater", "GasWater_method"),
    ("Saturation.OilGas", "OilGas_method"), ("Saturation.OilGasWater", "OilGasWater_method")])
def test_paths_keep_the_initial_state_without_driving_terms_and_refuse_bad_input(kind, method):
    P = [5.0, 12.0, 19.0, 26.0]
    par = dict(_tables(P), **ZERO_DERIVATIVES)
    par.update({method: "UnsteadyState"}, Pinitial=21.0, Sginitial=0.1, Swinitial=0.3,
               RP3par=dict(RP3), MaxIter=10000, Tol=1e-4, KS_Sw_Table=list(KS_SG),
               KS_Sg_Table=list(KS_SG), KS_Krwo_Table=list(KS_KRGO),
               KS_Krow_Table=list(KS_KROG), KS_Krwg_Table=list(KS_KRGO),
               KS_Krgw_Table=list(KS_KROG), KS_Krgo_Table=list(KS_KRGO),
               KS_Krog_Table=list(KS_KROG))
    result = call(kind, par)
    if kind == "Saturation.OilGasWater":
        assert result[0] == [0.1] * 4 and result[1] == [0.3] * 4
    else:
        assert result[0] == [0.1 if kind == "Saturation.OilGas" else 0.3] * 4

    bad = [({"MaxIter": 0}, ValueError, "at least 1"), ({"MaxIter": 10.0}, TypeError, "MaxIter"),
           ({"Tol": 0.0}, ValueError, "Tol"), ({"P_Table": []}, ValueError, "empty"),
           ({"Pinitial": float("nan")}, ValueError, "Pinitial"),
           ({"miug_Table": [0.02] * 3, "miuw_Table": [0.5] * 3, "miuo_Table": [1.0] * 3},
            ValueError, "has 3 entries"),
           ({method: "unsteadystate"}, UnboundLocalError, "'S[gw]'")]
    for change, error, text in bad:
        with pytest.raises(error, match=text):
            call(kind, dict(par, **change))


def test_steps_that_the_iteration_cannot_settle():
    # The derivative switches off below S = 0.5 (no phase flows there): the
    # fixed-point iteration cycles between 0.6 and -0.4, and the step ends
    # at the switching point, where the saturation stays.
    def switch(S, index):
        return -1.0 if S > 0.5 else 0.0

    stepper = sat._Stepper("test", [0.0, 1.0], switch, 10000, 1e-9, False)
    S, _ = stepper.step(0.6, 1.0, 0, 0.6, 1, "P_Table[0]")
    assert S == pytest.approx(0.5, abs=1e-9)

    # Three phases: a cycle whose residual also has a component across the
    # line of the two iterates has no such point; it is reported.
    def across(state, index):
        return (-1.0, 0.0) if state[0] > 0.5 else (1.0, 1.0)

    stepper = sat._Stepper("test", [0.0, 1.0], across, 300, 1e-6, True)
    with pytest.raises(NonConvergenceError, match="test: .* P_Table\\[1\\] = 1.0 MPa did not "
                                                  "converge within MaxIter = 300"):
        stepper.step((0.6, 0.0), 1.0, 0, (0.6, 0.0), 1, "P_Table[0]")

    # A derivative that is not a number has no step at all.
    par, _ = _constant_flow("Saturation.OilWater", P8, 19.0)
    par["Bo_Table"] = [1.2, float("nan")] + [1.2] * 6
    with pytest.raises(NonConvergenceError, match=r"Saturation\.OilWater: .*P_Table\[1\] = 26\.0 "
                                                  r"MPa did not converge"):
        Ilvarn.Ilvarn("Saturation.OilWater", par)
