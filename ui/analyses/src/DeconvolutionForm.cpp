#include "tavix/ui/analyses/DeconvolutionForm.h"

#include "CellNumbers.h"
#include "WindowPanels.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/UnitLabel.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tavix {
namespace {

QLineEdit* NumberEditor(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    auto* validator = new QDoubleValidator(edit);
    validator->setDecimals(6);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// A number box or cell keeps the internal value it shows and the text it was
// shown with: one nobody edited reads back its value exactly, whatever the
// digits of its text.
constexpr int HeldValueRole = Qt::UserRole;
constexpr int HeldTextRole = Qt::UserRole + 1;
constexpr char HeldValueProperty[] = "tavixHeldValue";
constexpr char HeldTextProperty[] = "tavixHeldText";

bool Converts(const TParamUnitRecord& unit) {
    return IsUsableUnit(unit) && (unit.UnitFactor != 1.0 || unit.UnitOffset != 0.0);
}

// A value shown in Unit: ten significant digits in the internal unit, seven
// (the digits of the unit files' factors) when converted.
QString ShownNumber(const TParamUnitRecord& unit, double internal) {
    return QString::number(Show(unit, internal).Value(), 'g', Converts(unit) ? 7 : 10);
}

// The value a box or cell holds: the one it was shown with while its text is
// the text shown, else its text read in Unit; none for no number.
std::optional<double> HeldOrTyped(const QVariant& held, const QVariant& heldText,
                                  const QString& text, const TParamUnitRecord& unit) {
    if (held.isValid() && heldText.toString() == text) {
        return held.toDouble();
    }
    return ReadShownText(unit, ToUtf8(text));
}

// A vector from index 0 as the plots' arrays from index 1.
TaryDouble OneBased(const std::vector<double>& v) {
    TaryDouble a(1, 0.0);
    a.insert(a.end(), v.begin(), v.end());
    return a;
}

std::pair<double, double> Extents(const std::vector<double>& v) {
    double lo = 0, hi = 0;
    bool any = false;
    for (double x : v) {
        if (std::isfinite(x)) {
            lo = any ? std::min(lo, x) : x;
            hi = any ? std::max(hi, x) : x;
            any = true;
        }
    }
    return {lo, hi};
}

} // namespace

TfmDeconvolution::TfmDeconvolution(TDocumentSession* session, TdmMain* dm, QWidget* parent)
    : TSingleDocumentFrm(parent), StopMarker(StopMarkerFileName()), Session_(session),
      Dm_(dm ? dm : TdmMain::Instance()) {
    setObjectName("fmDeconvolution");
    setWindowTitle(QStringLiteral("反卷积方法"));
    resize(1100, 640);
    ShowMessage = [this](const std::string& caption, const std::string& text) {
        ShowMessageDialog(this, text, caption, ActiveLanguage(), "MB_OK");
    };

    QWidget* left = BuildRunPanel();
    QWidget* right = BuildResultPanel();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(left);
    layout->addWidget(right, 1);

    connect(Button1, &QPushButton::clicked, this, &TfmDeconvolution::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfmDeconvolution::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfmDeconvolution::Button3Click);
    connect(ExportBtn, &QPushButton::clicked, this, &TfmDeconvolution::ExportBtnClick);
    // A renamed well renames its rate column.
    connect(lst1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 0 && item->row() + 2 < cxTreeList1->columnCount()) {
            cxTreeList1->setHorizontalHeaderItem(item->row() + 2,
                                                 new QTableWidgetItem(item->text()));
        }
    });

    Context_.Language = ActiveLanguage();
    Language_ = Context_.Language;
    UnitSystem_ = ActiveUnitSystem();
    ShowKnownPiCaption();
    CreateResultCharts();
}

// Left: the fit's settings, the data, the observation wells, the rates and the
// run's buttons, top to bottom.
QWidget* TfmDeconvolution::BuildRunPanel() {
    auto* left = new QWidget(this);
    left->setObjectName("Panel2");
    left->setFixedWidth(300);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);

    leftLayout->addWidget(BuildSettingsGroup(left));
    leftLayout->addWidget(BuildDataGroup(left));
    leftLayout->addWidget(BuildWellsGroup(left));
    cxTreeList1 = new QTableWidget(0, 2, left);
    cxTreeList1->setObjectName("cxTreeList1");
    cxTreeList1->verticalHeader()->hide();
    leftLayout->addWidget(cxTreeList1, 1);
    auto* runButtons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("开始分析"), left);
    Button1->setObjectName("Button1");
    ExportBtn = new QPushButton(QStringLiteral("导出响应"), left);
    ExportBtn->setObjectName("ExportBtn");
    ExportBtn->setEnabled(false);
    runButtons->addWidget(Button1);
    runButtons->addWidget(ExportBtn);
    leftLayout->addLayout(runButtons);

    return left;
}

