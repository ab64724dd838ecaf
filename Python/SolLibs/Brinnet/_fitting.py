"""The road from the matching entry to an optimiser.

"Fit_method" "PSO", "GA" and "BFGS" (exact text) select the engine's own
minimisers. The default "SLSQP", given the objective's residual vector, is a
least-squares solve of those residuals (scipy.optimize.least_squares, its
trust-region reflective method inside the bounds, forward differences of a
step relative to each scaled variable): a sum of squares is what a
Gauss-Newton step models well, and a quasi-Newton search on it stopped away
from the optimum depending on the start and on rounding. That solve runs from
the start and from further starts (each variable moved a decade either way),
the lowest end answered and marked not successful where a Gauss-Newton step
from it still lowers the residuals (see _least_squares_road). Without
residuals, and for any other name, scipy.optimize.minimize runs with that
method. Every road searches in variables scaled to the bounds
(logarithmic for positive bounds spanning more than a decade), so that
SciPy's difference steps are relative to each variable too, and SciPy sees
the objective divided by its value at the start of each of its passes
(minimize_relative), so that its steps and its end do not depend on the
objective's size. Every road ends
when the run marker is gone (exit flag -1), answering the best point found.
"""

import math

import numpy
from scipy.optimize import least_squares, minimize

from SolCommon import ArrayView, as_float, as_int, minimize_relative, resolve_rng

from ._common import first, floats
from ._optimizers import EXIT_MESSAGES, _box, minimize_BFGS, minimize_GA, minimize_PSO
from ._runtime import stop_requested

OWN_ROADS = ("PSO", "GA", "BFGS")
# The method name whose road is the least-squares solve when residuals are given.
LEAST_SQUARES_ROAD = "SLSQP"


class FitResult(list):
    """[best_x, best_y] with how the search ended: ``exitflag`` (the own
    minimiser's flag, or SciPy's status), ``success``, ``message``,
    ``method`` and ``nfev``."""

    def __init__(self, best_x, best_y, exitflag, success, message, method, nfev):
        super().__init__([best_x, best_y])
        self.exitflag = exitflag
        self.success = success
        self.message = message
        self.method = method
        self.nfev = nfev


def build_constraints(EqualityConstraints_Function, InequalityConstraints_Function, BasicPar,
                      sign):
    """The constraint list: equalities first, then inequalities."""
    Eq = EqualityConstraints_Function(BasicPar)
    Ineq = InequalityConstraints_Function(BasicPar, sign)
    ne, ni = len(Eq), len(Ineq)
    Constraints = []
    for i in range(ne):
        Constraints.append({"type": "eq", "fun": Eq[i]})
    for i in range(ni):
        Constraints.append({"type": "ineq", "fun": Ineq[i]})
    return Constraints


def _own_road(method):
    return isinstance(method, str) and method in OWN_ROADS


