#!/usr/bin/python3
"""A real-gas well test simulated for the program's gas tests, independently of
the program's own fluid properties and models.

The flow of a dry gas towards a vertical well in an infinite-acting, homogeneous
layer: the nonlinear gas diffusivity equation in mass form,

    d(phi(p) rho(p))/dt = (1/r) d/dr ( r k rho(p)/mu(p) dp/dr ),

solved by finite volumes on a logarithmically spaced radial grid (cell faces
from rw to re, cell centres at the geometric means of their faces), fully
implicit in time (backward Euler, Newton on every step with the tridiagonal
Jacobian of the mass balances). The well node carries
  - the skin S as a resistance between the first cell and the sand face: the
    first transmissibility is 2 pi k h / (ln(r0/rw) + S), and
  - wellbore storage as a gas-filled wellbore volume Vw: Vw d rho(pw)/dt = the
    mass from the sand face - rho_sc q_sc(t),
so that storage is that of the real gas, changing with pressure.

The gas is described by correlations written here from their publications:
  - pseudo-critical values: Standing's natural-gas curves (Standing, "Volumetric
    and Phase Behavior of Oil Field Hydrocarbon Systems", 1977);
  - z-factor: Hall and Yarborough ("A New Equation of State for Z-Factor
    Calculations", Oil & Gas J., 1973), reduced density by Newton's method;
  - viscosity: Lee, Gonzalez and Eakin ("The Viscosity of Natural Gases",
    JPT 1966);
  - standard conditions 0.101325 MPa and 293.15 K (20 degrees C; the gas rates
    are at them).

Five tests are simulated (CASES): a drawdown and buildup on a 10 MPa
reservoir (the program's first gas test), a 35 % drawdown then a buildup on
25 MPa, three rates then a buildup, a 70 % drawdown from a record that starts
at rest, where the wellbore's storage grows several fold as the gas in it
expands, and a 96 h drawdown at constant rate to 74 % of pi in a 0.5 mD
reservoir and the buildup after it, where the gas's viscosity and
compressibility near the well change some three fold over the test. The gauge adds what a quartz gauge adds: Gaussian noise of
0.0002 MPa and a resolution of 0.0001 MPa, from a fixed seed per test.

Run as a script it writes, for each test, the record the scenarios import
(SCENARIO_FOLDER/<name>.txt: hours and MPa; <name>-rates.txt: the rate
history, each period's rate at its end time) and a JSON file of the inputs and
the truth (TEST_FOLDER/<name>.json), with the check of convergence: the
bottom-hole pressure at the samples on the grid and step used, against a grid
with twice the cells and against steps half as long (the differences must stay
far below what the tests resolve). The first test also gets the gauge file
with dates (TEST_FOLDER/gas-buildup-gauge.txt) and the permeability that a
semilog straight line through the buildup's radial flow gives on plain
pressure and on normalised pseudo-pressure (computed here by the trapezoid
rule from the same correlations), to show how far plain pressure is off; each
test's JSON carries the gas's properties at the initial pressure and at nodes
of the program's pressure grid (what a PVT report would give).

    /usr/bin/python3 tools/oracles/gas_well_simulation.py TEST_FOLDER SCENARIO_FOLDER
"""

import datetime
import json
import math
import sys

import numpy as np
from scipy.linalg import solve_banded

R = 8.314462618          # J/(mol K)
M_AIR = 28.9647e-3       # kg/mol
P_SC = 0.101325e6        # Pa
T_SC = 293.15            # K (20 degrees C)
PSI = 6894.757293168     # Pa
MD = 9.869233e-16        # m2
HOUR = 3600.0


