#!/usr/bin/python3
"""Writes the synthetic matching suite: one JSON file per case, each a match
request for tools/match without its start values (the program proposes them)
and the truth it was generated with. Run from anywhere with Debian's
/usr/bin/python3 (all cases, or the ones named):

    tools/matching/tests/suite/make_suite.py [CASE ...]

The records come from the independent gauge generator tools/oracles/gauges.py,
in other forms than the program's models take (the program's are the
effective-radius skin, the finite-well image of a fault and the uniform-flux
fracture read at 0.732 xf):

  homogeneous   the finite wellbore with the infinitesimal skin of van
                Everdingen and Hurst and storage;
  drawdown      its negative skin a real stimulated ring (ks = 5 k out to
                0.65 m, Hawkins' S = -1.5), which the infinitesimal form cannot
                hold under storage;
  fault         the finite wellbore and its image across the fault as a line
                source, infinitesimal skin;
  circle        the closed circle solved with the infinitesimal skin;
  dual porosity Warren and Root's pseudo-steady medium, infinitesimal skin;
  fracture      the infinite-conductivity fracture by its own source integral
                (the uniform pressure along it, the flux found), its face skin
                0.5 a drop at the well (the program's choke form: the face skin
                spread over the face costs 15 % more once the flux gathers at
                the tips, see gauges.py).

Every gauge reads the clean record with noise as a gauge has it (gauges.py's
add_noise): a fixed part (0.5 to 1 kPa) and a part proportional to the
pressure change since the period's start (0.05 to 0.2 %), seeded, the readings
rounded to the gauge's resolution (0.1 kPa). Two cases carry what least
squares is weak against: correlated noise (AR(1), 0.95 from sample to sample)
and outliers (twelve samples moved by 0.2 to 0.6 MPa, "outliers" in the noise).
A case's "bounds" widen test_suite.py's (k, S 2 %, the rest 5 %, pi 3 kPa)
where the program's model lacks the generator's physics, each saying why;
"engine_fault" marks a case today's engine misses for no fault of the data
(the dual-porosity buildup read with another seed, the dual-porosity drawdown
of omega 0.02), kept for the engine's work and expected to fail until then.

The rate changes fall between samples: each period is sampled log-spaced (24
points a decade) from 0.002 h after its rate change to just before the next
(the last period to its end), and some changes come at odd times. What the
record has wrong besides, as gauges do:
  clock        the first sample of a buildup stamped 0.05 h late (its pressure is
               that of its true time);
  end of test  the last four samples of the analysed period pulled back from the
               trend by 0.02, 0.04, 0.08 and 0.15 % of the period's change, which
               bends the late derivative;
  no start     a drawdown from the initial state has no sample at t = 0.
The two double-porosity records of the matching window's own checks (a
buildup after three rates and a drawdown, their dips at omega 0.1, lambda
3e-8 and omega 0.025, lambda 1.5e-6) are read by a sound gauge: noise only
("clock_error" and "bent_end" false), so that least squares, the window's
default, owes them the truth.
"""
import json
import math
import multiprocessing
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", ".."))

from oracles import gauges  # noqa: E402

WELL = {"phi": 0.1, "miu": 1.0, "Ct": 1e-3, "B": 1.2, "rw": 0.1, "h": 10.0}
RESOLUTION = 1e-4  # MPa

