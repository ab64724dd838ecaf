import importlib
import os

import pytest

SOLLIBS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


@pytest.mark.parametrize("name", ["Brinnet", "Calvex", "Gastrel", "Hollyn", "Keswin", "Jorvane",
                                  "Ilvarn", "SolCommon"])
def test_every_module_imports_by_its_own_name(name):
    module = importlib.import_module(name)
    assert os.path.dirname(os.path.abspath(module.__file__)) == os.path.join(SOLLIBS, name)
