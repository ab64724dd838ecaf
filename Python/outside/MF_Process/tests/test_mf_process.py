"""The fracture-pressure module against published closed forms, quadrature of
the defining integrals and synthetic fall-offs built independently here."""

import json
import math

import mpmath
import numpy as np
import pytest
from scipy.special import exp1

from MF_Process import MF_Process, G_function, g_function

TP = 10.0  # pumping time, min


def done(reply):
    assert reply["messagecode"] == [0], reply
    json.dumps(reply, allow_nan=False)  # strict JSON
    return reply


def g_quad(d, alpha):
    """2 int_0^1 sqrt(1 + d - u^(1/alpha)) du by mpmath."""
    a = mpmath.mpf(alpha)
    return float(2 * mpmath.quad(lambda u: mpmath.sqrt(1 + d - u ** (1 / a)), [0, 1]))


@pytest.mark.parametrize("d", [0.0, 0.05, 0.7, 3.0, 40.0])
def test_g_function_closed_forms_and_quadrature(d):
    half = (1 + d) * math.asin((1 + d) ** -0.5) + math.sqrt(d)
    one = 4 / 3 * ((1 + d) ** 1.5 - d ** 1.5)
    assert g_function(d, 0.5) == pytest.approx(half, rel=1e-13)
    assert g_function(d, 1.0) == pytest.approx(one, rel=1e-13)
    assert G_function(d, 0.5) == pytest.approx(4 / math.pi * (half - math.pi / 2), abs=1e-13)
    assert G_function(d, 1.0) == pytest.approx(4 / math.pi * (one - 4 / 3), abs=1e-13)
    for alpha in (0.5, 0.6, 0.8, 1.0):
        assert g_function(d, alpha) == pytest.approx(g_quad(d, alpha), rel=1e-10)
        assert G_function(d, alpha) == pytest.approx(
            4 / math.pi * (g_quad(d, alpha) - g_quad(0.0, alpha)), abs=1e-10)


def falloff(alpha=0.75, dc=1.5, pisip=42.0, pstar=1.6):
    """Shut-in points, t from the start of pumping: linear in G (constant area,
    Carter leak-off) until closure at dc, then a radial line-source decline
    (superposed 1/2 E1 over the pumping time) joined to it at closure."""
    t = TP * (1 + np.geomspace(0.02, 30.0, 160))
    G = np.array([4 / math.pi * (g_quad((x - TP) / TP, alpha) - g_quad(0.0, alpha)) for x in t])
    Gc = 4 / math.pi * (g_quad(dc, alpha) - g_quad(0.0, alpha))
    tc = TP * (1 + dc)
    pc = pisip - pstar * Gc

    def radial(x):
        return 0.5 * (exp1(0.5 / x) - exp1(0.5 / (x - TP)))

    p = np.where(G <= Gc, pisip - pstar * G, pc - 2.0 * (radial(tc) - radial(t)))
    return t, p, Gc, tc, pc, pstar, pisip


def test_closure_found_on_a_synthetic_falloff_and_the_closure_requests_agree():
    t, p, Gc, tc, pc, pstar, pisip = falloff()
    base = {"t": list(t), "p": list(p), "tp": TP}
    r = done(MF_Process("Frac_Pressure_G", dict(base, alpha=0.75)))
    n = len(r["newG"])
    for key in ("newG", "newp_G", "GdpdG", "neg_GdpdG", "De_GdpdG_G", "newst", "newp_st",
                "stdpdst", "neg_stdpdst", "De_stdpdst_st"):
        assert len(r[key]) == n == t.size, key
    assert len(r["G"]) == t.size
    # G dp/dG on a line through the origin before closure, leaving it at closure.
    G, GdpdG = np.array(r["newG"]), np.array(r["neg_GdpdG"])
    before = G < 0.9 * Gc
    np.testing.assert_allclose(GdpdG[before][1:], pstar * G[before][1:], rtol=1e-3)
    assert r["pstar"] == pytest.approx(pstar, rel=1e-3)
    assert r["Gc"] == pytest.approx(Gc, rel=0.03)
    assert np.sqrt(tc) == pytest.approx(r["newst"][int(np.searchsorted(G, r["Gc"]))], rel=0.03)

    closure = dict(base, G=r["G"], newG=r["newG"], newp_G=r["newp_G"],
                   neg_GdpdG=r["neg_GdpdG"], pstar=pstar)
    c = done(MF_Process("Frac_Pressure_G_Gc", dict(closure, Gc=Gc)))
    assert c["tc"] == pytest.approx(tc, rel=5e-3)
    assert c["pC"] == pytest.approx(pc, abs=0.01 * (pisip - pc))
    assert c["pISP"] == pytest.approx(pisip, rel=1e-6)
    assert c["pz"] == pytest.approx(pisip - pc, rel=0.01)
    # The time road gives the same moment back.
    back = done(MF_Process("Frac_Pressure_G_Tc", dict(closure, tc=c["tc"])))
    assert back["Gc"] == pytest.approx(Gc, rel=1e-6)
    assert back["tc"] == c["tc"]
    assert back["pC"] == pytest.approx(c["pC"], rel=1e-9)


