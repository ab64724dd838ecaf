"""The demonstration documents of the Word layer read back by independent tools.

python-docx reads the reports (headings with their styles and levels, captions,
tables with their merges, pictures with their sizes, sections with their headers
and page numbers) and the filled customer template; its own element classes give
the schema's child order the parts must keep. LibreOffice converts every document
to PDF; pdftotext shows the headings in order and where the pages break.

The demo program is the one ctest names in DOCX_DEMO (tools/docx-demo builds the
same program for a person).
"""
import ast
import importlib.machinery
import importlib.util
import os
import re
import struct
import subprocess
import zipfile

import docx
import pytest
from docx.image.image import Image
from docx.oxml.ns import qn
from lxml import etree

DEMO = os.environ.get("DOCX_DEMO") or os.path.join(
    os.environ.get("TAVIX_BINARY_DIR", "build"), "bin", "docx-demo")
EMU_PER_POINT = 12700

HEADINGS = {
    "zh": [
        ("Heading 1", "1 概述"), ("Heading 2", "1.1 井基础数据"), ("Heading 3", "1.1.1 测试层段"),
        ("Heading 1", "2 解释结果"), ("Heading 2", "2.1 分层结果"), ("Heading 2", "2.2 多种方法结果"),
        ("Heading 2", "2.3 流动期"), ("Heading 2", "2.4 结论与建议"), ("Heading 1", "附录A 图件"),
        ("Heading 2", "A.1 模型诊断"), ("Heading 2", "A.2 常规分析"), ("Heading 1", "附录B 测试数据"),
    ],
    "en": [
        ("Heading 1", "1 Overview"), ("Heading 2", "1.1 Well data"),
        ("Heading 3", "1.1.1 Tested interval"), ("Heading 1", "2 Interpretation results"),
        ("Heading 2", "2.1 Results by zone"), ("Heading 2", "2.2 Results by method"),
        ("Heading 2", "2.3 Flow periods"), ("Heading 2", "2.4 Conclusions"),
        ("Heading 1", "Appendix A Figures"), ("Heading 2", "A.1 Model diagnosis"),
        ("Heading 2", "A.2 Conventional analysis"), ("Heading 1", "Appendix B Test data"),
    ],
}
CAPTIONS = {
    "zh": ["表1-1    井基础数据表", "表1-2    测试层段表", "表2-1    分层解释结果表",
           "表2-2    各方法解释结果对比表", "表2-3    流动期表", "图A-1    双对数诊断图",
           "图A-2    半对数曲线", "表B-1    压力恢复数据"],
    "en": ["Table 1-1    Well data", "Table 1-2    Tested interval", "Table 2-1    Results by zone",
           "Table 2-2    Results by method", "Table 2-3    Flow periods",
           "Figure A-1    Log-log diagnostic plot", "Figure A-2    Semi-log plot",
           "Table B-1    Build-up data"],
}
HEADERS = {"zh": ("试井分析报告", "目录", "附录"), "en": ("Well test analysis report", "Contents", "Appendix")}


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    folder = tmp_path_factory.mktemp("docx")
    out = {}
    for language in ("zh", "en"):
        out[language] = folder / f"docx-demo-{language}.docx"
        subprocess.run([DEMO, str(out[language]), language], check=True, capture_output=True)
    out["template"] = folder / "Ostrel.docx"
    out["filled"] = folder / "filled.docx"
    subprocess.run([DEMO, "--template", str(out["template"]), str(out["filled"])], check=True)
    return out


@pytest.fixture(scope="module")
def pdfs(files, tmp_path_factory):
    folder = tmp_path_factory.mktemp("pdf")
    profile = folder / "profile"
    names = [files["zh"], files["en"], files["filled"]]
    result = subprocess.run(
        ["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to", "pdf",
         "--outdir", str(folder)] + [str(n) for n in names],
        capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stderr
    out = {key: folder / (files[key].stem + ".pdf") for key in ("zh", "en", "filled")}
    for key, pdf in out.items():
        assert pdf.exists() and pdf.stat().st_size > 1000, f"LibreOffice wrote no PDF for {key}"
    return out


def pages(pdf):
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Pages:\s+(\d+)", info).group(1))


def page_lines(pdf, page):
    """The non-empty text lines of one page, blanks removed (LibreOffice spaces
    Chinese from Latin letters and digits)."""
    text = subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), str(pdf), "-"],
                          capture_output=True, text=True, check=True).stdout
    return [re.sub(r"\s+", "", line) for line in text.splitlines() if line.strip()]


