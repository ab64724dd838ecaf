"""Image wells by reflection, and the wells of any medium with their images
inside wellbore storage and skin, written independently of the C++:

- the images of every boundary of straight lines by reflecting the well across
  the lines one at a time, breadth first, each image's sign the product of the
  signs of the lines it was reflected in (the C++ builds the lattice from its
  two directions and the wedge from its half-angles);
- their field sum sign K0(d sqrt(sigma)) with SciPy's k0 over every image
  within reach (the C++ switches to an integral of one-dimensional heat
  kernels at small sigma), and for channels, U's and rectangles at any sigma
  by the strip's eigenfunctions across the rows of images, summed over the
  rows in closed form;
- the coupled well, (K0(u) + field)/(s u K1(u)) closed by storage,
  u = sqrt(s f(s)) e^-S, inverted by the fixed Talbot method in complex double
  precision (32 nodes, about 1e-10) with SciPy's complex kv, so many images stay
  cheap (the C++ inverts by Stehfest's eight terms); any curve of the family
  oracles on the same contour (talbot_curve), a reservoir's pressure closed
  by the well's skin and storage first where they are a drop and a storage
  alone (stored_curve);
- the exact wedge of any angle in Laplace space: its eigenfunction series at
  the well, regularised by subtracting the line source, summed with mpmath,
  and the same series in complex double precision for the coupled curves (its
  high orders by Debye's expansions, so no order overflows).

`python3 -m oracles.images` (run from tools/) writes the tables of the image
library's tests.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import ive, k0, kve, kv

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "common", "tests", "data")
MODEL1_TESTS = os.path.join(HERE, "..", "..", "model", "families", "model1", "tests", "data")

SIGN = {"N": 1, "P": -1}


def reflect(point, line):
    """Mirror image of a point in the line a x + b y = c (a^2 + b^2 = 1)."""
    (x, y), (a, b, c) = point, line
    d = a * x + b * y - c
    return (x - 2 * a * d, y - 2 * b * d)


def images(lines, signs, reach, depth=100000):
    """Every image of the well at the origin within reach, by reflecting images
    across the lines breadth first; each keeps the product of the signs of the
    lines it was reflected in and counts its reflections in each line. Images
    are told apart by position. Returns [(x, y, sign, counts)]."""
    key = lambda p: (round(p[0], 6), round(p[1], 6))
    start = ((0.0, 0.0), 1, (0,) * len(lines))
    found = {key((0.0, 0.0)): start}
    frontier = [start]
    for _ in range(depth):
        nxt = []
        for point, sign, counts in frontier:
            for i, (line, s) in enumerate(zip(lines, signs)):
                q = reflect(point, line)
                if math.hypot(*q) > reach:
                    continue
                k = key(q)
                if k in found:
                    continue
                c = tuple(n + (j == i) for j, n in enumerate(counts))
                found[k] = (q, sign * s, c)
                nxt.append((q, sign * s, c))
        frontier = nxt
        if not frontier:
            break
    del found[key((0.0, 0.0))]
    return [(p[0], p[1], s, c) for p, s, c in found.values()]


def line_set(geometry, d, degrees=0, layout=0):
    """Boundary lines around a well at the origin: (a, b, c) with a x + b y = c,
    in the member's order of sides."""
    if geometry == "line":
        return [(0, 1, d[0])]
    if geometry == "strip":
        return [(0, 1, d[0]), (0, 1, -d[1])]
    if geometry == "U":  # sides at y = a and y = -c, middle at x = -b
        return [(0, 1, d[0]), (1, 0, -d[1]), (0, 1, -d[2])]
    if geometry == "rectangle":
        if layout == 1:  # 1 above, 2 below, 3 left, 4 right
            return [(0, 1, d[0]), (0, 1, -d[1]), (1, 0, -d[2]), (1, 0, d[3])]
        return [(0, 1, d[0]), (1, 0, -d[1]), (0, 1, -d[2]), (1, 0, d[3])]  # 1 above, 2 left ...
    if geometry == "wedge":
        # Apex placed so that the well at the origin lies d1 from the side at angle
        # 0 and d2 from the side at angle alpha.
        alpha = math.radians(degrees)
        theta = math.atan2(d[0], (d[1] + d[0] * math.cos(alpha)) / math.sin(alpha))
        r0 = d[0] / math.sin(theta)
        ax, ay = -r0 * math.cos(theta), -r0 * math.sin(theta)
        lines = []
        for phi in (0.0, alpha):
            a, b = -math.sin(phi), math.cos(phi)  # unit normal of the side
            lines.append((a, b, a * ax + b * ay))
        return lines
    raise ValueError(geometry)


