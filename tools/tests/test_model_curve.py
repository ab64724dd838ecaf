"""tools/model-curve's program: a curve, and no value with the model's status
and a non-zero exit for parameters outside a member's domain and for a sum
that reaches its term bound."""
import json
import math
import os
import pathlib
import subprocess

import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'model-curve'
# A sanitized build's programs run several times slower; its ctest entry says by
# how much, and every wait on a program here is that many times longer.
TIME_FACTOR = max(1, int(os.environ.get('TAVIX_TEST_TIME_FACTOR', '1') or '1'))


def run(tmp_path, *args):
    env = dict(os.environ, TAVIX_HOME=str(tmp_path))
    return subprocess.run([str(BINARY), *args], capture_output=True, text=True, env=env,
                          timeout=120 * TIME_FACTOR)


def test_the_root_without_storage_follows_the_line_source(tmp_path):
    result = run(tmp_path, 'AAAAAAAAAA', '9.1=0', '--tD', '1e4,1e6')
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0] == 'tD,pD,dpD'
    for line in lines[1:]:
        t, p, dp = map(float, line.split(','))
        # Late-time line source: (ln tD + 0.80907) / 2, the derivative 1/2.
        assert abs(p - 0.5 * (math.log(t) + 0.80907)) < 1e-3
        assert abs(dp - 0.5) < 1e-3


def test_every_storage_family_member_prints_a_curve(tmp_path):
    """Every code of the changing, leaky and fracture storage families prints
    finite, positive pD with its defaults."""
    table = pathlib.Path(__file__).resolve().parents[2] / 'model' / 'framework' / 'data' / \
        'models.tsv'
    codes = [row.split('\t')[0] for row in table.read_text(encoding='utf-8').splitlines()
             if not row.startswith('#') and row.count('\t') > 3 and
             row.split('\t')[2] in ('model5', 'model6', 'model7', 'model8')]
    assert len(codes) == 128
    for code in codes:
        result = run(tmp_path, code, '--tD', '0.01,1,1e6')
        assert result.returncode == 0, (code, result.stderr)
        rows = [list(map(float, line.split(','))) for line in result.stdout.splitlines()[1:]]
        assert len(rows) == 3, code
        assert all(math.isfinite(p) and p > 0 for _, p, _ in rows), code


@pytest.mark.parametrize('args, status', [
    (['AAAAAAAAAA', '9.1=-1'], 'parameters out of range: CD (9.1) = -1 is negative'),
    (['AAAAAAAKAA', '9.8=0.5'],
     "parameters out of range: the circle's radius (9.8) = 0.5 is not larger than the well"),
    (['AAAAAAAKBA', '9.8=1'],
     "parameters out of range: the circle's radius (9.8) = 1 is not larger than the well"),
    (['AAAAAAABAA', '9.3=-100'], 'parameters out of range: the distance (9.3) = -100'),
    (['AAAABAADGA', '60.9=-1'], 'parameters out of range: alphaD (60.9) = -1 is negative'),
    (['AAAABAAAAA', '60.8=0'], 'parameters out of range: CaD (60.8) = 0 is not above 0'),
    (['AAAADAAAAA', '24.2=-1'], 'parameters out of range: tau (24.2) = -1 is negative'),
    # A channel so narrow that its image integral would need more panels than its bound.
    (['AAAAAAACBA', '9.4=1e-300', '9.5=1e-300', '--tD', '1e3,1e9'],
     "no value at tD = 1000: the image integral reached its panel bound"),
])
def test_no_value_prints_the_status_and_fails(tmp_path, args, status):
    result = run(tmp_path, *args)
    assert result.returncode == 1
    assert result.stdout == ''
    assert status in result.stderr


@pytest.mark.parametrize('args', [['XYZ'], ['AAAAAAAAAA', '9.9=1'], ['AAAAAAAAAA', '9.1=x'],
                                  ['AAAAAAAAAA', '--tD', '-1']])
def test_bad_input_exits_with_2(tmp_path, args):
    result = run(tmp_path, *args)
    assert result.returncode == 2
    assert result.stderr.startswith('model-curve: ')


