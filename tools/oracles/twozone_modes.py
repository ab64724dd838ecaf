"""The bounded two-zone composite by its interface modes, written independently
of the C++ and of twozone.py:

- the boundary unfolded: a fault or a wedge of pi/N whose images close is the
  whole plane with the well's composite zone and its mirrors, one per element
  of the reflection group (rotations and reflections about the apex, each with
  the product of the signs of the sides it reflects in); a channel's or a U's
  group never ends: its elements by reflecting in the sides breadth first,
  those within a near radius by every order, the farther ones by their
  uniform parts (lattice_curve; the near radius checked by doubling it);
- the Laplace pressure in the outer zone is the sum of each zone's outgoing
  field, and by the symmetry each is the mirror of the well's own,
  f(y) = sum_n a_n K_n(q2 |y|) e^(i n arg y), |n| <= N; inside the well's zone
  alpha_n I_n(q1 r) + beta_n K_n(q1 r), the well face (the effective radius
  e^-S) an equipotential carrying the rate;
- the field the mirrors send into the well's zone is sampled on the interface
  circle at P points and split into its angular modes by the FFT (collocation,
  no addition theorem), each mode's interface conditions (pressure and
  M dp/dr continuous) tie a_n to the incoming mode, one dense system gives all
  a_n; N is doubled (to 256 at most) until the well's pressure changes by less than 1e-10;
- storage by pw/(1 + CD s^2 pw), inverted by the fixed Talbot method (24
  nodes, complex double precision, SciPy's scaled complex Bessel functions).

Its own limits (tools/oracles/tests/test_twozone_modes.py): with no mirror it
is the two-zone radial composite (twozone.py's system, mpmath); with M = eta =
1 the composite zone disappears and the fault is the homogeneous well with its
finite-radius image; the mirrors are images.py's reflection generator's.

`python3 -m oracles.twozone_modes` (run from tools/) writes the table of the
family's test (model/families/model2/tests/data/interface_modes.csv).
"""
import cmath
import csv
import math
import os

import numpy as np
from scipy.special import ive, kve

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model2", "tests", "data")

SIGN = {"N": 1, "P": -1}

# ---- The unfolded plane -------------------------------------------------------------
#
# An isometry x -> e^(i psi) x + c (rotation) or x -> e^(i psi) conj(x) + c
# (reflection), x complex; with its sign.


class Mirror:
    def __init__(self, psi, c, reflect, sign):
        self.rot = cmath.exp(1j * psi)
        self.c = complex(c)
        self.reflect = reflect
        self.sign = sign

    def inverse(self, x):
        y = (x - self.c) / self.rot
        return np.conj(y) if self.reflect else y


def fault_group(d, kind):
    """The well at the origin, the fault the line Re x = d."""
    return np.zeros(1, complex)[0], [Mirror(math.pi, 2 * d, True, SIGN[kind])]


def wedge_group(degrees, kinds, d1, d2):
    """Apex at the origin, side 1 along the positive real axis, side 2 at
    alpha = pi/N; the well at distance d1 from side 1 and d2 from side 2.
    Returns the well's position and the 2N - 1 mirrors."""
    n = round(180.0 / degrees)
    assert abs(n * degrees - 180.0) < 1e-9, "the wedge's images do not close"
    s1, s2 = SIGN[kinds[0]], SIGN[kinds[1]]
    assert s1 == s2 or n % 2 == 0, "mixed sides close only for even N"
    alpha = math.pi / n
    theta = math.atan2(math.sin(alpha), d2 / d1 + math.cos(alpha))
    well = d1 / math.sin(theta) * cmath.exp(1j * theta)
    mirrors = []
    for k in range(n):
        rotation = (s1 * s2) ** k
        if k:
            mirrors.append(Mirror(2 * k * alpha, 0, False, rotation))
        mirrors.append(Mirror(2 * k * alpha, 0, True, rotation * s1))
    return well, mirrors


