"""tools/match's program: a bounded buildup recovered through it, the bad
requests it refuses before any fit, the answers that did not converge, and the
descriptions of every built model's fit list."""
import csv
import json
import math
import os
import pathlib
import signal
import subprocess
import time

import numpy
import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
# A sanitized build's programs run several times slower; its ctest entry says by
# how much, and every wait on a program here is that many times longer.
TIME_FACTOR = max(1, int(os.environ.get('TAVIX_TEST_TIME_FACTOR', '1') or '1'))
SOURCE = pathlib.Path(os.environ['TAVIX_SOURCE_DIR'])
DATA = pathlib.Path(__file__).parent / 'data'

# What data/make_fault_buildup.py generated the record with (k um2, S, C m3/MPa,
# distance to the fault m, pi MPa).
TRUTH = {'17.3': 0.05, '17.2': 3.0, '17.1': 0.1, '11.1': 80.0}
PI = 30.0
# Every fitted value starts well away from it.
FAR = {'17.3': 0.5, '17.2': 8.0, '17.1': 1.0, '11.1': 240.0}


def env(tmp_path):
    return dict(os.environ, TAVIX_HOME=str(tmp_path))


def run(tmp_path, *args, request=None):
    text = None if request is None else request if isinstance(request, str) else json.dumps(request)
    return subprocess.run([str(BINARY), *args], input=text, capture_output=True, text=True,
                          env=env(tmp_path), timeout=300 * TIME_FACTOR)


def no_constant(name):
    raise AssertionError(f'{name} in a JSON answer')


def answer_of(result):
    return json.loads(result.stdout, parse_constant=no_constant)


def record(column):
    with open(DATA / 'fault_buildup.csv') as f:
        rows = list(csv.DictReader(f))
    return [float(r['t_h']) for r in rows], [float(r[column]) for r in rows]


def request(column='p_clean', **changes):
    t, p = record(column)
    r = {
        'model': 'AAAAAAABAA',
        'well': {'phi': 0.1, 'miu': 1.0, 'Ct': 1e-3, 'B': 1.2, 'rw': 0.1, 'h': 10.0},
        'rate_periods': [[24.0, 50.0], [96.0, 0.0]],
        'analysed_period': 1,
        't': t,
        'p': p,
        'start': dict(FAR),
        'bounds': {'17.3': [1e-3, 5.0], '17.2': [-5.0, 30.0], '17.1': [1e-4, 10.0],
                   '11.1': [5.0, 5000.0]},
    }
    r.update(changes)
    return r


def relative_errors(answer):
    return {code: answer['values'][code] / TRUTH[code] - 1 for code in TRUTH}


# ---- The synthetic bounded buildup --------------------------------------------

def test_the_fault_buildup_is_recovered_from_far_away(tmp_path):
    """The noise-free record (mpmath's inversion of the coupled fault kernel):
    k, S, C within 3 %, the distance within 5 %, pi estimated, the matched curve
    on the record. (Its intervals only measure the eight-term inversion's
    difference from mpmath's and are left to the noisy records.)"""
    result = run(tmp_path, '-', request=request())
    assert result.returncode == 0, result.stderr
    answer = answer_of(result)
    assert answer['converged'] is True and answer['end'] == 'converged'
    errors = relative_errors(answer)
    print('noise-free record, relative errors:', errors)
    for code, limit in (('17.3', 0.03), ('17.2', 0.03), ('17.1', 0.03), ('11.1', 0.05)):
        assert abs(errors[code]) <= limit, (code, errors)
    assert abs(answer['pi'] - PI) < 0.005
    t, p = record('p_clean')
    measured = dict(zip(t, p))
    curve = answer['model_curve']
    assert len(curve['t']) == 61 and curve['t'][0] > 24.0 and curve['t'][-1] == 96.0
    for when, pressure in zip(curve['t'], curve['p']):
        rise = measured[when] - measured[24.0]
        assert abs(pressure - measured[when]) < 0.01 * rise + 1e-4, when


def test_with_noise_the_values_are_recovered_and_the_intervals_hold_them(tmp_path):
    """Ten realisations of 0.1 % noise on the buildup's pressure change, each
    from far away, on the textbook log-log residuals (whose logarithms suit a
    noise proportional to the change): every fit converges with k, S and C
    within 3 % and the distance within 5 % of the generating values, and the
    95 % intervals contain them in at least nine of ten for each parameter."""
    inside = {code: 0 for code in TRUTH}
    for k in range(1, 11):
        result = run(tmp_path, '-', request=request(f'p_noisy_{k}', residuals='textbook'))
        assert result.returncode == 0, result.stderr
        answer = answer_of(result)
        errors = relative_errors(answer)
        print(f'realisation {k}: relative errors', {c: round(e, 4) for c, e in errors.items()},
              'intervals', {c: [round(v, 5) for v in answer['intervals'][c]] for c in TRUTH})
        for code in TRUTH:
            low, high = answer['intervals'][code]
            inside[code] += low <= TRUTH[code] <= high
        assert abs(answer['pi'] - PI) < 0.05
        for code, limit in (('17.3', 0.03), ('17.2', 0.03), ('17.1', 0.03), ('11.1', 0.05)):
            assert abs(errors[code]) <= limit, (k, code, errors)
    print('intervals holding the generating value, of ten:', inside)
    assert all(count >= 9 for count in inside.values()), inside


