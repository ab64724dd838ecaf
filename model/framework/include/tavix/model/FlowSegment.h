#pragma once
// Flow segments: the straight-line flow regimes a model can show on a
// specialised plot (wellbore storage on the Cartesian plot, radial flow on the
// semi-log plot, linear, bilinear, spherical, boundary-dominated flow ...). When
// the user fits a line through a range of points, the chart layer hands the line
// and the current flow period to the segment, which turns them into result
// parameters; the model reads them in its estimates and the document saves them.
//
// Every segment has two result lists, both beginning with "17.15" (the slope)
// and "17.14" (the intercept): ResultParams for the line on the segment's own
// plot and LineParams for a line on the dimensional log-log plot. The kinds
// (FlowSegmentKinds.h) add their own codes from position 2.
//
// Segments are made in two steps so that the lists come from the kind's
// overrides: construct, then Create(fluidKind) (NewFlowSegment does both).

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"
#include "tavix/model/Element.h"
#include "tavix/model/OwnedList.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class IDocumentView;
struct TFlowSegmentKindInfo;

// Key of the message that says an analysis stopped at an error that carries no
// reason of its own; the error's text follows it.
inline constexpr const char* kAnalysisStoppedKey = "message5751";

// An analysis that cannot give its results from the line it was handed, for a
// reason the user can act on: MessageKey names the text that says it (both
// languages), what() the same in English for the log.
class EFlowSegmentAnalysisError : public ETavixError {
public:
    EFlowSegmentAnalysisError(std::string messageKey, const std::string& detail)
        : ETavixError(detail), MessageKey_(std::move(messageKey)) {}
    const std::string& MessageKey() const { return MessageKey_; }

private:
    std::string MessageKey_;
};

// What the chart layer hands to a segment with a fitted line.
struct TFittedLine {
    int PeriodIndex = -1; // the current flow period (from 1); -1 none
    // Test kind of the current period: 1 flowing and 2 shut-in in the periods 1
    // and 2, 3 flowing and 4 shut-in after them; -1 none.
    int PeriodType = -1;
    int CoordinateKind = 1;      // number (1 to 5) of the current coordinate system
    TTestDataRecord RateHistory; // boundary times (h) and rates (m3/d), from index 1
    TWellDataRecord Well;        // the well data of the analysis
    double Slope = 0;            // slope of the line; on the log-log plot the power-law exponent
    double Intercept = 0;        // intercept; on the log-log plot the coefficient (ordinate at 1)
    // The smallest and the largest positive pressure of the period (MPa); for
    // every fluid kind but water, PressureA is the pressure at the period's start
    // and PressureB the one at its end.
    double PressureA = 0;
    double PressureB = 0;
    // The open document the analyses read further data from (fluid kind, base
    // values); nullptr when none is open.
    const IDocumentView* Document = nullptr;

    // The current period's plot points, used from index 1: the point numbered j
    // (from 0, as StartDotNum and EndDotNum count) is at index j + 1.
    // SemilogTime holds the time function of the current coordinate system
    // before the logarithm (a time in h in the systems 1, 3 and 5; the Horner
    // ratio in 2 and the superposition ratio in 4); ElapsedTime the elapsed time
    // dt of each point since the period's start, h. The radial analyses read
    // them at the segment's EndDotNum, which the chart layer sets before the call.
    TaryDouble SemilogTime;
    TaryDouble ElapsedTime;
    // The log-log plot's abscissa (the coordinate system's time function) and
    // its derivative X d(dp)/dX at the same points, used from index 1; the
    // transition's log-log line reads its trough from them.
    TaryDouble LogLogTime;
    TaryDouble LogLogDerivative;
    // The analysis data's flow periods: boundary times (h) and rates (m3/d) from
    // index 1; period p runs from boundary time p to boundary time p + 1. The
    // radial-flow segment "2" takes the current period's duration from it.
    TTestDataRecord FlowPeriods;
    // Thickness of the perforated interval, m, for the perforation segment ("19").
    // The window asks the user for it on every such fit (default 10, asked again
    // until the entry is a number larger than 0; cancelling keeps 10) and passes
    // the answer here; a value that is not a positive number is refused.
    double PerforatedThickness = 10;
};

