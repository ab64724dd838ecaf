// The member table of the partially penetrating wells between parallel faults
// and in circles, and their kernels: the shared vertical eigen-series with the
// finite-radius well per mode, its images in the two faults or its circle.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/Images.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/model37/Models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tavix::model37 {

namespace {

using namespace families;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// ---- Kernels ------------------------------------------------------------------------

// The kernel's Variant: the faces, bit 0 a constant-pressure top, bit 1 a
// constant-pressure bottom.
TFace TopOf(const TMemberSpec& spec) {
    return (spec.Kernel.Variant & 1) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
}
TFace BottomOf(const TMemberSpec& spec) {
    return (spec.Kernel.Variant & 2) != 0 ? TFace::ConstantPressure : TFace::NoFlow;
}

// The layer and its open interval from In[2..4] (z1D, z2D, b), lengths times
// the frame's: the list holds heights above the base, the series depths below
// the top.
TOpenInterval IntervalOf(const TKernelCall& call, double length) {
    const double z1 = call.In[2] * length;
    const double z2 = call.In[3] * length;
    TOpenInterval interval =
        IntervalFromDepths(z1, z2, call.In[4], TopOf(call.Spec), BottomOf(call.Spec));
    interval.Z1D = interval.HD - z2;
    interval.Z2D = interval.HD - z1;
    return interval;
}

// Each kernel is its series V at the frame's Laplace variable, through storage
// and skin once, (V + S)/(s + CD s^2 (V + S)): the fit skin is the same pressure
// drop at the well for every top and bottom kind, and a skin below 0 the
// effective radius (SeriesWellPressure: every length in well radii scaled by
// the frame).

// Beyond this, an image's field at the well is below e^-45 of the well's own.
constexpr double FarImages = 45.0;

// In: CD, S, z1D, z2D, b, aD, bD: the finite-radius well between two faults,
// aD away from the first (Sides[0]) and bD from the second (Sides[1]). Per mode
// e the well's own term K0(e)/(e K1(e)) and its images' field, the lattice sum
// sign K0(d e) over every reflection, divided by e K1(e) (the mirrors of the
// finite well). Everything is checked before any sum runs; a lattice sum at its
// cap makes the whole value NoConvergence.
TKernelResult FaultSeries(double s, const TKernelCall& call, double length) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const TOpenInterval interval = IntervalOf(call, length);
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return check;
    }
    const double aD = call.In[5] * length;
    const double bD = call.In[6] * length;
    if (!(aD >= 1.0 && bD >= 1.0) || !std::isfinite(aD + bD)) {
        return OutOfRange("distance to a fault below one well radius or not a number");
    }
    const std::array<double, 2> d{aD, bD};
    const TLattice lattice = MakeLattice(TStraightShape::Channel, call.Spec.Boundary.Sides, d);
    if (const TKernelResult check = CheckLattice(lattice); !check) {
        return check;
    }
    const double reach = 2.0 * std::min(aD, bD) - 1.0;
    TKernelResult failure = KernelValue(0.0);
    const auto images = [&lattice, &failure, reach](double e) {
        if (reach * e > FarImages) {
            return 0.0;
        }
        const TKernelResult field = LatticeImageField(e * e, lattice);
        if (!field) {
            if (failure) {
                failure = field;
            }
            return NaN;
        }
        return field.Value * std::exp(e) / (e * ScaledBesselK1(e));
    };
    // The well's own field summed in time, its images over the few modes they reach.
    const TVerticalSeriesValue v =
        WellSeriesWithNearModes(s, interval, FiniteRadiusWell, images, FarImages / reach);
    return failure ? v.Sum : failure;
}

TKernelResult Faults(double s, const TKernelCall& call) {
    return SeriesWellPressure(s, call.In[0], call.In[1], [&call](double s, const TWellFrame& f) {
        return FaultSeries(s, call, f.Length);
    });
}

// In: CD, S, z1D, z2D, b, reD: the finite-radius well at the centre of a circle
// of radius reD, closed (Sides "N") or at constant pressure ("P"); per mode e
// (K0(e) + c I0(e))/(e (K1(e) - c I1(e))) with the outer circle's coefficient c,
// from the scaled functions (no overflow; the circle left out only where it is
// below a double's resolution).
TKernelResult CircleSeries(double s, const TKernelCall& call, double length) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const TOpenInterval interval = IntervalOf(call, length);
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return check;
    }
    const double reD = call.In[5] * length;
    if (!(reD > 1.0) || !std::isfinite(reD)) {
        return OutOfRange("the circle's radius not above the well's");
    }
    const TOuterBoundary outer =
        call.Spec.Boundary.Sides == "P" ? TOuterBoundary::ConstantPressure : TOuterBoundary::Closed;
    // The well's own field summed in time, the circle's part over the few modes it
    // reaches.
    return WellInCircleSeries(s, interval, reD, outer).Sum;
}