def test_the_intervals_cover_the_generating_values_over_many_draws(tmp_path):
    """A hundred further draws of the same noise (NumPy's generator on the
    noise-free record): each 95 % interval holds its generating value in about
    95 of them. The storage's interval is some 0.06 % wide, which the model's
    eight-term inversion (0.02 % off mpmath's curve here) already uses up in
    part, so it holds somewhat less often. (The textbook residuals, whose
    data covariance these intervals are.)"""
    t, p = record('p_clean')
    t, p = numpy.array(t), numpy.array(p)
    after = t > 24.0
    shut_in = p[t == 24.0][0]
    rise = p[after] - shut_in
    rng = numpy.random.default_rng(20250301)
    draws = 100
    inside = {code: 0 for code in TRUTH}
    for _ in range(draws):
        noisy = p.copy()
        noisy[after] = shut_in + rise * (1 + 0.001 * rng.standard_normal(rise.size))
        result = run(tmp_path, '-', request=request(p=list(noisy), residuals='textbook'))
        assert result.returncode == 0, result.stderr
        answer = answer_of(result)
        for code in TRUTH:
            low, high = answer['intervals'][code]
            inside[code] += low <= TRUTH[code] <= high
    print(f'intervals holding the generating value, of {draws}:', inside)
    for code in ('17.3', '17.2', '11.1'):
        assert inside[code] >= 88, inside
    assert inside['17.1'] >= 75, inside


# ---- Answers that did not converge ------------------------------------------------

def test_an_evaluation_limit_answers_not_converged(tmp_path):
    result = run(tmp_path, '-', request=request(max_evaluations=5))
    assert result.returncode == 1
    answer = answer_of(result)
    assert answer['converged'] is False
    assert answer['end'].startswith('evaluation limit reached')
    assert answer['evaluations'] <= 5
    assert answer['reason']


def test_a_stop_by_signal_answers_the_best_point_so_far(tmp_path):
    path = tmp_path / 'request.json'
    path.write_text(json.dumps(request(engine='wide', seed=3)))
    process = subprocess.Popen([str(BINARY), str(path)], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=env(tmp_path))
    time.sleep(1.0)
    process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=120 * TIME_FACTOR)
    assert process.returncode == 1, err
    answer = json.loads(out, parse_constant=no_constant)
    assert answer['converged'] is False and answer['end'] == 'stopped on request'
    assert all(math.isfinite(v) for v in answer['values'].values())


# ---- Bad requests -----------------------------------------------------------------

def without(name):
    def change(r):
        del r[name]
    return change


def setting(name, value):
    def change(r):
        r[name] = value
    return change


def swap_times(r):
    r['t'][20], r['t'][21] = r['t'][21], r['t'][20]


def well_without_phi(r):
    del r['well']['phi']


def only_before_shut_in(r):
    keep = [i for i, t in enumerate(r['t']) if t <= 0.05]
    r['t'] = [r['t'][i] for i in keep]
    r['p'] = [r['p'][i] for i in keep]
    r['rate_periods'] = [[0.05, 50.0], [96.0, 0.0]]
    r['analysed_period'] = 0


def nothing_before_the_period(r):
    keep = [i for i, t in enumerate(r['t']) if t > 24.0]
    r['t'] = [r['t'][i] for i in keep]
    r['p'] = [r['p'][i] for i in keep]


def test_a_buildup_without_its_flowing_record_starts_from_the_records_estimates(tmp_path):
    """Only the buildup's own samples, no start values and no bounds: the start
    comes from the record (shown in the answer with how it was found), no sample
    at the shut-in is needed, and the fit lands on the generating values."""
    r = request()
    nothing_before_the_period(r)
    del r['start'], r['bounds']
    # The program's eight-term inversion misses this noise-free record by up
    # to 2 kPa where the storage ends (0.05 to 1 h), more than anything else
    # in it: least squares takes that for data (S +3 %), the robust choice
    # lets those few samples stand off.
    r['residuals'] = 'robust'
    result = run(tmp_path, '-', request=r)
    assert result.returncode == 0, result.stderr
    answer = answer_of(result)
    assert set(answer['start']) == set(TRUTH)
    assert any('radial level' in note for note in answer['start_notes'])
    errors = relative_errors(answer)
    for code, limit in (('17.3', 0.02), ('17.2', 0.02), ('17.1', 0.05), ('11.1', 0.05)):
        assert abs(errors[code]) <= limit, (code, errors)


