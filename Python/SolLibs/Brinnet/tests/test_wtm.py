import copy
import json
import os

import numpy
import pytest

import Tallowin
from Brinnet import WTM
from Brinnet._runtime import flush_log
from wtm_fakes import DEMO_ID, Fake, buildup, register

DONE = "完成!"
MODEL_CALL = "模型函数调用错误!请检查基础参数BasicPar!"


def strict_json(reply):
    # what a strict reader receives: no NaN, no NumPy values
    return json.loads(json.dumps(reply, ensure_ascii=False, allow_nan=False))


def matching_request(method="SLSQP", **fit_changes):
    d = buildup()
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 1}
    fit = {"Filtration": 15, "Fit_method": method, "Fit_maxiter": 200, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-10, "Obj_alpha": 0.5, "Obj_ord": 2,
           "Fit_x0": [100.0, 12.0, 1.0], "Fit_Lb": [0.001, -5.0, 1e-5],
           "Fit_Ub": [1000.0, 20.0, 10.0], "Fit_Pinitial": [], "mintime": []}
    fit.update(fit_changes)
    return data, fit, dict(d["BasicPar"])


def test_constructor_carries_the_demonstration_request():
    w = WTM()
    assert w.WellTestModelID == DEMO_ID
    t, p = w.DataPar["t"], w.DataPar["p"]
    assert t.dtype == p.dtype == numpy.float64 and t.size == p.size == 60
    assert t[0] == 0.001 and t[-1] == 1000.0
    assert t[-2] == pytest.approx(630.957344480195, rel=1e-14)
    assert (numpy.diff(p) < 0).all()
    assert p[0] == 29.9995839091793 and p[-1] == 29.1756417167561
    assert "mintime" not in w.FitPar and w.FitPar["Obj_ord"] == 2
    # the constructor's own request lacks "mintime": a parse failure
    reply = w.start_TypeCurveMatching(w.WellTestModelID, w.DataPar, w.FitPar, w.BasicPar)
    assert list(reply) == ["message", "messagecode"] and reply["messagecode"] == [1]


def test_model_information_of_the_demonstration_model():
    basic = WTM().BasicPar
    reply = WTM().get_Information(DEMO_ID, basic)
    expected = Tallowin.model_functions(DEMO_ID, basic)[4](basic)
    assert reply == expected and "messagecode" not in reply
    assert reply["VarLb"] == [0.001, -5.0, 1e-05] and reply["VarUb"] == [1000.0, 20.0, 10.0]
    assert reply["Varx0"] == [1.0, 0.1, 0.1]
    assert strict_json(reply) == reply


def test_model_information_failures_are_code_45(monkeypatch):
    register(monkeypatch)
    basic = {"phi": 0.1}
    assert WTM().get_Information("FAKEsix", basic)["ModelName"] == "line source"
    Fake.calls = []
    assert WTM().get_Information("FAKEgood", basic)["VarUb"] == [10.0]
    # BasicPar reaches the model method and the information function
    assert Fake.calls == [("method", basic), ("info", basic)]
    for model_id in ("V___", "V___C_R_fA_A_fLQQOQ___", "FAKEfour", "FAKEraising",
                     "FAKEfailing_info", "NOPEgood", 42, None):
        reply = WTM().get_Information(model_id, basic)
        assert reply == {"message": MODEL_CALL, "messagecode": [45]}, model_id


