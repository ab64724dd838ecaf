#pragma once
// The member rows of the descriptors whose models the Python side knows by an
// identifier (the ModelMPY families and ModelPO): each row's model is read from
// its Python identifier, and its member row is composed from that reading over
// the shared kernels. A family lists its classes, each with the well block it
// plugs in (a kernel and the block's own codes); everything else is the same for
// every row and written here once.
//
// What an identifier says (ReadDescriptorModel): the well block (the vertical
// well, the partially penetrating well, a vertical fracture of finite or
// infinite conductivity or of uniform flux, fully or partially opened), the
// wellbore storage (constant "C", F-type "F", H-type "H", none "N"), one to four
// radial zones, the layer's top and bottom (no-flow "Q" or constant pressure
// "P"), and the outer boundary: none, a circle closed or at constant pressure,
// or the four sides of a rectangle. The code's letters say the same (the table's
// self-test holds them to it, but for the rows whose notes say why not); where a
// code's letters are swapped the identifier is read.
//
// The fit list by role, in the order every row of these families holds it:
//   head   the permeability the factors read (k; kh then kv where the well is
//          partially open), the skin S, the storage C (not with "N"), the early
//          storage CaD and the time of its change alphaD (F and H: fitted
//          dimensionless, as the data set names them);
//   own    the well block's own codes, as many as it names (the open
//          interval's top and open fraction; a fracture's half-length and
//          conductivity ...);
//   zones  for each zone beyond the well's, from the well outward: its inner
//          radius (m), its mobility ratio and its diffusivity ratio to the
//          well's zone (the two-zone composite family's direction: the late
//          derivative is 0.5 over the outer zone's mobility ratio);
//   outer  the outer circle's radius (m), or the rectangle's four distances.
// A row whose list does not have this shape for its identifier is a
// programming error (std::logic_error when the table is built).
//
// The dimensionless list in the same order: "9.1" CD (not with "N"), "17.2" S,
// "60.8" CaD and "60.9" alphaD (F and H), the block's own entries, then per
// outer zone its radius ("18.4", "18.4#2", "18.4#3"), its mobility ratio
// ("50.9", "37.22", "58.9") and its diffusivity ratio ("25.6", "60.7",
// "60.10"), then "9.8" reD or the distances "9.4" to "9.7": zone 2's entries
// those of the other two-zone composites (the composite and fracture
// families'), so a row equals their members entry for entry. Radii and
// distances are in well radii rw (or in the block's reference length: the
// LengthOwn of TDescriptorWell), the defaults with them (TDescriptorLists).
//
// A kernel reads its inputs through ReadDescriptorInputs: the storage and skin,
// its own entries, the zones and the outer boundary. F and H rows multiply the
// kernel's constant-storage value by the early/late law (the kernel applies CD).
// Every row inverts with eight Stehfest terms, as the Python road inverts its one
// Laplace-space function, so both roads give one curve to 1e-9; the F and H
// rows' defaults take an early storage half the late one, a change that eight
// terms follow within the program's 0.3 % (a stronger one is the user's choice). Factors and
// conversions are the members' usual ones (k the first fit value, C over 2 pi phi Ct h L^2); the
// inverse of every conversion is derived from it.

#include "tavix/families/common/Media.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/MemberSpec.h"
#include "tavix/families/common/RadialComposite.h"
#include "tavix/families/common/VerticalSeries.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {
struct TModelTableEntry;
}

