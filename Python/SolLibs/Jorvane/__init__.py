"""Jorvane: axis scale and tick step for a linear chart axis.

The program's tick-label requests ("GetTickLabel" and "Jorvane") call
Jorvane.Jorvane(par) with the request's "par" object and take the returned
dict as the answer.
"""

from ._scale import Jorvane

__all__ = ["Jorvane"]
