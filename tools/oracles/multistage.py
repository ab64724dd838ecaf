"""The multi-stage fractured horizontal wells (Model39), transcribed from the
physics independently of the C++: N vertical fractures across a horizontal
well in an infinite layer, plane flow, lengths in well radii, tD on rw, pD on
kh h.

- In Laplace space: every fracture (uniform flux) or every segment of a
  fracture cut into 2M equal segments (infinite conductivity) carries one flux
  density; the pressure of a source segment [a, b] of fracture r at the point c
  of fracture k is int_a^b K0(sqrt(s ((yk - yr)^2 + (c - u)^2))) du (SciPy's
  adaptive quadrature to 1e-12; a fracture's own segments by the integral of
  K0 in closed form through the Struve functions); every collocation point is
  at the wellbore's pressure and the densities times the lengths add up to 1
  (numpy's LU, every coupling integrated, no early stop). The skin S/s, the
  storage CD and the amplitude law (storage.multiplier) applied once;
  Stehfest's sum of 16 terms at 24 digits.
- In real time, the same sources as step responses of uniform-flux segments,
  P(t) = (sqrt(pi)/2) int_0^t tau^(-1/2) e^(-dy^2/(4 tau))
         [erf((b - c)/(2 sqrt tau)) - erf((a - c)/(2 sqrt tau))] dtau
  (mpmath's quadrature, the integral of the segment's line sources
  (1/2) E1(r^2/(4 t))), superposed over time: the densities piecewise constant
  on a geometric time grid, solved step by step for equal pressures and the
  whole rate (Duhamel's principle), their error taken out by Richardson's rule
  over two grids. Two equal fractures carry half the rate each at all times,
  so their superposition is exact; three fractures and segmented fractures
  redistribute the rate in time.

The snapshot's entries reach the transcriptions as values: "41.8" the fracture
count, "FractureSpacings#1" the spacing (metres), "1.1" the well radius (m).

`python3 -m oracles.multistage` (run from tools/) writes the test tables.
"""
import csv
import math
import os

import mpmath as mp
import numpy
import scipy.integrate
import scipy.interpolate
import scipy.special

from .curves import CURVES
from .fracturedhorizontal import uniform_flux_fracture
from .lowvelocity import invert_fast
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "Model39", "tests", "data")

# The half-length codes of fractures 1, 2, ...
HALF_LENGTH_CODES = ["%.1f" % (52.5 + i / 10) for i in range(1, 31)]


# ---- Geometry ------------------------------------------------------------------------------

def stages_of(v):
    """[(position, half-length)] in rw from a member's values: the fit spacing
    "39.7", or the snapshot's spacings (one for every gap, or one each)."""
    n = int(v["41.8"])
    gaps, k = [], 1
    while f"FractureSpacings#{k}" in v:
        gaps.append(float(v[f"FractureSpacings#{k}"]) / float(v["1.1"]))
        k += 1
    if "39.7" in v:
        gaps = [float(v["39.7"])]
    if len(gaps) == 1:
        gaps = gaps * max(n - 1, 0)
    lengths = [float(v[HALF_LENGTH_CODES[k]]) for k in range(n)] if HALF_LENGTH_CODES[0] in v \
        else [float(v["52.6" if "52.6" in v else "27.3"])] * n
    at = [0.0]
    for g in gaps[:n - 1]:
        at.append(at[-1] + g)
    return [(at[k], lengths[k]) for k in range(n)]


def segments_of(stages, per_wing):
    """[(fracture position, start, end, midpoint)] along each fracture, or one
    segment per fracture (per_wing 0: uniform flux)."""
    out = []
    for y, half in stages:
        if per_wing == 0:
            out.append((y, -half, half, 0.0))
            continue
        h = half / per_wing
        for j in range(2 * per_wing):
            a = j * h - half
            out.append((y, a, a + h, a + h / 2))
    return out


# ---- Laplace space ----------------------------------------------------------------------------

def ki(x):
    """int_0^x K0 (x >= 0), Ki(x) = (pi x/2)(K0(x) L-1(x) + K1(x) L0(x)) with
    the modified Struve functions L (SciPy's; mpmath's where the product of the
    exponentially scaled factors would leave the doubles)."""
    if x == 0:
        return 0.0
    if x < 600:
        return float(math.pi * x / 2 * (scipy.special.k0(x) * scipy.special.modstruve(-1, x) +
                                         scipy.special.k1(x) * scipy.special.modstruve(0, x)))
    x = mp.mpf(x)
    return float(mp.pi * x / 2 * (mp.besselk(0, x) * mp.struvel(-1, x) +
                                  mp.besselk(1, x) * mp.struvel(0, x)))


