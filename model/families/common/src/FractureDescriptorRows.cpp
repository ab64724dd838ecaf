// The fractured-well descriptors' kernel and depths (FractureDescriptorRows.h).

#include "tavix/families/common/FractureDescriptorRows.h"

#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/KernelChecks.h"
#include "tavix/model/Model.h"

#include <cmath>
#include <limits>

namespace tavix::families {

namespace {

// The fracture of the block in the row's reservoir, then storage and skin.
// In: [CD], S, [CfD], [z1D, z2D, b], [RD, M, eta], [reD] (ReadDescriptorInputs).
template <TFractureKind Kind, bool Partial>
TKernelResult FractureKernel(double s, const TKernelCall& call) {
    const TDescriptorInputs in = ReadDescriptorInputs(call);
    constexpr bool Finite = Kind == TFractureKind::FiniteConductivity;
    // The conductivity comes first in the block's own inputs, and only for the finite kind; the
    // other kinds pass 0 to the solution.
    const double cfd = Finite ? in.Own[0] : 0.0;
    TOpenInterval interval;
    if constexpr (Partial) {
        // The depths follow the conductivity if there is one. With finite conductivity the own
        // inputs are CfD, z1D, z2D, b and the offset is 1; otherwise they start at z1D and the
        // offset is 0. The order must stay that of PartialFiniteEntries and PartialEntries.
        const std::span<const double> open = in.Own.subspan(Finite ? 1 : 0);
        interval = IntervalFromDepths(open[0], open[1], open[2], in.Top, in.Bottom);
    }
    TFractureReservoir reservoir{.Outer = in.Outer};
    // The outward zone is read only when there are two zones; Block limits these wells to two, so
    // one outward entry is enough.
    if (in.Zones == 2) {
        reservoir.TwoZones = true;
        reservoir.ZoneRadius = in.Outward[0].Radius;
        reservoir.Mobility = in.Outward[0].Mobility;
        reservoir.Diffusivity = in.Outward[0].Diffusivity;
    }
    if (in.Outer != TOuterBoundary::Infinite) {
        reservoir.OuterRadius = in.OuterRadius;
    }
    // Storage and skin are checked before the fracture is solved, and a failed check is returned
    // as it stands.
    if (const TKernelResult check = CheckStorageAndSkin(in.CD, in.Skin); !check) {
        return check;
    }
    const TKernelResult sp = Partial ? PartiallyOpenedFracture(s, Kind, cfd, reservoir, interval)
                                     : FractureInReservoir(s, Kind, cfd, reservoir);
    // The reservoir solution sp knows neither storage nor skin; both are added here in Laplace
    // space. A failure of the solution passes through unchanged, while a result that overflows or
    // is not a number is caught by FiniteOrNoValue.
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, in.CD, in.Skin)) : sp;
}

// The head, zone and circle on the half-length.
constexpr TListEntry CD = {
    .Code = "9.1", .Default = 10.0, .Domain = TDomain::NonNegative, .Label = "CD"};
constexpr TListEntry Skin = FaceSkinEntry("17.2", 0.1);
// Without storage the list starts with the skin; at 0 by default, so that nothing
// reads it as a storage.
constexpr TListEntry NoStorageSkin = FaceSkinEntry("17.2", 0.0);
constexpr TListEntry StorageHead[] = {CD, Skin};
constexpr TListEntry SkinHead[] = {NoStorageSkin};
// CD and the skin keep the places they have in StorageHead, with the entries of changing storage
// added behind them.
constexpr TListEntry ChangingHead[] = {CD, Skin, fracture_rows::EarlyStorage,
                                       fracture_rows::ChangeTime};
constexpr TListEntry Zone[] = {
    {.Code = "18.4", .Default = 5.0, .Domain = TDomain::AboveOne, .Label = "RD", .Key = "18.4@rD"},
    {.Code = "50.9", .Default = 2.0, .Domain = TDomain::Positive, .Label = "M"},
    {.Code = "25.6",
     .Default = 1.0,
     .Domain = TDomain::Positive,
     .Label = "eta",
     .Key = "25.6@eta2"},
};
// Measured in half-lengths, a radius above one keeps the circle outside the fracture's tips. The
// default of 50 also lies beyond the default zone radius of 5.
constexpr TListEntry Circle[] = {
    {.Code = "9.8", .Default = 50.0, .Domain = TDomain::AboveOne, .Label = "reD"}};
constinit const TDescriptorLists HalfLengthLists = {.Storage = StorageHead,
                                                    .NoStorage = SkinHead,
                                                    .Changing = ChangingHead,
                                                    .Zones = Zone,
                                                    .Circle = Circle};

constexpr TListEntry Conductivity = {
    .Code = "60.12", .Default = 10.0, .Domain = TDomain::Positive, .Label = "CfD"};
constexpr TListEntry OpenTop = {.Code = "51.1",
                                .Default = 0.5,
                                .Domain = TDomain::NonNegative,
                                .Label = "z1D (from the permeabilities, xf and thickness)",
                                .Key = "51.1@zf1"};
// The default depths and open fraction fit together: the open part is 1.5 - 0.5 = 1 long, which at
// b = 0.5 means a dimensionless thickness of 2, with 0.5 left closed above and below.
constexpr TListEntry OpenBottom = {.Code = "51.2",
                                   .Default = 1.5,
                                   .Domain = TDomain::Positive,
                                   .Label = "z2D (from the permeabilities, xf and thickness)",
                                   .Key = "51.2@zf2"};
constexpr TListEntry OpenFraction = {
    .Code = "51.3", .Default = 0.5, .Domain = TDomain::UpToOne, .Label = "b"};