def wedge_closes(degrees, sides):
    n, rest = divmod(180, degrees)
    return rest == 0 and (sides[0] == sides[1] or n % 2 == 0)


def image_set(geometry, sides, d, reach, degrees=0, layout=0):
    """(distances, signs) as arrays for a boundary, images within reach."""
    found = images(line_set(geometry, d, degrees, layout), [SIGN[k] for k in sides], reach)
    r = np.array([math.hypot(x, y) for x, y, _, _ in found])
    s = np.array([sg for _, _, sg, _ in found], dtype=float)
    return r, s


def field(geometry, sides, d, sigma, degrees=0, layout=0):
    """sum sign K0(d sqrt(sigma)) over every image (K0 below 1e-19 left out)."""
    z = math.sqrt(sigma)
    r, s = image_set(geometry, sides, d, 45.0 / z, degrees, layout)
    return float(np.sum(s * k0(r * z))) if len(r) else 0.0


# ---- The exact wedge -----------------------------------------------------------------


def exact_wedge_field(degrees, sides, d1, d2, sigma, dps=30):
    """The wedge's Green function at the well less the line source, for any angle:
    (4 pi/alpha) sum eps_n I_nu(z r<) K_nu(z r>) Phi_n(theta)^2 at the two points e
    from the well along the ray from the apex, averaged, less K0(z e),
    extrapolated to e -> 0 from e and e/2 (the remainder is of order e^2)."""
    with mp.workdps(dps):
        alpha = mp.radians(degrees)
        d1, d2 = mp.mpf(d1), mp.mpf(d2)
        across = (d2 + d1 * mp.cos(alpha)) / mp.sin(alpha)
        theta = mp.atan2(d1, across)
        r0 = mp.hypot(d1, across)
        z = mp.sqrt(sigma)
        mixed = sides[0] != sides[1]
        cosine = sides[0] == "N"
        shift = mp.mpf(0.5) if mixed else 0
        start = 1 if (not mixed and not cosine) else 0

        def at(e):
            # Orders past the turning point fall by about e^(-pi e/(alpha r0)) each.
            total, n = mp.mpf(0), start
            while True:
                nu = (n + shift) * mp.pi / alpha
                phase = mp.cos(nu * theta) if cosine else mp.sin(nu * theta)
                w = mp.mpf(0.5) if (n == 0 and not mixed) else 1
                size = w * (mp.besseli(nu, z * r0) * mp.besselk(nu, z * (r0 + e)) +
                            mp.besseli(nu, z * (r0 - e)) * mp.besselk(nu, z * r0)) / 2
                total += size * phase ** 2
                # The size, not the term: the phase may vanish for every other order.
                if nu > z * r0 + 20 and size < mp.mpf(10) ** (-dps + 5) * abs(total):
                    break
                n += 1
            return 4 * mp.pi / alpha * total - mp.besselk(0, z * e)
        e = min(d1, d2) / 40
        return float((4 * at(e / 2) - at(e)) / 3)


def _debye_ik(nu, x, y):
    """I_nu(x) K_nu(y) for large orders by Debye's expansions (two terms past the
    leading one), in log space: no overflow or underflow at any order."""
    def parts(t):
        root = np.sqrt(1 + t * t)
        eta = root + np.log(t / (1 + root))
        p = 1 / root
        u1 = (3 * p - 5 * p ** 3) / 24
        u2 = (81 * p ** 2 - 462 * p ** 4 + 385 * p ** 6) / 1152
        return eta, root, u1, u2
    e1, r1, a1, b1 = parts(x / nu)
    e2, r2, a2, b2 = parts(y / nu)
    return (np.exp(nu * (e1 - e2)) / (2 * nu * np.sqrt(r1 * r2)) *
            (1 + a1 / nu + b1 / nu ** 2) * (1 - a2 / nu + b2 / nu ** 2))