def squeeze(text):
    return re.sub(r"\s+", "", text)


@pytest.mark.parametrize("language", ["zh", "en"])
def test_headings_have_their_styles_levels_and_fonts(files, language):
    doc = docx.Document(str(files[language]))
    headings = [(p.style.name, p.text) for p in doc.paragraphs if p.style.name.startswith("Heading")]
    assert headings == HEADINGS[language]
    for level in range(1, 6):
        style = doc.styles[f"Heading {level}"].element
        assert style.xpath("./w:pPr/w:outlineLvl/@w:val") == [str(level - 1)]
        assert style.xpath("./w:rPr/w:rFonts/@w:eastAsia") == ["宋体"]
    # WriteParagraph's headings in 黑体; the appendix headings take the style's font.
    fonts = {p.text: p.runs[0].element.xpath("./w:rPr/w:rFonts/@w:eastAsia")
             for p in doc.paragraphs if p.style.name.startswith("Heading")}
    assert fonts[HEADINGS[language][0][1]] == ["黑体"]
    assert fonts[HEADINGS[language][8][1]] == []


@pytest.mark.parametrize("language", ["zh", "en"])
def test_captions_are_numbered_centred_and_table_captions_keep_with_their_table(files, language):
    doc = docx.Document(str(files[language]))
    prefixes = ("表", "图") if language == "zh" else ("Table ", "Figure ")
    captions = [p for p in doc.paragraphs if p.text.startswith(prefixes) and "    " in p.text]
    assert [p.text for p in captions] == CAPTIONS[language]
    for p in captions:
        assert p.alignment == docx.enum.text.WD_ALIGN_PARAGRAPH.CENTER
        assert p.runs[0].element.xpath("./w:rPr/w:rFonts/@w:eastAsia") == ["黑体"]
        if p.text.startswith(prefixes[0]):
            assert p.paragraph_format.keep_with_next


@pytest.mark.parametrize("language", ["zh", "en"])
def test_tables_carry_their_merges(files, language):
    doc = docx.Document(str(files[language]))
    tables = doc.tables
    zones = tables[2]
    kept = language == "en"  # the English demo has remarks in column 8, so it keeps it
    columns = 11 if kept else 10
    assert len(zones.columns) == columns
    # Column 1 and the last one span both header rows; the first band covers columns 2 to 7.
    assert zones.cell(0, 0)._tc is zones.cell(1, 0)._tc
    assert zones.cell(0, columns - 1)._tc is zones.cell(1, columns - 1)._tc
    assert zones.cell(0, 1)._tc is zones.cell(0, 6)._tc
    assert zones.cell(0, 1)._tc is not zones.cell(1, 1)._tc
    band = zones.cell(0, 8 if kept else 7)
    assert band._tc is zones.cell(0, 9 if kept else 8)._tc
    assert [band.text, zones.cell(0, 1).text] == (["Test results", "Formation"] if kept
                                                  else ["测试结果", "储层参数"])
    if kept:
        assert zones.cell(0, 7)._tc is zones.cell(1, 7)._tc
    assert len(zones.rows) == 2 + 3
    # Header rows repeat on each page and do not split.
    for row in zones.rows[:2]:
        assert row._tr.xpath("./w:trPr/w:tblHeader") and row._tr.xpath("./w:trPr/w:cantSplit")
    # Record rows of one key merged into one row; an empty column deleted.
    methods, periods = tables[3], tables[4]
    assert len(methods.rows) == 4 and methods.cell(1, 2).text == "22.0"
    assert len(periods.columns) == 3
    # Value and kind-8 column widths.
    widths = [c.width for c in tables[1].columns]
    assert [round(w / EMU_PER_POINT) for w in widths] == [50, 80, 80, 80]
    # The test data: page-sized tables with the numbers in order and one-line rows exact.
    data = [t for t in tables[5:] if len(t.columns) == 6 and t.cell(0, 3).text in ("序号", "No.")]
    numbers = []
    for t in data:
        for column in (0, 3):
            numbers += [int(t.cell(r, column).text) for r in range(1, len(t.rows))
                        if t.cell(r, column).text]
        assert t.rows[1]._tr.xpath("./w:trPr/w:trHeight/@w:hRule") == ["exact"]
    assert numbers == list(range(1, 151))
    assert len(data) >= 3