class Gas:
    """A dry natural gas of relative density gamma at temperature T (K)."""

    def __init__(self, gamma, T):
        self.gamma, self.T = gamma, T
        tpc = 168.0 + 325.0 * gamma - 12.5 * gamma ** 2          # degrees Rankine
        ppc = 677.0 + 15.0 * gamma - 37.5 * gamma ** 2           # psia
        self.Tpc = tpc / 1.8
        self.Ppc = ppc * PSI
        self.M = gamma * M_AIR

    def z(self, p):
        """Hall-Yarborough z at pressures p (Pa), vectorised."""
        p = np.asarray(p, dtype=float)
        ppr = p / self.Ppc
        t = self.Tpc / self.T
        A = 0.06125 * t * math.exp(-1.2 * (1.0 - t) ** 2)
        B = t * (14.76 - 9.76 * t + 4.58 * t * t)
        C = t * (90.7 - 242.2 * t + 42.4 * t * t)
        D = 2.18 + 2.82 * t
        y = np.full_like(ppr, 0.001)
        for _ in range(200):
            f = (-A * ppr + (y + y ** 2 + y ** 3 - y ** 4) / (1 - y) ** 3 - B * y ** 2
                 + C * y ** D)
            df = ((1 + 4 * y + 4 * y ** 2 - 4 * y ** 3 + y ** 4) / (1 - y) ** 4 - 2 * B * y
                  + C * D * y ** (D - 1))
            step = f / df
            y = np.clip(y - step, 1e-12, 0.999)
            if np.max(np.abs(step)) < 1e-14:
                break
        else:
            raise RuntimeError("Hall-Yarborough: no convergence")
        return np.where(ppr > 0, A * ppr / np.maximum(y, 1e-300), 1.0)

    def rho(self, p):
        """Density, kg/m3."""
        return p * self.M / (self.z(p) * R * self.T)

    def mu(self, p):
        """Lee-Gonzalez-Eakin viscosity, Pa s."""
        TR = self.T * 1.8
        Mg = self.M * 1000.0
        rho_gcc = self.rho(p) / 1000.0
        K = (9.4 + 0.02 * Mg) * TR ** 1.5 / (209.0 + 19.0 * Mg + TR)
        X = 3.5 + 986.0 / TR + 0.01 * Mg
        Y = 2.4 - 0.2 * X
        return 1e-4 * K * np.exp(X * rho_gcc ** Y) * 1e-3

    def Bg(self, p):
        """Formation volume factor, reservoir m3 per standard m3."""
        return P_SC * self.z(p) * self.T / (p * T_SC)

    def rho_sc(self):
        return P_SC * self.M / (R * T_SC)   # z = 1 at standard conditions

    def cg(self, p):
        h = 1e-4 * p
        return (np.log(self.rho(p + h)) - np.log(self.rho(p - h))) / (2 * h)


