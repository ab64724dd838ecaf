#!/usr/bin/python3
"""An independent gauge generator: a well's pressure record computed from the
physics written here, never from the program's model code, with the noise a
gauge has.

Units (the program's internal ones): k in um2, h, rw, re, xf and distances in
m, t in h, p in MPa, q in m3/d (positive produced, negative injected), mu in
mPa s, Ct in 1/MPa, C in m3/MPa, B in m3/m3. Converted from SI here:

    tD = 3.6 k t / (phi mu Ct L^2)              (L = rw, or xf for a fracture)
    dp = q B mu / (2 pi 86.4 k h) pD            (1 / (2 pi 86.4) = 1.842e-3)
    CD = C / (2 pi phi Ct h L^2)

Reservoir responses, in Laplace space on tD (s its variable), each written
as P(s) = s pbar(s), the transform of the well's step response multiplied by s,
before storage:

    line-source    the line source:               P = K0(r)            r = sqrt(s)
    homogeneous    the finite wellbore (van Everdingen and Hurst):
                                                  P = K0(r) / (r K1(r))
    fault          the finite wellbore and the line source of its image across
                   a sealing fault at distance d:  P += K0(2 dD r)
    circle         the finite wellbore at the centre of a closed circle re:
                   P = (K0(r) I1(R) + I0(r) K1(R)) / (r (K1(r) I1(R) - I1(r) K1(R))),
                   R = reD r (scaled Bessel functions keep it finite)
    dual           Warren and Root: r = sqrt(s f(s)) in the homogeneous or
                   line-source form, f the interporosity transfer function:
                   pseudo-steady  f = (omega (1 - omega) s + lambda)
                                      / ((1 - omega) s + lambda)
                   slab           f = omega + sqrt(lambda (1 - omega) / (3 s)) tanh(x),
                                  x = sqrt(3 (1 - omega) s / lambda)
                   sphere         f = omega + lambda / (5 s) (x coth x - 1),
                                  x = sqrt(15 (1 - omega) s / lambda)
    fracture       a vertical fracture of half-length xf (x in xf, tD and CD
                   on xf) by its own source integral: the wing [0, 1] cut into
                   segments graded towards the tip, a uniform flux Q_j on each;
                   the reservoir pressure at the segment midpoints
                       s p(x_i) = 1/2 sum_j Q_j int_seg_j (K0(|x_i - x'| r) + K0((x_i + x') r)) dx'
                   (int K0 in closed form from Ki(z) = int_0^z K0: its series
                   below |z| = 2, pi/2 less its tail beyond), the fracture-face
                   skin Sfs adding Sfs Q_i at the face, and the well pressure
                       uniform-flux  Q_j = 1, the pressure at the well (x = 0);
                       infinite      the same pressure P on every segment;
                       FcD           P = s p(x_i) + Sfs Q_i + pi / FcD (x_i - int_0^x_i int_0^x' Q)
                                     (Cinco-Ley's fracture flow), sum_j Q_j dx_j = 1;
                   with face_skin_form "well" the skin is a drop Sfs at the
                   well instead (a choked fracture, P + Sfs). The face skin
                   spread over a conductive fracture's face costs more than
                   that once the flux gathers at the tips: on the infinite-
                   conductivity fracture its late share of pD is 1.148 Sfs at
                   Sfs = 0.5 and 1.088 Sfs at Sfs = 1.

Skin: in the infinitesimal form of van Everdingen and Hurst (the default) it is
a pressure drop at the sand face, P + S; in the effective-radius form
(skin_form "effective") the finite wellbore is taken on rw e^-S, r -> r e^-S in
the well's own term (the images stay on the true distances); as a zone
(skin_form "zone", the homogeneous and fault models) it is a real ring of
permeability ks from rw to skin_radius rs around the well, ks given by Hawkins'
S = (k / ks - 1) ln(rs / rw) (so a negative skin stays physical, which the
infinitesimal one does not under storage), the same phi Ct in both:
    P = (K0(a) + g I0(a)) / ((a / M) (K1(a) - g I1(a))),   a = r sqrt(M), M = k / ks,
    g = I0-coefficient over K0-coefficient from the ring's two conditions at rsD
        (equal pressures and fluxes with the outer C K0(r rsD)).
Storage: pwD(s) = (P + S) / (s (1 + CD s (P + S))).

Inversion: mpmath's Talbot (default) or de Hoog at 15 digits on the double
precision kernels (about 1e-12 of pD on the line source; Stehfest would need
kernels at 40 digits, and is the program's own method); the fracture's step
response is inverted once on a grid of 16 points a decade and read between by
a cubic spline in ln tD (its kernel costs a linear solve).

The record: p(t) = pi - sum_j (q_j - q_j-1) B mu / (2 pi 86.4 k h) pwD(tD(t - t_j-1))
over the rate changes before t: any rate history, at any sample times (a rate
change may fall between two samples). Gauge noise: sample i is

    p_i + (sigma + relative |p_i - p_start|) e_i,    rounded to `resolution`,

p_start the pressure at the start of the sample's flow period, e_i standard
normal from numpy's generator with `seed`, or an AR(1) sequence with
correlation `ar1` between consecutive samples (e_i = a e_i-1 + sqrt(1 - a^2)
z_i); `outliers` samples (chosen with the same seed, none among the first
five of a period) moved by +-(0.5 to 1.5) `outlier_size` MPa.

A slug test (slug_ratio): the normalised pressure (pi - pw) / (pi - p0) of
Ramey and Agarwal, CD s pwD(s) inverted, for any of the well models above.

Command line: a case as JSON (a file, or "-" for standard input) to a gauge
file of "Time(h) Pressure(MPa)" lines and, with --rates FILE, the rate file of
the data manager ("hours m3/d" lines, each the rate of the period that ends at
its time):

    /usr/bin/python3 tools/oracles/gauges.py case.json -o gauge.txt --rates rates.txt

    {"model": "homogeneous", "k": 0.05, "skin": 3, "C": 0.1, "pi": 30,
     "well": {"phi": 0.1, "miu": 1, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10},
     "rates": [[24, 50], [96, 0]],            (each period's end (h) and rate)
     "samples": {"first": 0.002, "per_decade": 24}   (log-spaced in each period)
                or {"every": 0.25}  or  [t1, t2, ...],
     "noise": {"seed": 1, "sigma": 5e-4, "relative": 1e-3, "resolution": 1e-5,
               "ar1": 0.8, "outliers": 3, "outlier_size": 0.05}}

Other keys by model: skin_form, fault_distance, re, omega, lambda,
interporosity (pseudo-steady, slab, sphere), well_form (finite, line-source)
for dual, xf, conductivity (uniform-flux, infinite, or FcD as a number),
face_skin, face_skin_form (face, well), segments; method (talbot, dehoog).
"""
import argparse
import bisect
import json
import math
import sys

