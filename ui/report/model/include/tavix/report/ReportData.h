#pragma once
// The report's data model: what a report is made of between the document and the
// Word exports. The report window fills it from the document and the templates,
// shows and edits it; both exports read it.
//
//   item             list               one item is
//   TReportData      TReportTable       a labelled value that lives in the document
//   TReportRecData   TRecReportTable    a row of a record table (neighbour wells, results ...)
//   TReportPicData   TPicDataList       a chart picture stored in the document
//   TReportTestData  TTestDataList      a test-data table (a series or a history)
//
// Lists own their items (TOwnedList: by position from 0, GetItem); items never
// own the document values they show. A value
// is bound by a stable key (table, row, field), resolved against the document at
// every read and write, never by an address into the document: a list the entry
// forms resize leaves a bound row reading its row by position afterwards, or
// nothing once the row is gone, and never a dangling address.

#include "tavix/core/ArrayTypes.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/OwnedList.h"
#include "tavix/word/Primitives.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavix {

class TBaseDataManager;
struct TChartPictureRecord;

// A value as the report reads and writes it: none, a text, an integer, a Boolean
// or a real.
using TReportValue = std::variant<std::monostate, std::string, int, bool, double>;

// How a value is read and written.
enum class TValueKind { Text, Integer, Boolean, Double, Variant };
// The kind of a report item's DataType: 1 and 5 text, 2 integer, 3 Boolean, 6
// real; every other number (4 included) a variant, kept as it is given.
TValueKind ValueKindOfDataType(int dataType);
// Value converted to kind. Texts convert to numbers in the stored form ("." as
// decimal separator; a text with a single "," and no "." is read with "," as it);
// a Boolean text is "True" or "False" in any case, or a number (non-zero is true);
// a real converts to an integer when it is integral. Reals are written in the
// shortest form of at most 15 significant digits (1500.0 -> "1500"), Booleans as
// "True" and "False". No value converts to the empty text and to no number.
// EConvertError when the value does not convert.
TReportValue ConvertValue(const TReportValue& value, TValueKind kind);
// The text of a value, as the data view shows it (no value, and a real that holds
// none (NaN): the empty text).
std::string ValueText(const TReportValue& value);

// The document tables a report value is bound to, by the document's table names.
enum class TDocTable : uint8_t {
    None,
    // Single rows: the field is the column name.
    WellBaseInfo,   // WellBaseInfoTable (WellName, WellType, LiquidType, WellSort ...)
    TestInfos,      // TestInfosTable (TestWellType, TestDate, StartTime, Cs_Company ...)
    Others,         // OthersDataTable (ReportID, Block, JsDate ... Intention, AdviceMemo)
    InstrumentInfo, // InstrumentInfoTable (Yq_Name ... Yq_Wdjd)
    GasBuildup,  // GasBuildupTable: mole fractions C1, C2, C3, iC4, nC4, iC5, nC5, C6, C7, N2, H2S,
                 // CO2
    BaseParam,   // a base parameter's value: the field is its code ("1.20")
    ReportTexts, // texts the report window keeps for the document (TReportDocument)
    // Lists: the row is the element's position from 0, the field its column name.
    OnWellInfo,
    LJProduceInfo,
    ProduceInfo1,
    ProduceInfo2,
    ProduceInfo3,
    Course,
    YYMCsData,
    OilAndWater,
    OilAndGas,
    GasAndWater,
    LayerInfoOil,
    LayerInfoGas,
    LYLWTD,
    GJQLYLW,
    JYJWTD,
    GJJYJW,
};
// The document's name of the table ("On_WellInfoTable" ...); "" for None.
std::string_view DocTableName(TDocTable table);

// A stable key of one document value.
struct TDocKey {
    TDocTable Table = TDocTable::None;
    int Row = -1; // the element of a list; -1 for the single-row tables
    std::string Field;
    bool operator==(const TDocKey&) const = default;
};

// What report items are bound to: the open document's base data, when there is
// one, and the three texts the report window keeps for the document. The window
// owns it for its whole life and points it at the document it shows.
class TReportDocument {
public:
    explicit TReportDocument(TBaseDataManager* base = nullptr) : Base_(base) {}

    TBaseDataManager* Base() const { return Base_; }
    void SetBase(TBaseDataManager* base) { Base_ = base; }

    // The identity of the document for kept values (ReportDocumentKey of its file);
    // empty while it has none: no kept value is then taken or kept.
    std::string DocumentKey;
    // ReportTexts fields "SoftwareText", "FlowPeriodTypeText", "ModelDisplayName".
    std::string SoftwareText = "tavix4.5";
    std::string FlowPeriodTypeText;
    std::string ModelDisplayName;

    // Whether the key names a value now (a document is there, the row exists, the
    // field is one of the table's).
    bool Exists(const TDocKey& key) const;
    // The value the key names, read now in its own kind; none when it names nothing.
    TReportValue Read(const TDocKey& key) const;
    // Stores the value, converted to the field's own kind; false (nothing stored)
    // when the key names nothing. EConvertError when the value does not convert;
    // the document value is then unchanged.
    bool Write(const TDocKey& key, const TReportValue& value);

private:
    TBaseDataManager* Base_;
};