def Fitting_Function(ObjFun, EqualityConstraints_Function, InequalityConstraints_Function, FitPar,
                     BasicPar, rng=None, Residuals=None, Basin=None):
    """Runs the optimiser that FitPar["Fit_method"] names; returns a FitResult.

    rng (or FitPar["Fit_seed"] when rng is None) sets the random generator of
    the genetic and swarm searches: an int seed, a generator, or None for
    NumPy's global generator. Residuals(x), when given, is the vector whose
    sum of squares is ObjFun(x) (None where ObjFun is infinite): "SLSQP" then
    solves the least-squares problem on it (see the module's text); Basin(x),
    the residuals of another form, gives that solve one more start."""
    method = FitPar["Fit_method"]
    own = _own_road(method)
    Constraints = build_constraints(EqualityConstraints_Function,
                                    InequalityConstraints_Function, BasicPar, 1 if own else -1)
    if rng is None and FitPar.get("Fit_seed") is not None:
        rng = as_int(FitPar["Fit_seed"])
    if method in ("PSO", "GA") and own:
        Lb = floats(FitPar["Fit_Lb"])
        Ub = floats(FitPar["Fit_Ub"])
        size_pop = as_int(FitPar["Fit_size_pop"])
        maxiter = as_int(FitPar["Fit_maxiter"])
        tol = as_float(FitPar["Fit_tol"])
        disp = as_int(FitPar["Fit_disp"])
        road = minimize_PSO if method == "PSO" else minimize_GA
        result = road(ObjFun, size_pop, maxiter, Constraints, disp, Lb, Ub, tol,
                      rng=resolve_rng(rng))
        return _from_own(result, method)
    if own:  # BFGS
        x0 = numpy.array(floats(FitPar["Fit_x0"]), dtype=numpy.float64)
        Lb = floats(FitPar["Fit_Lb"])
        Ub = floats(FitPar["Fit_Ub"])
        maxiter = as_int(FitPar["Fit_maxiter"])
        tol = as_float(FitPar["Fit_tol"])
        disp = as_int(FitPar["Fit_disp"])
        result = minimize_BFGS(ObjFun, maxiter, Constraints, disp, x0, Lb, Ub, tol, tol)
        _write_back(FitPar, x0)
        return _from_own(result, method)
    if Residuals is not None and method == LEAST_SQUARES_ROAD:
        return _least_squares_road(ObjFun, Residuals, Constraints, FitPar, method, Basin)
    return _scipy_road(ObjFun, Constraints, FitPar, method)


def _least_squares_road(ObjFun, Residuals, Constraints, FitPar, method, Basin=None):
    """The least-squares solve from the start, then from more starts, the
    lowest objective of the solves answered.

    A local search on these residuals ends at a minimum of the basin it
    starts in, and a start may lie in the wrong one: a changing storage whose
    early and late levels start alike reaches a valley where the storage
    barely changes and the boundaries make up for it, and two
    interchangeable distances equal sit on a saddle. So the road also starts
    from the start with each free variable moved on its own by a decade (a
    fraction of the box for a linearly scaled one) either way, each of those
    solves cut after a few iterations unless it is by then below the lowest
    end so far, and, with Basin (the residuals of another form), from the end
    of a least-squares solve of Basin from the start: the log-log residuals,
    which weigh every time alike, find the basin of a pressure history that
    late pressures dominate. The answer is marked not successful when its
    residuals still have a gradient that a Gauss-Newton step would follow
    (see _checked_end). A stop ends the road at once."""
    x0 = numpy.array(floats(FitPar["Fit_x0"]), dtype=numpy.float64)
    nothing = FitResult(ArrayView(numpy.full(x0.size, numpy.nan)), math.inf, 0, False, "",
                        method, None)
    best = nothing

    def keep(result):
        nonlocal best
        if _lower(result, best):
            best = result
        return result.exitflag == -1

    def solve(fun, residuals, start, iterations=None):
        try:
            return _least_squares_from(fun, residuals, Constraints, FitPar, method, start,
                                       iterations)
        except Exception:
            # no usable residuals at that start
            return nothing

    if keep(solve(ObjFun, Residuals, x0)):
        return best
    if Basin is not None:
        def basin_value(x):
            r = Basin(x)
            return math.inf if r is None else float(numpy.dot(r, r))
        scout = solve(basin_value, Basin, x0)
        if scout.exitflag == -1:
            return best if math.isfinite(float(best[1])) else scout
        start = numpy.array(scout[0], dtype=numpy.float64).reshape(-1)
        if numpy.isfinite(start).all() and keep(solve(ObjFun, Residuals, start)):
            return best
    for start in _moved_starts(FitPar, x0):
        first_part = solve(ObjFun, Residuals, start, LSQ_RESTART_ITERATIONS)
        if first_part.exitflag == -1:
            keep(first_part)
            return best
        if first_part.exitflag == 0 and _lower(first_part, best):
            # still descending below every end so far: on to the full limit,
            # whose end stands for this start
            rest = solve(ObjFun, Residuals,
                         numpy.array(first_part[0], dtype=numpy.float64).reshape(-1))
            if keep(rest if math.isfinite(float(rest[1])) else first_part):
                return best
        elif first_part.exitflag != 0:
            keep(first_part)
    if not math.isfinite(float(best[1])):
        raise ValueError("the fit found no usable point from any start")
    return _checked_end(best, Residuals, Constraints, FitPar)


