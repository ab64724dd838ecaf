// The member table of the dual-branch horizontal wells, their kernel and the
// conversions on the branches' mean half-length.

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/families/model38/DualBranch.h"
#include "tavix/families/model38/Models.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix::model38 {

using namespace families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Kernel variants: the second geometry adds M tD.
constexpr int FirstGeometry = 0;
constexpr int SecondGeometry = 1;

// In: CD, S, zw, hD, L1, L2, theta2, beta, rwD, L (m), then M (second
// geometry); the snapshot's middle lengths "51.9", "52.0" (m). Branch 1 on the
// x axis, branch 2 at theta2; the pressure point 0.732 L1 beyond the centre of
// branch 1. The skin is a pressure drop S/s at the well. The second geometry's
// outer pressure changes at the rate M whatever the well's rate, so the well
// feels M tD beside its own response to the sandface rate, which the storage
// sets: pw = (p + M/s^2)/(1 + CD s^2 p), M tD late and taken up by the storage
// early.
TKernelResult DualBranchKernel(double s, const TKernelCall& call) {
    const auto in = call.In;
    if (call.Context == nullptr) {
        return OutOfRange("no branch data");
    }
    if (!std::isfinite(in[1])) {
        return OutOfRange("skin not a finite number");
    }
    const double length = in[9];
    const double d1 = call.Context->BranchLengths[0] / length;
    const double d2 = call.Context->BranchLengths[1] / length;
    const TBranch branches[] = {{in[4], d1, 0.0}, {in[5], d2, in[6]}};
    const TDualBranchWell well{.Branches = branches,
                               .Thickness = in[3],
                               .Anisotropy = in[7],
                               .Elevation = in[2],
                               .WellRadius = in[8],
                               .X = d1 + 0.732 * in[4],
                               .Y = 0.0};
    const TKernelResult g = DualBranchResponse(s, well);
    if (!g) {
        return g;
    }
    const double m = call.Spec.Kernel.Variant == SecondGeometry ? in[10] : 0.0;
    if (!std::isfinite(m)) {
        return OutOfRange("M not a finite number");
    }
    if (const TKernelResult check = CheckStorageAndSkin(in[0], in[1]); !check) {
        return check;
    }
    const double p = (g.Value + in[1]) / s;
    return FiniteOrNoValue((p + m / (s * s)) / (1.0 + in[0] * s * s * p));
}

// ---- Lists ------------------------------------------------------------------------------

// CD on L: large enough that the storage shows before the branches' flow.
constexpr TListEntry Head[] = {
    {.Code = "17.1", .Default = 1e4, .Domain = TDomain::NonNegative, .Label = "CD"},
    {.Code = "17.2", .Default = 0.0, .Label = "S"},
};
constexpr TListEntry Geometry[] = {
    {.Code = "51.1",
     .Default = 0.5,
     .Domain = TDomain::OpenFraction,
     .Label = "zw",
     .Key = "51.1@zw"},
    {.Code = "51.2", .Default = 0.1, .Domain = TDomain::Positive, .Label = "hD", .Key = "51.2@hD"},
    {.Code = "37.3",
     .Default = 1.0,
     .Domain = TDomain::NonNegative,
     .Label = "L1",
     .Key = "37.3@L1D"},
    {.Code = "51.3",
     .Default = 1.0,
     .Domain = TDomain::NonNegative,
     .Label = "L2",
     .Key = "51.3@L2D"},
    {.Code = "51.8", .Default = std::numbers::pi / 2.0, .Label = "theta2"},
    {.Code = "9.4",
     .Default = 1.0,
     .Domain = TDomain::Positive,
     .Label = "beta",
     .Key = "9.4@beta"},
    {.Code = "37.1", .Default = 0.001, .Domain = TDomain::Positive, .Label = "rwD"},
    {.Code = "41.9", .Default = 100.0, .Domain = TDomain::Positive, .Label = "L"},
};
constexpr TListEntry MDim[] = {
    {.Code = "46.5", .Default = 0.0, .Label = "M", .Key = "46.5@M"},
};

