#!/usr/bin/python3
"""Writes the coefficient tables of the family kernels' special functions.

    /usr/bin/python3 make_tables.py     (writes specfun/kernels/src/ScaledBesselTables.inc
                                          and IntegralK0TailTable.inc,
                                          ../include/tavix/families/common/detail/
                                          ErfcxTable.inc and ../src/CylinderOriginalTable.inc,
                                          then clang-formats them)

Every coefficient is computed here with mpmath at 50 digits; nothing is copied
from elsewhere. Each table reports its largest relative error, evaluated in
double precision the way the C++ code evaluates it, against mpmath on a dense
grid of its interval.

Scaled Bessel functions I0e = e^-x I0, I1e = e^-x I1, K0e = e^x K0, K1e = e^x K1:
  - on [0, 2] the power series in y = x^2/4 (Abramowitz and Stegun 9.6.10, 9.6.11,
    9.6.13; fourteen terms), scaled by e^-+x;
  - on (2, 17] each scaled function as a Chebyshev series in x on five pieces;
  - above 17 sqrt(x) times the scaled function as a Chebyshev series in 17/x.

erfcx(x) = e^(x^2) erfc(x):
  - 0 <= x < 63: v = 1 + x in [1, 64) cut into 32 pieces an octave (the top five
    bits of v's mantissa pick the piece, no division), on each a polynomial of
    degree 6 in the local variable (Chebyshev interpolation turned into powers);
  - x >= 63: seven terms of the asymptotic series
      sqrt(pi) x erfcx(x) = 1 - 1/(2x^2) + 3/(2x^2)^2 - 15/(2x^2)^3 + ...,
    whose next term is below 1e-20 there.

The integral of K0 from x to infinity, times e^x, for x >= 2: on the Bessel
functions' five pieces of (2, 17] a Chebyshev series in x each, above 17 sqrt(x)
times it as a Chebyshev series in 17/x; each value from K0's integral form, the
integral over w >= 0 of e^(-x (cosh w - 1))/cosh w, at 50 digits.
(`make_tables.py k0-tail` writes only this table.)

The finite-radius (cylinder) source's time original rho(tau), whose Laplace
transform is K0(sqrt p)/(sqrt p K1(sqrt p)) (the time derivative of the
constant-rate well's pressure), at tau = e^x, x = -32 + 0.3 j, j = 0 .. 210:
  - by the real-axis integral of the inversion, (4/pi^2) int_0^inf e^(-u^2 tau)/
    (u (J1(u)^2 + Y1(u)^2)) du, at 20 digits;
  - checked at a few nodes against mpmath's Talbot inversion of the transform.
    (`make_tables.py cylinder` writes only this table.)
"""
import os
import struct
import subprocess

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "..", "src")
# The scaled Bessel functions and the tail of the integral of K0 live with the
# special-function kernels, below the core.
KERNELS_SRC = os.path.join(HERE, "..", "..", "..", "..", "specfun", "kernels", "src")
mp.mp.dps = 50


def chebyshev(f, a, b, degree):
    """Chebyshev coefficients (c0 halved) of f on [a, b] by interpolation."""
    n = degree + 1
    nodes = [mp.cos(mp.pi * (j + mp.mpf(0.5)) / n) for j in range(n)]
    values = [f((b - a) / 2 * u + (a + b) / 2) for u in nodes]
    coefficients = []
    for k in range(n):
        c = 2 * mp.fsum(values[j] * mp.cos(k * mp.pi * (j + mp.mpf(0.5)) / n) for j in range(n)) / n
        coefficients.append(c)
    coefficients[0] /= 2
    return coefficients


def clenshaw(coefficients, u):
    """The C++ evaluation, in doubles."""
    b1 = b2 = 0.0
    for c in reversed(coefficients[1:]):
        b1, b2 = 2.0 * u * b1 - b2 + c, b1
    return u * b1 - b2 + coefficients[0]


def fit(f, a, b, tolerance=2e-17, start=60):
    """The shortest Chebyshev series of f on [a, b] whose dropped tail is below
    tolerance relative to the smallest |f| on the interval."""
    c = chebyshev(f, a, b, start)
    smallest = min(abs(f(a + (b - a) * mp.mpf(i) / 200)) for i in range(201))
    degree = start
    while degree > 1 and mp.fsum(abs(x) for x in c[degree:]) < tolerance * smallest:
        degree -= 1
    return [float(x) for x in chebyshev(f, a, b, degree + 1)]


# ---- Bessel functions ----------------------------------------------------------------

def scaled(kind, x):
    x = mp.mpf(x)
    if kind == "I0":
        return mp.exp(-x) * mp.besseli(0, x)
    if kind == "I1":
        return mp.exp(-x) * mp.besseli(1, x)
    if kind == "K0":
        return mp.exp(x) * mp.besselk(0, x)
    return mp.exp(x) * mp.besselk(1, x)


