import os

import pytest

import Brinnet
from Brinnet import _runtime


def test_stop_marker_is_the_configured_path(tmp_path, monkeypatch):
    assert Brinnet.stop_file() is None and not Brinnet.stop_requested()
    monkeypatch.setenv("TAVIX_STOP_FILE", "")
    assert Brinnet.stop_file() is None and not Brinnet.stop_requested()
    marker = tmp_path / "run" / "stop.txt"
    monkeypatch.setenv("TAVIX_STOP_FILE", str(marker))
    assert Brinnet.stop_requested()  # configured, but the file is not there
    marker.parent.mkdir()
    marker.write_text("")
    assert not Brinnet.stop_requested()
    # a stop.txt in the current folder or beside the module path means nothing
    monkeypatch.chdir(tmp_path)
    (tmp_path / "stop.txt").write_text("")
    os.remove(marker)
    assert Brinnet.stop_requested()


def test_tracebacks_go_to_the_configured_log_file_only(tmp_path, monkeypatch):
    work = tmp_path / "work"
    work.mkdir()
    monkeypatch.chdir(work)
    try:
        raise ValueError("first failure")
    except ValueError:
        Brinnet.log_traceback()  # no log file configured: nothing written
    assert os.listdir(work) == []
    first = tmp_path / "first.txt"
    second = tmp_path / "second.txt"
    for path, text in ((first, "second failure"), (second, "third failure")):
        monkeypatch.setenv("TAVIX_LOG_FILE", str(path))
        try:
            raise RuntimeError(text)
        except RuntimeError:
            Brinnet.log_traceback()
        _runtime.flush_log()
    assert "second failure" in first.read_text(encoding="utf-8")
    assert "third failure" not in first.read_text(encoding="utf-8")
    content = second.read_text(encoding="utf-8")
    assert " - DEBUG - Traceback" in content and "RuntimeError: third failure" in content
    assert os.listdir(work) == []
    # a log file that cannot be opened does not turn into a failure
    monkeypatch.setenv("TAVIX_LOG_FILE", str(tmp_path / "missing" / "log.txt"))
    try:
        raise KeyError("x")
    except KeyError:
        Brinnet.log_traceback()
