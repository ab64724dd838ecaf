// The threshold-gradient fractured wells and composites: the fracture steps'
// values at s = 1, the threshold root, bilinear flow, the curves against
// mpmath's inversion (tools/oracles/threshold.py), the composite's
// homogeneous limit, conversions both ways, bad input and the storage analysis.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/model29/ThresholdKernels.h"
#include "tavix/model/FlowSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

double Dim(TModel& model, std::string_view code) {
    return model.DimensionlessParams.FindByCode(code)->Value;
}

// The fracture steps at s = 1 without storage or skin, FcD = 1 (the line's
// members with a fracture diffusivity too large to count and LD = 1, the
// formation's strip solved from its flows by tools/oracles/bilinear_boundary.py).
TEST(Model29Kernels, FractureStepsAtOne) {
    struct TCase {
        const char* Member;
        double Lambda;
        double Expected;
    };
    const TCase cases[] = {{"TModel291", 0.0, 2.50054},  {"TModel291", 1.0, 3.51155},
                           {"TModel29", 0.0, 2.00194},   {"TModel29", 1.0, 2.75547},
                           {"TModel2922", 0.0, 2.72514}, {"TModel2933", 0.0, 2.27283}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " lambdaD " + std::to_string(c.Lambda));
        auto model = Make(c.Member);
        ASSERT_TRUE(model);
        Set(*model, "9.1", 0.0);
        Set(*model, "25.4", 0.0);
        if (model->DimensionlessParams.FindByCode("9.3") != nullptr) {
            Set(*model, "25.3", 1.0);
            Set(*model, "25.6", 1e15);
            Set(*model, "30.2", c.Lambda);
            Set(*model, "9.3", 1.0);
        } else {
            Set(*model, "25.7", 1.0);
            Set(*model, "30.1", c.Lambda);
        }
        EXPECT_NEAR(model->LaplaceSolution(1.0), c.Expected, 6e-6);
    }
}

// m^2 + lambda m = x, sqrt(x) without the threshold, x/lambda where lambda^2
// dwarfs x (where the plain formula loses every digit).
TEST(Model29Kernels, ThresholdLinearRoot) {
    for (double lambda : {0.0, 1e-3, 1.0, 1e4}) {
        for (double x : {1e-12, 1e-3, 1.0, 1e6}) {
            const double m = model29::ThresholdLinearRoot(x, lambda);
            EXPECT_NEAR(m * m + lambda * m, x, 1e-14 * x) << lambda << " " << x;
        }
    }
    EXPECT_EQ(model29::ThresholdLinearRoot(4.0, 0.0), 2.0);
    EXPECT_NEAR(model29::ThresholdLinearRoot(1e-10, 1e6), 1e-16, 1e-30);
}

// Without threshold or storage the bilinear members follow
// pD = 2.45 tD^(1/4)/sqrt(FcD) with a quarter slope early.
TEST(Model29Members, BilinearQuarterSlope) {
    for (const char* cls : {"TModel291", "TModel2922"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        const bool line = model->DimensionlessParams.FindByCode("9.3") != nullptr;
        Set(*model, "9.1", 0.0);
        Set(*model, line ? "25.3" : "25.7", 0.1);
        Set(*model, line ? "30.2" : "30.1", 0.0);
        if (line) {
            Set(*model, "25.6", 1e15);
            Set(*model, "9.3", 100.0);
        }
        for (double t : {1e-4, 1e-3}) {
            const double expected = 2.4508 * std::pow(t, 0.25) / std::sqrt(0.1);
            EXPECT_NEAR(model->DimensionlessPressure(t), expected, 3e-3 * expected) << t;
            EXPECT_NEAR(test::LogDerivative(*model, t), 0.25 * expected, 3e-3 * expected) << t;
        }
    }
}

// Eight Stehfest terms (twelve with a constant-pressure side or the early/late
// law) against the 30-digit inversion of the transcriptions.
TEST(Model29Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 84u, 2e-3);
}

