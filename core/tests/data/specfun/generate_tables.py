#!/usr/bin/python3
"""Writes the reference tables of the special-function tests.

Run with Debian's interpreter (it has mpmath):

    /usr/bin/python3 core/tests/data/specfun/generate_tables.py

Every argument is a double, written so that it reads back exactly; the reference
values are computed by mpmath at 50 digits or more and rounded once to 17
significant digits. Arguments are log-spaced over each range and dense around
every breakpoint of the routines under test (the breakpoint itself, the doubles
next to it, and points a relative 1e-9, 1e-6 and 1e-3 away), and at the ends.
"""

import math
import os

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
mp.mp.dps = 50


def logspace(lo, hi, n):
    return [lo * (hi / lo) ** (i / (n - 1)) for i in range(n)]


def near(b):
    """Doubles on both sides of the breakpoint b."""
    pts = {b, math.nextafter(b, 0.0), math.nextafter(b, math.inf)}
    for r in (1e-9, 1e-6, 1e-3, 1e-2):
        pts.add(b * (1 - r))
        pts.add(b * (1 + r))
    return pts


def grid(lo, hi, breakpoints, n=80, extra=()):
    pts = set(logspace(lo, hi, n))
    for b in breakpoints:
        pts |= {p for p in near(b) if lo <= p <= hi}
    pts |= set(extra)
    pts |= {lo, hi, math.nextafter(hi, 0.0)}
    return sorted(p for p in pts if lo <= p <= hi)


def fmt(v):
    v = mp.mpf(v)
    if v == 0:
        return "0"
    return mp.nstr(v, 17, min_fixed=1, max_fixed=0)


def write(name, header, rows):
    path = os.path.join(HERE, name)
    with open(path, "w", encoding="ascii") as f:
        f.write("# " + ",".join(header) + "\n")
        for row in rows:
            f.write(",".join(repr(x) if isinstance(x, float) else fmt(x) for x in row) + "\n")
    print(f"{name}: {len(rows)} rows")


def with_precision(x, f):
    """Evaluates f with enough digits for the cancellations at large x."""
    with mp.workdps(50 + int(abs(x) * 0.45)):
        return +f(mp.mpf(x))


# --- Modified Bessel functions of order 0 and 1.
BESSEL_BREAKS = [0.32, 2.0, 2.2, 3.75, 25.0, 600.0, 700.0]
xs = grid(1e-8, 700.0, BESSEL_BREAKS, n=120, extra=[1.0, 5.0, 10.0, 100.0])
for name, f in (
    ("bessel_i0.csv", lambda x: mp.besseli(0, x)),
    ("bessel_i1.csv", lambda x: mp.besseli(1, x)),
    ("bessel_k0.csv", lambda x: mp.besselk(0, x)),
    ("bessel_k1.csv", lambda x: mp.besselk(1, x)),
):
    write(name, ["x", "value"], [(x, f(mp.mpf(x))) for x in xs])

# --- Ratios of Bessel and Struve functions.
RATIO_BREAKS = [0.02, 0.1, 0.3, 0.6, 1.0, 1.5, 2.0, 2.2, 6.5, 10.0, 15.0, 20.0, 25.0]
xs = grid(1e-6, 340.0, RATIO_BREAKS, n=100)


def ratios(x):
    x = mp.mpf(x)
    k0, k1 = mp.besselk(0, x), mp.besselk(1, x)
    i0, i1 = mp.besseli(0, x), mp.besseli(1, x)
    l0, l1 = mp.struvel(0, x), mp.struvel(1, x)
    sb = with_precision(
        x,
        lambda y: 1
        + mp.pi
        / 2
        * (
            mp.besseli(1, y)
            - mp.struvel(-1, y)
            + mp.besselk(1, y) / mp.besselk(0, y) * (mp.besseli(0, y) - mp.struvel(0, y))
        ),
    )
    return (k1 / k0, k0 / k1, i0 / i1, i1 / i0, l0 / i0, l1 / i0, sb, k1 / i1, k1 / i0)


write(
    "bessel_ratios.csv",
    ["x", "K1/K0", "K0/K1", "I0/I1", "I1/I0", "L0/I0", "L1/I0", "StruveBessel", "K1/I1", "K1/I0"],
    [(x,) + ratios(x) for x in xs],
)

