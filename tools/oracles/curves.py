"""curve(code, values, times): a member's pD at dimensionless times, for the
benches' correctness check. Each family issue registers its members' curves in
CURVES (code -> function(values, times)); a member without one raises
NoTranscription, and the bench then prints no ratio for it."""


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
            "gravityoverride", "multizone", "triplemedia")


def curve(code, values, times):
    for family in FAMILIES:
        importlib.import_module("." + family, __package__)
    try:
        member = CURVES[code]
    except KeyError:
        raise NoTranscription(f"no mpmath transcription of {code}") from None
    return member(values, times)
