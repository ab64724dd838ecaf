#!/usr/bin/python3
"""Writes segment_results.csv: what every flow-segment kind stores for one fitted
line, for every test kind, coordinate system and a few fluid kinds.

The analyses are written out here a second time, straight from the rules of the
straight-line analyses (which result each branch computes, with which formula,
and which results it selects), independently of the C++ code under test:

  * every kind records the line first (slope and intercept; only the slope
    selected); the semi-log radial kinds, the fault and wedge kinds, storage,
    boundary-dominated flow, perforation, horizontal-fracture, horizontal-well and
    interference kinds then compute their results;
  * after a line on the segment's own plot, a selected result that is 0 or NaN
    loses its selection, and for oil-water (fluid kind 4) the third-phase
    partner ("32.15", "32.20", "32.24", "32.28") of a multiphase code present in
    the list is unselected;
  * a shut-in (test kinds 2 and 4) reads its line on the clock of its
    coordinate system: the line's pressure at an equivalent time of 1 h gives the
    skin against the pressure at shut-in, its extrapolation to an infinite
    shut-in p*, and its pressure at an elapsed time of 1 h p1h;
  * the transition kind keeps the line's pressure at the centre of its points;
  * the radius of investigation is taken at the elapsed time of the last fitted
    point where the plot's time function is a ratio (Horner, coordinate system
    2, and superposition, 4), not at the ratio itself.

Before each analysis every item of both lists holds a sentinel 1000 + position
and is selected, so that the rows show what was written and what stays.

Row: kind,op,pt,ck,fluid,items ; op is "line" (the segment's own plot, result
list) or "loglog" (the log-log plot, line list); items lists, for each position
whose value is not its sentinel or whose flag is set, "pos:value" with a
trailing "*" when selected, joined by "|". Values are Python reprs (nan, inf).
Run: /usr/bin/python3 make_segment_results.py (writes next to itself).
"""
import math
import os

LG = math.log10

# ---- Inputs (internal units) ------------------------------------------------------
WELL = dict(Ct=2.0e-3, q=80.0, tp=120.0, phi=0.18, h=12.0, B=1.25, mu=1.6, rw=0.09,
            f7=250000.0, f16=31.6, f17=0.7, f20=0.3, f21=150.0, L=400.0)
SLOPE = 0.8
INTERCEPT = 24.5
PA = 21.0
PB = 26.0
BASE = {1: 250000.0, 33: 1.3, 36: 60.0, 37: 90.0, 39: 0.35, 41: 1.02, 47: 0.004, 92: 35.0}
START_DOT = 4                    # the first fitted point
END_DOT = 6                      # the last fitted point
SEMILOG_TIME_AT_END = 0.35       # the plot's time function there
SEMILOG_TIMES = [0.05] * 11      # the time function of every point (from index 1)
SEMILOG_TIMES[END_DOT + 1] = SEMILOG_TIME_AT_END
ELAPSED_AT_END = 12.5            # its elapsed time, h
FLOW_PERIOD_TIMES = [0.0, 0.0, 120.0, 180.0, 230.0]  # from index 1
PERIOD_INDEX = 2
RATE_TIMES = [0.0, 0.0, 120.0, 180.0]
RATE_VALUES = [0.0, 40.0, 80.0, 0.0]
PERFORATED = 4.0

# ---- The formulas -----------------------------------------------------------------
w = WELL


def kh_semilog(x, y, m):
    return abs(0.002121 * x * y / m)


def skin_common(d, kterm):
    return 1.1513 * (d - LG(kterm) - 0.9077)


def skin1(p0, b, m, k):
    return skin_common((b - p0) / m, k / (w["Ct"] * w["phi"] * w["mu"] * w["rw"] ** 2))


def skin4(p0, m, b, k):
    return skin_common(abs((b - p0) / m), k / (w["Ct"] * w["phi"] * w["mu"] * w["rw"] ** 2))


def skin5(m, b, k):
    return (1 / 0.8686) * (b / m - LG(k / (w["Ct"] * w["phi"] * w["mu"] * w["rw"] ** 2)) - 0.9077)


def horner_skin(p0, b, m, k, tp):
    # p* on the Horner line; lg(tp) carries the producing-time correction once.
    return skin_common(abs((b - p0) / m), tp * k / (w["Ct"] * w["phi"] * w["mu"] * w["rw"] ** 2))


