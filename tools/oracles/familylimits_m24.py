"""The horizontal wells of model24 at the limits where their reservoir has a
solution written here from its physics alone (no transcription of a member's
kernel):

- the dual-porosity slab wells: a horizontal well of uniform flux, half-length
  xf = LD hD (well radii, the isotropic frame), in a layer of thickness hD whose
  faces are no-flow or at constant pressure, read a distance (zD - zwD) hD
  above its axis at 0.732 xf from its middle (the uniform flux's equivalent
  of an infinite-conductivity well). The layer's Green's function in its vertical
  eigenfunctions phi_n (no-flow at both faces: 1 and sqrt 2 cos(n pi z); at
  constant pressure: sqrt 2 sin(n pi z); no-flow below and constant pressure
  above: sqrt 2 cos((n + 1/2) pi z); its mirror: sqrt 2 sin((n + 1/2) pi z)),
  each mode k_n the plane's K0(sqrt(u + k_n^2) r), integrated along the well:
      G(u) = (1/(2 xf)) sum_n phi_n(zw) phi_n(z) int_-xf^xf K0(sqrt(u + k_n^2) |x|) dx,
  the integral of K0 in closed form (modified Struve functions) for the plane
  mode (k 0) and the modes that reach the nearer end (k_n (xf - x0) < 40),
  every other mode as pi/sqrt(u + k_n^2) (its ends e^-40 away), summed as the closed form of
  sum phi_n phi_n pi/k_n (cos(n theta)/n summed to logarithms) plus
  sum phi_n phi_n pi (1/sqrt(u + k_n^2) - 1/k_n) to 4000 modes; the Warren and
  Root rock u = s f(s); the skin a drop on the well's whole length,
  S/(2 LD) on kh h; the storage once;
- the multi-stage well's uniform-flux fractures (lengths and tD on xf): one
  fracture, three so far apart that none feels another (each 1/3 of the rate),
  and three 2 xf apart with every centre at the well's pressure
  (familylimits_m39's lines); the skin S/s at the well, the storage once;
- the fracture of finite conductivity fed by the rock's linear flow across the
  closed strip beside it (familylimits.fracture_in_strip, nothing passing the
  tips): the trilinear fracture with its outer region shut (CRD 1e12) and no
  fracture storage (etaFD 1e12), the threshold-gradient fractures without a
  threshold (the bilinear one, the trilinear one with no coupling or an outer
  region of no length), the linear-composite rectangles with nothing past the
  tips (two zones as they stand; three with the coupling 0; five with the
  second inner zone of the first one's rock and the couplings 0); the skin a
  drop at the well (face skin on the rectangles' faces).

The changing-storage twins at their neutral storage: no amplitude (CphiD 0),
or the early/late law's second storage equal to CD.

Beside them Model39's TModel3931: the same slab well between closed faces in
a medium of cylindrical blocks (familylimits_m24.cylinder_blocks), on the
well's half-length.

`python3 -m oracles.familylimits_m24` (from tools/) writes
model/families/model24/tests/data/physics_limits.csv and fracture_limits.csv,
and Model39's cylinder_limits.csv.
"""
import math

import mpmath as mp
import numpy as np
from scipy.special import ive

from .familylimits import curve, write
from .familylimits_m39 import field
from .images import stored_curve

SLAB_TIMES = [1e3, 1e4, 1e5, 1e6, 1e7]
FRACTURE_TIMES = [1e-3, 1e-2, 0.1, 1.0, 10.0, 100.0, 1e3]
MODES = 4000


