// The fractured horizontal wells: the members' curves against their
// high-precision transcriptions (tools/oracles/fracturedhorizontal.py), the
// multi-stage well against the uniform-flux fracture in real time, its rates,
// its reentrance and its fracture data, the single fracture's flow regimes and
// time factor, the threshold members' reductions, the rectangles' pore volume
// and their reductions.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/model24/FracturedKernels.h"
#include "tavix/families/model24/Models.h"
#include "tavix/model/ModelContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::FindEntry;
using test::LogDerivative;
using test::Set;

namespace {

// Three fractures 100 m apart unless said otherwise.
TModelContext FractureContext(double count = 3.0, std::vector<double> spacings = {100.0}) {
    TModelContext context;
    context.SetBaseValue("41.8", count);
    context.FractureSpacings = std::move(spacings);
    return context;
}

std::unique_ptr<TModel> MakeWith(std::string_view cls, const TModelContext& context) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    auto model = TModelFactory().CreateModel(std::string(entry->Code), {.Context = context});
    EXPECT_NE(model, nullptr) << cls;
    return model;
}

// Each row of the oracle's table: the context's count and spacings from the
// row's "41.8" and "FractureSpacings#k", the rest into the dimensionless list.
TEST(Model24Fractured, CurvesAgainstTheOracle) {
    const auto rows = test::ReadCsvRows("fractured_curves.csv");
    ASSERT_EQ(rows.size(), 56u);
    for (const auto& row : rows) {
        auto values = test::ParseValues(row[1]);
        TModelContext context;
        if (values.contains("41.8")) {
            context.SetBaseValue("41.8", values.at("41.8"));
            values.erase("41.8");
        }
        for (int k = 1; values.contains("FractureSpacings#" + std::to_string(k)); ++k) {
            const std::string key = "FractureSpacings#" + std::to_string(k);
            context.FractureSpacings.push_back(values.at(key));
            values.erase(key);
        }
        auto model = TModelFactory().CreateModel(row[0], {.Context = context});
        ASSERT_NE(model, nullptr) << row[0];
        test::SetAll(*model, values);
        const double t = std::stod(row[2]), p = std::stod(row[3]);
        // Eight (twelve) Stehfest terms against the oracle's sixteen at 24 digits.
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * p)
            << row[0] << " " << row[1] << " at " << t << ": " << model->Status;
    }
}

// One fracture is the uniform-flux fracture: in Laplace space Ki(sqrt s)/(s
// sqrt s) exactly, and in real time the textbook erf and E1 form (its table
// from mpmath), without storage and skin.
TEST(Model24Fractured, OneStageIsTheUniformFluxFracture) {
    const double one[] = {0.0};
    for (double s : {1e-6, 1e-2, 1.0, 100.0, 1e5}) {
        const double q = std::sqrt(s);
        const auto p = model24::MultiFracturePressure(s, one);
        ASSERT_TRUE(p) << s;
        EXPECT_NEAR(p.Value, IntegralK0(q) / (s * q), 1e-7 * p.Value) << s;
    }
    auto model = MakeWith("TModel2412", FractureContext(1.0, {})); // no spacing to give
    Set(*model, "9.1", 0.0);
    const auto rows = test::ReadCsvRows("uniform_flux_fracture.csv");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        const double t = std::stod(row[0]), p = std::stod(row[1]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 1e-3 * p) << t << ": " << model->Status;
    }
}

// The rates add up to the well's at every s, unequal spacings included;
// fractures far apart each carry 1/N; the outer fractures of a close row take
// more than the inner ones, the row being symmetric.
TEST(Model24Fractured, StageRates) {
    const std::vector<std::vector<double>> rows = {
        {0.0, 1.2, 4.0, 4.5, 9.0}, {0.0, 2.0, 4.0, 6.0}, {0.0, 1e5, 2e5}};
    for (const auto& positions : rows) {
        for (double s : {1e-8, 1e-4, 1e-1, 10.0, 1e4}) {
            std::vector<double> rates(positions.size());
            ASSERT_TRUE(model24::MultiFracturePressure(s, positions, rates)) << s;
            double sum = 0.0;
            for (double r : rates) {
                sum += r;
            }
            EXPECT_NEAR(sum, 1.0, 1e-12) << s;
            if (positions[1] > 1e4 && s >= 1e-4) {
                for (double r : rates) {
                    EXPECT_NEAR(r, 1.0 / 3.0, 1e-9) << s;
                }
            }
            if (positions.size() == 4) {
                EXPECT_NEAR(rates[0], rates[3], 1e-12);
                EXPECT_NEAR(rates[1], rates[2], 1e-12);
                if (s < 1.0) {
                    EXPECT_GT(rates[0], rates[1]) << s;
                }
            }
        }
    }
}

