"""Brinnet: the type-curve matching engine.

Model response: StehfestP / StehfestQ (Gaver-Stehfest, N = 8),
HP_Function / HQ_Function (superposition over the flow periods),
Objective_Function (log misfit of pressure change and derivative, the
textbook residuals or the pressure history) and Residual_Function (the
residual vector of each).
Optimisation: Fitting_Function (by default a least-squares solve of the
residuals by SciPy's least_squares; SciPy's minimize or the own minimize_GA,
minimize_PSO, minimize_BFGS; all in variables scaled to the bounds), with
the constraint penalty make_Hfun.
Data preparation: tdata, Data_Check, Derivative.
Models: resolve_model / model_functions through the model module Tallowin.
Runtime: the stop marker (TAVIX_STOP_FILE) and the log file (TAVIX_LOG_FILE).
Requests: the class WTM (model information, type-curve matching, well-test
design, plot coordinates, data thinning).
"""

from ._data import Data_Check, Derivative, tdata
from ._fitting import FitResult, Fitting_Function, build_constraints
from ._history import HP_Function, HQ_Function
from ._models import ModelNotFoundError, model_functions, resolve_model
from ._objective import Objective_Function, Residual_Function, superposed_response
from ._optimizers import (EXIT_MESSAGES, MinimizerResult, minimize_BFGS, minimize_GA,
                          minimize_PSO)
from ._penalty import make_bound_Hfun, make_Hfun
from ._runtime import log_traceback, logger, stop_file, stop_requested
from ._stehfest import LN2, STEHFEST_WEIGHTS, StehfestP, StehfestQ
from ._wtm import WTM, Coordinate_Transformation, EmptyArray

__all__ = [
    "Data_Check", "Derivative", "tdata",
    "FitResult", "Fitting_Function", "build_constraints",
    "HP_Function", "HQ_Function",
    "ModelNotFoundError", "model_functions", "resolve_model",
    "Objective_Function", "Residual_Function", "superposed_response",
    "EXIT_MESSAGES", "MinimizerResult", "minimize_BFGS", "minimize_GA", "minimize_PSO",
    "make_Hfun", "make_bound_Hfun",
    "log_traceback", "logger", "stop_file", "stop_requested",
    "LN2", "STEHFEST_WEIGHTS", "StehfestP", "StehfestQ",
    "WTM", "Coordinate_Transformation", "EmptyArray",
]
