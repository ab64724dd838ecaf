"""The fractured wells' independent checks for the families' twin table
(model/factory/tests/TwinTableTest.cpp): each row a member, its dimensionless
values, a tD and the pD (and t dpD/dt) that the physics its name describes
gives there, written without the program:

- early linear flow of a fracture of uniform flux or infinite conductivity,
  pD = sqrt(pi tD), and the bilinear flow of a finite-conductivity fracture,
  from the exact solution of the fracture of infinite length (the Fourier form
  of fractures.infinite_fracture_mp) and from the closed form's own limits
  (2.4505 tD^(1/4) / sqrt(CfD); the formation's linear flow sqrt(pi tD) +
  pi/(3 CfD); the fracture's linear flow 2 sqrt(pi tD / eta) / CfD);
- the pseudo-radial skin: pD = (ln tD + 0.80907)/2 + sf, sf = 1 for uniform
  flux read at the well, ln 2 for the fracture of uniform pressure, and for a
  finite conductivity the steady limit of its segment solution;
- the uniform-flux fracture: the integral of the line source over the
  fracture read at the well (or at 0.732 half-lengths, the infinite-conductivity
  equivalent), with the image fracture of a line or the circle's term (exact at
  the well), by fractures.uniform_kernel on the Talbot contour;
- the finite-conductivity fracture: its flux piecewise linear and continuous
  on a mesh graded towards the well (geometric, on the shorter of the
  fracture's and the reservoir's lengths at s) and towards the tips (sine), the
  reservoir's pressure collocated at the nodes with the exact integrals of K0
  and x K0 over each element (fractures._element_integrals; the image's far
  elements by Gauss-Legendre on SciPy's K0), the drop inside each wing as the
  integral of its flux times min(x, c), the rates adding to the well's; 20, 40
  and 80 elements a half wing extrapolated by Aitken's rule (a few 1e-6 of pD);
  both wings apart beside a line (the image fracture), in a circle the circle's
  exact field (every order of the addition theorem, not the single-order form
  of the program), in a dual-porosity reservoir on s f(s) (pseudo-steady
  transfer); complex double precision on the fixed Talbot contour;
- each boundary's limit: the steady levels of constant-pressure circles and
  lines (the steady Green's functions integrated over the fracture), the
  doubling of a sealing line, the pseudo-steady rise 2 tD / reD^2 of a closed
  circle, and the infinite reservoir beyond a distant boundary.

`python3 -m oracles.fracturechecks` (run from tools/) writes
model/factory/tests/data/fracture_checks.csv (some tens of minutes on three processes).
Columns: family, check, classes (one or more, "|"; a changing-storage member
at its neutral storage), values ("CODE=VALUE ..." of the dimensionless list),
tD, pD, dpD (t dpD/dt; "" where not checked), the bound on |pD difference|
as rel + abs (relative to pD, absolute), and the bound on the log derivative's
(absolute; "" where not checked).
"""
import csv
import math
import os

import numpy as np
from scipy.special import iv, ivp, kv, kvp

from .fractures import (_element_integrals, _hat_flow_exact, _two_end_nodes,
                        infinite_fracture_mp, talbot, uniform_kernel)
from .curves import CURVES
from .fracturereservoirs import early_late_f
from .inversion import invert, over_times

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "model", "factory", "tests", "data", "fracture_checks.csv")

EULER = 0.5772156649015329
# pD = (ln tD + RADIAL)/2 + sf: the line source's late constant ln 4 - gamma.
RADIAL = math.log(4.0) - EULER
READ_POINT = 0.732


# ---- The finite-conductivity fracture, both wings apart -------------------------------------


