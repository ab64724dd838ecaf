"""ZOZI's requests on Gastrel's models: information, matching, design,
failure replies, the stop marker and the log file."""

import copy
import json
import math

import numpy
import pytest

import Gastrel
import Hollyn._zozi as zozi
from Hollyn import (MESSAGE_DONE, MESSAGE_MODEL_CALL, MESSAGE_STOPPED, MESSAGE_TOO_FEW_POINTS,
                    ZOZI)
from hollyn_synthetic import (BASIC, CLOSED, FILTRATION, MINTIME, MODELS, PERIODS, PINITIAL,
                              RATES, TRUE_CLOSED, gastrel_test)

INFO_KEYS = ["ModelName", "VarList", "VarLb", "VarUb", "Varx0", "VarUnit", "BasicParList",
             "BasicParUnit"]
MATCH_KEYS = ["Lts4Pressure", "Lps4Pressure", "VarValue", "FitPinitialValue", "ObjFunValue",
              "WYCYYCPar", "message", "messagecode", "FitSuccess", "FitExitFlag", "FitMessage"]
DESIGN_KEYS = MATCH_KEYS[:8]


def strict_json(reply):
    """The reply as a strict JSON reader would get it (no NaN literals)."""
    return json.loads(json.dumps(reply, ensure_ascii=False, allow_nan=False))


@pytest.fixture(scope="module")
def record():
    t, p = gastrel_test()
    return t.tolist(), p.tolist()


def match_request(record, selected=0, x0=(2.0, 0.0, 0.1, 0.01, 500.0),
                  lb=(0.1, -2.0, 0.001, 0.0, 50.0), ub=(1000.0, 10.0, 1.0, 0.1, 2000.0),
                  method="SLSQP", maxiter=200):
    t, p = record
    DataPar = {"t": list(t), "p": list(p), "Flow_Period_Time": list(PERIODS),
               "Flow_Period_Rate": list(RATES), "Flow_Period_Selected": selected}
    FitPar = {"Filtration": FILTRATION, "Fit_method": method, "Fit_size_pop": 6,
              "Fit_maxiter": maxiter, "Fit_tol": 1e-12, "Fit_disp": 0, "Fit_x0": list(x0),
              "Fit_Lb": list(lb), "Fit_Ub": list(ub), "Fit_Pinitial": [25.0],
              "mintime": [MINTIME]}
    return DataPar, FitPar


# --- model information ----------------------------------------------------------

@pytest.mark.parametrize("model", MODELS)
def test_information_of_every_numerical_model(model):
    info = strict_json(ZOZI().get_Information(model, BASIC))
    assert list(info) == INFO_KEYS
    n = len(info["VarList"])
    assert n in (4, 5) and all(len(info[k]) == n for k in ("VarLb", "VarUb", "Varx0", "VarUnit"))
    assert all(a <= x <= b for a, x, b in zip(info["VarLb"], info["Varx0"], info["VarUb"]))
    assert len(info["BasicParList"]) == len(info["BasicParUnit"])


@pytest.mark.parametrize("model", ["V___", "V___NOPE___", "X___C_R_fE_A_fLQQOQ___",
                                   "V_____init__", "V___C_R_fE_A_fLQQOQ___ ", 42, None])
def test_information_failure_is_code_45(model):
    assert ZOZI().get_Information(model, BASIC) == {"message": MESSAGE_MODEL_CALL,
                                                    "messagecode": [45]}


# --- matching -------------------------------------------------------------------

def test_drawdown_match_recovers_every_variable(record):
    DataPar, FitPar = match_request(record)
    reply = strict_json(ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC))
    assert list(reply) == MATCH_KEYS
    assert reply["messagecode"] == [0] and reply["message"] == MESSAGE_DONE
    numpy.testing.assert_allclose(reply["VarValue"], TRUE_CLOSED, rtol=0.01)
    assert reply["FitPinitialValue"] == pytest.approx([PINITIAL], abs=1e-4)
    assert len(reply["ObjFunValue"]) == 1 and reply["ObjFunValue"][0] < 1e-6
    assert reply["FitSuccess"] is True
    # the history of both periods, on the initial pressure found
    assert len(reply["Lts4Pressure"]) == 2
    assert [len(a) for a in reply["Lts4Pressure"]] == [len(a) for a in reply["Lps4Pressure"]]
    t, p = record
    numpy.testing.assert_allclose(reply["Lps4Pressure"][1][-1], p[-1], atol=1e-3)
    assert set(reply["WYCYYCPar"]) >= {"C0t", "C0p", "C0q"}
    # the caller's members are float arrays now, Fit_Pinitial the estimate
    assert isinstance(DataPar["t"], numpy.ndarray)
    assert FitPar["Fit_Pinitial"].tolist() == reply["FitPinitialValue"]


