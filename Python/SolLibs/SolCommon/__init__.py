"""SolCommon: helpers shared by the system's Python modules.

- arrays: argument kinds (as_float, as_int, as_vector, as_matrix), the
  IndexError of a read past a series (out_of_bounds) and ArrayView, the view
  in which routines hand out series of numbers;
- jsonsafe: json_safe() and dumps() for replies that strict JSON readers
  accept (non-finite numbers as null);
- rng: resolve_rng() and ScriptedRandom, the injectable random generator of
  the population-based minimisers;
- scaling: BoxScaling, variables scaled to their bounds for the minimisers, and
  ObjectiveScale and minimize_relative, SciPy's minimize on an objective
  divided by its size;
- replies: reply() and RequestError, the reply of a request module and the
  error it raises for a request it cannot answer (imported as SolCommon.replies);
- runtime: the stop marker (stop_requested) and ModuleLog, a module's log
  file, as the host program configures them (imported as SolCommon.runtime).
"""

from .arrays import (INT32_MAX, INT32_MIN, ArrayView, as_float, as_int,
                     as_matrix, as_vector, out_of_bounds, view)
from .jsonsafe import dumps, json_safe
from .rng import ScriptedRandom, resolve_rng
from .scaling import BoxScaling, ObjectiveScale, minimize_relative

__all__ = [
    "INT32_MAX", "INT32_MIN", "ArrayView", "as_float", "as_int", "as_matrix",
    "as_vector", "out_of_bounds", "view", "dumps", "json_safe",
    "ScriptedRandom", "resolve_rng", "BoxScaling", "ObjectiveScale",
    "minimize_relative",
]
