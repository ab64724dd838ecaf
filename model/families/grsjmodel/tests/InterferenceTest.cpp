// The interference models through the factory: the dual-porosity observation
// point against its transcription and the line source, its time on the
// observation distance, its semilog analysis on the rule's examples; the
// vertical interference model's two responses, its unread entries, its time
// factor and its estimate, its kernel against the oracle's linear system
// without a pole at s > 0, its curves against the oracle's inversion.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/grsjmodel/Models.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/ModelFactory.h"

#include <boost/math/special_functions/expint.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace tavix;

namespace {

using test::Make;
using test::Set;

// At the plate's times x = tD/rD^2 (tools/oracles/triplemedia.py: the finite
// active well's field at rD by Talbot's method): within 0.3 %.
TEST(Grsjmodel, ObservationAgainstItsTranscription) {
    const auto rows = test::ReadCsvRows("observation_curves.csv");
    ASSERT_EQ(rows.size(), 2u * 6u);
    for (const auto& row : rows) {
        auto model = Make("TModelgrsjsk");
        ASSERT_NE(model, nullptr);
        test::SetAll(*model, test::ParseValues(row[0]));
        const double p = std::stod(row[2]);
        EXPECT_NEAR(model->DimensionlessPressure(std::stod(row[1])), p, 3e-3 * p)
            << row[0] << " at x " << row[1];
    }
}

// With omega 1 the observation point sees the line source, (1/2) E1(1/(4x)) =
// (1/2) E1(rD^2/(4 tD)) (Boost.Math; the rule's time rD x gave 0.0125 for 1.568
// at x 10, rD 100): the table's high-precision inversion of the finite active
// well's field is the line source within 3e-4 from x 1 at rD 100 (earlier, and
// closer, the well's radius shows); the member's curve is that inversion within
// the program's 0.3 %.
TEST(Grsjmodel, WithoutMatrixTheObservationIsTheLineSource) {
    for (const auto& row : test::ReadCsvRows("line_source.csv")) {
        const double rD = std::stod(row[0]);
        const double x = std::stod(row[1]);
        const double line = 0.5 * boost::math::expint(1, 1.0 / (4.0 * x));
        const double exact = std::stod(row[2]);
        EXPECT_NEAR(std::stod(row[3]), line, 1e-12 * line);
        if (rD >= 100.0 && x >= 1.0) {
            EXPECT_NEAR(exact, line, 3e-4 * line) << "x " << x;
        }
        auto model = Make("TModelgrsjsk");
        ASSERT_NE(model, nullptr);
        Set(*model, "9.3", rD);
        Set(*model, "19.2", 1.0);
        EXPECT_NEAR(model->DimensionlessPressure(x), exact, 3e-3 * exact)
            << "rD " << rD << " x " << x;
    }
    auto model = Make("TModelgrsjsk");
    Set(*model, "19.2", 1.0);
    EXPECT_NEAR(model->DimensionlessPressure(10.0), 1.568, 1e-3);
}

// The model's time is that of the observation distance: the root's time factor
// over rD^2, so the superposed curve and the plate's agree.
TEST(Grsjmodel, TimeFactorIsOnTheObservationDistance) {
    auto model = Make("TModelgrsjsk");
    ASSERT_NE(model, nullptr);
    const TWellDataRecord well = test::ContractWellData();
    model->Params.FindByCode("17.3")->Value = 0.05;
    model->Params.FindByCode("9.3")->Value = 200.0;
    const double root = 3.6 * 0.05 / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw());
    EXPECT_NEAR(model->TimeFactor(well), root / 4e4, 1e-12 * root);
    model->Params.FindByCode("9.3")->Value = 0.0;
    EXPECT_TRUE(std::isnan(model->TimeFactor(well)));
}

void SetResult(TFlowSegment& segment, const char* code, double value) {
    TParam* p = segment.ResultParams->FindByCode(code);
    ASSERT_NE(p, nullptr) << code;
    p->Value = value;
}

