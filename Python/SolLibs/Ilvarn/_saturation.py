"""Saturation paths over a pressure table: oil-water, oil-gas, gas-water and
oil-gas-water.

Steady state: the saturation at each pressure is the one whose relative-
permeability ratio gives the producing ratio (WOR, GOR, GWR) at that
pressure; the ratio table is inverted by linear interpolation.

Unsteady state: the saturation follows dS/dP = f(S, P) from the initial state
("Pinitial", "Swinitial"/"Sginitial"), a component balance with rock
compressibility, phase expansion, solution and vaporised ratios and
adsorbed gas. It is stepped along the table from the point nearest to
"Pinitial", first down to the first point and then up to the last, one
backward-Euler step per table interval; the implicit equation of each step
is solved by fixed-point iteration until two iterates differ by less than
"Tol". Where that iteration overshoots (a stiff step) or cycles (the
derivative switches off at a residual saturation) the step is solved by
bisection instead, and the iteration is bounded by "MaxIter" throughout. A
step that settles neither way ends the call with NonConvergenceError: there
is no saturation for that point, and a path with a hole in it is no answer.

The reference permeability "Kref" is 1.0 and cancels in every quantity
here; nothing is written into the request's mapping (the three-phase
relative permeabilities are evaluated on a copy of "RP3par").
"""

import math

from ._common import NonConvergenceError, as_count, column, is_text, unbound
from ._interp import Table, interp1
from ._relperm import Rock_PVT_RP_OilGasWater

KREF = 1.0              # reference permeability, 10^-3 um2
MIN_MOBILITY = 1e-12    # total mobility below which the saturation stays put
SAME_PRESSURE = 1e-8    # MPa: a table point this close to Pinitial takes the initial state


# ---- Shared pieces.

def _iteration_bounds(par):
    max_iter = as_count(par["MaxIter"], "MaxIter")
    if max_iter < 1:
        raise ValueError("\"MaxIter\" must be at least 1, not %d" % max_iter)
    tol = par["Tol"]
    if isinstance(tol, bool) or not isinstance(tol, (int, float)) or not (
            math.isfinite(tol) and tol > 0):
        raise ValueError("\"Tol\" must be a positive number, not %r" % (tol,))
    return max_iter, float(tol)


def _pressures(par):
    P = [float(v) for v in par["P_Table"]]
    if not P:
        raise ValueError("\"P_Table\" is empty: there is no pressure to step to")
    if not all(math.isfinite(p) for p in P):
        raise ValueError("\"P_Table\" holds a value that is not a finite number")
    return P


def _finite(par, key):
    value = float(par[key])
    if not math.isfinite(value):
        raise ValueError("\"%s\" must be a finite number, not %r" % (key, par[key]))
    return value


def start_index(P, Pinitial):
    """The table point nearest to Pinitial (the later one on a tie) and its
    distance."""
    best, i0 = math.inf, 0
    for i, p in enumerate(P):
        d = abs(p - Pinitial)
        if d <= best:
            best, i0 = d, i
    return i0, best


def _porosity(par, P, Cf):
    fai, Pinitial = par["fai"], par["Pinitial"]
    return [fai * math.exp((-c) * (Pinitial - p)) for p, c in zip(P, Cf)]


def _compressibility(par, n):
    Cfinitial = par["Cfinitial"]
    return [r * Cfinitial for r in column(par, "Cf_Cfinitial_Table", n)]