def compose(h, g):
    """h after g."""
    out = Mirror(0.0, 0.0, h.reflect != g.reflect, h.sign * g.sign)
    if h.reflect:
        out.rot = h.rot * g.rot.conjugate()
        out.c = h.rot * g.c.conjugate() + h.c
    else:
        out.rot = h.rot * g.rot
        out.c = h.rot * g.c + h.c
    return out


def wall(position, vertical, kind):
    """The reflection in the line Re x = position (vertical) or Im x = position."""
    if vertical:
        return Mirror(math.pi, 2 * position, True, SIGN[kind])
    return Mirror(0.0, 2j * position, True, SIGN[kind])


def lattice_group(walls, reach):
    """Every element of the group the walls' reflections generate whose image of
    the well (at the origin) lies within reach, breadth first; told apart by
    the mirrored well's position. The well itself left out."""
    identity = Mirror(0.0, 0.0, False, 1)
    key = lambda g: (round(g.c.real, 6), round(g.c.imag, 6))
    found = {key(identity): identity}
    frontier = [identity]
    while frontier:
        nxt = []
        for g in frontier:
            for w in walls:
                h = compose(w, g)
                if abs(h.c) <= reach and key(h) not in found:
                    found[key(h)] = h
                    nxt.append(h)
        frontier = nxt
    return [g for k, g in found.items() if k != (0.0, 0.0)]


def channel_walls(kinds, d):
    """The channel: side 1 at Re x = d1, side 2 at Re x = -d2."""
    return [wall(d[0], True, kinds[0]), wall(-d[1], True, kinds[1])]


# ---- Modes of one zone -----------------------------------------------------------


def k_ratios(nmax, x):
    """K_{n+1}(x)/K_n(x), n = 0..nmax, by the upward recurrence (stable for K)."""
    x = np.asarray(x, complex)
    r = np.empty((nmax + 1,) + x.shape, complex)
    r[0] = kve(1, x) / kve(0, x)
    for n in range(1, nmax + 1):
        r[n] = 2 * n / x + 1 / r[n - 1]
    return r


def i_ratios(nmax, x, extra=60):
    """I_{n+1}(x)/I_n(x), n = 0..nmax, by the downward continued fraction
    started well above nmax (stable for I)."""
    x = np.asarray(x, complex)
    top = nmax + extra + int(abs(x).max() if x.ndim else abs(x))
    r = np.zeros_like(x)
    out = np.empty((nmax + 1,) + x.shape, complex)
    for n in range(top, -1, -1):
        r = 1 / (2 * (n + 1) / x + r)
        if n <= nmax:
            out[n] = r
    return out


def _log_ratio_chain(ratios_a, ratios_b, n):
    """log of prod_{k<n} ratios_a[k]/ratios_b[k]."""
    return np.sum(np.log(ratios_a[:n] / ratios_b[:n]), axis=0) if n else 0.0


