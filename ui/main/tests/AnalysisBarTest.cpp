// The straight-line analysis bar: which plot each plot-kind button shows and
// what a click does (a table), then on the program's main window with a model
// document: the plot goes into the popup chart beside the straight-line window
// (a stand-in registered under its class) and comes back to the plots window,
// one plot at a time, a click with the current segment set but empty is
// undone, and the popup goes with the straight-line window. The results table,
// the report bar and the exports reach what the registry holds.

#include "ProgramFixture.h"

#include "tavix/model/Model.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisBar.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/PopupChartForm.h"
#include "tavix/ui/main/SegmentSelectForm.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <span>

namespace tavix {
namespace {

using A = TPlotKindAction;

TEST(AnalysisBar, PlotKindButtonsAndWhatAClickDoes) {
    ASSERT_EQ(PlotKindButtons().size(), 7u);
    const std::pair<const char*, const char*> plots[] = {
        {"XXT", "SpdBtnXxt"},     {"XXLT", "SpdBtnXxlt"}, {"SXXLT", "SpdBtnSxxlt"},
        {"QMLT", "SpdBtnQmlt"},   {"BDST", "SpdBtnBdst"}, {"SDST", nullptr},
        {"no such plot", nullptr}};
    for (const auto& [plot, name] : plots) {
        const TPlotKindButton* b = PlotKindButtonOfPlotName(plot);
        EXPECT_EQ(b ? b->Name : std::string_view(), name ? std::string_view(name) : "") << plot;
    }
    EXPECT_EQ(PlotKindButtonOfClass("TSLPDChart")->Name, "SpdBtnSlpdt");
    EXPECT_EQ(PlotKindButtonOfClass("TYYCSDSTChart"), nullptr);

    struct TCase {
        TPlotKindState State;
        A Expected;
    };
    const TCase cases[] = {
        {{.LinearWindowOpen = false, .Down = true}, A::Nothing},
        {{.LinearWindowOpen = true, .CurrentSegmentEmpty = true, .Down = true}, A::Undo},
        {{.LinearWindowOpen = true, .CurrentSegmentEmpty = true, .Down = false}, A::Undo},
        {{.LinearWindowOpen = true, .Down = true}, A::ShowInPopup},
        {{.LinearWindowOpen = true, .Down = false, .PlotHasParent = true}, A::HidePopup},
        {{.LinearWindowOpen = true, .Down = false, .PlotHasParent = false}, A::Nothing},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PlotKindClickAction(c.State), c.Expected);

    // At the right edge, centred; left of another window at its top.
    EXPECT_EQ(RightEdgePlace(1000, 700, 630, 506).X, 370);
    EXPECT_EQ(RightEdgePlace(1000, 700, 630, 506).Y, 97);
    EXPECT_EQ(LeftOfPlace(370, 97, 300).X, 70);
    EXPECT_EQ(LeftOfPlace(370, 97, 300).Y, 97);
}

// The straight-line window's stand-in: a panel for the log-log plot, a widget
// in its place.
class TLinearStandIn : public TSingleDocumentFrm {
public:
    TLinearStandIn() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("pnlMain"));
        auto* inner = new QVBoxLayout(panel);
        inner->setContentsMargins(0, 0, 0, 0);
        auto* plot = new QWidget(panel);
        plot->setObjectName(QStringLiteral("LogLogStandIn"));
        inner->addWidget(plot);
        layout->addWidget(panel);
    }
};

// The results table's stand-in: counts its refills.
class TResultsStandIn : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE void FillResultTree() { ++Fills; }
    int Fills = 0;
};

