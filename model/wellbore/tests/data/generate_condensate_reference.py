#!/usr/bin/python3
"""Reference bottom-hole pressures for the condensate-gas conversion tests.

Run with Debian's /usr/bin/python3 (numpy, scipy) from this folder:
    /usr/bin/python3 generate_condensate_reference.py
It writes condensate_reference.csv next to itself: the average-temperature and
average-z gas-well relation in one step over the whole depth,
    p_wf^2 = e^s p_wh^2 + K (e^s - 1),  s = 0.0683 gamma H / (z T),
    K = 1.324e-18 f q_g^2 T^2 z^2 / d^5,
with z of Dranchuk and Abou-Kassem (the core's gas reference script) at the
mean of the two pressures and the mean temperature (iterated), T the mean of
the flowing-temperature profile over the depth (scipy quad), f of Jain's form.
The synthetic well: 3000 m, 100 000 m3/d of 0.65 gas with 5 m3/d of 0.75
condensate, 0.015 mPa s, 62 mm tubing, 20 C at the surface and 110 C at depth,
0.1 m hole radius, F = 0.
"""

import csv
import math
import os
import sys

from scipy import integrate

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "core", "tests", "data", "pvt"))
from generate_gas_reference import solve_z, z_dak_of_rho  # noqa: E402

H, QG, QO, GG, GO, MU, D, TS, TF, RW, F = 3000.0, 1e5, 5.0, 0.65, 0.75, 0.015, 0.062, 20.0, 110.0, 0.1, 0.0


def temperature(z, flowing, tau):
    w = (1000.0 * GO * QO + 1.29 * GG * QG) / 86400.0
    g = (TF - TS) / H
    t = 1000.0 if flowing else 3.0 * 886.0 * tau ** -0.3075
    td = 2.1 * t / (RW * RW * 2700.0 * 2500.0)
    ftd = math.log(math.exp(-0.2 * td) + (1.5 - 0.3719 * math.exp(-td)) * math.sqrt(td))
    lr = (2.0 * math.pi / (200.0 * w)) * (2.0 * 2.1 * D) / (2.0 * D * ftd + 2.1)
    a = w * lr / (1.5 * 3.5)
    phi = g + F - 9.8 / 200.0
    return TS + g * z + (1.0 - math.exp(-a * t)) / lr * (1.0 - math.exp((z - H) * lr)) * phi


def bottom(p0, flowing, tau):
    t_mean = integrate.quad(lambda z: temperature(z, flowing, tau), 0.0, H)[0] / H + 273.1
    ppc = 4.778 - 0.2482 * GG
    tpc = 92.222 + 176.6667 * GG
    q = QG + QO * 24107.0 * (1.03 - GO) / 44.29
    f = 0.0
    if flowing:
        re = 1.776e-2 * q * GG / (D * MU)
        f = (1.14 - 2.0 * math.log10(1.524e-5 / D + 21.25 / re ** 0.9)) ** -2
    p1 = p0
    for _ in range(100):
        z = solve_z(z_dak_of_rho, t_mean / tpc, 0.5 * (p0 + p1) / ppc)
        s = 0.0683 * GG * H / (z * t_mean)
        k = 1.324e-18 * f * QG * QG * t_mean ** 2 * z * z / D ** 5
        p1 = math.sqrt(math.exp(s) * p0 * p0 + k * (math.exp(s) - 1.0))
    return p1


def main():
    with open(os.path.join(HERE, "condensate_reference.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["flowing", "time_h", "p_wellhead_MPa", "p_bottom_MPa"])
        for flowing, tau, p0 in ((1, 10.0, 15.0), (1, 10.0, 25.0), (0, 24.0, 20.0), (0, 2.0, 12.0)):
            w.writerow([flowing, repr(tau), repr(p0), repr(bottom(p0, bool(flowing), tau))])


if __name__ == "__main__":
    main()
