"""A wellbore whose storage changes with time, solved in time on the exact
reservoir kernel: the independent check of the changing-storage laws of the
two-zone composite with changing storage (model30).

The early/late law describes a storage coefficient that goes from Ca at early
time to CD late: 1/C(t) = 1/CD + (1/Ca - 1/CD) h(t/alpha), h(x) = e^-x (F) or
e^-x^2 (H). The wellbore's balance is C(t) dpw/dt + q(t) = 1 (tD, the unit
rate), and the sandface rate q drives the reservoir by Duhamel's principle,
pw(t) = integral of q'(u) pu(t - u) du, pu the unit-rate sandface pressure
without storage (the composite's zones, skin in the effective radius), from
mpmath's high-precision inversion of its exact Laplace kernel.

The two are marched together on a geometric grid (POINTS a decade): q
piecewise linear, so the Duhamel sum takes the integral P of pu at the grid's
differences (P = the inverse of pu(s)/s, a cubic spline in ln t of ln P), and
the wellbore's integral of (1 - q)/C by Gauss-Legendre on each step; each step
is one linear equation for the new q. The grid converges at second order: at
40 and 80 points a decade the curves differ by at most 2.5e-4 (at tD 100, as
the early storage ends; below 1e-5 from tD 1e3 on the table's cases), and a
constant storage (Ca = CD = 100) meets the Laplace solution p0/(1 + CD s^2 p0)
by mpmath's inversion within 7e-5 at tD 100 and 1e-7 from tD 1e4.

`python3 -m oracles.storage_volterra` (from tools/) writes the table of the
model30 family's test (late_change.csv).
"""
import csv
import os

import numpy as np

from .composite_storage import invert_fine
from .twozone import root_kernel

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model30", "tests", "data")

POINTS = 80


def reservoir_integral(skin, m, eta, r1, t_min, t_max):
    """ln t -> ln P(t), P the integral of the unit-rate sandface pressure
    without storage, on a cubic spline through 12 points a decade."""
    from scipy.interpolate import CubicSpline
    pu = root_kernel(0, skin, m, eta, r1)
    times = np.logspace(np.log10(t_min) - 0.5, np.log10(t_max) + 0.5,
                        int(12 * (np.log10(t_max / t_min) + 1)) + 1)
    values = [float(invert_fine(lambda s: pu(s) / s, t)) for t in times]
    return CubicSpline(np.log(times), np.log(values))


def law(kind, cd, ca, alpha):
    """1/C(t)."""
    def inverse(t):
        x = t / alpha
        h = np.exp(-x) if kind == "F" else np.exp(-x * x)
        return 1 / cd + (1 / ca - 1 / cd) * h
    return inverse


def march(kind, values, times, points=POINTS, spline=None):
    """pw at the times (ascending) of the storage-changing wellbore."""
    cd, skin, ca, alpha = (float(values[c]) for c in ("17.1", "17.2", "60.8", "60.9"))
    m, eta, r1 = float(values["18.5"]), float(values["25.6"]), float(values["18.4"])
    t0 = 1e-4 * min(cd, ca, 1.0)
    t_end = max(times) * 1.001
    if spline is None:
        spline = reservoir_integral(skin, m, eta, r1, t0, t_end)

    def big_p(x):
        x = np.asarray(x, dtype=float)
        out = np.zeros_like(x)
        positive = x > 0
        out[positive] = np.exp(spline(np.log(x[positive])))
        return out
    inverse = law(kind, cd, ca, alpha)
    n = int(np.ceil(points * np.log10(t_end / t0)))
    t = t0 * np.exp(np.arange(n + 1) * np.log(t_end / t0) / n)
    q = np.zeros(n + 1)
    pw = np.zeros(n + 1)
    pw[0] = t0 * inverse(0.0)  # storage alone before t0
    gx, gw = np.polynomial.legendre.leggauss(8)
    slopes = np.zeros(n + 1)  # (q_j - q_j-1)/(t_j - t_j-1)
    for k in range(1, n + 1):
        a, b = t[k - 1], t[k]
        d = b - a
        u = a + 0.5 * d * (gx + 1)
        w = 0.5 * d * gw * inverse(u)
        whole, ramp = w.sum(), (w * (u - a) / d).sum()
        known = 0.0
        if k > 1:
            j = np.arange(1, k)
            known = np.dot(slopes[j], big_p(b - t[j - 1]) - big_p(b - t[j]))
        c = big_p(np.array([d]))[0] / d
        dq = (pw[k - 1] + whole * (1 - q[k - 1]) - known) / (c + ramp)
        q[k] = q[k - 1] + dq
        slopes[k] = dq / d
        pw[k] = known + dq * c
    return list(np.interp(np.log(times), np.log(t), pw))


# The defaults of the family's table with the change long after the storage
# has ended (alpha 1e6 against a storage that ends near tD 1e4): the early
# storage a tenth of CD (H and F), twice it, nine tenths of it; the change at
# tD 1e3, where the early storage ends; and no change (Ca = CD), where the
# member is the constant-storage composite.
def _case(code, kind, ca, alpha):
    return code, kind, {"17.1": 100, "17.2": 1, "60.8": ca, "60.9": alpha, "18.5": 2,
                        "25.6": 0.5, "18.4": 20}


CASES = [_case("AAAACAEAAA", "H", 10, 1e6), _case("AAAABAEAAA", "F", 10, 1e6),
         _case("AAAACAEAAA", "H", 200, 1e6), _case("AAAACAEAAA", "H", 90, 1e6),
         _case("AAAACAEAAA", "H", 10, 1e3), _case("AAAACAEAAA", "H", 100, 1e6)]
TIMES = [1e2, 1e3, 1e4, 1e5, 3e5, 1e6, 3e6, 1e7]


def write():
    os.makedirs(TESTS, exist_ok=True)
    splines = {}
    with open(os.path.join(TESTS, "late_change.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "x", "pD", "grid"])
        for code, kind, v in CASES:
            key = tuple(float(v[c]) for c in ("17.2", "18.5", "25.6", "18.4"))
            if key not in splines:
                splines[key] = reservoir_integral(*key, 1e-4, max(TIMES) * 1.001)
            fine = march(kind, v, TIMES, spline=splines[key])
            coarse = march(kind, v, TIMES, points=POINTS // 2, spline=splines[key])
            text = " ".join(f"{k}={x}" for k, x in v.items())
            for t, p, pc in zip(TIMES, fine, coarse):
                w.writerow([code, text, repr(t), repr(p), repr(abs(p / pc - 1))])


if __name__ == "__main__":
    write()
