#include "tavix/families/common/DescriptorRows.h"

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/model/ModelTable.h"
#include "tavix/model/PythonModelId.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace tavix::families {

namespace {

// ---- The lists ------------------------------------------------------------------------------

constexpr TListEntry CD = {
    .Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry Skin = {.Code = "17.2", .Default = 0.0, .Label = "S"};
constexpr TListEntry HeadC[] = {CD, Skin};
constexpr TListEntry HeadN[] = {Skin};
// The early storage half the late one: a storage change that the Python road's
// eight Stehfest terms follow.
constexpr TListEntry HeadFH[] = {
    CD,
    Skin,
    {.Code = "60.8", .Default = 50.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "alphaD"}};

// The zones beyond the well's, 3 entries each: the defaults show each zone's
// radial flow within the type-curve times (late derivative 0.5/M of the last).
constexpr TListEntry ZoneEntries[] = {
    {.Code = "18.4",
     .Default = 30.0,
     .Domain = TDomain::AboveOne,
     .Label = "R1D",
     .Key = "18.4@rD"},
    {.Code = "50.9", .Default = 0.5, .Domain = TDomain::Positive, .Label = "M2"},
    {.Code = "25.6",
     .Default = 0.5,
     .Domain = TDomain::Positive,
     .Label = "eta2",
     .Key = "25.6@eta2"},
    {.Code = "18.4",
     .Default = 100.0,
     .Domain = TDomain::AboveOne,
     .Label = "R2D",
     .Key = "18.4@R2D"},
    {.Code = "37.22",
     .Default = 0.25,
     .Domain = TDomain::Positive,
     .Label = "M3",
     .Key = "37.22@M3"},
    {.Code = "60.7", .Default = 0.5, .Domain = TDomain::Positive, .Label = "eta3"},
    {.Code = "18.4",
     .Default = 300.0,
     .Domain = TDomain::AboveOne,
     .Label = "R3D",
     .Key = "18.4@R3D"},
    {.Code = "58.9", .Default = 0.4, .Domain = TDomain::Positive, .Label = "M4"},
    {.Code = "60.10", .Default = 0.8, .Domain = TDomain::Positive, .Label = "eta4"},
};
constexpr std::string_view ZoneAddresses[] = {"18.4", "50.9",   "25.6", "18.4#2", "37.22",
                                              "60.7", "18.4#3", "58.9", "60.10"};

constexpr TListEntry CircleEntry[] = {
    {.Code = "9.8", .Default = 1000.0, .Domain = TDomain::AboveOne, .Label = "reD"}};
// A square of 400 well radii with the well off its centre.
constexpr TListEntry SideEntries[] = {DistanceEntry("9.4", 150.0), DistanceEntry("9.5", 200.0),
                                      DistanceEntry("9.6", 250.0), DistanceEntry("9.7", 200.0)};
constexpr std::string_view SideAddresses[] = {"9.4", "9.5", "9.6", "9.7"};
constexpr std::string_view CircleAddress[] = {"9.8"};
constexpr int Segments[] = {1};

// The faces' words of the partially penetrating wells (both no-flow, both at
// constant pressure, the bottom alone, the top alone).
constexpr std::string_view PartialFaceWords[] = {
    "no-flow top and bottom", "gas cap and bottom water", "bottom water", "gas cap"};

// ---- The kernel's layout, in the row's kernel variant ------------------------------------

enum : int {
    ZonesMask = 0x7,
    HasStorage = 1 << 3,
    OwnShift = 4,
    OwnMask = 0xF << OwnShift,
    TopOpen = 1 << 8,
    BottomOpen = 1 << 9,
    OuterShift = 10, // 0 none, 1 closed circle, 2 constant-pressure circle, 3 rectangle
};

int LayoutOf(const TDescriptorModel& m, std::size_t own) {
    const int outer = !m.Sides.empty()                              ? 3
                      : m.Outer == TOuterBoundary::Closed           ? 1
                      : m.Outer == TOuterBoundary::ConstantPressure ? 2
                                                                    : 0;
    return m.Zones | (m.Storage == TStorageKey::None ? 0 : HasStorage) |
           static_cast<int>(own << OwnShift) | (m.Top == TFace::ConstantPressure ? TopOpen : 0) |
           (m.Bottom == TFace::ConstantPressure ? BottomOpen : 0) | (outer << OuterShift);
}

// ---- Reading an identifier -------------------------------------------------------------------

[[noreturn]] void Refuse(std::string_view cls, const std::string& why) {
    throw std::logic_error(std::string(cls) + ": " + why);
}

TWellBlock BlockOf(std::string_view well, std::string_view cls) {
    static constexpr std::pair<std::string_view, TWellBlock> Blocks[] = {
        {"V___", TWellBlock::Vertical},         {"VF_F", TWellBlock::FiniteFracture},
        {"VF_I", TWellBlock::InfiniteFracture}, {"VF_U", TWellBlock::UniformFracture},
        {"V_L_", TWellBlock::Partial},          {"VFLF", TWellBlock::PartialFinite},
        {"VFLI", TWellBlock::PartialInfinite},  {"VFLU", TWellBlock::PartialUniform}};
    for (const auto& [name, block] : Blocks) {
        if (name == well) {
            return block;
        }
    }
    Refuse(cls, "the well block " + std::string(well) + " is not a vertical well's");
}

TFace FaceOf(char letter) {
    return letter == 'P' ? TFace::ConstantPressure : TFace::NoFlow;
}

// ---- Storage of the rows' lists ------------------------------------------------------------

// The lists the rows point into, kept for the program's life.
struct TArena {
    std::mutex Mutex;
    std::deque<std::vector<std::string_view>> Codes;
    std::deque<std::vector<TConversionRule>> Rules;
    std::deque<std::vector<TKeyOverride>> Keys;
    std::deque<std::string> Texts;
};

TArena& Arena() {
    static TArena arena;
    return arena;
}

template <class T>
std::span<const T> Keep(std::deque<std::vector<T>>& store, std::vector<T> items) {
    return store.emplace_back(std::move(items));
}

std::string_view KeepText(std::string text) {
    return Arena().Texts.emplace_back(std::move(text));
}

// ---- Composing a row -----------------------------------------------------------------------

constexpr std::string_view ZoneWords[] = {"", "two zones", "three zones", "four zones"};

std::string_view FacesWords(const TDescriptorModel& m, const TDescriptorWell& well) {
    const bool top = m.Top == TFace::ConstantPressure;
    const bool bottom = m.Bottom == TFace::ConstantPressure;
    const std::span<const std::string_view> words =
        well.FaceWords.size() == 4 ? well.FaceWords : std::span(PartialFaceWords);
    return words[top && bottom ? 1 : bottom ? 2 : top ? 3 : 0];
}

std::string KindOf(const TDescriptorModel& m, const TDescriptorWell& well) {
    std::string kind(well.Kind);
    const auto add = [&kind](std::string_view words) {
        if (!words.empty()) {
            kind += (kind.empty() ? "" : ", ") + std::string(words);
        }
    };
    add(m.Zones == 1 && m.Well == TWellBlock::Vertical && m.Sides.empty() ? "one zone"
                                                                          : ZoneWords[m.Zones - 1]);
    if (IsPartiallyOpen(m.Well)) {
        add(FacesWords(m, well));
    }
    return kind;
}

// The name keys of fit codes whose role here is not their own name's: a zone's
// radius under a code named for an outer circle ("10.1", and "60.4" of the
// fractured wells' circles), the outer circle's radius under a code named for
// a zone's.
std::string_view ZoneRadiusKey(std::string_view code) {
    return code == "10.1" ? "10.1@Rzone" : code == "60.4" ? "60.4@Rzone" : std::string_view{};
}

std::string_view OuterRadiusKey(std::string_view code) {
    return code == "60.37"  ? "60.37@re"
           : code == "60.5" ? "60.5@re"
           : code == "60.6" ? "60.6@re"
                            : std::string_view{};
}

// How a row's fit list divides: the head (one leading code, two for a partly
// open well, then the skin, the storage and the changing storage's two), the
// well block's own codes, three a zone after the first, and the outer
// boundary's.
struct TRowShape {
    bool Partial;
    bool Storage;
    bool Changing;
    std::size_t Head;
    std::size_t Zones;
    std::size_t Outer;
};

// The row's shape, refused where the fit list or the identifier does not fit
// the well block (checked to be there first).
TRowShape ShapeOf(const TDescriptorClass& cls, const TDescriptorModel& m,
                  std::span<const std::string_view> fit) {
    const TDescriptorWell& well = *cls.Well;
    TRowShape shape{};
    shape.Partial = IsPartiallyOpen(m.Well);
    shape.Storage = m.Storage != TStorageKey::None;
    shape.Changing = m.Storage == TStorageKey::ChangingF || m.Storage == TStorageKey::ChangingH;
    shape.Head = (shape.Partial ? 2 : 1) + 1 + (shape.Storage ? 1 : 0) + (shape.Changing ? 2 : 0);
    const std::size_t own = well.Own.size();
    shape.Zones = 3 * static_cast<std::size_t>(m.Zones - 1);
    shape.Outer = !m.Sides.empty() ? 4 : m.Outer != TOuterBoundary::Infinite ? 1 : 0;
    const std::size_t codes = shape.Head + own + shape.Zones + shape.Outer;
    if (fit.size() != codes) {
        Refuse(cls.ClassName, "the fit list has " + std::to_string(fit.size()) + " codes where " +
                                  "its identifier and well block take " + std::to_string(codes));
    }
    if (m.Zones < 1 || m.Zones > well.MaxZones || (!m.Sides.empty() && m.Zones != 1) ||
        well.OwnEntries.size() > 15 || well.Lists->Zones.size() < shape.Zones) {
        Refuse(cls.ClassName, "no row for this identifier's zones and boundary");
    }
    return shape;
}

// The conversions, role by role along the fit list, and the names of codes of
// another meaning.
void AddConversions(const TDescriptorWell& well, std::span<const std::string_view> fit,
                    const TRowShape& shape, TMemberSpec& spec) {
    std::vector<TConversionRule> rules;
    std::vector<TKeyOverride> keys;
    std::size_t at = shape.Partial ? 2 : 1;
    rules.push_back({TConversion::Copy, fit[at++], "17.2"});
    if (shape.Storage) {
        rules.push_back({TConversion::Storage, fit[at++], "9.1"});
    }
    if (shape.Changing) {
        rules.push_back({TConversion::Copy, fit[at++], "60.8"});
        rules.push_back({TConversion::Copy, fit[at++], "60.9"});
    }
    for (const TDescriptorOwnRule& rule : well.Own) {
        if (!rule.To.empty()) {
            rules.push_back({rule.Kind, fit[at], rule.To, rule.OneWay});
        }
        ++at;
    }
    for (std::size_t i = 0; i < shape.Zones; ++i, ++at) {
        const bool radius = i % 3 == 0;
        rules.push_back(
            {radius ? TConversion::Length : TConversion::Copy, fit[at], ZoneAddresses[i]});
        const std::string_view key = radius               ? ZoneRadiusKey(fit[at])
                                     : fit[at] == "37.22" ? std::string_view("37.22@M3")
                                                          : std::string_view{};
        if (!key.empty()) {
            keys.push_back({fit[at], key});
        }
    }
    const std::size_t outer = shape.Outer;
    for (std::size_t i = 0; i < outer; ++i, ++at) {
        rules.push_back({TConversion::Length, fit[at], outer == 1 ? "9.8" : SideAddresses[i]});
        if (outer == 1 && !OuterRadiusKey(fit[at]).empty()) {
            keys.push_back({fit[at], OuterRadiusKey(fit[at])});
        }
    }
    spec.Conversion = Keep(Arena().Rules, std::move(rules));
    spec.FitKeys = Keep(Arena().Keys, std::move(keys));
}

// The kernel: every entry but the storage law's, in the list's order (a code
// met again under its numbered address), and the storage law.
void AddKernelAndStorage(const TDescriptorClass& cls, const TDescriptorModel& m,
                         const TRowShape& shape, TMemberSpec& spec) {
    const TDescriptorWell& well = *cls.Well;
    std::vector<std::string_view> inputs;
    for (const auto& part : spec.Dimensionless.Parts) {
        for (const TListEntry& entry : part) {
            if (entry.Code == "60.8" || entry.Code == "60.9") {
                continue;
            }
            int seen = 0;
            for (const std::string_view address : inputs) {
                seen += ParseAddress(address).Code == entry.Code ? 1 : 0;
            }
            inputs.push_back(seen == 0 ? entry.Code : KeepText(AddressOf(entry.Code, seen + 1)));
        }
    }
    spec.Kernel = {.Laplace = well.Kernel,
                   .Inputs = Keep(Arena().Codes, std::move(inputs)),
                   .Variant = LayoutOf(m, well.OwnEntries.size())};
    if (shape.Changing) {
        const TStorageKind kind =
            m.Storage == TStorageKey::ChangingF ? TStorageKind::F : TStorageKind::H;
        spec.Storage = EarlyLateStorageLaw(kind, ChangingStorageInputs);
        spec.Invariants.EarlyStorage = "60.8";
        // An early storage below the late one: the pressure humps as the
        // wellbore takes up the larger volume.
        spec.Invariants.Humps = well.Lists->Changing[2].Default < well.Lists->Changing[0].Default;
        spec.Invariants.ConstantStorageSibling = cls.ConstantStorageSibling;
    } else {
        spec.Storage.Key = m.Storage;
        spec.Invariants.NoStorage = !shape.Storage;
    }
}

// The boundary and the late behaviour.
void AddBoundaryAndLate(const TDescriptorClass& cls, const TDescriptorModel& m,
                        const TRowShape& shape, TMemberSpec& spec) {
    if (!m.Sides.empty()) {
        spec.Boundary = {.Geometry = TGeometry::Rectangle,
                         .Sides = KeepText(m.Sides),
                         .Codes = SideAddresses,
                         .Placement = TPlacement::Coupled,
                         .Field = &RowLatticeField};
    } else if (shape.Outer == 1) {
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = m.Outer == TOuterBoundary::Closed ? "N" : "P",
                         .Codes = CircleAddress,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.InfiniteSibling = cls.InfiniteSibling;
    }
    const bool open = m.Top == TFace::ConstantPressure || m.Bottom == TFace::ConstantPressure ||
                      m.Outer == TOuterBoundary::ConstantPressure ||
                      m.Sides.find('P') != std::string::npos;
    spec.Invariants.Late = open                                ? TLate::LevelsOff
                           : m.Outer == TOuterBoundary::Closed ? TLate::UnitSlope
                           : !m.Sides.empty()                  ? TLate::UnitSlope
                                                               : TLate::Radial;
    // The last zone's mobility ratio sets the late derivative.
    const std::size_t zones = shape.Zones;
    spec.Invariants.DerivativeLevel =
        0.5 / (zones == 0 ? 1.0 : cls.Well->Lists->Zones[zones - 2].Default);
}

TMemberSpec Compose(const TDescriptorClass& cls, const TModelTableEntry& row,
                    const TDescriptorModel& m) {
    if (cls.Well == nullptr || cls.Well->Lists == nullptr) {
        Refuse(cls.ClassName, "no well block");
    }
    if (cls.Well->LengthOwn >= static_cast<int>(cls.Well->Own.size())) {
        Refuse(cls.ClassName, "the well block's length is not one of its own codes");
    }
    const std::vector<std::string_view> fit = ModelTableParamCodes(row);
    const TRowShape shape = ShapeOf(cls, m, fit);
    const TDescriptorWell& well = *cls.Well;
    const TDescriptorLists& lists = *well.Lists;

    TMemberSpec spec{.ClassName = cls.ClassName};
    spec.DefineParams = cls.Form;
    spec.Kind = KeepText(KindOf(m, well));
    spec.Segments = Segments;
    if (well.LengthOwn >= 0) {
        // Distances, storage and time on the block's own length.
        const std::string_view length = fit[shape.Head + static_cast<std::size_t>(well.LengthOwn)];
        spec.Length = {.Code = length};
        spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {length, {}}};
    }

    // The lists.
    spec.Dimensionless.Parts[0] = !shape.Storage   ? lists.NoStorage
                                  : shape.Changing ? lists.Changing
                                                   : lists.Storage;
    spec.Dimensionless.Parts[1] = well.OwnEntries;
    spec.Dimensionless.Parts[2] = lists.Zones.first(shape.Zones);
    spec.Dimensionless.Parts[3] = !m.Sides.empty()   ? std::span<const TListEntry>(SideEntries)
                                  : shape.Outer == 1 ? lists.Circle
                                                     : std::span<const TListEntry>();

    AddConversions(well, fit, shape, spec);
    AddKernelAndStorage(cls, m, shape, spec);
    AddBoundaryAndLate(cls, m, shape, spec);
    return spec;
}

} // namespace

