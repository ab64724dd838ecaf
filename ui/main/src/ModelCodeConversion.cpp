#include "tavix/ui/main/ModelCodeConversion.h"

#include "tavix/model/ModelCode.h"

namespace tavix {

namespace {

// One rule: the characters at positions 2, 4, 6 and 7 that it needs ('\0': any)
// and the new code, where '#' keeps the old character of that position.
struct TConversionRule {
    char P2, P4, P6, P7;
    const char* Template;
};

constexpr TConversionRule Rules[] = {
    {'A', '1', 0, 0, "#0#A##S###"},     {'A', '2', 0, 0, "#0#A##T###"},
    {'A', '3', 0, 0, "#0#A##U###"},     {'A', 'Z', 0, 0, "#0#A##R###"},
    {'A', 'Y', 0, 0, "#0#A##Q###"},     {'A', 'J', 'V', 0, "#0#A#ALO##"},
    {'A', 'J', 'U', 0, "#0#AOAKO##"},   {'A', 'J', 'G', 0, "#0#AOAM###"},
    {'A', 'J', 'S', 0, "#0#AOAIO##"},   {'A', 'J', 'T', 0, "#0#AAAJO##"},
    {'A', 'J', 'W', 0, "#0#AAAEO##"},   {'A', 'J', 'X', 0, "#0#AAAHOA#"},
    {'A', 'J', 'Y', 0, "#0#AAAGOA#"},   {'A', 'J', 'Z', 0, "#0#AOAFO##"},
    {'A', 'J', '3', 0, "#0#AOANO##"},   {'A', 'J', 'H', 'B', "#0#AAAA###"},
    {'A', 'J', 'H', 'D', "#0#AAAB###"}, {'A', 'J', 'Q', 'B', "#0#AAAC###"},
    {'A', 'J', 'Q', 'D', "#0#AAAD###"}, {'A', 'H', 'A', 0, "#A#E#AA###"},
    {'A', 'H', 'K', 0, "#A#E#IAAAA"},   {'A', 'H', 'L', 0, "#A#E#JAAAA"},
    {'A', 'D', 0, '5', "#A#D##Y###"},   {'A', 'D', 0, '6', "#A#D##Z###"},
    {'A', 'D', 0, '7', "#A#D##1###"},   {'A', 'B', 'I', 'A', "#A#B#BLAAA"},
    {'A', 'B', 'J', 'A', "#A#B#BNAAA"}, {'B', 'B', 'A', 0, "#B#B#AAAAA"},
    {'B', 'B', 'B', 0, "#B#B#BBAAA"},   {'B', 'B', 'L', 0, "#B#B#BCAAA"},
    {'B', 'A', 'A', 'A', "#B#A#AAAAA"}, {'B', 'A', 'B', 'A', "#B#A#BBJAA"},
    {'B', 'A', 'L', 'A', "#B#A#BCJGA"},
};

// Codes an earlier version gave a model under another code: the old code
// (folded as the factory folds it) and the code the model has now. The letter 3
// of the stored code is kept.
struct TRenamedCode {
    const char* Old;
    const char* New;
};

constexpr TRenamedCode Renamed[] = {
    // The two-zone radial composite without storage, infinite: its letters 4
    // and 5 were swapped.
    {"AAAFAAEAAA", "AAAAFAEAAA"},
};

bool Holds(char wanted, char actual) {
    return wanted == 0 || wanted == actual;
}

} // namespace

std::string ConvertOldModelCode(std::string_view oldCode) {
    if (oldCode.size() < 10) {
        return std::string(oldCode);
    }
    const std::string folded = FoldModelCode(oldCode);
    for (const TRenamedCode& renamed : Renamed) {
        if (folded == renamed.Old) {
            std::string code(renamed.New);
            code[2] = oldCode[2];
            return code;
        }
    }
    for (const TConversionRule& rule : Rules) {
        if (Holds(rule.P2, oldCode[1]) && Holds(rule.P4, oldCode[3]) &&
            Holds(rule.P6, oldCode[5]) && Holds(rule.P7, oldCode[6])) {
            std::string code(10, ' ');
            for (size_t i = 0; i < 10; ++i) {
                code[i] = rule.Template[i] == '#' ? oldCode[i] : rule.Template[i];
            }
            return code;
        }
    }
    return std::string(oldCode);
}

} // namespace tavix
