"""The class WTM: the well-test requests of the main program and of Keswin
for the analytic models.

Five entry methods, each taking the members of a request's "par" object:

- get_Information(WellTestModelID, BasicPar): the model's information dict
  (start values and bounds of its variables);
- start_TypeCurveMatching(WellTestModelID, DataPar, FitPar, BasicPar): fits
  the model's variables to one flow period and returns the fitted pressure
  history of every flow period;
- start_WellTestDesign(WellTestModelID, DataPar, FitPar, BasicPar): the
  forecast pressure and/or rate history for given variables;
- start_Coordinate_Transformation(DataPar, FitPar): the coordinates of a
  specialised straight-line plot of one flow period;
- start_Data_Thinning(DataPar, FitPar): the pressure record thinned to
  "Filtration" points per log cycle of elapsed time, period by period.

Every reply is a plain dict (dict, list, str, int, float, bool, None) made
through SolCommon.json_safe, so non-finite numbers arrive as null. Failures
are answered, not raised: "message" with "messagecode" (a one-int list; 0 is
"完成!"), and the traceback goes to the log file that the host names in
TAVIX_LOG_FILE. The entries convert the caller's DataPar and FitPar members
to float64 arrays in place.
"""

import math

import numpy

from SolCommon import json_safe, textbook

from ._data import Data_Check, Derivative
from ._fitting import Fitting_Function
from ._history import HP_Function, HQ_Function
from ._models import model_functions, resolve_model
from ._objective import Objective_Function, Residual_Function
from ._runtime import log_traceback

# An empty float64 series; shared, never written into.
EmptyArray = numpy.array([], dtype=float)
EmptyArray.flags.writeable = False

# Reply texts. The backslash in two of them is part of the text.
MESSAGE_DONE = "完成!"
MESSAGE_PARSE_MATCHING = ("基础参数或拟合参数解析错误!请检查以下参数:"
                          "t, p, Flow_Period_Time, Flow_Period_Rate, Fit_x0, Fit_Lb, Fit_Ub, "
                          "Fit_Pinitial!")
MESSAGE_PARSE_DESIGN = ("基础参数或拟合参数解析错误!请检查以下参数:"
                        "Flow_Period_Time, Flow_Period_Rate\\Flow_Period_Pressure, "
                        "Flow_Period_Selected, Fit_x0, Fit_Pinitial!")
MESSAGE_PARSE_THINNING = ("基础参数或拟合参数解析错误!请检查以下参数:"
                          "t, p, Flow_Period_Time, Flow_Period_Rate, Filtration !")
MESSAGE_PARSE_COORDINATES = ("基础参数或拟合参数解析错误!请检查以下参数:"
                             "xdata, ydata, Flow_Period_Time, Flow_Period_Rate, "
                             "Flow_Period_Selected, S_method, X_method, Y_method, Filtration!")
MESSAGE_TOO_FEW_POINTS = "所选流动段有效数据个数太少，无法进行拟合分析!"
MESSAGE_PREPARATION = "所选流动段数据预测处理异常!"
MESSAGE_MODEL_ID = "模型编码解析错误!"
MESSAGE_MODEL_CALL = "模型函数调用错误!请检查基础参数BasicPar!"
MESSAGE_FIT = "拟合异常!调整拟合参数上下限值以及初始值后再试!"
MESSAGE_HISTORY_MATCHING = "压力历史计算异常!"
MESSAGE_HISTORY_DESIGN = "压力\\流量历史计算异常!"
MESSAGE_OTHER = "其它未知错误!"

# Flag of a coordinate reply whose request could not be answered at all
# (1 to 3 are the data flags of the transformation itself).
FLAG_ERROR = 4

# Magnitudes of pressure change and derivative that a log-log plot can show.
_SMALLEST = 1e-8
_LARGEST = 1e8

INT32_MAX = 2147483647


class _Failure(Exception):
    """Ends an entry with a failure reply (message, messagecode)."""

    def __init__(self, message, code):
        super().__init__(message)
        self.message = message
        self.code = code


def _reply(message, code):
    return {"message": message, "messagecode": [int(code)]}


def _fail(message, code):
    """Logs the exception being handled and returns the failure to raise."""
    log_traceback()
    return _Failure(message, code)


def _series(value):
    """A new one-dimensional float64 array of a number or a sequence of
    numbers. None (a missing value) is refused; null entries inside a
    sequence become NaN."""
    if value is None or isinstance(value, (str, bytes, dict)):
        raise TypeError("a series of numbers is required, not %s" % type(value).__name__)
    arr = numpy.array(value, dtype=float)
    if arr.ndim == 0:
        arr = arr.reshape(1)
    if arr.ndim != 1:
        raise ValueError("a one-dimensional series of numbers is required")
    return arr


