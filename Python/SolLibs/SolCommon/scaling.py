"""Variables scaled to their bounds, for the minimisers.

A minimiser that works on raw parameter values takes steps and differences
of one absolute size for every variable: a step of 1e-8 is noise on a
permeability of 1e-2 and nothing at all on a pressure of 30. BoxScaling maps
each variable x_j in [lb_j, ub_j] to a search variable z_j:

- "linear": z = (x - lb) / (ub - lb), so z runs over [0, 1];
- "log": for positive bounds spanning at least ``log_ratio`` (two decades by
  default), z = ln(x / lb) / ln(ub / lb), also over [0, 1]; equal relative
  steps for quantities such as permeability, storage or distances;
- "fixed": lb == ub; z stays 0 and x is lb;
- "free": a bound is infinite; z = x, unscaled.

to_x() maps back and keeps x inside its bounds (z = 0 gives lb, z = 1 gives
ub exactly).
"""

import math

import numpy

LINEAR = "linear"
LOG = "log"
FIXED = "fixed"
FREE = "free"


class BoxScaling:
    """The map between a box of variables and the unit box of the search."""

    def __init__(self, lower, upper, log_ratio=100.0, use_log=True):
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
            elif use_log and a > 0.0 and b / a >= log_ratio:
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
