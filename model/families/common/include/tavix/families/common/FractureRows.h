#pragma once
// Pieces the member rows of the fractured-well families share: the storage laws
// and the pressure-sensitive transform in the shapes a row names
// (TStorageSpec::Apply, TTransformSpec::Apply).

#include "tavix/families/common/MemberSpec.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/Transforms.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace tavix::families {

// The skin on a fracture's faces as a list entry. It is a pressure drop across
// the faces of a fracture whose source does not see the well's radius, so no
// effective radius stands for a value below 0: such a value would start the
// curve below 0 and, with storage, put a pole on the positive axis. Below 0 the
// entry is out of range and the model gives no value.
constexpr TListEntry FaceSkinEntry(std::string_view code, double value,
                                   std::string_view label = "S", std::string_view key = {}) {
    return {
        .Code = code, .Default = value, .Domain = TDomain::NonNegative, .Label = label, .Key = key};
}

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

// The changing-storage key of a law's kind.
constexpr TStorageKey ChangingStorageKey(TStorageKind kind) {
    return kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH;
}

// A row's storage law as its row entry. The amplitude law reads (CD, CphiD,
// alphaD) and is neutral at CphiD = 0; the early/late law reads (CD, Ca, alpha)
// and is neutral at Ca = CD.
constexpr TStorageSpec AmplitudeStorageLaw(TStorageKind kind,
                                           std::span<const std::string_view> inputs) {
    return {.Key = ChangingStorageKey(kind),
            .Apply = kind == TStorageKind::F ? &AmplitudeStorage<TStorageKind::F>
                                             : &AmplitudeStorage<TStorageKind::H>,
            .Inputs = inputs,
            .Neutral = {.Code = inputs[1], .Value = 0.0}};
}

// When the early/late law changes (in: CD, Ca, alpha): from a tenth of alpha,
// until its late term (CD/Ca - 1) alpha s no longer needs more terms than the
// kernel, 20 alpha times the cube root of the storage ratio (CD/Ca or Ca/CD);
// a law with alpha = 0 or Ca = CD does not change. (Measured against mpmath on
// the two-zone composite with the F law, storage ratios 1/3 to 100, alpha 10
// to 1e5: outside these times and their blends eight Stehfest terms hold the
// curve as closely as they hold the constant-storage composite's, 1.5e-3.)
inline TStorageChange EarlyLateChange(std::span<const double> in) {
    const double cd = in[0];
    const double ca = in[1];
    const double alpha = in[2];
    if (!(alpha > 0.0) || cd == ca) {
        return {};
    }
    return {.Start = 0.1 * alpha, .End = 20.0 * alpha * std::cbrt(std::max(cd / ca, ca / cd))};
}

// When the amplitude law changes (in: CD, CphiD, alphaD): as the early/late law
// of the same time tau = |CphiD| CD alphaD and the same early ratio, the factor's
// early value 1 + CphiD/(|CphiD| alphaD) (a ratio at or below 0 taken as 1000);
// CphiD = 0, alphaD = 0 or CD = 0 does not change.
inline TStorageChange AmplitudeChange(std::span<const double> in) {
    const double cd = in[0];
    const double cphi = in[1];
    const double tau = std::abs(cphi) * cd * in[2];
    if (!(tau > 0.0) || !std::isfinite(tau)) {
        return {};
    }
    const double early = 1.0 + (cphi > 0.0 ? 1.0 : -1.0) / in[2];
    const double ratio = early > 0.0 ? std::max(early, 1.0 / early) : 1000.0;
    return {.Start = 0.1 * tau, .End = 20.0 * tau * std::cbrt(std::min(ratio, 1e6))};
}

// The change times of a row's storage whose Apply is one of the two laws above
// (the families that write their storage rows by hand included); nullptr for
// any other storage.
inline TStorageChangeTimes ChangeTimesOf(TStorageApply apply) {
    if (apply == &EarlyLateStorage<TStorageKind::F> ||
        apply == &EarlyLateStorage<TStorageKind::H>) {
        return &EarlyLateChange;
    }
    if (apply == &AmplitudeStorage<TStorageKind::F> ||
        apply == &AmplitudeStorage<TStorageKind::H>) {
        return &AmplitudeChange;
    }
    return nullptr;
}

// The law in time (TStorageStep) of a row's storage whose Apply is one of the two
// laws above, from its inputs as Apply reads them; no change for any other storage.
inline TStorageStep StorageStepOf(TStorageApply apply, std::span<const double> in) {
    if (apply == &EarlyLateStorage<TStorageKind::F> ||
        apply == &EarlyLateStorage<TStorageKind::H>) {
        const TStorageKind kind =
            apply == &EarlyLateStorage<TStorageKind::F> ? TStorageKind::F : TStorageKind::H;
        return in[1] > 0.0 ? EarlyLateStep(kind, in[0], in[2], in[1]) : TStorageStep{};
    }
    if (apply == &AmplitudeStorage<TStorageKind::F> ||
        apply == &AmplitudeStorage<TStorageKind::H>) {
        const TStorageKind kind =
            apply == &AmplitudeStorage<TStorageKind::F> ? TStorageKind::F : TStorageKind::H;
        return MultiplierStep(kind, in[1], in[2], in[0]);
    }
    return {};
}

constexpr TStorageSpec EarlyLateStorageLaw(TStorageKind kind,
                                           std::span<const std::string_view> inputs) {
    return {.Key = ChangingStorageKey(kind),
            .Apply = kind == TStorageKind::F ? &EarlyLateStorage<TStorageKind::F>
                                             : &EarlyLateStorage<TStorageKind::H>,
            .Inputs = inputs,
            .NeedsPositive = inputs[0],
            .Neutral = {.Code = inputs[1], .CopyFrom = inputs[0]},
            .Change = &EarlyLateChange};
}

// The amplitude law's entries of the dimensionless list ("9.14" CphiD, "9.16"
// alphaD; a small negative amplitude whose change comes late), its inputs, the
// fit codes "21.1" and "21.2" that hold them unconverted, and the law on those
// inputs as a row's storage.
inline constexpr TListEntry AmplitudeDim[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16", .Default = 1000.0, .Domain = TDomain::NonNegative, .Label = "alphaD"},
};
inline constexpr std::string_view AmplitudeInputs[] = {"9.1", "9.14", "9.16"};
inline constexpr TKeyOverride AmplitudeKeys[] = {{"21.1", "21.1@CphiD"}, {"21.2", "21.2@alphaD"}};
template <TStorageKind Kind>
constexpr TStorageSpec AmplitudeLaw() {
    return AmplitudeStorageLaw(Kind, AmplitudeInputs);
}

// -ln((1 - gamma pD)^2)/(2 gamma), gamma raised to 1e-5; no value past the limit.
// In: gamma.
inline TKernelResult PressureSensitive(double p, std::span<const double> in) {
    return PressureSensitiveSquaredTransform(p, in[0]);
}

} // namespace tavix::families
