"""The families without a homogeneous twin, at the limits where their physics
becomes a reservoir with a textbook solution, written here from that physics
alone (no transcription of a member's kernel):

- the finite-radius well with storage CD and skin S in a medium of f(s):
  pw = 1/(s (x K1(x)/K0(x) + CD s)), x = sqrt(s f(s)) e^-S, infinite;
- the same well at the centre of a circle, closed or at constant pressure, the
  radius reD counted in effective well radii (r_w e^-S): pressure
  A K0(q r) + B I0(q r) with the circle's condition and the well's flux balance;
- the well between straight no-flow boundaries (parallel lines, a U, a
  rectangle), their images summed by the strip's modes (images.py);
- the media: the homogeneous rock f = 1; the Warren-Root pseudo-steady fissured
  rock f = (lambda + omega (1 - omega) s)/(lambda + (1 - omega) s); a medium
  whose exchange is switched off, f = omega (its flowing share of the storage).

pD by mpmath's Talbot inversion at 30 digits, the log derivative t dpD/dt as
t L^-1{s pw(s)} (the lattices: the fixed Talbot contour in double precision).

`python3 -m oracles.familylimits` (run from tools/) writes each family's
physics_limits.csv: class, the member's dimensionless values, tD, pD, t dpD/dt,
and the limit's name for the failure message.
"""
import csv
import math
import multiprocessing
import os
import sys

import mpmath as mp

from .images import coupled_laplace, lattice_field_by_modes, talbot
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.join(HERE, "..", "..", "model", "families")

# ---- The reservoirs ---------------------------------------------------------------------


def homogeneous():
    return lambda s: mp.mpf(1)


def warren_root(omega, lam):
    omega, lam = mp.mpf(omega), mp.mpf(lam)
    return lambda s: (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)


def no_exchange(omega):
    """A fissured rock whose blocks pass nothing: the fissures alone, with their
    share omega of the storage."""
    omega = mp.mpf(omega)
    return lambda s: omega


