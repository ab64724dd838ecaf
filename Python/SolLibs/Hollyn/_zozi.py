"""The class ZOZI: type-curve matching and well-test design requests for the
numerical models of Gastrel.

The host calls a method of a new ZOZI instance with the members of a
request's "par" object (WellTestModelID, DataPar, FitPar, BasicPar, by
position or keyword) and writes the returned dict as the JSON answer. Every
reply goes through SolCommon.json_safe (non-finite numbers become null) and
carries "message" and "messagecode" (a list of one int):

    [0]  "完成!"                                   done
    [1]  the text of the error                     any failure of a request
    [2]  "所选流动段有效数据个数太少，无法进行拟合分析!"  fewer than 3 usable points
    [45] "模型函数调用错误!请检查基础参数BasicPar!"    get_Information failed

Failures are answered, never raised, and their traceback goes to the log
file named by TAVIX_LOG_FILE. A model is selected from Gastrel's fixed table
of identifiers; the identifier is never used to look up a name.

A fit goes on while the stop marker (TAVIX_STOP_FILE) exists; when the host
deletes it, the fit ends at the next evaluation and answers the best
admissible point met so far.
"""

import math

import numpy

import Gastrel
from Calvex import Derivative
from SolCommon import ArrayView, json_safe, textbook

from ._functions import Fitting_Function, HP_Function, Objective_Function
from ._runtime import log_info, log_traceback, stop_requested

MESSAGE_DONE = "完成!"
MESSAGE_TOO_FEW_POINTS = "所选流动段有效数据个数太少，无法进行拟合分析!"
MESSAGE_MODEL_CALL = "模型函数调用错误!请检查基础参数BasicPar!"
MESSAGE_STOPPED = "拟合已停止，尚无可用的拟合结果!"
MESSAGE_FIT_STOPPED = "拟合已被停止，给出目前最好的结果"

CODE_DONE = 0
CODE_ERROR = 1
CODE_TOO_FEW_POINTS = 2
CODE_MODEL_INFORMATION = 45

# Exit flag of a fit ended by the stop marker.
EXIT_STOPPED = -1

# Magnitudes of pressure change and derivative that a point must have to be
# fitted (both limits included).
_SMALLEST = 1e-12
_LARGEST = 1e12

_INT32_MAX = 2147483647
_MIN_POINTS = 3
_CONSTRAINT_TOLERANCE = 1e-9

# An empty float series: the initial value of the point arrays.
EmptyArray = numpy.array([], dtype=float)
EmptyArray.flags.writeable = False


class RequestError(ValueError):
    """A request member that cannot be used; its text is the reply."""


class FitStopped(BaseException):
    """Raised by the objective when the stop marker is gone. It derives from
    BaseException so that the population minimisers, which pass over
    ordinary errors of single candidates, let it through."""


def _reply(message, code):
    return {"message": message, "messagecode": [int(code)]}


def _error_text(error):
    if isinstance(error, RequestError):
        return str(error)
    if isinstance(error, KeyError):
        return "missing member %s" % (error.args[0] if error.args else "")
    text = str(error)
    return "%s: %s" % (type(error).__name__, text) if text else type(error).__name__


def _member(container, key, where):
    if not isinstance(container, dict):
        raise RequestError("%s must be an object, not %s" % (where, type(container).__name__))
    if key not in container:
        raise RequestError('%s has no "%s"' % (where, key))
    return container[key]


def _series(value, what, finite=True):
    """A new one-dimensional float array of a number or a list of numbers."""
    if value is None or isinstance(value, (str, bytes, dict, bool)):
        raise RequestError("%s must be a list of numbers" % what)
    try:
        arr = numpy.array(value, dtype=float)
    except (TypeError, ValueError):
        raise RequestError("%s must be a list of numbers" % what) from None
    if arr.ndim == 0:
        arr = arr.reshape(1)
    if arr.ndim != 1:
        raise RequestError("%s must be a one-dimensional list of numbers" % what)
    if finite and not numpy.isfinite(arr).all():
        raise RequestError("%s holds a value that is not a finite number" % what)
    return arr


