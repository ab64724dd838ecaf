"""The multi-stage fractured horizontal well (Model39, and model24's TModel2408F
and 2408H on its rows) with fractures of infinite and of finite conductivity
in the infinite homogeneous rock, from the physics alone: each fracture a
vertical plane across the layer, half-length L (well radii), cut into panels of
uniform flux (16 and 32 a wing, finer towards the tips, mirrored in the well's
axis, the two extrapolated: the panels' error falls as the square of their
width), each panel's field at a panel centre (1/(2 w)) int K0(q r) over the
panel and its mirror (SciPy's quadrature of SciPy's K0, the panel's own
logarithm as a break point). The fractures' rates are what the fractures'
flow gives:

- infinite conductivity: every panel centre of every fracture at the well's
  pressure;
- finite conductivity CfD (kf w/(k L)): along a wing Darcy's law in the
  fracture, Q(x) = -(CfD/(2 pi)) dp/dx (Q the wing's flow at x, the well's
  rate 1, x on L), so a panel centre lies below the well's pressure by
  (2 pi/CfD) int_0^x Q;

the panels' rates adding up to the well's. Three equal fractures d apart by
symmetry: the middle one's and an outer one's panels. No skin; the storage CD
once, pw = m/(s + CD s^2 m); the fixed Talbot contour in double precision.

`python3 -m oracles.familylimits_m39_panels` (from tools/) writes Model39's
fracture_limits.csv and model24's stage_limits.csv.
"""
import math

import numpy as np
from scipy.integrate import quad
from scipy.special import kv

from .familylimits import write
from .images import stored_curve

PANELS = 16  # and twice as many: the two extrapolated (the error falls as 1/PANELS^2)
TIMES = [10.0, 1e3, 1e4, 1e5, 1e6]


def panel_edges(length, panels):
    k = np.arange(panels + 1)
    return length * np.sin(0.5 * math.pi * k / panels)


def panel_field(q, a, b, x, dy):
    """(1/(2 (b - a))) int over [a, b] and its mirror [-b, -a] of K0(q r), the
    point at (x, dy): the field of a unit rate on the panel pair."""
    def part(f, lo, hi):
        pts = [x] if dy == 0.0 and lo < x < hi else None
        return quad(f, lo, hi, points=pts, limit=200, epsabs=0.0, epsrel=1e-10)[0]

    def g(xp):
        return kv(0, q * math.hypot(x - xp, dy)) + kv(0, q * math.hypot(x + xp, dy))
    re = part(lambda t: g(t).real, a, b)
    im = part(lambda t: g(t).imag, a, b)
    return (re + 1j * im) / (2.0 * (b - a))


def darcy_drop(edges, x, panels):
    """int_0^x of each panel's share of the wing's flow, ell_j(xi) = the length
    of panel j beyond xi over its width (the panel's unit rate spread evenly)."""
    out = np.zeros(panels)
    for j in range(panels):
        a, b = edges[j], edges[j + 1]
        w = b - a
        # ell_j(xi) = 1 for xi <= a, (b - xi)/w on [a, b], 0 beyond b
        if x <= a:
            out[j] = x
        elif x <= b:
            out[j] = a + ((b - a) ** 2 - (b - x) ** 2) / (2 * w)
        else:
            out[j] = a + w / 2
    return out


def fractures(cd, length, count, d, cfd=None):
    """count (1 or 3) fractures d apart (well radii), infinite conductivity
    (cfd None) or CfD on the half-length: PANELS and 2 PANELS a wing,
    Richardson's extrapolation of the two, (4 p(2n) - p(n))/3."""
    coarse = paneled(cd, length, count, d, cfd, PANELS)
    fine = paneled(cd, length, count, d, cfd, 2 * PANELS)

    def at(t):
        a, b = coarse(t), fine(t)
        return tuple((4 * y - x) / 3 for x, y in zip(a, b))
    return at


def paneled(cd, length, count, d, cfd, panels):
    edges = panel_edges(length, panels)
    centres = 0.5 * (edges[:-1] + edges[1:])
    groups = 1 if count == 1 else 2  # the middle fracture, and each outer one
    # the fracture offsets seen from each group's panels: (offset, weight of the group)
    sources = {0: [(0.0, 0)]} if count == 1 else {
        0: [(0.0, 0), (d, 1), (d, 1)],             # middle: itself, both outers
        1: [(0.0, 1), (d, 0), (2 * d, 1)]}         # an outer: itself, middle, other outer
    weight = [1.0] if count == 1 else [1.0, 2.0]  # fractures in each group
    drops = [darcy_drop(edges, x, panels) for x in centres] if cfd else None

    def one(s):
        q = np.sqrt(complex(s))
        n = panels * groups
        a = np.zeros((n + 1, n + 1), dtype=complex)
        rhs = np.zeros(n + 1, dtype=complex)
        for g in range(groups):
            for i, x in enumerate(centres):
                row = g * panels + i
                for dy, h in sources[g]:
                    for j in range(panels):
                        a[row, h * panels + j] += panel_field(q, edges[j], edges[j + 1], x, dy)
                if cfd:
                    # the panel centre below the well's pressure by Darcy's drop
                    # (x on L), a wing carrying half of each panel's rate
                    a[row, g * panels:(g + 1) * panels] += (2 * math.pi / cfd * drops[i] /
                                                            (2 * length))
                a[row, n] = -1.0
        for g in range(groups):
            a[n, g * panels:(g + 1) * panels] = weight[g]
        rhs[n] = 1.0
        return np.linalg.solve(a, rhs)[n]

    return stored_curve(one, cd)


