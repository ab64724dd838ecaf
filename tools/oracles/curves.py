"""curve(code, values, times): a member's pD at dimensionless times, for the
benches' correctness check. Each family issue registers its members' curves in
CURVES (code -> function(values, times)); a member without one raises
NoTranscription, and the bench then prints no ratio for it. tolerance(code) is
the relative agreement the bench asks of a member's curve: 0.3 %, or what the
member's family registers in TOLERANCES for it (a model computed by another
method whose own accuracy is coarser)."""


import csv
import importlib


class NoTranscription(LookupError):
    pass


CURVES = {}
TOLERANCES = {}
DEFAULT_TOLERANCE = 3e-3

# The families' modules, each registering its members' curves when imported.
FAMILIES = ("homogeneous", "fractures", "dualporosity", "twozone", "storage_roots", "transient",
            "crossflow", "twoskin", "lowvelocity", "powerlaw", "multiwell", "horizontal", "partial",
            "slabwell", "fracturevug", "triple", "threshold", "composite_storage", "dualthreshold",
            "coalbed", "movingboundary", "specialphysics", "changingboundary", "pressuresensitive",
            "earlytime", "bounded_partial", "fracturedhorizontal", "caves", "vuggycaves",
            "gravityoverride", "dualbranch", "multistage", "cavechains", "linearcomposite",
            "coalbedmethane", "fracturereservoirs", "partial_media", "cavebodies", "numerical",
            "multizone", "triplemedia", "twozone_modes", "fracturechecks")


def _load():
    for family in FAMILIES:
        importlib.import_module("." + family, __package__)


def tolerance(code):
    _load()
    return TOLERANCES.get(code, DEFAULT_TOLERANCE)


def curve(code, values, times):
    _load()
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


def write_member_curves(path, cases, times):
    """The member-curve table the C++ tests read (class, "CODE=VALUE ..." of the
    dimensionless list, tD, pD): one row a case and time, cases (class, values,
    curve) with curve(values, times) the member's pD."""
    with open(path, "w", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(["class", "values", "tD", "pD"])
        for cls, values, member in cases:
            print(cls, flush=True)
            text = " ".join(f"{c}={v!r}" for c, v in values.items())
            for t, p in zip(times, member(values, times)):
                w.writerow([cls, text, repr(t), repr(p)])
