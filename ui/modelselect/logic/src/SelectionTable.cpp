/*
 * Builds the selection rows from the generated letter rows, putting the sides a member computes in
 * place of the letters' sides where the two differ. The table is filled once, on the first call,
 * and the code look-up scans it for an equal key, giving an empty view when none matches.
 */
#include "tavix/modelselect/SelectionTable.h"

#include "tavix/modelselect/MemberSides.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace tavix {

std::span<const TSelectionRow> SelectionRows() {
    // The sides' texts live as long as the rows (a deque keeps its elements
    // where they are).
    static std::deque<std::string> sides;
    static const std::vector<TSelectionRow> rows = [] {
        std::vector<TSelectionRow> all(LetterSelectionRows().begin(), LetterSelectionRows().end());
        for (TSelectionRow& row : all) {
            const std::string own = EditorSidesOf(row.Code);
            const std::string_view letters = row.Key.Sides;
            // "NPN" gives way to an own "PPN", but not to a two-side text; a row with an 'I' side
            // stays as generated.
            if (!own.empty() && own.size() == letters.size() && own != letters &&
                letters.find('I') == std::string_view::npos) {
                row.Key.Sides = sides.emplace_back(own);
            }
        }
        return all;
    }();
    return rows;
}

std::string_view FindSelectionCode(const TSelectionKey& key) {
    const auto rows = SelectionRows();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&key](const TSelectionRow& row) { return row.Key == key; });
    return it == rows.end() ? std::string_view{} : it->Code;
}

} // namespace tavix
