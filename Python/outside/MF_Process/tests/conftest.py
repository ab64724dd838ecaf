# Lets pytest run this folder directly, without PYTHONPATH set.
import os
import sys

_PYTHON = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
for _sub in ("SolLibs", "outside"):
    _path = os.path.join(_PYTHON, _sub)
    if _path not in sys.path:
        sys.path.insert(0, _path)
