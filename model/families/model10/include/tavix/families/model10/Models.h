#pragma once
// The double-permeability family with one skin: a vertical well with wellbore
// storage and one skin open to two layers that exchange fluid across their
// contact (cross-flow), infinite (TModel10, the root) or bounded by one fault,
// two parallel faults, a U, a wedge of 30, 60, 90 or 120 degrees, a circle or a
// rectangle, each side no-flow or at constant pressure.
//
// The members are rows (Members.cpp) on the families' generic composition. The
// two-mode kernel of the shared library serves the well and every image: each
// image is the mirror of the finite well, mode by mode, inside storage and skin,
// and the whole is inverted once; the circles are the exact two-mode circle well
// term. The same rows with the F or H amplitude law of changing storage are the
// families model10F and model10H (their own folders name them):
// ChangingStorageTable.
//
// Lists: the dimensionless list of every member is "9.1" CD, "17.2" S, "20.5"
// lambda, "20.4" omega, "20.3" kappa (the first layer's share of k1 + k2), the
// changing-storage members then "9.14" CphiD and "9.16" alphaD, then the
// boundary's distances in well radii. The fit list is the model table's: k1, k2
// ("50.1", "50.2"; "50.5", "50.6" for fluid kind 4, "50.3", "50.4" for 5), C,
// S, lambda, omega (the changing-storage members "21.1", "21.2"), the
// distances. The factors take the layers' mean permeability (k1 + k2)/2.
//
// Bad input: kappa or omega outside (0, 1), lambda below 0, a distance that is
// not positive or a circle not larger than the well gives no value and a status
// "parameters out of range: ...".

#include "tavix/families/common/MemberModel.h"
#include "tavix/families/common/StorageLaws.h"

#include <span>

namespace tavix {

namespace model10 {

// Every row of the constant-storage family, the root first.
std::span<const families::TMemberSpec> MemberTable();

// The rows of the F- or H-type family, in the same order as MemberTable.
std::span<const families::TMemberSpec> ChangingStorageTable(families::TStorageKind kind);

} // namespace model10

class TModel10 : public families::TComputingMember {
public:
    TModel10() : TModel10("TModel10") {}

protected:
    explicit TModel10(std::string_view className)
        : TComputingMember(model10::MemberTable(), className) {}
};

TAVIX_MEMBER_CLASS(TModel1011, TModel10)
TAVIX_MEMBER_CLASS(TModel1012, TModel10)
TAVIX_MEMBER_CLASS(TModel1021, TModel10)
TAVIX_MEMBER_CLASS(TModel1022, TModel10)
TAVIX_MEMBER_CLASS(TModel1023, TModel10)
TAVIX_MEMBER_CLASS(TModel1031, TModel10)
TAVIX_MEMBER_CLASS(TModel1032, TModel10)
TAVIX_MEMBER_CLASS(TModel1033, TModel10)
TAVIX_MEMBER_CLASS(TModel1034, TModel10)
TAVIX_MEMBER_CLASS(TModel1035, TModel10)
TAVIX_MEMBER_CLASS(TModel1036, TModel10)
TAVIX_MEMBER_CLASS(TModel1041, TModel10)
TAVIX_MEMBER_CLASS(TModel1042, TModel10)
TAVIX_MEMBER_CLASS(TModel1043, TModel10)
TAVIX_MEMBER_CLASS(TModel1051, TModel10)
TAVIX_MEMBER_CLASS(TModel1052, TModel10)
TAVIX_MEMBER_CLASS(TModel1053, TModel10)
TAVIX_MEMBER_CLASS(TModel1061, TModel10)
TAVIX_MEMBER_CLASS(TModel1062, TModel10)
TAVIX_MEMBER_CLASS(TModel1071, TModel10)
TAVIX_MEMBER_CLASS(TModel1072, TModel10)
TAVIX_MEMBER_CLASS(TModel1073, TModel10)
TAVIX_MEMBER_CLASS(TModel1081, TModel10)
TAVIX_MEMBER_CLASS(TModel1082, TModel10)
TAVIX_MEMBER_CLASS(TModel1083, TModel10)
TAVIX_MEMBER_CLASS(TModel1091, TModel10)
TAVIX_MEMBER_CLASS(TModel1092, TModel10)
TAVIX_MEMBER_CLASS(TModel1093, TModel10)
TAVIX_MEMBER_CLASS(TModel1094, TModel10)
TAVIX_MEMBER_CLASS(TModel1095, TModel10)
TAVIX_MEMBER_CLASS(TModel1096, TModel10)

} // namespace tavix
