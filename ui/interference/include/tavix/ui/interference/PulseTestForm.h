#pragma once
// The pulse-test window TfmPulseTest ("脉冲试井") over TPulseTestPresenter: the
// rate and pressure histories on one chart, the two periods of a cycle ticked in
// the segment list (coloured bands 1 and 2), the time lag marked on the page
// "选择时滞段" (an uncoloured band that may be dragged), the tangent construction
// placed and dragged on the page "绘制平行线", the pulse number, and "分析".

#include "tavix/interference/PulseWindow.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QCPGraph;
class QMouseEvent;

namespace tavix {

class TDocumentSession;
class THistoryChart;
class TTavixColorBand;
class TTavixNoColorBand;
class TChartLineTool;

class TfmPulseTest : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TfmPulseTest(TDocumentSession* session, QWidget* parent = nullptr);
    ~TfmPulseTest() override;

    TPulseTestPresenter* Presenter() const { return Presenter_.get(); }

    // "分析".
    void Button1Click();
    // A left click on pressure sample i (from 1), as a click on the chart gives it.
    void ClickSample(int sample);
    // Ticks or unticks row i of the segment list / of the point list.
    void TickSegmentRow(int row, bool tick);
    void TickPointRow(int row, bool tick);

    QLineEdit* WellSpacingEdt = nullptr;
    QGroupBox* grp2 = nullptr;
    QTableWidget* lst1 = nullptr;
    QTabWidget* cxpgcntrl1 = nullptr;
    QLineEdit* IStartHoldupEdt = nullptr;
    QLineEdit* IEndHoldupEdt = nullptr;
    QTableWidget* cxTreeList1 = nullptr;
    QLabel* prompt = nullptr;
    QComboBox* cxComboBox1 = nullptr;
    QComboBox* cxComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QTableWidget* ResultGrid = nullptr;
    THistoryChart* Chart1 = nullptr;

    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillSegments();
    void FillPoints();
    void DrawBands();
    void DrawLag();
    void DrawPoints();
    void ShowResults();
    void ChartPress(QMouseEvent* event);
    void ChartMove(QMouseEvent* event);
    void ChartRelease(QMouseEvent* event);

    TDocumentSession* Session_;
    std::string Language_ = "chinese";
    std::unique_ptr<TPulseTestPresenter> Presenter_;
    std::unique_ptr<TTavixColorBand> Band1_, Band2_;
    std::unique_ptr<TTavixNoColorBand> LagBand_;
    QCPGraph* Points_ = nullptr;
    QCPGraph* TangentLine_ = nullptr;
    QCPGraph* ParallelLine_ = nullptr;
    int Dragged_ = -1;
    bool Filling_ = false;
    bool HasResults_ = false;
    bool Shown_ = false;
};

} // namespace tavix
