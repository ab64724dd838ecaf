"""The misfit of a model against the selected flow period.

The model's unit-rate response is superposed over the whole rate history,
taken relative to its value at the reference time (the first sample of the
selected period), scaled to pressure and differentiated like the measured
data. Each point's misfit is

    Z = alpha * |log10(g / a)| + (1 - alpha) * |log10(dp / b)|

(g, dp the model's derivative and change, a, b the measured ones): the two
terms are taken in absolute value before they are added, so a point that is
too high in pressure and too low in derivative is not scored as a match.
Points where a factor is 0, or where a term is not finite (a ratio that
underflows to 0 included), are left out; the objective is the mean of
|Z|^Obj_ord over the rest, and infinite when no point is left, so that a
parameter vector for which the model gives nothing usable never looks like a
perfect match.

With "Obj_form": "textbook" in FitPar the objective is instead the sum of
the squared textbook residuals of the program's native engine
(SolCommon.textbook) on the same points; with "Obj_form": "pressure" the sum
of the squared differences between the selected points' measured pressures
and pi - P / C0p, the model's superposed drop from the initial pressure, pi
held ("Fit_Pinitial") or at its least-squares level (the mean of p + drop),
which is the initial pressure returned; the other callers keep the form
above. The pressure history takes every sample of the period when the
matching entry hands them over ("t_History", "p_History": its first sample,
the pressure the period starts from, included), else the selected points.

Residual_Function gives each form as the vector of residuals whose sum of
squares is its objective (the least-squares search works on it).

The initial-pressure estimate (when "Fit_Pinitial" is empty) is the measured
pressure of the first selected point plus the model's pressure drop at that
point's time.
"""

import math

import numpy

from SolCommon import textbook

from ._common import check_dict, first, floats
from ._data import Derivative
from ._history import walk_counts
from ._stehfest import StehfestP

# Points-per-cycle setting that makes Derivative keep every point.
KEEP_ALL = 2147483647


def superposed_response(T, Q, taus, LaplacePwD_Function, xD):
    """Sum over rate changes of the unit response at each time of taus, with
    one inversion for all the times and elapsed times together. A time of 0
    or less gives 0 (no response before the test starts)."""
    n = T.size
    J = walk_counts(T, taus)
    positive = numpy.flatnonzero(taus > 0.0)
    parts = [taus[positive]]
    pieces = []
    for l in range(1, n):
        idx = numpy.flatnonzero(J >= l)
        if idx.size:
            pieces.append((l, idx))
            parts.append(taus[idx] - T[l - 1])
    allt = numpy.concatenate(parts) if parts else numpy.zeros(0)
    pd = StehfestP(LaplacePwD_Function, xD, allt)
    P = numpy.zeros(taus.size)
    P[positive] = pd[: positive.size] * Q[0]
    pos = positive.size
    for l, idx in pieces:
        P[idx] = P[idx] + (Q[l] - Q[l - 1]) * pd[pos:pos + idx.size]
        pos += idx.size
    return P


def Objective_Function(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar,
                       FitPar, BasicPar, x):
    """[objective, Pinitial] for the model variables x."""
    return _evaluate(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                     BasicPar, x, False)


def Residual_Function(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar,
                      FitPar, BasicPar, x):
    """[residuals, Pinitial] for the model variables x, one entry per selected
    point (two for the textbook residuals and the log form), 0 where a point
    is left out, so that the length does not change with x; None when no
    point counts (the objective is then infinite).

    For the pressure and the textbook forms the sum of their squares is the
    objective. The log form's Z adds two absolute values, a cone at a perfect
    match that a least-squares step cannot model; its residuals are the two
    terms, alpha log10(g / a) and (1 - alpha) log10(dp / b), each raised to
    Obj_ord / 2 with its sign, over the square root of the points counted:
    for Obj_ord 2 their sum of squares lies between half the objective and
    the objective, and both vanish together."""
    return _evaluate(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                     BasicPar, x, True)


