// The partially opened infinite-conductivity fracture descriptors with changing
// or no storage: without storage the constant-storage members at CD 0, equal
// zones one zone, the whole closed layer open the fully penetrating fracture.

#include "../../common/tests/PhysicsLimits.h"
#include "MemberChecks.h"
#include "tavix/families/ModelMPY7/Models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

void SetGeometry(TModel& model, double b = 0.4) {
    test::SetHeld(model, {{"17.2", 0.3},
                          {"51.1", 0.5},
                          {"51.2", 0.5 + 2.5 * b},
                          {"51.3", b},
                          {"18.4", 4.0},
                          {"50.9", 3.0},
                          {"25.6", 0.5}});
}

TEST(ModelMPY7Members, WithoutStorageTheyAreTheConstantStorageMembersAtCDZero) {
    for (const auto& [storage, none] :
         {std::pair{"TModelPO9", "TModelMPY71W"}, {"TModelPO13", "TModelMPY72W"}}) {
        auto a = Make(storage);
        auto b = Make(none);
        SetGeometry(*a);
        SetGeometry(*b);
        Set(*a, "9.1", 0.0);
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
}

TEST(ModelMPY7Members, EqualZonesAreOneZoneAndTheWholeLayerTheFullyPenetratingFracture) {
    auto zones = Make("TModelMPY72W");
    auto one = Make("TModelMPY71W");
    SetGeometry(*zones);
    SetGeometry(*one);
    Set(*zones, "50.9", 1.0);
    Set(*zones, "25.6", 1.0);
    test::ExpectCurvesAlike(*zones, *one, 1e-10);
    for (const auto& [partial, full] :
         {std::pair{"TModelMPY71W", "TModelMPY56"}, {"TModelMPY72W", "TModelMPY56W"}}) {
        auto a = Make(partial);
        auto b = Make(full);
        SetGeometry(*a, 1.0);
        SetGeometry(*b);
        Set(*a, "51.1", 0.0);
        Set(*a, "51.2", 2.5);
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
}

TEST(ModelMPY7Members, NeutralChangingStorageIsTheConstantStorageMember) {
    // The early storage equal to CD: the constant-storage member of the same
    // faces (the contract checks it at the defaults; here between two thin
    // constant-pressure faces).
    for (const auto& [changing, constant] :
         {std::pair{"TModelMPY73F", "TModelPO10"}, {"TModelMPY74H", "TModelPO14"}}) {
        auto a = Make(changing);
        auto b = Make(constant);
        SetGeometry(*a);
        SetGeometry(*b);
        Set(*a, "9.1", 3.0);
        Set(*b, "9.1", 3.0);
        Set(*a, "60.8", 3.0);
        test::ExpectCurvesAlike(*a, *b, 1e-12);
    }
}

// The fractures between a closed top and bottom opened over the whole layer
// against the fully penetrating infinite-conductivity fracture from its
// physics alone (tools/oracles/familylimits_mpy5.py: the uniform-flux
// fracture read at 0.732 of its half-length, the integrals of K0 in closed
// form), one zone and two zones alike, without storage and with CD 0.5 (the
// early/late twins at their neutral storage).
TEST(ModelMPY7Members, OpenOverTheClosedLayerAgainstTheFullyPenetratingFracture) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 36);
}

} // namespace
