"""The point-matched series of the two zones of different thickness as first
written for the member (each inner vertical mode matched at the middle of the
open interval to its projection on the outer zone's modes, the outer mode count
from a table of the thickness ratio and the zone radius plus five, the inner
count from the penetration ratio, N = floor(80.74 - 239 b + 249.7 b^2 - 72.28
b^3) + 1, the pressure read at the interval's middle, pi taken as 3.1415926)
against the modes matched across the whole boundary (zone_modes.csv, the
oracle the member is held to), the series inverted by mpmath's Talbot method.

Where the outer zone is twice as thick and kv/kh is 0.001 in both zones (eta 2,
M 0.5, R 30, H1 = H2 = 1581.14, b 0.5), the series as written lies 6.9 % above
the matched modes at tD 1e7: reading each mode at the interval's middle rather
than as its mean over the interval puts it 8 % above, its 15 inner modes 0.6 %
below and its 10 outer modes 0.9 % below. Read as the mean, with 400 inner and
50 outer modes, its coupling holds to 0.02 % from tD 1e3 to 1e7. Where the
outer zone is thinner it passes flux through heights the outer zone does not
have: 60 % below at eta 0.1, 7 % at eta 0.5 and 47 % at eta 0.5 with kv/kh
0.001 inside, whatever its counts (the member matches the modes across the
boundary there)."""
import csv
import math
import os
import sys

import mpmath as mp
import numpy as np
import pytest
from scipy.special import iv, kv

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

from oracles import zone_modes as zm  # noqa: E402

# The outer modes' table: rows the thickness ratios, columns the zone radii.
RATIOS = [0.1, 0.5, 1, 5, 10, 15, 20]
RADII = [2, 20, 100, 200]
COUNTS = [[1, 1, 1, 1], [7, 1, 1, 1], [13, 3, 1, 1], [60, 13, 8, 6], [100, 25, 13, 8],
          [120, 40, 22, 13], [150, 55, 30, 20]]
# Pi as the series' eigenvalues take it.
PI = 3.1415926


def outer_mode_count(eta, radius):
    """The table interpolated: below the first ratio 1; in the first row interval
    that holds eta, linearly in eta on the last column beyond its radius, else
    bilinearly in the first column interval that holds the radius; a zero value
    goes on to the next row interval; none found 0."""
    if eta < RATIOS[0]:
        return 1.0
    for i in range(len(RATIOS) - 1):
        if not RATIOS[i] <= eta <= RATIOS[i + 1]:
            continue
        f = (eta - RATIOS[i]) / (RATIOS[i + 1] - RATIOS[i])
        row = [a + (b - a) * f for a, b in zip(COUNTS[i], COUNTS[i + 1])]
        if radius > RADII[-1]:
            value = row[-1]
        else:
            value = next((row[j] + (row[j + 1] - row[j]) * (radius - RADII[j])
                          / (RADII[j + 1] - RADII[j])
                          for j in range(len(RADII) - 1) if RADII[j] <= radius <= RADII[j + 1]),
                         0.0)
        if value != 0:
            return value
    return 0.0