def _evaluate(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
              BasicPar, x, as_residuals):
    for d in (ProcessedPar, DataPar, FitPar, BasicPar):
        check_dict(d)
    W, xD = Dimensionless_Function(x, BasicPar)
    check_dict(xD)
    fpt = floats(DataPar["Flow_Period_Time"])
    n = fpt.size
    if n == 0:
        raise IndexError("no flow period: Flow_Period_Time is empty")
    rate = first(DataPar["Flow_Period_Rate"], n, "Flow_Period_Rate")
    C0t = float(W["C0t"])
    C0q = float(W["C0q"])
    C0p = float(W["C0p"])
    T = fpt * C0t
    Q = rate * C0q
    t_sel = floats(ProcessedPar["t_Selected"])
    m = t_sel.size
    if m == 0:
        raise IndexError("no selected point")
    dt_sel = first(ProcessedPar["dt_Selected"], m, "dt_Selected")
    p_sel = first(ProcessedPar["p_Selected"], m, "p_Selected")
    dp_sel = first(ProcessedPar["dp_Selected"], m, "dp_Selected")
    dpdt_sel = first(ProcessedPar["dpdt_Selected"], m, "dpdt_Selected")
    tau = t_sel * C0t
    if (tau == 0.0).any():
        raise ZeroDivisionError("float division")
    tau0 = (t_sel[0] - dt_sel[0]) * C0t
    both = superposed_response(T, Q, numpy.concatenate([tau, [tau0]]), LaplacePwD_Function, xD)
    P, P0 = both[:m], float(both[m])
    if C0p == 0.0:
        raise ZeroDivisionError("float division")
    dp = numpy.abs(P - P0) / C0p
    if textbook.wants_pressure(FitPar):
        p_meas = p_sel
        if "t_History" in ProcessedPar:
            # every sample of the period, as the matching entry keeps them
            t_hist = floats(ProcessedPar["t_History"])
            p_meas = first(ProcessedPar["p_History"], t_hist.size, "p_History")
            P = superposed_response(T, Q, t_hist * C0t, LaplacePwD_Function, xD)
        drop = P / C0p
        pinit = FitPar["Fit_Pinitial"]
        if numpy.size(pinit) == 0:
            pi = float(numpy.mean(p_meas + drop))
        else:
            pi = float(numpy.asarray(pinit, dtype=numpy.float64).reshape(-1)[0])
        r = pi - drop - p_meas
        if as_residuals:
            return [r, pi]
        objective = float(numpy.dot(r, r))
        return [objective if math.isfinite(objective) else math.inf, pi]
    pi = _initial_pressure(FitPar, P, C0p, p_sel)
    if textbook.wants_textbook(FitPar):
        if as_residuals:
            r, used = textbook.residuals(dt_sel, dp_sel, dp, textbook.weights_of(FitPar))
            return [numpy.where(used, r, 0.0) if used.any() else None, pi]
        objective = textbook.misfit(dt_sel, dp_sel, dp, textbook.weights_of(FitPar))
        return [objective, pi]
    _, dp_model, g, pos = Derivative(numpy.array(dt_sel), dp, KEEP_ALL)
    dp_model, g, pos = dp_model.base, g.base, pos.base
    a = dpdt_sel[pos]
    b = dp_sel[pos]
    alpha = float(FitPar["Obj_alpha"])
    order = FitPar["Obj_ord"]
    with numpy.errstate(all="ignore"):
        # each factor on its own: their product can underflow to 0
        usable = (a != 0.0) & (b != 0.0) & (dp_model != 0.0) & (g != 0.0)
        ld = numpy.log10(numpy.abs(g / a))
        lp = numpy.log10(numpy.abs(dp_model / b))
        Z = alpha * numpy.abs(ld) + (1.0 - alpha) * numpy.abs(lp)
    counted = usable & numpy.isfinite(Z)
    if as_residuals:
        count = int(numpy.count_nonzero(counted))
        if count == 0:
            return [None, pi]
        half = 0.5 * float(order)
        with numpy.errstate(all="ignore"):
            terms = [numpy.where(counted, numpy.sign(v) * numpy.abs(w * v) ** half, 0.0)
                     for w, v in ((alpha, ld), (1.0 - alpha, lp))]
        r = numpy.zeros(2 * m)
        index = numpy.asarray(pos, dtype=int)
        r[index] = terms[0] / math.sqrt(count)
        r[m + index] = terms[1] / math.sqrt(count)
        return [r, pi]
    Z = Z[counted]
    if Z.size:
        total = 0.0
        for z in Z.tolist():
            total = total + abs(z) ** order
        objective = float(total) / Z.size
    else:
        objective = math.inf
    return [objective, pi]


def _initial_pressure(FitPar, P, C0p, p_sel):
    pinit = FitPar["Fit_Pinitial"]
    if numpy.size(pinit) == 0:
        # the first selected point's pressure plus the model's drop at that
        # same time (the drop at the reference time would mix two times)
        return float(float(P[0]) / C0p + float(p_sel[0]))
    return float(numpy.asarray(pinit, dtype=numpy.float64).reshape(-1)[0])
