"""The partially penetrating well, from the physics, independently of the C++
vertical series:

- the uniform-flux line source open from z1 to z2 in a layer of thickness h
  (lengths in well radii, vertical ones scaled by sqrt(kh/kv)), each face no-flow
  or at constant pressure, its pressure averaged over the open interval, in real
  time as the product of the radial line source e^(-1/4tau)/(2 tau) and the
  vertical slab factor F(tau) (Gringarten and Ramey's source functions):
      pD(tD) = int_0^tD e^(-1/4tau)/(2 tau) F(tau) dtau;
- F from the images of the interval in the two faces (error functions) while
  tau <= h^2, from the decaying vertical modes exp(-lambda^2 tau) after;
- the Laplace-space value at real s, s pD(s) = int_0^inf e^(-s tau) e^(-1/4tau)/
  (2 tau) F dtau, and the late pseudo-skin of a no-flow layer, the same integral
  of F - 1 at s = 0;
- the published pseudo-skin formula of Papatzacos (1987) for comparison.

`python3 -m oracles.partial` (run from tools/) writes the tables of the vertical
series' tests into model/families/common/tests/data/; `... partial cylinder` the
finite-radius source's table there, `... partial strips` the uniform-flux strips',
`... partial negative-skin` the tables of the members with a skin below 0 (the
well of the effective radius e^-S) into model22's and model23's tests.
"""
import csv
import math
import os

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
COMMON = os.path.join(HERE, "..", "..", "model", "families", "common", "tests", "data")

mp.mp.dps = 20


def psi(x, tau):
    """Psi'' = the 1-D Gaussian kernel e^(-x^2/4tau)/sqrt(4 pi tau)."""
    return x / 2 * mp.erf(x / (2 * mp.sqrt(tau))) + mp.sqrt(tau / mp.pi) * mp.exp(-x * x / (4 * tau))


def pair(a1, a2, c1, c2, tau):
    """int_a1^a2 int_c1^c2 G(z - y) dy dz for two intervals of one length."""
    return psi(a2 - c1, tau) + psi(a1 - c2, tau) - psi(a2 - c2, tau) - psi(a1 - c1, tau)


class Layer:
    """top, bottom: 'N' no-flow or 'P' constant pressure."""

    def __init__(self, h, z1, z2, top="N", bottom="N"):
        self.h, self.z1, self.z2 = mp.mpf(h), mp.mpf(z1), mp.mpf(z2)
        self.top, self.bottom = top, bottom
        self.length = self.z2 - self.z1

    def factor_images(self, tau):
        h, z1, z2 = self.h, self.z1, self.z2
        st = 1 if self.top == "N" else -1
        sb = 1 if self.bottom == "N" else -1
        reach = self.length + 40 * mp.sqrt(tau)
        total = mp.mpf(0)
        k = 0
        while True:
            added = mp.mpf(0)
            for kk in ((k,) if k == 0 else (k, -k)):
                sign = (st * sb) ** abs(kk)
                if abs(2 * kk * h) <= reach + 2 * h:
                    added += sign * pair(z1, z2, z1 + 2 * kk * h, z2 + 2 * kk * h, tau)
                    added += st * sign * pair(z1, z2, 2 * kk * h - z2, 2 * kk * h - z1, tau)
            total += added
            if abs(2 * k * h) > reach + 4 * h:
                break
            k += 1
        return self.h / self.length ** 2 * total

    def modes(self):
        """(lambda_n, weight_n) of F = [1] + 2/(b pi)^2 sum a_n e^(-lambda_n^2 tau)."""
        shift = mp.mpf(0) if self.top == self.bottom else mp.mpf(1) / 2
        f = mp.sin if self.top == "N" else mp.cos
        n = 1
        while True:
            nu = n - shift
            lam = nu * mp.pi / self.h
            yield lam, (f(lam * self.z2) - f(lam * self.z1)) ** 2 / nu ** 2
            n += 1

    def zero_mode(self):
        return 1 if self.top == "N" and self.bottom == "N" else 0

    def factor_modes(self, tau):
        b = self.length / self.h
        total = mp.mpf(0)
        for lam, a in self.modes():
            e = mp.exp(-lam * lam * tau)
            total += a * e
            if lam * lam * tau > 60:
                break
        return self.zero_mode() + 2 / (b * mp.pi) ** 2 * total

    def factor(self, tau):
        return self.factor_images(tau) if tau <= self.h ** 2 else self.factor_modes(tau)

    def breaks(self, end=mp.inf):
        points = {mp.mpf(0), mp.mpf("0.05"), mp.mpf("0.25"), mp.mpf(1), mp.mpf(10)}
        for length in (self.length, self.z1, self.h - self.z2, self.h):
            if length > 0:
                points.update({length ** 2 / 100, length ** 2 / 4, length ** 2, 4 * length ** 2})
        points.add(self.h ** 2)
        pts = sorted(p for p in points if p < end)
        return pts + [end]

    def real_time(self, td):
        """pD(tD), no storage and no skin."""
        td = mp.mpf(td)
        return mp.quad(lambda t: mp.exp(-1 / (4 * t)) / (2 * t) * self.factor(t), self.breaks(td))

    def laplace(self, s, zero_mode=True):
        """s pD(s); without the zero mode (s may then be 0) the late pseudo-skin at s = 0."""
        s = mp.mpf(s)
        drop = 0 if zero_mode else self.zero_mode()
        return mp.quad(lambda t: mp.exp(-s * t - 1 / (4 * t)) / (2 * t) * (self.factor(t) - drop),
                       self.breaks())


