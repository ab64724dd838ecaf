"""Variables scaled to their bounds, for the minimisers.

A minimiser that works on raw parameter values takes steps and differences
of one absolute size for every variable: a step of 1e-8 is noise on a
permeability of 1e-2 and nothing at all on a pressure of 30. BoxScaling maps
each variable x_j in [lb_j, ub_j] to a search variable z_j:

- "linear": z = (x - lb) / (ub - lb), so z runs over [0, 1];
- "log": for positive bounds spanning more than ``log_ratio`` (a decade by
  default, as the program's native engine scales), z = ln(x / lb) / ln(ub / lb),
  also over [0, 1]; equal relative steps for quantities such as permeability,
  storage or distances;
- "fixed": lb == ub; z stays 0 and x is lb;
- "free": a bound is infinite; z = x, unscaled.

to_x() maps back and keeps x inside its bounds (z = 0 gives lb, z = 1 gives
ub exactly).

ObjectiveScale divides an objective by its size at the start point. SciPy's
SLSQP is not invariant to the size of the objective: its first step is the
negative gradient, clipped to the box, and it ends when the objective changes
by less than its tolerance in absolute terms. An objective of 4e5 at the start
(residual groups weighted 50 to 1) sends that first step to a corner of the
box, where a numerical model may have no solution, or ends the search at once
"successfully"; divided by its start value, the search sees the same problem
whatever the weights.
"""

import math

import numpy

LINEAR = "linear"
LOG = "log"
FIXED = "fixed"
FREE = "free"


class BoxScaling:
    """The map between a box of variables and the unit box of the search."""

    def __init__(self, lower, upper, log_ratio=10.0, use_log=True):
        lb = numpy.array(lower, dtype=numpy.float64).reshape(-1)
        ub = numpy.array(upper, dtype=numpy.float64).reshape(-1)
        if lb.shape != ub.shape:
            raise ValueError("lower and upper bounds differ in length")
        if numpy.isnan(lb).any() or numpy.isnan(ub).any():
            raise ValueError("a bound is NaN")
        bad = numpy.flatnonzero(lb > ub)
        if bad.size:
            j = int(bad[0])
            raise ValueError("lower bound %r above upper bound %r for variable %d"
                             % (float(lb[j]), float(ub[j]), j))
        self.lower = lb
        self.upper = ub
        kinds = []
        for a, b in zip(lb.tolist(), ub.tolist()):
            if not (math.isfinite(a) and math.isfinite(b)):
                kinds.append(FREE)
            elif a == b:
                kinds.append(FIXED)
            elif use_log and a > 0.0 and b > log_ratio * a:
                kinds.append(LOG)
            else:
                kinds.append(LINEAR)
        self.kinds = kinds
        self._lin = numpy.array([k == LINEAR for k in kinds], dtype=bool)
        self._log = numpy.array([k == LOG for k in kinds], dtype=bool)
        self._fix = numpy.array([k == FIXED for k in kinds], dtype=bool)
        self._free = numpy.array([k == FREE for k in kinds], dtype=bool)
        with numpy.errstate(all="ignore"):
            self._loglb = numpy.where(self._log, numpy.log(numpy.where(self._log, lb, 1.0)), 0.0)
            self._logspan = numpy.where(self._log, numpy.log(numpy.where(self._log, ub / lb, 1.0)), 0.0)

    @property
    def size(self):
        return self.lower.size

    @property
    def finite(self):
        """True when every bound is finite (no "free" variable)."""
        return not self._free.any()

    def z_bounds(self):
        """The search box: a list of (low, high) pairs, None for no limit."""
        out = []
        for j, kind in enumerate(self.kinds):
            if kind == FIXED:
                out.append((0.0, 0.0))
            elif kind == FREE:
                a, b = float(self.lower[j]), float(self.upper[j])
                out.append((a if math.isfinite(a) else None,
                            b if math.isfinite(b) else None))
            else:
                out.append((0.0, 1.0))
        return out

    def to_x(self, z):
        """Variables for search values z (a new float64 array)."""
        z = numpy.asarray(z, dtype=numpy.float64).reshape(-1)
        lb, ub = self.lower, self.upper
        x = numpy.array(z, dtype=numpy.float64)
        with numpy.errstate(all="ignore"):
            lin = lb + z * (ub - lb)
            lg = numpy.exp(self._loglb + z * self._logspan)
        scaled = self._lin | self._log
        x = numpy.where(self._lin, lin, x)
        x = numpy.where(self._log, lg, x)
        x = numpy.where(scaled & (z <= 0.0), lb, x)
        x = numpy.where(scaled & (z >= 1.0), ub, x)
        x = numpy.where(scaled, numpy.clip(x, lb, ub), x)
        x = numpy.where(self._fix, lb, x)
        return x

    def to_z(self, x):
        """Search values for variables x (clipped into their bounds first)."""
        x = numpy.asarray(x, dtype=numpy.float64).reshape(-1)
        lb, ub = self.lower, self.upper
        xc = numpy.where(self._free, x, numpy.clip(x, lb, ub))
        with numpy.errstate(all="ignore"):
            lin = (xc - lb) / numpy.where(self._lin, ub - lb, 1.0)
            lg = (numpy.log(numpy.where(self._log, xc, 1.0)) - self._loglb) / numpy.where(
                self._log, self._logspan, 1.0)
        z = numpy.where(self._free, x, 0.0)
        z = numpy.where(self._lin, lin, z)
        z = numpy.where(self._log, lg, z)
        scaled = self._lin | self._log
        z = numpy.where(scaled, numpy.clip(numpy.nan_to_num(z, nan=0.0), 0.0, 1.0), z)
        return z


