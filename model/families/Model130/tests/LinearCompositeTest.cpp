// The linear-composite fractured wells: the Laplace-space values worked out
// for the three- and five-region members, the curves against their
// high-precision transcriptions (tools/oracles/linearcomposite.py), the flow
// regimes of the fracture and the rectangle, the reductions between the
// members, the changing-storage twins' limits, the conversions and bad input.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/families/Model130/Models.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

constexpr double Pi = std::numbers::pi;

void SetAll(TModel& model, const std::vector<std::pair<const char*, double>>& values) {
    for (const auto& [code, value] : values) {
        Set(model, code, value);
    }
}

// The worked values: CD 0.01, S 0.2, WD 4, LD 6, FCD 10; three regions eta 2,
// M 0.5; five regions w 0.5, eta2 2, eta3 0.5, eta4 4, M2 0.5, M3 0.3, M4 2, and
// with the outer strip and tip region as the inner ones (eta3 = M3 = 1, eta4 =
// eta2, M4 = M2) the three-region values. At s = 2000 with S 0 and FCD 0.5 psi
// is about 13.4 and tanh psi is taken as 1.
TEST(LinearComposite, WorkedLaplaceValues) {
    struct TCase {
        const char* Three;
        const char* Five;
        double Half;     // three regions at s = 0.5 (and five with the inner ratios)
        double Small;    // three regions at s = 0.001 (0: not worked)
        double FiveHalf; // five regions at s = 0.5
        double FiveSmall;
    };
    const TCase cases[] = {
        {"TModelC12", "TModelC16", 4.617102725, 5.223240096e5, 5.990593192, 7.444506852e5},
        {"TModelC3", "TModelC7", 3.845188822, 0, 5.075633981, 4319.609222},
        {"TModelC4", "TModelC8", 4.083138192, 0, 5.772728521, 8893.212521},
        {"TModelC11", "TModelC15", 4.200747520, 0, 5.153862143, 4810.712131},
        {"TModelC20", "TModelC24", 4.340691352, 0, 5.881550043, 9.239927286e4},
        {"TModelC19", "TModelC23", 4.018387155, 0, 5.114721473, 4560.059990},
        {"TModelC10", "TModelC14", 4.420054171, 0, 5.596104220, 7.616220486e4},
        {"TModelC2", "TModelC6", 3.974675024, 0, 5.453313727, 8506.655307},
        {"TModelC18", "TModelC22", 4.190525828, 1.453524939e4, 5.524648449, 2.671529872e4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Three);
        auto three = Make(c.Three);
        auto five = Make(c.Five);
        for (TModel* m : {three.get(), five.get()}) {
            SetAll(*m, {{"17.1", 0.01}, {"17.2", 0.2}, {"37.23", 10}});
            if (test::FindEntry(*m, "37.31") != nullptr) {
                Set(*m, "37.31", 4);
            }
            if (test::FindEntry(*m, "37.30") != nullptr) {
                Set(*m, "37.30", 6);
            }
        }
        // TModelC2 names its ratios by the other pair of codes.
        const bool swapped = std::string(c.Three) == "TModelC2";
        SetAll(*three, {{swapped ? "37.21" : "37.27", 2.0}, {swapped ? "37.22" : "37.29", 0.5}});
        SetAll(*five, {{"37.25", 0.5},
                       {"37.21", 2},
                       {"37.26", 2},
                       {"37.22", 0.5},
                       {"37.28", 0.5},
                       {"37.27", 1},
                       {"37.29", 1}});
        EXPECT_NEAR(three->LaplaceSolution(0.5), c.Half, 1e-9 * c.Half);
        EXPECT_NEAR(five->LaplaceSolution(0.5), c.Half, 1e-9 * c.Half);
        if (c.Small > 0) {
            EXPECT_NEAR(three->LaplaceSolution(0.001), c.Small, 1e-9 * c.Small);
        }
        SetAll(*five, {{"37.26", 4}, {"37.28", 2}, {"37.27", 0.5}, {"37.29", 0.3}});
        EXPECT_NEAR(five->LaplaceSolution(0.5), c.FiveHalf, 1e-9 * c.FiveHalf);
        EXPECT_NEAR(five->LaplaceSolution(0.001), c.FiveSmall, 1e-9 * c.FiveSmall);
        for (TModel* m : {three.get(), five.get()}) {
            SetAll(*m, {{"17.2", 0.0}, {"37.23", 0.5}});
            EXPECT_NEAR(m->LaplaceSolution(2000.0), 2.2590843303e-5, 1e-10 * 2.2590843303e-5);
        }
    }
}

TEST(LinearComposite, CurvesAgainstTheTranscriptions) {
    test::ExpectCurvesOfTable("linear_composite_curves.csv", 105u, 2e-3);
}

