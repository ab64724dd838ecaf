"""The engine's forward model checked: the pressure history the native matching
engine computes at given values (tools/match's matched curve, every value held,
the storage alone fitted inside 1e-9 of its value since the tool refuses a
request with nothing to fit, pi held), on rate histories whose changes come at
odd times between the samples, against

- the superposition, written here, of the model's own dimensionless curve
  (tools/model-curve) over the rate changes from their own times: the engine's
  superposition, time origins and tabulation, within 1e-4 MPa;
- the independent superposition of tools/oracles/gauges.py (its own kernels,
  mpmath's Talbot inversion), in the program's skin form (the effective radius
  rw e^-S) and in the infinitesimal skin of van Everdingen and Hurst, its drops
  scaled by the program's rounded pressure constant 0.001842 (3.9e-5 less than
  1 / (2 pi 86.4), some 0.15 kPa on a drop of 4 MPa): within 1e-4 MPa once the
  storage and skin transition of the last rate change is over, where the forms
  agree, and in the program's skin form inside the transition too: these
  members invert with fourteen Stehfest terms, within 5e-5 of pD of the exact
  curve there (eight terms missed it by up to 1.3e-3 of pD, a few kPa here);
  model/families/README.md states the figures. The fault's image is a line
  source in the generator and a finite well in the program, which differ far
  below that."""
import json
import math
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

BINARY = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'match'
# A sanitized build's programs run several times slower; its ctest entry says by
# how much, and every wait on a program here is that many times longer.
TIME_FACTOR = max(1, int(os.environ.get('TAVIX_TEST_TIME_FACTOR', '1') or '1'))
CURVE = pathlib.Path(os.environ['TAVIX_BINARY_DIR']) / 'bin' / 'model-curve'
SOURCE = pathlib.Path(__file__).resolve().parents[3]
sys.path.insert(0, str(SOURCE / 'tools'))

from oracles import gauges  # noqa: E402

WELL = {'phi': 0.1, 'miu': 1.0, 'Ct': 1e-3, 'B': 1.2, 'rw': 0.1, 'h': 10.0}
# Three rates and a shut-in, the changes at odd times.
FOUR_RATES = [[10.37, 50.0], [20.61, 80.0], [31.13, 20.0], [60.0, 0.0]]
# An injection, a larger one, a fall-off.
INJECTION = [[7.9, -60.0], [18.35, -110.0], [72.0, 0.0]]

# model code, the generator's model, its values, the fit codes' values, rates.
CASES = {
    'homogeneous': ('AAAAAAAAAA', {'model': 'homogeneous', 'k': 0.05, 'skin': 3.0, 'C': 0.1},
                    {'17.3': 0.05, '17.2': 3.0, '17.1': 0.1}, FOUR_RATES),
    'homogeneous stimulated': ('AAAAAAAAAA',
                               {'model': 'homogeneous', 'k': 0.02, 'skin': -1.5, 'C': 0.02},
                               {'17.3': 0.02, '17.2': -1.5, '17.1': 0.02}, FOUR_RATES),
    'closed circle': ('AAAAAAAKAA',
                      {'model': 'circle', 'k': 0.05, 'skin': 2.0, 'C': 0.05, 're': 120.0},
                      {'17.3': 0.05, '17.2': 2.0, '17.1': 0.05, '10.1': 120.0}, FOUR_RATES),
    'fault': ('AAAAAAABAA',
              {'model': 'fault', 'k': 0.08, 'skin': 4.0, 'C': 0.08, 'fault_distance': 40.0},
              {'17.3': 0.08, '17.2': 4.0, '17.1': 0.08, '11.1': 40.0}, INJECTION),
}
PI = 30.0
# The program's pressure factor is k h / (0.001842 |q| mu B): its drops are
# those of the exact 1 / (2 pi 86.4) = 0.00184207 times this.
PROGRAM_UNIT = 0.001842 * 2 * math.pi * 86.4
WITHIN = 1e-4  # MPa
# The fourteen-term Stehfest sum these members take inverts 1/s^2 as
# 0.99999964 t (the weights' exact fractions summed in mpmath; eight terms gave
# 1.00015406 t): a pseudo-steady depletion comes out that much too shallow,
# which this allows for in magnitude.
STEHFEST_LINEAR = 3.6e-7
# What the engine's history may miss the independent one by inside the
# transition: the inversion's error and the forms' physics (model/families/README.md).
FORMS_DIFFER = 0.005  # MPa


def sample_times(rates):
    """24 a decade in each period from 0.0017 h after its change to just before
    the next: no sample at a rate change."""
    out, start = [], 0.0
    for j, (end, _) in enumerate(rates):
        span = end - start
        n = int(round(24 * math.log10(span / 0.0017)))
        stop = n + 1 if j == len(rates) - 1 else n
        out.extend(start + 0.0017 * (span / 0.0017)**(np.arange(stop) / n))
        start = end
    return np.array(out)