namespace tavix::families {

// ---- What a row's identifier says -------------------------------------------------------

enum class TWellBlock : unsigned char {
    Vertical,         // "V___"
    FiniteFracture,   // "VF_F"
    InfiniteFracture, // "VF_I"
    UniformFracture,  // "VF_U"
    Partial,          // "V_L_": open over part of the layer
    PartialFinite,    // "VFLF": fractures open over part of the layer
    PartialInfinite,  // "VFLI"
    PartialUniform,   // "VFLU"
};

// Whether the block is open over part of the layer: its head holds kh and kv, and
// the layer's top and bottom count.
constexpr bool IsPartiallyOpen(TWellBlock block) {
    return block >= TWellBlock::Partial;
}

struct TDescriptorModel {
    TWellBlock Well = TWellBlock::Vertical;
    TStorageKey Storage = TStorageKey::Constant; // Constant, ChangingF, ChangingH or None
    int Zones = 1;                               // radial zones, 1 to 4
    TFace Top = TFace::NoFlow;
    TFace Bottom = TFace::NoFlow;
    TOuterBoundary Outer = TOuterBoundary::Infinite;
    // The rectangle's sides, "N" no-flow or "P" constant pressure, in the order
    // of its four distances; empty without one.
    std::string Sides;
    bool operator==(const TDescriptorModel&) const = default;
};

// The model of a row's identifier (its first, where it has two); throws
// std::logic_error naming the row when the row has no identifier or it does not
// follow the grammar.
TDescriptorModel ReadDescriptorModel(const TModelTableEntry& row);

// ---- What a family plugs in ---------------------------------------------------------------

// How one of the block's own fit codes converts: into the entry To of the
// dimensionless list, or not at all (To empty: the family's class converts it,
// as the open interval's top with the thickness and the permeabilities, or it
// is the block's reference length).
struct TDescriptorOwnRule {
    TConversion Kind = TConversion::Copy;
    std::string_view To{};
    bool OneWay = false;
};

// The entries of a block's rows beyond its own, with their defaults: the head
// (with constant storage, without storage, with the early/late law), the zones
// beyond the well's (three entries each, zone 2 first) and the outer circle.
struct TDescriptorLists {
    std::span<const TListEntry> Storage;
    std::span<const TListEntry> NoStorage;
    std::span<const TListEntry> Changing;
    std::span<const TListEntry> Zones;
    std::span<const TListEntry> Circle;
};

// Radii in well radii: the zones at 30, 100 and 300, the circle at 1000.
extern const TDescriptorLists WellRadiusLists;

// A well block: the kernel of its rows, its own fit codes' conversions (one per
// own code, in the fit list's order) and its own dimensionless entries (after
// the head). LengthOwn: the reference length of the block's rows (the well
// radius, or one of its own codes, by its place among them, such as a
// fracture's half-length); distances and storage are made dimensionless on it,
// and the time factor is on it (3.6 k/(phi mu Ct L^2)).
struct TDescriptorWell {
    TLaplaceKernel Kernel = nullptr; // nullptr: the Python side computes the curve
    std::span<const TDescriptorOwnRule> Own{};
    std::span<const TListEntry> OwnEntries{};
    int LengthOwn = -1; // -1: rw; else the own code whose value is L
    // What the block's rows are called in the selection key ("partially
    // penetrating" ...), before the zones and the layer's faces.
    std::string_view Kind{};
    // The words of the layer's faces in the key, where the block is open over
    // part of the layer: both no-flow, both at constant pressure, the bottom
    // alone, the top alone (an empty word adds nothing); empty: the partially
    // penetrating wells' ("gas cap", "bottom water" ...).
    std::span<const std::string_view> FaceWords{};
    const TDescriptorLists* Lists = &WellRadiusLists;
    int MaxZones = 4; // the most radial zones the kernel takes
};

// A descriptor class of a family: its well block, how it asks the Python side
// for its bounds (the form its Part gives it), and the members of other
// families it equals: with its circle far away (empty: a class of the same
// list, where one has its identifier with no circle) and with its changing
// storage neutral.
struct TDescriptorClass {
    std::string_view ClassName;
    const TDescriptorWell* Well = nullptr;
    TDefineParamsForm Form = TDefineParamsForm::CodesThenRequest;
    std::string_view InfiniteSibling{};
    std::string_view ConstantStorageSibling{};
};

// The member rows of the classes, read from their rows of the model table and
// composed with their well blocks; a circle's infinite sibling is found among
// the same classes. The rows' lists live as long as the program. Throws std::logic_error for a
// class that has no row, whose identifier does not parse or whose fit list does not have the shape
// of its identifier and well block.
std::vector<TMemberSpec> DescriptorRows(std::span<const TDescriptorClass> classes);
// One class's row from a given model-table row (without siblings), for tests.
TMemberSpec DescriptorRow(const TDescriptorClass& cls, const TModelTableEntry& row);

// The bases of a family's classes over its member table (Table returns it), for
// its descriptors and for its rows without an identifier:
//   TAVIX_MEMBER_CLASS(TModelMPY31, families::TDescriptorOf<&ModelMPY3::MemberTable>)
template <std::span<const TMemberSpec> (*Table)()>
class TDescriptorOf : public TDescriptorMember {
protected:
    explicit TDescriptorOf(std::string_view cls) : TDescriptorMember(Table(), cls) {}
};
template <std::span<const TMemberSpec> (*Table)()>
class TComputingOf : public TComputingMember {
protected:
    explicit TComputingOf(std::string_view cls) : TComputingMember(Table(), cls) {}
};

// ---- What a kernel reads --------------------------------------------------------------------

struct TDescriptorZone {
    double Radius = 0;      // inner radius, well radii (or L)
    double Mobility = 1;    // to the well's zone
    double Diffusivity = 1; // to the well's zone
};

struct TDescriptorInputs {
    double CD = 0.0; // 0 for the rows without storage
    double Skin = 0.0;
    std::span<const double> Own;
    int Zones = 1;
    std::array<TDescriptorZone, 3> Outward{}; // the zones beyond the well's (Zones - 1 of them)
    TOuterBoundary Outer = TOuterBoundary::Infinite;
    double OuterRadius = INFINITY; // a circle's radius
    std::span<const double> Sides; // a rectangle's four distances
    TFace Top = TFace::NoFlow;     // the layer's faces
    TFace Bottom = TFace::NoFlow;
};

// The inputs of a descriptor row's kernel call (the row must come from
// DescriptorRows).
TDescriptorInputs ReadDescriptorInputs(const TKernelCall& call);

// The zones of the inputs for the shared N-zone composite (RadialComposite.h),
// each of the medium f: the well's zone out to the first radius, the last zone to
// the outer circle; radii as the inputs hold them.
std::array<TRadialZone, 4> DescriptorZones(const TDescriptorInputs& in, const TTransfer& medium);

// ---- The well blocks written here --------------------------------------------------------

// The vertical well open over the whole layer, in its radial composite of one to
// four zones, infinite or in a closed or constant-pressure circle (the shared
// N-zone composite, the skin on the effective well radius), or in the rectangle
// of its four sides (the image library's lattice inside storage and skin).
extern const TDescriptorWell VerticalDescriptorWell;

// The well open over part of the layer (own codes: the interval's top and its
// open fraction b; entries "51.1" z1D, "51.2" z2D, "51.3" b, depths below the
// top, scaled by sqrt(kh/kv) by the family's class): the shared vertical
// eigen-series, each mode's radial term the well in the one or two zones of the
// row, infinite or in its circle; the fit skin and the storage act once on the
// whole, (V + S)/(s + CD s^2 (V + S)).
extern const TDescriptorWell PartialDescriptorWell;

// The vertical fractures' six blocks are in FractureDescriptorRows.h.

} // namespace tavix::families
