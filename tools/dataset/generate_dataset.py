#!/usr/bin/python3
"""Writes the generated files of the program data set under data/Config from the
tables they are derived from, so that the two never drift apart:

  tools/dataset/params.tsv            -> Config/paramSymbol.ini
  tools/dataset/ranges.tsv               (its [paramRange], with the kinds' ranges)
                                         Config/Unit/StandUnit.ini, FieldUnit.ini
                                         Config/language/<lang>/ParamName.ini
  model/framework/data/models.tsv     -> Config/language/<lang>/ModelName.ini
  model/framework/data/model_names_zh.tsv (Chinese names of the member tables;
                                          English names composed from the code)
  model/framework/src/FlowSegmentKinds.cpp
                                      -> Config/language/<lang>/FlowSegmentName.ini
  tools/dataset/messages.tsv          -> Config/language/<lang>/MessageName.ini
  tools/dataset/report_templates.py   -> the report template sets under data/Report
  the test-data tables in this script -> Config/TestDataParamSelectList.ini,
                                         Config/Unit/TestDataParamListUnit.cfg and
                                         Config/language/<lang>/TestDataName.ini
  the tables in this script           -> the coordinate titles (Coordinate<N>.ini in
                                         Coordinate, GasCoordinate and
                                         GasPseudoTimeCoordinate), SeriesName,
                                         CoordinateTypeName, CoordinateSymbol,
                                         CharacterDotName, zhtzCharacterDotName,
                                         ChartSubTitleName, DataEditChartTitles
                                         and WellTypeSetting of each language

Run it from anywhere: /usr/bin/python3 tools/dataset/generate_dataset.py
With --check it writes nothing and fails when a generated file is out of date.
Every file is written as UTF-8 without a byte-order mark.
"""

import argparse
import re
import sys
from pathlib import Path

from report_templates import report_files

ROOT = Path(__file__).resolve().parents[2]
HERE = ROOT / "tools" / "dataset"
CONFIG = ROOT / "data" / "Config"
LANGUAGES = ("chinese", "english")

# ---- Units ---------------------------------------------------------------------
#
# Conversion constants (exact where the definition is exact):
#   1 psi = 6894.757293168 Pa (0.45359237 kg x 9.80665 m/s2 / 0.0254^2 m2)
#   1 bbl = 0.158987294928 m3 (42 US gallons of 231 in3)
#   1 ft  = 0.3048 m
#   1 darcy = 9.869233e-13 m2; 1 cp = 1 mPa s
PSI_PER_MPA = 1e6 / 6894.757293168
BBL_PER_M3 = 1.0 / 0.158987294928
FT_PER_M = 1.0 / 0.3048
MD_PER_UM2 = 1e-12 / 9.869233e-13 * 1000.0
FT2_PER_M2 = FT_PER_M**2
SCF_PER_STB_PER_M3_PER_M3 = (FT_PER_M**3) / BBL_PER_M3
MSCF_PER_M3 = FT_PER_M**3 / 1000.0

# kind: (label in internal units, field factor, field label, min, max, decimals)
# display value = internal value x factor (+ the kind's field offset, FIELD_OFFSETS).
UNIT_KINDS = {
    "none": ("", 1.0, "", 0.0, 1e10, 4),
    "int": ("", 1.0, "", 0.0, 1e6, 0),
    "frac": ("", 1.0, "", 0.0, 1.0, 4),
    "p": ("MPa", PSI_PER_MPA, "psi", 0.0, 200.0, 4),
    "dp": ("MPa", PSI_PER_MPA, "psi", 0.0, 200.0, 4),
    "slope": ("MPa/cycle", PSI_PER_MPA, "psi/cycle", -1000.0, 1000.0, 4),
    "pgrad": ("MPa/m", PSI_PER_MPA / FT_PER_M, "psi/ft", 0.0, 10.0, 6),
    "q": ("m3/d", BBL_PER_M3, "STB/d", 0.0, 1e7, 2),
    # Gas rates at standard conditions: thousands of standard cubic feet a day.
    "qg": ("m3/d", MSCF_PER_M3, "Mscf/d", 0.0, 1e9, 2),
    "t": ("h", 1.0, "h", 0.0, 1e6, 4),
    "invt": ("1/h", 1.0, "1/h", 0.0, 1e6, 6),
    "L": ("m", FT_PER_M, "ft", 0.0, 1e5, 2),
    # Pipe diameters and wall roughness: millimetres, inches in field units (the
    # factor to the nine decimals the unit file's column holds).
    "mm": ("mm", round(1 / 25.4, 9), "in", 0.0, 1e4, 4),
    "A": ("m2", FT2_PER_M2, "ft2", 0.0, 1e10, 1),
    "V": ("m3", BBL_PER_M3, "bbl", 0.0, 1e10, 2),
    "V4": ("10^4 m3", BBL_PER_M3 * 1e4, "bbl", 0.0, 1e8, 4),
    "mu": ("mPa.s", 1.0, "cp", 0.0, 1e5, 4),
    "c": ("1/MPa", 1.0 / PSI_PER_MPA, "1/psi", 0.0, 10.0, 6),
    # Permeabilities are written as the user reads them, µm² (the program's
    # older label "um2" is the same unit: UnitLabelsAlike).
    "k": ("µm²", MD_PER_UM2, "mD", 0.0, 100.0, 6),
    "kh": ("µm².m", MD_PER_UM2 * FT_PER_M, "mD.ft", 0.0, 1e5, 4),
    "khmu": ("µm².m/(mPa.s)", MD_PER_UM2 * FT_PER_M, "mD.ft/cp", 0.0, 1e6, 4),
    "kmu": ("µm²/(mPa.s)", MD_PER_UM2, "mD/cp", 0.0, 1e6, 6),
    # A length times the square root of a permeability (rf sqrt(k) of a linear
    # flow's slope): m.µm, ft.mD^0.5 in field units.
    "Lsqrtk": ("m.µm", FT_PER_M * MD_PER_UM2**0.5, "ft.mD^0.5", 0.0, 1e6, 4),
    "eta": ("µm².MPa/(mPa.s)", MD_PER_UM2 * PSI_PER_MPA, "mD.psi/cp", 0.0, 1e9, 2),
    # The storativity phi Ct h of the interference and pulse analyses.
    "phiCth": ("m/MPa", FT_PER_M / PSI_PER_MPA, "ft/psi", 0.0, 1e3, 6),
    "C": ("m3/MPa", BBL_PER_M3 / PSI_PER_MPA, "bbl/psi", 0.0, 100.0, 5),
    "rho": ("g/cm3", 1.0, "g/cm3", 0.0, 3.0, 4),
    "kgm3": ("kg/m3", 1.0, "kg/m3", 0.0, 3000.0, 2),
    "gor": ("sm3/sm3", SCF_PER_STB_PER_M3_PER_M3, "scf/STB", 0.0, 1e6, 2),
    "fvf": ("rm3/sm3", 1.0, "rb/STB", 0.0, 1000.0, 4),
    # A gas's volume factor: reservoir volume per volume at standard conditions,
    # a small ratio (0.004 at 30 MPa), shown as reservoir barrels per thousand
    # standard cubic feet in field units.
    "bg": ("m³/m³", BBL_PER_M3 / MSCF_PER_M3, "rb/Mscf", 0.0, 10.0, 6),
    "ppm": ("ppm", 1.0, "ppm", 0.0, 1e6, 0),
    # Temperatures in degrees Fahrenheit: the factor 1.8 and the offset 32 of
    # FIELD_OFFSETS.
    "T": ("℃", 1.8, "°F", -100.0, 1000.0, 2),
    "Tgrad": ("℃/100m", 1.8 / FT_PER_M, "°F/100ft", 0.0, 100.0, 4),
    "lamT": ("W/(m.K)", 1.0, "W/(m.K)", 0.0, 1000.0, 4),
    "cpT": ("J/(kg.K)", 1.0, "J/(kg.K)", 0.0, 1e5, 2),
    "m3s": ("m3/s", 1.0, "m3/s", 0.0, 1e4, 4),
    "ang": ("°", 1.0, "°", 0.0, 360.0, 2),
    "rad": ("rad", 1.0, "rad", 0.0, 6.2832, 4),
}

