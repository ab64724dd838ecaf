#include "tavix/ui/interference/JamPlateForm.h"

#include "WindowSupport.h"

#include "tavix/core/AxisHelpers.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/interference/HistoryChart.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

constexpr int FamilyCount = 4;
const char* const FamilyTitles[FamilyCount][2] = {
    {"水平干扰图版", "Horizontal interference"},
    {"双孔干扰图版", "Dual-porosity interference"},
    {"垂向干扰图版", "Vertical interference"},
    {"单井垂向干扰图版", "Single-well vertical interference"}};
const char* const FamilyNames[FamilyCount][2] = {{"水平干扰", "Horizontal"},
                                                 {"双孔干扰", "Dual porosity"},
                                                 {"垂向干扰", "Vertical"},
                                                 {"单井垂向", "Single-well vertical"}};

const std::vector<const char*>& ResultCodesOf(int kind) {
    return TypeCurveResultCodes(kind);
}

// The axes of a family's curves: the line source's tD/rD^2 and pD; the vertical
// family's storage-scaled time and its pressure and derivative; the single-well
// vertical family's vertical diffusion time.
const char* const FamilyAxes[FamilyCount][2] = {
    {"tD/rD²", "pD"}, {"tD/rD²", "pD"}, {"tD/CD", "pwD, (tD/CD)·p'wD"}, {"tDz", "pD"}};

} // namespace

// The log-log plot of the type curves and the dragged data.
class TPlateChart : public TBaseChart {
public:
    explicit TPlateChart(QWidget* parent) : TBaseChart(parent) {
        MakeLogAxis(xAxis);
        MakeLogAxis(yAxis);
        SetFamily(0);
    }
    void SetFamily(int kind) {
        xAxis->setLabel(QString::fromUtf8(FamilyAxes[kind][0]));
        yAxis->setLabel(QString::fromUtf8(FamilyAxes[kind][1]));
    }
    const char* ChartClassName() const override { return "TPlateChart"; }
    void AddFitLine(double, double) override {}
    void AddSlopeLine(double, double, double) override {}

protected:
    TRecordArrays RecordArrays(const TData&) const override { return {}; }
    TFitTransform PlotTransform() const override { return {}; }
};

// ---- The segment dialog

TJPSelectSegment::TJPSelectSegment(const TTestDataRecord& rates, const TTestDataRecord& pressures,
                                   QWidget* parent)
    : TLanguageFrm(parent), Pressures_(pressures), Selection_(rates, pressures) {
    setObjectName("JPSelectSegment");
    setWindowTitle(QStringLiteral("选择段"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    Chart1 = new THistoryChart(this);
    Chart1->setObjectName("Chart1");
    Chart1->SetTitleText(QStringLiteral("干扰试井"));
    std::vector<double> rateValues(rates.Value.begin(), rates.Value.end());
    Chart1->SetHistories(rates.Time, rateValues, std::min<int>(rates.Count, rateValues.size() - 1),
                         pressures);
    layout->addWidget(Chart1, 1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn2->setObjectName("BitBtn2");
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    Band_ = std::make_unique<TTavixColorBand>(*Chart1);
    Band_->SetAllowDrag(false);
    Band_->OnEndDrag = [this](TCustomBand& band) {
        Selection_.Drag(band.StartValue(), band.EndValue());
        DrawBand();
    };
    connect(BitBtn1, &QPushButton::clicked, this, &TJPSelectSegment::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Chart1, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton) {
            ClickSample(Chart1->SampleAt(e->position()));
        }
    });
    resize(760, 520);
}

TJPSelectSegment::~TJPSelectSegment() = default;

void TJPSelectSegment::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    const bool english = language == "english";
    Chart1->SetTitleText(english ? QStringLiteral("Interference test")
                                 : QStringLiteral("干扰试井"));
    Chart1->yAxis->setLabel(english ? QStringLiteral("Pressure") : QStringLiteral("压力"));
    Chart1->yAxis2->setLabel(english ? QStringLiteral("Rate") : QStringLiteral("流量"));
    Chart1->replot();
}

void TJPSelectSegment::SetBounds(double start, double end) {
    Selection_.Preset(start, end);
    DrawBand();
}

void TJPSelectSegment::DrawBand() {
    if (Selection_.State() == -1 && Selection_.Start() == -1) {
        Band_->SetVisible(false);
    } else {
        Band_->SetStartValue(Selection_.Start());
        Band_->SetEndValue(Selection_.State() == 2 ? Selection_.End() : Selection_.Start());
        Band_->SetVisible(true);
        Band_->SetAllowDrag(Selection_.State() == 2);
    }
    Chart1->replot();
}