def simulate(well, gas, times, cells=300, steps_per_decade=60, re=20000.0):
    """Bottom-hole pressures (Pa) at the given times (s, after the start) for the
    rate history of well (list of (start time s, q_sc m3/s))."""
    k, h, phi0, cf = well["k"] * MD, well["h"], well["phi"], well["cf"]
    rw, S, Vw, pi = well["rw"], well["S"], well["Vw"], well["pi"]
    faces = np.geomspace(rw, re, cells + 1)
    r = np.sqrt(faces[:-1] * faces[1:])
    V = math.pi * (faces[1:] ** 2 - faces[:-1] ** 2) * h
    Tc = 2 * math.pi * k * h / np.log(r[1:] / r[:-1])          # between cells
    Tw = 2 * math.pi * k * h / (math.log(r[0] / rw) + S)       # cell 0 to sand face
    rsc = gas.rho_sc()

    def phi(p):
        return phi0 * np.exp(cf * (p - pi))

    def mob(p):
        return gas.rho(p) / gas.mu(p)

    def dmob(p):
        e = 1e-5 * p
        return (mob(p + e) - mob(p - e)) / (2 * e)

    def acc(p):
        return phi(p) * gas.rho(p)

    def dacc(p):
        e = 1e-5 * p
        return (acc(p + e) - acc(p - e)) / (2 * e)

    def drho(p):
        e = 1e-5 * p
        return (gas.rho(p + e) - gas.rho(p - e)) / (2 * e)

    # Unknowns: x[0] = pw, x[1..N] = the cells.
    x = np.full(cells + 1, pi)
    rates = well["rates"]

    def rate_at(t):
        q = 0.0
        for start, value in rates:
            if t > start:
                q = value
        return q

    # Steps: geometric after every rate change, landing on every output time.
    marks = set()
    starts = [s for s, _ in rates]
    end = max(times)
    for i, s in enumerate(starts):
        stop = starts[i + 1] if i + 1 < len(starts) else end
        n = max(2, int(math.ceil(steps_per_decade * math.log10((stop - s) / 0.01))))
        marks.update(s + np.geomspace(0.01, stop - s, n))
    marks.update(times)
    grid = np.array(sorted(m for m in marks if 0 < m <= end))

    out = {}
    wanted = set(float(t) for t in times)
    t_prev = 0.0
    for t in grid:
        dt = t - t_prev
        q = rate_at(t)   # the rate of the step (constant over it)
        old = x.copy()
        acc_old = acc(old[1:])
        rho_w_old = gas.rho(old[0])
        for _ in range(50):
            pw, pc = x[0], x[1:]
            # Face mobilities: at the mean pressure of the two nodes.
            pf = 0.5 * (pc[1:] + pc[:-1])
            mf, dmf = mob(pf), dmob(pf)
            pfw = 0.5 * (pc[0] + pw)
            mw, dmw = mob(pfw), dmob(pfw)
            flux = Tc * mf * (pc[:-1] - pc[1:])       # mass from cell i to i+1
            fw = Tw * mw * (pc[0] - pw)               # mass from cell 0 to the well
            res = np.empty(cells + 1)
            # Well: Vw (rho - rho_old)/dt - fw + rho_sc q = 0
            res[0] = Vw * (gas.rho(pw) - rho_w_old) / dt - fw + rsc * q
            # Cells: V (acc - acc_old)/dt + out - in = 0 (outer face closed, far)
            rc = V * (acc(pc) - acc_old) / dt
            rc[:-1] += flux
            rc[1:] -= flux
            rc[0] += fw
            res[1:] = rc
            # Tridiagonal Jacobian in banded form: ab[0] upper, ab[1] diag, ab[2] lower.
            ab = np.zeros((3, cells + 1))
            # d flux_i / d p_i and d p_{i+1}
            dfl_i = Tc * (dmf * 0.5 * (pc[:-1] - pc[1:]) + mf)
            dfl_j = Tc * (dmf * 0.5 * (pc[:-1] - pc[1:]) - mf)
            dfw_c = Tw * (dmw * 0.5 * (pc[0] - pw) + mw)
            dfw_w = Tw * (dmw * 0.5 * (pc[0] - pw) - mw)
            diag = np.empty(cells + 1)
            up = np.zeros(cells + 1)   # J[i, i+1]
            lo = np.zeros(cells + 1)   # J[i+1, i]
            diag[0] = Vw * drho(pw) / dt - dfw_w
            up[0] = -dfw_c                     # d res0 / d pc0
            lo[0] = dfw_w                      # d res1 / d pw
            dc = V * dacc(pc) / dt
            dc[:-1] += dfl_i
            dc[1:] -= dfl_j
            dc[0] += dfw_c
            diag[1:] = dc
            up[1:-1] = dfl_j                   # d rc_i / d p_{i+1}
            lo[1:-1] = -dfl_i                  # d rc_{i+1} / d p_i
            ab[0, 1:] = up[:-1]
            ab[1] = diag
            ab[2, :-1] = lo[:-1]
            dx = solve_banded((1, 1), ab, -res)
            # A Newton step never takes a pressure below half its value.
            shrink = np.min(np.where(dx < 0, -0.5 * x / np.minimum(dx, -1e-300), np.inf))
            x = x + dx * min(1.0, shrink)
            if np.max(np.abs(dx)) < 1e-3:      # Pa
                break
        else:
            raise RuntimeError("Newton did not converge at t = %g s" % t)
        if float(t) in wanted:
            out[float(t)] = x[0]
        t_prev = t
    return np.array([out[float(t)] for t in times])