@pytest.mark.parametrize("selected, noise, tolerance, extra", [
    (0, 2e-4, 0.02, {}),   # drawdown with seeded noise of 0.2 kPa
    (1, 0.0, 1e-3, {}),    # the buildup after it
    # the program's textbook residuals, on request
    (0, 2e-4, 0.02, {"Obj_form": "textbook"}),
    (1, 0.0, 1e-3, {"Obj_form": "textbook"}),
    # with the native engine's group weights (an objective 2500 times larger)
    (1, 0.0, 1e-3, {"Obj_form": "textbook", "Obj_weights": [50.0, 1.0]}),
])
def test_storage_and_skin_match_recovers_permeability_skin_and_storage(selected, noise,
                                                                       tolerance, extra):
    t, p = gastrel_test(noise=noise, seed=11)
    fixed = TRUE_CLOSED[3:]  # stress and boundary held at their values
    DataPar, FitPar = match_request((t.tolist(), p.tolist()), selected=selected,
                                    x0=[5.0, 8.0, 0.2] + fixed, lb=[0.1, -2.0, 0.001] + fixed,
                                    ub=[1000.0, 10.0, 1.0] + fixed)
    FitPar.update(extra)
    reply = ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC)
    assert reply["messagecode"] == [0], reply["message"]
    numpy.testing.assert_allclose(reply["VarValue"][:3], TRUE_CLOSED[:3], rtol=tolerance)
    assert reply["VarValue"][3:] == fixed
    assert reply["FitPinitialValue"][0] == pytest.approx(PINITIAL, abs=1e-3)


def test_seeded_population_search_repeats(record):
    fixed = TRUE_CLOSED[3:]
    replies = []
    for _ in range(2):
        DataPar, FitPar = match_request(record, x0=[1.0, 8.0, 0.2] + fixed,
                                        lb=[0.1, -2.0, 0.001] + fixed,
                                        ub=[1000.0, 10.0, 1.0] + fixed, method="PSO", maxiter=4)
        FitPar["Fit_seed"] = 5
        replies.append(ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC))
    assert replies[0]["messagecode"] == [0]
    assert replies[0]["VarValue"] == replies[1]["VarValue"]


def _few_points(DataPar, FitPar):
    # three samples in the period; without the first (no change) two remain
    DataPar["t"] = [0.0, 1.0, 2.0, 60.0]
    DataPar["p"] = [30.0, 29.0, 28.5, 28.0]


def _empty_period(DataPar, FitPar):
    DataPar["t"] = [50.0, 60.0]
    DataPar["p"] = [29.0, 28.0]


def _drop(where, key):
    def change(DataPar, FitPar):
        del (DataPar if where == "DataPar" else FitPar)[key]
    return change


def _set(where, key, value):
    def change(DataPar, FitPar):
        (DataPar if where == "DataPar" else FitPar)[key] = value
    return change


