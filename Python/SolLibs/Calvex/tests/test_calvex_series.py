"""Power nodes, log derivative, interpolation, smoothing, 4x4 solve, tick labels."""

import math

import numpy as np
import pytest
from scipy.signal import savgol_filter

from Calvex import Derivative, Interpolation, LineSolve, Nodes, Smooth, Tick

A = np.array


# --- Power nodes -------------------------------------------------------------------

def test_power_nodes_three_decades():
    t = Nodes.PowerNodes(0.001, 1000.0, 15).base
    assert t.size == 91 and t[0] == 0.001 and t[-1] == 1000.0
    assert t[1] / t[0] == 1.1659144011798317
    # repeated multiplication by the ratio, not powers of it
    r = 10.0 ** (1.0 / 15)
    expected = [0.001]
    for _ in range(89):
        expected.append(r * expected[-1])
    assert t[:90].tolist() == expected


@pytest.mark.parametrize("t_min, t_max, f, expected", [
    (1.0, 2.0, 10, [1.0, 1.2589254117941673, 1.5848931924611136, 2.0]),
    (5.0, 5.0, 7, [5.0]),
    (1.0, 10 ** 0.25, 2, [10 ** 0.25]),        # m = 0.5 rounds to 0: one node
    (1.0, 10 ** 1.25, 2, [1.0, 3.1622776601683795, 10 ** 1.25]),  # m = 2.5 rounds to 2
    (1.0, 10 ** 1.75, 2, 5),                    # m = 3.5 rounds to 4
    (-1.0, -10.0, 2, [-1.0, -3.1622776601683795, -10.0]),
])
def test_power_nodes_counts_and_values(t_min, t_max, f, expected):
    t = Nodes.PowerNodes(t_min, t_max, f).base
    if isinstance(expected, int):
        assert t.size == expected
    else:
        assert t.tolist() == pytest.approx(expected, rel=1e-15)


def test_power_nodes_descending():
    t = Nodes.PowerNodes(1000.0, 0.001, -15).base
    assert t.size == 91 and t[0] == 1000.0 and t[-1] == 0.001
    assert t[1] / t[0] == pytest.approx(0.8576958985908941, rel=1e-15)


@pytest.mark.parametrize("t_min, t_max, f, error", [
    (1.0, 10.0, 0, ZeroDivisionError),
    (0.0, 10.0, 0, ZeroDivisionError),
    (0.0, 10.0, 5, ZeroDivisionError),
    (-1.0, 10.0, 5, ValueError),       # NaN span
    (1.0, 0.0, 5, OverflowError),      # minus infinite span
    (10.0, 1.0, 1, IndexError),        # rounds to -1: no node
    (100.0, 1.0, 1, ValueError),       # negative count
    (1.0, 10.0, 2 ** 31 - 1, ValueError),  # two billion nodes: refused, not laid out
])
def test_power_nodes_errors(t_min, t_max, f, error):
    with pytest.raises(error):
        Nodes.PowerNodes(t_min, t_max, f)


# --- Log derivative -------------------------------------------------------------------

def test_log_derivative_of_ln_x_bit_exact():
    x = np.arange(1.0, 11.0)
    y = A([math.log(v) for v in range(1, 11)])
    newx, newy, d, idx = Derivative.LogDerivative(x, y, 10)
    assert newx.base.tolist() == [1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 10.0]
    assert idx.base.tolist() == [0, 1, 2, 3, 5, 7, 9] and idx.base.dtype == np.int32
    assert d.base.tolist() == [0.6931471805599453, 1.0986122886681098, 1.0397207708399179,
                               1.0374622652768581, 1.0397207708399177, 1.0216512475319819,
                               1.0041459809139457]
    assert newy.base.tolist() == y[[0, 1, 2, 3, 5, 7, 9]].tolist()


