#pragma once
// The data of the pre-processing window: the current pressure data, the rate
// history with its extended columns and the flow periods (kept equal to the rate
// history), as the window's copy of the document's analysis data. Every edit acts
// on the copy and is recorded in the undo store; the window then writes the copy
// into the document at once (Store), so an edit is the document's as soon as it
// is made and closing the window loses none. Undo works on the copy and is
// stored the same way; the undo store lives with the window only.
//
// Everything here is in the internal units (hours, MPa, m3/d); TDisplayUnits
// converts at the plot's edge. Points are named by their index in the arrays
// (from 1, as in the document's records), never by comparing plotted doubles.

#include "tavix/core/ArrayTypes.h"
#include "tavix/document/TavixFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TAnalysisDataManager;
class TDataManager;

// ---- Display units and dates -----------------------------------------------------------------

// The factors of the current coordinate system (display = internal x factor; a
// factor of 0 counts as 1) and the time axis mode. In the date mode a plotted
// time is the reference date-time (days since 1970-01-01) plus display hours / 24.
struct TDisplayUnits {
    double TimeFactor = 1;
    double PressureFactor = 1;
    double RateFactor = 1;
    bool DateMode = false;
    double ReferenceDays = 0;
    // The unit labels the axis titles carry.
    std::string TimeLabel = "h";
    std::string PressureLabel = "MPa";
    std::string RateLabel = "m3/d";

    double ToDisplayTime(double hours) const;
    double ToHours(double x) const;
    double ToDisplayPressure(double pressure) const;
    double ToPressure(double y) const;
    double ToDisplayRate(double rate) const;
    double ToRate(double y) const;
};

// The factors and labels of a unit system's file ("StandUnit", "FieldUnit"):
// time "32.1", pressure "32.2" and rate "32.3", a gas well's rate "32.6" (gas
// at standard conditions: Mscf/d in field units, not a liquid's STB/d). The
// hour mode; a unit system without a file gives the internal units.
TDisplayUnits DisplayUnitsOf(std::string_view unitSystem, bool gas = false);

// A value series of another quantity than the analysis pressure (temperature,
// depth, casing and tubing pressure): its points in display units (times as
// TDisplayUnits shows them, values times the quantity's factor of the unit
// system), element 0 unused as in the document's records, and the axis title
// "name(label)" in the language.
struct TValueSeriesPoints {
    TaryDouble X, Y;
    std::string AxisTitle;
    std::string Name;
};
TValueSeriesPoints ValueSeriesPoints(const TTestDataRecord& points, std::string_view paramCode,
                                     const TDisplayUnits& units, std::string_view unitSystem,
                                     std::string_view language);

// The date the plot counts from: the TestDateTable text, else the first ten
// characters of the document's TestDate, else "2020/04/05". The document's
// TestDate is only read, never written.
inline constexpr std::string_view DefaultTestDate = "2020/04/05";
std::string ReferenceDateText(std::string_view testDateTable, std::string_view testDate);
// Days since 1970-01-01 of a date "yyyy-mm-dd" or "yyyy/mm/dd" (anything after the
// date is ignored) plus a time of day "hh:mm[:ss]" (empty: midnight). Nothing
// when either does not read as a real date or time.
std::optional<double> ParseReferenceDays(std::string_view date, std::string_view timeOfDay);
// The date and time (days since 1970-01-01) of time 0 of a document's records:
// its reference date with the test's start time, or the default date when they
// do not read. Nothing of the document is written.
double ReferenceDaysOf(TDataManager& document);

// ---- Series kinds ----------------------------------------------------------------------------

// The series kind by the data set's parameter code: 2 pressure, 1 rate (stair
// line), 3 not drawn rate, 8 temperature, 9 depth, 10 casing and 11 tubing
// pressure, -1 not drawn.
int DataSeriesKind(std::string_view parameterCode);
// The SeriesConfig.ini section of a parameter code; empty for a code not drawn.
std::string DataSeriesStyleSection(std::string_view parameterCode);
// Whether a series of that kind is drawn, and whether as the rate stair line.
inline bool IsDrawnValueKind(int kind) {
    return kind == 2 || kind >= 8;
}

// ---- Undo entries ----------------------------------------------------------------------------

enum class TEditKind : int {
    Inserted = 0,         // an inserted pressure point, or a rate point added by marking
    Deleted = 1,          // a single point or an area
    Moved = 2,            // a dragged pressure point
    RunDeleted = 3,       // a run of points, the gap left
    GapClosed = 4,        // a run of points, the later points moved back by the run's width
    BoundaryMoved = 5,    // a rate change dragged to another time (a rate entry)
    PressureReplaced = 6, // another data set taken as the pressure
};

// One point of an undo entry: its index (from 1) in the arrays at the moment of
// the edit and its values there.
struct TEditPoint {
    int Index = 0;
    double Time = 0;
    double Value = 0;
};

struct TUndoEntry {
    TEditKind Kind = TEditKind::Inserted;
    bool Rate = false; // the entry acts on the rate history (marking)
    std::vector<TEditPoint> Points;
    // Moved: the point after the move (Points[0] is before). BoundaryMoved: the
    // rate change's time and the pressure of its extended row, before in
    // Points[0] and after in MovedTo.
    TEditPoint MovedTo;
    // GapClosed: the shift this entry applied (h, positive), the first index it
    // moved and the times of the moved points before the move, so that undoing
    // restores them exactly whatever was done and undone since.
    double Shift = 0;
    int ShiftedFrom = 0;
    std::vector<double> ShiftedTimes;
    // GapClosed: the first rate change it moved back with the points after the
    // run, and the times of the moved rate changes before the move.
    int RateShiftedFrom = 0;
    std::vector<double> RateShiftedTimes;
    // Rate entries: the extended columns of the row that was added.
    TFlowHistoryRecord RateRow;
    // PressureReplaced: the pressure points before and the table of the set taken.
    TTestDataRecord Before;
    std::string Table;
};

