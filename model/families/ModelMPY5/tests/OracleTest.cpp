// The vertical-fracture composite and no-storage descriptors against their
// independent transcription (tools/oracles/fracturereservoirs.py): the reflected
// field of the circle or the zones from its own 2 x 2 system at 20 digits, the
// uniform-flux and infinite-conductivity fractures' integrals of K0 and I0, the
// finite-conductivity fracture on 20, 40 and 80 segments a wing extrapolated,
// inverted on the Talbot contour; the members' eight-term curves within 1e-3.

#include "../../common/tests/PhysicsLimits.h"
#include "MemberChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelMPY5Oracle, MembersAgainstTheirTranscription) {
    tavix::test::ExpectCurvesOfTable("fracture_reservoirs.csv", 56, 1e-3);
}

// Every member where its reservoir is the infinite homogeneous rock (the zones
// alike, the circle at 1e4 half-lengths) against the fracture from its physics
// alone (tools/oracles/familylimits_mpy5.py): the line of even flux read at
// its centre, and at 0.732 of its half-length for infinite conductivity (the
// members' definition; the fracture of one pressure lies 4 % below it at tD
// 0.01, 0.4 % at 1), the fracture of Darcy's flow (CfD 3) cut into panels of
// uniform flux; without storage and with CD 0.5, the early/late twins at
// their neutral storage.
TEST(ModelMPY5Oracle, MembersInTheHomogeneousRock) {
    tavix::test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 216);
}

} // namespace