def _ik(nu, x, y):
    """I_nu(x) K_nu(y), Re x < Re y, over an array of orders: SciPy's scaled
    functions for the low orders, Debye's expansions above 40."""
    low = nu <= 40
    out = np.empty(np.broadcast(nu, x).shape, dtype=complex)
    nl = nu[low]
    # ive scales by exp(-|Re x|), kve by exp(y).
    out[low] = ive(nl, x) * kve(nl, y) * np.exp(np.real(x) - y)
    out[~low] = _debye_ik(nu[~low], x, y)
    return out


def exact_wedge_field_double(degrees, sides, d1, d2):
    """The exact wedge's field of exact_wedge_field in complex double precision, as
    a function of an array of sigma: the same eigenfunction series and the same
    extrapolation from e and e/2, its orders past 40 by Debye's expansions, summed
    to the order where the terms have fallen below 1e-14 of the first."""
    alpha = math.radians(degrees)
    across = (d2 + d1 * math.cos(alpha)) / math.sin(alpha)
    theta = math.atan2(d1, across)
    r0 = math.hypot(d1, across)
    mixed = sides[0] != sides[1]
    cosine = sides[0] == "N"
    shift = 0.5 if mixed else 0.0
    start = 1 if (not mixed and not cosine) else 0
    e = min(d1, d2) / 40
    count = int(34.0 * r0 / e * alpha / math.pi) + 2
    n = np.arange(start, start + count, dtype=float)
    nu = (n + shift) * math.pi / alpha
    phase = np.cos(nu * theta) if cosine else np.sin(nu * theta)
    w = np.where((n == 0) & (not mixed), 0.5, 1.0) * phase ** 2

    def at(z, h):
        size = (_ik(nu, z * r0, z * (r0 + h)) + _ik(nu, z * (r0 - h), z * r0)) / 2
        return 4 * math.pi / alpha * np.sum(w * size) - kv(0, z * h)

    def field(sigma):
        z = np.sqrt(np.asarray(sigma, dtype=complex))
        out = np.empty(z.shape, dtype=complex)
        for i, zi in enumerate(z.flat):
            out.flat[i] = (4 * at(zi, e / 2) - at(zi, e)) / 3
        return out
    return field


def exact_wedge_curve(degrees, sides, d1, d2, cd, skin, times, medium=None):
    """pD at each tD of the well in a wedge without a closed image system, the
    exact wedge inside storage and skin, by the fixed Talbot method."""
    f = coupled_laplace(exact_wedge_field_double(degrees, sides, d1, d2), cd, skin, medium)
    return [float(talbot(f, t)) for t in times]


# ---- Lattices by modes --------------------------------------------------------------------


def walls_of(geometry, sides, d, layout=0):
    """The two directions of a channel, U or rectangle: ((a, b, kind a, kind b) of
    the strip, the other direction's walls as a list of (distance, kind))."""
    if geometry == "strip":
        return (d[0], d[1], sides[0], sides[1]), []
    if geometry == "U":
        return (d[0], d[2], sides[0], sides[2]), [(d[1], sides[1])]
    if geometry == "rectangle":
        if layout == 1:
            return (d[0], d[1], sides[0], sides[1]), [(d[2], sides[2]), (d[3], sides[3])]
        return (d[0], d[2], sides[0], sides[2]), [(d[1], sides[1]), (d[3], sides[3])]
    raise ValueError(geometry)


