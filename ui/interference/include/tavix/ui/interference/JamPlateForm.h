#pragma once
// Interference type-curve matching, TfmJamPlate ("干扰试井图版拟合"), over
// TTypeCurvePresenter: the segment chosen in the dialog TJPSelectSegment ("选择段")
// is put on log-log axes and dragged by hand over the chosen family; on release
// kh/mu, k and phi Ct h are listed and the state kept in the document. The
// horizontal family is the line source 1/2 E1(1/(4x)); the dual-porosity family
// twenty curves of the dual-porosity interference model; the vertical family,
// for three values of "9.16", the vertical interference model's pressure, its
// derivative and its second response (blue), a single well with storage whose
// match gives kh/mu, k and the wellbore storage; the single-well vertical family,
// for the source interval entered, one curve for each distance of the probe
// from it, whose match gives kh h/mu, kh and kv. The data are timed from the
// start of pumping and measured from the static level; the rate change and the
// well spacing the results use are the window's fields (preset from the rate
// history and the observation distance of the well data). A new segment clears
// the results of the old one; a click on the data without a drag is no match.
// A match released with results stores the plot as the document's picture of
// the interference match (method InterferenceAnalMethTypeId), and the presenter
// files the results beside it.

#include "tavix/interference/TypeCurve.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QMouseEvent;
class QCPAbstractItem;
class QCPGraph;

namespace tavix {

class TDocumentSession;
class THistoryChart;
class TTavixColorBand;
class TBaseChart;

class TJPSelectSegment : public TLanguageFrm {
    Q_OBJECT
public:
    TJPSelectSegment(const TTestDataRecord& rates, const TTestDataRecord& pressures,
                     QWidget* parent = nullptr);
    ~TJPSelectSegment() override;

    // The bounds shown at the start (-1: none), set before the dialog is shown.
    void SetBounds(double start, double end);
    // A left click on pressure sample i (from 1), as a click on the chart gives it.
    void ClickSample(int sample);
    // "确定(&O)": closes with OK only when the segment is complete.
    void BitBtn1Click();
    const TSegmentSelection& Selection() const { return Selection_; }

    THistoryChart* Chart1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void ApplyLanguage(const std::string& language) override;

private:
    void DrawBand();
    TTestDataRecord Pressures_;
    TSegmentSelection Selection_;
    std::unique_ptr<TTavixColorBand> Band_;
};

class TfmJamPlate : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TfmJamPlate(TDocumentSession* session, QWidget* parent = nullptr);
    ~TfmJamPlate() override;

    TTypeCurvePresenter* Presenter() const { return Presenter_.get(); }

    // "设置拟合段": the dialog with the window's segment; on OK its segment and
    // rate change are put on the chart.
    void Button1Click();
    // The family: 0 horizontal, 1 dual porosity, 2 vertical, 3 single-well vertical.
    void RadioGroup1Click(int kind);
    // The single-well vertical family's source interval as typed (fractions of
    // the net thickness from its top): its curves are made again.
    void IntervalEdited();

    QLineEdit* ExcitabilityEdt = nullptr;
    QLineEdit* WellSpacingEdt = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* HelpBtn = nullptr; // 帮助 (also F1)
    QRadioButton* RadioButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    QWidget* IntervalBox = nullptr; // shown for the single-well vertical family
    QLineEdit* SourceTopEdt = nullptr;
    QLineEdit* SourceBottomEdt = nullptr;
    QTableWidget* PlateGrid = nullptr;
    TBaseChart* PlateCht = nullptr; // log-log
    // The family's curves as drawn (on a layer below the data), and the data.
    std::vector<QCPGraph*> CurveGraphs;
    QCPGraph* DataGraph() const { return Data_; }

    // Runs the segment dialog; true on OK. Modal unless replaced.
    std::function<bool(TJPSelectSegment&)> RunSegmentDialog;
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawCurves();
    void DrawPoints();
    void FitAxes();
    void ShowResults();
    void SetUpResults();
    void ChartPress(QMouseEvent* event);
    void ChartMove(QMouseEvent* event);
    void ChartRelease(QMouseEvent* event);

    TDocumentSession* Session_;
    std::string Language_ = "chinese";
    std::unique_ptr<TTypeCurvePresenter> Presenter_;
    QCPGraph* Data_ = nullptr;
    std::map<int, std::vector<TTypeCurve>> Curves_; // by family, made once
    std::vector<QCPAbstractItem*> CurveLabels_;
    bool Shown_ = false;
};

} // namespace tavix
