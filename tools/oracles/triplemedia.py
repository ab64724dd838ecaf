"""Triple porosity with pseudo-steady interporosity flow (TModelMPY24, TModelMPY26
and their F and H twins) and the dual-porosity interference model
(TModelgrsjsk), from the physics, independently of the C++:

- single permeability: the fracture system fed by two matrix systems,
  f(s) = omegaF + sum_i omega_i lambda_i/(omega_i s + lambda_i), the well
  1/(s (x K1(x)/K0(x) + CD s)), x = sqrt(s f(s)) e^-S, no storage of its own;
- double permeability: the two flowing media (fractures F with the share kappa
  of the transmissivity, medium 2 the rest) and medium 1, which feeds both, at
  one s as a linear system: medium 1's balance s w1 p1 = l1 (pF - p1) +
  l3 (p2 - p1) eliminated into the flowing media's 2 x 2 operator, whose
  eigenvectors v_k vary as K0(sqrt(sigma_k) r); the three unknowns (the two mode
  amplitudes and the well pressure) from the well face's conditions, pF = p2 =
  pw and the total rate 1/s, by one 3 x 3 solve in mpmath; then storage;
- the Part's closed form of the double-permeability kernel, step by step, to
  compare with the linear system;
- the interference model: the finite active well's field at rD,
  K0(rD u)/(s u K1(u)), u = sqrt(s f(s)) (Warren and Root), and the line
  source (1/2) E1(rD^2/(4 tD)) it tends to as omega -> 1;
- F and H twins with the early/late law (multizone.early_late); inverted by
  Talbot's method (the H law by mpmath's Stehfest on the real axis).

`python3 -m oracles.triplemedia` (run from tools/) writes the tables of the
family's tests into model/families/ModelMPY/tests/data/ and
model/families/grsjmodel/tests/data/.
"""
import csv
import os

import mpmath as mp

from .curves import CURVES
from .inversion import invert
from .multizone import early_late

HERE = os.path.dirname(os.path.abspath(__file__))
MPY_DATA = os.path.join(HERE, "..", "..", "model", "families", "ModelMPY", "tests", "data")
GRSJ_DATA = os.path.join(HERE, "..", "..", "model", "families", "grsjmodel", "tests", "data")


def _v(values):
    return {k: mp.mpf(x) for k, x in values.items()}


def single_reservoir(v, s):
    w1, w2, wf = v["38.1"], v["38.2"], v["38.3"]
    l1, l2 = v["38.4"], v["38.5"]
    f = wf + w1 * l1 / (w1 * s + l1) + w2 * l2 / (w2 * s + l2)
    x = mp.sqrt(s * f) * mp.exp(-v["17.2"])
    return 1 / (s * x * mp.besselk(1, x) / mp.besselk(0, x))


def double_reservoir(v, s):
    """The well's pressure without storage for a unit rate, by the 3 x 3 solve."""
    w1, w2, wf = v["38.1"], v["38.2"], v["38.3"]
    l1, l2, l3 = v["38.4"], v["38.5"], v["43.0"]
    kappa = v["20.3"]
    face = mp.exp(-v["17.2"])
    u = l1 + l3 + s * w1
    # kappa_j lap p_j = sum_k A_jk p_k for the flowing media (F, 2).
    a = mp.matrix([[s * wf + l1 + l2 - l1 * l1 / u, -(l2 + l1 * l3 / u)],
                   [-(l2 + l1 * l3 / u), s * w2 + l3 + l2 - l3 * l3 / u]])
    k = [kappa, 1 - kappa]
    op = mp.matrix([[a[0, 0] / k[0], a[0, 1] / k[0]], [a[1, 0] / k[1], a[1, 1] / k[1]]])
    sigma, vec = mp.eig(op)
    m = mp.matrix(3, 3)
    rhs = mp.matrix([[0], [0], [1 / s]])
    for j in range(2):
        z = mp.sqrt(sigma[j]) * face
        # pF and p2 at the face equal pw.
        m[0, j] = vec[0, j] * mp.besselk(0, z)
        m[1, j] = vec[1, j] * mp.besselk(0, z)
        # Total rate: -r sum_media kappa dp/dr = z K1(z) sum_media kappa v.
        m[2, j] = z * mp.besselk(1, z) * (k[0] * vec[0, j] + k[1] * vec[1, j])
    m[0, 2] = m[1, 2] = -1
    m[2, 2] = 0
    return mp.lu_solve(m, rhs)[2]