def natural_size(blob):
    """The natural size of a picture in points, read here independently."""
    if blob[:8] == b"\x89PNG\r\n\x1a\n" or blob[:3] == b"\xff\xd8\xff":
        image = Image.from_blob(blob)
        return (image.px_width * 72 / image.horz_dpi, image.px_height * 72 / image.vert_dpi)
    assert struct.unpack_from("<I", blob, 40)[0] == 0x464D4520  # EMF
    left, top, right, bottom = struct.unpack_from("<4i", blob, 24)
    return ((right - left) / 2540 * 72, (bottom - top) / 2540 * 72)


@pytest.mark.parametrize("language", ["zh", "en"])
def test_pictures_are_sized_from_their_own_headers(files, language):
    doc = docx.Document(str(files[language]))
    shapes = doc.inline_shapes
    assert len(shapes) == 2
    kinds = []
    for shape in shapes:
        blob = doc.part.related_parts[shape._inline.graphic.graphicData.pic.blipFill.blip.embed].blob
        width, height = natural_size(blob)
        assert shape.height == 266 * EMU_PER_POINT
        assert abs(shape.width - round(width * 266 / height * EMU_PER_POINT)) <= 1
        kinds.append(blob[:4])
    assert kinds == [b"\x89PNG", b"\x01\x00\x00\x00"]  # a PNG chart and an older EMF one
    # The logo in the headers: anchored, 50 x 22 pt, 10 pt above the header line.
    header = doc.sections[0].header._element
    extent = header.xpath(".//wp:anchor/wp:extent")[0]
    assert (int(extent.get("cx")), int(extent.get("cy"))) == (50 * EMU_PER_POINT, 22 * EMU_PER_POINT)
    assert header.xpath(".//wp:anchor/wp:positionV/wp:posOffset/text()") == [str(-10 * EMU_PER_POINT)]


@pytest.mark.parametrize("language", ["zh", "en"])
def test_sections_have_their_headers_and_page_numbers(files, language):
    doc = docx.Document(str(files[language]))
    sections = doc.sections
    assert len(sections) == 4  # cover, contents, body, appendix
    caption, contents, appendix = HEADERS[language]

    def number_format(section):
        element = section._sectPr.find(qn("w:pgNumType"))
        return (None if element is None else element.get(qn("w:fmt")),
                None if element is None else element.get(qn("w:start")))

    cover, toc, body, appendices = sections
    assert cover.different_first_page_header_footer
    assert cover.header.paragraphs[0].text == caption
    assert number_format(cover) == ("upperRoman", None)
    assert not cover.first_page_footer.is_linked_to_previous
    assert not toc.header.is_linked_to_previous and toc.header.paragraphs[0].text == contents
    assert toc.footer.is_linked_to_previous  # the contents go on in Roman numbers
    assert not body.footer.is_linked_to_previous
    assert number_format(body) == ("decimal", "1")
    assert body.footer._element.xpath(".//w:instrText/text()") == [" PAGE "]
    assert appendices.header.paragraphs[0].text == appendix
    assert appendices.footer.is_linked_to_previous
    assert number_format(appendices) == ("decimal", None)
    for section in sections[1:]:
        assert section.start_type == docx.enum.section.WD_SECTION.NEW_PAGE
        assert not section.different_first_page_header_footer
    # A4 with the report's margins and a grid of 42 lines.
    assert (cover.page_width, cover.page_height) == (docx.shared.Twips(11906), docx.shared.Twips(16838))
    grid = cover._sectPr.find(qn("w:docGrid"))
    assert grid.get(qn("w:type")) == "lines"
    assert int(grid.get(qn("w:linePitch"))) == round((841.9 - 2 * 70.9) / 42 * 20)
    # Word is asked to refresh the contents on opening.
    assert doc.settings.element.xpath("./w:updateFields/@w:val") == ["true"]