class TFlowSegment : public TAbstractElement {
public:
    ~TFlowSegment() override;

    bool Calced = false;   // holds the results of a fitted line
    std::string ChartName; // plot kind: "XXT", "BDST", "XXLT", "SXXLT" or "QMLT"
    double EndDot = 0;     // abscissa at the last point of the fitted range
    int EndDotNum = -1;    // number (from 0) of the last point; -1 unset
    std::string SegmentId; // the kind's identity "1" .. "32", key of its display name
    std::unique_ptr<TParamItems> LineParams;   // results of a line on the log-log plot
    std::string SegmentName;                   // display name
    std::unique_ptr<TParamItems> ResultParams; // results of the line on the segment's plot
    double StartDot = 0;                       // abscissa at the first point of the fitted range
    int StartDotNum = -1;                      // number (from 0) of the first point; -1 unset
    // The base data's fluid kind when the segment was created; the lists depend on
    // it, and the selection rule uses it when no document is at hand.
    int FluidKind = 0;
    // Why the last analysis stopped early: the analyses run under a guard that
    // ends the computation at the first error and keeps the results written
    // before it (the results of that call are then left unselected). Empty when
    // the last analysis ran through. AnalysisErrorKey is the key of the message
    // that says why (kAnalysisStoppedKey, followed by AnalysisError, for an
    // error without a reason of its own); the chart layer shows it and keeps the
    // segment without results.
    std::string AnalysisError;
    std::string AnalysisErrorKey;
    // lg X - lg dte of the clock the line was last fitted on (TShutInClock): the
    // time function X of the segment's plot against the shut-in's equivalent
    // time dte, so that the times where lines of one clock meet read as
    // equivalent times (0 for a flowing period and on the clocks of time).
    double ClockOffset = 0;
    // How far the log-log derivative departs from radial flow over the line's
    // points (RadialFlowDeparture), set by the chart layer for a semi-log
    // radial line whose derivative departs beyond RadialFlowTolerance, and for
    // a linear, bilinear, spherical or pseudo-steady line the departure from
    // its regime's slope (FlowRegimeDeparture); nothing for a line in its
    // regime or of another kind. The analyses of two lines do not read results
    // off a line outside radial flow.
    std::optional<double> RadialDeparture;
    // Message keys the segment's notes add to its results: why a result the line
    // stands for was not read (a transition whose omega the points cannot tell,
    // omega and lambda not read off a line outside radial flow); none when every
    // result was read. Set by the model's analysis of its lines.
    std::vector<std::string> RemarkKeys;

    // Calced := false, both point numbers := -1, FluidKind := fluidKind, then
    // DefineResultParams and DefineLineParams.
    void Create(int fluidKind);

    // The kind's table row; nullptr for a segment that is none of the 30 kinds.
    const TFlowSegmentKindInfo* KindInfo() const { return Kind_; }

    // SegmentName := the SegmentId's entry in FlowSegmentName.ini (an empty entry
    // replaces the name too), then the names of both lists.
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
    // A line fitted on the segment's own plot: AnalysisError := "", CalcResults,
    // then SelectValidResults with the document's fluid kind (the segment's own
    // when no document is given). No kind overrides it. An error of the
    // recorded-line step, or a perforated thickness that is not positive,
    // propagates (the chart layer treats the fit as failed); an error of the
    // analysis after it ends that analysis quietly (AnalysisError).
    void AnalyseLine(const TFittedLine& line);
    // Base: UnselectResults; R0 := slope (selected), R1 := intercept (not
    // selected); Calced := true. The kinds add their analyses.
    virtual void CalcResults(const TFittedLine& line);
    // A line drawn on the dimensional log-log plot. Base: the same on LineParams.
    virtual void AnalyseLogLogLine(const TFittedLine& line);