// Every member at its limit of one fractured strip (no flow past the tips,
// the regions beside the fracture of one rock) against the fracture of finite
// conductivity fed by the rock's linear flow, written from its physics
// (tools/oracles/familylimits.py: FCD d2pf/dx2 = 2 a pf, a the strip's face
// admittance behind the face skin): the far side infinite, closed or at
// constant pressure at 4 half-lengths; FCD 10, CD 0.05, face skin 0.2, tD 1e-3
// to 1e3 (bilinear, linear, pseudo-steady and steady flow); the twins at their
// neutral storage.
TEST(LinearComposite, OneFracturedStripAgainstThePhysics) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 462);
}

// Low conductivity, no storage: bilinear flow, pwD = pi/(Gamma(5/4) sqrt(2 FCD))
// tD^1/4 = 2.4508 tD^1/4/sqrt(FCD) with the quarter slope; high conductivity:
// the reservoir's linear flow to the fracture, sqrt(pi tD).
TEST(LinearComposite, FractureFlowRegimes) {
    auto bilinear = Make("TModelC17");
    SetAll(*bilinear, {{"17.1", 0.0}, {"17.2", 0.0}, {"37.23", 0.1}});
    const double level = Pi / (std::tgamma(1.25) * std::sqrt(2.0 * 0.1));
    for (double t : {1e-3, 1e-2, 1e-1}) {
        EXPECT_NEAR(bilinear->DimensionlessPressure(t), level * std::pow(t, 0.25),
                    3e-3 * level * std::pow(t, 0.25))
            << t;
        EXPECT_NEAR(test::LogDerivative(*bilinear, t), 0.25 * bilinear->DimensionlessPressure(t),
                    0.01 * bilinear->DimensionlessPressure(t))
            << t;
    }
    auto linear = Make("TModelC17");
    SetAll(*linear, {{"17.1", 0.0}, {"17.2", 0.0}, {"37.23", 1e6}});
    for (double t : {1e-3, 1e-1, 10.0, 1e3}) {
        EXPECT_NEAR(linear->DimensionlessPressure(t), std::sqrt(Pi * t), 2e-3 * std::sqrt(Pi * t))
            << t;
    }
}

// A closed rectangle, no storage, the regions of one rock: pseudo-steady state,
// dpwD/dtD = 2 pi/(WD LD) (the fracture's own length for the two-region strip).
TEST(LinearComposite, ClosedRectangleReachesThePseudoSteadyState) {
    struct TCase {
        const char* Member;
        double Area;
    };
    for (const TCase& c : {TCase{"TModelC9", 2 * 8.0}, TCase{"TModelC12", 8.0 * 12.0},
                           TCase{"TModelC16", 8.0 * 12.0}, TCase{"TModelC13", 2 * 8.0}}) {
        SCOPED_TRACE(c.Member);
        auto m = Make(c.Member);
        SetAll(*m, {{"17.1", 0.0}, {"37.31", 8.0}});
        for (const char* code : {"37.27", "37.29", "37.21", "37.22", "37.26", "37.28"}) {
            if (test::FindEntry(*m, code) != nullptr) {
                Set(*m, code, 1.0);
            }
        }
        if (test::FindEntry(*m, "37.30") != nullptr) {
            Set(*m, "37.30", 12.0);
        }
        const double t = 1e4;
        const double slope =
            (m->DimensionlessPressure(1.1 * t) - m->DimensionlessPressure(t)) / (0.1 * t);
        EXPECT_NEAR(slope, 2 * Pi / c.Area, 1e-3 * 2 * Pi / c.Area);
    }
}

