#!/usr/bin/python3
"""Writes sha1_vectors.txt: SHA-1 digests from Python's hashlib for inputs of
every length around the padding edges (0..200 bytes) and a few longer ones.
Each line: input length, seed byte, digest in hex. Input byte i is
(seed + 7 * i) mod 256."""
import hashlib
import os

def make(n, seed):
    return bytes((seed + 7 * i) % 256 for i in range(n))

lines = []
lengths = list(range(0, 201)) + [447, 448, 511, 512, 1000, 4096, 65537]
for n in lengths:
    seed = (n * 13) % 256
    lines.append(f"{n} {seed} {hashlib.sha1(make(n, seed)).hexdigest()}")
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "sha1_vectors.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