def superposition_skin(n, p0, b, m, k):
    t, q = RATE_TIMES, RATE_VALUES
    s = sum(LG(t[n] - t[i + 1]) * (q[i + 1] - q[i]) / (q[n] - q[n - 1]) for i in range(0, n - 1))
    return 1.1513 * ((p0 - b) / m + s - LG(k / (w["Ct"] * w["phi"] * w["mu"] * w["rw"] ** 2)) - 0.9077)


def skin_drop(m, S):
    return 0.8686 * abs(m) * S


def efficiency(a, dps, c):
    return (a - c - dps) / (a - c)


def rinv(k, mu, t):
    return 3.3526 * math.sqrt(k * t / (mu * w["phi"] * w["Ct"]))


def log_term(b, m, k):
    return b + m * LG(0.0145 * w["phi"] * w["Ct"] * w["mu"] * w["f7"] / k)


def extrapolation(m, p, k):
    T = w["tp"] if w["tp"] < 1500 else w["f20"]
    return p - (m / 2.3025) * math.log(w["f16"] * 3.6 * k * T / (w["mu"] * w["phi"] * w["Ct"]))


def line_value(b, m, t):
    return b + m * LG(t + 1)


def pressure_at_time(b, S, k):
    return abs(b + (LG(w["tp"]) + LG(k / (w["phi"] * w["Ct"] * w["rw"] ** 2 * w["mu"])) + 0.9077
                    + 0.8686 * S) * 0.002121 * w["B"] * w["q"] * w["mu"] / (k * w["h"]))


def div(a, b):
    try:
        return a / b
    except ZeroDivisionError:
        return math.copysign(math.inf, a) if a != 0 else math.nan


# ---- Lists ------------------------------------------------------------------------
RADIAL = ["17.19", "17.11", "17.10", "17.9", "17.5", "17.3", "17.2", "17.12", "17.16", "17.4",
          "17.13", "17.17", "17.8", "17.7", "32.12", "32.13", "32.14", "32.15"]
OUTER = [{"17.5": "18.3", "17.3": "18.1", "17.4": "18.2"}.get(c, c) for c in RADIAL]
RADIAL_LINE = ["17.5", "17.3"]


def lists(kind, fluid):
    multi = fluid in (4, 5)
    line = []
    if kind == 1:
        res, line = ["17.1"], ["17.1", "9.1"]
    elif kind in (2, 13, 18, 29):
        res, line = RADIAL, ([] if multi else RADIAL_LINE)
    elif kind == 10:
        res = OUTER
    elif kind in (3, 4, 9, 11, 17, 22, 23, 24, 31, 32):
        res = RADIAL
    elif kind in (5, 6):
        res = ["17.3", "13.3", "32.12", "32.13", "32.14", "32.15"]
    elif kind in (7, 8):
        res = ["15.5", "15.7", "15.6", "31.12"]
    elif kind == 12:
        res, line = ["19.1"], ["19.2", "19.3"]
    elif kind == 14:
        res = ["25.2", "25.1"]
    elif kind == 15:
        res = ["25.7"]
    elif kind == 19:
        res = ["31.1", "31.3"]
    elif kind == 20:
        res = ["28.1", "31.2", "28.2"]
    elif kind == 21:
        res = ["31.2", "31.4", "31.9"]
    elif kind == 25:
        res = ["31.13", "31.2", "31.5", "31.6", "31.14", "17.19", "32.21", "32.22", "32.23",
               "32.24", "32.17", "37.6" if multi else "37.5", "17.19"]
    elif kind == 26:
        res = ["31.15"]
    elif kind == 27:
        res = ["17.11", "31.13", "31.11", "31.8", "31.7", "17.12", "17.17", "17.8", "32.17",
               "32.18", "32.19", "32.20"]
    elif kind == 30:
        res = ["17.5", "17.3", "2.13"]
    return ["17.15", "17.14"] + list(res), ["17.15", "17.14"] + list(line)


KINDS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25,
         26, 27, 29, 30, 31, 32]
SEMILOG = (2, 9, 10, 11, 13, 17, 18, 29, 31, 32)
BOUNDED = {3: 0.002121 / 0.5, 4: 0.025452, 22: 0.012726, 23: 0.008484, 24: 0.006363}


