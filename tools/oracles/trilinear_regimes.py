"""The trilinear closed forms of the finite-conductivity fracture (TModel1215,
1216 and 1221 and their changing-storage twins 1235, 1255, 1236, 1256, 1241
and 1261), written out on their own, and the flow regimes their wellbore
pressure passes through.

A regime is read from the slope of the log derivative t dpD/dt on log-log
axes: 1 wellbore storage, 1/2 linear flow, 1/4 bilinear flow, 0 radial flow.
The kernels are inverted by mpmath (Talbot's contour; Stehfest at the working
precision for the H-type storage, whose exp(m^2) erfc(m) loses its digits on
the contour), the log derivative by a central difference in ln t.

The kernels, with alpha = sqrt(s + sqrt(s)) in a single-porosity formation and
u = sqrt(s f(s)), beta = sqrt(u^2 + u) in a dual-porosity one (f the
pseudo-steady transfer function, omega from the adsorption constants a and b
for the adsorption members):

    psi^2 = (2/CfD) alpha / (1 + Sf alpha) + eta s
    psi^2 = (2/CfD) beta / (1 + 2 Sf beta / pi) + eta s
    p = pi / (s (pi CD s + CfD psi tanh psi))

the fracture's own storage eta on s in both, as the program has it. The
pressure-sensitive members' pwD = -ln((1 - gamma pD)^2) / (2 gamma), gamma
raised to 1e-5.
"""
import math

import mpmath as mp

PI = mp.mpf("3.1415926")

STORAGE, LINEAR, BILINEAR, RADIAL = 1.0, 0.5, 0.25, 0.0


def transfer(s, lam, omega):
    """The pseudo-steady transfer function f(s)."""
    return (omega * (1 - omega) * s + lam) / ((1 - omega) * s + lam)


def adsorption_omega(a, b):
    """The storativity ratio of the adsorption members: 1 / (1 + 0.004 X / 0.8),
    X = 1 + 2.3 a b / (0.004 (1 + a)^2)."""
    x = 1 + 2.3 * a * b / (0.004 * (1 + a) ** 2)
    return 1 / (1 + 0.004 * x / 0.8)


def fracture(s, cd, cfd, psi):
    return PI / (s * (PI * cd * s + cfd * psi * mp.tanh(psi)))


def single_porosity(cd, sf, cfd, eta):
    def laplace(s):
        alpha = mp.sqrt(s + mp.sqrt(s))
        return fracture(s, cd, cfd, mp.sqrt(2 / mp.mpf(cfd) * alpha / (1 + sf * alpha) + eta * s))
    return laplace


def dual_porosity(cd, sf, cfd, eta, lam, omega):
    def laplace(s):
        u = mp.sqrt(s * transfer(s, lam, omega))
        beta = mp.sqrt(u * u + u)
        return fracture(s, cd, cfd,
                        mp.sqrt(2 / mp.mpf(cfd) * beta / (1 + 2 * sf * beta / PI) + eta * s))
    return laplace


def early_late_factor(kind, s, cd, alpha, c0):
    """The single-porosity twins' changing storage on the tD base: C = CD, the
    second storage C0, its time alpha."""
    if cd == c0:
        return 1
    if kind == "F":
        r = (cd - c0) * alpha / (cd * c0)
        return 1 + s * cd * r / (alpha * s + 1)
    r = (cd - c0) * alpha / (2 / mp.sqrt(mp.pi) * cd * c0)
    m = alpha * s / 2
    return 1 + mp.exp(m * m) * mp.erfc(m) * s * cd * r


def amplitude_factor(kind, s, cd, a, t):
    """The dual-porosity and adsorption twins' changing storage of amplitude A
    and time T."""
    if kind == "F":
        w = abs(a) * cd * t
        e = a * (1 / s - (1 / (s + 1 / w) if w != 0 else 0))
        return 1 + cd * s * s * e
    m = t * cd * abs(a) * s / 2
    return 1 + cd * a * s * mp.exp(m * m) * mp.erfc(m)


# The members by class: their medium, storage law and whether they are
# pressure-sensitive.
MEMBERS = {
    "TModel1215": ("single", None, True),
    "TModel1235": ("single", "F", True),
    "TModel1255": ("single", "H", True),
    "TModel1216": ("dual", None, True),
    "TModel1236": ("dual", "F", True),
    "TModel1256": ("dual", "H", True),
    "TModel1221": ("adsorption", None, False),
    "TModel1241": ("adsorption", "F", False),
    "TModel1261": ("adsorption", "H", False),
}

# Their dimensionless values where a case leaves them out, as the program
# starts them.
DEFAULTS = {"CD": 10.0, "Sf": 0.1, "CfD": 10.0, "eta": 0.0, "lambda": 0.01, "omega": 0.1,
            "a": 0.5, "b": 0.5, "gamma": 1e-5, "C0": 20.0, "alpha": 10.0, "A": -0.2,
            "T": 1000.0}


def member(cls, **given):
    """(laplace, gamma, method) of a member at the given values."""
    medium, law, sensitive = MEMBERS[cls]
    v = dict(DEFAULTS, **given)
    if medium == "single":
        base = single_porosity(v["CD"], v["Sf"], v["CfD"], v["eta"])
    else:
        omega = v["omega"] if medium == "dual" else adsorption_omega(v["a"], v["b"])
        base = dual_porosity(v["CD"], v["Sf"], v["CfD"], v["eta"], v["lambda"], omega)
    if law is None:
        laplace = base
    elif medium == "single":
        def laplace(s):
            return base(s) * early_late_factor(law, s, v["CD"], v["alpha"], v["C0"])
    else:
        def laplace(s):
            return base(s) * amplitude_factor(law, s, v["CD"], v["A"], v["T"])
    return laplace, (v["gamma"] if sensitive else None), ("stehfest" if law == "H" else "talbot")


def pressure_and_log_derivative(laplace, t, gamma=None, method="talbot"):
    """(pwD, t dpwD/dt) at t."""
    dps, h = (50, mp.mpf("1e-3")) if method == "stehfest" else (30, mp.mpf("1e-4"))
    with mp.workdps(dps):
        t = mp.mpf(t)
        p, up, down = (mp.invertlaplace(laplace, t * mp.exp(k * h), method=method)
                       for k in (0, 1, -1))
        d = (up - down) / (2 * h)
        if gamma is not None:
            g = max(gamma, 1e-5)
            d = d / (1 - g * p)
            p = -mp.log((1 - g * p) ** 2) / (2 * g)
        return float(p), float(d)


def log_times(first=-3, last=8, per_decade=5):
    return [10.0 ** (first + k / per_decade) for k in range((last - first) * per_decade + 1)]


def slopes(times, derivatives):
    """The slope of the log derivative between its neighbours, [(t, slope)];
    None where the derivative is not positive (a pressure-sensitive curve past
    gamma pD = 1)."""
    out = []
    for i in range(1, len(times) - 1):
        lo, hi = derivatives[i - 1], derivatives[i + 1]
        if lo <= 0 or hi <= 0:
            out.append((times[i], None))
            continue
        out.append((times[i], math.log(hi / lo) / math.log(times[i + 1] / times[i - 1])))
    return out


def longest_span(slope_curve, target, tolerance=0.05):
    """The longest run, in decades of t, over which the slope stays within
    tolerance of target."""
    best, start = 0.0, None
    for t, value in slope_curve:
        if value is not None and abs(value - target) <= tolerance:
            start = t if start is None else start
            best = max(best, math.log10(t / start))
        else:
            start = None
    return best
