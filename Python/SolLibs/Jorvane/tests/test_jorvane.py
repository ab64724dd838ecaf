import json
import random

import pytest

import Jorvane
from Calvex import Tick

ZERO = {"xmin": 0.0, "xmax": 0.0, "step": 0.0, "num": 0, "minf": 0.0}


def request(xa, xb, minnum, maxnum, left=-1, right=1, flag=1, iprint=0):
    return {"xa": xa, "xb": xb, "minnum": minnum, "maxnum": maxnum, "flag": flag,
            "left": left, "right": right, "iprint": iprint}


def as_list(answer):
    return [answer["xmin"], answer["xmax"], answer["step"], answer["num"], answer["minf"]]


# (request, [xmin, xmax, step, num, minf])
CASES = [
    (request(0, 10, 5, 10), [0.0, 10.0, 2.0, 5, 0.0]),
    (request(10, 0, 5, 10), [0.0, 10.0, 2.0, 5, 0.0]),
    # 20 (5 segments), 12.5 (8) and 10 (10) all fit exactly: the earlier step wins
    (request(0, 100, 5, 10), [0.0, 100.0, 20.0, 5, 0.0]),
    # (72.0 - 68.4) / 0.9 comes out just below 4 in floating point: 4 segments
    (request(68.5, 71.5, 3, 5), [68.4, 72.0, 0.9, 4, pytest.approx(0.6, abs=1e-12)]),
    (request(0, 87, 5, 10), [0.0, 87.5, 12.5, 7, 0.5]),
    (request(87, 0, 5, 10), [0.0, 87.5, 12.5, 7, 0.5]),
    # window [1, 2]: minnum raised to 2, maxnum kept at 1, then the two swapped
    (request(0, 87, 0, 1), [0.0, 90.0, 90.0, 1, 3.0]),
    (request(0, 87, 1, 1), [0.0, 90.0, 90.0, 1, 3.0]),
    # no count in the window: fallback over the counts below it
    (request(0, 25, 6, 6), [0.0, 25.0, 5.0, 5, 0.0]),
    (request(0, 25, 11, 11), [0.0, 25.0, 1.0, 25, 0.0]),
    # the fallback would run past the candidate table: no scale
    (request(0, 87, 8, 8), [0.0, 0.0, 0.0, 0, 0.0]),
    (request(-3.2, 7.9, 4, 12), [-4.0, 8.0, 2.0, 6, 0.8999999999999995]),
    # limits inside the data
    (request(0.013, 0.0271, 3, 8, left=1, right=-1), [0.015, 0.027, 0.003, 4, 0.0020999999999999994]),
    # flag 0 and empty or non-finite ranges give no scale
    (request(0, 10, 5, 10, flag=0), [0.0, 0.0, 0.0, 0, 0.0]),
    (request(3, 3, 5, 10), [0.0, 0.0, 0.0, 0, 0.0]),
    (request(0, float("inf"), 5, 10), [0.0, 0.0, 0.0, 0, 0.0]),
    (request(float("nan"), 1, 5, 10), [0.0, 0.0, 0.0, 0, 0.0]),
    (request(0, 5e-324, 5, 10), [0.0, 0.0, 0.0, 0, 0.0]),
]


@pytest.mark.parametrize("par, expected", CASES)
def test_scales(par, expected):
    answer = Jorvane.Jorvane(par)
    assert list(answer) == ["xmin", "xmax", "step", "num", "minf"]
    assert type(answer["num"]) is int
    assert as_list(answer) == expected


def test_maxnum_above_thirty_is_thirty():
    # 0..87 in steps of 2.5 gives 35 segments, 2 gives 44: neither fits [30, 30]
    for maxnum in (30, 50, 1000):
        assert Jorvane.Jorvane(request(0, 87, 30, maxnum)) == Jorvane.Jorvane(request(0, 87, 30, 30))
    # a window of [30, 40] after the swap takes 2.5 (35 segments)
    assert as_list(Jorvane.Jorvane(request(0, 87, 40, 50))) == [0.0, 87.5, 2.5, 35, 0.5]


