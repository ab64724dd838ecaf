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

// The composite straight-line analysis of the dual-porosity members (segments
// "11" fracture-system and "13" total-system radial flow, "12" the
// transition): omega from the two parallel semilog lines, lambda from the
// transition, start values of k, S, C, lambda and omega written to the codes
// that mean them in the member. A member without one of those segments gets a
// message and keeps its results.
void EstimateComposite(TModel& model, const families::TMemberSpec& spec,
                       const TWellDataRecord& well);

} // namespace Model34

class TModel34Base : public families::TComputingMember {
protected:
    explicit TModel34Base(std::string_view className)
        : TComputingMember(Model34::MemberTable(), className) {}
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

} // namespace tavix
