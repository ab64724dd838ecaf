#!/usr/bin/python3
"""The two sides of bench/run-match and their agreement:

    match_check.py --write DATA [POINTS]   writes the buildup (POINTS samples,
                                           default 1000) to DATA
    match_check.py --check PROGRAM [POINTS] writes a buildup, fits it with
                                           PROGRAM --print-fit (bench_match) and
                                           with the reference, and exits 1
                                           when the optima differ (a suite
                                           entry runs it on 200 points)

The problem both sides solve: the homogeneous model with storage and skin (k,
S, C) fitted to a buildup after four flowing periods (0.1 % noise) on the
textbook residuals at fixed weights, from k 0.5, S 8 and C 0.05 (k x 10, S + 5,
C x 0.1), k and C searched on their logarithms over [1e-3, 5] and [1e-3, 10],
S linearly over [-4, 20] (the engine's TParameterScale), the model inverted by
the same fourteen Stehfest terms. The reference is scipy.optimize.least_squares
on a NumPy reference of the same model and residuals
(model/matching/tests/data/match_reference.py) in those scaled variables, at
the engine's accuracy: its Jacobian by central differences of 1e-3 of each
value (kCentralDifferenceStep, with which the engine confirms its end), which
on a logarithmic scale is ln(1 + 1e-3) / ln(upper / lower) of the scaled
variable, and tolerances of 1e-12, below the misfit's own roundoff, so that
it ends where the residuals' roundoff does. SciPy's default step (1.5e-8) or
one of 1e-6 meets the inverted curve's roundoff (some 5e-8 of pD, magnified
by the derivative residuals): its Jacobian is then noise, and it stops at a
misfit eight times the optimum's (S 7.75 where the optimum has 3.03). Its
forward steps of the engine's size (2e-4) leave it anywhere within 1e-3 of
the optimum on this flat objective.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

import numpy as np
from scipy import optimize

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'model' / 'matching' /
                       'tests' / 'data'))

import match_reference as ref  # noqa: E402

# Four flowing periods of 20 h, then 100 h shut in; the history as the
# benchmark program has it (times h, rates m3/d; the rate of the period ending
# at each time).
HISTORY = ([0, 20, 40, 60, 80, 180], [0, 50, 80, 30, 60, 0])
SHUT_IN = 80.0
BOUNDS = [(1e-3, 5.0), (-4.0, 20.0), (1e-3, 10.0)]
START = (0.5, 8.0, 0.05)
RELATIVE_STEP = 1e-3  # of the value, the engine's central difference
# The optima agree when each value's difference is at most this many of its
# standard errors (the engine's own convergence test: a Gauss-Newton step of
# at most a tenth of a standard error remains) and the misfits by at most
# MISFIT_AGREEMENT relative.
ERRORS = 0.1
MISFIT_AGREEMENT = 1e-4


def write(path, points=1000):
    dt = 10.0 ** np.linspace(-3, 2, points)
    t = SHUT_IN + dt
    problem = ref.Buildup(ref.Well(), *HISTORY, t, dt, np.ones_like(dt), SHUT_IN)
    clean = problem.changes(0.05, 3.0, 0.5)
    noisy = clean * (1 + 0.001 * np.random.default_rng(7).standard_normal(clean.size))
    with open(path, "w") as f:
        f.write("t,dt,dp\n")
        for a, b, c in zip(t, dt, noisy):
            f.write(f"{a!r},{b!r},{c!r}\n")


def unit_step(scale, value):
    """The engine's central step in the scaled variable at `value`."""
    if scale.log:
        return np.log1p(RELATIVE_STEP) / np.log(scale.hi / scale.lo)
    width = scale.hi - scale.lo
    return RELATIVE_STEP * max(abs(value), 0.01 * width) / width


class Reference:
    """The reference's fit of the buildup in `path`."""

    def __init__(self, path):
        rows = np.loadtxt(path, delimiter=",", skiprows=1)
        t, dt, dp = rows[:, 0], rows[:, 1], rows[:, 2]
        self.problem = ref.Buildup(ref.Well(), *HISTORY, t, dt, dp, SHUT_IN)
        self.scales = [ref.Scale(lo, hi) for lo, hi in BOUNDS]
        self.start = [s.to_unit(v) for s, v in zip(self.scales, START)]
        self.steps = [unit_step(s, v) for s, v in zip(self.scales, START)]
        self.calls = 0

    def residuals(self, u):
        self.calls += 1
        return self.problem.residuals(*(s.from_unit(v) for s, v in zip(self.scales, u)))

    def fit(self):
        self.calls = 0
        # SciPy's diff_step is relative to max(1, |u|), which is 1 in [0, 1].
        result = optimize.least_squares(self.residuals, self.start, bounds=(0, 1),
                                        jac="3-point", diff_step=self.steps, xtol=1e-12,
                                        ftol=1e-12, gtol=1e-12)
        values = np.array([s.from_unit(v) for s, v in zip(self.scales, result.x)])
        misfit = float(np.sum(result.fun**2))
        # The standard errors of the scaled variables at the optimum.
        jac = np.asarray(result.jac)
        used = np.count_nonzero(result.fun)
        covariance = misfit / (used - jac.shape[1]) * np.linalg.inv(jac.T @ jac)
        self.errors = np.sqrt(np.diag(covariance))
        return values, misfit, self.calls, result.message


def ours(program, path, home=None):
    """PROGRAM --print-fit: k, S, C, the misfit, evaluations and its message
    (with `home` as its TAVIX_HOME)."""
    env = dict(os.environ, TAVIX_HOME=home) if home else None
    done = subprocess.run([program, "--print-fit", path], capture_output=True, text=True,
                          timeout=600, env=env)
    if done.returncode != 0 or not done.stdout.strip():
        sys.exit(f"{program} gave no fit: {done.stderr.strip() or done.stdout.strip()}")
    fields = done.stdout.strip().split(",", 5)
    return np.array([float(v) for v in fields[:3]]), float(fields[3]), int(fields[4]), fields[5]


def compare(mine, theirs, reference):
    """Prints both sides on stderr; the largest difference of k, S and C in
    standard errors (on the scaled variables) and the misfits' relative
    difference."""
    for name, (values, misfit, calls, message) in (("reference", theirs), ("ours", mine)):
        print(f"{name + ':':<11}k {values[0]:.8g} S {values[1]:.8g} C {values[2]:.8g} "
              f"misfit {misfit:.10g}, {calls} evaluations ({message})", file=sys.stderr)
    apart = [abs(s.to_unit(a) - s.to_unit(b)) / e
             for s, a, b, e in zip(reference.scales, mine[0], theirs[0], reference.errors)]
    worst = float(max(apart))
    misfits = abs(mine[1] / theirs[1] - 1)
    relative = float(np.max(np.abs(mine[0] / theirs[0] - 1)))
    print(f"the optima {worst:.3f} standard errors apart at most (relative {relative:.2e}), "
          f"their misfits {misfits:.2e}", file=sys.stderr)
    return worst <= ERRORS and misfits <= MISFIT_AGREEMENT


def main(argv):
    if len(argv) >= 2 and argv[0] == "--write":
        write(argv[1], int(argv[2]) if len(argv) > 2 else 1000)
        return 0
    if len(argv) >= 2 and argv[0] == "--check":
        with tempfile.TemporaryDirectory() as folder:
            path = str(pathlib.Path(folder) / "buildup.csv")
            write(path, int(argv[2]) if len(argv) > 2 else 200)
            reference = Reference(path)
            agree = compare(ours(argv[1], path, folder), reference.fit(), reference)
        if not agree:
            print("the optima differ", file=sys.stderr)
            return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
