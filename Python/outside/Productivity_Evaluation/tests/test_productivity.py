"""The deliverability module against published worked examples and against
four-point tests generated from known constants (with 1 % noise on the rates),
and its error replies for requests it cannot answer."""

import copy
import json

import numpy as np
import pytest
from scipy.integrate import quad

import Productivity_Evaluation as PE

MPA_PER_PSI = 6894.757293168e-6
M3_PER_STB = 0.158987294928
PSC = PE.STANDARD_PRESSURE


def run(par):
    reply = PE.Productivity_Evaluation(par)
    json.dumps(reply, allow_nan=False)  # strict JSON
    assert reply["messagecode"] == [0], reply["message"]
    assert len(reply["pwf"]) == len(reply["q"]) == par.get("n", PE.CURVE_POINTS)
    return reply


def request(method, pwf, q, p, **extra):
    par = {"method": method, "fluidtype": "gas" if method in PE.GAS_METHODS else "oil",
           "ProInj": 0, "c0method": 0, "Pavg": p, "pdata": list(map(float, pwf)),
           "qdata": list(map(float, q)), "PreFun": 2}
    par.update(extra)
    return par


def curve_rate(reply, pwf):
    """The reply's IPR curve read at a flowing pressure (the curve runs
    from p down)."""
    return float(np.interp(pwf, reply["pwf"][::-1], reply["q"][::-1]))


def test_vogel_textbook_example():
    # Vogel's IPR on the standard textbook case (Vogel, JPT 1968): p = 2400 psi
    # and 100 STB/d at pwf = 1800 psi give qmax = 100/(1 - 0.2*0.75 - 0.8*0.75^2)
    # = 250 STB/d.
    p, pwf = 2400 * MPA_PER_PSI, 1800 * MPA_PER_PSI
    reply = run(request("Vogel", [pwf], [100 * M3_PER_STB], p, pwfpre=pwf, n=401))
    assert reply["qmax"] / M3_PER_STB == pytest.approx(250.0, rel=1e-12)
    assert reply["qpre"] / M3_PER_STB == pytest.approx(100.0, rel=1e-12)
    assert curve_rate(reply, pwf) / M3_PER_STB == pytest.approx(100.0, rel=1e-4)
    assert (reply["pwf"][0], reply["q"][0]) == (pytest.approx(p), 0.0)
    assert (reply["pwf"][-1], reply["q"][-1]) == (0.0, pytest.approx(reply["qmax"]))


def test_fetkovich_published_four_point_test():
    # Published four-point test: "Python for Oil and Gas", Exercise 12.4
    # (pythonforoilandgas.com/exercises/12-4), "Fetkovich from Multi-Rate Test":
    # reservoir pressure 3800 psi; rates 800, 1400, 2000, 2800 STB/d at flowing
    # pressures 3200, 2600, 1900, 1000 psi; the log-log least-squares line gives
    # C = 8.6648e-5 STB/d/psi^2n, n = 1.04968 and the open flow at pwf = 0
    # 2838.02 STB/d.
    pwf = np.array([3200, 2600, 1900, 1000]) * MPA_PER_PSI
    q = np.array([800, 1400, 2000, 2800]) * M3_PER_STB
    reply = run(request("Fetkovich", pwf, q, 3800 * MPA_PER_PSI))
    assert reply["n"] == pytest.approx(1.04968, abs=5e-6)
    c_field = reply["C"] / M3_PER_STB * MPA_PER_PSI ** (2 * reply["n"])
    assert c_field == pytest.approx(8.6648e-5, rel=1e-4)
    assert reply["qmax"] / M3_PER_STB == pytest.approx(2838.02, rel=1e-5)
    # The same four points on the gas form, squared pressure: the same C and n.
    gas = run(request("BackPressure", pwf, q, 3800 * MPA_PER_PSI, PreFun=2))
    assert (gas["C"], gas["n"]) == (pytest.approx(reply["C"]), pytest.approx(reply["n"]))


