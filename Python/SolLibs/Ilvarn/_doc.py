"""The module's documentation text: the function list and the parameter table."""

_HEADER = (
    "Ilvarn 基础函数包 (精简版)",
    "作者: Tavix 开发组",
    "日期: 2026",
)

_GROUPS = (
    ("Oil_PVT:", "Oil_PVT", (("脱气原油分子量", "Mo"), ("泡点压力", "Pb"), ("溶解气油比", "Rso"),
                             ("溶解气油比导数", "dRsodP"), ("原油体积系数", "Bo"),
                             ("原油体积系数导数", "dBodP"), ("原油压缩系数", "Co"),
                             ("原油密度", "rouo"), ("原油粘度", "miuo"))),
    ("Gas_PVT:", "Gas_PVT", (("天然气相对密度", "rg"), ("最大凝析油气比", "CGR"),
                             ("井流物相对密度", "rwell"), ("拟临界压力", "Ppc"),
                             ("拟临界温度", "Tpc"), ("偏差因子", "Z"), ("偏差因子导数", "dZdP"),
                             ("天然气压缩系数", "Cg"), ("天然气体积系数", "Bg"),
                             ("天然气体积系数导数", "dBgdP"), ("天然气粘度", "miug"),
                             ("天然气密度", "roug"), ("凝析油气比", "Rv"),
                             ("凝析油气比导数", "dRvdP"), ("露点压力", "Pd"))),
    ("Water_PVT:", "Water_PVT", (("地层水相对密度", "rw"), ("地层水体积系数", "Bw"),
                                 ("地层水体积系数导数", "dBwdP"), ("溶解气水比", "Rsw"),
                                 ("溶解气水比导数", "dRswdP"), ("地层水粘度", "miuw"),
                                 ("地层水压缩系数", "Cw"), ("地层水密度", "rouw"))),
    ("Rock_PVT:", "Rock_PVT", (("吸附解吸", "V"), ("吸附量导数", "dVdP"),
                               ("渗透率应力敏感", "SSPR"), ("岩石压缩系数比", "SSCR"),
                               ("气水两相相渗", "RP_GasWater"), ("油气两相相渗", "RP_OilGas"),
                               ("油水两相相渗", "RP_OilWater"), ("油气水三相相渗", "RP_OilGasWater"))),
    ("InterfacialIensions:", "InterfacialIensions", (("油气界面张力", "OilGas"),
                                                    ("油水界面张力", "OilWater"),
                                                    ("气水界面张力", "GasWater"))),
    ("综合压缩系数:", None, (("综合压缩系数", "Ct"),)),
    ("Saturation:", "Saturation", (("含水饱和度", "GasWater"), ("含气饱和度", "OilGas"),
                                   ("含水饱和度", "OilWater"), ("含气和含水饱和度", "OilGasWater"))),
    ("PseudoPressure:", "PseudoPressure", (("单相油拟压力", "Oil"), ("单相气拟压力", "Gas"),
                                           ("单相水拟压力", "Water"), ("油气两相拟压力", "OilGas"),
                                           ("油水两相拟压力", "OilWater"),
                                           ("气水两相拟压力", "GasWater"),
                                           ("油气水三相拟压力", "OilGasWater"))),
    ("PseudoTime:", "PseudoTime", tuple(("拟时间", n) for n in (
        "Oil", "Gas", "Water", "OilGas", "OilWater", "GasWater", "OilGasWater"))),
    ("Qt:", "Qt", tuple(("总产量", n) for n in (
        "Oil", "Gas", "Water", "OilGas", "OilWater", "GasWater", "OilGasWater"))),
    ("Miut:", "Miut", tuple(("总粘度", n) for n in (
        "Oil", "Gas", "Water", "OilGas", "OilWater", "GasWater", "OilGasWater"))),
)

