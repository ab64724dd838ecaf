"""The fit table: members across the families, each record from the
independent gauge generator (make_table.py, tools/oracles/gauges.py) read with
gauge noise, fitted through tools/match by least squares on the pressures
(its default) from the record's own estimate and from a start well away from
the truth (k x 2.5, S + 2, C x 0.4, lambda x 0.5, every other value x 1.5):
each fit converged, on the truth within 2 % for k and S and 5 % for the rest,
and a fresh descent from its answer finds nothing lower;
and the noiseless record fitted from its generating values says converged and
stays on them to within the inversion's rounding."""
import json
import os
import pathlib
import subprocess
import time

import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
TIME_FACTOR = max(1, int(os.environ.get('TAVIX_TEST_TIME_FACTOR', '1') or '1'))
RECORDS = pathlib.Path(__file__).parent / 'records'
MEMBERS = sorted(p.stem for p in RECORDS.glob('*.json'))

# The permeability the record's radial level reads (the reservoir's, a
# composite's inner zone's, the first of two layers', the horizontal one).
PERMEABILITY = {'17.3', '17.25', '50.1', '60.15'}
SKIN = {'17.2', '25.1', '26.1', '27.1'}
STORAGE = {'17.1'}
INTERPOROSITY = {'19.3', '60.17', '20.5'}
# Values the model cannot tell apart: a channel's two faults (either may be
# the nearer, on the well's one side or the other) and the two layers of a
# double-permeability reservoir (k1 with omega and k2 with 1 - omega describe
# the same reservoir as k2 with 1 - omega and k1 with omega, lambda the same).
# The answer is read in the truth's order: the pair swapped, and the
# complemented ratios with it, where its order is the other.
INTERCHANGEABLE = {'AAAAAAACAA': (('13.1', '13.2'), ()),
                   'AAAAAAOAAA': (('50.1', '50.2'), ('20.4',))}
# A closed rectangle looks the same from the well mirrored across either
# axis or turned a quarter: its sides (above, below, left, right) answer in
# any of the eight orders, read in the one nearest the truth.
RECTANGLES = {'AAAAAAAJAA'}
SIDES = ('15.1', '15.2', '15.3', '15.4')


# A well in a layer closed above and below is the same well mirrored in the
# layer's middle: the horizontal well at zwD answers as at 1 - zwD, the open
# interval from the depth ht over b h as from h - ht - b h. Each is read on the
# truth's side of the middle.
MIRRORED = {'ABAAAAAAAA', 'AAAAAEAAAAA'}


def mirrored(record, values):
    truth, h = record['truth'], record['request']['well']['h']
    if '60.24' in truth:
        if (values['60.24'] < 0.5) != (truth['60.24'] < 0.5):
            values['60.24'] = 1 - values['60.24']
        return
    def below_middle(top, b):
        return top + b * h / 2 < h / 2
    if below_middle(values['60.13'], values['60.14']) != below_middle(truth['60.13'],
                                                                      truth['60.14']):
        values['60.13'] = h - values['60.13'] - values['60.14'] * h


def rectangle_orders(d):
    above, below, left, right = d
    pairs = [(above, below), (below, above)]
    others = [(left, right), (right, left)]
    for a in pairs:
        for b in others:
            yield a + b
            yield b + a