@pytest.mark.parametrize("x, y, f, kept, index, deriv", [
    ([1.0, 10.0, 10.5], [0.0, 1.0, 2.0], 1, [1.0, 10.0, 10.5], [0, 1, 2],
     [0.1111111111111111, 19.005847953216374, 20.5]),
    ([5.0, -1.0, 0.0, 2.0, 1.0, 20.0], [50.0, -10.0, 0.0, 20.0, 10.0, 200.0], 1,
     [1.0, 20.0], [4, 5], [10.0, 105.0]),
    ([1.0, 2.0, 4.0, 8.0, 16.0], [1.0, 4.0, 16.0, 64.0, 256.0], 100,
     [1.0, 2.0, 4.0, 8.0, 16.0], [0, 1, 2, 3, 4], [3.0, 8.0, 32.0, 128.0, 288.0]),
    # repeated x never kept twice; NaN sorts last and is never kept
    ([1.0, 1.0, 10.0, 10.0, np.nan], [0.0, 0.0, 1.0, 1.0, 5.0], 1, [1.0, 10.0], None, None),
    # negative Filtration keeps every point after the first positive one
    ([3.0, 1.0, 2.0], [3.0, 1.0, 2.0], -2, [1.0, 2.0, 3.0], [1, 2, 0], [1.0, 2.0, 2.5]),
])
def test_log_derivative_cases(x, y, f, kept, index, deriv):
    newx, _, d, idx = Derivative.LogDerivative(A(x), A(y), f)
    assert newx.base.tolist() == kept
    if index is not None:
        assert idx.base.tolist() == index
    if deriv is not None:
        assert d.base.tolist() == deriv


def test_log_derivative_thinning_follows_the_last_kept_point():
    x = np.logspace(-3, 3, 992)
    newx = Derivative.LogDerivative(x, np.log(x), 5)[0].base
    ratios = newx[1:-1] / newx[:-2]
    assert np.all(ratios >= 10 ** 0.2) and newx[-1] == x[-1]
    assert np.all(np.diff(newx) > 0)


@pytest.mark.parametrize("x, y, f, error", [
    ([], [], 10, IndexError),
    ([1.0, 2.0, 3.0], [1.0, 2.0], 10, IndexError),
    ([1.0, 2.0, 3.0], [1.0, 2.0, 3.0], 0, ZeroDivisionError),
    ([5.0], [1.0], 10, IndexError),
    ([-1.0, -2.0, 0.0], [1.0, 2.0, 3.0], 10, IndexError),
    ([2.0, 2.0, 2.0], [1.0, 2.0, 3.0], 10, IndexError),
])
def test_log_derivative_errors(x, y, f, error):
    with pytest.raises(error):
        Derivative.LogDerivative(A(x, dtype=float), A(y, dtype=float), f)


# --- Interpolation -----------------------------------------------------------------------

@pytest.mark.parametrize("x, y, nxy, x0, expected", [
    ([1, 2, 3], [10, 20, 30], 3, [0, 1, 1.5, 3, 4], [10, 10, 15, 30, 30]),
    ([0, 1, 1, 2], [0, 5, 7, 9], 4, [1.0, 1.5], [5, 8]),   # first qualifying interval
    ([3, 2, 1], [1, 2, 3], 3, [3, 2, 0, 3.5], [1, 1, 1, 3]),  # descending: no interpolation
    ([0, 2, 1, 3], [0, 2, 4, 6], 4, [0.5, np.nan], [0.5, 0.0]),
    ([0, 1, 2, 100], [0, 10, 20, 0], 3, [1.5, 50.0], [15, 20]),  # rows past numx_y ignored
    ([0, 1, 2, 3], [0, 1, 2, 9], 0, [5.0, 2.0], [9, 0]),          # upper end is x[-1]
    ([1, 2], [1, 2], 2, [], []),
])
def test_interp1_cases(x, y, nxy, x0, expected):
    x0 = A(x0, dtype=float)
    r = Interpolation.Interp1(A(x, dtype=float), A(y, dtype=float), nxy, x0, x0.size)
    assert r.base.tolist() == pytest.approx(expected, rel=1e-15)