def program_history(tmp_path, code, values, rates, period, times, record):
    held = [c for c in values if c != '17.1']
    c = values['17.1']
    request = {'model': code, 'well': WELL, 'rate_periods': rates, 'analysed_period': period,
               't': list(times), 'p': list(record), 'start': values, 'fixed': held,
               'bounds': {'17.1': [c * (1 - 1e-9), c * (1 + 1e-9)]}, 'pi': PI}
    result = subprocess.run([str(BINARY), '-'], input=json.dumps(request), capture_output=True,
                            text=True, env=dict(os.environ, TAVIX_HOME=str(tmp_path)),
                            timeout=300 * TIME_FACTOR)
    answer = json.loads(result.stdout)
    assert answer['model_curve'], (result.stderr, answer.get('reason'))
    assert answer['values']['17.1'] == pytest.approx(c, rel=1e-8)
    assert np.allclose(answer['model_curve']['t'], times, rtol=1e-12)
    return np.array(answer['model_curve']['p'])


def program_curve(tmp_path, code, physics, td):
    """The model's own pD at the tD given (tools/model-curve)."""
    kernel = gauges.Kernel(dict(physics, well=WELL, skin_form='effective'))
    args = [f'9.1={kernel.cd!r}', f'17.2={physics["skin"]!r}']
    if 're' in physics:
        # The circle's dimensionless radius is taken in effective well radii.
        args.append(f'9.8={physics["re"] / WELL["rw"] * math.exp(physics["skin"])!r}')
    if 'fault_distance' in physics:
        args.append(f'9.3={physics["fault_distance"] / WELL["rw"]!r}')
    out = subprocess.run([str(CURVE), code, *args, '--tD', ','.join(repr(x) for x in td),
                          '--exact'], capture_output=True, text=True, timeout=300 * TIME_FACTOR,
                         env=dict(os.environ, TAVIX_HOME=str(tmp_path)))
    assert out.returncode == 0, out.stderr
    rows = [line.split(',') for line in out.stdout.splitlines()[1:]]
    assert np.allclose([float(r[0]) for r in rows], td, rtol=1e-9)
    return np.array([float(r[1]) for r in rows])


def superposed(curve, rates, times):
    """pi less the rate changes' curve(elapsed h) from their own times."""
    p = np.full_like(times, PI)
    before = 0.0
    for start, (_, rate) in zip(gauges.period_starts(rates), rates):
        after = times > start
        p[after] -= (rate - before) * curve(times[after] - start)
        before = rate
    return p


def transition_ends(physics, rates, times):
    """Whether each sample lies past the storage and skin transition of the
    last rate change before it (ten times Gringarten's end of the unit slope,
    tD = (60 + 3.5 S) CD), where the two skin forms agree."""
    kernel = gauges.Kernel(dict(physics, well=WELL, skin_form='effective'))
    span = 10 * (60 + 3.5 * abs(physics['skin'])) * kernel.cd / kernel.tf  # h
    starts = np.array(gauges.period_starts(rates))
    last = np.array([starts[starts < t].max() for t in times])
    return times - last > span


def depletion(physics, rates, times):
    """The closed circle's pseudo-steady share of the drop (MPa): the rate
    changes' 2 tD / reD^2 each, which the eight-term Stehfest sum inverts
    STEHFEST_LINEAR too steep; nothing for an infinite reservoir."""
    if 're' not in physics:
        return np.zeros_like(times)
    kernel = gauges.Kernel(dict(physics, well=WELL, skin_form='effective'))
    unit = gauges.pressure_unit(dict(physics, well=WELL))
    red = physics['re'] / WELL['rw']
    out, before = np.zeros_like(times), 0.0
    for start, (_, rate) in zip(gauges.period_starts(rates), rates):
        after = times > start
        out[after] += (rate - before) * 2 * kernel.tf * (times[after] - start) / red**2
        before = rate
    return unit * np.abs(out)


