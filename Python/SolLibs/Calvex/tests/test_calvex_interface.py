"""The module's Python interface: names, argument kinds and errors, Help."""

import math

import numpy as np
import pytest

import Calvex
from SolCommon import ArrayView

CLASSES = ["Special", "Optimization", "Smooth", "Integration", "Interpolation",
           "InverseLaplace", "LineSolve", "Tick", "Derivative", "Nodes"]


def test_module_names_and_docstring():
    assert Calvex.__doc__ == "\n功能: 公共函数库\n"
    for name in CLASSES:
        cls = getattr(Calvex, name)
        assert isinstance(cls(), cls)
    for name in ("array", "zeros", "sort", "argsort", "floor", "ceil", "inf", "random",
                 "uniform", "minimize", "savgol_filter"):
        assert hasattr(Calvex, name)
    assert Calvex.Nodes.PowerNodes.__qualname__ == "Nodes.PowerNodes"
    # the minimisers and the penalty are internal
    assert not hasattr(Calvex, "Minimize_GA") and not hasattr(Calvex, "Penalty_Function")


V = np.array([1.0, 2.0, 3.0])
M4 = np.eye(4)

# (callable, arguments, expected error): one row per argument-kind failure.
ARGUMENT_ERRORS = [
    (Calvex.Nodes.PowerNodes, (0.001, 1000.0), TypeError),                  # too few
    (Calvex.Nodes.PowerNodes, (0.001, 1000.0, 15, 1), TypeError),           # too many
    (Calvex.Nodes.PowerNodes, ("0.001", 1000.0, 15), TypeError),            # float kind
    (Calvex.Nodes.PowerNodes, (0.001, 1000.0, "15"), TypeError),            # int kind
    (Calvex.Nodes.PowerNodes, (0.001, 1000.0, 2 ** 31), OverflowError),     # int range
    (Calvex.Derivative.LogDerivative, ([1.0, 2.0, 3.0], V, 10), TypeError),  # list as vector
    (Calvex.Derivative.LogDerivative, (np.arange(3, dtype=np.int32), V, 10), ValueError),
    (Calvex.Derivative.LogDerivative, (np.arange(3), V, 10), ValueError),   # int64
    (Calvex.Derivative.LogDerivative, (np.zeros((2, 3)), V, 10), ValueError),  # 2-D
    (Calvex.Interpolation.Interp1, (V, V, 3, [1.0], 1), TypeError),
    (Calvex.LineSolve.Solve4, (V, 1.0), ValueError),                        # 1-D as matrix
    (Calvex.LineSolve.Solve4, ([[1.0] * 4] * 4, 1.0), TypeError),
    (Calvex.Special.BesselK, (None, 1.0), TypeError),
    (Calvex.Special.Gamma, (1.0, 2.0), TypeError),                          # one argument
    (Calvex.Tick.TickLabel, (0, 87, 5, 10, -1, 1, 1), TypeError),
    (Calvex.Smooth.Smooth_Filter, (V, None, 1.0), TypeError),
    (Calvex.InverseLaplace.Gaver_Stehfest, (lambda s: s, V, 1.5e10), OverflowError),
]


@pytest.mark.parametrize("fn, args, error", ARGUMENT_ERRORS,
                         ids=[f"{row[0].__qualname__}-{i}" for i, row in enumerate(ARGUMENT_ERRORS)])
def test_argument_errors(fn, args, error):
    with pytest.raises(error):
        fn(*args)


def test_read_only_vector_rejected():
    x = np.arange(1.0, 5.0)
    x.setflags(write=False)
    with pytest.raises(ValueError):
        Calvex.Derivative.LogDerivative(x, np.arange(4.0), 10)


def test_keywords():
    assert Calvex.Special.BesselK(x=1.0, v=0.5) == Calvex.Special.BesselK(0.5, 1.0)
    with pytest.raises(TypeError):
        Calvex.Special.Gamma(x=1.0)  # positional only
    with pytest.raises(TypeError):
        Calvex.Nodes.PowerNodes(0.001, 1000.0, Filtration=15, t_Min=1.0)
    with pytest.raises(TypeError):
        Calvex.Nodes.PowerNodes(0.001, 1000.0, Filtrations=15)
    assert list(Calvex.Nodes.PowerNodes(t_Max=2.0, t_Min=1.0, Filtration=10))[-1] == 2.0


