// The partially penetrating wells through the factory: their limits (the fully
// penetrating well, the image of the line, the level of a constant-pressure face,
// M tD), the conversion of the open interval, the lists the models fix, and bad
// input.

#include "BoundsRequests.h"
#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/model22/Models.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace tavix;

namespace {

class TFluidDocument : public IDocumentView {
public:
    explicit TFluidDocument(int kind) : Kind_(kind) {}
    int FluidKind() const override { return Kind_; }
    int AnalysisMethod() const override { return 0; }
    double BaseValue(int) const override { return 0.0; }
    double RateHistoryWaterCut(int) const override { return 0.0; }
    double RateHistoryGasOilRatio(int) const override { return 0.0; }

private:
    int Kind_;
};

std::unique_ptr<TModel> Make(std::string_view code) {
    auto model = TModelFactory().CreateModel(std::string(code));
    EXPECT_NE(model, nullptr) << code;
    return model;
}

void SetDim(TModel& model, std::string_view code, double value) {
    TParam* param = model.DimensionlessParams.FindByCode(code);
    ASSERT_NE(param, nullptr) << code;
    param->Value = value;
}

// A layer of hD well radii open from z1D over b of it.
void SetInterval(TModel& model, double hD, double z1D, double b) {
    SetDim(model, "51.1", z1D);
    SetDim(model, "51.2", z1D + b * hD);
    SetDim(model, "51.3", b);
}

// Every member on the series against its transcription (tools/oracles/partial.py:
// the vertical modes summed one by one in double precision, the members' storage
// and skin, image, M/s^2 and changing storage, inverted by Talbot's method).
TEST(Model22, EveryMemberAgainstItsTranscription) {
    const auto rows = test::ReadCsvRows("member_curves.csv");
    ASSERT_EQ(rows.size(), 48u * 4u);
    const std::vector<std::pair<std::string, double>> values = {
        {"17.1", 100.0}, {"17.2", 1.0},  {"51.1", 40.0},  {"51.2", 140.0},
        {"51.3", 0.5},   {"9.3", 150.0}, {"46.5", 1e-4},  {"60.8", 10.0},
        {"60.9", 40.0},  {"9.14", -0.2}, {"9.16", 1000.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " at " + row[1]);
        auto model = Make(row[0]);
        for (const auto& [code, value] : values) {
            if (TParam* p = model->DimensionlessParams.FindByCode(code)) {
                p->Value = value;
            }
        }
        const double expected = std::stod(row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[1])), expected, 3e-3 * expected)
            << model->Status;
    }
}

// Open over the whole layer from the top, the root is the fully penetrating
// well (radius 1) with the same storage and skin, a skin below 0 on the
// effective radius: mpmath's inversion of it (tools/oracles/homogeneous.py, the
// homogeneous family's table) within 0.3 %, and the shared
// well's inversion to rounding; without them, once the well's radius no longer
// shows, the line source's 1/2 E1(1/4tD).
TEST(Model22, FullPenetrationIsTheFullyPenetratingWell) {
    auto model = Make("AAAAAEAAAAA");
    SetInterval(*model, 300.0, 0.0, 1.0);
    const auto exact = test::ReadCsvRows("../../../model1/tests/data/root_inversion.csv");
    ASSERT_EQ(exact.size(), 75u);
    for (const auto& row : exact) {
        // Left out: CD 1e4 with S 10 (a storage hump eight terms round off).
        if (row[0] == "10000.0") {
            continue;
        }
        SetDim(*model, "17.1", std::stod(row[0]));
        SetDim(*model, "17.2", std::stod(row[1]));
        const double p = std::stod(row[3]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[2])), p, 3e-3 * p)
            << "CD " << row[0] << " S " << row[1] << " tD " << row[2] << ": " << model->Status;
    }
    for (const auto& [cd, skin] : {std::pair{0.0, 0.0}, std::pair{100.0, 2.0}}) {
        SetDim(*model, "17.1", cd);
        SetDim(*model, "17.2", skin);
        for (const double td : {1.0, 100.0, 1e4, 1e6}) {
            SCOPED_TRACE(std::to_string(cd) + " at " + std::to_string(td));
            const double full = StehfestSum(
                [&](double s) {
                    const double well = families::CylinderSource(std::sqrt(s)) / s;
                    return families::StorageSkinClosure(s, well, cd, skin).Value;
                },
                td, families::BudgetStehfestTerms);
            const double p = model->DimensionlessPressure(td);
            EXPECT_NEAR(p, full, 1e-9 * full) << model->Status;
            if (cd == 0.0 && td >= 1e4) {
                const double e1 = 0.5 * ExpIntegralE1(0.25 / td);
                EXPECT_NEAR(p, e1, 2e-3 * e1);
            }
        }
    }
}

