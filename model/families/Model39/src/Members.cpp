// The member table of the multi-stage fractured horizontal wells, their kernel
// and the patterns' neighbour wells in time.

#include "tavix/core/BesselFunctions.h"
#include "tavix/families/Model39/CylinderBlocks.h"
#include "tavix/families/Model39/FractureSystems.h"
#include "tavix/families/Model39/Models.h"
#include "tavix/families/Model39/Rows.h"
#include "tavix/families/common/KernelChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tavix::Model39 {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The fractures' positions along the well (rw): the first at 0, the gaps the
// snapshot's one spacing, its list of gaps (one for all, or one each) or the
// fit spacing; 0 fractures with a status when they do not fit the count.
int Positions(const TShape& shape, const TKernelCall& call, int n, double spacing, double rw,
              std::array<double, MaxFractures>& at, TKernelResult& status) {
    at[0] = 0.0;
    if (n == 1) {
        return n;
    }
    const auto& list = call.Context->FractureSpacings;
    for (int k = 1; k < n; ++k) {
        double gap = spacing;
        if (shape.Spacing == TSpacing::Snapshot) {
            if (list.size() != 1) {
                status = OutOfRange("the model takes one fracture spacing for every gap");
                return 0;
            }
            gap = list[0] / rw;
        } else if (shape.Spacing == TSpacing::Gaps) {
            if (list.size() != 1 && list.size() != static_cast<std::size_t>(n - 1)) {
                status = OutOfRange(
                    "the fracture spacings do not match the count (one for every gap, or one)");
                return 0;
            }
            gap = (list.size() == 1 ? list[0] : list[static_cast<std::size_t>(k - 1)]) / rw;
        }
        if (!IsPositive(gap)) {
            status = OutOfRange("fracture spacing not a positive number");
            return 0;
        }
        at[k] = at[k - 1] + gap;
    }
    return n;
}

} // namespace

std::vector<double> StartTimesOf(const std::vector<TContextWell>& wells) {
    std::vector<double> times;
    for (const TContextWell& w : wells) {
        if (w.Time > 0.0 && std::find(times.begin(), times.end(), w.Time) == times.end()) {
            times.push_back(w.Time);
        }
    }
    std::sort(times.begin(), times.end());
    return times;
}

// In: CD, S, [L], [D], [rw (m)], [CfD] as the row's list has them; the skin is
// a pressure drop at the well, the storage acts once on the well's own
// response. A pattern's neighbour wells are line sources at their positions
// (m from the first fracture's centre, X along the well, Y across it), each
// with its signed rate over the well's, its pressure taken at every fracture's
// centre: the fractures share it out among themselves, and the well feels it
// beside its own response, pw = (p + pf)/(1 + CD s^2 p).
TKernelResult MultiStageKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    const TShape shape = VariantShape(call.Spec.Kernel.Variant);
    if (call.Context == nullptr) {
        return OutOfRange("no fracture data");
    }
    const int n = call.Context->FractureCount;
    if (n < 1 || n > MaxFractures) {
        return OutOfRange("fracture count outside 1 to the model's 30");
    }
    if (const TKernelResult check = CheckStorageAndSkin(in[0], in[1]); !check) {
        return check;
    }
    std::size_t at = 2;
    const double length = shape.PerFracture ? NaN : in[at++];
    const double spacing = shape.Spacing == TSpacing::Fitted ? in[at++] : NaN;
    const double rw = shape.Spacing != TSpacing::Fitted || shape.Pattern > 0 ? in[at++] : NaN;
    const double conductivity = shape.Kind == TKind::FiniteConductivity
                                    ? in[at++]
                                    : std::numeric_limits<double>::infinity();
    if (shape.PerFracture && call.PerFracture.size() != static_cast<std::size_t>(n)) {
        return OutOfRange("a half-length for every fracture is missing");
    }
    std::array<double, MaxFractures> positions{};
    TKernelResult status;
    if (Positions(shape, call, n, spacing, rw, positions, status) == 0) {
        return status;
    }
    std::array<TStage, MaxFractures> stages{};
    for (int k = 0; k < n; ++k) {
        stages[k] = {positions[k], shape.PerFracture ? call.PerFracture[k] : length};
    }
    const std::span<const TStage> fractures(stages.data(), static_cast<std::size_t>(n));
    if (shape.Pattern == 0) {
        const TKernelResult p = shape.Kind == TKind::UniformFlux
                                    ? UniformFluxWell(s, fractures)
                                    : SegmentedWell(s, fractures, SegmentsPerWing, conductivity);
        if (!p) {
            return p;
        }
        return StorageClosure(s, p.Value + in[1] / s, in[0]);
    }
    // The neighbours of this call's start time (0: those from the start, with the
    // well's own response; g: those of the g-th later start alone).
    if (!call.Context->Well) {
        return OutOfRange("no well record for the neighbours' rates");
    }
    const double rate = std::abs(call.Context->Well->q());
    const std::vector<double> starts = StartTimesOf(call.Context->Wells);
    const int group = call.IdentifierVariant;
    const double q = std::sqrt(s);
    std::array<double, MaxFractures> field{};
    for (const TContextWell& w : call.Context->Wells) {
        const bool member = group == 0 ? !(w.Time > 0.0)
                                       : group <= static_cast<int>(starts.size()) &&
                                             w.Time == starts[static_cast<std::size_t>(group - 1)];
        if (!member || w.Rate == 0.0) {
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const double r = std::hypot(w.X / rw - positions[k], w.Y / rw);
            if (!IsPositive(r)) {
                return OutOfRange("a neighbour well on a fracture's centre");
            }
            field[k] += w.Rate / rate * BesselKn(0.0, q * r);
        }
    }
    double fieldPressure = 0.0;
    const TKernelResult p = UniformFluxWellInField(
        s, fractures, std::span<const double>(field.data(), static_cast<std::size_t>(n)),
        fieldPressure);
    if (!p) {
        return p;
    }
    const double own = p.Value + in[1] / s;
    const double shared = 1.0 + in[0] * s * s * own;
    return FiniteOrNoValue((group == 0 ? own + fieldPressure : fieldPressure) / shared);
}

