"""Special functions against mpmath tables (data/make_reference.py), integration
and Laplace inversion."""

import json
import math
import os
from fractions import Fraction

import mpmath as mp
import numpy as np
import pytest
from scipy import special as sp

from Calvex import Integration, InverseLaplace, Special
from Calvex import _integrate, _inverse

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
with open(os.path.join(DATA, "special_reference.json"), encoding="utf-8") as _fh:
    REF = json.load(_fh)

BIG = 1.79769e308


def _rel(a, b):
    return abs(a - b) / abs(b) if b != 0 else abs(a)


# Relative tolerances over the whole tabulated range (x from 1e-6 to 600):
# the fitted order-0/1 Bessel roads and the ratios are good to about 8e-10,
# the integrals to 5e-9, Gamma to 2e-11; fractional orders come from SciPy.
@pytest.mark.parametrize("name, fn, tol_int, tol_frac", [
    ("besseli", Special.BesselI, 1e-9, 1e-11),
    ("besselk", Special.BesselK, 2e-10, 1e-12),
])
def test_bessel_against_mpmath(name, fn, tol_int, tol_frac):
    bad = []
    for v, x, ref in REF[name]:
        tol = tol_int if abs(v) in (0.0, 1.0) else tol_frac
        if _rel(fn(v, x), ref) > tol:
            bad.append((v, x, fn(v, x), ref))
    assert not bad


@pytest.mark.parametrize("name, fn, tol", [
    ("i1_i0", Special.I1_I0, 2e-10), ("k1_k0", Special.K1_K0, 1e-9),
    ("int_i0", Special.intI0, 6e-9), ("int_k0", Special.intK0, 4e-9),
    ("gamma", Special.Gamma, 3e-11),
])
def test_one_argument_functions_against_mpmath(name, fn, tol):
    bad = [(x, fn(x), ref) for x, ref in REF[name] if _rel(fn(x), ref) > tol]
    assert not bad


def test_inverse_ratios():
    for x in (0.05, 0.5, 3.0, 40.0):
        assert Special.I0_I1(x) == 1.0 / Special.I1_I0(x)
        assert Special.K0_K1(x) == 1.0 / Special.K1_K0(x)


def test_gammainc_against_mpmath():
    bad = [(a, z) for a, z, ref in REF["gammainc"] if abs(Special.Gammainc(a, z) - ref) > 5e-11]
    assert not bad


def test_gammainc_where_the_integrand_is_far_from_the_ends():
    # an integration from 0 with a first estimate of 0 stopped at once when
    # its five samples all missed the peak: P(1.5, 1000) came out 1.7e-105
    bad = [(a, z, Special.Gammainc(a, z), ref) for a, z, ref in REF["gammainc_wide"]
           if _rel(Special.Gammainc(a, z), ref) > 1e-9]
    assert not bad


def test_gamma_is_finite_up_to_its_overflow():
    # the Stirling form overflowed from x = 143.5 although Gamma(171.6) is finite
    for x in (143.0, 150.0, 171.0, 171.6):
        assert _rel(Special.Gamma(x), math.gamma(x)) < 1e-12
    assert Special.Gamma(172.0) == math.inf


@pytest.mark.parametrize("call, expected", [
    (lambda: Special.BesselI(0, 0), 1.0),
    (lambda: Special.BesselI(1, 0), 0.0),
    (lambda: Special.BesselI(0.5, 0), 0.0),
    (lambda: Special.BesselI(-0.5, 0), BIG),
    (lambda: Special.BesselI(-1e-13, 0), BIG),   # fractional negative road
    (lambda: Special.BesselI(1e-13, 0), 1.0),    # order-0 road
    (lambda: Special.BesselK(0, 0), BIG),
    (lambda: Special.BesselK(1, 0), BIG),
    (lambda: Special.BesselK(2, 0), BIG),        # x = 0 answered before the order check
    (lambda: Special.intK0(0), 0.0),
    (lambda: Special.intK0(-3), 0.0),
    (lambda: Special.I1_I0(0), 0.0),
])
def test_special_values(call, expected):
    assert call() == expected


