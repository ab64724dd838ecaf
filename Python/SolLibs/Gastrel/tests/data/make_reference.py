#!/usr/bin/python3
"""Writes laplace_reference.json: wellbore pressure drops of the classical
radial model with constant wellbore storage and skin, by numerical inversion
(mpmath, Talbot contour, 30 digits) of its Laplace-space solution.

The skin enters as an effective wellbore radius rw*exp(-S): on that radius
the time is tau = tD*exp(2S), the storage CD*exp(2S), the outer circle sits
at reD effective radii, and with unit sandface rate the Laplace-space
sandface pressure is F(s) below; with storage pw(s) = F / (s (1 + C s F)).

Run from this folder:  /usr/bin/python3 make_reference.py
"""

import json
import math
import os

import mpmath as mp

mp.mp.dps = 30


def sandface(s, outer, red):
    q = mp.sqrt(s)
    k0, k1, i0, i1 = mp.besselk(0, q), mp.besselk(1, q), mp.besseli(0, q), mp.besseli(1, q)
    if outer == "infinite":
        return k0 / (q * k1)
    z = q * red
    if outer == "constant":
        return (k0 * mp.besseli(0, z) - i0 * mp.besselk(0, z)) / (
            q * (k1 * mp.besseli(0, z) + i1 * mp.besselk(0, z)))
    return (k0 * mp.besseli(1, z) + i0 * mp.besselk(1, z)) / (
        q * (k1 * mp.besseli(1, z) - i1 * mp.besselk(1, z)))


def pwd(td, skin, cd, outer, red):
    tau = td * math.exp(2.0 * skin)
    cs = cd * math.exp(2.0 * skin)

    def image(s):
        f = sandface(s, outer, red)
        return f / (s * (1 + cs * s * f))

    return float(mp.invertlaplace(image, tau, method="talbot"))


def logspace(a, b, n):
    return [10.0 ** (a + (b - a) * i / (n - 1)) for i in range(n)]


CASES = [
    # name, outer, S, CD, reD (effective radii)
    ("constant_s0", "constant", 0.0, 100.0, 1000.0),
    ("constant_s1", "constant", 1.0, 10.0, 500.0),
    ("closed_s0", "closed", 0.0, 100.0, 1000.0),
    ("closed_s1", "closed", 1.0, 10.0, 500.0),
    ("infinite_s0", "infinite", 0.0, 100.0, None),
    ("infinite_s2", "infinite", 2.0, 10.0, None),
]


def main():
    out = {"cases": []}
    times = logspace(0.0, 8.0, 33)
    for name, outer, skin, cd, red in CASES:
        out["cases"].append({"name": name, "outer": outer, "S": skin, "CD": cd, "reD": red,
                             "tD": times,
                             "pwD": [pwd(t, skin, cd, outer, red) for t in times]})
    # a drawdown of length tp, then a shut-in: superposition of the
    # infinite-acting drawdown (S = 0, CD = 100)
    tp = 1.0e4
    draw = logspace(0.0, 4.0, 17)
    shut = [tp * (1.0 + d) for d in logspace(-2.0, 2.0, 17)]
    times = draw + shut
    p = [pwd(t, 0.0, 100.0, "infinite", None) for t in times]
    p = p[:len(draw)] + [pwd(t, 0.0, 100.0, "infinite", None) - pwd(t - tp, 0.0, 100.0,
                                                                    "infinite", None)
                         for t in shut]
    out["buildup"] = {"S": 0.0, "CD": 100.0, "tp": tp, "tD": times, "pwD": p}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "laplace_reference.json")
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(out, fh, indent=1)
        fh.write("\n")


if __name__ == "__main__":
    main()
