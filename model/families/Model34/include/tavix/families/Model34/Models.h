#pragma once
// The fractured-vuggy family: wells in reservoirs of fractures, dissolution
// vugs, caves and matrix pores.
//
// The members are data: a class's identity (code, display name, fit codes) is
// its row of the model table, its lists, conversions, kernel, storage law,
// boundary, segments and analysis its row of the member table (Members.cpp),
// on the families' generic composition (tavix/families/common/MemberModel.h).
//
// The frame every member shares, and which the cave members build on:
// - Fit list: the permeability first ("46.4", by fluid kind "40.3"/"50.0"; the
//   double-permeability members the pair "42.8", "42.9", for the multiphase
//   kinds "32.12", "32.25"), then skin "17.2" and storage "17.1" where the
//   member has them, the changing storage "21.5" (a storage coefficient) and
//   "21.4" (hours) after "17.1", then the medium's and the boundary's codes,
//   and the framework's "17.20".
// - Dimensionless list: "9.1" CD, "17.2" S, for F and H members "60.8" CaD
//   and "60.9" alphaD (the changing-storage time made dimensionless with the
//   model's own TimeFactor, permeability included, like tD), then the medium,
//   then the circle's radius in effective well radii (re e^S / rw).
// - Named variants as fields of the row (Model34::TFrameVariants in
//   Members.cpp): the single-code or the standard result list, the ten-code or
//   seven-code second list, the storage point or none, the analysis, the
//   factors (the base ones, or on the sum of two permeabilities).
// - F and H members: the constant-storage member's kernel times the early/late
//   storage factor (the shared law, StorageLaws.h); with "60.8" equal to CD
//   they equal their constant-storage member.
// - Storage acts once on the whole reservoir response, pwD = p / (1 + CD s^2 p):
//   the early line is tD/CD.
//
// Bad input (a storativity outside (0, 1], negative shares, a negative lambda,
// a radius not beyond the well) gives no value (NaN) and the status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace Model34 {

// Every row of the family built so far.
std::span<const families::TMemberSpec> MemberTable();
// The dual-porosity two-zone composite's rows under the plain radial-flow codes
// (TModelMPY23, F and H), which the Python-side family lists among its own.
std::span<const families::TMemberSpec> PlainTwoZoneRows();

// The composite straight-line analysis of the dual-porosity members (segments
// "11" fracture-system and "13" total-system radial flow, "12" the
// transition): omega from the two parallel semilog lines, lambda from the
// transition, start values of k, S, C, lambda and omega written to the codes
// that mean them in the member. A member without one of those segments gets a
// message and keeps its results.
void EstimateComposite(TModel& model, const families::TMemberSpec& spec,
                       const TWellDataRecord& well);

// The cave-storage straight-line analysis (segments "1", "31", "32", "13"):
// the three radial lines' results and start values, the cave's dimensionless
// storage "38.2" from the storage line on the reference length "41.9".
void EstimateCaveStorage(TModel& model, const families::TMemberSpec& spec,
                         const TWellDataRecord& well);

} // namespace Model34

class TModel34Base : public families::TComputingMember {
protected:
    explicit TModel34Base(std::string_view className)
        : TComputingMember(Model34::MemberTable(), className) {}
};

// Wells drilled into a cave in a homogeneous reservoir: the cave's pressure
// drop term "38.3" = 0.736832 k |q| B/(h mu rw^2) comes from the permeability
// and the rate's magnitude (an injection does not reverse the cave's drop); it
// has no inverse.
class TCaveDrilledBase : public TModel34Base {
public:
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    using TModel34Base::TModel34Base;
};

// Caves joined by fractures: tanks of volume V and storage C/Ct, conductances
// as they stand, on the factors 86.4/(|q| B) and 3.6/Ct (a tank of volume V
// drained at the rate gives pD = tD/V). The wellbore's storage C ("17.1") and
// the second storage ("21.5") become C/Ct.
class TTankNetworkBase : public TModel34Base {
public:
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    using TModel34Base::TModel34Base;
};

// The chains of fractures and caves and the channel: the pressure scale is
// the fractures' conductance over the well radius, k A/rw, or k1 A1 + k2 A2
// over rw for two fractures (time then on rw^4); lengths, areas and volumes on
// rw, the storages on phi Ct A rw (one fracture) or phi Ct rw^3, kappa =
// k1 A1/(k1 A1 + k2 A2) one way.
class TChainBase : public TModel34Base {
public:
    double PressureFactor(const TWellDataRecord& well) override;
    double TimeFactor(const TWellDataRecord& well) override;
    void ToDimensionless(const TWellDataRecord& well) override;
    void FromDimensionless(const TWellDataRecord& well) override;

protected:
    using TModel34Base::TModel34Base;

private:
    // k1 A1 + k2 A2, or k A for one fracture (um2 m2).
    double Transmissibility();
    bool TwoFractures() const;
    void Convert(const TWellDataRecord& well, bool toDimensionless);
};

TAVIX_MEMBER_CLASS(TModel34, TModel34Base)
TAVIX_MEMBER_CLASS(TModel34F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel34H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3401, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3401F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3401H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3402, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3402F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3402H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3403, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3403F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3403H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3404, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3404F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3404H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3405, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3405F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3405H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3406, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3406F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3406H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3407, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3407F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3407H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3408, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3408F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3408H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3409, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3409F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3409H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3410, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3410F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3410H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3411, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3411F, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3411H, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3431, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3432, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3433, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3434, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3436, TCaveDrilledBase)
TAVIX_MEMBER_CLASS(TModel3437, TCaveDrilledBase)
TAVIX_MEMBER_CLASS(TModel3438, TCaveDrilledBase)
TAVIX_MEMBER_CLASS(TModel3412, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3413, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3414, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3429, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3430, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3415, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3416, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3416F, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3416H, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3417, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3418, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3418F, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3418H, TTankNetworkBase)
TAVIX_MEMBER_CLASS(TModel3419, TChainBase)
TAVIX_MEMBER_CLASS(TModel3419F, TChainBase)
TAVIX_MEMBER_CLASS(TModel3419H, TChainBase)
TAVIX_MEMBER_CLASS(TModel3420, TChainBase)
TAVIX_MEMBER_CLASS(TModel3420F, TChainBase)
TAVIX_MEMBER_CLASS(TModel3420H, TChainBase)
TAVIX_MEMBER_CLASS(TModel3421, TChainBase)
TAVIX_MEMBER_CLASS(TModel3421F, TChainBase)
TAVIX_MEMBER_CLASS(TModel3421H, TChainBase)
TAVIX_MEMBER_CLASS(TModel3422, TChainBase)
TAVIX_MEMBER_CLASS(TModel3435, TChainBase)
TAVIX_MEMBER_CLASS(TModel3423, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3424, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3425, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3426, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3427, TModel34Base)
TAVIX_MEMBER_CLASS(TModel3428, TModel34Base)

} // namespace tavix
