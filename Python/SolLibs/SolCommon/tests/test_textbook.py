"""The textbook residuals of the Python engines: the window log derivative
against closed forms, the residuals' definition and the refused form names."""
import math

import numpy
import pytest

from SolCommon import textbook


@pytest.mark.parametrize("name, y, expected", [
    # semilog straight line: x dy/dx = m everywhere inside the window's reach
    ("radial", lambda x: 0.7 * numpy.log(x) + 3.0, lambda x, y: numpy.full_like(x, 0.7)),
    # power law: x dy/dx = n y
    ("storage", lambda x: 2.0 * x, lambda x, y: y),
    ("linear flow", lambda x: 2.0 * x ** 0.5, lambda x, y: 0.5 * y),
])
def test_log_derivative_of_closed_forms(name, y, expected):
    x = numpy.logspace(-2, 3, 81)
    values = y(x)
    d = textbook.log_derivative(x, values)
    inner = slice(5, -5)
    numpy.testing.assert_allclose(d[inner], expected(x, values)[inner], rtol=0.02, err_msg=name)


def test_log_derivative_agrees_with_a_central_difference_on_smooth_data():
    x = numpy.logspace(-1, 2, 200)
    y = numpy.log1p(x) + 0.1 * x ** 0.3
    d = textbook.log_derivative(x, y)
    reference = x * numpy.gradient(y, x)
    numpy.testing.assert_allclose(d[10:-10], reference[10:-10], rtol=0.02)


def test_residuals_are_weighted_log_pressure_and_log_derivative_terms():
    x = numpy.logspace(-1, 2, 31)
    measured = 0.5 * numpy.log(x) + 5.0
    model = measured * 1.01
    r, used = textbook.residuals(x, measured, model)
    assert used.all()
    numpy.testing.assert_allclose(r, math.log(1.01), rtol=1e-9)
    assert textbook.misfit(x, measured, model) == pytest.approx(float(numpy.sum(r ** 2)))
    weighted, _ = textbook.residuals(x, measured, model, (50.0, 2.0))
    numpy.testing.assert_allclose(weighted[:31], 50 * r[:31], rtol=1e-12)
    numpy.testing.assert_allclose(weighted[31:], 2 * r[31:], rtol=1e-12)


@pytest.mark.parametrize("given, expected", [
    (None, (1.0, 1.0)), ([54.6, 1], (54.6, 1.0)), ([1], ValueError), ([1, 0], ValueError),
    ([1, None], ValueError), ("ab", ValueError), ([1, float("nan")], ValueError)])
def test_the_weights_key_gives_two_positive_weights_or_is_refused(given, expected):
    request = {} if given is None else {"Obj_weights": given}
    if expected is ValueError:
        with pytest.raises(ValueError):
            textbook.weights_of(request)
    else:
        assert textbook.weights_of(request) == expected


def test_points_without_positive_values_are_left_out_and_none_left_is_infinite():
    x = numpy.logspace(-1, 2, 31)
    measured = 0.5 * numpy.log(x) + 5.0
    model = measured.copy()
    model[3] = -1.0
    model[4] = math.nan
    _, used = textbook.residuals(x, measured, model)
    assert not used[3] and not used[4] and not used[31 + 3] and used[10]
    assert textbook.misfit(x, measured, -measured) == math.inf


def test_the_form_key_selects_or_is_refused():
    assert textbook.wants_textbook({"Obj_form": "textbook"})
    assert not textbook.wants_textbook({})
    with pytest.raises(ValueError):
        textbook.wants_textbook({"Obj_form": "own"})
    assert textbook.wants_pressure({"Obj_form": "pressure"})
    assert not textbook.wants_textbook({"Obj_form": "pressure"})
    assert not textbook.wants_pressure({"Obj_form": "textbook"}) and not textbook.wants_pressure({})
    with pytest.raises(ValueError):
        textbook.wants_pressure({"Obj_form": "own"})