import mpmath as mp
import numpy as np
from scipy.interpolate import CubicSpline
from scipy.special import exp1, ive, kve

PRESSURE_UNIT = 1.0 / (2 * math.pi * 86.4)  # MPa per (m3/d m3/m3 mPa s / (um2 m))
TIME_UNIT = 3.6  # tD per (um2 h / (mPa s 1/MPa m2))
EULER = 0.5772156649015329
MODELS = ("line-source", "homogeneous", "fault", "circle", "dual", "fracture")

# ---- Special functions ---------------------------------------------------------------


def k0(z):
    return kve(0, z) * np.exp(-z)


def k1(z):
    return kve(1, z) * np.exp(-z)


_KI_TERMS = 40
_LAGUERRE = np.polynomial.laguerre.laggauss(40)


def ki(z):
    """Ki(z) = int_0^z K0(t) dt for complex z with Re z > 0 (an array): its power
    series for |z| < 2, else pi/2 less int_0^inf K0(z + t) dt (a path parallel
    to the real axis, Gauss-Laguerre on the scaled K0)."""
    z = np.asarray(z, dtype=complex)
    out = np.zeros_like(z)
    small = (np.abs(z) < 2) & (z != 0)
    zs = z[small]
    if zs.size:
        total = np.zeros_like(zs)
        term = zs.copy()  # z^(2k+1) / (4^k (k!)^2)
        harmonic = 0.0
        log = np.log(zs / 2) + EULER
        for k in range(_KI_TERMS):
            if k:
                harmonic += 1.0 / k
                term = term * zs * zs / (4.0 * k * k)
            total += term / (2 * k + 1) * (harmonic + 1.0 / (2 * k + 1) - log)
        out[small] = total
    large = np.abs(z) >= 2
    zl = z[large]
    if zl.size:
        nodes, weights = _LAGUERRE
        tail = (kve(0, zl[:, None] + nodes[None, :]) * weights[None, :]).sum(axis=1)
        out[large] = np.pi / 2 - np.exp(-zl) * tail
    return out