def test_interp1_matches_numpy_on_a_plain_table():
    x = np.linspace(0.0, 5.0, 40)
    y = np.sin(x)
    x0 = np.linspace(-1.0, 6.0, 301)
    r = Interpolation.Interp1(x, y, x.size, x0, x0.size).base
    assert np.allclose(r, np.interp(x0, x, y), rtol=0, atol=1e-15)


@pytest.mark.parametrize("nxy, nx0", [(5, 1), (3, 2)])
def test_interp1_reads_past_a_buffer(nxy, nx0):
    with pytest.raises(IndexError):
        Interpolation.Interp1(A([1.0, 2.0, 3.0]), A([1.0, 2.0, 3.0]), nxy, A([2.5]), nx0)


# --- Smoothing -------------------------------------------------------------------------

def test_smooth_filter_window_and_outliers():
    rng = np.random.default_rng(3)
    y = np.linspace(0.0, 10.0, 100) + rng.normal(0.0, 0.05, 100)
    y[40] += 5.0
    fity, index = Smooth.Smooth_Filter(y, 9, 3.0)
    ref = savgol_filter(y, 9, polyorder=1)
    assert np.allclose(fity.base, ref, rtol=0, atol=1e-12)
    std = math.sqrt(np.sum((y - ref) ** 2) / y.size)
    assert index.base.dtype == np.int32
    assert index.base.tolist() == np.flatnonzero(3.0 * std > np.abs(y - ref)).tolist()
    assert 40 not in index.base.tolist()


@pytest.mark.parametrize("n, window, used", [(10, 7, 5), (100, 1, 2), (100, 0, 2), (3, 9, 2)])
def test_smooth_filter_window_clamp(n, window, used):
    y = np.cos(np.arange(float(n)))
    fity = Smooth.Smooth_Filter(y, window, 1.0)[0].base
    assert np.array_equal(fity, savgol_filter(y, used, polyorder=1))


@pytest.mark.parametrize("y, cstd", [(np.zeros(20), 1.0), (np.r_[np.arange(9.0), np.nan], 2.0),
                                     (np.arange(20.0) ** 2, np.nan)])
def test_smooth_filter_lists_nothing(y, cstd):
    assert Smooth.Smooth_Filter(y, 5, cstd)[1].size == 0


def test_smooth_filter_tiny_cstd_is_clamped():
    y = np.random.default_rng(8).normal(size=2000)
    index = Smooth.Smooth_Filter(y, 7, 0.0)[1].base
    resid = y - savgol_filter(y, 7, polyorder=1)
    std = math.sqrt(np.sum(resid ** 2) / y.size)
    assert index.tolist() == np.flatnonzero(0.001 * std > np.abs(resid)).tolist()
    assert 0 < index.size < 20
    assert index.tolist() == Smooth.Smooth_Filter(y, 7, -5.0)[1].base.tolist()


# --- 4x4 solve -------------------------------------------------------------------------

@pytest.mark.parametrize("a, b, expected", [
    (np.eye(4), 2.0, -0.5),
    (np.diag([1.0, 2.0, 3.0, 4.0]), 1.0, -0.48),
    ([[2, 1, 0, 0], [1, 3, 1, 0], [0, 1, 4, 1], [0, 0, 1, 5]], 1.0, -1.103896103896104),
    ([[4, 1, 2, 0.5], [1, 5, 1, 2], [2, 1, 6, 1], [0.5, 2, 1, 7]], 2.5, -5.551010587102984),
])
def test_solve4_examples(a, b, expected):
    a = A(a, dtype=float)
    y = LineSolve.Solve4(a, b)
    assert y == pytest.approx(expected, rel=1e-14)
    # independent: -B / (sum of the entries of the inverse)
    assert y == pytest.approx(-b / np.linalg.inv(a).sum(), rel=1e-12)
    # the five-unknown system it solves
    m = np.zeros((5, 5))
    m[:4, :4] = a
    m[:4, 4] = 1.0
    m[4, :4] = 1.0
    assert y == pytest.approx(np.linalg.solve(m, [0, 0, 0, 0, b])[4], rel=1e-12)


