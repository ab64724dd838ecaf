// The partially penetrating wells between parallel faults and in circles,
// through the factory: every member against its transcription, their limits
// (the fully penetrating well between the same faults or in the same circle,
// the real-time image sum of the line source between faults, linear flow, the
// circles' pseudo-steady and steady levels with the converged pseudo-skin), one
// skin meaning for every top and bottom kind, the members without a kernel of
// their own, and bad input that stops before any sum.

#include "BoundsRequests.h"
#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/model37/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using test::LogDerivative;
using test::Make;
using test::Set;

// A layer of hD well radii open from z1D (above its base) over b of it.
void SetInterval(TModel& model, double hD, double z1D, double b) {
    Set(model, "51.1", z1D);
    Set(model, "51.2", z1D + b * hD);
    Set(model, "51.3", b);
}

// Every member at one set of values against its transcription
// (tools/oracles/bounded_partial.py: the vertical modes and the fault images
// summed one by one, the circles' Bessel forms, the storage law, inverted by de
// Hoog's method).
TEST(Model37, EveryMemberAgainstItsTranscription) {
    test::ExpectCurvesOfTable("member_curves.csv", 58u * 4u, 3e-3);
}

// A skin below 0 is the well of the effective radius rw e^-S without skin: the
// closed circle, closed faults and mixed faults (the whole layer open) against
// the modes with the well's radius e^-S (tools/oracles/bounded_partial.py),
// positive and rising.
TEST(Model37, NegativeSkinIsTheEffectiveWellRadius) {
    test::ExpectRisingCurvesOfTable("negative_skin.csv", 3u * 6u, 3e-3);
}

// Open over the whole layer between closed top and bottom, each member is the
// homogeneous family's fully penetrating well with the same faults or circle
// (storage and skin alike, the skin 0 where that family moves its images with
// the effective radius), at the Laplace level.
TEST(Model37, FullPenetrationIsTheHomogeneousBoundedWell) {
    struct TCase {
        const char* Member;
        const char* Homogeneous;
    };
    for (const TCase& c : {TCase{"TModel37", "TModel121"}, TCase{"TModel3701", "TModel122"},
                           TCase{"TModel3702", "TModel123"}, TCase{"TModel3712", "TModel161"},
                           TCase{"TModel3716", "TModel162"}}) {
        SCOPED_TRACE(c.Member);
        auto member = Make(c.Member);
        auto full = Make(c.Homogeneous);
        ASSERT_TRUE(member && full);
        SetInterval(*member, 300.0, 0.0, 1.0);
        Set(*member, "17.1", 100.0);
        Set(*member, "17.2", 0.0);
        Set(*full, "9.1", 100.0);
        Set(*full, "17.2", 0.0);
        for (const char* code : {"9.4", "9.5", "9.8"}) {
            if (TParam* p = member->DimensionlessParams.FindByCode(code)) {
                p->Value = std::string_view(code) == "9.5" ? 300.0 : 150.0;
                Set(*full, code, p->Value);
            }
        }
        for (const double s : {1e-8, 1e-5, 1e-2, 1.0, 100.0}) {
            const double expected = full->LaplaceSolution(s);
            EXPECT_NEAR(member->LaplaceSolution(s), expected, 1e-8 * expected) << "s " << s;
        }
    }
}

// Between faults, open over the whole layer, without storage and skin: the
// line source and its images, 1/2 sum sign E1(d^2/4tD) in real time
// (tools/oracles/bounded_partial.py, mpmath), once the well's radius no longer
// shows; the closed faults then reach linear flow, tD dpD/dtD = sqrt(pi tD)/(aD + bD).
TEST(Model37, FaultsAreTheRealTimeImageSum) {
    const auto rows = test::ReadCsvRows("fault_images.csv");
    ASSERT_EQ(rows.size(), 3u * 5u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " at " + row[3]);
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        SetInterval(*model, 200.0, 0.0, 1.0);
        Set(*model, "17.1", 0.0);
        Set(*model, "17.2", 0.0);
        Set(*model, "9.4", std::stod(row[1]));
        Set(*model, "9.5", std::stod(row[2]));
        const double expected = std::stod(row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[3])), expected, 3e-3 * expected)
            << model->Status;
    }
    auto closed = Make("TModel37");
    ASSERT_NE(closed, nullptr);
    SetInterval(*closed, 200.0, 50.0, 0.5);
    Set(*closed, "9.4", 100.0);
    Set(*closed, "9.5", 300.0);
    for (const double td : {1e7, 1e8}) {
        const double linear = std::sqrt(M_PI * td) / 400.0;
        EXPECT_NEAR(LogDerivative(*closed, td), linear, 0.01 * linear) << "tD " << td;
    }
}