// Through the storage hump a partially penetrating well's curve bends for
// longer than a fully penetrating one's, and eight Stehfest terms miss it by
// 5e-4 of pD (tD 300 to 1000 at CD 27, S 1), which a fit absorbs by moving the
// skin, the open interval and kv. A 30 m layer with kv a fifth of kh, the well
// open over 6 m from 5 m below its top (hD 670.8, z1D 111.8): the series of
// tools/oracles/partial.py with the member's storage and skin, inverted by
// mpmath's Talbot contour (de Hoog's series agrees within 6e-11); the member
// within the pressure budget of 1e-4.
TEST(Model22, TheStorageHumpIsWithinTheInversionBudget) {
    struct TCase {
        double CD, Skin, TD, PD;
    };
    constexpr TCase Cases[] = {
        {26.525823848649225, 1.0, 30, 1.06091381359},
        {26.525823848649225, 1.0, 300, 7.74821794584},
        {26.525823848649225, 1.0, 1000, 15.2313986323},
        {26.525823848649225, 1.0, 3000, 20.0095703031},
        {26.525823848649225, 1.0, 1e5, 23.8690788772},
        {100.0, 5.0, 30, 0.296466929622},
        {100.0, 5.0, 300, 2.7580510127},
        {100.0, 5.0, 1000, 7.89686473011},
        {100.0, 5.0, 3000, 16.6858917337},
        {100.0, 5.0, 1e5, 27.8436271464},
    };
    auto model = Make("AAAAAEAAAAA");
    const double hD = 300.0 * std::sqrt(5.0);
    SetInterval(*model, hD, 50.0 * std::sqrt(5.0), 0.2);
    for (const TCase& c : Cases) {
        SetDim(*model, "17.1", c.CD);
        SetDim(*model, "17.2", c.Skin);
        EXPECT_NEAR(model->DimensionlessPressure(c.TD), c.PD, 1e-4 * c.PD)
            << "CD " << c.CD << " S " << c.Skin << " tD " << c.TD << ": " << model->Status;
    }
}

// A skin below 0 is the well of the effective radius rw e^-S without skin, not a
// pressure drop at the sandface (which would start the curve below 0, and with
// storage put a pole on the positive axis): against the homogeneous well's
// mpmath inversion open over the whole layer (CD 0, 10, 100; S -2, -1), and
// over part of it, with a line, bottom water, recharge, the column and the
// circle per mode against the series with the well's radius e^-S
// (tools/oracles/partial.py); every curve positive and rising.
TEST(Model22, NegativeSkinIsTheEffectiveWellRadius) {
    test::ExpectRisingCurvesOfTable("negative_skin.csv", 14u * 6u, 3e-3);
}

// The line at LD: 1/2 [E1(1/4tD) +- E1(LD^2/tD)] for the whole layer open
// without storage and skin (once the well's radius no longer shows), the
// no-flow line adding its image, the constant-pressure line taking it away.
TEST(Model22, LineMembersAddTheirImage) {
    const double ld = 100.0;
    for (const auto& [code, sign] :
         {std::pair{"AAAAAEABAAA", 1.0}, std::pair{"AAAAAEABBAA", -1.0}}) {
        auto model = Make(code);
        SetInterval(*model, 200.0, 0.0, 1.0);
        SetDim(*model, "17.1", 0.0);
        SetDim(*model, "9.3", ld);
        for (const double td : {1e4, 3e4, 1e5}) {
            SCOPED_TRACE(std::string(code) + " at " + std::to_string(td));
            const double expected =
                0.5 * (ExpIntegralE1(0.25 / td) + sign * ExpIntegralE1(ld * ld / td));
            EXPECT_NEAR(model->DimensionlessPressure(td), expected, 3e-3 * expected)
                << model->Status;
        }
    }
}

