"""The gauge files of the scenario suite (ui/main/tests/scenarios/data), from an
independent solution of the well test rather than the program's models:

- the infinite-acting homogeneous reservoir around a well with wellbore storage
  CD and an infinitesimal skin S, in the classic Laplace form
      pwD(s) = (K0(r) + S r K1(r)) / (s (r K1(r) + CD s (K0(r) + S r K1(r)))), r = sqrt(s)
  (the program's homogeneous model uses the effective-radius form; the two agree
  once storage has ended and differ by well under 1 % in the transition),
  inverted by our own Stehfest sum (N = 16) at 40 digits with mpmath;
- converted with the metric well-test constants (k in um2, t in h, p in MPa,
  q in m3/d, mu in mPa s, ct in 1/MPa, C in m3/MPa, h and rw in m):
      tD = 3.6 k t / (phi mu ct rw^2),  dp = 1.842e-3 q mu B / (k h) pD,
      CD = 0.1592 C / (phi ct h rw^2)
  (1.842e-3 = 1 / (2 pi 86.4); 0.1592 = 1 / (2 pi));
- the rate history by superposition of the constant-rate solution, and a
  Gaussian noise of 0.1 % of the pressure change with a fixed seed.

The micro-injection gauge is no reservoir model of the program: Nolte's
G-function fall-off before closure and the line-source response of the
leaked-off volume after it (write_micro).

Each gauge is written as a user's gauge file: a header line, then "hours MPa"
lines. `/usr/bin/python3 tools/oracles/scenario_gauges.py` rewrites them and
prints the generating values (`... scenario_gauges.py slug`: the slug test's
alone; `... rectangle`: the closed rectangle's drawdown alone; `... wedge`: the
drawdowns in the three wedges alone; `... composite`: the radial composite's
drawdown alone). The slug test's gauge comes from the gauge generator gauges.py instead
(Ramey and Agarwal's slug in the infinitesimal skin, mpmath's Talbot
inversion, a gauge's noise: 0.3 kPa and 0.01 % of the rise, rounded to 0.01
kPa).
"""
import math
import os
import random
import sys

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

STEHFEST_N = 16


