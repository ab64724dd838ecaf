"""The bounded two-zone composite in a wedge of any angle (its images need not
close), written independently of the C++ and of the unfolded plane of
twozone_modes.py:

- the apex at the origin, side 1 along the positive real axis, side 2 the ray
  at angle alpha; the well d1 from side 1 and d2 from side 2;
- side 1 exactly, by the half-plane's Green function (the well zone's outgoing
  field plus its mirror in side 1, of that side's sign);
- side 2 by a boundary integral on the ray truncated where the field has
  fallen below e^-45: a single layer for a sealing side, a double layer for a
  constant-pressure one, both with the half-plane's Green function, so on the
  straight ray only the mirrored kernel is left and each is an equation of the
  second kind, solved by Nystrom's method on Gauss-Legendre panels graded
  towards the apex (each panel no longer than twice its distance from the apex, from
  the interface circle and its mirror, and about two wavelengths);
- the field the side sends back into the well's zone sampled on the interface
  circle and split into angular modes by the FFT; the well's zone, each mode's
  interface conditions and the well face as in twozone_modes.zone_modes, the
  order doubled from 8 to 32 until the well's pressure changes by less than
  1e-9;
- storage by pw/(1 + CD s^2 pw), inverted by the fixed Talbot method (24 nodes,
  the nodes whose weight e^(s t) is below e^-40 of the largest left out).

Its own limits (tools/oracles/tests/test_twozone_wedge.py): where the angle
closes it is the unfolded plane of twozone_modes.py; alike zones are the
homogeneous well in the exact wedge (images.exact_wedge_field, the apex's
eigenfunction series in mpmath); a far wedge is the radial composite.

`python3 -m oracles.twozone_wedge` (run from tools/) writes the table of the
family's test (model/families/model2/tests/data/open_wedges.csv).
"""
import cmath
import csv
import math
import os

import numpy as np
from numpy.polynomial.legendre import leggauss
from scipy.special import kve

from . import twozone_modes as tm

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model2", "tests", "data")

SIGN = {"N": 1, "P": -1}
ORDER = 16
GAUSS = leggauss(ORDER)


def wedge_well(degrees, d1, d2):
    """The well's position, d1 from side 1 (the real axis) and d2 from side 2."""
    alpha = math.radians(degrees)
    theta = math.atan2(math.sin(alpha), d2 / d1 + math.cos(alpha))
    return d1 / math.sin(theta) * cmath.exp(1j * theta)


def k0(z):
    return kve(0, z) * np.exp(-z)


def k1(z):
    return kve(1, z) * np.exp(-z)


class Side:
    """The Nystrom nodes of side 2 for one q: positions t from the apex and weights."""

    def __init__(self, alpha, well, R, q, fine=2.0):
        direction = cmath.exp(1j * alpha)
        foot = (well * direction.conjugate()).real
        reach = max(foot, 0.0) + R + 45.0 / q.real
        t, edges = 1e-7 * abs(well), [0.0]
        edges.append(t)
        while t < reach:
            y = t * direction
            near = min(abs(y - well), abs(y.conjugate() - well)) - R
            h = fine * min(t, near, 6.0 / abs(q))
            t += h
            edges.append(t)
        edges = np.array(edges)
        a, b = edges[:-1, None], edges[1:, None]
        x, w = GAUSS
        self.t = ((a + b) / 2 + (b - a) / 2 * x[None, :]).ravel()
        self.w = ((b - a) / 2 * w[None, :]).ravel()
        self.y = self.t * direction
        self.normal = -1j * direction  # into the wedge


def mode_fields(q, R, well, nmax, x):
    """The well zone's outgoing modes K_n(q |x - well|)/K_n(q R) e^(i n arg),
    n = -nmax..nmax, at points x, with their gradients as complex numbers
    (d/dx1 + i d/dx2 of each, a value for each of the real and imaginary
    parts' directions): returns (value, grad_rho_part, grad_phi_part, unit)."""
    z = x - well
    rho, phi = np.abs(z), np.angle(z)
    orders = np.arange(-nmax, nmax + 1)
    m = np.abs(orders)[:, None]
    scale = np.exp(-q * (rho[None, :] - R))
    kn = kve(m, q * rho[None, :]) / kve(m, q * R) * scale
    kn1 = kve(m + 1, q * rho[None, :]) / kve(m, q * R) * scale
    ring = np.exp(1j * orders[:, None] * phi[None, :])
    value = kn * ring
    # d/drho and (1/rho) d/dphi
    drho = (-q * kn1 + m / rho[None, :] * kn) * ring
    dphi = 1j * orders[:, None] / rho[None, :] * kn * ring
    return value, drho, dphi, np.exp(1j * phi)


