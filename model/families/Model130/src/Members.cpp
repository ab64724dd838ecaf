// The linear-composite fractured wells: the strips' roots and reflections that
// every member's kernel ends in, and the member table.

#include "tavix/families/Model130/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace tavix::Model130 {

using namespace families;

namespace {

// The reflection at a strip's face of its far boundary `distance` away, root f:
// +e^(-2 f d) no-flow, -e^(-2 f d) constant pressure, 0 infinite. From the
// decaying exponential only, so it stays finite for every argument; its
// complements 1 +- R without cancellation (WallReflection).
TStripReflection Reflection(TSide side, double root, double distance) {
    if (side == TSide::Infinite) {
        return {};
    }
    return WallReflection(side == TSide::NoFlow, 2.0 * root * distance);
}

// The reflection at the face of a strip of root f and thickness d behind which
// a region of root g, its flux weighted by m, has the reflection r at the
// interface (pressure and flux continuous at d):
//   R = e^(-2 f d) ((f - m g) + (f + m g) r) / ((f + m g) + (f - m g) r),
// its complements from those of e^(-2 f d) and r (which must be 1 + r and
// 1 - r themselves) as sums that do not cancel, both times the positive
// (f + m g) + (f - m g) r, which the shell does not read. With m g = 0 nothing
// crosses the interface: a no-flow wall at d.
TStripReflection InterfaceReflection(double f, double d, double mg, const TStripReflection& r) {
    const double x = 2.0 * f * d;
    if (!(mg > 0.0)) {
        return WallReflection(true, x);
    }
    const double e = std::exp(-x);
    const double below = OneLessDecay(x, e); // 1 - e
    const double a = f - mg, b = f + mg;
    // 1 + R: b (1 + e r) + a (r + e); 1 - R: b (1 - e r) + a (r - e).
    return {b * (below + e * r.OnePlus) + a * (r.OnePlus - below),
            b * (below + e * r.OneMinus) + a * (below - r.OneMinus)};
}

// The flux per unit pressure that a tip region of root a passes across the tip
// line, a (1 - E)/(1 + E): a tanh(a he) for no-flow ends, a coth(a he) at
// constant pressure, a for infinite ends (he = LD/2 - 1).
double TipFlux(double a, TSide ends, double length) {
    const TStripReflection e = Reflection(ends, a, 0.5 * length - 1.0);
    return a * e.OneMinus / e.OnePlus;
}

TKernelResult CheckEnds(TSide ends, double length) {
    if (ends == TSide::Infinite) {
        return KernelValue(0.0);
    }
    if (!std::isfinite(length) || length < 2.0) {
        return OutOfRange("the rectangle's length LD shorter than the fracture (below 2)");
    }
    if (ends == TSide::ConstantPressure && length == 2.0) {
        return OutOfRange("constant-pressure ends at the fracture tips (LD = 2)");
    }
    return KernelValue(0.0);
}

TKernelResult CheckWidth(TSide sides, double width) {
    if (sides != TSide::Infinite && !IsPositive(width)) {
        return OutOfRange("the rectangle's width WD not a positive number");
    }
    return KernelValue(0.0);
}

bool IsRatio(double eta) {
    return IsPositive(eta);
}

} // namespace

TKernelResult TwoRegionWell(double s, TSide sides, double width, const TFractureFace& face) {
    if (const TKernelResult check = CheckWidth(sides, width); !check) {
        return check;
    }
    const double f = std::sqrt(s);
    return FractureLinearFlowShell(s, f, Reflection(sides, f, 0.5 * width), face.Skin,
                                   face.Conductivity, face.Storage);
}

TKernelResult TrilinearWell(double s, TSide sides, const TTrilinear& t, const TFractureFace& face) {
    if (const TKernelResult check = CheckWidth(sides, t.Width); !check) {
        return check;
    }
    if (!IsNonNegative(t.Interface) || (sides != TSide::Infinite && t.Interface > 0.5 * t.Width)) {
        return OutOfRange("the interface dD negative or beyond the sides (above WD/2)");
    }
    if (!IsRatio(t.Diffusivity) || !IsNonNegative(t.Mobility)) {
        return OutOfRange("the outer region's eta not above 0 or M negative");
    }
    const double f1 = std::sqrt(s);
    const double f2 = std::sqrt(s / t.Diffusivity);
    const TStripReflection r2 = Reflection(sides, f2, 0.5 * t.Width - t.Interface);
    return FractureLinearFlowShell(s, f1, InterfaceReflection(f1, t.Interface, t.Mobility * f2, r2),
                                   face.Skin, face.Conductivity, face.Storage);
}