    // Third-phase partners for fluid kind 4, then every selected result stays
    // selected only when its value is neither 0 nor undefined (infinity stays).
    void SelectValidResults(int fluidKind);
    // The result coded with the third-phase partner of Code loses its selection.
    void UnselectThirdPhaseResult(std::string_view code);
    // For fluid kind 4: UnselectThirdPhaseResult for each multiphase code present.
    void UnselectThirdPhaseResults(int fluidKind);
    // Index of the first item whose trimmed Code equals the trimmed code; -1 none.
    static int IndexOfParam(const TParamItems& list, std::string_view code);

    void UnselectLineParams();
    void UnselectResults();
    // Does nothing; kept as a slot for kinds.
    virtual void EmptyHook(void*) {}

protected:
    TFlowSegment() = default;
    // A kind's constructor: identity, plot and default name from its table row.
    explicit TFlowSegment(const TFlowSegmentKindInfo& kind);

    // LineParams := a new list with "17.15" and "17.14", then the kind's line
    // codes for the fluid kind. Overrides call the inherited operation first.
    virtual void DefineLineParams();
    // ResultParams := a new list with "17.15" and "17.14", then the kind's result
    // codes, with the kind's hidden positions not shown.
    virtual void DefineResultParams();

    // Throws std::logic_error when Create has not run.
    void RequireLists() const;

    // Runs Body under the analyses' guard: AnalysisError := "", and an error
    // raised inside ends Body, keeping what it wrote, with its text in
    // AnalysisError and the key of its reason in AnalysisErrorKey.
    template <class F>
    void RunGuarded(F&& body) {
        ClearAnalysisError();
        try {
            body();
        } catch (const EFlowSegmentAnalysisError& error) {
            NoteAnalysisError(error.MessageKey(), error.what());
        } catch (const std::exception& error) {
            NoteAnalysisError(kAnalysisStoppedKey, error.what());
        }
    }
    void ClearAnalysisError() {
        AnalysisError.clear();
        AnalysisErrorKey.clear();
    }
    void NoteAnalysisError(const std::string& key, const std::string& text) {
        AnalysisErrorKey = key;
        AnalysisError = text.empty() ? "analysis stopped by an error" : text;
    }

    // The fluid kind of the document's base data; the segment's own without a document.
    int FluidKindOf(const TFittedLine& line) const;
    // The value of the base parameter at Position of the line's document; throws
    // ETavixError without a document.
    static double BaseValueAt(const TFittedLine& line, int position);
    // The value at the segment's last fitted point (EndDotNum) of a point array
    // of the line; a point outside the array throws ETavixError.
    double ValueAtEndDot(const TaryDouble& values, const char* what) const;
    // The time of the radius of investigation at the last fitted point: the plot's
    // time function where it is a time (coordinate systems 1, 3, 5) and the
    // elapsed time where the time function is a ratio (2 and 4).
    double InvestigationTimeAtEndDot(const TFittedLine& line) const;

    // Value and selection of an item of ResultParams or LineParams by position;
    // a position outside the list throws std::out_of_range.
    void SetResult(int position, double value) { ResultParams->GetItem(position).Value = value; }
    double Result(int position) const { return ResultParams->GetItem(position).Value; }
    void SelectResult(int position, bool selected = true) {
        ResultParams->GetItem(position).Selected = selected;
    }

private:
    const TFlowSegmentKindInfo* Kind_ = nullptr;
};

// Constructs a segment and runs Create(fluidKind).
template <class T, class... A>
std::unique_ptr<T> NewFlowSegment(int fluidKind, A&&... args) {
    auto segment = std::make_unique<T>(std::forward<A>(args)...);
    segment->Create(fluidKind);
    return segment;
}

// The flow regimes of a model, in the order the model defines them.
class TFlowSegmentItems : public TOwnedList<TFlowSegment> {
public:
    int CurrentIndex = 0; // the segment the user is editing

    void SetLanguage(std::string_view language);
    void SetUnitSystem(std::string_view unitSystem);
    // Whether the point range First..Last may be given to the current segment:
    // First <= Last, every calculated segment before the current one ends before
    // First and every calculated segment after it starts after Last.
    bool CanAssignRange(int first, int last) const;
};

} // namespace tavix
