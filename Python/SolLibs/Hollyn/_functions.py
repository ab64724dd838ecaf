"""The numerical work behind ZOZI: the pressure history over the flow
periods (HP_Function), the misfit of a candidate against the selected flow
period (Objective_Function) and the constrained fit (Fitting_Function).

None of them catches anything: errors reach the entry methods of ZOZI, which
turn them into replies.
"""

import math

import numpy
from numpy import interp

from Calvex import Nodes, Optimization
from SolCommon import ArrayView, textbook


def _plain_array(value):
    """A float64 array of a NumPy array, an array view or a sequence."""
    if isinstance(value, ArrayView):
        value = value.base
    return numpy.asarray(value, dtype=numpy.float64).reshape(-1)


def _unpack_conversion(result):
    """[WYCYYCPar, WellTestModelPar] of Dimensionless_Function, exactly two
    items, and the three factors the history needs."""
    WYCYYCPar, WellTestModelPar = result
    C0t = float(WYCYYCPar["C0t"])
    C0q = float(WYCYYCPar["C0q"])
    C0p = float(WYCYYCPar["C0p"])
    return WYCYYCPar, WellTestModelPar, C0t, C0q, C0p


def node_schedule(mintime, Flow_Period_Time, Flow_Period_Rate, Filtration):
    """The model's time nodes over all flow periods and the rate in force at
    each: geometric in the elapsed time of each period, Filtration nodes per
    decade, the first mintime after the period's start and the last exactly
    at its end. Returns (Lt, Lq, index) with index[k] = (first, last)
    position of period k's nodes."""
    length_tD = int(Flow_Period_Time.size)
    Lt, Lq, index = [], [], []
    t1 = 0
    for k in range(length_tD):
        start = 0.0 if k == 0 else float(Flow_Period_Time[k - 1])
        nodes = Nodes.PowerNodes(mintime, float(Flow_Period_Time[k]) - start, Filtration).base
        nodes = nodes + start
        if k > 0:
            nodes[-1] = float(Flow_Period_Time[k])  # exactly the period's end
        rate = float(Flow_Period_Rate[k])
        Lt.append(nodes)
        Lq.append(numpy.full(nodes.size, rate))
        t0 = t1
        t1 = t0 + nodes.size
        index.append((t0, t1 - 1))
    return numpy.concatenate(Lt), numpy.concatenate(Lq), index


def _model_drop(x, Dimensionless_Function, PwD_Function, ProcessedPar, DataPar, FitPar,
                BasicPar):
    """Nodes, their dimensionless times and the model's dimensionless drop
    at every node, from one solve over the whole rate schedule."""
    WYCYYCPar, WellTestModelPar, C0t, C0q, C0p = _unpack_conversion(
        Dimensionless_Function(x, BasicPar))
    Lt, Lq, index = node_schedule(ProcessedPar["mintime"], DataPar["Flow_Period_Time"],
                                  DataPar["Flow_Period_Rate"], FitPar["Filtration"])
    LtD = Lt * C0t
    LqD = Lq * C0q
    # A candidate far from the data may overflow inside the solver; the
    # result is checked for non-finite values by the callers instead.
    with numpy.errstate(over="ignore", invalid="ignore", divide="ignore"):
        LpD = _plain_array(PwD_Function(LtD, LqD, WellTestModelPar))
    if LpD.size != LtD.size:
        raise ValueError("the model returned %d pressures for %d times" % (LpD.size, LtD.size))
    return Lt, LtD, LpD, index, C0t, C0p


def HP_Function(x, Dimensionless_Function, PwD_Function, ProcessedPar, DataPar, FitPar,
                BasicPar):
    """压力史计算函数

    输入: x 模型变量; Dimensionless_Function, PwD_Function 模型函数;
    ProcessedPar ("mintime"); DataPar ("Flow_Period_Time", "Flow_Period_Rate");
    FitPar ("Filtration", "Fit_Pinitial"); BasicPar 基础参数.
    输出: Lts: 时间, list; Lps: 压力, list (每个流动段一个列表).
    """
    Lt, LtD, LpD, index, C0t, C0p = _model_drop(x, Dimensionless_Function, PwD_Function,
                                                ProcessedPar, DataPar, FitPar, BasicPar)
    Pinitial = float(FitPar["Fit_Pinitial"][0])
    with numpy.errstate(all="ignore"):
        Lp = Pinitial - LpD / C0p
    Lts, Lps = [], []
    for first, last in index:
        Lts.append(Lt[first:last + 1].tolist())
        Lps.append(Lp[first:last + 1].tolist())
    return [Lts, Lps]


def log_slope_derivative(dLt, dLp):
    """The derivative of dLp with respect to ln dLt by the difference rules
    of the measured data (one-sided at the ends, the parabola through three
    points inside). Equal successive times give infinite or undefined
    values, not an error."""
    n = dLt.size
    d = numpy.empty(n)
    k = n - 1
    with numpy.errstate(all="ignore"):
        d[0] = (dLp[1] - dLp[0]) / (dLt[1] - dLt[0]) * dLt[0]
        if n > 2:
            a, b, c = dLt[:-2], dLt[1:-1], dLt[2:]
            ya, yb, yc = dLp[:-2], dLp[1:-1], dLp[2:]
            d[1:-1] = (ya * (b - c) / ((a - b) * (a - c))
                       + yb * (2.0 * b - a - c) / ((b - a) * (b - c))
                       + yc * (b - a) / ((a - c) * (b - c))) * b
        d[k] = (dLp[k] - dLp[k - 1]) / (dLt[k] - dLt[k - 1]) * (dLt[k] + dLt[k - 1]) * 0.5
    return d


