from fractions import Fraction
from math import factorial

import numpy
import pytest
from scipy.special import exp1, k0

from Brinnet import LN2, STEHFEST_WEIGHTS, StehfestP, StehfestQ


def exact_weights(N=8):
    out = []
    for i in range(1, N + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, N // 2) + 1):
            total += Fraction(k ** (N // 2) * factorial(2 * k),
                              factorial(N // 2 - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        out.append((-1) ** (i + N // 2) * total)
    return out


def test_weights_are_the_nearest_doubles_of_the_exact_fractions():
    exact = exact_weights()
    assert [float(v) for v in exact] == list(STEHFEST_WEIGHTS)
    assert sum(exact) == 0 and sum(v / (i + 1) for i, v in enumerate(exact)) == 1


T = numpy.array([0.3, 1.0, 4.0, 30.0, 500.0, 1e4])
# The eight weights sum to 5.4e4 in size while their sum is 0: inverting exact
# transforms (1/s) rounds to about 5.4e4 u = 6e-12 of the value, not to 1e-12.
STEHFEST_ROUNDING = 1e-11


@pytest.mark.parametrize("laplace, exact, rtol", [
    (lambda s, xD: 1.0 / s, lambda t: numpy.ones_like(t), STEHFEST_ROUNDING),
    (lambda s, xD: 1.0 / s ** 2, lambda t: t, 2e-4),               # 1.00015406 t
    (lambda s, xD: 1.0 / (s + 1.0), lambda t: numpy.exp(-t), None),
    (lambda s, xD: k0(numpy.sqrt(s)) / s, lambda t: 0.5 * exp1(1.0 / (4.0 * t)), 2e-3),
])
def test_pressure_inversion_against_exact_inverses(laplace, exact, rtol):
    result = StehfestP(laplace, None, T)
    if rtol is None:
        # e^-t: N = 8 is accurate to about 2e-3 of the value near t = 1 and
        # loses the far tail, where the value itself is below 1e-3
        numpy.testing.assert_allclose(result[:3], exact(T[:3]), atol=2e-3)
        assert result[1] == pytest.approx(0.36715799, abs=5e-9)
    else:
        numpy.testing.assert_allclose(result, exact(T), rtol=rtol)


def test_one_model_call_with_eight_abscissae_per_time_in_time_order():
    seen = []

    def model(s, xD):
        seen.append(numpy.array(s))
        return 1.0 / s

    StehfestP(model, {"a": 1}, numpy.array([2.0, 4.0]))
    assert len(seen) == 1
    expected = [k * (LN2 / 2.0) for k in range(1, 9)] + [k * (LN2 / 4.0) for k in range(1, 9)]
    numpy.testing.assert_array_equal(seen[0], expected)
    assert StehfestP(model, None, numpy.zeros(0)).size == 0 and len(seen) == 2


def test_rate_inversion_writes_its_transform_back_and_inverts_it():
    arrays = []

    def model(s, xD):
        arrays.append(1.0 / s)
        return arrays[-1]

    t = numpy.array([0.5, 2.0])
    numpy.testing.assert_allclose(StehfestQ(model, None, t), 1.0, rtol=STEHFEST_ROUNDING)
    s = numpy.concatenate([k * LN2 / t[j] for j in range(2) for k in [numpy.arange(1, 9)]])
    numpy.testing.assert_allclose(arrays[0], 1.0 / s, rtol=1e-15)  # 1/(s^2 * (1/s))


def test_failures():
    called = []

    def model(s, xD):
        called.append(1)
        return 1.0 / s

    with pytest.raises(ZeroDivisionError):
        StehfestP(model, None, numpy.array([1.0, 0.0]))
    assert not called  # refused before the model runs
    with pytest.raises(TypeError, match="Expected dict, got list"):
        StehfestP(model, [1], numpy.array([1.0]))
    with pytest.raises(IndexError):
        StehfestP(lambda s, xD: numpy.ones(7), None, numpy.array([1.0]))
    with pytest.raises(ZeroDivisionError):
        StehfestQ(lambda s, xD: numpy.zeros(s.size), None, numpy.array([1.0]))
    with pytest.raises(ValueError):
        StehfestP(lambda s, xD: numpy.ones((8, 1)), None, numpy.array([1.0]))
    with pytest.raises(RuntimeError, match="model failed"):
        StehfestP(lambda s, xD: (_ for _ in ()).throw(RuntimeError("model failed")), None,
                  numpy.array([1.0]))
    # longer answers are fine; the extra values are ignored
    assert StehfestP(lambda s, xD: numpy.concatenate([1.0 / s, [numpy.nan]]), None,
                     numpy.array([1.0]))[0] == pytest.approx(1.0, rel=STEHFEST_ROUNDING)


def test_a_model_with_an_inversion_plan_has_its_rate_inverted_with_the_plan():
    """A model carrying InversionShares_Function (the program's members) has
    its rate summed with the plan's terms over and away from a storage
    change, blended as away + w (over - away); here F = (s + 1)/s^2, whose
    rate 1/(s^2 F) = 1/(s + 1) is e^-t."""
    from Brinnet._stehfest import stehfest_weights

    assert [float(v) for v in exact_weights(12)] == list(stehfest_weights(12))
    t = numpy.array([0.3, 1.0, 4.0, 2.0])
    plans = [(12, 8, 1.0), (12, 8, 0.0), (12, 8, 0.25), (12, 12, 1.0)]

    def model(s, xD):
        return (s + 1.0) / (s * s)
    model.InversionShares_Function = lambda tD, xD: plans[: len(tD)]

    def independent(N):
        V = [float(v) for v in exact_weights(N)]
        a = numpy.log(2.0) / t
        return a * sum(V[i] / ((i + 1) * a + 1.0) for i in range(N))

    twelve, eight = independent(12), independent(8)
    expected = numpy.array([twelve[0], eight[1], eight[2] + 0.25 * (twelve[2] - eight[2]),
                            twelve[3]])
    # the same sums in another order: roundings of terms up to 8e6 in size
    # (twelve weights times a transform near 1) leave about 1e-9
    numpy.testing.assert_allclose(StehfestQ(model, {}, t), expected, rtol=0, atol=1e-9)
    # twelve terms follow e^-t closer than eight where the plan takes them
    assert (numpy.abs(twelve / numpy.exp(-t) - 1)[[0, 3]]
            < numpy.abs(eight / numpy.exp(-t) - 1)[[0, 3]]).all()
    without = lambda s, xD: (s + 1.0) / (s * s)  # noqa: E731
    numpy.testing.assert_allclose(StehfestQ(without, {}, t), eight, rtol=0, atol=1e-9)
