/*
 * Decides, from plain values, what the main window offers: which actions are enabled, which tool
 * bars belong to a step, whether a chosen model replaces the current one and whether a rate
 * history can be used. Nothing here keeps state between calls, so the functions need no calling
 * order. The replacement decision alone builds on others here, the code test and the block shape.
 */
#include "tavix/ui/main/Workflow.h"

#include "tavix/core/IniFile.h"
#include "tavix/model/ModelCode.h"

#include <algorithm>

namespace tavix {

// Some flags are copied or combined from flags set earlier in the body, so those assignments must
// keep their order.
TActionState ComputeActionState(const TWorkflowState& s) {
    TActionState a;
    a.Save = s.Document && (s.Modified || !s.HasFileName);
    a.SaveAs = s.Document;
    a.ExportPicture = s.Document && s.ActiveChart && s.TestWellType != 3;
    a.Parameters = s.Document;
    a.Preprocess = s.Document && s.SelectedTestData;
    a.ModelGroup = s.HasRateHistory && s.HasPressureData && s.HasBaseParams && s.HasPeriodData &&
                   s.PeriodSelected;
    a.Conventional = s.CurrentModel && s.HasBaseParams && s.HasPressureData && s.HasRateHistory &&
                     s.PeriodSelected;
    a.MultiWell =
        s.Document && s.HasBaseParams && s.HasPressureData && s.HasRateHistory && s.PeriodSelected;
    // With tp: a shut-in, whose coordinate systems include the equivalent time.
    a.MultiWellTp = a.MultiWell && s.CoordinateSystems > 2;
    a.Simulation = a.Conventional;
    a.Special = s.Document && s.HasPressureData && s.HasRateHistory && s.HasPeriodData &&
                s.HasBaseParams && s.PeriodSelected;
    a.Report = a.Parameters;
    a.SlugFlow = s.CurrentModel && s.ModelCode == "BAAAAAAAAA" && s.PeriodPressureRising;
    a.Design = a.Conventional;
    a.Injection = a.ModelGroup;
    a.CoordinateButton = s.PeriodSelected;
    a.AnalysisExport = s.PeriodSelected && s.Document;
    // The deconvolution works on the whole pressure and rate histories; it uses
    // no model and no well data.
    a.Deconvolution = s.Document && s.HasPressureData && s.HasRateHistory;
    // Deconvolution needs no model, so the group can be enabled while Conventional is off.
    a.ConventionalGroup = a.Conventional || a.Deconvolution || a.MultiWell;
    return a;
}

// Types 2 and 3 need only field 13 and base122; for other types base122 is ignored and nine record
// fields must be nonzero.
bool HasBaseParams(int testWellType, const std::array<double, 56>& wellRecord, double base122) {
    if (testWellType == 2 || testWellType == 3) {
        return wellRecord[13] != 0.0 && base122 != 0.0;
    }
    for (int field : {8, 9, 3, 4, 13, 0, 7, 16, 1}) {
        if (wellRecord[static_cast<size_t>(field)] == 0.0) {
            return false;
        }
    }
    return true;
}

TStepToolBars StepToolBars(int step) {
    TStepToolBars t;
    const std::string tools = "TlBrTool";
    const std::string analysis = "AnalyseTBar";
    const std::string coordinates = "TlBrZbc";
    switch (step) {
    case 1:
        t.Bars = {tools, "TlBrLddxz"};
        t.PointerEnabled = true;
        break;
    case 2:
        t.Bars = {tools, analysis, coordinates, "ModelZDTbar"};
        t.RegressionEnabled = true;
        break;
    case 3:
        t.Bars = {tools, analysis, coordinates, "TlBrAnalyse"};
        break;
    case 4:
        t.Bars = {tools, analysis, coordinates, "TAutonhToolBar"};
        break;
    case 5:
    case 8:
        t.Bars = {tools, analysis, coordinates, "AutoSimulateBar"};
        break;
    case 6:
        t.Bars = {tools, "PressureCalculateBar"};
        break;
    case 10:
        t.Bars = {"ReportTBar"};
        break;
    case 7:
    case 9:
    case 11:
    case 12:
    case 13:
        t.Bars = {tools};
        break;
    default:
        break;
    }
    // An unlisted step, such as 0, leaves Bars empty and so hides them.
    t.Visible = !t.Bars.empty();
    return t;
}

bool ReplacesCurrentModel(const std::optional<std::string>& currentCode,
                          std::string_view currentShapeSetting, std::string_view requestedCode,
                          std::string_view shapeSetting) {
    // Only the requested code is folded, so currentCode must already be in folded form to match.
    if (!currentCode || *currentCode != FoldModelCode(requestedCode)) {
        return true;
    }
    // With equal codes, going from "1" to "2" replaces the model, while "" to "1" keeps it.
    return IsTransientDualPorosityCode(*currentCode) &&
           BlockShapeOf(shapeSetting) != BlockShapeOf(currentShapeSetting);
}

bool IsTransientDualPorosityCode(std::string_view code) {
    // The length test comes first because substr throws when its start lies past the end.
    // "AAAAAACAAA" matches.
    return code.size() >= 7 && code.substr(5, 2) == "AC";
}

int BlockShapeOf(std::string_view shapeSetting) {
    return shapeSetting == "2" ? 2 : 1;
}

TRateHistoryCheck CheckRateHistory(int rateCount, const std::vector<double>& rates,
                                   int pressureCount) {
    TRateHistoryCheck check;
    // Index n must exist in rates; an empty vector gives -1 and is rejected below.
    const int n = std::min<int>(rateCount, static_cast<int>(rates.size()) - 1);
    if (n < 2 || pressureCount < 2) {
        check.MessageKey = "message23";
        return check;
    }
    if (rates[2] == 0.0) {
        check.MessageKey = "message24";
        return check;
    }
    // Comparison starts with entries 2 and 3: {0, 0, 50, 50, 30, 30} with rateCount 5 gives two
    // equal pairs.
    for (size_t i = 3; i <= static_cast<size_t>(n); ++i) {
        if (rates[i] == rates[i - 1]) {
            ++check.EqualRates;
        }
    }
    if (check.EqualRates > 0) {
        check.MessageKey = "message25";
    }
    return check;
}

} // namespace tavix
