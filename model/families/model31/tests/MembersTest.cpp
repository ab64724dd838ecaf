// The triple-porosity members: their curves against mpmath's inversion of the
// textbook kernel (tools/oracles/triple.py), the dual-porosity root with one
// matrix removed, the two transitions, bad input, the codes, and the
// three-line analysis on the oracle's drawdown and on the cases of its choice
// of lines.

#include "CsvRows.h"
#include "LeastSquaresLine.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Segment;
using test::Set;
using test::SetResult;

namespace {

// Eight Stehfest terms against the 30-digit inversion, both transitions, a
// skin of -2 without storage and the changing storage included.
TEST(Model31Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 40u, 2e-3);
}

// omega2 = 0 leaves Warren and Root's medium: omegaF = omega, omega1 = 1 - omega,
// lambda1 = lambda give the pseudo-steady dual-porosity root's curve.
TEST(Model31Members, OneMatrixRemovedIsTheDualPorosityRoot) {
    auto triple = Make("TModel31");
    auto dual = Make("TModel3");
    ASSERT_TRUE(triple && dual);
    for (TModel* m : {triple.get(), dual.get()}) {
        Set(*m, "9.1", 200.0);
        Set(*m, "17.2", 2.0);
    }
    Set(*triple, "38.3", 0.05);
    Set(*triple, "38.1", 0.95);
    Set(*triple, "38.4", 3e-6);
    Set(*triple, "38.2", 0.0);
    Set(*dual, "19.2", 0.05);
    Set(*dual, "19.3", 3e-6);
    test::ExpectTwinCurve(*triple, *dual, 1e-9);
}

// The tD of each local minimum of the log derivative between 10 and 1e10.
std::vector<double> Valleys(TModel& model) {
    std::vector<double> t, d;
    for (double x = 1.0; x <= 10.0; x += 0.05) {
        t.push_back(std::pow(10.0, x));
        d.push_back(test::LogDerivative(model, t.back()));
    }
    std::vector<double> valleys;
    for (std::size_t i = 1; i + 1 < d.size(); ++i) {
        if (d[i] < d[i - 1] && d[i] <= d[i + 1]) {
            valleys.push_back(t[i]);
        }
    }
    return valleys;
}

// Two valleys, each where its own lambda puts it: ten times lambda1 moves the
// first valley ten times earlier and leaves the second where it was.
TEST(Model31Members, TwoValleysAtTheTimesTheLambdasSet) {
    auto model = Make("TModel31");
    ASSERT_TRUE(model);
    Set(*model, "9.1", 0.0);
    Set(*model, "38.3", 0.01);
    Set(*model, "38.1", 0.05);
    Set(*model, "38.2", 0.94);
    Set(*model, "38.4", 1e-5);
    Set(*model, "38.5", 1e-9);
    const std::vector<double> before = Valleys(*model);
    Set(*model, "38.4", 1e-4);
    const std::vector<double> after = Valleys(*model);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(std::log10(before[0] / after[0]), 1.0, 0.06);
    EXPECT_NEAR(std::log10(before[1] / after[1]), 0.0, 0.06);
    // Pseudo-steady valleys: near omega ln(1/omega)/lambda of each matrix's side.
    EXPECT_GT(before[0], 1e2);
    EXPECT_LT(before[0], 1e4);
    EXPECT_GT(before[1], 1e6);
    EXPECT_LT(before[1], 1e9);
}

// A storativity below 0, omegaF outside (0, 1], a sum above 1, a negative
// lambda or CD: no value and the status says why.
TEST(Model31Members, BadInputGivesNoValue) {
    struct TCase {
        const char* Code;
        double Value;
    };
    const TCase cases[] = {{"38.1", -0.1}, {"38.2", -1e-3}, {"38.3", 0.0},  {"38.3", 1.5},
                           {"38.2", 0.95}, {"38.4", -1e-6}, {"38.5", -1.0}, {"9.1", -1.0}};
    for (const char* cls : {"TModel31", "TModel31F", "TModel31H"}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(cls) + " " + c.Code);
            auto model = Make(cls);
            ASSERT_TRUE(model);
            Set(*model, c.Code, c.Value);
            EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
            EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
        }
    }
}

// The twelve- and thirteen-character codes create the members; the
// ten-character code of the same letters is another family's.
TEST(Model31Members, CodesWhole) {
    EXPECT_EQ(Make("AAAAAAKAAA11")->ModelCode, "AAAAAAKAAA11");
    EXPECT_EQ(Make("AAAABAKAAA121")->ModelCode, "AAAABAKAAA121");
    EXPECT_EQ(Make("AAAACAKAAA121")->ModelCode, "AAAACAKAAA121");
    auto other = TModelFactory().CreateModel("AAAAAAKAAA");
    EXPECT_TRUE(other == nullptr || other->ModelCode != "AAAAAAKAAA11");
}

// ---- Analysis ---------------------------------------------------------------------------

TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 10.0;
    well.B() = 1.2;
    return well;
}

TParam& ResultOf(TModel& model, std::string_view code) {
    return *model.ResultParams.FindByCode(code);
}

