"""The composite and special-physics family (model21), transcribed
independently of the C++:

- the three-zone radial composite: the well (face at the effective radius
  e^-S) in a zone of mobility M1 and diffusivity eta1 out to R1, a ring (M2,
  eta2) to R2 and an unbounded outer zone (M3, eta3), all relative to the
  reference permeability; pressure and M dp/dr continuous at R1 and R2, the
  rate at the well face 1/s less storage, written as one linear system in the
  zones' coefficients and the well pressure, solved with mpmath and inverted by
  Talbot's method (the C++ carries one coefficient inward on the shared
  N-zone composite); R1 and R2 in effective well radii as the family's list;
- its changing-storage twins: the early/late factor of storage.py times the
  constant-storage value (mpmath's Stehfest for the H law, on the real axis);
- the heat-loss composites: the well (radius 1, skin a pressure drop S p'(1))
  in a Darcy zone carrying the heat-loss term Hl sqrt(pi)/s^1.5, then a Darcy
  ring or none, and a Darcy or power-law outer zone (r^a I_nu(g r^b) and
  r^a K_nu(g r^b), mpmath's real-order functions), unbounded or ending at a
  circle; at each interface F p_in' = p_out' and p_in = p_out - Sf R p_out',
  one mpmath linear system (lu_solve) per s; the offset well of the
  interference member added as w K0(rD u)/(s Dh).

curve(code, values, times) of curves.py reaches the members registered here.
`python3 -m oracles.specialphysics` (run from tools/) writes the tables of the
family's tests.
"""
import csv
import os

import mpmath as mp

from . import storage
from .curves import CURVES
from .inversion import invert
from .twozone import solve_scaled

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model21", "tests", "data")


def three_zone(s, cd, skin, m1, e1, R1, m2, e2, R2, m3, e3):
    """pw of the well with storage CD; unknowns a1, b1, a2, b2, b3, pw (zone i
    holds a_i I0(q_i r) + b_i K0(q_i r), the outer zone b3 K0 alone)."""
    s = mp.mpmathify(s)
    face = mp.e ** (-mp.mpf(skin))
    r1, r2 = mp.mpf(R1) * face, mp.mpf(R2) * face
    q = [mp.sqrt(s / e) for e in (e1, e2, e3)]
    mob = [m1, m2, m3]
    if mp.re(q[0]) * (r1 - face) > 3 * mp.mp.dps:
        u = q[0] * face
        p = mp.besselk(0, u) / (m1 * s * u * mp.besselk(1, u))
        return p / (1 + cd * s * s * p)

    def p(i, r):
        return mp.besseli(0, q[i] * r), mp.besselk(0, q[i] * r)

    def flux(i, r):  # M dp/dr
        return mob[i] * q[i] * mp.besseli(1, q[i] * r), -mob[i] * q[i] * mp.besselk(1, q[i] * r)

    m = mp.zeros(6, 6)
    rhs = mp.zeros(6, 1)
    m[0, 0], m[0, 1] = p(0, face)
    m[0, 5] = -1
    fi, fk = flux(0, face)
    m[1, 0], m[1, 1], m[1, 5] = -face * fi, -face * fk, cd * s
    rhs[1] = 1 / s
    for row, terms in ((2, p), (3, flux)):
        a, b = terms(0, r1)
        c, d = terms(1, r1)
        m[row, 0], m[row, 1], m[row, 2], m[row, 3] = a, b, -c, -d
    for row, terms in ((4, p), (5, flux)):
        a, b = terms(1, r2)
        _, d = terms(2, r2)
        m[row, 2], m[row, 3], m[row, 4] = a, b, -d
    scale = [1 / p(0, r1)[0], 1 / p(0, face)[1], 1 / p(1, r2)[0], 1 / p(1, r1)[1],
             1 / p(2, r2)[1], 1]
    return solve_scaled(m, rhs, scale)[5]