def stehfest_weights(n):
    half = n // 2
    weights = []
    for i in range(1, n + 1):
        total = mp.mpf(0)
        for k in range((i + 1) // 2, min(i, half) + 1):
            total += (mp.mpf(k) ** half * mp.factorial(2 * k)
                      / (mp.factorial(half - k) * mp.factorial(k) * mp.factorial(k - 1)
                         * mp.factorial(i - k) * mp.factorial(2 * k - i)))
        weights.append((-1) ** (i + half) * total)
    return weights


def stehfest(f, t, weights):
    a = mp.log(2) / t
    return a * sum(w * f(a * (i + 1)) for i, w in enumerate(weights))


def fault_kernel(cd, skin, distance):
    """The well at `distance` well radii from a sealing fault: the reservoir's
    response (the well with its skin plus the image well's field at twice the
    distance, the image being the finite well's mirror) passed through wellbore
    storage, pwD = p / (1 + CD s^2 p)."""
    cd, skin, distance = mp.mpf(cd), mp.mpf(skin), mp.mpf(distance)

    def f(s):
        r = mp.sqrt(s)
        k1 = mp.besselk(1, r)
        p = (mp.besselk(0, r) + skin * r * k1 + mp.besselk(0, 2 * distance * r)) / (s * r * k1)
        return p / (1 + cd * s * s * p)
    return f


def wedge_images(n, d1, d2):
    """The image wells of a wedge of pi/n between two sealing faults (the first
    along the polar axis), the well d1 from the first and d2 from the second:
    its mirrors at the polar angles 2 k pi/n - theta (k = 1..n) and 2 k pi/n +
    theta (k = 1..n-1), all at the well's distance r0 from the apex; the
    distances from the well, 2 r0 |sin((phi - theta)/2)|."""
    alpha = mp.pi / n
    theta = mp.atan2(d1 * mp.sin(alpha), d2 + d1 * mp.cos(alpha))
    r0 = d1 / mp.sin(theta)
    angles = [2 * k * alpha - theta for k in range(1, n + 1)]
    angles += [2 * k * alpha + theta for k in range(1, n)]
    return [2 * r0 * abs(mp.sin((phi - theta) / 2)) for phi in angles]


def wedge_kernel(cd, skin, n, d1, d2):
    """The well in a wedge of pi/n between two sealing faults, d1 and d2 well
    radii from them: the well with its skin and its 2n - 1 images
    (wedge_images) passed through wellbore storage, pwD = p / (1 + CD s^2 p)."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)
    images = wedge_images(n, mp.mpf(d1), mp.mpf(d2))

    def f(s):
        r = mp.sqrt(s)
        k1 = mp.besselk(1, r)
        field = sum(mp.besselk(0, d * r) for d in images)
        p = (mp.besselk(0, r) + skin * r * k1 + field) / (s * r * k1)
        return p / (1 + cd * s * s * p)
    return f


def composite_kernel(cd, skin, radius, mobility_ratio):
    """The well at the centre of a two-zone radial composite: the inner zone
    `radius` well radii wide, the outer one infinite with mobility and
    diffusivity 1/mobility_ratio of the inner one's (the same porosity and
    compressibility), wellbore storage and skin, by the radial composites'
    linear system of composite.py."""
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from oracles.composite import well_term

    one = lambda s: mp.mpf(1)  # noqa: E731 (a homogeneous medium in both zones)
    outer = 1 / mp.mpf(mobility_ratio)
    zones = [(mp.mpf(1), mp.mpf(1), mp.mpf(radius), one), (outer, outer, mp.mpf(0), one)]
    cd, skin = mp.mpf(cd), mp.mpf(skin)
    return lambda s: well_term(s, zones, "infinite", cd, skin)


def well_kernel(cd, skin):
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def f(s):
        r = mp.sqrt(s)
        k0, k1 = mp.besselk(0, r), mp.besselk(1, r)
        num = k0 + skin * r * k1
        return num / (s * (r * k1 + cd * s * num))
    return f


def slug_kernel(cd, skin):
    """The slug test (the well opened at p0 below pi, the liquid rising in the
    string, wellbore storage CD and an infinitesimal skin S): the Laplace form of
    the normalised pressure (pi - pw) / (pi - p0), Ramey and Agarwal's
        CD (K0(r) + S r K1(r)) / (s CD (K0(r) + S r K1(r)) + r K1(r)),  r = sqrt(s),
    which is CD times the time derivative of the constant-rate solution (1 at
    tD = 0, falling to 0)."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def f(s):
        r = mp.sqrt(s)
        k1 = mp.besselk(1, r)
        num = mp.besselk(0, r) + skin * r * k1
        return cd * num / (s * cd * num + r * k1)
    return f


class Well:
    """A well test in metric units: the pressure change (MPa) of a unit of rate."""

    def __init__(self, k, skin, c, h, phi, mu, b, ct, rw, fault=None, wedge=None,
                 composite=None):
        self.k, self.skin, self.c = k, skin, c
        self.h, self.phi, self.mu, self.b, self.ct, self.rw = h, phi, mu, b, ct, rw
        self.cd = 0.1592 * c / (phi * ct * h * rw * rw)
        self.time_factor = 3.6 * k / (phi * mu * ct * rw * rw)
        self.pressure_factor = 1.842e-3 * mu * b / (k * h)
        with mp.workdps(40):
            self.weights = stehfest_weights(STEHFEST_N)
            if composite is not None:
                self.kernel = composite_kernel(self.cd, skin, composite[0] / rw, composite[1])
            elif wedge is not None:
                self.kernel = wedge_kernel(self.cd, skin, wedge[0], wedge[1] / rw, wedge[2] / rw)
            elif fault is not None:
                self.kernel = fault_kernel(self.cd, skin, fault / rw)
            else:
                self.kernel = well_kernel(self.cd, skin)

    def unit_drop(self, t):
        """Pressure drop (MPa) per m3/d after t hours at constant rate."""
        if t <= 0:
            return 0.0
        with mp.workdps(40):
            pd = stehfest(self.kernel, mp.mpf(self.time_factor * t), self.weights)
        return float(pd) * self.pressure_factor

    def pressure(self, pi, rates, t):
        """Pressure (MPa) at t hours under rates [(start h, rate m3/d), ...]."""
        drop, last = 0.0, 0.0
        for start, rate in rates:
            if t > start:
                drop += (rate - last) * self.unit_drop(t - start)
            last = rate
        return pi - drop


