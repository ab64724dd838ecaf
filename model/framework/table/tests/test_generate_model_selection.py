"""The model-selection generator, checked on the real model table: the lists and
rules it writes offer every active code (but the rows noted "not offered") by
some enabled path and nothing else, and each code has exactly one key. The walk below reads the written files the
way the selection window does (sections in file order, "letter=name" lines,
the first option whose symbol contains the letter and whose show is "true"),
independently of the generator's own data."""
import configparser
import os
import pathlib
import re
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


# ---- The list items name what they lead to -------------------------------------------
#
# An item of the flow, near-well and reservoir lists leads to the active codes of
# its file with its letter; their Chinese names (the members' own descriptions,
# data/Config/language/chinese/ModelName.ini) must each fit one of the item's
# alternatives ("或"). A word of the item's text is either one the member's name
# must say, or one of an exclusive group (zone counts, fracture kinds, ...) that
# the member's name must not contradict: it may be silent on the group, as the
# names often are on what the code's letters imply.
MODEL_NAMES = SOURCE / 'data/Config/language/chinese/ModelName.ini'
SAME_WORDS = [('部分打开', '部分射开'), ('双重介质', '双重孔隙'), ('双孔', '双重孔隙'),
              ('二区', '两区'), ('均匀流量', '均匀流'), ('双渗透', '双渗'), ('单渗透', '单渗'),
              ('三重介质', '三重孔隙'), ('三孔', '三重孔隙'), ('2个表皮', '两个表皮'),
              ('1个表皮', '一个表皮'), ('非稳态', '不稳态'), ('不拟稳态', '不稳态'),
              ('B稳态', '不稳态'), ('压力敏感', '压敏'), ('多段压裂', '多级压裂'),
              ('易流动', '易流'), ('U形', 'U型')]
REQUIRED_WORDS = ['部分射开', '变厚度', '压敏', '吸附', '多级压裂', '底水补给', '井控半径', '溶洞',
                  '双分支', '复合', '气顶底水', '多层', '考虑流量', '储集体', '圆柱形', '管道形',
                  '重力', '波动', '幂律', '热损失', '水热', '易流', '煤层气', '低速非达西', '高速',
                  '河道', '缝洞', '溶蚀孔洞', '变高度', '钻遇溶洞', '水平裂缝', '早期', '动边界',
                  '线性复合', '变压力', '单渗', '双渗']
WORD_GROUPS = [
    ['两区', '三区', '四区', '五区'], ['有限导流', '无限导流', '均匀流'], ['双重孔隙', '三重孔隙'],
    ['双线性', '三线性'], ['(?<!不)稳态', '不稳态'], ['一个表皮', '两个表皮'],
    ['垂向单洞', '径向单洞', '垂向双洞', '径向双洞'],
    ['(?<!不)等间距', '不等间距'], ['(?<!不)等(裂缝)?半长', '不等(裂缝)?半长'],
    ['井在洞[内中]', '井在洞外'], ['球', '板状', '柱状'],
]
PLACEHOLDER = re.compile(r'[\u4e00-\u9fff][A-Z0-9]$|变体')


def same_words(text):
    for word, same in SAME_WORDS:
        text = text.replace(word, same)
    return text


def fits(alternative, member):
    """Whether a member's name fits one alternative of an item's text."""
    if any(word in alternative and word not in member for word in REQUIRED_WORDS):
        return False
    for group in WORD_GROUPS:
        said = [w for w in group if re.search(w, alternative)]
        named = [w for w in group if re.search(w, member)]
        if said and named and not set(said) & set(named):
            return False
    return True


def item_faults(items, members, names):
    """(letter, text, what is wrong) for the items of one list."""
    faults = []
    texts = [text for _, text in items]
    for letter, text in items:
        if PLACEHOLDER.search(text):
            faults.append((letter, text, 'a code letter for a name'))
        if texts.count(text) > 1:
            faults.append((letter, text, 'the name of another item too'))
        alternatives = [same_words(a) for a in text.split('或')]
        for code in members.get(letter, []):
            member = same_words(names[code])
            if not any(fits(a, member) for a in alternatives):
                faults.append((letter, text, f'leads to {code} {names[code]}'))
    return faults


def list_faults(share):
    names = dict(configparser_items(MODEL_NAMES))
    codes = [c for c in rows_by_status()['active']]
    language = share / 'Config/language/chinese'
    files = {'A': 'ModelSelectTypeName.ini', 'LG': 'ModelSelectTypeNameLG.ini',
             'B': 'ModelSelectTypeNameB.ini', 'C': 'ModelSelectTypeNameC.ini',
             '0': 'ModelSelectTypeName0.ini'}
    faults = []
    for kind, file_name in files.items():
        mine = [c for c in codes if (c[1] if c[1] != 'A' else ('LG' if c[2] == 'G' else 'A')) == kind]
        lists = read_lists(language / file_name)
        for index, position in ((0, 3), (2, 5), (3, 6)):
            members = {}
            for code in mine:
                members.setdefault(code[position], []).append(code)
            faults += [(file_name, position + 1, *f) for f in item_faults(lists[index], members, names)]
    return faults


def configparser_items(path):
    parser = configparser.ConfigParser(delimiters=('=',), comment_prefixes=(';',),
                                       interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding='utf-8')
    return parser['ModelName'].items()


def test_each_list_item_names_the_models_it_leads_to(generated):
    faults = list_faults(generated / 'share')
    # The window finds an item's letter by its shown name, so no name stands twice
    # in a list of either language (the outer boundaries' unused letters are never
    # shown).
    for path in (generated / 'share/Config/language/english').glob('ModelSelectTypeName*.ini'):
        for number, items in enumerate(read_lists(path)):
            if number == 4:
                continue
            texts = [text for _, text in items]
            faults += [(path.name, number, letter, text, 'the name of another item too')
                       for letter, text in items if texts.count(text) > 1]
    shown = '\n'.join(f'{f} letter {p} {letter} "{text}": {what}'
                      for f, p, letter, text, what in faults[:40])
    assert not faults, f'{len(faults)} list items misname their models:\n{shown}'


@pytest.mark.parametrize('text, member', [
    ('部分射开变厚度', '部分打开均匀流垂直裂缝均质无限大顶底边界（全封闭）模型'),
    ('多层', '垂向单洞无限大模型'),
    ('幂律复合V', '考虑重力双洞窜流模型'),
    ('双重孔隙两区复合', '部分打开+变高度压裂裂缝+柱状非稳态双重孔隙介质'),
    ('多层考虑流量', '圆柱形储集体圆形封闭模型'),
    ('双渗(一个表皮)或五区线性复合', '管道形复合储集体无限大模型'),
    ('有限导流垂直裂缝', '压裂直井无限导流垂直裂缝'),
])
def test_an_item_that_names_other_models_is_caught(text, member):
    assert item_faults([('X', text)], {'X': ['CODE']}, {'CODE': member})


@pytest.mark.parametrize('items', [
    [('Q', '储层Q')], [('5', '部分射开变体5')], [('L', '双重介质压敏裂缝L')],
    [('A', '均质'), ('B', '均质')],
])
def test_a_placeholder_or_a_twice_used_name_is_caught(items):
    assert item_faults(items, {}, {})
