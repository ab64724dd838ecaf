"""The gauge generator (gauges.py) against the textbook values of each of its
solutions: the line source's exponential integral, the unit slope of storage
and the semi-log line after it, the doubled slope beside a sealing fault, the
closed circle's pseudo-steady slope and the pore volume it gives, Warren and
Root's two parallel lines, the fracture's linear, bilinear and pseudo-radial
flows; the superposition against sums of exponential integrals at rate changes
between the samples; and the noise with its level, correlation, outliers and
resolution."""
import json
import math
import os
import subprocess
import sys

import numpy as np
import pytest
from scipy.special import erf, exp1

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import gauges  # noqa: E402

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gauges.py")


def pwd(td, **case):
    case = dict({"k": 0.05, "well": WELL}, **case)
    return gauges.invert(gauges.Kernel(case), np.asarray(td, dtype=float),
                         case.get("method", "talbot"))


def log_slope(td, **case):
    """d pwD / d ln tD by a central difference of 1 % in time."""
    td = np.asarray(td, dtype=float)
    return (pwd(td * 1.01, **case) - pwd(td / 1.01, **case)) / (2 * math.log(1.01))


@pytest.mark.parametrize("method", ["talbot", "dehoog"])
def test_the_line_source_is_the_exponential_integral(method):
    td = np.array([0.05, 1.0, 30.0, 1e3, 1e6])
    assert np.allclose(pwd(td, model="line-source", method=method),
                       gauges.line_source_pd(1.0, td), rtol=1e-9, atol=0)
    # The helper itself is -Ei(-x)/2 at a few textbook points.
    assert gauges.line_source_pd(1.0, 0.25) == pytest.approx(0.5 * 0.21938393439552, rel=1e-12)
    assert gauges.line_source_pd(1.0, 2.5e5) == pytest.approx(
        0.5 * (math.log(1e6) - 0.5772156649015329), rel=1e-6)


@pytest.mark.parametrize("form", ["infinitesimal", "effective"])
@pytest.mark.parametrize("skin", [0.0, 3.0, 8.0])
def test_storage_gives_the_unit_slope_then_the_semilog_line(form, skin):
    """Gringarten and Bourdet: pwD = tD / CD while the well's storage unloads;
    long after it has (tD > (60 + 3.5 S) CD) the semi-log line 1/2 (ln tD + 0.80907) + S,
    less the storage's tail of about CD ln(tD) / (2 tD)."""
    cd = 1e3
    early = pwd([1e-3 * cd, 1e-2 * cd], model="homogeneous", skin=skin, skin_form=form,
                C=cd * 2 * math.pi * 0.1 * 1e-3 * 10 * 0.01)
    assert np.allclose(early, [1e-3, 1e-2], rtol=0.02)
    late_td = np.array([3e4, 3e5]) * cd * (1 + skin)
    late = pwd(late_td, model="homogeneous", skin=skin, skin_form=form,
               C=cd * 2 * math.pi * 0.1 * 1e-3 * 10 * 0.01)
    assert np.allclose(late, 0.5 * (np.log(late_td) + 0.80907) + skin, atol=2e-3)


def test_the_two_skin_forms_differ_in_the_transition_only():
    """The infinitesimal skin and the effective radius rw e^-S agree on the
    semi-log line and part by percent before it, where the thin skin's drop is
    all there at once: the forms really differ."""
    td = np.array([0.3, 3.0, 1e7])
    thin = pwd(td, model="homogeneous", skin=5.0)
    wide = pwd(td, model="homogeneous", skin=5.0, skin_form="effective")
    assert abs(thin[2] / wide[2] - 1) < 1e-6
    assert np.min(np.abs(thin[:2] / wide[:2] - 1)) > 0.01