def sample_times(changes, end, per_period, first=0.01):
    """Log-spaced times after each rate change (the first `first` h, 36 s by
    default, after it, the last at the next)."""
    times = []
    bounds = list(changes) + [end]
    for start, stop in zip(bounds[:-1], bounds[1:]):
        length = stop - start
        for i in range(per_period):
            times.append(start + first * (length / first) ** (i / (per_period - 1)))
    return sorted(set(round(t, 6) for t in times))


SLUG_NOISE = {"seed": 2501, "sigma": 3e-4, "relative": 1e-4, "resolution": 1e-5}


def write_slug(name, slug, p0, pi, end, count, title):
    """A slug test's gauge: p0 at the opening, then the pressure rising to pi,
    log-spaced from 7.2 s, by the gauge generator gauges.py (Ramey and
    Agarwal's slug of the well with storage and an infinitesimal skin, mpmath's
    Talbot inversion) and read as a gauge reads it: 0.3 kPa of noise and 0.01 %
    of the rise since the opening, rounded to 0.01 kPa, seeded."""
    import numpy as np

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gauges

    case = {"model": "homogeneous", "k": slug["k"], "skin": slug["skin"], "C": slug["c"],
            "well": {"phi": slug["phi"], "miu": slug["mu"], "Ct": slug["ct"], "B": slug["b"],
                     "rw": slug["rw"], "h": slug["h"]}}
    first = 0.002
    times = np.array([first * (end / first) ** (i / (count - 1)) for i in range(count)])
    clean = pi - (pi - p0) * gauges.slug_ratio(case, times)
    # The rise is measured from p0, the period's start.
    read = gauges.add_noise(times, clean, [[end, 0.0]], SLUG_NOISE, p0)
    lines = ["Time(h) Pressure(MPa)", "%.6f %.6f" % (0.0, p0)]
    lines += ["%.6f %.6f" % (t, p) for t, p in zip(times, read)]
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    print("%s: %s, %d points, CD %.1f" % (path, title, count + 1, gauges.Kernel(case).cd))


def write_rates(name, rates, end):
    """The rate history as the rate editor imports it: one line per period,
    "end time (h)  rate (m3/d)", after a first line at the start of the record."""
    lines = ["0 0"]
    bounds = [start for start, _ in rates[1:]] + [end]
    for (_, rate), stop in zip(rates, bounds):
        lines.append("%g %g" % (stop, rate))
    with open(os.path.join(OUT, name), "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def write_gauge(name, well, pi, rates, end, per_period, seed, title, spike=None, first=0.01,
                drift=0.0, noise=1e-3):
    """spike: (time h, MPa) a gauge's glitch added to the sample nearest that
    time, for the pre-processing to delete; first: the first sample after each
    rate change (h); drift: the neighbouring wells' pressure drift (MPa/h), a fall
    growing linearly with the time since the record's start, added to the well's
    own pressure and its noise; noise: the gauge's noise, relative to the
    pressure change."""
    rng = random.Random(seed)
    times = sample_times([start for start, _ in rates], end, per_period, first)
    glitch = min(times, key=lambda t: abs(t - spike[0])) if spike else None
    lines = ["Time(h) Pressure(MPa)"]
    # The record starts at the initial pressure before the first rate.
    lines.append("%.6f %.6f" % (0.0, pi))
    for t in times:
        p = well.pressure(pi, rates, t)
        p += rng.gauss(0.0, noise * abs(pi - p))
        if t == glitch:
            p += spike[1]
            print("%s: a spike at %.6f h, %.6f MPa" % (name, t, p))
        p -= drift * t
        lines.append("%.6f %.6f" % (t, p))
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    print("%s: %s, %d points, CD %.1f" % (path, title, len(times) + 1, well.cd))


def write_from(name, source, start):
    """The samples of the gauge file source from start (h) on: the same record
    as a gauge that was set at the shut-in, with no rate history beside it."""
    with open(os.path.join(OUT, source), encoding="ascii") as given:
        lines = given.read().splitlines()
    kept = [lines[0]] + [l for l in lines[1:] if float(l.split()[0]) >= start]
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(kept) + "\n")
    print("%s: %s from %g h, %d points" % (path, source, start, len(kept) - 1))