class _Stepper:
    """Backward-Euler steps with fixed-point iteration, for one path.

    rhs(state, index) gives the derivative; a state is a float (two-phase)
    or a pair (three-phase), and the change between iterates is the sum of
    the changes of its members."""

    def __init__(self, key, P, rhs, max_iter, tol, pair):
        self.key, self.P, self.rhs = key, P, rhs
        self.max_iter, self.tol, self.pair = max_iter, tol, pair

    def _image(self, start, h, index, state):
        """start + h f(state): the fixed-point map of the step."""
        if self.pair:
            dg, dw = self.rhs(state, index)
            return (start[0] + h * dg, start[1] + h * dw)
        return start + h * self.rhs(state, index)

    def _change(self, a, b):
        if self.pair:
            return abs(b[1] - a[1]) + abs(b[0] - a[0])
        return abs(b - a)

    def _iterate(self, start, h, index, guess, count):
        """Fixed-point iteration; (state, guess, None) when it settles,
        (None, last iterate, last change) when it does not."""
        change = math.inf
        for _ in range(count):
            new = self._image(start, h, index, guess)
            change = self._change(new, guess)
            if not math.isfinite(change):
                return None, guess, change
            if change < self.tol:
                return new, guess, None
            guess = new
        return None, guess, change

    def _bracket(self, start, h, index, a):
        """The implicit equation S = start + h f(S) solved on the line through
        the step's first guess a and its image b, by bisection of the residual's
        component along that line.

        The fixed-point iteration fails in two ways: it overshoots when the
        step is stiff (|h df/dS| > 1), and it cycles between two states when
        the derivative switches off across a residual saturation (no phase
        flows on one side). The residual changes sign between a and b in both
        cases; the bisection finds the root in the first and the switching
        point, where the saturation stays, in the second. None when no sign
        change is found or the residual has a component across the line."""
        pair = self.pair
        vec = (lambda x: list(x)) if pair else (lambda x: [x])
        back = (lambda v: (v[0], v[1])) if pair else (lambda v: v[0])
        a_v = vec(a)
        b_v = vec(self._image(start, h, index, a))
        d = [y - x for x, y in zip(a_v, b_v)]
        length = sum(abs(c) for c in d)
        if not (math.isfinite(length) and length > 0):
            return None

        def residual(t):
            s = [x + t * c for x, c in zip(a_v, d)]
            g = vec(self._image(start, h, index, back(s)))
            r = [gi - si for gi, si in zip(g, s)]
            along = sum(ri * ci for ri, ci in zip(r, d))
            return along, r

        lo, r_lo = 0.0, residual(0.0)
        hi = None
        for t in (1.0, -1.0, 2.0, -2.0, 4.0, -4.0, 8.0, -8.0):
            r_t = residual(t)
            if not math.isfinite(r_t[0]):
                return None
            if r_t[0] <= 0.0:
                hi, r_hi = t, r_t
                break
        if hi is None:
            return None
        for _ in range(200):
            if abs(hi - lo) * length < self.tol:
                break
            mid = 0.5 * (lo + hi)
            if mid in (lo, hi):  # as narrow as the numbers allow
                break
            r_mid = residual(mid)
            if not math.isfinite(r_mid[0]):
                return None
            if r_mid[0] > 0.0:
                lo, r_lo = mid, r_mid
            else:
                hi, r_hi = mid, r_mid
        else:
            return None
        # Only a residual along the line is resolved by the bisection: across
        # it (three phases) both ends must already be within the tolerance.
        for along, r in (r_lo, r_hi):
            across = [ri - along / sum(c * c for c in d) * ci for ri, ci in zip(r, d)]
            if sum(abs(c) for c in across) >= self.tol:
                return None
        t = 0.5 * (lo + hi)
        return back([x + t * c for x, c in zip(a_v, d)])

    def step(self, start, h, index, guess, target, origin):
        """The state at the end of a step of h MPa from start; returns it
        with the guess that produced it (the next step starts from there).

        Fixed-point iteration first; when it has not settled after a few
        hundred iterations the step is solved by bracketing, and failing
        that the iteration goes on up to MaxIter."""
        first = min(self.max_iter, 200)
        state, last, change = self._iterate(start, h, index, guess, first)
        if state is not None:
            return state, last
        state = self._bracket(start, h, index, guess)
        if state is not None:
            return state, state
        if self.max_iter > first and math.isfinite(change):
            state, last, change = self._iterate(start, h, index, last, self.max_iter - first)
            if state is not None:
                return state, last
        raise NonConvergenceError(
            "%s: the saturation step from %s to P_Table[%d] = %r MPa did not converge within "
            "MaxIter = %d iterations (last change %r, Tol %r); a finer pressure table or "
            "smoother property tables may help"
            % (self.key, origin, target, self.P[target], self.max_iter, change, self.tol))

    def walk(self, Pinitial, initial, downward_index=None):
        """The state at every table point. downward_index(i) names the table
        point whose properties the downward step to point i uses (i itself
        unless the path says otherwise)."""
        P = self.P
        n = len(P)
        states = [None] * n
        i0, best = start_index(P, Pinitial)
        if best <= SAME_PRESSURE:
            states[i0] = initial
        else:
            states[i0], _ = self.step(initial, P[i0] - Pinitial, i0, initial, i0,
                                      "Pinitial = %r MPa" % Pinitial)
        guess = states[i0]
        for i in range(i0 - 1, -1, -1):
            index = i if downward_index is None else downward_index(i)
            states[i], guess = self.step(states[i + 1], P[i] - P[i + 1], index, guess, i,
                                         "P_Table[%d]" % (i + 1))
        guess = states[i0]
        for i in range(i0 + 1, n):
            states[i], guess = self.step(states[i - 1], P[i] - P[i - 1], i, guess, i,
                                         "P_Table[%d]" % (i - 1))
        return states