def python_docx_orders():
    """The child order python-docx's own element classes declare, by tag."""
    tags = {"CT_PPr": "w:pPr", "CT_RPr": "w:rPr", "CT_SectPr": "w:sectPr", "CT_TblPr": "w:tblPr",
            "CT_TcPr": "w:tcPr", "CT_TrPr": "w:trPr", "CT_Style": "w:style", "CT_Styles": "w:styles",
            "CT_Settings": "w:settings"}
    orders = {}
    root = os.path.dirname(docx.oxml.__file__)
    for folder, _, names in os.walk(root):
        for name in names:
            if not name.endswith(".py"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                tree = ast.parse(f.read())
            for node in ast.walk(tree):
                if isinstance(node, ast.ClassDef) and node.name in tags:
                    for statement in node.body:
                        if (isinstance(statement, ast.Assign)
                                and getattr(statement.targets[0], "id", "") == "_tag_seq"):
                            orders[tags[node.name]] = list(ast.literal_eval(statement.value))
    # Header and footer references come before everything else of a section.
    orders["w:sectPr"] = ["w:headerReference|w:footerReference"] + orders["w:sectPr"]
    return orders


def test_parts_keep_the_child_order_python_docx_declares(files):
    orders = python_docx_orders()
    assert set(orders) == {"w:pPr", "w:rPr", "w:sectPr", "w:tblPr", "w:tcPr", "w:trPr",
                           "w:style", "w:styles", "w:settings"}
    nsmap = {"w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
             "m": "http://schemas.openxmlformats.org/officeDocument/2006/math",
             "sl": "http://schemas.openxmlformats.org/schemaLibrary/2006/main"}

    def prefixed(tag):
        for prefix, uri in nsmap.items():
            if tag.startswith("{" + uri + "}"):
                return prefix + ":" + tag[len(uri) + 2:]
        return tag

    checked = 0
    for key in ("zh", "en", "filled"):
        with zipfile.ZipFile(files[key]) as z:
            for name in z.namelist():
                if not name.endswith(".xml"):
                    continue
                for element in etree.fromstring(z.read(name)).iter():
                    order = orders.get(prefixed(element.tag) if isinstance(element.tag, str) else "")
                    if not order:
                        continue
                    rank = {t: i for i, entry in enumerate(order) for t in entry.split("|")}
                    ranks = [rank[prefixed(c.tag)] for c in element
                             if isinstance(c.tag, str) and prefixed(c.tag) in rank]
                    assert ranks == sorted(ranks), f"{key} {name}: {prefixed(element.tag)} " + \
                        str([prefixed(c.tag) for c in element])
                    checked += 1
    assert checked > 500


@pytest.mark.parametrize("language", ["zh", "en"])
def test_libreoffice_renders_the_report_with_its_page_breaks(files, pdfs, language):
    pdf = pdfs[language]
    count = pages(pdf)
    lines = {page: page_lines(pdf, page) for page in range(1, count + 1)}
    caption, contents, appendix = HEADERS[language]
    headings = [squeeze(text) for _, text in HEADINGS[language]]
    # The cover on page 1, the contents on page 2, the body from page 3.
    assert squeeze(docx.Document(str(files[language])).core_properties.title) in "".join(lines[1])
    assert lines[2][0] == squeeze(contents)
    assert all(any(line.startswith(h) for line in lines[2]) for h in headings)  # contents entries
    # The headings of the body in order, each where it should be.
    found = []
    for page in range(3, count + 1):
        for line in lines[page]:
            if line in headings:
                found.append((line, page, lines[page].index(line)))
    assert [f[0] for f in found] == headings
    where = {text: (page, index) for text, page, index in found}
    # Sections and the page break start pages: the heading follows the page's header.
    for heading in (headings[0], headings[7], headings[8]):
        page, index = where[heading]
        assert index == 1 and lines[page][0] == squeeze(caption if heading != headings[8] else appendix), heading
    # The test data: each part after the first fills a page of its own, its header row on top.
    number = "序号" if language == "zh" else "No."
    data_page = where[headings[11]][0]
    parts = sum(1 for t in docx.Document(str(files[language])).tables
                if len(t.columns) == 6 and t.cell(0, 0).text == t.cell(0, 3).text == number)
    assert count == data_page + parts - 1
    for page in range(data_page + 1, count + 1):
        assert lines[page][1].startswith(squeeze(number)), (page, lines[page][:3])


def scenario_checks():
    """The scenarios' file checks (tools/scenario-files), loaded from the sources."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                        "scenario-files")
    loader = importlib.machinery.SourceFileLoader("scenario_files", path)
    spec = importlib.util.spec_from_loader("scenario_files", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


@pytest.mark.parametrize("language", ["zh", "en"])
def test_contents_give_the_pages_libreoffice_renders_the_headings_on(pdfs, language, capsys):
    # Every entry of the rendered contents names the footer label of a page that
    # shows its heading (the layout tracker's page numbers against the rendering).
    try:
        scenario_checks().check_contents_pages(str(pdfs[language]))
    except SystemExit:
        pytest.fail(capsys.readouterr().out)


def test_template_written_then_filled_reads_back_and_renders(files, pdfs):
    template = docx.Document(str(files["template"]))
    assert "[JX]" in "".join(p.text for p in template.paragraphs)
    doc = docx.Document(str(files["filled"]))
    text = "\n".join(p.text for p in doc.paragraphs)
    for placeholder in ("[JX]", "[JM]", "[施工日期]", "[K]", "[S]"):
        assert placeholder not in text
    assert "井型：直井 <A&B>，井名：塔维1井，测试日期：2024-04-12" in text
    # The picture right after the bookmark, at 82 % of its natural size.
    body = doc.element.body
    run = body.xpath(".//w:bookmarkStart[@w:name='CHART_WYCSDST']/following-sibling::w:r[1]")[0]
    inline = run.xpath(".//wp:inline")[0]
    blob = doc.part.related_parts[inline.xpath(".//a:blip/@r:embed")[0]].blob
    width, height = natural_size(blob)
    extent = inline.xpath("./wp:extent")[0]
    assert abs(int(extent.get("cx")) - width * 0.82 * EMU_PER_POINT) <= 1
    assert abs(int(extent.get("cy")) - height * 0.82 * EMU_PER_POINT) <= 1
    # The last table: the header and the pressure history, centred.
    table = doc.tables[-1]
    assert [c.text for c in table.rows[0].cells] == ["序号", "时间(h)", "", "压力(MPa)"]
    assert len(table.rows) == 11
    assert [table.cell(r, 0).text for r in range(1, 11)] == [str(k) for k in range(1, 11)]
    assert table.cell(10, 1).text == "5.0000" and table.cell(10, 2).text == ""
    assert table._tbl.tblPr.xpath("./w:jc/@w:val") == ["center"]
    assert doc.styles["Heading 1"].element.xpath("./w:rPr/w:sz/@w:val") == ["32"]
    # The export's setup of the first section: caption and logo, Roman page numbers, margins.
    section = doc.sections[0]
    assert section.header.paragraphs[0].text == "试井解释报告"
    assert section.header._element.xpath(".//wp:anchor")
    assert section.different_first_page_header_footer
    assert section.first_page_footer._element.xpath(".//w:instrText/text()") == [" PAGE "]
    assert section._sectPr.find(qn("w:pgNumType")).get(qn("w:fmt")) == "upperRoman"
    assert round(section.left_margin.pt, 1) == 70.9 and round(section.gutter.pt, 2) == 11.35
    # LibreOffice renders it with the values in place.
    rendered = "".join("".join(page_lines(pdfs["filled"], page))
                       for page in range(1, pages(pdfs["filled"]) + 1))
    assert "直井<A&B>" in rendered and "塔维1井试井解释报告" in rendered and "[" not in rendered
    assert page_lines(pdfs["filled"], 2)[0] == "试井解释报告"  # the header from page 2 on
