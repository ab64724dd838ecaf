// The coal-bed methane wells: their kernel, member table and gas factors.

#include "tavix/families/common/Media.h"
#include "tavix/families/modelCBM/Models.h"

#include <array>
#include <cmath>
#include <limits>

namespace tavix::modelCBM {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// In: CD, S, omega, lambda, sigma and, in a circle, reD (effective radii). The
// variant: the exchange.
TKernelResult CoalWell(double s, const TKernelCall& call) {
    const double cd = call.In[0], skin = call.In[1];
    const TDesorptionMatrix matrix{.Omega = call.In[2],
                                   .Sigma = call.In[4],
                                   .Lambda = call.In[3],
                                   .Exchange =
                                       static_cast<TDesorptionExchange>(call.Spec.Kernel.Variant)};
    const TBoundarySpec& b = call.Spec.Boundary;
    if (b.Geometry == TGeometry::Infinite) {
        return WellTerm(s, matrix, cd, skin);
    }
    // The circle at reD effective radii is at reD e^-S well radii.
    const TOuterBoundary outer =
        b.Sides == "N" ? TOuterBoundary::Closed : TOuterBoundary::ConstantPressure;
    return CircleWellTerm(s, matrix, cd, skin, call.In[5] * std::exp(-skin), outer);
}

constexpr TListEntry Dim[] = {
    {.Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "72.1", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "72.2", .Default = 1e-4, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "72.3", .Default = 2.0, .Domain = TDomain::NonNegative, .Label = "sigma"},
};
constexpr TListEntry CircleDim[] = {{.Code = "10.1",
                                     .Default = 1000.0,
                                     .Domain = TDomain::AboveOne,
                                     .Label = "the circle's radius reD",
                                     .Key = "9.8"}};
constexpr std::string_view Inputs[] = {"17.1", "17.2", "72.1", "72.2", "72.3"};
constexpr std::string_view CircleInputs[] = {"17.1", "17.2", "72.1", "72.2", "72.3", "10.1"};
constexpr std::string_view CircleCodes[] = {"10.1"};
constexpr auto Copy = TConversion::Copy;
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "17.1"},
                                     {Copy, "17.2", "17.2"},
                                     {Copy, "72.1", "72.1"},
                                     {Copy, "72.2", "72.2"},
                                     {Copy, "72.3", "72.3"},
                                     {TConversion::RadiusWithSkin, "10.1", "10.1"}};
constexpr TResultEntry Results[] = {{"17.15"}};
constexpr int StorageSegment[] = {1};

enum class TOuter : unsigned char { Infinite, Closed, ConstantPressure };

constexpr std::array<std::string_view, 12> Names = {
    "TModelCBM1", "TModelCBM2", "TModelCBM3", "TModelCBM4",  "TModelCBM5",  "TModelCBM6",
    "TModelCBM7", "TModelCBM8", "TModelCBM9", "TModelCBM10", "TModelCBM11", "TModelCBM12"};
constexpr std::string_view Kinds[] = {"pseudo-steady desorption", "spherical desorption",
                                      "slab desorption", "cylindrical desorption"};

constexpr TMemberSpec Row(int exchange, TOuter outer) {
    TMemberSpec spec{.ClassName = Names[3 * exchange + static_cast<int>(outer)],
                     .Kind = Kinds[exchange]};
    spec.Dimensionless.Parts[0] = Dim;
    spec.Results = Results;
    spec.Segments = StorageSegment;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &CoalWell, .Inputs = Inputs, .Variant = exchange};
    spec.Invariants.Late = TLate::Radial;
    if (outer != TOuter::Infinite) {
        const bool closed = outer == TOuter::Closed;
        spec.Dimensionless.Parts[1] = CircleDim;
        spec.Kernel.Inputs = CircleInputs;
        spec.Boundary = {.Geometry = TGeometry::Circle,
                         .Sides = closed ? "N" : "P",
                         .Codes = CircleCodes,
                         .Placement = TPlacement::InKernel};
        spec.Invariants.Late = closed ? TLate::UnitSlope : TLate::LevelsOff;
        spec.Invariants.InfiniteSibling = Names[3 * exchange];
    }
    return spec;
}

constexpr std::array<TMemberSpec, 12> Members = [] {
    std::array<TMemberSpec, 12> rows{};
    for (int exchange = 0; exchange < 4; ++exchange) {
        for (TOuter outer : {TOuter::Infinite, TOuter::Closed, TOuter::ConstantPressure}) {
            rows[3 * exchange + static_cast<int>(outer)] = Row(exchange, outer);
        }
    }
    return rows;
}();

double PositiveOrNaN(double x) {
    return x > 0.0 && std::isfinite(x) ? x : NaN;
}

// The report of a gas value the factors lack: the message key and its plain text.
TContextMissing MissingBg() {
    return {"message4396", "the gas formation volume factor Bg (6.4) of the base data is not "
                           "above 0: the gas well has no pressure factor"};
}
TContextMissing MissingViscosity() {
    return {"message4397", "the gas viscosity (6.5) of the base data is not above 0: the gas "
                           "well has no pressure or time factor"};
}

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

TGasFactorData GasFactorData(const TModelContext& context) {
    if (context.BaseValues.empty()) {
        return {NaN, NaN};
    }
    return {PositiveOrNaN(context.BaseValueOf("6.4")), PositiveOrNaN(context.BaseValueOf("6.5"))};
}

} // namespace tavix::modelCBM

namespace tavix {

void TModelCBM1::DefineIdentity() {
    TComputingMember::DefineIdentity();
    const modelCBM::TGasFactorData gas = modelCBM::GasFactorData(Context);
    std::vector<TContextMissing> missing;
    if (std::isnan(gas.Bg)) {
        missing.push_back(modelCBM::MissingBg());
    }
    if (std::isnan(gas.Viscosity)) {
        missing.push_back(modelCBM::MissingViscosity());
    }
    ReportMissingContext(ModelCode, missing, Language());
}

modelCBM::TGasFactorData TModelCBM1::Gas() {
    const modelCBM::TGasFactorData gas = modelCBM::GasFactorData(Context);
    if (std::isnan(gas.Viscosity)) {
        Status = MissingContextText(modelCBM::MissingViscosity(), Language());
    } else if (std::isnan(gas.Bg)) {
        Status = MissingContextText(modelCBM::MissingBg(), Language());
    }
    return gas;
}

double TModelCBM1::PressureFactor(const TWellDataRecord& well) {
    const modelCBM::TGasFactorData gas = Gas();
    return Params[0].Value * well.h() / (0.001842 * std::abs(well.q()) * gas.Bg * gas.Viscosity);
}

double TModelCBM1::TimeFactor(const TWellDataRecord& well) {
    const modelCBM::TGasFactorData gas = Gas();
    return 3.6 * Params[0].Value / (well.phi() * gas.Viscosity * well.Ct() * well.rw() * well.rw());
}

} // namespace tavix
