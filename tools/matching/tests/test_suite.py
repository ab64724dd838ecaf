"""The synthetic matching suite (suite/make_suite.py: gauges of the independent
generator tools/oracles/gauges.py in other forms than the program's models,
gauge noise, a clock error on a buildup's first sample and a bent end of test;
one case with correlated noise, one with outliers) through tools/match: the
default objective, started from the program's own start values, recovers every
case; the objective is the default because it recovers the suite best."""
import json
import os
import pathlib
import subprocess

import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
SUITE = pathlib.Path(__file__).parent / 'suite'
CASES = sorted(p.stem for p in SUITE.glob('*.json'))


def engine_fault(name):
    """A case today's engine misses though its data are sound (the case says
    how): expected to fail, strictly, until the engine finds it."""
    reason = json.loads((SUITE / f'{name}.json').read_text()).get('engine_fault')
    if not reason:
        return name
    return pytest.param(name, marks=pytest.mark.xfail(strict=True, reason=reason))


FITTED_CASES = [engine_fault(name) for name in CASES]
SOUND_CASES = [name for name in CASES if name == engine_fault(name)]

# Relative deviations allowed: permeability and skin 2 %, every other value
# (storage, double-porosity values, distances, fracture half-length) 5 %; a
# case's "bounds" widen one where the program's model lacks the generator's
# physics, saying why.
STRICT = {'17.3', '17.2', '26.1'}


def limit(case, code):
    if code in case.get('bounds', {}):
        return case['bounds'][code]['rel']
    return 0.02 if code in STRICT else 0.05


def pi_limit(case):
    """MPa: a kilopascal or three, or the case's own bound."""
    return case.get('bounds', {}).get('pi', {}).get('abs', 0.003)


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
                          'closed_circle_drawdown', 'fracture_buildup',
                          'correlated_noise_buildup', 'outliers_buildup',
                          'dual_porosity_multirate_buildup_reread', 'dual_porosity_drawdown'}
    for name in CASES:
        case = load(name)
        assert case['noise']['sigma'] > 0 and case['noise']['relative'] > 0, name
        for code, bound in case.get('bounds', {}).items():
            assert bound['why'], (name, code)
            assert (bound['abs'] > pi_limit({}) if code == 'pi' else
                    bound['rel'] > limit({}, code)), (name, code)


@pytest.mark.parametrize('engine', [None, 'wide'])
@pytest.mark.parametrize('name', FITTED_CASES)
def test_the_default_objective_recovers_the_truth_from_the_programs_own_start(
        tmp_path, name, engine):
    """No start values, no bounds, no residuals named: the record's estimates
    start the fit and the pressure history recovers the generating values; the
    initial pressure is fitted with them to within a kilopascal or two. The
    tool's default engine and the matching window's (the wide search, whose
    samples can settle in another basin than the start's, as on the
    double-porosity buildup at a vanishing storativity ratio) alike."""
    case = load(name)
    request = case['request'] if engine is None else dict(case['request'], engine=engine)
    answer = match(tmp_path, request)
    assert answer['converged'], answer['reason']
    assert answer['residuals'] == 'pressure'
    assert set(answer['start']) == set(case['truth']) - {'pi'}
    errors = deviations(case, answer)
    for code, error in errors.items():
        assert abs(error) <= limit(case, code), (code, errors)
    assert abs(answer['pi'] - case['truth']['pi']) < pi_limit(case)


def test_a_drawdown_without_a_sample_at_its_start_is_fitted_with_pi_free(tmp_path):
    """The record's first sample is 0.002 h into the drawdown: nothing at t = 0
    to measure the changes from, and the initial pressure is not given."""
    case = load('homogeneous_drawdown')
    request = case['request']
    assert min(request['t']) > 0 and request['analysed_period'] == 0 and 'pi' not in request
    for residuals in ('pressure', 'textbook'):
        answer = match(tmp_path, dict(request, residuals=residuals))
        assert answer['converged'], answer['reason']
        assert abs(answer['pi'] - case['truth']['pi']) < pi_limit(case)
        errors = deviations(case, answer)
        assert abs(errors['17.3']) <= 0.02 and abs(errors['17.2']) <= 0.02, (residuals, errors)


def test_the_default_recovers_the_suite_best(tmp_path):
    """Each objective's deviations measured against their limits, case by case:
    the pressure history's worst is inside them, and summed over the suite it
    is below the textbook residuals' and the specified forms'."""
    scores = {}
    for residuals in ('pressure', 'textbook', 'forms'):
        worst = []
        for name in SOUND_CASES:
            case = load(name)
            answer = match(tmp_path, dict(case['request'], residuals=residuals))
            errors = deviations(case, answer) if answer['values'] else {'': float('inf')}
            worst.append(max(abs(e) / limit(case, c) for c, e in errors.items()))
        scores[residuals] = worst
    assert max(scores['pressure']) <= 1, scores
    assert sum(scores['pressure']) < sum(scores['textbook']), scores
    assert sum(scores['pressure']) < sum(scores['forms']), scores