def zone_modes(s, skin, M, eta, R, nmax):
    """Per mode n = 0..nmax of the well's zone alone, in the interface values
    A = a_n K_n(z) (outgoing) and B = b_n I_n(z) (incoming), z = q2 R:
    A = S_n B (+ W for n = 0, the well's rate 1/s); the well's pressure
    pw = P0 + PB B_0. Returns S (nmax + 1), W, P0, PB."""
    q1, q2 = np.sqrt(s), np.sqrt(s / eta)
    face = math.exp(-skin)
    u, y, z = q1 * face, q1 * R, q2 * R
    iu, iy, iz = (i_ratios(nmax + 1, v) for v in (u, y, z))
    ku, ky, kz = (k_ratios(nmax + 1, v) for v in (u, y, z))
    # log I_0(u)/I_0(y) and log K_0(y)/K_0(u)
    li0 = np.log(ive(0, u) / ive(0, y)) + (u - y).real
    lk0 = np.log(kve(0, y) / kve(0, u)) + (u - y)
    S = np.zeros(nmax + 1, complex)
    for n in range(nmax + 1):
        # I_n'/I_n = I_{n+1}/I_n + n/x, K_n'/K_n = -K_{n+1}/K_n + n/x at y and z
        dIy, dKy = iy[n] + n / y, -ky[n] + n / y
        dIz, dKz = iz[n] + n / z, -kz[n] + n / z
        if n:
            # Inner values at R: alpha~ = alpha I_n(y), beta~ = beta K_n(y); the
            # well face an equipotential: beta~ = -eps alpha~,
            # eps = I_n(u) K_n(y)/(I_n(y) K_n(u)).
            leps = (li0 + _log_ratio_chain(iu, iy, n)) + (lk0 + _log_ratio_chain(ky, ku, n))
            eps = np.exp(leps) if leps.real > -700 else 0.0
            # continuity: alpha~ (1 - eps) = A + B;
            # flux: q1 alpha~ (dIy - eps dKy) = M q2 (A dKz + B dIz)
            g = q1 * (dIy - eps * dKy) / (1 - eps)
            S[n] = (M * q2 * dIz - g) / (g - M * q2 * dKz)
        else:
            i0u, k0u = np.exp(li0), np.exp(-lk0)  # I_0(u)/I_0(y), K_0(u)/K_0(y)
            i1u, k1u = i0u * iu[0], k0u * ku[0]  # I_1(u)/I_0(y), K_1(u)/K_0(y)
            # unknowns alpha~, beta~, A; rows: well face flux, continuity, flux
            m = np.array([[-face * q1 * i1u, face * q1 * k1u, 0],
                          [1, 1, -1],
                          [q1 * dIy, q1 * dKy, -M * q2 * dKz]], complex)
            rate = np.linalg.solve(m, np.array([1 / s, 0, 0], complex))
            field = np.linalg.solve(m, np.array([0, 1, M * q2 * dIz], complex))
            W, S[0] = rate[2], field[2]
            P0 = rate[0] * i0u + rate[1] * k0u
            PB = field[0] * i0u + field[1] * k0u
    return S, W, P0, PB


def far_column(s, eta, R, well, centres, signs, points):
    """The far mirrors' uniform parts, sum sign K0(q2 |x - c|)/K0(q2 R), on the
    interface circle's points."""
    q2 = np.sqrt(s / eta)
    phi = 2 * np.pi * np.arange(points) / points
    x = well + R * np.exp(1j * phi)
    if len(centres) == 0:
        return np.zeros(points, complex)
    rho = np.abs(x[None, :] - np.asarray(centres)[:, None])
    values = kve(0, q2 * rho) / kve(0, q2 * R) * np.exp(-q2 * (rho - R))
    return (np.asarray(signs)[:, None] * values).sum(axis=0)


def incoming(s, eta, R, well, mirrors, nmax, points, far=None):
    """The matrix that takes the well zone's outgoing interface values A_n
    (n = -nmax..nmax) to the incoming values B_m the mirrors send in: the
    mirrors' fields sampled on the interface circle, split by the FFT; far
    (far_column) the uniform parts of mirrors whose other orders are left out."""
    q2 = np.sqrt(s / eta)
    phi = 2 * np.pi * np.arange(points) / points
    x = well + R * np.exp(1j * phi)
    orders = np.arange(-nmax, nmax + 1)
    total = np.zeros((points, orders.size), complex)
    if far is not None:
        total[:, nmax] += far
    kR = k_ratios(nmax, q2 * R)
    for g in mirrors:
        y = g.inverse(x) - well
        rho, ang = np.abs(y), np.angle(y)
        kr = k_ratios(nmax, q2 * rho)
        # log K_n(q2 rho)/K_n(q2 R), n = 0..nmax
        logk = np.log(kve(0, q2 * rho) / kve(0, q2 * R)) - q2 * (rho - R)
        logs = [logk]
        for n in range(nmax):
            logk = logk + np.log(kr[n] / kR[n])
            logs.append(logk)
        for j, n in enumerate(orders):
            total[:, j] += g.sign * np.exp(logs[abs(n)] + 1j * n * ang)
    modes = np.fft.fft(total, axis=0) / points  # mode m at index m mod points
    return modes[orders % points, :]


