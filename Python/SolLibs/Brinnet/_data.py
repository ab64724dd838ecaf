"""Data preparation shared by the history, objective and entry code:
logarithmic time nodes (tdata), cleaning of a series (Data_Check) and the
thinned logarithmic derivative (Derivative).

Results are ArrayView objects; their ``base`` is the NumPy array behind them.
"""

import math

import numpy

from SolCommon import ArrayView, as_int, out_of_bounds

from ._common import vector

# A node table longer than this is refused rather than allocated.
MAX_NODES = 10_000_000

_INT = numpy.int32


def tdata(t_start, t_end, F):
    """Nodes from t_start to t_end, F per log cycle, the last exactly t_end."""
    t_start = float(t_start)
    t_end = float(t_end)
    F = as_int(F)
    if F == 0 or t_start == 0.0:
        raise ZeroDivisionError("float division")
    r = 10.0 ** (1.0 / float(F))
    c = float(F) * math.log10(t_end / t_start)
    if not math.isfinite(c):
        raise ValueError("time nodes from %r to %r cannot be laid out" % (t_start, t_end))
    N = int(round(c))
    if N + 1 > MAX_NODES:
        raise ValueError("%d time nodes requested; at most %d are laid out" % (N + 1, MAX_NODES))
    if N < -1:
        raise ValueError("negative dimensions are not allowed")
    node = numpy.zeros(N + 1, dtype=numpy.float64)
    if N + 1 == 0:
        raise out_of_bounds(0)
    node[0] = t_start
    for i in range(1, N):
        node[i] = node[i - 1] * r
    node[N] = t_end
    return ArrayView(node)


def Data_Check(x, flag):
    """[kept values, their positions]: flag 0 keeps the finite values in input
    order; any other flag sorts and keeps the finite, non-negative, distinct
    values. Empty input, or a single value that is not finite, gives two empty
    arrays."""
    x = vector(x)
    flag = as_int(flag)
    n = x.size
    if n == 1 and math.isfinite(x[0]):
        return [ArrayView(numpy.array(x, dtype=numpy.float64)),
                ArrayView(numpy.array([0], dtype=_INT))]
    if n <= 1:
        return [ArrayView(numpy.zeros(0)), ArrayView(numpy.zeros(0, dtype=_INT))]
    if flag != 0:
        xs = numpy.sort(x)
        ix = numpy.argsort(x)
        keep = numpy.isfinite(xs[:-1]) & (xs[:-1] >= 0.0) & (xs[:-1] < xs[1:])
        kept = numpy.flatnonzero(keep)
        last = int(kept[-1]) if kept.size else 0
        tail = xs[n - 1]
        mark = numpy.zeros(n, dtype=bool)
        mark[:-1] = keep
        if math.isfinite(tail) and tail >= 0.0 and tail > xs[last]:
            mark[n - 1] = True
        return [ArrayView(numpy.array(xs[mark], dtype=numpy.float64)),
                ArrayView(numpy.array(ix[mark], dtype=_INT))]
    mark = numpy.isfinite(x)
    return [ArrayView(numpy.array(x[mark], dtype=numpy.float64)),
            ArrayView(numpy.flatnonzero(mark).astype(_INT))]


def Derivative(x, y, F):
    """[X, Y, D, P]: the points of (x, y) thinned to at most about F per log
    cycle of x (sorted, x > 0), the logarithmic derivative x dy/dx at each
    kept point and each kept point's position in x."""
    x = vector(x)
    y = vector(y)
    F = as_int(F)
    n = x.size
    if y.size < n:
        raise out_of_bounds(0)
    if n == 0:
        raise out_of_bounds(0)
    ix = numpy.argsort(x)
    xs = x[ix]
    ys = y[: n][ix]
    positive = numpy.flatnonzero(xs > 0.0)
    k = int(positive[0]) if positive.size else n - 1
    if F == 0:
        raise ZeroDivisionError("float division")
    r = 10.0 ** (1.0 / float(F))
    kept = [k]
    ref = xs[k]
    xs_list = xs.tolist()
    for i in range(k + 1, n - 1):
        if xs_list[i] >= ref * r:
            kept.append(i)
            ref = xs_list[i]
    if xs_list[n - 1] > ref:
        kept.append(n - 1)
    kept = numpy.array(kept, dtype=numpy.int64)
    X = numpy.array(xs[kept], dtype=numpy.float64)
    Y = numpy.array(ys[kept], dtype=numpy.float64)
    P = numpy.array(ix[kept], dtype=_INT)
    m = X.size - 1
    if m < 1:
        raise out_of_bounds(0)
    D = numpy.zeros(m + 1, dtype=numpy.float64)
    with numpy.errstate(divide="raise", invalid="ignore"):
        try:
            D[0] = ((Y[1] - Y[0]) / (X[1] - X[0])) * X[0]
            if m > 1:
                a, b, c = X[:-2], X[1:-1], X[2:]
                ya, yb, yc = Y[:-2], Y[1:-1], Y[2:]
                t1 = ((b - c) * ya) / ((a - c) * (a - b))
                t2 = ((2.0 * b - a - c) * yb) / ((b - c) * (b - a))
                t3 = ((b - a) * yc) / ((a - c) * (b - c))
                D[1:m] = ((t1 + t2) + t3) * b
            D[m] = ((X[m - 1] + X[m]) * ((Y[m] - Y[m - 1]) / (X[m] - X[m - 1]))) * 0.5
        except FloatingPointError:
            raise ZeroDivisionError("float division") from None
    return [ArrayView(X), ArrayView(Y), ArrayView(D), ArrayView(P)]