# The oil buildup after one drawdown: 30 m3/d for 48 h, then 72 h shut in.
OIL = dict(k=0.05, skin=3.0, c=0.2, h=10.0, phi=0.15, mu=2.0, b=1.2, ct=1.5e-3, rw=0.1)
OIL_PI, OIL_RATE, OIL_TP, OIL_END = 25.0, 30.0, 48.0, 120.0
# The same well with a tenth of the storage (a downhole shut-in): its buildup's
# Horner line from 5 to 50 h of shut-in gives k within 1 % (noise-free 0.6 %),
# where the storage above still bends the line by 6 % there.
OIL_SMALL_STORAGE = dict(OIL, c=0.02)
MULTI_DRIFT, MULTI_END = 0.002, 100.0


# A drawdown of 120 h at 40 m3/d, 20 m from a sealing fault (fault in m), with
# a downhole shut-in's small storage and a gauge that samples from 0.72 s: both
# semi-log lines show. The fault's lines meet at 1.78 h (L^2 phi mu ct / (2.0213
# k)); the infinite-acting line is clear from about 0.03 h (the storage's tail
# under 1 % of the slope) to 0.2 h (the image well's share under 1 %), and by
# 40-120 h the slope is within 3 % of twice the first. Lines fitted there give k
# within 1.5 % and the distance within 3 % (noise-free).
FAULT = dict(k=0.05, skin=2.0, c=0.001, h=10.0, phi=0.15, mu=2.0, b=1.2, ct=1.5e-3, rw=0.1,
             fault=20.0)
FAULT_PI = 28.0
FAULT_RATES = [(0.0, 40.0)]
FAULT_END = 120.0
FAULT_FIRST = 0.0002

# The fault's well and drawdown in the corner of two sealing faults at a right
# angle, 20 m from each (wedge: n of the angle pi/n, and the two distances in
# m), for 240 h: the infinite-acting line from about 0.03 h to 0.2 h as beside
# the one fault, then the corner's line of four times its slope, within 1.6 % of
# it from 60 h on (the farthest image, 57 m away, is felt at 98.7 % of its share
# at 60 h) and within 0.6 % by 240 h. The same well 20 m from both sides of a
# 60-degree wedge: five images, the farthest 80 m away (at 97.4 % of its share
# by 150 h), and a last line of six times the first slope.
WEDGE = dict(FAULT, fault=None, wedge=(2, 20.0, 20.0))
WEDGE_END = 240.0
WEDGE60 = dict(FAULT, fault=None, wedge=(3, 20.0, 20.0))
# A 30-degree wedge, 10 m from both sides, with a fifth of the storage: eleven
# images, the nearest 20 m away and the farthest 77 m; the infinite-acting line
# from about 0.008 h (the storage's tail) to 0.035 h (the nearest images under
# 0.1 % of the slope), the last line of twelve times its slope within 1.8 % of
# it from 100 h on.
WEDGE30 = dict(FAULT, c=0.0002, fault=None, wedge=(6, 10.0, 10.0))

# The fault's well at the centre of a radial composite (composite: the inner
# zone's radius in m and the mobility ratio inner/outer), 30 m wide, an outer
# zone of a quarter of the mobility, 240 h: the inner zone's semi-log line from
# about 0.03 h to 0.2 h, the outer zone's approaching four times its slope late
# (3.8 times over 50-230 h, the outer permeability within 3.5 %).
COMPOSITE = dict(FAULT, fault=None, composite=(30.0, 4.0))

# Four rates of 12 h each, then 48 h shut in.
MULTI = dict(k=0.03, skin=1.5, c=0.1, h=8.0, phi=0.2, mu=1.5, b=1.15, ct=2e-3, rw=0.1)
MULTI_PI = 30.0
MULTI_RATES = [(0.0, 20.0), (12.0, 35.0), (24.0, 25.0), (36.0, 40.0), (48.0, 0.0)]
MULTI_END = 96.0