namespace {

using namespace rows;

constexpr auto UF = TKind::UniformFlux;
constexpr auto IC = TKind::InfiniteConductivity;
constexpr auto FC = TKind::FiniteConductivity;
constexpr auto Snap = TSpacing::Snapshot;
constexpr auto Fit = TSpacing::Fitted;
constexpr auto Gaps = TSpacing::Gaps;
constexpr auto K = TStore::Constant;
constexpr auto F = TStore::F;
constexpr auto H = TStore::H;

constexpr TShape One(TKind kind, TSpacing spacing) {
    return {kind, spacing, false, 0};
}
constexpr TShape Each(TKind kind, TSpacing spacing) {
    return {kind, spacing, true, 0};
}
constexpr TShape Pattern(int wells, bool perFracture) {
    return {UF, Fit, perFracture, wells};
}

// The horizontal well in cylindrical blocks (CylinderBlocks.h): a half-length
// of 500 m in a layer 20 m thick, rw 0.1 m.
constexpr TListEntry CylinderDim[] = {
    {.Code = "9.1", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
    {.Code = "37.2", .Default = 25.0, .Domain = TDomain::Positive, .Label = "LD"},
    {.Code = "37.1", .Default = 2e-4, .Domain = TDomain::Positive, .Label = "rwD"},
    {.Code = "37.3", .Default = 0.5, .Domain = TDomain::OpenFraction, .Label = "zwD"},
    {.Code = "19.2", .Default = 0.1, .Domain = TDomain::UpToOne, .Label = "omega"},
    {.Code = "19.3", .Default = 1e-2, .Domain = TDomain::NonNegative, .Label = "lambda"}};
constexpr std::string_view CylinderInputs[] = {"9.1",  "17.2", "37.2", "37.1",
                                               "37.3", "19.2", "19.3"};
constexpr TConversionRule CylinderRules[] = {{TConversion::Storage, "17.1", "9.1"},
                                             {TConversion::Copy, "17.2", "17.2"},
                                             {TConversion::Copy, "37.3", "37.3"},
                                             {TConversion::Copy, "19.2", "19.2"},
                                             {TConversion::Copy, "19.3", "19.3"}};

constexpr TMemberSpec CylinderBlocks(std::string_view cls) {
    TMemberSpec spec{.ClassName = cls, .Kind = "horizontal well, cylindrical blocks"};
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.Dimensionless.Parts[0] = CylinderDim;
    spec.Second.Parts[0] = SecondList;
    spec.Results = Results;
    spec.Segments = StorageSegment;
    spec.CharacterDots = OneDot;
    spec.ZhtzDots = OneDot;
    spec.Length = {"1.9"};
    spec.Conversion = CylinderRules;
    spec.Factors = {.Kind = TFactor::ReferenceLength, .Codes = {"1.9"}};
    spec.Kernel = {.Laplace = &CylinderBlockWellKernel, .Inputs = CylinderInputs};
    spec.Boundary = {
        .Geometry = TGeometry::Other, .Sides = "NN", .Placement = TPlacement::InKernel};
    spec.Invariants.Late = TLate::Radial;
    return spec;
}

constexpr TMemberSpec Identified(std::string_view cls, TShape shape, TStore store,
                                 std::string_view sibling = {}, std::string_view fitAfter = {}) {
    return Model39::Identified(MultiStageRow(cls, shape, store, sibling, fitAfter), shape);
}

constexpr TMemberSpec Members[] = {
    // Uniform flux.
    Identified("TModel39", One(UF, Snap), K),
    MultiStageRow("TModel3901", One(UF, Snap), F, "TModel39"),
    MultiStageRow("TModel3902", One(UF, Fit), H, "TModel39"),
    MultiStageRow("TModel3909", Each(UF, Snap), K),
    MultiStageRow("TModel3910", Each(UF, Fit), F, "TModel3909", "39.7"),
    MultiStageRow("TModel3911", Each(UF, Fit), H, "TModel3909", "39.7"),
    // Infinite conductivity.
    Identified("TModel3903", One(IC, Snap), K),
    MultiStageRow("TModel3904", One(IC, Fit), F, "TModel3903"),
    MultiStageRow("TModel3905", One(IC, Fit), H, "TModel3903"),
    MultiStageRow("TModel3912", Each(IC, Snap), K),
    MultiStageRow("TModel3913", Each(IC, Fit), F, "TModel3912", "39.7"),
    MultiStageRow("TModel3914", Each(IC, Fit), H, "TModel3912", "39.7"),
    // Finite conductivity.
    Identified("TModel3906", One(FC, Snap), K),
    MultiStageRow("TModel3907", One(FC, Fit), F, "TModel3906"),
    MultiStageRow("TModel3908", One(FC, Fit), H, "TModel3906"),
    MultiStageRow("TModel3915", Each(FC, Snap), K, {}, "17.1"),
    MultiStageRow("TModel3916", Each(FC, Fit), F, "TModel3915", "39.7"),
    MultiStageRow("TModel3917", Each(FC, Fit), H, "TModel3915", "39.7"),
    // Five-spot and seven-spot patterns.
    MultiStageRow("TModel3918", Pattern(4, true), K, {}, "39.7"),
    MultiStageRow("TModel3919", Pattern(4, true), F, "TModel3918", "39.7"),
    MultiStageRow("TModel3920", Pattern(4, true), H, "TModel3918", "39.7"),
    MultiStageRow("TModel3921", Pattern(4, false), K),
    MultiStageRow("TModel3922", Pattern(4, false), F, "TModel3921"),
    MultiStageRow("TModel3923", Pattern(4, false), H, "TModel3921"),
    MultiStageRow("TModel3924", Pattern(6, true), K, {}, "39.7"),
    MultiStageRow("TModel3925", Pattern(6, true), F, "TModel3924", "39.7"),
    MultiStageRow("TModel3926", Pattern(6, true), H, "TModel3924", "39.7"),
    MultiStageRow("TModel3927", Pattern(6, false), K),
    MultiStageRow("TModel3928", Pattern(6, false), F, "TModel3927"),
    MultiStageRow("TModel3929", Pattern(6, false), H, "TModel3927"),
    // Unequal spacing and half-lengths.
    Identified("TModel39091", Each(UF, Gaps), K),
    Identified("TModel39121", Each(IC, Gaps), K),
    Identified("TModel39151", Each(FC, Gaps), K, {}, "17.1"),
    // The changing-storage members with a Python identifier.
    Identified("TModel39F", One(UF, Snap), F, "TModel39"),
    Identified("TModel39H", One(UF, Snap), H, "TModel39"),
    Identified("TModel3903H", One(IC, Snap), H, "TModel3903"),
    Identified("TModel3906F", One(FC, Snap), F, "TModel3906"),
    Identified("TModel39091F", Each(UF, Gaps), F, "TModel39091"),
    Identified("TModel39091H", Each(UF, Gaps), H, "TModel39091"),
    Identified("TModel39121F", Each(IC, Gaps), F, "TModel39121"),
    Identified("TModel39121H", Each(IC, Gaps), H, "TModel39121"),
    Identified("TModel39151F", Each(FC, Gaps), F, "TModel39151", "60.9"),
    Identified("TModel39151H", Each(FC, Gaps), H, "TModel39151", "60.9"),
    // The horizontal well in cylindrical blocks.
    CylinderBlocks("TModel3931"),
};

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

std::string_view HalfLengthCode(int i) {
    return i >= 1 && i <= MaxFractures ? HalfLengthCodes[i - 1] : std::string_view{};
}

} // namespace tavix::Model39

namespace tavix {

// The own well with the neighbours from the start, then each later start's
// neighbours from their start on: pD(tD) = P0(tD) + sum_g P_g(tD - tau_g),
// tau_g the g-th start time in tD (the snapshot's hours on the model's time
// factor with the snapshot's well record). Each term is one inversion.
double TPatternMember::DimensionlessPressure(double tD) {
    IdentifierVariant = 0;
    double p = TComputingMember::DimensionlessPressure(tD);
    const TContextValues& context = ContextValues();
    const std::vector<double> starts = Model39::StartTimesOf(context.Wells);
    if (std::isnan(p) || starts.empty() || !context.Well) {
        return p;
    }
    const double factor = TModel::TimeFactor(*context.Well);
    for (std::size_t g = 0; g < starts.size(); ++g) {
        const double tau = factor * starts[g];
        if (!(tau > 0.0) || !std::isfinite(tau)) {
            Status = "no value: the neighbours' start time has no dimensionless time (k or the "
                     "well record not positive)";
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (tD <= tau) {
            break;
        }
        IdentifierVariant = static_cast<int>(g) + 1;
        const double later = TComputingMember::DimensionlessPressure(tD - tau);
        IdentifierVariant = 0;
        if (std::isnan(later)) {
            return later;
        }
        p += later;
    }
    return p;
}

} // namespace tavix
