#pragma once
// The micro-injection windows over the presenters of
// tavix/analyses/MicroInjectionWindows.h:
// - TInjectionSegmentFrm ("注入段分析"): the shut-in on a log-log plot with a
//   two-click segment and its power-law fit, the injection inputs, "计算",
//   "调用默认值" and "设置默认值";
// - TGFunctionAnalysisFrm ("G函数分析"): the history, log-log, G-function and
//   square-root plots; one closure line stands at the same moment on the last
//   three and is dragged on any of them; the slope line through the origin of the
//   G-function plot has a free end that is dragged;
// - TACAAnalysisFrm ("ACA分析"): the linear- and radial-flow plots with a segment
//   each, their lines and the fracture results.
// The G-function window stores its G-function and square-root plots, the
// after-closure window its two plots once the fracture is computed, as pictures
// of the document for the report.
// Requests run off the window's thread; the window is disabled and the main data
// module's busy count raised meanwhile (the main window shows its wait box).

#include "tavix/analyses/MicroInjectionWindows.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QCPAxis;
class QCPGraph;
class QCPItemLine;
class QCPItemStraightLine;

namespace tavix {

class TCSQTChart;
class TDocumentSession;
class TXXLChart;
class TYYCSDSTChart;
class TdmMain;

// A vertical line at one x that is dragged: within 9 pixels of it the cursor
// becomes the split cursor and the line red; a press there picks it up, and
// where it is released OnDropped gets the bottom-axis value.
class TClosureLineTool : public TChartTool {
public:
    explicit TClosureLineTool(TBaseChart& chart);
    double Value() const { return Value_; }
    void SetValue(double x);
    bool Dragging() const { return Dragging_; }
    std::function<void(double x)> OnDropped;

    bool MousePress(TBaseChart& chart, QMouseEvent* event) override;
    bool MouseMove(TBaseChart& chart, QMouseEvent* event) override;
    bool MouseRelease(TBaseChart& chart, QMouseEvent* event) override;

private:
    bool Near(TBaseChart& chart, QMouseEvent* event) const;
    void Highlight(bool on);
    TBaseChart& Chart_;
    QCPItemStraightLine* Line_ = nullptr;
    double Value_ = 0;
    bool Dragging_ = false;
};

// The straight line from the origin to a free end that is dragged (the slope
// line of the G-function plot); released, OnDropped gets the end in axis values.
class TSlopeLineTool : public TChartTool {
public:
    explicit TSlopeLineTool(TBaseChart& chart);
    void SetEnd(double x, double y);
    double EndX() const { return X_; }
    double EndY() const { return Y_; }
    std::function<void(double x, double y)> OnDropped;

    bool MousePress(TBaseChart& chart, QMouseEvent* event) override;
    bool MouseMove(TBaseChart& chart, QMouseEvent* event) override;
    bool MouseRelease(TBaseChart& chart, QMouseEvent* event) override;

private:
    TBaseChart& Chart_;
    QCPItemLine* Line_ = nullptr;
    double X_ = 0, Y_ = 0;
    bool Dragging_ = false;
};

// What the three windows share: the presenter's road to the user and to the
// worker thread.
class TMicroInjectionFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    void ApplyLanguage(const std::string& language) override;

protected:
    TMicroInjectionFrm(TDocumentSession* session, TdmMain* dm, const char* captionKey,
                       QWidget* parent);
    // Connects a presenter to the worker and the messages.
    void Attach(TMicroInjectionWindow& presenter);
    // Stores the picture of a plot in the document (while it holds changes and
    // pictures are kept) under a method and coordinate id; a picture that cannot
    // be made is said.
    void StorePicture(TBaseChart& chart, int method, int coordinate);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Draws everything again (after opening, a language change).
    virtual void Reload() = 0;
    const std::string& Language() const { return Language_; }

    TDocumentSession* Session_;
    TdmMain* Dm_;
    TChartContext Context_;

private:
    const char* CaptionKey_;
    std::string Language_ = "chinese";
    bool Shown_ = false;
    bool Busy_ = false;
};

