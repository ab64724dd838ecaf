"""The gravity double cave, solved in real time on a refined grid, independently
of any Laplace-space kernel.

The two caves stand one above the other along the flow path from the well: the
well's sandface at x = 0, the first zone (the unit mobility and diffusivity)
to the first cave's near face x1, the cave (uniform pressure, its storage CcD1)
to its far face x2, the channel (mobility and diffusivity M) to the second
cave's near face x3, the second cave (CcD2) to x4, and the reservoir beyond
(mobility and diffusivity M) without end. Lengths on the layer's thickness h,
tD on h. The gravity head between the caves is hydrostatic and constant: it
leaves the pressure change as it is, so the crossflow it carries is the
transient of this chain. The well: storage CD and a sandface skin S (the drop
S q at the sandface).

Method: nodal finite volumes on a grid graded geometrically away from every
face (the well and both caves), the reservoir cut off closed far beyond the
radius the longest time reaches; the linear system C p' = -K p + e0 (C the
nodes' capacities, K the conductances, the unit rate at the well's node) has
the symmetric pencil A = C^-1/2 K C^-1/2, tridiagonal, whose eigenpairs give the
wellbore pressure exactly in time:

    pwD(t) = sum_k w_k (1 - exp(-l_k t))/l_k,  w_k = v_k0^2/C_0,
    t dpwD/dt = t sum_k w_k exp(-l_k t),

the zero eigenvalue of the closed grid giving w t (the two sums taken as
t expm1(-l t)/(-l t), smooth through l = 0). The only error left is the
grid's, second order in its spacing: `convergence` compares a grid with its
halved spacing.
"""
import math

import numpy as np
from scipy.linalg import eigh_tridiagonal


def _graded(length, first, ratio):
    """Cell edges from 0 to length, the first cell `first`, each next one
    `ratio` times larger, the cells of one zone graded from both ends
    (symmetrically from its middle) so that both faces are resolved."""
    if length <= 0.0:
        return np.array([0.0])
    half = 0.5 * length
    edges = [0.0]
    d = first
    while edges[-1] + d < half:
        edges.append(edges[-1] + d)
        d *= ratio
    left = np.array(edges + [half])
    right = length - left[::-1]
    return np.concatenate([left, right[1:]])


def _graded_open(length, first, ratio):
    """Cell edges from 0 to length, graded from 0 only."""
    edges = [0.0]
    d = first
    while edges[-1] + d < length:
        edges.append(edges[-1] + d)
        d *= ratio
    edges[-1] = length
    return np.array(edges)


def _chain(v, t_max, first, ratio):
    """Capacities and conductances (between neighbours) of the node chain,
    the well's node first."""
    x1, x2, x3, x4 = v["x1D"], v["x2D"], v["x3D"], v["x4D"]
    m = v["M"]
    far = 12.0 * math.sqrt(m * t_max) + 10.0
    zones = [(1.0, 1.0, _graded(x1, first, ratio)),
             (m, m, _graded(x3 - x2, first, ratio)),
             (m, m, _graded_open(far, first, ratio))]
    caves = [v["CcD1"], v["CcD2"], 0.0]
    capacity = [0.0]
    conductance = []
    for (mobility, eta, edges), cave in zip(zones, caves):
        store = mobility / eta  # the pores' storativity relative to the first zone's
        for a, b in zip(edges[:-1], edges[1:]):
            dx = b - a
            capacity[-1] += 0.5 * store * dx
            conductance.append(mobility / dx)
            capacity.append(0.5 * store * dx)
        capacity[-1] += cave
    capacity = np.array(capacity)
    conductance = np.array(conductance)
    cd, skin = v["CD"], v["S"]
    if skin > 0.0:
        # the wellbore's own node, behind the sandface's resistance S
        capacity = np.concatenate([[cd], capacity])
        conductance = np.concatenate([[1.0 / skin], conductance])
    else:
        capacity[0] += cd
    return capacity, conductance


def _modes(v, t_max, first, ratio):
    c, g = _chain(v, t_max, first, ratio)
    n = c.size
    diag = np.zeros(n)
    diag[:-1] += g
    diag[1:] += g
    off = -g / np.sqrt(c[:-1] * c[1:])
    lam, vec = eigh_tridiagonal(diag / c, off)
    w = vec[0, :] ** 2 / c[0]
    return lam, w


def pressure(v, tD, first=2e-3, ratio=1.03):
    """(pwD, t dpwD/dt) at the times tD of the gravity double cave of the
    dimensionless values v (keys CD, S, CcD1, CcD2, x1D, x2D, x3D, x4D, M)."""
    tD = np.asarray(tD, dtype=float)
    lam, w = _modes(v, float(tD.max()), first, ratio)
    p = np.zeros_like(tD)
    d = np.zeros_like(tD)
    for i, t in enumerate(tD):
        # (1 - exp(-l t))/l as t expm1(z)/z, z = -l t: the closed grid's zero
        # eigenvalue (found only to rounding of the largest) and the slow modes
        # alike, with no threshold telling them apart.
        z = -lam * t
        small = np.abs(z) < 1e-12
        ratio_z = np.where(small, 1.0, np.expm1(z) / np.where(small, 1.0, z))
        p[i] = t * np.sum(w * ratio_z)
        d[i] = t * np.sum(w * np.exp(z))
    return p, d


def convergence(v, tD, first=2e-3, ratio=1.03):
    """The largest relative change of pwD and of its log derivative from the
    grid (first, ratio) to the grid of about half its spacing."""
    p1, d1 = pressure(v, tD, first, ratio)
    p2, d2 = pressure(v, tD, first / 2.0, 1.0 + (ratio - 1.0) / 2.0)
    return (float(np.max(np.abs(p1 / p2 - 1.0))), float(np.max(np.abs(d1 - d2) / np.abs(d2))),
            (p2, d2))
