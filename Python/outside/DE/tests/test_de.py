"""The deconvolution module against synthetic tests whose constant-rate
response is known: data/make_cases.py superposes curves of the C++ models
(tools/model-curve) over an eight-period rate history with three buildups."""

import copy
import json
import math
import os

import numpy as np
import pytest

import DE
from DE import _deconvolution

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "data", "synthetic_cases.json")) as fh:
    CASES = json.load(fh)
PI = 30.0
# Flow periods (1-based) of the second buildup (200-248 h) and of the final
# buildup (960-1032 h).
BUILDUP_2, BUILDUP_3 = 4, 8


def request(case, noise=0.0, rate_error=0.0, seed=1, **extra):
    """BasicPar of a case: noise as a share of the pressure range (normal),
    the rates off by rate_error up and down in turn."""
    rng = np.random.default_rng(seed)
    p = np.array(case["p"])
    p = p + noise * np.ptp(p) * rng.standard_normal(p.size)
    qd = np.array(case["qd"]) * (1 + rate_error * (-1.0) ** np.arange(len(case["qd"])))
    par = {"t": case["t"], "p": p.tolist(), "qt": case["qt"], "qd": qd.tolist(),
           "z1": 0.1, "z2": 1.3, "h": 3}
    par.update(extra)
    return par


def run(par):
    reply = DE.DE("single_deconvo", par)
    assert reply["messagecode"] == [0], reply["message"]
    json.dumps(reply, allow_nan=False)
    return reply


def truth(case, tau):
    """The true response and derivative at tau (log-log interpolation of the
    generator's table)."""
    x = np.log(case["tau"])
    at = np.log(tau)
    return (np.exp(np.interp(at, x, np.log(case["response"]))),
            np.exp(np.interp(at, x, np.log(case["derivative"]))))


def errors(case, reply, lo=None, hi=None):
    """Largest relative errors of the response and the derivative (per unit
    rate) over the middle two thirds of the log-time range, or [lo, hi]."""
    tta = np.array(reply["tta"])
    if lo is None:
        span = math.log(tta[-1] / tta[0])
        lo, hi = tta[0] * math.exp(span / 6), tta[-1] * math.exp(-span / 6)
    sel = (tta >= lo) & (tta <= hi)
    response, derivative = truth(case, tta[sel])
    q = reply["qref"]
    return (np.max(np.abs(np.array(reply["pr"])[sel] / q / response - 1)),
            np.max(np.abs(np.array(reply["dpr"])[sel] / q / derivative - 1)))


def late_slope(tau, derivative):
    """Slope of ln(derivative) against ln(tau) over the last half decade."""
    sel = tau >= tau[-1] / math.sqrt(10.0)
    return np.polyfit(np.log(tau[sel]), np.log(derivative[sel]), 1)[0]


def test_jacobian_is_the_derivative_of_the_residuals():
    case = CASES["sealing_fault"]
    history = _deconvolution.History(case["t"], case["p"], case["qt"], case["qd"])
    rows = np.arange(len(case["t"]))
    grid = _deconvolution.response_grid(history, rows)
    problem = _deconvolution.Problem(history, rows, grid, 0.1, 1.3)
    rng = np.random.default_rng(4)
    z = _deconvolution.initial_z(history, grid) + 0.5 * rng.standard_normal(grid.size)
    x = problem.pack(z, np.array(case["qd"]) * 1.03, 30.2)
    J = problem.jacobian(x)
    numeric = np.empty_like(J)
    for k in range(x.size):
        step = 1e-6 * max(1.0, abs(x[k]))
        e = np.zeros_like(x)
        e[k] = step
        numeric[:, k] = (problem.residuals(x + e) - problem.residuals(x - e)) / (2 * step)
    assert np.max(np.abs(J - numeric)) < 1e-7 * np.max(np.abs(numeric))


@pytest.mark.parametrize("name", sorted(CASES))
def test_exact_data_reproduce_the_history_and_the_response(name):
    case = CASES[name]
    reply = run(request(case))
    n, k = len(case["t"]), len(reply["tta"])
    assert [len(reply[key]) for key in ("Tp", "q", "Tq")] == [n] * 3
    assert [len(reply[key]) for key in ("pr", "dpr", "cp")] == [k] * 3
    assert len(reply["qc"]) == len(case["qt"])
    p = np.array(case["p"])
    assert np.max(np.abs(np.array(reply["Tp"]) - p)) < 1e-4 * np.ptp(p)
    assert reply["pi"] == pytest.approx(PI, abs=1e-4)
    np.testing.assert_allclose(reply["cp"], reply["pi"] - np.array(reply["pr"]))
    response, derivative = errors(case, reply)
    assert response < 0.002 and derivative < 0.01
    # Exact data are fitted well inside the noise they are judged against (at
    # least 1e-4 of the pressure range): no warning.
    assert reply["noise"] >= 1e-4 * np.ptp(p)
    assert reply["misfit"] < 2 * reply["noise"]


