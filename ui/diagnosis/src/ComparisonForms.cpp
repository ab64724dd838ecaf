/*
 * Two windows that compare pressure records. The first lays the curves of earlier tests over the
 * document's own log-log plot, which it only borrows: it remembers the lines it adds and takes
 * them off before the plot goes back. The second owns its chart, reloads the document's gauge
 * records when it is shown, and switches between the gauges' pressures and the differences
 * computed from them. Both fill their curves through one helper that reads the point arrays from
 * index 1; element 0 is a placeholder and never drawn.
 */
#include "tavix/ui/diagnosis/ComparisonForms.h"
#include "tavix/ui/common/LanguageForm.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

namespace tavix {

namespace {

// Colours of the curves, in the order the curves are made; more curves than
// colours start the list again.
const QColor GaugeColours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                               QColor(128, 0, 128), QColor(0, 255, 0)};
// The two lists share red, blue and green without confusion, because ShowCurves never leaves gauge
// curves and difference curves visible together. A fifth difference curve has index 4, and 4 % 4 =
// 0 gives red again.
const QColor DifferenceColours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0),
                                    QColor(0, 255, 0)};

// Replaces the graph's data with the pairs that can be drawn, stopping at the end of the shorter
// array. The graph must already sit on its axes, since their scale types decide what is dropped.
// Empty arrays leave an empty graph.
void SetPoints(QCPGraph* graph, const TaryDouble& x, const TaryDouble& y) {
    QVector<double> xs, ys;
    // A logarithmic axis has no place for a value at or below 0 (a reading at
    // the period's start, Δt = 0).
    const bool logX = graph->keyAxis() && graph->keyAxis()->scaleType() == QCPAxis::stLogarithmic;
    const bool logY =
        graph->valueAxis() && graph->valueAxis()->scaleType() == QCPAxis::stLogarithmic;
    for (std::size_t i = 1; i < x.size() && i < y.size(); ++i) {
        // Written as !(v > 0) so that NaN is dropped on a logarithmic axis too. With a logarithmic
        // time axis, times {0, 0, 0.5, 1} skip the placeholder, then drop the 0 at index 1, and
        // two points remain.
        if ((logX && !(x[i] > 0)) || (logY && !(y[i] > 0)))
            continue;
        xs.push_back(x[i]);
        ys.push_back(y[i]);
    }
    // The true tells QCustomPlot that the keys already ascend, so it does not sort them. Callers
    // must therefore pass times in ascending order.
    graph->setData(xs, ys, true);
}

} // namespace

// ---- Earlier tests

TSimulateAnalyseFrm5::TSimulateAnalyseFrm5(TChartSeriesManager& charts, QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts) {
    setObjectName(QStringLiteral("SimulateAnalyseFrm5"));
    setWindowTitle(QStringLiteral("历次对比"));
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("message1"), ActiveLanguage(), "MB_OK");
    };

    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(splitter);
    auto* panel1 = new QWidget(splitter);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* plotLayout = new QVBoxLayout(panel1);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    auto* panel2 = new QWidget(splitter);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* side = new QVBoxLayout(panel2);
    auto* group = new QGroupBox(QStringLiteral("线条列表"), panel2);
    group->setObjectName(QStringLiteral("GroupBox3"));
    auto* groupLayout = new QVBoxLayout(group);
    lst1 = new QListWidget(group);
    lst1->setObjectName(QStringLiteral("lst1"));
    groupLayout->addWidget(lst1);
    side->addWidget(group, 1);
    btnBest = new QPushButton(QStringLiteral("打开"), panel2);
    btnBest->setObjectName(QStringLiteral("btnBest"));
    btnBest->setCheckable(true);
    side->addWidget(btnBest);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({760, 300});

    // The plot has to be in place before FillLineList runs, as the list is read from its graphs.
    // Without a plot the list stays empty.
    if (TBaseChart* chart = Borrowed_.TakeLogLog(panel1, plotLayout))
        chart->replot();
    FillLineList();

    connect(btnBest, &QPushButton::clicked, this, [this] {
        const TDataManager* document = Borrowed_.Charts().Session().DataManager();
        if (!document)
            return;
        const std::optional<std::filesystem::path> file = AskOpenFile(
            this, btnBest->text(), ToQString(GetMessageText("message5907", ActiveLanguage())));
        if (!file)
            return;
        OpenComparisonFile(*file);
        btnBest->setChecked(false);
    });
    // Ticking an entry of the list shows or hides its line.
    connect(lst1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Rows of lst1 and entries of Listed_ run in parallel. A graph may have been removed since
        // the list was filled, so hasPlottable compares the stored pointer with the plot's own
        // before anything is called through it.
        TBaseChart* chart = Borrowed_.Charts().LogLogChart();
        const int row = lst1->row(item);
        if (!chart || row < 0 || row >= static_cast<int>(Listed_.size()) ||
            !chart->hasPlottable(Listed_[row]))
            return;
        Listed_[row]->setVisible(item->checkState() == Qt::Checked);
        chart->replot();
    });
}

