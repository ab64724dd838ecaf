"""The two zones of different thickness of model32 (TModel3203, TModel3204)
solved by matching the zones' vertical modes across the zone boundary,
independently of the C++ (which takes real s, closed-form overlaps, an LDL^T
solve and Stehfest's inversion):

- the inner zone (thickness 1 in units of h, heights m .. m + 1 of the outer
  zone's 0 .. eta, m = (eta - 1)/2) holds the modes cos(n pi (z - m)), each
  a(r) = alpha K0(beta r) + B I0(beta r), beta = sqrt(s + (n pi/H1)^2), driven
  by the well (uniform flux over the open interval on the face r = 1) or by a
  uniform-flux fracture (its axisymmetric field q Ii(xf beta)/(xf beta) K0);
- the outer zone holds cos(j pi z/eta) K0(gamma r), gamma = sqrt((j pi/eta
  H2)^2 + s/M);
- at the zone boundary r = R the two faces meet over the heights both zones
  have, [max(0, m), min(eta, m + 1)]; the rest of either face is sealed. The
  flux over the common heights is expanded in the modes of the thinner zone
  (which span exactly that face), M dp2/dr = dp1/dr there, and the pressures
  are matched in the mean against the same modes: one complex linear system
  per s;
- the overlaps int cos(n pi (z - m)) cos(j pi z/eta) dz over the common heights
  by Gauss-Legendre quadrature (no closed form);
- SciPy's complex Bessel functions, NumPy's complex solve; the single zone's
  series and the strips' integrals from partial_media; storage and skin once,
  (V + S)/(s + CD s^2 (V + S)), inverted by mpmath's Talbot method.

The mode counts are those the C++ takes times a factor, 2 in the table
(`--check` prints the curves at factors 1 and 2 side by side: at the late level
they agree to 3e-4 with the outer zone thinner, 1e-7 with kv/kh 0.001).

`python3 -m oracles.zone_modes` (run from tools/) writes
model/families/model32/tests/data/zone_modes.csv; `... zone_modes gauge`
the scenario suite's drawdowns of two of its rows (write_gauges).
"""
import csv
import math
import multiprocessing
import os
import sys

import mpmath as mp
import numpy as np
from scipy.special import ive, kve

from .inversion import over_times
from .partial_media import DATA, _integral_i0_scaled, cylinder_of, mode_sum, strip


def _ie(order, z):
    """I_order(z) e^-z at complex z (SciPy's ive scales by e^-|Re z| only)."""
    return ive(order, z) * np.exp(abs(z.real) - z)


def counts(eta, radius, h1, xf, factor):
    """(inner modes, outer modes), times factor: with eta >= 1 the inner modes whose
    reflection reaches the source above 1e-6 as s falls to 0, at least 40, and
    the outer modes that span their heights; with eta < 1 the outer modes that
    span the heights of the inner modes reaching above 1e-12, at least 40, and
    the inner modes that resolve them three times over."""
    reach = 2 * radius - xf if xf > 0 else 2 * (radius - 1)
    reaching = math.ceil(13.85 * h1 / (math.pi * reach))
    if eta >= 1:
        inner = max(40, reaching)
        outer = math.ceil(1.5 * inner * eta) + 40
    else:
        outer = max(40, math.ceil(3 * reaching * eta))
        inner = max(reaching, math.ceil(3 * outer / eta) + 40)
    return int(inner * factor), int(outer * factor)


def overlaps(eta, inner, outer):
    """O[n, j] = int over the common heights of cos(n pi (z - m)) cos(j pi z/eta)."""
    m = (eta - 1) / 2
    lo, hi = max(0.0, m), min(eta, m + 1)
    # Gauss-Legendre nodes for the fastest oscillation, pi (inner + outer/eta), with room.
    nodes = int(3 * (inner + outer / eta) * (hi - lo)) + 64
    x, w = np.polynomial.legendre.leggauss(nodes)
    z = lo + (hi - lo) * (x + 1) / 2
    w = w * (hi - lo) / 2
    a = np.cos(np.outer(np.arange(inner) * np.pi, z - m))
    b = np.cos(np.outer(np.arange(outer) * np.pi / eta, z))
    return (a * w) @ b.T