def lattice_field_by_modes(geometry, sides, d, sigma, layout=0):
    """sum sign K0(d z) over a channel's, U's or rectangle's images at complex sigma
    = z^2 (array), written apart from any image enumeration in two directions:
    the strip's own images on its axis summed one by one, and every other row
    of images as the strip's eigenfunction series at the row's offset,
        pi sum_k phi_k(a)^2 e^(-g_k |Y|)/g_k,  g_k = sqrt(z^2 + nu_k^2),
    with the rows' sum over the other direction's images in closed form (the
    strip's tanh and coth forms): for walls a (sign sa) and b (sign sb), width w,
        sum over rows Y != 0 of sign e^(-g |Y|)
          = (1 + p q + sa e^(-2 g a) + sb e^(-2 g b))/(1 - p q) - 1,  q = e^(-2 g w), p = sa sb."""
    (a, b, ka, kb), other = walls_of(geometry, sides, d, layout)
    sa, sb = SIGN[ka], SIGN[kb]
    w = a + b
    sigma = np.asarray(sigma, dtype=complex)
    z = np.sqrt(sigma)
    # The axis: translations by 2 n w and mirrors 2 a - 2 n w, the well left out.
    reach = 45.0 / np.min(z.real)
    n_max = int(reach / (2 * w)) + 2
    axis = np.zeros_like(z)
    for n in range(-n_max, n_max + 1):
        p = (sa * sb) ** abs(n)
        for x, g in ((2 * n * w, p), (2 * a - 2 * n * w, sa * p)):
            if x != 0 and abs(x) <= reach + 2 * w:
                axis += g * kv(0, abs(x) * z)
    if not other:
        return axis
    # The rows: the other direction's images Y != 0.
    mixed = ka != kb
    cosine = ka == "N"
    nearest = min(dist for dist, _ in other)
    rows = np.zeros_like(z)
    k = 0 if (mixed or cosine) else 1
    while True:
        nu = (k + (0.5 if mixed else 0.0)) * math.pi / w
        phase = math.cos(nu * a) if cosine else math.sin(nu * a)
        phi2 = (1.0 / w) if (k == 0 and not mixed and cosine) else (2.0 / w) * phase ** 2
        g = np.sqrt(sigma + nu * nu)
        if len(other) == 1:
            (ya, kya), = other
            ysum = SIGN[kya] * np.exp(-2 * g * ya)
        else:
            (ya, kya), (yb, kyb) = other
            ysa, ysb = SIGN[kya], SIGN[kyb]
            q = np.exp(-2 * g * (ya + yb))
            pq = ysa * ysb * q
            ysum = (1 + pq + ysa * np.exp(-2 * g * ya) + ysb * np.exp(-2 * g * yb)) / (1 - pq) - 1
        rows += math.pi * phi2 * ysum / g
        if nu * 2 * nearest > 45 and k > 2:
            break
        k += 1
    return axis + rows


# ---- The coupled well, inverted --------------------------------------------------------

TALBOT_NODES = 32


def talbot(laplace, t, m=TALBOT_NODES):
    """Fixed Talbot inversion (Abate and Valko) of a complex-vectorised F at t."""
    r = 2.0 * m / (5.0 * t)
    theta = np.arange(1, m) * math.pi / m
    cot = 1.0 / np.tan(theta)
    s = r * theta * (cot + 1j)
    sigma = theta + (theta * cot - 1.0) * cot
    values = laplace(np.concatenate(([r + 0j], s)))
    total = 0.5 * (values[0] * math.exp(r * t)).real
    total += np.sum((np.exp(t * s) * values[1:] * (1.0 + 1j * sigma)).real)
    return r / m * total


def talbot_curve(laplace):
    """The curve at t, (pD, tD dpD/dtD), of a complex-vectorised Laplace pressure
    F by the fixed Talbot contour: pD and t L^-1[s F(s)] (pD(0) = 0)."""
    def at(t):
        return float(talbot(laplace, t).real), float(t * talbot(lambda s: s * laplace(s), t).real)
    return at


def stored_curve(reservoir, cd, skin=0.0):
    """The curve at t (talbot_curve) of the well whose reservoir gives m(s), the
    pressure times s at a unit rate, one complex s at a time: the skin a drop S
    at the well, the storage CD once, pw = (m + S)/(s + CD s^2 (m + S))."""
    def one(s):
        m = reservoir(s) + skin
        return m / (s + cd * s * s * m)

    return talbot_curve(lambda s: np.array([one(x) for x in s]))


