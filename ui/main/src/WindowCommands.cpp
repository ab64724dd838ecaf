/*
 * Holds two constant tables, one tying menu and button names to the window each opens with its
 * check and enabling rule, the other giving ribbon groups their rule, plus the logic around
 * opening such a window. WorkflowStateOf condenses a session into flags, and CommandRefusal turns
 * a command's check into either permission or a localized pair of texts. The remaining functions
 * guard an edit of the base data: a snapshot is taken before the edit, ChangesAnalysis compares it
 * with the session afterwards, and then the edit is either undone by RestoreBaseData or carried
 * through by ApplyBaseDataChange. Nothing here opens a window or keeps state between calls.
 */
#include "tavix/ui/main/WindowCommands.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/main/DocumentCommands.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavix {

namespace {

using C = TCommandCheck;
using A = TCommandAction;
using S = TActionState;

// clang-format off
const auto Commands = std::to_array<TWindowCommand>({
    // Data preparation.
    {.Name = "actWellInfo", .Caption = "基本信息", .Check = C::ResultsAfterOk, .Step = 0,
     .CloseWindows = true, .WindowClass = "TBaseDataInfoInputFrm", .Modal = true,
     .Action = A::WellInformation, .Enabled = &S::Parameters},
    {.Name = "actFluidProperty", .Caption = "性质参数", .Check = C::ResultsAfterOk, .Step = 0,
     .CloseWindows = true, .WindowClass = "TWellInformationParamFrm", .Modal = true,
     .Action = A::FluidProperties, .Enabled = &S::Parameters},
    {.Name = "actWellBore", .Caption = "井筒设置", .WindowClass = "TfmWellBore", .Modal = true,
     .Enabled = &S::Parameters},
    {.Name = "actDataManage", .Caption = "数据管理", .Check = C::ResultsCheck, .Step = 0,
     .CloseWindows = true, .WindowClass = "TTestDataManagerFrm", .Modal = true,
     .Action = A::DataManagement, .Enabled = &S::Parameters},
    {.Name = "actPreprocess", .Caption = "数据预处理", .Step = 1, .CloseWindows = true,
     .WindowClass = "TDataEditChartEx", .Enabled = &S::Preprocess},
    // The rate-history editor, on the pre-processing and the diagnosis tool bars.
    {.Name = "EditFlowData", .Caption = "井流量变化数据", .WindowClass = "TFlowHistoryForm",
     .Modal = true, .Enabled = &S::Preprocess},
    {.Name = "EditDataBtn", .Caption = "井流量变化数据", .WindowClass = "TFlowHistoryForm",
     .Modal = true, .Enabled = &S::Preprocess},
    // The start point of the selected period, on the diagnosis tool bar.
    {.Name = "SpeedButton10", .Caption = "改变初始时间压力点", .Check = C::PeriodChosen,
     .WindowClass = "TChangeStartDotFrm", .Modal = true, .Enabled = &S::Preprocess},
    // Thinning and smoothing of the pressure history, on the diagnosis tool bar.
    {.Name = "SpdBtnDataFiltrate_S", .Caption = "单流动段抽稀", .Check = C::PeriodChosen,
     .WindowClass = "TDataFiltrateFrm1", .Modal = true, .Enabled = &S::Preprocess},
    {.Name = "spdbtnSmooth", .Caption = "数据光滑处理", .Check = C::PeriodChosen,
     .WindowClass = "TSmoothAlgorithmFrm", .Modal = true, .Enabled = &S::Preprocess},

    // Conventional analyses.
    {.Name = "actLinearAnalyse", .Caption = "直线分析", .Step = 3, .CloseWindows = true,
     .Busy = true, .WindowClass = "TLinearAnalyseFrm", .Action = A::LinearAnalysis,
     .AnalysisWindowName = "LinearAnalyseFrm", .Enabled = &S::Conventional},
    {.Name = "actShortAnalyse", .Caption = "不考虑tp的短期分析", .Check = C::PeriodTrend,
     .Step = 3, .CloseWindows = true, .Busy = true, .WindowClass = "TShortAnalysisFrm",
     .Enabled = &S::Conventional},
    {.Name = "actShortAnalysetp", .Caption = "考虑tp的短期分析", .Check = C::PeriodTrend,
     .Step = 3, .CloseWindows = true, .Busy = true, .WindowClass = "TShortAnalysistpFrm",
     .Enabled = &S::Conventional},
    {.Name = "actMultiWell", .Caption = "多井分析", .Step = 3, .CloseWindows = true, .Busy = true,
     .WindowClass = "TMuliti_tp_WellFrm", .Enabled = &S::MultiWellTp},
    {.Name = "actNormalMultiWellAnalyseWithouttp", .Caption = "注采同存", .CloseWindows = true,
     .Busy = true, .WindowClass = "TMuliti_WellFrm", .MultiWellMode = 1,
     .Enabled = &S::MultiWell},
    {.Name = "actNormalMultiWellAnalyseWithouttp1", .Caption = "单注单采", .CloseWindows = true,
     .Busy = true, .WindowClass = "TMuliti_WellFrm", .MultiWellMode = 2,
     .Enabled = &S::MultiWell},
    // The gas pseudo-time and pseudo-pressure tables.
    {.Name = "CalcPPTBtn", .Caption = "PPT", .WindowClass = "TCacPPTFrm", .Modal = true,
     .Enabled = &S::Preprocess},
    {.Name = "actNormalCharacterAnalyse", .Caption = "反卷积", .WindowClass = "TfmDeconvolution",
     .Enabled = &S::Deconvolution},
    {.Name = "bsSkinSpeedButton4", .Caption = "反卷积", .Step = 14, .CloseWindows = true,
     .WindowClass = "TfmDeconvolution", .Enabled = &S::Deconvolution},
    {.Name = "actNormalDSLAnalyse", .Caption = "段塞流分析", .WindowClass = "SlugFlow",
     .Action = A::OutsideProgram, .Enabled = &S::SlugFlow},

    // Matching.
    {.Name = "actAutoMatch", .Caption = "自动拟合", .Step = 4, .CloseWindows = true,
     .WindowClass = "TAutosimulateFrm", .AnalysisWindowName = "AutosimulateFrm",
     .Enabled = &S::Simulation},
    // The matching dialog of the automatic-matching bar.
    {.Name = "SpeedButton19", .Caption = "自动拟合", .Check = C::CurrentModel,
     .WindowClass = "TAutoMatchFrm", .Modal = true, .Enabled = &S::Simulation},
    {.Name = "actSimulateManual", .Caption = "图版拟合", .Step = 5, .CloseWindows = true,
     .WindowClass = "TSimulateAnalyseFrm", .AnalysisWindowName = "SimulateAnalyseFrm",
     .Enabled = &S::Simulation},

    // Special analyses.
    {.Name = "actProfileAnalyse", .Caption = "剖面分析", .Step = 16, .CloseWindows = true,
     .Busy = true, .WindowClass = "TProfileAnalysisFrm", .Enabled = &S::Special},
    // The profiles computed in the window, on the equivalent time.
    {.Name = "mniN11", .Caption = "导数剖面分析", .Check = C::EquivalentTime, .Step = 16,
     .CloseWindows = true, .WindowClass = "TPouMianAnalyseFrm", .Enabled = &S::Special},
    {.Name = "actHistoryCompare", .Caption = "对比分析", .Step = 8, .CloseWindows = true,
     .WindowClass = "TSimulateAnalyseFrm5", .AnalysisWindowName = "SimulateAnalyseFrm05",
     .Enabled = &S::Special},
    {.Name = "actPressureCalculate", .Caption = "压力计算", .Check = C::TwoRateMatched, .Step = 6,
     .CloseWindows = true, .Busy = true, .WindowClass = "TPressureCalculateFrm",
     .Action = A::PressureCalculation, .Enabled = &S::Special},
    // The reserves of a single well and the ten-method average pressure.
    {.Name = "actSpecialPressResumeCalc", .Caption = "压力恢复储量计算", .Check = C::PeriodRising,
     .Step = 6, .CloseWindows = true, .Busy = true, .WindowClass = "TCljs_Ylhf_YcFrm",
     .Enabled = &S::Special},
    {.Name = "actSpecialPressDescentCalc", .Caption = "压力降落储量计算",
     .Check = C::PeriodFalling, .Step = 6, .CloseWindows = true, .Busy = true,
     .WindowClass = "TCljs_yljlFrm", .Enabled = &S::Special},
    {.Name = "actSpecialMatterBalanceCalc", .Caption = "物质平衡储量计算", .Check = C::BaseParams,
     .WindowClass = "TCljs_WzphFrm", .Modal = true, .Enabled = &S::Special},
    {.Name = "SpeedButton9", .Caption = "地层压力计算", .Check = C::SemilogLine,
     .WindowClass = "TPressureSelectFrm", .Enabled = &S::Special},
    {.Name = "btnSpecialPressCalcAnalyse", .Caption = "脉冲试井", .Step = 16,
     .CloseWindows = true, .WindowClass = "TfmPulseTest", .Enabled = &S::Special},
    {.Name = "MenuItem8", .Caption = "极值分析", .Step = 15, .CloseWindows = true,
     .WindowClass = "TfmExtAnalysis", .Enabled = &S::Special},
    {.Name = "N23", .Caption = "图版拟合", .CloseWindows = true, .WindowClass = "TfmJamPlate",
     .Enabled = &S::Special},

    // Test design and the model.
    {.Name = "actWellDesign", .Caption = "设计", .Check = C::CurrentModel, .Step = 9,
     .CloseWindows = true, .WindowClass = "TWellDesignFrm", .Enabled = &S::Design},
    {.Name = "actModelDiagnose", .Caption = "模型诊断", .Check = C::RateHistory, .Step = 2,
     .CloseWindows = true, .Busy = true, .WindowClass = "TModelDiagnoseFrm",
     .AnalysisWindowName = "ModelDiagnoseFrm", .Enabled = &S::ModelGroup},
    // The characteristic points of the log-log plot: quick estimates of C, k and
    // S for the current model's start values.
    {.Name = "actCharacterAnalyse", .Caption = "特征分析", .Check = C::CurrentModel,
     .CloseWindows = true, .WindowClass = "TCharacterAnalyseFrm",
     .AnalysisWindowName = "CharacterAnalyseFrm", .Enabled = &S::Simulation},
    {.Name = "actModelSelect", .Caption = "模型选择", .Check = C::BaseParams,
     .WindowClass = "TModelSelectFrm", .Modal = true, .Action = A::ModelSelection,
     .Enabled = &S::ModelGroup},

    // Micro-injection.
    {.Name = "actWzr", .Caption = "注入分析", .Step = 11, .CloseWindows = true,
     .WindowClass = "TInjectionSegmentFrm", .Enabled = &S::Injection},
    {.Name = "actG", .Caption = "G函数", .Step = 11, .CloseWindows = true,
     .WindowClass = "TGFunctionAnalysisFrm", .Action = A::AfterInjection,
     .Enabled = &S::Injection},
    {.Name = "actACA", .Caption = "ACA分析", .Step = 11, .CloseWindows = true,
     .WindowClass = "TACAAnalysisFrm", .Action = A::AfterInjection, .Enabled = &S::Injection},

    // Productivity.
    {.Name = "bsSkinSpeedButton6", .Caption = "产能方法选择", .CloseWindows = true,
     .WindowClass = "TfmProductivityEvaluation"},

    // Reports.
    {.Name = "actReportSetting", .Caption = "基础配置", .Step = 0, .CloseWindows = true,
     .WindowClass = "TAuxiliaryInforFrm", .Modal = true, .Enabled = &S::Report},
    {.Name = "actBasicReport", .Caption = "基本报告", .Check = C::NotScratch, .Step = 10,
     .CloseWindows = true, .WindowClass = "TS_ReportFrm", .ReportKind = 0,
     .Enabled = &S::Report},
    {.Name = "actStandardReport", .Caption = "标准报告", .Check = C::NotScratch, .Step = 10,
     .CloseWindows = true, .WindowClass = "TS_ReportFrm", .ReportKind = 1,
     .Enabled = &S::Report},
    {.Name = "actReportExport", .Caption = "报告输出", .Check = C::NotScratch,
     .WindowClass = "TS_ProgressFrm", .Modal = true, .Enabled = &S::Report},
    {.Name = "actReportPreview", .Caption = "报告预览", .Check = C::NotScratch,
     .WindowClass = "TS_PreviewProgressFrm", .Modal = true, .Enabled = &S::Report},
    {.Name = "actSemblorReport", .Caption = "Semblor报告", .Check = C::NotScratch,
     .WindowClass = "TS_CustomProgressFrm", .Modal = true, .ReportKind = 4,
     .Enabled = &S::Report},
    {.Name = "actBrenholdReport", .Caption = "Brenhold报告", .Check = C::NotScratch,
     .WindowClass = "TS_CustomProgressFrm", .Modal = true, .ReportKind = 5,
     .Enabled = &S::Report},

    // Settings and the tools of the plots; they leave the analysis windows open.
    {.Name = "actPictureSetup", .Caption = "图像设置", .WindowClass = "TChartpropertyManage",
     .Modal = true},
    {.Name = "actDateSetup", .Caption = "数据设置", .WindowClass = "TSeriespropertyManageFrm",
     .Modal = true},
    {.Name = "SpeedButton15", .Caption = "坐标变量", .WindowClass = "TCoordinateSelectFrm",
     .Modal = true, .Enabled = &S::CoordinateButton},
    {.Name = "mniN6", .Caption = "图片另存为", .WindowClass = "TInPutImageWHFrm", .Modal = true},
    {.Name = "MNIPressureError", .Caption = "压力误差分析", .WindowClass = "TfrmPressureErrorChart",
     .Action = A::KeptWindow},
});

// Groups of the ribbon with their rule; the buttons on a disabled group cannot be
// reached whatever their own rule says.
const auto Targets = std::to_array<TActionTarget>({
    {"DataPrePareMenu1", &S::Parameters},
    {"ModelZDMenu1", &S::ModelGroup},
    {"CGFXMenu1", &S::ConventionalGroup},
    {"MNFXMenu1", &S::Simulation},
    {"N271", &S::Special},
    {"ReportMenu", &S::Report},
    {"WellDesignMenu1", &S::Design},
    {"rgWZFX", &S::Injection},
    {"ASDataExportBtn", &S::AnalysisExport},
    // The button that carries the popup of "极值分析" and "图版拟合".
    {"RedBtn1", &S::Special},
    // The button that carries the popup of the three multi-well analyses.
    {"btnMultiWell", &S::MultiWell},
});
// clang-format on

std::string Text(std::string_view key, std::string_view language) {
    // The result is an owned string, so a caller can append to it, as the rate-history refusal
    // does with its count.
    return GetMessageText(key, language);
}

// The records are read from index 1 up to and including Count, so the arrays need one element more
// than Count. With Count 3 both Time and Value must hold at least 4 elements; a size of 3 is
// rejected because index 3 would lie past the end.
bool HasPoints(const TTestDataRecord& r) {
    return r.Count > 0 && r.Time.size() > static_cast<size_t>(r.Count) &&
           r.Value.size() > static_cast<size_t>(r.Count);
}

// A missing list counts as one with nothing selected, so callers can pass the pointer of an
// optional list without testing it first.
bool AnySelected(const TParamItems* list) {
    if (!list) {
        return false;
    }
    for (int i = 0; i < list->Count(); ++i) {
        if ((*list)[i].Selected) {
            return true;
        }
    }
    return false;
}

// Puts every parameter back to zero and unselected but leaves the list and its other fields, such
// as the limits, in place. A null list is skipped. Once this has run, AnySelected finds nothing in
// the list.
void ResetParams(TParamItems* list) {
    if (!list) {
        return;
    }
    for (int i = 0; i < list->Count(); ++i) {
        TParam& p = (*list)[i];
        p.Value = 0;
        p.MatchValue = 0;
        p.Selected = false;
    }
}

} // namespace