@pytest.mark.parametrize("call, expected, tol", [
    (lambda: Special.BesselI(0, 1), 1.26606587748, 1e-11),   # the fitted road's value
    (lambda: Special.BesselK(0, 0.1), 2.42706902470, 1e-11),
    (lambda: Special.BesselK(1, 1), 0.60190723020, 1e-11),
    (lambda: Special.Gamma(1), 1.0, 2e-11),
    (lambda: Special.Gamma(5), 24.0, 1e-11),
    (lambda: Special.intK0(1e6), math.pi / 2, 1e-15),
])
def test_worked_values(call, expected, tol):
    assert _rel(call(), expected) < tol


def test_bessel_symmetries_and_order_roads():
    for x in (0.1, 0.5, 2.0, 7.0, 30.0):
        assert Special.BesselI(-1, x) == Special.BesselI(1, x)
        assert Special.BesselK(-0.3, x) == Special.BesselK(0.3, x)
        assert Special.BesselI(0.999999999999, x) == Special.BesselI(1, x)
        assert Special.BesselI(1e-12, x) == Special.BesselI(0, x)
    # just past the order-0 threshold: the fractional road, still I_0 to ~1e-12
    assert _rel(Special.BesselI(1.5e-12, 1.0), sp.i0(1.0)) < 1e-11


@pytest.mark.parametrize("u", [1e-11, 1e-9, 1e-6, 0.5, 1 - 1e-6, 1 - 1e-8])
def test_fractional_besselk_accurate_near_order_ends(u):
    # a difference of two truncated series lost every digit here
    for x in (0.01, 0.5, 0.99, 1.5, 30.0):
        assert _rel(Special.BesselK(u, x), sp.kv(u, x)) < 1e-12


@pytest.mark.parametrize("fn", [Special.BesselI, Special.BesselK])
@pytest.mark.parametrize("v", [1.0000001, -1.5, math.nan])
def test_order_outside_range_is_a_clear_error(fn, v):
    with pytest.raises(ValueError, match="order"):
        fn(v, 1.0)


@pytest.mark.parametrize("value", [
    lambda: Special.BesselI(0.5, -1.0), lambda: Special.BesselK(0.5, -1.0),
    lambda: Special.BesselI(0, math.nan), lambda: Special.K1_K0(-1.0),
    lambda: Special.Gamma(math.nan), lambda: Special.Gammainc(math.nan, 1.0),
    lambda: Special.Gammainc(2.0, math.nan),
])
def test_nan_cases(value):
    assert math.isnan(value())


def test_overflow_gives_infinity():
    assert Special.BesselI(0, 800.0) == math.inf
    assert Special.BesselI(0.5, 800.0) == math.inf
    assert Special.BesselK(0, 800.0) == 0.0
    assert Special.intI0(800.0) == math.inf


@pytest.mark.parametrize("call, error", [
    (lambda: Special.I0_I1(0), ZeroDivisionError),
    (lambda: Special.Gamma(0), ZeroDivisionError),
    (lambda: Special.Gamma(-2.0), ZeroDivisionError),
    (lambda: Special.Gammainc(0, 1.0), ZeroDivisionError),
    (lambda: Special.Gammainc(-3, 1.0), ZeroDivisionError),
])
def test_poles(call, error):
    with pytest.raises(error):
        call()


def test_gammainc_roads():
    for z in (5e-5, 0.0001, 0.00010001, 0.3, 4.0):
        assert Special.Gammainc(1, z) == pytest.approx(-math.expm1(-z), rel=1e-9, abs=1e-12)
    assert Special.Gammainc(2, 3.0) == pytest.approx(1 - math.exp(-3.0) * 4.0, abs=1e-10)
    assert Special.Gammainc(3.0, 0.0) == 0.0
    gap = Special.Gammainc(0.5, 0.00010001) - Special.Gammainc(0.5, 0.0001)
    assert gap == pytest.approx(sp.gammainc(0.5, 0.00010001) - sp.gammainc(0.5, 0.0001),
                                rel=1e-4)


# --- Integration -----------------------------------------------------------------------