@pytest.mark.parametrize("method, extra, rtol, ended", [
    ("SLSQP", {}, 0.01, True),
    # the program's textbook residuals, on request
    ("SLSQP", {"Obj_form": "textbook"}, 0.01, True),
    # with the native engine's group weights and the program's tolerance
    ("SLSQP", {"Obj_form": "textbook", "Obj_weights": [50.0, 1.0], "Fit_tol": 1e-6}, 0.01, True),
    # stopped by its generation limit: the best point, reported as such
    ("GA", {"Fit_maxiter": 40, "Fit_seed": 3, "Fit_tol": 1e-8}, 0.03, False),
])
def test_match_recovers_permeability_skin_and_storage(method, extra, rtol, ended, capsys):
    d = buildup()
    data, fit, basic = matching_request(method, **extra)
    reply = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
    assert reply["messagecode"] == [0] and reply["message"] == DONE
    assert list(reply)[:8] == ["Lts4Pressure", "Lps4Pressure", "VarValue", "FitPinitialValue",
                               "ObjFunValue", "WYCYYCPar", "message", "messagecode"]
    numpy.testing.assert_allclose(reply["VarValue"], d["x"], rtol=rtol)
    assert reply["FitPinitialValue"] == [pytest.approx(d["Fit_Pinitial"], abs=0.01)]
    # the textbook misfit is a sum over the points (the pressure group's
    # squares times its weight squared), the own form a mean
    w_p = extra.get("Obj_weights", [1.0])[0]
    assert reply["ObjFunValue"][0] < (1e-2 * w_p ** 2 if "Obj_form" in fit else 1e-3)
    assert reply["WYCYYCPar"]["C0t"] == pytest.approx(d["C0t"], rel=rtol)
    assert reply["FitSuccess"] is ended
    if not ended:
        assert reply["FitExitFlag"] == [0]  # the iteration limit
    # one history per flow period, ending at the period's end
    assert len(reply["Lts4Pressure"]) == len(reply["Lps4Pressure"]) == 2
    assert [ts[-1] for ts in reply["Lts4Pressure"]] == d["Flow_Period_Time"]
    assert strict_json(reply) == reply
    # the fitted variables are printed
    assert str(reply["VarValue"][0])[:6] in capsys.readouterr().out
    # the caller's dicts now hold float64 arrays, the estimate included
    for key in ("Fit_x0", "Fit_Lb", "Fit_Ub", "Fit_Pinitial", "mintime"):
        assert isinstance(fit[key], numpy.ndarray) and fit[key].dtype == numpy.float64, key
    assert fit["Fit_Pinitial"].size == 1 and isinstance(data["t"], numpy.ndarray)


def test_a_search_ending_worse_than_its_start_answers_the_start(monkeypatch):
    """A search whose answer is worse than its start (here one handed a point
    off the record) answers the start's values and objective and says so; a
    search that improves on its start says nothing of the kind."""
    import Brinnet._wtm as wtm

    d = buildup()
    start = [float(v) for v in d["x"]]
    data, fit, basic = matching_request(Obj_form="pressure", Fit_x0=start)
    reply = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
    assert reply["messagecode"] == [0] and reply["FitStartKept"] is False
    fitted = reply["ObjFunValue"][0]
    found = []

    def worse(ObjFun, *args, **kwargs):
        x = numpy.array(start) * [2.0, 1.0, 1.0]
        found.append(ObjFun(x))
        return x, found[-1]

    monkeypatch.setattr(wtm, "Fitting_Function", worse)
    data, fit, basic = matching_request(Obj_form="pressure", Fit_x0=start)
    reply = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
    assert reply["messagecode"] == [0] and reply["FitStartKept"] is True
    assert reply["VarValue"] == start
    # the start's objective: no lower than the fit's own answer, far below
    # the point the search ended on
    assert fitted <= reply["ObjFunValue"][0] < 1e-3 * found[0]


def test_the_pressure_history_takes_the_whole_record_on_request(monkeypatch):
    """The pressure history held 1 MPa off at the truth is 1 MPa off at each
    sample it scores: those of the selected period, its first included, or
    with "Obj_record": "whole" every sample after the first rate change; an
    extent of neither name is refused."""
    import Brinnet._wtm as wtm

    d = buildup()
    start = [float(v) for v in d["x"]]
    monkeypatch.setattr(wtm, "Fitting_Function",
                        lambda ObjFun, *a, **k: (numpy.array(start), ObjFun(numpy.array(start))))
    counted = {}
    for extent in ("period", "whole"):
        data, fit, basic = matching_request(Obj_form="pressure", Obj_record=extent,
                                            Fit_x0=start, Fit_Pinitial=[d["Fit_Pinitial"] - 1])
        t = numpy.asarray(data["t"], float)
        ends = d["Flow_Period_Time"]
        reply = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
        assert reply["messagecode"] == [0], extent
        counted[extent] = reply["ObjFunValue"][0]
    assert counted["period"] == pytest.approx(((t >= ends[0]) & (t <= ends[1])).sum(), rel=1e-6)
    assert counted["whole"] == pytest.approx(((t > 0) & (t <= ends[1])).sum(), rel=1e-6)
    assert counted["whole"] > counted["period"]
    data, fit, basic = matching_request(Obj_form="pressure", Obj_record="all")
    assert WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)["messagecode"] == [1]