BAD = [
    ('not JSON', '{"model": ', 'the request is not JSON'),
    ('not an object', '[1, 2]', 'the request is not a JSON object'),
    ('no record', without('t'), 'the request has no "t"'),
    ('unknown field', setting('engnie', 'lm'), 'unknown field "engnie"'),
    ('well incomplete', well_without_phi, '"well" has no "phi"'),
    ('unknown model', setting('model', 'XYZ'), 'unknown model "XYZ"'),
    ('slug-test model', setting('model', 'BAAAAAAAAA'), 'is a slug-test model'),
    ('code not in the fit list', lambda r: r['start'].update({'9.9': 1.0}),
     '"start" names 9.9, which is not a fit code of AAAAAAABAA (17.3, 17.2, 17.1, 11.1)'),
    ('fixed code not in the fit list', setting('fixed', ['10.1']), '"fixed" names 10.1'),
    ('pi as a fit code', lambda r: r['start'].update({'17.20': 30.0}),
     '17.20, the initial pressure: give it as "pi"'),
    ('start outside its bounds', lambda r: r['start'].update({'17.3': 10.0}),
     'start of 17.3 = 10.0 is outside its bounds [0.001, 5.0]'),
    ('bounds beyond the symbol file', lambda r: r['bounds'].update({'17.2': [-20.0, 30.0]}),
     "bounds of 17.2 [-20.0, 30.0] reach outside the model's range [-10.0, 100.0]"),
    ('bounds reversed', lambda r: r['bounds'].update({'17.1': [1.0, 0.1]}),
     'bounds of 17.1: the lower 1.0 is not below the upper 0.1'),
    ('everything fixed', setting('fixed', ['17.3', '17.2', '17.1', '11.1']), 'nothing to fit'),
    ('times not increasing', swap_times, 'the times do not increase: t[21]'),
    ('t and p of other lengths', lambda r: r['p'].pop(), '"t" holds 75 times and "p" 74'),
    ('fewer points than fitted values', only_before_shut_in,
     'the analysed period holds 3 points, fewer than the 4 fitted values'),
    ('period out of range', setting('analysed_period', 2), '"analysed_period" 2 names no rate'),
    ('period ends not increasing', setting('rate_periods', [[24.0, 50.0], [24.0, 0.0]]),
     'rate_periods[1] ends at 24.0 h, not after the period before it'),
    ('no rate flows', setting('rate_periods', [[24.0, 0.0], [96.0, 0.0]]), 'no rate flows'),
    ('unknown engine', setting('engine', 'newton'), '"engine" must be "lm", "swarm" or "wide"'),
    ('unknown residuals', setting('residuals', 'squares'), '"residuals" must be "pressure"'),
    ('form B on a rate history', setting('residuals', 'B'),
     '"residuals" B: form B is defined for the slug and interference tests only'),
    ('form E on a rate history', setting('residuals', 'E'),
     '"residuals" E: form E is defined for the threshold-gradient models only'),
    ('times not increasing', lambda r: r['t'].__setitem__(20, r['t'][19]), 'the times do not increase'),
    ('pi held above none of a drawdown', lambda r: r.update(
        rate_periods=[[24.0, 50.0]], analysed_period=0, pi=29.5),
     'is below the record\'s pressure'),
    ('bounds excluding the start', lambda r: r['bounds'].update({'17.2': [10.0, 30.0]}),
     'start of 17.2 = 8.0 is outside its bounds [10.0, 30.0]'),
    ('derivative weight negative', setting('derivative_weight', -1), 'must not be negative'),
    ('pressure points neither', setting('pressure_points', 'some'), '"pressure_points" must be'),
    ('pi neither fit nor a number', setting('pi', 'guess'), '"pi" must be "fit" or'),
    ('evaluation limit of 0', setting('max_evaluations', 0), '"max_evaluations" must be a whole'),
    ('context not an object', setting('context', [3, 60.0]), '"context" must be an object'),
    ('context entry malformed', setting('context', {'BaseParams': {'41.8': 'three'}}),
     '"context": BaseParams, field 41.8'),
]


def test_form_a_chosen_on_its_own_is_fitted_and_named_in_the_answer(tmp_path):
    """Form A, the one form defined for the tool's models, fits the record like
    the specified forms do (every engine takes form A on a rate history)."""
    answers = {}
    for residuals in ('A', 'forms'):
        result = run(tmp_path, '-', request=request(residuals=residuals))
        assert result.returncode == 0, result.stderr
        answers[residuals] = answer_of(result)
        assert answers[residuals]['residuals'] == residuals
    assert answers['A']['values'] == answers['forms']['values']


@pytest.mark.parametrize('name, change, message', BAD, ids=[case[0] for case in BAD])
def test_a_bad_request_is_refused_before_any_fit(tmp_path, name, change, message):
    if isinstance(change, str):
        text = change
    else:
        r = request()
        change(r)
        text = json.dumps(r)
    result = run(tmp_path, '-', request=text)
    assert result.returncode == 2, (result.returncode, result.stderr)
    assert result.stdout == ''
    assert result.stderr.startswith('match: ')
    assert message in result.stderr, result.stderr


def test_a_missing_request_file_and_no_arguments_are_refused(tmp_path):
    for args, message in (((str(tmp_path / 'none.json'),), 'cannot read the request file'),
                          ((), 'usage: match')):
        result = run(tmp_path, *args)
        assert result.returncode == 2 and message in result.stderr


# ---- Descriptions -----------------------------------------------------------------

def built_rows():
    with open(SOURCE / 'model' / 'framework' / 'data' / 'models.tsv', encoding='utf-8') as f:
        lines = [line.rstrip('\n') for line in f if not line.startswith('#')]
    header = lines[0].split('\t')
    rows = [dict(zip(header, line.split('\t'))) for line in lines[1:] if line]
    return [r for r in rows if r['built'] == 'yes' and r['status'] == 'active']


