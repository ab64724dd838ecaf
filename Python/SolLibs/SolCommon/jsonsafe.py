"""Replies that strict JSON readers accept.

Python's json module writes NaN and Infinity for non-finite floats, which a
strict JSON reader rejects, losing the whole reply. Replies therefore go
through json_safe(): NumPy scalars and arrays become Python numbers and lists,
array views their lists, tuples lists, and every non-finite float becomes None
(null), which the reader treats as "no value". Integers stay integers.
"""

import json
import math

import numpy

from .arrays import ArrayView


def json_safe(value):
    """A copy of value made only of dict, list, str, int, float, bool, None."""
    if value is None or isinstance(value, (bool, str)):
        return value
    if isinstance(value, (numpy.bool_,)):
        return bool(value)
    if isinstance(value, (int, numpy.integer)):
        return int(value)
    if isinstance(value, (float, numpy.floating)):
        v = float(value)
        return v if math.isfinite(v) else None
    if isinstance(value, ArrayView):
        value = value.base
    if isinstance(value, numpy.ndarray):
        return [json_safe(v) for v in value.tolist()]
    if isinstance(value, dict):
        return {str(k): json_safe(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [json_safe(v) for v in value]
    if isinstance(value, (bytes, bytearray)):
        return value.decode("utf-8", "replace")
    if isinstance(value, complex):
        raise TypeError("a complex number has no JSON form")
    raise TypeError("%s has no JSON form" % type(value).__name__)


def dumps(value):
    """Strict JSON text (UTF-8 characters kept) of json_safe(value)."""
    return json.dumps(json_safe(value), ensure_ascii=False, allow_nan=False)
