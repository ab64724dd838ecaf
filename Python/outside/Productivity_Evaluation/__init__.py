"""Productivity_Evaluation: the deliverability (inflow performance) of a well
from its test points (the request "Productivity_Evaluation").

Productivity_Evaluation(par) answers a dict for the JSON reply; it never
raises. Pressures are in MPa, rates in m3/d (gas at standard conditions).

Methods ("method")
------------------
  "Vogel"         oil wells: q/qmax = 1 - 0.2 pwf/p - 0.8 (pwf/p)^2 (Vogel
                  1968), p the average reservoir pressure. One test point
                  fixes qmax; with more, qmax is their least-squares value.
  "Fetkovich"     oil wells: q = C (p^2 - pwf^2)^n (Fetkovich 1973).
  "BackPressure"  gas wells: q = C (p^2 - pwf^2)^n (Rawlins and Schellhardt
                  1936).
  "LIT"           gas wells: p^2 - pwf^2 = a q + b q^2 (Houpeurt 1959).
For the gas methods "PreFun" 1 puts the real-gas pseudo-pressure of the
request's table (Al-Hussainy, Ramey and Crawford 1966) in the place of p^2;
"PreFun" 2 keeps the squared pressure. C and n come from the least-squares
line of log q against log dP (dP the difference of p^2 or of the
pseudo-pressure), a and b from the least-squares line of dP/q against q, as
the two methods plot them. The absolute open flow (AOF) is the gas rate at
the standard pressure 0.101325 MPa, qmax the oil rate at pwf = 0. Any other
method gets an error reply.

Test types ("testtype", our addition; "FAF" when absent)
  "FAF"  flow after flow: every point is stabilised and dP is measured from p.
  "MIT"  modified isochronal: the last point is the extended, stabilised flow
         (its dP from p); each earlier point is a flow of the same length
         after a shut-in, its dP measured from the pressure at the end of that
         shut-in ("pwsdata"; null or absent: p, which makes it the isochronal
         test of Cullender 1955). n (or b) comes from the earlier points, C
         (or a) from the line of that slope through the stabilised point.
         Vogel takes stabilised points only.

Request ("par")
---------------
  "method", "fluidtype" ("oil" for the oil methods, "gas" for the gas ones)
  "ProInj"    0: a producing well (the only kind the methods describe)
  "c0method"  0: the methods use no boundary
  "Pavg"      average reservoir pressure p, MPa
  "pdata", "qdata"  the test points: flowing pressures pwf (0 <= pwf < p) and
              rates (> 0), of one length
  "PreFun"    gas only: 1 pseudo-pressure of the table, 2 squared pressure
  "P0", "Z0", "miug0", "Pp0"  PreFun 1: the table's pressures (increasing),
              deviation factors, gas viscosities (mPa s) and pseudo-pressures
              (Pp0[0] = 0, Pp0[i+1] = Pp0[i] + (P/(mu Z)[i+1] + P/(mu Z)[i])
              (P0[i+1] - P0[i])), of one length. Between two pressures of the
              table the pseudo-pressure follows the same trapezoid (exact when
              mu Z is constant); below the first the gas is taken with the mu Z
              of the first; the table must reach up to the highest pressure used.
  "n"         points of the IPR curve (2 to 1000; 41 when absent)
  "pwfpre"    optional: a flowing pressure whose rate is wanted ("qpre")
  "testtype", "pwsdata"  as above (our additions)
The other keys of the request (rw, h, K, d, xf, D, T, Z, miug, Bo, miuo, Bw,
miuw) are the well's and fluid's data; none of these methods needs them.

Reply
-----
  "message", "messagecode" ([0] when done; see CODE_* for the others, which
  carry no results)
  "method", "testtype"
  "qmax" (oil methods) or "AOF" (gas methods), m3/d
  "C", "n" (Fetkovich, BackPressure), "a", "b" (LIT), in the units of dP
  "pwf", "q": the IPR curve, "n" points of equal-length arrays from p down
              to 0 (oil) or to the standard pressure (gas)
  "delta": dP of each test point as fitted (not for Vogel)
  "qpre":  the rate at "pwfpre" (when given)
"""

import math

import numpy as np

from SolCommon import json_safe
from SolCommon.replies import RequestError as _RequestError
from SolCommon.replies import reply as _reply
from SolCommon.runtime import ModuleLog

