"""Argument kinds of the numerical modules and the array view they hand out.

The modules take five kinds of argument: float, int (signed 32-bit), vector
and matrix (writable float64 buffers viewed in place) and object (passed on
unchanged). The converters below check a value against its kind and raise the
same exception types the callers expect: TypeError for a value of the wrong
type, OverflowError for an int outside 32 bits, ValueError for a buffer of the
wrong item type, rank or writability.

Series of numbers are handed out as ArrayView objects over a one-dimensional
NumPy array; callers take its ``base`` attribute to get the array itself.
"""

import math
import numbers

import numpy

INT32_MIN = -(2 ** 31)
INT32_MAX = 2 ** 31 - 1


def out_of_bounds(axis=0):
    """The IndexError raised when a routine reads past the end of a series."""
    return IndexError("Out of bounds on buffer access (axis %d)" % axis)


def as_float(value):
    """Converts a float argument: Python and NumPy numbers, bool included.

    Texts are rejected (the interpreter's float() would parse them)."""
    if isinstance(value, float):
        return value
    if isinstance(value, (str, bytes, bytearray)):
        raise TypeError("must be real number, not %s" % type(value).__name__)
    kind = type(value)
    if hasattr(kind, "__float__") or hasattr(kind, "__index__"):
        try:
            return float(value)
        except TypeError:
            raise
        except Exception as exc:  # a __float__ that fails in its own way
            raise TypeError("must be real number, not %s" % kind.__name__) from exc
    raise TypeError("must be real number, not %s" % kind.__name__)


def as_int(value):
    """Converts an int argument to a signed 32-bit integer.

    Anything with an integer conversion is accepted; a float is truncated
    toward zero. A value without one raises TypeError, one outside 32 bits
    OverflowError."""
    if isinstance(value, (bool, int, numpy.integer)):
        result = int(value)
    elif isinstance(value, (str, bytes, bytearray)):
        raise TypeError("an integer is required")
    elif hasattr(type(value), "__index__"):
        result = int(value.__index__())
    elif hasattr(type(value), "__int__") or isinstance(value, numbers.Real):
        if isinstance(value, float) and math.isnan(value):
            raise ValueError("cannot convert float NaN to integer")
        result = int(value)  # inf raises OverflowError here
    else:
        raise TypeError("an integer is required")
    if result < INT32_MIN or result > INT32_MAX:
        raise OverflowError("value too large to convert to int")
    return result


def _as_buffer_array(value, ndim, writable):
    if isinstance(value, ArrayView):
        value = value.base
    try:
        view = memoryview(value)
    except TypeError:
        raise TypeError(
            "a float64 buffer is required, not %s" % type(value).__name__
        ) from None
    fmt = view.format.lstrip("@=<")
    if fmt != "d" or view.itemsize != 8:
        found = {"l": "long", "i": "int", "q": "long long", "f": "float",
                 "h": "short", "b": "signed char", "B": "unsigned char",
                 "?": "bool"}.get(fmt, view.format)
        raise ValueError(
            "Buffer dtype mismatch, expected 'double' but got '%s'" % found)
    if view.ndim != ndim:
        raise ValueError(
            "Buffer has wrong number of dimensions (expected %d, got %d)"
            % (ndim, view.ndim))
    if writable and view.readonly:
        raise ValueError("buffer source array is read-only")
    # numpy.asarray over the buffer shares the memory, strides included.
    if isinstance(value, numpy.ndarray):
        return value
    return numpy.asarray(view)


def as_vector(value, writable=True):
    """Views a vector argument in place: a writable 1-D float64 buffer.

    An ArrayView is accepted through its base array. With writable=False a
    read-only buffer passes too (used for values a caller's function
    returns, which are only read)."""
    return _as_buffer_array(value, 1, writable)


def as_matrix(value, writable=True):
    """Views a matrix argument in place: a writable 2-D float64 buffer."""
    return _as_buffer_array(value, 2, writable)


class ArrayView:
    """A view over a one-dimensional NumPy array (float64 or int32).

    Offers len, item access (a negative index counts from the end), item
    assignment with the item's argument kind, iteration, slices (a new view
    of the same array) and the array attributes that callers read.
    ``numpy.asarray(view)`` shares the data through __array_interface__."""

    __slots__ = ("_base",)

    def __init__(self, base):
        if not isinstance(base, numpy.ndarray) or base.ndim != 1:
            raise TypeError("ArrayView needs a one-dimensional NumPy array")
        if base.dtype not in (numpy.float64, numpy.int32):
            raise TypeError("ArrayView holds float64 or int32 items only")
        self._base = base

    @property
    def base(self):
        return self._base

    @property
    def size(self):
        return self._base.size

    @property
    def shape(self):
        return self._base.shape

    @property
    def ndim(self):
        return 1

    @property
    def itemsize(self):
        return self._base.itemsize

    @property
    def nbytes(self):
        return self._base.nbytes

    @property
    def strides(self):
        return self._base.strides

    @property
    def __array_interface__(self):
        return self._base.__array_interface__

    def _is_int(self):
        return self._base.dtype == numpy.int32

    def __len__(self):
        return self._base.size

    def __getitem__(self, index):
        if isinstance(index, slice):
            return ArrayView(self._base[index])
        i = as_int(index)
        n = self._base.size
        if i < 0:
            i += n
        if i < 0 or i >= n:
            raise out_of_bounds(0)
        item = self._base[i]
        return int(item) if self._is_int() else float(item)

    def __setitem__(self, index, value):
        i = as_int(index)
        n = self._base.size
        if i < 0:
            i += n
        if i < 0 or i >= n:
            raise out_of_bounds(0)
        self._base[i] = as_int(value) if self._is_int() else as_float(value)

    def __iter__(self):
        if self._is_int():
            return iter([int(v) for v in self._base])
        return iter([float(v) for v in self._base])

    def __repr__(self):
        return "<ArrayView of %s>" % numpy.array2string(self._base)


def view(array):
    """The ArrayView of a one-dimensional float64 or int32 array."""
    return ArrayView(array)