TSimulateAnalyseFrm5::~TSimulateAnalyseFrm5() {
    // Closed, the window gave its plot back, and the document (with its plots)
    // may be gone before this deferred delete runs.
    if (Borrowed_.Holding())
        ClearComparisonLines();
}

std::string TSimulateAnalyseFrm5::Text(const char* key) const {
    return GetMessageText(key, ActiveLanguage());
}

// Reading comes first and is the only step guarded, so a file that cannot be read leaves the plot,
// the list and BaseName_ as they were. Each file adds its lines to those already there, in the
// same red and blue; the base name in the title is what tells two files apart.
bool TSimulateAnalyseFrm5::OpenComparisonFile(const std::filesystem::path& file) {
    TComparisonCurves curves;
    try {
        curves = ReadComparisonDocument(file);
    } catch (const std::exception& e) {
        // The program's words to the user, the engine's text to the log.
        AppendPythonLog(PythonLogFileName(), std::string("comparison document: ") + e.what());
        ShowMessage(ComparisonReadFailureMessage(file, ActiveLanguage()));
        return false;
    }
    BaseName_ = ComparisonBaseName(file, BaseName_);
    AddLine(Text("message4100") + BaseName_, curves.Pressure, QColor(255, 0, 0));
    AddLine(Text("message4101") + BaseName_, curves.Derivative, QColor(0, 0, 255));
    // The earlier test's matched model, drawn as solid lines over its data.
    if (curves.ModelPressure.Count > 0)
        AddLine(Text("message4106") + BaseName_, curves.ModelPressure, QColor(255, 0, 0), true);
    // The model curves are optional. The count check keeps a test without them from adding an
    // empty line to the legend and the list.
    if (curves.ModelDerivative.Count > 0)
        AddLine(Text("message4107") + BaseName_, curves.ModelDerivative, QColor(0, 0, 255), true);
    FillLineList();
    if (TBaseChart* chart = Borrowed_.Charts().LogLogChart())
        chart->replot();
    return true;
}

// Measured data becomes a thick dotted line, a model a thinner solid one, so the two can share a
// colour. It does not replot; the caller does that once after its last line.
void TSimulateAnalyseFrm5::AddLine(const std::string& title, const TTestDataRecord& points,
                                   const QColor& colour, bool model) {
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    if (!chart)
        return;
    QCPGraph* line = chart->addGraph();
    line->setPen(model ? QPen(colour, 2, Qt::SolidLine) : QPen(colour, 4, Qt::DotLine));
    line->setName(ToQString(title));
    line->addToLegend();
    // Comes after addGraph because SetPoints asks the graph's axes whether they are logarithmic.
    SetPoints(line, points.Time, points.Value);
    // Lines_ holds just what this window added, so that clearing spares the plot's own curves.
    Lines_.push_back(line);
}