def double_part_form(v, s):
    """The double-permeability kernel as the Part writes it (steps 1 to 12)."""
    e = mp.exp(-2 * v["17.2"])
    kappa = v["20.3"]
    a1, a2, a3 = e * v["38.4"], e * v["38.5"], e * v["43.0"]
    b1, b2, b3 = s * e * v["38.1"], s * e * v["38.3"], s * e * v["38.2"]
    U = a1 + a3 + b1
    V = -a1 - a2 - b2 + a1 * a1 / U
    W = -a3 - a2 - b3 + a3 * a3 / U
    X = a2 + a1 * a3 / U
    R = mp.sqrt(((1 - kappa) * V + kappa * W) ** 2 + 4 * kappa * (kappa - 1) * (V * W - X * X))
    m1 = mp.sqrt(((1 - kappa) * V + kappa * W + R) / (2 * kappa * (kappa - 1)))
    m2 = mp.sqrt(((1 - kappa) * V + kappa * W - R) / (2 * kappa * (kappa - 1)))
    M = (kappa - 1) * V + kappa * X

    def ratio(m):
        return mp.besselk(1, m) / mp.besselk(0, m)
    P1 = (ratio(m1) * m1 * (M + kappa * (kappa - 1) * m1 * m1) + s * X) * (V + X + kappa * m2 * m2)
    P2 = (ratio(m2) * m2 * (M + kappa * (kappa - 1) * m2 * m2) + s * X) * (V + X + kappa * m1 * m1)
    return kappa * X * (m2 * m2 - m1 * m1) / (s * (P1 - P2))


def triple_laplace(values, double, storage=None):
    v = _v(values)
    cd = v["9.1"]

    def p(s):
        pw = double_reservoir(v, s) if double else single_reservoir(v, s)
        pw = pw / (1 + cd * s * s * pw)
        if storage:
            pw *= early_late(storage, s, cd, v["60.8"], v["60.9"])
        return pw
    return p


def observation_laplace(values):
    v = _v(values)
    rd, lam, omega = v["9.3"], v["19.3"], v["19.2"]

    def p(s):
        f = (lam + omega * (1 - omega) * s) / (lam + (1 - omega) * s)
        u = mp.sqrt(s * f)
        return mp.besselk(0, rd * u) / (s * u * mp.besselk(1, u))
    return p


def line_source(rd, td):
    return mp.e1(mp.mpf(rd) ** 2 / (4 * mp.mpf(td))) / 2


def _curve(laplace, storage=None):
    def curve(values, times):
        f = laplace(values)
        method = "stehfest" if storage == "H" else "talbot"
        return [float(invert(f, t, method=method, dps=30 if storage == "H" else 20))
                for t in times]
    return curve


for _code, _double, _law in [("AAAAAAKAAA", False, None), ("AAAABAKAAA", False, "F"),
                             ("AAAACAKAAA", False, "H"), ("AAAAAAJAAA", True, None),
                             ("AAAABAJAAA", True, "F"), ("AAAACAJAAA", True, "H")]:
    CURVES[_code] = _curve(lambda values, d=_double, w=_law: triple_laplace(values, d, w), _law)
def _observation(values, times):
    """At the plate's times x = tD/rD^2 (the model's own time)."""
    f = observation_laplace(values)
    rd2 = mp.mpf(values["9.3"]) ** 2
    return [float(invert(f, rd2 * mp.mpf(x), dps=20)) for x in times]


