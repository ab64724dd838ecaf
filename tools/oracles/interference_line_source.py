"""The observation-well record of an interference test in a homogeneous
reservoir, from the line source (Theis's solution) rather than the program's
interference model, and the independent Theis fit of the record as read:

- the line source dp = q B mu / (4 pi k h) E1(phi mu ct r^2 / (4 k t)) in SI
  (k in um2 = 1e-12 m2, t in h, p in MPa, q in m3/d, mu in mPa s, ct in 1/MPa),
  E1 from mpmath at 30 digits, not with the program's constants;
- a single drawdown of the active well, 50 m3/d from 0 to 48 h;
- read as a gauge reads it (gauges.py's add_noise, seed 2207): 0.3 kPa of noise
  and 0.2 % of the pressure change, every 0.1 h from 1 h: the gauge was
  started an hour after pumping began (the change is 13 kPa by then, forty
  times the noise), so the record holds no reading at rest; the static level
  is the formation pressure typed (30 MPa);
- the Theis fit: scipy's least squares on the record's pressures with pi held
  at the static level, free in kh/mu and phi ct h; its values are what the
  scenario's match must give back (the record's noise moves them off the
  generating values by a little).

`/usr/bin/python3 tools/oracles/interference_line_source.py` rewrites
ui/main/tests/scenarios/data/interference-line-source.txt (a header line, then
"hours MPa" lines), -rates.txt and -rates-stb.txt (each rate the one of the
period that ends at its time), and prints the generating and the fitted values;
and interference-pulse.txt with -pulse-rates.txt, the same reservoir 300 m from
a well that pumps for 24 h and stops, with the time of the drop's extremum.
"""
import math
import os
import sys

import mpmath as mp
import numpy as np
from scipy.optimize import least_squares

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

K_UM2 = 0.05
H_M = 10.0
MU_MPAS = 1.0
B = 1.2
PHI = 0.15
CT_PER_MPA = 3e-4
SPACING_M = 150.0
Q_M3D = 50.0
P_INITIAL = 30.0
END_H = 48.0
STEP_H = 0.1
FIRST_H = 1.0
STB_PER_M3 = 1 / 0.158987294928
NOISE = {"seed": 2207, "sigma": 3e-4, "relative": 2e-3, "resolution": 1e-5}


def drop(t_h, khmu, phicth):
    """MPa at the observation well, for kh/mu (um2 m/(mPa s)) and phi ct h (m/MPa)."""
    if t_h <= 0:
        return 0.0
    # SI: T = kh/mu in m3/(Pa s), S = phi ct h in m/Pa.
    t_si = khmu * 1e-12 / 1e-3
    s_si = phicth * 1e-6
    q = Q_M3D * B / 86400.0
    u = s_si * SPACING_M ** 2 / (4 * t_si * t_h * 3600.0)
    return float(q / (4 * math.pi * t_si) * mp.e1(u)) / 1e6


