"""The fractured-well families (a vertical well cut by one vertical fracture),
transcribed independently of the C++. Lengths in fracture half-lengths, tD on
the half-length.

- uniform flux: the fracture's pressure at x0 as the integral of the line
  source K0(u |x0 - x|)/s over the fracture, in the Struve form of the integral
  of K0, inverted by Talbot's method at 20 digits (the C++ uses rational fits
  of the integral);
- the straight boundary across the fracture's axis: the image fracture beyond
  it, integrated the same way; the circle about the fracture's centre: each
  element's outer term of a line source at the centre with the distance to the
  read point in I0, integrated by the power series of the integral of I0;
- the uniform-flux fracture at the centre of a three-zone radial composite:
  each element's source in zone 1 holds K0(X1 r) + a1 I0(X1 r), zone 2
  b2 K0 + a2 I0, zone 3 b3 K0; pressure and mobility times its gradient are
  continuous at r1 and r2, solved as one linear system at 30 digits (the C++
  carries a recursion inward), the terms integrated over the fracture by the
  Struve form of the integral of K0 and the hypergeometric form of the integral
  of I0, inverted by Talbot's method;
- finite conductivity: the flux along the fracture piecewise linear and
  continuous on a mesh graded towards the tip (the C++ takes it stepwise on
  equal segments), the reservoir's pressure collocated at the mesh's nodes with
  the exact integrals of K0 and x K0 over each element, the drop inside the
  fracture as the integral of the flux times min(x, c), the rates adding to the
  well's; three meshes extrapolated. It runs in complex double precision (NumPy,
  SciPy's K0 and K1 of complex argument, the integral of K0 by its power series
  and its asymptotic series) and is inverted by the fixed Talbot contour with 32
  nodes; its error is below 1e-6, far under the tests' tolerances.

`python3 -m oracles.fractures` (run from tools/) writes the tables of the
fractured-well families' tests; `python3 -m oracles.fractures drawdown` the
stand-in's synthetic drawdown of the fracture in a closed circle;
`python3 -m oracles.fractures early` the finite-conductivity fracture's early
table (bilinear flow) on a mesh graded at both ends, checked against the exact
form of the fracture of infinite length.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import digamma, iv, kv, kve

from .curves import CURVES
from .inversion import invert, over_times

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.join(HERE, "..", "..", "model", "families")

READ_POINT = 0.732

# ---- High precision: uniform flux and its boundaries ----------------------------------


def _ki_mp(z):
    """Integral of K0 from 0 to z (complex z, Re z >= 0) by its Struve form
    (pi z / 2) (K0(z) L_-1(z) + K1(z) L0(z))."""
    if z == 0:
        return mp.mpf(0)
    return mp.pi * z / 2 * (mp.besselk(0, z) * mp.struvel(-1, z) +
                            mp.besselk(1, z) * mp.struvel(0, z))


def _ii_mp(z):
    """Integral of I0 from 0 to z by its power series."""
    z2 = z * z / 4
    term, total, k = z, mp.mpf(0), 0
    while True:
        piece = term / (2 * k + 1)
        total += piece
        if abs(piece) < mp.eps * abs(total):
            return total
        k += 1
        term *= z2 / (k * k)


def uniform_flux_mp(x0=0.0, cd=0.0, skin=0.0, line=None, circle=None):
    """The Laplace-space pwD of the uniform-flux fracture read at x0, with
    storage and skin; line = (LD, sign) adds the image fracture across a line at
    LD (the read point on the far side: -x0), circle = (reD, closed) the circle's
    outer terms."""
    def f(s):
        u = mp.sqrt(s)
        x = mp.mpf(x0)
        sp = (_ki_mp(u * (1 + x)) + _ki_mp(u * (1 - x))) / (2 * u)
        if line is not None:
            ld, sign = line
            # the image over [2LD - 1, 2LD + 1], the point at -x0
            near, far = 2 * mp.mpf(ld) - 1 + x, 2 * mp.mpf(ld) + 1 + x
            sp += sign * (_ki_mp(u * far) - _ki_mp(u * near)) / (2 * u)
        if circle is not None:
            red, closed = circle
            z = u * mp.mpf(red)
            ratio = mp.besselk(1, z) / mp.besseli(1, z) if closed else \
                -mp.besselk(0, z) / mp.besseli(0, z)
            # the integral over the fracture of I0(u |x - y|), in two pieces
            ii = (_ii_mp(u * (1 + x)) + _ii_mp(u * (1 - x))) / u
            sp += ratio * ii / 2
        p = mp.mpf(skin) + sp
        return p / (s * (1 + mp.mpf(cd) * s * p))
    return f


def _k01(z):
    """K0(z) and K1(z) for complex z, Re z > 0: below |z| = 60 by the power
    series of K0 and the Wronskian I0 K1 + I1 K0 = 1/z, with as many extra
    digits as the terms cancel (mpmath's own besselk takes tens of milliseconds
    there); beyond, mpmath's besselk."""
    if abs(z) >= 60:
        return mp.besselk(0, z), mp.besselk(1, z)
    with mp.extradps(int(abs(z)) + 10):
        z = mp.mpmathify(z)
        q = z * z / 4
        log = mp.log(z / 2) + mp.euler
        size = abs(z)
        term, harmonic, i0_sum, k_sum, k = mp.mpf(1), mp.mpf(0), mp.mpf(0), mp.mpf(0), 0
        while True:
            i0_sum += term
            k_sum += harmonic * term
            k += 1
            term *= q / (k * k)
            harmonic += mp.mpf(1) / k
            if k > size and k % 8 == 0 and \
                    abs(term) * (harmonic + abs(log)) < mp.eps * abs(i0_sum):
                break
        k0 = k_sum - log * i0_sum
        k1 = (1 / z - mp.besseli(1, z) * k0) / i0_sum
        return +k0, +k1


