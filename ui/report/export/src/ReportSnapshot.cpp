/*
 * Copies a filled report into a plain value that an export can read without going back to the live
 * catalogue and tables. TakeReportSnapshot flattens the node tree, turns item values into display
 * text and adds the logo and the fixed texts in the chosen language. ThinnedToPlottedPoints
 * derives a second snapshot whose data tables keep only the points nearest to the plotted ones.
 * Test data records are shared between snapshots through pointers, so thinning puts new records in
 * place and leaves the old ones alone. Test data entries are found by table key through
 * FindTestDataIndex.
 */
#include "tavix/report/export/ReportSnapshot.h"

#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/report/CommaText.h"
#include "tavix/report/ReportIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tavix {

namespace {

// The message keys of the export's fixed texts. The short-term pictures stand
// under their period's kind (methods 11 to 14), the titles of the short-term
// window's notes: drawdown, build-up, injection and fall-off analysis.
constexpr std::pair<int, const char*> kGroupKeys[] = {
    {611, "message4250"}, {612, "message4251"},  {613, "message4252"},  {614, "message4253"},
    {615, "message4254"}, {6160, "message4255"}, {616, "message4256"},  {621, "message4257"},
    {622, "message4258"}, {617, "message4259"},  {6171, "message270"},  {6172, "message393"},
    {6173, "message395"}, {6174, "message396"},  {618, "message5000"},  {6181, "message5001"},
    {619, "message5002"}, {6191, "message5003"}, {6192, "message5004"},
};

// Reads a code from whichever type the value has. A real is rounded, so 2.0 gives 2, and NaN or
// infinity gives no code. For text, a negative parse result counts as failure unless the text is
// literally "-1", which is accepted as a code.
std::optional<int> IntegerCode(const TReportValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return *i;
    }
    if (const double* d = std::get_if<double>(&value); d && std::isfinite(*d)) {
        return static_cast<int>(std::lround(*d));
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        const int id = ParseCatalogueId(*s);
        if (id >= 0 || *s == "-1") {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path InstalledLogoFile() {
    return Folders().ProgramFolder / "Res" / "Pluvaret.jpg";
}

// Yields no bytes for an empty path or a path that is not a regular file. The error_code form of
// is_regular_file reports a failed lookup as false instead of throwing.
std::string LogoBytes(const std::filesystem::path& file) {
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error) ? ReadFileBytes(file)
                                                                          : std::string();
}

// Returns a reference, so an id without a text needs a string that outlives the call: the static
// empty one.
const std::string& TExportTexts::Group(int id) const {
    static const std::string none;
    for (const auto& [groupId, text] : Groups) {
        if (groupId == id) {
            return text;
        }
    }
    return none;
}

// The engine's own words go to the log together with the target path, while the caller gets the
// message that SaveFailureMessage makes from them in the language of the texts.
std::string ReportSaveFailure(const TExportTexts& texts, std::string_view engineText,
                              const std::filesystem::path& target) {
    AppendPythonLog(PythonLogFileName(),
                    "saving the report " + target.string() + ": " + std::string(engineText));
    return SaveFailureMessage(engineText, target, texts.Language);
}

TExportTexts LoadExportTexts(std::string_view language) {
    auto text = [&](const char* key) { return GetMessageText(key, language); };
    TExportTexts t;
    t.Language = std::string(language);
    t.Setup = text("message435");
    t.Preparing = text("message432");
    t.Exporting = text("message437");
    t.Headers = text("message424");
    t.Contents = text("message423");
    t.Saving = text("message433");
    t.ReportCaption = text("message4269");
    t.ContentsTitle = text("message4264");
    t.ContentsHeader = text("message4265");
    t.AppendixHeader = text("message4266");
    t.TestedInterval = text("message4267");
    t.Unknown = text("message6109");
    t.Number = text("message4268");
    for (const auto& [id, key] : kGroupKeys) {
        t.Groups.emplace_back(id, text(key));
    }
    t.WriteFailed = text("message4270");
    t.SaveFailed = text("message4271");
    t.TemplateFailed = text("message4272");
    t.Cancelled = text("message4273");
    t.PictureLeftOut = text("message4274");
    t.ExportFailed = text("message4278");
    t.PointsInTable = text("message5961");
    t.ThinnedFrom = text("message5966");
    t.ThinnedFromEnd = text("message5967");
    t.Unwritable = text("message5962");
    t.UnwritableCount = text("message5963");
    // The words are set only for languages other than "chinese"; otherwise the member keeps its
    // default. The last word is built from AppendixHeader, which must therefore be loaded before
    // this point.
    if (language != "chinese") {
        t.Words = {text("message4279"), text("message4277"), t.AppendixHeader + " "};
    }
    return t;
}

// Finds the entry for a node index made of an id and, optionally, a table key after a comma. A
// given key wins over the id: "621,abc" looks for "abc", while a bare "6221" looks for
// "PressHistoryDataTable". The first match is returned, or -1 when there is none.
int TReportSnapshot::FindTestDataIndex(std::string_view idText) const {
    const std::vector<std::string> parts = SplitCommaText(idText);
    if (parts.empty()) {
        return -1;
    }
    std::string key;
    if (parts.size() > 1) {
        key = parts[1];
    } else if (parts[0] == "6221") {
        key = "PressHistoryDataTable";
    } else if (parts[0] == "6222") {
        key = "Ex_FlowRateHistoryDataTable";
    } else if (parts[0] == "623") {
        key = "623";
    }
    for (size_t i = 0; i < TestData.size(); ++i) {
        // An id without a known key leaves the key empty, and the test for that keeps it from
        // matching an entry whose own TableKey is empty.
        if (!key.empty() && TestData[i].TableKey == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Treats a stored zero as not entered, but only for a real whose internal unit is m or MPa; an
// integer 0 or a zero in another unit is an ordinary value. A value that cannot be read counts as
// not unknown, and ReportDataText then gives empty text for it.
bool IsUnknownQuantity(const TReportData& item) {
    if (item.Quantity.empty() || !item.HasValueRef()) {
        return false;
    }
    const std::string unit = InternalUnitLabel(item.Quantity);
    if (unit != "m" && unit != "MPa") {
        return false;
    }
    try {
        const TReportValue value = item.GetValue();
        const double* x = std::get_if<double>(&value);
        return x != nullptr && *x == 0.0;
    } catch (const ETavixError&) {
        return false;
    }
}

std::string ReportDataText(const TReportData& item, int tableId, int recordId,
                           const TCodeNameFunction& codeName) {
    // This text comes from the document instead of the item's value, so it is handled before the
    // check for a value reference, which would otherwise return empty text for an item that has
    // none.
    const bool flowPeriodType =
        (tableId == 0 && recordId == 10) || (tableId == 31 && recordId == 2);
    if (flowPeriodType) {
        return item.Document() ? item.Document()->FlowPeriodTypeText : std::string();
    }
    if (!item.HasValueRef()) {
        return {};
    }
    TReportValue value;
    try {
        value = item.GetValue();
    } catch (const ETavixError&) {
        return {};
    }
    // These table and record pairs hold codes that stand for names. WellTypeSettingNames picks its
    // section by the same five pairs, so a new coded item has to be added in both places. When no
    // name is found, the code falls through and is printed as a number.
    const bool coded = (tableId == 0 && (recordId == 3 || recordId == 9)) ||
                       (tableId == 21 && (recordId == 2 || recordId == 3)) ||
                       (tableId == 31 && recordId == 1);
    if (coded && codeName) {
        if (const std::optional<int> code = IntegerCode(value)) {
            if (std::optional<std::string> name = codeName(tableId, recordId, *code)) {
                return *name;
            }
        }
    }
    // A real is shown to six significant digits: the document keeps its reals to
    // the last bit (a pressure typed in psi is 30.0000068947591 MPa, a computed
    // gas property 0.00436161464452294), which no reader of a report wants.
    // A base parameter is shown in the report's unit system (the item's unit).
    if (const double* x = std::get_if<double>(&value); x && std::isfinite(*x)) {
        const double shown = item.Quantity.empty() ? *x : Show(item.Unit, *x).Value();
        char text[32];
        // With %.6g the two values above print as 30 and 0.00436161, and 1234567 prints as
        // 1.23457e+06. The result is far shorter than the 32 bytes, even with a sign and a
        // three-digit exponent.
        std::snprintf(text, sizeof text, "%.6g", shown);
        return text;
    }
    return ValueText(value);
}

TCodeNameFunction WellTypeSettingNames(std::string_view language) {
    auto ini = std::make_shared<const TIniFile>(Folders().ProgramFolder / "Config" / "language" /
                                                std::string(language) / "WellTypeSetting.ini");
    // The returned function shares ownership of the settings, so it stays usable after this call
    // ends and does not read the file again for each name. A code with no entry gives no name
    // rather than an empty one, which lets the caller print the number.
    return [ini](int tableId, int recordId, int code) -> std::optional<std::string> {
        const char* section = nullptr;
        if ((tableId == 0 && recordId == 3) || (tableId == 21 && recordId == 2)) {
            section = "WellSort";
        } else if ((tableId == 0 && recordId == 9) || (tableId == 31 && recordId == 1)) {
            section = "TestWellType";
        } else if (tableId == 21 && recordId == 3) {
            section = "LiqiudType";
        }
        if (!section) {
            return std::nullopt;
        }
        std::string name = ini->ReadString(section, std::to_string(code), "");
        return name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
    };
}

TReportSnapshot TakeReportSnapshot(const TCatalogue& catalogue, const TReportTables& tables,
                                   const TSnapshotOptions& options) {
    TReportSnapshot s;
    for (const TCatalogueNode* node : catalogue.Nodes()) {
        s.Nodes.push_back(
            {node->Level(), node->Checked, !node->Children.empty(), node->Caption, node->Index});
    }
    const auto& layout = TReportTables::Layout();
    // Both lists get a slot for every layout position, and each position fills at most the slot of
    // its own kind. One position thus addresses the same table in the layout and in the snapshot;
    // the other kind's slot, or that of an absent table, stays empty.
    s.ItemTables.resize(layout.size());
    s.RecordTables.resize(layout.size());
    for (size_t position = 0; position < layout.size(); ++position) {
        const int id = layout[position].Id;
        if (const TReportTable* table = tables.ItemTable(id);
            table && layout[position].Kind == TReportTables::TKind::Item) {
            TSnapshotItemTable& copy = s.ItemTables[position];
            copy.TableID = table->TableID;
            copy.Titles = table->Titles;
            const int tableId = ParseCatalogueId(table->TableID);
            const TCodeNameFunction codeName =
                options.CodeName ? options.CodeName : WellTypeSettingNames(options.Language);
            const std::string unknown = GetMessageText("message6109", options.Language);
            for (int i = 0; i < table->Count(); ++i) {
                const TReportData& item = table->GetItem(i);
                // A depth or pressure nobody entered is printed as unknown, never
                // as 0 m or 0 MPa.
                copy.Items.push_back(
                    {item.IsOut, item.HasValueRef(), item.Caption,
                     IsUnknownQuantity(item)
                         ? unknown
                         : ReportDataText(item, tableId, ParseCatalogueId(item.RecordID), codeName),
                     item.Symbol, item.RecordID});
            }
        }
        if (const TRecReportTable* table = tables.RecordTable(id);
            table && layout[position].Kind == TReportTables::TKind::Record) {
            TSnapshotRecordTable& copy = s.RecordTables[position];
            copy.ColumnTitles = table->ColumnTitles;
            copy.BandCaptions = table->BandCaptions;
            copy.ColumnBands = table->ColumnBands;
            for (int i = 0; i < table->Count(); ++i) {
                const TReportRecData& row = table->GetItem(i);
                TSnapshotRow r{row.IsOut, {}};
                for (int c = 0; c < row.ColCount(); ++c) {
                    r.Cells.push_back(row.Text(c));
                }
                copy.Rows.push_back(std::move(r));
            }
        }
    }
    for (int i = 0; i < tables.Pictures().Count(); ++i) {
        s.Pictures.push_back(tables.Pictures().GetItem(i));
    }
    for (int i = 0; i < tables.TestData().Count(); ++i) {
        s.TestData.push_back(tables.TestData().GetItem(i));
    }
    s.TestDataGrid = options.TestDataGrid;
    s.ReportKind = options.ReportKind;
    s.MultiWellWithTp = options.MultiWellWithTp;
    s.WithoutTestData = options.WithoutTestData;
    // A logo option that is left unset means the installed picture, whereas one set to an empty
    // path means no logo, since LogoBytes then gives no bytes.
    s.LogoBytes = LogoBytes(options.Logo ? *options.Logo : InstalledLogoFile());
    s.Texts = LoadExportTexts(options.Language);
    return s;
}

// Returns the sorted, distinct indexes of the times closest to the shown ones, with the first and
// last always among them. The times must ascend, because the search is binary; the shown ones may
// come in any order. With times 0, 1, 2, 10 and shown 1.4, 1.5, 7 the picks are 1, 1 and 3, so the
// result is 0, 1, 3. A tie, as for 1.5, goes to the earlier point.
std::vector<int> NearestTimeIndexes(const std::vector<double>& times,
                                    const std::vector<double>& shown) {
    const int n = static_cast<int>(times.size());
    std::vector<int> kept;
    if (n == 0) {
        return kept;
    }
    kept.push_back(0);
    kept.push_back(n - 1);
    for (const double t : shown) {
        // A NaN has no place in an ordered search, so values that are not finite are passed over.
        if (!std::isfinite(t)) {
            continue;
        }
        const auto at = std::lower_bound(times.begin(), times.end(), t);
        int i = static_cast<int>(at - times.begin());
        // A time beyond the last one gives i == n and steps back to the last point. That test must
        // stay first, because the second one reads times[i].
        if (i == n ||
            (i > 0 && t - times[static_cast<size_t>(i - 1)] <= times[static_cast<size_t>(i)] - t)) {
            --i;
        }
        kept.push_back(i);
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

namespace {

// The times of a record's points (from index 1), from 0.
std::vector<double> PointTimes(const TTestDataRecord& data) {
    // Index 0 is not a point, so the shorter of the two vectors less one is what can be read. Five
    // times, four values and a Count of 10 give three points, indexes 1 to 3. Empty vectors give
    // -1, which the next line raises to 0.
    const int held = static_cast<int>(std::min(data.Time.size(), data.Value.size())) - 1;
    const int n = std::max(0, std::min(data.Count, held));
    if (n == 0) {
        return {};
    }
    return {data.Time.begin() + 1, data.Time.begin() + 1 + n};
}

// The points of a record at the indexes (from 0), from index 1 again.
std::shared_ptr<const TTestDataRecord> KeptPoints(const TTestDataRecord& data,
                                                  const std::vector<int>& kept) {
    auto out = std::make_shared<TTestDataRecord>();
    // Fills index 0, which readers skip, so that the kept points start at 1 as in the source
    // record. The indexes passed in count from 0, hence the + 1 on each read.
    out->Time.push_back(0.0);
    out->Value.push_back(0.0);
    for (const int i : kept) {
        out->Time.push_back(data.Time[static_cast<size_t>(i) + 1]);
        out->Value.push_back(data.Value[static_cast<size_t>(i) + 1]);
    }
    out->Count = static_cast<int>(kept.size());
    return out;
}

} // namespace

// Asks the thinner which points of the pressure history are plotted and reduces the other tables
// to the same times. No result means there was nothing to go by: no history, no thinner, a thinner
// that declined, or no points. If every table is already small enough, the result is a snapshot
// with the same data, not an empty one.
std::optional<TReportSnapshot> ThinnedToPlottedPoints(const TReportSnapshot& snapshot,
                                                      const THistoryThinner& thin) {
    const int history = snapshot.FindTestDataIndex("6221");
    if (history < 0 || !thin) {
        return std::nullopt;
    }
    const TReportTestData& entry = snapshot.TestData[static_cast<size_t>(history)];
    if (!entry.Data || PointTimes(*entry.Data).empty()) {
        return std::nullopt;
    }
    TTestDataRecord shownPoints;
    if (!thin(*entry.Data, shownPoints)) {
        return std::nullopt;
    }
    std::vector<double> shown = PointTimes(shownPoints);
    if (shown.empty()) {
        return std::nullopt;
    }
    std::sort(shown.begin(), shown.end());
    TReportSnapshot s = snapshot;
    // The points each thinned table held before, by its table key.
    std::map<std::string, int> thinnedFrom;
    for (TReportTestData& e : s.TestData) {
        // Rate history keeps all its rows.
        if (!e.Data || e.Kind == TReportTestData::RateHistory) {
            continue;
        }
        const std::vector<double> times = PointTimes(*e.Data);
        const std::vector<int> kept = NearestTimeIndexes(times, shown);
        // The indexes are distinct, so equal counts mean that every point is kept. This also
        // passes over a record without points, where both counts are 0.
        if (kept.size() == times.size()) {
            continue;
        }
        thinnedFrom[e.TableKey] = static_cast<int>(times.size());
        // Pseudo-pressure is reduced with the indexes found for the data, which is valid only if
        // both hold the same number of points. Otherwise it stays as it is.
        if (e.PseudoPressure && PointTimes(*e.PseudoPressure).size() == times.size()) {
            e.PseudoPressure = KeptPoints(*e.PseudoPressure, kept);
        }
        e.Data = KeptPoints(*e.Data, kept);
    }
    // The current period's grid: its rows are the points of its data, else the
    // times of its time column.
    auto& grid = s.TestDataGrid;
    const size_t rows = grid.empty() ? 0 : grid.front().Values.size();
    if (rows > 0) {
        std::vector<double> times;
        // The period is looked up in the untouched snapshot, not in the copy: the loop above may
        // already have shortened its record in the copy, and its count would then no longer match
        // the grid's rows.
        const int period = snapshot.FindTestDataIndex("623");
        if (period >= 0 && snapshot.TestData[static_cast<size_t>(period)].Data &&
            PointTimes(*snapshot.TestData[static_cast<size_t>(period)].Data).size() == rows) {
            times = PointTimes(*snapshot.TestData[static_cast<size_t>(period)].Data);
        } else if (grid.size() > 1 && grid[1].Values.size() == rows) {
            for (const std::string& text : grid[1].Values) {
                times.push_back(std::strtod(text.c_str(), nullptr));
            }
        }
        const std::vector<int> kept = NearestTimeIndexes(times, shown);
        // If neither source gave times, the kept list is empty and smaller than the row count, so
        // without the first test the whole grid would be wiped.
        if (!times.empty() && kept.size() < rows) {
            for (TTestDataColumn& column : grid) {
                std::vector<std::string> values;
                for (const int i : kept) {
                    // A column shorter than the first one is padded with empty cells, so that all
                    // columns end with the same number of rows.
                    values.push_back(static_cast<size_t>(i) < column.Values.size()
                                         ? column.Values[static_cast<size_t>(i)]
                                         : std::string());
                }
                column.Values = std::move(values);
            }
            // The first column holds row numbers. If rows 1, 5 and 10 are kept, they are
            // renumbered 1, 2, 3 to leave no gaps.
            for (size_t r = 0; r < grid.front().Values.size(); ++r) {
                grid.front().Values[r] = std::to_string(r + 1);
            }
            thinnedFrom["623"] = static_cast<int>(rows);
        }
    }
    // The captions of the thinned tables say what they were thinned from.
    for (TSnapshotNode& node : s.Nodes) {
        const std::vector<std::string> parts = SplitCommaText(node.Index);
        const int id = ParseCatalogueId(parts.empty() ? node.Index : parts.front());
        std::string key;
        if (id == 623) {
            // The key is set directly, because the grid can be thinned even when no test data
            // entry carries the key "623".
            key = "623";
        } else if (id == 621 || id == 622 || id == 6221 || id == 6222) {
            const int at = s.FindTestDataIndex(node.Index);
            key = at >= 0 ? s.TestData[static_cast<size_t>(at)].TableKey : std::string();
        }
        // Nodes of other kinds reach this line with an empty key. The check for that stops them
        // from taking the count of a thinned table whose own key is empty.
        if (const auto from = thinnedFrom.find(key); !key.empty() && from != thinnedFrom.end()) {
            node.Caption +=
                s.Texts.ThinnedFrom + std::to_string(from->second) + s.Texts.ThinnedFromEnd;
        }
    }
    return s;
}

} // namespace tavix
