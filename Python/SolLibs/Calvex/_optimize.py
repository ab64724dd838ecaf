"""Constrained minimisation: SciPy's SLSQP, and our own genetic-algorithm and
particle-swarm minimisers with a graduated penalty for the constraints.

All three roads search in variables scaled to their bounds (SolCommon's
BoxScaling: [0, 1] per variable, logarithmic for positive bounds spanning more
than a decade), so that finite-difference steps, velocities and local steps
are relative to each variable's range rather than absolute; SLSQP sees the
objective divided by its value at the start of each of its passes
(minimize_relative). The objective and
the constraints always see the variables in their own units.

The population minimisers draw their random numbers from an injectable
generator (opt["rng"]: None for NumPy's global generator, an int seed, or an
object with random() and uniform()), so that seeded runs repeat.
"""

import math

import numpy
from scipy.optimize import minimize

from SolCommon import (ArrayView, BoxScaling, as_float, as_int, minimize_relative,
                       out_of_bounds, resolve_rng)

FAILED_VALUE = 1e307  # the value of a start point whose objective raised

END_MESSAGES = {
    0: "迭代达到最大次数",
    1: "求解成功",
    2: "超过StallGenLimit步没有改进全局最优解",
}


class MinimizeResult(list):
    """[best_x, best_y], with how the search ended as attributes.

    exitflag: SciPy's status on the SLSQP road; on the GA and PSO roads the
    end code (0 generation limit reached, 1 best value converged, 2 no
    improvement for more than StallGenLimit generations). success: SciPy's
    flag, or True for the end codes 1 and 2. message: a short text."""

    def __init__(self, best_x, best_y, exitflag, success, message):
        super().__init__([best_x, best_y])
        self.exitflag = exitflag
        self.success = success
        self.message = message


# --- Penalty ------------------------------------------------------------------

def _class_of(q):
    """(theta for equality, theta for inequality, exponent) of a violation."""
    if q < 1e-15:
        return 0.0, 0.0, 1.0
    if q < 0.001:
        return 20.0, 10.0, 1.0
    if q <= 0.1:
        return 40.0, 20.0, 1.0
    if q < 1.0:
        return 200.0, 100.0, 1.0
    return 600.0, 300.0, 2.0  # also NaN


def _pow(q, g):
    try:
        return q ** g
    except OverflowError:
        return math.inf


def penalty_function(equality, inequality, k, x):
    """Graduated penalty of the constraint violations at x (a float64 array).

    An equality c(x) is violated by |c(x)|, an inequality g(x) >= 0 by
    max(-g(x), 0). Each violation q costs q^gamma * sqrt(k) * theta with the
    class table above; equality weights are twice the inequality ones."""
    root = math.sqrt(k) if k >= 0.0 else math.nan
    h = 0.0
    terms = []
    for fn in equality:
        terms.append((float(abs(fn(ArrayView(x)))), 0))
    for fn in inequality:
        w = -(fn(ArrayView(x)))
        terms.append((float(w if w > 0.0 else 0.0), 1))
    for q, kind in terms:
        theta_eq, theta_in, gam = _class_of(q)
        theta = theta_eq if kind == 0 else theta_in
        h = _pow(q, gam) * (root * theta) + h
    return float(h)


# --- Dispatcher ---------------------------------------------------------------

def _bounds(lower, upper, num):
    if num > lower.shape[0] or num > upper.shape[0]:
        raise out_of_bounds(0)
    n = max(num, 0)
    return lower[:n].copy(), upper[:n].copy()


def _scaling(lb, ub, opt):
    scaled = opt.get("scaled", True) if hasattr(opt, "get") else True
    if scaled:
        return BoxScaling(lb, ub)
    return _Unscaled(lb, ub)


class _Unscaled:
    """The identity map, for callers that ask for raw variables."""

    def __init__(self, lb, ub):
        self.lower = numpy.asarray(lb, dtype=numpy.float64)
        self.upper = numpy.asarray(ub, dtype=numpy.float64)
        if numpy.isnan(self.lower).any() or numpy.isnan(self.upper).any():
            raise ValueError("a bound is NaN")
        bad = numpy.flatnonzero(self.lower > self.upper)
        if bad.size:
            raise ValueError("lower bound above upper bound for variable %d" % int(bad[0]))

    @property
    def finite(self):
        return bool(numpy.isfinite(self.lower).all() and numpy.isfinite(self.upper).all())

    def z_bounds(self):
        return [(float(a) if math.isfinite(a) else None, float(b) if math.isfinite(b) else None)
                for a, b in zip(self.lower, self.upper)]

    def to_x(self, z):
        return numpy.array(z, dtype=numpy.float64).reshape(-1)

    def to_z(self, x):
        return numpy.array(x, dtype=numpy.float64).reshape(-1)


