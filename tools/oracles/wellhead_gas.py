#!/usr/bin/python3
"""A dry-gas well's wellhead pressures carried down the tubing to the reservoir
mid-depth, as an independent reference for the wellhead conversion.

    /usr/bin/python3 tools/oracles/wellhead_gas.py

Writes the scenario's wellhead record (wellhead-gas.txt, in the scenarios'
data folder) and prints, for each of its readings, the bottom-hole pressure of
the continuous traverse and the first-order march's gap from it (see below).

The traverse, from textbook relations only (nothing of the program is used):

    dp/dz = rho g + 2 f G^2 / (rho d),      G = rho_sc q_sc / (86400 A),

the mass flux G constant down a vertical tubing of inner diameter d, the
kinetic-energy term left out (as the conversion leaves it out), g = 9.8 m/s2
(the conversion's), the temperature linear in depth from the wellhead to the
mid-depth; integrated from the wellhead with scipy's solve_ivp (rtol 1e-10).

- density rho = p M / (z R T), M = 28.9647 gamma g/mol, R = 8.314462618;
  standard conditions 20 C and 0.101325 MPa (the document's default);
- z: Dranchuk and Abou-Kassem (1975), the gas root of their equation in the
  reduced density by brentq;
- pseudo-criticals: Standing's (1977) correlation in its gas-condensate form,
  Tpc = 187 + 330 g - 71.5 g^2 (R), ppc = 706 - 51.7 g - 11.1 g^2 (psia), the
  form the conversion names "Standing" (no non-hydrocarbons here);
- viscosity: Lee, Gonzalez and Eakin (1966);
- friction: the Fanning factor of the Colebrook-White equation solved by
  brentq (the conversion uses Chen's explicit fit of it, within 0.5 %).

The conversion itself marches 50 equal segments, each at its bottom temperature
and, since its pressure change is below 1 % of the pressure, at its top
pressure: a first-order march whose gap from the continuous traverse falls as
1/N. The same march of the gradient above (`march`) shows how large that gap is
for each reading; a conversion within that gap and the friction fit's share of
the continuous traverse follows the traverse as its segments allow.
"""

import math
import os
import sys

from scipy import integrate, optimize

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

R_GAS = 8.314462618  # J/(mol K)
M_AIR = 28.9647e-3  # kg/mol
G = 9.8  # m/s2, the conversion's
PSI_PER_MPA = 145.0377377

# Dranchuk and Abou-Kassem (1975).
DAK = (0.3265, -1.0700, -0.5339, 0.01569, -0.05165, 0.5475, -0.7361, 0.1844, 0.1056,
       0.6134, 0.7210)

# The well of the scenario: the demonstration well's vertical tubing as the
# scenario types it (76 mm inside, 89 mm outside, 0.01524 mm roughness), its
# perforations' mid-depth 2481.25 m, 25 C at the head and 85 C at the mid-depth,
# a dry gas of gravity 0.62.
WELL = {"gamma": 0.62, "depth": 2481.25, "diameter": 0.076, "roughness": 0.01524e-3,
        "t_top": 25.0, "t_bottom": 85.0}
# The wellhead record: time (h), tubing-head pressure (MPa), water and gas rates
# (m3/d, gas at standard conditions).
READINGS = ((0.0, 16.0, 0.0, 50000.0),
            (1.0, 15.0, 0.0, 100000.0),
            (2.0, 13.5, 0.0, 200000.0),
            (3.0, 12.0, 0.0, 300000.0))


def pseudo_critical(gamma):
    """Standing's gas-condensate pseudo-criticals: (MPa, K)."""
    tpc = 187.0 + 330.0 * gamma - 71.5 * gamma ** 2
    ppc = 706.0 - 51.7 * gamma - 11.1 * gamma ** 2
    return ppc / PSI_PER_MPA, tpc / 1.8


def z_dak(tpr, ppr):
    """The gas root of the Dranchuk-Abou-Kassem equation."""
    a = DAK
    c1 = a[0] + a[1] / tpr + a[2] / tpr ** 3 + a[3] / tpr ** 4 + a[4] / tpr ** 5
    c2 = a[5] + a[6] / tpr + a[7] / tpr ** 2
    c3 = a[8] * (a[6] / tpr + a[7] / tpr ** 2)

    def z_of(rho):
        return (1 + c1 * rho + c2 * rho ** 2 - c3 * rho ** 5
                + a[9] * (1 + a[10] * rho ** 2) * rho ** 2 / tpr ** 3 * math.exp(-a[10] * rho ** 2))

    def f(rho):
        return 0.27 * ppr / (rho * tpr) - z_of(rho)

    # The smallest root: scan up from the ideal-gas side.
    lo, step = 1e-12, 0.01
    while True:
        hi = lo + step
        if f(hi) <= 0:
            rho = optimize.brentq(f, lo, hi, xtol=1e-15, rtol=1e-14)
            return 0.27 * ppr / (rho * tpr)
        lo = hi
        if lo > 3.0:
            raise RuntimeError("no gas root at Tpr %g, ppr %g" % (tpr, ppr))


