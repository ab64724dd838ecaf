"""Gaver-Stehfest inversion (N = 8) of a model's Laplace-space solution.

StehfestP inverts the dimensionless wellbore pressure pwD(s) of a well
produced at unit rate; StehfestQ inverts 1/(s^2 pwD(s)), the rate of a well
produced at a unit pressure drop. Both call the model once with all eight
abscissae of every requested time, laid out time by time, so that a model
written with array operations evaluates them in one pass. A model that
carries the program's own inversion is inverted with it (StehfestP).
"""

import numpy

from SolCommon import as_vector, out_of_bounds

from ._common import check_dict, vector

# ln 2 as the 15-digit literal the inversion has always used.
LN2 = 0.693147180559945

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

_K = numpy.arange(1, 9, dtype=numpy.float64)


def _invert(LaplacePwD_Function, xD, tD, rate):
    check_dict(xD)
    t = vector(tD)
    n = t.size
    if n and (t == 0.0).any():
        raise ZeroDivisionError("float division")
    a = LN2 / t
    s = (a[:, None] * _K[None, :]).reshape(-1)  # s[8j + k - 1] = k * a[j]
    answer = LaplacePwD_Function(s, xD)
    F = as_vector(answer, writable=rate)
    if F.size < 8 * n:
        raise out_of_bounds(0)
    if rate:
        head = F[: 8 * n]
        d = s * head * s
        if (d == 0.0).any():
            raise ZeroDivisionError("float division")
        head[:] = 1.0 / d  # written back into the model's array
    G = numpy.array(F[: 8 * n], dtype=numpy.float64).reshape(n, 8)
    acc = STEHFEST_WEIGHTS[0] * G[:, 0]
    for i in range(1, 8):
        acc = acc + STEHFEST_WEIGHTS[i] * G[:, i]
    return acc * a


def StehfestP(LaplacePwD_Function, xD, tD):
    """pwD at each dimensionless time of tD (unit-rate wellbore pressure).

    A model function that carries its own inversion as the attribute
    TimePwD_Function(tD, xD) (the program's members, Tallowin) is inverted
    with it: the program inverts some members with more than eight terms (a
    changing storage), and one model must give one curve on both roads."""
    own = getattr(LaplacePwD_Function, "TimePwD_Function", None)
    if own is None:
        return _invert(LaplacePwD_Function, xD, tD, False)
    check_dict(xD)
    t = vector(tD)
    if t.size and (t == 0.0).any():
        raise ZeroDivisionError("float division")
    return numpy.array(own(t, xD), dtype=numpy.float64).reshape(-1)


def StehfestQ(LaplacePwD_Function, xD, tD):
    """qD at each dimensionless time of tD (rate at a unit pressure drop)."""
    return _invert(LaplacePwD_Function, xD, tD, True)
