#pragma once
// The micro-injection state without widgets: what the injection-segment,
// G-function and after-closure windows share. The injection inputs and the
// picked segments belong to the open document (TBaseDataManager's
// MicroInjectionParams and SlopePeriods, stored with it); the results of the
// "MF_Process" requests are never stored and are rebuilt from the inputs after a
// document is opened.
//
// Every request keeps the earlier results when it fails and says why: a failed
// closure request never turns into a closure at 0, and the injection inputs are
// checked together, so a refused set changes nothing.
//
// Units: times in minutes from the start of pumping (flow-period times in h),
// pressures MPa, volumes m3, lengths m, permeabilities mD.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/SpecialTestRequests.h"
#include "tavix/document/BaseDataManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TDefaultValues;
class TdmModel;

// What the micro-injection requests returned for one document (its
// TBaseDataManager::MicroInjectionResults). Never stored: rebuilt from the
// stored inputs after the document is opened.
struct TMInjectOutRecord {
    TFracPressureGResult GFunction;      // the G-function and square-root series
    double Gc = 0.0;                     // closure G value
    double pstar = 0.0;                  // G-function slope, MPa
    TFracPressureGGcResult Closure;      // tc (min, from the start of pumping), pz, pC, pISP
    TFracPressureACAResult AfterClosure; // Lt, Rt and p after closure
    TFracPressureACAFracture Fracture;   // Lf, wf, Lk, Rk
    bool Rebuilt = false;                // the results belong to this document's inputs
};

// The injection inputs the injection-segment window reads from its editors.
struct TInjectionInputs {
    double V = 0, tp = 0, h = 0, hf = 0, n = 0, v1 = 0, E = 0, a = 0, Ka = 0, alpha = 0;
    std::string fmodel = "PKN"; // "PKN", "KGD" or "Radial"
};

// The checks of the inputs, in the order they are shown; their texts are
// message4430 ("泵注量不为0!") to message4439, in this order.
enum class TInjectionCheck {
    VolumeZero,
    PumpingTooLong, // tp later than the period's first point
    LeakOffHeightZero,
    FractureHeightZero,
    FluidIndexZero,
    YoungModulusZero,
    DragReductionZero,
    LeakOffZero,
    GrowthExponentZero,
    UnknownModel, // a fracture model other than the three
};

// The message key of a check (MessageName.ini) and its text in a language.
std::string InjectionCheckKey(TInjectionCheck check);
std::string InjectionCheckText(TInjectionCheck check, std::string_view language);

// Every check the inputs fail (none: the inputs may be stored). firstPointMinutes
// is the time of the period's first point in minutes; tp equal to it passes.
std::vector<TInjectionCheck> CheckInjectionInputs(const TInjectionInputs& in,
                                                  double firstPointMinutes);

// V and tp proposed from the flow history for period k (1-based; times T in h,
// rates Q in m3/d, used from index 1): V = |(T[k] - T[k-1]) Q[k] / 24|, tp =
// (T[k] - T[k-1]) 60. False when k is outside the history.
bool ProposeInjection(const TaryDouble& T, const TaryDouble& Q, int k, double& V, double& tp);

// The power law dp = b dt^m fitted over the points i1..i2 (1-based, inclusive)
// by least squares in logarithms; a zero dt counts as 0.001, a zero dp as 0.01.
// Both are 0 when the range does not lie inside 1..Count.
struct TPowerLaw {
    double m = 0.0; // exponent
    double b = 0.0; // coefficient
};
TPowerLaw FitPowerLaw(const TaryDouble& dt, const TaryDouble& dp, int count, int i1, int i2);

// The defaults of the injection inputs, section [MicroInjection] of
// DefaultValue.ini: "h", "hf", "n", "v1", "E", "a", "Ka", "alpha" as reals and
// "fmodel" as the index 0 PKN, 1 KGD, 2 Radial. Loading leaves V and tp alone and
// takes 0 (and PKN) for a key neither file has; saving writes the eight reals and
// the index into the user's file (V and tp are not kept) and throws EFileError
// when it cannot.
inline constexpr const char* kMicroInjectionSection = "MicroInjection";
void LoadInjectionDefaults(const TDefaultValues& defaults, TInjectionInputs& in);
void SaveInjectionDefaults(TDefaultValues& defaults, const TInjectionInputs& in);

