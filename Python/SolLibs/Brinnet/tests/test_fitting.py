import numpy
import pytest

from Brinnet import Fitting_Function, Objective_Function
from synthetic import BASIC, buildup, demo_functions

X_TRUE = numpy.array([5.0, 3.0, 0.05])  # k (mD), S, C (m^3/MPa)
FAR_START = numpy.array([100.0, 12.0, 1.0])


def fit_settings(method, **extra):
    _, _, _, _, info = demo_functions()
    data = info(BASIC)
    settings = {"Fit_method": method, "Fit_x0": FAR_START.copy(),
                "Fit_Lb": numpy.array(data["VarLb"]), "Fit_Ub": numpy.array(data["VarUb"]),
                "Fit_maxiter": 200, "Fit_tol": 1e-10, "Fit_disp": 0, "Fit_size_pop": 20}
    settings.update(extra)
    return settings


@pytest.mark.parametrize("method, extra", [
    ("SLSQP", {}),
    ("BFGS", {}),
    ("GA", {"Fit_maxiter": 60, "Fit_tol": 1e-8, "Fit_seed": 11}),
    ("PSO", {"Fit_maxiter": 60, "Fit_tol": 1e-8, "Fit_seed": 11}),
])
def test_each_road_recovers_permeability_skin_and_storage(method, extra):
    eq, ineq, dim, lap, _ = demo_functions()
    processed, data, fit = buildup(X_TRUE)
    objective = lambda x: Objective_Function(dim, lap, processed, data, fit, BASIC, x)[0]
    settings = fit_settings(method, **extra)
    result = Fitting_Function(objective, eq, ineq, settings, BASIC)
    best_x, best_y = result
    numpy.testing.assert_allclose(best_x.base, X_TRUE, rtol=0.03)
    assert best_y == pytest.approx(objective(best_x.base), rel=1e-9, abs=1e-30)
    assert best_y < 1e-4 and result.method == method


class Factories:
    """Constraint factories that record the sign flag they are asked with."""

    def __init__(self):
        self.signs = []

    def equality(self, BasicPar):
        return []

    def inequality(self, BasicPar, sign):
        self.signs.append(sign)
        return [lambda x: sign * (x[0] + x[1] - 4.0)]  # x0 + x1 <= 4


@pytest.mark.parametrize("method, sign", [("SLSQP", -1), ("BFGS", 1), ("GA", 1), ("PSO", 1)])
def test_constraint_sign_per_road_and_constrained_optimum(method, sign):
    factories = Factories()
    settings = {"Fit_method": method, "Fit_x0": numpy.array([0.5, 0.5]),
                "Fit_Lb": numpy.array([0.0, 0.0]), "Fit_Ub": numpy.array([10.0, 10.0]),
                "Fit_maxiter": 100, "Fit_tol": 1e-10, "Fit_disp": 0, "Fit_size_pop": 20,
                "Fit_seed": 5}
    fun = lambda x: (x[0] - 3.0) ** 2 + (x[1] - 3.0) ** 2
    best_x, _ = Fitting_Function(fun, factories.equality, factories.inequality, settings, BASIC)
    assert factories.signs == [sign]
    numpy.testing.assert_allclose(best_x.base, [2.0, 2.0], atol=0.1)


def test_road_names_are_exact_and_scipy_status_is_reported():
    factories = Factories()
    settings = {"Fit_method": "pso", "Fit_x0": numpy.array([1.0, 1.0]),
                "Fit_Lb": numpy.array([0.0, 0.0]), "Fit_Ub": numpy.array([10.0, 10.0]),
                "Fit_maxiter": 100, "Fit_tol": 1e-10, "Fit_disp": 0, "Fit_size_pop": 20}
    with pytest.raises(ValueError), pytest.warns(RuntimeWarning):
        # not an own road: SciPy does not know it
        Fitting_Function(lambda x: 0.0, factories.equality, factories.inequality, settings, {})
    settings.update(Fit_method="SLSQP", Fit_maxiter=1)
    result = Fitting_Function(lambda x: (x[0] - 3) ** 2 + (x[1] - 1) ** 2, factories.equality,
                              factories.inequality, settings, {})
    assert result.success is False and result.exitflag == 9 and "Iteration limit" in result.message


