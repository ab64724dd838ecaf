"""The usage text that Calvex.Help prints, section by section."""

RULE = "=" * 59
DASH = "    " + "-" * 55

# Each method: (definition lines, purpose lines, input lines, output lines,
# output heading). Lines carry their own indentation where it differs from
# the usual one (definition 4 spaces, purpose 8, inputs and outputs 12).
_I12 = " " * 12


def _m(defs, purpose, inputs, outputs, out_head="输出:"):
    return (defs, purpose, inputs, outputs, out_head)


SECTIONS = [
    ("Special", "class Special: 特殊函数", [
        _m(["def BesselK(v, x):"], ["功能: besselk(v,x),x>0,0<=|v|<=1.BesselK(v,0)=inf"],
           ["x: 变量, double", "v: 参数, double"], ["y: 函数值, double"]),
        _m(["def BesselI(v, x):"], ["功能: besseli(v,x),x>=0,0<=|v|<=1"],
           ["x: 变量, double", "v: 参数, double"], ["y: 函数值, double"]),
        _m(["def Gamma(x):"], ["功能: gamma函数[被积函数(t^(x-1)*exp(-t),积分区间[0,inf), x>=0]"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def Gammainc(x, z):"],
           ["功能: 不完全gamma函数[被积函数(t^(x-1)*exp(-t)/Gamma(x),积分区间[0,z], x>=0,z>=0]"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def intK0(x):"], ["功能: besselk函数积分(被积函数BesselK(0,t),积分区间[0,x], x>=0]"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def intI0(x):"], ["功能: besseli函数积分(被积函数BesselI(0,t),积分区间[0,x], x>=0]"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def K1_K0(x):"], ["功能: BesselK(1,x)/BesselK(0,x)"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def I1_I0(x):"], ["功能: BesselI(1,x)/BesselI(0,x)"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def K0_K1(x):"], ["功能: BesselK(0,x)/BesselK(1,x)"],
           ["x: 变量, double"], ["y: 函数值, double"]),
        _m(["def I0_I1(x):"], ["功能: BesselI(0,x)/BesselI(1,x)"],
           ["x: 变量, double"], ["y: 函数值, double"]),
    ]),
    ("Optimization", "class Optimization: 最优化", [
        _m(["def Minimize(Objective_Function,"]
           + ["\x00" + " " * 17 + s for s in ["x0,", "LowerBounds,", "UpperBounds,", "num,",
                                     "EqualityConstraints_Function,",
                                     "InequalityConstraints_Function,", "opt):"]],
           ["功能: 优化算法:"]
           + [" " * 12 + s for s in ["min Objective_Function(x)", "x", "s.t."]]
           + [" " * 16 + s for s in ["EqualityConstraints_Function(x) = 0",
                                     "InequalityConstraints_Function(x) >= 0",
                                     "LowerBounds <= x <= UpperBounds"]],
           ["Objective_Function: 优化目标函数, function", "x0: 初始值, double[:]",
            "LowerBounds: 下限值, double[:]", "UpperBounds: 上限值, double[:]",
            "num: 变量个数, int", "EqualityConstraints_Function: 等式约束函数, function list",
            "InequalityConstraints_Function: 不等式约束函数, function list",
            "opt: 优化算法配置参数, dict"]
           + [" " * 5 + s for s in ["opt['method']: 方法, string, ['PSO', 'GA', 'SLSQP']",
                                    "opt['size_pop']: 种群规模, int",
                                    "opt['maxiter']: 最大迭代次数, int",
                                    "opt['tol']: 误差, double",
                                    "opt['disp']: 显示迭代过程, int"]],
           ["best_x: 最优解, double[:]", "best_y: 目标函数,  double"]),
    ]),
    ("Smooth", "class Smooth: 数据光滑", [
        _m(["def Smooth_Filter(y, window_length, Cstd):"], ["功能: 数据光滑、滤波"],
           ["y: 待光滑、滤波原始数据, double[:]", "window_length: SG滤波窗体长度, int",
            "Cstd:标准差倍数: Cstd倍标准差之外的数据认为是异常数据, double"],
           ["fity: (拟合)光滑数据, double[:]", "index, 满足Cstd倍标准差之内数据的索引, double[:]"]),
    ]),
    ("Integration", "class Integration: 数值积分", [
        _m(["def Romberg(f, xa, xb, err0):"], ["功能: Romberg数值积分法"],
           ["f: 被积函数, function", "xa: 积分下限, double", "xb: 积分上限, double",
            "\x00" + " " * 11 + "err0: 误差, double"],
           ["y: 积分值, double"]),
        _m(["def AdaptiveSimpson(f, xa, xb, err0):"], ["功能: 自适应Simpson数值积分法"],
           ["f: 被积函数, function", "xa: 积分下限, double", "xb: 积分上限, double",
            "err0: 误差, double"],
           ["y: 积分值, double"], out_head="输出: "),
    ]),
    ("Interpolation", "class Interpolation: 插值", [
        _m(["def Interp1(x, y, numx_y, x0, numx0):"], ["功能: 一维线性插值"],
           ["x: 插值序列x, double[:]", "y: 插值序列y, double[:]",
            "numx_y: 插值序列点个数, int", "x0: 插值点, double[:]", "numx0: 插值点个数, int"],
           ["y0: 插值, double[:]"]),
    ]),
    ("InverseLaplace", "class InverseLaplace: Laplace数值反演", [
        _m(["def Stehfest(Laplace_Function, t):"], ["功能: Stehfest数值反演函数"],
           ["Laplace_Function: Laplace空间函数, function", "t: 时间, double[:]"],
           ["y: 实空间解, double[:]"]),
        _m(["def Gaver_Stehfest(Laplace_Function, t, L):"], ["功能: Gaver_Stehfest数值反演函数"],
           ["Laplace_Function: Laplace空间函数, function", "t: 时间, double[:]",
            "L: 反演参数, int"],
           ["y: 实空间解, double[:]"]),
    ]),
    ("LineSolve", "class LineSolve: 线性方程求解", [
        # Solve4 returns the unknown y of the system below (not the fourth
        # unknown of A z = (0, 0, 0, B)); the text says so.
        _m(["def Solve4(A, B):"],
           ["功能: 求解以下线性方程组的解y"]
           + [" " * 12 + "A[%d, 0] * z0 + A[%d, 1] * z1 + A[%d, 2] * z2 + A[%d, 3] * z3 + y = 0"
              % (i, i, i, i) for i in range(4)]
           + [" " * 12 + "z0 + z1 + z2 + z3 = B"],
           ["A: 系数矩阵, double[:, :]", "B: 系数, double"],
           ["y: 方程组的解y, double"]),
    ]),
    ("Tick", "class Tick: 坐标刻度", [
        _m(["def TickLabel(xa, xb, minnum, maxnum, left, right, flag, iprint):"],
           ["功能: 根据给定的上下限及预估段数确定合理的坐标轴刻度"],
           ["xa: 实际数据下限值, double", "xb: 实际数据上限值, double",
            "minnum: 允许的最小段数, int (2~30)", "maxnum: 允许的最大段数, int (2~30)",
            "left: 理论下限值小于等于或大于等于实际数据下限值标识, int (取值为-1: xmin <= xa, 取值为1: xmin >= xa)",
            "right: 理论上限值小于等于或大于等于实际数据上限值标识, int (取值为-1: xmax <= xb, 取值为1: xmax >= xb)",
            "flag: 线性或以10为底的对数, int (取值为1: 线性, 取值为0: 对数)",
            "iprint: 是否打印中间结果, int (取值为0: 不打印, 取值为非零: 打印)"],
           ["xmin: 理论下限值, double", "xmax: 理论上限值, double", "step: 理论步长, double",
            "num: 理论段数, int", "minf: 最小空置区间长度, double"]),
    ]),
    ("Derivative", "class Derivative: 导数", [
        _m(["def LogDerivative(x, y, Filtration): 对数导数"],
           ["功能: 对数导数计算函数dy/d[ln(x)]=y'*x"],
           ["x: 横轴序列数据, double[:]", "y: 纵轴序列数据, double[:]",
            "Filtration: 1个对数周期的点数(用于数据抽稀), int"],
           ["newx: 抽稀后横轴序列数据, double[:]", "newy: 抽稀后横轴序列数据, double[:]",
            "newxdnewy_dnewx: 对数导数序列, double[:]", "newindex: 抽稀后索引, int[:]"]),
        _m(["def Derivative(x, y, Filtration): 导数"], ["功能: 对数导数计算函数dy/dx"],
           ["x: 横轴序列数据, double[:]", "y: 纵轴序列数据, double[:]",
            "Filtration: 1个对数周期的点数(用于数据抽稀), int"],
           ["newx: 抽稀后横轴序列数据, double[:]", "newy: 抽稀后横轴序列数据, double[:]",
            "newxdnewy_dnewx: 对数导数序列, double[:]", "newindex: 抽稀后索引, int[:]"]),
    ]),
    ("Nodes", "class Nodes: 节点", [
        _m(["def PowerNodes(t_Min, t_Max, Filtration): 指数节点"], ["功能: 指数节点计算函数"],
           ["t_Min: 最小值, double", "t_Max: 最大值, double",
            "Filtration: 一个对数周期的点数, int"],
           ["y: 指数节点序列, double[:]"]),
    ]),
]

CLASS_NAMES = [name for name, _, _ in SECTIONS]


def _own_indent(line, default):
    """A line that starts with NUL carries its whole indentation itself."""
    if line.startswith("\x00"):
        return line[1:]
    return default + line


def section_lines(index):
    """The printed lines of one class's section."""
    _, title, methods = SECTIONS[index]
    lines = [RULE, title]
    for defs, purpose, inputs, outputs, out_head in methods:
        lines.append(DASH)
        lines.extend(_own_indent(d, "    ") for d in defs)
        lines.append("        " + purpose[0])
        lines.extend(purpose[1:])
        lines.append("        输入:")
        lines.extend(_own_indent(s, _I12) for s in inputs)
        lines.append("        " + out_head)
        lines.extend(_I12 + s for s in outputs)
    lines.append(DASH)
    lines.append(RULE)
    return lines