QGroupBox* TfmDeconvolution::BuildSettingsGroup(QWidget* left) {
    auto* settings = new QGroupBox(QStringLiteral("拟合参数"), left);
    settings->setObjectName("GroupBox1");
    auto* form = new QFormLayout(settings);
    const auto label = [settings](const char* name, const QString& text) {
        auto* l = new QLabel(text, settings);
        l->setObjectName(name);
        return l;
    };
    WellSpacingEdt = NumberEditor(settings, "WellSpacingEdt", QStringLiteral("0.1"));
    cxCurrencyEdit1 = NumberEditor(settings, "cxCurrencyEdit1", QStringLiteral("1.3"));
    cxCurrencyEdit2 = NumberEditor(settings, "cxCurrencyEdit2", QStringLiteral("3"));
    form->addRow(label("Label1", QStringLiteral("流量修正系数：")), WellSpacingEdt);
    form->addRow(label("Label2", QStringLiteral("曲率修正系数：")), cxCurrencyEdit1);
    form->addRow(label("Label3", QStringLiteral("拟合次数：")), cxCurrencyEdit2);

    return settings;
}

// The periods deconvolved and a known initial pressure.
QGroupBox* TfmDeconvolution::BuildDataGroup(QWidget* left) {
    auto* data = new QGroupBox(QStringLiteral("反卷积数据"), left);
    data->setObjectName("GroupBox3");
    auto* dataLayout = new QVBoxLayout(data);
    auto* periodsLabel = new QLabel(QStringLiteral("反卷积流动段（不选为全部）："), data);
    periodsLabel->setObjectName("Label4");
    lstPeriods = new QListWidget(data);
    lstPeriods->setObjectName("lstPeriods");
    lstPeriods->setMaximumHeight(90);
    auto* piRow = new QHBoxLayout;
    chkKnownPi = new QCheckBox(QStringLiteral("已知原始地层压力(MPa)："), data);
    chkKnownPi->setObjectName("chkKnownPi");
    edtKnownPi = NumberEditor(data, "edtKnownPi", QString());
    edtKnownPi->setEnabled(false);
    connect(chkKnownPi, &QCheckBox::toggled, edtKnownPi, &QLineEdit::setEnabled);
    piRow->addWidget(chkKnownPi);
    piRow->addWidget(edtKnownPi);
    dataLayout->addWidget(periodsLabel);
    dataLayout->addWidget(lstPeriods);
    dataLayout->addLayout(piRow);

    return data;
}

QGroupBox* TfmDeconvolution::BuildWellsGroup(QWidget* left) {
    auto* wells = new QGroupBox(QStringLiteral("观测井管理"), left);
    wells->setObjectName("GroupBox2");
    auto* wellsLayout = new QVBoxLayout(wells);
    lst1 = new QTableWidget(0, 2, wells);
    lst1->setObjectName("lst1");
    lst1->setMaximumHeight(90);
    lst1->horizontalHeader()->setStretchLastSection(true);
    lst1->verticalHeader()->hide();
    auto* wellButtons = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("增加观测井"), wells);
    Button2->setObjectName("Button2");
    Button3 = new QPushButton(QStringLiteral("删除观测井"), wells);
    Button3->setObjectName("Button3");
    wellButtons->addWidget(Button2);
    wellButtons->addWidget(Button3);
    wellsLayout->addWidget(lst1);
    wellsLayout->addLayout(wellButtons);

    return wells;
}

