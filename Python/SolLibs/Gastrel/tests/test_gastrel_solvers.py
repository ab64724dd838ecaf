"""The finite-difference solvers against independent solutions: the classical
storage-and-skin radial model inverted from Laplace space with mpmath
(tables written by data/make_reference.py), the steady state of the
stress-sensitive reservoir, and the material balance of the closed circle."""

import json
import math
import os

import numpy as np
import pytest
from scipy import optimize

import Gastrel
from Gastrel import _moving
from Gastrel._moving import FrontSearchError, f1

with open(os.path.join(os.path.dirname(__file__), "data", "laplace_reference.json"),
          encoding="utf-8") as fh:
    REF = json.load(fh)
CASES = {case["name"]: case for case in REF["cases"]}


@pytest.mark.parametrize("name", ["constant_s0", "constant_s1", "closed_s0", "closed_s1",
                                  "infinite_s0", "infinite_s2"])
def test_linear_reservoir_matches_laplace_solution(name):
    """With no stress sensitivity (and no threshold gradient) each solver is
    the classical storage-and-skin model; the 101-node grid and one implicit
    step per output time (16 per decade here, every fourth one a reference
    time) keep it within 3 % from the storage line to late time; the
    largest errors sit on the storage hump."""
    case = CASES[name]
    ref = np.array(case["pwD"])
    tD = np.logspace(0.0, 8.0, 129)
    np.testing.assert_allclose(tD[::4], case["tD"], rtol=1e-12)
    qD = np.ones_like(tD)
    if case["outer"] == "infinite":
        got = f1(tD, qD, len(tD), case["S"], case["CD"], 0.0).base
    else:
        solver = Gastrel.f3 if case["outer"] == "constant" else Gastrel.f2
        got = solver(tD, qD, len(tD), case["S"], case["CD"], 0.0, case["reD"]).base
    np.testing.assert_allclose(got[::4], ref, rtol=0.03)


def test_closed_circle_pseudo_steady_state():
    """Late in a closed circle the pressure drop grows at unit slope with the
    rate set by the annulus volume: dpwD/dtD = 2 exp(2S) / (reD^2 - 1)."""
    S, CD, reD = 0.5, 50.0, 300.0
    tD = np.logspace(0, 10, 101)
    p = Gastrel.f2(tD, np.ones(101), 101, S, CD, 0.0, reD).base
    slope = np.diff(p[-11:]) / np.diff(tD[-11:])
    np.testing.assert_allclose(slope, 2.0 * math.exp(2 * S) / (reD ** 2 - 1.0), rtol=0.005)
    logderiv = np.diff(np.log(p[-6:])) / np.diff(np.log(tD[-6:]))
    np.testing.assert_allclose(logderiv, 1.0, atol=0.01)
    # the constant-pressure circle settles at the steady state ln(reD)
    q = Gastrel.f3(tD, np.ones(101), 101, S, CD, 0.0, reD).base
    assert q[-1] == pytest.approx(math.log(reD), rel=1e-9)


@pytest.mark.parametrize("gamma", [0.01, 0.03])
def test_stress_sensitive_steady_state(gamma):
    """Steady radial flow with k = k0 exp(-gamma p): exp(-gamma p) p_x = -q
    integrates to pw = -ln(1 - gamma q ln reD) / gamma."""
    reD = 1000.0
    tD = np.logspace(0, 10, 81)
    p = Gastrel.f3(tD, np.ones(81), 81, 0.0, 10.0, gamma, reD).base
    exact = -math.log(1.0 - gamma * math.log(reD)) / gamma
    assert p[-1] == pytest.approx(exact, rel=0.01)
    linear = Gastrel.f3(tD, np.ones(81), 81, 0.0, 10.0, 0.0, reD).base
    assert np.all(p[1:] > linear[1:])          # permeability loss raises the drop


