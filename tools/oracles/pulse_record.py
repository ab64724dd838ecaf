#!/usr/bin/python3
"""A pulse test's observation-well record from the line source, and what the
pulse-test window must read from it.

The active well 200 m away produces 50 m3/d for 2 h, then rests 3 h, five
times (a cycle of 5 h, the pulse ratio F' = 0.4), starting at rest at 0 h; the
observation well is read every 0.01 h to 25 h by a quartz gauge (1 Pa and
0.001 % of the change, seed 2209). The reservoir is interference_line_source.py's:
k 0.05 um2, h 10 m, mu 1 mPa s, B 1.2, phi 0.15, Ct 3e-4 1/MPa (kh/mu 0.5,
phi Ct h 4.5e-4 m/MPa, kh/mu / (phi Ct h) 1111.1).

- the drop is the line source dp = q B mu / (4 pi k h) E1(phi mu ct r^2 / (4 k t))
  in SI, superposed over the ten rate changes, E1 from mpmath at 30 digits;
- the response to pulse 2 (pulse number 3, the second of the first kind): its
  extremum te is where the drop's slope equals that of the tangent line through
  the drop one pulse earlier, te - F' dtC, and one cycle after that (the two
  troughs either side of the peak), the construction of Kamal and Brigham's
  charts; found by mpmath's root finder on the clean drop;
- what a user reads off the record: the lag from the pulse's end (7 h) to the
  sample nearest te, and the height of the sample nearest te above the line
  through the samples nearest te - F' dtC and te - F' dtC + dtC;
- those readings turned into kh/mu, k, phi Ct h and the diffusivity by the
  line-source pulse relations written here (the time-lag group (tL)D/rD^2 the
  root of the slope balance in the cycle group c, the amplitude group the
  dimensionless height above the tangent times (tL/dtC)^2), solved by mpmath's
  root finder; these land within 0.3 % of the reservoir's values (the 0.01 h
  samples and the gauge's noise), which the scenario checks against.

`/usr/bin/python3 tools/oracles/pulse_record.py` rewrites
ui/main/tests/scenarios/data/pulse-test.txt (a header line, then "hours MPa"
lines) and pulse-test-rates.txt (each rate the one of the period that ends at
its time), and prints the times to click and the results.
"""
import math
import os
import sys

import mpmath as mp
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gauges  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENARIO = os.path.join(HERE, "..", "..", "ui", "main", "tests", "scenarios", "data")

K_UM2, H_M, MU_MPAS, B, PHI, CT_PER_MPA = 0.05, 10.0, 1.0, 1.2, 0.15, 3e-4
SPACING_M, Q_M3D, P_INITIAL = 200.0, 50.0, 30.0
PULSE_H, REST_H, CYCLES = 2.0, 3.0, 5
STEP_H, END_H = 0.01, 25.0
NOISE = {"seed": 2209, "sigma": 1e-6, "relative": 1e-5, "resolution": 1e-7}
# The pulse the scenario reads: pulse number 3, the second pulse (4 h... 7 h is its end).
PULSE_NUMBER = 3


def khmu():
    return K_UM2 * H_M / MU_MPAS


def phicth():
    return PHI * CT_PER_MPA * H_M


def rate_changes():
    """(time h, rate change m3/d) of the pulse train."""
    cycle = PULSE_H + REST_H
    changes = []
    for j in range(CYCLES):
        changes.append((j * cycle, Q_M3D))
        changes.append((j * cycle + PULSE_H, -Q_M3D))
    return changes


def drop(t):
    """MPa below the initial pressure at the observation well at t h."""
    t_si = khmu() * 1e-12 / 1e-3
    a = phicth() * 1e-6 * SPACING_M ** 2 / (4 * t_si) / 3600.0  # h
    total = mp.mpf(0)
    for start, dq in rate_changes():
        if t > start:
            total += dq * B / 86400.0 / (4 * mp.pi * t_si) * mp.e1(a / (t - start))
    return total / 1e6


def slope(t):
    return mp.diff(drop, t)


def extremum():
    """te of the response to pulse 2: the drop's slope there equals the chord's
    between te - F' dtC and te - F' dtC + dtC."""
    cycle = PULSE_H + REST_H
    end = cycle + PULSE_H

    def balance(t):
        t0 = t - PULSE_H
        return slope(t) - (drop(t0 + cycle) - drop(t0)) / cycle

    return mp.findroot(balance, end + 0.8)


# The line-source pulse relations in cycle units (t in cycles, c the cycle group
# dtCD / rD^2): E(t) = E1(1/(4 c t)), twice the drop of a unit rate change t
# cycles after it, and G(t) = dE/dt = exp(-1/(4 c t))/t. Pulse n (odd number
# 2n - 1) starts at n - 1 and lasts F'; its extremum lies tau after its end.
def _E(c, t):
    return mp.e1(1 / (4 * c * t))


