"""Table look-up over the shared numerics module."""

import bisect

import numpy

import Calvex


def interp1(x, y, x0):
    """Linear interpolation of the table (x, y) at x0, ends held.

    Always a one-dimensional float array: one entry per look-up point, and
    one entry for a single number."""
    x = numpy.array(x, dtype=float)
    y = numpy.array(y, dtype=float)
    points = numpy.array(x0, dtype=float)
    if points.ndim == 0:
        points = numpy.array([points], dtype=float)
    if x.ndim != 1 or y.ndim != 1 or points.ndim != 1:
        raise ValueError("interp1 takes one-dimensional tables and look-up points")
    if x.size == 0 and points.size > 0:
        raise ValueError("interp1 needs a table of at least one row")
    if y.size < x.size:
        raise ValueError("interp1: the table has %d abscissae but only %d values"
                         % (x.size, y.size))
    return Calvex.Interpolation.Interp1(x, y, x.size, points, points.size).base


class Table:
    """A table (x, y) read once for many single-point look-ups.

    Same rule as interp1: the first value at or below x[0], the last at or
    above the last x, otherwise linear in the first interval with
    x[i] <= p <= x[i+1]; a point in no interval (not a number, or a gap of a
    table whose x does not rise) gives 0.0. A rising table is searched by
    bisection, any other one interval by interval. The saturation paths call
    it thousands of times, where an array round trip per point would cost
    far more than the interpolation itself."""

    __slots__ = ("x", "y", "_rising", "_n")

    def __init__(self, x, y):
        self.x = [float(v) for v in x]
        self.y = [float(v) for v in y]
        self._n = len(self.x)
        if self._n == 0:
            raise ValueError("interp1 needs a table of at least one row")
        if len(self.y) < self._n:
            raise ValueError("interp1: the table has %d abscissae but only %d values"
                             % (self._n, len(self.y)))
        self._rising = all(a <= b for a, b in zip(self.x, self.x[1:]))

    def __call__(self, p):
        x, y, n = self.x, self.y, self._n
        if p <= x[0]:
            return y[0]
        if p >= x[n - 1]:
            return y[n - 1]
        if p != p:  # not a number
            return 0.0
        if self._rising:
            i = bisect.bisect_left(x, p, 0, n) - 1
        else:
            i = next((k for k in range(n - 1) if x[k] <= p <= x[k + 1]), None)
            if i is None:
                return 0.0
        return ((y[i + 1] - y[i]) / (x[i + 1] - x[i])) * (p - x[i]) + y[i]
