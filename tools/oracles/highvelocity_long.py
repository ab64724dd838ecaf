"""The high-velocity model (model16) on a long gauge record: 2,000 samples, one
every 0.01 h from the start of the flow, far more than the 51 points whose times
once were all the model's nodes.

Two references, each written from the model's description and not from the C++:

- for Dn = 0 (a linear skin) the same well in Laplace space, the line source
  K0(sqrt(s))/s with the skin S and the storage CD,
      pwD(s) = (K0(sqrt(s)) + S) / (s (1 + CD s (K0(sqrt(s)) + S))),
  inverted by Talbot's method in mpmath at 30 digits (de Hoog's agrees to
  1e-12 at these times, tests/test_highvelocity_long.py);
- for any Dn the real-time scheme itself with every sample a node (the finest
  steps the record allows), in double precision on SciPy's exp1: the sandface
  rate X constant between the nodes, convolved with the line source
  (1/2) E1(1/(4 tD)), the skin's drop B X + A X^2 with A = Dn (S + ln(CD)/2)
  and B = S - A, and at each node the storage balance CD dp/dtD = 1 - X over
  the step; the quadratic's root the one that tends to -D/w as A tends to 0.

`/usr/bin/python3 -m oracles.highvelocity_long` (run from tools/) writes
model/families/model16/tests/data/long.csv: for each case, at every 20th sample
from the 60th on and at the last, the scheme on every sample and, for Dn = 0,
the Laplace value. About a minute.
"""
import csv
import os

import mpmath as mp
import numpy as np
from scipy.special import exp1

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model16", "tests", "data")
mp.mp.dps = 30

# The record: a sample every 0.01 h from the start of the flow (0 h) on, 2,000
# in all; the time factor of the tests' well record (k 0.05 um2, phi 0.2, mu 1,
# Ct 1e-3, rw 0.1): 9e4 / h.
SAMPLES = 2000
STEP = 0.01  # h
TIME_FACTOR = 9e4
CASES = [(50.0, 5.0, 0.0), (500.0, 2.0, 0.0), (100.0, 2.0, 0.1), (1000.0, 0.0, 0.3),
         (300.0, -1.0, 0.2)]


def record():
    """The sample times (h), the first at the start of the flow."""
    return [STEP * i for i in range(SAMPLES)]


def checked_points():
    """The 1-based sample numbers the table holds."""
    return list(range(60, SAMPLES, 20)) + [SAMPLES]


def line_source(t):
    t = np.asarray(t, dtype=float)
    out = np.zeros_like(t)
    positive = t > 0
    out[positive] = 0.5 * exp1(0.25 / t[positive])
    return out


def scheme(nodes, cd, skin, dn):
    """The wellbore pressure at each node (tD, increasing, above 0), every node
    a step of the sandface rate."""
    nodes = np.asarray(nodes, dtype=float)
    a = dn * (skin + 0.5 * np.log(cd)) if dn != 0 else 0.0
    b = skin - a
    starts = np.concatenate(([0.0], nodes[:-1]))  # step j starts at starts[j]
    rates = np.zeros(len(nodes))
    steps = np.zeros(len(nodes))  # X_j - X_(j-1)
    pressures = np.zeros(len(nodes))
    for p, t in enumerate(nodes):
        dt = t - starts[p]
        m = float(line_source(np.array([dt]))[0])
        earlier = float(np.dot(line_source(t - starts[:p]), steps[:p])) if p else 0.0
        prev_x = rates[p - 1] if p else 0.0
        prev_y = pressures[p - 1] if p else 0.0
        # reservoir side earlier + m (X - prev_x) + b X + a X^2 equals the storage
        # side prev_y + (1 - X) dt / cd
        c1 = m + b + dt / cd
        c0 = earlier - m * prev_x - prev_y - dt / cd
        if a == 0.0:
            x = -c0 / c1
        else:
            delta = c1 * c1 - 4 * a * c0
            if delta < 0:
                raise ValueError("no sandface rate at tD = %g" % t)
            x = -2 * c0 / (c1 + np.sqrt(delta))
        rates[p] = x
        steps[p] = x - prev_x
        pressures[p] = prev_y + (1 - x) * dt / cd
    return pressures


def laplace_well(cd, skin):
    def f(s):
        k = mp.besselk(0, mp.sqrt(s)) + skin
        return k / (s * (1 + cd * s * k))
    return f


def invert(cd, skin, td, method="talbot"):
    return mp.invertlaplace(laplace_well(mp.mpf(cd), mp.mpf(skin)), mp.mpf(td), method=method)


def main():
    hours = record()
    nodes = [TIME_FACTOR * h for h in hours[1:]]  # the sample at the start is no node
    with open(os.path.join(TESTS, "long.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["CD", "S", "Dn", "point", "hours", "tD", "scheme", "laplace"])
        for cd, skin, dn in CASES:
            curve = scheme(nodes, cd, skin, dn)
            for point in checked_points():
                td = nodes[point - 2]
                exact = mp.nstr(invert(cd, skin, td), 17) if dn == 0 else ""
                w.writerow([cd, skin, dn, point, repr(hours[point - 1]), repr(td),
                            repr(float(curve[point - 2])), exact])


if __name__ == "__main__":
    main()
