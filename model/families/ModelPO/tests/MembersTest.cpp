// The partially opened fracture descriptors with constant storage: the whole
// closed layer open is the fracture families' fully penetrating fracture, equal
// zones one zone, and the uniform-flux fracture's early linear and late
// pseudo-radial lines. The independent source-function solution is in
// OracleTest.cpp.

#include "MemberChecks.h"
#include "tavix/families/ModelPO/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

TEST(ModelPOMembers, OpenOverTheWholeClosedLayerTheyAreTheFracturesFamiliesMembers) {
    const struct {
        const char* Partial;
        const char* Full;
        std::initializer_list<std::pair<std::string_view, double>> Values;
        double Tolerance;
    } cases[] = {
        {"TModelPO1", "TModel12", {{"9.1", 0.5}, {"25.4", 0.3}, {"25.7", 4.0}}, 1e-12},
        // The root reads its pair of integrals by a rational fit.
        {"TModelPO9", "TModel13", {{"9.1", 0.5}, {"26.2", 0.3}}, 3e-6},
        {"TModelPO17", "TModel14", {{"9.1", 0.5}, {"27.2", 0.3}}, 1e-12},
        {"TModelPO21",
         "TModel1201",
         {{"9.1", 0.5}, {"25.4", 0.3}, {"18.4", 4.0}, {"50.9", 3.0}, {"25.6", 0.5}},
         1e-9},
    };
    for (const auto& c : cases) {
        auto partial = Make(c.Partial);
        auto full = Make(c.Full);
        test::SetHeld(*full, c.Values);
        test::SetHeld(*partial, {{"9.1", 0.5},
                                 {"17.2", 0.3},
                                 {"60.12", 4.0},
                                 {"18.4", 4.0},
                                 {"50.9", 3.0},
                                 {"25.6", 0.5},
                                 {"51.1", 0.0},
                                 {"51.2", 2.0},
                                 {"51.3", 1.0}});
        test::ExpectCurvesAlike(*partial, *full, c.Tolerance);
    }
}

TEST(ModelPOMembers, EqualZonesAreOneZone) {
    for (int first = 1; first <= 24; first += 8) {
        for (int faces = 0; faces < 4; ++faces) {
            auto one = Make("TModelPO" + std::to_string(first + faces));
            auto two = Make("TModelPO" + std::to_string(first + 4 + faces));
            test::SetHeld(*two, {{"18.4", 2.0}, {"50.9", 1.0}, {"25.6", 1.0}});
            test::ExpectCurvesAlike(*two, *one, 1e-10);
        }
    }
}

TEST(ModelPOMembers, TheUniformFluxFracturesLinearAndPseudoRadialLines) {
    // Without storage and skin: early, linear flow from the open part only,
    // sqrt(pi tD)/b on kh h of the whole layer; late, pseudo-radial flow, a half a
    // unit of ln tD, and with the whole layer open the uniform-flux fracture's
    // 1/2 (ln tD + 2.80907).
    for (double b : {1.0, 0.5, 0.25}) {
        auto model = Make("TModelPO17");
        test::SetHeld(
            *model,
            {{"9.1", 0.0}, {"17.2", 0.0}, {"51.1", 1.0 - b}, {"51.2", 1.0 + b}, {"51.3", b}});
        for (double t : {1e-6, 1e-5}) {
            const double linear = std::sqrt(std::numbers::pi * t) / b;
            EXPECT_NEAR(model->DimensionlessPressure(t), linear, 0.02 * linear) << b << " " << t;
        }
        EXPECT_NEAR(model->DimensionlessPressure(1e7) - model->DimensionlessPressure(1e6),
                    0.5 * std::log(10.0), 1e-3)
            << b;
        if (b == 1.0) {
            EXPECT_NEAR(model->DimensionlessPressure(1e6), 0.5 * (std::log(1e6) + 2.80907), 1e-4);
        }
    }
}

TEST(ModelPOMembers, TheFiniteConductivityFractureLiesBetweenItsLimits) {
    // Partially opened: a low conductivity raises pD at every time above the
    // uniform-flux fracture's early on and above the infinite-conductivity
    // fracture's late, and a high one approaches the latter late (the segmented
    // equal-pressure fracture against the 0.732 read point, within 1 %).
    auto low = Make("TModelPO1");
    auto high = Make("TModelPO1");
    auto infinite = Make("TModelPO9");
    for (TModel* m : {low.get(), high.get(), infinite.get()}) {
        test::SetHeld(*m, {{"9.1", 0.0}, {"17.2", 0.0}});
    }
    Set(*low, "60.12", 0.5);
    Set(*high, "60.12", 1e4);
    for (double t : {1e-2, 1.0, 1e2, 1e4, 1e6}) {
        EXPECT_GT(low->DimensionlessPressure(t), high->DimensionlessPressure(t)) << t;
    }
    for (double t : {1e4, 1e6}) {
        const double p = infinite->DimensionlessPressure(t);
        EXPECT_NEAR(high->DimensionlessPressure(t), p, 0.01 * p) << t;
    }
}

} // namespace