def _lower(a, b):
    ya, yb = float(a[1]), float(b[1])
    return math.isfinite(ya) and not (math.isfinite(yb) and yb <= ya)


def _write_back(FitPar, x0):
    # The caller's start array holds the latest accepted point afterwards.
    target = FitPar["Fit_x0"]
    if isinstance(target, numpy.ndarray) and target.dtype == numpy.float64 \
            and target.shape == x0.shape and target.flags.writeable:
        target[:] = x0


def _from_own(result, method):
    best_x, best_y, exitflag = result
    values = numpy.ascontiguousarray(floats(best_x), dtype=numpy.float64)
    success = exitflag == 1 or (method != "BFGS" and exitflag == 2)
    return FitResult(ArrayView(values), float(best_y), int(exitflag), bool(success),
                     getattr(result, "message", ""), method, getattr(result, "nfev", None))


# Largest violation of a constraint that a stopped SciPy search may keep in
# the point it answers.
_CONSTRAINT_TOLERANCE = 1e-6


class _Stopped(Exception):
    """The run marker went while SciPy's search was running."""


class _Tracked:
    """The objective in search variables; remembers the best admissible point
    evaluated and raises _Stopped once the run marker is gone, since SciPy's
    searches offer no way to be stopped from outside."""

    def __init__(self, ObjFun, Constraints, scaling):
        self.ObjFun = ObjFun
        self.Constraints = Constraints
        self.scaling = scaling
        self.best_z = None
        self.best_y = None

    def admissible(self, x):
        try:
            for c in self.Constraints:
                v = numpy.asarray(c["fun"](x), dtype=numpy.float64)
                if c["type"] == "eq" and not (numpy.abs(v) <= _CONSTRAINT_TOLERANCE).all():
                    return False
                if c["type"] == "ineq" and not (v >= -_CONSTRAINT_TOLERANCE).all():
                    return False
        except Exception:
            return False
        return True

    def __call__(self, z, *args):
        if stop_requested():
            raise _Stopped()
        x = self.scaling.to_x(z)
        y = self.ObjFun(x, *args)
        value = float(y)
        if value == value and (self.best_y is None or value < self.best_y) \
                and self.admissible(x):
            self.best_z = numpy.array(z, dtype=numpy.float64).reshape(-1)
            self.best_y = value
        return y


def _checked_box(FitPar, x0):
    """The bounds of a SciPy fit checked against its start, their scaling and
    the tolerance: (n, scaling, lower z, upper z, tol). SciPy takes its
    settings as they come: its SLSQP never ends with a tolerance that is not a
    number."""
    Lb = floats(FitPar["Fit_Lb"])
    n = Lb.size
    Ub = first(FitPar["Fit_Ub"], n, "Fit_Ub")
    if x0.size != n:
        raise ValueError("Fit_x0 has %d values but Fit_Lb %d" % (x0.size, n))
    scaling, zl, zu = _box(Lb, Ub, n)
    tol = as_float(FitPar["Fit_tol"])
    if not (math.isfinite(tol) and tol >= 0.0):
        raise ValueError("Fit_tol must be a finite number of 0 or more, got %r" % tol)
    return n, scaling, zl, zu, tol


def _stopped_result(tracked, scaling, n, method, objective=None):
    """The answer of a SciPy fit ended by the stop marker: the best point met so
    far with its objective (the tracked value, or `objective` at that point
    when the solve tracked another measure), or no point when it stopped before
    any usable one."""
    if tracked.best_z is None:
        best = numpy.full(n, numpy.nan)
        return FitResult(ArrayView(best), float("nan"), -1, False, EXIT_MESSAGES[-1], method,
                         None)
    best = numpy.ascontiguousarray(scaling.to_x(tracked.best_z), dtype=numpy.float64)
    value = tracked.best_y if objective is None else float(objective(best))
    return FitResult(ArrayView(best), value, -1, False, EXIT_MESSAGES[-1], method, None)


