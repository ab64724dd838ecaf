#!/usr/bin/python3
"""Every fitted-value check of the scenarios with the start of its parameter
and its bound, and a failure where a check could hold its own answer.

    ui/scenario/tests/fitted_starts.py [--table] [--expect-failure TEXT] SCENARIO|FOLDER...

A "param" check compares a fitted value with the truth the gauge was made
with. Its parameter's start is the matching window's proposal (estimated from
the record, or from the lines a scenario drew) unless the scenario typed it
into the window's parameter table (the start column, or the match column
taken at OK). The script reads the steps in order and fails on a checked
parameter whose typed start or match is the truth, or that the scenario held
out of the fit (its box unticked: a held value is checked as "kept", never as
fitted), or whose row it cannot name. With --table it prints the table of
every check: scenario, code, truth, bound, how the value was found and from
which start (held inputs, straight-line results and interference results
too). With --expect-failure it passes only when the scenarios fail with
that text (the bad-scenario fixture). The runner itself refuses a fitted value
that is the truth to the last digits (a start the fit never moved).
"""
import argparse
import json
import os
import sys

# The matching window's parameter rows of the models whose rows a scenario
# types into, in the order the window lists them (the model's parameters, the
# initial pressure last).
MODEL_ROWS = {
    "AAAAAAAAAA": ["17.3", "17.2", "17.1", "17.20"],
    "AAAAACAAAA": ["17.3", "26.1", "17.1", "26.3", "17.20"],
    "BAAAAAAAAA": ["17.3", "17.2", "17.1", "17.20"],
    "CAAAAABAAA": ["17.3", "9.3", "19.3", "19.2", "17.20"],
    "AAAAAAECAA": ["50.1", "17.2", "17.1", "50.9", "25.6", "18.4", "12.1", "12.2", "17.20"],
}
DEMO_MODEL = "AAAAAAAAAA"  # the demonstration document's model
TABLE = "ParamListTree"
COLUMN_START, COLUMN_MATCH, COLUMN_FIT = 3, 4, 5
FIT_BUTTON, OK_BUTTON = "btnFitting", "btnOk"
WINDOW_OPENED = "SpeedButton19"  # the matching window opens with its proposal


def same(a, b):
    return abs(a - b) <= 1e-6 * max(abs(a), abs(b), 1e-300)


