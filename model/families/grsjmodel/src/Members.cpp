// The member table of the interference-test models, their kernels and the
// dual-porosity semilog analysis.

#include "tavix/core/StraightLine.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/Media.h"
#include "tavix/families/common/ScaledBessel.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/grsjmodel/Models.h"
#include "tavix/model/FlowSegment.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tavix::grsjmodel {

using namespace families;

namespace {

// ---- The dual-porosity interference model ----------------------------------------------

// In: rD, lambda, omega. The finite active well's field at rD, K0(rD u)/(u K1(u)),
// from the scaled functions (no underflow far out or early).
TKernelResult DualPorosityObservation(double s, const TKernelCall& call) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    const double rD = call.In[0];
    const TPseudoSteadyDualPorosity medium{.Omega = call.In[2], .Lambda = call.In[1]};
    const TKernelResult f = medium(s);
    if (!f) {
        return f;
    }
    const double u = std::sqrt(s * f.Value);
    return FiniteOrNoValue(CylinderSourceAt(u, rD) / s);
}

// The segment at its place in the list (1 fracture-system, 2 transition, 3 total
// system), or nullptr.
TFlowSegment* SegmentAt(TModel& model, int place) {
    return place < model.FlowSegments.Count() ? &model.FlowSegments[place] : nullptr;
}

// The semilog analysis of the fracture-system (11), transition (12) and
// total-system (13) lines: the reservoir results, omega from the separation of
// the two radial lines, lambda from the transition's pressure and the total
// line's P0 (its start pressure moved by its skin drop); start values of k, lambda and
// omega; the transition line's parameters from the radial line's permeability.
void EstimateSemilog(TModel& model, const TMemberSpec&, const TWellDataRecord& well) {
    TFlowSegment* fracture = SegmentAt(model, 1);
    TFlowSegment* transition = SegmentAt(model, 2);
    TFlowSegment* total = SegmentAt(model, 3);
    const bool hasFracture = Calculated(fracture);
    const bool hasTransition = Calculated(transition);
    const bool hasTotal = Calculated(total);
    const bool multiphase = model.FluidKind == 4 || model.FluidKind == 5;
    if (hasFracture && hasTotal) {
        bool omegaValid = false;
        bool lambdaValid = false;
        fracture->UnselectResults();
        total->UnselectResults();
        if (hasTransition) {
            transition->UnselectResults();
        }
        for (const std::string_view code : {"17.11", "17.9"}) {
            SetResult(model, code, SegmentResult(*fracture, code));
        }
        for (const std::string_view code : {"17.15", "17.5", "17.3", "17.2", "17.12", "17.16",
                                            "17.17", "17.4", "17.13", "17.7"}) {
            SetResult(model, code, SegmentResult(*total, code));
        }
        if (hasTransition) {
            const double m3 = SegmentResult(*total, "17.15");
            const double omega = OmegaFromSeparation(SegmentResult(*fracture, "17.14"),
                                                     SegmentResult(*total, "17.14"), m3);
            SetResult(model, "19.2", omega);
            // P0: the total line where its time term on the well radius vanishes,
            // the period's start pressure moved by the line's skin drop 0.8686 m
            // S (the skin read against rw, -ln rD at an observation well), so
            // that the well's form gives lambda itself at the distance rD too;
            // the largest recorded pressure (P13, which nothing sets) would make
            // lambda depend on where the line ends.
            const double p0 =
                SegmentResult(*total, "17.19") + 0.8686 * m3 * SegmentResult(*total, "17.2");
            const double lambda =
                LambdaFromTransition(m3, omega, p0, SegmentResult(*transition, "19.1"));
            omegaValid = CheckOmega(model, omega);
            lambdaValid = CheckLambda(model, lambda);
            SetResult(model, "19.3", lambda);
        }
        for (const std::string_view code :
             {"17.15", "17.11", "17.9", "17.5", "17.3", "17.2", "17.17", "17.7"}) {
            SelectIfValue(model, code);
        }
        if (hasTransition) {
            for (const auto& [code, valid] :
                 {std::pair{"19.3", lambdaValid}, {"19.2", omegaValid}}) {
                if (TParam* p = model.ResultParams.FindByCode(code)) {
                    p->Selected = valid;
                }
            }
        }
        if (multiphase) {
            for (const std::string_view code : {"32.12", "32.13", "32.14", "32.15"}) {
                SetResult(model, code, SegmentResult(*total, code));
                if (TParam* p = model.ResultParams.FindByCode(code)) {
                    p->Selected = true;
                }
            }
            for (const std::string_view code : {"17.5", "17.3"}) {
                if (TParam* p = model.ResultParams.FindByCode(code)) {
                    p->Selected = false;
                }
            }
        }
    }
    // Start values.
    TFlowSegment* source = hasTotal ? total : hasFracture ? fracture : nullptr;
    if (source != nullptr) {
        if (TParam* k = model.Params.FindByCode("17.3")) {
            k->Value = SegmentResult(*source, multiphase ? "32.12" : "17.3");
        }
    }
    for (const std::string_view code : {"19.3", "19.2"}) {
        const TParam* result = model.ResultParams.FindByCode(code);
        TParam* fit = model.Params.FindByCode(code);
        if (result != nullptr && fit != nullptr) {
            fit->Value = result->Value;
        }
    }
    // The transition line's parameters, from the total system's permeability when
    // that line is there, else the fracture system's.
    if (transition != nullptr && transition->LineParams && (hasFracture || hasTotal)) {
        const double k = SegmentResult(*(hasTotal ? total : fracture), "17.3");
        if (TParam* omega = transition->LineParams->FindByCode("19.2")) {
            omega->Value = 20.0 / 25.0;
            omega->Selected = true;
        }
        if (TParam* lambda = transition->LineParams->FindByCode("19.3")) {
            lambda->Value = LambdaFromTime(well, 1.0, k, 2.0);
            lambda->Selected = true;
        }
    }
}

