"""Hollyn: the well-test process for the numerical models.

The class ZOZI answers the main program's type-curve matching and well-test
design requests for the numerical models of Gastrel (start_TypeCurveMatching,
start_WellTestDesign) and gives a model's information (get_Information).
The numerical work is done by the module functions HP_Function (pressure
history over the flow periods), Objective_Function (misfit of a candidate
against the selected flow period) and Fitting_Function (the constrained fit
through Calvex's minimiser).
"""

import Gastrel  # noqa: F401
from numpy import array, zeros  # noqa: F401
from numpy import interp  # noqa: F401
from math import exp, log, log10, sqrt  # noqa: F401

from Calvex import Derivative, Nodes, Optimization  # noqa: F401

from ._functions import Fitting_Function, HP_Function, Objective_Function
from ._zozi import (CODE_DONE, CODE_ERROR, CODE_MODEL_INFORMATION, CODE_TOO_FEW_POINTS,
                    EXIT_STOPPED, MESSAGE_DONE, MESSAGE_MODEL_CALL, MESSAGE_STOPPED,
                    MESSAGE_TOO_FEW_POINTS, ZOZI, EmptyArray)

__all__ = [
    "ZOZI", "Fitting_Function", "Objective_Function", "HP_Function", "EmptyArray",
    "CODE_DONE", "CODE_ERROR", "CODE_TOO_FEW_POINTS", "CODE_MODEL_INFORMATION", "EXIT_STOPPED",
    "MESSAGE_DONE", "MESSAGE_TOO_FEW_POINTS", "MESSAGE_MODEL_CALL", "MESSAGE_STOPPED",
]
