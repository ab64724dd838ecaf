"""The fracture-cave members with fractures (FD7 to FD10) and the well-cave
system with wave-flow coupling (FD11 to FD13), with their F and H rows, at
limits written from their physics alone:

- a fracture of length L, conductivity P and storage coefficient D (its
  pressure p'' = s D p in the Laplace variable, the well's unit flux at x = 0)
  ending on the rim of a cave that feeds the rock as a disc of uniform flux:
  the disc seen from its rim, by Graf's addition theorem, is the mean of the
  line source K0 over the disc, A0 = (2/(q R)) I1(q R) K0(q R), q = sqrt(s); the
  fracture's end condition p(L) = A0 (-P p'(L)) gives the well's pressure;
  with L = 0 the well sits on the cave's rim and sees A0 alone; a second
  fracture that passes nothing (P2 0) leaves the first fracture and cave;
- the cylinder face of radius r0 (the well r0 = 1, or the cave of radius rcD
  open over the whole thickness) with a storage Cc at the face, in the infinite
  rock or at the centre of a circle closed or at constant pressure: the wave's
  pressure off (pD 0) and no coupling (beta 0), the face's flux
  q r0 (K1 - c I1)/(K0 + c I0) with the circle's coefficient c.
Skin added at the face, the wellbore storage CD once: pw = m/(s + CD s^2 m).

`python3 -m oracles.familylimits_fd` (from tools/) writes fracture_limits.csv
of ModelFD, ModelFDF and ModelFDH.
"""
import math

import mpmath as mp
import numpy as np
from scipy.special import ive, kve

from .familylimits import write
from .images import talbot_curve

FRACTURE_TIMES = [1.0, 30.0, 1e3, 1e5, 1e6, 1e7]


def closure(cd, m):
    cd = mp.mpf(cd)
    return lambda s: m(s) / (s + cd * s * s * m(s))


def rim_of_disc(r, q):
    """The disc of radius r of uniform flux seen at its rim."""
    g = q * r
    return 2 * mp.besseli(1, g) * mp.besselk(0, g) / g


def fracture_to_cave(cd, skin, length, radius, p, d):
    length, radius, p, d, skin = (mp.mpf(x) for x in (length, radius, p, d, skin))

    def m(s):
        q = mp.sqrt(s)
        a0 = rim_of_disc(radius, q)
        if length == 0:
            return skin + a0
        k = mp.sqrt(s * d)
        # p(x) = alpha cosh(k x) + beta sinh(k x); -P k beta = 1 at the well; at
        # the rim p(L) = A0 (-P p'(L)).
        beta = -1 / (p * k)
        ch, sh = mp.cosh(k * length), mp.sinh(k * length)
        alpha = -beta * (sh + a0 * p * k * ch) / (ch + a0 * p * k * sh)
        return skin + alpha
    return closure(cd, m)


def face_with_storage(cd, skin, r0, cc, outer=None, re=None, effective=False):
    """The curve at t, (pD, t dpD/dt), by the fixed Talbot contour in double
    precision on SciPy's scaled Bessel functions (mpmath's are slow at the
    contour's large complex arguments). effective: the skin as the effective
    well radius e^-S (radii counted in it), not a drop at the face."""
    scale = math.exp(-skin) if effective else 1.0
    drop = 0.0 if effective else skin

    def p(s):
        q = np.sqrt(s) * scale
        g = q * r0
        k0, k1 = kve(0, g), kve(1, g)
        # K0 + c I0 and K1 - c I1 on K's scale (kve carries e^z, ive e^-Re z):
        # c I(g) carries e^(g - e) e^Re(g - e).
        a0, a1 = 0.0, 0.0
        if outer is not None:
            e = q * re
            c = kve(1, e) / ive(1, e) if outer == "closed" else -kve(0, e) / ive(0, e)
            w = np.exp((g - e) + (g - e).real)
            a0, a1 = c * ive(0, g) * w, c * ive(1, g) * w
        flux = g * (k1 - a1) / (k0 + a0)
        m = drop + 1.0 / (flux + cc * s)  # the face's rate shared by the rock and the storage
        return m / (s + cd * s * s * m)

    return talbot_curve(p)


def fractures():
    cd, skin = 10.0, 0.5
    cases = []
    general = (50.0, 20.0, 2.0, 0.5)
    for family, suffix in (("ModelFD", ""), ("ModelFDF", "F"), ("ModelFDH", "H")):
        extra = {"9.14": 0.0, "9.16": 0.5} if suffix else {}
        for length, label in ((general[0], "a fracture's line into a disc's rim"),
                              (0.0, "the well on the disc's rim")):
            _, radius, p, d = general
            kernel = fracture_to_cave(cd, skin, length, radius, p, d)
            one = {"17.1": cd, "17.2": skin, "40.4": length, "41.9": radius, "52.3": p,
                   "52.4": d}
            for cls, m in (("TModelFD7", {}), ("TModelFD8", {"46.5": 0.0})):
                v = dict(one, **m, **extra)
                cases.append((family, cls + suffix, v, label, kernel))
            two = {"17.1": cd, "17.2": skin, "40.4": length, "40.5": 80.0, "41.9": radius,
                   "55.0": 30.0, "52.3": p, "54.8": 0.0, "52.4": d, "54.9": 0.8}
            for cls, m in (("TModelFD9", {}), ("TModelFD10", {"46.5": 0.0})):
                v = dict(two, **m, **extra)
                cases.append((family, cls + suffix, v,
                              "the second fracture passing nothing: " + label, kernel))
    return cases


def waves():
    cd, skin, rc, re = 10.0, 0.5, 5.0, 2000.0
    cases = []
    rest = {"5.8": 0.0, "5.13": rc, "5.7": 1.5, "5.6": 0.0, "5.8#2": 0.1}
    for cls, outer in (("TModelFD13", None), ("TModelFD11", "closed"), ("TModelFD12", "cp")):
        for hd, cc, label in ((0.0, 0.0, "the wave off and no cave: the finite-radius well"),
                              (1.0, 5.0, "the wave off and the cave the whole face: "
                                         "a cylinder of rcD with its storage")):
            kernel = face_with_storage(cd, skin, rc if hd else 1.0, cc, outer, re)
            for suffix in ("", "F", "H"):
                v = {"5.3": cd, "5.4": cc}
                if suffix:
                    v.update({"60.8": cd, "60.9": 5.0})
                v.update({"5.9": skin, "5.8": 0.0, "5.5": hd, "5.13": rc})
                if outer:
                    v["5.10"] = re
                v.update({"5.7": 1.5, "5.6": 0.0, "5.8#2": 0.1})
                cases.append(("ModelFD", cls + suffix, v, label, kernel))
    return cases


def main():
    cases = fractures()
    curves = waves()
    for family in ("ModelFD", "ModelFDF", "ModelFDH"):
        write(family, [(c, v, l, k) for f, c, v, l, k in cases if f == family],
              FRACTURE_TIMES, [(c, v, l, at) for f, c, v, l, at in curves if f == family],
              name="fracture_limits.csv")


if __name__ == "__main__":
    main()
