# Lets pytest run this folder directly, without PYTHONPATH set: the system's
# modules and, beside them, the stand-ins of the outside modules.
import os
import sys

_SOLLIBS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_OUTSIDE = os.path.join(os.path.dirname(_SOLLIBS), "outside")
for _root in (_OUTSIDE, _SOLLIBS):
    if _root not in sys.path:
        sys.path.insert(0, _root)
