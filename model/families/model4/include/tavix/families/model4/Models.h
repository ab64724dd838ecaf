#pragma once
// The double-permeability family with two skins: a vertical well with wellbore
// storage and a skin open to two layers that exchange fluid across their contact
// (pseudo-steady cross-flow), infinite (TModel4, the root) or bounded by one
// fault, two parallel faults, a U, a wedge of 30, 60, 90 or 120 degrees, a circle
// or a rectangle, each side no-flow or at constant pressure.
//
// The medium and the well are the one-skin family's (model10): one two-layer
// system with one skin serves the well and every image, each image the mirror of
// the finite well inside storage and skin, inverted once; the circles are the
// exact two-mode circle. The family keeps its own lists, codes, factors on
// k1 + k2 and analyses. The same rows with the F or H early/late storage law are
// the families model4F and model4H: ChangingStorageTable.
//
// Lists: the dimensionless list is "9.1" CD, "17.2" S, (the changing-storage
// members "60.8" CaD and "60.9" alphaD), "49.6" lambda, "49.5" omega, "20.3"
// kappa = k1/(k1 + k2), then the boundary's distances in well radii. The fit list
// is the model table's: k1, k2 ("42.10", "42.11"; "32.12", "32.25" for the
// multiphase fluid kinds 4 and 5), S, C, (Ca "21.5", alpha "21.4" in hours, made
// dimensionless with the model's own time factor), lambda "49.11", omega
// "49.10", the distances. The circles carry their outer radius "47.29" in
// effective well radii ("9.3" closed, "47.29" at constant pressure), one flow
// segment and no analysis.
//
// Bad input: kappa or omega outside (0, 1), lambda below 0, a distance that is
// not positive or a circle not outside the well gives no value and a status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/StorageLaws.h"

#include <span>

namespace tavix {

namespace model4 {

// Every row of the constant-storage family, the root first.
std::span<const families::TMemberSpec> MemberTable();

// The rows of the F- or H-type family, in the same order as MemberTable.
std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind);

} // namespace model4

class TModel4 : public families::TComputingMember {
public:
    TModel4() : TModel4("TModel4") {}

protected:
    explicit TModel4(std::string_view className)
        : TComputingMember(model4::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel411, TModel4)
TAVIX_MEMBER_CLASS(TModel412, TModel4)
TAVIX_MEMBER_CLASS(TModel421, TModel4)
TAVIX_MEMBER_CLASS(TModel422, TModel4)
TAVIX_MEMBER_CLASS(TModel423, TModel4)
TAVIX_MEMBER_CLASS(TModel431, TModel4)
TAVIX_MEMBER_CLASS(TModel432, TModel4)
TAVIX_MEMBER_CLASS(TModel433, TModel4)
TAVIX_MEMBER_CLASS(TModel434, TModel4)
TAVIX_MEMBER_CLASS(TModel435, TModel4)
TAVIX_MEMBER_CLASS(TModel436, TModel4)
TAVIX_MEMBER_CLASS(TModel441, TModel4)
TAVIX_MEMBER_CLASS(TModel442, TModel4)
TAVIX_MEMBER_CLASS(TModel443, TModel4)
TAVIX_MEMBER_CLASS(TModel451, TModel4)
TAVIX_MEMBER_CLASS(TModel452, TModel4)
TAVIX_MEMBER_CLASS(TModel453, TModel4)
TAVIX_MEMBER_CLASS(TModel461, TModel4)
TAVIX_MEMBER_CLASS(TModel462, TModel4)
TAVIX_MEMBER_CLASS(TModel471, TModel4)
TAVIX_MEMBER_CLASS(TModel472, TModel4)
TAVIX_MEMBER_CLASS(TModel473, TModel4)
TAVIX_MEMBER_CLASS(TModel481, TModel4)
TAVIX_MEMBER_CLASS(TModel482, TModel4)
TAVIX_MEMBER_CLASS(TModel483, TModel4)
TAVIX_MEMBER_CLASS(TModel491, TModel4)
TAVIX_MEMBER_CLASS(TModel492, TModel4)
TAVIX_MEMBER_CLASS(TModel493, TModel4)
TAVIX_MEMBER_CLASS(TModel494, TModel4)
TAVIX_MEMBER_CLASS(TModel495, TModel4)
TAVIX_MEMBER_CLASS(TModel496, TModel4)

} // namespace tavix
