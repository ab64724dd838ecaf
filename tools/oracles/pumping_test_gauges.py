#!/usr/bin/python3
"""The observation-well record of a pumping test in a confined aquifer, from
Theis's solution (the line source), computed here in SI with mpmath, never
from the program's curves or constants:

    s(r, t) = Q / (4 pi T) E1(u),    u = r^2 S / (4 T t)

(s the drawdown in m of water, Q the pumping rate, T the transmissivity, S the
storativity), read as a pressure transducer in the observation well reads it:
dp = rho g s, 0.05 kPa of noise (5 mm of water) rounded to the gauge's 0.01 kPa
(gauges.py's add_noise, seed 1501). The well pumps at a constant rate from
t = 0 to the end of the record; the logger reads the static level at rest at
t = 0 and then, from 0.004 h on, 24 readings a decade (the first sample after
the start of pumping comes 14 s after it).

What the program should give back, in its units (um2 m/(mPa s) for kh/mu,
m/MPa for phi Ct h), for water of density 1000 kg/m3 and viscosity 1 mPa s:

    kh/mu    = T / (rho g)              (m3/(Pa s) = 1e9 um2 m/(mPa s))
    phi Ct h = S / (rho g)              (m/Pa = 1e6 m/MPa)

`/usr/bin/python3 tools/oracles/pumping_test_gauges.py` writes
ui/main/tests/scenarios/data/pumping-test-observation.txt (a header line, then
"hours MPa" lines) and pumping-test-observation-rates.txt (the rate file: the
pumping rate of the period that ends at each time); the field-unit twin of the
rate file comes from field_files.py beside them. It prints the truth.
"""
import math
import os
import sys

import mpmath as mp
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

T_M2_PER_DAY = 300.0
STORATIVITY = 2e-4
Q_M3_PER_DAY = 2000.0
R_M = 50.0
RHO = 1000.0
G = 9.80665
H_M = 20.0
MU_MPAS = 1.0
STATIC_MPA = 2.0
END_H = 24.0
FIRST_H = 0.004
PER_DECADE = 24
NOISE = {"seed": 1501, "sigma": 5e-5, "resolution": 1e-5}


def drawdown_m(t_h):
    """Theis's drawdown (m) at the observation well t_h hours after the start."""
    t = mp.mpf(t_h) * 3600
    transmissivity = mp.mpf(T_M2_PER_DAY) / 86400
    q = mp.mpf(Q_M3_PER_DAY) / 86400
    u = mp.mpf(R_M) ** 2 * STORATIVITY / (4 * transmissivity * t)
    return float(q / (4 * mp.pi * transmissivity) * mp.e1(u))


def truth():
    """kh/mu (um2 m/(mPa s)) and phi Ct h (m/MPa) of the aquifer."""
    rho_g = RHO * G
    transmissivity = T_M2_PER_DAY / 86400
    return transmissivity / rho_g / 1e-9, STORATIVITY / rho_g * 1e6


def main():
    mp.mp.dps = 30
    n = int(round(PER_DECADE * math.log10(END_H / FIRST_H)))
    times = FIRST_H * (END_H / FIRST_H) ** (np.arange(n + 1) / n)
    clean = np.array([STATIC_MPA - RHO * G * drawdown_m(t) / 1e6 for t in times])
    read = gauges.add_noise(times, clean, [[END_H, Q_M3_PER_DAY]], NOISE, STATIC_MPA)
    with open(os.path.join(SCENARIO, "pumping-test-observation.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        out.write("0.000000 %.6f\n" % STATIC_MPA)
        for t, p in zip(times, read):
            out.write("%.6f %.6f\n" % (t, p))
    with open(os.path.join(SCENARIO, "pumping-test-observation-rates.txt"), "w") as out:
        out.write("0 0\n%g %g\n" % (END_H, Q_M3_PER_DAY))
    khmu, phicth = truth()
    print("kh/mu %.6g um2 m/(mPa s), k %.6g um2, phi Ct h %.6g m/MPa"
          % (khmu, khmu * MU_MPAS / H_M, phicth))


if __name__ == "__main__":
    main()