def _ii_hyp(z):
    """Integral of I0 from 0 to z as z 1F2(1/2; 1, 3/2; z^2/4) (mpmath's sum
    raises its precision where the terms cancel on the complex contour)."""
    return z * mp.hyp1f2(0.5, 1, 1.5, z * z / 4)


def three_zone_mp(cd, skin, r1, r2, m2, m3, eta2, eta3):
    """The Laplace-space pwD of the uniform-flux fracture at the centre of three
    radial zones (radii r1 < r2 in half-lengths, mobility and diffusivity of
    zones 2 and 3 relative to zone 1), read at the centre, with storage and skin."""
    r1, r2 = mp.mpf(r1), mp.mpf(r2)
    mob = [mp.mpf(1), mp.mpf(m2), mp.mpf(m3)]
    eta = [mp.mpf(1), mp.mpf(eta2), mp.mpf(eta3)]

    def f(s):
        x = [mp.sqrt(s / e) for e in eta]
        bessel_k = {z: _k01(z) for z in (x[0] * r1, x[1] * r1, x[1] * r2, x[2] * r2, x[0])}

        def p_terms(j, r):
            """zone j's I0 and K0 terms at r."""
            return mp.besseli(0, x[j] * r), bessel_k[x[j] * r][0]

        def flux_terms(j, r):
            """mobility times d/dr of zone j's I0 and K0 terms at r."""
            return mob[j] * x[j] * mp.besseli(1, x[j] * r), -mob[j] * x[j] * bessel_k[x[j] * r][1]

        # unknowns a1, a2, b2, b3; each I column scaled by its value at the zone's
        # outer radius, each K column by its value at the inner one
        scale = [mp.besseli(0, x[0] * r1), mp.besseli(0, x[1] * r2), bessel_k[x[1] * r1][0],
                 bessel_k[x[2] * r2][0]]
        m = mp.matrix(4, 4)
        rhs = mp.matrix(4, 1)
        for row, terms in enumerate((p_terms, flux_terms)):
            # r1: K0(X1 r) + a1 I0(X1 r) = a2 I0(X2 r) + b2 K0(X2 r)
            (i_1, k_1), (i_2, k_2) = terms(0, r1), terms(1, r1)
            m[row, 0], m[row, 1], m[row, 2] = i_1 / scale[0], -i_2 / scale[1], -k_2 / scale[2]
            rhs[row] = -k_1
            # r2: a2 I0(X2 r) + b2 K0(X2 r) = b3 K0(X3 r)
            (i_2, k_2), (_, k_3) = terms(1, r2), terms(2, r2)
            m[row + 2, 1], m[row + 2, 2], m[row + 2, 3] = \
                i_2 / scale[1], k_2 / scale[2], -k_3 / scale[3]
        a1 = mp.lu_solve(m, rhs)[0] / scale[0]
        # s p: the source averaged over the fracture [-1, 1], read at the centre
        k0, k1 = bessel_k[x[0]]
        ki = mp.pi * x[0] / 2 * (k0 * mp.struvel(-1, x[0]) + k1 * mp.struvel(0, x[0]))
        sp = (ki + a1 * _ii_hyp(x[0])) / x[0]
        p = mp.mpf(skin) + sp
        return p / (s * (1 + mp.mpf(cd) * s * p))
    return f


