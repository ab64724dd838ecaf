#!/usr/bin/env python3
"""Writes the synthetic matching suite: one JSON file per case, each a match
request for tools/match without its start values (the program proposes them)
and the truth it was generated with. Run from anywhere with Debian's
/usr/bin/python3; mpmath is the oracle, never the program's model code.

Every wellbore pressure is transcribed here from the physics, in Laplace space
on tD = tf t (tf = 3.6 k / (phi mu Ct L^2) per hour on the length L of the
case, k in um2, Ct in 1/MPa), and inverted by mpmath's Talbot method at 25
digits:

  homogeneous   the well's cylinder on the effective radius rw e^-S (which
                keeps a negative skin's early time physical):
                p = K0(u) / (s u K1(u)), u = r e^-S, r = sqrt(s);
  fault         the same, the image well across a sealing fault at 2 d adding
                K0(2 dD r) / (s u K1(u));
  circle        a well at the centre of a closed circle of radius re:
                p = (K0(u) + a I0(u)) / (s u (K1(u) - a I1(u))),
                a = K1(reD r) / I1(reD r);
  dual porosity pseudo-steady interporosity flow (Warren and Root): r = sqrt(s f),
                f = (omega (1 - omega) s + lambda) / ((1 - omega) s + lambda);
  fracture      an infinite-conductivity vertical fracture of half-length xf,
                the uniform-flux strip observed at 0.732 xf (Gringarten's
                equivalent point), on tD of xf:
                p = (Ki(r (1 + 0.732)) + Ki(r (1 - 0.732))) / (2 s r),
                Ki(x) = int_0^x K0 = pi x / 2 (K0(x) L-1(x) + K1(x) L0(x))
                (modified Struve functions), a face skin S added as S / s and
                the storage CDf = C / (2 pi phi Ct h xf^2).

Storage everywhere: pwD = p / (1 + CD s^2 p) with p the response with skin.
The pressure p(t) = pi - 0.00184207 B mu / (k h) sum_j (q_j - q_j-1) pwD(tf (t - t_j-1))
(q m3/d, mu mPa s, h m: 1 / (2 pi 86.4)). The record: every period sampled
log-spaced (24 points a decade) from 0.002 h after its rate change to its end.
What the record has wrong, as gauges do:
  noise        a relative normal noise (0.1 to 0.5 %) on each sample's pressure
               change since its period's start;
  clock        the first sample of a buildup stamped 0.05 h late (its pressure is
               that of its true time);
  end of test  the last four samples of the analysed period pulled back from the
               trend by 0.02, 0.04, 0.08 and 0.15 % of the period's change, which
               bends the late derivative;
  no start     a drawdown from the initial state has no sample at t = 0.
"""
import json
import math
import multiprocessing
import os
import sys

import mpmath as mp
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PRESSURE_UNIT = 1.0 / (2 * math.pi * 86.4)  # MPa per (m3/d mPa s / (um2 m))

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}

CASES = [
    {
        "name": "homogeneous_buildup",
        "model": "AAAAAAAAAA",
        "kind": "homogeneous",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.1},
        "pi": 30.0,
        "rate_periods": [[24.0, 50.0], [96.0, 0.0]],
        "analysed_period": 1,
        "noise": 0.002,
        "seed": 1101,
    },
    {
        "name": "homogeneous_drawdown",
        "model": "AAAAAAAAAA",
        "kind": "homogeneous",
        "truth": {"17.3": 0.02, "17.2": -1.5, "17.1": 0.05},
        "pi": 22.0,
        "rate_periods": [[48.0, 80.0]],
        "analysed_period": 0,
        "noise": 0.003,
        "seed": 1102,
    },
    {
        "name": "dual_porosity_multirate_buildup",
        "model": "AAAAAABAAA",
        "kind": "dual",
        "truth": {"17.3": 0.05, "17.2": 5.0, "17.1": 0.05, "19.3": 5e-7, "19.2": 0.1},
        "pi": 35.0,
        "rate_periods": [[24.0, 60.0], [48.0, 30.0], [168.0, 0.0]],
        "analysed_period": 2,
        "noise": 0.001,
        "seed": 1103,
    },
    {
        "name": "injection_falloff_fault",
        "model": "AAAAAAABAA",
        "kind": "fault",
        "truth": {"17.3": 0.08, "17.2": 4.0, "17.1": 0.08, "11.1": 60.0},
        "pi": 28.0,
        "rate_periods": [[24.0, -100.0], [96.0, 0.0]],
        "analysed_period": 1,
        "noise": 0.001,
        "seed": 1104,
    },
    {
        "name": "closed_circle_drawdown",
        "model": "AAAAAAAKAA",
        "kind": "circle",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.05, "10.1": 150.0},
        "pi": 25.0,
        "rate_periods": [[48.0, 40.0]],
        "analysed_period": 0,
        "noise": 0.002,
        "seed": 1105,
    },
    {
        "name": "fracture_buildup",
        "model": "AAAAACAAAA",
        "kind": "fracture",
        "truth": {"17.3": 0.02, "26.1": 1.0, "17.1": 0.02, "26.3": 30.0},
        "pi": 32.0,
        "rate_periods": [[48.0, 40.0], [168.0, 0.0]],
        "analysed_period": 1,
        "noise": 0.002,
        "seed": 1106,
    },
]


def ki(x):
    """int_0^x K0(t) dt."""
    return mp.pi * x / 2 * (mp.besselk(0, x) * mp.struvel(-1, x) + mp.besselk(1, x) * mp.struvel(0, x))


