"""Brinnet's stop marker and log: the shared helpers of SolCommon.runtime
(TAVIX_STOP_FILE, TAVIX_LOG_FILE), logging under the name "Brinnet"."""

from SolCommon.runtime import (LOG_FILE_VARIABLE, LOG_FORMAT, STOP_FILE_VARIABLE,  # noqa: F401
                               ModuleLog, log_file, stop_file, stop_requested)

_log = ModuleLog("Brinnet")

logger = _log.logger
log_traceback = _log.log_traceback
flush_log = _log.flush
