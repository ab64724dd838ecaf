// The high-velocity model: its row, the real-time scheme and the curve between
// its nodes.

#include "tavix/core/ExpIntegral.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/model16/Models.h"
#include "tavix/model/FlowSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace model16 {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string Number(double value) {
    return FormatPrintf("%g", value);
}

namespace {

using namespace families;

// The pressure at the well of the line source at unit rate, (1/2) E1(1/(4 tD)).
double LineSource(double t) {
    return t > 0.0 ? 0.5 * ExpIntegralE1(0.25 / t) : 0.0;
}

// The root of A X^2 + w X + D = 0 that tends to -D/w as A tends to 0; NaN when
// there is none.
double SandfaceRate(double a, double w, double d) {
    if (a == 0.0) {
        return w != 0.0 ? -d / w : NaN;
    }
    const double delta = w * w - 4.0 * a * d;
    if (delta < 0.0) {
        return NaN;
    }
    const double q = w + std::sqrt(delta);
    return q != 0.0 ? -2.0 * d / q : NaN;
}

// A real-time model: its curve never comes from a Laplace-space kernel.
TKernelResult NoLaplaceForm(double, const TKernelCall&) {
    return NoValue(TKernelStatus::NotFinite, "");
}

constexpr TListEntry Dimensionless[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = TDomain::Positive, .Label = "CD"},
    {.Code = "17.2", .Default = 2.0, .Label = "S"},
    {.Code = "35.1", .Default = 0.1, .Label = "Dn"},
    {.Code = "32.3", .Default = 1.0, .Label = "q"},
};
constexpr TListEntry Second[] = {{"17.5"}, {"17.4"}, {"17.3"}, {"17.13"},
                                 {"17.1"}, {"17.2"}, {"35.1"}, {"17.20"}};
constexpr TConversionRule Conversion[] = {
    {TConversion::Storage, "17.1", "9.1"},
    {TConversion::Copy, "17.2", "17.2"},
    {TConversion::Copy, "35.1", "35.1"},
};
constexpr int Segments[] = {1, 2};

constexpr TMemberSpec Row() {
    TMemberSpec spec{.ClassName = "TModel16"};
    spec.FluidKindPermeability = true;
    spec.Dimensionless.Parts[0] = Dimensionless;
    spec.Second.Parts[0] = Second;
    spec.Conversion = Conversion;
    spec.Segments = Segments;
    spec.Context = {.Entries = ceTestData | ceWellRecord};
    spec.Kernel = {.Laplace = &NoLaplaceForm};
    spec.Estimate = &EstimateRadialAndStorage;
    spec.Invariants = {.Late = TLate::Radial};
    return spec;
}

constexpr TMemberSpec Members[] = {Row()};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

TSkinCoefficients SkinCoefficients(double cd, double skin, double dn) {
    if (dn == 0.0) {
        return {0.0, skin};
    }
    const double a = dn * (skin + 0.5 * std::log(cd));
    return {a, skin - a};
}

TNodeCurve HighVelocityNodes(std::span<const double> t, double cd, double skin, double dn) {
    const TSkinCoefficients k = SkinCoefficients(cd, skin, dn);
    const std::size_t n = t.size();
    std::vector<double> x(n), y(n);
    const auto fail = [&](std::size_t p) {
        return TNodeCurve{
            {}, "no value: the non-Darcy skin leaves no sandface rate at tD = " + Number(t[p])};
    };
    for (std::size_t p = 0; p < n; ++p) {
        const double previous = p == 0 ? 0.0 : t[p - 1];
        const double dt = t[p] - previous;
        const double m = LineSource(dt);
        // The convolution of the earlier rate steps; step j starts at t[j - 1].
        double c = 0.0;
        for (std::size_t j = 0; j < p; ++j) {
            c += LineSource(t[p] - (j == 0 ? 0.0 : t[j - 1])) * (x[j] - (j == 0 ? 0.0 : x[j - 1]));
        }
        const double xPrevious = p == 0 ? 0.0 : x[p - 1];
        const double yPrevious = p == 0 ? 0.0 : y[p - 1];
        const double w = dt / cd + k.B + m;
        const double d = c - yPrevious - m * xPrevious - dt / cd;
        x[p] = SandfaceRate(k.A, w, d);
        if (!std::isfinite(x[p])) {
            return fail(p);
        }
        y[p] = yPrevious + (1.0 - x[p]) * dt / cd;
    }
    return {y, {}};
}

} // namespace model16

const TModel16::TNodeTimes& TModel16::Hours() {
    // The context is read once, when the model is made: its node times once too.
    if (!Hours_) {
        Hours_ = NodeTimes();
    }
    return *Hours_;
}

const TModel16::TCurveMemo& TModel16::Curve(double factor) {
    const double cd = DimensionlessParams[0].Value;
    const double skin = DimensionlessParams[1].Value;
    const double dn = DimensionlessParams[2].Value;
    if (Memo_.Known && Memo_.Factor == factor && Memo_.CD == cd && Memo_.Skin == skin &&
        Memo_.Dn == dn) {
        return Memo_;
    }
    Memo_ = TCurveMemo{};
    Memo_.Known = true;
    Memo_.Factor = factor;
    Memo_.CD = cd;
    Memo_.Skin = skin;
    Memo_.Dn = dn;
    // The nodes in tD on the model's own time factor (the current permeability
    // and the current well record).
    for (double h : Hours().Hours) {
        Memo_.Nodes.push_back(factor * h);
    }
    model16::TNodeCurve curve = model16::HighVelocityNodes(Memo_.Nodes, cd, skin, dn);
    Memo_.Pressure = std::move(curve.Pressure);
    Memo_.Problem = std::move(curve.Problem);
    return Memo_;
}

