"""Threshold-pressure-gradient reservoir with a moving outer boundary.

Fluid moves only where the pressure gradient exceeds the threshold lmdD, so
the disturbance ends at a front that travels outward. The radial equation is
solved on a grid in x = ln(r'), r' measured in effective wellbore radii
rw*exp(-S), with the fixed spacing H = 0.02; the grid ends at the front node
ne and grows by whole nodes:

    p_xx + lmd exp(-S) exp(x) = exp(2x) exp(-2S) dp/dtD      (0 < x < ne*H)
    CD dp0/dtD - (p_x + lmd exp(-S)) = qD                     (well)
    p_x = -lmd exp(x - S)   (dp/drD = -lmd: no flow across the front)

The rows are written in flux form (each face between two nodes carries a
flux, each node stores the difference of its two faces' fluxes), so the
fluid produced is exactly the fluid the well and the reservoir give up.

One backward (implicit) step per output time. In each step the front is
searched outward from the previous one, one node at a time, starting at
the previous front itself (a front that moves less than a node in a short
step stays where it is; forcing a node per step would drag the front's row
into the still zone ahead of the disturbance): the first grid whose solved
pressure drop at the front node falls below 0.05, and below 0.05 times the
well's drop once that is under 1 (a recovering well's whole profile falls
below 0.05), is accepted. The search is bounded; a front that is not found
raises FrontSearchError rather than leaving a made-up value.

The profile carried from step to step is solved with the rate actually in
force in each step, so a rate change or a shut-in acts on the same profile
whose front is being tracked. Nodes added beyond the previous front start
at zero pressure drop, and so does the previous front node: its row is the
no-flow condition and holds no fluid, so the fluid produced stays equal to
the fluid the well and the reservoir have given up. After each step the profile is cut at its first
non-positive node (the disturbance does not reach beyond it).

Flow obeys the threshold law on every face between two nodes: fluid moves
only where the gradient exceeds the threshold, and then with the excess;
elsewhere the face is at rest. While the well produces at a rate that has
never fallen every face inside the front moves and the rows are those of
the plain equation above: the faces' states are not searched then. (Letting
faces near the front come to rest in that phase stopped the disturbance
short of its front: the front node's drop was then negative on every first
trial, the front advanced one node per step whatever the step, and the
result depended on where the time grid started.) After
a rate cut or a shut-in the gradients near the well fall to the threshold
and those faces stop, so the well's pressure drop recovers toward a residual
value and never grows again without production (the plain equation would
let fluid flow back out of the well). In each step faces at rest may start
to move once, after which faces only come to rest, a bounded number of
passes.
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
MAX_STATE_PASSES = 30     # solves per trial grid while faces start or stop flowing


class FrontSearchError(ArithmeticError):
    """The moving front was not found within the search's bound."""


def clean_profile(p):
    """Cuts a profile, in place, at its first non-positive node: that node
    and every node after it become 0."""
    stop = numpy.flatnonzero(p <= 0.0)
    if stop.size:
        p[stop[0]:] = 0.0
    return p


def _solve_faces(n, K, seed, state, hT, b0c, f0base, fn):
    """One implicit step on nodes 0..n with the flow state of each face.

    Face j lies between nodes j and j+1; state_j is 1 where fluid flows
    toward the well (gradient above the threshold), -1 where it flows away
    (gradient below minus the threshold) and 0 where it is at rest. The
    flux through a moving face is (p_j - p_(j+1))/H - state_j*T_j, hT holds
    H*T_j. The last face, next to the front node, always follows the front
    row. With every face moving toward the well these are the rows of the
    plain equation."""
    w = numpy.abs(state)
    d = numpy.empty(n + 1)
    f = numpy.empty(n + 1)
    dl = numpy.empty(n)
    du = numpy.empty(n)
    sht = state * hT[:n]
    d[0] = b0c + w[0]
    du[0] = -w[0]
    f[0] = f0base + sht[0]
    wl = w[:n - 1]
    wr = w[1:n]
    d[1:n] = -(wl + wr + K)
    dl[:n - 1] = wl
    du[1:n] = wr
    f[1:n] = -K * seed - sht[1:n] + sht[:n - 1]
    dl[n - 1] = -1.0
    d[n] = 1.0
    f[n] = fn
    _, _, _, x, info = lapack.dgtsv(dl, d, du, f, overwrite_dl=1, overwrite_d=1,
                                    overwrite_du=1, overwrite_b=1)
    if info != 0:
        raise ZeroDivisionError("float division: the moving-boundary system is singular")
    return x