def bottom_hole(well, gas, times, cells=300, steps_per_decade=60, extrapolate=False):
    """simulate(), or with extrapolate its Richardson extrapolation from the
    steps given and twice as many (backward Euler's error falls with the step:
    2 p(2 n) - p(n) removes its first-order part, which after a sharp rate
    change in a tight reservoir is some 0.01 MPa at 60 steps a decade)."""
    coarse = simulate(well, gas, times, cells=cells, steps_per_decade=steps_per_decade)
    if not extrapolate:
        return coarse
    fine = simulate(well, gas, times, cells=cells, steps_per_decade=2 * steps_per_decade)
    return 2.0 * fine - coarse


def pseudo_pressure(gas, p, pi, n=4000):
    """Normalised pseudo-pressure (Pa): (mu B)_i * integral of 1/(mu B) from 0.2 MPa."""
    grid = np.linspace(0.2e6, max(np.max(p), pi) * 1.01, n)
    p = np.asarray(p, dtype=float)
    f = 1.0 / (gas.mu(grid) * gas.Bg(grid))
    m = np.concatenate([[0.0], np.cumsum(0.5 * (f[1:] + f[:-1]) * np.diff(grid))])
    return np.interp(p, grid, m) / np.interp(pi, grid, f)


def sample_times(rates, end):
    """Whole seconds, about 25 a decade after each rate change, from 1 s on."""
    times = set()
    starts = [s for s, _ in rates]
    for i, s in enumerate(starts):
        stop = starts[i + 1] if i + 1 < len(starts) else end
        for dt in np.geomspace(1.0, stop - s, 140):
            times.add(float(round(s + dt)))
    return sorted(t for t in times if 0 < t <= end)


# The tests: the reservoir and well (k mD, h m, rw m, Vw m3 of gas in the
# wellbore, pi Pa, T degrees C, cf 1/Pa) and the rate history as periods
# (length h, rate m3/d at standard conditions); a period of rate 0 before the
# first flow is a record at rest.
BASE = {"phi": 0.12, "cf": 4.35e-10, "rw": 0.1}
CASES = {
    "gas-buildup": dict(BASE, k=5.0, S=3.0, h=10.0, Vw=1.0, pi=10.0e6, T=90.0, gamma=0.65,
                        periods=[(24.0, 60000.0), (48.0, 0.0)], seed=11),
    "gas-drawdown-buildup": dict(BASE, k=12.0, S=4.0, h=15.0, Vw=2.0, pi=25.0e6, T=105.0,
                                 gamma=0.68, phi=0.10, periods=[(24.0, 650000.0), (48.0, 0.0)],
                                 seed=12),
    "gas-three-rate-buildup": dict(BASE, k=20.0, S=2.0, h=12.0, Vw=1.5, pi=18.0e6, T=80.0,
                                   gamma=0.62, periods=[(8.0, 120000.0), (8.0, 240000.0),
                                                        (8.0, 180000.0), (48.0, 0.0)], seed=13),
    "gas-deep-drawdown": dict(BASE, k=3.0, S=6.0, h=10.0, Vw=3.0, pi=20.0e6, T=85.0,
                              gamma=0.60, periods=[(2.0, 0.0), (48.0, 123000.0)], seed=14),
    "gas-deep-drawdown-buildup": dict(BASE, k=0.5, S=3.0, h=10.0, Vw=1.0, pi=20.0e6, T=85.0,
                                      gamma=0.60, periods=[(96.0, 29000.0), (96.0, 0.0)],
                                      seed=15, extrapolate=True),
}
NOISE_MPA = 0.0002       # standard deviation of the gauge's noise
RESOLUTION_MPA = 0.0001  # the gauge's last digit


