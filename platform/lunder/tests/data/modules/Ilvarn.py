"""A small stand-in for the property module: one key is known."""


def Ilvarn(IFModelID, BasicPar):
    if IFModelID == "Gas_PVT.Z":
        return 0.5 + 0.0 * BasicPar["P"]
    return None
