#include "tavix/ui/diagnosis/ManualMatchingForm.h"

#include "tavix/core/CaughtErrors.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ModelCurves.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double NumberOf(const QLineEdit* edit) {
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok ? v : NaN;
}

QString Shown(double v) {
    return QString::number(v, 'g', 15);
}

} // namespace

TCurveFamily ComputeCurveFamily(TManualMatching& matching, const TChartSeriesManager& charts,
                                const TaryDouble& grid, bool best, const std::atomic<bool>& stop) {
    TCurveFamily family;
    const TModelCurveContext c = charts.CurveContext();
    if (!c.Model)
        return family;
    const int n = static_cast<int>(matching.Values().size());
    // The measured points of the period in hours and MPa, for the search.
    TaryDouble t{0}, dp{0};
    if (best && c.Period) {
        const TData& r = *c.Period;
        for (int i = 1; i <= r.Count && i < static_cast<int>(r.COORDDT.size()) &&
                        i < static_cast<int>(r.COORDDP.size());
             ++i) {
            t.push_back(r.COORDDT[i]);
            dp.push_back(r.COORDDP[i]);
        }
    }
    // The first value the model did not give: its time and the model's reason.
    const auto note = [&](const TaryDouble& times, const TaryDouble& values) {
        for (std::size_t i = 1; i < values.size() && i < times.size(); ++i)
            if (!std::isfinite(values[i]) && std::isnan(family.NoValueAt)) {
                family.NoValueAt = times[i];
                family.Problem = c.Model->Status;
            }
    };
    family.NoPoints = best && t.size() < 2;
    std::vector<TaryDouble> atData(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        if (stop) {
            family.Stopped = true;
            return family;
        }
        matching.UseCurve(k);
        TaryDouble p, d;
        ComputeModelResponse(c, grid, p, d, false);
        note(grid, p);
        if (std::any_of(p.begin() + (p.empty() ? 0 : 1), p.end(),
                        [](double v) { return std::isfinite(v) && v > 0; }))
            ++family.Drawn;
        family.Pressure.push_back(std::move(p));
        family.Derivative.push_back(std::move(d));
        if (best && t.size() > 1) {
            TaryDouble unused;
            ComputeModelResponse(c, t, atData[k], unused, false);
            note(t, atData[k]);
        }
    }
    if (best && t.size() > 1)
        family.Best = FindBestCurve(n, t, dp, [&](int k, double time) {
            const auto it = std::lower_bound(t.begin() + 1, t.end(), time);
            const auto i = static_cast<std::size_t>(it - t.begin());
            return i < atData[k].size() ? atData[k][i] : NaN;
        });
    return family;
}

std::string CurveFamilyRefusal(const TCurveFamily& family, bool best, std::string_view language) {
    if (family.Drawn > 0 && (!best || family.Best.Best > 0))
        return {};
    const auto fill = [](std::string text, const std::string& value) {
        if (const std::size_t at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, value);
        else
            text += " " + value;
        return text;
    };
    std::string reason = family.Problem;
    if (reason.empty() && std::isfinite(family.NoValueAt))
        reason = fill(GetMessageText("message6962", language),
                      QString::number(family.NoValueAt, 'g', 4).toStdString());
    else if (reason.empty())
        reason = GetMessageText(
            family.Drawn == 0 || !family.NoPoints ? "message6963" : "message6964", language);
    return fill(GetMessageText(family.Drawn == 0 ? "message6960" : "message6961", language),
                reason);
}

