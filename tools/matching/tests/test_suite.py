"""The synthetic matching suite (suite/make_suite.py: gauges of the independent
generator tools/oracles/gauges.py in other forms than the program's models,
gauge noise, a clock error on a buildup's first sample and a bent end of test;
one case with correlated noise, one with outliers) through tools/match, started
from the program's own start values: least squares on the pressures is the
default and recovers the cases without outliers, and the buildups once their
misdated first sample is left out; the robust choice recovers every case, the
outliers' where least squares does not, and the suite best."""
import json
import os
import pathlib
import subprocess

import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
# A sanitized build's programs run several times slower; its ctest entry says by
# how much, and every wait on a program here is that many times longer.
TIME_FACTOR = max(1, int(os.environ.get('TAVIX_TEST_TIME_FACTOR', '1') or '1'))
SUITE = pathlib.Path(__file__).parent / 'suite'
CASES = sorted(p.stem for p in SUITE.glob('*.json'))


def recorded_engine_fault(name):
    """A case today's engine misses though its data are sound (the case says
    how): expected to fail, strictly, until the engine finds it."""
    reason = json.loads((SUITE / f'{name}.json').read_text()).get('engine_fault')
    if not reason:
        return name
    return pytest.param(name, marks=pytest.mark.xfail(strict=True, reason=reason))


# Cases whose engine fault the engine no longer has (the case's
# "engine_fault" text, the generator's, predates the mends): the double-porosity
# drawdown of omega 0.02, which the start proposal's physical bounds and the
# local search's restart from the record's estimate now recover; the
# double-porosity buildup read with another seed, whose derivative has no flat
# half decade and whose flattest point is the valley's bottom (k 3.4 times the
# truth's), now that the estimate tries the flattest point of each other flat
# run after the storage hump as well (the late radial level) and keeps the
# lower misfit.
MENDED = {'dual_porosity_drawdown', 'dual_porosity_multirate_buildup_reread'}


def engine_fault(name):
    if name in MENDED:
        return name
    return recorded_engine_fault(name)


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
                            timeout=600 * TIME_FACTOR)
    # 1: an answer that did not converge (the tests that need it say so).
    assert result.returncode in (0, 1) and result.stdout, result.stderr
    return json.loads(result.stdout)


def deviations(case, answer):
    return {code: answer['values'][code] / value - 1
            for code, value in case['truth'].items() if code != 'pi'}


def test_every_case_is_in_the_suite():
    assert set(CASES) == {'homogeneous_buildup', 'homogeneous_drawdown',
                          'dual_porosity_multirate_buildup', 'injection_falloff_fault',
                          'closed_circle_drawdown', 'fracture_buildup',
                          'correlated_noise_buildup', 'outliers_buildup',
                          'dual_porosity_multirate_buildup_reread', 'dual_porosity_drawdown',
                          'dual_porosity_three_rate_buildup', 'dual_porosity_small_omega_drawdown'}
    for name in CASES:
        case = load(name)
        assert case['noise']['sigma'] > 0 and case['noise']['relative'] > 0, name
        for code, bound in case.get('bounds', {}).items():
            assert bound['why'], (name, code)
            assert (bound['abs'] > pi_limit({}) if code == 'pi' else
                    bound['rel'] > limit({}, code)), (name, code)


# The cases least squares misses though the engine finds its optimum: each
# buildup's first sample stamped 0.05 h late, which puts the shut-in's first
# pressure (0.8 to 1.6 MPa below the buildup there) at 0.052 h, an outlier
# that least squares follows (on the homogeneous buildup S +8.6 %, k +2.9 %;
# without that one sample k, S and C come within 0.1 %). The robust choice
# lets it stand off.
CLOCK_ERROR = {
    'homogeneous_buildup', 'injection_falloff_fault', 'correlated_noise_buildup',
    'dual_porosity_multirate_buildup', 'dual_porosity_multirate_buildup_reread',
    'fracture_buildup'}


# The case with outliers, which least squares follows (k +2.2 %, S +5.7 %,
# C +5.9 %), the robust choice's to recover.
OUTLIERS = {'outliers_buildup'}


def least_squares_case(name):
    if name in CLOCK_ERROR:
        return pytest.param(name, marks=pytest.mark.xfail(
            strict=True, reason="least squares follows the buildup's misdated first sample"))
    if name in OUTLIERS:
        return pytest.param(name, marks=pytest.mark.xfail(
            strict=True, reason='least squares follows the outliers'))
    return engine_fault(name)


@pytest.mark.parametrize('engine', [None, 'wide'])
@pytest.mark.parametrize('name', [least_squares_case(name) for name in CASES])
def test_the_default_objective_recovers_the_truth_from_the_programs_own_start(
        tmp_path, name, engine):
    """No start values, no bounds, no residuals named: the record's estimates
    start the fit and the pressure history, by least squares, recovers the
    generating values; the initial pressure is fitted with them to within a
    kilopascal or two. The tool's default engine and the matching window's
    (the wide search, whose samples can settle in another basin than the
    start's) alike."""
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