def _wing(m, u, fcd):
    """The nodes of a wing, 0 (the well) to 1 (the tip): m elements from the
    well to the middle, geometric with a first element a fifth of the shorter
    of the fracture's fall sqrt(FCD / (2 |u|)) and the reservoir's 1/|u| (even
    where 1/(2m) is finer), m from the middle to the tip, sine-graded towards
    it (fractures._two_end_nodes)."""
    size = abs(u)
    first = min(0.5, 4.0 / size, 4.0 * math.sqrt(fcd / (2.0 * size))) / m
    return _two_end_nodes(m, first)


def _hats(u, points, nodes):
    """Matrix [i, k]: the integral over the fracture of hat_k(x) K0(u |x - c_i|)."""
    a, b = nodes[:-1], nodes[1:]
    width = b - a
    i0, i1 = _element_integrals(u, points[:, None], a[None, :], b[None, :])
    rising = i1 / width
    out = np.zeros((points.size, nodes.size), dtype=complex)
    out[:, 1:] += rising
    out[:, :-1] += i0 - rising
    return out


_GAUSS = np.polynomial.legendre.leggauss(8)


def _far_hats(u, points, nodes):
    """_hats for points far beyond the fracture's elements (the image's: at
    least 2 LD - 2 away, where K0 is smooth over an element): Gauss-Legendre
    on each element; nothing where the image no longer counts (e^-40)."""
    distance = np.min(np.abs(points[:, None] - nodes[None, :]))
    out = np.zeros((points.size, nodes.size), dtype=complex)
    if u.real * distance > 40.0:
        return out
    gx, gw = _GAUSS
    a, b = nodes[:-1], nodes[1:]
    half, mid = 0.5 * (b - a), 0.5 * (b + a)
    x = mid[:, None] + half[:, None] * gx[None, :]          # [element, point]
    w = half[:, None] * gw[None, :]
    t = (x - a[:, None]) / (b - a)[:, None]
    k0 = kv(0, u * np.abs(points[:, None, None] - x[None, :, :])) * w[None, :, :]
    rising = np.sum(k0 * t[None, :, :], axis=2)
    out[:, 1:] += rising
    out[:, :-1] += np.sum(k0, axis=2) - rising
    return out


def _circle_field(u, nodes, red, closed, mirror):
    """Matrix [i, k]: the circle's field at node i of hat_k, exact: a source at
    x' on the axis adds sum_n eps_n A_n I_n(u |x|) I_n(u |x'|) cos(n phi), phi
    0 on the same side of the centre and pi across it, A_n = -K_n'(z)/I_n'(z)
    (no flow) or -K_n(z)/I_n(z) (constant pressure), z = u reD; the orders
    summed until they no longer count. mirror: the nodes are one wing's and
    each hat stands for itself and its mirror image across the well."""
    z = u * red
    gx, gw = _GAUSS
    a, b = nodes[:-1], nodes[1:]
    half, mid = 0.5 * (b - a), 0.5 * (b + a)
    x = mid[:, None] + half[:, None] * gx[None, :]          # [element, point]
    w = half[:, None] * gw[None, :]
    t = (x - a[:, None]) / (b - a)[:, None]                 # the rising hat's weight
    same = np.sign(nodes)[:, None] * np.sign(mid)[None, :] >= 0
    out = np.zeros((nodes.size, nodes.size), dtype=complex)
    # I_n(u x) falls off only once n is past |u x|: at least that many orders.
    first = int(abs(u)) + 10
    for n in range(first + 200):
        coef = -(kvp(n, z) / ivp(n, z)) if closed else -(kv(n, z) / iv(n, z))
        eps = 1.0 if n == 0 else 2.0
        at_nodes = iv(n, u * np.abs(nodes))                 # [i]
        inx = iv(n, u * np.abs(x)) * w                      # [element, point]
        rising = np.sum(inx * t, axis=1)
        falling = np.sum(inx * (1 - t), axis=1)
        odd = (-1.0) ** n
        sign = 1.0 + odd if mirror else np.where(same, 1.0, odd)
        term = np.zeros_like(out)
        term[:, 1:] += sign * rising[None, :]
        term[:, :-1] += sign * falling[None, :]
        term *= eps * coef * at_nodes[:, None]
        out += term
        if n >= first and np.max(np.abs(term)) < 1e-17 * max(1.0, np.max(np.abs(out))):
            return out
    raise RuntimeError("the circle's orders did not converge")


