"""The help pages under data/help are those tools/help/make_help.py writes
(its texts and the screenshots they show), and every page has its English form."""

import importlib.util
import json
import pathlib
import re
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[3]
SCRIPT = ROOT / "tools" / "help" / "make_help.py"


def test_the_pages_are_up_to_date():
    done = subprocess.run([sys.executable, str(SCRIPT), "--check"], capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def test_every_chinese_page_has_its_english_form():
    help_dir = ROOT / "data" / "help"
    chinese = {p.name for p in help_dir.iterdir() if p.suffix in (".htm", ".html")}
    english = {p.name for p in (help_dir / "english").iterdir() if p.suffix in (".htm", ".html")}
    assert chinese == english
    assert "index.html" in chinese


def _generator():
    spec = importlib.util.spec_from_file_location("make_help", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def _good_page():
    texts = {"title": "T", "purpose": "P", "inputs": ["i"], "steps": ["s"], "results": ["r"]}
    return {"file": "x.html", "picture": "well-form", "zh": dict(texts), "en": dict(texts)}


def _without(path):
    def edit(page):
        *parents, last = path
        for key in parents:
            page = page[key]
        del page[last]
    return edit


def _set(path, value):
    def edit(page):
        *parents, last = path
        for key in parents:
            page = page[key]
        page[last] = value
    return edit


@pytest.mark.parametrize("edit, text, named", [
    (_without(["file"]), None, "file"),
    (_without(["en"]), None, "en"),
    (_without(["zh", "steps"]), None, "zh.steps"),
    (_set(["en", "results"], "one text, not a list"), None, "en.results (a list)"),
    (None, "{ not json", "01-bad.json"),
])
def test_a_bad_page_data_file_is_named_with_what_it_lacks(tmp_path, edit, text, named):
    generator = _generator()
    page = _good_page()
    if edit:
        edit(page)
    (tmp_path / "01-bad.json").write_text(text if text is not None else json.dumps(page), encoding="utf-8")
    with pytest.raises(generator.HelpDataError, match=re.escape(named)) as raised:
        generator.build(tmp_path)
    assert "01-bad.json" in str(raised.value)


def test_an_empty_page_folder_is_an_error_not_an_empty_help(tmp_path):
    generator = _generator()
    with pytest.raises(generator.HelpDataError, match="no page data"):
        generator.build(tmp_path)


def test_the_contents_page_lists_the_pages_in_the_order_of_their_data_files(tmp_path):
    generator = _generator()
    for name, file, title in (("02-b.json", "b.html", "Second"), ("01-a.json", "a.html", "First")):
        page = _good_page()
        page["file"], page["en"]["title"] = file, title
        (tmp_path / name).write_text(json.dumps(page), encoding="utf-8")
    contents = generator.build(tmp_path)["english/index.html"].decode()
    assert contents.index('<a href="a.html">First</a>') < contents.index('<a href="b.html">Second</a>')
