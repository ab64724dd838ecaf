"""One pair of standard conditions: no module converts a gas volume with a
temperature or pressure of its own.

The pair (20 degrees C, 0.101325 MPa by default, 60 degrees F and 14.696 psia
offered) is defined once, in core/include/tavix/core/StandardConditions.h; a
document stores the one it is analysed with and every module takes it from
there. This test reads the sources of the program and its Python modules and
fails on a standard-condition literal anywhere else, so that a second
definition cannot creep back in (288.15 K in one module and 293.15 K in
another gave two Bg for one gas)."""
import os
import re

import pytest

ROOT = os.environ.get("TAVIX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DEFINITION = "core/include/tavix/core/StandardConditions.h"
# Folders of program code; tests, tools and oracles (the independent
# references) are not scanned.
FOLDERS = ["core", "specfun", "platform", "model", "document", "ui", "app", "Python/SolLibs",
           "Python/outside", "Python/extension"]
# Standard-condition temperatures (K, R), pressures (MPa, psia, kPa) and the
# air densities at them (kg/m3), as numbers of their own (not digits of a
# longer number).
LITERALS = ["288.15", "293.15", "288.7", "293.0", "298.0", "518.67", "527.67", "519.67",
            "14.6959", "14.696", "14.7", "0.101325", "0.1013", "101.325", "101325",
            "1.205", "1.2046", "1.2041", "1.225"]
PATTERN = re.compile(r"(?<![\w.])(" + "|".join(re.escape(x) for x in LITERALS) + r")(?![\w.])")
# Numbers that read like a standard condition but convert no gas volume.
NOT_A_VOLUME = {
    # One atmosphere as the lowest pressure of the deliverability's
    # pseudo-pressure integral.
    "ui/analyses/logic/src/Productivity.cpp": {"0.101325"},
    "Python/outside/Productivity_Evaluation/__init__.py": {"0.101325"},
    # The saturation pressure of a dead oil: one atmosphere.
    "Python/SolLibs/Ilvarn/_oil.py": {"14.696"},
    # An exponent of the bubble-point correlation.
    "Python/SolLibs/Ilvarn/_gas.py": {"1.205"},
    # The module's help table names the document's default pair beside Tsc and
    # Psc; the module itself takes the pair from the request.
    "Python/SolLibs/Ilvarn/_doc.py": {"293.15", "0.101325"},
}


def sources():
    for folder in FOLDERS:
        top = os.path.join(ROOT, folder)
        for base, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs if d not in ("tests", "__pycache__", "data")]
            for name in files:
                if name.endswith((".cpp", ".h", ".py")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, ROOT).replace(os.sep, "/"), path


def literals(text):
    # Comments count too: a constant explained in a comment is a constant.
    return {m.group(1) for m in PATTERN.finditer(text)}


def test_the_pair_is_defined_once():
    found = {}
    for rel, path in sources():
        if rel == DEFINITION:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            hits = literals(f.read()) - NOT_A_VOLUME.get(rel, set())
        if hits:
            found[rel] = sorted(hits)
    assert found == {}, "standard conditions defined outside " + DEFINITION


def test_the_definition_holds_the_pair():
    with open(os.path.join(ROOT, DEFINITION), encoding="utf-8") as f:
        text = f.read()
    assert "0.101325" in text and "20.0" in text and "14.696" in text


@pytest.mark.parametrize("text, hit", [
    ("return 14.6959 * z * T / (293.15 * 1.8 * p);", {"14.6959", "293.15"}),
    ("P_SC = 0.101325e6", set()),          # a longer number
    ("x = 1288.15", set()),
    ("rho = 1.205 * gamma", {"1.205"}),
    ("v = 14.695975350000001", set()),
])
def test_what_counts_as_a_literal(text, hit):
    assert literals(text) == hit