def test_match_takes_start_values_from_the_model_and_keeps_a_sent_initial_pressure():
    data, fit, basic = matching_request(Fit_x0=[], Fit_Lb=[7.0], Fit_Ub=[8.0],
                                        Fit_Pinitial=[30.0], mintime=[0.01])
    reply = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
    assert reply["messagecode"] == [0]
    assert reply["FitPinitialValue"] == [30.0]
    info = Tallowin.model_functions(DEMO_ID, basic)[4](basic)
    assert fit["Fit_x0"].tolist() == info["Varx0"] and fit["Fit_Lb"].tolist() == info["VarLb"]
    assert fit["Fit_Ub"].tolist() == info["VarUb"]
    # the model is evaluated from the sent "mintime" on
    assert reply["Lts4Pressure"][0][0] == pytest.approx(0.01)
    assert reply["Lts4Pressure"][1][0] == pytest.approx(24.01)


def _set(where, key, value):
    def change(data, fit):
        target = data if where == "data" else fit
        if value is KeyError:
            del target[key]
        else:
            target[key] = value
    return change


def _short_period(times):
    def change(data, fit):
        data["t"] = list(times)
        data["p"] = [30.0 - 0.1 * i for i in range(len(times))]
        data["Flow_Period_Time"] = [100.0]
        data["Flow_Period_Rate"] = [1.0]
        data["Flow_Period_Selected"] = 0
    return change


MATCHING_FAILURES = [
    # step, model, change, code
    ("no mintime", DEMO_ID, _set("fit", "mintime", KeyError), 1),
    ("t not numeric", DEMO_ID, _set("data", "t", ["a", "b"]), 1),
    ("a bound missing its value", DEMO_ID, _set("fit", "Fit_Lb", [0.001, None, 1e-5]), 1),
    ("no Filtration", DEMO_ID, _set("fit", "Filtration", KeyError), 3),
    ("Filtration 0", DEMO_ID, _set("fit", "Filtration", 0), 3),
    ("no period selected", DEMO_ID, _set("data", "Flow_Period_Selected", KeyError), 3),
    ("period -1", DEMO_ID, _set("data", "Flow_Period_Selected", -1), 3),
    ("period past the end", DEMO_ID, _set("data", "Flow_Period_Selected", 2), 3),
    ("period 0.5", DEMO_ID, _set("data", "Flow_Period_Selected", 0.5), 3),
    ("p shorter than t", DEMO_ID, _set("data", "p", [30.0] * 10), 3),
    ("two samples", DEMO_ID, _short_period([0.0, 1.0]), 3),
    ("three samples", DEMO_ID, _short_period([0.0, 1.0, 2.0]), 2),
    ("unknown model", "V___C_R_fA_A_fLQQOQ___", None, 4),
    ("class name only", "V___", None, 4),
    ("class that cannot be made", "NOPEgood", None, 4),
    ("four functions", "FAKEfour", None, 45),
    ("model method raises", "FAKEraising", None, 45),
    ("information not numeric", "FAKEbad_info", _set("fit", "Fit_x0", []), 45),
    ("model fails during the fit", "FAKEfailing_laplace", _set("fit", "Fit_x0", [1.0]), 6),
    ("no such optimiser", DEMO_ID, _set("fit", "Fit_method", "NoSuchMethod"), 6),
    # SciPy's SLSQP never ended with a tolerance that is not a number
    ("tolerance without a value", DEMO_ID, _set("fit", "Fit_tol", float("nan")), 6),
    ("iteration limit of no integer value", DEMO_ID, _set("fit", "Fit_maxiter", 1e300), 6),
    ("history from a negative time", DEMO_ID, _set("fit", "mintime", [-1.0]), 7),
    ("a history that overflows the inversion", DEMO_ID,
     lambda data, fit: data["Flow_Period_Time"].__setitem__(-1, 1e300), 7),
    ("unit factors without JSON form", "FAKEbad_factors", _set("fit", "Fit_x0", []), 8),
]