// Circles with closed top and bottom, without storage and skin: the closed
// circle's pseudo-steady pD = 2 tD/reD^2 + ln reD - 3/4 + sp, and the
// constant-pressure circle's steady s p -> ln reD + sp as s -> 0, sp the
// converged pseudo-skin of the finite-radius interval
// (tools/oracles/bounded_partial.py: its modes summed term by term; the line
// source's pseudo-skin, beside it in the table, is smaller by up to 0.4 for a
// short interval, whose modes resolve the well's radius).
TEST(Model37, CirclesLevelAtTheConvergedPseudoSkin) {
    const auto rows = test::ReadCsvRows("circle_levels.csv");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        const double hD = std::stod(row[0]);
        const double z1 = std::stod(row[1]);
        const double b = std::stod(row[2]);
        const double reD = std::stod(row[3]);
        const double sp = std::stod(row[4]);
        SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2] + " reD " + row[3]);
        auto closed = Make("TModel3712");
        auto steady = Make("TModel3716");
        ASSERT_TRUE(closed && steady);
        for (TModel* m : {closed.get(), steady.get()}) {
            SetInterval(*m, hD, z1, b);
            Set(*m, "17.1", 0.0);
            Set(*m, "17.2", 0.0);
            Set(*m, "9.8", reD);
        }
        const double late = std::log(reD) + sp;
        const double s = 1e-8 / (reD * reD);
        EXPECT_NEAR(s * steady->LaplaceSolution(s), late, 1e-6 * late);
        EXPECT_NEAR(steady->DimensionlessPressure(20.0 * reD * reD), late, 2e-4 * late);
        for (const double td : {10.0 * reD * reD, 20.0 * reD * reD}) {
            const double pss = 2.0 * td / (reD * reD) + late - 0.75;
            EXPECT_NEAR(closed->DimensionlessPressure(td), pss, 2e-4 * pss) << "tD " << td;
        }
    }
}

// The four top and bottom kinds with one meaning of the skin: while the faces
// are not yet felt every kind gives the same curve, with the same skin and
// storage, between faults and in a circle.
TEST(Model37, EveryTopAndBottomKindHasOneSkin) {
    for (const auto& group :
         {std::vector<const char*>{"TModel37", "TModel3703", "TModel3706", "TModel3709"},
          std::vector<const char*>{"TModel3712", "TModel3713", "TModel3714", "TModel3715"}}) {
        std::vector<std::unique_ptr<TModel>> models;
        for (const char* cls : group) {
            models.push_back(Make(cls));
            ASSERT_NE(models.back(), nullptr);
            SetInterval(*models.back(), 400.0, 100.0, 0.25);
            Set(*models.back(), "17.1", 10.0);
            Set(*models.back(), "17.2", 3.0);
        }
        for (const double td : {0.1, 1.0, 10.0}) {
            const double first = models[0]->DimensionlessPressure(td);
            for (auto& m : models) {
                EXPECT_NEAR(m->DimensionlessPressure(td), first, 1e-7 * first)
                    << m->ModelCode << " at " << td;
            }
        }
    }
}

// The four members without a kernel of their own compute their constant-storage
// sibling's kernel times their storage law.
TEST(Model37, MembersWithoutAKernelAreTheirSiblingsWithTheirLaw) {
    using families::TStorageKind;
    struct TCase {
        const char* Member;
        const char* Sibling;
        TStorageKind Kind;
    };
    for (const TCase& c : {TCase{"TModel3715F", "TModel3715", TStorageKind::F},
                           TCase{"TModel3715H", "TModel3715", TStorageKind::H},
                           TCase{"TModel3716F", "TModel3716", TStorageKind::F},
                           TCase{"TModel3716H", "TModel3716", TStorageKind::H}}) {
        SCOPED_TRACE(c.Member);
        auto member = Make(c.Member);
        auto sibling = Make(c.Sibling);
        ASSERT_TRUE(member && sibling);
        Set(*member, "60.8", 5.0);
        Set(*member, "60.9", 30.0);
        for (const double s : {1e-6, 1e-3, 1.0, 1e3}) {
            const double law = families::EarlyLateStorageFactor(c.Kind, s, 100.0, 30.0, 5.0).Value;
            const double expected = sibling->LaplaceSolution(s) * law;
            EXPECT_NEAR(member->LaplaceSolution(s), expected, 1e-12 * std::abs(expected));
        }
        EXPECT_TRUE(std::isfinite(member->DimensionlessPressure(10.0))) << member->Status;
    }
}

