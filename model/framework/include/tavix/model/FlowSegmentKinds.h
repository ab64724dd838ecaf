#pragma once
// The thirty flow-segment kinds: their identity (the id text that keys the
// display name), the plot they are fitted on, the default name and the codes of
// both result lists, as one table, and a class for each kind. The class names run
// from TFlowSegment1 to TFlowSegment32 without 16 and 28; TFlowSegment30 carries
// the id "28", and no kind carries "16" or "30".
//
// The kinds' analyses (CalcResults and AnalyseLogLogLine) override the virtual
// operations of TFlowSegment; they are in FlowSegmentAnalyses.cpp. Three groups
// share one computation through a common base: the semi-log radial flows
// (TSemilogRadialSegment), the radial flows bounded by faults and wedges
// (TBoundedRadialSegment) and the boundary-dominated Cartesian flows
// (TBoundaryDominatedSegment). Every analysis after the recorded line runs under
// the guard of TFlowSegment::RunGuarded unless its comment says otherwise.

#include "tavix/core/StraightLine.h"
#include "tavix/model/FlowSegment.h"

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Fluid kinds 4 (oil-water) and 5 (oil-gas-water), for which some lists differ.
inline bool IsMultiphaseFluidKind(int fluidKind) {
    return fluidKind == 4 || fluidKind == 5;
}

// When a code of a kind's list is present.
enum class TFluidCondition {
    Always,
    NotMultiphase, // fluid kind neither 4 nor 5
    Multiphase,    // fluid kind 4 or 5
};

struct TKindCode {
    std::string_view Code;
    TFluidCondition When = TFluidCondition::Always;
};

struct TFlowSegmentKindInfo {
    int ClassNumber;                        // N of TFlowSegmentN
    std::string_view ClassName;             // "TFlowSegmentN"
    std::string_view SegmentId;             // "1" .. "32"
    std::string_view ChartName;             // "XXT", "BDST", "XXLT", "SXXLT" or "QMLT"
    std::string_view DefaultName;           // shown until SetLanguage
    std::span<const TKindCode> LineCodes;   // LineParams from position 2
    std::span<const TKindCode> ResultCodes; // ResultParams from position 2
    std::span<const int> HiddenPositions;   // positions of ResultParams not shown
};

// The thirty kinds in class-number order.
std::span<const TFlowSegmentKindInfo> FlowSegmentKinds();
// The kind of a class number or of an id; nullptr when there is none.
const TFlowSegmentKindInfo* FindFlowSegmentKind(int classNumber);
const TFlowSegmentKindInfo* FindFlowSegmentKindById(std::string_view segmentId);

// A kind's codes from position 2 for a fluid kind.
std::vector<std::string> KindLineCodes(const TFlowSegmentKindInfo& kind, int fluidKind);
std::vector<std::string> KindResultCodes(const TFlowSegmentKindInfo& kind, int fluidKind);

// A new, created segment of the kind with that class number; nullptr for a
// number that names no kind.
std::unique_ptr<TFlowSegment> CreateFlowSegment(int classNumber, int fluidKind);

// The semi-log radial flows "2", "9", "10", "11", "13", "17", "18", "29", "31"
// and "32": mobility-thickness, permeability, skin, pressure drop due to skin,
// flow efficiency, flow capacity, diffusivity, radius of investigation, the
// pressures read off or extrapolated from the line and, for oil-water and
// oil-gas-water, the phase mobilities. A log-log line of "2", "29", "13" and
// "18" is the derivative plateau: mobility-thickness and permeability.
class TSemilogRadialSegment : public TFlowSegment {
public:
    void CalcResults(const TFittedLine& line) override;
    void AnalyseLogLogLine(const TFittedLine& line) override;

protected:
    using TFlowSegment::TFlowSegment;

private:
    // The skin of a line on the period's own clock and the pressures of its
    // flow efficiency (a - c - dps) / (a - c).
    struct TOwnClockSkin {
        double Skin = 0;
        double EfficiencyA = 0;
        double EfficiencyC = 0;
        bool HasLinePressure = false;
    };
    double InvestigationTime(const TFittedLine& line, int kind) const;
    void CalcShutInOnAnyClock(const TFittedLine& line, bool withoutRate);
    void CalcOnOwnClock(const TFittedLine& line, int kind, bool withoutRate,
                        double investigationTime);
    TOwnClockSkin OwnClockSkin(const TFittedLine& line, int kind, double k);
    void CalcPhaseMobilities(const TFittedLine& line, int kind, bool computing);
};

