// The dual-porosity threshold-gradient members: their curves against mpmath's
// inversion of the physics (tools/oracles/dualthreshold.py), the Laplace-space
// well where the Bessel argument runs to 300 against the particular solution
// written with mpmath's integrals of K0 and I0, the homogeneous and
// dual-porosity wells without the threshold, the conversions and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "FennickChecks.h"
#include "MemberChecks.h"
#include "tavix/model/Model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Each member holds one Fennick object for its life, from which its well face's
// Bessel values come; the curves and the Laplace-space well checked against
// mpmath below are computed through it.
TEST(Model26Members, EachHoldsAFennickObjectForItsLife) {
    test::ExpectFennickObjectsHeld({
        {"TModel26", true},
        {"TModel26F", true},
        {"TModel26H", true},
    });
}

double Dim(TModel& model, std::string_view code) {
    return model.DimensionlessParams.FindByCode(code)->Value;
}

// Stehfest's eight terms against the high-precision inversion, dual-porosity
// valley and changing storage included (eight terms follow the H law's hump to
// 1.3e-3).
TEST(Model26Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 16u, 2e-3);
}

// Where the argument u passes 37, pi/2 minus the integral of K0 from 0 to u has
// no digit left and I0(u) ~ e^u multiplies what remains; the well must still
// hold the value that the integrals give at 30 digits, from u = 5 to 300.
TEST(Model26Members, WellAgainstTheIntegralsOfK0UpToArgument300) {
    const auto rows = test::ReadCsvRows("kernel.csv");
    ASSERT_EQ(rows.size(), 18u);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        test::SetAll(*model, test::ParseValues(row[1]));
        const double s = std::stod(row[2]);
        const double p = std::stod(row[3]);
        EXPECT_NEAR(model->LaplaceSolution(s), p, 1e-9 * p) << row[1] << " at s " << s;
    }
}

// GD = 0 gives the dual-porosity family's well (omega and lambda on the well
// radius, the skin on the effective radius), and with omega = 1 too the
// homogeneous well; both to the inversions' agreement.
TEST(Model26Members, WithoutThresholdTheWellIsTheDualPorosityOrHomogeneousWell) {
    auto member = Make("TModel26");
    auto dual = Make("TModel3");
    auto homogeneous = Make("TModel1");
    ASSERT_TRUE(member && dual && homogeneous);
    for (TModel* m : {member.get(), dual.get(), homogeneous.get()}) {
        Set(*m, "9.1", 300.0);
        Set(*m, "17.2", 1.5);
    }
    Set(*member, "30.1", 0.0);
    Set(*member, "20.4", 0.05);
    Set(*member, "20.5", 1e-6);
    Set(*dual, "19.2", 0.05);
    Set(*dual, "19.3", 1e-6);
    {
        SCOPED_TRACE("against the dual-porosity well");
        test::ExpectTwinCurve(*member, *dual, 1e-9);
    }
    Set(*member, "20.4", 1.0);
    SCOPED_TRACE("omega 1, against the homogeneous well");
    test::ExpectTwinCurve(*member, *homogeneous, 1e-9);
}

// A larger threshold gradient raises the pressure; the F and H twins at neutral
// storage are the constant-storage member.
TEST(Model26Members, ThresholdRaisesThePressureAndNeutralStorageIsTheRoot) {
    auto low = Make("TModel26");
    auto high = Make("TModel26");
    Set(*high, "30.1", 10.0 * Dim(*low, "30.1"));
    for (double t = 10.0; t <= 1e7; t *= 10.0) {
        EXPECT_GT(high->DimensionlessPressure(t), low->DimensionlessPressure(t)) << t;
    }
    for (const char* twin : {"TModel26F", "TModel26H"}) {
        SCOPED_TRACE(twin);
        auto member = Make(twin);
        Set(*member, "9.14", 0.0);
        test::ExpectTwinCurve(*member, *low, 1e-12);
    }
}

// C, S, the gradient (per well radius on the pressure factor), omega and lambda
// both ways; the storage law's values one way.
TEST(Model26Members, ListsAndConversions) {
    auto model = Make("TModel26H");
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "30.1", "20.4", "20.5", "21.1",
                                        "21.2", "17.20"}));
    const TWellDataRecord well = test::ContractWellData();
    auto& fit = model->Params;
    fit.FindByCode("17.3")->Value = 0.05;
    fit.FindByCode("17.1")->Value = 0.5;
    fit.FindByCode("30.1")->Value = 0.02;
    fit.FindByCode("20.4")->Value = 0.2;
    fit.FindByCode("20.5")->Value = 3e-6;
    fit.FindByCode("21.1")->Value = 0.4;
    model->ToDimensionless(well);
    const double gd =
        0.05 * well.h() * well.rw() * 0.02 / (std::abs(well.q()) * 0.001842 * well.B() * well.mu());
    EXPECT_NEAR(Dim(*model, "30.1"), gd, 1e-12 * gd);
    EXPECT_EQ(Dim(*model, "20.4"), 0.2);
    EXPECT_EQ(Dim(*model, "20.5"), 3e-6);
    EXPECT_EQ(Dim(*model, "9.14"), 0.4);
    Set(*model, "30.1", 2.0 * gd);
    Set(*model, "20.4", 0.3);
    Set(*model, "9.14", 0.9);
    model->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("30.1")->Value, 0.04, 1e-12);
    EXPECT_EQ(fit.FindByCode("20.4")->Value, 0.3);
    EXPECT_EQ(fit.FindByCode("21.1")->Value, 0.4);
}

TEST(Model26Members, BadInputGivesNoValueAndSaysWhy) {
    struct TCase {
        const char* Code;
        double Value;
        const char* Status;
    };
    for (const TCase& c : {TCase{"30.1", -1e-3, "parameters out of range: GD (30.1)"},
                           TCase{"20.4", 0.0, "parameters out of range: omega (20.4)"},
                           TCase{"20.4", 1.5, "parameters out of range: omega (20.4)"},
                           TCase{"20.5", -1.0, "parameters out of range: lambda (20.5)"}}) {
        auto model = Make("TModel26F");
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Code;
        EXPECT_EQ(model->Status.rfind(c.Status, 0), 0u) << c.Code << ": " << model->Status;
    }
}

} // namespace
