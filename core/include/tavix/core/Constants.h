#pragma once
// Constants that several parts of the program share: the separators of lists
// stored as one text (the document's stored arrays and pair lists are written and
// read by the routines below), the multiphase parameter codes, and the program's
// own exception class. (The parameter editor's failed range check is said in its
// own refusal, not kept in a shared text.)

#include "tavix/core/ArrayTypes.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

// A list stored as one text writes each element followed by ArraySeparator
// ("1|2|3|") and is read back by splitting at it.
inline constexpr std::string_view ArraySeparator = "|";
// Joins the two halves of one element of a pair list ("a;b|c;d|").
inline constexpr std::string_view ListSeparator = ";";

// The four multiphase parameter codes, in this order.
inline constexpr std::array<std::string_view, 4> SpecialFluidParamCodes = {"32.12", "32.17",
                                                                           "32.21", "32.25"};

// The program's own exception class; nothing raises it.
class EMyException : public std::exception {};

// A list as one text: each element followed by "|".
std::string JoinArrayText(const std::vector<std::string>& items);
// Splits a list text at every "|" (a trailing "|" gives no empty last element).
TaryString SplitArrayText(std::string_view text);

// A list of pairs as one text: first half, ";", second half, "|" for each pair.
std::string JoinPairListText(const std::vector<std::pair<std::string, std::string>>& pairs);
// Reads a pair list back: split at "|", then each element at ";". An element that
// does not split into exactly two parts gives a pair of empty texts.
std::vector<std::pair<std::string, std::string>> SplitPairListText(std::string_view text);

} // namespace tavix