def invert_mp(kernel, times):
    return [float(invert(kernel, t, dps=20)) for t in times]


# ---- Complex double precision: the finite-conductivity fracture ---------------------------

_K = np.arange(60)
_KI_COEF = 1.0 / (4.0 ** _K * np.array([math.factorial(k) ** 2 for k in _K], float) * (2 * _K + 1))
_KI_PSI = digamma(_K + 1.0) + math.log(2.0) + 1.0 / (2 * _K + 1)
_LAGUERRE = np.polynomial.laguerre.laggauss(40)


def ki(z):
    """Integral of K0 from 0 to z for complex z (Re z >= 0): its power series
    up to |z| = 8; beyond, pi/2 less the integral of K0 from z along the
    horizontal ray to infinity, by Gauss-Laguerre on the scaled K0."""
    z = np.asarray(z, dtype=complex)
    out = np.zeros_like(z)
    small = (np.abs(z) <= 8.0) & (z != 0)
    zs = z[small]
    if zs.size:
        lz = np.log(zs)
        total = np.zeros_like(zs)
        power = zs.copy()
        z2 = zs * zs
        for k in range(60):
            total += _KI_COEF[k] * power * (_KI_PSI[k] - lz)
            power = power * z2
        out[small] = total
    big = np.abs(z) > 8.0
    zb = z[big]
    if zb.size:
        x, w = _LAGUERRE
        tail = np.sum(w[None, :] * kve(0, zb[:, None] + x[None, :]), axis=1)
        out[big] = math.pi / 2 - np.exp(-zb) * tail
    return out


_ZK1_K = np.arange(30)
_ZK1_COEF = 1.0 / np.array([math.factorial(k) * math.factorial(k + 1) for k in _ZK1_K], float)
_ZK1_PSI = digamma(_ZK1_K + 1.0) + digamma(_ZK1_K + 2.0)


def _one_less_zk1(z):
    """1 - z K1(z) for complex z (Re z >= 0): below |z| = 2 by its series
    -sum q^(k+1) / (k! (k+1)!) (2 ln(z/2) - psi(k+1) - psi(k+2)), q = z^2/4, which
    keeps its digits where z K1(z) is near 1 (the form 1 - z K1(z) itself would
    lose them all at small s); 0 at z = 0."""
    z = np.asarray(z, dtype=complex)
    out = np.zeros_like(z)
    small = (np.abs(z) < 2.0) & (z != 0)
    zs = z[small]
    if zs.size:
        q = zs * zs / 4
        log = 2 * np.log(zs / 2)
        power = q.copy()
        total = np.zeros_like(zs)
        for k in range(30):
            total -= _ZK1_COEF[k] * power * (log - _ZK1_PSI[k])
            power = power * q
        out[small] = total
    big = np.abs(z) >= 2.0
    out[big] = 1 - z[big] * kv(1, z[big])
    return out