# The words of the unit labels above, in each language's windows: a label's unit
# symbols are the same in every language, its words are not ("MPa/cycle" is
# "MPa/周期" in a Chinese window).
UNIT_LABEL_WORDS = {
    "chinese": {"cycle": "周期"},
    "english": {"cycle": "cycle"},
}

# The values a quantity of each kind can take by its physics, in internal units
# ("[" and "]" include an end, "(" and ")" leave it out): what a typed value is
# checked against wherever it is typed (the parameter editor, the matching
# table). A kind not listed ("none", "slope") takes any finite value; a code's
# own range in tools/dataset/ranges.tsv replaces its kind's.
PHYSICAL_RANGES = {
    "int": "[0,1e9]",
    "frac": "[0,1]",
    "p": "[0,1000]",
    "dp": "[-1000,1000]",
    "pgrad": "[0,100]",
    "q": "[-1e9,1e9]",
    "qg": "[-1e11,1e11]",
    "t": "[0,1e7]",
    "invt": "[0,1e9]",
    "L": "(0,1e6]",
    "mm": "[0,1e5]",
    "A": "[0,1e14]",
    "V": "[0,1e14]",
    "V4": "[0,1e10]",
    "mu": "(0,1e7]",
    "c": "[0,100]",
    "k": "(0,100000]",
    "kh": "(0,1e9]",
    "khmu": "(0,1e10]",
    "kmu": "(0,1e10]",
    "eta": "(0,1e14]",
    "phiCth": "(0,1e6]",
    "C": "[0,1e6]",
    "rho": "(0,25]",
    "kgm3": "(0,25000]",
    "gor": "[0,1e8]",
    "fvf": "(0,10000]",
    "bg": "(0,100]",
    "ppm": "[0,1e6]",
    "T": "(-273.15,2000]",
    "Tgrad": "[-1000,1000]",
    "lamT": "(0,10000]",
    "cpT": "(0,1e6]",
    "m3s": "[-1e6,1e6]",
    "ang": "[-360,360]",
    "rad": "[-6.2832,6.2832]",
}


def parse_range(text, where):
    """An interval "(lo,hi]" as (lo, hi, low included, high included); None for "any"."""
    if text == "any":
        return None
    m = re.fullmatch(r"([\[(])([^,]+),([^,]+)([\])])", text)
    if not m:
        sys.exit(f"{where}: bad range {text!r}")
    lo, hi = float(m.group(2)), float(m.group(3))
    if not lo < hi:
        sys.exit(f"{where}: range {text!r} is empty")
    return lo, hi, m.group(1) == "[", m.group(4) == "]"


# The offsets of the field system (display = internal x factor + offset), written
# to the unit file's section [Offset].
FIELD_OFFSETS = {"T": 32.0}

UNIT_SYSTEMS = {
    "StandUnit": "internal units: MPa, m3/d, h, m, mPa.s, 1/MPa, µm²",
    "FieldUnit": "field units: psi, STB/d, Mscf/d, h, ft, cp, 1/psi, mD, °F",
}

# Codes that the coordinate systems and the test data use for their units.
COLUMN = 12


def read_tsv(path, columns, strip=True):
    rows = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if len(cells) != columns:
            sys.exit(f"{path}:{number}: {len(cells)} columns, expected {columns}")
        rows.append([c.strip() for c in cells] if strip else cells)
    return rows


def number_text(value):
    text = f"{value:.10g}"
    if len(text) >= COLUMN:
        sys.exit(f"number {value} does not fit a column of {COLUMN} characters")
    return text


def column(text):
    if len(text) >= COLUMN:
        sys.exit(f"'{text}' does not fit a column of {COLUMN} characters")
    return text.ljust(COLUMN)


def ini_text(header_lines, section, pairs):
    out = [f"; {line}" if line else ";" for line in header_lines]
    out.append(f"[{section}]")
    for key, value in pairs:
        if "\n" in value or "=" in key or "[" in key:
            sys.exit(f"bad entry {key!r} in [{section}]")
        if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
            # A value wrapped in quotes would lose them when read.
            sys.exit(f"value of {key!r} in [{section}] is wrapped in quotes")
        if value != value.strip(" \t"):
            # Blanks at either end are kept only inside quotes (a text that is
            # joined to a number or a name).
            value = f'"{value}"'
        out.append(f"{key}={value}")
    return "\n".join(out) + "\n"


GENERATED = "Generated by tools/dataset/generate_dataset.py from {}; edit the source, not this file."

# ---- Parameters ------------------------------------------------------------------


def load_params():
    rows = read_tsv(HERE / "params.tsv", 8)
    params = []
    seen = set()
    for code, kind, lo, hi, dec, symbol, zh, en in rows:
        # "CODE@meaning": a member's own meaning of a code (its name, unit and
        # bounds); the code itself must be listed before it.
        if not re.fullmatch(r"\d+\.\d+(@[A-Za-z][A-Za-z0-9_]*)?", code):
            sys.exit(f"params.tsv: bad code {code!r}")
        if "@" in code and code.split("@")[0] not in seen:
            sys.exit(f"params.tsv: {code}: the code {code.split('@')[0]} is not listed before it")
        if code in seen:
            sys.exit(f"params.tsv: code {code} twice")
        seen.add(code)
        if kind not in UNIT_KINDS:
            sys.exit(f"params.tsv: code {code}: unknown unit kind {kind!r}")
        _, _, _, dlo, dhi, ddec = UNIT_KINDS[kind]
        lo = dlo if lo == "-" else float(lo)
        hi = dhi if hi == "-" else float(hi)
        dec = ddec if dec == "-" else int(dec)
        if not lo < hi:
            sys.exit(f"params.tsv: code {code}: minimum {lo} not below maximum {hi}")
        if not symbol or not zh or not en:
            sys.exit(f"params.tsv: code {code}: empty symbol or name")
        params.append(dict(code=code, kind=kind, lo=lo, hi=hi, dec=dec, symbol=symbol, zh=zh, en=en))
    return params


# Initial pressure, the straight-line pressures (p*, p1h, period end and start,
# initial), the average-pressure methods and the pressure calculation's initial
# pressures.
# The straight lines' intercepts too: a Horner line's is p* itself, a semilog
# line's the pressure of the line at its clock's origin.
PSEUDO_PRESSURE_RESULTS = ["2.10", "17.7", "17.8", "17.9", "17.10", "17.11", "17.19", "17.20",
                           "37.10",
                           "37.12", "37.13", "37.14", "37.15", "37.16", "37.17", "37.18",
                           "37.19", "37.20", "42.1", "42.2"]


