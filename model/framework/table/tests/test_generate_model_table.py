"""The model-table generator: it refuses a faulty table, and it writes the
compiled table as constant data, with each class's display name, and the
creators of the built families only."""
import os
import pathlib
import subprocess
import textwrap

import pytest

SOURCE = pathlib.Path(os.environ.get('TAVIX_SOURCE_DIR', pathlib.Path(__file__).parents[4]))
GENERATOR = SOURCE / 'model/framework/table/generate_model_table.py'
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


# The display names: the built classes of model5 must have one.
NAMES = ('# comment\nAAAABAAAAA\tTModel5\tF变井储均质无限大\n'
         'AAAABAABAA\tTModel511\tF变井储均质直线封闭\nAAAAAAAAAA\tTModel1\t均质无限大\n')


def run(tmp_path, rows, families=FAMILIES, extra=(), names=NAMES):
    table = tmp_path / 'models.tsv'
    table.write_text('# comment\n' + HEADER + '\n'.join(rows) + '\n', encoding='utf-8')
    fam = tmp_path / 'families.tsv'
    fam.write_text(families, encoding='utf-8')
    name_file = tmp_path / 'names.tsv'
    name_file.write_text(names, encoding='utf-8')
    return subprocess.run(['/usr/bin/python3', str(GENERATOR), '--table', str(table),
                           '--families', str(fam), '--names', str(name_file), *extra],
                          capture_output=True, text=True, timeout=60)


def both(out):
    return ('--table-out', str(out / 'table'), '--factory-out', str(out / 'factory'))


def test_a_good_table_generates_the_map_and_the_built_families_creators(tmp_path):
    out = tmp_path / 'gen'
    result = run(tmp_path, GOOD_ROWS, extra=(*both(out), '--list-built'))
    assert result.returncode == 0, result.stderr
    assert result.stdout == 'model5'
    assert sorted(p.name for p in (out / 'table').iterdir()) == [
        'ModelTableEntries.cpp', 'ModelTableIndex.cpp', 'ModelTablePythonIds.cpp']
    assert sorted(p.name for p in (out / 'factory').iterdir()) == [
        'ModelCreatorTable.cpp', 'ModelCreators_model5.cpp', 'ModelTableSelfTest.cpp']
    creators = (out / 'factory' / 'ModelCreators_model5.cpp').read_text()
    assert 'CreateModelOf<TModel511>' in creators and 'TModel111' not in creators
    assert '#include "tavix/families/model5/Models.h"' in creators
    # One creator a row, in table order: only the two built classes create.
    table = (out / 'factory' / 'ModelCreatorTable.cpp').read_text()
    slots = [line.strip() for line in table.split('kCreators[] = {')[1].split('};')[0].split('\n')
             if line.strip()]
    assert slots == ['nullptr,'] * 3 + ['&Create_TModel5,', '&Create_TModel511,'] + ['nullptr,'] * 2
    # The rows are constant data; the masked key keeps its suffix, as octal escapes;
    # a class's display name is in its row.
    entries = (out / 'table' / 'ModelTableEntries.cpp').read_text()
    assert 'constexpr TModelTableEntry kEntries[]' in entries
    assert '"AAAAAAACCA(\\345\\261\\217\\350\\224\\275)"' in entries
    assert '{"AAAAAAAAAA", "TModel1", "\\345\\235\\207' in entries
    # The index holds the registered keys only (not the shadowed row), sorted.
    index = (out / 'table' / 'ModelTableIndex.cpp').read_text()
    assert 'constexpr TModelTableKey kKeys[]' in index
    keys = [line.split('"')[1] for line in index.splitlines() if line.startswith('    {"')]
    assert keys == sorted(keys) and len(keys) == 6


def test_unchanged_outputs_are_not_rewritten(tmp_path):
    out = tmp_path / 'gen'
    assert run(tmp_path, GOOD_ROWS, extra=both(out)).returncode == 0
    file = out / 'table' / 'ModelTableIndex.cpp'
    stamp = file.stat().st_mtime_ns
    os.utime(file, ns=(stamp - 10**9, stamp - 10**9))
    assert run(tmp_path, GOOD_ROWS, extra=both(out)).returncode == 0
    assert file.stat().st_mtime_ns == stamp - 10**9


@pytest.mark.parametrize('names, message', [
    (NAMES.replace('AAAABAABAA\tTModel511\tF变井储均质直线封闭\n', ''),
     'built class TModel511 has no display name'),
    (NAMES + 'AAAAAAAAAA\tTModel99\tx\n', 'class TModel99 is not in the model table'),
    (NAMES + 'AAAAAAABBA\tTModel111\tx\n', 'has the code "AAAAAAABAA" in the model table'),
    (NAMES + 'AAAAAAAAAA\tTModel1\tx\n', 'class TModel1 named twice'),
    (NAMES + 'AAAAAAAAAA\tTModel1\n', '2 columns, 3 expected'),
])
def test_a_faulty_name_table_fails_loudly_naming_the_line(tmp_path, names, message):
    result = run(tmp_path, GOOD_ROWS, extra=both(tmp_path / 'gen'), names=names)
    assert result.returncode != 0
    assert message in result.stderr
    assert 'names.tsv' in result.stderr
    assert not (tmp_path / 'gen').exists()


