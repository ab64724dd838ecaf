"""The model-table generator: it refuses a faulty table, and it writes the map
and the creators of the built families only."""
import os
import pathlib
import subprocess
import textwrap

import pytest

SOURCE = pathlib.Path(os.environ.get('TAVIX_SOURCE_DIR', pathlib.Path(__file__).parents[4]))
GENERATOR = SOURCE / 'model/framework/factory/generate_model_table.py'
HEADER = ('code\tclass\tfamily\tsubsystem\tparent\tpython_id\tparam_codes\tflow_segment\t'
          'status\tdeclares\tbuilt\tnote\n')
FAMILIES = 'family\tsubsystem\nmodel1\t4\nmodel5\t22\n'
GOOD_ROWS = [
    'AAAAAAAAAA\tTModel1\tmodel1\t4\tTModel\t\t17.1,17.2\t\tactive\t\tno\t',
    'AAAAAAABAA\tTModel111\tmodel1\t4\tTModel1\t\t\t\tactive\t\tno\t',
    'AAAAAAACCA(屏蔽)\tTModel123\tmodel1\t4\t\t\t\t\tmasked\tAAAAAAACCA\tno\t',
    'AAAABAAAAA\tTModel5\tmodel5\t22\t\t\t\t\tactive\t\tyes\t',
    'AAAABAABAA\tTModel511\tmodel5\t22\t\tV___F_R_fA_A_fLQ___\t\t\tactive\t\tyes\t',
    'AAABFAEKAA\t-\t-\t-\t\t\t\t\tnoclass\t\tno\t',
    'AAAAAAABAA\tTModel111B\tmodel1\t4\t\t\t\t\tshadowed\t\tno\t',
]


def run(tmp_path, rows, families=FAMILIES, extra=()):
    table = tmp_path / 'models.tsv'
    table.write_text('# comment\n' + HEADER + '\n'.join(rows) + '\n', encoding='utf-8')
    fam = tmp_path / 'families.tsv'
    fam.write_text(families, encoding='utf-8')
    return subprocess.run(['/usr/bin/python3', str(GENERATOR), '--table', str(table),
                           '--families', str(fam), *extra],
                          capture_output=True, text=True, timeout=60)


def test_a_good_table_generates_the_map_and_the_built_families_creators(tmp_path):
    out = tmp_path / 'gen'
    result = run(tmp_path, GOOD_ROWS, extra=('--out', str(out), '--list-built'))
    assert result.returncode == 0, result.stderr
    assert result.stdout == 'model5'
    assert sorted(p.name for p in out.iterdir()) == [
        'ModelCreators_model5.cpp', 'ModelTableEntries.cpp', 'ModelTableIndex.cpp',
        'ModelTableSelfTest.cpp']
    creators = (out / 'ModelCreators_model5.cpp').read_text()
    assert 'CreateModelOf<TModel511>' in creators and 'TModel111' not in creators
    assert '#include "tavix/families/model5/Models.h"' in creators
    entries = (out / 'ModelTableEntries.cpp').read_text()
    # Unbuilt rows create nothing; the masked key keeps its suffix, as octal escapes.
    assert entries.count('nullptr}') == 5
    assert '"AAAAAAACCA(\\345\\261\\217\\350\\224\\275)"' in entries
    # The index holds the registered keys only (not the shadowed row), sorted.
    index = (out / 'ModelTableIndex.cpp').read_text()
    keys = [line.split('"')[1] for line in index.splitlines() if line.startswith('    {"')]
    assert keys == sorted(keys) and len(keys) == 6


def test_unchanged_outputs_are_not_rewritten(tmp_path):
    out = tmp_path / 'gen'
    assert run(tmp_path, GOOD_ROWS, extra=('--out', str(out))).returncode == 0
    stamp = (out / 'ModelTableIndex.cpp').stat().st_mtime_ns
    os.utime(out / 'ModelTableIndex.cpp', ns=(stamp - 10**9, stamp - 10**9))
    assert run(tmp_path, GOOD_ROWS, extra=('--out', str(out))).returncode == 0
    assert (out / 'ModelTableIndex.cpp').stat().st_mtime_ns == stamp - 10**9


@pytest.mark.parametrize('rows, message', [
    (GOOD_ROWS + ['AAAAAAAAAA\tTModel9\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'duplicate model code'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModel111\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'already listed'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModelX\tmodel77\t4\t\t\t\t\tactive\t\tno\t'], 'unknown family'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModelX\tmodel5\t4\t\t\t\t\tactive\t\tyes\t'], 'belongs to subsystem'),
    (GOOD_ROWS + ['AAAABAAKAA\tTModel561\tmodel5\t22\t\t\t\t\tactive\t\tno\t'], 'half built'),
    (GOOD_ROWS + ['AABAAAAAAA\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'can never be matched'),
    (GOOD_ROWS + ['AAAAAAAAA b\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'malformed model code'),
    (GOOD_ROWS + ['AAAAAAADDA(屏蔽)\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'masked'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t17,1\t\tactive\t\tno\t'], 'parameter code'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\t\tcommented\t\tno\t'], 'unknown status'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\t\tshadowed\t\tno\t'], 'no row owns'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\tactive\t\tno\t'], 'columns'),
])
def test_a_faulty_table_fails_loudly_naming_the_line(tmp_path, rows, message):
    result = run(tmp_path, rows, extra=('--out', str(tmp_path / 'gen')))
    assert result.returncode != 0
    assert message in result.stderr
    assert 'models.tsv:10' in result.stderr or message == 'no row owns'
    assert not (tmp_path / 'gen').exists()


def test_the_committed_table_passes():
    result = subprocess.run(['/usr/bin/python3', str(GENERATOR),
                             '--table', str(SOURCE / 'model/framework/data/models.tsv'),
                             '--families', str(SOURCE / 'model/framework/data/families.tsv'),
                             '--list-built'], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