# Water injected at 50 m3/d for 24 h (a negative rate), then 48 h of fall-off.
INJECTION = dict(k=0.08, skin=2.4, c=0.3, h=12.0, phi=0.18, mu=0.5, b=1.0, ct=1e-3, rw=0.1)
INJECTION_PI = 20.0
INJECTION_RATES = [(0.0, -50.0), (24.0, 0.0)]
INJECTION_END = 72.0

# A slug test: the string opened at 12 MPa against 25 MPa in the reservoir, 4 h
# of the liquid rising (C of a 62 mm string of water, 0.3 m3/MPa).
SLUG = dict(k=0.05, skin=2.0, c=0.3, h=10.0, phi=0.15, mu=1.0, b=1.0, ct=1.5e-3, rw=0.1)
SLUG_P0, SLUG_PI, SLUG_END = 12.0, 25.0, 4.0


# A micro-injection (a small fracturing injection and its fall-off), not a
# reservoir model of the program: water pumped at 432 m3/d for 12 min (3.6 m3),
# then 20 h shut in.
#  - Before closure the Carter leak-off of a fracture whose area grew in
#    proportion to time while pumping (alpha = 1) and stays after: the pressure
#    falls linearly in Nolte's G-function, p = ISIP - p* G, G = 4/pi (g - g(0)),
#    g(d) = 2 int_0^1 sqrt(1 + d - u^(1/alpha)) du, here by quadrature (the
#    module uses the closed form), until G = Gc.
#  - After closure the fracture holds no fluid: the whole volume V has leaked
#    off, and the reservoir's response is that of an instantaneous line source
#    of V in an infinite reservoir, released at the volume-weighted mean time of
#    the leak-off (from the same Carter history, by quadrature):
#        p - pi = V mu / (4 pi k h (t - tbar))
#    with pi chosen so that the pressure is continuous at closure.
MICRO = dict(V=3.6, tp=12.0, alpha=1.0, isip=40.0, pstar=2.0, Gc=4.0, k_md=10.0, h=10.0,
             mu=1.0, noise=2e-4)
MICRO_END = 20.2  # h


def micro_truth(m=MICRO):
    """The closure and the reservoir of the micro-injection: dict of tc (min
    from the start of pumping), pc, pi (MPa), tbar (min), and the pressure p(t)
    (t in min from the start of pumping, t > tp)."""
    alpha, tp = m["alpha"], m["tp"]

    def g(d):
        return 2 * mp.quad(lambda u: mp.sqrt(1 + d - u ** (1 / mp.mpf(alpha))), [0, 1])

    g0 = g(0)

    def G(d):
        return 4 / mp.pi * (g(d) - g0)

    dc = mp.findroot(lambda d: G(d) - m["Gc"], 2.0)
    tc = float(tp * (1 + dc))
    pc = m["isip"] - m["pstar"] * m["Gc"]

    # The loss up to t of area elements opened evenly while pumping (alpha = 1).
    def loss(t):
        return mp.quad(lambda t0: 2 * mp.sqrt(t - t0), [0, min(t, tp)]) / tp

    tbar = float(tc - mp.quad(loss, [0, tp, tc]) / loss(tc))
    k = m["k_md"] * 9.869233e-16                              # m2
    a = m["V"] * m["mu"] * 1e-3 / (4 * math.pi * k * m["h"])  # Pa s
    pi = pc - a / ((tc - tbar) * 60.0) / 1e6

    def pressure(t):
        if t <= tc:
            return m["isip"] - m["pstar"] * float(G((t - tp) / tp))
        return pi + a / ((t - tbar) * 60.0) / 1e6

    return dict(tc=tc, pc=pc, pi=pi, tbar=tbar, pressure=pressure)


def nolte_radial_k(truth, first, last, m=MICRO):
    """The permeability (mD) Nolte's radial after-closure method finds on the
    noiseless truth between first and last (min): the least-squares slope of p
    against F_R^2 = 1/4 ln(1 + 16/pi^2 tc / (t - tc)) in k h / mu = pi V /
    (16 mR tc). It differs from the truth because Nolte's function releases the
    leaked volume at about 0.19 tc while the Carter history's mean is later."""
    tc = truth["tc"]
    ts = [first * (last / first) ** (i / 99.0) for i in range(100)]
    xs = [0.25 * math.log1p(16 / math.pi ** 2 * tc / (t - tc)) for t in ts]
    ys = [truth["pressure"](t) for t in ts]
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    slope = (sum((x - mx) * (y - my) for x, y in zip(xs, ys))
             / sum((x - mx) ** 2 for x in xs)) * 1e6        # Pa
    kh_mu = math.pi * m["V"] / (16 * slope * tc * 60.0)     # m3 / (Pa s)
    return kh_mu * m["mu"] * 1e-3 / m["h"] / 9.869233e-16