def _finite_series(value, what):
    arr = _series(value)
    if not numpy.isfinite(arr).all():
        raise ValueError("%s holds a value that is not a finite number" % what)
    return arr


def _index(value, count, what):
    """A 0-based index into count items: an int, or a float with an integral
    value (JSON numbers); anything else, or a position outside 0..count-1,
    raises."""
    if isinstance(value, bool):
        raise TypeError("%s must be an integer, not a truth value" % what)
    if isinstance(value, (int, numpy.integer)):
        k = int(value)
    elif isinstance(value, (float, numpy.floating)) and math.isfinite(value) \
            and float(value).is_integer():
        k = int(value)
    else:
        raise TypeError("%s must be an integer, got %r" % (what, value))
    if k < 0 or k >= count:
        raise IndexError("%s is %d, but there are %d flow periods" % (what, k, count))
    return k


def _filtration(value):
    """Points per log cycle: int() of the value (a float is truncated), at
    least 1 and within 32 bits."""
    if isinstance(value, bool) or value is None:
        raise TypeError("Filtration must be a number")
    F = int(value)
    if F < 1 or F > INT32_MAX:
        raise ValueError("Filtration must be between 1 and %d, got %d" % (INT32_MAX, F))
    return F


def _check_history(values, what):
    """Refuses a computed history that holds a value that is not a finite
    number: such a history is no forecast, and would reach the caller as
    nulls under a success code."""
    for period in values:
        for value in period:
            if not math.isfinite(value):
                raise ValueError("the %s history holds a value that is not a finite number"
                                 % what)


def _whole_record(FitPar):
    """Whether the pressure history is to take the whole record ("Obj_record":
    "whole"); "period" or no key: the selected period. Anything else is
    refused."""
    extent = FitPar.get("Obj_record", "period")
    if extent not in ("whole", "period"):
        raise ValueError("Obj_record must be \"whole\" or \"period\", not %r" % (extent,))
    return extent == "whole"


def _period_mask(t, FPT, k):
    """The samples of flow period k, both ends included."""
    lower = 0.0 if k == 0 else FPT[k - 1]
    return numpy.array(lower <= t) * numpy.array(t <= FPT[k])


def _print_variables(best_x):
    # The fitted variables go to standard output; a closed or missing output
    # never fails the request.
    try:
        print(list(best_x))
    except (OSError, ValueError, AttributeError):
        pass


def _demonstration_times():
    # 10^(-3 + k/10) for k = 0 ... 58, each node the previous times 10^0.1,
    # then 1000 (10^2.9 is not among them).
    r = 10.0 ** 0.1
    times = [0.001]
    for _ in range(58):
        times.append(times[-1] * r)
    times.append(1000.0)
    return times


def _demonstration_pressures(times):
    # Falling linearly in log time from 29.9995839091793 to 29.1756417167561.
    first, last = 29.9995839091793, 29.1756417167561
    span = math.log10(times[-1]) - math.log10(times[0])
    values = [first - (first - last) * (math.log10(t) - math.log10(times[0])) / span
              for t in times]
    values[0], values[-1] = first, last
    return values