TKernelResult Circle(double s, const TKernelCall& call) {
    return SeriesWellPressure(s, call.In[0], call.In[1], [&call](double s, const TWellFrame& f) {
        return CircleSeries(s, call, f.Length);
    });
}

// ---- Lists ----------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
// Half the layer open, in its middle: hD 200.
constexpr TListEntry Interval[] = {
    {.Code = "51.1", .Default = 50.0, .Label = "z1D (from the permeabilities and thickness)"},
    {.Code = "51.2", .Default = 150.0, .Label = "z2D (from the permeabilities and thickness)"},
    {.Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"},
};
constexpr TListEntry FaultDistances[] = {DistanceEntry("9.4", 100.0), DistanceEntry("9.5", 300.0)};
constexpr TListEntry CircleRadius[] = {
    {.Code = "9.8", .Default = 1000.0, .Domain = TDomain::AboveOne, .Label = "reD"}};

constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TResultEntry Results[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
constexpr int Segments[] = {1};
constexpr int Dots[] = {1};

constexpr std::string_view FaultInputs[] = {"17.1", "17.2", "51.1", "51.2", "51.3", "9.4", "9.5"};
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", "51.1", "51.2", "51.3", "9.8"};
constexpr std::string_view EarlyLateInputs[] = {"17.1", "60.8", "60.9"};

// ---- Conversions: storage and skin back and forth, the rest one way ------------------------

constexpr auto Storage = TConversion::Storage;
constexpr auto Copy = TConversion::Copy;
constexpr auto Length = TConversion::Length;
constexpr auto StorageTime = TConversion::StorageTime;
constexpr TConversionRule FaultC[] = {{Storage, "17.1", "17.1"},
                                      {Copy, "17.2", "17.2"},
                                      {Copy, "51.3", "51.3", true},
                                      {Length, "13.1", "9.4", true},
                                      {Length, "13.2", "9.5", true}};
constexpr TConversionRule FaultEarlyLate[] = {
    {Storage, "17.1", "17.1"},       {Copy, "17.2", "17.2"},
    {Storage, "21.5", "60.8", true}, {StorageTime, "21.4", "60.9", true},
    {Copy, "51.3", "51.3", true},    {Length, "13.1", "9.4", true},
    {Length, "13.2", "9.5", true}};
constexpr TConversionRule CircleC[] = {{Storage, "17.1", "17.1"},
                                       {Copy, "17.2", "17.2"},
                                       {Copy, "60.14", "51.3", true},
                                       {Length, "10.1", "9.8", true}};
constexpr TConversionRule CircleEarlyLate[] = {
    {Storage, "17.1", "17.1"},       {Copy, "17.2", "17.2"},
    {Storage, "60.8", "60.8", true}, {StorageTime, "60.9", "60.9", true},
    {Copy, "60.14", "51.3", true},   {Length, "10.1", "9.8", true}};

// The fault rows' fitted lower end is a height above the base here; the circle
// rows' "60.13" keeps its one meaning (the depth of the interval's top below the
// layer's top), and their fitted second storage and its time are held under
// "60.8", "60.9".
constexpr TKeyOverride FaultKeys[] = {{"51.1", "51.1@hb"}};
constexpr TKeyOverride CircleEarlyLateKeys[] = {{"60.8", "60.8@Ca"}, {"60.9", "60.9@tau"}};

constexpr std::string_view FaultCodes[] = {"9.4", "9.5"};
constexpr std::string_view CircleCodes[] = {"9.8"};

// ---- Row builders -------------------------------------------------------------------------

enum class TLaw : unsigned char { Constant, F, H };

// Faces "NN", "NP", "PN", "PP": top then bottom.
constexpr int VariantOf(std::string_view faces) {
    return (faces[0] == 'P' ? 1 : 0) | (faces[1] == 'P' ? 2 : 0);
}

constexpr std::string_view FacesKind(std::string_view faces) {
    if (faces == "NP") {
        return "bottom water";
    }
    if (faces == "PN") {
        return "gas cap";
    }
    if (faces == "PP") {
        return "gas cap and bottom water";
    }
    return "no-flow top and bottom";
}

// The partially penetrating well of the same faces, laterally infinite, and its
// changing-storage twins.
constexpr std::string_view InfiniteOf(std::string_view faces, TLaw law) {
    constexpr std::array<std::array<std::string_view, 3>, 4> Siblings{{
        {"TModel22", "TModel2201", "TModel2202"},
        {"TModel2206", "TModel2207", "TModel2208"},
        {"TModel2212", "TModel2213", "TModel2214"},
        {"TModel2218", "TModel2219", "TModel2220"},
    }};
    const int row = faces == "NN" ? 0 : faces == "NP" ? 1 : faces == "PN" ? 2 : 3;
    return Siblings[row][static_cast<int>(law)];
}

// What every row shares: the lists, segment and points of the frame.
constexpr TMemberSpec Frame(std::string_view cls, std::string_view faces, TLaw law,
                            std::string_view constantSibling) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = FacesKind(faces);
    spec.DefineParams = TDefineParamsForm::RequestThenCodes;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.Results = Results;
    spec.Segments = Segments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = Dots;
    int part = 1;
    if (law != TLaw::Constant) {
        const TStorageKind kind = law == TLaw::F ? TStorageKind::F : TStorageKind::H;
        spec.Dimensionless.Parts[part++] = ChangingStorageDim;
        spec.Storage = EarlyLateStorageLaw(kind, EarlyLateInputs);
        spec.Invariants.ConstantStorageSibling = constantSibling;
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true; // a smaller early storage
    }
    spec.Dimensionless.Parts[part] = Interval;
    spec.Invariants.InfiniteSibling = InfiniteOf(faces, law);
    return spec;
}

// Between faults: sides "NN" both no-flow, "PP" both at constant pressure, "NP"
// the first no-flow and the second at constant pressure.
constexpr TMemberSpec Faulted(std::string_view cls, std::string_view faces, std::string_view sides,
                              TLaw law, std::string_view constantSibling = {}) {
    TMemberSpec spec = Frame(cls, faces, law, constantSibling);
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.Dimensionless.Parts[law == TLaw::Constant ? 2 : 3] = FaultDistances;
    spec.Kernel = {.Laplace = &Faults, .Inputs = FaultInputs, .Variant = VariantOf(faces)};
    spec.Boundary = {.Geometry = TGeometry::Channel,
                     .Sides = sides,
                     .Codes = FaultCodes,
                     .Placement = TPlacement::InKernel};
    spec.Conversion = law == TLaw::Constant ? std::span<const TConversionRule>(FaultC)
                                            : std::span<const TConversionRule>(FaultEarlyLate);
    spec.FitKeys = FaultKeys;
    const bool levels = faces != "NN" || sides != "NN";
    spec.Invariants.Late = levels ? TLate::LevelsOff : TLate::HalfSlope;
    return spec;
}

// In a circle: side "N" closed, "P" at constant pressure.
constexpr TMemberSpec Circled(std::string_view cls, std::string_view faces, std::string_view side,
                              TLaw law, std::string_view constantSibling = {}) {
    TMemberSpec spec = Frame(cls, faces, law, constantSibling);
    spec.Dimensionless.Parts[law == TLaw::Constant ? 2 : 3] = CircleRadius;
    spec.Kernel = {.Laplace = &Circle, .Inputs = CircleInputs, .Variant = VariantOf(faces)};
    spec.Boundary = {.Geometry = TGeometry::Circle,
                     .Sides = side,
                     .Codes = CircleCodes,
                     .Placement = TPlacement::InKernel};
    spec.Conversion = law == TLaw::Constant ? std::span<const TConversionRule>(CircleC)
                                            : std::span<const TConversionRule>(CircleEarlyLate);
    if (law != TLaw::Constant) {
        spec.FitKeys = CircleEarlyLateKeys;
    }
    const bool levels = faces != "NN" || side == "P";
    spec.Invariants.Late = levels ? TLate::LevelsOff : TLate::UnitSlope;
    return spec;
}

// The two rows that ask the Python side for their bounds once their codes are in
// the list (kept as these models have it; the others ask while it is empty, so
// they send nothing).
constexpr TMemberSpec AsksAfter(TMemberSpec spec) {
    spec.DefineParams = TDefineParamsForm::CodesThenRequest;
    return spec;
}

using enum TLaw;

constexpr TMemberSpec Members[] = {
    // Closed top and bottom between faults.
    Faulted("TModel37", "NN", "NN", Constant),
    Faulted("TModel3701", "NN", "PP", Constant),
    Faulted("TModel3702", "NN", "NP", Constant),
    Faulted("TModel37F", "NN", "NN", F, "TModel37"),
    Faulted("TModel37H", "NN", "NN", H, "TModel37"),
    Faulted("TModel3701F", "NN", "PP", F, "TModel3701"),
    Faulted("TModel3701H", "NN", "PP", H, "TModel3701"),
    Faulted("TModel3702F", "NN", "NP", F, "TModel3702"),
    Faulted("TModel3702H", "NN", "NP", H, "TModel3702"),
    // Bottom water.
    Faulted("TModel3703", "NP", "NN", Constant),
    Faulted("TModel3704", "NP", "PP", Constant),
    Faulted("TModel3705", "NP", "NP", Constant),
    Faulted("TModel3703F", "NP", "NN", F, "TModel3703"),
    Faulted("TModel3703H", "NP", "NN", H, "TModel3703"),
    Faulted("TModel3704F", "NP", "PP", F, "TModel3704"),
    Faulted("TModel3704H", "NP", "PP", H, "TModel3704"),
    Faulted("TModel3705F", "NP", "NP", F, "TModel3705"),
    Faulted("TModel3705H", "NP", "NP", H, "TModel3705"),
    // Gas cap.
    Faulted("TModel3706", "PN", "NN", Constant),
    Faulted("TModel3707", "PN", "PP", Constant),
    Faulted("TModel3708", "PN", "NP", Constant),
    Faulted("TModel3706F", "PN", "NN", F, "TModel3706"),
    Faulted("TModel3706H", "PN", "NN", H, "TModel3706"),
    Faulted("TModel3707F", "PN", "PP", F, "TModel3707"),
    Faulted("TModel3707H", "PN", "PP", H, "TModel3707"),
    Faulted("TModel3708F", "PN", "NP", F, "TModel3708"),
    Faulted("TModel3708H", "PN", "NP", H, "TModel3708"),
    // Gas cap and bottom water.
    Faulted("TModel3709", "PP", "NN", Constant),
    Faulted("TModel3710", "PP", "PP", Constant),
    Faulted("TModel3711", "PP", "NP", Constant),
    Faulted("TModel3709F", "PP", "NN", F, "TModel3709"),
    Faulted("TModel3709H", "PP", "NN", H, "TModel3709"),
    Faulted("TModel3710F", "PP", "PP", F, "TModel3710"),
    Faulted("TModel3710H", "PP", "PP", H, "TModel3710"),
    // Closed circle.
    AsksAfter(Circled("TModel3712", "NN", "N", Constant)),
    Circled("TModel3713", "PP", "N", Constant),
    Circled("TModel3714", "NP", "N", Constant),
    Circled("TModel3715", "PN", "N", Constant),
    AsksAfter(Circled("TModel3712F", "NN", "N", F, "TModel3712")),
    Circled("TModel3712H", "NN", "N", H, "TModel3712"),
    Circled("TModel3713F", "PP", "N", F, "TModel3713"),
    Circled("TModel3713H", "PP", "N", H, "TModel3713"),
    Circled("TModel3714F", "NP", "N", F, "TModel3714"),
    Circled("TModel3714H", "NP", "N", H, "TModel3714"),
    // No kernel of their own: the constant-storage sibling's with the storage law.
    Circled("TModel3715F", "PN", "N", F, "TModel3715"),
    Circled("TModel3715H", "PN", "N", H, "TModel3715"),
    // Constant-pressure circle.
    Circled("TModel3716", "NN", "P", Constant),
    Circled("TModel3717", "PP", "P", Constant),
    Circled("TModel3718", "NP", "P", Constant),
    Circled("TModel3719", "PN", "P", Constant),
    Circled("TModel3716F", "NN", "P", F, "TModel3716"),
    Circled("TModel3716H", "NN", "P", H, "TModel3716"),
    Circled("TModel3717F", "PP", "P", F, "TModel3717"),
    Circled("TModel3717H", "PP", "P", H, "TModel3717"),
    Circled("TModel3718F", "NP", "P", F, "TModel3718"),
    Circled("TModel3718H", "NP", "P", H, "TModel3718"),
    Circled("TModel3719F", "PN", "P", F, "TModel3719"),
    Circled("TModel3719H", "PN", "P", H, "TModel3719"),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model37
