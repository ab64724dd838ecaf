// The two-zone linear composite against independent references
// (tools/oracles/numerical.py): its reflection integral on its fixed rule
// against mpmath's quadrature, the values it is known by, its late derivative
// 1/(1 + M), the homogeneous well it becomes with the boundary far away or M 1,
// curves against mpmath's inversion, its lists and conversions, and the statuses
// of inputs outside its domain.

#include "tavix/families/Model42/LinearComposite.h"
#include "ContractTest.h"
#include "EffectiveRadiusCurves.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

// The rule's nodes inside (0, 19), ascending, its weights summing to the range;
// and the integral (the rule's F through its Chebyshev series, the far
// reflection in closed form) against mpmath's quadrature of the integral as it
// stands, in t: within 1e-8 of itself wherever it is not negligible against the
// well's term, for s from 1e-10 to 30, M from 0.1 to 10, LD from 0.6 to 50.
TEST(Model42Composite, FixedRuleAgainstMpmathQuadrature) {
    const Model42::TReflectionRule& rule = Model42::ReflectionRule();
    EXPECT_GT(rule.Y.front(), 0.0);
    EXPECT_LT(rule.Y.back(), 19.0);
    for (int n = 1; n < Model42::ReflectionNodes; ++n) {
        EXPECT_GT(rule.Y[n], rule.Y[n - 1]) << n;
    }
    EXPECT_NEAR(std::accumulate(rule.Weight.begin(), rule.Weight.end(), 0.0), 19.0, 1e-13);
    int rows = 0;
    for (const auto& row : ReadCsvRows("reflections.csv")) {
        const double s = std::stod(row[0]);
        const double expected = std::stod(row[3]);
        const double well = std::stod(row[4]);
        const double value = Model42::ReflectionIntegral(s, std::stod(row[1]), std::stod(row[2]));
        EXPECT_NEAR(value, expected, 1e-8 * std::max(std::abs(expected), 1e-6 * well)) << "s " << s;
        ++rows;
    }
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(Model42::ReflectionIntegral(0.01, 1.0, 5.0), 0.0);
    EXPECT_TRUE(std::isnan(Model42::ReflectionIntegral(0.01, 2.0, 0.5)));
    EXPECT_TRUE(std::isnan(Model42::ReflectionIntegral(0.01, 0.0, 5.0)));
}

// S 0 and CD 0 make s pwD the sandface function m = K0/(u K1) + I: 2.46306805 for
// M 1 at s 0.01 and 2.346215644 for M 2, LD 5; with S 1 and CD 100, pwD(0.01) =
// 77.59386978 at LD 50 and 76.9914776 at LD 5. The sandface function grows
// like ln(1/s)/(1 + M) at small s.
TEST(Model42Composite, KnownValuesAndTheLateDerivative) {
    auto model = Make("TModel42");
    SetAll(*model, ParseValues("17.1=0 17.2=0 50.9=1 18.4=5"));
    EXPECT_NEAR(0.01 * model->LaplaceSolution(0.01), 2.46306805, 1e-8);
    Set(*model, "50.9", 2.0);
    EXPECT_NEAR(0.01 * model->LaplaceSolution(0.01), 2.346215644, 1e-8);
    const double m8 = 1e-8 * model->LaplaceSolution(1e-8);
    const double m10 = 1e-10 * model->LaplaceSolution(1e-10);
    // mpmath's quadrature: 7.0914311259 (a 294-node rule in u = 1/(1 + t) gives
    // 7.091408494, 2.3e-5 short, and 8.625851556 at 1e-10, 8e-4 short).
    EXPECT_NEAR(m8, 7.0914311259, 1e-8);
    EXPECT_NEAR((m10 - m8) / std::log(100.0), 1.0 / 3.0, 2e-3);
    SetAll(*model, ParseValues("17.1=100 17.2=1 18.4=50"));
    EXPECT_NEAR(model->LaplaceSolution(0.01), 77.59386978, 1e-7);
    Set(*model, "18.4", 5.0);
    EXPECT_NEAR(model->LaplaceSolution(0.01), 76.9914776, 1e-6);
    // In time: the semilog derivative 1/(1 + M) once both zones flow radially.
    for (double m : {2.0, 0.25}) {
        SetAll(*model, ParseValues("17.1=10 17.2=0 18.4=10"));
        Set(*model, "50.9", m);
        EXPECT_NEAR(LogDerivative(*model, 1e8), 1.0 / (1.0 + m), 3e-3) << "M " << m;
    }
}

// The boundary far away or M 1: the homogeneous well with storage and skin
// (against libstdc++'s Bessel functions in Laplace space, and its curve).
TEST(Model42Composite, FarBoundaryOrEqualZonesIsTheHomogeneousWell) {
    auto model = Make("TModel42");
    SetAll(*model, ParseValues("17.1=100 17.2=2 50.9=3 18.4=1e4"));
    auto same = Make("TModel42");
    SetAll(*same, ParseValues("17.1=100 17.2=2 50.9=1 18.4=3"));
    for (double s : {1e-6, 1e-3, 0.1, 10.0}) {
        const double u = std::sqrt(s);
        const double m = 2.0 + std::cyl_bessel_k(0.0, u) / (u * std::cyl_bessel_k(1.0, u));
        const double pwd = m / (s + 100.0 * s * s * m);
        EXPECT_NEAR(model->LaplaceSolution(s), pwd, 1e-10 * pwd) << s; // e^-20 of it at 1e-6
        EXPECT_NEAR(same->LaplaceSolution(s), pwd, 1e-12 * pwd) << s;
    }
}

