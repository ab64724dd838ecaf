#!/usr/bin/python3
"""Writes the gauge and rate files of the straight-line scenarios (lines-*.json)
with the independent gauge generator tools/oracles/gauges.py: the finite
wellbore with storage and an infinitesimal skin in a homogeneous reservoir
(van Everdingen and Hurst), and the Warren-Root pseudo-steady dual-porosity
medium around the same well, superposed over each rate history, with gauge
noise (a fixed and a proportional part, fixed seeds). Prints what the
scenarios check against:

    /usr/bin/python3 ui/main/tests/scenarios/data/lines_gauges.py [NAME ...]

- lines-one-rate: 72 h at 40 m3/d, then a 120 h buildup;
- lines-four-rates: 20, 45, 30 and 50 m3/d (24, 24, 24 and 36 h), then a 120 h
  buildup;
- lines-dual-porosity: 500 h at 100 m3/d, then a 200 h buildup of a
  fractured reservoir (omega 0.05, lambda 1e-7): the fracture system's line
  from about 0.001 h of shut-in, the transition around 0.2 to 2 h, the total
  system's from about 20 h;
- lines-dual-porosity-drawdown: 180 h at 100 m3/d in a fractured reservoir
  (omega 0.025, lambda 1e-7) that never reaches the total system's radial flow;
- lines-fracture-falloff: 500 h of injection at 50 m3/d, then a 200 h fall-off
  of a well with an infinite-conductivity vertical fracture (xf 40 m).

In an infinite reservoir the pressure a buildup tends to (p*) is pi.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).parent
sys.path.insert(0, str(HERE.parents[4] / "tools" / "oracles"))

import gauges  # noqa: E402

WELL = {"phi": 0.15, "miu": 2.0, "Ct": 1.5e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
HOMOGENEOUS = {"model": "homogeneous", "k": 0.05, "skin": 2.0, "C": 0.02, "pi": 28.0,
               "well": WELL}
CASES = {
    "lines-one-rate": dict(HOMOGENEOUS, rates=[[72, 40], [192, 0]],
                           samples={"first": 0.002, "per_decade": 24},
                           noise={"seed": 11, "sigma": 2e-4, "relative": 5e-4}),
    "lines-four-rates": dict(HOMOGENEOUS, rates=[[24, 20], [48, 45], [72, 30], [108, 50],
                                                 [228, 0]],
                             samples={"first": 0.002, "per_decade": 24},
                             noise={"seed": 12, "sigma": 2e-4, "relative": 5e-4}),
    "lines-dual-porosity": {
        "model": "dual", "interporosity": "pseudo-steady", "k": 0.2, "skin": 1.0, "C": 1.2e-4,
        "omega": 0.05, "lambda": 1e-7, "pi": 25.0,
        "well": {"phi": 0.05, "miu": 0.5, "Ct": 1e-3, "B": 1.1, "rw": 0.1, "h": 10.0},
        "rates": [[500, 100], [700, 0]],
        "samples": {"first": 1e-4, "per_decade": 25},
        "noise": {"seed": 13, "sigma": 5e-5, "relative": 2e-4}},
    # A drawdown that never reaches the total system's radial flow: the
    # fracture system's line from about 0.005 h, the trough of the transition at
    # omega ln(1/omega) / lambda (tD), about 8 h, and the derivative still rising
    # towards the total system's level at the end, 180 h.
    "lines-dual-porosity-drawdown": {
        "model": "dual", "interporosity": "pseudo-steady", "k": 0.03, "skin": 2.0, "C": 1e-4,
        "omega": 0.025, "lambda": 1e-7, "pi": 30.0,
        "well": {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0},
        "rates": [[180, 100]],
        "samples": {"first": 1e-4, "per_decade": 25},
        "noise": {"seed": 14, "sigma": 1e-4, "relative": 2e-4}},
    # A fall-off after 500 h of injection at 50 m3/d into a well with an
    # infinite-conductivity vertical fracture of half-length 40 m: linear flow
    # to about 0.3 h of shut-in (tD on xf below 0.016), pseudo-radial flow from
    # about 70 h (tD 3).
    "lines-fracture-falloff": {
        "model": "fracture", "conductivity": "infinite", "xf": 40.0, "k": 0.001, "C": 2e-4,
        "pi": 25.0,
        "well": {"phi": 0.1, "miu": 0.5, "Ct": 1e-3, "B": 1.0, "rw": 0.1, "h": 10.0},
        "rates": [[500, -50], [700, 0]],
        "samples": {"first": 2e-3, "per_decade": 25},
        "noise": {"seed": 15, "sigma": 1e-4, "relative": 2e-4}},
}


def main(names=None):
    for name, case in CASES.items():
        if names and name not in names:
            continue
        times, _, noisy = gauges.gauge(case)
        gauges.write_gauge(HERE / f"{name}.txt", [0.0] + list(times), [case["pi"]] + list(noisy))
        gauges.write_rates(HERE / f"{name}-rates.txt", case["rates"])
        truth = {key: case[key] for key in ("k", "skin", "C", "pi", "omega", "lambda", "xf")
                 if key in case}
        print(name, len(times) + 1, "samples:", truth)


if __name__ == "__main__":
    main(sys.argv[1:])