// ---- The vertical interference model --------------------------------------------------------

TKernelResult VerticalKernel(double s, const TKernelCall& call) {
    const int response = call.Context != nullptr ? call.Context->ResponseSelector : 0;
    return VerticalInterference(s, call.In[0], response);
}

// The fit list's "17.5" from the interference radial-flow line's result (its
// only segment).
void EstimateInterferenceLine(TModel& model, const TMemberSpec&, const TWellDataRecord&) {
    TFlowSegment* line = SegmentAt(model, 0); // the interference radial-flow segment
    TParam* fit = model.Params.FindByCode("17.5");
    if (line != nullptr && fit != nullptr) {
        fit->Value = SegmentResult(*line, "17.5");
    }
}

// ---- Rows ---------------------------------------------------------------------------------------

constexpr TListEntry ObservationDim[] = {
    {.Code = "9.3", .Default = 100.0, .Domain = TDomain::AboveOne, .Label = "rD", .Key = "9.3@rD"},
    {.Code = "19.3", .Default = 1e-5, .Domain = TDomain::NonNegative, .Label = "lambda"},
    {.Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
};
constexpr std::string_view ObservationInputs[] = {"9.3", "19.3", "19.2"};
constexpr TConversionRule ObservationRules[] = {{TConversion::Copy, "9.3", "9.3"},
                                                {TConversion::Copy, "19.3", "19.3"},
                                                {TConversion::Copy, "19.2", "19.2"}};
constexpr TKeyOverride ObservationKeys[] = {{"9.3", "9.3@rD"}};
constexpr TResultEntry SemilogResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},  {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};
constexpr TListEntry ObservationSecond[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"}, {"17.1"},
                                            {"17.2"}, {"9.1"},  {"19.3"}, {"19.2"},  {"17.20"}};
constexpr int SemilogSegments[] = {1, 11, 12, 13};

// The kernel reads "9.16" alone; "9.1" and "17.2" are in the list, unread.
constexpr TListEntry VerticalDim[] = {
    {.Code = "9.1", .Default = 0.0, .Domain = TDomain::NonNegative, .Label = "CD (not read)"},
    {.Code = "17.2", .Default = 0.0, .Label = "S (not read)"},
    {.Code = "9.16", .Default = 0.5, .Label = "z", .Key = "9.16@z"},
};
constexpr std::string_view VerticalInputs[] = {"9.16"};
constexpr TListEntry VerticalSecond[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                         {"17.5"}, {"17.4"}, {"17.13"}};
constexpr int VerticalSegments[] = {30};
constexpr int VerticalZhtzDots[] = {1, 2, 3};
constexpr std::string_view VerticalDotResults[] = {"17.1", "17.3", "17.2", "17.3", "17.2"};

constexpr TMemberSpec Rows[] = {
    {.ClassName = "TModelgrsjsk",
     .Kind = "dual-porosity interference",
     .DefineParams = TDefineParamsForm::RequestThenCodes,
     .FitKeys = ObservationKeys,
     .Dimensionless = {.Parts = {ObservationDim}},
     .Second = {.Parts = {ObservationSecond}},
     .Results = SemilogResults,
     .Segments = SemilogSegments,
     .Curves = {.GridStart = 0.2},
     .Conversion = ObservationRules,
     .Kernel = {.Laplace = &DualPorosityObservation, .Inputs = ObservationInputs},
     .Time = TTimeArgument::TDTimesFirstSquared,
     .Estimate = &EstimateSemilog,
     .Invariants = {.Late = TLate::Radial, .NoStorage = true}},
    {.ClassName = "TModelgrsjsk1",
     .Kind = "vertical interference",
     .DefineParams = TDefineParamsForm::RequestThenCodes,
     .Dimensionless = {.Parts = {VerticalDim}},
     .Second = {.Parts = {VerticalSecond}},
     .Segments = VerticalSegments,
     .ZhtzDots = VerticalZhtzDots,
     .DotResults = VerticalDotResults,
     .Context = {.Entries = ceResponseSelector},
     .Kernel = {.Laplace = &VerticalKernel, .Inputs = VerticalInputs},
     .Estimate = &EstimateInterferenceLine,
     .Invariants = {.Late = TLate::Radial, .NoStorage = true}},
};

} // namespace

