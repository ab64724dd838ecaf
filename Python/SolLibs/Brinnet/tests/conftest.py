# Lets pytest run this folder directly, without PYTHONPATH set, and gives the
# tests a few shared fixtures.
import os
import sys

import numpy
import pytest

_PYTHON = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
for _sub in ("SolLibs", "outside"):
    _path = os.path.join(_PYTHON, _sub)
    if _path not in sys.path:
        sys.path.insert(0, _path)


@pytest.fixture(autouse=True)
def no_host_settings(monkeypatch):
    """Each test starts without a stop marker or log file configured."""
    monkeypatch.delenv("TAVIX_STOP_FILE", raising=False)
    monkeypatch.delenv("TAVIX_LOG_FILE", raising=False)


@pytest.fixture
def marker(tmp_path, monkeypatch):
    """A stop marker configured and present in a temporary folder."""
    path = tmp_path / "stop.txt"
    path.write_text("")
    monkeypatch.setenv("TAVIX_STOP_FILE", str(path))
    return path