def well_pressure(s, skin, M, eta, R, well, mirrors, nmax, points=None, far=None):
    """The reservoir's Laplace pressure at the well, without storage; far the
    (centres, signs) of mirrors taken by their uniform parts alone."""
    points = points or max(64, 4 * nmax + 8)
    q1, q2 = np.sqrt(s), np.sqrt(s / eta)
    face = math.exp(-skin)
    if (q1 * (R - face)).real > 40:
        # The interface beyond reach (its echo below e^-80): the well alone.
        u = q1 * face
        return kve(0, u) / (s * u * kve(1, u))
    if mirrors and min((q2 * (abs(g.inverse(well) - well) - 2 * R)).real for g in mirrors) > 40:
        mirrors = []  # every mirror's zone beyond reach
    S, W, P0, PB = zone_modes(s, skin, M, eta, R, nmax)
    if far is not None:
        reach = [(q2 * (abs(c) - 2 * R)).real <= 40 for c in far[0]]
        far = far_column(s, eta, R, well, [c for c, r in zip(far[0], reach) if r],
                         [g for g, r in zip(far[1], reach) if r], points)
    if not mirrors and far is None:
        return P0
    orders = np.arange(-nmax, nmax + 1)
    Sfull = S[np.abs(orders)]
    B = incoming(s, eta, R, well, mirrors, nmax, points, far)
    system = np.eye(orders.size) - Sfull[:, None] * B
    rhs = np.zeros(orders.size, complex)
    rhs[nmax] = W
    A = np.linalg.solve(system, rhs)
    return P0 + PB * (B @ A)[nmax]


def converged_pressure(s, skin, M, eta, R, well, mirrors, tol=1e-10, nmax=4, cap=256, far=None):
    p = well_pressure(s, skin, M, eta, R, well, mirrors, nmax, far=far)
    while nmax < cap:
        nmax *= 2
        q = well_pressure(s, skin, M, eta, R, well, mirrors, nmax, far=far)
        if abs(q - p) <= tol * abs(q):
            return q
        p = q
    raise RuntimeError("the interface modes did not converge")


# ---- Inversion -----------------------------------------------------------------


def talbot(f, t, m=24):
    """Fixed Talbot (Abate and Valko), f of a complex s."""
    r = 2.0 * m / (5.0 * t)
    total = 0.5 * (f(complex(r)) * math.exp(r * t)).real
    for k in range(1, m):
        th = k * math.pi / m
        cot = math.cos(th) / math.sin(th)
        s = r * th * complex(cot, 1.0)
        sigma = th + (th * cot - 1.0) * cot
        total += (cmath.exp(t * s) * f(s) * complex(1.0, sigma)).real
    return r / m * total


def curve(case, times):
    """pD at each tD of a case: (cd, skin, M, eta, RD in effective radii,
    (well, mirrors))."""
    cd, skin, M, eta, RD, (well, mirrors) = case
    face = math.exp(-skin)
    R = max(RD, 2.0) * face
    for g in mirrors:
        assert abs(g.inverse(well) - well) > 2 * R, "a side within the composite zone"

    def f(s):
        p = converged_pressure(s, skin, M, eta, R, well, mirrors)
        return p / (1 + cd * s * s * p)
    return [talbot(f, t) for t in times]


def lattice_curve(case, times, near):
    """pD of a case whose walls generate an infinite group (a channel): the
    mirrors within near (well radii) by every order, the farther ones by their
    uniform parts (their other orders fall as (R/D)^n and act on the well in
    the second order); near is checked by doubling it."""
    cd, skin, M, eta, RD, walls = case
    face = math.exp(-skin)
    R = max(RD, 2.0) * face
    out = []
    for t in times:
        r = 2.0 * 24 / (5.0 * t)
        # The least Re q2 on the contour (its last node) sets the reach.
        th = 23 * math.pi / 24
        s_last = r * th * complex(math.cos(th) / math.sin(th), 1.0)
        reach = 2 * R + 40 / (np.sqrt(s_last / eta)).real
        group = lattice_group(walls, reach)
        mirrors = [g for g in group if abs(g.c) <= near]
        far = ([g.c for g in group if abs(g.c) > near], [g.sign for g in group if abs(g.c) > near])

        def f(s):
            p = converged_pressure(s, skin, M, eta, R, 0j, mirrors, tol=1e-9, far=far)
            return p / (1 + cd * s * s * p)
        out.append(talbot(f, t))
    return out


