#!/usr/bin/python3
"""The scenarios' data files are those their scripts write.

    ui/scenario/tests/gauges_as_written.py REPO

Every file of ui/main/tests/scenarios/data has its writer (WRITERS), so that no
gauge is edited by hand. The writers that take seconds to a minute are run
again into a temporary folder and their files compared with the committed
ones: the same lines, the same words, each number equal to the last decimal
the file prints (one unit of it allowed, for a processor whose mathematics
library rounds a last bit otherwise). The interference and gas writers take
minutes (de Hoog's inversion at 30 digits, a finite-difference simulation),
the composite channel's a minute (its interface modes at every Talbot node):
they are named, not run.
"""
import concurrent.futures
import importlib
import multiprocessing
import os
import sys
import tempfile

# Each data file and the script that writes it; a writer of None is run here.
SLOW = {
    "interference-dual-porosity": "tools/oracles/interference_gauges.py",
    "single-well-vertical": "tools/oracles/vertical_interference.py",
    "gas-buildup": "tools/oracles/gas_well_simulation.py",
    "gas-deep-drawdown": "tools/oracles/gas_well_simulation.py",
    "gas-drawdown-buildup": "tools/oracles/gas_well_simulation.py",
    "gas-three-rate-buildup": "tools/oracles/gas_well_simulation.py",
    "gas-deep-drawdown-buildup": "tools/oracles/gas_well_simulation.py",
    "composite-channel": "tools/oracles/composite_channel.py",
    # The closed rectangle of fractured rock: its lattice by its modes at every
    # Talbot node ("scenario_gauges.py rectangle").
    "closed-rectangle-drawdown": "tools/oracles/scenario_gauges.py",
    # The partially penetrating well beside bottom water: its vertical modes at
    # every Talbot node ("partial_depths.py gauge").
    "bottom-water-partial": "tools/oracles/partial_depths.py",
    # The two zones of different thickness: their modes matched across the zone
    # boundary at every Talbot node ("zone_modes.py gauge", minutes).
    "zones-thinner-outer": "tools/oracles/zone_modes.py",
    "zones-anisotropic-inner": "tools/oracles/zone_modes.py",
}
# Not a gauge: four wellhead readings the conversion scenario turns into
# bottom-hole pressures, typed as a user's file.
HAND_WRITTEN = {"condensate-wellhead.txt"}
# Not gauges either: the import's caption forms (units in brackets, Chinese
# captions, a date and time captioned apart, minutes and psi), each a short
# straight line of readings typed under its captions, which are what their
# scenario tests.
HAND_WRITTEN |= {"captions-brackets-rate.txt", "captions-chinese.txt",
                 "captions-date-time.txt", "captions-minutes-psi.txt"}
# A flowing-gradient survey timed in minutes: four stops of readings that climb
# by a step a stop, typed as a survey sheet; its scenario tests the clock.
HAND_WRITTEN |= {"gradient-survey-minutes.txt"}
# A shut-in well's fluid-level survey: casing pressures and echo-meter levels
# typed as a survey sheet; its scenario checks each converted row against its
# own solve of the liquid and gas columns.
HAND_WRITTEN |= {"fluid-level-survey.txt"}
# Wellhead readings of a gas well every hour with the rates read beside them,
# and the same rates as a table of three rows on their own times: the profiles
# scenario joins them by time.
HAND_WRITTEN |= {"gas-profile-gauge.txt", "gas-profile-rates.txt"}
# A gauge sheet with slashed dates and a repeated reading time, typed as a
# gauge's export writes it: its scenario tests the warning and that both
# readings are kept.
HAND_WRITTEN |= {"repeated-times.txt"}


def _write(job):
    """One writer into `out`, in a process of its own."""
    repo, out, name = job
    sys.path.insert(0, os.path.join(repo, "tools", "oracles"))
    sys.path.insert(0, os.path.join(repo, "ui", "main", "tests", "scenarios", "data"))
    module = importlib.import_module(name)
    if name == "closed_circle":
        module.write_gauge(out)
    elif name == "field_files":
        # The field-unit twins, converted from the committed metric files
        # (whose own writers are checked here or named as slow).
        module.write(out)
    elif name in ("suite_gauges", "lines_gauges", "block_gauges", "highvelocity_gauges"):
        module.HERE = type(module.HERE)(out)
        module.main()
    elif name == "scenario_gauges":
        module.OUT = out
        module.main()
    else:
        # The deconvolution's record near a fault (seconds: Talbot's inversion
        # of its steps) and the pumping test's observation well.
        module.SCENARIO = out
        module.main()
    return name


# The fast writers; each writes files of its own, so they run side by side.
WRITERS = ("lines_gauges", "scenario_gauges", "block_gauges", "deconvolution_gauges",
           "suite_gauges", "closed_circle", "pumping_test_gauges", "interference_line_source",
           "pulse_record", "field_files", "highvelocity_gauges",
           "wellhead_traverse")


def run_writers(repo, out):
    """The fast writers, each into `out`, as many at once as there are cores
    (the longest first), so that the check takes the time of its longest
    writer when the machine has cores to spare."""
    jobs = [(repo, out, name) for name in WRITERS]
    workers = max(1, min(len(jobs), os.cpu_count() or 1))
    context = multiprocessing.get_context("fork")
    with concurrent.futures.ProcessPoolExecutor(workers, mp_context=context) as pool:
        for future in [pool.submit(_write, job) for job in jobs]:
            future.result()


def same_number(a, b):
    """Two printed numbers equal to one unit of the last decimal printed."""
    try:
        x, y = float(a), float(b)
    except ValueError:
        return a == b
    decimals = max(len(t.partition(".")[2]) for t in (a, b))
    return abs(x - y) <= 1.0001 * 10.0 ** -decimals


def differences(written, committed):
    with open(written) as f:
        new = f.read().splitlines()
    with open(committed) as f:
        old = f.read().splitlines()
    if len(new) != len(old):
        return "%d lines written, %d committed" % (len(new), len(old))
    for number, (a, b) in enumerate(zip(new, old), start=1):
        wa, wb = a.split(), b.split()
        if len(wa) != len(wb) or not all(same_number(x, y) for x, y in zip(wa, wb)):
            return "line %d: written \"%s\", committed \"%s\"" % (number, a, b)
    return None


def main():
    repo = os.path.abspath(sys.argv[1])
    data = os.path.join(repo, "ui", "main", "tests", "scenarios", "data")
    failures = []
    with tempfile.TemporaryDirectory() as out:
        run_writers(repo, out)
        written = set(os.listdir(out))
        for name in sorted(os.listdir(data)):
            if not name.endswith(".txt") or name in HAND_WRITTEN:
                continue
            stem = name[:-len(".txt")].removesuffix("-rates")
            if name in written:
                why = differences(os.path.join(out, name), os.path.join(data, name))
                if why:
                    failures.append("%s differs from what its script writes: %s" % (name, why))
            elif stem in SLOW:
                print("%s: written by %s (not run here)" % (name, SLOW[stem]))
            else:
                failures.append("%s: no script in the tree writes it" % name)
        for name in sorted(written - set(os.listdir(data))):
            failures.append("%s: written by a script but not committed" % name)
    for failure in failures:
        print("gauges_as_written: " + failure, file=sys.stderr)
    if not failures:
        print("gauges_as_written: every data file as its script writes it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
