"""Gauge records of the families gauges.py does not model, from the physics of
the independent solutions beside it, never from the program's model code:

    channel      the finite wellbore between two parallel sealing faults d1 and
                 d2 away, its images summed by the strip's modes (images.py),
                 inverted by the fixed Talbot method;
    rectangle    the finite wellbore inside four sealing faults: d1 above and d2
                 below the well, d3 to its left and d4 to its right, its images
                 summed by the strip's modes across the rows (images.py),
                 inverted by the fixed Talbot method;
    doubleperm   two layers of equal thickness h/2 and permeabilities k1, k2
                 with cross-flow (doubleperm.py: kappa = k1 / (k1 + k2), omega
                 the first layer's share of the storativity), tD and pD on the
                 layers' mean permeability;
    composite    a radial composite of two zones: the inner of permeability k
                 to the radius R, the outer of mobility and diffusivity M and
                 eta times the inner's; pressure and flux continuous at R, the
                 outer zone unbounded, solved in complex double precision with
                 scaled Bessel functions and inverted by the fixed Talbot
                 method (composite.py's N-zone system at 15 digits, much
                 slower, gives the same pwD: test_family_gauges.py);
    horizontal   the uniform-flux horizontal well of length L at the elevation
                 zw (a fraction of h) between two no-flow faces, kh and kv,
                 by its source functions in real time (slabwell.py); tD on kh;
    partial      the vertical well open over b h from the depth ht below the
                 top of a layer with no-flow faces, kh and kv (partial.py's
                 vertical series of the finite-radius interval); tD on kh.
    horizontal_fracture
                 the well producing through a horizontal disc fracture of
                 radius rf in a layer of thickness h with no-flow faces, its
                 vertical modes summed at the working precision
                 (horizontal.py), the skin a drop at the fracture, inverted by
                 sixteen Gaver-Stehfest terms at 24 digits; tD and CD on rf.
                 With "CphiD" and "alphaD", the exponential (F) changing
                 storage on top: the pressure of phase redistribution
                 CphiD (1 - e^(-tD/tau)), tau = |CphiD| CD alphaD, through the
                 wellbore storage, which multiplies the constant-storage
                 pressure by 1 + CD CphiD s/(1 + tau s); with "storage": "H"
                 the error-function storage, CphiD erf(tD/tau), whose image
                 CphiD e^(z^2) erfc(z)/s (z = tau s/2) makes the factor
                 1 + CD CphiD s e^(z^2) erfc(z).

Skin in the effective-radius form (the well of radius rw e^-S), except where
a solution takes it otherwise: the horizontal well's S / (2 LD) and the
partial well's drop for S >= 0 (their own modules say so). Storage, the
superposition over the rate history and the gauge's noise as in gauges.py
(its units: k in um2, lengths in m, t in h, p in MPa, C in m3/MPa).
"""
import math

import mpmath as mp
import numpy as np

from scipy.special import ive, kve

from . import doubleperm, gauges, horizontal, images, lowvelocity, partial, slabwell

MODELS = ("channel", "rectangle", "doubleperm", "composite", "horizontal", "partial",
          "horizontal_fracture")


def _scale(case):
    """The permeability the dimensionless time and pressure are taken on."""
    model = case["model"]
    if model == "doubleperm":
        return 0.5 * (case["k1"] + case["k2"])
    if model in ("horizontal", "partial"):
        return case["kh"]
    return case["k"]


def _storage(case):
    well = case["well"]
    return case.get("C", 0.0) / (2 * math.pi * well["phi"] * well["Ct"] * well["h"] *
                                 well["rw"]**2)


def _talbot(f, tds):
    out = []
    with mp.workdps(15):
        for td in tds:
            out.append(float(mp.re(mp.invertlaplace(f, mp.mpf(float(td)), method="talbot"))))
    return np.array(out)


def two_zone(cd, skin, mobility, eta, radius):
    """pwD(s) of the two-zone composite at an array of complex s: the inner zone
    A I0(q1 r) + B K0(q1 r) from the well face e^-S to the radius R (well radii),
    the outer D K0(q2 r), q1 = sqrt(s), q2 = sqrt(s / eta); each function
    divided by its value where it is largest in its zone, so that the system
    stays scaled however large q r grows."""
    face = math.exp(-skin)

    def f(values):
        out = np.empty(len(values), dtype=complex)
        for n, s in enumerate(values):
            q1, q2 = np.sqrt(s), np.sqrt(s / eta)
            # I0(q1 r) / I0(q1 R) and K0(q1 r) / K0(q1 a), and their r-derivatives.
            def inner(r):
                gi = np.exp(q1.real * (r - radius)) / ive(0, q1 * radius)
                gk = np.exp(-q1 * (r - face)) / kve(0, q1 * face)
                return (ive(0, q1 * r) * gi, kve(0, q1 * r) * gk,
                        q1 * ive(1, q1 * r) * gi, -q1 * kve(1, q1 * r) * gk)
            i0a, k0a, i1a, k1a = inner(face)
            i0r, k0r, i1r, k1r = inner(radius)
            m = np.array([[i0a, k0a, 0, -1],
                          [-face * i1a, -face * k1a, 0, cd * s],
                          [i0r, k0r, -1, 0],
                          [i1r, k1r, mobility * q2 * kve(1, q2 * radius) / kve(0, q2 * radius),
                           0]], dtype=complex)
            rhs = np.array([0, 1 / s, 0, 0], dtype=complex)
            out[n] = np.linalg.solve(m, rhs)[3]
        return out
    return f


