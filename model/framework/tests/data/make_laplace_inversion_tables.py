#!/usr/bin/python3
"""Reference tables for the Laplace inversion and rate superposition tests.

Run with Debian's Python (mpmath, scipy):  /usr/bin/python3 make_laplace_inversion_tables.py
Writes, beside this script:
  laplace_inversion_reference.csv  kernel,CD,S,tD,pD
      "storage_skin": the homogeneous reservoir with wellbore storage CD and skin S,
          pwD(s) = (K0(u) + S u K1(u)) / (s (u K1(u) + CD s (K0(u) + S u K1(u)))), u = sqrt(s),
          inverted by mpmath's Talbot method at 30 digits;
      "line_source": K0(sqrt(s))/s, whose inverse is E1(1/(4 tD))/2 exactly.
  superposition_reference.csv  x,pD
      two-rate history of the general superposition, line-source response:
      rate 20 m3/d from 0 to 10 h, then 5 m3/d; |q| = 20; one hour is one unit of tD.
  simulation_reference.csv  t,p
      pressure history (MPa) of the line-source model on the simulation's time grid
      (100 log-spaced points per interval) for the rate history
      T = 0, 5, 12, 20, 30 h with rates 20, 20, 8, 0 m3/d on the intervals; pi = 30 MPa,
      p = pi - 0.001842 mu B/(k h) sum dQ_i E1(1/(4 (t - T_i)))/2 with k = 0.01 um2,
      h = 10 m, mu = 1 mPa s, B = 1.2 and one hour one unit of tD.
"""
import csv
import math
import os

import mpmath as mp
from scipy.special import exp1

HERE = os.path.dirname(os.path.abspath(__file__))
mp.mp.dps = 30


def storage_skin(cd, skin):
    def f(s):
        u = mp.sqrt(s)
        k0 = mp.besselk(0, u)
        k1 = mp.besselk(1, u)
        num = k0 + skin * u * k1
        return num / (s * (u * k1 + cd * s * num))
    return f


def write_inversion():
    times = [0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6]
    rows = []
    for cd, skin in [(0.0, 0.0), (100.0, 2.0), (1000.0, 5.0)]:
        f = storage_skin(cd, skin)
        for t in times:
            rows.append(("storage_skin", cd, skin, t, mp.invertlaplace(f, t, method="talbot")))
    for t in [0.05, 0.1, 1, 10, 100, 1e3, 1e4]:
        rows.append(("line_source", 0.0, 0.0, t, mp.e1(1 / (4 * mp.mpf(t))) / 2))
    with open(os.path.join(HERE, "laplace_inversion_reference.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["kernel", "CD", "S", "tD", "pD"])
        for kernel, cd, skin, t, p in rows:
            w.writerow([kernel, repr(cd), repr(skin), repr(float(t)), mp.nstr(p, 17)])


def line_source(t):
    return 0.5 * exp1(1.0 / (4.0 * t)) if t > 0 else 0.0


def write_superposition():
    q1, q2, t1, qr = 20.0, 5.0, 10.0, 20.0
    with open(os.path.join(HERE, "superposition_reference.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["x", "pD"])
        for x in [0.5, 2.0, 9.9, 10.5, 12.0, 20.0, 30.0, 100.0]:
            p = q1 / qr * line_source(x)
            if x > t1:
                p += (q2 - q1) / qr * line_source(x - t1)
            w.writerow([repr(x), repr(p)])


def log_subdivide(n, t1, t2):
    """The simulation's grid rule: n log-spaced offsets from t1 (from 1e-5), D = t2 - t1,
    a hundredth of it for intervals of at most 1 h."""
    d = t2 - t1
    if d <= 1:
        d /= 100
    step = (math.log10(d) + 5) / n
    pts = [t1] + [t1 + 10 ** (-5 + (i - 1) * step) for i in range(2, n + 1)] + [t2]
    return pts


def write_simulation():
    T = [0.0, 5.0, 12.0, 20.0, 30.0]
    rates = [20.0, 20.0, 8.0, 0.0]  # rate of the interval that starts at T[i]
    k, h, mu, B, pi = 0.01, 10.0, 1.0, 1.2, 30.0
    scale = 0.001842 * mu * B / (k * h)
    changes = []
    previous = 0.0
    for ti, q in zip(T, rates):
        changes.append((ti, q - previous))
        previous = q
    grid = []
    for a, b in zip(T[:-1], T[1:]):
        pts = log_subdivide(100, a, b)
        if grid:
            pts = pts[1:]
        grid.extend(pts)
    with open(os.path.join(HERE, "simulation_reference.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["t", "p"])
        for t in grid:
            dp = sum(dq * line_source(t - ti) for ti, dq in changes if t > ti)
            w.writerow([repr(t), repr(pi - scale * dp)])


if __name__ == "__main__":
    write_inversion()
    write_superposition()
    write_simulation()
