#!/usr/bin/python3
"""Writes special_reference.json: reference values of the special functions
computed with mpmath at 40 significant digits, rounded once to double.

Run with Debian's interpreter from this folder:  /usr/bin/python3 make_reference.py
"""

import json
import os

import mpmath as mp

mp.mp.dps = 40

X = [1e-6, 1e-3, 0.05, 0.0999, 0.1, 0.15, 0.2, 0.31, 0.32, 0.5, 0.9, 1.0, 1.5, 1.99,
     2.0, 2.19, 2.2, 2.5, 3.0, 4.0, 4.99, 5.0, 6.0, 8.0, 9.99, 10.0, 12.0, 14.99, 15.0,
     18.0, 19.99, 20.0, 22.0, 24.99, 25.0, 25.01, 30.0, 50.0, 100.0, 300.0, 600.0]
ORDERS_I = [0.0, 1.0, -1.0, 1e-9, 1e-6, 0.3, 0.5, 0.75, 0.999999, -1e-9, -0.3, -0.5, -0.75,
            -0.999999]
ORDERS_K = [0.0, 1.0, 1e-9, 1e-6, 0.3, 0.5, 0.75, 0.999999]
GAMMA_X = [1e-5, 0.05, 0.0999, 0.1, 0.5, 1.0, 1.5, 1.99, 2.0, 3.0, 4.99, 5.0, 7.5, 10.0,
           30.0, 100.0, 143.0, 150.0, 170.0, 171.5, -0.05, -0.5, -1.5, -2.5, -7.25]
GAMMAINC = [(1.0, 5e-5), (1.0, 0.0001), (1.0, 0.5), (1.0, 3.0), (0.5, 5e-5), (0.5, 0.0001),
            (0.5, 0.00010001), (0.5, 1.0), (0.5, 10.0), (0.2, 2.0), (1.1, 0.7), (2.0, 3.0),
            (3.5, 1.0), (3.5, 6.0), (10.0, 8.0), (1.2, 0.01)]
# Shapes and limits where the integrand's mass is far from the ends of [0, z]
# or tiny: checked to a relative tolerance.
GAMMAINC_WIDE = [(1.5, 1000.0), (3.0, 1000.0), (10.0, 1000.0), (50.0, 100.0), (50.0, 20.0),
                 (50.0, 5.0), (10.0, 0.1), (3.0, 1e-6), (3.0, 0.001), (1.5, 1e-6),
                 (0.5, 50.0), (1.05, 200.0), (2.5, 30.0), (100.0, 100.0), (0.05, 0.02)]


def fl(v):
    return float(mp.mpf(v))


def main():
    out = {"besseli": [], "besselk": [], "i1_i0": [], "k1_k0": [], "int_i0": [], "int_k0": [],
           "gamma": [], "gammainc": [], "gammainc_wide": []}
    for v in ORDERS_I:
        for x in X:
            out["besseli"].append([v, x, fl(mp.besseli(v, x))])
    for v in ORDERS_K:
        for x in X:
            out["besselk"].append([v, x, fl(mp.besselk(v, x))])
    for x in X:
        out["i1_i0"].append([x, fl(mp.besseli(1, x) / mp.besseli(0, x))])
        out["k1_k0"].append([x, fl(mp.besselk(1, x) / mp.besselk(0, x))])
        if x <= 300:
            out["int_i0"].append([x, fl(mp.quad(lambda t: mp.besseli(0, t), [0, x]))])
        out["int_k0"].append([x, fl(mp.quad(lambda t: mp.besselk(0, t), [0, min(x, 1), x]))])
    for x in GAMMA_X:
        out["gamma"].append([x, fl(mp.gamma(x))])
    for a, z in GAMMAINC:
        out["gammainc"].append([a, z, fl(mp.gammainc(a, 0, z, regularized=True))])
    for a, z in GAMMAINC_WIDE:
        out["gammainc_wide"].append([a, z, fl(mp.gammainc(a, 0, z, regularized=True))])
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "special_reference.json")
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(out, fh, indent=0)
        fh.write("\n")


if __name__ == "__main__":
    main()
