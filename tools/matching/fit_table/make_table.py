#!/usr/bin/python3
"""Writes the fit table's records: one JSON file per member, a match request for
tools/match without start values and the values it was generated with. Run
from anywhere with Debian's /usr/bin/python3 (all members, or those named):

    tools/matching/fit_table/make_table.py [NAME ...]

Each record comes from the independent gauge generators tools/oracles/gauges.py
and, for the families it lacks (the channel, the closed rectangle, double
permeability, the radial composite, the horizontal well, partial penetration,
the horizontal fracture), family_gauges.py, never from the program's models,
on the physics of the member it is fitted with
(the skin in the effective-radius form the program's members take), and is
read by a sound gauge: a fixed part of the noise (0.5 kPa) and a part
proportional to the pressure change since the period's start (0.05 %),
seeded, the readings rounded to 0.1 kPa. A member with "aside" (why) goes to
aside/, not to the table: the fit cannot meet it yet (the horizontal and the
partially penetrating wells, whose records do not determine the skin to 2 %;
a composite drawdown whose estimate misses the basin). Each period is sampled log-spaced,
24 points a decade, from 0.002 h after its rate change to just before the
next, the last one to its end.
"""
import json
import multiprocessing
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "suite"))

from oracles import family_gauges, gauges  # noqa: E402
# The well, the gauge's resolution and the sampling of the matching suite's
# records: the table's records are made the same way.
from make_suite import RESOLUTION, WELL, sample_times  # noqa: E402

NOISE = {"sigma": 5e-4, "relative": 5e-4}
# Readings every 5 minutes through the 2 h before the rate, for the members
# whose skin shows only in the pressure's level (the horizontal and the
# partially penetrating wells): the tool holds pi at their mean.
BEFORE = [round(-2 + k / 12, 4) for k in range(24)]
EFFECTIVE = {"skin_form": "effective"}