__all__ = ["Productivity_Evaluation", "METHODS", "STANDARD_PRESSURE"]

OIL_METHODS = ("Vogel", "Fetkovich")
GAS_METHODS = ("BackPressure", "LIT")
METHODS = OIL_METHODS + GAS_METHODS
TEST_TYPES = ("FAF", "MIT")
STANDARD_PRESSURE = 0.101325  # MPa
CURVE_POINTS = 41
MAX_CURVE_POINTS = 1000

CODE_DONE = 0
CODE_BAD_REQUEST = 1       # a key missing or of the wrong kind, arrays of unequal length
CODE_NOT_PROVIDED = 2      # a method, fluid, well kind or option the module has no method for
CODE_TOO_FEW_POINTS = 3
CODE_BAD_POINT = 4         # pwf not below p (or below the shut-in pressure), a rate not above 0
CODE_NO_SOLUTION = 5       # the points give no physical fit

MESSAGE_DONE = "done"

_log = ModuleLog("Productivity_Evaluation")


def _is_number(value):
    return not isinstance(value, bool) and isinstance(value, (int, float))


def _number(par, key, default=None, required=True):
    value = par.get(key, default)
    if value is None:
        if required:
            raise _RequestError('the request has no "%s"' % key)
        return None
    if not _is_number(value) or not math.isfinite(value):
        raise _RequestError('"%s" must be a finite number' % key)
    return float(value)


def _integer(par, key, default=None):
    value = par.get(key, default)
    if value is None:
        raise _RequestError('the request has no "%s"' % key)
    if not _is_number(value) or not float(value).is_integer():
        raise _RequestError('"%s" must be a whole number' % key)
    return int(value)


def _series(par, key, allow_null=False):
    if key not in par:
        raise _RequestError('the request has no "%s"' % key)
    value = par[key]
    if not isinstance(value, list) or any(
            not (_is_number(v) or (allow_null and v is None)) for v in value):
        raise _RequestError('"%s" must be a list of numbers' % key)
    arr = np.array([np.nan if v is None else v for v in value], dtype=float)
    if not allow_null and not np.isfinite(arr).all():
        raise _RequestError('"%s" holds a value that is not a finite number' % key)
    if allow_null and np.isinf(arr).any():
        raise _RequestError('"%s" holds a value that is not a finite number' % key)
    return arr


def _equal_lengths(arrays):
    sizes = {key: arr.size for key, arr in arrays.items()}
    if len(set(sizes.values())) > 1:
        raise _RequestError("the arrays must have one length: " + ", ".join(
            '"%s" has %d' % (key, n) for key, n in sizes.items()))


class _PseudoPressure:
    """The pseudo-pressure of the request's table at any pressure up to the
    table's last one."""

    def __init__(self, par):
        arrays = {key: _series(par, key) for key in ("P0", "Z0", "miug0", "Pp0")}
        _equal_lengths(arrays)
        self.p, z, mu, self.pp = (arrays[k] for k in ("P0", "Z0", "miug0", "Pp0"))
        if self.p.size < 2:
            raise _RequestError("the pseudo-pressure table needs two pressures or more")
        if not (np.diff(self.p) > 0).all() or self.p[0] < 0:
            raise _RequestError('the pressures "P0" must be 0 or more and increase')
        if not ((z > 0).all() and (mu > 0).all()):
            raise _RequestError('"Z0" and "miug0" must be more than 0')
        if not (np.diff(self.pp) > 0).all():
            raise _RequestError('the pseudo-pressures "Pp0" must increase with the pressure')
        self.f = self.p / (mu * z)  # p/(mu Z), MPa/(mPa s)

    def __call__(self, p):
        p = np.asarray(p, dtype=float)
        if (p > self.p[-1] * (1 + 1e-12)).any():
            raise _RequestError(
                "the pseudo-pressure table reaches %g MPa; the pressure %g MPa lies above it"
                % (self.p[-1], float(np.max(p))))
        i = np.clip(np.searchsorted(self.p, p, side="right") - 1, 0, self.p.size - 2)
        f = np.interp(p, self.p, self.f)
        inside = self.pp[i] + (self.f[i] + f) * (p - self.p[i])
        # Below the table: p^2/(mu Z) with the mu Z of its first pressure.
        mu_z0 = self.p[0] / self.f[0] if self.f[0] > 0 else self.p[1] / self.f[1]
        below = self.pp[0] - (self.p[0] ** 2 - p ** 2) / mu_z0
        return np.where(p < self.p[0], below, inside)


