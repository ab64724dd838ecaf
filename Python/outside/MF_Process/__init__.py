"""MF_Process: the fall-off of a small fracturing injection analysed for
closure and after-closure flow (the request "MF_Process").

MF_Process(MFModelID, BasicPar) answers a dict for the JSON reply; it never
raises. Times are minutes, pressures MPa, lengths m.

Time base
---------
Every "t" (and "tc") is counted in minutes from the start of pumping; the
pumping lasted "tp" minutes, so a point's shut-in time is dt = t - tp and
its dimensionless shut-in time d = dt / tp. Points with t <= tp belong to the
pumping and carry no G value (null in "G"); the G-function and square-root
series hold the shut-in points only.

Methods
-------
G-function (Nolte 1979, 1986). The fracture area grows as t^alpha while
pumping and stays constant after it; with Carter leak-off the fluid lost by
shut-in time d is proportional to
    g(d, alpha) = 2 int_0^1 sqrt(1 + d - u^(1/alpha)) du
                = [4 alpha sqrt(d) + 2 sqrt(1 + d) F(1/2, alpha; 1 + alpha; 1/(1 + d))]
                  / (1 + 2 alpha)
(F the Gauss hypergeometric function), with the closed forms
    alpha = 1/2:  g = (1 + d) arcsin((1 + d)^(-1/2)) + sqrt(d),  g0 = pi/2
    alpha = 1:    g = 4/3 ((1 + d)^(3/2) - d^(3/2)),             g0 = 4/3
and G(d) = 4/pi (g(d) - g0), g0 = g(0) = 2 alpha B(alpha, 3/2). Before
closure the pressure falls linearly in G, p = pISP - p* G, so the
superposition derivative G dp/dG lies on a straight line through the origin of
slope p*; closure is where it falls below that line.

After closure (Nolte, Maniere and Owens 1997), with t and tc from the start
of pumping:
    linear flow  Lt = F_L = 2/pi arcsin(sqrt(tc / t)),      p = pi + mL Lt
    radial flow  Rt = F_R^2 = 1/4 ln(1 + chi tc / (t - tc)),  chi = 16/pi^2,
                                                             p = pi + mR Rt
Long after closure (t >> tc) they become Soliman's forms, 2/pi sqrt(tc/t)
and 4/pi^2 tc/t: the same lines against 1/sqrt(t) and 1/t.

Fracture geometry. With the compliance c_f (mean width per net pressure) of
the model "fmodel" and E' = E / (1 - v^2):
    "PKN"     c_f = pi hf / (2 E'),   face area A = 2 Lf hf
    "KGD"     c_f = pi Lf / E',        A = 2 Lf hf
    "Radial"  c_f = 16 Lf / (3 pi E'), A = pi Lf^2   (Lf the radius)
the volume balance at closure, V = (4/pi) A c_f p* g(dc), gives Lf (the
half-length, or the radius); the fluid efficiency is eta = G_c / (G_c + 4/pi
g0) and the mean width at shut-in wf = eta V / A. The leak-off coefficient
(also answered, "CL", m/sqrt(min)) is C = 2 c_f p* / (pi rp sqrt(tp)), rp =
h / hf the permeable share of the fracture height.

Permeabilities, from the after-closure slopes (mD, with the viscosity "miu"
in mPa s, the total compressibility "Ct" in 1/MPa and porosity "fai"):
    radial   k h / mu = pi V / (16 |mR| tc)           (the late-time line source
                                                      of the injected volume)
    linear   k = pi/4 (V / AL)^2 mu / (tc mL^2 phi Ct) (linear leak-off at a
                                                      constant rate until closure
                                                      from the area AL = 2 rp A)
Every quantity is in SI inside the module.

Requests ("MFModelID" and its "BasicPar")
-----------------------------------------
"Frac_Pressure_G"          "t", "p" (one length), "tp" (> 0), "alpha" (0 < alpha <= 1)
    arrays, one per shut-in point: "newG" (G), "newp_G" (p), "GdpdG" (G dp/dG),
      "neg_GdpdG" (-G dp/dG), "De_GdpdG_G" (-dp/dG); "newst" (sqrt(t)),
      "newp_st" (p), "stdpdst" (sqrt(t) dp/dsqrt(t)), "neg_stdpdst" (its
      negative), "De_stdpdst_st" (-dp/dsqrt(t));
    "G": G of every point of "t" (null while pumping), sent back with the
      closure requests, which carry no alpha;
    "pstar": the slope of the line through the origin tangent to -G dp/dG,
      "Gc": where the pressure leaves the line of that slope (the first chord
      between neighbours 5 % less steep holds it).
"Frac_Pressure_G_Gc"       "t", "p", "G", "Gc", "tp", "pstar" (also sent: "newG",
                           "newp_G", "neg_GdpdG", not needed)
    "tc" (t at G = Gc), "pC" (p at Gc), "pISP" (the line p = pISP - p* G
      through the points before closure), "pz" (see below).
"Frac_Pressure_G_Tc"       as above with "tc" in place of "Gc"
    "Gc" (G at t = tc) and the same numbers.
"Frac_Pressure_ACA_Lt_Rt"  "t", "p" (the points after closure), "tc"
    "Lt", "Rt", "p" for the points with t > tc.
"Frac_Pressure_ACA"        numbers "tc", "Gc", "pstar", "V", "tp", "h", "hf",
                           "v", "E", "miu", "Ct", "fai", "alpha", "Lt_m",
                           "Rt_m", text "fmodel" (also sent: "n", "a", "ka":
                           the fluid's power-law index, its drag-reduction
                           and the entered leak-off coefficient, which these
                           methods do not need)
    "Lf", "wf" (m), "Lk", "Rk" (mD), and "eta", "CL".

"pz" is the net pressure at shut-in, pISP - pC: the pressure the open fracture
held above the closure stress when pumping stopped.

Reply
-----
"message", "messagecode" ([0] when done; CODE_* for the others, which carry
no results); numbers that cannot be computed are null.
"""

