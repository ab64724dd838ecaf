#pragma once
// What a handler that catches every exception does with what it caught: the
// drawing routines, the window set-up steps and the workers' completion
// callbacks go on after a failure (a plot keeps what was drawn before it), but
// the failure is written to the program's log rather than lost.

#include <string>
#include <string_view>

namespace tavix {

// The text of the exception being handled: what() of a standard exception,
// "an exception of unknown type" otherwise. Call only inside a catch handler.
std::string CaughtErrorText();

// Appends "<where> failed: <text>" to the program's log (log.txt in the data
// folder). Never throws; call only inside a catch handler.
void LogCaughtError(std::string_view where) noexcept;

} // namespace tavix