def viscosity_lge(gamma, t_k, rho):
    """Lee-Gonzalez-Eakin gas viscosity (Pa s) at t_k (K) and density rho (kg/m3)."""
    m = 28.9647 * gamma
    t_r = 1.8 * t_k
    k = (9.4 + 0.02 * m) * t_r ** 1.5 / (209.0 + 19.0 * m + t_r)
    x = 3.5 + 986.0 / t_r + 0.01 * m
    y = 2.4 - 0.2 * x
    return 1e-4 * k * math.exp(x * (rho / 1000.0) ** y) * 1e-3


def fanning_colebrook(re, relative_roughness):
    """Fanning friction factor of the Colebrook-White equation."""
    def f(x):  # x = 1/sqrt(f_Darcy)
        return x + 2.0 * math.log10(relative_roughness / 3.7 + 2.51 * x / re)
    x = optimize.brentq(f, 0.1, 100.0, xtol=1e-14)
    return 1.0 / (x * x) / 4.0


class GasWell:
    def __init__(self, gamma, depth, diameter, roughness, t_top, t_bottom):
        self.gamma, self.depth, self.d, self.eps = gamma, depth, diameter, roughness
        self.t_top, self.t_bottom = t_top + 273.15, t_bottom + 273.15
        self.ppc, self.tpc = pseudo_critical(gamma)
        self.area = math.pi / 4.0 * diameter ** 2
        self.m = M_AIR * gamma
        # A standard cubic metre is counted at z = 1, as the gas volume factor
        # Bg = psc z T / (Tsc p) counts it.
        self.rho_sc = 0.101325e6 * self.m / (R_GAS * 293.15)

    def temperature(self, z):
        return self.t_top + (self.t_bottom - self.t_top) * z / self.depth

    def density(self, p, t_k):
        return p * 1e6 * self.m / (z_dak(t_k / self.tpc, p / self.ppc) * R_GAS * t_k)

    def gradient(self, p, t_k, rate):
        """dp/dz (MPa/m) at pressure p (MPa) and temperature t_k (K)."""
        rho = self.density(p, t_k)
        flux = self.rho_sc * rate / 86400.0 / self.area
        friction = 0.0
        if flux > 0:
            re = flux * self.d / viscosity_lge(self.gamma, t_k, rho)
            friction = 2.0 * fanning_colebrook(re, self.eps / self.d) * flux ** 2 / (rho * self.d)
        return (rho * G + friction) / 1e6

    def bottom_pressure(self, p_top, rate):
        """The continuous traverse's pressure at the mid-depth (MPa)."""
        sol = integrate.solve_ivp(
            lambda z, y: [self.gradient(y[0], self.temperature(z), rate)],
            (0.0, self.depth), [p_top], rtol=1e-10, atol=1e-12)
        return float(sol.y[0][-1])

    def march(self, p_top, rate, segments=50):
        """The first-order march the conversion makes, on this gradient: each
        segment at its top pressure and its bottom temperature."""
        p, dz = p_top, self.depth / segments
        for i in range(segments):
            p += self.gradient(p, self.temperature((i + 1) * dz), rate) * dz
        return p


def well():
    return GasWell(**WELL)


def bottom_pressures():
    """(time, wellhead pressure, rate, bottom-hole pressure, march gap) of each reading."""
    w = well()
    rows = []
    for t, p, _, q in READINGS:
        exact = w.bottom_pressure(p, q)
        rows.append((t, p, q, exact, w.march(p, q) - exact))
    return rows


def write_record(folder):
    with open(os.path.join(folder, "wellhead-gas.txt"), "w") as f:
        f.write("Well: WG-1 (tubing-head readings of a dry-gas well, the rates read beside them)\n")
        f.write("时间(h) 油压(MPa) 产水量(m3/d) 产气量(m3/d)\n")
        for t, p, qw, qg in READINGS:
            f.write("%.1f %.3f %.1f %.1f\n" % (t, p, qw, qg))


def main():
    write_record(SCENARIO)
    w = well()
    print("gravity %.3f: ppc %.5f MPa, Tpc %.3f K, standard density %.6f kg/m3"
          % (w.gamma, w.ppc, w.tpc, w.rho_sc))
    print("t_h  p_wh_MPa  q_m3d  p_bh_MPa  march_gap_MPa")
    for t, p, q, exact, gap in bottom_pressures():
        print("%.1f %.3f %.0f %.6f %+.6f" % (t, p, q, exact, gap))


if __name__ == "__main__":
    sys.exit(main())
