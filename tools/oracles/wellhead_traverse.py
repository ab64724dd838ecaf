#!/usr/bin/python3
"""A dry-gas well's and a water well's wellhead pressures carried down the
tubing to the reservoir mid-depth, as an independent reference for the
wellhead conversion.

    /usr/bin/python3 tools/oracles/wellhead_traverse.py

Writes the scenarios' wellhead records (wellhead-gas.txt and
wellhead-water.txt, in the scenarios' data folder) and prints, for each of
their readings, the bottom-hole pressure of the continuous traverse and the
first-order march's gap from it (see below).

The traverse of one phase, from textbook relations only (nothing of the
program is used):

    dp/dz = rho g + 2 f G^2 / (rho d),      G = rho_sc q_sc / (86400 A),

the mass flux G constant down a vertical tubing of inner diameter d, the
kinetic-energy term left out (as the conversion leaves it out), g = 9.8 m/s2
(the conversion's), the temperature linear in depth from the wellhead to the
mid-depth; integrated from the wellhead with scipy's solve_ivp (rtol 1e-10).
Friction: the Fanning factor of the Colebrook-White equation solved by brentq
(the conversion uses Chen's explicit fit of it, within 0.5 %).

Dry gas:
- density rho = p M / (z R T), M = 28.9647 gamma g/mol, R = 8.314462618; a
  standard cubic metre at 20 C and 0.101325 MPa (the document's default) and
  z = 1, as the volume factor Bg = psc z T / (Tsc p) counts it;
- z: Dranchuk and Abou-Kassem (1975), the gas root of their equation in the
  reduced density by brentq;
- pseudo-criticals: Standing's (1977) correlation in its gas-condensate form,
  Tpc = 187 + 330 g - 71.5 g^2 (R), ppc = 706 - 51.7 g - 11.1 g^2 (psia), the
  form the conversion names "Standing" (no non-hydrocarbons here);
- viscosity: Lee, Gonzalez and Eakin (1966).

Water (fresh, without dissolved gas):
- density rho = rho_sc / Bw, rho_sc = 1000 kg/m3 (relative density 1, the
  salinity 0), Bw = (1 + dVwT)(1 + dVwp) of McCain (1990), every published term;
- viscosity: McCain's (1990) at salinity 0, 109.574 T^-1.12166 cP (T in F)
  times its pressure factor 0.9994 + 4.0295e-5 p + 3.1062e-9 p^2 (p in psia).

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

# The wells of the scenarios: the demonstration well's vertical tubing (0.01524
# mm roughness) to its perforations' mid-depth 2481.25 m. The gas well as its
# scenario types it: 76 mm inside, 25 C at the head and 85 C at the mid-depth,
# a dry gas of gravity 0.62. The water well: the 62 mm tubing, 20 C and 80 C.
GAS_WELL = {"gamma": 0.62, "depth": 2481.25, "diameter": 0.076, "roughness": 0.01524e-3,
            "t_top": 25.0, "t_bottom": 85.0}
WATER_WELL = {"depth": 2481.25, "diameter": 0.062, "roughness": 0.01524e-3,
              "t_top": 20.0, "t_bottom": 80.0}
# The wellhead records: time (h), tubing-head pressure (MPa), water and gas rates
# (m3/d, gas at standard conditions).
GAS_READINGS = ((0.0, 16.0, 0.0, 50000.0),
                (1.0, 15.0, 0.0, 100000.0),
                (2.0, 13.5, 0.0, 200000.0),
                (3.0, 12.0, 0.0, 300000.0))
WATER_READINGS = ((0.0, 6.0, 300.0, 0.0),
                  (1.0, 5.0, 600.0, 0.0),
                  (2.0, 4.0, 1000.0, 0.0),
                  (3.0, 3.0, 1500.0, 0.0))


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


def water_volume_factor(p, t_k):
    """McCain's Bw of water without gas at p (MPa) and t_k (K)."""
    tf = (t_k - 273.15) * 1.8 + 32.0
    pp = p * PSI_PER_MPA
    dvwt = -1.0001e-2 + 1.33391e-4 * tf + 5.50654e-7 * tf ** 2
    dvwp = (-1.95301e-9 * pp * tf - 1.72834e-13 * pp ** 2 * tf - 3.58922e-7 * pp
            - 2.25341e-10 * pp ** 2)
    return (1 + dvwt) * (1 + dvwp)


