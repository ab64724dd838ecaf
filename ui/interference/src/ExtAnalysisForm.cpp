#include "tavix/ui/interference/ExtAnalysisForm.h"

#include "WindowSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/interference/HistoryChart.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

const std::vector<const char*> ResultCodes = {"39.10", "17.3",  "39.11", "39.12",
                                              "39.13", "39.14", "39.15", "39.16"};

} // namespace

TfmExtAnalysis::TfmExtAnalysis(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName("fmExtAnalysis");
    setWindowTitle(QStringLiteral("干扰试井极值分析"));
    Language_ = ActiveLanguage();
    const TSplitWindow frame = MakeSplitWindow(this, "RzGroupBox1", 290);
    QSplitter* split = frame.Split;
    QGroupBox* panel = frame.Panel;
    QVBoxLayout* left = frame.Left;
    const auto edit = [&](QGroupBox* box, QGridLayout* g, int row, const char* label,
                          const char* name, const char* unit, const char* code, bool readOnly) {
        auto* l = new QLabel(QString::fromUtf8(label), box);
        l->setObjectName(QString::fromLatin1(name) + "Label");
        auto* e = new QLineEdit(box);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        auto* u = new QLabel(QString::fromUtf8(unit), box);
        u->setObjectName(QString::fromLatin1(name) + "Unit");
        if (code) {
            UnitLabelOf(u, code);
        }
        g->addWidget(u, row, 2);
        return e;
    };
    auto* basic = new QGroupBox(QStringLiteral("基本参数"), panel);
    basic->setObjectName("GroupBox1");
    auto* g1 = new QGridLayout(basic);
    WellSpacingEdt = edit(basic, g1, 0, "井间距：", "WellSpacingEdt", "m", SpacingCode, false);
    WellSpacingEdt->setText(QStringLiteral("200.000000"));
    left->addWidget(basic);
    auto* range = new QGroupBox(QStringLiteral("分析参数(压力数据时间起始点和结束点)"), panel);
    range->setObjectName("GroupBox2");
    auto* g2 = new QGridLayout(range);
    StartPEdt = edit(range, g2, 0, "起始点：", "StartPEdt", "h", nullptr, true);
    EndPEdt = edit(range, g2, 1, "结束点：", "EndPEdt", "h", nullptr, true);
    left->addWidget(range);
    auto* results = new QGroupBox(QStringLiteral("分析结果"), panel);
    results->setObjectName("RzGroupBox2");
    auto* g3 = new QVBoxLayout(results);
    ExtGrid = new QTableWidget(results);
    ExtGrid->setObjectName("ExtGrid");
    g3->addWidget(ExtGrid);
    left->addWidget(results, 1);

    Chart1 = new THistoryChart(split);
    Chart1->setObjectName("Chart1");
    Chart1->SetTitleText(QStringLiteral("干扰试井极值"));
    Chart1->setMinimumWidth(420);
    split->setStretchFactor(1, 1);
    Band_ = std::make_unique<TTavixColorBand>(*Chart1);
    Band_->SetAllowDrag(false);
    Band_->OnEndDrag = [this](TCustomBand& band) {
        if (Presenter_) {
            TakeSpacing();
            Computed(Presenter_->Drag(band.StartValue(), band.EndValue()));
        }
    };
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    connect(Chart1, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) {
            ClickSample(Chart1->SampleAt(e->position()));
        }
    });
    resize(1100, 720);
}

TfmExtAnalysis::~TfmExtAnalysis() = default;

void TfmExtAnalysis::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (Shown_ || !Session_ || !Session_->DataManager()) {
        return;
    }
    Shown_ = true;
    ShowMaximizedInWorkArea(this);
    Presenter_ = std::make_unique<TExtremumPresenter>(*Session_);
    Chart1->SetSubTitleText(WellSubtitle(*Session_));
    const TTestDataRecord& rates = Presenter_->Rates();
    std::vector<double> values(rates.Value.begin(), rates.Value.end());
    Chart1->SetHistories(rates.Time, values, rates.Count, Presenter_->Pressures());
    if (!Presenter_->Load()) {
        ShowMessage(GetMessageText(Presenter_->Notice(), Language_));
    } else if (!Presenter_->Notice().empty()) {
        // The spacing's fallback is said at the field itself, without stopping
        // the user with a message box.
        WellSpacingEdt->setToolTip(
            QString::fromStdString(GetMessageText(Presenter_->Notice(), Language_)));
    }
    // The spacing in the unit system's length (ft in field units).
    ShowInField(WellSpacingEdt, SpacingCode, Presenter_->State.WellSpacing);
    ApplyLanguage(Language_);
}

void TfmExtAnalysis::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    const bool english = language == "english";
    SetUpResultGrid(ExtGrid, ResultCodes, language, ActiveUnitSystem());
    Chart1->SetTitleText(english ? QStringLiteral("Interference extremum")
                                 : QStringLiteral("干扰试井极值"));
    // The samples are in MPa and the rates in m3/d; the axes show the unit
    // system's units.
    SetAxisQuantity(Chart1->yAxis, english ? QStringLiteral("Pressure") : QStringLiteral("压力"),
                    UnitOf("32.2", ActiveUnitSystem()));
    SetAxisQuantity(Chart1->yAxis2, english ? QStringLiteral("Rate") : QStringLiteral("流量"),
                    UnitOf(RateCodeOf(Session_), ActiveUnitSystem()));
    if (Presenter_) {
        ShowState();
    }
}

void TfmExtAnalysis::ShowState() {
    const TExtremumState& s = Presenter_->State;
    const int state = Presenter_->ClickState();
    StartPEdt->setText(state == -1 ? QString() : QString::number(s.StartPE, 'f', 6));
    EndPEdt->setText(state == 2 ? QString::number(s.EndPE, 'f', 6) : QString());
    if (state == -1) {
        Band_->SetVisible(false);
    } else {
        Band_->SetStartValue(s.StartPE);
        Band_->SetEndValue(state == 2 ? s.EndPE : s.StartPE);
        Band_->SetVisible(true);
        Band_->SetAllowDrag(state == 2);
    }
    ShowResultValues(ExtGrid, ResultCodes,
                     Presenter_->HasResults ? std::vector<double>(s.Params.begin(), s.Params.end())
                                            : std::vector<double>{},
                     ActiveUnitSystem());
    Chart1->replot();
}

void TfmExtAnalysis::TakeSpacing() {
    // Typed in the unit shown beside it.
    Presenter_->State.WellSpacing = ReadField(WellSpacingEdt, SpacingCode).value_or(0);
}

void TfmExtAnalysis::ClickSample(int sample) {
    if (!Presenter_ || sample < 1) {
        return;
    }
    TakeSpacing();
    const int before = Presenter_->ClickState();
    const bool done = Presenter_->Click(sample);
    if (before == 1) {
        Computed(done);
    } else {
        ShowState();
    }
}

void TfmExtAnalysis::Computed(bool done) {
    ShowState();
    if (!done) {
        ShowMessage(GetMessageText(Presenter_->MessageKey(), Language_));
    }
}

} // namespace tavix
