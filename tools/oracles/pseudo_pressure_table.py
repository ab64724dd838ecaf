#!/usr/bin/python3
"""The normalised pseudo-pressure of a dry gas from the published correlations,
independently of the program: m(p) = (mu z / p)_ref * integral from 0 to p of
p / (mu z) dp, the integral converged (2000 trapezoids), with

  - pseudo-critical values from Standing's natural-gas curves;
  - z by Dranchuk, Purvis and Robinson (1974), its eight constants, the reduced
    density found by Brent's method;
  - the viscosity by Carr, Kobayashi and Burrows (1954): the atmospheric
    viscosity by Standing's fit of their chart, the pressure's correction by
    Dempsey's sixteen-constant fit (1965).

`/usr/bin/python3 tools/oracles/pseudo_pressure_table.py` prints m at 1 to 10 MPa
for the gas buildup's gas (relative density 0.65, 90 degrees C, normalised at
10 MPa), which the gas scenario's pseudo-pressure table is checked against, and
the same integral by ten trapezoids, the table's own 11 points.
"""
import math

import numpy as np
from scipy.optimize import brentq

PSI_PER_MPA = 145.0377377
DPR = (0.31506237, -1.04670990, -0.57832729, 0.53530771, -0.61232032, -0.10488813, 0.68157001,
       0.68446549)
DEMPSEY = (-2.46211820, 2.97054714, -2.86264054e-1, 8.05420522e-3, 2.80860949, -3.49803305,
           3.60373020e-1, -1.04432413e-2, -7.93385684e-1, 1.39643306, -1.49144925e-1,
           4.41015512e-3, 8.39387178e-2, -1.86408848e-1, 2.03367881e-2, -6.09579263e-4)


class Gas:
    def __init__(self, gamma, celsius):
        self.gamma = gamma
        self.tf = celsius * 1.8 + 32.0
        self.tpc = 168.0 + 325.0 * gamma - 12.5 * gamma ** 2  # degrees Rankine
        self.ppc = 677.0 + 15.0 * gamma - 37.5 * gamma ** 2   # psia
        self.tr = (self.tf + 459.67) / self.tpc

    def z(self, mpa):
        pr, tr, a = mpa * PSI_PER_MPA / self.ppc, self.tr, DPR

        def residual(z):
            r = 0.27 * pr / (z * tr)
            return (1 + (a[0] + a[1] / tr + a[2] / tr ** 3) * r + (a[3] + a[4] / tr) * r * r
                    + a[4] * a[5] * r ** 5 / tr
                    + a[6] * r * r / tr ** 3 * (1 + a[7] * r * r) * math.exp(-a[7] * r * r) - z)

        return brentq(residual, 0.2, 3.0, xtol=1e-14)

    def mu(self, mpa):
        g, pr, tr, a = self.gamma, mpa * PSI_PER_MPA / self.ppc, self.tr, DEMPSEY
        mu1 = (1.709e-5 - 2.062e-6 * g) * self.tf + 8.188e-3 - 6.15e-3 * math.log10(g)
        s = sum(tr ** j * (a[4 * j] + a[4 * j + 1] * pr + a[4 * j + 2] * pr ** 2
                           + a[4 * j + 3] * pr ** 3) for j in range(4))
        return mu1 * math.exp(s) / tr


def pseudo_pressure(gas, pressures, reference, steps=2000):
    top = max(max(pressures), reference)
    grid = np.linspace(0.0, top, steps + 1)
    f = np.array([p / (gas.mu(p) * gas.z(p)) if p > 0 else 0.0 for p in grid])
    integral = np.concatenate([[0.0], np.cumsum(0.5 * (f[1:] + f[:-1]) * np.diff(grid))])
    scale = gas.mu(reference) * gas.z(reference) / reference
    return [float(np.interp(p, grid, integral)) * scale for p in pressures]


def main():
    gas = Gas(0.65, 90.0)
    pressures = list(range(1, 11))
    print("converged:  ", " ".join("%.5f" % m for m in pseudo_pressure(gas, pressures, 10.0)))
    print("10 steps:   ", " ".join("%.5f" % m for m in pseudo_pressure(gas, pressures, 10.0, 10)))


if __name__ == "__main__":
    main()
