#pragma once
// The 150 base-parameter codes. Every document creates its base parameters from
// this table in table order, so that the base parameter at index i (from 0) has
// the code of entry i; the rest of the program addresses a base parameter by that
// index. The table holds 148 different codes: "52.0" stands at 135 and 136, and
// "1.1" (the well radius) at 0 and 149. There is no "1.5".

#include <array>
#include <string_view>

namespace tavix {

inline constexpr int BaseParamCount = 150;

extern const std::array<std::string_view, BaseParamCount> BaseParamCodes;

// Index of the first entry with that code (exact comparison), or -1.
int IndexOfBaseParamCode(std::string_view code);

} // namespace tavix