def _read(par):
    """The checked request as a dict of what the fits need."""
    if not isinstance(par, dict):
        raise _RequestError("the request must be an object")
    method = par.get("method")
    if method not in METHODS:
        raise _RequestError("the module has no method %r; it answers %s"
                            % (method, ", ".join('"%s"' % m for m in METHODS)),
                            CODE_NOT_PROVIDED)
    gas = method in GAS_METHODS
    fluid = "gas" if gas else "oil"
    if par.get("fluidtype") != fluid:
        raise _RequestError('"%s" is a method for %s wells; the request\'s fluid is %r'
                            % (method, fluid, par.get("fluidtype")), CODE_NOT_PROVIDED)
    if _integer(par, "ProInj", 0) != 0:
        raise _RequestError("the methods describe producing wells; injection is not provided",
                            CODE_NOT_PROVIDED)
    if _integer(par, "c0method", 0) != 0:
        raise _RequestError("the methods use no boundary; c0method must be 0",
                            CODE_NOT_PROVIDED)
    testtype = par.get("testtype", "FAF")
    if testtype not in TEST_TYPES or (method == "Vogel" and testtype != "FAF"):
        raise _RequestError("%s has no test type %r" % (method, testtype), CODE_NOT_PROVIDED)

    p = _number(par, "Pavg")
    if not p > 0:
        raise _RequestError('"Pavg" must be more than 0')
    pwf, q = _series(par, "pdata"), _series(par, "qdata")
    arrays = {"pdata": pwf, "qdata": q}
    pws = None
    if testtype == "MIT" and par.get("pwsdata") is not None:
        pws = _series(par, "pwsdata", allow_null=True)
        arrays["pwsdata"] = pws
    _equal_lengths(arrays)
    need = 1 if method == "Vogel" else (3 if testtype == "MIT" else 2)
    if pwf.size < need:
        raise _RequestError("%s (%s) needs %d test point%s or more; the request has %d"
                            % (method, testtype, need, "" if need == 1 else "s", pwf.size),
                            CODE_TOO_FEW_POINTS)
    for i in range(pwf.size):
        if not 0 <= pwf[i] < p:
            raise _RequestError("test point %d: the flowing pressure %g MPa must lie from 0 "
                                "to below the reservoir pressure %g MPa" % (i + 1, pwf[i], p),
                                CODE_BAD_POINT)
        if not q[i] > 0:
            raise _RequestError("test point %d: the rate %g must be more than 0" % (i + 1, q[i]),
                                CODE_BAD_POINT)
    reference = np.full(pwf.size, p)
    if pws is not None:
        given = np.isfinite(pws)
        reference[given] = pws[given]
        reference[-1] = p  # the stabilised flow is measured from p
        for i in np.flatnonzero(reference <= pwf):
            raise _RequestError("test point %d: the flowing pressure %g MPa must lie below the "
                                "shut-in pressure %g MPa" % (i + 1, pwf[i], reference[i]),
                                CODE_BAD_POINT)

    if gas:
        prefun = _integer(par, "PreFun")
        if prefun == 1:
            function = _PseudoPressure(par)
        elif prefun == 2:
            function = np.square
        else:
            raise _RequestError('"PreFun" must be 1 (pseudo-pressure) or 2 (squared pressure)')
    else:
        function = np.square
    points = _integer(par, "n", CURVE_POINTS)
    if not 2 <= points <= MAX_CURVE_POINTS:
        raise _RequestError('"n" must be from 2 to %d' % MAX_CURVE_POINTS)
    pwfpre = _number(par, "pwfpre", required=False)
    if pwfpre is not None and not 0 <= pwfpre <= p:
        raise _RequestError('"pwfpre" must lie from 0 to the reservoir pressure %g MPa' % p)
    return {"method": method, "testtype": testtype, "p": p, "pwf": pwf, "q": q,
            "reference": reference, "function": function,
            "end": STANDARD_PRESSURE if gas else 0.0, "points": points, "pwfpre": pwfpre,
            "gas": gas}