# symbol, unit, type, length, name
_PARAMETERS = (
    ("alpha", "1", "float", "1", "Biot系数"),
    ("Bg", "m^3/m^3", "float", "1", "天然气体积系数"),
    ("Bo", "m^3/m^3", "float", "1", "原油体积系数"),
    ("Bw", "m^3/m^3", "float", "1", "地层水体积系数"),
    ("CGR", "m^3/m^3", "float", "1", "(最大)凝析油气比"),
    ("Cg", "1/MPa", "float", "1", "天然气压缩系数"),
    ("Co", "1/MPa", "float", "1", "原油压缩系数"),
    ("Cw", "1/MPa", "float", "1", "地层水压缩系数"),
    ("dBgdP", "(m^3/m^3)/MPa", "float", "1", "天然气体积系数导数"),
    ("dBwdP", "(m^3/m^3)/MPa", "float", "1", "地层水体积系数导数"),
    ("dRsodP", "(m^3/m^3)/MPa", "float", "1", "溶解气油比导数"),
    ("dRswdP", "(m^3/m^3)/MPa", "float", "1", "溶解气水比导数"),
    ("dRvdP", "(m^3/m^3)/MPa", "float", "1", "凝析油气比导数"),
    ("dZdP", "1/MPa", "float", "1", "偏差因子导数"),
    ("gamma", "1/MPa", "float", "1", "渗透率模量"),
    ("GOR_sep1", "m^3/m^3", "float", "1", "一级分离器生产气油比"),
    ("MaxIter", "1", "int", "1", "最大迭代次数"),
    ("Mi", "g/mol", "float", "12", "组分分子量"),
    ("Mo", "g/mol", "float", "1", "原油分子量"),
    ("P", "MPa", "float", "1", "压力"),
    ("P_sep1", "MPa", "float", "1", "一级分离器压力"),
    ("Pci", "MPa", "float", "12", "组分临界压力"),
    ("Pinitial", "MPa", "float", "1", "原始地层压力"),
    ("PL", "MPa", "float", "1", "Langmuir压力"),
    ("Ppc", "MPa", "float", "1", "拟临界压力"),
    ("PSat", "MPa", "float", "1", "饱和压力"),
    ("Psc", "MPa", "float", "1", "标准状况压力 (文档设置, 缺省 0.101325)"),
    ("rC7plus", "1", "float", "1", "C7+组分相对密度 (缺省时由分子量估算)"),
    ("rg", "1", "float", "1", "天然气相对密度"),
    ("rg_sep1", "1", "float", "1", "一级分离器气相对密度"),
    ("ro", "1", "float", "1", "原油相对密度"),
    ("RsoSat", "m^3/m^3", "float", "1", "饱和压力下溶解气油比"),
    ("Rso", "m^3/m^3", "float", "1", "溶解气油比"),
    ("Rsw", "m^3/m^3", "float", "1", "溶解气水比"),
    ("rw", "1", "float", "1", "地层水相对密度"),
    ("Extrapolation", "1", "boolean", "1", "相渗曲线外推"),
    ("Sg", "1", "float", "1", "含气饱和度"),
    ("Sw", "1", "float", "1", "含水饱和度"),
    ("T", "K", "float", "1", "温度"),
    ("T_sep1", "K", "float", "1", "一级分离器温度"),
    ("Tci", "K", "float", "12", "组分临界温度"),
    ("Tol", "1", "float", "1", "迭代误差"),
    ("Tpc", "K", "float", "1", "拟临界温度"),
    ("Tsc", "K", "float", "1", "标准状况温度 (文档设置, 缺省 293.15 即 20 °C)"),
    ("VL", "m^3/kg", "float", "1", "Langmuir体积"),
    ("Ws", "ppm", "float", "1", "矿化度"),
    ("yi", "1", "float", "12", "组分摩尔分数"),
    ("Z", "1", "float", "1", "偏差因子"),
    ("*_Table", "*", "*", "*", "压力表上的各物性值"),
)


def _build():
    lines = list(_HEADER) + [""]
    n = 0
    for heading, group, entries in _GROUPS:
        lines.append(heading)
        for text, short in entries:
            n += 1
            lines.append("    (%d) %s: %s(par)" % (n, text, short))
    lines += ["", "输入输出参数符号及单位:",
              "%-14s %-16s %-8s %-6s %s" % ("符号", "单位", "类型", "长度", "名称")]
    for row in _PARAMETERS:
        lines.append("%-14s %-16s %-8s %-6s %s" % row)
    return "\n".join(lines) + "\n"


TEXT = _build()
