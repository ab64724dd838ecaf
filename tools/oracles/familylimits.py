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

`python3 -m oracles.familylimits [FAMILY ...]` (run from tools/; Model34,
Model34-caves, Model34-drainage, ModelFD, modelCBM, Model130, model20, model38,
Model41, ModelMPY) writes each family's physics_limits.csv (Model34's caves:
cave_limits.csv; its drainage radius: drainage_limits.csv): class, the member's
dimensionless values, tD, pD, t dpD/dt, and the limit's name for the failure
message.
"""
import csv
import math
import multiprocessing
import os
import sys

import mpmath as mp

from .images import coupled_laplace, lattice_field_by_modes, talbot_curve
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
    return talbot_curve(coupled_laplace(field, cd, skin, medium))


# ---- The families' limits ---------------------------------------------------------------

TIMES = [0.1, 10.0, 1e3, 1e5, 1e7]


def twins(cls, values, cd_code="9.1", alpha=0.3):
    """The member and its changing-storage twins at their neutral storage
    (CaD = CD: the constant storage they name), alphaD anything."""
    out = [(cls, dict(values))]
    for twin in ("F", "H"):
        v = dict(values)
        v["60.8"] = v[cd_code]
        v["60.9"] = alpha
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
        # The composites count their radii in well radii (the zones' interface
        # and the circle where they lie), not in effective ones.
        rows.append((cls, v, "identical zones: one Warren-Root zone",
                     well(cd, skin, warren_root(0.1, 1e-5), outer, reD * math.exp(skin))))
    return rows, TIMES


def model34_drainage():
    """TModel3434, every length on the reference radius: the Warren-Root well
    without skin at the centre of the closed circle of its drainage radius,
    with CD 1 (where a time factor on 2/CD and a kernel on 2 CD agree) and
    CD 500 (where they would not); reD 300."""
    rows = []
    for cd in (1.0, 500.0):
        v = {"17.1": cd, "19.3": 1e-4, "19.2": 0.05, "47.5": 300.0}
        rows.append(("TModel3434", v, f"Warren-Root well in its closed drainage circle: CD {cd:g}",
                     well(cd, 0.0, warren_root(0.05, 1e-4), "closed", 300.0)))
    return rows


def sorbing_blocks(shape, omega, sigma, lam):
    """Cleats of storativity omega fed by matrix blocks that hold sigma (1 -
    omega) of storage and release it by diffusion, lambda = D/R^2 the blocks'
    own rate (R the radius of spheres and cylinders, the thickness of slabs),
    g = sqrt(s/lambda): f = omega + (1 - omega) sigma B(g), B the block's mean
    response to a step at its face (Crank): spheres 3 (g coth g - 1)/g^2, slabs
    tanh(g/2)/(g/2), cylinders 2 I1(g)/(g I0(g)); a block of uniform content
    emptying at the rate lambda ("pseudo-steady") lambda/(lambda + s), which is
    Warren and Root's rock with their lambda = (1 - omega) lambda at sigma 1."""
    omega, sigma, lam = mp.mpf(omega), mp.mpf(sigma), mp.mpf(lam)

    def response(s):
        g = mp.sqrt(s / lam)
        if shape == "pseudo-steady":
            return lam / (lam + s)
        if shape == "sphere":
            return 3 * (g * mp.coth(g) - 1) / g ** 2
        if shape == "slab":
            return mp.tanh(g / 2) / (g / 2)
        return 2 * mp.besseli(1, g) / (g * mp.besseli(0, g))
    return lambda s: omega + (1 - omega) * sigma * response(s)


