#!/usr/bin/python3
"""Writes bezier_reference.txt: curve points of the smoothing Bezier curve from
the closed Bernstein sum, sum over k of C(n-1, k-1) u^(n-k) (1-u)^(k-1) times
control point k, with scipy.special.comb for short periods and mpmath (50
digits) for long ones.

Format: per case a line "case n", n lines "t p" (control points), a line
"samples m", m lines "u t p"."""

import math
from pathlib import Path

import mpmath
from scipy.special import comb

US = [0.0, 0.001, 0.1, 0.25, 0.5, 0.73, 0.999]


def control(n):
    return [(0.1 * k**1.3, 20.0 + math.sin(k / 3.0) + 0.01 * k) for k in range(1, n + 1)]


def by_scipy(pts, u):
    n = len(pts)
    t = p = 0.0
    for k in range(1, n + 1):
        w = comb(n - 1, k - 1, exact=False) * u ** (n - k) * (1.0 - u) ** (k - 1)
        t += w * pts[k - 1][0]
        p += w * pts[k - 1][1]
    return t, p


def by_mpmath(pts, u):
    mpmath.mp.dps = 50
    n = len(pts)
    uu = mpmath.mpf(u)
    t = p = mpmath.mpf(0)
    for k in range(1, n + 1):
        w = mpmath.binomial(n - 1, k - 1) * uu ** (n - k) * (1 - uu) ** (k - 1)
        t += w * mpmath.mpf(pts[k - 1][0])
        p += w * mpmath.mpf(pts[k - 1][1])
    return float(t), float(p)


def main():
    lines = []
    for n, exact in [(1, by_scipy), (5, by_scipy), (60, by_scipy), (300, by_scipy), (2000, by_mpmath)]:
        pts = control(n)
        lines.append(f"case {n}")
        lines += [f"{t!r} {p!r}" for t, p in pts]
        lines.append(f"samples {len(US)}")
        for u in US:
            t, p = exact(pts, u)
            lines.append(f"{u!r} {t!r} {p!r}")
    Path(__file__).with_name("bezier_reference.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
