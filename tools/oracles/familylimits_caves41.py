"""The cave bodies not covered by familylimits.model41, written from their
physics alone: the cylindrical cave joined to the well by a fracture, the two
spherical caves in series and the chain segment ended by a cave.

Every piece is solved here from its own diffusion equation, not from the
members' closed forms:

- a fracture (or chain segment) of length L carries linear flow, p'' = s p; it
  is written as p = A e^(-u x) + B e^(-u (L - x)) (both terms decaying, so the
  linear solve stays well scaled at large s), with the unit flux -p'(0) = 1 at
  the well and the load's impedance p(L) = Z (-p'(L)) at its far end;
- a spherical cave of inner radius 1 in a closed shell of radius rc, its rock of
  diffusivity and transmissivity lam: p = (A e^(-z r) + B e^(-z (2 rc - r)))/r,
  z = sqrt(s/lam), no flux at rc; its admittance lam (-p'(1))/p(1);
- the cylinder of height hD and radius rc with a vertical permeability so large
  that its pressure is one over the height (kv 1e12: the vertical modes leave
  less than 1e-5 of pD): the closed circle's radial flow seen from radius 1,
  p = A K0(q r) + B I0(q r) with no flux at rc, q = sqrt(lam s), its term per
  unit flux over the whole height divided by kappa.

The limits: the fracture of length 0 leaves the cylinder's radial flow; two
caves far inside their walls fed at once by fractures of length 0 are two unit
spheres side by side, m = 1/(2 (1 + sqrt(s))); the segment of length 0 before a
cave far inside its wall and the linear flow beyond, m = 1/(1 + 2 sqrt(s)); and
the whole networks at general lengths, radii and ratios. The F and H members at
amplitude 0 are their constant-storage members. CD 1.

`python3 -m oracles.familylimits_caves41` (from tools/) writes
model/families/Model41/tests/data/cave_limits.csv.
"""
import mpmath as mp

from .familylimits import stored, write

M41_TIMES = [0.01, 1.0, 100.0, 1e4, 1e6]


def segment(length, load):
    """p(0) of a linear segment of the given length, the unit flux entering at
    0 and the load's impedance load(s) at its far end."""
    length = mp.mpf(length)

    def z(s):
        u = mp.sqrt(s)
        zl = load(s)
        e = mp.exp(-u * length)
        # p = A e^(-u x) + B e^(-u (L - x)); -p' = u (A e^(-u x) - B e^(-u (L - x))).
        # -p'(0) = 1:          u A - u e B = 1
        # p(L) = Z (-p'(L)):   A e + B = Z u (A e - B)
        m = mp.matrix([[u, -u * e], [e - zl * u * e, 1 + zl * u]])
        a, b = mp.lu_solve(m, mp.matrix([1, 0]))
        return a + b * e
    return z


def closed_shell_admittance(rc, lam):
    """lam (-p'(1))/p(1) of the rock between the cave's radius 1 and its closed
    wall at rc."""
    rc, lam = mp.mpf(rc), mp.mpf(lam)

    def y(s):
        z = mp.sqrt(s / lam)
        w = mp.exp(-z * (2 * rc - 2))  # e^(-z (2 rc - r)) at r = 1, over e^(-z)
        # p = (A e^(-z r) + B e^(-z (2 rc - r)))/r scaled by e^(-z) at r = 1:
        # r p = A e^(-z (r - 1)) + B e^(-z (2 rc - r - 1)).
        # (r p)' = p + r p' = z (-A e^(-z (r-1)) + B e^(-z (2 rc - r - 1))).
        # No flux at rc: p'(rc) = 0, i.e. (r p)'(rc) = p(rc), both terms there
        # e^(-z (rc - 1)).
        m = mp.matrix([[z + 1 / rc, -z + 1 / rc], [1, w]])  # the wall's row over e
        a, b = mp.lu_solve(m, mp.matrix([0, 1]))  # p(1) = 1
        dp = z * (-a + b * w) - 1  # p'(1) = (r p)'(1) - p(1)
        return lam * (-dp)
    return y


def far_sphere_admittance(lam):
    """The cave far inside its wall: the sphere in the infinite rock,
    p = e^(-z r)/r, lam (1 + z)."""
    lam = mp.mpf(lam)
    return lambda s: lam * (1 + mp.sqrt(s / lam))


