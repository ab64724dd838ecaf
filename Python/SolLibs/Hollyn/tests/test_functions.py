"""HP_Function, Objective_Function and Fitting_Function against a
line-source stand-in model and independent formulas."""

import math

import numpy
import pytest

import Gastrel
import Hollyn._functions as functions
from Calvex import Derivative, Nodes
from Hollyn import Fitting_Function, HP_Function, Objective_Function
from hollyn_synthetic import BASIC, CLOSED, LineSourceModel, line_source_drop

X = [50.0, 2.0]  # C0t, C0p of the stand-in model
PI = 30.0


def _history(model, periods, rates, mintime=0.001, filtration=10, pinitial=PI):
    DataPar = {"Flow_Period_Time": numpy.array(periods, dtype=float),
               "Flow_Period_Rate": numpy.array(rates, dtype=float)}
    FitPar = {"Filtration": filtration, "Fit_Pinitial": numpy.array([pinitial])}
    return HP_Function(X, model.Dimensionless_Function, model.PwD_Function,
                       {"mintime": mintime}, DataPar, FitPar, BASIC)


def test_history_nodes_and_pressures_follow_the_line_source():
    model = LineSourceModel()
    Lts, Lps = _history(model, [10.0, 20.0], [5.0, 0.0])
    assert model.calls == 1  # one solve over the whole schedule
    assert [len(x) for x in Lts] == [41, 41] and [len(x) for x in Lps] == [41, 41]
    assert Lts[0][0] == 0.001 and Lts[0][-1] == 10.0
    assert Lts[1][0] == pytest.approx(10.001, abs=1e-12) and Lts[1][-1] == 20.0
    assert all(isinstance(v, float) for v in Lts[1] + Lps[1])
    t = numpy.array(Lts[0] + Lts[1])
    # rate 5 from 0, shut in at 10: superposition of the exact solution
    expected = PI - line_source_drop(t * X[0], [0.0, 10.0 * X[0]], [5.0, -5.0]) / X[1]
    numpy.testing.assert_allclose(Lps[0] + Lps[1], expected, rtol=1e-13)


def test_history_single_period_and_zero_model():
    class Zero(LineSourceModel):
        def PwD_Function(self, tD, qD, WellTestModelPar):
            return numpy.zeros(len(tD))

    Lts, Lps = _history(Zero(), [100.0], [0.0], mintime=0.01, filtration=5)
    assert len(Lts) == 1 and len(Lps) == 1
    assert len(Lts[0]) == 21 and Lps[0] == [PI] * 21


def _processed(periods, rates, selected, mintime=0.01, filtration=10):
    """A measured record at the model's own nodes from the exact solution,
    with its derivative taken by Calvex's LogDerivative on every point."""
    start = 0.0 if selected == 0 else periods[selected - 1]
    t = start + numpy.array(Nodes.PowerNodes(mintime, periods[selected] - start,
                                             filtration).base)
    changes = [0.0] + [p * X[0] for p in periods[:-1]]
    sizes = [rates[0]] + [rates[k] - rates[k - 1] for k in range(1, len(rates))]
    drop = line_source_drop(t * X[0], changes, sizes) / X[1]
    drop0 = line_source_drop([start * X[0]], changes, sizes)[0] / X[1]
    dt = t - start
    dp = numpy.abs(drop - drop0)
    x, y, d, _ = Derivative.LogDerivative(dt, dp, 1000000)
    return {"mintime": mintime, "t_Selected": t, "p_Selected": PI - drop,
            "dt_Selected": x.base.copy(), "dp_Selected": y.base.copy(),
            "dpdt_Selected": d.base.copy()}


def _objective(ProcessedPar, periods, rates, selected, filtration=10, model=None):
    model = model or LineSourceModel()
    DataPar = {"Flow_Period_Time": numpy.array(periods, dtype=float),
               "Flow_Period_Rate": numpy.array(rates, dtype=float),
               "Flow_Period_Selected": selected}
    return Objective_Function(X, model.Dimensionless_Function, model.PwD_Function,
                              ProcessedPar, DataPar, {"Filtration": filtration}, BASIC)


@pytest.mark.parametrize("selected", [0, 1])
def test_objective_is_zero_on_a_perfect_match_and_finds_the_initial_pressure(selected):
    periods, rates = [100.0, 200.0], [1.0, 0.0]
    ProcessedPar = _processed(periods, rates, selected)
    y, pinitial = _objective(ProcessedPar, periods, rates, selected)
    assert y == pytest.approx(0.0, abs=1e-20)
    assert pinitial == pytest.approx(PI, abs=1e-12)