// The closure G value as the document keeps it: the shortest general form with up
// to 15 significant digits.
std::string ClosureText(double Gc);

// A view of one document's micro-injection state: its inputs and picks, which
// it stores, and the results of the requests (TMInjectOutRecord), which it keeps
// in memory only. The state belongs to the document, so a document opened or
// made anew starts without results; EnsureRebuilt brings them back.
class TMicroInjectionState {
public:
    TMicroInjectionState(TMicroInjectionRecord& params, TSlopeRecord& slopes,
                         TMInjectOutRecord& results)
        : Params_(params), Slopes_(slopes), Results_(results) {}
    explicit TMicroInjectionState(TBaseDataManager& document)
        : TMicroInjectionState(document.MicroInjectionParams, document.SlopePeriods,
                               ResultsOf(document)) {}
    // The document's results, made empty the first time they are asked for.
    static TMInjectOutRecord& ResultsOf(TBaseDataManager& document);

    const TMicroInjectionRecord& Params() const { return Params_; }
    const TSlopeRecord& Slopes() const { return Slopes_; }
    TSlopeRecord& Slopes() { return Slopes_; } // the windows store their picks
    const TMInjectOutRecord& Results() const { return Results_; }

    // The injection-segment computation: the inputs are checked together and
    // stored only when all pass (refused receives the failed checks, error the
    // first one's key); then the
    // G-function is requested. On success fBool is set, Gc stored as text and
    // the after-closure picks reset (y and pstar kept); on a failed request
    // fBool is cleared and the results are left as they were.
    bool Compute(TdmModel& dm, const TMicroInjectionPoints& points, const TInjectionInputs& in,
                 double firstPointMinutes, std::vector<TInjectionCheck>* refused = nullptr,
                 std::string* error = nullptr);

    // Another flow period was selected: the analysis must be computed again.
    void FlowPeriodSelected();

    // Closure from a G value (dragging on the G-function plot) or from a time in
    // minutes (dragging on the log-log or square-root plot). On success Gc, tc,
    // pz, pC and pISP are the new closure and MIParams.Gc its text; on failure
    // every earlier value stays.
    bool RequestClosureFromGc(TdmModel& dm, const TMicroInjectionPoints& points, double Gc,
                              std::string* error = nullptr);
    bool RequestClosureFromTime(TdmModel& dm, const TMicroInjectionPoints& points, double tc,
                                std::string* error = nullptr);

    // The slope p* of the line through the origin of the G-function plot, set by
    // dragging its free end to ordinate y at the plot's closure.
    void SetSlopeLine(double y, double pstar);

    // The after-closure time functions for the current closure time.
    bool RequestAfterClosure(TdmModel& dm, const TMicroInjectionPoints& points,
                             std::string* error = nullptr);

    // The closed fracture and the permeabilities from the two after-closure
    // slopes; the well's compressibility (1/MPa), porosity and viscosity (mPa s).
    // A failed request clears the fracture results (no stale note) and says why.
    bool RequestFracture(TdmModel& dm, double Ct, double porosity, double viscosity, double mL,
                         double mR, std::string* error = nullptr);

    // After a document is opened with fBool set: the G-function again, Gc from
    // its stored text and pstar from the stored slope; then the closure and the
    // after-closure functions for that Gc. False (results as far as they came)
    // when a request fails.
    bool Rebuild(TdmModel& dm, const TMicroInjectionPoints& points, std::string* error = nullptr);
    // Rebuild once per opened document: nothing is sent when the results are
    // already there (Compute or an earlier rebuild made them).
    bool EnsureRebuilt(TdmModel& dm, const TMicroInjectionPoints& points,
                       std::string* error = nullptr);

private:
    // The G-function result as the closure requests send it, with the current p*.
    TFracPressureGResult GFunctionSent() const;
    // Takes a closure that has a time and a G value; false otherwise.
    bool StoreClosure(const TFracPressureGGcResult& c, double Gc, std::string* error);

    TMicroInjectionRecord& Params_;
    TSlopeRecord& Slopes_;
    TMInjectOutRecord& Results_;
};

} // namespace tavix
