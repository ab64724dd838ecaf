#!/usr/bin/python3
"""Writes formula_values.csv: reference values of the straight-line formulas.

Each formula is written out again here, from its published definition, in mpmath
at 30 digits, so that a slip in the C++ code (a swapped argument, a wrong
constant, a missing absolute value) shows as a mismatch. The arguments are
deliberately unequal so that swapping any two changes the result. Rows:
name,value,arg1,arg2,...  Routines that take the well record read it from WELL
below (the C++ test builds the same record).

Run: /usr/bin/python3 make_formula_values.py (writes next to itself).
"""
import os

import mpmath as mp

mp.mp.dps = 30
lg = mp.log10

# The well record of the routines that take one (internal units).
WELL = dict(Ct=mp.mpf("0.0021"), q=mp.mpf("43"), phi=mp.mpf("0.17"), h=mp.mpf("12.5"),
            B=mp.mpf("1.15"), mu=mp.mpf("2.3"), rw=mp.mpf("0.0889"), L=mp.mpf("640"))
W = WELL


def skin_form(D, k, Ct, phi, mu, rw):
    return mp.mpf("1.1513") * (D - lg(k / (Ct * phi * mu * rw**2)) - mp.mpf("0.9077"))


F = {
    "WellboreStorageFromSlope": lambda q, B, m: abs(q * B / (24 * m)),
    "DimensionlessStorage": lambda C, phi, Ct, h, rw: mp.mpf("0.1592") * C / (phi * Ct * h * rw**2),
    "PermThicknessFromDerivative": lambda q, B, d: abs(mp.mpf("0.000921") * q * B / d),
    "SemilogKh": lambda x, y, m: abs(mp.mpf("0.002121") * x * y / m),
    "SemilogKh8": lambda x, y, m: abs(mp.mpf("0.002121") * y / m),
    "SemilogKhHalfSlope": lambda x, y, m: abs(mp.mpf("0.002121") * x * y / (mp.mpf("0.5") * m)),
    "WedgeKh30": lambda x, y, m: abs(mp.mpf("0.025452") * x * y / m),
    "WedgeKh60": lambda x, y, m: abs(mp.mpf("0.012726") * x * y / m),
    "WedgeKh90": lambda x, y, m: abs(mp.mpf("0.008484") * x * y / m),
    "WedgeKh120": lambda x, y, m: abs(mp.mpf("0.006363") * x * y / m),
    "SemilogPermeability": lambda a, m, h: abs(mp.mpf("0.002121") * a / (m * h)),
    "SemilogPermFromRecord": lambda m: abs(mp.mpf("0.002121") * W["q"] * W["B"] * W["mu"] / (W["h"] * m)),
    "HorizontalRadialPermMu": lambda m: abs(mp.mpf("0.002121") * W["q"] * W["B"] * W["mu"] / (m * W["L"])),
    "HorizontalRadialPermNoMu": lambda m: abs(mp.mpf("0.002121") * W["q"] * W["B"] / (m * W["L"])),
    "SemilogSkin1": lambda p0, b, m, k, Ct, phi, mu, rw: skin_form((b - p0) / m, k, Ct, phi, mu, rw),
    "SemilogSkin2": lambda p0, b, m, k, Ct, mu, rw, phi: skin_form((b - p0) / m, k, Ct, phi, mu, rw),
    "SemilogSkin3": lambda p0, b, m, k, Ct, mu, rw, phi, u: skin_form((b - p0) / m, k, Ct, phi, mu, rw),
    "SemilogSkin4": lambda p0, m, b, k, Ct, mu, rw, phi: skin_form(abs((b - p0) / m), k, Ct, phi, mu, rw),
    "SemilogSkin5": lambda m, b, k, Ct, mu, rw, phi: (1 / mp.mpf("0.8686"))
    * (b / m - lg(k / (Ct * phi * mu * rw**2)) - mp.mpf("0.9077")),
    # p* form: the producing-time correction counted once (lg(tp) only).
    "HornerSkin": lambda p0, b, m, k, Ct, mu, rw, phi, tp: skin_form(abs((b - p0) / m), tp * k, Ct, phi, mu, rw),
    "SemilogSkinFromRecordMu": lambda x, m, b, p0: mp.mpf("1.1513")
    * ((b - p0) / m - lg(x / (W["phi"] * W["Ct"] * W["mu"] * W["rw"] ** 2)) - mp.mpf("0.9077")),
    "SemilogSkinFromRecordNoMu": lambda x, m, b, p0: mp.mpf("1.1513")
    * ((b - p0) / m - lg(x / (W["phi"] * W["Ct"] * W["rw"] ** 2)) - mp.mpf("0.9077")),
    "HorizontalRadialSkin": lambda p1, p0, m: mp.mpf("1.1513")
    * ((p1 - p0) / m
       - lg(abs(mp.mpf("0.002121") * W["q"] * W["B"] * W["mu"] / (m * W["L"])) / (W["Ct"] * W["phi"] * W["mu"] * W["rw"] ** 2))
       - mp.mpf("0.9077")),
    "SkinPressureDrop": lambda m, S: mp.mpf("0.8686") * abs(m) * S,
    "AnisotropySkin": lambda a, b: -mp.mpf("2.3026") * lg(((b / a) ** mp.mpf("0.25") + (a / b) ** mp.mpf("0.25")) * mp.mpf("0.5")),
    "InvestigationRadius": lambda k, mu, phi, Ct, t: mp.mpf("3.3526") * mp.sqrt(k * t / (mu * phi * Ct)),
    "FlowEfficiency": lambda pe, dps, pw: (pe - pw - dps) / (pe - pw),
    "SemilogLineValue": lambda b, m, t: b + m * lg(t + 1),
    "SemilogPressureAtTime": lambda b, m, B, t, S, h, q, Ct, phi, rw, k, mu: abs(
        b + (lg(t) + lg(k / (phi * Ct * rw**2 * mu)) + mp.mpf("0.9077") + mp.mpf("0.8686") * S)
        * mp.mpf("0.002121") * B * q * mu / (k * h)),
    "SemilogLogTerm": lambda b, m, phi, Ct, mu, A, k: b + m * lg(mp.mpf("0.0145") * phi * Ct * mu * A / k),
    "SemilogPressureExtrapolation": lambda m, p, T2, tp, k, mu, phi, Ct, c: p
    - (m / mp.mpf("2.3025")) * mp.log(c * mp.mpf("3.6") * k * (tp if tp < 1500 else T2) / (mu * phi * Ct)),
    "SemilogIntersectionTime": lambda m1, m2, b1, b2: mp.mpf(10) ** ((b2 - b1) / (m1 - m2)),
    "WedgeAngleFromSlopes": lambda m1, m2: 360 * m1 / m2,
    "FaultDistanceFromTime": lambda k, mu, t, phi, Ct: mp.mpf("1.422") * mp.sqrt(k * t / (mu * phi * Ct)),
    "DrainageAreaFromSlope": lambda phi, Ct, m, h, q, B: abs(q * B / (24 * phi * Ct * m * h)),
    "PssSlopeTerm": lambda Ct, m, q, B: -mp.mpf("0.0001") * q * B / (24 * Ct * m),
    "RadiusFromArea": lambda V, phi, h: mp.sqrt(10000 * V / (mp.pi * phi * h)),
    "ChannelWidthFromLinearSlope": lambda h, k, mu, phi, Ct, m, q, B: mp.sqrt(mu / (phi * Ct * k))
    * abs(mp.mpf("0.01239") * q * B / (h * m)),
    "CompositeRadiusFromTime": lambda t, k, mu, phi, Ct: mp.sqrt(k / (mu * phi * Ct) * t / mp.mpf("0.05")),
    "HorizontalWellEffectiveRadius": lambda re: W["L"] * (2 * mp.pi * W["rw"] / W["h"]) ** (W["h"] / W["L"])
    / (2 + 2 * mp.sqrt(1 - (W["L"] / (2 * re)) ** 2)),
    "LogRwRatio": lambda r: lg(W["rw"] / r),
    "FractureHalfLengthFromSlope": lambda m, k: abs(mp.mpf("0.006195") * abs(W["q"]) * W["B"] / (m * W["h"]))
    * mp.sqrt(W["mu"] / (W["phi"] * W["Ct"] * k)),
    "HorizontalLinearFlowLength": lambda m, k: abs(mp.sqrt(W["mu"] / (W["phi"] * W["Ct"] * k))
                                                   * mp.mpf("0.01239") * W["q"] * W["B"] / (W["h"] * m)),
    "FractureConductivityFromBilinearSlope": lambda m, k: abs(
        mp.mpf("3.864e-5") * (abs(W["q"]) * W["B"] * W["mu"] / (W["h"] * m)) ** 2
        / mp.sqrt(W["mu"] * W["phi"] * W["Ct"] * k)),
    "DimensionlessPressureFromRecord": lambda k, dp: abs(k * dp * W["h"] / (mp.mpf("0.001842") * W["B"] * W["q"] * W["mu"])),
    "SphericalKvFromSlope": lambda a, b: (mp.mpf("0.00027386") * mp.sqrt(W["phi"] * W["mu"] * W["Ct"])
                                          * W["q"] * W["B"] * W["mu"] / (a * b)) ** 2,
    "SphericalPermFromSlope": lambda m: abs(mp.cbrt(mp.mpf("7.5e-8") * (W["q"] * W["B"] * W["mu"]) ** 2
                                                    * W["phi"] * W["mu"] * W["Ct"] / m**2)),
    "LambdaFromTime": lambda c, a, b: 4 * c * (W["phi"] * W["mu"] * W["Ct"] * W["rw"] ** 2) / (mp.mpf("3.6") * a * b),
    "LambdaFromTransition": lambda m, omega, p1, p2: mp.exp(mp.mpf("2.303") * (p1 - p2) / m + mp.mpf("0.23188")) * (1 - omega),
    "OmegaFromSeparation": lambda p1, p2, m: mp.mpf(10) ** (-(p1 - p2) / m),
    "ProductQuotient": lambda a, b, c: a * b / c,
    "MultiplyValues": lambda a, b: a * b,
    "SubtractValues": lambda a, b: a - b,
    "Diffusivity": lambda k, mu, phi, Ct: k / (mu * phi * Ct),
    "LayerRatio": lambda a, b, c, d, e: (a * c / e) / ((a * c + b * d) / e),
    "CompositeMobilityRatio": lambda a, b, c, d: b / d,
}