void Line(TModel& model, std::string_view id, double m, double b, double k, double skin) {
    TFlowSegment& segment = Segment(model, id);
    segment.Calced = true;
    SetResult(segment, "17.15", m);
    SetResult(segment, "17.14", b);
    SetResult(segment, "17.3", k);
    SetResult(segment, "17.2", skin);
    SetResult(segment, "17.11", 10.0 + k);
    SetResult(segment, "17.9", 20.0 + k);
    SetResult(segment, "17.7", 30.0 + k);
}

// The oracle's drawdown (omegaF 0.01, omega1 0.05, omega2 0.94): lines fitted
// where its derivative is flat give the three storativities back.
TEST(Model31Analysis, SyntheticDrawdownGivesTheStorativitiesBack) {
    const auto rows = test::ReadCsvRows("analysis_drawdown.csv");
    ASSERT_EQ(rows.size(), 141u);
    // The table's times are tD already.
    const test::TFit first = test::FitLine(rows, 1.0, 10.0, 100.0);
    const test::TFit second = test::FitLine(rows, 1.0, 3e5, 3e6);
    const test::TFit total = test::FitLine(rows, 1.0, 1e12, 1e14);
    for (const char* cls : {"TModel31", "TModel31F", "TModel31H"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        Line(*model, "31", first.M, first.B, 1.0, 0.0);
        Line(*model, "32", second.M, second.B, 2.0, 0.0);
        Line(*model, "13", total.M, total.B, 3.0, 0.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_NEAR(model->Params.FindByCode("38.3")->Value, 0.01, 0.1 * 0.01);
        EXPECT_NEAR(model->Params.FindByCode("38.1")->Value, 0.05, 0.1 * 0.05);
        EXPECT_NEAR(model->Params.FindByCode("38.2")->Value, 0.94, 0.1 * 0.94);
        EXPECT_NEAR(ResultOf(*model, "19.2").Value, 0.01, 0.1 * 0.01);
        EXPECT_TRUE(ResultOf(*model, "19.2").Selected);
        EXPECT_EQ(ResultOf(*model, "19.3").Value, 0.0);
        EXPECT_FALSE(ResultOf(*model, "19.3").Selected);
        EXPECT_DOUBLE_EQ(model->Params[0].Value, 3.0); // k from the total line
    }
}

// The choice of lines: which segment gives the early and the late results and
// the start values, with the storage line's C; for the multiphase kinds the
// phase results end selected and the single-phase k unselected.
TEST(Model31Analysis, LinesChosenByWhatIsCalculated) {
    struct TCase {
        std::vector<const char*> Lines;
        double Early, Late, Start; // k of the early, late and start-value line
    };
    const TCase cases[] = {{{"31", "32", "13"}, 1, 3, 3},
                           {{"31", "13"}, 1, 3, 3},
                           {{"31", "32"}, 1, 2, 1},
                           {{"32", "13"}, 2, 3, 3},
                           {{"32"}, NAN, NAN, 2}};
    const double k[] = {1.0, 2.0, 3.0};
    for (const TCase& c : cases) {
        auto model = Make("TModel31");
        ASSERT_TRUE(model);
        std::string name;
        for (const char* id : c.Lines) {
            const int i = id[1] == '1' ? 0 : id[1] == '2' ? 1 : 2;
            Line(*model, id, 1.15, 5.0 - i, k[i], k[i] + 0.5);
            name += std::string(id) + " ";
        }
        SCOPED_TRACE(name);
        ResultOf(*model, "17.11").Value = -1.0;
        const double oldC = model->Params[2].Value;
        model->EstimateFromAnalysis(Well());
        if (std::isnan(c.Early)) {
            EXPECT_EQ(ResultOf(*model, "17.11").Value, -1.0); // nothing analysed
        } else {
            EXPECT_DOUBLE_EQ(ResultOf(*model, "17.11").Value, 10.0 + c.Early);
            EXPECT_DOUBLE_EQ(ResultOf(*model, "17.9").Value, 20.0 + c.Early);
            EXPECT_DOUBLE_EQ(ResultOf(*model, "17.3").Value, c.Late);
            EXPECT_DOUBLE_EQ(ResultOf(*model, "17.7").Value, 30.0 + c.Late);
            EXPECT_TRUE(ResultOf(*model, "17.3").Selected);
            EXPECT_FALSE(ResultOf(*model, "17.12").Selected);
        }
        EXPECT_DOUBLE_EQ(model->Params[0].Value, c.Start);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, c.Start + 0.5);
        EXPECT_EQ(model->Params[2].Value, oldC); // the storage line is not calculated
    }
    auto model = Make("TModel31");
    model->FluidKind = 5;
    Line(*model, "31", 1.15, 5.0, 1.0, 0.0);
    Line(*model, "13", 1.15, 3.0, 3.0, 0.0);
    TFlowSegment& storage = Segment(*model, "1");
    storage.Calced = true;
    SetResult(storage, "17.1", 0.25);
    model->EstimateFromAnalysis(Well());
    for (const char* code : {"32.12", "32.13", "32.14", "32.15"}) {
        EXPECT_TRUE(ResultOf(*model, code).Selected) << code;
    }
    EXPECT_FALSE(ResultOf(*model, "17.3").Selected);
    EXPECT_FALSE(ResultOf(*model, "17.5").Selected);
    EXPECT_DOUBLE_EQ(model->Params[2].Value, 0.25);
}

} // namespace
