"""The mode matching of the two zones of different thickness (zone_modes.py)
against what it solves, by other means: alike zones of one thickness are the
single zone's series; zones of different thickness, the outer one thinner or
thicker, against a finite-volume solution of the same boundary-value problem on
a grid in (ln r, z) (the sealed parts of the faces are cells that are not rock),
at real s, where the grid's two resolutions agree to a few 1e-4."""
import math
import os
import sys

import numpy as np
import pytest
import scipy.sparse as sp
import scipy.sparse.linalg as spla

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import zone_modes as zm  # noqa: E402
from oracles.partial_media import cylinder_of, mode_sum  # noqa: E402


def grid_pressure(values, s, du, dz, outer_radius):
    """The well's mean pressure over the open interval (no storage, no skin):
    (1/r) d/dr (r k dp/dr) + d/dz (kz dp/dz) = s p in both zones (k, kz = 1, 1/H1^2
    inside, M, M/H2^2 outside), flux 1/b per unit height into the open interval
    at r = 1, p = 0 at the grid's outer radius; times r^2 on u = ln r, finite
    volumes with the faces of the zones, the interval and the boundary on cell
    faces."""
    radius, eta, mobility = values["18.4"], values["19.2"], values["19.3"]
    h1, h2, b, zt = values["57.9"], values["58.0"], values["51.3"], values["51.1"]
    m = (eta - 1) / 2
    z_lo, z_hi = min(0.0, m), max(eta, m + 1)
    nz = int(round((z_hi - z_lo) / dz))
    n_inner = int(round(math.log(radius) / du))
    du = math.log(radius) / n_inner
    nu = n_inner + int(math.ceil((math.log(outer_radius) - math.log(radius)) / du))
    zc = z_lo + (np.arange(nz) + 0.5) * dz
    faces = np.arange(nu + 1) * du
    r2 = (np.exp(2 * faces[1:]) - np.exp(2 * faces[:-1])) / 2  # int r^2 du over a cell
    inside = np.arange(nu) < n_inner
    rock = np.where(inside[:, None], ((zc > m) & (zc < m + 1))[None, :],
                    ((zc > 0) & (zc < eta))[None, :])
    kr = np.where(inside, 1.0, mobility)
    kz = np.where(inside, 1 / h1 ** 2, mobility / h2 ** 2)
    index = -np.ones((nu, nz), dtype=int)
    index[rock] = np.arange(rock.sum())
    rows, cols, vals = [], [], []

    def couple(a, b_, g):
        rows.extend([a, a, b_, b_])
        cols.extend([a, b_, b_, a])
        vals.extend([-g, g, -g, g])

    diag = s * (r2[:, None] * dz) * np.ones((1, nz))
    for i in range(nu):
        for k in range(nz):
            a = index[i, k]
            if a < 0:
                continue
            if i + 1 < nu and index[i + 1, k] >= 0:
                g = 2 / (1 / kr[i] + 1 / kr[i + 1]) * dz / du
                couple(a, index[i + 1, k], g)
            if k + 1 < nz and index[i, k + 1] >= 0:
                couple(a, index[i, k + 1], kz[i] * r2[i] / dz)
            if i + 1 == nu:
                rows.append(a)
                cols.append(a)
                vals.append(-2 * kr[i] * dz / du)  # p = 0 on the outer face
    n = int(rock.sum())
    a = sp.csr_matrix((vals, (rows, cols)), shape=(n, n))
    a = a - sp.diags(diag[rock])
    rhs = np.zeros(n)
    open_cells = (zc > zt) & (zc < zt + b)
    q = 1 / b
    rhs[index[0, open_cells]] = -q * dz
    p = spla.spsolve(a.tocsc(), rhs)
    face = p[index[0, open_cells]] + q * du / 2
    return float(np.mean(face))


def test_alike_zones_are_the_single_zone():
    values = dict(zm.BASE, **{"19.2": 1.0, "19.3": 1.0, "51.1": 0.3, "17.1": 0.0, "17.2": 0.0})
    p = zm.zones_laplace(values, False)
    for s in [1e-6, 1e-3, 0.3]:
        single = mode_sum(complex(s), 200, 0.3 * 200, 0.7 * 200, 0.3 * 200, 0.7 * 200,
                          cylinder_of(1.0))
        assert abs(complex(p(s)) * s / single - 1) < 1e-10, s


@pytest.mark.parametrize("case", [
    {"19.2": 0.1, "19.3": 5.0, "51.3": 0.5, "51.1": -0.45, "18.4": 5.0},
    {"19.2": 0.5, "19.3": 0.3, "51.3": 0.4, "51.1": 0.2, "18.4": 5.0},
    {"19.2": 2.0, "19.3": 0.5, "51.3": 0.5, "51.1": 0.75, "18.4": 5.0},
])
def test_against_the_grid(case):
    values = dict(zm.BASE, **case, **{"17.1": 0.0, "17.2": 0.0, "57.9": 20.0, "58.0": 20.0})
    values = {k: float(x) for k, x in values.items()}
    s = 0.01
    ours = complex(zm.zones_laplace(values, False)(s)).real * s
    outer_radius = 30 / math.sqrt(s / min(1.0, values["19.3"]))
    fine = grid_pressure(values, s, 0.0125, 0.0025, outer_radius)
    coarse = grid_pressure(values, s, 0.025, 0.005, outer_radius)
    # Second order: the fine grid's error about a third of the two grids' gap.
    gap = abs(fine - coarse)
    assert abs(ours - fine) < max(0.5 * gap, 2e-3 * abs(fine)), (ours, fine, coarse)