constinit const TDescriptorLists WellRadiusLists = {.Storage = HeadC,
                                                    .NoStorage = HeadN,
                                                    .Changing = HeadFH,
                                                    .Zones = ZoneEntries,
                                                    .Circle = CircleEntry};

TDescriptorModel ReadDescriptorModel(const TModelTableEntry& row) {
    const std::string_view ids = row.PythonModelId;
    const std::string_view first = ids.substr(0, ids.find('|'));
    if (first.empty()) {
        Refuse(row.ClassName, "no Python identifier");
    }
    const std::optional<TPythonModelId> id = ParsePythonModelId(first);
    if (!id) {
        Refuse(row.ClassName, "the identifier " + std::string(first) + " does not parse");
    }
    TDescriptorModel m;
    m.Well = BlockOf(id->Well, row.ClassName);
    switch (id->Storage) {
    case 'F':
        m.Storage = TStorageKey::ChangingF;
        break;
    case 'H':
        m.Storage = TStorageKey::ChangingH;
        break;
    case 'N':
        m.Storage = TStorageKey::None;
        break;
    default:
        m.Storage = TStorageKey::Constant;
        break;
    }
    m.Zones = id->ZoneCount;
    const std::string_view b = id->Boundary;
    if (b.size() == 4) {
        // The four sides of a rectangle, no-flow "Q" or constant pressure "P".
        if (b.find('_') != std::string_view::npos) {
            Refuse(row.ClassName, "the boundary " + std::string(b) + " is not a rectangle");
        }
        for (const char c : b) {
            m.Sides += c == 'P' ? 'P' : 'N';
        }
        return m;
    }
    if (b[2] != 'O') {
        Refuse(row.ClassName, "the boundary " + std::string(b) + " is not an outer circle");
    }
    m.Top = FaceOf(b[0]);
    m.Bottom = FaceOf(b[1]);
    m.Outer = b[3] == 'Q'   ? TOuterBoundary::Closed
              : b[3] == 'P' ? TOuterBoundary::ConstantPressure
                            : TOuterBoundary::Infinite;
    return m;
}