def _line(x, y):
    """Least-squares intercept and slope of y against x; None when the x are
    all alike."""
    if np.ptp(x) <= 1e-12 * max(1.0, float(np.max(np.abs(x)))):
        return None
    slope, intercept = np.polyfit(x, y, 1)
    return float(intercept), float(slope)


def _vogel(r):
    ratio = r["pwf"] / r["p"]
    shape = 1 - 0.2 * ratio - 0.8 * ratio ** 2
    qmax = float(np.dot(r["q"], shape) / np.dot(shape, shape))
    return {"qmax": qmax}, lambda pwf: qmax * (1 - 0.2 * pwf / r["p"] - 0.8 * (pwf / r["p"]) ** 2)


def _fit_points(r):
    """dP of each point, and the points that give the slope (all, or all but
    the stabilised one of an isochronal test)."""
    f = r["function"]
    delta = f(r["reference"]) - f(r["pwf"])
    if not (delta > 0).all():
        raise _RequestError("a test point's pressure difference is not above 0",
                            CODE_BAD_POINT)
    slope_points = slice(0, -1) if r["testtype"] == "MIT" else slice(None)
    return delta, slope_points


def _back_pressure(r):
    delta, use = _fit_points(r)
    fit = _line(np.log(delta[use]), np.log(r["q"][use]))
    if fit is None:
        raise _RequestError("the test points' pressure differences are all alike; "
                            "C and n cannot be fitted", CODE_NO_SOLUTION)
    log_c, n = fit
    if not n > 0:
        raise _RequestError("the fitted exponent n = %.4g is not above 0: the rate does not "
                            "grow with the drawdown" % n, CODE_NO_SOLUTION)
    if r["testtype"] == "MIT":
        log_c = math.log(r["q"][-1]) - n * math.log(delta[-1])
    c = math.exp(log_c)
    f, p = r["function"], r["p"]
    fp = float(f(p))
    rate = lambda pwf: c * np.maximum(fp - f(pwf), 0.0) ** n
    return {"C": c, "n": n, "delta": delta}, rate


def _lit(r):
    delta, use = _fit_points(r)
    fit = _line(r["q"][use], delta[use] / r["q"][use])
    if fit is None:
        raise _RequestError("the test points' rates are all alike; a and b cannot be fitted",
                            CODE_NO_SOLUTION)
    a, b = fit
    if r["testtype"] == "MIT":
        a = (delta[-1] - b * r["q"][-1] ** 2) / r["q"][-1]
    if not a > 0 or b < 0:
        raise _RequestError("the fit gives a = %.4g and b = %.4g; both must be positive "
                            "(a > 0, b >= 0) for a physical inflow" % (a, b), CODE_NO_SOLUTION)
    f, p = r["function"], r["p"]
    fp = float(f(p))

    def rate(pwf):
        d = np.maximum(fp - f(pwf), 0.0)
        if b == 0:
            return d / a
        return 2 * d / (a + np.sqrt(a * a + 4 * b * d))  # the positive root, without cancellation

    return {"a": a, "b": b, "delta": delta}, rate


_FITS = {"Vogel": _vogel, "Fetkovich": _back_pressure, "BackPressure": _back_pressure,
         "LIT": _lit}


def _answer(r):
    results, rate = _FITS[r["method"]](r)
    pwf = np.linspace(r["p"], r["end"], r["points"])
    q = rate(pwf)
    top = float(rate(np.array([r["end"]]))[0])
    if not (np.isfinite(q).all() and math.isfinite(top) and top > 0):
        raise _RequestError("the fit gives no finite inflow curve", CODE_NO_SOLUTION)
    reply = _reply(MESSAGE_DONE, CODE_DONE)
    reply.update({"method": r["method"], "testtype": r["testtype"], "pwf": pwf, "q": q})
    reply.update(results)
    reply["AOF" if r["gas"] else "qmax"] = top
    if r["pwfpre"] is not None:
        reply["qpre"] = float(rate(np.array([r["pwfpre"]]))[0])
    return json_safe(reply)


def Productivity_Evaluation(par):
    """Answers the request "Productivity_Evaluation"; see the module's text."""
    try:
        with np.errstate(all="ignore"):
            return _answer(_read(par))
    except _RequestError as error:
        return _reply(str(error), error.code)
    except Exception as error:
        _log.log_traceback()
        return _reply("the productivity evaluation failed: %s" % error, CODE_NO_SOLUTION)