def _ratio_table(par, s_key, num_key, den_key, backwards=False):
    """Rows with both relative permeabilities positive: (ratio list, saturation
    list), ratio = num/den."""
    S, num, den = par[s_key], par[num_key], par[den_key]
    rows = range(len(S) - 1, -1, -1) if backwards else range(len(S))
    ratios, sats = [], []
    for i in rows:
        if den[i] > 0 and num[i] > 0:
            ratios.append(num[i] / den[i])
            sats.append(S[i])
    if not ratios:
        raise ValueError("no row of the relative-permeability table (\"%s\", \"%s\") has both "
                         "values positive: the producing ratio cannot be inverted"
                         % (num_key, den_key))
    return ratios, sats


def _initial_saturation(par, key):
    value = _finite(par, key)
    if not 0.0 <= value <= 1.0:
        raise ValueError("\"%s\" must lie between 0 and 1, not %r" % (key, value))
    return value


def _two_phase_end(par, S, s_key, first_key, second_key):
    first = Table(par[s_key], par[first_key])
    second = Table(par[s_key], par[second_key])
    S = [float(s) for s in S]
    return [S, [first(s) for s in S], [second(s) for s in S]]


def _two_phase_walk(par, name, P, props, rhs, s_key, first_key, second_key, initial_key,
                    max_iter, tol, downward_index=None):
    """The saturation of a two-phase pair at every table pressure, stepped from
    "Pinitial" and the initial saturation with dS/dP = rhs(S, first(S),
    second(S), props[index]), first and second the relative permeabilities of
    the pair's table."""
    first = Table(par[s_key], par[first_key])
    second = Table(par[s_key], par[second_key])

    def odefun(S, index):
        return rhs(S, first(S), second(S), props[index])

    return _Stepper(name, P, odefun, max_iter, tol, False).walk(
        _finite(par, "Pinitial"), _initial_saturation(par, initial_key),
        downward_index=downward_index)


# ---- Oil-water: water saturation, [Sw, Krwo, Krow].

def oil_water_rhs(Sw, Krwo, Krow, props):
    """dSw/dP (1/MPa) at water saturation Sw; props = (miuo, miuw, Bo, dBodP,
    Bw, dBwdP, funo, funw, Cf)."""
    miuo, miuw, Bo, dBo, Bw, dBw, funo, funw, Cf = props
    lo = KREF * Krow / miuo * funo
    lw = KREF * Krwo / miuw * funw
    if lw + lo > MIN_MOBILITY:
        N = Bo * ((Bw * Cf) * (lw - Sw * (lo + lw)) + (dBw * lo) * Sw) \
            + ((Bw * dBo) * lw) * (Sw - 1)
        D = (Bo * Bw) * (lo + lw)
        return N / D
    return 0.0


