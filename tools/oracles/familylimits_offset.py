"""More families at their limits, written from their physics alone (no
transcription of a member's kernel), the tables read by the families' tests
through PhysicsLimits.h or their own loop:

- model20's known offset wells: the tested well (storage CD, skin S, finite
  radius) with the offset wells as line sources K0(d sqrt(s))/s times their
  rate ratio, a fault by images of the line sources (the tested well's own
  image following its sandface rate, so inside the storage balance), the
  wellbore's balance q_sf = 1/s - CD s pw over the total:
      pw = (own + images + offsets)/(1 + CD s^2 (own + images));
  without storage the offsets in real time, E1(d^2/(4 t))/2 each;
- model38's dual-branch wells with storage (TModel3803 and 3804 at their
  neutral storage, which must be above 0): one straight horizontal well of
  uniform flux in Laplace space, (1/(2 xf s)) integral of K0(sqrt(s) |x - x'|)
  over the well, plus the layer's vertical share and the skin over s, closed
  by the storage;
- Model34's caves: the tank networks in real time from the eigenvectors of
  their storage-weighted conductance matrix (no Laplace space), the chains
  whose fractures hold no storage as such networks, the cave in the
  fracture-vug rock as a cylinder's wall in Warren and Root's rock, and the
  bounded dual-porosity rock with a cave's storage by the strip's images.

`python3 -m oracles.familylimits_offset [model20 model38 Model34]` (run from
tools/) writes model20's offset_limits.csv, model38's storage_limits.csv and
Model34's cave_network_limits.csv.
"""
import csv
import math
import multiprocessing
import os
import sys

import mpmath as mp

from .inversion import invert

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.join(HERE, "..", "..", "model", "families")


def curve(kernel, t):
    p = invert(kernel, t, dps=30)
    d = t * invert(lambda s: s * kernel(s), t, dps=30)
    return float(p), float(d)


def laplace_curve(kernel):
    return lambda t: curve(kernel, t)


# ---- model20: the tested well among offset wells ----------------------------------------