def test_a_sealing_fault_is_the_image_line_source_and_doubles_the_slope():
    """Without storage and skin, the finite well beside a fault at dD is the
    finite well plus 1/2 E1(dD^2 / tD), and the semi-log slope goes from 1/2 to 1."""
    d = 50.0  # m: dD = 500
    dd = d / WELL["rw"]
    td = np.array([1e2, 1e6, 1e9])
    fault = pwd(td, model="fault", fault_distance=d)
    alone = pwd(td, model="homogeneous")
    assert np.allclose(fault - alone, 0.5 * exp1(dd**2 / td), rtol=1e-6, atol=1e-10)
    assert log_slope([1e4], model="fault", fault_distance=d)[0] == pytest.approx(0.5, abs=1e-3)
    assert log_slope([1e9], model="fault", fault_distance=d)[0] == pytest.approx(1.0, abs=5e-3)


@pytest.mark.parametrize("form", ["infinitesimal", "effective"])
def test_the_closed_circle_reaches_its_pseudo_steady_slope(form):
    """dpwD/dtD = 2 / (reD^2 - 1) once the circle is felt (tD > 0.3 reD^2), the
    intercept ln reD - 3/4 + S, and in field units dp/dt = q B / (24 Ct Vp) gives
    the pore volume back."""
    re, skin = 150.0, 2.0
    red = re / WELL["rw"]
    td = np.array([1.0, 2.0]) * red**2
    p = pwd(td, model="circle", re=re, skin=skin, skin_form=form)
    slope = (p[1] - p[0]) / (td[1] - td[0])
    assert slope == pytest.approx(2 / (red**2 - 1), rel=1e-5)
    assert p[0] - slope * td[0] == pytest.approx(math.log(red) - 0.75 + skin, abs=1e-4)
    case = dict(model="circle", k=0.05, well=WELL, re=re, skin=skin, pi=25.0, skin_form=form,
                rates=[[400.0, 40.0]])
    hours = np.array([300.0, 400.0])
    dp = np.diff(gauges.pressure_history(case, hours))[0] / 100.0
    pore = math.pi * (re**2 - WELL["rw"]**2) * WELL["h"] * WELL["phi"]
    assert -dp == pytest.approx(40.0 * WELL["B"] / (24 * WELL["Ct"] * pore), rel=1e-4)


@pytest.mark.parametrize("kind", ["pseudo-steady", "slab", "sphere"])
def test_dual_porosity_runs_between_its_two_parallel_lines(kind):
    """Warren and Root: the fissures alone first (the homogeneous well on tD /
    omega), the total system last (on tD)."""
    om, lam = 0.01, 1e-7
    td = np.array([0.01, 1e11])
    dual = dict(model="dual", omega=om, interporosity=kind)
    dual["lambda"] = lam
    p = pwd(td, **dual)
    assert p[0] == pytest.approx(pwd([td[0] / om], model="homogeneous")[0], abs=2e-3)
    assert p[1] == pytest.approx(pwd([td[1]], model="homogeneous")[0], abs=2e-4)


def test_the_transient_slab_has_its_half_slope_in_the_transition():
    """Bourdet and Gringarten: the transient interporosity flow of slabs puts a
    semi-log slope of 1/4 between the lines where omega is small."""
    dual = dict(model="dual", omega=1e-3, interporosity="slab")
    dual["lambda"] = 1e-8
    assert log_slope([1e6], **dual)[0] == pytest.approx(0.25, abs=0.01)


def test_spheres_in_the_transition_are_slabs_of_nine_fifths_the_lambda():
    """de Swaan: in the transition the blocks' transfer terms take their
    intermediate forms, sqrt(3 (1 - omega) lambda / (5 s)) for spheres and
    sqrt((1 - omega) lambda / (3 s)) for slabs, so spheres of lambda draw the
    curve of slabs of 9/5 lambda (the quarter slope with them), far from slabs
    of the same lambda."""
    om, lam = 1e-3, 1e-8
    td = np.array([1e5, 1e6])
    spheres = pwd(td, model="dual", omega=om, interporosity="sphere", **{"lambda": lam})
    like = pwd(td, model="dual", omega=om, interporosity="slab", **{"lambda": 9 * lam / 5})
    same = pwd(td, model="dual", omega=om, interporosity="slab", **{"lambda": lam})
    assert spheres == pytest.approx(like, abs=0.02)
    assert np.all(same - spheres > 0.1)
    assert log_slope(td, model="dual", omega=om, interporosity="sphere",
                     **{"lambda": lam}) == pytest.approx([0.25, 0.25], abs=0.01)