QWidget* TfmDeconvolution::BuildResultPanel() {
    // Above the plots: the initial pressure of the last result (estimated, or
    // the one given), the reference rate its response is drawn for, its misfit
    // against the noise the data show, and what the result cannot be trusted
    // for.
    auto* right = new QWidget(this);
    right->setObjectName("Panel3");
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* figures = new QHBoxLayout;
    lblPi = new QLabel(right);
    lblPi->setObjectName("lblPi");
    lblReferenceRate = new QLabel(right);
    lblReferenceRate->setObjectName("lblReferenceRate");
    lblMisfit = new QLabel(right);
    lblMisfit->setObjectName("lblMisfit");
    // The misfit's sentence wraps in the room the two figures leave it; a long
    // one (the Chinese) would otherwise squeeze them out of sight.
    lblMisfit->setWordWrap(true);
    figures->addWidget(lblPi);
    figures->addSpacing(24);
    figures->addWidget(lblReferenceRate);
    figures->addSpacing(24);
    figures->addWidget(lblMisfit, 1);
    rightLayout->addLayout(figures);
    lblRates = new QLabel(right);
    lblRates->setObjectName("lblRates");
    lblRates->setWordWrap(true);
    rightLayout->addWidget(lblRates);
    lblNotes = new QLabel(right);
    lblNotes->setObjectName("lblNotes");
    lblNotes->setWordWrap(true);
    lblNotes->setStyleSheet(QStringLiteral("color: #c00000;"));
    rightLayout->addWidget(lblNotes);

    DCSplitPanel1 = new QSplitter(Qt::Horizontal, right);
    DCSplitPanel1->setObjectName("DCSplitPanel1");
    for (int column = 0; column < 2; ++column) {
        auto* holder = new QSplitter(Qt::Vertical, DCSplitPanel1);
        QWidget* top = Panel(holder, column == 0 ? "Panel11" : "Panel21");
        QWidget* bottom = Panel(holder, column == 0 ? "Panel12" : "Panel22");
        (column == 0 ? Panel11 : Panel21) = top;
        (column == 0 ? Panel12 : Panel22) = bottom;
        holder->setStretchFactor(0, 1);
        holder->setStretchFactor(1, 1);
        DCSplitPanel1->setStretchFactor(column, 1);
    }
    rightLayout->addWidget(DCSplitPanel1, 1);
    return right;
}

TfmDeconvolution::~TfmDeconvolution() {
    StopAndWait();
    Worker_.reset();
    SeriesByChart_.clear();
    Series_.clear();
}

bool TfmDeconvolution::Running() const {
    return Worker_ && Worker_->Running();
}

const std::vector<TBaseSeries*>& TfmDeconvolution::SeriesOf(const TBaseChart* chart) const {
    static const std::vector<TBaseSeries*> none;
    const auto it = SeriesByChart_.find(chart);
    return it == SeriesByChart_.end() ? none : it->second;
}

std::string TfmDeconvolution::Text(const std::string& key, const std::string& fallback) const {
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), Language_),
                           objectName().toStdString());
    return texts.Caption(key).value_or(fallback);
}

TParamUnitRecord TfmDeconvolution::Unit(const std::string& code) const {
    return code.empty() ? TParamUnitRecord{} : UnitOf(code, UnitSystem_);
}

QString TfmDeconvolution::NumberText(const std::string& code,
                                     const std::optional<double>& v) const {
    if (!v) {
        return {};
    }
    const auto typed = Typed_.find({code, *v});
    return typed != Typed_.end() ? typed->second : ShownNumber(Unit(code), *v);
}

QTableWidgetItem* TfmDeconvolution::NumberItem(const std::string& code,
                                               const std::optional<double>& v) const {
    auto* item = new QTableWidgetItem(NumberText(code, v));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (v) {
        item->setData(HeldValueRole, *v);
        item->setData(HeldTextRole, item->text());
    }
    return item;
}

std::optional<double> TfmDeconvolution::ReadNumber(const std::string& code, const QVariant& held,
                                                   const QVariant& heldText, const QString& text) {
    const QString trimmed = text.trimmed();
    const std::optional<double> v = HeldOrTyped(held, heldText, trimmed, Unit(code));
    if (v && trimmed != heldText.toString()) {
        Typed_[{code, *v}] = trimmed;
    }
    return v;
}

// "已知原始地层压力(%1)：" with the pressure unit of the unit system.
void TfmDeconvolution::ShowKnownPiCaption() {
    const QString caption = ToQString(Text("chkKnownPi", "已知原始地层压力(%1)："));
    chkKnownPi->setText(caption.contains(QStringLiteral("%1"))
                            ? caption.arg(ToQString(ShownUnitLabel(Unit("32.2").UnitLabel)))
                            : caption);
}

void TfmDeconvolution::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    ShowKnownPiCaption();
    lst1->setHorizontalHeaderLabels(
        {ToQString(Text("lst1Column1", "观测井编号")), ToQString(Text("lst1Column2", "影响系数"))});
    ShowWellColumns();
    ShowResultTexts();
    CreateResultCharts();
    DrawResults();
}

void TfmDeconvolution::ApplyUnitSystem(const std::string& unitSystem) {
    if (unitSystem == UnitSystem_) {
        return;
    }
    // What the boxes hold now, read in the units they show, then shown again.
    if (Filled_) {
        ReadWidgets();
    }
    UnitSystem_ = unitSystem;
    Typed_.clear();
    ShowKnownPiCaption();
    if (Filled_) {
        ShowTables();
        ShowKnownPi();
    }
    ShowResultTexts();
    CreateResultCharts();
    DrawResults();
}

