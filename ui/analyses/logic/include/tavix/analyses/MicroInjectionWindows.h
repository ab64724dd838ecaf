#pragma once
// The three micro-injection windows without widgets: the injection-segment
// analysis ("注入段分析"), the G-function analysis ("G函数分析") and the
// after-closure analysis ("ACA分析"). Each presenter works on the open
// document's micro-injection state (TMicroInjectionState over the document's
// records) and on the current flow period, the shut-in after the pumping period
// before it.
//
// Times: the requests take minutes from the start of pumping; the period's own
// plots show hours of shut-in. A closure at tc minutes stands on the log-log
// plot at tc / 60 - (shut-in start - start of pumping) hours, on the G-function
// plot at Gc and on the square-root plot at sqrt(tc).
//
// Every request goes through Run, which the window replaces to run it off its
// thread; a failed request keeps the earlier closure, clears the fracture
// results, and says why.
//
// While the document holds changes, the closure (method ClosureAnalMethTypeId)
// and the fracture (AfterClosureAnalMethTypeId) are also filed among the
// document's stored results (codes 80.1 to 80.5 and 80.6 to 80.9), where the
// report finds them; the windows store their plots' pictures beside them.

#include "tavix/analyses/BandSelection.h"
#include "tavix/analyses/MicroInjection.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class TDocumentSession;
class TDataManager;

// The current period of the open document as the micro-injection windows use it.
struct TMicroInjectionPeriod {
    int Period = 0; // current flow period, from 1
    int Count = 0;  // points 1..Count
    // From index 1: test time (h), pressure (MPa), shut-in time (h), pressure
    // change (MPa) and the log-log derivative (MPa).
    TaryDouble T, P, DT, DP, Derivative;
    double PumpingStart = 0; // h
    double ShutInStart = 0;  // h
    // The history: flow-period times (h) and rates (m3/d), from index 1.
    TaryDouble PeriodTimes, PeriodRates;

    TMicroInjectionPoints Points() const { return {T, P, Count, PumpingStart}; }
    // The first point in minutes from the start of pumping (the latest pumping
    // time the inputs may give).
    double FirstPointMinutes() const { return Count > 0 ? (T[1] - PumpingStart) * 60 : 0; }
    // Minutes from the start of pumping to hours of shut-in, and back.
    double ShutInHours(double minutes) const { return minutes / 60 - (ShutInStart - PumpingStart); }
    double Minutes(double shutInHours) const {
        return (shutInHours + ShutInStart - PumpingStart) * 60;
    }
};

// The current period of a document; nothing without one, without at least two
// points or without a period before it (the pumping).
std::optional<TMicroInjectionPeriod> ReadMicroInjectionPeriod(const TDataManager& document);

// What a presenter tells the user: a message key and an optional reason after
// its text.
struct TMicroInjectionMessage {
    std::string Key;
    std::string Reason;
    std::string Text(const std::string& language) const;
};

// Shared by the three presenters: the document, its state and the request road.
class TMicroInjectionWindow {
public:
    explicit TMicroInjectionWindow(TDocumentSession& session);
    virtual ~TMicroInjectionWindow() = default;

    // Runs one request batch; the default runs it at once. The window runs it off
    // its thread with a busy indicator.
    std::function<bool(const std::function<bool()>& work)> Run;
    // The bridge requests go through (TdmModel::Instance() unless set).
    TdmModel* Model = nullptr;
    // Shows a message; none unless set.
    std::function<void(const TMicroInjectionMessage&)> Tell;

    const TMicroInjectionPeriod* Period() const { return Period_ ? &*Period_ : nullptr; }
    // The state of the open document; null without one.
    TMicroInjectionState* State() { return State_ ? &*State_ : nullptr; }
    const TMInjectOutRecord* Results() const;
    const TMicroInjectionRecord* Params() const;

protected:
    // Reads the period and binds the state; false without either.
    bool LoadPeriod();
    // Runs the requests of work through Run; false when there is no bridge.
    bool Request(const std::function<bool(TdmModel&, std::string&)>& work,
                 const std::string& failureKey);
    void Modified();
    // Replaces the document's stored results of a method (DocumentState.h) by
    // values in internal units, while the document holds changes.
    void FileResults(int method, const std::vector<std::pair<std::string, double>>& values);

    TDocumentSession& Session_;
    std::optional<TMicroInjectionPeriod> Period_;
    std::optional<TMicroInjectionState> State_;
};

// ---- Injection segment ("注入段分析").

class TInjectionSegmentPresenter : public TMicroInjectionWindow {
public:
    using TMicroInjectionWindow::TMicroInjectionWindow;

    // Reads the period; the inputs are the stored ones after a computation, else
    // V and tp proposed from the pumping period. The stored segment comes back.
    bool Load();
    TInjectionInputs Inputs;