// The identity of a document file for kept values: its absolute, normalised path.
std::string ReportDocumentKey(const std::string& documentFile);

// One labelled value of an item or memo table.
class TReportData {
public:
    explicit TReportData(int dataType) : DataType_(dataType) {}

    bool IsOut = true;
    std::string Caption;
    std::string Symbol;
    bool EnableEdit = true;
    std::string RecordID; // id of the template record the item was made from
    std::string EditType; // "tp_string", "tp_float", "tp_date", "tp_down", "tp_down_none"
    int DataFlag = 0;     // 0 black, 1 red (the document's own value), 2 blue (a kept value)
    // The key of the item's line in its saved-state section; empty: its position
    // in the table. A table whose rows differ from the positions saved before
    // (the fluid properties) keeps each row under the position it was saved at.
    std::string StateKey;
    // The parameter code whose unit the value is shown in (a base parameter's own
    // code); empty for a value without a quantity (a name, a date, a mole fraction).
    std::string Quantity;
    // The unit the value is shown in: the entry of Quantity in the report's unit
    // system (the value stays in the internal unit). Its label, when it has one,
    // is the item's Symbol.
    TParamUnitRecord Unit;

    int DataType() const { return DataType_; }

    // The bound value (the item's ValueRef).
    void Bind(TReportDocument* document, TDocKey key);
    void Unbind();
    bool HasValueRef() const { return Document_ != nullptr && Key_.Table != TDocTable::None; }
    const TDocKey& ValueKey() const { return Key_; }
    TReportDocument* Document() const { return Document_; }

    // The bound value converted by DataType; none without a binding or when the
    // key names nothing now. EConvertError when the value does not convert.
    TReportValue GetValue() const;
    // Converts by DataType and stores through the binding; nothing without one.
    // EConvertError when the value does not convert (the document keeps its value).
    void SetValue(const TReportValue& value);
    // ValueText of GetValue.
    std::string GetText() const;

private:
    int DataType_;
    TReportDocument* Document_ = nullptr;
    TDocKey Key_;
};

// An item or memo table.
class TReportTable : public TOwnedList<TReportData> {
public:
    bool IsOut = false;
    std::string TableID; // the catalogue id as text
    std::vector<std::string> Titles;
    void SetTitles(const std::vector<std::string>& titles) { Titles = titles; }
    // The first item of the record id, or nullptr.
    TReportData* FindRecord(std::string_view recordId) const;
};

// Where a record row's cell reads and writes its text.
struct TCellRef {
    enum class TKind { None, Own, Document };
    TKind Kind = TKind::None;
    int OwnCell = -1;                    // Own: the row's own cell it shows
    TReportDocument* Document = nullptr; // Document: the document text it shows
    TDocKey Key;
};

// One row of a record table; the export writes it as a table row.
class TReportRecData : public word::IReportRow {
public:
    explicit TReportRecData(int colCount)
        : Cells(static_cast<size_t>(colCount < 0 ? 0 : colCount)), Refs_(Cells.size()) {}

    bool IsOut = false;
    std::string Key; // the row's position as text, as the window builds the table
    int Order = 99;  // sort key within the table
    // The key under which the row's output flag is saved (a result row: the
    // parameter's code, or the method and the code, "81_17.3"); empty for rows
    // saved by position.
    std::string StateKey;
    std::vector<std::string> Cells; // the row's own texts, ColCount of them

    int ColCount() const { return static_cast<int>(Cells.size()); }

    // The cell shows its own text at `cell`, or a document text.
    void RefOwnCell(int column, int cell);
    void RefOwnCell(int column) { RefOwnCell(column, column); }
    void RefDocument(int column, TReportDocument* document, TDocKey key);
    void ClearRef(int column);
    const TCellRef& Ref(int column) const { return Refs_.at(static_cast<size_t>(column)); }
    bool HasRef(int column) const { return Ref(column).Kind != TCellRef::TKind::None; }

    // The text the cell shows: through its reference when it has one (empty when
    // the document no longer holds the value), else its own text.
    std::string Text(int column) const;
    // An edit of the cell: through its reference when it has one, else into the
    // own text. False when the reference names nothing now.
    bool SetText(int column, const std::string& text);
    // The row search's match: the referenced text equals text, or else the own
    // text at the column does (exact, case-sensitive).
    bool CellMatches(int column, std::string_view text) const;

    // The export's view of the row.
    int CellCount() const override { return ColCount(); }
    std::string CellText(int index) const override { return Text(index); }

private:
    std::vector<TCellRef> Refs_;
};

// A record table: rows kept in ascending Order.
class TRecReportTable : public TOwnedList<TReportRecData> {
public:
    bool IsOut = false;
    std::string TableID;
    std::vector<std::string> BandCaptions;
    std::vector<std::string> ColumnTitles;
    std::vector<std::string> ColumnBands; // per column, the index of its band as text

