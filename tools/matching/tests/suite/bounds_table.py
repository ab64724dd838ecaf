#!/usr/bin/python3
"""What the suite's gauges support: for each case, tools/match's default fit
(from the program's own start values) on the clean record (the bias of the
program's model on the generator's physics, with the record's clock error and
no noise) and on further readings of the same gauge (the case's noise drawn
again with other seeds, the end of test bent as make_suite.py bends it): the
spread the noise gives each fitted value. Prints a Markdown table: truth, the
committed gauge's fitted value and error, the clean record's error, the noise's
standard deviation and worst error, and the bound test_suite.py holds.

    tools/matching/tests/suite/bounds_table.py [BUILD_DIR] [--draws N] [--case NAME ...]
    (default build, 8 draws, every case)
"""
import argparse
import json
import math
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[2]))

from oracles import gauges  # noqa: E402


def fit(build, request):
    with tempfile.TemporaryDirectory() as home:
        out = subprocess.run([str(build / 'bin' / 'match'), '-'], input=json.dumps(request),
                             capture_output=True, text=True, env=dict(os.environ, TAVIX_HOME=home))
    answer = json.loads(out.stdout) if out.stdout else {}
    return dict(answer['values'], pi=answer['pi']) if answer.get('values') else None


def reading(case, seed):
    """The clean record read again with the case's noise under another seed."""
    request = case['request']
    t = np.array(request['t'])
    clean = np.array(case['clean_p'])
    rates = request['rate_periods']
    noise = dict(case['noise'], seed=seed)
    p = gauges.add_noise(t, clean, rates, noise, case['truth']['pi'])
    starts = gauges.period_starts(rates)
    j = request['analysed_period']
    inside = np.flatnonzero((t > starts[j]) & (t <= rates[j][0] + 1e-9))
    start_p = case['truth']['pi'] if j == 0 else clean[inside[0] - 1]
    change = abs(clean[inside[-1]] - start_p)
    for back, pull in enumerate([0.0015, 0.0008, 0.0004, 0.0002]):
        k = inside[-1 - back]
        p[k] -= math.copysign(pull * change, clean[k] - start_p)
    return dict(request, p=[round(float(v), 6) for v in p])


def limit(case, code):
    bound = case.get('bounds', {}).get(code, {})
    if code == 'pi':
        return f"{bound.get('abs', 0.003) * 1000:g} kPa"
    return f"{bound.get('rel', 0.02 if code in {'17.3', '17.2', '26.1'} else 0.05):.0%}"


def error(code, value, truth):
    """Relative, or kPa for the initial pressure."""
    return (value - truth) * 1000 if code == 'pi' else value / truth - 1


def shown(code, e):
    return f'{e:+.2f} kPa' if code == 'pi' else f'{e:+.2%}'


def spread(code, e):
    return f'{e:.2f} kPa' if code == 'pi' else f'{e:.2%}'



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?', default=str(HERE.parents[3] / 'build'))
    parser.add_argument('--draws', type=int, default=8)
    parser.add_argument('--case', nargs='*', default=[])
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    print('| case | value | truth | fitted | error | clean record | noise sd | noise worst '
          '| bound |')
    print('|---|---|---|---|---|---|---|---|---|')
    for path in sorted(HERE.glob('*.json')):
        if args.case and path.stem not in args.case:
            continue
        case = json.loads(path.read_text())
        truth = case['truth']
        committed = fit(build, case['request'])
        clean = fit(build, dict(case['request'], p=case['clean_p']))
        draws = [fit(build, reading(case, case['noise']['seed'] + 1000 + i))
                 for i in range(args.draws)]
        draws = [d for d in draws if d]
        for code, value in truth.items():
            err = [error(code, d[code], value) for d in draws]
            print(f"| {case['case']} | {code} | {value:g} | {committed[code]:.6g} | "
                  f"{shown(code, error(code, committed[code], value))} | "
                  f"{shown(code, error(code, clean[code], value))} | "
                  f"{spread(code, statistics.pstdev(err))} | "
                  f"{shown(code, max(err, key=abs))} | {limit(case, code)} |")


if __name__ == '__main__':
    main()