def _solve(a, weights):
    """The node fluxes and the wellbore pressure: A q - pw = 0, the rate 1."""
    n = weights.size
    m = np.zeros((n + 1, n + 1), dtype=complex)
    m[:n, :n] = a
    m[:n, n] = -1.0
    m[n, :n] = weights
    rhs = np.zeros(n + 1, dtype=complex)
    rhs[n] = 1.0
    return np.linalg.solve(m, rhs)[n]


def _trapezoid(nodes):
    width = np.diff(nodes)
    weights = np.zeros(nodes.size)
    weights[:-1] += width / 2
    weights[1:] += width / 2
    return weights


def _segment_sp(s, fcd, m, line=None, circle=None):
    """s p of the finite-conductivity fracture on 2m elements a wing (_wing):
    the node fluxes and the wellbore pressure solved together, the drop inside
    each wing as the integral of its flux times min(x, c). Without a line both
    wings are alike and one stands for both; beside a line each has its own."""
    u = np.sqrt(complex(s))
    w = _wing(m, u, fcd)
    flow = (2.0 * math.pi / fcd) * _hat_flow_exact(w, w)    # [wing node, wing node]
    if line is None:
        a = _hats(u, w, w) + _hats(u, -w, w) + flow
        if circle is not None and abs(np.exp(2.0 * u * (1.0 - circle[0]))) > 1e-22:
            a += _circle_field(u, w, circle[0], circle[1], mirror=True)
        return _solve(a, 2.0 * _trapezoid(w))
    nodes = np.concatenate([-w[:0:-1], w])
    k = w.size - 1                                          # the well's node
    ld, sign = line
    # the image of x is 2 LD - x: seen from c as the fracture from 2 LD - c
    a = _hats(u, nodes, nodes) + sign * _far_hats(u, 2.0 * ld - nodes, nodes)
    for i in range(1, k + 1):
        a[k + i, k:] += flow[i]
        a[k - i, :k + 1] += flow[i][::-1]
    return _solve(a, _trapezoid(nodes))


def segment_sp(s, fcd, line=None, circle=None, m=20):
    """m, 2m and 4m: extrapolated by Aitken's rule."""
    v = [_segment_sp(s, fcd, k, line, circle) for k in (m, 2 * m, 4 * m)]
    d1, d2 = v[1] - v[0], v[2] - v[1]
    return v[2] - d2 * d2 / (d2 - d1)


def transfer(s, omega, lam):
    """The pseudo-steady matrix transfer: s f(s) is the fissures' Laplace variable."""
    return (omega * (1 - omega) * s + lam) / ((1 - omega) * s + lam)


def finite_kernel(fcd, cd=0.0, skin=0.0, line=None, circle=None, dual=None):
    def f(s):
        x = s * transfer(s, *dual) if dual is not None else s
        sp = segment_sp(x, fcd, line, circle)
        p = skin + sp
        return p / (s * (1 + cd * s * p))
    return f


def pseudo_radial_skin(fcd):
    """sf of the finite-conductivity fracture: s p + ln(s)/2 - ln 2 + gamma at
    small s (its corrections are of the order s ln s)."""
    s = 1e-14
    return float((segment_sp(complex(s), fcd) + 0.5 * math.log(s) - math.log(2.0) + EULER).real)