constexpr std::string_view Inputs[] = {"17.1", "17.2", "51.1", "51.2", "37.3",
                                       "51.3", "51.8", "9.4",  "37.1", "41.9"};
constexpr std::string_view SecondInputs[] = {"17.1", "17.2", "51.1", "51.2", "37.3", "51.3",
                                             "51.8", "9.4",  "37.1", "41.9", "46.5"};
constexpr std::string_view EarlyLateInputs[] = {"17.1", "60.8", "60.9"};
constexpr std::string_view AmplitudeInputs[] = {"17.1", "9.14", "9.16"};

// The fit half-lengths and the second geometry's M mean here what their codes
// do not mean elsewhere.
constexpr TKeyOverride FitKeys[] = {{"51.4", "51.4@L1"}, {"51.5", "51.5@L2"}, {"46.5", "46.5@M"}};
constexpr TKeyOverride AmplitudeFitKeys[] = {{"51.4", "51.4@L1"},
                                             {"51.5", "51.5@L2"},
                                             {"46.5", "46.5@M"},
                                             {"21.1", "21.1@CphiD"},
                                             {"21.2", "21.2@alphaD"}};

constexpr TResultEntry Results[] = {{"31.1"}, {"31.3"}, {"17.5"}, {"17.3"}, {"17.2"}};
constexpr TListEntry SecondList[] = {{"17.3"}, {"17.2"}, {"17.1"}, {"17.20"},
                                     {"17.5"}, {"17.4"}, {"17.13"}};
constexpr int StorageSegment[] = {1};
constexpr int OneDot[] = {1};

enum class TStore : unsigned char { Constant, F, H };

constexpr TMemberSpec Member(std::string_view cls, int geometry, TStore store) {
    TMemberSpec spec{.ClassName = cls};
    spec.Kind = geometry == SecondGeometry ? "dual branch, second geometry" : "dual branch";
    spec.FluidKindPermeability = true;
    spec.MultiphaseSecondCodes = {"50.7", "50.8"};
    spec.FitKeys = FitKeys;
    spec.Dimensionless.Parts[0] = Head;
    spec.Dimensionless.Parts[2] = Geometry;
    spec.Second.Parts[0] = SecondList;
    spec.Results = Results;
    spec.Segments = StorageSegment;
    spec.CharacterDots = OneDot;
    spec.ZhtzDots = OneDot;
    spec.Context = {.Entries = ceBranchLengths};
    spec.Kernel = {.Laplace = &DualBranchKernel, .Inputs = Inputs, .Variant = geometry};
    spec.Invariants.Late = TLate::Radial;
    if (geometry == SecondGeometry) {
        spec.Dimensionless.Parts[3] = MDim;
        spec.Kernel.Inputs = SecondInputs;
    }
    if (store == TStore::Constant) {
        return spec;
    }
    const TStorageKind kind = store == TStore::F ? TStorageKind::F : TStorageKind::H;
    spec.Invariants.Humps = true;
    if (geometry == FirstGeometry) {
        // The early/late law: the second storage "21.5" and its time "21.4" in hours.
        spec.Dimensionless.Parts[1] = EarlyLateStorageDim;
        spec.Storage = EarlyLateStorageLaw(kind, EarlyLateInputs);
        spec.Invariants.ConstantStorageSibling = "TModel3802";
        spec.Invariants.EarlyStorage = "60.8";
    } else {
        // The amplitude law, "21.1" and "21.2" dimensionless as fitted.
        spec.Dimensionless.Parts[1] = AmplitudeDim;
        spec.Storage = AmplitudeStorageLaw(kind, AmplitudeInputs);
        spec.FitKeys = AmplitudeFitKeys;
        spec.Invariants.ConstantStorageSibling = "TModel3805";
    }
    return spec;
}