# (case, change to a valid request, model, code, text the message holds)
FAILURES = [
    ("too few points", _few_points, CLOSED, 2, MESSAGE_TOO_FEW_POINTS),
    ("empty period", _empty_period, CLOSED, 1, "holds no measured point"),
    ("no rates", _drop("DataPar", "Flow_Period_Rate"), CLOSED, 1, "Flow_Period_Rate"),
    ("no mintime", _drop("FitPar", "mintime"), CLOSED, 1, "mintime"),
    ("text for times", _set("DataPar", "t", "abc"), CLOSED, 1, "t must be"),
    ("t and p differ", _set("DataPar", "p", [1.0, 2.0]), CLOSED, 1, "t has"),
    ("period past the last", _set("DataPar", "Flow_Period_Selected", 2), CLOSED, 1,
     "Flow_Period_Selected"),
    ("negative period", _set("DataPar", "Flow_Period_Selected", -1), CLOSED, 1,
     "Flow_Period_Selected"),
    ("fewer rates than periods", _set("DataPar", "Flow_Period_Rate", [20.0]), CLOSED, 1,
     "Flow_Period_Rate"),
    ("periods not increasing", _set("DataPar", "Flow_Period_Time", [48.0, 48.0]), CLOSED, 1,
     "increasing"),
    ("Filtration 0", _set("FitPar", "Filtration", 0), CLOSED, 1, "Filtration"),
    ("unknown method", _set("FitPar", "Fit_method", "BFGS"), CLOSED, 1, "Fit_method"),
    ("maxiter not integral", _set("FitPar", "Fit_maxiter", 10.5), CLOSED, 1, "Fit_maxiter"),
    ("x0 of another model", _set("FitPar", "Fit_x0", [1.0, 0.0, 0.1]), CLOSED, 1, "Fit_x0"),
    ("null in the bounds", _set("FitPar", "Fit_Lb", [None] * 5), CLOSED, 1, "Fit_Lb"),
    ("zero mintime", _set("FitPar", "mintime", [0.0]), CLOSED, 1, "mintime"),
    ("unknown model", lambda d, f: None, "V___NOPE___", 1, "V___NOPE___"),
    ("unknown class", lambda d, f: None, "XYZWC_R_fE_A_fLQQOQ___", 1, "XYZW"),
]


@pytest.mark.parametrize("case, change, model, code, text", FAILURES,
                         ids=[row[0] for row in FAILURES])
def test_matching_failure_replies(record, case, change, model, code, text):
    DataPar, FitPar = match_request(record)
    change(DataPar, FitPar)
    reply = strict_json(ZOZI().start_TypeCurveMatching(model, DataPar, FitPar, BASIC))
    assert list(reply) == ["message", "messagecode"]
    assert reply["messagecode"] == [code]
    assert text in reply["message"]


def test_matching_arguments_by_keyword_and_a_request_that_is_no_object(record):
    DataPar, FitPar = match_request(record, maxiter=2)
    reply = ZOZI().start_TypeCurveMatching(BasicPar=BASIC, FitPar=FitPar, DataPar=DataPar,
                                           WellTestModelID=CLOSED)
    assert reply["messagecode"] == [0]
    assert ZOZI().start_TypeCurveMatching(CLOSED, [1, 2], {}, BASIC)["messagecode"] == [1]


def test_a_failing_solve_is_answered_and_logged(record, tmp_path, monkeypatch):
    log = tmp_path / "log.txt"
    monkeypatch.setenv("TAVIX_LOG_FILE", str(log))
    DataPar, FitPar = match_request(record, maxiter=3)

    def broken(*args):
        raise ZeroDivisionError("float division: the pressure system is singular")

    real = Gastrel.ModelFunctions

    def models(model_id, BasicPar):
        f = list(real(model_id, BasicPar))
        f[3] = broken
        return f

    monkeypatch.setattr(zozi.Gastrel, "ModelFunctions", models)
    reply = ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC)
    assert reply == {"message": "ZeroDivisionError: float division: the pressure system is "
                                "singular", "messagecode": [1]}
    text = log.read_text(encoding="utf-8")
    assert "Traceback" in text and "singular" in text


# --- the stop marker ------------------------------------------------------------

def test_stop_marker_gone_before_the_fit(record, tmp_path, monkeypatch):
    monkeypatch.setenv("TAVIX_STOP_FILE", str(tmp_path / "stop.txt"))  # never created
    DataPar, FitPar = match_request(record)
    assert ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC) == {
        "message": MESSAGE_STOPPED, "messagecode": [1]}


@pytest.mark.parametrize("method", ["SLSQP", "PSO"])
def test_stop_during_the_fit_answers_the_best_point_so_far(record, tmp_path, monkeypatch,
                                                           method):
    marker = tmp_path / "stop.txt"
    marker.write_text("")
    monkeypatch.setenv("TAVIX_STOP_FILE", str(marker))
    real = zozi.Objective_Function
    calls = []

    def counting(*args, **kwargs):
        calls.append(1)
        if len(calls) == 8:
            marker.unlink()  # the host deletes the marker mid-fit
        return real(*args, **kwargs)

    monkeypatch.setattr(zozi, "Objective_Function", counting)
    DataPar, FitPar = match_request(record, method=method, maxiter=50)
    FitPar["Fit_seed"] = 3
    reply = strict_json(ZOZI().start_TypeCurveMatching(CLOSED, DataPar, FitPar, BASIC))
    assert reply["messagecode"] == [0] and reply["FitExitFlag"] == [-1]
    assert reply["FitSuccess"] is False
    assert len(calls) < 12  # the fit ended at the marker, not at its limits
    assert len(reply["VarValue"]) == 5 and reply["ObjFunValue"][0] > 0.0