def mode_sums(faces, zw, z):
    """The faces' eigenvalues (times h/pi) and products phi_n(zw) phi_n(z), and
    the closed form of sum phi_n(zw) phi_n(z)/m_n (m_n = k_n h/pi)."""
    n = np.arange(1, MODES + 1, dtype=float)
    a, b = abs(z - zw), z + zw
    if faces in ("NN", "PP"):
        m = n
        sign = 1.0 if faces == "NN" else -1.0
        product = np.cos(m * math.pi * a) + sign * np.cos(m * math.pi * b)
        # sum cos(n theta)/n = -ln(2 sin(theta/2))
        total = -math.log(2 * math.sin(math.pi * a / 2)) - sign * math.log(
            2 * math.sin(math.pi * b / 2))
    else:
        m = n - 0.5
        sign = 1.0 if faces == "NP" else -1.0
        product = np.cos(m * math.pi * a) + sign * np.cos(m * math.pi * b)
        # sum over n >= 0 of cos((n + 1/2) theta)/(n + 1/2) = ln cot(theta/4)
        total = math.log(1 / math.tan(math.pi * a / 4)) + sign * math.log(
            1 / math.tan(math.pi * b / 4))
    return m, product, total


def k0_integral(z):
    """int_0^z K0 (Abramowitz and Stegun 11.1.8), at a complex z."""
    z = mp.mpc(z)
    return complex(mp.pi * z / 2 * (mp.besselk(0, z) * mp.struvel(-1, z) +
                                    mp.besselk(1, z) * mp.struvel(0, z)))


def warren_root(omega, lam):
    return lambda s: (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)


def cylinder_blocks(omega, lam):
    """Cylindrical blocks of radius R releasing by diffusion: Crank's mean
    response 2 I1(g)/(g I0(g)) at g = R sqrt(s/D), lambda the exchange whose
    late behaviour is Warren and Root's (1 - g^2/8 = 1 - (1 - omega) s/lambda):
    g^2 = 8 (1 - omega) s/lambda."""
    def f(s):
        g = np.sqrt(8 * (1 - omega) * s / lam)
        return omega + (1 - omega) * 2 * ive(1, g) / (g * ive(0, g))
    return f


def slab_well(faces, cd, skin, hd, ld, zw, z, medium, scale=1.0):
    """The well's Laplace pressure on the time base of s; scale turns s into
    well radii's base (u = s scale f(s)); the skin a drop in pD on kh h."""
    xf = ld * hd
    m, product, total = mode_sums(faces, zw, z)
    k = m * math.pi / hd

    x0 = 0.732 * xf
    # The modes whose decay does not reach the nearer end (k (xf - x0) < 40)
    # take the whole integral along the well.
    near = [i for i in range(len(k)) if k[i] * (xf - x0) < 40.0]

    def along(q):
        return (k0_integral(q * (xf - x0)) + k0_integral(q * (xf + x0))) / q

    def one(s):
        u = s * scale * medium(s)
        g = total * hd  # sum phi phi pi/k_n, pi/k_n = hd/m_n
        q = np.sqrt(u + k * k)
        g += np.sum(product * math.pi * (1 / q - 1 / k))
        for i in near:
            g += product[i] * (along(q[i]) - math.pi / q[i])
        if faces == "NN":
            g += along(np.sqrt(u))
        return g / (2 * xf)

    return stored_curve(one, cd, skin)


def uniform_flux_stages(cd, skin, count, d):
    """count uniform-flux fractures of half-length 1, d apart (d None: so far
    apart that each takes 1/count of the rate), every centre at one pressure."""
    def one(s):
        q = np.sqrt(s)
        f0 = field(q, 1.0, 0.0)
        if count == 1:
            m = f0
        elif d is None:
            m = f0 / count
        else:
            f1, f2 = field(q, 1.0, d), field(q, 1.0, 2 * d)
            a = (f0 - f1) / (3 * f0 + f2 - 4 * f1)
            m = (1 - 2 * a) * f0 + 2 * a * f1
        return m

    return stored_curve(one, cd, skin)