// The bilinear fracture beside a closed or a constant-pressure line at LD 2, 5
// and 20 (FcD 2 and 10, etafD 100, no threshold; and with storage, face skin
// and a threshold; the amplitude twins at CphiD 0) against Talbot's inversion
// of the well whose formation strips are solved from their flows
// (tools/oracles/bilinear_boundary.py): the boundary at its own distance, not
// at half of it (where the closed member gave 29.56 at LD 5, tD 100, against
// 24.49). Eight Stehfest terms (twelve beside the constant-pressure line)
// within 0.5 %.
TEST(Model29Members, BilinearFlowBesideALine) {
    test::ExpectRisingCurvesOfTable("bilinear_boundary.csv", 84u, 5e-3);
}

// lambdaD = 0, M = eta = 1: the composites are the homogeneous well with
// storage and skin, the circles far beyond the well's reach: the homogeneous
// family's root curve, and mpmath's inversion of the well with storage and skin
// (tools/oracles/homogeneous.py, the homogeneous family's table) within the
// eight terms' 0.3 %.
TEST(Model29Members, CompositeWithoutContrastIsTheHomogeneousWell) {
    const auto exact = test::ReadCsvRows("../../../model1/tests/data/root_inversion.csv");
    ASSERT_EQ(exact.size(), 75u);
    auto homogeneous = Make("TModel1");
    ASSERT_TRUE(homogeneous);
    Set(*homogeneous, "9.1", 300.0);
    Set(*homogeneous, "17.2", 2.0);
    for (const char* cls : {"TModel2291", "TModel2292", "TModel2293"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        Set(*model, "17.1", 300.0);
        Set(*model, "17.2", 2.0);
        Set(*model, "18.5", 1.0);
        Set(*model, "25.6", 1.0);
        Set(*model, "30.2", 0.0);
        if (model->DimensionlessParams.FindByCode("9.8") != nullptr) {
            Set(*model, "9.8", 1e7);
        }
        test::ExpectTwinCurve(*model, *homogeneous, 1e-6);
        for (const auto& row : exact) {
            if (row[0] != "100" && row[0] != "1000" && row[0] != "10") {
                continue;
            }
            Set(*model, "17.1", std::stod(row[0]));
            Set(*model, "17.2", std::stod(row[1]));
            const double p = std::stod(row[3]);
            EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[2])), p, 3e-3 * p)
                << "CD " << row[0] << " S " << row[1] << " tD " << row[2];
        }
    }
}

// The early/late twins with their early storage at CD are their constant-storage
// siblings exactly (the contract checks the amplitude twins).
TEST(Model29Members, NeutralEarlyLateTwinsAreTheirSiblings) {
    const struct {
        const char* Member;
        const char* Sibling;
    } pairs[] = {{"TModel29F", "TModel29"},
                 {"TModel29H", "TModel29"},
                 {"TModel291F", "TModel291"},
                 {"TModel291H", "TModel291"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.Member);
        auto twin = Make(pair.Member);
        auto sibling = Make(pair.Sibling);
        ASSERT_TRUE(twin && sibling);
        for (TModel* m : {twin.get(), sibling.get()}) {
            Set(*m, "9.1", 0.05);
            Set(*m, "25.4", 0.3);
            Set(*m, "25.7", 3.0);
            Set(*m, "30.1", 0.2);
        }
        Set(*twin, "60.8", 0.05);
        Set(*twin, "60.9", 7.0);
        for (double s : {1e-6, 1e-2, 1.0, 1e4}) {
            EXPECT_EQ(twin->LaplaceSolution(s), sibling->LaplaceSolution(s)) << s;
        }
    }
}