# The benches' curves of the finite-conductivity fracture in a closed circle
# (TModelMPY1 and its F-type twin, on their own list: "17.1" CD, "17.2" S,
# "60.12" CfD, "10.1" reD, ["60.8", "60.9" of the early/late law]).
def _closed_circle_fracture(values, times):
    cd, skin, cfd, red = (float(values[c]) for c in ("17.1", "17.2", "60.12", "10.1"))
    kernel = finite_kernel(cfd, cd, skin, circle=(red, True))
    if "60.8" in values:
        ca, alpha = float(values["60.8"]), float(values["60.9"])

        def changing(s):
            return kernel(s) * early_late_f(s, cd, ca, alpha)
        return [contour(changing, t)[0] for t in times]
    return [contour(kernel, t)[0] for t in times]


CURVES["AAAAABAKAA"] = _closed_circle_fracture
CURVES["AAAABBAKAA"] = _closed_circle_fracture


# ---- Steady levels ---------------------------------------------------------------------------


def _x_ln_x(x):
    return 0.0 if x == 0 else x * math.log(x)


def uniform_flux_sf(x0):
    """The uniform-flux fracture's pseudo-radial skin read at x0: -1/2 times the
    integral of ln|x0 - x| over [-1, 1]."""
    return 1.0 - 0.5 * (_x_ln_x(1 + x0) + _x_ln_x(1 - x0))


def line_steady(ld, x0):
    """The uniform-flux fracture beside a constant-pressure line at LD, read at
    x0 on the far side: 1/2 the integral of ln(|image - point| / |x - point|)."""
    near, far = 2 * ld - 1 + x0, 2 * ld + 1 + x0
    return 0.5 * (_x_ln_x(far) - _x_ln_x(near) - 2.0) + uniform_flux_sf(x0)


# ---- Rows ------------------------------------------------------------------------------------


def _values(**codes):
    """Codes written _9_1 for "9.1"."""
    return {c[1:].replace("_", "."): v for c, v in codes.items()}


def _text(values):
    return " ".join(f"{c}={v!r}" for c, v in values.items())


def contour(kernel, t):
    """fractures.talbot, the nodes whose weight e^(t s) is below e^-45 left out
    (the contour's far end, where the circle's field needs as many orders as
    |sqrt(s)| and contributes nothing)."""
    return talbot(lambda s: 0.0 if (t * s).real < -45.0 else kernel(s), t)


# FRACTURE_CHECKS_CACHE names a file that keeps the curves computed so far
# between runs (while the table's rows or bounds are being changed).
_CACHE_FILE = os.environ.get("FRACTURE_CHECKS_CACHE")
_CACHE = {}
if _CACHE_FILE and os.path.exists(_CACHE_FILE):
    import pickle
    with open(_CACHE_FILE, "rb") as cached:
        _CACHE = pickle.load(cached)


def _save_cache():
    if _CACHE_FILE:
        import pickle
        with open(_CACHE_FILE, "wb") as cached:
            pickle.dump(_CACHE, cached)


class Rows:
    def __init__(self):
        self.rows = []

    def add(self, family, check, classes, values, t, p, dp=None, rel=3e-3, abs_=0.0, dtol=None):
        assert "," not in check, check  # the C++ reader splits at every comma
        self.rows.append([family, check, "|".join(classes), _text(values), repr(float(t)),
                          "" if p is None else repr(float(p)),
                          "" if dp is None else repr(float(dp)), repr(rel), repr(abs_),
                          "" if dtol is None else repr(dtol)])

    def curve(self, family, check, classes, values, kernel, times, rel=3e-3, dtol=0.02,
              dscale=0.03, processes=3):
        key = (check, classes[0], _text(values))
        known = _CACHE.get(key, {})
        missing = [t for t in times if t not in known]
        if missing:
            for t, v in zip(missing, over_times(lambda t: contour(kernel, t), missing, processes)):
                known[t] = v
            _CACHE[key] = known
            _save_cache()
        points = [known[t] for t in times]
        for t, (p, dp) in zip(times, points):
            self.add(family, check, classes, values, t, p, dp, rel=rel,
                     dtol=dtol + dscale * abs(dp))


