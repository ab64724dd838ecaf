#pragma once
// The two profile windows without widgets, over the profiles of Profile.h.
//
// Both compute in the equivalent-time coordinate system (number 3, which a
// shut-in period offers): the period record is recomputed in it first. The
// profile window (TProfileAnalysisFrm) asks the module behind "MP" once when it
// is shown and puts the system that was current back before it draws the
// period's log-log plot; the in-window analysis (TPouMianAnalyseFrm) stays in
// the equivalent-time system while it is open and puts the earlier system back
// when it closes. A profile that cannot be had leaves the profile plots empty
// and says why; nothing is written to the document.

#include "tavix/analyses/Profile.h"

#include <array>
#include <optional>
#include <vector>

namespace tavix {

class TDocumentSession;
class TdmModel;

// The equivalent-time coordinate system, whose time the profiles are read on.
inline constexpr int EquivalentTimeCoordinate = 3;

// The index in the document's coordinate list of the system of that number; -1
// when the list has none (or no document is open).
int IndexOfCoordinateType(const TDocumentSession& session, int number);

// Makes the system at index current (language and unit system applied to it)
// and recomputes the current period record in its coordinates. False, with
// nothing changed, for an index outside the list, no document or no period;
// false too when the period cannot be computed in that system.
bool ChangeCoordinateSystem(TDocumentSession& session, int index);

// Switches a document to the equivalent-time system for as long as a window
// needs it and puts the system that was current back (once, at the latest when
// the switch is destroyed).
class TEquivalentTimeSwitch {
public:
    explicit TEquivalentTimeSwitch(TDocumentSession* session) : Session_(session) {}
    ~TEquivalentTimeSwitch() { Restore(); }
    TEquivalentTimeSwitch(const TEquivalentTimeSwitch&) = delete;
    TEquivalentTimeSwitch& operator=(const TEquivalentTimeSwitch&) = delete;

    // True when the equivalent-time system is current afterwards; the index of
    // the system current before is remembered (SavedIndex) when there is one.
    bool Enter();
    // The remembered system made current again; nothing when none is remembered.
    void Restore();
    int SavedIndex() const { return SavedIndex_; }

private:
    TDocumentSession* Session_;
    int SavedIndex_ = -1;
};

// What one profile plot shows: the points (from 0) and the extents of each
// axis's values (0 and 0 for none).
struct TProfilePlot {
    std::vector<double> X, Y;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    bool Empty() const { return X.empty(); }
};
// The points (x[i], y[i]) of the pairs both finite, with their extents.
TProfilePlot MakeProfilePlot(const std::vector<double>& x, const std::vector<double>& y);

// The period's log-log points, from 0: elapsed time, pressure change and the
// logarithmic derivative of the record as it stands.
struct TLogLogPoints {
    std::vector<double> Time, Change, Derivative;
};
TLogLogPoints PeriodLogLogPoints(const TData& record);

// ---- The profile window (TProfileAnalysisFrm)

class TProfileAnalysisPresenter {
public:
    explicit TProfileAnalysisPresenter(TDocumentSession* session) : Session_(session) {}

    // The window's computation: the request built from the period in the
    // equivalent-time system (the current system when the document has none),
    // the earlier system made current again, and the log-log points of the
    // period as it then stands. False with Message when no profile came back:
    // the reply is then empty. Without a document nothing is computed.
    bool Run(TdmModel* model);

    enum TPlot { Permeability, Mobility, Pressure };
    // The profile plots: 1000 k_i (md), 1000 lambda_i (md/(mPa.s)) and p (MPa)
    // against rn (m).
    TProfilePlot Plot(TPlot plot) const;

    TProfileReply Reply;
    std::optional<TProfileMessage> Message;
    TLogLogPoints LogLog;
    // The document's base data are pseudo-pressures (the log-log axis title).
    bool PseudoPressure = false;
    // The system current before the window switched (-1: it did not).
    int SavedIndex = -1;

private:
    TDocumentSession* Session_;
};

// ---- The in-window profile analysis (TPouMianAnalyseFrm)

class TPouMianAnalysePresenter {
public:
    explicit TPouMianAnalysePresenter(TDocumentSession* session)
        : Session_(session), Switch_(session) {}

    // The computation when the window is shown: the equivalent-time system made
    // current (it stays so until Close), the profiles of the period with the
    // absolute permeability K (um2; 0 counts as 1) and the document's oil-water
    // table. False with Message when the inputs give no profile (the profiles are
    // then empty; the log-log points are filled all the same).
    bool Show(double absolutePermeability);
    // Puts the system that was current before Show back.
    void Close() { Switch_.Restore(); }

    enum TPlot { LocalPermeability, LocalMobility, OilSaturation };
    // kL (um2) and So against r (m), lambdaL (um2/(mPa.s)) against r_lambda (m).
    TProfilePlot Plot(TPlot plot) const;

    TInWindowProfiles Profiles;
    std::optional<TProfileMessage> Message;
    TLogLogPoints LogLog;
    int SavedIndex() const { return Switch_.SavedIndex(); }

private:
    TDocumentSession* Session_;
    TEquivalentTimeSwitch Switch_;
};

} // namespace tavix