class WTM(object):

    def __init__(self):
        times = _demonstration_times()
        self.WellTestModelID = "V___C_R_fA_A_fLQQO____"
        self.DataPar = {
            "t": numpy.array(times),
            "p": numpy.array(_demonstration_pressures(times)),
            "Flow_Period_Time": numpy.array([1000.0]),
            "Flow_Period_Rate": numpy.array([1.0]),
            "Flow_Period_Selected": 0,
        }
        self.FitPar = {
            "Filtration": 15,
            "Fit_method": "SLSQP",
            "Fit_maxiter": 100,
            "Fit_disp": 0,
            "Fit_size_pop": 50,
            "Fit_tol": 1e-06,
            "Obj_alpha": 0.5,
            "Obj_ord": 2,
            "Fit_x0": EmptyArray,
            "Fit_Lb": EmptyArray,
            "Fit_Ub": EmptyArray,
            "Fit_Pinitial": EmptyArray,
        }
        self.BasicPar = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}

    def get_Information(self, WellTestModelID, BasicPar):
        """获取模型信息(仅程序人员调试用)

        输入: WellTestModelID (str) 模型编码; BasicPar (dict) 基础参数.
        输出: 模型信息 dict ("VarLb", "Varx0", "VarUb" ...); 出错时为
        {"message", "messagecode": [45]}.
        """
        try:
            method = resolve_model(WellTestModelID)
            functions = method(BasicPar)
            Information_Function = functions[4]
            if not callable(Information_Function):
                raise TypeError("the model's Information_Function is not callable")
            info = Information_Function(BasicPar)
            if not isinstance(info, dict):
                raise TypeError("the model information is a %s, not a dict" % type(info).__name__)
            return json_safe(info)
        except Exception:
            log_traceback()
            return _reply(MESSAGE_MODEL_CALL, 45)

    def start_WellTestDesign(self, WellTestModelID, DataPar, FitPar, BasicPar):
        """试井设计启动程序

        输入: WellTestModelID (str) 模型编码; DataPar (dict) "Flow_Period_Time",
        "Flow_Period_Rate" 和/或 "Flow_Period_Pressure"; FitPar (dict) "Fit_x0"
        (模型变量), "Fit_Pinitial", "mintime", "Filtration"; BasicPar (dict).
        输出: dict "Lts4Pressure", "Lps4Pressure", "Lts4Rate", "Lqs4Rate",
        "VarValue", "FitPinitialValue", "ObjFunValue", "WYCYYCPar", "message",
        "messagecode".
        """
        try:
            return json_safe(self._design(WellTestModelID, DataPar, FitPar, BasicPar))
        except _Failure as failure:
            return _reply(failure.message, failure.code)
        except Exception:
            log_traceback()
            return _reply(MESSAGE_OTHER, 8)

    def _design(self, WellTestModelID, DataPar, FitPar, BasicPar):
        try:
            DataPar["Flow_Period_Time"] = _series(DataPar["Flow_Period_Time"])
            if "Flow_Period_Rate" in DataPar:
                DataPar["Flow_Period_Rate"] = _series(DataPar["Flow_Period_Rate"])
            if "Flow_Period_Pressure" in DataPar:
                DataPar["Flow_Period_Pressure"] = _series(DataPar["Flow_Period_Pressure"])
            if FitPar["Fit_x0"] is None:
                raise TypeError("Fit_x0 is missing its values")
            best_x = numpy.array(FitPar["Fit_x0"], dtype=float)
            if best_x.ndim != 1:
                raise ValueError("Fit_x0 must be a one-dimensional series")
            if not numpy.isfinite(best_x).all():
                raise ValueError("Fit_x0 holds a value that is not a finite number")
            # a missing initial pressure would forecast nothing but nulls
            FitPar["Fit_Pinitial"] = _finite_series(FitPar["Fit_Pinitial"], "Fit_Pinitial")
            FitPar["mintime"] = _finite_series(FitPar["mintime"], "mintime")
        except Exception:
            raise _fail(MESSAGE_PARSE_DESIGN, 1)
        try:
            method = resolve_model(WellTestModelID)
        except Exception:
            raise _fail(MESSAGE_MODEL_ID, 4)
        try:
            _, _, Dimensionless_Function, LaplacePwD_Function, _ = model_functions(method, BasicPar)
        except Exception:
            raise _fail(MESSAGE_MODEL_CALL, 5)
        try:
            if DataPar["Flow_Period_Time"].size == 0:
                raise ValueError("no flow period: Flow_Period_Time is empty")
            mintime = FitPar["mintime"]
            ProcessedPar = {"mintime": 0.001 if mintime.size == 0 else float(mintime[0])}
            Lts4Pressure, Lps4Pressure = [], []
            Lts4Rate, Lqs4Rate = [], []
            if "Flow_Period_Rate" in DataPar and DataPar["Flow_Period_Rate"].size > 0:
                Lts4Pressure, Lps4Pressure = HP_Function(
                    Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                    BasicPar, best_x)
                _check_history(Lps4Pressure, "pressure")
            if "Flow_Period_Pressure" in DataPar and DataPar["Flow_Period_Pressure"].size > 0:
                Lts4Rate, Lqs4Rate = HQ_Function(
                    Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                    BasicPar, best_x)
                _check_history(Lqs4Rate, "rate")
        except Exception:
            raise _fail(MESSAGE_HISTORY_DESIGN, 7)
        WYCYYCPar = Dimensionless_Function(best_x, BasicPar)[0]
        return {
            "Lts4Pressure": Lts4Pressure,
            "Lps4Pressure": Lps4Pressure,
            "Lts4Rate": Lts4Rate,
            "Lqs4Rate": Lqs4Rate,
            "VarValue": best_x.tolist(),
            "FitPinitialValue": FitPar["Fit_Pinitial"].tolist(),
            "ObjFunValue": [0],
            "WYCYYCPar": WYCYYCPar,
            "message": MESSAGE_DONE,
            "messagecode": [0],
        }

    def start_TypeCurveMatching(self, WellTestModelID, DataPar, FitPar, BasicPar):
        """典型曲线拟合启动程序

        输入: WellTestModelID (str) 模型编码; DataPar (dict) "t", "p",
        "Flow_Period_Time", "Flow_Period_Rate", "Flow_Period_Selected";
        FitPar (dict) "Filtration", "Fit_method", "Fit_maxiter", "Fit_disp",
        "Fit_size_pop", "Fit_tol", "Obj_alpha", "Obj_ord", "Fit_x0", "Fit_Lb",
        "Fit_Ub", "Fit_Pinitial", "mintime"; BasicPar (dict).
        输出: dict "Lts4Pressure", "Lps4Pressure", "VarValue",
        "FitPinitialValue", "ObjFunValue", "WYCYYCPar", "message",
        "messagecode" (以及拟合结束状态 "FitSuccess", "FitExitFlag",
        "FitMessage").
        """
        try:
            return json_safe(self._match(WellTestModelID, DataPar, FitPar, BasicPar))
        except _Failure as failure:
            return _reply(failure.message, failure.code)
        except Exception:
            log_traceback()
            return _reply(MESSAGE_OTHER, 8)

    def _match(self, WellTestModelID, DataPar, FitPar, BasicPar):
        # 1. the caller's members become float64 arrays, in place
        try:
            for key in ("t", "p", "Flow_Period_Time", "Flow_Period_Rate"):
                DataPar[key] = _series(DataPar[key])
            for key in ("Fit_x0", "Fit_Lb", "Fit_Ub", "Fit_Pinitial", "mintime"):
                FitPar[key] = _finite_series(FitPar[key], key)
            textbook.wants_textbook(FitPar)  # an unknown form is refused here
            _whole_record(FitPar)  # and an unknown extent of the record
        except Exception:
            raise _fail(MESSAGE_PARSE_MATCHING, 1)

        # 2, 3. the selected flow period: elapsed time, pressure change and
        # its thinned logarithmic derivative
        ProcessedPar = {}
        try:
            t = DataPar["t"]
            p = DataPar["p"]
            FPT = DataPar["Flow_Period_Time"]
            if p.size != t.size:
                raise ValueError("t has %d values but p %d" % (t.size, p.size))
            k = _index(DataPar["Flow_Period_Selected"], FPT.size, "Flow_Period_Selected")
            F = _filtration(FitPar["Filtration"])
            mask = _period_mask(t, FPT, k)
            t_sel = t[mask]
            p_sel = p[mask]
            if t_sel.size == 0:
                raise ValueError("flow period %d holds no sample" % k)
            # The pressure history is scored on every sample of the period,
            # its first (the flowing pressure the period starts from) among
            # them: thinned to the derivative's points and without that first
            # sample, a buildup's skin and storage trade against each other
            # and the residual is a sum over a share of the record only.
            # With "Obj_record": "whole" it takes every sample after the first
            # rate change to the end of the last period instead, as the
            # program's own fit of the whole record does.
            if _whole_record(FitPar):
                every = (t > 0.0) & (t <= FPT[-1])
                ProcessedPar["t_History"] = t[every]
                ProcessedPar["p_History"] = p[every]
            else:
                ProcessedPar["t_History"] = t_sel.copy()
                ProcessedPar["p_History"] = p_sel.copy()
            dt_sel = t_sel - t_sel[0]
            dp_sel = numpy.abs(p_sel - p_sel[0])
            X, Y, D, P = Derivative(dt_sel, dp_sel, F)
            P = P.base
            dt_sel, dp_sel, dpdt_sel = X.base, Y.base, D.base
            t_sel, p_sel = t_sel[P], p_sel[P]
            keep = (numpy.array(numpy.abs(dp_sel) >= _SMALLEST)
                    * numpy.array(numpy.abs(dp_sel) <= _LARGEST)
                    * numpy.array(numpy.abs(dpdt_sel) >= _SMALLEST)
                    * numpy.array(numpy.abs(dpdt_sel) <= _LARGEST))
            ProcessedPar["t_Selected"] = t_sel[keep]
            ProcessedPar["p_Selected"] = p_sel[keep]
            ProcessedPar["dt_Selected"] = dt_sel[keep]
            ProcessedPar["dp_Selected"] = dp_sel[keep]
            ProcessedPar["dpdt_Selected"] = dpdt_sel[keep]
            enough = ProcessedPar["dt_Selected"].size >= 3
            if enough:
                mintime = FitPar["mintime"]
                ProcessedPar["mintime"] = (float(mintime[0]) if mintime.size
                                           else float(ProcessedPar["dt_Selected"][0]))
        except Exception:
            raise _fail(MESSAGE_PREPARATION, 3)
        if not enough:
            raise _Failure(MESSAGE_TOO_FEW_POINTS, 2)

        # 4. the model
        try:
            method = resolve_model(WellTestModelID)
        except Exception:
            raise _fail(MESSAGE_MODEL_ID, 4)

        # 5. its five functions; start values and bounds from the model when
        # no start values were sent
        try:
            (EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
             LaplacePwD_Function, Information_Function) = model_functions(method, BasicPar)
            if FitPar["Fit_x0"].size == 0:
                info = Information_Function(BasicPar)
                FitPar["Fit_Lb"] = _finite_series(info["VarLb"], "VarLb")
                FitPar["Fit_x0"] = _finite_series(info["Varx0"], "Varx0")
                FitPar["Fit_Ub"] = _finite_series(info["VarUb"], "VarUb")
        except Exception:
            raise _fail(MESSAGE_MODEL_CALL, 45)

        # 6. the fit
        try:
            ObjFun = lambda x: Objective_Function(Dimensionless_Function, LaplacePwD_Function,
                                                  ProcessedPar, DataPar, FitPar, BasicPar, x)[0]
            Residuals = lambda x: Residual_Function(Dimensionless_Function, LaplacePwD_Function,
                                                    ProcessedPar, DataPar, FitPar, BasicPar, x)[0]
            Basin = None
            if textbook.wants_pressure(FitPar):
                # the log-log residuals of the same points find the basin
                # from a start far off, as the native engine's search does
                LogLog = dict(FitPar, Obj_form=textbook.TEXTBOOK)
                Basin = lambda x: Residual_Function(Dimensionless_Function, LaplacePwD_Function,
                                                    ProcessedPar, DataPar, LogLog, BasicPar, x)[0]
            result = Fitting_Function(ObjFun, EqualityConstraints_Function,
                                      InequalityConstraints_Function, FitPar, BasicPar,
                                      Residuals=Residuals, Basin=Basin)
            best_x, best_y = result
            best_x = numpy.array(best_x, dtype=float).reshape(-1)
            best_y = float(best_y)
            # A search that ends on a point worse than where it started answers
            # its start: the caller is told so ("FitStartKept") rather than
            # handed a poorer point as the fit. (A search that found no usable
            # point at all, one stopped before its first among them, fails.)
            start_kept = False
            start_x = numpy.clip(FitPar["Fit_x0"], FitPar["Fit_Lb"], FitPar["Fit_Ub"])
            if (start_x.shape == best_x.shape and numpy.isfinite(best_x).all()
                    and math.isfinite(best_y)):
                start_y = float(ObjFun(start_x))
                if math.isfinite(start_y) and not best_y <= start_y:
                    best_x, best_y, start_kept = start_x, start_y, True
            if not (numpy.isfinite(best_x).all() and math.isfinite(best_y)):
                # no parameter vector gave a usable model curve
                raise ValueError("the fit found no usable point (objective %r)" % best_y)
            _print_variables(best_x.tolist())
            if FitPar["Fit_Pinitial"].size == 0:
                estimate = Objective_Function(Dimensionless_Function, LaplacePwD_Function,
                                              ProcessedPar, DataPar, FitPar, BasicPar, best_x)[1]
                FitPar["Fit_Pinitial"] = numpy.array([estimate], dtype=float)
        except Exception:
            raise _fail(MESSAGE_FIT, 6)

        # 7. the pressure history of every flow period
        try:
            Lts4Pressure, Lps4Pressure = HP_Function(Dimensionless_Function, LaplacePwD_Function,
                                                     ProcessedPar, DataPar, FitPar, BasicPar,
                                                     best_x)
            _check_history(Lps4Pressure, "pressure")
        except Exception:
            raise _fail(MESSAGE_HISTORY_MATCHING, 7)

        # 8. the model's unit factors at the fitted point
        WYCYYCPar = Dimensionless_Function(best_x, BasicPar)[0]
        return {
            "Lts4Pressure": Lts4Pressure,
            "Lps4Pressure": Lps4Pressure,
            "VarValue": best_x.tolist(),
            "FitPinitialValue": FitPar["Fit_Pinitial"].tolist(),
            "ObjFunValue": [best_y],
            "WYCYYCPar": WYCYYCPar,
            "message": MESSAGE_DONE,
            "messagecode": [0],
            # how the search ended: a search stopped by its iteration limit
            # still answers its best point, but says so
            "FitSuccess": bool(getattr(result, "success", True)),
            "FitExitFlag": [int(getattr(result, "exitflag", 1))],
            "FitMessage": str(getattr(result, "message", "")),
            "FitStartKept": start_kept,
        }

    def start_Coordinate_Transformation(self, DataPar, FitPar):
        # A request that cannot be answered gets flag 4 with "message" and
        # "messagecode" (1: a member cannot be read, 3: the transformation
        # failed) and its own points back, never an exception.
        try:
            request = _coordinate_request(DataPar, FitPar)
        except Exception:
            log_traceback()
            reply = _coordinate_echo(DataPar)
            reply.update(_reply(MESSAGE_PARSE_COORDINATES, 1))
            return json_safe(reply)
        xdata, ydata = request[4], request[5]
        try:
            x, y, flag = Coordinate_Transformation(*request)
            return json_safe({"xdata": _as_list(x), "ydata": _as_list(y), "flag": int(flag)})
        except Exception:
            log_traceback()
            reply = {"xdata": xdata.tolist(), "ydata": ydata.tolist(), "flag": FLAG_ERROR}
            reply.update(_reply(MESSAGE_PREPARATION, 3))
            return json_safe(reply)

    def start_Data_Thinning(self, DataPar, FitPar):
        """时间、压力全历史数据系列抽稀

        输入: DataPar (dict) "t", "p", "Flow_Period_Time", "Flow_Period_Rate";
        FitPar (dict) "Filtration" (每个对数周期的点数).
        输出: dict "t", "p", "dt", "dp", "dpdt", 每个流动段一个列表; 每段的第一个
        点保留 (dt = 0, dp = 0, dpdt 为 null).
        """
        try:
            T = _series(DataPar["t"])
            Pr = _series(DataPar["p"])
            FPT = _series(DataPar["Flow_Period_Time"])
            FPR = _series(DataPar["Flow_Period_Rate"])
            F = _filtration(FitPar["Filtration"])
            if Pr.size != T.size:
                raise ValueError("t has %d values but p %d" % (T.size, Pr.size))
            DataPar["t"], DataPar["p"] = T, Pr
            DataPar["Flow_Period_Time"], DataPar["Flow_Period_Rate"] = FPT, FPR
            FitPar["Filtration"] = F
        except Exception:
            log_traceback()
            return _reply(MESSAGE_PARSE_THINNING, 1)
        try:
            return json_safe(_thin(T, Pr, FPT, F))
        except Exception:
            log_traceback()
            reply = {"t": [], "p": [], "dt": [], "dp": [], "dpdt": []}
            reply.update(_reply(MESSAGE_OTHER, 8))
            return reply