def describe(tmp_path, *models):
    result = run(tmp_path, '--describe', *models)
    assert result.returncode == 0, result.stderr
    return [json.loads(line, parse_constant=no_constant) for line in result.stdout.splitlines()]


# The storativity ratios and the interporosity (cross-flow, transfer)
# coefficients by their symbols: their symbol file's bounds are physical, never
# a linear [0, 1] that makes lambda 1e-8 unreachable from a given start.
STORATIVITY = {'ω', 'ω3'}
INTERPOROSITY = {'λ', 'λ1', 'λ2'}
INTERPOROSITY_WORDS = ('interporosity', 'cross-flow', 'inter-system', 'interlayer', 'transfer')


def test_every_built_row_describes_its_fit_list(tmp_path):
    """Each built model of every family, in one call: its fit codes are its
    row's, then the initial pressure, each with a name, a unit where it has one
    and the symbol file's bounds (omega from 1e-4 to 1, lambda from 1e-10 to
    1e-2, the ranges the estimate proposes); one member per family is printed."""
    rows = built_rows()
    descriptions = describe(tmp_path, *[r['code'] for r in rows])
    assert len(descriptions) == len(rows)
    families = {}
    for row, d in zip(rows, descriptions):
        assert d['model'] == row['code'] and d['class'] == row['class']
        assert d['family'] == row['family'] and d['name']
        codes = [item['code'] for item in d['fit']]
        # (A row without codes of its own has "17.20" alone.)
        own = [c for c in row['param_codes'].split(',') if c]
        assert codes == own + ['17.20'], row['code']
        assert d['pi'] == '17.20'
        for item in d['fit']:
            assert item['name'], (row['code'], item)
            assert item['lower'] < item['upper'], (row['code'], item)
            if item['symbol'] in STORATIVITY and 'torativity' in item['name']:
                assert (item['lower'], item['upper']) == (1e-4, 1.0), (row['code'], item)
            if item['symbol'] in INTERPOROSITY and any(
                    word in item['name'].lower() for word in INTERPOROSITY_WORDS):
                assert (item['lower'], item['upper']) == (1e-10, 1e-2), (row['code'], item)
        families.setdefault(row['family'], d)
    for family, d in families.items():
        print(family, json.dumps(d, ensure_ascii=False))
    assert 'model1' in families


# Members of different geometries and boundaries, each with the code its
# boundary brings, its name, its unit and the symbol file's bounds.
MEMBERS = [
    ('AAAAAAAAAA', None),
    ('AAAAAAABAA', ('11.1', 'Distance to boundary', 'm', 0.0, 100000.0)),
    ('TModel161', ('10.1', 'Outer boundary radius', 'm', 0.0, 100000.0)),
]


@pytest.mark.parametrize('model, boundary', MEMBERS, ids=[m[0] for m in MEMBERS])
def test_members_of_three_geometries_describe_their_boundary(tmp_path, model, boundary):
    (d,) = describe(tmp_path, model)
    fit = {item['code']: item for item in d['fit']}
    assert fit['17.3'] == {'code': '17.3', 'name': 'Permeability', 'symbol': 'K', 'unit': 'µm²',
                           'lower': 0.0, 'upper': 100.0, 'value': 0.0}
    assert (fit['17.2']['name'], fit['17.2']['lower']) == ('Skin factor', -10.0)
    assert (fit['17.1']['name'], fit['17.1']['unit']) == ('Wellbore storage coefficient',
                                                          'm3/MPa')
    assert fit['17.20']['symbol'] == 'pi' and fit['17.20']['unit'] == 'MPa'
    extra = [code for code in fit if code not in ('17.3', '17.2', '17.1', '17.20')]
    if boundary is None:
        assert extra == []
    else:
        code, name, unit, lower, upper = boundary
        assert extra == [code]
        assert (fit[code]['name'], fit[code]['unit'], fit[code]['lower'],
                fit[code]['upper']) == (name, unit, lower, upper)


CHANGING_STORAGE_CODES = ['17.25', '17.2', '17.1', '60.8', '60.9', '14.1', '14.2', '14.3']
CHANGING_STORAGE_BOUNDS = ([1e-3, -5.0, 1e-3, 0.1, 1.0, 5.0, 5.0, 5.0],
                           [10.0, 20.0, 10.0, 1e4, 1e5, 1000.0, 1000.0, 1000.0])


def changing_storage_drawdown():
    """TModel531's record of the Python road's test and the request of its
    fit, no start values, the bounds of that test."""
    d = json.loads((SOURCE / 'Python/outside/Tallowin/tests/data/'
                    'changing_storage_u_drawdown.json').read_text())
    well = d['BasicPar']
    lower, upper = CHANGING_STORAGE_BOUNDS
    r = {'model': 'AAAABAADAA',
         'well': {name: well[name] for name in ('phi', 'miu', 'Ct', 'B', 'rw', 'h')},
         'rate_periods': [[d['Flow_Period_Time'][0], d['Flow_Period_Rate'][0]]],
         'analysed_period': 0, 't': d['t'], 'p': d['p'], 'pi': d['Pinitial'], 'start': {},
         'bounds': {c: [lo, hi] for c, lo, hi in zip(CHANGING_STORAGE_CODES, lower, upper)}}
    return d, r