def _scipy_road(ObjFun, Constraints, FitPar, method):
    x0 = floats(FitPar["Fit_x0"])
    n, scaling, _, _, tol = _checked_box(FitPar, x0)
    # A float iteration limit may be any size.
    maxiter = as_int(FitPar["Fit_maxiter"])

    def in_units(fn):
        return lambda z, *args: fn(scaling.to_x(z), *args)

    wrapped = [{"type": c["type"], "fun": in_units(c["fun"])} for c in Constraints]
    tracked = _Tracked(ObjFun, Constraints, scaling)
    options = {"disp": FitPar["Fit_disp"]}
    if method in DIFFERENCE_GRADIENT_METHODS:
        # SciPy's own step (1.5e-8) would take its gradient from the curves'
        # rounding alone.
        options["eps"] = LSQ_STEP
    try:
        res = minimize_relative(minimize, tracked, scaling.to_z(x0), tol, maxiter,
                                method=method, bounds=tuple(scaling.z_bounds()),
                                constraints=wrapped, options=options)
    except _Stopped:
        return _stopped_result(tracked, scaling, n, method)
    best = numpy.ascontiguousarray(scaling.to_x(res.x), dtype=numpy.float64)
    return FitResult(ArrayView(best), float(res.fun), int(getattr(res, "status", 0) or 0),
                     bool(getattr(res, "success", False)), str(getattr(res, "message", "")),
                     method, getattr(res, "nfev", None))


# Forward-difference step of the least-squares road, in scaled variables: a
# fraction of the box, or of the log span, of each variable (relative to the
# value for an unbounded one). Near the square root of the curves' own relative
# rounding, which balances the difference's truncation against that rounding
# (a fourteen-term Stehfest curve carries some 5e-8 of pD, against which a
# step of 1e-6 leaves a tenth of a derivative); the native road's forward step
# is the same.
LSQ_STEP = 2e-4
# SciPy's methods that take the objective's gradient by forward differences
# with an absolute step in the scaled variables (their option "eps"): LSQ_STEP.
DIFFERENCE_GRADIENT_METHODS = ("SLSQP", "L-BFGS-B", "TNC", "CG")
# How far inside its bound a start on a bound is moved, as a fraction of the
# box (the trust-region method needs a strictly interior point); a box
# narrower than twice this keeps its start.
LSQ_START_MARGIN = 1e-3
# Model evaluations allowed per iteration of "Fit_maxiter" (a trust-region
# iteration whose step is refused costs one more evaluation).
LSQ_EVALUATIONS_PER_ITERATION = 3
# Least iterations of a least-squares solve: the program's iteration box sends
# 10 when it holds nothing, which a quasi-Newton search took as a few
# gradient steps but which leaves a least-squares solve short of its end.
LSQ_MIN_ITERATIONS = 100
# The moves of the road's further starts, in scaled variables: a decade for a
# logarithmically scaled variable, this fraction of the box for a linear one.
LSQ_MOVE_DECADES = 1.0
LSQ_MOVE_LINEAR = 0.25
# Trust-region steps of a further start's solve (SciPy's count of its
# evaluations, the Jacobian's being ours) before it is cut, unless it is by
# then below every end so far: a solve into a basin from these starts takes
# some 20 to 40.
LSQ_RESTART_ITERATIONS = 12
# Central-difference step of the stationarity test, in scaled variables (the
# native road's central step), and the test's limit: the Gauss-Newton step
# left at the answer is to be under this many standard errors of the fitted
# variables.
LSQ_CENTRAL_STEP = 4e-3
LSQ_STATIONARY_ERRORS = 0.1
# Least decrease of the sum of squares, relative to it, by which a step from
# the answer shows that the answer is not a minimum.
LSQ_CONFIRMED_DECREASE = 1e-3
# A sum of squares below this share of the start's is an exact fit, its
# residuals rounding (the native road's rule).
LSQ_EXACT_FIT = 1e-12
# The least-squares tolerances (relative change of the cost, of the step and
# of the gradient): "Fit_tol" within these limits.
LSQ_TOL_RANGE = (1e-15, 1e-8)


