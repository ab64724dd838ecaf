// The horizontal fracture: its curve against mpmath's inversion of the
// fracture's kernel with the storage applied once (tools/oracles/horizontal.py),
// the early unit slope of that one storage, the late radial flow, the thickness
// conversion and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "tavix/families/model28/Models.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace tavix;

namespace {

std::unique_ptr<TModel> Make(const char* code) {
    auto model = TModelFactory().CreateModel(code);
    EXPECT_NE(model, nullptr) << code;
    return model;
}

void SetDim(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << code;
    param->Value = value;
}

TEST(Model28, CurvesAgainstTheMpmathInversion) {
    const auto rows = test::ReadCsvRows("fracture_curves.csv");
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        auto model = Make("AAAAAEAAAA");
        SetDim(*model, "9.1", std::stod(row[0]));
        SetDim(*model, "17.2", std::stod(row[1]));
        SetDim(*model, "9.13", std::stod(row[2]));
        const double t = std::stod(row[3]), p = std::stod(row[4]);
        EXPECT_NEAR(model->DimensionlessPressure(t), p, 2e-3 * std::abs(p))
            << row[0] << " " << row[1] << " " << row[2] << " at " << t << ": " << model->Status;
    }
}

// X at s across the four ways the kernel sums it (the modes one by one near
// the Taylor table's radius, the modes' Taylor series in s, the fused power
// and logarithm series at q <= 2 and s below a quarter of the first mode's
// (2 pi/hD)^2 for layers up to hD 64, the images above and below) and thin to
// thick layers, against the mode sum at 30 digits
// (tools/oracles/horizontal.py, write_kernel_table). Where X is small against
// the slab term (small s) outside the fused series, their cancellation leaves
// 1e-16 of 2/s; the fused series cancels the 2/s exactly and holds X itself
// to 1e-13 (s 1e-9: X 11, 2/s 2e9).
TEST(Model28, KernelAgainstTheModeSum) {
    struct TCase {
        double S, HD, X;
    };
    constexpr TCase Cases[] = {
        {1e-06, 1, 7.6897257472871976},     {0.01, 1, 3.0891151559047011},
        {2, 1, 0.7165034231956715},         {9.9, 1, 0.32470064699218753},
        {10.3, 1, 0.31806830939636729},     {40, 1, 0.15835671169630101},
        {1000.0, 1, 0.031622776601684377},  {0.001, 0.05, 4.0708283252170916},
        {0.5, 0.3, 1.0873308561520321},     {0.0001, 2.5, 6.1438923677708826},
        {0.3, 2.5, 2.1951423778895334},     {0.001, 30, 30.020190790962373},
        {0.1, 30, 25.719504628865484},      {1e-09, 1, 11.143602356746011},
        {3.99, 1, 0.51686355838690816},     {4.0, 0.5, 0.4011221333258472},
        {0.001, 0.001, 4.0704118252344527}, {3.9, 0.01, 0.36641911960976289},
        {1e-07, 30, 34.65751351350656},     {1e-06, 64, 66.748639247533967},
        {0.002, 64, 62.648842344608909},    {1.0, 3, 1.9423315567736758},
    };
    for (const TCase& c : Cases) {
        const families::TKernelResult x = model28::HorizontalFractureResponse(c.S, c.HD);
        ASSERT_TRUE(x) << c.S << " " << c.HD;
        const bool fused =
            c.HD <= 64.0 && c.S <= 4.0 && c.S <= std::pow(std::numbers::pi / c.HD, 2);
        EXPECT_NEAR(x.Value, c.X, 1e-13 * c.X + (fused ? 0.0 : 1e-15 * 2.0 / c.S))
            << c.S << " " << c.HD;
    }
}