def model_cbm():
    """Coal-bed and shale gas: cleats of storativity 0.05 (beyond the single
    medium of omega 1) fed by blocks that release twice their pore storage
    (sigma 2), pseudo-steady or by diffusion in spheres, slabs and cylinders;
    the pseudo-steady blocks at sigma 1 are Warren and Root's rock, written
    apart. lambda 1e-5, CD 10, S 1, circles of 3000 effective well radii."""
    cd, skin, omega, lam, reD = 10.0, 1.0, 0.05, 1e-5, 3000.0
    rows = []
    for first, label, sigma, medium in (
            (1, "Warren-Root rock", 1.0, warren_root(omega, (1 - omega) * lam)),
            (1, "pseudo-steady sorbing blocks", 2.0,
             sorbing_blocks("pseudo-steady", omega, 2.0, lam)),
            (4, "sorbing spheres", 2.0, sorbing_blocks("sphere", omega, 2.0, lam)),
            (7, "sorbing slabs", 2.0, sorbing_blocks("slab", omega, 2.0, lam)),
            (10, "sorbing cylinders", 2.0, sorbing_blocks("cylinder", omega, 2.0, lam))):
        for k, outer in ((0, None), (1, "closed"), (2, "cp")):
            v = {"17.1": cd, "17.2": skin, "72.1": omega, "72.2": lam, "72.3": sigma}
            if outer:
                v["10.1"] = reD
            rows.append((f"TModelCBM{first + k}", v, label, well(cd, skin, medium, outer, reD)))
    return rows


def model20():
    """The neighbour-circle members with no neighbour term (no inflow, flux
    ratio or pressure term 0): the well in its circle of RD effective well
    radii, closed (TModel20, TModel201) or at constant pressure (TModel202);
    the changing-storage twins at their neutral storage or without amplitude.
    CD 100, S 1, RD 800."""
    cd, skin, rd = 100.0, 1.0, 800.0
    rows = []
    for cls, term, outer in (("TModel20", "32.11", "closed"), ("TModel201", "42.7", "closed"),
                             ("TModel202", "42.7", "cp")):
        for suffix in ("", "F", "H"):
            v = {"9.1": cd, "17.2": skin, term: 0.0, "9.12": rd}
            if suffix and cls == "TModel20":
                v.update({"60.8": cd, "60.9": 0.3})
            elif suffix:
                v.update({"9.14": 0.0, "9.16": 0.5})
            rows.append((cls + suffix, v, f"the well alone in its {outer} circle",
                         well(cd, skin, homogeneous(), outer, rd)))
    return rows


# ---- Model130: the fracture of finite conductivity in a strip of one rock ---------------

def fracture_in_strip(fcd, top, ye, cd, face_skin):
    """The fracture of finite conductivity FCD (half-length 1) whose rock flows
    to it linearly, across a strip as long as the fracture, nothing passing its
    tips; the strip's far side at ye infinite, closed or at constant pressure.
    The rock beside the fracture: d2p/dy2 = s p, so its face takes the flux
    a p, a = sqrt(s), sqrt(s) tanh(sqrt(s) ye) or sqrt(s) coth(sqrt(s) ye); a
    skin on the faces (a drop 2 S/pi times that flux) makes it a/(1 + 2 S a/pi).
    Along the fracture FCD d2pf/dx2 = 2 a pf, no flux at the tip, the well's
    rate into one wing FCD dpf/dx = -pi/s at x = 0:
        pw = pi/(FCD s psi tanh psi),  psi = sqrt(2 a/FCD),
    early the bilinear flow, with a large FCD the rock's linear flow sqrt(pi tD);
    the storage pw/(1 + CD s^2 pw)."""
    fcd, cd, face_skin = mp.mpf(fcd), mp.mpf(cd), mp.mpf(face_skin)

    def p(s):
        q = mp.sqrt(s)
        if top == "infinite":
            a = q
        elif top == "closed":
            a = q * mp.tanh(q * ye)
        else:
            a = q / mp.tanh(q * ye)
        a = a / (1 + 2 * face_skin * a / mp.pi)
        psi = mp.sqrt(2 * a / fcd)
        pw = mp.pi / (fcd * s * psi * mp.tanh(psi))
        return pw / (1 + cd * s * s * pw)
    return p