def test_a_measured_change_of_exactly_one_is_an_ordinary_point():
    periods, rates = [100.0], [1.0]
    ProcessedPar = _processed(periods, rates, 0)
    model_dp = ProcessedPar["dp_Selected"][3]
    ProcessedPar["dp_Selected"][3] = 1.0
    y, _ = _objective(ProcessedPar, periods, rates, 0)
    assert y == pytest.approx((0.5 * math.log(model_dp)) ** 2, rel=1e-12)


@pytest.mark.parametrize("measured, model, expected", [
    (10.0, 100.0, (0.5 * math.log(10.0)) ** 2),
    (100.0, 1000.0, (0.5 * math.log(10.0)) ** 2),
    (0.1, 0.01, (0.5 * math.log(10.0)) ** 2),
    (2.0, 0.5, (0.5 * math.log(4.0)) ** 2),
    (1.0, math.e, 0.25),            # the old ratio form divided by ln 1 = 0 here
    (-3.0, 3.0, 0.0),               # a derivative is compared by magnitude
])
def test_misfit_term_is_half_the_log_difference_squared(measured, model, expected):
    term = functions.misfit_terms(numpy.array([model]), numpy.array([measured]))[0]
    assert term == pytest.approx(expected, rel=1e-14, abs=1e-300)


@pytest.mark.parametrize("measured, model", [(0.0, 5.0), (5.0, 0.0)])
def test_a_zero_value_adds_no_term(measured, model):
    assert math.isnan(functions.misfit_terms(numpy.array([model]), numpy.array([measured]))[0])


def test_a_model_without_any_usable_value_never_looks_like_a_match():
    class Flat(LineSourceModel):
        def PwD_Function(self, tD, qD, WellTestModelPar):
            return numpy.zeros(len(tD))

    class Broken(LineSourceModel):
        def PwD_Function(self, tD, qD, WellTestModelPar):
            return numpy.full(len(tD), numpy.nan)

    ProcessedPar = _processed([100.0], [1.0], 0)
    for model in (Flat(), Broken()):
        y, _ = _objective(ProcessedPar, [100.0], [1.0], 0, model=model)
        assert y == math.inf


def test_log_slope_derivative_rules():
    # y = t^2: first point slope 3 times t0 = 1; inner point the parabola's
    # exact 2t * t = 8; last point slope 6 times the mean time 3
    d = functions.log_slope_derivative(numpy.array([1.0, 2.0, 4.0]),
                                       numpy.array([1.0, 4.0, 16.0]))
    numpy.testing.assert_allclose(d, [3.0, 8.0, 18.0], rtol=1e-14)
    t = numpy.geomspace(0.1, 100.0, 13)
    y = 3.0 + 2.0 * t + 0.5 * t * t
    d = functions.log_slope_derivative(t, y)
    numpy.testing.assert_allclose(d[1:-1], ((2.0 + t) * t)[1:-1], rtol=1e-12)
    with numpy.errstate(all="ignore"):
        d = functions.log_slope_derivative(numpy.array([1.0, 1.0, 2.0]),
                                           numpy.array([1.0, 2.0, 3.0]))
    assert not numpy.isfinite(d[0])


def test_fitting_function_hands_the_settings_to_the_minimiser(monkeypatch):
    seen = {}

    class Recorder:
        @staticmethod
        def Minimize(objective, x0, lb, ub, num, eq, ineq, opt):
            seen.update(num=num, eq=eq, ineq=ineq, opt=opt, x0=x0)
            return [x0, 0.5]

    monkeypatch.setattr(functions, "Optimization", Recorder)
    f = Gastrel.ModelFunctions(CLOSED, BASIC)
    FitPar = {"Fit_method": "GA", "Fit_size_pop": 30, "Fit_maxiter": 100, "Fit_tol": 1e-06,
              "Fit_disp": 0, "Fit_seed": 7,
              "Fit_x0": numpy.array([1.0, 0.0, 0.1, 0.1, 100.0]),
              "Fit_Lb": numpy.zeros(5), "Fit_Ub": numpy.full(5, 1000.0)}
    best_x, best_y = Fitting_Function(lambda x: 0.0, f[0], f[1], FitPar, BASIC)
    assert best_y == 0.5 and seen["num"] == 5 and seen["eq"] == []
    assert seen["opt"] == {"method": "GA", "size_pop": 30, "maxiter": 100, "tol": 1e-06,
                           "disp": 0, "scaled": True, "rng": 7}
    # called with flag -1: satisfied (>= 0) while re stays at or above rw
    (g,) = seen["ineq"]
    assert g([1, 0, 0, 0, 0.5]) == pytest.approx(0.4)
    assert g([1, 0, 0, 0, 0.05]) < 0.0