// The semilog analysis: parallel lines whose intercepts differ by one slope
// give omega 0.1; with the transition's pressure equal to the total line's P0
// (its start pressure moved by its skin drop 0.8686 m S), lambda = 0.9 e^0.23188
// = 1.1349; the fit list takes k from the
// total-system line and lambda, omega from the results; with the fracture and
// total lines alone omega and lambda keep their values.
TEST(Grsjmodel, SemilogAnalysisOnTheRulesExample) {
    TModelContext context;
    TWellDataRecord record = test::ContractWellData();
    record.P13() = 99; // the largest recorded pressure: no part of lambda
    context.CurrentWellData = record;
    auto model = TModelFactory().CreateModel("CAAAAABAAA", {.Context = context});
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->FlowSegments.Count(), 4);
    TFlowSegment& fracture = model->FlowSegments[1];
    TFlowSegment& transition = model->FlowSegments[2];
    TFlowSegment& total = model->FlowSegments[3];
    EXPECT_EQ(fracture.SegmentId, "11");
    EXPECT_EQ(transition.SegmentId, "12");
    EXPECT_EQ(total.SegmentId, "13");
    const double m = 0.8;
    SetResult(fracture, "17.15", m);
    SetResult(fracture, "17.14", 20.0 + m);
    SetResult(fracture, "17.3", 0.04);
    SetResult(total, "17.15", m);
    SetResult(total, "17.14", 20.0);
    SetResult(total, "17.3", 0.05);
    SetResult(total, "17.2", 1.5);
    SetResult(total, "17.19", 21.5 - 0.8686 * m * 1.5);
    SetResult(transition, "19.1", 21.5);
    fracture.Calced = total.Calced = transition.Calced = true;
    model->EstimateFromAnalysis(record);
    const TParam* omega = model->ResultParams.FindByCode("19.2");
    const TParam* lambda = model->ResultParams.FindByCode("19.3");
    EXPECT_NEAR(omega->Value, 0.1, 1e-12);
    EXPECT_NEAR(lambda->Value, 0.9 * std::exp(0.23188), 1e-12);
    EXPECT_NEAR(lambda->Value, 1.1349, 1e-4);
    EXPECT_TRUE(omega->Selected && lambda->Selected);
    EXPECT_EQ(model->Params.FindByCode("17.3")->Value, 0.05);
    EXPECT_EQ(model->Params.FindByCode("19.2")->Value, omega->Value);
    EXPECT_EQ(model->Params.FindByCode("19.3")->Value, lambda->Value);
    EXPECT_NEAR(model->ResultParams.FindByCode("17.2")->Value, 1.5, 0.0);
    // The transition line's parameters from the total system's k.
    EXPECT_DOUBLE_EQ(transition.LineParams->FindByCode("19.2")->Value, 0.8);
    // Without the transition: omega and lambda are neither recomputed nor
    // reselected, and the fit list still takes their values.
    transition.Calced = false;
    SetResult(total, "17.14", 20.0 + 0.5 * m);
    model->Params.FindByCode("19.2")->Value = 0.7;
    model->EstimateFromAnalysis(record);
    EXPECT_NEAR(model->ResultParams.FindByCode("19.2")->Value, 0.1, 1e-12);
    EXPECT_FALSE(model->ResultParams.FindByCode("19.2")->Selected);
    EXPECT_NEAR(model->Params.FindByCode("19.2")->Value, 0.1, 1e-12);
}

// The vertical interference model: the selector picks the response without
// remaking the model; "9.1" and "17.2" are not read; "9.16" changes both.
TEST(Grsjmodel, VerticalInterferenceResponses) {
    auto model = Make("TModelgrsjsk1");
    ASSERT_NE(model, nullptr);
    auto* member = dynamic_cast<families::TMemberModel*>(model.get());
    ASSERT_NE(member, nullptr);
    const double s = 0.01;
    const double first = model->LaplaceSolution(s);
    member->SetResponseSelector(1);
    const double second = model->LaplaceSolution(s);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, grsjmodel::VerticalInterference(s, 0.5, 1).Value);
    member->SetResponseSelector(0);
    EXPECT_EQ(model->LaplaceSolution(s), first);
    EXPECT_THROW(member->SetResponseSelector(2), EModelContextError);
    Set(*model, "9.1", 1000.0);
    Set(*model, "17.2", 5.0);
    EXPECT_EQ(model->LaplaceSolution(s), first);
    EXPECT_EQ(model->DimensionlessPressure(100.0),
              Make("TModelgrsjsk1")->DimensionlessPressure(100.0));
    Set(*model, "9.16", 0.1);
    EXPECT_NE(model->LaplaceSolution(s), first);
    // The time factor is 1 whatever the well; the estimate takes "17.5" from the
    // interference line.
    TWellDataRecord well = test::ContractWellData();
    EXPECT_EQ(model->TimeFactor(well), 1.0);
    well.rw() = 0.3;
    EXPECT_EQ(model->TimeFactor(well), 1.0);
    TFlowSegment& line = model->FlowSegments[0]; // TFlowSegment30, the kind "28"
    ASSERT_EQ(line.SegmentId, "28");
    SetResult(line, "17.5", 12.5);
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(model->Params.FindByCode("17.5")->Value, 12.5);
}

