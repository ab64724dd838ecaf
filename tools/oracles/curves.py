"""curve(code, values, times): a member's pD at dimensionless times, for the
benches' correctness check. Each family issue registers its members' curves in
CURVES (code -> function(values, times)); a member without one raises
NoTranscription, and the bench then prints no ratio for it."""


import csv
import importlib


class NoTranscription(LookupError):
    pass


CURVES = {}

# The families' modules, each registering its members' curves when imported.
FAMILIES = ("homogeneous", "fractures", "dualporosity", "twozone", "storage_roots", "transient",
            "crossflow", "twoskin", "lowvelocity", "powerlaw", "multiwell", "horizontal", "partial",
            "slabwell", "fracturevug", "triple", "threshold", "composite_storage", "dualthreshold",
            "coalbed", "movingboundary", "specialphysics", "changingboundary", "pressuresensitive",
            "earlytime", "bounded_partial", "fracturedhorizontal", "caves", "vuggycaves",
            "gravityoverride", "dualbranch", "multistage", "cavechains", "linearcomposite",
            "coalbedmethane", "fracturereservoirs", "partial_media",
            "multizone", "triplemedia")


def curve(code, values, times):
    for family in FAMILIES:
        importlib.import_module("." + family, __package__)
    try:
        member = CURVES[code]
    except KeyError:
        raise NoTranscription(f"no mpmath transcription of {code}") from None
    return member(values, times)


def write_curve_table(path, cases, times, member=None):
    """A member-curve table of a family's tests: code, "CODE=VALUE ..." of the
    dimensionless list, tD, pD for each case (code, values) at each time, pD from
    member(code, values, times) (default: the registered curve)."""
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["code", "values", "tD", "pD"])
        for code, values in cases:
            text = " ".join(f"{k}={v!r}" for k, v in values.items())
            pd = member(code, values, times) if member else curve(code, values, times)
            for t, p in zip(times, pd):
                w.writerow([code, text, repr(t), repr(p)])