def load_ranges(params):
    """The physical range of every code that has one: its own row of ranges.tsv, or
    its kind's. A fitting bound outside its code's range is an error."""
    own = {}
    for code, text in read_tsv(HERE / "ranges.tsv", 2):
        if code in own:
            sys.exit(f"ranges.tsv: code {code} twice")
        own[code] = parse_range(text, f"ranges.tsv: {code}")
    known = {p["code"] for p in params}
    unknown = sorted(set(own) - known)
    if unknown:
        sys.exit(f"ranges.tsv: codes without a row in params.tsv: {unknown}")
    ranges = {}
    for p in params:
        code = p["code"]
        if code in own:
            r = own[code]
        elif p["kind"] in PHYSICAL_RANGES:
            r = parse_range(PHYSICAL_RANGES[p["kind"]], f"kind {p['kind']}")
        else:
            r = None
        if r is None:
            continue
        lo, hi, _, _ = r
        if not (lo <= p["lo"] and p["hi"] <= hi):
            sys.exit(f"code {code}: fitting bounds {p['lo']} to {p['hi']} leave its "
                     f"physical range {lo} to {hi}")
        ranges[code] = r
    return ranges


def param_files(params):
    files = {}
    src = GENERATED.format("tools/dataset/params.tsv")
    pairs = []
    for p in params:
        value = (column(number_text(p["lo"])) + column(number_text(p["hi"])) +
                 column(str(p["dec"])) + column("0") + p["symbol"])
        pairs.append((p["code"], value))
    range_pairs = []
    for code, (lo, hi, lo_in, hi_in) in load_ranges(params).items():
        ends = ("[" if lo_in else "(") + ("]" if hi_in else ")")
        range_pairs.append((code, column(number_text(lo)) + column(number_text(hi)) + ends))
    files["paramSymbol.ini"] = ini_text(
        [src, "Columns of 12 characters: minimum, maximum, display decimals, a spare",
         "integer column, then the symbol. Bounds are in internal units."],
        "paramSymbol", pairs) + ini_text(
        ["The pressure results that an analysis on pseudo-pressure gives in pseudo-pressure",
         "units: shown as pressures through the document's pseudo-pressure table."],
        "PPN_ChangeParam", [("Params", ",".join(PSEUDO_PRESSURE_RESULTS))]) + ini_text(
        [GENERATED.format("tools/dataset/params.tsv and ranges.tsv"),
         "The values a parameter can take by its physics, in internal units: characters",
         "1-12 the least, 13-24 the greatest, then the ends (\"[\" or \"(\", \"]\" or \")\";",
         "a square bracket includes its end). A code without an entry takes any finite",
         "value."],
        "paramRange", range_pairs)
    for system, note in UNIT_SYSTEMS.items():
        pairs = []
        for p in params:
            label, factor, field_label, *_ = UNIT_KINDS[p["kind"]]
            if system == "StandUnit":
                factor, shown = 1.0, label
            else:
                shown = field_label
            value = column(number_text(float(f"{factor:.7g}"))) + shown
            pairs.append((p["code"], value.rstrip()))
        offsets = [(p["code"], number_text(FIELD_OFFSETS[p["kind"]])) for p in params
                   if system != "StandUnit" and p["kind"] in FIELD_OFFSETS]
        files[f"Unit/{system}.ini"] = ini_text(
            [src, f"Unit system {system}, {note}.",
             "Characters 1-12: the factor (display value = internal value x factor + offset);",
             "from character 13: the unit label. The offsets (temperatures) are in [Offset]."],
            system, pairs) + (ini_text([], "Offset", offsets) if offsets else "")
    for lang, field in (("chinese", "zh"), ("english", "en")):
        files[f"language/{lang}/ParamName.ini"] = ini_text(
            [src], "ParamName", [(p["code"], p[field]) for p in params])
        files[f"language/{lang}/UnitLabelWord.ini"] = ini_text(
            [src, "The words a unit label holds (\"MPa/cycle\"), as a window of the language",
             "shows them; the unit files and the saved documents keep the English word."],
            "UnitLabelWord", sorted(UNIT_LABEL_WORDS[lang].items()))
    return files


# ---- Flow segments -----------------------------------------------------------------

SEGMENT_NAMES_EN = {
    "1": "Wellbore storage",
    "2": "Radial flow",
    "3": "Radial flow with one straight fault",
    "4": "Radial flow between faults crossing at 30 degrees",
    "5": "Linear flow between parallel boundaries",
    "6": "Linear flow in a U-shaped reservoir",
    "7": "Pseudo-steady flow",
    "8": "Steady flow",
    "9": "Inner-zone radial flow",
    "10": "Outer-zone radial flow",
    "11": "Fracture radial flow",
    "12": "Transition",
    "13": "Total-system radial flow",
    "14": "Fracture linear flow",
    "15": "Bilinear flow",
    "17": "Pseudo-radial flow",
    "18": "Late pseudo-radial flow",
    "19": "Radial flow across the perforated interval",
    "20": "Horizontal-fracture linear flow",
    "21": "Spherical flow",
    "22": "Radial flow between faults crossing at 60 degrees",
    "23": "Radial flow between faults crossing at 90 degrees",
    "24": "Radial flow between faults crossing at 120 degrees",
    "25": "Horizontal well: early vertical radial flow",
    "26": "Horizontal well: linear flow",
    "27": "Horizontal well: pseudo-radial flow",
    "28": "Interference radial flow",
    "29": "Transient radial flow",
    "31": "First fracture radial flow",
    "32": "Second fracture radial flow",
}


def load_segments():
    text = (ROOT / "model/framework/src/FlowSegmentKinds.cpp").read_text(encoding="utf-8")
    kinds = re.findall(r'Kind\(\s*\d+,\s*"TFlowSegment\d+",\s*"(\d+)",\s*"\w+",\s*"([^"]+)"', text)
    if len(kinds) != 30:
        sys.exit(f"FlowSegmentKinds.cpp: found {len(kinds)} kinds, expected 30")
    return kinds


def segment_files(kinds):
    src = GENERATED.format("the flow-segment kinds table (model/framework/src/FlowSegmentKinds.cpp)")
    zh, en = [], []
    for seg_id, name in sorted(kinds, key=lambda k: int(k[0])):
        if seg_id not in SEGMENT_NAMES_EN:
            sys.exit(f"no English name for flow segment {seg_id}")
        zh.append((seg_id, name))
        en.append((seg_id, SEGMENT_NAMES_EN[seg_id]))
    return {
        "language/chinese/FlowSegmentName.ini": ini_text([src], "FlowSegmentName", zh),
        "language/english/FlowSegmentName.ini": ini_text([src], "FlowSegmentName", en),
    }


# ---- Model names ---------------------------------------------------------------------
#
# Names composed from the letters of a code, position by position (1 test type,
# 2 well, 3 fluid, 4 flow law, 5 wellbore storage, 6 near-well condition, 7
# reservoir, 8 outer boundary, 9 boundary state, 10 well pattern, 11 top and
# bottom). Each table gives (English, Chinese); an empty text adds nothing.

TEST_KIND = {"A": ("", ""), "B": ("Slug test", "段塞流"), "C": ("Interference test", "干扰试井")}
WELL = {"A": ("vertical well", ""), "B": ("horizontal well", "水平井"),
        "C": ("dual-branch well", "双分支井"), "0": ("", "")}