struct TBarFixture {
    TBarFixture() {
        const auto file = test::WriteDemo(p.Folder.Path() / "docs" / "A-1.tavix",
                                          {.State = TDemoState::ModelChosen});
        p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        Windows.Register("TLinearAnalyseFrm",
                         [](const TWindowContext&) { return std::make_unique<TLinearStandIn>(); });
        Windows.Register("TResultOtherViewFrm", [this](const TWindowContext&) {
            auto w = std::make_unique<TResultsStandIn>();
            Results = w.get();
            return w;
        });
        p.Window->SetWindowRegistry(Windows);
    }
    QAction* Button(const char* name) { return p.Window->Action(name); }
    // The straight-line window opened on a 1366x768 screen, maximised in the
    // analysis area as the program opens it: its log-log plot's stand-in
    // (nullptr if the window or its plot did not open).
    QWidget* LinearPlotOnA1366Screen() {
        p.Window->resize(1366, 768);
        p.Window->show();
        QApplication::processEvents();
        QWidget* linear = p.Window->OpenWindow("TLinearAnalyseFrm");
        if (linear == nullptr)
            return nullptr;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(linear->parentWidget()))
            sub->showMaximized();
        QApplication::processEvents();
        return linear->findChild<QWidget*>(QStringLiteral("LogLogStandIn"));
    }
    TChartSeriesManager& Charts() {
        return dynamic_cast<TChartSeriesManager&>(p.Window->AnalysisCharts());
    }

    test::TProgram p;
    TWindowRegistry Windows;
    QPointer<TResultsStandIn> Results;
};

// On the scenarios' 1366x768 screen the popup opened over the right half of
// the straight-line window's log-log plot: the plot now ends where the popup
// begins, and takes the whole width again when the popup goes.
TEST(AnalysisBar, TheLogLogPlotEndsWhereThePopupBegins) {
    TBarFixture f;
    QWidget* plot = f.LinearPlotOnA1366Screen();
    ASSERT_NE(plot, nullptr);
    const auto right = [&] {
        QApplication::processEvents();
        return plot->mapToGlobal(QPoint(plot->width(), 0)).x();
    };
    const int whole = right();
    f.Button("SpdBtnBdst")->setChecked(true);
    TPopupChartFrm* popup = f.p.Window->PopupChartForm();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    const QRect area = f.p.Window->MdiArea()->geometry();
    EXPECT_LE(popup->width(), area.width() / 2 + 1);
    // Centred on the area as it is on the screen (its corner was once mapped by
    // the main window, which put it the menu bar's height too high); the frame
    // may take a few pixels on either side.
    const QRect onScreen(f.p.Window->MdiArea()->mapToGlobal(QPoint(0, 0)),
                         f.p.Window->MdiArea()->size());
    const int above = popup->frameGeometry().top() - onScreen.top();
    const int below = onScreen.bottom() - popup->frameGeometry().bottom();
    EXPECT_GE(above, 0);
    EXPECT_LE(std::abs(above - below), 4) << above << " above, " << below << " below";
    EXPECT_LE(right(), popup->frameGeometry().left() + 1);
    EXPECT_LT(right(), whole);

    // The results table beside the popup covers neither plot: it takes the
    // area's left edge and the log-log plot starts after it (placed left of the
    // popup it lay over the log-log plot), and gives the room back when it goes.
    const auto left = [&] {
        QApplication::processEvents();
        return plot->mapToGlobal(QPoint(0, 0)).x();
    };
    const int start = left();
    f.Button("btn5")->setChecked(true);
    ASSERT_NE(f.Results, nullptr);
    f.Results->setMinimumSize(290, 270); // the real table's size
    f.Results->resize(290, 480);
    f.Button("btn5")->setChecked(false);
    f.Button("btn5")->setChecked(true);
    ASSERT_TRUE(f.Results->isVisible());
    const QRect table = f.Results->frameGeometry();
    EXPECT_FALSE(table.intersects(popup->frameGeometry()));
    EXPECT_GE(left(), table.right());
    EXPECT_LE(right(), popup->frameGeometry().left() + 1);
    EXPECT_GT(right() - left(), 200); // the plot still readable between them
    EXPECT_TRUE(QRect(f.p.Window->mapToGlobal(QPoint(0, 0)), f.p.Window->size()).contains(table));
    f.Button("btn5")->setChecked(false);
    EXPECT_EQ(left(), start);

    f.Button("SpdBtnBdst")->setChecked(false);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(right(), whole);
}