def uniform_flux_rows(r):
    """model14: the uniform-flux fracture read at the well, every boundary."""
    fam = "model14"
    for t in (1e-4, 1e-3):
        p = math.sqrt(math.pi * t)
        r.add(fam, "early linear flow", ["TModel14"], _values(_9_1=0.0, _27_2=0.0), t, p, p / 2,
              rel=3e-3, dtol=2e-3)
    for t in (1e4, 1e6):
        p = 0.5 * (math.log(t) + RADIAL) + uniform_flux_sf(0.0)
        r.add(fam, "pseudo-radial skin", ["TModel14"], _values(_9_1=0.0, _27_2=0.0), t, p, 0.5,
              rel=0.0, abs_=2e-3, dtol=5e-3)
    times = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6]
    for cd, skin in ((0.0, 0.0), (1.0, 0.5)):
        r.curve(fam, "uniform flux at the well", ["TModel14", "TModel1413", "TModel1414"],
                _values(_9_1=cd, _27_2=skin), uniform_kernel(0.0, cd, skin), times)
        for ld in (5.0, 50.0):
            for sign, classes in ((1, ["TModel1411", "TModel1411F", "TModel1411H"]),
                                  (-1, ["TModel1415", "TModel1415F", "TModel1415H"])):
                r.curve(fam, "uniform flux at the well", classes,
                        _values(_9_1=cd, _27_2=skin, _9_3=ld),
                        uniform_kernel(0.0, cd, skin, line=(ld, sign)), times)
        for red in (8.0, 20.0):
            for closed, classes in ((True, ["TModel1401", "TModel1401F", "TModel1401H"]),
                                    (False, ["TModel1402", "TModel1402F", "TModel1402H"])):
                r.curve(fam, "uniform flux at the well", classes,
                        _values(_9_1=cd, _27_2=skin, _9_8=red),
                        uniform_kernel(0.0, cd, skin, circle=(red, closed)), times)
    # The boundaries' limits, without storage.
    bare = dict(_9_1=0.0, _27_2=0.0)
    for red in (8.0, 20.0):
        level = math.log(red) + 1.0
        r.add(fam, "steady level of the constant-pressure circle",
              ["TModel1402", "TModel1402F", "TModel1402H"], _values(**bare, _9_8=red),
              40.0 * red * red, level, 0.0, rel=5e-4, dtol=1e-3)
        for t in (2.0 * red * red, 10.0 * red * red):
            r.add(fam, "pseudo-steady rise of the closed circle",
                  ["TModel1401", "TModel1401F", "TModel1401H"], _values(**bare, _9_8=red),
                  t, None, 2.0 * t / red ** 2, dtol=0.01 * 2.0 * t / red ** 2)
    for ld in (5.0, 50.0):
        r.add(fam, "steady level of the constant-pressure line",
              ["TModel1415", "TModel1415F", "TModel1415H"], _values(**bare, _9_3=ld),
              4000.0 * ld * ld, line_steady(ld, 0.0), 0.0, rel=5e-4, dtol=1e-3)
        r.add(fam, "sealing line doubles the derivative",
              ["TModel1411", "TModel1411F", "TModel1411H"], _values(**bare, _9_3=ld),
              400.0 * ld * ld, None, 1.0, dtol=0.01)
    for t in (1.0, 1e3, 1e6):
        p, dp = talbot(uniform_kernel(0.0), t)
        for classes, code in ((["TModel1411", "TModel1415"], "9.3"),
                              (["TModel1401", "TModel1402"], "9.8")):
            r.add(fam, "a distant boundary: the infinite reservoir", classes,
                  {**_values(**bare), code: 1e6}, t, p, dp, rel=5e-4, dtol=2e-3)