class Items:
    def __init__(self, codes):
        self.codes = codes
        self.value = [1000.0 + i for i in range(len(codes))]
        self.sel = [True] * len(codes)

    def record(self, m, b):
        self.sel = [False] * len(self.codes)
        self.value[0], self.value[1] = m, b
        self.sel[0] = True


def phase_mobilities(r, first, m):
    q, h = w["q"], w["h"]
    qw = BASE[39] * q
    qo = q - qw
    qg = (BASE[37] - BASE[36]) * qo
    r.value[first] = abs(0.002121 * w["f21"] / (m * h))
    r.value[first + 1] = abs(BASE[33] * 0.002121 * qo / (m * h))
    r.value[first + 2] = abs(BASE[41] * 0.002121 * qw / (m * h))
    r.value[first + 3] = abs(BASE[47] * 0.002121 * qg / (m * h))


# ---- The shut-in's clock ------------------------------------------------------------
# Boundary times T_m and rates Q_m of the rate history (T_0 = Q_0 = 0), period c
# = PERIOD_INDEX shut in after c - 1 rates.
def hist_T(m):
    return 0.0 if m <= 0 else RATE_TIMES[m + 1] - RATE_TIMES[1]


def hist_Q(m):
    return 0.0 if m <= 0 else RATE_VALUES[m + 1]


def superposed_log(c):
    """lg of the superposition equivalent time at an infinite shut-in."""
    return sum((hist_Q(j) - hist_Q(j - 1)) / hist_Q(c - 1) * LG(hist_T(c - 1) - hist_T(j - 1))
               for j in range(1, c))


def clock(ck):
    """(offset, lg producing): lg X = lg dte + offset; dte -> 10^lg producing."""
    tp = w["tp"]
    if ck == 1:
        return 0.0, math.nan
    if ck == 2:
        return -LG(tp), LG(tp)
    if ck == 3:
        return 0.0, LG(tp)
    L = superposed_log(PERIOD_INDEX)
    return (-L, L) if ck == 4 else (0.0, L)


def x_at(ck, dt):
    """The time function of the coordinate system at one elapsed time."""
    tp, c = w["tp"], PERIOD_INDEX
    if ck == 1:
        return dt
    if ck == 2:
        return dt / (tp + dt)
    if ck == 3:
        return tp * dt / (tp + dt)
    t = hist_T(c - 1) + dt
    x = dt
    for j in range(1, c):
        e = (hist_Q(j) - hist_Q(j - 1)) / hist_Q(c - 1)
        x *= (t - hist_T(j - 1)) ** -e
        if ck == 5:
            x *= (hist_T(c - 1) - hist_T(j - 1)) ** e
    return x


def shut_in(kind, r, ck, fluid):
    m, b, pa, pb = SLOPE, INTERCEPT, PA, PB
    V, S_ = r.value, r.sel
    off, lgp = clock(ck)
    V[2], V[3] = pa, pb
    V[4] = b + m * off
    if ck in (2, 4):
        V[5] = b
    if kind == 2 and ck == 5 and fluid in (2, 3):
        kh = abs(0.002121 * w["B"] / m)
    else:
        kh = kh_semilog(w["q"], w["B"], m)
    k = kh * w["mu"] / w["h"]
    V[6], V[7] = kh, k
    S = skin1(pa, V[4], m, k)
    V[8] = S
    V[9] = skin_drop(m, S)
    V[11] = kh * w["mu"]
    V[12] = k / (w["mu"] * w["phi"] * w["Ct"])
    V[13] = rinv(k, w["mu"], ELAPSED_AT_END if ck in (2, 4) else SEMILOG_TIME_AT_END)
    V[14] = b + m * LG(x_at(ck, 1.0))
    for p in (3, 6, 7, 8, 9, 13, 14):
        S_[p] = True
    pstar = b + m * (off + lgp)
    if not math.isnan(pstar):
        V[15] = pstar
        V[10] = efficiency(pstar, V[9], pa)
        S_[15] = True


