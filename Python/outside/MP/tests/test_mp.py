"""The profile module against hand-derived values and line-source responses
evaluated here with mpmath (independent of the module's SciPy E1)."""

import json
import math
import os

import mpmath
import numpy as np
import pytest

import MP

# A well test in the system's units: m3/d, mPa.s, m, 1/MPa, um2, h, MPa.
WELL = {"q": 20.0, "mu": 2.0, "B": 1.2, "h": 8.0, "phi": 0.15, "Ct": 2e-3, "rw": 0.1}
K = 0.05


def line_source(r, t, k=K, well=WELL):
    """Pressure change at radius r and time t of the line source, from SI
    units, and its logarithmic derivative t d(dp)/dt (MPa)."""
    q = well["q"] / 86400.0
    mu = well["mu"] * 1e-3
    kk = k * 1e-12
    eta = kk / (well["phi"] * mu * well["Ct"] * 1e-6)
    x = mpmath.mpf(r) ** 2 / (4 * eta * t * 3600.0)
    scale = q * mu * well["B"] / (2 * math.pi * kk * well["h"]) * 1e-6
    return float(scale * mpmath.e1(x) / 2), float(scale * mpmath.exp(-x) / 2)


def request(t, p, dpw, **extra):
    par = dict(WELL, t=list(t), p=list(p), dpw=list(dpw))
    par.update(extra)
    return par


def run(par):
    reply = MP.MP("Profile_permeability", par)
    assert reply["messagecode"] == [0], reply["message"]
    json.dumps(reply, allow_nan=False)
    return reply


def drawdown(times, pi=30.0):
    dp = [line_source(WELL["rw"], t) for t in times]
    return [pi - d for d, _ in dp], [d for _, d in dp]


def test_worked_example_gives_its_permeability_and_radius():
    # q 10, mu 1, B 1, h 10, derivative 0.0921 MPa: k = 0.01 um2; at 1 h with
    # phi 0.2 and Ct 1e-3 the radius is 2.802 sqrt(50) = 19.813 m.
    par = {"q": -10.0, "mu": 1.0, "B": 1.0, "h": 10.0, "phi": 0.2, "Ct": 1e-3, "rw": 0.1,
           "t": [1.0], "p": [20.0], "dpw": [0.0921]}
    reply = run(par)
    assert reply["k_i"] == pytest.approx([0.01], rel=1e-12)
    assert reply["lambda_i"] == pytest.approx([0.01], rel=1e-12)
    assert reply["rn"] == pytest.approx([19.813], abs=5e-4)


def test_homogeneous_line_source_gives_a_flat_profile_of_its_permeability():
    times = np.geomspace(0.5, 200.0, 40)
    p, dpw = drawdown(times)
    reply = run(request(times, p, dpw))
    k = np.array(reply["k_i"])
    assert k.size == times.size
    assert np.abs(k / K - 1).max() < 0.01
    assert np.array(reply["lambda_i"]) == pytest.approx(k / WELL["mu"], rel=1e-12)
    # The ring values of a flat profile are flat too.
    assert np.abs(np.array(reply["k_local"]) / K - 1).max() < 0.01
    r = np.array(reply["rn"])
    assert (np.diff(r) > 0).all()
    expected = 2.802 * np.sqrt(k * times / (WELL["phi"] * WELL["mu"] * WELL["Ct"]))
    assert r == pytest.approx(expected, rel=1e-12)


@pytest.mark.parametrize("direction", [1, -1])
def test_pressure_profile_is_the_line_source_at_the_end_time(direction):
    # A drawdown (pressure falls) rises away from the well; a buildup, whose
    # pressure rises, falls away from it.
    times = np.geomspace(1.0, 100.0, 21)
    p, dpw = drawdown(times)
    p = [30.0 + direction * (x - 30.0) for x in p]
    reply = run(request(times, p, dpw))
    k_radial = max(reply["k_i"])
    at_well = line_source(WELL["rw"], times[-1], k_radial)[0]
    for r, pr in zip(reply["rn"], reply["p"]):
        change = at_well - line_source(r, times[-1], k_radial)[0]
        # 9.21e-4 is 1e3 / (86400 4 pi) to four figures.
        assert pr - p[-1] == pytest.approx(direction * change, rel=1e-4, abs=1e-12)
    assert len(reply["p"]) == len(reply["rn"]) == len(reply["lambda_i"])


