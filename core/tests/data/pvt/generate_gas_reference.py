#!/usr/bin/python3
"""Reference tables for the gas correlation tests.

Run with Debian's /usr/bin/python3 (numpy, scipy) from this folder:
    /usr/bin/python3 generate_gas_reference.py
It writes the CSV files next to itself. Every value comes from the published
correlations coded here independently, solved with SciPy root finders and
integrators, not from the program's own routines:

- z_reference.csv: z of the Dranchuk-Purvis-Robinson equation (published constants,
  root by brentq) and of the Dranchuk-Abou-Kassem equation, two fits of the
  Standing-Katz chart, and the reduced compressibility of the DPR equation by a
  central difference of its z.
- viscosity_reference.csv: Lee-Gonzalez-Eakin (1966) gas viscosity with the DAK z.
- pseudo_pressure_reference.csv: normalised gas pseudo-pressure by adaptive
  quadrature (scipy.integrate.quad) of p / (mu z), z by DPR, mu by
  Carr-Kobayashi-Burrows with Dempsey's fit.
- static_column_reference.csv and flowing_column_reference.csv: bottom-hole
  pressure of a gas well by integrating the pressure gradient
  dp/dh = rho g + f rho v^2 / (2 d) over depth with solve_ivp.
"""

import csv
import math
import os

import numpy as np
from scipy import integrate, optimize

HERE = os.path.dirname(os.path.abspath(__file__))

# Dranchuk, Purvis and Robinson (1974).
DPR = (0.31506237, -1.0467099, -0.57832729, 0.53530771, -0.61232032, -0.10488813,
       0.68157001, 0.68446549)
# Dranchuk and Abou-Kassem (1975).
DAK = (0.3265, -1.0700, -0.5339, 0.01569, -0.05165, 0.5475, -0.7361, 0.1844, 0.1056,
       0.6134, 0.7210)


def z_dpr_of_rho(rho, tpr):
    a1, a2, a3, a4, a5, a6, a7, a8 = DPR
    return (1 + (a1 + a2 / tpr + a3 / tpr**3) * rho + (a4 + a5 / tpr) * rho**2
            + a5 * a6 * rho**5 / tpr
            + a7 * rho**2 / tpr**3 * (1 + a8 * rho**2) * math.exp(-a8 * rho**2))


def z_dak_of_rho(rho, tpr):
    a = DAK
    return (1 + (a[0] + a[1] / tpr + a[2] / tpr**3 + a[3] / tpr**4 + a[4] / tpr**5) * rho
            + (a[5] + a[6] / tpr + a[7] / tpr**2) * rho**2
            - a[8] * (a[6] / tpr + a[7] / tpr**2) * rho**5
            + a[9] * (1 + a[10] * rho**2) * rho**2 / tpr**3 * math.exp(-a[10] * rho**2))


def solve_z(z_of_rho, tpr, ppr):
    """Gas-like root: the smallest reduced density where 0.27 ppr / (rho Tpr) = z(rho)."""
    if ppr == 0:
        return 1.0

    def g(rho):
        return 0.27 * ppr / (rho * tpr) - z_of_rho(rho, tpr)

    grid = np.linspace(1e-9, 3.0, 3001)
    values = [g(r) for r in grid]
    for i in range(len(grid) - 1):
        if values[i] > 0 >= values[i + 1]:
            rho = optimize.brentq(g, grid[i], grid[i + 1], xtol=1e-15, rtol=1e-14)
            return 0.27 * ppr / (rho * tpr)
    raise RuntimeError(f"no root at Tpr={tpr}, ppr={ppr}")


def pseudo_critical_natural(gamma):
    """Pseudo-critical values (MPa, K) of a sweet natural gas, the program's gravity form."""
    g = min(max(gamma, 0.55), 3.7)
    ppc = (744.0 - 125.4 * g + 5.9 * g * g) / 145.038
    tpc = (164.3 + 357.7 * g - 67.7 * g * g) / 1.8
    return ppc, tpc


def mu_lge(gamma, t_c, p_mpa, z):
    """Lee, Gonzalez and Eakin (1966), cp."""
    m = 28.96 * gamma
    t_r = 1.8 * (t_c + 273.15)
    rho = (p_mpa * 1e6) * (m * 1e-3) / (z * 8.314462618 * (t_c + 273.15)) / 1000.0  # g/cm3
    k = (9.4 + 0.02 * m) * t_r**1.5 / (209.0 + 19.0 * m + t_r)
    x = 3.5 + 986.0 / t_r + 0.01 * m
    y = 2.4 - 0.2 * x
    return 1e-4 * k * math.exp(x * rho**y)


DEMPSEY = (-2.46211820, 2.97054714, -0.286264054, 0.00805420522, 2.80860949, -3.49803305,
           0.360373020, -0.0104432413, -0.793385684, 1.39643306, -0.149144925,
           0.00441015512, 0.0839387178, -0.186408848, 0.0203367881, -0.000609579263)