def curves():
    cd, length, rw, spacing = 10.0, 100.0, 0.1, 20.0
    d = spacing / rw
    rows = []
    head = {"17.1": cd, "17.2": 0.0}
    none = {"9.14": 0.0, "9.16": 0.5}
    for kind, cfd, label in (("IC", None, "infinite-conductivity"),
                             ("FC", 5.0, "finite-conductivity (CfD 5)")):
        c = {} if cfd is None else {"25.3": cfd}
        one = fractures(cd, length, 1, d, cfd)
        three = fractures(cd, length, 3, d, cfd)
        first = "TModel3903" if kind == "IC" else "TModel3906"
        rows.append(("Model39", first, dict(head, **{"27.3": length, "1.1": rw, "41.8": 1.0}, **c),
                     f"one {label} fracture", one))
        snapshot = {"1.1": rw, "41.8": 3.0, "FractureSpacings#1": spacing}
        fitted = {"39.7": d, "41.8": 3.0}
        each = {"52.6": length, "52.7": length, "52.8": length}
        if kind == "IC":
            members = (("TModel3903", dict(head, **{"27.3": length}, **snapshot)),
                       ("TModel3904", dict(head, **{"27.3": length}, **fitted, **none)),
                       ("TModel3905", dict(head, **{"27.3": length}, **fitted, **none)),
                       ("TModel3903H", dict(head, **{"27.3": length}, **snapshot, **none)),
                       ("TModel3912", dict(head, **each, **snapshot)),
                       ("TModel3913", dict(head, **each, **fitted, **none)),
                       ("TModel3914", dict(head, **each, **fitted, **none)),
                       ("TModel39121", dict(head, **each, **snapshot)),
                       ("TModel39121F", dict(head, **each, **snapshot, **none)),
                       ("TModel39121H", dict(head, **each, **snapshot, **none)))
            twin = ("model24", "TModel2408F", dict(head, **{"27.3": length}, **snapshot, **none))
        else:
            members = (("TModel3906", dict(head, **{"27.3": length}, **snapshot, **c)),
                       ("TModel3907", dict(head, **{"27.3": length}, **fitted, **c, **none)),
                       ("TModel3908", dict(head, **{"27.3": length}, **fitted, **c, **none)),
                       ("TModel3906F", dict(head, **{"27.3": length}, **snapshot, **c, **none)),
                       ("TModel3915", dict(head, **each, **snapshot, **c)),
                       ("TModel3916", dict(head, **each, **fitted, **c, **none)),
                       ("TModel3917", dict(head, **each, **fitted, **c, **none)),
                       ("TModel39151", dict(head, **each, **snapshot, **c)),
                       ("TModel39151F", dict(head, **each, **snapshot, **c, **none)),
                       ("TModel39151H", dict(head, **each, **snapshot, **c, **none)))
            twin = ("model24", "TModel2408H", dict(head, **{"27.3": length}, **snapshot, **c,
                                                   **none))
        label3 = f"three {label} fractures 200 radii apart"
        for cls, v in members:
            rows.append(("Model39", cls, v, label3, three))
        rows.append(twin + (label3, three))
    return rows


_CURVES = []


def _point(task):
    k, t = task
    return _CURVES[k](t)


def cached(rows, times=None, processes=3):
    """Each distinct curve's points once (the members share them)."""
    import multiprocessing
    distinct = []
    for row in rows:
        if all(row[-1] is not c for c in distinct):
            distinct.append(row[-1])
    _CURVES[:] = distinct
    tasks = [(k, t) for k in range(len(distinct)) for t in (times or TIMES)]
    with multiprocessing.Pool(processes) as pool:
        values = pool.map(_point, tasks, chunksize=1)
    table = {(id(distinct[k]), t): v for (k, t), v in zip(tasks, values)}
    return [row[:-1] + ((lambda key: lambda t: table[(key, t)])(id(row[-1])),) for row in rows]


def main():
    rows = cached(curves())
    write("Model39", [], TIMES, [(c, v, l, at) for f, c, v, l, at in rows if f == "Model39"],
          name="fracture_limits.csv")
    write("model24", [], TIMES, [(c, v, l, at) for f, c, v, l, at in rows if f == "model24"],
          name="stage_limits.csv")


if __name__ == "__main__":
    main()