def test_the_uniform_flux_fracture_is_its_closed_form():
    """Gringarten, Ramey and Raghavan: pwD = sqrt(pi tD) erf(1 / (2 sqrt tD)) +
    1/2 E1(1 / (4 tD)) at the well; its face skin adds itself."""
    td = np.array([1e-3, 0.1, 1.0, 10.0, 1e4])
    exact = np.sqrt(math.pi * td) * erf(1 / (2 * np.sqrt(td))) + 0.5 * exp1(1 / (4 * td))
    frac = dict(model="fracture", xf=30.0, conductivity="uniform-flux")
    assert np.allclose(pwd(td, **frac), exact, rtol=1e-9)
    assert np.allclose(pwd(td, face_skin=0.5, **frac), exact + 0.5, rtol=1e-9)


def test_the_infinite_conductivity_fracture_by_its_source_integral():
    """Linear flow sqrt(pi tD) at first, pseudo-radial 1/2 (ln tD + 0.80907) +
    ln 2 at last (the effective radius xf / 2); the 0.732 point is never read,
    and differs in the transition by more than the mesh's error."""
    frac = dict(model="fracture", xf=30.0)
    td = np.array([1e-5, 1e4, 1e6])
    p = pwd(td, **frac)
    assert p[0] == pytest.approx(math.sqrt(math.pi * 1e-5), rel=3e-3)
    assert np.allclose(p[1:], 0.5 * (np.log(td[1:]) + 0.80907) + math.log(2), atol=3e-5)
    coarse = pwd([0.3], segments=20, **frac)[0]
    fine = pwd([0.3], segments=60, **frac)[0]
    assert abs(coarse - fine) < 1e-4


@pytest.mark.parametrize("fcd", [math.pi, 10.0])
def test_the_finite_conductivity_fracture_has_bilinear_flow(fcd):
    """Cinco-Ley and Samaniego: pwD = 2.4509 tD^(1/4) / sqrt(FcD) while the
    fracture's own linear flow lasts (tD < 0.1 / FcD^2 here), and the
    pseudo-radial line on about the effective radius xf / (2 + pi / FcD) (a
    fit of their chart, within 0.02); a very conductive fracture is the infinite
    one."""
    frac = dict(model="fracture", xf=30.0, conductivity=fcd)
    td = np.array([1e-6, 1e-5, 1e5])
    p = pwd(td, **frac)
    assert np.allclose(p[:2], 2.4509 / math.sqrt(fcd) * td[:2]**0.25, rtol=0.01)
    radial = 0.5 * (math.log(td[2]) + 0.80907) + math.log(2 + math.pi / fcd)
    assert p[2] == pytest.approx(radial, abs=0.02)
    stiff = pwd([1e5], model="fracture", xf=30.0, conductivity=1e4)[0]
    assert stiff - math.log(1 + math.pi / 2e4) == pytest.approx(
        pwd([1e5], model="fracture", xf=30.0)[0], abs=2e-5)


def test_the_face_skin_spread_over_the_face_costs_more_than_at_the_well():
    frac = dict(model="fracture", xf=30.0)
    td = np.array([1e-4, 1e4])
    bare = pwd(td, **frac)
    face = pwd(td, face_skin=0.5, **frac) - bare
    well = pwd(td, face_skin=0.5, face_skin_form="well", **frac) - bare
    assert np.allclose(well, 0.5, rtol=1e-6)
    assert face[0] == pytest.approx(0.5, rel=0.01)  # flux still uniform
    assert face[1] == pytest.approx(0.574, rel=0.005)  # gathered at the tips


