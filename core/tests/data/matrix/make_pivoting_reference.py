#!/usr/bin/python3
"""Writes pivoting.csv, the reference of the dense matrix's inverse and solve.

Run with Debian's interpreter (it has mpmath):

    /usr/bin/python3 make_pivoting_reference.py

Two matrices whose cells are exact in binary, so the reference is the exact
answer for the very cells the test stores:
  - tiny-pivot: [[1e-25, 1], [1, 1]] (1e-25 as the nearest double), whose first
    pivot is tiny; right-hand side (1, 2);
  - hilbert10: the 10 x 10 Hilbert matrix scaled by lcm(1..19), so that every
    cell L/(i+j-1) is an integer (condition number 1.6e13); right-hand side all
    ones.
Rows: case, kind (inverse or solve), row, column, value (25 digits), computed
with mpmath at 60 digits.
"""
import math
import os

import mpmath

mpmath.mp.dps = 60


def cases():
    tiny = mpmath.matrix([[mpmath.mpf(1e-25), 1], [1, 1]])
    yield "tiny-pivot", tiny, mpmath.matrix([1, 2])
    n = 10
    scale = math.lcm(*range(1, 2 * n))
    hilbert = mpmath.matrix(n, n)
    for i in range(n):
        for j in range(n):
            hilbert[i, j] = scale // (i + j + 1)
            assert scale % (i + j + 1) == 0
    yield "hilbert10", hilbert, mpmath.matrix([1] * n)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pivoting.csv")
    with open(path, "w") as out:
        out.write("# case,kind,row,column,value\n")
        for name, a, b in cases():
            inverse = a ** -1
            x = mpmath.lu_solve(a, b)
            for i in range(a.rows):
                for j in range(a.cols):
                    out.write(f"{name},inverse,{i + 1},{j + 1},{mpmath.nstr(inverse[i, j], 25)}\n")
            for i in range(a.rows):
                out.write(f"{name},solve,{i + 1},1,{mpmath.nstr(x[i], 25)}\n")


if __name__ == "__main__":
    main()
