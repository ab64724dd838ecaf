"""erfcx and the changing-storage laws, in their defining forms."""
import mpmath as mp


def erfcx(x):
    return mp.exp(x * x) * mp.erfc(x)


def multiplier(kind, cphi, alpha, cd, s):
    """1 + CD s^2 p_phi(s): F p_phi = CphiD (1/s - 1/(s + 1/tau)), H CphiD erfcx(tau s/2)/s,
    tau = |CphiD| CD alphaD (CphiD, CD and alphaD are real numbers)."""
    tau = abs(cphi) * cd * alpha
    if kind == "F":
        pphi = cphi * (1 / s - 1 / (s + 1 / tau)) if tau != 0 else cphi / s
    else:
        pphi = cphi * erfcx(tau * s / 2) / s
    return 1 + cd * s * s * pphi


def early_late(kind, s, c, alpha, c0):
    """The changing-storage factor on the tD base: r = (C - C0) alpha/(C C0), F: 1 +
    s C r/(alpha s + 1); H: r divided by 2/sqrt(pi), 1 + erfcx(alpha s/2) s C r."""
    if c == c0:
        return mp.mpf(1)
    if kind == "F":
        r = (c - c0) * alpha / (c * c0)
        return 1 + s * c * r / (alpha * s + 1)
    r = (c - c0) * alpha / ((2 / mp.sqrt(mp.pi)) * c * c0)
    return 1 + erfcx(alpha * s / 2) * s * c * r
