// The H-type amplitude law of the fracture-cave family in every member.

#include "../../ModelFD/tests/CaveChecks.h"

using namespace tavix;

namespace {

TEST(ModelFDH, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNoAmplitudeGivesTheTwins(families::TStorageKind::H);
}

} // namespace
