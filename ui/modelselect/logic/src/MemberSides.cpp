/*
 * Describes the outer boundary of a model in words and in side letters, both read from the member
 * row behind the model's code. Control starts from a code: the model table gives its family and
 * class name, the family's table gives the row, and the row's boundary says which sides exist,
 * which distance reaches each and whether a side is closed or at constant pressure. One path
 * reorders those letters for the boundary editor, another writes them out as a sentence in the
 * asked language. Nothing is stored between calls, and a code without a row yields empty results.
 */
#include "tavix/modelselect/MemberSides.h"

#include "tavix/core/MessageText.h"
#include "tavix/families/common/MemberSpec.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <vector>

namespace tavix {

namespace {

using families::TGeometry;

// The message keys of the sides' words.
constexpr std::string_view CaptionKey = "message5271";
constexpr std::string_view NoFlowKey = "message5272";
constexpr std::string_view ConstantPressureKey = "message5273";
constexpr std::string_view UpperKey = "message5274";
constexpr std::string_view LowerKey = "message5275";
constexpr std::string_view MiddleKey = "message5276";
constexpr std::string_view LeftKey = "message5277";
constexpr std::string_view RightKey = "message5278";
constexpr std::string_view FaultKey = "message5279";
constexpr std::string_view BisectorKey = "message5280";
constexpr std::string_view NoEffectKey = "message5281";
constexpr std::string_view CircleKey = "message5282";
constexpr std::string_view BottomFaceKey = "message5283";
constexpr std::string_view TopFaceKey = "message5284";

// The side each distance of the row's boundary measures to, in list order: a
// U's upper, middle and lower side; a rectangle's upper, left, lower and right
// side (upper facing lower), or with its first side facing its second upper,
// lower, left, right; a channel's and a wedge's upper and lower side.
std::vector<std::string_view> SideKeys(const families::TBoundarySpec& b) {
    switch (b.Geometry) {
    case TGeometry::Line:
        return {FaultKey};
    case TGeometry::Circle:
        return {CircleKey};
    case TGeometry::Channel:
        return {UpperKey, LowerKey};
    case TGeometry::Wedge:
        // At 120 degrees with the well on the bisector, the first distance is worded as the
        // bisector and the second as having no effect, so the list still holds one key for each of
        // two distances.
        if (b.Degrees == 120 && b.Layout == families::OnTheBisector) {
            return {BisectorKey, NoEffectKey};
        }
        return {UpperKey, LowerKey};
    case TGeometry::U:
        return {UpperKey, MiddleKey, LowerKey};
    case TGeometry::Rectangle:
        if (b.Layout == 1) {
            return {UpperKey, LowerKey, LeftKey, RightKey};
        }
        return {UpperKey, LeftKey, LowerKey, RightKey};
    default:
        return {};
    }
}

// The fit code a dimensionless distance converts from ("9.4" from "12.1").
std::string_view FitCodeOf(const families::TMemberSpec& spec, std::string_view code) {
    for (const families::TConversionRule& rule : spec.Conversion) {
        if (rule.To == code) {
            return rule.From;
        }
    }
    // A code that no conversion rule produces is its own fit code.
    return code;
}

} // namespace

// Turns the row's side letters, which stand in the order of SideKeys, into the editor's order. A U
// swaps its last two: "NPN" (upper, middle, lower) becomes "NNP" (upper, lower, middle). Both
// rectangle layouts end as lower, right, upper, left; with Layout 1, "NPNN" (upper, lower, left,
// right) becomes "PNNN". A U or rectangle with another number of letters gives an empty string, so
// the indexing stays in range.
std::string EditorSidesOf(std::string_view code) {
    const families::TMemberSpec* spec = MemberSpecOf(code);
    if (spec == nullptr) {
        return {};
    }
    const families::TBoundarySpec& b = spec->Boundary;
    const std::string_view s = b.Sides;
    switch (b.Geometry) {
    case TGeometry::U:
        return s.size() == 3 ? std::string{s[0], s[2], s[1]} : std::string();
    case TGeometry::Rectangle:
        if (s.size() != 4) {
            return {};
        }
        return b.Layout == 1 ? std::string{s[1], s[3], s[0], s[2]}
                             : std::string{s[2], s[3], s[0], s[1]};
    case TGeometry::Line:
    case TGeometry::Channel:
    case TGeometry::Wedge:
    case TGeometry::Circle:
        return std::string(s);
    default:
        return {};
    }
}

// True when another built, active entry with a class carries the same name, so the name alone
// can't tell the two models apart. The entry is excluded by its address, which relies on the
// look-up returning an element of the same table that the loop walks.
bool SharesItsName(std::string_view code) {
    const TModelTableEntry* entry = FindModelTableEntry(code);
    if (entry == nullptr || entry->Name.empty() || entry->ClassName.empty()) {
        return false;
    }
    for (const TModelTableEntry& other : ModelTable()) {
        if (&other != entry && other.Built && !other.ClassName.empty() &&
            other.Status == TModelTableStatus::Active && other.Name == entry->Name) {
            return true;
        }
    }
    return false;
}

// Goes from code to table entry, then to the entry's family, then to the row found by class name.
// A null result means that one of these steps found nothing, and callers test for it before they
// read the row.
const families::TMemberSpec* MemberSpecOf(std::string_view code) {
    const TModelTableEntry* entry = FindModelTableEntry(code);
    if (entry == nullptr || entry->ClassName.empty()) {
        return nullptr;
    }
    for (const TFamilyMembers& family : model_table::FamilyMembers()) {
        if (family.Family == entry->Family) {
            return families::FindMemberSpec(family.Table(), entry->ClassName);
        }
    }
    return nullptr;
}

// Reports which of four inputs the member's row says it reads from the context. A code without a
// row gets the default-initialised inputs.
TMemberInputs MemberInputsOf(std::string_view code) {
    const families::TMemberSpec* spec = MemberSpecOf(code);
    if (spec == nullptr) {
        return {};
    }
    const TContextNeeds& needs = spec->Context;
    return {.FractureCount = needs.Reads(ceFractureCount),
            .FractureSpacings = needs.Reads(ceFractureSpacings),
            .FractureHalfLengths = needs.Reads(ceFractureHalfLengths),
            .BranchLengths = needs.Reads(ceBranchLengths)};
}

// Writes one part per distance: its name and fit code, the side it reaches and that side's kind.
// Any language but "chinese" gets the ASCII punctuation and spacing.
std::string SidesText(std::string_view code, std::string_view language) {
    const families::TMemberSpec* row = MemberSpecOf(code);
    if (row == nullptr) {
        return {};
    }
    const families::TMemberSpec& spec = *row;
    const families::TBoundarySpec& b = spec.Boundary;
    const bool chinese = language == "chinese";
    const auto kindText = [&](char k) {
        return GetMessageText(k == 'P' ? ConstantPressureKey : NoFlowKey, language);
    };
    // The faces below and above a well in a slab (no distances: the layer's).
    if (b.Geometry == TGeometry::Other && b.Codes.empty() && b.Sides.size() == 2 &&
        b.Sides.find_first_not_of("NP") == std::string_view::npos) {
        // The test for N and P above matters because kindText words every letter but P as no flow;
        // another letter here would otherwise be described as a closed face.
        return GetMessageText(BottomFaceKey, language) + (chinese ? "" : " ") +
               kindText(b.Sides[0]) + (chinese ? "；" : "; ") +
               GetMessageText(TopFaceKey, language) + (chinese ? "" : " ") + kindText(b.Sides[1]);
    }
    const std::vector<std::string_view> keys = SideKeys(b);
    // Keys and distance codes are paired by index below, so a boundary whose counts differ gets no
    // text rather than a wrong pairing.
    if (keys.empty() || keys.size() != b.Codes.size()) {
        return {};
    }
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string fit(FitCodeOf(spec, b.Codes[i]));
        std::string name = ReadParamName(fit, language);
        if (!text.empty()) {
            text += chinese ? "；" : "; ";
        }
        text += (name.empty() ? fit : name + " (" + fit + ")") + (chinese ? "：" : ": ");
        text += GetMessageText(keys[i], language);
        // A distance without effect is still listed, but no kind follows it.
        const bool carried = keys[i] == NoEffectKey;
        if (!carried && i < b.Sides.size()) {
            // On the bisector one kind for each side.
            const std::size_t kind = keys[i] == BisectorKey ? std::string_view::npos : i;
            if (kind == std::string_view::npos) {
                text += chinese ? "，" : ", ";
                text += kindText(b.Sides[0]);
                // The bisector stands for both sides at once: equal letters are worded once, while
                // "NP" gives both kinds with a slash between them.
                if (b.Sides.size() > 1 && b.Sides[1] != b.Sides[0]) {
                    text += chinese ? "/" : " / ";
                    text += kindText(b.Sides[1]);
                }
            } else {
                text += (chinese ? "" : ", ") + kindText(b.Sides[i]);
            }
        }
    }
    return text;
}

// Empty unless the name is shared, so a caller can append the result to any model name without a
// test of its own.
std::string DistinguishingSidesText(std::string_view code, std::string_view language) {
    if (!SharesItsName(code)) {
        return {};
    }
    const std::string sides = SidesText(code, language);
    return sides.empty() ? std::string() : GetMessageText(CaptionKey, language) + sides;
}

} // namespace tavix