def coupling(q, dy, c, a, b):
    """int_a^b K0(q sqrt(dy^2 + (c - u)^2)) du."""
    if dy == 0:
        def signed(x):
            return math.copysign(ki(q * abs(x)), x)
        return (signed(b - c) - signed(a - c)) / q
    value, _ = scipy.integrate.quad(lambda u: scipy.special.k0(q * math.hypot(dy, c - u)), a, b,
                                    epsabs=0.0, epsrel=1e-12, limit=200)
    return value


def _system(s, stages, per_wing, cfd):
    """The segmented (or uniform-flux) system's matrix, every coupling
    integrated; the fracture's own drop for a finite conductivity."""
    q = math.sqrt(float(s))
    segs = segments_of(stages, per_wing)
    n = len(segs)
    a = numpy.zeros((n + 1, n + 1))
    cache = {}
    for i, (yi, _, _, ci) in enumerate(segs):
        for j, (yj, aj, bj, _) in enumerate(segs):
            key = (abs(yi - yj), round(aj - ci, 9), round(bj - ci, 9))
            if key not in cache:
                cache[key] = coupling(q, key[0], 0.0, key[1], key[2])
            a[i, j] = cache[key]
        a[i, n] = -1.0
        a[n, i] = segs[i][2] - segs[i][1]
    if per_wing and math.isfinite(cfd):
        # Darcy's law along each wing from the segment's midpoint to the well:
        # (2 pi/(CfD L)) int_0^|c| (the wing's flow there) dx, the flow being the
        # wing's rate less what enters between the well and x.
        per = 2 * per_wing
        for k, (_, half) in enumerate(stages):
            h = half / per_wing
            for j in range(per):
                cj = abs(segs[k * per + j][3])
                for i in range(per):
                    if (i < per_wing) != (j < per_wing):
                        continue
                    ci = abs(segs[k * per + i][3])
                    if i == j:
                        inside = h * h / 8
                    elif ci < cj:
                        inside = h * (cj - ci)
                    else:
                        inside = 0.0
                    a[k * per + j, k * per + i] += 2 * math.pi / (cfd * half) * (h * cj - inside)
    return a, segs


def _solve(a):
    b = numpy.zeros(a.shape[0])
    b[-1] = 1.0
    return numpy.linalg.solve(a, b)


def converged_fracture(s, half, cfd):
    """s pbar of one fracture, its segments' errors in 1/N and 1/N^2 taken out
    by Richardson's rule over 10, 20 and 40 segments a wing."""
    values = [_solve(_system(s, [(0.0, half)], m, cfd)[0])[-1] for m in (10, 20, 40)]
    # v(h) = v0 + a h + b h^2 at h = 1/10, 1/20, 1/40: v0 = (v1 - 6 v2 + 8 v3)/3.
    return (values[0] - 6 * values[1] + 8 * values[2]) / 3


def well_pressure(s, stages, per_wing, with_rates=False, cfd=math.inf, refined=True):
    """s pbar of the unit-rate well, and each fracture's share of the rate; the
    segmented fractures' own responses refined to the converged fracture (a drop
    in proportion to each fracture's rate)."""
    a, segs = _system(s, stages, per_wing, cfd)
    per = 1 if per_wing == 0 else 2 * per_wing
    if per_wing and refined:
        big = cfd if math.isfinite(cfd) else 1e15
        deltas = {}
        for k, (_, half) in enumerate(stages):
            if half not in deltas:
                coarse = _solve(_system(s, [(0.0, half)], per_wing, big)[0])[-1]
                deltas[half] = converged_fracture(s, half, big) - coarse
            for j in range(per):
                for i in range(per):
                    a[k * per + j, k * per + i] += deltas[half] * (segs[k * per + i][2] -
                                                                   segs[k * per + i][1])
    x = _solve(a)
    n = len(segs)
    if not with_rates:
        return x[n]
    shares = [sum(x[k * per + j] * (segs[k * per + j][2] - segs[k * per + j][1])
                  for j in range(per)) for k in range(len(stages))]
    return x[n], shares


