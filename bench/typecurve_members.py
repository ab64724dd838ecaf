#!/usr/bin/python3
"""The family members' performance check of bench/run-typecurve:

    typecurve_members.py PROGRAM [--context FILE] [--budget B] MEMBER[,CODE=VALUE...] ...

PROGRAM is the built bench_typecurve. MEMBER is a model code or a class name,
CODE=VALUE an entry of its dimensionless list or a base value of its context
("41.8=10", the fracture count; the program then prints the fracture count and
spacings the member reads as values "41.8" and "FractureSpacings#k" for its
transcription); a budget applies to the members
after it (1 before the first). For each member, before any timing, its curve on
its own type-curve grid is compared with its high-precision inversion
(tools/oracles: curve(code, values, times)); then every member that agrees is
timed beside the root (TModel1, CD 100, S 2) in the same run, and

    <MEMBER>: R,   R = B x (root's 100-point curve time) / (member's)

is printed; R >= 1 meets the budget. The times are processor times, medians of
repetitions that run interleaved in random order. A member whose pD differs from its
transcription by more than 0.3 % at any point (or the tolerance its family
registers, tools/oracles/curves.py), or that has no transcription,
prints no ratio, and the status is then 1; an unknown member or a bad value
ends the run with status 2 before anything is timed. --context FILE makes
every member with that document snapshot (the JSON form of
model/framework/include/tavix/model/ModelContext.h), for the members that read
a table; a malformed one ends the run with status 2 and the entry's table, row
and field. Without it the members that read fracture or branch data take the
default document's: one fracture spacing of 100 m, branch middles 100 m from
the junction.

Each transcription's curve is computed once and kept in
$XDG_CACHE_HOME/tavix/oracle-curves (~/.cache when XDG_CACHE_HOME is unset),
under a hash of the member's code, its values, the times and the source texts of
the oracle modules the transcription rests on (the module that defines it and
every oracle module that one imports, directly or not), so a change to any of
them computes it again; the reference stays the transcription, only its
recomputation is saved. stderr says where each reference came from.
"""
import ast
import functools
import hashlib
import importlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import types

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tools"))

import oracles  # noqa: E402
from oracles import NoTranscription, curve, tolerance  # noqa: E402
from oracles.curves import CURVES, FAMILIES  # noqa: E402

ORACLES = os.path.dirname(os.path.abspath(oracles.__file__))

REPETITIONS = 15


def parse(args):
    """([(budget, member spec)], the program's context arguments) from the
    arguments; exits with 2 on a bad budget."""
    members = []
    budget = 1.0
    context = []
    it = iter(args)
    for arg in it:
        if arg == "--context":
            path = next(it, None)
            if path is None:
                sys.exit("run-typecurve: --context needs a file")
            context = ["--context", path]
            continue
        if arg == "--budget":
            value = next(it, None)
            try:
                budget = float(value)
            except (TypeError, ValueError):
                sys.exit(f"run-typecurve: --budget needs a number, got {value!r}")
            if not budget > 0:
                sys.exit(f"run-typecurve: --budget needs a positive number, got {value!r}")
            continue
        members.append((budget, arg))
    if not members:
        sys.exit("run-typecurve: no member after the budget")
    return members, context


def printed(program, spec, env, context=()):
    done = subprocess.run([program, *context, "--print-member", spec], capture_output=True,
                          text=True, env=env)
    if done.returncode != 0:
        print(done.stderr.strip() or f"run-typecurve: {spec}: no curve", file=sys.stderr)
        sys.exit(2)
    code, values, times, pd = None, {}, [], []
    for line in done.stdout.splitlines():
        cells = line.split(",")
        if cells[0] == "code":
            code = cells[1]
        elif cells[0] == "value":
            values[cells[1]] = float(cells[2])
        elif cells[0] == "curve":
            times.append(float(cells[1]))
            pd.append(float(cells[2]))
    return code, values, times, pd


def _source_files(function, root=True, seen=None):
    """The files that define a transcription's function and the oracle code it
    closes over or takes as defaults (functions, classes and their instances)."""
    seen = set() if seen is None else seen
    if id(function) in seen:
        return set()
    seen.add(id(function))
    if isinstance(function, functools.partial):
        files = set()
        for inner in (function.func, *function.args, *function.keywords.values()):
            files |= _source_files(inner, False, seen)
        return files
    if isinstance(function, types.FunctionType):
        path = os.path.abspath(function.__code__.co_filename)
        if not (root or _is_oracle(path)) or not os.path.isfile(path):
            return set()
        files = {path}
        inner = [cell.cell_contents for cell in function.__closure__ or () if _filled(cell)]
        for value in inner + list(function.__defaults__ or ()):
            files |= _source_files(value, False, seen)
        return files
    kind = function if isinstance(function, type) else type(function)
    path = getattr(sys.modules.get(kind.__module__), "__file__", None)
    return {os.path.abspath(path)} if path and _is_oracle(path) else set()


def _is_oracle(path):
    return os.path.dirname(os.path.abspath(path)) == ORACLES


def _filled(cell):
    try:
        cell.cell_contents
    except ValueError:  # an empty cell
        return False
    return True