void TfmDeconvolution::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    if (!Filled_) {
        Filled_ = true;
        // Four plots beside the tables: the window takes the whole work area.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            frame->showMaximized();
        }
        Button1->setFocus();
        QTimer::singleShot(0, this, &TfmDeconvolution::WMFillTables);
    }
}

void TfmDeconvolution::closeEvent(QCloseEvent* event) {
    // A run's outcome that arrives after this is for a window that has gone.
    Closed_ = true;
    StopAndWait();
    event->accept();
}

void TfmDeconvolution::StopAndWait() {
    if (Worker_) {
        Worker_->Stop();
        Worker_->Wait();
    }
    if (BusyStop_) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = 0;
    }
}

void TfmDeconvolution::WMFillTables() {
    Filled_ = true;
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    TTestDataRecord periods;
    if (document) {
        const TAnalysisDataManager& a = document->AnalysisData;
        periods = a.FlowPeriods.Count > 0 ? a.FlowPeriods : a.RateHistory;
    }
    Presenter_.FillTables(periods);
    // The last run the document keeps, shown again with its choices.
    if (document && !document->BaseData.MultiphaseSettings.DeconvolutionJson.empty() &&
        Presenter_.RestoreState(document->BaseData.MultiphaseSettings.DeconvolutionJson)) {
        ShowSettings();
        ShowTables();
        ShowResultTexts();
        CreateResultCharts();
        DrawResults();
        return;
    }
    ShowTables();
}

// The fitting settings and the known initial pressure in their boxes.
void TfmDeconvolution::ShowSettings() {
    const TDeconvolutionSettings& s = Presenter_.Settings;
    const auto text = [](const std::optional<double>& v) {
        return v ? QString::number(*v, 'g', 12) : QString();
    };
    WellSpacingEdt->setText(text(s.RateWeight));
    cxCurrencyEdit1->setText(text(s.CurvatureWeight));
    cxCurrencyEdit2->setText(text(s.Iterations));
    chkKnownPi->setChecked(Presenter_.KnownInitialPressure.has_value());
    ShowKnownPi();
}

// The known initial pressure in the unit system's pressure unit.
void TfmDeconvolution::ShowKnownPi() {
    const std::optional<double>& pi = Presenter_.KnownInitialPressure;
    edtKnownPi->setText(NumberText("32.2", pi));
    edtKnownPi->setProperty(HeldValueProperty, pi ? QVariant(*pi) : QVariant());
    edtKnownPi->setProperty(HeldTextProperty, edtKnownPi->text());
}

void TfmDeconvolution::ShowTables() {
    const QSignalBlocker blockWells(lst1);
    lst1->setRowCount(static_cast<int>(Presenter_.Wells.size()));
    for (int r = 0; r < lst1->rowCount(); ++r) {
        const TObservationWell& well = Presenter_.Wells[static_cast<size_t>(r)];
        lst1->setItem(r, 0, new QTableWidgetItem(ToQString(well.Name)));
        lst1->setItem(r, 1, NumberItem("", well.Influence));
    }
    if (Presenter_.FocusedWell >= 0) {
        lst1->setCurrentCell(Presenter_.FocusedWell, 0);
    }
    cxTreeList1->setRowCount(static_cast<int>(Presenter_.Rates.size()));
    cxTreeList1->setColumnCount(2 + static_cast<int>(Presenter_.Wells.size()));
    for (int r = 0; r < cxTreeList1->rowCount(); ++r) {
        const TDeconvolutionRateRow& row = Presenter_.Rates[static_cast<size_t>(r)];
        cxTreeList1->setItem(r, 0, NumberItem("32.1", row.Time));
        cxTreeList1->setItem(r, 1, NumberItem("32.3", row.Rate));
        for (size_t c = 0; c < Presenter_.Wells.size(); ++c) {
            cxTreeList1->setItem(
                r, static_cast<int>(c) + 2,
                NumberItem("32.3", c < row.WellRates.size() ? row.WellRates[c] : std::nullopt));
        }
    }
    ShowWellColumns();
    // The flow periods to choose from, checked as chosen.
    // Each in the unit system's time and rate units: "1: 0 - 24 h, 628.981 STB/d".
    lstPeriods->clear();
    const TParamUnitRecord time = Unit("32.1");
    const TParamUnitRecord rate = Unit("32.3");
    const QString timeLabel = ToQString(ShownUnitLabel(time.UnitLabel));
    const QString rateLabel = ToQString(ShownUnitLabel(rate.UnitLabel));
    double start = Presenter_.StartTime();
    for (size_t k = 0; k < Presenter_.Rates.size(); ++k) {
        const TDeconvolutionRateRow& row = Presenter_.Rates[k];
        const double end = row.Time.value_or(start);
        auto* item =
            new QListWidgetItem(QStringLiteral("%1: %2 - %3 %4, %5 %6")
                                    .arg(k + 1)
                                    .arg(Show(time, start).Value(), 0, 'g', 6)
                                    .arg(Show(time, end).Value(), 0, 'g', 6)
                                    .arg(timeLabel)
                                    .arg(Show(rate, row.Rate.value_or(0.0)).Value(), 0, 'g', 6)
                                    .arg(rateLabel),
                                lstPeriods);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool chosen = std::count(Presenter_.ChosenPeriods.begin(),
                                       Presenter_.ChosenPeriods.end(), static_cast<int>(k) + 1);
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        start = end;
    }
}

