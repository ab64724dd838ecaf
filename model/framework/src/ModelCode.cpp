#include "tavix/model/ModelCode.h"

#include <array>
#include <span>

namespace tavix {

namespace {

// Letter at a position from 1, or 0 when the text is shorter.
char LetterAt(std::string_view code, std::size_t position) {
    return code.size() >= position ? code[position - 1] : '\0';
}

bool OneOf(char c, std::string_view letters) {
    return c != '\0' && letters.find(c) != std::string_view::npos;
}

} // namespace

std::string FoldModelCode(std::string_view code) {
    std::string folded(code);
    if (folded.size() >= 3 && folded[2] != 'G') {
        folded[2] = 'A';
    }
    return folded;
}

bool IsMultiStageFracWellCode(std::string_view code) {
    return LetterAt(code, 2) == 'B' && OneOf(LetterAt(code, 4), "AB") && LetterAt(code, 6) == 'B' &&
           OneOf(LetterAt(code, 7), "BCD");
}

bool IsFracturedHorizontalWellCode(std::string_view code) {
    // B to G the equal-spacing and unequal-spacing members, I to M the F and H
    // members with one half-length or one per fracture (H is the dual branch's).
    return LetterAt(code, 2) == 'B' && OneOf(LetterAt(code, 6), "BCDEFGIJKLM");
}

bool IsThresholdGradientModelCode(std::string_view code) {
    static constexpr std::array<std::string_view, 5> Codes = {
        "AAABBAAAAA", "AAABCAAAAA", "ABABAAAAAA", "ABABBAAAAA", "ABABCAAAAA"};
    for (std::string_view c : Codes) {
        if (code == c) {
            return true;
        }
    }
    return false;
}

int BoundaryCombinationNumber(const std::vector<bool>& constantPressure) {
    if (constantPressure.empty() || constantPressure.size() > 4) {
        return 0;
    }
    int number = 0;
    for (std::size_t k = 1; k <= constantPressure.size(); ++k) {
        const int digit =
            constantPressure[k - 1] ? static_cast<int>(2 * k) : static_cast<int>(2 * k - 1);
        number = number * 10 + digit;
    }
    return number;
}

namespace {

struct TCombinationEntry {
    int Number;
    char Letter;
};

// The position-9 letters of each boundary count's combinations.
std::span<const TCombinationEntry> CombinationTable(int boundaryCount) {
    static constexpr TCombinationEntry One[] = {{1, 'A'}, {2, 'B'}};
    static constexpr TCombinationEntry Two[] = {{13, 'A'}, {24, 'B'}, {14, 'C'}, {23, 'D'}};
    static constexpr TCombinationEntry Three[] = {{135, 'A'}, {246, 'B'}, {146, 'C'}, {235, 'D'},
                                                  {145, 'E'}, {136, 'F'}, {245, 'G'}, {236, 'H'}};
    static constexpr TCombinationEntry Four[] = {
        {1357, 'A'}, {2468, 'B'}, {1468, 'C'}, {2368, 'D'}, {2458, 'E'}, {2467, 'F'},
        {2357, 'G'}, {1457, 'H'}, {1367, 'I'}, {1358, 'J'}, {1458, 'K'}, {2367, 'L'},
        {2358, 'M'}, {1467, 'N'}, {2457, 'O'}, {1368, 'P'}};
    switch (boundaryCount) {
    case 1:
        return One;
    case 2:
        return Two;
    case 3:
        return Three;
    case 4:
        return Four;
    default:
        return {};
    }
}

} // namespace

char BoundaryCombinationLetter(int combinationNumber, int boundaryCount) {
    for (const TCombinationEntry& entry : CombinationTable(boundaryCount)) {
        if (entry.Number == combinationNumber) {
            return entry.Letter;
        }
    }
    return 'A';
}

int BoundaryCombinationOfLetter(char letter9, int boundaryCount) {
    for (const TCombinationEntry& entry : CombinationTable(boundaryCount)) {
        if (entry.Letter == letter9) {
            return entry.Number;
        }
    }
    return 0;
}

char OuterBoundaryLetter(char listKey, int angleDegrees) {
    if (listKey != 'E') {
        return listKey;
    }
    switch (angleDegrees) {
    case 60:
        return 'G';
    case 30:
        return 'H';
    default:
        return 'F';
    }
}

} // namespace tavix