@pytest.mark.filterwarnings("ignore:Method NoSuchMethod")
@pytest.mark.parametrize("what, model_id, change, code", MATCHING_FAILURES,
                         ids=[case[0] for case in MATCHING_FAILURES])
def test_each_failing_matching_stage_gives_its_code(monkeypatch, what, model_id, change, code):
    register(monkeypatch)
    data, fit, basic = matching_request(Fit_maxiter=5)
    if change is not None:
        change(data, fit)
    reply = WTM().start_TypeCurveMatching(model_id, data, fit, basic)
    assert list(reply) == ["message", "messagecode"]
    assert reply["messagecode"] == [code], reply["message"]


def test_match_with_an_integral_float_period_index():
    data, fit, basic = matching_request(Fit_maxiter=5)
    data["Flow_Period_Selected"] = 1.0  # a JSON number
    assert WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)["messagecode"] == [0]


def design_request(**changes):
    d = buildup()
    data = {"Flow_Period_Time": d["Flow_Period_Time"], "Flow_Period_Rate": d["Flow_Period_Rate"]}
    fit = {"Fit_x0": d["x"], "Fit_Pinitial": [d["Fit_Pinitial"]], "mintime": [0.001],
           "Filtration": 15}
    for key, value in changes.items():
        target = data if key.startswith("Flow_") else fit
        if value is KeyError:
            del target[key]
        else:
            target[key] = value
    return data, fit, dict(d["BasicPar"])


def test_design_forecasts_the_synthetic_buildup():
    d = buildup()
    data, fit, basic = design_request()
    reply = WTM().start_WellTestDesign(DEMO_ID, data, fit, basic)
    assert list(reply) == ["Lts4Pressure", "Lps4Pressure", "Lts4Rate", "Lqs4Rate", "VarValue",
                           "FitPinitialValue", "ObjFunValue", "WYCYYCPar", "message",
                           "messagecode"]
    assert reply["messagecode"] == [0] and reply["message"] == DONE
    assert reply["Lts4Rate"] == [] and reply["Lqs4Rate"] == []
    assert reply["VarValue"] == d["x"] and reply["ObjFunValue"] == [0]
    assert reply["FitPinitialValue"] == [30.0]
    assert reply["WYCYYCPar"]["C0p"] == pytest.approx(d["C0p"], rel=1e-12)
    # against the independent pressures, read in log elapsed time per period
    t_ref, p_ref = numpy.array(d["t"]), numpy.array(d["p"])
    starts = [0.0] + d["Flow_Period_Time"][:-1]
    for i, start in enumerate(starts):
        ts = numpy.array(reply["Lts4Pressure"][i]) - start
        ps = numpy.array(reply["Lps4Pressure"][i])
        assert ts[0] == pytest.approx(0.001)
        inside = (t_ref - start >= ts[0]) & (t_ref <= d["Flow_Period_Time"][i])
        forecast = numpy.interp(numpy.log(t_ref[inside] - start), numpy.log(ts), ps)
        # a pressure drop of 3.6 MPa, forecast within 0.01 MPa
        numpy.testing.assert_allclose(forecast, p_ref[inside], atol=0.01)


def test_design_histories_requested_by_the_schedule():
    # rates and pressures, pressures only, neither
    data, fit, basic = design_request(Flow_Period_Pressure=[25.0, 30.0], mintime=[])
    both = WTM().start_WellTestDesign(DEMO_ID, data, fit, basic)
    assert both["messagecode"] == [0]
    assert len(both["Lts4Pressure"]) == len(both["Lts4Rate"]) == 2
    assert both["Lts4Rate"][0][0] == 0.001  # the default "mintime"
    # a constant imposed pressure 5 MPa below the initial one: a rate that
    # declines with time, and no flow once the pressure is back at its start
    rates = both["Lqs4Rate"]
    assert rates[0][0] > rates[0][-1] > 0 and abs(rates[1][-1]) < 0.05 * rates[0][-1]
    data, fit, basic = design_request(Flow_Period_Rate=[], Flow_Period_Pressure=[25.0, 30.0])
    only = WTM().start_WellTestDesign(DEMO_ID, data, fit, basic)
    assert only["Lts4Pressure"] == [] and only["Lqs4Rate"] == rates
    data, fit, basic = design_request(Flow_Period_Rate=KeyError, Fit_Pinitial=[])
    neither = WTM().start_WellTestDesign(DEMO_ID, data, fit, basic)
    assert neither["messagecode"] == [0] and neither["FitPinitialValue"] == []
    assert neither["Lts4Pressure"] == neither["Lts4Rate"] == []


