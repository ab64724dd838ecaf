"""The descriptors of the vertical well in radial composites, the square and the
partially penetrating well in one or two zones (families ModelMPY, ModelMPY3,
ModelMPY4), from the physics, independently of the C++:

- each row's model read from its Python identifier here (the well block, the
  storage letter, the zone blocks, the top and bottom letters, the outer
  letter or the four sides), its code taken from the model table;
- the radial composite of N zones by transfer matrices in mpmath: in zone i the
  state (p, F), F = M_i r dp/dr, of the solution A I0(q r) + B K0(q r),
  q = sqrt(s/eta_i), is carried from the outer boundary inward across each
  interface (pressure and F continuous), the outermost zone starting from the
  solution that meets its outer condition (K0 alone, dF = 0 or p = 0 at the
  circle); at the well face e^-S the pressure for a unit rate, then storage
  p/(1 + CD s^2 p), inverted by Talbot's method (F and H twins: the early/late
  law on the real axis, mpmath's Stehfest);
- the square: the reflection generator of images.py (the well reflected in its
  four sides one at a time), each image the field of the finite well inside
  storage and skin, inverted by the fixed Talbot method;
- the partially penetrating well: the layer's vertical modes summed one by one
  (bounded_partial.py's series on the height above the base), each mode's
  radial term the well in one zone or two, infinite or in its circle, from the
  interface and outer conditions written out in SciPy's scaled complex Bessel
  functions; skin and storage once, (V + S)/(s + CD s^2 (V + S)), inverted by
  de Hoog's method.

Values are the members' dimensionless lists by address ("18.4#2" the second
zone radius). `python3 -m oracles.multizone` (run from tools/) writes the tables
of the families' tests; `python3 -m oracles.multizone drawdown` the stand-in's
drawdown of TModelMPY35.
"""
import math
import os

import mpmath as mp
import numpy as np
from scipy.special import erfcx, ive, kve

from .bounded_partial import series
from .curves import CURVES
from .images import coupled_laplace, image_field, image_set, lattice_field_by_modes, talbot
from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "model", "framework", "data", "models.tsv")

ZONE_CODES = [("18.4", "50.9", "25.6"), ("18.4#2", "37.22", "60.7"), ("18.4#3", "58.9", "60.10")]


# ---- The identifiers ----------------------------------------------------------------------

def read_identifier(ident):
    """(well, storage, zones, faces, outer) of an identifier: well the first four
    characters, storage C/F/H/N, zones 1 to 4, faces (top, bottom) as N/P, outer
    "infinite", "closed", "constant" or the rectangle's four sides as N/P."""
    well, storage = ident[:4], ident[4]
    rest = ident[9:]
    zone_block, boundary = rest.split("_fL")
    zones = (len(zone_block) + 1) // 4
    kind = {"Q": "N", "P": "P"}
    if len(boundary) == 4:
        return well, storage, zones, ("N", "N"), "".join(kind[c] for c in boundary)
    faces = (kind[boundary[0]], kind[boundary[1]])
    outer = {"Q": "closed", "P": "constant", "_": "infinite"}[boundary[3]]
    return well, storage, zones, faces, outer


def rows(families=("ModelMPY", "ModelMPY3", "ModelMPY4")):
    """code -> (class, identifier) of the families' rows with an identifier."""
    out = {}
    with open(TABLE, encoding="utf-8") as fh:
        for line in fh:
            cells = line.rstrip("\n").split("\t")
            if len(cells) > 8 and cells[2] in families and cells[5] and cells[8] == "active":
                out[cells[0]] = (cells[1], cells[5])
    return out


# ---- The radial composite by transfer matrices -----------------------------------------------

def _state(q, mobility, r):
    """The columns (I0, K0) as states (p, F) at r."""
    x = q * r
    return mp.matrix([[mp.besseli(0, x), mp.besselk(0, x)],
                      [mobility * x * mp.besseli(1, x), -mobility * x * mp.besselk(1, x)]])


def _coefficients(q, mobility, r):
    """The inverse of _state: the coefficients (a, b) of the state (p, F) at r,
    by the Wronskian I0 K1 + I1 K0 = 1/x (the determinant is -M)."""
    x = q * r
    return mp.matrix([[x * mp.besselk(1, x), mp.besselk(0, x) / mobility],
                      [x * mp.besseli(1, x), -mp.besseli(0, x) / mobility]])


