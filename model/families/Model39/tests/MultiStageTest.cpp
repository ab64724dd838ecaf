// The multi-stage fractured horizontal wells: one fracture against its closed
// forms and flow regimes, two and three fractures against the real-time
// superposition of uniform-flux segments (tools/oracles/multistage.py), the
// members' curves against the Laplace-space transcription, the rates, the
// changing-storage law, the fills, the reentrance, the fracture data from the
// snapshot and the per-fracture half-length codes.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/core/SpecialIntegrals.h"
#include "tavix/families/Model39/FractureSystems.h"
#include "tavix/families/Model39/Models.h"
#include "tavix/families/common/Fractures.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/model/ModelContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;
using test::MakeWith;
using test::Set;

namespace {

constexpr double Pi = std::numbers::pi;

// N fractures `spacing` metres apart.
TModelContext FractureContext(double count, std::vector<double> spacings = {100.0}) {
    TModelContext context;
    context.SetBaseValue("41.8", count);
    context.FractureSpacings = std::move(spacings);
    return context;
}

// Stehfest's eight terms, as the models invert.
double Invert(const std::function<double(double)>& laplace, double t) {
    static constexpr double v[] = {-1.0 / 3.0,     145.0 / 3.0, -906.0,         16394.0 / 3.0,
                                   -43130.0 / 3.0, 18730.0,     -35840.0 / 3.0, 8960.0 / 3.0};
    const double a = std::log(2.0) / t;
    double sum = 0.0;
    for (int k = 1; k <= 8; ++k) {
        sum += v[k - 1] * laplace(k * a);
    }
    return a * sum;
}

double Pressure(std::span<const Model39::TStage> stages, int perWing, double t,
                bool refined = true) {
    return Invert(
        [&](double s) {
            const auto p = perWing == 0
                               ? Model39::UniformFluxWell(s, stages)
                               : Model39::SegmentedWell(s, stages, perWing, INFINITY, {}, refined);
            EXPECT_TRUE(p) << s << " " << families::KernelStatusText(p);
            return p.Value;
        },
        t);
}

// One uniform-flux fracture is the closed form: Ki(sqrt(s) L)/(L s sqrt(s)) in
// Laplace space, and in real time the textbook fracture (tD_xf = tD/L^2)
// sqrt(pi tDxf) erf(1/(2 sqrt tDxf)) + E1(1/(4 tDxf))/2 (its table from
// mpmath), early sqrt(pi tDxf), late (ln tDxf + 2.80907)/2.
TEST(Model39Fractures, OneUniformFluxFracture) {
    const double l = 100.0;
    const Model39::TStage one[] = {{0.0, l}};
    for (double s : {1e-10, 1e-6, 1e-3, 1.0, 100.0}) {
        const double q = std::sqrt(s);
        const auto p = Model39::UniformFluxWell(s, one);
        ASSERT_TRUE(p) << s;
        EXPECT_NEAR(p.Value, IntegralK0(q * l) / (l * q * s), 1e-13 * p.Value) << s;
    }
    auto model = MakeWith("TModel39", FractureContext(1.0, {}));
    Set(*model, "17.1", 0.0);
    Set(*model, "27.3", l);
    const auto rows = test::ReadCsvRows("uniform_flux_fracture.csv");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        const double tDxf = std::stod(row[0]), p = std::stod(row[1]);
        EXPECT_NEAR(model->DimensionlessPressure(tDxf * l * l), p, 1e-3 * p) << tDxf;
    }
    const double early = 1e-3, late = 1e4;
    EXPECT_NEAR(model->DimensionlessPressure(early * l * l), std::sqrt(Pi * early),
                0.01 * std::sqrt(Pi * early));
    EXPECT_NEAR(model->DimensionlessPressure(late * l * l), 0.5 * (std::log(late) + 2.80907), 1e-3);
}