def Saturation_OilWater(par):
    """[Sw, Krwo, Krow] at every pressure of "P_Table"."""
    if is_text(par["OilWater_method"], "SteadyState"):
        n = len(par["P_Table"])
        ratios, sats = _ratio_table(par, "KS_Sw_Table", "KS_Krwo_Table", "KS_Krow_Table")
        WOR, miuw, miuo = (column(par, k, n) for k in ("WOR_Table", "miuw_Table", "miuo_Table"))
        Bw, Bo = column(par, "Bw_Table", n), column(par, "Bo_Table", n)
        funo, funw = column(par, "funo_Table", n), column(par, "funw_Table", n)
        r = [(((Bw[i] * funo[i]) * miuw[i]) * WOR[i]) / ((Bo[i] * funw[i]) * miuo[i])
             for i in range(n)]
        Sw = list(interp1(ratios, sats, r)) if n else []
    elif is_text(par["OilWater_method"], "UnsteadyState"):
        max_iter, tol = _iteration_bounds(par)
        P = _pressures(par)
        n = len(P)
        Cf = _compressibility(par, n)
        props = list(zip(*[column(par, k, n) for k in (
            "miuo_Table", "miuw_Table", "Bo_Table", "dBodP_Table", "Bw_Table", "dBwdP_Table",
            "funo_Table", "funw_Table")], Cf))
        Sw = _two_phase_walk(par, "Saturation.OilWater", P, props, oil_water_rhs, "KS_Sw_Table",
                             "KS_Krwo_Table", "KS_Krow_Table", "Swinitial", max_iter, tol)
    else:
        raise unbound("Sw")
    return _two_phase_end(par, Sw, "KS_Sw_Table", "KS_Krwo_Table", "KS_Krow_Table")


# ---- Oil-gas: gas saturation, [Sg, Krgo, Krog].

def oil_gas_rhs(S, Krgo, Krog, props):
    """dSg/dP (1/MPa) at gas saturation S; props = (miug, miuo, Bg, dBgdP, Bo,
    dBodP, Rso, dRsodP, Rv, dRvdP, dVdP, Cf, fung, funo, porosity)."""
    mug, muo, Bg, dBg, Bo, dBo, Rs, dRs, Rv, dRv, dV, Cf, fg, fo, phi = props
    lg = ((KREF * Krgo) / mug) * fg
    lo = ((KREF * Krog) / muo) * fo
    if lg + lo > MIN_MOBILITY:
        m = Rs * Rv - 1
        D = (((Bg * Bo) * phi) * (lg + lo)) * m
        T1 = ((Bg * Bg) * lo) * (Bo * dV - (dRs * phi) * (S - 1))
        T2 = (((Bo * Bo) * dV) * lg) * Rv
        T3 = ((Cf * m) * (lg * (S - 1) + lo * S) + ((dRs * lg) * Rv) * (S - 1)
              + ((dRv * lo) * Rs) * S)
        T4 = (((dBo * phi) * lg) * (S - 1)) * m
        T5 = ((Bo * phi) * S) * ((Bo * dRv) * lg + (dBg * lo) * (1 - Rs * Rv))
        N = (T1 + Bg * ((T2 - (Bo * phi) * T3) + T4)) - T5
        return (1 / D) * N
    return 0.0