def offset_wells(cd, skin, offsets, fault=None):
    """offsets: [(x, y, ratio)] in well radii from the tested well; fault: (LD,
    sign), the line x = -LD, +1 no flow, -1 constant pressure."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def p(s):
        a = mp.sqrt(s)
        u = a * mp.exp(-skin)
        own = mp.besselk(0, u) / (s * u * mp.besselk(1, u))
        field = 0
        if fault:
            ld, sign = fault
            own += sign * mp.besselk(0, 2 * ld * a) / s
        for x, y, ratio in offsets:
            field += ratio * mp.besselk(0, mp.hypot(x, y) * a) / s
            if fault:
                field += ratio * sign * mp.besselk(0, mp.hypot(2 * ld + x, y) * a) / s
        return (own + field) / (1 + cd * s * s * own)
    return p


def offset_wells_real_time(skin, offsets, t0=0.0):
    """Without storage: the tested well's own curve (Laplace) and each offset
    well's line source in real time, ratio E1(d^2/(4 t))/2, the offsets started
    t0 later."""
    own = offset_wells(0.0, skin, [])

    def at(t):
        p, d = curve(own, t)
        for x, y, ratio in offsets:
            if t > t0:
                z = (mp.mpf(x) ** 2 + mp.mpf(y) ** 2) / (4 * (t - t0))
                p += float(ratio * mp.e1(z) / 2)
                d += float(ratio * mp.exp(-z) / 2 * t / (t - t0))
        return p, d
    return at


M20_TIMES = [10.0, 1e3, 1e4, 1e5, 1e6, 1e7]


def model20():
    """Rows: class, values, offsets [(x, y, ratio)], label, at. The offsets in
    well radii (the test's well radius turns them into metres), starting with
    the tested well."""
    rows = []
    one = [(300.0, 0.0, 1.0)]
    two = [(200.0, 150.0, 0.7), (0.0, -800.0, -1.5)]
    rows.append(("TModel203", {"9.1": 0.0, "17.2": 1.0}, one,
                 "a producer 300 radii out without storage: E1 in real time",
                 offset_wells_real_time(1.0, one)))
    rows.append(("TModel203", {"9.1": 0.0, "17.2": -1.0}, two,
                 "a producer and an injector without storage: E1 in real time",
                 offset_wells_real_time(-1.0, two)))
    rows.append(("TModel203", {"9.1": 0.0, "17.2": 1.0}, [(1e7, 0.0, 1.0)],
                 "the offset well far beyond reach: the well alone",
                 offset_wells_real_time(1.0, [])))
    for cls, extra in (("TModel203", {}), ("TModel203F", {"60.8": 100.0, "60.9": 0.3}),
                       ("TModel203H", {"60.8": 100.0, "60.9": 0.3})):
        v = {"9.1": 100.0, "17.2": 2.0}
        v.update(extra)
        rows.append((cls, v, two, "two offset wells through the well's storage",
                     laplace_curve(offset_wells(100.0, 2.0, two))))
    for cls, sign, label in (("TModel204", 1, "no-flow fault"),
                             ("TModel205", -1, "constant-pressure fault")):
        for cd in (0.0, 100.0):
            v = {"9.1": cd, "17.2": 1.0, "9.3": 400.0}
            rows.append((cls, v, one, f"a producer and the {label} at 400 by images",
                         laplace_curve(offset_wells(cd, 1.0, one, (400.0, sign)))))
    return rows


# ---- model38: one straight horizontal well with storage --------------------------------

def horizontal_well_laplace(xf, x, h, zw, zp, skin, cd):
    """Uniform flux 1/(2 xf) along [-xf, xf] of the axis (lengths and time on
    L), read on the axis at x, once the layer's vertical flow is over: the
    integral of K0 from 0 to z in closed form by the modified Struve functions,
    (pi z/2) (K0(z) L_-1(z) + K1(z) L0(z)) (Abramowitz and Stegun 11.1.8), the
    vertical share (each mode n of the layer's cosine series (h/(xf n))
    cos(n pi zw) cos(n pi zp), summed) and the skin over s, and the storage."""
    xf, x, cd = mp.mpf(xf), mp.mpf(x), mp.mpf(cd)
    zw, zp = mp.mpf(zw), mp.mpf(zp)
    vertical = -(mp.mpf(h) / (2 * xf)) * (mp.log(2 * mp.sin(mp.pi * (zw + zp) / 2)) +
                                          mp.log(2 * mp.sin(mp.pi * abs(zp - zw) / 2)))

    def k0_integral(z):
        return mp.pi * z / 2 * (mp.besselk(0, z) * mp.struvel(-1, z) +
                                mp.besselk(1, z) * mp.struvel(0, z))

    def p(s):
        a = mp.sqrt(s)
        flow = (k0_integral(a * (xf - x)) + k0_integral(a * (xf + x))) / (2 * xf * s * a)
        pw = flow + (vertical + skin) / s
        return pw / (1 + cd * s * s * pw)
    return p


M38_TIMES = [0.05, 1.0, 100.0, 1e4, 1e6]


def model38():
    h, zw, rwd, skin, cd = 0.1, 0.4, 0.001, 0.3, 0.05
    zp = zw + rwd / h
    base = {"17.1": cd, "17.2": skin, "51.1": zw, "51.2": h, "9.4": 1.0, "37.1": rwd,
            "41.9": 100.0, "60.8": cd, "60.9": 0.3}
    rows = []
    for label, geometry, xf, x in (
            ("branch 2 of reach 0: one horizontal well with storage",
             {"37.3": 1.0, "51.3": 0.0, "51.8": 1.0, "51.9": 100.0, "52.0": 300.0}, 1.0, 0.732),
            ("two branches back to back: one horizontal well of twice the reach with storage",
             {"37.3": 1.0, "51.3": 1.0, "51.8": math.pi, "51.9": 100.0, "52.0": 100.0}, 2.0,
             1.732)):
        kernel = horizontal_well_laplace(xf, x, h, zw, zp, skin, cd)
        for cls in ("TModel3803", "TModel3804"):
            v = dict(base)
            v.update(geometry)
            rows.append((cls, v, label, laplace_curve(kernel)))
    return rows


# ---- Model34's caves: networks of tanks and diffusive fractures ------------------------

def tank_network(storages, edges, well):
    """Tanks of storage V_i joined by conductances a (edges (i, j, a)), the unit
    rate drawn at the node well, in real time: V dP/dt + L P = e_well, with
    Q = V^(1/2) P the symmetric system dQ/dt + S Q = V^(-1/2) e_well, S =
    V^(-1/2) L V^(-1/2) = sum mu_k phi_k phi_k^T, so
        P_well = sum phi_k,well^2 g_k(t)/V_well,  g = (1 - e^(-mu t))/mu (t at mu 0),
    t dP_well/dt = t sum phi_k,well^2 e^(-mu t)/V_well."""
    n = len(storages)
    v = [mp.mpf(x) for x in storages]
    lap = mp.zeros(n, n)
    for i, j, a in edges:
        a = mp.mpf(a)
        lap[i, i] += a
        lap[j, j] += a
        lap[i, j] -= a
        lap[j, i] -= a
    sym = mp.matrix(n, n)
    for i in range(n):
        for j in range(n):
            sym[i, j] = lap[i, j] / mp.sqrt(v[i] * v[j])
    mu, phi = mp.eigsy(sym)

    def at(t):
        t = mp.mpf(t)
        p = d = mp.mpf(0)
        for k in range(n):
            w = phi[well, k] ** 2 / v[well]
            m = mu[k] if abs(mu[k]) > mp.mpf("1e-25") else mp.mpf(0)
            p += w * (t if m == 0 else -mp.expm1(-m * t) / m)
            d += w * t * mp.exp(-m * t)
        return float(p), float(d)
    return at


def fracture_network(storages, segments, well):
    """Tanks at nodes joined by fractures of linear flow, in Laplace space: a
    fracture (i, j, k, c, l) of conductance k per length, storage c per length
    and length l is the two-port of c s p = k p'' along it, its node currents
    k g (coth(g l) p_i - csch(g l) p_j), g = sqrt(c s/k) (k/l at c 0); each
    node's balance V s P + currents = 1/s at the well."""
    n = len(storages)

    def p(s):
        a = mp.matrix(n, n)
        for i in range(n):
            a[i, i] = mp.mpf(storages[i]) * s
        for i, j, k, c, length in segments:
            k, c, length = mp.mpf(k), mp.mpf(c), mp.mpf(length)
            if c == 0:
                near, far = k / length, k / length
            else:
                g = mp.sqrt(c * s / k)
                near, far = k * g / mp.tanh(g * length), k * g / mp.sinh(g * length)
            a[i, i] += near
            a[j, j] += near
            a[i, j] -= far
            a[j, i] -= far
        b = mp.matrix(n, 1)
        b[well] = 1 / s
        return mp.lu_solve(a, b)[well]
    return p


def cylinder_in_medium(medium, outer, re, cd, skin):
    """The well whose face is a cylinder's wall of radius 1 in a medium of f(s),
    infinite or inside a circle of radius re, closed or at constant pressure:
    A (K0(q r) + c I0(q r)), q = sqrt(s f(s)), the circle's condition fixing c,
    the wall's flux -r dp/dr = 1/s there; the skin a drop skin/s at the wall,
    the storage on the whole, p/(1 + CD s^2 p)."""
    cd, skin = mp.mpf(cd), mp.mpf(skin)

    def p(s):
        q = mp.sqrt(s * medium(s))
        c = 0
        if outer is not None:
            g = q * re
            c = mp.besselk(1, g) / mp.besseli(1, g) if outer == "closed" else \
                -mp.besselk(0, g) / mp.besseli(0, g)
        wall = (mp.besselk(0, q) + c * mp.besseli(0, q)) / (
            q * (mp.besselk(1, q) - c * mp.besseli(1, q)))
        pw = (wall + skin) / s
        return pw / (1 + cd * s * s * pw)
    return p


def warren_root(omega, lam):
    omega, lam = mp.mpf(omega), mp.mpf(lam)
    return lambda s: (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)


def neutral(values, cd_code):
    """The changing storage at its neutral value: CaD = CD, alphaD anything."""
    v = dict(values)
    v.update({"60.8": v[cd_code], "60.9": 0.3})
    return v


def model34_networks():
    """Rows (class, values, label, at): the tank networks in real time, the
    chains of fractures and caves as fracture networks, the cave in the
    fracture-vug rock as a cylinder in Warren and Root's rock, the large cave
    of changing storage without amplitude, the bounded dual-porosity rock with
    the cave's storage."""
    from .familylimits import lattice, well
    rows = []
    # Tank networks: two caves with the well in cave 2; the wellbore and two
    # caves; three caves with the well in cave 3; the wellbore and three caves
    # (and with cave 3 cut off, the wellbore and two caves).
    rows.append(("TModel3415", {"43.6": 2.0, "43.1": 1000.0, "43.2": 100.0},
                 "two tanks in real time", tank_network([100.0, 1000.0], [(0, 1, 2.0)], 0)))
    two = {"9.1": 10.0, "43.4": 1.0, "43.5": 0.5, "43.6": 0.2, "43.1": 1000.0, "43.2": 100.0}
    at = tank_network([10.0, 1000.0, 100.0], [(0, 1, 1.0), (0, 2, 0.5), (1, 2, 0.2)], 0)
    for cls, v in (("TModel3416", two), ("TModel3416F", neutral(two, "9.1")),
                   ("TModel3416H", neutral(two, "9.1"))):
        rows.append((cls, v, "the wellbore and two tanks in real time", at))
    rows.append(("TModel3417", {"43.4": 1.0, "43.5": 0.5, "43.6": 0.2, "43.1": 500.0,
                                "43.2": 1000.0, "43.3": 100.0},
                 "three tanks in real time",
                 tank_network([100.0, 500.0, 1000.0], [(0, 1, 1.0), (0, 2, 0.5), (1, 2, 0.2)],
                              0)))
    three = {"17.1": 10.0, "43.4": 1.0, "43.5": 0.5, "43.9": 0.3, "43.6": 0.2, "43.7": 0.1,
             "43.8": 0.05, "43.1": 500.0, "43.2": 1000.0, "43.3": 2000.0}
    at = tank_network([10.0, 500.0, 1000.0, 2000.0],
                      [(0, 1, 1.0), (0, 2, 0.5), (0, 3, 0.3), (1, 2, 0.2), (1, 3, 0.1),
                       (2, 3, 0.05)], 0)
    for cls, v in (("TModel3418", three), ("TModel3418F", neutral(three, "17.1")),
                   ("TModel3418H", neutral(three, "17.1"))):
        rows.append((cls, v, "the wellbore and three tanks in real time", at))
    cut = dict(three, **{"43.9": 0.0, "43.7": 0.0, "43.8": 0.0})
    rows.append(("TModel3418", cut, "cave 3 cut off: the wellbore and two tanks in real time",
                 tank_network([10.0, 500.0, 1000.0], [(0, 1, 1.0), (0, 2, 0.5), (1, 2, 0.2)],
                              0)))
    # The well, a fracture and a cave: the fracture's storage 1 - omega, the
    # cave's V omega/A; without the cave, the closed strip of linear flow.
    for volume, label in ((0.0, "a closed fracture of linear flow"),
                          (1000.0, "a fracture of linear flow into a tank")):
        v = {"9.1": 1.0, "43.1": volume, "44.0": 10.0, "27.3": 100.0, "44.2": 0.5}
        at = laplace_curve(fracture_network([1.0, volume * 0.5 / 10.0],
                                            [(0, 1, 1.0, 0.5, 100.0)], 0))
        for cls, vv in (("TModel3419", v), ("TModel3419F", neutral(v, "9.1")),
                        ("TModel3419H", neutral(v, "9.1"))):
            rows.append((cls, vv, label, at))
    # Two fractures to two caves, in parallel from the well or in series
    # (fracture 2 from the well to cave 2, fracture 1 on to cave 1): a branch
    # of conductance share kappa per length, storage share times area per
    # length; the shares of their sum. Without the fractures' storage, tanks.
    kappa, a1, a2, l1, l2, v1, v2 = 0.6, 2.0, 1.0, 100.0, 300.0, 1000.0, 500.0
    for wf, label in ((0.1, "fractures of linear flow"), (0.0, "fractures without storage")):
        shares = [0.4, 0.4, wf, wf]
        total = sum(shares)
        wc1, wc2, wf1, wf2 = (x / total for x in shares)
        base = {"43.1": v1, "43.2": v2, "44.0": a1, "44.1": a2, "44.4": l1, "49.7": l2,
                "44.2": 0.4, "44.3": 0.4, "49.8": wf, "49.9": wf, "44.7": kappa}
        f1 = (kappa, wf1 * a1, l1)
        f2 = (1 - kappa, wf2 * a2, l2)
        parallel = [10.0, v1 * wc1, v2 * wc2]
        series = [10.0, v2 * wc2, v1 * wc1]
        if wf == 0:
            p_at = tank_network(parallel, [(0, 1, kappa / l1), (0, 2, (1 - kappa) / l2)], 0)
            s_at = tank_network(series, [(0, 1, (1 - kappa) / l2), (1, 2, kappa / l1)], 0)
        else:
            p_at = laplace_curve(fracture_network(parallel, [(0, 1) + f1, (0, 2) + f2], 0))
            s_at = laplace_curve(fracture_network(series, [(0, 1) + f2, (1, 2) + f1], 0))
        for code, classes, at, shape in (("9.1", "TModel3420", p_at, "in parallel"),
                                         ("17.1", "TModel3421", s_at, "in series")):
            v = dict(base, **{code: 10.0})
            for cls, vv in ((classes, v), (classes + "F", neutral(v, code)),
                            (classes + "H", neutral(v, code))):
                rows.append((cls, vv, f"two caves {shape}; {label}", at))
    # The cave at the well, a fracture and a cave: storages V w/A, the
    # fracture's w3 per length.
    for wf, label in ((0.1, "a fracture of linear flow"), (0.0, "a fracture without storage")):
        shares = [0.6, 0.3, wf]
        w = [x / sum(shares) for x in shares]
        v = {"43.1": 1000.0, "43.2": 10.0, "44.4": 100.0, "44.0": 1.0, "44.2": 0.6, "44.3": 0.3,
             "49.5": wf}
        nodes = [10.0 * w[1], 1000.0 * w[0]]
        at = tank_network(nodes, [(0, 1, 1 / 100.0)], 0) if wf == 0 else \
            laplace_curve(fracture_network(nodes, [(0, 1, 1.0, w[2], 100.0)], 0))
        rows.append(("TModel3422", v, f"two caves joined by {label}", at))
    # The channel: a body at the well and two branches, each a linear-flow
    # fracture (conductance share kappa per length, storage share times area
    # per length) to its end body; the storages the shares of their sum. The
    # areas 0.1: at the list's 0.01 the derivative's trough near tD 1e3 is
    # sharper than the member's eight Stehfest terms follow (5.41 where the
    # channel gives 5.14; mpmath's eight-term Stehfest of this kernel 5.41 too,
    # the pD within 0.1 %).
    shares = [0.3, 0.3, 0.2, 0.1, 0.1]  # branches 1, 2, end bodies 1, 2, the body at the well
    wb1, wb2, we1, we2, ww = (x / sum(shares) for x in shares)
    kappa, l1, l2, v1, v2, vw, a1, a2 = 0.5, 100.0, 300.0, 1000.0, 500.0, 5.0, 0.1, 0.1
    v = {"17.3": kappa, "47.9": l1, "48.0": l2, "47.10": v1, "47.11": v2, "47.14": vw,
         "47.12": a1, "47.13": a2, "47.15": 0.3, "47.16": 0.3, "47.17": 0.2, "47.18": 0.1,
         "47.34": 0.1}
    rows.append(("TModel3435", v, "the channel: two linear-flow branches to their end bodies",
                 laplace_curve(fracture_network(
                     [vw * ww, v1 * we1, v2 * we2],
                     [(0, 1, kappa, wb1 * a1, l1), (0, 2, 1 - kappa, wb2 * a2, l2)], 0))))
    # The cave in the fracture-vug rock: tD on the cave's radius 20, so lambda
    # on it 400 times the well's; the circle at 2000 well radii.
    rc, lam, omega, cc, skin = 20.0, 2.5e-8, 0.1, 5.0, 0.5
    medium = warren_root(omega, lam * rc * rc)
    for cls, outer in (("TModel3412", None), ("TModel3413", "closed"), ("TModel3414", "cp")):
        v = {"17.2": skin, "43.0": lam, "38.2": cc, "38.3": omega, "41.9": rc}
        if outer:
            v["9.3"] = 2000.0
        rows.append((cls, v, "the cave's wall in Warren-Root rock",
                     laplace_curve(cylinder_in_medium(medium, outer, 2000.0 / rc, cc, skin))))
    # The large cave of changing storage without amplitude: the cave's
    # storage as the well's in Warren-Root rock.
    for cls in ("TModel3429", "TModel3430"):
        v = {"38.2": 10.0, "17.2": 1.0, "38.3": 0.1, "43.0": 1e-5, "9.14": 0.0, "9.16": 0.5}
        rows.append((cls, v, "the cave's constant storage in Warren-Root rock",
                     laplace_curve(well(10.0, 1.0, warren_root(0.1, 1e-5)))))
    # The bounded dual-porosity rock with the cave's storage.
    base = {"38.2": 10.0, "17.2": 1.0, "38.5": 1e-5, "38.3": 0.1}
    for cls, geometry, codes, d in (
            ("TModel3426", "strip", {"12.1": 300.0, "12.2": 800.0}, [300.0, 800.0]),
            ("TModel3427", "U", {"14.1": 300.0, "14.2": 500.0, "14.3": 800.0},
             [300.0, 500.0, 800.0]),
            ("TModel3428", "rectangle", {"15.1": 300.0, "15.2": 500.0, "15.3": 800.0,
                                         "15.4": 1000.0}, [300.0, 500.0, 800.0, 1000.0])):
        v = dict(base, **codes)
        rows.append((cls, v, "Warren-Root rock between no-flow lines; the cave's storage",
                     lattice(geometry, d, 10.0, 1.0, 0.1, 1e-5)))
    return rows


M34_TIMES = [0.1, 10.0, 1e3, 1e5, 1e7]


# ---- Writing ------------------------------------------------------------------------------

_TASKS = []


def _task(i):
    at, t = _TASKS[i]
    return at(t)


def points(curves, times):
    global _TASKS
    _TASKS = [(at, t) for at in curves for t in times]
    with multiprocessing.Pool(4) as pool:
        return pool.map(_task, range(len(_TASKS)), chunksize=1)


def text_of(values):
    return " ".join(f"{c}={x!r}" for c, x in values.items())


def write_plain(family, name, rows, times):
    """rows: (class, values, label, at); PhysicsLimits.h's six columns."""
    found = points([r[3] for r in rows], times)
    with open(os.path.join(FAMILIES, family, "tests", "data", name), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD", "dpD", "limit"])
        k = 0
        for cls, values, label, _ in rows:
            for t in times:
                p, d = found[k]
                k += 1
                w.writerow([cls, text_of(values), repr(t), repr(p), repr(d), label])


def write_offsets(rows, times):
    """model20's table: the offsets as "x:y:ratio" separated by spaces after
    the values."""
    found = points([r[4] for r in rows], times)
    path = os.path.join(FAMILIES, "model20", "tests", "data", "offset_limits.csv")
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "offsets", "tD", "pD", "dpD", "limit"])
        k = 0
        for cls, values, offsets, label, _ in rows:
            text = " ".join(f"{x!r}:{y!r}:{r!r}" for x, y, r in offsets)
            for t in times:
                p, d = found[k]
                k += 1
                w.writerow([cls, text_of(values), text, repr(t), repr(p), repr(d), label])


def main():
    wanted = sys.argv[1:] or ["model20", "model38", "Model34"]
    if "model20" in wanted:
        write_offsets(model20(), M20_TIMES)
    if "model38" in wanted:
        write_plain("model38", "storage_limits.csv", model38(), M38_TIMES)
    if "Model34" in wanted:
        write_plain("Model34", "cave_network_limits.csv", model34_networks(), M34_TIMES)


if __name__ == "__main__":
    main()
