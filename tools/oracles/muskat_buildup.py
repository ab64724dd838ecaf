#!/usr/bin/python3
"""A buildup of a tight closed circle that is cut off while its pressure still
climbs towards the average, for the modified Muskat method, and what that
method must give on it.

The well at the centre of a closed circle (re 200 m; k 0.005 um2, h 10 m, phi
0.2, mu 1 mPa s, Ct 1e-3 1/MPa, B 1.2, rw 0.1 m, no skin, pi 30 MPa) produces
30 m3/d for 500 h and is shut in for 60 h. The line source of the bounded
cylinder as its eigenfunction series (closed_circle.py's, on these values),

    pD(tD) = 2 tD/reD^2 + ln reD - 3/4 + 1/(2 reD^2)
             - 2 sum_n exp(-an^2 tD/reD^2) J0(an/reD) / (an^2 J0(an)^2),

an the zeros of J1, with E1(1/(4 tD))/2 before the boundary is felt; read by a
gauge (0.3 kPa of noise, seed 2310) at 240 times spread logarithmically over
each period.

The reservoir's average pressure after the production is the material balance
pbar = pi - q B tp / (24 Ct Vp), Vp = pi re^2 h phi. Late in the buildup the
deficit pbar - pws decays as exp(-a1^2 tD/reD^2) (Muskat): lg(pbar - pws)
against dt is a straight line of slope -a1^2 3.6 k / (phi mu Ct re^2) / ln 10
per hour, a1 = 3.8317, and with any other trial pressure it bends. Printed:
pbar, the buildup's largest reading (where the window's trial pressure starts),
the slider's step nearest pbar (0.1 MPa a step), the trial pressure for which
the line through the readings from 20 h is straightest (least 1 - R^2, found
by scipy), that line's slope against Muskat's, and the read-outs lg(pbar - p)
at a few readings.

`/usr/bin/python3 tools/oracles/muskat_buildup.py` rewrites
ui/main/tests/scenarios/data/muskat-buildup.txt (a header line, then "hours
MPa" lines) and muskat-buildup-rates.txt.
"""
import math
import os
import sys

import numpy as np
from scipy.optimize import minimize_scalar
from scipy.special import exp1, j0, jn_zeros

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

K, PHI, MU, CT, H, B, RW, Q, RE, PI = 0.005, 0.2, 1.0, 1e-3, 10.0, 1.2, 0.1, 30.0, 200.0, 30.0
TP, SHUT = 500.0, 60.0
NOISE = {"seed": 2310, "sigma": 3e-4, "resolution": 1e-6}
ZEROS = jn_zeros(1, 400)
UNIT = 1e3 / (86400 * 2 * math.pi) * Q * MU * B / (K * H)  # MPa per unit pD
PORE_VOLUME = math.pi * RE * RE * H * PHI
LATE_H = 20.0


def pd(t):
    td = 3.6 * K * t / (PHI * MU * CT * RW * RW)
    red = RE / RW
    x = td / red ** 2
    if x < 0.01:
        return 0.5 * exp1(1 / (4 * td))
    series = np.sum(np.exp(-ZEROS ** 2 * x) * j0(ZEROS / red) / (ZEROS ** 2 * j0(ZEROS) ** 2))
    return 2 * x + math.log(red) - 0.75 + 1 / (2 * red ** 2) - 2 * series


def samples(length, n):
    return [1e-3 * (length / 1e-3) ** (i / (n - 1)) for i in range(n)]


def average_pressure():
    return PI - Q * B * TP / (24 * CT * PORE_VOLUME)


def record():
    flowing = [(t, PI - UNIT * pd(t)) for t in samples(TP, 120)]
    shut = [(TP + dt, PI - UNIT * (pd(TP + dt) - pd(dt))) for dt in samples(SHUT, 240)]
    rows = [(0.0, PI)] + flowing + shut
    t = np.array([r[0] for r in rows])
    read = gauges.add_noise(t, np.array([r[1] for r in rows]), [[TP, Q], [TP + SHUT, 0.0]],
                            NOISE, PI)
    read[0] = PI
    return t, read


def straightness(pavg, dt, p):
    """1 - R^2 of lg(pavg - p) against dt."""
    y = np.log10(pavg - p)
    a = np.vstack([dt, np.ones_like(dt)]).T
    c, *_ = np.linalg.lstsq(a, y, rcond=None)
    r = y - a @ c
    return float(np.sum(r ** 2) / np.sum((y - y.mean()) ** 2)), float(c[0])


def main():
    t, p = record()
    with open(os.path.join(SCENARIO, "muskat-buildup.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        out.writelines(f"{a:.6f} {b:.6f}\n" for a, b in zip(t, p))
    with open(os.path.join(SCENARIO, "muskat-buildup-rates.txt"), "w") as out:
        out.write(f"0 0\n{TP:g} {Q:g}\n{TP + SHUT:g} 0\n")
    # The readings as the file prints them.
    t = np.array([float(f"{a:.6f}") for a in t])
    p = np.array([float(f"{b:.6f}") for b in p])
    shut = t > TP
    dt, pws = t[shut] - TP, p[shut]
    pbar = average_pressure()
    pmax = float(pws.max())
    step = round(10 * (pbar - pmax))
    late = dt >= LATE_H
    best = minimize_scalar(lambda v: straightness(v, dt[late], pws[late])[0],
                           bounds=(pmax + 1e-4, pmax + 5), method="bounded",
                           options={"xatol": 1e-6})
    muskat = -3.8317059702 ** 2 * 3.6 * K / (PHI * MU * CT * RE ** 2) / math.log(10)
    print(f"pbar {pbar:.6f} MPa; the buildup's largest reading {pmax:.6f} at {dt[pws.argmax()]:g} h;"
          f" the slider's step nearest pbar: {step} ({pmax + step / 10:.4f} MPa)")
    print(f"straightest from {LATE_H:g} h: Pavg {best.x:.4f} MPa (1 - R^2 {best.fun:.2e}); "
          f"at pbar 1 - R^2 {straightness(pbar, dt[late], pws[late])[0]:.2e}, slope "
          f"{straightness(pbar, dt[late], pws[late])[1]:.5f} per h (Muskat's {muskat:.5f}); "
          f"0.3 MPa above it 1 - R^2 {straightness(pbar + 0.3, dt[late], pws[late])[0]:.2e}")
    for want in (5.0, 20.0, 40.0, 60.0):
        i = int(np.argmin(np.abs(dt - want)))
        print(f"dt {dt[i]:.6f} h: p {pws[i]:.6f}, lg(pbar - p) {math.log10(pbar - pws[i]):.6f}")


if __name__ == "__main__":
    main()
