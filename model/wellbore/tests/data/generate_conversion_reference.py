#!/usr/bin/python3
"""Reference columns for the wellhead-to-bottom-hole conversion tests.

Run with Debian's /usr/bin/python3 (numpy, scipy) from this folder:
    /usr/bin/python3 generate_conversion_reference.py
It writes gas_conversion_reference.csv next to itself: the static dry-gas
column dp/dMD = rho g sin(angle) integrated with solve_ivp from the wellhead
pressure to the mid-depth, rho = p M / (z R T), M = 28.96 gamma g/mol,
g = 9.8 m/s2, z of Dranchuk and Abou-Kassem (the core's gas reference script)
on Standing's pseudo-critical values for natural gas (ppc = 706 - 51.7 g -
11.1 g^2 psia, Tpc = 187 + 330 g - 71.5 g^2 degrees Rankine), the temperature
linear in measured depth from the wellhead to the mid-depth. The well: gravity
0.65, 2500 m, 30 C at the head, 90 C at the mid-depth; "vertical" and
"deviated" (every interval at TVD/MD = 0.9).
"""

import csv
import math
import os
import sys

from scipy import integrate

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "core", "tests", "data", "pvt"))
from generate_gas_reference import solve_z, z_dak_of_rho  # noqa: E402

GAMMA, DEPTH, T_TOP, T_BOT = 0.65, 2500.0, 30.0, 90.0
PPC_MPA = (706.0 - 51.7 * GAMMA - 11.1 * GAMMA**2) / 145.0377
TPC_K = (187.0 + 330.0 * GAMMA - 71.5 * GAMMA**2) / 1.8


def column(p_top, cos_incl):
    def dpdh(h, y):
        t_k = T_TOP + (T_BOT - T_TOP) * h / DEPTH + 273.15
        z = solve_z(z_dak_of_rho, t_k / TPC_K, y[0] / PPC_MPA)
        rho = y[0] * 1e6 * 28.96 * GAMMA / 1000.0 / (z * 8.314 * t_k)
        return [rho * 9.8 * cos_incl / 1e6]
    sol = integrate.solve_ivp(dpdh, (0.0, DEPTH), [p_top], rtol=1e-10, atol=1e-12)
    return sol.y[0][-1]


def main():
    with open(os.path.join(HERE, "gas_conversion_reference.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["case", "p_top_MPa", "p_bottom_MPa"])
        for name, c in (("vertical", 1.0), ("deviated", 0.9)):
            for p in (5.0, 20.0):
                w.writerow([name, repr(p), repr(float(column(p, c)))])


if __name__ == "__main__":
    main()