// Without the popup the results table opened at the analysis area's right
// edge, over the straight-line window's log-log plot: it now takes the area's
// left edge, the plot starts after it, and gets its room back when it goes.
TEST(AnalysisBar, TheResultsTableWithoutThePopupCoversNoPlot) {
    TBarFixture f;
    QWidget* plot = f.LinearPlotOnA1366Screen();
    ASSERT_NE(plot, nullptr);
    const auto span = [&] {
        QApplication::processEvents();
        return QRect(plot->mapToGlobal(QPoint(0, 0)), plot->size());
    };
    const QRect whole = span();
    f.Button("btn5")->setChecked(true);
    ASSERT_NE(f.Results, nullptr);
    f.Results->setMinimumSize(290, 270); // the real table's size
    f.Results->resize(290, 480);
    f.Button("btn5")->setChecked(false);
    f.Button("btn5")->setChecked(true);
    ASSERT_TRUE(f.Results->isVisible());
    EXPECT_EQ(f.p.Window->PopupChartForm(), nullptr);
    const QRect table = f.Results->frameGeometry();
    const QRect shown = span();
    EXPECT_FALSE(table.intersects(shown)) << "the table lies over the log-log plot";
    EXPECT_EQ(shown.right(), whole.right());
    EXPECT_GT(shown.width(), whole.width() / 2); // the plot still readable
    const QRect area(f.p.Window->mapToGlobal(f.p.Window->MdiArea()->geometry().topLeft()),
                     f.p.Window->MdiArea()->size());
    EXPECT_TRUE(area.contains(table.topLeft()));
    EXPECT_TRUE(QRect(f.p.Window->mapToGlobal(QPoint(0, 0)), f.p.Window->size()).contains(table));
    // A floating window over the main window, never kept over every window:
    // the dialogs opened after it cover it.
    EXPECT_TRUE(f.Results->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(f.Results->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    TPopupChartFrm popup(f.p.Window.get());
    EXPECT_FALSE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    f.Button("btn5")->setChecked(false);
    EXPECT_EQ(span(), whole);
}

// An analysis window that maximises itself in the area as it shows (the
// short-term and slug-test windows do), with a widget for its plots.
class TMaximisingStandIn : public TSingleDocumentFrm {
public:
    TMaximisingStandIn() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* plots = new QWidget(this);
        plots->setObjectName(QStringLiteral("PlotsStandIn"));
        layout->addWidget(plots);
    }

protected:
    void showEvent(QShowEvent* event) override {
        TSingleDocumentFrm::showEvent(event);
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMaximized();
    }
};

// Without the straight-line window the results table lay over the plots
// window (the straight-line window closed with the table open) or over a
// maximised analysis window (the short-term analysis opened with the table
// open, or the table opened over it): the window now starts where the table
// ends, and takes the whole area again when the table goes.
TEST(AnalysisBar, WithoutTheStraightLineWindowTheResultsTableCoversNoPlot) {
    TBarFixture f;
    f.Windows.Register("TShortAnalysisFrm", [](const TWindowContext&) {
        return std::make_unique<TMaximisingStandIn>();
    });
    f.p.Window->SetWindowRegistry(f.Windows);
    test::TModalWatcher boxes;
    f.p.Window->resize(1366, 768);
    f.p.Window->show();
    QApplication::processEvents();
    TAnalysisPlotsFrm* plotsWindow = f.p.Window->AnalysisPlots();
    ASSERT_NE(plotsWindow, nullptr);
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto globalRect = [](const QWidget* w) {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    // The plots of the plots window as they are seen.
    const auto shownPlots = [&] {
        settle();
        std::vector<QRect> shown;
        for (const TBaseChart* chart : plotsWindow->findChildren<TBaseChart*>())
            if (chart->isVisible())
                shown.push_back(globalRect(chart));
        return shown;
    };
    const auto table = [&] {
        settle();
        return f.Results->frameGeometry();
    };
    // The table opened beside the straight-line window (its command shows the
    // bar with the table's button), then that window closed.
    ASSERT_TRUE(f.p.Window->RunCommand("actLinearAnalyse"));
    QWidget* linear = f.p.Window->AnalysisWindowOfClass("TLinearAnalyseFrm");
    ASSERT_NE(linear, nullptr);
    const std::vector<QRect> whole = shownPlots();
    ASSERT_FALSE(whole.empty());
    auto* linearFrame = qobject_cast<QMdiSubWindow*>(linear->parentWidget());
    ASSERT_NE(linearFrame, nullptr);
    linearFrame->showMaximized();
    f.Button("btn5")->setChecked(true);
    ASSERT_NE(f.Results, nullptr);
    f.Results->setMinimumSize(290, 270); // the real table's size
    f.Results->resize(290, 480);
    f.Button("btn5")->setChecked(false);
    f.Button("btn5")->setChecked(true);
    linearFrame->close();
    settle();
    ASSERT_EQ(f.p.Window->AnalysisWindowOfClass("TLinearAnalyseFrm"), nullptr);
    ASSERT_TRUE(f.Results->isVisible());
    for (const QRect& plot : shownPlots()) {
        EXPECT_FALSE(plot.intersects(table())) << "the table lies over a plot of the plots window";
        EXPECT_GT(plot.width(), 150); // still readable
    }

    // A maximised analysis window opened with the table open, through its command.
    ASSERT_TRUE(f.p.Window->RunCommand("actShortAnalyse"));
    QWidget* shortWindow = f.p.Window->AnalysisWindowOfClass("TShortAnalysisFrm");
    ASSERT_NE(shortWindow, nullptr) << (boxes.Seen.empty() ? "" : boxes.Seen.front());
    auto* shortPlots = shortWindow->findChild<QWidget*>(QStringLiteral("PlotsStandIn"));
    ASSERT_TRUE(f.Results->isVisible());
    settle();
    const QRect area = globalRect(f.p.Window->MdiArea());
    EXPECT_FALSE(globalRect(shortPlots).intersects(table())) << "the table lies over its plots";
    EXPECT_GT(globalRect(shortPlots).width(), area.width() / 2 - 10);
    // In the area's corner, not over the tool bars above it.
    EXPECT_EQ(table().topLeft(), area.topLeft());

    // The table goes: the window and the plots window have the whole area back;
    // opened again over the maximised window, it covers no plot either.
    f.Button("btn5")->setChecked(false);
    settle();
    EXPECT_EQ(globalRect(shortPlots).left(), globalRect(shortWindow).left());
    EXPECT_EQ(shownPlots(), whole);
    f.Button("btn5")->setChecked(true);
    ASSERT_TRUE(f.Results->isVisible());
    EXPECT_FALSE(globalRect(shortPlots).intersects(table()));
    for (const QRect& plot : shownPlots())
        EXPECT_FALSE(plot.intersects(table()));
}

TEST(AnalysisBar, PlotButtonsShowTheirPlotInThePopupBesideTheStraightLineWindow) {
    TBarFixture f;
    TChartSeriesManager& m = f.Charts();
    TAnalysisPlotsFrm* plots = f.p.Window->AnalysisPlots();
    ASSERT_NE(plots, nullptr);
    for (const TPlotKindButton& b : PlotKindButtons())
        EXPECT_FALSE(f.Button(std::string(b.Name).c_str())->isVisible()) << b.Name;
    EXPECT_TRUE(f.Button("SpdBtnSdstShow")->isChecked());

    // Without the straight-line window nothing happens.
    f.Button("SpdBtnBdst")->setChecked(true);
    EXPECT_EQ(f.p.Window->PopupChartForm(), nullptr);
    f.Button("SpdBtnBdst")->setChecked(false);

    QWidget* linear = f.p.Window->OpenWindow("TLinearAnalyseFrm");
    ASSERT_NE(linear, nullptr);
    f.Button("SpdBtnBdst")->setChecked(true);
    TPopupChartFrm* popup = f.p.Window->PopupChartForm();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Chart(), m.SemilogChart());
    EXPECT_EQ(m.SemilogChart()->parentWidget(), popup->pnlMain);

    // Another plot takes its place; the first goes back to the plots window.
    f.Button("SpdBtnXxt")->setChecked(true);
    EXPECT_FALSE(f.Button("SpdBtnBdst")->isChecked());
    EXPECT_EQ(popup->Chart(), m.CartesianChart());
    EXPECT_EQ(m.SemilogChart()->parentWidget(), plots);
    f.Button("SpdBtnXxt")->setChecked(false);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(m.CartesianChart()->parentWidget(), plots);

    // The log-log switch shows and hides the window's log-log panel.
    QWidget* panel = linear->findChild<QWidget*>(QStringLiteral("pnlMain"));
    f.Button("SpdBtnSdstShow")->setChecked(false);
    EXPECT_TRUE(panel->isHidden());
    f.Button("SpdBtnSdstShow")->setChecked(true);
    EXPECT_FALSE(panel->isHidden());

    // A current segment set but empty: the click is undone, the switch too.
    TFlowSegment& segment = f.p.Session().CurrentModel->FlowSegments.GetItem(
        f.p.Session().CurrentModel->FlowSegments.CurrentIndex);
    segment.StartDotNum = segment.EndDotNum = 3;
    f.Button("SpdBtnBdst")->setChecked(true);
    EXPECT_FALSE(f.Button("SpdBtnBdst")->isChecked());
    EXPECT_FALSE(popup->isVisible());
    f.Button("SpdBtnSdstShow")->setChecked(false);
    EXPECT_TRUE(f.Button("SpdBtnSdstShow")->isChecked());
    segment.StartDotNum = segment.EndDotNum = -1;

    // The straight-line window shows its segment's plot by name; closing it
    // takes the popup with it and releases the button.
    f.p.Window->ShowPlotByName("XXLT");
    EXPECT_TRUE(f.Button("SpdBtnXxlt")->isChecked());
    EXPECT_EQ(popup->Chart(), m.LinearChart());
    qobject_cast<QMdiSubWindow*>(linear->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(f.Button("SpdBtnXxlt")->isChecked());
    EXPECT_EQ(m.LinearChart()->parentWidget(), nullptr);
}

TEST(AnalysisBar, ResultsTableReportBarAndExportsReachTheRegistry) {
    TBarFixture f;
    // The results table: made once, shown while btn5 is down; its own hiding
    // releases the button.
    f.Button("btn5")->setChecked(true);
    TResultsStandIn* results = f.Results;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->parentWidget(), f.p.Window.get());
    // Drawing the segments refills the table shown.
    f.Charts().DrawFlowSegments();
    EXPECT_EQ(results->Fills, 1);
    EXPECT_TRUE(results->isVisible());
    results->hide();
    EXPECT_FALSE(f.Button("btn5")->isChecked());
    f.Button("btn5")->setChecked(true);
    EXPECT_TRUE(results->isVisible());
    f.Button("btn5")->setChecked(false);
    EXPECT_FALSE(results->isVisible());

    // The report bar's save button presses the report window's two buttons in order.
    std::vector<std::string> pressed;
    f.Windows.Register("TS_ReportFrm", [&pressed](const TWindowContext&) {
        auto w = std::make_unique<TSingleDocumentFrm>();
        auto* layout = new QVBoxLayout(w.get());
        for (const char* name : {"SaveStateBtn", "SaveDefaultBtn"}) {
            auto* b = new QPushButton(w.get());
            b->setObjectName(QString::fromLatin1(name));
            QObject::connect(b, &QPushButton::clicked,
                             [&pressed, name] { pressed.push_back(name); });
            layout->addWidget(b);
        }
        return w;
    });
    f.Button("SpeedButton33")->trigger();
    EXPECT_TRUE(pressed.empty()) << "no report window";
    ASSERT_NE(f.p.Window->OpenWindow("TS_ReportFrm"), nullptr);
    f.Button("SpeedButton33")->trigger();
    EXPECT_EQ(pressed, (std::vector<std::string>{"SaveDefaultBtn", "SaveStateBtn"}));

    // The hidden export buttons run the operations of their names.
    std::vector<std::string> runs;
    for (const char* name : {"ExportAnalysisData", "ExportModelCurve"})
        f.Windows.RegisterOperation(name, [&runs, name](const TWindowContext& c) {
            EXPECT_NE(c.Session, nullptr);
            runs.push_back(name);
        });
    EXPECT_FALSE(f.Button("ASDataExportBtn")->isVisible());
    EXPECT_FALSE(f.Button("SpeedButton32")->isVisible());
    f.Button("ASDataExportBtn")->trigger();
    f.Button("SpeedButton32")->trigger();
    EXPECT_EQ(runs, (std::vector<std::string>{"ExportAnalysisData", "ExportModelCurve"}));

    // The matching bar's results table runs modally.
    int shown = 0;
    f.Windows.Register("TResultViewFrm", [&shown](const TWindowContext&) {
        auto w = std::make_unique<QDialog>();
        QTimer::singleShot(0, w.get(), [d = w.get(), &shown] {
            ++shown;
            d->reject();
        });
        return w;
    });
    f.Button("btn4")->trigger();
    EXPECT_EQ(shown, 1);
}

TEST(AnalysisBar, SegmentDialogChoosesTheCurrentSegmentAndShowsItsPlot) {
    EXPECT_TRUE(SegmentChoiceOf(nullptr, false).Names.empty());
    EXPECT_EQ(SegmentChoiceOf(nullptr, false).Current, -1);

    TBarFixture f;
    TModel& model = *f.p.Session().CurrentModel;
    const int count = model.FlowSegments.Count();
    ASSERT_GE(count, 2);
    // The segment whose plot has a button (not the log-log plot).
    int other = -1;
    for (int i = 0; i < count && other < 0; ++i)
        if (i != model.FlowSegments.CurrentIndex &&
            PlotKindButtonOfPlotName(model.FlowSegments.GetItem(i).ChartName))
            other = i;
    ASSERT_GE(other, 0);
    EXPECT_EQ(SegmentChoiceOf(&model, true).Enabled, false);

    f.p.Window->OpenWindow("TLinearAnalyseFrm");
    {
        TSegmentSelectFrm dialog(&f.p.Session(), f.p.Window.get(), false, f.p.Window.get());
        ASSERT_EQ(static_cast<int>(dialog.Items.size()), count);
        EXPECT_TRUE(
            dialog.Items[static_cast<size_t>(model.FlowSegments.CurrentIndex)]->isChecked());
        EXPECT_TRUE(dialog.SegmentSelectRad->isEnabled());
        dialog.Items[static_cast<size_t>(other)]->click();
        EXPECT_EQ(model.FlowSegments.CurrentIndex, other);
        const TPlotKindButton* b =
            PlotKindButtonOfPlotName(model.FlowSegments.GetItem(other).ChartName);
        EXPECT_TRUE(f.Button(std::string(b->Name).c_str())->isChecked());
        ASSERT_NE(f.p.Window->PopupChartForm(), nullptr);
        EXPECT_EQ(f.p.Window->PopupChartForm()->Chart()->ChartClassName(), b->ChartClass);
        // "取消" keeps the choice; "确定" marks the document changed.
        f.p.Session().SetModified(false);
        dialog.cancel->click();
        EXPECT_FALSE(f.p.Session().IsModified());
        dialog.ok->click();
        EXPECT_TRUE(f.p.Session().IsModified());
        // The choices are the model's segment names, in the language already.
        std::set<std::string> segmentNames;
        for (size_t i = 0; i < dialog.Items.size(); ++i) {
            segmentNames.insert("SegmentItem" + std::to_string(i + 1));
        }
        test::ExpectFormTextsInBothLanguages(&dialog, segmentNames, test::ProgramData);
        test::ExpectFormTextsInBothLanguages(f.p.Window->PopupChartForm(), {}, test::ProgramData);
    }
    // An empty current segment locks the choice.
    TSegmentSelectFrm locked(&f.p.Session(), f.p.Window.get(), true);
    EXPECT_FALSE(locked.SegmentSelectRad->isEnabled());
}

// A member's segments and whether it keeps the pseudo-radial one.
struct TSegmentMember {
    const char* Code;
    bool Radial;
};

// For each language and member: a document saved with the pseudo-radial segment
// current (the fourth) opens on it where the member keeps it, else on the
// first; the dialog of "流动段定义" offers wellbore storage, bilinear and linear
// flow, then pseudo-radial flow where the member keeps it, with the current
// one checked.
void ExpectSegmentsOffered(std::span<const TSegmentMember> members) {
    const struct {
        std::string Language;
        std::vector<std::string> Linear;
        std::string Radial;
    } languages[] = {
        {"chinese", {"井筒储存段", "双线性流段", "裂缝线性流段"}, "拟径向流段"},
        {"english",
         {"Wellbore storage", "Bilinear flow", "Fracture linear flow"},
         "Pseudo-radial flow"},
    };
    for (const auto& [language, linear, radial] : languages) {
        SCOPED_TRACE(language);
        test::TProgram p;
        p.Window->LanguageMenu_Click(language);
        for (const auto& member : members) {
            SCOPED_TRACE(member.Code);
            const auto file =
                test::WriteDemo(p.Folder.Path() / "docs" / (std::string(member.Code) + ".tavix"),
                                {.State = TDemoState::ModelChosen,
                                 .ModelCode = member.Code,
                                 .ModelDefaults = true});
            {
                TDocumentSession plain; // the stored state as it is
                plain.Open(file);
                plain.CurrentState.CurrentSegmId = 3;
                plain.SetModified(true);
                plain.Save();
                plain.Close();
            }
            ASSERT_TRUE(p.Window->Commands().New());
            p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
            QApplication::processEvents();
            ASSERT_NE(p.Session().CurrentModel, nullptr);
            ASSERT_EQ(p.Session().CurrentModel->ModelCode, member.Code);
            const int current = member.Radial ? 3 : 0;
            EXPECT_EQ(p.Session().CurrentModel->FlowSegments.CurrentIndex, current);

            std::vector<std::string> offered;
            int checked = -1;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TSegmentSelectFrm*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                for (size_t i = 0; i < dialog->Items.size(); ++i) {
                    offered.push_back(dialog->Items[i]->text().toStdString());
                    if (dialog->Items[i]->isChecked())
                        checked = static_cast<int>(i);
                }
                dialog->cancel->click();
            });
            p.Window->Action("SpdBtnXxhg")->trigger();
            std::vector<std::string> names = linear;
            if (member.Radial)
                names.push_back(radial);
            EXPECT_EQ(offered, names);
            EXPECT_EQ(checked, current);
        }
    }
}