// The window's widgets and their connections in the order the window shows
// them; the matching itself is TManualMatching's.
TSimulateAnalyseFrm::TSimulateAnalyseFrm(TChartSeriesManager& charts, TdmMain* dm, QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts), Dm_(dm) {
    setObjectName(QStringLiteral("SimulateAnalyseFrm"));
    setWindowTitle(QStringLiteral("图版拟合"));
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message1"), ActiveLanguage(), "MB_OK");
    };
    AskKeep = [this](const std::string& text) -> std::optional<bool> {
        switch (
            ShowMessageDialog(this, text, Text("message1"), ActiveLanguage(), "MB_YESNOCANCEL")) {
        case IdYes:
            return true;
        case IdNo:
            return false;
        default:
            return std::nullopt;
        }
    };

    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(splitter);
    auto* panel2 = new QWidget(splitter);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* left = new QVBoxLayout(panel2);
    auto* panel1 = new QWidget(splitter);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* right = new QVBoxLayout(panel1);
    right->setContentsMargins(0, 0, 0, 0);

    BuildControls(*panel2, *left);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 800});

    // The log-log plot with the measured curves only.
    if (TYYCSDSTChart* chart = Borrowed_.TakeLogLog(panel1, right)) {
        TMin_ = chart->xAxis->range().lower;
        TMax_ = chart->xAxis->range().upper;
        PMin_ = chart->yAxis->range().lower;
        PMax_ = chart->yAxis->range().upper;
        Grid_ = MakeLogTimeGrid(100, TMin_, TMax_);
    }

    ConnectControls();
    if (TModel* model = charts.Session().CurrentModel.get())
        Matching_ = std::make_unique<TManualMatching>(*model);
    BuildParamList();
}

// The left panel: the model's parameters, the range and count of the family's
// curves, the values edited, the drawing buttons and the fine tuning.
void TSimulateAnalyseFrm::BuildControls(QWidget& panel, QVBoxLayout& left) {
    auto* params = new QGroupBox(QStringLiteral("模型参数"), &panel);
    params->setObjectName(QStringLiteral("ModelParamsGbx"));
    params->setLayout(new QVBoxLayout);
    left.addWidget(params);
    Group_ = new QButtonGroup(this);

    auto* range = new QGroupBox(QStringLiteral("参数范围设定"), &panel);
    range->setObjectName(QStringLiteral("GroupBox1"));
    auto* rangeRow = new QHBoxLayout(range);
    MinEdt = new QLineEdit(QStringLiteral("0"), range);
    MinEdt->setObjectName(QStringLiteral("MinEdt"));
    SymbolLbl = new QLabel(QStringLiteral("< K <"), range);
    SymbolLbl->setObjectName(QStringLiteral("SymbolLbl"));
    MaxEdt = new QLineEdit(QStringLiteral("100"), range);
    MaxEdt->setObjectName(QStringLiteral("MaxEdt"));
    rangeRow->addWidget(MinEdt);
    rangeRow->addWidget(SymbolLbl);
    rangeRow->addWidget(MaxEdt);
    left.addWidget(range);

    auto* count = new QGroupBox(QStringLiteral("曲线条数设置"), &panel);
    count->setObjectName(QStringLiteral("GroupBox2"));
    auto* countRow = new QHBoxLayout(count);
    auto* countLabel = new QLabel(QStringLiteral("曲线条数："), count);
    countLabel->setObjectName(QStringLiteral("Label1"));
    SeriesCountEdt = new QSpinBox(count);
    SeriesCountEdt->setObjectName(QStringLiteral("SeriesCountEdt"));
    SeriesCountEdt->setRange(1, 100);
    SeriesCountEdt->setValue(10);
    countRow->addWidget(countLabel);
    countRow->addWidget(SeriesCountEdt);
    left.addWidget(count);

    auto* list = new QGroupBox(QStringLiteral("参数编辑K"), &panel);
    list->setObjectName(QStringLiteral("GroupBox3"));
    auto* listLayout = new QVBoxLayout(list);
    ParamsTree = new QTableWidget(0, 2, list);
    ParamsTree->setObjectName(QStringLiteral("ParamsTree"));
    // The list's column titles are no form texts of the language files.
    if (ActiveLanguage() == "english")
        ParamsTree->setHorizontalHeaderLabels(
            {QStringLiteral("Parameters"), QStringLiteral("Value")});
    else
        ParamsTree->setHorizontalHeaderLabels({QStringLiteral("参数"), QStringLiteral("值")});
    ParamsTree->horizontalHeader()->setStretchLastSection(true);
    ParamsTree->verticalHeader()->hide();
    listLayout->addWidget(ParamsTree);
    left.addWidget(list, 1);

    auto* buttons = new QGroupBox(&panel);
    buttons->setObjectName(QStringLiteral("UpDownBtn"));
    auto* buttonRow = new QHBoxLayout(buttons);
    btnDraw = new QPushButton(QStringLiteral("画图板"), buttons);
    btnDraw->setObjectName(QStringLiteral("btnDraw"));
    btnBest = new QPushButton(QStringLiteral("理论曲线"), buttons);
    btnBest->setObjectName(QStringLiteral("btnBest"));
    btnReset = new QPushButton(QStringLiteral("重载参数"), buttons);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnDraw->setCheckable(true);
    btnBest->setCheckable(true);
    buttonRow->addWidget(btnDraw);
    buttonRow->addWidget(btnBest);
    buttonRow->addWidget(btnReset);
    left.addWidget(buttons);

    auto* tune = new QGroupBox(QStringLiteral("参数调整"), &panel);
    tune->setObjectName(QStringLiteral("GroupBox4"));
    auto* tuneRow = new QHBoxLayout(tune);
    auto* tuneLabel = new QLabel(QStringLiteral("微调精度："), tune);
    tuneLabel->setObjectName(QStringLiteral("Label2"));
    ThinBtn = new QLineEdit(QStringLiteral("0.01"), tune);
    ThinBtn->setObjectName(QStringLiteral("ThinBtn"));
    SpinBtn = new QDoubleSpinBox(tune);
    SpinBtn->setObjectName(QStringLiteral("SpinBtn"));
    SpinBtn->setDecimals(6);
    SpinBtn->setSingleStep(0.01);
    SpinBtn->setEnabled(false);
    tuneRow->addWidget(tuneLabel);
    tuneRow->addWidget(ThinBtn);
    tuneRow->addWidget(SpinBtn);
    left.addWidget(tune);
}

