"""The stop marker and the log file of a running request.

The host program sets two environment variables in the interpreter:

- TAVIX_STOP_FILE: the stop marker. A fit goes on while this file exists;
  the program deletes it to stop the fit. Unset or empty: no marker, and a
  fit is never stopped from outside.
- TAVIX_LOG_FILE: the log file that the entry methods append tracebacks to.
  Unset or empty: nothing is logged; nothing is ever written into the
  current folder.

Both are read when needed, so that a host may change them between requests.
"""

import logging
import os
import traceback

STOP_FILE_VARIABLE = "TAVIX_STOP_FILE"
LOG_FILE_VARIABLE = "TAVIX_LOG_FILE"
LOG_FORMAT = "%(asctime)s - %(levelname)s - %(message)s"

_logger = logging.getLogger("Hollyn")
_logger.setLevel(logging.DEBUG)
_logger.propagate = False
_handler = None
_handler_path = None


def stop_requested():
    """True when a marker is configured and the file is gone."""
    path = os.environ.get(STOP_FILE_VARIABLE, "")
    return bool(path) and not os.path.exists(path)


def logger():
    """The module's logger, writing to the configured log file (if any)."""
    global _handler, _handler_path
    path = os.environ.get(LOG_FILE_VARIABLE, "") or None
    if path != _handler_path:
        if _handler is not None:
            _logger.removeHandler(_handler)
            try:
                _handler.close()
            except Exception:
                pass
            _handler = None
        _handler_path = None
        if path is not None:
            try:
                handler = logging.FileHandler(path, mode="a", encoding="utf-8", delay=True)
            except OSError:
                handler = None
            if handler is not None:
                handler.setFormatter(logging.Formatter(LOG_FORMAT))
                _logger.addHandler(handler)
                _handler = handler
                _handler_path = path
    if _handler is None and not _logger.handlers:
        _logger.addHandler(logging.NullHandler())
    return _logger


def log_traceback():
    """Appends the traceback of the exception being handled; a log file that
    cannot be written never turns into a second failure."""
    try:
        logger().debug(traceback.format_exc())
        if _handler is not None:
            _handler.flush()
    except Exception:
        pass


def log_info(text):
    try:
        logger().info(text)
        if _handler is not None:
            _handler.flush()
    except Exception:
        pass
