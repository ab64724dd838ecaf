// The member table of the horizontal fracture and its kernel.

#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model28/Models.h"
#include "tavix/model/FlowSegment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tavix::model28 {

using namespace families;

namespace {

// The largest piece of X keeps about sixteen digits: a remainder below this
// share of it changes nothing that the sum could still hold.
constexpr double SumTolerance = 1e-17;

// The modes from the first one with k_i >= 2 pi on, as their Taylor series in s
// about 0: the n-th derivative in s of K1(r)/r, r = sqrt(s + k^2), is
// (-1/2)^n K_(n+1)(r)/r^(n+1), so
//   sum_(i >= First) K1(r_i)/r_i = sum_n c_n s^n,
//   c_n = (-1/2)^n/n! sum_(i >= First) K_(n+1)(k_i)/k_i^(n+1),
// convergent for s below k_First^2 (used up to a quarter of it, where each term
// is at most about a quarter of the last). The coefficients depend on hD
// alone: each thread keeps the last thickness's, so the Laplace points of a
// curve make them once, and the value at s is the same whichever calls came
// before.
constexpr int TaylorTerms = 40;
constexpr int TaylorModeBound = 4096; // a thicker layer's modes are summed one by one

struct TModeTable {
    double HD = NAN;
    int First = 0;
    double Radius = 0; // the largest s the series serves
    std::array<double, TaylorTerms> C{};
    // For s <= FusedRadius and q <= 2, the whole of X as a power series and a
    // logarithm's (see FusedSum); Fused says whether P is made.
    bool Fused = false;
    double FusedRadius = 0; // the largest s the fused series serves
    std::array<double, TaylorTerms> P{};
};

// The fused series serves layers up to this thickness: its coefficients and
// the slab term's cancel in k_1^2 = (2 pi/hD)^2, which costs a thicker layer
// more digits than the modes summed one by one.
constexpr double FusedThickness = 64.0;

// zeta(2n) for n = 1, 2, ... (mpmath); from n = 27 on it is 1 to double precision.
constexpr double Zeta2n[] = {
    1.6449340668482264, 1.0823232337111381, 1.0173430619844492, 1.0040773561979444,
    1.000994575127818,  1.000246086553308,  1.0000612481350588, 1.0000152822594086,
    1.000003817293265,  1.0000009539620338, 1.0000002384505027, 1.0000000596081891,
    1.0000000149015549, 1.000000003725334,  1.0000000009313275, 1.0000000002328311,
    1.0000000000582077, 1.0000000000145519, 1.000000000003638,  1.0000000000009095,
    1.0000000000002274, 1.0000000000000568, 1.0000000000000142, 1.0000000000000036,
    1.0000000000000009, 1.0000000000000002};

// The fused form's bound on s: below q = 2 the logarithm's series (that of
// I1(q)/q) takes at most 13 terms.
constexpr double FusedBound = 4.0;

// The coefficients a_n = 1/(4^n n! (n+1)!) of 2 I1(q)/q = sum a_n s^n.
double LogSeriesCoefficient(int n) {
    double a = 1.0;
    for (int k = 1; k <= n; ++k) {
        a /= 4.0 * k * (k + 1);
    }
    return a;
}

void MakeModeTable(double hD, TModeTable& table) {
    table.HD = hD;
    table.First = static_cast<int>(std::max(1.0, std::ceil(hD)));
    const double step = 2.0 * std::numbers::pi / hD;
    const double first = step * table.First;
    table.Radius = 0.25 * first * first;
    table.C.fill(0.0);
    // The modes below the first of the table (a layer thicker than the
    // fracture), for the fused series alone.
    std::array<double, TaylorTerms> low{};
    table.Fused = hD <= FusedThickness;
    for (int i = 1; table.Fused && i < table.First; ++i) {
        const double k = step * i;
        const double k1 = ScaledBesselK1(k);
        double ratio = k1 / ScaledBesselK0(k);
        double share = k1 * std::exp(-k) / k;
        for (int n = 0; n < TaylorTerms; ++n) {
            low[static_cast<std::size_t>(n)] += share;
            ratio = 1.0 / ratio + 2.0 * (n + 1) / k;
            share *= -ratio / (2.0 * (n + 1) * k);
        }
    }
    for (int i = table.First;; ++i) {
        const double k = step * i;
        // K_(n+1)/K_n by the upward recurrence K_(n+1) = K_(n-1) + (2n/k) K_n,
        // each c_n's share from the last as (-1/(2 (n+1) k)) K_(n+2)/K_(n+1).
        const double k0 = ScaledBesselK0(k);
        const double k1 = ScaledBesselK1(k);
        double ratio = k1 / k0; // K_(n+1)/K_n at n = 0
        double share = k1 * std::exp(-k) / k;
        bool counts = false;
        for (int n = 0; n < TaylorTerms; ++n) {
            table.C[static_cast<std::size_t>(n)] += share;
            counts = counts || std::abs(share) >
                                   SumTolerance * std::abs(table.C[static_cast<std::size_t>(n)]);
            ratio = 1.0 / ratio + 2.0 * (n + 1) / k; // K_(n+2)/K_(n+1)
            share *= -ratio / (2.0 * (n + 1) * k);
        }
        if (!counts) {
            break;
        }
    }
    // The fused series: with every mode in the table, the slab term's poles
    // (s = -k_i^2) are the modes' own, and
    //   coth(hD q/2) hD/q = 2/s + sum_n 4 (-1)^n zeta(2n + 2) s^n/k_1^(2n + 2),
    //   K1(q)/q = 1/s + ln(s/4)/4 sum_n a_n s^n
    //             - 1/4 sum_n (psi(n + 1) + psi(n + 2)) a_n s^n
    // (the Bessel function's series about 0), so that the 2/s cancel exactly:
    //   X = sum_n P_n s^n - ln(s/4)/2 sum_n a_n s^n,
    //   P_n = 4 (-1)^n zeta(2n + 2)/k_1^(2n + 2)
    //         + (psi(n + 1) + psi(n + 2)) a_n/2 - 4 c_n,
    // c_n over every mode, those below the table's first included, for s up to
    // a quarter of k_1^2.
    table.FusedRadius = std::min(table.Radius, 0.25 * step * step);
    if (table.Fused) {
        const double inverse = 1.0 / (step * step); // 1/k_1^2
        double power = inverse;
        // psi(n + 1) + psi(n + 2) = 2 H_n + 1/(n + 1) - 2 gamma.
        double harmonic = 0.0;
        for (int n = 0; n < TaylorTerms; ++n) {
            if (n > 0) {
                harmonic += 1.0 / n;
            }
            const double zeta = n < static_cast<int>(std::size(Zeta2n)) ? Zeta2n[n] : 1.0;
            const double slab = 4.0 * (n % 2 == 0 ? 1.0 : -1.0) * zeta * power;
            const double psi = 2.0 * harmonic + 1.0 / (n + 1) - 2.0 * std::numbers::egamma;
            const std::size_t at = static_cast<std::size_t>(n);
            table.P[at] =
                slab + 0.5 * psi * LogSeriesCoefficient(n) - 4.0 * (table.C[at] + low[at]);
            power *= inverse;
        }
    }
}

const TModeTable& ModeTableFor(double hD) {
    thread_local TModeTable table;
    if (!(table.HD == hD)) {
        MakeModeTable(hD, table);
    }
    return table;
}

// The vertical modes' form: X = coth(hD q/2) hD/q - 2 K1(q)/q - 4 sum_i K1(r_i)/r_i.
// Modes before the table's first and, above the table's radius, all of them
// cost a K1 each; they fall as e^-(r_i - q) once r_i passes 1, below it as
// 1/i^2 only. Each sum stops when its remainder is below the last digit of the
// largest piece, the slab term.
// X by the table's fused series (s <= FusedBound and inside the table's
// radius): no Bessel function, no exponential, no cancellation of the 2/s that
// the slab term and the well's own term share.
double FusedSum(double s, const TModeTable& table) {
    double series = 0.0;
    double logSeries = 0.0;
    double power = 1.0;
    double a = 1.0; // a_n
    for (int n = 0; n < TaylorTerms; ++n) {
        const double p = table.P[static_cast<std::size_t>(n)] * power;
        const double l = a * power;
        series += p;
        logSeries += l;
        if (std::abs(p) + std::abs(l) <= SumTolerance * (std::abs(series) + logSeries)) {
            break;
        }
        power *= s;
        a /= 4.0 * (n + 1) * (n + 2);
    }
    return series - 0.5 * std::log(0.25 * s) * logSeries;
}

TKernelResult ModeSum(double s, double q, double hD) {
    const TModeTable* table = hD < TaylorModeBound ? &ModeTableFor(hD) : nullptr;
    const bool taylor = table != nullptr && s <= table->Radius;
    if (table != nullptr && table->Fused && s <= FusedBound && s <= table->FusedRadius) {
        return FiniteOrNoValue(FusedSum(s, *table));
    }
    const double x = hD * q;
    // coth(x/2) hD/q = (1 + e^-x)/(1 - e^-x) hD/q.
    const double slab = (1.0 + std::exp(-x)) / -std::expm1(-x) * hD / q;
    const double own = ScaledBesselK1(q) * std::exp(-q) / q;
    const double step = 2.0 * std::numbers::pi / hD;
    // The sum's stop asks for term / (1 - ratio) below a share of the slab
    // term, and term / (1 - ratio) only falls from mode to mode (as 1/(2i)
    // while r_i is below 1, exponentially beyond): a layer so thick that the
    // test still fails at the last mode allowed gives no value at once, not
    // after ModeBound Bessel functions (a fracture of a micrometre in a 10 m
    // layer, hD 1e7, spent them at every Laplace point of a curve).
    if (!taylor) {
        const auto term = [&](int i) {
            const double r = std::sqrt(s + (step * i) * (step * i));
            return ScaledBesselK1(r) * std::exp(-r) / r;
        };
        const double last = term(ModeBound);
        const double ratio = last / term(ModeBound - 1);
        if (last != 0.0 && !(ratio < 1.0 && 4.0 * last <= SumTolerance * (1.0 - ratio) * slab)) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the horizontal fracture's vertical modes reach their bound");
        }
    }
    double modes = 0.0;
    double previous = INFINITY;
    for (int i = 1; !taylor || i < table->First; ++i) {
        if (i > ModeBound) {
            return NoValue(TKernelStatus::NoConvergence,
                           "the horizontal fracture's vertical modes reach their bound");
        }
        const double k = step * i;
        const double r = std::sqrt(s + k * k);
        const double term = ScaledBesselK1(r) * std::exp(-r) / r;
        modes += term;
        const double ratio = term / previous;
        previous = term;
        if (!taylor &&
            (term == 0.0 || (ratio < 1.0 && 4.0 * term <= SumTolerance * (1.0 - ratio) * slab))) {
            break;
        }
    }
    if (taylor) {
        double power = 1.0;
        for (const double c : table->C) {
            const double term = c * power;
            modes += term;
            if (std::abs(term) <= 0.1 * SumTolerance * slab) {
                break;
            }
            power *= s;
        }
    }
    return FiniteOrNoValue(slab - 2.0 * own - 4.0 * modes);
}