# Each case: the program's model and its fit codes' truth, and the generator's
# own description of the same reservoir.
CASES = [
    {
        "name": "homogeneous_buildup",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.1},
        "physics": {"model": "homogeneous", "k": 0.05, "skin": 3.0, "C": 0.1},
        "pi": 30.0,
        "rates": [[24.0, 50.0], [96.0, 0.0]],
        "analysed_period": 1,
        "noise": {"seed": 1101, "sigma": 5e-4, "relative": 1e-3},
    },
    {
        "name": "homogeneous_drawdown",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.02, "17.2": -1.5, "17.1": 0.05},
        "physics": {"model": "homogeneous", "k": 0.02, "skin": -1.5, "C": 0.05,
                    "skin_form": "zone", "skin_radius": 0.65},
        "pi": 22.0,
        "rates": [[48.0, 80.0]],
        "analysed_period": 0,
        "noise": {"seed": 1102, "sigma": 1e-3, "relative": 1e-3},
    },
    {
        "name": "dual_porosity_multirate_buildup",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.05, "17.2": 5.0, "17.1": 0.05, "19.3": 5e-7, "19.2": 0.1},
        "physics": {"model": "dual", "k": 0.05, "skin": 5.0, "C": 0.05, "omega": 0.1,
                    "lambda": 5e-7},
        "pi": 35.0,
        "rates": [[23.6, 60.0], [48.25, 30.0], [168.0, 0.0]],
        "analysed_period": 2,
        "noise": {"seed": 1103, "sigma": 5e-4, "relative": 5e-4},
    },
    {
        "name": "injection_falloff_fault",
        "model": "AAAAAAABAA",
        "truth": {"17.3": 0.08, "17.2": 4.0, "17.1": 0.08, "11.1": 60.0},
        "physics": {"model": "fault", "k": 0.08, "skin": 4.0, "C": 0.08,
                    "fault_distance": 60.0},
        "pi": 28.0,
        "rates": [[24.0, -100.0], [96.0, 0.0]],
        "analysed_period": 1,
        "noise": {"seed": 1104, "sigma": 5e-4, "relative": 5e-4},
    },
    {
        "name": "closed_circle_drawdown",
        "model": "AAAAAAAKAA",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.05, "10.1": 150.0},
        "physics": {"model": "circle", "k": 0.05, "skin": 3.0, "C": 0.05, "re": 150.0},
        "pi": 25.0,
        "rates": [[48.0, 40.0]],
        "analysed_period": 0,
        "noise": {"seed": 1105, "sigma": 5e-4, "relative": 1e-3},
    },
    {
        "name": "fracture_buildup",
        "model": "AAAAACAAAA",
        "truth": {"17.3": 0.02, "26.1": 0.5, "17.1": 0.02, "26.3": 30.0},
        "physics": {"model": "fracture", "k": 0.02, "xf": 30.0, "face_skin": 0.5,
                    "face_skin_form": "well", "C": 0.02, "conductivity": "infinite"},
        "pi": 32.0,
        "rates": [[48.0, 40.0], [168.0, 0.0]],
        "analysed_period": 1,
        "noise": {"seed": 1106, "sigma": 5e-4, "relative": 1e-3},
        "bounds": {"26.1": {"rel": 0.04, "why": (
            "the program's fracture is the uniform-flux strip read at 0.732 xf, which lies "
            "0.0075 pD above the infinite-conductivity fracture once the flow is radial and "
            "up to 1.3 % off it in the transition: on the clean record the fit lands at "
            "S_f -2.3 %, xf -3.2 %, k +1.3 %; the gauge's noise moves S_f by some 0.2 %")},
            "pi": {"abs": 0.005, "why": (
                "the same model bias puts pi 2.4 kPa low on the clean record; the noise moves "
                "it by 0.3 kPa (sd)")}},
    },
    {
        # The same buildup read by the same gauge with another seed: the fit
        # from the program's own start lands in a homogeneous-like basin.
        "name": "dual_porosity_multirate_buildup_reread",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.05, "17.2": 5.0, "17.1": 0.05, "19.3": 5e-7, "19.2": 0.1},
        "physics": {"model": "dual", "k": 0.05, "skin": 5.0, "C": 0.05, "omega": 0.1,
                    "lambda": 5e-7},
        "pi": 35.0,
        "rates": [[23.6, 60.0], [48.25, 30.0], [168.0, 0.0]],
        "analysed_period": 2,
        "noise": {"seed": 2104, "sigma": 5e-4, "relative": 5e-4},
        "engine_fault": (
            "from the record's estimates the default engine and the wide search end at k "
            "+88 %, S +217 %, omega near 0 or 1, lambda 10^3 to 10^6 times the truth, pi 41 kPa "
            "low, where the committed reading (seed 1103) and six of eight others land within "
            "2 %: the start proposal and the local search, not the physics (the clean record "
            "fits to 0.03 %)"),
    },
    {
        "name": "dual_porosity_drawdown",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.03, "17.2": 2.0, "17.1": 0.01, "19.3": 5e-7, "19.2": 0.02},
        "physics": {"model": "dual", "k": 0.03, "skin": 2.0, "C": 0.01, "omega": 0.02,
                    "lambda": 5e-7},
        "pi": 28.0,
        "rates": [[72.0, 50.0]],
        "analysed_period": 0,
        "noise": {"seed": 1109, "sigma": 5e-4, "relative": 5e-4},
        "bounds": {"17.2": {"rel": 0.06, "why": (
            "S and omega trade on the dip's early side, which storage half hides: from a start "
            "20 % off every value the optimum of this gauge is S +3.7 %, omega +1.7 %, and six "
            "more readings of it move S by 1.8 % (sd, worst +4.4 %) and omega by 1.3 %; the "
            "clean record's optimum is within 0.03 %")}},
        "engine_fault": (
            "from the record's estimates (S 15 to 80, omega and lambda far off) the default "
            "engine and the wide search end at k +163 %, S +750 %, omega near 0, a misfit of "
            "0.146 against 0.000325 at the optimum near the truth (on the clean record too: k "
            "-86 %, misfit 0.64 against 6e-8): the start proposal and the local search"),
    },
    {
        # A naturally fractured reservoir whose matrix feeds the fissures
        # late (lambda 3e-8): a buildup after three rates, its dip between
        # some 3 and 60 h of shut-in, the total system's level after it.
        "name": "dual_porosity_three_rate_buildup",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.2, "17.2": 4.0, "17.1": 0.03, "19.3": 3e-8, "19.2": 0.1},
        "physics": {"model": "dual", "k": 0.2, "skin": 4.0, "C": 0.03, "omega": 0.1,
                    "lambda": 3e-8},
        "pi": 32.0,
        "rates": [[20.0, 150.0], [44.0, 220.0], [70.0, 180.0], [310.0, 0.0]],
        "analysed_period": 3,
        "noise": {"seed": 1110, "sigma": 5e-4, "relative": 5e-4},
        "clock_error": False,
        "bent_end": False,
    },
    {
        # A drawdown of a small storativity ratio and an early transition
        # (omega 0.025, lambda 1.5e-6): the dip at some 0.2 to 6 h.
        "name": "dual_porosity_small_omega_drawdown",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.03, "17.2": 1.0, "17.1": 0.004, "19.3": 1.5e-6, "19.2": 0.025},
        "physics": {"model": "dual", "k": 0.03, "skin": 1.0, "C": 0.004, "omega": 0.025,
                    "lambda": 1.5e-6},
        "pi": 26.0,
        "rates": [[96.0, 60.0]],
        "analysed_period": 0,
        "noise": {"seed": 1111, "sigma": 5e-4, "relative": 5e-4},
        "clock_error": False,
        "bent_end": False,
    },
    {
        "name": "correlated_noise_buildup",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.1, "17.2": 4.0, "17.1": 0.05},
        "physics": {"model": "homogeneous", "k": 0.1, "skin": 4.0, "C": 0.05},
        "pi": 27.0,
        "rates": [[12.3, 60.0], [30.7, 90.0], [120.0, 0.0]],
        "analysed_period": 2,
        "noise": {"seed": 1107, "sigma": 1e-3, "relative": 5e-4, "ar1": 0.95},
        "bounds": {"pi": {"abs": 0.008, "why": (
            "AR(1) noise of 0.95 from sample to sample, 1 kPa and 0.05 % of the change (some "
            "3 kPa late in the buildup): the late samples move together and pi, extrapolated "
            "from them, with them (-3.8 kPa on this gauge, 0.02 kPa on the clean record)")}},
    },
    {
        "name": "outliers_buildup",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.03, "17.2": 2.0, "17.1": 0.03},
        "physics": {"model": "homogeneous", "k": 0.03, "skin": 2.0, "C": 0.03},
        "pi": 31.0,
        "rates": [[36.0, 45.0], [120.0, 0.0]],
        "analysed_period": 1,
        "noise": {"seed": 1108, "sigma": 5e-4, "relative": 5e-4, "outliers": 12,
                  "outlier_size": 0.4},
    },
]


