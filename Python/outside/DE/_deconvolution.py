"""Pressure-rate deconvolution as a regularised nonlinear total least-squares
problem (von Schroeter, Hollaender and Gringarten, SPE Journal 2004), with
the constraints of Levitan (SPE Reservoir Evaluation & Engineering 2005).

The unknowns
------------
- z(sigma) = ln(dp_u/d ln tau), sigma = ln tau: the logarithm of the
  log-derivative of the constant-rate response p_u (MPa per unit rate), on
  equally spaced nodes sigma_0 < ... < sigma_N and piecewise linear between
  them. The response p_u(tau) = integral of exp(z) d sigma is then increasing
  with a positive derivative by construction. Before sigma_0 the response is
  taken as wellbore storage (unit slope: z = z_0 + sigma - sigma_0), which
  adds exp(z_0) to every p_u.
- the true rates q_j of the flowing periods (error-in-variables: the measured
  rates y_j are data like the pressures); a period measured shut in (rate 0)
  stays shut in;
- the initial pressure p0, unless it is given.

The model of the pressure at time t is

    p(t) = p0 - sum_j q_j (p_u(t - s_j) - p_u(t - e_j)),

s_j and e_j being the start and end of period j, p_u(tau <= 0) = 0; rates are
production rates (the pressure falls when the rate rises).

The objective
-------------
Each term is a mean over its entries, the pressures scaled by their noise
level s_p and the rates by a nominal accuracy of 1 % of the largest rate:

    E = mean(((p(t_i) - p_i) / s_p)^2)                   chosen pressures
      + z1 * mean(((q_j - y_j) / (0.01 max|y|))^2)        rate misfit
      + z2 * mean((d2z/dsigma2)^2)                        curvature of z

So z1 weighs a rate correction of 1 % against a pressure misfit at the noise
level, and z2 the mean squared curvature of z against the same. s_p is first
estimated from the data (the median absolute second difference of the
pressures, which a smooth response leaves near zero and white noise does not);
each of the h outer iterations solves the problem with SciPy's
least_squares (trust-region reflective, analytic Jacobian) from the
previous solution and then lowers s_p to the root mean square misfit of that
solution when it is smaller (down to 1e-7 of the pressure range), so that
exact data are matched closely. The stop marker is read at every evaluation.

Levitan's constraints
---------------------
- Only the pressures of the chosen flow periods enter the misfit (usually one
  buildup), deconvolved with the whole rate history.
- A known initial pressure is held fixed.
- With two or more chosen periods and no known initial pressure, each period
  is deconvolved on its own for a trial p0, and p0 is the value at which their
  responses agree best (least mean squared difference of z) over the range
  of times that both periods inform.
"""

import math

import numpy as np
from scipy import optimize

# Nodes of z per decade of time.
NODES_PER_DECADE = 8
# Nominal rate accuracy: the rate misfit is scaled by this share of the largest
# rate.
RATE_ACCURACY = 0.01
# The noise level is held above this share of the pressure range, so that exact
# data keep a finite weight against the curvature.
NOISE_FLOOR = 1e-7
# Output points per decade of the response.
OUTPUT_PER_DECADE = 20
# Least-squares iterations allowed in one outer iteration.
MAX_EVALUATIONS = 400


class DeconvolutionError(ValueError):
    """A request that has no deconvolution; its text is the reply."""


class Stopped(Exception):
    """The stop marker went away during the computation."""


def _phi1(x):
    """(e^x - 1)/x, 1 at 0."""
    out = np.ones_like(x)
    big = np.abs(x) > 1e-12
    out[big] = np.expm1(x[big]) / x[big]
    return out


def _psi(x):
    """integral_0^1 u e^(xu) du = (x e^x - e^x + 1)/x^2, by its series near 0."""
    out = np.empty_like(x)
    small = np.abs(x) < 0.1
    xs = x[small]
    term = np.ones_like(xs)
    total = 0.5 * term
    for n in range(1, 10):
        term = term * xs / n
        total = total + term / (n + 2)
    out[small] = total
    xb = x[~small]
    out[~small] = (xb * np.exp(xb) - np.expm1(xb)) / (xb * xb)
    return out