def _element_integrals(u, c, a, b):
    """For collocation points c (column) and elements [a, b] (rows of a, b):
    the integrals of K0(u |x - c|) and of (x - a) K0(u |x - c|) over [a, b]."""
    def g0(d):  # antiderivative of K0(u |d|) in d
        return np.sign(d) * ki(u * np.abs(d)) / u

    def g1(d):  # antiderivative of d K0(u |d|) in d: (1 - z K1(z)) / u^2, z = u |d|
        return _one_less_zk1(u * np.abs(d)) / (u * u)
    lo, hi = a - c, b - c
    i0 = g0(hi) - g0(lo)
    i1 = (g1(hi) - g1(lo)) + (c - a) * i0
    return i0, i1


def _graded_nodes(m):
    # sin spacing: fine at the tip (x = 1), even at the well
    return np.sin(0.5 * np.pi * np.arange(m + 1) / m)


def _hat_influence(u, c, nodes):
    """Matrix [i, k]: the reservoir's pressure at c_i of the hat function of node
    k on both wings (the mirror wing at -x)."""
    a, b = nodes[:-1], nodes[1:]
    width = b - a
    cc = c[:, None]
    out = np.zeros((c.size, nodes.size), dtype=complex)
    for mirror in (False, True):
        # the mirror element [-b, -a] seen from c is [a, b] seen from -c
        i0, i1 = _element_integrals(u, -cc if mirror else cc, a[None, :], b[None, :])
        rising = i1 / width          # weight (x - a)/(b - a): node k + 1
        falling = i0 - rising        # weight (b - x)/(b - a): node k
        out[:, 1:] += rising
        out[:, :-1] += falling
    return out


def _hat_flow(c, nodes):
    """Matrix [i, k]: the integral over [0, 1] of hat_k(x) min(x, c_i), by
    Gauss-Legendre on each element split at c (exact: the integrand is
    piecewise quadratic)."""
    gx, gw = np.polynomial.legendre.leggauss(3)
    out = np.zeros((c.size, nodes.size))
    for i, ci in enumerate(c):
        for e in range(nodes.size - 1):
            a, b = nodes[e], nodes[e + 1]
            pieces = [(a, b)] if not (a < ci < b) else [(a, ci), (ci, b)]
            for lo, hi in pieces:
                x = 0.5 * (hi - lo) * gx + 0.5 * (hi + lo)
                w = 0.5 * (hi - lo) * gw
                m = np.minimum(x, ci)
                t = (x - a) / (b - a)
                out[i, e + 1] += np.sum(w * t * m)
                out[i, e] += np.sum(w * (1 - t) * m)
    return out


_FLOW_CACHE = {}


def _finite_sp(s, fcd, m):
    nodes = _graded_nodes(m)
    if m not in _FLOW_CACHE:
        _FLOW_CACHE[m] = _hat_flow(nodes, nodes)
    u = np.sqrt(complex(s))
    n = nodes.size
    a = np.zeros((n + 1, n + 1), dtype=complex)
    a[:n, :n] = _hat_influence(u, nodes, nodes) + (2 * math.pi / fcd) * _FLOW_CACHE[m]
    a[:n, n] = -1.0
    # both wings carry the rate: 2 x integral of the flux = 1
    weights = np.zeros(n)
    width = np.diff(nodes)
    weights[:-1] += width / 2
    weights[1:] += width / 2
    a[n, :n] = 2 * weights
    rhs = np.zeros(n + 1, dtype=complex)
    rhs[n] = 1.0
    return np.linalg.solve(a, rhs)[n]


