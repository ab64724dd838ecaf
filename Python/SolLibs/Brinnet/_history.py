"""Superposition of a model's unit response over the flow periods of a test.

HP_Function gives the bottom-hole pressure history of a well produced at each
period's rate; HQ_Function the rate history of a well produced at each
period's imposed bottom-hole pressure. The unit response is inverted once per
call on a table of times with twice the output density, from mintime to the
end of the last period, and read from that table by linear interpolation.

Period i runs from Flow_Period_Time[i-1] (0 for the first) to
Flow_Period_Time[i]; its output nodes start mintime after its start.
"""

import numpy

from ._common import check_dict, first, floats
from ._data import tdata
from ._stehfest import StehfestP, StehfestQ


def walk_counts(T, tau):
    """For each time tau[j]: the number J of rate changes that have acted,
    i.e. the first k with T[k] >= tau[j], or n - 1 when there is none (the end
    of the last period never counts)."""
    n = T.size
    if tau.size == 0:
        return numpy.zeros(0, dtype=numpy.int64)
    ge = T[None, :] >= tau[:, None]
    return numpy.where(ge.any(axis=1), ge.argmax(axis=1), n - 1)


def _history(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
             BasicPar, x, pressure_road):
    for d in (ProcessedPar, DataPar, FitPar, BasicPar):
        check_dict(d)
    W, xD = Dimensionless_Function(x, BasicPar)
    check_dict(xD)
    fpt = floats(DataPar["Flow_Period_Time"])
    n = fpt.size
    C0t = float(W["C0t"])
    C0q = float(W["C0q"])
    C0p = float(W["C0p"])
    if n == 0:
        raise IndexError("no flow period: Flow_Period_Time is empty")
    T = fpt * C0t
    if pressure_road:
        steps = first(DataPar["Flow_Period_Rate"], n, "Flow_Period_Rate") * C0q
    else:
        p_init = float(FitPar["Fit_Pinitial"][0])
        imposed = first(DataPar["Flow_Period_Pressure"], n, "Flow_Period_Pressure")
        steps = (p_init - imposed) * C0p
    mintime = float(ProcessedPar["mintime"])
    filtration = FitPar["Filtration"]
    t_tab = tdata(mintime, float(fpt[n - 1]), int(filtration * 2)).base
    tau_tab = t_tab * C0t
    invert = StehfestP if pressure_road else StehfestQ
    R_tab = invert(LaplacePwD_Function, xD, tau_tab)
    if pressure_road:
        p_init = float(FitPar["Fit_Pinitial"][0])
    elif C0q == 0.0:
        raise ZeroDivisionError("float division")
    if pressure_road and C0p == 0.0:
        raise ZeroDivisionError("float division")
    times, values = [], []
    F = int(filtration)
    for i in range(n):
        if i == 0:
            t = tdata(mintime, float(fpt[0]), F).base
        else:
            t = tdata(mintime, float(fpt[i] - fpt[i - 1]), F).base + fpt[i - 1]
        tau = t * C0t
        Z = numpy.interp(tau, tau_tab, R_tab) * steps[0]
        J = walk_counts(T, tau)
        for l in range(1, n):
            idx = numpy.flatnonzero(J >= l)
            if idx.size == 0:
                continue
            R_el = numpy.interp(tau[idx] - T[l - 1], tau_tab, R_tab)
            Z[idx] = (steps[l] - steps[l - 1]) * R_el + Z[idx]
        times.append([float(v) for v in t])
        if pressure_road:
            values.append([float(v) for v in p_init - Z / C0p])
        else:
            values.append([float(v) for v in Z / C0q])
    return [times, values]


def HP_Function(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                BasicPar, x):
    """[Lts4Pressure, Lps4Pressure]: node times and pressures per period."""
    return _history(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                    BasicPar, x, True)


def HQ_Function(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                BasicPar, x):
    """[Lts4Rate, Lqs4Rate]: node times and rates per period."""
    return _history(Dimensionless_Function, LaplacePwD_Function, ProcessedPar, DataPar, FitPar,
                    BasicPar, x, False)