def semilog(kind, r, pt, ck, fluid):
    m, b, pa, pb = SLOPE, INTERCEPT, PA, PB
    V, S_ = r.value, r.sel
    if kind == 2:
        T = FLOW_PERIOD_TIMES[PERIOD_INDEX + 1] - FLOW_PERIOD_TIMES[PERIOD_INDEX]
    else:
        T = ELAPSED_AT_END if ck in (2, 4) else SEMILOG_TIME_AT_END
    pairs = {(1, 1), (2, 1), (2, 2), (2, 3), (2, 4), (2, 5), (3, 1), (3, 4), (3, 5), (4, 1),
             (4, 2), (4, 3), (4, 4), (4, 5)}
    computing = (pt, ck) in pairs
    if computing and pt in (2, 4):
        shut_in(kind, r, ck, fluid)
    elif computing:
        V[2], V[3] = pa, pb
        if ck in (1, 2, 3):
            V[4] = b
        if ck == 2:
            V[5] = b
        if kind == 2 and ck == 5 and fluid in (2, 3):
            kh = abs(0.002121 * w["B"] / m)
        else:
            kh = kh_semilog(w["q"], w["B"], m)
        V[6] = kh
        k = kh * w["mu"] / w["h"]
        V[7] = k
        a = c = None
        line_p = None
        if (pt, ck) == (1, 1):
            S = skin1(pa, b, m, k); a, c = pa, pb
        elif ck == 1 and pt in (2, 4):
            V[15] = log_term(b, m, k)
            S = skin1(pa, b, m, k); a, c = V[15], pa
            line_p = "line"
        elif ck == 2:
            V[15] = extrapolation(m, pb, k)
            S = horner_skin(pa, b, m, k, w["tp"]); a, c = pb, pa
        elif ck == 3:
            V[15] = log_term(b, m, k)
            S = skin1(pa, b, m, k); a, c = V[15], pa
            line_p = "time"
        elif (pt, ck) == (3, 1):
            P = pb if kind in (11, 31, 32) else pa
            S = skin1(P, b, m, k); a, c = pa, b
        elif (pt, ck) == (3, 4):
            S = skin4(pa, m, b, k)
        elif (pt, ck) == (4, 4):
            S = superposition_skin(PERIOD_INDEX, pa, b, m, k)
        else:
            S = skin5(m, b, k)
        V[8] = S
        if ck in (1, 2, 3):
            V[9] = skin_drop(m, S)
            V[10] = efficiency(a, V[9], c)
        V[11] = kh * w["mu"]
        if ck in (1, 2, 3):
            V[12] = k / (w["mu"] * w["phi"] * w["Ct"])
            V[13] = rinv(k, w["mu"], T)
            if line_p == "line":
                V[14] = line_value(b, m, w["tp"])
            elif line_p == "time":
                V[14] = pressure_at_time(b, S, k)
        for p in (3, 6, 7, 8):
            S_[p] = True
        if ck in (1, 2, 3):
            S_[9] = S_[13] = True
        if ck == 2:
            S_[5] = S_[15] = True
        if line_p:
            S_[14] = True
    if fluid in (4, 5):
        phase_mobilities(r, 16, m)
        if computing or kind not in (2, 29):
            S_[6] = S_[7] = False
            for p in range(16, 20):
                S_[p] = True