TMemberSpec DescriptorRow(const TDescriptorClass& cls, const TModelTableEntry& row) {
    const std::lock_guard lock(Arena().Mutex);
    return Compose(cls, row, ReadDescriptorModel(row));
}

std::vector<TMemberSpec> DescriptorRows(std::span<const TDescriptorClass> classes) {
    const std::lock_guard lock(Arena().Mutex);
    std::vector<TMemberSpec> rows;
    std::vector<TDescriptorModel> models;
    for (const TDescriptorClass& cls : classes) {
        const TModelTableEntry* row = FindModelTableClass(cls.ClassName);
        if (row == nullptr || cls.Well == nullptr) {
            Refuse(cls.ClassName, "no row of the model table or no well block");
        }
        models.push_back(ReadDescriptorModel(*row));
        rows.push_back(Compose(cls, *row, models.back()));
    }
    // The circle's infinite sibling among the same classes, where the class
    // names none of another family's.
    const auto find = [&](const TDescriptorModel& wanted) -> std::string_view {
        const auto it = std::find(models.begin(), models.end(), wanted);
        return it == models.end() ? std::string_view{} : rows[it - models.begin()].ClassName;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TDescriptorModel m = models[i];
        if (m.Outer != TOuterBoundary::Infinite && rows[i].Invariants.InfiniteSibling.empty()) {
            TDescriptorModel infinite = m;
            infinite.Outer = TOuterBoundary::Infinite;
            rows[i].Invariants.InfiniteSibling = find(infinite);
        }
    }
    return rows;
}

