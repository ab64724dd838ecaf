"""The fractured-well descriptors: a vertical fracture at the centre of a circle
or of two radial zones, fully penetrating or partially opened, transcribed
independently of the C++.
Lengths in fracture half-lengths (the vertical ones scaled by sqrt(kh/kv)), tD
on the half-length, pD on kh h of the whole layer.

- The reflected field: a unit line source at the centre has the pressure
  K0(e r) + W I0(e r) in the fracture's zone; W from the circle's condition, or
  for two zones from the 2 x 2 system of pressure and mobility times flux at the
  zone boundary (with the outer circle's coefficient in zone 2), at 20 digits
  (the C++ carries scaled coefficients inward). Each element of the fracture
  takes it with its distance to the read point in I0.
- Uniform flux (read at the centre) and infinite conductivity (read at 0.732):
  the integrals of K0 in their Struve form and of I0 as a hypergeometric sum,
  inverted by Talbot's method at 20 digits.
- Finite conductivity: the fluxes of equal segments (20, 40 and 80 a wing,
  extrapolated to infinitely many by the parabola in 1/N), collocated at the
  segments' centres, the drop of the flow inside the fracture, the rates adding
  to the well's, every integral of K0 and I0 by mpmath at 20 digits; the C++
  takes 5, 10 and 15 segments.
- Partially opened, uniform flux: in real time, the product of the fracture's
  plane-source function (error functions along the fracture, the Gaussian
  across it) and the slab-source function of the open part in the layer
  (images of the faces early, vertical modes late: partial.Layer), integrated by
  mpmath's quadrature (Gringarten and Ramey's source functions).
- Partially opened, in Laplace space (the benches' curves): the vertical modes
  summed one by one in complex double precision, K0's integrals split into
  pi/2 less their tails (T(z), the power series and Gauss-Laguerre of
  fractures.ki, its asymptotic form beyond 15), sum w_n/e_n taken to 2e5 modes
  and its smooth rest in closed form; the finite-conductivity fracture on 10,
  20 and 40 segments a wing, extrapolated; inverted on the fixed Talbot contour.

`python3 -m oracles.fracturereservoirs` (run from tools/) writes the tables of
the families' tests; `... partial` the partially opened fractures' table
(ModelPO's member_curves.csv); `... drawdown` the stand-in's synthetic drawdown of the
infinite-conductivity fracture in a closed circle.
"""
import csv
import math
import os

import mpmath as mp
import numpy as np

from .curves import CURVES
from .fractures import READ_POINT, _ii_hyp, _ki_mp, ki
from .inversion import invert
from .partial import Layer

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = os.path.join(HERE, "..", "..", "model", "families")


# ---- The reservoir's reflected field ------------------------------------------------------


def reflection(e, e2, res):
    """W of the fracture's zone. res: "zones" 1 or 2, "RD", "M", "eta", "outer"
    ("inf", "closed", "open"), "reD"."""
    outer = res.get("outer", "inf")

    def circle(z):
        if outer == "closed":
            return mp.besselk(1, z) / mp.besseli(1, z)
        return -mp.besselk(0, z) / mp.besseli(0, z)

    if res.get("zones", 1) == 1:
        return mp.mpf(0) if outer == "inf" else circle(e * res["reD"])
    rd, m = mp.mpf(res["RD"]), mp.mpf(res["M"])
    c = mp.mpf(0) if outer == "inf" else circle(e2 * res["reD"])
    y1, y2 = e * rd, e2 * rd
    # K0(y1) + W I0(y1) = B (K0(y2) + c I0(y2));
    # e (K1(y1) - W I1(y1)) = M e2 B (K1(y2) - c I1(y2)).
    # By Cramer's rule: the entries span e^-y to e^y, which a pivoting
    # elimination takes for singular.
    p2 = mp.besselk(0, y2) + c * mp.besseli(0, y2)
    f2 = m * e2 * (mp.besselk(1, y2) - c * mp.besseli(1, y2))
    # W I0(y1) - B p2 = -K0(y1);  -e W I1(y1) - B f2 = -e K1(y1)
    det = -mp.besseli(0, y1) * f2 - p2 * e * mp.besseli(1, y1)
    return (mp.besselk(0, y1) * f2 - p2 * e * mp.besselk(1, y1)) / det


def storage_skin(sp, s, cd, skin):
    p = skin + sp
    return p / (s * (1 + cd * s * p))


