#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tavix {

TCharacterAnalyseFrm::TCharacterAnalyseFrm(TChartSeriesManager& charts, QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts) {
    setObjectName(QStringLiteral("CharacterAnalyseFrm"));
    setWindowTitle(QStringLiteral("特征分析"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    Timer_ = new QTimer(this);
    Timer_->setSingleShot(true);
    Timer_->setInterval(100);

    TYYCSDSTChart* chart = Borrowed_.TakeLogLog(panel, layout);
    if (!chart)
        return;
    chart->LoadChartConfig();
    // The decades are made equal once the plot has its size on screen, that is
    // after it was drawn the first time.
    Routes_.push_back(connect(chart, &QCustomPlot::afterReplot, this, [this] {
        if (!FirstDraw_)
            return;
        FirstDraw_ = false;
        Timer_->start();
    }));
    connect(Timer_, &QTimer::timeout, this, [this] {
        TBaseChart* c = Borrowed_.Charts().LogLogChart();
        if (!c)
            return;
        // The new ranges may change the tick labels and with them the axes'
        // lengths on screen: once more over the lengths they settle at.
        Borrowed_.Charts().SetEqualDecadeAxes(*c);
        c->replot();
        Borrowed_.Charts().SetEqualDecadeAxes(*c);
        Equalised_ = true;
        c->setVisible(true);
        c->replot();
    });
    // A click on a measured derivative point marks it.
    Routes_.push_back(connect(chart, &QCustomPlot::plottableClick, this,
                              [this](QCPAbstractPlottable* p, int index, QMouseEvent*) {
                                  const TBaseSeries* d = Borrowed_.Charts().LogLogActualDerivative;
                                  if (d && p == d->Plottable())
                                      MarkPoint(index);
                              }));
    chart->replot(QCustomPlot::rpQueuedReplot);
}

TCharacterAnalyseFrm::~TCharacterAnalyseFrm() {
    Release();
}

int TCharacterAnalyseFrm::MarkedCount() const {
    return Marks_ ? Marks_->dataCount() : 0;
}

bool TCharacterAnalyseFrm::MarkPoint(int index) {
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    const TBaseSeries* d = Borrowed_.Charts().LogLogActualDerivative;
    if (!chart || !d || index < 0 || index >= d->Count())
        return false;
    for (std::size_t i = 1; i < Marked_.size(); ++i)
        if (Marked_[i] == index)
            return false;
    if (!Marks_) {
        Marks_ = chart->addGraph(d->KeyAxis(), d->ValueAxis());
        Marks_->setLineStyle(QCPGraph::lsNone);
        const int size = std::max(8, static_cast<int>(d->Look().Scatter.size()) + 2);
        Marks_->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssDisc, MarkColour(), MarkColour(), size));
        Marks_->removeFromLegend();
    }
    Marks_->addData(d->XValues()[static_cast<std::size_t>(index)],
                    d->YValues()[static_cast<std::size_t>(index)]);
    Marked_.push_back(index);
    CurrentMark = static_cast<int>(Marked_.size()) - 1;
    chart->replot();
    return true;
}

void TCharacterAnalyseFrm::ClearCharacterMarks() {
    AnalysisState = 0;
    CurrentMark = -1;
    if (TModel* model = Borrowed_.Charts().Session().CurrentModel.get())
        model->ResetZhtzDots();
    for (std::size_t i = 1; i < Marked_.size(); ++i)
        Marked_[i] = -1;
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    if (Marks_ && chart && chart->hasPlottable(Marks_))
        chart->removeGraph(Marks_);
    Marks_ = nullptr;
    if (chart)
        chart->replot();
}

void TCharacterAnalyseFrm::Release() {
    ClearCharacterMarks();
    Timer_->stop();
    for (const QMetaObject::Connection& route : Routes_)
        disconnect(route);
    Routes_.clear();
    Borrowed_.GiveBack();
}

void TCharacterAnalyseFrm::closeEvent(QCloseEvent* event) {
    Release();
    TSingleDocumentFrm::closeEvent(event);
}

} // namespace tavix
