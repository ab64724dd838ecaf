#!/usr/bin/python3
"""Writes the program's help pages: data/help/<page> (Chinese) and
data/help/english/<page> (English), one page per window or analysis with a help
button under the page name its form opens, and the contents page index.html.
The pictures are the program's own screenshots (docs/screenshots), copied to
data/help/images.

    /usr/bin/python3 tools/help/make_help.py [--check]

--check only verifies that the pages and pictures in data/ are those this
script writes (exit 1 otherwise).
"""

import html
import pathlib
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
HELP = ROOT / "data" / "help"
SHOTS = ROOT / "docs" / "screenshots"

# Each page: file name, picture (a screenshot's base name), and per language a
# title, what the window is for, its inputs, its steps and its results.
PAGES = [
    {
        "file": "1.数据接收.html", "picture": "reception-window",
        "zh": {
            "title": "数据接收",
            "purpose": "把压力计或流量计记录的文本文件或工作簿读入当前文档，成为测试数据。",
            "inputs": ["数据文件：文本（空格、制表符或逗号分隔）、.xls 或 .xlsx 工作簿。",
                       "每列的参数与单位：时间（h、min、s 或日期时间）、压力（MPa、kPa、psi 等）、温度、产量。",
                       "起始行与结束行：只读入这两行之间的数据。"],
            "steps": ["在“数据管理”中点“加载数据”，再点“导入数据”选择文件。",
                      "点每列的列头，在“设置列属性”中选择参数和单位（见 <a href=\"215.htm\">单位选择</a>）。",
                      "需要时用“数据变换”改写一列（见 <a href=\"1.1数据变换.html\">数据变换</a>）。",
                      "点“确定”保存：数据换算到内部单位后写入文档。"],
            "results": ["文档中的测试数据集（时间 h，压力 MPa，产量 m³/d），列在测试数据管理窗口里。"],
        },
        "en": {
            "title": "Data reception",
            "purpose": "Reads a gauge's or flow meter's record from a text file or a workbook into the document as test data.",
            "inputs": ["The data file: text (separated by blanks, tabs or commas), an .xls or .xlsx workbook.",
                       "The quantity and unit of each column: time (h, min, s or date and time), pressure (MPa, kPa, psi ...), temperature, rates.",
                       "The first and last row: only the rows between them are read."],
            "steps": ["In the data manager press \"New data\", then \"Import\" and choose the file.",
                      "Click each column's header and choose its quantity and unit (see <a href=\"215.htm\">unit choice</a>).",
                      "Rewrite a column with the data transform where needed (see <a href=\"1.1数据变换.html\">data transform</a>).",
                      "Press OK to store: the values are converted to the internal units and written into the document."],
            "results": ["The document's test data sets (time h, pressure MPa, rates m³/d), listed in the test-data manager."],
        },
    },
    {
        "file": "1.1数据变换.html", "picture": "reception-window",
        "zh": {
            "title": "数据变换",
            "purpose": "按 Y = (a/b)·X^c + d 改写数据接收窗口中某一列的一段数据，例如换算表压与绝压或改正刻度。",
            "inputs": ["变换内容：要改写的列。", "初始行与末值行（从 1 起，顺序颠倒时自动对调）。",
                       "系数 a、b、c、d；b 不能为 0。"],
            "steps": ["在数据接收窗口点“数据变换”。", "选择列与行的范围，填写系数。", "点“确定”：所选行的每个值 X 变为 (a/b)·X^c + d，预览随之更新。"],
            "results": ["改写后的列（单位不变）。b 为 0 或不是数字时不做任何改动。"],
        },
        "en": {
            "title": "Data transform",
            "purpose": "Rewrites a range of one column of the data reception window as Y = (a/b)·X^c + d, for instance gauge to absolute pressure or a scale correction.",
            "inputs": ["The column to transform.", "The first and last row (from 1; given the wrong way round they are swapped).",
                       "The coefficients a, b, c and d; b must not be 0."],
            "steps": ["In the data reception window press \"Transform\".", "Choose the column and the rows, enter the coefficients.",
                      "Press OK: every value X of the rows becomes (a/b)·X^c + d, and the preview follows."],
            "results": ["The rewritten column (its unit unchanged). With b 0 or not a number nothing changes."],
        },
    },
    {
        "file": "215.htm", "picture": "reception-window",
        "zh": {
            "title": "数据接收--单位选择",
            "purpose": "为数据接收窗口中的一列指定参数、单位和换算系数。",
            "inputs": ["参数名称：时间、压力、温度、产量等，或“不使用”。", "单位：所选参数可用的单位，系数随单位自动填入。"],
            "steps": ["点数据列的列头打开本窗口。", "选中参数所在行，在“单位”列选择单位。", "点“确定”或双击该行。"],
            "results": ["列头显示所选参数与单位；读入时按系数换算到内部单位（时间 h，压力 MPa）。选择“不使用”的列不读入。"],
        },
        "en": {
            "title": "Data reception: unit choice",
            "purpose": "Gives a column of the data reception window its quantity, unit and scale factor.",
            "inputs": ["The parameter: time, pressure, temperature, a rate ..., or \"not used\".", "The unit: the units of that parameter; the factor follows the unit."],
            "steps": ["Click a data column's header to open this window.", "Select the parameter's row and choose the unit in its unit cell.", "Press OK or double-click the row."],
            "results": ["The column header shows the parameter and unit; on import the values are converted by the factor into the internal units (time h, pressure MPa). A column marked \"not used\" is not read."],
        },
    },
    {
        "file": "3.井信息.html", "picture": "well-form",
        "zh": {
            "title": "井信息",
            "purpose": "录入被测井的基本信息与测试信息，是后续分析和报告的依据。",
            "inputs": ["井名、油田、井型（直井、水平井、压裂井等）。", "井筒半径 rw（m）、测试层位、射孔井段、测试日期。"],
            "steps": ["在“数据管理”选项卡点“井信息”。", "填写各项，带星号的为必填项。", "点“确定”：检查全部通过后一次写入文档。"],
            "results": ["文档的井基本数据；井筒半径用于无因次量和表皮计算。缺项或不合理的值会被指出并定位到该输入框。"],
        },
        "en": {
            "title": "Well information",
            "purpose": "Enters the tested well's basic and test data, on which the analyses and the report rest.",
            "inputs": ["Well name, field, well kind (vertical, horizontal, fractured ...).", "Well radius rw (m), tested interval, perforations, test date."],
            "steps": ["On the data tab press \"Well information\".", "Fill in the fields; those marked with a star are required.", "Press OK: once every field passes its check, all are written into the document at once."],
            "results": ["The document's well data; the well radius enters the dimensionless groups and the skin. A missing or unreasonable value is named and its field gets the focus."],
        },
    },
    {
        "file": "4.储层、流体类型.html", "picture": "fluid-form-oil",
        "zh": {
            "title": "储层、流体类型",
            "purpose": "录入储层参数与流体类型及其物性，供单位换算、拟压力和各种分析使用。",
            "inputs": ["有效厚度 h（m）、孔隙度 φ、综合压缩系数 Ct（1/MPa）、原始地层压力 pi（MPa）、地层温度（℃）。",
                       "流体类型：油、气、水或多相；体积系数 B、粘度 μ（mPa·s）、气体相对密度等，可由关联式计算。"],
            "steps": ["在“数据管理”选项卡点“性质参数”。", "选择流体类型，填写或计算物性。", "点“确定”：气井同时建立拟压力表。"],
            "results": ["文档的储层与流体参数；气井的规整化拟压力表：以原始地层压力下的 μg·Bg 规整化的拟压力，单位为拟压力的 MPa，只画在拟压力坐标上。气井分析中读到或输入的每个压力（pi、p*、拟合窗口的行、标注、结果表和报告表）都是压力，单位 MPa（英制为 psi）。计算失败时保留原值并说明原因。",
                        "“标准状况”：气体产量、Bg 和标准状况密度所依据的温度和压力（默认 20 °C、0.101325 MPa；可选 60 °F、14.696 psia）。随文档保存；接受 0 至 40 °C、0.09 至 0.11 MPa。",
                        "未勾选“计算”的气体性质为原始地层压力下的值：分析在该压力下使用它，拟压力表沿用相关式随压力的变化。超出相关式在原始地层压力下的值的一半至两倍的输入会被拒绝。常规压力在井信息中选择。"],
        },
        "en": {
            "title": "Reservoir and fluid",
            "purpose": "Enters the reservoir data and the fluid kind with its properties, used by the unit conversions, the pseudo-pressure and every analysis.",
            "inputs": ["Net thickness h (m), porosity φ, total compressibility Ct (1/MPa), initial pressure pi (MPa), temperature (°C).",
                       "The fluid: oil, gas, water or several phases; volume factor B, viscosity μ (mPa·s), gas gravity ..., entered or computed from correlations."],
            "steps": ["On the data tab press \"Properties\".", "Choose the fluid kind, enter or compute its properties.", "Press OK: for a gas well the pseudo-pressure table is built as well."],
            "results": ["The document's reservoir and fluid data; for gas the normalised pseudo-pressure table: pseudo-pressures normalised by μg·Bg at the initial pressure, in MPa of pseudo-pressure, drawn only on the pseudo-pressure axes. Every pressure of a gas analysis that you read or type (pi, p*, the matching window's rows, notes, result and report tables) is a pressure in MPa (psi in field units). A failed computation keeps the values as they were and says why.",
                        "\"Standard conditions\": the temperature and pressure at which the gas rates, Bg and the densities at standard conditions are stated (20 °C and 0.101325 MPa by default; 60 °F and 14.696 psia offered). The pair is stored with the document; 0 to 40 °C and 0.09 to 0.11 MPa are accepted.",
                        "A gas property whose \"Calc.\" is not ticked is a value at the initial pressure: the analyses use it there, and the pseudo-pressure table keeps the correlations' change with pressure. A value outside half to twice the correlation's at the initial pressure is refused. Plain pressure is chosen in the well form."],
        },
    },
    {
        "file": "5.数据预处理.html", "picture": "rate-editor",
        "zh": {
            "title": "数据预处理：井流量变化数据",
            "purpose": "编辑井的产量历史：每个流动段的结束时间和该段的产量，决定流动期的划分。",
            "inputs": ["每行一个流动段：结束时间（h）、产量（m³/d，注入井为负值）、含水率、气油比等。",
                       "也可从文本文件导入，或导出为文本文件。"],
            "steps": ["在预处理或诊断工具栏点“井流量变化数据”。", "添加、插入或删除行，或导入文件；点产量或压力列头可换单位（见 <a href=\"28.htm\">产量单位</a>、<a href=\"217.htm\">压力单位</a>）。",
                      "点“确定”保存。时间不能重复，第一行为开始时间。"],
            "results": ["文档的产量历史；流动期按产量变化划分，并对齐到最近的压力采样点。"],
        },
        "en": {
            "title": "Pre-processing: the rate history",
            "purpose": "Edits the well's rate history: the end time of each flow period and its rate, which divide the test into flow periods.",
            "inputs": ["One row per flow period: end time (h), rate (m³/d, negative for an injector), water cut, gas-oil ratio ...",
                       "The rows may be imported from a text file, or exported to one."],
            "steps": ["On the pre-processing or diagnosis bar press \"Rate history\".", "Add, insert or delete rows, or import a file; click the rate or pressure header to change its unit (see <a href=\"28.htm\">rate unit</a>, <a href=\"217.htm\">pressure unit</a>).",
                      "Press OK to store. Times must not repeat; the first row is the start time."],
            "results": ["The document's rate history; the flow periods follow its rate changes, lined up with the nearest pressure samples."],
        },
    },
    {
        "file": "28.htm", "picture": "rate-editor",
        "zh": {
            "title": "井流量变化单位选择：产量",
            "purpose": "把产量历史的产量列换算到另一单位。",
            "inputs": ["目标单位：m³/d、t/d、bbl/d 等。", "质量单位（t/d）需要液体密度（g/cm³，大于 0）。"],
            "steps": ["在产量历史编辑器中点产量列的列头。", "选择单位，需要时填写密度。", "点“确定”。"],
            "results": ["产量列按新单位显示；文档中仍以 m³/d 保存。"],
        },
        "en": {
            "title": "Rate history unit: rate",
            "purpose": "Converts the rate column of the rate history to another unit.",
            "inputs": ["The unit: m³/d, t/d, bbl/d ...", "A mass unit (t/d) needs the liquid density (g/cm³, above 0)."],
            "steps": ["Click the rate column's header in the rate-history editor.", "Choose the unit and enter the density where asked.", "Press OK."],
            "results": ["The rate column in the new unit; the document keeps m³/d."],
        },
    },
    {
        "file": "217.htm", "picture": "rate-editor",
        "zh": {
            "title": "井流量变化单位选择：压力",
            "purpose": "把产量历史中的压力列换算到另一单位。",
            "inputs": ["目标单位：MPa、kPa、psi、atm 等。"],
            "steps": ["在产量历史编辑器中点压力列的列头。", "选择单位。", "点“确定”。"],
            "results": ["压力列按新单位显示；文档中仍以 MPa 保存。"],
        },
        "en": {
            "title": "Rate history unit: pressure",
            "purpose": "Converts the pressure column of the rate history to another unit.",
            "inputs": ["The unit: MPa, kPa, psi, atm ..."],
            "steps": ["Click the pressure column's header in the rate-history editor.", "Choose the unit.", "Press OK."],
            "results": ["The pressure column in the new unit; the document keeps MPa."],
        },
    },
    {
        "file": "210.htm", "picture": "preprocessing-toolbar",
        "zh": {
            "title": "输入流量",
            "purpose": "在预处理图上选点划分流动段时，输入所选点之前的流动段的产量。",
            "inputs": ["产量及其单位（m³/d、t/d 等）。"],
            "steps": ["在预处理图上用“选点划分流动段”点选产量变化的时刻。", "在本窗口输入该段的产量并选择单位。", "点“确定”。"],
            "results": ["产量历史中增加一行（时间 h，产量换算为 m³/d）。"],
        },
        "en": {
            "title": "Enter the rate",
            "purpose": "While flow periods are marked by points on the pre-processing plot, enters the rate of the period before the point picked.",
            "inputs": ["The rate and its unit (m³/d, t/d ...)."],
            "steps": ["Pick the time of a rate change on the pre-processing plot with \"Mark periods by points\".", "Enter that period's rate here and choose its unit.", "Press OK."],
            "results": ["A new row of the rate history (time h, the rate converted to m³/d)."],
        },
    },
    {
        "file": "64.htm", "picture": "pressure-select",
        "zh": {
            "title": "地层平均压力计算（压力选择）",
            "purpose": "由压力恢复的半对数直线，用十种方法计算地层平均压力；压力恢复速度法另需输入压力恢复速度。",
            "inputs": ["试井分析中已计算的半对数直线（斜率 MPa/周期、截距及其渗透率）。", "井和储层参数：泄油面积（m²）、形状系数 CA、孔隙度、有效厚度（m）等，各方法只用其所需。",
                       "压力恢复速度法：压力恢复速度（MPa/h，大于 0）。"],
            "steps": ["在“试井分析”页“专项分析”组点“地层压力计算”。", "勾选要计算的方法。", "点“计算”；压力恢复速度法会先弹出本窗口，输入压力恢复速度后点“确定”。"],
            "results": ["每种方法一行：平均地层压力（MPa）；缺少所需参数的方法在其行中写明缺少哪一项，不作计算。"],
        },
        "en": {
            "title": "Average reservoir pressure (pressure choice)",
            "purpose": "Computes the average reservoir pressure by ten methods from the semi-log line of a buildup; the recovery-velocity method also asks for the rate of pressure recovery.",
            "inputs": ["The semi-log line calculated in the analysis (slope MPa/cycle, intercept and its permeability).", "Well and reservoir values: drainage area (m²), shape factor CA, porosity, net thickness (m) ..., each method reading only what it needs.",
                       "The recovery-velocity method: the rate of pressure recovery (MPa/h, above 0)."],
            "steps": ["On the \"Well test analysis\" page, group \"Special analyses\", press the average-pressure button.", "Tick the methods to compute.", "Press \"Calculate\"; the recovery-velocity method first opens this window: enter the rate of recovery and press OK."],
            "results": ["One line per method: the average reservoir pressure (MPa); a method whose input is missing names it in its line and computes nothing."],
        },
    },
    {
        "file": "6.1坐标变换选择.html", "picture": "coordinate-select",
        "zh": {
            "title": "坐标变换选择",
            "purpose": "选择分析图的时间函数（时钟）。同一流动期在各时钟上都是同一个视图：切换时钟保留拟合、图片和结果，流动段按原来的点在新时钟上重新回归，理论曲线画在新时钟上。",
            "inputs": [
                "Δt（时间坐标）：本流动期开始以来的时间。恢复期只在Δt远小于生产时间tp时适用（MDH法）。",
                "(tp+Δt)/Δt（Horner坐标）：Horner比值，tp为当量生产时间Np/q；横轴向右递减，直线外推到比值1得外推压力p*。",
                "Δte（当量时间坐标）：Agarwal当量时间tp·Δt/(tp+Δt)，单一产量后的恢复在此时钟上与压降相同；单一产量后的恢复期默认使用此时钟。",
                "tsup（叠加时间坐标）：全部产量历史的叠加时间，无量纲，关井无限长时为1，直线在此处的值为p*。",
                "tesup（叠加当量时间坐标）：叠加当量时间，单位小时；多个产量后的恢复在径向流时导数水平；多产量后的恢复期默认使用此时钟。",
            ],
            "steps": ["在分析工具栏点“坐标”。", "选择时钟：各图立即按新时钟重画；Horner图用于关井期，叠加时钟需要本期以前的产量历史，否则会说明原因并保持原时钟。"],
            "results": ["当前流动期的点和理论曲线在新时钟上重画；已放置的流动段在新时钟上给出k、S、p*和p1h。"],
        },
        "en": {
            "title": "Coordinate system",
            "purpose": "Chooses the time function (the clock) of the analysis plots. Each clock is a view of the same period: a switch keeps the match, its pictures and results; the flow segments keep their points and are fitted again on the new clock, and the model curve is drawn on it.",
            "inputs": [
                "Δt (elapsed time): the time since the period began. A buildup reads on it only while Δt is small beside the producing time tp (MDH).",
                "(tp+Δt)/Δt (Horner time): the Horner ratio, tp the equivalent producing time Np/q; the axis decreases to the right, and the line extrapolated to a ratio of 1 gives p*.",
                "Δte (equivalent time): Agarwal's equivalent time tp·Δt/(tp+Δt), on which a buildup after one rate reads like a drawdown; a buildup after one rate opens on it.",
                "tsup (superposition time): the superposition time of the whole rate history, a number without unit that reaches 1 at an infinite shut-in, where the line gives p*.",
                "tesup (superposition equivalent time): in hours; the log-log derivative of a buildup after several rates is flat in radial flow on it, and such a buildup opens on it.",
            ],
            "steps": ["On the analysis bar press \"Coordinates\".", "Choose the clock: the plots are drawn on it at once. The Horner plot is for a shut-in and the superposition clocks need the rates before the period; otherwise the reason is given and the clock stays."],
            "results": ["The period's points and the model curve on the new clock; the flow segments placed give their k, S, p* and p1h on it."],
        },
    },
    {
        "file": "42.htm", "picture": "segment-select",
        "zh": {
            "title": "流动段选择",
            "purpose": "选择当前模型的当前流动段（如径向流、线性流、边界），以便在其专用图上拟合直线。",
            "inputs": ["流动段：当前模型的各流动段。"],
            "steps": ["在直线分析工具栏点“流动段选择”。", "选择流动段：对应的专用图随即显示。", "在图上点两次确定直线段的起点和终点（取离点击处最近的数据点，首末点均可），点“确定”。少于三个点、斜率为零或方向与本期压力相反的直线会被拒绝并说明原因；双对数导数不在径向流水平10%以内的径向流段会先给出警告。"],
            "results": ["该流动段的直线（画过该段并延伸）及其斜率、截距和由其算出的渗透率、表皮、外推压力p*、1小时压力p1h等（单位随所选单位制），显示在图上的结果框中；结果表注明各结果来自哪张图和哪个时钟，拟合结果为最终答案。"],
        },
        "en": {
            "title": "Flow segment",
            "purpose": "Chooses the current flow segment of the model (radial flow, linear flow, a boundary ...) whose straight line is fitted on its own plot.",
            "inputs": ["The flow segment: the segments of the current model."],
            "steps": ["On the straight-line bar press \"Flow segment\".", "Choose a segment: its plot shows.", "Click the first and last point of the straight part on the plot (the data point nearest each click is taken, the first and the last included), then press OK. A line of fewer than three points, without slope or against the period's pressure is refused with the reason; a radial-flow segment whose log-log derivative is not within 10 % of its level is warned about first."],
            "results": ["The segment's line, drawn over it and beyond, with its slope, intercept and the permeability, skin, p* and p1h computed from them, in the chosen unit system, in the plot's result box; the results table says from which plot and clock each comes, and the match's results are the answer."],
        },
    },
    {
        "file": "7.模型选择.html", "picture": "model-selection",
        "zh": {
            "title": "模型选择与参数编辑",
            "purpose": "选择井、储层和边界模型，并编辑模型参数的数值，供理论曲线、拟合和试井设计使用。",
            "inputs": ["模型：井型、储层类型、边界类型的组合。",
                       "参数：渗透率 K（公制 µm²，英制 mD，随所选单位制）、表皮系数 S、井筒储集系数 C（m³/MPa）、边界距离（m）等。"],
            "steps": ["在分析选项卡点“模型选择”，选定模型。", "在参数编辑器中逐项填写数值。", "点“确定”：全部检查通过后才写入。"],
            "results": ["当前模型及其参数；双对数图上画出模型曲线。不合理的值会说明原因且不写入。"],
        },
        "en": {
            "title": "Model choice and parameters",
            "purpose": "Chooses the well, reservoir and boundary model and edits its parameter values, for the type curves, the matching and the test design.",
            "inputs": ["The model: a combination of well, reservoir and boundary kinds.",
                       "The parameters: permeability K (µm² in metric units, mD in field units, as the chosen unit system shows it), skin S, wellbore storage C (m³/MPa), boundary distances (m) ..."],
            "steps": ["On the analysis tab press \"Model\" and choose the model.", "Enter each value in the parameter editor.", "Press OK: nothing is written until every row passes."],
            "results": ["The current model with its values; its curves on the log-log plot. An unreasonable value is named and nothing is written."],
        },
    },
    {
        "file": "12.剖面分析.html", "picture": "profile",
        "zh": {
            "title": "剖面分析",
            "purpose": "分析流压、流温梯度和液面等剖面资料，求各相的压力梯度和界面深度。",
            "inputs": ["剖面数据：深度（m）与压力（MPa）、温度（℃）的测点。", "要拟合的深度段。"],
            "steps": ["在分析选项卡打开“剖面分析”。", "选择数据，在图上选定各段的测点。", "查看每段的梯度与交点。"],
            "results": ["各段梯度（MPa/100 m）、流体密度（g/cm³）和相界面深度（m）。"],
        },
        "en": {
            "title": "Profile analysis",
            "purpose": "Analyses flowing pressure and temperature surveys and fluid levels: the gradient of each phase and the depths of the contacts.",
            "inputs": ["The survey: depth (m) against pressure (MPa) and temperature (°C).", "The depth ranges to fit."],
            "steps": ["On the analysis tab open \"Profile\".", "Choose the data and pick each range's points on the plot.", "Read each range's gradient and the crossings."],
            "results": ["The gradient of each range (MPa/100 m), the fluid density (g/cm³) and the contact depths (m)."],
        },
    },
    {
        "file": "15.试井设计.html", "picture": "design-window",
        "zh": {
            "title": "试井设计",
            "purpose": "在测试之前用选定的模型预测压力响应，确定所需的测试时间和仪器精度。",
            "inputs": ["模型与参数（见 <a href=\"7.模型选择.html\">模型选择</a>）。", "计划的产量历史（h，m³/d）与压力计分辨率（MPa）。"],
            "steps": ["在分析选项卡点“试井设计”。", "填写产量历史和参数。", "点“计算”：画出预测的压力史和双对数曲线。"],
            "results": ["预测压力（MPa）与压力导数；各流动段出现的时间（h），据此确定关井时间。"],
        },
        "en": {
            "title": "Well-test design",
            "purpose": "Forecasts the pressure response of a chosen model before the test, to fix the test's length and the gauge resolution it needs.",
            "inputs": ["The model and its values (see <a href=\"7.模型选择.html\">model choice</a>).", "The planned rate history (h, m³/d) and the gauge resolution (MPa)."],
            "steps": ["On the analysis tab press \"Design\".", "Enter the rate history and the values.", "Press \"Compute\": the forecast pressure history and log-log curves are drawn."],
            "results": ["The forecast pressure (MPa) and derivative; the times (h) at which each flow regime shows, from which the shut-in time follows."],
        },
    },
    {
        "file": "16.报告输出.html", "picture": "report-additional-info",
        "zh": {
            "title": "报告输出",
            "purpose": "选择报告内容并填写附加信息，输出 Word 文档（.docx）格式的试井解释报告。",
            "inputs": ["报告章节与图表的勾选。", "附加信息：施工单位、解释人员、结论与建议等。"],
            "steps": ["在报告选项卡打开报告窗口，勾选章节。", "填写附加信息。", "点“输出”，选择文件名。"],
            "results": ["试井解释报告（.docx），包含井和储层数据、分析图、解释结果及其单位。"],
        },
        "en": {
            "title": "Report",
            "purpose": "Chooses the report's contents, takes the additional information and writes the well-test report as a Word document (.docx).",
            "inputs": ["The chapters and plots ticked.", "Additional information: contractor, interpreter, conclusions and recommendations ..."],
            "steps": ["Open the report window on the report tab and tick the chapters.", "Enter the additional information.", "Press \"Export\" and choose the file name."],
            "results": ["The well-test report (.docx) with the well and reservoir data, the plots, the results and their units."],
        },
    },
    {
        "file": "216.htm", "picture": "shape-picker",
        "zh": {
            "title": "形状因子选择",
            "purpose": "按泄油面积的形状和井的位置选择 Dietz 形状因子 CA，用于平均地层压力和拟稳态分析。",
            "inputs": ["泄油区的形状与井位：图中的 20 种情形。"],
            "steps": ["在井信息窗口点形状因子旁的按钮。", "点选与实际最接近的图形（再点一次取消）。", "点“确定”。"],
            "results": ["形状因子 CA（无因次）。未选择时取圆形中心井的 31.62。"],
        },
        "en": {
            "title": "Shape factor",
            "purpose": "Chooses the Dietz shape factor CA from the drainage area's shape and the well's place, for the average pressure and the pseudo-steady-state analysis.",
            "inputs": ["The drainage shape and the well's place: the 20 cases drawn."],
            "steps": ["Press the button beside the shape factor in the well information window.", "Click the case nearest to the real one (a second click clears it).", "Press OK."],
            "results": ["The shape factor CA (dimensionless). With none chosen, 31.62 (a well at the centre of a circle)."],
        },
    },
]