FLUID = {"A": ("", ""), "G": ("coal-bed methane", "煤层气")}
FLOW = {
    "A": ("", ""), "B": ("low-velocity non-Darcy flow", "低速非达西"),
    "C": ("high-velocity non-Darcy flow", "高速非达西"), "D": ("power-law fluid", "幂律流体"),
    "E": ("pressure-sensitive", "压敏"), "F": ("two-zone composite", "两区复合"),
    "G": ("moving boundary, low-velocity non-Darcy flow", "动边界低速非达西"),
    "I": ("early-time homogeneous", "早期均质"), "K": ("early-time low-velocity non-Darcy flow", "早期低速非达西"),
    # Cave models: how well, fractures and caves connect.
    "J": ("cave model", "溶洞"), "L": ("vertical single cave", "垂向单洞"),
    "M": ("radial cave, well in the cave", "径向溶洞(井在溶洞)"),
    "O": ("radial cave, well-fracture-cave", "径向溶洞(井-缝-洞)"),
    "P": ("radial caves, well-fracture-cave-fracture-cave", "径向溶洞(井-缝-洞-缝-洞)"),
    "R": ("cylindrical cave, well-fracture-cave", "圆柱溶洞(井-缝-洞)"),
    "S": ("cylindrical cave, well-cave", "圆柱溶洞(井-洞)"),
    "T": ("spherical cave, well-cave", "球形溶洞(井-洞)"),
    "U": ("spherical cave, well-fracture-cave", "球形溶洞(井-缝-洞)"),
    "V": ("spherical caves, well-fracture-cave-fracture-cave", "球形溶洞(井-缝-洞-缝-洞)"),
    "W": ("cave chain, fracture-cave to fracture-cave", "溶洞(缝洞-缝洞)"),
    "X": ("cave chain, fracture-cave-fracture", "溶洞(缝-洞-缝)"),
}
STORAGE = {
    "A": ("", ""), "B": ("F-type changing storage", "F变井储"), "C": ("H-type changing storage", "H变井储"),
    "D": ("leaky changing storage", "泄漏变井储"), "E": ("fracture changing storage", "裂缝变井储"),
    "F": ("no wellbore storage", "无井储"), "O": ("well in a cave", "井在洞中"),
}
NEAR_WELL = {
    "A": ("", ""), "B": ("finite-conductivity fracture", "有限导流裂缝"),
    "C": ("infinite-conductivity fracture", "无限导流裂缝"), "D": ("uniform-flux fracture", "均匀流量裂缝"),
    "E": ("partial penetration", "部分打开"),
    "F": ("partial penetration, finite-conductivity fracture", "部分打开有限导流垂直裂缝"),
    "G": ("partial penetration, infinite-conductivity fracture", "部分打开无限导流垂直裂缝"),
    "H": ("partial penetration, uniform-flux fracture", "部分打开均匀流垂直裂缝"),
    "I": ("finite-conductivity fracture, bilinear flow", "有限导流垂直裂缝(双线性流)"),
    "J": ("finite-conductivity fracture, trilinear flow", "有限导流垂直裂缝(三线性流)"),
    "K": ("dual-porosity pressure-sensitive fracture, bilinear flow", "有限导流垂直裂缝双孔压敏双线性流"),
    "L": ("dual-porosity pressure-sensitive fracture, trilinear flow", "有限导流垂直裂缝双孔压敏三线性流"),
    "M": ("bilinear fracture flow", "裂缝双线性流"),
    "N": ("fracture with adsorption, bilinear", "吸附解吸裂缝双线性流"),
    "O": ("fracture with adsorption, trilinear", "吸附解吸裂缝三线性流"),
    "R": ("multi-stage fractures", "多段压裂"), "1": ("bottom-water recharge", "底水补给"),
    "2": ("well-control radius", "井控半径"), "4": ("well drilled into a cave", "井钻遇溶洞"),
    "5": ("partial penetration", "部分打开"), "6": ("partial penetration", "部分打开"),
    "9": ("dual-branch horizontal well", "双分支水平井"),
}
RESERVOIR = {
    "A": ("homogeneous", "均质"), "B": ("dual porosity (pseudo-steady)", "双重孔隙(拟稳态)"),
    "C": ("dual porosity (transient)", "双重孔隙(不稳态)"),
    "D": ("double permeability, two skins", "双渗(双表皮)"), "O": ("double permeability, one skin", "双渗(单表皮)"),
    "E": ("two-zone radial composite", "两区径向复合"), "F": ("three-zone radial composite", "三区径向复合"),
    "G": ("four-zone radial composite", "四区径向复合"),
    "H": ("dual-porosity two-zone composite", "双孔两区复合"),
    "I": ("triple-porosity two-zone composite", "三孔两区复合"),
    "J": ("triple porosity, double permeability", "三孔双渗"), "K": ("triple porosity", "三重孔隙"),
    "M": ("two-zone linear composite", "两区线性复合"), "N": ("gas cap and bottom water", "气顶底水"),
    "R": ("multilayer", "多层"), "P": ("multilayer with layer rates", "分层产量多层"),
    "U": ("power-law composite", "幂律复合"), "V": ("power-law composite", "幂律复合"),
    "W": ("thermal water-heat coupling", "水热耦合"), "X": ("easy-flow reservoir", "易流储层"),
    "Y": ("coal-bed methane, pseudo-steady", "煤层气拟稳态"), "Z": ("coal-bed methane, transient", "煤层气不稳态"),
    "8": ("equal fracture half-lengths", "等裂缝半长"), "9": ("unequal fracture half-lengths", "不等裂缝半长"),
    "1": ("Newtonian inner zone with heat loss", "内区牛顿流体考虑热损失"),
    "2": ("Darcy inner zone, threshold-gradient outer zone", "内区达西流外区启动压力梯度"),
    "3": ("heat-loss inner zone, threshold-gradient outer zone", "内区热损失外区启动压力梯度"),
    "4": ("Darcy inner zone, non-Newtonian outer zones", "内区达西外区非牛顿三区"),
    "7": ("Newtonian inner zone with heat loss, Darcy outer zone", "内区牛顿流体考虑热损失外区达西流"),
}


def reservoir(code):
    """Position 7, whose letters L, N, O and B, C, D name other things next to a
    fracture."""
    ch = code[6]
    if code[5] == "B" and code[1] == "B" and ch in "BCD":
        return {"B": ("two-region linear composite", "两区线性复合"),
                "C": ("three-region linear composite", "三区线性复合"),
                "D": ("five-region linear composite", "五区线性复合")}[ch]
    if code[5] == "B" and code[3] == "B" and ch in "LN":
        return {"L": ("bilinear fracture flow", "双线性流"), "N": ("trilinear fracture flow", "三线性流")}[ch]
    if code[5] == "B" and ch in "LNO":
        return {"L": ("two-region linear composite", "两区线性复合"),
                "N": ("three-region linear composite", "三区线性复合"),
                "O": ("five-region linear composite", "五区线性复合")}[ch]
    # P inside a rectangle is the two-zone rectangular composite (TModelMPY22),
    # not the multilayer reservoir with layer rates it names in an infinite one.
    if ch == "P" and code[7] == "J":
        return ("two-zone rectangular composite", "二区矩形复合")
    return letter(RESERVOIR, code, 7, "reservoir")