// The segments the bilinear fractures offer: no pseudo-radial segment (their
// late flow stays the formation's linear flow into a fracture of infinite
// extent, single or dual porosity or with adsorption, with any storage and with
// the pressure-sensitive transform). The fracture in a dual-porosity reservoir
// of TModel1219, whose segment solution turns pseudo-radial, keeps the segment
// and the document's choice of it.
TEST(AnalysisBar, TheBilinearFracturesOfferNoPseudoRadialSegment) {
    const TSegmentMember members[] = {
        {"AAAAAMAAAA", false}, // TModel1217, single porosity
        {"AAAABMAAAA", false}, // TModel1237, F-type storage
        {"AAAACMAAAA", false}, // TModel1257, H-type storage
        {"AAAAAMBAAA", false}, // TModel1218, dual porosity
        {"AAAABMBAAA", false}, // TModel1238
        {"AAAACMBAAA", false}, // TModel1258
        {"AAAAAKBAAA", false}, // TModel1213, dual porosity, pressure-sensitive
        {"AAAABKBAAA", false}, // TModel1233
        {"AAAACKBAAA", false}, // TModel1253
        {"AAAEAIAAAA", false}, // TModel1214, single porosity, pressure-sensitive
        {"AAAEBIAAAA", false}, // TModel1234
        {"AAAECIAAAA", false}, // TModel1254
        {"AAAAANAAAA", false}, // TModel1220, adsorption
        {"AAAABNAAAA", false}, // TModel1240
        {"AAAACNAAAA", false}, // TModel1260
        {"AAAAABBAAA", true},  // TModel1219, the segment solution on s f(s)
    };
    ExpectSegmentsOffered(members);
}

