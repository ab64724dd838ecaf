import json
import math

import numpy
import pytest

from Brinnet import WTM


def transform(x, y, S=1, X=1, Y=0, F=15, **data):
    fit = {"S_method": S, "X_method": X, "Y_method": Y, "Filtration": F}
    if "nexponent" in data:
        fit["nexponent"] = data.pop("nexponent")
    par = {"xdata": list(x), "ydata": list(y)}
    par.update(data)
    reply = WTM().start_Coordinate_Transformation(par, fit)
    json.dumps(reply, allow_nan=False)  # strict JSON
    return reply


def test_elapsed_time_and_pressure_change_from_the_earliest_point():
    expected = {"xdata": [1.0, 10.0], "ydata": [10.0, 20.0], "flag": 0}
    assert transform([0, 1, 10], [100, 90, 80]) == expected
    assert transform([10, 1, 0], [80, 90, 100]) == expected  # sorted by time first
    assert transform([0, 1, 10], [100, 90, 80], Y=99) == expected  # unknown code: the change
    # two samples at one time are one time: too few
    assert transform([5, 5], [1, 2]) == {"xdata": [5.0, 5.0], "ydata": [1.0, 2.0], "flag": 1}


SHUT_IN = {"Flow_Period_Time": [10, 15], "Flow_Period_Rate": [100, 0], "Flow_Period_Selected": 1}


@pytest.mark.parametrize("S, value", [
    (2, 0.5),   # Horner ratio dt / (tp + dt), tp = 10
    (3, 5.0),   # equivalent time tp dt / (tp + dt)
    (4, 0.5),   # multi-rate Horner ratio, one rate before the shut-in
    (5, 5.0),   # multi-rate equivalent time
])
def test_shut_in_times_after_one_flow_period(S, value):
    reply = transform([10, 20], [50, 60], S=S, **SHUT_IN)
    assert reply["flag"] == 0 and reply["ydata"] == [10.0]
    assert reply["xdata"] == [pytest.approx(value, rel=1e-15)]


def test_superposition_times_after_two_rates():
    # rates 100 then 50 for 10 h each, then shut in; a point 10 h into the
    # shut-in (t = 30 h, dt = 10 h)
    schedule = {"Flow_Period_Time": [10, 20, 30], "Flow_Period_Rate": [100, 50, 0],
                "Flow_Period_Selected": 2}
    horner = (20.0 / 30.0) ** 2 * (10.0 / 20.0)  # ((t-T0)/t)^(q0/q1) ((t-T1)/(t-T0))^(q1/q1)
    equivalent = 10.0 * (20.0 / 30.0) ** 2 * (20.0 / 10.0)  # dt (T1/t)^2 ((T1-T0)/(t-T0))^-1
    assert transform([20, 30], [0, 1], S=4, **schedule)["xdata"] == [pytest.approx(horner)]
    assert transform([20, 30], [0, 1], S=5, **schedule)["xdata"] == [pytest.approx(equivalent)]
    # row 6 is row 5 over a factor that does not depend on dt
    factor = 20.0 ** 2 * 10.0 ** -1
    six = transform([20, 30, 40], [0, 1, 2], S=6, **schedule)["xdata"]
    five = transform([20, 30, 40], [0, 1, 2], S=5, **schedule)["xdata"]
    numpy.testing.assert_allclose(numpy.array(five) / numpy.array(six), factor, rtol=1e-12)


