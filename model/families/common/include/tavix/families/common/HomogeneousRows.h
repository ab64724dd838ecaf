#pragma once
// What the member rows of the homogeneous-reservoir families share (the
// homogeneous family and its changing, leaky and fracture storage twins): the
// well's kernels, the image fields of the straight boundaries, the lists of the
// boundaries' distances, and row builders that add a boundary to a family's
// root row. A family names its root row (its head lists, kernel, storage law)
// and the conversions of its head; TBoundaryRows then composes every boundary
// member from it, so a boundary is written once for all these families.
//
// Every quantity is dimensionless: distances in well radii, tD on the true well
// radius, s the Laplace variable of tD.

#include "tavix/families/common/BoundaryRows.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/MemberSpec.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tavix::families {

// ---- Kernels ----------------------------------------------------------------------

// The vertical well with storage CD and skin S in an infinite reservoir, on the
// effective well radius rw e^-S: u = sqrt(s) e^-S, 1 / (s (u K1(u)/K0(u) + CD s)).
double HomogeneousKernel(double s, double cd, double skin);

// A well at the centre of a circle of radius reD effective well radii, closed
// (no-flow) or at constant pressure; the circle's share fades smoothly to 0 as
// it moves out of reach (OuterCircleCoefficient).
double CircleKernel(double s, double cd, double skin, double reD, bool closed);

// In: CD, S. With the row's boundary coupled, its images join the well's
// reservoir response inside storage and skin.
TKernelResult HomogeneousWell(double s, const TKernelCall& call);

// In: CD, S, reD (effective well radii); the side's kind says closed or open.
TKernelResult HomogeneousCircle(double s, const TKernelCall& call);

// ---- Lists ------------------------------------------------------------------------

inline constexpr TListEntry LineDim[] = {DistanceEntry("9.3", 100.0)};
inline constexpr TListEntry TwoDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0)};
inline constexpr TListEntry ThreeDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0),
                                          DistanceEntry("9.6", 300.0)};
inline constexpr TListEntry FourDim[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 200.0),
                                         DistanceEntry("9.6", 300.0), DistanceEntry("9.7", 400.0)};
inline constexpr TListEntry CircleDim[] = {{.Code = "9.8",
                                            .Default = 1000.0,
                                            .Domain = TDomain::AboveOne,
                                            .Label = "the circle's radius"}};

inline constexpr TListEntry LineSecond[] = {{"11.1"}};
inline constexpr TListEntry StripSecond[] = {{"13.1"}, {"13.2"}};
inline constexpr TListEntry USecond[] = {{"14.1"}, {"14.2"}, {"14.3"}};
inline constexpr TListEntry WedgeSecond[] = {{"12.1"}, {"12.2"}};
inline constexpr TListEntry CircleSecond[] = {{"10.1"}};
inline constexpr TListEntry RectSecond[] = {{"15.1"}, {"15.2"}, {"15.3"}, {"15.4"}};

inline constexpr std::string_view LineCodes[] = {"9.3"};
inline constexpr std::string_view TwoCodes[] = {"9.4", "9.5"};
inline constexpr std::string_view ThreeCodes[] = {"9.4", "9.5", "9.6"};
inline constexpr std::string_view FourCodes[] = {"9.4", "9.5", "9.6", "9.7"};
inline constexpr std::string_view CircleCodes[] = {"9.8"};

