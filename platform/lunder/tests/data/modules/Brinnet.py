"""A small stand-in for the well-test module, for the runner's tests."""
import os
import sys
import threading

import numpy

_meeting = threading.Barrier(2, timeout=30)


class WTM:
    def get_Information(self, WellTestModelID, BasicPar):
        return {
            "ModelName": WellTestModelID,
            "BasicPar": BasicPar,
            "VarLb": numpy.array([0.001, 0.0, numpy.inf]),
            "Varx0": [1.0, float("nan"), numpy.float64(2.5)],
            "count": numpy.int64(3),
            "message": "完成!",
            "messagecode": [0],
        }

    def start_TypeCurveMatching(self, WellTestModelID, DataPar, FitPar, BasicPar):
        if BasicPar.get("raise"):
            raise ValueError("the fit went wrong: " + WellTestModelID)
        if BasicPar.get("print"):
            # As the real engine prints a fit's variables.
            print([0.05, 2.0, BasicPar["print"]])
        return {"types": {key: type(value).__name__ for key, value in FitPar.items()}}

    def start_WellTestDesign(self, WellTestModelID, DataPar, FitPar, BasicPar):
        return None

    def start_Coordinate_Transformation(self, DataPar, FitPar):
        return {
            "sys_path": sys.path,
            "cwd": os.getcwd(),
            "stop_file": os.environ.get("TAVIX_STOP_FILE"),
            "blas_threads": os.environ.get("OPENBLAS_NUM_THREADS"),
            "log_file": os.environ.get("TAVIX_LOG_FILE"),
            "stopped": not os.path.exists(os.environ.get("TAVIX_STOP_FILE", "")),
        }

    def start_Data_Thinning(self, DataPar, FitPar):
        # Both requests must be inside the interpreter at the same time to meet.
        _meeting.wait()
        return {"who": DataPar["who"], "met": True}
