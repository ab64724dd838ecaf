"""Shared helpers of the property correlations.

Every correlation takes one mapping ``par`` and reads each input by key when
its formula needs it; it never writes into ``par``. Fluid-type and method
names are compared as exact texts; a value that is not a text matches no
name. A type or method that matches nothing fails with the unbound-result
error naming the function's result.

Inputs and results are in MPa, K, m3/m3, 1/MPa, mPa s, kg/m3 and g/mol; the
published correlations work in oilfield units (psi, degF, scf/STB, lb/ft3,
cp), converted here in one fixed form.
"""

import math
import numbers

PSI_PER_MPA = 145.038       # pressure MPa -> psi
M3_PER_SCF_STB = 0.178108   # ratio scf/STB -> m3/m3
LB_FT3_PER_G_CM3 = 62.428   # density g/cm3 -> lb/ft3


def unbound(name):
    """The error of a fluid type or method that selects no formula."""
    return UnboundLocalError("local variable '%s' referenced before assignment" % name)


def is_text(value, text):
    """Exact, case-sensitive text equality; a non-text value equals nothing."""
    return isinstance(value, str) and value == text


def degF(T):
    """Temperature K -> degF."""
    return (T - 273.15) * 1.8 + 32


def api(ro):
    """Oil relative density (water = 1) -> API gravity."""
    return 141.5 / ro - 131.5


def pw(base, exponent):
    """base ** exponent, refusing a result that has no real value.

    Python gives a complex number for a negative base and a fractional
    exponent; a property has no meaning there, so the call fails clearly."""
    result = base ** exponent
    if isinstance(result, complex):
        raise ValueError("%r raised to the power %r has no real value "
                         "(the inputs are outside the correlation's range)" % (base, exponent))
    return result


def as_count(value, key):
    """An iteration count: an integer, never a real value (100.0 is refused)."""
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError("\"%s\" must be an integer, not %s" % (key, type(value).__name__))
    return int(value)


def check_finite(result, what):
    """Fails when a result holds a non-finite number, also inside nested
    lists (the saturation paths answer a list of lists): such a value is no
    answer."""
    values = result if isinstance(result, (list, tuple)) else [result]
    for v in values:
        if isinstance(v, (list, tuple)):
            check_finite(v, what)
        elif isinstance(v, numbers.Real) and not isinstance(v, bool) and not math.isfinite(v):
            raise ValueError("%s gave a non-finite result (%r); check the inputs" % (what, v))
    return result


class NonConvergenceError(ArithmeticError):
    """An iteration that did not settle within its bound: there is no answer."""


def column(par, key, n):
    """The first n entries of the list under key, as floats; a list shorter
    than the pressure table is refused by name."""
    values = par[key]
    if len(values) < n:
        raise ValueError("\"%s\" has %d entries, \"P_Table\" has %d" % (key, len(values), n))
    return [float(v) for v in values[:n]]
