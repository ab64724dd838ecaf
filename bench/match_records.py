#!/usr/bin/env python3
"""The default fit of two long records through tools/match for bench/run-match:
   match_records.py OURS [BEFORE]
(OURS and BEFORE two match programs). The table on stderr, the ratios on
stdout (see bench/run-match).

The records come from the independent gauge generator tools/oracles/gauges.py
(the reservoir's Laplace-space kernel inverted by mpmath at each elapsed time
and superposed over the rate history in Python), never from the program:

  root-1500   the homogeneous well with storage and skin (k 0.05 um2, S 3,
              C 0.05 m3/MPa): three flowing periods, then a buildup; 1,500
              samples over the record, 1,230 of them in the buildup;
  dual-3rate  Warren and Root's pseudo-steady double porosity with storage
              and skin (k 0.05, S 5, C 0.05, omega 0.1, lambda 5e-7): three
              flowing periods, then a buildup; 1,000 samples.
  hfrac-400   the horizontal fracture of 30 m radius in the 10 m layer with
              storage and skin (k 0.05, S 0.5, C 0.5, rf 30 m;
              tools/oracles/family_gauges.py, its vertical modes at mpmath's
              precision): a drawdown, then a buildup; 400 samples. The
              estimate once swept the fracture's radius down to 1e-7 m and
              had not ended after many minutes; it takes a fraction of a
              second.

Both read by a gauge of 0.1 % noise (0.5 kPa fixed plus 0.1 % of the change
since the period's start, rounded to 0.1 kPa). Each is fitted as the matching
window and tools/match do by default: the local fit on the whole record's
pressure history from the record's own estimate (made once) and the further
starts it hands on. A row gives the seconds of a run of the program (its
start-up included; the median of TAVIX_BENCH_MATCH_RUNS runs, default 3), its
evaluations (the search's and the intervals'), the estimate's seconds and
evaluations, whether it converged and the fitted values beside the truth.
The same record is also fitted with the wide search, the window's choice for
a record where the local fit fails (its seed), as <record>-wide. With BEFORE,
one line per record and fit
  fit-<record>: R    fit-<record>-wide: R
R = its seconds / ours (above 1 ours is faster), printed only when both
programs converge to the same values (within 1e-3 relative: the fit's own
tolerance leaves the point within a few thousandths of a standard deviation).
"""
import json
import math
import multiprocessing
import os
import pathlib
import statistics
import subprocess
import sys
import time

import numpy as np

REPO = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / 'tools'))

from oracles import family_gauges, gauges  # noqa: E402

RUNS = int(os.environ.get("TAVIX_BENCH_MATCH_RUNS", "3"))
WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}

RECORDS = [
    {
        "name": "root-1500",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.05},
        "physics": {"model": "homogeneous", "k": 0.05, "skin": 3.0, "C": 0.05},
        "pi": 30.0,
        "rates": [[12.0, 40.0], [30.0, 70.0], [50.0, 55.0], [150.0, 0.0]],
        "samples": [90, 90, 90, 1230],
        "noise": {"seed": 1501, "sigma": 5e-4, "relative": 1e-3, "resolution": 1e-4},
    },
    {
        "name": "dual-3rate",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.05, "17.2": 5.0, "17.1": 0.05, "19.3": 5e-7, "19.2": 0.1},
        "physics": {"model": "dual", "k": 0.05, "skin": 5.0, "C": 0.05, "omega": 0.1,
                    "lambda": 5e-7},
        "pi": 35.0,
        "rates": [[20.0, 60.0], [40.0, 30.0], [55.0, 45.0], [200.0, 0.0]],
        "samples": [80, 80, 80, 760],
        "noise": {"seed": 1502, "sigma": 5e-4, "relative": 1e-3, "resolution": 1e-4},
    },
    {
        "name": "hfrac-400",
        "model": "AAAAAEAAAA",
        "truth": {"17.3": 0.05, "17.2": 0.5, "17.1": 0.5, "28.2": 30.0},
        "physics": {"model": "horizontal_fracture", "k": 0.05, "skin": 0.5, "C": 0.5,
                    "rf": 30.0},
        "pi": 30.0,
        "rates": [[48.0, 40.0], [120.0, 0.0]],
        "samples": [150, 250],
        "noise": {"seed": 1503, "sigma": 5e-4, "relative": 1e-3, "resolution": 1e-4},
    },
]