// ---- The window's data ------------------------------------------------------------------------

// The extended rate columns of a new rate point: those of an empty row of the
// rate-history editor (0 in the number columns, flow type 0, not used).
void AppendDefaultRateRow(TFlowHistoryRecord& history, double time, double rate, double pressure);

class TPreprocessData {
public:
    // Takes a copy of the document's current pressure data (the pressure history
    // when there are none), rate history and extended rate history; the
    // extended columns are brought to the rate history's length (defaults for
    // missing rows) and their Time and Q made the rate history's. The undo store
    // is emptied.
    void Load(const TAnalysisDataManager& data);
    // Writes the copy into the document: current pressure data and pressure
    // history, rate history, flow periods, extended rate history. Refused (false,
    // nothing written) when the rate history, the flow periods and the extended
    // columns would not all have one length. The undo store stays.
    bool Store(TAnalysisDataManager& data) const;
    // Store, then the undo store dropped ("确定").
    bool Confirm(TAnalysisDataManager& data);
    // The undo store dropped; the copy stays as it is.
    void DropUndo() { Undo_.clear(); }
    // Drops the undo store and every edit not stored: the copy is the
    // document's again.
    void Discard(const TAnalysisDataManager& data) { Load(data); }

    const TTestDataRecord& Pressure() const { return Pressure_; }
    const TTestDataRecord& Rate() const { return Rate_; }
    const TFlowHistoryRecord& ExRate() const { return ExRate_; }
    int PressureCount() const { return Pressure_.Count; }
    int RateCount() const { return Rate_.Count; }
    bool HasPressure() const { return Pressure_.Count > 0; }
    bool HasRate() const { return Rate_.Count > 0; }

    // A pressure point lying on a flow-period boundary (its time equal to a
    // rate-history time at six decimals): kept by every delete.
    bool IsProtected(int index) const;
    // The current pressure point nearest in time (index from 1); 0 when none.
    int NearestPressureIndex(double hours) const;

    // ---- Edits; each records one undo entry when it changes something ----
    // Marks a flow period at a time: a rate point (time, rate) with the pressure
    // there, at its place in time, and the gas-oil ratio and water cut of its
    // extended row. Nothing when the time is already a flow-period boundary at
    // six decimals (false).
    bool MarkFlowPeriod(double hours, double rate, double pressure, double gor = 0,
                        double waterCut = 0);
    // The rate point added in order, with the rate editor's defaults in the
    // other extended columns; flow periods stay the rate history. Returns its index.
    int AppendRatePoint(double hours, double rate, double pressure, double gor = 0,
                        double waterCut = 0);
    // Deletes one pressure point unless it is protected.
    bool DeletePoint(int index);
    // Deletes the pressure points of an area (indexes in any order, as the area
    // gave them), protected points skipped; records an entry even when every
    // point was protected, as the area was confirmed.
    void DeleteArea(std::vector<int> indexes);
    // Deletes the points from the smaller to the larger of two clicked indexes,
    // both included, protected ones skipped; with closeGap the points after the
    // run move back in time by the run's width (time of the later click minus
    // time of the earlier one, whatever the click order), and so do the rate
    // changes after the run. False when an index lies outside the points, or,
    // closing the gap, when a rate change lies within the run (nothing happens).
    bool DeleteRun(int first, int second, bool closeGap);
    // A rate change lies at or between the times of the two indexes (at six
    // decimals): a run that closing its gap would move off its sample.
    bool RunHoldsRateChange(int first, int second) const;
    // Inserts a pressure point at its place in time; refused when a point of
    // that time exists at six decimals.
    bool InsertPoint(double hours, double pressure);
    // Moves a pressure point to (hours, pressure); it goes to its place in time.
    bool MovePoint(int index, double hours, double pressure);
    // Moves rate change `index` (from 1) to another time, with the pressure
    // there when one is given (else its extended row keeps its pressure).
    // Refused when the time is not finite, does not lie strictly between the
    // neighbouring changes or equals the change's own time.
    bool MoveBoundary(int index, double hours, std::optional<double> pressure);
    // Takes the points of another data set (table `table`) as the pressure:
    // sorted by time, repeated times dropped. Refused without a finite point.
    bool ReplacePressure(const TTestDataRecord& points, const std::string& table);
    // The table of the data set taken last as the pressure and not undone;
    // empty when the pressure is still the document's.
    std::string PressureTable() const;

    // ---- Undo ----
    const std::vector<TUndoEntry>& UndoStore() const { return Undo_; }
    bool Modified() const { return !Undo_.empty(); }
    // Undoes the newest entry; false when the store is empty.
    bool UndoLastEdit();

private:
    void SyncFlowPeriods();
    void InsertPressure(int index, double time, double value);
    void ErasePressure(int index);
    int PlaceOf(double time) const; // index a point of that time goes to

    TTestDataRecord Pressure_;
    TTestDataRecord Rate_;
    TFlowHistoryRecord ExRate_;
    std::vector<TUndoEntry> Undo_;
};

} // namespace tavix
