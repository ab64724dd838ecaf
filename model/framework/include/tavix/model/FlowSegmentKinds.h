#pragma once
// The thirty flow-segment kinds: their identity (the id text that keys the
// display name), the plot they are fitted on, the default name and the codes of
// both result lists, as one table, and a class for each kind. The class names run
// from TFlowSegment1 to TFlowSegment32 without 16 and 28; TFlowSegment30 carries
// the id "28", and no kind carries "16" or "30".
//
// The kinds' analyses (CalcResults and AnalyseLogLogLine) override the virtual
// operations of TFlowSegment; until a kind has its own, it records the fitted
// line as the base does.

#include "tavix/model/FlowSegment.h"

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

// Wellbore storage (Cartesian plot)
class TFlowSegment1 : public TFlowSegment {
public:
    TFlowSegment1();
};

// Radial flow (semi-log plot)
class TFlowSegment2 : public TFlowSegment {
public:
    TFlowSegment2();
};

// Radial flow bounded by one straight fault
class TFlowSegment3 : public TFlowSegment {
public:
    TFlowSegment3();
};

// Radial flow between faults crossing at 30 degrees
class TFlowSegment4 : public TFlowSegment {
public:
    TFlowSegment4();
};

// Linear flow between parallel boundaries
class TFlowSegment5 : public TFlowSegment {
public:
    TFlowSegment5();
};

// Linear flow in a U-shaped reservoir
class TFlowSegment6 : public TFlowSegment {
public:
    TFlowSegment6();
};

// Pseudo-steady flow (Cartesian plot)
class TFlowSegment7 : public TFlowSegment {
public:
    TFlowSegment7();
};

// Steady flow (Cartesian plot)
class TFlowSegment8 : public TFlowSegment {
public:
    TFlowSegment8();
};

// Inner-zone radial flow
class TFlowSegment9 : public TFlowSegment {
public:
    TFlowSegment9();
};

// Outer-zone radial flow
class TFlowSegment10 : public TFlowSegment {
public:
    TFlowSegment10();
};

// Fracture-system radial flow
class TFlowSegment11 : public TFlowSegment {
public:
    TFlowSegment11();
};

// Transition (semi-log plot)
class TFlowSegment12 : public TFlowSegment {
public:
    TFlowSegment12();
};

// Total-system radial flow
class TFlowSegment13 : public TFlowSegment {
public:
    TFlowSegment13();
};

// Fracture linear flow
class TFlowSegment14 : public TFlowSegment {
public:
    TFlowSegment14();
};

// Bilinear flow
class TFlowSegment15 : public TFlowSegment {
public:
    TFlowSegment15();
};

// Pseudo-radial flow
class TFlowSegment17 : public TFlowSegment {
public:
    TFlowSegment17();
};

// Late pseudo-radial flow
class TFlowSegment18 : public TFlowSegment {
public:
    TFlowSegment18();
};

// Radial flow across the perforated interval
class TFlowSegment19 : public TFlowSegment {
public:
    TFlowSegment19();
};

// Linear flow to a horizontal fracture
class TFlowSegment20 : public TFlowSegment {
public:
    TFlowSegment20();
};

// Spherical flow
class TFlowSegment21 : public TFlowSegment {
public:
    TFlowSegment21();
};

// Radial flow between faults crossing at 60 degrees
class TFlowSegment22 : public TFlowSegment {
public:
    TFlowSegment22();
};

// Radial flow between faults crossing at 90 degrees
class TFlowSegment23 : public TFlowSegment {
public:
    TFlowSegment23();
};

// Radial flow between faults crossing at 120 degrees
class TFlowSegment24 : public TFlowSegment {
public:
    TFlowSegment24();
};

// Vertical radial flow of a horizontal well
class TFlowSegment25 : public TFlowSegment {
public:
    TFlowSegment25();
};

// Linear flow of a horizontal well
class TFlowSegment26 : public TFlowSegment {
public:
    TFlowSegment26();
};

// Pseudo-radial flow of a horizontal well
class TFlowSegment27 : public TFlowSegment {
public:
    TFlowSegment27();
};

// Transient radial flow
class TFlowSegment29 : public TFlowSegment {
public:
    TFlowSegment29();
};

// Radial flow at an observation well (interference test); id "28"
class TFlowSegment30 : public TFlowSegment {
public:
    TFlowSegment30();
};

// Radial flow of the first fracture system
class TFlowSegment31 : public TFlowSegment {
public:
    TFlowSegment31();
};

// Radial flow of the second fracture system
class TFlowSegment32 : public TFlowSegment {
public:
    TFlowSegment32();
};

} // namespace tavix