def histories(tmp_path, name):
    """The engine's history over the middle period and the last one (every
    rate change before them superposed), the samples and the independent
    histories of both skin forms there."""
    code, physics, values, rates = CASES[name]
    times = sample_times(rates)
    starts = gauges.period_starts(rates)
    chosen = np.zeros(times.size, dtype=bool)
    engine = np.full(times.size, np.nan)
    forms = {}
    for form in ('effective', 'infinitesimal'):
        if form == 'infinitesimal' and physics['skin'] < 0:
            continue  # no physical response under storage (gauges.py refuses it)
        case = dict(physics, well=WELL, pi=PI, rates=rates, skin_form=form)
        forms[form] = gauges.pressure_history(case, times)
    for period in (len(rates) // 2, len(rates) - 1):
        inside = (times > starts[period]) & (times <= rates[period][0])
        engine[inside] = program_history(tmp_path, code, values, rates, period, times[inside],
                                         forms['effective'][inside])
        chosen |= inside
    return times[chosen], engine[chosen], {k: v[chosen] for k, v in forms.items()}


@pytest.mark.parametrize('name', CASES)
def test_the_engine_superposes_the_models_own_curve_from_each_rate_changes_time(
        tmp_path, name):
    code, physics, values, rates = CASES[name]
    times, engine, _ = histories(tmp_path, name)
    kernel = gauges.Kernel(dict(physics, well=WELL, skin_form='effective'))
    elapsed = sorted({round(float(t - s), 12) for t in times for s in gauges.period_starts(rates)
                      if t > s})
    pd = dict(zip(elapsed, program_curve(tmp_path, code, physics, kernel.tf * np.array(elapsed))))
    unit = gauges.pressure_unit(dict(physics, well=WELL)) * PROGRAM_UNIT
    ours = superposed(lambda h: unit * np.array([pd[round(float(x), 12)] for x in h]), rates, times)
    worst = np.max(np.abs(engine - ours))
    print(name, f'engine against its own curve superposed: {worst * 1000:.5f} kPa')
    assert worst < WITHIN


@pytest.mark.parametrize('name', CASES)
def test_past_the_transition_the_engines_history_is_the_independent_one(tmp_path, name):
    physics, rates = CASES[name][1], CASES[name][3]
    times, engine, forms = histories(tmp_path, name)
    late = transition_ends(physics, rates, times)
    assert late.sum() >= 20
    allowance = WITHIN + STEHFEST_LINEAR * depletion(physics, rates, times)
    for form, ours in forms.items():
        off = np.abs(engine - (PI - (PI - ours) * PROGRAM_UNIT))
        off[late] -= allowance[late] - WITHIN
        print(name, form, f'past the transition {off[late].max() * 1000:.4f} kPa, '
              f'inside it {off[~late].max() * 1000:.4f} kPa')
        assert off[late].max() < WITHIN, (form, off[late].max())
        assert off[~late].max() < FORMS_DIFFER, (form, off[~late].max())


@pytest.mark.parametrize('name', CASES)
def test_inside_the_transition_too_the_engines_history_is_the_independent_one(tmp_path, name):
    physics, rates = CASES[name][1], CASES[name][3]
    times, engine, forms = histories(tmp_path, name)
    allowance = WITHIN + STEHFEST_LINEAR * depletion(physics, rates, times)
    off = np.abs(engine - (PI - (PI - forms['effective']) * PROGRAM_UNIT)) - (allowance - WITHIN)
    print(name, f'in the program\'s skin form, worst {off.max() * 1000:.4f} kPa')
    assert off.max() < WITHIN


# What the inversion alone may move a fit by: measured on a record of the
# program's own physics (the effective-radius skin, its pressure constant)
# inverted exactly, some 0.004 % at most with the members' fourteen terms; the
# eight-term sum moved them by 0.04 to 0.31 %, which this would refuse.
INVERSION_SHARE = {'17.3': 5e-4, '17.2': 5e-4, '17.1': 5e-4, '11.1': 5e-4}


@pytest.mark.parametrize('name', ['homogeneous', 'fault'])
def test_the_inversions_share_of_a_fit_is_a_small_fraction_of_the_suites_limits(
        tmp_path, name):
    """The engine's own physics on a noise-free record, inverted exactly by the
    generator (Talbot), the last period analysed: least squares from the
    program's own estimate lands off the truth by what the fourteen-term
    Stehfest sum misses (no noise, no other physics). The engine's history is
    that sum to 1e-8 MPa (the first test here), so this is the inversion's
    share of every fit of these members: here k -0.001 %, S -0.002 %,
    C -0.001 % (the four rates' buildup, 0.005 kPa rms left) and the fault's
    distance -0.004 % (the fall-off, 0.019 kPa rms), against k +0.09 %,
    S +0.30 % and the distance +0.31 % (0.26 and 1.05 kPa rms) with eight
    terms; the suite's limits are 2 % for k and S, 5 % for the rest."""
    code, physics, values, rates = CASES[name]
    times = sample_times(rates)
    case = dict(physics, well=WELL, pi=PI, rates=rates, skin_form='effective')
    record = PI - (PI - gauges.pressure_history(case, times)) * PROGRAM_UNIT
    request = {'model': code, 'well': WELL, 'rate_periods': rates,
               'analysed_period': len(rates) - 1, 't': list(times), 'p': list(record)}
    result = subprocess.run([str(BINARY), '-'], input=json.dumps(request), capture_output=True,
                            text=True, env=dict(os.environ, TAVIX_HOME=str(tmp_path)),
                            timeout=300 * TIME_FACTOR)
    answer = json.loads(result.stdout)
    assert answer['converged'], (result.stderr, answer.get('reason'))
    errors = {c: answer['values'][c] / v - 1 for c, v in values.items()}
    print(name, 'the inversion\'s share:', {c: f'{100 * e:+.3f} %' for c, e in errors.items()},
          f'rms {answer["pressure_rms"] * 1000:.3f} kPa')
    for c, error in errors.items():
        assert abs(error) <= INVERSION_SHARE[c], (c, errors)