def directional(drho, dphi, unit, e):
    """The derivative along the unit vector e (complex) from the radial and
    angular parts: e . e_rho and e . e_phi as real dot products."""
    cr = (e * np.conj(unit)).real
    cp = (e * np.conj(1j * unit)).real
    return drho * cr + dphi * cp


def side_response(s, eta, R, well, alpha, kinds, nmax, points, fine=2.0):
    """The matrix taking the well zone's outgoing interface values A_n to the
    incoming values B_m both sides send in: side 1 by the mirror, side 2 by the
    boundary integral."""
    q = np.sqrt(s / eta)
    s1, s2 = SIGN[kinds[0]], SIGN[kinds[1]]
    first = tm.Mirror(0.0, 0.0, True, s1)
    B = tm.incoming(s, eta, R, well, [first], nmax, points)
    side = Side(alpha, well, R, q, fine)
    y, n2, w = side.y, side.normal, side.w
    # The incident field on side 2: the modes and their mirror in side 1.
    v, dr, dp, unit = mode_fields(q, R, well, nmax, y)
    vm, drm, dpm, unitm = mode_fields(q, R, well, nmax, np.conj(y))
    star = np.conj(y)
    wdiff = y[:, None] - star[None, :]  # x_j - y*_k
    D = np.abs(wdiff)
    if s2 == 1:
        # Single layer: -mu/2 + int s1 dK0(q|x - y*|)/dn_x mu = -du_inc/dn
        du = directional(dr, dp, unit, n2) + s1 * directional(drm, dpm, unitm, np.conj(n2))
        kern = -q * k1(q * D) * (n2 * np.conj(wdiff)).real / D
        A = -0.5 * np.eye(y.size) + s1 * kern * w[None, :] / (2 * np.pi)
        mu = np.linalg.solve(A, -du.T)
    else:
        # Double layer: mu/2 + int s1 dK0(q|x - y*|)/dn_y mu = -u_inc
        u = v + s1 * vm
        kern = q * k1(q * D) * (n2 * wdiff).real / D
        A = 0.5 * np.eye(y.size) + s1 * kern * w[None, :] / (2 * np.pi)
        mu = np.linalg.solve(A, -u.T)
    # The side's field on the interface circle.
    phi = 2 * np.pi * np.arange(points) / points
    x = well + R * np.exp(1j * phi)
    direct = x[:, None] - y[None, :]
    image = x[:, None] - star[None, :]
    rd, ri = np.abs(direct), np.abs(image)
    if s2 == 1:
        G = k0(q * rd) + s1 * k0(q * ri)
    else:
        G = (q * k1(q * rd) * (n2 * np.conj(direct)).real / rd +
             s1 * q * k1(q * ri) * (n2 * image).real / ri)
    field = (G * w[None, :] / (2 * np.pi)) @ mu
    orders = np.arange(-nmax, nmax + 1)
    modes = np.fft.fft(field, axis=0) / points
    return B + modes[orders % points, :]


def well_pressure(s, skin, M, eta, R, geometry, orders=(8, 16, 32), fine=2.0):
    """The reservoir's Laplace pressure at the well, without storage, at each
    mode order of orders (the sides' response computed once at the largest,
    its FFT on 4 N + 8 points, the smaller orders its leading block);
    geometry (degrees, kinds, d1, d2)."""
    degrees, kinds, d1, d2 = geometry
    top = max(orders)
    points = 4 * top + 8
    well = wedge_well(degrees, d1, d2)
    q1, q2 = np.sqrt(s), np.sqrt(s / eta)
    face = math.exp(-skin)
    if (q1 * (R - face)).real > 40:
        u = q1 * face
        return [kve(0, u) / (s * u * kve(1, u))] * len(orders)
    S, W, P0, PB = tm.zone_modes(s, skin, M, eta, R, top)
    if (q2 * (2 * min(d1, d2) - 2 * R)).real > 45:
        return [P0] * len(orders)  # both sides beyond reach
    full = side_response(s, eta, R, well, math.radians(degrees), kinds, top, points, fine)
    out = []
    for nmax in orders:
        block = slice(top - nmax, top + nmax + 1)
        B = full[block, block]
        n = np.arange(-nmax, nmax + 1)
        system = np.eye(n.size) - S[np.abs(n)][:, None] * B
        rhs = np.zeros(n.size, complex)
        rhs[nmax] = W
        A = np.linalg.solve(system, rhs)
        out.append(P0 + PB * (B @ A)[nmax])
    return out


