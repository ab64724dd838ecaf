"""The check on handlers of every exception in the windows: an empty handler
or one that only returns an empty value fails; one that logs, reports, keeps or
rethrows what it caught passes."""
import os
import subprocess
import sys

import pytest

ROOT = os.environ.get("TAVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-caught-errors")


def handler(body):
    return "void F() {\n    try {\n        G();\n    } catch (...) {\n%s    }\n}\n" % body


@pytest.mark.parametrize(
    "body, ok",
    [
        ("", False),
        ("        // nothing to do\n", False),
        ("        return {};\n", False),
        ("        return false;\n", False),
        ("        return;\n", False),
        ('        LogCaughtError("Drawing");\n', True),
        ('        LogCaughtError("Finding");\n        return {};\n', True),
        ("        throw;\n", True),
        ("        failure = std::current_exception();\n", True),
        ('        return "an error of unknown type";\n', True),
        ("        if (x) {\n        }\n", True),
    ],
)
def test_handler_bodies(tmp_path, body, ok):
    path = tmp_path / "ui" / "charts" / "src" / "Plot.cpp"
    path.parent.mkdir(parents=True)
    path.write_text(handler(body))
    result = subprocess.run([sys.executable, SCRIPT, str(tmp_path)], capture_output=True,
                            text=True)
    assert (result.returncode == 0) == ok, result.stderr
    if not ok:
        assert "ui/charts/src/Plot.cpp:4:" in result.stderr


def test_tests_and_other_layers_are_not_looked_at(tmp_path):
    for rel in ("ui/charts/tests/PlotTest.cpp", "core/src/Plot.cpp"):
        path = tmp_path / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(handler(""))
    assert subprocess.run([sys.executable, SCRIPT, str(tmp_path)]).returncode == 0


def test_the_tree_passes():
    result = subprocess.run([sys.executable, SCRIPT, "--list", ROOT], capture_output=True,
                            text=True)
    assert result.returncode == 0, result.stderr
    assert "ui/charts/src/SeriesManager.cpp" in result.stdout
