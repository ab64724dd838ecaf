"""Stress-sensitive radial reservoir: wellbore pressure by finite differences.

A vertical well with constant wellbore storage and skin produces from a
circular reservoir whose permeability falls exponentially with the pressure
drop, k = k0 * exp(-gammaD * pD). The radial flow equation is solved on a
fixed grid of 101 nodes in x = ln(rD), rD measured in effective wellbore
radii rw*exp(-S), from the well (x = 0) to the outer circle (x = ln reD):

    d/dx(exp(-g p) dp/dx) = exp(2x) exp(-2S) dp/dtD

written as p_xx - g (p_x)^2 = exp(2x - 2S) exp(g p) dp/dtD, with one backward
(implicit) time step per output time; the pressure-dependent coefficients
(the exponentials and the squared gradient) are taken from the previous step.

Well:  CD dp0/dtD - exp(-g p0) dp/dx = qD.
Outer circle: p = 0 (f3, constant pressure) or no flow (f2, closed).

Each node row is in one of three regimes of g*p (previous step): above 20 the
node is frozen (permeability has vanished), below -20 its storage term is
dropped, otherwise the full row applies.

Each output time is one implicit step, so the accuracy follows the density
of the output times: at 15 or more per decade the linear case (gammaD = 0)
stays within about 2 % of the exact storage-and-skin solution.

The closed circle keeps the storage of its half cell at the outer node, so
that the pore volume of the grid is that of the annulus: without it the
late-time pseudo-steady slope would be too steep by about ln(reD)/100.
"""

import math

import numpy
from scipy.linalg import lapack

from SolCommon import ArrayView, as_float, as_int, as_vector, out_of_bounds

NE = 100          # grid intervals; NE + 1 nodes
REGIME = 20.0     # |gammaD * p| beyond which a row changes regime


def _positional(name, args, kwargs):
    """The seven parameters by position or keyword, with the interpreter's
    usual TypeError texts for a wrong call."""
    names = ("tD", "qD", "num", "S", "CD", "gammaD", "reD")
    if len(args) > len(names):
        raise TypeError("%s() takes exactly 7 positional arguments (%d given)"
                        % (name, len(args)))
    values = dict(zip(names, args))
    for key, value in kwargs.items():
        if key not in names:
            raise TypeError("%s() got an unexpected keyword argument '%s'" % (name, key))
        if key in values:
            raise TypeError("%s() got multiple values for keyword argument '%s'"
                            % (name, key))
        values[key] = value
    if len(values) != len(names):
        raise TypeError("%s() takes exactly 7 positional arguments (%d given)"
                        % (name, len(values)))
    return [values[k] for k in names]


def check_times(tD, qD, num):
    """Checks a rate schedule: output times tD (first above 0, increasing,
    finite), rates qD (at least one per time, finite), result length num.
    Returns the step lengths."""
    n = tD.shape[0]
    if num < 0:
        raise ValueError("negative dimensions are not allowed (num = %d)" % num)
    if n == 0 or qD.shape[0] < n or num < n:
        raise out_of_bounds(0)
    if not numpy.all(numpy.isfinite(tD)):
        raise ValueError("the output times tD must be finite numbers")
    if not numpy.all(numpy.isfinite(qD[:n])):
        raise ValueError("the rates qD must be finite numbers")
    dt = numpy.diff(tD, prepend=0.0)
    if tD[0] == 0.0:
        raise ZeroDivisionError("float division: the first output time tD[0] is 0")
    if numpy.any(dt == 0.0):
        k = int(numpy.flatnonzero(dt == 0.0)[0])
        raise ZeroDivisionError("float division: output times tD[%d] and tD[%d] are equal"
                                % (k - 1, k))
    if numpy.any(dt < 0.0):
        k = int(numpy.flatnonzero(dt < 0.0)[0])
        if k == 0:
            raise ValueError("the first output time tD[0] = %r is negative" % float(tD[0]))
        raise ValueError("the output times tD must increase (tD[%d] = %r after %r)"
                         % (k, float(tD[k]), float(tD[k - 1])))
    return dt