import math

import numpy as np
from scipy import special

from SolCommon import json_safe
from SolCommon.replies import RequestError as _RequestError
from SolCommon.replies import reply as _reply
from SolCommon.runtime import ModuleLog

__all__ = ["MF_Process", "MODEL_IDS", "FRACTURE_MODELS", "g_function", "G_function",
           "g0", "linear_time", "radial_time", "DEPARTURE"]

CODE_DONE = 0
CODE_BAD_REQUEST = 1   # a key missing or of the wrong kind, arrays of unequal length
CODE_NOT_PROVIDED = 2  # an MFModelID or fracture model the module has no method for
CODE_NO_SOLUTION = 3   # no closure found, a closure outside the data

MESSAGE_DONE = "done"
FRACTURE_MODELS = ("PKN", "KGD", "Radial")
DEPARTURE = 0.05       # share below the tangent line that marks closure
CHI = 16.0 / math.pi ** 2

_MPA = 1.0e6           # Pa
_MINUTE = 60.0         # s
_MILLIDARCY = 9.869233e-16  # m2

_log = ModuleLog("MF_Process")


# ---- The time functions ----------------------------------------------------

def g0(alpha):
    """g(0, alpha) = 2 alpha B(alpha, 3/2)."""
    return 2.0 * alpha * special.beta(alpha, 1.5)


def g_function(d, alpha):
    """Nolte's loss-volume function g(d, alpha) for shut-in times d >= 0."""
    d = np.asarray(d, dtype=float)
    if alpha == 0.5:
        return (1.0 + d) * np.arcsin(1.0 / np.sqrt(1.0 + d)) + np.sqrt(d)
    if alpha == 1.0:
        return 4.0 / 3.0 * ((1.0 + d) ** 1.5 - d ** 1.5)
    hyp = special.hyp2f1(0.5, alpha, 1.0 + alpha, 1.0 / (1.0 + d))
    return (4.0 * alpha * np.sqrt(d) + 2.0 * np.sqrt(1.0 + d) * hyp) / (1.0 + 2.0 * alpha)


def G_function(d, alpha):
    """G(d) = 4/pi (g(d) - g0)."""
    return 4.0 / math.pi * (g_function(d, alpha) - g0(alpha))


