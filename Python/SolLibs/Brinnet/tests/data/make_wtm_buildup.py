"""Writes wtm_buildup.json: a synthetic drawdown and buildup of a vertical
well with constant wellbore storage and skin in an infinite homogeneous
reservoir (effective-radius skin form), for the tests of the matching and
design entries.

The pressures come from a Talbot inversion in mpmath at 30 digits of the
Laplace-space wellbore pressure, written here on its own:

    u = sqrt(s) e^-S,  pwD(s) = 1 / (s (u K1(u) / K0(u) + CD s))

with the unit factors of the model's variables k (mD), S, C (m^3/MPa):

    tD = C0t t,  C0t = 0.0036 k / (phi miu Ct rw^2)
    pD = C0p dp, C0p = k h / (1.842 miu B)
    CD = C / (2 pi phi Ct h rw^2)

and superposition of the rate history: p(t) = p_init - sum dq pwD(C0t (t - t_start)) / C0p.

Run with /usr/bin/python3 from this folder.
"""

import json
import os

import mpmath as mp

mp.mp.dps = 30

BASIC = {"phi": 0.1, "miu": 1.0, "Ct": 0.001, "B": 1.0, "rw": 0.1, "h": 20.0}
X_TRUE = [5.0, 3.0, 0.05]  # k (mD), S, C (m^3/MPa)
P_INIT = 30.0  # MPa
FLOW_PERIOD_TIME = [24.0, 72.0]  # h
FLOW_PERIOD_RATE = [20.0, 0.0]  # m^3/d


def kernel(s, S, CD):
    u = mp.sqrt(s) * mp.exp(-S)
    return 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + CD * s))


def factors(k, C):
    b = {key: mp.mpf(v) for key, v in BASIC.items()}
    C0t = mp.mpf("0.0036") * k / (b["phi"] * b["miu"] * b["Ct"] * b["rw"] ** 2)
    C0p = k * b["h"] / (mp.mpf("1.842") * b["miu"] * b["B"])
    CD = C / (2 * mp.pi * b["phi"] * b["Ct"] * b["h"] * b["rw"] ** 2)
    return C0t, C0p, CD


def main():
    k, S, C = (mp.mpf(v) for v in X_TRUE)
    C0t, C0p, CD = factors(k, C)
    cache = {}

    def pwd(tD):
        key = mp.nstr(tD, 25)
        if key not in cache:
            cache[key] = mp.invertlaplace(lambda s: kernel(s, S, CD), tD, method="talbot")
        return cache[key]

    def pressure(t):
        t = mp.mpf(t)
        total = mp.mpf(0)
        start, previous = mp.mpf(0), mp.mpf(0)
        for end, q in zip(FLOW_PERIOD_TIME, FLOW_PERIOD_RATE):
            if t > start:
                total += (mp.mpf(q) - previous) * pwd(C0t * (t - start))
            start, previous = mp.mpf(end), mp.mpf(q)
        return P_INIT - total / C0p

    # drawdown: 31 samples from 1e-3 h to the end of the period; buildup: 61
    # samples of elapsed time from 1e-3 h to 48 h; and the start of the test
    draw = [float(mp.mpf(10) ** (-3 + i * mp.log10(24000) / 30)) for i in range(31)]
    draw[-1] = FLOW_PERIOD_TIME[0]
    build = [FLOW_PERIOD_TIME[0] + float(mp.mpf(10) ** (-3 + i * mp.log10(48000) / 60))
             for i in range(61)]
    times = [0.0] + draw + build
    pressures = [P_INIT] + [float(pressure(t)) for t in draw + build]
    out = {"BasicPar": BASIC, "x": X_TRUE, "Fit_Pinitial": P_INIT,
           "Flow_Period_Time": FLOW_PERIOD_TIME, "Flow_Period_Rate": FLOW_PERIOD_RATE,
           "C0t": float(C0t), "C0p": float(C0p), "CD": float(CD), "t": times, "p": pressures}
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "wtm_buildup.json"), "w") as fh:
        json.dump(out, fh, indent=1)


if __name__ == "__main__":
    main()
