#!/usr/bin/python3
"""The field-unit twins of the scenarios' data files, converted from the metric
files beside them, for the scenarios' FieldUnit runs to import as a user in
those units would:

    NAME-rates-stb.txt    from NAME-rates.txt: the oil or water rates in STB/d
    NAME-rates-mscf.txt   from NAME-rates.txt: the gas rates in Mscf/d
    NAME-psi.txt          from NAME.txt: the pressures in psi

Each rate printed to nine significant digits (six would move a fit by up to
1e-4 against the metric record: 377.389 STB/d is 59.99998 m3/d), each
pressure to the thousandth of a psi; the times as the metric file prints them. The factors are the exact
definitions (1 bbl = 0.158987294928 m3, 1 scf = 0.028316846592 m3, 1 psi =
6894.757293168 Pa).

    /usr/bin/python3 ui/main/tests/scenarios/data/field_files.py [OUT]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STB_PER_M3 = 1 / 0.158987294928
MSCF_PER_M3 = 1 / 28.316846592
PSI_PER_MPA = 1e6 / 6894.757293168

RATES = {"stb": STB_PER_M3, "mscf": MSCF_PER_M3}


def convert_rates(source, target, factor):
    with open(source) as f, open(target, "w") as out:
        for line in f:
            words = line.split()
            if len(words) != 2:
                out.write(line)
                continue
            out.write("%s %s\n" % (words[0], "%.9g" % (float(words[1]) * factor)))


def convert_pressures(source, target):
    with open(source) as f, open(target, "w") as out:
        for number, line in enumerate(f):
            words = line.split()
            if number == 0:
                out.write(line.replace("(MPa)", "(psi)"))
            elif len(words) == 2:
                out.write("%s %.3f\n" % (words[0], float(words[1]) * PSI_PER_MPA))
            else:
                out.write(line)


def twins(data):
    """(twin, metric source, kind) of every field-unit file in `data`."""
    for name in sorted(os.listdir(data)):
        for kind in RATES:
            suffix = "-rates-%s.txt" % kind
            if name.endswith(suffix):
                yield name, name[:-len(suffix)] + "-rates.txt", kind
        if name.endswith("-psi.txt") and not name.startswith("captions-"):
            yield name, name[:-len("-psi.txt")] + ".txt", "psi"


def write(out, data=HERE):
    for twin, source, kind in twins(data):
        source, target = os.path.join(data, source), os.path.join(out, twin)
        if kind == "psi":
            convert_pressures(source, target)
        else:
            convert_rates(source, target, RATES[kind])


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else HERE)
