#!/usr/bin/env python3
"""Writes the matching tests' reference tables (run from this folder with Debian's
/usr/bin/python3; mpmath and SciPy are the oracles, never the code under test):

  student_t.csv        Student's t quantiles: mpmath's root at 30 digits of the
                       tail probability I_{v/(v+t^2)}(v/2, 1/2)/2 (SciPy's t.ppf
                       is off by up to 1e-8 and only gives the start);
  buildup.csv          a two-period buildup (24 h at 50 m3/d, then 48 h shut in)
                       of the homogeneous model with storage and skin, from
                       mpmath's Talbot inversion of the kernel at 25 digits,
                       superposed by hand; the pressure change with and without
                       a 0.1 % relative noise (normal, seed 20240601);
  buildup_optimum.csv  scipy.optimize.least_squares on the textbook residuals of
                       the noisy buildup (match_reference.py), from k x 10, S + 5,
                       C x 0.1 in the engine's scaled variables, to tight
                       tolerances, with difference steps of 2e-4 of the variable
                       (near the square root of the fourteen-term inverted
                       curve's relative rounding, 5e-8);
                       then refitted from each optimum with the pressure group's
                       weight that gives both groups the same root-mean-square
                       there, until that weight settles to 1e-9; the weight too.
  slug.csv             a slug test (the string opened at 12 MPa against 25 MPa,
                       k 0.05 um2, S 2, C 0.3 m3/MPa): Ramey and Agarwal's
                       normalised pressure (pi - pw)/(pi - p0) with the
                       infinitesimal skin, by mpmath's Talbot inversion at 25
                       digits, as the rise p - p0 since the opening.
"optimum" as the only argument rewrites buildup_optimum.csv alone, from the
buildup.csv in place.
"""
import sys

import mpmath as mp
import numpy as np
from scipy import optimize, stats

import match_reference as ref

# The generating values and the bounds the tests use (k um2, S, C m3/MPa).
K, SKIN, C = 0.05, 3.0, 0.5
BOUNDS = {"k": (1e-3, 5.0), "S": (-4.0, 20.0), "C": (1e-3, 10.0)}
TP, SHUT_IN = 24.0, 48.0
WELL = ref.Well()


def student_table():
    with open("student_t.csv", "w") as f:
        f.write("p,dof,t\n")
        for p in (0.6, 0.95, 0.975, 0.995):
            for dof in (1, 2, 3, 5, 10, 30, 100, 1000):
                mp.mp.dps = 30
                tail = 1 - mp.mpf(p)

                def excess(t):
                    x = dof / (dof + t * t)
                    return mp.betainc(dof / mp.mpf(2), mp.mpf(1) / 2, 0, x, regularized=True) / 2 - tail

                t = mp.findroot(excess, mp.mpf(stats.t.ppf(p, dof)))
                f.write(f"{p},{dof},{float(t)!r}\n")


def oracle_pd(td, cd, skin):
    mp.mp.dps = 25

    def kernel(s):
        u = mp.sqrt(s) * mp.exp(-skin)
        return 1 / (s * (u * mp.besselk(1, u) / mp.besselk(0, u) + cd * s))

    return float(mp.invertlaplace(kernel, td, method="talbot"))


def buildup_table():
    tf, pf, cd = WELL.time_factor(K), WELL.pressure_factor(K), WELL.storage(C)
    dts = 10.0 ** np.linspace(-3, np.log10(SHUT_IN), 57)
    at_shut_in = oracle_pd(tf * TP, cd, SKIN)
    clean = []
    for dt in dts:
        later = oracle_pd(tf * (TP + dt), cd, SKIN)
        clean.append((at_shut_in - later + oracle_pd(tf * dt, cd, SKIN)) / pf)
    clean = np.array(clean)
    noisy = clean * (1 + 0.001 * np.random.default_rng(20240601).standard_normal(clean.size))
    with open("buildup.csv", "w") as f:
        f.write("t_h,dt_h,dp_clean,dp_noisy\n")
        for dt, a, b in zip(dts, clean, noisy):
            f.write(f"{TP + dt!r},{dt!r},{a!r},{b!r}\n")
    return dts, noisy


def optimum_table(dts, noisy):
    history = ([0.0, TP, TP + SHUT_IN], [0.0, WELL.q, 0.0])
    scales = [ref.Scale(*BOUNDS[name]) for name in ("k", "S", "C")]
    start = [s.to_unit(v) for s, v in zip(scales, (K * 10, SKIN + 5, C * 0.1))]
    tight = dict(ftol=1e-15, xtol=1e-15, gtol=1e-15)
    weight = 1.0
    for _ in range(50):
        problem = ref.Buildup(WELL, *history, TP + dts, dts, noisy, TP, weights=(weight, 1.0))

        def fun(u):
            return problem.residuals(*(s.from_unit(v) for s, v in zip(scales, u)))

        fit = optimize.least_squares(fun, start, bounds=(0, 1), diff_step=2e-4, **tight)
        start = fit.x
        n = dts.size
        rms_p = np.sqrt(np.mean(fit.fun[:n] ** 2)) / weight
        rms_d = np.sqrt(np.mean(fit.fun[n:] ** 2))
        last, weight = weight, rms_d / rms_p
        if abs(weight / last - 1) < 1e-9:
            break
    values = [s.from_unit(v) for s, v in zip(scales, fit.x)]
    with open("buildup_optimum.csv", "w") as f:
        f.write("k,S,C,misfit,pressure_weight\n")
        f.write(",".join(repr(float(v)) for v in values) +
                f",{float(np.sum(fit.fun**2))!r},{last!r}\n")
    print("least_squares:", fit.message, values, "pressure weight", last)


def read_buildup():
    table = np.genfromtxt("buildup.csv", delimiter=",", names=True)
    return table["dt_h"], table["dp_noisy"]


SLUG = dict(k=0.05, skin=2.0, c=0.3, h=10.0, phi=0.15, mu=1.0, ct=1.5e-3, rw=0.1, p0=12.0,
            pi=25.0)


def slug_table():
    w = SLUG
    cd = w["c"] / (2 * mp.pi * w["phi"] * w["ct"] * w["h"] * w["rw"] ** 2)
    tf = 3.6 * w["k"] / (w["phi"] * w["mu"] * w["ct"] * w["rw"] ** 2)
    mp.mp.dps = 25

    def ratio(s):
        r = mp.sqrt(s)
        k1 = mp.besselk(1, r)
        num = mp.besselk(0, r) + w["skin"] * r * k1
        return cd * num / (s * cd * num + r * k1)

    with open("slug.csv", "w") as f:
        f.write("t_h,dp\n")
        for i in range(25):
            t = 0.002 * (4 / 0.002) ** (i / 24)
            value = mp.invertlaplace(ratio, tf * t, method="talbot")
            f.write("%.9g,%.9g\n" % (t, (w["pi"] - w["p0"]) * (1 - value)))


if __name__ == "__main__":
    if sys.argv[1:] == ["slug"]:
        slug_table()
        sys.exit()
    if sys.argv[1:] == ["optimum"]:
        optimum_table(*read_buildup())
    else:
        student_table()
        slug_table()
        optimum_table(*buildup_table())