def papatzacos(hd, z1, b):
    """The published pseudo-skin: hd = h/rw sqrt(kh/kv), z1 the top of the interval
    over h, b the open fraction."""
    a = 1 / (z1 + b / 4)
    bb = 1 / (z1 + 3 * b / 4)
    return ((1 / b - 1) * mp.log(mp.pi * hd / 2)
            + 1 / b * mp.log(b / (2 + b) * mp.sqrt((a - 1) / (bb - 1))))


# ---- Tables ---------------------------------------------------------------------------

GEOMETRIES = [
    # h, z1, z2, top, bottom
    (100, 25, 75, "N", "N"),
    (100, 0, 100, "N", "N"),
    (200, 40, 140, "N", "P"),
    (200, 40, 140, "P", "N"),
    (200, 40, 140, "P", "P"),
    (1000, 0, 200, "N", "N"),
    (1000, 400, 600, "N", "N"),
    (5000, 2000, 3000, "N", "N"),
    (10000, 4000, 6000, "N", "P"),
    (300, 1, 31, "N", "N"),
]
S_VALUES = ["1e-8", "1e-3", "1", "100"]

PSEUDO_SKINS = [
    # h, z1, z2
    (100, 25, 75),
    (1000, 250, 750),
    (1000, 400, 600),
    (5000, 2000, 3000),
    (1000, 0, 500),
    (2000, 0, 200),
]

CURVES = [
    # h, z1, z2, top, bottom, times
    (100, 0, 100, "N", "N", ["1", "100", "1e4"]),
    (2000, 900, 1100, "N", "N", ["10", "100", "1000", "1e4", "1e6"]),
    (200, 50, 100, "N", "P", ["10", "1e3", "1e5", "1e7"]),
]


def n(x):
    return mp.nstr(x, 17)


