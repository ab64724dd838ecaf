"""Constrained minimisation: penalty, dispatcher, SLSQP, genetic and swarm roads."""

import math

import numpy as np
import pytest

from Calvex import Optimization
from Calvex._optimize import minimize_ga, minimize_pso, penalty_function
from SolCommon import ArrayView, ScriptedRandom

A = np.array


def opt(method, **extra):
    base = {"method": method, "size_pop": 20, "maxiter": 60, "tol": 1e-12, "disp": 0, "rng": 5}
    base.update(extra)
    return base


def run(f, lb, ub, method, eq=(), ineq=(), x0=None, **extra):
    lb, ub = A(lb, dtype=float), A(ub, dtype=float)
    x0 = A(x0, dtype=float) if x0 is not None else (lb + ub) / 2
    return Optimization.Minimize(f, x0, lb, ub, lb.size, list(eq), list(ineq), opt(method, **extra))


# --- Penalty -----------------------------------------------------------------------

def const(v):
    return lambda x: v


@pytest.mark.parametrize("eq, ineq, k, expected", [
    ([-0.5], [], 4.0, 200.0),
    ([], [-2.0], 4.0, 2400.0),
    ([], [-0.05], 4.0, 2.0),
    ([1.0], [], 1.0, 600.0),           # q = 1 takes the squared class
    ([1e-15], [], 1.0, 20e-15),        # borders: 1e-15, 0.001 and 0.1 in the upper class
    ([], [-1e-15], 1.0, 10e-15),
    ([0.001], [], 1.0, 0.04),
    ([], [-0.001], 1.0, 0.02),
    ([0.1], [], 1.0, 4.0),
    ([], [-0.1], 1.0, 2.0),
    ([9e-16], [-9e-16], 1.0, 0.0),
    ([], [0.0, 5.0, math.nan], 1.0, 0.0),   # satisfied or NaN inequalities cost nothing
    ([-0.5], [-2.0], 0.0, 0.0),
    ([], [], 3.0, 0.0),
    ([0.5, -0.5], [-0.5], 1.0, 200.0 * 0.5 * 2 + 100.0 * 0.5),
])
def test_penalty_table(eq, ineq, k, expected):
    value = penalty_function([const(v) for v in eq], [const(v) for v in ineq], k, np.zeros(2))
    assert value == pytest.approx(expected, rel=1e-15, abs=0)
    assert type(value) is float


def test_penalty_non_finite_cases():
    x = np.zeros(1)
    assert math.isnan(penalty_function([const(math.nan)], [], 1.0, x))
    assert penalty_function([const(math.inf)], [], 1.0, x) == math.inf
    assert math.isnan(penalty_function([const(1.0)], [], -1.0, x))
    seen = []
    penalty_function([lambda v: seen.append(v) or 0.0], [], 1.0, x)
    assert isinstance(seen[0], ArrayView) and seen[0].base is x
    with pytest.raises(TypeError):
        penalty_function([const("a")], [], 1.0, x)


# --- Dispatcher --------------------------------------------------------------------

def sphere(x):
    return float((x[0] - 0.3) ** 2 + (x[1] + 0.7) ** 2)


@pytest.mark.parametrize("settings, error", [
    ({"method": "slsqp", "tol": 1e-8, "maxiter": 50, "disp": 0}, ValueError),
    ({"method": 3}, ValueError),
    ({"tol": 1e-8}, KeyError),
    ({"method": "GA", "maxiter": 10, "tol": 1e-8, "disp": 0}, KeyError),  # no size_pop
    ({"method": "PSO", "size_pop": "20", "maxiter": 10, "tol": 1e-8, "disp": 0}, TypeError),
    ({"method": "PSO", "size_pop": 20, "maxiter": 10, "tol": "x", "disp": 0}, TypeError),
])
def test_dispatcher_errors(settings, error):
    with pytest.raises(error):
        Optimization.Minimize(sphere, A([0.0, 0.0]), A([-1.0, -1.0]), A([1.0, 1.0]), 2, [], [],
                              settings)


@pytest.mark.parametrize("method", ["SLSQP", "GA", "PSO"])
def test_bad_boxes(method):
    with pytest.raises(IndexError):  # num beyond the bound vectors
        Optimization.Minimize(sphere, A([0.0, 0.0]), A([-1.0]), A([1.0, 1.0]), 2, [], [],
                              opt(method))
    with pytest.raises(ValueError):  # lower above upper
        run(sphere, [1.0, -1.0], [-1.0, 1.0], method)


def test_population_roads_need_finite_bounds():
    for method in ("GA", "PSO"):
        with pytest.raises(ValueError, match="finite"):
            run(sphere, [-np.inf, -1.0], [1.0, 1.0], method)


