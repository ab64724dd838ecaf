#!/usr/bin/python3
"""Writes the coefficient table of the low-velocity kernels' Struve difference.

    /usr/bin/python3 make_tables.py     (writes ../src/StruveDifferenceTable.inc,
                                          then clang-formats it)

M0(x) = I0(x) - L0(x) and its derivative M0'(x) = I1(x) - L-1(x), the
threshold-gradient particular solution of the family's kernels. Both are
computed here with mpmath at 120 digits (its besseli and struvel; the
difference keeps its digits at that precision); nothing is copied from
elsewhere:
  - on [0, 50] each function as a Chebyshev series in x on seven pieces;
  - above 50 the asymptotic series (2/pi) sum ((2k-1)!!)^2 / x^(2k+1) and its
    derivative, which the C++ sums until a term is below 1e-17 of the sum (at
    x = 50 the terms fall below that long before they would start to grow).
The largest relative error of the double evaluation against mpmath on a dense
grid is printed for each function.
"""
import os
import subprocess

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "StruveDifferenceTable.inc")
mp.mp.dps = 120

PIECES = [(0, 2), (2, 5), (5, 10), (10, 17), (17, 27), (27, 38), (38, 50)]
TAIL = 50


def m0(x):
    x = mp.mpf(x)
    return mp.besseli(0, x) - mp.struvel(0, x)


def m0_slope(x):
    x = mp.mpf(x)
    return mp.besseli(1, x) - mp.struvel(-1, x)


def chebyshev(f, a, b, degree):
    """Chebyshev coefficients (c0 halved) of f on [a, b] by interpolation."""
    n = degree + 1
    nodes = [mp.cos(mp.pi * (j + mp.mpf(0.5)) / n) for j in range(n)]
    values = [f((mp.mpf(b) - a) / 2 * u + (mp.mpf(a) + b) / 2) for u in nodes]
    coefficients = []
    for k in range(n):
        c = 2 * mp.fsum(values[j] * mp.cos(k * mp.pi * (j + mp.mpf(0.5)) / n) for j in range(n)) / n
        coefficients.append(c)
    coefficients[0] /= 2
    return coefficients


def fit(f, a, b, tolerance=1e-17, start=50):
    """The shortest series whose dropped tail is below tolerance relative to the
    smallest |f| on the piece."""
    c = chebyshev(f, a, b, start)
    smallest = min(abs(f(a + (mp.mpf(b) - a) * i / 100)) for i in range(101))
    degree = start
    while degree > 1 and mp.fsum(abs(x) for x in c[degree:]) < tolerance * smallest:
        degree -= 1
    return [float(x) for x in chebyshev(f, a, b, degree + 1)]


def clenshaw(c, a, b, x):
    u = (2.0 * x - a - b) / (b - a)
    b1 = b2 = 0.0
    for v in reversed(c[1:]):
        b1, b2 = 2.0 * u * b1 - b2 + v, b1
    return u * b1 - b2 + c[0]


def tail(x, slope):
    """The C++ asymptotic sum in doubles."""
    y = 1.0 / (x * x)
    term = 1.0 / x if not slope else -1.0 / (x * x)
    total = term
    k = 1
    while abs(term) > 1e-17 * abs(total):
        a = (2 * k - 1) ** 2
        term *= a * y * ((2 * k + 1) / (2 * k - 1) if slope else 1.0)
        total += term
        k += 1
    return 2.0 / float(mp.pi) * total


def main():
    tables = {"M0": [fit(m0, a, b) for a, b in PIECES],
              "M0Slope": [fit(m0_slope, a, b) for a, b in PIECES]}
    for name, f, slope in (("M0", m0, False), ("M0Slope", m0_slope, True)):
        worst = 0.0
        for (a, b), c in zip(PIECES, tables[name]):
            for i in range(301):
                x = float(a + (mp.mpf(b) - a) * i / 300)
                exact = f(x)
                worst = max(worst, abs((clenshaw(c, a, b, x) - exact) / exact))
        for i in range(1, 140):  # to x = 200, where 120 digits still hold I0 - L0
            x = float(TAIL * mp.mpf(1.01) ** i)
            exact = f(x)
            worst = max(worst, abs((tail(x, slope) - exact) / exact))
        print(f"{name}: largest relative error {float(worst):.2e}")
    lines = ["// Chebyshev coefficients (the first of each series halved) of",
             "// M0 = I0 - L0 and M0' = I1 - L-1 on the pieces of [0, 50]; written by",
             "// model/families/model15/tables/make_tables.py, do not edit.",
             f"inline constexpr int StruvePieceCount = {len(PIECES)};",
             "inline constexpr double StruvePieceEdges[] = {" +
             ", ".join(repr(float(a)) for a, _ in PIECES) + f", {float(TAIL)!r}" + "};"]
    for name, pieces in tables.items():
        for i, c in enumerate(pieces):
            lines.append(f"inline constexpr double {name}Piece{i}[] = {{" +
                         ", ".join(repr(v) for v in c) + "};")
        lines.append(f"inline constexpr std::span<const double> {name}Pieces[] = {{" +
                     ", ".join(f"{name}Piece{i}" for i in range(len(pieces))) + "};")
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")
    subprocess.run(["clang-format", "-i", OUT], check=True)


if __name__ == "__main__":
    main()