void TSimulateAnalyseFrm::ConnectControls() {
    connect(btnDraw, &QPushButton::clicked, this, [this](bool down) {
        if (!down) {
            ClearCurves();
            return;
        }
        btnBest->setChecked(false);
        SpinBtn->setEnabled(false);
        DrawFamily(false);
    });
    connect(btnBest, &QPushButton::clicked, this, [this](bool down) {
        if (!down) {
            ClearCurves();
            SpinBtn->setEnabled(false);
            return;
        }
        btnDraw->setChecked(false);
        SpinBtn->setEnabled(true);
        DrawFamily(true);
    });
    connect(btnReset, &QPushButton::clicked, this, [this] {
        if (!Matching_)
            return;
        Matching_->Reset();
        for (std::size_t i = 0; i < Boxes.size(); ++i)
            Boxes[i]->setText(Shown(Matching_->Params()[i].Shown));
    });
    connect(SeriesCountEdt, &QSpinBox::valueChanged, this, [this] {
        FillValueList();
        btnDraw->setChecked(false);
        btnBest->setChecked(false);
    });
    connect(MinEdt, &QLineEdit::editingFinished, this, [this] { RangeEdited(MinEdt, true); });
    connect(MaxEdt, &QLineEdit::editingFinished, this, [this] { RangeEdited(MaxEdt, false); });
    connect(ThinBtn, &QLineEdit::editingFinished, this, [this] {
        const double step = NumberOf(ThinBtn);
        if (std::isfinite(step) && step > 0)
            SpinBtn->setSingleStep(step);
    });
    connect(SpinBtn, &QDoubleSpinBox::valueChanged, this, [this](double v) { FineTune(v); });
    connect(ParamsTree, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!Matching_ || item->column() != 1)
            return;
        bool ok = false;
        const double v = item->text().toDouble(&ok);
        const int row = item->row();
        const std::string refused = ok ? Matching_->SetValue(row, v) : std::string("message374");
        if (!refused.empty()) {
            ShowMessage(Text(refused.c_str()));
            const QSignalBlocker block(ParamsTree);
            item->setText(QString::number(Matching_->Values()[row], 'f', 6));
        }
    });
    connect(ParamsTree, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (!btnDraw->isChecked())
            return;
        for (int k = 0; k < CurveCount(); ++k) {
            for (QCPGraph* g : {Pressure_[k], Derivative_[k]}) {
                QPen pen = g->pen();
                pen.setWidth(k == row ? 4 : 1);
                g->setPen(pen);
            }
        }
        if (TBaseChart* chart = Borrowed_.Charts().LogLogChart())
            chart->replot();
    });
}

