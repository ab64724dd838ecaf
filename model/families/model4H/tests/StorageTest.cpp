// The H-type early/late law of the two-skin family: the well's pressure times
// 1 + (sqrt(pi)/2) alphaD s ((CD - CaD)/CaD) erfcx(alphaD s/2), with one accurate
// erfcx whatever the parameters (no change of fit as alphaD crosses 0.7 or 4.5,
// none at large arguments).

#include "../../model10/tests/Model10Checks.h"
#include "tavix/families/model4H/Models.h"

#include <numbers>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

TEST(Model4H, KernelIsTheWellTimesTheErrorFunctionLaw) {
    auto model = Make("TModel4H");
    auto constant = Make("TModel4");
    ASSERT_TRUE(model && constant);
    const double cd = 100.0;
    const double ca = 10.0;
    for (TModel* m : {model.get(), constant.get()}) {
        Set(*m, "9.1", cd);
        Set(*m, "17.2", 2.0);
        Set(*m, "49.6", 1e-4);
        Set(*m, "49.5", 0.2);
        Set(*m, "20.3", 0.8);
    }
    Set(*model, "60.8", ca);
    for (double alpha : {0.3, 0.69, 0.71, 2.0, 4.49, 4.51, 40.0}) {
        Set(*model, "60.9", alpha);
        for (double s : {1e-3, 0.1, 1.0}) {
            const double x = alpha * s / 2.0;
            const double erfcx = std::exp(x * x) * std::erfc(x);
            const double factor =
                1.0 + std::sqrt(std::numbers::pi) / 2.0 * alpha * s * (cd - ca) / ca * erfcx;
            const double p = constant->LaplaceSolution(s) * factor;
            EXPECT_NEAR(model->LaplaceSolution(s), p, 1e-10 * p)
                << "alphaD " << alpha << " s " << s;
        }
    }
}

} // namespace
