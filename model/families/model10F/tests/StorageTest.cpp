// The F-type amplitude law of the double-permeability family, in the root and in
// every boundary member.

#include "../../model10/tests/Model10Checks.h"

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// The published set with no skin, where the effective-radius time is tD: CD
// 1000, lambda 1e-5, omega 0.1, kappa 0.9, CphiD 20, alphaD 0.01; pD at tD/CD =
// 1e-2, 1, 1e2, 1e4.
TEST(Model10F, RootCurveValues) {
    auto model = Make("Tmodel10F");
    for (const auto& [code, value] :
         {std::pair{"9.1", 1000.0}, std::pair{"17.2", 0.0}, std::pair{"20.5", 1e-5},
          std::pair{"20.4", 0.1}, std::pair{"20.3", 0.9}, std::pair{"9.14", 20.0},
          std::pair{"9.16", 0.01}}) {
        Set(*model, code, value);
    }
    const double x[] = {1e-2, 1.0, 1e2, 1e4};
    const double p[] = {0.98232, 17.192, 6.2673, 8.4637};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(model->DimensionlessPressure(1000.0 * x[i]), p[i], 1e-3 * p[i]) << x[i];
    }
}

TEST(Model10F, WithNoAmplitudeEveryMemberIsItsConstantStorageTwin) {
    test::ExpectNeutralStorageGivesTheTwins(families::TStorageKind::F);
}

} // namespace