def write_micro(name, seed, m=MICRO):
    """The gauge: every 0.5 min while pumping and for 2 h of the shut-in, then
    log-spaced to the end; the noise is Gaussian, 0.2 kPa."""
    rng = random.Random(seed)
    truth = micro_truth(m)
    tp = m["tp"]
    times = [0.5 * i for i in range(int(2 * (tp + 120)) + 1)]
    last = times[-1]
    times += [last * (MICRO_END * 60 / last) ** (i / 60.0) for i in range(1, 61)]
    lines = ["Time(h) Pressure(MPa)"]
    for t in times:
        if t < tp:
            # The pumping: the pressure rising to the ISIP (its shape is no
            # part of the analysis).
            p = truth["pi"] + (m["isip"] - truth["pi"]) * (1 - math.exp(-t / 2)) / (
                1 - math.exp(-tp / 2))
        else:
            p = truth["pressure"](t) if t > tp else m["isip"]
        p += rng.gauss(0.0, m["noise"])
        lines.append("%.6f %.6f" % (t / 60.0, p))
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    print("%s: %d points; closure at %.4f min from the start of pumping (%.4f h of shut-in), "
          "pc %.4f MPa, pi %.4f MPa, mean leak-off time %.4f min" % (
              path, len(times), truth["tc"], (truth["tc"] - tp) / 60.0, truth["pc"], truth["pi"],
              truth["tbar"]))
    for first, last in ((5, 18), (8, 18)):
        print("  Nolte's radial method on the truth from %d tc to %d tc: k %.4f mD (true %.4g)" % (
            first, last, nolte_radial_k(truth, first * truth["tc"], last * truth["tc"], m),
            m["k_md"]))


