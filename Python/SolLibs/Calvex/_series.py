"""Power nodes, the thinned log derivative, linear interpolation, the 4x4
closed-form solve and the Savitzky-Golay smoothing filter.

The scalar arithmetic is done on Python floats in the order written so that
results are the same to the last bit as the reference values.
"""

import math

import numpy
from scipy.signal import savgol_filter

from SolCommon import ArrayView, out_of_bounds


# A node count beyond this is a mistake in the arguments, not a request.
MAX_NODES = 10_000_000


def clog10(v):
    """Base-10 logarithm with the C library's results at the edges:
    -inf at 0, NaN for a negative or NaN value, inf at inf."""
    if v > 0.0:
        return math.log10(v)
    if v == 0.0:
        return -math.inf
    return math.nan


def _round_int32(m):
    """Python's round() of a double (halves to even), as a 32-bit int."""
    n = round(m)  # NaN: ValueError, infinite: OverflowError
    if n < -(2 ** 31) or n > 2 ** 31 - 1:
        raise OverflowError("value too large to convert to int")
    return n


def power_nodes(t_min, t_max, filtration):
    """Filtration nodes per decade from t_min, the last one exactly t_max."""
    if filtration == 0:
        raise ZeroDivisionError("float division")
    r = 10.0 ** (1.0 / filtration)
    if t_min == 0.0:
        raise ZeroDivisionError("float division")
    m = clog10(t_max / t_min) * filtration
    n = _round_int32(m)
    if n + 1 > MAX_NODES:
        raise ValueError("%d nodes asked for; at most %d are laid out" % (n + 1, MAX_NODES))
    t = numpy.zeros(n + 1, dtype=numpy.float64)  # negative: NumPy's ValueError
    if n + 1 == 0:
        raise out_of_bounds(0)
    t[0] = t_min
    if n >= 2:
        # cumprod multiplies in sequence: t[k] = r * t[k-1], with the rounding
        # of k products, exactly as a loop would
        factors = numpy.full(n, r, dtype=numpy.float64)
        factors[0] = t_min
        t[:n] = numpy.cumprod(factors)
    t[n] = t_max
    return ArrayView(t)


def log_derivative(x, y, filtration):
    """Thinning to about `filtration` points per decade of x, with the
    logarithmic derivative x*dy/dx at each kept point.

    Returns [newx, newy, derivative, newindex] as array views; newindex
    (int32) gives the positions of the kept points in the caller's arrays."""
    n = x.shape[0]
    xs = numpy.sort(x)
    order = numpy.argsort(x)
    if y.shape[0] < n:
        raise out_of_bounds(0)
    ys = y[order]
    if n == 0:
        raise out_of_bounds(0)
    if filtration == 0:
        raise ZeroDivisionError("float division")
    # NaN sorts to the end and is never kept; the searches below only look at
    # the numbers before it.
    n_valid = n - int(numpy.count_nonzero(numpy.isnan(xs)))
    first = int(numpy.searchsorted(xs[:n_valid], 0.0, side="right"))
    i0 = first if first < n else n - 1
    ratio = 10.0 ** (1.0 / filtration)

    kept = [i0]
    last_x = float(xs[i0])
    k = i0 + 1
    stop = min(n - 1, n_valid)  # the candidates are k = i0+1 .. n-2
    while k < stop:
        threshold = last_x * ratio
        if threshold <= float(xs[k]):
            j = k
        else:
            j = int(numpy.searchsorted(xs[k:stop], threshold, side="left")) + k
            if j >= stop:
                break
        kept.append(j)
        last_x = float(xs[j])
        k = j + 1
    if float(xs[n - 1]) > last_x:
        kept.append(n - 1)

    idx = numpy.array(kept, dtype=numpy.int64)
    newx = numpy.array(xs[idx], dtype=numpy.float64)
    newy = numpy.array(ys[idx], dtype=numpy.float64)
    newindex = numpy.array(order[idx], dtype=numpy.int32)
    m = newx.size
    if m < 2:
        raise out_of_bounds(0)
    X = newx.tolist()
    Y = newy.tolist()
    D = [0.0] * m
    j = m - 1
    D[0] = ((Y[1] - Y[0]) / _nonzero(X[1] - X[0])) * X[0]
    for k in range(1, j):
        t1 = ((X[k] - X[k + 1]) * Y[k - 1]) / _nonzero(
            (X[k - 1] - X[k]) * (X[k - 1] - X[k + 1]))
        t2 = ((X[k] + X[k] - X[k - 1] - X[k + 1]) * Y[k]) / _nonzero(
            (X[k] - X[k - 1]) * (X[k] - X[k + 1]))
        t3 = ((X[k] - X[k - 1]) * Y[k + 1]) / _nonzero(
            (X[k + 1] - X[k - 1]) * (X[k + 1] - X[k]))
        D[k] = ((t1 + t2) + t3) * X[k]
    D[j] = ((X[j - 1] + X[j]) * ((Y[j] - Y[j - 1]) / _nonzero(X[j] - X[j - 1]))) * 0.5
    return [ArrayView(newx), ArrayView(newy),
            ArrayView(numpy.array(D, dtype=numpy.float64)), ArrayView(newindex)]


