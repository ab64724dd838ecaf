// The F-type amplitude law of the fracture-cave family in every member.

#include "../../ModelFD/tests/CaveChecks.h"

using namespace tavix;

namespace {

TEST(ModelFDF, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNoAmplitudeGivesTheTwins(families::TStorageKind::F);
}

} // namespace