class ResponseGrid:
    """The nodes sigma_k = ln tau_k of z, equally spaced by h."""

    def __init__(self, tau_min, tau_max, per_decade=NODES_PER_DECADE):
        if not (0 < tau_min < tau_max):
            raise DeconvolutionError("the response has no time range")
        decades = math.log10(tau_max / tau_min)
        self.n = max(2, int(math.ceil(decades * per_decade)))  # segments
        self.sigma0 = math.log(tau_min)
        self.h = (math.log(tau_max) - self.sigma0) / self.n
        self.sigma = self.sigma0 + self.h * np.arange(self.n + 1)

    @property
    def size(self):
        return self.n + 1

    def locate(self, tau):
        """Segment index and offset in it of each tau > 0; below the grid the
        index is -1."""
        s = np.log(tau) - self.sigma0
        m = np.floor(s / self.h).astype(int)
        m = np.clip(m, -1, self.n - 1)
        below = s < 0
        m[below] = -1
        d = s - m * self.h
        d[below] = s[below]
        return m, d

    def response(self, z, tau, gradient=False):
        """p_u(tau) and, when asked, the parts of its gradient in z: the
        cumulative gradients by segment (for the index m of each tau) and the
        partial segment's two entries."""
        m, d = self.locate(tau)
        ez = np.exp(z)
        c = np.diff(z) / self.h
        full = ez[:-1] * self.h * _phi1(c * self.h)
        cumulative = np.concatenate([[ez[0]], ez[0] + np.cumsum(full)])
        inside = m >= 0
        mi, di = m[inside], d[inside]
        value = np.empty_like(tau)
        value[~inside] = ez[0] * np.exp(d[~inside])
        partial = ez[mi] * di * _phi1(c[mi] * di)
        value[inside] = cumulative[mi] + partial
        if not gradient:
            return value
        # d/dz of the full segments: entries (k, k) and (k, k+1).
        J = ez[:-1] * self.h * self.h * _psi(c * self.h)
        seg = np.zeros((self.n, self.size))
        rows = np.arange(self.n)
        seg[rows, rows] = full - J / self.h
        seg[rows, rows + 1] = J / self.h
        cum = np.zeros((self.n, self.size))
        cum[0, 0] = ez[0]
        cum[1:] = cum[0] + np.cumsum(seg[:-1], axis=0)
        Jp = ez[mi] * di * di * _psi(c[mi] * di)
        part_lo = np.zeros_like(tau)
        part_hi = np.zeros_like(tau)
        part_lo[inside] = partial - Jp / self.h
        part_hi[inside] = Jp / self.h
        # Below the grid the whole value depends on z_0 alone.
        part_lo[~inside] = value[~inside]
        return value, m, cum, part_lo, part_hi

    def log_derivative(self, z, tau):
        """dp_u/d ln tau = exp(z(ln tau)), z linear in each segment and with
        unit slope below the grid."""
        m, d = self.locate(tau)
        out = np.empty_like(tau)
        inside = m >= 0
        mi = m[inside]
        slope = (z[mi + 1] - z[mi]) / self.h
        out[inside] = np.exp(z[mi] + slope * d[inside])
        out[~inside] = np.exp(z[0] + d[~inside])
        return out


class History:
    """The measured pressures and the rate history of one request."""

    def __init__(self, t, p, qt, qd, t0=0.0):
        self.t = np.asarray(t, dtype=float)
        self.p = np.asarray(p, dtype=float)
        self.ends = np.asarray(qt, dtype=float)
        self.y = np.asarray(qd, dtype=float)
        self.starts = np.concatenate([[float(t0)], self.ends[:-1]])

    def period_of(self, t):
        """Index of the period holding each time (the first when at a
        boundary, as a period runs over (s_j, e_j]); -1 outside."""
        j = np.searchsorted(self.ends, t, side="left")
        j[(t <= self.starts[0]) | (j >= self.ends.size)] = -1
        return j


def noise_level(p):
    """A robust estimate of the standard deviation of the noise on p: from
    the second differences of white noise (median absolute value / 0.6745 /
    sqrt(6)), and for a gauge that reads in steps (a quarter or more of the
    consecutive pressures equal) at least that of rounding to the smallest
    step (step / sqrt(12))."""
    if p.size < 5:
        return 0.0
    d1 = np.abs(np.diff(p))
    d2 = np.diff(p, 2)
    level = float(np.median(np.abs(d2)) / 0.6745 / math.sqrt(6.0))
    steps = d1[d1 > 0]
    if steps.size and np.count_nonzero(d1 == 0) >= 0.25 * d1.size:
        level = max(level, float(np.min(steps)) / math.sqrt(12.0))
    return level