def test_slsqp_runs_without_population_settings():
    r = Optimization.Minimize(sphere, A([0.0, 0.0]), A([-1.0, -1.0]), A([1.0, 1.0]), 2, [], [],
                              {"method": "SLSQP", "tol": 1e-10, "maxiter": 100, "disp": 0})
    assert isinstance(r, list) and len(r) == 2
    assert isinstance(r[0], ArrayView) and type(r[1]) is float
    assert np.allclose(r[0].base, [0.3, -0.7], atol=1e-6) and r.success


# --- Standard test functions -----------------------------------------------------------

def rosenbrock(x):
    return float(100.0 * (x[1] - x[0] ** 2) ** 2 + (1.0 - x[0]) ** 2)


def booth(x):
    return float((x[0] + 2 * x[1] - 7) ** 2 + (2 * x[0] + x[1] - 5) ** 2)


# (objective, bounds, equalities, inequalities, solution, tolerance per road)
PROBLEMS = {
    "sphere": (sphere, ([-2, -2], [2, 2]), [], [], [0.3, -0.7],
               {"SLSQP": 1e-6, "GA": 1e-4, "PSO": 2e-2}),
    "rosenbrock": (rosenbrock, ([-2, -2], [2, 2]), [], [], [1.0, 1.0],
                   {"SLSQP": 1e-3, "GA": 1e-3, "PSO": 0.2}),
    "booth": (booth, ([-10, -10], [10, 10]), [], [], [1.0, 3.0],
              {"SLSQP": 1e-6, "GA": 1e-4, "PSO": 5e-2}),
    # constrained optimum on the boundary x + y = 2
    "halfplane": (lambda x: (x[0] - 2) ** 2 + (x[1] - 1) ** 2, ([-5, -5], [5, 5]), [],
                  [lambda x: 2 - x[0] - x[1]], [1.5, 0.5], {"SLSQP": 1e-6, "GA": 1e-3, "PSO": 5e-2}),
    # equality x + y = 1 and an active bound y >= 0.2
    "line": (lambda x: (x[0] - 2) ** 2 + (x[1] - 1) ** 2, ([-5, 0.2], [5, 5]),
             [lambda x: x[0] + x[1] - 1], [], [0.8, 0.2], {"SLSQP": 1e-6, "GA": 1e-3, "PSO": 5e-2}),
    # circle: x^2 + y^2 <= 1, minimum of x + y at -(1, 1)/sqrt(2)
    "disc": (lambda x: x[0] + x[1], ([-2, -2], [2, 2]), [],
             [lambda x: 1 - x[0] ** 2 - x[1] ** 2], [-1 / math.sqrt(2)] * 2,
             {"SLSQP": 1e-6, "GA": 1e-3, "PSO": 0.1}),
}


@pytest.mark.parametrize("method", ["SLSQP", "GA", "PSO"])
@pytest.mark.parametrize("name", list(PROBLEMS))
def test_minimisers_on_test_functions(name, method):
    f, (lb, ub), eq, ineq, solution, tols = PROBLEMS[name]
    r = run(f, lb, ub, method, eq, ineq, x0=[-1.5, 1.5])
    x = r[0].base
    assert np.all(x >= lb) and np.all(x <= ub)
    assert np.allclose(x, solution, atol=tols[method]), x
    for c in eq:
        assert abs(c(x)) < max(tols[method], 1e-6)
    for g in ineq:
        assert g(x) > -max(tols[method], 1e-6)


def test_fit_of_badly_scaled_variables():
    # a permeability-like 1e-2 searched over six decades and a pressure-like
    # 3e4 in one objective: the search runs on variables scaled to their
    # bounds (logarithmic for the first), so both are recovered from a start
    # far away; on raw variables the swarm ends near (0.004, 5000)
    target = A([0.0123, 3.0e4])

    def misfit(x):
        return float(math.log(x[0] / target[0]) ** 2 + ((x[1] - target[1]) / target[1]) ** 2)

    for method, tol in (("SLSQP", 1e-5), ("GA", 1e-4), ("PSO", 2e-3)):
        r = run(misfit, [1e-4, 1e3], [100.0, 1e6], method, x0=[50.0, 5e5])
        assert np.allclose(r[0].base, target, rtol=tol), (method, r[0].base)


@pytest.mark.parametrize("method", ["SLSQP", "GA", "PSO"])
def test_fixed_variable_stays_fixed(method):
    r = run(sphere, [-2.0, 0.25], [2.0, 0.25], method, x0=[1.0, 0.25])
    assert r[0].base[1] == 0.25
    assert r[0].base[0] == pytest.approx(0.3, abs=2e-2)


@pytest.mark.parametrize("method", ["GA", "PSO"])
def test_best_value_belongs_to_best_point(method):
    # without constraints best_y is exactly the objective at best_x
    for f in (sphere, rosenbrock, booth):
        r = run(f, [-3, -3], [3, 3], method, maxiter=30)
        assert r[1] == f(r[0].base)


