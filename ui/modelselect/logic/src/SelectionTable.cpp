#include "tavix/modelselect/SelectionTable.h"

#include <algorithm>

namespace tavix {

std::string_view FindSelectionCode(const TSelectionKey& key) {
    const auto rows = SelectionRows();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&key](const TSelectionRow& row) { return row.Key == key; });
    return it == rows.end() ? std::string_view{} : it->Code;
}

} // namespace tavix
