"""The cave-body family (Model41), transcribed from the physics, independently of
the C++:

- the closed upright cylinder seen from its inner radius r, its wall at a:
  Q(a, r) = -(K0(r) I1(a) + I0(r) K1(a)) / (K1(r) I1(a) - I1(r) K1(a)), with
  exact Bessel functions; its vertical modes summed one by one,
  Sigma = Q(rc r0, r0)/(k hD r0) + sum_i 2 (sin(th i pi)/(th i pi))^2
  Q(rc r_i, r_i)/(k hD r_i), r_i = sqrt(kv (i pi/hD)^2 + sigma), until the
  weights' envelope leaves less than 1e-10 of the sum (in double precision,
  scipy's scaled Bessel functions at complex s);
- the closed spherical shell between the inner radius b and the wall a: the
  pressure p(r) = (a cosh(k (rc - r)) - sinh(k (rc - r)))/r, no flow at rc,
  seen as -p/p' at the inner radius: Y(a, b) = (a - tanh d)/(d + tanh(d)(a b - 1)),
  d = a - b, at 40 digits (the shell of every thickness, no switch);
- the well in the cylinder m = S - Sigma; behind a fracture of length xfD
  m = 1/(u (1 - 2E/(E + R))), R = (Sigma u - 1)/(Sigma u + 1), E = e^(-2 xfD u);
- the well in the sphere m = Y; behind one fracture m = (u - T M)/(s T - u M),
  M = -lambda/Y at z = sqrt(s/lambda); behind two fractures and two caves
  m = (T1 (T2 I - J) + u (u - T2 M2)) / (u (u T1 (u - M2 T2) + I T2 - J));
- the chains: m = S + (1 + c T)/(sqrt(s)(c + T)), and ended by a closed sphere
  m = (sqrt(s) q - T (q F - s))/(sqrt(s)(sqrt(s) q T + s - q F)), F = -d/Y;
- storage on the whole, pwD = m/(s + CD s^2 m), the F and H members times the
  amplitude multiplier of storage.py.

The spheres and chains are inverted on the real axis (mpmath's Stehfest at 30
digits), the cylinders by the fixed Talbot contour in double precision.

`python3 -m oracles.cavebodies` (run from tools/) writes the Model41 tests' tables.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np
import scipy.special as sc

from .caves import talbot
from .curves import CURVES, write_member_curves
from .inversion import invert
from .storage import multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "Model41", "tests", "data")


# ---- Terms -----------------------------------------------------------------------------------

def shell(a, b):
    a, b = mp.mpf(a), mp.mpf(b)
    d = a - b
    return (a - mp.tanh(d)) / (d + mp.tanh(d) * (a * b - 1))


def shell_from_solution(rc, k):
    """-p(1)/p'(1) of p(r) = (rc k cosh(k (rc - r)) - sinh(k (rc - r)))/r, the
    derivative taken by hand: Y(rc k, k)."""
    rc, k = mp.mpf(rc), mp.mpf(k)
    x = rc * k
    c, s_ = mp.cosh(k * (rc - 1)), mp.sinh(k * (rc - 1))
    p = x * c - s_
    dp = -p + (-x * k * s_ + k * c)
    return -p / dp


def cylinder_term(a, r):
    a, r = mp.mpf(a), mp.mpf(r)
    return -(mp.besselk(0, r) * mp.besseli(1, a) + mp.besseli(0, r) * mp.besselk(1, a)) / (
        mp.besselk(1, r) * mp.besseli(1, a) - mp.besseli(1, r) * mp.besselk(1, a))


def _cylinder_term_np(a, r):
    """Q(a, r) on scaled Bessel functions, complex arguments: scipy's kve is
    K e^z, its ive I e^-|Re z|, so the wall's share carries
    e^(Re r + r - a - Re a)."""
    wall = np.exp(np.real(r) + r - a - np.real(a))
    k0r, k1r = sc.kve(0, r), sc.kve(1, r)
    i0r, i1r = sc.ive(0, r), sc.ive(1, r)
    i1a, k1a = sc.ive(1, a), sc.kve(1, a)
    return -(k0r * i1a + i0r * k1a * wall) / (k1r * i1a - i1r * k1a * wall)


def cylinder_sum(sigma, hd, rc, kv, theta, scale, tolerance=1e-10):
    """Sigma at sigma (real or complex): the modes one by one while the weights'
    envelope 2/(th i pi)^2 times the mode's term can still change the sum."""
    r0 = np.sqrt(complex(sigma))
    total = _cylinder_term_np(rc * r0, r0) / (scale * hd * r0)
    start = 1
    block = 20000
    while True:
        i = np.arange(start, start + block, dtype=float)
        ri = np.sqrt(kv * (i * np.pi / hd) ** 2 + sigma)
        w = (np.sin(theta * i * np.pi) / (theta * i * np.pi)) ** 2
        total += np.sum(2 * w * _cylinder_term_np(rc * ri, ri) / (scale * hd * ri))
        start += block
        # the rest: sum over i > n of 2/(th i pi)^2/(k hD eps_i), eps_i >= sqrt(kv) i pi/hD
        n = start - 1
        rest = 2 / (theta * np.pi) ** 2 / (scale * math.sqrt(kv) * np.pi) / (2 * n * n)
        if rest < tolerance * abs(total):
            return total
        block *= 2


