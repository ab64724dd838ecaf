"""Where a running fit looks for its stop marker and where tracebacks go.

The host program sets two environment variables in the interpreter before it
sends a request:

- TAVIX_STOP_FILE: the stop marker. A genetic or swarm fit goes on while this
  file exists; the program deletes it to stop the fit. Unset or empty means
  that no marker is configured, and then a fit is never stopped from outside.
- TAVIX_LOG_FILE: the log file that the entry methods append tracebacks to.
  Unset or empty means no log file; nothing is ever written into the current
  folder.

Both are read when they are needed, not at import, so that a host may change
them between requests.
"""

import logging
import os
import traceback

STOP_FILE_VARIABLE = "TAVIX_STOP_FILE"
LOG_FILE_VARIABLE = "TAVIX_LOG_FILE"
LOG_FORMAT = "%(asctime)s - %(levelname)s - %(message)s"

_logger = logging.getLogger("Brinnet")
_logger.setLevel(logging.DEBUG)
_logger.propagate = False
_handler = None
_handler_path = None


def stop_file():
    """The configured marker path, or None when no marker is configured."""
    path = os.environ.get(STOP_FILE_VARIABLE, "")
    return path if path else None


def stop_requested():
    """True when a marker is configured and the file is gone."""
    path = stop_file()
    if path is None:
        return False
    return not os.path.exists(path)


def log_file():
    """The configured log path, or None."""
    path = os.environ.get(LOG_FILE_VARIABLE, "")
    return path if path else None


def logger():
    """The module's logger, writing to the configured log file (if any)."""
    global _handler, _handler_path
    path = log_file()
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
    """Appends the traceback of the exception being handled, at level DEBUG.

    A log file that cannot be written never turns into a second failure."""
    try:
        logger().debug(traceback.format_exc())
    except Exception:
        pass


def flush_log():
    """Flushes the log file handler (tests read the file right after)."""
    if _handler is not None:
        _handler.flush()