def early_late_f(s, cd, ca, alpha):
    """The F-type early/late storage factor on the tD base."""
    if ca == cd:
        return 1
    r = (cd - ca) * alpha / (cd * ca)
    return 1 + cd * r * s / (alpha * s + 1)


# ---- Fully penetrating: uniform flux and infinite conductivity ---------------------------


def uniform_kernel(x0, res, cd=0.0, skin=0.0, law=None):
    """pwD(s) of the uniform-flux fracture read at x0 in the reservoir res, at
    mpmath's precision (the Struve form of the integral of K0, the
    hypergeometric sum of I0's)."""
    x0 = mp.mpf(x0)

    def f(s):
        u = mp.sqrt(s)
        e2 = mp.sqrt(s / res["eta"]) if res.get("zones", 1) == 2 else u
        w = reflection(u, e2, res)
        a, b = u * (1 + x0), u * (1 - x0)
        sp = (_ki_mp(a) + _ki_mp(b)) / (2 * u)
        if w != 0:
            sp += w * (_ii_hyp(a) + _ii_hyp(b)) / (2 * u)
        p = storage_skin(sp, s, mp.mpf(cd), mp.mpf(skin))
        if law is not None:
            p *= early_late_f(s, mp.mpf(cd), mp.mpf(law[0]), mp.mpf(law[1]))
        return p
    return f


def _reflection_where_it_counts(s, res):
    """W at complex s in double precision, 0 where its field is below e^-46 of
    the fracture's own."""
    u = np.sqrt(s)
    two = res.get("zones", 1) == 2
    if not two and res.get("outer", "inf") == "inf":
        return 0.0
    nearest = res["RD"] if two else res["reD"]
    if abs(np.exp(2 * u * (1 - nearest))) < 1e-20:
        return 0.0
    e2 = np.sqrt(s / res["eta"]) if two else u
    return complex(reflection(mp.mpc(u), mp.mpc(e2), res))


def uniform_kernel_double(x0, res, cd=0.0, skin=0.0, law=None):
    """The same in complex double precision (fractures.ki, the Gauss-Legendre
    integral of I0), for the fixed Talbot contour."""
    def f(s):
        s = complex(s)
        u = np.sqrt(s)
        z = np.array([u * (1 + x0), u * (1 - x0)])
        sp = ki(z).sum() / (2 * u)
        w = _reflection_where_it_counts(s, res)
        if w != 0.0:
            sp += w * integral_i0(z).sum() / (2 * u)
        p = storage_skin(sp, s, cd, skin)
        if law is not None:
            p *= early_late_f(s, cd, law[0], law[1])
        return p
    return f


# ---- Fully penetrating: finite conductivity (complex double) ----------------------------

_GL_X, _GL_W = np.polynomial.legendre.leggauss(200)


def integral_i0(z):
    """The integral of I0 from 0 to z for complex z: z times the mean of I0(z t)
    over t in [0, 1] by 200-point Gauss-Legendre on SciPy's complex I0."""
    from scipy.special import iv
    z = np.asarray(z, dtype=complex)
    t = 0.5 * (_GL_X + 1.0)
    return z * (0.5 * np.sum(_GL_W[None, :] * iv(0, z[..., None] * t[None, :]), axis=-1))


def _flow(ci, a, b):
    """The integral over [0, ci] of the part of [a, b] beyond x'."""
    width = b - a
    if ci <= a:
        return width * ci
    if ci < b:
        return width * a + b * (ci - a) - (ci * ci - a * a) / 2
    return width * a + width * width / 2


def segments_sp(g, n, coefficient):
    """s p of the fracture on n equal segments a wing (A q = p_w 1, 2 h sum q =
    1), from the reservoir's primitive g[k] = G((k + 1/2) h), k < 2n (the
    integral from 0 to x of the pressure of a unit line source, odd in x), and
    the flow drop's coefficient 2 pi/CfD."""
    h = 1.0 / n
    c = (np.arange(n) + 0.5) * h

    def gamma(k):
        return g[k] if k >= 0 else -g[-k - 1]
    m = np.empty((n, n), dtype=complex)
    for i in range(n):
        for j in range(n):
            # segment j of the wing, and its mirror on the other wing
            m[i, j] = (gamma(j - i) - gamma(j - i - 1) + gamma(i + j + 1) - gamma(i + j) +
                       coefficient * _flow(c[i], j * h, (j + 1) * h))
    q = np.linalg.solve(m, np.ones(n))
    return 1.0 / (2 * h * np.sum(q))


