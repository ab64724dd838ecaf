"""Synthetic well tests for the Hollyn tests.

gastrel_test() solves a Gastrel model directly (its own time nodes, no
Hollyn code involved) for a drawdown followed by a buildup, and returns the
measured record a request would carry. line_source_model() is a stand-in
model whose response is the exact line-source solution with superposition
(scipy.special.exp1), for checks that should not depend on a numerical
solver.
"""

import numpy
from scipy.special import exp1

import Gastrel
from Calvex import Nodes

BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 10.0}
CLOSED = "V___C_R_fE_A_fLQQOQ___"
OPEN = "V___C_R_fE_A_fLQQOP___"
MOVING = "V___C_R_fB_A_fLQQOD___"
MODELS = (OPEN, CLOSED, MOVING)

# closed circle: k (mD), S, C, gamma (1/MPa), re (m)
TRUE_CLOSED = [20.0, 3.0, 0.02, 0.05, 150.0]
PINITIAL = 30.0
FILTRATION = 15
MINTIME = 0.001
PERIODS = [48.0, 96.0]
RATES = [20.0, 0.0]


def gastrel_test(model=CLOSED, x=TRUE_CLOSED, periods=PERIODS, rates=RATES,
                 filtration=FILTRATION, mintime=MINTIME, noise=0.0, seed=1):
    """(t, p): a sample at t = 0 and the model's pressure at the geometric
    nodes of each period, optionally with seeded Gaussian noise (MPa)."""
    f = Gastrel.ModelFunctions(model, BASIC)
    w, wp = f[2](numpy.array(x, dtype=float), BASIC)
    times, q = [], []
    start = 0.0
    for end, rate in zip(periods, rates):
        nodes = start + numpy.array(Nodes.PowerNodes(mintime, end - start, filtration).base)
        times.append(nodes)
        q.append(numpy.full(nodes.size, rate))
        start = end
    t = numpy.concatenate(times)
    qq = numpy.concatenate(q)
    pd = numpy.asarray(f[3](t * w["C0t"], qq * w["C0q"], wp), dtype=float)
    p = PINITIAL - pd / w["C0p"]
    if noise:
        p = p + numpy.random.default_rng(seed).normal(0.0, noise, p.size)
    return numpy.concatenate([[0.0], t]), numpy.concatenate([[PINITIAL], p])


def line_source_drop(tD, change_times, change_sizes):
    """Exact dimensionless line-source drop at tD for rate changes of the
    given sizes at the given dimensionless times."""
    tD = numpy.asarray(tD, dtype=float)
    total = numpy.zeros(tD.size)
    for tc, dq in zip(change_times, change_sizes):
        age = tD - tc
        on = age > 0.0
        total[on] += dq * 0.5 * exp1(1.0 / (4.0 * age[on]))
    return total


class LineSourceModel:
    """Stand-in model functions: x = [C0t, C0p]; the response is the
    line-source solution superposed over the rate schedule handed in (a
    rate change at node i acts from the node before it, the end of the
    previous period). Counts its solver calls."""

    def __init__(self):
        self.calls = 0

    def Dimensionless_Function(self, x, BasicPar):
        return [{"C0t": float(x[0]), "C0q": 1.0, "C0p": float(x[1])}, {"unused": 0}]

    def PwD_Function(self, tD, qD, WellTestModelPar):
        self.calls += 1
        tD = numpy.asarray(tD, dtype=float)
        qD = numpy.asarray(qD, dtype=float)
        times, sizes = [0.0], [qD[0]]
        for i in range(1, tD.size):
            if qD[i] != qD[i - 1]:
                times.append(tD[i - 1])
                sizes.append(qD[i] - qD[i - 1])
        return line_source_drop(tD, times, sizes)