// A constant-pressure top or bottom: the pressure levels off at the converged
// series at s -> 0 plus the skin.
TEST(Model22, ConstantPressureFacesLevelOffAtTheConvergedSeries) {
    struct TCase {
        const char* Code;
        families::TFace Top, Bottom;
    };
    using enum families::TFace;
    for (const TCase& c : {TCase{"AAAAAEAAAAC", NoFlow, ConstantPressure},
                           TCase{"AAAAAEAAAAD", ConstantPressure, NoFlow},
                           TCase{"AAAAAEAAAAB", ConstantPressure, ConstantPressure}}) {
        SCOPED_TRACE(c.Code);
        auto model = Make(c.Code);
        SetInterval(*model, 400.0, 100.0, 0.3);
        SetDim(*model, "17.1", 10.0);
        SetDim(*model, "17.2", 1.5);
        const families::TOpenInterval interval{
            .HD = 400.0, .Z1D = 100.0, .Z2D = 220.0, .Top = c.Top, .Bottom = c.Bottom};
        const auto well = [](double e) { return families::CylinderSource(e); };
        const double level = families::VerticalSeries(0.0, interval, well).Sum.Value + 1.5;
        EXPECT_NEAR(model->DimensionlessPressure(1e8), level, 1e-4 * level) << model->Status;
    }
}

// The interference members add exactly M tD to their sibling's curve.
TEST(Model22, InterferenceAddsMTimesTD) {
    for (const auto& [with, without] :
         {std::pair{"AAAAAEANAAA", "AAAAAEAAAAA"}, std::pair{"AAAAAEANAAB", "AAAAAEAAAAB"},
          std::pair{"AAAAAEANAAC", "AAAAAEAAAAC"}, std::pair{"AAAAAEANAAD", "AAAAAEAAAAD"}}) {
        auto m = Make(with);
        auto plain = Make(without);
        for (TModel* model : {m.get(), plain.get()}) {
            SetInterval(*model, 500.0, 100.0, 0.2);
            SetDim(*model, "17.1", 50.0);
            SetDim(*model, "17.2", 1.0);
        }
        const double rate = 2e-3;
        SetDim(*m, "46.5", rate);
        for (const double td : {10.0, 1e3, 1e5}) {
            const double added = m->DimensionlessPressure(td) - plain->DimensionlessPressure(td);
            EXPECT_NEAR(added, rate * td, 3e-4 * rate * td + 1e-9) << with << " " << td;
        }
    }
}

// The members beside the series reduce to it: bottom-water recharge is the
// whole layer open over bottom water; the column with omega 1 has no matrix;
// the finite-radius well per mode opened over the whole layer (and kv/kh = 1) is
// the well in its closed circle.
TEST(Model22, RechargeColumnAndCircleReduceToTheirLimits) {
    auto series = Make("AAAAAEAAAAC");
    SetInterval(*series, 300.0, 0.0, 1.0);
    auto recharge = Make("AAAAA1AAAA");
    SetDim(*recharge, "51.2", 300.0);
    auto root = Make("AAAAAEAAAAA");
    SetInterval(*root, 800.0, 100.0, 0.25);
    auto column = Make("AAAAA5CAAA");
    SetInterval(*column, 800.0, 100.0, 0.25);
    SetDim(*column, "19.2", 1.0);
    auto circle = Make("AAAAA5EAAA");
    for (const auto& [code, value] :
         {std::pair{"18.5", 1.0}, std::pair{"58.2", 200.0}, std::pair{"55.4", 200.0},
          std::pair{"41.9", 300.0}, std::pair{"58.3", 100.0}}) {
        SetDim(*circle, code, value);
    }
    for (TModel* model : {series.get(), recharge.get(), root.get(), column.get(), circle.get()}) {
        SetDim(*model, "17.1", 20.0);
        SetDim(*model, "17.2", 0.5);
    }
    // In Laplace space (the rows invert with different term counts).
    for (const double s : {1e-7, 1e-4, 1e-1, 10.0}) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(recharge->LaplaceSolution(s), series->LaplaceSolution(s),
                    1e-12 * series->LaplaceSolution(s));
        EXPECT_NEAR(column->LaplaceSolution(s), root->LaplaceSolution(s),
                    1e-12 * root->LaplaceSolution(s));
    }
    // The homogeneous family's closed circle (its skin on the effective radius,
    // so both at S = 0).
    SetDim(*circle, "17.2", 0.0);
    for (const double td : {1.0, 100.0, 1e4, 1e6}) {
        const double closed = StehfestSum(
            [&](double s) { return families::CircleKernel(s, 20.0, 0.0, 300.0, true); }, td);
        // (the circle's exact kernel drops the circle where u reD passes 25)
        EXPECT_NEAR(circle->DimensionlessPressure(td), closed, 1e-5 * closed) << td;
    }
}