def linear_time(t, tc):
    """Nolte's after-closure linear-flow time function F_L(t, tc), t > tc."""
    return 2.0 / math.pi * np.arcsin(np.sqrt(tc / np.asarray(t, dtype=float)))


def radial_time(t, tc):
    """Nolte's after-closure radial-flow time function F_R^2(t, tc), t > tc."""
    t = np.asarray(t, dtype=float)
    return 0.25 * np.log1p(CHI * tc / (t - tc))


# ---- Reading the request ---------------------------------------------------

def _is_number(value):
    return not isinstance(value, bool) and isinstance(value, (int, float))


def _number(par, key, positive=False):
    value = par.get(key)
    if value is None:
        raise _RequestError('BasicPar has no "%s"' % key)
    if not _is_number(value) or not math.isfinite(value):
        raise _RequestError('"%s" must be a finite number' % key)
    if positive and value <= 0:
        raise _RequestError('"%s" must be above 0' % key)
    return float(value)


def _series(par, key, allow_null=False):
    value = par.get(key)
    if not isinstance(value, list):
        raise _RequestError('BasicPar has no list "%s"' % key)
    if any(not (_is_number(v) or (allow_null and v is None)) for v in value):
        raise _RequestError('"%s" must be a list of numbers' % key)
    arr = np.array([np.nan if v is None else v for v in value], dtype=float)
    if np.isinf(arr).any() or (not allow_null and np.isnan(arr).any()):
        raise _RequestError('"%s" holds a value that is not a finite number' % key)
    return arr


def _points(par, keys=("t", "p"), extra=()):
    """The arrays of the keys, of one length and not empty; "t" increasing."""
    arrays = {key: _series(par, key) for key in keys}
    arrays.update({key: _series(par, key, allow_null=True) for key in extra})
    sizes = {arr.size for arr in arrays.values()}
    if len(sizes) > 1:
        raise _RequestError("the arrays must have one length: " + ", ".join(
            '"%s" has %d' % (key, arr.size) for key, arr in arrays.items()))
    if sizes == {0}:
        raise _RequestError("the request holds no points")
    if np.any(np.diff(arrays["t"]) <= 0):
        raise _RequestError('the times "t" must increase')
    return arrays


def _alpha(par):
    alpha = _number(par, "alpha")
    if not 0.0 < alpha <= 1.0:
        raise _RequestError('"alpha" must lie in (0, 1]')
    return alpha


# ---- Derivatives and closure -----------------------------------------------

def _derivative(x, y):
    """dy/dx at every point: the weighted central difference of the two
    neighbours (one-sided at the ends)."""
    n = x.size
    d = np.empty(n)
    if n == 1:
        d[0] = np.nan
        return d
    d[0] = (y[1] - y[0]) / (x[1] - x[0])
    d[-1] = (y[-1] - y[-2]) / (x[-1] - x[-2])
    if n > 2:
        dx1 = x[1:-1] - x[:-2]
        dx2 = x[2:] - x[1:-1]
        s1 = (y[1:-1] - y[:-2]) / dx1
        s2 = (y[2:] - y[1:-1]) / dx2
        d[1:-1] = (s1 * dx2 + s2 * dx1) / (dx1 + dx2)
    return d


def _closure(G, p, slope):
    """The tangent p* = max(-dp/dG) and the closure G, None without one.

    After the tangent point the first chord between two neighbours whose
    slope falls DEPARTURE below p* holds the closure; inside it the pressure
    is taken to follow the line of slope p* up to closure and the next chord's
    slope after it, which places the closure where the two meet."""
    if G.size < 3:
        return None
    k = int(np.nanargmax(slope[1:-1])) + 1  # the one-sided ends are left out
    pstar = float(slope[k])
    if not pstar > 0:
        return None
    chords = -np.diff(p) / np.diff(G)
    after = np.nonzero(chords[k:] < (1.0 - DEPARTURE) * pstar)[0]
    if after.size == 0:
        return None
    j = k + int(after[0])  # the chord G[j]..G[j + 1]
    later = chords[j + 1] if j + 1 < chords.size else chords[j]
    if pstar - later <= 0:
        return float(G[j]), pstar
    x = (p[j] - p[j + 1] - later * G[j + 1] + pstar * G[j]) / (pstar - later)
    return float(min(max(x, G[j]), G[j + 1])), pstar


