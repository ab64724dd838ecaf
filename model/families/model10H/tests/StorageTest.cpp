// The H-type amplitude law of the double-permeability family, in the root and in
// every boundary member.

#include "../../model10/tests/Model10Checks.h"

using namespace tavix;

namespace {

TEST(Model10H, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNeutralStorageGivesTheTwins(families::TStorageKind::H);
}

} // namespace
