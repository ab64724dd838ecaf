#pragma once
// Small text helpers the pressure tools share: a cell read as a decimal number,
// a result written to four or six decimals or "—" when it is not finite, and the
// message texts of the tools' keys.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// A decimal number (blanks around it allowed); nothing for any other text.
std::optional<double> ReadDecimal(std::string_view text);
// x with `decimals` decimals, or "—" when x is not finite.
std::string ResultText(double x, int decimals);
// "1, 3, 7"
std::string JoinRows(const std::vector<int>& rows);

} // namespace tavix