def test_time_functions_and_pressure_functions():
    # X 4 (dt^-0.5) turns the order round
    reply = transform([0, 1, 4], [30, 29, 27], X=4)
    assert reply == {"xdata": [0.5, 1.0], "ydata": [3.0, 1.0], "flag": 0}
    # a power time function with its exponent; Y 5 uses it too
    reply = transform([0, 1, 4], [30, 29, 27], X=6, nexponent=2.0)
    assert reply["xdata"] == [1.0, 16.0]
    # Y 5: x^(1 - n) D / x, D the two-point derivatives 2/15 * 1 and 2/15 * (1 + 16) / 2
    reply = transform([0, 1, 4], [30, 29, 27], X=6, Y=5, nexponent=2.0)
    assert reply["ydata"] == [pytest.approx(2.0 / 15.0), pytest.approx(17.0 / 15.0 / 256.0)]
    # the exponent counts only for X 6
    assert transform([0, 1, 4], [30, 29, 27], X=1, Y=5, nexponent=2.0)["ydata"] == \
        [pytest.approx(2.0 / 3.0), pytest.approx(5.0 * (2.0 / 3.0) * 0.5 / 4.0)]
    # Y 2: the logarithmic derivative of dp = dt^2 at the inner points is 2 dt^2
    dt = numpy.geomspace(0.01, 100.0, 61)
    reply = transform(numpy.concatenate([[0.0], dt]), numpy.concatenate([[0.0], dt ** 2]), Y=2)
    x, y = numpy.array(reply["xdata"]), numpy.array(reply["ydata"])
    assert reply["flag"] == 0 and 30 < len(x) <= 61
    numpy.testing.assert_allclose(y[1:-1], 2.0 * x[1:-1] ** 2, rtol=1e-9)
    # Y 3 divides by the time, Y 6 is one minus the derivative
    three = transform(numpy.concatenate([[0.0], dt]), numpy.concatenate([[0.0], dt ** 2]), Y=3)
    numpy.testing.assert_allclose(three["ydata"][1:-1], 2.0 * x[1:-1], rtol=1e-9)
    # Y 10 with the factors missing takes 1.0 for both
    reply = transform([0, 1, 2], [10, 10.5, 11.5], Y=10)
    assert reply["ydata"] == [pytest.approx(16.0 / (28.27433388230811 * 0.25)),
                              pytest.approx(16.0 * 8.0 / (28.27433388230811 * 0.25))]
    # with them, the first point divides by zero (2 * 1 - 4 * 0.5) and goes
    with_factors = transform([0, 1, 2], [10, 10.5, 11.5], Y=10, C0t=2.0, C0p=4.0)
    assert with_factors["xdata"] == [2.0]
    assert with_factors["ydata"] == [pytest.approx(16.0 * 4.0 ** 3 / (28.27433388230811 * 4.0))]


def test_non_finite_pressure_functions_drop_their_points():
    # Y 10 at C0t s = C0p y divides by zero: that point goes, then all of them
    reply = transform([0, 1, 2], [10, 11, 12], Y=10)
    assert reply["flag"] == 3 and reply["xdata"] == [0.0, 1.0, 2.0]


SCHEDULE = {"Flow_Period_Time": [10, 15], "Flow_Period_Rate": [100, 0]}


@pytest.mark.parametrize("S, schedule", [
    (2, {"Flow_Period_Time": [10, 15], "Flow_Period_Rate": [100, 50],
         "Flow_Period_Selected": 1}),  # not a shut-in
    (4, {"Flow_Period_Time": [10], "Flow_Period_Rate": [0], "Flow_Period_Selected": 0}),
    (2, dict(SCHEDULE, Flow_Period_Selected=-1)),  # no such flow period
    (3, dict(SCHEDULE, Flow_Period_Selected=2)),
    (5, dict(SCHEDULE, Flow_Period_Selected=7)),
    (8, dict(SCHEDULE, Flow_Period_Selected=1)),  # no such time function
])
def test_a_schedule_that_does_not_fit_gives_flag_1(S, schedule):
    reply = transform([10, 20], [50, 60], S=S, **schedule)
    assert reply == {"xdata": [10.0, 20.0], "ydata": [50.0, 60.0], "flag": 1}


@pytest.mark.parametrize("data, fit, code", [
    # a rate of zero before the shut-in: no production time
    ({"Flow_Period_Time": [10, 15], "Flow_Period_Rate": [0, 0], "Flow_Period_Selected": 1},
     {"S_method": 2}, 3),
    # the log of a zero derivative
    ({"ydata": [5, 5, 5, 5]}, {"Y_method": 4}, 3),
    # a shorter pressure list than time list
    ({"ydata": [1, 2]}, {}, 3),
    ({}, {"X_method": None}, 1),
    ({"Flow_Period_Time": [10, 15], "Flow_Period_Rate": [100, 0],
      "Flow_Period_Selected": 0.5}, {"S_method": 2}, 1),
    ({"xdata": "x"}, {}, 1),
])
def test_failures_are_answered_not_raised(data, fit, code):
    par = {"xdata": [0, 1, 2, 3], "ydata": [5, 6, 7, 8]}
    par.update(data)
    settings = {"S_method": 1, "X_method": 1, "Y_method": 0, "Filtration": 15}
    settings.update(fit)
    reply = WTM().start_Coordinate_Transformation(par, settings)
    assert reply["flag"] == 4 and reply["messagecode"] == [code]
    assert isinstance(reply["message"], str) and reply["message"].endswith("!")
    if code == 3:
        assert reply["xdata"] == [float(v) for v in par["xdata"]]
    json.dumps(reply, allow_nan=False)
    assert math.isfinite(sum(reply["xdata"]))