def sample_times(rates, counts):
    """Each period log-spaced from 0.002 h after its rate change to its end."""
    out = []
    start = 0.0
    for (end, _), n in zip(rates, counts):
        span = end - start
        out.extend(start + 0.002 * (span / 0.002)**(np.arange(1, n + 1) / n))
        start = end
    return np.array(out)


def chunk(job):
    case, times = job
    generator = family_gauges if case["model"] in family_gauges.MODELS else gauges
    return generator.pressure_history(case, times)


def request_of(record, pool):
    times = sample_times(record["rates"], record["samples"])
    case = dict(record["physics"], well=WELL, pi=record["pi"], rates=record["rates"])
    # The inversions are independent: the samples in slices over the workers.
    parts = np.array_split(times, 8)
    clean = np.concatenate(pool.map(chunk, [(case, p) for p in parts]))
    noisy = gauges.add_noise(times, clean, record["rates"], record["noise"], record["pi"])
    return {
        "model": record["model"],
        "well": dict(WELL),
        "rate_periods": record["rates"],
        "analysed_period": len(record["rates"]) - 1,
        "t": [float(t) for t in times],
        "p": [round(float(p), 6) for p in noisy],
    }


def run(binary, request):
    """The answer of the first of RUNS runs, with the median of their seconds
    (the machine is shared: one run's time varies by some 30 %)."""
    times = []
    answer = None
    for _ in range(RUNS):
        began = time.perf_counter()
        done = subprocess.run([binary, '-'], input=json.dumps(request), capture_output=True,
                              text=True, timeout=1800)
        times.append(time.perf_counter() - began)
        if done.returncode == 2 or not done.stdout.strip():
            return {'seconds': times[-1],
                    'refused': done.stderr.strip() or f'exit {done.returncode}'}
        answer = answer or json.loads(done.stdout)
    answer['seconds'] = statistics.median(times)
    return answer


def values_text(record, answer):
    if not answer.get('values'):
        return answer.get('refused', 'no values')
    return ' '.join(f"{c} {answer['values'][c]:.6g}" for c in record['truth']) + \
        f" pi {answer.get('pi', float('nan')):.6g}"


def same_values(record, a, b):
    if not a.get('values') or not b.get('values'):
        return False
    return all(math.isclose(a['values'][c], b['values'][c], rel_tol=1e-3)
               for c in record['truth'])


def main():
    ours = sys.argv[1]
    before = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    with multiprocessing.get_context("fork").Pool(4) as pool:
        requests = [request_of(r, pool) for r in RECORDS]
    for record, window in zip(RECORDS, requests):
        truth = ' '.join(f"{c} {v:.6g}" for c, v in record['truth'].items())
        print(f"{record['name']}: {len(window['t'])} samples, truth {truth} pi {record['pi']}",
              file=sys.stderr)
        # The default of the window and the tool, then the wide search.
        wide = dict(window, engine='wide', seed=20240611)
        for suffix, request in (('', window), ('-wide', wide)):
            name = record['name'] + suffix
            answers = [('ours', run(ours, request))]
            if before:
                answers.append(('before', run(before, request)))
            for label, answer in answers:
                evaluations = answer.get('evaluations', 0)
                intervals = answer.get('interval_evaluations', 0)
                estimate = answer.get('estimate', {})
                print(f"  {name:15} {label:6} {answer['seconds']:7.2f} s {evaluations:5} + "
                      f"{intervals:2} evaluations, estimate "
                      f"{estimate.get('seconds', float('nan')):5.2f} s "
                      f"{estimate.get('evaluations', 0):5} evaluations, converged "
                      f"{answer.get('converged', False)!s:5} "
                      f"{values_text(record, answer)}", file=sys.stderr)
            if before:
                mine, theirs = answers[0][1], answers[1][1]
                if same_values(record, mine, theirs):
                    print(f"fit-{name}: {theirs['seconds'] / mine['seconds']:.2f}")
                else:
                    print(f"  {name}: the two programs' values differ; no ratio", file=sys.stderr)


if __name__ == "__main__":
    main()