# Each member: the program's model code, its fit codes' values and the
# generator's description of the same reservoir.
MEMBERS = [
    {
        "name": "homogeneous_buildup",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.05, "17.2": 3.0, "17.1": 0.1},
        "physics": {"model": "homogeneous", "k": 0.05, "skin": 3.0, "C": 0.1, **EFFECTIVE},
        "pi": 30.0, "rates": [[24.0, 50.0], [120.0, 0.0]], "analysed_period": 1, "seed": 2001,
    },
    {
        "name": "homogeneous_stimulated_drawdown",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.02, "17.2": -3.0, "17.1": 0.02},
        "physics": {"model": "homogeneous", "k": 0.02, "skin": -3.0, "C": 0.02, **EFFECTIVE},
        "pi": 22.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2002,
    },
    {
        "name": "closed_circle_drawdown",
        "model": "AAAAAAAKAA",
        "truth": {"17.3": 0.05, "17.2": 2.0, "17.1": 0.05, "10.1": 150.0},
        "physics": {"model": "circle", "k": 0.05, "skin": 2.0, "C": 0.05, "re": 150.0,
                    **EFFECTIVE},
        "pi": 25.0, "rates": [[48.0, 40.0]], "analysed_period": 0, "seed": 2003,
    },
    {
        # A closed rectangle of 160 x 330 m, the well off centre (its faults 40
        # and 120 m above and below it, 80 and 250 m to its sides): the first
        # fault's doubling, then the pseudo-steady unit slope.
        "name": "closed_rectangle_drawdown",
        "model": "AAAAAAAJAA",
        "truth": {"17.25": 0.05, "17.2": 2.0, "17.1": 0.02, "15.1": 40.0, "15.2": 120.0,
                  "15.3": 80.0, "15.4": 250.0},
        "physics": {"model": "rectangle", "k": 0.05, "skin": 2.0, "C": 0.02, "d1": 40.0,
                    "d2": 120.0, "d3": 80.0, "d4": 250.0},
        "pi": 25.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2023,
    },
    {
        "name": "fault_buildup",
        "model": "AAAAAAABAA",
        "truth": {"17.3": 0.08, "17.2": 4.0, "17.1": 0.08, "11.1": 60.0},
        "physics": {"model": "fault", "k": 0.08, "skin": 4.0, "C": 0.08, "fault_distance": 60.0,
                    **EFFECTIVE},
        "pi": 28.0, "rates": [[24.0, 100.0], [144.0, 0.0]], "analysed_period": 1, "seed": 2004,
    },
    {
        # A naturally fractured reservoir whose matrix feeds the fissures late:
        # a buildup after three rates, the transition's trough inside it (some
        # 2 to 40 h of shut-in), a stimulated well.
        "name": "dual_porosity_three_rate_buildup",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.354, "17.2": -5.0, "17.1": 0.05, "19.3": 2.8e-8, "19.2": 0.09},
        "physics": {"model": "dual", "k": 0.354, "skin": -5.0, "C": 0.05, "omega": 0.09,
                    "lambda": 2.8e-8, **EFFECTIVE},
        "pi": 30.0, "rates": [[20.0, 150.0], [44.0, 220.0], [70.0, 180.0], [310.0, 0.0]],
        "analysed_period": 3, "seed": 2005,
    },
    {
        # The same reservoir behind a storage ten times larger, whose hump
        # hides the transition's start: the record's sweeps alone end in the
        # basin of a vanishing omega.
        "name": "dual_porosity_storage_hidden_buildup",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.354, "17.2": -5.0, "17.1": 0.5, "19.3": 2.8e-8, "19.2": 0.09},
        "physics": {"model": "dual", "k": 0.354, "skin": -5.0, "C": 0.5, "omega": 0.09,
                    "lambda": 2.8e-8, **EFFECTIVE},
        "pi": 30.0, "rates": [[20.0, 150.0], [44.0, 220.0], [70.0, 180.0], [310.0, 0.0]],
        "analysed_period": 3, "seed": 1305,
    },
    {
        "name": "dual_porosity_drawdown",
        "model": "AAAAAABAAA",
        "truth": {"17.3": 0.03, "17.2": 2.0, "17.1": 0.004, "19.3": 1.5e-6, "19.2": 0.025},
        "physics": {"model": "dual", "k": 0.03, "skin": 2.0, "C": 0.004, "omega": 0.025,
                    "lambda": 1.5e-6, **EFFECTIVE},
        "pi": 26.0, "rates": [[96.0, 60.0]], "analysed_period": 0, "seed": 2006,
    },
    {
        # The matrix blocks spheres, their transfer transient.
        "name": "dual_porosity_transient_buildup",
        "model": "AAAAAACAAA",
        "truth": {"17.25": 0.1, "17.2": 2.0, "17.1": 0.02, "60.17": 1e-6, "60.18": 0.05},
        "physics": {"model": "dual", "k": 0.1, "skin": 2.0, "C": 0.02, "omega": 0.05,
                    "lambda": 1e-6, "interporosity": "sphere", **EFFECTIVE},
        "pi": 27.0, "rates": [[48.0, 80.0], [168.0, 0.0]], "analysed_period": 1, "seed": 2007,
        "context": {"BlockShapeSetting": "1"},
    },
    {
        # The matrix blocks slabs, their transfer transient.
        "name": "dual_porosity_slab_drawdown",
        "model": "AAAAAACAAA",
        "truth": {"17.3": 0.05, "17.2": 1.5, "17.1": 0.01, "60.17": 3e-6, "60.18": 0.03},
        "physics": {"model": "dual", "k": 0.05, "skin": 1.5, "C": 0.01, "omega": 0.03,
                    "lambda": 3e-6, "interporosity": "slab", **EFFECTIVE},
        "pi": 24.0, "rates": [[120.0, 50.0]], "analysed_period": 0, "seed": 2011,
        "context": {"BlockShapeSetting": "2"},
    },
    {
        "name": "infinite_conductivity_fracture_buildup",
        "model": "AAAAACAAAA",
        "truth": {"17.3": 0.02, "26.1": 0.5, "17.1": 0.02, "26.3": 30.0},
        "physics": {"model": "fracture", "k": 0.02, "C": 0.02, "xf": 30.0,
                    "conductivity": "infinite", "face_skin": 0.5, "face_skin_form": "well"},
        "pi": 32.0, "rates": [[48.0, 40.0], [168.0, 0.0]], "analysed_period": 1, "seed": 2008,
    },
    {
        "name": "uniform_flux_fracture_drawdown",
        "model": "AAAAADAAAA",
        "truth": {"17.3": 0.02, "27.1": 0.5, "17.1": 0.02, "27.3": 40.0},
        "physics": {"model": "fracture", "k": 0.02, "C": 0.02, "xf": 40.0,
                    "conductivity": "uniform-flux", "face_skin": 0.5, "face_skin_form": "well"},
        "pi": 30.0, "rates": [[96.0, 40.0]], "analysed_period": 0, "seed": 2009,
    },
    {
        # FcD = kf w / (k xf) = 10: bilinear flow, then pseudo-radial.
        "name": "finite_conductivity_fracture_buildup",
        "model": "AAAAABAAAA",
        "truth": {"17.3": 0.02, "25.1": 0.5, "17.1": 0.02, "25.2": 40.0, "25.7": 8.0},
        "physics": {"model": "fracture", "k": 0.02, "C": 0.02, "xf": 40.0, "conductivity": 10.0,
                    "face_skin": 0.5, "face_skin_form": "well"},
        "pi": 31.0, "rates": [[72.0, 40.0], [192.0, 0.0]], "analysed_period": 1, "seed": 2010,
    },
    {
        "name": "closed_circle_buildup",
        "model": "AAAAAAAKAA",
        "truth": {"17.3": 0.03, "17.2": 1.0, "17.1": 0.02, "10.1": 250.0},
        "physics": {"model": "circle", "k": 0.03, "skin": 1.0, "C": 0.02, "re": 250.0,
                    **EFFECTIVE},
        "pi": 27.0, "rates": [[120.0, 30.0], [240.0, 0.0]], "analysed_period": 1, "seed": 2012,
    },
    {
        "name": "fault_drawdown",
        "model": "AAAAAAABAA",
        "truth": {"17.3": 0.03, "17.2": 1.0, "17.1": 0.01, "11.1": 40.0},
        "physics": {"model": "fault", "k": 0.03, "skin": 1.0, "C": 0.01, "fault_distance": 40.0,
                    **EFFECTIVE},
        "pi": 29.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2013,
    },
    {
        "name": "homogeneous_three_rate_buildup",
        "model": "AAAAAAAAAA",
        "truth": {"17.3": 0.1, "17.2": 5.0, "17.1": 0.05},
        "physics": {"model": "homogeneous", "k": 0.1, "skin": 5.0, "C": 0.05, **EFFECTIVE},
        "pi": 33.0, "rates": [[12.0, 60.0], [30.0, 100.0], [48.0, 80.0], [120.0, 0.0]],
        "analysed_period": 3, "seed": 2014,
    },
    {
        # Two parallel sealing faults 50 and 120 m from the well: radial flow,
        # the first fault's doubling, then the channel's linear flow.
        "name": "channel_drawdown",
        "model": "AAAAAAACAA",
        "truth": {"17.3": 0.05, "17.2": 2.0, "17.1": 0.01, "13.1": 50.0, "13.2": 120.0},
        "physics": {"model": "channel", "k": 0.05, "skin": 2.0, "C": 0.01, "d1": 50.0,
                    "d2": 120.0},
        "pi": 28.0, "rates": [[96.0, 40.0]], "analysed_period": 0, "seed": 2015,
    },
    {
        # Two layers with cross-flow, the first (k1 0.08, a tenth of the
        # storativity) drained first: the dip of the cross-flow at some 2 to 20 h.
        "name": "double_permeability_drawdown",
        "model": "AAAAAAOAAA",
        "truth": {"50.1": 0.08, "50.2": 0.02, "17.1": 0.01, "17.2": 1.0, "20.5": 2e-7,
                  "20.4": 0.1},
        "physics": {"model": "doubleperm", "k1": 0.08, "k2": 0.02, "skin": 1.0, "C": 0.01,
                    "omega": 0.1, "lambda": 2e-7},
        "pi": 26.0, "rates": [[120.0, 50.0]], "analysed_period": 0, "seed": 2016,
    },
    {
        # An inner zone of 120 m, beyond it a third of the mobility and half the
        # diffusivity: the derivative rises from 0.5 to 1.7 of its first level.
        "name": "radial_composite_buildup",
        "model": "AAAAAAEAAA",
        "truth": {"50.1": 0.05, "17.2": 1.0, "17.1": 0.01, "50.9": 0.3, "25.6": 0.5,
                  "18.4": 120.0},
        "physics": {"model": "composite", "k": 0.05, "skin": 1.0, "C": 0.01, "M": 0.3,
                    "eta": 0.5, "R": 120.0},
        "pi": 30.0, "rates": [[48.0, 40.0], [168.0, 0.0]], "analysed_period": 1, "seed": 2017,
    },
    {
        # A narrow channel off centre: faults 30 and 300 m away, a decade apart
        # (the first fault's doubling, then the channel's linear flow).
        "name": "channel_off_centre_buildup",
        "model": "AAAAAAACAA",
        "truth": {"17.3": 0.1, "17.2": 3.0, "17.1": 0.02, "13.1": 30.0, "13.2": 300.0},
        "physics": {"model": "channel", "k": 0.1, "skin": 3.0, "C": 0.02, "d1": 30.0,
                    "d2": 300.0},
        "pi": 29.0, "rates": [[72.0, 80.0], [240.0, 0.0]], "analysed_period": 1, "seed": 2020,
    },
    {
        # The outer zone more mobile: the derivative falls from 0.5 to 0.5 / M.
        "name": "radial_composite_drawdown",
        "model": "AAAAAAEAAA",
        "truth": {"50.1": 0.02, "17.2": 2.0, "17.1": 0.005, "50.9": 4.0, "25.6": 2.0,
                  "18.4": 40.0},
        "physics": {"model": "composite", "k": 0.02, "skin": 2.0, "C": 0.005, "M": 4.0,
                    "eta": 2.0, "R": 40.0},
        "pi": 27.0, "rates": [[96.0, 30.0]], "analysed_period": 0, "seed": 2021,
        "aside": ("from its own estimate the fit ends at a misfit 55 % above the optimum the far "
                  "start reaches, eta x54 and R -40 %, and says converged: the start estimate "
                  "reads the outer zone's level (k x4, S 25); from the far start eta is -9.8 %"),
    },
    {
        # An injection and its fall-off beside a sealing fault 80 m away.
        "name": "fault_falloff",
        "model": "AAAAAAABAA",
        "truth": {"17.3": 0.06, "17.2": 2.0, "17.1": 0.03, "11.1": 80.0},
        "physics": {"model": "fault", "k": 0.06, "skin": 2.0, "C": 0.03, "fault_distance": 80.0,
                    **EFFECTIVE},
        "pi": 25.0, "rates": [[48.0, -60.0], [168.0, 0.0]], "analysed_period": 1, "seed": 2022,
    },
    {
        # A 300 m horizontal well at 0.3 of a 30 m layer (kv a fifth of kh): the
        # storage hump (C 0.02: a smaller one ends before the first reading and
        # the skin and the storage are not told apart), the vertical radial flow,
        # the linear flow and the pseudo-radial flow.
        "name": "horizontal_well_drawdown",
        "model": "ABAAAAAAAA",
        "truth": {"60.15": 0.05, "60.16": 0.01, "17.2": 3.0, "17.1": 0.02, "60.23": 300.0,
                  "60.24": 0.3},
        "physics": {"model": "horizontal", "kh": 0.05, "kv": 0.01, "skin": 3.0, "C": 0.02,
                    "L": 300.0, "zw": 0.3},
        "pi": 30.0, "rates": [[120.0, 150.0]], "analysed_period": 0, "seed": 2018,
        "well": {"h": 30.0}, "before": BEFORE,
    },
    {
        # A well open over 18 m from 12 m below the top of a 60 m layer (kv half
        # of kh), its skin 10 beside a pseudo-skin of 10.7: the open interval's
        # radial flow, the spherical flow and the layer's radial flow. A skin of
        # 1 under a pseudo-skin of 17 leaves no record that tells it to 2 %.
        "name": "partial_penetration_drawdown",
        "model": "AAAAAEAAAAA",
        "truth": {"60.15": 0.05, "60.16": 0.025, "17.2": 10.0, "17.1": 0.003, "60.13": 12.0,
                  "60.14": 0.3},
        "physics": {"model": "partial", "kh": 0.05, "kv": 0.025, "skin": 10.0, "C": 0.003,
                    "ht": 12.0, "b": 0.3},
        "pi": 31.0, "rates": [[96.0, 150.0]], "analysed_period": 0, "seed": 2019,
        "well": {"h": 60.0}, "before": BEFORE,
    },
    {
        # A horizontal fracture of 30 m radius in a 10 m layer (hD 1/3): the
        # storage hump, the vertical flow into the fracture's faces and the
        # layer's radial flow.
        "name": "horizontal_fracture_drawdown",
        "model": "AAAAAEAAAA",
        "truth": {"17.3": 0.05, "17.2": 0.5, "17.1": 0.5, "28.2": 30.0},
        "physics": {"model": "horizontal_fracture", "k": 0.05, "skin": 0.5, "C": 0.5,
                    "rf": 30.0},
        "pi": 30.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2031,
    },
    {
        # The same fracture under the exponential (F) changing storage: a
        # redistribution pressure of 1.5 in pD whose time constant (|CphiD| CD
        # alphaD, CD 0.088 on rf) is 0.66 tD, 0.33 h, between the storage
        # hump and the vertical flow.
        "name": "horizontal_fracture_f_storage_drawdown",
        "model": "AAAABEAAAA",
        "truth": {"17.3": 0.05, "17.2": 0.5, "17.1": 0.5, "28.2": 30.0, "21.1": 1.5,
                  "21.2": 5.0},
        "physics": {"model": "horizontal_fracture", "k": 0.05, "skin": 0.5, "C": 0.5,
                    "rf": 30.0, "CphiD": 1.5, "alphaD": 5.0},
        "pi": 30.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2037,
    },
    {
        # The same under the error-function (H) changing storage, the
        # redistribution pressure of -0.8 (a storage that shrinks: the
        # pressure falls below the constant storage's) and alphaD 20, tau
        # 1.4 tD, 0.7 h.
        "name": "horizontal_fracture_h_storage_drawdown",
        "model": "AAAACEAAAA",
        "truth": {"17.3": 0.05, "17.2": 0.5, "17.1": 0.5, "28.2": 30.0, "21.1": -0.8,
                  "21.2": 20.0},
        "physics": {"model": "horizontal_fracture", "k": 0.05, "skin": 0.5, "C": 0.5,
                    "rf": 30.0, "CphiD": -0.8, "alphaD": 20.0, "storage": "H"},
        "pi": 30.0, "rates": [[72.0, 40.0]], "analysed_period": 0, "seed": 2039,
        "aside": ("from its own estimate CphiD starts at 0, where the law vanishes, and the fit "
                  "on the linear scale of its bounds -1000 to 1000 ends at CphiD -152 with "
                  "alphaD at 1e5, not converged; from a start on the side of the truth it "
                  "converges on it"),
    },
]