# ---- Four-point tests generated from known constants.

P_BAR = 20.0  # MPa
PWF = np.array([18.0, 15.5, 12.5, 9.0])


def mu_z(p):
    """A gas's mu Z (mPa s) over pressure (MPa): z falls to about 0.9 near
    20 MPa while the viscosity rises."""
    return (0.012 + 0.0005 * p) * (1 - 0.012 * p + 0.0003 * p * p)


def pseudo(p):
    """2 * integral of p/(mu Z) from the standard pressure (independent of the
    module's table)."""
    return 2 * quad(lambda x: x / mu_z(x), PSC, p, epsabs=0, epsrel=1e-12)[0]


def table_keys(top=P_BAR, count=41):
    """The PVT table a request carries, with Pp0 by the trapezoid rule."""
    p0 = np.linspace(PSC, top, count)
    z0 = 1 - 0.012 * p0 + 0.0003 * p0 * p0
    mu0 = 0.012 + 0.0005 * p0
    f = p0 / (mu0 * z0)
    pp0 = np.concatenate([[0.0], np.cumsum((f[1:] + f[:-1]) * np.diff(p0))])
    return {"P0": p0.tolist(), "Z0": z0.tolist(), "miug0": mu0.tolist(), "Pp0": pp0.tolist()}


def delta(prefun, reference, pwf):
    if prefun == 1:
        return np.array([pseudo(r) - pseudo(x) for r, x in zip(reference, pwf)])
    return np.asarray(reference) ** 2 - np.asarray(pwf) ** 2


def lit_rate(a, b, d):
    return (-a + np.sqrt(a * a + 4 * b * d)) / (2 * b)


# method, PreFun, test type, constants of the stabilised flow. The pseudo-pressure
# of the gas above runs to about 3.5e4 MPa^2/(mPa s) at 20 MPa; the squared pressure
# to 400 MPa^2. The isochronal tests' transient points use 0.6 C (or 1.8 a).
CASES = [
    ("BackPressure", 2, "FAF", {"C": 800.0, "n": 0.8}),
    ("BackPressure", 1, "FAF", {"C": 30.0, "n": 0.75}),
    ("BackPressure", 2, "MIT", {"C": 800.0, "n": 0.8}),
    ("LIT", 2, "FAF", {"a": 2e-3, "b": 1.5e-8}),
    ("LIT", 1, "FAF", {"a": 0.2, "b": 1.5e-6}),
    ("LIT", 1, "MIT", {"a": 0.2, "b": 1.5e-6}),
    ("Fetkovich", 2, "FAF", {"C": 1.5, "n": 0.9}),
]


@pytest.mark.parametrize("method, prefun, testtype, true", CASES)
def test_four_point_tests_give_back_their_constants(method, prefun, testtype, true):
    rng = np.random.default_rng(7)
    reference = np.full(PWF.size, P_BAR)
    transient = testtype == "MIT"
    if transient:
        # Each flow after a shut-in that did not reach p; the last is stabilised.
        reference[:-1] = [19.6, 19.3, 19.0]
    d = delta(prefun, reference, PWF)
    if "C" in true:
        c_transient = 0.6 * true["C"] if transient else true["C"]
        q = c_transient * d ** true["n"]
        q[-1] = true["C"] * d[-1] ** true["n"]
    else:
        a_transient = 1.8 * true["a"] if transient else true["a"]
        q = lit_rate(a_transient, true["b"], d)
        q[-1] = lit_rate(true["a"], true["b"], d[-1])
    q = q * (1 + 0.01 * rng.standard_normal(q.size))
    extra = {"PreFun": prefun, "testtype": testtype}
    if prefun == 1:
        extra.update(table_keys())
    if transient:
        extra["pwsdata"] = reference[:-1].tolist() + [None]
    reply = run(request(method, PWF, q, P_BAR, **extra))

    d_open = delta(prefun, [P_BAR], [0.0 if method == "Fetkovich" else PSC])[0]
    if "C" in true:
        assert reply["n"] == pytest.approx(true["n"], rel=0.02)
        # C is the line's value at dP = 1, far below the points: its error is
        # the slope's error times the log distance, about six times larger.
        assert reply["C"] == pytest.approx(true["C"], rel=0.08)
        expected_open = true["C"] * d_open ** true["n"]
    else:
        assert reply["a"] == pytest.approx(true["a"], rel=0.03)
        # b is the slope of dP/q over rates that differ by four times only.
        assert reply["b"] == pytest.approx(true["b"], rel=0.08)
        expected_open = lit_rate(true["a"], true["b"], d_open)
    key = "qmax" if method == "Fetkovich" else "AOF"
    assert reply[key] == pytest.approx(expected_open, rel=0.02)
    assert reply["delta"] == pytest.approx(d.tolist(), rel=1e-3)
    # The curve runs through the stabilised point's rate within the noise.
    assert curve_rate(reply, PWF[-1]) == pytest.approx(q[-1], rel=0.04)