def composite_pressure(s, zones, outer, red, skin):
    """The reservoir's pressure at the well face e^-S for a unit rate (1/s in
    Laplace space): zones [(M, eta, outer radius)] from the well outward, the last
    one's radius the circle's (red) unless infinite."""
    face = mp.exp(-skin)
    n = len(zones)
    qs = [mp.sqrt(s / eta) for _, eta, _ in zones]
    mob = [m for m, _, _ in zones]
    # The outermost zone's solution meeting the outer condition, as coefficients.
    if outer == "infinite":
        coeff = mp.matrix([[0], [1]])
    else:
        x = qs[-1] * red
        if outer == "closed":  # F = 0: I1 a - K1 b = 0
            coeff = mp.matrix([[mp.besselk(1, x)], [mp.besseli(1, x)]])
        else:  # p = 0
            coeff = mp.matrix([[mp.besselk(0, x)], [-mp.besseli(0, x)]])
    # Inward: the state at each interface, then zone i's coefficients from it.
    for i in range(n - 1, 0, -1):
        radius = zones[i - 1][2]
        state = _state(qs[i], mob[i], radius) * coeff
        coeff = _coefficients(qs[i - 1], mob[i - 1], radius) * state
    state = _state(qs[0], mob[0], face) * coeff
    p, flux = state[0], state[1]
    # A unit rate: -F = 1/s at the face.
    return -p / (s * flux)


def composite_pressure_double(s, zones, outer, red, skin):
    """The same pressure in complex double precision, for the curves: one linear
    system over every zone (unknowns a_i, b_i of a_i I0(q r) + b_i K0(q r)), each
    I0 divided by its value at the zone's outer radius and each K0 by its value at
    the inner one (SciPy's scaled functions), so that nothing overflows."""
    face = math.exp(-skin)
    n = len(zones)
    qs = [np.sqrt(s / eta) for _, eta, _ in zones]
    inner = [face] + [z[2] for z in zones[:-1]]
    outer_r = [z[2] for z in zones[:-1]] + [red if outer != "infinite" else inner[-1]]

    def cols(i, r):
        """(p_I, p_K, F_I, F_K) of zone i at r, normalised."""
        q, m = qs[i], zones[i][0]
        x, xo, xi = q * r, q * outer_r[i], q * inner[i]
        gi = np.exp(x.real - xo.real) / ive(0, xo)
        gk = np.exp(-(x - xi)) / kve(0, xi)
        return (ive(0, x) * gi, kve(0, x) * gk, m * x * ive(1, x) * gi, -m * x * kve(1, x) * gk)

    size = 2 * n
    a = np.zeros((size, size), dtype=complex)
    rhs = np.zeros(size, dtype=complex)
    # Unit rate at the face: -F = 1/s.
    pi, pk, fi, fk = cols(0, face)
    a[0, 0], a[0, 1], rhs[0] = -fi, -fk, 1.0 / s
    row = 1
    for i in range(n - 1):
        r = zones[i][2]
        pi0, pk0, fi0, fk0 = cols(i, r)
        pi1, pk1, fi1, fk1 = cols(i + 1, r)
        a[row, 2 * i:2 * i + 4] = [pi0, pk0, -pi1, -pk1]
        a[row + 1, 2 * i:2 * i + 4] = [fi0, fk0, -fi1, -fk1]
        row += 2
    if outer == "infinite":
        a[row, 2 * n - 2] = 1.0
    else:
        pi, pk, fi, fk = cols(n - 1, red)
        a[row, 2 * n - 2:] = [fi, fk] if outer == "closed" else [pi, pk]
    x = np.linalg.solve(a, rhs)
    pi, pk, _, _ = cols(0, face)
    return x[0] * pi + x[1] * pk


def composite_laplace(values, zones_count, outer, storage=None):
    """The member's Laplace pressure (with its storage law) at s."""
    v = {k: mp.mpf(x) for k, x in values.items()}
    cd = v.get("9.1", mp.mpf(0))
    skin = v["17.2"]
    zones = []
    for i in range(zones_count):
        m, eta = (mp.mpf(1), mp.mpf(1)) if i == 0 else (v[ZONE_CODES[i - 1][1]],
                                                       v[ZONE_CODES[i - 1][2]])
        radius = v[ZONE_CODES[i][0]] if i + 1 < zones_count else v.get("9.8", mp.inf)
        zones.append((m, eta, radius))
    red = v.get("9.8")

    def p(s):
        pw = composite_pressure(s, zones, outer, red, skin)
        pw = pw / (1 + cd * s * s * pw)
        if storage:
            pw *= early_late(storage, s, cd, v["60.8"], v["60.9"])
        return pw
    return p