TSimulateAnalyseFrm::~TSimulateAnalyseFrm() {
    Stop_ = true;
    // Closed, the window gave its plot back, and the document (with its plots)
    // may be gone before this deferred delete runs.
    if (Borrowed_.Holding())
        ClearCurves();
}

std::string TSimulateAnalyseFrm::Text(const char* key) const {
    return GetMessageText(key, ActiveLanguage());
}

void TSimulateAnalyseFrm::BuildParamList() {
    if (!Matching_)
        return;
    auto* box = findChild<QGroupBox*>(QStringLiteral("ModelParamsGbx"));
    for (std::size_t i = 0; i < Matching_->Params().size(); ++i) {
        const TListedParam& p = Matching_->Params()[i];
        auto* row = new QWidget(box);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* radio = new QRadioButton(ToQString(p.Symbol), row);
        auto* edit = new QLineEdit(Shown(p.Shown), row);
        edit->setFixedWidth(100);
        // Named by the parameter's symbol, so that a scenario or the random run
        // reaches each row as a user does, by what it shows.
        radio->setObjectName(QStringLiteral("ModelParamsGbx_") + ToQString(p.Symbol));
        edit->setObjectName(QStringLiteral("ParamEdt_") + ToQString(p.Symbol));
        layout->addWidget(radio);
        layout->addWidget(edit, 1);
        box->layout()->addWidget(row);
        Group_->addButton(radio, static_cast<int>(i));
        Radios.push_back(radio);
        Boxes.push_back(edit);
    }
    connect(Group_, &QButtonGroup::idClicked, this, [this](int id) { ChooseParam(id); });
    if (!Radios.empty()) {
        Radios[0]->setChecked(true);
        ChooseParam(0);
    }
}

void TSimulateAnalyseFrm::ChooseParam(int item) {
    if (!Matching_ || item < 0 || item >= static_cast<int>(Radios.size()))
        return;
    Radios[item]->setChecked(true);
    Matching_->Count = SeriesCountEdt->value();
    Matching_->Choose(item);
    const QString symbol = ToQString(Matching_->ChosenSymbol());
    SymbolLbl->setText(QStringLiteral("< ") + symbol + QStringLiteral(" <"));
    MinEdt->setText(Shown(Matching_->Min));
    MaxEdt->setText(Shown(Matching_->Max));
    ThinBtn->setText(Shown(Matching_->Step));
    {
        const QSignalBlocker block(SpinBtn);
        SpinBtn->setRange(Matching_->Min, Matching_->Max);
        SpinBtn->setSingleStep(Matching_->Step);
        SpinBtn->setValue(NumberOf(Boxes[item]));
    }
    if (auto* list = findChild<QGroupBox*>(QStringLiteral("GroupBox3")))
        list->setTitle(ToQString(Text("message371")) + symbol + QStringLiteral(" ]"));
    FillValueList();
    if (btnBest->isChecked()) {
        btnBest->setChecked(false);
        btnDraw->setChecked(true);
    }
    if (btnDraw->isChecked())
        DrawFamily(false);
}