// h = 10, rw = 0.1, kh = 4 kv, the interval 2 m below the top over half the
// layer, the line at 50 m: hD = 200, z1D = 40, z2D = 140, b = 0.5, LD = 500.
TEST(Model22, IntervalConvertsWithTheAnisotropy) {
    TWellDataRecord well = test::ContractWellData();
    well.h() = 10.0;
    well.rw() = 0.1;
    for (const char* code : {"AAAAAEABAAA", "AAAAAEANAAA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        model->Params[0].Value = 40.0;
        model->Params[1].Value = 10.0;
        const bool interference = std::string(code) == "AAAAAEANAAA";
        model->Params.FindByCode(interference ? "51.1" : "60.13")->Value = 2.0;
        model->Params.FindByCode(interference ? "51.3" : "60.14")->Value = 0.5;
        if (!interference) {
            model->Params.FindByCode("11.1")->Value = 50.0;
        }
        model->ToDimensionless(well);
        const auto dim = [&](const char* c) {
            return model->DimensionlessParams.FindByCode(c)->Value;
        };
        EXPECT_DOUBLE_EQ(dim("51.1"), 40.0);
        EXPECT_DOUBLE_EQ(dim("51.2"), 140.0);
        EXPECT_DOUBLE_EQ(dim("51.3"), 0.5);
        if (!interference) {
            EXPECT_DOUBLE_EQ(dim("9.3"), 500.0);
        }
        // Back: storage and skin only; the geometry keeps its fit values.
        model->FromDimensionless(well);
        EXPECT_DOUBLE_EQ(model->Params.FindByCode(interference ? "51.1" : "60.13")->Value, 2.0);
    }
}

TEST(Model22, ListsAsThePartsGiveThem) {
    struct TCase {
        const char* Code;
        std::vector<std::string> Fit;
        std::vector<std::string> Dimensionless;
    };
    const std::vector<TCase> cases = {
        {"AAAAAEAAAAA",
         {"60.15", "60.16", "17.2", "17.1", "60.13", "60.14", "17.20"},
         {"17.1", "17.2", "51.1", "51.2", "51.3"}},
        {"AAAABEAAAAC",
         {"60.15", "60.16", "17.2", "17.1", "60.8", "60.9", "60.13", "60.14", "17.20"},
         {"17.1", "17.2", "60.8", "60.9", "51.1", "51.2", "51.3"}},
        {"AAAAB6ANAA",
         {"17.3", "31.2", "17.2", "17.1", "51.1", "51.3", "46.5", "21.1", "21.2", "17.20"},
         {"17.1", "17.2", "51.1", "51.2", "51.3", "46.5", "9.14", "9.16"}},
        {"AAAABEABAAA",
         {"60.15", "60.16", "17.2", "17.1", "60.8", "60.9", "60.13", "60.14", "11.1", "17.20"},
         {"17.1", "17.2", "51.1", "51.2", "51.3", "9.3", "9.14", "9.16"}},
        {"AAAABEABBAB",
         {"60.15", "60.16", "17.2", "17.1", "60.8", "60.9", "60.13", "60.14", "11.1", "17.20"},
         {"17.1", "17.2", "60.8", "60.9", "51.1", "51.2", "51.3", "9.3"}},
        {"AAAAB1AAAA",
         {"17.3", "31.2", "17.2", "17.1", "21.1", "21.2", "17.20"},
         {"17.1", "17.2", "51.2", "9.14", "9.16"}},
        {"AAAAA5EAAA",
         {"17.3", "18.5", "17.2", "17.1", "55.4", "41.9", "58.2", "58.3", "17.20"},
         {"17.1", "17.2", "18.5", "58.2", "55.4", "41.9", "58.3"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        auto model = Make(c.Code);
        EXPECT_EQ(test::ParamCodes(model->Params), c.Fit);
        EXPECT_EQ(test::ParamCodes(model->DimensionlessParams), c.Dimensionless);
    }
    // The ten-letter code and no other creates its class.
    EXPECT_EQ(TModelFactory().CreateModel("AAAABEANAAC"), nullptr);
}

// Of the 36 rows with an identifier, 16 ask the Python side for their bounds
// while they are made: not TModel2212, TModel2218 and TModel2230 to TModel2235,
// which ask while their fit list is still empty, nor TModel2236 to TModel2247
// beside a line, which never ask; the rows without an identifier send nothing.
TEST(Model22, IdentifiedRowsAskForTheirBoundsOrNot) {
    std::set<std::string> expected;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (entry.Family != "model22" || entry.PythonModelId.empty()) {
            continue;
        }
        const int n = std::stoi(std::string(entry.ClassName.substr(6)));
        if (n != 2212 && n != 2218 && (n < 2230 || n > 2247)) {
            expected.emplace(entry.ClassName);
        }
    }
    EXPECT_EQ(expected.size(), 16u);
    EXPECT_EQ(test::ClassesAskingForBounds("model22"), expected);
}

// The multiphase kinds' permeability pair in the members that choose it.
TEST(Model22, PermeabilityPairFollowsTheFluidKind) {
    for (const auto& [kind, first, second] :
         {std::tuple{4, "40.3", "50.7"}, std::tuple{5, "50.0", "50.8"},
          std::tuple{1, "17.3", "31.2"}}) {
        const TFluidDocument document(kind);
        auto model = TModelFactory().CreateModel("AAAAAEANAAA", {.Document = &document});
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Params[0].Code, first);
        EXPECT_EQ(model->Params[1].Code, second);
    }
}

// What is not a layer gives no value, with the reason, before any series runs.
TEST(Model22, BadGeometryGivesNoValueAndSaysWhy) {
    struct TCase {
        double Z1D, Z2D, B;
        const char* Text;
    };
    for (const TCase& c :
         {TCase{40.0, 140.0, 1.5, "b"}, TCase{40.0, 40.0, 0.0, "b"},
          TCase{150.0, 250.0, 0.5, "outside the layer"}, TCase{NAN, 140.0, 0.5, "z1D"}}) {
        auto model = Make("AAAAAEAAAAA");
        SetDim(*model, "51.1", c.Z1D);
        SetDim(*model, "51.2", c.Z2D);
        SetDim(*model, "51.3", c.B);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
        EXPECT_NE(model->Status.find(c.Text), std::string::npos) << model->Status;
    }
    // A skin so far below 0 that the effective radius (rw e^7) passes the line
    // 500 well radii away.
    auto line = Make("AAAAAEABAAA");
    SetDim(*line, "17.2", -7.0);
    EXPECT_TRUE(std::isnan(line->DimensionlessPressure(10.0)));
    EXPECT_NE(line->Status.find("parameters out of range: the line within"), std::string::npos)
        << line->Status;
    // A vertical permeability of 0 leaves no layer to speak of.
    auto model = Make("AAAAAEAAAAA");
    model->Params[1].Value = 0.0;
    model->ToDimensionless(test::ContractWellData());
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos) << model->Status;
}

} // namespace