void TJPSelectSegment::ClickSample(int sample) {
    if (sample < 1 || sample > Pressures_.Count) {
        return;
    }
    Selection_.Click(Pressures_.Time[sample]);
    DrawBand();
}

void TJPSelectSegment::BitBtn1Click() {
    if (Selection_.State() == 2 && Selection_.Record()) {
        accept();
    }
}

// ---- The window

TfmJamPlate::TfmJamPlate(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName("fmJamPlate");
    setWindowTitle(QStringLiteral("干扰试井图版拟合"));
    Language_ = ActiveLanguage();
    const TSplitWindow frame = MakeSplitWindow(this, "RzGroupBox1", 320);
    QSplitter* split = frame.Split;
    QGroupBox* panel = frame.Panel;
    QVBoxLayout* left = frame.Left;
    auto* basic = new QGroupBox(QStringLiteral("基本设置"), panel);
    basic->setObjectName("GroupBox1");
    auto* g = new QGridLayout(basic);
    const auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), basic);
        l->setObjectName(name);
        return l;
    };
    ExcitabilityEdt = new QLineEdit(QStringLiteral("200.000000"), basic);
    ExcitabilityEdt->setObjectName("ExcitabilityEdt");
    WellSpacingEdt = new QLineEdit(QStringLiteral("200.000000"), basic);
    WellSpacingEdt->setObjectName("WellSpacingEdt");
    Button1 = new QPushButton(QStringLiteral("设置拟合段"), basic);
    Button1->setObjectName("Button1");
    g->addWidget(label("Label1", "激动量："), 0, 0);
    g->addWidget(ExcitabilityEdt, 0, 1);
    // The rate change and the spacing in the unit system's units (STB/d or
    // Mscf/d and ft in field units); the values inside stay in m3/d and m.
    auto* rateUnit = new QLabel(QStringLiteral("m^3/d"), basic);
    rateUnit->setObjectName("ExcitabilityUnit");
    UnitLabelOf(rateUnit, RateCodeOf(Session_));
    g->addWidget(rateUnit, 0, 2);
    g->addWidget(label("Label2", "拟合数据："), 1, 0);
    g->addWidget(Button1, 1, 1);
    g->addWidget(label("Label3", "井间距："), 2, 0);
    g->addWidget(WellSpacingEdt, 2, 1);
    auto* spacingUnit = new QLabel(QStringLiteral("m"), basic);
    spacingUnit->setObjectName("SpacingUnit");
    UnitLabelOf(spacingUnit, SpacingCode);
    g->addWidget(spacingUnit, 2, 2);
    left->addWidget(basic);

    auto* kinds = new QGroupBox(QStringLiteral("图版拟合类型"), panel);
    kinds->setObjectName("RadioGroup1");
    auto* k = new QGridLayout(kinds);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < FamilyCount; ++i) {
        RadioButtons[i] = new QRadioButton(QString::fromUtf8(FamilyNames[i][0]), kinds);
        RadioButtons[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        group->addButton(RadioButtons[i], i);
        k->addWidget(RadioButtons[i], i / 2, i % 2);
    }
    RadioButtons[0]->setChecked(true);
    left->addWidget(kinds);

    // The source interval of the single-well vertical family.
    auto* interval = new QGroupBox(QStringLiteral("射孔段位置(z/h)"), panel);
    interval->setObjectName("IntervalBox");
    auto* ig = new QGridLayout(interval);
    SourceTopEdt = new QLineEdit(QStringLiteral("0.8"), interval);
    SourceTopEdt->setObjectName("SourceTopEdt");
    SourceBottomEdt = new QLineEdit(QStringLiteral("1"), interval);
    SourceBottomEdt->setObjectName("SourceBottomEdt");
    const auto intervalLabel = [&](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), interval);
        l->setObjectName(name);
        return l;
    };
    ig->addWidget(intervalLabel("SourceTopLbl", "射孔段顶："), 0, 0);
    ig->addWidget(SourceTopEdt, 0, 1);
    ig->addWidget(intervalLabel("SourceBottomLbl", "射孔段底："), 1, 0);
    ig->addWidget(SourceBottomEdt, 1, 1);
    QLabel* note = intervalLabel(
        "IntervalNoteLbl", "自储层顶算起，以有效厚度的分数计；曲线标注为观测点距射孔段的距离Δz/h");
    note->setWordWrap(true);
    ig->addWidget(note, 2, 0, 1, 2);
    IntervalBox = interval;
    IntervalBox->setVisible(false);
    left->addWidget(interval);

    auto* results = new QGroupBox(QStringLiteral("拟合分析结果"), panel);
    results->setObjectName("RzGroupBox2");
    auto* r = new QVBoxLayout(results);
    PlateGrid = new QTableWidget(results);
    PlateGrid->setObjectName("PlateGrid");
    r->addWidget(PlateGrid);
    left->addWidget(results, 1);
    HelpBtn = new QPushButton(QStringLiteral("帮助"), panel);
    HelpBtn->setObjectName("HelpBtn");
    left->addWidget(HelpBtn);

    PlateCht = new TPlateChart(split);
    PlateCht->setObjectName("PlateCht");
    PlateCht->setMinimumWidth(420);
    split->setStretchFactor(1, 1);
    PlateCht->addLayer(QStringLiteral("curves"), PlateCht->layer(QStringLiteral("main")),
                       QCustomPlot::limBelow);
    Data_ = PlateCht->addGraph();
    Data_->setName(QStringLiteral("实际压力曲线"));
    Data_->setLineStyle(QCPGraph::lsNone);
    Data_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QColor(0, 128, 0), 5));

    RunSegmentDialog = [](TJPSelectSegment& dialog) { return dialog.exec() == QDialog::Accepted; };
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    connect(Button1, &QPushButton::clicked, this, &TfmJamPlate::Button1Click);
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "18.干扰试井图版拟合.html"); });
    connect(group, &QButtonGroup::idClicked, this, &TfmJamPlate::RadioGroup1Click);
    connect(SourceTopEdt, &QLineEdit::editingFinished, this, &TfmJamPlate::IntervalEdited);
    connect(SourceBottomEdt, &QLineEdit::editingFinished, this, &TfmJamPlate::IntervalEdited);
    connect(PlateCht, &QCustomPlot::mousePress, this, &TfmJamPlate::ChartPress);
    connect(PlateCht, &QCustomPlot::mouseMove, this, &TfmJamPlate::ChartMove);
    connect(PlateCht, &QCustomPlot::mouseRelease, this, &TfmJamPlate::ChartRelease);
    resize(1100, 720);
}

