import json
import math

import numpy as np
import pytest

from scipy.optimize import minimize

from SolCommon import (ArrayView, BoxScaling, ScriptedRandom, as_float, as_int, as_matrix,
                       as_vector, dumps, json_safe, minimize_relative, resolve_rng)


@pytest.mark.parametrize("value, expected", [
    (1.5, 1.5), (3, 3.0), (True, 1.0), (np.float32(0.25), 0.25), (np.int64(7), 7.0),
])
def test_as_float_accepts_numbers(value, expected):
    assert as_float(value) == expected and type(as_float(value)) is float


@pytest.mark.parametrize("value, error", [
    ("1.5", TypeError), (None, TypeError), ([1.0], TypeError), (b"1", TypeError),
])
def test_as_float_rejects(value, error):
    with pytest.raises(error):
        as_float(value)


@pytest.mark.parametrize("value, expected", [
    (15.9, 15), (-15.9, -15), (True, 1), (np.int16(-3), -3), (2 ** 31 - 1, 2 ** 31 - 1),
    (-(2 ** 31), -(2 ** 31)),
])
def test_as_int_truncates_and_keeps_32_bits(value, expected):
    assert as_int(value) == expected


@pytest.mark.parametrize("value, error", [
    (2 ** 31, OverflowError), (-(2 ** 31) - 1, OverflowError), (1e300, OverflowError),
    (math.inf, OverflowError), (math.nan, ValueError), ("3", TypeError), (None, TypeError),
])
def test_as_int_rejects(value, error):
    with pytest.raises(error):
        as_int(value)


def test_as_vector_views_in_place_with_strides():
    a = np.arange(10.0)
    v = as_vector(a[::2])
    assert np.shares_memory(v, a) and v.strides == (16,)
    v[1] = -1.0
    assert a[2] == -1.0
    assert np.shares_memory(as_vector(ArrayView(a)), a)


@pytest.mark.parametrize("value, error, text", [
    ([1.0, 2.0], TypeError, ""),
    (np.arange(3, dtype=np.int32), ValueError, "dtype mismatch"),
    (np.arange(3, dtype=np.int64), ValueError, "dtype mismatch"),
    (np.zeros((2, 2)), ValueError, "expected 1, got 2"),
    (np.zeros(3).astype(">f8"), ValueError, "dtype mismatch"),
])
def test_as_vector_rejects(value, error, text):
    with pytest.raises(error, match=text):
        as_vector(value)


def test_read_only_buffer_rejected_unless_allowed():
    a = np.zeros(3)
    a.setflags(write=False)
    with pytest.raises(ValueError):
        as_vector(a)
    assert as_vector(a, writable=False) is a


def test_as_matrix_needs_two_dimensions():
    assert as_matrix(np.eye(3)[:, ::2]).shape == (3, 2)
    with pytest.raises(ValueError, match="expected 2, got 1"):
        as_matrix(np.zeros(3))


def test_array_view_behaves_like_the_series():
    base = np.array([1.0, 2.0, 3.0])
    v = ArrayView(base)
    assert (len(v), v.size, v.shape, v.ndim, v.itemsize, v.nbytes) == (3, 3, (3,), 1, 8, 24)
    assert v[-1] == 3.0 and type(v[0]) is float and list(v) == [1.0, 2.0, 3.0]
    v[0] = 7
    assert base[0] == 7.0
    with pytest.raises(IndexError):
        v[3]
    with pytest.raises(IndexError):
        v[-4]
    s = v[1:]
    assert isinstance(s, ArrayView) and np.shares_memory(s.base, base)
    assert np.shares_memory(np.asarray(v), base)
    iv = ArrayView(np.array([4, 5], dtype=np.int32))
    assert type(iv[1]) is int and iv.itemsize == 4
    iv[0] = 9.7
    assert iv[0] == 9
    with pytest.raises(TypeError):
        ArrayView(np.zeros(3, dtype=np.int64))


