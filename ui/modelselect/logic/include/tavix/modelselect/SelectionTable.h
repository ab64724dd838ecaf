#pragma once
// The selection look-up: every active code of the model table under the key the
// selection window builds from its lists and dialogs. The rows are generated
// from the model table at build time (generate_model_selection.py), so a key
// that has a row always names a code of the table. The generator reads a code's
// boundary sides from its ninth letter by one scheme for every family, which
// several families' codes spell otherwise; the rows the window uses take the
// sides each member computes, from its family's member row.

#include <span>
#include <string_view>

namespace tavix {

struct TSelectionKey {
    std::string_view Head;  // letters 1 and 2, letter 3 folded ("A" unless "G")
    std::string_view Lists; // letters 4, 5, 6, 7 and 10
    char Outer = 'A';       // letter 8 as the outer-boundary list shows it ("E": any wedge)
    int Degrees = 0;        // the wedge's angle (120, 90, 60, 30); 0 for other boundaries
    std::string_view Sides; // per outer boundary: 'N' closed, 'P' constant pressure, 'I' infinite
    std::string_view TopBottom; // letter 11 of a partially penetrating vertical well, or empty
    std::string_view Suffix;    // digits after letter 10 of a few codes, or empty
    bool operator==(const TSelectionKey&) const = default;
};

struct TSelectionRow {
    TSelectionKey Key;
    std::string_view Code;
};

// The generated rows, one per active code, the sides read from the letters.
std::span<const TSelectionRow> LetterSelectionRows();
// The rows the window uses: the generated ones with each member's own sides in
// the boundary editor's order (MemberSides.h), made once.
std::span<const TSelectionRow> SelectionRows();

// The code of a key; empty when no row has it.
std::string_view FindSelectionCode(const TSelectionKey& key);

} // namespace tavix
