#!/usr/bin/python3
"""Writes start_records.json: drawdowns of the members whose start the record
alone must give (values with no bounds of their own, a kernel with a validity
limit), each a match request without start values and the values it was made
with. Run from anywhere with Debian's /usr/bin/python3:

    ui/automatch/tests/data/make_start_records.py [NAME ...]

The curves come from the independent transcriptions in tools/oracles, never
from the program's models:

    easy_flow          the easy-flow well (powerlaw.py, n = e^E - 1);
    power_law_inner    the power-law inner zone with a Newtonian outer zone and
                       the H-type storage amplitude (powerlaw.py);
    three_zone         the uniform-flux fracture at the centre of a three-zone
                       radial composite (fractures.py);
    sensitive_bilinear the finite-conductivity fracture in bilinear flow with
                       storage and a face skin, then the pressure-sensitive
                       transform -ln((1 - g pD)^2) / (2 g), transcribed here
                       from the formulas and inverted by Talbot's method.

One drawdown of 72 h (the composite's 200 h) at 40 m3/d from 30 MPa, sampled as the matching suite
samples (24 points a decade from 0.002 h), read by the suite's gauge (0.5 kPa
and 0.05 % of the change, seeded, rounded to 0.1 kPa). Dimensionless on the
members' own bases: tD = 3.6 k t / (phi mu Ct L^2) with L the well radius or,
for the fractures, the half-length, CD = C / (2 pi phi Ct h L^2), pD = k h dp /
(0.001842 q B mu); the viscosity is 1 mPa s, so the mobility members' k / mu is
k.
"""
import json
import math
import os
import sys

import mpmath as mp
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "matching", "tests", "suite"))

from oracles import fractures, gauges, powerlaw  # noqa: E402
from make_suite import RESOLUTION, WELL, sample_times  # noqa: E402

RATES = [[72.0, 40.0]]
PI = 30.0
NOISE = {"sigma": 5e-4, "relative": 5e-4, "resolution": RESOLUTION}


def storage_d(c, length):
    return c / (2 * math.pi * WELL["phi"] * WELL["Ct"] * WELL["h"] * length**2)


def time_factor(k, length):
    return 3.6 * k / (WELL["phi"] * WELL["miu"] * WELL["Ct"] * length**2)


def pressure_unit(k):
    return 0.001842 * RATES[0][1] * WELL["B"] * WELL["miu"] / (k * WELL["h"])


def sensitive_bilinear(cd, skin, fcd, eta, gamma, tds):
    """The bilinear fracture with storage, p = pi / (s (pi CD s + FcD psi tanh psi)),
    psi = sqrt((2 / FcD) u / (1 + S u) + eta s), u = sqrt(s), inverted, then the
    pressure-sensitive transform."""
    def laplace(s):
        u = mp.sqrt(s)
        psi = mp.sqrt(2 / mp.mpf(fcd) * u / (1 + skin * u) + eta * s)
        return mp.pi / (s * (mp.pi * cd * s + fcd * psi * mp.tanh(psi)))
    out = []
    with mp.workdps(20):
        for td in tds:
            pd = mp.re(mp.invertlaplace(laplace, mp.mpf(float(td)), method="talbot"))
            out.append(float(-mp.log((1 - gamma * pd)**2) / (2 * gamma)))
    return out


CASES = [
    {
        "name": "easy_flow",
        "model": "AAAAAAXAAA",
        "truth": {"17.3": 0.1, "17.2": 2.0, "17.1": 0.05, "38.9": math.log(1.6)},
        "length": None,
        "curve": lambda v, tds: powerlaw.member_curve(
            "AAAAAAXAAA",
            {"9.1": storage_d(v["17.1"], WELL["rw"]), "17.2": v["17.2"], "38.9": v["38.9"]},
            tds, fast=True),
        "seed": 7821,
    },
    {
        "name": "power_law_inner",
        "model": "AAADCAPAAA",
        "truth": {"18.13": 0.1, "18.14": 0.025, "17.2": 1.0, "17.1": 0.05, "34.1": 0.6,
                  "18.4": 10.0, "21.1": 0.3, "21.2": 5.0},
        "length": None,
        "curve": lambda v, tds: powerlaw.member_curve(
            "AAADCAPAAA",
            {"9.1": storage_d(v["17.1"], WELL["rw"]), "17.2": v["17.2"], "34.1": v["34.1"],
             "9.12": v["18.4"] / WELL["rw"], "18.5": v["18.13"] / v["18.14"],
             "9.14": v["21.1"], "9.16": v["21.2"]},
            tds, fast=True),
        "seed": 7822,
    },
    {
        "name": "three_zone",
        "model": "AAAAADFAAA",
        "truth": {"17.3": 0.05, "25.1": 0.2, "17.1": 0.1, "25.2": 20.0, "58.4": 150.0,
                  "58.5": 500.0, "58.7": 0.4, "58.8": 0.15, "59.0": 1.0, "59.1": 1.0},
        "hours": 200.0,
        "length": "25.2",
        "curve": lambda v, tds: fractures.invert_mp(
            fractures.three_zone_mp(storage_d(v["17.1"], v["25.2"]), v["25.1"],
                                    v["58.4"] / v["25.2"], v["58.5"] / v["25.2"], v["58.7"],
                                    v["58.8"], v["59.0"], v["59.1"]), tds),
        "seed": 7823,
    },
    {
        "name": "sensitive_bilinear",
        "model": "AAAEAIAAAA",
        "truth": {"17.3": 0.05, "25.1": 0.1, "17.1": 0.01, "25.2": 40.0, "25.3": 3.0,
                  "25.6": 0.01, "38.9": 0.05},
        "length": "25.2",
        "curve": lambda v, tds: sensitive_bilinear(
            storage_d(v["17.1"], v["25.2"]), v["25.1"], v["25.3"], v["25.6"], v["38.9"], tds),
        "seed": 7824,
    },
]


def permeability(case):
    truth = case["truth"]
    return truth.get("17.3", truth.get("18.13"))


def make(case):
    rates = [[case.get("hours", RATES[0][0]), RATES[0][1]]]
    times = np.array([t for t, _ in sample_times(rates)])
    k = permeability(case)
    length = WELL["rw"] if case["length"] is None else case["truth"][case["length"]]
    tds = time_factor(k, length) * times
    pd = np.array(case["curve"](case["truth"], tds), dtype=float)
    clean = PI - pressure_unit(k) * pd
    noisy = gauges.add_noise(times, clean, rates, dict(NOISE, seed=case["seed"]), PI)
    return {
        "name": case["name"],
        "truth": dict(case["truth"], pi=PI),
        "request": {"model": case["model"], "well": WELL, "rate_periods": rates,
                    "analysed_period": 0, "t": [round(float(t), 6) for t in times],
                    "p": [round(float(p), 4) for p in noisy]},
    }


def main(names):
    """All records, or those named (the others kept as they were)."""
    path = os.path.join(HERE, "start_records.json")
    kept = {}
    if names and os.path.exists(path):
        with open(path) as f:
            kept = {r["name"]: r for r in json.load(f)}
    records = [make(case) if not names or case["name"] in names else kept[case["name"]]
               for case in CASES]
    with open(path, "w") as f:
        json.dump(records, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