void TSimulateAnalyseFrm5::FillLineList() {
    // The block is needed for more than speed. setFlags below raises itemChanged while the new
    // item still reads as unchecked, and the handler would then hide the line before its real
    // visibility is read.
    const QSignalBlocker block(lst1);
    lst1->clear();
    Listed_.clear();
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    if (!chart)
        return;
    // The named curves of the plot (the measured, model and comparison curves).
    for (int i = 0; i < chart->graphCount(); ++i) {
        QCPGraph* g = chart->graph(i);
        // Unnamed graphs are skipped, so a row is not a graph index: if graph 1 of 0, 1, 2 has no
        // name, row 1 stands for graph 2. Listed_ keeps that mapping.
        if (g->name().isEmpty())
            continue;
        Listed_.push_back(g);
        auto* item = new QListWidgetItem(g->name(), lst1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(g->visible() ? Qt::Checked : Qt::Unchecked);
    }
}

// removeGraph deletes the graph, so Lines_ is emptied along with it and no pointer is used twice.
// Calling this again with no lines just replots.
void TSimulateAnalyseFrm5::ClearComparisonLines() {
    TBaseChart* chart = Borrowed_.Charts().LogLogChart();
    for (QCPGraph* g : Lines_)
        if (chart && chart->hasPlottable(g))
            chart->removeGraph(g);
    Lines_.clear();
    if (chart)
        chart->replot();
}

// The lines must go while the plot is still held. After GiveBack the destructor finds nothing held
// and leaves the plot alone.
void TSimulateAnalyseFrm5::closeEvent(QCloseEvent* event) {
    ClearComparisonLines();
    Borrowed_.GiveBack();
    TSingleDocumentFrm::closeEvent(event);
}

// ---- Gauges

TfrmPressureErrorChart::TfrmPressureErrorChart(TDocumentSession* session, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session) {
    setObjectName(QStringLiteral("frmPressureErrorChart"));
    setWindowTitle(QStringLiteral("压力误差分析"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("压力计"), top);
    label->setObjectName(QStringLiteral("lbl1"));
    cbbChart = new QComboBox(top);
    cbbChart->setObjectName(QStringLiteral("cbbChart"));
    cbbChart->setMinimumWidth(220);
    chkLine = new QCheckBox(QStringLiteral("显示原始压力"), top);
    chkLine->setObjectName(QStringLiteral("chkLine"));
    topRow->addWidget(label);
    topRow->addWidget(cbbChart);
    topRow->addWidget(chkLine);
    topRow->addStretch(1);
    outer->addWidget(top);
    NoticeLbl = new QLabel(this);
    NoticeLbl->setObjectName(QStringLiteral("NoticeLbl"));
    NoticeLbl->setWordWrap(true);
    NoticeLbl->hide();
    outer->addWidget(NoticeLbl);
    auto* pnlChart = new QWidget(this);
    pnlChart->setObjectName(QStringLiteral("pnlChart"));
    auto* chartLayout = new QVBoxLayout(pnlChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    Chart = new TXXTChart(pnlChart);
    Chart->setObjectName(QStringLiteral("PressureErrorChart"));
    chartLayout->addWidget(Chart);
    outer->addWidget(pnlChart, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(btnClose);
    outer->addLayout(bottom);
    Chart->legend->setVisible(true);

    // Another gauge in the box means new differences, while the check box only switches which
    // curves are visible. It starts unticked, so the differences are what the window shows first.
    connect(cbbChart, &QComboBox::currentIndexChanged, this, [this] { BuildDifferenceCurves(); });
    connect(chkLine, &QCheckBox::toggled, this, [this] { ShowCurves(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

TfrmPressureErrorChart::~TfrmPressureErrorChart() = default;

std::string TfrmPressureErrorChart::Text(const char* key) const {
    return GetMessageText(key, ActiveLanguage());
}

void TfrmPressureErrorChart::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // Every gauge in hours and in the unit system's pressure, whatever unit
    // each was imported in, so that their differences compare like with like.
    Chart->xAxis->setLabel(ToQString(Text("message4103") + ", h"));
    const std::string pressure = UnitOf("32.2", ActiveUnitSystem()).UnitLabel;
    Chart->yAxis->setLabel(
        ToQString(Text("message4104") + (pressure.empty() ? std::string() : ", " + pressure)));
    // Reloading on each show picks up changes in the document's gauges, the language or the unit
    // system. It also sets the box back to the first gauge.
    LoadGauges();
}

void TfrmPressureErrorChart::LoadGauges() {
    // clearGraphs deletes both kinds of curve, so both pointer lists must be emptied with it;
    // otherwise BuildDifferenceCurves would hand deleted graphs to removeGraph.
    Chart->clearGraphs();
    GaugeCurves_.clear();
    DifferenceCurves_.clear();
    Gauges_.clear();
    {
        // Clearing the box changes its index, which would start BuildDifferenceCurves in the
        // middle of the reload. Both changes to the box are blocked, and the single call at the
        // end does the work.
        const QSignalBlocker block(cbbChart);
        cbbChart->clear();
    }
    TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
    if (document) {
        TTestDataManager& sets = document->TestData;
        for (int i = 0; i < sets.Count(); ++i) {
            TTestDataInformation& set = sets.GetItem(i);
            if (!set.Selected || sets.IndexOfTableName(set.TableName) < 0 ||
                !IsGaugeCode(set.ParamCode))
                continue;
            // Data is read from the document file only when the set has not been loaded yet.
            if (!set.Loaded && document->DocumentFile)
                sets.LoadData(*document->DocumentFile, i);
            // The stored values are in hours and MPa (the import divided each
            // file's by its unit's factor): shown in the unit system's pressure.
            const TParamUnitRecord unit = UnitOf(set.ParamCode, ActiveUnitSystem());
            TGauge gauge;
            gauge.Title = set.SourceFile;
            gauge.Time = {0};
            gauge.Value = {0};
            const TTestDataRecord& d = set.Data;
            // Bounded by the count and by both arrays: with Count = 3, four times and three
            // values, k runs over 1 and 2 only. A set without readings still becomes a gauge,
            // holding just its placeholder.
            for (int k = 1; k <= d.Count && k < static_cast<int>(d.Time.size()) &&
                            k < static_cast<int>(d.Value.size());
                 ++k) {
                gauge.Time.push_back(d.Time[k]);
                gauge.Value.push_back(Show(unit, d.Value[k]).Value());
            }
            QCPGraph* curve = Chart->addGraph();
            curve->setPen(QPen(GaugeColours[GaugeCurves_.size() % std::size(GaugeColours)], 2));
            curve->setName(ToQString(gauge.Title));
            SetPoints(curve, gauge.Time, gauge.Value);
            GaugeCurves_.push_back(curve);
            // Moved last, since the title and points are still read above. Gauges_, GaugeCurves_
            // and the box's items keep the same order, which lets the box's index select a gauge.
            Gauges_.push_back(std::move(gauge));
        }
    }
    {
        const QSignalBlocker block(cbbChart);
        for (const TGauge& g : Gauges_)
            cbbChart->addItem(ToQString(g.Title));
        if (!Gauges_.empty())
            cbbChart->setCurrentIndex(0);
    }
    // Runs even without a document or gauges, when the index is -1, so that the notice and the
    // drawing are refreshed as well.
    BuildDifferenceCurves();
}

void TfrmPressureErrorChart::BuildDifferenceCurves() {
    for (QCPGraph* g : DifferenceCurves_)
        Chart->removeGraph(g);
    DifferenceCurves_.clear();
    std::string apart;
    for (const TGaugeDifference& d : GaugeDifferences(Gauges_, cbbChart->currentIndex())) {
        QCPGraph* curve = Chart->addGraph();
        curve->setPen(
            QPen(DifferenceColours[DifferenceCurves_.size() % std::size(DifferenceColours)], 1));
        curve->setName(ToQString(d.Title));
        SetPoints(curve, d.Time, d.Value);
        DifferenceCurves_.push_back(curve);
        if (!d.Overlap)
            apart += (apart.empty() ? "" : ", ") + d.Title;
    }
    // Records that share no time range have no difference to draw; say so.
    NoticeLbl->setText(ToQString(apart.empty() ? std::string() : Text("message4105") + apart));
    NoticeLbl->setVisible(!apart.empty());
    // New graphs start out visible, so this call is what hides the differences again while the
    // original pressures are ticked.
    ShowCurves();
}

// Shows one group and hides the other, legend entries included. Repeated calls are harmless,
// because a graph gets at most one legend entry.
void TfrmPressureErrorChart::ShowCurves() {
    const bool raw = chkLine->isChecked();
    for (auto [list, shown] : {std::pair{&GaugeCurves_, raw}, std::pair{&DifferenceCurves_, !raw}})
        for (QCPGraph* g : *list) {
            g->setVisible(shown);
            if (shown)
                g->addToLegend();
            else
                g->removeFromLegend();
        }
    // True limits the rescale to visible curves. With pressures near 30 and differences near 0.01,
    // counting the hidden pressures would flatten the differences into a line.
    Chart->rescaleAxes(true);
    Chart->replot();
}

} // namespace tavix