// ---- Reading the inputs -------------------------------------------------------------------------

TDescriptorInputs ReadDescriptorInputs(const TKernelCall& call) {
    const int layout = call.Spec.Kernel.Variant;
    TDescriptorInputs in;
    std::size_t at = 0;
    const auto next = [&call, &at] {
        return at < call.In.size() ? call.In[at++] : std::numeric_limits<double>::quiet_NaN();
    };
    if ((layout & HasStorage) != 0) {
        in.CD = next();
    }
    in.Skin = next();
    const std::size_t own = static_cast<std::size_t>((layout & OwnMask) >> OwnShift);
    in.Own = call.In.subspan(std::min(at, call.In.size()), std::min(own, call.In.size() - at));
    at += own;
    in.Zones = std::clamp(layout & ZonesMask, 1, 4);
    for (int i = 0; i + 1 < in.Zones; ++i) {
        TDescriptorZone& zone = in.Outward[static_cast<std::size_t>(i)];
        zone.Radius = next();
        zone.Mobility = next();
        zone.Diffusivity = next();
    }
    in.Top = (layout & TopOpen) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
    in.Bottom = (layout & BottomOpen) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
    switch (layout >> OuterShift) {
    case 1:
        in.Outer = TOuterBoundary::Closed;
        in.OuterRadius = next();
        break;
    case 2:
        in.Outer = TOuterBoundary::ConstantPressure;
        in.OuterRadius = next();
        break;
    case 3:
        in.Sides = call.In.subspan(std::min(at, call.In.size()));
        break;
    default:
        break;
    }
    return in;
}