// A changing storage's part of the dimensionless list, with the data set's
// meanings: "60.8" the early storage CaD, "60.9" the time of the change alphaD
// (on the tD base); the early/late law reads CD, CaD, alphaD.
inline constexpr TListEntry ChangingStorageDim[] = {
    {.Code = "60.8", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CaD"},
    {.Code = "60.9", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
inline constexpr std::string_view ChangingStorageInputs[] = {"9.1", "60.8", "60.9"};

inline constexpr std::string_view WellInputs[] = {"9.1", "17.2"};
inline constexpr std::string_view CircleInputs[] = {"9.1", "17.2", "9.8"};

// ---- Segments, late behaviour, inversion ------------------------------------------------

inline constexpr int RootSegments[] = {1, 2};
template <int Own>
inline constexpr int ComputingSegments[] = {1, 2, Own};
template <int Own>
inline constexpr int OwnSegment[] = {Own};

constexpr TLate LateOf(std::string_view sides, TLate allClosed) {
    return sides.find('P') != std::string_view::npos ? TLate::LevelsOff : allClosed;
}

// Near a constant-pressure steady state the derivative is small and the
// eight-term sum's error on it is not; the computing members with a
// constant-pressure side take twelve terms (their image fields are accurate to
// about 1e-13, which the larger weights of twelve terms leave below 1e-7). The
// descriptors keep eight; the Python road inverts a member with the program's
// own inversion, and both roads give one curve.
constexpr int StehfestTermsOf(std::string_view sides) {
    return sides.find('P') != std::string_view::npos ? 12 : 8;
}

// ---- Conversions ----------------------------------------------------------------------

// A family's head conversions, then one rule per distance.
template <std::size_t H, std::size_t N>
constexpr std::array<TConversionRule, H + N>
WithDistances(const std::array<TConversionRule, H>& head, TConversion kind,
              const std::string_view (&fit)[N], const std::string_view (&dim)[N]) {
    std::array<TConversionRule, H + N> rules{};
    for (std::size_t i = 0; i < H; ++i) {
        rules[i] = head[i];
    }
    for (std::size_t i = 0; i < N; ++i) {
        rules[H + i] = {kind, fit[i], dim[i]};
    }
    return rules;
}

// ---- Row builders ------------------------------------------------------------------------

// The boundary members of a family whose head conversions (fit list) are Head
// and whose second conversions are SecondHead; each builder takes the family's
// root row renamed for the member, adds the boundary's lists behind the root's
// (in the first free part), its conversions, field, late behaviour, results and
// analysis. Distances convert with L (rw) unless said otherwise.
template <const auto& Head, const auto& SecondHead>
struct TBoundaryRows {
    static constexpr auto L = TConversion::Length;
    static constexpr auto E = TConversion::RadiusWithSkin;
    static constexpr auto LineConversion = WithDistances(Head, L, LineFit, LineCodes);
    static constexpr auto StripConversion = WithDistances(Head, L, StripFit, TwoCodes);
    static constexpr auto UConversion = WithDistances(Head, L, UFit, ThreeCodes);
    static constexpr auto WedgeConversion = WithDistances(Head, L, WedgeFit, TwoCodes);
    static constexpr auto CircleConversion = WithDistances(Head, E, CircleFit, CircleCodes);
    static constexpr auto RectConversion = WithDistances(Head, L, RectFit, FourCodes);
    static constexpr auto LineSecondRules = WithDistances(SecondHead, L, LineFit, LineCodes);
    static constexpr auto StripSecondRules = WithDistances(SecondHead, L, StripFit, TwoCodes);
    static constexpr auto USecondRules = WithDistances(SecondHead, L, UFit, ThreeCodes);
    static constexpr auto WedgeSecondRules = WithDistances(SecondHead, L, WedgeFit, TwoCodes);
    static constexpr auto CircleSecondRules = WithDistances(SecondHead, L, CircleFit, CircleCodes);
    static constexpr auto RectSecondRules = WithDistances(SecondHead, L, RectFit, FourCodes);

    // The boundary's part of the dimensionless list, behind the root's parts.
    static constexpr void AddDimensionless(TMemberSpec& spec, std::span<const TListEntry> part) {
        for (auto& slot : spec.Dimensionless.Parts) {
            if (slot.empty()) {
                slot = part;
                return;
            }
        }
    }
    static constexpr void AddSecond(TMemberSpec& spec, std::span<const TListEntry> part) {
        for (auto& slot : spec.Second.Parts) {
            if (slot.empty()) {
                slot = part;
                return;
            }
        }
    }

    // A boundary of straight lines at right angles, its images coupled into the well.
    static constexpr TMemberSpec Lattice(TMemberSpec spec, TGeometry geometry,
                                         std::string_view sides, std::span<const TListEntry> dim,
                                         std::span<const std::string_view> codes, TLate allClosed) {
        AddDimensionless(spec, dim);
        spec.Boundary = {.Geometry = geometry,
                         .Sides = sides,
                         .Codes = codes,
                         .Placement = TPlacement::Coupled,
                         .Field = &RowLatticeField};
        spec.Invariants.Late = LateOf(sides, allClosed);
        return spec;
    }

    static constexpr TMemberSpec Line(TMemberSpec root, std::string_view sides) {
        TMemberSpec spec = Lattice(root, TGeometry::Line, sides, LineDim, LineCodes, TLate::Radial);
        spec.Invariants.DerivativeLevel = 1.0;
        spec.Conversion = LineConversion;
        spec.SecondConversion = LineSecondRules;
        AddSecond(spec, LineSecond);
        spec.Results = FaultResults;
        return spec;
    }

    static constexpr TMemberSpec Channel(TMemberSpec root, std::string_view sides) {
        TMemberSpec spec =
            Lattice(root, TGeometry::Channel, sides, TwoDim, TwoCodes, TLate::HalfSlope);
        spec.Conversion = StripConversion;
        spec.SecondConversion = StripSecondRules;
        AddSecond(spec, StripSecond);
        return spec;
    }

    static constexpr TMemberSpec UShape(TMemberSpec root, std::string_view sides) {
        TMemberSpec spec =
            Lattice(root, TGeometry::U, sides, ThreeDim, ThreeCodes, TLate::HalfSlope);
        spec.Conversion = UConversion;
        spec.SecondConversion = USecondRules;
        AddSecond(spec, USecond);
        return spec;
    }

    static constexpr TMemberSpec Rectangle(TMemberSpec root, std::string_view sides,
                                           int layout = 0) {
        TMemberSpec spec =
            Lattice(root, TGeometry::Rectangle, sides, FourDim, FourCodes, TLate::UnitSlope);
        spec.Boundary.Layout = layout;
        spec.Conversion = RectConversion;
        spec.SecondConversion = RectSecondRules;
        AddSecond(spec, RectSecond);
        return spec;
    }

    // layout: OnTheBisector for a 120-degree wedge whose well stands on the
    // bisector by the first distance.
    static constexpr TMemberSpec Wedge(TMemberSpec root, int degrees, std::string_view sides,
                                       int layout = 0) {
        TMemberSpec spec = root;
        AddDimensionless(spec, TwoDim);
        spec.Boundary = {.Geometry = TGeometry::Wedge,
                         .Sides = sides,
                         .Degrees = degrees,
                         .Codes = TwoCodes,
                         .Placement = TPlacement::Coupled,
                         .Field = &RowWedgeField,
                         .Layout = layout};
        // Radial flow in the wedge's share of the plane: 0.5 x 360/degrees.
        spec.Invariants.Late = LateOf(sides, TLate::Radial);
        spec.Invariants.DerivativeLevel = 180.0 / degrees;
        spec.Conversion = WedgeConversion;
        spec.SecondConversion = WedgeSecondRules;
        AddSecond(spec, WedgeSecond);
        spec.Results = WedgeResults;
        return spec;
    }

    // The circle with its radius in effective well radii (the fit value converts
    // with the skin), so the boundary stands at the physical radius.
    static constexpr TMemberSpec Circle(TMemberSpec root, std::string_view sides) {
        TMemberSpec spec = root;
        AddDimensionless(spec, CircleDim);
        spec.Kernel.Laplace = &HomogeneousCircle;
        spec.Kernel.Inputs = CircleInputs;
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = sides,
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = LateOf(sides, TLate::UnitSlope);
        spec.Conversion = CircleConversion;
        spec.SecondConversion = CircleSecondRules;
        AddSecond(spec, CircleSecond);
        return spec;
    }
};

// The bounded rows of a family over its root, computing (storage and radial
// segments before its own) or descriptors (their own segment only). Family
// names its boundary builders for both kinds of row (Computing, Descriptor:
// TBoundaryRows), its root row (Root(class, the root's class, computing)) and
// its analyses (FaultEstimate, WedgeEstimate, ChannelEstimate, UEstimate).
template <class Family>
struct TFamilyRows {
    std::string_view RootName;

    template <class Build>
    constexpr TMemberSpec Make(std::string_view cls, bool computing, int own, Build build) const {
        TMemberSpec spec =
            computing ? build(typename Family::Computing{}, Family::Root(cls, RootName, true))
                      : build(typename Family::Descriptor{}, Family::Root(cls, RootName, false));
        spec.Segments = computing ? std::span<const int>(ComputingSegmentsOf(own))
                                  : std::span<const int>(OwnSegmentOf(own));
        return spec;
    }

    static constexpr std::span<const int> ComputingSegmentsOf(int own) {
        switch (own) {
        case 3:
            return ComputingSegments<3>;
        case 4:
            return ComputingSegments<4>;
        case 5:
            return ComputingSegments<5>;
        case 6:
            return ComputingSegments<6>;
        case 7:
            return ComputingSegments<7>;
        case 8:
            return ComputingSegments<8>;
        case 22:
            return ComputingSegments<22>;
        case 23:
            return ComputingSegments<23>;
        default:
            return ComputingSegments<24>;
        }
    }
    static constexpr std::span<const int> OwnSegmentOf(int own) {
        switch (own) {
        case 3:
            return OwnSegment<3>;
        case 4:
            return OwnSegment<4>;
        case 5:
            return OwnSegment<5>;
        case 6:
            return OwnSegment<6>;
        case 7:
            return OwnSegment<7>;
        case 8:
            return OwnSegment<8>;
        case 22:
            return OwnSegment<22>;
        case 23:
            return OwnSegment<23>;
        default:
            return OwnSegment<24>;
        }
    }

    constexpr TMemberSpec Line(std::string_view cls, std::string_view sides) const {
        TMemberSpec spec =
            Make(cls, true, 3, [&](auto rows, TMemberSpec root) { return rows.Line(root, sides); });
        spec.Estimate = Family::FaultEstimate;
        return spec;
    }
    constexpr TMemberSpec Channel(std::string_view cls, std::string_view sides,
                                  bool computing) const {
        TMemberSpec spec = Make(cls, computing, 5, [&](auto rows, TMemberSpec root) {
            return rows.Channel(root, sides);
        });
        spec.Estimate = Family::ChannelEstimate;
        return spec;
    }
    constexpr TMemberSpec UShape(std::string_view cls, std::string_view sides,
                                 bool computing) const {
        TMemberSpec spec = Make(cls, computing, 6, [&](auto rows, TMemberSpec root) {
            return rows.UShape(root, sides);
        });
        spec.Estimate = Family::UEstimate;
        return spec;
    }
    constexpr TMemberSpec Wedge(std::string_view cls, int degrees, std::string_view sides,
                                bool computing, int layout = 0) const {
        const int own = degrees == 30 ? 4 : degrees == 60 ? 22 : degrees == 90 ? 23 : 24;
        TMemberSpec spec = Make(cls, computing, own, [&](auto rows, TMemberSpec root) {
            return rows.Wedge(root, degrees, sides, layout);
        });
        spec.Estimate = Family::WedgeEstimate;
        return spec;
    }
    constexpr TMemberSpec Circle(std::string_view cls, std::string_view sides) const {
        return Make(cls, true, sides == "N" ? 7 : 8,
                    [&](auto rows, TMemberSpec root) { return rows.Circle(root, sides); });
    }
    // The rectangles with a constant-pressure side offer the steady-flow segment.
    constexpr TMemberSpec Rectangle(std::string_view cls, std::string_view sides, bool computing,
                                    int layout = 0) const {
        const int own = sides.find('P') != std::string_view::npos ? 8 : 7;
        return Make(cls, computing, own, [&](auto rows, TMemberSpec root) {
            return rows.Rectangle(root, sides, layout);
        });
    }
};

} // namespace tavix::families
