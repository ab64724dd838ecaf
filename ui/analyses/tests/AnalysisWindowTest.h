#pragma once
// What the analysis windows' widget tests share: a window made through the
// registrations the main window uses, its message box writing into a list, and
// a click on a plot at an abscissa.

#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavix::test {

template <class W>
std::unique_ptr<W> MakeAnalysisWindow(const char* name, TDocumentSession& session, TdmMain* dm,
                                      std::vector<std::string>& messages) {
    TWindowRegistry registry;
    RegisterAnalysisWindows(registry);
    std::unique_ptr<QWidget> made = registry.Create(name, {nullptr, &session, dm, nullptr});
    std::unique_ptr<W> w(dynamic_cast<W*>(made.release()));
    EXPECT_NE(w, nullptr);
    if (w)
        w->ShowMessage = [&messages](const std::string& text) { messages.push_back(text); };
    return w;
}

// A left click half-way up the plot at the abscissa x.
inline void ClickPlotAt(QCustomPlot& chart, double x) {
    const QPoint at(static_cast<int>(chart.xAxis->coordToPixel(x)), chart.axisRect()->center().y());
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace tavix::test