void TfmDeconvolution::ShowWellColumns() {
    // The time and the active well's rate with their units: "时间 (h)".
    const auto withUnit = [this](const char* key, const char* fallback, const char* code) {
        const std::string label = ShownUnitLabel(Unit(code).UnitLabel);
        const std::string caption = Text(key, fallback);
        return ToQString(label.empty() ? caption : caption + " (" + label + ")");
    };
    QStringList captions = {withUnit("cxTreeList1Column1", "时间", "32.1"),
                            withUnit("cxTreeList1Column2", "激动井流量", "32.3")};
    for (int r = 0; r < lst1->rowCount(); ++r) {
        const QTableWidgetItem* name = lst1->item(r, 0);
        captions << (name ? name->text() : QString());
    }
    if (cxTreeList1->columnCount() == captions.size()) {
        cxTreeList1->setHorizontalHeaderLabels(captions);
    }
    for (int c = 2; c < cxTreeList1->columnCount(); ++c) {
        cxTreeList1->setColumnWidth(c, 60);
    }
}

void TfmDeconvolution::ReadWidgets() {
    TDeconvolutionPresenter& w = Presenter_;
    w.Settings.RateWeight = NumberOf(WellSpacingEdt->text());
    w.Settings.CurvatureWeight = NumberOf(cxCurrencyEdit1->text());
    w.Settings.Iterations = NumberOf(cxCurrencyEdit2->text());
    // The well's coefficient has no unit, times and rates have theirs.
    const auto cell = [this](QTableWidget* table, int r, int c) {
        const QTableWidgetItem* item = table->item(r, c);
        const char* code = table == lst1 ? "" : c == 0 ? "32.1" : "32.3";
        return item ? ReadNumber(code, item->data(HeldValueRole), item->data(HeldTextRole),
                                 item->text())
                    : std::nullopt;
    };
    w.Wells.resize(static_cast<size_t>(lst1->rowCount()));
    for (int r = 0; r < lst1->rowCount(); ++r) {
        const QTableWidgetItem* name = lst1->item(r, 0);
        w.Wells[static_cast<size_t>(r)] = {name ? ToUtf8(name->text().trimmed()) : std::string(),
                                           cell(lst1, r, 1)};
    }
    w.FocusedWell = lst1->currentRow();
    for (int r = 0; r < cxTreeList1->rowCount() && r < static_cast<int>(w.Rates.size()); ++r) {
        TDeconvolutionRateRow& row = w.Rates[static_cast<size_t>(r)];
        row.Time = cell(cxTreeList1, r, 0);
        row.Rate = cell(cxTreeList1, r, 1);
        row.WellRates.clear();
        for (int c = 2; c < cxTreeList1->columnCount(); ++c) {
            row.WellRates.push_back(cell(cxTreeList1, r, c));
        }
    }
    w.ChosenPeriods.clear();
    for (int k = 0; k < lstPeriods->count(); ++k) {
        if (lstPeriods->item(k)->checkState() == Qt::Checked) {
            w.ChosenPeriods.push_back(k + 1);
        }
    }
    w.KnownInitialPressure.reset();
    if (chkKnownPi->isChecked()) {
        w.KnownInitialPressure =
            ReadNumber("32.2", edtKnownPi->property(HeldValueProperty),
                       edtKnownPi->property(HeldTextProperty), edtKnownPi->text());
    }
}

void TfmDeconvolution::Button2Click() {
    ReadWidgets();
    Presenter_.AddObservationWell();
    ShowTables();
}

void TfmDeconvolution::Button3Click() {
    ReadWidgets();
    Presenter_.RemoveObservationWell();
    ShowTables();
}

void TfmDeconvolution::Tell(const TDeconvolutionMessage& message) {
    std::string text = GetMessageText(message.TextKey, Language_);
    if (!message.Detail.empty()) {
        text += "\n" + message.Detail;
    }
    ShowMessage(GetMessageText(message.CaptionKey, Language_), text);
}

