"""The model-selection generator, checked on the real model table: the lists and
rules it writes offer every active code (but the rows noted "not offered") by
some enabled path and nothing else, and each code has exactly one key. The walk below reads the written files the
way the selection window does (sections in file order, "letter=name" lines,
the first option whose symbol contains the letter and whose show is "true"),
independently of the generator's own data."""
import configparser
import os
import pathlib
import subprocess
import xml.etree.ElementTree as ET

import pytest

SOURCE = pathlib.Path(os.environ.get('TAVIX_SOURCE_DIR', pathlib.Path(__file__).parents[4]))
GENERATOR = SOURCE / 'model/framework/table/generate_model_selection.py'
TABLE = SOURCE / 'model/framework/data/models.tsv'
HEADER = ('code\tclass\tfamily\tsubsystem\tparent\tpython_id\tparam_codes\tflow_segment\t'
          'status\tdeclares\tbuilt\tnote\n')
WEDGE_ANGLES = {'E': 120, 'F': 90, 'G': 60, 'H': 30}
# A boundary letter and its number, by count (independent of the generator).
COMBINATIONS = {
    1: ['1', '2'], 2: ['13', '24', '14', '23'],
    3: ['135', '246', '146', '235', '145', '136', '245', '236'],
    4: ['1357', '2468', '1468', '2368', '2458', '2467', '2357', '1457', '1367', '1358', '1458',
        '2367', '2358', '1467', '2457', '1368'],
}


def run(tmp_path, table):
    return subprocess.run(['/usr/bin/python3', str(GENERATOR), '--table', str(table),
                           '--cpp-out', str(tmp_path / 'SelectionTable.cpp'),
                           '--data-out', str(tmp_path / 'share')],
                          capture_output=True, text=True, check=False)


def rows_by_status():
    rows = {}
    header = None
    for line in TABLE.read_text(encoding='utf-8').splitlines():
        if not line.strip() or line.startswith('#'):
            continue
        cells = line.split('\t')
        if header is None:
            header = cells
            continue
        row = dict(zip(header, cells))
        # The rows that compute nothing are the selection's own kind: created for
        # their codes, never composed.
        offered = not row.get('note', '').startswith('not offered')
        status = row['status'] if row['status'] != 'active' or offered else 'not offered'
        rows.setdefault(status, set()).add(row['code'])
    return rows


@pytest.fixture(scope='module')
def generated(tmp_path_factory):
    out = tmp_path_factory.mktemp('selection')
    result = run(out, TABLE)
    assert result.returncode == 0, result.stderr
    return out


def read_lists(path):
    """The six lists of a type-name file: [(letter, name)] each, in file order."""
    parser = configparser.ConfigParser(delimiters=('=',), comment_prefixes=(';',),
                                       interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding='utf-8')
    sections = parser.sections()
    assert len(sections) == 9, path
    return [list(parser[s].items()) for s in sections[3:]]


def shown_option(node, letter):
    if node is None:
        return None
    container = next(iter(node), None)
    if container is None:
        return None
    for option in container:
        if letter in option.get('symbol', '') and option.get('show') == 'true':
            return option
    return None


def walk_codes(share):
    """Every code an enabled path of the lists composes, with its head letters
    and the files' lists; letters 9, 11 and the suffix are left open ('?')."""
    root = ET.parse(share / 'Config/ModelControl.xml').getroot()
    paths = set()
    language = share / 'Config/language/chinese'
    for test in 'ABCDE':
        for well, fluids, name in [('A', 'ABCDEFHIJ', 'ModelSelectTypeName.ini'),
                                   ('A', 'G', 'ModelSelectTypeNameLG.ini'),
                                   ('B', 'ABCDEFGHIJ', 'ModelSelectTypeNameB.ini'),
                                   ('C', 'ABCDEFGHIJ', 'ModelSelectTypeNameC.ini'),
                                   ('0', 'ABCDEFGHIJ', 'ModelSelectTypeName0.ini')]:
            lists = read_lists(language / name)
            for fluid in fluids:
                node = shown_option(shown_option(shown_option(root, test), well), fluid)
                if node is None:
                    continue

                def descend(node, depth, letters):
                    if depth == 6:
                        paths.add((test, well, fluid, *letters))
                        return
                    for letter, _ in lists[depth]:
                        if depth == 4 and letter in 'FGH':
                            continue  # the wedges are reached through the angle
                        choices = [letter]
                        if depth == 4 and letter == 'E':
                            choices = list(WEDGE_ANGLES)  # the angle list
                        for choice in choices:
                            option = shown_option(node, choice)
                            if option is not None:
                                descend(option, depth + 1, letters + [choice])

                descend(node, 0, [])
    return paths


def test_every_enabled_path_reaches_a_code_and_every_active_code_is_reached(generated):
    status = rows_by_status()
    active = status['active']
    by_prefix = {}
    for code in active:
        folded = code[2] if code[2] == 'G' else 'A'
        by_prefix.setdefault((code[0], code[1], folded, code[3:8], code[9]), set()).add(code)
    reached = set()
    for test, well, fluid, *letters in walk_codes(generated / 'share'):
        prefix = (test, well, 'G' if fluid == 'G' else 'A', ''.join(letters[:5]), letters[5])
        assert prefix in by_prefix, f'an enabled path composes no code: {prefix}'
        reached |= by_prefix[prefix]
    assert reached == active
    for other in ('masked', 'noclass', 'shadowed', 'not offered'):
        assert not (status.get(other, set()) - active) & reached


def test_outer_boundary_lists_are_gap_free_from_a(generated):
    for path in (generated / 'share/Config/language').glob('*/ModelSelectTypeName*.ini'):
        letters = [letter for letter, _ in read_lists(path)[4]]
        assert letters == [chr(ord('A') + i) for i in range(len(letters))], path


def test_each_code_has_one_key_that_names_its_boundaries(generated):
    rows = (generated / 'SelectionTable.cpp').read_text(encoding='utf-8')
    entries = [line for line in rows.splitlines() if line.startswith('    {{')]
    assert len(entries) == len(rows_by_status()['active'])
    keys = [line.rsplit(', "', 1)[0] for line in entries]
    assert len(set(keys)) == len(keys)
    # A rectangle's sides spell its letter 9 through the combination table.
    for line in entries:
        fields = line.strip(' {},').replace('}', '').split(', ')
        code = fields[-1].strip('"')
        outer, sides = fields[2].strip("'"), fields[4].strip('"')
        if outer == 'J' and len(sides) == 4:
            number = ''.join(str(2 * i + (2 if s == 'P' else 1)) for i, s in enumerate(sides))
            index = COMBINATIONS[4].index(number) if number in COMBINATIONS[4] else 0
            assert chr(ord('A') + index) == code[8], line


@pytest.mark.parametrize('rows, message', [
    (['AAAAAAAJZA\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'letter 9 "Z"'),
    (['AAAAAAAAAAXY\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'neither'),
    (['AAAAAAAAAA\tTModelX\tmodel1\t4\t\t\t\t\tactive\t\tno\t',
      'AACAAAAAAA\tTModelY\tmodel1\t4\t\t\t\t\tactive\t\tno\t'], 'same selection key'),
])
def test_a_code_that_does_not_decode_stops_the_generator(tmp_path, rows, message):
    table = tmp_path / 'models.tsv'
    table.write_text(HEADER + '\n'.join(rows) + '\n', encoding='utf-8')
    result = run(tmp_path, table)
    assert result.returncode != 0
    assert message in result.stderr