// The span views static storage, so it and pointers into it stay valid after the call. In a new
// row the designated initializers must follow the declaration order of TWindowCommand, and
// whatever a row omits takes that type's default; actPictureSetup, for one, names no Enabled rule.
// A window class does not identify a row: two commands share TMuliti_WellFrm and differ in
// MultiWellMode, 1 or 2.
std::span<const TWindowCommand> WindowCommandTable() {
    return Commands;
}

// Linear search by exact, case-sensitive name; the first match wins. The name is the key because
// captions repeat: actSimulateManual and N23 both read "图版拟合" but open different windows. The
// returned pointer refers to the static table and must not be deleted.
const TWindowCommand* FindWindowCommand(std::string_view name) {
    for (const TWindowCommand& c : Commands) {
        if (c.Name == name) {
            return &c;
        }
    }
    // An unknown name is an ordinary outcome, so callers have to test for null before using the
    // result.
    return nullptr;
}

std::span<const TActionTarget> ActionTargets() {
    return Targets;
}

// Reads the session without changing it and returns a value, so the result is a picture of one
// moment and has to be computed again after the document changes.
TWorkflowState WorkflowStateOf(const TDocumentSession* session) {
    TWorkflowState s;
    const TDataManager* d = session ? session->DataManager() : nullptr;
    if (!d) {
        // Without a session or a data manager the state keeps its defaults, and Document is not
        // set to true.
        return s;
    }
    const TAnalysisDataManager& a = d->AnalysisData;
    const TCurrentState& c = session->CurrentState;
    s.Document = true;
    s.Modified = session->IsModified();
    s.HasFileName = !session->FileName().empty();
    s.TestWellType = d->BaseData.TestInfos.TestWellType;
    s.SelectedTestData = d->TestData.SelectedCount() > 0;
    s.HasRateHistory = HasPoints(a.RateHistory);
    s.HasPressureData = HasPoints(a.CurrentData);
    // The parameter with code "1.22" is the observation distance of interference and pulse tests.
    // When it is absent, 0.0 is handed to HasBaseParams, so a missing parameter and a zero one are
    // treated alike.
    const TParam* r = d->BaseData.BaseParams.FindByCode("1.22");
    s.HasBaseParams =
        HasBaseParams(s.TestWellType, session->AnalysisParams.Fields, r ? r->Value : 0.0);
    // Period ids start at 0, so 0 is a valid period and a negative id means none. This flag needs
    // the loaded period's points and the id kept with the analysis data.
    s.HasPeriodData = a.PeriodData.Count > 0 && a.PeriodId >= 0;
    // This is the session's own period id, not the PeriodId of the analysis data used just above,
    // so the two flags can differ.
    s.PeriodSelected = c.CurrentPeriodId >= 0;
    s.CurrentModel = session->CurrentModel != nullptr;
    // The model code and the character-dot flag are filled in only when a model exists; otherwise
    // they keep their defaults, so CurrentModel should be read first.
    if (s.CurrentModel) {
        s.ModelCode = session->CurrentModel->ModelCode;
        s.ModelHasCharacterDots = session->CurrentModel->CharacterDots.Count() > 0;
    }
    s.CoordinateSystems = d->Coordinates.Count();
    const TData& p = a.PeriodData;
    // P is read at 1 and at Count, so its size must exceed Count before either is touched. If that
    // fails, the flag keeps its default.
    if (p.Count > 0 && p.P.size() > static_cast<size_t>(p.Count)) {
        // Only the two ends are compared, not the course between them. Pressures 10, 14, 12 at
        // indexes 1 to 3 count as rising, since 10 < 12; equal ends, or a single point, do not.
        s.PeriodPressureRising = p.P[1] < p.P[static_cast<size_t>(p.Count)];
    }
    return s;
}

