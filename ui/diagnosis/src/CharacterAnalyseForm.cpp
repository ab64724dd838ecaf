#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"

#include "tavix/document/DataManager.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/CharacterDot.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavix {

TCharacterAnalyseFrm::TCharacterAnalyseFrm(TChartSeriesManager& charts, QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts) {
    setObjectName(QStringLiteral("CharacterAnalyseFrm"));
    setWindowTitle(QStringLiteral("特征分析"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message1"), ActiveLanguage(), "MB_OK");
    };
    Ask = [this](const std::string& text) {
        return ShowMessageDialog(this, text, Text("message1"), ActiveLanguage(), "MB_YESNO") ==
               IdYes;
    };
    // The point a click picks, and what the picked points give.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("CharacterBar"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(4, 2, 4, 2);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    Kinds_ = new QButtonGroup(this);
    Kinds_->setExclusive(true);
    const char* captions[] = {"井筒储存特征点", "导数峰值特征点", "径向流特征点", "双线性流"};
    for (int kind = 1; kind <= 4; ++kind) {
        auto* button = new QPushButton(bar);
        button->setObjectName(QStringLiteral("CharacterDot%1").arg(kind));
        button->setText(QString::fromUtf8(captions[kind - 1]));
        button->setCheckable(true);
        button->setChecked(kind == PickKind_);
        Kinds_->addButton(button, kind);
        row->addWidget(button);
    }
    connect(Kinds_, &QButtonGroup::idClicked, this, [this](int kind) { PickKind_ = kind; });
    // The points the current model can give: its own, or a vertical well's
    // storage, peak and radial points where its fit list has C, k and S and its
    // tables define none; a kind the model has not is not offered.
    TDocumentSession& owner = Borrowed_.Charts().Session();
    if (TModel* model = owner.CurrentModel.get()) {
        families::AddWellCharacterPoints(*model, owner.CurrentState.CurrentLanguageName,
                                         owner.CurrentState.CurrentUnitName);
        int first = 0;
        for (int kind = 1; kind <= 4; ++kind) {
            bool offered = false;
            for (int i = 0; i < model->ZhtzDots.Count(); ++i)
                offered = offered || model->ZhtzDots[i].Id == std::to_string(kind);
            Kinds_->button(kind)->setEnabled(offered);
            if (offered && first == 0)
                first = kind;
        }
        if (first > 0 && !Kinds_->button(PickKind_)->isEnabled())
            SelectPickKind(first);
    }
    row->addStretch(1);
    Results_ = new QLabel(bar);
    Results_->setObjectName(QStringLiteral("CharacterResults"));
    Results_->setWordWrap(true);
    column->addWidget(Results_);
    outer->addWidget(bar);
    if (TModel* model = Borrowed_.Charts().Session().CurrentModel.get())
        model->EstimateMode = 2;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel, 1);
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
    // A click on a measured derivative point marks it, also where a line drawn
    // over the points (a match's radial level) or another curve is what the
    // click lands on: the derivative's point under the mouse is the one picked.
    const auto pickAt = [this, chart](QCPAbstractPlottable* p, int index, QMouseEvent* event) {
        const TBaseSeries* d = Borrowed_.Charts().LogLogActualDerivative;
        if (!d || !d->Plottable())
            return;
        if (p != d->Plottable()) {
            QVariant details;
            const double distance = d->Plottable()->selectTest(event->position(), false, &details);
            const QCPDataSelection nearest = details.value<QCPDataSelection>();
            if (distance < 0 || distance > chart->selectionTolerance() || nearest.isEmpty())
                return;
            index = nearest.dataRange().begin();
        }
        if (MarkPoint(index) && !PickPoint(PickKind_, index))
            UnmarkLast();
    };
    Routes_.push_back(connect(chart, &QCustomPlot::plottableClick, this, pickAt));
    Routes_.push_back(
        connect(chart, &QCustomPlot::itemClick, this,
                [pickAt](QCPAbstractItem*, QMouseEvent* event) { pickAt(nullptr, -1, event); }));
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

void TCharacterAnalyseFrm::UnmarkLast() {
    const TBaseSeries* d = Borrowed_.Charts().LogLogActualDerivative;
    if (Marked_.size() < 2 || !Marks_ || !d || Marked_.back() < 0 || Marked_.back() >= d->Count())
        return;
    Marks_->data()->remove(d->XValues()[static_cast<std::size_t>(Marked_.back())]);
    Marked_.pop_back();
    CurrentMark = static_cast<int>(Marked_.size()) - 1;
    if (TBaseChart* chart = Borrowed_.Charts().LogLogChart())
        chart->replot();
}

void TCharacterAnalyseFrm::SelectPickKind(int kind) {
    if (kind < 1 || kind > 4)
        return;
    PickKind_ = kind;
    if (QAbstractButton* button = Kinds_->button(kind))
        button->setChecked(true);
}

std::string TCharacterAnalyseFrm::Text(const char* key) const {
    return GetMessageText(key, ActiveLanguage());
}

bool TCharacterAnalyseFrm::PickPoint(int kind, int index) {
    TChartSeriesManager& charts = Borrowed_.Charts();
    TDocumentSession& session = charts.Session();
    TModel* model = session.CurrentModel.get();
    const TBaseSeries* d = charts.LogLogActualDerivative;
    const TBaseSeries* p = charts.LogLogActual;
    const auto refuse = [this](const char* key) {
        if (ShowMessage)
            ShowMessage(Text(key));
        return false;
    };
    if (!model)
        return refuse("message4823");
    TzhtzCharacterDot* dot = nullptr;
    for (int i = 0; i < model->ZhtzDots.Count(); ++i)
        if (model->ZhtzDots[i].Id == std::to_string(kind))
            dot = &model->ZhtzDots[i];
    if (!dot)
        return refuse("message4824");
    if (!d || !p || index < 0 || index >= d->Count())
        return refuse("message4820");
    const auto at = static_cast<std::size_t>(index);
    const double time = d->XValues()[at];
    const double derivative = d->YValues()[at];
    // The pressure change of the same measured point.
    double change = std::nan("");
    const int source = d->SourceIndex(index);
    for (int j = 0; j < p->Count(); ++j)
        if (p->SourceIndex(j) == source)
            change = p->YValues()[static_cast<std::size_t>(j)];
    if (!(std::isfinite(time) && time > 0 && std::isfinite(change) && change != 0))
        return refuse("message4822");
    // The peak and radial points read the permeability from the derivative's
    // level: a zero derivative gives none.
    if ((kind == 2 || kind == 3) && !(std::isfinite(derivative) && derivative > 0))
        return refuse("message4821");
    const TWellDataRecord& well = session.AnalysisParams;
    if (kind == 1) {
        // The storage point reads C = q B t / (24 dp): the time as PointY, the
        // pressure change as PointX.
        dot->PointY = time;
        dot->PointX = std::fabs(change);
    } else {
        dot->PointX = time;
        dot->PointY = std::fabs(change);
    }
    dot->PointDerivative = derivative;
    dot->Calculate(0, model->TestKind, well);
    model->EstimateMode = 2;
    // What the estimate may write (the start values and their bounds), put back
    // when it would replace an accepted match the user keeps.
    const bool matched = MatchAccepted();
    struct TKept {
        double Value, MinValue, MaxValue;
    };
    std::vector<TKept> kept;
    for (const auto& param : model->Params)
        kept.push_back({param->Value, param->MinValue, param->MaxValue});
    const auto changed = [&] {
        for (int i = 0; i < model->Params.Count(); ++i) {
            const TParam& now = model->Params[i];
            const TKept& was = kept[static_cast<std::size_t>(i)];
            if (now.Value != was.Value || now.MinValue != was.MinValue ||
                now.MaxValue != was.MaxValue)
                return true;
        }
        return false;
    };
    const auto restore = [&] {
        for (int i = 0; i < model->Params.Count(); ++i) {
            TParam& now = model->Params[i];
            const TKept& was = kept[static_cast<std::size_t>(i)];
            now.Value = was.Value;
            now.MinValue = was.MinValue;
            now.MaxValue = was.MaxValue;
        }
    };
    // Only the points' own estimates: C, k and S and their start values. The
    // member's whole analysis would also write the start values it derives
    // from its straight lines (a fault's distance, a wedge's angle) and its
    // line results, which this window neither computes nor shows.
    try {
        families::CharacterPointEstimate(*model, well);
    } catch (const std::exception& e) {
        // The points' values stay as picked; the estimate says why it failed.
        if (matched)
            restore();
        if (ShowMessage)
            ShowMessage(e.what());
        return false;
    }
    ShowResults();
    if (matched && changed()) {
        if (Ask && Ask(Text("message4602"))) {
            // The user took the estimates: the match they replace is no more.
            if (Main)
                Main->Analysis().MatchingResults = false;
        } else {
            restore();
        }
    }
    session.SetModified(true);
    return true;
}

bool TCharacterAnalyseFrm::MatchAccepted() {
    TChartSeriesManager& charts = Borrowed_.Charts();
    return (Main && Main->Analysis().MatchingResults) || charts.ModelHoldsStoredMatch();
}

std::string TCharacterAnalyseFrm::ResultText() const {
    return Results_ ? ToUtf8(Results_->text()) : std::string();
}

void TCharacterAnalyseFrm::ShowResults() {
    TModel* model = Borrowed_.Charts().Session().CurrentModel.get();
    if (!model || !Results_)
        return;
    // C, k and S: the first three results (the others are the points' checks).
    std::string text;
    for (int i = 0; i < std::min(3, model->DotResults.Count()); ++i) {
        const TParam* r = &model->DotResults[i];
        if (!r->Selected || !std::isfinite(r->Value))
            continue;
        char value[32];
        std::snprintf(value, sizeof value, "%.4g", r->ToDisplay(r->Value));
        if (!text.empty())
            text += "  ";
        text += (r->Name.empty() ? r->Code : r->Name) + " = " + value;
        if (!r->UnitLabel.empty())
            text += " " + r->UnitLabel;
    }
    if (text.empty()) {
        Results_->clear();
        return;
    }
    QString shown = ToQString(Text("message4825") + text);
    // The storage point and the peak give C alone (the peak's correlation
    // cannot tell k): the radial-flow point is still to pick.
    const TzhtzCharacterDotItems& dots = model->ZhtzDots;
    if (dots.Count() >= 3 && dots[0].Picked && dots[1].Picked && !dots[2].Picked &&
        !model->DotResults[1].Selected)
        shown += QLatin1Char('\n') + ToQString(Text("message7800"));
    if (model->Params.FindByCode("19.2") || model->Params.FindByCode("19.3"))
        shown += QLatin1Char('\n') + ToQString(Text("message4603"));
    Results_->setText(shown);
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
    if (Results_)
        Results_->clear();
    if (chart)
        chart->replot();
}

void TCharacterAnalyseFrm::Release() {
    if (Released_)
        return;
    Released_ = true;
    ClearCharacterMarks();
    if (TModel* model = Borrowed_.Charts().Session().CurrentModel.get())
        model->EstimateMode = 0;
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