def test_the_changing_storage_drawdown_starts_inside_the_bounds_given(tmp_path):
    """TModel531 (changing storage in a closed U) on the independent record of
    the Python road's test, no start values, the bounds of that test: the
    estimate's sweeps stay inside the bounds given (nothing has to be moved
    there afterwards) and the fit from the estimate converges. A sweep over
    the model's own bounds gave millimetre distances and alphaD 7.6e9, from
    where the fit stopped at k 0.185 (+270 %). The derivative rises from its
    one minimum and shows no second level: the estimate's sweeps start from
    that minimum's k alone (a blind restart at twice it fitted better at the
    start and left the fit at k +18 %)."""
    _, r = changing_storage_drawdown()
    result = run(tmp_path, '-', request=r)
    assert result.returncode == 0, result.stderr
    answer = answer_of(result)
    assert not any('moved into the bounds' in note for note in answer['start_notes'])
    for code, lo, hi in zip(CHANGING_STORAGE_CODES, *CHANGING_STORAGE_BOUNDS):
        assert lo <= answer['start'][code] <= hi, (code, answer['start'])
    assert answer['converged'], answer['reason']


def test_the_changing_storage_drawdown_is_fitted_from_the_estimate(tmp_path):
    """The same request: the fit from the estimate lands in the basin of the
    generating values (its misfit within ten times that of a fit started
    there) with k within 5 %. The record's first points show the early
    storage (CaD, 300 here, the early unit slope reading 309), not the late C
    (0.01 against the slope's 0.039 m3/MPa): read as C it left every start in
    a valley where the storage barely changes and the boundaries make up for
    it (misfit 3.1e-5, k +22 %, C 4.3 times, against 1.5e-10)."""
    d, r = changing_storage_drawdown()
    truth = answer_of(run(tmp_path, '-', request=dict(
        r, start=dict(zip(CHANGING_STORAGE_CODES, d['x'])), starts=1)))
    answer = answer_of(run(tmp_path, '-', request=r))
    assert answer['misfit'] <= 10 * truth['misfit'], (answer['misfit'], truth['misfit'])
    k = answer['values']['17.25']
    assert abs(k / d['x'][0] - 1) <= 0.05, answer['values']


def test_a_multi_stage_well_reads_its_fractures_from_the_context(tmp_path):
    """TModel39 (three uniform-flux fractures) on the independent record of the
    Python road's test (tools/oracles/multistage.py): the fracture count and
    spacing come with the request's "context", as the document gives them to
    the model; without them the model has no curve and the request is refused
    before any fit. From a start 2 times off the fit recovers the generating
    values within 1 %."""
    d = json.loads((SOURCE / 'Python/outside/Tallowin/tests/data/'
                    'multistage_drawdown.json').read_text())
    well = d['BasicPar']
    r = {'model': 'TModel39',
         'well': {name: well[name] for name in ('phi', 'miu', 'Ct', 'B', 'rw', 'h')},
         'rate_periods': [[d['Flow_Period_Time'][0], d['Flow_Period_Rate'][0]]],
         'analysed_period': 0, 't': d['t'], 'p': d['p'], 'pi': d['Pinitial'],
         'start': {'17.25': 0.1, '17.2': 1.0, '17.1': 1.0, '27.3': 60.0}}
    refused = run(tmp_path, '-', request=r)
    assert refused.returncode == 2 and refused.stdout == '', refused.stderr
    r['context'] = {'BaseParams': well['BaseParams'],
                    'FractureSpacings': well['FractureSpacings']}
    result = run(tmp_path, '-', request=r)
    assert result.returncode == 0, result.stderr
    answer = answer_of(result)
    assert answer['converged'], answer['reason']
    for code, value in zip(('17.25', '17.2', '17.1', '27.3'), d['x']):
        assert abs(answer['values'][code] / value - 1) <= 0.01, (code, answer['values'])


def test_a_small_storativity_ratio_is_proposed_in_its_physical_bounds_and_recovered(tmp_path):
    """The suite's double-porosity drawdown of omega 0.02 on the independent
    gauge, nothing but the record given: the proposed bounds are the values'
    physical ranges (omega 1e-4 to 1, lambda 1e-10 to 1e-2), which hold the
    truth, and least squares from the estimate recovers every value (k 2 %,
    the rest 5 %, S the case's own bound) and pi."""
    case = json.loads((DATA.parent / 'suite' / 'dual_porosity_drawdown.json').read_text())
    result = run(tmp_path, '-', request=case['request'])
    assert result.returncode == 0, result.stderr
    answer = answer_of(result)
    assert answer['bounds']['19.2'] == [1e-4, 1.0]
    assert answer['bounds']['19.3'] == [1e-10, 1e-2]
    for code, value in case['truth'].items():
        if code == 'pi':
            assert abs(answer['pi'] - value) < 0.003
            continue
        lo, hi = answer['bounds'][code]
        assert lo <= value <= hi, (code, answer['bounds'])
        limit = case.get('bounds', {}).get(code, {}).get(
            'rel', 0.02 if code in ('17.3', '17.2') else 0.05)
        assert abs(answer['values'][code] / value - 1) <= limit, (code, answer['values'])


# ---- Several starts, and a "converged" that means it ----------------------------

