#pragma once
// The analysis plots of the open document in a sub-window of the main window:
// the test history on top, the log-log, semi-log and Cartesian plots of the
// current flow period below. The plots belong to the chart series manager; the
// window borrows them and gives them back (without a parent) when it goes.
//
// A double click on the history plot selects the flow period at that time
// (SelectFlowPeriod) and redraws every plot; a click on a plot with the note
// button down adds a note, stored in the document at once and whenever it is
// dragged; with a slope armed a click on a log-log plot draws the slope line;
// with a flow segment started a click on the segment's plot places its end.

#include "tavix/ui/common/MainWindowServices.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QMouseEvent;
class QPrinter;
class QCPItemStraightLine;
class QCPItemText;

namespace tavix {

class TBaseChart;
class TChartNote;
class TChartSeriesManager;
class TCustomBand;
class TDocumentSession;
struct TExplainRecord;

class TAnalysisPlotsFrm : public QWidget, public IPreprocessHost {
    Q_OBJECT
public:
    TAnalysisPlotsFrm(TChartSeriesManager& charts, TAnalysisContext& analysis,
                      QWidget* parent = nullptr);
    ~TAnalysisPlotsFrm() override;

    TChartSeriesManager& Charts() const { return Charts_; }
    TDocumentSession& Session() const;

    // The history and, with a period, every analysis plot from the period record.
    void DrawAnalysisCharts();
    // The flow period at time x (h) of the history: selected and drawn; a time
    // outside every period selects nothing. A message names what is missing.
    bool SelectFlowPeriodAt(double x);

    // ---- What the pre-processing window runs after a data change
    void AlignFlowPeriodsToPressure() override;
    void RefreshCharts() override;
    bool RecomputePeriod(double startTime, double startPressure) override;
    void RunModelDiagnosis() override {
        if (OnModelDiagnosis)
            OnModelDiagnosis();
    }
    // The main window's model-diagnosis command.
    std::function<void()> OnModelDiagnosis;

    // ---- Notes (keyed by plot, coordinate system and analysis method)
    // A note of that text with its arrow at the pixel position, stored at once.
    TChartNote* AddChartNote(TBaseChart& chart, QPointF at, const std::string& text);
    void SaveChartNotes(TBaseChart& chart);
    void LoadChartNotes(TBaseChart& chart);

    // ---- Flow segments: the current segment of the model placed by two clicks
    // on its plot (points of the period record); true when the click fitted the
    // segment. The first click is marked on the plot (a red line at its point)
    // until the second places the segment. Once placed, a click moves the end
    // of the segment nearer the click (in pixels along the plot's axis) to the
    // point nearest it, and as the pointer moves over the plot that end's edge
    // is drawn red: the end a click will move. Each placing and moving can be
    // undone (UndoLastPick, the plot menu's "UndoPickItem"). A segment of kind
    // "7" or "8" of a model whose code's eighth letter is 'J' or 'K' needs the
    // oil saturation (base "2.5"): while the document holds none, each click
    // asks for it first (AskOilSaturation, with the caption "message20" + its
    // name + "[" + its unit + "]").
    bool SegmentClick(TBaseChart& chart, double x);
    // The last placing or moving of a segment undone: its range as before, or
    // none when it had none; a pending first click is dropped first. False when
    // there was nothing to undo.
    bool UndoLastPick();
    bool PickUndoable() const { return !Undo_.empty() || SegmentStart_ >= 0; }
    // The pending first click (a point number), -1 when none.
    int PendingPick() const { return SegmentStart_; }
    // Runs the oil saturation dialog with that caption (the main window's
    // TSo_Param_Frm); true when it stored a value.
    std::function<bool(const std::string& caption)> AskOilSaturation;

    // ---- Tool bar states over every plot of the manager
    void SetGrid(bool shown);
    void SetMarks(bool active);
    void SetZoom(bool allowed);
    // The next click on a log-log plot draws a line of that slope; nothing armed
    // after it, whatever was clicked.
    void ArmSlopeLine(double slope) { ArmedSlope_ = slope; }
    bool SlopeArmed() const { return ArmedSlope_.has_value(); }
    // The note button: the next click on a plot asks for a note's text.
    bool NoteArmed = false;
    // The period button ("流动期选择"): the next click on the history plot selects
    // the flow period at its time; OnToolUsed follows.
    bool PeriodPickArmed = false;
    // The delete-line button: on that plot the selected note goes, and the slope
    // line last clicked on (within 4 pixels); false when there was nothing to
    // delete, and then the button is armed (DeleteLineArmed): the next click on
    // a plot deletes the line it lands on, a slope line or a flow segment's
    // fitted line with its segment, and places no segment point.
    bool DeleteSelectedLine(TBaseChart& chart);
    bool DeleteLineArmed = false;
    // Called after a click used the armed note or slope line.
    std::function<void()> OnToolUsed;
    // Asks for a note's text (an input box in the program; tests answer).
    std::function<std::optional<std::string>()> AskNoteText;