def composite(s, cd, skin, hl, zones, outer="infinite"):
    """zones: dicts from the well outward with kind ("darcy" or "power"), g (the
    argument factor), n, R (outer radius; the circle's for the last zone), F and
    Sf (of the outer interface)."""
    s = mp.mpmathify(s)
    c0 = hl * mp.sqrt(mp.pi) / s ** mp.mpf(1.5)

    def funcs(z, r):
        """(I part, K part) as (value, r-derivative) at r."""
        if z["kind"] == "darcy":
            x = z["g"] * r
            return ((mp.besseli(0, x), z["g"] * mp.besseli(1, x)),
                    (mp.besselk(0, x), -z["g"] * mp.besselk(1, x)))
        n = mp.mpf(z["n"])
        a, b, nu = (1 - n) / 2, (3 - n) / 2, (1 - n) / (3 - n)
        x = z["g"] * r ** b
        d = b * z["g"] * r ** (1 - n)
        return ((r ** a * mp.besseli(nu, x), d * mp.besseli(nu - 1, x)),
                (r ** a * mp.besselk(nu, x), -d * mp.besselk(nu - 1, x)))

    cols, scale = [], []
    inner = mp.mpf(1)
    for i, z in enumerate(zones):
        if i + 1 < len(zones) or outer != "infinite":
            cols.append((i, 0))
            scale.append(1 / funcs(z, z["R"])[0][0])
        cols.append((i, 1))
        scale.append(1 / funcs(z, inner)[1][0])
        inner = z["R"]
    size = len(cols) + 1
    scale.append(1)
    m = mp.zeros(size, size)
    rhs = mp.zeros(size, 1)

    def put(row, i, r, wp, wd):
        f = funcs(zones[i], r)
        for j, (zi, part) in enumerate(cols):
            if zi == i:
                m[row, j] += wp * f[part][0] + wd * f[part][1]

    put(0, 0, 1, 1, -skin)
    m[0, size - 1], rhs[0] = -1, -c0
    put(1, 0, 1, 0, -1)
    m[1, size - 1], rhs[1] = cd * s, 1 / s
    row = 2
    for i in range(len(zones) - 1):
        z, r = zones[i], zones[i]["R"]
        put(row, i, r, 1, 0)
        put(row, i + 1, r, -1, z["Sf"] * r)
        rhs[row] = -c0 if i == 0 else 0
        put(row + 1, i, r, 0, z["F"])
        put(row + 1, i + 1, r, 0, -1)
        row += 2
    if outer != "infinite":
        last = len(zones) - 1
        put(row, last, zones[last]["R"], *((0, 1) if outer == "closed" else (1, 0)))
    return solve_scaled(m, rhs, scale)[size - 1]


def power_law_zones(s, values, circle=None, skin="46.9"):
    """The heat-loss well zone in a power-law outer zone (2102-2104, 2108, 2113)."""
    n, M, w, R = (mp.mpf(values[c]) for c in ("34.1", "18.5", "18.6", "18.4"))
    g = mp.sqrt(M / R ** (1 - n) * n * s / w) / ((3 - n) / 2)
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R, "F": M, "Sf": mp.mpf(values["46.1"])},
            {"kind": "power", "g": g, "n": n, "R": circle}]


def darcy_zones(s, values, circle=None):
    M, w, R = (mp.mpf(values[c]) for c in ("18.5", "18.6", "18.4"))
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R, "F": M, "Sf": mp.mpf(values["46.1"])},
            {"kind": "darcy", "g": mp.sqrt(M * s / w), "R": circle}]


def three_zones(s, values, circle=None):
    d, n, g, R1, R2, m12, m23 = (mp.mpf(values[c]) for c in
                                 ("18.6", "34.1", "44.8", "18.4", "18.12", "46.2", "46.3"))
    beta = mp.sqrt(n * m23 / R2 ** (1 - n) * m12 * s / d) / ((3 - n) / 2)
    return [{"kind": "darcy", "g": mp.sqrt(s), "R": R1, "F": m12, "Sf": 0},
            {"kind": "darcy", "g": mp.sqrt(g * s), "R": R2, "F": m23,
             "Sf": mp.mpf(values["46.1"])},
            {"kind": "power", "g": beta, "n": n, "R": circle}]


def heat_loss_laplace(kind, values, outer="infinite", skin="46.9"):
    maker = {"power": power_law_zones, "darcy": darcy_zones, "three": three_zones}[kind]
    circle_code = "10.1" if kind == "three" else "18.12"
    circle = None if outer == "infinite" else mp.mpf(values[circle_code])

    def f(s):
        return composite(s, mp.mpf(values["17.1"]), mp.mpf(values[skin]),
                         mp.mpf(values["44.9"]), maker(s, values, circle), outer)
    return f


