"""A drawdown of a well in a two-zone composite reservoir between two parallel
sealing faults, the inner faulted one a little beyond the composite radius, for
the matching window's scenario: the pressures come from the interface-mode
solution of twozone_modes.py (written independently of the C++), with wellbore
storage, the mirrors within twenty composite radii by every order and the rest
by their uniform parts.

    python3 -m oracles.composite_channel OUT.txt   (run from tools/)

writes a record for `tools/demo-document --record OUT.txt`: 20 h at 50 m3/d,
61 samples from 0.001 h. The case: k 0.05 um2, h 10 m, phi 0.2, Ct 1e-3 1/MPa,
mu 1 mPa s, B 1.2, rw 0.1 m, no skin, CD 100 (C = 0.012566 m3/MPa), mobility
ratio M 2, diffusivity ratio eta 0.5, composite radius R 2 m (20 rw), the
faults at L1 2.4 m (1.2 R) and L2 4 m.
"""
import math
import sys

from . import twozone_modes as tm

K, PHI, MU, CT, H, B, RW, Q, PI = 0.05, 0.2, 1.0, 1e-3, 10.0, 1.2, 0.1, 50.0, 30.0
CD, SKIN, M, ETA, RD = 100.0, 0.0, 2.0, 0.5, 20.0
D1, D2 = 24.0, 40.0  # well radii
UNIT = 1e3 / (86400 * 2 * math.pi) * Q * MU * B / (K * H)  # MPa per unit pD
TF = 3.6 * K / (PHI * MU * CT * RW * RW)  # tD per hour


def samples(length, n):
    return [1e-3 * (length / 1e-3) ** (i / (n - 1)) for i in range(n)]


def write(path):
    times = samples(20.0, 61)
    walls = tm.walls_of("AAAAAAECAA", [D1, D2])
    R = max(RD, 2.0) * math.exp(-SKIN)
    pd = tm.lattice_curve((CD, SKIN, M, ETA, RD, walls), [TF * t for t in times], 20 * R)
    lines = ["# a composite well between two sealing faults: tools/oracles/composite_channel.py"]
    res = {"permeability": K, "thickness": H, "porosity": PHI, "compressibility": CT,
           "viscosity": MU, "volume-factor": B, "well-radius": RW, "skin": SKIN,
           "initial-pressure": PI}
    lines += [f"reservoir {k} {v!r}" for k, v in res.items()]
    end = PI - UNIT * pd[-1]
    lines += [f"rate 0 0 {PI!r}", f"rate {times[-1]!r} {Q!r} {end!r}"]
    lines += [f"sample 0 {PI!r}"]
    lines += [f"sample {t!r} {PI - UNIT * p!r}" for t, p in zip(times, pd)]
    lines += ["period 1 1"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write(sys.argv[1])
