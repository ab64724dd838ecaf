#include "tavix/model/PythonModelId.h"

#include <algorithm>
#include <array>

namespace tavix {

namespace {

constexpr std::array<std::string_view, 12> WellBlocks = {
    "V___", "VF_F", "VF_I", "VF_U", "V_L_", "VFLF", "VFLI", "VFLU", "H___", "HF_F", "HF_I", "HF_U"};

bool OneOf(char c, std::string_view letters) {
    return c != '\0' && letters.find(c) != std::string_view::npos;
}

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// "X_Y" pairs joined by "_".
int CountZones(std::string_view zones) {
    if (zones.size() < 3 || (zones.size() + 1) % 4 != 0) {
        return 0;
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const bool letter = i % 2 == 0;
        if (letter ? !IsLetter(zones[i]) : zones[i] != '_') {
            return 0;
        }
    }
    return static_cast<int>((zones.size() + 1) / 4);
}

bool IsGridBoundary(std::string_view b) {
    return b.size() == 4 && std::all_of(b.begin(), b.end(), [](char c) { return OneOf(c, "QP_"); });
}

bool IsBlockBoundary(std::string_view b) {
    return b.size() == 7 && OneOf(b[0], "QP") && OneOf(b[1], "QP") && OneOf(b[2], "OLV") &&
           OneOf(b[3], "QPD_") && b[4] == '_' && b[5] == '_' &&
           (b[6] == '_' || (b[6] >= '0' && b[6] <= '9'));
}

char LetterAt(std::string_view code, std::size_t position) {
    return code.size() >= position ? code[position - 1] : '\0';
}

// The code without a disabling suffix.
std::string_view PlainCode(std::string_view code) {
    const std::size_t end = code.find('(') != std::string_view::npos
                                ? code.find('(')
                                : std::min(code.find("\xEF\xBC\x88"), code.size()); // "（"
    return code.substr(0, end);
}

char WellBlockLetter(char well, char letter6, std::string_view block) {
    static constexpr std::string_view Vertical[] = {"V___", "VF_F", "VF_I", "VF_U",
                                                    "V_L_", "VFLF", "VFLI", "VFLU"};
    static constexpr std::string_view Horizontal[] = {"H___", "HF_F", "HF_I", "HF_U",
                                                      "HF_F", "HF_I", "HF_U"};
    if (letter6 < 'A') {
        return 0;
    }
    const auto i = static_cast<std::size_t>(letter6 - 'A');
    if (well == 'A') {
        return i < std::size(Vertical) && Vertical[i] == block ? 1 : 0;
    }
    return i < std::size(Horizontal) && Horizontal[i] == block ? 1 : 0;
}

// The boundary grid's shape of a letter 8 and the codes of its distances.
struct TGridShape {
    char Letter;
    std::string_view Shape;
    std::string_view Group; // "11." ...
    int Distances;
};
constexpr TGridShape GridShapes[] = {
    {'B', "K___", "11.", 1}, {'C', "K_K_", "13.", 2}, {'D', "KK_K", "14.", 3},
    {'E', "K__K", "12.", 2}, {'F', "K__K", "12.", 2}, {'G', "K__K", "12.", 2},
    {'H', "K__K", "12.", 2}, {'J', "KKKK", "15.", 4},
};

// The zone ratios of the radial composites' fit lists (zone 2, 3, 4 to the well's).
// Zone 2's mobility ratio is "37.29", or "50.9" (the two-zone composite
// family's own code for it, which the fractured wells in two zones take).
constexpr std::string_view ZoneMobilityCodes[] = {"37.29", "50.9", "37.22", "58.9"};
constexpr std::string_view ZoneDiffusivityCodes[] = {"60.3", "60.7", "60.10"};

void Add(std::string& problems, const std::string& problem) {
    problems += (problems.empty() ? "" : "; ") + problem;
}

bool Lists(std::span<const std::string_view> codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The codes that name an outer circle's radius in a fit list: "10.1", or, where
// the zones' radii or the reservoir's own lengths come first, the code that
// follows them: about one zone "60.37" (the homogeneous circles without
// storage) or "60.4" (the fractured wells' circles on the half-length), about
// two "60.5", three "60.6", four "60.11".
struct TCircleRadiusCodes {
    std::string_view First;
    std::string_view Second; // empty: none
    std::string_view Named;  // as the check's message names them
};
constexpr TCircleRadiusCodes CircleRadiusByZones[] = {
    {"60.37", "60.4", "10.1, 60.37 or 60.4"},
    {"60.5", "", "10.1 or 60.5"},
    {"60.6", "", "10.1 or 60.6"},
    {"60.11", "", "10.1 or 60.11"},
};

const TCircleRadiusCodes* CircleRadiusCodes(int zones) {
    return zones >= 1 && zones <= 4 ? &CircleRadiusByZones[zones - 1] : nullptr;
}

bool HasCircleRadius(std::span<const std::string_view> codes, int zones) {
    const TCircleRadiusCodes* named = CircleRadiusCodes(zones);
    return Lists(codes, "10.1") ||
           (named != nullptr && (Lists(codes, named->First) ||
                                 (!named->Second.empty() && Lists(codes, named->Second))));
}

} // namespace

std::optional<TPythonModelId> ParsePythonModelId(std::string_view id) {
    if (id.size() < 19) {
        return std::nullopt;
    }
    TPythonModelId parsed;
    parsed.Well = id.substr(0, 4);
    if (std::find(WellBlocks.begin(), WellBlocks.end(), parsed.Well) == WellBlocks.end()) {
        return std::nullopt;
    }
    parsed.Storage = id[4];
    if (!OneOf(parsed.Storage, "CFHN") || id.substr(5, 4) != "_R_f") {
        return std::nullopt;
    }
    const std::size_t fl = id.find("_fL", 9);
    if (fl == std::string_view::npos) {
        return std::nullopt;
    }
    parsed.Zones = id.substr(9, fl - 9);
    parsed.ZoneCount = CountZones(parsed.Zones);
    parsed.Boundary = id.substr(fl + 3);
    if (parsed.ZoneCount == 0 ||
        !(IsGridBoundary(parsed.Boundary) || IsBlockBoundary(parsed.Boundary))) {
        return std::nullopt;
    }
    return parsed;
}

namespace {

// A model code's letters against its parsed identifier, the disagreements
// gathered in Problems, one check a part of the identifier.
struct TIdCheck {
    std::string_view Code;
    const TPythonModelId& Id;
    std::span<const std::string_view> FitCodes;
    std::string& Problems;