def Saturation_OilGas(par):
    """[Sg, Krgo, Krog] at every pressure of "P_Table"."""
    if is_text(par["OilGas_method"], "SteadyState"):
        n = len(par["P_Table"])
        ratios, sats = _ratio_table(par, "KS_Sg_Table", "KS_Krgo_Table", "KS_Krog_Table")
        GOR, Rv, miug, miuo, Bg, Bo, Rso, fo, fg = (column(par, k, n) for k in (
            "GOR_Table", "Rv_Table", "miug_Table", "miuo_Table", "Bg_Table", "Bo_Table",
            "Rso_Table", "funo_Table", "fung_Table"))
        r = [(((Bg[i] * fo[i]) * GOR[i]) * miug[i] - ((Bg[i] * fo[i]) * miug[i]) * Rso[i])
             / ((Bo[i] * fg[i]) * miuo[i] - (((Bo[i] * fg[i]) * GOR[i]) * miuo[i]) * Rv[i])
             for i in range(n)]
        Sg = list(interp1(ratios, sats, r)) if n else []
    elif is_text(par["OilGas_method"], "UnsteadyState"):
        max_iter, tol = _iteration_bounds(par)
        P = _pressures(par)
        n = len(P)
        Cf = _compressibility(par, n)
        phi = _porosity(par, P, Cf)
        tables = [column(par, k, n) for k in (
            "miug_Table", "miuo_Table", "Bg_Table", "dBgdP_Table", "Bo_Table", "dBodP_Table",
            "Rso_Table", "dRsodP_Table", "Rv_Table", "dRvdP_Table", "dVdP_Table")]
        fg, fo = column(par, "fung_Table", n), column(par, "funo_Table", n)
        props = list(zip(*tables, Cf, fg, fo, phi))
        Sg = _two_phase_walk(par, "Saturation.OilGas", P, props, oil_gas_rhs, "KS_Sg_Table",
                             "KS_Krgo_Table", "KS_Krog_Table", "Sginitial", max_iter, tol)
    else:
        raise unbound("Sg")
    return _two_phase_end(par, Sg, "KS_Sg_Table", "KS_Krgo_Table", "KS_Krog_Table")


# ---- Gas-water: water saturation, [Sw, Krwg, Krgw].

def gas_water_rhs(Sw, Krwg, Krgw, props):
    """dSw/dP (1/MPa) at water saturation Sw; props = (miug, miuw, Bg, dBgdP,
    Bw, dBwdP, dRswdP, dVdP, fung, funw, Cf, porosity)."""
    mug, muw, Bg, dBg, Bw, dBw, dRsw, dV, fung, funw, Cf, phi = props
    lg = KREF * Krgw / mug * fung
    lw = KREF * Krwg / muw * funw
    if lg + lw > MIN_MOBILITY:
        T1 = ((Bg * Bg) * lw) * (Bw * dV + (dRsw * phi) * Sw)
        T2 = (Bg * phi) * ((Bw * Cf) * (lw - Sw * (lg + lw)) + (dBw * lg) * Sw)
        T3 = (((Bw * dBg) * phi) * lw) * (Sw - 1)
        N = (T1 + T2) + T3
        D = ((Bg * Bw) * phi) * (lg + lw)
        return N / D
    return 0.0


def Saturation_GasWater(par):
    """[Sw, Krwg, Krgw] at every pressure of "P_Table"."""
    if is_text(par["GasWater_method"], "SteadyState"):
        n = len(par["P_Table"])
        # Rows from the last: a table in rising water saturation gives rising
        # gas-to-water ratios.
        ratios, sats = _ratio_table(par, "KS_Sw_Table", "KS_Krgw_Table", "KS_Krwg_Table",
                                    backwards=True)
        GWR, Rsw, Bg, Bw, miug, miuw, fung, funw = (column(par, k, n) for k in (
            "GWR_Table", "Rsw_Table", "Bg_Table", "Bw_Table", "miug_Table", "miuw_Table",
            "fung_Table", "funw_Table"))
        r = [((((Bg[i] * (GWR[i] - Rsw[i])) / Bw[i]) * miug[i]) / miuw[i]) * funw[i] / fung[i]
             for i in range(n)]
        Sw = list(interp1(ratios, sats, r)) if n else []
    elif is_text(par["GasWater_method"], "UnsteadyState"):
        max_iter, tol = _iteration_bounds(par)
        P = _pressures(par)
        n = len(P)
        Cf = _compressibility(par, n)
        phi = _porosity(par, P, Cf)
        tables = [column(par, k, n) for k in (
            "miug_Table", "miuw_Table", "Bg_Table", "dBgdP_Table", "Bw_Table", "dBwdP_Table",
            "dRswdP_Table", "dVdP_Table", "fung_Table", "funw_Table")]
        props = list(zip(*tables, Cf, phi))
        # The downward steps take the properties of the known neighbour i+1.
        Sw = _two_phase_walk(par, "Saturation.GasWater", P, props, gas_water_rhs, "KS_Sw_Table",
                             "KS_Krwg_Table", "KS_Krgw_Table", "Swinitial", max_iter, tol,
                             downward_index=lambda i: i + 1)
    else:
        raise unbound("Sw")
    return _two_phase_end(par, Sw, "KS_Sw_Table", "KS_Krwg_Table", "KS_Krgw_Table")


