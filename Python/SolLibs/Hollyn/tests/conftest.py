# Lets pytest run this folder directly, without PYTHONPATH set, and starts
# each test without a stop marker or log file configured.
import os
import sys

import pytest

_SOLLIBS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
for _path in (_SOLLIBS, os.path.dirname(os.path.abspath(__file__))):
    if _path not in sys.path:
        sys.path.insert(0, _path)


@pytest.fixture(autouse=True)
def no_host_settings(monkeypatch):
    monkeypatch.delenv("TAVIX_STOP_FILE", raising=False)
    monkeypatch.delenv("TAVIX_LOG_FILE", raising=False)