def _G(c, t):
    return mp.exp(-1 / (4 * c * t)) / t


def response(c, F, t, n_pulses):
    """Twice the dimensionless drop of the train at t cycles."""
    total = mp.mpf(0)
    for j in range(n_pulses):
        if t > j:
            total += _E(c, t - j)
        if t > j + F:
            total -= _E(c, t - j - F)
    return total


def lag_balance(c, F, tau, n):
    """The slope at the extremum less the tangent's (the one-cycle change of
    the train at one pulse before the extremum), for pulse n of the first kind,
    as derivatives of `response`."""
    te = n - 1 + F + tau
    at = mp.diff(lambda t: response(c, F, t, n + 1), te)
    t0 = te - F
    chord = response(c, F, t0 + 1, n + 1) - response(c, F, t0, n + 1)
    return at - chord


def height(c, F, tau, n):
    """Twice the dimensionless height of the extremum above the tangent line."""
    te = n - 1 + F + tau
    t0 = te - F
    r = lambda t: response(c, F, t, n + 1)  # noqa: E731
    return r(te) - r(t0) - F * (r(t0 + 1) - r(t0))


def results(lag_h, amplitude_mpa, cycle_h, F, n):
    """kh/mu, k, phi Ct h and the diffusivity from the lag and amplitude."""
    tau = mp.mpf(lag_h) / cycle_h
    c = mp.findroot(lambda c: lag_balance(c, F, tau, n), 0.5)
    lag_group = c * tau
    dpd = height(c, F, tau, n) / 2
    flow = 0.001842 * Q_M3D * B * dpd / amplitude_mpa
    storage = 3.6 * flow * lag_h / (SPACING_M ** 2 * lag_group)
    return {"lag_group": lag_group, "amplitude_group": dpd * tau ** 2, "khmu": flow,
            "k": flow * MU_MPAS / H_M, "phicth": storage, "eta": flow / storage}


def main():
    mp.mp.dps = 30
    steps = int(round(END_H / STEP_H))
    times = np.array([i * STEP_H for i in range(steps + 1)])
    clean = np.array([float(P_INITIAL - drop(t)) for t in times])
    history = [[t, Q_M3D if k % 2 == 0 else 0.0]
               for k, (t, _) in enumerate(rate_changes()[1:], start=0)]
    history.append([END_H, 0.0])
    read = gauges.add_noise(times, clean, history, NOISE, P_INITIAL)
    with open(os.path.join(SCENARIO, "pulse-test.txt"), "w") as out:
        out.write("Time(h) Pressure(MPa)\n")
        for t, p in zip(times, read):
            out.write(f"{t:.6f} {p:.9f}\n")
    with open(os.path.join(SCENARIO, "pulse-test-rates.txt"), "w") as out:
        out.write("0 0\n")
        for t, q in history:
            out.write(f"{t:g} {q:g}\n")

    cycle = PULSE_H + REST_H
    F = PULSE_H / cycle
    n = (PULSE_NUMBER + 1) // 2
    te = float(extremum())
    end = (n - 1) * cycle + PULSE_H

    def sample(t):
        i = int(np.argmin(np.abs(times - t)))
        return times[i], read[i]

    t2, p2 = sample(te)
    t0, p0 = sample(te - PULSE_H)
    t1, p1 = sample(te - PULSE_H + cycle)
    amplitude = abs((p1 - p0) * (t2 - t1) / (t1 - t0) + p1 - p2)
    lag = t2 - end
    truth = {"khmu": khmu(), "k": K_UM2, "phicth": phicth(), "eta": khmu() / phicth()}
    exact = results(te - end, float(drop(te) - drop(te - PULSE_H) - F * (
        drop(te - PULSE_H + cycle) - drop(te - PULSE_H))), cycle, F, n)
    read_off = results(lag, amplitude, cycle, F, n)
    print(f"extremum of pulse {n} at {te:.5f} h (lag {te - end:.5f} h); "
          f"click {t0:.2f}, {t1:.2f} (tangent) and {t2:.2f} h; "
          f"lag read {lag:.2f} h, amplitude read {amplitude * 1e3:.4f} kPa")
    for name in ("khmu", "k", "phicth", "eta"):
        print(f"{name}: truth {truth[name]:.6g}, exact readings {float(exact[name]):.6g}, "
              f"the record's {float(read_off[name]):.6g} "
              f"({(float(read_off[name]) / truth[name] - 1) * 100:+.3f} %)")
    print(f"lag group {float(read_off['lag_group']):.6f}, "
          f"amplitude group {float(read_off['amplitude_group']):.6f}")


if __name__ == "__main__":
    main()
