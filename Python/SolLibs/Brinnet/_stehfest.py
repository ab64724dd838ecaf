"""Gaver-Stehfest inversion of a model's Laplace-space solution (N = 8 by default).

StehfestP inverts the dimensionless wellbore pressure pwD(s) of a well
produced at unit rate; StehfestQ inverts 1/(s^2 pwD(s)), the rate of a well
produced at a unit pressure drop. Both call the model once with all eight
abscissae of every requested time, laid out time by time, so that a model
written with array operations evaluates them in one pass. A model that
carries the program's own inversion is inverted with it: its pressure with its
curve (StehfestP), its rate with its terms and blend (StehfestQ).
"""

from fractions import Fraction
import math
from math import factorial

import numpy

from SolCommon import as_vector, out_of_bounds

from ._common import check_dict, vector

# ln 2 as the 15-digit literal the inversion has always used.
LN2 = 0.693147180559945

# The program's inversion takes ln 2 as the double nearest it; a member's
# early rate, summed from a near-constant transform, follows the difference.
PROGRAM_LN2 = math.log(2.0)

# V_i = (-1)^(i+4) sum_k k^4 (2k)! / ((4-k)! k! (k-1)! (i-k)! (2k-i)!),
# the doubles nearest to the exact fractions -1/3, 145/3, -906, 16394/3,
# -43130/3, 18730, -35840/3, 8960/3.
STEHFEST_WEIGHTS = (
    -0.3333333333333333,
    48.333333333333336,
    -906.0,
    5464.666666666667,
    -14376.666666666666,
    18730.0,
    -11946.666666666666,
    2986.6666666666665,
)



def stehfest_weights(N):
    """The N weights (N even, 2 to 20) as the doubles nearest the exact
    fractions; N = 8 gives STEHFEST_WEIGHTS."""
    N = int(N)
    if N < 2 or N > 20 or N % 2:
        raise ValueError("Stehfest terms must be an even count from 2 to 20, got %r" % (N,))
    if N == 8:
        return STEHFEST_WEIGHTS
    half = N // 2
    weights = []
    for i in range(1, N + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, half) + 1):
            total += Fraction(k ** half * factorial(2 * k),
                              factorial(half - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        weights.append(float(-total if (i + half) % 2 else total))
    return tuple(weights)


def _invert(LaplacePwD_Function, xD, tD, rate, N=8, ln2=LN2):
    check_dict(xD)
    t = vector(tD)
    n = t.size
    if n and (t == 0.0).any():
        raise ZeroDivisionError("float division")
    weights = stehfest_weights(N)
    a = ln2 / t
    K = numpy.arange(1, N + 1, dtype=numpy.float64)
    s = (a[:, None] * K[None, :]).reshape(-1)  # s[N j + k - 1] = k * a[j]
    answer = LaplacePwD_Function(s, xD)
    F = as_vector(answer, writable=rate)
    if F.size < N * n:
        raise out_of_bounds(0)
    if rate:
        head = F[: N * n]
        d = s * s * head
        if (d == 0.0).any():
            raise ZeroDivisionError("float division")
        head[:] = 1.0 / d  # written back into the model's array
    G = numpy.array(F[: N * n], dtype=numpy.float64).reshape(n, N)
    acc = weights[0] * G[:, 0]
    for i in range(1, N):
        acc = acc + weights[i] * G[:, i]
    return acc * a


def _checked_times(xD, tD):
    """The times of an inversion by a model's own plan, checked as the
    eight-term sum checks them (the parameters a dictionary, no zero time)."""
    check_dict(xD)
    t = vector(tD)
    if t.size and (t == 0.0).any():
        raise ZeroDivisionError("float division")
    return t


def StehfestP(LaplacePwD_Function, xD, tD):
    """pwD at each dimensionless time of tD (unit-rate wellbore pressure).

    A model function that carries its own inversion as the attribute
    TimePwD_Function(tD, xD) (the program's members, Tallowin) is inverted
    with it: the program inverts some members with more than eight terms (a
    changing storage), and one model must give one curve on both roads."""
    own = getattr(LaplacePwD_Function, "TimePwD_Function", None)
    if own is None:
        return _invert(LaplacePwD_Function, xD, tD, False)
    t = _checked_times(xD, tD)
    return numpy.array(own(t, xD), dtype=numpy.float64).reshape(-1)


def StehfestQ(LaplacePwD_Function, xD, tD):
    """qD at each dimensionless time of tD (rate at a unit pressure drop).

    A model function that carries the program's inversion plan as the
    attribute InversionShares_Function(tD, xD) (the program's members,
    Tallowin) is inverted as the program inverts its pressure: at each time
    the sums with the terms over and away from a changing storage's change,
    blended as away + w (over - away). Eight terms alone would invert the
    rate of a member the program draws with twelve with other physics."""
    plan = getattr(LaplacePwD_Function, "InversionShares_Function", None)
    if plan is None:
        return _invert(LaplacePwD_Function, xD, tD, True)
    t = _checked_times(xD, tD)
    shares = list(plan(t, xD))
    if len(shares) != t.size:
        raise out_of_bounds(len(shares))
    over = numpy.array([int(v[0]) for v in shares], dtype=numpy.int64)
    away = numpy.array([int(v[1]) for v in shares], dtype=numpy.int64)
    w = numpy.array([float(v[2]) for v in shares], dtype=numpy.float64)
    sums = {}
    for N in numpy.unique(numpy.concatenate([over, away])):
        at = numpy.flatnonzero((over == N) | ((away == N) & (w < 1.0)))
        if at.size:
            sums[int(N)] = (at, _invert(LaplacePwD_Function, xD, t[at], True, int(N), PROGRAM_LN2))

    def summed(N, idx):
        at, values = sums[int(N)]
        return values[numpy.searchsorted(at, idx)]

    out = numpy.empty(t.size, dtype=numpy.float64)
    for j in range(t.size):
        full = summed(over[j], j)
        if w[j] >= 1.0 or over[j] == away[j] or not numpy.isfinite(full):
            out[j] = full
        else:
            fewer = summed(away[j], j)
            out[j] = fewer + w[j] * (full - fewer)
    return out