DESIGN_FAILURES = [
    ("no Fit_x0", DEMO_ID, {"Fit_x0": KeyError}, 1),
    ("Fit_x0 of two dimensions", DEMO_ID, {"Fit_x0": [[1.0, 2.0], [3.0, 4.0]]}, 1),
    ("no mintime", DEMO_ID, {"mintime": KeyError}, 1),
    ("initial pressure without a value", DEMO_ID, {"Fit_Pinitial": [None]}, 1),
    ("a variable without a value", DEMO_ID, {"Fit_x0": [5.0, None, 0.05]}, 1),
    ("no Flow_Period_Time", DEMO_ID, {"Flow_Period_Time": KeyError}, 1),
    ("unknown model", "V___C_R_fA_A_fLQQOQ___", {}, 4),
    ("class name only", "V___", {}, 4),
    ("four functions", "FAKEfour", {}, 5),
    ("six functions", "FAKEsix", {}, 5),
    ("model method raises", "FAKEraising", {}, 5),
    ("no flow period", DEMO_ID, {"Flow_Period_Time": [], "Flow_Period_Rate": []}, 7),
    ("no initial pressure", DEMO_ID, {"Fit_Pinitial": []}, 7),
    # a history holding no number is a failure, not a forecast of nulls
    ("a rate without a value", DEMO_ID, {"Flow_Period_Rate": [None, 0.0]}, 7),
    ("an imposed pressure without a value", DEMO_ID,
     {"Flow_Period_Pressure": [float("nan"), 30.0]}, 7),
    ("a period that overflows the inversion", DEMO_ID, {"Flow_Period_Time": [10.0, 1e300]}, 7),
    ("unit factors without JSON form", "FAKEbad_factors", {"Fit_x0": [1.0]}, 8),
]


@pytest.mark.parametrize("what, model_id, changes, code", DESIGN_FAILURES,
                         ids=[case[0] for case in DESIGN_FAILURES])
def test_each_failing_design_stage_gives_its_code(monkeypatch, what, model_id, changes, code):
    register(monkeypatch)
    data, fit, basic = design_request(**changes)
    reply = WTM().start_WellTestDesign(model_id, data, fit, basic)
    assert list(reply) == ["message", "messagecode"]
    assert reply["messagecode"] == [code], reply["message"]
    if code == 5:
        assert reply["message"] == MODEL_CALL


def test_failures_are_logged_to_the_configured_file_only(tmp_path, monkeypatch):
    work = tmp_path / "work"
    work.mkdir()
    monkeypatch.chdir(work)
    log = tmp_path / "data" / "log.txt"
    log.parent.mkdir()
    monkeypatch.setenv("TAVIX_LOG_FILE", str(log))
    WTM().get_Information("V___C_R_fA_A_fLQQOQ___", {})
    data, fit, basic = design_request(Fit_x0=KeyError)
    WTM().start_WellTestDesign(DEMO_ID, data, fit, basic)
    flush_log()
    text = log.read_text(encoding="utf-8")
    assert text.count("Traceback") == 2
    assert "ModelNotFoundError" in text and "KeyError: 'Fit_x0'" in text
    assert " - DEBUG - " in text
    assert os.listdir(work) == []


def test_a_request_reused_after_a_match_is_answered_again():
    data, fit, basic = matching_request(Fit_maxiter=20)
    first = WTM().start_TypeCurveMatching(DEMO_ID, data, fit, basic)
    again = WTM().start_TypeCurveMatching(DEMO_ID, copy.deepcopy(data), copy.deepcopy(fit), basic)
    assert first["messagecode"] == again["messagecode"] == [0]
    # the estimate of the first run is sent back as the initial pressure
    assert again["FitPinitialValue"] == first["FitPinitialValue"]
