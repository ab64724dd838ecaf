/*
 * Finds which kind of outer boundary a symbol stands for, as a fixed text or as a label in a given
 * language. The eighth character of the model code sets the number of boundaries, the combination
 * number must have one matching digit for each, and the symbol selects the digit whose parity
 * decides the kind. Input that fails one of these steps gives an empty text.
 */
#include "tavix/core/BoundaryKind.h"

#include "tavix/core/MessageText.h"

namespace tavix {

int BoundaryCount(char letter8) {
    switch (letter8) {
    case 'B':
    case 'K':
        return 1;
    case 'C':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
        return 2;
    case 'D':
        return 3;
    case 'J':
        return 4;
    default:
        return 0;
    }
}

namespace {

// True when the combination has one digit per boundary and digit k is 2k-1 or 2k.
bool IsCombinationOf(int borderId, int boundaries) {
    if (borderId <= 0) {
        return false;
    }
    std::string digits = std::to_string(borderId);
    if (static_cast<int>(digits.size()) != boundaries) {
        return false;
    }
    for (int k = 1; k <= boundaries; ++k) {
        int digit = digits[static_cast<size_t>(k) - 1] - '0';
        // For three boundaries 146 passes (1, 4, 6), but 152 fails because its second digit must
        // be 3 or 4.
        if (digit != 2 * k - 1 && digit != 2 * k) {
            return false;
        }
    }
    return true;
}

// The boundary a symbol names for a geometry, 1-based; 0 for none.
int BoundaryOfSymbol(std::string_view symbol, int boundaries) {
    // A single boundary carries no number, so "d1" is not accepted here.
    if (boundaries == 1) {
        return (symbol == "d" || symbol == "re") ? 1 : 0;
    }
    if (symbol.size() == 2 && symbol[0] == 'd' && symbol[1] >= '1' &&
        symbol[1] <= static_cast<char>('0' + boundaries)) {
        return symbol[1] - '0';
    }
    return 0;
}

} // namespace

void GetBoundaryTypeText(std::string_view modelCode, int borderId, std::string_view symbol,
                         std::string& text) {
    text.clear();
    if (modelCode.size() < 8) {
        return;
    }
    const int boundaries = BoundaryCount(modelCode[7]);
    // This check also guarantees that digit k exists when it is read below.
    if (boundaries == 0 || !IsCombinationOf(borderId, boundaries)) {
        return;
    }
    const int k = BoundaryOfSymbol(symbol, boundaries);
    if (k == 0) {
        return;
    }
    // With 146 and "d2" the digit is 4, which is even and so means constant pressure.
    const int digit = std::to_string(borderId)[static_cast<size_t>(k) - 1] - '0';
    text = digit % 2 == 1 ? BoundaryClosedText : BoundaryConstantPressureText;
}

std::string GetBoundaryTypeText(std::string_view modelCode, int borderId, std::string_view symbol) {
    std::string text;
    GetBoundaryTypeText(modelCode, borderId, symbol, text);
    return text;
}

std::string BoundaryKindLabel(std::string_view modelCode, int borderId, std::string_view symbol,
                              std::string_view language) {
    const std::string text = GetBoundaryTypeText(modelCode, borderId, symbol);
    // Without this exit an empty text would be labelled as the second kind.
    if (text.empty()) {
        return text;
    }
    // The label words of the two kinds, joined to the symbol as they are.
    return GetMessageText(text == BoundaryClosedText ? "message7680" : "message7681", language);
}

} // namespace tavix
