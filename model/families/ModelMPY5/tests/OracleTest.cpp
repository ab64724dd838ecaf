// The vertical-fracture composite and no-storage descriptors against their
// independent transcription (tools/oracles/fracturereservoirs.py): the reflected
// field of the circle or the zones from its own 2 x 2 system at 20 digits, the
// uniform-flux and infinite-conductivity fractures' integrals of K0 and I0, the
// finite-conductivity fracture on 20, 40 and 80 segments a wing extrapolated,
// inverted on the Talbot contour; the members' eight-term curves within 1e-3.

#include "MemberChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelMPY5Oracle, MembersAgainstTheirTranscription) {
    tavix::test::ExpectCurvesOfTable("fracture_reservoirs.csv", 56, 1e-3);
}

} // namespace