// A skin below 0 is the well of the effective radius e^-S without skin: the
// member at S 0 in that radius's units (LD e^S, CD and the early storage e^2S,
// the change's time e^2S, at tD e^2S), each curve positive, the constant
// storage's rising; against
// mpmath's inversion of the transcription in those units
// (tools/oracles/numerical.py); and no value where LD e^S is within half of it.
TEST(Model42Composite, NegativeSkinIsTheEffectiveWellRadius) {
    const auto frame = [](TModel& model, double skin, double cd) {
        const double area = std::exp(2.0 * skin);
        Set(model, "17.1", cd * area);
        Set(model, "18.4", FindEntry(model, "18.4")->Value * std::exp(skin));
        for (const char* code : {"60.8", "60.9"}) {
            if (TParam* entry = FindEntry(model, code)) {
                entry->Value *= area;
            }
        }
    };
    ExpectEffectiveRadiusCurves("TModel42", "50.9=2 18.4=50", "17.1", {0.0, 100.0}, true, true,
                                frame);
    // The early/late storage may hump (and needs CD above 0).
    ExpectEffectiveRadiusCurves("TModel4201", "18.5=2 18.4=50 60.8=20 60.9=10", "17.1", {100.0},
                                true, false, frame);
    ExpectEffectiveRadiusCurves("TModel4202", "18.5=0.5 18.4=50 60.8=300 60.9=30", "17.1", {100.0},
                                true, false, frame);
    ExpectRisingCurvesOfTable("negative_skin.csv", 10, 3e-3);
    auto near = Make("TModel42");
    SetAll(*near, ParseValues("17.1=100 17.2=-2 50.9=2 18.4=3"));
    EXPECT_TRUE(std::isnan(near->DimensionlessPressure(10.0)));
    EXPECT_NE(near->Status.find("effective well radius"), std::string::npos) << near->Status;
}

// Constant, F and H storage against mpmath's inversion of the transcription
// (its integral by quadrature), pD within 0.3 % from tD 1 to 1e6.
TEST(Model42Composite, CurvesAgainstMpmathInversion) {
    ExpectCurvesOfTable("composite_curves.csv", 16, 3e-3);
}

TEST(Model42Composite, ListsAndConversions) {
    class TKind : public TFluidDocument {
    public:
        TKind(int kind, int method) : TFluidDocument(kind), Method_(method) {}
        int AnalysisMethod() const override { return Method_; }

    private:
        int Method_;
    };
    const std::pair<std::pair<int, int>, const char*> firsts[] = {
        {{4, 0}, "50.5"}, {{5, 0}, "50.3"}, {{4, 1}, "50.1"}, {{0, 0}, "50.1"}};
    for (const auto& [kind, code] : firsts) {
        TKind document(kind.first, kind.second);
        auto model = TModelFactory().CreateModel("AAAABAMAAA", {.Document = &document});
        EXPECT_EQ(ParamCodes(model->Params),
                  (std::vector<std::string>{code, "17.2", "17.1", "21.5", "21.4", "50.9", "18.4",
                                            "17.20"}));
    }
    auto model = Make("TModel4202");
    EXPECT_EQ(ParamCodes(model->DimensionlessParams),
              (std::vector<std::string>{"17.1", "17.2", "60.8", "60.9", "18.5", "18.4"}));
    EXPECT_EQ(ParamCodes(model->ResultParams),
              (std::vector<std::string>{"17.15", "17.9", "17.11"}));
    EXPECT_EQ(ParamCodes(model->SecondParams),
              (std::vector<std::string>{"17.3", "18.1", "17.5", "18.3", "17.2"}));
    EXPECT_EQ(model->CharacterDots.Count(), 1);
    EXPECT_EQ(model->ZhtzDots.Count(), 1);

    const TWellDataRecord well = ContractWellData();
    const std::vector<double> fit = {0.05, 1.5, 0.2, 0.04, 2.0, 3.0, 12.0};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        model->Params[static_cast<int>(i)].Value = fit[i];
    }
    model->ToDimensionless(well);
    const double e = 2.0 * M_PI * well.phi() * well.Ct() * well.h() * well.rw() * well.rw();
    const double tf = model->TimeFactor(well);
    const std::vector<std::pair<const char*, double>> expected = {
        {"17.1", 0.2 / e},  {"17.2", 1.5}, {"60.8", 0.04 / e},
        {"60.9", 2.0 * tf}, {"18.5", 3.0}, {"18.4", 120.0}};
    for (const auto& [code, value] : expected) {
        EXPECT_NEAR(FindEntry(*model, code)->Value, value, 1e-12 * value) << code;
    }
    for (int i = 1; i < 7; ++i) {
        model->Params[i].Value = 0.0;
    }
    model->FromDimensionless(well);
    for (std::size_t i = 1; i < fit.size(); ++i) {
        EXPECT_NEAR(model->Params[static_cast<int>(i)].Value, fit[i], 1e-12 * fit[i]);
    }
}

TEST(Model42Composite, InputsOutsideTheDomainHaveNoValue) {
    const TNoValueCase cases[] = {{"TModel42", "18.4=0.5", "LD"},
                                  {"TModel4201", "18.4=0.3", "diverges"},
                                  {"TModel42", "50.9=0", "M"},
                                  {"TModel4202", "18.5=-1", "M"}};
    ExpectNoValueAndWhy(cases);
}

} // namespace