def kernel_of(case):
    """The case's pwD(s) and its tf (1/h) and the time length (m)."""
    t = case["truth"]
    k = t["17.3"]
    c = t["17.1"]
    w = WELL
    if case["kind"] == "fracture":
        length = t["26.3"]
        skin = t["26.1"]
    else:
        length = w["rw"]
        skin = t["17.2"]
    tf = 3.6 * k / (w["phi"] * w["miu"] * w["Ct"] * length**2)
    cd = c / (2 * math.pi * w["phi"] * w["Ct"] * w["h"] * length**2)
    kind = case["kind"]

    def reservoir(s):
        if kind == "fracture":
            r = mp.sqrt(s)
            return (ki(r * 1.732) + ki(r * 0.268)) / (2 * s * r) + skin / s
        f = 1
        if kind == "dual":
            om, lam = t["19.2"], t["19.3"]
            f = (om * (1 - om) * s + lam) / ((1 - om) * s + lam)
        r = mp.sqrt(s * f)
        if kind == "circle":
            # The outer circle's share, divided through by I1(reD r) to keep
            # the numbers finite.
            red = t["10.1"] / w["rw"]
            k1e, i1e = mp.besselk(1, red * r), mp.besseli(1, red * r)
        image = 0
        if kind == "fault":
            image = mp.besselk(0, 2 * t["11.1"] / w["rw"] * r)
        # The well's cylinder on the effective radius rw e^-S.
        u = r * mp.e ** (-skin)
        k0u, k1u = mp.besselk(0, u), mp.besselk(1, u)
        if kind == "circle":
            k0u = k0u + k1e / i1e * mp.besseli(0, u)
            k1u = k1u - k1e / i1e * mp.besseli(1, u)
        return (k0u + image) / (s * u * k1u)

    def pwd(s):
        p = reservoir(s)
        return p / (1 + cd * s * s * p)

    return pwd, tf


def pwd_at(case, hours):
    pwd, tf = kernel_of(case)
    with mp.workdps(25):
        return float(mp.invertlaplace(pwd, mp.mpf(tf * hours), method="talbot"))


def _job(args):
    i, hours = args
    return pwd_at(CASES[i], hours)


def sample_times(periods):
    """(time, period index) of the record."""
    out = []
    start = 0.0
    for j, (end, _) in enumerate(periods):
        n = max(2, int(round(24 * math.log10((end - start) / 0.002))))
        for dt in 0.002 * ((end - start) / 0.002) ** (np.arange(n + 1) / n):
            out.append((start + float(dt), j))
        start = end
    return out


def make(i, pool):
    case = CASES[i]
    periods = case["rate_periods"]
    t = case["truth"]
    w = WELL
    scale = PRESSURE_UNIT * w["B"] * w["miu"] / (t["17.3"] * w["h"])
    samples = sample_times(periods)
    # Every elapsed time a sample needs, inverted once.
    needed = set()
    for time, _ in samples:
        before = 0.0
        for end, _ in periods:
            if time > before:
                needed.add(round(time - before, 12))
            before = end
        needed.add(round(time, 12))
    needed = sorted(needed)
    values = dict(zip(needed, pool.map(_job, [(i, h) for h in needed], chunksize=4)))

    def pressure(time):
        drop = 0.0
        before, rate_before = 0.0, 0.0
        for end, rate in periods:
            if time > before:
                drop += (rate - rate_before) * values[round(time - before, 12)]
            before, rate_before = end, rate
        return case["pi"] - scale * drop

    rng = np.random.default_rng(case["seed"])
    clean = [pressure(time) for time, _ in samples]
    record_t, record_p = [], []
    starts = [0.0] + [end for end, _ in periods[:-1]]
    start_p = [case["pi"]] + [pressure(s) for s in starts[1:]]
    analysed = case["analysed_period"]
    last_of_analysed = max(k for k, (_, j) in enumerate(samples) if j == analysed)
    change = abs(clean[last_of_analysed] - start_p[analysed])
    first_of = {}
    for k, ((time, j), p) in enumerate(zip(samples, clean)):
        first_of.setdefault(j, k)
        noisy = p + (p - start_p[j]) * case["noise"] * rng.standard_normal()
        stamped = time
        if periods[j][1] == 0 and first_of[j] == k:
            stamped = time + 0.05  # the clock error of the buildup's first sample
        back = last_of_analysed - k
        if j == analysed and 0 <= back < 4:
            pull = [0.0015, 0.0008, 0.0004, 0.0002][back] * change
            noisy -= math.copysign(pull, p - start_p[j])
        record_t.append(stamped)
        record_p.append(noisy)
    # A stamp that the error moved past the next sample's keeps the order.
    for k in range(1, len(record_t)):
        if record_t[k] <= record_t[k - 1]:
            record_t[k - 1], record_t[k] = record_t[k], record_t[k - 1]
            record_p[k - 1], record_p[k] = record_p[k], record_p[k - 1]
    request = {
        "model": case["model"],
        "well": dict(WELL),
        "rate_periods": periods,
        "analysed_period": analysed,
        "t": record_t,
        "p": record_p,
    }
    out = {
        "case": case["name"],
        "truth": dict(t, pi=case["pi"]),
        "noise": case["noise"],
        "request": request,
        "clean_p": clean,
    }
    with open(os.path.join(HERE, case["name"] + ".json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")


def main():
    names = sys.argv[1:]
    with multiprocessing.get_context("fork").Pool(4) as pool:
        for i in range(len(CASES)):
            if names and CASES[i]["name"] not in names:
                continue
            make(i, pool)
            print("wrote", CASES[i]["name"])


if __name__ == "__main__":
    main()