void TSimulateAnalyseFrm::FillValueList() {
    if (!Matching_)
        return;
    Matching_->Count = SeriesCountEdt->value();
    if (!Matching_->FillValues()) {
        ShowMessage(Text("message445"));
        return;
    }
    const QSignalBlocker block(ParamsTree);
    ParamsTree->setRowCount(0);
    const auto& values = Matching_->Values();
    ParamsTree->setRowCount(static_cast<int>(values.size()));
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        auto* label =
            new QTableWidgetItem(ToQString(Matching_->ChosenSymbol()) + QString::number(i + 1));
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        ParamsTree->setItem(i, 0, label);
        ParamsTree->setItem(i, 1, new QTableWidgetItem(QString::number(values[i], 'f', 6)));
    }
}

void TSimulateAnalyseFrm::RangeEdited(QLineEdit* edit, bool minimum) {
    if (!Matching_)
        return;
    const double v = NumberOf(edit);
    const std::string refused = !std::isfinite(v)
                                    ? std::string(minimum ? "message372" : "message373")
                                : minimum ? Matching_->SetMin(v)
                                          : Matching_->SetMax(v);
    if (!refused.empty()) {
        ShowMessage(Text(refused.c_str()));
        edit->setText(Shown(minimum ? Matching_->Min : Matching_->Max));
        return;
    }
    ThinBtn->setText(Shown(Matching_->Step));
    FillValueList();
    if (btnBest->isChecked()) {
        btnBest->setChecked(false);
        btnDraw->setChecked(true);
    }
    if (btnDraw->isChecked())
        DrawFamily(false);
}

void TSimulateAnalyseFrm::ClearCurves() {
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    for (auto* list : {&Pressure_, &Derivative_}) {
        for (QCPGraph* g : *list)
            if (chart && chart->hasPlottable(g))
                chart->removeGraph(g);
        list->clear();
    }
    if (chart)
        chart->replot();
    if (Matching_)
        Matching_->Selected = -1;
}

void TSimulateAnalyseFrm::DrawCurve(int k, const TaryDouble& p, const TaryDouble& d) {
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    if (!chart)
        return;
    QCPGraph* pressure = nullptr;
    QCPGraph* derivative = nullptr;
    if (k <= CurveCount()) {
        pressure = Pressure_[k - 1];
        derivative = Derivative_[k - 1];
    } else {
        pressure = chart->addGraph();
        derivative = chart->addGraph();
        pressure->setPen(QPen(QColor(255, 0, 0), 1));
        derivative->setPen(QPen(QColor(0, 0, 255), 1));
        pressure->removeFromLegend();
        derivative->removeFromLegend();
        Pressure_.push_back(pressure);
        Derivative_.push_back(derivative);
    }
    QVector<double> x, yp, yd;
    for (std::size_t j = 1; j < Grid_.size() && j < p.size(); ++j) {
        if (!(Grid_[j] > 0))
            continue;
        x.push_back(Grid_[j]);
        yp.push_back(std::isfinite(p[j]) && p[j] > 0 ? p[j] : qQNaN());
        yd.push_back(j < d.size() && std::isfinite(d[j]) && d[j] > 0 ? d[j] : qQNaN());
    }
    pressure->setData(x, yp, true);
    derivative->setData(x, yd, true);
}