def finite_sp(s, fcd, m=32):
    """s times the Laplace-space pressure of the finite-conductivity fracture on
    meshes of m, 2m and 4m elements a wing, extrapolated by Aitken's rule (the
    error falls geometrically, by about 3 to 4 a doubling)."""
    a, b, c = (_finite_sp(s, fcd, k) for k in (m, 2 * m, 4 * m))
    d1, d2 = b - a, c - b
    return c - d2 * d2 / (d2 - d1)


# ---- The finite-conductivity fracture at early times ----------------------------------------
# At early times the flux leaves the fracture within a short way of the well: the
# fracture's pressure falls over sqrt(FCD / (2 |u|)) half-lengths, the reservoir's
# response varies over 1/|u|. The same piecewise-linear flux as above, on a mesh
# graded at both ends: geometric from the well with a first element a fifth of the
# smaller of those lengths at the time's largest |s|, sine-graded towards the tip.
# The drop inside the fracture is integrated in closed form.


def _two_end_nodes(m, first):
    """Nodes on [0, 1]: m elements on [0, 1/2], geometric from the well with a
    first width `first` (equal widths where 1/(2m) is already finer), and m on
    [1/2, 1], sine-graded towards the tip."""
    def width(a):
        return 0.5 * math.expm1(a / m) / math.expm1(a)
    if width(1e-9) <= first:
        well = 0.5 * np.arange(m + 1) / m
    else:
        lo, hi = 1e-9, 400.0
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            lo, hi = (mid, hi) if width(mid) > first else (lo, mid)
        a = 0.5 * (lo + hi)
        well = 0.5 * np.expm1(a * np.arange(m + 1) / m) / math.expm1(a)
    tip = 0.5 + 0.5 * np.sin(0.5 * np.pi * np.arange(1, m + 1) / m)
    return np.concatenate([well, tip])


def _hat_flow_exact(c, nodes):
    """As _hat_flow, in closed form for any nodes: each element split at c_i,
    min(x, c) = x before and c after."""
    a, b = nodes[:-1][None, :], nodes[1:][None, :]
    w = b - a
    cc = c[:, None]
    mid = np.clip(cc, a, b)
    rising = ((mid ** 3 - a ** 3) / 3 - a * (mid ** 2 - a ** 2) / 2) / w \
        + cc * ((b ** 2 - mid ** 2) / 2 - a * (b - mid)) / w
    total = (mid ** 2 - a ** 2) / 2 + cc * (b - mid)
    out = np.zeros((c.size, nodes.size))
    out[:, 1:] += rising
    out[:, :-1] += total - rising
    return out


def _finite_sp_on(s, fcd, nodes, flow):
    u = np.sqrt(complex(s))
    n = nodes.size
    a = np.zeros((n + 1, n + 1), dtype=complex)
    a[:n, :n] = _hat_influence(u, nodes, nodes) + (2 * math.pi / fcd) * flow
    a[:n, n] = -1.0
    width = np.diff(nodes)
    weights = np.zeros(n)
    weights[:-1] += width / 2
    weights[1:] += width / 2
    a[n, :n] = 2 * weights
    rhs = np.zeros(n + 1, dtype=complex)
    rhs[n] = 1.0
    return np.linalg.solve(a, rhs)[n]


def early_finite_curve_point(fcd, t, m=80, nodes=32):
    """(pD, t dpD/dt) of the finite-conductivity fracture without storage or
    skin at tD t on the two-end mesh of m + m elements a wing, by the fixed
    Talbot contour. Its error falls by about 8 a doubling of m at early times,
    by 2 late (the tip); with m = 80 it is below 5e-5 from tD 1e-5 to 1
    (against m = 40 and against the infinite fracture's exact form)."""
    top = 2.0 * nodes / (5.0 * t) * 10.0  # the contour's largest |s|, about
    u = math.sqrt(top)
    first = min(0.5 / m, 0.2 / u, 0.2 * math.sqrt(fcd / (2.0 * u)))
    mesh = _two_end_nodes(m, first)
    flow = _hat_flow_exact(mesh, mesh)
    return talbot(lambda s: _finite_sp_on(s, fcd, mesh, flow) / s, t, nodes)