def _imported_oracles(path):
    """The oracle module files that the source file at path imports."""
    with open(path, encoding="utf-8") as fh:
        tree = ast.parse(fh.read(), path)
    inside = _is_oracle(path)
    names = []
    for node in ast.walk(tree):
        if isinstance(node, ast.ImportFrom):
            if node.level == 1 and inside or node.level == 0 and node.module and (
                    node.module == "oracles" or node.module.startswith("oracles.")):
                base = (node.module or "").removeprefix("oracles").lstrip(".")
                if base:
                    names.append(base.split(".")[0])
                else:  # from . import a, b
                    names += [alias.name for alias in node.names]
        elif isinstance(node, ast.Import):
            names += [alias.name.split(".")[1] for alias in node.names
                      if alias.name.startswith("oracles.")]
    files = (os.path.join(ORACLES, name + ".py") for name in names)
    return {os.path.abspath(f) for f in files if os.path.isfile(f)}


def oracle_sources(code):
    """{file name: source text} of every module the transcription of code rests
    on: the modules of its function and of what that closes over, and every
    oracle module these import, directly or not."""
    for family in FAMILIES:
        importlib.import_module("oracles." + family)
    if code not in CURVES:
        raise NoTranscription(f"no mpmath transcription of {code}")
    todo = _source_files(CURVES[code])
    done = set()
    while todo:
        path = todo.pop()
        if path not in done:
            done.add(path)
            todo |= _imported_oracles(path) - done
    sources = {}
    for path in sorted(done):
        with open(path, encoding="utf-8") as fh:
            sources[os.path.relpath(path, ORACLES)] = fh.read()
    return sources


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "tavix", "oracle-curves")


def cache_key(code, values, times, sources):
    text = json.dumps({"code": code, "values": sorted(values.items()), "times": list(times),
                       "sources": sources}, sort_keys=True)
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def reference_curve(spec, code, values, times):
    """The transcription's curve of code at times, from the cache when a curve
    with the same key is there, else computed and written to it."""
    key = cache_key(code, values, times, oracle_sources(code))
    path = os.path.join(cache_folder(), f"{code}-{key[:40]}.json")
    try:
        with open(path, encoding="utf-8") as fh:
            kept = json.load(fh)
        if kept["key"] == key and len(kept["curve"]) == len(times):
            print(f"{spec}: reference curve from the cache ({path})", file=sys.stderr)
            return [float(p) for p in kept["curve"]]
    except (OSError, ValueError, KeyError, TypeError):
        pass
    reference = [float(p) for p in curve(code, values, times)]
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with tempfile.NamedTemporaryFile("w", dir=os.path.dirname(path), suffix=".part",
                                         delete=False, encoding="utf-8") as fh:
            json.dump({"key": key, "code": code, "curve": reference}, fh)
        os.replace(fh.name, path)
        print(f"{spec}: reference curve computed, kept in {path}", file=sys.stderr)
    except OSError as error:
        print(f"{spec}: reference curve computed, not kept ({error})", file=sys.stderr)
    return reference


def agrees(spec, code, values, times, pd):
    """Whether the member's curve is its transcription's within 0.3 % (or the
    tolerance its family registers)."""
    try:
        reference = reference_curve(spec, code, values, times)
    except NoTranscription as error:
        print(f"{spec}: {error}; no ratio", file=sys.stderr)
        return False
    limit = tolerance(code)
    worst, where = 0.0, times[0]
    for t, ours, ref in zip(times, pd, reference):
        difference = abs(ours - ref) / abs(ref) if ref != 0 else abs(ours)
        if not difference <= worst:  # a NaN is the worst
            worst, where = difference, t
    print(f"{spec}: largest relative difference to the transcription {worst:.2e} "
          f"at tD {where:.3g}", file=sys.stderr)
    if not worst <= limit:
        print(f"{spec}: the curve differs from its transcription by more than "
              f"{limit * 100:g} %; no ratio", file=sys.stderr)
        return False
    return True


def seconds(run):
    """The run's processor time per curve: the work done, which waiting for a
    processor on a loaded machine does not lengthen as it does the elapsed time."""
    unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["cpu_time"] * unit


def main(argv):
    program, (members, context) = argv[0], parse(argv[1:])
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, TAVIX_HOME=home)
        checked = []
        for budget, spec in members:
            code, values, times, pd = printed(program, spec, env, context)
            if agrees(spec, code, values, times, pd):
                checked.append((budget, spec))
        status = 0 if len(checked) == len(members) else 1
        if not checked:
            return status
        out = os.path.join(home, "timing.json")
        # The root's and the members' repetitions run in one shuffled order, so
        # that a change of the machine's load falls on both alike.
        command = [program, *context, "--benchmark_filter=^(TypeCurveRoot|Member/.*)$",
                   "--benchmark_enable_random_interleaving=true",
                   f"--benchmark_repetitions={REPETITIONS}", "--benchmark_min_time=0.1",
                   "--benchmark_format=json", "--benchmark_out=" + out,
                   "--benchmark_out_format=json"]
        for _, spec in checked:
            command += ["--member", spec]
        subprocess.run(command, check=True, capture_output=True, env=env)
        with open(out) as fh:
            runs = json.load(fh)["benchmarks"]
    times = {}
    for run in runs:
        if run.get("run_type") == "iteration":
            times.setdefault(run["run_name"], []).append(seconds(run))
    root = statistics.median(times["TypeCurveRoot"])
    for budget, spec in checked:
        mine = statistics.median(times["Member/" + spec])
        print(f"{spec}: root {root * 1e6:.1f} us, member {mine * 1e6:.1f} us "
              f"({mine / root:.1f} root curves), budget {budget:g}", file=sys.stderr)
        print(f"{spec}: {budget * root / mine:.2f}")
    return status


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