def laplace(v, per_wing, storage=None):
    stages = stages_of(v)
    cd, skin = mp.mpf(v["17.1"]), mp.mpf(v["17.2"])
    cfd = float(v["25.3"]) if "25.3" in v else math.inf

    def p(s):
        value = (mp.mpf(well_pressure(s, stages, per_wing, cfd=cfd)) + skin) / s
        value = value / (1 + cd * s * s * value)
        if storage:
            value *= multiplier(storage, mp.mpf(v["9.14"]), mp.mpf(v["9.16"]), cd, s)
        return value
    return p


def curve(v, times, per_wing, storage=None):
    kernel = laplace(v, per_wing, storage)
    return [float(invert_fast(kernel, t)) for t in times]


# ---- Real time ---------------------------------------------------------------------------------

def step_response(dy, c, a, b, t):
    """The pressure at (c, dy) of the unit density on [a, b] from t = 0 on."""
    dy, c, a, b, t = (mp.mpf(x) for x in (dy, c, a, b, t))

    def f(tau):
        r = 2 * mp.sqrt(tau)
        return mp.exp(-dy * dy / (4 * tau)) * (mp.erf((b - c) / r) - mp.erf((a - c) / r)) \
            / mp.sqrt(tau)
    # Split where the integrand turns: at the squared distances of the ends.
    marks = sorted({x for x in (dy * dy / 4, (b - c) ** 2 / 4, (a - c) ** 2 / 4) if 0 < x < t})
    return mp.sqrt(mp.pi) / 2 * mp.quad(f, [0] + marks + [t])


class _Responses:
    """Each segment pair's step response on a fine log grid of lags, cubic in
    ln t (the responses are smooth there)."""

    def __init__(self, segs, tmin, tmax, per_decade=16):
        lags = numpy.exp(numpy.linspace(math.log(tmin), math.log(tmax),
                                        int(per_decade * math.log10(tmax / tmin)) + 1))
        self.lo, self.hi = math.log(tmin), math.log(tmax)
        self.splines = {}
        self.index = {}
        n = len(segs)
        for i in range(n):
            yi, _, _, ci = segs[i]
            for j in range(n):
                yj, aj, bj, _ = segs[j]
                key = (abs(yi - yj), round(aj - ci, 9), round(bj - ci, 9))
                if key not in self.splines:
                    values = [float(step_response(key[0], 0.0, key[1], key[2], t)) for t in lags]
                    self.splines[key] = scipy.interpolate.CubicSpline(numpy.log(lags), values)
                self.index[i, j] = key

    def matrix(self, lag):
        """The pairs' responses at that lag (0 at lag 0)."""
        n = int(math.isqrt(len(self.index)))
        out = numpy.zeros((n, n))
        if lag <= 0:
            return out
        x = min(max(math.log(lag), self.lo), self.hi)
        values = {key: float(s(x)) for key, s in self.splines.items()}
        for (i, j), key in self.index.items():
            out[i, j] = values[key]
        return out


def neighbour_field(segs, neighbours, t):
    """The neighbour wells' line sources at each segment's midpoint at t:
    sum_k w_k E1(r^2/(4 (t - tau_k)))/2 for those started by t; a neighbour is
    (x along the well, y across it, rate over the well's, start time)."""
    out = numpy.zeros(len(segs))
    for x, y, w, tau in neighbours:
        if t <= tau:
            continue
        for i, (yi, _, _, ci) in enumerate(segs):
            r2 = (x - yi) ** 2 + (y - ci) ** 2
            out[i] += w * float(mp.e1(r2 / (4 * (t - tau)))) / 2
    return out


def realtime_pressure(stages, per_wing, times, steps_per_decade=24, neighbours=()):
    """pD at the times, no skin or storage, by superposition in time with the
    densities piecewise constant on a geometric grid from 1e-6 of the first
    time, Richardson's rule over this grid and one of half its steps; the
    neighbour wells' pressure (neighbour_field) at every collocation point."""
    segs = segments_of(stages, per_wing)
    lengths = numpy.array([b - a for _, a, b, _ in segs])
    t0 = min(times) * 1e-6
    responses = _Responses(segs, t0 * 1e-3, max(times) * 1.01)

    def solve(per_decade):
        decades = math.log10(max(times) / t0)
        grid = t0 * 10.0 ** (numpy.arange(int(math.ceil(decades * per_decade)) + 1) / per_decade)
        n = len(segs)
        sigmas, pw = [], []
        for k, tk in enumerate(grid):
            history = numpy.zeros(n)
            previous = numpy.zeros(n)
            for m in range(k):
                start = grid[m - 1] if m > 0 else 0.0
                history += responses.matrix(tk - start) @ (sigmas[m] - previous)
                previous = sigmas[m]
            start = grid[k - 1] if k > 0 else 0.0
            g = responses.matrix(tk - start)
            a = numpy.zeros((n + 1, n + 1))
            a[:n, :n] = g
            a[:n, n] = -1.0
            a[n, :n] = lengths
            rhs = numpy.zeros(n + 1)
            rhs[:n] = g @ previous - history - neighbour_field(segs, neighbours, tk)
            rhs[n] = 1.0
            x = numpy.linalg.solve(a, rhs)
            sigmas.append(x[:n])
            pw.append(x[n])
        return scipy.interpolate.CubicSpline(numpy.log(grid), pw)

    fine, coarse = solve(steps_per_decade), solve(steps_per_decade / 2)
    out = []
    for t in times:
        f, c = float(fine(math.log(t))), float(coarse(math.log(t)))
        out.append(2 * f - c)  # first order in the step: Richardson's rule
    return out