// A period counts as two-rate when its own rate is not zero, that is, when the well is flowing
// rather than shut in.
bool IsTwoRatePeriod(const TDocumentSession& session) {
    const TDataManager* d = session.DataManager();
    if (!d) {
        return false;
    }
    const TTestDataRecord& periods = d->AnalysisData.FlowPeriods;
    const int k = d->AnalysisData.PeriodId;
    // The zero-based period id becomes an index into the records, which start at 1. With PeriodId
    // 1 the rate is Value[2], which needs Count of at least 2; with PeriodId 2 and Count 2 the
    // index 3 is beyond the record and the answer is false. An id of -1 wraps to index 0 here and
    // is turned away by the k >= 0 test.
    const auto rate = static_cast<size_t>(k) + 1;
    return k >= 0 && HasPoints(periods) && rate < periods.Value.size() &&
           static_cast<int>(rate) <= periods.Count && periods.Value[rate] != 0.0;
}

// An empty result means the check has no objection; otherwise the caller gets two texts in the
// requested language. The function only decides: it shows nothing and changes neither session nor
// analysis. A null session is accepted, and each check settles for itself whether that refuses.
std::optional<TCommandRefusal> CommandRefusal(TCommandCheck check, const TDocumentSession* session,
                                              const TAnalysisContext& analysis,
                                              std::string_view language) {
    const TDataManager* d = session ? session->DataManager() : nullptr;
    switch (check) {
    // The two result checks never refuse, so their answer looks the same as that of None. Whoever
    // has to treat displayed results specially must look at the check value itself.
    case C::None:
    case C::ResultsCheck:
    case C::ResultsAfterOk:
        return std::nullopt;
    case C::RateHistory: {
        // Stands in when there is no document, so CheckRateHistory still runs, with zero rates and
        // zero pressures, and its verdict supplies the message.
        const TTestDataRecord empty;
        const TTestDataRecord& rates = d ? d->AnalysisData.RateHistory : empty;
        const int pressures = d ? d->AnalysisData.CurrentData.Count : 0;
        const TRateHistoryCheck r = CheckRateHistory(rates.Count, rates.Value, pressures);
        if (r.Passed()) {
            return std::nullopt;
        }
        std::string text = Text(r.MessageKey, language);
        // This message is built from two halves around a number: "message25", then the EqualRates
        // count, then "message26". The other keys are complete texts by themselves.
        if (r.MessageKey == "message25") {
            text += std::to_string(r.EqualRates) + Text("message26", language);
        }
        return TCommandRefusal{Text("message1", language), text};
    }
    case C::BaseParams:
        // The decision is taken from the same state that WorkflowStateOf reports, so this refusal
        // and the HasBaseParams flag cannot disagree.
        if (const TWorkflowState s = WorkflowStateOf(session); s.HasBaseParams) {
            return std::nullopt;
        } else if (s.TestWellType == 2 || s.TestWellType == 3) {
            // An interference or pulse test that lacks its observation
            // distance says so, rather than asking for all the well data.
            const TParam* r = d->BaseData.BaseParams.FindByCode("1.22");
            if (!r || r->Value == 0) {
                return TCommandRefusal{Text("message47", language), Text("message5041", language)};
            }
        }
        // Reached for the other test types, and also for types 2 and 3 when the distance is
        // present and something else is missing.
        return TCommandRefusal{Text("message47", language), Text("message46", language)};
    case C::CurrentModel:
        if (session && session->CurrentModel) {
            return std::nullopt;
        }
        return TCommandRefusal{Text("message3202", language), Text("message3201", language)};
    case C::TwoRateMatched:
        // Refuses in one case only: the period is two-rate and no automatic match has been done. A
        // shut-in period passes without a match, and so does a null session.
        if (!session || !IsTwoRatePeriod(*session) || analysis.AutoMatchDoneFlag) {
            return std::nullopt;
        }
        return TCommandRefusal{Text("message3202", language), Text("message3203", language)};
    case C::NotScratch:
        // The file-name part, without regard to case, as the save rule compares
        // it: a folder named "Default.tavix" does not refuse a report.
        if (!session || !IsScratchDocumentName(session->FileName())) {
            return std::nullopt;
        }
        return TCommandRefusal{Text("message1", language), Text("message52", language)};
    case C::PeriodChosen:
        if (session && session->CurrentState.CurrentPeriodId >= 0) {
            return std::nullopt;
        }
        return TCommandRefusal{Text("message47", language), Text("message60", language)};
    case C::PeriodTrend: {
        const TData* p = d ? &d->AnalysisData.PeriodData : nullptr;
        // A trend needs two points, and P[Count] must exist: Count 2 requires at least 3 elements.
        // A period that fails this gets the same texts as one that was never chosen.
        if (!p || p->Count < 2 || p->P.size() <= static_cast<size_t>(p->Count))
            return TCommandRefusal{Text("message47", language), Text("message60", language)};
        const bool falling = p->P[static_cast<size_t>(p->Count)] < p->P[1];
        // Period type 1 must fall, and every other type must not. From 20 down to 15, type 1
        // passes and type 2 is refused; with equal ends falling is false, so type 1 is refused and
        // the others pass. The session can be dereferenced here because p is non-null only if the
        // session supplied a data manager.
        if (falling == (session->CurrentState.CurrentPeriodType == 1))
            return std::nullopt;
        return TCommandRefusal{Text("message1", language), Text("message44", language)};
    }
    case C::PeriodRising:
    case C::PeriodFalling: {
        const TData* p = d ? &d->AnalysisData.PeriodData : nullptr;
        if (!p || p->Count < 2 || p->P.size() <= static_cast<size_t>(p->Count))
            return TCommandRefusal{Text("message47", language), Text("message60", language)};
        const bool rising = p->P[1] < p->P[static_cast<size_t>(p->Count)];
        // One comparison serves both checks. From 10 to 15 rising is true: PeriodRising passes,
        // while PeriodFalling is refused with "message4890". Equal ends make rising false, so they
        // pass PeriodFalling and are refused by PeriodRising with "message51".
        if (rising == (check == C::PeriodRising))
            return std::nullopt;
        return TCommandRefusal{Text("message1", language),
                               Text(rising ? "message4890" : "message51", language)};
    }
    case C::SemilogLine:
        if (session && session->CurrentModel) {
            const TFlowSegmentItems& segments = session->CurrentModel->FlowSegments;
            // One segment that has been calculated on the "BDST" chart is enough; a segment on
            // that chart that is not yet calculated does not count.
            for (int i = 0; i < segments.Count(); ++i)
                if (segments[i].Calced && segments[i].ChartName == "BDST")
                    return std::nullopt;
        }
        return TCommandRefusal{Text("message1", language), Text("message4891", language)};
    case C::EquivalentTime:
        if (d) {
            for (int i = 0; i < d->Coordinates.Count(); ++i) {
                // The coordinate system is recognised by its Number, 3 for the equivalent time,
                // and not by its position in the list.
                if (d->Coordinates.GetItem(i).Number == 3) {
                    return std::nullopt;
                }
            }
        }
        return TCommandRefusal{Text("message49", language), Text("message50", language)};
    }
    // Each case above returns, so only a value that no case covers gets here, and it is let
    // through. A new check therefore refuses nothing until it has its own case.
    return std::nullopt;
}

