"""The default report template sets of the data set, in Chinese and English:

  Report/<language>/<fluid>/<kind>_tree.xml      the catalogue
  Report/<language>/<fluid>/<kind>_table.xml     the table templates
  Report/<language>/<fluid>/<kind>_content.srpt  the saved state (empty)
  Report/<language>/Additional_Info.ini          the additional information (empty)

for the kinds Basic, Stand and User and every fluid folder a kind reaches. They
are composed from the catalogue ids, table ids and record ids the report fill, the
report window and the Word export dispatch on (ui/report/model, ReportIds.h); the
captions, titles and choices are ours. generate_dataset.py calls report_files().
"""

LANGUAGES = ("chinese", "english")

# The fluid folders each kind of report reaches (the coal-bed set only in the basic report).
SETS = {
    "Basic": ("oil", "water", "gas", "condensate", "liquid", "multiphase", "coalbed"),
    "Stand": ("oil", "water", "gas", "condensate", "liquid", "multiphase"),
    "User": ("oil", "water", "gas", "condensate", "liquid", "multiphase"),
}
GAS_FOLDERS = ("gas", "condensate", "coalbed")

MARK = "[TavixFormat]\nVersion=1\n"


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def attrs(pairs):
    return "".join(f' {name}="{esc(value)}"' for name, value in pairs)


# ---- The catalogue -------------------------------------------------------------------------
#
# (id, (Chinese, English), children). Plot items carry the plot's abbreviation
# instead of a caption: a single-picture item stands for the stored picture titled
# as the plot, so its caption is the plot's title in the language's coordinate files.