def early_late(law, s, cd, ca, alpha):
    """The early/late storage factor on the tD base (the core's F and H forms)."""
    r = (cd - ca) * alpha / ca
    if law == "F":
        return 1 + r * s / (1 + alpha * s)
    x = alpha * s / 2
    return 1 + mp.sqrt(mp.pi) / 2 * r * s * mp.exp(x * x) * mp.erfc(x)


def _zones_of(values, zones_count, cast=float):
    zones = []
    for i in range(zones_count):
        m, eta = (cast(1), cast(1)) if i == 0 else (cast(values[ZONE_CODES[i - 1][1]]),
                                                   cast(values[ZONE_CODES[i - 1][2]]))
        radius = cast(values[ZONE_CODES[i][0]]) if i + 1 < zones_count else None
        zones.append((m, eta, radius))
    return zones


def _composite_curve(zones_count, outer, storage):
    """By the fixed Talbot method over the double-precision system (the H law's
    erfcx is accurate there too, unlike mpmath's on Talbot's contour)."""
    def curve(values, times):
        v = {k: float(x) for k, x in values.items()}
        zones = _zones_of(v, zones_count)
        cd, skin, red = v.get("9.1", 0.0), v["17.2"], v.get("9.8")
        law = _double_law(storage, cd, v["60.8"], v["60.9"]) if storage else None

        def one(s):
            p = composite_pressure_double(s, zones, outer, red, skin)
            p = p / (1 + cd * s * s * p)
            return p * law(s) if law else p

        if storage == "H":
            # erfcx grows without bound left of the imaginary axis, where Talbot's
            # contour runs: de Hoog's method on a line to its right.
            return [float(invert(lambda s: mp.mpc(one(complex(s))), t, method="dehoog", dps=15))
                    for t in times]
        return [float(talbot(lambda s_values: np.array([one(s) for s in s_values]), t, m=48))
                for t in times]
    return curve


# ---- The square by reflections ----------------------------------------------------------------

REFLECTION_REACH = 1e5  # the largest tD computed from the reflections


def _square_curve(sides, storage):
    def curve(values, times):
        d = [float(values[c]) for c in ("9.4", "9.5", "9.6", "9.7")]
        cd, skin = float(values["9.1"]), float(values["17.2"])
        out = []
        for t in times:
            if t > REFLECTION_REACH:
                # Later the rows of images by the strip's eigenfunctions
                # (images.py), the reflections being too many.
                field = lambda sigma: lattice_field_by_modes("rectangle", sides, d, sigma, 0)  # noqa: E731
            else:
                # The Talbot nodes with weight reach |s| ~ 13/t; images beyond 80
                # sqrt(t) add below 1e-17 there.
                r, g = image_set("rectangle", sides, d, 80.0 * math.sqrt(t) + 2 * max(d), layout=0)
                field = image_field(r, g)
            base = coupled_laplace(field, cd, skin)
            if storage:
                ca, alpha = float(values["60.8"]), float(values["60.9"])
                law = _double_law(storage, cd, ca, alpha)
                laplace = lambda s: base(s) * law(s)  # noqa: E731
            else:
                laplace = base
            if storage == "H":
                one = lambda s: mp.mpc(complex(laplace(np.array([complex(s)]))[0]))  # noqa: E731
                out.append(float(invert(one, t, method="dehoog", dps=15)))
            else:
                out.append(float(talbot(laplace, t, m=48)))
        return out
    return curve


def _double_law(law, cd, ca, alpha):
    r = (cd - ca) * alpha / ca

    def f(s):
        if law == "F":
            return 1 + r * s / (1 + alpha * s)
        return 1 + math.sqrt(math.pi) / 2 * r * s * erfcx(alpha * s / 2)
    return f


# ---- The partially penetrating well in one or two zones ----------------------------------------

def zones_mode(s, zones, outer, red):
    """s times each mode's pressure at the well face (unit flux, the face at 1),
    e an array: the well's zone (argument e) out to R, the second zone (mobility
    M, diffusivity eta: argument sqrt(e^2 + s (1/eta - 1))) beyond it, infinite or
    to the circle red; one zone without R. In scaled functions: K = kve e^-x,
    I = ive e^Re(x)."""
    def mode(e):
        e = np.asarray(e, dtype=complex)
        if len(zones) == 1:
            if outer == "infinite":
                return kve(0, e) / (e * kve(1, e))
            return _circle_term(e, red, outer)
        R, M, eta = zones[1]
        q2 = np.sqrt(e * e + s * (1.0 / eta - 1.0))
        # The outer zone's K0 + G I0 with G its outer coefficient, scaled at R.
        x = q2 * R
        if outer == "infinite":
            G = 0.0
        else:
            y = q2 * red
            fade2 = np.exp(-(y - x) - (y - x).real)
            G = (kve(1, y) / ive(1, y) if outer == "closed" else -kve(0, y) / ive(0, y)) * fade2
        w = M * q2 * (-kve(1, x) + G * ive(1, x)) / (kve(0, x) + G * ive(0, x))  # p2'/p2 at R
        xr = e * R
        # Zone 1: A K0(e r) + B I0(e r) with p1'/p1 = w at R.
        ratio = (w * kve(0, xr) + e * kve(1, xr)) / (e * ive(1, xr) - w * ive(0, xr))
        fade = np.exp(-(xr - e) - (xr - e).real)
        return (kve(0, e) + ratio * ive(0, e) * fade) / (e * (kve(1, e) - ratio * ive(1, e) * fade))
    return mode