def _horizontal_fracture(case, hours):
    """pwD of the horizontal fracture at the elapsed times (h): tD and CD on the
    fracture's radius rf, hD = h / rf."""
    well = case["well"]
    rf, h = case["rf"], well["h"]
    tf = gauges.TIME_UNIT * case["k"] / (well["phi"] * well["miu"] * well["Ct"] * rf**2)
    cd = case.get("C", 0.0) / (2 * math.pi * well["phi"] * well["Ct"] * h * rf**2)
    kernel = horizontal.fracture_kernel(cd, case.get("skin", 0.0), h / rf)
    if "CphiD" in case:
        cphi = mp.mpf(case["CphiD"])
        tau = abs(cphi) * cd * mp.mpf(case["alphaD"])
        constant = kernel

        if case.get("storage", "F") == "H":
            def kernel(s):
                z = tau * s / 2
                return constant(s) * (1 + cd * cphi * s * mp.exp(z * z) * mp.erfc(z))
        else:
            def kernel(s):
                return constant(s) * (1 + cd * cphi * s / (1 + tau * s))
    return np.array([float(lowvelocity.invert_fast(kernel, tf * t)) for t in hours])


def step_response(case, hours):
    """pwD of the case at the elapsed times (h)."""
    model = case["model"]
    if model not in MODELS:
        raise ValueError(f"model {model!r}: one of {', '.join(MODELS)}")
    well = case["well"]
    if model == "horizontal_fracture":
        return _horizontal_fracture(case, hours)
    rw, h = well["rw"], well["h"]
    tf = gauges.TIME_UNIT * _scale(case) / (well["phi"] * well["miu"] * well["Ct"] * rw**2)
    tds = tf * np.asarray(hours, dtype=float)
    cd = _storage(case)
    skin = case.get("skin", 0.0)
    if model == "channel":
        return np.array(images.coupled_curve("strip", "NN", [case["d1"] / rw, case["d2"] / rw],
                                             cd, skin, tds))
    if model == "rectangle":
        d = [case[f"d{n}"] / rw for n in (1, 2, 3, 4)]
        return np.array(images.coupled_curve("rectangle", "NNNN", d, cd, skin, tds, layout=1))
    if model == "doubleperm":
        kappa = case["k1"] / (case["k1"] + case["k2"])
        omega, lam = mp.mpf(case["omega"]), mp.mpf(case["lambda"])
        return _talbot(lambda s: doubleperm.well_term(s, omega, kappa, lam, cd, skin), tds)
    if model == "composite":
        f = two_zone(cd, skin, case["M"], case["eta"], case["R"] / rw)
        return np.array([images.talbot(f, td) for td in tds])
    anisotropy = math.sqrt(case["kh"] / case["kv"])
    hd = h / rw * anisotropy
    if model == "horizontal":
        ld = case["L"] / (2 * h) / anisotropy
        zw = case["zw"]
        return np.array([float(p) for p in slabwell.stored_curve("NN", cd, skin, hd, ld, zw,
                                                                 zw + rw / h, list(tds))])
    z1 = case["ht"] / rw * anisotropy
    z2 = z1 + case["b"] * hd
    radius, drop = partial.effective_radius(skin)

    def pw(s):
        s = complex(s)
        p = partial.series(s, hd, z1, z2, "N", "N", radius=radius) + drop
        return mp.mpc(p / (s + s * s * cd * p))
    return _talbot(pw, tds)


def pressure_history(case, times):
    """The clean record p(t) (MPa) by superposition of the step response over
    the rate history."""
    times = np.asarray(times, dtype=float)
    rates = case["rates"]
    steps, before = [], 0.0
    for start, (_, rate) in zip(gauges.period_starts(rates), rates):
        if rate != before:
            steps.append((start, rate - before))
        before = rate
    elapsed = sorted({round(float(t - start), 12) for t in times for start, _ in steps
                      if t > start})
    values = dict(zip(elapsed, step_response(case, elapsed))) if elapsed else {}
    drop = np.zeros_like(times)
    for k, t in enumerate(times):
        for start, change in steps:
            if t > start:
                drop[k] += change * values[round(float(t - start), 12)]
    well = case["well"]
    unit = gauges.PRESSURE_UNIT * well["B"] * well["miu"] / (_scale(case) * well["h"])
    return case["pi"] - unit * drop
