"""Axis scale: rounded limits, a tick step from a table of candidate factors
times a power of ten, and a segment count inside a wanted window, with the
smallest empty margin between the data and the axis limits."""

import math

from ._series import clog10

LINEAR_FACTORS = (9.5, 9.0, 8.5, 8.0, 7.5, 7.0, 6.5, 6.0, 5.5, 5.0, 4.5, 4.0,
                  3.5, 3.0, 2.5, 2.0, 1.5, 1.25, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5,
                  0.4, 0.3, 0.25, 0.2, 0.125, 0.1)
LOG_FACTORS = (9.0, 8.0, 7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0)


class _TableEnd(Exception):
    pass


def tick_label(xa, xb, minnum, maxnum, left, right, flag, iprint):
    """[xmin, xmax, step, num, minf]; on a logarithmic axis (flag 0) the
    limits, step and free length are in decades. Any failure of the
    computation gives [0.0, 0.0, 0.0, 0, 0.0]."""
    if minnum < 2:
        minnum = 2
    if maxnum > 30:
        maxnum = 30
    if minnum > maxnum:
        minnum, maxnum = maxnum, minnum
    if iprint != 0:
        print("%3s %3s %16s %16s %16s %16s" % ("m", "num", "xmin", "xmax", "minf", "step"))
    linear = flag != 0
    if linear:
        if xb < xa:
            xa, xb = xb, xa
        lo, hi = xa, xb
        factors = LINEAR_FACTORS
    else:
        a, b = abs(xa), abs(xb)
        if b < a:
            a, b = b, a
        lo, hi = clog10(a), clog10(b)
        factors = LOG_FACTORS
    try:
        return _choose(lo, hi, minnum, maxnum, left, right, linear, factors, iprint)
    except Exception:
        return [0.0, 0.0, 0.0, 0, 0.0]


def _choose(lo, hi, minnum, maxnum, left, right, linear, factors, iprint):
    n = math.floor(clog10(hi - lo))  # NaN: ValueError, inf: OverflowError
    count = len(factors)
    xmins, xmaxs, frees, steps = [], [], [], []
    # limits of a candidate whose flag is neither -1 nor 1 stay as before
    xmin = xmax = lo if linear else hi
    for i, c in enumerate(factors):
        s = c * 10.0 ** n
        if left == -1:
            xmin = math.floor(lo / s) * s
        elif left == 1:
            xmin = math.ceil(lo / s) * s
        if right == -1:
            xmax = math.floor(hi / s) * s
        elif right == 1:
            xmax = math.ceil(hi / s) * s
        f = abs(xmax - hi) + abs(xmin - lo)
        xmins.append(xmin)
        xmaxs.append(xmax)
        frees.append(f)
        steps.append(s)
        if iprint != 0:
            print("%3i %3i %16.6E %16.6E %16.6E %16.6E"
                  % (i, round((xmax - xmin) / s), xmin, xmax, f, s))

    best = math.inf
    k = -1
    low = -1
    nums = []
    for i in range(count):
        num = round((xmaxs[i] - xmins[i]) / steps[i])
        nums.append(num)
        if num < minnum:
            low = num
        if best > frees[i] + 1e-12 and minnum <= num <= maxnum:
            best = frees[i]
            k = i
    if k == -1:
        best = math.inf
        last = nums[count - 1]
        for i in range(last):
            if i >= count:
                raise _TableEnd()
            q = (xmaxs[i] - xmins[i]) / steps[i]
            cnt = int(q) if linear else round(q)
            if best > frees[i] + 1e-12 and cnt == low:
                best = frees[i]
                k = i
    if k == -1:
        k = count - 1
    xmin, xmax, step, minf = xmins[k], xmaxs[k], steps[k], frees[k]
    return [xmin, xmax, step, round((xmax - xmin) / step), minf]