class Convolution:
    """The model pressures at some of the history's points:
    p(t) = p0 - sum_j q_j (p_u(t - s_j) - p_u(t - e_j)), kept as the
    (point, period, sign, tau) terms with tau > 0 (+1 for t - s_j, -1 for
    t - e_j)."""

    def __init__(self, history, rows):
        self.nperiods = history.y.size
        t = history.t[np.asarray(rows)]
        self.npts = t.size
        parts = []
        for bound, sign in ((history.starts, 1.0), (history.ends, -1.0)):
            lag = t[:, None] - bound[None, :]
            i, j = np.nonzero(lag > 0)
            parts.append((i, j, np.full(i.size, sign), lag[i, j]))
        self.point, self.period, self.sign, self.tau = (np.concatenate(k) for k in zip(*parts))

    def pressures(self, grid, z, q, p0):
        w = self.sign * q[self.period]
        return p0 - np.bincount(self.point, weights=w * grid.response(z, self.tau),
                                minlength=self.npts)

    def derivatives(self, grid, z, q):
        """d pressure / dz (npts x nodes) and d pressure / dq (npts x periods)."""
        value, m, cum, lo, hi = grid.response(z, self.tau, gradient=True)
        w = self.sign * q[self.period]
        n, nz = grid.n, grid.size
        # -sum w (cum[m] + partial): the weights gathered by point and segment
        # (column m + 1; column 0 holds the terms below the grid, whose whole
        # value lo depends on z_0 alone).
        W = np.bincount(self.point * (n + 1) + m + 1, weights=w,
                        minlength=self.npts * (n + 1)).reshape(self.npts, n + 1)
        Jz = -(W[:, 1:] @ cum)
        inside = m >= 0
        Jz[:, 0] -= np.bincount(self.point[~inside], weights=w[~inside] * lo[~inside],
                                minlength=self.npts)
        at = self.point[inside] * nz + m[inside]
        partial = np.bincount(at, weights=w[inside] * lo[inside], minlength=self.npts * nz)
        partial += np.bincount(at + 1, weights=w[inside] * hi[inside], minlength=self.npts * nz)
        Jz -= partial.reshape(self.npts, nz)
        Jq = -np.bincount(self.point * self.nperiods + self.period, weights=self.sign * value,
                          minlength=self.npts * self.nperiods).reshape(self.npts, self.nperiods)
        return Jz, Jq


class Problem:
    """The regularised least-squares problem for the chosen pressure points,
    with the initial pressure fixed (pi) or free. Its variables are
    x = [z, q / qscale of the flowing periods, (p0 - pref) / pscale when free]."""

    def __init__(self, history, rows, grid, z1, z2, pi=None, stop=None):
        self.history = history
        self.grid = grid
        self.pi = pi
        self.stop = stop
        self.z1 = float(z1)
        self.z2 = float(z2)
        self.p = history.p[np.asarray(rows)]
        self.convolution = Convolution(history, rows)
        self.pscale = float(np.ptp(history.p)) or max(1.0, abs(float(np.mean(self.p))))
        self.qscale = float(np.max(np.abs(history.y)))
        self.pref = float(np.max(history.p))
        # A period measured shut in stays shut in; the other rates are unknowns.
        # Without a rate misfit (z1 = 0) nothing ties the rates to the meters:
        # the pressures fix only the products of the rates and the response,
        # so one scale stays free. The largest rate is then held at its
        # measured value, which fixes the scale of the response and of the
        # other rates (Levitan's choice of one known rate).
        flowing = np.flatnonzero(history.y != 0)
        self.held = None
        if self.z1 == 0:
            self.held = int(np.argmax(np.abs(history.y)))
            flowing = flowing[flowing != self.held]
        self.free = flowing
        self.floor = NOISE_FLOOR * self.pscale
        self.noise = max(self.floor, noise_level(self.p))
        # Second differences of z over h^2.
        k = np.arange(1, grid.n)
        self.curvature = np.zeros((k.size, grid.size))
        self.curvature[k - 1, k - 1] = self.curvature[k - 1, k + 1] = 1.0 / grid.h ** 2
        self.curvature[k - 1, k] = -2.0 / grid.h ** 2
        self.weights()

    def weights(self):
        self.wp = 1.0 / (self.noise * math.sqrt(self.p.size))
        self.wq = math.sqrt(self.z1 / max(1, self.free.size)) / (RATE_ACCURACY * self.qscale)
        self.wc = math.sqrt(self.z2 / max(1, self.curvature.shape[0]))

    def unpack(self, x):
        nz = self.grid.size
        z = x[:nz]
        q = np.zeros(self.history.y.size)
        q[self.free] = x[nz:nz + self.free.size] * self.qscale
        if self.held is not None:
            q[self.held] = self.history.y[self.held]
        p0 = self.pi if self.pi is not None else self.pref + x[-1] * self.pscale
        return z, q, p0

    def pack(self, z, q, p0=None):
        x = [np.asarray(z, dtype=float), np.asarray(q, dtype=float)[self.free] / self.qscale]
        if self.pi is None:
            x.append([0.0 if p0 is None else (p0 - self.pref) / self.pscale])
        return np.concatenate(x)

    def pressures(self, z, q, p0):
        if self.stop is not None and self.stop():
            raise Stopped()
        return self.convolution.pressures(self.grid, z, q, p0)

    def residuals(self, x):
        z, q, p0 = self.unpack(x)
        return np.concatenate([self.wp * (self.pressures(z, q, p0) - self.p),
                               self.wq * (q - self.history.y)[self.free],
                               self.wc * (self.curvature @ z)])

    def jacobian(self, x):
        z, q, _ = self.unpack(x)
        Jz, Jq = self.convolution.derivatives(self.grid, z, q)
        nq = self.free.size
        rows = [[self.wp * Jz, self.wp * self.qscale * Jq[:, self.free]],
                [np.zeros((nq, z.size)), np.eye(nq) * (self.wq * self.qscale)],
                [self.wc * self.curvature, np.zeros((self.curvature.shape[0], nq))]]
        if self.pi is None:
            rows[0].append(np.full((self.p.size, 1), self.wp * self.pscale))
            rows[1].append(np.zeros((nq, 1)))
            rows[2].append(np.zeros((self.curvature.shape[0], 1)))
        return np.block(rows)

    def solve(self, x):
        # The pressure rows of the Jacobian are dense in z (a response at time
        # tau depends on every node before tau), so the trust-region steps are
        # solved exactly on a dense Jacobian: LSMR on a sparse one took tens to
        # hundreds of times more evaluations here, and did not converge within
        # the limit when the data cannot be fitted (a wrong initial pressure).
        return optimize.least_squares(self.residuals, x, jac=self.jacobian, method="trf",
                                      tr_solver="exact", max_nfev=MAX_EVALUATIONS,
                                      xtol=1e-10, ftol=1e-10, gtol=1e-10).x

    def misfit(self, x):
        z, q, p0 = self.unpack(x)
        r = self.pressures(z, q, p0) - self.p
        return float(np.sqrt(np.mean(r * r)))


