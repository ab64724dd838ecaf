# Lets pytest run this folder directly, without PYTHONPATH set: the system's
# modules and, beside them, the outside ones (Quenby). Keswin finds both
# folders by itself too; a test in a fresh interpreter checks that.
import os
import sys

_PYTHON = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
for _root in (os.path.join(_PYTHON, "outside"), os.path.join(_PYTHON, "SolLibs")):
    if _root not in sys.path:
        sys.path.insert(0, _root)
