#include "tavix/ui/analyses/SlugAnalysisForm.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/NumberPrompt.h"
#include "tavix/core/Regression.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Units.h"
#include "tavix/model/WellData.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ToolBarOverflow.h"

#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix {

namespace {

const TData* PeriodOf(const TDocumentSession* session) {
    const TDataManager* d = session ? session->DataManager() : nullptr;
    return d && d->AnalysisData.PeriodData.Count > 0 ? &d->AnalysisData.PeriodData : nullptr;
}

double BaseValue(const TDocumentSession* session, const char* code) {
    const TDataManager* d = session ? session->DataManager() : nullptr;
    const TParam* p = d ? d->BaseData.BaseParams.FindByCode(code) : nullptr;
    return p ? p->Value : 0;
}

std::optional<double> NumberIn(const QLineEdit* edit) {
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

void ShowBox(QWidget* parent, const std::string& text, const std::string& language) {
    ShowMessageDialog(parent, text, GetMessageText("message1", language), language, "MB_OK");
}

} // namespace

// ---- The parameter dialog -------------------------------------------------------

TDSLSJCSFrm::TDSLSJCSFrm(TDocumentSession* session, QWidget* parent)
    : TLanguageFrm(parent), Session_(session) {
    setObjectName("DSLSJCSFrm");
    setWindowTitle(QStringLiteral("参数录入"));
    Language_ = ActiveLanguage();
    // Both pressures are shown and typed in the unit system's pressure unit.
    Unit_ = UnitOf("32.2", ActiveUnitSystem());
    const QString unitLabel =
        ToQString(Unit_.UnitLabel.empty() ? std::string("MPa") : Unit_.UnitLabel);
    auto* grid = new QGridLayout(this);
    const auto row = [&](int r, const char* label, const char* edit, QLineEdit*& box,
                         QLabel*& reference, const char* referenceName) {
        auto* caption = new QLabel(QString::fromUtf8(label), this);
        caption->setObjectName(QString::fromLatin1(edit) + "Label");
        box = new QLineEdit(QStringLiteral("0.000000"), this);
        box->setObjectName(edit);
        reference = new QLabel(this);
        reference->setObjectName(referenceName);
        grid->addWidget(caption, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(new QLabel(unitLabel, this), r, 2);
        grid->addWidget(reference, r + 1, 1, 1, 2);
    };
    row(0, "当前段初始井筒压力(p0)", "EdtJTYL", EdtJTYL, Label5, "Label5");
    row(2, "原始地层压力", "EdtDCYL", EdtDCYL, Label6, "Label6");
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName("CancelBtn");
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(OKBtn, &QPushButton::clicked, this, &TDSLSJCSFrm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in p0 goes on to pi.
    connect(EdtJTYL, &QLineEdit::returnPressed, this, [this] {
        EdtDCYL->setFocus();
        EdtDCYL->selectAll();
    });
    ShowMessage = [this](const std::string& text) { ShowBox(this, text, Language_); };

    if (const TData* r = PeriodOf(Session_)) {
        PMax_ = MaxOfArray1(r->Count, r->P);
        PMin_ = MinNonZeroOfArray1(true, r->Count, r->P);
    }
    const auto shown = [this](double v) {
        return QString::number(Show(Unit_, v).Value(), 'g', 15);
    };
    if (BaseValue(Session_, "7.6") != 0)
        EdtJTYL->setText(shown(BaseValue(Session_, "7.6")));
    if (BaseValue(Session_, "2.10") != 0)
        EdtDCYL->setText(shown(BaseValue(Session_, "2.10")));
    ApplyLanguage(Language_);
    EdtJTYL->setFocus();
    EdtJTYL->selectAll();
}

void TDSLSJCSFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    Language_ = language;
    const std::string reference = GetMessageText("message180", language);
    const std::string label = Unit_.UnitLabel.empty() ? std::string("MPa") : Unit_.UnitLabel;
    Label5->setText(
        ToQString(reference + FormatFloatCompact("%g", Show(Unit_, PMin_).Value()) + " " + label));
    Label6->setText(
        ToQString(reference + FormatFloatCompact("%g", Show(Unit_, PMax_).Value()) + " " + label));
}

void TDSLSJCSFrm::OKBtnClick() {
    const auto internal = [this](QLineEdit* edit) {
        const std::optional<double> v = NumberIn(edit);
        return v ? Internal(Unit_, TShownValue(*v)) : 0.0;
    };
    const double p0 = internal(EdtJTYL), pi = internal(EdtDCYL);
    const TSlugParamCheck check = CheckSlugParams(p0, pi, PMin_, PMax_);
    if (!check.MessageKey.empty()) {
        std::string text = GetMessageText(check.MessageKey, Language_);
        if (check.Limit != 0)
            text += FormatFloatCompact("%g", Show(Unit_, check.Limit).Value()) + " " +
                    Unit_.UnitLabel + "," + GetMessageText("message177", Language_);
        ShowMessage(text);
        QLineEdit* edit = check.InitialPressureEdit ? EdtJTYL : EdtDCYL;
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // Both passed: both are stored.
    if (TDataManager* d = Session_ ? Session_->DataManager() : nullptr) {
        for (const auto& [code, value] : {std::pair{"7.6", p0}, std::pair{"2.10", pi}}) {
            if (TParam* p = d->BaseData.BaseParams.FindByCode(code)) {
                p->Value = value;
                p->MatchValue = value;
            }
        }
        Session_->AnalysisParams[WellDataIndex::WellborePressure] = p0;
        Session_->AnalysisParams[wdInitialPressure] = pi;
        Session_->SetModified(true);
    }
    accept();
}

// ---- The analysis window --------------------------------------------------------

TSlugAnalysisFrm::TSlugAnalysisFrm(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName("SlugAnalysisFrm");
    setWindowTitle(QStringLiteral("SlugAnalysisFrm"));
    Language_ = ActiveLanguage();
    Context_.Language = Language_;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SlugAnalysisBar = new QToolBar(this);
    SlugAnalysisBar->setObjectName("SlugAnalysisBar");
    SlugAnalysisBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A narrow window clips the bar: its "»" menu holds the rest.
    InstallOverflowMenu(*SlugAnalysisBar);
    auto* plots = new QActionGroup(this);
    const auto button = [&](const char* name, const char* key, int plot) {
        QAction* a = SlugAnalysisBar->addAction(ToQString(GetMessageText(key, Language_)));
        a->setObjectName(name);
        a->setCheckable(true);
        plots->addAction(a);
        connect(a, &QAction::triggered, this, [this, plot] { DrawSelectedPlot(plot); });
        return a;
    };
    fjjds_btn = button("fjjds_btn", "message280", 1);
    fjj_btn = button("fjj_btn", "message281", 2);
    jj_btn = button("jj_btn", "message282", 3);
    sjds_btn = button("sjds_btn", "message283", 4);
    SlugSelectDotsDrawBtn = SlugAnalysisBar->addAction(QStringLiteral("选点回归"));
    SlugSelectDotsDrawBtn->setObjectName("SlugSelectDotsDrawBtn");
    SlugSelectDotsDrawBtn->setCheckable(true);
    connect(SlugSelectDotsDrawBtn, &QAction::triggered, this,
            &TSlugAnalysisFrm::SlugSelectDotsDrawBtnClick);
    layout->addWidget(SlugAnalysisBar);
    // The bar's buttons carry their actions' names (the screenshot steps find them).
    for (QAction* a : SlugAnalysisBar->actions())
        if (QWidget* b = SlugAnalysisBar->widgetForAction(a))
            b->setObjectName(a->objectName());

    auto* panel = new QWidget(this);
    panel->setObjectName("SlugPanel");
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Chart = new TXXTChart(panel, &Context_);
    Chart->setObjectName("Chart");
    panelLayout->addWidget(Chart);
    layout->addWidget(panel, 1);
    Chart->yAxis2->setVisible(false);
    // The picker disarms itself once it holds two points, so the fit follows the
    // armed button ("选点回归"), which a successful fit releases.
    connect(Chart, &TBaseChart::MouseUp, this, [this](QMouseEvent*) {
        TSelectDotsRegressEx* tool = Chart->RegressTool;
        if (SlugSelectDotsDrawBtn->isChecked() && tool->HasFit() &&
            tool->SelectedIndexes().size() > 1)
            FitPickedPoints(tool->SelectedIndexes());
    });

    ShowMessage = [this](const std::string& text) { ShowBox(this, text, Language_); };
    // C is asked in the unit system's unit (bbl/psi in field units), its
    // label after the question, and kept in m3/MPa.
    AskStorage = [this]() -> std::optional<double> {
        const TParamUnitRecord unit = UnitOf("17.1", ActiveUnitSystem());
        const std::string label = unit.UnitLabel.empty() ? std::string() : " " + unit.UnitLabel;
        const std::optional<double> shown =
            AskPositiveNumber(GetNumberPrompt(), GetMessageText("message284", Language_),
                              GetMessageText("message285", Language_) + label,
                              FormatFloatCompact("%g", Show(unit, 0.1).Value()),
                              GetMessageText("message285", Language_) + label);
        if (!shown)
            return std::nullopt;
        return Internal(unit, TShownValue(*shown));
    };
}

TSlugAnalysisFrm::~TSlugAnalysisFrm() {
    Series_.reset();
}

void TSlugAnalysisFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Shown_) {
        Shown_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMaximized();
        // The line the document keeps comes back on its plot, with its note;
        // without one the window opens on plot 1.
        const TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
        const std::optional<TSlugLine> kept =
            d && d->DocumentFile ? StoredSlugLine(*d->DocumentFile) : std::nullopt;
        const int plot = kept ? kept->Plot : 1;
        for (QAction* button : {fjjds_btn, fjj_btn, jj_btn, sjds_btn})
            button->setChecked(button == PlotButton(plot));
        DrawSelectedPlot(plot);
        if (kept && Series_) {
            Storage_ = kept->Results.Storage;
            ShowLine(*kept);
        }
    }
}

QAction* TSlugAnalysisFrm::PlotButton(int plot) const {
    const std::array<QAction*, 4> buttons{fjjds_btn, fjj_btn, jj_btn, sjds_btn};
    return plot >= 1 && plot <= 4 ? buttons[static_cast<size_t>(plot - 1)] : nullptr;
}

void TSlugAnalysisFrm::ShowLine(const TSlugLine& line) {
    Line_ = line;
    Results_ = line.Results;
    Chart->FittedLines.DeleteLines();
    if (std::isfinite(line.Slope) && std::isfinite(line.Intercept))
        Chart->AddFitLine(line.Slope, line.Intercept);
    // The note in the unit system's units; the metric note keeps its own form.
    TSlugNoteUnits units;
    if (const std::string system = ActiveUnitSystem(); system != InternalUnitSystem) {
        units = {UnitOf("17.1", system), UnitOf("17.3", system), UnitOf("32.2", system)};
    }
    Chart->ResultAnnotation->setText(ToQString(SlugNote(line.Plot, Results_, units)));
    Chart->ResultAnnotation->setVisible(true);
    Chart->SelectorActive = true;
    Chart->replot();
}

void TSlugAnalysisFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    const std::pair<QAction*, const char*> keys[] = {{fjjds_btn, "message280"},
                                                     {fjj_btn, "message281"},
                                                     {jj_btn, "message282"},
                                                     {sjds_btn, "message283"}};
    for (const auto& [action, key] : keys)
        action->setText(ToQString(GetMessageText(key, language)));
    SlugSelectDotsDrawBtn->setText(language == "english" ? QStringLiteral("Pick and fit")
                                                         : QStringLiteral("选点回归"));
    if (Plot_ != 0) {
        // The same plot again in the new language, with its line and note.
        const std::optional<TSlugLine> line = Line_;
        DrawSelectedPlot(Plot_);
        if (line && Series_)
            ShowLine(*line);
    }
}

