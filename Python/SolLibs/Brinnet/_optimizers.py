"""The engine's own minimisers: genetic algorithm, particle swarm and a
quasi-Newton (BFGS) search with difference gradients.

All three search in variables scaled to the bounds (SolCommon's BoxScaling:
[0, 1] per variable, logarithmic for positive bounds spanning two decades or
more, such as permeability and storage), so that velocities, local steps and
difference steps are relative to each variable rather than absolute. The
objective and the constraint functions always receive the variables in their
own units, as a new one-dimensional float64 array.

The genetic and swarm searches draw their random numbers from an injectable
generator (rng: None for NumPy's global generator, an int seed, or an object
with random() and uniform()), and stop when the run marker is gone (see
_runtime). Each minimiser returns a MinimizerResult, the list
[best_x, best_y, exitflag] with the message and the evaluation count as
attributes; exit flags: 1 stopping test met, 0 iteration limit, 2 no
improvement (stall), -1 stopped from outside.
"""

import math

import numpy

from SolCommon import ArrayView, BoxScaling, as_float, as_int, as_vector, out_of_bounds, resolve_rng

from ._common import floats
from ._penalty import make_Hfun
from ._runtime import stop_requested

EXIT_MESSAGES = {
    1: "求解成功",
    2: "超过StallGenLimit步没有改进全局最优解",
    -1: "强制退出",
    0: "迭代达到最大次数",
}

# Draws tried for one start point before the least violating one is taken.
MAX_START_DRAWS = 1000
# Largest local-search step of the genetic search, as a fraction of the box.
LOCAL_STEP = 0.1
# Score of a swarm trial whose evaluation raised.
FAILED_SCORE = 1e307


class MinimizerResult(list):
    """[best_x, best_y, exitflag] with ``message``, ``nfev`` and ``nit``."""

    def __init__(self, best_x, best_y, exitflag, message, nfev, nit):
        super().__init__([best_x, best_y, exitflag])
        self.exitflag = exitflag
        self.message = message
        self.nfev = nfev
        self.nit = nit


def _print(*items):
    # Progress output must never end a fit (closed or missing stdout).
    try:
        print(*items)
    except Exception:
        pass


def _box(Lb, Ub, count=None):
    lb = floats(Lb)
    n = lb.size if count is None else count
    ub = floats(Ub)
    if lb.size < n or ub.size < n:
        raise out_of_bounds(0)
    scaling = BoxScaling(lb[:n].copy(), ub[:n].copy())
    zl, zu = [], []
    for a, b in scaling.z_bounds():
        zl.append(-math.inf if a is None else float(a))
        zu.append(math.inf if b is None else float(b))
    return scaling, numpy.array(zl), numpy.array(zu)


# --- Genetic and swarm searches -------------------------------------------------