def make(member):
    rates = member["rates"]
    # Readings before the rate (a static gauge before the well opens): the
    # tool holds pi at their mean where they are flat.
    times = np.array(member.get("before", []) + [t for t, _ in sample_times(rates)])
    well = dict(WELL, **member.get("well", {}))
    physics = dict(member["physics"], well=well, pi=member["pi"], rates=rates)
    generator = family_gauges if physics["model"] in family_gauges.MODELS else gauges
    clean = generator.pressure_history(physics, times)
    noise = dict(NOISE, seed=member["seed"], resolution=RESOLUTION)
    noisy = gauges.add_noise(times, clean, rates, noise, member["pi"])
    out = {
        "member": member["name"],
        "truth": dict(member["truth"], pi=member["pi"]),
        "physics": member["physics"],
        "noise": noise,
        "request": {
            "model": member["model"],
            "well": well,
            "rate_periods": rates,
            "analysed_period": member["analysed_period"],
            "t": [float(t) for t in times],
            "p": [round(float(p), 6) for p in noisy],
            **({"context": member["context"]} if "context" in member else {}),
        },
        "clean_p": [float(p) for p in clean],
        **({"aside": member["aside"]} if "aside" in member else {}),
    }
    folder = "aside" if member.get("aside") else "records"
    with open(os.path.join(HERE, folder, member["name"] + ".json"), "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    return member["name"]


def main():
    names = sys.argv[1:]
    chosen = [m for m in MEMBERS if not names or m["name"] in names]
    with multiprocessing.get_context("fork").Pool(4) as pool:
        for name in pool.imap_unordered(make, chosen):
            print("wrote", name)


if __name__ == "__main__":
    main()
