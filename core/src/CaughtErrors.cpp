#include "tavix/core/CaughtErrors.h"

#include "tavix/core/PythonBridge.h"

#include <exception>

namespace tavix {

std::string CaughtErrorText() {
    const std::exception_ptr caught = std::current_exception();
    if (!caught)
        return "no exception";
    try {
        std::rethrow_exception(caught);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

void LogCaughtError(std::string_view where) noexcept {
    try {
        std::string line(where);
        line += " failed: ";
        line += CaughtErrorText();
        AppendPythonLog(PythonLogFileName(), line);
    } catch (...) {
        // The log is the last place a failure can go; a failure to log it is
        // not reported further.
    }
}

} // namespace tavix