def strip_fracture(fcd, ye, cd, well_skin=0.0, face_skin=0.0):
    """The fracture of finite conductivity FCD (half-length 1) fed by the rock's
    linear flow across the closed strip of width ye beside each face, nothing
    passing its tips (familylimits.fracture_in_strip, here with a drop at the
    well as well): d2p/dy2 = s p, the face's flux a p, a = sqrt(s) tanh(sqrt(s)
    ye), a face skin's drop 2 S/pi times that flux; FCD d2pf/dx2 = 2 a pf along
    the fracture, no flux at its tip, the rate pi/s into a wing:
    pw = pi/(FCD s psi tanh psi) + S/s, psi = sqrt(2 a/FCD); the storage once."""
    fcd, ye, cd = mp.mpf(fcd), mp.mpf(ye), mp.mpf(cd)
    well_skin, face_skin = mp.mpf(well_skin), mp.mpf(face_skin)

    def p(s):
        q = mp.sqrt(s)
        a = q * mp.tanh(q * ye)
        a = a / (1 + 2 * face_skin * a / mp.pi)
        psi = mp.sqrt(2 * a / fcd)
        pw = mp.pi / (fcd * s * psi * mp.tanh(psi)) + well_skin / s
        return pw / (1 + cd * s * s * pw)

    def at(t):
        return curve(p, t)
    return at


def amplitude_twins(cls, values):
    out = [(cls, dict(values))]
    for twin in ("F", "H"):
        out.append((cls + twin, dict(values, **{"9.14": 0.0, "9.16": 0.5})))
    return out


def early_late_twins(cls, values):
    out = [(cls, dict(values))]
    for twin in ("F", "H"):
        out.append((cls + twin, dict(values, **{"60.8": values["9.1"], "60.9": 0.3})))
    return out


def slabs():
    cd, skin, hd, ld, zw = 100.0, 0.5, 10.0, 15.0, 0.5
    z = zw + 1.0 / hd
    omega, lam = 0.1, 1e-6
    head = {"9.1": cd, "17.2": skin, "9.13": hd, "37.2": ld, "37.3": zw, "37.4": z,
            "20.4": omega, "20.5": lam}
    amp = {"9.14": 0.0, "9.16": 0.5}
    rows = []
    for faces, members, label in (
            ("NN", ("TModel2413", "TModel2405F", "TModel2405H"), "both faces no-flow"),
            ("PP", ("TModel2416", "TModel2404F", "TModel2404H"), "both faces at constant pressure"),
            ("NP", ("TModel2414", "TModel2407F", "TModel2407H"),
             "no-flow below and constant pressure above"),
            ("PN", ("TModel2406F", "TModel2406H"), "constant pressure below and no-flow above")):
        at = slab_well(faces, cd, skin / (2 * ld), hd, ld, zw, z, warren_root(omega, lam))
        for cls in members:
            v = dict(head, **amp) if cls[-1] in "FH" else dict(head)
            rows.append((cls, v, f"uniform-flux well in Warren and Root's slab: {label}", at))
    return rows


