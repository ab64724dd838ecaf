# Lets pytest run this folder directly, without PYTHONPATH set.
import os
import sys

_SOLLIBS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
if _SOLLIBS not in sys.path:
    sys.path.insert(0, _SOLLIBS)
