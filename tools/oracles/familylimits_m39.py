"""The multi-stage fractured horizontal well (Model39) with uniform-flux
fractures in the infinite homogeneous rock, from the physics alone: each
fracture a line of half-length L (well radii) across the well, its flux spread
evenly, the fractures' rates those that give every fracture's centre one
pressure; the field of a fracture at a point a distance y off its plane on its
centre line, (1/(2L)) int_-L^L K0(q sqrt(x^2 + y^2)) dx (SciPy's quadrature
of SciPy's K0); one fracture, two (each half the rate by symmetry) and three
(the outer ones a = (F0 - F1)/(3 F0 + F2 - 4 F1), the middle 1 - 2a) d apart.
The storage CD once, pw = m/(s + CD s^2 m), no skin; the fixed Talbot contour in
double precision.

`python3 -m oracles.familylimits_m39` (from tools/) writes Model39's
physics_limits.csv.
"""
import numpy as np
from scipy.integrate import quad
from scipy.special import kv

from .familylimits import write
from .images import stored_curve

TIMES = [10.0, 1e3, 1e4, 1e5, 1e6]


def field(q, length, y):
    def part(f):
        return quad(f, 0.0, length, limit=400, epsabs=0.0, epsrel=1e-11)[0]
    g = lambda x: kv(0, q * np.hypot(x, y))
    return (part(lambda x: g(x).real) + 1j * part(lambda x: g(x).imag)) / length


def uniform_flux_fractures(cd, length, count, d):
    def one(s):
        q = np.sqrt(s)
        f0 = field(q, length, 0.0)
        if count == 1:
            m = f0
        else:
            f1 = field(q, length, d)
            if count == 2:
                m = (f0 + f1) / 2
            else:
                f2 = field(q, length, 2 * d)
                a = (f0 - f1) / (3 * f0 + f2 - 4 * f1)
                m = (1 - 2 * a) * f0 + 2 * a * f1
        return m

    return stored_curve(one, cd)


def model39():
    cd, length, rw, spacing = 10.0, 100.0, 0.1, 20.0
    curves = []
    for count in (1, 2, 3):
        v = {"17.1": cd, "17.2": 0.0, "27.3": length, "1.1": rw, "41.8": float(count)}
        if count > 1:
            v["FractureSpacings#1"] = spacing
        curves.append(("TModel39", v, f"{count} uniform-flux fractures of equal pressure",
                       uniform_flux_fractures(cd, length, count, spacing / rw)))
    # The other uniform-flux members, three fractures: the spacing fitted (on
    # rw) or the snapshot's gaps, one half-length each, the F and H rows
    # without amplitude.
    three = uniform_flux_fractures(cd, length, 3, spacing / rw)
    label = "3 uniform-flux fractures of equal pressure"
    head = {"17.1": cd, "17.2": 0.0}
    each = {"52.6": length, "52.7": length, "52.8": length}
    snapshot = {"1.1": rw, "41.8": 3.0, "FractureSpacings#1": spacing}
    fitted = {"39.7": spacing / rw, "41.8": 3.0}
    none = {"9.14": 0.0, "9.16": 0.5}
    for cls, v in (("TModel3901", dict(head, **{"27.3": length}, **snapshot, **none)),
                   ("TModel3902", dict(head, **{"27.3": length}, **fitted, **none)),
                   ("TModel39F", dict(head, **{"27.3": length}, **snapshot, **none)),
                   ("TModel39H", dict(head, **{"27.3": length}, **snapshot, **none)),
                   ("TModel3909", dict(head, **each, **snapshot)),
                   ("TModel3910", dict(head, **each, **fitted, **none)),
                   ("TModel3911", dict(head, **each, **fitted, **none)),
                   ("TModel39091", dict(head, **each, **snapshot)),
                   ("TModel39091F", dict(head, **each, **snapshot, **none)),
                   ("TModel39091H", dict(head, **each, **snapshot, **none))):
        curves.append((cls, v, label, three))
    return curves


def main():
    write("Model39", [], TIMES, model39())


if __name__ == "__main__":
    main()