def suite_case(name):
    return json.loads((DATA.parent / 'suite' / f'{name}.json').read_text())


def within_limits(case, answer):
    for code, value in case['truth'].items():
        if code == 'pi':
            assert abs(answer['pi'] - value) < 0.003
            continue
        limit = case.get('bounds', {}).get(code, {}).get(
            'rel', 0.02 if code in ('17.3', '17.2') else 0.05)
        assert abs(answer['values'][code] / value - 1) <= limit, (code, answer['values'])


# Two double-porosity records of the independent gauge, each started in the
# homogeneous-like basin where omega vanishes and lambda is orders of magnitude
# too large (the basin a double-porosity fit falls into when its start misses
# the dip), inside the bounds the record's estimate proposes.
SECOND_BASIN = [
    ('dual_porosity_three_rate_buildup',
     {'17.3': 0.15, '17.2': 2.0, '17.1': 0.03, '19.3': 1e-5, '19.2': 2e-4}),
    ('dual_porosity_small_omega_drawdown',
     {'17.3': 0.05, '17.2': 3.0, '17.1': 0.004, '19.3': 1e-4, '19.2': 2e-4}),
]


@pytest.mark.parametrize('name,start', SECOND_BASIN)
def test_a_start_in_the_wrong_basin_is_not_converged_alone_and_found_with_the_default(
        tmp_path, name, start):
    """The record's optimum lies in the basin of the dip, the start in the other
    one. With one start allowed ("starts": 1) the local fit ends far from the
    truth with a misfit hundreds of times the optimum's and says it has not
    converged, naming the test that fails; with the default starts (the record's
    estimate and the best distinct points of its sweeps, each refined) the same
    request ends on the truth, converged, every start refined and none lower."""
    case = suite_case(name)
    own = answer_of(run(tmp_path, '-', request=case['request']))
    assert own['converged'], own['reason']
    request = dict(case['request'], start=start, bounds=own['bounds'])
    alone = answer_of(run(tmp_path, '-', request=dict(request, starts=1)))
    assert not alone['converged']
    assert alone['end'] == 'converged'  # the engine stopped: its tests say no
    assert alone['starts']['refined'] == 1 and alone['starts']['evaluated'] >= 1
    assert alone['misfit'] > 100 * own['misfit']
    why = alone['convergence']['not_converged']
    assert why and ('gradient test fails' in why or 'lies lower' in why), why
    assert why in alone['reason']
    found = answer_of(run(tmp_path, '-', request=request))
    assert found['converged'], found['reason']
    assert found['convergence']['not_converged'] is None
    assert found['starts']['refined'] >= 2 and found['starts']['evaluated'] == 0
    assert found['misfit'] <= own['misfit'] * (1 + 1e-5)
    within_limits(case, found)


@pytest.mark.parametrize('name', ['dual_porosity_three_rate_buildup',
                                  'dual_porosity_small_omega_drawdown'])
def test_the_double_porosity_records_are_recovered_from_the_tools_own_estimate(tmp_path, name):
    """A buildup after three rates (omega 0.1, lambda 3e-8) and a drawdown
    (omega 0.025, lambda 1.5e-6) of the independent gauge, nothing but the
    record given: k and S within 2 %, C, omega and lambda within 5 %, pi within
    3 kPa, converged, with the estimate made once (its cost in the answer)."""
    case = suite_case(name)
    answer = answer_of(run(tmp_path, '-', request=case['request']))
    assert answer['converged'], answer['reason']
    within_limits(case, answer)
    assert answer['estimate']['evaluations'] > 0 and answer['estimate']['seconds'] > 0
    assert answer['starts']['refined'] >= 2


def test_intervals_stay_in_their_domains_and_none_is_given_at_a_bound(tmp_path):
    """Every case of the suite from the record's estimate: the intervals of the
    positive values are positive, omega's within (0, 1]; a fit that ends with
    lambda at its upper bound (the drawdown from the wrong basin, one start)
    gives lambda no interval and names it held there."""
    for path in sorted((DATA.parent / 'suite').glob('*.json')):
        case = json.loads(path.read_text())
        answer = answer_of(run(tmp_path, '-', request=case['request']))
        for code, interval in answer['intervals'].items():
            if interval is None or code in ('17.2',):
                continue
            lo, hi = interval
            assert 0 < lo <= answer['values'][code] <= hi, (path.stem, code, interval)
            if code == '19.2':
                assert hi <= 1, (path.stem, interval)
    name, start = SECOND_BASIN[1]
    case = suite_case(name)
    own = answer_of(run(tmp_path, '-', request=case['request']))
    # Lambda's upper bound typed at 1e-3, below the wrong basin's floor (some
    # 5e-3, where the transition has left the record and the model is the
    # homogeneous one).
    bounds = dict(own['bounds'], **{'19.3': [1e-10, 1e-3]})
    alone = answer_of(run(tmp_path, '-', request=dict(case['request'], start=start,
                                                      bounds=bounds, starts=1)))
    assert alone['convergence']['at_bound'] == ['19.3']
    assert alone['values']['19.3'] == pytest.approx(1e-3, rel=1e-3)
    assert alone['intervals']['19.3'] is None