CONTENTS = {
    "zh": {"title": "Tavix 试井解释平台帮助",
           "intro": "Tavix 用于压力恢复、压降、注入和干扰等试井资料的解释：导入压力和产量记录，预处理，在双对数图和各种专用图上诊断流动段，选择解析模型并手动或自动拟合，进行常规分析和特殊测试分析，设计试井并输出 Word 报告。",
           "flow": ["文件管理：新建、打开、保存、打印图形和导出图片。", "数据管理：井信息、性质参数、测试数据的接收与管理、预处理。",
                    "模型诊断与分析：选择流动期，在双对数图上诊断，选择模型，拟合。", "报告：选择内容并输出报告。"],
           "list": "各窗口的帮助", "flowTitle": "工作流程", "key": "在任何带“帮助”按钮的窗口中按 F1 即打开该窗口的帮助。"},
    "en": {"title": "Tavix well-test analysis: help",
           "intro": "Tavix interprets buildup, drawdown, injection and interference tests: import the pressure and rate records, pre-process them, diagnose the flow regimes on the log-log and specialised plots, choose an analytical model and match it by hand or automatically, run the conventional and special-test analyses, design a test and write the Word report.",
           "flow": ["File: new, open, save, print a plot and export its picture.", "Data: well information, properties, receiving and managing the test data, pre-processing.",
                    "Diagnosis and analysis: choose the flow period, diagnose on the log-log plot, choose the model, match.", "Report: choose the contents and write the report."],
           "list": "Help of each window", "flowTitle": "Workflow", "key": "In any window with a Help button, F1 opens that window's help."},
}