def rate_schedule(case):
    """(start s, q_sc m3/s) per period and the end (s) of the record."""
    rates, t = [], 0.0
    for length, q in case["periods"]:
        rates.append((t * HOUR, q / 86400.0))
        t += length
    return rates, t * HOUR


def gauge(pw, seed):
    """Pressures (MPa) as the gauge reads them."""
    rng = np.random.default_rng(seed)
    read = pw / 1e6 + rng.normal(0.0, NOISE_MPA, len(pw))
    return np.round(read / RESOLUTION_MPA) * RESOLUTION_MPA


def semilog(case, gas, t, pw):
    """Permeabilities (mD) of the semilog lines of the first test."""
    tp = case["periods"][0][0] * HOUR
    pi = case["pi"]
    q = case["periods"][0][1] / 86400.0
    mu_i, B_i = float(gas.mu(pi)), float(gas.Bg(pi))
    qr = q * B_i

    def k_of(x, values):
        slope = abs(np.polyfit(x, values, 1)[0])   # Pa per log cycle
        return 2.302585 * qr * mu_i / (4 * math.pi * slope * case["h"]) / MD

    dd = (t > 2 * HOUR) & (t < 20 * HOUR)
    bu = (t > tp + 2 * HOUR) & (t < tp + 20 * HOUR)
    horner = np.log10(t[bu] / (t[bu] - tp))
    return {
        "drawdown_plain_pressure": k_of(np.log10(t[dd]), pw[dd]),
        "drawdown_pseudo_pressure": k_of(np.log10(t[dd]), pseudo_pressure(gas, pw[dd], pi)),
        "buildup_plain_pressure": k_of(horner, pw[bu]),
        "buildup_pseudo_pressure": k_of(horner, pseudo_pressure(gas, pw[bu], pi)),
    }