# Power series in y = x^2/4 on [0, 2] (Abramowitz and Stegun 9.6.10, 9.6.13, 9.6.11):
#   I0 = sum y^k/k!^2, I1 = (x/2) sum y^k/(k!(k+1)!),
#   K0 = -ln(x/2) I0 + sum psi(k+1) y^k/k!^2,
#   K1 = 1/x + ln(x/2) I1 - (x/4) sum (psi(k+1) + psi(k+2)) y^k/(k!(k+1)!).
SERIES_TERMS = 14  # the 14th terms are below 1e-19 at y = 1
SERIES = {
    "SeriesI0": lambda k: 1 / mp.factorial(k) ** 2,
    "SeriesI1": lambda k: 1 / (mp.factorial(k) * mp.factorial(k + 1)),
    "SeriesK0": lambda k: mp.digamma(k + 1) / mp.factorial(k) ** 2,
    "SeriesK1": lambda k: (mp.digamma(k + 1) + mp.digamma(k + 2)) / (mp.factorial(k) * mp.factorial(k + 1)),
}
PIECES = [(2, 3), (3, 4.5), (4.5, 7), (7, 11), (11, 17)]
TAIL = 17


def horner(c, u):
    r = 0.0
    for v in reversed(c):
        r = r * u + v
    return r


def small_value(kind, c, x):
    """The C++ formulas on [0, 2], in doubles (unscaled, then scaled by e^-+x)."""
    y = 0.25 * x * x
    log = float(mp.log(mp.mpf(x) / 2))
    i0 = horner(c["SeriesI0"], y)
    i1 = 0.5 * x * horner(c["SeriesI1"], y)
    e = float(mp.exp(mp.mpf(x)))
    if kind == "I0":
        return i0 / e
    if kind == "I1":
        return i1 / e
    if kind == "K0":
        return (-log * i0 + horner(c["SeriesK0"], y)) * e
    return (1.0 / x + log * i1 - 0.25 * x * horner(c["SeriesK1"], y)) * e


def bessel_tables():
    tables = {name: [float(f(k)) for k in range(SERIES_TERMS)] for name, f in SERIES.items()}
    pieces = {}
    for kind in ("I0", "I1", "K0", "K1"):
        pieces[kind] = [fit(lambda x, k=kind: scaled(k, x), a, b) for a, b in PIECES]
        pieces[kind].append(fit(
            lambda u, k=kind: mp.sqrt(TAIL / u) * scaled(k, TAIL / u) if u > 0 else
            (1 / mp.sqrt(2 * mp.pi) if k.startswith("I") else mp.sqrt(mp.pi / 2)),
            0, 1))
    # Largest relative error of the double evaluation.
    for kind in ("I0", "I1", "K0", "K1"):
        worst = 0.0
        points = [mp.mpf(2) * i / 400 for i in range(1, 401)]
        points += [a + (b - a) * mp.mpf(i) / 200 for a, b in PIECES for i in range(201)]
        points += [TAIL * mp.mpf(1.05) ** i for i in range(1, 200)]
        for x in points:
            xd = float(x)
            exact = scaled(kind, mp.mpf(xd))
            if xd <= 2:
                mine = small_value(kind, tables, xd)
            elif xd <= TAIL:
                j = next(j for j, p in enumerate(PIECES) if xd <= p[1])
                a, b = PIECES[j]
                mine = clenshaw(pieces[kind][j], (2 * xd - a - b) / (b - a))
            else:
                mine = clenshaw(pieces[kind][-1], 2 * TAIL / xd - 1) / float(mp.sqrt(xd))
            worst = max(worst, float(abs(mine - exact) / abs(exact)))
        print(f"{kind}e: largest relative error {worst:.2e}, "
              f"piece lengths {[len(c) for c in pieces[kind]]}")
    return tables, pieces


# ---- The integral of K0 from x to infinity ---------------------------------------

def scaled_k0_tail(x):
    """e^x times the integral of K0 from x to infinity, from K0's integral form:
    the integral over w >= 0 of e^(-x (cosh w - 1)) / cosh w."""
    x = mp.mpf(x)
    # The integrand falls as e^(-x w^2 / 2) near 0, below e^-240 (far below 50
    # digits) beyond x (cosh w - 1) = 240: split on that scale, end there.
    end = mp.acosh(1 + 240 / x)
    points = [0] + [k * end / 16 for k in (1, 3, 8)] + [end]
    return mp.quad(lambda w: mp.exp(-x * (mp.cosh(w) - 1)) / mp.cosh(w), points)


