"""The boundary-integral oracle of the two-zone composite in a wedge of any angle
in its own limits: where the angle closes it is the unfolded plane of
twozone_modes.py; alike zones are the homogeneous well in the exact wedge
(images.py's eigenfunction series about the apex, mpmath); a far wedge is the
uniform-mode transcription of twozone.py with the exact wedge's field; its
panels are fine enough; its inversion is mpmath's."""
import math
import os
import sys

import mpmath as mp
import numpy as np
import pytest
from scipy.special import kv

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import images, twozone, twozone_modes as tm, twozone_wedge as tw  # noqa: E402

S_VALUES = [1e-6, 1e-3, 0.05, complex(0.02, 0.05), complex(-0.01, 0.03)]


@pytest.mark.parametrize("degrees, sides, d", [(60, "NN", (24, 50)), (90, "NP", (30, 24)),
                                               (60, "PP", (25, 40)), (90, "PN", (24, 60))])
def test_where_the_angle_closes_it_is_the_unfolded_plane(degrees, sides, d):
    # Sides 1.2 to 3 composite radii away: the interface modes strongly coupled.
    well, mirrors = tm.wedge_group(degrees, sides, *d)
    for s in S_VALUES:
        ours = tw.converged_pressure(s, 0, 2, 0.5, 20, (degrees, sides, *d))
        theirs = tm.converged_pressure(s, 0, 2, 0.5, 20, well, mirrors)
        # Both converge their orders to 1e-9 or 1e-10.
        assert abs(ours / theirs - 1) < 1e-8, s


@pytest.mark.parametrize("degrees, sides, d", [(120, "NN", (150, 150)), (120, "NP", (150, 150)),
                                               (60, "NP", (100, 150))])
def test_alike_zones_are_the_homogeneous_well_in_the_exact_wedge(degrees, sides, d):
    # The homogeneous well leaves out the well face's scattering of the wedge's
    # field, of the order (rw/2d)^2 of it, and the series' extrapolation
    # leaves about 1e-8: 1e-5.
    for s in (1e-4, 3e-3):
        ours = tw.converged_pressure(s, 0.5, 1, 1, 20, (degrees, sides, *d))
        u = math.sqrt(s) * math.exp(-0.5)
        field = images.exact_wedge_field(degrees, sides, d[0], d[1], mp.mpf(s), dps=20)
        theirs = (kv(0, u) + field) / (s * u * kv(1, u))
        assert abs(ours / theirs - 1) < 1e-5, s


def test_a_far_wedge_is_the_uniform_mode():
    # Twenty composite radii away the zones' higher modes change pD by less than
    # 1e-4 (the uniform mode with the exact wedge's field, twozone.py); at 1.2
    # radii by tenths of a percent.
    skin, M, eta, RD = 0.0, 2.0, 0.5, 20.0
    for d, bound in ((400, 1e-4), (24, None)):
        field = images.exact_wedge_field_double(120, "NP", d, d)
        uniform = twozone.bounded_laplace(field, 0, skin, M, eta, RD)
        for s in (1e-6, 1e-4):
            ours = tw.converged_pressure(s, skin, M, eta, RD, (120, "NP", d, d)).real
            change = abs(ours / uniform(np.array([s]))[0].real - 1)
            if bound:
                assert change < bound, s
            else:
                assert change > 1e-3, s


def test_the_panels_are_fine_enough():
    # Panels half as long move the well's pressure by less than 1e-11.
    for s in (1e-6, 1e-3, complex(0.02, 0.05)):
        for geometry in ((120, "PP", 24, 24), (60, "NP", 30, 24)):
            a = tw.converged_pressure(s, 0, 5, 0.5, 20, geometry)
            b = tw.converged_pressure(s, 0, 5, 0.5, 20, geometry, fine=1.0)
            assert abs(a / b - 1) < 1e-11, (s, geometry)


def test_talbot_against_mpmath():
    f = twozone.root_kernel(100, 1, 2, 0.5, 20)
    for t in (10.0, 1e3, 1e6):
        ours = tw.talbot(lambda s: complex(f(mp.mpc(s))), t)
        assert abs(ours / float(twozone.invert(f, t, dps=20)) - 1) < 1e-8
