#!/usr/bin/env python3
"""Writes fault_buildup.csv, the synthetic test of the match tool's tests (run
from this folder with Debian's /usr/bin/python3; mpmath is the oracle, never the
code under test):

a well near one sealing fault in a homogeneous reservoir, with wellbore storage
and skin, produced at 50 m3/d for 24 h and shut in for 72 h. The wellbore
pressure is transcribed here from the physics, in Laplace space on tD = tf t:
the reservoir's response, the well's own effective-radius cylinder plus its
mirror image across the fault at twice the distance,
    p(s) = (K0(u) + K0(2 LD sqrt(s))) / (s u K1(u)),  u = sqrt(s) e^-S,
passed through the storage, pwD = p / (1 + CD s^2 p), and inverted by Talbot's
method at 20 digits (tools/oracles' inversion); the buildup is the superposition
pwD(tf t) - pwD(tf (t - 24 h)). The record: 13 points of the drawdown after
t = 0 (at pi), the last at the shut-in, and 61 of the buildup, log-spaced from
0.001 h to 72 h; column p_clean without noise, and p_noisy_1 to p_noisy_10 ten
realisations of a relative normal noise of 0.1 % on the buildup's pressure
change since shut-in (generator seed 20240917; the drawdown is kept exact, so
that every realisation measures from the same flowing pressure).
"""
import math
import os
import sys

import mpmath as mp
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[".."] * 4))
from tools.oracles.inversion import invert  # noqa: E402

# The generating reservoir and well, in the program's internal units.
K, SKIN, C, L, PI = 0.05, 3.0, 0.1, 80.0, 30.0  # um2, -, m3/MPa, m, MPa
PHI, MU, CT, B, RW, H = 0.1, 1.0, 1e-3, 1.2, 0.1, 10.0
Q, TP, SHUT_IN = 50.0, 24.0, 72.0  # m3/d, h produced, h shut in

TF = 3.6 * K / (PHI * MU * CT * RW**2)  # tD per hour
PF = K * H / (0.001842 * Q * MU * B)  # pD per MPa
CD = C / (2 * math.pi * PHI * CT * H * RW**2)
LD = L / RW


def kernel(s):
    u = mp.sqrt(s) * mp.e ** (-SKIN)
    p = (mp.besselk(0, u) + mp.besselk(0, 2 * LD * mp.sqrt(s))) / (s * u * mp.besselk(1, u))
    return p / (1 + CD * s * s * p)


def pwd(hours):
    return float(invert(kernel, TF * hours, dps=20))


def main():
    drawdown = [0.0] + list(10.0 ** np.linspace(-2, math.log10(TP), 13))
    drawdown[-1] = TP  # the last flowing point is the shut-in
    rows = [(0.0, PI)]
    for t in drawdown[1:]:
        rows.append((t, PI - pwd(t) / PF))
    flowing = rows[-1][1]
    dts = 10.0 ** np.linspace(-3, math.log10(SHUT_IN), 61)
    dts[-1] = SHUT_IN  # the last point ends the test exactly
    clean = np.array([(pwd(TP + dt) - pwd(dt) - pwd(TP)) / PF for dt in dts])
    # The rise since shut-in: p(tp + dt) - p(tp) of the superposed drawdown.
    rise = -clean
    rng = np.random.default_rng(20240917)
    noisy = [rise * (1 + 0.001 * rng.standard_normal(rise.size)) for _ in range(10)]
    with open("fault_buildup.csv", "w") as f:
        f.write("t_h,p_clean," + ",".join(f"p_noisy_{k + 1}" for k in range(10)) + "\n")
        for t, p in rows:
            f.write(f"{t!r}," + ",".join(repr(p) for _ in range(11)) + "\n")
        for i, dt in enumerate(dts):
            values = [flowing + rise[i]] + [flowing + n[i] for n in noisy]
            f.write(f"{TP + dt!r}," + ",".join(repr(float(v)) for v in values) + "\n")


if __name__ == "__main__":
    main()
