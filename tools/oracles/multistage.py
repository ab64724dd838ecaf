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
    """[(position, half-length)] in rw from a member's values."""
    n = int(v["41.8"])
    if "39.7" in v:
        spacing = float(v["39.7"])
    elif n > 1:
        spacing = float(v["FractureSpacings#1"]) / float(v["1.1"])
    else:
        spacing = 0.0
    lengths = [float(v[HALF_LENGTH_CODES[k]]) for k in range(n)] if HALF_LENGTH_CODES[0] in v \
        else [float(v["27.3"])] * n
    return [(k * spacing, lengths[k]) for k in range(n)]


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
    """int_0^x K0 (x >= 0), Ki(x) = (pi x/2)(K0(x) L-1(x) + K1(x) L0(x))."""
    if x == 0:
        return 0.0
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


def well_pressure(s, stages, per_wing, with_rates=False):
    """s pbar of the unit-rate well, and each fracture's share of the rate."""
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
    b = numpy.zeros(n + 1)
    b[n] = 1.0
    x = numpy.linalg.solve(a, b)
    if not with_rates:
        return x[n]
    per = 1 if per_wing == 0 else 2 * per_wing
    shares = [sum(x[k * per + j] * (segs[k * per + j][2] - segs[k * per + j][1])
                  for j in range(per)) for k in range(len(stages))]
    return x[n], shares


def laplace(v, per_wing, storage=None):
    stages = stages_of(v)
    cd, skin = mp.mpf(v["17.1"]), mp.mpf(v["17.2"])

    def p(s):
        value = (mp.mpf(well_pressure(s, stages, per_wing)) + skin) / s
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


def realtime_pressure(stages, per_wing, times, steps_per_decade=24):
    """pD at the times, no skin or storage, by superposition in time with the
    densities piecewise constant on a geometric grid from 1e-6 of the first
    time, Richardson's rule over this grid and one of half its steps."""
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
            rhs[:n] = g @ previous - history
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


# ---- Members ------------------------------------------------------------------------------------

MEMBERS = {
    # code: (segments per wing, storage)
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


if __name__ == "__main__":
    write_tables()
    write_drawdown()