def zones_laplace(values, fractured, factor=1.0):
    cd, skin = values["17.1"], values["17.2"]
    radius, eta, mobility = values["18.4"], values["19.2"], values["19.3"]
    h1, h2, b, zt = values["57.9"], values["58.0"], values["51.3"], values["51.1"]
    xf = values.get("52.6", 0.0) if fractured else 0.0
    m = (eta - 1) / 2
    z1, z2 = (zt - m) * h1, (zt + b - m) * h1
    inner, outer = counts(eta, radius, h1, xf, factor)
    o = overlaps(eta, inner, outer)
    n = np.arange(inner)
    psi = n * np.pi
    eps_n = np.where(n == 0, 1.0, 2.0)
    j = np.arange(outer)
    kappa = j * np.pi / eta
    eps_j = np.where(j == 0, 1.0, 2.0)
    # The flux coefficients of the source and the mean over the open interval.
    with np.errstate(divide="ignore", invalid="ignore"):
        mean = np.where(n == 0, 1.0, (np.sin(psi * (zt + b - m)) - np.sin(psi * (zt - m))) / (b * psi))
    q = eps_n * mean
    radial = strip(xf) if fractured else cylinder_of(1.0)

    def p(s):
        s = complex(s)
        v = mode_sum(s, h1, z1, z2, z1, z2, radial) / (xf if fractured else 1.0)
        beta = np.sqrt((psi / h1) ** 2 + s)
        x = radius * beta
        k0r, k1r, i0r, i1r = kve(0, x), kve(1, x), _ie(0, x), _ie(1, x)
        if fractured:
            ef = np.exp(-beta * (radius - xf))
            ii = np.array([_integral_i0_scaled(xf * bb) for bb in beta]) / (xf * beta)
            free = q * ii * k0r * ef
            free_flux = -q * ii * beta * k1r * ef
            impedance = i0r / (beta * i1r)
            # B = (f - f_free)/(beta I1(R beta)), read at the fracture's centre.
            read = np.exp(-beta * radius) / (beta * i1r)
        else:
            e = np.exp(-beta * (radius - 1))
            k1w, i1w = kve(1, beta), _ie(1, beta)
            free = q * k0r / (beta * k1w) * e
            free_flux = -q * k1r / k1w * e
            qh = i0r + i1w * k0r * e * e / k1w
            gh = beta * (i1r - i1w * k1r * e * e / k1w)
            impedance = qh / gh
            read = e / (gh * beta * k1w)
        # a_n(R) = c_n + D_n f_n, f_n = a_n'(R).
        c = free - impedance * free_flux
        gamma = np.sqrt((kappa / h2) ** 2 + s / mobility)
        z = kve(0, radius * gamma) / (mobility * gamma * kve(1, radius * gamma))
        if eta >= 1:
            # Unknown f_n: (c_k + D_k f_k)/eps_k + sum_n Y_kn f_n = 0.
            y = (o * (eps_j * z / eta)) @ o.T
            a = y + np.diag(impedance / eps_n)
            f = np.linalg.solve(a, -c / eps_n)
        else:
            # Unknown g_j, the flux cos(kappa_j z) over 0 .. eta; f_n = eps_n sum_j O_nj g_j.
            a = (o.T * (eps_n * impedance)) @ o + np.diag(eta * z / eps_j)
            g = np.linalg.solve(a, -(o.T @ c))
            f = eps_n * (o @ g)
        v += np.sum(mean * read * (f - free_flux))
        r = v + skin
        return mp.mpc(r / (s + cd * s * s * r))
    return p


def curve(values, fractured, times, factor=1.0):
    f = zones_laplace({k: float(x) for k, x in values.items()}, fractured, factor)

    def at(t):
        with mp.workdps(15):
            return float(mp.re(mp.invertlaplace(f, mp.mpf(t), method="talbot")))
    return over_times(at, times)


BASE = {"17.1": 100, "17.2": 1, "18.4": 20, "19.2": 0.5, "19.3": 2, "57.9": 200, "58.0": 200,
        "51.3": 0.4, "51.1": -0.1}
CASES = [
    # An outer zone a tenth as thick, the interval below its heights.
    ("AAAAAFAAAA", dict(BASE, **{"19.2": 0.1, "19.3": 5, "51.3": 0.5, "51.1": -0.45})),
    ("AAAAAFAAAA", BASE),
    ("AAAAAFAAAA", dict(BASE, **{"19.3": 0.3, "18.4": 50, "51.1": 0.2})),
    ("AAAAAFNAAA", dict(BASE, **{"52.6": 5})),
    # kv/kh 0.001 in a layer 50 well radii thick, the zone boundary 30 radii out.
    ("AAAAAFAAAA", dict(BASE, **{"18.4": 30, "19.2": 2, "19.3": 0.5, "57.9": 1581.14,
                                 "58.0": 1581.14, "51.3": 0.5, "51.1": 0.75})),
    ("AAAAAFAAAA", dict(BASE, **{"18.4": 30, "57.9": 1581.14, "58.0": 158.114})),
]
TIMES = [10, 1e3, 1e5, 1e7]
# The table's counts: twice the C++'s.
WRITTEN = 2.0


def _case_curve(case):
    code, values = case
    return curve(values, code == "AAAAAFNAAA", TIMES, WRITTEN)


