// The uniform-flux fracture family against mpmath: the fracture read at its
// centre, alone, beside a line (the image fracture) and in a circle, as every
// member reads it, and at 0.732 half-lengths (the infinite-conductivity
// equivalent of model13's root), integrated by quadrature and inverted by
// Talbot's method (tools/oracles/fractures.py), and the textbook asymptotes of
// the fracture.

#include "CsvRows.h"
#include "tavix/families/model14/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

using namespace tavix;

namespace {

double LogDerivative(TModel& model, double t) {
    const double h = 0.05;
    return (model.DimensionlessPressure(t * std::exp(h)) -
            model.DimensionlessPressure(t * std::exp(-h))) /
           (2.0 * h);
}

void Set(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << code;
    param->Value = value;
}

// Which member computes a row of the table: the case, the boundary's kind.
std::string MemberOf(const std::string& kase, const std::string& kind) {
    if (kase == "root") {
        return "AAAAADAAAA"; // TModel14
    }
    if (kase == "equivalent") {
        return "AAAAACAAAA"; // TModel13, the pair fit at 0.732
    }
    if (kase == "line") {
        return kind == "1" ? "AAAAADABAA" : "AAAAADABBA"; // TModel1411, TModel1415
    }
    return kind == "1" ? "AAAAADAKAA" : "AAAAADAKBA"; // TModel1401, TModel1402
}

// pD within 0.3 % and t dpD/dt within 3 % + 0.004 of the mpmath inversion, tD
// 1e-3 to 1e4, CD 0 and 1, for every source and boundary of the family.
TEST(Model14Oracle, MembersAgainstMpmathInversion) {
    const auto rows = test::ReadCsvRows("uniform_flux.csv");
    ASSERT_GT(rows.size(), 80u);
    std::map<std::string, int> seen;
    for (const auto& row : rows) {
        const std::string code = MemberOf(row[0], row[3]);
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr) << code;
        const std::string skin = row[0] == "equivalent" ? "26.2" : "27.2";
        Set(*model, "9.1", std::stod(row[4]));
        Set(*model, skin, std::stod(row[5]));
        if (row[0] == "line") {
            Set(*model, "9.3", std::stod(row[2]));
        } else if (row[0] == "circle") {
            Set(*model, "9.8", std::stod(row[2]));
        }
        const double t = std::stod(row[6]);
        const double p = std::stod(row[7]);
        const double dp = std::stod(row[8]);
        SCOPED_TRACE(code + " tD " + row[6] + " CD " + row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 3e-3 * p);
        EXPECT_NEAR(LogDerivative(*model, t), dp, 0.03 * std::abs(dp) + 0.004);
        ++seen[code];
    }
    EXPECT_EQ(seen.size(), 6u);
}

// Early linear flow pD = sqrt(pi tD); late pseudo-radial flow
// pD = 1/2 (ln tD + 0.80907) + 1 = 1/2 ln tD + 1.4045 (both on the half-length).
TEST(Model14Oracle, RootAsymptotes) {
    TModel14 model;
    model.Create();
    model.DimensionlessParams[0].Value = 0.0;
    model.DimensionlessParams[1].Value = 0.0;
    for (double t : {1e-4, 1e-3}) {
        EXPECT_NEAR(model.DimensionlessPressure(t), std::sqrt(std::numbers::pi * t),
                    2e-3 * std::sqrt(t));
    }
    for (double t : {1e4, 1e6}) {
        EXPECT_NEAR(model.DimensionlessPressure(t), 0.5 * std::log(t) + 1.4045, 2e-3);
    }
}

// The sealing line at L half-lengths doubles the derivative (the image fracture
// acting as a second fracture); the constant-pressure line levels pD off.
TEST(Model14Oracle, LineDoublesTheDerivativeOrLevelsOff) {
    auto sealing = TModelFactory().CreateModel("AAAAADABAA");
    auto open = TModelFactory().CreateModel("AAAAADABBA");
    for (TModel* model : {sealing.get(), open.get()}) {
        Set(*model, "9.1", 0.0);
        Set(*model, "27.2", 0.0);
        Set(*model, "9.3", 20.0);
    }
    EXPECT_NEAR(LogDerivative(*sealing, 50.0), 0.5, 0.01);
    EXPECT_NEAR(LogDerivative(*sealing, 1e6), 1.0, 0.01);
    EXPECT_LT(LogDerivative(*open, 1e6), 1e-3);
    // The steady level: the fracture and its negative image, ln(2 L) roughly.
    EXPECT_NEAR(open->DimensionlessPressure(1e7), open->DimensionlessPressure(1e8), 1e-3);
}

} // namespace