def bounded(kind, r, pt, ck, fluid):
    m, b, pa, pb = SLOPE, INTERCEPT, PA, PB
    V, S_ = r.value, r.sel
    pairs = {(1, 1), (3, 1), (2, 1), (4, 1), (2, 2), (4, 2), (2, 3), (4, 3)}
    if (pt, ck) in pairs:
        V[2], V[3], V[4] = pa, pb, b
        if ck == 2:
            V[5] = b
        kh = abs(BOUNDED[kind] * w["q"] * w["B"] / m)
        V[6] = kh
        k = kh * w["mu"] / w["h"]
        V[7] = k
        line_p = None
        if (pt, ck) == (1, 1):
            S = skin1(pa, b, m, k); a, c = pa, pb
        elif (pt, ck) == (3, 1):
            S = skin1(pb, b, m, k); a, c = pa, b
        elif ck == 1:
            V[15] = log_term(b, m, k)
            S = skin1(pa, b, m, k); a, c = V[15], pa
            line_p = "line"
        elif ck == 2:
            V[15] = extrapolation(m, pb, k)
            S = horner_skin(pa, b, m, k, w["tp"]); a, c = pb, pa
        else:
            V[15] = log_term(b, m, k)
            S = skin1(pa, b, m, k) if pt == 2 else horner_skin(pa, b, m, k, w["tp"])
            a, c = V[15], pa
            line_p = "time"
        V[8] = S
        V[9] = skin_drop(m, S)
        V[10] = efficiency(a, V[9], c)
        V[11] = kh * w["mu"]
        V[12] = k / (w["mu"] * w["phi"] * w["Ct"])
        V[13] = rinv(k, w["mu"], ELAPSED_AT_END if ck == 2 else SEMILOG_TIME_AT_END)
        if line_p == "line":
            V[14] = line_value(b, m, w["tp"])
        elif line_p == "time":
            V[14] = pressure_at_time(b, S, k)
        for p in (3, 6, 7, 8, 9, 13):
            S_[p] = True
        if ck == 2:
            S_[5] = S_[15] = True
        elif line_p:
            S_[15 if (kind == 3 and (pt, ck) == (4, 3)) else 14] = True
    if fluid in (4, 5):
        phase_mobilities(r, 16, m)
        S_[6] = S_[7] = False
        for p in range(16, 20):
            S_[p] = True


def line_analysis(kind, r, pt, ck, fluid):
    """The analysis of a line on the segment's own plot (before the selection pass)."""
    m, b = SLOPE, INTERCEPT
    r.record(m, b)
    if kind == 12:
        xs = SEMILOG_TIMES[START_DOT + 1:END_DOT + 2]
        r.value[2] = b + m * sum(LG(x) for x in xs) / len(xs)
        r.sel[2] = True
        return
    V, S_ = r.value, r.sel
    if kind in SEMILOG:
        semilog(kind, r, pt, ck, fluid)
    elif kind in BOUNDED:
        bounded(kind, r, pt, ck, fluid)
    elif kind == 1:
        V[2] = abs(w["q"] * w["B"] / (24 * m)); S_[2] = True
    elif kind in (7, 8):
        flowing = pt in (1, 3) and ck == 1
        shut = (pt == 2 and ck in (1, 2, 3)) or (pt == 4 and ck in (1, 2, 3, 4, 5))
        if flowing or shut:
            V[2] = abs(w["q"] * w["B"] / (24 * w["phi"] * w["Ct"] * m * w["h"]))
            V[3] = -0.0001 * w["q"] * w["B"] / (24 * w["Ct"] * m)
            if shut:
                x = 10000 * V[3] / (math.pi * w["phi"] * w["h"])
                V[5] = math.sqrt(x) if x >= 0 else math.nan
                S_[5] = True
            V[4] = w["f17"] * V[3] / w["B"]  # oil in place at the tank: Vp So / Bo
            S_[2] = S_[3] = S_[4] = True
    elif kind in (14, 15):
        pass
    elif kind == 19:
        if ((pt in (1, 3) and ck == 1) or (pt in (2, 4) and ck in (1, 2, 3))):
            V[2] = kh_semilog(w["q"], w["B"], m)
            V[3] = V[2] * w["mu"] / PERFORATED
            S_[2] = S_[3] = True
    elif kind == 20:
        V[2] = 0.0039438 * w["q"] * w["B"] / (m * w["h"]) * math.sqrt(w["mu"] / (w["phi"] * w["Ct"]))
        S_[2] = True
    elif kind == 25:
        V[14] = PA
    elif kind == 27:
        re = math.sqrt(BASE[1] / math.pi)
        T = ELAPSED_AT_END if ck in (2, 4) else SEMILOG_TIME_AT_END
        L, h, rw = w["L"], w["h"], w["rw"]
        rwe = L * (2 * math.pi * rw / h) ** (h / L) / (2 + 2 * math.sqrt(1 - (L / (2 * re)) ** 2))
        if fluid in (4, 5):
            q = w["q"]
            qw = BASE[39] * q
            qo = q - qw
            qg = (BASE[37] - BASE[36]) * qo
            V[10] = abs(0.002121 * q * w["B"] / (m * h))
            V[11] = abs(BASE[33] * 0.002121 * qo / (m * h))
            V[12] = abs(BASE[41] * 0.002121 * qw / (m * h))
            V[13] = abs(BASE[47] * 0.002121 * qg / (m * h))
            V[4] = rwe
            V[5] = 1.1513 * ((b - PA) / m - LG(V[10] / (w["phi"] * w["Ct"] * rw ** 2)) - 0.9077)
            V[6] = LG(rw / rwe)
            V[7] = skin_drop(m, V[5])
            V[8] = rinv(V[10], 1.0, T)
            V[9] = line_value(b, m, w["tp"])
            for p in (4, 6, 7, 8, 9, 10, 11, 12, 13):
                S_[p] = True
        elif pt in (1, 2, 3, 4) and ck in (1, 2, 3, 4, 5):
            V[2] = PB
            k = abs(0.002121 * w["q"] * w["B"] * w["mu"] / (h * m))
            V[3] = k
            V[4] = rwe
            V[5] = 1.1513 * ((b - PA) / m - LG(k / (w["phi"] * w["Ct"] * w["mu"] * rw ** 2)) - 0.9077)
            V[6] = LG(rw / rwe)
            V[7] = skin_drop(m, V[5])
            V[8] = rinv(k, w["mu"], T)
            V[9] = line_value(b, m, w["tp"])
            for p in (2, 3, 4, 6, 7, 8, 9):
                S_[p] = True
    elif kind == 30:
        kh = abs(0.002121 * w["q"] * w["B"] / m)
        V[2], V[3] = kh, kh * w["mu"] / w["h"]
        V[4] = 10 ** (0.9077 - b / m) * kh / BASE[92] ** 2
        S_[2] = S_[3] = S_[4] = True


