import json

import numpy
import pytest

from Brinnet import WTM

PARSE = ("基础参数或拟合参数解析错误!请检查以下参数:t, p, Flow_Period_Time, "
         "Flow_Period_Rate, Filtration !")
KEYS = ["t", "p", "dt", "dp", "dpdt"]


def thin(t, p, FPT, F=15, rates=None):
    data = {"t": list(t), "p": list(p), "Flow_Period_Time": list(FPT),
            "Flow_Period_Rate": list(rates if rates is not None else [1.0] * len(FPT))}
    reply = WTM().start_Data_Thinning(data, {"Filtration": F})
    json.dumps(reply, allow_nan=False)  # strict JSON
    return reply


def periods(reply):
    """Per period: a list of (t, p, dt, dp, dpdt) points."""
    assert list(reply) == KEYS
    return [list(zip(*(reply[key][i] for key in KEYS))) for i in range(len(reply["t"]))]


def test_each_period_keeps_its_first_sample_and_about_F_points_per_cycle():
    # elapsed times 0, 0.01, 0.011, ... 1.0 (992 samples), pressure change dt^2
    dt = numpy.concatenate([[0.0], 0.01 + 0.001 * numpy.arange(991)])
    reply = thin(100.0 + dt, 30.0 - dt ** 2, [100.0, 101.0])
    first, second = periods(reply)
    # period 0 holds the sample at its end only: the reference of period 1,
    # handed back once
    assert first == [(100.0, 30.0, 0.0, 0.0, None)]
    second.insert(0, first[0])
    kept = numpy.array([point[2] for point in second[1:]])
    assert len(kept) == 30  # 15 per log cycle over two cycles
    numpy.testing.assert_allclose(kept[:8], [0.01, 0.012, 0.014, 0.017, 0.02, 0.024, 0.028,
                                             0.033], rtol=1e-9)
    assert kept[-2] == pytest.approx(0.896) and kept[-1] == pytest.approx(1.0)
    # times and pressures belong to the kept points; the logarithmic
    # derivative of dt^2 is 2 dt^2 (exact for the three-point formula)
    for t, p, d, change, slope in second[1:]:
        assert t - 100.0 == pytest.approx(d, abs=1e-12)
        assert change == pytest.approx(d * d, rel=1e-9) and 30.0 - p == pytest.approx(change)
    inner = numpy.array([point[4] for point in second[2:-1]])
    numpy.testing.assert_allclose(inner, 2.0 * kept[1:-1] ** 2, rtol=1e-9)


def test_a_short_period_does_not_wipe_the_others():
    times = [0.0, 1.0, 2.0, 3.0, 4.0, 5.0,  # period 0, ending on its boundary
             8.0,  # period 1: the boundary sample 5 and one more
             10.5, 11.0, 12.0, 14.0]  # period 2 holds no sample at its start
    pressures = [30.0, 29.0, 28.5, 28.2, 28.0, 27.9, 27.0, 27.5, 28.0, 28.4, 28.9]
    zero, one, two = periods(thin(times, pressures, [5.0, 10.0, 15.0], F=100))
    assert [point[0] for point in zero] == times[:6]
    assert zero[0][2:] == (0.0, 0.0, None) and all(point[4] is not None for point in zero[1:])
    # period 1: its reference is period 0's last sample, handed back once
    assert one == [(8.0, 27.0, 3.0, pytest.approx(0.9), None)]
    # period 2 starts at its own first sample
    assert [point[0] for point in two] == [10.5, 11.0, 12.0, 14.0]
    assert two[0][2:] == (0.0, 0.0, None)
    assert two[-1][2:4] == (3.5, pytest.approx(1.4))
    # over the whole record every time is handed back once, in order
    every = [point[0] for period in (zero, one, two) for point in period]
    assert every == sorted(set(every)) == sorted(set(times) - {10.0})


def test_single_empty_and_flat_periods():
    reply = thin([0.0, 3.0, 7.0, 8.0, 9.0, 20.0], [30.0, 29.0, 29.0, 29.0, 28.0, 25.0],
                 [1.0, 2.0, 6.0, 9.0, 21.0])
    first, second, third, fourth, fifth = periods(reply)
    assert first == [] and second == []  # only the start of the test, and nothing at all
    assert third == [(3.0, 29.0, 0.0, 0.0, None)]
    # a sample at the reference pressure (no change) is left out
    assert [point[0] for point in fourth] == [7.0, 9.0]
    # a period of two samples, the first being the previous period's last
    assert fifth == [(20.0, 25.0, 11.0, 3.0, None)]
    # no sample at all, or no flow period
    assert thin([], [], [1.0, 2.0, 3.0]) == {key: [[], [], []] for key in KEYS}
    assert thin([1.0], [30.0], []) == {key: [] for key in KEYS}


@pytest.mark.parametrize("data, fit", [
    ({"t": [0, 1], "p": [1, 2], "Flow_Period_Time": [2]}, {"Filtration": 15}),
    ({"t": [0, 1], "p": [1, 2], "Flow_Period_Time": [2], "Flow_Period_Rate": [1]}, {}),
    ({"t": [0, 1], "p": [1, 2], "Flow_Period_Time": [2], "Flow_Period_Rate": [1]},
     {"Filtration": 0}),
    ({"t": [0, 1], "p": [1, 2], "Flow_Period_Time": [2], "Flow_Period_Rate": [1]},
     {"Filtration": "many"}),
    ({"t": [0, 1], "p": [1], "Flow_Period_Time": [2], "Flow_Period_Rate": [1]},
     {"Filtration": 15}),
    ({"t": "0 1", "p": [1, 2], "Flow_Period_Time": [2], "Flow_Period_Rate": [1]},
     {"Filtration": 15}),
])
def test_unreadable_requests_give_code_1(data, fit):
    assert WTM().start_Data_Thinning(data, fit) == {"message": PARSE, "messagecode": [1]}


def test_filtration_is_truncated_and_written_back():
    dt = numpy.geomspace(0.001, 10.0, 200)
    t, p = numpy.concatenate([[0.0], dt]), numpy.concatenate([[30.0], 30.0 - numpy.log(dt + 1)])
    data = {"t": t.tolist(), "p": p.tolist(), "Flow_Period_Time": [10.0],
            "Flow_Period_Rate": [1.0]}
    fit = {"Filtration": 15.9}
    reply = WTM().start_Data_Thinning(data, fit)
    assert reply == thin(t, p, [10.0], F=15)
    assert fit["Filtration"] == 15 and isinstance(data["t"], numpy.ndarray)
