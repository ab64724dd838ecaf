#!/usr/bin/python3
"""Writes the model-selection look-up and the selection window's list and rule
files from the model table, so that the window offers exactly the choices that
have a model code.

Every active row of models.tsv is decoded by the letter positions of the code
into a selection key:
  head      letters 1 and 2 and letter 3 folded as the factory folds it
  lists     the list letters 4, 5, 6, 7 and 10
  outer     letter 8 as the outer-boundary list shows it ("E" for every wedge)
  degrees   the wedge's angle (120, 90, 60, 30), 0 for other boundaries
  sides     one character per outer boundary, in the order of the boundary
            editor: "N" closed, "P" constant pressure, "I" infinite (the
            linear-flow boundaries); empty when the code has no letter 9 choice
  topbottom letter 11 of a partially penetrating vertical well, or empty
  suffix    the digits some codes carry after letter 10
and the key is written with its code as a sorted table (a C++ source). A key
that two rows share, or a letter 9 that does not decode, stops the build.

From the same decoding it writes Config/ModelControl.xml (the rules the lists
are enabled by: levels letter 1, 2, 3, 4, 5, 6, 7, 8, 10; an option element has
"symbol" and "show") and, for each language, the type-name files
ModelSelectTypeName.ini, ...LG.ini, ...B.ini, ...C.ini, ...0.ini (nine sections
in file order: test type, well, fluid, then the six lists). Masked, class-less
and shadowed rows are not decoded, so nothing offers them.

Usage: generate_model_selection.py --table models.tsv [--cpp-out FILE]
       [--data-out SHARE_DIR]
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET

from generate_model_table import write_if_changed

# The boundary-combination letter of each number, by boundary count (the same
# table as the program's BoundaryCombinationLetter).
COMBINATIONS = {
    1: {'A': '1', 'B': '2'},
    2: {'A': '13', 'B': '24', 'C': '14', 'D': '23'},
    3: {'A': '135', 'B': '246', 'C': '146', 'D': '235', 'E': '145', 'F': '136', 'G': '245',
        'H': '236'},
    4: {'A': '1357', 'B': '2468', 'C': '1468', 'D': '2368', 'E': '2458', 'F': '2467',
        'G': '2357', 'H': '1457', 'I': '1367', 'J': '1358', 'K': '1458', 'L': '2367',
        'M': '2358', 'N': '1467', 'O': '2457', 'P': '1368'},
}
# Letter 9 of the linear-composite reservoirs: the two boundaries (xe/2, ye/2).
LINEAR_FLOW = ['NN', 'PP', 'NP', 'PN', 'NI', 'PI', 'IN', 'IP', 'II']
WEDGES = {'E': 120, 'F': 90, 'G': 60, 'H': 30}
FLUID_LETTERS_FOLDED = 'ABCDEFHIJ'  # every fluid letter but G folds to A

# The list files by well letter (and fluid letter G for vertical wells).
FILES = {'A': 'ModelSelectTypeName.ini', 'LG': 'ModelSelectTypeNameLG.ini',
         'B': 'ModelSelectTypeNameB.ini', 'C': 'ModelSelectTypeNameC.ini',
         '0': 'ModelSelectTypeName0.ini'}


class SelectionError(Exception):
    pass


def boundary_count(well, letter8):
    """Outer boundaries the boundary editor shows for letter 8."""
    if letter8 in 'BK':
        return 1
    if letter8 in 'CEFGH':
        return 2
    if letter8 == 'D':
        return 3
    if letter8 == 'J':
        return 4
    if letter8 == 'A' and well == 'B':
        return 2  # the top and bottom of a horizontal well
    return 0


def is_linear_composite(code):
    """The reservoirs whose letter 9 comes from the linear-flow dialog."""
    well, l6, l7 = code[1], code[5], code[6]
    return (well == 'B' and l6 == 'B' and l7 in 'BCD') or (well == 'A' and l6 == 'B'
                                                          and l7 in 'LNO')


def has_top_bottom(code):
    return code[1] == 'A' and code[5] in 'EFGH'


def sides_of(code):
    """The side kinds of letter 9, or None when the letter does not decode."""
    letter9 = code[8]
    if is_linear_composite(code):
        index = ord(letter9) - ord('A')
        return LINEAR_FLOW[index] if 0 <= index < len(LINEAR_FLOW) else None
    count = boundary_count(code[1], code[7])
    if count == 0:
        return '' if letter9 == 'A' else None
    number = COMBINATIONS[count].get(letter9)
    if number is None:
        return None
    return ''.join('P' if int(digit) % 2 == 0 else 'N' for digit in number)


def decode(code):
    """The selection key of a code: a tuple (head, lists, outer, degrees, sides,
    topbottom, suffix)."""
    if len(code) < 10:
        raise SelectionError(f'{code}: shorter than ten letters')
    head = code[0] + code[1] + ('G' if code[2] == 'G' else 'A')
    lists = code[3:7] + code[9]
    letter8 = code[7]
    outer = 'E' if letter8 in WEDGES else letter8
    degrees = WEDGES.get(letter8, 0)
    sides = sides_of(code)
    if sides is None:
        raise SelectionError(f'{code}: letter 9 "{code[8]}" is no boundary combination of '
                             f'letter 8 "{letter8}"')
    rest = code[10:]
    topbottom = ''
    if has_top_bottom(code) and rest[:1] in ('A', 'B', 'C', 'D'):
        topbottom, rest = rest[:1], rest[1:]
    if rest and not rest.isdigit():
        raise SelectionError(f'{code}: "{rest}" after letter 10 is neither a top and bottom '
                             'letter nor a digit suffix')
    return head, lists, outer, degrees, sides, topbottom, rest


def read_active_codes(table_path):
    codes = []
    header = None
    with open(table_path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip() or line.startswith('#'):
                continue
            cells = line.split('\t')
            if header is None:
                header = cells
                continue
            row = dict(zip(header, cells))
            # A row that computes nothing ("not offered: ...") is created for its
            # code, never composed by the selection.
            if row.get('status') == 'active' and not row.get('note', '').startswith('not offered'):
                codes.append(row['code'])
    if header is None:
        raise SelectionError(f'{table_path}: no column line')
    return codes


def build_keys(codes):
    keys = {}
    for code in codes:
        key = decode(code)
        if key in keys:
            raise SelectionError(f'{code} and {keys[key]} have the same selection key {key}')
        keys[key] = code
    return keys


def file_kind(code):
    well = code[1]
    if well == 'A':
        return 'LG' if code[2] == 'G' else 'A'
    return well


# ---- The list names -----------------------------------------------------------------
#
# One name per letter and list, in Chinese and English. The names say what the
# letter stands for in the model codes; where a letter means different things in
# different contexts, the name says both.

LIST_CAPTIONS = {
    'chinese': ['测试类型', '井型', '流体类型', '储层渗流类型', '井筒储存模型', '近井筒储层模型',
                '基本储层模型', '外边界模型', '井网模型'],
    'english': ['Test type', 'Well type', 'Fluid type', 'Reservoir seepage', 'Wellbore reservoir',
                'Near wellbore reservoir', 'Basic reservoir', 'Boundary', 'Well spacing'],
}

HEAD_NAMES = [
    {'A': ('常规试井', 'Ordinary test'), 'B': ('段塞测试', 'Slug test'),
     'C': ('干扰试井', 'Interference test')},
    {'A': ('直井', 'Vertical well'), 'B': ('水平井', 'Horizontal well'),
     'C': ('双分支井', 'Dual-branch well'), '0': ('扩展模型', 'Extended models')},
    {'A': ('油', 'Oil'), 'G': ('煤层气和页岩气', 'Coal-bed methane and shale gas')},
]

NAMES = {
    # letter 4: flow law or special physics
    3: {'A': ('达西流', 'Darcy flow'), 'B': ('低速非达西流(启动压力梯度)', 'Low-velocity non-Darcy flow'),
        'C': ('高速非达西流', 'High-velocity non-Darcy flow'),
        'D': ('幂律非牛顿流体和热采', 'Power-law fluid and thermal recovery'),
        'E': ('压敏', 'Pressure-sensitive'), 'F': ('两区复合', 'Two-zone composite'),
        'G': ('动边界低速非达西流', 'Moving boundary, low-velocity flow'),
        'I': ('早期均质', 'Early-time homogeneous'),
        'K': ('早期低速非达西流', 'Early-time low-velocity flow'),
        'J': ('井-缝-洞连通J', 'Well-fracture-cave connection J'),
        'L': ('井-缝-洞连通L', 'Well-fracture-cave connection L'),
        'M': ('井-缝-洞连通M', 'Well-fracture-cave connection M'),
        'O': ('井-缝-洞连通O', 'Well-fracture-cave connection O'),
        'P': ('井-缝-洞连通P', 'Well-fracture-cave connection P'),
        'R': ('井-缝-洞连通R', 'Well-fracture-cave connection R'),
        'S': ('井-缝-洞连通S', 'Well-fracture-cave connection S'),
        'T': ('井-缝-洞连通T', 'Well-fracture-cave connection T'),
        'U': ('井-缝-洞连通U', 'Well-fracture-cave connection U'),
        'V': ('井-缝-洞连通V', 'Well-fracture-cave connection V'),
        'W': ('井-缝-洞连通W', 'Well-fracture-cave connection W'),
        'X': ('井-缝-洞连通X', 'Well-fracture-cave connection X')},
    # letter 5: wellbore storage
    4: {'A': ('定井储', 'Constant storage'), 'B': ('F变井储', 'F-type changing storage'),
        'C': ('H变井储', 'H-type changing storage'), 'D': ('漏失变井储', 'Leaky changing storage'),
        'E': ('裂缝变井储', 'Fracture changing storage'), 'F': ('无井储', 'No wellbore storage'),
        'O': ('井在洞中', 'Well in a cave')},
    # letter 6: near-well condition
    5: {'A': ('无(完全射开)', 'None (fully penetrating)'),
        'B': ('有限导流垂直裂缝', 'Finite-conductivity fracture'),
        'C': ('无限导流裂缝', 'Infinite-conductivity fracture'),
        'D': ('均匀流量裂缝', 'Uniform-flux fracture'), 'E': ('部分射开', 'Partial penetration'),
        'F': ('部分射开加裂缝F', 'Partial penetration with fracture F'),
        'G': ('部分射开加裂缝G', 'Partial penetration with fracture G'),
        'H': ('部分射开变厚度', 'Partial penetration, varying thickness'),
        'I': ('压敏裂缝双线性流', 'Pressure-sensitive fracture, bilinear'),
        'J': ('低速裂缝三线性流', 'Low-velocity fracture, trilinear'),
        'K': ('双重介质压敏裂缝K', 'Dual-porosity sensitive fracture K'),
        'L': ('双重介质压敏裂缝L', 'Dual-porosity sensitive fracture L'),
        'M': ('裂缝双线性流', 'Bilinear fracture flow'),
        'N': ('吸附解吸裂缝双线性流', 'Adsorbing fracture, bilinear'),
        'O': ('吸附解吸裂缝三线性流', 'Adsorbing fracture, trilinear'),
        'R': ('多级压裂水平井', 'Multi-stage fractured horizontal well'),
        '1': ('底水补给', 'Bottom-water recharge'), '2': ('井控半径', 'Well-control radius'),
        '4': ('井钻遇溶洞', 'Well drilled into a cave'),
        '5': ('部分射开变体5', 'Partial penetration variant 5'),
        '6': ('部分射开变体6', 'Partial penetration variant 6'),
        '9': ('双分支水平井', 'Dual-branch horizontal well')},
    # letter 7: reservoir
    6: {'A': ('均质', 'Homogeneous'), 'B': ('双重孔隙拟稳态', 'Dual porosity, pseudo-steady'),
        'C': ('双重孔隙不稳态', 'Dual porosity, transient'),
        'D': ('双渗(两个表皮)', 'Double permeability, two skins'),
        'E': ('两区径向复合', 'Two-zone radial composite'),
        'F': ('三区径向复合', 'Three-zone radial composite'),
        'G': ('四区径向复合', 'Four-zone radial composite'),
        'H': ('双重孔隙两区复合', 'Dual-porosity two-zone composite'),
        'I': ('三重孔隙两区复合', 'Triple-porosity two-zone composite'),
        'J': ('三重孔隙双渗', 'Triple porosity, double permeability'),
        'K': ('三重孔隙', 'Triple porosity'), 'L': ('两区线性复合', 'Two-region linear composite'),
        'M': ('均质两区线性复合(双线性流)', 'Homogeneous two-zone linear composite'),
        'N': ('三区线性复合或气顶底水', 'Three-region linear composite or gas cap'),
        'O': ('双渗(一个表皮)或五区线性复合', 'Double permeability, one skin'),
        'P': ('多层考虑流量', 'Multilayer with rates'), 'Q': ('储层Q', 'Reservoir Q'),
        'R': ('多层', 'Multilayer'), 'S': ('储层S', 'Reservoir S'),
        'T': ('储层T', 'Reservoir T'), 'U': ('幂律复合U', 'Power-law composite U'),
        'V': ('幂律复合V', 'Power-law composite V'), 'W': ('热流耦合', 'Thermal water-heat coupling'),
        'X': ('易流储层', 'Easy-flow reservoir'), 'Y': ('煤层气拟稳态', 'Coal-bed methane, pseudo-steady'),
        'Z': ('煤层气不稳态', 'Coal-bed methane, transient'),
        '1': ('幂律热损失1', 'Power law, thermal loss 1'),
        '2': ('幂律热损失2', 'Power law, thermal loss 2'),
        '3': ('幂律热损失3', 'Power law, thermal loss 3'),
        '4': ('幂律热损失4', 'Power law, thermal loss 4'),
        '7': ('幂律热损失7', 'Power law, thermal loss 7'),
        '8': ('等裂缝半长', 'Equal fracture half-lengths'),
        '9': ('不等裂缝半长', 'Unequal fracture half-lengths')},
    # letter 8: outer boundary (written gap-free from A)
    7: {'A': ('无限大', 'Infinite'), 'B': ('直线边界', 'One straight boundary'),
        'C': ('平行边界', 'Two parallel boundaries'), 'D': ('U型边界', 'U-shaped boundary'),
        'E': ('楔形边界', 'Wedge'), 'F': ('楔形90°', 'Wedge 90°'), 'G': ('楔形60°', 'Wedge 60°'),
        'H': ('楔形30°', 'Wedge 30°'), 'I': ('(未用)', '(unused)'),
        'J': ('矩形系统', 'Rectangle'), 'K': ('圆形系统', 'Circle'), 'L': ('(未用)', '(unused)'),
        'M': ('(未用)', '(unused)'), 'N': ('变压力边界', 'Changing-pressure boundary'),
        'O': ('洞系统', 'Cave system')},
    # letter 10: well pattern
    9: {'A': ('单井', 'Single well'), 'B': ('多井', 'Several wells'),
        'C': ('已知邻井', 'Known neighbouring well'), 'D': ('五点井网', 'Five-spot pattern'),
        'E': ('七点井网', 'Seven-spot pattern')},
}
# Where a letter leads to other models in one well kind's file than the general
# name says, that file names it by the members it leads to (several families
# joined by "或"). By file kind, then position, then letter.
KIND_NAMES = {
    'A': {
        3: {'B': ('低速非达西流(启动压力梯度)或低渗透两区复合',
                  'Low-velocity non-Darcy flow, or low-permeability two-zone composite'),
            'D': ('幂律非牛顿流体或水热耦合热采或内区热损失外区启动压力梯度或内达西外非牛顿三区',
                  'Power-law fluid, thermal recovery with water-heat coupling, heat-loss or '
                  'Darcy inner zone'),
            'E': ('压敏或应力敏感', 'Pressure- or stress-sensitive'),
            'J': ('井钻遇溶洞或双孔单渗', 'Well drilled into a cave, or dual porosity, single '
                  'permeability'),
            'L': ('井钻遇溶洞或垂向单洞', 'Well drilled into a cave, or vertical single cave'),
            'M': ('径向溶洞(井洞-缝-洞),井在溶洞', 'Radial caves (well-cave-fracture-cave), well in the cave'),
            'O': ('径向溶洞(井-缝-洞),井在裂缝', 'Radial cave (well-fracture-cave), well in the fracture'),
            'P': ('径向溶洞(井-缝-洞-缝-洞),井在裂缝',
                  'Radial caves (well-fracture-cave-fracture-cave), well in the fracture'),
            'R': ('圆柱溶洞(井-缝-洞)', 'Cylindrical cave (well-fracture-cave)'),
            'S': ('圆柱溶洞(井-洞)', 'Cylindrical cave (well-cave)'),
            'T': ('球形溶洞(井-洞)', 'Spherical cave (well-cave)'),
            'U': ('球形溶洞(井-缝-洞)', 'Spherical cave (well-fracture-cave)'),
            'V': ('球形溶洞(井-缝-洞-缝-洞)', 'Spherical caves (well-fracture-cave-fracture-cave)'),
            'W': ('溶洞(缝洞-缝洞)', 'Caves (fracture-cave to fracture-cave)'),
            'X': ('溶洞(缝-洞-缝)', 'Cave (fracture-cave-fracture)')},
        5: {'5': ('部分射开(球形流,可加压裂、柱状基质)',
                  'Partial penetration (spherical flow, with a fracture or columnar matrix)'),
            '6': ('部分射开(有底水、多井干扰)',
                  'Partial penetration (bottom water, interference of several wells)'),
            'B': ('有限导流垂直裂缝或压裂直井线性复合',
                  'Finite-conductivity fracture, or fractured well in a linear composite'),
            'E': ('部分射开或水平裂缝', 'Partial penetration, or horizontal fracture'),
            'F': ('部分射开加有限导流裂缝或径向变厚度或部分射开垂向单洞',
                  'Partial penetration with a finite-conductivity fracture, radially varying '
                  'thickness, or partially penetrating vertical single cave'),
            'G': ('部分射开加无限导流裂缝或井钻遇溶洞或大溶洞(双孔)',
                  'Partial penetration with an infinite-conductivity fracture, well drilled '
                  'into a cave, or large cave (dual porosity)'),
            'H': ('部分射开加均匀流量裂缝或双孔单渗',
                  'Partial penetration with a uniform-flux fracture, or dual porosity, single '
                  'permeability'),
            'I': ('压敏裂缝双线性流或低速非达西裂缝双线性流',
                  'Pressure-sensitive or low-velocity fracture, bilinear'),
            'J': ('压敏裂缝三线性流或低速非达西裂缝三线性流',
                  'Pressure-sensitive or low-velocity fracture, trilinear'),
            'K': ('双重孔隙压敏裂缝双线性流', 'Dual-porosity pressure-sensitive fracture, bilinear'),
            'L': ('双重孔隙压敏裂缝三线性流', 'Dual-porosity pressure-sensitive fracture, trilinear')},
        6: {'1': ('幂律(内区牛顿考虑热损失)', 'Power law, Newtonian inner zone with heat loss'),
            '2': ('幂律(内区达西外区启动压力梯度)',
                  'Power law, Darcy inner zone, threshold-gradient outer zone'),
            '3': ('内区热损失外区启动压力梯度', 'Heat-loss inner zone, threshold-gradient outer zone'),
            '4': ('内达西外非牛顿三区', 'Darcy inner zone, non-Newtonian outer zones (three zones)'),
            '7': ('幂律(内区牛顿考虑热损失外区达西)',
                  'Power law, Newtonian inner zone with heat loss, Darcy outer zone'),
            'B': ('双重孔隙拟稳态或双重孔隙裂缝', 'Dual porosity, pseudo-steady, or fractured dual porosity'),
            'D': ('双渗(两个表皮)或双重孔隙双渗', 'Double permeability, two skins, or dual porosity '
                  'with double permeability'),
            'E': ('两区径向复合或部分射开(有限半径井)',
                  'Two-zone radial composite, or partial penetration (finite-radius well)'),
            'F': ('三区径向复合', 'Three-zone radial composite'),
            'H': ('双重孔隙两区复合或部分射开加变高度裂缝(柱状双孔)',
                  'Dual-porosity two-zone composite, or partial penetration with a fracture of '
                  'varying height (columnar dual porosity)'),
            'I': ('部分射开加裂缝(柱状双孔)',
                  'Partial penetration with a fracture (columnar dual porosity)'),
            'L': ('两区线性复合或低速非达西裂缝双线性流',
                  'Two-region linear composite, or low-velocity fracture, bilinear'),
            'N': ('三区线性复合或气顶底水或双重孔隙低速非达西或低速非达西裂缝三线性流或径向变厚度',
                  'Three-region linear composite, gas cap and bottom water, dual-porosity '
                  'low-velocity flow, low-velocity fracture (trilinear), or radially varying '
                  'thickness'),
            'O': ('双渗(一个表皮)或五区线性复合或五区五线性流',
                  'Double permeability, one skin, or five-region linear composite or flow'),
            'P': ('多层考虑流量或幂律内区非牛顿外区牛顿复合',
                  'Multilayer with layer rates, or power-law non-Newtonian inner zone composite'),
            'U': ('幂律内区牛顿外区非牛顿复合', 'Power law, Newtonian inner zone, non-Newtonian '
                  'outer zone'),
            'V': ('幂律内区非牛顿外区牛顿复合', 'Power law, non-Newtonian inner zone, Newtonian '
                  'outer zone'),
            'Y': ('煤层气拟稳态或幂律非牛顿热损失多井',
                  'Coal-bed methane, pseudo-steady, or power-law fluid with heat loss, several wells'),
            'Z': ('煤层气不稳态或幂律非牛顿稠油热采',
                  'Coal-bed methane, transient, or power-law heavy-oil thermal recovery')},
    },
    'LG': {
        6: {'A': ('拟稳态单渗', 'Pseudo-steady, single permeability'),
            'B': ('不稳态单渗(球状基质)', 'Transient, single permeability (spherical blocks)'),
            'C': ('不稳态单渗(板状基质)', 'Transient, single permeability (slab blocks)'),
            'D': ('不稳态单渗(柱状基质)', 'Transient, single permeability (columnar blocks)')},
    },
    'B': {
        3: {'B': ('低速非达西流或低渗透', 'Low-velocity non-Darcy flow, or low permeability')},
        5: {'B': ('有限导流垂直裂缝或多级压裂线性复合',
                  'Finite-conductivity fracture, or multi-stage fractures in a linear composite'),
            'E': ('有限导流裂缝(不等间距不等半长)',
                  'Finite-conductivity fractures (unequal spacing and half-lengths)'),
            'F': ('无限导流裂缝(不等间距不等半长)',
                  'Infinite-conductivity fractures (unequal spacing and half-lengths)'),
            'G': ('均匀流量裂缝(不等间距不等半长)',
                  'Uniform-flux fractures (unequal spacing and half-lengths)'),
            # The dual-branch wells' two geometries (their storage is the letter before).
            'H': ('双分支水平井(第一几何)', 'Dual-branch horizontal well, first geometry'),
            '9': ('双分支水平井(第二几何)', 'Dual-branch horizontal well, second geometry'),
            'I': ('无限导流裂缝(等间距)', 'Infinite-conductivity fractures (equal spacing)'),
            'J': ('有限导流或均匀流量裂缝(等间距)',
                  'Finite-conductivity or uniform-flux fractures (equal spacing)'),
            'K': ('均匀流量裂缝(等间距不等半长)',
                  'Uniform-flux fractures (equal spacing, unequal half-lengths)'),
            'L': ('压敏裂缝三线性流或无限导流裂缝(等间距不等半长)',
                  'Pressure-sensitive fracture, trilinear, or infinite-conductivity fractures '
                  '(equal spacing, unequal half-lengths)'),
            'M': ('有限导流裂缝(等裂缝半长或不等裂缝半长)',
                  'Finite-conductivity fractures (equal or unequal half-lengths)')},
        6: {'B': ('双重孔隙拟稳态或两区线性复合或低速非达西裂缝双线性流',
                  'Dual porosity, pseudo-steady, two-region linear composite, or low-velocity '
                  'fracture, bilinear'),
            'C': ('双重孔隙不稳态或三区线性复合或低速非达西压敏裂缝',
                  'Dual porosity, transient, three-region linear composite, or low-velocity '
                  'pressure-sensitive fracture'),
            'D': ('五区线性复合', 'Five-region linear composite')},
    },
    # Letter 5 of the fractured vertical wells in three zones names the side across
    # the fracture; their storage is constant.
    'C': {
        4: {'A': ('定井储(三线性流x方向定压)',
                  'Constant storage (trilinear flow, x direction constant pressure)'),
            'B': ('三线性流x方向封闭', 'Trilinear flow, x direction closed'),
            'C': ('三线性流x方向无限大', 'Trilinear flow, x direction infinite')},
        5: {'C': ('压裂直井三区三线性流', 'Fractured vertical well, three-zone trilinear flow')},
        6: {'A': ('均质或压裂直井三线性流', 'Homogeneous, or fractured vertical well, trilinear flow')},
    },
    '0': {
        6: {'A': ('裂缝-溶蚀孔洞单渗', 'Fracture-vug, single permeability'),
            'B': ('裂缝-溶蚀孔洞双渗', 'Fracture-vug, double permeability'),
            'C': ('裂缝-溶蚀孔洞-孔隙单渗', 'Fracture-vug-pore, single permeability'),
            'D': ('裂缝-溶蚀孔洞-孔隙双渗', 'Fracture-vug-pore, double permeability'),
            'E': ('井-缝-洞', 'Well-fracture-cave'),
            'F': ('井-洞-缝-洞', 'Well-cave-fracture-cave'),
            'G': ('井-缝-洞-缝-洞', 'Well-fracture-cave-fracture-cave'),
            'H': ('洞-缝-井-缝-洞', 'Cave-fracture-well-fracture-cave'),
            'I': ('双缝洞(井在洞内)', 'Two fracture-caves, well inside a cave'),
            'J': ('双缝洞(井在洞外)', 'Two fracture-caves, well outside the caves'),
            'K': ('三缝洞(井在洞内)', 'Three fracture-caves, well inside a cave'),
            'L': ('三缝洞(井在洞外)', 'Three fracture-caves, well outside the caves'),
            'M': ('井-溶洞-裂缝-溶蚀孔洞', 'Well-cave-fracture-vug'),
            'N': ('河道', 'Channel'),
            'O': ('管道形复合储集体', 'Pipe-shaped composite reservoir body'),
            'P': ('圆柱形储集体', 'Cylindrical reservoir body'),
            'Q': ('井-洞(波动-流动耦合)', 'Well-cave, wave-flow coupling'),
            'R': ('垂向单洞', 'Vertical single cave'), 'S': ('径向单洞', 'Radial single cave'),
            'T': ('垂向双洞', 'Vertical double cave'), 'U': ('径向双洞', 'Radial double cave'),
            'V': ('考虑重力双洞窜流', 'Two caves with crossflow under gravity')},
    },
}
# Positions of the six lists in the code (0-based) and in the file's sections.
LIST_POSITIONS = [3, 4, 5, 6, 7, 9]


def letter_name(position, letter, language, kind=None):
    names = KIND_NAMES.get(kind, {}).get(position, {}).get(letter) or NAMES[position].get(letter)
    if names is None:
        raise SelectionError(f'no list name for letter "{letter}" at position {position + 1}')
    return names[0 if language == 'chinese' else 1]


def type_name_files(codes, language):
    """The text of each type-name file."""
    texts = {}
    for kind, file_name in FILES.items():
        mine = [c for c in codes if file_kind(c) == kind]
        lines = [f'; Model selection lists ({file_name}), generated from the model table.\n']
        for section in range(9):
            lines.append(f'[{LIST_CAPTIONS[language][section]}]\n')
            if section < 3:
                used = sorted({c[section] for c in mine})
                for letter in used:
                    name = HEAD_NAMES[section].get(letter, (letter, letter))
                    lines.append(f'{letter}={name[0 if language == "chinese" else 1]}\n')
                continue
            position = LIST_POSITIONS[section - 3]
            used = {c[position] for c in mine}
            if position == 7:
                used = {'E' if letter in WEDGES else letter for letter in used}
                last = max(used, key=ord) if used else 'A'
                letters = [chr(i) for i in range(ord('A'), ord(last) + 1)]
            else:
                letters = sorted(used, key=lambda ch: (ch.isdigit(), ch))
            for letter in letters:
                lines.append(f'{letter}={letter_name(position, letter, language, kind)}\n')
        texts[file_name] = ''.join(lines)
    return texts


def rules_xml(codes):
    """Config/ModelControl.xml: each node's first child holds the options of the
    next letter position."""
    root = ET.Element('ModelControl')
    levels = [0, 1, 2, 3, 4, 5, 6, 7, 9]

    def symbol_of(level, letter):
        if level == 2:
            return 'G' if letter == 'G' else FLUID_LETTERS_FOLDED
        return letter

    def add(node, level, group):
        container = ET.SubElement(node, 'Options')
        if level == len(levels):
            return
        position = levels[level]
        by_letter = {}
        for code in group:
            letter = code[position]
            if position == 2:
                letter = 'G' if letter == 'G' else 'A'
            by_letter.setdefault(letter, []).append(code)
        for letter in sorted(by_letter, key=lambda ch: (ch.isdigit(), ch)):
            option = ET.SubElement(container, 'Option', symbol=symbol_of(level, letter),
                                   show='true')
            add(option, level + 1, by_letter[letter])

    add(root, 0, codes)
    ET.indent(root)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- Model selection rules, generated from the model table. -->\n' +
            ET.tostring(root, encoding='unicode') + '\n')


def cpp_source(keys):
    out = ['// Generated by generate_model_selection.py from the model table. Do not edit.\n',
           '#include "tavix/modelselect/SelectionTable.h"\n\n',
           'namespace tavix {\n\nnamespace {\n',
           'constexpr TSelectionRow kRows[] = {\n']
    for key in sorted(keys):
        head, lists, outer, degrees, sides, topbottom, suffix = key
        out.append(f'    {{{{"{head}", "{lists}", \'{outer}\', {degrees}, "{sides}", '
                   f'"{topbottom}", "{suffix}"}}, "{keys[key]}"}},\n')
    out.append('};\n} // namespace\n\n'
               'std::span<const TSelectionRow> LetterSelectionRows() { return kRows; }\n\n'
               '} // namespace tavix\n')
    return ''.join(out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--table', required=True)
    parser.add_argument('--cpp-out')
    parser.add_argument('--data-out')
    args = parser.parse_args(argv)
    try:
        codes = read_active_codes(args.table)
        keys = build_keys(codes)
        if args.cpp_out:
            os.makedirs(os.path.dirname(args.cpp_out), exist_ok=True)
            write_if_changed(args.cpp_out, cpp_source(keys))
        if args.data_out:
            config = os.path.join(args.data_out, 'Config')
            for language in ('chinese', 'english'):
                os.makedirs(os.path.join(config, 'language', language), exist_ok=True)
                for name, text in type_name_files(codes, language).items():
                    write_if_changed(os.path.join(config, 'language', language, name), text)
            write_if_changed(os.path.join(config, 'ModelControl.xml'), rules_xml(codes))
    except (SelectionError, OSError) as error:
        print(f'generate_model_selection.py: {error}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
