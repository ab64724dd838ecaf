#pragma once
// Commingled layers: a vertical well with wellbore storage producing from the
// N layers of the document's layer table at once, each layer with its own
// permeability and skin, the layers communicating only through the wellbore,
// in an infinite reservoir (model9; model18 the same with the layer rates
// considered in its name and the amplitude law of changing storage).
//
// Kernel, on tD (the whole system's thickness-weighted permeability and
// storativity): on the effective well radius rw e^-Smin of the smallest layer
// skin, layer i takes the share kappa_i = h_i k_i / sum h k of the flow capacity
// and w_i = phi_i h_i Ct_i / sum phi h Ct of the storativity; its sandface
// impedance is F_i = K0(z_i)/(z_i K1(z_i)), z_i = e^-Smin sqrt(w_i s / kappa_i),
// behind its residual skin S_i - Smin, and the layers' admittances add:
//   Sigma = sum_i kappa_i / (S_i - Smin + F_i),  pw = 1/(s (CD s + Sigma)).
// Layer j's own pressure behind its residual skin is pw F_j/(S_j - Smin + F_j)
// (the selected-layer number LayerIndex, from 1; 0 the whole well). One layer
// is the homogeneous well. Smin is a local of each evaluation.
//
// Lists, sized by the layer table of the model's snapshot (read when the model
// is made; a malformed table makes no model and names the row and field, an
// empty one is reported and the curve has no value):
//   fit:            the row's head ("17.1" [, "21.5", "21.4" | "21.1", "21.2"]),
//                   then per layer its permeability ("17.3"; "40.3" or "50.0"
//                   for the multiphase kinds) and skin "17.2", then "17.20",
//                   then for the multiphase kinds per layer its hidden phase
//                   shares "32.13", "32.14" [, "32.15"];
//   dimensionless:  the row's head ("9.1" [, "60.8", "60.9" | "9.14", "9.16"]),
//                   then per layer "17.2" S_i and "33.2" kappa_i;
//   second:         "17.1", per layer "17.3" and "17.2", "17.20".

#include "tavix/families/common/FractureRows.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/KernelStatus.h"
#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>
#include <vector>

namespace tavix::model9 {

struct TLayerValues {
    double Skin = 0.0;   // S_i
    double Share = 0.0;  // kappa_i, > 0
    double Weight = 0.0; // w_i, > 0
};

// The commingled layers' well at s (Laplace variable of tD) with storage CD:
// the whole well (selected 0) or layer selected's pressure behind its residual
// skin (from 1).
families::TKernelResult CommingledWell(double s, double cd, std::span<const TLayerValues> layers,
                                       int selected);

// The layered members: the composition's identity, head lists, storage law and
// status, with the layers' lists, factors, conversions, analyses and kernel of
// their own.
class TMultilayerMember : public families::TComputingMember {
public:
    int LayerCount() const { return static_cast<int>(ContextValues().Layers.size()); }
    // Positions of layer i's (from 1) permeability and skin in the fit list,
    // and of its skin and share in the dimensionless list.
    int FitPermeability(int i) const { return FitHead_ + 2 * (i - 1); }
    int DimSkin(int i) const { return DimHead_ + 2 * (i - 1); }