class Counter:
    def __init__(self, fn):
        self.fn, self.calls = fn, 0

    def __call__(self, x):
        self.calls += 1
        return self.fn(x)


def test_adaptive_simpson_examples():
    f = Counter(lambda x: x * x)
    assert Integration.AdaptiveSimpson(f, 0.0, 1.0, 1e-6) == pytest.approx(1 / 3, rel=1e-15)
    assert f.calls == 18  # the top level halves once: 3 steps of 6 values
    g = Counter(lambda x: 1e-9)
    assert Integration.AdaptiveSimpson(g, 0.0, 1.0, 1e-6) == pytest.approx(1e-9 * 16 / 15)
    assert g.calls == 6
    assert Integration.AdaptiveSimpson(math.exp, 1.0, 0.0, 1e-10) == pytest.approx(
        -(math.e - 1), rel=1e-12)
    assert Integration.AdaptiveSimpson(math.cos, 2.0, 2.0, 1e-8) == 0.0


def test_romberg_examples():
    one = Counter(lambda x: 1.0)
    assert Integration.Romberg(one, 0.0, 2.0, 1e-6) == 2.0 and one.calls == 5
    zero_tol = Counter(math.sin)
    value = Integration.Romberg(zero_tol, 0.0, math.pi, 0.0)
    assert zero_tol.calls == 16385 and value == pytest.approx(2.0, abs=1e-13)
    assert Integration.Romberg(lambda x: x ** 4, 0.0, 1.0, 1e-12) == pytest.approx(0.2, rel=1e-14)
    assert Integration.Romberg(math.cos, 1.0, 1.0, 1e-8) == 0.0
    assert math.isnan(Integration.Romberg(lambda x: math.nan, 0.0, 1.0, 1e-8))


@pytest.mark.parametrize("fn, a, b, tol", [
    (lambda x: math.nan, 0.0, 1.0, 1e-8),           # never converges
    (lambda x: math.inf, 0.0, 1.0, 1e-8),
    (lambda x: math.sin(1 / x) if x else 0.0, 0.0, 1.0, 0.0),  # zero tolerance
    (lambda x: x ** -0.9 if x else 0.0, 0.0, 1.0, 1e-14),
])
def test_adaptive_simpson_is_bounded(fn, a, b, tol):
    f = Counter(fn)
    Integration.AdaptiveSimpson(f, a, b, tol)
    assert f.calls <= 6 * (_integrate.MAX_STEPS + 2 * _integrate.MAX_DEPTH + 2)


def test_adaptive_simpson_against_quad():
    from scipy.integrate import quad
    for fn, a, b in [(lambda x: math.exp(-x) * math.sqrt(x), 0.0, 20.0),
                     (lambda x: 1 / (1 + 25 * x * x), -1.0, 1.0)]:
        assert Integration.AdaptiveSimpson(fn, a, b, 1e-12) == pytest.approx(
            quad(fn, a, b, epsabs=1e-14)[0], abs=1e-11)


# --- Laplace inversion ---------------------------------------------------------------------

def test_stehfest_table_is_the_exact_weights():
    weights = _inverse.gaver_stehfest_weights(8)
    assert weights == list(_inverse.STEHFEST_V)
    exact = [Fraction(-1, 3), Fraction(145, 3), -906, Fraction(16394, 3), Fraction(-43130, 3),
             18730, Fraction(-35840, 3), Fraction(8960, 3)]
    assert weights == [float(v) for v in exact]
    assert sum(exact) == 0 and sum(Fraction(v) / k for k, v in enumerate(exact, 1)) == 1


