#!/usr/bin/python3
"""Writes pseudo-pressure-export.txt: the export of a small standardised
pseudo-pressure table (pressures 4, 8, 12 MPa; pseudo-pressures 0.5, 2.25,
1e-07 MPa), laid out by hand with Python's own GBK codec: a header naming the
columns, the point number padded with blanks to 6 bytes and every value to 25
bytes of its GBK text, lines ended CR LF.

Run: /usr/bin/python3 ui/analyses/logic/tests/data/make_pseudo_export.py
"""
import os


def pad(text, width):
    b = text.encode("gbk")
    return b + b" " * max(0, width - len(b))


def main():
    rows = [("4", "0.5"), ("8", "2.25"), ("12", "1e-07")]
    out = pad("点数", 6) + pad("压力", 25) + pad("标准化拟压力", 25) + b"\r\n"
    for i, (p, m) in enumerate(rows, 1):
        out += pad(str(i), 6) + pad(p, 25) + pad(m, 25) + b"\r\n"
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pseudo-pressure-export.txt")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