void TfmDeconvolution::FocusEmptyInput(int setting, const std::optional<TEmptyCell>& cell) {
    QLineEdit* editors[] = {WellSpacingEdt, cxCurrencyEdit1, cxCurrencyEdit2};
    if (setting >= 0 && setting < 3) {
        editors[setting]->setFocus();
    } else if (cell) {
        QTableWidget* table = cell->Table == TEmptyCell::Wells ? lst1 : cxTreeList1;
        table->setFocus();
        table->setCurrentCell(cell->Row, cell->Column);
    }
}

void TfmDeconvolution::Button1Click() {
    if (Running()) {
        return;
    }
    Closed_ = false;
    ReadWidgets();
    int setting = -1;
    std::optional<TEmptyCell> cell;
    if (const auto message = Presenter_.CheckInputs(setting, cell)) {
        Tell(*message);
        FocusEmptyInput(setting, cell);
        return;
    }
    if (chkKnownPi->isChecked() && !Presenter_.KnownInitialPressure) {
        Tell({"message1", "message3310", {}});
        edtKnownPi->setFocus();
        return;
    }
    TdmModel* model = TdmModel::Instance();
    const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (!model || !document) {
        TakeOutcome({false, false, {}, DeconvolutionFailureMessage(std::nullopt, {})});
        return;
    }
    const TTestDataRecord& history = document->AnalysisData.PressureHistory;
    if (!Worker_) {
        TdmMain* dm = Dm_;
        Worker_ = std::make_unique<TDeconvolutionWorker>(*model, StopMarker, [dm](int step) {
            if (dm) {
                step > 0 ? dm->IncBusyCount() : dm->DecBusyCount();
            }
        });
    }
    QPointer<TfmDeconvolution> self(this);
    const bool started = Worker_->Start(
        Presenter_.StartRequest(history), history, [self](TDeconvolutionOutcome outcome) {
            auto shared = std::make_shared<TDeconvolutionOutcome>(std::move(outcome));
            // The drawing happens on the window's thread, and not at all once the
            // window has gone.
            QMetaObject::invokeMethod(
                self.data(),
                [self, shared] {
                    if (self) {
                        self->TakeOutcome(std::move(*shared));
                    }
                },
                Qt::QueuedConnection);
        });
    if (started) {
        Button1->setEnabled(false);
        BusyStop_ = AddBusyStop([self] {
            if (self && self->Worker_) {
                self->Worker_->Stop();
            }
        });
    }
}

void TfmDeconvolution::TakeOutcome(TDeconvolutionOutcome outcome) {
    if (BusyStop_) {
        RemoveBusyStop(BusyStop_);
        BusyStop_ = 0;
    }
    if (Closed_) {
        return;
    }
    Button1->setEnabled(true);
    Presenter_.TakeResult(outcome.Done, std::move(outcome.Result));
    // What the window shows is what the document keeps: the next Save writes it.
    if (TDataManager* document = Session_ ? Session_->DataManager() : nullptr) {
        document->BaseData.MultiphaseSettings.DeconvolutionJson = Presenter_.StateJson();
        Session_->SetModified(true);
    }
    ShowResultTexts();
    CreateResultCharts();
    DrawResults();
    if (!outcome.Done) {
        Tell(outcome.Message);
    } else if (const std::string warning = WarningText(); !warning.empty()) {
        ShowMessage(GetMessageText("message1", Language_), warning);
    }
    if (OnRunFinished) {
        OnRunFinished();
    }
}

// The warnings of the result shown: a misfit well above the noise, the initial
// pressure estimated on the pressures of one flow period.
std::string TfmDeconvolution::WarningText() const {
    const TDeconvolutionNotes notes = Presenter_.Notes();
    const TDeconvolutionResult& r = Presenter_.Result;
    std::string text;
    const auto add = [&text](const std::string& line) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    };
    if (notes.MisfitAboveNoise) {
        add(ToUtf8(ToQString(GetMessageText("message3317", Language_))
                       .arg(r.Misfit / r.Noise, 0, 'f', 1)));
    }
    if (notes.PiUndetermined) {
        add(GetMessageText("message3318", Language_));
    }
    return text;
}

