import math
import os

import numpy
import pytest

from Brinnet import make_bound_Hfun, make_Hfun, minimize_BFGS, minimize_GA, minimize_PSO

EQ = "eq"
INEQ = "ineq"


def constraint(kind, value):
    return {"type": kind, "fun": lambda x, v=value: v}


@pytest.mark.parametrize("items, k, expected", [
    ([(INEQ, 0.5)], 4, 100.0),
    ([(EQ, -2.0)], 1, 2400.0),
    ([(INEQ, 0.5), (EQ, -2.0)], 1, 2450.0),
    ([(EQ, 0.001)], 1, 0.04), ([(EQ, 0.1)], 1, 4.0), ([(EQ, 1.0)], 1, 600.0),
    ([(INEQ, 0.001)], 1, 0.02), ([(INEQ, 0.1)], 1, 2.0), ([(INEQ, 1.0)], 1, 300.0),
    ([(INEQ, -3.0), (EQ, 1e-16)], 9, 0.0),
    ([(INEQ, math.nan)], 1, 0.0),
    ([], 5, 0.0),
    ([(EQ, 0.5)], 0, 0.0),
])
def test_penalty_worked_values(items, k, expected):
    Hfun = make_Hfun([constraint(kind, v) for kind, v in items])
    assert Hfun([0.0], k) == pytest.approx(expected, rel=1e-15)


def test_penalty_nan_equality_and_bounds():
    assert math.isnan(make_Hfun([constraint(EQ, math.nan)])([0.0], 1))
    H = make_bound_Hfun([], [0.0, 0.0], [1.0, 1.0])
    assert H(numpy.array([-0.5, 3.0]), 1) == pytest.approx(100 * 0.5 + 300 * 4.0)


def sphere(center):
    center = numpy.asarray(center, dtype=float)
    return lambda x: float(numpy.sum((numpy.asarray(x) - center) ** 2))


LB = numpy.array([-5.0, -5.0, 0.01])
UB = numpy.array([5.0, 5.0, 100.0])
SEARCHES = [minimize_GA, minimize_PSO]


@pytest.mark.parametrize("search", SEARCHES)
def test_population_search_finds_minimum_and_returns_the_score_of_its_point(search):
    for seed in range(4):
        fun = sphere([1.0, -2.0, 3.0])
        result = search(fun, 20, 60, [], 0, LB, UB, 1e-12, rng=seed)
        best_x, best_y, flag = result
        assert best_y == fun(numpy.asarray(best_x.base))
        numpy.testing.assert_allclose(best_x.base, [1.0, -2.0, 3.0], atol=0.15)