def catalogue(fluid):
    gas = fluid in GAS_FOLDERS
    return [
        (0, ("封面", "Cover"), []),
        (1, ("测试目的", "Purpose of the test"), []),
        (2, ("基础数据", "Basic data"), [
            (21, ("井基本数据", "Well data"), []),
            (22, ("邻井数据", "Neighbouring wells"), []),
            (23, ("储层数据", "Reservoir data"), [
                (231, ("储层参数", "Reservoir parameters"), []),
                (232, ("相对渗透率", "Relative permeability"), []),
                (233, ("分层数据", "Layer data"), []),
            ]),
            (24, ("气体物性参数", "Gas properties") if gas else ("流体物性参数", "Fluid properties"), []),
            (25, ("生产历史", "Production history"), []),
            (26, ("邻井生产数据", "Production of the neighbouring wells"), []),
        ]),
        (3, ("测试情况", "The test"), [
            (31, ("测试基本信息", "Test information"), []),
            (32, ("测试仪器", "Gauges"), []),
            (33, ("施工过程", "Operations log"), []),
            (34, ("压力温度测试", "Pressure and temperature surveys"), [
                (341, ("中部压力校正", "Pressure correction to mid-depth"), []),
                (342, ("流压流温梯度", "Flowing pressure and temperature gradients"), []),
                (343, ("关井前流压流温", "Flowing pressure and temperature before shut-in"), []),
                (344, ("静压静温梯度", "Static pressure and temperature gradients"), []),
                (345, ("关井静压静温", "Static pressure and temperature after shut-in"), []),
            ]),
            (35, ("液面测试数据", "Fluid-level surveys"), []),
        ]),
        (4, ("解释结果", "Interpretation"), [
            (41, ("资料解释说明", "Notes on the interpretation"), []),
            (42, ("流动特征", "Flow regimes"), []),
            (43, ("解释模型", "Interpretation model"), []),
            (44, ("解释结果参数", "Interpreted parameters"), []),
            (45, ("解释结果汇总", "Summary of the results"), []),
        ]),
        (5, ("结论与建议", "Conclusions and recommendations"), []),
        (6, ("附录", "Appendices"), [
            (61, ("解释图件", "Interpretation plots"), [
                (611, ("模型诊断", "Model diagnosis"), []),
                (612, ("常规分析", "Conventional analysis"), [
                    (6121, "XXT", []), (6122, "XXLT", []), (6123, "SXXLT", []),
                    (6124, "QMLT", []), (6125, "YYCSDST", []), (6126, "BDST", []),
                    # A shut-in's Horner plot with its line and p*, drawn beside
                    # the semi-log plot of another clock (SaveHornerPicture).
                    (6127, ("Horner图", "Horner plot"), []),
                ]),
                (613, ("模拟分析", "Simulation"), [
                    (6131, "YYCSDST", []), (6132, "MNFXBDST", []), (6133, "LSNHT", []),
                    (6134, "WYCSDST", []),
                ]),
                (614, ("特征综合", "Characteristic analysis"), []),
                (615, ("压力计算", "Reservoir pressure"), [
                    (6151, ("半对数法", "Semilog method"), []),
                    (6152, ("Hu法", "Hu method"), []),
                    (6153, ("Hassan-Kabir法", "Hassan-Kabir method"), []),
                    (6154, ("Kuchuk径向流法", "Kuchuk radial-flow method"), []),
                    (6155, ("Kuchuk线性流法", "Kuchuk linear-flow method"), []),
                    (6156, ("修正Muskat法", "Modified Muskat method"), []),
                    (6157, ("压力计算结果", "Reservoir pressure results"), []),
                    (6158, ("平均压力与储量结果", "Average pressure and reserves results"), []),
                    (6159, ("产能分析结果", "Productivity results"), []),
                    (6160, ("反褶积结果", "Deconvolution results"), []),
                ]),
                # The caption of 616 is the text of "message292", which a multi-well
                # analysis with producing time renames.
                (616, ("多井分析", "Multi-well analysis"), [
                    (6161, ("多井分析结果", "Multi-well results"), []),
                ]),
                # The short-term windows file a period's pictures and results under
                # its kind (methods 11 to 14: drawdown, build-up, injection,
                # fall-off), so the items and columns are named by those kinds.
                (617, ("短期分析", "Short-term analysis"), [
                    (6171, ("压降分析", "Drawdown analysis"), []),
                    (6172, ("压力恢复分析", "Build-up analysis"), []),
                    (6173, ("注入分析", "Injection analysis"), []),
                    (6174, ("注入后压降分析", "Fall-off analysis"), []),
                    (6175, ("短期分析结果", "Short-term results"), []),
                ]),
                (618, ("干扰试井分析", "Interference analysis"), [
                    (6181, ("干扰试井图版拟合", "Interference type-curve match"), []),
                    (6182, ("干扰试井分析结果", "Interference results"), []),
                ]),
                (619, ("微注入分析", "Micro-injection analysis"), [
                    (6191, ("G函数分析", "G-function analysis"), []),
                    (6192, ("闭合后分析", "After-closure analysis"), []),
                    (6193, ("微注入分析结果", "Micro-injection results"), []),
                ]),
            ]),
            (62, ("测试数据", "Test data"), [
                (621, ("测试数据", "Measured data"), []),
                (622, ("处理数据", "Processed data"), [
                    (6221, ("压力历史", "Pressure history"), []),
                    (6222, ("产量历史", "Rate history"), []),
                ]),
                (623, ("当前流动段数据", "Data of the current flow period"), []),
            ]),
        ]),
    ]


# Items that are never in the default catalogue; by kind, further items off by default.
NEVER_OUT = {25, 32, 33, 34, 35, 341, 342, 343, 344, 345}
OFF_BY_KIND = {
    "Basic": {45, 233, 62, 621, 622, 6221, 6222, 623},
    "Stand": set(),
    "User": {45},
}


def tree_xml(kind, fluid, lang, titles):
    i = LANGUAGES.index(lang)
    off = NEVER_OUT | OFF_BY_KIND[kind]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<root>"]

    def item(node, depth):
        number, caption, children = node
        text = titles[caption] if isinstance(caption, str) else caption[i]
        pairs = [("id", str(number)), ("caption", text),
                 ("out", "False" if number in off else "True")]
        pad = "  " * depth
        if children:
            lines.append(f"{pad}<item{attrs(pairs)}>")
            for child in children:
                item(child, depth + 1)
            lines.append(f"{pad}</item>")
        else:
            lines.append(f"{pad}<item{attrs(pairs)}/>")

    for node in catalogue(fluid):
        item(node, 1)
    lines.append("</root>")
    return "\n".join(lines) + "\n"