class _Population:
    """Settings, search box, scoring, random draws and printing shared by the
    genetic and the swarm search."""

    def __init__(self, ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol, rng):
        self.pop = max(as_int(size_pop), 5)
        self.T = max(as_int(maxiter), 10)
        self.scaling, zl, zu = _box(Lb, Ub)
        if not (numpy.isfinite(zl).all() and numpy.isfinite(zu).all()):
            raise ValueError("the genetic and swarm searches need finite bounds")
        self.n = zl.size
        if self.n == 0:
            raise ValueError("there is no variable to fit")
        self.zl = zl.tolist()
        self.zu = zu.tolist()
        self.width = (zu - zl)
        self.ObjFun = ObjFun
        self.Hfun = make_Hfun(Constraints)
        self.disp = as_int(disp)
        self.tol = as_float(tol)
        self.rng = resolve_rng(rng)
        self.stall_limit = min(self.T // 4, 20)
        self.nfev = 0

    def u(self):
        return float(self.rng.random(1)[0])

    def x_of(self, z):
        return self.scaling.to_x(z)

    def draw(self):
        return numpy.array([self.zl[j] + (self.zu[j] - self.zl[j]) * self.u()
                            for j in range(self.n)], dtype=numpy.float64)

    def repair(self, z, j):
        if z[j] > self.zu[j] or z[j] < self.zl[j]:
            z[j] = self.zl[j] + (self.zu[j] - self.zl[j]) * self.u()

    def start(self):
        """The start population: random points of the box that satisfy the
        constraints. The draws for one point are bounded; when none of them
        is feasible (equality constraints, a thin feasible set) the least
        violating draw is taken and scored with its penalty."""
        X = numpy.zeros((self.pop, self.n))
        Y = numpy.zeros(self.pop)
        for i in range(self.pop):
            best = None
            for _ in range(MAX_START_DRAWS):
                z = self.draw()
                x = self.x_of(z)
                h = self.Hfun(x, 1)
                if h <= 1e-15:
                    best = (z, x, 0.0)
                    break
                if best is None or h < best[2] or best[2] != best[2]:
                    best = (z, x, h)
            z, x, h = best
            X[i, :] = z
            self.nfev += 1
            Y[i] = float(self.ObjFun(x)) + h
        return X, Y

    def score(self, z, k):
        """Objective plus penalty at z, or None when the evaluation raised."""
        self.nfev += 1
        try:
            x = self.x_of(z)
            return float(self.ObjFun(x) + self.Hfun(x, k))
        except Exception:
            return None

    def schedules(self, k):
        a = k * 4.0 / self.T
        w = 0.9 - k * 0.5 / self.T
        vfac = 4.0 - a
        c2 = 2.2 - 2.0 * math.exp(-pow(a, 2))
        return w, c2, vfac

    def move(self, V, row, x, gbest, R, w, c2, Vmax):
        """A particle's trial point from its position x: its velocity (row of V,
        updated in place) pulled toward gbest and held within +-Vmax, added one
        coordinate at a time, each coordinate repaired as soon as it is set."""
        xt = numpy.zeros(self.n)
        for j in range(self.n):
            v = V[row, j] * w + (gbest[j] - x[j]) * (R[row, j] * c2)
            if v > Vmax[j]:
                v = Vmax[j]
            elif v < -Vmax[j]:
                v = -Vmax[j]
            V[row, j] = v
            xt[j] = v + x[j]
            self.repair(xt, j)
        return xt

    def header(self, fc, y0):
        if self.disp:
            _print("%5s %5s %16s" % ("NIT", "FC", "OBJFUN+HFUN"))
            _print("%5i %5i % 16.6E" % (1, fc, y0))

    def row(self, k, fc, yk):
        if self.disp:
            _print("%5i %5i % 16.6E" % (k + 1, fc, yk))

    def stop_rule(self, k, Yhist, last_improved):
        """The exit flag of the first stop rule that holds, or None."""
        marker_gone = stop_requested()
        L = self.stall_limit
        if k > L and self.tol > abs((Yhist[k - L] - Yhist[k]) / L):
            return 1
        if k - last_improved > L:
            return 2
        if marker_gone:
            return -1
        return None

    def finish(self, gbest_z, best_y, k, exitflag, fc):
        if self.disp:
            _print(EXIT_MESSAGES[exitflag])
            _print(("Current function value:", best_y))
            _print(("Iterations:", k + 1))
            _print(("Function evaluations:", fc))
        best_x = ArrayView(numpy.ascontiguousarray(self.x_of(gbest_z), dtype=numpy.float64))
        return MinimizerResult(best_x, float(best_y), exitflag, EXIT_MESSAGES[exitflag],
                               self.nfev, k)


def minimize_GA(ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol, rng=None):
    """Hybrid genetic search: per generation a swarm step on a random quarter
    of the population, a differential step over the whole population (with a
    small adaptive chance of a fresh random point) and a five-trial local
    search around the best point. A trial replaces what it competes with only
    when its score is strictly lower."""
    s = _Population(ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol, rng)
    pop, T, n = s.pop, s.T, s.n
    m = max(pop // 4, 1)
    Pm = 0.01
    zl, zu = s.zl, s.zu
    V = numpy.zeros((pop, n))
    Yhist = numpy.zeros(T)
    pop_x, pop_y = s.start()
    ib = int(numpy.argsort(pop_y)[0])
    Yhist[0] = pop_y[ib]
    gbest = pop_x[ib].copy()
    exitflag = 0
    FC = pop
    s.header(FC, Yhist[0])
    last_improved = 1
    k = 0
    for k in range(1, T):
        # swarm step on m individuals picked at random
        sel = numpy.argsort(s.rng.random(pop))[:m]
        swarm_x = pop_x[sel].copy()
        swarm_best = swarm_x.copy()
        swarm_y = pop_y[sel].copy()
        w, c2, vfac = s.schedules(k)
        R = numpy.asarray(s.rng.random((m, n)), dtype=numpy.float64)
        Vmax = s.width * vfac
        for slot in range(m):
            xt = s.move(V, slot, swarm_x[slot], gbest, R, w, c2, Vmax)
            y = s.score(xt, k)
            if y is not None and swarm_y[slot] > y:
                swarm_y[slot] = y
                swarm_best[slot, :] = xt
                last_improved = k
        FC += m
        pop_x[sel] = swarm_best
        pop_y[sel] = swarm_y
        ib = int(numpy.argsort(pop_y)[0])
        gbest = pop_x[ib].copy()
        # differential step
        for i in range(pop):
            i1, i2, i3 = (int(v) for v in numpy.argsort(s.rng.random(pop))[:3])
            if s.u() < Pm and i != ib:
                xt = s.draw()
            else:
                xt = pop_x[i2] + 0.64 * (pop_x[i1] - pop_x[i3])
            for j in range(n):
                s.repair(xt, j)
            y = s.score(xt, k)
            if y is not None and pop_y[i] > y:
                pop_x[i, :] = xt
                pop_y[i] = y
                last_improved = k
        FC += pop
        ib = int(numpy.argsort(pop_y)[0])
        gbest = pop_x[ib].copy()
        # local search around the best point; an accepted trial also replaces
        # the best individual's row, so the best score always belongs to the
        # point that is returned
        for _ in range(5):
            xt = gbest.copy()
            d = int(numpy.argsort(s.rng.random(n))[0])
            step = (2.0 * s.u()) * float(s.rng.uniform(-1, 1))
            xt[d] = gbest[d] + step * LOCAL_STEP * (zu[d] - zl[d])
            s.repair(xt, d)
            y = s.score(xt, k)
            if y is not None and pop_y[ib] > y:
                gbest = xt.copy()
                pop_x[ib, :] = xt
                pop_y[ib] = y
                last_improved = k
        Yhist[k] = pop_y[ib]
        Pm = 0.01
        if k - last_improved > 4:
            Pm = s.u() * s.u()
        FC += 5
        s.row(k, FC, Yhist[k])
        rule = s.stop_rule(k, Yhist, last_improved)
        if rule is not None:
            exitflag = rule
            break
    return s.finish(gbest, Yhist[k], k, exitflag, FC)


def minimize_PSO(ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol, rng=None):
    """Particle swarm in which each particle sits at its own best point and
    moves only to a trial that improves on it; velocities are pulled toward
    the global best."""
    s = _Population(ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol, rng)
    pop, T, n = s.pop, s.T, s.n
    V = numpy.zeros((pop, n))
    Yhist = numpy.zeros(T)
    pbest_x, pbest_y = s.start()
    b = int(numpy.argsort(pbest_y)[0])
    Yhist[0] = pbest_y[b]
    gbest = pbest_x[b].copy()
    exitflag = 0
    FC = pop
    s.header(FC, Yhist[0])
    last_improved = 1
    k = 0
    for k in range(1, T):
        w, c2, vfac = s.schedules(k)
        R = numpy.asarray(s.rng.random((pop, n)), dtype=numpy.float64)
        Vmax = s.width * vfac
        for i in range(pop):
            xt = s.move(V, i, pbest_x[i], gbest, R, w, c2, Vmax)
            y = s.score(xt, k)
            if y is None:
                y = FAILED_SCORE
            if y < pbest_y[i]:
                pbest_y[i] = y
                pbest_x[i, :] = xt
                last_improved = k
        FC += pop
        b = int(numpy.argsort(pbest_y)[0])
        Yhist[k] = pbest_y[b]
        gbest = pbest_x[b].copy()
        s.row(k, FC, Yhist[k])
        rule = s.stop_rule(k, Yhist, last_improved)
        if rule is not None:
            exitflag = rule
            break
    return s.finish(gbest, Yhist[k], k, exitflag, FC)


# --- Quasi-Newton search --------------------------------------------------------

EPS = 2.22044604925031e-16
GOLDEN = 0.381966011250105
SEPS = 1.49011611938477e-08
HALF_STEP = 5e-07  # difference half-step, in scaled units or relative
MAX_LINE_EVALUATIONS = 100

BFGS_MESSAGES = {
    1: "求解成功",
    0: "迭代达到最大次数",
    2: "沿搜索方向目标函数不再下降",
    -1: "强制退出",
}


def _brent(phi, a, b, tol, fx0):
    """Brent's minimisation (golden section with parabolic steps) of phi on
    (a, b), at most MAX_LINE_EVALUATIONS evaluations. Returns (step, value);
    (0, fx0) when no trial beats the value fx0 at the start."""
    c = GOLDEN
    v = a + c * (b - a)
    w = v
    xf = v
    d = 0.0
    e = 0.0
    fx = phi(xf)
    fv = fx
    fw = fx
    xm = 0.5 * (a + b)
    tol3 = tol / 3.0
    tol1 = SEPS * abs(xf) + tol3
    tol2 = 2.0 * tol1
    count = 1
    while abs(xf - xm) > tol2 - 0.5 * (b - a) and count < MAX_LINE_EVALUATIONS:
        golden = True
        if abs(e) > tol1:
            golden = False
            r = (xf - w) * (fx - fv)
            q = (xf - v) * (fx - fw)
            p = (xf - v) * q - (xf - w) * r
            q = 2.0 * (q - r)
            if q > 0.0:
                p = -p
            q = abs(q)
            r = e
            e = d
            if abs(p) < abs(0.5 * q * r) and p > q * (a - xf) and p < q * (b - xf):
                d = p / q
                alpha = xf + d
                if (alpha - a) < tol2 or (b - alpha) < tol2:
                    si = math.copysign(1.0, xm - xf) if xm != xf else 1.0
                    d = tol1 * si
            else:
                golden = True
        if golden:
            e = (a - xf) if xf >= xm else (b - xf)
            d = c * e
        si = math.copysign(1.0, d) if d != 0.0 else 1.0
        alpha = xf + si * max(abs(d), tol1)
        fu = phi(alpha)
        count += 1
        if fu <= fx:
            if alpha >= xf:
                a = xf
            else:
                b = xf
            v, fv, w, fw, xf, fx = w, fw, xf, fx, alpha, fu
        else:
            if alpha < xf:
                a = alpha
            else:
                b = alpha
            if fu <= fw or w == xf:
                v, fv, w, fw = w, fw, alpha, fu
            elif fu <= fv or v == xf or v == w:
                v, fv = alpha, fu
        xm = 0.5 * (a + b)
        tol1 = SEPS * abs(xf) + tol3
        tol2 = 2.0 * tol1
    if not fx < fx0:
        return 0.0, fx0
    return xf, fx


def _line_search(phi, limit, tol, f0):
    """Step length along a descent direction: bracket a decrease, starting
    from the full quasi-Newton step (1, or the step limit when smaller) and
    doubling or quartering it, then refine with Brent's method inside the
    bracket. Returns (0, f0) when no decrease is found."""
    alpha = min(1.0, limit)
    best = (0.0, f0)
    fa = phi(alpha)
    if fa < f0:
        best = (alpha, fa)
        for _ in range(30):
            nxt = min(2.0 * alpha, limit)
            if nxt <= alpha:
                break
            fn = phi(nxt)
            if not fn < best[1]:
                alpha = nxt
                break
            best = (nxt, fn)
            alpha = nxt
        upper = min(alpha, limit) if alpha > best[0] else min(2.0 * alpha, limit)
    else:
        upper = alpha
        for _ in range(40):
            alpha = alpha / 4.0
            fa = phi(alpha)
            if fa < f0:
                best = (alpha, fa)
                break
            upper = alpha
        if best[0] == 0.0:
            return best
    step, value = _brent(phi, 0.0, upper, tol, best[1])
    if step > 0.0 and value < best[1]:
        return step, value
    return best


def minimize_BFGS(ObjFun, maxiter, Constraints, disp, x0, Lb, Ub, line_tol, grad_tol):
    """Quasi-Newton search from x0 within the bounds Lb, Ub.

    Central difference gradients with half-step 5e-7 of the scaled variable
    (one-sided at a bound), a direction from the BFGS inverse-Hessian
    approximation (reset to the identity every n iterations and whenever the
    curvature is not positive), a bounded Brent line search along the
    direction projected on the box, and the constraints of the list as the
    penalty Hfun(x, 1) added to the objective. Stops when the L1 norm of the
    projected gradient falls below grad_tol or the curvature vanishes
    (exitflag 1), when no decrease is found (2), when the run marker is gone
    (-1, checked before each iteration), or after maxiter iterations,
    returning the last point with exit flag 0 and a message.

    The caller's x0 buffer holds the latest accepted point afterwards."""
    store = as_vector(x0)
    n = store.size
    maxiter = as_int(maxiter)
    line_tol = as_float(line_tol)
    grad_tol = as_float(grad_tol)
    scaling, zl, zu = _box(Lb, Ub, n)
    moving = zl < zu
    free = ~(numpy.isfinite(zl) & numpy.isfinite(zu))
    Hfun = make_Hfun(Constraints)
    nfev = [0]

    def f(z):
        x = scaling.to_x(z)
        nfev[0] += 1
        value = float(ObjFun(x))
        if len(Constraints):
            value = value + float(Hfun(x, 1))
        return value if value == value else math.inf

    def gradient(z, fz):
        g = numpy.zeros(n)
        for i in range(n):
            if not moving[i]:
                continue
            h = HALF_STEP * abs(z[i]) if free[i] and abs(z[i]) > EPS else HALF_STEP
            up = z.copy()
            down = z.copy()
            up[i] = z[i] + h
            down[i] = z[i] - h
            if up[i] > zu[i]:
                g[i] = (fz - f(down)) / h
            elif down[i] < zl[i]:
                g[i] = (f(up) - fz) / h
            else:
                g[i] = (f(up) - f(down)) / (2.0 * h)
        return g

    def project_gradient(g, z):
        pg = numpy.where(moving, g, 0.0)
        pg = numpy.where((z <= zl) & (pg > 0.0), 0.0, pg)
        return numpy.where((z >= zu) & (pg < 0.0), 0.0, pg)

    def project_direction(d, z):
        d = numpy.where(moving, d, 0.0)
        d = numpy.where((z <= zl) & (d < 0.0), 0.0, d)
        return numpy.where((z >= zu) & (d > 0.0), 0.0, d)

    def step_limit(d, z):
        biggest = float(numpy.max(numpy.abs(d)))
        if biggest == 0.0:
            return 0.0
        limit = 1e3 / biggest
        with numpy.errstate(divide="ignore", invalid="ignore"):
            to_bound = numpy.where(d > 0.0, (zu - z) / d, numpy.where(d < 0.0, (zl - z) / d, 0.0))
        to_bound = to_bound[numpy.isfinite(to_bound)]
        if to_bound.size:
            limit = min(limit, float(numpy.max(to_bound)))
        return limit

    z = scaling.to_z(store)
    fz = f(z)
    g = gradient(z, fz)
    H = numpy.eye(n)
    k = 0
    passes = 0
    exitflag = 0
    if not numpy.isfinite(g).all():
        exitflag = 2
    elif float(numpy.sum(numpy.abs(project_gradient(g, z)))) < grad_tol:
        exitflag = 1
    while exitflag == 0 and k < maxiter and passes < 2 * maxiter + 2:
        if stop_requested():
            exitflag = -1
            break
        passes += 1
        d = project_direction(-(H @ g), z)
        if not float(d @ g) < 0.0:
            H = numpy.eye(n)
            d = project_direction(-g, z)
        limit = step_limit(d, z)
        if limit <= 0.0:
            exitflag = 1  # nothing can move: a stationary point on the bounds
            break

        def phi(alpha):
            return f(numpy.clip(z + alpha * d, zl, zu))

        alpha, fa = _line_search(phi, limit, line_tol, fz)
        if alpha == 0.0:
            if not numpy.array_equal(H, numpy.eye(n)):
                H = numpy.eye(n)
                continue
            exitflag = 2
            break
        z1 = numpy.clip(z + alpha * d, zl, zu)
        g1 = gradient(z1, fa)
        sk = z1 - z
        yk = g1 - g
        sy = float(sk @ yk)
        Hy = H @ yk
        temp2 = float(yk @ Hy)
        gnorm = float(numpy.sum(numpy.abs(project_gradient(g1, z1))))
        z, fz, g = z1, fa, g1
        store[:] = scaling.to_x(z)
        if not numpy.isfinite(g).all():
            exitflag = 2
            k += 1
            break
        if gnorm < grad_tol or abs(sy) < EPS or abs(temp2) < EPS:
            exitflag = 1
            k += 1
            break
        if k % n == 0 or sy <= 0.0:
            H = numpy.eye(n)
        else:
            vk = sk / sy - Hy / temp2
            H = H + (numpy.outer(sk, sk) / sy - numpy.outer(Hy, Hy) / temp2
                     + 1.0 * temp2 * numpy.outer(vk, vk))
        k += 1
    if exitflag == 0:
        message = "迭代达到最大次数" + " (%d)" % maxiter
    else:
        message = BFGS_MESSAGES[exitflag]
    best_x = ArrayView(numpy.ascontiguousarray(scaling.to_x(z), dtype=numpy.float64))
    return MinimizerResult(best_x, float(fz), exitflag, message, nfev[0], k)