def _least_squares_from(ObjFun, Residuals, Constraints, FitPar, method, x0, iterations=None):
    """One trust-region solve of the residuals from x0: at most `iterations`
    steps when given (a cut solve), else the request's limit."""
    n, scaling, zl, zu, tol = _checked_box(FitPar, x0)
    tol = min(max(tol, LSQ_TOL_RANGE[0]), LSQ_TOL_RANGE[1])
    maxiter = max(as_int(FitPar["Fit_maxiter"]), LSQ_MIN_ITERATIONS)
    evaluations = LSQ_EVALUATIONS_PER_ITERATION * maxiter if iterations is None else iterations
    z_start = numpy.clip(scaling.to_z(x0), zl, zu)
    moving = numpy.flatnonzero(zl < zu)
    tracked = _Tracked(ObjFun, Constraints, scaling)

    def full(w):
        z = z_start.copy()
        z[moving] = w
        return z

    def admissible(x):
        return tracked.admissible(x) if Constraints else True

    def residuals(w):
        # A point outside the model's domain (its constraints) or where the
        # model gives nothing usable answers non-finite residuals: the
        # trust region then shrinks back toward the last accepted point.
        if stop_requested():
            raise _Stopped()
        z = full(w)
        x = scaling.to_x(z)
        r = Residuals(x) if admissible(x) else None
        if r is None:
            return None
        r = numpy.asarray(r, dtype=numpy.float64).reshape(-1)
        if numpy.isfinite(r).all():
            value = float(r @ r)
            if tracked.best_y is None or value < tracked.best_y:
                tracked.best_z = z.copy()
                tracked.best_y = value
        return r

    size = [None]
    last = [None, None]  # the last point evaluated and its residuals

    def fun(w):
        w = numpy.asarray(w, dtype=numpy.float64)
        if last[0] is not None and numpy.array_equal(last[0], w):
            return last[1]
        r = residuals(w)
        if r is None:
            if size[0] is None:
                raise ValueError("the model gives no usable point at the start values")
            return numpy.full(size[0], numpy.nan)
        size[0] = r.size
        last[0], last[1] = w.copy(), r
        return r

    lo, hi = zl[moving], zu[moving]

    def jacobian(w, *args):
        r0 = numpy.asarray(fun(w), dtype=numpy.float64)
        J = numpy.zeros((r0.size, w.size))
        for j in range(w.size):
            h = LSQ_STEP * (max(abs(w[j]), 1.0) if not (math.isfinite(lo[j])
                                                        and math.isfinite(hi[j])) else 1.0)
            # forward, backward at the upper bound or where the forward point
            # has no usable curve
            for step in ((h, -h) if w[j] + h <= hi[j] else (-h, h)):
                trial = w.copy()
                trial[j] = w[j] + step
                if not lo[j] <= trial[j] <= hi[j]:
                    continue
                r1 = residuals(trial)
                if r1 is not None and r1.size == r0.size:
                    J[:, j] = (r1 - r0) / step
                    break
        return J

    w0 = z_start[moving]
    if moving.size == 0:
        y = float(ObjFun(scaling.to_x(z_start)))
        best = numpy.ascontiguousarray(scaling.to_x(z_start), dtype=numpy.float64)
        return FitResult(ArrayView(best), y, 1, math.isfinite(y), "", method, 1)
    # a start on a bound is moved a step inside, as the trust-region method
    # needs a strictly interior point
    inside = numpy.minimum(numpy.maximum(w0, lo + LSQ_START_MARGIN * numpy.isfinite(lo)),
                           hi - LSQ_START_MARGIN * numpy.isfinite(hi))
    w0 = numpy.where(lo + 2.0 * LSQ_START_MARGIN < hi, inside, w0)
    try:
        res = least_squares(fun, w0, jac=jacobian, bounds=(lo, hi), method="trf",
                            x_scale=1.0, ftol=tol, xtol=tol, gtol=tol,
                            max_nfev=evaluations)
    except _Stopped:
        return _stopped_result(tracked, scaling, n, method, ObjFun)
    z_end = full(res.x)
    best = numpy.ascontiguousarray(scaling.to_x(z_end), dtype=numpy.float64)
    value = float(ObjFun(best))
    # status 0: the evaluation limit; 1 to 4: a tolerance met
    status = int(res.status)
    return FitResult(ArrayView(best), value, status, status > 0, str(res.message), method,
                     int(res.nfev))