// Layers too thick for the modes' Taylor table (hD 5000 to 1e5, a fracture of
// a few centimetres to two millimetres in a 10 m layer) at the small s of late
// times, where the modes one by one took tens of thousands of Bessel
// functions a Laplace point or reached their bound and gave no value (hD
// 1e5): X against the images' form at 30 digits (tools/oracles/horizontal.py,
// write_thick_table; the mode sum at 20 digits gives the same at hD 5000).
// Where even the images would take more than the modes' bound (q hD below
// 2e-4) the kernel says so at once.
TEST(Model28, ThickLayersAgainstTheImages) {
    struct TCase {
        double S, HD, X;
    };
    constexpr TCase Cases[] = {
        {1e-10, 2e4, 20001.607772133579},
        {1e-09, 5e3, 5001.8433990989239},
        {1e-11, 1e5, 100001.14712951319},
    };
    for (const TCase& c : Cases) {
        const families::TKernelResult x = model28::HorizontalFractureResponse(c.S, c.HD);
        ASSERT_TRUE(x) << c.S << " " << c.HD << ": " << x.Detail;
        EXPECT_NEAR(x.Value, c.X, 1e-13 * c.X) << c.S << " " << c.HD;
    }
    const families::TKernelResult far = model28::HorizontalFractureResponse(1e-24, 1e8);
    EXPECT_FALSE(far);
    EXPECT_EQ(far.Status, families::TKernelStatus::NoConvergence);
}

// Late radial flow (s down to 1e-7), where the eight-term inversion amplifies
// X's rounding some 1e4 times: the curve against the same eight-term sum
// evaluated at 30 digits (tools/oracles/horizontal.py, write_late_table). A
// slab term and well term whose 2/s cancel numerically put 4e-7 into pD here.
TEST(Model28, LateCurveKeepsTheKernelsDigits) {
    struct TCase {
        double Cd, Skin, HD, T, P;
    };
    constexpr TCase Cases[] = {
        {100, 0, 1, 7943282.347242863, 9.0142915914203831},
        {100, 0, 0.2, 3162277.660168398, 8.3942512847380263},
        {100, 2, 1, 1000000.0, 9.9772429098761858},
        {100, 0, 3, 7943282.347242863, 10.101805550452041},
        {100, 0, 30, 3981071.7055349965, 34.484651821904892},
    };
    auto model = Make("AAAAAEAAAA");
    for (const TCase& c : Cases) {
        SetDim(*model, "9.1", c.Cd);
        SetDim(*model, "17.2", c.Skin);
        SetDim(*model, "9.13", c.HD);
        // 1e-9: the kernel's 1e-16 times the weights' 2e4 and more, on any processor.
        EXPECT_NEAR(model->DimensionlessPressure(c.T), c.P, 1e-9 * c.P) << c.HD << " at " << c.T;
    }
}

// One storage: pD = tD/CD while the wellbore fills (a storage applied twice
// would halve the early pressure's rise into tD/(2 CD) and more).
TEST(Model28, EarlyTimeIsOneStorage) {
    auto model = Make("AAAAAEAAAA");
    for (const double cd : {10.0, 1000.0}) {
        SetDim(*model, "9.1", cd);
        SetDim(*model, "17.2", 1.0);
        SetDim(*model, "9.13", 2.0);
        const double t = 1e-4 * cd;
        EXPECT_NEAR(model->DimensionlessPressure(t), t / cd, 2e-3 * t / cd) << cd;
    }
}

// hD = h / rf on the well record's thickness; rf keeps its value on the way back.
TEST(Model28, ThicknessConvertsOnTheFractureSize) {
    auto model = Make("AAAAAEAAAA");
    const TWellDataRecord well = test::ContractWellData(); // h 10 m
    model->Params.FindByCode("28.2")->Value = 40.0;
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(model->DimensionlessParams.FindByCode("9.13")->Value, 0.25);
    model->FromDimensionless(well);
    EXPECT_DOUBLE_EQ(model->Params.FindByCode("28.2")->Value, 40.0);
}

