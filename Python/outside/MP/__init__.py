"""MP: the permeability, mobility and pressure profiles of a flow period
against the radius of investigation (the request "MP", ModelID
"Profile_permeability").

MP(ModelID, BasicPar) answers a dict for the JSON reply; it never raises.

Method
------
Radial flow puts the logarithmic derivative of the pressure change on the
level 9.21e-4 q mu B / (k h) (MPa; q in m3/d, mu in mPa.s, k in um2, h in m),
so every point with a positive derivative gives the average permeability of
the rock the test has seen by then,

    k = 9.21e-4 q mu B / (h dpw),

its mobility lambda = k / mu, and the radius the test has reached,

    r = 2.802 sqrt(k t / (phi mu Ct))          (t in h, Ct in 1/MPa).

The average over the disc of radius r turns into the value of the ring
between two successive radii (the local value):

    k_local[i] = (r[i]^2 k[i] - r[i-1]^2 k[i-1]) / (r[i]^2 - r[i-1]^2),

and the first point's local value is its average. Points whose time or
derivative is not positive carry no level and are left out.

The pressure profile is the line-source solution of the period's rate step
at the period's end time T (the last time of the request), with the
permeability of radial flow: that of the lowest positive derivative, the
level the infinite-acting reservoir gives (a closed boundary's late rise of
the derivative is depletion, not a lower permeability, and would multiply
the drop):

    dp(r) = 9.21e-4 q mu B / (k h) * E1(phi mu Ct r^2 / (14.4 k T)),

that is pD = E1(rD^2 / (4 tD)) / 2. It is tied to the measured well pressure
at the end time, p(r) = p_end + s (dp(rw) - dp(r)), where s is +1 when the
period's pressure fell (a drawdown: the pressure rises away from the well)
and -1 when it rose (a buildup).

BasicPar
--------
  "mu", "Ct", "phi", "rw", "B", "h": viscosity (mPa.s), total
        compressibility (1/MPa), porosity, wellbore radius (m), volume factor,
        thickness (m); each more than 0
  "q"   rate of the period, m3/d (its absolute value is used; not 0)
  "t", "p", "dpw": elapsed time (h), pressure (MPa) and logarithmic
        derivative of the pressure change (MPa) of the period's points, of
        equal length, not empty

Reply
-----
  "message", "messagecode" ([0] when done, [1] for a request it cannot
  answer, which carries no arrays)
  one value per point with a positive derivative, in the request's order:
    "rn" (radius, m), "k_i" (average permeability, um2), "lambda_i" (average
    mobility, um2/(mPa.s)), "p" (pressure at rn at the end time, MPa),
    "k_local", "lambda_local" (the ring's values)
"""

import numpy as np
from scipy.special import exp1

from SolCommon import json_safe
from SolCommon.replies import RequestError as _RequestError
from SolCommon.replies import reply as _reply
from SolCommon.replies import request_number as _number
from SolCommon.replies import request_series as _series
from SolCommon.runtime import ModuleLog

__all__ = ["MP", "MODEL", "LEVEL", "RADIUS"]

MODEL = "Profile_permeability"
LEVEL = 9.21e-4  # radial-flow derivative level per q mu B / (k h), field-SI units
RADIUS = 2.802  # radius of investigation per sqrt(k t / (phi mu Ct))
LINE_SOURCE = 14.4  # 4 x the diffusivity factor 3.6 (m2/h per um2/(mPa.s 1/MPa))

CODE_DONE = 0
CODE_BAD_REQUEST = 1

_log = ModuleLog("MP")


def _positive(par, key):
    value = _number(par, key)
    if not value > 0:
        raise _RequestError('"%s" must be more than 0, not %g' % (key, value))
    return value


def _local(r, avg):
    """The ring values between successive radii of the disc averages avg."""
    area = r * r
    local = avg.copy()
    ring = area[1:] - area[:-1]
    with np.errstate(divide="ignore", invalid="ignore"):
        inner = (area[1:] * avg[1:] - area[:-1] * avg[:-1]) / ring
    local[1:] = np.where(ring != 0, inner, avg[1:])
    return local


def profiles(par):
    """The checked request's profiles: dict of the reply arrays."""
    if not isinstance(par, dict):
        raise _RequestError("BasicPar must be an object")
    mu, ct, phi = _positive(par, "mu"), _positive(par, "Ct"), _positive(par, "phi")
    rw, b, h = _positive(par, "rw"), _positive(par, "B"), _positive(par, "h")
    q = abs(_number(par, "q"))
    if q == 0:
        raise _RequestError('"q" must not be 0')
    t, p, dpw = _series(par, "t"), _series(par, "p"), _series(par, "dpw")
    if not t.size == p.size == dpw.size:
        raise _RequestError('"t", "p" and "dpw" hold %d, %d and %d values; they must be equal'
                            % (t.size, p.size, dpw.size))
    level = (t > 0) & (dpw > 0)
    if not level.any():
        raise _RequestError("the period has no point with a positive time and derivative")
    tt, dd = t[level], dpw[level]
    k = LEVEL * q * mu * b / (h * dd)
    r = RADIUS * np.sqrt(k * tt / (phi * mu * ct))
    lam = k / mu

    last = int(np.argmax(t))
    t_end, p_end = t[last], p[last]
    k_radial = float(np.max(k))
    scale = LEVEL * q * mu * b / (k_radial * h)
    arg = phi * mu * ct / (LINE_SOURCE * k_radial * t_end)
    sign = 1.0 if p[-1] <= p[0] else -1.0
    dp = scale * exp1(arg * r * r)
    pressure = p_end + sign * (scale * exp1(arg * rw * rw) - dp)
    return {"rn": r, "k_i": k, "lambda_i": lam, "p": pressure,
            "k_local": _local(r, k), "lambda_local": _local(r, lam)}


def MP(ModelID, BasicPar):
    """Answers the request "MP"; see the module's text."""
    try:
        if ModelID != MODEL:
            raise _RequestError('the profile module has no model %r; it answers "%s"'
                                % (ModelID, MODEL))
        reply = _reply("done", CODE_DONE)
        reply.update(profiles(BasicPar))
        return json_safe(reply)
    except _RequestError as error:
        return _reply(str(error), error.code)
    except Exception as error:
        _log.log_traceback()
        return _reply("the profile failed: %s" % error, CODE_BAD_REQUEST)