// One infinite-conductivity fracture: early linear flow sqrt(pi tDxf) as the
// uniform flux's; late (1/2) ln tDxf + 1.10. The raw segments' error falls as
// 1/M: the late constant is 1.156 with three segments a wing, 1.1035 with
// thirty, towards the exact 0.80907/2 + ln 2 = 1.0977; each fracture's own
// response refined to the converged fracture takes that error out.
TEST(Model39Fractures, OneInfiniteConductivityFracture) {
    const double l = 100.0;
    const Model39::TStage one[] = {{0.0, l}};
    auto model = MakeWith("TModel3903", FractureContext(1.0, {}));
    Set(*model, "17.1", 0.0);
    Set(*model, "27.3", l);
    // Early the tips take a little more than their share (0.6 % at tDxf 1e-4).
    const double early = 1e-4;
    EXPECT_NEAR(model->DimensionlessPressure(early * l * l), std::sqrt(Pi * early),
                0.01 * std::sqrt(Pi * early));
    const double exact = 0.5 * 0.80907 + std::log(2.0);
    for (double tDxf : {1e3, 1e4}) {
        const double t = tDxf * l * l, half = 0.5 * std::log(tDxf);
        const double member = model->DimensionlessPressure(t) - half;
        const double three = Pressure(one, 3, t, false) - half;
        const double thirty = Pressure(one, 30, t, false) - half;
        EXPECT_NEAR(member, exact, 0.005) << tDxf;
        EXPECT_NEAR(three, 1.156, 0.005) << tDxf;
        EXPECT_NEAR(thirty, 1.1035, 0.005) << tDxf;
        EXPECT_LE(std::abs(member - 1.10), std::abs(three - thirty)) << tDxf;
    }
}

// One finite-conductivity fracture (CfD = kf w/(k xf)) is the fractured
// vertical well's converged fracture at the same CfD: its segments' matrix is
// that fracture's in the same segments (to the doubles), and its own response
// refined to the converged one. Late, (1/2) ln tDxf + 0.80907/2 - ln(rw'/xf)
// with rw'/xf = 0.43 at CfD 10; early the bilinear flow 2.4508 tDxf^(1/4)/sqrt(CfD);
// a large CfD is the infinite-conductivity fracture.
TEST(Model39Fractures, OneFiniteConductivityFracture) {
    const double l = 100.0;
    const Model39::TStage one[] = {{0.0, l}};
    for (double cfd : {0.5, 10.0, 300.0}) {
        for (double sx : {1e-7, 1e-3, 1.0, 100.0}) {
            const double s = sx / (l * l);
            const auto raw = Model39::SegmentedWell(s, one, 3, cfd, {}, false);
            const auto refined = Model39::SegmentedWell(s, one, 3, cfd);
            ASSERT_TRUE(raw && refined) << cfd << " " << sx;
            EXPECT_NEAR(s * raw.Value, families::FiniteConductivityFractureWith(sx, cfd, 3).Value,
                        1e-9 * s * raw.Value)
                << cfd << " " << sx;
            EXPECT_NEAR(s * refined.Value, families::FiniteConductivityFracture(sx, cfd).Value,
                        1e-9 * s * refined.Value)
                << cfd << " " << sx;
        }
    }
    auto model = MakeWith("TModel3906", FractureContext(1.0, {}));
    Set(*model, "17.1", 0.0);
    Set(*model, "27.3", l);
    Set(*model, "25.3", 10.0);
    const double tDxf = 1e4;
    const double skin = model->DimensionlessPressure(tDxf * l * l) - 0.5 * std::log(tDxf);
    EXPECT_NEAR(std::exp(0.5 * 0.80907 - skin), 0.43, 0.01); // rw'/xf
    for (double cfd : {1.0, 2.0}) {
        Set(*model, "25.3", cfd);
        for (double t : {1e-4, 1e-3}) {
            const double bilinear = 2.4508 * std::pow(t, 0.25) / std::sqrt(cfd);
            EXPECT_NEAR(model->DimensionlessPressure(t * l * l), bilinear, 0.03 * bilinear)
                << cfd << " " << t;
        }
    }
    auto conductive = MakeWith("TModel3906", FractureContext(3.0));
    auto infinite = MakeWith("TModel3903", FractureContext(3.0));
    Set(*conductive, "25.3", 1e6);
    for (double t : {1e2, 1e4, 1e6, 1e8}) {
        const double p = infinite->DimensionlessPressure(t);
        EXPECT_NEAR(conductive->DimensionlessPressure(t), p, 1e-4 * p) << t;
    }
}

// Two and three fractures against the independent superposition of
// uniform-flux segments in real time (erf integrals; two equal fractures carry
// half the rate each, three redistribute it, so do segmented fractures).
TEST(Model39Fractures, AgainstTheRealTimeSuperposition) {
    const auto rows = test::ReadCsvRows("realtime_fractures.csv");
    ASSERT_EQ(rows.size(), 19u);
    for (const auto& row : rows) {
        std::vector<Model39::TStage> stages;
        std::stringstream text(row[1]);
        std::string item;
        while (text >> item) {
            const auto colon = item.find(':');
            stages.push_back({std::stod(item.substr(0, colon)), std::stod(item.substr(colon + 1))});
        }
        const double t = std::stod(row[3]), p = std::stod(row[4]);
        // The raw segments: the transcription's sources are the same.
        EXPECT_NEAR(Pressure(stages, std::stoi(row[2]), t, false), p, 1e-3 * p)
            << row[0] << " at " << t;
    }
}