LABELS = {
    "zh": {"purpose": "用途", "inputs": "输入", "steps": "步骤", "results": "结果与单位", "contents": "目录", "picture": "窗口图"},
    "en": {"purpose": "What it is for", "inputs": "Inputs", "steps": "Steps", "results": "Results and units", "contents": "Contents", "picture": "The window"},
}

STYLE = ("body { font-family: sans-serif; margin: 12px; } h1 { font-size: 20px; color: #1a3c6e; } "
         "h2 { font-size: 15px; color: #1a3c6e; margin-top: 14px; } li { margin: 3px 0; }")


def page_html(lang, title, body, to_contents):
    top = "" if not to_contents else f'<p><a href="index.html">{LABELS[lang]["contents"]}</a></p>'
    code = "zh-CN" if lang == "zh" else "en"
    return (f'<!DOCTYPE html>\n<html lang="{code}">\n<head>\n<meta charset="utf-8">\n'
            f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{top}"
            f"<h1>{html.escape(title)}</h1>\n{body}</body>\n</html>\n")


def items(values):
    return "<ul>\n" + "".join(f"<li>{v}</li>\n" for v in values) + "</ul>\n"


def image(lang, picture):
    suffix = "chinese" if lang == "zh" else "english"
    prefix = "images/" if lang == "zh" else "../images/"
    return f'<p><img src="{prefix}{picture}-{suffix}.png" width="640" alt="{picture}"></p>\n'


