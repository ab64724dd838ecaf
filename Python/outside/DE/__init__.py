"""DE: deconvolution of a well's pressure history against its rate history
into one constant-rate response (the request "DE", MFModelID
"single_deconvo").

DE(MFModelID, BasicPar) answers a dict for the JSON reply; it never raises.
The method is the regularised error-in-variables deconvolution of von
Schroeter, Hollaender and Gringarten (2004) with Levitan's (2005)
constraints; _deconvolution.py says how it is set up.

BasicPar
--------
  "t"   pressure times, h (n values, increasing)
  "p"   pressures, MPa (n values)
  "qt"  end time of each flow period, h (m values, increasing)
  "qd"  production rate of each period, m3/d (m values); a rate of 0 is a
        shut-in and stays 0
  "z1"  weight of the rate misfit (0 or more); at 0 the rates are free of
        their meters, and the largest one is held at its measured value so
        that the response keeps a scale
  "z2"  weight of the curvature of the response (more than 0)
  "h"   outer iterations (a whole number from 1 to 50)
Optional (our additions):
  "t0"      start of the first period, h (default 0, before qt[0])
  "periods" flow-period numbers (1 to m) whose pressures are deconvolved;
            absent or empty: every pressure in the history
  "pi"      a known initial pressure, MPa (held fixed). Absent or null: it is
            estimated, with the rest when one period is chosen, and by
            Levitan's matching of the periods' responses when two or more are.

Reply
-----
  "message", "messagecode" ([0] when done; see CODE_* for the others, which
  carry no arrays)
  n values, one per pressure point:
    "Tp"  the model's pressure, MPa
    "q"   the measured rate of the period holding the point (0 outside)
    "Tq"  the corrected rate of that period
  k values, the deconvolved response at the times "tta" (h), 20 a decade
  from the shortest time since a rate change at a chosen point to the
  history's length, drawn for the rate "qref":
    "tta", "pr" (pressure change, MPa), "dpr" (its derivative d pr/d ln t,
    MPa), "cp" (the constant-rate pressure history pi - pr, MPa)
  numbers: "pi" (the initial pressure used), "qref" (the largest corrected
  rate), "misfit" (root mean square pressure misfit at the chosen points, MPa),
  "noise" (the noise of the chosen pressures as estimated from the data
  before the fit, and at least 1e-4 of their range, MPa: a misfit well above
  it is a fit that does not hold; one below 1e-4 of the range moves the
  response by less than that, however clean the data)
  "qc": the corrected rate of each period (m values)
  "held": the number of the period whose rate was held at its measured value
  (z1 = 0), or null
"""

import math

import numpy as np

from SolCommon import json_safe
from SolCommon.replies import RequestError as _RequestError
from SolCommon.replies import reply as _reply
from SolCommon.replies import request_number as _number
from SolCommon.replies import request_series as _series
from SolCommon.runtime import ModuleLog, stop_requested

from . import _deconvolution as _d

__all__ = ["DE", "METHOD"]

METHOD = "single_deconvo"

CODE_DONE = 0
CODE_BAD_REQUEST = 1
CODE_NO_RATE_CHANGE = 2
CODE_BAD_PERIOD = 3
CODE_NO_SOLUTION = 4
CODE_STOPPED = 5

MESSAGE_DONE = "done"
MAX_OUTER = 50
# The noise a misfit is judged against is at least this share of the chosen
# pressures' range.
NOISE_SCALE_FLOOR = 1e-4

_log = ModuleLog("DE")


def _increasing(arr, key):
    if arr.size > 1 and not (np.diff(arr) > 0).all():
        raise _RequestError('the times "%s" must increase' % key)