// The members' curves against the Laplace-space transcriptions (every
// coupling integrated by SciPy, each fracture's own response converged over
// 10, 20 and 40 segments a wing, Stehfest's sixteen terms at 24 digits; the
// cylindrical blocks' slab well by its source functions): uniform flux,
// infinite and finite conductivity, a half-length each, unequal spacing,
// the horizontal-well member on the multi-stage kernel, the cylinder blocks.
TEST(Model39Members, CurvesAgainstTheOracle) {
    const auto rows = test::ReadCsvRows("multistage_curves.csv");
    ASSERT_EQ(rows.size(), 48u);
    for (const auto& row : rows) {
        auto values = test::ParseValues(row[1]);
        auto model = MakeWith(row[0], test::TakeContext(values));
        ASSERT_NE(model, nullptr) << row[0];
        test::SetAll(*model, values);
        const double t = std::stod(row[2]), p = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * p)
            << row[0] << " " << row[1] << " at " << t << ": " << model->Status;
    }
}

// One, two and three uniform-flux fractures of half-length 100 well radii, 200
// apart, CD 10, against the physics alone (tools/oracles/familylimits_m39.py):
// each fracture an evenly spread line, their rates those that give every
// centre one pressure (two halves by symmetry, three solved by hand), the
// fields by quadrature of K0 along each line. Three fractures also in every
// other uniform-flux member: one half-length each, the spacing fitted or the
// snapshot's gaps, the F and H rows without amplitude.
TEST(Model39Members, UniformFluxFracturesAgainstTheirLines) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 65);
}

// The infinite- and finite-conductivity members (CfD 5) against the physics
// alone (tools/oracles/familylimits_m39_panels.py): each fracture sixteen
// panels of uniform flux a wing, every panel centre at the well's pressure,
// or below it by Darcy's drop along the fracture; one fracture and three 200
// radii apart, half-length 100 radii, CD 10, the F and H rows without
// amplitude.
TEST(Model39Members, ConductiveFracturesAgainstTheirPanels) {
    test::ExpectPhysicsLimitsOfTable("fracture_limits.csv", 110);
}

// TModel3931 against the uniform-flux well between closed faces summed over
// the layer's vertical modes (tools/oracles/familylimits_m24.py) in the medium
// of cylindrical blocks releasing by diffusion (Crank's mean response, lambda
// the exchange of Warren and Root's late behaviour), and with omega 1 in one
// rock: LD 5, rwD 0.01, zwD 0.4, CD 1e-3, S 0.2, tD 0.1 to 1e3 on L.
TEST(Model39Members, CylinderBlockWellAgainstTheSlabsModes) {
    test::ExpectPhysicsLimitsOfTable("cylinder_limits.csv", 10);
}

// The fracture rates add up to the well's rate at every s; fractures far apart
// each carry 1/N; in a row of equal fractures the outer ones take more.
TEST(Model39Fractures, Rates) {
    const std::vector<std::vector<Model39::TStage>> rows = {
        {{0, 100}, {150, 100}, {300, 100}, {450, 100}},
        {{0, 60}, {120, 150}, {200, 90}},
        {{0, 100}, {1e7, 100}, {2e7, 100}}};
    for (const auto& stages : rows) {
        for (int perWing : {0, 3}) {
            for (double s : {1e-10, 1e-6, 1e-3, 1.0}) {
                std::vector<double> rates(stages.size());
                const auto p = perWing == 0
                                   ? Model39::UniformFluxWell(s, stages, rates)
                                   : Model39::SegmentedWell(s, stages, perWing, INFINITY, rates);
                ASSERT_TRUE(p) << s;
                double sum = 0.0;
                for (double r : rates) {
                    sum += r;
                }
                EXPECT_NEAR(sum, 1.0, 1e-12) << s;
                if (stages[1].Position > 1e6 && s >= 1e-6) {
                    for (double r : rates) {
                        EXPECT_NEAR(r, 1.0 / 3.0, 1e-9) << s;
                    }
                }
                if (stages.size() == 4) {
                    EXPECT_NEAR(rates[0], rates[3], 1e-12);
                    if (s <= 1e-3) { // once the fractures see each other
                        EXPECT_GT(rates[0], rates[1]) << s;
                    }
                }
            }
        }
    }
}