def _as_list(values):
    base = getattr(values, "base", None)
    if isinstance(base, numpy.ndarray) and not isinstance(values, numpy.ndarray):
        values = base
    return numpy.asarray(values, dtype=float).tolist()


def _coordinate_echo(DataPar):
    # the request's own points, as far as they can be read
    out = {}
    for key in ("xdata", "ydata"):
        try:
            out[key] = _series(DataPar[key]).tolist()
        except Exception:
            out[key] = []
    out["flag"] = FLAG_ERROR
    return out


def _coordinate_request(DataPar, FitPar):
    """The arguments of Coordinate_Transformation read from a request."""
    xdata = _series(DataPar["xdata"])
    ydata = _series(DataPar["ydata"])
    S_method = _code(FitPar["S_method"])
    if S_method > 1:
        FPT = _series(DataPar["Flow_Period_Time"])
        FPR = _series(DataPar["Flow_Period_Rate"])
        k = DataPar["Flow_Period_Selected"]
        try:
            k = _index(k, FPT.size, "Flow_Period_Selected")
        except IndexError:
            # no such flow period: nothing of the schedule is used, and the
            # transformation answers flag 1
            k = -1
        FPT = FPT[: k + 1]
        FPR = FPR[: k + 1]
    else:
        FPT = FPR = EmptyArray
    X_method = _code(FitPar["X_method"])
    nexponent = float(FitPar["nexponent"]) if X_method == 6 else 1.0
    Y_method = _code(FitPar["Y_method"])
    Filtration = _code(FitPar["Filtration"])
    C0t = C0p = 1.0
    try:
        C0t = float(DataPar["C0t"])
        C0p = float(DataPar["C0p"])
    except Exception:
        pass
    return [S_method, X_method, Y_method, Filtration, xdata, ydata, FPT, FPR, nexponent, C0t, C0p,
            S_method > 1]