// Semi-log radial flow bounded by a sealing fault ("3": the line's slope is
// twice the radial one) or by two faults crossing at 30, 60, 90 or 120 degrees
// ("4", "22", "23", "24": the slope is 360 / angle times the radial one). The
// computation is the radial one with the flow capacity corrected for the
// boundary; a log-log line changes nothing.
class TBoundedRadialSegment : public TFlowSegment {
public:
    void CalcResults(const TFittedLine& line) override;
    void AnalyseLogLogLine(const TFittedLine&) override {}

protected:
    using TFlowSegment::TFlowSegment;
};

// The Cartesian straight line of boundary-dominated flow ("7", "8"): drainage
// area, pore volume, oil in place and drainage radius; a log-log line changes
// nothing.
class TBoundaryDominatedSegment : public TFlowSegment {
public:
    void CalcResults(const TFittedLine& line) override;
    void AnalyseLogLogLine(const TFittedLine&) override {}

protected:
    using TFlowSegment::TFlowSegment;
};

// Wellbore storage (Cartesian plot): storage coefficient, and on the log-log
// plot the storage coefficient and the dimensionless storage
class TFlowSegment1 : public TFlowSegment {
public:
    TFlowSegment1();
    void CalcResults(const TFittedLine& line) override;
    void AnalyseLogLogLine(const TFittedLine& line) override;
};

// Radial flow (semi-log plot)
class TFlowSegment2 : public TSemilogRadialSegment {
public:
    TFlowSegment2();
};

// Radial flow bounded by one straight fault
class TFlowSegment3 : public TBoundedRadialSegment {
public:
    TFlowSegment3();
};

// Radial flow between faults crossing at 30 degrees
class TFlowSegment4 : public TBoundedRadialSegment {
public:
    TFlowSegment4();
};

// Linear flow between parallel boundaries: records the line; a log-log line
// changes nothing
class TFlowSegment5 : public TFlowSegment {
public:
    TFlowSegment5();
    void AnalyseLogLogLine(const TFittedLine&) override {}
};

// Linear flow in a U-shaped reservoir: as TFlowSegment5
class TFlowSegment6 : public TFlowSegment {
public:
    TFlowSegment6();
    void AnalyseLogLogLine(const TFittedLine&) override {}
};

// Pseudo-steady flow (Cartesian plot)
class TFlowSegment7 : public TBoundaryDominatedSegment {
public:
    TFlowSegment7();
};

// Steady flow (Cartesian plot): the computation of TFlowSegment7
class TFlowSegment8 : public TBoundaryDominatedSegment {
public:
    TFlowSegment8();
};

// Inner-zone radial flow
class TFlowSegment9 : public TSemilogRadialSegment {
public:
    TFlowSegment9();
};

// Outer-zone radial flow; "18.3", "18.1", "18.2" hold what the others hold
// under "17.5", "17.3", "17.4"
class TFlowSegment10 : public TSemilogRadialSegment {
public:
    TFlowSegment10();
};

// Fracture-system radial flow
class TFlowSegment11 : public TSemilogRadialSegment {
public:
    TFlowSegment11();
};

// Transition (semi-log plot): a fit on its own plot gives the transition's
// level; a log-log line is recorded with the trough of the derivative over its
// points (DerivativeTrough of the line's log-log time and derivative), from
// which the model reads omega and lambda against a radial-flow level.
class TFlowSegment12 : public TFlowSegment {
public:
    TFlowSegment12();
    void CalcResults(const TFittedLine& line) override;
    void AnalyseLogLogLine(const TFittedLine& line) override;
    // The trough of the last log-log line (Found false: none inside its points),
    // and whether its abscissa is a time in hours (coordinate systems 1, 3 and
    // 5: elapsed, equivalent and superposition equivalent time).
    TDerivativeTrough Trough;
    bool TroughOnTime = false;
};