def minimize_dispatch(objective, x0, lower, upper, num, equality, inequality, opt):
    """Optimization.Minimize: the road by opt["method"] ("PSO", "GA",
    "SLSQP", exact text)."""
    method = opt["method"]
    if method == "PSO" or method == "GA":
        size_pop = as_int(opt["size_pop"])
        maxiter = as_int(opt["maxiter"])
        tol = as_float(opt["tol"])
        disp = as_int(opt["disp"])
        road = minimize_pso if method == "PSO" else minimize_ga
        best_x, best_y, code = road(objective, num, equality, inequality, size_pop, maxiter,
                                    disp, lower, upper, tol, opt)
        return MinimizeResult(best_x, float(best_y), int(code), int(code) in (1, 2),
                              END_MESSAGES.get(int(code), ""))
    if method == "SLSQP":
        return _minimize_scipy(objective, x0, lower, upper, num, equality, inequality, opt)
    raise ValueError("unknown minimisation method %r (expected 'PSO', 'GA' or 'SLSQP')"
                     % (method,))


def _minimize_scipy(objective, x0, lower, upper, num, equality, inequality, opt):
    # SciPy's SLSQP never ends with a tolerance that is not a number.
    tol = as_float(opt["tol"])
    if not (math.isfinite(tol) and tol >= 0.0):
        raise ValueError("opt['tol'] must be a finite number of 0 or more, got %r" % tol)
    n_eq = len(equality)
    n_ineq = len(inequality)
    lb, ub = _bounds(lower, upper, num)
    x0 = numpy.array(x0, dtype=numpy.float64)
    if num >= 1 and num == x0.shape[0]:
        sc = _scaling(lb, ub, opt)
    else:
        # no box of the same length as x0: SciPy decides, on raw variables
        sc = None

    def wrap(fn):
        if sc is None:
            return fn
        return lambda z, *args: fn(sc.to_x(z), *args)

    constraints = []
    for i in range(n_eq):
        constraints.append({"type": "eq", "fun": wrap(equality[i])})
    for i in range(n_ineq):
        constraints.append({"type": "ineq", "fun": wrap(inequality[i])})
    if sc is None:
        bounds = tuple((float(a), float(b)) for a, b in zip(lb, ub))
        start = x0
    else:
        bounds = tuple(sc.z_bounds())
        start = sc.to_z(x0)
    res = minimize_relative(minimize, wrap(objective), start, tol, as_int(opt["maxiter"]),
                            method=opt["method"], bounds=bounds, constraints=constraints,
                            options={"disp": opt["disp"]})
    best = numpy.asarray(res.x, dtype=numpy.float64).reshape(-1)
    if sc is not None:
        best = sc.to_x(best)
    return MinimizeResult(ArrayView(numpy.ascontiguousarray(best)), float(res.fun),
                          int(getattr(res, "status", 0)), bool(getattr(res, "success", False)),
                          str(getattr(res, "message", "")))


# --- Shared parts of the population minimisers -----------------------------------

