// The partially opened uniform-flux fracture without storage, laterally
// infinite, against an independent solution in real time
// (tools/oracles/fracturereservoirs.py): the fracture's plane-source function
// (error functions along the fracture, the Gaussian across it) times the open
// part's slab-source function in the layer (the faces' images early, the
// vertical modes late), integrated by mpmath's quadrature, for each kind of top
// and bottom and a thin and a thick layer; the members' eight-term curves within
// 1e-3, from tD 1e-3 to 1e5.

#include "MemberChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelMPY6Oracle, OpenFracturesAgainstTheSourceFunctions) {
    tavix::test::ExpectCurvesOfTable("source_functions.csv", 25, 1e-3);
}

} // namespace