    void DefineParams() override;
    void DefineDimensionlessParams() override;
    void DefineSecondParams() override;
    void CreatePhaseParams() override;
    void SplitPhaseParams(const TWellDataRecord& well) override;
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    // The layer split: the radial line's permeability shared among the layers
    // by their rates, each layer's skin the line's; C from the storage line.
    void EstimateFromAnalysis(const TWellDataRecord& well) override;
    double LaplaceSolution(double s) override;

protected:
    TMultilayerMember(std::span<const families::TMemberSpec> table, std::string_view className)
        : TComputingMember(table, className) {}

private:
    // Whether the layer table is missing; when it is, the status says to enter it.
    bool LayersMissing();
    double SumKh() const;
    double SumStorativity() const; // sum phi h Ct
    int FitHead_ = 0, DimHead_ = 0;
    std::vector<double> Weights_; // w_i, fixed when the model is made
    int StorageSlots_[3] = {-1, -1, -1};
};

// ---- Rows ----------------------------------------------------------------------------

// The class computes its Laplace value itself (LaplaceSolution); the row's
// kernel answers only a caller that bypasses the class.
families::TKernelResult LayeredKernel(double s, const families::TKernelCall& call);

inline constexpr families::TListEntry LayeredHead[] = {
    {.Code = "9.1", .Default = 100.0, .Domain = families::TDomain::NonNegative, .Label = "CD"}};
inline constexpr families::TListEntry LayeredAmplitude[] = {
    {.Code = "9.14", .Default = -0.2, .Label = "CphiD"},
    {.Code = "9.16",
     .Default = 1000.0,
     .Domain = families::TDomain::NonNegative,
     .Label = "alphaD"}};
inline constexpr std::string_view LayeredAmplitudeInputs[] = {"9.1", "9.14", "9.16"};
inline constexpr families::TKeyOverride LayeredAmplitudeKeys[] = {{"21.1", "21.1@CphiD"},
                                                                  {"21.2", "21.2@alphaD"}};
inline constexpr int LayeredSegments[] = {1, 2};

// The storage law of a row: constant, the early/late law on CaD "60.8" and
// alphaD "60.9" (after CD), or the amplitude law on "9.14", "9.16".
enum class TLayeredStorage : unsigned char { Constant, EarlyLate, Amplitude };

constexpr families::TMemberSpec LayeredRow(std::string_view className, TLayeredStorage storage,
                                           families::TStorageKind kind,
                                           std::string_view constantTwin = {}) {
    using namespace families;
    TMemberSpec spec{.ClassName = className};
    spec.Dimensionless.Parts[0] = LayeredHead;
    spec.Segments = LayeredSegments;
    spec.Context = {.Entries = ceLayers};
    spec.Kernel = {.Laplace = &LayeredKernel};
    spec.Invariants = {.Late = TLate::Radial, .ConstantStorageSibling = constantTwin};
    const TStorageKey key =
        kind == TStorageKind::F ? TStorageKey::ChangingF : TStorageKey::ChangingH;
    if (storage == TLayeredStorage::EarlyLate) {
        spec.Dimensionless.Parts[1] = ChangingStorageDim;
        spec.Storage = {.Key = key,
                        .Apply = kind == TStorageKind::F ? &EarlyLateStorage<TStorageKind::F>
                                                         : &EarlyLateStorage<TStorageKind::H>,
                        .Inputs = ChangingStorageInputs,
                        .NeedsPositive = "9.1",
                        .Neutral = {.Code = "60.8", .CopyFrom = "9.1"}};
        spec.Invariants.EarlyStorage = "60.8";
        spec.Invariants.Humps = true;
        // The storage's early change is more than eight terms follow (0.3 % off
        // the high-precision curve at CaD = CD/10); with twelve the member no
        // longer inverts as its constant-storage sibling, which the family's
        // tests compare in Laplace space.
        spec.StehfestTerms = 12;
        spec.Invariants.ConstantStorageSibling = {};
    } else if (storage == TLayeredStorage::Amplitude) {
        spec.Dimensionless.Parts[1] = LayeredAmplitude;
        spec.FitKeys = LayeredAmplitudeKeys;
        spec.Storage = {.Key = key,
                        .Apply = kind == TStorageKind::F ? &AmplitudeStorage<TStorageKind::F>
                                                         : &AmplitudeStorage<TStorageKind::H>,
                        .Inputs = LayeredAmplitudeInputs,
                        .Neutral = {.Code = "9.14", .Value = 0.0}};
        spec.Invariants.Humps = true;
    }
    return spec;
}

} // namespace tavix::model9
