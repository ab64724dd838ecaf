import math

import numpy
import pytest

from Brinnet import Data_Check, Derivative, tdata


@pytest.mark.parametrize("t0, t1, F, count", [
    (0.001, 100.0, 15, 76),
    (1.0, 1.05, 15, 1),                      # N = 0: just the end time
    (1.0, 10 ** (2.5 / 15), 15, 3),          # c = 2.5 goes to the even N = 2
    (1.0, 10 ** (3.5 / 15), 15, 5),          # c = 3.5 goes to 4
])
def test_time_nodes(t0, t1, F, count):
    nodes = tdata(t0, t1, F).base
    assert nodes.size == count and nodes[-1] == t1
    if count > 2:
        assert nodes[0] == t0
        ratio = nodes[1:-1] / nodes[:-2]
        numpy.testing.assert_allclose(ratio, 10 ** (1 / F), rtol=1e-14)
    if (t0, t1, F) == (0.001, 100.0, 15):
        assert nodes[15] == pytest.approx(0.01, rel=1e-13)


@pytest.mark.parametrize("args, error", [
    ((1.0, 10.0, 0), ZeroDivisionError),
    ((0.0, 10.0, 15), ZeroDivisionError),
    ((1.0, -1.0, 15), ValueError),
    ((1e-300, 1e300, 2 ** 30), ValueError),  # absurd node count refused
])
def test_time_node_failures(args, error):
    with pytest.raises(error):
        tdata(*args)


@pytest.mark.parametrize("x, flag, values, positions", [
    ([1, math.nan, 3, math.inf], 0, [1, 3], [0, 2]),
    ([3, 1, 2, 2], 1, [1, 2, 3], None),
    ([-1, 5], 1, [5], [1]),
    ([4, 4], 1, [], []),
    ([4, 4, 4], 1, [], []),
    ([2, math.nan], 1, [], []),
    ([0, 0, 1], 1, [0, 1], None),
    ([7.5], 1, [7.5], [0]),
    ([], 0, [], []),
    ([math.nan], 0, [], []),
])
def test_data_check(x, flag, values, positions):
    newx, index = Data_Check(numpy.array(x, dtype=float), flag)
    assert newx.base.tolist() == values
    if positions is not None:
        assert index.base.tolist() == positions
    assert numpy.array(x, dtype=float)[index.base].tolist() == values


def test_derivative_examples():
    X, Y, D, P = Derivative(numpy.array([0.0, 1.0, 2.0]), numpy.array([0.0, 5.0, 9.0]), 15)
    assert X.base.tolist() == [1.0, 2.0] and Y.base.tolist() == [5.0, 9.0]
    assert D.base.tolist() == [4.0, 6.0] and P.base.tolist() == [1, 2]
    x = numpy.concatenate([[0.0], numpy.arange(10, 1001) / 1000.0])
    X, Y, D, P = Derivative(x, x, 15)
    assert X.size == 30 and X[0] == 0.01 and X[-1] == 1.0 and X[-2] == pytest.approx(0.896)
    # unsorted input keeps its positions
    X, Y, D, P = Derivative(numpy.array([3.0, 1.0, 2.0]), numpy.array([30.0, 10.0, 20.0]), 1000)
    assert X.base.tolist() == [1.0, 2.0, 3.0] and P.base.tolist() == [1, 2, 0]


def test_derivative_is_exact_on_parabolas():
    # x dy/dx of x^2 is 2 x^2; the three-point formula is exact on parabolas
    x = numpy.logspace(-2, 2, 41)
    D = Derivative(x, x ** 2, 2147483647)[2].base
    numpy.testing.assert_allclose(D[1:-1], 2 * x[1:-1] ** 2, rtol=1e-11)


def test_derivative_needs_two_points():
    with pytest.raises(IndexError):
        Derivative(numpy.array([0.0, 3.0]), numpy.array([0.0, 1.0]), 15)
    with pytest.raises(IndexError):
        Derivative(numpy.array([1.0, 2.0]), numpy.array([1.0]), 15)
