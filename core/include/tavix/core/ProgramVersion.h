#pragma once
// The program's version as its windows show it (the main window's mark, the
// splash, the status bar, the About box): the one place it is written.

#include <string_view>

namespace tavix {

inline constexpr std::string_view ProgramVersion = "4.6";

} // namespace tavix
