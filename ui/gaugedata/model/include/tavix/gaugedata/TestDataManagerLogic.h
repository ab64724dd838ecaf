#pragma once
// The test-data manager window without its widgets: the document's test data
// sets grouped by the source file they were imported from (the source tree),
// the sets chosen for the analysis (the loaded set, the `Selected` column of
// the directory), and the commands on them: load and remove, copy a source,
// delete sets, export sets to a text file, the test date and start time, and
// the hand-over to pre-processing.
//
// Loading and removing change the document at once (the directory's flags);
// copies are kept in memory until the document is saved; deletions drop the
// table and its directory row at once. The document is marked modified only
// when something changed. A set in the loaded set is never deleted, and the
// saved mid-depth correction and gradient states go only with the sets (and
// sources) that were deleted.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class IReceptionPrompt;
class TDocumentSession;

// One data set as a node shows it (the nine columns of the trees).
struct TManagerDataSet {
    std::string KindName;   // data kind name
    int KindId = 0;         // data kind
    std::string SourceFile; // the file it was imported from
    std::string TableName;  // "TestTable<n>"
    std::string UnitLabel;  // unit of the values in the current unit system
    double UnitFactor = 1;  // shown value = stored value x factor
    std::string TimeLabel;
    double TimeFactor = 1;
    std::string ParamCode; // "32.2" pressure, "32.3" .. "32.6" rates ...
    bool Selected = false; // in the loaded set
};

// A source file and its data sets in list order.
struct TManagerSource {
    std::string Name;
    std::vector<TManagerDataSet> DataSets;
};

// A node of the source tree: a source (no table name) or one of its data sets.
struct TManagerNode {
    std::string Source;
    std::string TableName;
    bool IsSource() const { return TableName.empty(); }
    bool operator==(const TManagerNode&) const = default;
};

enum class TManagerFocus { None, SourceTree, LoadedTree };

// The trees as the buttons are decided: which tree has the focus, the focused
// node of the source tree and its selected nodes.
struct TManagerSelection {
    TManagerFocus Focus = TManagerFocus::None;
    std::optional<TManagerNode> Focused;
    std::vector<TManagerNode> Selected;
};

// The enabled state of each button; an empty entry leaves the button as it is.
struct TManagerButtons {
    std::optional<bool> Load, Edit, Copy, Delete, Export, Draw;
    bool operator==(const TManagerButtons&) const = default;
};

// What going on to pre-processing did.
enum class TGoOnResult {
    Nothing, // no data set is loaded
    Refused, // no pressure set is loaded (message333); the window stays open
    Proceed, // the analysis state is reset; the window closes and pre-processing opens
};

struct TCalendarDate {
    int Year = 0, Month = 0, Day = 0;
    bool operator==(const TCalendarDate&) const = default;
};
struct TClockTime {
    int Hour = 0, Minute = 0, Second = 0;
    bool operator==(const TClockTime&) const = default;
};
// The stored forms: the test date "yyyy/MM/dd" and the start time "HH:mm:ss".
// Dates are read with "/", "-" or "." between year, month and day; times as
// H:MM or H:MM:SS. Nothing for a text that is not a valid date or time.
std::optional<TCalendarDate> ReadTestDate(std::string_view text);
std::optional<TClockTime> ReadStartTime(std::string_view text);
std::string TestDateText(const TCalendarDate& date);
std::string StartTimeText(const TClockTime& time);

class TTestDataManagerLogic {
public:
    // Session may be null (the window then shows nothing). Language and
    // UnitSystem name the texts and the units of the nodes.
    TTestDataManagerLogic(TDocumentSession* session, IReceptionPrompt& prompt, std::string language,
                          std::string unitSystem);

    // Showing: the trees are rebuilt and the loaded rate sets recorded, so that
    // going on can tell whether they changed while the window was open.
    void Show();
    // The list reloaded from the document ("system" rows left out) in the
    // window's language and unit system.
    void RefreshTrees();

    const std::vector<TManagerSource>& Sources() const { return Sources_; }
    // The loaded set in list order.
    std::vector<TManagerDataSet> LoadedSets() const;
    const std::set<std::string>& LoadedRateTables() const { return LoadedRateTables_; }

    TManagerButtons Buttons(const TManagerSelection& selection) const;

    // ---- Commands on the source tree
    // Loads the selected data sets in selection order, stopping at the first one
    // already loaded (those before it stay loaded); source nodes are passed over.
    void Load(const std::vector<TManagerNode>& selected);
    void LoadAll();
    // Removes data sets from the loaded set; Remove records the last one that
    // holds stored rows as the document's previous table.
    void Remove(const std::vector<std::string>& tableNames);
    void RemoveAll();
    // The source to correct in the data reception window: the first selected
    // node when it is a source with data sets.
    std::optional<std::string> EditSource(const std::vector<TManagerNode>& selected) const;
    // Asks message332, then copies the one selected source under its name
    // followed by "^" (another "^" while that name is taken). A failed copy is
    // said and leaves nothing of the copy behind. True when copied.
    bool Copy(const std::vector<TManagerNode>& selected);
    // Asks message366, then deletes by the level of the focused node: every data
    // set of the first selected source, or every selected data set. A loaded set
    // is refused (message367) and kept with its saved states. True when
    // something was deleted.
    bool Delete(const TManagerSelection& selection);
    // Writes the selected data sets as columns of a text file: the time of the
    // first set and one column per set, P + 1 lines for P points of the first.
    // A failure is said and false returned.
    bool Export(const std::vector<TManagerNode>& selected, const std::filesystem::path& fileName);

    // The pressure data sets among the selected nodes (a source node gives its
    // pressure sets), in tree order, each once.
    std::vector<TManagerDataSet> PressureSets(const std::vector<TManagerNode>& selected) const;
    // "压力合并": the pressure data sets merged in the order given (table names)
    // into one new pressure set of the source "压力合并" ("^" added while the name
    // is taken). Each set gives the samples that lie outside the time spans of
    // the sets before it in the order: where times overlap, the earlier set of
    // the order is kept, and the message says how many samples of which sets
    // were left out over which times. Fewer than two sets, or one that is not a
    // pressure set, are refused with a message and change nothing. The new
    // table's name, or nothing.
    std::optional<std::string> Combine(const std::vector<std::string>& orderedTables);

    // ---- Test date and start time
    // The pickers' values from the stored test date and start time; the older
    // combined form (date, "*", time) is split and stored again split. A text
    // that does not read leaves the rest as given.
    void ReadStoredDate(TCalendarDate& date, TClockTime& time);
    // Going on to pre-processing with the pickers' values.
    TGoOnResult GoOn(const TCalendarDate& date, const TClockTime& time);

private:
    enum class TDeleted { Yes, Loaded, Failed };
    std::string Msg(std::string_view key) const;
    bool SetDataSetSelected(const std::string& tableName, bool selected);
    TDeleted DeleteDataSet(const std::string& tableName, std::vector<std::string>& failures);
    std::set<std::string> RateTables() const;

    TDocumentSession* Session_;
    IReceptionPrompt& Prompt_;
    std::string Language_;
    std::string UnitSystem_;
    std::vector<TManagerSource> Sources_;
    // The loaded rate sets ("32.3" to "32.6") when the window was last shown.
    std::set<std::string> LoadedRateTables_;
};

} // namespace tavix
