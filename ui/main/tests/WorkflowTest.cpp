// The workflow rules: enabled commands by document state, complete well data,
// step tool bars and replacing the current model.

#include "tavix/ui/main/Workflow.h"

#include <gtest/gtest.h>

using namespace tavix;

TEST(Workflow, EnabledCommandsFollowTheDocumentState) {
    TWorkflowState none;
    TActionState a = ComputeActionState(none);
    EXPECT_FALSE(a.Save || a.SaveAs || a.Parameters || a.Report || a.ModelGroup || a.Conventional);

    TWorkflowState fresh; // a new document: no file name yet, nothing imported
    fresh.Document = true;
    a = ComputeActionState(fresh);
    EXPECT_TRUE(a.Save && a.SaveAs && a.Parameters && a.Report);
    EXPECT_FALSE(a.Preprocess || a.ModelGroup || a.Special || a.AnalysisExport);

    TWorkflowState ready = fresh;
    ready.HasFileName = true;
    ready.SelectedTestData = true;
    ready.HasRateHistory = ready.HasPressureData = ready.HasBaseParams = ready.HasPeriodData = true;
    ready.PeriodSelected = true;
    a = ComputeActionState(ready);
    EXPECT_FALSE(a.Save) << "saved and unmodified";
    EXPECT_TRUE(a.Preprocess && a.ModelGroup && a.Injection && a.Special && a.AnalysisExport);
    EXPECT_FALSE(a.Conventional || a.Simulation || a.Design) << "no current model yet";

    ready.CurrentModel = true;
    ready.CoordinateSystems = 2;
    a = ComputeActionState(ready);
    EXPECT_TRUE(a.Conventional && a.Simulation && a.Design);
    EXPECT_FALSE(a.MultiWellTp);
    ready.CoordinateSystems = 3;
    EXPECT_TRUE(ComputeActionState(ready).MultiWellTp);

    // Slug flow: the slug model while the period's pressure rises.
    ready.ModelCode = "BAAAAAAAAA";
    ready.PeriodPressureRising = false;
    EXPECT_FALSE(ComputeActionState(ready).SlugFlow);
    ready.PeriodPressureRising = true;
    EXPECT_TRUE(ComputeActionState(ready).SlugFlow);

    ready.ActiveChart = true;
    ready.TestWellType = 3;
    EXPECT_FALSE(ComputeActionState(ready).ExportPicture);
    ready.TestWellType = 1;
    EXPECT_TRUE(ComputeActionState(ready).ExportPicture);
}

TEST(Workflow, BaseParamsByTestWellType) {
    std::array<double, 56> record{};
    for (int f : {8, 9, 3, 4, 13, 0, 7, 16, 1}) {
        record[static_cast<size_t>(f)] = 1.0;
    }
    EXPECT_TRUE(HasBaseParams(0, record, 0.0));
    for (int f : {8, 9, 3, 4, 13, 0, 7, 16, 1}) {
        auto missing = record;
        missing[static_cast<size_t>(f)] = 0.0;
        EXPECT_FALSE(HasBaseParams(1, missing, 1.0)) << f;
    }
    // Types 2 and 3 need only field 13 and base parameter "1.22".
    std::array<double, 56> few{};
    few[13] = 0.1;
    EXPECT_TRUE(HasBaseParams(2, few, 5.0));
    EXPECT_TRUE(HasBaseParams(3, few, 5.0));
    EXPECT_FALSE(HasBaseParams(2, few, 0.0));
    EXPECT_FALSE(HasBaseParams(1, few, 5.0));
}