// Total-system radial flow
class TFlowSegment13 : public TSemilogRadialSegment {
public:
    TFlowSegment13();
};

// Fracture linear flow: records the line
class TFlowSegment14 : public TFlowSegment {
public:
    TFlowSegment14();
    void CalcResults(const TFittedLine& line) override;
    // The line's pressure change at the zero of its abscissa (MPa): the
    // intercept itself where the plot shows the change (the superposition
    // equivalent time, coordinate system 5), else the intercept less the
    // period's start pressure; the fracture's skin is read from it. NaN before
    // a fit.
    double InterceptChange = std::numeric_limits<double>::quiet_NaN();
};

// Bilinear flow: records the line
class TFlowSegment15 : public TFlowSegment {
public:
    TFlowSegment15();
    void CalcResults(const TFittedLine& line) override;
};

// Pseudo-radial flow
class TFlowSegment17 : public TSemilogRadialSegment {
public:
    TFlowSegment17();
};

// Late pseudo-radial flow
class TFlowSegment18 : public TSemilogRadialSegment {
public:
    TFlowSegment18();
};

// Radial flow across the perforated interval: mobility-thickness and
// permeability of the interval of TFittedLine::PerforatedThickness
class TFlowSegment19 : public TFlowSegment {
public:
    TFlowSegment19();
    void CalcResults(const TFittedLine& line) override;
};

// Linear flow to a horizontal fracture
class TFlowSegment20 : public TFlowSegment {
public:
    TFlowSegment20();
    void CalcResults(const TFittedLine& line) override;
};

// Spherical flow: records the line
class TFlowSegment21 : public TFlowSegment {
public:
    TFlowSegment21();
};

// Radial flow between faults crossing at 60 degrees
class TFlowSegment22 : public TBoundedRadialSegment {
public:
    TFlowSegment22();
};

// Radial flow between faults crossing at 90 degrees
class TFlowSegment23 : public TBoundedRadialSegment {
public:
    TFlowSegment23();
};

// Radial flow between faults crossing at 120 degrees
class TFlowSegment24 : public TBoundedRadialSegment {
public:
    TFlowSegment24();
};

// Vertical radial flow of a horizontal well: records the line and the
// start pressure (the second "17.19")
class TFlowSegment25 : public TFlowSegment {
public:
    TFlowSegment25();
    void CalcResults(const TFittedLine& line) override;
};

// Linear flow of a horizontal well: records the line
class TFlowSegment26 : public TFlowSegment {
public:
    TFlowSegment26();
};

// Pseudo-radial flow of a horizontal well
class TFlowSegment27 : public TFlowSegment {
public:
    TFlowSegment27();
    void CalcResults(const TFittedLine& line) override;
};

// Transient radial flow
class TFlowSegment29 : public TSemilogRadialSegment {
public:
    TFlowSegment29();
};

// Radial flow at an observation well (interference test); id "28"
class TFlowSegment30 : public TFlowSegment {
public:
    TFlowSegment30();
    void CalcResults(const TFittedLine& line) override;
};

// Radial flow of the first fracture system
class TFlowSegment31 : public TSemilogRadialSegment {
public:
    TFlowSegment31();
};

// Radial flow of the second fracture system
class TFlowSegment32 : public TSemilogRadialSegment {
public:
    TFlowSegment32();
};

// Why a line fitted through the points first..last (numbers from 0) of its plot
// cannot stand for the segment: the key of the message that says so, "" when it
// can. A line needs three points ("message5301"); a line without slope gives no
// result ("message5302"; the transition "12" is flat by nature and exempt); the
// semi-log radial and bounded radial kinds need the slope that the period's
// pressure takes on its time function ("message5303"): falling where
// pressureFalls (a producer's drawdown, an injector's fall-off), rising
// otherwise. The direction is the period's own, not the order of PressureA and
// PressureB, which a water well's line keeps the other way round.
std::string SegmentLineRefusal(const TFlowSegment& segment, const TFittedLine& line, int first,
                               int last, bool pressureFalls);

} // namespace tavix
