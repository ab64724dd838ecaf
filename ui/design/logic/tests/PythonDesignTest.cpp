// The Python road of the design through the real embedded runner with Brinnet
// and the model module stand-in: the demonstration model's design of a two-rate
// schedule gives the native design's pressures.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"
#include "tavix/design/WellDesign.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

lundertest::TSuiteRunner& Runner() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-design",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

TEST(PythonDesign, DemonstrationModelGivesTheNativeHistory) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel python(borrowed, Runner().Config().LogFileName);
    ASSERT_TRUE(python.PythonLoaded());

    TModelFactory factory;
    std::unique_ptr<TModel> model = factory.CreateModel("AAAAAAAAAA");
    const auto set = [&](const char* code, double v) {
        TParam* p = model->Params.FindByCode(code);
        p->Value = v;
        p->MatchValue = v;
    };
    set("17.3", 0.005); // k, um2
    set("17.2", 3);     // S
    set("17.1", 0.05);  // C, m3/MPa
    set("17.20", 30);   // pi, MPa
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1;
    well.Ct() = 0.001;
    well.B() = 1;
    well.rw() = 0.1;
    well.h() = 20;
    well.q() = 10;
    const TTestDataRecord schedule =
        ScheduleRecord({{"", 0, 0, 0}, {"", 24, 20, 0}, {"", 72, 0, 0}});

    const TJson basic = {{"phi", 0.1}, {"miu", 1.0}, {"Ct", 0.001},
                         {"B", 1.0},   {"rw", 0.1},  {"h", 20.0}};
    // k goes to the module in its mD (the program's 0.005 um2 as 5).
    const TJson fit = DesignFitPar(*model, 30);
    EXPECT_DOUBLE_EQ(fit["Fit_x0"][0].get<double>(), 5.0);
    std::atomic<bool> stop{false};
    const TDesignOutcome outcome =
        RunPythonDesign(python, "V___C_R_fA_A_fLQQO____", false, DesignDataPar(schedule), fit,
                        basic, 2, schedule.Time[1], stop);
    ASSERT_TRUE(outcome.Result) << outcome.Error;
    std::unique_ptr<TModel> copy = factory.CreateModel("AAAAAAAAAA");
    CopyFitParams(*model, *copy);
    const TDesignResult native = RunNativeDesign(*copy, well, schedule, nullptr);
    const std::vector<double> py = RowPressures(*outcome.Result, 3);
    const std::vector<double> cpp = RowPressures(native, 3);
    ASSERT_EQ(py.size(), 3u);
    // Row 1: the first schedule time, before any rate, is the initial pressure
    // (the module's first node lies mintime, 1e-4 h, after it).
    EXPECT_EQ(py[0], 30);
    EXPECT_EQ(outcome.Result->History.Time[1], 0);
    EXPECT_LT(outcome.Result->PeriodPressures[0][0], 30);
    for (int r = 1; r < 3; ++r) {
        // The ends of the periods within the two Laplace inversions' accuracy
        // (0.2 % of the pressure change: Stehfest here, the module's own there).
        EXPECT_NEAR(py[r], cpp[r], 2e-3 * (30 - cpp[r])) << "row " << r + 1;
    }
    EXPECT_LT(cpp[1], 29); // a real drawdown was compared

    // A model the module does not have: no result, the program's message (the
    // module's own text is in the log).
    const TDesignOutcome failed = RunPythonDesign(python, "V___NoSuchModel", false,
                                                  DesignDataPar(schedule), fit, basic, 2, 0, stop);
    EXPECT_FALSE(failed.Result);
    EXPECT_EQ(failed.Error, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(python.LogFileName()).find("模型编码解析错误!"), std::string::npos);
}

} // namespace
} // namespace tavix