// The segments the trilinear fractures offer: wellbore storage, bilinear flow
// and the fracture's own linear flow (seen early where the fracture stores
// fluid, eta above 0), and no pseudo-radial segment: their late flow stays
// bilinear, the formation beyond the fracture's strip feeding it linearly, in
// a single- or dual-porosity formation or one with adsorption, with any storage
// and with the pressure-sensitive transform.
TEST(AnalysisBar, TheTrilinearFracturesOfferNoPseudoRadialSegment) {
    const TSegmentMember members[] = {
        {"AAAEAJAAAA", false}, // TModel1215, single porosity, pressure-sensitive
        {"AAAEBJAAAA", false}, // TModel1235, F-type storage
        {"AAAECJAAAA", false}, // TModel1255, H-type storage
        {"AAAAALBAAA", false}, // TModel1216, dual porosity, pressure-sensitive
        {"AAAABLBAAA", false}, // TModel1236
        {"AAAACLBAAA", false}, // TModel1256
        {"AAAAAOAAAA", false}, // TModel1221, adsorption
        {"AAAABOAAAA", false}, // TModel1241
        {"AAAACOAAAA", false}, // TModel1261
    };
    ExpectSegmentsOffered(members);
}

} // namespace
} // namespace tavix

#include "AnalysisBarTest.moc"
