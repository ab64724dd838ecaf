#pragma once
// The comparison windows: the earlier tests of the well over the open
// document's log-log plot ("历次对比", TSimulateAnalyseFrm5) and the gauges of
// one test against a reference gauge ("压力误差分析", TfrmPressureErrorChart).

#include "tavix/diagnosis/Comparison.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QCPGraph;
class QLabel;
class QListWidget;
class QPushButton;

namespace tavix {

class TDocumentSession;
class TXXTChart;

class TSimulateAnalyseFrm5 : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TSimulateAnalyseFrm5(TChartSeriesManager& charts, QWidget* parent = nullptr);
    ~TSimulateAnalyseFrm5() override;

    // Adds the measured pressure change and derivative that another document
    // stored, titled after its file. A document that cannot be read is named in
    // a message and adds nothing; false then.
    bool OpenComparisonFile(const std::filesystem::path& file);
    const std::vector<QCPGraph*>& Lines() const { return Lines_; }

    QListWidget* lst1 = nullptr;
    QPushButton* btnBest = nullptr;

    // Messages; the program shows boxes, tests catch them.
    std::function<void(const std::string& text)> ShowMessage;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A comparison line: the measured curves dotted, a model's (model) solid.
    void AddLine(const std::string& title, const TTestDataRecord& points, const QColor& colour,
                 bool model = false);
    void FillLineList();
    void ClearComparisonLines();
    std::string Text(const char* key) const;

    TBorrowedCharts Borrowed_;
    std::vector<QCPGraph*> Lines_;
    std::vector<QCPGraph*> Listed_; // the plot's curves in the order of lst1
    std::string BaseName_;
};

class TfrmPressureErrorChart : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TfrmPressureErrorChart(TDocumentSession* session, QWidget* parent = nullptr);
    ~TfrmPressureErrorChart() override;

    // Reads the selected gauge sets of the document again and draws the
    // differences from the first.
    void LoadGauges();
    // Draws the difference of every other gauge from the gauge chosen in the box.
    void BuildDifferenceCurves();

    const std::vector<TGauge>& Gauges() const { return Gauges_; }
    const std::vector<QCPGraph*>& GaugeCurves() const { return GaugeCurves_; }
    const std::vector<QCPGraph*>& DifferenceCurves() const { return DifferenceCurves_; }

    TXXTChart* Chart = nullptr;
    QComboBox* cbbChart = nullptr;
    QCheckBox* chkLine = nullptr;
    QLabel* NoticeLbl = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCurves();
    std::string Text(const char* key) const;

    TDocumentSession* Session_;
    std::vector<TGauge> Gauges_;
    std::vector<QCPGraph*> GaugeCurves_, DifferenceCurves_;
};

} // namespace tavix