def _parabola(values, counts):
    """The value at 1/N = 0 of the parabola in 1/N through three values."""
    x = [1.0 / c for c in counts]
    (x0, x1, x2), (y0, y1, y2) = x, values
    return (y0 * x1 * x2 / ((x0 - x1) * (x0 - x2)) + y1 * x0 * x2 / ((x1 - x0) * (x1 - x2)) +
            y2 * x0 * x1 / ((x2 - x0) * (x2 - x1)))


SEGMENTS = (20, 40, 80)


def finite_sp(s, fcd, res):
    """s p of the finite-conductivity fracture in the reservoir res, extrapolated
    from 20, 40 and 80 segments a wing; the reflected field where it counts
    (above e^-46 of the fracture's own field)."""
    s = complex(s)
    u = np.sqrt(s)
    w = _reflection_where_it_counts(s, res)
    values = []
    for n in SEGMENTS:
        x = (np.arange(2 * n) + 0.5) / n
        g = ki(u * x) / u
        if w != 0.0:
            g = g + w * integral_i0(u * x) / u
        values.append(segments_sp(g, n, 2 * math.pi / fcd))
    return _parabola(values, SEGMENTS)


def finite_kernel(fcd, res, cd=0.0, skin=0.0, law=None):
    def f(s):
        p = storage_skin(finite_sp(s, fcd, res), s, cd, skin)
        if law is not None:
            p *= early_late_f(s, cd, law[0], law[1])
        return p
    return f


# ---- Partially opened, uniform flux, in real time --------------------------------------


def partial_uniform_real_time(td, hd, z1, z2, top="N", bottom="N", x0=0.0):
    """pD(tD) of the uniform-flux fracture open from z1 to z2 (below the top)
    in a layer of thickness hd, averaged over the open height, without storage
    and skin: the integral over tau of the fracture's plane-source function
    sqrt(pi)/(4 sqrt(tau)) (erf((1 + x0)/(2 sqrt tau)) + erf((1 - x0)/(2 sqrt tau)))
    times the open part's slab factor F(tau) of the layer (1 for the whole of a
    no-flow layer)."""
    layer = Layer(hd, z1, z2, top, bottom)
    x0 = mp.mpf(x0)

    def integrand(tau):
        r = 2 * mp.sqrt(tau)
        plane = mp.sqrt(mp.pi) / (2 * r) * (mp.erf((1 + x0) / r) + mp.erf((1 - x0) / r))
        return plane * layer.factor(tau)
    td = mp.mpf(td)
    points = sorted({p for p in layer.breaks(td)} | {mp.mpf(p) for p in ("0.01", "0.1", "1")
                                                     if mp.mpf(p) < td})
    return mp.quad(integrand, points)


# ---- Partially opened, in Laplace space (complex double) -------------------------------

_TAIL_COEF = (1.0, -0.625, 1.0078125, -2.5927734375, 9.186859130859375, -43.69097137451172)


def tail(z):
    """pi/2 - Ki(z) for complex z, Re z > 0: fractures.ki up to |z| = 15, the
    asymptotic form sqrt(pi/(2z)) e^-z (1 - 0.625/z + ...) beyond."""
    z = np.asarray(z, dtype=complex)
    out = np.empty_like(z)
    small = np.abs(z) <= 15.0
    if small.any():
        out[small] = math.pi / 2 - ki(z[small])
    big = ~small
    if big.any():
        zb = z[big]
        r = 1.0 / zb
        series = np.zeros_like(zb)
        for c in reversed(_TAIL_COEF):
            series = series * r + c
        out[big] = np.sqrt(math.pi / (2 * zb)) * np.exp(-zb) * series
    return out


