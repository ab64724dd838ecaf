"""The high-velocity model (model16) transcribed independently of the C++, with
mpmath at 30 digits:

- the real-time convolution: the sandface rate (a fraction of the well's rate)
  constant between the nodes, each step convolved with the line source
  (1/2) E1(1/(4 tD)) (mpmath's e1), the skin's drop B X + A X^2 with
  A = Dn (S + ln(CD)/2), B = S - A, and at each node the wellbore storage
  balance CD dp/dtD = 1 - X taken over the step; the quadratic solved by
  mpmath's polyroots, the root that stays finite as A tends to 0;
- for Dn = 0 the same well in Laplace space, (K0(sqrt(s)) + S)/s closed by
  storage, inverted by Talbot's method: the scheme's own error on the nodes.

`python3 -m oracles.highvelocity` (run from tools/) writes the tables of the
model16 tests.
"""
import csv
import os

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model16", "tests", "data")
mp.mp.dps = 30


def line_source(t):
    return mp.e1(1 / (4 * t)) / 2 if t > 0 else mp.mpf(0)


def nodes_curve(times, cd, skin, dn):
    """The wellbore pressure at each node time (tD)."""
    cd, skin, dn = map(mp.mpf, (cd, skin, dn))
    a = dn * (skin + mp.log(cd) / 2) if dn != 0 else mp.mpf(0)
    b = skin - a
    rates, pressures = [], []
    for p, t in enumerate(map(mp.mpf, times)):
        start = mp.mpf(times[p - 1]) if p else mp.mpf(0)
        dt = t - start
        # Unknown X: the reservoir side at t is the sum of the earlier steps,
        # the new step X - X_prev from start on, and the skin.
        earlier = mp.fsum(line_source(t - (mp.mpf(times[j - 1]) if j else 0)) *
                          (rates[j] - (rates[j - 1] if j else 0)) for j in range(p))
        prev_x = rates[-1] if rates else mp.mpf(0)
        prev_y = pressures[-1] if pressures else mp.mpf(0)
        m = line_source(dt)
        # reservoir: earlier + m (X - prev_x) + b X + a X^2; storage: prev_y + (1 - X) dt/cd
        c2, c1, c0 = a, m + b + dt / cd, earlier - m * prev_x - prev_y - dt / cd
        if c2 == 0:
            x = -c0 / c1
        else:
            roots = [r for r in mp.polyroots([c2, c1, c0], maxsteps=200, extraprec=60) if abs(mp.im(r)) < mp.mpf(10) ** -20]
            x = min((mp.re(r) for r in roots), key=lambda r: abs(r - (-c0 / c1)))
        rates.append(x)
        pressures.append(prev_y + (1 - x) * dt / cd)
    return pressures


def laplace_well(cd, skin):
    return lambda s: 1 / (s * (cd * s + 1 / (mp.besselk(0, mp.sqrt(s)) + skin)))


# A synthetic test record: 40 times (h), irregular, 0.001 h to 200 h, on a time
# factor of 9e4 / h (k 0.05 um2, phi 0.2, mu 1, Ct 1e-3, rw 0.1).
def record():
    times, t = [], 1e-3
    for i in range(40):
        times.append(t)
        t *= 1.25 if i % 3 else 1.6
    return times


TIME_FACTOR = 9e4
CASES = [(100.0, 2.0, 0.1), (1000.0, 0.0, 0.3), (50.0, 5.0, 0.0), (300.0, -1.0, 0.2),
         (1.0, 1.0, 0.5)]


def main():
    hours = record()
    nodes = [TIME_FACTOR * h for h in hours]
    with open(os.path.join(TESTS, "nodes.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["CD", "S", "Dn", "hours", "tD", "pD", "laplace"])
        for cd, skin, dn in CASES:
            curve = nodes_curve(nodes, cd, skin, dn)
            for h, t, p in zip(hours, nodes, curve):
                exact = mp.invertlaplace(laplace_well(cd, skin), t, method="talbot") \
                    if dn == 0 else ""
                w.writerow([cd, skin, dn, repr(h), repr(t), mp.nstr(p, 17),
                            mp.nstr(exact, 17) if exact != "" else ""])


if __name__ == "__main__":
    main()