def _shut_in(t, p, tp, G):
    mask = np.isfinite(G) & (t > tp)
    return t[mask], p[mask], G[mask]


def _closure_numbers(t, p, G, tp, Gc, pstar):
    """tc, pC, pISP and pz of a closure at Gc."""
    ts, ps, Gs = _shut_in(t, p, tp, G)
    if Gs.size < 2 or np.any(np.diff(Gs) <= 0):
        raise _RequestError('"G" must increase over the shut-in points')
    if not Gs[0] <= Gc <= Gs[-1]:
        raise _RequestError("the closure lies outside the shut-in data", CODE_NO_SOLUTION)
    tc = float(np.interp(Gc, Gs, ts))
    pC = float(np.interp(Gc, Gs, ps))
    before = Gs <= Gc
    pISP = float(np.mean(ps[before] + pstar * Gs[before]))
    return {"Gc": Gc, "tc": tc, "pC": pC, "pISP": pISP, "pz": pISP - pC}


# ---- The requests ----------------------------------------------------------

def _frac_pressure_G(par):
    pts = _points(par)
    t, p = pts["t"], pts["p"]
    tp = _number(par, "tp", positive=True)
    alpha = _alpha(par)
    G = np.full(t.size, np.nan)
    shut = t > tp
    G[shut] = G_function((t[shut] - tp) / tp, alpha)
    if np.count_nonzero(shut) < 3:
        raise _RequestError("the request needs at least three points after pumping "
                            "(t > tp)", CODE_NO_SOLUTION)
    ts, ps, Gs = t[shut], p[shut], G[shut]
    dpdG = _derivative(Gs, ps)
    st = np.sqrt(ts)
    dpdst = _derivative(st, ps)
    found = _closure(Gs, ps, -dpdG)
    if found is None:
        raise _RequestError("no closure found: G dp/dG does not leave its tangent line",
                            CODE_NO_SOLUTION)
    Gc, pstar = found
    return {
        "G": G, "newG": Gs, "newp_G": ps, "GdpdG": Gs * dpdG, "neg_GdpdG": -Gs * dpdG,
        "De_GdpdG_G": -dpdG, "newst": st, "newp_st": ps, "stdpdst": st * dpdst,
        "neg_stdpdst": -st * dpdst, "De_stdpdst_st": -dpdst, "Gc": Gc, "pstar": pstar,
    }


def _closure_request(par, given):
    pts = _points(par, extra=("G",))
    tp = _number(par, "tp", positive=True)
    pstar = _number(par, "pstar")
    t, p, G = pts["t"], pts["p"], pts["G"]
    if given == "Gc":
        Gc = _number(par, "Gc")
    else:
        tc = _number(par, "tc")
        ts, _, Gs = _shut_in(t, p, tp, G)
        if Gs.size < 2 or not ts[0] <= tc <= ts[-1]:
            raise _RequestError("the closure lies outside the shut-in data", CODE_NO_SOLUTION)
        Gc = float(np.interp(tc, ts, Gs))
    reply = _closure_numbers(t, p, G, tp, Gc, pstar)
    if given == "tc":
        reply["tc"] = tc  # the time asked for, not its round trip through G
    else:
        del reply["Gc"]
    return reply


def _frac_pressure_ACA_Lt_Rt(par):
    tc = _number(par, "tc", positive=True)
    pts = _points(par)
    after = pts["t"] > tc
    if not after.any():
        raise _RequestError("no point after the closure time", CODE_NO_SOLUTION)
    t = pts["t"][after]
    return {"Lt": linear_time(t, tc), "Rt": radial_time(t, tc), "p": pts["p"][after]}