def write():
    with multiprocessing.Pool(3) as pool:
        curves = pool.map(_case_curve, CASES)
    with open(os.path.join(DATA, "zone_modes.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD"])
        for (code, values), pds in zip(CASES, curves):
            for t, p in zip(TIMES, pds):
                w.writerow([code, " ".join(f"{k}={x}" for k, x in values.items()), repr(t), repr(p)])


def check():
    for code, values in CASES:
        a = curve(values, code == "AAAAAFNAAA", TIMES)
        b = curve(values, code == "AAAAAFNAAA", TIMES, factor=2.0)
        print(code, values, ["%.6g %.2e" % (x, abs(x - y) / abs(y)) for x, y in zip(a, b)])


# The scenario suite's drawdowns: the table's rows of the outer zone a tenth as
# thick and of kv/kh 0.001 in the inner zone as a user's well data gives them,
# rw 0.1 m, k1 0.05 um2, phi 0.18, mu 1 mPa s, ct 1e-3 1/MPa, B 1.2, 20 m3/d
# for 100 h from 30 MPa: tD = 1e5 t (h), so the record's times 0.01, 1 and
# 100 h are the table's tD 1e3, 1e5 and 1e7; h = H1 rw sqrt(kv1/k1), C = 2 pi
# phi ct h rw^2 CD, every length of the row times h. No noise: the points are
# the table's curve as the window reads it.
GAUGE_WELL = dict(rw=0.1, k=0.05, phi=0.18, mu=1.0, ct=1e-3, b=1.2)
GAUGE_PI, GAUGE_RATE, GAUGE_END = 30.0, 20.0, 100.0
GAUGES = [
    # name, row of CASES, inner kv/kh, points a decade
    ("zones-thinner-outer", 0, 1.0, 8),
    ("zones-anisotropic-inner", 5, 1e-3, 4),
]


def gauge_inputs(row, anisotropy):
    """The row's dimensionless values and the user's values of the well and the
    member: h (m), C (m3/MPa), k1, kv1, k2, kv2 (um2), R, the outer zone's
    thickness and the depth of the interval's start (m), b."""
    w = GAUGE_WELL
    values = CASES[row][1]
    # To the millimetre: the row's H1 1581.14 is sqrt(1000) 50 to 7e-7.
    h = round(values["57.9"] * w["rw"] * math.sqrt(anisotropy), 3)
    k2 = values["19.3"] * w["k"]
    scaled = values["58.0"] * w["rw"] / h  # sqrt(k2/kv2)
    user = dict(h=h, C=2 * math.pi * w["phi"] * w["ct"] * h * w["rw"] ** 2 * values["17.1"],
                k1=w["k"], kv1=w["k"] * anisotropy, k2=k2, kv2=k2 / scaled ** 2,
                S=values["17.2"], R=values["18.4"] * w["rw"], H2=values["19.2"] * h,
                b=values["51.3"], zt=values["51.1"] * h)
    return values, user


def write_gauges(names=None):
    from . import scenario_gauges as sg

    w = GAUGE_WELL
    time_factor = 3.6 * w["k"] / (w["phi"] * w["mu"] * w["ct"] * w["rw"] ** 2)
    assert abs(time_factor - 1e5) < 1e-6
    with open(os.path.join(DATA, "zone_modes.csv"), newline="") as f:
        table = list(csv.DictReader(f))
    for name, row, anisotropy, per_decade in GAUGES:
        if names and name not in names:
            continue
        values, user = gauge_inputs(row, anisotropy)
        times = sg.sample_times([0.0], GAUGE_END, 5 * per_decade + 1, first=0.001)
        pds = curve(values, False, [time_factor * t for t in times], WRITTEN)
        # The table's row at its tD 1e3, 1e5, 1e7: the same curve.
        code, text = CASES[row][0], " ".join(f"{k}={x}" for k, x in values.items())
        for line in table:
            t = float(line["x"]) / time_factor
            if line["code"] == code and line["values"] == text and t in times:
                got, want = pds[times.index(t)], float(line["pD"])
                assert abs(got - want) <= 1e-9 * want, (name, t, got, want)
        factor = 1.842e-3 * GAUGE_RATE * w["mu"] * w["b"] / (w["k"] * user["h"])
        lines = ["Time(h) Pressure(MPa)", "%.6f %.6f" % (0.0, GAUGE_PI)]
        lines += ["%.6f %.6f" % (t, GAUGE_PI - factor * pd) for t, pd in zip(times, pds)]
        with open(os.path.join(sg.OUT, name + ".txt"), "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")
        sg.write_rates(name + "-rates.txt", [(0.0, GAUGE_RATE)], GAUGE_END)
        print(name, {k: float("%.7g" % v) for k, v in user.items()},
              "late drop %.6f MPa" % (factor * pds[-1]))


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        check()
    elif sys.argv[1:2] == ["gauge"]:
        write_gauges(sys.argv[2:])
    else:
        write()
