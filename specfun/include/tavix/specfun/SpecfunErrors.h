// How the special-function libraries report a bad argument or an iteration
// that did not converge. The libraries never show anything themselves: the
// function returns its documented value (NaN in most cases) and, where a caller
// wants to hear about it, calls the handler set here. The handler runs on the
// thread that made the call (often a worker thread of automatic matching), so
// it must not touch windows directly; the program forwards the text to the
// GUI thread.

#pragma once

#include <cstdint>

namespace tavix {

enum class ESpecfunError : std::int32_t {
    DomainError = 1,   // an argument outside the function's domain
    NoConvergence = 2, // a series or continued fraction ran out of its step limit
};

// function: the operation's name; message: UTF-8 text for the user.
using TSpecfunErrorHandler = void (*)(void* context, ESpecfunError kind, const char* function,
                                      const char* message);

} // namespace tavix
