"""The special functions' check and figures of bench/run-specfun.

    specfun_reference.py VALUES JSON       check, then print "<name>: R"
    specfun_reference.py --check PROGRAM   check only (the suite's entry
                                           tavix_bench_check.specfun): runs
                                           PROGRAM --print-values itself

VALUES is bench_specfun --print-values' output ("<name>,x,value" rows), JSON
the program's Google Benchmark output. Every side's values are checked
against SciPy to the accuracy each claims; exit status 1 when one differs.
"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
import scipy.special as sc

if len(sys.argv) == 3 and sys.argv[1] == "--check":
    VALUE_LINES = subprocess.run([sys.argv[2], "--print-values"], capture_output=True, text=True,
                                 check=True).stdout.splitlines()
    JSON = None
elif len(sys.argv) == 3:
    VALUE_LINES = open(sys.argv[1]).read().splitlines()
    JSON = sys.argv[2]
else:
    sys.exit(__doc__)

VALUES = 4096
x = np.exp(np.linspace(np.log(1e-6), np.log(700.0), VALUES))
out = np.empty_like(x)
tmp = np.empty_like(x)

def k1_over_k0(v, o):
    # Scaled forms, so that the quotient is sound over the whole range.
    sc.k1e(v, out=o)
    sc.k0e(v, out=tmp)
    np.divide(o, tmp, out=o)

scipy_calls = {
    "K0": lambda: sc.k0(x, out=out),
    "K1": lambda: sc.k1(x, out=out),
    "I0": lambda: sc.i0(x, out=out),
    "I1": lambda: sc.i1(x, out=out),
    "K1/K0": lambda: k1_over_k0(x, out),
    "E1": lambda: sc.exp1(x, out=out),
    "K0 fit": lambda: sc.k0(x, out=out),
    "K1 fit": lambda: sc.k1(x, out=out),
    "I0 fit": lambda: sc.i0(x, out=out),
    "I1 fit": lambda: sc.i1(x, out=out),
    "erfcx": lambda: sc.erfcx(x, out=out),
}
ours_names = {"K0": "K0", "K1": "K1", "I0": "I0", "I1": "I1", "K1/K0": "K1overK0", "E1": "E1",
              "K0 fit": "K0fit", "K1 fit": "K1fit", "I0 fit": "I0fit", "I1 fit": "I1fit",
              "erfcx": "erfcx"}
# The polynomial set and its single-precision peer.
same_accuracy = {"K0": "K0float", "K1": "K1float", "I0": "I0float", "I1": "I1float"}

# ---- the same numbers on every side ------------------------------------------------
# name in the values file: (SciPy function, claimed relative accuracy)
checks = {
    "K0": (sc.k0, 1e-6), "K1": (sc.k1, 1e-6), "I0": (sc.i0, 1e-6), "I1": (sc.i1, 1e-6),
    "K1overK0": (lambda v: sc.k1e(v) / sc.k0e(v), 1e-6), "E1": (sc.exp1, 1e-6),
    "K0float": (sc.k0, 1e-6), "K1float": (sc.k1, 1e-6),
    "I0float": (sc.i0, 1e-6), "I1float": (sc.i1, 1e-6),
    "K0fit": (sc.k0, 1e-8), "K1fit": (sc.k1, 1e-8), "I0fit": (sc.i0, 1e-8), "I1fit": (sc.i1, 1e-8),
    "erfcx": (sc.erfcx, 1e-13),
}
columns = {}
for line in VALUE_LINES:
    name, arg, value = line.strip().split(",")
    columns.setdefault(name, ([], []))
    columns[name][0].append(float(arg))
    columns[name][1].append(float(value))
FLOAT_RANGE = (1.2e-38, 3.4e38)
failed = False
for name, (f, tolerance) in checks.items():
    args, mine = (np.array(c) for c in columns[name])
    ref = f(args)
    keep = (args < 600.0) & np.isfinite(ref) & (np.abs(ref) > 0)
    if name.endswith("float"):
        keep &= (np.abs(ref) > FLOAT_RANGE[0]) & (np.abs(ref) < FLOAT_RANGE[1])
    worst = np.max(np.abs(mine[keep] - ref[keep]) / np.abs(ref[keep]))
    print(f"  {name}: largest relative difference to SciPy {worst:.1e} over {keep.sum()} values",
          file=sys.stderr)
    if not worst <= tolerance:
        print(f"{name}: differs from SciPy by {worst:.1e} > {tolerance:.0e}", file=sys.stderr)
        failed = True
if failed:
    sys.exit("the values differ; no ratio is printed")
if JSON is None:
    sys.exit(0)

# ---- timing ----------------------------------------------------------------------
def scipy_ns_per_value(call):
    call()
    start = time.perf_counter_ns()
    call()
    single = max(time.perf_counter_ns() - start, 1)
    number = max(1, int(5e7 / single))  # about 50 ms per repeat
    samples = []
    for _ in range(7):
        start = time.perf_counter_ns()
        for _ in range(number):
            call()
        samples.append((time.perf_counter_ns() - start) / number / VALUES)
    return statistics.median(samples)

with open(JSON) as f:
    report = json.load(f)
scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
ours = {}
for b in report["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    ours.setdefault(b["run_name"], []).append(b["real_time"] * scale[b["time_unit"]] / VALUES)

for label, call in scipy_calls.items():
    mine = statistics.median(ours[ours_names[label]])
    theirs = scipy_ns_per_value(call)
    print(f"{label}: {theirs / mine:.2f}")
    print(f"  {label}: scipy {theirs:.2f} ns/value, ours {mine:.2f} ns/value", file=sys.stderr)
    if label in same_accuracy:
        peer = statistics.median(ours[same_accuracy[label]])
        print(f"{label} same-accuracy: {peer / mine:.2f}")
        print(f"  {label}: Boost.Math float {peer:.2f} ns/value", file=sys.stderr)
