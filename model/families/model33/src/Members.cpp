// The member table of the early-time models, the early fit and late expansion
// of the homogeneous well, and TModel33's own sixteen-term sum.

#include "tavix/core/NumberFormat.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/model15/LowVelocity.h"
#include "tavix/families/model33/Models.h"
#include "tavix/model/LaplaceInversion.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::model33 {

namespace {

using namespace families;

// ---- Kernels ------------------------------------------------------------------------------

// In: CD, S, lambdaD (per well radius). The threshold-gradient well (tD on rw),
// its Bessel values from the member's Fennick object.
TKernelResult LowVelocityWell(double s, const TKernelCall& call) {
    // In follows the order of ThresholdInputs, so reordering that array would hand CD, S and
    // lambdaD to the wrong arguments here.
    return model15::LowVelocityWellTerm(s, call.In[0], call.In[1], call.In[2], {}, call.Special);
}

// ---- Lists ------------------------------------------------------------------------------

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"}};
// CD may be 0 here, unlike in Head, whose model divides tD by CD.
constexpr TListEntry ThresholdHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "30.1", .Default = 1e-3, .Domain = TDomain::NonNegative, .Label = "lambdaD"}};
constexpr TListEntry SecondA[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                  {"17.5"}, {"17.4"}, {"17.13"}};
constexpr TListEntry SecondB[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                  {"17.1"}, {"17.2"}, {"30.1"}, {"17.20"}};
constexpr std::string_view ThresholdInputs[] = {"9.1", "17.2", "30.1"};

constexpr auto Copy = TConversion::Copy;
// Both members use these rules. The 30.1 row matters to the threshold member alone, since neither
// Head nor SecondA lists that code.
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "9.1"},
                                     {Copy, "17.2", "17.2"},
                                     {TConversion::PressureGradient, "30.1", "30.1"}};
constexpr TConversionRule RootSecond[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                          {Copy, "17.2", "17.2"}};

constexpr int RootSegments[] = {1, 2};
constexpr int StorageSegment[] = {1};
constexpr int Dots[] = {1};
constexpr int ZhtzDots[] = {1, 2, 3};
constexpr std::string_view DotResults[] = {"17.1", "17.3", "17.2", "17.3", "17.2"};

constexpr TMemberSpec Homogeneous() {
    TMemberSpec spec{.ClassName = "TModel33", .Kind = "early time"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondA;
    spec.Conversion = Rules;
    spec.SecondConversion = RootSecond;
    // This kernel is not on the path of the member's curve, which TModel33::DimensionlessPressure
    // sums itself; a change to one has to be matched in the other.
    spec.Kernel = {.Laplace = &HomogeneousWell, .Inputs = WellInputs};
    spec.StehfestTerms = 16;
    spec.Segments = RootSegments;
    spec.CharacterDots = Dots;
    spec.ZhtzDots = ZhtzDots;
    spec.DotResults = DotResults;
    spec.Estimate = &EstimateRoot;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

constexpr TMemberSpec Threshold() {
    TMemberSpec spec{.ClassName = "TModel3301", .Kind = "early time, low-velocity"};
    spec.FluidKindPermeability = true;
    spec.FirstUpperBound = 0.05;
    spec.Dimensionless.Parts[0] = ThresholdHead;
    spec.Second.Parts[0] = SecondB;
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &LowVelocityWell, .Inputs = ThresholdInputs, .UsesFennick = true};
    spec.StehfestTerms = 16;
    spec.Segments = StorageSegment;
    spec.Estimate = &EstimateStorageOnly;
    return spec;
}

// The class names in these rows must equal the strings the constructors in Models.h pass along
// with this table.
constexpr TMemberSpec Members[] = {Homogeneous(), Threshold()};

// ---- The early fit and the late expansion ---------------------------------------------------

// Coefficients of N and D, highest power first.
constexpr double Numerator[] = {1.000001465355105,   3.266272214916004,   3.211178864057473,
                                1.149114034963863,   0.14250537003246716, 0.0052390857292989096,
                                4.55535694196312e-5, 6.21361992849075e-8, 2.9316866863499996e-22};
constexpr double Denominator[] = {1.0,
                                  2.7663134502090028,
                                  1.9525370876198607,
                                  0.3969549099411912,
                                  0.021456518513932366,
                                  0.0002590479363788932,
                                  4.926967360452978e-7,
                                  2.0589546229026333e-11};

// Horner's scheme, highest power first: {a, b, c} gives (a z + b) z + c. N comes from the array,
// so the number of coefficients alone sets the degree.
template <std::size_t N>
double Nested(const double (&c)[N], double z) {
    double r = 0.0;
    for (double a : c) {
        r = r * z + a;
    }
    return r;
}

} // namespace

