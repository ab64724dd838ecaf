"""The descriptors without wellbore storage of ModelMPY3 at the limit where
their zones are alike (mobility and diffusivity ratios 1): the vertical well
of one to four zones as the finite-radius well in the infinite rock or at the
centre of a closed or constant-pressure circle (familylimits.well, CD 0; the
circles without skin, where a well radius and an effective one are one), and
the fracture of finite conductivity in two zones (CfD 3, CD 0.5) as the
fracture in the infinite rock cut into panels of uniform flux below the
well's pressure by Darcy's drop along it (familylimits_m39_panels.fractures),
its early/late twins at their neutral storage.

`python3 -m oracles.familylimits_mpy3` (from tools/) writes
model/families/ModelMPY3/tests/data/physics_limits.csv.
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
    write("ModelMPY3", [], TIMES, wells())
    write("ModelMPY3", [], FRACTURE_TIMES, cached(fracture_rows(), FRACTURE_TIMES),
          name="fracture_limits.csv")


if __name__ == "__main__":
    main()
