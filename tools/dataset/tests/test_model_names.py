"""The models' English names (data/Config/language/english/ModelName.ini) say what
their Chinese names say. The Chinese names are the members' own descriptions; each
is read here for the things a name must carry (well type, boundary and its sides,
medium, inner and outer zone, fracture kind, storage), by patterns of this file's
own, and the English name of the same code must carry exactly the same ones."""

import configparser
import importlib.util
import pathlib
import re
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[3]
GENERATOR = ROOT / "tools" / "dataset" / "generate_dataset.py"
LANGUAGE = ROOT / "data" / "Config" / "language"

# (what, Chinese pattern, English pattern): a name has the thing in one language
# exactly when it has it in the other.
FEATURES = [
    ("vertical well", r"直井", r"vertical well"),
    ("horizontal well", r"水平井", r"horizontal well"),
    ("dual-branch well", r"双分支", r"dual-branch"),
    ("fractured vertical well", r"压裂直井", r"fractured vertical well"),
    ("multi-stage fractures", r"多[级段]压裂", r"multi-stage"),
    ("interference", r"干扰", r"interference"),
    ("vertical interference", r"垂向干扰", r"vertical interference"),
    ("slug test", r"段塞", r"slug test"),
    ("infinite", r"无限大", r"\binfinite\b(?!-)"),
    ("straight boundary", r"直线", r"straight boundary"),
    ("parallel boundaries", r"平行", r"parallel"),
    ("U shape", r"U[型形]", r"U-shaped"),
    ("wedge 120", r"120度", r"120-degree wedge"),
    ("wedge 90", r"(?<!1)90度", r"(?<!1)90-degree wedge"),
    ("wedge 60", r"60度", r"60-degree wedge"),
    ("wedge 30", r"30度", r"30-degree wedge"),
    ("square", r"方形", r"square"),
    ("rectangle", r"矩形", r"rectangle"),
    ("circle", r"圆形", r"circle"),
    ("changing-pressure boundary", r"变压(?!力)", r"changing-pressure"),
    ("closed", r"封闭", r"closed"),
    ("constant pressure", r"定压", r"constant[- ]pressure"),
    ("mixed boundary", r"混合", r"mixed"),
    ("top side", r"上|(?<!气)顶底", r"\btop\b"),
    ("bottom side", r"下|(?<!气)顶底", r"\bbottom\b(?![ -](water|recharge))"),
    ("left side", r"左", r"\bleft\b"),
    ("right side", r"右", r"\bright\b"),
    ("middle side", r"中间", r"middle"),
    ("homogeneous", r"均质", r"homogeneous"),
    ("dual porosity", r"双孔|双重孔隙|双重介质", r"dual[- ]porosity"),
    ("triple porosity", r"三孔|三重孔隙|三重介质", r"triple[- ]porosity"),
    ("single permeability", r"单渗", r"single permeability"),
    ("double permeability", r"双渗", r"double permeability"),
    ("pseudo-steady", r"(?<!不)拟稳态", r"pseudo-steady"),
    ("transient", r"不稳态|非稳态|不拟稳态|B稳态", r"transient"),
    ("vugs", r"溶蚀孔洞", r"vug"),
    ("cave", r"(?<!孔)洞", r"cave"),
    ("reservoir body", r"储集体", r"reservoir body"),
    ("well drilled into a cave", r"钻遇溶洞", r"drilled into a cave"),
    ("multilayer", r"多层", r"multilayer"),
    ("composite", r"复合", r"composite"),
    ("linear composite", r"线性复合", r"linear composite"),
    ("radial composite", r"径向复合", r"radial composite"),
    ("two zones", r"[两二]区", r"two-(zone|region)"),
    ("three zones", r"三区", r"three[- ](zone|region)"),
    ("five zones", r"五区", r"five-(zone|region)"),
    ("inner zone", r"内区|内达西", r"inner zone"),
    ("outer zone", r"外区|外非牛顿", r"outer zone"),
    ("finite-conductivity fracture", r"有限导流", r"(?<!in)finite-conductivity"),
    ("infinite-conductivity fracture", r"无限导流", r"infinite-conductivity"),
    ("uniform-flux fracture", r"均匀流", r"uniform[- ]flux"),
    ("partial penetration", r"部分[打射]开", r"partial penetration"),
    ("bilinear flow", r"双线性", r"bilinear"),
    ("trilinear flow", r"三线性", r"trilinear"),
    ("pressure-sensitive", r"压敏|压力敏感", r"pressure-sensitive"),
    ("stress-sensitive", r"应力敏感", r"stress-sensitive"),
    ("low velocity", r"低速", r"low-velocity"),
    ("high velocity", r"高速", r"high-velocity"),
    ("power law", r"幂律", r"power[- ]law"),
    ("Newtonian", r"(?<!非)牛顿", r"(?<!non-)Newtonian"),
    ("non-Newtonian", r"非牛顿", r"non-Newtonian"),
    ("heat loss", r"热损失", r"heat loss"),
    ("threshold gradient", r"启动压力梯", r"threshold pressure gradient"),
    ("coal-bed methane", r"煤层气", r"coal-bed methane"),
    ("no bottom water", r"无底水", r"no bottom water"),
    ("no gas cap", r"无气顶", r"no gas cap"),
    ("F-type storage", r"^F|F变", r"F-type"),
    ("H-type storage", r"^H|H变", r"H-type"),
    ("leaky storage", r"泄[露漏]|漏失", r"leaky"),
    ("fracture changing storage", r"裂缝变井储", r"fracture changing storage"),
    ("no storage", r"无井储", r"no wellbore storage"),
    ("well-control radius", r"井控半径", r"well-control radius"),
    ("channel", r"河道", r"channel"),
    ("bottom-water recharge", r"底水补给", r"bottom-water recharge"),
]
# Code letters standing in for a description, and leftovers of another language.
PLACEHOLDERS = re.compile(r"system [A-Z0-9]\b|\([A-Z](/[A-Z])*\)|\b(variant|reservoir|"
                          r"boundary|list) [A-Z0-9]\b|[\u4e00-\u9fff]")