def _circle_term(e, red, outer):
    y = red * e
    c = kve(1, y) / ive(1, y) if outer == "closed" else -kve(0, y) / ive(0, y)
    fade = np.exp(-(y - e) - (y - e).real)
    return (kve(0, e) + c * ive(0, e) * fade) / (e * (kve(1, e) - c * ive(1, e) * fade))


def partial_laplace(values, zones_count, faces, outer, storage=None):
    v = {k: float(x) for k, x in values.items()}
    cd, skin = v.get("9.1", 0.0), v["17.2"]
    z1, z2, b = v["51.1"], v["51.2"], v["51.3"]
    hd = (z2 - z1) / b
    top, bottom = faces
    # Heights above the base for the series.
    y1, y2 = hd - z2, hd - z1
    zones = [(None, 1.0, 1.0)]
    if zones_count == 2:
        zones.append((v["18.4"], v["50.9"], v["25.6"]))
    red = v.get("9.8")

    def p(s):
        s = complex(s)
        mode = zones_mode(s, zones, outer, red)
        vs = series(s, hd, y1, y2, bottom, top, mode)
        r = vs + skin
        pw = r / (s + s * s * cd * r)
        if storage:
            pw *= _double_law(storage, cd, v["60.8"], v["60.9"])(s)
        return mp.mpc(pw)
    return p


def _partial_curve(zones_count, faces, outer, storage):
    def curve(values, times):
        f = partial_laplace(values, zones_count, faces, outer, storage)
        return [float(invert(f, t, method="dehoog", dps=15)) for t in times]
    return curve


# ---- Registration ----------------------------------------------------------------------------

def curve_of(ident):
    well, storage, zones, faces, outer = read_identifier(ident)
    law = storage if storage in ("F", "H") else None
    if well == "V___" and len(outer) == 4:
        return _square_curve(outer, law)
    if well == "V___":
        return _composite_curve(zones, outer, law)
    if well == "V_L_":
        return _partial_curve(zones, faces, outer, law)
    return None


def _register():
    for code, (_, ident) in rows().items():
        f = curve_of(ident)
        if f is not None:
            CURVES[code] = f


_register()


# ---- Tables ----------------------------------------------------------------------------------

FAMILY_DATA = {f: os.path.join(HERE, "..", "..", "model", "families", f, "tests", "data")
               for f in ("ModelMPY", "ModelMPY3", "ModelMPY4")}

# Values spread so that every zone, the circle and the storage show: zones at 40,
# 150 and 400 well radii, each further zone less mobile and less diffusive.
ZONE_VALUES = {"9.1": 200.0, "17.2": 1.5, "60.8": 20.0, "60.9": 50.0, "18.4": 40.0,
               "50.9": 0.4, "25.6": 0.6, "18.4#2": 150.0, "37.22": 2.5, "60.7": 1.5,
               "18.4#3": 400.0, "58.9": 0.2, "60.10": 0.3, "9.8": 1500.0}
SQUARE_VALUES = {"9.1": 100.0, "17.2": 1.0, "60.8": 10.0, "60.9": 40.0, "9.4": 150.0,
                 "9.5": 200.0, "9.6": 250.0, "9.7": 200.0}
PARTIAL_VALUES = {"9.1": 100.0, "17.2": 1.0, "60.8": 10.0, "60.9": 40.0, "51.1": 40.0,
                  "51.2": 140.0, "51.3": 0.5, "18.4": 60.0, "50.9": 0.5, "25.6": 0.4,
                  "9.8": 1200.0}
LAPLACE_S = ["1e-8", "1e-5", "1e-2", "1", "100"]
CURVE_TIMES = ["1", "100", "1e4", "1e6", "1e8"]