OUTER = {
    "A": ("infinite", "无限大"), "B": ("one straight boundary", "直线边界"),
    "C": ("two parallel boundaries", "平行边界"), "D": ("U-shaped boundaries", "U型边界"),
    "E": ("120-degree wedge", "120度楔形边界"), "F": ("90-degree wedge", "90度楔形边界"),
    "G": ("60-degree wedge", "60度楔形边界"), "H": ("30-degree wedge", "30度楔形边界"),
    "J": ("rectangle", "矩形边界"), "K": ("circle", "圆形边界"),
    "N": ("changing-pressure boundary", "变压力边界"), "O": ("cave system", "溶洞系统"),
}
PATTERN = {
    "A": ("", ""), "B": ("several wells", "多井"), "C": ("known neighbouring well", "邻井"),
    "D": ("five-spot pattern", "五点井网"), "E": ("seven-spot pattern", "七点井网"),
}
TOP_BOTTOM = {
    "A": ("no bottom water, no gas cap", "无底水、无气顶"),
    "B": ("bottom water and gas cap", "有底水、有气顶"),
    "C": ("bottom water, no gas cap", "有底水、无气顶"),
    "D": ("gas cap, no bottom water", "无底水、有气顶"),
}


# Position 7 of the fracture-cave series (position 2 the digit 0): the cave and
# reservoir-body models; the series' other letters keep the general name.
FRACTURE_CAVE = {
    "R": ("vertical single cave", "垂向单洞"), "S": ("radial single cave", "径向单洞"),
    "T": ("vertical double cave", "垂向双洞"), "U": ("radial double cave", "径向双洞"),
    "P": ("cylindrical reservoir body", "圆柱形储集体"),
    "O": ("pipe-shaped composite reservoir body", "管道形复合储集体"),
    "V": ("two caves with crossflow under gravity", "考虑重力双洞窜流"),
}


def letter(table, code, position, what):
    ch = code[position - 1] if len(code) >= position else "A"
    if ch in table:
        return table[ch]
    return (f"{what} {ch}", f"{what}{ch}")


def boundary_state(code):
    outer = code[7]
    state = code[8]
    if outer in "ANO":
        return ("", "")
    if state == "A":
        return ("closed", "封闭")
    if state == "B":
        return ("constant pressure", "定压")
    return (f"mixed boundaries ({state})", f"混合边界({state})")


def compose_model_name(code):
    """(English, Chinese) name composed from the letters of a model code. The data
    set takes the Chinese one for a code whose class has no member name; every
    English name is read from the Chinese one (english_model_name)."""
    base = re.match(r"[A-Z0-9]+", code).group(0)
    suffix = code[len(base):]
    plain = base[:11] if len(base) <= 11 or not base[10:].isdigit() else base[:10]
    digits = base[len(plain):]
    parts = []
    parts.append(letter(TEST_KIND, plain, 1, "test"))
    parts.append(letter(FLUID, plain, 3, "fluid"))
    parts.append(letter(STORAGE, plain, 5, "storage"))
    parts.append(letter(WELL, plain, 2, "well"))
    parts.append(letter(FLOW, plain, 4, "flow"))
    parts.append(letter(NEAR_WELL, plain, 6, "near-well"))
    extended = plain[1] == "0"
    if extended:
        parts.append(FRACTURE_CAVE.get(plain[6], (f"fracture-vug system {plain[6]}",
                                                  f"缝洞系统{plain[6]}")))
    else:
        parts.append(reservoir(plain))
    parts.append(letter(OUTER, plain, 8, "boundary"))
    parts.append(boundary_state(plain))
    parts.append(letter(PATTERN, plain, 10, "pattern"))
    unique = []
    for part in parts:
        if part not in unique:
            unique.append(part)
    en = [p[0] for p in unique if p[0]]
    zh = "".join(p[1] for p in unique if p[1])
    english = ", ".join(en)
    chinese = zh
    if len(plain) == 11:
        tb_en, tb_zh = letter(TOP_BOTTOM, plain, 11, "top and bottom")
        english += f" ({tb_en})"
        chinese += f"({tb_zh})"
    chinese += "模型"
    english = english[:1].upper() + english[1:] + " model"
    if digits:
        english += f", variant {digits}"
        chinese += digits
    if suffix:
        note = {"屏蔽": ("disabled", "屏蔽"), "未提供": ("not provided", "未提供"),
                "弃用": ("withdrawn", "弃用")}
        word = suffix.strip("()（）")
        en_word, zh_word = note.get(word, (word, word))
        english += f" ({en_word})"
        chinese += suffix
    return english, chinese


def read_name_words():
    rows = read_tsv(ROOT / "model" / "framework" / "data" / "model_name_words.tsv", 2)
    words = {zh: en for zh, en in rows}
    return words, sorted(words, key=len, reverse=True)


TEST_LEADS = {"B": "slug test", "C": "interference test"}
WELL_LEADS = {"A": "vertical well", "B": "horizontal well", "C": "dual-branch well"}
STORAGE_LEADS = {"B": "F-type changing storage", "C": "H-type changing storage",
                 "D": "leaky changing storage", "E": "fracture changing storage",
                 "F": "no wellbore storage"}
SUFFIX_NOTES = {"屏蔽": "disabled", "未提供": "not provided", "弃用": "withdrawn"}


def english_model_name(chinese, code, name_words):
    """The English name of a model, read word by word from its Chinese name (the
    member's own description), so that the two always say the same things."""
    words, longest_first = name_words
    pieces = []
    i = 0
    while i < len(chinese):
        word = next((w for w in longest_first if chinese.startswith(w, i)), None)
        if word is None:
            sys.exit(f"model_name_words.tsv: no English for \"{chinese[i:]}\" in the name "
                     f"of {code} ({chinese})")
        pieces.append(words[word])
        i += len(word)
    text = ""
    for piece in pieces:
        if not piece:
            continue
        if not text or text.endswith(("-", "(")) or piece.startswith((")", "-")):
            text += piece
        elif text.endswith("_"):
            text = text[:-1] + " " + piece
        elif piece.startswith("("):
            text += " " + piece
        else:
            text += ", " + piece
    text = text.replace("_", " ").strip()
    # The member names leave out what the code's first letters say: the test kind
    # (letter 1) and, but where the name says it, the well (letter 2).
    lead = []
    if code[0] in TEST_LEADS and not re.search("干扰|段塞", chinese):
        lead.append(TEST_LEADS[code[0]])
    if code[1] in WELL_LEADS and not re.search("直井|水平井|双分支|垂向干扰", chinese):
        lead.append(WELL_LEADS[code[1]])
    # Letter 5 is the wellbore storage of the vertical and horizontal wells; some
    # changing-storage twins' names leave it out.
    if (code[1] in "AB" and code[4] in STORAGE_LEADS
            and not re.search("^[FH]|[FH]变|变井储|无井储|泄[露漏]|漏失", chinese)):
        lead.append(STORAGE_LEADS[code[4]])
    text = ", ".join(lead + [text])
    english = text[:1].upper() + text[1:] + " model"
    base = re.match(r"[A-Z0-9]+", code).group(0)
    suffix = code[len(base):].strip("()（）")
    if suffix:
        english += f" ({SUFFIX_NOTES.get(suffix, suffix)})"
    return english


