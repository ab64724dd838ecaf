"""A NumPy/SciPy reference of the matching residuals for the homogeneous model
with storage and skin, written from their definition, for the matching tests'
reference values (make_references.py) and for bench/run-match.

Everything is in the program's internal units: k in um2, C in m3/MPa, times in h,
pressures in MPa, rates in m3/d. The model is the homogeneous kernel
1 / (s (u K1(u)/K0(u) + CD s)), u = sqrt(s) e^-S, inverted by the fourteen-term
Stehfest sum (the program's count for this model), superposed over the rate history; the residuals are the textbook
ones: (dp_model - dp) / rms(dp) and ln(dp'_model / dp'), both derivatives by the
+-0.1 log-cycle Bourdet window on the points' elapsed times.
"""
from fractions import Fraction
from math import factorial

import numpy as np
from scipy.special import k0e, k1e

LN2 = np.log(2.0)
TERMS = 14


def stehfest_weights(n):
    """The Stehfest weights V_1..V_n from their definition, in exact fractions."""
    half = n // 2
    out = []
    for i in range(1, n + 1):
        total = Fraction(0)
        for k in range((i + 1) // 2, min(i, half) + 1):
            total += Fraction(k**half * factorial(2 * k),
                              factorial(half - k) * factorial(k) * factorial(k - 1)
                              * factorial(i - k) * factorial(2 * k - i))
        out.append(float((-1) ** (half + i) * total))
    return np.array(out)


WEIGHTS = stehfest_weights(TERMS)


class Well:
    def __init__(self, phi=0.1, mu=1.0, ct=1e-3, b=1.2, rw=0.1, h=10.0, q=50.0):
        self.phi, self.mu, self.ct, self.b, self.rw, self.h, self.q = phi, mu, ct, b, rw, h, q

    def time_factor(self, k):
        """tD per hour."""
        return 3.6 * k / (self.phi * self.mu * self.ct * self.rw**2)

    def pressure_factor(self, k):
        """pD per MPa."""
        return k * self.h / (0.001842 * abs(self.q) * self.mu * self.b)

    def storage(self, c):
        """CD of the storage C."""
        return c / (2 * np.pi * self.phi * self.ct * self.h * self.rw**2)


def pd(td, cd, skin):
    """Stehfest (TERMS terms) inversion of the homogeneous kernel; 0 where tD <= 0."""
    td = np.asarray(td, float)
    out = np.zeros_like(td)
    pos = td > 0
    a = LN2 / td[pos]
    s = a[:, None] * np.arange(1, TERMS + 1)[None, :]
    u = np.sqrt(s) * np.exp(-skin)
    f = 1.0 / (s * (u * k1e(u) / k0e(u) + cd * s))
    out[pos] = a * (f @ WEIGHTS)
    return out


def superpose(x, hist_t, hist_q, tf, qref, pd_of):
    """R(x) over the rate history (times h and rates m3/d from index 0 here;
    hist_q[i] the rate of the period ending at hist_t[i])."""
    x = np.asarray(x, float)
    args, weights, owner = [x], [np.full(x.shape, hist_q[0] / qref)], [np.arange(x.size)]
    for i in range(1, len(hist_t)):
        start = hist_t[i - 1] * tf
        on = x > start
        args.append(x[on] - start)
        weights.append(np.full(on.sum(), (hist_q[i] - hist_q[i - 1]) / qref))
        owner.append(np.nonzero(on)[0])
    values = pd_of(np.concatenate(args)) * np.concatenate(weights)
    return np.bincount(np.concatenate(owner), weights=values, minlength=x.size)


class WindowDerivative:
    """The Bourdet derivative dy/dx with a +-0.1 log-cycle window (factors 1.2589
    and 1/1.2589), one-sided quotients rescaled at the ends and D[0] = D[1]. The
    indices depend on x only and are found once."""

    def __init__(self, x):
        self.x = x = np.asarray(x, float)
        n = self.n = x.size
        up = 1.2589
        lo = 1 / up

        def below(i):
            l = i - 1
            while l > 0 and not x[l] <= lo * x[i]:
                l -= 1
            return l

        def above(i):
            r = i + 1
            while r < n - 1 and not x[r] >= up * x[i]:
                r += 1
            return r

        a = next((i for i in range(1, n) if x[i] >= up * x[0]), n - 1)
        b = next((i for i in range(n - 2, -1, -1) if x[i] <= lo * x[n - 1]), 0)
        self.a, self.b = a, b
        self.mid = np.arange(a, b + 1)
        self.lmid = np.array([below(i) for i in self.mid], int)
        self.rmid = np.array([above(i) for i in self.mid], int)
        self.left = np.arange(0, a)
        self.rleft = np.array([above(i) for i in self.left], int)
        self.right = np.arange(b + 1, n)
        self.lright = np.array([below(i) for i in self.right], int)
        ja = min(a + 1, n - 1)
        while ja < n - 1 and not x[ja] >= up * x[a]:
            ja += 1
        ib = max(b - 1, 0)
        while ib > 0 and not x[ib] <= lo * x[b]:
            ib -= 1
        self.ja0, self.ib = ja, ib

    def __call__(self, y):
        x, n, a, b = self.x, self.n, self.a, self.b
        d = np.zeros(n)
        d[self.mid] = (y[self.rmid] - y[self.lmid]) / (x[self.rmid] - x[self.lmid])
        ja = self.ja0
        while ja < n - 1 and y[ja] == y[a]:
            ja += 1
        ib = self.ib
        left_den, right_den = y[a] - y[ja], y[b] - y[ib]
        if y[b] == y[ib]:
            left_den = right_den = 0.001
        sl = (x[a] - x[ja]) * d[a] / left_den
        sr = (x[b] - x[ib]) * d[b] / right_den
        d[self.left] = sl * (y[self.rleft] - y[self.left]) / (x[self.rleft] - x[self.left])
        d[self.right] = sr * (y[self.right] - y[self.lright]) / (x[self.right] - x[self.lright])
        d[0] = d[1]
        return d


class Buildup:
    """The textbook residuals of a period's points against the homogeneous model."""

    def __init__(self, well, hist_t, hist_q, t, x, dp, start, weights=(1.0, 1.0)):
        self.well, self.start = well, start
        self.hist_t, self.hist_q = np.asarray(hist_t, float), np.asarray(hist_q, float)
        self.t, self.x, self.dp = (np.asarray(v, float) for v in (t, x, dp))
        self.window = WindowDerivative(self.x)
        self.data_derivative = self.x * self.window(self.dp)
        self.weights = weights

    def changes(self, k, skin, c):
        w = self.well
        tf, pf, cd = w.time_factor(k), w.pressure_factor(k), w.storage(c)
        t0 = self.hist_t[0]
        x = np.append(tf * (self.t - t0), tf * (self.start - t0))
        r = superpose(x, self.hist_t, self.hist_q, tf, abs(w.q), lambda td: pd(td, cd, skin))
        return np.abs(r[:-1] - r[-1]) / pf

    def residuals(self, k, skin, c):
        m = self.changes(k, skin, c)
        dm = self.x * self.window(m)
        dd = self.data_derivative
        with np.errstate(all="ignore"):
            ok = (self.dp > 0) & (m > 0) & (dd > 0) & (dm > 0) & np.isfinite(m) & np.isfinite(dm)
            rp = np.where(ok, self.weights[0] * np.log(np.where(ok, m / self.dp, 1.0)), 0.0)
            rd = np.where(ok, self.weights[1] * np.log(np.where(ok, dm / dd, 1.0)), 0.0)
        return np.concatenate([rp, rd])


class Scale:
    """The engine's scaled variable of a parameter with bounds [lo, hi]."""

    def __init__(self, lo, hi):
        self.lo, self.hi, self.log = lo, hi, lo > 0 and hi > 10 * lo

    def to_unit(self, v):
        if self.log:
            return np.log(v / self.lo) / np.log(self.hi / self.lo)
        return (v - self.lo) / (self.hi - self.lo)

    def from_unit(self, u):
        if self.log:
            return self.lo * (self.hi / self.lo) ** u
        return self.lo + u * (self.hi - self.lo)