// The system is built at each evaluation on the caller's stack: one model
// evaluated from two threads at once gives what one thread gives.
TEST(Model24Fractured, TwoThreadsOneModel) {
    auto model = MakeWith("TModel2412", FractureContext(10.0, {60.0}));
    std::vector<double> s;
    for (int i = 0; i < 200; ++i) {
        s.push_back(1e-6 * std::pow(10.0, 0.05 * i));
    }
    test::ExpectTwoThreadsLikeOne(*model, s);
}

// The fracture data: a document without a count gives a clear status and no
// curve (not zeros); a negative count or a spacing that is not positive makes
// no model (the error names the entry); too many or too few spacings for the
// gaps, no value with the reason.
TEST(Model24Fractured, FractureDataErrors) {
    {
        auto model = MakeWith("TModel2412", FractureContext(0.0));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_FALSE(model->Status.empty()); // the missing count, in the user's language
    }
    for (const auto& context : {FractureContext(-2.0), FractureContext(3.0, {100.0, -5.0})}) {
        EXPECT_THROW(TModelFactory().CreateModel("ABAAARAAAA", {.Context = context}),
                     EModelContextError);
    }
    const struct {
        double Count;
        std::vector<double> Spacings;
        const char* Says;
    } cases[] = {{3.0, {50.0, 60.0, 70.0}, "more fracture spacings"},
                 {4.0, {50.0, 60.0}, "fewer fracture spacings"},
                 {3.0, {}, ""}}; // the missing list, in the user's language
    for (const auto& c : cases) {
        auto model = MakeWith("TModel2412", FractureContext(c.Count, c.Spacings));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Says;
        EXPECT_FALSE(model->Status.empty());
        EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
    }
    // The rectangles and the threshold members hold one spacing.
    EXPECT_THROW(
        TModelFactory().CreateModel("ABAAABCJAA", {.Context = FractureContext(3.0, {1, 2})}),
        EModelContextError);
    auto rectangle = MakeWith("TModel2408CD", FractureContext(3.0, {}));
    EXPECT_TRUE(std::isnan(rectangle->DimensionlessPressure(10.0)));
    EXPECT_FALSE(rectangle->Status.empty());
}

// The single fracture with a wide inner region: bilinear flow first,
// pD = pi/(sqrt(2) Gamma(5/4)) tD^(1/4)/sqrt(FCD) = 2.4508 tD^(1/4)/sqrt(FCD),
// and with a high conductivity the fracture's linear flow sqrt(pi tD).
TEST(Model24Fractured, SingleFractureFlowRegimes) {
    auto model = MakeWith("TModel2409", {});
    Set(*model, "9.1", 0.0);
    Set(*model, "39.7", 1e4);
    Set(*model, "52.4", 1e8);
    const double bilinear = std::numbers::pi / (std::sqrt(2.0) * std::tgamma(1.25));
    for (double fcd : {0.5, 2.0}) {
        Set(*model, "52.3", fcd);
        for (double t : {1e-4, 1e-3}) {
            EXPECT_NEAR(model->DimensionlessPressure(t),
                        bilinear * std::pow(t, 0.25) / std::sqrt(fcd),
                        0.01 * bilinear * std::pow(t, 0.25) / std::sqrt(fcd))
                << fcd << " " << t;
            EXPECT_NEAR(LogDerivative(*model, t), 0.25 * model->DimensionlessPressure(t),
                        0.01 * model->DimensionlessPressure(t));
        }
    }
    // The fracture's own storage out of the way of the earliest times.
    Set(*model, "52.3", 1e5);
    Set(*model, "52.4", 1e14);
    for (double t : {1e-3, 1e-2, 1e-1}) {
        EXPECT_NEAR(model->DimensionlessPressure(t), std::sqrt(std::numbers::pi * t),
                    0.01 * std::sqrt(std::numbers::pi * t))
            << t;
    }
}

// The time factor on the reference length with the metric 3.6: k 0.05 um2,
// phi 0.2, mu 1 mPa s, Ct 1e-3 1/MPa, L 50 m: 3.6 x 0.05/(0.2 x 1e-3 x 2500) = 0.36 /h.
TEST(Model24Fractured, TimeFactorIsMetric) {
    for (const char* cls : {"TModel2409", "TModel2410", "TModel2412"}) {
        auto model = MakeWith(cls, FractureContext());
        model->Params[0].Value = 0.05;
        model->Params[model->Params.IndexOfCode("27.3")].Value = 50.0;
        EXPECT_NEAR(model->TimeFactor(test::ContractWellData()), 0.36, 1e-12) << cls;
    }
}