def test_superposition_at_rate_changes_between_samples():
    """Three rates and a shut-in, the samples every 0.7 h, none at a rate change:
    the record is pi less the sums of line sources of the rate changes from
    their own times, in field units."""
    rates = [[10.3, 50.0], [20.05, 80.0], [31.7, 20.0], [60.0, 0.0]]
    case = dict(model="line-source", k=0.05, well=WELL, pi=30.0, rates=rates,
                samples={"every": 0.7})
    times = gauges.sample_times(rates, case["samples"])
    assert not set(np.round(times, 9)) & {10.3, 20.05, 31.7}
    p = gauges.pressure_history(case, times)
    expected = np.full_like(times, 30.0)
    starts, before = [0.0, 10.3, 20.05, 31.7], 0.0
    unit = 1.2 / (2 * math.pi * 86.4 * 0.05 * 10.0)
    for start, (_, rate) in zip(starts, rates):
        after = times > start
        td = 3.6 * 0.05 * (times[after] - start) / (0.1 * 1e-3 * 0.01)
        expected[after] -= unit * (rate - before) * 0.5 * exp1(1 / (4 * td))
        before = rate
    assert np.allclose(p, expected, rtol=0, atol=1e-9)


def test_gauge_noise_has_its_level_correlation_outliers_and_resolution():
    rates = [[100.0, 50.0]]
    times = np.linspace(0.01, 100.0, 20000)
    clean = np.linspace(30.0, 25.0, times.size)
    noise = {"seed": 7, "sigma": 0.002, "relative": 0.001}
    noisy = gauges.add_noise(times, clean, rates, noise, 30.0)
    z = (noisy - clean) / (0.002 + 0.001 * (30.0 - clean))
    assert np.std(z) == pytest.approx(1.0, abs=0.03)
    assert abs(np.corrcoef(z[1:], z[:-1])[0, 1]) < 0.03
    assert np.array_equal(noisy, gauges.add_noise(times, clean, rates, noise, 30.0))
    assert not np.array_equal(noisy, gauges.add_noise(times, clean, rates, dict(noise, seed=8),
                                                      30.0))

    red = gauges.add_noise(times, clean, rates, dict(noise, ar1=0.9), 30.0)
    z = (red - clean) / (0.002 + 0.001 * (30.0 - clean))
    assert np.corrcoef(z[1:], z[:-1])[0, 1] == pytest.approx(0.9, abs=0.02)
    assert np.std(z) == pytest.approx(1.0, abs=0.1)

    spiked = gauges.add_noise(times, clean, rates,
                              {"seed": 3, "outliers": 12, "outlier_size": 0.1}, 30.0)
    moved = np.flatnonzero(spiked != clean)
    assert moved.size == 12 and moved.min() >= 5
    assert np.all((np.abs(spiked - clean)[moved] >= 0.05) & (np.abs(spiked - clean)[moved] <= 0.15))

    steps = gauges.add_noise(times, clean, rates, dict(noise, resolution=0.001), 30.0)
    assert np.allclose(steps / 0.001, np.round(steps / 0.001), atol=1e-6)
    assert np.max(np.abs(steps - noisy)) <= 0.0005 + 1e-12


def test_the_noise_of_a_later_period_is_measured_from_its_start():
    """A buildup's early samples are noisy at the fixed level, not clean: the
    proportional part counts from the pressure at the shut-in."""
    rates = [[10.0, 50.0], [20.0, 0.0]]
    times = np.array([5.0, 9.0, 10.001, 10.002, 15.0])
    clean = np.array([25.0, 24.0, 24.0001, 24.0002, 27.0])
    noisy = gauges.add_noise(times, clean, rates, {"seed": 1, "relative": 1.0}, 30.0)
    assert np.max(np.abs(noisy - clean)[2:4]) < 0.01
    assert abs(noisy[1] - clean[1]) > 0.01 or abs(noisy[0] - clean[0]) > 0.01


