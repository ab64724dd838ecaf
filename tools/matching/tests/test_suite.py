"""The synthetic matching suite (suite/make_suite.py: independent solutions
with noise, a clock error on a buildup's first sample and a bent end of test)
through tools/match: least squares on the pressures is the default; on these
cases with outliers the robust choice, started from the program's own start
values, recovers every case, and recovers the suite best."""
import json
import os
import pathlib
import subprocess

import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
SUITE = pathlib.Path(__file__).parent / 'suite'
CASES = sorted(p.stem for p in SUITE.glob('*.json'))

# Relative deviations allowed: permeability and skin 2 %, every other value
# (storage, double-porosity values, distances, fracture half-length) 5 %.
STRICT = {'17.3', '17.2', '26.1'}


def limit(code):
    return 0.02 if code in STRICT else 0.05


def load(name):
    return json.loads((SUITE / f'{name}.json').read_text())


def match(tmp_path, request):
    result = subprocess.run([str(BINARY), '-'], input=json.dumps(request), capture_output=True,
                            text=True, env=dict(os.environ, TAVIX_HOME=str(tmp_path)),
                            timeout=600)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def deviations(case, answer):
    return {code: answer['values'][code] / value - 1
            for code, value in case['truth'].items() if code != 'pi'}


def test_every_case_is_in_the_suite():
    assert set(CASES) == {'homogeneous_buildup', 'homogeneous_drawdown',
                          'dual_porosity_multirate_buildup', 'injection_falloff_fault',
                          'closed_circle_drawdown', 'fracture_buildup'}


# Every case of the suite carries a bent end of test, every buildup a
# misdated first sample: outliers, which the robust choice is for.
OUTLIERS = set(CASES)


@pytest.mark.parametrize('engine', [None, 'wide'])
@pytest.mark.parametrize('name', sorted(OUTLIERS))
def test_the_robust_choice_recovers_the_outlier_cases_from_the_programs_own_start(
        tmp_path, name, engine):
    """No start values, no bounds: the record's estimates start the fit and
    the pressure history robust to outliers recovers the generating values;
    the initial pressure is fitted with them to within a kilopascal or two.
    The tool's default engine and the matching window's (the wide search, whose
    samples can settle in another basin than the start's, as on the
    double-porosity buildup at a vanishing storativity ratio) alike."""
    case = load(name)
    request = dict(case['request'], residuals='robust')
    if engine is not None:
        request['engine'] = engine
    answer = match(tmp_path, request)
    assert answer['converged'], answer['reason']
    assert answer['residuals'] == 'robust'
    assert set(answer['start']) == set(case['truth']) - {'pi'}
    errors = deviations(case, answer)
    for code, error in errors.items():
        assert abs(error) <= limit(code), (code, errors)
    assert abs(answer['pi'] - case['truth']['pi']) < 0.003


@pytest.mark.parametrize('name', CASES)
def test_least_squares_on_the_pressures_is_the_default(tmp_path, name):
    """Without "residuals" the fit is ordinary least squares on the pressures:
    its plain root-mean-square misfit is the lowest the tool reaches, below the
    robust choice's, which lets the outliers stand off."""
    case = load(name)
    plain = match(tmp_path, case['request'])
    robust = match(tmp_path, dict(case['request'], residuals='robust'))
    assert plain['converged'] and robust['converged']
    assert plain['residuals'] == 'pressure'
    assert plain['pressure_rms'] <= robust['pressure_rms'] * (1 + 1e-6), (plain, robust)


def test_a_drawdown_without_a_sample_at_its_start_is_fitted_with_pi_free(tmp_path):
    """The record's first sample is 0.002 h into the drawdown: nothing at t = 0
    to measure the changes from, and the initial pressure is not given."""
    case = load('homogeneous_drawdown')
    request = case['request']
    assert min(request['t']) > 0 and request['analysed_period'] == 0 and 'pi' not in request
    for residuals in ('pressure', 'textbook'):
        answer = match(tmp_path, dict(request, residuals=residuals))
        assert answer['converged'], answer['reason']
        assert abs(answer['pi'] - case['truth']['pi']) < 0.003
        errors = deviations(case, answer)
        assert abs(errors['17.3']) <= 0.02 and abs(errors['17.2']) <= 0.02, (residuals, errors)


def test_the_robust_choice_recovers_the_suite_best(tmp_path):
    """Each objective's deviations measured against their limits, case by case:
    on these cases with outliers the robust pressure history's worst is inside
    them, and summed over the suite it is below the plain pressure history's,
    the textbook residuals' and the specified forms'."""
    scores = {}
    for residuals in ('robust', 'pressure', 'textbook', 'forms'):
        worst = []
        for name in CASES:
            case = load(name)
            answer = match(tmp_path, dict(case['request'], residuals=residuals))
            errors = deviations(case, answer) if answer['values'] else {'': float('inf')}
            worst.append(max(abs(e) / limit(c) for c, e in errors.items()))
        scores[residuals] = worst
    assert max(scores['robust']) <= 1, scores
    for other in ('pressure', 'textbook', 'forms'):
        assert sum(scores['robust']) < sum(scores[other]), scores