std::span<const families::TMemberSpec> MemberTable() {
    return Members;
}

// Below z = 0.02 the fit must not be used: the true ratio falls only like 1/(C0 - ln z), which a
// quotient of polynomials cannot follow down to 0.
double EarlyBesselRatio(double z) {
    return Nested(Numerator, z) / Nested(Denominator, z);
}

// Needs z well below e^C0, about 1.12, where C0 - l becomes 0. At z = 0.08, l = -2.5257 and 1/(C0
// - l) = 0.37855; the z^2 term adds -0.00464, giving 0.37391.
double LateBesselRatio(double z) {
    constexpr double C0 = 0.11593151565841242; // ln 2 - Euler's gamma
    const double l = std::log(z);
    return z * z *
               ((2.0 * l - (1.0 + 2.0 * C0)) * 0.25 / (C0 - l) +
                (l - (1.0 + C0)) * 0.25 / ((l - C0) * (l - C0))) +
           1.0 / (C0 - l);
}

double EarlyTimePressure(double t, double cde2s) {
    // tc keeps both forms in their ranges. At t = tc the first term has s/cde2s = 4/10000, so z =
    // 0.02, the smallest the early fit meets; the sixteenth has z = sqrt(64/10000) = 0.08, the
    // bound of the late expansion. Another number of terms would move that upper bound.
    const double tc = 10000.0 * std::numbers::ln2 / (4.0 * cde2s);
    // Chosen once for the whole sum: the weights are large and alternate in sign, so a change of
    // form between terms would magnify the small difference between the two.
    const bool late = t > tc;
    const double delta = std::numbers::ln2 / t;
    double sum = 0.0;
    for (std::size_t i = 0; i < StehfestWeights16.size(); ++i) {
        // Terms count from 1; s = 0 would divide by zero below.
        const double s = static_cast<double>(i + 1) * delta;
        const double z = std::sqrt(s / cde2s);
        const double ratio = late ? LateBesselRatio(z) : EarlyBesselRatio(z);
        sum += StehfestWeights16[i] / (s * (s + ratio));
    }
    return sum * delta;
}

} // namespace tavix::model33

namespace tavix {

double TModel33::DimensionlessPressure(double tD) {
    // Tested first because NaN fails every comparison and would slip past the tD <= 0 test.
    if (std::isnan(tD) || std::isinf(tD)) {
        Status = "no value: the time is not a finite number";
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (tD <= 0.0) {
        Status.clear();
        return 0.0; // no pressure change before or at the start of the flow
    }
    // Must precede the division by cd below; Head's Positive domain is what rules out CD = 0.
    if (std::string problem = DomainProblem(); !problem.empty()) {
        Status = std::move(problem);
        return std::numeric_limits<double>::quiet_NaN();
    }
    Status.clear();
    // Positions 0 and 1 follow the order of Head.
    const double cd = DimensionlessParams[0].Value;
    const double skin = DimensionlessParams[1].Value;
    // In tD the switch of form falls at 2500 ln2 e^-2S, whatever CD is: about 1732.9 for S = 0 and
    // 31.7 for S = 2.
    const double p = model33::EarlyTimePressure(tD / cd, cd * std::exp(2.0 * skin));
    // An extreme skin ends here: S = 400 overflows the exponential, z becomes 0 and its logarithm
    // turns the sum into NaN; S = -400 underflows it to 0, z becomes infinite and the early fit
    // gives NaN.
    if (!std::isfinite(p)) {
        Status = "no value at tD = " + FormatPrintf("%g", tD) + ": CD e^2S out of the sum's reach";
        return std::numeric_limits<double>::quiet_NaN();
    }
    return p;
}

} // namespace tavix
