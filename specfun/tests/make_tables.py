#!/usr/bin/python3
"""Writes the reference tables of the special-function library tests.

Run with Debian's interpreter (it has mpmath): /usr/bin/python3 make_tables.py
The tables go to data/ beside this script, one CSV per function family, with a
header line. Values are computed by mpmath at 40 significant digits and written
with 17; the arguments are exactly representable decimals, dense around every
point where a routine changes its method and at the ends of its range.
"""
import csv
import os

import mpmath as mp

mp.mp.dps = 40
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")


def num(v):
    if isinstance(v, str):
        return v
    v = mp.mpf(v)
    if mp.isinf(v):
        return "inf" if v > 0 else "-inf"
    if mp.isnan(v):
        return "nan"
    return mp.nstr(v, 17, min_fixed=-4, max_fixed=6, strip_zeros=True) if v != 0 else "0"


def write(name, header, rows, note):
    path = os.path.join(DATA, name)
    with open(path, "w", newline="") as f:
        f.write("# " + note + "\n")
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for r in rows:
            w.writerow([num(v) if not isinstance(v, int) else str(v) for v in r])
    print(f"{name}: {len(rows)} rows")


def around(points, deltas=(1e-9, 1e-4, 1e-2)):
    out = []
    for p in points:
        out.append(p)
        for d in deltas:
            out += [p - d, p + d]
    return out


def grid(values):
    # The arguments as the C++ side will read them: round to double first.
    return sorted(set(float(v) for v in values))


# Integer-order Bessel functions, with the joins 2 and 3.75 and the range end 600.
def integer_bessel():
    xs = grid([1e-8, 1e-4, 0.01, 0.1, 0.3, 0.5, 1, 1.5, 2.5, 3, 5, 7.5, 10, 15, 20, 30, 50, 75,
               100, 150, 200, 300, 400, 500, 599, 599.99] + around([2.0, 3.75]))
    rows = [(x, mp.besseli(0, x), mp.besseli(1, x), mp.besselk(0, x), mp.besselk(1, x))
            for x in xs]
    rows += [(-x, mp.besseli(0, x), -mp.besseli(1, x), "nan", "nan")
             for x in [0.5, 3.0, 3.75, 10.0, 100.0]]
    write("integer_bessel.csv", ["x", "i0", "i1", "k0", "k1"], rows,
          "I0, I1, K0, K1 (K of negative x is NaN)")


def asymptotic_series():
    rows = []
    for kind in (0, 1):
        for n in (0, 1, 2, 5):
            for x in (10.0, 50.0, 300.0, 1000.0):
                mu = 4 * n * n
                s = mp.mpf(1)
                prod = mp.mpf(1)
                sign = -1 if kind == 1 else 1
                for i in range(1, 6):
                    prod *= (mu - (2 * i - 1) ** 2) / (8 * mp.mpf(x))
                    s += mp.mpf(sign) ** i * prod / mp.factorial(i)
                rows.append((kind, n, x, s))
    write("asymptotic_series.csv", ["kind", "n", "x", "value"], rows,
          "five-term brackets of A&S 9.7.1 (kind 1) and 9.7.2 (other kinds)")


def k0_integral(x):
    x = mp.mpf(x)
    return mp.pi * x / 2 * (mp.besselk(0, x) * mp.struvel(-1, x) + mp.besselk(1, x) * mp.struvel(0, x))


def i0_integral(x):
    # x 1F2(1/2; 1, 3/2; x^2/4), the term-by-term integral of the series of I0
    # (the closed form in I and Struve L cancels badly for large x).
    x = mp.mpf(x)
    return x * mp.hyp1f2(0.5, 1, 1.5, x * x / 4)


def k0_integral_tail(x):
    # integral of K0 from x to infinity
    return mp.quad(lambda t: mp.besselk(0, t), [x, x + 1, x + 5, x + 20, x + 60, mp.inf])