    char Letter(std::size_t i) const { return LetterAt(Code, i); }
    std::string At(std::size_t i) const { return std::string(1, LetterAt(Code, i)); }
};

// Letter 2: a vertical or a horizontal well; letter 6: the fracture or partial
// opening; letter 5: the storage.
void CheckWellAndStorage(const TIdCheck& c) {
    const char well = c.Letter(2);
    if ((well == 'A' && c.Id.Well[0] != 'V') || (well == 'B' && c.Id.Well[0] != 'H')) {
        Add(c.Problems, "the well block " + std::string(c.Id.Well) + " for letter 2 " + c.At(2));
    } else if (OneOf(well, "AB") && WellBlockLetter(well, c.Letter(6), c.Id.Well) == 0) {
        Add(c.Problems, "the well block " + std::string(c.Id.Well) + " for letter 6 " + c.At(6));
    }
    static constexpr std::string_view StorageLetters = "ABCF";
    static constexpr std::string_view StorageOfId = "CFHN";
    const std::size_t s = StorageLetters.find(c.Letter(5));
    if (s == std::string_view::npos || StorageOfId[s] != c.Id.Storage) {
        Add(c.Problems, std::string("the storage ") + c.Id.Storage + " for letter 5 " + c.At(5));
    }
}

// Letter 7: one medium (its letter second, the flow law of letter 4 first in
// a homogeneous one) or two to four radial zones.
void CheckZones(const TIdCheck& c) {
    const std::string_view zones = c.Id.Zones;
    switch (c.Letter(7)) {
    case 'A':
        if (c.Id.ZoneCount != 1 || zones[0] != c.Letter(4) || zones[2] != 'A') {
            Add(c.Problems,
                "the zones " + std::string(zones) + " for letters 4 and 7 " + c.At(4) + c.At(7));
        }
        break;
    case 'B':
        if (zones != "A_B") {
            Add(c.Problems, "the zones " + std::string(zones) + " for letter 7 B");
        }
        break;
    case 'C':
        if (zones != "A_H" && zones != "A_F") {
            Add(c.Problems, "the zones " + std::string(zones) + " for letter 7 C");
        }
        break;
    case 'E':
    case 'F':
    case 'G':
        if (c.Id.ZoneCount != c.Letter(7) - 'E' + 2) {
            Add(c.Problems, std::to_string(c.Id.ZoneCount) + " zones for letter 7 " + c.At(7));
        }
        break;
    default:
        break;
    }
}

// Letter 8, a grid of four sides: its shape, and the distances the fit list
// holds for it.
void CheckGridBoundary(const TIdCheck& c) {
    const std::string_view b = c.Id.Boundary;
    std::string shape(b);
    std::replace(shape.begin(), shape.end(), 'Q', 'K');
    std::replace(shape.begin(), shape.end(), 'P', 'K');
    const TGridShape* grid = nullptr;
    for (const TGridShape& g : GridShapes) {
        grid = g.Letter == c.Letter(8) ? &g : grid;
    }
    if (grid == nullptr || grid->Shape != shape) {
        Add(c.Problems, "the boundary " + std::string(b) + " for letter 8 " + c.At(8));
    } else if (!c.FitCodes.empty()) {
        const auto distances = std::count_if(c.FitCodes.begin(), c.FitCodes.end(), [&](auto code) {
            return code.starts_with(grid->Group);
        });
        if (distances != grid->Distances) {
            Add(c.Problems, std::to_string(distances) + " distances in the fit list for the " +
                                "boundary " + std::string(b));
        }
    }
}

// Letters 11, 8 and 9 of a layer's boundaries: the top and bottom, then a line
// or an outer circle and its kind, with the circle's radius in the fit list.
void CheckLayerBoundary(const TIdCheck& c) {
    const std::string_view b = c.Id.Boundary;
    static constexpr std::string_view TopBottom[] = {"QQ", "PP", "QP", "PQ"};
    const char l11 = c.Letter(11) == '\0' ? 'A' : c.Letter(11);
    if (l11 < 'A' || l11 > 'D' ||
        TopBottom[static_cast<std::size_t>(l11 - 'A')] != b.substr(0, 2)) {
        Add(c.Problems, "the top and bottom " + std::string(b.substr(0, 2)) + " for letter 11 " +
                            std::string(1, l11));
    }
    if (b[2] == 'L' && c.Letter(8) != 'B') {
        Add(c.Problems, "a line for letter 8 " + c.At(8));
    }
    if (b[2] == 'O' && !OneOf(c.Letter(8), "AK")) {
        Add(c.Problems, "an outer circle or none for letter 8 " + c.At(8));
    }
    if (b[2] != 'O' && b[2] != 'L') {
        return;
    }
    const char outer = c.Letter(8) == 'A'   ? '_'
                       : c.Letter(9) == 'A' ? 'Q'
                       : c.Letter(9) == 'B' ? 'P'
                                            : '?';
    if (b[3] != outer) {
        Add(c.Problems,
            std::string("the outer letter ") + b[3] + " for letters 8 and 9 " + c.At(8) + c.At(9));
    } else if (!c.FitCodes.empty() && outer != '_' && c.Letter(8) == 'K' &&
               !HasCircleRadius(c.FitCodes, c.Id.ZoneCount)) {
        const TCircleRadiusCodes* named = CircleRadiusCodes(c.Id.ZoneCount);
        Add(c.Problems, "no outer radius (" +
                            std::string(named != nullptr ? named->Named : "10.1") +
                            ") in the fit list for a circle around " +
                            std::to_string(c.Id.ZoneCount) + " zones");
    }
}

// The fit list against the identifier: the radial composites' zones (one
// mobility and one diffusivity ratio for each zone beyond the well's, where the
// list holds such ratios) and the storage codes.
void CheckFitList(const TIdCheck& c) {
    const std::span<const std::string_view> fitCodes = c.FitCodes;
    const auto count = [&fitCodes](std::span<const std::string_view> codes) {
        return std::count_if(fitCodes.begin(), fitCodes.end(),
                             [&codes](auto code) { return Lists(codes, code); });
    };
    const auto mobilities = count(ZoneMobilityCodes);
    const auto diffusivities = count(ZoneDiffusivityCodes);
    if (mobilities + diffusivities > 0 &&
        (mobilities != c.Id.ZoneCount - 1 || diffusivities != c.Id.ZoneCount - 1)) {
        Add(c.Problems, std::to_string(mobilities) + " mobility and " +
                            std::to_string(diffusivities) + " diffusivity ratios for " +
                            std::to_string(c.Id.ZoneCount) + " zones");
    }
    const bool changing = Lists(fitCodes, "60.8") && Lists(fitCodes, "60.9");
    const bool storage = Lists(fitCodes, "17.1");
    const char st = c.Id.Storage;
    if ((st == 'C' && (!storage || changing)) || (OneOf(st, "FH") && !changing) ||
        (st == 'N' && storage)) {
        Add(c.Problems, std::string("the fit list's storage codes for the storage ") + st);
    }
}

} // namespace

std::string PythonModelIdDisagreement(std::string_view fullCode, std::string_view id,
                                      std::span<const std::string_view> fitCodes) {
    const std::optional<TPythonModelId> parsed = ParsePythonModelId(id);
    if (!parsed) {
        return "does not follow the identifier's grammar";
    }
    std::string problems;
    const TIdCheck check{PlainCode(fullCode), *parsed, fitCodes, problems};
    CheckWellAndStorage(check);
    CheckZones(check);
    // Letters 8, 9 and 11: the boundaries.
    if (parsed->Boundary.size() == 4) {
        CheckGridBoundary(check);
    } else {
        CheckLayerBoundary(check);
    }
    if (!fitCodes.empty()) {
        CheckFitList(check);
    }
    return problems;
}

} // namespace tavix