# --- design ---------------------------------------------------------------------

def design_request(rates=True):
    DataPar = {"Flow_Period_Time": [10.0, 20.0]}
    if rates:
        DataPar["Flow_Period_Rate"] = [20.0, 0.0]
    FitPar = {"Fit_x0": list(TRUE_CLOSED), "Fit_Pinitial": [PINITIAL], "mintime": [],
              "Filtration": 10}
    return DataPar, FitPar


def test_design_history_over_the_flow_periods():
    DataPar, FitPar = design_request()
    reply = strict_json(ZOZI().start_WellTestDesign(CLOSED, DataPar, FitPar, BASIC))
    assert list(reply) == DESIGN_KEYS
    assert reply["messagecode"] == [0] and reply["message"] == MESSAGE_DONE
    assert reply["ObjFunValue"] == [0] and reply["FitPinitialValue"] == [PINITIAL]
    assert reply["VarValue"] == TRUE_CLOSED
    Lts, Lps = reply["Lts4Pressure"], reply["Lps4Pressure"]
    assert [len(a) for a in Lts] == [41, 41] and [len(a) for a in Lps] == [41, 41]
    assert Lts[0][0] == 0.001 and Lts[1][-1] == 20.0
    # drawdown falls, the buildup recovers towards the initial pressure
    assert Lps[0][-1] < Lps[0][0] < PINITIAL
    assert Lps[0][-1] < Lps[1][0] < Lps[1][-1] < PINITIAL
    w = Gastrel.ModelFunctions(CLOSED, BASIC)[2](numpy.array(TRUE_CLOSED), BASIC)[0]
    assert reply["WYCYYCPar"]["C0t"] == pytest.approx(w["C0t"])


@pytest.mark.parametrize("change, code, empty", [
    (lambda d, f: d.pop("Flow_Period_Rate"), 0, True),
    (lambda d, f: d.update(Flow_Period_Rate=[]), 0, True),
    (lambda d, f: f.update(mintime=[0.01]), 0, False),
    (lambda d, f: d.update(Flow_Period_Time=[]), 1, True),
    (lambda d, f: (d.update(Flow_Period_Time=[]), d.pop("Flow_Period_Rate")), 1, True),
    (lambda d, f: f.update(Fit_Pinitial=[]), 1, True),
    (lambda d, f: f.pop("Fit_x0"), 1, True),
    (lambda d, f: f.update(Fit_x0=[1.0, 2.0]), 1, True),
])
def test_design_replies(change, code, empty):
    DataPar, FitPar = design_request()
    change(DataPar, FitPar)
    sent = copy.deepcopy(FitPar.get("mintime"))
    reply = strict_json(ZOZI().start_WellTestDesign(CLOSED, DataPar, FitPar, BASIC))
    assert reply["messagecode"] == [code]
    if code:
        assert list(reply) == ["message", "messagecode"]
        return
    assert list(reply) == DESIGN_KEYS
    assert (reply["Lts4Pressure"] == []) == empty
    if not empty:
        assert reply["Lts4Pressure"][0][0] == sent[0]


@pytest.mark.parametrize("model", ["V___C_R_fE_A_fLQQOX___", "V___"])
def test_design_with_an_unknown_model_method(model):
    DataPar, FitPar = design_request()
    reply = ZOZI().start_WellTestDesign(model, DataPar, FitPar, BASIC)
    assert reply["messagecode"] == [1] and model in reply["message"]


@pytest.mark.parametrize("key, value", [("B", 0.0), ("h", math.inf), ("miu", 0.0)])
def test_design_with_basic_parameters_giving_no_unit_factors(key, value):
    # B = 0 made the pressure factor infinite: the history came out flat at
    # the initial pressure with a null factor, under the success code
    DataPar, FitPar = design_request()
    reply = strict_json(ZOZI().start_WellTestDesign(CLOSED, DataPar, FitPar,
                                                    dict(BASIC, **{key: value})))
    assert list(reply) == ["message", "messagecode"] and reply["messagecode"] == [1]