def converged_pressure(s, skin, M, eta, R, geometry, tol=1e-9, fine=2.0):
    p = well_pressure(s, skin, M, eta, R, geometry, fine=fine)
    for a, b in zip(p, p[1:]):
        if abs(b - a) <= tol * abs(b):
            return b
    raise RuntimeError("the interface modes did not converge")


# ---- Inversion -----------------------------------------------------------------

TALBOT_NODES = 24


def talbot(f, t, m=TALBOT_NODES):
    """Fixed Talbot on the contour s = r theta (cot theta + i), r = 2 m/(5 t);
    the nodes whose e^(s t) is below e^-40 of the first node's left out."""
    r = 2.0 * m / (5.0 * t)
    total = 0.5 * (f(complex(r)) * math.exp(r * t)).real
    for k in range(1, m):
        th = k * math.pi / m
        cot = math.cos(th) / math.sin(th)
        s = r * th * complex(cot, 1.0)
        if (s.real - r) * t < -40:
            break  # Re s falls along the contour
        sigma = th + (th * cot - 1.0) * cot
        total += (cmath.exp(t * s) * f(s) * complex(1.0, sigma)).real
    return r / m * total


def curve(case, times):
    """pD at each tD: case (cd, skin, M, eta, RD in effective radii,
    (degrees, kinds, d1, d2))."""
    cd, skin, M, eta, RD, geometry = case
    face = math.exp(-skin)
    R = max(RD, 2.0) * face
    assert min(geometry[2], geometry[3]) > R, "a side within the composite zone"

    def f(s):
        p = converged_pressure(s, skin, M, eta, R, geometry)
        return p / (1 + cd * s * s * p)
    return [talbot(f, t) for t in times]


# ---- The family's table ----------------------------------------------------------

TIMES = [1e2, 1e3, 1e4, 3e4, 1e5, 3e5, 1e6, 1e7, 1e8]

# code: the angle and the side kinds (side 1 first); the 120-degree members
# place the well on the bisector at their first distance.
MEMBERS = {"AAAAAAEGCA": (60, "NP"), "AAAAAAEEAA": (120, "NN"), "AAAAAAEEBA": (120, "PP"),
           "AAAAAAEECA": (120, "NP")}

# (code, CD, S, M, eta, RD, distances in well radii): sides a little beyond the
# composite radius and far, M on both sides of 1, storage 0 to 1000, skins -1
# to 2.
CASES = [
    ("AAAAAAEGCA", 100, 0, 2, 0.5, 20, [30, 30]),
    ("AAAAAAEGCA", 1000, 1, 0.5, 1, 30, [15, 60]),
    ("AAAAAAEGCA", 10, -1, 10, 2, 40 * math.exp(-1), [50, 200]),
    ("AAAAAAEGCA", 100, 0, 2, 0.5, 20, [300, 400]),
    ("AAAAAAEEAA", 100, 0, 2, 0.5, 20, [24, 24]),
    ("AAAAAAEEAA", 1000, 2, 0.2, 1, 50, [10, 10]),
    ("AAAAAAEEAA", 0, 0, 5, 0.5, 20, [400, 400]),
    ("AAAAAAEEBA", 100, 0, 0.5, 2, 20, [30, 30]),
    ("AAAAAAEEBA", 10, 1, 0.3, 0.5, 30, [20, 20]),
    ("AAAAAAEEBA", 100, 0, 2, 0.5, 20, [250, 250]),
    ("AAAAAAEECA", 100, 0, 2, 0.5, 20, [30, 30]),
    ("AAAAAAEECA", 0, -1, 10, 2, 40, [150, 150]),
    ("AAAAAAEECA", 100, 0, 0.5, 0.5, 20, [80, 80]),
]


def case_rows(case):
    code, cd, skin, M, eta, RD, d = case
    degrees, kinds = MEMBERS[code]
    times = []
    for t in TIMES:
        times += [t * math.exp(-0.05), t, t * math.exp(0.05)]
    p = curve((cd, skin, M, eta, RD, (degrees, kinds, d[0], d[1])), times)
    values = {"17.1": cd, "17.2": skin, "50.9": M, "25.6": eta, "18.4": RD, "9.4": d[0],
              "9.5": d[1]}
    text = " ".join(f"{k}={v!r}" for k, v in values.items())
    rows = []
    for i, t in enumerate(TIMES):
        lo, mid, hi = p[3 * i:3 * i + 3]
        rows.append([code, text, t, repr(mid), repr((hi - lo) / 0.1)])
    return rows


def write_table():
    from multiprocessing import Pool
    with Pool(3) as pool:
        rows = pool.map(case_rows, CASES)
    with open(os.path.join(TESTS, "open_wedges.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD", "dpD"])
        for r in rows:
            w.writerows(r)


if __name__ == "__main__":
    write_table()