# Each member's dimensionless list.
CODES_130 = {
    "TModelC1": "17.1 17.2 37.24 37.31 37.23",
    "TModelC2": "17.1 17.2 37.24 37.31 37.21 37.22 37.23",
    "TModelC3": "17.1 17.2 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC4": "17.1 17.2 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC5": "17.1 17.2 37.24 37.31 37.25 37.27 37.29 37.23",
    "TModelC6": "17.1 17.2 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC7": "17.1 17.2 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC8": "17.1 17.2 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC9": "17.1 17.2 37.24 37.31 37.23",
    "TModelC10": "17.1 17.2 37.24 37.31 37.27 37.29 37.23",
    "TModelC11": "17.1 17.2 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC12": "17.1 17.2 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC13": "17.1 17.2 37.24 37.31 37.25 37.27 37.29 37.23",
    "TModelC14": "17.1 17.2 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC15": "17.1 17.2 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC16": "17.1 17.2 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC17": "17.1 17.2 37.24 37.23",
    "TModelC18": "17.1 17.2 37.24 37.27 37.29 37.23",
    "TModelC19": "17.1 17.2 37.24 37.30 37.27 37.29 37.23",
    "TModelC1F": "17.1 17.2 60.8 60.9 37.24 37.31 37.23",
    "TModelC1H": "17.1 17.2 60.8 60.9 37.24 37.31 37.23",
    "TModelC20": "17.1 17.2 37.24 37.30 37.27 37.29 37.23",
    "TModelC21": "17.1 17.2 37.24 37.25 37.27 37.29 37.23",
    "TModelC22": "17.1 17.2 37.24 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC23": "17.1 17.2 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC24": "17.1 17.2 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC2F": "17.1 17.2 60.8 60.9 37.24 37.31 37.27 37.29 37.23",
    "TModelC2H": "17.1 17.2 60.8 60.9 37.24 37.31 37.27 37.29 37.23",
    "TModelC3F": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC3H": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC4F": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.21 37.22 37.23",
    "TModelC4H": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC6F": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC6H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC7F": "17.1 16.7 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC7H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC8F": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC8H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC9F": "17.1 17.2 60.8 60.9 37.24 37.31 37.23",
    "TModelC9H": "17.1 17.2 60.8 60.9 37.24 37.31 37.23",
    "TModelC10F": "17.1 17.2 60.8 60.9 37.24 37.31 37.27 37.29 37.23",
    "TModelC10H": "17.1 17.2 60.8 60.9 37.24 37.31 37.27 37.29 37.23",
    "TModelC11F": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC11H": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC12F": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC12H": "17.1 17.2 60.8 60.9 37.24 37.31 37.30 37.27 37.29 37.23",
    "TModelC14F": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC14H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC15F": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC15H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC16F": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC16H": "17.1 17.2 60.8 60.9 37.24 37.31 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC17F": "17.1 17.2 60.8 60.9 37.24 37.23",
    "TModelC17H": "17.1 17.2 60.8 60.9 37.24 37.23",
    "TModelC18F": "17.1 17.2 60.8 60.9 37.24 37.27 37.29 37.23",
    "TModelC18H": "17.1 17.2 60.8 60.9 37.24 37.27 37.29 37.23",
    "TModelC19F": "17.1 17.2 60.8 60.9 37.24 37.30 37.27 37.29 37.23",
    "TModelC19H": "17.1 17.2 60.8 60.9 37.24 37.30 37.27 37.29 37.23",
    "TModelC20F": "17.1 16.7 60.8 60.9 37.24 37.30 37.27 37.29 37.23",
    "TModelC20H": "17.1 17.2 60.8 60.9 37.24 37.30 37.27 37.29 37.23",
    "TModelC22F": "17.1 17.2 60.8 60.9 37.24 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC22H": "17.1 17.2 60.8 60.9 37.24 37.25 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC23F": "17.1 17.2 60.8 60.9 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC23H": "17.1 17.2 60.8 60.9 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC24F": "17.1 17.2 60.8 60.9 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
    "TModelC24H": "17.1 17.2 60.8 60.9 37.24 37.25 37.30 37.26 37.21 37.27 37.28 37.22 37.29 37.23",
}