def k0_tail_table():
    """The scaled tail on the Bessel functions' pieces of (2, 17], and above 17
    sqrt(x) times it as a Chebyshev series in 17/x (sqrt(pi/2) at infinity)."""
    pieces = [fit(scaled_k0_tail, a, b) for a, b in PIECES]
    pieces.append(fit(lambda u: mp.sqrt(TAIL / u) * scaled_k0_tail(TAIL / u) if u > 0 else
                      mp.sqrt(mp.pi / 2), 0, 1))
    worst = 0.0
    points = [a + (b - a) * mp.mpf(i) / 50 for a, b in PIECES for i in range(51)]
    points += [TAIL * mp.mpf(1.1) ** i for i in range(1, 80)]
    for x in points:
        xd = float(x)
        exact = scaled_k0_tail(mp.mpf(xd))
        if xd <= TAIL:
            j = next(j for j, p in enumerate(PIECES) if xd <= p[1])
            a, b = PIECES[j]
            mine = clenshaw(pieces[j], (2 * xd - a - b) / (b - a))
        else:
            mine = clenshaw(pieces[-1], 2 * TAIL / xd - 1) / float(mp.sqrt(xd))
        worst = max(worst, float(abs(mine - exact) / abs(exact)))
    print(f"integral of K0 from x, scaled: largest relative error {worst:.2e}, "
          f"piece lengths {[len(c) for c in pieces]}")
    return pieces


def write_k0_tail():
    offsets, flat = [], []
    for c in k0_tail_table():
        offsets.append(len(flat))
        flat += c
    offsets.append(len(flat))
    body = array("K0TailPieceCoefficients", flat)
    body += "inline constexpr int K0TailPieceOffsets[] = {%s};\n" % ", ".join(map(str, offsets))
    write(os.path.join(KERNELS_SRC, "IntegralK0TailTable.inc"),
          "// Chebyshev coefficients (the first of each series halved) of e^x times the\n"
          "// integral of K0 from x to infinity on the Bessel functions' pieces of (2, 17],\n"
          "// and of sqrt(x) times it in 17/x above; written by\n"
          "// model/families/common/tables/make_tables.py, do not edit.\n", body)


# ---- erfcx -----------------------------------------------------------------------

ERFCX_OCTAVES = 6   # v = 1 + x in [1, 64), octave by octave
ERFCX_SPLIT = 32    # pieces per octave: the top five bits of v's mantissa
ERFCX_TAIL = 63
ERFCX_DEGREE = 6
ERFCX_TAIL_TERMS = 7  # the next term is below 1e-20 from x = 63 on


def chebyshev_to_powers(c):
    """Power coefficients (ascending) of sum' c_k T_k(u), c0 already halved."""
    t = [[mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]]
    while len(t) < len(c):
        nxt = [mp.mpf(0)] + [2 * v for v in t[-1]]
        for i, v in enumerate(t[-2]):
            nxt[i] -= v
        t.append(nxt)
    powers = [mp.mpf(0)] * len(c)
    for ck, tk in zip(c, t):
        for i, v in enumerate(tk):
            powers[i] += ck * v
    return powers


def erfcx_exact(x):
    return mp.exp(x * x) * mp.erfc(x)


def erfcx_pieces():
    """Rows (start of the piece in v, 2/width, power coefficients in u)."""
    rows = []
    for e in range(ERFCX_OCTAVES):
        for k in range(ERFCX_SPLIT):
            a = 2**e * (1 + mp.mpf(k) / ERFCX_SPLIT)
            b = 2**e * (1 + mp.mpf(k + 1) / ERFCX_SPLIT)

            def f(u, a=a, b=b):
                return erfcx_exact(a + (b - a) * (u + 1) / 2 - 1)
            c = chebyshev(f, -1, 1, ERFCX_DEGREE)
            rows.append([float(a), float(2 / (b - a))] + [float(v) for v in chebyshev_to_powers(c)])
    return rows


def asymptotic_series(terms):
    """sqrt(pi) x erfcx(x) = sum_k (-1)^k (2k-1)!!/(2 x^2)^k: coefficients in w = 1/x^2."""
    return [float((-1) ** k * mp.fac2(2 * k - 1) / mp.mpf(2) ** k) for k in range(terms)]


SQRT_PI = float(mp.sqrt(mp.pi))


def erfcx_double(pieces, tail, x):
    if x >= ERFCX_TAIL:
        r = 1.0 / x
        return r * horner(tail, r * r) * (1 / SQRT_PI)
    v = 1.0 + x
    bits = struct.unpack("<Q", struct.pack("<d", v))[0]
    row = pieces[(bits >> (52 - 5)) - (1023 << 5)]
    u = (v - row[0]) * row[1] - 1.0
    return horner(row[2:], u)