class _Search:
    """What the genetic and swarm minimisers share: settings, the search box,
    evaluation of a point with the penalty, random draws and printing."""

    def __init__(self, objective, num, equality, inequality, size_pop, maxiter, disp,
                 lower, upper, tol, opt):
        lb, ub = _bounds(lower, upper, num)
        if num < 1:
            raise ValueError("the number of variables must be at least 1")
        self.scaling = _scaling(lb, ub, opt if opt is not None else {})
        if not self.scaling.finite:
            raise ValueError("the genetic and swarm minimisers need finite bounds")
        zb = self.scaling.z_bounds()
        self.zl = [float(a) for a, _ in zb]
        self.zu = [float(b) for _, b in zb]
        self.z_bounds = zb
        self.n = num
        self.M = max(maxiter, 10)
        self.N = max(size_pop, 5)
        self.stall_limit = min(20, self.M // 4)
        self.tol = tol
        self.disp = disp
        self.objective = objective
        self.equality = equality
        self.inequality = inequality
        self.rng = resolve_rng(opt.get("rng") if opt is not None and hasattr(opt, "get") else None)

    def u(self):
        return float(self.rng.random(1)[0])

    def x_of(self, z):
        return self.scaling.to_x(z)

    def evaluate(self, z, k):
        x = self.x_of(z)
        value = self.objective(ArrayView(x))
        return float(value + penalty_function(self.equality, self.inequality, k, x))

    def repair(self, z, j):
        if z[j] > self.zu[j] or z[j] < self.zl[j]:
            z[j] = self.zl[j] + (self.zu[j] - self.zl[j]) * self.u()

    def start_point(self):
        """A random point of the box, pushed toward feasibility by a bounded
        L-BFGS-B minimisation of the penalty alone; returns (z, penalty)."""
        z = numpy.array([self.zl[j] + (self.zu[j] - self.zl[j]) * self.u()
                         for j in range(self.n)], dtype=numpy.float64)
        if not self.equality and not self.inequality:
            return z, 0.0  # nothing to push: the penalty is 0 everywhere
        res = minimize(lambda zz: penalty_function(self.equality, self.inequality, 1.0,
                                                   self.x_of(zz)),
                       z, method="L-BFGS-B", bounds=self.z_bounds,
                       options={"maxiter": self.M})
        return numpy.array(res.x, dtype=numpy.float64).reshape(-1), float(res.fun)

    def initial_population(self, X, Y):
        for i in range(self.N):
            z, fun = self.start_point()
            X[i, :] = z
            try:
                y = float(self.objective(ArrayView(self.x_of(z))) + fun)
            except Exception:
                y = FAILED_VALUE
            Y[i] = y

    @staticmethod
    def best_index(Y):
        return int(numpy.argsort(Y)[0])

    def coefficients(self, k):
        M = self.M
        w = 0.9 - k * 0.5 / M
        t = k * 4.0 / M
        e = 2 * math.exp(-math.pow(t, 2.0))
        return w, e + 0.5, 2.2 - e, 4.0 - t

    def move(self, V, i, x0, best, G, R1, R2, w, c1, c2, vmax):
        """A particle's trial point from its position x0: its velocity (row i of
        V, updated in place) pulled toward its own best point and toward G and
        held within +-vmax, added one coordinate at a time, each coordinate
        repaired as soon as it is set."""
        x = numpy.zeros(self.n)
        for j in range(self.n):
            v = ((best[j] - x0[j]) * (c1 * R1[i, j]) + w * V[i, j]
                 + (G[j] - x0[j]) * (c2 * R2[i, j]))
            if v > vmax[j]:
                v = vmax[j]
            elif v < -vmax[j]:
                v = -vmax[j]
            V[i, j] = v
            x[j] = v + x0[j]
            self.repair(x, j)
        return x

    def header(self, fc, h0):
        if self.disp:
            print("%5s %5s %16s" % ("NIT", "FC", "OBJFUN+HFUN"))
            print("%5i %5i % 16.6E" % (1, fc, h0))

    def row(self, k, fc, hk):
        if self.disp:
            print("%5i %5i % 16.6E" % (k + 1, fc, hk))

    def stop_code(self, k, H, stall):
        L = self.stall_limit
        if k > L and abs((H[k - L] - H[k]) / L) < self.tol:
            return 1
        if stall > L:
            return 2
        return None

    def finish(self, G, H, K, code, fc):
        best_x = ArrayView(numpy.ascontiguousarray(self.x_of(G)))
        best_y = float(H[K])
        if self.disp:
            print(END_MESSAGES[code])
            print(("Current function value:", best_y))
            print(("Iterations:", K + 1))
            print(("Function evaluations:", fc))
        return [best_x, best_y, code]


def minimize_ga(objective, num, equality, inequality, size_pop, maxiter, disp, lower, upper,
                tol, opt=None):
    """Hybrid genetic search: per generation a swarm step on a random quarter
    of the population, differential recombination with random mutation over
    the whole population, and a five-trial local search around the best."""
    s = _Search(objective, num, equality, inequality, size_pop, maxiter, disp, lower, upper,
                tol, opt)
    n, N, M = s.n, s.N, s.M
    q = N // 4
    p = 0.01
    zl, zu = s.zl, s.zu
    X = numpy.zeros((N, n))
    V = numpy.zeros((N, n))
    H = numpy.zeros(M)
    Y = numpy.zeros(N)
    fc = N
    s.initial_population(X, Y)
    b = s.best_index(Y)
    H[0] = Y[b]
    G = X[b].copy()
    code = 0
    s.header(fc, H[0])
    last = 1
    K = 0
    for k in range(1, M):
        K = k
        sel = numpy.argsort(s.rng.random(N))[:q]
        S = X[sel].copy()
        B = S.copy()
        BY = Y[sel].copy()
        w, c1, c2, speed = s.coefficients(k)
        R1 = numpy.asarray(s.rng.random((q, n)), dtype=numpy.float64)
        R2 = numpy.asarray(s.rng.random((q, n)), dtype=numpy.float64)
        vmax = [(zu[j] - zl[j]) * speed for j in range(n)]
        for i in range(q):
            x = s.move(V, i, S[i], B[i], G, R1, R2, w, c1, c2, vmax)
            try:
                y = s.evaluate(x, k)
                if y < BY[i]:
                    BY[i] = y
                    B[i, :] = x
                    last = k
            except Exception:
                pass
        fc += q
        for i in range(q):
            X[sel[i], :] = B[i]
            Y[sel[i]] = BY[i]
        b = s.best_index(Y)
        G = X[b].copy()
        for i in range(N):
            d = numpy.argsort(s.rng.random(N))[:3]
            if s.u() < p and i != b:
                x = numpy.array([zl[j] + (zu[j] - zl[j]) * s.u() for j in range(n)])
            else:
                x = X[d[1]] + 0.64 * (X[d[0]] - X[d[2]])
            for j in range(n):
                s.repair(x, j)
            try:
                y = s.evaluate(x, k)
                if y < Y[i]:
                    X[i, :] = x
                    Y[i] = y
                    last = k
            except Exception:
                pass
        fc += N
        b = s.best_index(Y)
        G = X[b].copy()
        for _ in range(5):
            x = G.copy()
            r = int(numpy.argsort(s.rng.random(n))[0])
            uu = s.u()
            x[r] = G[r] + 2 * uu * s.rng.uniform(-1, 1)
            s.repair(x, r)
            try:
                y = s.evaluate(x, k)
                if y < Y[b]:
                    G = x.copy()
                    Y[b] = y
                    # keep the population row with its value, so that the
                    # best value always belongs to the best point
                    X[b, :] = x
                    last = k
            except Exception:
                pass
        H[k] = Y[b]
        stall = k - last
        p = 0.01
        if stall > 4:
            p = s.u() * s.u()
        fc += 5
        s.row(k, fc, H[k])
        stop = s.stop_code(k, H, stall)
        if stop is not None:
            code = stop
            break
    return s.finish(G, H, K, code, fc)


def minimize_pso(objective, num, equality, inequality, size_pop, maxiter, disp, lower, upper,
                 tol, opt=None):
    """Particle swarm in which a particle moves only to a point that improves
    on its own best."""
    s = _Search(objective, num, equality, inequality, size_pop, maxiter, disp, lower, upper,
                tol, opt)
    n, N, M = s.n, s.N, s.M
    zl, zu = s.zl, s.zu
    X = numpy.zeros((N, n))
    V = numpy.zeros((N, n))
    H = numpy.zeros(M)
    Y = numpy.zeros(N)
    fc = N
    s.initial_population(X, Y)
    B = X.copy()
    b = s.best_index(Y)
    H[0] = Y[b]
    G = X[b].copy()
    code = 0
    s.header(fc, H[0])
    last = 1
    K = 0
    for k in range(1, M):
        K = k
        w, c1, c2, speed = s.coefficients(k)
        R1 = numpy.asarray(s.rng.random((N, n)), dtype=numpy.float64)
        R2 = numpy.asarray(s.rng.random((N, n)), dtype=numpy.float64)
        vmax = [(zu[j] - zl[j]) * speed for j in range(n)]
        for i in range(N):
            x = s.move(V, i, X[i], B[i], G, R1, R2, w, c1, c2, vmax)
            try:
                y = s.evaluate(x, k)
                if y < Y[i]:
                    Y[i] = y
                    B[i, :] = x
                    last = k
            except Exception:
                pass
        fc += N
        X[:, :] = B
        b = s.best_index(Y)
        H[k] = Y[b]
        G = X[b].copy()
        s.row(k, fc, H[k])
        stop = s.stop_code(k, H, k - last)
        if stop is not None:
            code = stop
            break
    return s.finish(G, H, K, code, fc)