def model130():
    """The linear composites at their limits of one fractured strip: the two
    regions as they stand; three regions with no flow past the tips (M = 0, or
    the coupling of the region beyond them 0); tri-linear flow and five regions
    with the strip beyond the first region of the same rock and nothing
    crossing the tip lines (eta2 = M = 1, the couplings 0). Members 1 to 8 have
    the strip's far side at constant pressure, 9 to 16 closed, 17 to 24
    infinite; CD 0.05, face skin 0.2, FCD 10, the far side at Y/2 = 4, the
    twins at their neutral storage."""
    cd, skin, fcd, y = 0.05, 0.2, 10.0, 8.0
    rows = []
    for cls, codes in CODES_130.items():
        number = int(cls[len("TModelC"):].rstrip("FH"))
        top = "cp" if number <= 8 else "closed" if number <= 16 else "infinite"
        codes = codes.split()
        values = {"17.1": cd, "37.23": fcd}
        values["17.2" if "17.2" in codes else "16.7"] = skin
        if "37.31" in codes:
            values["37.31"] = y
        if "37.30" in codes:
            values["37.30"] = 12.0
        if "37.25" in codes:
            values["37.25"] = 2.0
        if "37.26" in codes:  # five regions
            values.update({"37.21": 2.0, "37.22": 0.0, "37.26": 0.5, "37.28": 0.0, "37.27": 1.0,
                           "37.29": 1.0})
            label = "five regions: one strip and nothing past the tips"
        elif "37.25" in codes:
            values.update({"37.27": 1.0, "37.29": 1.0})
            label = "tri-linear flow of one rock"
        elif "37.29" in codes:
            values.update({"37.27": 2.0, "37.29": 0.0})
            label = "three regions with nothing past the tips"
        elif "37.22" in codes:
            values.update({"37.21": 2.0, "37.22": 0.0})
            label = "three regions with nothing past the tips"
        else:
            label = "two regions: one strip"
        if "60.8" in codes:
            values.update({"60.8": cd, "60.9": 0.3})
        assert set(values) <= set(codes), (cls, values, codes)
        rows.append((cls, values, f"{label}; the far side {top}",
                     fracture_in_strip(fcd, top, y / 2, cd, skin)))
    return rows


C130_TIMES = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3]


def cave_wall(cd, skin, rc, outer=None, re=None):
    """The well drilled into a cave of uniform pressure and radius rc (well
    radii): the cave's wall is the well's face, a cylinder of radius rc in the
    rock, infinite or in a circle of radius re (well radii), closed or at
    constant pressure; the skin a drop at the wall, the storage once."""
    cd, skin, rc = mp.mpf(cd), mp.mpf(skin), mp.mpf(rc)

    def p(s):
        q = mp.sqrt(s)
        g = q * rc
        pressure, flux = mp.besselk(0, g), g * mp.besselk(1, g)
        if outer is not None:
            e = q * mp.mpf(re)
            c = mp.besselk(1, e) / mp.besseli(1, e) if outer == "closed" else \
                -mp.besselk(0, e) / mp.besseli(0, e)
            pressure += c * mp.besseli(0, g)
            flux -= c * g * mp.besseli(1, g)
        pw = (pressure / flux + skin) / s
        return pw / (1 + cd * s * s * pw)
    return p