def test_rate_schedule_superposes_in_the_linear_case():
    """A drawdown then a shut-in (no threshold gradient) equals the
    superposition of the infinite-acting drawdown solution."""
    case = REF["buildup"]
    tp = case["tp"]
    # 16 output times per decade; every fourth one is a reference time
    draw = np.logspace(0.0, 4.0, 65)
    shut = tp * (1.0 + np.logspace(-2.0, 2.0, 65))
    tD = np.concatenate([draw, shut])
    np.testing.assert_allclose(np.concatenate([draw[::4], shut[::4]]), case["tD"], rtol=1e-12)
    qD = np.where(tD <= tp * (1 + 1e-12), 1.0, 0.0)
    got = f1(tD, qD, len(tD), case["S"], case["CD"], 0.0).base
    got = np.concatenate([got[:65][::4], got[65:][::4]])
    ref = np.array(case["pwD"])
    scale = ref[16]                  # the drop at shut-in
    assert np.max(np.abs(got - ref)) < 0.03 * scale
    # late in the buildup the drop keeps falling with the reference instead
    # of settling on a level set by the extent of the grid
    np.testing.assert_allclose(got[-6:], ref[-6:], rtol=0.15)


@pytest.mark.parametrize("lmd", [0.0, 0.01, 0.3])
@pytest.mark.parametrize("shut_in", [False, True])
@pytest.mark.parametrize("CD", [50.0, 0.0])
def test_moving_boundary_material_balance(lmd, shut_in, CD):
    """The fluid produced equals what the well's storage and the reservoir
    gave up: CD p0 + sum over interior nodes of exp(2x - 2S) H p."""
    tp = 1.0e4
    tD = np.logspace(0, 4, 41)
    if shut_in:
        tD = np.concatenate([tD, tp * (1 + np.logspace(-3, 2, 41))])
    qD = np.where(tD <= tp, 1.0, 0.0)
    S = 0.3
    dts = np.diff(tD, prepend=0.0)
    yy, p = _moving._march(tD, qD, len(tD), dts, S, CD, lmd)
    np.testing.assert_array_equal(yy, f1(tD, qD, len(tD), S, CD, lmd).base)
    n = p.shape[0] - 1
    x = np.arange(1, n) * _moving.H
    stored = CD * p[0] + np.sum(np.exp(2 * x - 2 * S) * _moving.H * p[1:n])
    assert stored == pytest.approx(np.sum(qD * dts), rel=1e-8)


# model25's moving-boundary well (the front found for each Laplace variable),
# from tools/oracles/movingboundary.py at 24 digits, CD 0: (lmd, S, tD, pD).
# It describes the same reservoir while the threshold's drop across the
# disturbance is small, lmd sqrt(tD) up to about 0.035; beyond, the Laplace
# front and the front in time part (1.8 % at lmd 1e-2, tD 1e3).
EARLY_FRONT = [
    (1e-3, 0.0, 10.0, 1.6558347196499812), (1e-3, 0.0, 100.0, 2.739552575253021),
    (1e-3, 0.0, 1e3, 3.913889122206001), (1e-2, 0.0, 10.0, 1.6987241490336153),
    (1e-3, 1.0, 10.0, 2.581358522689469), (1e-3, 1.0, 100.0, 3.72711157393978),
]


@pytest.mark.parametrize("lmd, S, t, expected", EARLY_FRONT)
def test_threshold_gradient_front_against_the_analytic_moving_boundary(lmd, S, t, expected):
    """Where the threshold's drop is small the numerical front and the
    analytic moving-boundary well agree within the implicit step's 0.5 %."""
    tD = np.logspace(-3, 4, 141)
    p = f1(tD, np.ones_like(tD), len(tD), S, 0.0, lmd).base
    assert np.interp(np.log(t), np.log(tD), p) == pytest.approx(expected, rel=5e-3)