# ---- Oil-gas-water: [Sg, Sw, Kro, Krg, Krw].

def oil_gas_water_rhs(Sg, Sw, Kro, Krg, Krw, props):
    """[dSg/dP, dSw/dP] (1/MPa); props = (miuo, miug, miuw, Bo, dBodP, Bg,
    dBgdP, Bw, dBwdP, Rso, dRsodP, Rv, dRvdP, dRswdP, dVdP, funo, fung, funw,
    Cf, porosity)."""
    (muo, mug, muw, Bo, dBo, Bg, dBg, Bw, dBw, Rso, dRso, Rv, dRv, dRsw, dV,
     funo, fung, funw, Cf, phi) = props
    lo = ((KREF * Kro) / muo) * funo
    lg = ((KREF * Krg) / mug) * fung
    lw = ((KREF * Krw) / muw) * funw
    if not (lo + lg) + lw > MIN_MOBILITY:
        return [0.0, 0.0]
    lt = (lg + lo) + lw
    m = (Rso * Rv) - 1
    s = (Sg + Sw) - 1
    W = (Bw * dV) + ((dRsw * phi) * Sw)
    E = (Bo * W) - (((Bw * dRso) * phi) * s)
    A = 1 / (((((Bg * Bo) * Bw) * phi) * m) * lt)
    Bg2, Bo2 = Bg * Bg, Bo * Bo
    G1 = (Bg2 * (lo + lw)) * E
    P1 = ((Bo2 * lg) * Rv) * W
    Q = (((Cf * m) * ((Sg * lt) - lg)) + (((dRso * lg) * Rv) * s)) \
        + (((dRv * Rso) * Sg) * (lo + lw))
    R = ((dBw * lg) * Sw) * m
    U = ((((Bw * dBo) * phi) * lg) * m) * s
    G2 = Bg * ((P1 - ((Bo * phi) * ((Bw * Q) + R))) + U)
    G3 = (((Bo * Bw) * phi) * Sg) * (((Bo * dRv) * lg) - ((dBg * (lo + lw)) * m))
    H1 = (Bg2 * lw) * E
    P2 = ((Bo2 * lw) * Rv) * W
    Q2 = (lw * (((dRv * Rso) * Sg) - ((dRso * Rv) * s))) - ((Cf * m) * ((Sw * lt) - lw))
    R2 = ((dBw * Sw) * (lg + lo)) * m
    U2 = ((((Bw * dBo) * phi) * lw) * m) * s
    H2 = Bg * ((P2 + ((Bo * phi) * ((Bw * Q2) + R2))) + U2)
    H3 = ((((Bo * Bw) * phi) * lw) * Sg) * (dBg - ((Bo * dRv) + ((dBg * Rso) * Rv)))
    return [A * ((G1 + G2) - G3), A * ((H2 - H1) + H3)]