@pytest.mark.parametrize('engine', [None, 'wide'])
@pytest.mark.parametrize('name', FITTED_CASES)
def test_the_robust_choice_recovers_the_truth_from_the_programs_own_start(
        tmp_path, name, engine):
    """The same with the pressure history robust to outliers: every case."""
    case = load(name)
    request = dict(case['request'], residuals='robust')
    if engine is not None:
        request['engine'] = engine
    answer = match(tmp_path, request)
    assert answer['converged'], answer['reason']
    assert answer['residuals'] == 'robust'
    errors = deviations(case, answer)
    for code, error in errors.items():
        assert abs(error) <= limit(case, code), (code, errors)
    assert abs(answer['pi'] - case['truth']['pi']) < pi_limit(case)


@pytest.mark.parametrize('name', SOUND_CASES)
def test_least_squares_on_the_pressures_is_the_default(tmp_path, name):
    """Without "residuals" the fit is ordinary least squares on the pressures:
    its plain root-mean-square misfit is the lowest the tool reaches, no
    higher than the robust choice's, which lets samples stand off."""
    case = load(name)
    plain = match(tmp_path, case['request'])
    robust = match(tmp_path, dict(case['request'], residuals='robust'))
    assert plain['converged'] and robust['converged']
    assert plain['residuals'] == 'pressure'
    assert plain['pressure_rms'] <= robust['pressure_rms'] * (1 + 1e-6), (plain, robust)


def test_the_robust_choice_recovers_the_outliers_where_least_squares_does_not(tmp_path):
    """The buildup with outliers: least squares misses its values beyond their
    limits, the robust choice recovers them well inside, and pi."""
    case = load('outliers_buildup')
    worst = {}
    for residuals in ('pressure', 'robust'):
        answer = match(tmp_path, dict(case['request'], residuals=residuals))
        errors = deviations(case, answer)
        worst[residuals] = max(abs(e) / limit(case, c) for c, e in errors.items())
        if residuals == 'robust':
            assert abs(answer['pi'] - case['truth']['pi']) < pi_limit(case)
    assert worst['pressure'] > 1 and worst['robust'] <= 0.5, worst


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


def test_the_robust_choice_recovers_the_suite_best(tmp_path):
    """Each objective's deviations measured against their limits, case by case:
    the robust pressure history's worst is inside them, and summed over the
    suite it is below the plain pressure history's, the textbook residuals'
    and the specified forms'."""
    scores = {}
    for residuals in ('robust', 'pressure', 'textbook', 'forms'):
        worst = []
        for name in SOUND_CASES:
            case = load(name)
            answer = match(tmp_path, dict(case['request'], residuals=residuals))
            errors = deviations(case, answer) if answer['values'] else {'': float('inf')}
            worst.append(max(abs(e) / limit(case, c) for c, e in errors.items()))
        scores[residuals] = worst
    assert max(scores['robust']) <= 1, scores
    for other in ('pressure', 'textbook', 'forms'):
        assert sum(scores['robust']) < sum(scores[other]), scores


@pytest.mark.parametrize('name', CASES)
def test_from_any_start_inside_the_bounds_the_local_search_ends_on_the_estimates_optimum(
        tmp_path, name):
    """Four starts drawn inside the bounds the estimate proposes (uniform in
    the scaled variables, logarithmic for the positive values that span a
    decade, seeded), least squares with the tool's default engine (the drawn
    start with the record's estimate and the further starts it hands on):
    each run converges within 500 evaluations a start refined on the
    objective of the run from the record's own estimate (within 1e-5 of it;
    the double-porosity optima lie in a valley flat to that along omega and
    S, where the runs' ends, a few hundredths of a standard error apart,
    differ by a few 1e-6)."""
    import math
    import random
    case = load(name)
    base = match(tmp_path, case['request'])
    assert base['converged'], base['reason']
    draw = random.Random(name)
    for _ in range(4):
        start = {}
        for code, (lo, hi) in base['bounds'].items():
            u = draw.uniform(0.05, 0.95)
            start[code] = (lo * math.exp(u * math.log(hi / lo)) if lo > 0 and hi > 10 * lo
                           else lo + u * (hi - lo))
        answer = match(tmp_path, dict(case['request'], start=start, bounds=base['bounds']))
        assert answer['converged'], (start, answer['reason'])
        assert answer['evaluations'] <= 500 * answer['starts']['refined'], (start, answer)
        assert answer['misfit'] <= base['misfit'] * (1 + 1e-5), (start, answer, base['misfit'])


def misdated_sample(request):
    """The index of the analysed buildup's sample the clock error moved: the
    one whose pressure falls back against the buildup's rise."""
    start = request['rate_periods'][request['analysed_period'] - 1][0]
    t, p = request['t'], request['p']
    inside = [i for i, x in enumerate(t) if x > start]
    rise = p[inside[-1]] - p[inside[0]]
    return next(i for i in inside[1:] if (p[i] - p[i - 1]) * rise < 0 and
                abs(p[i] - p[i - 1]) > 0.05)


@pytest.mark.parametrize('name', sorted(CLOCK_ERROR))
def test_least_squares_recovers_the_buildups_without_their_misdated_sample(tmp_path, name):
    """The cause of least squares' misses: the same records without the one
    sample the clock error moved, and least squares recovers every value."""
    case = load(name)
    request = dict(case['request'])
    k = misdated_sample(request)
    request['t'] = request['t'][:k] + request['t'][k + 1:]
    request['p'] = request['p'][:k] + request['p'][k + 1:]
    answer = match(tmp_path, request)
    assert answer['converged'], answer['reason']
    errors = deviations(case, answer)
    for code, error in errors.items():
        assert abs(error) <= limit(case, code), (code, errors)
