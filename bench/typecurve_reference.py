"""The vectorised NumPy/SciPy references of bench/run-typecurve, the check that
they and bench_typecurve give the same curves, and the figures.

    typecurve_reference.py CURVES JSON     check, then print "<name>: R"
    typecurve_reference.py --check PROGRAM check only (the suite's entry): runs
                                           PROGRAM --print-curves itself

CURVES is the output of bench_typecurve --print-curves: "terms,<curve>,N" (the
number of Stehfest terms the program inverts that curve with), then
"<curve>,tD,pD" rows; JSON the program's Google Benchmark output. The
references invert with the same number of terms at the same times, so that
both sides solve the same problem at the same accuracy. Exit status 1 when the
curves differ (the differences on stderr), 2 for unreadable input.
"""
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import timeit

import numpy as np
from scipy.special import exp1, k0e, k1e

LN2 = np.log(2.0)


def stehfest_weights(n):
    """Stehfest's weights V_1..V_n (n even), summed exactly in integers."""
    half = n // 2
    out = []
    for i in range(1, n + 1):
        total = 0
        for k in range((i + 1) // 2, min(i, half) + 1):
            num = k ** half * math.factorial(2 * k)
            den = (math.factorial(half - k) * math.factorial(k) * math.factorial(k - 1) *
                   math.factorial(i - k) * math.factorial(2 * k - i))
            total += num // den if num % den == 0 else num / den
        out.append((-1) ** (i + half) * total)
    return np.array(out, dtype=float)


# ---- the references -----------------------------------------------------------


def root_curve(t, terms, cd=100.0, skin=2.0):
    """The homogeneous well with storage and skin: its kernel at every Stehfest
    point of every time in one array."""
    a = LN2 / t
    s = a[:, None] * np.arange(1, terms + 1)[None, :]
    u = np.sqrt(s) * np.exp(-skin)
    f = 1.0 / (s * (u * k1e(u) / k0e(u) + cd * s))
    return a * (f @ stehfest_weights(terms))


def strip_images(a, b, sa, sb, reach):
    """Half-plane positions and signs of a strip's images, the well included."""
    w = a + b
    n = np.arange(-int(reach / (2 * w)) - 2, int(reach / (2 * w)) + 3)
    p = (sa * sb) ** np.abs(n)
    pos = np.concatenate([2 * n * w, 2 * a - 2 * n * w])
    sign = np.concatenate([p, sa * p])
    keep = np.abs(pos) <= reach
    return pos[keep], sign[keep]


def rectangle_curve(t, terms, d=(100.0, 300.0, 200.0, 150.0)):
    """The closed rectangle without storage by brute force: the root inverted,
    its image wells, edge and corner, as one array of E1 terms per time."""
    p = root_curve(t, terms, cd=0.0)
    out = np.empty_like(t)
    for i, ti in enumerate(t):
        reach = np.sqrt(4 * ti * 46.0)
        x, sx = strip_images(d[0], d[1], 1, 1, reach)
        y, sy = strip_images(d[2], d[3], 1, 1, reach)
        r2 = x[:, None] ** 2 + y[None, :] ** 2
        sign = sx[:, None] * sy[None, :]
        mask = (r2 > 0) & (r2 < 4 * ti * 46.0)
        out[i] = p[i] + 0.5 * np.sum(sign[mask] * exp1(r2[mask] / (4 * ti)))
    return out


# The separable method of ours (the families' lattice image field) in real time:
# 0.5 times the integral over tau from tau0 = nearest^2/46 to tD of
# (Fx(tau) Fy(tau) - 1)/tau, on panels of at most 0.5 in ln tau with 8
# Gauss-Legendre points each.
NEGLIGIBLE = 46.0
GAUSS_NODES, GAUSS_WEIGHTS = np.polynomial.legendre.leggauss(8)


def strip_factor(a, b, kind_a, kind_b, tau):
    """The strip's factor at every tau: images below tau = w^2/2, eigenfunctions above."""
    w = a + b
    sa = -1 if kind_a == "P" else 1
    sb = -1 if kind_b == "P" else 1
    out = np.empty_like(tau)
    early = tau < 0.5 * w * w
    t = tau[early]
    if t.size:
        orders = np.ceil((np.sqrt(NEGLIGIBLE * t) + a + b) / w) + 1
        n = np.arange(1, int(orders.max()) + 1)[:, None]
        nw = n * w
        terms = (sa * sb) ** n * (2 * np.exp(-nw * nw / t) +
                                  sa * (np.exp(-(a - nw) ** 2 / t) + np.exp(-(a + nw) ** 2 / t)))
        out[early] = 1 + sa * np.exp(-a * a / t) + np.sum(np.where(n <= orders, terms, 0.0), axis=0)
    t = tau[~early]
    if t.size:
        mixed = kind_a != kind_b
        shift = 0.5 if mixed else 0.0
        last = int(np.ceil(np.sqrt(NEGLIGIBLE / t.min()) * w / np.pi)) + 1
        k = np.arange(0 if mixed else 1, last + 1)[:, None]
        nu = (k + shift) * np.pi / w
        decay = nu * nu * t
        phase = np.cos(nu * a) if kind_a == "N" else np.sin(nu * a)
        terms = np.where((decay <= NEGLIGIBLE) | (k == 0), phase * phase * np.exp(-decay), 0.0)
        constant = 0.5 if (not mixed and kind_a == "N") else 0.0
        out[~early] = np.sqrt(4 * np.pi * t) * 2 / w * (constant + np.sum(terms, axis=0))
    return out


def lattice_pressure(t, d=(100.0, 300.0, 200.0, 150.0), kinds="NNNN"):
    tau0 = min(d) ** 2 / NEGLIGIBLE
    late = t > tau0
    v0 = np.log(tau0)
    v1 = np.log(t[late])
    panels = np.maximum(1, np.ceil((v1 - v0) / 0.5)).astype(int)
    width = (v1 - v0) / panels
    # Every Gauss point of every panel of every time, in one array.
    owner = np.repeat(np.arange(v1.size), panels)
    panel = np.arange(owner.size) - np.repeat(np.cumsum(panels) - panels, panels)
    mid = v0 + (panel + 0.5) * width[owner]
    tau = np.exp(mid[:, None] + 0.5 * width[owner][:, None] * GAUSS_NODES[None, :]).ravel()
    fx = strip_factor(d[0], d[1], kinds[0], kinds[1], tau)
    fy = strip_factor(d[2], d[3], kinds[2], kinds[3], tau)
    weighted = (GAUSS_WEIGHTS[None, :] * (fx * fy - 1).reshape(-1, 8)).sum(axis=1)
    boundary = np.zeros_like(t)
    boundary[late] = 0.5 * np.bincount(owner, weights=0.5 * width[owner] * weighted,
                                       minlength=v1.size)
    return boundary


def rectangle_same_method(t, terms):
    return root_curve(t, terms, cd=0.0) + lattice_pressure(t)


# ---- same numbers on both sides ------------------------------------------------

# (figure, curve of ours, reference, largest relative difference allowed). The
# root is the same sum of the same kernel at the same points: the two differ
# by the kernels' rounding (SciPy's K1/K0 against ours), which the weights
# (up to 1.7e8 at fourteen terms) magnify. The rectangle's references add its
# images in real time, ours inside the Laplace transform: they differ by our
# inversion's error, within its budget of 1e-4 of pD.
CHECKS = (("TModel1", "root", root_curve, 1e-6),
          ("rectangle", "rectangle", rectangle_curve, 1e-4),
          ("rectangle-same-method", "rectangle", rectangle_same_method, 1e-4))


def read_curves(lines):
    """{curve: (terms, tD array, pD array)} of --print-curves' output."""
    terms, rows = {}, {}
    for line in lines:
        cells = line.strip().split(",")
        if cells == [""]:
            continue
        if len(cells) != 3:
            raise ValueError(f"a line of the curves without three cells: {line.strip()!r}")
        if cells[0] == "terms":
            terms[cells[1]] = int(cells[2])
        else:
            rows.setdefault(cells[0], []).append((float(cells[1]), float(cells[2])))
    out = {}
    for name in ("root", "rectangle"):
        if name not in rows or name not in terms:
            raise ValueError(f"no {name} curve, or no term count for it, in the curves")
        t, p = np.array(rows[name]).T
        out[name] = (terms[name], t, p)
    return out


def agree(curves):
    """True when every reference gives our curves (each difference on stderr)."""
    same = True
    for label, name, reference, tolerance in CHECKS:
        terms, t, mine = curves[name]
        ref = reference(t, terms)
        worst = np.max(np.abs(mine - ref) / np.maximum(np.abs(ref), 1e-3))
        print(f"{label}: largest relative difference to the reference {worst:.2e} "
              f"({terms} Stehfest terms, within {tolerance:g})", file=sys.stderr)
        if not worst <= tolerance:
            print(f"{label}: the curves differ", file=sys.stderr)
            same = False
    return same


# ---- timing --------------------------------------------------------------------


def our_times(path):
    times = {}
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") == "iteration":
            times.setdefault(run["run_name"], []).append(run["real_time"] *
                                                         scale[run["time_unit"]])
    return times


def print_figures(curves, path):
    times = our_times(path)
    for (label, name, f, _), bench, number in zip(
            CHECKS, ("TypeCurveRoot", "TypeCurveRectangle", "TypeCurveRectangle"), (200, 5, 50)):
        terms, t, _ = curves[name]
        mine = statistics.median(times[bench])
        ref = statistics.median(timeit.repeat(lambda: f(t, terms), number=number,
                                              repeat=7)) / number
        print(f"{label}: ours {mine * 1e6:.1f} us, reference {ref * 1e6:.1f} us", file=sys.stderr)
        print(f"{label}: {ref / mine:.1f}")


def main(argv):
    try:
        if len(argv) == 2 and argv[0] == "--check":
            with tempfile.TemporaryDirectory() as home:
                out = subprocess.run([argv[1], "--print-curves"], capture_output=True, text=True,
                                     env=dict(os.environ, TAVIX_HOME=home), check=True).stdout
            curves = read_curves(out.splitlines())
            return 0 if agree(curves) else 1
        if len(argv) == 2:
            with open(argv[0]) as lines:
                curves = read_curves(lines)
            if not agree(curves):
                print("the curves differ; no ratio is printed", file=sys.stderr)
                return 1
            print_figures(curves, argv[1])
            return 0
    except (OSError, ValueError, KeyError, subprocess.CalledProcessError) as error:
        print(f"typecurve_reference: {error}", file=sys.stderr)
        return 2
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