# ---- The table templates -------------------------------------------------------------------

ITEM_TITLES = (("输出", "项目", "数值", "单位"), ("Output", "Item", "Value", "Unit"))
MEMO_TITLES = (("内容",), ("Text",))

WELL_TYPES = (
    ("采油井（自喷）", "采油井（抽油）", "注水井", "采天然气井", "采凝析气井", "吞吐井",
     "汽驱采油", "采CO2气井", "注汽井", "注天然气井", "注CO2气井", "采水井"),
    ("production well（natural flow）", "production well（oil pumping）", "downflow well",
     "producing gas well", "producing condensate gas", "stimulation well",
     "steam-drive oil production", "producing CO2 gas well", "steamed well",
     "injecting gas well", "injecting CO2 gas well", "mining water well"),
)
PURPOSES = (
    ("求取地层参数", "评价完井效果", "判断边界性质", "计算平均地层压力", "评价增产措施效果"),
    ("Estimate the reservoir parameters", "Evaluate the completion", "Identify the boundaries",
     "Compute the average reservoir pressure", "Evaluate the stimulation"),
)

S, F, D, DOWN, SHOW = "tp_string", "tp_float", "tp_date", "tp_down", "tp_down_none"


def rec(number, kind, editable, unit, zh, en, selects=None):
    return (str(number), kind, editable, unit, (zh, en), selects)


def fluid_records(fluid):
    # Record "35" stands for the gas rate "6.10" in the condensate folder and for the
    # second viscosity "3.4" of the power-law model elsewhere.
    r35 = (rec(35, F, True, "m3/d", "产气量", "Gas rate") if fluid == "condensate"
           else rec(35, F, True, "mPa·s", "第二粘度", "Second viscosity"))
    components = [("C1", "甲烷", "Methane"), ("C2", "乙烷", "Ethane"), ("C3", "丙烷", "Propane"),
                  ("iC4", "异丁烷", "Isobutane"), ("nC4", "正丁烷", "n-Butane"),
                  ("iC5", "异戊烷", "Isopentane"), ("nC5", "正戊烷", "n-Pentane"),
                  ("C6", "己烷", "Hexanes"), ("C7+", "庚烷及以上", "Heptanes plus"),
                  ("N2", "氮气", "Nitrogen"), ("H2S", "硫化氢", "Hydrogen sulphide"),
                  ("CO2", "二氧化碳", "Carbon dioxide")]
    return [
        rec(1, F, True, "rm3/sm3", "原油体积系数", "Oil formation volume factor"),
        rec(2, F, True, "mPa·s", "原油粘度", "Oil viscosity"),
        rec(3, F, True, "1/MPa", "原油压缩系数", "Oil compressibility"),
        rec(4, F, True, "sm3/sm3", "溶解气油比", "Solution gas-oil ratio"),
        rec(5, F, True, "sm3/sm3", "生产气油比", "Producing gas-oil ratio"),
        rec(7, F, True, "", "含水率", "Water cut"),
        rec(9, F, True, "rm3/sm3", "地层水体积系数", "Water formation volume factor"),
        rec(10, F, True, "mPa·s", "地层水粘度", "Water viscosity"),
        rec(11, F, True, "1/MPa", "地层水压缩系数", "Water compressibility"),
        rec(12, F, True, "", "天然气相对密度", "Gas relative density"),
        rec(13, F, True, "MPa", "拟临界压力", "Pseudo-critical pressure"),
        rec(14, F, True, "℃", "拟临界温度", "Pseudo-critical temperature"),
        rec(15, F, True, "rm3/sm3", "天然气体积系数", "Gas formation volume factor"),
        rec(16, F, True, "mPa·s", "天然气粘度", "Gas viscosity"),
        rec(17, F, True, "1/MPa", "天然气压缩系数", "Gas compressibility"),
        rec(18, F, True, "", "天然气偏差因子", "Gas deviation factor"),
        rec(19, F, True, "", "天然气参数(6.8)", "Gas parameter (6.8)"),
        rec(20, F, True, "sm3/sm3", "凝析油气比", "Condensate-gas ratio"),
    ] + [rec(21 + n, F, True, "", f"{zh}({c})", f"{en} ({c})") for n, (c, zh, en) in enumerate(components)] + [
        rec(33, F, True, "", "原油参数(4.6)", "Oil parameter (4.6)"),
        rec(34, F, True, "g/cm3", "液体密度", "Liquid density"),
        r35,
        rec(36, F, True, "", "汽化量", "Vaporised volume"),
        rec(37, F, True, "rm3/sm3", "液体体积系数", "Liquid formation volume factor"),
        rec(38, F, True, "mPa·s", "液体粘度", "Liquid viscosity"),
    ]