class TInjectionSegmentFrm : public TMicroInjectionFrm {
    Q_OBJECT
public:
    TInjectionSegmentFrm(TDocumentSession* session, TdmMain* dm, QWidget* parent = nullptr);
    ~TInjectionSegmentFrm() override;
    TInjectionSegmentPresenter* Presenter() { return Presenter_.get(); }

    TYYCSDSTChart* Chart = nullptr;
    QLineEdit *VEdt = nullptr, *tpEdt = nullptr, *hEdt = nullptr, *hfEdt = nullptr, *nEdt = nullptr,
              *v1Edt = nullptr, *EEdt = nullptr, *aEdt = nullptr, *KaEdt = nullptr,
              *alphaEdt = nullptr;
    QComboBox* fmodelBox = nullptr;
    QPushButton *btnOK = nullptr, *btnGetDefault = nullptr, *btnSetDefault = nullptr;
    QMenu* DelFlowMemu = nullptr;

    void btnOKClick();
    void btnGetDefaultClick();
    void btnSetDefaultClick();
    // A left click on the plot at a shut-in time.
    void ChartClick(double x);
    // Whether "设置默认值" goes ahead (a question box unless replaced).
    std::function<bool()> ConfirmSetDefault;

protected:
    void Reload() override;

private:
    TInjectionInputs ReadInputs() const;
    void ShowTexts();
    void ShowInputs();
    void ShowFit();
    std::unique_ptr<TInjectionSegmentPresenter> Presenter_;
    QFormLayout* Form_ = nullptr;
};

class TGFunctionAnalysisFrm : public TMicroInjectionFrm {
    Q_OBJECT
public:
    TGFunctionAnalysisFrm(TDocumentSession* session, TdmMain* dm, QWidget* parent = nullptr);
    ~TGFunctionAnalysisFrm() override;
    TGFunctionPresenter* Presenter() { return Presenter_.get(); }

    TCSQTChart* HistoryChart = nullptr;
    TYYCSDSTChart* LogLogChart = nullptr;
    TCSQTChart* GChart = nullptr;
    TCSQTChart* RootChart = nullptr;
    // The closure line on each of the three plots, and the slope line; the window
    // owns them, and each leaves its plot's tool chain before the plots go.
    std::unique_ptr<TClosureLineTool> LogLogClosure;
    std::unique_ptr<TClosureLineTool> GClosure;
    std::unique_ptr<TClosureLineTool> RootClosure;
    std::unique_ptr<TSlopeLineTool> SlopeLine;

protected:
    void Reload() override;

private:
    void Drop(TClosurePlot plot, double x);
    void PlaceLines();
    void DrawDerivativePlot(TCSQTChart& chart, QCPAxis*& extra, const std::vector<double>& x,
                            const std::vector<double>& p, const std::vector<double>& product,
                            const std::vector<double>& derivative, const char* derivativeTitle,
                            const char* productTitle);
    std::unique_ptr<TGFunctionPresenter> Presenter_;
    QCPAxis* GExtraAxis_ = nullptr;
    QCPAxis* RootExtraAxis_ = nullptr;
};

class TACAAnalysisFrm : public TMicroInjectionFrm {
    Q_OBJECT
public:
    TACAAnalysisFrm(TDocumentSession* session, TdmMain* dm, QWidget* parent = nullptr);
    ~TACAAnalysisFrm() override;
    TAfterClosurePresenter* Presenter() { return Presenter_.get(); }

    TXXLChart* LinearChart = nullptr;
    TXXLChart* RadialChart = nullptr;
    QMenu* ACADelFlowMemu = nullptr;

    // A left click on one of the plots at x (Lt or Rt).
    void ChartClick(bool linear, double x);
    // "删除该段" on the plot last clicked.
    void N1Click();

protected:
    void Reload() override;

private:
    void ShowFits();
    void SyncBand(bool linear);
    std::unique_ptr<TAfterClosurePresenter> Presenter_;
    bool CurrentLinear_ = true;
};

} // namespace tavix