def coupled_laplace(field, cd, skin, medium=None):
    """The well's Laplace pressure with its images inside storage and skin, at a
    complex array of s; field maps sigma = s f(s) to the images' sum sign K0(d z),
    medium maps s to f(s) (None: homogeneous)."""
    def f(s):
        sf = s * (medium(s) if medium else 1.0)
        z = np.sqrt(sf)
        u = z * math.exp(-skin)
        p = (kv(0, u) + field(sf)) / (s * u * kv(1, u))
        return p / (1.0 + cd * s * s * p)
    return f


def image_field(distances, signs):
    def field(sigma):
        z = np.sqrt(sigma)
        total = np.zeros_like(z)
        for d, g in zip(distances, signs):
            total += g * kv(0, d * z)
        return total
    return field


def coupled_curve(geometry, sides, d, cd, skin, times, degrees=0, layout=0, medium=None):
    """pD at each tD of the well with the boundary's images inside storage: the
    lattices by their modes, a fault and the wedges by their images."""
    out = []
    for t in times:
        if geometry in ("strip", "U", "rectangle"):
            field = lambda sigma: lattice_field_by_modes(geometry, sides, d, sigma, layout)
        else:
            # The Talbot nodes with weight reach |s| ~ 13/t; images beyond
            # 80 sqrt(t) add below 1e-17 there.
            r, g = image_set(geometry, sides, d, 80.0 * math.sqrt(t), degrees, layout)
            field = image_field(r, g)
        out.append(float(talbot(coupled_laplace(field, cd, skin, medium), t)))
    return out


def pss_dual_porosity(omega, lam):
    return lambda s: (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)


# ---- Tables ------------------------------------------------------------------------------

FIELD_CASES = [
    ("line", "N", [150.0], 0, 0),
    ("line", "P", [3.0], 0, 0),
    ("strip", "NN", [100.0, 250.0], 0, 0),
    ("strip", "PN", [100.0, 250.0], 0, 0),
    ("strip", "PP", [40.0, 25.0], 0, 0),
    ("U", "NNN", [100.0, 150.0, 300.0], 0, 0),
    ("U", "PNP", [100.0, 150.0, 300.0], 0, 0),
    ("U", "NPP", [100.0, 150.0, 300.0], 0, 0),
    ("rectangle", "NNNN", [100.0, 300.0, 200.0, 150.0], 0, 1),
    ("rectangle", "PPPP", [100.0, 300.0, 200.0, 150.0], 0, 0),
    ("rectangle", "PNNN", [100.0, 300.0, 200.0, 150.0], 0, 0),
    ("rectangle", "NPNP", [100.0, 300.0, 200.0, 150.0], 0, 0),
    ("rectangle", "NNPP", [30.0, 50.0, 20.0, 60.0], 0, 0),
    ("wedge", "NN", [100.0, 180.0], 30, 0),
    ("wedge", "NP", [100.0, 180.0], 30, 0),
    ("wedge", "PP", [100.0, 180.0], 60, 0),
    ("wedge", "PN", [100.0, 180.0], 90, 0),
]
SIGMAS = [1e-2, 1e-4, 1e-5, 1e-6, 3e-7]
# Late, where the images within reach run to millions: the lattices by their modes.
LATE_SIGMAS = [1e-8, 1e-10, 1e-12]


def write_fields():
    with open(os.path.join(TESTS, "image_fields.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["geometry", "sides", "degrees", "layout", "d1", "d2", "d3", "d4", "sigma",
                    "field"])
        for geometry, sides, d, degrees, layout in FIELD_CASES:
            for sigma in SIGMAS:
                value = field(geometry, sides, d, sigma, degrees, layout)
                w.writerow([geometry, sides, degrees, layout] + d + [0.0] * (4 - len(d)) +
                           [sigma, repr(value)])
            if geometry in ("strip", "U", "rectangle"):
                for sigma in LATE_SIGMAS:
                    value = lattice_field_by_modes(geometry, sides, d, [sigma], layout)[0].real
                    w.writerow([geometry, sides, degrees, layout] + d + [0.0] * (4 - len(d)) +
                               [sigma, repr(float(value))])