def generator_case(case):
    return dict(case["physics"], well=WELL, pi=case["pi"], rates=case["rates"])


def sample_times(rates):
    """(time, period index) of the record: log-spaced in each period, none at a
    rate change."""
    out = []
    start = 0.0
    for j, (end, _) in enumerate(rates):
        span = end - start
        n = max(2, int(round(24 * math.log10(span / 0.002))))
        last = n + 1 if j == len(rates) - 1 else n
        for dt in 0.002 * (span / 0.002)**(np.arange(last) / n):
            out.append((start + float(dt), j))
        start = end
    return out


def make(case):
    rates = case["rates"]
    samples = sample_times(rates)
    times = np.array([t for t, _ in samples])
    physics = generator_case(case)
    clean = gauges.pressure_history(physics, times)
    noise = dict(case["noise"], resolution=RESOLUTION)
    noisy = gauges.add_noise(times, clean, rates, noise, case["pi"])
    starts = gauges.period_starts(rates)
    analysed = case["analysed_period"]
    start_p = [case["pi"]] + list(gauges.pressure_history(physics, starts[1:]))
    last_of_analysed = max(k for k, (_, j) in enumerate(samples) if j == analysed)
    change = abs(clean[last_of_analysed] - start_p[analysed])
    record_t, record_p = [], []
    first_of = {}
    for k, ((time, j), p, reading) in enumerate(zip(samples, clean, noisy)):
        first_of.setdefault(j, k)
        stamped = time
        if rates[j][1] == 0 and first_of[j] == k and case.get("clock_error", True):
            stamped = time + 0.05  # the clock error of the buildup's first sample
        back = last_of_analysed - k
        if j == analysed and 0 <= back < 4 and case.get("bent_end", True):
            pull = [0.0015, 0.0008, 0.0004, 0.0002][back] * change
            reading = round((reading - math.copysign(pull, p - start_p[j])) / RESOLUTION) * \
                RESOLUTION
        record_t.append(float(stamped))
        record_p.append(round(float(reading), 6))
    # A stamp that the error moved past the next samples' keeps the order.
    order = sorted(range(len(record_t)), key=lambda k: record_t[k])
    record_t = [record_t[k] for k in order]
    record_p = [record_p[k] for k in order]
    request = {
        "model": case["model"],
        "well": dict(WELL),
        "rate_periods": rates,
        "analysed_period": analysed,
        "t": record_t,
        "p": record_p,
    }
    out = {
        "case": case["name"],
        "truth": dict(case["truth"], pi=case["pi"]),
        "bounds": case.get("bounds", {}),
        **({"engine_fault": case["engine_fault"]} if "engine_fault" in case else {}),
        "physics": case["physics"],
        "noise": noise,
        "request": request,
        "clean_p": [float(p) for p in clean[order]],
    }
    with open(os.path.join(HERE, case["name"] + ".json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    return case["name"]


def main():
    names = sys.argv[1:]
    chosen = [c for c in CASES if not names or c["name"] in names]
    # The fracture's source integral is the slowest: it goes first.
    chosen.sort(key=lambda c: c["physics"]["model"] != "fracture")
    with multiprocessing.get_context("fork").Pool(4) as pool:
        for name in pool.imap_unordered(make, chosen):
            print("wrote", name)


if __name__ == "__main__":
    main()