// The vertical kernel against the oracle's linear system (the thin layer
// eliminated, the layers' modes from their operator's eigenvectors, the
// amplitudes from the well's rate balance and layer 2's connection), both
// responses, across the curve's range of s and at the two values where the
// small-argument logarithm of K0 put poles.
TEST(Grsjmodel, VerticalKernelAgainstTheLinearSystem) {
    const auto rows = test::ReadCsvRows("vertical_laplace.csv");
    ASSERT_EQ(rows.size(), 3u * 8u);
    for (const auto& row : rows) {
        const double z = std::stod(row[0]);
        const double s = std::stod(row[1]);
        for (const int response : {0, 1}) {
            const double p = std::stod(row[2 + response]);
            const families::TKernelResult k = grsjmodel::VerticalInterference(s, z, response);
            ASSERT_TRUE(k) << "z " << z << " s " << s;
            EXPECT_NEAR(k.Value, p, 1e-12 * p)
                << "z " << z << " s " << s << " response " << response;
        }
    }
}

// A diffusion problem's transform has no pole at s > 0: over every s the
// curve's eight Stehfest terms sample (tD 1e-3 to 1e7), both responses are
// positive and fall with s, for a weak and a strong connection of layer 2.
TEST(Grsjmodel, VerticalKernelHasNoPoleOverTheCurvesRange) {
    const double first = std::log(2.0) / 1e7;
    const double last = 8.0 * std::log(2.0) / 1e-3;
    for (const double z : {0.01, 0.5, 5.0, 100.0}) {
        for (const int response : {0, 1}) {
            double previous = std::numeric_limits<double>::infinity();
            for (double s = first; s <= last; s *= std::pow(10.0, 0.02)) {
                const double p = grsjmodel::VerticalInterference(s, z, response).Value;
                ASSERT_GT(p, 0.0) << "z " << z << " response " << response << " s " << s;
                ASSERT_LT(p, previous) << "z " << z << " response " << response << " s " << s;
                previous = p;
            }
        }
    }
}

// The curves against Talbot's inversion of the oracle within the program's
// 0.3 % (before, the logarithm's poles sent pD to -0.00097 at tD 0.05 and 0.30
// at 0.2 for 0.0020, the second response to 1053); late, from tD 1e3, the
// curve is the small-argument form's under the same eight Stehfest terms
// within 3e-4 (where that form is exact to leading order).
TEST(Grsjmodel, VerticalCurvesAgainstTheOracle) {
    const auto rows = test::ReadCsvRows("vertical_curves.csv");
    ASSERT_EQ(rows.size(), 2u * 2u * 12u);
    auto model = Make("TModelgrsjsk1");
    ASSERT_NE(model, nullptr);
    auto* member = dynamic_cast<families::TMemberModel*>(model.get());
    ASSERT_NE(member, nullptr);
    int late = 0;
    for (const auto& row : rows) {
        Set(*model, "9.16", std::stod(row[0]));
        member->SetResponseSelector(std::stoi(row[1]));
        const double td = std::stod(row[2]);
        const double exact = std::stod(row[3]);
        const double p = model->DimensionlessPressure(td);
        EXPECT_NEAR(p, exact, 3e-3 * exact)
            << "z " << row[0] << " response " << row[1] << " tD " << td;
        if (row.size() > 4 && !row[4].empty()) {
            const double logForm = std::stod(row[4]);
            EXPECT_NEAR(p, logForm, 3e-4 * logForm)
                << "z " << row[0] << " response " << row[1] << " tD " << td;
            ++late;
        }
    }
    EXPECT_EQ(late, 2 * 2 * 4);
}

} // namespace