// The F and H members with neutral storage are their constant-storage
// siblings (the contract checks the curves); their changing-storage term is
// the shared amplitude law at every s, the H law with s^2 like the F's.
TEST(Model39Members, ChangingStorageIsTheSharedLaw) {
    const auto context = FractureContext(3.0);
    const struct {
        const char* Member;
        const char* Sibling;
        families::TStorageKind Kind;
    } cases[] = {{"TModel3901", "TModel39", families::TStorageKind::F},
                 {"TModel3902", "TModel39", families::TStorageKind::H},
                 {"TModel3904", "TModel3903", families::TStorageKind::F},
                 {"TModel3905", "TModel3903", families::TStorageKind::H},
                 {"TModel3911", "TModel3909", families::TStorageKind::H}};
    for (const auto& c : cases) {
        auto member = MakeWith(c.Member, context);
        auto sibling = MakeWith(c.Sibling, context);
        Set(*member, "9.14", -0.3);
        Set(*member, "9.16", 50.0);
        for (double s : {1e-9, 1e-6, 1e-3, 1.0}) {
            const auto law = families::ChangingStorageMultiplier(c.Kind, -0.3, 50.0, 1e6, s);
            ASSERT_TRUE(law);
            const double p = sibling->LaplaceSolution(s);
            EXPECT_NEAR(member->LaplaceSolution(s), law.Value * p, 1e-10 * p)
                << c.Member << " " << s;
        }
        Set(*member, "9.14", 0.0);
        EXPECT_DOUBLE_EQ(member->LaplaceSolution(1e-4), sibling->LaplaceSolution(1e-4)) << c.Member;
    }
}

// One half-length per fracture, all equal, is the member with one half-length
// (the fills differ only in their early stops at 1e-8); unequal spacing with
// equal gaps is the equal-spacing member.
TEST(Model39Members, TwinsWithEqualValues) {
    const auto four = FractureContext(4.0, {60.0});
    const auto gaps = FractureContext(3.0, {60.0, 60.0});
    const auto three = FractureContext(3.0, {60.0});
    const struct {
        const char* Member;
        const char* Twin;
        const TModelContext& MemberContext;
        const TModelContext& TwinContext;
        int Count;
    } cases[] = {{"TModel3909", "TModel39", four, four, 4},
                 {"TModel3912", "TModel3903", four, four, 4},
                 {"TModel3915", "TModel3906", four, four, 4},
                 {"TModel39091", "TModel39", gaps, three, 3},
                 {"TModel39121", "TModel3903", gaps, three, 3},
                 {"TModel39151", "TModel3906", gaps, three, 3}};
    for (const auto& c : cases) {
        auto a = MakeWith(c.Member, c.MemberContext);
        auto b = MakeWith(c.Twin, c.TwinContext);
        for (int i = 1; i <= c.Count; ++i) {
            Set(*a, Model39::HalfLengthCode(i), 300.0);
        }
        Set(*b, "27.3", 300.0);
        for (double t : {1.0, 1e3, 1e6, 1e8}) {
            const double p = b->DimensionlessPressure(t);
            EXPECT_NEAR(a->DimensionlessPressure(t), p, 1e-7 * p) << c.Member << " " << t;
        }
    }
}

// The system is built on the caller's stack at every evaluation, the Romberg
// tables with it: one model from two threads at once gives the one-thread
// values.
TEST(Model39Members, TwoThreadsOneModel) {
    for (const char* cls : {"TModel39", "TModel3912"}) {
        SCOPED_TRACE(cls);
        auto model = MakeWith(cls, FractureContext(5.0, {40.0}));
        std::vector<double> s;
        for (int i = 0; i < 120; ++i) {
            s.push_back(1e-10 * std::pow(10.0, 0.08 * i));
        }
        test::ExpectTwoThreadsLikeOne(*model, s);
    }
}