TEST(Workflow, StepToolBars) {
    EXPECT_FALSE(StepToolBars(0).Visible);
    EXPECT_FALSE(StepToolBars(14).Visible);
    EXPECT_FALSE(StepToolBars(255).Visible);
    TStepToolBars one = StepToolBars(1);
    EXPECT_EQ(one.Bars, (std::vector<std::string>{"TlBrTool", "TlBrLddxz"}));
    EXPECT_TRUE(one.PointerEnabled);
    EXPECT_FALSE(one.RegressionEnabled);
    EXPECT_TRUE(StepToolBars(2).RegressionEnabled);
    EXPECT_EQ(StepToolBars(6).Bars.size(), 2u);
    EXPECT_EQ(StepToolBars(8).Bars, StepToolBars(5).Bars);
    EXPECT_EQ(StepToolBars(10).Bars, std::vector<std::string>{"ReportTBar"});
    EXPECT_EQ(StepToolBars(12).Bars, std::vector<std::string>{"TlBrTool"});
}

TEST(Workflow, ReplacingTheCurrentModel) {
    struct Case {
        std::optional<std::string> Current;
        const char* CurrentShape;
        const char* Requested;
        const char* Shape;
        bool Replaces;
    };
    const Case cases[] = {
        {std::nullopt, "", "AAAAAAAAAA", "-1", true},
        {"AAAAAAAAAA", "", "AAAAAAAAAA", "-1", false},
        // Only the third character is normalised, and "G" is kept.
        {"AAAAAAAAAA", "", "AAXAAAAAAA", "-1", false},
        {"AAAAAAAAAA", "", "AAGAAAAAAA", "-1", true},
        {"AAAAAAAAAA", "", "AAAAAAAAAB", "-1", true},
        // A transient dual-porosity model is made again for the other block
        // shape; a setting that names none is the spheres it was made with.
        {"AAAAAACAAA", "1", "AAAAAACAAA", "1", false},
        {"AAAAAACAAA", "1", "AAAAAACAAA", "2", true},
        {"AAAABACAAA", "2", "AAAABACAAA", "1", true},
        {"AAAAAACAAA", "-1", "AAAAAACAAA", "1", false},
        {"AAAAAACAAA", "", "AAAAAACAAA", "2", true},
        // Any other model has no block shape to change.
        {"AAAAAABAAA", "1", "AAAAAABAAA", "2", false},
        {"AAAAAARAAA", "-1", "AAAAAARAAA", "2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacesCurrentModel(c.Current, c.CurrentShape, c.Requested, c.Shape), c.Replaces)
            << c.Current.value_or("none") << " " << c.CurrentShape << " -> " << c.Requested << " "
            << c.Shape;
    }
    EXPECT_TRUE(IsTransientDualPorosityCode("AAAAAACKBA"));
    EXPECT_FALSE(IsTransientDualPorosityCode("AAAAAABAAA"));
    EXPECT_FALSE(IsTransientDualPorosityCode("AAAAAC"));
}

TEST(Workflow, RateHistoryCheckBeforeTheDiagnosis) {
    struct TCase {
        std::vector<double> Rates; // from index 1
        int Pressures;
        std::string Key;
        int EqualRates;
    };
    const TCase cases[] = {
        {{0, 0, 100, 0}, 50, "", 0},
        {{0, 0, 100}, 1, "message23", 0},     // one pressure point
        {{0, 0}, 50, "message23", 0},         // one rate
        {{0, 0, 0, 100}, 50, "message24", 0}, // the second rate is zero
        {{0, 0, 100, 100, 50, 50}, 50, "message25", 2},
        {{0, 0, -20, -20}, 50, "message25", 1}, // an injection, repeated
    };
    for (const TCase& c : cases) {
        const int count = static_cast<int>(c.Rates.size()) - 1;
        const TRateHistoryCheck check = CheckRateHistory(count, c.Rates, c.Pressures);
        EXPECT_EQ(check.MessageKey, c.Key) << count;
        EXPECT_EQ(check.EqualRates, c.EqualRates) << count;
    }
    // A count beyond the array reads only what is there.
    EXPECT_EQ(CheckRateHistory(9, {0, 0, 100, 0}, 50).MessageKey, "");
}
