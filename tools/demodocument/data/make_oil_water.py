#!/usr/bin/python3
"""Writes the gauge record of the demonstration oil-water test: an oil well
producing water with its oil, 100 m3/d of liquid at the surface for 24 h, then
shut in for 48 h.

Two phases flow at the saturations of the reservoir, which do not change near
the well over the test (Perrine's conditions): the total mobility
    lambda_t = k (kro/mu_o + krw/mu_w)
and the total compressibility
    ct = cf + So co + Sw cw
make the pressure that of a single fluid: a line source with skin in an
infinite homogeneous layer,
    p = pi - 0.001842 qt / (lambda_t h) * sum_j dq_j/q (E1(1/(4 tD))/2 + S),
    tD = 3.6 lambda_t t / (phi ct rw^2)  (t in h),
where qt is the reservoir rate of oil and water together. The relative
permeabilities are Corey curves between the residual saturations:
    Swn = (Sw - Swr) / (1 - Swr - Sorw),
    krw = KrwMax Swn^nw,  kro = KroMax (1 - Swn)^no.
The water cut at the surface follows from the fractional flow in the layer
and the volume factors.

Samples: 60 per flow period from 1e-3 h after the rate change, evenly spaced
in log time, read to 0.0001 MPa as a quartz gauge gives them.

Run: /usr/bin/python3 tools/demodocument/data/make_oil_water.py
It writes oil-water.txt (hours, MPa), oil-water-rates.txt (each period's end
time and rate) and oil-water.json (the inputs and what follows from them) in
this folder.
"""
import json
import os

import numpy as np
from scipy.special import exp1

RES = dict(k=0.05, h=10.0, phi=0.2, rw=0.1, S=2.0, pi=30.0, T=80.0, cf=5e-4)
OIL = dict(Bo=1.2, mu_o=1.0, co=1.2e-3)
WATER = dict(Bw=1.02, mu_w=0.45, cw=4.5e-4)
SAT = dict(So=0.6, Sw=0.4)
COREY = dict(Swr=0.2, Sorw=0.2, KrwMax=0.4, KroMax=1.0, nw=2.0, no=2.0)
# The flow periods: length (h) and liquid rate at the surface (m3/d).
PERIODS = [(24.0, 100.0), (48.0, 0.0)]
SAMPLES = 60
FIRST = 1e-3


def relative_permeabilities(sw):
    c = COREY
    swn = (sw - c["Swr"]) / (1 - c["Swr"] - c["Sorw"])
    return c["KrwMax"] * swn ** c["nw"], c["KroMax"] * (1 - swn) ** c["no"]


def derived():
    krw, kro = relative_permeabilities(SAT["Sw"])
    lam_o, lam_w = kro / OIL["mu_o"], krw / WATER["mu_w"]
    fw_res = lam_w / (lam_o + lam_w)
    # Surface volumes of water and oil per unit reservoir volume.
    w_s, o_s = fw_res / WATER["Bw"], (1 - fw_res) / OIL["Bo"]
    fw_s = w_s / (w_s + o_s)
    B_t = 1 / (w_s + o_s)  # reservoir volume per surface volume of liquid
    return dict(krw=krw, kro=kro, lambda_t=RES["k"] * (lam_o + lam_w),
                mu_t=1 / (lam_o + lam_w), water_cut=fw_s, B_t=B_t,
                ct=RES["cf"] + SAT["So"] * OIL["co"] + SAT["Sw"] * WATER["cw"])


def pressures(times, d):
    tf = 3.6 * d["lambda_t"] / (RES["phi"] * d["ct"] * RES["rw"] ** 2)
    m = 0.001842 * d["B_t"] / (d["lambda_t"] * RES["h"])
    out = []
    for t in times:
        drop = 0.0
        start, before = 0.0, 0.0
        for length, q in PERIODS:
            dq, dt = q - before, t - start
            if dq != 0 and dt > 0:
                drop += dq * (0.5 * exp1(1 / (4 * tf * dt)) + RES["S"])
            start, before = start + length, q
        out.append(RES["pi"] - m * drop)
    return out


def main():
    d = derived()
    times, start = [0.0], 0.0
    for length, _ in PERIODS:
        times += [start + FIRST * (length / FIRST) ** (i / (SAMPLES - 1)) for i in range(SAMPLES)]
        start += length
    read = np.round(np.array(pressures(times, d)), 4)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "oil-water.txt"), "w") as f:
        f.write("Time(h) Pressure(MPa)\n")
        for t, p in zip(times, read):
            f.write(f"{t:.6f} {p:.4f}\n")
    with open(os.path.join(here, "oil-water-rates.txt"), "w") as f:
        # Each line ends a period and holds its rate; the first is the start.
        f.write("0 0\n")
        end = 0.0
        for length, q in PERIODS:
            end += length
            f.write(f"{end:g} {q:g}\n")
    with open(os.path.join(here, "oil-water.json"), "w") as f:
        json.dump(dict(generator="tools/demodocument/data/make_oil_water.py", **RES, **OIL,
                       **WATER, **SAT, **COREY, periods_h_m3d=PERIODS,
                       **d), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