def _by_class():
    return {cls: (code, ident) for code, (cls, ident) in rows().items()}


def values_of(ident):
    """The values above as far as the member's list holds them."""
    well, storage, zones, faces, outer = read_identifier(ident)
    base = SQUARE_VALUES if len(outer) == 4 else PARTIAL_VALUES if well == "V_L_" else ZONE_VALUES
    keep = {"17.2"}
    if storage != "N":
        keep.add("9.1")
    if storage in "FH":
        keep |= {"60.8", "60.9"}
    if len(outer) == 4:
        keep |= {"9.4", "9.5", "9.6", "9.7"}
    else:
        for i in range(zones - 1):
            keep |= set(ZONE_CODES[i])
        if outer != "infinite":
            keep.add("9.8")
    if well == "V_L_":
        keep |= {"51.1", "51.2", "51.3"}
    return {k: v for k, v in base.items() if k in keep}


def _text(values):
    return " ".join(f"{k}={v:g}" for k, v in values.items())


def write_laplace(family, classes):
    import csv
    table = _by_class()
    os.makedirs(FAMILY_DATA[family], exist_ok=True)
    with mp.workdps(30), open(os.path.join(FAMILY_DATA[family], "composite_laplace.csv"), "w",
                              newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "s", "laplace"])
        for cls in classes:
            _, ident = table[cls]
            _, storage, zones, _, outer = read_identifier(ident)
            values = values_of(ident)
            f = composite_laplace(values, zones, outer, storage if storage in "FH" else None)
            for s in LAPLACE_S:
                w.writerow([cls, _text(values), s, mp.nstr(f(mp.mpf(s)), 17)])


def write_curves(family, classes, times=CURVE_TIMES):
    import csv
    table = _by_class()
    os.makedirs(FAMILY_DATA[family], exist_ok=True)
    with open(os.path.join(FAMILY_DATA[family], "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "td", "pd"])
        for cls in classes:
            code, ident = table[cls]
            values = values_of(ident)
            for t, p in zip(times, CURVES[code](values, [float(t) for t in times])):
                w.writerow([cls, _text(values), t, repr(p)])
            out.flush()


def main():
    write_laplace("ModelMPY", ["TModelMPY7", "TModelMPY10", "TModelMPY13", "TModelMPY16",
                               "TModelMPY19", "TModelMPY14"])
    write_curves("ModelMPY", ["TModelMPY7", "TModelMPY11", "TModelMPY13", "TModelMPY15",
                              "TModelMPY16", "TModelMPY19", "TModelMPY27", "TModelMPY27F",
                              "TModelMPY27H"])
    write_laplace("ModelMPY3", ["TModelMPY35", "TModelMPY39", "TModelMPY310", "TModelMPY311"])
    write_curves("ModelMPY3", ["TModelMPY31", "TModelMPY33", "TModelMPY36", "TModelMPY38",
                               "TModelMPY312", "TModelMPY313", "TModelMPY314", "TModelMPY318",
                               "TModelMPY319"])
    write_curves("ModelMPY4", ["TModelMPY41", "TModelMPY42", "TModelMPY43", "TModelMPY44F",
                               "TModelMPY45H", "TModelMPY46W", "TModelMPY48", "TModelMPY49W",
                               "TModelMPY410", "TModelMPY412F"])




# A drawdown of TModelMPY35 (no storage, two zones, closed circle) for the
# stand-in's fit test, in the homogeneous family's drawdown frame (1000 h at 20
# m3/d from 30 MPa, phi 0.1, mu 1, Ct 1e-3, B 1, rw 0.1 m, h 20 m): k 0.05 um2,
# S 2, the zone boundary at 15 m, the outer zone of mobility ratio 0.4 and
# diffusivity ratio 0.6, the closed circle at 300 m: the well zone's radial flow
# for two decades, the outer zone's for one and a half, the circle's
# pseudo-steady state for the last one and a half.
TWO_ZONE_X = [0.05, 2.0, 15.0, 0.4, 0.6, 300.0]


def write_two_zone_drawdown():
    from .homogeneous import DRAWDOWN_BASIC, drawdown, write_drawdown
    k, skin, r1, m, eta, re = TWO_ZONE_X
    rw = DRAWDOWN_BASIC["rw"]
    values = {"17.2": skin, "18.4": r1 / rw, "50.9": m, "25.6": eta, "9.8": re / rw}
    write_drawdown("closed_two_zone_drawdown.json",
                   drawdown(_composite_curve(2, "closed", None), TWO_ZONE_X, values))


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["drawdown"]:
        write_two_zone_drawdown()
    else:
        main()
