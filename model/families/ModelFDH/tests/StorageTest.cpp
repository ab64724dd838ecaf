// The H-type amplitude law of the fracture-cave family in every member.

#include "../../ModelFD/tests/CaveChecks.h"
#include "../../common/tests/PhysicsLimits.h"

using namespace tavix;

namespace {

TEST(ModelFDH, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNoAmplitudeGivesTheTwins(families::TStorageKind::H);
}

// With no amplitude and no storage, the well drilled into a cave, infinite and
// in a closed circle, against the mean of the line source over the cave's disc
// in real time (tools/oracles/familylimits.py), as ModelFD's members.
TEST(ModelFDH, CaveWellsAgainstTheDiscMeanOfTheLineSource) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 36);
}

// With no amplitude, the members with fractures against the fracture's flow into
// a cave's rim, and with L 0 the well on the rim (tools/oracles/familylimits_fd.py),
// as ModelFD's members.
TEST(ModelFDH, FracturesIntoACaveAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 48);
}

} // namespace
