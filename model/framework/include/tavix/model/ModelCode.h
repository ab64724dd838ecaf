#pragma once
// Model codes: a text of 10 to 13 characters read by position (1 test type, 2
// well, 3 fluid, 4 flow law, 5 wellbore storage, 6 near-well condition, 7
// reservoir, 8 outer boundary, 9 closed or constant-pressure state of the outer
// boundaries, 10 well pattern, 11 top and bottom of partially penetrating wells;
// a few codes end in digits). The predicates compare letters exactly as stored
// (case-sensitive, no folding) and never fail: a text too short for the letter
// tested gives false.

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The code used as a key: the third letter becomes "A" unless it is "G". A code
// shorter than three characters is returned unchanged.
std::string FoldModelCode(std::string_view code);

// Multi-stage fractured horizontal well: letter 2 "B", letter 4 "A" or "B",
// letter 6 "B", letter 7 "B", "C" or "D".
bool IsMultiStageFracWellCode(std::string_view code);
// Fractured horizontal well: letter 2 "B" and letter 6 one of "B" to "G" or "I"
// to "M" (the multi-stage wells' F and H members with I to M among them).
bool IsFracturedHorizontalWellCode(std::string_view code);
// Exactly one of the five threshold-pressure-gradient codes "AAABBAAAAA",
// "AAABCAAAAA", "ABABAAAAAA", "ABABBAAAAA", "ABABCAAAAA".
bool IsThresholdGradientModelCode(std::string_view code);

// The boundary-combination number of the outer boundaries d1..d4 in order: each
// boundary k (from 1) gives the digit 2k-1 when closed and 2k at constant
// pressure (constantPressure[k-1]). One to four boundaries; an empty list or more
// than four gives 0.
int BoundaryCombinationNumber(const std::vector<bool>& constantPressure);
// The letter of position 9 for a combination number of a boundary count (1 to
// 4). A number not in the table of that count (every boundary closed included)
// gives 'A'.
char BoundaryCombinationLetter(int combinationNumber, int boundaryCount);
// The combination number a letter of position 9 stands for under a boundary
// count (1 to 4): 'A' every boundary closed, 'B' every one at constant
// pressure, and so on; 0 for a letter the table of that count does not hold.
int BoundaryCombinationOfLetter(char letter9, int boundaryCount);

// The letter of position 8 after the lists: a wedge ('E') becomes 'F'; a chosen
// wedge angle of 90, 60 or 30 degrees gives 'F', 'G' or 'H'. angleDegrees 0: no
// angle chosen. Other letters are returned unchanged.
char OuterBoundaryLetter(char listKey, int angleDegrees);

} // namespace tavix