TfmJamPlate::~TfmJamPlate() = default;

void TfmJamPlate::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (Shown_ || !Session_ || !Session_->DataManager()) {
        return;
    }
    Shown_ = true;
    ShowMaximizedInWorkArea(this);
    Presenter_ = std::make_unique<TTypeCurvePresenter>(*Session_);
    PlateCht->SetSubTitleText(WellSubtitle(*Session_));
    if (!Presenter_->Load()) {
        ShowMessage(GetMessageText(Presenter_->Notice(), Language_));
    }
    // A fresh window starts from the document: the rate history's first rate
    // change and the observation distance of the well data.
    const bool fresh = Presenter_->State.Time.empty() &&
                       Session_->DataManager()->BaseData.MultiphaseSettings.TITJPJson.empty();
    if (fresh) {
        if (const double dq = Presenter_->FirstRateChange(); dq > 0) {
            Presenter_->State.Excitability = dq;
        }
        if (const double r = Presenter_->ObservationDistance(); r > 0) {
            Presenter_->State.WellSpacing = r;
        }
    }
    const TTypeCurveState& s = Presenter_->State;
    ShowInField(ExcitabilityEdt, RateCodeOf(Session_), s.Excitability);
    ShowInField(WellSpacingEdt, SpacingCode, s.WellSpacing);
    RadioButtons[s.FitPlateType]->setChecked(true);
    SourceTopEdt->setText(QString::number(s.Geometry.SourceTop));
    SourceBottomEdt->setText(QString::number(s.Geometry.SourceBottom));
    IntervalBox->setVisible(s.FitPlateType == 3);
    // Only the line-source families have an observation well at a distance.
    WellSpacingEdt->setEnabled(HasObservationDistance(s.FitPlateType));
    ApplyLanguage(Language_);
    ShowResults();
    DrawPoints();
    DrawCurves();
}

void TfmJamPlate::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    const bool english = language == "english";
    for (int i = 0; i < FamilyCount; ++i) {
        RadioButtons[i]->setText(QString::fromUtf8(FamilyNames[i][english]));
    }
    SetUpResults();
    if (Presenter_) {
        ShowResults();
        DrawCurves();
    }
}

void TfmJamPlate::SetUpResults() {
    SetUpResultGrid(PlateGrid, ResultCodesOf(Presenter_ ? Presenter_->State.FitPlateType : 0),
                    Language_, ActiveUnitSystem());
}