def build():
    """The files to write: relative path -> bytes."""
    out = {}
    for lang, folder in (("zh", ""), ("en", "english/")):
        L = LABELS[lang]
        for p in PAGES:
            t = p[lang]
            body = (f"<h2>{L['purpose']}</h2>\n<p>{t['purpose']}</p>\n"
                    f"<h2>{L['picture']}</h2>\n{image(lang, p['picture'])}"
                    f"<h2>{L['inputs']}</h2>\n{items(t['inputs'])}"
                    f"<h2>{L['steps']}</h2>\n<ol>\n" + "".join(f"<li>{s}</li>\n" for s in t["steps"]) +
                    f"</ol>\n<h2>{L['results']}</h2>\n{items(t['results'])}")
            out[folder + p["file"]] = page_html(lang, t["title"], body, True).encode()
        c = CONTENTS[lang]
        links = [f'<a href="{html.escape(p["file"])}">{html.escape(p[lang]["title"])}</a>' for p in PAGES]
        body = (f"<p>{c['intro']}</p>\n{image(lang, 'main-window')}<h2>{c['flowTitle']}</h2>\n{items(c['flow'])}"
                f"<h2>{c['list']}</h2>\n{items(links)}<p>{c['key']}</p>\n")
        out[folder + "index.html"] = page_html(lang, c["title"], body, False).encode()
    pictures = {p["picture"] for p in PAGES} | {"main-window"}
    for picture in sorted(pictures):
        for suffix in ("chinese", "english"):
            name = f"{picture}-{suffix}.png"
            out["images/" + name] = (SHOTS / name).read_bytes()
    return out


def main():
    files = build()
    if "--check" in sys.argv[1:]:
        stale = [name for name, data in files.items()
                 if not (HELP / name).is_file() or (HELP / name).read_bytes() != data]
        for name in stale:
            print("stale or missing:", HELP / name)
        return 1 if stale else 0
    if HELP.exists():
        shutil.rmtree(HELP)
    for name, data in files.items():
        target = HELP / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
    print(f"{len(files)} files written under {HELP}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