def _moved_starts(FitPar, x0):
    """The road's further starts: x0 with one free variable moved, by
    LSQ_MOVE_DECADES for a logarithmically scaled one and LSQ_MOVE_LINEAR of
    the box for a linear one, down and up, kept a margin inside the box; a
    move that a bound cancels is left out."""
    n, scaling, zl, zu, _ = _checked_box(FitPar, x0)
    z0 = numpy.clip(scaling.to_z(x0), zl, zu)
    starts = []
    for j, kind in enumerate(scaling.kinds):
        if kind == "log":
            move = LSQ_MOVE_DECADES * math.log(10.0) / math.log(
                float(scaling.upper[j]) / float(scaling.lower[j]))
        elif kind == "linear":
            move = LSQ_MOVE_LINEAR
        else:
            continue  # held or unbounded
        for sign in (-1.0, 1.0):
            z = z0.copy()
            z[j] = min(max(z0[j] + sign * move, zl[j] + LSQ_START_MARGIN),
                       zu[j] - LSQ_START_MARGIN)
            if abs(z[j] - z0[j]) > LSQ_START_MARGIN:
                starts.append(scaling.to_x(z))
    return starts


def _checked_end(result, Residuals, Constraints, FitPar):
    """The road's answer, marked not successful where it is not a minimum:
    the Gauss-Newton step of its residuals is more than LSQ_STATIONARY_ERRORS
    standard errors of the variables, and that step, its half or its quarter
    lowers their sum of squares by LSQ_CONFIRMED_DECREASE of it or more and
    by a quarter of what the step's linear model promises.

    The step alone does not decide where the residuals are the curve's own
    rounding, which points the step anywhere: the search's end is a point
    whose rounding happened to lower the sum, and the rounding drawn afresh
    at a trial point raises it again, so that only the trials tell. Below
    LSQ_EXACT_FIT of the start's sum of squares the fit is exact and the
    trials measure nothing but the arithmetic's own rounding."""
    if not result.success:
        return result
    x = numpy.array(result[0], dtype=numpy.float64).reshape(-1)
    n, scaling, zl, zu, _ = _checked_box(FitPar, x)
    z = numpy.clip(scaling.to_z(x), zl, zu)
    at = _ResidualsAt(Residuals, Constraints, scaling)
    step = _gauss_newton_step(at, z, zl, zu)
    if step is None or step[0] <= LSQ_STATIONARY_ERRORS:
        return result
    errors, dz, total, promised = step
    start = at(numpy.clip(scaling.to_z(floats(FitPar["Fit_x0"])), zl, zu))
    if start is not None and total <= LSQ_EXACT_FIT * float(start @ start):
        return result
    r0 = at(z)
    lowest, shown = 1.0, False
    for fraction in (1.0, 0.5, 0.25):
        r = at(numpy.clip(z + fraction * dz, zl, zu))
        if r is None or r.size != r0.size:
            continue
        # on the points both count: a point left out is no decrease
        both = (r0 != 0.0) & (r != 0.0)
        here, there = float(r0[both] @ r0[both]), float(r[both] @ r[both])
        decrease = (here - there) / total
        lowest = min(lowest, 1.0 - decrease)
        shown = shown or (decrease >= LSQ_CONFIRMED_DECREASE
                          and decrease >= 0.25 * (2.0 - fraction) * fraction * promised / total)
    if not shown:
        return result
    message = ("the answer is not a minimum: a Gauss-Newton step of %.3g standard errors "
               "lowers the sum of squares by %.3g of it" % (errors, 1.0 - lowest))
    return FitResult(result[0], result[1], result.exitflag, False, message, result.method,
                     result.nfev)