def infinite_fracture_mp(fcd):
    """pwD(s) of a finite-conductivity fracture of infinite length (exact, by
    the Fourier transform along it: the reservoir's pressure on the plane of a
    line of sources q(x) is pi q^(k) / sqrt(k^2 + s), the fracture's
    p'' = (2 pi / FCD)(q - delta)), so s pwD = integral over k from 0 to
    infinity of 1 / (FCD k^2 / 2 + sqrt(k^2 + s)). The finite fracture's early
    curve while the flow has not reached the tip (psi = sqrt(2 sqrt(s) / FCD)
    large)."""
    def f(s):
        root = mp.sqrt(abs(s))
        return mp.quad(lambda k: 1 / (fcd * k * k / 2 + mp.sqrt(k * k + s)),
                       [0, root / 10, root, mp.inf]) / s
    return f


def talbot(kernel, t, nodes=32):
    """Fixed Talbot contour (Abate and Valko) in complex double precision: f(t)
    and t f'(t) from the same nodes (f(0) = 0)."""
    r = 2.0 * nodes / (5.0 * t)
    theta = np.arange(1, nodes) * math.pi / nodes
    cot = 1.0 / np.tan(theta)
    s = r * theta * (cot + 1j)
    sigma = theta + (theta * cot - 1.0) * cot
    f0 = kernel(complex(r))
    values = np.array([kernel(x) for x in s])
    e = np.exp(t * s) * (1 + 1j * sigma)
    p = r / nodes * (0.5 * (np.exp(r * t) * f0).real + np.sum((e * values).real))
    dp = r / nodes * (0.5 * (np.exp(r * t) * r * f0).real + np.sum((e * s * values).real))
    return p, t * dp


def _ii(z):
    """Integral of I0 from 0 to z by its power series (complex z, |z| <= 40)."""
    z = complex(z)
    term, total, k = z, 0j, 0
    while True:
        piece = term / (2 * k + 1)
        total += piece
        if abs(piece) < 1e-17 * abs(total):
            return total
        k += 1
        term *= z * z / (4 * k * k)


def uniform_kernel(x0=0.0, cd=0.0, skin=0.0, line=None, circle=None):
    """The uniform-flux fracture's pwD in complex double precision, as
    uniform_flux_mp; the circle's term is left out where it is below 1e-20 of
    the source (|e^(u (1 + x0) - 2 u reD)|)."""
    def f(s):
        u = np.sqrt(complex(s))
        sp = (ki(np.array([u * (1 + x0), u * (1 - x0)])).sum()) / (2 * u)
        if line is not None:
            ld, sign = line
            near, far = 2 * ld - 1 + x0, 2 * ld + 1 + x0
            sp += sign * (ki(np.array([u * far]))[0] - ki(np.array([u * near]))[0]) / (2 * u)
        if circle is not None:
            red, closed = circle
            z = u * red
            if abs(np.exp(u * (1 + x0) - 2 * z)) > 1e-20:
                ratio = kv(1, z) / iv(1, z) if closed else -kv(0, z) / iv(0, z)
                sp += ratio * (_ii(u * (1 + x0)) + _ii(u * (1 - x0))) / (2 * u)
        p = skin + sp
        return p / (s * (1 + cd * s * p))
    return f


def finite_kernel(fcd, cd=0.0, skin=0.0, m=32):
    def f(s):
        p = skin + finite_sp(s, fcd, m)
        return p / (s * (1 + cd * s * p))
    return f


def finite_curve(fcd, cd, skin, times, m=32):
    kernel = finite_kernel(fcd, cd, skin, m)
    return [talbot(kernel, t) for t in times]


# ---- Members for the benches ---------------------------------------------------------------


# The benches' curves on the complex double-precision kernels (they agree with
# the mpmath inversion to about 1e-12) and the fixed Talbot contour.
def _curve(kernel, times):
    return [talbot(kernel, t)[0] for t in times]