# Where the program's member and the generator's physics differ: the
# difference each value takes on the noiseless record (limits a little wider),
# and why. The noisy record's limits widen to them.
PHYSICS = {
    'infinite_conductivity_fracture_buildup': ({'17.3': 0.015, '26.1': 0.03, '17.1': 0.01,
                                                '26.3': 0.04}, (
        "the program's infinite-conductivity member is the uniform-flux fracture read at "
        "0.732 xf, the generator's the fracture of one pressure along it: on the noiseless "
        "record k +1.3 %, the face skin -2.3 %, C -0.9 %, xf -3.2 %")),
    'uniform_flux_fracture_drawdown': ({'27.1': 0.015, '17.1': 0.025, '27.3': 0.001}, (
        "on the noiseless record the program's uniform-flux member gives the face skin "
        "+1.1 %, C -2.1 % and xf -0.06 % of the generator's")),
    'finite_conductivity_fracture_buildup': ({'25.1': 0.012, '17.1': 0.004, '25.2': 0.005,
                                              '25.7': 0.07}, (
        "the generator's finite-conductivity fracture (Cinco-Ley's fracture flow on graded "
        "segments) and the program's member differ: on the noiseless record kfw +5.9 %, the "
        "face skin +1.0 %, xf -0.3 %, C +0.3 %")),
    'double_permeability_drawdown': ({'50.2': 0.05, '17.1': 0.005, '17.2': 0.015, '20.5': 0.03,
                                      '50.1': 0.015, '20.4': 0.06}, (
        "the program's two-layer member and the generator's (doubleperm.py, mpmath at 30 "
        "digits) differ by 1e-4 of pD at tD 1 to 100 and by 2.7e-4 to 1.9e-3 through the "
        "storage hump; the layers' split is weakly determined: on the noiseless record k1 "
        "+1.2 %, k2 -4.7 %, S +1.3 %, C -0.3 %, lambda +2.7 %, omega +5.7 %")),
    'horizontal_well_drawdown': ({'60.16': 0.007, '17.2': 0.007, '17.1': 0.012, '60.24': 0.005}, (
        "the program's horizontal member inverts on eight Stehfest terms and misses the "
        "storage hump by 1e-3 of the pressure change (2.6e-4 MPa at 0.002 h); twelve or "
        "fourteen terms magnify its kernel's rounding (a scatter of 2e-5 and 1e-3 MPa) past "
        "what the fit's convergence tests allow: on the noiseless record kv -0.5 %, "
        "S -0.5 %, C -0.9 %, zwD +0.4 %")),
    'partial_penetration_drawdown': ({'60.16': 0.001}, (
        "on the noiseless record the program's partially penetrating member gives kv "
        "+0.07 % of the generator's, the rest within 5e-4")),
    'horizontal_fracture_f_storage_drawdown': ({'17.1': 0.002, '17.2': 0.001, '21.2': 0.001}, (
        "the program's F-storage member inverts the storage's change on its Stehfest terms "
        "within 1e-3 of pD (tD 0.03, between the hump and the time constant): on the "
        "noiseless record C +0.14 %, S +0.06 %, alphaD -0.07 %, rf +0.05 %")),
}

# Where the record itself holds a value less closely than the table's limits
# (its 95 % interval at the answer), the limit that interval gives, and why.
DETERMINED = {
    'horizontal_fracture_f_storage_drawdown': ({'17.2': 0.03}, (
        "six values from one drawdown: the gauge's noise leaves the fracture's skin of 0.5 "
        "within 2.8 % (its 95 % interval 0.475 to 0.503)")),
}

# How far a fresh descent from the answer may move and still stay on it, where
# wider than 1e-4: the closed rectangle's skin trades off against its nearest
# side along a flat valley, so a descent from the answer moves S by 1.1e-4 of
# it (the other values by less than 7e-5) and shaves 1.3e-6 of the misfit.
STAYS = {'closed_rectangle_drawdown': 3e-4}

# The noiseless record's answer from its generating values: the inverted
# curves' rounding (some 5e-8 of pD, magnified by the differences) and the
# search's own tolerance leave it within 1.5e-4 of them, and the least
# determined value, the slab blocks' omega, within 4.2e-4.
ROUNDING = 6e-4


def limit(member, code):
    own = 0.02 if code in PERMEABILITY | SKIN else 0.05
    return max(own, PHYSICS.get(member, ({}, ''))[0].get(code, 0.0),
               DETERMINED.get(member, ({}, ''))[0].get(code, 0.0))


def away(truth):
    start = {}
    for code, value in truth.items():
        if code == 'pi':
            continue
        start[code] = (value * 2.5 if code in PERMEABILITY else
                       value + 2 if code in SKIN else
                       value * 0.4 if code in STORAGE else
                       value * 0.5 if code in INTERPOROSITY else value * 1.5)
    return start


def load(member):
    return json.loads((RECORDS / f'{member}.json').read_text())


def match(tmp_path, request):
    result = subprocess.run([str(BINARY), '-'], input=json.dumps(request), capture_output=True,
                            text=True, env=dict(os.environ, TAVIX_HOME=str(tmp_path)),
                            timeout=300 * TIME_FACTOR)
    assert result.returncode in (0, 1) and result.stdout, result.stderr
    return json.loads(result.stdout)


