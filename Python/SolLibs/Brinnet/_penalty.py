"""Graduated penalty of constraint violations for the own minimisers.

A constraint list holds dicts {"type": "eq" or "ineq", "fun": f}. An equality
is violated by |f(x)|, an inequality by max(f(x), 0) (a positive value is the
violation; the model is asked for its inequalities with the sign flag 1). Each
violation q is put in one of five classes, weighted, and raised to 1 below 1
or to 2 from 1 on; the sum grows with the square root of the iteration k.
"""

import math


def _weight(q, equality):
    if q < 1e-15:
        w = 0
    elif q < 0.001:
        w = 10
    elif q <= 0.1:
        w = 20
    elif q < 1:
        w = 100
    else:  # also NaN
        w = 300
    return 2 * w if equality else w


def make_Hfun(Constraints):
    """The penalty closure Hfun(x, k) over a constraint list."""

    def Hfun(x, k):
        y = 0.0
        root = math.sqrt(k)
        for i in range(len(Constraints)):
            item = Constraints[i]
            if item["type"] == "eq":
                q = abs(item["fun"](x))
                c = _weight(q, True)
            else:
                v = item["fun"](x)
                q = v if v > 0.0 else 0.0
                c = _weight(q, False)
            r = 1.0 if q < 1 else 2.0
            y = y + (root * c) * q ** r
        return y

    return Hfun


def make_bound_Hfun(Constraints, Lb, Ub):
    """The penalty with bound violations added (each bound an inequality)."""
    inner = make_Hfun(Constraints)

    def Hfun(x, k):
        y = inner(x, k)
        root = math.sqrt(k)
        for i in range(len(Lb)):
            for q in (max(0.0, Lb[i] - x[i]), max(0.0, x[i] - Ub[i])):
                c = _weight(q, False)
                r = 1.0 if q < 1 else 2.0
                y = y + (root * c) * q ** r
        return y

    return Hfun