TModel16::TModel16() : TComputingMember(model16::MemberTable(), "TModel16") {}

void TModel16::DefineIdentity() {
    TComputingMember::DefineIdentity(); // reads the snapshot
    // Told once, where the model is made (never from a worker's evaluation).
    if (const TNodeTimes nodes = NodeTimes(); !nodes.Problem.empty()) {
        ReportMissingContext(ModelCode, {{"message4391", nodes.Problem}}, Language());
    }
}

TModel16::TNodeTimes TModel16::NodeTimes() const {
    const std::vector<double>& times = ContextValues().TestDataTimes;
    TNodeTimes nodes;
    const std::size_t first = std::min<std::size_t>(times.size(), FirstPoints);
    for (std::size_t i = 0; i < first; ++i) {
        if (nodes.Hours.empty() && times[i] <= 0.0) {
            continue; // the start of the flow
        }
        if (!nodes.Hours.empty() && !(times[i] > nodes.Hours.back())) {
            return {{},
                    "the test data's times do not increase: point " + std::to_string(i + 1) +
                        " at " + model16::Number(times[i]) + " h follows " +
                        model16::Number(nodes.Hours.back()) + " h"};
        }
        nodes.Hours.push_back(times[i]);
    }
    // Beyond them a time is a node once it passes the last node by a step of
    // the thinning grid, and the record's latest time ends the nodes: a long or
    // dense record costs the scheme no more than NodesPerDecade a decade (each
    // node convolves all the earlier ones). A sample repeated at the same time
    // is no node; one earlier than the sample before it is a fault of the
    // record, as among the first points.
    const double step = std::pow(10.0, 1.0 / NodesPerDecade);
    double latest = nodes.Hours.empty() ? 0.0 : nodes.Hours.back();
    for (std::size_t i = first; i < times.size(); ++i) {
        const double t = times[i];
        if (nodes.Hours.empty() && t <= 0.0) {
            continue; // the start of the flow
        }
        if (!nodes.Hours.empty() && t < latest) {
            return {{},
                    "the test data's times do not increase: point " + std::to_string(i + 1) +
                        " at " + model16::Number(t) + " h follows " + model16::Number(latest) +
                        " h"};
        }
        latest = t;
        if (nodes.Hours.empty() || t >= step * nodes.Hours.back()) {
            nodes.Hours.push_back(t);
        }
    }
    if (!nodes.Hours.empty() && latest > nodes.Hours.back()) {
        nodes.Hours.push_back(latest);
    }
    if (nodes.Hours.empty() && !times.empty()) {
        nodes.Problem = "the test data hold no time after the start of the flow";
    }
    return nodes;
}

void TModel16::ToDimensionless(const TWellDataRecord& well) {
    TComputingMember::ToDimensionless(well);
    if (TParam* q = DimensionlessParams.FindByCode("32.3")) {
        q->Value = well.q();
    }
}

double TModel16::DimensionlessPressure(double tD) {
    Status.clear();
    if (tD <= 0.0) {
        return 0.0;
    }
    if (!std::isfinite(tD)) {
        Status = "no value: the time " + model16::Number(tD) + " is not a finite number";
        return model16::NaN;
    }
    if (!ContextValues().Missing.empty()) {
        Status = "no value: " + MissingContextText(ContextValues().Missing.front(), Language());
        return model16::NaN;
    }
    if (std::string problem = DomainProblem(); !problem.empty()) {
        Status = std::move(problem);
        return model16::NaN;
    }
    if (const TNodeTimes& hours = Hours(); !hours.Problem.empty()) {
        Status = "no value: " + hours.Problem;
        return model16::NaN;
    }
    const double factor = TimeFactor(*ContextValues().Well);
    if (!(factor > 0.0) || !std::isfinite(factor)) {
        Status = "no value: the time factor " + model16::Number(factor) +
                 " (from the permeability and the well record) puts no test data time on tD";
        return model16::NaN;
    }
    const TCurveMemo& memo = Curve(factor);
    if (!memo.Problem.empty()) {
        Status = memo.Problem;
        return model16::NaN;
    }
    const std::vector<double>& nodes = memo.Nodes;
    const std::vector<double>& p = memo.Pressure;
    if (tD > nodes.back()) {
        Status = "no value at tD = " + model16::Number(tD) +
                 ": beyond the test data's last time (tD = " + model16::Number(nodes.back()) + ")";
        return model16::NaN;
    }
    if (tD <= nodes.front()) {
        return p.front() * tD / nodes.front();
    }
    // The first node at or after tD.
    const auto i =
        static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), tD) - nodes.begin());
    // Straight between the nodes on log-log axes: exact along the storage line
    // (and any power law), within the scheme's own error along radial flow.
    const double w = std::log(tD / nodes[i - 1]) / std::log(nodes[i] / nodes[i - 1]);
    if (p[i - 1] > 0.0 && p[i] > 0.0) {
        return p[i - 1] * std::pow(p[i] / p[i - 1], w);
    }
    return p[i - 1] + w * (p[i] - p[i - 1]);
}

} // namespace tavix