def model34_caves():
    """The wells drilled into a cave without its own drop (38.3 = 0): cave radius
    20, CD 10, S 0.5, the circles at 2000 well radii."""
    cd, skin, rc, re = 10.0, 0.5, 20.0, 2000.0
    rows = []
    for cls, outer in (("TModel3436", None), ("TModel3437", "closed"), ("TModel3438", "cp")):
        v = {"9.1": cd, "17.2": skin, "41.9": rc, "38.3": 0.0}
        if outer:
            v["10.1"] = re
        rows.append((cls, v, "the cave's wall as the well's face",
                     cave_wall(cd, skin, rc, outer, re)))
    return rows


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
    disc, infinite and in a closed circle, and the partially penetrating cave
    opened through the whole layer, the well in a cave whose fracture to a
    second cave passes nothing, without storage (the F and H twins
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
        # The partially penetrating cave through the whole layer (z1D 0, z2D
        # hD): the layer's vertical series has nothing to add.
        for cls, m in (("TModelFD3", {}), ("TModelFD4", {"46.5": 0.0})):
            whole = {"17.1": 0.0, "17.2": skin, "54.6": 0.0, "54.7": 100.0, "45.0": 100.0,
                     "41.9": rc}
            whole.update(m)
            whole.update(extra)
            rows.append((family, cls + suffix, whole,
                         "the cave through the whole layer: the line source's disc mean",
                         disc_mean_infinite(rc, skin)))
        # The cave, fracture, cave whose fracture passes nothing (P 0): the
        # well in its own cave alone.
        for cls, m in (("TModelFD5", {}), ("TModelFD6", {"46.5": 0.0})):
            shut = {"17.1": 0.0, "17.2": skin, "40.4": 50.0, "41.9": rc, "55.0": 30.0,
                    "52.3": 0.0, "52.4": 1.0}
            shut.update(m)
            shut.update(extra)
            rows.append((family, cls + suffix, shut,
                         "the fracture passing nothing: the line source's disc mean",
                         disc_mean_infinite(rc, skin)))
    return rows


FD_TIMES = [1.0, 30.0, 1e3, 1e5, 1e6, 1e7]


# ---- model38: the dual-branch well as one straight horizontal well ----------------------

def horizontal_well(xf, x, h, zw, zp, skin):
    """A horizontal well of uniform flux and half-length xf in a layer of
    isotropic thickness h between closed faces, read on its axis at x from its
    middle, a fraction zp of the thickness up (the well at zw), once the layer's
    vertical flow is over (t well beyond h^2/pi^2): the uniform-flux vertical
    fracture (Gringarten, Ramey and Raghavan)
        pD = sqrt(pi t)/2 [erf(a) + erf(b)] + (1 - x) E1(a^2)/4 + (1 + x) E1(b^2)/4,
        a = (1 - x)/(2 sqrt t), b = (1 + x)/(2 sqrt t),  t dpD/dt = sqrt(pi t)/4 [erf(a) + erf(b)]
    (lengths and time on xf) plus the vertical flow's constant share, each
    mode n taking (h/(xf n)) cos(n pi zw) cos(n pi zp) far from the ends, summed
    in closed form: -(h/(2 xf)) [ln(2 sin(pi (zw + zp)/2)) + ln(2 sin(pi |zp - zw|/2))]."""
    x = mp.mpf(x) / xf
    zw, zp = mp.mpf(zw), mp.mpf(zp)
    vertical = -(mp.mpf(h) / (2 * xf)) * (mp.log(2 * mp.sin(mp.pi * (zw + zp) / 2)) +
                                          mp.log(2 * mp.sin(mp.pi * abs(zp - zw) / 2)))

    def at(t):
        t = mp.mpf(t) / mp.mpf(xf) ** 2
        a, b = (1 - x) / (2 * mp.sqrt(t)), (1 + x) / (2 * mp.sqrt(t))
        flow = mp.sqrt(mp.pi * t) / 2 * (mp.erf(a) + mp.erf(b))
        p = flow + (1 - x) * mp.e1(a * a) / 4 + (1 + x) * mp.e1(b * b) / 4
        return float(p + vertical + skin), float(flow / 2)
    return at


def model38():
    """The dual-branch wells as one straight horizontal well, without storage
    (the amplitude twins without amplitude, the second geometry with M 0): branch 2 of reach 0, and two branches of reach 1 back to back
    from the junction (theta pi, both middles one reach out: one well of
    half-length 2). hD 0.1, beta 1, zw 0.4, rwD 0.001 (the point a well radius
    above the axis), S 0.3; lengths in L = 100 m."""
    h, zw, rwd, skin = 0.1, 0.4, 0.001, 0.3
    zp = zw + rwd / h
    base = {"17.1": 0.0, "17.2": skin, "51.1": zw, "51.2": h, "9.4": 1.0, "37.1": rwd,
            "41.9": 100.0}
    rows = []
    for label, geometry, xf, x in (
            ("branch 2 of reach 0: one horizontal well",
             {"37.3": 1.0, "51.3": 0.0, "51.8": 1.0, "51.9": 100.0, "52.0": 300.0}, 1.0, 0.732),
            ("two branches back to back: one horizontal well of twice the reach",
             {"37.3": 1.0, "51.3": 1.0, "51.8": math.pi, "51.9": 100.0, "52.0": 100.0}, 2.0,
             1.732)):
        # TModel3803 and 3804's early storage must be above 0, so they have no
        # storage-free limit.
        for cls, extra in (("TModel3802", {}), ("TModel3805", {"46.5": 0.0}),
                           ("TModel3806", {"46.5": 0.0, "9.14": 0.0, "9.16": 0.5}),
                           ("TModel3807", {"46.5": 0.0, "9.14": 0.0, "9.16": 0.5})):
            v = dict(base)
            v.update(extra)
            v.update(geometry)
            rows.append(("model38", cls, v, label, horizontal_well(xf, x, h, zw, zp, skin)))
    return rows


M38_TIMES = [0.05, 1.0, 100.0, 1e4, 1e6]


# ---- Model41: the cave bodies at their textbook limits -----------------------------------

def stored(cd, m):
    """The storage CD on the whole: the well's Laplace pressure from the
    reservoir's s times pressure m(s), m/(s + CD s^2 m)."""
    cd = mp.mpf(cd)
    return lambda s: m(s) / (s + cd * s * s * m(s))


def model41():
    """The spherical cave of inner radius rho far inside its closed wall (rcD
    1e4): a sphere feeding the infinite rock, m = 1/(rho (1 + rho sqrt(s)))
    (Carslaw and Jaeger's sphere, pD -> 1/rho); the same cave reached by a
    fracture of length 0 (its rock's lambda 1). The chain's segment followed by
    the same rock (ratio c 1), and of length 0 before a rock of c 2: linear flow,
    m = S + 1/(c sqrt(s)), the F and H members without amplitude. The
    cylindrical cave open over its whole height (theta 1, kv 1, hD 50) in a
    wall far out: the finite-radius well of the layer's radial flow,
    m = S + K0(q)/(hD q K1(q)). CD 1."""
    cd, far = 1.0, 1e4
    rows = []
    for rho in (1.0, 2.0):
        sphere = stored(cd, lambda s, rho=rho: 1 / (rho * (1 + rho * mp.sqrt(s))))
        rows.append(("TModel4102", {"17.1": cd, "41.9": far, "56.5": rho},
                     "a sphere in the infinite rock", sphere))
        rows.append(("TModel4101", {"17.1": cd, "55.5": 0.0, "41.9": far, "56.5": rho,
                                    "56.4": 1.0, "56.3": 1.0},
                     "a fracture of length 0 to a sphere in the infinite rock", sphere))
    for b, c in ((10.0, 1.0), (0.0, 2.0)):
        linear = stored(cd, lambda s, c=c: mp.mpf("0.5") + 1 / (c * mp.sqrt(s)))
        for cls, extra in (("TModel4107", {}), ("TModel4107F", {"9.14": 0.0, "9.16": 0.5}),
                           ("TModel4107H", {"9.14": 0.0, "9.16": 0.5})):
            v = {"17.1": cd, "44.4": b, "56.4": c, "17.2": 0.5}
            v.update(extra)
            rows.append((cls, v, "linear flow", linear))
    hd, skin = 50.0, 0.5
    radial = stored(cd, lambda s: skin + mp.besselk(0, mp.sqrt(s)) /
                    (hd * mp.sqrt(s) * mp.besselk(1, mp.sqrt(s))))
    rows.append(("TModel4103", {"17.1": cd, "55.4": hd, "41.9": far, "55.8": 1.0, "57.2": 1.0,
                                "17.2": skin}, "radial flow of the layer", radial))
    return rows


M41_TIMES = [0.01, 1.0, 100.0, 1e4, 1e6]


def model_mpy():
    """The triple-porosity members at their limits of a dual-porosity or a
    single rock, infinite, CD 10, S 1, the twins at their neutral storage: two
    matrices of the same rate per storage (lambda1/omega1 = lambda2/omega2 =
    1e-4) are one matrix, Warren and Root's rock of omega = omegaF and lambda =
    lambda1 + lambda2; a matrix that passes nothing (lambda2 0) leaves the
    fissures and the other matrix, f = omegaF + omega1 lambda1/(omega1 s +
    lambda1); the double-permeability triple with every exchange off and the
    two flowing media's shares of the transmissivity equal to their shares of
    the storage (kappa = omegaF/(omegaF + omega2)) is one rock of their storage,
    f = omegaF + omega2."""
    cd, skin = 10.0, 1.0
    rows = []
    merged = {"9.1": cd, "17.2": skin, "38.4": 2.5e-5, "38.5": 7e-5, "38.1": 0.25, "38.2": 0.7,
              "38.3": 0.05}
    for c, v in twins("TModelMPY24", merged):
        rows.append((c, v, "two matrices of one rate per storage: Warren-Root rock",
                     well(cd, skin, warren_root(0.05, 9.5e-5))))
    shut = dict(merged, **{"38.5": 0.0})
    one_matrix = lambda s: mp.mpf("0.05") + mp.mpf("0.25") * mp.mpf("2.5e-5") / (
        mp.mpf("0.25") * s + mp.mpf("2.5e-5"))
    for c, v in twins("TModelMPY24", shut):
        rows.append((c, v, "the second matrix shut: fissures and one matrix",
                     well(cd, skin, one_matrix)))
    layers = {"9.1": cd, "17.2": skin, "38.4": 0.0, "38.5": 0.0, "43.0": 0.0, "38.1": 0.5,
              "38.2": 0.3, "38.3": 0.2, "20.3": 0.4}
    for c, v in twins("TModelMPY26", layers):
        rows.append((c, v, "double permeability without exchange as one rock",
                     well(cd, skin, lambda s: mp.mpf("0.5"))))
    return rows


_TASKS = []


def _task(i):
    at, t = _TASKS[i]
    return at(t)


def write(family, rows, times, lattices=(), processes=4, name="physics_limits.csv"):
    """The table of a family, its points computed by a pool of forked processes
    (the kernels are closures)."""
    global _TASKS
    curves = [(cls, values, label, (lambda k: lambda t: curve(k, t))(kernel))
              for cls, values, label, kernel in rows] + list(lattices)
    _TASKS = [(at, t) for _, _, _, at in curves for t in times]
    with multiprocessing.Pool(processes) as pool:
        points = pool.map(_task, range(len(_TASKS)), chunksize=1)
    path = os.path.join(FAMILIES, family, "tests", "data", name)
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
    wanted = sys.argv[1:] or ["Model34", "Model34-caves", "Model34-drainage", "ModelFD",
                              "modelCBM", "Model130", "model20", "model38", "Model41", "ModelMPY"]
    if "model20" in wanted:
        write("model20", model20(), [1e-2, 1.0, 100.0, 1e4, 1e6, 1e8])
    if "Model130" in wanted:
        write("Model130", model130(), C130_TIMES)
    if "modelCBM" in wanted:
        write("modelCBM", model_cbm(), TIMES)
    if "ModelFD" in wanted:
        cases = model_fd()
        for family in ("ModelFD", "ModelFDF", "ModelFDH"):
            write(family, [], FD_TIMES, [(c, v, l, at) for f, c, v, l, at in cases if f == family])
    if "ModelMPY" in wanted:
        write("ModelMPY", model_mpy(), TIMES)
    if "Model41" in wanted:
        write("Model41", model41(), M41_TIMES)
    if "model38" in wanted:
        write("model38", [], M38_TIMES, [(c, v, l, at) for f, c, v, l, at in model38()])
    if "Model34-drainage" in wanted:
        write("Model34", model34_drainage(), [1.0, 100.0, 1e3, 1e5, 1e6, 1e7],
              name="drainage_limits.csv")
    if "Model34-caves" in wanted:
        write("Model34", model34_caves(), [1.0, 100.0, 1e4, 1e6, 1e7], name="cave_limits.csv")
    if "Model34" in wanted:
        rows, times = model34()
        write("Model34", rows, times, model34_lattices())


if __name__ == "__main__":
    main()
