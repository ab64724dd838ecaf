"""Reports of demonstration documents written by report-export, read back by
independent tools.

Standard reports of an oil well with stored results, notes and chart pictures and
of a gas well, filled by the report fill, in Chinese and in English: python-docx
reads the cover, the numbered headings, which follow the
catalogue of the installed tree template in order, the figure and table captions,
the tables and the pictures (an older document's EMF embedded as EMF); LibreOffice
converts each to PDF and pdftotext shows the headings in the same order. The two
customer formats are filled from the oil well: no placeholder is left, the last
table holds the pressure history, LibreOffice renders both. A legacy .doc template is refused with a message and nothing is written.
"""
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import docx
import pytest

BIN = os.path.join(os.environ.get("TAVIX_BINARY_DIR", "build"), "bin")
# A sanitized build's programs run several times slower; its ctest entry says by
# how much, and every wait on a program here is that many times longer.
TIME_FACTOR = max(1, int(os.environ.get("TAVIX_TEST_TIME_FACTOR", "1") or "1"))
SOURCE = os.environ.get("TAVIX_SOURCE_DIR", ".")
LANGUAGES = {"zh": "chinese", "en": "english"}
WELLS = {"oil": ["--fluid", "oil", "--pictures", "--report-data", "--results"],
         "gas": ["--fluid", "gas", "--report-data"]}
FLUID_FOLDER = {"oil": "oil", "gas": "gas"}
NUMBER = re.compile(r"^(\d+(\.\d+)*|附录[A-Z]|Appendix [A-Z]|[A-Z](\.\d+)+) ")


def run(args, home, **kw):
    env = dict(os.environ, TAVIX_HOME=str(home))
    return subprocess.run(args, env=env, capture_output=True, text=True,
                          timeout=300 * TIME_FACTOR, **kw)


@pytest.fixture(scope="module")
def reports(tmp_path_factory):
    folder = tmp_path_factory.mktemp("reports")
    home = folder / "home"
    out = {}
    for well, args in WELLS.items():
        document = folder / f"{well}.tavix"
        r = run([os.path.join(BIN, "demo-document"), str(document), "--state", "model"] + args,
                home)
        assert r.returncode == 0, r.stderr
        # The document in English too, for its chart titles.
        r = run([os.path.join(BIN, "demo-document"), str(folder / f"{well}-en.tavix"), "--state",
                 "model", "--language", "en"] + args, home)
        assert r.returncode == 0, r.stderr
        for language in LANGUAGES:
            target = folder / f"{well}-{language}.docx"
            source = document if language == "zh" else folder / f"{well}-en.tavix"
            r = run([os.path.join(BIN, "report-export"), str(source), str(target),
                     "--language", language], home)
            assert r.returncode == 0, r.stderr
            out[well, language] = target
        for fmt in ("semblor", "brenhold"):
            if well == "oil":
                target = folder / f"{fmt}.docx"
                r = run([os.path.join(BIN, "report-export"), str(document), str(target),
                         "--format", fmt], home)
                assert r.returncode == 0, r.stderr
                out[fmt] = target
    out["folder"] = folder
    out["home"] = home
    out["oil-document"] = folder / "oil.tavix"
    return out


@pytest.fixture(scope="module")
def pdfs(reports):
    folder = reports["folder"]
    names = [v for k, v in reports.items() if isinstance(k, tuple) or k in ("semblor", "brenhold")]
    r = subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                        "--convert-to", "pdf", "--outdir", str(folder / "pdf")] +
                       [str(n) for n in names], capture_output=True, text=True, timeout=600)
    assert r.returncode == 0, r.stderr
    return {n: folder / "pdf" / (n.stem + ".pdf") for n in names}


def catalogue_captions(well, language):
    tree = ET.parse(os.path.join(SOURCE, "data", "Report", LANGUAGES[language],
                                 FLUID_FOLDER[well], "Stand_tree.xml"))
    return [e.get("caption") for e in tree.getroot().iter() if e.get("caption")]


def headings(path):
    return [(p.style.name, p.text) for p in docx.Document(str(path)).paragraphs
            if p.style.name.startswith("Heading") and p.text.strip()]


def in_order(texts, order):
    """Each text is found in order, after the one before it."""
    position = 0
    for text in texts:
        found = [i for i in range(position, len(order)) if order[i] == text]
        if not found:
            return False
        position = found[0]
    return True


@pytest.mark.parametrize("well", WELLS)
@pytest.mark.parametrize("language", LANGUAGES)
def test_chapters_are_numbered_in_catalogue_order(reports, well, language):
    found = headings(reports[well, language])
    assert len(found) >= 8
    numbers = [NUMBER.match(text) for _, text in found]
    assert all(numbers), found
    titles = [text[m.end():] for (_, text), m in zip(found, numbers)]
    assert in_order(titles, catalogue_captions(well, language)), titles
    # Level-1 chapters count 1, 2, 3 ... and their sections restart under each.
    chapters = [text.split(" ")[0] for style, text in found
                if style == "Heading 1" and text[0].isdigit()]
    assert chapters == [str(i) for i in range(1, len(chapters) + 1)]
    # The figures' appendix stands where there are figures (the gas well's
    # document stores none: an appendix with nothing in it is left out).
    appendix = "附录A" if language == "zh" else "Appendix A"
    assert any(text.startswith(appendix) for _, text in found) == ("--pictures" in WELLS[well])