def initial_z(history, grid):
    """A flat start: the log-derivative that spreads the largest pressure
    change over the response's log-time range at the largest rate."""
    dp = float(np.ptp(history.p)) or 1.0
    q = float(np.max(np.abs(history.y))) or 1.0
    level = dp / q / max(1.0, grid.sigma[-1] - grid.sigma[0])
    return np.full(grid.size, math.log(level))


def response_grid(history, rows):
    """From the shortest time since a rate change at a chosen point to the
    longest time since the first rate began."""
    t = history.t[rows]
    j = history.period_of(t)
    since = t - history.starts[np.maximum(j, 0)]
    since = since[(j >= 0) & (since > 0)]
    if since.size == 0:
        raise DeconvolutionError("no chosen pressure lies inside the rate history")
    tau_max = float(np.max(history.t) - history.starts[0])
    return ResponseGrid(float(np.min(since)), tau_max)


def deconvolve(history, rows, z1, z2, outer, pi=None, stop=None, grid=None, start=None):
    """The deconvolution of the pressures at `rows`: (z, q, p0, grid, root mean
    square misfit). start: (z, q) to begin from, else a flat z and the
    measured rates."""
    if grid is None:
        grid = response_grid(history, rows)
    problem = Problem(history, rows, grid, z1, z2, pi=pi, stop=stop)
    x = problem.pack(*(start or (initial_z(history, grid), history.y)))
    for _ in range(outer):
        x = problem.solve(x)
        problem.noise = max(problem.floor, min(problem.noise, problem.misfit(x)))
        problem.weights()
    z, q, p0 = problem.unpack(x)
    return z, q, p0, grid, problem.misfit(x)


def matched_pi(history, groups, z1, z2, outer, stop=None):
    """Levitan's initial pressure for two or more flow periods (groups of
    rows): each deconvolved alone for a trial p0, the p0 at which their z
    agree best over the times all of them inform."""
    grid = response_grid(history, np.concatenate(groups))
    reach = min(float(np.max(history.t[rows])) for rows in groups) - history.starts[0]
    low = max(float(response_grid(history, rows).sigma[0]) for rows in groups)
    common = (grid.sigma >= low) & (grid.sigma <= math.log(reach))
    if np.count_nonzero(common) < 2:
        raise DeconvolutionError("the chosen flow periods have no common time range")
    starts = [None] * len(groups)

    def mismatch(p0):
        zs = []
        for k, rows in enumerate(groups):
            z, q, _, _, _ = deconvolve(history, rows, z1, z2, outer, pi=p0, stop=stop,
                                       grid=grid, start=starts[k])
            starts[k] = (z, q)
            zs.append(z[common])
        return float(np.mean([np.mean((zs[0] - z) ** 2) for z in zs[1:]]))

    # Production lowers the pressure: p0 lies above the measured pressures,
    # give or take their noise.
    top = float(np.max(history.p))
    span = float(np.ptp(history.p)) or 1.0
    return float(optimize.minimize_scalar(mismatch, bounds=(top - 0.05 * span, top + span),
                                          method="bounded",
                                          options={"xatol": 1e-6 * span}).x)