EXACT_WEDGE_CASES = [(60, "NP", 60.0, 90.0), (120, "NN", 80.0, 80.0), (120, "PP", 80.0, 50.0),
                     (120, "PN", 80.0, 50.0), (45, "NN", 70.0, 120.0),
                     (120, "NP", 100.0, 200.0)]


def write_exact_wedges():
    with open(os.path.join(TESTS, "exact_wedges.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["degrees", "sides", "d1", "d2", "sigma", "field"])
        for degrees, sides, d1, d2 in EXACT_WEDGE_CASES:
            for sigma in [1e-3, 1e-4, 1e-5]:
                w.writerow([degrees, sides, d1, d2, sigma,
                            repr(exact_wedge_field(degrees, sides, d1, d2, sigma))])


# Wells with large storage whose boundaries act while storage does: each row
# one member's curve with the images inside storage and skin (the homogeneous
# family's tests).
COUPLED_CASES = [
    # (name, geometry, sides, d, degrees, layout, CD, S, times)
    ("fault300", "line", "N", [300.0], 0, 0, 1e4, 0.0, [1e3, 1e4, 3e4, 1e5, 3e5, 1e6]),
    ("fault100", "line", "N", [100.0], 0, 0, 1e3, 2.0, [1e2, 1e3, 1e4, 1e5, 1e6]),
    ("cpline50", "line", "P", [50.0], 0, 0, 1e3, 0.0, [1e2, 1e3, 1e4, 1e5, 1e6]),
    ("cpline3", "line", "P", [3.0], 0, 0, 100.0, 0.0, [1.0, 10.0, 100.0, 1e3, 1e4]),
    ("channel", "strip", "NN", [10.0, 20.0], 0, 0, 1e3, 1.0, [1e2, 1e3, 1e4, 3e4]),
    ("rectangle", "rectangle", "NNNN", [30.0, 40.0, 50.0, 20.0], 0, 1, 1e3, 0.0,
     [1e2, 1e3, 1e4, 3e4]),
    ("wedge90", "wedge", "NP", [60.0, 100.0], 90, 0, 1e4, 0.0, [1e3, 1e4, 1e5, 1e6]),
]


def write_coupled():
    h = 0.01
    with open(os.path.join(MODEL1_TESTS, "coupled_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["case", "geometry", "sides", "degrees", "layout", "d1", "d2", "d3", "d4",
                    "CD", "S", "tD", "pD", "dpD"])
        for name, geometry, sides, d, degrees, layout, cd, skin, times in COUPLED_CASES:
            for t in times:
                p, lo, hi = coupled_curve(geometry, sides, d, cd, skin,
                                          [t, t * math.exp(-h), t * math.exp(h)], degrees, layout)
                w.writerow([name, geometry, sides, degrees, layout] + d + [0.0] * (4 - len(d)) +
                           [cd, skin, t, repr(p), repr((hi - lo) / (2 * h))])


# Closed wedges in the pseudo-steady dual-porosity medium (omega 0.1, lambda 1e-4).
DUAL_WEDGES = [(30, "NN"), (60, "NN"), (90, "NN"), (90, "NP")]


def write_dual_wedges():
    medium = pss_dual_porosity(0.1, 1e-4)
    h = 0.01
    with open(os.path.join(TESTS, "dual_porosity_wedges.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["degrees", "sides", "d1", "d2", "CD", "S", "tD", "pD", "dpD"])
        for degrees, sides in DUAL_WEDGES:
            for t in [1e3, 1e4, 1e5, 1e6, 1e7]:
                p, lo, hi = coupled_curve("wedge", sides, [50.0, 80.0], 100.0, 1.0,
                                          [t, t * math.exp(-h), t * math.exp(h)], degrees,
                                          medium=medium)
                w.writerow([degrees, sides, 50.0, 80.0, 100.0, 1.0, t, repr(p),
                            repr((hi - lo) / (2 * h))])


TABLES = {"fields": write_fields, "exact_wedges": write_exact_wedges, "coupled": write_coupled,
          "dual_wedges": write_dual_wedges}


def main():
    """Writes the tables named on the command line, or all of them."""
    import sys
    for name in sys.argv[1:] or list(TABLES):
        TABLES[name]()


if __name__ == "__main__":
    main()