bool TSlugAnalysisFrm::ReadPressures(double& p0, double& pi) const {
    p0 = BaseValue(Session_, "7.6");
    pi = BaseValue(Session_, "2.10");
    return p0 > 0 && pi > 0;
}

void TSlugAnalysisFrm::DrawSelectedPlot(int plot) {
    static const char* const Titles[] = {"message280", "message281", "message282", "message283"};
    static const char* const Left[] = {"Y", "I(ΔP)/(pwf-p0)", "I(ΔP)/(pwf-p0)", "pwf, MPa"};
    static const char* const Bottom[] = {"X", "t  h", "∑[(q(j+1)-q(j))/q(i)]*log(t(i+1)-t(j))",
                                         "1/t  1/h"};
    if (plot < 1 || plot > 4)
        return;
    Plot_ = plot;
    Chart->RegressTool->ClearSelection();
    Chart->RegressTool->Deactivate();
    Chart->FittedLines.DeleteLines();
    Chart->ResultAnnotation->setVisible(false);
    Line_.reset();
    Series_.reset();
    Points_ = {};
    const std::string title = GetMessageText(Titles[plot - 1], Language_);
    Chart->SetTitleText(ToQString(title));
    // Plot 4 draws pwf in MPa, its axis shows the unit system's pressure; the
    // others draw ratios without a unit.
    if (plot == 4) {
        SetAxisQuantity(Chart->yAxis, QStringLiteral("pwf"), UnitOf("32.2", ActiveUnitSystem()));
    } else {
        SetAxisUnit(Chart->yAxis, TParamUnitRecord{});
        Chart->yAxis->setLabel(QString::fromUtf8(Left[plot - 1]));
    }
    Chart->xAxis->setLabel(QString::fromUtf8(Bottom[plot - 1]));
    double p0 = 0, pi = 0;
    const TData* r = PeriodOf(Session_);
    if (!r || !ReadPressures(p0, pi)) {
        // The pressures come from the parameter dialog; without them there is
        // nothing to draw.
        ShowMessage(GetMessageText(p0 > 0 ? "message178" : "message175", Language_));
        Chart->replot();
        return;
    }
    Points_ = SlugPlot(plot, r->P, r->DT, r->Count, p0, pi);
    Series_ = std::make_unique<TActualCurveSeries>(*Chart, std::string(), 2);
    Series_->ApplyStyle();
    Series_->SetTitle(GetMessageText("message239", Language_));
    Series_->AddPoints(Points_.X, Points_.Y);
    // The axes span the points drawn: a point that cannot be drawn (the first
    // one of the Y-X plot when p0 is the period's first pressure) made the range
    // NaN, and the axes kept a range that showed none of the points, which may
    // be negative.
    double yLo = INFINITY, yHi = -INFINITY, xLo = INFINITY, xHi = -INFINITY;
    for (int i = 1; i <= Points_.Count; ++i) {
        const double x = Points_.X[static_cast<size_t>(i)], y = Points_.Y[static_cast<size_t>(i)];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        yLo = std::min(yLo, y);
        yHi = std::max(yHi, y);
        xLo = std::min(xLo, x);
        xHi = std::max(xHi, x);
    }
    if (yLo <= yHi)
        Chart->SetAxesRange(yLo, yHi, xLo, xHi);
    Chart->RegressTool->Series = Series_.get();
    Chart->replot();
}