@pytest.mark.parametrize("well", WELLS)
@pytest.mark.parametrize("language", LANGUAGES)
def test_cover_and_value_tables_show_the_document(reports, well, language):
    d = docx.Document(str(reports[well, language]))
    texts = [p.text for p in d.paragraphs if p.text.strip()]
    contents = texts.index("目   录" if language == "zh" else "Contents")
    cover = texts[:contents]
    assert "Demo-1" in cover[0]  # the title
    assert any(t.endswith(":  Demo-1") for t in cover[1:])  # the well-name line
    # The well data table: a header and the document's values, coded ones named.
    well_table = d.tables[0]
    rows = {r.cells[0].text: r.cells[1].text for r in well_table.rows[1:]}
    assert "Demo-1" in rows.values()
    assert ("直井" if language == "zh" else "Vertical well") in rows.values()


@pytest.mark.parametrize("language", LANGUAGES)
def test_test_data_tables_follow_their_captions(reports, language):
    d = docx.Document(str(reports["oil", language]))
    table = "表B-1" if language == "zh" else "Table B-1"
    assert any(p.text.startswith(table) for p in d.paragraphs)
    # Six columns: the test data's two triples of number, time and pressure; the
    # analyses' results table, headed by the parameter column, has six too and
    # is not test data.
    parameter = "参数" if language == "zh" else "Parameter"
    data = [t for t in d.tables if len(t.columns) == 6 and t.cell(0, 0).text != parameter]
    assert data, "no test-data table"
    number = "序号" if language == "zh" else "No."
    assert all(t.cell(0, 0).text == number for t in data)
    # The points are numbered on without a gap over the page-sized parts.
    points = []
    for t in data:
        for row in t.rows[1:]:
            points += [row.cells[0].text, row.cells[3].text]
    points = [int(p) for p in points if p]
    assert sorted(points) == list(range(1, len(points) + 1))


@pytest.mark.parametrize("language", LANGUAGES)
def test_stored_pictures_stand_with_numbered_captions(reports, language):
    d = docx.Document(str(reports["oil", language]))
    pictures = d.inline_shapes
    assert len(pictures) == 7
    figure = "图A-" if language == "zh" else "Figure A-"
    captions = [p.text for p in d.paragraphs if p.text.startswith(figure)]
    assert [c.split("    ")[0] for c in captions] == [f"{figure}{i}" for i in range(1, 8)]
    title = "半对数图" if language == "zh" else "Semilog plot"
    assert any(c.endswith(title) for c in captions)
    parts = [p.partname for p in d.part.package.parts]
    assert sum(1 for p in parts if p.startswith("/word/media/") and p.endswith(".emf")) == 1
    assert not docx.Document(str(reports["gas", language])).inline_shapes


def test_every_report_is_rendered_with_its_headings_in_order(reports, pdfs):
    for key, path in reports.items():
        if not isinstance(key, tuple):
            continue
        text = subprocess.run(["pdftotext", "-layout", str(pdfs[path]), "-"], capture_output=True,
                              text=True, check=True).stdout
        squeezed = re.sub(r"\s+", "", text)
        position = 0
        for _, heading in headings(path):
            found = squeezed.find(re.sub(r"\s+", "", heading), position)
            assert found >= 0, (key, heading)
            position = found + 1


@pytest.mark.parametrize("fmt", ["semblor", "brenhold"])
def test_customer_formats_are_filled_and_rendered(reports, pdfs, fmt):
    d = docx.Document(str(reports[fmt]))
    text = "\n".join(p.text for p in d.paragraphs) + "\n".join(
        c.text for t in d.tables for r in t.rows for c in r.cells)
    # Every placeholder is filled: a result the document does not hold reads empty.
    left = set(re.findall(r"\[[^\]\s]{1,8}\]", text))
    assert not left, left
    # A picture at every bookmark of the format.
    assert len(d.inline_shapes) == {"semblor": 3, "brenhold": 4}[fmt]
    history = d.tables[-1]
    assert history.cell(0, 0).text == "序号"
    assert len(history.rows) > 2
    assert [r.cells[0].text for r in history.rows[1:]] == [
        str(i) for i in range(1, len(history.rows))]
    assert float(history.rows[1].cells[1].text) >= 0
    assert pdfs[reports[fmt]].stat().st_size > 0


def test_a_legacy_doc_template_is_refused(reports):
    legacy = reports["folder"] / "Ostrel.doc"
    legacy.write_bytes(b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504))
    target = reports["folder"] / "legacy.docx"
    r = run([os.path.join(BIN, "report-export"), str(reports["oil-document"]), str(target),
             "--format", "semblor", "--template", str(legacy)], reports["home"])
    assert r.returncode == 1
    assert "Ostrel.doc" in r.stderr
    assert not target.exists()