@pytest.mark.parametrize('rows, message', [
    (GOOD_ROWS + ['AAAAAAAAAA\tTModel9\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'duplicate model code'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModel111\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'already listed'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModelX\tmodel77\t4\t\t\t\t\tactive\t\tno\t'], 'unknown family'),
    (GOOD_ROWS + ['AAAAAAAAAB\tTModelX\tmodel5\t4\t\t\t\t\tactive\t\tyes\t'], 'belongs to subsystem'),
    (GOOD_ROWS + ['AAAABAACAA\tTModelX\tmodel5\t22\t\tV___F_R_fA_A_fLQ___\t\t\tactive\t\tyes\t'],
     'is created by'),
    (GOOD_ROWS + ['AAAABAACAA\tTModelX\tmodel5\t22\t\tV___F_R_fA_A_fLQ___ spheres\t\t\tactive\t\tno\t'],
     'unknown Python attribute'),
    (GOOD_ROWS + ['AAAABAACAA\tTModelX\tmodel5\t22\t\tV___F_R_f-A_fLQ___\t\t\tactive\t\tno\t'],
     'malformed Python model identifier'),
    (GOOD_ROWS + ['AABAAAAAAA\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'can never be matched'),
    (GOOD_ROWS + ['AAAAAAAAA b\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'malformed model code'),
    (GOOD_ROWS + ['AAAAAAADDA(屏蔽)\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'masked'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t17,1\t\tactive\t\tno\t'], 'parameter code'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\t\tcommented\t\tno\t'], 'unknown status'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\t\tshadowed\t\tno\t'], 'no row owns'),
    (GOOD_ROWS + ['AAAAAAADDA\tTModelX\tmodel1\t4\t\t\t\tactive\t\tno\t'], 'columns'),
])
def test_a_faulty_table_fails_loudly_naming_the_line(tmp_path, rows, message):
    result = run(tmp_path, rows, extra=both(tmp_path / 'gen'))
    assert result.returncode != 0
    assert message in result.stderr
    assert 'models.tsv:10' in result.stderr or message == 'no row owns'
    assert not (tmp_path / 'gen').exists()


# A family switched on row by row creates its built rows only; the Python road's
# keys are the created rows' identifiers with theta1 from the wedge letter and
# their type, rows of the numerical models left out.
def test_a_family_is_built_row_by_row_and_its_created_rows_answer_the_python_road(tmp_path):
    rows = GOOD_ROWS + [
        'AAAABAAKAA\tTModel561\tmodel5\t22\t\t\t\t\tactive\t\tno\t',
        'AAAABAAHBA\tTModel542\tmodel5\t22\t\tV___F_R_fA_A_fLP__P\t\t\tactive\t\tyes\t',
        'AAAABAAGBA\tTModel552\tmodel5\t22\t\tV___F_R_fA_A_fLP__P\t\t\tactive\t\tyes\t',
        'AAAABAAJBA\tTModel592\tmodel5\t22\t\tV___F_R_fA_A_fLPPPP type=1\t\t\tactive\t\tyes\t',
        'AAAABAAJAA\tTModel591\tmodel5\t22\t\tV___F_R_fA_A_fLPPPP numerical\t\t\tactive\t\tyes\t'
        'not offered: a note that keeps the row out of the selection',
        'AAAABAAJCA\tTModel593\tmodel5\t22\t\tV___C_R_fA_A_fLQQV___3\t\t\tactive\t\tno\t',
    ]
    names = NAMES + ''.join(f'{c}\t{k}\tx\n' for c, k in [
        ('AAAABAAHBA', 'TModel542'), ('AAAABAAGBA', 'TModel552'), ('AAAABAAJBA', 'TModel592'),
        ('AAAABAAJAA', 'TModel591')])
    out = tmp_path / 'gen'
    result = run(tmp_path, rows, extra=(*both(out), '--list-built'), names=names)
    assert result.returncode == 0, result.stderr
    assert result.stdout == 'model5'
    creators = (out / 'factory' / 'ModelCreators_model5.cpp').read_text()
    assert 'CreateModelOf<TModel542>' in creators and 'TModel561' not in creators
    keys = (out / 'table' / 'ModelTablePythonIds.cpp').read_text()
    lines = [line.strip() for line in keys.splitlines() if line.startswith('    {"')]
    # Sorted by the bytes of the identifier ("P" before "_"), then theta1.
    assert lines == ['{"V___F_R_fA_A_fLPPPP", 90, 1, 10, 0},', '{"V___F_R_fA_A_fLP__P", 30, 0, 8, 0},',
                     '{"V___F_R_fA_A_fLP__P", 60, 0, 9, 0},', '{"V___F_R_fA_A_fLQ___", 90, 0, 4, 0},']
    entries = (out / 'table' / 'ModelTableEntries.cpp').read_text()
    assert '"V___F_R_fA_A_fLPPPP", "", "", TModelTableStatus::Active, "AAAABAAJBA", true, 90, 1, false, ' \
        'true}' in entries
    # Its note keeps TModel591 out of the selection.
    assert '"AAAABAAJAA", true, 90, 0, true, false}' in entries


def test_the_committed_table_passes():
    result = subprocess.run(['/usr/bin/python3', str(GENERATOR),
                             '--table', str(SOURCE / 'model/framework/data/models.tsv'),
                             '--families', str(SOURCE / 'model/framework/data/families.tsv'),
                             '--names', str(SOURCE / 'model/framework/data/model_names_zh.tsv'),
                             '--list-built'], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0, result.stderr