std::array<TRadialZone, 4> DescriptorZones(const TDescriptorInputs& in, const TTransfer& medium) {
    std::array<TRadialZone, 4> zones{TRadialZone{.Medium = medium}, TRadialZone{.Medium = medium},
                                     TRadialZone{.Medium = medium}, TRadialZone{.Medium = medium}};
    for (int i = 0; i + 1 < in.Zones; ++i) {
        const TDescriptorZone& z = in.Outward[static_cast<std::size_t>(i)];
        zones[static_cast<std::size_t>(i)].OuterRadius = z.Radius;
        zones[static_cast<std::size_t>(i) + 1].MobilityRatio = z.Mobility;
        zones[static_cast<std::size_t>(i) + 1].DiffusivityRatio = z.Diffusivity;
    }
    zones[static_cast<std::size_t>(in.Zones - 1)].OuterRadius = in.OuterRadius;
    return zones;
}

// ---- The vertical well
// ---------------------------------------------------------------------------

namespace {

TKernelResult VerticalWell(double s, const TKernelCall& call) {
    const TDescriptorInputs in = ReadDescriptorInputs(call);
    const THomogeneousMedium medium;
    if (!in.Sides.empty()) {
        if (call.Images == nullptr) {
            return OutOfRange("the rectangle's images are missing");
        }
        return BoundedWellTerm(s, medium, in.CD, in.Skin, *call.Images);
    }
    const std::array<TRadialZone, 4> zones = DescriptorZones(in, medium);
    return RadialCompositeWellTerm(s, std::span(zones).first(static_cast<std::size_t>(in.Zones)),
                                   in.Outer, in.CD, in.Skin);
}

// ---- The partially penetrating well
// --------------------------------------------------------------

// V of the series at s over the interval, the zones' and the circle's radii as
// in holds them (in the frame's units).
TKernelResult PartialSeries(double s, const TDescriptorInputs& in, const TOpenInterval& interval) {
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return check;
    }
    const std::size_t count = static_cast<std::size_t>(in.Zones);
    // The zones' checks once, on the well face (skin acts in the closure).
    {
        const THomogeneousMedium medium;
        const std::array<TRadialZone, 4> zones = DescriptorZones(in, medium);
        if (const TKernelResult check =
                CheckRadialComposite(1.0, std::span(zones).first(count), in.Outer, 0.0, 0.0);
            !check) {
            return check;
        }
    }
    TKernelResult failure = KernelValue(0.0);
    const bool plain = in.Zones == 1 && in.Outer == TOuterBoundary::Infinite;
    // The first boundary beyond the well (the zones' first radius, or the circle).
    const double first = in.Zones > 1 ? in.Outward[0].Radius : in.OuterRadius;
    const double last = in.Zones > 1 ? in.Outward[in.Zones - 2].Radius : 1.0;
    // Mode e = sqrt(lambda^2 + s): in zone i the radial argument is
    // q_i^2 = lambda^2 + s/eta_i = e^2 + s (1/eta_i - 1), the composite's at the
    // Laplace variable e^2 with f_i = eta_i + s (1 - eta_i)/e^2; R(e) = 1/Y, Y the
    // zones' admittance at the well face. A boundary whose reflection at the well
    // is below e^-44 of the well's own term no longer changes a double: beyond
    // the first one the mode is the finite well's alone, beyond the circle (from
    // the last zone) the zones are unbounded.
    constexpr double Invisible = 22.0;
    const auto radial = [&](double e) {
        if (plain || (first - 1.0) * e > Invisible) {
            return CylinderSource(e);
        }
        const double ee = e * e;
        std::array<double, 4> shift{1.0, 1.0, 1.0, 1.0};
        for (std::size_t i = 1; i < count; ++i) {
            const double eta = in.Outward[i - 1].Diffusivity;
            shift[i] = eta + s * (1.0 - eta) / ee;
            if (!(shift[i] > 0.0)) {
                // Below sqrt(s) no mode lies; where a zone's argument has no
                // real root there, the series does not use the value.
                return std::numeric_limits<double>::quiet_NaN();
            }
        }
        struct TShifted {
            double F;
            TKernelResult operator()(double) const { return KernelValue(F); }
        };
        const std::array<TShifted, 4> media{TShifted{1.0}, TShifted{shift[1]}, TShifted{shift[2]},
                                            TShifted{shift[3]}};
        std::array<TRadialZone, 4> zones = DescriptorZones(in, media[0]);
        for (std::size_t i = 1; i < count; ++i) {
            zones[i].Medium = media[i];
        }
        const double lastArgument = std::sqrt(
            ee * shift[count - 1] / (count > 1 ? in.Outward[count - 2].Diffusivity : 1.0));
        const bool bounded = in.Outer != TOuterBoundary::Infinite &&
                             (in.OuterRadius - last) * lastArgument <= Invisible;
        const TKernelResult p =
            RadialCompositeWellTerm(ee, std::span(zones).first(count),
                                    bounded ? in.Outer : TOuterBoundary::Infinite, 0.0, 0.0);
        if (!p) {
            if (failure && ee >= s) {
                failure = p; // a mode's own value
            }
            return std::numeric_limits<double>::quiet_NaN();
        }
        return ee * p.Value;
    };
    const TVerticalSeriesValue v = VerticalSeries(s, interval, radial);
    return failure ? v.Sum : failure;
}

