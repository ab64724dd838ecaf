// The member table of the cave-body family: one row per class, on the families'
// generic composition, and the family's kernels (every one a sandface function m
// under the constant storage m/(s + CD s^2 m), in tD on the row's reference
// length; the F and H members times the amplitude law).

#include "tavix/families/Model41/CaveBodies.h"
#include "tavix/families/Model41/Models.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/common/VerticalSeries.h"

#include <array>
#include <cmath>

namespace tavix::Model41 {

namespace {

using namespace families;

// m/(s + CD s^2 m).
TKernelResult Closure(double s, double cd, double m) {
    return StorageClosure(s, m / s, cd);
}

// ---- Cylinders --------------------------------------------------------------------------------

// The closed cylinder of height hD and radius rcD seen from its inner radius 1,
// with its vertical modes: the shared vertical series at sigma over the height
// hD/sqrt(kv), the interval theta at its top (the weights
// 2 (sin(theta i pi)/(theta i pi))^2), the radial term
// Q(rcD eps, eps)/(scale hD eps) of each mode's eps.
TKernelResult CylinderSeries(double sigma, double hd, double rc, double kv, double theta,
                             double scale) {
    if (!IsPositive(hd)) {
        return OutOfRange("the cave's height hD not above 0");
    }
    if (!IsPositive(kv)) {
        return OutOfRange("the vertical factor kv not above 0");
    }
    const double height = hd / std::sqrt(kv);
    const TOpenInterval interval{.HD = height, .Z1D = 0.0, .Z2D = theta * height};
    if (const TKernelResult check = CheckOpenInterval(interval); !check) {
        return OutOfRange("the mode weights' fraction theta outside (0, 1]");
    }
    const auto radial = [&](double eps) {
        return ClosedCylinderTerm(rc * eps, eps) / (scale * hd * eps);
    };
    return VerticalSeries(sigma, interval, radial).Sum;
}

// The fixed fraction of TModel41's mode weights.
constexpr double FractureCylinderTheta = 0.01;

// In: CD, hD, rcD, xfD, lambda, kappa, kv: the well joined to the cylinder by a
// fracture of length xfD (linear flow, decay sqrt(s)); the cylinder at
// lambda s, its term divided by kappa. With R = (Sigma u - 1)/(Sigma u + 1) and
// E = e^(-2 xfD u): m = 1/(u (1 - 2E/(E + R))).
TKernelResult CylinderFractureCave(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    const TKernelResult sum =
        CylinderSeries(in[4] * s, in[1], in[2], in[6], FractureCylinderTheta, in[5]);
    if (!sum) {
        return sum;
    }
    const double u = std::sqrt(s);
    const double e = std::exp(-2.0 * in[3] * u);
    const double r = (sum.Value * u - 1.0) / (sum.Value * u + 1.0);
    return Closure(s, in[0], 1.0 / (u * (1.0 - 2.0 * e / (e + r))));
}

// In: CD, hD, rcD, kv, theta, S: the well in the cylinder: m = S - Sigma.
TKernelResult CylinderCave(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    const TKernelResult sum = CylinderSeries(s, in[1], in[2], in[3], in[4], 1.0);
    return sum ? Closure(s, in[0], in[5] - sum.Value) : sum;
}

// ---- Spheres ----------------------------------------------------------------------------------

// The cave's term seen through its inner radius rho at the diffusion argument
// z: -lambda / (Y(rcD z, rho z)/rho).
double CaveTerm(double z, double rc, double rho, double lambda) {
    return -lambda * rho / ClosedShellTerm(rc * z, rho * z);
}

TKernelResult CheckShell(double rc, double rho) {
    return rc > rho ? KernelValue(0.0)
                    : OutOfRange("the cave's radius rcD not beyond its inner radius rho");
}

// In: CD, rcD, rho: the well in the spherical cave, m = Y(rcD u, rho u)/rho.
TKernelResult SphereCave(double s, const TKernelCall& call) {
    const double rc = call.In[1];
    const double rho = call.In[2];
    if (const TKernelResult check = CheckShell(rc, rho); !check) {
        return check;
    }
    const double u = std::sqrt(s);
    return Closure(s, call.In[0], ClosedShellTerm(rc * u, rho * u) / rho);
}

// In: CD, xfD, rcD, rho, lambda, 1/lambda: a fracture of length xfD from the
// well to the cave: M = the cave's term at z = sqrt(s/lambda), Th = tanh(xfD u),
// m = (u - Th M)/(s Th - u M).
TKernelResult SphereFractureCave(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    if (const TKernelResult check = CheckShell(in[2], in[3]); !check) {
        return check;
    }
    const double m = CaveTerm(std::sqrt(in[5] * s), in[2], in[3], in[4]);
    const double u = std::sqrt(s);
    const double th = std::tanh(in[1] * u);
    return Closure(s, in[0], (u - th * m) / (s * th - u * m));
}

// In: CD, x1D, x2D, rc1D, rc2D, lambda1, lambda2: a fracture x1D from the well
// to the first cave (term M1), a second x2D from it to the second cave (M2):
// I = s + M1 M2, J = u (M1 + M2),
// m = (T1 (T2 I - J) + u (u - T2 M2)) / (u (u T1 (u - M2 T2) + I T2 - J)).
TKernelResult SphereTwoCaves(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    const double u = std::sqrt(s);
    const double m1 = CaveTerm(std::sqrt(s / in[5]), in[3], 1.0, in[5]);
    const double m2 = CaveTerm(std::sqrt(s / in[6]), in[4], 1.0, in[6]);
    const double t1 = std::tanh(in[1] * u);
    const double t2 = std::tanh(in[2] * u);
    const double i = s + m1 * m2;
    const double j = u * (m1 + m2);
    const double m =
        (t1 * (t2 * i - j) + u * (u - t2 * m2)) / (u * (u * t1 * (u - m2 * t2) + i * t2 - j));
    return Closure(s, in[0], m);
}

// ---- Chains -------------------------------------------------------------------------------------

// In: CD, b, c, S: the segment of length b ended by the ratio c:
// m = S + (1 + c T)/(sqrt(s) (c + T)), T = tanh(b sqrt(s)).
TKernelResult ChainToRatio(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    const double u = std::sqrt(s);
    const double t = std::tanh(in[1] * u);
    return Closure(s, in[0], in[3] + (1.0 + in[2] * t) / (u * (in[2] + t)));
}

// In: CD, b, rc, d, e: the segment ended by the closed spherical cave of radius
// rc (inner radius 1) at y = sqrt(s/d): F = d/(the cave's term, negated), q =
// sqrt(s/e), T = tanh(b sqrt(s)),
// m = (sqrt(s) q - T (q F - s)) / (sqrt(s) (sqrt(s) q T + s - q F)).
TKernelResult ChainToCave(double s, const TKernelCall& call) {
    const std::span<const double> in = call.In;
    const double u = std::sqrt(s);
    const double f = CaveTerm(std::sqrt(s / in[3]), in[2], 1.0, in[3]);
    const double q = std::sqrt(s / in[4]);
    const double t = std::tanh(in[1] * u);
    return Closure(s, in[0], (u * q - t * (q * f - s)) / (u * (u * q * t + s - q * f)));
}

// ---- Lists --------------------------------------------------------------------------------------

constexpr TListEntry Storage{
    .Code = "17.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD", .Key = "9.1"};
constexpr TListEntry Skin{.Code = "17.2", .Default = 1.0, .Label = "S"};
constexpr TListEntry Entry(std::string_view code, double value, TDomain domain,
                           std::string_view label, std::string_view key = {}) {
    return {.Code = code, .Default = value, .Domain = domain, .Label = label, .Key = key};
}
constexpr auto Pos = TDomain::Positive;
constexpr auto NonNeg = TDomain::NonNegative;
constexpr auto Outside = TDomain::AboveOne;

constexpr TListEntry CylinderFractureDim[] = {
    Storage,
    Entry("55.4", 10.0, Pos, "the cave's height hD", "55.4@hD"),
    Entry("41.9", 5.0, Outside, "the cave's radius rcD", "41.9@rcD"),
    Entry("55.5", 10.0, NonNeg, "the fracture's length xfD", "55.5@xfD"),
    Entry("55.6", 1.0, Pos, "lambda"),
    Entry("55.7", 1.0, Pos, "kappa"),
    Entry("55.8", 1.0, Pos, "kv", "55.8@kvD")};
constexpr TListEntry CylinderDim[] = {
    Storage,
    Entry("55.4", 50.0, Pos, "the cave's height hD", "55.4@hD"),
    Entry("41.9", 20.0, Outside, "the cave's radius rcD", "41.9@rcD"),
    Entry("55.8", 1.0, Pos, "kv", "55.8@kvD"),
    Entry("57.2", 0.2, TDomain::UpToOne, "theta"),
    Skin};
constexpr TListEntry Rho = Entry("56.5", 1.0, Pos, "the inner radius rho", "56.5@rho");
constexpr TListEntry SphereFractureDim[] = {
    Storage,
    Entry("55.5", 10.0, NonNeg, "the fracture's length xfD", "55.5@xfD"),
    Entry("41.9", 20.0, Pos, "the cave's radius rcD", "41.9@rcD"),
    Rho,
    Entry("56.4", 1.0, Pos, "lambda", "56.4@k2k1"),
    Entry("56.3", 1.0, Pos, "1/lambda", "56.3@k1k2")};
constexpr TListEntry SphereDim[] = {
    Storage, Entry("41.9", 50.0, Pos, "the cave's radius rcD", "41.9@rcD"), Rho};
constexpr TListEntry TwoCavesDim[] = {
    Storage,
    Entry("44.4", 10.0, NonNeg, "the first fracture's length x1D", "44.4@x1D"),
    Entry("49.7", 20.0, NonNeg, "the second fracture's length x2D", "49.7@x2D"),
    Entry("55.0", 20.0, Outside, "the first cave's radius rc1D", "55.0@rc1D"),
    Entry("55.1", 30.0, Outside, "the second cave's radius rc2D"),
    Entry("56.4", 1.0, Pos, "lambda1", "56.4@k2k1"),
    Entry("56.3", 1.0, Pos, "lambda2", "56.3@k3k1")};
// The chain's skin is a drop at the segment's plane face, which sees no well
// radius: below 0 no effective radius stands for it, so it is out of range.
constexpr TListEntry ChainRatioDim[] = {
    Storage, Entry("44.4", 10.0, NonNeg, "the segment's length b", "44.4@x1D"),
    Entry("56.4", 2.0, Pos, "c", "56.4@c"), Entry("17.2", 1.0, NonNeg, "S")};
constexpr TListEntry ChainCaveDim[] = {
    Storage, Entry("44.4", 10.0, NonNeg, "the segment's length b", "44.4@x1D"),
    Entry("55.0", 3.0, Outside, "the end cave's radius rc", "55.0@rceD"),
    Entry("56.4", 1.0, Pos, "d", "56.4@k2k1"), Entry("56.3", 1.0, Pos, "e", "56.3@e")};

constexpr std::string_view CylinderFractureInputs[] = {"17.1", "55.4", "41.9", "55.5",
                                                       "55.6", "55.7", "55.8"};
constexpr std::string_view CylinderInputs[] = {"17.1", "55.4", "41.9", "55.8", "57.2", "17.2"};
constexpr std::string_view SphereFractureInputs[] = {"17.1", "55.5", "41.9",
                                                     "56.5", "56.4", "56.3"};
constexpr std::string_view SphereInputs[] = {"17.1", "41.9", "56.5"};
constexpr std::string_view TwoCavesInputs[] = {"17.1", "44.4", "49.7", "55.0",
                                               "55.1", "56.4", "56.3"};
constexpr std::string_view ChainRatioInputs[] = {"17.1", "44.4", "56.4", "17.2"};
constexpr std::string_view ChainCaveInputs[] = {"17.1", "44.4", "55.0", "56.4", "56.3"};
constexpr std::string_view AmplitudeOnCD[] = {"17.1", "9.14", "9.16"};

// ---- Conversions --------------------------------------------------------------------------------

constexpr auto C = TConversion::StorageOnArea;
constexpr auto Copy = TConversion::Copy;
constexpr auto L = TConversion::Length;
constexpr auto Ratio = TConversion::Ratio;
constexpr auto Sphere = TConversion::SphereRadius;
constexpr auto Cylinder = TConversion::CylinderRadius;

constexpr TConversionRule CylinderFractureRules[] = {{C, "17.1", "17.1"},
                                                     {L, "55.4", "55.4"},
                                                     {Cylinder, "43.1", "41.9", false, "55.4"},
                                                     {L, "55.5", "55.5"},
                                                     {Ratio, "17.6", "55.7", true, "56.1"},
                                                     {Ratio, "56.1", "55.6", true, "17.6"},
                                                     {Copy, "55.8", "55.8"}};
constexpr TConversionRule CylinderRules[] = {
    {C, "17.1", "17.1"},    {L, "55.4", "55.4"},    {Cylinder, "43.1", "41.9", false, "55.4"},
    {Copy, "55.8", "55.8"}, {Copy, "57.2", "57.2"}, {Copy, "17.2", "17.2"}};
constexpr TConversionRule SphereFractureRules[] = {{C, "17.1", "17.1"},
                                                   {L, "55.5", "55.5"},
                                                   {Sphere, "43.1", "41.9"},
                                                   {Ratio, "55.9", "56.4", true, "56.1"},
                                                   {Ratio, "56.1", "56.3", true, "55.9"}};
constexpr TConversionRule SphereRules[] = {{C, "17.1", "17.1"}, {Sphere, "43.1", "41.9"}};
constexpr TConversionRule TwoCavesRules[] = {{C, "17.1", "17.1"},
                                             {L, "44.4", "44.4"},
                                             {L, "49.7", "49.7"},
                                             {Sphere, "43.1", "55.0"},
                                             {Sphere, "43.2", "55.1"},
                                             {Ratio, "55.9", "56.4", true, "56.1"},
                                             {Ratio, "56.0", "56.3", true, "56.1"},
                                             {Copy, "21.1", "9.14"},
                                             {Copy, "21.2", "9.16"}};
constexpr TConversionRule ChainRatioRules[] = {{C, "17.1", "17.1"},
                                               {L, "44.4", "44.4"},
                                               {Copy, "17.2", "17.2"},
                                               {Copy, "21.1", "9.14"},
                                               {Copy, "21.2", "9.16"}};
constexpr TConversionRule ChainCaveRules[] = {
    {C, "17.1", "17.1"},      {L, "44.4", "44.4"},
    {Sphere, "43.1", "55.0"}, {Ratio, "55.9", "56.4", true, "56.1"},
    {Copy, "21.1", "9.14"},   {Copy, "21.2", "9.16"}};

// The fit codes whose meaning here is the family's own.
constexpr TKeyOverride FitKeys[] = {{"55.4", "55.4@hc"},
                                    {"44.0", "44.0@A"},
                                    {"44.1", "44.1@Lc"},
                                    {"21.1", "21.1@CphiD"},
                                    {"21.2", "21.2@alphaD"}};

constexpr TListEntry SecondList[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"9.1"},  {"19.3"}, {"19.2"},  {"17.20"}};
constexpr TResultEntry SingleResult[] = {{"17.15"}};
constexpr int StorageSegment[] = {1};

// ---- Rows -------------------------------------------------------------------------------------

struct TBody {
    std::string_view Class;
    std::string_view Kind;
    std::span<const TListEntry> Dimensionless;
    TLaplaceKernel Kernel;
    std::span<const std::string_view> Inputs;
    std::span<const TConversionRule> Conversion;
    std::string_view Mobility;      // the factors' permeability
    TReferenceLength Length;        // on an area, or rw
    TLate Late = TLate::UnitSlope;  // closed caves: pseudo-steady late
    std::string_view Constant = {}; // the F and H members' constant-storage class
    TStorageKind Storage = TStorageKind::F;
};

constexpr TMemberSpec Member(const TBody& b) {
    TMemberSpec spec{.ClassName = b.Class, .Kind = b.Kind};
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = b.Dimensionless;
    spec.Second.Parts[0] = SecondList;
    spec.Results = SingleResult;
    spec.Segments = StorageSegment;
    spec.Length = b.Length;
    spec.Factors = {.Kind = TFactor::AreaMobility, .Codes = {b.Mobility, {}}};
    spec.Conversion = b.Conversion;
    spec.Kernel = {.Laplace = b.Kernel, .Inputs = b.Inputs};
    spec.Invariants.Late = b.Late;
    if (!b.Constant.empty()) {
        spec.Dimensionless.Parts[1] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(b.Storage, AmplitudeOnCD);
        spec.Invariants.ConstantStorageSibling = b.Constant;
        spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    }
    return spec;
}

constexpr TReferenceLength CylinderArea{.Code = "44.0", .AreaShape = 2.0};
constexpr TReferenceLength CylinderWell{.AreaShape = 2.0};
constexpr TReferenceLength SphereArea{.Code = "44.0", .AreaShape = 4.0};
constexpr TReferenceLength SphereWell{.AreaShape = 4.0};

// The constant-storage body of the members that also come with F and H storage.
constexpr TBody TwoCavesBody = {{},
                                "two spherical caves",
                                TwoCavesDim,
                                &SphereTwoCaves,
                                TwoCavesInputs,
                                TwoCavesRules,
                                "56.1",
                                SphereArea,
                                TLate::UnitSlope};
constexpr TBody ChainRatioBody = {{},
                                  "chain of fractures and caves",
                                  ChainRatioDim,
                                  &ChainToRatio,
                                  ChainRatioInputs,
                                  ChainRatioRules,
                                  "56.1",
                                  SphereArea,
                                  TLate::HalfSlope};
constexpr TBody ChainCaveBody = {{},
                                 "chain ended by a cave",
                                 ChainCaveDim,
                                 &ChainToCave,
                                 ChainCaveInputs,
                                 ChainCaveRules,
                                 "56.1",
                                 SphereArea,
                                 TLate::HalfSlope};

// The body as the class cls; with the constant-storage class named, its F or H
// member.
constexpr TBody As(TBody body, std::string_view cls, std::string_view constant = {},
                   TStorageKind kind = TStorageKind::F) {
    body.Class = cls;
    body.Constant = constant;
    body.Storage = kind;
    return body;
}

constexpr auto F = TStorageKind::F;
constexpr auto H = TStorageKind::H;

// The cylinder joined by a fracture sums some hundred vertical modes at each s
// (its weights' fraction theta 0.01 falls off slowly): its inversion reads a
// table of its Laplace values over ln s.
constexpr TMemberSpec Tabulated(TMemberSpec spec) {
    spec.Kernel.Tabulated = true;
    return spec;
}

constexpr std::array<TMemberSpec, 13> Rows = {
    Tabulated(Member({"TModel41", "cylindrical cave, fracture", CylinderFractureDim,
                      &CylinderFractureCave, CylinderFractureInputs, CylinderFractureRules, "56.1",
                      CylinderArea})),
    Member({"TModel4103", "cylindrical cave", CylinderDim, &CylinderCave, CylinderInputs,
            CylinderRules, "17.6", CylinderWell}),
    Member({"TModel4101", "spherical cave, fracture", SphereFractureDim, &SphereFractureCave,
            SphereFractureInputs, SphereFractureRules, "56.1", SphereArea}),
    Member({"TModel4102", "spherical cave", SphereDim, &SphereCave, SphereInputs, SphereRules,
            "55.9", SphereWell}),
    Member(As(TwoCavesBody, "TModel4104")),
    Member(As(TwoCavesBody, "TModel4105", "TModel4104", F)),
    Member(As(TwoCavesBody, "TModel4106", "TModel4104", H)),
    Member(As(ChainRatioBody, "TModel4107")),
    Member(As(ChainRatioBody, "TModel4107F", "TModel4107", F)),
    Member(As(ChainRatioBody, "TModel4107H", "TModel4107", H)),
    Member(As(ChainCaveBody, "TModel4108")),
    Member(As(ChainCaveBody, "TModel4108F", "TModel4108", F)),
    Member(As(ChainCaveBody, "TModel4108H", "TModel4108", H)),
};

double FitValue(const TModel& model, std::string_view code) {
    const TParam* p = model.Params.FindByCode(code);
    return p != nullptr ? p->Value : NAN;
}

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Rows;
}

std::string_view ChainRatioCode(const families::TMemberSpec& spec) {
    if (spec.Kernel.Laplace == &ChainToRatio) {
        return "56.4";
    }
    return spec.Kernel.Laplace == &ChainToCave ? "56.3" : std::string_view{};
}

} // namespace tavix::Model41

namespace tavix {

// The rows' rules, then what they cannot say: nothing while the factors'
// permeability is 0, the inner radius rho at 1, the chain's ratio
// "56.2" "44.1"/("56.1" A).
void TModel41Base::ToDimensionless(const TWellDataRecord& well) {
    const double k = Model41::FitValue(*this, Spec().Factors.Codes[0]);
    if (k == 0.0) {
        return;
    }
    TComputingMember::ToDimensionless(well);
    if (TParam* rho = DimensionlessParams.FindByCode("56.5")) {
        rho->Value = 1.0;
    }
    if (const std::string_view code = Model41::ChainRatioCode(Spec()); !code.empty()) {
        DimensionlessParams.FindByCode(code)->Value = Model41::FitValue(*this, "56.2") *
                                                      Model41::FitValue(*this, "44.1") /
                                                      (k * Model41::FitValue(*this, "44.0"));
    }
}

} // namespace tavix