def load_models():
    path = ROOT / "model/framework/data/models.tsv"
    lines = [l for l in path.read_text(encoding="utf-8").splitlines() if l and not l.startswith("#")]
    header = lines[0].split("\t")
    rows = []
    for line in lines[1:]:
        cells = line.split("\t")
        cells += [""] * (len(header) - len(cells))
        rows.append(dict(zip(header, cells)))
    return rows


def fold(code):
    if len(code) < 3 or code[2] == "G":
        return code
    return code[:2] + "A" + code[3:]


def model_name_keys(row):
    """The keys under which a model's name is looked up: its code (whole), the code
    its class declares, and the report's forms of the folded code with the third
    letter standing for the fluid kinds 0 to 5 (A to F)."""
    keys = []
    for code in (row["code"], row.get("declares", "")):
        if not code:
            continue
        code = fold(code)
        keys.append(code)
        if code[2] == "A":
            keys += [code[:2] + f + code[3:] for f in "BCDEF"]
    return keys


def model_files(rows):
    zh_rows = read_tsv(ROOT / "model" / "framework" / "data" / "model_names_zh.tsv", 3)
    by_class = {(c, k): n for c, k, n in zh_rows}
    by_code = {}
    for c, k, n in zh_rows:
        by_code.setdefault(c, n)
    owner = {}
    for row in rows:
        # The first active row of a code owns it; the others are not registered.
        if row["status"] in ("active", "masked", "noclass"):
            owner.setdefault(row["code"], row)
    # A name for every code the table names: owned rows first, so that a shadowed
    # class never changes a name.
    names = {}
    composed = []
    name_words = read_name_words()
    ordered = list(owner.values()) + [r for r in rows if r["code"] not in owner]
    for row in ordered:
        code = row["code"]
        zh = by_class.get((code, row["class"])) or by_code.get(code)
        _, composed_zh = compose_model_name(code)
        if not zh:
            twin = None
            if len(code) >= 5 and code[4] in "BCF":
                twin = by_code.get(code[:4] + "A" + code[5:])
            prefix = {"B": "F变井储", "C": "H变井储", "F": "无井储"}
            zh = prefix[code[4]] + twin if twin else composed_zh
            composed.append(code)
        en = english_model_name(zh, code, name_words)
        for key in model_name_keys(row):
            names.setdefault(key, (zh, en))
    src = GENERATED.format("the model table (model/framework/data/models.tsv), "
                           "model/framework/data/model_names_zh.tsv and model_name_words.tsv")
    keys = sorted(names)
    return {
        "language/chinese/ModelName.ini": ini_text([src], "ModelName", [(k, names[k][0]) for k in keys]),
        "language/english/ModelName.ini": ini_text([src], "ModelName", [(k, names[k][1]) for k in keys]),
    }, composed


# ---- Coordinate systems and other name lists -----------------------------------------
#
# The five coordinate systems are the time functions of the analysis plots: 1
# elapsed time, 2 Horner time ratio, 3 equivalent time, 4 superposition time, 5
# superposition equivalent time. The plots append ", <unit>" to the bottom and left
# titles (not on the dimensionless log-log plot), so the titles carry no units.

TIME_FUNCTION = {
    1: ("Δt", "Δt"),
    2: ("(tp+Δt)/Δt", "(tp+Δt)/Δt"),
    3: ("Δte", "Δte"),
    4: ("叠加时间", "Superposition time"),
    5: ("叠加当量时间", "Superposition equivalent time"),
}
COORDINATE_TYPE_NAMES = {
    1: ("时间坐标", "Elapsed time"),
    2: ("Horner坐标", "Horner time"),
    3: ("当量时间坐标", "Equivalent time"),
    4: ("叠加时间坐标", "Superposition time"),
    5: ("叠加当量时间坐标", "Superposition equivalent time"),
}
COORDINATE_SYMBOLS = {1: "Δt", 2: "(tp+Δt)/Δt", 3: "Δte", 4: "tsup", 5: "tesup"}
# A gas well's shut-ins read on the gas's normalised pseudo-time ta: the same
# time functions of the pseudo-times (the flowing periods keep their time, so tp
# is the producing time).
PSEUDO_TIME_FUNCTION = {
    1: ("Δta", "Δta"),
    2: ("(tp+Δta)/Δta", "(tp+Δta)/Δta"),
    3: ("Δtea", "Δtea"),
    4: ("拟时间叠加时间", "Pseudo-time superposition time"),
    5: ("拟时间叠加当量时间", "Pseudo-time superposition equivalent time"),
}
PSEUDO_TIME_SYMBOLS = {1: "Δta", 2: "(tp+Δta)/Δta", 3: "Δtea", 4: "tasup", 5: "teasup"}


def coordinate_sections(number, lang, gas, pseudo_time=False):
    i = 0 if lang == "chinese" else 1
    x = (PSEUDO_TIME_FUNCTION if pseudo_time else TIME_FUNCTION)[number][i]
    # A gas well's pseudo-pressure is the normalised one (its reference pressure
    # the plots add beside the unit).
    if gas:
        p, dp = ("标准化拟压力", "Normalised pseudo-pressure")[i], \
            ("标准化拟压差", "Normalised pseudo-pressure change")[i]
    else:
        p, dp = ("压力", "Pressure")[i], ("压差", "Pressure change")[i]
    deriv = ("压差及导数", "Pressure change and derivative")[i] if not gas else \
        ("标准化拟压差及导数", "Normalised pseudo-pressure change and derivative")[i]
    semilog = ("Horner图", "Horner plot")[i] if number == 2 else ("半对数图", "Semilog plot")[i]
    t = lambda zh, en: zh if i == 0 else en
    # The plots of powers show the points' own time function: on the Horner
    # system dt/(tp+dt), the reciprocal of the ratio its log axes label.
    xp = ("Δta/(tp+Δta)" if pseudo_time else "Δt/(tp+Δt)") if number == 2 else x
    power = lambda e: (f"[{xp}]" if any(c in xp for c in "/ ") else xp) + e
    # The Cartesian and derivative plots are drawn on the elapsed time always.
    dt = "Δt"
    # The linear- and bilinear-flow plots show the pressures themselves, the
    # pressure changes over the rate on the rate-normalised system 5.
    flow = dp if number == 5 else p
    return [
        ("CSQT", [("bottom", t("时间", "Time")), ("left", p), ("right", t("产量", "Rate")),
                  ("title", t("测试历史图", "Test history plot"))]),
        ("SDST", [("bottom", x), ("Left", deriv)]),
        ("XXT", [("bottom", dt), ("Left", p), ("Title", t("直角坐标图", "Cartesian plot"))]),
        ("XXLT", [("bottom", power("^0.5")), ("Left", flow), ("Title", t("线性流图", "Linear-flow plot"))]),
        ("SXXLT", [("bottom", power("^0.25")), ("Left", flow), ("Title", t("双线性流图", "Bilinear-flow plot"))]),
        ("QMLT", [("bottom", power("^-0.5")), ("Left", p), ("Title", t("球面流图", "Spherical-flow plot"))]),
        ("BDST", [("bottom", x), ("Left", p), ("Title", semilog)]),
        ("PPDT", [("bottom", dt), ("Left", t("压力导数", "Pressure derivative")),
                  ("Title", t("压力导数图", "Pressure-derivative plot"))]),
        ("SLPDT", [("bottom", dt), ("Left", t("导数斜率", "Derivative slope")),
                   ("Title", t("导数斜率图", "Derivative-slope plot"))]),
        ("YLDSXXT", [("bottom", dt), ("Left", t("压力导数", "Pressure derivative")),
                     ("Title", t("压力导数直角坐标图", "Cartesian derivative plot"))]),
        ("MNFXBDST", [("bottom", x), ("Left", p), ("Title", t("模拟分析半对数图", "Simulation semilog plot"))]),
        ("LSNHT", [("bottom", t("时间", "Time")), ("Left", p),
                   ("Title", t("历史拟合图", "History match plot"))]),
        ("WYCSDST", [("bottom", "tD/CD"), ("Left", t("pD及导数", "pD and derivative")),
                     ("Title", t("无因次双对数图", "Dimensionless log-log plot"))]),
        ("YYCSDST", [("bottom", x), ("Left", deriv), ("Title", t("双对数图", "Log-log plot"))]),
    ]