// Every conversion goes back to the values it came from (C and lambda
// included); the composites' lambdaD does not depend on the skin, the
// kernel taking it to the effective radius once.
TEST(Model29Members, ConversionsBothWays) {
    const TWellDataRecord well = test::ContractWellData();
    const char* members[] = {"TModel29",   "TModel291F", "TModel2933",
                             "TModel292H", "TModel2292", "TModel2291H"};
    for (const char* cls : members) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        auto& fit = model->Params;
        fit[0].Value = 0.01;
        const struct {
            const char* Code;
            double Value;
        } values[] = {{"17.1", 0.3},   {"17.2", 1.5}, {"25.4", 0.5},  {"25.2", 40.0},
                      {"25.7", 20.0},  {"25.3", 8.0}, {"25.6", 50.0}, {"30.1", 0.02},
                      {"11.1", 120.0}, {"21.5", 0.1}, {"21.4", 0.5},  {"21.1", -0.3},
                      {"21.2", 30.0},  {"18.5", 0.4}, {"18.4", 12.0}, {"10.1", 600.0}};
        for (const auto& v : values) {
            if (TParam* p = fit.FindByCode(v.Code)) {
                p->Value = v.Value;
            }
        }
        model->ToDimensionless(well);
        // The converted values forgotten; k and xf, which the conversions read, kept.
        for (const auto& v : values) {
            if (TParam* p = fit.FindByCode(v.Code); p != nullptr && v.Code != std::string("25.2")) {
                p->Value = -1.0;
            }
        }
        model->FromDimensionless(well);
        for (const auto& v : values) {
            if (const TParam* p = fit.FindByCode(v.Code)) {
                EXPECT_NEAR(p->Value, v.Value, 1e-12 * std::abs(v.Value)) << v.Code;
            }
        }
    }
    auto infinite = Make("TModel2291");
    auto circle = Make("TModel2292");
    for (TModel* m : {infinite.get(), circle.get()}) {
        m->Params[0].Value = 0.01;
        m->Params.FindByCode("17.2")->Value = 3.0;
        m->Params.FindByCode("30.1")->Value = 0.02;
        m->Params.FindByCode("18.4")->Value = 10.0;
        if (TParam* re = m->Params.FindByCode("10.1")) {
            re->Value = 500.0;
        }
        m->ToDimensionless(well);
    }
    const double lambdaD =
        0.01 * well.h() * well.rw() * 0.02 / (0.001842 * std::abs(well.q()) * well.mu() * well.B());
    EXPECT_NEAR(Dim(*infinite, "30.2"), lambdaD, 1e-12 * lambdaD);
    EXPECT_NEAR(Dim(*circle, "30.2"), lambdaD, 1e-12 * lambdaD);
}

// A negative threshold or storage, a conductivity, diffusivity, ratio or
// distance not above 0, a circle inside the inner zone: no value, and why.
TEST(Model29Members, BadInputGivesNoValue) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
    };
    const TCase cases[] = {
        {"TModel29", "30.1", -0.01},    {"TModel291H", "25.7", 0.0},   {"TModel29F", "60.8", 0.0},
        {"TModel2922", "25.6", 0.0},    {"TModel293F", "9.3", 0.0},    {"TModel2933", "30.2", -1.0},
        {"TModel2291", "18.5", 0.0},    {"TModel2291F", "25.6", -1.0}, {"TModel2292", "9.8", 40.0},
        {"TModel2293H", "30.2", -1e-3}, {"TModel2292", "17.1", -1.0},  {"TModel29", "9.1", -1.0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " " + c.Code);
        auto model = Make(c.Member);
        ASSERT_TRUE(model);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
    }
}

// The storage start value: nothing while the storage line is not calculated;
// its C with bounds a decade either side, or 0 with the bounds as they were.
TEST(Model29Members, StorageStartValue) {
    for (const char* cls : {"TModel29", "TModel293H", "TModel2292F"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_TRUE(model);
        test::ExpectStorageStartValue(*model, test::ContractWellData());
    }
}

} // namespace
