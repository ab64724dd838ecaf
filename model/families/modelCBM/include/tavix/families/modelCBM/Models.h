#pragma once
// The coal-bed methane and shale-gas wells: a vertical well with storage and
// skin in a gas reservoir of cleats fed by matrix blocks that release sorbed
// gas as the cleat pressure falls, with pseudo-steady exchange or transient
// diffusion in spheres, slabs or cylinders (TDesorptionMatrix, Media.h:
// u = omega s + (1 - omega) sigma m(s), x = sqrt(u) e^-S), in an infinite
// reservoir or at the centre of a closed or constant-pressure circle (the
// shared exact circle; its radius "10.1" in effective well radii, re e^S/rw).
// Eight Stehfest terms on tD (on rw).
//
// Dimensionless list: "17.1" CD, "17.2" S, "72.1" omega, "72.2" lambda, "72.3"
// sigma (the desorption storage factor: the late storage is omega + sigma
// (1 - omega) of the cleats'), in a circle "10.1" reD.
//
// The gas factors. The well produces gas at the rate q of the well record;
// its pressure factor is kh/(0.001842 |q| Bg mug) and its time factor
// 3.6 k/(phi mug Ct rw^2), with Bg "6.4" and mug "6.5" of the document's base
// gas data (the model's snapshot, never the live document), and CD = C/(2 pi
// phi Ct h rw^2) the usual storage; desorption acts through sigma alone. (The
// storage group k h/(0.001842 |q|) + mug cg Ct that older documents' factors
// used adds quantities of different dimensions, so that the time factor and CD
// moved with the rate and the permeability and the porosity never entered;
// stored documents keep their values and their curves are recomputed on these
// factors.) Gas data without a positive Bg or mug are reported once when the
// model is made, naming the value; the factors then have no value (NaN, with
// the status naming it), while the dimensionless curves, which need no gas
// data, are computed as ever.
//
// Bad input (omega outside (0, 1], sigma or lambda below 0, a circle not
// beyond the well) gives no value and "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>

namespace tavix {

namespace modelCBM {

std::span<const families::TMemberSpec> MemberTable();

// The gas data the factors read: Bg ("6.4", reservoir volume per standard
// volume) and mug ("6.5", mPa s) of the snapshot; NaN for one that is not a
// positive number.
struct TGasFactorData {
    double Bg = 0;
    double Viscosity = 0;
};
TGasFactorData GasFactorData(const TModelContext& context);

} // namespace modelCBM

class TModelCBM1 : public families::TComputingMember {
public:
    TModelCBM1() : TModelCBM1("TModelCBM1") {}
    // The member's identity, then the report of gas data the factors lack.
    void DefineIdentity() override;
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;

protected:
    explicit TModelCBM1(std::string_view className)
        : TComputingMember(modelCBM::MemberTable(), className) {}

private:
    // The gas data, or NaN values with the status naming the missing one.
    modelCBM::TGasFactorData Gas();
};

TAVIX_MEMBER_CLASS(TModelCBM2, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM3, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM4, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM5, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM6, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM7, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM8, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM9, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM10, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM11, TModelCBM1)
TAVIX_MEMBER_CLASS(TModelCBM12, TModelCBM1)

} // namespace tavix