def test_the_command_line_writes_the_gauge_and_rates(tmp_path):
    case = {"model": "homogeneous", "k": 0.05, "skin": 3, "C": 0.1, "pi": 30,
            "well": WELL, "rates": [[24, 50], [48, 0]], "samples": {"every": 6},
            "noise": {"seed": 2, "sigma": 0.001, "resolution": 1e-4}}
    spec = tmp_path / "case.json"
    spec.write_text(json.dumps(case))
    out, rates = tmp_path / "g.txt", tmp_path / "r.txt"
    run = subprocess.run(["/usr/bin/python3", GENERATOR, str(spec), "-o", str(out), "--rates",
                          str(rates)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    lines = out.read_text().splitlines()
    assert lines[0] == "Time(h) Pressure(MPa)" and len(lines) == 9
    t, p = map(float, lines[4].split())
    assert t == 24.0 and 20 < p < 30
    assert rates.read_text() == "0 0\n24 50\n48 0\n"
    bad = subprocess.run(["/usr/bin/python3", GENERATOR, "-"], input=json.dumps(
        dict(case, model="wedge")), capture_output=True, text=True)
    assert bad.returncode != 0 and "model 'wedge'" in bad.stderr


def test_a_skin_zone_is_hawkins_skin_and_keeps_a_negative_skin_physical():
    """A ring of another permeability out to rs: the unit slope of storage
    first, the semi-log line with S = (k / ks - 1) ln(rs / rw) last, for a
    stimulated ring too; the infinitesimal form of a negative skin under
    storage is refused."""
    c = 300 * 2 * math.pi * 0.1 * 1e-3 * 10 * 0.01  # CD 300
    for skin in (-1.5, 4.0):
        ring = dict(model="homogeneous", skin=skin, skin_form="zone", skin_radius=0.65, C=c)
        p = pwd([0.3, 3e7], **ring)
        assert p[0] == pytest.approx(0.3 / 300, rel=0.01)
        assert p[1] == pytest.approx(0.5 * (math.log(3e7) + 0.80907) + skin, abs=1e-3)
    with pytest.raises(ValueError, match="no physical response"):
        gauges.Kernel(dict(model="homogeneous", k=0.05, well=WELL, skin=-1.5, C=c))
    with pytest.raises(ValueError, match="wider than"):
        gauges.Kernel(dict(model="homogeneous", k=0.05, well=WELL, skin=-3.0, C=c,
                           skin_form="zone", skin_radius=0.65))


def test_the_slug_ratio_is_storage_times_the_rate_responses_derivative():
    """Ramey and Agarwal: (pi - pw) / (pi - p0) = CD dpwD/dtD of the constant-rate
    well with storage, 1 at the opening; the infinitesimal skin slows it."""
    c = 0.3
    case = dict(model="homogeneous", k=0.05, well=dict(WELL, phi=0.15, Ct=1.5e-3), skin=2.0, C=c)
    kernel = gauges.Kernel(case)
    hours = np.array([1e-4, 0.05, 0.5, 3.0])
    ratio = gauges.slug_ratio(case, hours)
    td = kernel.tf * hours
    slope = (gauges.invert(kernel, td * 1.001) - gauges.invert(kernel, td / 1.001)) / (
        td * (1.001 - 1 / 1.001))
    assert np.allclose(ratio, kernel.cd * slope, rtol=2e-5)
    assert ratio[0] == pytest.approx(1.0, abs=0.01) and np.all(np.diff(ratio) < 0)
    assert np.all(gauges.slug_ratio(dict(case, skin=6.0), hours[1:]) > ratio[1:])