// Results count as displayed when model curves are shown or when any result parameter is selected,
// in a flow segment or in the model itself. The charts are asked first, so the answer can be true
// even without a model.
bool HasDisplayedResults(const TModel* model, const IAnalysisCharts& charts) {
    if (charts.ModelCurvesShown()) {
        return true;
    }
    if (!model) {
        return false;
    }
    for (int i = 0; i < model->FlowSegments.Count(); ++i) {
        const TFlowSegment& segment = model->FlowSegments[i];
        if (AnySelected(segment.LineParams.get()) || AnySelected(segment.ResultParams.get())) {
            return true;
        }
    }
    return AnySelected(&model->ResultParams);
}

// The two choices are independent: results can be dropped while the period stays, and the reverse.
// With KeepResults set and DropPeriod not set the call does nothing.
void ApplyBaseDataChange(TDocumentSession& session, TAnalysisContext& analysis,
                         IAnalysisCharts& charts, const TBaseDataChoice& choice) {
    TDataManager* d = session.DataManager();
    if (!choice.KeepResults) {
        // This raw pointer is used again after the chart calls below, so those calls must leave
        // the session's current model in place.
        TModel* model = session.CurrentModel.get();
        if (model) {
            charts.ResetFlowSegmentResults();
        }
        charts.ClearFittedLines();
        charts.ClearSelectionBands();
        charts.DeactivateTools();
        if (d) {
            for (const char* table :
                 {"ChartInformationTable", "ParamInformationTable", "LineInformationTable"}) {
                // The stored tables are emptied along with the plots, so that the document file
                // does not retain results the screen no longer shows. This step needs a data
                // manager; the chart calls do not.
                d->DocumentFile->EmptyTable(table);
            }
        }
        charts.ClearModelCurves();
        // Both flags are cleared before the curve visibility is updated, so the update already
        // runs with the matching and pressure results marked as gone.
        analysis.MatchingResults = false;
        analysis.PressureResultFlag = false;
        charts.UpdateModelCurveVisibility();
        // No result stays selected or keeps a value.
        if (model) {
            for (int i = 0; i < model->FlowSegments.Count(); ++i) {
                ResetParams(model->FlowSegments[i].LineParams.get());
                ResetParams(model->FlowSegments[i].ResultParams.get());
            }
            // The model's own results are a list apart from those of the segments.
            // HasDisplayedResults looks at both, so both must be reset, or a parameter left
            // selected would still be reported as a result.
            ResetParams(&model->ResultParams);
        }
    }
    // Comes after the last use of the model pointer, so the reset may change the session's model
    // without leaving a stale pointer in use here.
    if (choice.DropPeriod) {
        ResetAnalysisState(session);
    }
}

