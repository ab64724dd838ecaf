"""The help pages under data/help are those tools/help/make_help.py writes
(its texts and the screenshots they show), and every page has its English form."""

import pathlib
import subprocess
import sys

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