class Reading:
    """The state of the matching window as the steps leave it."""

    def __init__(self, name, scenario):
        self.name = name
        self.model = None
        document = scenario.get("document")
        if isinstance(document, dict):
            demo = document.get("demo", [])
            self.model = demo[demo.index("--model") + 1] if "--model" in demo else DEMO_MODEL
        self.method = None  # how the current values were found
        self.typed = {}  # row -> (column, text) typed since the window opened
        self.held = set()  # rows unticked since the window opened
        self.found = {}  # code -> (method, start) of the values the last fit or OK left
        self.rows = []
        self.errors = []

    def code_of(self, row, step_number):
        rows = MODEL_ROWS.get(self.model)
        if rows is None or row >= len(rows):
            self.errors.append(
                "%s step %d: row %d of the model %s's parameter table is unknown to "
                "fitted_starts.py (MODEL_ROWS)" % (self.name, step_number, row, self.model))
            return None
        return rows[row]

    def step(self, number, step):
        if isinstance(step, str):
            if step == WINDOW_OPENED:
                self.typed, self.held = {}, set()
            elif step in ("CharacterDot1", "CharacterDot2", "CharacterDot3"):
                self.method = "characteristic points"
                self.found = {}
            elif step in (FIT_BUTTON, OK_BUTTON):
                self.end_of_window(number, step)
            return
        if not isinstance(step, dict):
            return
        if step.get("check") == "model":
            self.model = step.get("code")
        elif step.get("cell") == TABLE and step.get("column") in (COLUMN_START, COLUMN_MATCH):
            self.typed[step["row"]] = (step["column"], step["value"])
        elif step.get("tick") == TABLE and step.get("column") == COLUMN_FIT:
            (self.held.discard if step.get("checked") else self.held.add)(step["row"])
        elif step.get("check") == "param":
            self.param_check(number, step)
        elif step.get("check") == "kept":
            how, text, _ = self.found.get(step["code"], (None, None, False))
            self.add(step["code"], step["value"], None, "held", "%s %s" % (how, text) if how
                     else "-")
        elif step.get("check") == "interference":
            self.add("result %s" % step.get("result"), step["value"], step["rel"],
                     "type-curve match", "the drag found on the screen")
        elif step.get("check") == "result":
            # A line's result is bound relatively or, for a skin or a
            # pressure, in its own unit.
            bound = step["rel"] if "rel" in step else ("abs", step["abs"])
            self.add(step["code"], step["value"], bound, "straight lines", "-")

    def end_of_window(self, number, button):
        """A fit started (its starts fixed) or the window's values taken at OK."""
        if button == FIT_BUTTON:
            self.method = "fit"
            self.found = {}
        typed = {}
        for row, (column, text) in self.typed.items():
            if button == FIT_BUTTON and column != COLUMN_START:
                continue
            code = self.code_of(row, number)
            if code is not None:
                typed[code] = ("typed start" if column == COLUMN_START else "typed match", text,
                               row in self.held)
        if button == FIT_BUTTON:
            self.found = typed
        else:
            self.found.update({c: t for c, t in typed.items() if t[0] == "typed match"})
            if not self.method:
                self.method = "typed"
        self.typed = {} if button == OK_BUTTON else self.typed

    def param_check(self, number, check):
        code, truth = check["code"], check["value"]
        how, text, held = self.found.get(code, (None, None, False))
        start = "proposed" if self.method == "fit" else "-"
        if how:
            start = "%s %s" % (how, text)
            try:
                typed = float(text)
            except ValueError:
                typed = None
            if typed is not None and same(typed, truth):
                self.errors.append("%s step %d: %s started at its truth %s (%s)" %
                                   (self.name, number, code, text, how))
            if held:
                self.errors.append("%s step %d: %s is held out of the fit: its check is "
                                   "\"kept\", not \"param\"" % (self.name, number, code))
        self.add(code, truth, check["rel"], self.method or "-", start)

    def add(self, code, truth, rel, method, start):
        row = (self.name, code, truth, rel, method, start)
        if row not in self.rows:
            self.rows.append(row)


def scenario_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.endswith(".json"):
                    yield os.path.join(path, name)
        else:
            yield path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+")
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--expect-failure")
    args = parser.parse_args()
    rows, errors = [], []
    for path in scenario_files(args.paths):
        with open(path, encoding="utf-8") as f:
            scenario = json.load(f)
        reading = Reading(os.path.basename(path), scenario)
        for number, step in enumerate(scenario.get("steps", []), start=1):
            reading.step(number, step)
        rows += reading.rows
        errors += reading.errors
    if args.table:
        print("| scenario | code | truth | bound | found by | start |")
        print("|---|---|---|---|---|---|")
        for name, code, truth, rel, method, start in rows:
            if rel is None:
                bound = "as typed"
            elif isinstance(rel, tuple):
                bound = "± %g" % rel[1]
            else:
                bound = "%g %%" % (100 * rel)
            print("| %s | %s | %g | %s | %s | %s |" % (name, code, truth, bound, method, start))
    for error in errors:
        print("fitted_starts: " + error, file=sys.stderr)
    if args.expect_failure is not None:
        if not any(args.expect_failure in e for e in errors):
            print("fitted_starts: no failure \"%s\"" % args.expect_failure, file=sys.stderr)
            return 1
        return 0
    if not rows and not errors:
        print("fitted_starts: no fitted-value check found", file=sys.stderr)
        return 1
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
