#!/usr/bin/python3
"""Writes pulse_oracle.csv: pulse-test time lags and amplitudes found by brute
force on the line source, for the pulse-test functions' tests.

The observation-well response P(t) (t in cycles) superposes 1/2 E1(1/(4 c t))
(mpmath) over every rate change of a pulse train whose pulses start at whole
cycles j and end at j + F. For pulse number k the extremum is sought after the
end of the k-th period (pulse n = (k+1)//2 for odd k, the rest after it for even
k): the time t* where the numerical slope dP/dt equals the tangent line's slope,
the change of the response over one cycle P(s+1) - P(s) taken one period length
T before (s = t* - T). The row holds tauL = t* - end, the time-lag group
C = c tauL and the amplitude group +-(P(t*) - P(s) - T slope) tauL^2.
Run: /usr/bin/python3 make_pulse_oracle.py"""
import os

import mpmath as mp

mp.mp.dps = 20


def response(t, F, c):
    total = mp.mpf(0)
    j = 0
    while j < t:
        total += mp.e1(1 / (4 * c * (t - j))) / 2
        if j + F < t:
            total -= mp.e1(1 / (4 * c * (t - j - F))) / 2
        j += 1
    return total


def oracle(k, F, c):
    n = (k + 1) // 2
    end, T = (n - 1 + F, F) if k % 2 else (n, 1 - F)

    def tangent_gap(t):
        s = t - T
        slope = mp.diff(lambda u: response(u, F, c), t)
        return slope - (response(s + 1, F, c) - response(s, F, c))

    steps = 100
    previous = None
    for i in range(1, steps):
        t = end + T * i / steps
        value = tangent_gap(t)
        if previous is not None and previous[1] * value < 0:
            ts = mp.findroot(tangent_gap, (previous[0], t), solver="anderson")
            tau = ts - end
            s = ts - T
            slope = response(s + 1, F, c) - response(s, F, c)
            height = response(ts, F, c) - response(s, F, c) - T * slope
            return tau, c * tau, (height if k % 2 else -height) * tau**2
        previous = (t, value)
    return None


rows = []
for k in range(1, 9):
    for F in ("0.3", "0.5", "0.7"):
        for c in ("0.35", "0.6"):
            found = oracle(k, mp.mpf(F), mp.mpf(c))
            if found and 0.05 < found[1] < 0.2:
                rows.append((k, F) + tuple(float(v) for v in found))
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "pulse_oracle.csv"), "w") as f:
    f.write("pulse,ratio,lag_ratio,lag_group,amplitude_group\n")
    for row in rows:
        f.write("%d,%s,%.12g,%.12g,%.12g\n" % row)
