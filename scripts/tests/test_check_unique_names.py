"""The one-definition check: two classes of one name in namespace tavix fail,
whatever hides them from the compiler; names without external linkage pass."""
import os
import subprocess
import sys

import pytest

ROOT = os.environ.get("TAVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-unique-names")

ROW = "namespace tavix {\nstruct TRow {\n    int A;\n};\n}\n"


def run(tree, files):
    for rel, text in files.items():
        path = tree / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return subprocess.run([sys.executable, SCRIPT, str(tree)], capture_output=True, text=True)


@pytest.mark.parametrize(
    "second, ok",
    [
        # Two layouts of one name in two libraries: the fault the check is for.
        ("namespace tavix {\n\nstruct TRow {\n    double B;\n};\n}\n", False),
        ("namespace tavix {\nclass TRow final : public TBase {\n};\n}\n", False),
        ("namespace tavix {\nenum class TRow { A, B };\n}\n", False),
        ("namespace tavix {\ntemplate <typename T>\nstruct TRow {\n    T B;\n};\n}\n", False),
        ("namespace tavix {\nstruct [[nodiscard]] alignas(8) TRow {\n    int B;\n};\n}\n", False),
        ("#include <x>\nnamespace tavix {\nnamespace {\nint f() { return 1; }\n}\nstruct TRow {};\n}\n",
         False),
        # No external linkage, another namespace, not a definition.
        ("namespace tavix {\nnamespace {\nstruct TRow {\n    int B;\n};\n}\n}\n", True),
        ("namespace tavix::detail {\nstruct TRow {\n    int B;\n};\n}\n", True),
        ("namespace other {\nstruct TRow {\n    int B;\n};\n}\n", True),
        ("namespace tavix {\nstruct TOuter {\n    struct TRow {\n        int B;\n    };\n};\n}\n", True),
        ("namespace tavix {\nvoid f() {\n    struct TRow {\n        int B;\n    };\n}\n}\n", True),
        ("namespace tavix {\nstruct TRow;\nstruct THash<TRow> {\n};\n}\n", True),
        ("namespace tavix {\n// struct TRow { int B; };\nconst char* t = \"struct TRow {\";\n"
         "const char* r = R\"(struct TRow {)\";\n}\n", True),
    ],
)
def test_a_second_definition_of_one_name(tmp_path, second, ok):
    result = run(tmp_path, {"ui/a/include/tavix/a/Row.h": ROW, "ui/b/src/Other.cpp": second})
    assert (result.returncode == 0) == ok, result.stdout
    if not ok:
        assert "tavix::TRow" in result.stdout and "ui/a/include/tavix/a/Row.h" in result.stdout
        assert "ui/b/src/Other.cpp" in result.stdout


@pytest.mark.parametrize(
    "first, second, ok",
    [
        # Two test executables never meet; one executable's files do, and a test
        # file meets every library.
        ("ui/a/tests/ATest.cpp", "ui/b/tests/BTest.cpp", True),
        ("ui/a/tests/ATest.cpp", "ui/a/tests/OtherTest.cpp", False),
        ("ui/a/tests/ATest.cpp", "core/src/Row.cpp", False),
    ],
)
def test_test_files_meet_only_their_own_executable(tmp_path, first, second, ok):
    result = run(tmp_path, {first: ROW, second: ROW})
    assert (result.returncode == 0) == ok, result.stdout