def test_constraint_list_order_and_bfgs_start_write_back():
    seen = []

    def objective(x):
        return float((x[0] - 2.0) ** 2 + (x[1] - 1.0) ** 2)

    eq = lambda b: [lambda x: 0.0]
    ineq = lambda b, s: [lambda x: -1.0, lambda x: -2.0]
    from Brinnet import build_constraints
    cons = build_constraints(eq, ineq, {}, 1)
    assert [c["type"] for c in cons] == ["eq", "ineq", "ineq"]
    assert [list(c) for c in cons] == [["type", "fun"]] * 3
    settings = {"Fit_method": "BFGS", "Fit_x0": numpy.array([5.0, 5.0]),
                "Fit_Lb": numpy.array([0.0, 0.0]), "Fit_Ub": numpy.array([10.0, 10.0]),
                "Fit_maxiter": 50, "Fit_tol": 1e-10, "Fit_disp": 0}
    result = Fitting_Function(objective, eq, ineq, settings, {})
    numpy.testing.assert_allclose(result[0].base, [2.0, 1.0], atol=1e-5)
    numpy.testing.assert_array_equal(settings["Fit_x0"], result[0].base)


@pytest.mark.parametrize("method", ["SLSQP", "BFGS"])
def test_stop_marker_ends_the_gradient_roads(method, marker):
    # The marker goes while the fit runs: the search ends soon after with
    # exit flag -1 and the best point it has evaluated, scored by its value.
    import os
    eq, ineq, dim, lap, _ = demo_functions()
    processed, data, fit = buildup(X_TRUE)
    calls = []

    def objective(x):
        calls.append(1)
        if len(calls) == 5 and marker.exists():
            os.remove(marker)
        return Objective_Function(dim, lap, processed, data, fit, BASIC, x)[0]

    result = Fitting_Function(objective, eq, ineq, fit_settings(method), BASIC)
    assert result.exitflag == -1 and not result.success
    assert len(calls) < 20
    assert numpy.isfinite(result[0].base).all()
    assert result[1] == pytest.approx(objective(result[0].base), rel=1e-12)


# Two decaying exponentials sampled on a log grid: the pair of rates is the
# fitted vector, searched between 0.01 and 100 (logarithmically scaled).
DECAY_TIMES = numpy.logspace(-2, 1, 40)
DECAY_BOX = {"Fit_Lb": numpy.array([0.01, 0.01]), "Fit_Ub": numpy.array([100.0, 100.0])}


def decay(rates):
    return sum(numpy.exp(-rate * DECAY_TIMES) for rate in rates)


def least_squares_fit(residuals, start):
    settings = dict(DECAY_BOX, Fit_method="SLSQP", Fit_x0=numpy.array(start, dtype=float),
                    Fit_maxiter=100, Fit_tol=1e-12, Fit_disp=0, Fit_size_pop=20)
    objective = lambda x: float(residuals(x) @ residuals(x))
    return Fitting_Function(objective, lambda b: [], lambda b, s: [], settings, {},
                            Residuals=residuals)


def rounding(x):
    # a curve's rounding: noise of about 1e-6 that any change of the
    # parameters draws afresh
    seed = int.from_bytes(numpy.asarray(x, dtype=numpy.float64).tobytes(), "little")
    return 1e-6 * numpy.random.default_rng(seed % 2**64).standard_normal(DECAY_TIMES.size)


def on_grid(x):
    # the curve made with its rates held constant over steps of 0.2 % of their
    # log span (a table of the curve read without interpolation)
    z = numpy.log(numpy.asarray(x) / 0.01) / numpy.log(1e4)
    return 0.01 * 1e4 ** (numpy.floor(z / 2e-3 + 0.5) * 2e-3)


@pytest.mark.parametrize("curve, success", [
    # a smooth curve: solved, and a minimum
    (lambda x: decay(x), True),
    # an exact fit whose residuals are the curve's rounding: the Gauss-Newton
    # step points anywhere and the rounding drawn afresh along it raises the
    # sum, still a minimum
    (lambda x: decay(x) + rounding(x), True),
    # steps finer than the curve's: the forward differences see no slope and
    # every solve ends where it starts, which is not a minimum
    (lambda x: decay(on_grid(x)), False),
])
def test_the_least_squares_road_says_whether_its_answer_is_a_minimum(curve, success):
    measured = decay([0.3, 3.0])
    result = least_squares_fit(lambda x: curve(x) - measured, [1.0, 10.0])
    assert result.success is success, result.message
    if success:
        # the rounding moves the end by some 1e-6 of the rates
        numpy.testing.assert_allclose(sorted(result[0].base), [0.3, 3.0], rtol=1e-4)
    else:
        assert "not a minimum" in result.message
        assert numpy.isfinite(result[0].base).all() and numpy.isfinite(result[1])
