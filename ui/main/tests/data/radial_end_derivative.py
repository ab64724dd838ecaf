#!/usr/bin/python3
"""Reference log derivatives for MatchedCurvesProgram.TheMatchedDerivativeEndsOnTheModels.

The demo document's well (100 m3/d, B 1.2, 1 mPa s, k 0.05 um2, h 10 m, phi 0.2,
Ct 1e-3 1/MPa, rw 0.1 m, skin 2, storage 1e-5 m3/MPa): the line source with
storage and skin, pD(s) = (K0(sqrt s) + S) / (s (1 + CD s (K0(sqrt s) + S))),
inverted by Talbot's method. s pD(s) is the transform of dpD/dtD, so the log
derivative d(dp)/d ln t comes without any difference quotient.
"""
import mpmath as mp

mp.mp.dps = 30
q, B, mu, k, h, phi, ct, rw, S, C = 100, 1.2, 1, 0.05, 10, 0.2, 1e-3, 0.1, 2, 1e-5
pf = k * h / (mp.mpf("0.001842") * q * mu * B)  # 1/MPa
tf = 3.6 * k / (phi * mu * ct * rw**2)  # 1/h
cd = C / (2 * mp.pi * phi * ct * h * rw**2)


def slope(s):
    a = mp.besselk(0, mp.sqrt(s)) + S
    return a / (1 + cd * s * a)


def rate(t):  # dpD/dtD at the time t (h)
    return mp.invertlaplace(slope, tf * t, method="talbot")


tp, dt = 24, 48
# A 48 h drawdown's last point, and the 48 h buildup after 24 h of it.
print("drawdown", mp.nstr(tf * dt * rate(dt) / pf, 10))
print("buildup", mp.nstr(tf * dt * (rate(dt) - rate(tp + dt)) / pf, 10))