def test_pumping_points_carry_no_G():
    t = [5.0, 10.0, 12.0, 15.0, 20.0, 30.0]
    r = MF_Process("Frac_Pressure_G", {"t": t, "p": [40, 41, 40, 39, 38, 37.5], "tp": 10,
                                       "alpha": 1})
    assert r["G"][:2] == [None, None]
    assert len(r["newG"]) == 4


# ---- After closure ---------------------------------------------------------

K_MD, H, MU, PHI, CT, RW = 0.5, 12.0, 0.8, 0.12, 2e-3, 0.1  # mD, m, mPa s, -, 1/MPa, m
V = 3.0  # m3


def line_source_falloff(t_min):
    """Pressure change (MPa) of V injected at a constant rate over TP, a line
    source in SI units: q mu / (4 pi k h) [E1(r2/4eta t) - E1(r2/4eta (t - tp))]."""
    k, mu, ct = K_MD * 9.869233e-16, MU * 1e-3, CT / 1e6
    q = V / (TP * 60.0)
    eta = k / (PHI * mu * ct)
    x = RW ** 2 / (4 * eta)
    t = np.asarray(t_min) * 60.0
    return q * mu / (4 * math.pi * k * H) * (exp1(x / t) - exp1(x / (t - TP * 60.0))) / 1e6


def aca(**over):
    par = {"tc": 30.0, "Gc": 1.2, "pstar": 1.5, "V": V, "tp": TP, "h": H, "hf": 20.0,
           "n": 0.6, "v": 0.25, "E": 2.5e4, "a": 1, "ka": 1, "Ct": CT, "fai": PHI,
           "miu": MU, "alpha": 0.75, "fmodel": "PKN", "Lt_m": 1.0, "Rt_m": 1.0}
    par.update(over)
    return MF_Process("Frac_Pressure_ACA", par)


def fit_line(x, y):
    slope, intercept = np.polyfit(x, y, 1)
    return slope, intercept


def test_radial_decline_gives_back_mobility_and_initial_pressure():
    tc, pi = 30.0, 30.0
    t = np.geomspace(1.2 * tc, 600 * tc, 200)
    p = pi + line_source_falloff(t)
    r = done(MF_Process("Frac_Pressure_ACA_Lt_Rt", {"t": list(t), "p": list(p), "tc": tc}))
    assert len(r["Lt"]) == len(r["Rt"]) == len(r["p"]) == t.size
    late = t > 40 * tc
    mR, b = fit_line(np.array(r["Rt"])[late], np.array(r["p"])[late])
    assert b == pytest.approx(pi, abs=0.02 * (p[0] - pi))
    out = done(aca(tc=tc, Rt_m=mR))
    assert out["Rk"] * H / MU == pytest.approx(K_MD * H / MU, rel=0.03)


def test_linear_decline_gives_back_slope_and_initial_pressure():
    tc, pi, K = 30.0, 30.0, 0.4  # K in MPa / sqrt(min)
    t = np.geomspace(1.05 * tc, 200 * tc, 200)
    p = pi + K * (np.sqrt(t) - np.sqrt(t - tc))  # 1-D flux at a constant rate until tc
    r = done(MF_Process("Frac_Pressure_ACA_Lt_Rt", {"t": list(t), "p": list(p), "tc": tc}))
    late = t > 10 * tc
    mL, b = fit_line(np.array(r["Lt"])[late], np.array(r["p"])[late])
    assert b == pytest.approx(pi, abs=0.01 * (p[0] - pi))
    assert mL == pytest.approx(K * math.pi * math.sqrt(tc) / 4, rel=0.01)


# Published compliances (mean width per net pressure) and face areas.
GEOMETRY = {
    "PKN": (lambda L, hf, Ep: math.pi * hf / (2 * Ep), lambda L, hf: 2 * L * hf),
    "KGD": (lambda L, hf, Ep: math.pi * L / Ep, lambda L, hf: 2 * L * hf),
    "Radial": (lambda L, hf, Ep: 16 * L / (3 * math.pi * Ep), lambda L, hf: math.pi * L * L),
}


@pytest.mark.parametrize("model", sorted(GEOMETRY))
def test_fracture_geometry_meets_volume_balance_and_compliance(model):
    Gc, pstar, alpha, E, v, hf, h = 1.2, 1.5, 0.75, 2.5e4, 0.25, 20.0, H
    r = done(aca(fmodel=model, Gc=Gc, pstar=pstar, alpha=alpha, E=E, v=v, hf=hf, h=h))
    compliance, area = GEOMETRY[model]
    Ep = E / (1 - v * v)
    L, A = r["Lf"], area(r["Lf"], hf)
    # Net pressure at shut-in from the width equals p* Gc of the G-function line.
    assert r["wf"] / compliance(L, hf, Ep) == pytest.approx(pstar * Gc, rel=1e-9)
    # Injected volume = fracture volume at shut-in + Carter loss while pumping,
    # and all of it has leaked off at closure.
    g0, rp = g_quad(0.0, alpha), h / hf
    dc = float(mpmath.findroot(lambda d: 4 / math.pi * (g_quad(float(d), alpha) - g0) - Gc, 1.0))
    loss = 2 * rp * r["CL"] * A * math.sqrt(TP)
    assert A * r["wf"] + loss * g0 == pytest.approx(V, rel=1e-9)
    assert loss * g_quad(dc, alpha) == pytest.approx(V, rel=1e-6)


