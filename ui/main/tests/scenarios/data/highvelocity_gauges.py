#!/usr/bin/python3
"""Writes the gauge and rate files of the high-velocity scenario
(high-velocity-long-drawdown.json): a drawdown of 24 h at 80 m3/d of a well
with wellbore storage and a rate-dependent (non-Darcy) skin in an infinite
homogeneous reservoir, read by a gauge every 0.01 h (2,400 samples and the one
at the start of the flow), with gauge noise (a fixed and a proportional part,
a fixed seed, the gauge's resolution). Prints the truth the scenario checks
against:

    /usr/bin/python3 ui/main/tests/scenarios/data/highvelocity_gauges.py

The clean record is tools/oracles/highvelocity_long.py's real-time scheme with
every sample a node (the line source convolved with the sandface rate, the
skin's drop B X + A X^2, A = Dn (S + ln(CD)/2), B = S - A, and the storage
balance), written from the model's description and not from the program's
code; the noise is tools/oracles/gauges.py's.
"""
import math
import pathlib
import sys

import numpy as np

HERE = pathlib.Path(__file__).parent
sys.path.insert(0, str(HERE.parents[4] / "tools"))
sys.path.insert(0, str(HERE.parents[4] / "tools" / "oracles"))

import gauges  # noqa: E402
from oracles import highvelocity_long  # noqa: E402

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
CASE = {"k": 0.02, "skin": 2.0, "C": 0.05, "Dn": 0.2, "pi": 25.0, "well": WELL,
        "rates": [[24, 80]], "every": 0.01,
        "noise": {"seed": 16, "sigma": 2e-4, "relative": 2e-4, "resolution": 1e-4}}
NAME = "high-velocity-long-drawdown"


def record(case):
    """The sample times (h, from the first after the start) and the clean pressures
    (MPa)."""
    w = case["well"]
    end, rate = case["rates"][0]
    step = case["every"]
    times = step * np.arange(1, int(round(end / step)) + 1)
    tf = gauges.TIME_UNIT * case["k"] / (w["phi"] * w["miu"] * w["Ct"] * w["rw"] ** 2)
    cd = case["C"] / (2 * math.pi * w["phi"] * w["Ct"] * w["h"] * w["rw"] ** 2)
    pd = highvelocity_long.scheme(tf * times, cd, case["skin"], case["Dn"])
    return times, case["pi"] - rate * gauges.pressure_unit(case) * pd, cd


def main():
    times, clean, cd = record(CASE)
    noisy = gauges.add_noise(times, clean, CASE["rates"], CASE["noise"], CASE["pi"])
    gauges.write_gauge(HERE / f"{NAME}.txt", [0.0] + list(times), [CASE["pi"]] + list(noisy))
    gauges.write_rates(HERE / f"{NAME}-rates.txt", CASE["rates"])
    truth = {key: CASE[key] for key in ("k", "skin", "C", "Dn", "pi")}
    print(NAME, len(times) + 1, "samples, CD %.1f:" % cd, truth)


if __name__ == "__main__":
    main()
