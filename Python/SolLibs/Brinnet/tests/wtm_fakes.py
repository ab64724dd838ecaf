"""Stand-in models for the WTM entry tests, registered in the model module's
table for one test at a time, and the synthetic buildup of
data/wtm_buildup.json."""

import json
import os

import numpy
from scipy.special import k0

import Tallowin

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO_ID = "V___C_R_fA_A_fLQQO____"


def buildup():
    """The drawdown and buildup written by data/make_wtm_buildup.py."""
    with open(os.path.join(HERE, "data", "wtm_buildup.json")) as fh:
        return json.load(fh)


def line_source_functions(fail=None, calls=None):
    """Five functions of a line-source well (pwD(s) = K0(sqrt(s)) / s) with
    fixed unit factors, one variable. fail names a stage that raises:
    "laplace" (every Laplace call), "factors" (unit factors that cannot go
    into a reply)."""
    calls = [] if calls is None else calls

    def eq(BasicPar):
        return []

    def ineq(BasicPar, sign):
        return []

    def dim(x, BasicPar):
        W = {"C0t": 50.0 * float(x[0]), "C0q": 1.0, "C0p": 2.0}
        if fail == "factors":
            W["phase"] = 1j
        return [W, {}]

    def lap(s, xD):
        if fail == "laplace":
            raise ArithmeticError("the model cannot be evaluated")
        s = numpy.asarray(s, dtype=numpy.float64)
        return k0(numpy.sqrt(s)) / s

    def info(BasicPar):
        calls.append(("info", BasicPar))
        return {"VarLb": [0.1], "Varx0": [1.0], "VarUb": [10.0], "ModelName": "line source"}

    return [eq, ineq, dim, lap, info]


class Fake:
    """Model methods of every kind of failure."""

    calls = []

    def good(self, BasicPar):
        Fake.calls.append(("method", BasicPar))
        return line_source_functions(calls=Fake.calls)

    def six(self, BasicPar):
        return line_source_functions() + [lambda: None]

    def four(self, BasicPar):
        return line_source_functions()[:4]

    def raising(self, BasicPar):
        raise RuntimeError("model method failed")

    def bad_info(self, BasicPar):
        functions = line_source_functions()
        functions[4] = lambda BasicPar: {"VarLb": ["low"], "Varx0": [1.0], "VarUb": [2.0]}
        return functions

    def failing_info(self, BasicPar):
        functions = line_source_functions()
        functions[4] = lambda BasicPar: 1 / 0
        return functions

    def failing_laplace(self, BasicPar):
        return line_source_functions(fail="laplace")

    def bad_factors(self, BasicPar):
        return line_source_functions(fail="factors")


class Unbuildable:
    def __init__(self, needed):
        pass

    def good(self, BasicPar):
        return line_source_functions()


FAKE_IDS = {
    "FAKEgood": (Fake, Fake.good),
    "FAKEsix": (Fake, Fake.six),
    "FAKEfour": (Fake, Fake.four),
    "FAKEraising": (Fake, Fake.raising),
    "FAKEbad_info": (Fake, Fake.bad_info),
    "FAKEfailing_info": (Fake, Fake.failing_info),
    "FAKEfailing_laplace": (Fake, Fake.failing_laplace),
    "FAKEbad_factors": (Fake, Fake.bad_factors),
    "NOPEgood": (Unbuildable, Unbuildable.good),
}


def register(monkeypatch):
    Fake.calls = []
    for model_id, entry in FAKE_IDS.items():
        monkeypatch.setitem(Tallowin.MODELS, model_id, entry)
