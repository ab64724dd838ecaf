"""Linear axis scale for a data range: rounded axis limits, a tick step taken
from a table of candidate factors times a power of ten, and a segment count
inside a wanted window, with the smallest empty margin between the data and
the axis limits.

The segment count of a candidate is (xmax - xmin) / step rounded to the
nearest integer. Truncating it instead would count a quotient such as
3.9999999999999996 (68.4 to 72.0 in steps of 0.9) as 3 segments, and a caller
that spreads 3 intervals over the limits would draw ticks that contradict the
returned step.
"""

import math

from SolCommon import INT32_MAX, INT32_MIN, as_float, as_int

# Candidate step factors, tried in this order: on equal margins the earlier
# (larger) step wins.
FACTORS = (9.5, 9.0, 8.5, 8.0, 7.5, 7.0, 6.5, 6.0, 5.5, 5.0, 4.5, 4.0,
           3.5, 3.0, 2.5, 2.0, 1.5, 1.25, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5,
           0.4, 0.3, 0.25, 0.2, 0.125, 0.1)

# A later candidate replaces the best so far only when its margin is smaller
# by more than this.
TIE_MARGIN = 1e-12

HEADER_FORMAT = "%3s %3s %16s %16s %16s %16s"
ROW_FORMAT = "%3i %3i %16.6E %16.6E %16.6E %16.6E"

_KEYS = ("xa", "xb", "minnum", "maxnum", "flag", "left", "right", "iprint")


class _NoScale(Exception):
    """The search for a scale gave up; the answer is all zeros."""


def _number(value):
    """A float as the interpreter's float() gives it; texts holding a decimal
    number are accepted."""
    if isinstance(value, str):
        return float(value)
    return as_float(value)


def _integer(value):
    """A signed 32-bit integer as the interpreter's int() gives it (a float is
    truncated toward zero); texts of decimal digits are accepted."""
    if isinstance(value, str):
        result = int(value)
        if result < INT32_MIN or result > INT32_MAX:
            raise OverflowError("value too large to convert to int")
        return result
    return as_int(value)


def _zero_answer():
    return {"xmin": 0.0, "xmax": 0.0, "step": 0.0, "num": 0, "minf": 0.0}


def Jorvane(par):
    """Answers one tick-label request.

    par holds "xa", "xb" (the data range, either order), "minnum", "maxnum"
    (the wanted segment counts), "flag" (0: no scale), "left", "right" (-1:
    the axis limit at or below that data end, 1: at or above it) and "iprint"
    (nonzero: print the candidate table). Returns {"xmin", "xmax", "step",
    "num", "minf"}; num 0 means that no scale was found. A missing key or a
    value that cannot be converted raises."""
    if not isinstance(par, dict):
        raise TypeError("the tick-label request must be an object, not %s"
                        % type(par).__name__)
    values = {}
    for key in _KEYS:
        raw = par[key]
        values[key] = _number(raw) if key in ("xa", "xb") else _integer(raw)
    for key in ("left", "right"):
        if values[key] not in (-1, 1):
            raise ValueError('"%s" must be -1 or 1, not %d' % (key, values[key]))

    xa, xb = values["xa"], values["xb"]
    minnum, maxnum = values["minnum"], values["maxnum"]
    iprint = values["iprint"]
    if minnum < 2:
        minnum = 2
    if maxnum > 30:
        maxnum = 30
    if minnum > maxnum:
        minnum, maxnum = maxnum, minnum
    if iprint != 0:
        print(HEADER_FORMAT % ("m", "num", "xmin", "xmax", "minf", "step"))
    if values["flag"] == 0:
        return _zero_answer()
    if xb < xa:
        xa, xb = xb, xa
    try:
        xmin, xmax, step, num, minf = _choose(xa, xb, minnum, maxnum, values["left"],
                                              values["right"], iprint)
    except (ArithmeticError, ValueError, _NoScale):
        # a zero or non-finite range, or a step that underflows to zero
        return _zero_answer()
    return {"xmin": xmin, "xmax": xmax, "step": step, "num": num, "minf": minf}


def _count(xmin, xmax, step):
    return round((xmax - xmin) / step)


def _choose(lo, hi, minnum, maxnum, left, right, iprint):
    n = math.floor(math.log10(hi - lo))  # 0: ValueError, inf: OverflowError
    xmins, xmaxs, frees, steps = [], [], [], []
    for i, factor in enumerate(FACTORS):
        s = factor * 10.0 ** n
        xmin = (math.floor(lo / s) if left == -1 else math.ceil(lo / s)) * s
        xmax = (math.floor(hi / s) if right == -1 else math.ceil(hi / s)) * s
        free = abs(xmax - hi) + abs(xmin - lo)
        xmins.append(xmin)
        xmaxs.append(xmax)
        frees.append(free)
        steps.append(s)
        if iprint != 0:
            print(ROW_FORMAT % (i, _count(xmin, xmax, s), xmin, xmax, free, s))

    # First pass: the least margin among the candidates whose count lies in
    # the window; remember the count of the last candidate below the window.
    best = math.inf
    k = -1
    low = -1
    nums = []
    for i in range(len(FACTORS)):
        num = _count(xmins[i], xmaxs[i], steps[i])
        nums.append(num)
        if num < minnum:
            low = num
        if best > frees[i] + TIE_MARGIN and minnum <= num <= maxnum:
            best = frees[i]
            k = i

    # Fallback when no count lies in the window: the least margin among the
    # candidates with the remembered count below the window, looked for among
    # as many leading candidates as the last candidate has segments.
    if k == -1:
        best = math.inf
        for i in range(nums[-1]):
            if i >= len(FACTORS):
                raise _NoScale()
            count = int((xmaxs[i] - xmins[i]) / steps[i])
            if best > frees[i] + TIE_MARGIN and count == low:
                best = frees[i]
                k = i
    if k == -1:
        k = len(FACTORS) - 1
    xmin, xmax, step = xmins[k], xmaxs[k], steps[k]
    return xmin, xmax, step, _count(xmin, xmax, step), frees[k]