TKernelResult ThreeRegionWell(double s, TSide ends, TSide sides, const TThreeRegions& r,
                              const TFractureFace& face) {
    if (const TKernelResult check = CheckWidth(sides, r.Width); !check) {
        return check;
    }
    if (const TKernelResult check = CheckEnds(ends, r.Length); !check) {
        return check;
    }
    if (!IsRatio(r.Diffusivity) || !IsNonNegative(r.Mobility)) {
        return OutOfRange("the outer region's eta not above 0 or M negative");
    }
    const double a = std::sqrt(s / r.Diffusivity);
    const double f1 = std::sqrt(s + r.Mobility * TipFlux(a, ends, r.Length));
    return FractureLinearFlowShell(s, f1, Reflection(sides, f1, 0.5 * r.Width), face.Skin,
                                   face.Conductivity, face.Storage);
}

TKernelResult FiveRegionWell(double s, TSide ends, TSide sides, const TFiveRegions& r,
                             const TFractureFace& face) {
    if (const TKernelResult check = CheckWidth(sides, r.Width); !check) {
        return check;
    }
    if (const TKernelResult check = CheckEnds(ends, r.Length); !check) {
        return check;
    }
    if (!IsNonNegative(r.InnerWidth) ||
        (sides != TSide::Infinite && 2.0 * r.InnerWidth > r.Width)) {
        return OutOfRange("the inner strip's width w negative or beyond the sides (above WD/2)");
    }
    if (!IsRatio(r.InnerTip) || !IsRatio(r.OuterStrip) || !IsRatio(r.OuterTip) ||
        !IsNonNegative(r.InnerTipM) || !IsNonNegative(r.OuterStripM) ||
        !IsNonNegative(r.OuterTipM)) {
        return OutOfRange("a region's eta not above 0 or M negative");
    }
    const double f1 =
        std::sqrt(s + r.InnerTipM * TipFlux(std::sqrt(s / r.InnerTip), ends, r.Length));
    const double f3 = std::sqrt(s / r.OuterStrip +
                                r.OuterTipM * TipFlux(std::sqrt(s / r.OuterTip), ends, r.Length));
    const TStripReflection side = Reflection(sides, f3, 0.5 * r.Width - r.InnerWidth);
    return FractureLinearFlowShell(s, f1,
                                   InterfaceReflection(f1, r.InnerWidth, r.OuterStripM * f3, side),
                                   face.Skin, face.Conductivity, face.Storage);
}