def test_linear_permeability_from_the_constant_rate_leak_off():
    """Leak-off from both faces of the fracture at a constant rate until closure
    (all of V by tc) into a 1-D reservoir; the late slope gives k back."""
    tc = 30.0
    geom = done(aca(tc=tc))
    AL = 2 * (H / 20.0) * 2 * geom["Lf"] * 20.0  # both faces, permeable height
    k, mu, ct = K_MD * 9.869233e-16, MU * 1e-3, CT / 1e6
    flux = V / AL / (tc * 60.0)
    eta = k / (PHI * mu * ct)
    t = np.geomspace(1.05 * tc, 300 * tc, 200)
    ts, tcs = t * 60.0, tc * 60.0
    dp = 2 * flux * mu / k * math.sqrt(eta / math.pi) * (np.sqrt(ts) - np.sqrt(ts - tcs)) / 1e6
    r = done(MF_Process("Frac_Pressure_ACA_Lt_Rt", {"t": list(t), "p": list(30 + dp), "tc": tc}))
    late = t > 20 * tc
    mL, _ = fit_line(np.array(r["Lt"])[late], np.array(r["p"])[late])
    assert done(aca(tc=tc, Lt_m=mL))["Lk"] == pytest.approx(K_MD, rel=0.03)


# ---- Requests it cannot answer ----------------------------------------------

GOOD_G = {"t": [12.0, 15.0, 20.0, 30.0], "p": [40.0, 39.0, 38.0, 37.0], "tp": 10.0, "alpha": 1}
GOOD_C = {"t": [12.0, 15.0, 20.0, 30.0], "p": [40.0, 39.0, 38.0, 37.0],
          "G": [0.1, 0.4, 0.8, 1.5], "newG": [], "newp_G": [], "neg_GdpdG": [], "tp": 10.0,
          "pstar": 2.0}


@pytest.mark.parametrize("model_id,par,code,words", [
    ("Frac_Pressure_X", GOOD_G, 2, "no method"),
    (None, GOOD_G, 2, "no method"),
    ("Frac_Pressure_G", [], 1, "object"),
    ("Frac_Pressure_G", dict(GOOD_G, p=[40.0, 39.0]), 1, "one length"),
    ("Frac_Pressure_G", dict(GOOD_G, t=[], p=[]), 1, "no points"),
    ("Frac_Pressure_G", dict(GOOD_G, t=[12.0, 11.0, 20.0, 30.0]), 1, "increase"),
    ("Frac_Pressure_G", dict(GOOD_G, p=[40.0, "39", 38.0, 37.0]), 1, "list of numbers"),
    ("Frac_Pressure_G", dict(GOOD_G, alpha=0), 1, "alpha"),
    ("Frac_Pressure_G", dict(GOOD_G, tp=None), 1, '"tp"'),
    ("Frac_Pressure_G", dict(GOOD_G, t=[1.0, 2.0, 3.0, 4.0]), 3, "after pumping"),
    # A pressure falling exactly linearly in G never leaves its tangent line.
    ("Frac_Pressure_G", dict(GOOD_G, t=list(TP * (1 + np.linspace(0.1, 3, 30))),
                             p=list(40 - 2 * G_function(np.linspace(0.1, 3, 30), 1.0))),
     3, "no closure"),
    ("Frac_Pressure_G_Gc", dict(GOOD_C, Gc=3.0), 3, "outside"),
    ("Frac_Pressure_G_Gc", dict(GOOD_C, G=[0.1, 0.4]), 1, "one length"),
    ("Frac_Pressure_G_Tc", dict(GOOD_C, tc=5.0), 3, "outside"),
    ("Frac_Pressure_ACA_Lt_Rt", {"t": [12.0], "p": [30.0], "tc": 20.0}, 3, "after the closure"),
    ("Frac_Pressure_ACA_Lt_Rt", {"t": [40.0], "p": [float("nan")], "tc": 20.0}, 1, "finite"),
    ("Frac_Pressure_ACA", None, 2, "fmodel"),
    ("Frac_Pressure_ACA", {"fmodel": "PKN", "alpha": 1}, 1, '"tc"'),
])
def test_bad_requests_get_error_replies(model_id, par, code, words):
    if model_id == "Frac_Pressure_ACA" and par is None:
        reply = aca(fmodel="Ellipse")
    else:
        reply = MF_Process(model_id, par)
    assert reply["messagecode"] == [code], reply
    assert words in reply["message"]
    assert set(reply) == {"message", "messagecode"}
