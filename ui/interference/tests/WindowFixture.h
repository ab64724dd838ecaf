#pragma once
// The window tests' surroundings: a demonstration document of the pulse or the
// interference test with its well record loaded, the main data module on the
// program data, and a window of the registry shown with its messages recorded.

#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/WellData.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/interference/HistoryChart.h"
#include "tavix/ui/interference/InterferenceWindows.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

namespace tavix::test {

struct TWindowFixture {
    explicit TWindowFixture(TDemoTest test) {
        Main = std::make_unique<TdmMain>(
            TestProgramFolders(std::filesystem::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "demo.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = test});
        // The demonstration tests' observation well stands 200 m away.
        if (TParam* r = Session.DataManager()->BaseData.BaseParams.FindByCode("1.22")) {
            r->Value = 200;
        }
        LoadBaseParamsIntoWellData(Session.DataManager(), 0, Session.AnalysisParams);
    }
    ~TWindowFixture() { Session.Close(); }

    template <class T>
    std::unique_ptr<T> Open(const char* className) {
        TWindowRegistry registry;
        RegisterInterferenceWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create(className, {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<T> w(dynamic_cast<T*>(made.release()));
        EXPECT_NE(w, nullptr);
        w->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        w->resize(1200, 800);
        w->show();
        return w;
    }
    MultiphaseFlowDataRecord& Saved() { return Session.DataManager()->BaseData.MultiphaseSettings; }

    TApplicationUser App;
    TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
};

// A mouse event at a position in widget coordinates (fractions kept).
inline void SendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, target->mapToGlobal(at),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// The widget position of the pressure sample at time t (the sample nearest in time).
inline QPoint SamplePixel(THistoryChart& chart, double t) {
    const QCPGraph& g = *chart.Pressure;
    chart.replot();
    auto it = g.data()->findBegin(t, false);
    if (it != g.data()->constBegin() && it != g.data()->constEnd() &&
        std::abs((it - 1)->key - t) < std::abs(it->key - t)) {
        --it;
    }
    EXPECT_NEAR(it->key, t, 0.051);
    return QPoint(qRound(chart.xAxis->coordToPixel(it->key)),
                  qRound(chart.yAxis->coordToPixel(it->value)));
}

} // namespace tavix::test