def test_solve4_uses_the_leading_block_and_fails_cleanly():
    big = np.arange(25.0).reshape(5, 5) + 10 * np.eye(5)
    assert LineSolve.Solve4(big, 1.5) == LineSolve.Solve4(np.ascontiguousarray(big[:4, :4]), 1.5)
    with pytest.raises(ZeroDivisionError):
        LineSolve.Solve4(np.diag([1.0, -1.0, 1.0, -1.0]), 1.0)
    for shape in [(3, 3), (4, 3), (3, 4), (2, 5)]:
        with pytest.raises(IndexError):
            LineSolve.Solve4(np.ones(shape), 1.0)


# --- Tick labels -----------------------------------------------------------------------

@pytest.mark.parametrize("args, expected", [
    ((0, 87, 5, 10, -1, 1, 1, 0), [0.0, 87.5, 12.5, 7, 0.5]),
    ((87, 0, 5, 10, -1, 1, 1, 0), [0.0, 87.5, 12.5, 7, 0.5]),
    ((0, 87, 8, 8, -1, 1, 1, 0), [0.0, 0.0, 0.0, 0, 0.0]),
    ((0, 25, 6, 6, -1, 1, 1, 0), [0.0, 25.0, 5.0, 5, 0.0]),
    ((0, 25, 11, 11, -1, 1, 1, 0), [0.0, 25.0, 1.0, 25, 0.0]),
    ((0, 87, 1, 1, -1, 1, 1, 0), [0.0, 90.0, 90.0, 1, 3.0]),
    ((-3.2, 7.9, 4, 12, -1, 1, 1, 0), [-4.0, 8.0, 2.0, 6, 0.8999999999999995]),
    ((0.013, 0.0271, 3, 8, 1, -1, 1, 0), [0.015, 0.027, 0.003, 4, 0.0020999999999999994]),
    ((1, 1000, 2, 30, -1, 1, 0, 0), [0.0, 3.0, 1.0, 3, 0.0]),
    ((-5, 0.2, 2, 5, -1, 1, 0, 0), [-1.0, 1.0, 1.0, 2, 0.6020599913279624]),
    ((3, 3, 2, 5, -1, 1, 1, 0), [0.0, 0.0, 0.0, 0, 0.0]),
    ((0, 100, 2, 5, -1, 1, 0, 0), [0.0, 0.0, 0.0, 0, 0.0]),
    ((math.nan, 1, 2, 5, -1, 1, 1, 0), [0.0, 0.0, 0.0, 0, 0.0]),
])
def test_tick_label_examples(args, expected):
    result = Tick.TickLabel(*args)
    assert result == expected
    assert type(result[3]) is int


def test_tick_label_window_swaps_after_clamping():
    # minnum 40, maxnum 50 -> window 30..40; 0..3.5 with step 0.1 gives 35 segments
    assert Tick.TickLabel(0, 3.5, 40, 50, -1, 1, 1, 0) == [0.0, 3.5, 0.1, 35, 0.0]


def test_tick_label_table_print(capsys):
    Tick.TickLabel(1, 1000, 2, 30, -1, 1, 0, 1)
    lines = capsys.readouterr().out.splitlines()
    assert lines[0] == "%3s %3s %16s %16s %16s %16s" % ("m", "num", "xmin", "xmax", "minf", "step")
    assert len(lines) == 10
    assert lines[-1] == "%3i %3i %16.6E %16.6E %16.6E %16.6E" % (8, 3, 0.0, 3.0, 0.0, 1.0)
    Tick.TickLabel(0, 87, 8, 8, -1, 1, 1, 1)  # fallback fails: rows still printed
    assert len(capsys.readouterr().out.splitlines()) == 31