void TfmJamPlate::ShowResults() {
    const TTypeCurveState& s = Presenter_->State;
    const bool any = s.Params != std::array<double, 3>{};
    ShowResultValues(PlateGrid, ResultCodesOf(s.FitPlateType),
                     any ? std::vector<double>(s.Params.begin(), s.Params.end())
                         : std::vector<double>{},
                     ActiveUnitSystem());
}

void TfmJamPlate::RadioGroup1Click(int kind) {
    if (!Presenter_) {
        return;
    }
    // The results shown are those of the family they were matched on: a family
    // of other results does not show them.
    if (ResultCodesOf(kind) != ResultCodesOf(Presenter_->State.FitPlateType)) {
        Presenter_->State.Params = {};
    }
    Presenter_->State.FitPlateType = kind;
    IntervalBox->setVisible(kind == 3);
    WellSpacingEdt->setEnabled(HasObservationDistance(kind));
    SetUpResults();
    ShowResults();
    DrawCurves();
}

void TfmJamPlate::IntervalEdited() {
    if (!Presenter_) {
        return;
    }
    bool topOk = false, bottomOk = false;
    const TVerticalGeometry g{SourceTopEdt->text().trimmed().toDouble(&topOk),
                              SourceBottomEdt->text().trimmed().toDouble(&bottomOk)};
    if (g == Presenter_->State.Geometry) {
        return;
    }
    if (!topOk || !bottomOk || !IsValidVerticalGeometry(g)) {
        ShowMessage(GetMessageText("message5042", Language_));
        const TVerticalGeometry& now = Presenter_->State.Geometry;
        SourceTopEdt->setText(QString::number(now.SourceTop));
        SourceBottomEdt->setText(QString::number(now.SourceBottom));
        return;
    }
    Presenter_->State.Geometry = g;
    Curves_.erase(3);
    if (Presenter_->State.FitPlateType == 3) {
        DrawCurves();
    }
}

// The family's curves, made once per family: the horizontal curve blue, the
// model curves black, the vertical family's derivatives dashed and its second
// responses blue. A family whose model cannot be made draws nothing and says why.
void TfmJamPlate::DrawCurves() {
    const int kind = Presenter_ ? Presenter_->State.FitPlateType : 0;
    PlateCht->SetTitleText(QString::fromUtf8(FamilyTitles[kind][Language_ == "english" ? 1 : 0]));
    static_cast<TPlateChart*>(PlateCht)->SetFamily(kind);
    for (QCPGraph* g : CurveGraphs) {
        PlateCht->removeGraph(g);
    }
    CurveGraphs.clear();
    for (QCPAbstractItem* label : CurveLabels_) {
        PlateCht->removeItem(label);
    }
    CurveLabels_.clear();
    if (Presenter_ && !Curves_.count(kind)) {
        std::vector<TTypeCurve> curves = Presenter_->FamilyCurves(kind);
        if (curves.empty()) {
            ShowMessage(GetMessageText(Presenter_->MessageKey, Language_) + Presenter_->CurveError);
        } else {
            Curves_[kind] = std::move(curves);
        }
    }
    if (const auto it = Curves_.find(kind); it != Curves_.end()) {
        for (const TTypeCurve& c : it->second) {
            QCPGraph* g = PlateCht->addGraph();
            g->setLayer(QStringLiteral("curves"));
            QPen pen(kind == 0 || c.Role == TTypeCurve::SecondResponse ? QColor(Qt::blue)
                                                                       : QColor(Qt::black),
                     kind == 0 ? 1.5 : 1.0);
            if (c.Role == TTypeCurve::Derivative) {
                pen.setStyle(Qt::DashLine);
            }
            g->setPen(pen);
            QVector<double> x, y;
            for (const TCurvePoint& p : c.Points) {
                x.push_back(p.X);
                y.push_back(p.Y);
            }
            g->setData(x, y, true);
            CurveGraphs.push_back(g);
            // Each single-well vertical curve is marked with its dzD where the
            // curves are apart: on the left, where it rises past pD 0.01.
            if (kind == 3 && !c.Points.empty()) {
                const auto at = std::find_if(c.Points.begin(), c.Points.end(),
                                             [](const TCurvePoint& q) { return q.Y >= 0.01; });
                const TCurvePoint& q = at != c.Points.end() ? *at : c.Points.back();
                auto* label = new QCPItemText(PlateCht);
                label->setLayer(QStringLiteral("curves"));
                label->position->setCoords(q.X, q.Y);
                label->setPositionAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setText(QString::number(c.Parameter) + QStringLiteral(" "));
                CurveLabels_.push_back(label);
            }
        }
    }
    FitAxes();
}

