// The manual matching window on a numerical member whose curves the Python
// side solves, through the real embedded interpreter and the repository's
// modules, as the program makes the model: on the demonstration drawdown and
// buildup (the line source with skin 2, independent of the model) the skin
// family is drawn, its best curve is the generating skin's and the fine tune
// redraws it.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h).

#include "EmbeddedRunnerTestSupport.h"
#include "SeriesManagerTestSupport.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/model/ModelTable.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <string>
#include <vector>

namespace tavix {
namespace {

using namespace tavix::lundertest;

TSuiteRunner& Gastrel() {
    static TSuiteRunner suite({.FolderPrefix = "tavix-numerical-family",
                               .ModuleRoots = RepositoryModuleRoots(false),
                               .MakeLogFolder = true});
    return suite;
}

class NumericalFamily : public test::TSeriesManagerTest {};

TEST_F(NumericalFamily, LowVelocityMemberDrawsPicksTheGeneratingSkinAndDrags) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Gastrel());
    TBorrowedRunner borrowed(*runner);
    TdmModel bridge(borrowed, Gastrel().Config().LogFileName);
    // The program's factory: the model made with the Python bridge.
    Session.ModelFactory = [this, &bridge](const std::string& code, const TModelCreation& m) {
        TModelCreation creation = m;
        creation.Python = &bridge;
        return Factory.CreateModel(code, creation);
    };
    for (const TDemoTest test : {TDemoTest::Drawdown, TDemoTest::Buildup}) {
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = test;
        spec.ModelCode = std::string(FindModelTableClass("TModel4203")->Code);
        Open(spec);
        UseCoordinate(1);
        Manager->LogLogChart()->xAxis->setRange(0.01, 100);
        // The threshold next to nothing (the record has none), every other
        // value on its bound moved inside, as the window asks.
        for (auto& p : Model().Params) {
            const double fraction = p->Code == "60.34" ? 1e-6 : 0.01;
            if (p->Code == "60.34" || !(p->Value > p->MinValue && p->Value < p->MaxValue))
                p->Value = p->MinValue + fraction * (p->MaxValue - p->MinValue);
        }
        TSimulateAnalyseFrm w(*Manager);
        std::vector<std::string> messages;
        w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        w.AskKeep = [](const std::string&) { return false; };
        int skin = -1;
        for (std::size_t i = 0; i < w.Matching()->Params().size(); ++i)
            if (w.Matching()->Params()[i].Symbol == "S")
                skin = static_cast<int>(i);
        ASSERT_GE(skin, 0);
        w.ChooseParam(skin);
        w.MinEdt->setText("0");
        Q_EMIT w.MinEdt->editingFinished();
        w.MaxEdt->setText("4");
        Q_EMIT w.MaxEdt->editingFinished();
        w.SeriesCountEdt->setValue(5);
        w.btnBest->click();
        ASSERT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(w.Matching()->Selected, 3) << "the skin of 2 the record was made with";
        ASSERT_GE(w.Matching()->Selected, 1);
        EXPECT_GT(w.PressureCurve(w.Matching()->Selected)->dataCount(), 90);
        // The drag: a step of the spin button redraws the picked curve.
        const auto before = w.PressureCurve(w.Matching()->Selected)->data()->at(50)->value;
        w.SpinBtn->setValue(w.SpinBtn->value() + 0.5);
        const auto after = w.PressureCurve(w.Matching()->Selected)->data()->at(50)->value;
        EXPECT_TRUE(std::isfinite(after));
        EXPECT_GT(after, before) << "a larger skin, a larger pressure change";
        EXPECT_TRUE(messages.empty());
        w.close();
    }
}

} // namespace
} // namespace tavix