def test_pseudo_pressure_of_a_constant_mu_z_table_is_exact():
    # For constant mu Z the pseudo-pressure is p^2/(mu Z) - the table's first
    # value, inside the table and below it; the fit sees exact data.
    mu_z0 = 0.02
    p0 = np.array([5.0, 10.0, 20.0, 25.0])
    par = {"P0": p0.tolist(), "Z0": [0.8] * 4, "miug0": [mu_z0 / 0.8] * 4,
           "Pp0": ((p0 ** 2 - 25.0) / mu_z0).tolist()}
    pwf = np.array([18.0, 14.0, 9.0, 3.0])
    q = 5.0 * ((P_BAR ** 2 - pwf ** 2) / mu_z0) ** 0.7
    reply = run(request("BackPressure", pwf, q, P_BAR, PreFun=1, **par))
    assert (reply["C"], reply["n"]) == (pytest.approx(5.0, rel=1e-9), pytest.approx(0.7))
    assert reply["AOF"] == pytest.approx(5.0 * ((P_BAR ** 2 - PSC ** 2) / mu_z0) ** 0.7)


# ---- Requests the module cannot answer.

def lit_request():
    return request("LIT", PWF, [1e4, 2e4, 3e4, 4e4], P_BAR, PreFun=2)


def changed(**keys):
    par = lit_request()
    for key, value in keys.items():
        if value is KeyError:
            del par[key]
        else:
            par[key] = value
    return par