// The images' form of the same X (the mode sum turned over by Poisson's
// summation: each image of the fracture's edge at m hD above or below):
//   X = hD/q [1 - e^-q + 2 sum_{m>=1} (e^(-q m hD) - e^(-q sqrt(1 + b^2)))],
// b = m hD. Every term is positive and costs an exponential or two, no Bessel
// function; they fall at least as fast as e^(-q hD m), so the form serves where
// q hD is not small, and in a layer too thick for the modes' table. Each
// term's two exponentials nearly cancel far out: the term is taken as their
// common factor times an expm1. The distances sqrt(1 + b^2) of a thickness
// are kept per thread.
constexpr int EdgeTableSize = 32;
struct TEdgeTable {
    double HD = NAN;
    std::array<double, EdgeTableSize> Distance{}; // sqrt(1 + (m hD)^2), m = 1, 2, ...
};

const TEdgeTable& EdgeTableFor(double hD) {
    thread_local TEdgeTable table;
    if (!(table.HD == hD)) {
        table.HD = hD;
        for (int m = 1; m <= EdgeTableSize; ++m) {
            const double b = m * hD;
            table.Distance[static_cast<std::size_t>(m - 1)] = std::sqrt(1.0 + b * b);
        }
    }
    return table;
}

double ImageSum(double q, double hD) {
    const TEdgeTable& edges = EdgeTableFor(hD);
    const double ratio = std::exp(-q * hD);
    // The remainder after a term is at most term ratio/(1 - ratio).
    const double tail = ratio / -std::expm1(-q * hD);
    double sum = -std::expm1(-q);
    double decay = 1.0;
    for (int m = 1;; ++m) {
        decay *= ratio;
        const double b = m * hD;
        const double distance = m <= EdgeTableSize ? edges.Distance[static_cast<std::size_t>(m - 1)]
                                                   : std::sqrt(1.0 + b * b);
        // e^(-q b) - e^(-q distance) = e^(-q b) (1 - e^(-q (distance - b))), the
        // distance's excess over b as 1/(distance + b): no digit lost where
        // the two exponentials agree (a thick layer, q hD small).
        const double term = decay * -std::expm1(-q / (distance + b));
        sum += 2.0 * term;
        if (2.0 * term * tail <= SumTolerance * sum) {
            break;
        }
    }
    return hD / q * sum;
}