def item_tables(fluid, lang):
    i = LANGUAGES.index(lang)
    types = WELL_TYPES[i]
    return [
        (0, ("封面", "Cover"), [
            rec(1, S, True, "", "解释报告题目", "Report title"),
            # Record "2" of the cover is editable when "c5" is "False": the well name
            # is edited with the well data, so it is written "True" here.
            rec(2, SHOW, True, "", "井名", "Well name"),
            rec(9, SHOW, False, "", "测试井别", "Test well type"),
            rec(10, SHOW, False, "", "流动期类型", "Flow period type"),
            rec(4, DOWN, True, "", "井别", "Well type", types),
            rec(5, S, True, "", "区块", "Block"),
            rec(7, F, True, "m", "储层顶深", "Reservoir top depth"),
            rec(8, F, True, "m", "储层底深", "Reservoir bottom depth"),
            rec(11, D, True, "", "解释日期", "Interpretation date"),
            rec(12, S, True, "", "解释人", "Interpreter"),
            rec(13, S, True, "", "校对人", "Checked by"),
            rec(14, S, True, "", "审核人", "Approved by"),
            rec(15, S, True, "", "解释单位", "Interpreting unit"),
            rec(16, S, True, "", "测试(施工)单位", "Test (operation) unit"),
            rec(17, D, True, "", "测试(施工)日期", "Test (operation) date"),
        ]),
        (21, ("井基本数据", "Well data"), [
            rec(1, S, True, "", "井名", "Well name"),
            rec(2, SHOW, False, "", "井类型", "Well kind"),
            rec(3, SHOW, False, "", "流体类型", "Fluid type"),
            rec(4, DOWN, True, "", "井别", "Well type", types),
            rec(5, S, True, "", "所属公司", "Company"),
            rec(6, S, True, "", "矿别", "Field"),
            rec(7, S, True, "", "队别", "Team"),
            rec(8, S, True, "", "地区", "Area"),
            rec(9, S, True, "", "层位", "Layer"),
            rec(10, F, True, "m", "井半径", "Well radius"),
            rec(11, F, True, "m2", "供给面积", "Drainage area"),
            rec(14, F, True, "°", "井斜角", "Well deviation angle"),
            rec(15, F, True, "m", "完钻井深", "Total depth"),
            rec(16, F, True, "m", "人工井底深度", "Plugged-back depth"),
            rec(17, F, True, "m", "水平段长度", "Horizontal section length"),
            rec(22, F, True, "m", "射孔顶深", "Top of perforations"),
            rec(23, F, True, "m", "射孔底深", "Bottom of perforations"),
            rec(24, F, True, "m", "油层顶深", "Reservoir top depth"),
            rec(25, F, True, "m", "油层底深", "Reservoir bottom depth"),
        ]),
        (24, ("流体物性参数", "Fluid properties"), fluid_records(fluid)),
        (31, ("测试基本信息", "Test information"), [
            rec(1, SHOW, False, "", "测试井别", "Test well type"),
            rec(2, SHOW, False, "", "流动期类型", "Flow period type"),
            rec(3, SHOW, False, "", "井名", "Well name"),
            rec(4, D, True, "", "测试日期", "Test date"),
            rec(5, SHOW, False, "", "试井开始时刻", "Start of the test"),
            rec(6, S, True, "", "测试单位", "Testing unit"),
            rec(7, S, True, "", "监测代码", "Monitoring code"),
            rec(8, F, True, "MPa", "测试前油压", "Tubing pressure before the test"),
            rec(9, F, True, "MPa", "测试前套压", "Casing pressure before the test"),
            rec(10, F, True, "MPa", "测试后油压", "Tubing pressure after the test"),
            rec(11, F, True, "MPa", "测试后套压", "Casing pressure after the test"),
            rec(12, F, True, "m", "仪器下入深度", "Gauge depth"),
            rec(13, F, True, "MPa", "初始井底压力", "Initial wellbore pressure"),
            rec(14, F, True, "MPa", "井底压力", "Wellbore pressure"),
            rec(15, F, True, "", "测试参数(7.8)", "Test parameter (7.8)"),
            rec(16, S, True, "", "质量评价", "Quality evaluation"),
        ]),
        (32, ("测试仪器", "Gauges"), [
            rec(1, S, True, "", "仪器名称", "Gauge"),
            rec(2, S, True, "", "仪器型号", "Model"),
            rec(3, S, True, "", "仪器编号", "Serial number"),
            rec(4, S, True, "", "生产厂家", "Manufacturer"),
            rec(5, S, True, "MPa", "压力量程", "Pressure range"),
            rec(6, S, True, "", "压力精度", "Pressure accuracy"),
            rec(7, S, True, "℃", "温度量程", "Temperature range"),
            rec(8, S, True, "", "温度精度", "Temperature accuracy"),
        ]),
        (231, ("储层参数", "Reservoir parameters"), [
            rec(1, F, True, "m", "有效厚度", "Net thickness"),
            rec(2, F, True, "", "孔隙度", "Porosity"),
            rec(3, F, True, "1/MPa", "综合压缩系数", "Total compressibility"),
            rec(4, F, True, "1/MPa", "岩石压缩系数", "Rock compressibility"),
            rec(5, F, True, "", "含油饱和度", "Oil saturation"),
            rec(6, F, True, "", "含水饱和度", "Water saturation"),
            rec(7, F, True, "", "含气饱和度", "Gas saturation"),
            rec(8, F, True, "MPa", "地层压力", "Reservoir pressure"),
            rec(9, F, True, "℃", "地层温度", "Reservoir temperature"),
        ]),
        (341, ("中部压力校正", "Pressure correction to mid-depth"), [
            # What the depth-correction tool stores: "8.2" the correction dP, "8.7"
            # and "8.8" the lower and higher of the period's first and last
            # pressures at the gauge, "8.9" and "8.10" the same moved by dP.
            rec(1, F, True, "", "校正参数", "Correction setting"),
            rec(2, F, True, "MPa", "压力校正值", "Pressure correction"),
            rec(3, F, True, "MPa", "仪器深度端点压力较小值", "Lower end-point pressure at gauge depth"),
            rec(4, F, True, "MPa", "仪器深度端点压力较大值", "Higher end-point pressure at gauge depth"),
            rec(5, F, True, "MPa", "校正深度端点压力较小值", "Lower end-point pressure at correction depth"),
            rec(6, F, True, "MPa", "校正深度端点压力较大值", "Higher end-point pressure at correction depth"),
        ]),
    ]