// Two layers (shares h1, h2 of the transmissivity and w1, w2 of the storage)
// with crossflow through a thin layer between them: storage a, conductance 2L
// to either side, so a layer's exchange is (2 - r) L p_own - r L p_other with
// r = 4L/(4L + a s) (the thin layer's pseudo-steady pressure eliminated). The
// system has two modes m1, m2 (m^4 - B m^2 + C = 0); mode 1 moves layer 2 by
// b1 for a unit in layer 1, mode 2 moves layer 1 by b2 for a unit in layer 2.
// The active well is open to layer 1 with storage H and skin T; layer 2 reaches
// the well through the conductance z ("9.16"), its pressure there seen with the
// skin e. P, Q: the well's rate balance in the two mode amplitudes; R1, R2:
// layer 2's rate into the well, z times the difference of the two pressure
// drops. The first response is the well's pressure, the second layer 2's at
// the well.
//
// Each mode's pressure at the well is its line source's at the well radius,
// K0(m), plus the skin (l + T at the well, l + e at layer 2's point). The
// small-argument form ln(2/(G m)) of K0 would be exact late (m -> 0) but turns
// negative once m exceeds 2/G, and l1 + T and l + e cross zero: the transform
// then has real poles at s > 0 (near 17.4 and 57.4 for z = 0.5) and the
// inverted curve swings through negative and huge values at tD 0.05 to 0.5.
// K0(m) is positive for every m, so the pressures stay positive and the late
// curve is the same.
TKernelResult VerticalInterference(double s, double z, int response) {
    if (const TKernelResult check = CheckLaplaceVariable(s); !check) {
        return check;
    }
    if (response != 0 && response != 1) {
        return OutOfRange("response selector neither 0 nor 1");
    }
    if (!std::isfinite(z)) {
        return OutOfRange("z not a finite number");
    }
    constexpr double L = 0.0002, a = 0.0007, h1 = 0.5, h2 = 1.0 - h1, w1 = 0.6, w2 = 0.4;
    constexpr double H = 100.0, T = 2.0, e = 0.2;
    const double r = 4.0 * L / (4.0 * L + a * s);
    const double hh = h1 * h2;
    const double B = (2.0 - r) * L / hh + (w1 / h1 + w2 / h2) * s;
    const double C = w1 * w2 * s * s / hh + (2.0 - r) * L * s / hh + 4.0 * (1.0 - r) * L * L / hh;
    const double D = std::sqrt(B * B / 4.0 - C);
    const double m1 = std::sqrt(B / 2.0 + D);
    const double m2 = std::sqrt(B / 2.0 - D);
    // K0 from the scaled function: no overflow of e^m, and 0 where K0 underflows.
    const double l1 = ScaledBesselK0(m1) * std::exp(-m1);
    const double l2 = ScaledBesselK0(m2) * std::exp(-m2);
    const double b1 = r * L / ((2.0 - r) * L + w2 * s - h2 * m1 * m1);
    const double b2 = r * L / ((2.0 - r) * L + w1 * s - h1 * m2 * m2);
    const double P = b1 * h2 + h1 + H * s * (l1 + T);
    const double Q = b2 * h1 + h2 + b2 * H * s * (l2 + T);
    const double R1 = ((l1 + T) - (l1 + e) * b1) * z - b1 * h2;
    const double R2 = ((l2 + T) * b2 - l2 - e) * z - h2;
    const double N = s * (P * R2 - Q * R1);
    const double p = response == 0 ? ((l1 + T) * R2 - R1 * b2 * (l2 + T)) / N
                                   : (b1 * R2 * (l1 + e) - (l2 + e) * R1) / N;
    return FiniteOrNoValue(p);
}

std::span<const TMemberSpec> MemberTable() {
    return Rows;
}

} // namespace tavix::grsjmodel

namespace tavix {

double TModelgrsjsk::TimeFactor(const TWellDataRecord& well) {
    const TParam* distance = Params.FindByCode("9.3");
    const double rD = distance != nullptr ? distance->Value : 0.0;
    if (!(rD > 0.0) || !std::isfinite(rD)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return TGrsjMember::TimeFactor(well) / (rD * rD);
}

} // namespace tavix