// The image sum where it takes at most this many terms (about 39/(q hD), an
// exponential each); below, the modes, most of them from the Taylor table
// (measured over a type curve: the least time at 9 to 12). A layer too thick
// for the table (hD from TaylorModeBound) takes the images wherever they are
// at most ModeBound: its modes, one by one, number some hD r/(2 pi) until
// r_i passes 20 or more, tens of thousands of Bessel functions a Laplace
// point or, past ModeBound, no value.
constexpr double ImageTerms = 12.0;

} // namespace

TKernelResult HorizontalFractureResponse(double s, double hD) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (!IsPositive(hD)) {
        return OutOfRange("the thickness hD not a positive number");
    }
    const double q = std::sqrt(s);
    const double images = 39.0 / (q * hD);
    if (images <= ImageTerms || (hD >= TaylorModeBound && images <= ModeBound)) {
        return FiniteOrNoValue(ImageSum(q, hD));
    }
    return ModeSum(s, q, hD);
}

namespace {

// In: CD, S, hD. The fracture's pressure with its skin, (X + S)/s, through the
// wellbore storage once.
TKernelResult Fracture(double s, const TKernelCall& call) {
    const TKernelResult x = HorizontalFractureResponse(s, call.In[2]);
    if (!x) {
        return x;
    }
    return StorageClosure(s, (x.Value + call.In[1]) / s, call.In[0]);
}

// The linear-flow and radial lines: when both are calculated the linear line's
// "31.2" = k/6 (k the radial line's) and the fracture size "28.2" =
// sqrt(R1/sqrt(k/6)), R1 the linear line's "17.14", both selected; then, whether
// or not the lines are calculated, k (by fluid kind) and S from the radial line
// and C from the storage line. The fit fracture size is left to the match.
void EstimateHorizontalFracture(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    TFlowSegment* storage = FindSegment(model, "1");
    TFlowSegment* linear = FindSegment(model, "20");
    TFlowSegment* radial = FindSegment(model, "29");
    if (storage == nullptr || linear == nullptr || radial == nullptr) {
        return;
    }
    const auto result = [](TFlowSegment& segment, std::string_view code) -> TParam& {
        TParam* param = segment.ResultParams->FindByCode(code);
        if (param == nullptr) {
            throw std::out_of_range("no result " + std::string(code));
        }
        return *param;
    };
    if (Calculated(linear) && Calculated(radial)) {
        TParam& ratio = result(*linear, "31.2");
        TParam& size = result(*linear, "28.2");
        ratio.Value = result(*radial, "17.3").Value / 6.0;
        size.Value = std::sqrt(result(*linear, "17.14").Value / std::sqrt(ratio.Value));
        ratio.Selected = true;
        size.Selected = true;
    }
    const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
    model.Params[0].Value = result(*radial, multiphase ? "32.12" : "17.3").Value;
    model.Params[1].Value = result(*radial, "17.2").Value;
    model.Params[2].Value = result(*storage, "17.1").Value;
}

constexpr TListEntry Head[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    FaceSkinEntry("17.2", 0.0),
    {.Code = "9.13", .Default = 1.0, .Domain = TDomain::Positive, .Label = "hD"},
};
constexpr TListEntry SecondHead[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                     {"17.2"}, {"30.1"}, {"36.1"}, {"17.20"}};
constexpr std::string_view Inputs[] = {"9.1", "17.2", "9.13"};
// The second list's storage and skin, the storage on rf as the fit list's.
constexpr TConversionRule SecondRules[] = {{TConversion::StorageNoThickness, "17.1", "9.1"},
                                           {TConversion::Copy, "17.2", "17.2"}};

constexpr auto Copy = TConversion::Copy;
constexpr TConversionRule Rules[] = {{TConversion::Storage, "17.1", "9.1"}, {Copy, "17.2", "17.2"}};
constexpr TConversionRule AmplitudeRules[] = {{TConversion::Storage, "17.1", "9.1"},
                                              {Copy, "17.2", "17.2"},
                                              {Copy, "21.1", "9.14"},
                                              {Copy, "21.2", "9.16"}};
// Storage, horizontal-fracture linear flow, transient radial flow.
constexpr int Segments[] = {1, 20, 29};

constexpr TMemberSpec Root(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Head;
    spec.Second.Parts[0] = SecondHead;
    spec.SecondConversion = SecondRules;
    spec.Segments = Segments;
    spec.Length = {"28.2"};
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"28.2"}};
    spec.Conversion = Rules;
    spec.Kernel = {.Laplace = &Fracture, .Inputs = Inputs};
    spec.Estimate = &EstimateHorizontalFracture;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

