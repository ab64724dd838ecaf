"""The layer check: includes and link lines keep to the layer table, and Qt
widget and GUI headers stay in the windows."""
import os
import subprocess
import sys

import pytest

ROOT = os.environ.get("TAVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")


def run(tree):
    return subprocess.run([sys.executable, SCRIPT, str(tree)], capture_output=True, text=True)


def write(tree, files):
    for rel, text in files.items():
        path = tree / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def check(tree, files, ok):
    write(tree, files)
    result = run(tree)
    assert (result.returncode == 0) == ok, result.stdout
    return result.stdout


@pytest.mark.parametrize(
    "rel, text, ok",
    [
        ("core/src/Bad.cpp", "#include <QWidget>\n", False),
        ("core/include/tavix/core/Bad.h", "#  include <QtWidgets/QDialog>\n", False),
        ("model/framework/src/Paint.cpp", '#include "QtGui/QPainter"\n', False),
        ("document/src/Img.cpp", "#include <QImage>\n", False),
        ("ui/main/src/MainFrm.cpp", "#include <QWidget>\n#include <QPainter>\n", True),
        ("ui/gaugedata/import/src/TextImport.cpp", "#include <QImage>\n", False),
        ("core/src/Good.cpp", "#include <QString>\n#include <vector>\n", True),
        ("core/src/Comment.cpp", "// #include <QWidget> is not allowed here\n", True),
    ],
)
def test_widget_and_gui_headers_only_in_the_windows(tmp_path, rel, text, ok):
    out = check(tmp_path, {rel: text}, ok)
    if not ok:
        assert rel in out


@pytest.mark.parametrize(
    "rel, header, ok",
    [
        # A window library reaches the main window only through the registry.
        ("ui/charts/src/Chart.cpp", "tavix/ui/main/MainWindow.h", False),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/ui/main/DocumentCommands.h", False),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/ui/matching/MatchFrm.h", False),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/ui/common/LanguageForm.h", True),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/ui/charts/BaseChart.h", True),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/ui/gaugedata/DataFrm.h", True),
        ("ui/common/src/LanguageForm.cpp", "tavix/ui/main/MainWindow.h", False),
        ("ui/main/src/MainWindow.cpp", "tavix/ui/common/WindowRegistry.h", True),
        # The core sits below every other layer.
        ("core/src/Folders.cpp", "tavix/document/DataManager.h", False),
        ("core/include/tavix/core/Model.h", "tavix/model/Model.h", False),
        ("core/tests/FoldersTest.cpp", "tavix/lunder/Runner.h", False),
        ("document/tinydb/src/Table.cpp", "tavix/model/Model.h", False),
        ("model/framework/src/Model.cpp", "tavix/document/DataManager.h", False),
        ("model/framework/src/Model.cpp", "tavix/ui/common/QtText.h", False),
        ("document/src/DataManager.cpp", "tavix/model/Model.h", True),
        ("model/families/model1/src/Kernel.cpp", "tavix/core/Bessel.h", True),
        ("app/main.cpp", "tavix/ui/main/Startup.h", True),
        # Window logic without widgets serves the windows, benchmarks and tools.
        ("bench/import.cpp", "tavix/gaugedata/TextImport.h", True),
        ("ui/gaugedata/src/DataFrm.cpp", "tavix/gaugedata/TextImport.h", True),
        ("ui/gaugedata/import/src/TextImport.cpp", "tavix/ui/common/QtText.h", False),
    ],
)
def test_includes_keep_to_the_layer_table(tmp_path, rel, header, ok):
    out = check(tmp_path, {rel: f'#include "{header}"\n'}, ok)
    if not ok:
        assert f"{rel}:1: includes {header}" in out


def test_headers_are_placed_where_they_live_and_relative_includes_too(tmp_path):
    factory = {
        # The factory keeps the framework's prefix but lives in its own folder.
        "model/factory/include/tavix/model/ModelFactory.h": "#pragma once\n",
        "model/families/model1/tests/FamilyTest.cpp": '#include "tavix/model/ModelFactory.h"\n',
    }
    check(tmp_path / "a", factory, True)
    factory["model/families/model1/src/Kernel.cpp"] = '#include "tavix/model/ModelFactory.h"\n'
    out = check(tmp_path / "a", factory, False)
    assert "Kernel.cpp:1: includes tavix/model/ModelFactory.h of layer model/factory" in out

    relative = {
        "document/src/Schema.h": "#pragma once\n",
        "core/src/Text.cpp": '#include "../../document/src/Schema.h"\n',
    }
    out = check(tmp_path / "b", relative, False)
    assert "core/src/Text.cpp:1" in out


def test_a_folder_outside_the_table_is_reported(tmp_path):
    out = check(tmp_path, {"extras/src/Thing.cpp": "int x;\n"}, False)
    assert "extras/src/Thing.cpp: is in no layer" in out


LINK_CASES = [
    # A lower layer naming an upper one on its link line.
    ("document/tinydb/CMakeLists.txt",
     "tavix_add_library(tavix_tinydb DEPS tavix_core tavix_framework)\n", False),
    ("core/CMakeLists.txt",
     "tavix_add_library(tavix_core DEPS pugixml::pugixml)\n"
     "target_link_libraries(tavix_core\n  PUBLIC # the document\n  tavix_document)\n", False),
    ("model/framework/CMakeLists.txt",
     "foreach(family IN LISTS families)\n"
     "  target_link_libraries(tavix_framework PUBLIC tavix_family_${family})\n"
     "endforeach()\n", False),
    ("ui/gaugedata/CMakeLists.txt",
     "tavix_add_library(tavix_ui_gaugedata DEPS tavix_ui_main Qt6::Widgets)\n", False),
    ("ui/gaugedata/CMakeLists.txt",
     "tavix_add_tests(tavix_ui_gaugedata DEPS tavix_ui_main)\n", False),
    ("ui/common/CMakeLists.txt",
     "target_link_libraries(tavix_ui_common PRIVATE tavix_ui_charts)\n", False),
    # What the layers may link.
    ("ui/gaugedata/CMakeLists.txt",
     "tavix_add_library(tavix_ui_gaugedata\n"
     "                  DEPS tavix_ui_common tavix_ui_charts tavix_document)\n",
     True),
    ("model/factory/CMakeLists.txt",
     "add_library(tavix_model_factory STATIC f.cpp)\n"
     "target_link_libraries(tavix_model_factory PUBLIC tavix_framework tavix_family_${family})\n",
     True),
    # The tests of the model layers build real models through the factory.
    ("model/framework/CMakeLists.txt",
     "tavix_add_tests(tavix_framework)\n"
     "target_link_libraries(tavix_framework_tests PRIVATE tavix_model_factory)\n", True),
    ("app/CMakeLists.txt",
     "target_link_libraries(tavix PRIVATE tavix_ui_main tavix_ui_gaugedata\n"
     "                      -Wl,--as-needed durmont)\n",
     True),
]


@pytest.mark.parametrize("rel, text, ok", LINK_CASES)
def test_link_lines_keep_to_the_layer_table(tmp_path, rel, text, ok):
    out = check(tmp_path, {rel: text}, ok)
    if not ok:
        assert f"{rel}:" in out and " links " in out


def test_the_project_tree_is_clean():
    result = run(ROOT)
    assert result.returncode == 0, result.stdout