def write_tables():
    os.makedirs(COMMON, exist_ok=True)
    with open(os.path.join(COMMON, "vertical_series.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["hd", "z1", "z2", "top", "bottom", "s", "value"])
        for h, z1, z2, top, bottom in GEOMETRIES:
            layer = Layer(h, z1, z2, top, bottom)
            for s in S_VALUES:
                w.writerow([h, z1, z2, top, bottom, s, n(layer.laplace(s))])
                out.flush()
    with open(os.path.join(COMMON, "pseudo_skin.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["hd", "z1", "z2", "value", "published"])
        for h, z1, z2 in PSEUDO_SKINS:
            layer = Layer(h, z1, z2)
            w.writerow([h, z1, z2, n(layer.laplace(0, zero_mode=False)),
                        n(papatzacos(h, mp.mpf(z1) / h, mp.mpf(z2 - z1) / h))])
    with open(os.path.join(COMMON, "vertical_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["hd", "z1", "z2", "top", "bottom", "td", "pd"])
        for h, z1, z2, top, bottom, times in CURVES:
            layer = Layer(h, z1, z2, top, bottom)
            for t in times:
                w.writerow([h, z1, z2, top, bottom, t, n(layer.real_time(t))])


# A drawdown in spherical flow for the estimate's test: kh 0.05 um2, kv 0.005 um2,
# h = 632.4555 m (hD 20000 with rw 0.1 m), an interval of 100 scaled well radii
# (3.2 m) in the middle,
# phi 0.2, mu 1 mPa s, Ct 1e-3 1/MPa, q 20 m3/d, B 1.2; the times where the
# interval's own radial flow has passed and the faces are not yet felt.
SPHERICAL = {"kh": 0.05, "kv": 0.005, "h": 632.4555320336759, "rw": 0.1, "phi": 0.2, "mu": 1.0,
             "ct": 1e-3, "q": 20.0, "b": 1.2}
MODEL22 = os.path.join(HERE, "..", "..", "model", "families", "model22", "tests", "data")


def write_spherical():
    w = SPHERICAL
    hd = w["h"] / w["rw"] * mp.sqrt(w["kh"] / w["kv"])
    half = 50
    layer = Layer(hd, hd / 2 - half, hd / 2 + half)
    pressure = w["kh"] * w["h"] / (0.001842 * w["q"] * w["mu"] * w["b"])
    time = 3.6 * w["kh"] / (w["phi"] * w["mu"] * w["ct"] * w["rw"] ** 2)
    os.makedirs(MODEL22, exist_ok=True)
    with open(os.path.join(MODEL22, "spherical_drawdown.csv"), "w", newline="") as out:
        wr = csv.writer(out, lineterminator="\n")
        wr.writerow(["t", "dp"])
        for td in ["1e5", "1.6e5", "2.5e5", "4e5", "6.3e5", "1e6"]:
            pd = layer.real_time(td)
            wr.writerow([n(mp.mpf(td) / time), n(pd / pressure)])




# ---- Member curves (the benches' check) -------------------------------------------------
#
# The members' Laplace-space pressure summed term by term, with no acceleration:
# every vertical mode until its argument passes 20 (the finite-radius source
# K0(e)/(e K1(e)) is then within 1/e of its far form, and the rest, bounded by
# the weights' sum of 1/(n^2 e_n), pi/(20 hD) x 2/(b pi)^2, is below 1e-5 of
# the whole), in double
# precision with SciPy's complex Bessel functions; then the members' storage and
# skin (a skin below 0 the well of the effective radius e^-S, without the drop),
# the line's image, M/s^2 and the changing-storage term, inverted by Talbot's
# method (the H law's members by de Hoog's).

import numpy as np  # noqa: E402
from scipy.special import erfcx, kve  # noqa: E402

from .curves import CURVES  # noqa: E402
from .inversion import invert  # noqa: E402


def _cylinder(e, d=1.0, a=1.0):
    """K0(d e)/(a e K1(a e)): the field at d of the well of radius a whose face
    carries the flux (d = a: at its face), from the scaled functions."""
    return kve(0, d * e) / (a * e * kve(1, a * e)) * np.exp(-(d - a) * e)


def series(s, hd, z1, z2, top="N", bottom="N", line=None, ld=0.0, radius=1.0):
    """s times the pressure of the uniform-flux finite-radius interval (the
    well's radius in well radii: e^-S for a skin below 0), the line's image at
    2 LD (line 'N' adds it, 'P' takes it away)."""
    b = (z2 - z1) / hd
    shift = 0.0 if top == bottom else 0.5
    reach = 20.0
    count = int(np.ceil(np.sqrt(max(reach ** 2 - abs(s), 0.0) + abs(s)) * hd / np.pi)) + 64
    nu = np.arange(1, count + 1) - shift
    lam = nu * np.pi / hd
    f = np.sin if top == "N" else np.cos
    a = (f(lam * z2) - f(lam * z1)) ** 2 / nu ** 2
    e = np.sqrt(lam * lam + s)
    q = np.sqrt(complex(s))
    radial = _cylinder(e, radius, radius)
    zero = _cylinder(q, radius, radius) if top == bottom == "N" else 0.0
    if line is not None:
        sign = 1.0 if line == "N" else -1.0
        radial = radial + sign * _cylinder(e, 2 * ld, radius)
        if top == bottom == "N":
            zero = zero + sign * _cylinder(q, 2 * ld, radius)
    return zero + 2 / (b * np.pi) ** 2 * np.sum(a * radial)


def effective_radius(skin):
    """(well radius, sandface drop): a skin of 0 or above is a drop at the face of
    the well (radius 1); one below 0 the well of the effective radius e^-S
    without a drop."""
    return (math.exp(-skin), 0.0) if skin < 0 else (1.0, skin)


def _laplace(values, top, bottom, line, law, interference):
    cd, skin = values["17.1"], values["17.2"]
    z1, z2, b = values["51.1"], values["51.2"], values["51.3"]
    hd = (z2 - z1) / b
    ld = values.get("9.3", 0.0)

    radius, drop = effective_radius(skin)

    def p(s):
        s = complex(s)
        v = series(s, hd, z1, z2, top, bottom, line, ld, radius)
        r = s * (v / s) + drop
        pw = r / (s + s * s * cd * r)
        if interference:
            pw = pw + values["46.5"] / s ** 2
        if law in ("F", "H") and "9.14" in values:
            cphi, alpha = values["9.14"], values["9.16"]
            tau = abs(cphi) * cd * alpha
            if law == "F":
                pphi = cphi / (s * (tau * s + 1.0))
            else:
                # exp(x^2) erfc(x), x = tau s/2 (SciPy's Faddeeva function)
                pphi = cphi * erfcx(tau * s / 2) / s
            pw = (1.0 + cd * s * s * pphi) * pw
        elif law in ("F", "H"):
            ca, alpha = values["60.8"], values["60.9"]
            r0 = (cd - ca) * alpha / ca
            if law == "F":
                factor = 1.0 + r0 * s / (1.0 + alpha * s)
            else:
                factor = 1.0 + math.sqrt(math.pi) / 2 * r0 * s * erfcx(alpha * s / 2)
            pw = pw * factor
        return mp.mpc(pw)
    return p


def _member(top, bottom, line=None, law="C", interference=False):
    def curve(values, times):
        f = _laplace({k: float(v) for k, v in values.items()}, top, bottom, line, law,
                     interference)
        # The H law's exp(x^2) erfc(x) overflows on Talbot's contour (Re s < 0
        # there): its members on a Bromwich line right of the axis, by de Hoog's method.
        method = "dehoog" if law == "H" else "talbot"
        return [float(invert(f, t, method=method, dps=15)) for t in times]
    return curve


def _register():
    faces = {"A": ("N", "N"), "C": ("N", "P"), "D": ("P", "N"), "B": ("P", "P")}
    laws = {"A": "C", "B": "F", "C": "H"}
    for last, (top, bottom) in faces.items():
        for letter, law in laws.items():
            CURVES[f"AAAA{letter}EAAAA{last}"] = _member(top, bottom, law=law)
            if not (last == "C" and law != "C"):  # those two have codes of their own
                CURVES[f"AAAA{letter}EANAA{last}"] = _member(top, bottom, law=law,
                                                            interference=True)
            for kind, line in (("A", "N"), ("B", "P")):
                CURVES[f"AAAA{letter}EAB{kind}A{last}"] = _member(top, bottom, line, law)
    CURVES["AAAAB6ANAA"] = _member("N", "P", law="F", interference=True)
    CURVES["AAAAC6ANAA"] = _member("N", "P", law="H", interference=True)


_register()


# A drawdown of TModel22 for the stand-in's fit test (the homogeneous family's
# drawdown frame: 1000 h at 20 m3/d from 30 MPa, phi 0.1, mu 1, Ct 1e-3, B 1,
# rw 0.1 m, h 20 m): kh 0.05 um2, kv 0.005 um2, S 2, C 0.01 m3/MPa, the interval
# 5 m long from 7.5 m below the top (b 0.25): storage, the interval's radial
# flow, spherical flow and the layer's radial flow.
PARTIAL_X = [0.05, 0.005, 2.0, 0.01, 7.5, 0.25]


def write_partial_drawdown():
    from .homogeneous import DRAWDOWN_BASIC, drawdown, storage_cd, write_drawdown
    kh, kv, skin, c, z1, b = PARTIAL_X
    scale = math.sqrt(kh / kv) / DRAWDOWN_BASIC["rw"]
    hd = scale * DRAWDOWN_BASIC["h"]
    values = {"17.1": storage_cd(c), "17.2": skin, "51.1": scale * z1,
              "51.2": scale * z1 + b * hd, "51.3": b}
    write_drawdown("partial_penetration_drawdown.json",
                   drawdown(CURVES["AAAAAEAAAAA"], PARTIAL_X, values))




# Every member on the series at one set of values, for the family's test: the
# program's curve against this transcription.
MEMBER_VALUES = {"17.1": 100.0, "17.2": 1.0, "51.1": 40.0, "51.2": 140.0, "51.3": 0.5,
                 "9.3": 150.0, "46.5": 1e-4, "60.8": 10.0, "60.9": 40.0, "9.14": -0.2,
                 "9.16": 1000.0}
MEMBER_TIMES = ["1", "100", "1e4", "1e6"]


def member_codes():
    return sorted(code for code in CURVES if code.startswith("AAAA") and (
        code[5] in "E6"))


def write_member_curves():
    # Each member reads only the codes of its own list; the transcription's
    # storage law takes CphiD where the member has it, else CaD and alpha.
    amplitude = {"AAAABEABAAA", "AAAACEABAAA"} | {
        f"AAAA{s}EAB{k}A{f}" for s in "BC" for k in "AB" for f in "DB"} | {
        f"AAAA{s}EANAA{f}" for s in "BC" for f in "ACDB"} | {"AAAAB6ANAA", "AAAAC6ANAA"}
    early_late_line = {"AAAABEABBAB", "AAAACEABBAB"}
    os.makedirs(MODEL22, exist_ok=True)
    with open(os.path.join(MODEL22, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "td", "pd"])
        for code in member_codes():
            values = dict(MEMBER_VALUES)
            if code in amplitude and code not in early_late_line:
                del values["60.8"], values["60.9"]
            else:
                del values["9.14"], values["9.16"]
            for t, p in zip(MEMBER_TIMES, CURVES[code](values, [float(t) for t in MEMBER_TIMES])):
                w.writerow([code, t, repr(p)])
            out.flush()


# ---- The finite-radius source's series at real s (the engine's far terms) ----------
#
# The series with the finite-radius source K0(e)/(e K1(e)) (and the field of its
# image in a line at LD, K0(2 LD e)/(e K1(e))), summed term by term in double
# precision to N, 2N and 4N terms (pairwise, in blocks) with SciPy's scaled Bessel
# functions; the rest falls like 1/N^2 with a smooth coefficient (the weights'
# mean is 1, the radial term ~ 1/e), so Richardson's step on the three sums
# leaves an error of order hD/(pi N^3), below 1e-13 of the value here.

CYLINDER_GEOMETRIES = [  # hD, z1D, z2D, top, bottom, LD (0: no line)
    (200, 40, 140, "N", "N", 0),
    (200, 40, 140, "N", "P", 0),
    (200, 40, 140, "P", "N", 0),
    (100, 10, 30, "P", "P", 0),
    (10000, 0, 2000, "N", "N", 0),
    (10000, 3, 2003, "N", "N", 0),
    (200, 40, 140, "N", "N", 30),
]
CYLINDER_S = ["1e-8", "1e-4", "1e-2", "1", "100"]


def _cylinder_block(first, last, s, hd, z1, z2, top, shift, ld):
    nu = np.arange(first, last, dtype=float) - shift
    lam = nu * np.pi / hd
    f = np.sin if top == "N" else np.cos
    a = (f(lam * z2) - f(lam * z1)) ** 2 / nu ** 2
    e = np.sqrt(lam * lam + s)
    radial = _cylinder(e)
    if ld:
        radial = radial + _cylinder(e, 2 * ld)
    return np.sum(a * radial)


def cylinder_series(s, hd, z1, z2, top, bottom, ld, terms=2_000_000, block=1_000_000):
    b = (z2 - z1) / hd
    shift = 0.0 if top == bottom else 0.5
    sums, total, n = [], 0.0, 1
    for count in (terms, 2 * terms, 4 * terms):
        while n <= count:
            last = min(n + block, count + 1)
            total += _cylinder_block(n, last, s, hd, z1, z2, top, shift, ld)
            n = last
        sums.append(total)
    first = [(4 * sums[i + 1] - sums[i]) / 3 for i in range(2)]
    zero = 0.0
    if top == bottom == "N":
        zero = _cylinder(np.sqrt(s)) + (_cylinder(np.sqrt(s), 2 * ld) if ld else 0.0)
    factor = 2 / (b * np.pi) ** 2
    return zero + factor * first[1], factor * abs(first[1] - first[0])


def write_cylinder_series():
    with open(os.path.join(COMMON, "cylinder_series.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["hd", "z1", "z2", "top", "bottom", "ld", "s", "value"])
        for hd, z1, z2, top, bottom, ld in CYLINDER_GEOMETRIES:
            for s in CYLINDER_S:
                value, spread = cylinder_series(float(s), hd, z1, z2, top, bottom, ld)
                assert spread < 1e-11 * abs(value), (hd, z1, z2, top, bottom, ld, s, spread)
                w.writerow([hd, z1, z2, top, bottom, ld, s, repr(value)])


# ---- Uniform-flux strips through the well (a fracture's field), at real s -------------
#
# The series with the radial term sum_k w_k Ki(a_k e)/e, Ki the integral of K0 from
# 0 (Ki(x) = (pi x/2)(K0 L_-1 + K1 L0), the modified Struve functions L; pi/2 to a
# double's resolution once x passes 40), and the weights of two intervals of one
# layer (f(lambda z2) - f(lambda z1)) (f(lambda e2) - f(lambda e1)) / nu^2: the
# same term-by-term sums as the cylinder's, to N, 2N and 4N terms and Richardson's
# step on them. The strips' integral is checked against mpmath's quadrature.

def _ki(x):
    from scipy.special import k0, k1, modstruve
    x = np.asarray(x, dtype=float)
    out = np.full(x.shape, np.pi / 2)
    near = x < 40
    xs = x[near]
    out[near] = np.pi * xs / 2 * (k0(xs) * (modstruve(1, xs) + 2 / np.pi) + k1(xs) * modstruve(0, xs))
    return out


STRIP_CASES = [  # hD, z1, z2, e1, e2, top, bottom, (w1, a1), (w2, a2)
    (200, 40, 140, 40, 140, "N", "N", (1 / 40, 34.64), (1 / 40, 5.36)),
    (200, 40, 140, 20, 160, "N", "N", (1.0, 30.0), (-1.0, 10.0)),
    (200, 40, 140, 90, 190, "N", "N", (1.0, 25.0), (-1.0, 5.0)),
    (1000, 0, 200, 0, 200, "N", "N", (0.5, 4.0), (0.0, 0.0)),
    (200, 40, 140, 60, 200, "N", "P", (1.0, 30.0), (-1.0, 10.0)),
]
STRIP_S = ["1e-8", "1e-4", "1e-2", "1", "100"]


def _strip_block(first, last, s, case):
    hd, z1, z2, e1, e2, top, bottom, (w1, a1), (w2, a2) = case
    shift = 0.0 if top == bottom else 0.5
    nu = np.arange(first, last, dtype=float) - shift
    lam = nu * np.pi / hd
    f = np.sin if top == "N" else np.cos
    a = (f(lam * z2) - f(lam * z1)) * (f(lam * e2) - f(lam * e1)) / nu ** 2
    e = np.sqrt(lam * lam + s)
    radial = (w1 * _ki(a1 * e) + (w2 * _ki(a2 * e) if a2 > 0 else 0.0)) / e
    return np.sum(a * radial)


def strip_series(s, case, terms=2_000_000, block=500_000):
    hd, z1, z2, e1, e2, top, bottom, (w1, a1), (w2, a2) = case
    sums, total, n = [], 0.0, 1
    for count in (terms, 2 * terms, 4 * terms):
        while n <= count:
            last = min(n + block, count + 1)
            total += _strip_block(n, last, s, case)
            n = last
        sums.append(total)
    first = [(4 * sums[i + 1] - sums[i]) / 3 for i in range(2)]
    zero = 0.0
    if top == bottom == "N":
        q = np.sqrt(s)
        zero = (w1 * _ki(np.array([a1 * q]))[0] + (w2 * _ki(np.array([a2 * q]))[0] if a2 > 0 else 0.0)) / q
    factor = 2 * hd * hd / (np.pi ** 2 * (z2 - z1) * (e2 - e1))
    return zero + factor * first[1], factor * abs(first[1] - first[0])


def write_strip_series():
    for x in (0.05, 0.7, 3.0, 12.0, 35.0):
        exact = mp.quad(lambda t: mp.besselk(0, t), [0, x])
        assert abs(_ki(np.array([x]))[0] / float(exact) - 1) < 1e-14, x
    with open(os.path.join(COMMON, "strip_series.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["hd", "z1", "z2", "e1", "e2", "top", "bottom", "w1", "a1", "w2", "a2", "s",
                    "value"])
        for case in STRIP_CASES:
            hd, z1, z2, e1, e2, top, bottom, (w1, a1), (w2, a2) = case
            for s in STRIP_S:
                value, spread = strip_series(float(s), case)
                if abs(value) < 1e-30:
                    continue  # strips off the well, too far to be felt yet
                assert spread < 1e-11 * abs(value), (case, s, value, spread)
                w.writerow([hd, z1, z2, e1, e2, top, bottom, repr(w1), a1, repr(w2), a2, s,
                            repr(value)])


# ---- A skin below 0: the well of the effective radius --------------------------------
#
# The members with a skin below 0 against the well of the effective radius e^-S
# without skin: open over the whole no-flow layer, the homogeneous well of
# homogeneous.py (mpmath); else the series above with the well's radius e^-S, the
# transient cylindrical blocks of media.py for the column, and the closed
# cylinder of cavechains.py for the well in its circle per mode.

NEGATIVE_SKIN_TIMES = [0.01, 1.0, 10.0, 100.0, 1e4, 1e6]
MODEL23 = os.path.join(HERE, "..", "..", "model", "families", "model23", "tests", "data")


def _column(values, times):
    from .media import transfer
    cd, skin = values["17.1"], values["17.2"]
    radius, drop = effective_radius(skin)
    z1, z2, b = values["51.1"], values["51.2"], values["51.3"]
    f = transfer("cylinder", values["19.2"], values["19.3"])

    def p(s):
        u = complex(s * f(s))
        r = series(u, (z2 - z1) / b, z1, z2, radius=radius) + drop
        s = complex(s)
        return mp.mpc(r / (s + s * s * cd * r))
    return [float(invert(p, t, method="talbot", dps=15)) for t in times]


def _circle_modes(values, times):
    from .cavechains import cylinder_curve
    v = {"5.26": values["18.5"], "37.32": values["58.3"], "58.2": values["58.2"],
         "5.23": values["55.4"], "5.24": values["41.9"], "17.1": values["17.1"],
         "17.2": values["17.2"]}
    return cylinder_curve(None, v, times)


def _whole(top, bottom, thickness="51.2"):
    """A member whose list holds the layer's thickness alone, open over it."""
    member = _member(top, bottom)

    def curve(values, times):
        hd = values[thickness]
        return member({"17.1": values.get("17.1", values.get("9.1")), "17.2": values["17.2"],
                       "51.1": 0.0, "51.2": hd, "51.3": 1.0}, times)
    return curve


def _homogeneous(values, times):
    from .homogeneous import invert_curve, root_kernel
    return invert_curve(root_kernel(values["17.1"], values["17.2"]), times)


def negative_skin_cases():
    whole = {"51.1": 0.0, "51.2": 300.0, "51.3": 1.0}
    half = {"51.1": 40.0, "51.2": 140.0, "51.3": 0.5}
    cases = [("TModel22", {"17.1": cd, "17.2": skin, **whole}, _homogeneous)
             for cd in (0.0, 10.0, 100.0) for skin in (-2.0, -1.0)]
    cases += [("TModel22", {"17.1": cd, "17.2": skin, **half}, CURVES["AAAAAEAAAAA"])
              for cd, skin in ((0.0, -2.0), (10.0, -2.0), (100.0, -1.0))]
    cases += [
        ("TModel2224", {"17.1": 100.0, "17.2": -1.5, **half, "9.3": 150.0},
         CURVES["AAAAAEABAAA"]),
        ("TModel2206", {"17.1": 10.0, "17.2": -2.0, **half}, CURVES["AAAAAEAAAAC"]),
        ("TModel2248", {"17.1": 10.0, "17.2": -2.0, "51.2": 300.0}, _whole("N", "P")),
        ("TModel2251", {"17.1": 10.0, "17.2": -2.0, **half, "19.2": 0.1, "19.3": 1e-5},
         _column),
        ("TModel2254", {"17.1": 100.0, "17.2": -1.5, "18.5": 0.25, "58.2": 100.0,
                        "55.4": 200.0, "41.9": 2000.0, "58.3": 100.0}, _circle_modes),
    ]
    return cases


def write_negative_skin():
    from .curves import write_member_curves as write
    write(os.path.join(MODEL22, "negative_skin.csv"), negative_skin_cases(), NEGATIVE_SKIN_TIMES)
    os.makedirs(MODEL23, exist_ok=True)
    gas_cap_and_bottom_water = _whole("P", "P")
    write(os.path.join(MODEL23, "negative_skin.csv"),
          [("TModel23", {"9.1": cd, "17.2": skin, "51.2": hd}, gas_cap_and_bottom_water)
           for cd, skin, hd in ((10.0, -2.0, 200.0), (0.0, -1.0, 500.0))],
          NEGATIVE_SKIN_TIMES)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["cylinder"]:
        write_cylinder_series()
    elif sys.argv[1:] == ["strips"]:
        write_strip_series()
    elif sys.argv[1:] == ["spherical"]:
        write_spherical()
    elif sys.argv[1:] == ["drawdown"]:
        write_partial_drawdown()
    elif sys.argv[1:] == ["members"]:
        write_member_curves()
    elif sys.argv[1:] == ["negative-skin"]:
        write_negative_skin()
    else:
        write_tables()
