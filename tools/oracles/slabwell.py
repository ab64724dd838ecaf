"""The horizontal well in a slab, transcribed from the physics independently of
the C++: the uniform-flux line source of half-length Lh = LD hD (well radii, on
the isotropic coordinates) between two faces, in real time, as the product of
the instantaneous sources (the source-function method): along the well the
strip's erf pair, across it the plane's 1/sqrt(4 pi tau), and through the
layer the slab's own Green function, by its Fourier series where the modes
decay fast and by its image series where the images do,

    pD(tD) = int_0^tD sqrt(pi)/(4 Lh sqrt(tau))
                      [erf((Lh - x)/(2 sqrt(tau))) + erf((Lh + x)/(2 sqrt(tau)))]
                      hD g(zD, zwD, tau) dtau,        x = 0.732 Lh,

pD on kh h (a fully penetrating line source's (1/2) E1(r^2/(4 tD))). The
well's face, the field of a cylinder of the well's radius (dividing by x K1(x)),
the skin (S/(2 LD) at the well) and the wellbore storage are applied once in
Laplace space, G(s) = s pbar(s) being the Laplace transform of the integrand above,
taken by Gauss-Legendre quadrature on a logarithmic grid, and inverted with
Stehfest's sum of 18 terms at 30 digits.

`python3 -m oracles.slabwell` (run from tools/) writes the test tables.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model24", "tests", "data")

# Faces: "NN" both no-flow, "PP" both at constant pressure, "NP" no-flow at
# z = 0 and constant pressure at z = 1, "PN" the reverse.


def slab_green(faces, hd, zw, z, tau):
    """hD times the slab's one-dimensional Green function (per unit thickness
    in well radii) from a plane source at zw, seen at z (fractions of hD)."""
    hd, zw, z, tau = mp.mpf(hd), mp.mpf(zw), mp.mpf(z), mp.mpf(tau)
    if faces == "PN":
        faces, zw, z = "NP", 1 - zw, 1 - z
    half = faces == "NP"
    if tau * (mp.pi / hd) ** 2 > 0.05:
        # Fourier series: eigenfunctions of the faces, each decaying as e^(-l^2 tau).
        total = mp.mpf(1) if faces == "NN" else mp.mpf(0)
        n = 1
        while True:
            lam = (n - mp.mpf(0.5) if half else n) * mp.pi
            decay = mp.exp(-(lam / hd) ** 2 * tau)
            if faces == "PP":
                mode = mp.sin(lam * zw) * mp.sin(lam * z)
            else:
                mode = mp.cos(lam * zw) * mp.cos(lam * z)
            total += 2 * decay * mode
            if decay < mp.mpf(10) ** (-mp.mp.dps - 2):
                return total
            n += 1
    # Images: the faces reflect the plane source, no-flow with its sign,
    # constant pressure with the opposite one.
    period = 4 * hd if half else 2 * hd
    images = [(zw * hd, 1), (-zw * hd, -1 if faces == "PP" else 1)]
    if half:
        images += [(2 * hd - zw * hd, -1), (2 * hd + zw * hd, -1)]
    total = mp.mpf(0)
    m = 0
    while True:
        added = mp.mpf(0)
        for side in ((0,) if m == 0 else (m, -m)):
            for offset, sign in images:
                d = z * hd - offset - side * period
                added += sign * mp.exp(-d * d / (4 * tau))
        total += added
        if m > 2 and (m * period - 3 * hd) ** 2 / (4 * tau) > mp.mp.dps * 2.4 + 10:
            break
        m += 1
    return hd * total / mp.sqrt(4 * mp.pi * tau)


def integrand(faces, hd, ld, zw, z, tau):
    lh = mp.mpf(ld) * hd
    x = mp.mpf("0.732") * lh
    r = 2 * mp.sqrt(tau)
    along = mp.erf((lh - x) / r) + mp.erf((lh + x) / r)
    return mp.sqrt(mp.pi) / (4 * lh * mp.sqrt(tau)) * along * slab_green(faces, hd, zw, z, tau)


def realtime_pd(faces, hd, ld, zw, z, times, dps=20):
    """pD at the rising times, by quadrature between them on a log scale."""
    with mp.workdps(dps):
        f = lambda u: integrand(faces, hd, ld, zw, z, mp.exp(u)) * mp.exp(u)  # noqa: E731
        out, total, lo = [], mp.mpf(0), mp.log(mp.mpf(times[0]) * mp.mpf("1e-12"))
        for t in times:
            hi = mp.log(mp.mpf(t))
            total += mp.quad(f, mp.linspace(lo, hi, 12))
            out.append(total)
            lo = hi
        return out


class LaplaceOfRealTime:
    """G(s) = int_0^inf e^(-s tau) f(tau) dtau on a fixed log grid from tmin to
    tmax (Gauss-Legendre nodes, 40 per decade), so that each s costs one sum."""

    def __init__(self, f, tmin, tmax):
        nodes, weights = zip(*mp.calculus.quadrature.GaussLegendre(mp.mp).calc_nodes(4, mp.mp.prec))
        self.taus, self.weights = [], []
        lo, hi = mp.log(mp.mpf(tmin)), mp.log(mp.mpf(tmax))
        pieces = int((hi - lo) / mp.log(10) * 4) + 1
        width = (hi - lo) / pieces
        for k in range(pieces):
            a = lo + k * width
            for x, w in zip(nodes, weights):
                u = a + (x + 1) * width / 2
                tau = mp.exp(u)
                self.taus.append(tau)
                self.weights.append(w * width / 2 * tau * f(tau))

    def __call__(self, s):
        return mp.fsum(w * mp.exp(-s * t) for t, w in zip(self.taus, self.weights))


class _LaplaceOfIntegrand(LaplaceOfRealTime):
    """The slab well's integrand's transform."""

    def __init__(self, faces, hd, ld, zw, z, tmin, tmax):
        super().__init__(lambda tau: integrand(faces, hd, ld, zw, z, tau), tmin, tmax)


def _stehfest_weights(n):
    """Stehfest's weights V_k, k = 1..n (n even), at the working precision."""
    half = n // 2
    out = []
    for k in range(1, n + 1):
        v = mp.mpf(0)
        for j in range((k + 1) // 2, min(k, half) + 1):
            v += (mp.mpf(j) ** half * mp.factorial(2 * j)
                  / (mp.factorial(half - j) * mp.factorial(j) * mp.factorial(j - 1)
                     * mp.factorial(k - j) * mp.factorial(2 * j - k)))
        out.append((-1) ** (k + half) * v)
    return out


def stored_curve(faces, cd, skin, hd, ld, zw, z, times, terms=18):
    """pD with the skin S/(2 LD) and the storage CD applied once, inverted by
    Stehfest's sum of 18 terms at 30 digits (the transform is smooth and
    exact to the working precision, so the terms' cancellation costs nothing).
    A skin below 0 is the well of radius e^-S without skin: the pressure point,
    one well radius from the axis, read at e^-S radii."""
    if skin < 0:
        z = zw + (z - zw) * mp.exp(-mp.mpf(skin))
        skin = 0
    with mp.workdps(30):
        g = _LaplaceOfIntegrand(faces, hd, ld, zw, z, min(times) * 1e-9, max(times) * 1e7)
        weights = _stehfest_weights(terms)

        def pbar(s):
            # The well's face: the line source seen as the field of a cylinder
            # of radius r = |zD - zwD| hD, G / (x K1(x)), x = r sqrt(s).
            x = abs(mp.mpf(z) - mp.mpf(zw)) * mp.mpf(hd) * mp.sqrt(s)
            p = (g(s) / (x * mp.besselk(1, x)) + mp.mpf(skin) / (2 * mp.mpf(ld))) / s
            return p / (1 + cd * s * s * p)
        out = []
        for t in times:
            a = mp.log(2) / mp.mpf(t)
            out.append(a * mp.fsum(v * pbar(k * a) for k, v in enumerate(weights, 1)))
        return out


def _member(faces):
    def curve(values, times):
        v = {k: float(x) for k, x in values.items()}
        cd = v["9.1"]
        return [float(p) for p in stored_curve(faces[0], cd, v["17.2"], v["9.13"], v["37.2"],
                                               v["37.3"], v["37.4"], times)]
    return curve


CURVES["ABAAAAAAAA"] = _member(("NN", False))
CURVES["ABAAAAAACA"] = _member(("NP", False))
CURVES["ABAAAAAADA"] = _member(("PN", False))
CURVES["ABAAAAAABA"] = _member(("PP", False))


def _low_permeability(values, times):
    # The threshold-gradient code is asked at tD/CD; gamma 0 leaves pD as it is.
    cd = float(values["9.1"])
    return _member(("NN", False))(values, [t * cd for t in times])


CURVES["ABABAAAAAA"] = _low_permeability


CASES = [
    # faces, hD, LD, zwD, zD
    ("NN", 200, 2.0, 0.5, 0.505),
    ("NN", 50, 0.5, 0.2, 0.22),
    ("NN", 1000, 10.0, 0.05, 0.051),
    ("PP", 200, 2.0, 0.3, 0.305),
    ("NP", 100, 1.0, 0.25, 0.26),
]
TIMES = [1.0, 100.0, 1e4, 1e6, 1e8]


LAPLACE = [1e-8, 1e-5, 1e-2, 1.0]
# The whole member (the well's face, the skin, the storage): faces, CD, S, hD,
# LD, zwD, zD.
STORED = [
    ("NN", 1000.0, 2.0, 200, 2.0, 0.5, 0.505),
    ("NN", 10.0, 0.0, 1000, 10.0, 0.05, 0.051),
    ("PP", 100.0, -1.0, 200, 2.0, 0.3, 0.305),
    ("PN", 100.0, 5.0, 100, 1.0, 0.75, 0.76),
]
STORED_TIMES = [1e-3, 1.0, 100.0, 1e4, 1e6, 1e8]
# Skins below 0, with and without storage: faces, CD, S, hD, LD, zwD, zD.
NEGATIVE_SKIN = [
    (faces, cd, skin, 200, 2.0, zw, zw + 0.005)
    for faces, zw in (("NN", 0.5), ("PP", 0.3), ("NP", 0.25))
    for cd in (0.0, 100.0)
    for skin in (-1.0, -2.0)
]
NEGATIVE_SKIN_TIMES = [1e-2, 1.0, 100.0, 1e4, 1e6]


def write_stored(name, cases, times):
    with open(os.path.join(TESTS, name), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["faces", "CD", "S", "hD", "LD", "zwD", "zD", "tD", "pD"])
        for case in cases:
            for t, p in zip(times, stored_curve(*case, times)):
                w.writerow(list(case) + [t, mp.nstr(p, 15)])


def write_tables():
    write_stored("slab_curves.csv", STORED, STORED_TIMES)
    write_stored("slab_negative_skin.csv", NEGATIVE_SKIN, NEGATIVE_SKIN_TIMES)
    with open(os.path.join(TESTS, "slab_laplace.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["faces", "hD", "LD", "zwD", "zD", "s", "G"])
        with mp.workdps(30):
            for faces, hd, ld, zw, z in CASES:
                g = _LaplaceOfIntegrand(faces, hd, ld, zw, z, 1e-12, 1e13)
                for s in LAPLACE:
                    w.writerow([faces, hd, ld, zw, z, s, mp.nstr(g(mp.mpf(s)), 15)])
    with open(os.path.join(TESTS, "slab_realtime.csv"), "w", newline="") as out:
        w = csv.writer(out)
        w.writerow(["faces", "hD", "LD", "zwD", "zD", "tD", "pD"])
        for faces, hd, ld, zw, z in CASES:
            for t, p in zip(TIMES, realtime_pd(faces, hd, ld, zw, z, TIMES)):
                w.writerow([faces, hd, ld, zw, z, t, mp.nstr(p, 15)])


# The stand-in's fit test: a drawdown of TModel24 (kh, kv um2, S, C m3/MPa,
# L m, zwD) in the homogeneous oracle's units and rate.
DRAWDOWN_X = [0.05, 0.01, 2.0, 0.05, 400.0, 0.5]


def write_drawdown():
    from .homogeneous import DRAWDOWN_BASIC, drawdown, storage_cd, write_drawdown as write
    kh, kv, skin, c, length, zw = DRAWDOWN_X
    h, rw = DRAWDOWN_BASIC["h"], DRAWDOWN_BASIC["rw"]
    values = {"9.1": storage_cd(c), "17.2": skin, "9.13": h / rw * mp.sqrt(kh / kv),
              "37.2": length / (2 * h) * mp.sqrt(kv / kh), "37.3": zw, "37.4": zw + rw / h}
    write("slab_well_drawdown.json",
          drawdown(CURVES["ABAAAAAAAA"], DRAWDOWN_X, {k: float(v) for k, v in values.items()},
                   points=46))


if __name__ == "__main__":
    write_tables()
    write_drawdown()