def closed_cylinder(hd, rc, lam, kappa):
    """The cylinder's pressure at radius 1 per unit flux over its height hD, the
    closed wall at rc, radial flow at q = sqrt(lam s), divided by kappa."""
    hd, rc, lam, kappa = (mp.mpf(x) for x in (hd, rc, lam, kappa))

    def z(s):
        q = mp.sqrt(lam * s)
        # p = A K0(q r)/K0(q) + B I0(q r)/I0(q rc) (each basis at most 1 in its
        # zone, so the solve stays well scaled); p'(rc) = 0 and the flux
        # -hD r p'(1) = 1.
        ka, ib = mp.besselk(0, q), mp.besseli(0, q * rc)
        m = mp.matrix([[-mp.besselk(1, q * rc) / ka, mp.besseli(1, q * rc) / ib],
                       [hd * q * mp.besselk(1, q) / ka, -hd * q * mp.besseli(1, q) / ib]])
        a, b = mp.lu_solve(m, mp.matrix([0, 1]))
        return (a + b * mp.besseli(0, q) / ib) / kappa
    return z


def parallel(*admittances):
    return lambda s: 1 / sum(y(s) for y in admittances)


def impedance(z):
    return lambda s: 1 / z(s)


def twins(cls, values):
    """The member and its F and H members at amplitude 0: cls a class (its F
    and H members cls + "F", cls + "H") or the three classes."""
    cls, f, h = (cls, cls + "F", cls + "H") if isinstance(cls, str) else cls
    out = [(cls, dict(values))]
    for twin in (f, h):
        out.append((twin, dict(values, **{"9.14": 0.0, "9.16": 0.5})))
    return out


def model41_caves():
    cd = 1.0
    rows = []
    # The cylinder joined by a fracture: TModel41, kv 1e12.
    for xf, hd, rc, lam, kappa, label in (
            (0.0, 10.0, 30.0, 1.0, 1.0,
             "the fracture of length 0: the closed cylinder's radial flow"),
            (0.0, 4.0, 20.0, 2.0, 0.5,
             "the fracture of length 0: radial flow at lambda and kappa"),
            (1.0, 10.0, 30.0, 1.0, 1.0, "linear flow in the fracture into the closed cylinder"),
            (2.0, 4.0, 20.0, 2.0, 0.5, "the fracture into the cylinder at lambda and kappa")):
        m = segment(xf, closed_cylinder(hd, rc, lam, kappa))
        rows.append(("TModel41", {"17.1": cd, "55.4": hd, "41.9": rc, "55.5": xf, "55.6": lam,
                                  "55.7": kappa, "55.8": 1e12}, label, stored(cd, m)))
    # Two spherical caves in series: TModel4104, F and H.
    far = 1e4
    side_by_side = stored(cd, lambda s: 1 / (2 * (1 + mp.sqrt(s))))
    two_caves = ("TModel4104", "TModel4105", "TModel4106")
    for c, v in twins(two_caves, {"17.1": cd, "44.4": 0.0, "49.7": 0.0, "55.0": far,
                                  "55.1": far, "56.4": 1.0, "56.3": 1.0}):
        rows.append((c, v, "two unit spheres fed at once", side_by_side))
    for x1, x2, rc1, rc2, l1, l2 in ((3.0, 2.0, 5.0, 8.0, 2.0, 0.5),
                                    (1.0, 6.0, 1e4, 3.0, 1.0, 4.0)):
        cave1 = closed_shell_admittance(rc1, l1)
        cave2 = closed_shell_admittance(rc2, l2)
        second = segment(x2, impedance(cave2))
        node = parallel(cave1, impedance(second))
        m = segment(x1, node)
        for c, v in twins(two_caves, {"17.1": cd, "44.4": x1, "49.7": x2, "55.0": rc1,
                                      "55.1": rc2, "56.4": l1, "56.3": l2}):
            rows.append((c, v, "fracture to a closed cave and on to a second", stored(cd, m)))
    # The segment ended by a cave and the linear flow beyond: TModel4108, F and H.
    beyond = lambda e: (lambda s: mp.sqrt(s * mp.mpf(e)))
    one_sphere_and_line = stored(cd, lambda s: 1 / (1 + 2 * mp.sqrt(s)))
    for c, v in twins("TModel4108", {"17.1": cd, "44.4": 0.0, "55.0": far, "56.4": 1.0,
                                     "56.3": 1.0}):
        rows.append((c, v, "a unit sphere and linear flow fed at once", one_sphere_and_line))
    for b, rc, d, e in ((4.0, 3.0, 2.0, 0.5), (1.0, 1e4, 0.5, 2.0)):
        m = segment(b, parallel(closed_shell_admittance(rc, d), beyond(e)))
        for c, v in twins("TModel4108", {"17.1": cd, "44.4": b, "55.0": rc, "56.4": d,
                                         "56.3": e}):
            rows.append((c, v, "segment to a closed cave and linear flow beyond", stored(cd, m)))
    return rows


def main():
    write("Model41", model41_caves(), M41_TIMES, name="cave_limits.csv")


if __name__ == "__main__":
    main()