def test_json_safe_replaces_non_finite_numbers_and_numpy_types():
    reply = {"t": np.array([1.0, np.nan, np.inf]), "n": np.int32(5), "ok": np.bool_(True),
             "v": ArrayView(np.array([2.5, -np.inf])), "pair": (1, float("nan")),
             "code": [0], "text": "完成!"}
    safe = json_safe(reply)
    assert safe == {"t": [1.0, None, None], "n": 5, "ok": True, "v": [2.5, None],
                    "pair": [1, None], "code": [0], "text": "完成!"}
    assert type(safe["n"]) is int
    text = dumps(reply)
    assert "NaN" not in text and "Infinity" not in text and "完成" in text
    assert json.loads(text) == safe
    with pytest.raises(TypeError):
        json_safe({"f": object()})


def test_resolve_rng_settings():
    assert resolve_rng(None) is np.random
    a, b = resolve_rng(42), resolve_rng(42)
    assert np.array_equal(a.random(5), b.random(5))
    scripted = ScriptedRandom([0.5])
    assert resolve_rng(scripted) is scripted
    for bad in ("seed", True, 1.5):
        with pytest.raises(TypeError):
            resolve_rng(bad)


def test_scripted_random_hands_out_its_sequence():
    r = ScriptedRandom([0.1, 0.2, 0.3, 0.4, 0.5])
    assert r.random(1).tolist() == [0.1]
    assert r.random((2, 1)).tolist() == [[0.2], [0.3]]
    assert r.uniform(-1, 1) == pytest.approx(-0.2)
    assert r.random() == 0.5 and r.used == 5
    with pytest.raises(RuntimeError):
        r.random(1)
    c = ScriptedRandom([0.25], cycle=True)
    assert c.random(3).tolist() == [0.25, 0.25, 0.25]


def test_box_scaling_kinds_and_round_trip():
    sc = BoxScaling([0.0, 1e-3, 5.0, -np.inf, 1.0], [2.0, 1e3, 5.0, 3.0, 10.0])
    assert sc.kinds == ["linear", "log", "fixed", "free", "linear"]
    assert not sc.finite
    x = np.array([0.5, 0.1, 5.0, -7.0, 2.0])
    assert np.allclose(sc.to_x(sc.to_z(x)), x, rtol=1e-14)
    z = sc.to_z(x)
    assert z[1] == pytest.approx(1.0 / 3.0)  # one decade of six
    assert sc.to_x([0, 0, 0, 0, 0])[[0, 1, 2, 4]].tolist() == [0.0, 1e-3, 5.0, 1.0]
    assert sc.to_x([1, 1, 1, 1, 1])[[0, 1, 2, 4]].tolist() == [2.0, 1e3, 5.0, 10.0]
    # outside the box: clipped into it
    assert sc.to_z([9.0, 1e9, 1.0, 0.0, -3.0])[[0, 1, 4]].tolist() == [1.0, 1.0, 0.0]
    assert sc.z_bounds() == [(0.0, 1.0), (0.0, 1.0), (0.0, 0.0), (None, 3.0), (0.0, 1.0)]


def test_box_scaling_takes_logarithms_beyond_a_decade_as_the_native_engine():
    sc = BoxScaling([1.0, 1.0, 1e-3, -1.0, 0.0], [10.0, 10.5, 1e-2 * 1.01, 100.0, 100.0])
    assert sc.kinds == ["linear", "log", "log", "linear", "linear"]


@pytest.mark.parametrize("size", [1.0, 1e3, 1e6])
def test_minimize_relative_finds_the_minimum_whatever_the_objectives_size(size):
    """A curved valley: SciPy's SLSQP alone, with its absolute tolerance of
    1e-6, ends short of the minimum on the large objective; divided by its
    size it reaches the minimum at every size."""
    def valley(z):
        return size * (1e-6 + (z[0] - 0.7) ** 2 + 100.0 * (z[1] - z[0] ** 2) ** 2)

    res = minimize_relative(minimize, valley, [0.0, 0.0], 1e-6, 200, method="SLSQP",
                            bounds=((0.0, 1.0), (0.0, 1.0)))
    assert res.success
    assert res.x == pytest.approx([0.7, 0.49], abs=2e-3)
    assert res.fun == pytest.approx(valley(res.x))
    assert res.fun < 1.1e-6 * size


@pytest.mark.parametrize("lower, upper", [([1.0], [0.0]), ([np.nan], [1.0]), ([0.0, 1.0], [1.0])])
def test_box_scaling_rejects_bad_boxes(lower, upper):
    with pytest.raises(ValueError):
        BoxScaling(lower, upper)
