// The design window on the Python road, through the real embedded runner: a
// matched document whose model (the homogeneous reservoir between two parallel
// constant-pressure sides) the Python side designs. The user types the two
// distances and presses 设计; the table shows the initial pressure at the first
// schedule time (no rate has flowed yet) and at each later row the pressure of
// the line source with its skin and its images, summed here; the plots of each
// period measure dt and dp from the period's start.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/design/ParamsEditorForm.h"
#include "tavix/ui/design/WellDesignForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tavix {
namespace {

namespace fs = std::filesystem;

lundertest::TSuiteRunner& Suite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-design-window",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true,
                                           .FailWhenTaken = true});
    return suite;
}

// The reservoir's values the reference reads: the model's and the well data's.
struct TReservoir {
    double k, S, d1, d2, pi; // um2, -, m, m, MPa
    double h, phi, mu, ct, B, rw;
};

double E1(double x) {
    return -std::expint(-x);
}

// The pressure drop (MPa) at t hours after the first schedule time: per rate
// step dq at T, 1.842e-3 mu B / (k h) dq times the line source at the well with
// its skin, 1/2 E1(rw^2 / (4 a dt)) + S, and its images across the two
// constant-pressure sides y = d1 and y = -d2 (a = 3.6 k / (phi mu ct), m2/h):
// of sign + at y = 2 n L and of sign - at y = 2 n L + 2 d1, L = d1 + d2. The
// storage (1e-5 m3/MPa) has long ended at the rows' times.
double Drop(const TReservoir& r, const std::vector<TScheduleRow>& rows, double t) {
    const double a = 3.6 * r.k / (r.phi * r.mu * r.ct);
    const double L = r.d1 + r.d2;
    double sum = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double dt = t - rows[i - 1].Time;
        if (dt <= 0) {
            continue;
        }
        const double dq = rows[i].Rate - (i >= 2 ? rows[i - 1].Rate : 0.0);
        const auto source = [&](double distance) {
            return 0.5 * E1(distance * distance / (4 * a * dt));
        };
        double unit = source(r.rw) + r.S;
        for (int n = -40; n <= 40; ++n) {
            if (n != 0) {
                unit += source(std::fabs(2 * n * L));
            }
            unit -= source(std::fabs(2 * n * L + 2 * r.d1));
        }
        sum += dq * unit;
    }
    return 1.842e-3 * r.mu * r.B / (r.k * r.h) * sum;
}

TEST(WellDesignPythonWindow, FirstRowIsTheInitialPressureAndThePeriodsStartAtTheirStart) {
    TEmbeddedPythonRunner& embedded = Suite().Runner();
    ASSERT_TRUE(embedded.IsLoaded());
    lundertest::TBorrowedRunner borrowed(embedded);
    TdmModel python(borrowed, Suite().Config().LogFileName);
    ASSERT_TRUE(python.PythonLoaded());
    ASSERT_EQ(TdmModel::Instance(), &python);

    test::TApplicationUser app;
    test::TTempDir folder;
    TdmMain main(test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", folder.Path()));
    TModelFactory factory;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& c) {
        return factory.CreateModel(code, c);
    };
    WriteDemoDocument(session, folder.Path() / "R-1.tavix",
                      {.State = TDemoState::ModelChosen, .ModelCode = "AAAAAAACBA"});
    ASSERT_NE(session.CurrentModel, nullptr);
    ASSERT_FALSE(session.CurrentModel->PythonModelId.empty());

    TWindowRegistry registry;
    RegisterDesignWindows(registry);
    std::unique_ptr<QWidget> made =
        registry.Create("TWellDesignFrm", {nullptr, &session, &main, nullptr});
    std::unique_ptr<TWellDesignFrm> w(dynamic_cast<TWellDesignFrm*>(made.release()));
    ASSERT_NE(w, nullptr);
    std::vector<std::string> said;
    w->ShowMessage = [&said](const std::string&, const std::string& text) { said.push_back(text); };
    std::atomic<int> finished{0};
    w->OnRunFinished = [&finished] { ++finished; };
    w->resize(1366, 605);
    w->show();
    ASSERT_NE(w->ParamsEditor, nullptr);

    // The two distances typed, then 设计.
    TParamItems& params = session.CurrentModel->Params;
    for (const auto& [code, value] : {std::pair{"13.1", "100"}, std::pair{"13.2", "200"}}) {
        const int row = params.IndexOfCode(code);
        ASSERT_GE(row, 0) << code;
        w->ParamsEditor->ValueEdits[static_cast<std::size_t>(row)]->setText(
            QString::fromLatin1(value));
    }
    QTest::mouseClick(w->DesignBtn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, 120000));
    ASSERT_TRUE(w->Design) << (said.empty() ? std::string() : said.back());
    ASSERT_TRUE(w->Design->Python);
    EXPECT_TRUE(said.empty()) << said.front();

    const TWellDataRecord& well = session.AnalysisParams;
    const auto value = [&params](const char* code) { return params.FindByCode(code)->Value; };
    const TReservoir r{value("17.25"), value("17.2"), value("13.1"), value("13.2"),
                       value("17.20"), well.h(),      well.phi(),    well.mu(),
                       well.Ct(),      well.B(),      well.rw()};
    ASSERT_EQ(r.d1, 100);
    ASSERT_EQ(r.d2, 200);
    const std::vector<TScheduleRow> rows = w->Rows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_GT(rows[1].Rate, 0);
    ASSERT_EQ(rows[2].Rate, 0); // a drawdown, then the buildup

    // Row 1, the first schedule time: the initial pressure (the module's first
    // node, 1e-4 h later, is well below it with a storage this small).
    EXPECT_EQ(rows[0].Pressure, r.pi);
    EXPECT_EQ(w->Design->History.Time[1], rows[0].Time);
    EXPECT_EQ(w->Design->History.Value[1], r.pi);
    EXPECT_LT(w->Design->PeriodPressures[0].front(), r.pi - 0.5);
    // The later rows: the superposition of the line source and its images,
    // within the module's Laplace inversion (0.3 % of the drawdown).
    const double drawdown = Drop(r, rows, rows[1].Time);
    ASSERT_GT(drawdown, 1);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].Pressure, r.pi - Drop(r, rows, rows[i].Time), 3e-3 * drawdown)
            << "row " << i + 1;
    }

    // The first period's plots, shown with the design: dt from the period's
    // start and dp from the initial pressure, to the period's end.
    ASSERT_FALSE(w->Plots.Dp.empty());
    EXPECT_NEAR(w->Plots.Dt.back(), rows[1].Time - rows[0].Time, 1e-6);
    EXPECT_NEAR(w->Plots.Dp.back(), drawdown, 3e-3 * drawdown);
    EXPECT_LT(w->Plots.Dt.front(), 1e-3);
    // The buildup, chosen in the period list: dp from the pressure at the
    // shut-in, to 48 h after it.
    w->cbPeriod->setCurrentIndex(1);
    Q_EMIT w->cbPeriod->activated(1);
    ASSERT_FALSE(w->Plots.Dp.empty());
    EXPECT_NEAR(w->Plots.Dt.back(), rows[2].Time - rows[1].Time, 1e-6);
    const double recovered = drawdown - Drop(r, rows, rows[2].Time);
    EXPECT_NEAR(w->Plots.Dp.back(), recovered, 3e-3 * drawdown);
    EXPECT_TRUE(said.empty()) << said.front();
    w->close();
}

} // namespace
} // namespace tavix