def line_source_pd(rd, td):
    """The line source's dimensionless pressure in real time, 1/2 E1(rD^2 / (4 tD))
    (-1/2 Ei(-x) in the textbooks' notation)."""
    return 0.5 * exp1(np.asarray(rd, dtype=float) ** 2 / (4 * np.asarray(td, dtype=float)))


# ---- Reservoir responses P(s) = s pbar(s) ---------------------------------------------


def finite_well(r):
    """The finite wellbore's K0(r) / (r K1(r)) from scaled functions."""
    return kve(0, r) / (r * kve(1, r))


def ring_well(r, red, m):
    """The finite wellbore inside a ring of mobility 1 / m out to rsD = red (the
    zone skin of the module's head), from scaled Bessel functions."""
    a = r * np.sqrt(m)
    outer = kve(1, r * red) / kve(0, r * red)  # K1 / K0 of the outer zone at rsD
    num = (a / m) * kve(1, a * red) - r * outer * kve(0, a * red)
    den = (a / m) * ive(1, a * red) + r * outer * ive(0, a * red)
    g = num / den * np.exp((a + np.real(a)) * (1 - red))
    return (kve(0, a) + g * ive(0, a)) / ((a / m) * (kve(1, a) - g * ive(1, a)))


def transfer(case, s):
    om = case["omega"]
    lam = case["lambda"]
    kind = case.get("interporosity", "pseudo-steady")
    if kind == "pseudo-steady":
        return (om * (1 - om) * s + lam) / ((1 - om) * s + lam)
    if kind == "slab":
        x = np.sqrt(3 * (1 - om) * s / lam)
        return om + np.sqrt(lam * (1 - om) / (3 * s)) * np.tanh(x)
    if kind == "sphere":
        x = np.sqrt(15 * (1 - om) * s / lam)
        return om + lam / (5 * s) * (x / np.tanh(x) - 1)
    raise ValueError(f"interporosity {kind!r}: pseudo-steady, slab or sphere")