def test_a_class_name_and_an_addressed_code_name_the_same_curve(tmp_path):
    by_code = run(tmp_path, 'AAAAAAADAA', '9.5=300', '--tD', '1e3,1e6', '--exact')
    by_class = run(tmp_path, 'TModel131', '9.5#1=300', '--tD', '1e3,1e6', '--exact')
    assert by_code.returncode == by_class.returncode == 0, by_code.stderr + by_class.stderr
    assert by_class.stdout == by_code.stdout
    # The list holds "9.5" once: its second entry is no parameter of the model.
    second = run(tmp_path, 'TModel131', '9.5#2=300')
    assert second.returncode == 2
    assert 'has no dimensionless parameter "9.5#2"' in second.stderr
    unknown = run(tmp_path, 'TModel9999')
    assert unknown.returncode == 2 and 'unknown model "TModel9999"' in unknown.stderr


def test_a_context_file_and_base_values_make_the_model(tmp_path):
    context = tmp_path / 'context.json'
    context.write_text(json.dumps({
        'BaseParams': {'41.8': 3},
        'LayerInfo_Oil': [{'LayerName': '1', 'Yxhd': '5', 'Kxd': '0.2', 'Zhysxs': '1e-3',
                           'Czll': '10'}],
        'On_WellInfo': [{'WellName': 'W2', 'X_Pos': '100', 'Y_Pos': '0', 'Q_Pos': '20',
                         'Tp_Pos': '10'}]}), encoding='utf-8')
    plain = run(tmp_path, 'AAAAAAAAAA', '--tD', '10,1000')
    made = run(tmp_path, 'AAAAAAAAAA', '--context', str(context), '--base', '51.9=40',
               '--tD', '10,1000')
    assert made.returncode == 0, made.stderr
    # The root reads no table: the same curve.
    assert made.stdout == plain.stdout


@pytest.mark.parametrize('context, base, message', [
    ({'LayerInfo_Oil': [{'Yxhd': '5', 'Kxd': '0.2', 'Zhysxs': '1e-3', 'Czll': '1'},
                        {'Yxhd': 'five'}]}, [],
     'LayerInfo_Oil, row 2, field Yxhd: "five" is not a number'),
    ({'On_WellInfo': [{'X_Pos': '100', 'Q_Pos': '20', 'Tp_Pos': '1'}]}, [],
     'On_WellInfo, row 1, field Y_Pos: empty, a number is needed'),
    ({'GasBuildup': {'C1': 0}}, [], 'GasBuildup, row 1: the gas composition is empty'),
    ({}, ['41.8=-3'], 'BaseParams, row 97, field 41.8: the fracture count -3 is negative'),
    ({}, ['41.8=x'], '--base "41.8=x" is not CODE=VALUE with a number'),
    ({}, ['99.9=1'], '"99.9" is not a base parameter code'),
    ({'Layers': []}, [], 'the context has no entry "Layers"'),
])
def test_a_malformed_context_is_refused_with_its_entry(tmp_path, context, base, message):
    path = tmp_path / 'context.json'
    path.write_text(json.dumps(context), encoding='utf-8')
    args = ['AAAAAAAAAA', '--context', str(path)]
    for b in base:
        args += ['--base', b]
    result = run(tmp_path, *args)
    assert result.returncode == 2
    assert result.stdout == ''
    assert result.stderr.startswith('model-curve: ')
    assert message in result.stderr


def test_the_block_shape_on_the_command_line_is_the_context_files_setting(tmp_path):
    """BlockShape=2 gives the slab curve a context file with the setting "2"
    gives, BlockShape=1 the sphere curve; a setting that names no shape gives
    the sphere curve (reported, not refused)."""
    slabs = tmp_path / 'slabs.json'
    slabs.write_text(json.dumps({'BlockShapeSetting': '2'}), encoding='utf-8')
    member = ['AAAAAACAAA', '9.1=100', '19.3=1e-5', '19.2=0.05', '--tD', '10,1000,1e5']
    by_file = run(tmp_path, *member, '--context', str(slabs))
    slab = run(tmp_path, *member, 'BlockShape=2')
    sphere = run(tmp_path, *member, 'BlockShape=1')
    unnamed = run(tmp_path, *member, 'BlockShape=-1')
    for result in (by_file, slab, sphere, unnamed):
        assert result.returncode == 0, result.stderr
    assert slab.stdout == by_file.stdout
    assert unnamed.stdout == sphere.stdout
    assert slab.stdout != sphere.stdout
