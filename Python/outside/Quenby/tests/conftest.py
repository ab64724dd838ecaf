# Lets pytest run this folder directly: the outside modules and, beside them,
# the system's own modules (Ilvarn, SolCommon).
import os
import sys

_PYTHON = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
for _root in (os.path.join(_PYTHON, "SolLibs"), os.path.join(_PYTHON, "outside")):
    if _root not in sys.path:
        sys.path.insert(0, _root)