class Kernel:
    """A case's pwD(s) on its own tD, the factor tf of tD per hour and the length
    the dimensionless variables are taken on."""

    def __init__(self, case):
        model = case["model"]
        if model not in MODELS:
            raise ValueError(f"model {model!r}: one of {', '.join(MODELS)}")
        well = case["well"]
        self.case = case
        self.model = model
        self.length = case["xf"] if model == "fracture" else well["rw"]
        self.tf = TIME_UNIT * case["k"] / (well["phi"] * well["miu"] * well["Ct"] * self.length**2)
        self.cd = case.get("C", 0.0) / (2 * math.pi * well["phi"] * well["Ct"] * well["h"] *
                                        self.length**2)
        self.skin = 0.0 if model == "fracture" else case.get("skin", 0.0)
        form = case.get("skin_form", "infinitesimal")
        if form not in ("infinitesimal", "effective", "zone"):
            raise ValueError(f"skin_form {form!r}: infinitesimal, effective or zone")
        self.effective = form == "effective"
        if form == "infinitesimal" and self.skin < 0 and self.cd > 0:
            # P + S < 0 at large s: a pole of the storage term in the right
            # half-plane, a response that grows without end.
            raise ValueError(f"a skin of {self.skin} in the infinitesimal form under storage "
                             "has no physical response: take skin_form zone or effective")
        self.zone = None
        if form == "zone":
            if model not in ("homogeneous", "fault"):
                raise ValueError("skin_form 'zone' is for the homogeneous and fault models")
            red = case["skin_radius"] / well["rw"]
            ratio = 1 + self.skin / math.log(red)
            if not red > 1 or not ratio > 0:
                raise ValueError(f"a skin of {self.skin} needs a zone wider than rw e^-S")
            self.zone = (red, ratio)
        if model == "fracture":
            self.fracture = FractureKernel(case)

    def reservoir(self, s):
        """P(s) with the skin (P + S, or the effective radius)."""
        case = self.case
        rw = case["well"]["rw"]
        if self.model == "fracture":
            return self.fracture(s)
        f = transfer(case, s) if self.model == "dual" else 1.0
        r = np.sqrt(s * f)
        scale = math.exp(-self.skin) if self.effective else 1.0
        add = 0.0 if self.effective else self.skin
        u = r * scale
        if self.model == "line-source" or case.get("well_form") == "line-source":
            return k0(u) + add
        if self.model == "circle":
            big = case["re"] / rw * r
            # K0(u) I1(R) + I0(u) K1(R) over u (K1(u) I1(R) - I1(u) K1(R)), divided
            # through by K0(u) I1(R) in scaled functions: the factor of the
            # second terms is e^(u + Re u - R - Re R), below 1.
            ratio = np.exp(u + np.real(u) - big - np.real(big))
            num = kve(0, u) * ive(1, big) + ive(0, u) * kve(1, big) * ratio
            den = u * (kve(1, u) * ive(1, big) - ive(1, u) * kve(1, big) * ratio)
            return num / den + add
        p = finite_well(u) + add if self.zone is None else ring_well(r, *self.zone)
        if self.model == "fault":
            p = p + k0(2 * case["fault_distance"] / rw * r)
        return p

    def __call__(self, s):
        p = self.reservoir(s)
        return p / (s * (1 + self.cd * s * p))


class FractureMesh:
    """One wing of the fracture cut into n segments and its linear system (see
    the module's head): conductivity "uniform-flux", "infinite" or FcD, face
    skin Sfs."""

    def __init__(self, n, conductivity, face_skin):
        self.conductivity = conductivity
        self.face_skin = face_skin
        # Edges graded towards the tip, where the flux of a conductive fracture
        # grows like 1 / sqrt(1 - x^2).
        self.edges = 0.5 * (1 - np.cos(np.pi * np.arange(n + 1) / n))
        self.width = np.diff(self.edges)
        self.mid = 0.5 * (self.edges[1:] + self.edges[:-1])
        if conductivity == "uniform-flux":
            self.mid = np.array([0.0])
        # int_0^x int_0^x' Q over the midpoints, per unit Q_j.
        a, b = self.edges[:-1], self.edges[1:]
        x = self.mid[:, None]
        self.double = np.where(x >= b, self.width * (x - b) + 0.5 * self.width**2,
                               np.where(x > a, 0.5 * (x - a)**2, 0.0))

    def integrals(self, r):
        """G_ij = int_seg_j K0(|x_i - x'| r) + K0((x_i + x') r) dx' for one r."""
        x = self.mid[:, None]
        e = self.edges[None, :]
        near = x - e
        direct = np.sign(-near) * ki(np.abs(near) * r) / r
        image = ki((x + e) * r) / r
        return np.diff(direct, axis=1) + np.diff(image, axis=1)

    def __call__(self, r):
        g = 0.5 * self.integrals(r)
        n = len(self.width)
        if self.conductivity == "uniform-flux":
            return complex(g.sum() + self.face_skin)
        a = np.zeros((n + 1, n + 1), dtype=complex)
        a[:n, :n] = g + self.face_skin * np.eye(n)
        rhs = np.zeros(n + 1, dtype=complex)
        if self.conductivity != "infinite":
            c = math.pi / float(self.conductivity)
            a[:n, :n] -= c * self.double
            rhs[:n] = -c * self.mid
        a[:n, n] = -1.0
        a[n, :n] = self.width
        rhs[n] = 1.0
        return complex(np.linalg.solve(a, rhs)[n])


