"""Reference curves of the changing-storage laws over their change, for
measuring the program's inversion there, transcribed independently of the C++:

- the homogeneous well with storage CD and skin S on the effective radius,
  1/(s (u K1(u)/K0(u) + CD s)), u = sqrt(s) e^-S, K0 and K1 for |u| > 3
  by the trapezoidal rule on their integrals int_0^inf exp(-u cosh x)
  cosh(nu x) dx (exponentially accurate for Re u > 0, many times faster than
  mpmath's besselk at the moderate arguments of early times), mpmath's besselk
  elsewhere, times a law's factor in
  its defining form (storage.py): the early/late factor (Ca, alpha) or the
  amplitude multiplier (CphiD, alphaD), F or H;
- pD and its log derivative tD dpD/dtD = tD L^-1[s F(s)] (pD(0) = 0), each
  inverted by de Hoog's method at 30 digits, and checked by a second method:
  Talbot's at 30 digits for the F law (its pole at s = -1/tau lies inside the
  contour) and mpmath's Stehfest at 40 digits on the real axis for the H law
  (erfcx grows without bound on the left of Talbot's contour).

`python3 -m oracles.storage_inversion` (run from tools/) writes the table of the
common composition's storage-inversion test: every case of CASES at the times
around its storage change.
"""
import csv
import os

import mpmath as mp

from .inversion import over_times
from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "model", "families", "common", "tests", "data",
                     "storage_inversion.csv")

DPS = 30


def k0_k1(u):
    """K0(u), K1(u) for Re u > 0: the trapezoidal rule, its error exp(-2 pi d/h)
    for the strip d = pi/2 - |arg u| where the integrand stays analytic and
    decaying, with h = min(1/32, d/16, 1/(4 sqrt|u|)) (the last for the
    integrand's width at large |u|), until the terms fall below the working
    precision of the sum (Stehfest's check runs at over a hundred digits, its
    weights as large); mpmath's besselk within 0.05 of the imaginary axis."""
    d = mp.pi / 2 - abs(mp.arg(u))
    if d < mp.mpf("0.05"):
        return mp.besselk(0, u), mp.besselk(1, u)
    h = min(mp.mpf(1) / 32, d / 16, 1 / (4 * mp.sqrt(abs(u))))
    k0 = k1 = mp.exp(-u) / 2
    x = h
    while True:
        e = mp.exp(-u * mp.cosh(x))
        k0 += e
        k1 += e * mp.cosh(x)
        if abs(e) * mp.cosh(x) < abs(k0) * mp.eps:
            return k0 * h, k1 * h
        x += h


def root_kernel(cd, skin, omega=None, lam=None):
    """The well; with omega and lambda in the pseudo-steady dual-porosity medium
    (u = sqrt(s f(s)) e^-S, f = (lambda + omega (1 - omega) s)/(lambda + (1 - omega) s))."""
    cd, face = mp.mpf(cd), mp.exp(-mp.mpf(skin))

    def f(s):
        if omega is None:
            u = mp.sqrt(s) * face
        else:
            w, l = mp.mpf(omega), mp.mpf(lam)
            u = mp.sqrt(s * (l + w * (1 - w) * s) / (l + (1 - w) * s)) * face
        if abs(u) > 3:
            k0, k1 = k0_k1(u)
        else:
            k0, k1 = mp.besselk(0, u), mp.besselk(1, u)
        return 1 / (s * (u * k1 / k0 + cd * s))
    return f


def laplace(law, kind, cd, skin, first, second, medium=()):
    """The well's Laplace pressure on the tD base: law "early/late" (first Ca,
    second alpha) or "amplitude" (first CphiD, second alphaD), kind "F" or "H";
    medium () homogeneous or (omega, lambda) the dual-porosity one."""
    well = root_kernel(cd, skin, *medium)
    cd, first, second = mp.mpf(cd), mp.mpf(first), mp.mpf(second)
    if law == "early/late":
        return lambda s: well(s) * early_late(kind, s, cd, second, first)
    return lambda s: well(s) * multiplier(kind, first, second, cd, s)