@pytest.mark.parametrize("name", sorted(CASES))
def test_noisy_pressures_and_rates_give_the_response_within_a_few_percent(name):
    # 0.1 % of the pressure range as normal noise; every rate 2 % off.
    case = CASES[name]
    reply = run(request(case, noise=0.001, rate_error=0.02, seed=2))
    response, derivative = errors(case, reply)
    assert response < 0.03 and derivative < 0.05
    # The rates are corrected up to one common factor (which the response
    # takes the other way): their ratios to the true rates agree to 1 %, the
    # measured ones only to 4 %.
    true = np.array(case["qd"])
    flowing = true > 0
    ratio = np.array(reply["qc"])[flowing] / true[flowing]
    assert np.ptp(ratio) < 0.01
    assert np.all(np.array(reply["qc"])[~flowing] == 0)


def test_late_boundary_behaviour_that_no_single_buildup_shows_is_recovered():
    final_buildup = CASES["sealing_fault"]["qt"][-1] - CASES["sealing_fault"]["qt"][-2]
    for name in ("sealing_fault", "closed_circle"):
        case = CASES[name]
        radial = truth(case, np.array([10.0]))[1][0]
        # The true derivative over the final buildup's 72 h is still radial.
        assert truth(case, np.array([final_buildup]))[1][0] < 1.05 * radial
        reply = run(request(case, noise=0.001, rate_error=0.02, seed=3))
        tta = np.array(reply["tta"])
        dpr = np.array(reply["dpr"]) / reply["qref"]
        true_slope = late_slope(tta, truth(case, tta)[1])
        assert late_slope(tta, dpr) == pytest.approx(true_slope, abs=0.1)
        if name == "sealing_fault":
            # The derivative heads for twice the radial level.
            assert dpr[-1] > 1.6 * radial
            assert dpr[-1] == pytest.approx(truth(case, tta[-1:])[1][0], rel=0.05)
        else:
            assert true_slope > 0.8  # pseudo-steady state: unit slope


def test_without_a_rate_misfit_the_largest_rate_holds_the_scale():
    # z1 = 0 leaves the rates free of their meters: the pressures fix only the
    # products of the rates and the response. The largest rate is held at its
    # measured value, so that the answer has a scale at all and does not move
    # with the rounding of the record.
    case = CASES["sealing_fault"]
    par = request(case, noise=0.001, rate_error=0.02, seed=5, z1=0.0)
    reply = run(par)
    measured = np.array(par["qd"])
    largest = int(np.argmax(measured))
    assert reply["held"] == largest + 1
    assert reply["qc"][largest] == measured[largest]
    assert reply["qref"] == pytest.approx(measured[largest], rel=1e-12)
    # The response is the truth at the held meter's scale (2 % high here).
    scale = measured[largest] / case["qd"][largest]
    tta = np.array(reply["tta"])
    sel = (tta > 0.01) & (tta < tta[-1] / 2)
    derivative = np.array(reply["dpr"])[sel] / reply["qref"] * scale
    assert np.max(np.abs(derivative / truth(case, tta[sel])[1] - 1)) < 0.05
    rounded = dict(par, p=np.round(par["p"], 6).tolist())
    again = run(rounded)
    np.testing.assert_allclose(again["dpr"], reply["dpr"], rtol=2e-3)
    # With a rate misfit nothing is held.
    assert run(request(case))["held"] is None


def test_the_misfit_stands_against_the_noise_estimated_from_the_data():
    case = CASES["sealing_fault"]
    sigma = 0.001 * np.ptp(case["p"])
    # One meter 2 % high (the third flowing period).
    qd = np.array(case["qd"])
    qd[4] *= 1.02
    corrected = run(request(case, noise=0.001, seed=6, qd=qd.tolist()))
    assert corrected["noise"] == pytest.approx(sigma, rel=0.3)
    assert corrected["misfit"] < 1.5 * corrected["noise"]
    # The rates held at their meters cannot fit the pressures.
    held = run(request(case, noise=0.001, seed=6, qd=qd.tolist(), z1=1e5))
    assert held["misfit"] > 2 * held["noise"]


def test_one_buildup_with_the_known_initial_pressure_gives_the_true_response():
    case = CASES["storage_skin"]
    for period in (BUILDUP_2, BUILDUP_3):
        reply = run(request(case, periods=[period], pi=PI))
        assert reply["pi"] == PI
        end = case["qt"][period - 1]
        response, derivative = errors(case, reply, reply["tta"][0] * 10, end)
        assert response < 0.01 and derivative < 0.01


