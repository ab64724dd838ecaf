// The member table of the gas cap and bottom water reservoir and its kernel.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/model23/Models.h"

namespace tavix::model23 {

namespace {

using namespace families;

// In: CD, S, hD: the whole layer open between two constant-pressure faces, the
// finite-radius well K0(e)/(e K1(e)) per mode.
TKernelResult GasCapAndBottomWater(double s, const TKernelCall& call) {
    return WholeLayerWell(s, call.In[0], call.In[1], call.In[2], TFace::ConstantPressure,
                          TFace::ConstantPressure);
}

constexpr TListEntry Dimensionless[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "51.2",
     .Default = 200.0,
     .Domain = TDomain::Positive,
     .Label = "hD (from the permeabilities and thickness)"},
};
constexpr TListEntry SecondHead[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr std::string_view Inputs[] = {"9.1", "17.2", "51.2"};
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "9.1"},
                                     {TConversion::Copy, "17.2", "17.2"}};
// Storage and radial flow: the reservoir's own lines.
constexpr int Segments[] = {1, 2};
constexpr int Dots[] = {1};

constexpr TMemberSpec Root() {
    TMemberSpec spec{.ClassName = "TModel23"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Dimensionless;
    spec.Second.Parts[0] = SecondHead;
    spec.Segments = Segments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = Dots;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &GasCapAndBottomWater, .Inputs = Inputs};
    spec.StehfestTerms = 12;
    spec.Estimate = &EstimateRadialAndStorage;
    spec.Invariants = {.Late = TLate::LevelsOff};
    return spec;
}

constexpr TMemberSpec Members[] = {Root()};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model23