@pytest.mark.parametrize("search, evaluations", [
    (minimize_GA, lambda pop: 2 * pop + pop // 4 + 5),
    (minimize_PSO, lambda pop: 2 * pop),
])
def test_stop_marker(search, evaluations, marker, monkeypatch):
    fun = sphere([0.0, 0.0, 1.0])
    # configured and present: the run goes on past generation 1
    result = search(fun, 8, 30, [], 0, LB, UB, 0.0, rng=1)
    assert result[2] != -1 and result.nit > 1
    # configured and gone: generation 1 completes, then the run stops with -1
    os.remove(marker)
    result = search(fun, 8, 30, [], 0, LB, UB, 0.0, rng=1)
    assert result[2] == -1 and result.nit == 1 and result.nfev == evaluations(8)
    assert result[1] == fun(result[0].base)  # a stopped fit still has its result
    # removed while the fit runs: it stops after the generation in which it went
    marker.write_text("")
    calls = []

    def removing(x):
        calls.append(1)
        if len(calls) == 3 * 8 and marker.exists():
            os.remove(marker)
        return fun(x)

    result = search(removing, 8, 30, [], 0, LB, UB, 0.0, rng=1)
    assert result[2] == -1 and 1 < result.nit < 5
    # not configured at all: never stopped from outside
    monkeypatch.delenv("TAVIX_STOP_FILE")
    result = search(fun, 8, 30, [], 0, LB, UB, 0.0, rng=1)
    assert result[2] != -1


@pytest.mark.parametrize("search", SEARCHES)
def test_stall_and_flatness_rules_on_a_flat_objective(search):
    # T = 10 gives StallGenLimit 2: flatness ends at generation 3 with tol > 0,
    # the stall rule at generation 4 with tol <= 0
    flat = lambda x: 1.0
    assert search(flat, 5, 4, [], 0, LB, UB, 1e-6, rng=2)[2] == 1
    result = search(flat, 5, 4, [], 0, LB, UB, 0.0, rng=2)
    assert result[2] == 2 and result.nit == 4


@pytest.mark.parametrize("search", SEARCHES)
def test_equality_constraint_start_is_bounded_and_the_constraint_is_approached(search):
    cons = [{"type": "eq", "fun": lambda x: x[0] + x[1] - 1.0}]
    fun = lambda x: (x[0] - 2.0) ** 2 + (x[1] - 2.0) ** 2 + (x[2] - 1.0) ** 2
    best_x, best_y, _ = search(fun, 10, 60, cons, 0, LB, UB, 1e-12, rng=3)
    assert abs(best_x[0] + best_x[1] - 1.0) < 0.05
    if search is minimize_GA:  # the swarm stalls on the constraint short of the optimum
        numpy.testing.assert_allclose(best_x.base[:2], [0.5, 0.5], atol=0.05)


@pytest.mark.parametrize("search", SEARCHES)
def test_fixed_variable_and_failing_trials(search):
    lb = numpy.array([-1.0, 2.5])
    ub = numpy.array([1.0, 2.5])
    calls = []

    def fun(x):
        calls.append(1)
        if len(calls) > 10 and len(calls) % 3 == 0:
            raise RuntimeError("model failed at this point")
        return (x[0] - 0.3) ** 2

    best_x, best_y, _ = search(fun, 10, 20, [], 0, lb, ub, 1e-12, rng=4)
    assert best_x[1] == 2.5 and abs(best_x[0] - 0.3) < 0.05


def test_population_search_refuses_infinite_or_crossed_bounds():
    with pytest.raises(ValueError):
        minimize_GA(sphere([0.0]), 5, 10, [], 0, numpy.array([0.0]), numpy.array([math.inf]), 0.0)
    with pytest.raises(ValueError):
        minimize_PSO(sphere([0.0]), 5, 10, [], 0, numpy.array([1.0]), numpy.array([0.0]), 0.0)


def rosenbrock(x):
    return (1.0 - x[0]) ** 2 + 100.0 * (x[1] - x[0] ** 2) ** 2


def test_bfgs_converges_and_honours_bounds():
    x0 = numpy.array([-1.2, 1.0])
    result = minimize_BFGS(rosenbrock, 200, [], 0, x0, numpy.array([-2.0, -1.0]),
                           numpy.array([2.0, 3.0]), 1e-10, 1e-10)
    numpy.testing.assert_allclose(result[0].base, [1.0, 1.0], atol=1e-4)
    numpy.testing.assert_array_equal(x0, result[0].base)  # the caller's start holds it now
    # a minimum outside the box: the search stops on the bound
    result = minimize_BFGS(lambda x: (x[0] - 5.0) ** 2 + (x[1] - 0.5) ** 2, 50, [], 0,
                           numpy.array([0.5, 0.9]), numpy.array([0.0, 0.0]),
                           numpy.array([2.0, 1.0]), 1e-10, 1e-8)
    assert result[0][0] == 2.0 and result[0][1] == pytest.approx(0.5, abs=1e-5)
    assert result[2] in (1, 2)


def test_bfgs_relative_steps_on_a_small_log_scaled_variable():
    # a permeability-like variable of 2e-3 in [1e-5, 10] and a fixed one
    fun = lambda x: (math.log10(x[0]) - math.log10(2e-3)) ** 2 + 0.0 * x[1]
    result = minimize_BFGS(fun, 100, [], 0, numpy.array([5.0, 7.0]), numpy.array([1e-5, 7.0]),
                           numpy.array([10.0, 7.0]), 1e-12, 1e-10)
    assert result[0][0] == pytest.approx(2e-3, rel=1e-4) and result[0][1] == 7.0


def test_bfgs_iteration_limit_returns_last_point_with_message():
    start = numpy.array([-1.2, 1.0])
    result = minimize_BFGS(rosenbrock, 3, [], 0, start.copy(), numpy.array([-2.0, -1.0]),
                           numpy.array([2.0, 3.0]), 1e-10, 1e-12)
    best_x, best_y, flag = result
    assert flag == 0 and "迭代达到最大次数" in result.message and result.nit == 3
    assert best_y == pytest.approx(rosenbrock(best_x.base)) and best_y < rosenbrock(start)
    result = minimize_BFGS(rosenbrock, 0, [], 0, start.copy(), numpy.array([-2.0, -1.0]),
                           numpy.array([2.0, 3.0]), 1e-10, 1e-12)
    assert result[2] == 0 and list(result[0]) == [-1.2, 1.0]


def test_progress_table_and_summary(capsys):
    lb, ub = numpy.array([0.0]), numpy.array([1.0])
    minimize_GA(lambda x: 1.0, 5, 4, [], 1, lb, ub, 1e-6, rng=0)
    assert capsys.readouterr().out.splitlines() == [
        "  NIT    FC      OBJFUN+HFUN",
        "    1     5     1.000000E+00",
        "    2    16     1.000000E+00",
        "    3    27     1.000000E+00",
        "    4    38     1.000000E+00",
        "求解成功",
        "('Current function value:', 1.0)",
        "('Iterations:', 4)",
        "('Function evaluations:', 38)",
    ]
    minimize_PSO(lambda x: 1.0, 5, 4, [], 0, lb, ub, 1e-6, rng=0)
    assert capsys.readouterr().out == ""