class ObjectiveScale:
    """The objective divided by its size at the start point z0 when that is
    above 1 (an objective of order 1 or less is left as it is, and one that
    is not a number at z0 too); value() turns a divided value back."""

    def __init__(self, objective, z0, *args):
        start = float(objective(z0, *args))
        finite = math.isfinite(start)
        self.factor = max(1.0, abs(start)) if finite else 1.0
        # the divided value at z0 (1 for a value that is not a number)
        self.start = start / self.factor if finite else 1.0
        self.objective = objective

    def __call__(self, z, *args):
        return self.objective(z, *args) / self.factor

    def value(self, divided):
        return float(divided) * self.factor


def minimize_relative(minimize, fun, z0, tol, maxiter, passes=20, **kwargs):
    """SciPy's minimize (passed in) on the objective divided by its value at
    the start when that is above 1 (ObjectiveScale; otherwise one plain
    pass), with its tolerance made relative: SciPy's is
    absolute, so that one pass on the divided objective would end once the
    objective had fallen by the factor 1/tol from the start, whatever
    remained to be found. While a pass lowers the objective by more than tol
    relative to its value at the pass's start, another pass follows from its
    end point, on the same divided objective (so that its first step, along
    the gradient, stays as short as the last), with the tolerance tol times
    that value. The passes share maxiter iterations. A later pass that fails
    (SciPy finds no descent at a tolerance near rounding) leaves the earlier
    pass's end, with its point if it found a lower value. Returns SciPy's
    result of the pass that counts, with fun in the objective's own size and
    nit over all passes."""
    z = numpy.asarray(z0, dtype=numpy.float64).reshape(-1)
    options = dict(kwargs.pop("options", None) or {})
    scaled = ObjectiveScale(fun, z)
    current = scaled.start
    used = 0
    best = None
    for _ in range(max(1, passes)):
        options["maxiter"] = max(1, maxiter - used)
        res = minimize(fun=scaled, x0=z, tol=tol * current, options=options, **kwargs)
        used += int(getattr(res, "nit", 0) or 0)
        value = float(res.fun)
        if best is not None and not res.success:
            if value < float(best.fun):
                best.x, best.fun = res.x, res.fun
            break
        best = res
        z = numpy.asarray(res.x, dtype=numpy.float64).reshape(-1)
        if (scaled.factor == 1.0 or not res.success or used >= maxiter
                or not current - value > tol * current):
            break
        current = value
    best.fun = scaled.value(best.fun)
    best.nit = used
    return best