def coordinate_text(number, lang, gas, pseudo_time=False):
    sections = coordinate_sections(number, lang, gas, pseudo_time)
    src = GENERATED.format("the coordinate-title tables of the generator")
    return "".join(ini_text([src] if n == 0 else [], name, pairs) for n, (name, pairs) in enumerate(sections))


def plot_titles(lang):
    """The titles of the plots in elapsed-time coordinates, by plot abbreviation."""
    return {name: dict((k.lower(), v) for k, v in pairs).get("title")
            for name, pairs in coordinate_sections(1, lang, False)}


SERIES_NAMES = {
    1: ("产量", "Rate"), 2: ("实测压力", "Measured pressure"), 3: ("实测压差", "Measured pressure change"),
    4: ("实测导数", "Measured derivative"), 5: ("理论压力", "Model pressure"),
    6: ("理论压差", "Model pressure change"), 7: ("理论导数", "Model derivative"),
    8: ("校正压力", "Corrected pressure"), 9: ("校正压差", "Corrected pressure change"),
    10: ("校正导数", "Corrected derivative"), 11: ("拟合直线", "Fitted line"),
}
# The curve kinds of the series property window, in its list order (section
# [SeriesStyleName] of SeriesName.ini: keys 8 to 11 of [SeriesName] title other
# curves), and the names of its line and point styles in their index order.
SERIES_STYLE_NAMES = {
    1: ("产量", "Rate"), 2: ("实测压力", "Measured pressure"),
    3: ("实测压差", "Measured pressure change"), 4: ("实测导数", "Measured derivative"),
    5: ("理论压力", "Model pressure"), 6: ("理论压差", "Model pressure change"),
    7: ("理论导数", "Model derivative"), 8: ("温度", "Temperature"), 9: ("深度", "Depth"),
    10: ("套压", "Casing pressure"), 11: ("油压", "Tubing pressure"),
    12: ("校正压力", "Corrected pressure"), 13: ("校正压差", "Corrected pressure change"),
    14: ("校正导数", "Corrected derivative"),
}
SERIES_LINE_STYLES = [("实线", "Solid"), ("虚线", "Dash"), ("点线", "Dot"),
                      ("点划线", "Dash Dot"), ("双点划线", "Dash Dot Dot")]
SERIES_POINTER_STYLES = [
    ("正方形", "Square"), ("圆形", "Circle"), ("三角形", "Triangle"), ("倒三角形", "Down Triangle"),
    ("十字", "Cross"), ("斜十字", "Diagonal Cross"), ("星形", "Star"), ("菱形", "Diamond"),
    ("小点", "Small Dot"), ("无", "Nothing"), ("左三角形", "Left Triangle"),
    ("右三角形", "Right Triangle"),
]
CHARACTER_DOT_NAMES = {"1": ("特征点", "Characteristic point")}
ZHTZ_DOT_NAMES = {
    "1": ("井筒储存特征点", "Wellbore-storage point"),
    "2": ("导数峰值特征点", "Derivative-peak point"),
    "3": ("径向流特征点", "Radial-flow point"),
    "4": ("双线性流", "Bilinear flow"),
}
CHART_SUBTITLES = {"1": ("井名", "Well"), "2": ("测试层位", "Tested interval")}
# The data-editing plot of the pre-processing windows: fixed titles in the
# internal units, the two subtitle texts joined to the well name and value, and
# the names of its pressure and rate series.
DATA_EDIT_TITLES = {
    "subtitle1": ("井名：", "Well: "), "subtitle2": ("层位：", "Interval: "),
    "bottom": ("时间(h)", "Time (h)"), "left": ("压力(MPa)", "Pressure (MPa)"),
    "right": ("产量(m3/d)", "Rate (m3/d)"), "title": ("数据编辑图", "Data editing plot"),
}
DATA_SERIES_NAMES = {"Press": ("压力", "Pressure"), "Flow": ("产量", "Rate")}
# The lists of the basic well form (WellTypeSetting.ini); a value's position is
# the index the document stores, so the order is fixed. Well type 2 is the
# dual-branch well (its models have well letter C and ask for branch lengths; a
# fractured vertical well is a vertical well with a near-well fracture); 3 is the
# deviated well whose Kv/Kh and angle the form asks for; the fluid kinds are the
# ten of the property form; methods 0 pseudo-pressure, 1 pressure; test-well
# types 2 and 3 are the two tests with an observation well.
WELL_TYPE_SETTINGS = {
    "WellSort": [("直井", "Vertical well"), ("水平井", "Horizontal well"),
                 ("双分支井", "Dual-branch well"), ("斜井", "Deviated well")],
    "LiqiudType": [("油单相", "Oil, single phase"), ("水单相", "Water, single phase"),
                   ("气单相", "Gas, single phase"), ("油气两相", "Oil and gas"),
                   ("油水两相", "Oil and water"), ("油气水三相", "Oil, gas and water"),
                   ("煤层气、页岩气", "Coal-bed methane, shale gas"), ("气水两相", "Gas and water"),
                   ("凝析气(不含水)", "Gas condensate without water"),
                   ("凝析气(含水)", "Gas condensate with water")],
    "AnalyseMethod": [("拟压力", "Pseudo-pressure"), ("压力", "Pressure")],
    "TestWellType": [("常规试井", "Conventional test"), ("段塞流测试", "Slug test"),
                     ("干扰试井", "Interference test"), ("脉冲试井", "Pulse test")],
}


