#!/usr/bin/python3
"""Reference of the two-rate semi-log test (PressureCalculationTest.cpp): the
demonstration document's two rates (100 m3/d for 24 h, then 50) seen as a
shut-in after the first, for the line source of its reservoir, in mpmath.

Prints the pressure (MPa) at three of the record's elapsed times of the second
period and the least-squares line p = m lg(dt) + b over its points from 5 to
48 h, with the pressure of its last point. The record's times are those the
demonstration writes: 24 + 1e-3 (48 / 1e-3)^(i / 59) h, i = 0..59, with dt
from the rate change at 24 h (the period's first point); the skin is the same
before and after the change and cancels."""
import mpmath as mp

mp.mp.dps = 30
k, h, phi, ct, mu, B, rw, pi_ = 0.05, 10, 0.2, 1e-3, 1, 1.2, 0.1, 30
eta = 3.6 * k / (phi * mu * ct * rw * rw)  # 1/h


def drop(t, q):
    return q * mp.e1(1 / (4 * eta * t)) / 2 * 0.001842 * mu * B / (k * h)


def pressure(t):
    return pi_ - drop(t, 100) + drop(t - 24, 100)


times = [24 + mp.mpf("1e-3") * mp.power(48 / mp.mpf("1e-3"), mp.mpf(i) / 59) for i in range(60)]
t0 = mp.mpf(24)  # the period's first point is the rate change
for i in (40, 50, 59):
    print("dt", mp.nstr(times[i] - t0, 12), "p", mp.nstr(pressure(times[i]), 10))
band = [(mp.log10(t - t0), pressure(t)) for t in times if 5 <= t - t0 <= 48]
n = len(band)
sx = sum(x for x, _ in band)
sy = sum(y for _, y in band)
sxx = sum(x * x for x, _ in band)
sxy = sum(x * y for x, y in band)
m = (n * sxy - sx * sy) / (n * sxx - sx * sx)
b = (sy - m * sx) / n
print("points", n, "m", mp.nstr(m, 8), "b", mp.nstr(b, 10), "p_end", mp.nstr(pressure(times[-1]), 10))
