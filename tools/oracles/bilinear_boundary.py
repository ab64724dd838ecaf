"""The bilinear-flow fractured well beside one straight boundary, written from
its flows (lengths in fracture half-lengths xf, tD on xf):

- the formation on each side of the fracture flows linearly towards it,
  p'' - lambdaD p' = s p in Laplace space across the strip (lambdaD the
  threshold gradient; the decaying root m = (sqrt(lambdaD^2 + 4s) - lambdaD)/2
  on the open side). The boundary parallel to the fracture, LD away on one
  side, closes that side's strip (p' = 0 at LD) or holds it at the initial
  pressure (p = 0 at LD): that side's pressure A e^(r1 y) + B e^(r2 y) with the
  two roots of r^2 - lambdaD r - s, its two conditions (unit pressure at the
  face, the boundary's) solved as a linear system; the face's flux -p'(0)
  behind the face skin Sfs (a resistance (2/pi) Sfs in series);
- the fracture of conductivity FcD and diffusivity etafD carries the two
  faces' fluxes to the well: pf'' = psi^2 pf, psi^2 = s/etafD + (q_open +
  q_bounded)/FcD, closed at its tip, the well's rate pi/s, so the well's
  pressure is pi/(s FcD psi tanh psi); wellbore storage CD on it,
  p/(1 + CD s^2 p);
- inverted by Talbot's method at 30 digits.

`python3 -m oracles.bilinear_boundary` (run from tools/) writes
model/families/model29/tests/data/bilinear_boundary.csv: the members beside a
closed and a constant-pressure line at LD 2, 5 and 20 (FcD 2, etafD 100, no
threshold), at FcD 10, and with storage, face skin and a threshold.
"""
import csv
import os

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "model", "families", "model29", "tests", "data",
                   "bilinear_boundary.csv")


def face_flux(s, lam, side, distance):
    """-p'(0) of the strip at unit face pressure: side None (unbounded), "N"
    (closed at distance) or "P" (constant pressure at distance)."""
    disc = mp.sqrt(lam * lam + 4 * s)
    r1, r2 = (lam - disc) / 2, (lam + disc) / 2  # decaying, growing
    if side is None:
        return -r1
    d = mp.mpf(distance)
    # Scaled unknowns a = A, b = B e^(r2 d) keep the growing term in range.
    g = mp.exp(-r2 * d)
    if side == "N":
        rows = mp.matrix([[1, g], [r1 * mp.exp(r1 * d), r2]])
    else:
        rows = mp.matrix([[1, g], [mp.exp(r1 * d), 1]])
    a, b = mp.lu_solve(rows, mp.matrix([1, 0]))
    return -(r1 * a + r2 * b * g)


def well(v, side):
    cd, sf = mp.mpf(v["9.1"]), mp.mpf(v["25.4"])
    fcd, eta = mp.mpf(v["25.3"]), mp.mpf(v["25.6"])
    lam, distance = mp.mpf(v["30.2"]), mp.mpf(v["9.3"])

    def behind_skin(q):
        return q / (1 + 2 / mp.pi * sf * q)

    def p(s):
        q = behind_skin(face_flux(s, lam, None, None)) + behind_skin(
            face_flux(s, lam, side, distance))
        psi = mp.sqrt(s / eta + q / fcd)
        pr = mp.pi / (s * fcd * psi * mp.tanh(psi))
        value = pr / (1 + cd * s * s * pr)
        return value
    return p


def values(fcd=2, ld=5, cd=0, sf=0, lam=0):
    return {"9.1": cd, "25.4": sf, "25.3": fcd, "25.6": 100, "30.2": lam, "9.3": ld}


# (member, its side, values, times)
TIMES = [1e-2, 1, 10, 100, 1e3, 1e4]
CASES = [(member, side, values(ld=ld), TIMES)
         for member, side in (("TModel2922", "N"), ("TModel2933", "P")) for ld in (2, 5, 20)]
CASES += [(member, side, values(fcd=10, ld=5), TIMES)
          for member, side in (("TModel2922", "N"), ("TModel2933", "P"))]
CASES += [(member, side, values(fcd=5, ld=3, cd=0.01, sf=0.1, lam=0.05), TIMES)
          for member, side in (("TModel2922", "N"), ("TModel2933", "P"))]
# The amplitude twins at CphiD 0 are their siblings: the same reservoir.
CASES += [(member, side, {**values(ld=5, cd=0.01), "9.14": 0, "9.16": 10}, TIMES)
          for member, side in (("TModel292F", "N"), ("TModel292H", "N"), ("TModel293F", "P"),
                               ("TModel293H", "P"))]


def write():
    mp.mp.dps = 30
    with open(OUT, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["member", "values", "tD", "pD"])
        for member, side, v, times in CASES:
            p = well(v, side)
            for t in times:
                pd = mp.invertlaplace(p, mp.mpf(t), method="talbot")
                w.writerow([member, " ".join(f"{k}={x}" for k, x in v.items()), repr(t),
                            mp.nstr(pd, 12)])


if __name__ == "__main__":
    write()