def erfcx_tables():
    pieces = erfcx_pieces()
    tail = asymptotic_series(ERFCX_TAIL_TERMS)
    worst = 0.0
    points = [mp.mpf(10) ** (mp.mpf(i) / 40) for i in range(-400, 361)]
    points += [mp.mpf(i) / 100 for i in range(0, 6000)]
    for x in points:
        xd = float(x)
        exact = erfcx_exact(mp.mpf(xd))
        worst = max(worst, float(abs(erfcx_double(pieces, tail, xd) - exact) / exact))
    print(f"erfcx: largest relative error {worst:.2e}")
    return pieces, tail


# ---- output -----------------------------------------------------------------------

def array(name, values):
    body = ", ".join(repr(v) for v in values)
    return f"inline constexpr double {name}[] = {{{body}}};\n"


def write(path, header, body):
    with open(path, "w") as out:
        out.write(header)
        out.write(body)
    subprocess.run(["clang-format", "-i", path], check=True)


CYLINDER_START, CYLINDER_STEP, CYLINDER_NODES = -32, "0.3", 211


def cylinder_original(tau):
    """rho(tau) of the cylinder source, by the inversion's real-axis integral."""
    with mp.workdps(20):
        tau = mp.mpf(tau)
        top = mp.sqrt(60 / tau)  # e^(-u^2 tau) below e^-60 beyond
        points = [0] + [top * mp.mpf(10) ** (-k) for k in range(14, 0, -1)] + [top]
        return 4 / mp.pi ** 2 * mp.quad(
            lambda u: mp.exp(-u * u * tau) / (u * (mp.besselj(1, u) ** 2 + mp.bessely(1, u) ** 2)),
            points)


def cylinder_table():
    step = mp.mpf(CYLINDER_STEP)
    values = [cylinder_original(mp.exp(CYLINDER_START + j * step)) for j in range(CYLINDER_NODES)]
    with mp.workdps(25):
        def transform(p):
            q = mp.sqrt(p)
            return mp.besselk(0, q) / (q * mp.besselk(1, q))
        for j in (0, 70, 107, 140, 210):
            check = mp.invertlaplace(transform, mp.exp(CYLINDER_START + j * step), method="talbot")
            assert abs(values[j] / check - 1) < 1e-15, (j, values[j], check)
    return [float(v) for v in values]


def write_cylinder():
    body = f"inline constexpr double CylinderOriginalStart = {float(CYLINDER_START)!r};\n"
    body += f"inline constexpr double CylinderOriginalStep = {float(CYLINDER_STEP)!r};\n"
    body += array("CylinderOriginal", cylinder_table())
    write(os.path.join(SRC, "CylinderOriginalTable.inc"),
          "// The cylinder source's time original rho(e^x), x = start + j step; written by\n"
          "// model/families/common/tables/make_tables.py, do not edit.\n", body)


def main():
    tables, pieces = bessel_tables()
    body = "".join(array(name, values) for name, values in tables.items())
    body += "inline constexpr double BesselPieceBounds[] = {%s};\n" % ", ".join(
        repr(float(a)) for a, _ in PIECES + [(TAIL, None)])
    body += f"inline constexpr double BesselTail = {float(TAIL)!r};\n"
    for kind, series in pieces.items():
        offsets, flat = [], []
        for c in series:
            offsets.append(len(flat))
            flat += c
        offsets.append(len(flat))
        body += array(f"{kind}ePieceCoefficients", flat)
        body += "inline constexpr int %sePieceOffsets[] = {%s};\n" % (
            kind, ", ".join(map(str, offsets)))
    write(os.path.join(KERNELS_SRC, "ScaledBesselTables.inc"),
          "// Power-series and Chebyshev coefficients (the first of each Chebyshev\n"
          "// series halved) of the Bessel functions of order 0 and 1; written by\n"
          "// model/families/common/tables/make_tables.py, do not edit.\n", body)

    pieces, tail = erfcx_tables()
    body = f"inline constexpr double ErfcxTailStart = {float(ERFCX_TAIL)!r};\n"
    body += "inline constexpr double ErfcxPieces[][%d] = {\n" % (ERFCX_DEGREE + 3)
    body += ",\n".join("{" + ", ".join(repr(v) for v in c) + "}" for c in pieces) + "};\n"
    body += array("ErfcxTail", tail)
    write(os.path.join(HERE, "..", "include", "tavix", "families", "common", "detail",
                       "ErfcxTable.inc"),
          "// erfcx on its 192 pieces (start in 1 + x, 2/width, power coefficients) and the\n"
          "// coefficients of its asymptotic series;\n"
          "// written by model/families/common/tables/make_tables.py, do not edit.\n", body)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["cylinder"]:
        write_cylinder()
    elif sys.argv[1:] == ["k0-tail"]:
        write_k0_tail()
    else:
        main()
        write_cylinder()
        write_k0_tail()
