/*
 * Writes one plotted series to a text file and runs the dialog that picks the series and the file.
 * The data pass from the plottable into a TExportSeries in the units the axes show, then into
 * text, then to disk; only the last of these steps talks to the user. The dialog has nothing to
 * export until SetSeriesList has filled it from a chart. That call builds the radio buttons and
 * Listed_ in the same order, and Confirm relies on this to get from the checked button to its
 * series.
 */
#include "tavix/ui/charts/SeriesExport.h"

#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/TextFile.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {

// ---- The file -----------------------------------------------------------------

TExportSeries ExportSeriesOf(const QCPAbstractPlottable& plottable) {
    // A plottable that is neither a curve nor a graph gives its titles but no points. Labels are
    // not filled here.
    TExportSeries s;
    s.Title = ToUtf8(plottable.name());
    const QCPAxis* key = plottable.keyAxis();
    const QCPAxis* value = plottable.valueAxis();
    if (key && value) {
        s.BottomTitle = ToUtf8(AxisTitle(key));
        s.LeftTitle = ToUtf8(AxisTitle(value));
        s.AxesVisible = key->visible() && value->visible();
    }
    // The values as the axes show them (their titles name the unit system's
    // units); the plot holds them in the internal units.
    const auto add = [&](double x, double y) {
        // Without an axis there is nothing to convert by, so the value goes out as the plot holds
        // it.
        s.X.push_back(key ? AxisShownValue(key, x) : x);
        s.Y.push_back(value ? AxisShownValue(value, y) : y);
    };
    // A curve's data are ordered by its parameter t and a graph's by key, so a curve that turns
    // back on itself is exported in the order it is drawn.
    if (const auto* curve = qobject_cast<const QCPCurve*>(&plottable)) {
        for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd(); ++it) {
            add(it->key, it->value);
        }
    } else if (const auto* graph = qobject_cast<const QCPGraph*>(&plottable)) {
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
            add(it->key, it->value);
        }
    }
    return s;
}

bool IsCommaSeparatedFile(const fs::path& fileName) {
    std::string ext = fileName.extension().string();
    for (char& c : ext) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which the bytes of a non-ASCII extension can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == ".csv";
}

// With visible axes the text opens with a row of titles, followed by rows such as "1,0.1". With
// hidden axes there is no title row, and each row starts with the point's label, left empty where
// the labels run out.
TExportText SeriesExportText(const TExportSeries& series, bool commaSeparated) {
    const std::string sep = commaSeparated ? "," : "\t";
    // Fifteen digits keep 0.1 as 0.1, where seventeen would print 0.10000000000000001.
    const auto number = [](double v) { return FormatPrintf("%.15g", v); };
    TExportText out;
    if (series.AxesVisible) {
        out.Text += series.BottomTitle + sep + series.LeftTitle + "\r\n";
    }
    // When the lengths differ, the surplus values are left out and not counted as skipped.
    const size_t n = std::min(series.X.size(), series.Y.size());
    for (size_t i = 0; i < n; ++i) {
        const double x = series.X[i];
        const double y = series.Y[i];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            // The index moves on past a skipped point, so the labels of later points stay with
            // their own values.
            ++out.Skipped;
            continue;
        }
        if (!series.AxesVisible) {
            out.Text += (i < series.Labels.size() ? series.Labels[i] : std::string()) + sep;
        }
        out.Text += number(x) + sep + number(y) + "\r\n";
    }
    return out;
}

// The question comes before any work, so a declined replacement leaves the file as it was. An
// existing file with no askReplace to call counts as declined.
TSeriesExportResult ExportSeriesToFile(const TExportSeries& series, const fs::path& fileName,
                                       const TAskReplace& askReplace, const std::string& language) {
    std::error_code ec;
    // The error code overload doesn't throw: a path that can't be examined counts as absent, and
    // the write then decides.
    if (fs::exists(fileName, ec) && !(askReplace && askReplace(fileName))) {
        return TSeriesExportResult::Declined;
    }
    const std::string caption = GetMessageText("message1", language);
    const TExportText text = SeriesExportText(series, IsCommaSeparatedFile(fileName));
    try {
        WriteFileAtomic(fileName, text.Text);
    } catch (const std::exception& e) {
        ShowMessageBox(
            caption, GetMessageText("message3608", language) + fileName.string() + "\n" + e.what(),
            2);
        return TSeriesExportResult::Failed;
    }
    // Skipped points are only reported; the file is written and the result is still Written.
    if (text.Skipped > 0) {
        ShowMessageBox(caption,
                       std::to_string(text.Skipped) + GetMessageText("message3609", language), 0);
    }
    return TSeriesExportResult::Written;
}

