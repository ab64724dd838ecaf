"""The single-well vertical interference test, from an independent solution
rather than the interference window's Laplace-space cosine series:

- the continuous source in real time: the infinite line source in r times the
  slab's instantaneous source in z, built from images of the source interval
  across the sealed top and bottom (erf differences), averaged over the
  interval, integrated in time by mpmath's quadrature at 20 digits:
      pD(x) = 1/2 int_0^x exp(-beta^2 / (4 tau)) Phi(tau) dtau / tau,
      Phi(tau) = 1/(2 (z2 - z1)) sum_m [erf((zo - z1 + 2m) / (2 sqrt tau))
                 - erf((zo - z2 + 2m) / (2 sqrt tau)) + erf((zo + z2 + 2m) / (2 sqrt tau))
                 - erf((zo + z1 + 2m) / (2 sqrt tau))],
  with x = tDz = kv t / (phi mu ct h^2), pD = 2 pi kh h dp / (q mu B),
  beta = (rw / h) sqrt(kv / kh), zo, z1, z2 fractions of h from the top;
- converted from SI here (k in um2 = 1e-12 m2, t in h, p in MPa, q in m3/d,
  mu in mPa s, ct in 1/MPa), not with the program's constants;
- the rate history (50 m3/d from 0 to 24 h, then shut in) by superposition,
  and a gauge's noise (normal, 0.5 kPa, a fixed seed) on the pressures.

`/usr/bin/python3 tools/oracles/vertical_interference.py` rewrites, in
ui/interference/tests/data/,
- single-well-vertical-curves.csv: "dzD,x,pD" of the window's family for the
  default source interval (0.8 to 1.0 of h), the probe dzD above it, at beta
  1e-3 as the window computes them, at a few x of every curve;
- single-well-vertical.csv: comment lines with the generating values (the
  results the match must give back), then "t_h,p_MPa" (the gauge with noise);
and the same gauge as a user's gauge file and rate file for the scenario suite
(ui/main/tests/scenarios/data/single-well-vertical.txt and -rates.txt).
"""
import math
import os
import random

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "ui", "interference", "tests", "data")
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

# The completion (fractions of h from the top).
Z1, Z2, ZO = 0.8, 1.0, 0.2
# The family's probe distances and beta, and the x where its curves are checked.
SPACINGS = [0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8]
FAMILY_BETA = 1e-3
CHECK_X = [0.05, 0.1, 0.3, 1.0, 3.0, 10.0, 100.0, 1000.0]

# The reservoir and the test (the demonstration document's well record: h, phi,
# ct, mu, B, rw; kh and kv are the test's own, kv/kh = 0.04 so that beta =
# (0.1 / 10) 0.2 = 2e-3, the family's third curve).
KH_UM2 = 0.05
KV_UM2 = 0.002
H_M = 10.0
PHI = 0.2
CT_PER_MPA = 1e-3
MU_MPAS = 1.0
B = 1.2
RW_M = 0.1
Q_M3D = 50.0
P_INITIAL = 30.0
STOP_H = 24.0
END_H = 48.0
STEP_H = 0.1
NOISE_MPA = 5e-4
SEED = 172


def phi_images(tau, z1=Z1, z2=Z2, zo=ZO):
    s = 2 * mp.sqrt(tau)
    m_max = int(3 * mp.sqrt(tau)) + 4
    total = mp.mpf(0)
    for m in range(-m_max, m_max + 1):
        total += (mp.erf((zo - z1 + 2 * m) / s) - mp.erf((zo - z2 + 2 * m) / s)
                  + mp.erf((zo + z2 + 2 * m) / s) - mp.erf((zo + z1 + 2 * m) / s))
    return total / (2 * (z2 - z1))


def integrand(tau, beta, zo):
    if tau <= 0:
        return mp.mpf(0)
    return mp.exp(-beta ** 2 / (4 * tau)) * phi_images(tau, zo=zo) / (2 * tau)


def pd_cumulative(xs, beta, zo=ZO):
    """pD at each x of an increasing list, the integral carried from one to the next."""
    out = []
    acc = mp.mpf(0)
    last = mp.mpf(0)
    for x in xs:
        x = mp.mpf(x)
        # Break the interval where the integrand changes fast: the arrival of
        # the source's pressure at the probe (tau of 0.01 to 1).
        points = [last] + [p for p in (mp.mpf("1e-3"), mp.mpf("0.01"), mp.mpf("0.1"), mp.mpf(1))
                           if last < p < x] + [x]
        acc += mp.quad(lambda t: integrand(t, beta, zo), points)
        out.append(acc)
        last = x
    return out


def main():
    mp.mp.dps = 20
    with open(os.path.join(DATA, "single-well-vertical-curves.csv"), "w") as out:
        out.write("dzD,x,pD\n")
        for dz in SPACINGS:
            pds = pd_cumulative(CHECK_X, mp.mpf(FAMILY_BETA), zo=mp.mpf(Z1) - mp.mpf(dz))
            for x, p in zip(CHECK_X, pds):
                out.write(f"{dz!r},{x!r},{mp.nstr(p, 12)}\n")

    kh = KH_UM2 * 1e-12
    kv = KV_UM2 * 1e-12
    mu = MU_MPAS * 1e-3
    ct = CT_PER_MPA * 1e-6
    q = Q_M3D / 86400.0
    beta = RW_M / H_M * math.sqrt(KV_UM2 / KH_UM2)
    scale = q * mu * B / (2 * math.pi * kh * H_M) / 1e6  # MPa per unit pD
    steps = int(round(END_H / STEP_H))
    times = [i * STEP_H for i in range(steps + 1)]
    xs = [kv * t * 3600.0 / (PHI * mu * ct * H_M ** 2) for t in times[1:]]
    pds = pd_cumulative(xs, mp.mpf(beta))
    drops = {0: 0.0}
    for i, p in enumerate(pds, start=1):
        drops[i] = float(p) * scale
    stop = int(round(STOP_H / STEP_H))
    random.seed(SEED)
    rows = []
    for i, t in enumerate(times):
        dp = drops[i] - (drops[i - stop] if i > stop else 0.0)
        noise = random.gauss(0.0, NOISE_MPA) if i > 0 else 0.0
        rows.append((t, P_INITIAL - dp + noise))
    with open(os.path.join(DATA, "single-well-vertical.csv"), "w") as out:
        out.write("# single-well vertical interference test: continuous line source in a sealed slab,\n")
        out.write("# images in z, real-time quadrature (tools/oracles/vertical_interference.py)\n")
        out.write(f"# khh/mu={KH_UM2 * H_M / MU_MPAS!r} kh={KH_UM2!r} kv={KV_UM2!r} "
                  f"beta={beta!r} q={Q_M3D!r} top={Z1!r} bottom={Z2!r} probe={ZO!r} "
                  f"noise={NOISE_MPA!r}\n")
        out.write("t_h,p_MPa\n")
        for t, p in rows:
            out.write(f"{t:.1f},{p:.9f}\n")
    with open(os.path.join(SCENARIO, "single-well-vertical.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        for t, p in rows:
            out.write(f"{t:.6f} {p:.9f}\n")
    with open(os.path.join(SCENARIO, "single-well-vertical-rates.txt"), "w") as out:
        out.write(f"0 0\n{STOP_H:g} {Q_M3D:g}\n{END_H:g} 0\n")


if __name__ == "__main__":
    main()
