// Model code folding, the three predicates and the letter rules of a code's
// composition.

#include "tavix/model/ModelCode.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(ModelCode, FoldingOfTheFluidLetter) {
    EXPECT_EQ(FoldModelCode("AAFAAAAAAA"), "AAAAAAAAAA");
    EXPECT_EQ(FoldModelCode("AAGAAAAAAA"), "AAGAAAAAAA");
    EXPECT_EQ(FoldModelCode("ABBAAAAAAA1"), "ABAAAAAAAA1");
    EXPECT_EQ(FoldModelCode("AB"), "AB");
    EXPECT_EQ(FoldModelCode(""), "");
}

TEST(ModelCode, Predicates) {
    struct TCase {
        const char* Code;
        bool FracturedHorizontal, MultiStage, Threshold;
    };
    const TCase cases[] = {
        {"ABAAAHAAAA", false, false, false}, {"ABAAAGAAAA", true, false, false},
        {"ABAABIAAAA", true, false, false},  {"ABAACMAAAA", true, false, false},
        {"ABAAAJAAAA", true, false, false},  {"ABAABNAAAA", false, false, false},
        {"ABAABBBJAA", true, true, false},   {"ABACABBAAA", true, false, false},
        {"AAAAABBAAA", false, false, false}, {"ABAAAB", true, false, false},
        {"ABAAA", false, false, false},      {"AAABAAAAAA", false, false, false},
        {"aaabbaaaaa", false, false, false}, {"AAABBAAAAA", false, false, true},
        {"ABABCAAAAA", false, false, true},  {"ABABCAAAAAA", false, false, false},
        {"", false, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsFracturedHorizontalWellCode(c.Code), c.FracturedHorizontal) << c.Code;
        EXPECT_EQ(IsMultiStageFracWellCode(c.Code), c.MultiStage) << c.Code;
        EXPECT_EQ(IsThresholdGradientModelCode(c.Code), c.Threshold) << c.Code;
    }
}

TEST(ModelCode, BoundaryCombination) {
    // d1 closed, d2 constant pressure, d3 closed, d4 constant pressure: 1458, K.
    EXPECT_EQ(BoundaryCombinationNumber({false, true, false, true}), 1458);
    EXPECT_EQ(BoundaryCombinationLetter(1458, 4), 'K');
    // A U with all three closed: 135, A; all at constant pressure: 246, B.
    EXPECT_EQ(BoundaryCombinationLetter(BoundaryCombinationNumber({false, false, false}), 3), 'A');
    EXPECT_EQ(BoundaryCombinationLetter(BoundaryCombinationNumber({true, true, true}), 3), 'B');
    EXPECT_EQ(BoundaryCombinationLetter(23, 2), 'D');
    EXPECT_EQ(BoundaryCombinationLetter(2, 1), 'B');
    EXPECT_EQ(BoundaryCombinationLetter(1368, 4), 'P');
    EXPECT_EQ(BoundaryCombinationLetter(236, 3), 'H');
    // Back from the letter: the number it stands for under its count, 0 for a
    // letter that count has not.
    EXPECT_EQ(BoundaryCombinationOfLetter('K', 4), 1458);
    EXPECT_EQ(BoundaryCombinationOfLetter('G', 3), 245);
    EXPECT_EQ(BoundaryCombinationOfLetter('D', 2), 23);
    EXPECT_EQ(BoundaryCombinationOfLetter('B', 1), 2);
    EXPECT_EQ(BoundaryCombinationOfLetter('A', 1), 1);
    EXPECT_EQ(BoundaryCombinationOfLetter('C', 1), 0);
    EXPECT_EQ(BoundaryCombinationOfLetter('I', 3), 0);
    EXPECT_EQ(BoundaryCombinationOfLetter('A', 5), 0);
    // Numbers outside the table of their count give A.
    EXPECT_EQ(BoundaryCombinationLetter(1458, 3), 'A');
    EXPECT_EQ(BoundaryCombinationLetter(99, 2), 'A');
    EXPECT_EQ(BoundaryCombinationNumber({}), 0);
    EXPECT_EQ(BoundaryCombinationNumber(std::vector<bool>(5, false)), 0);
}

TEST(ModelCode, WedgeLetter) {
    EXPECT_EQ(OuterBoundaryLetter('E', 0), 'F');
    EXPECT_EQ(OuterBoundaryLetter('E', 90), 'F');
    EXPECT_EQ(OuterBoundaryLetter('E', 60), 'G');
    EXPECT_EQ(OuterBoundaryLetter('E', 30), 'H');
    EXPECT_EQ(OuterBoundaryLetter('J', 30), 'J');
}

} // namespace
} // namespace tavix