    void SetBandCaptions(const std::vector<std::string>& list) { BandCaptions = list; }
    void SetColumnTitles(const std::vector<std::string>& list) { ColumnTitles = list; }
    void SetColumnBands(const std::vector<std::string>& list) { ColumnBands = list; }

    // Inserts the row before the first row of a greater Order (rows of equal Order
    // keep the order of their adding) and returns its position.
    int Add(std::unique_ptr<TReportRecData> row);
    // The first row whose cell at column matches text (CellMatches), or -1. A row
    // without that column does not match.
    int IndexOf(int column, std::string_view text) const;
};

// One chart picture stored in the document.
struct TReportPicData {
    bool IsOut = false;
    int ChartTypeId = 0;
    int CoorTypeId = 0;
    int AnalMethTypeId = -1;
    std::string ChartName; // the chart's class name ("TBDSTChart")
    std::string ChartTitle;
    std::vector<uint8_t> Picture; // the picture's bytes as stored

    // CoorTypeId + "," + AnalMethTypeId + "," + ChartName ("0,3,TBDSTChart").
    std::string PictureKey() const;
};

class TPicDataList : public TOwnedList<TReportPicData> {
public:
    // Replaces the list by one item per stored picture, in the stored order.
    void Assign(const std::vector<TChartPictureRecord>& pictures);
    // Each listed picture takes the bytes of the stored picture of its chart,
    // coordinate, method and title (a match accepted again files it anew); the
    // list, its order and its ticks stay as they are.
    void Refresh(const std::vector<TChartPictureRecord>& pictures);
};

// One test-data table that the report can print.
struct TReportTestData {
    enum : int { Imported = 0, PressureHistory = 62201, RateHistory = 62202, CurrentPeriod = 2006 };
    bool IsOut = false;
    std::string
        TableKey; // "TestTable<n>", "PressHistoryDataTable", "Ex_FlowRateHistoryDataTable", "623"
    std::string XTitle;     // title of the time column
    std::string YTitle;     // title of the value column
    std::string SourceFile; // the imported file (empty for the histories)
    // The points (from index 1), a copy the item shares with whoever made it, so
    // that a later change of the document's arrays leaves it whole; none at creation.
    std::shared_ptr<const TTestDataRecord> Data;
    int Kind = Imported;
    // The unit the values are written in (the points stay in the internal one).
    TParamUnitRecord Unit;
    // A gas analysed on pseudo-pressure: the points' pseudo-pressures (the values
    // are then the pressures they stand for), shown in a column of their own
    // under PseudoTitle, in Unit too (a normalised pseudo-pressure is a
    // pressure); none otherwise.
    std::shared_ptr<const TTestDataRecord> PseudoPressure;
    std::string PseudoTitle;
};

class TTestDataList : public TOwnedList<TReportTestData> {};

// The report window's tables, made in this order so that the exports can find a
// table by its position:
//   0 item 0 (cover)     8 record 25    16 record 344   24 memo 5
//   1 memo 1             9 record 26    17 record 345   25 the pictures
//   2 item 21           10 item 31      18 record 35    26 the test data
//   3 record 22         11 item 32      19 memo 41      27 record 6157
//   4 item 231          12 record 33    20 memo 42      28 record 6161
//   5 record 232        13 item 341     21 memo 43      29 record 6175
//   6 record 233        14 record 342   22 record 44    30 record 6182
//   7 item 24           15 record 343   23 record 45    31 record 6193
//  32 record 6158        33 record 6159      34 record 6160
class TReportTables {
public:
    enum class TKind { Item, Record, Pictures, TestData };
    struct TSlot {
        TKind Kind;
        int Id; // the catalogue id; -1 for the pictures and the test data
    };
    static constexpr int kCount = 35;
    static const std::array<TSlot, kCount>& Layout();
    // The position of the table of a catalogue id, or -1.
    static int PositionOf(int id);

    TReportTables();
    TReportTables(const TReportTables&) = delete;
    TReportTables& operator=(const TReportTables&) = delete;

    // The item or memo table, or the record table, of a catalogue id; nullptr when
    // the id has no table of that kind.
    TReportTable* ItemTable(int id);
    const TReportTable* ItemTable(int id) const;
    TRecReportTable* RecordTable(int id);
    const TRecReportTable* RecordTable(int id) const;
    TPicDataList& Pictures() { return Pictures_; }
    const TPicDataList& Pictures() const { return Pictures_; }
    TTestDataList& TestData() { return TestData_; }
    const TTestDataList& TestData() const { return TestData_; }

    // Empties every item, memo and record table and clears its output flag (the
    // pictures and the test data keep theirs).
    void ClearAll();

private:
    std::vector<std::unique_ptr<TReportTable>> ItemTables_;   // by position
    std::vector<std::unique_ptr<TRecReportTable>> RecTables_; // by position
    TPicDataList Pictures_;
    TTestDataList TestData_;
};

// The decimals that show the values of a record (from index 1, in the unit
// they are shown in) to the smallest step between two of them, the gauge's
// resolution, from 4 to 6: an observation well's changes of a few kPa keep their
// digits, a record read to 0.1 kPa prints as before.
int RecordDecimals(const TaryDouble& values, int count);

} // namespace tavix
