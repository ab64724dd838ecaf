#pragma once
// Pieces the member rows of the fractured-well families share: the storage laws
// and the pressure-sensitive transform in the shapes a row names
// (TStorageSpec::Apply, TTransformSpec::Apply).

#include "tavix/families/common/MemberSpec.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/Transforms.h"

#include <span>

namespace tavix::families {

// The fractured wells' changing-storage entries: the second storage and the time
// of the change, under their own names (the codes mean other things elsewhere).
inline constexpr TListEntry SecondStorageEntry = {.Code = "60.8",
                                                  .Default = 20.0,
                                                  .Domain = TDomain::Positive,
                                                  .Label = "C2",
                                                  .Key = "60.8@CphiD"};
inline constexpr TListEntry StorageChangeTimeEntry = {.Code = "60.9",
                                                      .Default = 10.0,
                                                      .Domain = TDomain::NonNegative,
                                                      .Label = "alpha2",
                                                      .Key = "60.9@alphaD"};
inline constexpr TListEntry EarlyLateStorageDim[] = {SecondStorageEntry, StorageChangeTimeEntry};

// The early/late law on the tD base. In: CD, Ca (the second storage), alpha.
template <TStorageKind Kind>
TKernelResult EarlyLateStorage(double s, double p, std::span<const double> in) {
    const TKernelResult factor = EarlyLateStorageFactor(Kind, s, in[0], in[2], in[1]);
    return factor ? KernelValue(factor.Value * p) : factor;
}

// The amplitude multiplier. In: CD, CphiD (the amplitude), alphaD.
template <TStorageKind Kind>
TKernelResult AmplitudeStorage(double s, double p, std::span<const double> in) {
    const TKernelResult factor = ChangingStorageMultiplier(Kind, in[1], in[2], in[0], s);
    return factor ? KernelValue(factor.Value * p) : factor;
}

// The amplitude multiplier's part of a dimensionless list (CphiD "9.14", alphaD
// "9.16", copied from fit "21.1" and "21.2" under their dimensionless names),
// its inputs and its storage law of kind F or H; neutral at CphiD = 0.
inline constexpr TListEntry AmplitudeStorageDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
inline constexpr std::string_view AmplitudeStorageInputs[] = {"9.1", "9.14", "9.16"};
inline constexpr TKeyOverride AmplitudeStorageKeys[] = {{"21.1", "21.1@CphiD"},
                                                        {"21.2", "21.2@alphaD"}};
constexpr TStorageSpec AmplitudeStorageLaw(TStorageKind kind) {
    return {.Key = kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH,
            .Apply = kind == TStorageKind::F ? &AmplitudeStorage<TStorageKind::F>
                                             : &AmplitudeStorage<TStorageKind::H>,
            .Inputs = AmplitudeStorageInputs,
            .Neutral = {.Code = "9.14", .Value = 0.0}};
}

// -ln((1 - gamma pD)^2)/(2 gamma), gamma raised to 1e-5; no value past the limit.
// In: gamma.
inline TKernelResult PressureSensitive(double p, std::span<const double> in) {
    return PressureSensitiveSquaredTransform(p, in[0]);
}

} // namespace tavix::families
