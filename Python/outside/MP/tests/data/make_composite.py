#!/usr/bin/python3
"""Writes composite.json: the drawdown of a well in a two-zone radial composite
reservoir (inner permeability k1 out to the interface R, outer k2, the same
porosity, viscosity and compressibility), with its logarithmic derivative, for
the profile module's tests.

The Laplace-space solution in the inner zone's dimensionless variables
(rD = r/rw, tD = 3.6 k1 t / (phi mu Ct rw^2), constant rate at the sand face,
no storage or skin, infinite outer zone) is solved at each s (the interface
conditions eliminated by hand) and inverted with mpmath's Talbot method:

  inner  p1 = A K0(sqrt(s) r) + B I0(sqrt(s) r)
  outer  p2 = C K0(sqrt(s M) r),          M = k1 / k2
  well   -r dp1/dr = 1/s at r = 1
  R      p1 = p2 and dp1/dr = dp2/dr / M

The derivative tD dpD/dtD is tD times the inverse of s pD(s). Field values:
dp = pD * 0.001842 q mu B / (k1 h) (MPa; m3/d, mPa.s, um2, m).

Run: /usr/bin/python3 make_composite.py   (writes composite.json beside it)
"""

import json
import os

import mpmath as mp

mp.mp.dps = 15

CASE = {"q": 50.0, "mu": 1.0, "B": 1.0, "h": 10.0, "phi": 0.2, "Ct": 1e-3, "rw": 0.1,
        "k1": 0.01, "k2": 0.04, "R": 50.0}


def laplace_pd(s, RD, M):
    """pD at the well in Laplace space: the interface conditions eliminated,
    B = psi A, so that no large Bessel values meet in one system."""
    a, b = mp.sqrt(s), mp.sqrt(s * M)
    u, v = a * RD, b * RD
    g = b / M * mp.besselk(1, v) / mp.besselk(0, v)
    psi = (a * mp.besselk(1, u) - g * mp.besselk(0, u)) / (a * mp.besseli(1, u) + g * mp.besseli(0, u))
    A = 1 / (s * a * (mp.besselk(1, a) - psi * mp.besseli(1, a)))
    return A * (mp.besselk(0, a) + psi * mp.besseli(0, a))


def main():
    c = CASE
    RD, M = c["R"] / c["rw"], c["k1"] / c["k2"]
    time_factor = 3.6 * c["k1"] / (c["phi"] * c["mu"] * c["Ct"] * c["rw"] ** 2)
    scale = 0.001842 * c["q"] * c["mu"] * c["B"] / (c["k1"] * c["h"])
    t = [10 ** (-2 + 0.2 * i) for i in range(31)]  # 0.01 to 10000 h
    dp, dpw = [], []
    for th in t:
        td = time_factor * th
        pd = mp.invertlaplace(lambda s: laplace_pd(s, RD, M), td, method="talbot")
        dd = td * mp.invertlaplace(lambda s: s * laplace_pd(s, RD, M), td, method="talbot")
        dp.append(float(scale * pd))
        dpw.append(float(scale * dd))
    out = dict(CASE, t=t, dp=dp, dpw=dpw)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "composite.json"),
              "w") as fh:
        json.dump(out, fh, indent=1)
        fh.write("\n")


if __name__ == "__main__":
    main()