@pytest.mark.parametrize("method", ["GA", "PSO"])
def test_seeded_runs_repeat_and_ignore_x0(method):
    a = run(rosenbrock, [-2, -2], [2, 2], method, x0=[0.0, 0.0], rng=11, maxiter=20)
    b = run(rosenbrock, [-2, -2], [2, 2], method, x0=[1.9, -1.9], rng=11, maxiter=20)
    assert a[0].base.tolist() == b[0].base.tolist() and a[1] == b[1]
    np.random.seed(3)
    c = run(rosenbrock, [-2, -2], [2, 2], method, rng=None, maxiter=20)
    np.random.seed(3)
    d = run(rosenbrock, [-2, -2], [2, 2], method, rng=None, maxiter=20)
    assert c[0].base.tolist() == d[0].base.tolist()


@pytest.mark.parametrize("method", ["GA", "PSO"])
def test_scores_never_increase(method, capsys):
    run(rosenbrock, [-2, -2], [2, 2], method, disp=1, maxiter=30)
    rows = [line.split() for line in capsys.readouterr().out.splitlines()[1:]
            if line[:5].strip().isdigit()]
    values = [float(r[2]) for r in rows]
    assert len(values) >= 2 and all(b <= a for a, b in zip(values, values[1:]))


# --- Printout and end codes -------------------------------------------------------------

def always_raises(x):
    raise RuntimeError("no value")


@pytest.mark.parametrize("method, tol, code, iterations, fc", [
    ("GA", 1e-9, 1, 4, 5 + 3 * (1 + 5 + 5)),
    ("GA", 0.0, 2, 5, 5 + 4 * (1 + 5 + 5)),
    ("PSO", 1e-9, 1, 4, 5 + 3 * 5),
    ("PSO", -1.0, 2, 5, 5 + 4 * 5),
])
def test_end_codes_when_nothing_improves(method, tol, code, iterations, fc, capsys):
    r = run(always_raises, [0.0], [1.0], method, size_pop=2, maxiter=3, tol=tol, disp=1)
    assert r.exitflag == code and r[1] == 1e307
    lines = capsys.readouterr().out.splitlines()
    assert lines[0] == "%5s %5s %16s" % ("NIT", "FC", "OBJFUN+HFUN")
    assert lines[1] == "%5i %5i % 16.6E" % (1, 5, 1e307)
    assert lines[-4] == {1: "求解成功", 2: "超过StallGenLimit步没有改进全局最优解"}[code]
    assert lines[-3:] == [str(("Current function value:", 1e307)), str(("Iterations:", iterations)),
                          str(("Function evaluations:", fc))]
    assert lines[-5] == "%5i %5i % 16.6E" % (iterations, fc, 1e307)


@pytest.mark.parametrize("method, per_generation", [("GA", 1 + 5 + 5), ("PSO", 5)])
def test_generation_limit_and_counts(method, per_generation, capsys):
    calls = [0]

    def always_better(x):  # every new evaluation is lower than all before
        calls[0] += 1
        return -float(calls[0])

    r = run(always_better, [0.0, 0.0], [1.0, 1.0], method, size_pop=2, maxiter=3, tol=-1.0,
            disp=1)
    assert r.exitflag == 0 and not r.success
    lines = capsys.readouterr().out.splitlines()
    assert lines[-4] == "迭代达到最大次数"
    assert lines[-2] == str(("Iterations:", 10))
    rows = [line for line in lines[1:-4]]
    assert len(rows) == 10
    for k, line in enumerate(rows):
        nit, fc = line.split()[:2]
        assert (int(nit), int(fc)) == (k + 1, 5 + k * per_generation)


def test_nothing_printed_without_disp(capsys):
    run(sphere, [-1, -1], [1, 1], "GA", maxiter=10)
    run(sphere, [-1, -1], [1, 1], "PSO", maxiter=10)
    assert capsys.readouterr().out == ""


def test_failing_trials_are_dropped():
    calls = [0]

    def flaky(x):
        calls[0] += 1
        if calls[0] % 3 == 0:
            raise ValueError("solver failed")
        return sphere(x)

    for method in ("GA", "PSO"):
        r = run(flaky, [-2, -2], [2, 2], method, maxiter=40)
        assert np.allclose(r[0].base, [0.3, -0.7], atol=0.05)


# --- One generation by hand ------------------------------------------------------------