    // ---- The popup menu "DeleteFlowMemu" of a right click on a plot at a widget
    // position: none over a point of a series. The caller shows it and frees it;
    // its actions (named as the items) do their work when triggered.
    std::unique_ptr<QMenu> PopupMenu(TBaseChart& chart, QPointF at);
    // Edits a note's text (an input box in the program; tests answer).
    std::function<std::optional<std::string>(const std::string&)> AskEditNoteText;
    // Whether a multi-well window is the active analysis window, and the export
    // of the corrected semi-log curve (its menu item "校正数据导出").
    std::function<bool()> MultiWellWindowActive;
    std::function<void()> ExportCorrectedCurve;
    // The plot's own commands of the menu ("mniN5" set-up, "mniN6" save the
    // picture, "mniN7" copy it, "MNIPressureError"), on the plot clicked.
    std::function<void(const std::string& command, TBaseChart& chart)> RunChartCommand;
    // The ticks of the log-log plot's submenu "mmAutoSetup" (early-time, PPD and
    // SLPD curves, in that order), kept for the run; the ticked curves are drawn
    // again after every drawing of the plots.
    std::array<bool, 3> AuxiliaryTicks{};
    // Whether the auxiliary curves come with their model curves (an automatic
    // match is done); none: measured curves only.
    std::function<bool()> AuxiliaryWithModel;
    void RedrawAuxiliaryCurves();
    // The history plot's rate line from the rate history, its first rate drawn
    // as the second; a rate history that fails its check is not drawn. True when
    // the line was drawn.
    bool DrawRateLine();
    // A slug test (test-well type 1) whose p0 and pi are entered: both log-log
    // plots show the integral of pi - p over the elapsed time and (pi - p) t;
    // false (and the message) when the period refuses it, false too for any
    // other test or before p0 and pi are entered.
    bool PlotConvertedLogLog();

    // ---- One plot alone in the window, and back
    void ToggleMaximized(TBaseChart& chart);
    TBaseChart* MaximizedChart() const;

    // ---- Printing and the clipboard; false (and a message) when it failed
    bool PrintChart(TBaseChart& chart, QPrinter& printer);
    bool PrintPreview(TBaseChart& chart);
    bool CopyChartPicture(TBaseChart& chart);

    // The plot the last mouse event reached.
    TBaseChart* CurrentChart() const;
    // The plot the commands act on, as a click on it makes it.
    void SetCurrentChart(TBaseChart* chart);

private:
    void Place();
    bool Borrow(TBaseChart* chart);
    void Install(TBaseChart& chart);
    void ChartPress(TBaseChart& chart, QMouseEvent* event);
    void ChartMove(TBaseChart& chart, QMouseEvent* event);
    // The current segment's band on the plot when the segment is placed there.
    TCustomBand* PlacedBandOn(const TBaseChart& chart) const;
    // Whether a click at that pixel would move the start end of the band (else
    // its end): the nearer one along the plot's axis.
    bool MovesStart(const TCustomBand& band, double pixel) const;
    // The edge of segment's band that a click would move drawn red (-1: every
    // edge as it was).
    void MarkMovingEnd(int segment, bool start);
    void ShowPickMarker(TBaseChart& chart, double x);
    void HidePickMarker();
    // The line under a click that the armed delete-line button deletes: a
    // slope line, or the fitted line of a calculated segment (its segment
    // cleared); false when none lies there.
    bool DeleteLineAt(TBaseChart& chart, QPointF at);
    void RememberPick(int segment);
    void ChartRelease(TBaseChart& chart, QMouseEvent* event);
    TCustomBand* SegmentBandOn(const TBaseChart& chart) const;
    void EditNote(TBaseChart& chart, TChartNote& note);
    void AddAuxiliaryMenu(QMenu& menu, TBaseChart& chart);
    void DeleteBand(TBaseChart& chart);
    void HistoryDoubleClick(QMouseEvent* event);
    void DrawHistory();
    void DrawPeriod();
    void ShowPointCount(TBaseChart& history, int shown, int recorded);
    void ShowMessage(const std::string& key, const std::string& extra = {});
    void AskOilSaturationFor(const TModel& model, int segment);
    // Tells once for the model now drawn that it computes no curve, with its
    // own reason, when its curve came out without a point.
    void ReportModelWithoutCurve(const TModel& model);
    std::string Language() const;
    TExplainRecord NoteRecord(const TBaseChart& chart, const TChartNote& note) const;

    TChartSeriesManager& Charts_;
    TAnalysisContext& Analysis_;
    QPointer<TBaseChart> Current_;
    QPointer<TBaseChart> Maximized_;
    std::optional<double> ArmedSlope_;
    int SegmentStart_ = -1;
    // The model last told to compute no curve (ReportModelWithoutCurve).
    const TModel* NoCurveReported_ = nullptr;
    // The ranges the picks replaced, the last on top: segment, start, end
    // (-1 for none).
    struct TPick {
        int Segment, Start, End;
    };
    std::vector<TPick> Undo_;
    QPointer<QCPItemStraightLine> PickMarker_;
    // A band's edge drawn as the end a click will move: its segment and whether
    // it is the start edge (-1: none).
    int MarkedSegment_ = -1;
    bool MarkedStart_ = false;
    QPointer<QCPItemText> PointCount_;
    QPointer<TBaseChart> LineChart_;
    int SelectedLine_ = -1;
};

} // namespace tavix
