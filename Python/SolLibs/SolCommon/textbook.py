"""The textbook residuals of the program's native matching engine, for the
Python engines when a request asks for them ("Obj_form": "textbook").

At each selected point i, with the measured pressure change y_i and the
model's m_i since the period's start, and the two log derivatives x dp/dx by
the same Bourdet window on the points' elapsed times x:

    r_p,i = w_p ln(m_i / y_i),
    r_d,i = w_d ln(m'_i / y'_i),

both groups on the log-log plot's scale, with the weights w = (w_p, w_d) the
request gives (1 and 1 unless it says otherwise).

A point where any of the four values is not positive or not finite is left
out (both its residuals). The misfit is the sum of the squares; it is
infinite when no point is left, so that a candidate for which the model
gives nothing usable never ranks as a match.

log_derivative is the program's window derivative (points at or beyond
0.1 log cycle on either side, one-sided quotients at the ends scaled to join
the central curve) times x, statement for statement, so that both roads
compute the same residuals.
"""

import math

import numpy

_UPPER = 1.2589  # +0.1 log cycle
_LOWER = 1.0 / _UPPER   # -0.1 log cycle

FORM_KEY = "Obj_form"
WEIGHTS_KEY = "Obj_weights"
TEXTBOOK = "textbook"
PRESSURE = "pressure"


def wants_textbook(FitPar):
    """Whether a request asks for the textbook residuals; another value of
    the key is refused rather than ignored."""
    form = FitPar.get(FORM_KEY) if isinstance(FitPar, dict) else None
    if form is None:
        return False
    if form not in (TEXTBOOK, PRESSURE):
        raise ValueError("Obj_form must be %r or %r, got %r" % (TEXTBOOK, PRESSURE, form))
    return form == TEXTBOOK


def wants_pressure(FitPar):
    """Whether a request asks for the pressure-history residuals ("Obj_form":
    "pressure"): the measured pressures of the selected points against the
    initial pressure less the model's superposed drop, the initial pressure
    held ("Fit_Pinitial") or at its least-squares level."""
    wants_textbook(FitPar)  # refuses a form of neither name
    return isinstance(FitPar, dict) and FitPar.get(FORM_KEY) == PRESSURE


def weights_of(FitPar):
    """The groups' weights (w_p, w_d) a request gives under "Obj_weights",
    (1, 1) without the key; anything but two positive finite numbers is
    refused."""
    given = FitPar.get(WEIGHTS_KEY) if isinstance(FitPar, dict) else None
    if given is None:
        return (1.0, 1.0)
    try:
        w = [float(v) for v in given]
    except (TypeError, ValueError):
        w = []
    if len(w) != 2 or not all(math.isfinite(v) and v > 0 for v in w):
        raise ValueError("Obj_weights must be two positive numbers, got %r" % (given,))
    return (w[0], w[1])


def _window(x, y):
    """The window derivative dy/dx of x[1..n], y[1..n] (index 0 unused)."""
    n = len(x) - 1
    d = [0.0] * (n + 1)
    if n < 2:
        return d
    if n == 2:
        den = x[2] - x[1]
        if den == 0:
            den = 0.001
        d[1] = d[2] = (y[2] - y[1]) / den
        return d

    def below(i):
        m = i - 1
        while m > 1 and not (x[m] <= _LOWER * x[i]):
            m -= 1
        return m

    def above(i):
        r = i + 1
        while r < n and not (x[r] >= _UPPER * x[i]):
            r += 1
        return r

    a = n
    for i in range(2, n + 1):
        if x[i] >= _UPPER * x[1]:
            a = i
            break
    b = 1
    for i in range(n - 1, 0, -1):
        if x[i] <= _LOWER * x[n]:
            b = i
            break
    for i in range(a, b + 1):
        m, r = below(i), above(i)
        den = x[r] - x[m]
        if den == 0:
            den = 0.001
        d[i] = (y[r] - y[m]) / den
    ja = min(a + 1, n)
    while ja < n and not (x[ja] >= _UPPER * x[a]):
        ja += 1
    while ja < n and y[ja] == y[a]:
        ja += 1
    ib = max(b - 1, 1)
    while ib > 1 and not (x[ib] <= _LOWER * x[b]):
        ib -= 1
    left_den = y[a] - y[ja]
    right_den = y[b] - y[ib]
    if y[b] == y[ib]:
        left_den = right_den = 0.001
    with numpy.errstate(all="ignore"):
        sl = _div((x[a] - x[ja]) * d[a], left_den)
        sr = _div((x[b] - x[ib]) * d[b], right_den)
    for i in range(1, a):
        r = above(i)
        den = x[r] - x[i]
        if den == 0:
            den = 0.01
        d[i] = sl * (y[r] - y[i]) / den
    for i in range(b + 1, n + 1):
        m = below(i)
        den = x[i] - x[m]
        if den == 0:
            den = 0.01
        d[i] = sr * (y[i] - y[m]) / den
    d[1] = d[2]
    return d


def _div(a, b):
    # IEEE division as in the program: x/0 is infinite or NaN, never an error
    if b == 0.0:
        return math.copysign(math.inf, a) * math.copysign(1.0, b) if a != 0.0 else math.nan
    return a / b


def log_derivative(x, y):
    """x dy/dx by the window derivative, for points from index 0."""
    xs = [0.0] + [float(v) for v in x]
    ys = [0.0] + [float(v) for v in y]
    if len(xs) != len(ys):
        raise ValueError("x has %d values but y %d" % (len(xs) - 1, len(ys) - 1))
    d = _window(xs, ys)
    return numpy.array([d[i] * xs[i] for i in range(1, len(xs))], dtype=float)


def residuals(x, measured, model, weights=(1.0, 1.0)):
    """The residual vector (pressure terms, then derivative terms) and a mask
    of the entries that counted."""
    x = numpy.asarray(x, dtype=float)
    y = numpy.asarray(measured, dtype=float)
    m = numpy.asarray(model, dtype=float)
    n = x.size
    if y.size != n or m.size != n:
        raise ValueError("the points, the measured and the model changes differ in number")
    dd = log_derivative(x, y)
    dm = log_derivative(x, m)
    r = numpy.zeros(2 * n)
    used = numpy.zeros(2 * n, dtype=bool)
    with numpy.errstate(all="ignore"):
        ok = ((y > 0) & (m > 0) & (dd > 0) & (dm > 0) & numpy.isfinite(y) & numpy.isfinite(m)
              & numpy.isfinite(dd) & numpy.isfinite(dm))
        r[:n] = numpy.where(ok, weights[0] * numpy.log(m / y), 0.0)
        r[n:] = numpy.where(ok, weights[1] * numpy.log(dm / dd), 0.0)
    used[:n] = ok
    used[n:] = ok
    return r, used


def misfit(x, measured, model, weights=(1.0, 1.0)):
    """The sum of the squared residuals; infinite when no point counted or a
    term is not finite."""
    r, used = residuals(x, measured, model, weights)
    if not used.any():
        return math.inf
    total = float(numpy.sum(r[used] ** 2))
    return total if math.isfinite(total) else math.inf


__all__ = ["FORM_KEY", "WEIGHTS_KEY", "TEXTBOOK", "wants_textbook", "weights_of", "log_derivative", "residuals", "misfit"]