@pytest.mark.parametrize("lmd", [1e-3, 1e-2])
@pytest.mark.parametrize("S, CD", [(0.0, 0.0), (2.0, 100.0)])
def test_threshold_gradient_front_does_not_depend_on_the_grid_start(lmd, S, CD):
    """The drawdown at late times is the same whether the time grid starts
    at tD 1e-3 or at tD 1 (a front dragged one node per step gave 6,582
    against 11.36 at tD 1e7 for lmd 1e-3), and a finer grid moves it by no
    more than the implicit step's own error."""
    times = [1e4, 1e5, 1e7]

    def at(start, per_decade, lmd=lmd):
        tD = np.logspace(start, 7, int(round((7 - start) * per_decade)) + 1)
        p = f1(tD, np.ones_like(tD), len(tD), S, CD, lmd).base
        return np.interp(np.log(times), np.log(tD), p)
    base = at(0, 20)
    np.testing.assert_allclose(at(-3, 20), base, rtol=5e-3)
    np.testing.assert_allclose(at(0, 80), base, rtol=5e-3)
    # the threshold adds at most lmd times the front's radius to the
    # homogeneous drop, and the front stays inside the homogeneous well's
    # radius of investigation 2 sqrt(tD e^2S)
    free = at(0, 20, 0.0)
    assert np.all(base > free)
    assert np.all(base - free < lmd * 2 * np.sqrt(np.array(times)) * np.exp(S) + 1e-9)


@pytest.mark.parametrize("lmd", [0.001, 0.01, 0.1, 0.5])
@pytest.mark.parametrize("CD", [100.0, 0.0])
def test_threshold_gradient_buildup_never_falls_again(lmd, CD):
    """After a shut-in the pressure drop of the well only recovers: fluid
    stops where the gradient falls below the threshold, and a residual drop
    stays. A higher threshold gives a higher drawdown."""
    tp = 1.0e4
    tD = np.concatenate([np.logspace(0, 4, 41), tp * (1 + np.logspace(-3, 3, 61))])
    qD = np.where(tD <= tp, 1.0, 0.0)
    p = f1(tD, qD, len(tD), 0.0, CD, lmd).base
    build = p[40:]
    assert np.all(np.diff(build) <= 1e-6 * build[0])
    assert 0.0 < build[-1] < build[0]
    # Long after the shut-in the fluid has stopped where the gradient is the
    # threshold: the residual drop is the wedge lmd (R - r) out to the front
    # R that holds the volume produced, lmd (R^3/6 - R/2 + 1/3) + CD lmd (R - 1)
    # = tp (mass balance on the well radius), at the well lmd (R - 1).
    wedge = lambda R: lmd * (R ** 3 / 6 - R / 2 + 1 / 3) + CD * lmd * (R - 1) - tp  # noqa: E731
    R = optimize.brentq(wedge, 1.0, 1e7)
    if lmd >= 0.01:  # (at 1e-3 the last time is still recovering toward it)
        assert build[-1] == pytest.approx(lmd * (R - 1), rel=0.02)
    free = f1(tD, qD, len(tD), 0.0, CD, 0.0).base
    assert np.all(p[10:41] > free[10:41]) and build[-1] > free[-1]


def test_rate_steps_in_the_linear_case():
    """Two producing rates: the drop follows q1 p(t) + (q2 - q1) p(t - t1)."""
    case = CASES["infinite_s0"]
    tD = np.array(case["tD"][:21])              # up to 1e5
    ref = dict(zip(case["tD"], case["pwD"]))
    qD = np.where(tD <= 1e3 * (1 + 1e-12), 1.0, 3.0)
    base = f1(tD, np.ones_like(tD), len(tD), 0.0, 100.0, 0.0).base
    got = f1(tD, qD, len(tD), 0.0, 100.0, 0.0).base
    before = tD <= 1e3 * (1 + 1e-12)
    np.testing.assert_array_equal(got[before], base[before])
    assert got[-1] == pytest.approx(ref[tD[-1]] + 2 * np.interp(
        math.log(tD[-1] - 1e3), np.log(case["tD"]), case["pwD"]), rel=0.03)


def test_output_length_and_single_step():
    tD = np.array([10.0])
    for fn, extra in ((Gastrel.f3, (0.0, 100.0)), (Gastrel.f2, (0.0, 100.0))):
        out = fn(tD, np.ones(1), 4, 0.0, 5.0, *extra)
        assert len(out) == 4 and out[1] == out[2] == out[3] == 0.0 and 0 < out[0] < 2.0
    out = f1(tD, np.ones(1), 3, 0.0, 5.0, 0.01)
    assert len(out) == 3 and out.base[1:].tolist() == [0.0, 0.0] and out[0] > 0.0


