"""Table look-up over the shared numerics module."""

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