// Storage and skin once on the series (a skin below 0 on the effective radius,
// the interval and every radius scaled by the frame: SeriesWellPressure).
TKernelResult PartialWell(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const TDescriptorInputs in = ReadDescriptorInputs(call);
    if (const TKernelResult check = CheckStorageAndSkin(in.CD, in.Skin); !check) {
        return check;
    }
    return SeriesWellPressure(s, in.CD, in.Skin, [&in](double s, const TWellFrame& frame) {
        const double k = frame.Length;
        TDescriptorInputs scaled = in;
        for (TDescriptorZone& zone : scaled.Outward) {
            zone.Radius *= k;
        }
        scaled.OuterRadius *= k;
        const TOpenInterval interval =
            IntervalFromDepths(in.Own[0] * k, in.Own[1] * k, in.Own[2], in.Top, in.Bottom);
        return PartialSeries(s, scaled, interval);
    });
}

constexpr TListEntry IntervalEntries[] = {
    {.Code = "51.1", .Default = 50.0, .Label = "z1D (from the permeabilities and thickness)"},
    {.Code = "51.2", .Default = 150.0, .Label = "z2D (from the permeabilities and thickness)"},
    {.Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"},
};
// The interval's top converts with the thickness and the permeabilities (the
// family's class); b is copied.
constexpr TDescriptorOwnRule IntervalRules[] = {{}, {TConversion::Copy, "51.3", true}};

} // namespace

const TDescriptorWell VerticalDescriptorWell = {.Kernel = &VerticalWell};

const TDescriptorWell PartialDescriptorWell = {.Kernel = &PartialWell,
                                               .Own = IntervalRules,
                                               .OwnEntries = IntervalEntries,
                                               .Kind = "partially penetrating"};

} // namespace tavix::families