def test_front_search_is_bounded(monkeypatch):
    monkeypatch.setattr(_moving, "MAX_ATTEMPTS", 3)
    with pytest.raises(FrontSearchError, match="no front found"):
        f1(np.array([1e6]), np.ones(1), 1, 0.0, 1.0, 0.0)
    monkeypatch.setattr(_moving, "MAX_ATTEMPTS", 10000)
    monkeypatch.setattr(_moving, "NE_MAX", 40)
    with pytest.raises(FrontSearchError, match="passed 40 nodes"):
        f1(np.array([1e6]), np.ones(1), 1, 0.0, 1.0, 0.0)


def test_singular_closed_system_is_an_error_not_a_guess():
    """Strong injection with stress sensitivity drops every row of the closed
    circle's storage term; the system then has no unique solution."""
    tD = np.logspace(0, 10, 200)
    with pytest.raises(ZeroDivisionError, match="singular"):
        Gastrel.f2(tD, -50.0 * np.ones(200), 200, 0.0, 1.0, 1.0, 50.0)


T = np.array([1.0, 10.0, 100.0])
Q = np.ones(3)
F3_OK = dict(tD=T, qD=Q, num=3, S=0.0, CD=10.0, gammaD=0.0, reD=100.0)

# (changes to a valid f3 call, expected error, text in the message)
F3_ERRORS = [
    (dict(tD=[1.0, 10.0, 100.0]), TypeError, "buffer"),
    (dict(tD=np.array([1, 10, 100])), ValueError, "dtype"),
    (dict(qD=np.ones((3, 1))), ValueError, "dimensions"),
    (dict(num="3"), TypeError, "integer"),
    (dict(S="0"), TypeError, "real number"),
    (dict(reD=1.0), ValueError, "reD must be above 1"),
    (dict(reD=-5.0), ValueError, "reD must be above 1"),
    (dict(reD=float("nan")), ValueError, "finite"),
    (dict(CD=-1.0), ValueError, "storage"),
    (dict(tD=np.array([0.0, 1.0, 2.0])), ZeroDivisionError, "tD\\[0\\] is 0"),
    (dict(tD=np.array([1.0, 1.0, 2.0])), ZeroDivisionError, "are equal"),
    (dict(tD=np.array([1.0, 3.0, 2.0])), ValueError, "must increase"),
    (dict(tD=np.array([1.0, np.inf, 2.0])), ValueError, "finite"),
    (dict(qD=np.array([1.0, np.nan, 1.0])), ValueError, "finite"),
    (dict(qD=np.ones(2)), IndexError, "Out of bounds"),
    (dict(num=2), IndexError, "Out of bounds"),
    (dict(num=-1), ValueError, "negative"),
    (dict(tD=np.zeros(0), qD=np.zeros(0)), IndexError, "Out of bounds"),
]


@pytest.mark.parametrize("change, error, text", F3_ERRORS)
def test_solver_argument_errors(change, error, text):
    kwargs = dict(F3_OK, **change)
    with pytest.raises(error, match=text):
        Gastrel.f3(**kwargs)
    if "gammaD" not in change and "reD" not in change:
        args = dict(kwargs)
        args.pop("gammaD")
        args.pop("reD")
        with pytest.raises(error, match=text):
            f1(args["tD"], args["qD"], args["num"], args["S"], args["CD"], 0.01)


def test_solver_call_forms():
    by_position = Gastrel.f2(T, Q, 3, 0.0, 10.0, 0.0, 100.0).base
    np.testing.assert_array_equal(Gastrel.f2(**dict(F3_OK)).base, by_position)
    with pytest.raises(TypeError, match="exactly 7 positional arguments"):
        Gastrel.f3(T, Q, 3, 0.0, 10.0, 0.0)
    with pytest.raises(TypeError, match="unexpected keyword argument 'red'"):
        Gastrel.f3(T, Q, 3, 0.0, 10.0, 0.0, red=100.0)
    with pytest.raises(TypeError, match="multiple values for keyword argument 'S'"):
        Gastrel.f3(T, Q, 3, 0.0, 10.0, 0.0, 100.0, S=1.0)
    with pytest.raises(ValueError, match="threshold gradient"):
        f1(T, Q, 3, 0.0, 10.0, -0.1)