def _model14_root(values, times):
    return _curve(uniform_kernel(0.0, values["9.1"], values["27.2"]), times)


def _model13_root(values, times):
    return _curve(uniform_kernel(READ_POINT, values["9.1"], values["26.2"]), times)


# The uniform-flux family's bounded members read the fracture at the well, as
# their root does.
def _model1401(values, times):
    return _curve(uniform_kernel(0.0, values["9.1"], values["27.2"],
                                 circle=(values["9.8"], True)), times)


def _model1411(values, times):
    return _curve(uniform_kernel(0.0, values["9.1"], values["27.2"],
                                 line=(values["9.3"], 1)), times)


def _model1202(values, times):
    kernel = three_zone_mp(*(values[c] for c in ("17.1", "25.1", "58.4", "58.5", "58.7", "58.8",
                                                 "59.0", "59.1")))
    return invert_mp(kernel, times)


def _model12_root(values, times):
    return [p for p, _ in finite_curve(values["25.7"], values["9.1"], values["25.4"], times)]


CURVES["AAAAADAAAA"] = _model14_root
CURVES["AAAAACAAAA"] = _model13_root
CURVES["AAAAADAKAA"] = _model1401
CURVES["AAAAADABAA"] = _model1411
CURVES["AAAAABAAAA"] = _model12_root
CURVES["AAAAADFAAA"] = _model1202


# ---- Tables -------------------------------------------------------------------------------------


def _write(path, header, rows):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(header)
        writer.writerows(rows)


def _log_derivative_mp(kernel, t):
    # t d/dt of the inverse: the inverse of s F(s) - f(0), times t
    return float(t * invert(lambda s: s * kernel(s), t, dps=20))


def write_finite_table():
    times = [1e-3, 1e-2, 1e-1, 1.0, 10.0, 1e2, 1e3, 1e4, 1e5]
    rows = []
    for fcd in (0.5, 2.0, 10.0, 100.0, 1000.0):
        for cd, skin in ((0.0, 0.0), (0.1, 0.2)):
            for t, (p, dp) in zip(times, finite_curve(fcd, cd, skin, times)):
                rows.append([fcd, cd, skin, t, repr(float(p)), repr(float(dp))])
    _write(os.path.join(FAMILIES, "model12", "tests", "data", "finite_conductivity.csv"),
           ["FCD", "CD", "S", "tD", "pD", "dpD"], rows)


def write_bilinear_table():
    """The bilinear flow of a fracture of FCD 2 at early times, for the analysis test."""
    times = [1e-5, 1e-4]
    rows = [[2.0, t, repr(float(p)), repr(float(dp))]
            for t, (p, dp) in zip(times, finite_curve(2.0, 0.0, 0.0, times))]
    _write(os.path.join(FAMILIES, "model12", "tests", "data", "bilinear.csv"),
           ["FCD", "tD", "pD", "dpD"], rows)


def write_uniform_table():
    """The root by mpmath (Struve form, Talbot at 20 digits); the read point
    0.732 (the infinite-conductivity equivalent), the lines and the circles
    (read at the well, as the family's bounded members read them) in complex
    double precision on the fixed Talbot contour."""
    rows = []
    cases = [("root", 0.0, None, None), ("equivalent", READ_POINT, None, None),
             ("line", 0.0, (5.0, 1), None), ("line", 0.0, (5.0, -1), None),
             ("circle", 0.0, None, (8.0, True)), ("circle", 0.0, None, (8.0, False))]
    for name, x0, line, circle in cases:
        for cd, skin in ((0.0, 0.0), (1.0, 0.5)):
            for t in (1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3, 1e4):
                if name == "root":
                    kernel = uniform_flux_mp(x0, cd, skin)
                    p = float(invert(kernel, t, dps=20))
                    dp = _log_derivative_mp(kernel, t)
                else:
                    p, dp = talbot(uniform_kernel(x0, cd, skin, line, circle), t)
                side = "" if line is None and circle is None else \
                    (line[1] if line else int(circle[1]))
                where = "" if line is None and circle is None else (line[0] if line else circle[0])
                rows.append([name, x0, where, side, cd, skin, t, repr(float(p)), repr(float(dp))])
    _write(os.path.join(FAMILIES, "model14", "tests", "data", "uniform_flux.csv"),
           ["case", "x0", "distance", "kind", "CD", "S", "tD", "pD", "dpD"], rows)