def _integer(value, what, low, high):
    """An int from an int or an integral float (JSON numbers)."""
    if isinstance(value, bool) or value is None:
        raise RequestError("%s must be an integer" % what)
    if isinstance(value, (int, numpy.integer)):
        k = int(value)
    elif isinstance(value, (float, numpy.floating)) and math.isfinite(value) \
            and float(value).is_integer():
        k = int(value)
    else:
        raise RequestError("%s must be an integer, got %r" % (what, value))
    if k < low or k > high:
        raise RequestError("%s must be between %d and %d, got %d" % (what, low, high, k))
    return k


def _check_periods(FPT):
    if FPT.size == 0:
        raise RequestError("Flow_Period_Time is empty: there is no flow period")
    if FPT[0] <= 0.0 or (FPT.size > 1 and (numpy.diff(FPT) <= 0.0).any()):
        raise RequestError("Flow_Period_Time must be positive and increasing")


def _check_rates(FPR, FPT):
    if FPR.size < FPT.size:
        raise RequestError("Flow_Period_Rate has %d rates for %d flow periods"
                           % (FPR.size, FPT.size))


def _model(WellTestModelID, BasicPar):
    """The five functions of the model, from Gastrel's fixed table."""
    if not isinstance(WellTestModelID, str):
        raise RequestError("WellTestModelID must be a text")
    functions = tuple(Gastrel.ModelFunctions(WellTestModelID, BasicPar))
    if len(functions) != 5:
        raise RequestError("a model hands out five functions, this one %d" % len(functions))
    for fn in functions:
        if not callable(fn):
            raise RequestError("a model function is not callable")
    return functions


def _check_variables(x, Information_Function, BasicPar, what):
    count = len(Information_Function(BasicPar)["VarList"])
    if x.size != count:
        raise RequestError("%s holds %d values, the model has %d variables"
                           % (what, x.size, count))


def _mintime(FitPar, fallback):
    mintime = FitPar["mintime"]
    value = float(mintime[0]) if mintime.size else float(fallback)
    if not (value > 0.0 and math.isfinite(value)):
        raise RequestError("mintime must be a positive number, got %r" % value)
    return value


def _fit_settings(FitPar):
    """Checks the optimiser settings so that a bad one gives a clear reply,
    and passes integers on as integers."""
    method = _member(FitPar, "Fit_method", "FitPar")
    if method not in ("PSO", "GA", "SLSQP"):
        raise RequestError('Fit_method must be "PSO", "GA" or "SLSQP", got %r' % (method,))
    FitPar["Fit_size_pop"] = _integer(_member(FitPar, "Fit_size_pop", "FitPar"),
                                      "Fit_size_pop", 1, 100000)
    FitPar["Fit_maxiter"] = _integer(_member(FitPar, "Fit_maxiter", "FitPar"),
                                     "Fit_maxiter", 1, 1000000)
    tol = _member(FitPar, "Fit_tol", "FitPar")
    if isinstance(tol, bool) or not isinstance(tol, (int, float)) or not tol >= 0.0 \
            or not math.isfinite(tol):
        raise RequestError("Fit_tol must be a finite number of 0 or more")
    FitPar["Fit_disp"] = _integer(_member(FitPar, "Fit_disp", "FitPar"), "Fit_disp",
                                  -_INT32_MAX, _INT32_MAX)
    try:
        textbook.wants_textbook(FitPar)
    except ValueError as error:
        raise RequestError(str(error))
    seed = FitPar.get("Fit_seed")
    if seed is not None:
        FitPar["Fit_seed"] = _integer(seed, "Fit_seed", 0, _INT32_MAX)


def _vector(value):
    if isinstance(value, ArrayView):
        value = value.base
    return numpy.array(value, dtype=float).reshape(-1)


class _BestSoFar:
    """The objective seen by the minimiser: checks the stop marker before
    each evaluation and remembers the best admissible point evaluated, which
    a stopped fit answers."""

    def __init__(self, objective, equality, inequality):
        self.objective = objective
        self.equality = equality
        self.inequality = inequality
        self.x = None
        self.y = math.inf

    def admissible(self, x):
        try:
            return (all(abs(c(x)) <= _CONSTRAINT_TOLERANCE for c in self.equality)
                    and all(g(x) >= -_CONSTRAINT_TOLERANCE for g in self.inequality))
        except Exception:
            return False

    def __call__(self, x):
        if stop_requested():
            raise FitStopped()
        y = self.objective(x)
        if math.isfinite(y) and y < self.y and self.admissible(x):
            self.x = _vector(x)
            self.y = float(y)
        return y