# ---- The horizontal well in cylindrical blocks ---------------------------------------------------

def cylinder_transfer(s, omega, lam):
    """f(s) = omega + (lambda/(4 s)) beta I1(beta)/I0(beta), beta^2 = 8 (1 - omega) s/lambda."""
    if omega == 1:
        return mp.mpf(1)
    beta = mp.sqrt(8 * (1 - omega) * s / lam)
    return omega + lam / (4 * s) * beta * mp.besseli(1, beta) / mp.besseli(0, beta)


def cylinder_curve(v, times, terms=18):
    """TModel3931: the slab well's source-function transform (slabwell) at
    u = s f(s), lengths and tD on the half-length L (rw units inside), the
    skin and the storage applied once."""
    from .slabwell import _LaplaceOfIntegrand, _stehfest_weights
    with mp.workdps(30):
        cd, skin, ld, rwd, zw, omega, lam = (mp.mpf(v[c]) for c in
                                             ("9.1", "17.2", "37.2", "37.1", "37.3", "19.2",
                                              "19.3"))
        hd = 1 / (rwd * ld)
        scale = rwd * rwd  # s on L to s on rw
        # From 1e-3 (rw units): before it the well's face has felt nothing.
        g = _LaplaceOfIntegrand("NN", hd, ld, zw, zw + rwd * ld,
                                min(min(times) / scale * 1e-9, 1e-3), max(times) / scale * 1e7)

        def pbar(s):
            u = s * cylinder_transfer(s, omega, lam)
            p = g(u * scale) + skin
            return p / (s + cd * s * s * p)
        weights = _stehfest_weights(terms)
        out = []
        for t in times:
            a = mp.log(2) / mp.mpf(t)
            out.append(float(a * mp.fsum(w * pbar(k * a) for k, w in enumerate(weights, 1))))
        return out


CURVES["ABAAAACAAA"] = cylinder_curve


# ---- Members ------------------------------------------------------------------------------------

MEMBERS = {
    # code: (segments per wing, storage); a finite conductivity "25.3" among
    # the values makes the segmented fractures finite.
    "ABAAADAAAA": (0, None),
    "ABAABHAAAA(弃用)": (0, "F"),
    "ABAACHAAAA(弃用)": (0, "H"),
    "ABAAAJAAAA": (0, None),
    "ABAABKAAAA": (0, "F"),
    "ABAACKAAAA": (0, "H"),
    "ABAAACAAAA": (3, None),
    "ABAABIAAAA": (3, "F"),
    "ABAACIAAAA": (3, "H"),
    "ABAAAIAAAA": (3, None),
    "ABAABLAAAA": (3, "F"),
    "ABAACLAAAA": (3, "H"),
    # Finite conductivity.
    "ABAAABAAAA": (3, None),
    "ABAABJAAAA": (3, "F"),
    "ABAACJAAAA": (3, "H"),
    "ABAAAHAAAA(弃用)": (3, None),
    "ABAABMAAAA": (3, "F"),
    "ABAACMAAAA": (3, "H"),
    # Unequal spacing.
    "ABAAAGAAAA": (0, None),
    "ABAAAFAAAA": (3, None),
    "ABAAAEAAAA": (3, None),
    # The changing-storage members with a Python identifier ("60.8", "60.9"
    # the amplitude law's, dimensionless).
    "ABAABDAAAA": (0, "F"),
    "ABAACDAAAA": (0, "H"),
    "ABAACCAAAA": (3, "H"),
    "ABAABBAAAA": (3, "F"),
    "ABAABGAAAA": (0, "F"),
    "ABAACGAAAA": (0, "H"),
    "ABAABFAAAA": (3, "F"),
    "ABAACFAAAA": (3, "H"),
    "ABAABEAAAA": (3, "F"),
    "ABAACEAAAA": (3, "H"),
    "ABAABCAAAA": (3, "F"),
    "ABAACBAAAA": (3, "H"),
}


