#!/usr/bin/python3
"""Prints the homogeneous curve of the stand-in model module's model
"V___C_R_fA_A_fLQQO____": its Dimensionless_Function turns k (mD), S and
C (m^3/MPa) with the well data into CD and S, its LaplacePwD_Function is
inverted by Stehfest's eight terms at each tD.

    tallowin_curve.py SOURCE_DIR k S C phi miu Ct rw B h tD1 [tD2 ...]

One line "CD pD1 pD2 ..." on stdout.
"""
import math
import sys

import numpy as np


def main(argv):
    sys.path.insert(0, argv[1] + "/Python/outside")
    import Tallowin

    k, skin, c, phi, miu, ct, rw, b, h = (float(v) for v in argv[2:11])
    times = [float(v) for v in argv[11:]]
    functions = Tallowin.model_functions(Tallowin.HOMOGENEOUS_ID, {})
    dimensionless, laplace = functions[2], functions[3]
    basic = {"phi": phi, "miu": miu, "Ct": ct, "rw": rw, "B": b, "h": h}
    _, xD = dimensionless([k, skin, c], basic)
    weights = np.array([-1 / 3, 145 / 3, -906, 16394 / 3, -43130 / 3, 18730, -35840 / 3,
                        8960 / 3])
    out = [xD["CD"]]
    for t in times:
        a = math.log(2.0) / t
        out.append(a * float(laplace(a * np.arange(1, 9), xD) @ weights))
    print(" ".join(repr(v) for v in out))


if __name__ == "__main__":
    main(sys.argv)