def integrals():
    xs = grid([1e-6, 0.01, 0.1, 0.5, 1, 2, 3, 5, 7.5, 9.9, 12, 14, 20, 30, 50, 100, 300]
              + around([10.0, 15.0]))
    rows = []
    for x in xs:
        rows.append((x, k0_integral(x), i0_integral(x)))
    rows += [(-x, "nan", -i0_integral(x)) for x in (0.5, 5.0, 12.0)]
    write("integrals.csv", ["x", "int_k0", "int_i0"], rows,
          "integrals of K0 and I0 from 0 to x (closed forms in K, I and Struve L)")
    rows = []
    for x in grid([7, 8, 10, 15, 20, 50, 100, 300, 1000, 1e4]):
        xm = mp.mpf(x)
        rows.append((x, mp.sqrt(xm) * mp.exp(xm) * k0_integral_tail(xm),
                     mp.sqrt(xm) * mp.exp(-xm) * i0_integral(xm)))
    write("integral_tails.csv", ["x", "k0_tail", "i0_tail"], rows,
          "sqrt(x) exp(x) times the integral of K0 from x to infinity; "
          "sqrt(x) exp(-x) times the integral of I0 from 0 to x")


def e1():
    xs = grid([1e-8, 1e-3, 0.1, 0.5, 0.9, 2, 5, 10, 50, 100, 500, 1000, 9999] + around([1.0]))
    write("e1.csv", ["x", "e1"], [(x, mp.e1(x)) for x in xs], "exponential integral E1")


def gamma_functions():
    xs = grid([0.01, 0.1, 0.5, 1, 1.5, 2, 2.5, 3.7, 10, 33.3, 100, 170.5])
    write("lngamma.csv", ["x", "lngamma"], [(x, mp.loggamma(x)) for x in xs], "ln Gamma(x)")
    rows = [(n, mp.loggamma(mp.mpf(n) + mp.mpf(1) / 2)) for n in (0, 1, 2, 5, 10, 100, 1000, 1001,
                                                                   5000, 2 ** 31 - 1)]
    write("lngamma_half.csv", ["n", "lngamma_half"], rows, "ln Gamma(n + 1/2)")


def struve():
    xs = grid([1e-6, 0.01, 0.5, 1, 2, 5, 10, 20, 50, 99, 100.5, 150, 300])
    rows = []
    for x in xs:
        xm = mp.mpf(x)
        rows.append((x, mp.struvel(1, xm), mp.besselk(0, xm) * mp.struvel(1, xm),
                     mp.besselk(1, xm) * mp.struvel(0, xm)))
    write("struve.csv", ["x", "l1", "k0_l1", "k1_l0"], rows,
          "modified Struve L1 and the products K0 L1, K1 L0")


def error_functions():
    xs = grid([-5, -2, -1, -0.5, -1e-3, 0, 1e-8, 1e-3, 0.5, 1, 1.2247, 1.2248, 2, 3, 5, 10, 19.5,
               19.999, 20, 20.001, 30, 100, 1e4])
    rows = []
    for x in xs:
        xm = mp.mpf(x)
        erfc = mp.erfc(xm)
        rows.append((x, mp.erf(xm), erfc, mp.exp(xm * xm) * erfc))
    write("error_functions.csv", ["x", "erf", "erfc", "erfc_scaled"], rows,
          "erf, erfc and exp(x^2) erfc(x)")
    rows = []
    for a in (0.5, 1.0, 2.5, 10.0):
        for x in grid([1e-3, 0.5, a, a + 1 - 1e-9, a + 1, a + 1 + 1e-9, 2 * a + 3, 30.0]):
            am, xm = mp.mpf(a), mp.mpf(x)
            rows.append((a, x, mp.gammainc(am, 0, xm, regularized=True),
                         mp.gammainc(am, xm, mp.inf, regularized=True), mp.loggamma(am)))
    write("incomplete_gamma.csv", ["a", "x", "p", "q", "lngamma_a"], rows,
          "regularised incomplete gamma functions P(a, x), Q(a, x) and ln Gamma(a)")