def mu_ckb(gamma, t_c, tpr, ppr):
    """Carr, Kobayashi and Burrows (1954) with Dempsey (1965), sweet gas, cp."""
    t_f = 1.8 * t_c + 32.0
    mu1 = (1.709e-5 - 2.062e-6 * gamma) * t_f + 8.188e-3 - 6.15e-3 * math.log10(gamma)
    a = DEMPSEY
    s = 0.0
    for row in range(4):
        c = a[4 * row:4 * row + 4]
        s += tpr**row * (c[0] + c[1] * ppr + c[2] * ppr**2 + c[3] * ppr**3)
    return mu1 * math.exp(s) / tpr


def write(name, header, rows):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for r in rows:
            w.writerow([repr(float(v)) for v in r])


def z_table():
    rows = []
    for tpr in (1.2, 1.3, 1.5, 1.7, 2.0, 2.5, 3.0):
        for ppr in (0.5, 1.0, 2.0, 3.0, 5.0, 8.0, 12.0):
            z = solve_z(z_dpr_of_rho, tpr, ppr)
            # Reduced compressibility cpr = 1/ppr - dln(z)/dppr by a central difference.
            h = 1e-5 * ppr
            dz = (solve_z(z_dpr_of_rho, tpr, ppr + h) - solve_z(z_dpr_of_rho, tpr, ppr - h)) / (2 * h)
            rows.append((tpr, ppr, z, solve_z(z_dak_of_rho, tpr, ppr), 1.0 / ppr - dz / z))
    write("z_reference.csv", ["Tpr", "ppr", "z_DPR", "z_DAK", "cpr_DPR"], rows)


def viscosity_table():
    rows = []
    for gamma in (0.6, 0.7, 0.85):
        ppc, tpc = pseudo_critical_natural(gamma)
        for t_c in (60.0, 100.0, 150.0):
            for p in (10.0, 20.0, 35.0):
                tpr = (t_c + 273.15) / tpc
                ppr = p / ppc
                z = solve_z(z_dak_of_rho, tpr, ppr)
                rows.append((gamma, t_c, tpr, ppr, mu_lge(gamma, t_c, p, z)))
    write("viscosity_reference.csv", ["gamma", "T_C", "Tpr", "ppr", "mu_LGE"], rows)


PP_GAMMA, PP_T, PP_PREF = 0.7, 90.0, 30.0


def pseudo_pressure_table():
    ppc, tpc = pseudo_critical_natural(PP_GAMMA)
    tpr = (PP_T + 273.15) / tpc

    def mu_z(p):
        ppr = p / ppc
        return mu_ckb(PP_GAMMA, PP_T, tpr, ppr) * solve_z(z_dpr_of_rho, tpr, ppr)

    factor = mu_z(PP_PREF) / PP_PREF
    rows = []
    for p in (1.0, 5.0, 12.5, 20.0, 30.0, 45.0, 60.0):
        val, _ = integrate.quad(lambda x: x / mu_z(x), 0.0, p, epsabs=1e-12, epsrel=1e-11,
                                limit=200)
        rows.append((p, factor * val))
    write("pseudo_pressure_reference.csv", ["p_MPa", "m_MPa"], rows)


# Gas-well column: 0.7 gravity sweet natural gas, wellhead 60 C, bottom 110 C,
# 0 to 3000 m, 0.062 m tubing.
COL_GAMMA, COL_TTOP, COL_TBOT, COL_DEPTH, COL_D = 0.7, 60.0, 110.0, 3000.0, 0.062
M_AIR, G, R = 0.0289644, 9.80665, 8.314462618


def column_bottom_pressure(p_top, gas_rate):
    ppc, tpc = pseudo_critical_natural(COL_GAMMA)
    mass_rate = gas_rate * COL_GAMMA * 1.2046 / 86400.0  # kg/s
    area = math.pi * COL_D**2 / 4.0

    def dpdh(h, y):
        p = y[0]
        t_k = COL_TTOP + 273.15 + (COL_TBOT - COL_TTOP) * h / COL_DEPTH
        z = solve_z(z_dpr_of_rho, t_k / tpc, p / ppc)
        rho = p * 1e6 * M_AIR * COL_GAMMA / (z * R * t_k)  # kg/m3
        grad = rho * G
        if mass_rate > 0:
            mu = mu_lge(COL_GAMMA, t_k - 273.15, p, z) * 1e-3  # Pa s
            re = 4.0 * mass_rate / (math.pi * COL_D * mu)
            f = (1.0 / (1.14 - 2.0 * math.log10(1.524e-5 / COL_D + 21.25 / re**0.9)))**2
            v = mass_rate / (rho * area)
            grad += f * rho * v * v / (2.0 * COL_D)
        return [grad / 1e6]

    sol = integrate.solve_ivp(dpdh, (0.0, COL_DEPTH), [p_top], rtol=1e-10, atol=1e-12)
    return sol.y[0][-1]


def column_tables():
    rows = [(p, column_bottom_pressure(p, 0.0)) for p in (2.0, 10.0, 25.0)]
    write("static_column_reference.csv", ["p_top_MPa", "p_bottom_MPa"], rows)
    rows = []
    for p_top, q in ((10.0, 5.0e4), (10.0, 2.0e5), (20.0, 3.0e5)):
        rows.append((p_top, q, column_bottom_pressure(p_top, q)))
    write("flowing_column_reference.csv", ["p_top_MPa", "q_m3d", "p_bottom_MPa"], rows)


if __name__ == "__main__":
    z_table()
    viscosity_table()
    pseudo_pressure_table()
    column_tables()