def _nonzero(d):
    if d == 0.0:
        raise ZeroDivisionError("float division")
    return d


def interp1(x, y, numx_y, x0, numx0):
    """Piecewise-linear interpolation with the end values held outside.

    A point takes the first interval (from the start of the table) that
    brackets it; indices follow Python's rules (negative from the end)."""
    nx = x.shape[0]
    ny = y.shape[0]
    nx0 = x0.shape[0]

    def at(a, size, i):
        if i < -size or i >= size:
            raise out_of_bounds(0)
        return float(a[i])

    y0 = numpy.zeros(numx0, dtype=numpy.float64)
    count = max(numx_y - 1, 0)  # intervals 0 .. numx_y-2
    for j in range(numx0):
        v = at(x0, nx0, j)
        if v <= at(x, nx, 0):
            y0[j] = at(y, ny, 0)
            continue
        if v >= at(x, nx, numx_y - 1):
            y0[j] = at(y, ny, numx_y - 1)
            continue
        if count == 0:
            continue
        # The upper-end read above succeeded, so rows 0 .. numx_y-1 exist.
        xs = x[:count + 1]
        hits = numpy.flatnonzero((xs[:-1] <= v) & (xs[1:] >= v))
        if hits.size == 0:
            continue
        i = int(hits[0])
        xi, xi1 = float(x[i]), float(x[i + 1])
        yi, yi1 = at(y, ny, i), at(y, ny, i + 1)
        y0[j] = (v - xi) * ((yi1 - yi) / _nonzero(xi1 - xi)) + yi
    return ArrayView(y0)


def _det3(a, rows, cols):
    (r0, r1, r2), (c0, c1, c2) = rows, cols
    return (a[r0][c0] * (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1])
            - a[r0][c1] * (a[r1][c0] * a[r2][c2] - a[r1][c2] * a[r2][c0])
            + a[r0][c2] * (a[r1][c0] * a[r2][c1] - a[r1][c1] * a[r2][c0]))


def solve4(A, B):
    """y = -B * det(A) / (sum of the 16 cofactors of A), A's leading 4x4
    block: the unknown y of  sum_j A[i, j] z_j + y = 0 (i = 0..3) with
    z_0 + z_1 + z_2 + z_3 = B."""
    rows, cols = A.shape
    if rows < 1:
        raise out_of_bounds(0)
    if cols < 2:
        raise out_of_bounds(1)
    if rows < 2:
        raise out_of_bounds(0)
    if cols < 4:
        raise out_of_bounds(1)
    if rows < 4:
        raise out_of_bounds(0)
    a = A[:4, :4].tolist()
    idx = (0, 1, 2, 3)
    cof_sum = 0.0
    cof_row0 = []
    for i in idx:
        for j in idx:
            minor = _det3(a, [r for r in idx if r != i], [c for c in idx if c != j])
            c = -minor if (i + j) % 2 else minor
            if i == 0:
                cof_row0.append(c)
            cof_sum += c
    det = (a[0][0] * cof_row0[0] + a[0][1] * cof_row0[1]
           + a[0][2] * cof_row0[2] + a[0][3] * cof_row0[3])
    numer = (-det) * B
    if cof_sum == 0.0:
        raise ZeroDivisionError("float division")
    return numer / cof_sum


def smooth_filter(y, window_length, cstd):
    """First-order Savitzky-Golay smoothing and the positions of the points
    that lie within cstd residual standard deviations of the smooth curve."""
    n = y.shape[0]
    if window_length > n // 2:
        window_length = n // 2
    if window_length < 2:
        window_length = 2
    if cstd < 0.001:
        cstd = 0.001
    fity = numpy.asarray(savgol_filter(y, window_length, polyorder=1),
                         dtype=numpy.float64)
    if fity.ndim != 1 or fity.shape[0] < n:
        raise out_of_bounds(0)
    resid = y - fity[:n]
    s = 0.0
    for r in resid.tolist():
        s += r * r
    if n == 0:
        raise ZeroDivisionError("float division")
    std = math.sqrt(s / n)
    index = numpy.flatnonzero(std * cstd > numpy.abs(resid)).astype(numpy.int32)
    return [ArrayView(fity), ArrayView(index)]
