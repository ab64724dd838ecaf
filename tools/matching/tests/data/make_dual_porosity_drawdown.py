#!/usr/bin/env python3
"""Writes dual_porosity_drawdown.json, the matching tests' double-porosity
drawdown whose storativity ratio is small (0.02): a gauge of the project's
independent generator (tools/oracles/gauges.py: Warren and Root's
pseudo-steady transfer on the finite wellbore, the infinitesimal skin,
mpmath's Talbot inversion, gauge noise of 0.5 kPa and 0.05 % of the change at
0.1 kPa resolution), never the program's model code, as a tools/match request
without start values beside the truth. Run with Debian's /usr/bin/python3:

    /usr/bin/python3 tools/matching/tests/data/make_dual_porosity_drawdown.py
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[3] / 'tools'))

from oracles import gauges  # noqa: E402

WELL = {'phi': 0.1, 'miu': 1.0, 'Ct': 1e-3, 'B': 1.2, 'rw': 0.1, 'h': 10.0}
CASE = {'model': 'dual', 'k': 0.05, 'skin': 1.0, 'C': 0.01, 'omega': 0.02, 'lambda': 1e-6,
        'pi': 30.0, 'well': WELL, 'rates': [[48.0, 40.0]],
        'samples': {'first': 0.002, 'per_decade': 24},
        'noise': {'seed': 2002, 'sigma': 5e-4, 'relative': 5e-4, 'resolution': 1e-4}}


def main():
    times, _, readings = gauges.gauge(CASE)
    out = {
        'case': 'dual_porosity_drawdown',
        'truth': {'17.3': 0.05, '17.2': 1.0, '17.1': 0.01, '19.3': 1e-6, '19.2': 0.02,
                  'pi': 30.0},
        'physics': {k: CASE[k] for k in ('model', 'k', 'skin', 'C', 'omega', 'lambda')},
        'noise': CASE['noise'],
        'request': {'model': 'AAAAAABAAA', 'well': WELL, 'rate_periods': CASE['rates'],
                    'analysed_period': 0, 't': [float(t) for t in times],
                    'p': [float(p) for p in readings]},
    }
    (HERE / 'dual_porosity_drawdown.json').write_text(json.dumps(out, indent=1) + '\n')


if __name__ == '__main__':
    main()
