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
#include "tavix/model/Element.h"
#include "tavix/model/OwnedList.h"
#include "tavix/model/Param.h"
#include "tavix/model/WellData.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavix {

class IDocumentView;
struct TFlowSegmentKindInfo;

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

    // Calced := false, both point numbers := -1, FluidKind := fluidKind, then
    // DefineResultParams and DefineLineParams.
    void Create(int fluidKind);

    // The kind's table row; nullptr for a segment that is none of the 30 kinds.
    const TFlowSegmentKindInfo* KindInfo() const { return Kind_; }

    // SegmentName := the SegmentId's entry in FlowSegmentName.ini (an empty entry
    // replaces the name too), then the names of both lists.
    void SetLanguage(std::string_view language) override;
    void SetUnitSystem(std::string_view unitSystem) override;
    // The same as ConvertParamUnits (the list converts its segments through that).
    void ApplyUnitFactors() override { ConvertParamUnits(); }

    // A line fitted on the segment's own plot: CalcResults, then
    // SelectValidResults with the document's fluid kind (the segment's own when
    // no document is given). No kind overrides it.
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
    // ApplyUnitFactors on ResultParams, then on LineParams.
    void ConvertParamUnits();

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
    // ConvertParamUnits on every segment.
    void ApplyUnitFactors();

    // Whether the point range First..Last may be given to the current segment:
    // First <= Last, every calculated segment before the current one ends before
    // First and every calculated segment after it starts after Last.
    bool CanAssignRange(int first, int last) const;
};

} // namespace tavix