# ---- Members ---------------------------------------------------------------------------------

def closure(m, s, cd):
    return m / (s + cd * s * s * m)


def cylinder_laplace(base, v):
    cd = v["17.1"]
    if base == "41":
        hd, rc, xf, lam, kap, kv = (v[c] for c in ("55.4", "41.9", "55.5", "55.6", "55.7",
                                                    "55.8"))

        def p(s):
            total = cylinder_sum(lam * s, hd, rc, kv, 0.01, kap, tolerance=1e-8)
            u = np.sqrt(s)
            e = np.exp(-2 * xf * u)
            r = (total * u - 1) / (total * u + 1)
            return closure(1 / (u * (1 - 2 * e / (e + r))), s, cd)
        return p
    hd, rc, kv, theta, skin = (v[c] for c in ("55.4", "41.9", "55.8", "57.2", "17.2"))
    return lambda s: closure(skin - cylinder_sum(s, hd, rc, kv, theta, 1.0, tolerance=1e-8), s,
                             cd)


def cave_term(z, rc, rho, lam):
    return -lam * rho / shell(rc * z, rho * z)


def sphere_laplace(base, v):
    cd = mp.mpf(v["17.1"])
    if base == "4102":
        rc, rho = mp.mpf(v["41.9"]), mp.mpf(v["56.5"])
        return lambda s: closure(shell(rc * mp.sqrt(s), rho * mp.sqrt(s)) / rho, s, cd)
    if base == "4101":
        xf, rc, rho, lam = (mp.mpf(v[c]) for c in ("55.5", "41.9", "56.5", "56.4"))

        def p(s):
            m = cave_term(mp.sqrt(s / lam), rc, rho, lam)
            u = mp.sqrt(s)
            t = mp.tanh(xf * u)
            return closure((u - t * m) / (s * t - u * m), s, cd)
        return p
    if base == "4104":
        x1, x2, r1, r2, l1, l2 = (mp.mpf(v[c]) for c in ("44.4", "49.7", "55.0", "55.1", "56.4",
                                                         "56.3"))

        def p(s):
            u = mp.sqrt(s)
            m1, m2 = cave_term(mp.sqrt(s / l1), r1, 1, l1), cave_term(mp.sqrt(s / l2), r2, 1, l2)
            t1, t2 = mp.tanh(x1 * u), mp.tanh(x2 * u)
            i, j = s + m1 * m2, u * (m1 + m2)
            return closure((t1 * (t2 * i - j) + u * (u - t2 * m2))
                           / (u * (u * t1 * (u - m2 * t2) + i * t2 - j)), s, cd)
        return p
    if base == "4107":
        b, c, skin = (mp.mpf(v[k]) for k in ("44.4", "56.4", "17.2"))

        def p(s):
            u = mp.sqrt(s)
            t = mp.tanh(b * u)
            return closure(skin + (1 + c * t) / (u * (c + t)), s, cd)
        return p
    b, rc, d, e = (mp.mpf(v[k]) for k in ("44.4", "55.0", "56.4", "56.3"))

    def p(s):
        u = mp.sqrt(s)
        f = cave_term(mp.sqrt(s / d), rc, 1, d)
        q = mp.sqrt(s / e)
        t = mp.tanh(b * u)
        return closure((u * q - t * (q * f - s)) / (u * (u * q * t + s - q * f)), s, cd)
    return p