def well(cd, skin, medium, outer=None, reD=None):
    """The well's Laplace pressure: infinite (outer None), or at the centre of a
    circle of radius reD effective well radii, "closed" or "cp"."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def p(s):
        q = mp.sqrt(s * medium(s))
        u = q * mp.exp(-skin)  # the effective well face, radius 1 in r/(r_w e^-S)
        k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        if outer is None:
            return 1 / (s * (u * k1 / k0 + cd * s))
        g = u * mp.mpf(reD)
        # p = A (K0(u r) + c I0(u r)); the circle fixes c: no flux (K1 - c I1 = 0)
        # or no pressure (K0 + c I0 = 0) at r = reD.
        c = mp.besselk(1, g) / mp.besseli(1, g) if outer == "closed" else \
            -mp.besselk(0, g) / mp.besseli(0, g)
        pressure = k0 + c * mp.besseli(0, u)
        flux = u * (k1 - c * mp.besseli(1, u))
        # the rate 1/s less what storage takes: flux A = 1/s - CD s A pressure
        return pressure / (s * (flux + cd * s * pressure))
    return p


def curve(kernel, t):
    p = invert(kernel, t, dps=30)
    d = t * invert(lambda s: s * kernel(s), t, dps=30)
    return float(p), float(d)


def lattice(geometry, d, cd, skin, omega=None, lam=None, layout=0):
    """The well among no-flow lines (every side "N"), the images by the strip's
    modes inside storage and skin, on a Warren-Root rock when omega is given."""
    medium = None
    if omega is not None:
        medium = lambda s: (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)
    sides = "N" * len(d)
    field = lambda sigma: lattice_field_by_modes(geometry, sides, d, sigma, layout)
    p = coupled_laplace(field, cd, skin, medium)

    def at(t):
        return float(talbot(p, t).real), float(t * talbot(lambda s: s * p(s), t).real)
    return at


# ---- The families' limits ---------------------------------------------------------------

TIMES = [0.1, 10.0, 1e3, 1e5, 1e7]


def twins(cls, values, cd_code="9.1"):
    """The member and its changing-storage twins at their neutral storage
    (CaD = CD: the constant storage they name), alphaD anything."""
    out = [(cls, dict(values))]
    for twin in ("F", "H"):
        v = dict(values)
        v["60.8"] = v[cd_code]
        v["60.9"] = 0.3
        out.append((cls + twin, v))
    return out


def model34():
    """The fractured-vuggy media: the fracture-vug rock is the Warren-Root rock;
    double permeability with no exchange and the flowing systems' share of the
    transmissivity equal to their share of the storage (kappa = omega) is one
    rock; the fracture-vug-pore media with both exchanges off are the fractures
    alone on their share of the storage, with the pores shut (storativity and
    exchange 0) the Warren-Root rock of the vugs; the two-zone composite of
    identical zones is one Warren-Root zone; the dual-porosity rock between
    no-flow lines the Warren-Root rock with its images."""
    cd, skin, reD = 10.0, 1.5, 2000.0
    wr = {"9.1": cd, "17.2": skin, "49.6": 1e-5, "49.5": 0.1}
    rows = []
    medium = warren_root(0.1, 1e-5)
    for cls, outer, code in (("TModel34", None, None), ("TModel3401", "cp", "9.3"),
                             ("TModel3402", "closed", "9.3")):
        v = dict(wr)
        if code:
            v[code] = reD
        for c, vv in twins(cls, v):
            rows.append((c, vv, "Warren-Root rock", well(cd, skin, medium, outer, reD)))
    one_rock = {"9.1": cd, "17.2": skin, "49.6": 0.0, "49.5": 0.3, "20.3": 0.3}
    for cls, outer, code in (("TModel3403", None, None), ("TModel3404", "cp", "47.29"),
                             ("TModel3405", "closed", "9.3")):
        v = dict(one_rock)
        if code:
            v[code] = reD
        for c, vv in twins(cls, v):
            rows.append((c, vv, "double permeability as one rock",
                         well(cd, skin, homogeneous(), outer, reD)))
    shut = {"9.1": cd, "17.2": skin, "38.4": 0.0, "38.5": 0.0, "38.1": 1.0, "38.2": 1.0,
            "38.3": 0.5}
    pores_shut = {"9.1": cd, "17.2": skin, "38.4": 1e-5, "38.5": 0.0, "38.1": 0.9, "38.2": 0.0,
                  "38.3": 0.1}
    for cls, outer, code in (("TModel3406", None, None), ("TModel3407", "cp", "47.29"),
                             ("TModel3408", "closed", "9.3")):
        for values, label, medium in (
                (shut, "fracture-vug-pore rock without exchange", no_exchange(0.2)),
                (pores_shut, "fracture-vug-pore rock without pores", warren_root(0.1, 1e-5))):
            v = dict(values)
            if code:
                v[code] = reD
            for c, vv in twins(cls, v):
                rows.append((c, vv, label, well(cd, skin, medium, outer, reD)))
    commingled = {"9.1": cd, "17.2": skin, "38.4": 0.0, "38.5": 0.0, "43.0": 0.0, "38.1": 0.0,
                  "38.2": 2.0, "38.3": 3.0, "20.3": 0.6}
    for cls, outer, code in (("TModel3409", None, None), ("TModel3410", "cp", "47.29"),
                             ("TModel3411", "closed", "47.29")):
        v = dict(commingled)
        if code:
            v[code] = reD
        for c, vv in twins(cls, v):
            rows.append((c, vv, "double permeability with pores as one rock",
                         well(cd, skin, homogeneous(), outer, reD)))
    zones = {"17.1": cd, "17.2": skin, "50.9": 1.0, "18.4": 30.0, "47.2": 1e-5, "47.3": 1e-5,
             "38.3": 0.1, "47.0": 0.1, "47.1": 0.9}
    for cls, outer in (("TModel3431", None), ("TModel3432", "cp"), ("TModel3433", "closed")):
        v = dict(zones)
        if outer:
            v["18.12"] = reD
        rows.append((cls, v, "identical zones: one Warren-Root zone",
                     well(cd, skin, warren_root(0.1, 1e-5), outer, reD)))
    return rows, TIMES


def model34_lattices():
    """The dual-porosity rock between no-flow lines, distances in well radii."""
    cd, skin, omega, lam = 10.0, 1.0, 0.1, 1e-5
    base = {"17.1": cd, "17.2": skin, "38.5": lam, "38.3": omega}
    cases = [("TModel3423", "strip", {"12.1": 300.0, "12.2": 800.0}, [300.0, 800.0], 0),
             ("TModel3424", "U", {"14.1": 300.0, "14.2": 500.0, "14.3": 800.0},
              [300.0, 500.0, 800.0], 0),
             ("TModel3425", "rectangle", {"15.1": 300.0, "15.2": 500.0, "15.3": 800.0,
                                          "15.4": 1000.0}, [300.0, 500.0, 800.0, 1000.0], 0)]
    rows = []
    for cls, geometry, codes, d, layout in cases:
        v = dict(base)
        v.update(codes)
        rows.append((cls, v, "Warren-Root rock between no-flow lines",
                     lattice(geometry, d, cd, skin, omega, lam, layout)))
    return rows


def disc_mean_infinite(rc, skin):
    """The well that sees the mean of the line source over its cave's disc of
    radius rc, without storage, in real time: the line source's
    E1(r^2/(4 t))/2 averaged over the disc, with X = rc^2/(4 t),
        pD = E1(X)/2 + (1 - e^-X)/(2 X) + S,  t dpD/dt = (1 - e^-X)/(2 X)
    (early 2 tD/rc^2, the cave's storage; late the line source's 1/2)."""
    def at(t):
        x = mp.mpf(rc) ** 2 / (4 * mp.mpf(t))
        share = -mp.expm1(-x) / (2 * x)
        return float(mp.e1(x) / 2 + share + skin), float(share)
    return at


def disc_mean_closed(rc, re, skin):
    """The same mean in a closed circle of radius re, by the circle's Neumann
    modes (J1(a_n) = 0): with x = r/re, tau = t/re^2 the line source at the centre
        p = 2 tau + x^2/2 - ln x - 3/4 - 2 sum e^(-a_n^2 tau) J0(a_n x)/(a_n^2 J0(a_n)^2),
    over the disc of xc = rc/re: x^2/2 -> xc^2/4, -ln x -> 1/2 - ln xc,
    J0(a_n x) -> 2 J1(a_n xc)/(a_n xc); the modes summed until e^(-a_n^2 tau) < 1e-30."""
    xc = mp.mpf(rc) / re

    def at(t):
        tau = mp.mpf(t) / mp.mpf(re) ** 2
        p = 2 * tau + xc ** 2 / 4 + mp.mpf(1) / 2 - mp.log(xc) - mp.mpf(3) / 4
        d = 2 * tau
        n = 1
        while True:
            a = mp.besseljzero(1, n)
            e = mp.exp(-a * a * tau)
            if e < mp.mpf("1e-30"):
                break
            term = 2 * e * (2 * mp.besselj(1, a * xc) / (a * xc)) / (a * a * mp.besselj(0, a) ** 2)
            p -= term
            d += term * a * a * tau
            n += 1
        return float(p + skin), float(d)
    return at


def model_fd():
    """The well drilled into a cave: the mean of the line source over the cave's
    disc, infinite and in a closed circle, without storage (the F and H twins
    with no amplitude of their changing storage: the constant storage 0)."""
    rows = []
    rc, re, skin = 20.0, 2000.0, 0.5
    for family, suffix in (("ModelFD", ""), ("ModelFDF", "F"), ("ModelFDH", "H")):
        extra = {"9.14": 0.0, "9.16": 0.5} if suffix else {}
        infinite = {"17.1": 0.0, "17.2": skin, "41.9": rc}
        infinite.update(extra)
        closed = {"17.1": 0.0, "17.2": skin, "41.9": rc, "10.1": re}
        closed.update(extra)
        rows.append((family, "TModelFD2" + suffix, infinite, "the line source's disc mean",
                     disc_mean_infinite(rc, skin)))
        rows.append((family, "TModelFD1" + suffix, closed,
                     "the line source's disc mean in a closed circle",
                     disc_mean_closed(rc, re, skin)))
    return rows


FD_TIMES = [1.0, 30.0, 1e3, 1e5, 1e6, 1e7]


_TASKS = []


def _task(i):
    at, t = _TASKS[i]
    return at(t)


def write(family, rows, times, lattices=(), processes=4):
    """The table of a family, its points computed by a pool of forked processes
    (the kernels are closures)."""
    global _TASKS
    curves = [(cls, values, label, (lambda k: lambda t: curve(k, t))(kernel))
              for cls, values, label, kernel in rows] + list(lattices)
    _TASKS = [(at, t) for _, _, _, at in curves for t in times]
    with multiprocessing.Pool(processes) as pool:
        points = pool.map(_task, range(len(_TASKS)), chunksize=1)
    path = os.path.join(FAMILIES, family, "tests", "data", "physics_limits.csv")
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD", "dpD", "limit"])
        k = 0
        for cls, values, label, _ in curves:
            text = " ".join(f"{c}={x!r}" for c, x in values.items())
            for t in times:
                p, d = points[k]
                k += 1
                w.writerow([cls, text, repr(t), repr(p), repr(d), label])


def main():
    wanted = sys.argv[1:] or ["Model34", "ModelFD"]
    if "ModelFD" in wanted:
        cases = model_fd()
        for family in ("ModelFD", "ModelFDF", "ModelFDH"):
            write(family, [], FD_TIMES, [(c, v, l, at) for f, c, v, l, at in cases if f == family])
    if "Model34" in wanted:
        rows, times = model34()
        write("Model34", rows, times, model34_lattices())


if __name__ == "__main__":
    main()
