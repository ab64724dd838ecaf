#!/usr/bin/env python3
"""Checks that a shared library exports exactly the given functions.

Usage: check_exports.py LIBRARY NAME... Exit status 1 when a name is missing or
anything else is exported, with one line per difference.
"""
import subprocess
import sys


def exported(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TtWwDdBbRrVviu":
            names.add(parts[2])
    return names


def main(argv):
    library, wanted = argv[1], set(argv[2:])
    names = exported(library)
    problems = [f"missing export: {n}" for n in sorted(wanted - names)]
    problems += [f"unexpected export: {n}" for n in sorted(names - wanted)]
    for p in problems:
        print(f"{library}: {p}")
    if not problems:
        print(f"{library}: exports {', '.join(sorted(names))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