def viscosity_water(p, t_k):
    """McCain's water viscosity (Pa s) at salinity 0."""
    tf = (t_k - 273.15) * 1.8 + 32.0
    pp = p * PSI_PER_MPA
    return 109.574 * tf ** -1.12166 * (0.9994 + 4.0295e-5 * pp + 3.1062e-9 * pp ** 2) * 1e-3


def fanning_colebrook(re, relative_roughness):
    """Fanning friction factor of the Colebrook-White equation."""
    def f(x):  # x = 1/sqrt(f_Darcy)
        return x + 2.0 * math.log10(relative_roughness / 3.7 + 2.51 * x / re)
    x = optimize.brentq(f, 0.1, 100.0, xtol=1e-14)
    return 1.0 / (x * x) / 4.0


class Well:
    """A vertical tubing of one phase; subclasses give its density (kg/m3),
    viscosity (Pa s) and standard density."""

    def __init__(self, depth, diameter, roughness, t_top, t_bottom):
        self.depth, self.d, self.eps = depth, diameter, roughness
        self.t_top, self.t_bottom = t_top + 273.15, t_bottom + 273.15
        self.area = math.pi / 4.0 * diameter ** 2

    def temperature(self, z):
        return self.t_top + (self.t_bottom - self.t_top) * z / self.depth

    def gradient(self, p, t_k, rate):
        """dp/dz (MPa/m) at pressure p (MPa) and temperature t_k (K)."""
        rho = self.density(p, t_k)
        flux = self.rho_sc * rate / 86400.0 / self.area
        friction = 0.0
        if flux > 0:
            re = flux * self.d / self.viscosity(p, t_k, rho)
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


class GasWell(Well):
    def __init__(self, gamma, **well):
        super().__init__(**well)
        self.gamma = gamma
        self.ppc, self.tpc = pseudo_critical(gamma)
        self.m = M_AIR * gamma
        # A standard cubic metre is counted at z = 1, as the gas volume factor
        # Bg = psc z T / (Tsc p) counts it.
        self.rho_sc = 0.101325e6 * self.m / (R_GAS * 293.15)

    def density(self, p, t_k):
        return p * 1e6 * self.m / (z_dak(t_k / self.tpc, p / self.ppc) * R_GAS * t_k)

    def viscosity(self, p, t_k, rho):
        return viscosity_lge(self.gamma, t_k, rho)


class WaterWell(Well):
    rho_sc = 1000.0

    def density(self, p, t_k):
        return self.rho_sc / water_volume_factor(p, t_k)

    def viscosity(self, p, t_k, rho):
        return viscosity_water(p, t_k)


def gas_well():
    return GasWell(**GAS_WELL)


def water_well():
    return WaterWell(**WATER_WELL)


def bottom_pressures(well, readings, phase):
    """(time, wellhead pressure, rate, bottom-hole pressure, march gap) of each
    reading; phase 2 the water rate, 3 the gas rate."""
    rows = []
    for reading in readings:
        t, p, q = reading[0], reading[1], reading[phase]
        exact = well.bottom_pressure(p, q)
        rows.append((t, p, q, exact, well.march(p, q) - exact))
    return rows


def write_record(folder, name, note, readings):
    with open(os.path.join(folder, name), "w") as f:
        f.write("Well: %s\n" % note)
        f.write("时间(h) 油压(MPa) 产水量(m3/d) 产气量(m3/d)\n")
        for t, p, qw, qg in readings:
            f.write("%.1f %.3f %.1f %.1f\n" % (t, p, qw, qg))


def main():
    write_record(SCENARIO, "wellhead-gas.txt",
                 "WG-1 (tubing-head readings of a dry-gas well, the rates read beside them)",
                 GAS_READINGS)
    write_record(SCENARIO, "wellhead-water.txt",
                 "WW-1 (tubing-head readings of a water well, the rates read beside them)",
                 WATER_READINGS)
    gas = gas_well()
    print("gas gravity %.3f: ppc %.5f MPa, Tpc %.3f K, standard density %.6f kg/m3"
          % (gas.gamma, gas.ppc, gas.tpc, gas.rho_sc))
    for name, well, readings, phase in (("gas", gas, GAS_READINGS, 3),
                                        ("water", water_well(), WATER_READINGS, 2)):
        print("%s: t_h  p_wh_MPa  q_m3d  p_bh_MPa  march_MPa" % name)
        for t, p, q, exact, gap in bottom_pressures(well, readings, phase):
            print("%.1f %.3f %.0f %.6f %.5f" % (t, p, q, exact, exact + gap))


if __name__ == "__main__":
    sys.exit(main())
