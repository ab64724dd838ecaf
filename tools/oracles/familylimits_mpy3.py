"""The descriptors without wellbore storage of ModelMPY3 at the limit where
their zones are alike (mobility and diffusivity ratios 1): the vertical well
of one to four zones as the finite-radius well in the infinite rock or at the
centre of a closed or constant-pressure circle (familylimits.well, CD 0; the
circles without skin, where a well radius and an effective one are one), and
the fracture of finite conductivity in two zones (CfD 3, CD 0.5) as the
fracture in the infinite rock cut into panels of uniform flux below the
well's pressure by Darcy's drop along it (familylimits_m39_panels.fractures),
its early/late twins at their neutral storage.

ModelMPY4's partially penetrating wells in two zones between a closed top and
bottom (TModelMPY41 to 43 with their F, H, W), opened over the whole layer
with the zones alike, are the same finite-radius well, their skin a drop at
the sandface.

`python3 -m oracles.familylimits_mpy3` (from tools/) writes
model/families/ModelMPY3/tests/data/physics_limits.csv and fracture_limits.csv,
and ModelMPY4's physics_limits.csv.
"""
from .familylimits import homogeneous, well, write, curve
from .familylimits_m39_panels import cached, fractures

TIMES = [0.1, 10.0, 1e3, 1e5, 1e6]
FRACTURE_TIMES = [1e-2, 0.1, 1.0, 10.0, 100.0, 1e3]


def wells():
    radii = {"18.4": 40.0, "18.4#2": 150.0, "18.4#3": 400.0}
    ratios = {"50.9": 1.0, "37.22": 1.0, "58.9": 1.0, "25.6": 1.0, "60.7": 1.0, "60.10": 1.0}
    zone_codes = {2: ("18.4", "50.9", "25.6"),
                  3: ("18.4", "18.4#2", "50.9", "37.22", "25.6", "60.7"),
                  4: ("18.4", "18.4#2", "18.4#3", "50.9", "37.22", "58.9", "25.6", "60.7",
                      "60.10")}
    red = 1500.0
    rows = []
    for outer, first, label in ((None, 31, "the infinite rock"),
                                ("closed", 32, "the closed circle"),
                                ("cp", 33, "the constant-pressure circle")):
        skin = 1.5 if outer is None else 0.0
        kernel = well(0.0, skin, homogeneous(), outer, red)
        at = (lambda k: lambda t: curve(k, t))(kernel)
        # one zone 31 to 33, two 34 to 36, three 37 to 39, four 310 to 312
        for zones, number in ((1, first), (2, first + 3), (3, first + 6), (4, 279 + first)):
            v = {"17.2": skin}
            if zones > 1:
                for code in zone_codes[zones]:
                    v[code] = radii.get(code, ratios.get(code))
            if outer:
                v["9.8"] = red
            rows.append((f"TModelMPY{number}", v,
                         f"{zones} zones alike: the well without storage in {label}", at))
    return rows


def skin_as_drop(bare, cd, skin):
    """The skin as a drop S at the sandface (van Everdingen and Hurst's), the
    storage once: m = s p + S, pw = m/(s + CD s^2 m)."""
    def p(s):
        m = s * bare(s) + skin
        return m / (s + cd * s * s * m)
    return p


def opened_wells():
    """ModelMPY4's partially penetrating wells in two zones between a closed top
    and bottom (TModelMPY41 to 43: infinite, closed and constant-pressure
    circle) opened over the whole layer with the zones alike: the
    finite-radius well, without storage and with CD 100; their skin is a drop
    at the sandface (early, without storage, above the effective radius's
    well by up to S)."""
    cd, red = 100.0, 1500.0
    rows = []
    for outer, number, label in ((None, 41, "the infinite rock"),
                                 ("closed", 42, "the closed circle"),
                                 ("cp", 43, "the constant-pressure circle")):
        skin = 1.5 if outer is None else 0.0
        v = {"17.2": skin, "51.1": 0.0, "51.2": 200.0, "51.3": 1.0, "18.4": 50.0, "50.9": 1.0,
             "25.6": 1.0}
        if outer:
            v["9.8"] = red
        label = f"open over the layer with two zones alike: the well in {label}"
        for c, suffix, extra in ((0.0, "W", {}), (cd, "", {"9.1": cd}),
                                 (cd, "F", {"9.1": cd, "60.8": cd, "60.9": 1.0}),
                                 (cd, "H", {"9.1": cd, "60.8": cd, "60.9": 1.0})):
            kernel = skin_as_drop(well(0.0, 0.0, homogeneous(), outer, red), c, skin)
            rows.append((f"TModelMPY{number}{suffix}", dict(v, **extra),
                         label + (" with storage" if c else ""),
                         (lambda k: lambda t: curve(k, t))(kernel)))
    return rows


def fracture_rows():
    cd, cfd = 0.5, 3.0
    at = fractures(cd, 1.0, 1, None, cfd)
    v = {"9.1": cd, "17.2": 0.0, "60.12": cfd, "18.4": 3.0, "50.9": 1.0, "25.6": 1.0}
    rows = [("TModelMPY3", dict(v), "two zones alike: the fracture of CfD 3 with storage", at)]
    for twin in ("F", "H"):
        rows.append((f"TModelMPY3{twin}", dict(v, **{"60.8": cd, "60.9": 1.0}),
                     "two zones alike: the fracture of CfD 3 with storage", at))
    return rows


def main():
    write("ModelMPY4", [], TIMES, opened_wells())
    write("ModelMPY3", [], TIMES, wells())
    write("ModelMPY3", [], FRACTURE_TIMES, cached(fracture_rows(), FRACTURE_TIMES),
          name="fracture_limits.csv")


if __name__ == "__main__":
    main()
