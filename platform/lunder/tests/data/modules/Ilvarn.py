"""A small stand-in for the property module: one key is known."""
import sys


def Ilvarn(IFModelID, BasicPar):
    if IFModelID == "Gas_PVT.Z":
        return 0.5 + 0.0 * BasicPar["P"]
    if IFModelID == "exit":
        sys.exit(3)  # must end the request, not the program
    return None