def interference_laplace(values):
    cd, S, rd, w, hl = (mp.mpf(values[c]) for c in ("17.1", "17.2", "31.12", "34.1", "44.9"))

    def f(s):
        u = mp.sqrt(s)
        well = composite(s, cd, S, hl, [{"kind": "darcy", "g": u, "R": None}])
        k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        dh = u * k1 + cd * s * (k0 + S * u * k1)
        return well + w * mp.besselk(0, rd * u) / (s * dh)
    return f


def _heat_loss(kind, outer="infinite", skin="46.9"):
    def curve(values, times):
        f = heat_loss_laplace(kind, values, outer, skin)
        return [float(invert(f, t, dps=20)) for t in times]
    return curve


def _interference(values, times):
    f = interference_laplace(values)
    return [float(invert(f, t, dps=20)) for t in times]


ZONES = ("9.1", "17.2", "18.5", "25.6", "58.10", "46.2", "25.6#2", "10.1", "49.3", "49.4")


def _three_zone(values, times):
    args = [mp.mpf(values[c]) for c in ZONES]
    return [float(invert(lambda s: three_zone(s, *args), t, dps=20)) for t in times]


def _three_zone_changing(kind):
    def curve(values, times):
        args = [mp.mpf(values[c]) for c in ZONES]
        cd, ca, alpha = args[0], mp.mpf(values["60.8"]), mp.mpf(values["60.9"])

        def f(s):
            return storage.early_late(kind, s, cd, alpha, ca) * three_zone(s, *args)
        method = "talbot" if kind == "F" else "stehfest"
        return [float(invert(f, t, method=method, dps=20 if kind == "F" else 40))
                for t in times]
    return curve


MEMBERS = {
    "AAAAAAFAAA": _three_zone,
    "AAAABAFAAA": _three_zone_changing("F"),
    "AAAACAFAAA": _three_zone_changing("H"),
    "AAADAA1AAA121": _heat_loss("power"),
    "AAADAA1KAA": _heat_loss("power", "closed"),
    "AAADAA1KBA": _heat_loss("power", "constant"),
    "AAADAAWKAA": _heat_loss("power", "closed", "17.2"),
    "AAADAAWKBA": _heat_loss("power", "constant", "17.2"),
    "AAADAA1AAA": _heat_loss("darcy"),
    "AAADAA7KAA": _heat_loss("darcy", "closed"),
    "AAADAA7KBA": _heat_loss("darcy", "constant"),
    "AAADAA4AAA": _heat_loss("three", skin="17.2"),
    "AAADAA4KAA": _heat_loss("three", "closed", "17.2"),
    "AAADAA4KBA": _heat_loss("three", "constant", "17.2"),
    "AAADAAYAAA": _interference,
}
CURVES.update(MEMBERS)

# ---- The family's test tables ---------------------------------------------------------

THREE_ZONE = {"9.1": 100, "17.2": 0, "18.5": 1, "25.6": 1, "58.10": 20, "46.2": 0.5,
              "25.6#2": 0.5, "10.1": 200, "49.3": 0.25, "49.4": 0.25}
# Code, dimensionless values by code (over the defaults above).
MEMBER_CASES = [
    ("AAAAAAFAAA", {}),
    ("AAAAAAFAAA", {"9.1": 1000, "17.2": 3, "58.10": 200, "10.1": 4000, "46.2": 4,
                    "25.6#2": 2, "49.3": 0.5, "49.4": 3}),
    ("AAAAAAFAAA", {"9.1": 10, "17.2": -2, "18.5": 2, "25.6": 0.5, "58.10": 30, "10.1": 60,
                    "49.3": 5}),
    ("AAAAAAFAAA", {"9.1": 0, "17.2": 1, "58.10": 5, "10.1": 12, "46.2": 0.1, "25.6#2": 0.1}),
    ("AAAABAFAAA", {"60.8": 10, "60.9": 50}),
    ("AAAACAFAAA", {"60.8": 400, "60.9": 20}),
]
TIMES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8]

POWER = {"17.1": 100, "46.9": 1, "46.1": 0.5, "34.1": 0.6, "18.5": 2, "18.6": 1, "18.4": 20,
         "44.9": 1e-3}
THERMAL = {"17.1": 100, "17.2": 1, "46.1": 0.5, "34.1": 0.6, "18.5": 2, "18.6": 1, "18.4": 20,
           "44.9": 1e-3, "18.12": 300}
