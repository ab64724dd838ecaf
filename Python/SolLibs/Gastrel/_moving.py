"""Threshold-pressure-gradient reservoir with a moving outer boundary.

Fluid moves only where the pressure gradient exceeds the threshold lmdD, so
the disturbance ends at a front that travels outward. The radial equation is
solved on a grid in x = ln(r'), r' measured in effective wellbore radii
rw*exp(-S), with the fixed spacing H = 0.02; the grid ends at the front node
ne and grows by whole nodes:

    p_xx + lmd exp(-S) exp(x) = exp(2x) exp(-2S) dp/dtD      (0 < x < ne*H)
    CD dp0/dtD - (p_x + lmd exp(-S)) = qD                     (well)
    p_x = -lmd exp(x - S)   (dp/drD = -lmd: no flow across the front)

One backward (implicit) step per output time. In each step the front is
searched outward from the previous one, one node at a time (at least one
node per step): the first grid whose solved pressure drop at the front node
falls below 0.05 is accepted. The search is bounded; a front that is not
found raises FrontSearchError rather than leaving a made-up value.

The profile carried from step to step is solved with the rate actually in
force in each step, so a rate change or a shut-in acts on the same profile
whose front is being tracked. Nodes added beyond the previous front start
at zero pressure drop. After each step the profile is cut at its first
non-positive node (the disturbance does not reach beyond it).
"""

import math

import numpy
from scipy.linalg import lapack

from SolCommon import ArrayView, as_float, as_int, as_vector

from ._radial import check_times

H = 0.02                  # node spacing in ln(r')
H2 = H * H
NE0 = 5                   # front node of the first trial grid
FRONT_PRESSURE = 0.05     # pressure drop that marks the front
MAX_ATTEMPTS = 10000      # front-search attempts per output time
NE_MAX = 35000            # exp(NE_MAX*H) stays far inside the double range


class FrontSearchError(ArithmeticError):
    """The moving front was not found within the search's bound."""


def MatrixPwD(xp, dxd, ne, b0, f0, cb, cf, cs, fn):
    """One implicit step on the grid of nodes 0..ne.

    Rows: b0*x0 - x1 = f0 (well); x(i-1) - (e_i^2 cb + 2) x_i + x(i+1) =
    e_i^2 cf xp_i + e_i cs with e_i = exp(i*dxd) (interior); x_ne - x(ne-1)
    = fn (front). Returns the solution as an array view of ne + 1 values."""
    xp = as_vector(xp, writable=False)
    dxd = as_float(dxd)
    ne = as_int(ne)
    b0, f0, cb, cf, cs, fn = (as_float(v) for v in (b0, f0, cb, cf, cs, fn))
    if ne < 1:
        raise ValueError("the grid needs at least two nodes (ne = %d)" % ne)
    if xp.shape[0] < ne:
        raise IndexError("Out of bounds on buffer access (axis 0)")
    e = numpy.exp(numpy.arange(1, ne, dtype=numpy.float64) * dxd)
    return ArrayView(_step(e, xp[1:ne], b0, f0, cb, cf, cs, fn))


def _step(e, seed, b0, f0, cb, cf, cs, fn):
    """Solves the rows of MatrixPwD; e and seed cover the interior nodes."""
    m = e.shape[0] + 2                 # nodes 0..ne
    d = numpy.empty(m)
    f = numpy.empty(m)
    d[0] = b0
    f[0] = f0
    e2 = e * e
    d[1:-1] = -(e2 * cb + 2.0)
    f[1:-1] = e2 * cf * seed + e * cs
    d[-1] = 1.0
    f[-1] = fn
    dl = numpy.ones(m - 1)
    dl[-1] = -1.0
    du = numpy.ones(m - 1)
    du[0] = -1.0
    _, _, _, x, info = lapack.dgtsv(dl, d, du, f, overwrite_dl=1, overwrite_d=1,
                                    overwrite_du=1, overwrite_b=1)
    if info != 0:
        raise ZeroDivisionError("float division: the moving-boundary system is singular")
    return x


def clean_profile(p):
    """Cuts a profile, in place, at its first non-positive node: that node
    and every node after it become 0."""
    stop = numpy.flatnonzero(p <= 0.0)
    if stop.size:
        p[stop[0]:] = 0.0
    return p


def f1(tD, qD, num, S, CD, lmdD):
    """Wellbore pressure drop of the threshold-gradient reservoir with a
    moving boundary at the output times tD for the rates qD; a view of num
    values (entries beyond len(tD) are 0)."""
    tD = as_vector(tD, writable=False)
    qD = as_vector(qD, writable=False)
    num = as_int(num)
    S = as_float(S)
    CD = as_float(CD)
    lmd = as_float(lmdD)
    for label, value in (("S", S), ("CD", CD), ("lmdD", lmd)):
        if not math.isfinite(value):
            raise ValueError("%s must be a finite number, not %r" % (label, value))
    if CD < 0.0:
        raise ValueError("the wellbore storage CD must not be negative (CD = %r)" % CD)
    if lmd < 0.0:
        raise ValueError("the threshold gradient lmdD must not be negative (lmdD = %r)" % lmd)
    dts = check_times(tD, qD, num)
    es = math.exp(-S)
    e2s = math.exp(S + S)
    lam_es = lmd * es
    cs = (-lmd) * es * H * H
    c02 = CD * H

    n_out = tD.shape[0]
    yy = numpy.zeros(num, dtype=numpy.float64)
    # exp(i*H) for i = 0..capacity-1, extended as the grid grows
    ex = numpy.exp(numpy.arange(256, dtype=numpy.float64) * H)
    prev = numpy.zeros(NE0, dtype=numpy.float64)   # profile before the first step
    ne = NE0 - 1                                    # so that the first trial is NE0
    for k in range(n_out):
        dt = float(dts[k])
        q = float(qD[k])
        b0 = c02 / dt + 1.0
        cb = H2 / e2s / dt
        cf = -H2 / e2s / dt
        f0 = ((q + lam_es) + (CD / dt) * float(prev[0])) * H
        first = k == 0
        accepted = None
        for n in range(ne + 1, ne + 1 + MAX_ATTEMPTS):
            if n > NE_MAX:
                raise FrontSearchError(
                    "the moving front passed %d nodes (r' = exp(%g)) at tD = %r"
                    % (NE_MAX, NE_MAX * H, float(tD[k])))
            if n >= ex.shape[0]:
                ex = numpy.exp(numpy.arange(max(2 * ex.shape[0], n + 1),
                                            dtype=numpy.float64) * H)
            seed = numpy.zeros(n - 1)
            m = min(prev.shape[0] - 1, n - 1)
            seed[:m] = prev[1:m + 1]
            fn = (-lmd) * es * float(ex[n]) * H
            x = _step(ex[1:n], seed, b0, f0, cb, cf, cs, fn)
            front = x[-1]
            # the first step accepts 0.05 itself; later steps need less
            if (not front > FRONT_PRESSURE) if first else (front < FRONT_PRESSURE):
                accepted = x
                ne = n
                break
        if accepted is None:
            raise FrontSearchError(
                "no front found within %d nodes beyond node %d at tD = %r"
                % (MAX_ATTEMPTS, ne, float(tD[k])))
        yy[k] = accepted[0]
        prev = clean_profile(accepted)
    return ArrayView(yy)