// The fracture data: no count gives no curve and a status (never zeros); a
// negative count, a count above 30 or a spacing that is not positive makes no
// model (the error names the entry); an equal-spacing member given several
// spacings, or a half-length, conductivity or fit spacing that is not
// positive, has no value and says why.
TEST(Model39Members, FractureDataErrors) {
    {
        auto model = MakeWith("TModel39", FractureContext(0.0));
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_FALSE(model->Status.empty());
    }
    for (const auto& context :
         {FractureContext(-2.0), FractureContext(31.0), FractureContext(3.0, {-5.0})}) {
        try {
            TModelFactory().CreateModel("ABAAADAAAA", {.Context = context});
            ADD_FAILURE() << "no error";
        } catch (const EModelContextError& error) {
            const std::string what = error.what();
            EXPECT_TRUE(what.find("41.8") != std::string::npos ||
                        what.find("FractureSpacings") != std::string::npos)
                << what;
        }
    }
    auto several = MakeWith("TModel3903", FractureContext(3.0, {50.0, 60.0}));
    EXPECT_TRUE(std::isnan(several->DimensionlessPressure(10.0)));
    EXPECT_NE(several->Status.find("one fracture spacing"), std::string::npos) << several->Status;
    auto none = MakeWith("TModel3912", FractureContext(3.0, {}));
    EXPECT_TRUE(std::isnan(none->DimensionlessPressure(10.0)));
    EXPECT_FALSE(none->Status.empty());
    auto zero = MakeWith("TModel3910", FractureContext(3.0));
    Set(*zero, "52.7", 0.0);
    EXPECT_TRUE(std::isnan(zero->DimensionlessPressure(10.0)));
    EXPECT_NE(zero->Status.find("fracture 2"), std::string::npos) << zero->Status;
    auto conductivity = MakeWith("TModel3906", FractureContext(3.0));
    Set(*conductivity, "25.3", 0.0);
    EXPECT_TRUE(std::isnan(conductivity->DimensionlessPressure(10.0)));
    EXPECT_NE(conductivity->Status.find("CfD"), std::string::npos) << conductivity->Status;
    auto spacing = MakeWith("TModel3904", FractureContext(3.0));
    Set(*spacing, "39.7", 0.0);
    EXPECT_TRUE(std::isnan(spacing->DimensionlessPressure(10.0)));
    EXPECT_NE(spacing->Status.find("out of range"), std::string::npos) << spacing->Status;
}

// Two fractures a hair apart: the coupling's integrand is as sharp as the
// fracture's own, and fifteen Romberg levels do not settle it; the well then
// has no value and says so (never the last diagonal entry as if it were one).
// (A singular system is refused by the dense solve the same way, its own tests.)
TEST(Model39Fractures, AnIntegralThatDoesNotSettleHasNoValue) {
    const Model39::TStage twins[] = {{0.0, 100.0}, {1e-12, 100.0}};
    for (const auto& p :
         {Model39::UniformFluxWell(1e-4, twins), Model39::SegmentedWell(1e-4, twins)}) {
        EXPECT_FALSE(p);
        EXPECT_EQ(p.Status, families::TKernelStatus::NoConvergence);
        EXPECT_NE(std::string(p.Detail).find("did not settle"), std::string::npos) << p.Detail;
    }
}

// One code per fracture half-length: four fractures give "52.6" to "52.9",
// twelve run to "53.7" with "53.0" the fifth, after the fitted spacing where
// the member fits one; sixteen give "54.0" and "54.1" under their own name
// keys. Each half-length is divided by rw and back; "17.20" stays last.
TEST(Model39Members, PerFractureHalfLengthCodes) {
    auto four = MakeWith("TModel3913", FractureContext(4.0));
    EXPECT_EQ(test::ParamCodes(four->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "39.7", "52.6", "52.7", "52.8",
                                        "52.9", "21.1", "21.2", "17.20"}));
    auto twelve = MakeWith("TModel3909", FractureContext(12.0));
    const auto codes = test::ParamCodes(twelve->Params);
    ASSERT_EQ(codes.size(), 16u);
    EXPECT_EQ(codes[3], "52.6");
    EXPECT_EQ(codes[7], "53.0");
    EXPECT_EQ(codes[14], "53.7");
    EXPECT_EQ(codes[15], "17.20");
    auto sixteen = MakeWith("TModel3912", FractureContext(16.0, {20.0}));
    const int at = sixteen->Params.IndexOfCode("54.1");
    ASSERT_GE(at, 0);
    EXPECT_EQ(sixteen->Params[at].Key, "54.1@xf16");
    EXPECT_EQ(sixteen->Params[sixteen->Params.Count() - 1].Code, "17.20");
    const TWellDataRecord well = test::ContractWellData();
    for (int i = 0; i < 12; ++i) {
        twelve->Params[3 + i].Value = 20.0 + i;
    }
    twelve->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(test::FindEntry(*twelve, "53.0")->Value, 24.0 / 0.1);
    EXPECT_DOUBLE_EQ(test::FindEntry(*twelve, "1.1")->Value, 0.1);
    twelve->Params[7].Value = 0.0;
    twelve->FromDimensionless(well);
    EXPECT_NEAR(twelve->Params[7].Value, 24.0, 1e-12);
}

} // namespace
