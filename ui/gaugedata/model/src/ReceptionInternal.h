#pragma once
// Pieces shared by the parts of the data reception logic.

#include "tavix/document/TavixFile.h"

#include <string>
#include <string_view>

namespace tavix::reception {

// The entry of a list of saved states keyed by Key (letter case ignored); null
// when there is none. Last: the last such entry, else the first.
TJsonRecord* FindState(MTJsonRecord& states, std::string_view key, bool last = false);
// Sets the state of Key, appending an entry when there is none.
void PutState(MTJsonRecord& states, const std::string& key, const std::string& json);

// Rows listed in a message: "12, 15, 30" and at most 20 of them, then "…".
std::string RowList(const std::vector<int>& rows);

} // namespace tavix::reception
