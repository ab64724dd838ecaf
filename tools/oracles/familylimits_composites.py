"""The radial composites of the first descriptor family (three zones in a closed
or constant-pressure circle, four zones infinite or in a circle, the
dual-porosity two-zone composite) at the limits where they are a reservoir
written here from its physics alone:

- every zone alike (mobility and diffusivity ratios 1, the dual-porosity zones
  of one rock): the single zone, familylimits.well (the finite well of the
  effective radius r_w e^-S; the composites count their radii in well radii,
  so the circle lies at reD e^S effective radii);
- every zone beyond the first alike (the same ratios M, eta to the first): the
  two-zone composite, solved here: in the inner zone (1 <= r <= R1, well radii)
  p = A K0(q r) + B I0(q r), q = sqrt(s), in the outer one p = C K0(k r) +
  D I0(k r), k = sqrt(s/eta); a unit rate at the well face, pressure and
  M r dp/dr continuous at R1, and the circle's condition (D = 0 infinite,
  dp/dr = 0 closed, p = 0 at constant pressure), each Bessel function scaled by
  its value at the end of its zone where it is largest so that the linear solve
  stays well conditioned; skin 0 there (no effective radius to choose);
- the dual-porosity composite whose inner zone reaches far beyond the radius of
  investigation (R1 1e6): one Warren-Root zone of the inner rock.

The F and H members at their neutral storage (CaD = CD). CD 200 and S 1.5 at
identical zones, CD 50 for the two-zone rows.

`python3 -m oracles.familylimits_composites` (from tools/) writes
model/families/ModelMPY/tests/data/composite_limits.csv.
"""
import csv
import math
import multiprocessing
import os

import mpmath as mp

from .familylimits import FAMILIES, curve, homogeneous, twins, warren_root, well


# tD 0.1 to 1e6: at 1e7 the constant-pressure circle's steady state holds in pD
# (1.2e-4 with M 0.2) but the members' eight Stehfest terms ring there, their
# derivative -0.011 where the steady state's is 2e-4.
TIMES = [0.1, 10.0, 1e3, 1e5, 1e6]


def two_zone(cd, r1, mobility, eta, outer=None, red=None):
    """The well's Laplace pressure in the two-zone composite with storage CD and
    no skin."""
    cd, r1, mobility, eta = (mp.mpf(x) for x in (cd, r1, mobility, eta))
    red = mp.mpf(red) if red is not None else None

    def p(s):
        q, k = mp.sqrt(s), mp.sqrt(s / eta)
        # Scaled bases: K0(q r)/K0(q), I0(q r)/I0(q R1), K0(k r)/K0(k R1),
        # I0(k r)/I0(k reD); their r-derivatives through K0' = -K1, I0' = I1.
        ka, ia = mp.besselk(0, q), mp.besseli(0, q * r1)
        kb = mp.besselk(0, k * r1)

        def inner(r):
            return (mp.besselk(0, q * r) / ka, mp.besseli(0, q * r) / ia,
                    -q * r * mp.besselk(1, q * r) / ka, q * r * mp.besseli(1, q * r) / ia)

        w = inner(1)
        x = inner(r1)
        c0 = mp.besselk(0, k * r1) / kb
        c1 = -k * r1 * mp.besselk(1, k * r1) / kb
        if outer is None:
            # unknowns A, B, C: the well's rate, p and M r p' at R1
            m = mp.matrix([[-w[2], -w[3], 0], [x[0], x[1], -c0], [x[2], x[3], -mobility * c1]])
            a, b, _ = mp.lu_solve(m, mp.matrix([1 / s, 0, 0]))
        else:
            ib = mp.besseli(0, k * red)
            d0 = mp.besseli(0, k * r1) / ib
            d1 = k * r1 * mp.besseli(1, k * r1) / ib
            if outer == "closed":  # p'(reD) = 0
                e = [-mp.besselk(1, k * red) / kb, mp.besseli(1, k * red) / ib]
            else:  # p(reD) = 0
                e = [mp.besselk(0, k * red) / kb, mp.besseli(0, k * red) / ib]
            m = mp.matrix([[-w[2], -w[3], 0, 0], [x[0], x[1], -c0, -d0],
                           [x[2], x[3], -mobility * c1, -mobility * d1], [0, 0, e[0], e[1]]])
            a, b, _, _ = mp.lu_solve(m, mp.matrix([1 / s, 0, 0, 0]))
        pw = a * w[0] + b * w[1]
        return pw / (1 + cd * s * s * pw)
    return p


