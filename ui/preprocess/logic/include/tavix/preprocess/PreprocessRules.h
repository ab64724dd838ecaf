#pragma once
// The rules of the pre-processing window's dialogs and tool bar, without
// widgets: the flow-period type list, the zoom list, the band captions read back
// from the document, the shut-in time and rate, the start point of the analysed
// period, and which pre-processing buttons are enabled.

#include "tavix/document/TavixFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TAnalysisDataManager;

// ---- Flow-period type dialog ------------------------------------------------------------------

// The list items by language: six for "chinese" and "english", the four items
// of the form's design for any other language.
std::vector<std::string> FlowTypeItems(std::string_view language);
// The text of the list (typed or chosen) read against the items: the item's
// position and the caption; a text that is no item gives -1 and an empty caption.
struct TFlowTypeChoice {
    int Index = -1;
    std::string Caption;
};
TFlowTypeChoice ChooseFlowType(const std::vector<std::string>& items, std::string_view text);

// ---- Zoom and band captions -------------------------------------------------------------------

// The zoom list's items and the fraction of one ("150%" gives 1.5); nothing for
// a text that is not a percentage.
const std::vector<std::string>& ZoomItems();
std::optional<double> ZoomFraction(std::string_view text);
// The band captions stored in the document, taken only when there is one record
// per band; otherwise nothing (the bands keep their own captions).
std::optional<std::vector<TFlowBandRecord>>
RestoredBandRecords(const std::vector<TFlowBandRecord>& stored, int bandCount);

// ---- Shut-in time and rate --------------------------------------------------------------------

// The flowing time and rate shown when the dialog opens: the hours from the
// first rate time to the second (negative) and the second rate when a flowing
// period is recorded; else nothing.
struct TShutInValues {
    double Time = 0; // h
    double Rate = 0; // m3/d
};
std::optional<TShutInValues> RecordedShutIn(const TAnalysisDataManager& data);

enum class TShutInResult {
    NoRateHistory,    // neither rates nor pressures: "message206", nothing changed
    NeedsTimeAndRate, // a new rate history needs T above 0 and Q not 0: "message4700"
    Unchanged,        // nothing typed: nothing changed, not marked modified
    Inserted,         // (-T, 0) and (old first time, Q) in front
    Edited,           // the recorded flowing period changed in place
};
// Records the flow before the shut-in: T (its sign ignored) hours at rate Q.
// The rate history, the flow periods and every extended column keep one length.
// A buildup without a rate history gets one from its pressures: (-T, 0), (first
// pressure time, Q), (last pressure time, 0): T hours at Q, then shut in.
TShutInResult ApplyShutIn(TAnalysisDataManager& data, double time, double rate, bool changed);

// ---- Start point ------------------------------------------------------------------------------

// The start-point dialog's state. Recompute runs the period computation for a
// start point (the window gives the document's; false when it failed).
class TStartPointLogic {
public:
    using TRecompute = std::function<bool(double startTime, double startPressure)>;
    enum class TResult { Done, Later, Failed };

    // Saves the pressure history and the start point of the moment of opening.
    TStartPointLogic(TAnalysisDataManager& data, TRecompute recompute);

    double SavedStartTime() const { return SavedTime_; }
    double SavedStartPressure() const { return SavedPressure_; }
    bool Previewed() const { return Previewed_; }

    // "改变图形": refused (Later, "message121") for a start later than the one at
    // opening; a failed computation (Failed, "message122") restores the opening
    // state when a preview was shown.
    TResult Preview(double startTime, double startPressure);
    // "恢复图形": the opening state again.
    void Restore();
    // "确定": the same check as the preview, then the period computed from the
    // start point; on Done the start point is the document's and the plots show
    // it, on Failed ("message122") the opening state is back.
    TResult Accept(double startTime, double startPressure);
    // "取消": the opening state again when a preview was shown.
    void Cancel();

private:
    TAnalysisDataManager& Data_;
    TRecompute Recompute_;
    TTestDataRecord SavedHistory_;
    double SavedTime_ = 0;
    double SavedPressure_ = 0;
    bool Previewed_ = false;
};

// ---- Tool bar ---------------------------------------------------------------------------------

struct TPreprocessState {
    bool HasPressure = false;
    bool HasRate = false;
    bool Modified = false; // edits pending in the undo store
    bool DateMode = false;
    int SelectedSets = 0;
};
struct TPreprocessButtons {
    bool Edit = false;      // marking, deleting, inserting, moving, the rate editor, counts
    bool Undo = false;      // "恢复上一次删除的数据"
    bool Confirm = false;   // "确定"
    bool Diagnosis = false; // "下一步模型诊断"
    bool Preprocess = false;
    bool Marking = false; // flow-period marking and point editing (not in the date mode)
};
TPreprocessButtons PreprocessButtonState(const TPreprocessState& s);

// The question before an area delete ("message14", two blanks, n, one blank,
// "message15"); nothing to ask for no point.
std::optional<std::string> AreaDeleteQuestion(int points, std::string_view language);
// The count box ("message68", two blanks, n, two blanks, "message67"); shown
// only for a count above 0.
std::optional<std::string> PointCountText(int points, std::string_view language);

} // namespace tavix