def Saturation_OilGasWater(par):
    """[Sg, Sw, Kro, Krg, Krw] at every pressure of "P_Table"; the relative
    permeabilities by the three-phase model of "RP3par"."""
    if not isinstance(par["RP3par"], dict):
        raise TypeError("\"RP3par\" must be a mapping of the three-phase relative-permeability "
                        "parameters, not %s" % type(par["RP3par"]).__name__)
    rp = dict(par["RP3par"])

    def relperm(Sg, Sw):
        rp["Sg"] = Sg
        rp["Sw"] = Sw
        return Rock_PVT_RP_OilGasWater(rp)

    if is_text(par["OilGasWater_method"], "SteadyState"):
        max_iter, tol = _iteration_bounds(par)
        n = len(par["P_Table"])
        gas_ratios, gas_sats = _ratio_table(par, "KSS_Sg_Table", "KSS_Krgo_Table",
                                            "KSS_Krog_Table")
        water_ratios, water_sats = _ratio_table(par, "KSS_Sw_Table", "KSS_Krwo_Table",
                                                "KSS_Krow_Table")
        gas = Table(gas_ratios, gas_sats)
        water = Table(water_ratios, water_sats)
        WOR, GOR, muo, mug, muw, Bo, Bg, Bw, Rso, Rsw, Rv, fo, fg, fw = (
            column(par, k, n) for k in (
                "WOR_Table", "GOR_Table", "miuo_Table", "miug_Table", "miuw_Table", "Bo_Table",
                "Bg_Table", "Bw_Table", "Rso_Table", "Rsw_Table", "Rv_Table", "funo_Table",
                "fung_Table", "funw_Table"))
        states = []
        Sg, Sw = 0.1, 0.1
        for i in range(n):
            D = ((GOR[i] * Rv[i]) - ((Rsw[i] * Rv[i]) * WOR[i])) - 1
            xg = (((Bg[i] * fo[i]) * mug[i]) * ((Rso[i] - GOR[i]) + (Rsw[i] * WOR[i]))) \
                / (((Bo[i] * fg[i]) * muo[i]) * D)
            xw = ((((Bw[i] * fo[i]) * muw[i]) * WOR[i]) * ((Rso[i] * Rv[i]) - 1)) \
                / (((Bo[i] * fw[i]) * muo[i]) * D)
            change = math.inf
            for _ in range(max_iter):
                Kro, Krgo, Krog, Krwo, Krow = relperm(Sg, Sw)
                Sg_new = gas((Kro * xg) / Krog)
                Sw_new = water((Kro * xw) / Krow)
                change = abs(Sg_new - Sg) + abs(Sw_new - Sw)
                if change < tol:
                    break
                Sg, Sw = Sg_new, Sw_new
            else:
                raise NonConvergenceError(
                    "Saturation.OilGasWater: the steady-state saturations at P_Table[%d] did not "
                    "converge within MaxIter = %d iterations (last change %r, Tol %r)"
                    % (i, max_iter, change, tol))
            Sg, Sw = Sg_new, Sw_new
            states.append((Sg, Sw))
    elif is_text(par["OilGasWater_method"], "UnsteadyState"):
        max_iter, tol = _iteration_bounds(par)
        P = _pressures(par)
        n = len(P)
        Cf = _compressibility(par, n)
        phi = _porosity(par, P, Cf)
        tables = [column(par, k, n) for k in (
            "miuo_Table", "miug_Table", "miuw_Table", "Bo_Table", "dBodP_Table", "Bg_Table",
            "dBgdP_Table", "Bw_Table", "dBwdP_Table", "Rso_Table", "dRsodP_Table", "Rv_Table",
            "dRvdP_Table", "dRswdP_Table", "dVdP_Table", "funo_Table", "fung_Table",
            "funw_Table")]
        props = list(zip(*tables, Cf, phi))

        def odefun(state, index):
            Sg, Sw = state
            k = relperm(Sg, Sw)
            return oil_gas_water_rhs(Sg, Sw, k[0], k[1], k[3], props[index])

        initial = (_initial_saturation(par, "Sginitial"), _initial_saturation(par, "Swinitial"))
        states = _Stepper("Saturation.OilGasWater", P, odefun, max_iter, tol, True).walk(
            _finite(par, "Pinitial"), initial)
    else:
        raise unbound("Sg")
    result = [[], [], [], [], []]
    for Sg, Sw in states:
        k = relperm(Sg, Sw)
        for lst, v in zip(result, (Sg, Sw, k[0], k[1], k[3])):
            lst.append(float(v))
    return result