def test_samples_before_the_rates_are_counted_and_a_history_may_start_before_the_record(
        tmp_path):
    """The drawdown's record with four readings at rest before the rate
    changes (at t <= 0 on the rates' clock): they are left out of the fit and
    counted, and pi is held at their mean as the matching window holds it (a
    note says so); "pi": "fit" fits it, and the answer is the record's without
    them. The same record with its rates starting 0.5 h before its first
    sample (a negative "rate_start", every time moved with it) is read as
    such: the same answer, nothing left out."""
    case = suite_case('homogeneous_drawdown')
    base = case['request']
    pi = case['truth']['pi']
    rest = dict(base, t=[-0.4, -0.3, -0.2, -0.1] + base['t'], p=[pi] * 4 + base['p'])
    counted = answer_of(run(tmp_path, '-', request=rest))
    assert counted['converged'], counted['reason']
    assert counted['points']['before_rates'] == 4
    assert counted['pi'] == pi
    assert any('before the rate changed, held' in note for note in counted['start_notes'])
    within_limits(case, counted)
    plain = answer_of(run(tmp_path, '-', request=base))
    assert plain['points']['before_rates'] == 0
    fitted = answer_of(run(tmp_path, '-', request=dict(rest, pi='fit')))
    assert fitted['points']['before_rates'] == 4
    for code, value in plain['values'].items():
        assert fitted['values'][code] == pytest.approx(value, rel=1e-4), code
    # The rates from -0.5 h, the record's clock unchanged: the first rate flows
    # 0.5 h longer than the record shows.
    shifted = dict(base, rate_start=-0.5,
                   t=[t - 0.5 for t in base['t']],
                   rate_periods=[[end - 0.5, rate] for end, rate in base['rate_periods']])
    moved = answer_of(run(tmp_path, '-', request=shifted))
    assert moved['converged'], moved['reason']
    assert moved['points']['before_rates'] == 0
    for code, value in plain['values'].items():
        assert moved['values'][code] == pytest.approx(value, rel=1e-4), code
    refused = run(tmp_path, '-', request=dict(base, rate_start=48.0))
    assert refused.returncode == 2 and 'rate_start' in refused.stderr


def test_readings_before_the_rate_that_drift_are_no_static_pressure(tmp_path):
    """The drawdown's record with four readings before the rate rising 0.4 kPa
    about 9.9 kPa above pi (the gauge still settling): they were held as pi,
    9.9 kPa high, and the fit said converged at k +1.7 %, C +6.1 %. Readings
    that drift beyond the gauge's noise are no static pressure: pi is fitted,
    the answer says why, and the fit is the record's without them."""
    case = suite_case('homogeneous_drawdown')
    base = case['request']
    pi = case['truth']['pi']
    rising = [pi + 0.0097, pi + 0.0098, pi + 0.0100, pi + 0.0101]
    drifting = dict(base, t=[-0.4, -0.3, -0.2, -0.1] + base['t'], p=rising + base['p'])
    answer = answer_of(run(tmp_path, '-', request=drifting))
    assert answer['converged'], answer['reason']
    assert answer['points']['before_rates'] == 4
    notes = answer['start_notes']
    assert any(note.startswith('pi fitted') and 'drift' in note for note in notes), notes
    assert not any('held' in note for note in notes), notes
    assert answer['pi'] == pytest.approx(pi, abs=2e-3)
    plain = answer_of(run(tmp_path, '-', request=base))
    for code, value in plain['values'].items():
        assert answer['values'][code] == pytest.approx(value, rel=1e-4), code


def test_a_field_gauges_resolution_gives_the_same_estimate(tmp_path):
    """The suite's double-porosity buildup after a drawdown history (read
    again), its pressures as a field gauge gives them, to 0.1 psi (0.69 kPa):
    the derivative shows no flat level in either, and the estimate read the
    trough's bottom as the level, k 3.5 times too high in psi where the
    metric record's sweeps found their way back, and the fit ended at k +94 %,
    not converged. The level stands in after the trough: the same k from
    both, and the same answer within 2 %, converged, k within 2 %."""
    case = suite_case('dual_porosity_multirate_buildup_reread')
    metric = case['request']
    field = dict(metric, p=[round(p * 145.0377, 1) / 145.0377 for p in metric['p']])
    answers = [answer_of(run(tmp_path, '-', request=r)) for r in (metric, field)]
    assert answers[1]['start']['17.3'] == pytest.approx(answers[0]['start']['17.3'], rel=0.05)
    for answer in answers:
        assert answer['converged'], answer['reason']
    for code, value in answers[0]['values'].items():
        assert answers[1]['values'][code] == pytest.approx(value, rel=0.02), code
    assert answers[0]['values']['17.3'] == pytest.approx(case['truth']['17.3'], rel=0.02)


def long_record(samples):
    """The suite's homogeneous buildup read by a gauge at a fixed interval:
    `samples` readings over the test, interpolated on the lg of time between
    the record's own and rounded to 0.1 kPa, written to a file."""
    case = suite_case('homogeneous_buildup')
    base = case['request']
    t = numpy.linspace(base['t'][0], base['t'][-1], samples)
    p = numpy.round(numpy.interp(numpy.log(t), numpy.log(base['t']), base['p']), 4)
    return case, dict(base, t=t.tolist(), p=p.tolist())