def fracture_geometry(model, V, Ep, hf, pstar, gc):
    """(Lf, A, c_f) of the model for the volume balance V = 4/pi A c_f p* g_c."""
    balance = math.pi * V / (4.0 * pstar * gc)  # = A c_f
    if model == "PKN":
        Lf = balance * Ep / (math.pi * hf ** 2)
        return Lf, 2.0 * Lf * hf, math.pi * hf / (2.0 * Ep)
    if model == "KGD":
        Lf = math.sqrt(balance * Ep / (2.0 * math.pi * hf))
        return Lf, 2.0 * Lf * hf, math.pi * Lf / Ep
    Lf = (3.0 * balance * Ep / 16.0) ** (1.0 / 3.0)
    return Lf, math.pi * Lf ** 2, 16.0 * Lf / (3.0 * math.pi * Ep)


def _frac_pressure_ACA(par):
    model = par.get("fmodel")
    if model not in FRACTURE_MODELS:
        raise _RequestError('"fmodel" must be one of %s' % ", ".join(FRACTURE_MODELS),
                            CODE_NOT_PROVIDED)
    alpha = _alpha(par)
    names = ("tc", "pstar", "V", "tp", "h", "hf", "E", "miu", "Ct", "fai")
    n = {key: _number(par, key, positive=True) for key in names}
    Gc = _number(par, "Gc")
    v = _number(par, "v")
    if not 0.0 <= v < 0.5:
        raise _RequestError('"v" (Poisson\'s ratio) must lie in [0, 0.5)')
    mL, mR = _number(par, "Lt_m"), _number(par, "Rt_m")
    gc = math.pi / 4.0 * Gc + g0(alpha)
    if Gc <= 0:
        raise _RequestError('"Gc" must be above 0', CODE_NO_SOLUTION)
    Ep = n["E"] / (1.0 - v * v)
    Lf, A, cf = fracture_geometry(model, n["V"], Ep, n["hf"], n["pstar"], gc)
    eta = Gc / (Gc + 4.0 / math.pi * g0(alpha))
    rp = n["h"] / n["hf"]
    # SI from here: V m3, tc s, pressures Pa, mu Pa s, Ct 1/Pa.
    tc = n["tc"] * _MINUTE
    mu = n["miu"] * 1e-3
    ct = n["Ct"] / _MPA
    Rk = math.pi * n["V"] * mu / (16.0 * abs(mR) * _MPA * tc * n["h"]) if mR else math.nan
    AL = 2.0 * rp * A
    Lk = (math.pi / 4.0 * (n["V"] / AL) ** 2 * mu / (tc * (mL * _MPA) ** 2 * n["fai"] * ct)
          if mL else math.nan)
    return {
        "Lf": Lf, "wf": eta * n["V"] / A, "Lk": Lk / _MILLIDARCY, "Rk": Rk / _MILLIDARCY,
        "eta": eta, "CL": 2.0 * cf * n["pstar"] / (math.pi * rp * math.sqrt(n["tp"])),
    }


_REQUESTS = {
    "Frac_Pressure_G": _frac_pressure_G,
    "Frac_Pressure_G_Gc": lambda par: _closure_request(par, "Gc"),
    "Frac_Pressure_G_Tc": lambda par: _closure_request(par, "tc"),
    "Frac_Pressure_ACA_Lt_Rt": _frac_pressure_ACA_Lt_Rt,
    "Frac_Pressure_ACA": _frac_pressure_ACA,
}
MODEL_IDS = tuple(_REQUESTS)


def MF_Process(MFModelID, BasicPar):
    """Answers the request "MF_Process"; see the module's text."""
    try:
        handler = _REQUESTS.get(MFModelID) if isinstance(MFModelID, str) else None
        if handler is None:
            raise _RequestError("MF_Process has no method %r" % (MFModelID,), CODE_NOT_PROVIDED)
        if not isinstance(BasicPar, dict):
            raise _RequestError("BasicPar must be an object")
        with np.errstate(all="ignore"):
            reply = handler(BasicPar)
        reply.update(_reply(MESSAGE_DONE, CODE_DONE))
        return json_safe({key: value.tolist() if isinstance(value, np.ndarray) else value
                          for key, value in reply.items()})
    except _RequestError as error:
        return _reply(str(error), error.code)
    except Exception as error:
        _log.log_traceback()
        return _reply("the fracture-pressure computation failed: %s" % error, CODE_NO_SOLUTION)