void TSlugAnalysisFrm::SlugSelectDotsDrawBtnClick() {
    SlugSelectDotsDrawBtn->setChecked(true);
    Chart->SetZoomAllowed(false);
    Chart->RegressTool->ClearSelection();
    Chart->RegressTool->Series = Series_.get();
    Chart->RegressTool->Activate();
}

bool TSlugAnalysisFrm::FitPickedPoints(const std::vector<int>& points) {
    if (!Series_ || points.size() < 2)
        return false;
    TaryDouble x(1, 0.0), y(1, 0.0);
    double xLeft = INFINITY;
    for (int point : points) {
        const int i = Series_->SourceIndex(point);
        x.push_back(Points_.X[static_cast<size_t>(i)]);
        y.push_back(Points_.Y[static_cast<size_t>(i)]);
        xLeft = std::min(xLeft, x.back());
    }
    double slope = 0, intercept = 0;
    if (!FitStraightLine(x, y, 0, slope, intercept)) {
        ShowMessage(GetMessageText("message4401", Language_));
        return false;
    }
    if (!(Storage_ > 0)) {
        const std::optional<double> c = AskStorage();
        if (!c)
            return false;
        Storage_ = *c;
    }
    double p0 = 0, pi = 0;
    ReadPressures(p0, pi);
    const TWellDataRecord& w = Session_->AnalysisParams;
    const TSlugWell well{w[wdH], w[wdMu], w[wdPhi], w[wdCt], w[wdRw]};
    const TData& r = *PeriodOf(Session_);
    // The point of the picked ones that lies furthest left reads the skin of plot 1.
    const TSlugLine line{Plot_, slope, intercept,
                         SlugLineResults(Plot_, slope, intercept, Storage_, well, p0, pi, r.P, r.DT,
                                         r.Count, std::nextafter(xLeft, -INFINITY))};
    // What the note shows is what the document keeps: the line's C, K, S and
    // pi with its plot and the line itself, an earlier line's replaced.
    if (TDataManager* d = Session_->DataManager(); d && d->DocumentFile) {
        SaveMethodResults(*d->DocumentFile, SlugLineMethodId, SlugLineValues(line),
                          Session_->CurrentState.CurrentLanguageName);
        Session_->SetModified(true);
    }
    SlugSelectDotsDrawBtn->setChecked(false);
    ShowLine(line);
    return true;
}

} // namespace tavix