// The pressure-sensitive members with gamma -> 0 are their base curve, and
// past the singularity they have no value; the
// threshold members without a threshold and with xeD = 1 are one curve
// (the trilinear one's outer region then gives nothing).
TEST(Model24Fractured, ThresholdAndPressureSensitiveReductions) {
    for (const char* cls : {"TModel2409", "TModel2410", "TModel2411"}) {
        auto base = MakeWith(cls, FractureContext());
        auto small = MakeWith(cls, FractureContext());
        Set(*base, "38.9", 0.0);
        Set(*small, "38.9", 1e-12);
        for (double t : {1e-2, 1.0, 1e2, 1e4}) {
            const double p = base->DimensionlessPressure(t);
            EXPECT_NEAR(small->DimensionlessPressure(t), p, 1e-8 * p) << cls << " " << t;
        }
    }
    // Past the transform's singularity (gamma pD >= 1): no value, with the reason.
    auto past = MakeWith("TModel2409", {});
    Set(*past, "38.9", 0.5);
    EXPECT_TRUE(std::isnan(past->DimensionlessPressure(1e4)));
    EXPECT_FALSE(past->Status.empty());
    auto bilinear = MakeWith("TModel2410", FractureContext());
    auto trilinear = MakeWith("TModel2411", FractureContext());
    Set(*trilinear, "37.30", 2.0); // xeD = X/(2L) = 1
    Set(*trilinear, "37.21", 3.0);
    Set(*trilinear, "37.22", 1.0);
    for (double t : {1e-2, 1.0, 1e2, 1e4}) {
        const double p = bilinear->DimensionlessPressure(t);
        EXPECT_NEAR(trilinear->DimensionlessPressure(t), p, 1e-9 * p) << t;
    }
}

// Closed on every side: the pseudo-steady unit slope with the rectangle's pore
// volume, dpD/dtD = 2 pi xf^2/A per fracture, A = spacing x X xf (the three-
// and five-zone rectangles with equal zones) or spacing x 2 xf (two zones),
// without wellbore storage (whose volume adds to the pore volume's).
TEST(Model24Fractured, ClosedRectanglesFillTheirPoreVolume) {
    const double xf = 50.0, spacing = 100.0, x = 8.0;
    const struct {
        const char* Class;
        double Area; // in xf^2
    } cases[] = {{"TModel24082", spacing / xf * 2.0},
                 {"TModel2408CD", spacing / xf * x},
                 {"TModel24081CD", spacing / xf * x}};
    for (const auto& c : cases) {
        auto model = MakeWith(c.Class, FractureContext(3.0, {spacing}));
        Set(*model, "37.24", xf);
        Set(*model, "9.1", 0.0);
        if (FindEntry(*model, "37.30") != nullptr) {
            Set(*model, "37.30", x);
        }
        const double t = 1e5;
        const double slope = LogDerivative(*model, t) / t;
        EXPECT_NEAR(slope, 2.0 * std::numbers::pi / c.Area, 2e-3 * slope) << c.Class;
    }
}

// The zones' reductions: five equal zones are the three-zone rectangle, the
// three-zone one without coupling or with its closed side at the tips (X = 2)
// is the two-zone one, and a far side is the infinite one.
TEST(Model24Fractured, RectangleReductions) {
    const auto context = FractureContext(3.0, {120.0});
    const auto expectSame = [](TModel& a, TModel& b, double tolerance) {
        for (double t : {1e-2, 1.0, 1e2, 1e4, 1e6}) {
            const double p = b.DimensionlessPressure(t);
            EXPECT_NEAR(a.DimensionlessPressure(t), p, tolerance * p)
                << a.ModelCode << " against " << b.ModelCode << " at " << t;
        }
    };
    for (const auto& [five, three] :
         {std::pair{"TModel24081CD", "TModel2408CD"}, std::pair{"TModel24081CP", "TModel2408CP"},
          std::pair{"TModel24081", "TModel2408"}}) {
        auto a = MakeWith(five, context);
        auto b = MakeWith(three, context);
        for (const char* code : {"37.21", "37.22"}) {
            Set(*a, code, 0.7);
            Set(*b, code, 0.7);
        }
        Set(*a, "37.27", 1.0);
        Set(*a, "37.29", 1.0);
        Set(*a, "37.34", 0.7); // the outer zone 2 as outer zone 1
        Set(*a, "37.28", 0.7);
        expectSame(*a, *b, 1e-9);
    }
    auto two = MakeWith("TModel24082", context);
    auto uncoupled = MakeWith("TModel2408", context);
    Set(*uncoupled, "37.22", 0.0);
    expectSame(*uncoupled, *two, 1e-12);
    auto atTips = MakeWith("TModel2408CD", context);
    Set(*atTips, "37.30", 2.0);
    expectSame(*atTips, *two, 1e-12);
    auto far = MakeWith("TModel2408CD", context);
    auto infinite = MakeWith("TModel2408", context);
    Set(*far, "37.30", 1e6);
    for (double t : {1e-2, 1.0, 1e2}) {
        const double p = infinite->DimensionlessPressure(t);
        EXPECT_NEAR(far->DimensionlessPressure(t), p, 1e-9 * p) << t;
    }
}

} // namespace