def zone_values(n, r, m, eta):
    """The zones' entries beyond the first: radii r[0..n-2], every outer zone at
    the ratios m, eta."""
    codes = [("18.4", "50.9", "25.6"), ("18.4#2", "37.22", "60.7"), ("18.4#3", "58.9", "60.10")]
    out = {}
    for i in range(n - 1):
        out.update({codes[i][0]: r[i], codes[i][1]: m, codes[i][2]: eta})
    return out


# The members: class of constant storage, zones, outer ("closed", "cp" or None).
MULTIZONE = [("TModelMPY7", 3, "closed"), ("TModelMPY10", 3, "cp"), ("TModelMPY13", 4, None),
             ("TModelMPY16", 4, "closed"), ("TModelMPY19", 4, "cp")]
TWINS = {"TModelMPY7": ("TModelMPY8", "TModelMPY9"), "TModelMPY10": ("TModelMPY11", "TModelMPY12"),
         "TModelMPY13": ("TModelMPY14", "TModelMPY15"),
         "TModelMPY16": ("TModelMPY17", "TModelMPY18"),
         "TModelMPY19": ("TModelMPY20", "TModelMPY21")}


def with_twins(cls, values):
    f, h = TWINS[cls]
    neutral = {"60.8": values["9.1"], "60.9": 0.3}
    return [(cls, dict(values)), (f, dict(values, **neutral)), (h, dict(values, **neutral))]


def model_mpy_composites():
    rows = []
    radii = [40.0, 150.0, 400.0]
    red = 1500.0
    cd, skin = 200.0, 1.5
    for cls, n, outer in MULTIZONE:
        v = {"9.1": cd, "17.2": skin}
        v.update(zone_values(n, radii, 1.0, 1.0))
        if outer:
            v["9.8"] = red
        alike = well(cd, skin, homogeneous(), outer, red * math.exp(skin) if outer else None)
        for c, vv in with_twins(cls, v):
            rows.append((c, vv, "every zone alike: one zone", alike))
        cd2 = 50.0
        for m, eta in ((0.2, 0.5), (4.0, 2.0)):
            v = {"9.1": cd2, "17.2": 0.0}
            v.update(zone_values(n, radii, m, eta))
            if outer:
                v["9.8"] = red
            composite = two_zone(cd2, radii[0], m, eta, outer, red)
            for c, vv in with_twins(cls, v):
                rows.append((c, vv, "the zones beyond the first alike: two zones", composite))
    # The dual-porosity two-zone composite, infinite.
    zones = {"17.1": cd, "17.2": skin, "50.9": 1.0, "18.4": 30.0, "47.2": 1e-5, "47.3": 1e-5,
             "38.3": 0.1, "47.0": 0.1, "47.1": 0.9}
    one_zone = well(cd, skin, warren_root(0.1, 1e-5))
    for c, v in twins("TModelMPY23", zones, cd_code="17.1"):
        rows.append((c, v, "identical zones: one Warren-Root zone", one_zone))
    far = dict(zones, **{"50.9": 3.0, "18.4": 1e6, "47.2": 1e-4, "47.3": 1e-6, "38.3": 0.05,
                         "47.0": 0.3, "47.1": 0.5})
    inner_zone = well(cd, skin, warren_root(0.05, 1e-4))
    for c, v in twins("TModelMPY23", far, cd_code="17.1"):
        rows.append((c, v, "the inner zone beyond the radius of investigation", inner_zone))
    return rows


_TASKS = []


def _task(i):
    kernel, t = _TASKS[i]
    return curve(kernel, t)


def write(family, rows, times, name, processes=4):
    """The table of a family, each kernel's points computed once (the F and H
    members at neutral storage share their constant-storage member's), by a
    pool of forked processes (the kernels are closures)."""
    global _TASKS
    kernels = []
    for _, _, _, kernel in rows:
        if all(kernel is not k for k in kernels):
            kernels.append(kernel)
    _TASKS = [(k, t) for k in kernels for t in times]
    with multiprocessing.Pool(processes) as pool:
        points = pool.map(_task, range(len(_TASKS)), chunksize=1)
    path = os.path.join(FAMILIES, family, "tests", "data", name)
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD", "dpD", "limit"])
        for cls, values, label, kernel in rows:
            first = next(i for i, k in enumerate(kernels) if k is kernel) * len(times)
            text = " ".join(f"{c}={x!r}" for c, x in values.items())
            for j, t in enumerate(times):
                p, d = points[first + j]
                w.writerow([cls, text, repr(t), repr(p), repr(d), label])


def main():
    write("ModelMPY", model_mpy_composites(), TIMES, name="composite_limits.csv")


if __name__ == "__main__":
    main()