def main():
    os.makedirs(OUT, exist_ok=True)
    well = Well(**OIL)
    print("oil: k %.4g um2, S %.4g, C %.4g m3/MPa" % (OIL["k"], OIL["skin"], OIL["c"]))
    write_gauge("oil-buildup.txt", well, OIL_PI, [(0.0, OIL_RATE), (OIL_TP, 0.0)], OIL_END,
                120, 1, "drawdown 48 h at 30 m3/d, buildup 72 h", spike=(30.0, 0.6))
    write_rates("oil-buildup-rates.txt", [(0.0, OIL_RATE), (OIL_TP, 0.0)], OIL_END)
    write_from("oil-shutin.txt", "oil-buildup.txt", OIL_TP)
    well = Well(**OIL_SMALL_STORAGE)
    print("oil, small storage: k %.4g um2, S %.4g, C %.4g m3/MPa" % (
        OIL_SMALL_STORAGE["k"], OIL_SMALL_STORAGE["skin"], OIL_SMALL_STORAGE["c"]))
    write_gauge("oil-buildup-small-storage.txt", well, OIL_PI, [(0.0, OIL_RATE), (OIL_TP, 0.0)],
                OIL_END, 120, 1, "drawdown 48 h at 30 m3/d, buildup 72 h", spike=(30.0, 0.6))
    # The same well's drawdown of 100 h at 30 m3/d among producing neighbours,
    # whose interference lowers the pressure by 0.002 MPa/h: the multi-well
    # window's drift, on a quartz gauge (a tenth of the others' noise: the
    # drift's fit against the derivative's level over a decade takes in ten
    # times the noise of either).
    write_gauge("multi-well-drift.txt", well, OIL_PI, [(0.0, OIL_RATE)], MULTI_END, 150, 5,
                "drawdown 100 h at 30 m3/d, a drift of -%g MPa/h" % MULTI_DRIFT,
                drift=MULTI_DRIFT, noise=1e-4)
    write_rates("multi-well-drift-rates.txt", [(0.0, OIL_RATE)], MULTI_END)
    # And its buildup after 48 h at 30 m3/d, 72 h shut in, under the same drift:
    # the window with producing time.
    write_gauge("multi-well-drift-buildup.txt", well, OIL_PI, [(0.0, OIL_RATE), (OIL_TP, 0.0)],
                OIL_END, 120, 6, "drawdown 48 h at 30 m3/d, buildup 72 h, a drift of -%g MPa/h"
                % MULTI_DRIFT, drift=MULTI_DRIFT, noise=1e-4)
    well = Well(**FAULT)
    print("fault: k %.4g um2, S %.4g, C %.4g m3/MPa, fault at %.4g m" % (
        FAULT["k"], FAULT["skin"], FAULT["c"], FAULT["fault"]))
    write_gauge("fault-drawdown.txt", well, FAULT_PI, FAULT_RATES, FAULT_END, 200, 2,
                "drawdown 120 h at 40 m3/d, sealing fault at 20 m", first=FAULT_FIRST)
    write_rates("fault-drawdown-rates.txt", FAULT_RATES, FAULT_END)
    write_wedge()
    write_composite()
    well = Well(**MULTI)
    print("multi-rate: k %.4g um2, S %.4g, C %.4g m3/MPa" % (MULTI["k"], MULTI["skin"],
                                                              MULTI["c"]))
    write_gauge("multi-rate.txt", well, MULTI_PI, MULTI_RATES, MULTI_END, 50, 3,
                "four rates of 12 h, buildup 48 h")
    write_rates("multi-rate-rates.txt", MULTI_RATES, MULTI_END)
    well = Well(**INJECTION)
    print("injection: k %.4g um2, S %.4g, C %.4g m3/MPa" % (INJECTION["k"], INJECTION["skin"],
                                                             INJECTION["c"]))
    write_gauge("injection-falloff.txt", well, INJECTION_PI, INJECTION_RATES, INJECTION_END, 100,
                5, "injection 24 h at 50 m3/d, fall-off 48 h")
    write_rates("injection-falloff-rates.txt", INJECTION_RATES, INJECTION_END)
    well = Well(**SLUG)
    print("slug: k %.4g um2, S %.4g, C %.4g m3/MPa" % (SLUG["k"], SLUG["skin"], SLUG["c"]))
    write_slug("slug-test.txt", SLUG, SLUG_P0, SLUG_PI, SLUG_END, 120,
               "slug test from 12 MPa, pi 25 MPa, 4 h")
    # The period's mean inflow, C (pi - p0) over the record: the slug's own
    # analysis does not use it, but a flow period holds a rate.
    write_rates("slug-test-rates.txt", [(0.0, round(24 * SLUG["c"] * (SLUG_PI - SLUG_P0) / SLUG_END,
                                                     1))], SLUG_END)
    print("micro-injection: V %.4g m3, tp %.4g min, ISIP %.4g MPa, p* %.4g MPa, Gc %.4g, "
          "k %.4g mD" % (MICRO["V"], MICRO["tp"], MICRO["isip"], MICRO["pstar"], MICRO["Gc"],
                         MICRO["k_md"]))
    write_micro("micro-injection.txt", 8)
    write_rates("micro-injection-rates.txt",
                [(0.0, -MICRO["V"] * 1440 / MICRO["tp"]), (MICRO["tp"] / 60.0, 0.0)], MICRO_END)


# A drawdown of 200 h at 50 m3/d of a well in a closed rectangle of naturally
# fractured rock (Warren and Root's pseudo-steady interporosity flow, omega 0.1,
# lambda 1e-5): the storage, the fissures' radial flow, the transition, the
# total system's radial flow and, from about 30 h, the pseudo-steady decline
# of the closed rectangle, a unit slope on the log-log derivative. The sides
# lie 60, 80, 100 and 120 m from the well (a rectangle of 160 x 200 m, sides
# 1 and 3 facing each other). The well and its images inside storage and skin
# come from the reflection generator images.py (the rectangle's lattice by its
# modes, Talbot inversion), the metric constants and the noise as
# write_gauge's.
RECTANGLE = dict(k=0.02, skin=2.0, c=0.005, h=10.0, phi=0.2, mu=1.0, b=1.2, ct=1e-3, rw=0.1,
                 omega=0.1, lam=1e-5, sides=(60.0, 80.0, 100.0, 120.0))
