#!/usr/bin/python3
"""Does pseudo-time on a gas well's flowing period bring k and S closer?

A study on the project's real-gas simulation (gas_well_simulation.py, the
96 h drawdown at constant rate to 26 % of pi of "gas-deep-drawdown-buildup":
0.5 mD, S 3, pi 20 MPa), independent of the program: the drawdown's gauge
record read from the scenario's data, converted to normalised pseudo-pressure
with the simulation's own correlations, and matched by least squares on the
homogeneous infinite reservoir with constant storage and skin (the line of a
finite well, Stehfest's inversion with 12 terms of the Laplace solution), pi
held at the simulation's,

  (a) on test time, and
  (b) on the pseudo-time of the flowing period,
      ta = integral of (mu ct)_i / (mu ct)(pwf) dt,
      the gas's viscosity and total compressibility read at the flowing
      pressure (the gas near the well, which sets the late response).

    /usr/bin/python3 tools/oracles/gas_drawdown_pseudo_time.py

prints k and S of both against the simulation's, and how much mu ct changes
over the period. Its answer: mu ct at the well grows 3.3 fold over the
drawdown; on test time k -4.5 % and S -13 % (rms 44 kPa), on pseudo-time
k -9.3 % and S -13 % (rms 8 kPa): the curve's shape is matched but the
correction at the flowing pressure overshoots what the reservoir as a whole
sees, so pseudo-time on a flowing period brings k further off and S no
closer. A deep gas drawdown's k and S stay approximate; the program says so.
"""
import math
import os
import sys

import numpy as np
from scipy.optimize import least_squares
from scipy.special import k0e, k1e

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gas_well_simulation as sim  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data",
                    "gas-deep-drawdown-buildup.txt")


def stehfest_weights(n=12):
    v = []
    for i in range(1, n + 1):
        s = 0.0
        for k in range((i + 1) // 2, min(i, n // 2) + 1):
            s += (k ** (n // 2) * math.factorial(2 * k)
                  / (math.factorial(n // 2 - k) * math.factorial(k) * math.factorial(k - 1)
                     * math.factorial(i - k) * math.factorial(2 * k - i)))
        v.append((-1) ** (i + n // 2) * s)
    return np.array(v)


V = stehfest_weights()


def pwd(td, cd, skin):
    """The well's dimensionless pressure with storage and skin, at tD."""
    td = np.asarray(td, dtype=float)
    out = np.zeros_like(td)
    for i, w in enumerate(V, start=1):
        s = i * math.log(2.0) / td
        r = np.sqrt(s)
        # K0/K1 from the scaled functions: the exponentials cancel in the ratio.
        a = k0e(r) + skin * r * k1e(r)
        b = r * k1e(r)
        out += w * a / (s * (b + cd * s * a))
    return out * math.log(2.0) / td


def main():
    case = sim.CASES["gas-deep-drawdown-buildup"]
    gas = sim.Gas(case["gamma"], case["T"] + 273.15)
    rows = np.loadtxt(DATA, skiprows=1)
    t_h, p_mpa = rows[:, 0], rows[:, 1]
    tp = case["periods"][0][0]
    keep = (t_h > 0) & (t_h <= tp)
    t_h, p = t_h[keep], p_mpa[keep] * 1e6
    pi = case["pi"]
    q = case["periods"][0][1] / 86400.0
    h, rw, phi, cf = case["h"], case["rw"], case["phi"], case["cf"]
    mu_i, bg_i = float(gas.mu(pi)), float(gas.Bg(pi))
    ct = lambda x: gas.cg(x) + cf  # noqa: E731
    ct_i = float(ct(pi))
    m = sim.pseudo_pressure(gas, np.concatenate([[pi], p]), pi)  # Pa, normalised at pi
    dm = m[0] - m[1:]
    # Pseudo-time of the flowing period on the samples (trapezoids from t = 0,
    # where the pressure is pi).
    ratio = mu_i * ct_i / (gas.mu(p) * ct(p))
    tt = np.concatenate([[0.0], t_h])
    rr = np.concatenate([[1.0], ratio])
    ta_h = np.cumsum(0.5 * (rr[1:] + rr[:-1]) * np.diff(tt))

    def model(x, times_h):
        k = math.exp(x[0]) * sim.MD
        skin = x[1]
        c = math.exp(x[2])  # m3/Pa
        td = k * times_h * sim.HOUR / (phi * mu_i * ct_i * rw ** 2)
        cd = c / (2 * math.pi * phi * ct_i * h * rw ** 2)
        return q * bg_i * mu_i / (2 * math.pi * k * h) * pwd(td, cd, skin)

    results = {}
    for name, times in (("test time", t_h), ("pseudo-time", ta_h)):
        fit = least_squares(lambda x: (model(x, times) - dm) / 1e3,
                            [math.log(0.3), 1.0, math.log(1e-7)], x_scale=[1, 1, 1])
        k = math.exp(fit.x[0])
        results[name] = (k, fit.x[1], math.sqrt(np.mean(fit.fun ** 2)))
    mu_ct = gas.mu(p) * ct(p)
    print("drawdown to %.0f %% of pi; mu ct at the well from %.3g to %.3g (x %.2f)"
          % (100 * p.min() / pi, mu_i * ct_i, mu_ct.max(), mu_ct.max() / (mu_i * ct_i)))
    for name, (k, skin, rms) in results.items():
        print("%-11s k %.4f mD (%+.1f %%)  S %.3f (%+.1f %%)  rms %.2f kPa"
              % (name, k, 100 * (k / case["k"] - 1), skin, 100 * (skin / case["S"] - 1), rms))


if __name__ == "__main__":
    main()