def test_float_filtration_truncates():
    a = Calvex.Nodes.PowerNodes(0.001, 1000.0, 15.9).base
    b = Calvex.Nodes.PowerNodes(0.001, 1000.0, 15).base
    assert np.array_equal(a, b)


def test_strided_vector_is_viewed_not_copied():
    x = np.zeros(20)
    x[::2] = np.arange(1.0, 11.0)
    y = np.zeros(20)
    y[::2] = [math.log(v) for v in range(1, 11)]
    r = Calvex.Derivative.LogDerivative(x[::2], y[::2], 10)
    assert list(r[3]) == [0, 1, 2, 3, 5, 7, 9]


def test_results_are_views_with_base():
    v = Calvex.Nodes.PowerNodes(0.001, 1000.0, 15)
    assert isinstance(v, ArrayView) and isinstance(v.base, np.ndarray)
    assert v.base.dtype == np.float64 and len(v) == v.size == 91
    r = Calvex.Derivative.LogDerivative(np.arange(1.0, 11.0), np.arange(1.0, 11.0), 10)
    assert isinstance(r, list) and len(r) == 4
    assert [a.base.dtype for a in r] == [np.float64] * 3 + [np.int32]


def test_derivative_is_log_derivative_over_x():
    x = np.array([1.0, 10.0, 10.5])
    y = np.array([0.0, 1.0, 2.0])
    log = Calvex.Derivative.LogDerivative(x, y, 1)
    plain = Calvex.Derivative.Derivative(x, y, 1)
    for i in (0, 1, 3):
        assert np.array_equal(plain[i].base, log[i].base)
    assert list(log[2]) == [0.1111111111111111, 19.005847953216374, 20.5]
    assert list(plain[2]) == [0.1111111111111111, 1.9005847953216375, 1.9523809523809523]


def test_instance_calls_match_class_calls():
    assert Calvex.Tick().TickLabel(0, 87, 5, 10, -1, 1, 1, 0) == \
        Calvex.Tick.TickLabel(0, 87, 5, 10, -1, 1, 1, 0)


# --- Help ----------------------------------------------------------------------

def _help_lines(capsys, *args):
    assert Calvex.Help(*args) is None
    return capsys.readouterr().out.split("\n")[:-1]


def test_help_prints_every_section_in_order(capsys):
    lines = _help_lines(capsys)
    assert lines[0] == "=" * 59 and lines[1] == "class Special: 特殊函数"
    assert lines[-1] == "=" * 59
    titles = [line.split(":")[0][len("class "):] for line in lines if line.startswith("class ")]
    assert titles == CLASSES
    assert lines == _help_lines(capsys, "Calvex")
    # every method block starts with the dashed rule indented by four spaces
    assert sum(1 for line in lines if line == "    " + "-" * 55) == 22 + 10


def test_help_nodes_section(capsys):
    lines = _help_lines(capsys, "Nodes")
    assert lines == [
        "=" * 59,
        "class Nodes: 节点",
        "    " + "-" * 55,
        "    def PowerNodes(t_Min, t_Max, Filtration): 指数节点",
        "        功能: 指数节点计算函数",
        "        输入:",
        "            t_Min: 最小值, double",
        "            t_Max: 最大值, double",
        "            Filtration: 一个对数周期的点数, int",
        "        输出:",
        "            y: 指数节点序列, double[:]",
        "    " + "-" * 55,
        "=" * 59,
    ]
    assert _help_lines(capsys, "Nodes", "Tick") == lines


def test_help_layout_details(capsys):
    lines = _help_lines(capsys, "Optimization")
    assert "    def Minimize(Objective_Function," in lines
    assert " " * 17 + "x0," in lines and " " * 17 + "opt):" in lines
    assert " " * 16 + "LowerBounds <= x <= UpperBounds" in lines
    assert " " * 17 + "opt['disp']: 显示迭代过程, int" in lines
    assert " " * 12 + "best_y: 目标函数,  double" in lines
    lines = _help_lines(capsys, "Integration")
    assert " " * 11 + "err0: 误差, double" in lines and "        输出: " in lines


@pytest.mark.parametrize("arg", ["nodes", 1, np.array([1.0, 2.0])])
def test_help_with_unknown_name_prints_nothing(capsys, arg):
    assert _help_lines(capsys, arg) == []


def test_help_rejects_keywords():
    with pytest.raises(TypeError, match="Help\\(\\) got an unexpected keyword argument 'name'"):
        Calvex.Help(name="Nodes")