class Modes:
    """The layer's vertical modes n >= 1: lambda_n = (n - shift) pi/hD and the
    weights w_n = 2/(b pi)^2 (f(lambda z2) - f(lambda z1))^2/nu^2."""

    def __init__(self, hd, z1, z2, top="N", bottom="N", count=200000):
        self.hd, self.z1, self.z2, self.top, self.bottom = hd, z1, z2, top, bottom
        self.b = (z2 - z1) / hd
        self.shift = 0.0 if top == bottom else 0.5
        nu = np.arange(1, count + 1) - self.shift
        self.nu = nu
        self.lam = nu * np.pi / hd
        f = np.sin if top == "N" else np.cos
        self.factor = 2 / (self.b * np.pi) ** 2
        self.w = self.factor * (f(self.lam * z2) - f(self.lam * z1)) ** 2 / nu ** 2
        self.zero = top == "N" and bottom == "N"

    def inverse_sum(self, s):
        """sum w_n/e_n over every mode: the first 2e5 directly, the rest's
        smooth part (weights' mean 1/nu^2, e ~ lambda) in closed form."""
        e = np.sqrt(self.lam ** 2 + s)
        total = np.sum(self.w / e)
        n = self.nu[-1]
        return total + self.factor * self.hd / np.pi / (2 * n * n)


def partial_sp(s, modes, x0, res=None):
    """s p of the uniform-flux fracture read at x0 open over the modes' interval."""
    s = complex(s)
    u = np.sqrt(s)

    def radial_zero():
        a, b = u * (1 + x0), u * (1 - x0)
        sp = (ki(np.array([a, b])).sum()) / (2 * u)
        return sp
    total = radial_zero() if modes.zero else 0.0
    total += math.pi / 2 * modes.inverse_sum(s)
    lam = modes.lam
    reach = 40.0 / max(1.0 - x0, 1e-12)
    keep = lam < reach
    e = np.sqrt(lam[keep] ** 2 + s)
    w = modes.w[keep]
    total -= np.sum(w * (tail(e * (1 + x0)) + tail(e * (1 - x0))) / (2 * e))
    if res is not None and res.get("outer", "inf") != "inf":
        # the circle's term of the zero mode and of the modes it still reaches
        for i, (e_n, w_n) in enumerate([(u, 1.0)] if modes.zero else []):
            wr = complex(reflection(mp.mpc(e_n), mp.mpc(e_n), res))
            a, b = e_n * (1 + x0), e_n * (1 - x0)
            total += w_n * wr * complex(_ii_hyp(mp.mpc(a)) + _ii_hyp(mp.mpc(b))) / (2 * e_n)
        near = lam * (res["reD"] - 1.0) < 23.0
        for lam_n, w_n in zip(lam[near], modes.w[near]):
            e_n = np.sqrt(lam_n ** 2 + s)
            wr = complex(reflection(mp.mpc(e_n), mp.mpc(e_n), res))
            a, b = e_n * (1 + x0), e_n * (1 - x0)
            total += w_n * wr * complex(_ii_hyp(mp.mpc(a)) + _ii_hyp(mp.mpc(b))) / (2 * e_n)
    return total


def partial_finite_sp(s, modes, fcd, n, p=None):
    """s p of the partially opened finite-conductivity fracture on n equal
    segments a wing (no reflected field): the panels' integrals over every mode;
    p = modes.inverse_sum(s) when the caller has it."""
    s = complex(s)
    u = np.sqrt(s)
    h = 1.0 / n
    c = (np.arange(2 * n) + 0.5) * h
    if p is None:
        p = modes.inverse_sum(s)
    g = np.full(2 * n, math.pi / 2 * p, dtype=complex)
    if modes.zero:
        g += ki(u * c) / u
    keep = modes.lam * c[0] < 36.0
    e = np.sqrt(modes.lam[keep] ** 2 + s)
    z = e[:, None] * c[None, :]
    t = np.zeros_like(z)
    near = z.real < 40.0  # beyond, the tail is below 1e-18
    t[near] = tail(z[near])
    g -= np.sum((modes.w[keep] / e)[:, None] * t, axis=0)

    return segments_sp(g, n, 2 * math.pi / (modes.b * fcd))


PARTIAL_SEGMENTS = (10, 20, 40)


def talbot(kernel, t, nodes=32):
    """The fixed Talbot contour (Abate and Valko) in complex double precision."""
    r = 2.0 * nodes / (5.0 * t)
    theta = np.arange(1, nodes) * math.pi / nodes
    cot = 1.0 / np.tan(theta)
    s = r * theta * (cot + 1j)
    sigma = theta + (theta * cot - 1.0) * cot
    total = 0.5 * (np.exp(r * t) * kernel(complex(r))).real
    for sk, gk in zip(s, sigma):
        if (sk * t).real < -60:  # the node's weight e^(s t) no longer counts
            continue
        total += (np.exp(t * sk) * (1 + 1j * gk) * kernel(sk)).real
    return r / nodes * total