def series_laplace(values, inner=None, outer=None, mean=False):
    """The series' well pressure with storage and skin at (complex) s; the
    couplings are formed where |R sqrt(s)| and |R beta_n| are at most 25. With
    inner or outer, that many inner or outer modes; with mean, each mode's pressure is read as
    its mean over the open interval rather than at its middle."""
    cd, skin = values["17.1"], values["17.2"]
    radius, eta, mobility = values["18.4"], values["19.2"], values["19.3"]
    h1, h2, b, zt = values["57.9"], values["58.0"], values["51.3"], values["51.1"]
    if inner is None:
        inner = math.floor(80.74 - 239 * b + 249.7 * b ** 2 - 72.28 * b ** 3) + 1
    if outer is None:
        outer = math.floor(outer_mode_count(eta, radius)) + 5
    zb = zt + b
    zm_ = (zt + zb) / 2
    m = eta / 2 - 0.5
    psi = np.arange(1, inner + 1) * PI
    kappa = np.arange(1, outer + 1) * PI / eta

    def ratio(x):
        return kv(1, x) / kv(0, x)

    def p(s):
        s = complex(s)
        rs = np.sqrt(s)
        gamma = np.sqrt(kappa ** 2 / h2 ** 2 + s / mobility)
        if abs(radius * rs) <= 25:
            sigma = np.sqrt(s / mobility)
            c0 = rs / (ratio(radius * sigma) * eta * mobility * sigma)
            s0 = c0 + np.sum(2 * rs * np.cos(kappa * zm_) * (np.sin(kappa * (m + 1))
                             - np.sin(kappa * m)) / (mobility * gamma * ratio(radius * gamma)
                                                     * eta * kappa))
            x = radius * rs
            b0 = (kv(1, x) * s0 - kv(0, x)) / (iv(0, x) + iv(1, x) * s0)
            p0 = (iv(0, rs) * b0 + kv(0, rs)) * (b / s) / (rs * kv(1, rs) - rs * iv(1, rs) * b0)
        else:
            p0 = b / (s * rs * ratio(rs))
        total = p0
        for n in psi:
            beta = np.sqrt(s + n ** 2 / h1 ** 2)
            drive = np.sin(n * (m - zt)) - np.sin(n * (m - zb))
            read = drive / (b * n) if mean else np.cos(n * (m - zm_))
            g = 2 * drive * read / (s * n)
            if abs(radius * beta) > 25:
                total += g / (beta * ratio(beta))
                continue
            front = np.cos(kappa * zm_) * beta / (mobility * gamma * ratio(radius * gamma))
            same = n == kappa
            with np.errstate(divide="ignore", invalid="ignore"):
                general = 2 * front * (kappa * (np.sin(kappa * m) - np.sin(kappa * (m + 1))
                                                * np.cos(n)) + n * np.sin(n)
                                       * np.cos(kappa * (m + 1))) / (eta * (n ** 2 - kappa ** 2))
            coinciding = front * (np.sin((m + 2) * n) - np.sin(m * n) + 2 * n * np.cos(m * n)) \
                / (2 * eta * n)
            sn = np.sum(np.where(same, coinciding, general))
            cn = np.cos(n * (m - zm_))
            x = radius * beta
            bn = (kv(1, x) * sn - cn * kv(0, x)) / (iv(1, x) * sn + cn * iv(0, x))
            total += g * (kv(0, beta) + iv(0, beta) * bn) / (beta * kv(1, beta)
                                                             - beta * iv(1, beta) * bn)
        v = total / b
        return mp.mpc((skin + s * v) / (s + cd * s * s * (skin + s * v)))
    return p


def series_pd(values, t, **how):
    f = series_laplace(values, **how)
    with mp.workdps(15):
        return float(mp.re(mp.invertlaplace(f, mp.mpf(t), method="talbot")))


def table():
    """The matched modes' curves (zone_modes.csv): (code, values text, tD) -> pD."""
    with open(os.path.join(zm.DATA, "zone_modes.csv"), newline="") as f:
        return {(r["code"], r["values"], float(r["x"])): float(r["pD"]) for r in csv.DictReader(f)}


def case_text(values):
    return " ".join(f"{k}={x}" for k, x in values.items())


@pytest.mark.parametrize("eta, radius, count", [
    (0.05, 7, 1), (1, 20, 3), (1, 10, 8 + 5 / 9), (2, 50, 4.46875), (3, 300, 3.5), (25, 50, 0),
    (1, 1, 0)])
def test_outer_mode_count(eta, radius, count):
    assert outer_mode_count(eta, radius) == pytest.approx(count, rel=1e-12, abs=1e-12)


# The matched modes' row of the outer zone twice as thick, kv/kh 0.001 in both.
THICKER = zm.CASES[4]
# The series read as the mean over the open interval, with the modes it needs.
SOUND = dict(mean=True, inner=400, outer=50)


def departure(case, t, **how):
    code, values = case
    want = table()[(code, case_text(values), float(t))]
    return series_pd(values, t, **how) / want - 1


@pytest.mark.parametrize("t", [1e3, 1e5, 1e7])
def test_series_holds_where_the_outer_zone_is_thicker(t):
    assert abs(departure(THICKER, t, **SOUND)) <= 3e-3


def test_series_as_written_misreads_the_interval():
    # Read at the interval's middle with its own counts: 6.9 % above at tD 1e7.
    assert departure(THICKER, 1e7) > 0.05
    # Its counts alone: 1.5 % below once read as the mean.
    assert -0.02 < departure(THICKER, 1e7, mean=True) < -3e-3


@pytest.mark.parametrize("row", [0, 1, 5])
def test_series_misses_the_sealed_faces_of_a_thinner_outer_zone(row):
    # eta 0.1, eta 0.5, eta 0.5 with kv/kh 0.001 inside: 60, 7 and 47 % below.
    assert departure(zm.CASES[row], 1e7, **SOUND) < -0.05