# ---- The members' curves (curves.py) ---------------------------------------------

HEAD = ("17.1", "17.2", "50.9", "25.6", "18.4")


def _member(code):
    def member_curve(values, times):
        codes = ("9.3",) if code in FAULT else ("9.4", "9.5")
        d = [float(values[c]) for c in codes]
        head = [float(values[c]) for c in HEAD]
        return curve((*head, group_of(code, d)), times)
    return member_curve


# The fault and the closed wedges: these stand over twozone.py's uniform-mode
# transcription (curves.py imports this module after it).
def register():
    from .curves import CURVES
    for code in (*FAULT, *WEDGE):
        CURVES[code] = _member(code)


# ---- The family's table ----------------------------------------------------------

TIMES = [1e2, 1e3, 1e4, 3e4, 1e5, 3e5, 1e6, 1e7, 1e8]

# code, its distance values by code, the geometry for the oracle
WEDGE = {"AAAAAAEHAA": (30, "NN"), "AAAAAAEHBA": (30, "PP"), "AAAAAAEHCA": (30, "NP"),
         "AAAAAAEGAA": (60, "NN"), "AAAAAAEGBA": (60, "PP"),
         "AAAAAAEFAA": (90, "NN"), "AAAAAAEFBA": (90, "PP"), "AAAAAAEFCA": (90, "NP")}
FAULT = {"AAAAAAEBAA": "N", "AAAAAAEBBA": "P"}


CHANNEL = {"AAAAAAECAA": "NN", "AAAAAAECBA": "PP", "AAAAAAECCA": "NP"}
U = {"AAAAAAEDAA": "NNN", "AAAAAAEDBA": "PPP", "AAAAAAEDHA": "PNP", "AAAAAAEDEA": "NPN",
     "AAAAAAEDCA": "NPP", "AAAAAAEDDA": "PNN"}


RECTANGLE = {"AAAAAAEJAA": "NNNN", "AAAAAAEJEA": "NPNP"}


def walls_of(code, d):
    """The channel's sides at Re x = d1 and -d2; the U's first side at
    Re x = d1, its closing side at Im x = d2, its second side at Re x = -d3;
    the rectangle's upper, left, lower and right sides at Im x = d1,
    Re x = -d2, Im x = -d3, Re x = d4."""
    if code in CHANNEL:
        return channel_walls(CHANNEL[code], d)
    if code in RECTANGLE:
        k = RECTANGLE[code]
        return [wall(d[0], False, k[0]), wall(-d[1], True, k[1]), wall(-d[2], False, k[2]),
                wall(d[3], True, k[3])]
    k = U[code]
    return [wall(d[0], True, k[0]), wall(d[1], False, k[1]), wall(-d[2], True, k[2])]


def group_of(code, d):
    if code in FAULT:
        return fault_group(d[0], FAULT[code])
    degrees, kinds = WEDGE[code]
    return wedge_group(degrees, kinds, d[0], d[1])