def _invert(f, t, method, dps):
    with mp.workdps(dps):
        return mp.invertlaplace(f, mp.mpf(t), method=method)


def point(f, t, method="dehoog"):
    """(pD, tD dpD/dtD) at t by one method: "dehoog" (30 digits), "talbot" (30
    digits) or "stehfest" (40 digits, the real axis only)."""
    dps = 40 if method == "stehfest" else DPS
    p = _invert(f, t, method, dps)
    d = _invert(lambda s: s * f(s), t, method, dps) * t
    return float(p), float(d)


def check_method(kind):
    """The second method of a law's kind."""
    return "talbot" if kind == "F" else "stehfest"


def curve(f, times, method="dehoog"):
    """[(pD, tD dpD/dtD)] at the times (a pool of three processes)."""
    return over_times(lambda t: point(f, t, method), times)


# ---- The test table -------------------------------------------------------------------

# (law, kind, CD, S, first, second): the early/late law at storage ratios CD/Ca
# from 1/10 (a storage that shrinks as the well fills) to 1000 and skins -3 to
# 5, the amplitude law with a storage that grows and one that shrinks.
CASES = [
    (law, kind, cd, skin, first, second)
    for kind in ("F", "H")
    for law, cd, skin, first, second in (
        ("early/late", 100, 0, 1, 100),      # CD/Ca 100
        ("early/late", 100, 0, 0.1, 100),    # CD/Ca 1000
        ("early/late", 100, 5, 50, 100),     # CD/Ca 2
        ("early/late", 100, -3, 1, 100),     # CD/Ca 100, a negative skin
        ("early/late", 10, 2, 100, 100),     # CD/Ca 1/10
        ("amplitude", 100, 0, 0.2, 0.05),    # factor 21 early
        ("amplitude", 100, 2, -0.2, 1.25),   # factor 0.2 early
        # Changes long after the wellbore storage has ended (it ends near tD 6e3):
        # the pressure steps between CD/Ca times the constant-storage curve and
        # that curve within a narrow span of log time.
        ("early/late", 100, 0, 1, 1e4),      # CD/Ca 100 at tD 1e4
        ("early/late", 100, 0, 1, 1e6),      # CD/Ca 100 at tD 1e6
        ("early/late", 100, 0, 1000, 1e4),   # CD/Ca 1/10 at tD 1e4
        ("early/late", 100, 0, 1000, 1e6),   # CD/Ca 1/10 at tD 1e6
        ("amplitude", 100, 0, 1e4, 0.01),    # factor 101 early, tau 1e4
        ("amplitude", 100, 0, -50, 2),       # factor 0.5 early, tau 1e4
    )
]


def change_times(law, kind, cd, first, second):
    """Times around the storage change of a case: a tenth of its time tau to a
    thousand tau, four a decade."""
    tau = second if law == "early/late" else abs(first) * cd * second
    return [tau * 10 ** (k / 4) for k in range(-4, 13)]


def write():
    os.makedirs(os.path.dirname(TABLE), exist_ok=True)
    with open(TABLE, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["law", "kind", "CD", "S", "first", "second", "tD", "pD", "dpD"])
        for law, kind, cd, skin, first, second in CASES:
            f = laplace(law, kind, cd, skin, first, second)
            times = change_times(law, kind, cd, first, second)
            points = curve(f, times)
            checks = curve(f, times[::4], check_method(kind))
            for (p, d), (pc, dc) in zip(points[::4], checks):
                assert abs(p / pc - 1) < 1e-12 and abs(d - dc) < 1e-10 * max(abs(d), p), (
                    law, kind, cd, skin)
            for t, (p, d) in zip(times, points):
                w.writerow([law, kind, cd, skin, first, second, repr(t), repr(p), repr(d)])


if __name__ == "__main__":
    write()
