/*
 * Holds what the flow-segment kinds share: two parameter lists, the range of points a segment
 * covers, and the steps that store a fitted line. Create must run before an analysis, since it
 * builds the lists that RequireLists checks for. AnalyseLine fills ResultParams through
 * CalcResults, which the kinds extend, and then drops invalid selections; AnalyseLogLogLine fills
 * LineParams without that last step. The list class passes language and units on to its segments
 * and checks point ranges for overlap.
 */
#include "tavix/model/FlowSegment.h"

#include "tavix/core/Errors.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/FlowSegmentKinds.h"

#include <stdexcept>
#include <string>

namespace tavix {

// ---- TFlowSegment ----------------------------------------------------------------

TFlowSegment::TFlowSegment(const TFlowSegmentKindInfo& kind)
    : ChartName(kind.ChartName), SegmentId(kind.SegmentId), SegmentName(kind.DefaultName),
      Kind_(&kind) {}

TFlowSegment::~TFlowSegment() {
    // Results first, then the log-log line's list.
    ResultParams.reset();
    LineParams.reset();
}

void TFlowSegment::Create(int fluidKind) {
    Calced = false;
    EndDotNum = -1;
    StartDotNum = -1;
    // Set before the lists are defined, because the codes of a kind depend on it.
    FluidKind = fluidKind;
    DefineResultParams();
    DefineLineParams();
}

void TFlowSegment::DefineLineParams() {
    LineParams = std::make_unique<TParamItems>();
    // Slope and intercept must stay at positions 0 and 1, where AnalyseLogLogLine writes them by
    // index; the kind's own codes follow from position 2.
    LineParams->Add("17.15");
    LineParams->Add("17.14");
    if (Kind_ != nullptr) {
        for (const std::string& code : KindLineCodes(*Kind_, FluidKind)) {
            LineParams->Add(code);
        }
    }
}

void TFlowSegment::DefineResultParams() {
    ResultParams = std::make_unique<TParamItems>();
    ResultParams->Add("17.15");
    ResultParams->Add("17.14");
    if (Kind_ != nullptr) {
        for (const std::string& code : KindResultCodes(*Kind_, FluidKind)) {
            ResultParams->Add(code);
        }
        // Positions count from the start of the list, slope and intercept included; one past the
        // end is skipped.
        for (int position : Kind_->HiddenPositions) {
            if (position < ResultParams->Count()) {
                ResultParams->GetItem(position).Shown = false;
            }
        }
    }
}

void TFlowSegment::RequireLists() const {
    if (!ResultParams || !LineParams) {
        throw std::logic_error("Flow segment " + SegmentId + " used before Create");
    }
}

// Before Create only the name changes; the lists it builds then need another call.
void TFlowSegment::SetLanguage(std::string_view language) {
    SegmentName = ReadFlowSegmentName(SegmentId, language);
    if (ResultParams) {
        ResultParams->SetLanguage(language);
    }
    if (LineParams) {
        LineParams->SetLanguage(language);
    }
}

void TFlowSegment::SetUnitSystem(std::string_view unitSystem) {
    if (ResultParams) {
        ResultParams->SetUnitSystem(unitSystem);
    }
    if (LineParams) {
        LineParams->SetUnitSystem(unitSystem);
    }
}

void TFlowSegment::AnalyseLine(const TFittedLine& line) {
    ClearAnalysisError();
    CalcResults(line);
    // Must follow CalcResults, which resets the selection. The line's document decides the fluid
    // kind when there is one.
    SelectValidResults(line.Document != nullptr ? line.Document->FluidKind() : FluidKind);
}

void TFlowSegment::CalcResults(const TFittedLine& line) {
    RequireLists();
    // Results of an earlier line keep their values until they are overwritten, but lose their
    // selection here.
    UnselectResults();
    ResultParams->GetItem(0).Value = line.Slope;
    ResultParams->GetItem(1).Value = line.Intercept;
    ResultParams->GetItem(0).Selected = true;
    Calced = true;
}

void TFlowSegment::AnalyseLogLogLine(const TFittedLine& line) {
    RequireLists();
    ClearAnalysisError();
    UnselectLineParams();
    LineParams->GetItem(0).Value = line.Slope;
    LineParams->GetItem(1).Value = line.Intercept;
    LineParams->GetItem(0).Selected = true;
    Calced = true;
}

int TFlowSegment::FluidKindOf(const TFittedLine& line) const {
    return line.Document != nullptr ? line.Document->FluidKind() : FluidKind;
}

double TFlowSegment::BaseValueAt(const TFittedLine& line, int position) {
    if (line.Document == nullptr) {
        throw ETavixError("no document to read the base parameter at position " +
                          std::to_string(position) + " from");
    }
    return line.Document->BaseValue(position);
}

double TFlowSegment::ValueAtEndDot(const TaryDouble& values, const char* what) const {
    // The point numbered j is at index j + 1 (index 0 holds no point).
    const long index = static_cast<long>(EndDotNum) + 1;
    // EndDotNum is -1 after Create, which would give index 0 and could pass the size test, so it
    // is checked by itself. Point 9 is at index 10 and needs at least 11 values.
    if (EndDotNum < 0 || index >= static_cast<long>(values.size())) {
        throw ETavixError(std::string("the last fitted point ") + std::to_string(EndDotNum) +
                          " has no " + what);
    }
    return values[static_cast<std::size_t>(index)];
}

double TFlowSegment::InvestigationTimeAtEndDot(const TFittedLine& line) const {
    // The Horner ratio (2) and the superposition ratio (4) are no times: the
    // radius of investigation takes the elapsed time of that point instead.
    if (line.CoordinateKind == 2 || line.CoordinateKind == 4) {
        return ValueAtEndDot(line.ElapsedTime, "elapsed time");
    }
    return ValueAtEndDot(line.SemilogTime, "time-function value");
}

void TFlowSegment::SelectValidResults(int fluidKind) {
    if (ResultParams) {
        // The qualifier is needed: inside the class the member's name hides the free function.
        tavix::SelectValidResults(*ResultParams, fluidKind);
    }
}

void TFlowSegment::UnselectThirdPhaseResult(std::string_view code) {
    if (ResultParams) {
        tavix::UnselectThirdPhaseResult(*ResultParams, code);
    }
}

void TFlowSegment::UnselectThirdPhaseResults(int fluidKind) {
    if (ResultParams) {
        tavix::UnselectThirdPhaseResults(*ResultParams, fluidKind);
    }
}

int TFlowSegment::IndexOfParam(const TParamItems& list, std::string_view code) {
    return tavix::IndexOfParam(list, code);
}

void TFlowSegment::UnselectLineParams() {
    if (LineParams) {
        LineParams->UnselectAll();
    }
}

void TFlowSegment::UnselectResults() {
    if (ResultParams) {
        ResultParams->UnselectAll();
    }
}

// ---- TFlowSegmentItems ------------------------------------------------------------

void TFlowSegmentItems::SetLanguage(std::string_view language) {
    for (auto& segment : Items_) {
        segment->SetLanguage(language);
    }
}

void TFlowSegmentItems::SetUnitSystem(std::string_view unitSystem) {
    for (auto& segment : Items_) {
        segment->SetUnitSystem(unitSystem);
    }
}

// Keeps calculated segments in list order without shared points. With segment 0 ending at 10 and
// segment 2 starting at 30, segment 1 may take 11 to 29, but not 10 to 29.
bool TFlowSegmentItems::CanAssignRange(int first, int last) const {
    if (first > last) {
        return false;
    }
    for (int i = 0; i < Count(); ++i) {
        const TFlowSegment& segment = *Items_[static_cast<std::size_t>(i)];
        // The segment being assigned may move over its own old range, and one not yet calculated
        // blocks nothing.
        if (i == CurrentIndex || !segment.Calced) {
            continue;
        }
        if (i < CurrentIndex && !(segment.EndDotNum < first)) {
            return false;
        }
        if (i > CurrentIndex && !(segment.StartDotNum > last)) {
            return false;
        }
    }
    return true;
}

} // namespace tavix