MEMO_TABLES = [
    (1, ("测试目的", "Purpose of the test")),
    (5, ("结论与建议", "Conclusions and recommendations")),
    (41, ("资料解释说明", "Notes on the interpretation")),
    (42, ("流动特征", "Flow regimes")),
    (43, ("解释模型", "Interpretation model")),
]


def t2(*pairs):
    return tuple(zip(*pairs))


def record_tables():
    """(id, caption, titles or None, variants {number: titles}, bands or None, positions)."""
    rate = lambda zh, en: t2(("序号", "No."), ("时间", "Time"), ("井底压力(MPa)", "Bottom-hole pressure (MPa)"),
                             (zh, en), ("流动期类型", "Flow period type"))
    layers = lambda zh_mu, en_mu, zh_q, en_q: t2(
        ("层位", "Layer"), ("层号", "No."), ("有效厚度(m)", "Net thickness (m)"), ("孔隙度", "Porosity"),
        ("综合压缩系数(1/MPa)", "Total compressibility (1/MPa)"), (zh_mu, en_mu), (zh_q, en_q),
        ("产量贡献(%)", "Share of the rate (%)"))
    gradient = t2(("深度(m)", "Depth (m)"), ("压力(MPa)", "Pressure (MPa)"),
                  ("压力梯度(MPa/100m)", "Pressure gradient (MPa/100 m)"), ("温度(℃)", "Temperature (℃)"),
                  ("温度梯度(℃/100m)", "Temperature gradient (℃/100 m)"))
    gauge = t2(("日期", "Date"), ("名称", "Name"), ("深度(m)", "Depth (m)"), ("压力(MPa)", "Pressure (MPa)"),
               ("温度(℃)", "Temperature (℃)"))
    return [
        (22, ("邻井数据", "Neighbouring wells"),
         t2(("井名", "Well"), ("X坐标(m)", "X (m)"), ("Y坐标(m)", "Y (m)")), {}, None),
        (25, ("生产历史", "Production history"), None, {
            0: rate("产量", "Rate"),
            1: rate("产油量(m3/d)", "Oil rate (m3/d)"),
            2: rate("产水量(m3/d)", "Water rate (m3/d)"),
            3: rate("产气量(m3/d)", "Gas rate (m3/d)"),
        }, None),
        (26, ("邻井生产数据", "Production of the neighbouring wells"),
         t2(("井名", "Well"), ("时间(h)", "Time (h)"), ("压力(MPa)", "Pressure (MPa)"), ("产量(m3/d)", "Rate (m3/d)")),
         {}, None),
        (33, ("施工过程", "Operations log"), t2(("日期", "Date"), ("时间", "Time"), ("施工内容", "Operation")), {}, None),
        (35, ("液面测试数据", "Fluid-level surveys"),
         t2(("日期", "Date"), ("时间", "Time"), ("累计时间(h)", "Elapsed time (h)"), ("测试类型", "Kind"),
            ("液面深度(m)", "Fluid level (m)"), ("折算压力(MPa)", "Converted pressure (MPa)")), {}, None),
        (232, ("相对渗透率", "Relative permeability"), None, {
            1: t2(("含水饱和度", "Water saturation"), ("水相相对渗透率", "Water relative permeability"),
                  ("油相相对渗透率", "Oil relative permeability")),
        }, None),
        (233, ("分层数据", "Layer data"), None, {
            0: layers("流体粘度(mPa·s)", "Viscosity (mPa·s)", "分层产量", "Layer rate"),
            1: layers("液体粘度(mPa·s)", "Liquid viscosity (mPa·s)", "分层产液量(m3/d)", "Layer liquid rate (m3/d)"),
            2: layers("气体粘度(mPa·s)", "Gas viscosity (mPa·s)", "分层产气量(m3/d)", "Layer gas rate (m3/d)"),
        }, None),
        (342, ("流压流温梯度", "Flowing pressure and temperature gradients"), gradient, {}, None),
        (343, ("关井前流压流温", "Flowing pressure and temperature before shut-in"), gauge, {}, None),
        (344, ("静压静温梯度", "Static pressure and temperature gradients"), gradient, {}, None),
        (345, ("关井静压静温", "Static pressure and temperature after shut-in"), gauge, {}, None),
        # Result tables: the caption column, the value columns of the methods, the unit.
        (44, ("解释结果参数", "Interpreted parameters"),
         t2(("参数", "Parameter"), ("直角坐标图", "Cartesian plot"), ("线性流图", "Linear-flow plot"),
            ("双线性流图", "Bilinear-flow plot"), ("球面流图", "Spherical-flow plot"), ("双对数图", "Log-log plot"),
            ("半对数图", "Semilog plot"), ("特征分析", "Characteristic analysis"), ("备用", "Spare"),
            ("模型（拟合，结果）", "Model (match, the answer)"), ("单位", "Unit")), {},
         # One answer: the match's; the straight lines of each plot check it.
         (t2(("参数", "Parameter"), ("常规分析（直线检验）", "Conventional analysis (straight-line checks)"),
             ("其他分析", "Other analyses"), ("单位", "Unit")), (0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3))),
        (45, ("解释结果汇总", "Summary of the results"),
         t2(("参数", "Parameter"), ("常规分析（直线检验）", "Conventional analysis (straight-line checks)"),
            ("特征分析", "Characteristic analysis"),
            ("模型（拟合，结果）", "Model (match, the answer)"), ("单位", "Unit")), {}, None),
        (6157, ("压力计算结果", "Reservoir pressure results"),
         t2(("参数", "Parameter"), ("半对数法", "Semilog"), ("Hu法", "Hu"), ("Hassan-Kabir法", "Hassan-Kabir"),
            ("Kuchuk径向流法", "Kuchuk radial flow"), ("Kuchuk线性流法", "Kuchuk linear flow"),
            ("修正Muskat法", "Modified Muskat"), ("单位", "Unit")), {}, None),
        # Methods 87 to 89, 97 and 98: the material-balance average pressure,
        # the drawdown window's reserves, the material balance's reserves, the
        # build-up window's reserves, the ten methods' average pressures.
        (6158, ("平均压力与储量结果", "Average pressure and reserves results"),
         t2(("参数", "Parameter"), ("物质平衡平均压力", "Material-balance average pressure"),
            ("压降储量（Y函数法）", "Drawdown reserves (Y function)"),
            ("物质平衡储量", "Material-balance reserves"),
            ("压力恢复储量", "Build-up reserves"),
            ("十种方法平均压力", "Average pressure (ten methods)"), ("单位", "Unit")), {}, None),
        # Methods 93 to 96: the productivity window's Vogel, Fetkovich,
        # back-pressure and LIT equations.
        (6159, ("产能分析结果", "Productivity results"),
         t2(("参数", "Parameter"), ("Vogel方程", "Vogel"), ("Fetkovich方程", "Fetkovich"),
            ("指数式产能方程", "Back-pressure"), ("二项式产能方程", "LIT"), ("单位", "Unit")), {}, None),
        # The deconvolution run kept in the document: each flow period's rate as
        # measured and as corrected, then the deconvolved response's points
        # (its time, the response and its derivative).
        (6160, ("反褶积结果", "Deconvolution results"),
         t2(("参数", "Parameter"), ("测量产量或Δt", "Measured rate or Δt"),
            ("校正产量或响应", "Corrected rate or response"), ("响应导数", "Response derivative"),
            ("单位", "Unit")), {}, None),
        (6161, ("多井分析结果", "Multi-well results"),
         t2(("参数", "Parameter"), ("直角坐标法", "Cartesian"), ("半对数法", "Semilog"), ("单位", "Unit")), {}, None),
        (6175, ("短期分析结果", "Short-term results"),
         t2(("参数", "Parameter"), ("压降", "Drawdown"), ("压力恢复", "Build-up"),
            ("注入", "Injection"), ("注入后压降", "Fall-off"), ("单位", "Unit")), {}, None),
        (6182, ("干扰试井分析结果", "Interference results"),
         t2(("参数", "Parameter"), ("图版拟合", "Type-curve match"), ("单位", "Unit")), {}, None),
        (6193, ("微注入分析结果", "Micro-injection results"),
         t2(("参数", "Parameter"), ("G函数分析", "G-function analysis"),
            ("闭合后分析", "After-closure analysis"), ("单位", "Unit")), {}, None),
    ]


