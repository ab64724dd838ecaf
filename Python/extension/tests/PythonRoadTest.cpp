// The Python road of the program's members: which identifier selects which
// member, what it answers for and what not, and the factors and margins of its
// conversion.

#include "tavix/python/PythonRoad.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using namespace tavix::python;

namespace {

class PythonRoad : public ::testing::Test {
protected:
    test::TFrameworkData Data{std::filesystem::path(TAVIX_SOURCE_DIR) / "data"};
};

TEST_F(PythonRoad, TheIdentifierWithTheta1SelectsItsMember) {
    // The 30, 60 and 90 degree wedges share one identifier.
    const struct {
        int Theta1;
        const char* Code;
    } wedges[] = {{30, "AAAAAAAHBA"}, {60, "AAAAAAAGBA"}, {90, "AAAAAAAFBA"}};
    for (const auto& w : wedges) {
        auto road = TRoadModel::ForIdentifier("V___C_R_fA_A_fLP__P", w.Theta1, 0);
        EXPECT_EQ(road->Model().ModelCode, w.Code);
        EXPECT_EQ(road->Model().Theta1, w.Theta1);
    }
    // An identifier with one member takes any theta1 and type.
    EXPECT_EQ(TRoadModel::ForIdentifier("V___C_R_fA_A_fLQQ_Q", 30, 2)->Model().ModelCode,
              "AAAAAAADAA");
}

TEST_F(PythonRoad, WhatTheRoadDoesNotAnswerSaysWhy) {
    const auto message = [](auto&& make) {
        try {
            make();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // No created member has the identifier, or not with that angle.
    EXPECT_THROW(TRoadModel::ForIdentifier("V___C_R_fA_A_fLQQOQ___", 90, 0), ENotFound);
    EXPECT_NE(message([] {
                  TRoadModel::ForIdentifier("V___C_R_fA_A_fLP__P", 45, 0);
              }).find("with theta1 45 and type 0"),
              std::string::npos);
    EXPECT_THROW(TRoadModel::ForRow("AAABFAEAAA"), ENotFound); // a code that creates nothing
    EXPECT_THROW(TRoadModel::ForRow("XYZ"), ENotFound);
    // The slug test is a class of its own without a Laplace-space member row.
    auto slug = TRoadModel::ForRow("TModel19");
    std::vector<double> out(1);
    const std::vector<double> xD = {100.0, 0.0};
    EXPECT_NE(message([&] {
                  slug->Laplace(xD, std::vector<double>{1.0}, out);
              }).find("model not provided: BAAAAAAAAA"),
              std::string::npos);
    // A curve it does give.
    slug->Curve(xD, std::vector<double>{10.0}, out);
    EXPECT_TRUE(std::isfinite(out[0]));
}

// The factors come from the member's own TimeFactor and PressureFactor on a
// unit-rate well, the dimensionless values from its conversion; the margins
// of its domains go below 0 outside them.
TEST_F(PythonRoad, FactorsValuesAndMarginsOfAMember) {
    auto road = TRoadModel::ForIdentifier("V___C_R_fA_A_fLQQ_Q", 90, 0);
    const TWellDataRecord well = RoadWell(0.1, 2.0, 1e-3, 0.1, 1.2, 20.0);
    const std::vector<double> x = {0.05, 2.0, 0.1, 30.0, 60.0, 90.0};
    std::vector<double> xD;
    const TRoadFactors f = road->Dimensionless(x, well, xD);
    EXPECT_NEAR(f.C0t, 3.6 * 0.05 / (0.1 * 2.0 * 1e-3 * 0.01), 1e-9);
    EXPECT_NEAR(f.C0p, 0.05 * 20.0 / (0.001842 * 2.0 * 1.2), 1e-9);
    EXPECT_EQ(f.C0q, 1.0);
    const double unit = 2.0 * std::numbers::pi * 0.1 * 1e-3 * 20.0 * 0.01;
    EXPECT_NEAR(f.C0C, 1.0 / unit, 1e-9);
    ASSERT_EQ(road->DimensionlessCodes(),
              (std::vector<std::string>{"9.1", "17.2", "9.4", "9.5", "9.6"}));
    EXPECT_NEAR(xD[0], 0.1 / unit, 1e-9);
    EXPECT_NEAR(xD[3], 600.0, 1e-9);
    // CD, then the three distances, all inside; a side on the well is not.
    const auto inside = road->DomainMargins(x, well);
    ASSERT_EQ(inside.size(), 4u);
    for (double m : inside) {
        EXPECT_GT(m, 0.0);
    }
    EXPECT_LE(road->DomainMargins(std::vector<double>{0.05, 2.0, 0.1, 0.0, 60.0, 90.0}, well)[1],
              0.0);
    EXPECT_THROW(road->Dimensionless(std::vector<double>{0.05}, well, xD), std::invalid_argument);
    // Outside the domain the Laplace values are no value, with the member's status.
    std::vector<double> out(2);
    road->Laplace(std::vector<double>{100.0, 0.0, -1.0, 600.0, 900.0},
                  std::vector<double>{1.0, 2.0}, out);
    EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]));
    EXPECT_NE(road->Status().find("the distance (9.4) = -1"), std::string::npos) << road->Status();
}

} // namespace