EARLY_TIMES = (1e-5, 2e-5, 5e-5, 1e-4, 2e-4, 6e-4, 1e-3, 1e-2, 0.1, 1.0)


def write_early_table():
    """The finite-conductivity fracture without storage from tD 1e-5 (bilinear
    flow, where the conductivity is read) to 1 on the two-end mesh, FCD 0.5, 2
    and 50, with the change from 40 to 80 elements a half wing as its error's
    bound; checked first against the infinite fracture's exact form where the
    flow has not reached the tip."""
    for t in (1e-5, 1e-4):
        exact = float(invert(infinite_fracture_mp(2.0), t, dps=20))
        mesh = early_finite_curve_point(2.0, t)[0]
        assert abs(mesh / exact - 1) < 1e-4, (t, mesh, exact)
    cases = [(fcd, t) for fcd in (0.5, 2.0, 50.0) for t in EARLY_TIMES]

    def point(case):
        fcd, t = case
        p, dp = early_finite_curve_point(fcd, t, 80)
        coarse = early_finite_curve_point(fcd, t, 40)[0]
        return [fcd, t, repr(float(p)), repr(float(dp)), f"{abs(p / coarse - 1):.1e}"]
    rows = over_times(point, cases, processes=4)
    _write(os.path.join(FAMILIES, "model12", "tests", "data", "finite_conductivity_early.csv"),
           ["FCD", "tD", "pD", "dpD", "mesh_change"], rows)


def write_tables():
    write_uniform_table()
    write_finite_table()
    write_bilinear_table()


# A drawdown of the uniform-flux fracture in a closed circle (TModel1401) for the
# stand-in's fit test: 2000 h at 20 m3/d, k 0.05 um2, S 0.5, C 0.5 m3/MPa, the
# half-length 50 m and the circle 400 m away, every dimensionless value on the
# half-length: storage, the fracture's linear flow, the pseudo-radial line and
# the depletion of the whole circle.
DRAWDOWN_BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
DRAWDOWN_X = [0.05, 0.5, 0.5, 50.0, 400.0]
DRAWDOWN_HOURS = 2000.0


def write_circle_drawdown():
    import json
    b = DRAWDOWN_BASIC
    k, skin, c, xf, re = DRAWDOWN_X
    c0t = 3.6 * k / (b["phi"] * b["miu"] * b["Ct"] * xf ** 2)
    c0p = k * b["h"] / (0.001842 * b["miu"] * b["B"])
    cd = c / (2 * math.pi * b["phi"] * b["Ct"] * b["h"] * xf ** 2)
    values = {"9.1": cd, "27.2": skin, "9.8": re / xf}
    rate, p_init = 20.0, 30.0
    t = [10 ** (-3 + i * (math.log10(DRAWDOWN_HOURS) + 3) / 90) for i in range(91)]
    pd = _model1401(values, [c0t * x for x in t])
    data = {"BasicPar": b, "x": DRAWDOWN_X, "values": values, "C0t": c0t, "C0p": c0p,
            "Flow_Period_Time": [DRAWDOWN_HOURS], "Flow_Period_Rate": [rate], "Pinitial": p_init,
            "t": [0.0] + t, "p": [p_init] + [p_init - rate * float(v) / c0p for v in pd]}
    path = os.path.join(HERE, "..", "..", "Python", "outside", "Tallowin", "tests", "data",
                        "fractured_circle_drawdown.json")
    with open(path, "w") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["drawdown"]:
        write_circle_drawdown()
    elif sys.argv[1:] == ["early"]:
        write_early_table()
    else:
        write_tables()
