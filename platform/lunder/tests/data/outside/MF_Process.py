"""A small stand-in for the micro-injection module, found in the second module root."""


def MF_Process(MFModelID, BasicPar):
    return {"MFModelID": MFModelID, "n": len(BasicPar["t"]), "message": "完成!", "messagecode": [0]}