def table_xml(fluid, lang):
    i = LANGUAGES.index(lang)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<tables>"]

    def columns(titles, positions=None):
        lines.append("    <columns>")
        for n, title in enumerate(titles):
            pairs = [("title", title)]
            if positions is not None:
                pairs.append(("posinband", str(positions[n])))
            lines.append(f"      <column{attrs(pairs)}/>")
        lines.append("    </columns>")

    def record(pairs, selects):
        if not selects:
            lines.append(f"      <record{attrs(pairs)}/>")
            return
        lines.append(f"      <record{attrs(pairs)}>")
        lines.append("        <selects>")
        lines.extend(f'          <select{attrs([("caption", s)])}/>' for s in selects)
        lines.append("        </selects>")
        lines.append("      </record>")

    tables = [(number, caption, ITEM_TITLES[i],
               [([("id", rid), ("c1", ""), ("c2", text[i]), ("c4", unit),
                  ("c5", "True" if editable else "False"), ("type", kind)], selects)
                for rid, kind, editable, unit, text, selects in records])
              for number, caption, records in item_tables(fluid, lang)]
    # A memo table holds one record, captioned by "c1"; the test purpose offers choices.
    tables += [(number, caption, MEMO_TITLES[i],
                [([("id", "1"), ("c1", caption[i]), ("c2", ""), ("c4", ""), ("c5", "True"),
                   ("type", "tp_string")], PURPOSES[i] if number == 1 else None)])
               for number, caption in MEMO_TABLES]
    for number, caption, titles, records in tables:
        lines.append(f'  <table{attrs([("id", str(number)), ("caption", caption[i])])}>')
        columns(titles)
        lines.append("    <records>")
        for pairs, selects in records:
            record(pairs, selects)
        lines.append("    </records>")
        lines.append("  </table>")

    for number, caption, titles, variants, bands in record_tables():
        lines.append(f'  <table{attrs([("id", str(number)), ("caption", caption[i])])}>')
        if titles is not None:
            columns(titles[i], bands[1] if bands else None)
        else:
            lines.append("    <columns>")
            for variant, vtitles in variants.items():
                lines.append(f'      <variant{attrs([("id", str(variant))])}>')
                lines += [f'        <column{attrs([("title", t)])}/>' for t in vtitles[i]]
                lines.append("      </variant>")
            lines.append("    </columns>")
        if bands:
            lines.append("    <bands>")
            lines += [f'      <band{attrs([("caption", b)])}/>' for b in bands[0][i]]
            lines.append("    </bands>")
        lines.append("  </table>")
    lines.append("</tables>")
    return "\n".join(lines) + "\n"


def state_text(comment):
    return f"; {comment}\n" + MARK


def report_files(plot_titles, generated):
    """The files of the report sets, by path below data/. plot_titles(lang) gives the
    plot titles by abbreviation; generated(source) the generator's header line."""
    files = {}
    src = generated("tools/dataset/report_templates.py")
    for lang in LANGUAGES:
        titles = plot_titles(lang)
        files[f"Report/{lang}/Additional_Info.ini"] = state_text(
            "The additional report information; the program writes the user's copy.")
        for kind, fluids in SETS.items():
            for fluid in fluids:
                base = f"Report/{lang}/{fluid}/{kind}"
                files[f"{base}_tree.xml"] = tree_xml(kind, fluid, lang, titles).replace(
                    "<root>", f"<!-- {esc(src)} -->\n<root>", 1)
                files[f"{base}_table.xml"] = table_xml(fluid, lang).replace(
                    "<tables>", f"<!-- {esc(src)} -->\n<tables>", 1)
                files[f"{base}_content.srpt"] = state_text(
                    "The saved state of the report; the program writes the user's copy.")
    return files