def select_valid(r, fluid):
    if fluid == 4:
        for code in ("32.12", "32.17", "32.21", "32.25"):
            if code in r.codes:
                g, i = code.split(".")
                partner = f"{g}.{int(i) + 3:02d}"
                if partner in r.codes:
                    r.sel[r.codes.index(partner)] = False
    for i, v in enumerate(r.value):
        if r.sel[i] and (v == 0 or math.isnan(v)):
            r.sel[i] = False


def loglog_analysis(kind, l, pt, ck, fluid):
    m, b = SLOPE, INTERCEPT
    if kind in (5, 6, 7, 8) or kind in BOUNDED:
        return
    l.record(m, b)
    if kind == 1:
        # The log-log plots show the pressure change itself on every clock.
        C = abs(w["q"] * w["B"] / (24 * b))
        l.value[2] = C
        l.value[3] = 0.1592 * C / (w["phi"] * w["Ct"] * w["h"] * w["rw"] ** 2)
        l.sel[2] = l.sel[3] = True
    elif kind in (2, 29, 13, 18) and fluid not in (4, 5):
        kh = abs(0.000921 * w["q"] * w["B"] / b)
        l.value[2] = kh
        l.value[3] = kh * w["mu"] / w["h"]
        l.sel[2] = l.sel[3] = True


def items_text(r):
    out = []
    for i, (v, s) in enumerate(zip(r.value, r.sel)):
        if v != 1000.0 + i or s:
            out.append(f"{i}:{v!r}{'*' if s else ''}")
    return "|".join(out)


def main():
    rows = []
    for kind in KINDS:
        # The fluid kind matters to the kinds with phase results or lists that
        # depend on it; gas (2) only to the rate-free flow capacity of "2".
        if kind in (1, 7, 8, 12, 14, 15, 19, 20, 21, 26, 30):
            fluids = (0,)
        elif kind in (2, 29):
            fluids = (0, 2, 4, 5)
        else:
            fluids = (0, 4, 5)
        for fluid in fluids:
            for pt in (-1, 1, 2, 3, 4, 5):
                for ck in (1, 2, 3, 4, 5):
                    res, line = lists(kind, fluid)
                    r = Items(res)
                    line_analysis(kind, r, pt, ck, fluid)
                    select_valid(r, fluid)
                    rows.append(f"{kind},line,{pt},{ck},{fluid},{items_text(r)}")
                    l = Items(line)
                    loglog_analysis(kind, l, pt, ck, fluid)
                    rows.append(f"{kind},loglog,{pt},{ck},{fluid},{items_text(l)}")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "segment_results.csv")
    with open(out, "w") as f:
        f.write("# Generated by make_segment_results.py; do not edit.\n")
        f.write("kind,op,pt,ck,fluid,items\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
