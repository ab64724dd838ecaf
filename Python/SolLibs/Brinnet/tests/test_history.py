import numpy
import pytest

from Brinnet import HP_Function, HQ_Function, tdata
from synthetic import LineSource


def run(model, FPT, rates, p_init=25.0, filtration=15, mintime=0.01, function=HP_Function,
        pressures=None):
    data = {"Flow_Period_Time": numpy.array(FPT, dtype=float),
            "Flow_Period_Rate": numpy.array(rates, dtype=float)}
    if pressures is not None:
        data["Flow_Period_Pressure"] = numpy.array(pressures, dtype=float)
    fit = {"Filtration": filtration, "Fit_Pinitial": numpy.array([p_init])}
    return function(model.dimensionless, model.laplace, {"mintime": mintime}, data, fit, {},
                    numpy.array([1.0]))


@pytest.mark.parametrize("FPT, rates", [
    ([10.0, 40.0], [8.0, 0.0]),                 # drawdown and buildup
    ([5.0, 12.0, 30.0], [4.0, 10.0, 0.0]),      # two rates, then shut-in
    ([20.0], [6.0]),                             # one period
])
def test_pressure_history_against_line_source(FPT, rates):
    model = LineSource()
    times, pressures = run(model, FPT, rates)
    assert len(times) == len(pressures) == len(FPT)
    assert model.calls == 1  # one inversion for the whole history
    for i, (t, p) in enumerate(zip(times, pressures)):
        t = numpy.array(t)
        start = FPT[i - 1] if i else 0.0
        assert t[0] == pytest.approx(start + 0.01, rel=1e-12) and t[-1] == FPT[i]
        exact = model.pressure(t, FPT, rates, 25.0)
        drop = 25.0 - exact
        # Stehfest (N = 8) plus linear interpolation in the response table
        numpy.testing.assert_allclose(25.0 - numpy.array(p), drop, rtol=2e-3, atol=1e-4)


def test_equal_rates_zero_rates_and_node_density():
    model = LineSource()
    t_two, p_two = run(model, [10.0, 40.0], [5.0, 5.0])
    _, p_one = run(model, [40.0], [5.0])
    # the same rate on both sides of a period end adds nothing there
    numpy.testing.assert_allclose(p_two[1][-1], p_one[0][-1], rtol=1e-12)
    _, p_zero = run(model, [10.0, 40.0], [0.0, 0.0])
    assert all(v == 25.0 for period in p_zero for v in period)
    assert len(t_two[0]) == tdata(0.01, 10.0, 15).size


def test_rate_history_of_imposed_pressures():
    # pwD(s) = 1/s inverts, on the rate road, to qD = 1: the rate follows
    # (p_init - p_wf) C0p / C0q period by period
    class Unit(LineSource):
        def laplace(self, s, xD):
            return 1.0 / numpy.asarray(s)

    model = Unit()
    times, q = run(model, [10.0, 40.0], [0.0, 0.0], p_init=25.0, function=HQ_Function,
                   pressures=[20.0, 22.0])
    C0p, C0q = model.W["C0p"], model.W["C0q"]
    numpy.testing.assert_allclose(q[0], 5.0 * C0p / C0q, rtol=1e-10)
    numpy.testing.assert_allclose(q[1], 3.0 * C0p / C0q, rtol=1e-10)


@pytest.mark.parametrize("change, error", [
    (lambda d, f: d.update(Flow_Period_Time=numpy.zeros(0)), IndexError),
    (lambda d, f: d.update(Flow_Period_Rate=numpy.array([1.0])), IndexError),
    (lambda d, f: f.update(Fit_Pinitial=numpy.zeros(0)), IndexError),
    (lambda d, f: f.pop("Filtration"), KeyError),
])
def test_history_failures(change, error):
    model = LineSource()
    data = {"Flow_Period_Time": numpy.array([1.0, 2.0]), "Flow_Period_Rate": numpy.array([1.0, 0.0])}
    fit = {"Filtration": 15, "Fit_Pinitial": numpy.array([20.0])}
    change(data, fit)
    with pytest.raises(error):
        HP_Function(model.dimensionless, model.laplace, {"mintime": 0.01}, data, fit, {}, None)
    with pytest.raises(TypeError, match="Expected dict"):
        HP_Function(model.dimensionless, model.laplace, [], data, fit, {}, None)
