// The partially opened fractures against their independent transcription
// (tools/oracles/fracturereservoirs.py, `partial`): the layer's vertical modes
// summed one by one in complex double precision with K0's integrals split into
// pi/2 less their tails, the finite-conductivity fracture on 10, 20 and 40
// segments a wing extrapolated, the fixed Talbot contour; and for the uniform
// flux without storage and skin the real-time product of the fracture's plane
// source and the open part's slab source (Gringarten and Ramey's functions,
// mpmath's quadrature). Every member with its four kinds of top and bottom, the
// two-zone members at their limit of alike zones (the one zone's solution):
// CD 0.5, skin 0.2, the fracture open over the middle half of a layer two
// half-lengths thick, CfD 10, from tD 0.01 to 1000, pD within 0.3 %.

#include "MemberChecks.h"
#include "tavix/families/ModelPO/Models.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelPOOracle, EveryMemberAgainstTheModesAndTheSourceFunctions) {
    // 24 members at six times, and the four uniform-flux ones without storage
    // and skin twice (in Laplace space and in real time).
    tavix::test::ExpectCurvesOfTable("member_curves.csv", 24u * 6u + 8u * 6u, 3e-3);
}

} // namespace
