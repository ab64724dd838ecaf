#!/usr/bin/python3
"""The Cartesian extrapolations of a buildup's late pressures, computed from the
gauge file a user imports, as the pressure-calculation scenarios must read them.

The record is scenario_gauges.py's oil well with a small storage
(oil-buildup-small-storage.txt: 48 h at 30 m3/d, then 72 h shut in, an
infinite reservoir at 25 MPa). A user marks the band on the log-log plot of the
shut-in, whose abscissa is Agarwal's equivalent time dte = dt tp / (tp + dt)
(tp 48 h), by two clicks; each takes the first reading whose dte is at or
beyond the click. Over the readings of the band (both ends included), by least squares
(numpy's lstsq on the readings as the file prints them):

    Hassan-Kabir    p against 1 / (b + dt), b the time a user types (h)
    Kuchuk radial   p against 1 / dt
    Kuchuk linear   p against 1 / sqrt(dt)

each line's intercept at X = 0 (dt without end) is the extrapolated pressure
pr, its slope m (MPa per unit of X); pL is the last reading of the shut-in.
On this record none of them reaches the reservoir's 25 MPa exactly: the
late buildup of the infinite reservoir is p = pi - m' lg(1 + tp/dt), which is
linear in none of the three abscissas while tp/dt is not small; each line's
shortfall is printed beside it.

`/usr/bin/python3 tools/oracles/pressure_calc_lines.py [B] [FROM TO]` prints
them for the band clicked at FROM and TO h of equivalent time (14.5 and 28.5
by default) and b = B h (10 by default).
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
GAUGE = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data",
                     "oil-buildup-small-storage.txt")
TP_H, END_H, P_INITIAL = 48.0, 120.0, 25.0


def shut_in():
    """(dt, p) of the shut-in's readings after its start, in the file's order."""
    t, p = np.loadtxt(GAUGE, skiprows=1, unpack=True)
    after = t > TP_H
    return t[after] - TP_H, p[after]


def band(dt, start, end):
    """The indices of the first readings at or beyond `start` and `end` h of
    equivalent time."""
    te = dt * TP_H / (TP_H + dt)
    return int(np.argmax(te >= start)), int(np.argmax(te >= end))


def line(x, y):
    a = np.vstack([x, np.ones_like(x)]).T
    (m, pr), *_ = np.linalg.lstsq(a, y, rcond=None)
    return m, pr


def lines(b, start=14.5, end=28.5):
    dt, p = shut_in()
    first, last = band(dt, start, end)
    d, y = dt[first:last + 1], p[first:last + 1]
    out = {
        "band": (float(d[0]), float(d[-1]), len(d)),
        "pL": float(p[-1]),
        "hassan-kabir": line(1 / (b + d), y),
        "kuchuk-radial": line(1 / d, y),
        "kuchuk-linear": line(1 / np.sqrt(d), y),
    }
    return out


def main():
    b = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    start, end = (float(sys.argv[2]), float(sys.argv[3])) if len(sys.argv) > 3 else (14.5, 28.5)
    r = lines(b, start, end)
    d0, d1, n = r["band"]
    print(f"band: dt {d0:.4f} to {d1:.4f} h, {n} readings; pL {r['pL']:.6f} MPa")
    for name in ("hassan-kabir", "kuchuk-radial", "kuchuk-linear"):
        m, pr = r[name]
        print(f"{name}: m {m:.6f} MPa per unit of X, pr {pr:.6f} MPa "
              f"({pr - P_INITIAL:+.4f} from the reservoir's {P_INITIAL:g})")
    if b != 0.1:
        m, pr = lines(0.1, start, end)["hassan-kabir"]
        print(f"(hassan-kabir with the shipped b 0.1 h: m {m:.6f}, pr {pr:.6f})")


if __name__ == "__main__":
    main()
