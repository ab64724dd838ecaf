#!/usr/bin/env python3
"""The synthetic matching suite through tools/match for bench/run-match:
   match_suite.py REPO OURS [BEFORE]
(OURS and BEFORE two match programs). The table on stderr, the ratios on
stdout (see bench/run-match)."""
import json
import pathlib
import subprocess
import sys
import time

repo, ours, before = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
suite = sorted((repo / 'tools/matching/tests/suite').glob('*.json'))
STRICT = {'17.3', '17.2', '26.1'}


def run(binary, request):
    began = time.perf_counter()
    done = subprocess.run([binary, '-'], input=json.dumps(request), capture_output=True,
                          text=True, timeout=900)
    seconds = time.perf_counter() - began
    if done.returncode == 2 or not done.stdout.strip():
        return {'seconds': seconds, 'refused': done.stderr.strip() or f'exit {done.returncode}'}
    answer = json.loads(done.stdout)
    answer['seconds'] = seconds
    return answer


def worst(case, answer):
    if not answer.get('values'):
        return float('inf')
    def limit(code):
        if code in case.get('bounds', {}):
            return case['bounds'][code]['rel']
        return 0.02 if code in STRICT else 0.05
    return max(abs(answer['values'][c] / v - 1) / limit(c)
               for c, v in case['truth'].items() if c != 'pi')


def off(value, code):
    return value * 1.5 if value != 0 else 0.5


rows = []
for path in suite:
    case = json.loads(path.read_text())
    if 'request' not in case:
        continue
    name = case.get('case', path.stem)
    for residuals in ('pressure', 'robust'):
        base = dict(case['request'], residuals=residuals)
        estimated = run(ours, base)
        bounds = dict(estimated.get('bounds') or {})
        start = {c: off(v, c) for c, v in case['truth'].items() if c != 'pi'}
        for c, v in start.items():
            lo, hi = bounds.get(c, (None, None))
            if lo is not None:
                bounds[c] = [min(lo, v), max(hi, v)]
        far = dict(base, start=start, bounds=bounds)
        for label, request, mine in (('estimate', base, estimated), ('50%-off', far, None)):
            mine = mine or run(ours, request)
            theirs = run(before, request) if before else None
            rows.append((name, residuals, label, mine, theirs, worst(case, mine),
                         worst(case, theirs) if theirs else None))

print(f"{'case':34} {'objective':9} {'start':9} {'ours s':>7} {'evals':>6} {'+int':>4} "
      f"{'est s':>6} {'est ev':>6} {'conv':>5} {'worst':>6}" +
      (f" {'before s':>8} {'evals':>6} {'conv':>5} {'worst':>6}" if before else ''),
      file=sys.stderr)
for name, residuals, label, mine, theirs, w, wt in rows:
    estimate = mine.get('estimate', {})
    line = (f"{name:34} {residuals:9} {label:9} {mine['seconds']:7.2f} "
            f"{mine.get('evaluations', 0):6} {mine.get('interval_evaluations', 0):4} "
            f"{estimate.get('seconds', float('nan')):6.2f} {estimate.get('evaluations', 0):6} "
            f"{str(mine.get('converged', False)):>5} {w:6.2f}")
    if theirs:
        line += (f" {theirs['seconds']:8.2f} {theirs.get('evaluations', 0):6} "
                 f"{str(theirs.get('converged', False)):>5} {wt:6.2f}")
    print(line, file=sys.stderr)
    if theirs and residuals == 'pressure':
        print(f"suite-{name}-{label}: {theirs['seconds'] / mine['seconds']:.2f}")