def test_stehfest_inversions():
    calls = []

    def one_over_s(s):
        calls.append(np.array(s.base))
        return 1.0 / s.base

    t = np.array([0.5, 1.0, 7.0])
    # The eight weights sum to 5.4e4 in size while their sum is 0: inverting 1/s
    # rounds to about 5.4e4 u = 6e-12.
    assert np.allclose(InverseLaplace.Stehfest(one_over_s, t).base, 1.0, rtol=0, atol=1e-11)
    assert len(calls) == 1 and calls[0].size == 24
    assert calls[0][:8].tolist() == [k * (0.693147180559945 / 0.5) for k in range(1, 9)]
    y = InverseLaplace.Stehfest(lambda s: 1.0 / s.base ** 2, np.array([3.0])).base[0]
    assert y == pytest.approx(1.00015406 * 3.0, rel=1e-8)
    y = InverseLaplace.Stehfest(lambda s: 1.0 / (s.base + 1), np.array([1.0])).base[0]
    assert y == pytest.approx(0.36715799, abs=1e-8)
    # line source: K0(sqrt(s))/s -> E1(1/(4t))/2
    t = np.array([1.0, 10.0, 100.0])
    y = InverseLaplace.Stehfest(lambda s: sp.k0(np.sqrt(s.base)) / s.base, t).base
    assert np.allclose(y, 0.5 * sp.exp1(1 / (4 * t)), rtol=2e-3)


def _gaver_stehfest_mp(F, t, L):
    """The same inversion in 50-digit arithmetic, weights from exact factorials."""
    mp.mp.dps = 50
    nn = L // 2
    total = mp.mpf(0)
    ln2 = mp.log(2)
    for i in range(1, L + 1):
        v = mp.mpf(0)
        for k in range((i + 1) // 2, min(i, nn) + 1):
            v += mp.mpf(k) ** nn * mp.factorial(2 * k) / (
                mp.factorial(nn - k) * mp.factorial(k) * mp.factorial(k - 1)
                * mp.factorial(i - k) * mp.factorial(2 * k - i))
        total += (-1) ** (nn + i) * v * F(i * ln2 / t)
    return float(total * ln2 / t)


@pytest.mark.parametrize("L, tol", [(8, 1e-11), (16, 3e-7), (20, 1e-4)])
def test_gaver_stehfest_against_high_precision(L, tol):
    # With factorials from an approximate gamma function the errors of 1/s at
    # t = 1 were 1.2e-3 (L = 16) and 0.49 (L = 20); only rounding is left here
    # (at L = 8 the weights' 5.4e4 in size times u, 6e-12).
    t = np.array([0.3, 1.0, 4.0])
    ones = InverseLaplace.Gaver_Stehfest(lambda s: 1.0 / s.base, t, L).base
    assert np.allclose(ones, 1.0, rtol=0, atol=tol)
    y = InverseLaplace.Gaver_Stehfest(lambda s: 1.0 / (s.base + 1), t, L).base
    ref = [_gaver_stehfest_mp(lambda s: 1 / (s + 1), mp.mpf(tj), L) for tj in t]
    assert np.allclose(y, ref, rtol=0, atol=tol)


def test_gaver_stehfest_calls_and_edges():
    sizes = []

    def f(s):
        sizes.append(s.size)
        return 1.0 / s.base

    assert InverseLaplace.Gaver_Stehfest(f, np.array([1.0, 2.0]), 5).base.size == 2
    assert sizes == [2] * 5
    sizes.clear()
    assert InverseLaplace.Gaver_Stehfest(f, np.array([1.0, 2.0]), 0).base.tolist() == [0.0, 0.0]
    assert sizes == []
    assert InverseLaplace.Stehfest(f, np.zeros(0)).base.size == 0 and sizes == [0]


@pytest.mark.parametrize("call, error", [
    (lambda: InverseLaplace.Stehfest(lambda s: 1 / s.base, np.array([1.0, 0.0])),
     ZeroDivisionError),
    (lambda: InverseLaplace.Gaver_Stehfest(lambda s: 1 / s.base, np.array([0.0]), 0),
     ZeroDivisionError),
    (lambda: InverseLaplace.Gaver_Stehfest(lambda s: 1 / s.base, np.array([1.0]), 10 ** 9),
     ValueError),
    (lambda: InverseLaplace.Stehfest(lambda s: np.ones(3), np.array([1.0])), IndexError),
    (lambda: InverseLaplace.Stehfest(lambda s: [1.0] * 8, np.array([1.0])), TypeError),
    (lambda: InverseLaplace.Stehfest(lambda s: np.ones(8, dtype=int), np.array([1.0])),
     ValueError),
])
def test_inversion_errors(call, error):
    with pytest.raises(error):
        call()
