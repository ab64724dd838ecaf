#!/usr/bin/env python3
"""Prints the objectives' table of the synthetic suite as Markdown: for each
case and each objective of tools/match, started from the program's own start
values, the relative deviation of every fitted value from the truth and the
pressure misfit at the answer (root-mean-square over the analysed period, and
the median absolute difference, which the one sample with a clock error does
not lift).

    tools/matching/tests/suite/objective_table.py [BUILD_DIR]   (default: build)
"""
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).parent
BUILD = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parents[3] / 'build')

OBJECTIVES = [
    ('pressure, whole record (default)', {}),
    ('pressure, analysed period', {'pressure_points': 'period'}),
    ('pressure + derivative group (weight 1)', {'derivative_weight': 1.0}),
    ('textbook log-log', {'residuals': 'textbook'}),
    ('specified forms', {'residuals': 'forms'}),
]


def main():
    print('| case | objective | deviations from the truth | rms kPa | median kPa |')
    print('|---|---|---|---|---|')
    for path in sorted(HERE.glob('*.json')):
        case = json.loads(path.read_text())
        for label, change in OBJECTIVES:
            request = dict(case['request'], **change)
            with tempfile.TemporaryDirectory() as home:
                out = subprocess.run([str(BUILD / 'bin' / 'match'), '-'], input=json.dumps(request),
                                     capture_output=True, text=True,
                                     env=dict(os.environ, TAVIX_HOME=home))
            answer = json.loads(out.stdout) if out.stdout else {}
            if not answer.get('values'):
                print(f"| {case['case']} | {label} | no answer: {answer.get('reason', out.stderr)} | | |")
                continue
            devs = ', '.join(f'{code} {answer["values"][code] / value - 1:+.2%}'
                             for code, value in case['truth'].items() if code != 'pi')
            devs += f', pi {answer["pi"] - case["truth"]["pi"]:+.4f} MPa'
            curve = answer['model_curve']
            measured = dict(zip(case['request']['t'], case['request']['p']))
            diffs = [abs(measured[t] - p) for t, p in zip(curve['t'], curve['p'])]
            rms = (sum(d * d for d in diffs) / len(diffs)) ** 0.5
            print(f"| {case['case']} | {label} | {devs} | {1000 * rms:.2f} | "
                  f"{1000 * statistics.median(diffs):.2f} |")


if __name__ == '__main__':
    main()