def fractures():
    cd, skin, xf = 0.05, 0.2, 50.0
    rows = []
    stages = {"9.1": cd, "17.2": skin, "27.3": xf}
    for count, spacing, d, label in ((1, None, None, "one uniform-flux fracture"),
                                     (3, 1000.0, None, "three fractures far apart"),
                                     (3, 2.0, 2.0, "three fractures 2 xf apart at one pressure")):
        v = dict(stages, **{"41.8": float(count)})
        if spacing:
            v["FractureSpacings#1"] = spacing * xf
        at = uniform_flux_stages(cd, skin, count, d)
        for cls, vv in amplitude_twins("TModel2412", v):
            rows.append((cls, vv, label, at))

    fcd, ye = 10.0, 4.0
    spacing = 2 * ye * xf
    trilinear = {"9.1": cd, "17.2": skin, "39.7": ye, "52.2": 1e12, "52.3": fcd, "52.4": 1e12,
                 "52.5": 1.0, "38.9": 0.0}
    at = strip_fracture(fcd, ye, cd, well_skin=skin)
    for cls, v in amplitude_twins("TModel2409", trilinear):
        rows.append((cls, v, "trilinear fracture with its outer region shut: the closed strip", at))
    low = {"9.1": cd, "17.2": skin, "37.23": fcd, "30.1": 0.0, "38.9": 0.0, "27.3": xf,
           "FractureSpacings#1": spacing}
    for cls, v in early_late_twins("TModel2410", low):
        rows.append((cls, v, "bilinear fracture without threshold: the closed strip", at))
    for extra, label in (({"37.30": 10.0, "37.21": 2.0, "37.22": 0.0}, "no coupling"),
                         ({"37.30": 2.0, "37.21": 2.0, "37.22": 1.0}, "outer region of no length")):
        for cls, v in early_late_twins("TModel2411", dict(low, **extra)):
            rows.append((cls, v,
                         f"trilinear fracture without threshold and {label}: the closed strip",
                         at))

    at = strip_fracture(fcd, ye, cd, face_skin=skin)
    rect = {"9.1": cd, "17.2": skin, "37.24": xf, "37.23": fcd, "FractureSpacings#1": spacing}
    for cls, v in early_late_twins("TModel24082", rect):
        rows.append((cls, v, "two zones: the closed strip", at))
    three = dict(rect, **{"37.21": 2.0, "37.22": 0.0})
    for base, width in (("TModel2408", False), ("TModel2408CP", True), ("TModel2408CD", True)):
        v = dict(three, **({"37.30": 12.0} if width else {}))
        names = [base] + ([base + "F", base + "H"] if width else ["TModel2408FF", "TModel2408HH"])
        for cls, vv in zip(names, [c for _, c in early_late_twins(base, v)]):
            rows.append((cls, vv, "three zones and nothing past the tips: the closed strip", at))
    five = dict(rect, **{"37.25": 2.0, "37.34": 2.0, "37.21": 2.0, "37.27": 1.0, "37.28": 0.0,
                         "37.22": 0.0, "37.29": 1.0})
    for base, width in (("TModel24081", False), ("TModel24081CP", True),
                        ("TModel24081CD", True)):
        v = dict(five, **({"37.30": 12.0} if width else {}))
        for cls, vv in early_late_twins(base, v):
            rows.append((cls, vv, "five zones of one inner rock and nothing past the tips: the "
                         "closed strip", at))
    return rows


def cylinder_well():
    """Model39's TModel3931, lengths and tD on the half-length L: the slab
    well of closed faces in the medium of cylindrical blocks, hD = 1/(rwD LD)
    well radii, read one well radius above its axis (zw + rwD LD); s on L is
    s rwD^2 on well radii; the skin a drop S."""
    cd, skin, ld, rwd, zw, omega, lam = 1e-3, 0.2, 5.0, 0.01, 0.4, 0.1, 0.05
    v = {"9.1": cd, "17.2": skin, "37.2": ld, "37.1": rwd, "37.3": zw, "19.2": omega,
         "19.3": lam}
    hd = 1 / (rwd * ld)
    rows = []
    for medium, o, label in ((cylinder_blocks(omega, lam), omega, "cylindrical blocks"),
                             (lambda s: 1.0, 1.0, "no matrix (omega 1): one rock")):
        rows.append(("TModel3931", dict(v, **{"19.2": o}),
                     f"uniform-flux well between closed faces in {label}",
                     slab_well("NN", cd, skin, hd, ld, zw, zw + rwd * ld, medium, rwd * rwd)))
    return rows


CYLINDER_TIMES = [0.1, 1.0, 10.0, 100.0, 1e3]


def main():
    write("Model39", [], CYLINDER_TIMES, cylinder_well(), name="cylinder_limits.csv")
    write("model24", [], SLAB_TIMES, slabs())
    rows = fractures()
    write("model24", [], FRACTURE_TIMES, rows, name="fracture_limits.csv")


if __name__ == "__main__":
    main()
