/*
 * Keeps an editable copy of a test's pressure samples and rate history, edits it with undo, and
 * converts times, dates, pressures and rates for display. Load copies the document's records in,
 * edits change that copy and record undo entries, and Store or Confirm writes it back. Rows count
 * from 1 and index 0 is a blank element, so a record of Count rows has Count + 1 elements. The
 * rate history and the extended history describe the same rows and must keep one length and order.
 * Undo entries name rows by index, so they hold only when undone newest first.
 */
#include "tavix/preprocess/PreprocessData.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/CivilDate.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace tavix {

namespace {

// A factor of 0 counts as not set and becomes 1, which keeps the divisions in ToHours finite.
double OrOne(double factor) {
    return factor == 0 ? 1.0 : factor;
}

size_t At(int index) {
    return static_cast<size_t>(index);
}

// A record's arrays cut or padded to its count (index 0 kept empty).
void Normalise(TTestDataRecord& r) {
    // The shorter array limits the count: 4 times and 6 values leave 3 rows. With an empty array
    // the minimum is -1, which the outer maximum lifts to 0.
    r.Count = std::max(
        0, std::min<int>(r.Count, static_cast<int>(std::min(r.Time.size(), r.Value.size())) - 1));
    r.Time.resize(At(r.Count) + 1, 0.0);
    r.Value.resize(At(r.Count) + 1, 0.0);
    r.Time[0] = r.Value[0] = 0;
}

template <typename T>
void InsertAt(std::vector<T>& v, int index, T value) {
    v.insert(v.begin() + index, value);
}

template <typename T>
void EraseAt(std::vector<T>& v, int index) {
    v.erase(v.begin() + index);
}

// Every column of the extended history with exactly count + 1 elements.
void SizeRows(TFlowHistoryRecord& h, int count) {
    // Short columns gain zero rows and long ones lose their tail, so InsertRow can then index them
    // all alike.
    const size_t n = At(count) + 1;
    h.Count = count;
    h.Time.resize(n, 0.0);
    h.Q.resize(n, 0.0);
    h.P.resize(n, 0.0);
    h.GOR.resize(n, 0.0);
    h.Fw.resize(n, 0.0);
    h.FlowType.resize(n, 0);
    h.Used.resize(n, false);
    h.Qgn.resize(n, 0.0);
    h.Vap.resize(n, 0.0);
}

// Row `index` of `from` inserted at `index` of `to`.
void InsertRow(TFlowHistoryRecord& to, int index, const TFlowHistoryRecord& from, int row) {
    // `row` is the source position and `index` only the destination. The target's columns must
    // already reach `index`, or the iterator would lie past the end.
    InsertAt(to.Time, index, from.Time[At(row)]);
    InsertAt(to.Q, index, from.Q[At(row)]);
    InsertAt(to.P, index, from.P[At(row)]);
    InsertAt(to.GOR, index, from.GOR[At(row)]);
    InsertAt(to.Fw, index, from.Fw[At(row)]);
    InsertAt(to.FlowType, index, from.FlowType[At(row)]);
    to.Used.insert(to.Used.begin() + index, from.Used[At(row)]);
    InsertAt(to.Qgn, index, from.Qgn[At(row)]);
    InsertAt(to.Vap, index, from.Vap[At(row)]);
    ++to.Count;
}

TFlowHistoryRecord TakeRow(TFlowHistoryRecord& h, int index) {
    TFlowHistoryRecord row;
    SizeRows(row, 0);
    // The copy comes first, because the erases move the later rows down one place.
    InsertRow(row, 0, h, index);
    EraseAt(h.Time, index);
    EraseAt(h.Q, index);
    EraseAt(h.P, index);
    EraseAt(h.GOR, index);
    EraseAt(h.Fw, index);
    EraseAt(h.FlowType, index);
    h.Used.erase(h.Used.begin() + index);
    EraseAt(h.Qgn, index);
    EraseAt(h.Vap, index);
    --h.Count;
    return row;
}

// True only when the whole text is one integer: "05" gives 5, while "", " 5", "+5" and "5a" fail.
// A minus sign is accepted, so range checks are left to the caller.
bool ReadInt(std::string_view text, int& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

} // namespace

// ---- Display units ------------------------------------------------------------------------------

double TDisplayUnits::ToDisplayTime(double hours) const {
    // With a factor of 1, 36 hours become 36 on a plain time axis and ReferenceDays + 1.5 in date
    // mode.
    const double x = hours * OrOne(TimeFactor);
    return DateMode ? ReferenceDays + x / 24.0 : x;
}
// Undoes ToDisplayTime in reverse: the reference day comes off first, then days become hours, then
// the factor is divided out.
double TDisplayUnits::ToHours(double x) const {
    return DateMode ? (x - ReferenceDays) * 24.0 / OrOne(TimeFactor) : x / OrOne(TimeFactor);
}
// Pressures and rates through the one conversion (Units.h).
double TDisplayUnits::ToDisplayPressure(double pressure) const {
    return Show({PressureLabel, OrOne(PressureFactor), 0}, pressure).Value();
}
double TDisplayUnits::ToPressure(double y) const {
    return Internal({PressureLabel, OrOne(PressureFactor), 0}, TShownValue(y));
}
double TDisplayUnits::ToDisplayRate(double rate) const {
    return Show({RateLabel, OrOne(RateFactor), 0}, rate).Value();
}
double TDisplayUnits::ToRate(double y) const {
    return Internal({RateLabel, OrOne(RateFactor), 0}, TShownValue(y));
}

TDisplayUnits DisplayUnitsOf(std::string_view unitSystem, bool gas) {
    TDisplayUnits u;
    if (unitSystem.empty()) {
        return u;
    }
    const auto take = [&](const char* code, double& factor, std::string& label) {
        const TParamUnitRecord r = ReadParamUnit(code, unitSystem);
        // Factor and label are taken separately: an empty label doesn't discard a good factor, and
        // a zero, negative or non-finite factor keeps the default one.
        if (std::isfinite(r.UnitFactor) && r.UnitFactor > 0) {
            factor = r.UnitFactor;
        }
        if (!r.UnitLabel.empty()) {
            label = r.UnitLabel;
        }
    };
    take("32.1", u.TimeFactor, u.TimeLabel);
    take("32.2", u.PressureFactor, u.PressureLabel);
    take(gas ? "32.6" : "32.3", u.RateFactor, u.RateLabel);
    return u;
}

TValueSeriesPoints ValueSeriesPoints(const TTestDataRecord& points, std::string_view paramCode,
                                     const TDisplayUnits& units, std::string_view unitSystem,
                                     std::string_view language) {
    TValueSeriesPoints s;
    // The value's unit of the unit system (a temperature with its offset).
    TParamUnitRecord unit;
    if (!unitSystem.empty()) {
        unit = ReadParamUnit(paramCode, unitSystem);
    }
    const std::string& label = unit.UnitLabel;
    s.Name = ReadParamName(paramCode, language);
    // A parameter without a name falls back to its code, so that the axis still has a title.
    if (s.Name.empty()) {
        s.Name = std::string(paramCode);
    }
    // As the pressure and rate axes: "温度(℃)", "Temperature (℃)".
    s.AxisTitle =
        label.empty() ? s.Name : s.Name + (language == "english" ? " (" : "(") + label + ")";
    // The same bound as in Normalise, but the input is const here and stays uncut.
    const int n = std::max(
        0, std::min<int>(points.Count,
                         static_cast<int>(std::min(points.Time.size(), points.Value.size())) - 1));
    s.X.assign(1, 0.0);
    s.Y.assign(1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const double t = points.Time[At(i)];
        const double v = points.Value[At(i)];
        // Pairs with a non-finite half are dropped, so a point's index in X and Y can be lower
        // than its index in the record.
        if (!std::isfinite(t) || !std::isfinite(v)) {
            continue;
        }
        s.X.push_back(units.ToDisplayTime(t));
        s.Y.push_back(Show(unit, v).Value());
    }
    return s;
}

std::string ReferenceDateText(std::string_view testDateTable, std::string_view testDate) {
    if (!testDateTable.empty()) {
        return std::string(testDateTable);
    }
    if (!testDate.empty()) {
        // Ten characters hold yyyy-mm-dd and cut off a time behind it; a shorter text is taken
        // whole.
        return std::string(testDate.substr(0, 10));
    }
    return std::string(DefaultTestDate);
}

double ReferenceDaysOf(TDataManager& document) {
    // The test date is only read: the TestDateTable, else TestDate, else the default.
    const std::string table =
        document.DocumentFile ? document.DocumentFile->ReadTestDateTable() : std::string();
    // A bad start time fails the parse just as a bad date does, so either one leads to the default
    // date at midnight.
    const std::optional<double> days =
        ParseReferenceDays(ReferenceDateText(table, document.BaseData.TestInfos.TestDate),
                           document.BaseData.TestInfos.StartTime);
    // The default's result is dereferenced without a test, so DefaultTestDate has to remain a date
    // this parser accepts.
    return days ? *days : *ParseReferenceDays(DefaultTestDate, "");
}

// Returns the day number of DaysFromCivil with the time of day as its fraction, or nullopt when
// either text can't be read. An empty time means midnight; "06:00" adds 0.25.
std::optional<double> ParseReferenceDays(std::string_view date, std::string_view timeOfDay) {
    // yyyy-mm-dd (or with "/"), then anything (a weekday, a time).
    std::array<int, 3> ymd{};
    size_t pos = 0;
    for (size_t part = 0; part < 3; ++part) {
        // Year and month end at a separator, the day at its first non-digit: "2021/3/5 Fri" is cut
        // into 2021, 3 and 5.
        const size_t end =
            part < 2 ? date.find_first_of("-/", pos) : date.find_first_not_of("0123456789", pos);
        const std::string_view piece =
            date.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (piece.empty() || !ReadInt(piece, ymd[part])) {
            return std::nullopt;
        }
        // A date that ends early leaves pos at its size, where substr is still legal and yields an
        // empty piece, so the next round returns nullopt.
        pos = end == std::string_view::npos ? date.size() : end + (part < 2 ? 1 : 0);
    }
    const int y = ymd[0], m = ymd[1], d = ymd[2];
    if (m < 1 || m > 12 || d < 1 || d > 31) {
        return std::nullopt;
    }
    // The range check lets day 31 pass in every month. Converting there and back exposes a day the
    // month doesn't have, as it returns as a different date.
    const TCivilDate back = CivilFromDays(DaysFromCivil(y, m, d));
    if (back.Month != m || back.Day != d) {
        return std::nullopt; // 2021-02-30 and the like
    }
    double seconds = 0;
    if (!timeOfDay.empty()) {
        std::array<int, 3> hms{};
        size_t p = 0;
        size_t parts = 0;
        // `<=` lets a text ending in a colon reach an empty piece, which ReadInt refuses, so
        // "08:30:" fails. Text after a third colon is not read.
        while (p <= timeOfDay.size() && parts < 3) {
            const size_t end = timeOfDay.find(':', p);
            const std::string_view piece = timeOfDay.substr(
                p, end == std::string_view::npos ? std::string_view::npos : end - p);
            if (!ReadInt(piece, hms[parts])) {
                return std::nullopt;
            }
            ++parts;
            if (end == std::string_view::npos) {
                break;
            }
            p = end + 1;
        }
        // Hours and minutes are required, while seconds default to 0: "08:30" gives 30600 seconds.
        if (parts < 2 || hms[0] < 0 || hms[0] > 23 || hms[1] < 0 || hms[1] > 59 || hms[2] < 0 ||
            hms[2] > 59) {
            return std::nullopt;
        }
        seconds = hms[0] * 3600.0 + hms[1] * 60.0 + hms[2];
    }
    return static_cast<double>(DaysFromCivil(y, m, d)) + seconds / 86400.0;
}

// ---- Series kinds -------------------------------------------------------------------------------

namespace {
struct TKindRow {
    std::string_view Code;
    int Kind;
    std::string_view Section;
};
constexpr std::array<TKindRow, 10> KindTable{{
    {"32.2", 2, "ActualPressure"},
    {"32.3", 1, "ActualFlowRate"},
    {"32.4", 1, "ActualFlowRate"},
    {"32.5", 1, "ActualFlowRate"},
    {"32.6", 1, "ActualFlowRate"},
    {"32.32", 3, "ActualFlowRate"},
    {"32.7", 8, "TimeTemperature"},
    {"32.8", 9, "TimeDepth"},
    {"32.9", 10, "TimeCoverPressure"},
    {"32.10", 11, "TimeOilPressure"},
}};
} // namespace

// Codes are compared as whole strings, so "32.3" does not match "32.32". An unknown code gives -1.
int DataSeriesKind(std::string_view parameterCode) {
    for (const auto& row : KindTable) {
        if (row.Code == parameterCode) {
            return row.Kind;
        }
    }
    return -1;
}

std::string DataSeriesStyleSection(std::string_view parameterCode) {
    for (const auto& row : KindTable) {
        if (row.Code == parameterCode) {
            return std::string(row.Section);
        }
    }
    return {};
}

// ---- The window's data --------------------------------------------------------------------------

void AppendDefaultRateRow(TFlowHistoryRecord& history, double time, double rate, double pressure) {
    // Evens out the columns first, so that Count + 1 is the end of each one and the insertion
    // below appends.
    SizeRows(history, history.Count);
    TFlowHistoryRecord row;
    // Fills the new row with zeros; the columns not set below keep them.
    SizeRows(row, 1);
    row.Time[1] = time;
    row.Q[1] = rate;
    row.P[1] = pressure;
    InsertRow(history, history.Count + 1, row, 1);
}

void TPreprocessData::Load(const TAnalysisDataManager& data) {
    // CurrentData wins when it has rows; the pressure history is the fallback.
    Pressure_ = data.CurrentData.Count > 0 ? data.CurrentData : data.PressureHistory;
    Normalise(Pressure_);
    Rate_ = data.RateHistory;
    Normalise(Rate_);
    ExRate_ = data.ExRateHistory;
    // The rate history leads: extended columns are cut or zero-filled to its count, and Time and Q
    // are overwritten from it. With 3 rate rows and 5 extended ones, the last two are dropped.
    SizeRows(ExRate_, Rate_.Count);
    ExRate_.Time = Rate_.Time;
    ExRate_.Q = Rate_.Value;
    // Older entries hold indexes into the arrays just replaced.
    Undo_.clear();
}

bool TPreprocessData::Confirm(TAnalysisDataManager& data) {
    // On a refusal the undo entries stay and the document is unchanged, because Store runs its
    // checks ahead of its first write.
    if (!Store(data)) {
        return false;
    }
    Undo_.clear();
    return true;
}

bool TPreprocessData::Store(TAnalysisDataManager& data) const {
    const size_t n = At(Rate_.Count) + 1;
    const TFlowHistoryRecord& h = ExRate_;
    // Each rate and extended column must hold Count + 1 elements; one stray length refuses the
    // whole write.
    for (size_t size : {Rate_.Time.size(), Rate_.Value.size(), h.Time.size(), h.Q.size(),
                        h.P.size(), h.GOR.size(), h.Fw.size(), h.FlowType.size(), h.Used.size(),
                        h.Qgn.size(), h.Vap.size()}) {
        if (size != n) {
            return false;
        }
    }
    if (h.Count != Rate_.Count || Pressure_.Time.size() != At(Pressure_.Count) + 1) {
        return false;
    }
    // Both pressure records get the same samples, so a later Load finds the same rows whichever of
    // the two it picks.
    data.CurrentData = Pressure_;
    data.PressureHistory = Pressure_;
    data.RateHistory = Rate_;
    data.FlowPeriods = Rate_;
    data.ExRateHistory = ExRate_;
    return true;
}

// A sample is protected when a rate change has the same time at six decimals, since deleting it
// would leave that change without its sample. An index out of range counts as not protected.
bool TPreprocessData::IsProtected(int index) const {
    if (index < 1 || index > Pressure_.Count) {
        return false;
    }
    return ArrayHasValueAt6Decimals(Rate_.Time, Pressure_.Time[At(index)]);
}

// 0, the index of the blank element, stands for no sample.
int TPreprocessData::NearestPressureIndex(double hours) const {
    return Pressure_.Count > 0 ? FindNearestIndex(Pressure_.Time, hours) : 0;
}

int TPreprocessData::PlaceOf(double time) const {
    // The search skips the blank element and relies on ascending times. An equal time goes behind:
    // for times 1, 2, 3 a new 2 gets index 3. A time after the last gives Count + 1.
    const auto begin = Pressure_.Time.begin() + 1;
    return static_cast<int>(std::upper_bound(begin, Pressure_.Time.end(), time) - begin) + 1;
}

void TPreprocessData::InsertPressure(int index, double time, double value) {
    InsertAt(Pressure_.Time, index, time);
    InsertAt(Pressure_.Value, index, value);
    ++Pressure_.Count;
}

void TPreprocessData::ErasePressure(int index) {
    EraseAt(Pressure_.Time, index);
    EraseAt(Pressure_.Value, index);
    --Pressure_.Count;
}

void TPreprocessData::SyncFlowPeriods() {
    // Only these three fields mirror Rate_. The other columns must gain or lose their row
    // separately, or their values would sit beside the wrong times.
    ExRate_.Count = Rate_.Count;
    ExRate_.Time = Rate_.Time;
    ExRate_.Q = Rate_.Value;
}

bool TPreprocessData::MarkFlowPeriod(double hours, double rate, double pressure, double gor,
                                     double waterCut) {
    if (!std::isfinite(hours) || !std::isfinite(rate) ||
        ArrayHasValueAt6Decimals(Rate_.Time, hours)) {
        return false;
    }
    const int index = AppendRatePoint(hours, rate, pressure, gor, waterCut);
    TUndoEntry entry;
    entry.Kind = TEditKind::Inserted;
    // Tells UndoLastEdit that the index belongs to the rate rows, not to the pressure samples.
    entry.Rate = true;
    entry.Points = {{index, hours, rate}};
    Undo_.push_back(std::move(entry));
    return true;
}

// Records no undo entry itself; MarkFlowPeriod does so with the index returned.
int TPreprocessData::AppendRatePoint(double hours, double rate, double pressure, double gor,
                                     double waterCut) {
    // The rows stay together: a new row goes to its place in time with every
    // extended column, so the rate history, the flow periods and the extended
    // history keep one length and one order.
    const auto begin = Rate_.Time.begin() + 1;
    const int index =
        static_cast<int>(std::upper_bound(begin, Rate_.Time.end(), hours) - begin) + 1;
    InsertAt(Rate_.Time, index, hours);
    InsertAt(Rate_.Value, index, rate);
    ++Rate_.Count;
    TFlowHistoryRecord row;
    SizeRows(row, 0);
    AppendDefaultRateRow(row, hours, rate, pressure);
    // A NaN or infinite value for these two columns is stored as 0.
    row.GOR[1] = std::isfinite(gor) ? gor : 0;
    row.Fw[1] = std::isfinite(waterCut) ? waterCut : 0;
    InsertRow(ExRate_, index, row, 1);
    SyncFlowPeriods();
    return index;
}

bool TPreprocessData::DeletePoint(int index) {
    if (index < 1 || index > Pressure_.Count || IsProtected(index)) {
        return false;
    }
    TUndoEntry entry;
    entry.Kind = TEditKind::Deleted;
    entry.Points = {{index, Pressure_.Time[At(index)], Pressure_.Value[At(index)]}};
    ErasePressure(index);
    Undo_.push_back(std::move(entry));
    return true;
}

void TPreprocessData::DeleteArea(std::vector<int> indexes) {
    // An area dragged from right to left hands its points over last first.
    std::sort(indexes.begin(), indexes.end());
    // Without this, a repeated index would also erase the neighbour that moves into the freed
    // place.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    TUndoEntry entry;
    entry.Kind = TEditKind::Deleted;
    for (int i : indexes) {
        // Range and protection are tested for the whole selection while the indexes still match
        // the samples.
        if (i >= 1 && i <= Pressure_.Count && !IsProtected(i)) {
            entry.Points.push_back({i, Pressure_.Time[At(i)], Pressure_.Value[At(i)]});
        }
    }
    // Erases from the highest index down, so the lower ones stay right. For 2, 3 and 5 the erases
    // run 5, 3, 2, and undo inserts 2, 3, 5 again.
    for (auto it = entry.Points.rbegin(); it != entry.Points.rend(); ++it) {
        ErasePressure(it->Index);
    }
    Undo_.push_back(std::move(entry));
}

bool TPreprocessData::RunHoldsRateChange(int first, int second) const {
    const int lo = std::min(first, second);
    const int hi = std::max(first, second);
    if (lo < 1 || hi > Pressure_.Count) {
        return false;
    }
    // Compared at six decimals, as a protected point is.
    const auto RoundTo6 = [](double t) { return std::round(t * 1e6) / 1e6; };
    const double from = RoundTo6(Pressure_.Time[At(lo)]);
    const double to = RoundTo6(Pressure_.Time[At(hi)]);
    for (int r = 1; r <= Rate_.Count && static_cast<size_t>(r) < Rate_.Time.size(); ++r) {
        const double t = RoundTo6(Rate_.Time[static_cast<size_t>(r)]);
        if (t >= from && t <= to) {
            return true;
        }
    }
    return false;
}

// Deletes the samples between two indexes, ends included, except protected ones. With closeGap the
// later samples and rate changes also move back by the run's width: of times 1 to 6, deleting 3, 4
// and 5 gives a width of 2, and the sample at 6 moves to 4.
bool TPreprocessData::DeleteRun(int first, int second, bool closeGap) {
    const int lo = std::min(first, second);
    const int hi = std::max(first, second);
    // Closing the gap over a rate change would leave that change on no sample
    // of its own (its sample kept, but moved back before the run's start).
    if (lo < 1 || hi > Pressure_.Count || (closeGap && RunHoldsRateChange(lo, hi))) {
        return false;
    }
    TUndoEntry entry;
    entry.Kind = closeGap ? TEditKind::GapClosed : TEditKind::RunDeleted;
    // Start and width must be read before the erases, while lo and hi still point at the run's
    // samples.
    const double runStart = Pressure_.Time[At(lo)];
    for (int i = lo; i <= hi; ++i) {
        if (!IsProtected(i)) {
            entry.Points.push_back({i, Pressure_.Time[At(i)], Pressure_.Value[At(i)]});
        }
    }
    if (closeGap) {
        entry.Shift = Pressure_.Time[At(hi)] - runStart;
    }
    for (auto it = entry.Points.rbegin(); it != entry.Points.rend(); ++it) {
        ErasePressure(it->Index);
    }
    if (closeGap) {
        // The points from the run's start on move back by its width; their
        // times before the move go with the entry.
        const int from = PlaceOf(std::nextafter(runStart, -INFINITY));
        // Asking PlaceOf for the double just below runStart yields the first remaining sample at
        // or after runStart; runStart itself would skip an equal time.
        entry.ShiftedFrom = from;
        // Undo copies these times back, because subtracting and then adding the shift can differ
        // in the last digits.
        entry.ShiftedTimes.assign(Pressure_.Time.begin() + from, Pressure_.Time.end());
        for (int i = from; i <= Pressure_.Count; ++i) {
            Pressure_.Time[At(i)] -= entry.Shift;
        }
        // The rate changes after the run move back with their samples, so that
        // each still starts on the sample it started on.
        const auto rateBegin = Rate_.Time.begin() + 1;
        const auto rateEnd =
            Rate_.Time.begin() +
            std::min<size_t>(Rate_.Time.size(), static_cast<size_t>(Rate_.Count) + 1);
        // The check at the top refused a run with a change inside, so the first change after
        // runStart is also the first after the run. Subtracting begin() counts the blank element
        // and gives the index directly.
        entry.RateShiftedFrom =
            static_cast<int>(std::upper_bound(rateBegin, rateEnd, runStart) - Rate_.Time.begin());
        entry.RateShiftedTimes.assign(Rate_.Time.begin() + entry.RateShiftedFrom, rateEnd);
        for (auto t = Rate_.Time.begin() + entry.RateShiftedFrom; t != rateEnd; ++t) {
            *t -= entry.Shift;
        }
        SyncFlowPeriods();
    }
    Undo_.push_back(std::move(entry));
    return true;
}

bool TPreprocessData::InsertPoint(double hours, double pressure) {
    if (!std::isfinite(hours) || !std::isfinite(pressure) ||
        ArrayHasValueAt6Decimals(Pressure_.Time, hours)) {
        return false;
    }
    const int index = PlaceOf(hours);
    InsertPressure(index, hours, pressure);
    TUndoEntry entry;
    entry.Kind = TEditKind::Inserted;
    entry.Points = {{index, hours, pressure}};
    Undo_.push_back(std::move(entry));
    return true;
}

bool TPreprocessData::MovePoint(int index, double hours, double pressure) {
    if (index < 1 || index > Pressure_.Count || !std::isfinite(hours) || !std::isfinite(pressure)) {
        return false;
    }
    TUndoEntry entry;
    entry.Kind = TEditKind::Moved;
    entry.Points = {{index, Pressure_.Time[At(index)], Pressure_.Value[At(index)]}};
    // Erasing first lets PlaceOf search without the moved sample. For times 1, 2, 3, moving index
    // 1 to 2.5 leaves 2, 3 and gives index 2.
    ErasePressure(index);
    const int to = PlaceOf(hours);
    InsertPressure(to, hours, pressure);
    entry.MovedTo = {to, hours, pressure};
    Undo_.push_back(std::move(entry));
    return true;
}

bool TPreprocessData::MoveBoundary(int index, double hours, std::optional<double> pressure) {
    if (index < 1 || index > Rate_.Count || !std::isfinite(hours) ||
        (pressure && !std::isfinite(*pressure))) {
        return false;
    }
    const auto i = static_cast<size_t>(index);
    const double before = Rate_.Time[i];
    // The boundary must stay strictly between its neighbours, so its index never changes. Between
    // changes at 10 and 30, a move to 10 is refused. The first boundary has no lower limit and the
    // last no upper one.
    if (hours == before || (index > 1 && hours <= Rate_.Time[i - 1]) ||
        (index < Rate_.Count && hours >= Rate_.Time[i + 1])) {
        return false;
    }
    TUndoEntry entry;
    entry.Kind = TEditKind::BoundaryMoved;
    entry.Rate = true;
    // In this kind of entry Value holds the extended history's pressure, not a rate.
    entry.Points.push_back({index, before, ExRate_.P[i]});
    entry.MovedTo = {index, hours, pressure.value_or(ExRate_.P[i])};
    Rate_.Time[i] = hours;
    ExRate_.P[i] = entry.MovedTo.Value;
    SyncFlowPeriods();
    Undo_.push_back(std::move(entry));
    return true;
}

bool TPreprocessData::ReplacePressure(const TTestDataRecord& points, const std::string& table) {
    TTestDataRecord p;
    p.Time.assign(1, 0.0);
    p.Value.assign(1, 0.0);
    // An exclusive bound that counts the blank element; a negative Count gives 1 and so no rows.
    const size_t n = std::min({static_cast<size_t>(std::max(points.Count, 0)) + 1,
                               points.Time.size(), points.Value.size()});
    for (size_t i = 1; i < n; ++i) {
        if (std::isfinite(points.Time[i]) && std::isfinite(points.Value[i])) {
            p.Time.push_back(points.Time[i]);
            p.Value.push_back(points.Value[i]);
        }
    }
    p.Count = static_cast<int>(p.Time.size()) - 1;
    // Without a usable pair the current samples stay and no entry is recorded.
    if (p.Count < 1) {
        return false;
    }
    // PlaceOf's binary search needs ascending times, whatever order the points came in.
    SortXYPairs(p.Time, p.Value, false);
    RemoveDuplicateTimes(p);
    // Cuts the arrays to the final Count, because Store refuses times of any other length.
    p.Time.resize(static_cast<size_t>(p.Count) + 1);
    p.Value.resize(static_cast<size_t>(p.Count) + 1);
    TUndoEntry entry;
    entry.Kind = TEditKind::PressureReplaced;
    entry.Before = Pressure_;
    entry.Table = table;
    Pressure_ = std::move(p);
    Undo_.push_back(std::move(entry));
    return true;
}

// The newest replacement still on the undo stack names the table, so undoing it brings back the
// name before it. The result is empty once Load or Confirm has cleared the stack.
std::string TPreprocessData::PressureTable() const {
    for (auto it = Undo_.rbegin(); it != Undo_.rend(); ++it) {
        if (it->Kind == TEditKind::PressureReplaced) {
            return it->Table;
        }
    }
    return {};
}

bool TPreprocessData::UndoLastEdit() {
    if (Undo_.empty()) {
        return false;
    }
    TUndoEntry entry = std::move(Undo_.back());
    Undo_.pop_back();
    // Entries are undone newest first, so the arrays are exactly as the entry
    // left them and its indexes hold.
    switch (entry.Kind) {
    case TEditKind::Inserted:
        for (const TEditPoint& p : entry.Points) {
            if (entry.Rate) {
                EraseAt(Rate_.Time, p.Index);
                EraseAt(Rate_.Value, p.Index);
                --Rate_.Count;
                TakeRow(ExRate_, p.Index);
                SyncFlowPeriods();
            } else {
                ErasePressure(p.Index);
            }
        }
        break;
    case TEditKind::PressureReplaced:
        Pressure_ = std::move(entry.Before);
        break;
    case TEditKind::BoundaryMoved: {
        const auto i = static_cast<size_t>(entry.Points[0].Index);
        Rate_.Time[i] = entry.Points[0].Time;
        ExRate_.P[i] = entry.Points[0].Value;
        SyncFlowPeriods();
        break;
    }
    case TEditKind::Moved:
        // The sample leaves its new place first, since its old index fits only the array without
        // it.
        ErasePressure(entry.MovedTo.Index);
        InsertPressure(entry.Points[0].Index, entry.Points[0].Time, entry.Points[0].Value);
        break;
    case TEditKind::GapClosed:
        // Times go back before the deleted samples do. ShiftedFrom counts in the shortened array,
        // and after the insertions it would point at a returned sample.
        std::copy(entry.ShiftedTimes.begin(), entry.ShiftedTimes.end(),
                  Pressure_.Time.begin() + entry.ShiftedFrom);
        std::copy(entry.RateShiftedTimes.begin(), entry.RateShiftedTimes.end(),
                  Rate_.Time.begin() + entry.RateShiftedFrom);
        SyncFlowPeriods();
        [[fallthrough]];
    case TEditKind::Deleted:
    case TEditKind::RunDeleted:
        // Ascending order makes each index right at its turn, as the deleted samples before it are
        // already back.
        for (const TEditPoint& p : entry.Points) {
            InsertPressure(p.Index, p.Time, p.Value);
        }
        break;
    }
    return true;
}

} // namespace tavix