int ExportDialogGrowth(int seriesInLegend) {
    // Three buttons to a row, rounded up, with two rows fitting the design height: 6 series give 2
    // rows and no growth, 7 give 3 rows and 20 pixels, 10 give 4 rows and 40.
    const int rows = (seriesInLegend + 2) / 3;
    return rows > 2 ? (rows - 2) * 20 : 0;
}

// ---- The dialog --------------------------------------------------------------

namespace {

// The dialog's own question: the program's message box.
bool AskReplaceInBox(QWidget* parent, const fs::path& fileName) {
    const std::string language = ActiveLanguage();
    return ShowMessageDialog(parent,
                             GetMessageText("message3607", language) + "\n" + fileName.string(),
                             GetMessageText("message1", language), language, "MB_YESNO") == IdYes;
}

} // namespace

TfmExport::TfmExport(QWidget* parent) : TfmBase(parent) {
    setObjectName(QStringLiteral("fmExport"));
    setWindowTitle(QStringLiteral("导出数据"));
    auto* layout = new QVBoxLayout(this);

    rgList = new QGroupBox(QStringLiteral("数据系列"), this);
    rgList->setObjectName(QStringLiteral("rgList"));
    // SetSeriesList casts this group's layout to a grid without checking, so it has to be created
    // here and stay a QGridLayout.
    new QGridLayout(rgList);
    Items_ = new QButtonGroup(this);
    Items_->setExclusive(true);
    layout->addWidget(rgList, 1);

    gbFile_ = new QGroupBox(QStringLiteral("文件"), this);
    gbFile_->setObjectName(QStringLiteral("gbFile"));
    auto* fileRow = new QHBoxLayout(gbFile_);
    cxTextEdit1 = new QLineEdit(gbFile_);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    // Read-only, so the path changes only through SetFileName, be it the default below or a chosen
    // file.
    cxTextEdit1->setReadOnly(true);
    cxTextEdit1->setToolTip(QStringLiteral("请选择文件路径和文件名称"));
    cxTextEdit1->setProperty("tag", 1);
    SpeedButton1 = new QToolButton(gbFile_);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    fileRow->addWidget(cxTextEdit1, 1);
    fileRow->addWidget(SpeedButton1);
    layout->addWidget(gbFile_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cxButton1 = new QPushButton(QStringLiteral("确定"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("取消"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ChooseFile(); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);

    resize(420, DesignHeight);
    SetFileName(GetDesktopFolder() / "Export.csv");
}

TfmExport::~TfmExport() = default;

void TfmExport::ApplyLanguage(const std::string& language) {
    TfmBase::ApplyLanguage(language);
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language),
                           objectName().toStdString());
    // A language without this hint keeps the tooltip already set.
    if (auto hint = texts.Hint("cxTextEdit1")) {
        cxTextEdit1->setToolTip(ToQString(*hint));
    }
}

// Can be called again, as Confirm does, to rebuild the list. The chart must have a legend, since
// membership in it decides what is offered.
void TfmExport::SetSeriesList(QCustomPlot& chart) {
    // buttons() returns a list of its own, so taking buttons out of the group doesn't disturb the
    // loop. Deleting a button also takes it out of the grid.
    for (QAbstractButton* item : Items_->buttons()) {
        Items_->removeButton(item);
        delete item;
    }
    Chart_ = &chart;
    Listed_.clear();
    int inLegend = 0;
    auto* grid = static_cast<QGridLayout*>(rgList->layout());
    for (int i = 0; i < chart.plottableCount(); ++i) {
        QCPAbstractPlottable* p = chart.plottable(i);
        if (!chart.legend->hasItemWithPlottable(p)) {
            continue;
        }
        // Counted before the check for data, so the dialog's height follows the legend and not the
        // buttons: 7 legend entries of which 3 hold data still add 20 pixels.
        ++inLegend;
        if (p->interface1D() == nullptr || p->interface1D()->dataCount() < 1) {
            continue;
        }
        auto* item = new QRadioButton(p->name(), rgList);
        const int n = static_cast<int>(Listed_.size());
        // Row by row: the fourth button (n = 3) goes to row 1, column 0.
        grid->addWidget(item, n / 3, n % 3);
        Items_->addButton(item, i);
        // The name is kept beside the pointer because the series may be deleted while the dialog
        // is open; CurrentSeries then searches by name.
        Listed_.push_back({p, p->name()});
    }
    if (!Listed_.empty()) {
        Items_->buttons().front()->setChecked(true);
    }
    resize(width(), DesignHeight + ExportDialogGrowth(inLegend));
}

// An entry is null once its series has been deleted; the positions still match the buttons.
std::vector<const QCPAbstractPlottable*> TfmExport::Listed() const {
    std::vector<const QCPAbstractPlottable*> listed;
    for (const TListed& l : Listed_) {
        listed.push_back(l.Series.data());
    }
    return listed;
}

// Gives the listed series while it exists, else the first plottable of the same name that passes
// the tests of SetSeriesList: in the legend and with data. Null means that the index is out of
// range or nothing matches.
const QCPAbstractPlottable* TfmExport::CurrentSeries(size_t index) const {
    if (index >= Listed_.size()) {
        return nullptr;
    }
    const TListed& l = Listed_[index];
    if (l.Series) {
        return l.Series.data();
    }
    // The chart drew its series again: the one of that name it shows now.
    if (Chart_) {
        for (int i = 0; i < Chart_->plottableCount(); ++i) {
            QCPAbstractPlottable* p = Chart_->plottable(i);
            if (p->name() == l.Name && Chart_->legend->hasItemWithPlottable(p) &&
                p->interface1D() != nullptr && p->interface1D()->dataCount() > 0) {
                return p;
            }
        }
    }
    return nullptr;
}

void TfmExport::SetFileName(const fs::path& fileName) {
    cxTextEdit1->setText(ToQString(fileName.string()));
}

fs::path TfmExport::FileName() const {
    return fs::path(ToUtf8(cxTextEdit1->text()));
}

void TfmExport::ChooseFile() {
    // The name goes into the box as chosen, whatever its extension.
    if (auto chosen = AskSaveFile(this, windowTitle(), QStringLiteral("csv (*.csv);;txt (*.txt)"),
                                  QString(), FileName())) {
        SetFileName(*chosen);
    }
}

bool TfmExport::ExportSeries(const QCPAbstractPlottable& series, const fs::path& fileName) {
    // A set AskReplace_ goes before the message box.
    const TAskReplace ask =
        AskReplace_ ? AskReplace_ : [this](const fs::path& f) { return AskReplaceInBox(this, f); };
    // False covers both a declined replacement and a failed write.
    return ExportSeriesToFile(ExportSeriesOf(series), fileName, ask, ActiveLanguage()) ==
           TSeriesExportResult::Written;
}

void TfmExport::Confirm() {
    QAbstractButton* item = Items_->checkedButton();
    if (!item || !CheckRequiredInputs(gbFile_)) {
        return;
    }
    // The position in the group, not the button's id, which is the plottable's index in the chart.
    // If plottable 0 has no data and 1 and 2 are listed, their ids are 1 and 2 but their places in
    // Listed_ are 0 and 1.
    const auto index = static_cast<size_t>(Items_->buttons().indexOf(item));
    if (index >= Listed_.size()) {
        return;
    }
    const QCPAbstractPlottable* series = CurrentSeries(index);
    if (!series) {
        // The chart no longer shows it: the user chooses again from what it shows.
        const std::string language = ActiveLanguage();
        // The message comes before the list is rebuilt, as SetSeriesList clears the entry whose
        // name is shown here.
        ShowMessageBox(GetMessageText("message1", language),
                       GetMessageText("message3612", language) + ToUtf8(Listed_[index].Name), 0);
        if (Chart_) {
            SetSeriesList(*Chart_);
        }
        return;
    }
    // Closes only after a written file; otherwise the dialog stays open with its choices, ready
    // for another name.
    if (ExportSeries(*series, FileName())) {
        accept();
    }
}

} // namespace tavix