def infinite_conductivity_rows(r):
    """model13: the uniform-flux fracture read at 0.732 half-lengths (the
    equivalent the family computes), and the fracture of uniform pressure."""
    fam = "model13"
    for t in (1e-4, 1e-3):
        p = math.sqrt(math.pi * t)
        r.add(fam, "early linear flow", ["TModel13", "TModel1313", "TModel1314"],
              _values(_9_1=0.0, _26_2=0.0), t, p, p / 2, rel=3e-3, dtol=2e-3)
    # The fracture of uniform pressure (its flux solved): its late constant ln 2
    # and its transition from tD 0.1 on; the 0.732 equivalent lies 0.0075 above
    # late, 0.84 % above at tD 0.1, and before that 3.7 to 4.0 % above (tD 0.01
    # to 0.03: the flux the fracture of uniform pressure draws to its tips).
    for t in (1e4, 1e6):
        p = 0.5 * (math.log(t) + RADIAL) + math.log(2.0)
        r.add(fam, "pseudo-radial skin (uniform pressure: ln 2)", ["TModel13"],
              _values(_9_1=0.0, _26_2=0.0), t, p, 0.5, rel=0.0, abs_=0.01, dtol=5e-3)
    r.curve(fam, "the fracture of uniform pressure", ["TModel13"], _values(_9_1=0.0, _26_2=0.0),
            finite_kernel(1e9), [0.1, 1.0, 10.0, 100.0], rel=0.01, dtol=0.03)
    times = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6]
    for cd, skin in ((0.0, 0.0), (1.0, 0.5)):
        r.curve(fam, "uniform flux read at 0.732", ["TModel13", "TModel1313", "TModel1314"],
                _values(_9_1=cd, _26_2=skin), uniform_kernel(READ_POINT, cd, skin), times)
        for ld in (5.0, 50.0):
            for sign, classes in ((1, ["TModel1311", "TModel1311F", "TModel1311H"]),
                                  (-1, ["TModel1312", "TModel1312F", "TModel1312H"])):
                r.curve(fam, "uniform flux read at 0.732", classes,
                        _values(_9_1=cd, _26_2=skin, _9_3=ld),
                        uniform_kernel(READ_POINT, cd, skin, line=(ld, sign)), times)
    bare = dict(_9_1=0.0, _26_2=0.0)
    for ld in (5.0, 50.0):
        r.add(fam, "steady level of the constant-pressure line",
              ["TModel1312", "TModel1312F", "TModel1312H"], _values(**bare, _9_3=ld),
              4000.0 * ld * ld, line_steady(ld, READ_POINT), 0.0, rel=5e-4, dtol=1e-3)
        r.add(fam, "sealing line doubles the derivative",
              ["TModel1311", "TModel1311F", "TModel1311H"], _values(**bare, _9_3=ld),
              400.0 * ld * ld, None, 1.0, dtol=0.01)