def curve(base, kind, values, times):
    if base in ("41", "4103"):
        p = cylinder_laplace(base, values)
        return [float(talbot(p, t)) for t in times]
    p = sphere_laplace(base, values)
    if kind:
        def wrapped(s):
            return p(s) * multiplier(kind, mp.mpf(values["9.14"]), mp.mpf(values["9.16"]),
                                     mp.mpf(values["17.1"]), s)
        return [float(invert(wrapped, t, method="stehfest", dps=30)) for t in times]
    return [float(invert(p, t, method="stehfest", dps=30)) for t in times]


MEMBERS = {
    "AAARAAAAAA": ("41", None), "AAASAAAAAA": ("4103", None), "AAAUAAAAAA": ("4101", None),
    "AAATAAAAAA": ("4102", None), "AAAVAAAAAA": ("4104", None), "AAAVBAAAAA": ("4104", "F"),
    "AAAVCAAAAA": ("4104", "H"), "AAAWAAAAAA": ("4107", None), "AAAWBAAAAA": ("4107", "F"),
    "AAAWCAAAAA": ("4107", "H"), "AAAXAAAAAA": ("4108", None), "AAAXBAAAAA": ("4108", "F"),
    "AAAXCAAAAA": ("4108", "H"),
}
for _code, (_base, _kind) in MEMBERS.items():
    CURVES[_code] = (lambda b, k: lambda values, times: curve(b, k, values, times))(_base, _kind)


# ---- Tables ----------------------------------------------------------------------------------

TIMES = [1.0, 100.0, 1e4, 1e6]
CASES = [
    ("TModel41", "41", None, {"17.1": 100.0, "55.4": 10.0, "41.9": 5.0, "55.5": 10.0,
                              "55.6": 1.0, "55.7": 1.0, "55.8": 1.0}),
    ("TModel41", "41", None, {"17.1": 10.0, "55.4": 4.0, "41.9": 30.0, "55.5": 3.0,
                              "55.6": 0.5, "55.7": 2.0, "55.8": 0.2}),
    ("TModel4103", "4103", None, {"17.1": 100.0, "55.4": 50.0, "41.9": 20.0, "55.8": 1.0,
                                  "57.2": 0.2, "17.2": 1.0}),
    ("TModel4103", "4103", None, {"17.1": 10.0, "55.4": 200.0, "41.9": 1.5, "55.8": 4.0,
                                  "57.2": 0.05, "17.2": 0.0}),
    ("TModel4101", "4101", None, {"17.1": 100.0, "55.5": 10.0, "41.9": 20.0, "56.5": 1.0,
                                  "56.4": 2.0, "56.3": 0.5}),
    ("TModel4102", "4102", None, {"17.1": 100.0, "41.9": 50.0, "56.5": 1.0}),
    ("TModel4102", "4102", None, {"17.1": 1.0, "41.9": 1.001, "56.5": 1.0}),
    ("TModel4104", "4104", None, {"17.1": 100.0, "44.4": 10.0, "49.7": 20.0, "55.0": 20.0,
                                  "55.1": 30.0, "56.4": 1.0, "56.3": 0.5}),
    ("TModel4105", "4104", "F", {"17.1": 100.0, "44.4": 10.0, "49.7": 20.0, "55.0": 20.0,
                                 "55.1": 30.0, "56.4": 1.0, "56.3": 0.5, "9.14": 0.5,
                                 "9.16": 2.0}),
    ("TModel4106", "4104", "H", {"17.1": 100.0, "44.4": 10.0, "49.7": 20.0, "55.0": 20.0,
                                 "55.1": 30.0, "56.4": 1.0, "56.3": 0.5, "9.14": -0.2,
                                 "9.16": 50.0}),
    ("TModel4107", "4107", None, {"17.1": 100.0, "44.4": 10.0, "56.4": 2.0, "17.2": 1.0}),
    ("TModel4107H", "4107", "H", {"17.1": 100.0, "44.4": 10.0, "56.4": 2.0, "17.2": 1.0,
                                  "9.14": 0.5, "9.16": 2.0}),
    ("TModel4108", "4108", None, {"17.1": 100.0, "44.4": 10.0, "55.0": 3.0, "56.4": 1.0,
                                  "56.3": 1.0}),
    ("TModel4108F", "4108", "F", {"17.1": 100.0, "44.4": 5.0, "55.0": 1.00005, "56.4": 2.0,
                                  "56.3": 0.5, "9.14": -0.2, "9.16": 50.0}),
]