    // The segment on the log-log plot's points (shut-in times from point 1).
    TBandSelection Band;
    bool Fitted() const { return Fitted_; }
    const TPowerLaw& Fit() const { return Fit_; }
    std::string FitNote(const std::string& language) const;
    std::function<void()> OnFitted;
    // "删除该段".
    void DeleteSegment();

    // "计算": the inputs checked together, stored when all pass, and the G-function
    // requested. True when the computation succeeded.
    bool Compute(const TInjectionInputs& inputs);
    // "调用默认值" and "设置默认值": V and tp proposed again, the other inputs from
    // the defaults; the inputs but V and tp kept as defaults.
    void LoadDefaults(const TDefaultValues& defaults);
    void SaveDefaults(TDefaultValues& defaults, const TInjectionInputs& inputs) const;

private:
    void Refit(int first, int last);
    TPowerLaw Fit_;
    bool Fitted_ = false;
    bool Restoring_ = false;
};

// ---- G-function analysis ("G函数分析").

// The plots a closure line is dragged on, known by object, not by title.
enum class TClosurePlot { LogLog, GFunction, SquareRoot };

// The moment of the closure on each plot.
struct TClosureLines {
    double LogLogHours = 0; // shut-in time
    double G = 0;
    double RootMinutes = 0; // sqrt of minutes from the start of pumping
};

// Where the moving end of the slope line y = pstar x stands when it is released
// at (X, Y) outside the visible ranges: on the edge the line reaches first.
// Inside the ranges it stays at (X, Y).
struct TPoint2 {
    double X = 0, Y = 0;
};
TPoint2 ClipSlopeLine(double X, double Y, double xmin, double xmax, double ymin, double ymax,
                      double pstar);

class TGFunctionPresenter : public TMicroInjectionWindow {
public:
    using TMicroInjectionWindow::TMicroInjectionWindow;

    // Reads the period, rebuilds the state once for the document and requests the
    // closure for the current Gc and the after-closure functions. False (plots
    // empty) before the injection segment is computed or without a period.
    bool Load();
    bool Ready() const { return Ready_; }

    TClosureLines ClosureLines() const;
    // A closure line released at x on a plot: x in shut-in hours (log-log), a G
    // value, or sqrt(minutes). The closure and after-closure requests run; a
    // failed one keeps the earlier closure (the lines go back) and says so.
    bool DropClosure(TClosurePlot plot, double x);

    // The free end of the slope line through the origin: (y / pstar, y), from the
    // stored pick or, when none, the top of the G dp/dG data and the module's p*.
    TPoint2 SlopeLineEnd() const;
    // The free end released at (x, y): p* = y / x is stored and the closure
    // requested again with it.
    bool DropSlopeEnd(double x, double y);

    // The note of the history plot.
    std::string ClosureNote(const std::string& language) const;

private:
    // The closure as stored results: tc (h from the start of pumping), Gc, pc,
    // pISIP and p*.
    void FileClosure();
    bool Ready_ = false;
};

// ---- After-closure analysis ("ACA分析").

// One straight line over a band of the after-closure points.
struct TAfterClosureLine {
    bool Fitted = false;
    double Slope = 0;                        // MPa per unit of Lt or Rt
    double Intercept = 0;                    // MPa
    double StartMinutes = 0, EndMinutes = 0; // test times of the band's points, min
};

class TAfterClosurePresenter : public TMicroInjectionWindow {
public:
    using TMicroInjectionWindow::TMicroInjectionWindow;

    // Reads the period and the after-closure functions (rebuilt once for the
    // document); the stored segments come back with their fits, and with both the
    // fracture is requested. False (plots empty) when there are no functions.
    bool Load();
    bool Ready() const { return Ready_; }

    // The bands over the linear (Lt) and radial (Rt) points; each new range is
    // fitted, stored in the document's picks and, with both fitted, the fracture
    // requested (its note renewed, or cleared and told when it fails).
    TBandSelection Linear, Radial;
    const TAfterClosureLine& LinearLine() const { return Linear_; }
    const TAfterClosureLine& RadialLine() const { return Radial_; }
    bool HasFracture() const { return HasFracture_; }
    std::function<void()> OnChanged;
    // "删除该段" on one plot.
    void DeleteSegment(bool linear);

    // The notes: the slopes (on the radial plot) and the results (on the linear).
    std::string SlopeNote(const std::string& language) const;
    std::string ResultNote(const std::string& language) const;

private:
    void Refit(bool linear, int first, int last);
    void RequestFracture();
    // Test time (min) of after-closure point i.
    double PointMinutes(int i) const;

    bool Ready_ = false;
    bool Restoring_ = false;
    int FirstPoint_ = 0; // period point of after-closure point 0
    TAfterClosureLine Linear_, Radial_;
    bool HasFracture_ = false;
};

} // namespace tavix
