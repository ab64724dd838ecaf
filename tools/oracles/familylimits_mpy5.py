"""The vertical fractures of ModelMPY5 (uniform flux, infinite and finite
conductivity; homogeneous, in two zones, in circles) at the limit where the
reservoir is the infinite homogeneous rock: the zones alike (mobility and
diffusivity ratios 1) and the circle (reD 1e4 half-lengths) beyond every time
of the table. The fracture from the physics alone (lengths and tD on xf, no
skin): uniform flux, the fracture's line of even flux read at its centre
(familylimits_m24.uniform_flux_stages, one stage); infinite conductivity as
the members define it, the uniform-flux fracture read at 0.732 of its
half-length (the fracture of one pressure, the panels of
familylimits_m39_panels, lies below it by 4 % at tD 0.01, 0.8 % at 0.1, 0.4 %
at 1 and 0.0075 in pD once the flow is radial); finite conductivity (CfD 3),
the fracture cut into panels of uniform flux below the well's pressure by
Darcy's drop along the fracture, 16 and 32 a wing extrapolated
(familylimits_m39_panels.fractures); the storage CD once, and the early/late
twins at their neutral storage.

ModelMPY7's partially opened infinite-conductivity fractures between closed
faces, opened over the whole layer, are that fracture too (read at 0.732).

`python3 -m oracles.familylimits_mpy5` (from tools/) writes
model/families/ModelMPY5/tests/data/physics_limits.csv and ModelMPY7's.
"""
from .familylimits import write
import numpy as np

from .familylimits_m24 import k0_integral, uniform_flux_stages
from .familylimits_m39_panels import cached, fractures
from .images import stored_curve

TIMES = [1e-2, 0.1, 1.0, 10.0, 100.0, 1e3]


def uniform_flux_read_at(cd, x0=0.732):
    """The uniform-flux fracture read on itself at x0 half-lengths from the
    well, the infinite-conductivity fracture's equivalent (Gringarten, Ramey
    and Raghavan): (1/2) int_-1^1 K0(q |x0 - x|) dx = (KI(q (1 - x0)) +
    KI(q (1 + x0)))/(2 q), KI the integral of K0; the storage CD once."""
    def one(s):
        q = np.sqrt(complex(s))
        return (k0_integral(q * (1 - x0)) + k0_integral(q * (1 + x0))) / (2 * q)

    return stored_curve(one, cd)


FAR = 1e4


CD, CFD = 0.5, 3.0


def curves():
    cd, cfd = CD, CFD
    alike = {"18.4": 3.0, "50.9": 1.0, "25.6": 1.0}
    rows = []
    for kind, first, label in (("U", 51, "uniform-flux fracture"),
                               ("I", 54, "infinite-conductivity fracture read at 0.732"),
                               ("F", 57, "finite-conductivity fracture (CfD 3)")):
        if kind == "U":
            bare, stored = uniform_flux_stages(0.0, 0.0, 1, None), uniform_flux_stages(cd, 0.0, 1,
                                                                                       None)
        elif kind == "I":
            bare, stored = uniform_flux_read_at(0.0), uniform_flux_read_at(cd)
        else:
            bare, stored = fractures(0.0, 1.0, 1, None, cfd), fractures(cd, 1.0, 1, None, cfd)
        own = {"17.2": 0.0}
        if kind == "F":
            own["60.12"] = cfd
        two, one = first, first + 2
        # the homogeneous fracture: infinite, and in the closed and the
        # constant-pressure circle far out
        rows.append((f"TModelMPY{one}", dict(own), f"{label} in the infinite rock", bare))
        for twin in ("F", "H"):
            rows.append((f"TModelMPY{one}{twin}", dict(own, **{"9.8": FAR}),
                         f"{label}: the circle far out", bare))
        rows.append((f"TModelMPY{one}W", dict(own, **alike), f"{label}: two zones alike", bare))
        # two zones alike in the circles far out, with storage and without
        for n in (two, two + 1):
            v = dict(own, **alike, **{"9.8": FAR})
            rows.append((f"TModelMPY{n}", dict(v, **{"9.1": cd}),
                         f"{label} with storage: two zones alike and the circle far out", stored))
            for twin in ("F", "H"):
                rows.append((f"TModelMPY{n}{twin}", dict(v, **{"9.1": cd, "60.8": cd, "60.9": 1.0}),
                             f"{label} with storage: two zones alike and the circle far out",
                             stored))
            rows.append((f"TModelMPY{n}W", v,
                         f"{label}: two zones alike and the circle far out", bare))
        if kind == "I":
            rows += opened_over_the_layer(bare, stored)
    return rows


def opened_over_the_layer(bare, stored):
    """ModelMPY7's partially opened infinite-conductivity fractures between a
    closed top and bottom (TModelMPY71, 72), opened over the whole layer: the
    fully penetrating fracture; one zone, and two zones alike."""
    full = {"17.2": 0.0, "51.1": 0.0, "51.2": 2.5, "51.3": 1.0}
    zones = {"18.4": 4.0, "50.9": 1.0, "25.6": 1.0}
    label = "partially opened fracture open over the closed layer: read at 0.732"
    rows = []
    for n, extra in ((71, {}), (72, zones)):
        v = dict(full, **extra)
        rows.append(("ModelMPY7", f"TModelMPY{n}W", v, label, bare))
        for twin in ("F", "H"):
            rows.append(("ModelMPY7", f"TModelMPY{n}{twin}",
                         dict(v, **{"9.1": CD, "60.8": CD, "60.9": 1.0}), label + " with storage",
                         stored))
    return rows


def main():
    rows = cached(curves(), TIMES)
    write("ModelMPY5", [], TIMES, [r for r in rows if len(r) == 4])
    write("ModelMPY7", [], TIMES, [r[1:] for r in rows if len(r) == 5])


if __name__ == "__main__":
    main()