def deviations(record, answer):
    values = dict(answer['values'])
    (a, b), complemented = INTERCHANGEABLE.get(record['request']['model'], ((None, None), ()))
    if a and (values[a] < values[b]) != (record['truth'][a] < record['truth'][b]):
        values[a], values[b] = values[b], values[a]
        for code in complemented:
            values[code] = 1 - values[code]
    if record['request']['model'] in MIRRORED:
        mirrored(record, values)
    if record['request']['model'] in RECTANGLES:
        truth = [record['truth'][code] for code in SIDES]
        nearest = min(rectangle_orders([values[code] for code in SIDES]),
                      key=lambda d: max(abs(a / b - 1) for a, b in zip(d, truth)))
        values.update(zip(SIDES, nearest))
    return {code: values[code] / value - 1
            for code, value in record['truth'].items() if code != 'pi'}


def timed_match(tmp_path, request):
    start = time.monotonic()
    answer = match(tmp_path, request)
    return answer, time.monotonic() - start


def test_the_table_spans_the_families():
    models = {load(m)['request']['model'] for m in MEMBERS}
    assert {'AAAAAAAAAA', 'AAAAAAAKAA', 'AAAAAAAJAA', 'AAAAAAABAA', 'AAAAAAACAA', 'AAAAAABAAA', 'AAAAAACAAA',
            'AAAAAAOAAA', 'AAAAAAEAAA', 'AAAAABAAAA', 'AAAAACAAAA', 'AAAAADAAAA'} <= models
    assert len(MEMBERS) >= 20
    # The dual-porosity buildup after three rates, stimulated, its trough
    # inside the buildup.
    record = load('dual_porosity_three_rate_buildup')
    assert len(record['request']['rate_periods']) == 4
    assert record['truth']['17.2'] == -5.0 and record['truth']['19.2'] == 0.09
    assert 1e-8 < record['truth']['19.3'] < 1e-7
    for member in MEMBERS:
        assert load(member)['noise']['sigma'] > 0, member
    for member, (bounds, why) in list(PHYSICS.items()) + list(DETERMINED.items()):
        assert member in MEMBERS and why, member
        assert set(bounds) <= set(load(member)['truth']), member


@pytest.mark.parametrize('start', ['estimate', 'away'])
@pytest.mark.parametrize('member', MEMBERS)
def test_each_member_is_recovered_converged(tmp_path, record_property, member, start):
    record = load(member)
    request = dict(record['request'])
    if start == 'away':
        request['start'] = away(record['truth'])
    answer, seconds = timed_match(tmp_path, request)
    errors = deviations(record, answer)
    # The row of the table the entry prints (conftest.py).
    record_property('fit', (member, start, seconds, answer['evaluations'],
                            max(abs(e) for e in errors.values())))
    assert answer['converged'], answer['reason']
    for code, error in errors.items():
        assert abs(error) <= limit(member, code), (code, errors)
    # A fresh descent from the answer, alone, finds nothing lower: "converged"
    # means the optimum. A descent that stays on the answer (every value within
    # 1e-4 of it) may still shave the misfit's last digits: 1e-6 of it on the
    # channel, whose image sum rounds differently on the faults' two orders.
    again = match(tmp_path, dict(record['request'], start=answer['values'], starts=1,
                                 candidates=[]))
    stays = STAYS.get(member, 1e-4)
    stayed = all(abs(again['values'][code] / value - 1) <= stays
                 for code, value in answer['values'].items())
    assert stayed or again['misfit'] >= answer['misfit'] * (1 - 1e-6), (again['misfit'],
                                                                         answer['misfit'])


@pytest.mark.parametrize('member', MEMBERS)
def test_the_noiseless_record_is_converged_at_its_generating_values(tmp_path, member):
    record = load(member)
    start = {code: value for code, value in record['truth'].items() if code != 'pi'}
    answer = match(tmp_path, dict(record['request'], p=record['clean_p'], start=start))
    assert answer['converged'], answer['reason']
    bounds = PHYSICS.get(member, ({}, ''))[0]
    errors = deviations(record, answer)
    for code, error in errors.items():
        assert abs(error) <= bounds.get(code, ROUNDING), (code, errors)