# --- Modified Struve functions L0, L-1, L1.
STRUVE_BREAKS = [2.4, 10.0, 25.0, 600.0]
xs = grid(1e-6, 700.0, STRUVE_BREAKS, n=100)
write(
    "struve_l.csv",
    ["x", "L0", "L-1", "L1"],
    [(x, mp.struvel(0, x), mp.struvel(-1, x), mp.struvel(1, x)) for x in xs],
)

# --- Integrals of K0 and I0 from 0 to x.
xs = grid(1e-6, 700.0, [0.2, 1.0, 2.0, 10.0, 15.0, 20.0, 25.0], n=80)


def integral_k0(x):
    x = mp.mpf(x)
    return mp.quad(lambda t: mp.besselk(0, t), [0, min(x, 1)] + ([x] if x > 1 else []))


def integral_i0(x):
    x = mp.mpf(x)
    # Closed form (pi x / 2)(I0 L-1 - I1 L0), with the digits its cancellation needs.
    return with_precision(
        x,
        lambda y: mp.pi
        * y
        / 2
        * (mp.besseli(0, y) * mp.struvel(-1, y) - mp.besseli(1, y) * mp.struvel(0, y)),
    )


write("integral_k0.csv", ["x", "value"], [(x, integral_k0(x)) for x in xs])
write("integral_i0.csv", ["x", "value"], [(x, integral_i0(x)) for x in xs])

# --- Gamma function: positive arguments up to the overflow, negative non-integers.
xs = grid(1e-6, 171.0, [0.5, 1.0, 2.0, 3.0], n=80)
xs += [-0.5, -1.5, -2.25, -3.75, -10.5, -1e-6, -0.999999]
write("gamma.csv", ["x", "value"], [(x, mp.gamma(x)) for x in sorted(xs)])

# --- Exponential integral E1.
xs = grid(1e-10, 9999.0, [1.0, 300.0], n=100, extra=[0.5, 2.0, 50.0])
write("expint_e1.csv", ["x", "value"], [(x, mp.e1(x)) for x in xs])


# --- Integrals of K0 along a segment, with the cut at a K0 argument of 25.
def k0_segment(s, y2, c, lo, hi):
    s, y2, c = mp.mpf(s), mp.mpf(y2), mp.mpf(c)
    r = 625 / s - y2
    if r <= 0:
        return mp.mpf(0)
    a, b = max(mp.mpf(lo), c - mp.sqrt(r)), min(mp.mpf(hi), c + mp.sqrt(r))
    if a >= b:
        return mp.mpf(0)
    f = lambda u: mp.besselk(0, mp.sqrt(s * (y2 + (c - u) ** 2)))
    pts = sorted({a, b} | ({c} if a < c < b else set()))
    return mp.quad(f, pts)


SEGMENTS = [
    # s, y2, c, lo, hi
    (1.0, 0.25, 0.0, -1.0, 1.0),
    (0.01, 1.0, 0.0, 0.0, 5.0),
    (100.0, 0.01, 0.0, -2.0, 3.0),
    (1e-4, 4.0, 0.0, -10.0, 10.0),
    (10.0, 0.5, 0.0, -100.0, 100.0),
    (1.0, 0.25, 0.5, -1.0, 1.0),
    (0.5, 1.0, 3.0, 0.0, 2.0),
    (25.0, 0.04, -1.0, -3.0, 0.5),
    (1e-3, 9.0, 20.0, -5.0, 5.0),
    (700.0, 1.0, 0.0, -1.0, 1.0),
]
write(
    "k0_segment.csv",
    ["s", "y2", "c", "lo", "hi", "value"],
    [row + (k0_segment(*row),) for row in SEGMENTS],
)

# Integral over t in [0, c] of K0(b sqrt(a^2 + t^2)).
PANELS = [
    (1.0, 1.0, 0.5),
    (10.0, 0.1, 1.0),
    (1.0, 3.0, 0.1),
    (100.0, 0.01, 10.0),
    (0.5, 2.0, 0.01),
    (2.0, 1e-3, 1e-4),
    (1e3, 0.5, 1e-6),
    (3.0, 50.0, 0.2),
    (1.0, 1.0, 0.0),
]
write(
    "k0_three_panel.csv",
    ["c", "b", "a", "value"],
    [
        (c, b, a, mp.quad(lambda t: mp.besselk(0, b * mp.sqrt(a * a + t * t)), [0, min(c, 1e-3), c]))
        for c, b, a in PANELS
    ],
)
