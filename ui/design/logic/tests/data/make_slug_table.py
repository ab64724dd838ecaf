#!/usr/bin/python3
"""Writes slug_integral.csv: x, y and the running integral that the slug-test
plot shows, computed by SciPy (cumulative_trapezoid) plus the rectangle x1 y1
from 0 to the first point. Run: /usr/bin/python3 make_slug_table.py"""
import os

import numpy
from scipy.integrate import cumulative_trapezoid

x = numpy.geomspace(0.01, 50.0, 41)
y = 3.0 * numpy.exp(-x / 7.0) + 0.2 * numpy.sqrt(x)
integral = numpy.concatenate(([0.0], cumulative_trapezoid(y, x))) + x[0] * y[0]
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "slug_integral.csv"), "w") as f:
    f.write("x,y,integral\n")
    for row in zip(x, y, integral):
        f.write("%.17g,%.17g,%.17g\n" % row)