def test_closed_drawdown_profile_lies_between_the_flowing_and_the_initial_pressure():
    # Radial flow on the level D0 of the line source's permeability, then a
    # closed boundary's pseudo-steady rise of the derivative (D1 t) to ten
    # times the level: the pressure at every radius lies between the last
    # flowing pressure and the initial pressure, and near the well's own.
    times = np.geomspace(1.0, 400.0, 60)
    d0 = line_source(WELL["rw"], 1e6)[1]
    d1 = 9.0 * d0 / times[-1]
    pi = 30.0
    p = pi - d0 * (np.log(times) + 8.0) - d1 * times
    dpw = d0 + d1 * times
    reply = run(request(times, p, dpw))
    pressure = np.array(reply["p"])
    assert pressure.min() >= p[-1] - 1e-12
    assert pressure.max() <= pi
    # Rising away from the well, from the flowing pressure.
    assert (np.diff(pressure) >= -1e-12).all()
    assert pressure[0] - p[-1] < 0.5 * (pi - p[-1])


def test_points_without_a_positive_derivative_are_left_out():
    times = [0.0, 1.0, 2.0, 4.0, 8.0]
    p, dpw = drawdown([1e-9, 1.0, 2.0, 4.0, 8.0])
    dpw[2] = -0.01
    reply = run(request(times, p, dpw))
    assert len(reply["rn"]) == 3
    assert all(abs(k / K - 1) < 0.01 for k in reply["k_i"])


GOOD = request([1.0, 2.0], [29.0, 28.9], [0.1, 0.1])


@pytest.mark.parametrize("model, change, words", [
    ("Profile_other", {}, "no model"),
    ("Profile_permeability", {"t": []}, '"t" is empty'),
    ("Profile_permeability", {"dpw": [0.1]}, "must be equal"),
    ("Profile_permeability", {"p": [29.0, "x"]}, "list of numbers"),
    ("Profile_permeability", {"dpw": [0.0, -1.0]}, "positive time and derivative"),
    ("Profile_permeability", {"h": 0.0}, '"h" must be more than 0'),
    ("Profile_permeability", {"mu": -1.0}, '"mu" must be more than 0'),
    ("Profile_permeability", {"phi": 0}, '"phi" must be more than 0'),
    ("Profile_permeability", {"Ct": float("nan")}, '"Ct" must be a finite number'),
    ("Profile_permeability", {"q": 0.0}, '"q" must not be 0'),
    ("Profile_permeability", {"rw": None}, 'has no "rw"'),
    ("Profile_permeability", {"rw": "0.1"}, '"rw" must be a finite number'),
])
def test_bad_requests_get_an_error_reply_without_arrays(model, change, words):
    par = dict(GOOD)
    par.update(change)
    reply = MP.MP(model, par)
    assert reply["messagecode"] == [1]
    assert words in reply["message"]
    assert "rn" not in reply
    assert MP.MP("Profile_permeability", "text")["messagecode"] == [1]


def test_two_zone_composite_profile_moves_from_the_inner_to_the_outer_permeability():
    # data/make_composite.py: k1 = 0.01 um2 out to R = 50 m, k2 = 0.04 beyond,
    # the drawdown and its derivative inverted from Laplace space with mpmath.
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "data", "composite.json")) as fh:
        case = json.load(fh)
    par = {key: case[key] for key in ("q", "mu", "B", "h", "phi", "Ct", "rw", "t", "dpw")}
    par["p"] = [40.0 - d for d in case["dp"]]
    reply = run(par)
    r, k = np.array(reply["rn"]), np.array(reply["k_i"])
    k1, k2, R = case["k1"], case["k2"], case["R"]
    # The average over the disc lags the rock: it is within 10 % of k2 once the
    # radius passes about six times the interface's.
    inner, outer = r < R / 2, r > 6 * R
    assert inner.sum() >= 5 and outer.sum() >= 5
    assert np.abs(k[inner] / k1 - 1).max() < 0.10
    assert np.abs(k[outer] / k2 - 1).max() < 0.10
    # Between them the profile climbs from the one to the other.
    assert (np.diff(k[~inner]) > 0).all()
    assert k[~inner].min() > 0.9 * k1 and k.max() < 1.1 * k2
