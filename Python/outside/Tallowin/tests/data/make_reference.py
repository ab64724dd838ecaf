"""Writes homogeneous_reference.json: the storage-and-skin wellbore pressure
of a well in an infinite homogeneous reservoir, effective-radius skin form,
computed with mpmath at 30 digits (kernel values and real-time values by
Talbot inversion). Run with /usr/bin/python3 from this folder."""

import json
import os

import mpmath as mp

mp.mp.dps = 30


def kernel(s, S, CD):
    u = mp.sqrt(s) * mp.exp(-S)
    return 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + CD * s))


CASES = [(0.0, 0.0), (3.0, 1000.0), (-2.0, 100.0), (8.0, 5000.0)]
S_POINTS = [1e-8, 1e-5, 1e-3, 0.1, 1.0, 10.0, 1e3, 1e5]
T_POINTS = [1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7]

out = {"cases": []}
for S, CD in CASES:
    lap = [float(kernel(mp.mpf(s), S, CD)) for s in S_POINTS]
    real = [float(mp.invertlaplace(lambda s: kernel(s, S, CD), t, method="talbot"))
            for t in T_POINTS]
    out["cases"].append({"S": S, "CD": CD, "s": S_POINTS, "laplace": lap,
                         "tD": T_POINTS, "pwD": real})

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "homogeneous_reference.json"), "w") as fh:
    json.dump(out, fh, indent=1)