namespace {

// ---- The member kernels ------------------------------------------------------------------
//
// In: CD, S, then the member's own entries in the order of its dimensionless
// list, FCD last. The variant: 3 x ends + sides.

TSide EndsOf(const TKernelCall& call) {
    return static_cast<TSide>(call.Spec.Kernel.Variant / 3);
}
TSide SidesOf(const TKernelCall& call) {
    return static_cast<TSide>(call.Spec.Kernel.Variant % 3);
}

TFractureFace FaceOf(const TKernelCall& call) {
    return {.Storage = call.In[0], .Skin = call.In[1], .Conductivity = call.In.back()};
}

// In: CD, S, [WD], FCD.
TKernelResult TwoRegionKernel(double s, const TKernelCall& call) {
    const TSide sides = SidesOf(call);
    return TwoRegionWell(s, sides, sides == TSide::Infinite ? 0.0 : call.In[2], FaceOf(call));
}

// In: CD, S, [WD], dD, eta, M, FCD.
TKernelResult TrilinearKernel(double s, const TKernelCall& call) {
    const TSide sides = SidesOf(call);
    std::size_t i = 2;
    TTrilinear t;
    if (sides != TSide::Infinite) {
        t.Width = call.In[i++];
    }
    t.Interface = call.In[i++];
    t.Diffusivity = call.In[i++];
    t.Mobility = call.In[i];
    return TrilinearWell(s, sides, t, FaceOf(call));
}

// In: CD, S, [WD], [LD], eta, M, FCD.
TKernelResult ThreeRegionKernel(double s, const TKernelCall& call) {
    const TSide ends = EndsOf(call), sides = SidesOf(call);
    std::size_t i = 2;
    TThreeRegions r;
    if (sides != TSide::Infinite) {
        r.Width = call.In[i++];
    }
    if (ends != TSide::Infinite) {
        r.Length = call.In[i++];
    }
    r.Diffusivity = call.In[i++];
    r.Mobility = call.In[i];
    return ThreeRegionWell(s, ends, sides, r, FaceOf(call));
}

// In: CD, S, [WD], w, [LD], eta4, eta2, eta3, M4, M2, M3, FCD.
TKernelResult FiveRegionKernel(double s, const TKernelCall& call) {
    const TSide ends = EndsOf(call), sides = SidesOf(call);
    std::size_t i = 2;
    TFiveRegions r;
    if (sides != TSide::Infinite) {
        r.Width = call.In[i++];
    }
    r.InnerWidth = call.In[i++];
    if (ends != TSide::Infinite) {
        r.Length = call.In[i++];
    }
    r.OuterTip = call.In[i++];
    r.InnerTip = call.In[i++];
    r.OuterStrip = call.In[i++];
    r.OuterTipM = call.In[i++];
    r.InnerTipM = call.In[i++];
    r.OuterStripM = call.In[i];
    return FiveRegionWell(s, ends, sides, r, FaceOf(call));
}

// ---- Lists -------------------------------------------------------------------------------
//
// A member's lists, inputs, conversions and fit keys are built here from its
// kind, boundaries, storage and the codes it names its entries by, into
// fixed-size arrays of a table that the rows point into.

enum class TRegions : unsigned char { Two, Trilinear, Three, Five };
enum class TStore : unsigned char { Constant, F, H };

// The codes a few members name two entries by (kept as documents store them).
enum class TQuirk : unsigned char {
    None,
    SwappedRatios, // eta and M as "37.27", "37.29" in the fit list, "37.21", "37.22" dimensionless
    DimSkin167,    // the dimensionless skin under "16.7"
    Skins172And167 // the fit skin under "17.2", the dimensionless one under "16.7"
};

struct TMemberDef {
    std::string_view Class;
    TRegions Regions;
    TSide Ends;
    TSide Sides;
    TStore Store = TStore::Constant;
    TQuirk Quirk = TQuirk::None;
};

constexpr std::size_t MaxEntries = 16;

struct TLayout {
    std::array<TListEntry, MaxEntries> Dim{};
    std::array<std::string_view, MaxEntries> Inputs{};
    std::array<TConversionRule, MaxEntries> Rules{};
    std::array<TKeyOverride, MaxEntries> Keys{};
    std::size_t DimCount = 0, InputCount = 0, RuleCount = 0, KeyCount = 0;