// Of the 24 circle members, which all carry an identifier, only TModel3712 and
// TModel3712F ask the Python side for their bounds, once, while they are made
// (the others ask while their fit list is still empty, so they send nothing);
// the fault members have no identifier.
TEST(Model37, OnlyTwoCircleMembersAskForTheirBounds) {
    EXPECT_EQ(test::ClassesAskingForBounds("model37"),
              (std::set<std::string>{"TModel3712", "TModel3712F"}));
}

// Input that would keep a sum from ending (faults at no distance or at NaN, a
// closed interval, a radius inside the well) gives no value and says why,
// before any sum runs.
TEST(Model37, BadInputStopsBeforeAnySum) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct TCase {
        const char* Class;
        const char* Code;
        double Value;
        const char* Says;
    };
    for (const TCase& c :
         {TCase{"TModel37", "9.4", 0.0, "9.4"}, TCase{"TModel3702", "9.5", -300.0, "9.5"},
          TCase{"TModel3701", "9.4", NaN, "9.4"}, TCase{"TModel3705", "51.3", 0.0, "b"},
          TCase{"TModel3709", "51.2", 50.0, "hD"}, TCase{"TModel3712", "9.8", 0.5, "reD"},
          TCase{"TModel3718F", "51.3", 1.5, "b"}}) {
        SCOPED_TRACE(std::string(c.Class) + " " + c.Code);
        auto model = Make(c.Class);
        ASSERT_NE(model, nullptr);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
    }
    // Past the list's domains, the kernel's own checks: the distances' sum at 0.
    auto model = Make("TModel3711");
    ASSERT_NE(model, nullptr);
    Set(*model, "9.4", 0.5);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
    EXPECT_NE(model->Status.find("fault"), std::string::npos) << model->Status;
}

} // namespace

namespace {

// The depths as a user types them: the open interval's top 10 or 35 radii below
// the layer's top ("60.13"), b 0.3 of a thickness of 100 radii, kh = kv, no
// storage or skin; through each family's own conversion to its list (depths
// below the top here, heights above the base for the wells with bottom water or
// a gas cap in a circle), the late pressure against the steady state of the
// uniform-flux well beside bottom water or under a gas cap
// (tools/oracles/partial_depths.py, the source functions' sum, its line-source
// form checked against the images in the two faces). The interval 10 to 40 is
// close to a gas cap and far from bottom water: 9.50 against 10.88, which a
// depth taken as a height above the base swaps.
TEST(Model37Members, TypedDepthsMeanOneThingInEveryFamily) {
    const auto rows = test::ReadCsvRows("partial_depths.csv");
    ASSERT_EQ(rows.size(), 12u);
    TWellDataRecord well = test::ContractWellData();
    well.rw() = 0.1;
    well.h() = 10.0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " depth " + row[2]);
        auto model = Make(row[0]);
        ASSERT_TRUE(model);
        auto& fit = model->Params;
        fit[0].Value = 50.0; // kh
        const struct {
            const char* Code;
            double Value;
        } values[] = {{"60.16", 50.0},
                      {"17.1", 0.0},
                      {"17.2", 0.0},
                      {"60.13", std::stod(row[2]) * well.rw()},
                      {"60.14", std::stod(row[3])},
                      {"10.1", 1e4}};
        for (const auto& v : values) {
            if (TParam* p = fit.FindByCode(v.Code)) {
                p->Value = v.Value;
            }
        }
        ASSERT_NE(fit.FindByCode("60.13"), nullptr);
        model->ToDimensionless(well);
        const double expected = std::stod(row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(1e7), expected, 5e-3 * expected) << model->Status;
    }
}

} // namespace
