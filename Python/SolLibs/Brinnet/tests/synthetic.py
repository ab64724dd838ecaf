"""Synthetic well tests for the engine's tests: a line-source model with
closed-form answers, and data of the demonstration model prepared the way the
matching entry prepares a selected flow period."""

import numpy
from scipy.special import exp1, k0

import Tallowin
from Brinnet import Derivative, superposed_response

BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
DEMO_ID = "V___C_R_fA_A_fLQQO____"


class LineSource:
    """pwD(s) = K0(sqrt(s)) / s, whose inverse is 0.5 E1(1 / (4 tD)), with
    fixed unit factors."""

    def __init__(self, C0t=50.0, C0q=0.5, C0p=2.0):
        self.W = {"C0t": C0t, "C0q": C0q, "C0p": C0p}
        self.calls = 0

    def dimensionless(self, x, BasicPar):
        return [dict(self.W), {}]

    def laplace(self, s, xD):
        self.calls += 1
        s = numpy.asarray(s, dtype=numpy.float64)
        return k0(numpy.sqrt(s)) / s

    def pressure(self, t, FPT, rates, p_init):
        """Closed-form superposition: p = p_init - sum dq 0.5 E1(1/(4 dtau)) / C0p."""
        C0t, C0q, C0p = self.W["C0t"], self.W["C0q"], self.W["C0p"]
        t = numpy.asarray(t, dtype=float)
        total = numpy.zeros_like(t)
        starts = [0.0] + list(FPT[:-1])
        previous = 0.0
        for start, q in zip(starts, rates):
            dq = (q - previous) * C0q
            el = (t - start) * C0t
            on = el > 0
            total[on] += dq * 0.5 * exp1(1.0 / (4.0 * el[on]))
            previous = q
        return p_init - total / C0p


def demo_functions():
    return Tallowin.model_functions(DEMO_ID, BASIC)


def buildup(x_true, filtration=10, points=50, p_init=30.0):
    """A 24 h drawdown at 20 m3/d and a 48 h buildup of the demonstration
    model; the buildup is the selected period. Returns the dicts
    (ProcessedPar, DataPar, FitPar) of the objective."""
    _, _, dim, lap, _ = demo_functions()
    FPT = numpy.array([24.0, 72.0])
    rates = numpy.array([20.0, 0.0])
    W, xD = dim(numpy.asarray(x_true, dtype=float), BASIC)
    dt = numpy.logspace(-3, numpy.log10(48.0), points)
    t = FPT[0] + dt
    taus = numpy.concatenate([t, [FPT[0]]]) * W["C0t"]
    response = superposed_response(FPT * W["C0t"], rates * W["C0q"], taus, lap, xD)
    p = p_init - response / W["C0p"]
    p_ref, p = p[-1], p[:-1]
    dp = numpy.abs(p - p_ref)
    X, Y, D, P = Derivative(dt, dp, filtration)
    keep = P.base
    processed = {"t_Selected": t[keep], "p_Selected": p[keep], "dt_Selected": X.base.copy(),
                 "dp_Selected": Y.base.copy(), "dpdt_Selected": D.base.copy(), "mintime": 0.001}
    data = {"Flow_Period_Time": FPT, "Flow_Period_Rate": rates}
    fit = {"Obj_alpha": 0.5, "Obj_ord": 2, "Fit_Pinitial": numpy.zeros(0), "Filtration": 15}
    return processed, data, fit