    // One entry: its fit code and key (empty: the code's own), its dimensionless
    // entry, its conversion, and whether the kernel reads it.
    constexpr void Add(std::string_view fit, std::string_view fitKey, TListEntry dim,
                       TConversion kind, bool input = true, std::string_view with = {}) {
        Dim[DimCount++] = dim;
        if (input) {
            Inputs[InputCount++] = dim.Code;
        }
        Rules[RuleCount++] = {.Kind = kind, .From = fit, .To = dim.Code, .Over = with};
        if (!fitKey.empty()) {
            Keys[KeyCount++] = {fit, fitKey};
        }
    }
};

constexpr TListEntry Entry(std::string_view code, double value, TDomain domain,
                           std::string_view label, std::string_view key = {}) {
    return {.Code = code, .Default = value, .Domain = domain, .Label = label, .Key = key};
}

constexpr auto Pos = TDomain::Positive;
constexpr auto NonNeg = TDomain::NonNegative;
constexpr auto Copy = TConversion::Copy;
constexpr auto Len = TConversion::Length;

constexpr TLayout LayoutOf(const TMemberDef& m) {
    TLayout l;
    const bool changing = m.Store != TStore::Constant;
    const bool width = m.Sides != TSide::Infinite;
    const bool length = m.Ends != TSide::Infinite;
    l.Add("17.1", {}, Entry("17.1", 1.0, NonNeg, "CD", "9.1"), TConversion::Storage);
    // The skin: the fracture-face skin of the shell, whatever its code.
    const bool fit172 = m.Regions == TRegions::Trilinear || m.Quirk == TQuirk::Skins172And167;
    const bool dim167 = m.Quirk == TQuirk::DimSkin167 || m.Quirk == TQuirk::Skins172And167;
    l.Add(fit172 ? "17.2" : "16.7", fit172 ? "16.7" : "",
          FaceSkinEntry(dim167 ? "16.7" : "17.2", 0.2, "S", "16.7"), Copy);
    if (changing) {
        l.Add("21.5", {}, Entry("60.8", 0.1, Pos, "CaD"), TConversion::Storage, false);
        l.Add("21.4", {}, Entry("60.9", 1.0, NonNeg, "alphaD"), TConversion::StorageTime, false);
    }
    l.Add("37.24", {}, Entry("37.24", 50.0, Pos, "xf"), Copy, false);
    const auto addWidth = [&l] {
        l.Add("37.31", "37.31@W", Entry("37.31", 10.0, Pos, "WD", "37.31@WD"), Len);
    };
    const auto addLength = [&l] {
        l.Add("37.30", "37.30@L", Entry("37.30", 10.0, Pos, "LD", "37.30@LD"), Len);
    };
    const auto addRatio = [&l](std::string_view fit, std::string_view dim, double value,
                               std::string_view label, std::string_view key, bool mobility) {
        l.Add(fit, key, Entry(dim, value, mobility ? NonNeg : Pos, label, key), Copy);
    };
    switch (m.Regions) {
    case TRegions::Two:
        if (width) {
            addWidth();
        }
        break;
    case TRegions::Trilinear:
        if (width) {
            addWidth();
        }
        l.Add("37.25", "37.25@d", Entry("37.25", 1.0, NonNeg, "dD", "37.25@dD"), Len);
        addRatio("37.27", "37.27", 0.5, "eta", "37.21@eta", false);
        addRatio("37.29", "37.29", 0.5, "M", "37.22@M", true);
        break;
    case TRegions::Three: {
        if (width) {
            addWidth();
        }
        if (length) {
            addLength();
        }
        const bool swapped = m.Quirk == TQuirk::SwappedRatios;
        addRatio(swapped ? "37.27" : "37.21", swapped ? "37.21" : "37.27", 2.0, "eta", "37.21@eta",
                 false);
        addRatio(swapped ? "37.29" : "37.22", swapped ? "37.22" : "37.29", 0.5, "M", "37.22@M",
                 true);
        break;
    }
    case TRegions::Five:
        if (width) {
            addWidth();
        }
        l.Add("37.25", "37.25@w", Entry("37.25", 1.0, NonNeg, "wD", "37.25@wD"), Len);
        if (length) {
            addLength();
        }
        // eta4 = eta3 eta43: the fit's outer tip region on the outer strip, the
        // dimensionless one on the inner strip.
        l.Add("37.34", "37.34@eta43", Entry("37.26", 1.0, Pos, "eta4", "37.26@eta4"),
              TConversion::Product, true, "37.27");
        addRatio("37.21", "37.21", 2.0, "eta2", "37.21@eta2", false);
        addRatio("37.27", "37.27", 0.5, "eta3", "37.27@eta3", false);
        addRatio("37.28", "37.28", 1.0, "M4", "37.28@M4", true);
        addRatio("37.22", "37.22", 0.5, "M2", "37.22@M2", true);
        addRatio("37.29", "37.29", 0.5, "M3", "37.29@M3", true);
        break;
    }
    l.Add("37.23", {}, Entry("37.23", 10.0, Pos, "FCD", "52.3"), TConversion::Conductivity);
    return l;
}

constexpr auto NF = TSide::NoFlow;
constexpr auto CP = TSide::ConstantPressure;
constexpr auto Inf = TSide::Infinite;

// The members by their ends and sides (code's sides letter: A NF NF, B CP CP,
// C NF CP, D CP NF, E NF Inf, F CP Inf, G Inf NF, H Inf CP, I Inf Inf; the
// two-region members' sides are the first of the pair, their ends closed).
struct TBase {
    std::string_view Class;
    TRegions Regions;
    TSide Ends;
    TSide Sides;
};
constexpr TBase Bases[] = {
    {"TModelC9", TRegions::Two, NF, NF},       {"TModelC1", TRegions::Two, NF, CP},
    {"TModelC17", TRegions::Two, NF, Inf},     {"TModelC13", TRegions::Trilinear, NF, NF},
    {"TModelC5", TRegions::Trilinear, NF, CP}, {"TModelC21", TRegions::Trilinear, NF, Inf},
    {"TModelC12", TRegions::Three, NF, NF},    {"TModelC3", TRegions::Three, CP, CP},
    {"TModelC4", TRegions::Three, NF, CP},     {"TModelC11", TRegions::Three, CP, NF},
    {"TModelC20", TRegions::Three, NF, Inf},   {"TModelC19", TRegions::Three, CP, Inf},
    {"TModelC10", TRegions::Three, Inf, NF},   {"TModelC2", TRegions::Three, Inf, CP},
    {"TModelC18", TRegions::Three, Inf, Inf},  {"TModelC16", TRegions::Five, NF, NF},
    {"TModelC7", TRegions::Five, CP, CP},      {"TModelC8", TRegions::Five, NF, CP},
    {"TModelC15", TRegions::Five, CP, NF},     {"TModelC24", TRegions::Five, NF, Inf},
    {"TModelC23", TRegions::Five, CP, Inf},    {"TModelC14", TRegions::Five, Inf, NF},
    {"TModelC6", TRegions::Five, Inf, CP},     {"TModelC22", TRegions::Five, Inf, Inf},
};
constexpr std::size_t BaseCount = std::size(Bases);
constexpr std::size_t TwinBases = BaseCount - 3; // the tri-linear members have no twins
constexpr std::size_t RowCount = BaseCount + 2 * TwinBases;

// The twins' class names: the base's with F or H.
constexpr std::array<std::array<char, 16>, 2 * BaseCount> TwinNames = [] {
    std::array<std::array<char, 16>, 2 * BaseCount> names{};
    for (std::size_t i = 0; i < BaseCount; ++i) {
        for (std::size_t k = 0; k < 2; ++k) {
            std::array<char, 16>& name = names[2 * i + k];
            const std::string_view base = Bases[i].Class;
            for (std::size_t c = 0; c < base.size(); ++c) {
                name[c] = base[c];
            }
            name[base.size()] = k == 0 ? 'F' : 'H';
        }
    }
    return names;
}();

constexpr std::string_view TwinName(std::size_t base, TStore store) {
    const std::array<char, 16>& name = TwinNames[2 * base + (store == TStore::F ? 0 : 1)];
    return {name.data(), Bases[base].Class.size() + 1};
}

constexpr TQuirk QuirkOf(std::string_view cls) {
    if (cls == "TModelC2" || cls == "TModelC4F") {
        return TQuirk::SwappedRatios;
    }
    if (cls == "TModelC7F") {
        return TQuirk::DimSkin167;
    }
    if (cls == "TModelC20F") {
        return TQuirk::Skins172And167;
    }
    return TQuirk::None;
}

constexpr std::array<TMemberDef, RowCount> Defs = [] {
    std::array<TMemberDef, RowCount> defs{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < BaseCount; ++i) {
        const TBase& b = Bases[i];
        defs[n++] = {b.Class, b.Regions, b.Ends, b.Sides, TStore::Constant, QuirkOf(b.Class)};
        if (b.Regions == TRegions::Trilinear) {
            continue;
        }
        for (TStore store : {TStore::F, TStore::H}) {
            const std::string_view cls = TwinName(i, store);
            defs[n++] = {cls, b.Regions, b.Ends, b.Sides, store, QuirkOf(cls)};
        }
    }
    return defs;
}();

constexpr std::array<TLayout, RowCount> Layouts = [] {
    std::array<TLayout, RowCount> layouts{};
    for (std::size_t i = 0; i < RowCount; ++i) {
        layouts[i] = LayoutOf(Defs[i]);
    }
    return layouts;
}();

// ---- Rows --------------------------------------------------------------------------------

constexpr int StorageSegment[] = {1};
// The tri-linear members and the three-region TModelC20 (and its twins, which
// offer their base member's segments) add the vertical radial, linear and
// pseudo-radial segments.
constexpr int WithRadialSegments[] = {1, 25, 26, 27};
constexpr std::string_view EarlyLateInputs[] = {"17.1", "60.8", "60.9"};
constexpr std::string_view WidthCode[] = {"37.31"};
constexpr std::string_view LengthCode[] = {"37.30"};
constexpr std::string_view BothCodes[] = {"37.31", "37.30"};

constexpr char SideLetter(TSide side) {
    return side == TSide::NoFlow ? 'N' : side == TSide::ConstantPressure ? 'P' : 'I';
}
constexpr std::array<std::array<char, 2>, 9> SideTexts = [] {
    std::array<std::array<char, 2>, 9> texts{};
    for (int e = 0; e < 3; ++e) {
        for (int s = 0; s < 3; ++s) {
            texts[3 * e + s] = {SideLetter(static_cast<TSide>(e)),
                                SideLetter(static_cast<TSide>(s))};
        }
    }
    return texts;
}();

constexpr std::string_view KindOf(TRegions regions) {
    switch (regions) {
    case TRegions::Two:
        return "two-region linear composite fracture";
    case TRegions::Trilinear:
        return "tri-linear fracture";
    case TRegions::Three:
        return "three-region linear composite fracture";
    case TRegions::Five:
        return "five-region linear composite fracture";
    }
    return {};
}

constexpr std::string_view InfiniteSiblingOf(const TMemberDef& m) {
    const std::string_view names[4][3] = {{"TModelC17", "TModelC17F", "TModelC17H"},
                                          {"TModelC21", "TModelC21", "TModelC21"},
                                          {"TModelC18", "TModelC18F", "TModelC18H"},
                                          {"TModelC22", "TModelC22F", "TModelC22H"}};
    return names[static_cast<int>(m.Regions)][static_cast<int>(m.Store)];
}

constexpr TMemberSpec Row(const TMemberDef& m, const TLayout& l) {
    TMemberSpec spec{.ClassName = m.Class, .Kind = KindOf(m.Regions)};
    spec.FluidKindPermeability = true;
    spec.FitKeys = {l.Keys.data(), l.KeyCount};
    spec.Dimensionless.Parts[0] = {l.Dim.data(), l.DimCount};
    spec.Skin = l.Dim[1].Code;
    spec.Length = {"37.24"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"37.24"}};
    spec.Conversion = {l.Rules.data(), l.RuleCount};
    const int variant = 3 * static_cast<int>(m.Ends) + static_cast<int>(m.Sides);
    const TLaplaceKernel kernels[] = {&TwoRegionKernel, &TrilinearKernel, &ThreeRegionKernel,
                                      &FiveRegionKernel};
    spec.Kernel = {.Laplace = kernels[static_cast<int>(m.Regions)],
                   .Inputs = {l.Inputs.data(), l.InputCount},
                   .Variant = variant};
    const bool radial = m.Regions == TRegions::Trilinear ||
                        (m.Regions == TRegions::Three && m.Ends == NF && m.Sides == Inf);
    spec.Segments =
        radial ? std::span<const int>(WithRadialSegments) : std::span<const int>(StorageSegment);

