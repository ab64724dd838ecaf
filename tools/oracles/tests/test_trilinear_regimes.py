"""The flow regimes the trilinear fractures reach over tD 1e-3 to 1e8
(trilinear_regimes.py, mpmath's inversion of their kernels): the slope of
t dpD/dt is 1 in wellbore storage, 1/2 in the fracture's own linear flow (eta
above 0), 1/4 in the late bilinear flow, and never holds 0 over half a decade,
so no pseudo-radial flow; which is what their analysis bar offers. A regime
counts as reached where the slope stays within 0.05 of it over half a decade."""
import math
import os
import sys

import mpmath as mp
import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import trilinear_regimes as tr  # noqa: E402
from oracles.inversion import over_times  # noqa: E402

S, L, B = tr.STORAGE, tr.LINEAR, tr.BILINEAR

# (class, values other than the program's starting ones, regimes reached). The
# starting values (CD 10, CfD 10, eta 0) show storage and then bilinear flow;
# with eta above 0 and little storage the fracture's own linear flow comes
# first, for decades.
CASES = [
    ("TModel1215", {}, {S, B}),
    ("TModel1215", dict(CD=0.0, Sf=0.0, eta=100.0), {L, B}),
    ("TModel1235", {}, {S, B}),
    ("TModel1255", dict(CD=1.0, eta=100.0), {L, B}),
    ("TModel1216", {}, {S, B}),
    ("TModel1216", dict(CD=0.0, Sf=0.0, eta=1000.0, **{"lambda": 1e-3}), {L, B}),
    ("TModel1236", dict(CD=1.0, eta=1000.0), {L, B}),
    ("TModel1256", dict(CD=1.0, eta=1000.0), {L, B}),
    ("TModel1221", {}, {S, B}),
    ("TModel1221", dict(CD=0.0, eta=100.0), {L, B}),
    ("TModel1241", dict(CD=1.0, eta=100.0), {L, B}),
    ("TModel1261", dict(CD=1.0, eta=100.0), {L, B}),
]


def slope_curve(cls, values):
    laplace, gamma, method = tr.member(cls, **values)
    times = tr.log_times()
    pairs = over_times(lambda t: tr.pressure_and_log_derivative(laplace, t, gamma, method), times)
    return tr.slopes(times, [d for _, d in pairs])


@pytest.mark.parametrize("cls, values, reached", CASES,
                         ids=[f"{c}-{i}" for i, (c, _, _) in enumerate(CASES)])
def test_the_regimes_reached(cls, values, reached):
    curve = slope_curve(cls, values)
    for regime in (S, L, B):
        span = tr.longest_span(curve, regime)
        assert (span >= 0.5) == (regime in reached), (regime, span)
    # Never a radial level, and bilinear at the end.
    assert tr.longest_span(curve, tr.RADIAL) < 0.5
    assert curve[-1][1] == pytest.approx(0.25, abs=0.01)


def test_no_radial_level_over_the_kernels_ranges():
    """Conductivity 1 to 1000, the fracture's storage 0 to 1e4, face skin 0 to
    10, wellbore storage 0 to 10, the fissures' lambda 1e-3 and 1e-6 and omega
    0.1 and 0.01: no half-decade at a radial level."""
    grid = []
    for cfd in (1.0, 30.0, 1000.0):
        for eta in (0.0, 1e4):
            grid.append(("TModel1215", dict(CD=0.0, Sf=0.0, CfD=cfd, eta=eta)))
            grid.append(("TModel1215", dict(CD=10.0, Sf=10.0, CfD=cfd, eta=eta)))
            for lam, omega in ((1e-3, 0.1), (1e-6, 0.01)):
                grid.append(("TModel1216", dict(CD=0.0, Sf=1.0, CfD=cfd, eta=eta,
                                                omega=omega, **{"lambda": lam})))
    for cls, values in grid:
        curve = slope_curve(cls, values)
        assert tr.longest_span(curve, tr.RADIAL) < 0.5, (cls, values)


def test_the_late_flow_is_bilinear():
    """Late, alpha and beta tend to s^(1/4): pD tends to pi / (2 s^(5/4)), that is
    pi tD^(1/4) / (2 Gamma(5/4)), whatever the storage, skin, conductivity and
    the fissures; the derivative to a quarter of it."""
    t = 1e12
    want = math.pi * t ** 0.25 / (2 * math.gamma(1.25))
    for cls, values in (("TModel1215", dict(CD=1.0, Sf=0.5, CfD=3.0, eta=10.0)),
                        ("TModel1216", dict(CD=1.0, Sf=0.5, CfD=3.0, eta=10.0)),
                        ("TModel1221", dict(CD=5.0, Sf=0.0, CfD=50.0))):
        laplace, _, method = tr.member(cls, **values)
        p, d = tr.pressure_and_log_derivative(laplace, t, None, method)
        # the next terms add a constant to pD, below 1 % of it
        assert p == pytest.approx(want, rel=0.01), cls
        assert d == pytest.approx(want / 4, rel=0.01), cls


def test_the_kernels_against_their_limits():
    """The single-porosity kernel at omega 1 is the dual one's (no face skin);
    the adsorption omega at a = b = 1 is 1 / (1 + 0.005 * 144.75)."""
    with mp.workdps(30):
        single = tr.single_porosity(2.0, 0.0, 7.0, 3.0)
        dual = tr.dual_porosity(2.0, 0.0, 7.0, 3.0, 1e-3, 1.0)
        for s in (mp.mpf("1e-6"), mp.mpc(0.3, 2.0), mp.mpf(50)):
            assert abs(single(s) / dual(s) - 1) < 1e-25
    assert tr.adsorption_omega(1.0, 1.0) == pytest.approx(1 / (1 + 0.005 * 144.75), rel=1e-12)