def _solve(name, closed, args, kwargs):
    tD, qD, num, S, CD, gammaD, reD = _positional(name, args, kwargs)
    tD = as_vector(tD)
    qD = as_vector(qD)
    num = as_int(num)
    S = as_float(S)
    CD = as_float(CD)
    g = as_float(gammaD)
    reD = as_float(reD)
    for label, value in (("S", S), ("CD", CD), ("gammaD", g), ("reD", reD)):
        if not math.isfinite(value):
            raise ValueError("%s must be a finite number, not %r" % (label, value))
    if reD <= 1.0:
        raise ValueError("reD must be above 1: the outer circle lies outside the well "
                         "(reD = %r effective wellbore radii)" % reD)
    if CD < 0.0:
        raise ValueError("the wellbore storage CD must not be negative (CD = %r)" % CD)
    dts = check_times(tD, qD, num)
    e2s = math.exp(S + S)           # OverflowError for an absurd skin

    dx = math.log(reD) / NE
    xi = numpy.arange(NE + 1, dtype=numpy.float64) * dx
    r2 = numpy.exp(xi + xi)          # rD^2 at every node
    n = tD.shape[0]
    yy = numpy.zeros(num, dtype=numpy.float64)
    x = numpy.zeros(NE + 1, dtype=numpy.float64)
    dl = numpy.ones(NE, dtype=numpy.float64)      # a_1..a_100
    du = numpy.ones(NE, dtype=numpy.float64)      # c_0..c_99
    d = numpy.empty(NE + 1, dtype=numpy.float64)  # b_0..b_100
    f = numpy.empty(NE + 1, dtype=numpy.float64)
    inv_dx = 1.0 / dx
    for j in range(n):
        dt = float(dts[j])
        q = float(qD[j])
        gx = g * x
        # wellbore row
        x0 = float(x[0])
        if gx[0] > REGIME:       # permeability gone at the well: storage alone
            d[0] = CD / dt
            du[0] = 0.0
            f[0] = q + (CD / dt) * x0
        elif gx[0] < -REGIME:    # well pressure follows node 1
            d[0] = inv_dx
            du[0] = -inv_dx
            f[0] = 0.0
        else:
            mob = math.exp(-gx[0])
            d[0] = CD / dt + mob * inv_dx
            du[0] = -mob * inv_dx
            f[0] = q + (CD / dt) * x0
        # interior rows 1..99
        cc = dx * dx / dt / e2s
        gi = gx[1:NE]
        xin = x[1:NE]
        diff = x[2:] - x[:NE - 1]
        grad2 = diff * g * diff * 0.25
        k_i = r2[1:NE] * cc * numpy.exp(numpy.clip(gi, -REGIME, REGIME))
        high = gi > REGIME
        low = gi < -REGIME
        d[1:NE] = numpy.where(high, 1.0, numpy.where(low, -2.0, -(2.0 + k_i)))
        f[1:NE] = numpy.where(high, xin, numpy.where(low, grad2, -k_i * xin + grad2))
        dl[:NE - 1] = numpy.where(high, 0.0, 1.0)
        du[1:NE] = numpy.where(high, 0.0, 1.0)
        # outer row
        if closed:
            # half cell at the circle: (p99 - p100) = (K/2)(p100 - p100_old)
            g100 = float(gx[NE])
            if g100 > REGIME:
                dl[NE - 1] = 0.0
                d[NE] = 1.0
                f[NE] = float(x[NE])
            else:
                half = 0.0 if g100 < -REGIME else 0.5 * r2[NE] * cc * math.exp(g100)
                dl[NE - 1] = 1.0
                d[NE] = -(1.0 + half)
                f[NE] = -half * float(x[NE])
        else:
            dl[NE - 1] = 0.0
            d[NE] = 1.0
            f[NE] = 0.0
        _, _, _, sol, info = lapack.dgtsv(dl, d, du, f)
        if info != 0:
            raise ZeroDivisionError(
                "float division: the pressure system of step %d (tD = %r) is singular"
                % (j, float(tD[j])))
        x = sol
        yy[j] = x[0]
    return ArrayView(yy)


def f3(*args, **kwargs):
    """Wellbore pressure drop of the stress-sensitive reservoir inside a
    constant-pressure circle: f3(tD, qD, num, S, CD, gammaD, reD)."""
    return _solve("f3", False, args, kwargs)


def f2(*args, **kwargs):
    """Wellbore pressure drop of the stress-sensitive reservoir inside a
    closed circle: f2(tD, qD, num, S, CD, gammaD, reD)."""
    return _solve("f2", True, args, kwargs)