def misfit_terms(model, measured):
    """Each point's term: the square of half the difference of the natural
    logarithms of the magnitudes. A point where either value is 0 has no
    term (NaN marks it)."""
    model = numpy.abs(model)
    measured = numpy.abs(measured)
    with numpy.errstate(all="ignore"):
        y0 = 0.5 * (numpy.log(model) - numpy.log(measured))
        terms = y0 * y0
    return numpy.where((model * measured) != 0.0, terms, numpy.nan)


def Objective_Function(x, Dimensionless_Function, PwD_Function, ProcessedPar, DataPar, FitPar,
                       BasicPar):
    """构建目标函数

    输入: x 模型变量; Dimensionless_Function, PwD_Function 模型函数;
    ProcessedPar 所选流动段数据; DataPar; FitPar; BasicPar.
    输出: y: 目标函数值, double; Fit_Pinitial: 拟合压力, double.

    The initial pressure that goes with x is the measured pressure of the
    first analysed point plus the model's pressure drop at that point's time.

    Each analysed point adds (0.5 ln(model / measured))^2 for its pressure
    change and for its derivative: a difference of logarithms, so that a
    measured value of exactly 1 (in MPa) is an ordinary point and the misfit
    does not depend on the pressure unit. A point where a value is 0 adds
    nothing to that term. A candidate for which the model gives no usable
    term at all, or a term that is not finite, scores infinity: it never
    looks like a match.
    """
    Lt, LtD, LpD, index, C0t, C0p = _model_drop(x, Dimensionless_Function, PwD_Function,
                                                ProcessedPar, DataPar, FitPar, BasicPar)
    t_Selected = _plain_array(ProcessedPar["t_Selected"])
    num = t_Selected.size
    dt_Selected = _plain_array(ProcessedPar["dt_Selected"])[:num]
    dp_Selected = _plain_array(ProcessedPar["dp_Selected"])[:num]
    dpdt_Selected = _plain_array(ProcessedPar["dpdt_Selected"])[:num]
    if min(dt_Selected.size, dp_Selected.size, dpdt_Selected.size) < num:
        raise ValueError("the analysed points differ in number")
    if (dp_Selected < 0.0).any():
        raise ValueError("a measured pressure change is negative")
    tD_Selected = t_Selected * C0t
    LpD_Selected = interp(tD_Selected, LtD, LpD)
    LpD_Selected0 = 0.0
    selected = int(DataPar["Flow_Period_Selected"])
    if selected != 0:
        start = float(DataPar["Flow_Period_Time"][selected - 1]) * C0t
        LpD_Selected0 = float(interp(start, LtD, LpD))
    with numpy.errstate(all="ignore"):
        dLp = numpy.abs((LpD_Selected - LpD_Selected0) / C0p)
    dLt = dt_Selected
    if textbook.wants_textbook(FitPar):
        # the program's own residuals on the same points (SolCommon.textbook)
        y = textbook.misfit(dLt, dp_Selected, dLp, textbook.weights_of(FitPar))
    else:
        y = _own_misfit(dLt, dLp, dp_Selected, dpdt_Selected)
    # The first analysed point lies the model's drop at its own time below
    # the initial pressure (the drop at the period's start would mix the
    # pressure of one time with the drop of another).
    Fit_Pinitial = (float(LpD_Selected[0]) / C0p
                    + float(_plain_array(ProcessedPar["p_Selected"])[0]))
    return [y, float(Fit_Pinitial)]


def _own_misfit(dLt, dLp, dp_Selected, dpdt_Selected):
    dLpdLt = log_slope_derivative(dLt, dLp)
    terms = numpy.concatenate([misfit_terms(dLpdLt, dpdt_Selected),
                               misfit_terms(dLp, dp_Selected)])
    counted = terms[~numpy.isnan(terms)]
    if numpy.isnan(dLpdLt).any() or numpy.isnan(dLp).any():
        y = math.inf  # the model gave undefined values at analysed points
    elif counted.size == 0 or not numpy.isfinite(counted).all():
        y = math.inf
    else:
        y = float(numpy.sum(counted))
    return y


def fit_options(FitPar):
    """The option dict of the minimiser from the request's settings; the
    search always runs in variables scaled to their bounds. "Fit_seed"
    (optional) seeds the population searches so that a run repeats."""
    opt = {
        "method": FitPar["Fit_method"],
        "size_pop": FitPar["Fit_size_pop"],
        "maxiter": FitPar["Fit_maxiter"],
        "tol": FitPar["Fit_tol"],
        "disp": FitPar["Fit_disp"],
        "scaled": True,
    }
    if FitPar.get("Fit_seed") is not None:
        opt["rng"] = FitPar["Fit_seed"]
    return opt


def Fitting_Function(Objective_Function, EqualityConstraints_Function,
                     InequalityConstraints_Function, FitPar, BasicPar):
    """功能: 优化算法:
    GA:  广泛搜索算法,全局搜索算法,结果具有一定的随机性

    输入: Objective_Function 目标函数; EqualityConstraints_Function,
    InequalityConstraints_Function 约束函数; FitPar 拟合参数; BasicPar 基础参数.
    输出: best_x: 最优解, double[:]; best_y: 目标函数值,  double.
    """
    eq = EqualityConstraints_Function(BasicPar)
    ineq = InequalityConstraints_Function(BasicPar, -1)
    opt = fit_options(FitPar)
    Lb = FitPar["Fit_Lb"]
    return Optimization.Minimize(Objective_Function, FitPar["Fit_x0"], Lb, FitPar["Fit_Ub"],
                                 Lb.size, eq, ineq, opt)