// The initial pressure, the reference rate and the misfit against the noise of
// the result shown, in the unit system's units, with its notes; the numbers are
// also the window's properties (internal units) for whoever reads them.
void TfmDeconvolution::ShowResultTexts() {
    const TDeconvolutionResult& r = Presenter_.Result;
    const bool any = !r.Empty();
    const std::string& units = UnitSystem_;
    const TParamUnitRecord pressure = Unit("32.2");
    const TParamUnitRecord rate = Unit("32.3");
    // Read, not typed back: the digits the value has in the internal unit
    // (4351.42 psi for 30.0017 MPa), not more.
    const auto shown = [](const TParamUnitRecord& unit, double v, int decimals) {
        if (!std::isfinite(v)) {
            return std::string("-");
        }
        std::string text = FormatNumber(PrintedDecimals(unit, decimals), Show(unit, v).Value());
        return unit.UnitLabel.empty() ? text : text + " " + unit.UnitLabel;
    };
    const auto change = [&pressure](double v) {
        if (!std::isfinite(v)) {
            return std::string("-");
        }
        const double f = ShowDifference(pressure, v);
        return FormatPrintf("%.3g", f) + " " + ShownUnitLabel(pressure.UnitLabel);
    };
    lblPi->setText(any && std::isfinite(r.InitialPressure)
                       ? QStringLiteral("pi = ") + ToQString(shown(pressure, r.InitialPressure, 4))
                       : QString());
    lblReferenceRate->setText(
        any ? ToQString(GetMessageText("message3330", Language_) + shown(rate, r.ReferenceRate, 2))
            : QString());
    lblMisfit->setText(any ? ToQString(GetMessageText("message3331", Language_) + change(r.Misfit) +
                                       GetMessageText("message3332", Language_) + change(r.Noise))
                           : QString());
    lblRates->setText(ToQString(CorrectedRatesText(r, units, Language_)));
    std::string notes = WarningText();
    if (any && Presenter_.Notes().RateHeld) {
        if (!notes.empty()) {
            notes += '\n';
        }
        notes += ToUtf8(ToQString(GetMessageText("message3319", Language_)).arg(r.HeldPeriod));
    }
    lblNotes->setText(ToQString(notes));
    const double nan = std::nan("");
    setProperty("ReferenceRate", any ? r.ReferenceRate : nan);
    setProperty("Misfit", any ? r.Misfit : nan);
    setProperty("Noise", any ? r.Noise : nan);
    setProperty("MisfitRatio", any && r.Noise > 0 ? r.Misfit / r.Noise : nan);
    ExportBtn->setEnabled(any);
}

void TfmDeconvolution::ExportBtnClick() {
    if (Presenter_.Result.Empty()) {
        ShowMessage(GetMessageText("message1", Language_),
                    GetMessageText("message3338", Language_));
        return;
    }
    const std::optional<std::filesystem::path> file =
        AskSaveFile(this, QString(), ToQString(GetMessageText("message5913", Language_)),
                    QStringLiteral("txt"));
    if (!file) {
        return;
    }
    try {
        WriteDeconvolvedResponse(*file, Presenter_.Result, UnitSystem_, Language_);
    } catch (const std::exception& e) {
        ShowMessage(GetMessageText("message35", Language_), e.what());
    }
}

template <typename S>
S& TfmDeconvolution::AddSeries(TBaseChart* chart, const std::string& title, int kind) {
    auto series = std::make_unique<S>(*chart, std::string(), kind);
    series->ApplyStyle();
    series->SetTitle(title);
    S& added = *series;
    SeriesByChart_[chart].push_back(series.get());
    Series_.push_back(std::move(series));
    return added;
}