template <TStorageKind Kind>
constexpr TMemberSpec Amplitude(std::string_view cls) {
    TMemberSpec spec = Root(cls);
    spec.Dimensionless.Parts[1] = AmplitudeDim;
    spec.Conversion = AmplitudeRules;
    spec.FitKeys = AmplitudeKeys;
    spec.Storage = AmplitudeLaw<Kind>();
    spec.Invariants.ConstantStorageSibling = "TModel28";
    spec.Invariants.Humps = true; // a negative CphiD lets the pressure dip
    return spec;
}

constexpr TMemberSpec Members[] = {
    Root("TModel28"),
    Amplitude<TStorageKind::F>("TModel2801"),
    Amplitude<TStorageKind::H>("TModel2802"),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model28

namespace tavix {

double TModel28::TimeFactor(const TWellDataRecord& well) {
    if (FluidKind != 4 && FluidKind != 5) {
        return TComputingMember::TimeFactor(well);
    }
    // The multiphase kinds' first fit value is the total mobility (the analysis
    // sets it from "32.12"): no viscosity.
    const TParam* rf = Params.FindByCode("28.2");
    if (Params.Empty() || rf == nullptr || !(rf->Value > 0.0)) {
        return NAN;
    }
    return 3.6 * Params[0].Value / (well.phi() * well.Ct() * rf->Value * rf->Value);
}

void TModel28::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    const TParam* rf = Params.FindByCode("28.2");
    TParam* hD = DimensionlessParams.FindByCode("9.13");
    if (rf != nullptr && hD != nullptr && rf->Value > 0.0) {
        hD->Value = well.h() / rf->Value;
    }
}

} // namespace tavix
