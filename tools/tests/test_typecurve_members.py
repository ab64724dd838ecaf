"""bench/run-typecurve's check of a member before it is timed: a curve within
0.3 % of its transcription passes, one further off or without a transcription
gets no ratio; the budgets apply to the members after them; a reference curve
is computed once and again when its values or an oracle module it rests on
change."""
import importlib
import importlib.util
import os
import pathlib
import sys

import pytest

SOURCE = pathlib.Path(os.environ.get('TAVIX_SOURCE_DIR', pathlib.Path(__file__).parents[2]))
spec = importlib.util.spec_from_file_location('typecurve_members',
                                              SOURCE / 'bench' / 'typecurve_members.py')
members = importlib.util.module_from_spec(spec)
spec.loader.exec_module(members)

from oracles.curves import CURVES  # noqa: E402  (tools/ is on the path now)


@pytest.fixture
def transcription(monkeypatch, tmp_path):
    # A member whose transcription is pD = tD, registered for the test only.
    monkeypatch.setenv('XDG_CACHE_HOME', str(tmp_path))
    monkeypatch.setitem(CURVES, 'TESTCODE', lambda values, times: list(times))


@pytest.mark.parametrize('scale, passes', [(1.0, True), (1.0029, True), (1.0031, False),
                                           (0.99, False)])
def test_a_member_agrees_within_three_in_a_thousand(transcription, scale, passes):
    times = [1e-3, 1.0, 1e3, 1e7]
    assert members.agrees('TEST', 'TESTCODE', {}, times, [scale * t for t in times]) is passes


def test_a_member_without_a_transcription_gets_no_ratio(capsys):
    assert members.agrees('TModel182', 'AAAAAAAEBA', {}, [1.0], [1.0]) is False
    assert 'no mpmath transcription of AAAAAAAEBA; no ratio' in capsys.readouterr().err


def test_budgets_apply_to_the_members_after_them():
    assert members.parse(['TModel1', '--budget', '5', 'TModel111', 'TModel161,9.8=500',
                          '--budget', '40', 'TModel191']) == ([
        (1.0, 'TModel1'), (5.0, 'TModel111'), (5.0, 'TModel161,9.8=500'), (40.0, 'TModel191')],
        [])
    # A snapshot goes to the program for every member.
    assert members.parse(['--context', 'layers.json', 'TModel1']) == (
        [(1.0, 'TModel1')], ['--context', 'layers.json'])
    for bad in (['--budget', 'x', 'TModel1'], ['--budget', '0', 'TModel1'], ['--budget', '2'],
                ['TModel1', '--context']):
        with pytest.raises(SystemExit):
            members.parse(bad)


def test_a_reference_curve_is_kept_until_its_values_or_its_oracle_modules_change(
        tmp_path, monkeypatch):
    # A package of three transcription modules: counted imports helper, other
    # is imported by neither.
    package = tmp_path / 'fakeoracles'
    package.mkdir()
    (package / '__init__.py').write_text('')
    (package / 'helper.py').write_text('def scale(v):\n    return v\n')
    (package / 'other.py').write_text('')
    (package / 'counted.py').write_text(
        'from .helper import scale\nCALLS = []\n\n\ndef curve(values, times):\n'
        '    CALLS.append(1)\n    return [scale(values["9.1"]) * t for t in times]\n')
    monkeypatch.syspath_prepend(str(tmp_path))
    counted = importlib.import_module('fakeoracles.counted')
    monkeypatch.setattr(members, 'ORACLES', str(package))
    monkeypatch.setitem(CURVES, 'TESTCODE', counted.curve)
    monkeypatch.setenv('XDG_CACHE_HOME', str(tmp_path / 'cache'))
    times = [1.0, 10.0, 1e3]

    def computations(value):
        assert members.agrees('TEST', 'TESTCODE', {'9.1': value}, times,
                              [value * t for t in times])
        return len(counted.CALLS)

    assert [computations(2.0), computations(2.0), computations(3.0)] == [1, 1, 2]
    (package / 'other.py').write_text('# changed\n')
    assert computations(2.0) == 2
    (package / 'helper.py').write_text('def scale(v):\n    return v  # changed\n')
    assert computations(2.0) == 3
    (package / 'counted.py').write_text((package / 'counted.py').read_text() + '# changed\n')
    assert computations(2.0) == 4
    for name in [name for name in sys.modules if name.startswith('fakeoracles')]:
        sys.modules.pop(name)