def bessel_real_order():
    orders = [-2.7, -1.5, -1.0, -0.75, -0.5, -0.3, -1e-7, 0.0, 1e-7, 0.2, 1 / 3, 0.5 - 1e-9, 0.5,
              0.5 + 1e-9, 0.75, 1.0, 1.25, 1.5, 2.0, 2.5, 3.5, 7.3]
    xs = [0.01, 0.1, 0.5, 1.0, 1.5, 1.999, 2.0, 2.001, 3.0, 5.0, 10.0, 30.0, 100.0, 300.0, 650.0]
    rows = []
    for nu in orders:
        for x in xs:
            n, xm = mp.mpf(nu), mp.mpf(x)
            rows.append((nu, x, mp.besseli(n, xm), mp.besselk(n, xm)))
    write("bessel_real_order.csv", ["nu", "x", "i", "k"], rows,
          "I_nu(x) and K_nu(x) of real order")


def asymptotic_sums():
    # The two sums as defined: terms added while they are at least 1e-9 in size.
    def summed(nu, x, factor):
        mu = 4 * mp.mpf(nu) ** 2
        s, term = mp.mpf(1), mp.mpf(1)
        for k in range(1, 1000):
            term *= factor(k, mu, mp.mpf(x))
            if abs(term) < mp.mpf("1e-9"):
                return s
            s += term
        raise ValueError("no convergence")

    rows = []
    for nu in (0.0, 0.25, 0.5, 1.0, 1 / 3, 1.5, 2.2, 4.0):
        for x in (300.0, 400.0, 1000.0, 1e5):
            xm = mp.mpf(x)
            s1 = summed(nu, x, lambda k, mu, x: -(mu - (2 * k - 1) ** 2) / (8 * x * k))
            s2 = summed(nu, x, lambda k, mu, x: -(mu - k * k) / (8 * x))
            bracket = mp.besseli(nu, xm) * mp.sqrt(2 * mp.pi * xm) * mp.exp(-xm)
            rows.append((nu, x, s1, s2, bracket))
    write("asymptotic_sums.csv", ["nu", "x", "sum", "sum_no_factorial", "i_bracket"], rows,
          "large-argument sums; i_bracket = I_nu(x) sqrt(2 pi x) exp(-x)")


def combinations():
    rows = []
    for x in (0.5, 5.0, 12.0, 20.0, 40.0, 100.0, 299.5, 300.0, 300.5, 400.0, 600.0):
        for yfrac in (0.5, 0.9):
            y = max(10.0, x * yfrac) if x > 15 else x * yfrac
            q, r = 1.5, 0.75
            xm, ym = mp.mpf(x), mp.mpf(y)
            c = mp.exp(ym - xm) * mp.sqrt(ym / xm)
            a = mp.besselk(0, xm) * (i0_integral(xm) - i0_integral(ym))
            b = mp.besseli(0, xm) * k0_integral_tail(xm)
            ri = mp.besseli(1, xm) / mp.besseli(0, xm)
            rk = mp.besselk(1, xm) / mp.besselk(0, xm)
            c1 = a * q / (r * ym) + b * q / (r * ym)
            c2 = ym * (ri * b * q / (r * ym) - rk * a * q / (r * ym))
            rows.append((x, y, float(c), q, r, c1, c2))
    write("combinations.csv", ["x", "y", "c", "q", "r", "comb1", "comb2"], rows,
          "q/(r y) (A + B) and q/r (RI B - RK A) with A = K0(x) times the integral of I0 "
          "from y to x, B = I0(x) times the integral of K0 from x to infinity, "
          "RI = I1/I0, RK = K1/K0 at x, c = exp(y - x) sqrt(y/x)")


if __name__ == "__main__":
    os.makedirs(DATA, exist_ok=True)
    integer_bessel()
    asymptotic_series()
    integrals()
    e1()
    gamma_functions()
    struve()
    error_functions()
    bessel_real_order()
    asymptotic_sums()
    combinations()
