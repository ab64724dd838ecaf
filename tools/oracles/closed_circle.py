"""A well at the centre of a closed circular reservoir, for the reserves and
average-pressure windows: the line source of the bounded cylinder as its
eigenfunction series,

    pD(tD) = 2 tD/reD^2 + ln reD - 3/4 + 1/(2 reD^2)
             - 2 sum_n exp(-an^2 tD/reD^2) J0(an/reD) / (an^2 J0(an)^2),

an the zeros of J1, with the exponential integral E1(1/(4 tD))/2 before the
boundary is felt (tD/reD^2 < 0.01, where the two differ by less than 1e-12).
The true average pressure after producing q for tp is the material balance
pi - q B tp / (24 Ct Vp), Vp = pi re^2 h phi.

    python3 -m oracles.closed_circle buildup OUT.txt   (run from tools/)
    python3 -m oracles.closed_circle drawdown OUT.txt
    python3 -m oracles.closed_circle gauge              (the scenario's files)

writes a record for `tools/demo-document --record OUT.txt`: 500 h at 100 m3/d,
then a 60 h shut-in (the buildup's "2.8" is the average pressure, the static
pressure a user enters for the reserves); or a 300 h drawdown.
"""
import math
import sys

import numpy as np
from scipy.special import exp1, j0, jn_zeros

K, PHI, MU, CT, H, B, RW, Q, RE, SKIN, PI = 0.05, 0.2, 1.0, 1e-3, 10.0, 1.2, 0.1, 100.0, 300.0, 2.0, 30.0
ZEROS = jn_zeros(1, 200)
UNIT = 1e3 / (86400 * 2 * math.pi) * Q * MU * B / (K * H)  # MPa per unit pD
AREA = math.pi * RE * RE
PORE_VOLUME = AREA * H * PHI


def pd(t):
    td = 3.6 * K * t / (PHI * MU * CT * RW * RW)
    red = RE / RW
    x = td / red ** 2
    if x < 0.01:
        return 0.5 * exp1(1 / (4 * td))
    series = np.sum(np.exp(-ZEROS ** 2 * x) * j0(ZEROS / red) / (ZEROS ** 2 * j0(ZEROS) ** 2))
    return 2 * x + math.log(red) - 0.75 + 1 / (2 * red ** 2) - 2 * series


def samples(length, n):
    return [1e-3 * (length / 1e-3) ** (i / (n - 1)) for i in range(n)]


def write(kind, path):
    lines = ["# a well at the centre of a closed circle: tools/oracles/closed_circle.py"]
    res = {"permeability": K, "thickness": H, "porosity": PHI, "compressibility": CT,
           "viscosity": MU, "volume-factor": B, "well-radius": RW, "skin": SKIN,
           "area": AREA, "shape-factor": 31.62}
    flowing = lambda t: PI - UNIT * (pd(t) + SKIN)
    if kind == "buildup":
        tp = 500.0
        shut = lambda dt: PI - UNIT * (pd(tp + dt) - pd(dt))
        average = PI - Q * B * tp / (24 * CT * PORE_VOLUME)
        res.update({"producing-time": tp, "initial-pressure": average})
        lines += [f"rate 0 0 {PI!r}", f"rate {tp!r} {Q!r} {flowing(tp)!r}", f"rate {tp + 60!r} 0 {shut(60)!r}"]
        lines += [f"sample 0 {PI!r}"] + [f"sample {t!r} {flowing(t)!r}" for t in samples(tp, 60)]
        lines += [f"sample {tp + dt!r} {shut(dt)!r}" for dt in samples(60, 240)]
        lines += ["period 2 2"]
    else:
        res.update({"producing-time": 300.0, "initial-pressure": PI + 1})
        lines += [f"rate 0 0 {PI!r}", f"rate 300.0 {Q!r} {flowing(300)!r}"]
        lines += [f"sample 0 {PI!r}"] + [f"sample {t!r} {flowing(t)!r}" for t in samples(300, 240)]
        lines += ["period 1 1"]
    lines += [f"reservoir {k} {v!r}" for k, v in res.items()]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


# The gauge's reading (gauges.py's add_noise): a quartz gauge's 10 Pa and
# 0.0002 % of the change since the period's start, at the file's resolution of
# 1 Pa, seeded. The 60 h buildup ends 55 Pa below the average pressure that the
# reserves take as Pf, and the window refuses a Pf at or below any measured
# pressure: a gauge of 0.1 kPa would cross it.
GAUGE_NOISE = {"sigma": 1e-5, "relative": 2e-6, "resolution": 1e-6}


def gauge_rows(rows, rates, seed):
    import os
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import gauges
    t = np.array([r[0] for r in rows])
    read = gauges.add_noise(t, np.array([r[1] for r in rows]), rates,
                            dict(GAUGE_NOISE, seed=seed), PI)
    read[t == 0] = PI  # the reading at rest before the test
    return list(zip(t, read))


def write_gauge(folder):
    """The buildup as a gauge's text file and its rate history, for the scenario
    ui/main/tests/scenarios/closed-circle-reserves.json, and the 300 h drawdown of
    closed-circle-drawdown.json, both read as a gauge reads them."""
    import os
    tp = 500.0
    flowing = lambda t: PI - UNIT * (pd(t) + SKIN)
    shut = lambda dt: PI - UNIT * (pd(tp + dt) - pd(dt))
    rows = [(0.0, PI)] + [(t, flowing(t)) for t in samples(tp, 60)]
    rows += [(tp + dt, shut(dt)) for dt in samples(60, 240)]
    rows = gauge_rows(rows, [[tp, Q], [tp + 60, 0.0]], 2301)
    with open(os.path.join(folder, "closed-circle.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        out.writelines(f"{t:.6f} {p:.6f}\n" for t, p in rows)
    with open(os.path.join(folder, "closed-circle-rates.txt"), "w") as out:
        out.write(f"0 0\n{tp:g} {Q:g}\n{tp + 60:g} 0\n")
    # The 300 h drawdown of closed-circle-drawdown.json.
    rows = gauge_rows([(0.0, PI)] + [(t, flowing(t)) for t in samples(300, 240)],
                      [[300.0, Q]], 2302)
    with open(os.path.join(folder, "closed-circle-drawdown.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        out.writelines(f"{t:.6f} {p:.6f}\n" for t, p in rows)
    with open(os.path.join(folder, "closed-circle-drawdown-rates.txt"), "w") as out:
        out.write(f"0 0\n300 {Q:g}\n")
    print("average pressure after %g h: %.6f MPa; pore volume %.1f m3" %
          (tp, PI - Q * B * tp / (24 * CT * PORE_VOLUME), PORE_VOLUME))


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "gauge":
        import os
        write_gauge(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                                 "main", "tests", "scenarios", "data"))
        sys.exit(0)
    if len(sys.argv) != 3 or sys.argv[1] not in ("buildup", "drawdown"):
        sys.exit("usage: python3 -m oracles.closed_circle buildup|drawdown OUT.txt | gauge")
    write(sys.argv[1], sys.argv[2])