// Must be taken before the form writes anything. Without a data manager Base stays null, and both
// ChangesAnalysis and RestoreBaseData treat that as nothing to compare or restore.
TBaseDataSnapshot TakeBaseDataSnapshot(const TDocumentSession& session) {
    TBaseDataSnapshot snapshot;
    if (const TDataManager* d = session.DataManager()) {
        snapshot.Base = std::make_shared<TBaseDataManager>(d->BaseData);
    }
    snapshot.AnalysisParams = session.AnalysisParams;
    // Only the address is stored, to recognise the same model later. The snapshot does not own the
    // model, and the pointer must not be dereferenced through it.
    snapshot.Model = session.CurrentModel.get();
    snapshot.Modified = session.IsModified();
    return snapshot;
}

// Answers whether the edit touched anything the current model's results rest on. It is false when
// there is no model or when the model was replaced since the snapshot. Fields outside the
// comparison, such as TestDate, can change without making it true.
bool ChangesAnalysis(const TBaseDataSnapshot& before, const TDocumentSession& session) {
    const TDataManager* d = session.DataManager();
    if (!d || !before.Base || !session.CurrentModel || session.CurrentModel.get() != before.Model) {
        return false;
    }
    const TBaseDataManager& was = *before.Base;
    const TBaseDataManager& now = d->BaseData;
    // The parameter counts are compared here as well, which lets the loop below index both lists
    // with the same i.
    if (was.WellBaseInfo.WellType != now.WellBaseInfo.WellType ||
        was.WellBaseInfo.LiquidType != now.WellBaseInfo.LiquidType ||
        was.TestInfos.LiquidAMethod != now.TestInfos.LiquidAMethod ||
        was.TestInfos.TestWellType != now.TestInfos.TestWellType ||
        was.TestInfos.IsMultiWellModel != now.TestInfos.IsMultiWellModel ||
        was.BaseParams.Count() != now.BaseParams.Count()) {
        return true;
    }
    // Values as the forms write them: a value typed again unchanged is no change.
    for (int i = 0; i < now.BaseParams.Count(); ++i) {
        const double a = was.BaseParams[i].Value;
        const double b = now.BaseParams[i].Value;
        // The tolerance is relative to the larger magnitude. For values near 100 the limit is
        // about 1e-10, so a difference of 1e-11 is ignored. Two zeros give 0 > 0 and are equal,
        // while going from 0 to 0.1 exceeds the limit of 1e-13 and counts as a change.
        if (std::abs(a - b) > 1e-12 * std::max(std::abs(a), std::abs(b))) {
            return true;
        }
    }
    return false;
}