bool TSimulateAnalyseFrm::DrawFamily(bool best) {
    ClearCurves();
    if (!Matching_ || Busy_)
        return false;
    for (std::size_t i = 0; i < Boxes.size(); ++i)
        Matching_->Params()[i].Shown = NumberOf(Boxes[i]);
    if (const std::string refused = Matching_->ApplyBoxes(); !refused.empty()) {
        ShowMessage(refused);
        btnDraw->setChecked(false);
        btnBest->setChecked(false);
        return false;
    }
    if (Matching_->Values().size() < 2 || Grid_.size() < 2)
        return false;

    // The family off the UI thread; the window waits, the wait box's Stop ends it.
    Stop_ = false;
    Busy_ = true;
    setEnabled(false);
    if (Dm_)
        Dm_->IncBusyCount();
    const int stopId = AddBusyStop([this] { Stop_ = true; });
    TCurveFamily family;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            family = ComputeCurveFamily(*Matching_, Borrowed_.Charts(), Grid_, best, Stop_);
        } catch (...) {
            LogCaughtError("The manual matching's curve family");
            family = {};
            family.Problem = CaughtErrorText();
        }
        done = true;
    });
    QEventLoop wait;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &wait, [&] {
        if (done)
            wait.quit();
    });
    poll.start(10);
    if (!done)
        wait.exec();
    worker.join();
    RemoveBusyStop(stopId);
    if (Dm_)
        Dm_->DecBusyCount();
    setEnabled(true);
    Busy_ = false;

    double lo = PMin_, hi = PMax_;
    for (int k = 1; k <= static_cast<int>(family.Pressure.size()); ++k) {
        DrawCurve(k, family.Pressure[k - 1], family.Derivative[k - 1]);
        for (const TaryDouble* a : {&family.Pressure[k - 1], &family.Derivative[k - 1]})
            for (std::size_t j = 1; j < a->size(); ++j)
                if (std::isfinite((*a)[j]) && (*a)[j] > 0) {
                    lo = std::min(lo, (*a)[j]);
                    hi = std::max(hi, (*a)[j]);
                }
    }
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    if (chart) {
        chart->SetAxesRange(lo, hi, TMin_, TMax_);
        chart->replot();
    }
    if (family.Stopped)
        return !family.Pressure.empty();
    // Nothing to draw, or no curve to pick: the window says why.
    if (const std::string refused = CurveFamilyRefusal(family, best, ActiveLanguage());
        !refused.empty()) {
        ShowMessage(refused);
        btnBest->setChecked(false);
        btnDraw->setChecked(family.Drawn > 0);
        SpinBtn->setEnabled(false);
        return family.Drawn > 0;
    }
    if (best && family.Best.Best > 0) {
        const int k = family.Best.Best;
        Matching_->TakeBest(k);
        for (int i = 1; i <= CurveCount(); ++i) {
            Pressure_[i - 1]->setVisible(i == k);
            Derivative_[i - 1]->setVisible(i == k);
        }
        ParamsTree->setCurrentCell(k - 1, 1);
        const double v = Matching_->Values()[k - 1];
        Boxes[Matching_->Chosen()]->setText(Shown(v));
        const QSignalBlocker block(SpinBtn);
        SpinBtn->setValue(v);
        if (chart)
            chart->replot();
    }
    return true;
}

void TSimulateAnalyseFrm::FineTune(double value) {
    if (!Matching_ || !btnBest->isChecked() || Matching_->Selected < 1)
        return;
    const int k = Matching_->Selected;
    Matching_->FineTune(value);
    Boxes[Matching_->Chosen()]->setText(Shown(value));
    {
        const QSignalBlocker block(ParamsTree);
        if (QTableWidgetItem* item = ParamsTree->item(k - 1, 1))
            item->setText(QString::number(value, 'f', 6));
    }
    const TModelCurveContext c = Borrowed_.Charts().CurveContext();
    TaryDouble p, d;
    ComputeModelResponse(c, Grid_, p, d, false);
    if (k <= CurveCount())
        DrawCurve(k, p, d);
    if (TBaseChart* chart = Borrowed_.Charts().LogLogChart())
        chart->replot();
}

void TSimulateAnalyseFrm::closeEvent(QCloseEvent* event) {
    Stop_ = true;
    if (Matching_) {
        for (std::size_t i = 0; i < Boxes.size(); ++i)
            Matching_->Params()[i].Shown = NumberOf(Boxes[i]);
        bool keep = false;
        if (Matching_->Modified()) {
            const std::optional<bool> answer = AskKeep(Text("message477"));
            if (!answer) {
                event->ignore(); // Cancel: the window and its changes stay
                return;
            }
            keep = *answer;
        }
        Matching_->Close(keep);
        Matching_.reset();
    }
    ClearCurves();
    Borrowed_.GiveBack();
    TSingleDocumentFrm::closeEvent(event);
}

} // namespace tavix