def _unstick(x, face, hT):
    """Faces at rest whose gradient in x exceeds the threshold start to
    flow (toward the lower pressure)."""
    n = face.shape[0]
    drop = x[:n] - x[1:n + 1]        # H times the gradient toward the well
    new = face.copy()
    rest = face == 0.0
    new[rest & (drop > hT[:n])] = 1.0
    new[rest & (drop < -hT[:n])] = -1.0
    return new


def _stick(x, face, hT, well_moves):
    """Moving faces whose flux in x has turned against their direction
    come to rest. The last face, next to the front, keeps moving, and so
    does the well face of a well without storage: its row then holds the
    well's flux at the rate, so after a shut-in the well's drop settles
    on that of the formation plus the threshold."""
    n = face.shape[0]
    drop = x[:n] - x[1:n + 1]
    new = face.copy()
    new[face * drop - hT[:n] < 0.0] = 0.0
    new[face == 0.0] = 0.0
    new[-1] = 1.0
    if well_moves:
        new[0] = face[0]
    return new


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
    return ArrayView(_march(tD, qD, num, dts, S, CD, lmd)[0])


def _march(tD, qD, num, dts, S, CD, lmd):
    """The time steps of f1 on checked arguments: the results and the last
    profile (nodes 0..ne)."""
    es = math.exp(-S)
    e2s = math.exp(S + S)
    lam_es = lmd * es
    c02 = CD * H

    n_out = tD.shape[0]
    yy = numpy.zeros(num, dtype=numpy.float64)
    ex = hT = None
    prev = numpy.zeros(NE0, dtype=numpy.float64)   # profile before the first step
    state = numpy.ones(NE0 - 1, dtype=numpy.float64)
    ne = NE0 - 1                                    # so that the first trial is NE0
    rising = True
    for k in range(n_out):
        dt = float(dts[k])
        q = float(qD[k])
        b0c = c02 / dt
        cb = H2 / e2s / dt
        p0_old = float(prev[0])
        f0base = (q + (CD / dt) * p0_old) * H
        first = k == 0
        # the rate has never fallen: every face inside the front moves
        rising = q > 0.0 and (first or (rising and q >= float(qD[k - 1])))
        accepted = None
        for n in range(max(ne, NE0), ne + 1 + MAX_ATTEMPTS):
            if n > NE_MAX:
                raise FrontSearchError(
                    "the moving front passed %d nodes (r' = exp(%g)) at tD = %r"
                    % (NE_MAX, NE_MAX * H, float(tD[k])))
            if ex is None or n >= ex.shape[0]:
                ex = numpy.exp(numpy.arange(max(256, 2 * n), dtype=numpy.float64) * H)
                # H times the threshold lmd*exp(x - S) at each face's middle
                # x = (j + 1/2) H; differences of neighbouring faces are the
                # source terms of the rows
                hT = H * lam_es * numpy.exp((numpy.arange(ex.shape[0]) + 0.5) * H)
            # the seed carries the interior nodes of the last profile; the
            # front node holds no fluid of its own (its row is the no-flow
            # condition), so it joins the interior empty, as do new nodes
            seed = numpy.zeros(n - 1)
            m = min(prev.shape[0] - 2, n - 1)
            seed[:m] = prev[1:m + 1]
            face = numpy.ones(n)
            face[:min(state.shape[0], n) - 1] = state[:min(state.shape[0], n) - 1]
            e = ex[1:n]
            K = e * e * cb
            # no flux through the last face: its drop is its threshold
            fn = -float(hT[n - 1])
            x = _solve_faces(n, K, seed, face, hT, b0c, f0base, fn)
            if lmd > 0.0 and not rising:
                # faces at rest may start to flow once per step; after that
                # faces only come to rest, so the passes end
                new = _unstick(x, face, hT)
                if not numpy.array_equal(new, face):
                    face = new
                    x = _solve_faces(n, K, seed, face, hT, b0c, f0base, fn)
                for _ in range(MAX_STATE_PASSES):
                    new = _stick(x, face, hT, CD == 0.0)
                    if numpy.array_equal(new, face):
                        break
                    face = new
                    x = _solve_faces(n, K, seed, face, hT, b0c, f0base, fn)
            front = x[-1]
            # the front's drop must be small against 1 and against the
            # well's drop (a recovering well's drop falls below 0.05 itself);
            # the first step accepts the limit itself, later steps need less
            limit = FRONT_PRESSURE * min(1.0, abs(float(x[0])))
            if front <= 0.0 or ((not front > limit) if first else (front < limit)):
                accepted = x
                ne = n
                state = face
                break
        if accepted is None:
            raise FrontSearchError(
                "no front found within %d nodes beyond node %d at tD = %r"
                % (MAX_ATTEMPTS, ne, float(tD[k])))
        yy[k] = accepted[0]
        prev = clean_profile(accepted)
    return yy, prev
