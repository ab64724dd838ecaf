"""Adaptive Simpson and Romberg integration of a scalar function."""

import math

# The adaptive routine halves intervals recursively. A NaN or infinite value
# never passes the tolerance test and a tolerance of 0 passes only by luck, so
# the recursion is bounded: past MAX_DEPTH levels, or once MAX_STEPS steps have
# been spent, a step returns its own corrected estimate instead of halving.
# Both bounds lie far beyond what any convergent integral of the module needs.
MAX_DEPTH = 200
MAX_STEPS = 100000


def _num(v):
    return float(v)


class _Budget:
    __slots__ = ("steps",)

    def __init__(self):
        self.steps = MAX_STEPS


def adaptive_simpson_step(f, a, b, eps, whole, depth=0, budget=None):
    """One step of adaptive Simpson on [a, b] against the previous estimate
    `whole`; halves until |S - whole| <= 15 eps, then adds Richardson's
    correction (S - whole) / 15."""
    if budget is None:
        budget = _Budget()
    budget.steps -= 1
    c = (a + b) * 0.5
    left = _num(((c - a) / 6) * ((f(a) + f(c)) + 4.0 * f((c + a) * 0.5)))
    right = _num(((b - c) / 6) * ((f(c) + f(b)) + 4.0 * f((c + b) * 0.5)))
    s = left + right
    if 15 * eps >= abs(s - whole):
        return s + (s - whole) / 15
    if not math.isfinite(s) or not math.isfinite(whole):
        return s  # a non-finite value never converges; halving cannot help
    if depth >= MAX_DEPTH or budget.steps <= 0:
        return s + (s - whole) / 15
    return (adaptive_simpson_step(f, a, c, eps / 2, left, depth + 1, budget)
            + adaptive_simpson_step(f, c, b, eps / 2, right, depth + 1, budget))


def romberg(f, a, b, err0):
    """Romberg integration: trapezoid sums refined level by level (at most 15
    levels, 16385 values) and extrapolated; stops from level 3 on when two
    diagonal values differ by less than err0 and returns the older one."""
    h = b - a
    nt = [0] + [2 ** (k - 1) for k in range(1, 16)]
    c4 = [0.0] + [4.0 ** (j - 1) for j in range(1, 16)]
    T = [[0.0] * 16 for _ in range(16)]
    fa = f(a)
    T[1][1] = _num((h * 0.5) * (fa + f(b)))
    current = T[1][1]
    for k in range(2, 16):
        hk = h / nt[k - 1]
        s = 0.0
        for i in range(1, nt[k - 1] + 1):
            s = s + f(a + (i - 0.5) * hk)
        T[k][1] = _num(T[k - 1][1] * 0.5 + (h / nt[k]) * s)
        for j in range(2, k + 1):
            T[k][j] = (c4[j] * T[k][j - 1] - T[k - 1][j - 1]) / (c4[j] - 1)
        if abs(T[k][k] - T[k - 1][k - 1]) < err0 and k > 2:
            return T[k - 1][k - 1]
        current = T[k][k]
    return current