def finite_conductivity_rows(r):
    """model12: the segment solution, its bilinear flow and pseudo-radial skin,
    the lines, the closed forms' limits, the fracture in a dual-porosity
    reservoir and the composites at alike zones."""
    fam = "model12"
    root = ["TModel12", "TModel12F", "TModel12H"]
    # Bilinear flow: the exact fracture of infinite length while the flow has
    # not reached the tip, and its quarter slope.
    for fcd in (0.5, 2.0):
        for t in (1e-5, 1e-4):
            p = float(invert(infinite_fracture_mp(fcd), t, dps=20))
            dp = float(t * invert(lambda s: s * infinite_fracture_mp(fcd)(s), t, dps=20))
            r.add(fam, "bilinear flow", ["TModel12"], _values(_9_1=0.0, _25_4=0.0, _25_7=fcd),
                  t, p, dp, rel=3e-3, dtol=0.01)
    for fcd in (0.5, 10.0, 100.0):
        sf = pseudo_radial_skin(fcd)
        for t in (1e5, 1e6):
            r.add(fam, "pseudo-radial skin", ["TModel12"],
                  _values(_9_1=0.0, _25_4=0.0, _25_7=fcd), t, 0.5 * (math.log(t) + RADIAL) + sf,
                  0.5, rel=0.0, abs_=6e-3, dtol=5e-3)
    times = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3, 1e4, 1e5]
    for fcd in (0.5, 5.0, 100.0):
        for cd, skin in ((0.0, 0.0), (1.0, 0.2)):
            r.curve(fam, "segment solution", root, _values(_9_1=cd, _25_4=skin, _25_7=fcd),
                    finite_kernel(fcd, cd, skin), times)
    for fcd in (2.0, 20.0):
        for ld in (5.0, 50.0):
            for sign, classes in ((1, ["TModel1211", "TModel1231", "TModel1251"]),
                                  (-1, ["TModel1212", "TModel1232", "TModel1252"])):
                r.curve(fam, "segment solution beside a line", classes,
                        _values(_9_1=0.0, _25_4=0.0, _25_7=fcd, _9_3=ld),
                        finite_kernel(fcd, line=(ld, sign)), times + [1e6])
    # The dual-porosity reservoir its name describes: the segment solution on
    # s f(s), reaching pseudo-radial flow.
    dual = ["TModel1219", "TModel1239", "TModel1259"]
    for fcd, omega, lam, cd, skin in ((5.0, 0.1, 1e-3, 0.0, 0.0), (50.0, 0.01, 1e-5, 1.0, 0.3)):
        r.curve(fam, "dual-porosity segment solution", dual,
                _values(_9_1=cd, _25_4=skin, _25_3=fcd, _19_3=lam, _19_2=omega),
                finite_kernel(fcd, cd, skin, dual=(omega, lam)),
                [1e-2, 0.1, 1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7])
    # The bilinear closed form: bilinear flow early (psi large), the
    # formation's linear flow late, pD = sqrt(pi tD) + pi/(3 CfD); with the
    # fracture's own storage eta, its linear flow first: pD = 2 sqrt(pi tD/eta)/CfD.
    for cls, extra in (("TModel1217", {}), ("TModel1218", dict(_19_3=1e-30, _19_2=1.0))):
        for cfd in (1.0, 10.0):
            v = _values(_9_1=0.0, _25_4=0.0, _25_3=cfd, _25_6=0.0, **extra)
            t = 1e-4 / cfd ** 2
            p = 2.4505 * t ** 0.25 / math.sqrt(cfd)
            r.add(fam, "bilinear flow (closed form)", [cls], v, t, p, p / 4, rel=3e-3, dtol=2e-3)
            t = 1e4 / cfd ** 2
            p = math.sqrt(math.pi * t) + math.pi / (3 * cfd)
            r.add(fam, "formation linear flow (closed form)", [cls], v, t, p,
                  0.5 * math.sqrt(math.pi * t), rel=3e-3, dtol=0.02)
    # Early bilinear flow in the fissures alone: tD/omega.
    for omega in (0.1, 0.01):
        v = _values(_9_1=0.0, _25_4=0.0, _25_3=2.0, _25_6=0.0, _19_3=1e-6, _19_2=omega)
        t = 1e-6
        p = 2.4505 * (t / omega) ** 0.25 / math.sqrt(2.0)
        r.add(fam, "bilinear flow in the fissures", ["TModel1218"], v, t, p, p / 4, rel=3e-3,
              dtol=2e-3)
    for cls, extra in (("TModel1217", {}),
                       ("TModel1218", dict(_19_3=1e-3, _19_2=0.1)),
                       ("TModel1221", dict(_19_3=1e-3, _39_4=1.0, _39_5=12.5)),
                       ("TModel1220", dict(_19_3=1e-3, _39_4=1.0, _39_5=12.5))):
        for eta in (1e3, 1e5):
            cfd = 10.0
            v = _values(_9_1=0.0, _25_4=0.0, _25_3=cfd, _25_6=eta, **extra)
            # where eta s is about 1000: psi = sqrt(eta s) large, and the
            # formation's 2 sqrt(s f)/CfD below 1e-3 of eta s
            t = 1e-3 * eta
            p = 2.0 * math.sqrt(math.pi * t / eta) / cfd
            r.add(fam, "fracture linear flow (its own storage)", [cls], v, t, p, p / 2,
                  rel=3e-3, dtol=0.02 * p)
    # The composites at alike zones: the uniform-flux fracture read at the well.
    times = [1e-3, 0.1, 10.0, 1e3, 1e5]
    for cd, skin in ((0.0, 0.0), (1.0, 0.5)):
        kernel = uniform_kernel(0.0, cd, skin)
        r.curve(fam, "alike zones: uniform flux at the well", ["TModel1201"],
                _values(_9_1=cd, _25_4=skin, _50_9=1.0, _25_6=1.0, _18_4=5.0), kernel, times)
        r.curve(fam, "alike zones: uniform flux at the well", ["TModel1201F", "TModel1201H"],
                _values(_9_1=cd, _25_4=skin, _18_5=1.0, _25_6=1.0, _18_4=5.0), kernel, times)
        r.curve(fam, "alike zones: uniform flux at the well",
                ["TModel1202", "TModel1202F", "TModel1202H"],
                _values(_17_1=cd, _25_1=skin, _58_4=5.0, _58_5=20.0, _58_7=1.0, _58_8=1.0,
                        _59_0=1.0, _59_1=1.0), kernel, times)


