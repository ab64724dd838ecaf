#!/usr/bin/python3
"""Writes curve_reference.json: the integral form of a model curve by SciPy.

The curve is y = 3 sqrt(x) + 1 + 0.2 sin(4 lg x) at 41 times spaced evenly in
lg x from 0.01 to 100; the integral form is the running trapezoid integral from
the first point on, plus the rectangle x1 y1 from 0 to the first point:
scipy.integrate.cumulative_trapezoid(y, x, initial=0) + x[0] y[0].

Run: /usr/bin/python3 ui/charts/tests/data/make_curve_reference.py
"""

import json
from pathlib import Path

import numpy as np
from scipy.integrate import cumulative_trapezoid

x = 10.0 ** np.linspace(-2.0, 2.0, 41)
y = 3.0 * np.sqrt(x) + 1.0 + 0.2 * np.sin(4.0 * np.log10(x))
integral = cumulative_trapezoid(y, x, initial=0) + x[0] * y[0]

out = {"x": x.tolist(), "y": y.tolist(), "integral": integral.tolist()}
path = Path(__file__).resolve().parent / "curve_reference.json"
path.write_text(json.dumps(out, indent=1) + "\n")