def test_one_genetic_generation_by_hand():
    # N = 5 individuals (q = 1), one variable on [0, 1] (the scaled and the
    # raw variable coincide), f(x) = (x - 0.3)^2, no constraints.
    init = [0.9, 0.1, 0.5, 0.7, 0.35]
    script = list(init)
    script += [0.6, 0.2, 0.8, 0.4, 0.9]            # selection: argsort -> [1, 3, 0, 2, 4]
    script += [0.5, 0.5]                           # R1, R2
    script += [0.1, 0.2, 0.3, 0.4, 0.5, 0.5]       # i=0: d = [0, 1, 2], no mutation
    script += [0.5, 0.4, 0.3, 0.2, 0.1, 0.005, 0.28]  # i=1: mutation to 0.28
    script += [0.3, 0.1, 0.2, 0.5, 0.4, 0.9]       # i=2: d = [1, 2, 0]
    script += [0.2, 0.3, 0.1, 0.5, 0.4, 0.9]       # i=3: d = [2, 0, 1]
    script += [0.9, 0.8, 0.7, 0.6, 0.5, 0.001]     # i=4 is the best: never mutated
    script += [0.5, 0.9, 0.9, 0.31]                # trial 1: step 1.44 leaves the box, redrawn
    script += [0.5, 0.01, 0.5]                     # trial 2: zero step
    script += [0.5, 0.005, 0.25]                   # trial 3: step -0.005
    script += [0.5, 0.1, 0.75]                     # trial 4: step +0.1
    script += [0.5, 0.0, 0.5]                      # trial 5: zero step
    rng = ScriptedRandom(script)
    seen = []

    def f(x):
        seen.append(x[0])
        return (x[0] - 0.3) ** 2

    with pytest.raises(RuntimeError, match="exhausted"):  # generation 2 finds no more draws
        minimize_ga(f, 1, [], [], 5, 10, 0, A([0.0]), A([1.0]), 1e-9, {"rng": rng})
    assert rng.used == len(script)

    M = 10
    w = 0.9 - 1 * 0.5 / M
    e = 2 * math.exp(-math.pow(1 * 4.0 / M, 2.0))
    c1, c2 = e + 0.5, 2.2 - e
    X = list(init)                     # values 0.36, 0.04, 0.04, 0.16, 0.0025: best is 4
    G = 0.35
    v = (0.1 - 0.1) * (c1 * 0.5) + w * 0.0 + (G - 0.1) * (c2 * 0.5)
    swarm = 0.1 + v                    # improves individual 1
    X[1] = swarm
    r0 = X[1] + 0.64 * (X[0] - X[2])   # improves individual 0
    X[0] = r0
    X[1] = 0.28                        # mutation improves individual 1
    r2 = X[2] + 0.64 * (X[1] - X[0])   # improves individual 2
    X[2] = r2
    r3 = X[0] + 0.64 * (X[2] - X[1])   # improves individual 3
    X[3] = r3
    r4 = X[3] + 0.64 * (X[4] - X[2])   # does not improve the best individual
    # local search around the new best, individual 1 at 0.28
    expected = init + [swarm, r0, 0.28, r2, r3, r4, 0.31, 0.31, 0.31 - 0.005, 0.305 + 0.1, 0.305]
    assert seen == pytest.approx(expected, rel=1e-15, abs=1e-15)


def test_one_swarm_generation_by_hand():
    init = [0.9, 0.1, 0.5, 0.7, 0.35]          # best: particle 4 at 0.35
    r1 = [0.3, 0.6, 0.2, 0.8, 0.5]
    r2 = [0.5, 0.25, 0.75, 0.9, 0.1]
    script = init + r1 + r2                    # a pull toward G stays inside the box
    rng = ScriptedRandom(script)
    seen = []

    def f(x):
        seen.append(x[0])
        return (x[0] - 0.3) ** 2

    with pytest.raises(RuntimeError, match="exhausted"):  # generation 2 finds no more draws
        minimize_pso(f, 1, [], [], 5, 10, 0, A([0.0]), A([1.0]), 1e-9, {"rng": rng})
    assert rng.calls[5:7] == [("random", (5, 1)), ("random", (5, 1))]
    M = 10
    e = 2 * math.exp(-math.pow(4.0 / M, 2.0))
    c1, c2, w = e + 0.5, 2.2 - e, 0.9 - 0.5 / M
    trials = []
    for i, x in enumerate(init):
        v = (x - x) * (c1 * r1[i]) + w * 0.0 + (0.35 - x) * (c2 * r2[i])
        trials.append(v + x)
    expected = init + trials
    assert seen == pytest.approx(expected, rel=1e-15, abs=1e-15)


def test_slsqp_tolerance_that_is_not_a_number_is_refused():
    # SciPy's SLSQP never ended with a NaN tolerance
    with pytest.raises(ValueError, match="tol"):
        run(lambda x: float((x[0] - 1.0) ** 2), [0.0], [3.0], "SLSQP", tol=float("nan"),
            maxiter=5)