    // The boundary: the rectangle's ends (beyond the tips) and sides (parallel to
    // the fracture), 'N', 'P' or 'I' (infinite), in that order. The two-region
    // and tri-linear members are closed at the tips and have no length.
    const bool atTips = m.Regions == TRegions::Two || m.Regions == TRegions::Trilinear;
    const bool width = m.Sides != Inf, length = !atTips && m.Ends != Inf;
    const bool finiteEnds = atTips || length;
    spec.Boundary = {.Geometry = width && finiteEnds   ? TGeometry::Rectangle
                                 : width || finiteEnds ? TGeometry::Channel
                                                       : TGeometry::Infinite,
                     .Sides = {SideTexts[variant].data(), 2},
                     .Codes = width && length ? std::span<const std::string_view>(BothCodes)
                              : width         ? std::span<const std::string_view>(WidthCode)
                              : length        ? std::span<const std::string_view>(LengthCode)
                                              : std::span<const std::string_view>(),
                     .Placement = TPlacement::InKernel};
    if (width || length) {
        spec.Invariants.InfiniteSibling = InfiniteSiblingOf(m);
    }
    // Late: a constant-pressure boundary holds the pressure; all closed, the
    // pseudo-steady state; one pair infinite, linear flow along the open
    // direction; both infinite, the quarter slope of the strips' bilinear flow.
    if (m.Ends == CP || m.Sides == CP) {
        spec.Invariants.Late = TLate::LevelsOff;
        // Eight terms overshoot where the pressure turns to its steady level.
        spec.StehfestTerms = 12;
    } else if (width && finiteEnds) {
        spec.Invariants.Late = TLate::UnitSlope;
    } else if (width || finiteEnds) {
        spec.Invariants.Late = TLate::HalfSlope;
    }
    if (m.Store != TStore::Constant) {
        const TStorageKind kind = m.Store == TStore::F ? TStorageKind::F : TStorageKind::H;
        spec.Storage = EarlyLateStorageLaw(kind, EarlyLateInputs);
        spec.StehfestTerms = 12;
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // the default CaD is below CD
        spec.Invariants.ConstantStorageSibling = m.Class.substr(0, m.Class.size() - 1);
    }
    return spec;
}

constexpr std::array<TMemberSpec, RowCount> Members = [] {
    std::array<TMemberSpec, RowCount> rows{};
    for (std::size_t i = 0; i < RowCount; ++i) {
        rows[i] = Row(Defs[i], Layouts[i]);
    }
    return rows;
}();

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::Model130