def test_a_record_too_long_for_the_fit_is_thinned_and_a_stop_answers_at_once(tmp_path):
    """Two million readings: the request gave no answer in 600 s (the
    estimate's derivative reads every pair of nearby samples) and a stop
    printed nothing, the signal arriving before the fit watched it. The
    record is thinned to 100 a decade of each period's time (the answer says
    from how many) and fitted in seconds, within 2 % of the record's own
    answer (the record within the limit, fitted as it is); a SIGINT while the
    request is still read answers its start, stopped."""
    case, request = long_record(2_000_000)
    path = tmp_path / 'long.json'
    path.write_text(json.dumps(request))
    answer = answer_of(run(tmp_path, str(path)))
    assert answer['converged'], answer['reason']
    assert answer['points']['thinned_from'] == 2_000_000
    assert answer['points']['used'] <= 20000
    whole = answer_of(run(tmp_path, '-', request=case['request']))
    assert whole['points']['thinned_from'] is None
    for code, value in whole['values'].items():
        assert abs(answer['values'][code] / value - 1) <= 0.02, (code, answer['values'])
    process = subprocess.Popen([str(BINARY), str(path)], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=env(tmp_path))
    time.sleep(0.3)
    process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=120 * TIME_FACTOR)
    assert process.returncode == 1, err
    stopped = json.loads(out, parse_constant=no_constant)
    assert stopped['converged'] is False and stopped['end'] == 'stopped on request'
    assert all(math.isfinite(v) for v in stopped['values'].values())


def test_a_stop_during_the_estimates_sweeps_answers_at_once(tmp_path):
    """The horizontal well's estimate sweeps its six values for some seconds
    and watched no stop: a SIGTERM two seconds in was answered only when the
    sweeps had ended, eleven seconds later. The sweeps now evaluate nothing
    once a stop is asked, and the answer, stopped, comes at once."""
    table = SOURCE / 'tools/matching/fit_table'
    record = json.loads(next((table / folder / 'horizontal_well_drawdown.json')
                             for folder in ('records', 'aside')
                             if (table / folder / 'horizontal_well_drawdown.json').exists())
                        .read_text())
    path = tmp_path / 'horizontal.json'
    path.write_text(json.dumps(record['request']))
    process = subprocess.Popen([str(BINARY), str(path)], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, env=env(tmp_path))
    time.sleep(2.0)
    asked = time.monotonic()
    process.send_signal(signal.SIGTERM)
    out, err = process.communicate(timeout=120 * TIME_FACTOR)
    answered = time.monotonic() - asked
    assert process.returncode == 1, err
    stopped = json.loads(out, parse_constant=no_constant)
    assert stopped['converged'] is False and stopped['end'] == 'stopped on request'
    assert stopped['evaluations'] == 0
    assert answered < 5 * TIME_FACTOR, answered


def interference_request(**changes):
    """The observation well's record of the double-porosity interference test
    (tools/oracles/interference_gauges.py: the line source in a Warren-Root
    medium, de Hoog's inversion, a gauge's noise) at 200 m, rD 2000, for the
    interference member (k, rD, lambda, omega)."""
    path = SOURCE / 'ui/interference/tests/data/interference-dual-porosity.csv'
    rows = [line for line in path.read_text().splitlines() if not line.startswith('#')][1:]
    t = [float(row.split(',')[0]) for row in rows]
    p = [float(row.split(',')[1]) for row in rows]
    r = {'model': 'CAAAAABAAA',
         'well': {'phi': 0.15, 'miu': 1.0, 'Ct': 3e-4, 'B': 1.2, 'rw': 0.1, 'h': 10.0},
         'rate_periods': [[24.0, 50.0], [48.0, 0.0]], 'analysed_period': 0, 't': t, 'p': p}
    r.update(changes)
    return r


@pytest.mark.parametrize('given', [{}, {'start': {'17.3': 0.05}, 'fixed': ['17.3']}])
def test_the_interference_members_start_comes_from_the_record_with_the_given_values_in_place(
        tmp_path, given):
    """The double-porosity interference member on an observation well's record
    of the independent line-source solution (k 0.05 um2, rD 2000, omega 1e-4,
    lambda 2.5e-6), nothing given, and with k given and held: the estimate's
    sweeps see the given k (no "no usable point near the estimates"), rD
    starts from the skin the record shows at the observation well (rD = e^-S,
    within 10 % of the truth), the notes name only the member's own
    parameters (k, rD: no storage, no skin), and the fit recovers rD, omega and
    lambda (k where fitted). The reading at rest at t = 0 is counted as left
    out."""
    answer = answer_of(run(tmp_path, '-', request=interference_request(**given)))
    assert answer['converged'], answer['reason']
    notes = ' '.join(answer['start_notes'])
    assert 'no usable point' not in notes
    assert 'm3/MPa' not in notes and 'S ' not in notes.replace('rD', ''), notes
    assert 'rD' in notes
    assert abs(answer['start']['9.3'] / 2000.0 - 1) < 0.1, answer['start']
    truth = {'17.3': 0.05, '9.3': 2000.0, '19.3': 2.5e-6, '19.2': 1e-4}
    for code, value in truth.items():
        assert abs(answer['values'][code] / value - 1) < 0.02, (code, answer['values'])
    assert answer['points']['before_rates'] == 1