def test_two_buildups_fix_the_initial_pressure():
    case = CASES["storage_skin"]
    common_end = case["qt"][BUILDUP_2 - 1]

    def late_z(pi, period):
        reply = run(request(case, periods=[period], pi=pi))
        tta = np.array(reply["tta"])
        sel = (tta > common_end / 10) & (tta <= common_end)
        return np.log(np.array(reply["dpr"])[sel] / reply["qref"])

    right = late_z(PI, BUILDUP_2) - late_z(PI, BUILDUP_3)
    wrong = late_z(1.01 * PI, BUILDUP_2) - late_z(1.01 * PI, BUILDUP_3)
    assert np.max(np.abs(right)) < 0.01
    assert np.max(np.abs(wrong)) > 0.3
    for noise in (0.0, 1e-4):
        reply = run(request(case, noise=noise, periods=[BUILDUP_2, BUILDUP_3]))
        assert reply["pi"] == pytest.approx(PI, rel=1e-3)


def _without(key):
    def change(par):
        del par[key]
    return change


def _set(key, value):
    def change(par):
        par[key] = value
    return change


def _swap_times(par):
    par["t"] = list(par["t"])
    par["t"][5], par["t"][6] = par["t"][6], par["t"][5]


BAD = [
    # (what is wrong, change to a good request, messagecode, words of the message)
    ("unequal t and p", _set("p", CASES["storage_skin"]["p"][:-1]), 1, '"t" has 480'),
    ("unequal qt and qd", _set("qd", [50.0, 0.0]), 1, '"qt" has 8'),
    ("empty pressures", _set("t", []), 1, '"t" is empty'),
    ("empty rates", _set("qd", []), 1, '"qd" is empty'),
    ("missing rates", _without("qt"), 1, 'no "qt"'),
    ("text in a list", _set("p", ["a"] * 480), 1, "list of numbers"),
    ("non-finite pressure", _set("p", [float("nan")] * 480), 1, "finite"),
    ("non-increasing times", _swap_times, 1, '"t" must increase'),
    ("repeated period end", _set("qt", [24.0, 24.0, 200, 248, 500, 700, 960, 1032]), 1,
     '"qt" must increase'),
    ("no rate change", _set("qd", [0.0] * 8), 2, "no rate change"),
    ("period outside the history", _set("periods", [9]), 3, "outside the rate history"),
    ("period zero", _set("periods", [0]), 3, "outside the rate history"),
    ("period not a number", _set("periods", ["4"]), 1, "flow-period numbers"),
    ("no pressure in the history", _set("t0", 2000.0), 1, "not after its start"),
    ("negative rate weight", _set("z1", -1), 1, '"z1"'),
    ("no curvature weight", _set("z2", 0), 1, '"z2"'),
    ("fractional iterations", _set("h", 2.5), 1, '"h"'),
    ("no iterations", _set("h", 0), 1, '"h"'),
    ("negative initial pressure", _set("pi", -3.0), 1, '"pi"'),
    ("constant pressures", _set("p", [30.0] * 480), 1, "do not change"),
]


def test_bad_requests_get_error_replies():
    good = request(CASES["storage_skin"])
    for what, change, code, words in BAD:
        par = copy.deepcopy(good)
        change(par)
        reply = DE.DE("single_deconvo", par)
        assert reply["messagecode"] == [code], what
        assert words in reply["message"], (what, reply["message"])
        assert "Tp" not in reply, what
    for method, par in (("multi_deconvo", good), ("single_deconvo", [1, 2])):
        reply = DE.DE(method, par)
        assert reply["messagecode"] == [1] and "Tp" not in reply


def test_pressures_before_the_history_or_a_period_without_pressures():
    case = CASES["storage_skin"]
    # Pressures only before the first rate: nothing to deconvolve.
    par = request(case, t0=10.0)
    par["t"] = [1.0, 2.0, 3.0]
    par["p"] = [30.0, 30.0, 29.0]
    assert DE.DE("single_deconvo", par)["messagecode"] == [3]
    # A chosen period that holds no pressure.
    keep = [i for i, t in enumerate(case["t"]) if not 24 < t <= 48]
    par = request(case, periods=[2])
    par["t"] = [case["t"][i] for i in keep]
    par["p"] = [case["p"][i] for i in keep]
    reply = DE.DE("single_deconvo", par)
    assert reply["messagecode"] == [3] and "fewer than 3" in reply["message"]


def test_the_stop_marker_ends_the_request(monkeypatch, tmp_path):
    marker = tmp_path / "stop.txt"
    monkeypatch.setenv("TAVIX_STOP_FILE", str(marker))
    par = request(CASES["storage_skin"])
    reply = DE.DE("single_deconvo", par)  # no marker: stopped at once
    assert reply["messagecode"] == [DE.CODE_STOPPED] and "Tp" not in reply
    marker.write_text("")
    assert run(par)["messagecode"] == [0]