def _read(par):
    """The checked request: (history, rows by period, z1, z2, h, pi)."""
    if not isinstance(par, dict):
        raise _RequestError("BasicPar must be an object")
    t, p = _series(par, "t"), _series(par, "p")
    qt, qd = _series(par, "qt"), _series(par, "qd")
    if t.size != p.size:
        raise _RequestError('"t" has %d values and "p" %d' % (t.size, p.size))
    if qt.size != qd.size:
        raise _RequestError('"qt" has %d values and "qd" %d' % (qt.size, qd.size))
    _increasing(t, "t")
    _increasing(qt, "qt")
    t0 = _number(par, "t0", 0.0)
    if not t0 < qt[0]:
        raise _RequestError('the first period ends at %g h, not after its start %g h'
                            % (qt[0], t0))
    if not (qd != 0).any():
        raise _RequestError("the rate history has no rate change", CODE_NO_RATE_CHANGE)
    z1 = _number(par, "z1")
    z2 = _number(par, "z2")
    if z1 < 0:
        raise _RequestError('"z1" must be 0 or more')
    if not z2 > 0:
        raise _RequestError('"z2" must be more than 0')
    h = _number(par, "h")
    if not h.is_integer() or not 1 <= h <= MAX_OUTER:
        raise _RequestError('"h" must be a whole number from 1 to %d' % MAX_OUTER)
    pi = _number(par, "pi", required=False)
    if pi is not None and not pi > 0:
        raise _RequestError('"pi" must be more than 0')

    history = _d.History(t, p, qt, qd, t0)
    period = history.period_of(t)
    if not (period >= 0).any():
        raise _RequestError("no pressure lies inside the rate history", CODE_BAD_PERIOD)
    chosen = par.get("periods") or []
    if not isinstance(chosen, list) or any(
            isinstance(k, bool) or not isinstance(k, (int, float)) or k != int(k)
            for k in chosen):
        raise _RequestError('"periods" must be a list of flow-period numbers')
    groups = []
    for k in sorted(set(int(k) for k in chosen)):
        if not 1 <= k <= qt.size:
            raise _RequestError("flow period %d is outside the rate history (1 to %d)"
                                % (k, qt.size), CODE_BAD_PERIOD)
        rows = np.flatnonzero(period == k - 1)
        if rows.size < 3:
            raise _RequestError("flow period %d holds %d pressure points, fewer than 3"
                                % (k, rows.size), CODE_BAD_PERIOD)
        groups.append(rows)
    if not groups:
        groups = [np.flatnonzero(period >= 0)]
    rows = np.concatenate(groups)
    if np.ptp(p[rows]) == 0:
        raise _RequestError("the chosen pressures do not change")
    return history, groups, z1, z2, int(h), pi


def _answer(history, groups, z1, z2, h, pi):
    rows = np.concatenate(groups)
    if pi is None and len(groups) > 1:
        pi = _d.matched_pi(history, groups, z1, z2, h, stop=stop_requested)
    z, q, p0, grid, misfit = _d.deconvolve(history, rows, z1, z2, h, pi=pi,
                                           stop=stop_requested)
    chosen = history.p[rows]
    noise = max(_d.noise_level(chosen), NOISE_SCALE_FLOOR * float(np.ptp(chosen)))
    held = int(np.argmax(np.abs(history.y))) + 1 if z1 == 0 else None
    model = _d.Convolution(history, np.arange(history.t.size)).pressures(grid, z, q, p0)
    if not (np.isfinite(z).all() and np.isfinite(model).all() and math.isfinite(p0)):
        raise _RequestError("the deconvolution found no finite solution", CODE_NO_SOLUTION)
    tau_lo, tau_hi = math.exp(grid.sigma[0]), math.exp(grid.sigma[-1])
    count = max(2, int(round(math.log10(tau_hi / tau_lo) * _d.OUTPUT_PER_DECADE)) + 1)
    tta = np.geomspace(tau_lo, tau_hi, count)
    qref = float(np.max(np.abs(q)))
    pr = qref * grid.response(z, tta)
    period = history.period_of(history.t)
    inside = period >= 0
    measured = np.where(inside, history.y[np.maximum(period, 0)], 0.0)
    corrected = np.where(inside, q[np.maximum(period, 0)], 0.0)
    reply = _reply(MESSAGE_DONE, CODE_DONE)
    reply.update({
        "Tp": model, "q": measured, "Tq": corrected,
        "tta": tta, "pr": pr, "dpr": qref * grid.log_derivative(z, tta), "cp": p0 - pr,
        "pi": p0, "qref": qref, "misfit": misfit, "noise": noise, "qc": q, "held": held,
    })
    return json_safe(reply)


def DE(MFModelID, BasicPar):
    """Answers the request "DE"; see the module's text."""
    try:
        if MFModelID != METHOD:
            raise _RequestError('the deconvolution module has no method %r; it answers "%s"'
                                % (MFModelID, METHOD))
        with np.errstate(over="ignore", invalid="ignore"):
            return _answer(*_read(BasicPar))
    except _RequestError as error:
        return _reply(str(error), error.code)
    except _d.DeconvolutionError as error:
        return _reply(str(error), CODE_BAD_PERIOD)
    except _d.Stopped:
        return _reply("the deconvolution was stopped", CODE_STOPPED)
    except Exception as error:
        _log.log_traceback()
        return _reply("the deconvolution failed: %s" % error, CODE_NO_SOLUTION)
