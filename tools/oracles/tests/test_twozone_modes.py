"""The interface-mode oracle of the bounded two-zone composite in its own limits:
no mirror is the radial composite of twozone.py's mpmath system; alike zones are
the homogeneous well with its finite-radius images; its mirrors are the
reflection generator's images; its inversion is mpmath's; a far fault gives the
uniform-mode transcription of twozone.py."""
import math
import os
import sys

import mpmath as mp
import numpy as np
import pytest
from scipy.special import kv

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import images, twozone, twozone_modes as tm  # noqa: E402

S_VALUES = [1e-6, 1e-3, 0.3, complex(0.5, 2.0), complex(-3.0, 1.0)]


@pytest.mark.parametrize("skin, M, eta, R", [(0, 2, 0.5, 20), (1, 0.2, 3, 10 * math.exp(-1)),
                                             (-1, 10, 1, 5 * math.e)])
def test_without_mirrors_is_the_radial_composite(skin, M, eta, R):
    for s in S_VALUES:
        ours = tm.well_pressure(s, skin, M, eta, R, 0j, [], 8)
        theirs = complex(twozone.zone_coefficients(mp.mpc(s), 0, skin, M, eta, R)[0])
        assert abs(ours / theirs - 1) < 1e-12, s


def _homogeneous(s, skin, centres, signs):
    q = np.sqrt(s)
    u = q * math.exp(-skin)
    field = sum(g * kv(0, q * d) for d, g in zip(centres, signs))
    return (kv(0, u) + field) / (s * u * kv(1, u))


@pytest.mark.parametrize("group", [tm.fault_group(200, "N"), tm.fault_group(200, "P"),
                                   tm.wedge_group(90, "NP", 100, 150),
                                   tm.wedge_group(30, "NN", 150, 100)])
def test_alike_zones_are_the_homogeneous_images(group):
    # The mirrored well faces scatter as well (the homogeneous images leave that
    # out): their share is of the order (rw/2d)^2 of the image terms.
    well, mirrors = group
    centres = [abs(g.inverse(well) - well) for g in mirrors]
    signs = [g.sign for g in mirrors]
    for s in S_VALUES[:4]:
        ours = tm.converged_pressure(s, 0.5, 1, 1, 20, well, mirrors)
        assert abs(ours / _homogeneous(s, 0.5, centres, signs) - 1) < 1e-5, s


@pytest.mark.parametrize("degrees, sides, d", [(90, "NP", (100, 150)), (60, "PP", (80, 200)),
                                               (30, "NN", (150, 100))])
def test_mirrors_are_the_reflection_generators_images(degrees, sides, d):
    well, mirrors = tm.wedge_group(degrees, sides, *d)
    ours = sorted((round(abs(g.inverse(well) - well), 6), g.sign) for g in mirrors)
    r, g = images.image_set("wedge", sides, list(d), 1e6, degrees)
    theirs = sorted((round(float(x), 6), int(y)) for x, y in zip(r, g))
    assert ours == theirs


def test_talbot_against_mpmath():
    f = twozone.root_kernel(100, 1, 2, 0.5, 20)
    for t in (10.0, 1e3, 1e6):
        ours = tm.talbot(lambda s: complex(f(mp.mpc(s))), t)
        assert abs(ours / float(twozone.invert(f, t, dps=20)) - 1) < 1e-8


def test_a_far_fault_is_the_uniform_mode():
    # Twenty composite radii away the zones' higher modes change pD by less than
    # 1e-4; a fault at 1.5 radii changes it by tenths of a percent.
    skin, M, eta, RD = 0.0, 2.0, 0.5, 20.0
    for d, bound in ((400, 1e-4), (30, None)):
        field = lambda sigma: np.array([kv(0, 2 * d * np.sqrt(x)) for x in sigma])
        uniform = twozone.bounded_laplace(field, 0, skin, M, eta, RD)
        well, mirrors = tm.fault_group(d, "N")
        for s in (1e-6, 1e-4):
            ours = tm.converged_pressure(s, skin, M, eta, RD, well, mirrors).real
            change = abs(ours / uniform(np.array([s]))[0].real - 1)
            if bound:
                assert change < bound, s
            else:
                assert change > 1e-3, s


@pytest.mark.parametrize("code, geometry, sides, d", [
    ("AAAAAAECCA", "strip", "NP", (30, 45)), ("AAAAAAEDHA", "U", "PNP", (25, 40, 30))])
def test_lattice_mirrors_are_the_reflection_generators_images(code, geometry, sides, d):
    reach = 2000.0
    ours = sorted((round(abs(g.c), 6), g.sign)
                  for g in tm.lattice_group(tm.walls_of(code, list(d)), reach))
    r, g = images.image_set(geometry, sides, list(d), reach)
    theirs = sorted((round(float(x), 6), int(y)) for x, y in zip(r, g) if x > 0)
    assert ours == theirs


def test_the_far_mirrors_uniform_parts_converge_with_the_near_radius():
    # A channel 1.5 and 2 composite radii from the well: the near radius doubled
    # from 10 to 20 composite radii moves pD by less than 1e-4.
    case = (100, 0, 2, 0.5, 20, tm.channel_walls("NN", [30, 40]))
    a = tm.lattice_curve(case, [1e5], 200)
    b = tm.lattice_curve(case, [1e5], 400)
    assert abs(a[0] / b[0] - 1) < 1e-4