class FractureKernel:
    """The vertical fracture's P(s) by its source integral on `segments`
    segments, extrapolated with the mesh of half as many (the error of the
    piecewise-uniform flux falls as the square of the segments' width; the
    uniform flux needs no mesh)."""

    def __init__(self, case):
        n = case.get("segments", 40)
        conductivity = case.get("conductivity", "infinite")
        face_skin = case.get("face_skin", 0.0)
        form = case.get("face_skin_form", "face")
        if form not in ("face", "well"):
            raise ValueError(f"face_skin_form {form!r}: face or well")
        self.at_well = face_skin if form == "well" else 0.0
        if form == "well":
            face_skin = 0.0
        self.fine = FractureMesh(n, conductivity, face_skin)
        self.coarse = None if conductivity == "uniform-flux" else FractureMesh(
            n // 2, conductivity, face_skin)

    def __call__(self, s):
        if np.ndim(s):
            return np.array([self(v) for v in np.ravel(s)]).reshape(np.shape(s))
        r = np.sqrt(complex(s))
        fine = self.fine(r)
        if self.coarse is None:
            return fine + self.at_well
        return fine + (fine - self.coarse(r)) / 3 + self.at_well


# ---- Inversion ----------------------------------------------------------------------


def invert(kernel, tds, method="talbot"):
    """pwD at each tD of tds by mpmath's inversion of the kernel."""
    if method not in ("talbot", "dehoog"):
        raise ValueError(f"method {method!r}: talbot or dehoog")

    def f(s):
        return mp.mpc(complex(kernel(complex(s))))

    out = []
    with mp.workdps(15):
        for td in tds:
            out.append(float(mp.re(mp.invertlaplace(f, mp.mpf(float(td)), method=method))))
    return np.array(out)


def step_response(case, hours, method=None):
    """pwD of the case at elapsed times (h), by inversion at each time or, for
    the fracture, on a grid read between by a spline in ln tD."""
    kernel = Kernel(case)
    method = method or case.get("method", "talbot")
    hours = np.asarray(hours, dtype=float)
    td = kernel.tf * hours
    if kernel.model != "fracture" or td.size < 40:
        return invert(kernel, td, method)
    lo, hi = math.log10(td.min()) - 0.1, math.log10(td.max()) + 0.1
    grid = np.logspace(lo, hi, int(math.ceil(16 * (hi - lo))) + 1)
    spline = CubicSpline(np.log(grid), invert(kernel, grid, method))
    return spline(np.log(td))


# ---- The record -------------------------------------------------------------------------


def period_starts(rates):
    return [0.0] + [float(end) for end, _ in rates[:-1]]


def sample_times(rates, samples):
    """The record's times: a list as given, {"every": dt} from dt on, or
    {"first": t0, "per_decade": n} log-spaced in each period from t0 after its
    start to its end."""
    if isinstance(samples, list):
        return np.array(samples, dtype=float)
    end = float(rates[-1][0])
    if "every" in samples:
        step = samples["every"]
        return step * np.arange(1, int(math.floor(end / step + 1e-9)) + 1)
    first, per = samples.get("first", 0.002), samples.get("per_decade", 24)
    out = []
    for start, (stop, _) in zip(period_starts(rates), rates):
        span = stop - start
        n = max(2, int(round(per * math.log10(span / first))))
        out.extend(start + first * (span / first)**(np.arange(n + 1) / n))
    return np.array(out)


def pressure_unit(case):
    well = case["well"]
    return PRESSURE_UNIT * well["B"] * well["miu"] / (case["k"] * well["h"])


def pressure_history(case, times, method=None):
    """The clean record p(t) (MPa) by superposition of the step response over the
    rate history; samples at or before t = 0 read pi."""
    times = np.asarray(times, dtype=float)
    rates = case["rates"]
    starts = period_starts(rates)
    steps = []
    before = 0.0
    for start, (_, rate) in zip(starts, rates):
        if rate != before:
            steps.append((start, rate - before))
        before = rate
    elapsed = sorted({round(float(t - start), 12) for t in times for start, _ in steps
                      if t > start})
    values = dict(zip(elapsed, step_response(case, elapsed, method))) if elapsed else {}
    drop = np.zeros_like(times)
    for k, t in enumerate(times):
        for start, change in steps:
            if t > start:
                drop[k] += change * values[round(float(t - start), 12)]
    return case["pi"] - pressure_unit(case) * drop


def add_noise(times, clean, rates, noise, pi):
    """The gauge's reading of a clean record (see the module's head)."""
    noise = noise or {}
    rng = np.random.default_rng(noise.get("seed", 0))
    n = len(clean)
    z = rng.standard_normal(n)
    a = noise.get("ar1", 0.0)
    if a:
        e = np.empty(n)
        e[0] = z[0]
        for i in range(1, n):
            e[i] = a * e[i - 1] + math.sqrt(1 - a * a) * z[i]
        z = e
    starts = period_starts(rates)
    period = np.array([bisect.bisect_left(starts, t) - 1 for t in times])
    period = np.maximum(period, 0)
    first = {}
    for i, j in enumerate(period):
        first.setdefault(j, i)
    start_p = np.array([pi if j == 0 or first[j] == 0 else clean[first[j] - 1] for j in period])
    sd = noise.get("sigma", 0.0) + noise.get("relative", 0.0) * np.abs(clean - start_p)
    out = clean + sd * z
    count = noise.get("outliers", 0)
    if count:
        allowed = [i for i in range(n) if i - first[period[i]] >= 5]
        picks = rng.choice(allowed, size=count, replace=False)
        size = noise["outlier_size"]
        out[picks] += rng.choice([-1.0, 1.0], size=count) * size * rng.uniform(0.5, 1.5, count)
    step = noise.get("resolution", 0.0)
    if step:
        out = np.round(out / step) * step
    return out


def slug_ratio(case, hours, method=None):
    """A slug test's normalised pressure (pi - pw) / (pi - p0) at elapsed times
    (h) after the string is opened at p0 (Ramey and Agarwal): CD s pwD(s), the
    constant-rate response's time derivative times CD, 1 at the opening and
    falling to 0; any of the well models and skin forms."""
    kernel = Kernel(case)
    td = kernel.tf * np.asarray(hours, dtype=float)
    return invert(lambda s: kernel.cd * s * kernel(s), td, method or case.get("method", "talbot"))


def gauge(case, method=None):
    """(times, clean pressures, gauge readings) of a case."""
    times = sample_times(case["rates"], case.get("samples", {}))
    clean = pressure_history(case, times, method)
    return times, clean, add_noise(times, clean, case["rates"], case.get("noise"), case["pi"])


def write_gauge(path, times, pressures):
    rows = ["Time(h) Pressure(MPa)"] + [f"{t:.9f} {p:.6f}" for t, p in zip(times, pressures)]
    with open(path, "w") as f:
        f.write("\n".join(rows) + "\n")


def write_rates(path, rates):
    rows = ["0 0"] + [f"{end:g} {rate:g}" for end, rate in rates]
    with open(path, "w") as f:
        f.write("\n".join(rows) + "\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("case", help="the case as JSON, a file or - for standard input")
    parser.add_argument("-o", "--out", help="the gauge file (default standard output)")
    parser.add_argument("--rates", help="also write the rate file here")
    parser.add_argument("--clean", action="store_true", help="the record without noise")
    args = parser.parse_args(argv)
    text = sys.stdin.read() if args.case == "-" else open(args.case).read()
    case = json.loads(text)
    times, clean, noisy = gauge(case)
    pressures = clean if args.clean else noisy
    if args.out:
        write_gauge(args.out, times, pressures)
    else:
        print("Time(h) Pressure(MPa)")
        for t, p in zip(times, pressures):
            print(f"{t:.9f} {p:.6f}")
    if args.rates:
        write_rates(args.rates, case["rates"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
