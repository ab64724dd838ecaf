"""The cave and reservoir-body family (ModelFDHS) at the limits where its caves
store nothing and take no room, written from the physics alone:

- linear flow from a plane face of unit flux into a rock of one diffusivity,
  a chain of zones of conductance c_i, each zone's pressure
  p'' = s p, carried from the far end inwards as the impedance Z = p/(-c p')
  (unbounded: 1/(c q); closed at distance l: coth(q l)/(c q); at constant
  pressure: tanh(q l)/(c q)), a zone of length l before it giving
  (T + c q Z)/(c q (1 + c q Z T)), T = tanh(q l), q = sqrt(s); the face's
  pressure m = S + that at the face:
  * a vertical cave without storage is a slab of uniform pressure: with the
    rock the same on both sides it only shortens the way to the outer end by
    its width;
  * the pipe-shaped body is two zones, the second of conductance delta,
    unbounded;
- the finite-radius well at the centre of a circle (radii in effective well
  radii, the skin by the effective radius): the radial caves as
  rings of no width and no storage, the rock the same inside and out;
- the cylindrical body open over its whole height: no vertical flow, the
  finite-radius well in the closed circle, the skin a drop at the face.
- a cave of no width that stores, in one rock: a node on the line or a ring
  about the well taking the flux Cc s p where it sits.
The wellbore storage CD once: pw = m/(s + CD s^2 m); the F and H rows with
their early storage equal to CD (the constant storage).

`python3 -m oracles.familylimits_fdhs` (from tools/) writes ModelFDHS's
physics_limits.csv.
"""
import math

import mpmath as mp
import numpy as np
from scipy.special import ive, kve

from . import familylimits
from .familylimits import write
from .familylimits_fd import closure, face_with_storage
from .images import talbot_curve

# Not tD 1e3: there the constant-pressure line's approach to its level is
# exponential, which the members' twelve Stehfest terms follow in pD (1e-4)
# but not in the derivative (0.002 where it is 0.006).
TIMES = [0.1, 10.0, 100.0, 1e4, 1e6]


def linear_chain(cd, skin, zones, end=None, last=1.0):
    """zones: (length, conductance) from the face outwards; the last zone of
    conductance `last` unbounded (end None) or ending after the last listed
    zone's length as end "closed" / "cp" (then `zones`' last entry is that
    bounded zone)."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def m(s):
        q = mp.sqrt(s)
        inner = list(zones)
        if end is None:
            z = 1 / (mp.mpf(last) * q)
        else:
            l, c = inner.pop()
            t = mp.tanh(q * mp.mpf(l))
            z = 1 / (t * c * q) if end == "closed" else t / (c * q)
        for l, c in reversed(inner):
            t = mp.tanh(q * mp.mpf(l))
            z = (t + c * q * z) / (c * q * (1 + c * q * z * t))
        return skin + z
    return closure(cd, m)


def stored_node_chain(cd, skin, x1, cc, end=None, far=None):
    """Linear flow with a cave of uniform pressure and storage Cc at x1 (of no
    width, the rock the same on both sides): beyond it the rock's impedance
    (unbounded, or to an end `far` beyond it closed or at constant pressure),
    the cave's admittance Cc s beside it, the first zone of length x1 before."""
    cd, skin, x1, cc = mp.mpf(cd), mp.mpf(skin), mp.mpf(x1), mp.mpf(cc)

    def m(s):
        q = mp.sqrt(s)
        if end is None:
            z = 1 / q
        else:
            t = mp.tanh(q * mp.mpf(far))
            z = 1 / (t * q) if end == "closed" else t / q
        z = 1 / (1 / z + cc * s)
        t = mp.tanh(q * x1)
        return skin + (t + q * z) / (q * (1 + q * z * t))
    return closure(cd, m)


def ring_with_storage(cd, skin, ring, cc, outer=None, re=None):
    """The finite-radius well (radii in effective well radii) with a cave ring
    of no width and storage cc at radius `ring`, the rock the same inside and
    out: the outer field's impedance p/(-r p') at the ring, the ring's
    admittance cc s beside it, carried to the well's face through K0 + b I0;
    on SciPy's scaled Bessel functions (kve carries e^z, ive e^-Re z), the
    fixed Talbot contour in double precision."""
    scale = math.exp(-skin)

    def p(s):
        q = np.sqrt(s) * scale
        big = q * ring
        a0 = a1 = 0.0
        if outer is not None:
            e = q * re
            c = kve(1, e) / ive(1, e) if outer == "closed" else -kve(0, e) / ive(0, e)
            w = np.exp((big - e) + (big - e).real)
            a0, a1 = c * ive(0, big) * w, c * ive(1, big) * w
        z = (kve(0, big) + a0) / (big * (kve(1, big) - a1))
        z = 1.0 / (1.0 / z + cc * s)
        b = (z * big * kve(1, big) - kve(0, big)) / (ive(0, big) + z * big * ive(1, big))
        w = np.exp((q - big) + (q - big).real)
        m = (kve(0, q) + b * ive(0, q) * w) / (q * (kve(1, q) - b * ive(1, q) * w))
        return m / (s + cd * s * s * m)

    return talbot_curve(p)


def twins(cls, values, cd_code):
    return familylimits.twins(cls, values, cd_code, alpha=100.0)