CURVES["CAAAAABAAA"] = _observation


# ---- Tables ----------------------------------------------------------------------------------

def n(x):
    return mp.nstr(x, 17)


SINGLE = {"9.1": 100, "17.2": 1, "38.4": 1e-4, "38.5": 1e-7, "38.1": 0.25, "38.2": 0.7,
          "38.3": 0.05}
DOUBLE = {"9.1": 50, "17.2": 0.5, "38.4": 1e-5, "38.5": 1e-4, "43.0": 1e-6, "38.1": 0.5,
          "38.2": 0.3, "38.3": 0.2, "20.3": 0.75}
DOUBLE_CASES = [DOUBLE,
                dict(DOUBLE, **{"17.2": -1, "20.3": 0.3, "38.5": 1e-7}),
                dict(DOUBLE, **{"38.4": 1e-3, "43.0": 1e-3, "38.1": 0.1, "38.2": 0.6})]
LAPLACE_S = ["1e-8", "1e-5", "1e-2", "1", "30"]
TIMES = ["1", "100", "1e4", "1e6", "1e8"]


def write_triple():
    os.makedirs(MPY_DATA, exist_ok=True)
    with mp.workdps(30):
        with open(os.path.join(MPY_DATA, "double_permeability_laplace.csv"), "w",
                  newline="") as out:
            w = csv.writer(out, lineterminator="\n")
            w.writerow(["values", "s", "solve", "part"])
            for case in DOUBLE_CASES:
                text = " ".join(f"{k}={x:g}" for k, x in case.items() if k != "9.1")
                v = _v(case)
                for s in LAPLACE_S:
                    w.writerow([text, s, n(double_reservoir(v, mp.mpf(s))),
                                n(double_part_form(v, mp.mpf(s)))])
    with open(os.path.join(MPY_DATA, "triple_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "td", "pd"])
        for cls, code, values in [("TModelMPY24", "AAAAAAKAAA", SINGLE),
                                  ("TModelMPY24F", "AAAABAKAAA", dict(SINGLE, **{"60.8": 10, "60.9": 40})),
                                  ("TModelMPY26", "AAAAAAJAAA", DOUBLE),
                                  ("TModelMPY26H", "AAAACAJAAA", dict(DOUBLE, **{"60.8": 5, "60.9": 30}))]:
            text = " ".join(f"{k}={x:g}" for k, x in values.items())
            for t, p in zip(TIMES, CURVES[code](values, [float(t) for t in TIMES])):
                w.writerow([cls, text, t, repr(p)])


OBSERVATION_CASES = [{"9.3": 100, "19.3": 1e-5, "19.2": 0.1},
                     {"9.3": 20, "19.3": 1e-3, "19.2": 0.01}]
OBSERVATION_TIMES = ["0.1", "1", "10", "100", "1e3", "1e4"]  # x = tD/rD^2


def write_interference():
    os.makedirs(GRSJ_DATA, exist_ok=True)
    with open(os.path.join(GRSJ_DATA, "observation_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["values", "x", "pd"])
        for values in OBSERVATION_CASES:
            text = " ".join(f"{k}={x:g}" for k, x in values.items())
            for t, p in zip(OBSERVATION_TIMES,
                            CURVES["CAAAAABAAA"](values, [float(t) for t in OBSERVATION_TIMES])):
                w.writerow([text, t, repr(p)])
    # omega -> 1: the finite well's field by Talbot against the line source.
    with open(os.path.join(GRSJ_DATA, "line_source.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["rd", "x", "talbot", "e1"])
        for rd in (100, 30):
            for x in ("0.1", "1", "10", "100"):
                td = mp.mpf(rd) ** 2 * mp.mpf(x)
                p = observation_laplace({"9.3": rd, "19.3": 1e-5, "19.2": 1})
                w.writerow([rd, x, n(invert(p, td, dps=30)), n(line_source(rd, td))])


def main():
    write_triple()
    write_interference()


if __name__ == "__main__":
    main()