constexpr TMemberSpec Members[] = {
    Member("TModel3802", FirstGeometry, TStore::Constant),
    Member("TModel3803", FirstGeometry, TStore::F),
    Member("TModel3804", FirstGeometry, TStore::H),
    Member("TModel3805", SecondGeometry, TStore::Constant),
    Member("TModel3806", SecondGeometry, TStore::F),
    Member("TModel3807", SecondGeometry, TStore::H),
};

// ---- Conversions ----------------------------------------------------------------------------

double FitValue(const TParamItems& fit, std::string_view code) {
    const TParam* p = fit.FindByCode(code);
    return p != nullptr ? p->Value : NaN;
}

void Set(TParamItems& dim, std::string_view code, double value) {
    if (TParam* p = dim.FindByCode(code)) {
        p->Value = value;
    }
}

double StorageUnit(const TWellDataRecord& well, double length) {
    return 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * length * length;
}

} // namespace

std::span<const TMemberSpec> MemberTable() {
    return Members;
}

} // namespace tavix::model38

namespace tavix {

double TDualBranchMember::ReferenceLength() const {
    if (Params.Count() < 2) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double l = 0.5 * (model38::FitValue(Params, "51.4") + model38::FitValue(Params, "51.5"));
    return l > 0.0 && std::isfinite(l) ? l : std::numeric_limits<double>::quiet_NaN();
}

double TDualBranchMember::TimeFactor(const TWellDataRecord& well) {
    if (Params.Empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double l = ReferenceLength();
    return 3.6 * Params[0].Value / (well.phi() * well.mu() * well.Ct() * l * l);
}

// A half-length, thickness or radius that is not positive makes the entries on L
// NaN, so that the curve says the parameters are out of range.
void TDualBranchMember::ToDimensionless(const TWellDataRecord& well) {
    using model38::FitValue;
    using model38::Set;
    if (Params.Count() < 2) {
        return;
    }
    const double l = ReferenceLength();
    const double unit = model38::StorageUnit(well, l);
    TParamItems& dim = DimensionlessParams;
    Set(dim, "17.1", FitValue(Params, "17.1") / unit);
    Set(dim, "17.2", FitValue(Params, "17.2"));
    Set(dim, "60.8", FitValue(Params, "21.5") / unit);
    Set(dim, "60.9",
        families::DimensionlessStorageTime(FitValue(Params, "21.4"), TimeFactor(well)));
    Set(dim, "51.1", FitValue(Params, "37.3"));
    Set(dim, "51.2", well.h() / l);
    Set(dim, "37.3", FitValue(Params, "51.4") / l);
    Set(dim, "51.3", FitValue(Params, "51.5") / l);
    Set(dim, "51.8", FitValue(Params, "51.8"));
    Set(dim, "9.4", std::sqrt(Params[1].Value / Params[0].Value));
    Set(dim, "37.1", well.rw() / l);
    Set(dim, "41.9", l);
    Set(dim, "9.14", FitValue(Params, "21.1"));
    Set(dim, "9.16", FitValue(Params, "21.2"));
    Set(dim, "46.5", FitValue(Params, "46.5"));
}

// C, S and the storage law's values back on L from the list; the geometry is
// the fit list's own (its k, kv and half-lengths are not determined by the
// dimensionless values apart from L).
void TDualBranchMember::FromDimensionless(const TWellDataRecord& well) {
    const auto dim = [this](std::string_view code) {
        return model38::FitValue(DimensionlessParams, code);
    };
    const auto set = [this](std::string_view code, double value) {
        if (TParam* p = Params.FindByCode(code)) {
            p->Value = value;
        }
    };
    const double unit = model38::StorageUnit(well, dim("41.9"));
    set("17.1", dim("17.1") * unit);
    set("17.2", dim("17.2"));
    if (DimensionlessParams.FindByCode("60.8") != nullptr) {
        set("21.5", dim("60.8") * unit);
        set("21.4", dim("60.9") / TimeFactor(well));
    }
    set("21.1", dim("9.14"));
    set("21.2", dim("9.16"));
    set("46.5", dim("46.5"));
}

} // namespace tavix