// The second list: its storage "17.1" on rf like the fit list's C (without h),
// its skin copied, the permeability beside them left alone; both ways.
TEST(Model28, SecondListConvertsStorageOnTheFractureSize) {
    auto model = Make("AAAAAEAAAA");
    const TWellDataRecord well = test::ContractWellData(); // phi 0.2, Ct 1e-3
    model->Params.FindByCode("28.2")->Value = 40.0;
    SetDim(*model, "9.1", 3.0);
    SetDim(*model, "17.2", 1.5);
    model->SecondParams.FindByCode("17.3")->Value = 7.0;
    model->SecondFromDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * 0.2 * 1e-3 * 40.0 * 40.0;
    EXPECT_NEAR(model->SecondParams.FindByCode("17.1")->Value, 3.0 * unit, 1e-12);
    EXPECT_EQ(model->SecondParams.FindByCode("17.2")->Value, 1.5);
    EXPECT_EQ(model->SecondParams.FindByCode("17.3")->Value, 7.0);
    model->SecondParams.FindByCode("17.1")->Value = 2.0 * unit;
    model->SecondToDimensionless(well);
    EXPECT_NEAR(model->DimensionlessParams.FindByCode("9.1")->Value, 2.0, 1e-12);
}

// The time factor on rf: 3.6 k/(phi mu Ct rf^2); the multiphase kinds' first fit
// value is the total mobility, so theirs has no viscosity.
TEST(Model28, TimeFactorOnTheFractureSizeAndMobility) {
    TWellDataRecord well = test::ContractWellData(); // phi 0.2, Ct 1e-3
    well.mu() = 2.5;
    for (const int kind : {0, 4, 5}) {
        auto model = Make("AAAAAEAAAA");
        model->FluidKind = kind;
        model->Params[0].Value = 50.0;
        model->Params.FindByCode("28.2")->Value = 20.0;
        const double mu = kind == 0 ? 2.5 : 1.0;
        EXPECT_NEAR(model->TimeFactor(well), 3.6 * 50.0 / (0.2 * mu * 1e-3 * 400.0), 1e-9) << kind;
    }
}

// The linear and radial lines: "31.2" = k/6 and the fracture size
// sqrt(R1/sqrt(k/6)) only when both are calculated; k, S and C always.
TEST(Model28, AnalysisOfTheLinearAndRadialLines) {
    auto model = Make("AAAABEAAAA");
    const TWellDataRecord well = test::ContractWellData();
    auto& segments = model->FlowSegments;
    ASSERT_EQ(segments.Count(), 3);
    TFlowSegment& storage = segments[0];
    TFlowSegment& linear = segments[1];
    TFlowSegment& radial = segments[2];
    storage.ResultParams->FindByCode("17.1")->Value = 0.4;
    radial.ResultParams->FindByCode("17.3")->Value = 0.06;
    radial.ResultParams->FindByCode("17.2")->Value = -1.5;
    linear.ResultParams->FindByCode("17.14")->Value = 25.0;
    model->Params.FindByCode("28.2")->Value = 7.0;
    for (const bool calculated : {false, true}) {
        SCOPED_TRACE(calculated);
        linear.Calced = radial.Calced = calculated;
        model->EstimateFromAnalysis(well);
        EXPECT_EQ(model->Params[0].Value, 0.06);
        EXPECT_EQ(model->Params[1].Value, -1.5);
        EXPECT_EQ(model->Params[2].Value, 0.4);
        EXPECT_EQ(model->Params.FindByCode("28.2")->Value, 7.0);
        const TParam& ratio = *linear.ResultParams->FindByCode("31.2");
        const TParam& size = *linear.ResultParams->FindByCode("28.2");
        EXPECT_EQ(ratio.Selected, calculated);
        if (calculated) {
            EXPECT_NEAR(ratio.Value, 0.01, 1e-15);
            EXPECT_NEAR(size.Value, std::sqrt(25.0 / 0.1), 1e-12);
            EXPECT_TRUE(size.Selected);
        }
    }
}

TEST(Model28, BadThicknessGivesNoValue) {
    auto model = Make("AAAAAEAAAA");
    SetDim(*model, "9.13", 0.0);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_FALSE(model->Status.empty());
}

} // namespace
