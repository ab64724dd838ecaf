"""Writes the gauge and rate files of the suite scenarios from the synthetic
matching suite (tools/matching/tests/suite, independent solutions with noise, a
buildup's first sample misdated by 0.05 h and a bent end of test), and of the
fit table's scenario from its record (tools/matching/fit_table/records, a sound
gauge), as the data manager imports them:
    /usr/bin/python3 ui/main/tests/scenarios/data/suite_gauges.py
"""
import json
import pathlib

HERE = pathlib.Path(__file__).parent
SUITE = HERE.parents[4] / 'tools' / 'matching' / 'tests' / 'suite'
TABLE = HERE.parents[4] / 'tools' / 'matching' / 'fit_table' / 'records'
CASES = {'homogeneous_buildup': 'suite-homogeneous-buildup',
         'homogeneous_drawdown': 'suite-homogeneous-drawdown',
         'dual_porosity_multirate_buildup': 'suite-dual-porosity-buildup',
         'injection_falloff_fault': 'suite-fault-falloff',
         'closed_circle_drawdown': 'suite-closed-circle',
         'fracture_buildup': 'suite-fracture-buildup',
         'dual_porosity_multirate_buildup_reread': 'suite-dual-porosity-reread',
         'outliers_buildup': 'suite-outliers-buildup',
         'correlated_noise_buildup': 'suite-correlated-noise-buildup',
         'dual_porosity_drawdown': 'suite-dual-porosity-drawdown',
         'dual_porosity_three_rate_buildup': 'suite-dual-porosity-three-rate',
         'dual_porosity_small_omega_drawdown': 'suite-dual-porosity-small-omega'}
TABLE_CASES = {'dual_porosity_three_rate_buildup': 'fit-table-dual-porosity-three-rate'}


def main():
    cases = [(SUITE / f'{case}.json', name) for case, name in CASES.items()]
    cases += [(TABLE / f'{case}.json', name) for case, name in TABLE_CASES.items()]
    for path, name in cases:
        request = json.loads(path.read_text())['request']
        rows = ['Time(h) Pressure(MPa)']
        rows += [f'{t:.9f} {p:.6f}' for t, p in zip(request['t'], request['p'])]
        (HERE / f'{name}.txt').write_text('\n'.join(rows) + '\n')
        rates = ['0 0'] + [f'{end:g} {rate:g}' for end, rate in request['rate_periods']]
        (HERE / f'{name}-rates.txt').write_text('\n'.join(rates) + '\n')
        print('wrote', name)


if __name__ == '__main__':
    main()