def _code(value):
    if isinstance(value, bool) or value is None:
        raise TypeError("an integer code is required")
    code = int(value)
    if code < -INT32_MAX - 1 or code > INT32_MAX:
        raise OverflowError("value too large to convert to int")
    return code


def _div(a, b):
    """a / b, ZeroDivisionError on an exact 0.0 divisor."""
    a, b = float(a), float(b)
    if b == 0.0:
        raise ZeroDivisionError("float division")
    return a / b


def _pow(base, exponent):
    """base ** exponent as a float; a complex result (negative base, broken
    exponent) is refused."""
    value = float(base) ** float(exponent)
    if isinstance(value, complex):
        raise TypeError("a negative base %r raised to %r has no real value" % (base, exponent))
    return float(value)


def _npdivide(a, b):
    with numpy.errstate(all="ignore"):
        return float(numpy.divide(a, b))


def Coordinate_Transformation(S_method, X_method, Y_method, Filtration, xdata, ydata, FPT, FPR,
                              nexponent, C0t, C0p, schedule_required=False):
    """[x, y, flag] of a specialised plot of the points (xdata, ydata).

    S_method: time from the rate history (1 elapsed, 2 Horner ratio, 3
    equivalent time, 4 multi-rate Horner, 5 multi-rate equivalent time, 6 and
    7 superposition products); X_method: power of that time (1 itself, 2
    square root, 3 fourth root, 4 and 5 the inverse root and inverse, 6 the
    power nexponent); Y_method: pressure function (1 change, 2 derivative, 3
    derivative over time, 4 derivative of the log of that, 5 power-weighted
    derivative, 6 to 10 combinations). Flags: 0 done, 1 too few times or a
    schedule that does not fit the code, 2 no valid time value, 3 no finite
    pressure value. The earliest valid time is the reference point.
    schedule_required: the flow-period schedule (FPT, FPR of the periods up to
    the selected one) must hold the selected period; without it, flag 1.
    Arithmetic failures (a zero divisor, a complex power, the log of 0) raise.
    """
    xdata = numpy.asarray(xdata, dtype=float)
    ydata = numpy.asarray(ydata, dtype=float)
    N = FPT.size - 1

    def T(j):
        return 0.0 if j < 0 else float(FPT[j])

    def q(j):
        if j == -1:
            return 0.0
        if j >= FPR.size:
            raise IndexError("Out of bounds on buffer access (axis 0)")
        return float(FPR[j])

    idx = Data_Check(xdata, 1)[1].base
    M = idx.size - 1
    if M < 1 or (schedule_required and N < 0):
        return [xdata, ydata, 1]
    if S_method in (2, 3) and q(N) != 0.0:
        return [xdata, ydata, 1]
    if idx.max() >= ydata.size:
        raise IndexError("Out of bounds on buffer access (axis 0)")
    x0, y0 = float(xdata[idx[0]]), float(ydata[idx[0]])
    dt = [float(xdata[j]) - x0 for j in idx[1:]]
    dp = [float(ydata[j]) - y0 for j in idx[1:]]
    tt = [T(N - 1) + d for d in dt]
    s = [0.0] * M

    shut_in = N > 0 and q(N) == 0.0
    if S_method not in (1, 5, 6, 7) and not (S_method in (2, 3, 4) and shut_in):
        # a Horner-type time needs a shut-in after at least one flow period;
        # other codes name no time function
        return [xdata, ydata, 1]
    if S_method == 1:
        s = list(dt)
    elif S_method in (2, 3):
        total = T(0) * q(0)
        for j in range(1, N):
            total = total + (T(j) - T(j - 1)) * q(j)
        tp = _div(total, q(N - 1))
        for i in range(M):
            if S_method == 2:
                s[i] = _npdivide(dt[i], dt[i] + tp)
            else:
                s[i] = _npdivide(dt[i] * tp, dt[i] + tp)
    elif S_method == 4:
        for i in range(M):
            product = 1.0
            for j in range(N):
                ratio = _div(tt[i] - T(j), tt[i] - T(j - 1))
                product = product * _pow(ratio, _div(q(j), q(N - 1)))
            s[i] = product
    elif S_method in (5, 6, 7):
        for i in range(M):
            if N == 0:
                s[i] = dt[i]
                continue
            product = 1.0
            for k in range(-1, N - 1):
                step = q(k + 1) - q(k)
                if S_method == 5:
                    factor = _pow(_div(T(N - 1) - T(k), tt[i] - T(k)), _div(step, q(N - 1) - q(N)))
                elif S_method == 6:
                    factor = _pow(tt[i] - T(k), _div(step, q(N) - q(N - 1)))
                else:
                    factor = _pow(tt[i] - T(k), step)
                product = product * factor
            s[i] = dt[i] * product

    powers = {2: 0.5, 3: 0.25, 4: -0.5, 5: -1.0, 6: nexponent}
    if X_method == 1:
        s = [abs(v) for v in s]
    elif X_method in powers:
        s = [_pow(abs(v), powers[X_method]) for v in s]

    sv, order = Data_Check(numpy.array(s, dtype=float), 1)
    s, order = sv.base, order.base
    K = s.size
    if K < 1:
        return [xdata, ydata, 2]
    y = numpy.array([abs(dp[j]) for j in order], dtype=float)

    if Y_method in (1, 2, 3, 4, 5, 6, 8):
        X, Yd, D, _ = Derivative(s, y, Filtration)
        X, Yd, D = X.base, Yd.base, D.base
        if Y_method == 1:
            s, y = X, Yd
        elif Y_method == 2:
            s, y = X, D
        elif Y_method == 3:
            s, y = X, numpy.array([_div(D[i], X[i]) for i in range(X.size)])
        elif Y_method == 4:
            L = numpy.array([math.log(abs(_div(D[i], X[i]))) for i in range(X.size)])
            X2, _, D2, _ = Derivative(X, L, Filtration)
            s, y = X2.base, D2.base
        elif Y_method == 5:
            s, y = X, numpy.array([_div(_pow(X[i], 1.0 - nexponent) * D[i], X[i])
                                   for i in range(X.size)])
        elif Y_method == 6:
            s, y = X, 1.0 - D
        else:
            s, y = X, Yd - D
    elif Y_method == 7:
        y = 1.0 - y
    elif Y_method == 9:
        y = numpy.array([(1.0 - _div(y[i], s[i])) * _pow(s[i], -0.5) for i in range(K)])
    elif Y_method == 10:
        y = numpy.array([_npdivide(16.0 * _pow(C0t * s[i], 3),
                                   28.27433388230811 * _pow(C0t * s[i] - C0p * y[i], 2))
                         for i in range(K)])

    yv, kept = Data_Check(numpy.asarray(y, dtype=float), 0)
    y, kept = yv.base, kept.base
    if y.size < 1:
        return [xdata, ydata, 3]
    x = numpy.asarray(s, dtype=float)[kept]
    return [x, y, 0]