def test_the_entry_is_a_function_of_the_par_object():
    # The C++ runner calls Jorvane.Jorvane(par) with the request's "par" as
    # one positional argument and writes the returned dict as the answer.
    assert callable(Jorvane.Jorvane)
    answer = Jorvane.Jorvane(request(0, 10, 5, 10))
    assert json.loads(json.dumps(answer, allow_nan=False)) == answer


def test_conversion_of_the_values():
    texts = {"xa": "68.5", "xb": "71.5", "minnum": "3", "maxnum": "5", "flag": "1",
             "left": "-1", "right": "1", "iprint": "0"}
    assert as_list(Jorvane.Jorvane(texts))[:4] == [68.4, 72.0, 0.9, 4]
    # ints as the ends, floats truncated toward zero as the counts
    assert Jorvane.Jorvane(request(0, 10, 5.9, 10.2, flag=1.5)) == Jorvane.Jorvane(request(0.0, 10.0, 5, 10))


@pytest.mark.parametrize("change, error", [
    ({"xa": "ten"}, ValueError),
    ({"xa": None}, TypeError),
    ({"minnum": "5.5"}, ValueError),
    ({"minnum": [5]}, TypeError),
    ({"maxnum": 2 ** 31}, OverflowError),
    ({"maxnum": str(-2 ** 31 - 1)}, OverflowError),
    ({"flag": float("nan")}, ValueError),
    ({"left": 0}, ValueError),
    ({"right": 2}, ValueError),
])
def test_bad_values_raise(change, error):
    par = request(0, 10, 5, 10)
    par.update(change)
    with pytest.raises(error):
        Jorvane.Jorvane(par)


def test_missing_key_raises_before_printing(capsys):
    par = request(0, 10, 5, 10, iprint=1)
    del par["iprint"]
    with pytest.raises(KeyError, match="iprint"):
        Jorvane.Jorvane(par)
    with pytest.raises(TypeError):
        Jorvane.Jorvane([0, 10, 5, 10])
    assert capsys.readouterr().out == ""


def test_printed_table(capsys):
    Jorvane.Jorvane(request(68.5, 71.5, 3, 5, iprint=1))
    lines = capsys.readouterr().out.splitlines()
    assert lines[0] == "  m num             xmin             xmax             minf             step"
    assert len(lines) == 31
    # candidate 19 is the step 0.9, counted as 4 segments
    assert lines[20].split()[:2] == ["19", "4"]
    assert lines[20] == "%3i %3i %16.6E %16.6E %16.6E %16.6E" % (19, 4, 68.4, 72.0, 0.6, 0.9)

    Jorvane.Jorvane(request(0, 10, 5, 10, flag=0, iprint=1))
    assert capsys.readouterr().out.splitlines() == [lines[0]]


def test_agrees_with_the_numerics_library_on_linear_axes():
    # The numerics library's tick routine counts segments the same way; only
    # its logarithmic case (flag 0) differs.
    rng = random.Random(20261217)
    for _ in range(3000):
        scale = 10.0 ** rng.randint(-6, 6)
        xa = rng.uniform(-100, 100) * scale
        xb = xa + rng.choice([rng.uniform(0, 50), round(rng.uniform(0, 50), 1)]) * scale
        if rng.random() < 0.5:
            xa, xb = xb, xa
        minnum, maxnum = rng.randint(-2, 35), rng.randint(-2, 35)
        left, right = rng.choice([-1, 1]), rng.choice([-1, 1])
        answer = Jorvane.Jorvane(request(xa, xb, minnum, maxnum, left, right))
        expected = Tick.TickLabel(xa, xb, minnum, maxnum, left, right, 1, 0)
        assert as_list(answer) == list(expected), (xa, xb, minnum, maxnum, left, right)
        if answer["num"]:
            # the count matches the step it is returned with
            span = answer["xmax"] - answer["xmin"]
            assert abs(answer["num"] * answer["step"] - span) <= 1e-9 * max(abs(answer["xmax"]), abs(answer["xmin"]), span)
