// The F-type amplitude law of the fracture-cave family in every member.

#include "../../ModelFD/tests/CaveChecks.h"
#include "../../common/tests/PhysicsLimits.h"

using namespace tavix;

namespace {

TEST(ModelFDF, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNoAmplitudeGivesTheTwins(families::TStorageKind::F);
}

// With no amplitude and no storage, the well drilled into a cave, infinite and
// in a closed circle, against the mean of the line source over the cave's disc
// in real time (tools/oracles/familylimits.py), as ModelFD's members.
TEST(ModelFDF, CaveWellsAgainstTheDiscMeanOfTheLineSource) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 36);
}

} // namespace
