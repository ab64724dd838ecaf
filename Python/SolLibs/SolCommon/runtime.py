"""Where a running request looks for its stop marker and where tracebacks go.

The host program sets two environment variables in the interpreter before it
sends a request:

- TAVIX_STOP_FILE: the stop marker. A fit goes on while this file exists; the
  program deletes it to stop the fit. Unset or empty means that no marker is
  configured, and then a fit is never stopped from outside.
- TAVIX_LOG_FILE: the log file that the entry methods append tracebacks to.
  Unset or empty means no log file; nothing is ever written into the current
  folder.

Both are read when they are needed, not at import, so that a host may change
them between requests. Each module logs under its own logger name through a
ModuleLog of its own.
"""

import logging
import os
import traceback

STOP_FILE_VARIABLE = "TAVIX_STOP_FILE"
LOG_FILE_VARIABLE = "TAVIX_LOG_FILE"
LOG_FORMAT = "%(asctime)s - %(levelname)s - %(message)s"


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


class ModuleLog:
    """The log of one module: a logger of the module's name that writes to the
    configured log file, following the file when the host changes it."""

    def __init__(self, name):
        self._logger = logging.getLogger(name)
        self._logger.setLevel(logging.DEBUG)
        self._logger.propagate = False
        self._handler = None
        self._handler_path = None

    def logger(self):
        """The module's logger, writing to the configured log file (if any)."""
        path = log_file()
        if path != self._handler_path:
            if self._handler is not None:
                self._logger.removeHandler(self._handler)
                try:
                    self._handler.close()
                except Exception:
                    pass
                self._handler = None
            self._handler_path = None
            if path is not None:
                try:
                    handler = logging.FileHandler(path, mode="a", encoding="utf-8", delay=True)
                except OSError:
                    handler = None
                if handler is not None:
                    handler.setFormatter(logging.Formatter(LOG_FORMAT))
                    self._logger.addHandler(handler)
                    self._handler = handler
                    self._handler_path = path
        if self._handler is None and not self._logger.handlers:
            self._logger.addHandler(logging.NullHandler())
        return self._logger

    def flush(self):
        """Flushes the log file handler (tests read the file right after)."""
        if self._handler is not None:
            self._handler.flush()

    def log_traceback(self):
        """Appends the traceback of the exception being handled, at level DEBUG.

        A log file that cannot be written never turns into a second failure."""
        try:
            self.logger().debug(traceback.format_exc())
            self.flush()
        except Exception:
            pass

    def log_info(self, text):
        """Appends one line at level INFO; never fails."""
        try:
            self.logger().info(text)
            self.flush()
        except Exception:
            pass