def _member(per_wing, storage):
    def member(values, times):
        return curve(values, times, per_wing, storage)
    return member


for _code, (_wing, _storage) in MEMBERS.items():
    CURVES[_code] = _member(_wing, _storage)


# ---- Test tables --------------------------------------------------------------------------------

REALTIME_CASES = [
    # name, stages (position, half-length), segments per wing, times
    ("two uniform-flux fractures", [(0, 100), (150, 100)], 0, [1e2, 1e3, 1e4, 1e5, 1e6]),
    ("three uniform-flux fractures", [(0, 100), (150, 100), (300, 100)], 0,
     [1e2, 1e3, 1e4, 1e5, 1e6]),
    ("two unequal uniform-flux fractures", [(0, 60), (120, 150)], 0, [1e2, 1e3, 1e4, 1e5]),
    ("three infinite-conductivity fractures", [(0, 100), (150, 100), (300, 100)], 3,
     [1e2, 1e3, 1e4, 1e5, 1e6]),
]

PATTERN_CASES = [
    # name, stages, neighbours (x, y in rw, rate over the well's, start tD), times
    ("an injector from the start", [(0, 100), (300, 100), (600, 100)],
     [(300, 2000, -1.0, 0.0)], [1e4, 1e5, 1e6, 1e7]),
    ("an injector from tD 1e5", [(0, 100), (300, 100), (600, 100)],
     [(300, 2000, -1.0, 1e5)], [1e4, 5e5, 1e6, 1e7]),
    ("a producer beside the row", [(0, 100), (300, 100), (600, 100)],
     [(1500, 300, 0.5, 0.0)], [1e4, 1e5, 1e6, 1e7]),
]

CURVE_CASES = [
    ("ABAAADAAAA", {"17.1": 0, "17.2": 0, "27.3": 100, "1.1": 0.1, "41.8": 3,
                    "FractureSpacings#1": 20}),
    ("ABAAADAAAA", {"17.1": 1e5, "17.2": 0.5, "27.3": 300, "1.1": 0.1, "41.8": 5,
                    "FractureSpacings#1": 60}),
    ("ABAAACAAAA", {"17.1": 1e4, "17.2": 0, "27.3": 200, "1.1": 0.1, "41.8": 3,
                    "FractureSpacings#1": 30}),
    ("ABAACIAAAA", {"17.1": 1e4, "17.2": 0.2, "39.7": 400, "27.3": 200, "41.8": 3,
                    "9.14": -0.2, "9.16": 1000}),
    ("ABAAAJAAAA", {"17.1": 1e4, "17.2": 0, "1.1": 0.1, "41.8": 3, "FractureSpacings#1": 40,
                    "52.6": 150, "52.7": 300, "52.8": 100}),
    ("ABAAABAAAA", {"17.1": 1e4, "17.2": 0.1, "27.3": 200, "1.1": 0.1, "25.3": 2, "41.8": 3,
                    "FractureSpacings#1": 30}),
    ("ABAABMAAAA", {"17.1": 1e4, "17.2": 0, "39.7": 500, "52.6": 150, "52.7": 250, "25.3": 5,
                    "9.14": -0.2, "9.16": 1000, "41.8": 2}),
    ("ABAAAGAAAA", {"17.1": 1e4, "17.2": 0, "1.1": 0.1, "41.8": 3, "FractureSpacings#1": 20,
                    "FractureSpacings#2": 50, "52.6": 100, "52.7": 200, "52.8": 150}),
    ("ABAAAEAAAA", {"17.1": 1e4, "17.2": 0.3, "1.1": 0.1, "25.3": 1, "41.8": 3,
                    "FractureSpacings#1": 40, "FractureSpacings#2": 25, "52.6": 300,
                    "52.7": 200, "52.8": 250}),
    ("ABAACBAAAA", {"17.1": 1e4, "17.2": 0, "27.3": 200, "1.1": 0.1, "25.3": 10, "41.8": 3,
                    "FractureSpacings#1": 50, "9.14": -0.2, "9.16": 1000}),
    ("ABAAAACAAA", {"9.1": 100, "17.2": 0.5, "37.2": 25, "37.1": 2e-4, "37.3": 0.5,
                    "19.2": 0.1, "19.3": 0.01}),
    ("ABAAAACAAA", {"9.1": 0, "17.2": 0, "37.2": 5, "37.1": 1e-3, "37.3": 0.3, "19.2": 0.05,
                    "19.3": 1}),
]
CURVE_TIMES = [1e2, 1e4, 1e6, 1e8]