void TfmDeconvolution::CreateResultCharts() {
    SeriesByChart_.clear();
    Series_.clear();
    for (TBaseChart* chart : {Chart11, Chart12, Chart21, Chart22}) {
        delete chart;
    }
    const auto make = [this](QWidget* panel, std::unique_ptr<TBaseChart> chart,
                             const std::string& titleKey, const char* title) {
        TBaseChart* c = chart.release();
        c->setParent(panel);
        panel->layout()->addWidget(c);
        c->SetTitleText(ToQString(Text(titleKey, title)));
        c->xAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        c->yAxis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        c->ApplyCompactFontSizes();
        return c;
    };
    Chart11 = make(Panel11, std::make_unique<TCSQTChart>(nullptr, &Context_), "Panel11",
                   "反卷积后压力拟合曲线");
    Chart21 = make(Panel21, std::make_unique<TCSQTChart>(nullptr, &Context_), "Panel21",
                   "反卷积后压力历史曲线");
    Chart22 = make(Panel22, std::make_unique<TCSQTChart>(nullptr, &Context_), "Panel22",
                   "反卷积后流量拟合曲线");
    Chart12 = make(Panel12, std::make_unique<TYYCSDSTChart>(nullptr, &Context_), "Panel12",
                   "反卷积后压力及压力导数双对数图");
    // The points are in the internal units; every axis shows the unit
    // system's, its ticks placed at round numbers of it.
    const TParamUnitRecord time = Unit("32.1");
    const TParamUnitRecord pressure = Unit("32.2");
    for (TBaseChart* c : {Chart11, Chart21, Chart22}) {
        SetAxisQuantity(c->xAxis, QStringLiteral("t"), time);
        SetAxisQuantity(c->yAxis, QStringLiteral("p"), pressure);
        // One quantity each: no right axis.
        c->yAxis2->setVisible(false);
    }
    // The rate match shows rates on its left axis.
    SetAxisQuantity(Chart22->yAxis, ToQString(Text("RateAxis", "q")), Unit("32.3"));
    const TIniFile titles(TCoordinate::IniPath(1, Language_, nullptr));
    SetAxisQuantity(Chart12->yAxis, ToQString(titles.ReadString("YYCSDST", "left", "")), pressure);
    SetAxisQuantity(Chart12->xAxis, ToQString(titles.ReadString("YYCSDST", "bottom", "")), time);

    const std::string theory = Text("TheoryCurve", "理论曲线");
    AddSeries<TActualCurveSeries>(Chart11, GetMessageText("message117", Language_), 2);
    AddSeries<TAcademicCurveSeries>(Chart11, theory, 5);
    AddSeries<TAcademicCurveSeries>(Chart21, theory, 5);
    AddSeries<TAcademicCurveSeries>(Chart12, Text("PressureCurve", "压力曲线"), 6);
    AddSeries<TAcademicDerivatCurveSeries>(Chart12, Text("DerivativeCurve", "压力导数曲线"), 6);
    AddSeries<TActualCurveSeries>(Chart22, GetMessageText("message117", Language_), 2);
    AddSeries<TFlowLineSeries>(Chart22, GetMessageText("message479", Language_), 1);
    // Empty plots keep their axes at 0 .. 0 until there is a result.
    for (TBaseChart* c : {Chart11, Chart21, Chart22}) {
        SetChartLeftAxisRange(*c, 5, 0, 0);
        SetChartBottomAxisRange(*c, 5, 0, 0);
        c->replot();
    }
    Chart12->replot();
}

void TfmDeconvolution::DrawResults() {
    const TDeconvolutionResult& r = Presenter_.Result;
    if (r.Empty() || !Chart11) {
        return;
    }
    const TaryDouble t = OneBased(r.MeasuredTimes);
    const auto series = [this](TBaseChart* chart, size_t i) { return SeriesOf(chart)[i]; };

    // Pressure match: measured and model pressures at the measured times.
    series(Chart11, 0)->AddPoints(t, OneBased(r.MeasuredPressures));
    series(Chart11, 1)->AddPoints(t, OneBased(r.Tp));
    const auto [p0, p1] = Extents(r.MeasuredPressures);
    const auto [t0, t1] = Extents(r.MeasuredTimes);
    SetAxisByTickLabels(*Chart11, Chart11->yAxis, 5, 10, p0, p1);
    SetAxisByTickLabels(*Chart11, Chart11->xAxis, 5, 10, t0, t1);

    // The deconvolved pressure history, to the end of the record.
    series(Chart21, 0)->AddPoints(OneBased(r.tta), OneBased(r.cp));
    const auto [c0, c1] = Extents(r.cp);
    const auto [a0, a1] = Extents(r.tta);
    SetAxisByTickLabels(*Chart21, Chart21->yAxis, 5, 10, c0, c1);
    SetAxisByTickLabels(*Chart21, Chart21->xAxis, 5, 10, a0, a1);

    // Log-log: the deconvolved pressure change and its derivative.
    const TaryDouble x = OneBased(r.tta);
    const TaryDouble pr = OneBased(r.pr);
    const TaryDouble dpr = OneBased(r.dpr);
    series(Chart12, 0)->AddPoints(x, pr);
    series(Chart12, 1)->AddPoints(x, dpr);
    SetLogLogChartRangeFromData(*Chart12, x, pr, dpr);

    // Rate match: the measured rates as points, the corrected ones as a line.
    series(Chart22, 0)->AddPoints(t, OneBased(r.q));
    series(Chart22, 1)->AddPoints(t, OneBased(r.Tq));
    std::vector<double> rates = r.q;
    rates.insert(rates.end(), r.Tq.begin(), r.Tq.end());
    const auto [q0, q1] = Extents(rates);
    SetAxisByTickLabels(*Chart22, Chart22->yAxis, 5, 10, q0, q1);
    SetAxisByTickLabels(*Chart22, Chart22->xAxis, 5, 10, t0, t1);
    for (TBaseChart* c : {Chart11, Chart12, Chart21, Chart22}) {
        c->replot();
    }
}

} // namespace tavix
