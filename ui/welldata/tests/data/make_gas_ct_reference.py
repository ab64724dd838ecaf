"""The total compressibility of the gas-well form's test case, computed here on
its own with mpmath (50 digits): the Dranchuk-Abou-Kassem deviation factor
solved for its root, dz/dp by numerical differentiation of that root, the gas
compressibility cg = 1/p - (1/z) dz/dp, Bg = psc z T / (p Tsc), and

    ct = So co + Sw cw + Sg cg + cf + (Bg / phi) dV/dp

with the Langmuir term V = VL p / (PL + p) (VL = 0.003, PL = 5 MPa) of the
form's Ct calculation. Run it with /usr/bin/python3 and copy the printed
numbers into GasTotalCompressibilityTest.cpp.
"""
import mpmath as mp

mp.mp.dps = 50

# The case: dry gas with some water, typed pseudo-criticals.
P = mp.mpf(30)          # MPa
T = mp.mpf(80) + mp.mpf("273.15")   # K
Ppc = mp.mpf("4.6")     # MPa
Tpc = mp.mpf(-50) + mp.mpf("273.15")  # K
So, Sw, Sg = mp.mpf(0), mp.mpf("0.3"), mp.mpf("0.7")
cw = mp.mpf("0.00045")
cf = mp.mpf("0.0005")
phi = mp.mpf("0.15")
Tsc, Psc = mp.mpf("293.15"), mp.mpf("0.101325")
VL, PL = mp.mpf("0.003"), mp.mpf(5)

# Dranchuk and Abou-Kassem (1975).
A = [mp.mpf(a) for a in ("0.3265", "-1.0700", "-0.5339", "0.01569", "-0.05165", "0.5475",
                         "-0.7361", "0.1844", "0.1056", "0.6134", "0.7210")]


def z_of(p):
    Tr = T / Tpc
    Pr = p / Ppc

    def residual(z):
        rho = mp.mpf("0.27") * Pr / (z * Tr)
        return (1 + (A[0] + A[1] / Tr + A[2] / Tr**3 + A[3] / Tr**4 + A[4] / Tr**5) * rho
                + (A[5] + A[6] / Tr + A[7] / Tr**2) * rho**2
                - A[8] * (A[6] / Tr + A[7] / Tr**2) * rho**5
                + A[9] * (1 + A[10] * rho**2) * rho**2 / Tr**3 * mp.exp(-A[10] * rho**2)
                - z)

    return mp.findroot(residual, mp.mpf("0.9"))


z = z_of(P)
dzdp = mp.diff(z_of, P)
cg = 1 / P - dzdp / z
Bg = Psc * z * T / (P * Tsc)
dVdP = VL * PL / (PL + P) ** 2
ct = So * 0 + Sw * cw + Sg * cg + cf + Bg / phi * dVdP
for name, value in (("z", z), ("dz/dp", dzdp), ("cg", cg), ("Bg", Bg), ("ct", ct)):
    print(f"{name} = {mp.nstr(value, 17)}")