# Arguments of each case (decimal texts, read exactly the same way by the test).
CASES = [
    ("WellboreStorageFromSlope", "37.5 1.08 -0.62"),
    ("DimensionlessStorage", "0.35 0.19 0.0017 8.2 0.075"),
    ("PermThicknessFromDerivative", "120 1.3 0.047"),
    ("SemilogKh", "88 1.21 -0.93"),
    ("SemilogKh8", "88 1.21 0.93"),
    ("SemilogKhHalfSlope", "88 1.21 0.93"),
    ("WedgeKh30", "61 1.4 2.2"),
    ("WedgeKh60", "61 1.4 2.2"),
    ("WedgeKh90", "61 1.4 2.2"),
    ("WedgeKh120", "61 1.4 -2.2"),
    ("SemilogPermeability", "145 0.77 6.5"),
    ("SemilogPermFromRecord", "0.58"),
    ("HorizontalRadialPermMu", "-0.21"),
    ("HorizontalRadialPermNoMu", "0.21"),
    ("SemilogSkin1", "31.2 26.9 -0.72 0.043 0.0019 0.21 1.7 0.1"),
    ("SemilogSkin2", "22.4 25.1 0.64 0.027 0.0023 3.1 0.09 0.14"),
    ("SemilogSkin3", "22.4 25.1 0.64 0.027 0.0023 3.1 0.09 0.14 99"),
    ("SemilogSkin4", "22.4 -0.64 19.1 0.027 0.0023 3.1 0.09 0.14"),
    ("SemilogSkin5", "0.81 4.6 0.052 0.0016 1.3 0.11 0.12"),
    ("HornerSkin", "18.3 24.9 0.55 0.031 0.0021 1.9 0.1 0.16 72"),
    ("SemilogSkinFromRecordMu", "0.06 0.5 27.4 24.2"),
    ("SemilogSkinFromRecordNoMu", "0.026 0.5 27.4 24.2"),
    ("HorizontalRadialSkin", "26.6 23.3 0.47"),
    ("SkinPressureDrop", "-0.73 4.4"),
    ("AnisotropySkin", "100 1"),
    ("AnisotropySkin", "0.3 7.5"),
    ("InvestigationRadius", "0.041 1.8 0.13 0.0024 36"),
    ("FlowEfficiency", "30.5 2.7 21.2"),
    ("SemilogLineValue", "24.1 0.68 15"),
    ("SemilogPressureAtTime", "21.7 999 1.2 9.5 2.6 14 55 0.0018 0.2 0.1 0.036 1.4"),
    ("SemilogLogTerm", "25.2 0.61 0.18 0.0021 1.6 350000 0.045"),
    ("SemilogPressureExtrapolation", "0.59 27.3 2400 1499.9 0.038 1.4 0.17 0.0019 0.03"),
    ("SemilogPressureExtrapolation", "0.59 27.3 2400 1500 0.038 1.4 0.17 0.0019 0.03"),
    ("SemilogIntersectionTime", "0.41 0.83 22.6 21.9"),
    ("WedgeAngleFromSlopes", "0.37 1.11"),
    ("FaultDistanceFromTime", "0.062 1.1 17 0.14 0.0026"),
    ("DrainageAreaFromSlope", "0.16 0.0022 -0.0031 9.4 48 1.25"),
    ("PssSlopeTerm", "0.0022 -0.0031 48 1.25"),
    ("RadiusFromArea", "3.7 0.16 9.4"),
    ("ChannelWidthFromLinearSlope", "11 0.045 1.3 0.18 0.0017 0.29 62 1.1"),
    ("CompositeRadiusFromTime", "7.5 0.052 1.6 0.19 0.0021"),
    ("HorizontalWellEffectiveRadius", "900"),
    ("LogRwRatio", "35"),
    ("FractureHalfLengthFromSlope", "0.31 0.0052"),
    ("HorizontalLinearFlowLength", "-0.31 0.0052"),
    ("FractureConductivityFromBilinearSlope", "0.47 0.0052"),
    ("DimensionlessPressureFromRecord", "0.036 3.3"),
    ("SphericalKvFromSlope", "-1.7 0.45"),
    ("SphericalPermFromSlope", "-1.7"),
    ("LambdaFromTime", "1 0.8 3.1"),
    ("LambdaFromTransition", "0.62 0.07 24.4 23.8"),
    ("OmegaFromSeparation", "21.6 20.9 0.66"),
    ("ProductQuotient", "0.41 1.7 13"),
    ("MultiplyValues", "7.3 -2.9"),
    ("SubtractValues", "7.3 2.9"),
    ("Diffusivity", "0.044 1.9 0.12 0.0028"),
    ("LayerRatio", "0.05 0.12 6 9 1.7"),
    ("CompositeMobilityRatio", "3.1 0.9 77 0.4"),
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "formula_values.csv")
    with open(out, "w") as f:
        f.write("# Generated by make_formula_values.py; do not edit.\n")
        f.write("# well: " + " ".join(f"{k}={mp.nstr(v, 17)}" for k, v in WELL.items()) + "\n")
        f.write("# name,value,arguments...\n")
        for name, args in CASES:
            values = [mp.mpf(a) for a in args.split()]
            result = F[name](*values)
            f.write(",".join([name, mp.nstr(result, 20, min_fixed=-30, max_fixed=30)] + args.split()) + "\n")


if __name__ == "__main__":
    main()
