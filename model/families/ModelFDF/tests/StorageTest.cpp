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

// With no amplitude, the members with fractures against the fracture's flow into
// a cave's rim, and with L 0 the well on the rim (tools/oracles/familylimits_fd.py),
// as ModelFD's members.
TEST(ModelFDF, FracturesIntoACaveAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 48);
}

} // namespace