def write_tables():
    # The textbook uniform-flux fracture in real time (tD on its half-length).
    with open(os.path.join(TESTS, "uniform_flux_fracture.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["tDxf", "pD"])
        for t in [1e-3, 1e-1, 1, 10, 1e3, 1e5]:
            w.writerow([t, mp.nstr(uniform_flux_fracture(t), 12)])
    with open(os.path.join(TESTS, "realtime_fractures.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["case", "stages", "segments per wing", "tD", "pD"])
        for name, stages, per_wing, times in REALTIME_CASES:
            text = " ".join(f"{y}:{h}" for y, h in stages)
            for t, p in zip(times, realtime_pressure(stages, per_wing, times)):
                w.writerow([name, text, per_wing, t, "%.10g" % p])
    with open(os.path.join(TESTS, "pattern_neighbours.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["case", "stages", "neighbours", "tD", "pD"])
        for name, stages, neighbours, times in PATTERN_CASES:
            text = " ".join(f"{y}:{h}" for y, h in stages)
            wells = " ".join(":".join(str(x) for x in n) for n in neighbours)
            for t, p in zip(times, realtime_pressure(stages, 0, times, neighbours=neighbours)):
                w.writerow([name, text, wells, t, "%.10g" % p])
    with open(os.path.join(TESTS, "multistage_curves.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["code", "values", "tD", "pD"])
        for code, values in CURVE_CASES:
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for t, p in zip(CURVE_TIMES, CURVES[code](values, CURVE_TIMES)):
                w.writerow([code, text, t, "%.12g" % p])


# A drawdown of three uniform-flux fractures 60 m apart for the stand-in's fit:
# k (um2), S, C (m3/MPa), xf (m).
DRAWDOWN_X = [0.05, 0.5, 2.0, 30.0]
DRAWDOWN_SPACING = 60.0


def write_drawdown():
    from .homogeneous import DRAWDOWN_BASIC, drawdown, storage_cd, write_drawdown as write
    k, skin, c, xf = DRAWDOWN_X
    rw = DRAWDOWN_BASIC["rw"]
    values = {"17.1": storage_cd(c), "17.2": skin, "27.3": xf / rw, "1.1": rw, "41.8": 3,
              "FractureSpacings#1": DRAWDOWN_SPACING}
    data = drawdown(CURVES["ABAAADAAAA"], DRAWDOWN_X, values, first=1e-4, points=51)
    data["BasicPar"] = dict(DRAWDOWN_BASIC, BaseParams={"41.8": 3},
                            FractureSpacings=[DRAWDOWN_SPACING])
    write("multistage_drawdown.json", data)


# A drawdown of three finite-conductivity fractures 60 m apart with F-type
# changing storage (the amplitude law on "60.8", "60.9") for the stand-in's
# fit: k (um2), S, C (m3/MPa), CphiD, alphaD, xf (m), CfD.
FINITE_DRAWDOWN_X = [0.05, 0.3, 0.5, 0.2, 10.0, 30.0, 2.0]


def write_finite_drawdown():
    from .homogeneous import DRAWDOWN_BASIC, drawdown, storage_cd, write_drawdown as write
    k, skin, c, cphi, alpha, xf, cfd = FINITE_DRAWDOWN_X
    rw = DRAWDOWN_BASIC["rw"]
    values = {"17.1": storage_cd(c), "17.2": skin, "27.3": xf / rw, "1.1": rw, "25.3": cfd,
              "9.14": cphi, "9.16": alpha, "41.8": 3, "FractureSpacings#1": DRAWDOWN_SPACING}
    data = drawdown(CURVES["ABAABBAAAA"], FINITE_DRAWDOWN_X, values, first=1e-5, points=56)
    data["BasicPar"] = dict(DRAWDOWN_BASIC, BaseParams={"41.8": 3},
                            FractureSpacings=[DRAWDOWN_SPACING])
    write("finite_fractures_drawdown.json", data)


if __name__ == "__main__":
    write_tables()
    write_drawdown()
    write_finite_drawdown()
