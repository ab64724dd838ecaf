#!/usr/bin/python3
"""Writes member_curves.csv: every homogeneous member's curve, as the program
computes it, at 45 times from tD 1e-2 to 1e9 (four a decade) for three sets of storage and skin;
with --grid, member_grid_curves.csv: every member's curve with its own values
at the 100 times of its type-curve grid.

This is not an oracle: it is the record the member tests compare the program
against, to the rounding of the inversion on another machine (1e-9 of pD), so
that a change in how the members are put together (rather than in their
physics) cannot move a curve unnoticed. A change that is
meant to move curves rewrites it:

    make_member_curves.py BUILD/bin/model-curve > member_curves.csv
    make_member_curves.py --grid BUILD/bin/model-curve > member_grid_curves.csv

Columns: class, code, values (the dimensionless values set, ";" between them),
tD, pD and tD dpD/dtD, with 17 significant digits (they read back as the same
doubles).
"""
import csv
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[5]
TABLE = ROOT / 'model' / 'framework' / 'data' / 'models.tsv'
TIMES = [repr(10.0 ** (k / 4.0)) for k in range(-8, 37)]
VALUE_SETS = ['', '9.1=1000;17.2=3', '9.1=10;17.2=-2']


def members():
    rows = []
    with open(TABLE, encoding='utf-8') as f:
        header = None
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            cells = line.rstrip('\n').split('\t')
            if header is None:
                header = cells
                continue
            row = dict(zip(header, cells))
            if row['family'] == 'model1':
                rows.append(row)
    return rows


def main(tool, grid=False):
    out = csv.writer(sys.stdout, lineterminator='\n')
    out.writerow(['class', 'code', 'values', 'tD', 'pD', 'dpD'])
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, TAVIX_HOME=home)
        for row in members():
            for values in [''] if grid else VALUE_SETS:
                args = [tool, row['code']] + [v for v in values.split(';') if v]
                args += ['--exact'] if grid else ['--tD', ','.join(TIMES), '--exact']
                text = subprocess.run(args, env=env, check=True, capture_output=True,
                                      text=True).stdout
                for line in text.splitlines()[1:]:
                    out.writerow([row['class'], row['code'], values] + line.split(','))


if __name__ == '__main__':
    if sys.argv[1] == '--grid':
        main(sys.argv[2], grid=True)
    else:
        main(sys.argv[1])
