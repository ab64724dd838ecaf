// The library's one place for error reports: the handler set through
// SetDurmontErrorHandler, called on the thread that hit the error.

#pragma once

#include "tavix/specfun/SpecfunErrors.h"

namespace tavix::specfun {

void ReportDurmontError(ESpecfunError kind, const char* function, const char* message);

// The texts of the two argument errors, as the program shows them.
inline constexpr const char* kBadArgumentText = "参数不合适";
inline constexpr const char* kZeroBesselArgumentText = "贝塞尔函数的变量不能为0";

} // namespace tavix::specfun
