#pragma once
// Model codes of documents written by earlier versions: when the factory knows
// no model for a saved code, the load sequence rewrites it with
// ConvertOldModelCode and tries once more.

#include <string>
#include <string_view>

namespace tavix {

// Gives the present code of a model an earlier version stored under another code
// (the whole code matched, its letter 3 kept). Otherwise rewrites an old-scheme
// code by fixed rules on the characters at positions 2, 4, 6 and 7 (the first
// rule that holds wins); a rewritten code has exactly ten characters. A code no rule matches, or
// one shorter than ten characters, comes back unchanged.
std::string ConvertOldModelCode(std::string_view oldCode);

} // namespace tavix
