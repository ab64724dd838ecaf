"""The stand-in model module: every identifier answered by the program's own
member through the extension module (one physics, one curve), the
demonstration model with its documented variables, the clear replies for what
it does not answer, and a fit through the engine's matching entry.

The extension module is imported here directly: a suite that cannot load it
fails, it never skips."""
import json
import math
import os
import re
import subprocess
import sys

import numpy
import pytest

import tavix_models  # noqa: F401  (the build's extension module; no skip without it)
import Tallowin
from Brinnet import WTM, StehfestP, StehfestQ
from Tallowin import ModelNotFoundError, ModelNotProvidedError

HERE = os.path.dirname(os.path.abspath(__file__))
ID = "V___C_R_fA_A_fLQQO____"
# The members whose identifier the program declares without a curve of its
# own, whose curve this stand-in computes (the gravity double cave, on the
# program's vertical double-cave kernel).
PYTHON_SIDE = {"V___C_R_fA_A_fLQQV___3": "TModelFDHS15"}
BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}


def load(name):
    with open(os.path.join(HERE, "data", name)) as fh:
        return json.load(fh)


def stehfest(fun, xD, t, N=8):
    # an independent Gaver-Stehfest of N terms with exact weights
    from fractions import Fraction
    from math import factorial
    V = []
    for i in range(1, N + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, N // 2) + 1):
            total += Fraction(k ** (N // 2) * factorial(2 * k),
                              factorial(N // 2 - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        V.append(float((-1) ** (i + N // 2) * total))
    t = numpy.asarray(t, dtype=float)
    a = math.log(2.0) / t
    out = numpy.zeros_like(t)
    for i in range(1, N + 1):
        out += V[i - 1] * fun(i * a, xD)
    return out * a


def program_curve(cls, xD, tD, block_shape="", snapshot=None):
    """The program's curve of a created row; block_shape "1" or "2" makes it
    with that block-shape setting (the transient dual-porosity rows), snapshot
    with those entries of the document."""
    entries = dict(snapshot or {})
    if block_shape:
        entries["BlockShapeSetting"] = block_shape
    member = tavix_models.Member.for_row(cls, json.dumps(entries) if entries else "")
    return member.curve([xD[c] for c in member.dimensionless_codes], tD)


# The document's fracture data BasicPar carries for the multi-stage wells:
# three fractures 100 m apart (the members that read none ignore it).
FRACTURES = {"BaseParams": {"41.8": 3}, "FractureSpacings": [100.0]}


# The transient dual-porosity rows answer two identifiers each, the block
# shapes' (spheres "H", slabs "F" in the reservoir letter): (id, class, shape).
TRANSIENT_IDS = [
    (f"V___{law}_R_fA_{letter}_fL{boundary}___", f"TModel11{family}{member}", shape)
    for law, family in (("C", ""), ("F", "F"), ("H", "H"))
    for member, boundary in (("11", "Q"), ("12", "P"), ("61", "QQOQ"), ("62", "QQOP"))
    for letter, shape in (("H", "1"), ("F", "2"))
]


def test_identifiers_resolve_through_fixed_tables_only():
    ids = Tallowin.model_ids()
    assert ID in ids and "V___C_R_fA_A_fLQQ_Q" in ids and "V___C_R_fA_A_fLP__P" in ids
    assert set(PYTHON_SIDE) <= set(ids)
    # The spacing type that tells the multi-stage wells' rows of one identifier
    # apart (0 for the others).
    kinds = {}
    for model_id, _, kind, _ in tavix_models.keys():
        kinds.setdefault(model_id, kind)
    for model_id in ids:
        functions = Tallowin.model_functions(model_id,
                                             dict(BASIC, theta1=30, type=kinds.get(model_id, 0)))
        assert [f.__name__ for f in functions] == [
            "EqualityConstraints_Function", "InequalityConstraints_Function",
            "Dimensionless_Function", "LaplacePwD_Function", "Information_Function"]


@pytest.mark.parametrize("model_id", [
    "V___C_R_fA_A_fLQQO___",      # one character short
    ID + " ",                     # trailing blank
    "v___C_R_fA_A_fLQQO____",     # case counts
    "V_____init__",               # a dunder method of a class
    "V___C_R_fA_A_fLQQOQ___",     # a model no created member answers
    "C_R_fA_A_fLQQO____",
    "os__system",
    "",
    None,
    42,
])
def test_unknown_identifier_is_model_not_found(model_id):
    with pytest.raises(ModelNotFoundError) as info:
        Tallowin.resolve(model_id)
    assert Tallowin.MODEL_NOT_FOUND_MESSAGE in str(info.value)
    assert Tallowin.MODEL_NOT_FOUND_MESSAGE == "模型编码解析错误!"


def test_clear_replies_for_a_wedge_angle_no_member_has_and_a_member_without_a_kernel(monkeypatch):
    # The wedges of one identifier differ in theta1: 45 degrees selects none.
    with pytest.raises(ModelNotFoundError, match="theta1 45"):
        Tallowin.model_functions("V___C_R_fA_A_fLP__P", dict(BASIC, theta1=45))
    # A member whose family gives it no kernel yet: the extension says so.
    def no_kernel(model_id, theta1, kind):
        raise tavix_models.NotProvided(
            "model not provided: %s (TModelMPY2) has no Laplace-space kernel" % model_id)
    monkeypatch.setattr(tavix_models, "Member", no_kernel)
    with pytest.raises(ModelNotProvidedError, match="model not provided: V___C_R_fA_A_fLQQ_Q"):
        Tallowin.model_functions("V___C_R_fA_A_fLQQ_Q", BASIC)
    # Through the engine: the model-information request fails, never a curve.
    reply = WTM().get_Information("V___C_R_fA_A_fLQQ_Q", BASIC)
    assert reply["messagecode"] == [45]


# The gravity double cave's independent solution: nodal finite volumes on a
# graded grid, solved exactly in time by the grid's eigenmodes
# (tools/oracles/gravitycave.py), with no Laplace-space kernel in it.
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools"))
from oracles import gravitycave  # noqa: E402

GRAVITY_ID = "V___C_R_fA_A_fLQQV___3"
GRAVITY_TIMES = numpy.logspace(-2, 4, 25)
_GRAVITY_NAMES = ("CD", "S", "CcD1", "CcD2", "x1D", "x2D", "x3D", "x4D", "M")


@pytest.mark.parametrize("v", [
    # CD, S, CcD1, CcD2, x1D, x2D, x3D, x4D, M
    dict(CD=0.05, S=0.5, CcD1=2.0, CcD2=10.0, x1D=0.5, x2D=0.8, x3D=2.0, x4D=2.5, M=0.5),
    # no skin (the sandface is the well), a wide gap, a tighter channel
    dict(CD=0.01, S=0.0, CcD1=0.5, CcD2=50.0, x1D=0.2, x2D=0.3, x3D=5.0, x4D=6.0, M=0.1),
    # the first cave at the sandface, a freer channel than the first zone
    dict(CD=1.0, S=2.0, CcD1=5.0, CcD2=1.0, x1D=0.0, x2D=0.4, x3D=0.6, x4D=1.0, M=4.0),
])
def test_the_gravity_double_cave_against_its_finite_volume_solution(v):
    """The model's Laplace-space pressure, inverted by an exact-weight
    fourteen-term Stehfest (good to about 1e-5 on these smooth curves), within
    the families' limits of the refined grid's solution (pwD 0.3 %, log
    derivative 4 % + 0.004) from tD 1e-2 to 1e4: wellbore storage, both caves'
    fills and the crossflow between them, the late linear flow. The grid's
    own error is measured against its halved spacing first."""
    dp, dd, (ref_p, ref_d) = gravitycave.convergence(v, GRAVITY_TIMES)
    assert dp < 1e-4 and dd < 1e-4, (dp, dd)
    _, _, dimensionless, lap, _ = Tallowin.model_functions(GRAVITY_ID, BASIC)
    x = [100.0] + [v[n] for n in _GRAVITY_NAMES]  # k in mD
    _, xD = dimensionless(x, BASIC)
    p = stehfest(lap, xD, GRAVITY_TIMES, N=14)
    d = stehfest(lambda s, xD: s * lap(s, xD), xD, GRAVITY_TIMES, N=14) * GRAVITY_TIMES
    numpy.testing.assert_allclose(p, ref_p, rtol=3e-3, atol=0)
    assert numpy.all(numpy.abs(d - ref_d) <= 0.04 * numpy.abs(ref_d) + 0.004), \
        numpy.max(numpy.abs(d / ref_d - 1.0))
    # The engine's eight-term curve is the program's inversion of the same
    # function: within a percent of the grid's through the caves' transitions.
    numpy.testing.assert_allclose(StehfestP(lap, xD, GRAVITY_TIMES), ref_p, rtol=1e-2, atol=0)


def test_the_gravity_double_cave_units_and_domain():
    """tD on the layer's thickness, 0.0036 k t/(phi miu Ct h^2) with k in mD
    as the program sends it; a value out of the model's domain is a
    clear error naming the condition, never a curve; the engine answers the
    identifier with its information and a forecast."""
    functions = Tallowin.model_functions(GRAVITY_ID, BASIC)
    _, inequality, dimensionless, lap, information = functions
    info = information(BASIC)
    assert len(info["VarList"]) == len(info["Varx0"]) == 10
    x0 = list(info["Varx0"])
    factors, xD = dimensionless(x0, BASIC)
    k, h = x0[0], BASIC["h"]
    assert factors["C0t"] == pytest.approx(
        0.0036 * k / (BASIC["phi"] * BASIC["miu"] * BASIC["Ct"] * h * h), rel=1e-12)
    assert factors["CD"] == x0[1]
    assert all(g(x0) <= 0 for g in inequality(BASIC, 1))
    for i, bad, condition in [(0, -1.0, "k > 0"), (2, -0.1, "S >= 0"), (6, 0.4, "x2D >= x1D"),
                              (8, 1.0, "x4D >= x3D"), (9, -1.0, "M > 0")]:
        x = list(x0)
        x[i] = bad
        with pytest.raises(ValueError, match=re.escape(condition)):
            dimensionless(x, BASIC)
        assert any(g(x) > 0 for g in inequality(BASIC, 1)), condition
    assert WTM().get_Information(GRAVITY_ID, BASIC)["VarList"] == info["VarList"]
    data = {"Flow_Period_Time": [100.0], "Flow_Period_Rate": [50.0]}
    fit = {"Fit_x0": x0, "Fit_Pinitial": [30.0], "mintime": [0.001], "Filtration": 20}
    reply = WTM().start_WellTestDesign(GRAVITY_ID, data, fit, dict(BASIC))
    assert reply["messagecode"] == [0], reply
    t = numpy.asarray(reply["Lts4Pressure"][0], dtype=float)
    pressure = numpy.asarray(reply["Lps4Pressure"][0], dtype=float)
    assert pressure.size > 0 and numpy.isfinite(pressure).all()
    # The forecast drawdown is the grid's pwD at tD = C0t t over C0p per unit
    # rate, to the engine's eight-term inversion (a percent through the caves'
    # transitions).
    ref, _ = gravitycave.pressure(dict(zip(_GRAVITY_NAMES, x0[1:])), factors["C0t"] * t)
    numpy.testing.assert_allclose(30.0 - pressure, ref * 50.0 / factors["C0p"], rtol=1e-2)


def test_without_the_extension_module_every_identifier_says_so(tmp_path):
    outside = os.path.dirname(os.path.dirname(HERE))
    script = ("import Tallowin\n"
              "for i in (%r, 'V___C_R_fA_A_fLQQ_Q'):\n"
              "    try:\n"
              "        Tallowin.resolve(i)(%r)\n"
              "    except Tallowin.ModelModuleNotBuiltError as e:\n"
              "        print(e)\n" % (ID, BASIC))
    env = dict(os.environ, PYTHONPATH=outside)
    done = subprocess.run(["/usr/bin/python3", "-c", script], capture_output=True, text=True,
                          env=env, cwd=tmp_path, timeout=60)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == 2 and all(line.startswith("model module not built") for line in lines)


# ---- The demonstration model ------------------------------------------------------------

def test_constraints_information_and_unit_factors():
    eq, ineq, dim, lap, info = Tallowin.model_functions(ID, BASIC)
    assert eq(BASIC) == [] and ineq(BASIC, 1) == [] and ineq(BASIC, -1) == []
    data = info(BASIC)
    assert list(data) == ["ModelName", "VarList", "VarLb", "VarUb", "Varx0", "VarUnit",
                          "BasicParList", "BasicParUnit"]
    n = len(data["VarList"])
    assert n == 3
    for key in ("VarLb", "VarUb", "Varx0", "VarUnit"):
        assert len(data[key]) == n
    assert all(lo <= x0 <= hi for lo, x0, hi in zip(data["VarLb"], data["Varx0"], data["VarUb"]))
    json.dumps(data)
    data["VarLb"][0] = -1.0  # a caller's change does not reach the next call
    assert info(BASIC)["VarLb"][0] == 0.001
    # the unit factors of the analytic and numerical models agree for k = 1 mD,
    # S = 0.1, C = 0.1 (values of the numerical models' documentation)
    W, xD = dim(numpy.array([1.0, 0.1, 0.1]), BASIC)
    assert W["C0t"] == pytest.approx(3599.999999999999, rel=1e-15)
    assert W["C0p"] == pytest.approx(10.857763300760043, rel=1e-15)
    assert W["C0C"] == pytest.approx(7957.7471545947665, rel=1e-15)
    assert W["r"] == pytest.approx(11.051709180756475, rel=1e-15)
    assert W["C0q"] == 1.0
    # the root's dimensionless list: CD, S
    assert xD == {"9.1": pytest.approx(795.7747154594767, rel=1e-15), "17.2": 0.1}
    assert W["CD"] == xD["9.1"]


@pytest.mark.parametrize("x, basic, error", [
    ([0.0, 0.0, 0.1], BASIC, ValueError),          # k = 0
    ([1.0, 0.0, -0.1], BASIC, ValueError),         # negative storage
    ([1.0, math.nan, 0.1], BASIC, ValueError),
    ([1.0, 0.0], BASIC, IndexError),
    ([1.0, 0.0, 0.1], dict(BASIC, rw=0.0), ValueError),
    ([1.0, 0.0, 0.1], {k: v for k, v in BASIC.items() if k != "Ct"}, KeyError),
])
def test_bad_variables_or_basic_parameters_raise(x, basic, error):
    dim = Tallowin.model_functions(ID, basic)[2]
    with pytest.raises(error):
        dim(numpy.array(x), basic)


def test_the_demonstration_kernel_against_mpmath():
    lap = Tallowin.model_functions(ID, BASIC)[3]
    for case in load("homogeneous_reference.json")["cases"]:
        xD = {"9.1": case["CD"], "17.2": case["S"]}
        s = numpy.array(case["s"])
        first = lap(s, xD)
        second = lap(s, xD)
        assert first is not second  # a new array on every call
        assert first.dtype == numpy.float64 and first.shape == s.shape
        # The program's K1/K0 is the polynomial set's (about 1e-7).
        numpy.testing.assert_allclose(first, case["laplace"], rtol=1e-6)
        tD = numpy.array(case["tD"])
        # Gaver-Stehfest N = 8 is good to about 5e-4 on these curves
        numpy.testing.assert_allclose(stehfest(lap, xD, tD), case["pwD"], rtol=5e-4)
    # late-time radial flow 0.5 (ln tD + 0.80907) + S, early-time storage tD / CD
    late = stehfest(lap, {"9.1": 100.0, "17.2": 2.0}, numpy.array([1e9]))[0]
    assert late == pytest.approx(0.5 * (math.log(1e9) + 0.80907) + 2.0, rel=1e-4)
    early = stehfest(lap, {"9.1": 1e4, "17.2": 2.0}, numpy.array([1e-2]))[0]
    assert early == pytest.approx(1e-2 / 1e4, rel=1e-3)


# ---- One physics, one curve -----------------------------------------------------------

TIMES = numpy.logspace(-2, 8, 21)


def test_the_demonstration_identifier_is_the_root_model_to_1e9():
    """From k (mD), S and C through the conversion to the curve, the engine's
    inversion of the stand-in's function is the program's DimensionlessPressure
    of its root model."""
    basic = {"phi": 0.15, "miu": 2.0, "Ct": 2e-3, "rw": 0.1, "B": 1.1, "h": 12.0}
    _, _, dim, lap, _ = Tallowin.model_functions(ID, basic)
    for skin, storage in [(3.0, 0.5), (-1.5, 0.05), (0.0, 0.0)]:
        W, xD = dim([100.0, skin, storage], basic)
        assert xD["9.1"] == pytest.approx(storage / (2 * math.pi * 0.15 * 2e-3 * 12.0 * 0.01),
                                          rel=1e-14)
        assert W["C0t"] == pytest.approx(0.0036 * 100.0 / (0.15 * 2.0 * 2e-3 * 0.01), rel=1e-14)
        numpy.testing.assert_allclose(StehfestP(lap, xD, TIMES),
                                      program_curve("TModel1", xD, TIMES), rtol=1e-9, atol=0)


def descriptor_values(codes, model_id=""):
    """Dimensionless values of a member's list: CD 100, S 2, the bench's
    rectangle distances, a fault at 150 well radii, a circle of 1000; the
    fractured wells' skin 0.1, conductivity 10, a line at 150 and a circle of
    1000 half-lengths, dual porosity omega 0.1 and lambda 0.01, the amplitude
    law's CphiD -0.2 and alphaD 1000; the partially penetrating wells' storage
    "17.1" 100 and their interval from 40 to 140 well radii over half the layer;
    the slab well's hD 200, LD 2, at mid-height with its pressure point a well
    radius above; the multi-stage wells' storage "17.1" 1e4, half-lengths 100
    to 150 well radii of 0.1 m, conductivity 10; the fractures' two zones (the
    zone boundary at 5 half-lengths, M 2, eta 0.5: "25.6" is the zones'
    diffusivity ratio there), the partially opened fractures' half-height open
    in a layer of 2 half-lengths, and the radial composites' zones at 30, 100
    and 300 well radii, each with its mobility and diffusivity ratios."""
    values = {"9.1": 100.0, "17.2": 2.0, "60.8": 10.0, "60.9": 40.0, "9.3": 150.0,
              "18.4#2": 100.0, "37.22": 2.0, "60.7": 1.5, "18.4#3": 300.0, "58.9": 0.3,
              "60.10": 0.4,
              "9.4": 100.0, "9.5": 300.0, "9.6": 200.0, "9.7": 150.0, "9.8": 1000.0,
              "27.2": 0.1, "25.4": 0.1, "25.3": 10.0, "25.6": 0.0, "19.3": 0.01, "19.2": 0.1,
              "9.14": -0.2, "9.16": 1000.0, "21.1": -0.2, "21.2": 1000.0,
              "17.1": 100.0, "51.1": 40.0, "51.2": 140.0, "51.3": 0.5,
              "9.13": 200.0, "37.2": 2.0, "37.3": 0.5, "37.4": 0.505,
              "27.3": 100.0, "1.1": 0.1, "60.12": 10.0, "18.4": 5.0, "50.9": 2.0,
              "52.6": 100.0, "52.7": 150.0, "52.8": 120.0}
    if model_id.startswith(("VF_", "VFL")):
        values.update({"25.6": 0.5, "51.1": 0.5, "51.2": 1.5, "51.3": 0.5})
    elif model_id.startswith(("V___", "V_L_")):
        values.update({"18.4": 30.0, "50.9": 0.5, "25.6": 0.6})
    values = {c: values[c] for c in codes}
    if "1.1" in codes:
        values["17.1"] = 1e4
    return values


# The times of the one-physics comparison: the whole range a match reaches.
WIDE_TIMES = numpy.logspace(-2, 9, 23)
# Eight terms alone against the program's twelve on the members whose storage
# change or transition eight cannot follow (every changing-storage law takes
# twelve over its change, the pseudo-steady dual-porosity descriptors
# throughout) differ by more than this somewhere: the engine inverts those
# members with the program's own terms (StehfestP, TimePwD_Function), not with
# eight.
EIGHT_TERMS_APART = 1e-6
# The descriptors inverted with more than eight terms: twelve for those with a changing storage (F
# or H: model5 and model6's 34, model3F's and model3H's twelve and the 158 of
# the other families, TModelMPY43F among them, 204 in all) and the six
# pseudo-steady dual-porosity ones with a constant storage (TModel311, 312, 321,
# 322, 361, 362); and the 19 homogeneous and dual-porosity ones with a constant
# storage that the error budget's fourteen terms took from eight, and the 12
# partially penetrating wells on the series with a constant storage (model22's,
# whose storage hump eight terms miss) that they took from eight too.
TWELVE_TERM_DESCRIPTORS = 204 + 6 + 19 + 12


# How closely the reconstruction meets the program where the program inverts a
# changing storage's law in time: the table's pressures come from the one
# function divided by the law's factor, whose rounding (1e-16) the twelve
# terms' weights (8e6) take to 1e-9 of P, and the law's storage ratio
# multiplies the differences P(t) - P(t - v) (measured: 1.1e-9).
STEP_RTOL = 1e-8
# How closely two inversions of one function meet with fourteen terms (the
# error budget's count): the weights' magnitudes (6.5e8 in sum) take the
# function's rounding to some 5e-8 of P (measured: 8.5e-9); fewer terms meet
# to 1e-9.
FOURTEEN_TERM_RTOL = 5e-8


# The same law's time-domain form with fourteen terms: its table carries the
# fourteen terms' rounding (FOURTEEN_TERM_RTOL), which the storage ratio
# multiplies as above (measured: 1.3e-8, the partially penetrating well's
# changing storage, TModel2243).
FOURTEEN_TERM_STEP_RTOL = 1e-7


def inversion_rtol(terms):
    """How closely two inversions with this many terms meet."""
    return FOURTEEN_TERM_RTOL if terms >= 14 else 1e-9


def step_rtol(terms):
    """How closely the reconstruction meets the program where the program
    inverts a changing storage's law in time with this many terms."""
    return FOURTEEN_TERM_STEP_RTOL if terms >= 14 else STEP_RTOL


def expect_program_inversion(ours, shares, program, name):
    """ours within 1e-9 of the program's curve (FOURTEEN_TERM_RTOL with
    fourteen terms), within step_rtol where the law's time-domain form has a
    share."""
    tol = numpy.array([step_rtol(over) if step > 0 else inversion_rtol(max(over, away))
                       for over, away, _, step in shares])
    miss = numpy.abs(ours / program - 1)
    assert (miss <= tol).all(), (name, float(miss.max()))


def program_inversion(member, lap, xD, times):
    """The program's inversion of the stand-in's one Laplace-space function:
    at each time the sum of the terms away from a changing storage's change
    and the sum of those over it, blended by the share the program reports;
    where the program inverts a changing storage's law in time, that form
    (through the extension) over the constant-storage pressure the one
    function gives divided by the law's factor, inverted with the terms over
    the change at the times of the program's table, blended by its share."""
    values = [xD[c] for c in member.dimensionless_codes]
    shares = member.inversion(values, times)
    out = numpy.empty(len(times))
    table = None
    for i, (t, (over, away, w, step)) in enumerate(zip(times, shares)):
        at = numpy.array([t])
        full = stehfest(lap, xD, at, over)[0]
        out[i] = full if w >= 1 or over == away else (
            stehfest(lap, xD, at, away)[0] + w * (full - stehfest(lap, xD, at, away)[0]))
        if step > 0:
            if table is None:
                def bare(s, x):
                    s = numpy.asarray(s, dtype=float)
                    return numpy.asarray(lap(s, x), dtype=float) / member.law_factors(values, s)
                table = stehfest(bare, xD, member.step_times(values), over)
            form = member.step_pressure(values, table, at)[0]
            out[i] += step * (form - out[i])
    return out, shares


def test_every_descriptor_is_the_programs_member():
    """Each identifier's one Laplace-space function, inverted with the
    program's own terms (more over a changing storage's change), is the
    program's curve of the member it selects, images inside storage and skin
    on both roads, from tD 1e2 to 1e7; the engine's inversion of it is that
    curve to 1e-9 (to FOURTEEN_TERM_RTOL with fourteen terms) from tD 1e-2 to
    1e9, where the program takes eight terms and where it takes twelve or
    fourteen (which eight alone would miss)."""
    times = numpy.logspace(2, 7, 11)
    checked = set()
    twelve = set()
    apart = set()
    stepped = set()
    transient = {model_id for model_id, _, _ in TRANSIENT_IDS}
    for model_id, theta1, kind, cls in tavix_models.keys():
        if model_id in transient:
            continue  # each with its block shape, below
        if model_id in PYTHON_SIDE:
            continue  # no curve of the program's (the gravity double cave's tests)
        member = tavix_models.Member(model_id, theta1, kind, json.dumps(FRACTURES))
        xD = descriptor_values(member.dimensionless_codes, model_id)
        _, _, _, lap, _ = Tallowin.model_functions(
            model_id, dict(BASIC, theta1=theta1, type=kind, **FRACTURES))
        program = program_curve(cls, xD, times, snapshot=FRACTURES)
        assert numpy.isfinite(program).all(), cls
        ours, shares = program_inversion(member, lap, xD, times)
        expect_program_inversion(ours, shares, program, cls)
        if any(step > 0 for _, _, _, step in shares):
            stepped.add(cls)
        wide = program_curve(cls, xD, WIDE_TIMES, snapshot=FRACTURES)
        numpy.testing.assert_allclose(StehfestP(lap, xD, WIDE_TIMES), wide,
                                      rtol=inversion_rtol(member.stehfest_terms), atol=0,
                                      err_msg=cls)
        if member.stehfest_terms != 8:
            # twelve, or the error budget's fourteen (the homogeneous and
            # dual-porosity media)
            assert member.stehfest_terms in (12, 14), cls
            assert all(away in (8, 12, 14) for _, away, _, _ in shares), cls
            twelve.add(cls)
            eight = StehfestP(lambda s, x: lap(s, x), xD, times)  # the eight terms alone
            if numpy.max(numpy.abs(eight / program - 1)) > EIGHT_TERMS_APART:
                apart.add(cls)
        checked.add(cls)
    assert len(twelve) == TWELVE_TERM_DESCRIPTORS
    assert apart, "no member where eight terms alone miss the program's curve"
    assert stepped, "no member whose storage law the program inverts in time"
    # The homogeneous family's 23 descriptors, the fractured wells' 15 and the
    # dual-porosity families' 18 (311, 312, 321, 322, 361, 362, their F and H twins),
    # the changing-storage families' 34, the partially penetrating wells' 36,
    # the slab well's three (TModel24, F, H), the partially penetrating wells
    # in circles' 24, the multi-stage wells' 18 (three fractures each: the
    # equal and unequal members of the three fracture kinds, the ten with
    # changing storage and the two of the horizontal-well family), the
    # fractured-well descriptors' 110 (two zones and no storage 36, partially
    # opened: uniform flux 40, infinite conductivity with changing or no storage
    # 10, constant storage 24); the radial composites, the square and the
    # partially penetrating wells of one and two zones decoded from their
    # identifiers (ModelMPY 18, ModelMPY3 24, ModelMPY4 48 with TModelMPY43F);
    # the fractures in circles and two zones (TModelMPY2, 4, 5 and 6 with their
    # F and H members, TModelMPY3, 3F and 3H).
    assert len(checked) == 56 + 34 + 36 + 3 + 24 + 18 + 110 + 90 + 15


def test_the_transient_dual_porosity_identifiers_answer_with_their_block_shape():
    """The 24 identifiers of the 12 transient dual-porosity rows: each one's
    Laplace-space function, inverted with the program's term count, is the
    program's curve of its row made with that identifier's block shape (the two
    shapes' curves differ), and the engine's inversion of it is that curve to
    1e-9 from tD 1e-2 to 1e9; every one inverts with twelve terms, as its
    slab-block transition needs."""
    keys = {(i, c) for i, _, _, c in tavix_models.keys()}
    assert all((i, c) in keys for i, c, _ in TRANSIENT_IDS)
    times = numpy.logspace(2, 7, 11)
    curves = {}
    for model_id, cls, shape in TRANSIENT_IDS:
        member = tavix_models.Member(model_id)
        xD = descriptor_values(member.dimensionless_codes)
        xD.update({"19.3": 1e-6, "19.2": 0.05})
        _, _, _, lap, _ = Tallowin.model_functions(model_id, BASIC)
        program = program_curve(cls, xD, times, shape)
        assert numpy.isfinite(program).all(), model_id
        # The same function inverted with the program's own terms; the
        # engine's inversion, as in the descriptor test above.
        ours, shares = program_inversion(member, lap, xD, times)
        expect_program_inversion(ours, shares, program, model_id)
        engine = StehfestP(lap, xD, times)
        numpy.testing.assert_allclose(engine, program, rtol=1e-9, atol=0, err_msg=model_id)
        wide = program_curve(cls, xD, WIDE_TIMES, shape)
        numpy.testing.assert_allclose(StehfestP(lap, xD, WIDE_TIMES), wide, rtol=1e-9, atol=0,
                                      err_msg=model_id)
        # the dual-porosity media's error budget
        assert member.stehfest_terms == 14, model_id
        curves[cls, shape] = program
    for model_id, cls, shape in TRANSIENT_IDS:
        assert numpy.max(numpy.abs(curves[cls, "1"] / curves[cls, "2"] - 1)) > 1e-3, cls


def match_as_the_program(model_id, data, fit, basic):
    """The matching entry called as the program calls it: a permeability sent
    in the model modules' mD and its fitted value read back in um2 (the
    tests' values and the records' truths are in um2)."""
    info = Tallowin.model_functions(model_id, basic)[4](basic)
    scale = numpy.array([1000.0 if unit == "mD" else 1.0 for unit in info["VarUnit"]])
    fit = dict(fit, **{key: (numpy.asarray(fit[key], dtype=float) * scale).tolist()
                       for key in ("Fit_x0", "Fit_Lb", "Fit_Ub")})
    reply = WTM().start_TypeCurveMatching(model_id, data, fit, basic)
    if reply.get("messagecode") == [0]:
        reply["VarValue"] = (numpy.asarray(reply["VarValue"]) / scale).tolist()
    return reply


def rate_function(lap):
    """1/(s^2 pwD(s)): the Laplace-space rate at a unit pressure drop."""
    return lambda s, x: 1.0 / (s * s * numpy.asarray(lap(s, x), dtype=float))


def program_rate(member, lap, xD, times):
    """The member's rate inverted as the program inverts the member: its
    terms over and away from a changing storage's change at each time,
    blended by the share it reports (independent weights, one time at a
    time)."""
    shares = member.inversion([xD[c] for c in member.dimensionless_codes], times)
    rate = rate_function(lap)
    out = numpy.empty(len(times))
    for i, (t, (over, away, w, _)) in enumerate(zip(times, shares)):
        at = numpy.array([t])
        full = stehfest(rate, xD, at, over)[0]
        fewer = stehfest(rate, xD, at, away)[0]
        out[i] = full if w >= 1 or over == away else fewer + w * (full - fewer)
    return out


def test_the_rate_of_a_member_is_inverted_with_the_programs_terms():
    """The engine's rate at a unit pressure drop (StehfestQ, the rate
    responses) of a member is the program's inversion of the member, its
    twelve terms over a changing storage's change and through a transient
    block's transition, to 1e-9 from tD 1e-2 to 1e9; eight terms alone, the
    engine's old rate inversion, miss it. Both sides take the same abscissae
    (ln 2 as its nearest double), weights and transform, summed in the same
    order, so 1e-9 (the pressure comparison's bound) holds on any processor;
    a transform rounded otherwise would move a twelve-term early rate with a
    storage of 1e4 by up to 1e-7, which no inversion resolves (its sum of
    the constant CD cancels)."""
    changing, constant = [], []
    transient = {model_id for model_id, _, _ in TRANSIENT_IDS}
    for model_id, theta1, kind, cls in tavix_models.keys():
        if model_id in transient or model_id in PYTHON_SIDE:
            continue
        member = tavix_models.Member(model_id, theta1, kind, json.dumps(FRACTURES))
        if member.stehfest_terms == 12 and len(changing) < 4 and cls.endswith(("F", "H")):
            changing.append((model_id, theta1, kind, cls, None))
        elif member.stehfest_terms == 8 and not constant:
            constant.append((model_id, theta1, kind, cls, None))
    picks = changing + constant + [(i, 90, 0, c, shape) for i, c, shape in TRANSIENT_IDS[::7]]
    assert len(changing) == 4 and constant
    apart = set()
    for model_id, theta1, kind, cls, shape in picks:
        member = tavix_models.Member(model_id, theta1, kind, json.dumps(FRACTURES))
        xD = descriptor_values(member.dimensionless_codes, model_id)
        if shape is not None:
            xD.update({"19.3": 1e-6, "19.2": 0.05})
        _, _, _, lap, _ = Tallowin.model_functions(
            model_id, dict(BASIC, theta1=theta1, type=kind, **FRACTURES))
        program = program_rate(member, lap, xD, WIDE_TIMES)
        assert numpy.isfinite(program).all(), cls
        numpy.testing.assert_allclose(StehfestQ(lap, xD, WIDE_TIMES), program, rtol=1e-9,
                                      atol=0, err_msg=cls)
        if member.stehfest_terms == 12:
            eight = stehfest(rate_function(lap), xD, WIDE_TIMES, 8)
            if numpy.max(numpy.abs(eight / program - 1)) > EIGHT_TERMS_APART:
                apart.add(cls)
    assert apart, "no member whose rate eight terms alone follow differently"


def test_a_permeability_crosses_in_md_as_the_program_sends_it():
    """The program sends a permeability to the Python models in mD (it holds
    um2): a member then draws the program's curve at the program's k, the
    curve of the demonstration model (the program's root model, documented in
    mD) sent the same value. The member here is the closed U with its sides a
    million well radii away, which the root's curve is to 1e-9 up to tD 1e9
    (both inverted with fourteen terms, to their rounding, FOURTEEN_TERM_RTOL);
    its unit factors are the line-source hand calculation's at 0.05 um2."""
    basic = dict(BASIC)
    k_um2 = 0.05
    sent = 1000.0 * k_um2  # what the program's request builder sends
    _, _, demo_dim, demo_lap, demo_info = Tallowin.model_functions(ID, basic)
    _, _, dim, lap, info = Tallowin.model_functions("V___C_R_fA_A_fLQQ_Q", basic)
    assert demo_info(basic)["VarUnit"][0] == info(basic)["VarUnit"][0] == "mD"
    assert info(basic)["VarLb"][0] == pytest.approx(
        1000.0 * tavix_models.Member("V___C_R_fA_A_fLQQ_Q").information()["lower"][0])
    W_demo, xD_demo = demo_dim([sent, 2.0, 0.1], basic)
    W, xD = dim([sent, 2.0, 0.1, 1e5, 1e5, 1e5], basic)
    # tD = 3.6 k t / (phi miu Ct rw^2) and pD = k h dp / (0.001842 q B miu), k in um2
    well = basic["phi"] * basic["miu"] * basic["Ct"] * basic["rw"] ** 2
    for factors in (W, W_demo):
        assert factors["C0t"] == pytest.approx(3.6 * k_um2 / well, rel=1e-12)
        assert factors["C0p"] == pytest.approx(
            k_um2 * basic["h"] / (0.001842 * basic["B"] * basic["miu"]), rel=1e-12)
    hours = numpy.logspace(-3, 2, 11)
    numpy.testing.assert_allclose(StehfestP(lap, xD, W["C0t"] * hours) / W["C0p"],
                                  StehfestP(demo_lap, xD_demo, W_demo["C0t"] * hours)
                                  / W_demo["C0p"], rtol=inversion_rtol(14))


def test_the_programs_factors_and_constraints_of_a_member():
    _, ineq, dim, lap, info = Tallowin.model_functions("V___C_R_fA_A_fLQQ_Q", BASIC)
    data = info(BASIC)
    assert data["VarList"][3:] == ["U型边界距离1: d1", "U型边界距离2: d2", "U型边界距离3: d3"]
    assert data["VarUnit"] == ["mD", "", "m3/MPa", "m", "m", "m"]
    x = [50.0, 2.0, 0.1, 30.0, 60.0, 90.0]  # k 0.05 um2, sent in mD
    W, xD = dim(x, BASIC)
    assert W["C0t"] == pytest.approx(3.6 * 0.05 / (0.1 * 1.0 * 0.001 * 0.01), rel=1e-14)
    assert W["C0p"] == pytest.approx(0.05 * 20.0 / (0.001842 * 1.0 * 1.0), rel=1e-14)
    assert xD == {"9.1": pytest.approx(W["C0C"] * 0.1, rel=1e-14), "17.2": 2.0,
                  "9.4": pytest.approx(300.0), "9.5": pytest.approx(600.0),
                  "9.6": pytest.approx(900.0)}
    # The domains: every margin positive inside; a side at the well, outside.
    for sign in (1, -1):
        constraints = ineq(BASIC, sign)
        assert all(sign * g(x) < 0 for g in constraints)
        assert any(sign * g(x[:3] + [0.0, 60.0, 90.0]) >= 0 for g in constraints)


def test_a_drawdown_of_the_closed_u_is_fitted_back():
    """A 1000 h drawdown of the closed U computed by the independent
    transcription (tools/oracles: the root inverted by Talbot's method, the
    images by reflection), fitted through the matching entry with the member's
    identifier from a start well away (k 4 times, C 10 times too large, each
    distance a factor of 3 off), recovers k, S and C within 3 % and the three
    distances within 5 %. The two parallel no-flow sides of a U are
    interchangeable, so they are compared as a pair."""
    d = load("closed_u_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.2, 6.0, 0.1, 200.0, 40.0, 500.0],
           "Fit_Lb": [1e-3, -5.0, 1e-3, 5.0, 5.0, 5.0],
           "Fit_Ub": [10.0, 20.0, 10.0, 1000.0, 1000.0, 1000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("V___C_R_fA_A_fLQQ_Q", data, fit, dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, c, side1, middle, side2 = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    numpy.testing.assert_allclose(sorted([side1, side2]) + [middle],
                                  sorted([true[3], true[5]]) + [true[4]], rtol=0.05)


def test_a_drawdown_of_the_partially_penetrating_well_is_fitted_back():
    """A 1000 h drawdown of TModel22 by the independent transcription
    (tools/oracles/partial.py: the vertical modes summed one by one, inverted by
    Talbot's method), fitted through the matching entry with the member's
    identifier from a start well away (kh 4 times, kv 5 times too small, C 10
    times too large, S 3 off), the interval held where it is, recovers kh, S and
    C within 3 % and kv within 10 %."""
    d = load("partial_penetration_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    true = d["x"]
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.2, 0.001, 5.0, 0.1, true[4], true[5]],
           "Fit_Lb": [1e-3, 1e-5, -5.0, 1e-3, true[4], true[5]],
           "Fit_Ub": [10.0, 1.0, 20.0, 10.0, true[4], true[5]],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("V_L_C_R_fA_A_fLQQO____", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    kh, kv, skin, c = reply["VarValue"][:4]
    numpy.testing.assert_allclose([kh, skin, c], [true[0], true[2], true[3]], rtol=0.03)
    numpy.testing.assert_allclose(kv, true[1], rtol=0.10)


def test_a_drawdown_of_the_partially_penetrating_well_in_a_closed_circle_is_fitted_back():
    """A 1000 h drawdown of TModel3712 (closed circle, closed top and bottom) by
    the independent transcription (tools/oracles/bounded_partial.py: the
    vertical modes summed one by one with the circle's Bessel form, inverted by
    de Hoog's method), fitted through the matching entry with the member's
    identifier from a start well away (kh 4 times, kv 5 times too small, C 10
    times too large, S 3 off, the radius twice the true one), the interval held
    where it is, recovers kh, S and C within 3 % and kv and the radius within
    10 %."""
    d = load("closed_circle_partial_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    true = d["x"]
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.2, 0.001, 5.0, 0.1, true[4], true[5], 1000.0],
           "Fit_Lb": [1e-3, 1e-5, -5.0, 1e-3, true[4], true[5], 50.0],
           "Fit_Ub": [10.0, 1.0, 20.0, 10.0, true[4], true[5], 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("V_L_C_R_fA_A_fLQQOQ___", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    kh, kv, skin, c = reply["VarValue"][:4]
    numpy.testing.assert_allclose([kh, skin, c], [true[0], true[2], true[3]], rtol=0.03)
    numpy.testing.assert_allclose([kv, reply["VarValue"][6]], [true[1], true[6]], rtol=0.10)


def test_a_drawdown_with_changing_storage_in_the_closed_u_is_fitted_back():
    """A 1000 h drawdown of TModel531 (F-type changing storage, closed U)
    computed by the independent transcription (tools/oracles: the well with its
    images inside storage and skin times the early/late storage law, inverted
    by Talbot's method), fitted through the matching entry with the member's
    identifier from the start the program proposes for this record (tools/match
    with no start values and these bounds: k, S and the early storage CaD from
    the record's formulas, the late C left at the early unit slope's value,
    the rest from the estimate's sweeps; k within 5 %, C 3.9 times, CaD 1.4
    times, alphaD 19 times too small, the distances up to 2.6 times off),
    recovers k, S and C within 3 %, CaD, alphaD and the three distances within
    10 %. CaD and alphaD are dimensionless and fitted as they are.

    A least-squares solve from this start alone ends at a true minimum of
    another valley (k 0.0581, S 3.2, C 0.043, alphaD 103, its gradient at
    the rounding's level), where the storage barely changes and the
    boundaries make up for it: objective 1.2e-5 against 6.8e-11 at the
    generating values. The road's further starts (one variable moved by a
    decade) reach the generating values."""
    d = load("changing_storage_u_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.04767, 1.633, 0.03886, 412.4, 105.6, 156.5, 156.5, 70.71],
           "Fit_Lb": [1e-3, -5.0, 1e-3, 0.1, 1.0, 5.0, 5.0, 5.0],
           "Fit_Ub": [10.0, 20.0, 10.0, 1e4, 1e5, 1000.0, 1000.0, 1000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("V___F_R_fA_A_fLQQ_Q", data, fit, dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, c, ca, alpha, side1, middle, side2 = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    numpy.testing.assert_allclose([ca, alpha], true[3:5], rtol=0.1)
    numpy.testing.assert_allclose(sorted([side1, side2]) + [middle],
                                  sorted([true[5], true[7]]) + [true[6]], rtol=0.1)


def test_a_drawdown_of_the_horizontal_well_in_a_closed_slab_is_fitted_back():
    """A 1000 h drawdown of TModel24 (horizontal well in a slab closed above
    and below) computed by the independent transcription (tools/oracles: the
    uniform-flux line source by the source functions, its skin and the storage
    applied once), fitted through the matching entry with its identifier from a
    start well away (kh 3 times, C 4 times too large, kv 3 times too small, the
    length twice the true one), recovers kh, S and C within 3 % and kv and the
    length within 10 %."""
    d = load("slab_well_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.15, 0.0033, 6.0, 0.2, 800.0, 0.5],
           "Fit_Lb": [1e-3, 1e-4, -5.0, 1e-3, 10.0, 0.05],
           "Fit_Ub": [10.0, 10.0, 20.0, 10.0, 5000.0, 0.95],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("H___C_R_fA_A_fLQQO____", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    kh, kv, skin, c, length, _ = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([kh, skin, c], [true[0], true[2], true[3]], rtol=0.03)
    numpy.testing.assert_allclose([kv, length], [true[1], true[4]], rtol=0.1)


@pytest.mark.parametrize("name, model_id", [
    ("closed_circle_drawdown.json", "V___C_R_fA_B_fLQQOQ___"),
    ("slab_circle_drawdown.json", "V___C_R_fA_F_fLQQOQ___"),
])
def test_a_drawdown_of_the_closed_dual_porosity_circle_is_fitted_back(name, model_id):
    """A 2000 h drawdown of the closed circle in a dual-porosity reservoir,
    pseudo-steady (TModel361) or with slab blocks (TModel1161, its slab
    identifier), computed by the independent transcription (tools/oracles: the
    Warren-Root or the textbook slab well in the circle inverted by Talbot's
    method), fitted through the matching entry with the member's identifier
    from a start well away (k 4 times too small, C 10 times too large, lambda 10
    times too large, omega 3 times, the radius 2 times), recovers k and C
    within 3 %, S within 0.005, omega and the radius within 5 % and lambda
    within 20 %.

    Both members invert with the program's twelve terms: the pseudo-steady one
    recovers S to 5e-4, the slab blocks' one to 2e-3 (twelve terms come within
    6e-5 of pD of the oracle's Talbot curve in the transition, where eight
    missed by 1.1e-3 and put the skin 0.03 off). S is held at about twice the
    slab member's miss, in absolute terms as a skin is read."""
    d = load(name)
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.0125, 3.0, 0.1, 3e-6, 0.3, 1000.0],
           "Fit_Lb": [1e-3, -5.0, 1e-3, 1e-10, 1e-3, 20.0],
           "Fit_Ub": [10.0, 20.0, 10.0, 1e-3, 1.0, 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program(model_id, data, fit, dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, c, lam, omega, radius = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, c], [true[0], true[2]], rtol=0.03)
    assert skin == pytest.approx(true[1], abs=0.005)
    numpy.testing.assert_allclose([omega, radius], [true[4], true[5]], rtol=0.05)
    assert lam == pytest.approx(true[3], rel=0.2)


def test_basic_par_carries_the_document_snapshot_under_its_own_names():
    snapshot = {"LayerInfo_Oil": [{"Yxhd": "5", "Kxd": "0.2", "Zhysxs": "1e-3", "Czll": "10"}],
                "On_WellInfo": [{"X_Pos": "100", "Y_Pos": "0", "Q_Pos": "20", "Tp_Pos": "1"}],
                "BaseParams": {"41.8": 3}}
    basic = dict(BASIC, **snapshot)
    assert json.loads(Tallowin.context_json(basic)) == snapshot
    assert Tallowin.context_json(BASIC) == ""
    # A member that reads none of it draws the curve it draws without it.
    xD = [100.0, 2.0]
    plain = Tallowin.model_functions(ID, BASIC)[3]
    with_snapshot = Tallowin.model_functions(ID, basic)[3]
    s = numpy.array([1e-3, 1.0, 10.0])
    assert list(with_snapshot(s, dict(zip(("9.1", "17.2"), xD)))) == \
        list(plain(s, dict(zip(("9.1", "17.2"), xD))))


@pytest.mark.parametrize("entry, message", [
    ({"LayerInfo_Oil": 5}, "LayerInfo_Oil: not a list of rows"),
    ({"On_WellInfo": [{"X": "1"}]}, "On_WellInfo, row 1, field X: no such column"),
    ({"BaseParams": {"41.8": "3"}}, "BaseParams, field 41.8: \"3\" is not a number"),
])
def test_a_malformed_snapshot_in_basic_par_is_refused_with_its_entry(entry, message):
    member_id = "V___C_R_fA_A_fLQQ_Q"
    with pytest.raises(ValueError, match=message.replace("(", r"\(")):
        Tallowin.model_functions(member_id, dict(BASIC, **entry))


def test_a_drawdown_of_the_fracture_in_a_closed_circle_is_fitted_back():
    """A 2000 h drawdown of the uniform-flux fracture in a closed circle
    (TModel1401, every dimensionless value on the half-length) computed by the
    independent transcription (tools/oracles: the fracture's integral of K0 with
    the circle's term, inverted by Talbot's method), fitted through the matching
    entry with the member's identifier from a start well away (k 4 times too
    small, C 10 times too large, the half-length and the radius 2 times),
    recovers k, S and C within 3 % and the half-length and the radius within 5 %."""
    d = load("fractured_circle_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.0125, 2.0, 5.0, 100.0, 800.0],
           "Fit_Lb": [1e-3, -1.0, 1e-3, 5.0, 150.0],
           "Fit_Ub": [10.0, 20.0, 50.0, 300.0, 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("VF_UC_R_fA_A_fLQQOQ___", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, c, xf, radius = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    numpy.testing.assert_allclose([xf, radius], true[3:], rtol=0.05)


def test_a_drawdown_of_the_two_zone_closed_circle_is_fitted_back():
    """A 1000 h drawdown of TModelMPY35 (no storage, two zones, closed circle)
    computed by the independent transcription (tools/oracles/multizone.py: the
    zones' system in complex double precision, inverted by Talbot's method),
    fitted through the matching entry with the member's identifier from a start
    well away (k 4 times too small, S 3 off, the zone radius, the ratios and the
    circle's radius 2 times), recovers k and S within 3 % and the zone radius,
    M, eta and the outer radius within 10 %."""
    d = load("closed_two_zone_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.0125, 5.0, 30.0, 0.8, 1.2, 600.0],
           "Fit_Lb": [1e-3, -2.0, 1.0, 0.01, 0.01, 50.0],
           "Fit_Ub": [10.0, 20.0, 200.0, 100.0, 100.0, 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("V___N_R_fA_A_A_A_fLQQOQ___", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, radius, mobility, diffusivity, outer = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin], true[:2], rtol=0.03)
    numpy.testing.assert_allclose([radius, mobility, diffusivity, outer], true[2:], rtol=0.10)

def test_a_drawdown_of_three_uniform_flux_fractures_is_fitted_back():
    """A 1000 h drawdown of TModel39 (three uniform-flux fractures 60 m apart,
    the document's count and spacing in BasicPar) computed by the independent
    transcription (tools/oracles/multistage.py: every coupling by SciPy's
    quadrature, inverted by Stehfest's sixteen terms at 24 digits), fitted
    through the matching entry with its identifier from a start well away (k 4
    times too small, C 10 times too large, the half-length twice the true one,
    S 2.5 off), recovers k, S and C within 3 % and the half-length within 5 %."""
    d = load("multistage_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.0125, 3.0, 20.0, 60.0],
           "Fit_Lb": [1e-3, -2.0, 1e-2, 2.0],
           "Fit_Ub": [10.0, 20.0, 100.0, 500.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("HF_UC_R_fA_A_fLQQO____", data, fit,
                                 dict(d["BasicPar"], type=1))
    assert reply["messagecode"] == [0], reply
    k, skin, c, xf = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    assert xf == pytest.approx(true[3], rel=0.05)


def test_a_drawdown_of_the_infinite_conductivity_fracture_in_a_closed_circle_is_fitted_back():
    """A 2000 h drawdown of TModelMPY4 (the infinite-conductivity fracture in a
    closed circle: the fracture read at 0.732 half-lengths with the circle's
    term, every dimensionless value on the half-length) computed by the
    independent transcription (tools/oracles/fracturereservoirs.py: the reflected
    field from the circle's condition at 20 digits, inverted on the Talbot
    contour), fitted through the matching entry with the member's identifier
    from a start well away (k 4 times too small, C 10 times too large, the
    half-length and the radius 2 times), recovers k, S and C within 3 % and the
    half-length and the radius within 5 %."""
    d = load("infinite_conductivity_circle_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.0125, 2.0, 5.0, 100.0, 1000.0],
           "Fit_Lb": [1e-3, -1.0, 1e-3, 5.0, 350.0],
           "Fit_Ub": [10.0, 20.0, 50.0, 250.0, 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    reply = match_as_the_program("VF_IC_R_fA_A_fLQQOQ___", data, fit,
                                 dict(d["BasicPar"]))
    assert reply["messagecode"] == [0], reply
    k, skin, c, xf, radius = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    numpy.testing.assert_allclose([xf, radius], true[3:], rtol=0.05)


def test_a_drawdown_of_three_finite_conductivity_fractures_with_changing_storage_is_fitted_back():
    """A 1000 h drawdown of TModel3906F (three finite-conductivity fractures
    60 m apart, F-type changing storage) by the independent transcription
    (tools/oracles/multistage.py: every coupling by SciPy's quadrature, each
    fracture's own response converged over 10, 20 and 40 segments a wing,
    Stehfest's sixteen terms at 24 digits), fitted through the matching entry
    with its identifier and the textbook residuals (the log-log groups of the
    program's native engine) from the start the program proposes for this
    record (tools/match with the fracture count and spacing in its "context":
    k and C from the record's formulas, the half-length 20 % short and the
    conductivity 4.7 times the true one from the estimate's sweeps), the
    storage law's two values held at theirs, recovers k, S and C within 3 % and
    the half-length and conductivity within 10 %.

    From that start the engine's default log-log misfit stops where a shorter,
    more conductive fracture trades off against the skin (xf 24.7, FcD 9.1,
    S 0.38: objective 3.4e-6 against 8e-10 at the answer)."""
    d = load("finite_fractures_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    true = d["x"]
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.05055, 0.3841, 0.4552, true[3], true[4], 23.99, 9.310],
           "Fit_Lb": [1e-3, -2.0, 1e-2, true[3], true[4], 2.0, 0.05],
           "Fit_Ub": [10.0, 20.0, 100.0, true[3], true[4], 500.0, 1000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": [], "Obj_form": "textbook"}
    reply = match_as_the_program("HF_FF_R_fA_A_fLQQO____", data, fit,
                                 dict(d["BasicPar"], type=1))
    assert reply["messagecode"] == [0], reply
    k, skin, c, _, _, xf, cfd = reply["VarValue"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.03)
    numpy.testing.assert_allclose([xf, cfd], true[5:], rtol=0.10)


@pytest.mark.parametrize("form", [None, "textbook", "pressure"])
def test_the_closed_dual_porosity_circle_is_fitted_back_from_a_start_far_above(form):
    """The pseudo-steady closed dual-porosity circle (TModel361) of the test
    above, from a start with k 4 times too large and S 19 (C, lambda, omega
    and the radius the record's estimates): the default fit, a least-squares
    solve of the objective's residuals in the scaled variables, recovers k, S
    and C within 2 %, omega and the radius within 5 % and lambda within 20 %,
    with the engine's log form, the textbook residuals and the pressure
    history. The quasi-Newton search (SLSQP) of the log form itself stopped
    from there at S 0.57, omega 0.071 and lambda 2.4e-7; a least-squares solve
    of the pressure history alone, at lambda on its upper bound and omega 0.86
    (the solve from the log-log residuals' optimum finds the basin)."""
    d = load("closed_circle_drawdown.json")
    data = {"t": d["t"], "p": d["p"], "Flow_Period_Time": d["Flow_Period_Time"],
            "Flow_Period_Rate": d["Flow_Period_Rate"], "Flow_Period_Selected": 0}
    fit = {"Filtration": 10, "Fit_method": "SLSQP", "Fit_maxiter": 400, "Fit_disp": 0,
           "Fit_size_pop": 20, "Fit_tol": 1e-12, "Obj_alpha": 0.2, "Obj_ord": 2,
           "Fit_x0": [0.2, 19.0, 0.0103, 1.1e-6, 0.08, 489.0],
           "Fit_Lb": [1e-3, -5.0, 1e-3, 1e-10, 1e-3, 20.0],
           "Fit_Ub": [10.0, 20.0, 10.0, 1e-3, 1.0, 5000.0],
           "Fit_Pinitial": [d["Pinitial"]], "mintime": []}
    if form:
        fit["Obj_form"] = form
    reply = match_as_the_program("V___C_R_fA_B_fLQQOQ___", data, fit, dict(d["BasicPar"]))
    assert reply["messagecode"] == [0] and reply["FitSuccess"], reply
    k, skin, c, lam, omega, radius = reply["VarValue"]
    true = d["x"]
    numpy.testing.assert_allclose([k, skin, c], true[:3], rtol=0.02)
    numpy.testing.assert_allclose([omega, radius], [true[4], true[5]], rtol=0.05)
    assert lam == pytest.approx(true[3], rel=0.2)