void TfmJamPlate::DrawPoints() {
    QVector<double> x, y;
    for (const TCurvePoint& p : Presenter_->Points()) {
        x.push_back(p.X);
        y.push_back(p.Y);
    }
    Data_->setData(x, y);
    PlateCht->replot();
}

// Both axes from the decade below the smallest positive value of the curves, the
// data points and the segment's raw times and pressures to the decade above the
// largest.
void TfmJamPlate::FitAxes() {
    double xLo = 1e300, xHi = 0, yLo = 1e300, yHi = 0;
    const auto take = [&](double x, double y) {
        if (x > 0 && std::isfinite(x)) {
            xLo = std::min(xLo, x);
            xHi = std::max(xHi, x);
        }
        if (y > 0 && std::isfinite(y)) {
            yLo = std::min(yLo, y);
            yHi = std::max(yHi, y);
        }
    };
    for (const QCPGraph* g : CurveGraphs) {
        for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
            take(it->key, it->value);
        }
    }
    if (Presenter_) {
        for (const TCurvePoint& p : Presenter_->Points()) {
            take(p.X, p.Y);
        }
    }
    if (xHi <= 0) {
        xLo = 0.001;
        xHi = 1000;
    }
    if (yHi <= 0) {
        yLo = 0.001;
        yHi = 10;
    }
    PlateCht->xAxis->setRange(LogAxisLowerBound(xLo), LogAxisUpperBound(xHi));
    PlateCht->yAxis->setRange(LogAxisLowerBound(std::max(yLo, yHi * 1e-6)), LogAxisUpperBound(yHi));
    PlateCht->replot();
}

void TfmJamPlate::Button1Click() {
    if (!Presenter_) {
        return;
    }
    TJPSelectSegment dialog(Presenter_->Rates(), Presenter_->Pressures(), this);
    dialog.SetBounds(Presenter_->State.iStart, Presenter_->State.iEnd);
    if (!RunSegmentDialog(dialog)) {
        return;
    }
    const TSegmentSelection& s = dialog.Selection();
    Presenter_->SetSegment(s.Start(), s.End(), *s.Record(), s.RateChange(), s.ChangeTime());
    // The rate change of the segment's start is the one the results use, unless
    // the user types another; the earlier segment's results are gone.
    ShowInField(ExcitabilityEdt, RateCodeOf(Session_), Presenter_->State.Excitability);
    ShowResults();
    DrawPoints();
    FitAxes();
}

void TfmJamPlate::ChartPress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Presenter_) {
        return;
    }
    const std::vector<TCurvePoint> points = Presenter_->Points();
    for (const TCurvePoint& p : points) {
        if (!(p.X > 0 && p.Y > 0)) {
            continue;
        }
        const double dx = PlateCht->xAxis->coordToPixel(p.X) - event->position().x();
        const double dy = PlateCht->yAxis->coordToPixel(p.Y) - event->position().y();
        if (std::hypot(dx, dy) < 8) {
            Presenter_->Grab(PlateCht->xAxis->pixelToCoord(event->position().x()),
                             PlateCht->yAxis->pixelToCoord(event->position().y()));
            return;
        }
    }
}

void TfmJamPlate::ChartMove(QMouseEvent* event) {
    if (!Presenter_ || !Presenter_->Dragging() || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    Presenter_->Move(PlateCht->xAxis->pixelToCoord(event->position().x()),
                     PlateCht->yAxis->pixelToCoord(event->position().y()));
    DrawPoints();
}

void TfmJamPlate::ChartRelease(QMouseEvent*) {
    if (!Presenter_ || !Presenter_->Dragging()) {
        return;
    }
    // Typed in the units shown beside them.
    Presenter_->State.WellSpacing = ReadField(WellSpacingEdt, SpacingCode).value_or(0);
    Presenter_->State.Excitability = ReadField(ExcitabilityEdt, RateCodeOf(Session_)).value_or(0);
    if (Presenter_->Release()) {
        ShowResults();
        // The match as it now stands is the document's picture of it, for the report.
        try {
            SaveChartPicture(*Session_, *PlateCht, PlateCht->ChartTypeId(),
                             InterferenceAnalMethTypeId, 0);
        } catch (const std::exception& e) {
            ShowMessage(e.what());
        }
    } else if (!Presenter_->MessageKey.empty()) {
        ShowMessage(GetMessageText(Presenter_->MessageKey, Language_));
    }
}

} // namespace tavix
