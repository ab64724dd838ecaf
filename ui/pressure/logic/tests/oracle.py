#!/usr/bin/python3
"""Reference values of the pressure tools' tests, from SciPy and NumPy.

The column residuals are written out again here from their formulas, solved
with scipy.optimize.brentq; the survey lines are fitted with numpy.polyfit.
Run it and paste its output into PressureLogicTest.cpp when a case changes."""
import math

import numpy as np
from scipy.optimize import brentq

aa, bb, rho_o, fw, rho_w = 1.00363, 0.000317, 0.845, 0.319, 1.0


def oil(x, p1, dh):
    return math.sqrt(math.log(1 + bb * x / (bb * p1 + aa)) * dh * rho_o / (100 * bb)) - x


def liquid(x, p1, dh, phi=1.0):
    head = math.log(1 + bb * x / (bb * p1 + aa)) * dh * (1 - fw) * rho_o / (100 * bb * x)
    return phi * (head + dh * rho_w * fw / 100) - x


cases = [("oil", 2.084, 500.0, 1.0), ("oil", 5.0, 50.0, 1.0),
         ("liquid", 6.5, 252.3, 1.0), ("liquid", 0.5, 1500.0, 1.0),
         ("mixture", 6.5, 252.3, 0.35), ("mixture", 3.0, 800.0, 0.8)]
for kind, p1, dh, phi in cases:
    f = (lambda x: oil(x, p1, dh)) if kind == "oil" else (lambda x: liquid(x, p1, dh, phi))
    print(f'{{"{kind}", {p1}, {dh}, {phi}, {brentq(f, 0.01, 100, xtol=1e-12):.10f}}},')

values = np.array([20.1, 20.9, 21.4, 22.6, 23.0, 24.9])
depths = np.array([1000.0, 1150.0, 1250.0, 1500.0, 1600.0, 1950.0])
k, b = np.polyfit(values, depths, 1)
print(f"polyfit over all: k = {k:.12f}, b = {b:.12f}")
band = (depths >= 1100) & (depths <= 1700)
k, b = np.polyfit(values[band], depths[band], 1)
print(f"polyfit in [1100, 1700]: k = {k:.12f}, b = {b:.12f}")
