"""The layering check refuses Qt widget and GUI headers outside ui/."""
import os
import subprocess
import sys

import pytest

ROOT = os.environ.get("TAVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")


def run(tree):
    return subprocess.run([sys.executable, SCRIPT, str(tree)], capture_output=True, text=True)


def write(tree, rel, text):
    path = tree / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


@pytest.mark.parametrize(
    "rel, text, ok",
    [
        ("core/src/Bad.cpp", "#include <QWidget>\n", False),
        ("core/include/tavix/core/Bad.h", "#  include <QtWidgets/QDialog>\n", False),
        ("model/framework/src/Paint.cpp", '#include "QtGui/QPainter"\n', False),
        ("document/src/Img.cpp", "#include <QImage>\n", False),
        ("ui/main/src/MainFrm.cpp", "#include <QWidget>\n#include <QPainter>\n", True),
        ("core/src/Good.cpp", "#include <QString>\n#include <vector>\n", True),
        ("core/src/Comment.cpp", "// #include <QWidget> is not allowed here\n", True),
    ],
)
def test_widget_and_gui_headers_only_under_ui(tmp_path, rel, text, ok):
    write(tmp_path, rel, text)
    result = run(tmp_path)
    assert (result.returncode == 0) == ok, result.stdout
    if not ok:
        assert rel in result.stdout


def test_the_project_tree_is_clean():
    result = run(ROOT)
    assert result.returncode == 0, result.stdout