def model_fdhs():
    """The rows by mpmath's inversion of a Laplace kernel, and the curves by
    their own inversion (the radial ones)."""
    cd, skin = 10.0, 0.5
    rows, curves = [], []
    # The vertical single cave from x1 1 to x2 3, no storage, the rock alike;
    # the end at x3 10: seven units of rock beyond the cave, eight in all.
    base = {"5.12": cd, "5.4": 0.0, "5.9": skin, "5.14": 1.0, "5.15": 3.0, "5.16": 1.0,
            "5.17": 1.0, "5.10": 10.0}
    for cls, end in (("TModelFDHS1", None), ("TModelFDHS3", "closed"), ("TModelFDHS2", "cp")):
        v = dict(base)
        if end:
            v["5.18"] = 10.0
        kernel = linear_chain(cd, skin, [] if end is None else [(8.0, 1.0)], end)
        for c, w in twins(cls, v, "5.12"):
            rows.append((c, w, "a cave without storage in one rock: linear flow", kernel))
    # The same cave of no width storing 5: a node of storage on the line.
    for cls, end in (("TModelFDHS1", None), ("TModelFDHS3", "closed"), ("TModelFDHS2", "cp")):
        v = dict(base, **{"5.4": 5.0, "5.15": 1.0})
        if end:
            v["5.18"] = 10.0
        kernel = stored_node_chain(cd, skin, 1.0, 5.0, end, 9.0)
        for c, w in twins(cls, v, "5.12"):
            rows.append((c, w, "a cave of no width storing: a node of storage on the line",
                         kernel))
    # The vertical double cave: caves 1 to 2 and 4 to 5, the end at 12: nine
    # units of rock.
    base = {"5.9": skin, "5.12": cd, "5.4": 0.0, "5.23": 0.0, "5.14": 1.0, "5.15": 2.0,
            "5.24": 4.0, "5.25": 5.0, "5.16": 1.0, "5.26": 1.0, "5.17": 1.0, "5.30": 1.0,
            "5.10": 10.0}
    for cls, end in (("TModelFDHS13", None), ("TModelFDHS9", "closed"), ("TModelFDHS14", "cp")):
        v = dict(base)
        if end:
            v["5.27"] = 12.0
        kernel = linear_chain(cd, skin, [] if end is None else [(10.0, 1.0)], end)
        for c, w in twins(cls, v, "5.12"):
            rows.append((c, w, "two caves without storage in one rock: linear flow", kernel))
    # The radial caves as rings of no width and no storage, the circle at 3000
    # effective well radii.
    re = 3000.0
    base = {"5.12": cd, "5.4": 0.0, "5.9": skin, "5.19": 50.0, "5.20": 50.0, "5.16": 1.0,
            "5.17": 1.0}
    for cls, end in (("TModelFDHS6", None), ("TModelFDHS5", "closed"), ("TModelFDHS4", "cp")):
        v = dict(base)
        if end:
            v["5.21"] = re
        at = face_with_storage(cd, skin, 1.0, 0.0, end, re, effective=True)
        for c, w in twins(cls, v, "5.12"):
            curves.append((c, w, "a ring without width or storage: the finite-radius well", at))
    for cls, end in (("TModelFDHS6", None), ("TModelFDHS5", "closed"), ("TModelFDHS4", "cp")):
        v = dict(base, **{"5.4": 1000.0})
        if end:
            v["5.21"] = re
        at = ring_with_storage(cd, skin, 50.0, 1000.0, end, re)
        for c, w in twins(cls, v, "5.12"):
            curves.append((c, w, "a ring of no width storing: the well and a storing ring", at))
    base = {"5.9": skin, "5.12": cd, "5.4": 0.0, "5.23": 0.0, "5.19": 30.0, "5.20": 30.0,
            "5.21": 100.0, "5.28": 100.0, "5.16": 1.0, "5.26": 1.0, "5.17": 1.0, "5.30": 1.0}
    for cls, end, code in (("TModelFDHS10", None, None), ("TModelFDHS12", "closed", "5.29"),
                           ("TModelFDHS11", "cp", "5.10")):
        v = dict(base)
        if end:
            v[code] = re
        at = face_with_storage(cd, skin, 1.0, 0.0, end, re, effective=True)
        for c, w in twins(cls, v, "5.12"):
            if code == "5.10" and c != cls:  # TModelFDHS11's F and H rows code it "5.29"
                w["5.29"] = w.pop("5.10")
            curves.append((c, w, "two rings without width or storage: the finite-radius well",
                           at))
    # The cylindrical body open over its whole height, the circle at 1000 well
    # radii.
    v = {"5.26": 1.0, "17.2": skin, "17.1": cd, "37.32": 50.0, "58.2": 100.0, "5.23": 100.0,
         "5.24": 1000.0}
    for c, w in twins("TModelFDHS7", v, "17.1"):
        curves.append((c, w, "the body open over its height: the well in a closed circle",
                       face_with_storage(cd, skin, 1.0, 0.0, "closed", 1000.0)))
    # The pipe-shaped body: a first region of length 10, the second of the same
    # and of twice the conductance.
    for delta in (1.0, 2.0):
        v = {"17.1": cd, "17.2": skin, "47.23": 10.0, "47.21": delta}
        for c, w in twins("TModelFDHS8", v, "17.1"):
            rows.append((c, w, "two regions of linear flow",
                         linear_chain(cd, skin, [(10.0, 1.0)], None, delta)))
    return rows, curves


def main():
    rows, curves = model_fdhs()
    write("ModelFDHS", rows, TIMES, curves)


if __name__ == "__main__":
    main()