def _thin(T, Pr, FPT, F):
    """The thinned record, period by period (see start_Data_Thinning)."""
    reply = {"t": [], "p": [], "dt": [], "dp": [], "dpdt": []}
    last_time = None  # the last time handed back for the previous period
    for i in range(FPT.size):
        lower = 0.0 if i == 0 else FPT[i - 1]
        mask = numpy.array(lower <= T) * numpy.array(T <= FPT[i])
        ts, ps = T[mask], Pr[mask]
        if ts.size == 0 or not ts[-1] > 1e-15:
            for key in reply:
                reply[key].append([])
            continue
        dts = ts - ts[0]
        dps = numpy.abs(ps - ps[0])
        t_out, p_out, dt_out, dp_out, dpdt_out = [], [], [], [], []
        # the period's first sample is its reference point (elapsed time 0);
        # it is handed back unless the previous period ended on it
        if last_time is None or float(ts[0]) != last_time:
            t_out.append(float(ts[0]))
            p_out.append(float(ps[0]))
            dt_out.append(0.0)
            dp_out.append(0.0)
            dpdt_out.append(None)
        try:
            X, Y, D, P = Derivative(dts, dps, F)
            P = P.base
            dt_k, dp_k, dpdt_k = X.base, Y.base, D.base
            derived = True
        except IndexError:
            # fewer than two later samples: they come back without derivative
            later = numpy.flatnonzero(dts > 0.0)
            P = later[numpy.argsort(dts[later], kind="stable")]
            dt_k, dp_k = dts[P], dps[P]
            dpdt_k = numpy.full(P.size, numpy.nan)
            derived = False
        keep = (numpy.abs(dp_k) >= _SMALLEST) & (numpy.abs(dp_k) <= _LARGEST)
        if derived:
            keep &= (numpy.abs(dpdt_k) >= _SMALLEST) & (numpy.abs(dpdt_k) <= _LARGEST)
        t_out += ts[P][keep].tolist()
        p_out += ps[P][keep].tolist()
        dt_out += dt_k[keep].tolist()
        dp_out += dp_k[keep].tolist()
        dpdt_out += [None if not math.isfinite(v) else v for v in dpdt_k[keep].tolist()]
        reply["t"].append(t_out)
        reply["p"].append(p_out)
        reply["dt"].append(dt_out)
        reply["dp"].append(dp_out)
        reply["dpdt"].append(dpdt_out)
        if t_out:
            last_time = t_out[-1]
    return reply


__all__ = ["WTM", "EmptyArray", "Coordinate_Transformation", "FLAG_ERROR"]