constexpr TListEntry FiniteEntries[] = {Conductivity};
constexpr TListEntry PartialEntries[] = {OpenTop, OpenBottom, OpenFraction};
constexpr TListEntry PartialFiniteEntries[] = {Conductivity, OpenTop, OpenBottom, OpenFraction};

// The half-length is the reference length; the conductivity and the open
// fraction are copied; the open part's top converts in the class
// (ConvertFractureDepths).
constexpr TDescriptorOwnRule LengthRules[] = {{}};
constexpr TDescriptorOwnRule FiniteRules[] = {{}, {TConversion::Copy, "60.12"}};
// There are three rules and three entries, but they do not pair up: the first rule is the
// half-length's, which has no entry, and the bottom z2D has no rule because ConvertFractureDepths
// derives it from the top and the open fraction.
constexpr TDescriptorOwnRule PartialRules[] = {{}, {}, {TConversion::Copy, "51.3"}};
constexpr TDescriptorOwnRule PartialFiniteRules[] = {
    {}, {TConversion::Copy, "60.12"}, {}, {TConversion::Copy, "51.3"}};

constexpr std::string_view FaceWords[] = {"", "constant-pressure top and bottom",
                                          "closed top, constant-pressure bottom",
                                          "constant-pressure top, closed bottom"};

// Fills in what the six wells below share. The kernel's template arguments, the rules and the
// entries must describe the same inputs, since the kernel reads its own inputs by position.
constexpr TDescriptorWell Block(TLaplaceKernel kernel, std::span<const TDescriptorOwnRule> own,
                                std::span<const TListEntry> entries, std::string_view kind) {
    return {.Kernel = kernel,
            .Own = own,
            .OwnEntries = entries,
            .LengthOwn = 0,
            .Kind = kind,
            .FaceWords = FaceWords,
            .Lists = &HalfLengthLists,
            .MaxZones = 2};
}

using enum TFractureKind;

} // namespace

constinit const TDescriptorWell UniformFluxFractureWell =
    Block(&FractureKernel<UniformFlux, false>, LengthRules, {}, "uniform flux");
constinit const TDescriptorWell InfiniteConductivityFractureWell =
    Block(&FractureKernel<InfiniteConductivity, false>, LengthRules, {}, "infinite conductivity");
constinit const TDescriptorWell FiniteConductivityFractureWell = Block(
    &FractureKernel<FiniteConductivity, false>, FiniteRules, FiniteEntries, "finite conductivity");
constinit const TDescriptorWell PartialUniformFluxFractureWell =
    Block(&FractureKernel<UniformFlux, true>, PartialRules, PartialEntries,
          "partially opened, uniform flux");
constinit const TDescriptorWell PartialInfiniteConductivityFractureWell =
    Block(&FractureKernel<InfiniteConductivity, true>, PartialRules, PartialEntries,
          "partially opened, infinite conductivity");
constinit const TDescriptorWell PartialFiniteConductivityFractureWell =
    Block(&FractureKernel<FiniteConductivity, true>, PartialFiniteRules, PartialFiniteEntries,
          "partially opened, finite conductivity");

// Takes a fixed list, CD, S, CfD, reD, by position instead of going through ReadDescriptorInputs.
// The conductivity is always finite, the circle always closed and the fracture open over the whole
// thickness.
TKernelResult ClosedCircleFractureKernel(double s, const TKernelCall& call) {
    const double cd = call.In[0];
    const double skin = call.In[1];
    if (const TKernelResult check = CheckStorageAndSkin(cd, skin); !check) {
        return check;
    }
    const TFractureReservoir circle{.Outer = TOuterBoundary::Closed, .OuterRadius = call.In[3]};
    const TKernelResult sp =
        FractureInReservoir(s, TFractureKind::FiniteConductivity, call.In[2], circle);
    return sp ? FiniteOrNoValue(StorageSkin(s, sp.Value, cd, skin)) : sp;
}

// Depths are scaled by sqrt(kh / kv) / xf. With kh = 100, kv = 1, xf = 100, h = 40, a depth of 10
// and b = 0.5 the scale is 0.1, so the top becomes 1 and the bottom 1 + 0.5 · 0.1 · 40 = 3.
void ConvertFractureDepths(TModel& model, const TWellDataRecord& well) {
    TParam* bottom = model.DimensionlessParams.FindByCode("51.2");
    TParam* top = model.DimensionlessParams.FindByCode("51.1");
    if (bottom == nullptr || top == nullptr) {
        return;
    }
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // A parameter the model lacks reads as NaN, so it ends up as a NaN depth and not as a
    // plausible number.
    const auto value = [&model](std::string_view code) {
        const TParam* p = model.Params.FindByCode(code);
        return p != nullptr ? p->Value : NaN;
    };
    // The horizontal permeability is taken by its place, first in the list, and not by a code.
    const double kh = model.Params.Empty() ? NaN : model.Params[0].Value;
    const double kv = value("60.16");
    const double xf = value("25.2");
    const bool usable = IsPositive(kh) && IsPositive(kv) && IsPositive(xf) && IsPositive(well.h());
    const double scale = usable ? std::sqrt(kh / kv) / xf : NaN;
    const double depth = value("60.13");
    const TParam* b = model.DimensionlessParams.FindByCode("51.3");
    // A depth of zero is valid and puts the top at 0. The bottom builds on this value, so it must
    // be set afterwards, and a NaN top makes the bottom NaN too.
    top->Value = IsNonNegative(depth) ? scale * depth : NaN;
    bottom->Value = b != nullptr ? top->Value + b->Value * scale * well.h() : NaN;
}

} // namespace tavix::families
