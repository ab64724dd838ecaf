#pragma once
// The reservoir pressure calculation window ("压力计算") without widgets: the
// current flow period of the document on a log-log, a semi-log and a Cartesian
// plot; the method chosen on the window's bar (TPressureMethodTag); a band of the
// log-log points (TBandSelection) that drives the fit of the method; the results
// filed in the document under the method's analysis id with the band's range
// ("71.1", "71.2": its first and last record point), which is put back when the
// method is chosen again, also after the document was saved and opened again.
//
// Every new range is evaluated once, when it changes (never while a plot paints):
//   Hu, Hassan-Kabir, Kuchuk radial and linear: the Cartesian line and its slope
//     m "17.15", extrapolated pressure pr "37.20" and end pressure pL "17.11",
//     filed under chart 2 (the Cartesian plot);
//   semi-log: the semi-log line and the average pressures (AveragePressure.h),
//     those whose check is on in the settings filed under chart 8;
//   modified Muskat: no band; the trial Pavg "17.7" (the slider's) is filed.
// A value that cannot be computed is shown "—" with a message and not filed; the
// method's earlier results go first so that none stays behind.
//
// A two-rate test (the analysed period has a rate of its own) is plotted from the
// matched model: the period seen as a shut-in after the earlier rates, through
// the model's superposition; the log-log plot shows its pressure change, the
// semi-log plot (and the semi-log method) its pressures. Without a matched model the plots stay
// empty
// ("是二流量数据，请先进行拟合！"); a model curve that cannot be computed is
// reported and nothing is drawn for it.

#include "tavix/analyses/AveragePressure.h"
#include "tavix/analyses/BandSelection.h"
#include "tavix/analyses/PressureCalcSettings.h"
#include "tavix/core/ArrayTypes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class TDocumentSession;
class TModel;
struct TWellDataRecord;

// The curves of a two-rate test from a model: times since the first rate change
// (h) and model pressures at the period's points, and the period's log-log curve
// (elapsed time, pressure change and its derivative; the first point at 0.9
// times the second). False, with the reason, when the model cannot give them
// (no model, no permeability, a response that is not a number).
struct TTwoRateCurves {
    TaryDouble Time, Pressure;     // from 1
    TaryDouble Dt, Dp, Derivative; // from 1
    std::string Problem;
};
// rateTimes, rates: the flow-period table (from 1); period: the analysed period's
// index (from 0), whose rate is taken as 0; times, pressures: the period's test
// times (h) and pressures (from 1, n points).
bool BuildTwoRateModelCurves(TModel& model, const TWellDataRecord& well,
                             const TaryDouble& rateTimes, const TaryDouble& rates, int rateCount,
                             int period, const TaryDouble& times, const TaryDouble& pressures,
                             int n, TTwoRateCurves& curves);

class TPressureCalculatePresenter {
public:
    // settingsFile: the user's config.ini; modelMatched: a model response exists
    // (automatic matching or simulation), which a two-rate test needs.
    TPressureCalculatePresenter(TDocumentSession& session, std::filesystem::path settingsFile,
                                std::string language, bool modelMatched);

    // Reads the current period; false (Problem says why) when the plots stay
    // empty: no period, or a two-rate test without a matched model or whose
    // model curve failed.
    bool Load();
    std::string Problem; // message text of the last load or evaluation problem
    bool IsTwoRate() const { return IsTwoRate_; }

    // The plots' points, x and y from 0 (non-finite points left out), and the
    // record point (from 1) of each log-log point.
    std::vector<double> LogLogX, LogLogY, LogLogDerivativeY;
    std::vector<int> LogLogRecordPoints;
    std::vector<double> SemilogX, SemilogY;
    const TCartesianPoints& Cartesian() const { return Cartesian_; }

    // The active method; choosing one builds its Cartesian points and puts its
    // stored range back (Hu at the start).
    int MethodTag() const { return MethodTag_; }
    void SetMethod(int tag);
    TBandSelection Band;
    // The range marked by picking points on the Cartesian plot ("选点回归"): the
    // record points (from 1) picked; the band then runs from the first to the
    // last of them on the log-log plot and is evaluated and filed as after two
    // clicks. The message key of a refusal ("message244" no point picked,
    // "message4471" fewer than two points, or a method without a Cartesian
    // plot), empty when the band was set.
    std::string PickRange(const std::vector<int>& recordPoints);

    // Results of the last evaluation.
    const TCartesianFit& LineFit() const { return LineFit_; }
    const std::vector<TSemilogSlot>& SemilogResults() const { return SemilogSlots_; }
    double SemilogSlope() const { return SemilogSlope_; }
    double SemilogIntercept() const { return SemilogIntercept_; }
    bool HasResult() const { return HasResult_; }
    // The semi-log abscissas of the band's first and last points (the same points
    // marked on the semi-log plot); false without a band.
    bool SemilogBandX(double& start, double& end) const;
    // The note of the Cartesian or of the semi-log plot, in the window's language.
    void SetLanguage(std::string language) { Language_ = std::move(language); }
    std::string CartesianNote() const;
    std::string SemilogNote() const;

    // "删除该段": no band; the method's results and range are removed.
    void DeleteSegment();

    // The modified Muskat method at a trial Pavg (MPa, raised to the period's
    // largest pressure): its points and the filed "17.7". Choosing the method
    // starts from the Pavg the document keeps, else from the period's largest
    // pressure, and files nothing.
    void SetMuskatPavg(double pavg);
    double MuskatPavg() const { return MuskatPavg_; }
    // The largest pressure of the analysed period (the buildup).
    double LargestPressure() const { return Pmax_; }

    TPressureCalcSettings Settings;
    void SaveSettings();

    // After each evaluation, and after a band or its results were removed.
    std::function<void()> OnEvaluated;
    std::function<void()> OnCleared;

private:
    void Evaluate(int first, int last);
    void EvaluateCartesian(int first, int last);
    void EvaluateSemilog(int first, int last);
    void StoreRange(int method, int first, int last);
    void RestoreRange();
    void RestoreMuskatPavg();
    int RecordPoint(int point) const;
    int FluidKind() const;
    void Report(const std::string& key, const std::string& extra = {});

    TDocumentSession& Session_;
    std::filesystem::path SettingsFile_;
    std::string PressureText(double mpa, const char* per) const;
    std::string Language_;
    bool ModelMatched_;
    bool IsTwoRate_ = false;
    int MethodTag_ = PressureMethodHu;
    TaryDouble Dt_, P_; // elapsed times and pressures of the Cartesian methods (from 1)
    int N_ = 0;
    TCartesianPoints Cartesian_;
    TCartesianFit LineFit_;
    std::vector<TSemilogSlot> SemilogSlots_;
    double SemilogSlope_ = 0, SemilogIntercept_ = 0;
    bool HasResult_ = false;
    bool Restoring_ = false;
    double MuskatPavg_ = 0, Pmax_ = 0;
    bool MuskatFiled_ = false;
};

} // namespace tavix