DARCY = {"17.1": 100, "46.9": 1, "46.1": 0.5, "18.5": 2, "18.6": 0.5, "18.4": 20, "44.9": 1e-3}
THREE = {"17.1": 100, "17.2": 1, "46.1": 0.5, "18.6": 1, "34.1": 0.6, "44.9": 1e-3, "44.8": 2,
         "18.4": 20, "18.12": 200, "46.2": 2, "46.3": 0.5}
HEAT_LOSS_CASES = [
    ("AAADAA1AAA121", POWER),
    ("AAADAA1AAA121", dict(POWER, **{"34.1": 0.3, "46.9": -1, "18.5": 0.5, "18.6": 3,
                                     "44.9": 0, "18.4": 5})),
    ("AAADAA1KAA", dict(POWER, **{"18.12": 300})),
    ("AAADAA1KBA", dict(POWER, **{"18.12": 300})),
    ("AAADAAWKAA", THERMAL),
    ("AAADAA1AAA", DARCY),
    ("AAADAA7KAA", dict(DARCY, **{"18.12": 400})),
    ("AAADAA7KBA", dict(DARCY, **{"18.12": 400})),
    ("AAADAA4AAA", THREE),
    ("AAADAA4KAA", dict(THREE, **{"10.1": 1000})),
    ("AAADAA4KBA", dict(THREE, **{"10.1": 1000, "34.1": 0.8})),
    ("AAADAAYAAA", {"17.1": 100, "17.2": 2, "31.12": 50, "34.1": 0.7, "44.9": 1e-3}),
]


def _case_rows(case):
    code, own = case
    values = dict(THREE_ZONE, **own)
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [[code, text, t, repr(p)] for t, p in zip(TIMES, MEMBERS[code](values, TIMES))]


def _heat_loss_rows(case):
    code, values = case
    text = " ".join(f"{k}={v}" for k, v in values.items())
    return [[code, text, t, repr(p)] for t, p in zip(TIMES, MEMBERS[code](values, TIMES))]


def write_heatloss():
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(_heat_loss_rows, HEAT_LOSS_CASES)
    with open(os.path.join(TESTS, "heat_loss_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for rows in cases:
            w.writerows(rows)


# The circle members' systems (seven unknowns with three zones, five with two)
# at a few real s, by mpmath's own lu_solve: code, values, s, the well pressure.
SYSTEM_CASES = [("AAADAA4KAA", dict(THREE, **{"10.1": 1000})),
                ("AAADAA4KBA", dict(THREE, **{"10.1": 1000})),
                ("AAADAAWKAA", THERMAL), ("AAADAAWKBA", THERMAL)]


def write_systems():
    with open(os.path.join(TESTS, "systems.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "s", "pw"])
        for code, values in SYSTEM_CASES:
            kind = "three" if code.startswith("AAADAA4") else "power"
            outer = "closed" if code[7] == "K" and code[8] == "A" else "constant"
            text = " ".join(f"{k}={v}" for k, v in values.items())
            for s in ("1e-7", "1e-4", "1e-2", "1", "30"):
                with mp.workdps(30):
                    pw = lu_solve_pw(kind, values, outer, mp.mpf(s))
                w.writerow([code, text, s, mp.nstr(pw, 17)])


def lu_solve_pw(kind, values, outer, s):
    """The same system solved by mpmath's lu_solve (its columns scaled as above,
    so that mpmath's singularity test does not take the far zones' small
    couplings for zero)."""
    global solve_scaled
    plain = solve_scaled
    try:
        def by_lu(m, rhs, scale):
            scaled = mp.matrix(m.rows, m.cols)
            for i in range(m.rows):
                for j in range(m.cols):
                    scaled[i, j] = m[i, j] * scale[j]
            x = mp.lu_solve(scaled, rhs)
            return [x[j] * scale[j] for j in range(m.cols)]
        solve_scaled = by_lu
        skin = "17.2"
        return heat_loss_laplace(kind, values, outer, skin)(s)
    finally:
        solve_scaled = plain


def write_members():
    from multiprocessing import Pool
    with Pool(3) as pool:
        cases = pool.map(_case_rows, MEMBER_CASES)
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for rows in cases:
            w.writerows(rows)


def main():
    import sys
    for name in sys.argv[1:] or ["members", "heatloss", "systems"]:
        globals()["write_" + name]()


if __name__ == "__main__":
    main()