class _ResidualsAt:
    """The residuals at search values z: a finite float64 vector, or None
    where the point is outside the constraints or the model gives nothing
    usable."""

    def __init__(self, Residuals, Constraints, scaling):
        self.Residuals = Residuals
        self.scaling = scaling
        self.tracked = _Tracked(lambda v: 0.0, Constraints, scaling) if Constraints else None

    def __call__(self, z):
        x = self.scaling.to_x(z)
        if self.tracked is not None and not self.tracked.admissible(x):
            return None
        r = self.Residuals(x)
        if r is None:
            return None
        r = numpy.asarray(r, dtype=numpy.float64).reshape(-1)
        return r if numpy.isfinite(r).all() else None


def _gauss_newton_step(at, z, zl, zu):
    """(errors, dz, sum, promised) at z: the Gauss-Newton step dz of the
    residuals in search values, from their central-difference Jacobian
    (columns equilibrated, a variable at a bound that its gradient pushes
    outward held there), its size in standard errors of the variables (the
    residuals' projection on the Jacobian's span over their norm, times the
    square root of the degrees of freedom), the residuals' sum of squares
    and the decrease of it that the step's linear model promises. None where
    it cannot be told (no usable residuals, no degree of freedom)."""
    r0 = at(z)
    if r0 is None:
        return None
    rows = r0 != 0.0
    columns, norms, free = [], [], []
    for j in range(z.size):
        if not zl[j] < zu[j]:
            continue
        h = LSQ_CENTRAL_STEP * (1.0 if math.isfinite(zl[j]) and math.isfinite(zu[j])
                                else max(abs(z[j]), 1.0))
        up, down = z.copy(), z.copy()
        up[j] = min(z[j] + h, zu[j])
        down[j] = max(z[j] - h, zl[j])
        ru, rd = at(up), at(down)
        if ru is None or rd is None or ru.size != r0.size or rd.size != r0.size \
                or up[j] == down[j]:
            continue
        column = ((ru - rd) / (up[j] - down[j]))[rows]
        g = float(column @ r0[rows])
        margin = 2.0 * LSQ_START_MARGIN * (zu[j] - zl[j]) if math.isfinite(zu[j] - zl[j]) \
            else 0.0
        if (z[j] - zl[j] <= margin and g > 0.0) or (zu[j] - z[j] <= margin and g < 0.0):
            continue  # held at its bound
        norm = float(numpy.linalg.norm(column))
        if norm > 0.0 and math.isfinite(norm):
            columns.append(column / norm)
            norms.append(norm)
            free.append(j)
    r = r0[rows]
    freedom = r.size - len(columns)
    total = float(r @ r)
    if freedom <= 0 or not total > 0.0:
        return None
    dz = numpy.zeros(z.size)
    if not columns:
        return 0.0, dz, total, 0.0
    u, sv, vt = numpy.linalg.svd(numpy.column_stack(columns), full_matrices=False)
    rank = int(numpy.count_nonzero(sv > 1e-5 * sv[0]))
    projected = u[:, :rank].T @ r
    dz[free] = -(vt[:rank].T @ (projected / sv[:rank])) / numpy.array(norms)
    promised = float(projected @ projected)
    errors = math.sqrt(promised / total * freedom)
    return errors, dz, total, promised