class ZOZI(object):

    def __init__(self):
        pass

    def get_Information(self, WellTestModelID, BasicPar):
        """获取模型信息

        输入: WellTestModelID (str) 模型编码; BasicPar (dict) 基础参数.
        输出: 模型信息 dict ("ModelName", "VarList", "VarLb", "VarUb", "Varx0",
        "VarUnit", "BasicParList", "BasicParUnit"); 出错时为
        {"message", "messagecode": [45]}.
        """
        try:
            Information_Function = _model(WellTestModelID, BasicPar)[4]
            info = Information_Function(BasicPar)
            if not isinstance(info, dict):
                raise TypeError("the model information is a %s, not a dict"
                                % type(info).__name__)
            return json_safe(info)
        except Exception:
            log_traceback()
            return _reply(MESSAGE_MODEL_CALL, CODE_MODEL_INFORMATION)

    def start_WellTestDesign(self, WellTestModelID, DataPar, FitPar, BasicPar):
        """试井设计启动程序

        输入: WellTestModelID (str); DataPar (dict) "Flow_Period_Time",
        "Flow_Period_Rate" (可无); FitPar (dict) "Fit_x0", "Fit_Pinitial",
        "mintime", "Filtration"; BasicPar (dict).
        输出: dict "Lts4Pressure", "Lps4Pressure", "VarValue",
        "FitPinitialValue", "ObjFunValue", "WYCYYCPar", "message", "messagecode".
        """
        try:
            return json_safe(self._design(WellTestModelID, DataPar, FitPar, BasicPar))
        except Exception as error:
            log_traceback()
            return _reply(_error_text(error), CODE_ERROR)

    def _design(self, WellTestModelID, DataPar, FitPar, BasicPar):
        # 1, 2. the caller's members become float arrays, in place
        DataPar["Flow_Period_Time"] = _series(
            _member(DataPar, "Flow_Period_Time", "DataPar"), "Flow_Period_Time")
        has_rates = "Flow_Period_Rate" in DataPar
        if has_rates:
            DataPar["Flow_Period_Rate"] = _series(DataPar["Flow_Period_Rate"], "Flow_Period_Rate")
        x = _series(_member(FitPar, "Fit_x0", "FitPar"), "Fit_x0")
        FitPar["Fit_Pinitial"] = _series(_member(FitPar, "Fit_Pinitial", "FitPar"),
                                         "Fit_Pinitial")
        FitPar["mintime"] = _series(_member(FitPar, "mintime", "FitPar"), "mintime")
        # 3. the model
        (_, _, Dimensionless_Function, PwD_Function,
         Information_Function) = _model(WellTestModelID, BasicPar)
        _check_variables(x, Information_Function, BasicPar, "Fit_x0")
        # 4, 5. first node time and the flow periods
        ProcessedPar = {"mintime": _mintime(FitPar, 0.001)}
        FPT = DataPar["Flow_Period_Time"]
        _check_periods(FPT)
        # 6. the history, when there are rates
        Lts4Pressure, Lps4Pressure = [], []
        if has_rates and DataPar["Flow_Period_Rate"].size > 0:
            _check_rates(DataPar["Flow_Period_Rate"], FPT)
            if FitPar["Fit_Pinitial"].size == 0:
                raise RequestError("Fit_Pinitial is empty: the history needs the initial "
                                   "pressure")
            FitPar["Filtration"] = _integer(_member(FitPar, "Filtration", "FitPar"),
                                            "Filtration", 1, _INT32_MAX)
            Lts4Pressure, Lps4Pressure = HP_Function(x, Dimensionless_Function, PwD_Function,
                                                     ProcessedPar, DataPar, FitPar, BasicPar)
            _check_history(Lps4Pressure)
        # 7. the conversion factors at x
        WYCYYCPar = Dimensionless_Function(x, BasicPar)[0]
        _check_factors(WYCYYCPar)
        return {
            "Lts4Pressure": Lts4Pressure,
            "Lps4Pressure": Lps4Pressure,
            "VarValue": x.tolist(),
            "FitPinitialValue": FitPar["Fit_Pinitial"].tolist(),
            "ObjFunValue": [0],
            "WYCYYCPar": WYCYYCPar,
            "message": MESSAGE_DONE,
            "messagecode": [CODE_DONE],
        }

    def start_TypeCurveMatching(self, WellTestModelID, DataPar, FitPar, BasicPar):
        """典型曲线拟合启动程序

        输入: WellTestModelID (str); DataPar (dict) "t", "p", "Flow_Period_Time",
        "Flow_Period_Rate", "Flow_Period_Selected"; FitPar (dict) "Filtration",
        "Fit_method", "Fit_size_pop", "Fit_maxiter", "Fit_tol", "Fit_disp",
        "Fit_x0", "Fit_Lb", "Fit_Ub", "Fit_Pinitial", "mintime", "Fit_seed" (可无);
        BasicPar (dict).
        输出: dict "Lts4Pressure", "Lps4Pressure", "VarValue", "FitPinitialValue",
        "ObjFunValue", "WYCYYCPar", "message", "messagecode", 以及拟合结束状态
        "FitSuccess", "FitExitFlag", "FitMessage".
        """
        try:
            return json_safe(self._match(WellTestModelID, DataPar, FitPar, BasicPar))
        except FitStopped:
            log_info("the fit was stopped before any admissible point was evaluated")
            return _reply(MESSAGE_STOPPED, CODE_ERROR)
        except Exception as error:
            log_traceback()
            return _reply(_error_text(error), CODE_ERROR)

    def _match(self, WellTestModelID, DataPar, FitPar, BasicPar):
        # 1. the caller's members become float arrays, in place
        for key in ("t", "p"):
            DataPar[key] = _series(_member(DataPar, key, "DataPar"), key, finite=False)
        for key in ("Flow_Period_Time", "Flow_Period_Rate"):
            DataPar[key] = _series(_member(DataPar, key, "DataPar"), key)
        for key in ("Fit_x0", "Fit_Lb", "Fit_Ub", "Fit_Pinitial", "mintime"):
            FitPar[key] = _series(_member(FitPar, key, "FitPar"), key)
        t, p = DataPar["t"], DataPar["p"]
        FPT = DataPar["Flow_Period_Time"]
        if t.size != p.size:
            raise RequestError("t has %d values but p %d" % (t.size, p.size))
        _check_periods(FPT)
        _check_rates(DataPar["Flow_Period_Rate"], FPT)
        s = _integer(_member(DataPar, "Flow_Period_Selected", "DataPar"),
                     "Flow_Period_Selected", 0, FPT.size - 1)
        DataPar["Flow_Period_Selected"] = s
        F = _integer(_member(FitPar, "Filtration", "FitPar"), "Filtration", 1, _INT32_MAX)
        FitPar["Filtration"] = F
        _fit_settings(FitPar)
        n = FitPar["Fit_Lb"].size
        if FitPar["Fit_x0"].size != n or FitPar["Fit_Ub"].size != n:
            raise RequestError("Fit_x0, Fit_Lb and Fit_Ub differ in length")

        # 2, 3. the selected flow period, both ends included
        lower = 0.0 if s == 0 else FPT[s - 1]
        mask = (lower <= t) & (t <= FPT[s])
        t_sel, p_sel = t[mask], p[mask]
        if t_sel.size == 0:
            raise RequestError("flow period %d holds no measured point" % s)
        # 4, 5. changes since the period's first point, thinned, with the
        # logarithmic derivative
        dt_sel = t_sel - t_sel[0]
        dp_sel = numpy.abs(p_sel - p_sel[0])
        X, Y, D, P = Derivative.LogDerivative(dt_sel, dp_sel, F)
        kept = numpy.asarray(P.base, dtype=numpy.int64)
        dt_sel, dp_sel, dpdt_sel = _vector(X), _vector(Y), _vector(D)
        t_sel, p_sel = t_sel[kept], p_sel[kept]
        # 6. points a log-log plot can show
        with numpy.errstate(invalid="ignore"):
            keep = ((numpy.abs(dp_sel) >= _SMALLEST) & (numpy.abs(dp_sel) <= _LARGEST)
                    & (numpy.abs(dpdt_sel) >= _SMALLEST) & (numpy.abs(dpdt_sel) <= _LARGEST))
        ProcessedPar = {
            "t_Selected": t_sel[keep],
            "p_Selected": p_sel[keep],
            "dt_Selected": dt_sel[keep],
            "dp_Selected": dp_sel[keep],
            "dpdt_Selected": dpdt_sel[keep],
        }
        # 8. enough points to fit?
        if ProcessedPar["dt_Selected"].size < _MIN_POINTS:
            return _reply(MESSAGE_TOO_FEW_POINTS, CODE_TOO_FEW_POINTS)
        # 7. first node time
        ProcessedPar["mintime"] = _mintime(FitPar, ProcessedPar["dt_Selected"][0])

        # 9. the model
        (EqualityConstraints_Function, InequalityConstraints_Function, Dimensionless_Function,
         PwD_Function, Information_Function) = _model(WellTestModelID, BasicPar)
        _check_variables(FitPar["Fit_x0"], Information_Function, BasicPar, "Fit_x0")

        # 10, 11. the fit
        def objective(x):
            return Objective_Function(x, Dimensionless_Function, PwD_Function, ProcessedPar,
                                      DataPar, FitPar, BasicPar)[0]

        watched = _BestSoFar(objective, EqualityConstraints_Function(BasicPar),
                             InequalityConstraints_Function(BasicPar, -1))
        try:
            result = Fitting_Function(watched, EqualityConstraints_Function,
                                      InequalityConstraints_Function, FitPar, BasicPar)
            best_x, best_y = _vector(result[0]), float(result[1])
            success = bool(getattr(result, "success", True))
            exitflag = int(getattr(result, "exitflag", 1))
            fit_message = str(getattr(result, "message", ""))
        except FitStopped:
            if watched.x is None:
                raise
            log_info("the fit was stopped; answering the best point met so far")
            best_x, best_y = watched.x, watched.y
            success, exitflag, fit_message = False, EXIT_STOPPED, MESSAGE_FIT_STOPPED
        if not (numpy.isfinite(best_x).all() and math.isfinite(best_y)):
            raise RequestError("the fit found no parameters for which the model matches the "
                               "data (objective %r)" % best_y)

        # 12. the initial pressure that goes with the best point
        estimate = Objective_Function(best_x, Dimensionless_Function, PwD_Function, ProcessedPar,
                                      DataPar, FitPar, BasicPar)[1]
        FitPar["Fit_Pinitial"] = numpy.array([estimate], dtype=float)
        # 13. the pressure history of every flow period
        Lts4Pressure, Lps4Pressure = HP_Function(best_x, Dimensionless_Function, PwD_Function,
                                                 ProcessedPar, DataPar, FitPar, BasicPar)
        _check_history(Lps4Pressure)
        # 14. the conversion factors at the best point
        WYCYYCPar = Dimensionless_Function(best_x, BasicPar)[0]
        _check_factors(WYCYYCPar)
        return {
            "Lts4Pressure": Lts4Pressure,
            "Lps4Pressure": Lps4Pressure,
            "VarValue": best_x.tolist(),
            "FitPinitialValue": FitPar["Fit_Pinitial"].tolist(),
            "ObjFunValue": [best_y],
            "WYCYYCPar": WYCYYCPar,
            "message": MESSAGE_DONE,
            "messagecode": [CODE_DONE],
            # how the search ended: a search that ran out of iterations, or
            # was stopped, still answers its best point but says so
            "FitSuccess": success,
            "FitExitFlag": [exitflag],
            "FitMessage": fit_message,
        }


def _check_factors(WYCYYCPar):
    """The unit factors that turn the model's dimensionless time and pressure
    into hours and MPa must be positive finite numbers; basic parameters such
    as B = 0 give an infinite pressure factor and a history that says
    nothing."""
    for key in ("C0t", "C0p", "C0q"):
        value = WYCYYCPar.get(key) if isinstance(WYCYYCPar, dict) else None
        try:
            ok = value is not None and math.isfinite(float(value)) and float(value) > 0.0
        except (TypeError, ValueError):
            ok = False
        if not ok:
            raise RequestError("the basic parameters give the unit factor %s = %r; check "
                               "BasicPar" % (key, value))


def _check_history(Lps):
    for period in Lps:
        for value in period:
            if not math.isfinite(value):
                raise RequestError("the model gave no finite pressure over the flow periods")
