/*
 * Holds one constant row per flow segment kind and builds segment objects from those rows. A row
 * joins a class number, a segment identifier, a chart, a display name and spans over code arrays,
 * and several rows may share one array. CreateFlowSegment picks the class by number, and that
 * class's constructor fetches its row through KindOf and hands it to its base class. KindLineCodes
 * and KindResultCodes turn a row's spans into the lists for one fluid kind, dropping entries whose
 * condition fails. The table has static storage, so rows and pointers to them stay valid for the
 * whole run.
 */
#include "tavix/model/FlowSegmentKinds.h"

#include <array>

namespace tavix {
namespace {

using C = TKindCode;
// Short names let the code lists below carry their condition inline. Applies tests the condition
// against a fluid kind when a list is read, not when the table is built.
constexpr TFluidCondition NotMultiphase = TFluidCondition::NotMultiphase;
constexpr TFluidCondition Multiphase = TFluidCondition::Multiphase;

// ---- Codes from position 2 --------------------------------------------------------

constexpr C NoCodes[] = {{"", TFluidCondition::Always}}; // never used: spans below take 0 of it

// The radial result list; its positions 17 to 19 ("32.13" to "32.15") are hidden.
constexpr C RadialResults[] = {{"17.19"}, {"17.11"}, {"17.10"}, {"17.9"},  {"17.5"},  {"17.3"},
                               {"17.2"},  {"17.12"}, {"17.16"}, {"17.4"},  {"17.13"}, {"17.17"},
                               {"17.8"},  {"17.7"},  {"32.12"}, {"32.13"}, {"32.14"}, {"32.15"}};
// The outer zone's radial list: "18.3" for "17.5", "18.1" for "17.3", "18.2" for "17.4".
constexpr C OuterZoneResults[] = {{"17.19"}, {"17.11"}, {"17.10"}, {"17.9"},  {"18.3"},  {"18.1"},
                                  {"17.2"},  {"17.12"}, {"17.16"}, {"18.2"},  {"17.13"}, {"17.17"},
                                  {"17.8"},  {"17.7"},  {"32.12"}, {"32.13"}, {"32.14"}, {"32.15"}};
// Positions count from 2, so position p is array index p - 2: 17, 18 and 19 are indices 15, 16 and
// 17, the last three of 18 entries. Adding or removing an earlier code shifts what these numbers
// point at. RadialResults and OuterZoneResults both rely on this array, so the three codes must
// sit at the same places in both.
constexpr int RadialHidden[] = {17, 18, 19};

// "17.1" stands in the line list and in the result list of the same kind, so a search by code must
// say which of the two it means.
constexpr C StorageLine[] = {{"17.1"}, {"9.1"}};
constexpr C StorageResults[] = {{"17.1"}};
// Mobility-thickness and permeability of a log-log line, except for oil-water and
// oil-gas-water.
constexpr C RadialLine[] = {{"17.5", NotMultiphase}, {"17.3", NotMultiphase}};

// Shared by the kinds 5 and 6; a change to the order must be matched in LinearHidden.
constexpr C LinearResults[] = {{"17.3"}, {"13.3"}, {"32.12"}, {"32.13"}, {"32.14"}, {"32.15"}};
// Indices 3 to 5, which are "32.13" to "32.15", the same codes RadialHidden covers. "32.12" at
// position 4 is not among them.
constexpr int LinearHidden[] = {5, 6, 7};
// Kinds 7 and 8 both point here, so an edit changes the results of both.
constexpr C BoundaryResults[] = {{"15.5"}, {"15.7"}, {"15.6"}, {"31.12"}};
constexpr C TransitionLine[] = {{"19.2"}, {"19.3"}};
constexpr C TransitionResults[] = {{"19.1"}};
constexpr C FractureLinearResults[] = {{"25.2"}, {"25.1"}};
constexpr C BilinearResults[] = {{"25.7"}};
constexpr C PerforationResults[] = {{"31.1"}, {"31.3"}};
constexpr C HorizontalFractureResults[] = {{"28.1"}, {"31.2"}, {"28.2"}};
constexpr C SphericalResults[] = {{"31.2"}, {"31.4"}, {"31.9"}};
// "17.19" twice (positions 7 and 14): two separate parameters.
constexpr C HorizontalVerticalResults[] = {{"31.13"},
                                           {"31.2"},
                                           {"31.5"},
                                           {"31.6"},
                                           {"31.14"},
                                           {"17.19"},
                                           {"32.21"},
                                           {"32.22"},
                                           {"32.23"},
                                           {"32.24"},
                                           {"32.17"},
                                           {"37.6", Multiphase},
                                           {"37.5", NotMultiphase},
                                           {"17.19"}};
// Indices 7 to 9, which are "32.22" to "32.24". They stand before the two conditional entries, so
// dropping one of those does not move them. A conditional entry placed ahead of them would make
// these positions depend on the fluid kind.
constexpr int HorizontalVerticalHidden[] = {9, 10, 11};
constexpr C HorizontalLinearResults[] = {{"31.15"}};
constexpr C HorizontalRadialResults[] = {{"17.11"}, {"31.13"}, {"31.11"}, {"31.8"},
                                         {"31.7"},  {"17.12"}, {"17.17"}, {"17.8"},
                                         {"32.17"}, {"32.18"}, {"32.19"}, {"32.20"}};
// Indices 9 to 11, the last three of twelve: "32.18" to "32.20". "32.17" at position 10 is not
// among them.
constexpr int HorizontalRadialHidden[] = {11, 12, 13};
constexpr C InterferenceResults[] = {{"17.5"}, {"17.3"}, {"2.13"}};

// C++ has no zero-length arrays, hence a one-element array behind an empty span. For a kind with
// this span, CodesFor returns an empty vector.
constexpr std::span<const C> None{NoCodes, 0};
// RadialHidden only lends its address; the length 0 keeps its positions out of the kinds that hide
// nothing.
constexpr std::span<const int> NoneHidden{RadialHidden, 0};

// The arguments are matched by position alone. The four texts share one type, and so do line and
// results, so two swapped arguments in a row still compile.
constexpr TFlowSegmentKindInfo Kind(int n, std::string_view className, std::string_view id,
                                    std::string_view chart, std::string_view name,
                                    std::span<const C> line, std::span<const C> results,
                                    std::span<const int> hidden) {
    return TFlowSegmentKindInfo{n, className, id, chart, name, line, results, hidden};
}

// clang-format off
constexpr std::array<TFlowSegmentKindInfo, 30> Kinds = {
    Kind(1,  "TFlowSegment1",  "1",  "XXT",   "井筒储存段",           StorageLine,    StorageResults,            NoneHidden),
    Kind(2,  "TFlowSegment2",  "2",  "BDST",  "径向流段",             RadialLine,     RadialResults,             RadialHidden),
    Kind(3,  "TFlowSegment3",  "3",  "BDST",  "直线断层径向流段",     None,           RadialResults,             RadialHidden),
    Kind(4,  "TFlowSegment4",  "4",  "BDST",  "30度交叉断层径向流段", None,           RadialResults,             RadialHidden),
    Kind(5,  "TFlowSegment5",  "5",  "XXLT",  "平行储层线性流段",     None,           LinearResults,             LinearHidden),
    Kind(6,  "TFlowSegment6",  "6",  "XXLT",  "U型储层线形流",        None,           LinearResults,             LinearHidden),
    Kind(7,  "TFlowSegment7",  "7",  "XXT",   "拟稳定流",             None,           BoundaryResults,           NoneHidden),
    Kind(8,  "TFlowSegment8",  "8",  "XXT",   "稳定径向流",           None,           BoundaryResults,           NoneHidden),
    Kind(9,  "TFlowSegment9",  "9",  "BDST",  "内区径向流",           None,           RadialResults,             RadialHidden),
    Kind(10, "TFlowSegment10", "10", "BDST",  "外区径向流",           None,           OuterZoneResults,          RadialHidden),
    Kind(11, "TFlowSegment11", "11", "BDST",  "裂缝径向流",           None,           RadialResults,             RadialHidden),
    Kind(12, "TFlowSegment12", "12", "BDST",  "过渡段",               TransitionLine, TransitionResults,         NoneHidden),
    Kind(13, "TFlowSegment13", "13", "BDST",  "总系统径向流",         RadialLine,     RadialResults,             RadialHidden),
    Kind(14, "TFlowSegment14", "14", "XXLT",  "裂缝线性流段",         None,           FractureLinearResults,     NoneHidden),
    Kind(15, "TFlowSegment15", "15", "SXXLT", "双线性流段",           None,           BilinearResults,           NoneHidden),
    Kind(17, "TFlowSegment17", "17", "BDST",  "拟径向流段",           None,           RadialResults,             RadialHidden),
    Kind(18, "TFlowSegment18", "18", "BDST",  "晚期拟径向流段",       RadialLine,     RadialResults,             RadialHidden),
    Kind(19, "TFlowSegment19", "19", "BDST",  "射孔径向流段",         None,           PerforationResults,        NoneHidden),
    Kind(20, "TFlowSegment20", "20", "XXLT",  "水平裂缝线性流",       None,           HorizontalFractureResults, NoneHidden),
    Kind(21, "TFlowSegment21", "21", "QMLT",  "球面流段",             None,           SphericalResults,          NoneHidden),
    Kind(22, "TFlowSegment22", "22", "BDST",  "60度交叉断层径向流段", None,           RadialResults,             RadialHidden),
    Kind(23, "TFlowSegment23", "23", "BDST",  "90度交叉断层径向流段", None,           RadialResults,             RadialHidden),
    Kind(24, "TFlowSegment24", "24", "BDST",  "120度交叉断层径向流段", None,          RadialResults,             RadialHidden),
    Kind(25, "TFlowSegment25", "25", "BDST",  "水平井垂直径向流",     None,           HorizontalVerticalResults, HorizontalVerticalHidden),
    Kind(26, "TFlowSegment26", "26", "XXLT",  "水平井线性流",         None,           HorizontalLinearResults,   NoneHidden),
    Kind(27, "TFlowSegment27", "27", "BDST",  "水平井拟径向流",       None,           HorizontalRadialResults,   HorizontalRadialHidden),
    Kind(29, "TFlowSegment29", "29", "BDST",  "不稳定径向流段",       RadialLine,     RadialResults,             RadialHidden),
    Kind(30, "TFlowSegment30", "28", "BDST",  "干扰试井径向流",       None,           InterferenceResults,       NoneHidden),
    Kind(31, "TFlowSegment31", "31", "BDST",  "第一裂缝径向流",       None,           RadialResults,             RadialHidden),
    Kind(32, "TFlowSegment32", "32", "BDST",  "第二裂缝径向流",       None,           RadialResults,             RadialHidden),
};
// clang-format on

bool Applies(TFluidCondition when, int fluidKind) {
    // The two fluid conditions are exact opposites, so of the pair "37.6" and "37.5" exactly one
    // is kept for a given fluid kind. Always leaves the switch and reaches the final return.
    switch (when) {
    case TFluidCondition::NotMultiphase:
        return !IsMultiphaseFluidKind(fluidKind);
    case TFluidCondition::Multiphase:
        return IsMultiphaseFluidKind(fluidKind);
    case TFluidCondition::Always:
        break;
    }
    return true;
}

// Order and duplicates are kept, because positions are counted in the filtered list. For a
// multiphase fluid HorizontalVerticalResults loses "37.5": 13 of 14 codes remain, and the second
// "17.19" moves from index 13 to 12, which is position 14. RadialLine loses both entries there and
// gives an empty vector.
std::vector<std::string> CodesFor(std::span<const C> codes, int fluidKind) {
    std::vector<std::string> result;
    for (const C& c : codes) {
        if (Applies(c.When, fluidKind)) {
            result.emplace_back(c.Code);
        }
    }
    return result;
}

// The number must have a row in Kinds, since the result of the search is dereferenced unchecked.
// The constructors below meet this by passing literals that are in the table.
const TFlowSegmentKindInfo& KindOf(int classNumber) {
    return *FindFlowSegmentKind(classNumber);
}

} // namespace

std::span<const TFlowSegmentKindInfo> FlowSegmentKinds() {
    return Kinds;
}

// Returns null for a number without a row, such as 16 or 28. The number is not an index: the gaps
// put class 17 at index 15.
const TFlowSegmentKindInfo* FindFlowSegmentKind(int classNumber) {
    for (const TFlowSegmentKindInfo& kind : Kinds) {
        if (kind.ClassNumber == classNumber) {
            return &kind;
        }
    }
    return nullptr;
}

// Compares the whole text, so "01" does not find "1". The identifier can differ from the class
// number: "28" finds the row of class 30, while "30" finds nothing and gives null.
const TFlowSegmentKindInfo* FindFlowSegmentKindById(std::string_view segmentId) {
    for (const TFlowSegmentKindInfo& kind : Kinds) {
        if (kind.SegmentId == segmentId) {
            return &kind;
        }
    }
    return nullptr;
}

std::vector<std::string> KindLineCodes(const TFlowSegmentKindInfo& kind, int fluidKind) {
    return CodesFor(kind.LineCodes, fluidKind);
}

// Hidden codes are included; only the fluid condition filters here, and the hidden positions stay
// in the row.
std::vector<std::string> KindResultCodes(const TFlowSegmentKindInfo& kind, int fluidKind) {
    return CodesFor(kind.ResultCodes, fluidKind);
}

// ---- The kinds -----------------------------------------------------------------------

TFlowSegment1::TFlowSegment1() : TFlowSegment(KindOf(1)) {}
// The base class is chosen here, apart from the table. Sharing RadialResults does not imply a
// common base: kind 2 is semilog radial, while kind 3 is bounded radial.
TFlowSegment2::TFlowSegment2() : TSemilogRadialSegment(KindOf(2)) {}
TFlowSegment3::TFlowSegment3() : TBoundedRadialSegment(KindOf(3)) {}
TFlowSegment4::TFlowSegment4() : TBoundedRadialSegment(KindOf(4)) {}
TFlowSegment5::TFlowSegment5() : TFlowSegment(KindOf(5)) {}
TFlowSegment6::TFlowSegment6() : TFlowSegment(KindOf(6)) {}
TFlowSegment7::TFlowSegment7() : TBoundaryDominatedSegment(KindOf(7)) {}
TFlowSegment8::TFlowSegment8() : TBoundaryDominatedSegment(KindOf(8)) {}
TFlowSegment9::TFlowSegment9() : TSemilogRadialSegment(KindOf(9)) {}
TFlowSegment10::TFlowSegment10() : TSemilogRadialSegment(KindOf(10)) {}
TFlowSegment11::TFlowSegment11() : TSemilogRadialSegment(KindOf(11)) {}
TFlowSegment12::TFlowSegment12() : TFlowSegment(KindOf(12)) {}
TFlowSegment13::TFlowSegment13() : TSemilogRadialSegment(KindOf(13)) {}
TFlowSegment14::TFlowSegment14() : TFlowSegment(KindOf(14)) {}
TFlowSegment15::TFlowSegment15() : TFlowSegment(KindOf(15)) {}
TFlowSegment17::TFlowSegment17() : TSemilogRadialSegment(KindOf(17)) {}
TFlowSegment18::TFlowSegment18() : TSemilogRadialSegment(KindOf(18)) {}
TFlowSegment19::TFlowSegment19() : TFlowSegment(KindOf(19)) {}
TFlowSegment20::TFlowSegment20() : TFlowSegment(KindOf(20)) {}
TFlowSegment21::TFlowSegment21() : TFlowSegment(KindOf(21)) {}
TFlowSegment22::TFlowSegment22() : TBoundedRadialSegment(KindOf(22)) {}
TFlowSegment23::TFlowSegment23() : TBoundedRadialSegment(KindOf(23)) {}
TFlowSegment24::TFlowSegment24() : TBoundedRadialSegment(KindOf(24)) {}
TFlowSegment25::TFlowSegment25() : TFlowSegment(KindOf(25)) {}
TFlowSegment26::TFlowSegment26() : TFlowSegment(KindOf(26)) {}
TFlowSegment27::TFlowSegment27() : TFlowSegment(KindOf(27)) {}
TFlowSegment29::TFlowSegment29() : TSemilogRadialSegment(KindOf(29)) {}
TFlowSegment30::TFlowSegment30() : TFlowSegment(KindOf(30)) {}
TFlowSegment31::TFlowSegment31() : TSemilogRadialSegment(KindOf(31)) {}
TFlowSegment32::TFlowSegment32() : TSemilogRadialSegment(KindOf(32)) {}

// Switches on the class number, not on the segment identifier, so the segment with identifier "28"
// is made by passing 30. A new kind needs a row in Kinds, a constructor naming that row's number
// and a case here.
std::unique_ptr<TFlowSegment> CreateFlowSegment(int classNumber, int fluidKind) {
    switch (classNumber) {
    case 1:
        return NewFlowSegment<TFlowSegment1>(fluidKind);
    case 2:
        return NewFlowSegment<TFlowSegment2>(fluidKind);
    case 3:
        return NewFlowSegment<TFlowSegment3>(fluidKind);
    case 4:
        return NewFlowSegment<TFlowSegment4>(fluidKind);
    case 5:
        return NewFlowSegment<TFlowSegment5>(fluidKind);
    case 6:
        return NewFlowSegment<TFlowSegment6>(fluidKind);
    case 7:
        return NewFlowSegment<TFlowSegment7>(fluidKind);
    case 8:
        return NewFlowSegment<TFlowSegment8>(fluidKind);
    case 9:
        return NewFlowSegment<TFlowSegment9>(fluidKind);
    case 10:
        return NewFlowSegment<TFlowSegment10>(fluidKind);
    case 11:
        return NewFlowSegment<TFlowSegment11>(fluidKind);
    case 12:
        return NewFlowSegment<TFlowSegment12>(fluidKind);
    case 13:
        return NewFlowSegment<TFlowSegment13>(fluidKind);
    case 14:
        return NewFlowSegment<TFlowSegment14>(fluidKind);
    case 15:
        return NewFlowSegment<TFlowSegment15>(fluidKind);
    case 17:
        return NewFlowSegment<TFlowSegment17>(fluidKind);
    case 18:
        return NewFlowSegment<TFlowSegment18>(fluidKind);
    case 19:
        return NewFlowSegment<TFlowSegment19>(fluidKind);
    case 20:
        return NewFlowSegment<TFlowSegment20>(fluidKind);
    case 21:
        return NewFlowSegment<TFlowSegment21>(fluidKind);
    case 22:
        return NewFlowSegment<TFlowSegment22>(fluidKind);
    case 23:
        return NewFlowSegment<TFlowSegment23>(fluidKind);
    case 24:
        return NewFlowSegment<TFlowSegment24>(fluidKind);
    case 25:
        return NewFlowSegment<TFlowSegment25>(fluidKind);
    case 26:
        return NewFlowSegment<TFlowSegment26>(fluidKind);
    case 27:
        return NewFlowSegment<TFlowSegment27>(fluidKind);
    case 29:
        return NewFlowSegment<TFlowSegment29>(fluidKind);
    case 30:
        return NewFlowSegment<TFlowSegment30>(fluidKind);
    case 31:
        return NewFlowSegment<TFlowSegment31>(fluidKind);
    case 32:
        return NewFlowSegment<TFlowSegment32>(fluidKind);
    // Numbers without a class, among them 16 and 28, give an empty pointer instead of an
    // exception, so the caller has to test the result.
    default:
        return nullptr;
    }
}

} // namespace tavix