def partial_values(values):
    z1, z2, b = values["51.1"], values["51.2"], values["51.3"]
    return (z2 - z1) / b, z1, z2


def _faces(code):
    return {"A": ("N", "N"), "B": ("P", "P"), "C": ("N", "P"), "D": ("P", "N")}[code[10]]


def _laplace_member(code):
    """The benches' pwD(s) of a partially opened member (homogeneous, uniform flux
    or infinite conductivity read at 0.732, or finite conductivity) in complex
    double precision."""
    storage = code[4]
    fracture = code[5]
    outer = {"AA": "inf", "KA": "closed", "KB": "open"}[code[7:9]]
    top, bottom = _faces(code)

    def build(values):
        hd, z1, z2 = partial_values(values)
        modes = Modes(hd, z1, z2, top, bottom)
        cd = values.get("9.1", 0.0)
        skin = values["17.2"]
        res = {"zones": 1, "outer": outer, "reD": values.get("9.8", 0.0)}

        def f(s):
            if fracture == "F":
                p = modes.inverse_sum(s)
                sp = _parabola([partial_finite_sp(s, modes, values["60.12"], n, p)
                                for n in PARTIAL_SEGMENTS], PARTIAL_SEGMENTS)
            else:
                sp = partial_sp(s, modes, 0.0 if fracture == "H" else READ_POINT,
                                res if outer != "inf" else None)
            p = (skin + sp) / (s * (1 + cd * s * (skin + sp)))
            if storage == "B":
                ca, alpha = values["60.8"], values["60.9"]
                r0 = (cd - ca) * alpha / (cd * ca)
                p *= 1 + cd * r0 * s / (alpha * s + 1)
            return p
        return f
    return build


def _bench_curve(code):
    build = _laplace_member(code)

    def curve(values, times):
        f = build({k: float(v) for k, v in values.items()})
        return [talbot(f, t) for t in times]
    return curve


# The benches' members (homogeneous, partially opened): uniform flux in a closed
# circle, infinite conductivity with F-type storage, finite conductivity.
for _code in ("AAAAAHAKAAA", "AAAABGAAAAA", "AAAAAFAAAAA"):
    CURVES[_code] = _bench_curve(_code)


# ---- The partially opened fractures' table (ModelPO's tests) ---------------------------

# Each of the 24 members with CD 0.5, skin 0.2, the fracture open over the
# middle half of a layer two half-lengths thick (z1D 0.5, z2D 1.5, b 0.5),
# CfD 10 for finite conductivity; the two-zone members with alike zones (their
# limit: the one zone's solution, which the Laplace transcription computes).
# The uniform-flux members besides without storage and skin against the real
# time source functions (another road than the modes in Laplace space).
PARTIAL_TIMES = [0.01, 0.1, 1.0, 10.0, 100.0, 1000.0]
PARTIAL_BASE = {"9.1": 0.5, "17.2": 0.2, "51.1": 0.5, "51.2": 1.5, "51.3": 0.5}
PARTIAL_ZONES = {"18.4": 3.0, "50.9": 1.0, "25.6": 1.0}


def partial_cases():
    cases = []
    for fracture, first in (("F", 1), ("G", 9), ("H", 17)):
        for zones in ("A", "E"):
            for k, faces in enumerate("ABCD"):
                number = first + k + (4 if zones == "E" else 0)
                code = "AAAAA" + fracture + zones + "AAA" + faces
                values = dict(PARTIAL_BASE)
                if fracture == "F":
                    values["60.12"] = 10.0
                if zones == "E":
                    values.update(PARTIAL_ZONES)
                cases.append((f"TModelPO{number}", code, values))
    return cases


def write_partial_table():
    path = os.path.join(FAMILIES, "ModelPO", "tests", "data", "member_curves.csv")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rows = []
    for cls, code, values in partial_cases():
        print(cls, flush=True)
        f = _laplace_member(code)(values)
        rows += [(cls, values, t, talbot(f, t)) for t in PARTIAL_TIMES]
        if code[5] == "H":
            plain = dict(values, **{"9.1": 0.0, "17.2": 0.0})
            top, bottom = _faces(code)
            hd, z1, z2 = partial_values(plain)
            rows += [(cls, plain, t,
                      float(partial_uniform_real_time(t, hd, z1, z2, top, bottom)))
                     for t in PARTIAL_TIMES]
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        for cls, values, t, p in rows:
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            w.writerow([cls, text, repr(t), repr(float(p))])


