#include "tavix/ui/analyses/LinearAnalyseForm.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

namespace tavix {

namespace {

// What the straight-line window changes in the document: each flow segment's
// plot and points and the results of its lines, as text.
std::string SegmentsFingerprint(const TModel* model) {
    if (!model)
        return {};
    std::string out;
    const auto number = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", x);
        return std::string(text);
    };
    const auto params = [&](const TParamItems* items) {
        if (!items)
            return;
        for (int k = 0; k < items->Count(); ++k) {
            const TParam& p = items->GetItem(k);
            out += std::to_string(p.Selected) + ":" + number(p.Value) + ",";
        }
    };
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& seg = model->FlowSegments.GetItem(i);
        out += seg.ChartName + ";" + std::to_string(seg.Calced) + ";" +
               std::to_string(seg.StartDotNum) + ";" + std::to_string(seg.EndDotNum) + ";";
        params(seg.LineParams.get());
        params(seg.ResultParams.get());
        out += "|";
    }
    params(&model->ResultParams);
    return out;
}

} // namespace

TLinearAnalyseFrm::TLinearAnalyseFrm(TChartSeriesManager& charts, IMainWindow* main,
                                     QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts), Main_(main) {
    setObjectName(QStringLiteral("LinearAnalyseFrm"));
    setWindowTitle(QStringLiteral("直线分析"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QVBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain);
    charts.Session().CurrentState.CurrentFrmName = "TLinearAnalyseFrm";
    if (Main_)
        Main_->Analysis().CurrentAnalysisMethod = 1;
    if (TYYCSDSTChart* logLog = Borrowed_.TakeLogLog(pnlMain, layout))
        logLog->ApplyFontSizes();
    // Opening the window changes nothing of the user's: the segments' results
    // and pictures stored again are those the document holds already, so its
    // changed state stays as it was.
    const bool modified = charts.Session().IsModified();
    charts.ValidateFlowSegments();
    charts.DrawFlowSegments();
    charts.SaveSegmentResults();
    DrawModelCurves();
    charts.Session().SetModified(modified);
    SegmentsAtOpen_ = SegmentsFingerprint(charts.Session().CurrentModel.get());
}

void TLinearAnalyseFrm::DrawModelCurves() {
    // The lines are read beside the model: its curves (the match, or the values
    // typed in) on the log-log plot and on the specialised plots' own clock.
    TChartSeriesManager& charts = Borrowed_.Charts();
    if (!charts.Session().CurrentModel)
        return;
    charts.DrawModelCurvesLogLog(false);
    charts.DrawSpecialisedModelCurves(); // raises the log-log curves too
    charts.SetModelCurvesShown(true);
    charts.UpdateModelCurveVisibility();
}

TLinearAnalyseFrm::~TLinearAnalyseFrm() {
    TakeApart();
}

void TLinearAnalyseFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (Shown_)
        return;
    Shown_ = true;
    // The plot of the current flow segment beside the window, in the main
    // window's popup chart. Showing it redraws the segments, which changes
    // nothing of the user's.
    TDocumentSession& session = Borrowed_.Charts().Session();
    const bool modified = session.IsModified();
    const TModel* model = session.CurrentModel.get();
    const int current = model ? model->FlowSegments.CurrentIndex : -1;
    if (Main_ && current >= 0 && current < model->FlowSegments.Count())
        Main_->ShowPlotByName(model->FlowSegments.GetItem(current).ChartName);
    // Again once the windows it replaced have gone with their curves.
    DrawModelCurves();
    session.SetModified(modified);
}

void TLinearAnalyseFrm::closeEvent(QCloseEvent* event) {
    TakeApart();
    event->accept();
}

void TLinearAnalyseFrm::StoreResults() {
    if (TakenApart_)
        return;
    TChartSeriesManager& charts = Borrowed_.Charts();
    // Filing changes the document only when a line or a result changed since
    // it was last filed (a line fitted, a segment moved).
    const bool modified = charts.Session().IsModified();
    const std::string now = SegmentsFingerprint(charts.Session().CurrentModel.get());
    charts.SaveSegmentResults();
    if (now == SegmentsAtOpen_)
        charts.Session().SetModified(modified);
    SegmentsAtOpen_ = now;
}

void TLinearAnalyseFrm::TakeApart() {
    if (TakenApart_)
        return;
    StoreResults();
    TakenApart_ = true;
    TChartSeriesManager& charts = Borrowed_.Charts();
    charts.ClearAnnotations();
    charts.ClearFittedLines();
    charts.DeactivateTools();
    // A current segment whose band was set but holds no points goes.
    const TModel* model = charts.Session().CurrentModel.get();
    if (model && charts.IsCurrentSegmentEmpty()) {
        charts.ClearFlowSegment(model->FlowSegments.CurrentIndex);
        charts.DrawFlowSegments();
    }
    Borrowed_.GiveBack();
}

} // namespace tavix