# (code, CD, S, M, eta, RD, distances): faults and wedges near (a little beyond
# the composite radius) and far, M on both sides of 1, several storages and skins.
# Distances are in well radii, RD in effective radii.
CASES = [
    ("AAAAAAEBAA", 100, 0, 2, 0.5, 20, [30]),
    ("AAAAAAEBAA", 100, 0, 2, 0.5, 20, [400]),
    ("AAAAAAEBAA", 1000, 2, 0.2, 1, 50 * math.exp(2), [60 * math.exp(2) * math.exp(-2)]),
    ("AAAAAAEBAA", 0, -1, 10, 2, 40, [130]),
    ("AAAAAAEBBA", 100, 0, 2, 0.5, 20, [30]),
    ("AAAAAAEBBA", 10, 1, 0.3, 0.5, 30, [40 * math.exp(-1)]),
    ("AAAAAAEBBA", 100, 0, 2, 0.5, 20, [400]),
    ("AAAAAAEFAA", 100, 0, 2, 0.5, 20, [30, 40]),
    ("AAAAAAEFAA", 1000, 1, 0.5, 1, 30, [300, 500]),
    ("AAAAAAEFBA", 100, 0, 0.5, 2, 20, [25, 60]),
    ("AAAAAAEFCA", 100, 0, 2, 0.5, 20, [30, 30]),
    ("AAAAAAEGAA", 100, 0, 2, 0.5, 20, [30, 50]),
    ("AAAAAAEGBA", 10, 0, 5, 1, 20, [30, 30]),
    ("AAAAAAEHAA", 100, 0, 2, 0.5, 20, [40, 60]),
    ("AAAAAAEHCA", 100, 0, 0.5, 0.5, 20, [30, 80]),
]
# The channels and U's, whose mirrors never end: the mirrors within 20
# composite radii by every order, the rest by their uniform parts (doubling
# that radius moves pD by about 1e-4).
CASES += [
    ("AAAAAAECAA", 100, 0, 2, 0.5, 20, [30, 40]),
    ("AAAAAAECBA", 100, 0, 2, 0.5, 20, [30, 40]),
    ("AAAAAAECCA", 10, 1, 0.3, 0.5, 30, [15, 60]),
    ("AAAAAAEDAA", 100, 0, 2, 0.5, 20, [30, 40, 50]),
    ("AAAAAAEDHA", 100, 0, 0.5, 2, 20, [25, 40, 30]),
]
# The rectangles to tD 1e5 (their two-dimensional lattice of mirrors grows as
# the square of the reach; past it the closed one is in pseudo-steady flow and
# the open one steady).
RECTANGLE_TIMES = [1e2, 1e3, 1e4, 3e4, 1e5]
CASES += [
    ("AAAAAAEJAA", 100, 0, 2, 0.5, 20, [30, 40, 50, 35]),
    ("AAAAAAEJEA", 100, 0, 0.5, 1, 20, [30, 40, 35, 60]),
]
CODES = {1: ("9.3",), 2: ("9.4", "9.5"), 3: ("9.4", "9.5", "9.6"),
         4: ("9.4", "9.5", "9.6", "9.7")}


def case_rows(case):
    code, cd, skin, M, eta, RD, d = case
    grid = RECTANGLE_TIMES if code in RECTANGLE else TIMES
    times = []
    for t in grid:
        times += [t * math.exp(-0.05), t, t * math.exp(0.05)]
    if code in CHANNEL or code in U or code in RECTANGLE:
        R = max(RD, 2.0) * math.exp(-skin)
        p = lattice_curve((cd, skin, M, eta, RD, walls_of(code, d)), times, 20 * R)
    else:
        p = curve((cd, skin, M, eta, RD, group_of(code, d)), times)
    values = {"17.1": cd, "17.2": skin, "50.9": M, "25.6": eta, "18.4": RD}
    values.update(zip(CODES[len(d)], d))
    text = " ".join(f"{k}={v!r}" for k, v in values.items())
    rows = []
    for i, t in enumerate(grid):
        lo, mid, hi = p[3 * i:3 * i + 3]
        rows.append([code, text, t, repr(mid), repr((hi - lo) / 0.1)])
    return rows


def write_table():
    from multiprocessing import Pool
    with Pool(3) as pool:
        rows = pool.map(case_rows, CASES)
    with open(os.path.join(TESTS, "interface_modes.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD", "dpD"])
        for r in rows:
            w.writerows(r)


register()

if __name__ == "__main__":
    write_table()