// Undoes an edit by writing the snapshot back into the live objects. The current model and its
// results are not touched. If there is no data manager or no stored base data, the analysis
// parameters and the modified flag stay as they are too.
void RestoreBaseData(const TBaseDataSnapshot& before, TDocumentSession& session) {
    TDataManager* d = session.DataManager();
    if (!d || !before.Base) {
        return;
    }
    // In place, member by member: windows and models hold the parameters by
    // address, so the list itself stays.
    TBaseDataManager& now = d->BaseData;
    const TBaseDataManager& was = *before.Base;
    // Parameters are paired by position, and the loop stops at the shorter list. If the counts
    // differ, the surplus entries keep their present values and none are added or removed.
    for (int i = 0; i < now.BaseParams.Count() && i < was.BaseParams.Count(); ++i) {
        now.BaseParams[i].Value = was.BaseParams[i].Value;
        now.BaseParams[i].MinValue = was.BaseParams[i].MinValue;
        now.BaseParams[i].MaxValue = was.BaseParams[i].MaxValue;
    }
    now.TestDate = was.TestDate;
    now.PVTCalcFlags = was.PVTCalcFlags;
    now.FractureSpacings = was.FractureSpacings;
    now.FractureHalfLengths = was.FractureHalfLengths;
    now.FractureConductivities = was.FractureConductivities;
    now.WellBaseInfo = was.WellBaseInfo;
    now.TestInfos = was.TestInfos;
    now.GasBuildup = was.GasBuildup;
    now.OnWellInfo = was.OnWellInfo;
    now.LJProduceInfo = was.LJProduceInfo;
    now.LayerInfoOil = was.LayerInfoOil;
    now.LayerInfoGas = was.LayerInfoGas;
    now.OilAndWater = was.OilAndWater;
    now.OilAndGas = was.OilAndGas;
    now.GasAndWater = was.GasAndWater;
    now.ProduceInfo1 = was.ProduceInfo1;
    now.ProduceInfo2 = was.ProduceInfo2;
    now.ProduceInfo3 = was.ProduceInfo3;
    now.PseudoPressureTable = was.PseudoPressureTable;
    now.MultiphaseSettings = was.MultiphaseSettings;
    now.GasComposition = was.GasComposition;
    now.ComponentMolarMasses = was.ComponentMolarMasses;
    session.AnalysisParams = before.AnalysisParams;
    // Puts back the earlier flag rather than clearing it: a document with unsaved changes before
    // the edit still has them. It stays last so that it is set after all the data has been written
    // back.
    session.SetModified(before.Modified);
}

} // namespace tavix
