"""Numerical Laplace inversion: Stehfest with the fixed eight-term table and
Gaver-Stehfest with L terms.

The Gaver-Stehfest weights alternate in sign and grow fast with L, so any
error in them is amplified in the result. They are computed here from exact
integer factorials (rational arithmetic, one rounding at the end); factorials
from an approximate gamma function lose about half the digits at L = 16 and
all of them by L = 20.
"""

import math
from fractions import Fraction

import numpy

from SolCommon import ArrayView, as_vector, out_of_bounds

STEHFEST_V = (-0.3333333333333333, 48.333333333333336, -906.0, 5464.666666666667,
              -14376.666666666666, 18730.0, -11946.666666666666, 2986.6666666666665)
LN2_STEHFEST = 0.693147180559945  # ln 2 to fifteen digits, as the table's users expect
# Beyond a few dozen terms the weights cancel far below double precision; a
# larger L is a mistake in the arguments and is refused instead of running on.
MAX_TERMS = 200


def _values(result, count):
    values = as_vector(result, writable=False)
    if values.shape[0] < count:
        raise out_of_bounds(0)
    return values


def stehfest(laplace_function, t):
    """f(t) from F(s), with one call of F on all 8 n abscissae (point-major:
    the eight abscissae of t[0] first)."""
    n = t.shape[0]
    tl = t.tolist()
    a = numpy.zeros(n, dtype=numpy.float64)
    for i, ti in enumerate(tl):
        if ti == 0.0:
            raise ZeroDivisionError("float division")
        a[i] = LN2_STEHFEST / ti
    p = (a[:, None] * numpy.arange(1, 9, dtype=numpy.float64)[None, :]).reshape(-1)
    F = _values(laplace_function(ArrayView(p)), 8 * n)[:8 * n].reshape(n, 8)
    f = numpy.zeros(n, dtype=numpy.float64)
    for i in range(n):
        row = F[i].tolist()
        acc = STEHFEST_V[0] * row[0]
        for k in range(1, 8):
            acc = acc + STEHFEST_V[k] * row[k]
        f[i] = acc * float(a[i])
    return ArrayView(f)


def gaver_stehfest_weights(L):
    """The L Gaver-Stehfest weights V_1 .. V_L, exact then rounded once."""
    nn = L // 2
    fact = math.factorial
    weights = []
    for i in range(1, L + 1):
        v = Fraction(0)
        for k in range((i + 1) // 2, min(i, nn) + 1):
            v += Fraction(k ** nn * fact(2 * k),
                          fact(nn - k) * fact(k) * fact(k - 1) * fact(i - k) * fact(2 * k - i))
        if (nn + i) % 2:
            v = -v
        weights.append(float(v))
    return weights


def gaver_stehfest(laplace_function, t, L):
    """f(t) from F(s) with L terms; F is called L times with n abscissae."""
    if L > MAX_TERMS:
        raise ValueError("Gaver-Stehfest inversion takes at most %d terms, not %d" % (MAX_TERMS, L))
    n = t.shape[0]
    tl = t.tolist()
    f = numpy.zeros(n, dtype=numpy.float64)
    s = numpy.zeros(n, dtype=numpy.float64)
    ln2 = math.log(2.0)
    weights = gaver_stehfest_weights(L) if L >= 1 else []
    for i in range(1, L + 1):
        for j, tj in enumerate(tl):
            if tj == 0.0:
                raise ZeroDivisionError("float division")
            s[j] = (ln2 * i) / tj
        F = _values(laplace_function(ArrayView(s)), n)
        f += weights[i - 1] * F[:n]
    for j, tj in enumerate(tl):
        if tj == 0.0:
            raise ZeroDivisionError("float division")
        f[j] = (ln2 / tj) * f[j]
    return ArrayView(f)
