#include "tavix/core/BoundaryKind.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// Model codes with the geometry letter in the 8th place.
std::string CodeWithGeometry(char letter) {
    return std::string("AAAAAAA") + letter + "AA";
}

TEST(BoundaryKind, TextsByGeometryCombinationAndSymbol) {
    const std::string closed(BoundaryClosedText);
    const std::string constant(BoundaryConstantPressureText);
    struct TCase {
        char Letter;
        int Combination;
        const char* Symbol;
        std::string Text;
    };
    const TCase cases[] = {
        {'B', 2, "re", constant},
        {'B', 2, "d", constant},
        {'B', 1, "re", closed},
        {'K', 1, "d", closed},
        {'B', 2, "d1", ""},
        {'B', 3, "d", ""}, // not a combination of one boundary
        {'C', 14, "d1", closed},
        {'C', 14, "d2", constant},
        {'C', 14, "d3", ""},
        {'H', 23, "d1", constant},
        {'C', 15, "d1", ""},
        {'D', 13, "d1", ""}, // a two-boundary number for three boundaries
        {'D', 246, "d3", constant},
        {'D', 135, "d2", closed},
        {'J', 2467, "d1", constant},
        {'J', 2467, "d2", constant},
        {'J', 2467, "d3", constant},
        {'J', 2467, "d4", closed},
        {'J', 1357, "D1", ""}, // symbols are case-sensitive
        {'J', 1357, "d5", ""},
        {'A', 1, "d", ""},
        {'Z', 13, "d1", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Letter << " " << c.Combination << " " << c.Symbol);
        std::string text = "old";
        GetBoundaryTypeText(CodeWithGeometry(c.Letter), c.Combination, c.Symbol, text);
        EXPECT_EQ(text, c.Text);
    }
    EXPECT_EQ(GetBoundaryTypeText("", 1, "d"), "");
    EXPECT_EQ(GetBoundaryTypeText("AAAAAAB", 1, "d"), ""); // too short for a geometry letter
}

TEST(BoundaryKind, EveryFourBoundaryCombinationIsRecognised) {
    int recognised = 0;
    for (int id = 1000; id <= 9999; ++id) {
        if (!GetBoundaryTypeText(CodeWithGeometry('J'), id, "d1").empty()) {
            ++recognised;
        }
    }
    EXPECT_EQ(recognised, 16);
}

} // namespace
} // namespace tavix
