#pragma once
// The series export of the chart windows: one series of a chart written to a
// ".csv" (commas) or any other file (tabs), and the dialog that picks the series
// and the file (TfmExport).
//
// File format: a header line "<bottom-axis title><sep><left-axis title>" and
// lines "x<sep>y" when both axes of the series are shown; otherwise lines
// "<label><sep>x<sep>y". Numbers in their shortest decimal text (up to 15
// significant digits), lines ended by CR LF, UTF-8. A point with a value that is
// not finite is left out (and counted), never written as text such as "nan".
// The file is written whole beside the old one and renamed over it, so that a
// failed export leaves an older file as it was; an existing file is replaced
// only after the user agreed.

#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/BaseDialog.h"

#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavix {

// One series as the export sees it.
struct TExportSeries {
    std::string Title;
    std::string BottomTitle; // the titles of the series' axes
    std::string LeftTitle;
    bool AxesVisible = true; // both axes of the series are shown
    std::vector<double> X, Y;
    std::vector<std::string> Labels; // point labels; missing ones are empty
};

// The series of a plottable of a chart (a curve in its point order, a graph in
// key order).
TExportSeries ExportSeriesOf(const QCPAbstractPlottable& plottable);

// Whether the file is written with commas: its extension is ".csv" in any case.
bool IsCommaSeparatedFile(const std::filesystem::path& fileName);

struct TExportText {
    std::string Text;
    int Skipped = 0; // points left out for a value that is not finite
};
TExportText SeriesExportText(const TExportSeries& series, bool commaSeparated);

// Whether an existing file may be replaced (the dialog asks in a message box;
// tests answer in a script).
using TAskReplace = std::function<bool(const std::filesystem::path& fileName)>;

enum class TSeriesExportResult { Written, Declined, Failed };
// Writes the series to the file: asks before replacing an existing file, reports
// a failure with the file name through the notifier (the older file stays) and,
// after writing, how many points were left out; texts in the language.
TSeriesExportResult ExportSeriesToFile(const TExportSeries& series,
                                       const std::filesystem::path& fileName,
                                       const TAskReplace& askReplace, const std::string& language);

// How much taller than designed the export dialog is for the series it lists:
// 20 pixels for every row of three beyond the second.
int ExportDialogGrowth(int seriesInLegend);

class TfmExport : public TfmBase {
    Q_OBJECT
public:
    static constexpr int DesignHeight = 190;

    explicit TfmExport(QWidget* parent = nullptr);
    ~TfmExport() override;
    // The form's texts, with the file box's hint (the message of an empty box).
    void ApplyLanguage(const std::string& language) override;

    // The series of the chart that can be exported: those shown in its legend
    // with at least one point; the dialog grows for more than six. The chart may
    // draw its series again while the dialog is open (a computation ends, the
    // language changes): OK then exports the series of the same name as the
    // chart shows it, and one that is gone is named and the list made again.
    void SetSeriesList(QCustomPlot& chart);
    // The file name in the dialog (the desktop's Export.csv at first).
    void SetFileName(const std::filesystem::path& fileName);
    std::filesystem::path FileName() const;
    // Writes a series of the chart to a file (see above), with the dialog's
    // questions and messages; false when nothing was written.
    bool ExportSeries(const QCPAbstractPlottable& series, const std::filesystem::path& fileName);

    // The listed series (in the order of the radio items; null for one the
    // chart no longer has) and the items.
    std::vector<const QCPAbstractPlottable*> Listed() const;
    QGroupBox* rgList = nullptr;
    QLineEdit* cxTextEdit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* cxButton1 = nullptr;
    QPushButton* cxButton2 = nullptr;

    // How the dialog asks before replacing a file (its own message box unless set).
    void SetAskReplace(TAskReplace ask) { AskReplace_ = std::move(ask); }

private:
    void ChooseFile();
    void Confirm();

    // The listed series as the chart shows it now: the same one, or the one
    // of the same name that took its place; null when it is gone.
    const QCPAbstractPlottable* CurrentSeries(size_t index) const;

    QGroupBox* gbFile_ = nullptr;
    QButtonGroup* Items_ = nullptr;
    QPointer<QCustomPlot> Chart_;
    struct TListed {
        QPointer<QCPAbstractPlottable> Series;
        QString Name;
    };
    std::vector<TListed> Listed_;
    TAskReplace AskReplace_;
};

} // namespace tavix