// The reductions, in Laplace space: the region beyond the tips without flow
// (M = 0, or no-flow ends at the tips, LD = 2) leaves the two-region member of
// the same sides; tri-linear flow with one rock (eta = M = 1) is the
// two-region member whatever the interface.
TEST(LinearComposite, MembersReduceToTheTwoRegionOnes) {
    struct TCase {
        const char* Member;
        const char* Two;
        std::vector<std::pair<const char*, double>> Values;
    };
    const std::vector<TCase> cases = {
        {"TModelC12", "TModelC9", {{"37.29", 0.0}}},
        {"TModelC12", "TModelC9", {{"37.30", 2.0}}},
        {"TModelC4", "TModelC1", {{"37.29", 0.0}}},
        {"TModelC20", "TModelC17", {{"37.29", 0.0}}},
        {"TModelC20", "TModelC17", {{"37.30", 2.0}}},
        {"TModelC2", "TModelC1", {{"37.22", 0.0}}},
        {"TModelC13", "TModelC9", {{"37.27", 1.0}, {"37.29", 1.0}, {"37.25", 3.0}}},
        {"TModelC5", "TModelC1", {{"37.27", 1.0}, {"37.29", 1.0}, {"37.25", 0.0}}},
        {"TModelC21", "TModelC17", {{"37.27", 1.0}, {"37.29", 1.0}, {"37.25", 2.0}}},
        {"TModelC16", "TModelC9", {{"37.22", 0.0}, {"37.28", 0.0}, {"37.27", 1.0}, {"37.29", 1.0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " as " + c.Two);
        auto member = Make(c.Member);
        auto two = Make(c.Two);
        SetAll(*member, c.Values);
        for (TModel* m : {member.get(), two.get()}) {
            SetAll(*m, {{"17.1", 0.05}, {"37.23", 3.0}});
            if (test::FindEntry(*m, "37.31") != nullptr) {
                Set(*m, "37.31", 7.0);
            }
        }
        for (double s : {1e-6, 1e-3, 0.1, 10.0, 1e4}) {
            const double p = two->LaplaceSolution(s);
            EXPECT_NEAR(member->LaplaceSolution(s), p, 1e-12 * p) << s;
        }
    }
}

// The twins: with CaD = CD (or alphaD = 0) exactly the base member; late the
// base member, early the storage CaD (pD = tD/CaD), both F and H.
TEST(LinearComposite, TwinsTendToTheirBaseLateAndToCaDEarly) {
    for (const char* twin : {"TModelC9F", "TModelC9H", "TModelC24F", "TModelC3H"}) {
        SCOPED_TRACE(twin);
        auto m = Make(twin);
        const std::string base(twin, std::string(twin).size() - 1);
        auto b = Make(base);
        SetAll(*m, {{"17.1", 2.0}, {"60.8", 0.02}, {"60.9", 0.5}});
        Set(*b, "17.1", 2.0);
        EXPECT_NEAR(m->DimensionlessPressure(1e-5), 1e-5 / 0.02, 0.01 * 1e-5 / 0.02);
        for (double t : {1e5, 1e6}) {
            const double p = b->DimensionlessPressure(t);
            EXPECT_NEAR(m->DimensionlessPressure(t), p, 3e-3 * p) << t;
        }
        for (const auto& neutral : {std::pair{"60.8", 2.0}, std::pair{"60.9", 0.0}}) {
            auto n = Make(twin);
            SetAll(*n, {{"17.1", 2.0}, {"60.8", 0.02}, {"60.9", 0.5}});
            Set(*n, neutral.first, neutral.second);
            for (double s : {1e-4, 1.0, 1e4}) {
                EXPECT_EQ(n->LaplaceSolution(s), b->LaplaceSolution(s)) << s;
            }
        }
    }
}

// The fit list's entries convert to the dimensionless list and back unchanged;
// the frame's values are those on xf (C, FCD, lengths, the storage change on
// the model's own time factor, eta4 = eta3 eta43); doubling xf at fixed
// dimensionless values quarters the time factor and quadruples C.
TEST(LinearComposite, ConversionsOnTheHalfLength) {
    const TWellDataRecord well = test::ContractWellData();
    auto m = Make("TModelC16F");
    ASSERT_EQ(test::ParamCodes(m->Params),
              (std::vector<std::string>{"17.3", "16.7", "17.1", "21.5", "21.4", "37.24", "37.31",
                                        "37.25", "37.30", "37.34", "37.21", "37.27", "37.28",
                                        "37.22", "37.29", "37.23", "17.20"}));
    const std::vector<double> fit = {0.02,  0.3, 0.5, 0.05, 2.0, 40.0, 400.0, 30.0,
                                     600.0, 3.0, 2.0, 0.5,  0.7, 0.4,  0.6,   5.0};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        m->Params[static_cast<int>(i)].Value = fit[i];
    }
    m->ToDimensionless(well);
    const double xf = 40.0, unit = 2 * Pi * well.phi() * well.Ct() * well.h() * xf * xf;
    const double tf = 3.6 * 0.02 / (well.phi() * well.mu() * well.Ct() * xf * xf);
    EXPECT_NEAR(m->TimeFactor(well), tf, 1e-12 * tf);
    const std::vector<std::pair<const char*, double>> expected = {
        {"17.1", 0.5 / unit}, {"17.2", 0.3},   {"60.8", 0.05 / unit},
        {"60.9", 2.0 * tf},   {"37.24", 40.0}, {"37.31", 10.0},
        {"37.25", 0.75},      {"37.30", 15.0}, {"37.26", 1.5},
        {"37.21", 2.0},       {"37.27", 0.5},  {"37.28", 0.7},
        {"37.22", 0.4},       {"37.29", 0.6},  {"37.23", 5.0 / (0.02 * xf)}};
    for (const auto& [code, value] : expected) {
        EXPECT_NEAR(test::FindEntry(*m, code)->Value, value, 1e-12 * std::abs(value)) << code;
    }
    for (int i = 0; i < 16; ++i) {
        if (i != 0 && i != 5) {
            m->Params[i].Value = -1.0;
        }
    }
    m->FromDimensionless(well);
    for (std::size_t i = 0; i < fit.size(); ++i) {
        EXPECT_NEAR(m->Params[static_cast<int>(i)].Value, fit[i], 1e-12 * fit[i])
            << m->Params[static_cast<int>(i)].Code;
    }
    // xf doubled at fixed dimensionless values.
    const double c = m->Params[2].Value;
    Set(*m, "37.24", 80.0);
    m->FromDimensionless(well);
    EXPECT_NEAR(m->Params[2].Value, 4.0 * c, 1e-12 * c);
    EXPECT_NEAR(m->TimeFactor(well), tf / 4.0, 1e-12 * tf);
}

// Every conversion rule of every member names an entry of each list, and the
// codes the members name two entries by convert by position, as plain copies.
TEST(LinearComposite, EveryRuleNamesEntriesOfBothLists) {
    for (const families::TMemberSpec& spec : Model130::MemberTable()) {
        auto m = Make(spec.ClassName);
        for (const families::TConversionRule& rule : spec.Conversion) {
            EXPECT_NE(m->Params.FindByCode(rule.From), nullptr) << spec.ClassName << rule.From;
            EXPECT_NE(test::FindEntry(*m, rule.To), nullptr) << spec.ClassName << rule.To;
        }
        // Every fit entry but the permeability and "17.20" has its rule.
        EXPECT_EQ(spec.Conversion.size() + 2, static_cast<std::size_t>(m->Params.Count()))
            << spec.ClassName;
    }
    const TWellDataRecord well = test::ContractWellData();
    struct TCase {
        const char* Member;
        int Fit;
        const char* FitCode;
        const char* DimCode;
    };
    for (const TCase& c :
         {TCase{"TModelC2", 5, "37.27", "37.21"}, TCase{"TModelC2", 6, "37.29", "37.22"},
          TCase{"TModelC4F", 8, "37.27", "37.21"}, TCase{"TModelC4", 6, "37.21", "37.27"},
          TCase{"TModelC7F", 1, "16.7", "16.7"}, TCase{"TModelC20F", 1, "17.2", "16.7"},
          TCase{"TModelC5", 1, "17.2", "17.2"}}) {
        auto m = Make(c.Member);
        ASSERT_EQ(m->Params[c.Fit].Code, c.FitCode) << c.Member;
        m->Params[c.Fit].Value = 0.37;
        m->ToDimensionless(well);
        EXPECT_EQ(test::FindEntry(*m, c.DimCode)->Value, 0.37) << c.Member;
    }
}

// The permeability's code follows the fluid kind: "40.3" and "50.0" for the
// kinds 4 and 5, "17.3" otherwise.
TEST(LinearComposite, PermeabilityCodeByFluidKind) {
    for (const auto& [kind, code] :
         {std::pair{4, "40.3"}, std::pair{5, "50.0"}, std::pair{1, "17.3"}}) {
        const test::TFluidDocument document(kind);
        for (const char* member : {"AAAAABOJAA", "ACAABCAKAA", "AAAACBLJDA"}) {
            auto m = TModelFactory().CreateModel(member, {.Document = &document});
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->Params[0].Code, code) << member;
        }
    }
}

TEST(LinearComposite, BadInputGivesNoValueAndSaysWhy) {
    constexpr std::string_view Out = "parameters out of range: ";
    const auto expect = [&](const char* member, const char* code, double value, const char* why) {
        test::ExpectOutOfRange(member, code, value, std::string(Out) + why);
    };
    expect("TModelC9", "37.23", 0.0, "FCD (37.23)");
    expect("TModelC16H", "37.31", -1.0, "WD (37.31)");
    expect("TModelC18", "37.24", 0.0, "xf (37.24)");
    expect("TModelC3", "37.30", 2.0, "constant-pressure ends at the fracture tips");
    expect("TModelC12F", "37.30", 1.5, "the rectangle's length LD shorter");
    expect("TModelC2", "37.21", 0.0, "eta (37.21)");
    expect("TModelC21", "37.29", -1.0, "M (37.29)");
    expect("TModelC8", "37.25", 6.0, "the inner strip's width");
    expect("TModelC13", "37.25", 6.0, "the interface dD");
    expect("TModelC1H", "60.8", 0.0, "CaD (60.8)");
}

} // namespace
