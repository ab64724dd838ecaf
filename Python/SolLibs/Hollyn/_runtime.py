"""Hollyn's stop marker and log: the shared helpers of SolCommon.runtime
(TAVIX_STOP_FILE, TAVIX_LOG_FILE), logging under the name "Hollyn"."""

from SolCommon.runtime import (LOG_FILE_VARIABLE, LOG_FORMAT, STOP_FILE_VARIABLE,  # noqa: F401
                               ModuleLog, stop_requested)

_log = ModuleLog("Hollyn")

logger = _log.logger
log_traceback = _log.log_traceback
log_info = _log.log_info
