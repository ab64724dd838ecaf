#!/usr/bin/python3
"""Writes the gauge and rate files of the block-shape scenarios
(transient-dual-porosity-*.json) with the independent gauge generator
tools/oracles/gauges.py: a drawdown of 100 h at 50 m3/d in a naturally
fractured reservoir whose matrix blocks feed the fractures by transient
interporosity flow, the blocks slabs in one record and spheres in the other,
everything else the same (the finite wellbore with storage and a skin in the
effective-radius form, omega 0.05, lambda 1e-6), with gauge noise (a fixed and
a proportional part, fixed seeds). Prints what the scenarios check against:

    /usr/bin/python3 ui/main/tests/scenarios/data/block_gauges.py [NAME ...]

In the transition (about 0.05 to 20 h) the two records part by up to 0.02 MPa,
forty times the noise: spheres behave there as slabs of a larger lambda (9/5 of
it, the two kernels' intermediate forms), so a fit with the other block shape
lands on a lambda far from the truth. Both reach the total system's radial
flow before the end.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).parent
sys.path.insert(0, str(HERE.parents[4] / "tools" / "oracles"))

import gauges  # noqa: E402

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
TRANSIENT = {"model": "dual", "k": 0.05, "skin": 1.0, "skin_form": "effective", "C": 0.005,
             "omega": 0.05, "lambda": 1e-6, "pi": 30.0, "well": WELL, "rates": [[100, 50]],
             "samples": {"first": 1e-3, "per_decade": 25}}
CASES = {
    "transient-dual-porosity-slabs": dict(
        TRANSIENT, interporosity="slab",
        noise={"seed": 31, "sigma": 2e-4, "relative": 2e-4}),
    "transient-dual-porosity-spheres": dict(
        TRANSIENT, interporosity="sphere",
        noise={"seed": 32, "sigma": 2e-4, "relative": 2e-4}),
}


def main(names=None):
    for name, case in CASES.items():
        if names and name not in names:
            continue
        times, _, noisy = gauges.gauge(case)
        gauges.write_gauge(HERE / f"{name}.txt", [0.0] + list(times), [case["pi"]] + list(noisy))
        gauges.write_rates(HERE / f"{name}-rates.txt", case["rates"])
        truth = {key: case[key] for key in ("interporosity", "k", "skin", "C", "pi", "omega",
                                             "lambda")}
        print(name, len(times) + 1, "samples:", truth)


if __name__ == "__main__":
    main(sys.argv[1:])
