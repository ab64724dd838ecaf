"""The road from the matching entry to an optimiser.

"Fit_method" "PSO", "GA" and "BFGS" (exact text) select the engine's own
minimisers; any other name goes to scipy.optimize.minimize as its method
(the default "SLSQP"). Every road searches in variables scaled to the bounds
(logarithmic for positive bounds spanning more than a decade), so that
SciPy's difference steps are relative to each variable too, and SciPy sees
the objective divided by its value at the start of each of its passes
(minimize_relative), so that its steps and its end do not depend on the
objective's size. Every road ends
when the run marker is gone (exit flag -1), answering the best point found.
"""

import math

import numpy
from scipy.optimize import minimize

from SolCommon import ArrayView, as_float, as_int, minimize_relative, resolve_rng

from ._common import first, floats
from ._optimizers import EXIT_MESSAGES, _box, minimize_BFGS, minimize_GA, minimize_PSO
from ._runtime import stop_requested

OWN_ROADS = ("PSO", "GA", "BFGS")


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
                     BasicPar, rng=None):
    """Runs the optimiser that FitPar["Fit_method"] names; returns a FitResult.

    rng (or FitPar["Fit_seed"] when rng is None) sets the random generator of
    the genetic and swarm searches: an int seed, a generator, or None for
    NumPy's global generator."""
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
    return _scipy_road(ObjFun, Constraints, FitPar, method)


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


def _scipy_road(ObjFun, Constraints, FitPar, method):
    Lb = floats(FitPar["Fit_Lb"])
    n = Lb.size
    Ub = first(FitPar["Fit_Ub"], n, "Fit_Ub")
    x0 = floats(FitPar["Fit_x0"])
    if x0.size != n:
        raise ValueError("Fit_x0 has %d values but Fit_Lb %d" % (x0.size, n))
    scaling, _, _ = _box(Lb, Ub, n)
    # SciPy takes its settings as they come: its SLSQP never ends with a
    # tolerance that is not a number, and a float iteration limit may be any
    # size.
    tol = as_float(FitPar["Fit_tol"])
    if not (math.isfinite(tol) and tol >= 0.0):
        raise ValueError("Fit_tol must be a finite number of 0 or more, got %r" % tol)
    maxiter = as_int(FitPar["Fit_maxiter"])

    def in_units(fn):
        return lambda z, *args: fn(scaling.to_x(z), *args)

    wrapped = [{"type": c["type"], "fun": in_units(c["fun"])} for c in Constraints]
    tracked = _Tracked(ObjFun, Constraints, scaling)
    try:
        res = minimize_relative(minimize, tracked, scaling.to_z(x0), tol, maxiter,
                                method=method, bounds=tuple(scaling.z_bounds()),
                                constraints=wrapped, options={"disp": FitPar["Fit_disp"]})
    except _Stopped:
        if tracked.best_z is None:
            # stopped before any usable point: no result to answer
            best = numpy.full(n, numpy.nan)
            return FitResult(ArrayView(best), float("nan"), -1, False, EXIT_MESSAGES[-1],
                             method, None)
        best = numpy.ascontiguousarray(scaling.to_x(tracked.best_z), dtype=numpy.float64)
        return FitResult(ArrayView(best), tracked.best_y, -1, False, EXIT_MESSAGES[-1],
                         method, None)
    best = numpy.ascontiguousarray(scaling.to_x(res.x), dtype=numpy.float64)
    return FitResult(ArrayView(best), float(res.fun), int(getattr(res, "status", 0) or 0),
                     bool(getattr(res, "success", False)), str(getattr(res, "message", "")),
                     method, getattr(res, "nfev", None))