# ---- The fully penetrating members for the benches ---------------------------------------


def _full_bench_curve(code):
    def curve(values, times):
        kernel = full_member_kernel(code, {k: float(v) for k, v in values.items()})
        return [talbot(kernel, t) for t in times]
    return curve


# The fully penetrating members of the two-zone and no-storage family with
# constant, F-type or no storage, and those of the fractured-well descriptors in
# circles and two zones whose rows are the shared descriptor rows (their
# dimensionless codes those of FractureDescriptorRows.h): the infinite- and
# finite-conductivity fractures in circles and the infinite-conductivity and
# finite-conductivity fractures in two infinite zones (the finite-conductivity
# fracture in a closed circle on its own list is fracturechecks.py's).
for _letters in ("DEKAA", "DEKBA", "DAAAA", "DAKAA", "DAKBA", "DEAAA", "CEKAA", "CEKBA", "CAAAA",
                 "CAKAA", "CAKBA", "CEAAA", "BEKAA", "BEKBA", "BAAAA", "BAKBA", "BEAAA"):
    for _storage in "ABF":
        # "AAAAABAAAA" is also the finite-conductivity root's code, on its own
        # list (oracles.fractures): that transcription stays.
        CURVES.setdefault("AAAA" + _storage + _letters,
                          _full_bench_curve("AAAA" + _storage + _letters))

# ---- Tables -------------------------------------------------------------------------------

_ZONES = {"zones": 2, "RD": 3.0, "M": 2.5, "eta": 0.4}


def _res(code, values):
    outer = {"AA": "inf", "KA": "closed", "KB": "open"}[code[7:9]]
    res = {"zones": 2 if code[6] == "E" else 1, "outer": outer, "reD": values.get("9.8")}
    if res["zones"] == 2:
        res.update({"RD": values["18.4"], "M": values["50.9"], "eta": values["25.6"]})
    return res


def full_member_kernel(code, values):
    """pwD(s) of a fully penetrating member of the two-zone and no-storage family."""
    res = _res(code, values)
    cd = values.get("9.1", 0.0)
    skin = values["17.2"]
    law = (values["60.8"], values["60.9"]) if code[4] == "B" else None
    if code[5] == "B":
        return finite_kernel(values["60.12"], res, cd, skin, law)
    return uniform_kernel_double(0.0 if code[5] == "D" else READ_POINT, res, cd, skin, law)


MPY5_CASES = [
    # code, values
    ("AAAAFDAKAA", {"17.2": 0.0, "9.8": 6.0}),
    ("AAAAFDAKBA", {"17.2": 0.0, "9.8": 6.0}),
    ("AAAAFDEKAA", {"17.2": 0.2, "18.4": 3.0, "50.9": 2.5, "25.6": 0.4, "9.8": 12.0}),
    ("AAAAFDEKBA", {"17.2": 0.2, "18.4": 3.0, "50.9": 2.5, "25.6": 0.4, "9.8": 12.0}),
    ("AAAAFDEAAA", {"17.2": 0.2, "18.4": 3.0, "50.9": 0.4, "25.6": 2.0}),
    ("AAAAFCAKAA", {"17.2": 0.0, "9.8": 6.0}),
    ("AAAAFCEKBA", {"17.2": 0.2, "18.4": 3.0, "50.9": 2.5, "25.6": 0.4, "9.8": 12.0}),
    ("AAAAFCEAAA", {"17.2": 0.2, "18.4": 3.0, "50.9": 0.4, "25.6": 2.0}),
    ("AAAAACEKAA", {"9.1": 0.5, "17.2": 0.3, "18.4": 3.0, "50.9": 2.5, "25.6": 0.4,
                    "9.8": 12.0}),
    ("AAAABDEKAA", {"9.1": 0.5, "17.2": 0.3, "60.8": 2.0, "60.9": 1.0, "18.4": 3.0,
                    "50.9": 2.5, "25.6": 0.4, "9.8": 12.0}),
    ("AAAAFBAKAA", {"17.2": 0.0, "60.12": 2.0, "9.8": 6.0}),
    ("AAAAFBAKBA", {"17.2": 0.0, "60.12": 2.0, "9.8": 6.0}),
    ("AAAAFBEKAA", {"17.2": 0.2, "60.12": 5.0, "18.4": 3.0, "50.9": 2.5, "25.6": 0.4,
                    "9.8": 12.0}),
    ("AAAAFBEAAA", {"17.2": 0.2, "60.12": 5.0, "18.4": 3.0, "50.9": 0.4, "25.6": 2.0}),
]
MPY5_TIMES = ["0.01", "1", "100", "10000"]


