"""Replies of the request modules: a reply of a message and its code, and the
error a module raises inside for a request it cannot answer (turned into such a
reply where the request enters the module), and the reading of a request's
numbers and lists of numbers, which raises that error."""

import math

import numpy as np

BAD_REQUEST = 1


class RequestError(ValueError):
    """A request the module cannot answer; code is its reply's messagecode."""

    def __init__(self, text, code=BAD_REQUEST):
        super().__init__(text)
        self.code = code


def reply(message, code):
    """{"message": message, "messagecode": [code]}."""
    return {"message": message, "messagecode": [int(code)]}


def request_series(par, key):
    """par[key], a non-empty list of finite numbers, as a float array."""
    if key not in par:
        raise RequestError('BasicPar has no "%s"' % key)
    value = par[key]
    if not isinstance(value, list) or any(
            isinstance(v, bool) or not isinstance(v, (int, float)) for v in value):
        raise RequestError('"%s" must be a list of numbers' % key)
    arr = np.array(value, dtype=float)
    if arr.size == 0:
        raise RequestError('"%s" is empty' % key)
    if not np.isfinite(arr).all():
        raise RequestError('"%s" holds a value that is not a finite number' % key)
    return arr


def request_number(par, key, default=None, required=True):
    """par[key] (or default when absent) as a finite float; None when it is
    absent or null and not required."""
    value = par.get(key, default)
    if value is None:
        if required:
            raise RequestError('BasicPar has no "%s"' % key)
        return None
    if isinstance(value, bool) or not isinstance(value, (int, float)) \
            or not math.isfinite(value):
        raise RequestError('"%s" must be a finite number' % key)
    return float(value)
