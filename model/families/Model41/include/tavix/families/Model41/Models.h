#pragma once
// The cave-body family: wells that produce from a cave shaped as an upright
// cylinder or as a sphere, on their own or at the end of fractures, and the
// chains of fractures and caves.
//
// - Cylinders (TModel41, TModel4103): a closed cylinder of the cave's height and
//   volume seen from its inner radius, its vertical modes weighted
//   (sin(theta i pi)/(theta i pi))^2 and summed whole (the shared vertical
//   series, with its bound); TModel41 reaches the cave through a fracture, its
//   reference length L = sqrt(A/(2 pi)) and theta 0.01, TModel4103 stands in
//   the cave, on rw, with theta "57.2" and a skin.
// - Spheres (TModel4101, 4102, 4104, and 4104's F and H members 4105, 4106): the
//   closed spherical shell between the inner radius (rho, 1) and the cave's,
//   in its exact form for every shell thickness; TModel4101 reaches one cave
//   through a fracture, TModel4104 two caves through two fractures, on L =
//   sqrt(A/(4 pi)); TModel4102 stands in the cave, on rw.
// - Chains (TModel4107 and TModel4108, each with F and H members): a segment of
//   length b ending in a term of one ratio c (4107, with a skin) or in a closed
//   spherical cave (4108), on R = sqrt(A/(4 pi)).
//
// Their factors carry no viscosity (the first permeability is a mobility):
// 86.4 k A/(|q| B L) and 3.6 k/(phi Ct L^2), A = 2 pi L^2 or 4 pi L^2 on rw; their
// storage is C/(A phi Ct L). A permeability of 0 leaves the dimensionless list
// as it is; the ratios of permeabilities (and the chains' c and e) are not
// written back. The F and H members take the amplitude law ("21.1", "21.2"
// copied to "9.14", "9.16").
//
// Bad input (a cave not larger than its inner radius, a cave of no height, a
// fracture of negative length, ratios that are not positive) gives no value and
// a status "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"

#include <span>
#include <string_view>

namespace tavix {

namespace Model41 {
std::span<const families::TMemberSpec> MemberTable();
// The chain's ratio "56.2" "44.1"/("56.1" A) that the row's kernel reads, as the
// code of its dimensionless entry ("56.4" for c, "56.3" for e); empty for the
// other rows.
std::string_view ChainRatioCode(const families::TMemberSpec& spec);
} // namespace Model41

class TModel41Base : public families::TComputingMember {
public:
    void ToDimensionless(const TWellDataRecord& well) override;

protected:
    explicit TModel41Base(std::string_view className)
        : TComputingMember(Model41::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel41, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4103, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4101, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4102, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4104, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4105, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4106, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4107, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4107F, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4107H, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4108, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4108F, TModel41Base)
TAVIX_MEMBER_CLASS(TModel4108H, TModel41Base)

} // namespace tavix