def name_files():
    files = {}
    src = GENERATED.format("the name tables of the generator")
    for i, lang in enumerate(LANGUAGES):
        def listed(table):
            return [(str(k), v[i]) for k, v in table.items()]
        files[f"language/{lang}/SeriesName.ini"] = (
            ini_text([src], "SeriesName", listed(SERIES_NAMES)) +
            ini_text([], "SeriesStyleName", listed(SERIES_STYLE_NAMES)))
        files[f"language/{lang}/SeriesLineStyle.ini"] = ini_text(
            [src], "SeriesLineStyle", [(str(k), v[i]) for k, v in enumerate(SERIES_LINE_STYLES)])
        files[f"language/{lang}/SeriesPointerStyle.ini"] = ini_text(
            [src], "SeriesPointerStyle", [(str(k), v[i]) for k, v in enumerate(SERIES_POINTER_STYLES)])
        files[f"language/{lang}/CoordinateTypeName.ini"] = ini_text(
            [src], "CoordinateTypeName", listed(COORDINATE_TYPE_NAMES))
        files[f"language/{lang}/CharacterDotName.ini"] = ini_text(
            [src], "CharacterDotName", listed(CHARACTER_DOT_NAMES))
        files[f"language/{lang}/zhtzCharacterDotName.ini"] = ini_text(
            [src], "zhtzCharacterDotName", listed(ZHTZ_DOT_NAMES))
        files[f"language/{lang}/ChartSubTitleName.ini"] = ini_text(
            [src], "ChartSubTitleName", listed(CHART_SUBTITLES))
        files[f"language/{lang}/DataEditChartTitles.ini"] = (
            ini_text([src], "DataEditChart", listed(DATA_EDIT_TITLES)) +
            ini_text([], "DataSeriesName", listed(DATA_SERIES_NAMES)))
        files[f"language/{lang}/WellTypeSetting.ini"] = "".join(
            ini_text([src] if n == 0 else [], section, [(str(k), v[i]) for k, v in enumerate(items)])
            for n, (section, items) in enumerate(WELL_TYPE_SETTINGS.items()))
        symbols = [(str(k), v) for k, v in COORDINATE_SYMBOLS.items()]
        pseudo = [(str(k), v) for k, v in PSEUDO_TIME_SYMBOLS.items()]
        files[f"language/{lang}/CoordinateSymbol.ini"] = (
            ini_text([src], "CoordinateSymbol", symbols) + ini_text([], "GasCoordinateSymbol", symbols)
            + ini_text([], "GasPseudoTimeCoordinateSymbol", pseudo))
        for number in TIME_FUNCTION:
            for folder, gas, pseudo_time in (("Coordinate", False, False),
                                             ("GasCoordinate", True, False),
                                             ("GasPseudoTimeCoordinate", True, True)):
                files[f"language/{lang}/{folder}/Coordinate{number}.ini"] = \
                    coordinate_text(number, lang, gas, pseudo_time)
    return files


# ---- Messages ----------------------------------------------------------------------------


def message_files():
    rows = read_tsv(HERE / "messages.tsv", 3, strip=False)
    seen = set()
    for key, zh, en in rows:
        if not re.fullmatch(r"message[1-9]\d*", key) or key in seen:
            sys.exit(f"messages.tsv: bad or repeated key {key!r}")
        if not zh.strip() or not en.strip():
            sys.exit(f"messages.tsv: {key} lacks a text")
        seen.add(key)
    rows.sort(key=lambda r: int(r[0][len("message"):]))
    src = GENERATED.format("tools/dataset/messages.tsv")
    return {
        "language/chinese/MessageName.ini": ini_text([src], "Message", [(k, zh) for k, zh, _ in rows]),
        "language/english/MessageName.ini": ini_text([src], "Message", [(k, en) for k, _, en in rows]),
    }


# ---- Test data ---------------------------------------------------------------------
#
# The parameters a column of received test data may be assigned to, in the order
# the column-property dialog lists them, and the units each may be given in:
# (label, factor), stored value = cell value / factor.
TIME_UNITS = [("h", 1.0), ("min", 60.0), ("s", 3600.0),
              ("yy-mm-dd", 1.0), ("mm-dd-yy", 1.0), ("dd-mm-yy", 1.0)]
PRESSURE_UNITS = [("MPa", 1.0), ("kPa", 1000.0), ("psi", PSI_PER_MPA), ("bar", 10.0),
                  ("at", 1e6 / 98066.5), ("atm", 1e6 / 101325.0)]
RATE_UNITS = [("m3/d", 1.0), ("10^4 m3/d", 1e-4), ("bbl/d", BBL_PER_M3), ("STB/d", BBL_PER_M3)]
GAS_RATE_UNITS = RATE_UNITS + [("Mscf/d", float(f"{MSCF_PER_M3:.8g}"))]
TEST_DATA_PARAMS = [
    ("32.1", TIME_UNITS), ("32.2", PRESSURE_UNITS), ("32.3", RATE_UNITS), ("32.4", RATE_UNITS),
    ("32.5", RATE_UNITS), ("32.6", GAS_RATE_UNITS), ("32.7", [("℃", 1.0)]),
    ("32.8", [("m", 1.0), ("ft", FT_PER_M)]), ("32.9", PRESSURE_UNITS), ("32.10", PRESSURE_UNITS),
]
# The kinds of stored test data sets: the kind number the storing gives a data set
# and its display name.
TEST_DATA_KINDS = {
    1: ("产量历史", "Rate history"), 2: ("压力历史", "Pressure history"),
    3: ("当前数据", "Current data"), 4: ("其他数据", "Other data"),
    7: ("中深校正压力", "Pressure corrected to mid-depth"),
    8: ("基准面校正压力", "Pressure corrected to the datum"),
    9: ("凝析气折算压力", "Converted pressure (condensate gas)"),
    10: ("压力", "Pressure"), 11: ("产量", "Rate"), 12: ("温度", "Temperature"),
    13: ("深度", "Depth"), 14: ("折算后压力", "Converted pressure"), 15: ("套压", "Casing pressure"),
    16: ("油压", "Tubing pressure"), 17: ("产油量", "Oil rate"), 18: ("产水量", "Water rate"),
    19: ("产气量", "Gas rate"),
}


def test_data_files(params):
    known = {p["code"] for p in params}
    codes = [code for code, _ in TEST_DATA_PARAMS]
    missing = [code for code in codes if code not in known]
    if missing:
        sys.exit(f"test-data parameters without a row in params.tsv: {missing}")
    pairs = []
    for code, units in TEST_DATA_PARAMS:
        pairs.append((code, str(len(units))))
        for k, (label, factor) in enumerate(units, 1):
            pairs.append((f"{code}.{k}", column(number_text(float(f"{factor:.10g}"))) + label))
    src = GENERATED.format("the test-data tables of the generator")
    files = {
        # One code per line and nothing else: the dialog takes every line for a code.
        "TestDataParamSelectList.ini": "\n".join(codes) + "\n",
        "Unit/TestDataParamListUnit.cfg": ini_text(
            [src, "The units a column of received test data may be given in: code = the number",
             "of choices N; code.k (k = 1..N) = characters 1-12 the factor (stored value =",
             "cell value / factor), from character 13 the unit label."],
            "ParamList", pairs),
    }
    for i, lang in enumerate(LANGUAGES):
        files[f"language/{lang}/TestDataName.ini"] = ini_text(
            [src], "TestDataName", [(str(k), v[i]) for k, v in TEST_DATA_KINDS.items()])
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when a file is out of date")
    args = parser.parse_args()
    files = {}
    params = load_params()
    files.update(param_files(params))
    files.update(test_data_files(params))
    files.update(segment_files(load_segments()))
    models, composed = model_files(load_models())
    files.update(models)
    files.update(message_files())
    files.update(name_files())
    targets = {CONFIG / name: text for name, text in files.items()}
    reports = report_files(plot_titles, GENERATED.format)
    targets.update({ROOT / "data" / name: text for name, text in reports.items()})
    stale = []
    for path, text in sorted(targets.items()):
        name = path.relative_to(ROOT / "data")
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == text:
            continue
        stale.append(str(name))
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if args.check and stale:
        sys.exit("out of date: " + ", ".join(stale))
    print(f"{len(targets)} files, {len(stale)} {'stale' if args.check else 'written'}; "
          f"{len(composed)} model codes with a composed Chinese name")


if __name__ == "__main__":
    main()