# The cylinders' Laplace-space sums Sigma (in the kernels' arguments) at a few s.
SUMS = [  # sigma, hD, rcD, kv, theta, scale
    (1e-4, 10.0, 5.0, 1.0, 0.01, 1.0), (1.0, 10.0, 5.0, 1.0, 0.01, 2.0),
    (1e-2, 50.0, 20.0, 1.0, 0.2, 1.0), (30.0, 50.0, 1.05, 0.3, 0.7, 1.0),
    (1e-6, 200.0, 1.5, 4.0, 0.05, 1.0), (2.0, 3.0, 400.0, 1.0, 1.0, 1.0),
]


def write():
    os.makedirs(TESTS, exist_ok=True)
    write_member_curves(os.path.join(TESTS, "member_curves.csv"),
                        [(cls, v, (lambda b, k: lambda v_, t: curve(b, k, v_, t))(b, k))
                         for cls, b, k, v in CASES], TIMES)
    with open(os.path.join(TESTS, "cylinder_sums.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["sigma", "hD", "rcD", "kv", "theta", "scale", "Sigma"])
        for case in SUMS:
            w.writerow([repr(x) for x in case] + [repr(cylinder_sum(*case).real)])
    with open(os.path.join(TESTS, "terms.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["kind", "a", "b", "value"])
        with mp.workdps(40):
            for a, r in ((0.5, 0.1), (2.0, 1.0), (12.0, 2.4), (30.0, 25.0), (26.0, 24.5),
                         (700.0, 650.0), (420.0, 419.0), (1e-3, 2e-4), (60.0, 1.0)):
                w.writerow(["cylinder", repr(a), repr(r), repr(float(cylinder_term(a, r)))])
            for a, b in ((2.0, 1.0), (1.0001, 1.0), (1.00011, 1.0), (1.00009, 1.0),
                         (1.0 + 1e-9, 1.0), (0.03, 0.01), (3e-4, 1e-4), (50.0, 1.0),
                         (1e-3 * 1.0001, 1e-3), (0.6, 0.35), (800.0, 1.0)):
                w.writerow(["shell", repr(a), repr(b), repr(float(shell(a, b)))])


def main():
    # The shell term is the spherical solution's -p/p' at the inner radius.
    with mp.workdps(40):
        for rc, k in ((2, 0.5), (1.0001, 1), (3, 0.01), (50, 0.3)):
            a = mp.mpf(rc) * mp.mpf(k)
            assert abs(shell(a, k) / shell_from_solution(rc, k) - 1) < mp.mpf(10) ** -30
    write()


if __name__ == "__main__":
    main()