def _cell(values):
    return " ".join(f"{k}={v!r}" for k, v in values.items())


def write_mpy5_table():
    path = os.path.join(FAMILIES, "ModelMPY5", "tests", "data")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "fracture_reservoirs.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for code, values in MPY5_CASES:
            kernel = full_member_kernel(code, values)
            for t in MPY5_TIMES:
                w.writerow([code, _cell(values), t, repr(float(talbot(kernel, float(t))))])
                out.flush()


# The partially opened uniform-flux fractures without storage in a laterally
# infinite layer, each top and bottom: (code, hD, z1, z2).
MPY6_CASES = [
    ("AAAAFHAAAAA", 2.0, 0.5, 1.5),
    ("AAAAFHAAAAA", 8.0, 1.0, 2.0),
    ("AAAAFHAAAAB", 2.0, 0.5, 1.5),
    ("AAAAFHAAAAC", 3.0, 0.4, 1.4),
    ("AAAAFHAAAAD", 3.0, 0.4, 1.4),
]
MPY6_TIMES = ["0.001", "0.1", "10", "1000", "100000"]


def write_mpy6_table():
    path = os.path.join(FAMILIES, "ModelMPY6", "tests", "data")
    os.makedirs(path, exist_ok=True)
    faces = {"A": ("N", "N"), "B": ("P", "P"), "C": ("N", "P"), "D": ("P", "N")}
    with mp.workdps(20), open(os.path.join(path, "source_functions.csv"), "w",
                              newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for code, hd, z1, z2 in MPY6_CASES:
            top, bottom = faces[code[10]]
            values = {"17.2": 0.0, "51.1": z1, "51.2": z2, "51.3": (z2 - z1) / hd}
            for t in MPY6_TIMES:
                p = partial_uniform_real_time(t, hd, z1, z2, top, bottom)
                w.writerow([code, _cell(values), t, repr(float(p))])
                out.flush()


def write_tables():
    write_mpy6_table()
    write_mpy5_table()


# A drawdown of the infinite-conductivity fracture in a closed circle for the
# stand-in's fit test: 2000 h at 20 m3/d, k 0.05 um2, S 0.5, C 0.5 m3/MPa, the
# half-length 50 m and the circle 500 m away (the frame of fractures.py's
# circle drawdown). Its variables are TModelMPY4's: k, S, C, xf, the radius.
DRAWDOWN_X = [0.05, 0.5, 0.5, 50.0, 500.0]


def write_drawdown():
    from .fractures import DRAWDOWN_BASIC as b, DRAWDOWN_HOURS
    from .homogeneous import write_drawdown as write_drawdown_file
    k, skin, c, xf, re = DRAWDOWN_X
    c0t = 3.6 * k / (b["phi"] * b["miu"] * b["Ct"] * xf ** 2)
    c0p = k * b["h"] / (0.001842 * b["miu"] * b["B"])
    cd = c / (2 * math.pi * b["phi"] * b["Ct"] * b["h"] * xf ** 2)
    res = {"zones": 1, "outer": "closed", "reD": re / xf}
    kernel = uniform_kernel_double(READ_POINT, res, cd, skin)
    rate, p_init = 20.0, 30.0
    t = [10 ** (-3 + i * (math.log10(DRAWDOWN_HOURS) + 3) / 90) for i in range(91)]
    pd = [talbot(kernel, c0t * x) for x in t]
    data = {"BasicPar": b, "x": DRAWDOWN_X, "values": {"9.1": cd, "17.2": skin, "9.8": re / xf},
            "C0t": c0t, "C0p": c0p, "Flow_Period_Time": [DRAWDOWN_HOURS],
            "Flow_Period_Rate": [rate], "Pinitial": p_init,
            "t": [0.0] + t, "p": [p_init] + [p_init - rate * v / c0p for v in pd]}
    write_drawdown_file("infinite_conductivity_circle_drawdown.json", data)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["drawdown"]:
        write_drawdown()
    elif sys.argv[1:] == ["partial"]:
        write_partial_table()
    else:
        write_tables()