def write_dated_gauge(path, case, times, read):
    start = datetime.datetime(2024, 3, 1, 8, 0, 0)
    lines = ["日期 时间 压力(MPa) 温度(℃)", start.strftime("%Y-%m-%d %H:%M:%S") +
             " %.4f %.3f" % (case["pi"] / 1e6, case["T"])]
    for ti, p in zip(times, read):
        stamp = start + datetime.timedelta(seconds=ti)
        lines.append(stamp.strftime("%Y-%m-%d %H:%M:%S") + " %.4f %.3f" % (p, case["T"]))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def run_case(name, case, test_folder, scenario_folder):
    gas = Gas(case["gamma"], case["T"] + 273.15)
    w = dict(case)
    w["rates"], end = rate_schedule(case)
    times = sample_times(w["rates"], end)
    extrapolate = case.get("extrapolate", False)
    pw = bottom_hole(w, gas, times, extrapolate=extrapolate)
    fine_grid = bottom_hole(w, gas, times, cells=600, extrapolate=extrapolate)
    fine_step = bottom_hole(w, gas, times, steps_per_decade=120, extrapolate=extrapolate)
    t = np.array(times)
    pi = case["pi"]
    # The record: the reservoir at rest at time 0, then the gauge's readings.
    read = gauge(pw, case["seed"])
    first = np.round(pi / 1e6 / RESOLUTION_MPA) * RESOLUTION_MPA
    with open("%s/%s.txt" % (scenario_folder, name), "w", encoding="utf-8") as f:
        f.write("Time(h) Pressure(MPa)\n%.6f %.4f\n" % (0.0, first))
        for ti, p in zip(times, read):
            f.write("%.6f %.4f\n" % (ti / HOUR, p))
    with open("%s/%s-rates.txt" % (scenario_folder, name), "w", encoding="utf-8") as f:
        # The first row is the history's start (its rate unused); a record at
        # rest starts it when the rate changes, its readings before it.
        periods = case["periods"]
        end_h = 0.0
        if periods[0][1] == 0:
            end_h, periods = periods[0][0], periods[1:]
        f.write("%g 0\n" % end_h)
        for length, q in periods:
            end_h += length
            f.write("%g %g\n" % (end_h, q))
    ct_i = float(gas.cg(pi)) + case["cf"]
    flowing = [q for _, q in case["periods"] if q > 0]
    ends = np.cumsum([length for length, _ in case["periods"]]) * HOUR
    lowest = float(np.min(pw))
    info = {
        "generator": "tools/oracles/gas_well_simulation.py",
        "k_mD": case["k"], "S": case["S"], "h_m": case["h"], "phi": case["phi"],
        "rw_m": case["rw"], "pi_MPa": pi / 1e6, "T_C": case["T"], "gamma": case["gamma"],
        "standard_conditions": {"T_C": T_SC - 273.15, "p_MPa": P_SC / 1e6},
        "periods_h_m3d": case["periods"], "q_m3d": flowing[0],
        "wellbore_volume_m3": case["Vw"], "cf_1_MPa": case["cf"] * 1e6,
        "noise_MPa": NOISE_MPA, "resolution_MPa": RESOLUTION_MPA, "seed": case["seed"],
        "ct_initial_1_MPa": ct_i * 1e6, "cg_initial_1_MPa": float(gas.cg(pi)) * 1e6,
        "z_initial": float(gas.z(pi)), "mu_initial_mPas": float(gas.mu(pi)) * 1e3,
        "Bg_initial": float(gas.Bg(pi)),
        # Wellbore storage of the gas-filled volume, Vw cg (m3/MPa), at the
        # initial and at the lowest pressure of the test.
        "C_initial_m3_MPa": case["Vw"] * float(gas.cg(pi)) * 1e6,
        "C_lowest_m3_MPa": case["Vw"] * float(gas.cg(lowest)) * 1e6,
        "lowest_pressure_MPa": lowest / 1e6,
        "pressure_at_period_ends_MPa": [float(np.interp(e, t, pw)) / 1e6 for e in ends[:-1]],
        "max_reading_above_pi_MPa": float(np.max(read) - pi / 1e6),
        "convergence_max_dp_MPa": {
            "grid_600_cells": float(np.max(np.abs(fine_grid - pw))) / 1e6,
            "steps_120_per_decade": float(np.max(np.abs(fine_step - pw))) / 1e6},
        # The gas at nodes of the program's pressure grid (0.2 + i 200/149
        # MPa): p, z, viscosity mPa s, Bg, and the normalised pseudo-pressure
        # (MPa, 0 at 0.2 MPa, normalised at the initial pressure).
        "gas_table": [[p, float(gas.z(p * 1e6)), float(gas.mu(p * 1e6)) * 1e3,
                       float(gas.Bg(p * 1e6)), float(pseudo_pressure(gas, p * 1e6, pi) / 1e6)]
                      for p in (0.2 + i * 200.0 / 149.0
                                for i in (1, 2, 3, 4, 5, 7, 10, 15, 20))],
    }
    info["pseudo_pressure_MPa"] = [[row[0], row[4]] for row in info["gas_table"]]
    if extrapolate:
        info["time_steps_extrapolated"] = True
    if name == "gas-buildup":
        info["drawdown_h"], info["buildup_h"] = (p[0] for p in case["periods"])
        info["pwf_at_shut_in_MPa"] = info["pressure_at_period_ends_MPa"][0]
        info["semilog_k_mD"] = semilog(case, gas, t, pw)
        write_dated_gauge(test_folder + "/gas-buildup-gauge.txt", case, times, read)
    with open("%s/%s.json" % (test_folder, name), "w", encoding="utf-8") as f:
        json.dump(info, f, indent=1, ensure_ascii=False)
        f.write("\n")
    return info


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    names = sys.argv[3].split(",") if len(sys.argv) == 4 else list(CASES)
    for name in names:
        print(name, json.dumps(run_case(name, CASES[name], sys.argv[1], sys.argv[2]),
                               ensure_ascii=False)[:400])
