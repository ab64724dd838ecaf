"""Small checks shared by the engine's functions."""

import numpy

from SolCommon import as_vector, out_of_bounds


def check_dict(value):
    """Dict arguments accept a dict or None; anything else is refused."""
    if value is not None and not isinstance(value, dict):
        raise TypeError("Expected %.16s, got %.200s" % ("dict", type(value).__name__))
    return value


def vector(value):
    """A read-only view of a one-dimensional float64 argument (arrays, views)."""
    return as_vector(value, writable=False)


def floats(value):
    """A one-dimensional float64 array of a sequence of numbers (a copy for
    lists, the array itself for a float64 array)."""
    arr = numpy.asarray(value, dtype=numpy.float64)
    if arr.ndim == 0:
        arr = arr.reshape(1)
    if arr.ndim != 1:
        raise ValueError("a one-dimensional series of numbers is required")
    return arr


def first(value, count, what):
    """The first count entries of a one-dimensional series, or IndexError."""
    arr = floats(value)
    if arr.size < count:
        raise IndexError("%s has %d entries, %d needed" % (what, arr.size, count))
    return arr[:count]


__all__ = ["check_dict", "vector", "floats", "first", "out_of_bounds"]
