"""Commingled layers (model9, model18), transcribed from the physics
independently of the C++:

- each layer of the table a homogeneous radial layer of its own permeability
  (share kappa_i of the flow capacity) and storativity (share w_i of phi h Ct,
  from the table's thickness, porosity and compressibility), the layers
  joined only at the well, on the total system's tD;
- every layer seen through the effective well radius rw e^-Smin of the
  smallest skin, with its residual skin S_i - Smin a pressure drop per unit of
  its own rate: its sandface admittance kappa_i/(S_i - Smin + K0(z)/(z K1(z))),
  z = e^-Smin sqrt(w_i s/kappa_i), with mpmath's besselk;
- the admittances added in Laplace space and the storage applied once:
  CD s pw + sum q_i = 1/s; a layer's own pressure behind its residual skin
  pw K0/(z K1)/(S_i - Smin + K0/(z K1));
- the storage laws of storage.py on the tD base;
- inverted on the real axis by mpmath's Stehfest method at 30 digits.

`python3 -m oracles.multilayer` (run from tools/) writes the tables of the
model9 family's tests.
"""
import csv
import os

import mpmath as mp

from .storage import early_late, multiplier

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(HERE, "..", "..", "model", "families", "model9", "tests", "data")
DPS = 30


def commingled(s, cd, layers, selected=0):
    """layers: [(S_i, kappa_i, w_i)]; selected 0 the whole well, j layer j."""
    smin = min(skin for skin, _, _ in layers)
    admittance, own = mp.mpf(0), None
    for j, (skin, kappa, w) in enumerate(layers, 1):
        z = mp.exp(-smin) * mp.sqrt(s * w / kappa)
        face = mp.besselk(0, z) / (z * mp.besselk(1, z))
        admittance += kappa / (skin - smin + face)
        if j == selected:
            own = face / (skin - smin + face)
    pw = 1 / (s * (cd * s + admittance))
    return pw if selected == 0 else pw * own


def weights(table):
    """w_i from the layer table's (h, phi, Ct)."""
    storativity = [mp.mpf(h) * mp.mpf(phi) * mp.mpf(ct) for h, phi, ct in table]
    return [x / sum(storativity) for x in storativity]


def member_curve(code, cd, layers, storage, times, selected=0):
    kind = {"B": "F", "C": "H"}.get(code[4])
    cd = mp.mpf(cd)

    def laplace(s):
        p = commingled(s, cd, layers, selected)
        if kind is None:
            return p
        if "60.8" in storage:
            return p * early_late(kind, s, cd, mp.mpf(storage["60.9"]), mp.mpf(storage["60.8"]))
        return p * multiplier(kind, mp.mpf(storage["9.14"]), mp.mpf(storage["9.16"]), cd, s)

    with mp.workdps(DPS):
        return [float(mp.invertlaplace(laplace, mp.mpf(t), method="stehfest")) for t in times]


# (code, CD, the layer table [(h, phi, Ct)], the layers' (S, kappa), the
# changing storage's values, the selected layer)
TABLE = [(6, 0.2, 1e-3), (4, 0.12, 2e-3)]
CASES = [
    ("AAAAAARAAA", 100, TABLE, [(3, 0.7), (-1, 0.3)], {}, 0),
    ("AAAAAARAAA", 100, TABLE, [(3, 0.7), (-1, 0.3)], {}, 1),
    ("AAAAAARAAA", 100, TABLE, [(3, 0.7), (-1, 0.3)], {}, 2),
    ("AAAAAARAAA", 10, TABLE, [(0, 0.9), (2, 0.1)], {}, 0),
    ("AAAABARAAA", 100, TABLE, [(1, 0.5), (0, 0.5)], {"60.8": 10, "60.9": 100}, 0),
    ("AAAAAAPAAA", 100, TABLE, [(3, 0.7), (-1, 0.3)], {}, 1),
    ("AAAACAPAAA", 100, TABLE, [(2, 0.4), (0.5, 0.6)], {"9.14": 0.3, "9.16": 5}, 0),
]
CURVE_TIMES = [10.0, 1e3, 1e5, 1e7]


def n(x):
    return mp.nstr(x, 17)


def write_curves():
    mp.mp.dps = DPS
    rows = []
    for code, cd, table, values, storage, selected in CASES:
        w = weights(table)
        layers = [(mp.mpf(s), mp.mpf(k), wi) for (s, k), wi in zip(values, w)]
        text = " ".join(f"{k}={v!r}" for k, v in storage.items())
        layer_text = " ".join(f"{h}/{phi}/{ct}/{s}/{k}" for (h, phi, ct), (s, k) in zip(table, values))
        for t, p in zip(CURVE_TIMES, member_curve(code, cd, layers, storage, CURVE_TIMES,
                                                  selected)):
            rows.append([code, repr(cd), layer_text, text, selected, repr(t), repr(p)])
    with open(os.path.join(TESTS, "member_curves.csv"), "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "CD", "layers h/phi/Ct/S/kappa", "storage", "layer", "x", "pD"])
        w.writerows(rows)


if __name__ == "__main__":
    write_curves()
