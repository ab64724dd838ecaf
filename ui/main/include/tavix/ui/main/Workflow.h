#pragma once
// The workflow rules of the main window without widgets: which commands are
// enabled in which document state, whether the well data are complete enough
// for the analyses, which step tool bars a step shows, and whether a requested
// model replaces the current one.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// What the enabled state depends on; filled from the document and the current
// model by the main window.
struct TWorkflowState {
    bool Document = false; // a document is open
    bool Modified = false;
    bool HasFileName = false;
    bool ActiveChart = false;
    int TestWellType = 0;
    bool SelectedTestData = false; // at least one selected test-data set
    bool HasRateHistory = false;
    bool HasPressureData = false;
    bool HasBaseParams = false;
    bool HasPeriodData = false;
    bool PeriodSelected = false;
    bool CurrentModel = false;
    std::string ModelCode;
    int CoordinateSystems = 0;
    bool PeriodPressureRising = false; // the period's first pressure below its last
    bool ModelHasCharacterDots = false;
};

// The enabled state of the commands and ribbon groups.
struct TActionState {
    bool Save = false;
    bool SaveAs = false; // also Close, Print and print preview
    bool ExportPicture = false;
    bool Parameters = false; // "参数配置" and data management, well, fluid, well-bore
    bool Preprocess = false;
    bool ModelGroup = false;   // "模型操作": model diagnosis and selection
    bool Conventional = false; // "常规分析"
    bool MultiWellTp = false;  // interference analysis with tp
    // The multi-well analyses and the button that drops them down: the period's
    // data and the well data, no model (they fit straight lines to the data).
    bool MultiWell = false;
    bool Simulation = false; // "模拟分析"
    bool Special = false;    // "专项分析"
    bool Report = false;     // "报告管理"
    bool SlugFlow = false;
    bool Design = false;    // "试井设计"
    bool Injection = false; // "微注分析"
    bool CoordinateButton = false;
    bool AnalysisExport = false;
    bool Deconvolution = false;
    // The ribbon group "常规分析": open while any of its commands is.
    bool ConventionalGroup = false;
};

TActionState ComputeActionState(const TWorkflowState& s);

// The well data the analyses need. wellRecord holds the fields of WellRecord
// (index = field number); base122 is the base parameter "1.22".
bool HasBaseParams(int testWellType, const std::array<double, 56>& wellRecord, double base122);

// The step tool bars of a workflow step (0 to 255), left to right.
struct TStepToolBars {
    bool Visible = false; // the tool-bar area is shown
    std::vector<std::string> Bars;
    bool PointerEnabled = false;
    bool RegressionEnabled = false;
};
TStepToolBars StepToolBars(int step);

// Whether asking for requestedCode replaces the current model. Only the third
// character is normalised ("A" unless it is "G"); a transient dual-porosity
// model ("AC" at characters 6 and 7) is also replaced when the block-shape
// setting gives another shape than the one the model was made with
// (currentShapeSetting, the setting of its creation).
bool ReplacesCurrentModel(const std::optional<std::string>& currentCode,
                          std::string_view currentShapeSetting, std::string_view requestedCode,
                          std::string_view shapeSetting);

// A transient dual-porosity model, whose matrix blocks are spheres or slabs:
// "AC" at characters 6 and 7 of its code.
bool IsTransientDualPorosityCode(std::string_view code);

// The block shape a model made with this setting computes with: 2 (slabs) for
// "2", 1 (spheres) for anything else, as the models read it.
int BlockShapeOf(std::string_view shapeSetting);

// The check of the rate history before the model diagnosis: rates (m3/d) from
// index 1, Count of them, and the number of current pressure points. Passed, or
// why not: "message23" (fewer than two rates or pressures), "message24" (the
// second rate is zero), "message25" + EqualRates + "message26" (rates 3 to N equal
// to the one before them).
struct TRateHistoryCheck {
    std::string MessageKey; // empty: passed
    int EqualRates = 0;
    bool Passed() const { return MessageKey.empty(); }
};
TRateHistoryCheck CheckRateHistory(int rateCount, const std::vector<double>& rates,
                                   int pressureCount);

} // namespace tavix
