"""The observation-well record of a dual-porosity interference test, from an
independent solution rather than the program's interference model:

- the line source (not the finite active well the model uses) in a Warren-Root
  medium with pseudo-steady interporosity flow, observed at rD = r / rw:
      pD(s) = K0(rD sqrt(s f(s))) / s,
      f(s) = (omega (1 - omega) s + lambda) / ((1 - omega) s + lambda),
  on the total-system time tD = k t / ((phi ct)_total mu rw^2), inverted by de
  Hoog's method with mpmath at 30 digits (the model inverts by another method);
- converted from SI here (k in um2 = 1e-12 m2, t in h, p in MPa, q in m3/d,
  mu in mPa s, ct in 1/MPa), not with the program's constants;
- the rate history (50 m3/d from 0 to 24 h, then shut in) by superposition;
- read as a gauge reads it (gauges.py's add_noise, seed 2201): 0.3 kPa of noise
  and 0.2 % of the pressure change since the period's start, rounded to the
  gauge's 0.01 kPa (the reading at rest at t = 0 kept at pi, the reference
  of every change).

lambda is chosen so that lambda rD^2 = 10, the value of the interference
window's first dual-porosity curve (lambda 1e-3 at rD 100, omega 1e-4): in the
plate's time x = tD / rD^2 the observation point's response depends on lambda
rD^2 and omega only.

`/usr/bin/python3 tools/oracles/interference_gauges.py` rewrites
ui/interference/tests/data/interference-dual-porosity.csv: comment lines with the
generating values (the results the match must give back), then "t_h,p_MPa";
and the same record as a user's gauge file and rate file for the scenario
suite (ui/main/tests/scenarios/data/interference-dual-porosity.txt and
-rates.txt: a header line, then "hours MPa" lines; "hours m3/d" lines, each
rate the one of the period that ends at its time).
"""
import math
import os
import sys

import mpmath as mp
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "ui", "interference", "tests", "data",
                   "interference-dual-porosity.csv")
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

# The reservoir and the test (the demonstration document's well record: h, mu,
# B, rw and the observation well 200 m away; k and phi ct are the test's own).
K_UM2 = 0.05
H_M = 10.0
MU_MPAS = 1.0
B = 1.2
RW_M = 0.1
SPACING_M = 200.0
PHICT_PER_MPA = 4.5e-5  # total system
OMEGA = 1e-4
LAMBDA_RD2 = 10.0
Q_M3D = 50.0
P_INITIAL = 30.0
STOP_H = 24.0
END_H = 48.0
STEP_H = 0.1
NOISE = {"seed": 2201, "sigma": 3e-4, "relative": 2e-3, "resolution": 1e-5}


def pd_line_source(td, rd, omega, lam):
    def laplace(s):
        f = (omega * (1 - omega) * s + lam) / ((1 - omega) * s + lam)
        return mp.besselk(0, rd * mp.sqrt(s * f)) / s

    return mp.invertlaplace(laplace, td, method="dehoog")


def main():
    mp.mp.dps = 30
    rd = SPACING_M / RW_M
    lam = LAMBDA_RD2 / rd ** 2
    k = K_UM2 * 1e-12
    mu = MU_MPAS * 1e-3
    ct = PHICT_PER_MPA * 1e-6
    q = Q_M3D / 86400.0

    def drop(t_h):  # MPa, for the rate q from time 0
        if t_h <= 0:
            return 0.0
        td = k * t_h * 3600.0 / (ct * mu * RW_M ** 2)
        pd = pd_line_source(mp.mpf(td), rd, OMEGA, lam)
        return float(pd * q * mu * B / (2 * math.pi * k * H_M) / 1e6)

    steps = int(round(END_H / STEP_H))
    times = [i * STEP_H for i in range(steps + 1)]
    drops = {round(t, 6): drop(t) for t in times}
    clean = []
    for t in times:
        dp = drops[round(t, 6)]
        if t > STOP_H:
            dp -= drops[round(t - STOP_H, 6)]
        clean.append(P_INITIAL - dp)
    read = gauges.add_noise(np.array(times), np.array(clean), [[STOP_H, Q_M3D], [END_H, 0.0]],
                            NOISE, P_INITIAL)
    read[0] = P_INITIAL  # the reading at rest that the changes are measured from
    rows = [(t, float(p)) for t, p in zip(times, read)]
    with open(OUT, "w") as out:
        out.write("# dual-porosity interference test, line source in a Warren-Root medium\n")
        out.write("# written by tools/oracles/interference_gauges.py\n")
        out.write(f"# kh/mu={K_UM2 * H_M / MU_MPAS!r} k={K_UM2!r} "
                  f"phiCth={PHICT_PER_MPA * H_M!r} omega={OMEGA!r} lambda={lam!r} "
                  f"rD={rd!r} q={Q_M3D!r} spacing={SPACING_M!r}\n")
        out.write(f"# gauge noise {NOISE!r}\n")
        out.write("t_h,p_MPa\n")
        for t, p in rows:
            out.write(f"{t:.1f},{p:.12g}\n")
    with open(os.path.join(SCENARIO, "interference-dual-porosity.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        for t, p in rows:
            out.write(f"{t:.6f} {p:.9f}\n")
    with open(os.path.join(SCENARIO, "interference-dual-porosity-rates.txt"), "w") as out:
        out.write(f"0 0\n{STOP_H:g} {Q_M3D:g}\n{END_H:g} 0\n")


if __name__ == "__main__":
    main()