BAD_REQUESTS = [
    ("a request that is not an object", [1, 2], PE.CODE_BAD_REQUEST),
    ("unknown method", changed(method="Jones"), PE.CODE_NOT_PROVIDED),
    ("no method", changed(method=KeyError), PE.CODE_NOT_PROVIDED),
    ("an oil method for a gas well", changed(method="Vogel"), PE.CODE_NOT_PROVIDED),
    ("a water well", changed(fluidtype="water"), PE.CODE_NOT_PROVIDED),
    ("an injection well", changed(ProInj=1), PE.CODE_NOT_PROVIDED),
    ("a boundary option", changed(c0method=2), PE.CODE_NOT_PROVIDED),
    ("an unknown test type", changed(testtype="ISO"), PE.CODE_NOT_PROVIDED),
    ("Vogel on an isochronal test", request("Vogel", [10.0], [50.0], P_BAR, testtype="MIT"),
     PE.CODE_NOT_PROVIDED),
    ("one point for a two-constant fit", changed(pdata=[12.0], qdata=[2e4]),
     PE.CODE_TOO_FEW_POINTS),
    ("no point at all", request("Vogel", [], [], P_BAR), PE.CODE_TOO_FEW_POINTS),
    ("two points of an isochronal test", changed(pdata=[15.0, 12.0], qdata=[1e4, 2e4],
                                                 testtype="MIT"), PE.CODE_TOO_FEW_POINTS),
    ("pwf at the reservoir pressure", changed(pdata=[20.0, 15.5, 12.5, 9.0]),
     PE.CODE_BAD_POINT),
    ("pwf above the reservoir pressure", changed(pdata=[18.0, 15.5, 25.0, 9.0]),
     PE.CODE_BAD_POINT),
    ("a negative pwf", changed(pdata=[18.0, 15.5, 12.5, -1.0]), PE.CODE_BAD_POINT),
    ("a rate of 0", changed(qdata=[1e4, 0.0, 3e4, 4e4]), PE.CODE_BAD_POINT),
    ("a negative rate", changed(qdata=[1e4, 2e4, -3e4, 4e4]), PE.CODE_BAD_POINT),
    ("pwf above its shut-in pressure", changed(testtype="MIT", pwsdata=[17.0, 19, 19, None]),
     PE.CODE_BAD_POINT),
    ("unequal arrays", changed(qdata=[1e4, 2e4, 3e4]), PE.CODE_BAD_REQUEST),
    ("unequal shut-in pressures", changed(testtype="MIT", pwsdata=[19.0, 19.0]),
     PE.CODE_BAD_REQUEST),
    ("a rate that is no number", changed(qdata=[1e4, "2e4", 3e4, 4e4]), PE.CODE_BAD_REQUEST),
    ("a null pressure", changed(pdata=[18.0, None, 12.5, 9.0]), PE.CODE_BAD_REQUEST),
    ("a flag for a rate", changed(qdata=[1e4, True, 3e4, 4e4]), PE.CODE_BAD_REQUEST),
    ("no reservoir pressure", changed(Pavg=KeyError), PE.CODE_BAD_REQUEST),
    ("a reservoir pressure of 0", changed(Pavg=0), PE.CODE_BAD_REQUEST),
    ("no pressure function", changed(PreFun=KeyError), PE.CODE_BAD_REQUEST),
    ("an unknown pressure function", changed(PreFun=3), PE.CODE_BAD_REQUEST),
    ("a pseudo-pressure table that stops short", changed(PreFun=1, **table_keys(top=15.0)),
     PE.CODE_BAD_REQUEST),
    ("a pseudo-pressure table of unequal arrays",
     changed(PreFun=1, **dict(table_keys(), Z0=[1.0] * 5)), PE.CODE_BAD_REQUEST),
    ("one curve point", changed(n=1), PE.CODE_BAD_REQUEST),
    ("a predicted pwf above the reservoir pressure", changed(pwfpre=25.0),
     PE.CODE_BAD_REQUEST),
    ("all points at one pressure", changed(pdata=[12.0] * 4), PE.CODE_NO_SOLUTION),
    ("all points at one rate", changed(qdata=[2e4] * 4), PE.CODE_NO_SOLUTION),
    ("a rate falling with the drawdown", changed(method="BackPressure",
                                                 qdata=[4e4, 3e4, 2e4, 1e4]),
     PE.CODE_NO_SOLUTION),
]


@pytest.mark.parametrize("case, par, code", BAD_REQUESTS, ids=[c[0] for c in BAD_REQUESTS])
def test_requests_it_cannot_answer_get_an_error_reply(case, par, code):
    reply = PE.Productivity_Evaluation(copy.deepcopy(par))
    assert reply["messagecode"] == [code], reply["message"]
    assert set(reply) == {"message", "messagecode"}
    assert reply["message"]


def test_a_failure_inside_is_logged_and_answered(monkeypatch, tmp_path):
    log = tmp_path / "log.txt"
    monkeypatch.setenv("TAVIX_LOG_FILE", str(log))

    def broken(r):
        raise ZeroDivisionError("inside")

    monkeypatch.setitem(PE._FITS, "LIT", broken)
    reply = PE.Productivity_Evaluation(lit_request())
    assert reply["messagecode"] == [PE.CODE_NO_SOLUTION]
    assert "inside" in reply["message"]
    assert "ZeroDivisionError" in log.read_text()