def descriptor_rows(r):
    """ModelMPY: the finite-conductivity fracture in a closed circle (TModelMPY1,
    1F, 1H) and in a constant-pressure one (TModelMPY2), the infinite-conductivity
    equivalent in circles (TModelMPY4, 5)."""
    fam = "ModelMPY"
    times = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3]
    for fcd in (0.5, 5.0, 100.0):
        for red, cd, skin in ((20.0, 0.0, 0.0), (5.0, 1.0, 0.2)):
            r.curve(fam, "segment solution in a closed circle",
                    ["TModelMPY1", "TModelMPY1F", "TModelMPY1H"],
                    {"17.1": cd, "17.2": skin, "60.12": fcd, "10.1": red},
                    finite_kernel(fcd, cd, skin, circle=(red, True)), times)
            r.curve(fam, "segment solution in a constant-pressure circle",
                    ["TModelMPY2", "TModelMPY2F", "TModelMPY2H"],
                    {"9.1": cd, "17.2": skin, "60.12": fcd, "9.8": red},
                    finite_kernel(fcd, cd, skin, circle=(red, False)), times)
    for red in (5.0, 20.0):
        for t in (2.0 * red * red, 10.0 * red * red):
            r.add(fam, "pseudo-steady rise of the closed circle",
                  ["TModelMPY1", "TModelMPY1F", "TModelMPY1H"],
                  {"17.1": 0.0, "17.2": 0.0, "60.12": 5.0, "10.1": red}, t, None,
                  2.0 * t / red ** 2, dtol=0.01 * 2.0 * t / red ** 2)
    for red in (8.0, 20.0):
        for closed, classes in ((True, ["TModelMPY4", "TModelMPY4F", "TModelMPY4H"]),
                                (False, ["TModelMPY5", "TModelMPY5F", "TModelMPY5H"])):
            r.curve(fam, "uniform flux read at 0.732 in a circle", classes,
                    {"9.1": 1.0, "17.2": 0.5, "9.8": red},
                    uniform_kernel(READ_POINT, 1.0, 0.5, circle=(red, closed)), times)


def write():
    r = Rows()
    for part in (uniform_flux_rows, infinite_conductivity_rows, finite_conductivity_rows,
                 descriptor_rows):
        part(r)
        print(part.__name__, len(r.rows), flush=True)
    with open(OUT, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["family", "check", "classes", "values", "tD", "pD", "dpD", "rel", "abs",
                    "dtol"])
        w.writerows(r.rows)


if __name__ == "__main__":
    write()
