"""
功能: 公共函数库
"""

# Calvex: the shared numerics of the system's Python side. Ten classes of
# static methods (Special, Optimization, Smooth, Integration, Interpolation,
# InverseLaplace, LineSolve, Tick, Derivative, Nodes) and Help(), which prints
# the usage text. Arguments are checked by kind (SolCommon.arrays): float, int
# (32-bit), vector and matrix (writable float64 buffers viewed in place);
# series are handed out as SolCommon.ArrayView objects whose ``base`` is the
# NumPy array.

from numpy import argsort, array, ceil, floor, inf, sort, zeros  # noqa: F401
from numpy.random import random, uniform  # noqa: F401
from scipy.optimize import minimize  # noqa: F401
from scipy.signal import savgol_filter  # noqa: F401

from SolCommon import as_float as _f
from SolCommon import as_int as _i
from SolCommon import as_matrix as _mat
from SolCommon import as_vector as _vec

from . import _help, _integrate, _inverse, _optimize, _series, _special, _tick


class Special:
    def __init__(self):
        pass

    @staticmethod
    def BesselK(v, x):
        return _special.besselk(_f(v), _f(x))

    @staticmethod
    def BesselI(v, x):
        return _special.besseli(_f(v), _f(x))

    @staticmethod
    def Gamma(x, /):
        return _special.gamma(_f(x))

    @staticmethod
    def Gammainc(x, z):
        return _special.gammainc(_f(x), _f(z))

    @staticmethod
    def intK0(x, /):
        return _special.int_k0(_f(x))

    @staticmethod
    def intI0(x, /):
        return _special.int_i0(_f(x))

    @staticmethod
    def K1_K0(x, /):
        return _special.k1_k0(_f(x))

    @staticmethod
    def I1_I0(x, /):
        return _special.i1_i0(_f(x))

    @staticmethod
    def K0_K1(x, /):
        return _special.k0_k1(_f(x))

    @staticmethod
    def I0_I1(x, /):
        return _special.i0_i1(_f(x))


class Optimization:
    def __init__(self):
        pass

    @staticmethod
    def Minimize(Objective_Function, x0, LowerBounds, UpperBounds, num,
                 EqualityConstraints_Function, InequalityConstraints_Function, opt):
        """[best_x, best_y]; the list also carries exitflag, success and
        message attributes telling how the search ended."""
        return _optimize.minimize_dispatch(
            Objective_Function, _vec(x0), _vec(LowerBounds), _vec(UpperBounds), _i(num),
            EqualityConstraints_Function, InequalityConstraints_Function, opt)


class Smooth:
    def __init__(self):
        pass

    @staticmethod
    def Smooth_Filter(y, window_length, Cstd):
        return _series.smooth_filter(_vec(y), _i(window_length), _f(Cstd))


class Integration:
    def __init__(self):
        pass

    @staticmethod
    def Romberg(f, xa, xb, err0):
        return _integrate.romberg(f, _f(xa), _f(xb), _f(err0))

    @staticmethod
    def AdaptiveSimpson(f, xa, xb, err0):
        return _integrate.adaptive_simpson_step(f, _f(xa), _f(xb), _f(err0), 0.0)


class Interpolation:
    def __init__(self):
        pass

    @staticmethod
    def Interp1(x, y, numx_y, x0, numx0):
        return _series.interp1(_vec(x), _vec(y), _i(numx_y), _vec(x0), _i(numx0))


class InverseLaplace:
    def __init__(self):
        pass

    @staticmethod
    def Stehfest(Laplace_Function, t):
        return _inverse.stehfest(Laplace_Function, _vec(t))

    @staticmethod
    def Gaver_Stehfest(Laplace_Function, t, L):
        return _inverse.gaver_stehfest(Laplace_Function, _vec(t), _i(L))


class LineSolve:
    def __init__(self):
        pass

    @staticmethod
    def Solve4(A, B):
        return _series.solve4(_mat(A), _f(B))


class Tick:
    def __init__(self):
        pass

    @staticmethod
    def TickLabel(xa, xb, minnum, maxnum, left, right, flag, iprint):
        return _tick.tick_label(_f(xa), _f(xb), _i(minnum), _i(maxnum), _i(left), _i(right),
                                _i(flag), _i(iprint))


class Derivative:
    def __init__(self):
        pass

    @staticmethod
    def LogDerivative(x, y, Filtration):
        return _series.log_derivative(_vec(x), _vec(y), _i(Filtration))

    @staticmethod
    def Derivative(x, y, Filtration):
        result = _series.log_derivative(_vec(x), _vec(y), _i(Filtration))
        newx, d = result[0], result[2]
        for i in range(newx.size):
            d[i] = d[i] / newx[i]
        return [result[0], result[1], result[2], result[3]]


class Nodes:
    def __init__(self):
        pass

    @staticmethod
    def PowerNodes(t_Min, t_Max, Filtration):
        return _series.power_nodes(_f(t_Min), _f(t_Max), _i(Filtration))


def Help(*args, **kwargs):
    """Prints the usage text of every class, or of the class named by the
    first argument."""
    if kwargs:
        raise TypeError("Help() got an unexpected keyword argument '%s'" % list(kwargs)[-1])
    name = args[0] if args else ""
    if isinstance(name, str) and name == "Calvex":
        name = ""
    for index, cls in enumerate(_help.CLASS_NAMES):
        # only a text selects a section; any other value selects nothing
        if isinstance(name, str) and (name == cls or name == ""):
            for line in _help.section_lines(index):
                print(line)
    return None