RECTANGLE_PI, RECTANGLE_RATE, RECTANGLE_END = 30.0, 50.0, 200.0


def write_rectangle(name="closed-rectangle-drawdown.txt"):
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from oracles.images import coupled_curve, pss_dual_porosity

    w = RECTANGLE
    cd = 0.1592 * w["c"] / (w["phi"] * w["ct"] * w["h"] * w["rw"] ** 2)
    time_factor = 3.6 * w["k"] / (w["phi"] * w["mu"] * w["ct"] * w["rw"] ** 2)
    pressure_factor = 1.842e-3 * w["mu"] * w["b"] / (w["k"] * w["h"])
    times = sample_times([0.0], RECTANGLE_END, 150, first=0.001)
    pd = coupled_curve("rectangle", "NNNN", [d / w["rw"] for d in w["sides"]], cd, w["skin"],
                       [time_factor * t for t in times],
                       medium=pss_dual_porosity(w["omega"], w["lam"]))
    rng = random.Random(7)
    lines = ["Time(h) Pressure(MPa)", "%.6f %.6f" % (0.0, RECTANGLE_PI)]
    for t, p in zip(times, pd):
        drop = RECTANGLE_RATE * pressure_factor * p
        lines.append("%.6f %.6f" % (t, RECTANGLE_PI - drop + rng.gauss(0.0, 1e-3 * drop)))
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    write_rates("closed-rectangle-drawdown-rates.txt", [(0.0, RECTANGLE_RATE)], RECTANGLE_END)
    print("%s: closed rectangle drawdown, %d points, CD %.1f" % (path, len(times) + 1, cd))


def write_wedge():
    well = Well(**WEDGE)
    print("right-angle wedge: k %.4g um2, S %.4g, C %.4g m3/MPa, faults at %.4g and %.4g m" % (
        WEDGE["k"], WEDGE["skin"], WEDGE["c"], WEDGE["wedge"][1], WEDGE["wedge"][2]))
    write_gauge("wedge-drawdown.txt", well, FAULT_PI, FAULT_RATES, WEDGE_END, 200, 11,
                "drawdown 240 h at 40 m3/d, sealing faults at a right angle 20 m away",
                first=FAULT_FIRST)
    write_rates("wedge-drawdown-rates.txt", FAULT_RATES, WEDGE_END)
    well = Well(**WEDGE60)
    print("60-degree wedge: faults at %.4g and %.4g m" % (WEDGE60["wedge"][1], WEDGE60["wedge"][2]))
    write_gauge("wedge60-drawdown.txt", well, FAULT_PI, FAULT_RATES, WEDGE_END, 200, 12,
                "drawdown 240 h at 40 m3/d, sealing faults at 60 degrees 20 m away",
                first=FAULT_FIRST)
    well = Well(**WEDGE30)
    print("30-degree wedge: faults at %.4g and %.4g m, C %.4g m3/MPa" % (
        WEDGE30["wedge"][1], WEDGE30["wedge"][2], WEDGE30["c"]))
    write_gauge("wedge30-drawdown.txt", well, FAULT_PI, FAULT_RATES, WEDGE_END, 200, 13,
                "drawdown 240 h at 40 m3/d, sealing faults at 30 degrees 10 m away",
                first=FAULT_FIRST)


def write_composite():
    well = Well(**COMPOSITE)
    print("composite: inner zone %.4g m, mobility ratio %.4g" % COMPOSITE["composite"])
    write_gauge("composite-drawdown.txt", well, FAULT_PI, FAULT_RATES, WEDGE_END, 200, 14,
                "drawdown 240 h at 40 m3/d, radial composite of 30 m, mobility ratio 4",
                first=FAULT_FIRST)


def write_slug_only():
    write_slug("slug-test.txt", SLUG, SLUG_P0, SLUG_PI, SLUG_END, 120,
               "slug test from 12 MPa, pi 25 MPa, 4 h")


if __name__ == "__main__":
    if sys.argv[1:] == ["slug"]:
        write_slug_only()
    elif sys.argv[1:] == ["rectangle"]:
        write_rectangle()
    elif sys.argv[1:] == ["wedge"]:
        write_wedge()
    elif sys.argv[1:] == ["composite"]:
        write_composite()
    else:
        main()
