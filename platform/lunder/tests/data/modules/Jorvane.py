"""A small stand-in for the tick-label module."""


def Jorvane(par):
    if par["xa"] == par["xb"]:
        return {"xmin": 0.0, "xmax": 0.0, "step": 0.0, "num": 0, "minf": 0.0}
    return {"xmin": 0.0, "xmax": 50.0, "step": 10.0, "num": 5, "minf": 1.5}