def main():
    mp.mp.dps = 30
    khmu = K_UM2 * H_M / MU_MPAS
    phicth = PHI * CT_PER_MPA * H_M
    steps = int(round(END_H / STEP_H))
    times = np.array([i * STEP_H for i in range(int(round(FIRST_H / STEP_H)), steps + 1)])
    clean = np.array([P_INITIAL - drop(t, khmu, phicth) for t in times])
    read = gauges.add_noise(times, clean, [[END_H, Q_M3D]], NOISE, P_INITIAL)

    def residual(x):
        a, b = np.exp(x)
        return np.array([P_INITIAL - drop(t, a, b) for t in times]) - read

    mp.mp.dps = 15
    fit = least_squares(residual, np.log([khmu * 0.7, phicth * 1.5]), x_scale=1.0)
    fitted = np.exp(fit.x)
    with open(os.path.join(SCENARIO, "interference-line-source.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        for t, p in zip(times, read):
            out.write(f"{t:.6f} {p:.9f}\n")
    with open(os.path.join(SCENARIO, "interference-line-source-rates.txt"), "w") as out:
        out.write(f"0 0\n{END_H:g} {Q_M3D:g}\n")
    with open(os.path.join(SCENARIO, "interference-line-source-rates-stb.txt"), "w") as out:
        out.write(f"0 0\n{END_H:g} {Q_M3D * STB_PER_M3:.6f}\n")
    print(f"generating: kh/mu {khmu!r} k {K_UM2!r} phiCth {phicth!r}")
    print(f"Theis fit:  kh/mu {fitted[0]:.6g} k {fitted[0] * MU_MPAS / H_M:.6g} "
          f"phiCth {fitted[1]:.6g} (rms {np.sqrt(np.mean(fit.fun ** 2)) * 1e3:.3f} kPa)")
    print(f"first readings: {read[:3]}")
    write_pulse(khmu, phicth)


# The same reservoir's pulse seen 300 m away: the active well pumps 50 m3/d for
# 24 h, then stops; the observation well's drop passes its extremum two hours
# later. Read from the start (at rest) every 0.05 h to 72 h by a quartz gauge
# (1 Pa and 0.001 % of the change): the drop is flat at its extremum (16 Pa
# within 0.1 h of it), so a plainer gauge's noise would move the lowest reading
# by tenths of an hour.
PULSE_SPACING_M, PULSE_H, PULSE_END_H, PULSE_STEP_H = 300.0, 24.0, 72.0, 0.05
PULSE_NOISE = {"seed": 2208, "sigma": 1e-6, "relative": 1e-5, "resolution": 1e-7}


def write_pulse(khmu, phicth):
    mp.mp.dps = 30
    t_si = khmu * 1e-12 / 1e-3
    q = Q_M3D * B / 86400.0
    # a = phi ct h r^2 / (4 kh/mu), in hours.
    a = phicth * 1e-6 * PULSE_SPACING_M ** 2 / (4 * t_si) / 3600.0

    def pulse(t):
        e = mp.e1(a / t) if t > 0 else 0
        e2 = mp.e1(a / (t - PULSE_H)) if t > PULSE_H else 0
        return float(q / (4 * math.pi * t_si) * (e - e2)) / 1e6

    steps = int(round(PULSE_END_H / PULSE_STEP_H))
    times = np.array([i * PULSE_STEP_H for i in range(steps + 1)])
    clean = np.array([P_INITIAL - pulse(t) for t in times])
    read = gauges.add_noise(times, clean, [[PULSE_H, Q_M3D], [PULSE_END_H, 0.0]], PULSE_NOISE,
                            P_INITIAL)
    with open(os.path.join(SCENARIO, "interference-pulse.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        for t, p in zip(times, read):
            out.write(f"{t:.6f} {p:.9f}\n")
    with open(os.path.join(SCENARIO, "interference-pulse-rates.txt"), "w") as out:
        out.write(f"0 0\n{PULSE_H:g} {Q_M3D:g}\n{PULSE_END_H:g} 0\n")
    # The extremum of the line source's pulse, the zero of its slope
    # exp(-a/t)/t = exp(-a/(t - tp))/(t - tp), in logarithms.
    te = float(mp.findroot(lambda t: mp.log((t - PULSE_H) / t) - a / t + a / (t - PULSE_H),
                           (PULSE_H + 0.2 * a, PULSE_H + 3 * a), solver="anderson"))
    eta = K_UM2 / (PHI * MU_MPAS * CT_PER_MPA)
    lowest = float(times[int(np.argmin(read))])
    print(f"pulse at {PULSE_SPACING_M:g} m: extremum at {te:.4f} h "
          f"({P_INITIAL - pulse(te):.6f} MPa), lowest reading at {lowest:.2f} h; "
          f"eta {eta:.6g} um2 MPa/(mPa s)")


if __name__ == "__main__":
    main()