def read_names(language):
    parser = configparser.ConfigParser(delimiters=("=",), comment_prefixes=(";",),
                                       interpolation=None)
    parser.optionxform = str
    parser.read(LANGUAGE / language / "ModelName.ini", encoding="utf-8")
    return dict(parser["ModelName"])


def described(code, chinese):
    """The Chinese name with what the code's letters add where the name is silent
    on it: the test kind (letter 1), the well (letter 2) and the wellbore storage
    of a vertical or horizontal well (letter 5)."""
    test = {"B": "段塞", "C": "干扰"}.get(code[0], "")
    if test and test not in chinese:
        chinese += test
    well = {"A": "直井", "B": "水平井", "C": "双分支井"}.get(code[1], "")
    if well and not re.search(r"直井|水平井|双分支|垂向干扰", chinese):
        chinese += well
    storage = {"B": "F变", "C": "H变", "D": "泄露变井储", "E": "裂缝变井储", "F": "无井储"}
    if (code[1] in "AB" and code[4] in storage
            and not re.search(r"^[FH]|[FH]变|变井储|无井储|泄[露漏]|漏失", chinese)):
        chinese += storage[code[4]]
    return chinese


def mismatches(chinese, english):
    """The things one name says and the other does not."""
    wrong = [what for what, zh, en in FEATURES
             if bool(re.search(zh, chinese)) != bool(re.search(en, english, re.IGNORECASE))]
    if PLACEHOLDERS.search(english):
        wrong.append("a code letter or an untranslated word")
    return wrong


def test_the_generated_files_are_up_to_date():
    done = subprocess.run(["/usr/bin/python3", str(GENERATOR), "--check"], capture_output=True,
                          text=True, check=False)
    assert done.returncode == 0, done.stdout + done.stderr


def test_every_english_name_says_what_its_chinese_name_says():
    chinese = read_names("chinese")
    english = read_names("english")
    assert chinese.keys() == english.keys()
    assert len(chinese) > 1000
    wrong = {}
    for code, name in chinese.items():
        what = mismatches(described(code, name), english[code])
        if what:
            wrong[code] = (name, english[code], what)
    shown = "\n".join(f"{code}: {zh} / {en}: {what}"
                      for code, (zh, en, what) in sorted(wrong.items())[:40])
    assert not wrong, f"{len(wrong)} names disagree:\n{shown}"


@pytest.mark.parametrize("code, chinese, english", [
    # the wrong names the letters once gave
    ("A0AAAAAAAA", "裂缝-溶蚀孔洞单渗无限大模型", "Fracture-vug system A, infinite model"),
    ("ACAAAAAJAA", "压裂直井两区线性复合矩形边界全封闭", "Dual-branch well, two-region "
     "linear composite, rectangle, closed model"),
    ("CBAAAAAAAA", "垂向干扰试井", "Interference test, horizontal well, homogeneous, "
     "infinite model"),
    ("ABAAABCJDA", "压裂直井三区线性复合矩形边界右无限大上定压其余封闭", "Horizontal well, "
     "three-region linear composite, rectangle, mixed boundaries (D/G/H) model"),
    ("AAAJAHAJAA", "双孔拟稳态方形全封闭", "Vertical well, cave model, partial penetration, "
     "uniform-flux fracture, rectangle, closed model"),
    ("AAAAAAAAAA", "均质无限大", "Homogeneous, infinite model"),
])
def test_a_name_that_says_other_things_is_caught(code, chinese, english):
    assert mismatches(described(code, chinese), english)


def _generator():
    sys.path.insert(0, str(GENERATOR.parent))
    spec = importlib.util.spec_from_file_location("generate_dataset", GENERATOR)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_names_are_read_word_by_word_and_an_unknown_word_stops_the_generator():
    generator = _generator()
    words = {"均质": "homogeneous", "圆形": "circle", "封闭": "closed", "模型": "",
             "井": "well", "-": "-", "缝": "fracture", "洞": "cave", "(": "(", ")": ")",
             "部分打开": "partial_", "储层": "reservoir"}
    table = (words, sorted(words, key=len, reverse=True))
    assert generator.english_model_name("均质圆形封闭模型", "AAAAAAAKAA", table) == \
        "Vertical well, homogeneous, circle, closed model"
    assert generator.english_model_name("井-缝-洞(部分打开储层)", "A0AAAAEOAA(屏蔽)", table) == \
        "Well-fracture-cave (partial reservoir) model (disabled)"
    with pytest.raises(SystemExit, match="三区"):
        generator.english_model_name("均质三区", "AAAAAAFAAA", table)
