// Linked auxiliary tables, single-row settings, time series and the test-data
// cache, chart notes and flow bands. Tables that share a form share one routine,
// driven by the table's descriptor.

#include "FileInternals.h"
#include "Schema.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Table.h"

namespace tavix {

using namespace docfile;
using tinydb::TField;
using tinydb::TTinyTable;

namespace {

// A list table: one text member per column, a link column in a parent row.
template <class R>
struct TListTable {
    // Name is more than a label: SchemaOf looks the layout up by it, OpenTable opens the table by
    // it, and SetLink receives it as the link's value.
    const char* Name;
    const char* LinkParent;
    // Held separately because it cannot be derived from Name: YYMCsDataTable is linked through
    // YMCsData_Tbl, and OilAndWaterTable, OilAndGasTable and GasAndWaterTable all use Xdstlqx_Tbl.
    const char* LinkColumn;
    // Member i is paired with column i of the table's schema by position alone. The list may not
    // be longer than the schema's column list, because the loops index the schema with this list's
    // size.
    std::vector<std::string R::*> Members; // in column order
};

// The table rebuilt with the current layout and `count` rows, row i's columns
// set by setRow(t, i).
void WriteRows(TTinydbTavixFile& f, const TSchema& s, size_t count,
               const std::function<void(TTinyTable&, size_t)>& setRow) {
    // The rows are appended inside the ReplaceTable callback, so they go into the newly laid out
    // table rather than being added to the old rows. With a count of 0 the callback appends
    // nothing and the table ends up empty but in the current layout.
    f.ReplaceTable(s, [&](TTinyTable& t) {
        for (size_t i = 0; i < count; ++i)
            AppendRow(t, [&] { setRow(t, i); });
    });
}

// Reads through a cursor that the caller has already opened on the table. Cells are fetched by
// column name, so the physical column order of an older table does not matter; only the pairing of
// members with schema columns does.
template <class R>
std::vector<R> ReadListRows(TTinyTable& t, const TSchema& s, const TListTable<R>& d) {
    std::vector<R> rows;
    ForEachRow(t, [&] {
        // A fresh record for each row keeps one row's texts from carrying over into the next. The
        // braces also value-initialise members that the descriptor does not list.
        R r{};
        for (size_t i = 0; i < d.Members.size(); ++i)
            r.*(d.Members[i]) = GetText(t, s.Columns[i].Name);
        rows.push_back(std::move(r));
    });
    return rows;
}

// Replaces the whole table and then sets the parent's link. Nothing is merged with stored rows, so
// callers pass the complete list; an empty list empties the table and still sets the link.
template <class R>
void WriteList(TTinydbTavixFile& f, const TListTable<R>& d, const std::vector<R>& rows) {
    const TSchema& s = SchemaOf(d.Name);
    WriteRows(f, s, rows.size(), [&](TTinyTable& t, size_t row) {
        // Uses the same index pairing as ReadListRows, which is what makes a write followed by a
        // read return each text to the member it came from.
        for (size_t i = 0; i < d.Members.size(); ++i)
            SetText(t, s.Columns[i].Name, rows[row].*(d.Members[i]));
    });
    // The link is set after the rebuild, so an exception while the rows are being written leaves
    // this call before the link is touched.
    f.SetLink(d.LinkParent, d.LinkColumn, d.Name);
}

// Reads the table; a table of an older layout (the layer tables before Gd) is
// brought to the current one with the rows it holds.
template <class R>
void ReadList(TTinydbTavixFile& f, const TListTable<R>& d, std::vector<R>& out) {
    const TSchema& s = SchemaOf(d.Name);
    // A missing table leaves the caller's list as it was, whereas an existing table without rows
    // replaces it with an empty list. Callers that need a clean result for both cases must clear
    // the list first.
    if (!f.OpenTable(d.Name))
        return;
    // The rows must be in memory before WriteList runs, since WriteList replaces the very table
    // that the cursor is reading.
    std::vector<R> rows = ReadListRows(f.Cursor(), s, d);
    // A read can therefore modify the document: a table with an outdated layout is rewritten, and
    // its parent link is set again, as part of loading it.
    if (!f.LayoutIsCurrent(s))
        WriteList(f, d, rows);
    // Handed over last, so an exception during the layout update leaves the caller's list
    // unchanged.
    out = std::move(rows);
}

// The order of the members in this and the following descriptors is part of the storage format.
// Swapping two entries would still compile, as all are texts, but would exchange the contents of
// two columns on both reading and writing. A new column needs its member added at the same
// position as in the schema.
const TListTable<TOn_WellInfoRecord> kOnWell{
    "On_WellInfoTable",
    "WellBaseInfoTable",
    "On_WellInfo_Tbl",
    {&TOn_WellInfoRecord::WellName, &TOn_WellInfoRecord::X_Pos, &TOn_WellInfoRecord::Y_Pos,
     &TOn_WellInfoRecord::Q_Pos, &TOn_WellInfoRecord::Tp_Pos}};
// This descriptor and the next two name the same parent and link column, so writing any of the
// three tables calls SetLink on that one column with a different table name.
const TListTable<TOilAndWaterRecord> kOilWater{
    "OilAndWaterTable",
    "WellBaseInfoTable",
    "Xdstlqx_Tbl",
    {&TOilAndWaterRecord::Sw, &TOilAndWaterRecord::Krw, &TOilAndWaterRecord::Kro}};
const TListTable<TOilAndGasRecord> kOilGas{
    "OilAndGasTable",
    "WellBaseInfoTable",
    "Xdstlqx_Tbl",
    {&TOilAndGasRecord::Sg, &TOilAndGasRecord::Krg, &TOilAndGasRecord::Kro}};
const TListTable<TGasAndWaterRecord> kGasWater{
    "GasAndWaterTable",
    "WellBaseInfoTable",
    "Xdstlqx_Tbl",
    {&TGasAndWaterRecord::Sg, &TGasAndWaterRecord::Krg, &TGasAndWaterRecord::Krw}};
// Differs from the gas layer descriptor in the table name and in the eleventh member, Hybhd here
// and Hqbhd there. Both use the link column LayerInfo_Tbl. A column added to one table is not
// added to the other.
const TListTable<TLayerInfo_OilRecord> kLayerOil{
    "LayerInfo_OilTable",
    "WellBaseInfoTable",
    "LayerInfo_Tbl",
    {&TLayerInfo_OilRecord::LayerName, &TLayerInfo_OilRecord::LayerNo, &TLayerInfo_OilRecord::Skjd,
     &TLayerInfo_OilRecord::Yxhd, &TLayerInfo_OilRecord::Skhd, &TLayerInfo_OilRecord::Dcstl,
     &TLayerInfo_OilRecord::Kxd, &TLayerInfo_OilRecord::Zhysxs, &TLayerInfo_OilRecord::Bpyz,
     &TLayerInfo_OilRecord::Ytnd, &TLayerInfo_OilRecord::Hybhd, &TLayerInfo_OilRecord::Result,
     &TLayerInfo_OilRecord::Czll, &TLayerInfo_OilRecord::Gd}};
const TListTable<TLayerInfo_GasRecord> kLayerGas{
    "LayerInfo_GasTable",
    "WellBaseInfoTable",
    "LayerInfo_Tbl",
    {&TLayerInfo_GasRecord::LayerName, &TLayerInfo_GasRecord::LayerNo, &TLayerInfo_GasRecord::Skjd,
     &TLayerInfo_GasRecord::Yxhd, &TLayerInfo_GasRecord::Skhd, &TLayerInfo_GasRecord::Dcstl,
     &TLayerInfo_GasRecord::Kxd, &TLayerInfo_GasRecord::Zhysxs, &TLayerInfo_GasRecord::Bpyz,
     &TLayerInfo_GasRecord::Ytnd, &TLayerInfo_GasRecord::Hqbhd, &TLayerInfo_GasRecord::Result,
     &TLayerInfo_GasRecord::Czll, &TLayerInfo_GasRecord::Gd}};
// The three ProduceInfo tables share a link column but not a column set: this one has eight
// members, the second five and the third seven. Rows of one therefore cannot be written through
// another's descriptor.
const TListTable<TProduceInfo_1_Record> kProduce1{
    "ProduceInfo_1Table",
    "WellBaseInfoTable",
    "ProduceInfo_Tbl",
    {&TProduceInfo_1_Record::No, &TProduceInfo_1_Record::Time, &TProduceInfo_1_Record::Jdyl,
     &TProduceInfo_1_Record::Cyl, &TProduceInfo_1_Record::Cql, &TProduceInfo_1_Record::Cyol,
     &TProduceInfo_1_Record::Csl, &TProduceInfo_1_Record::LdqType}};
const TListTable<TProduceInfo_2_Record> kProduce2{
    "ProduceInfo_2Table",
    "WellBaseInfoTable",
    "ProduceInfo_Tbl",
    {&TProduceInfo_2_Record::No, &TProduceInfo_2_Record::Time, &TProduceInfo_2_Record::Jdyl,
     &TProduceInfo_2_Record::Zsl, &TProduceInfo_2_Record::LdqType}};
const TListTable<TProduceInfo_3_Record> kProduce3{
    "ProduceInfo_3Table",
    "WellBaseInfoTable",
    "ProduceInfo_Tbl",
    {&TProduceInfo_3_Record::No, &TProduceInfo_3_Record::Time, &TProduceInfo_3_Record::Jdyl,
     &TProduceInfo_3_Record::Cql, &TProduceInfo_3_Record::Cyol, &TProduceInfo_3_Record::Csl,
     &TProduceInfo_3_Record::LdqType}};
const TListTable<TLJ_ProduceInfoRecord> kLJ{
    "LJ_ProduceInfoTable",
    "WellBaseInfoTable",
    "LJ_ProduceInfo_Tbl",
    {&TLJ_ProduceInfoRecord::LWellName, &TLJ_ProduceInfoRecord::No, &TLJ_ProduceInfoRecord::Time,
     &TLJ_ProduceInfoRecord::Pression, &TLJ_ProduceInfoRecord::Flux}};
// From here on the parent is TestInfosTable instead of WellBaseInfoTable, so these lists are
// linked to a test row and not to the well row.
const TListTable<TCourseRecord> kCourse{
    "CourseTable",
    "TestInfosTable",
    "Course_Tbl",
    {&TCourseRecord::Date, &TCourseRecord::Time, &TCourseRecord::Infomation}};
const TListTable<TLYLWTDRecord> kLYLWTD{"LYLWTDTable",
                                        "TestInfosTable",
                                        "LYLWTD_Tbl",
                                        {&TLYLWTDRecord::Depth, &TLYLWTDRecord::Pression,
                                         &TLYLWTDRecord::LyTd, &TLYLWTDRecord::Temperature,
                                         &TLYLWTDRecord::LwTd}};
const TListTable<TGJQLYLWRecord> kGJQLYLW{"GJQLYLWTable",
                                          "TestInfosTable",
                                          "GJQLYLW_Tbl",
                                          {&TGJQLYLWRecord::Date, &TGJQLYLWRecord::Name,
                                           &TGJQLYLWRecord::Depth, &TGJQLYLWRecord::LPression,
                                           &TGJQLYLWRecord::LTemperature}};
const TListTable<TJYJWTDRecord> kJYJWTD{"JYJWTDTable",
                                        "TestInfosTable",
                                        "JYJWTD_Tbl",
                                        {&TJYJWTDRecord::Depth, &TJYJWTDRecord::Pression,
                                         &TJYJWTDRecord::LyTd, &TJYJWTDRecord::Temperature,
                                         &TJYJWTDRecord::LwTd}};
const TListTable<TGJJYJWRecord> kGJJYJW{"GJJYJWTable",
                                        "TestInfosTable",
                                        "GJJYJW_Tbl",
                                        {&TGJJYJWRecord::Date, &TGJJYJWRecord::Name,
                                         &TGJJYJWRecord::Depth, &TGJJYJWRecord::LPression,
                                         &TGJJYJWRecord::LTemperature}};
const TListTable<TYYMCsDataRecord> kYYMCs{
    "YYMCsDataTable",
    "TestInfosTable",
    "YMCsData_Tbl",
    {&TYYMCsDataRecord::Date, &TYYMCsDataRecord::Time, &TYYMCsDataRecord::LjTime,
     &TYYMCsDataRecord::Kind, &TYYMCsDataRecord::YmDepth, &TYYMCsDataRecord::T_Pression}};

// Single-row records bound column by column.
const std::vector<TBind<TGasBuildupRecord>>& GasBinds() {
    using R = TGasBuildupRecord;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Each pair names its column, so unlike the list descriptors no position in the
    // schema is assumed here.
    static const std::vector<TBind<R>> b = {{"C1", &R::C1},   {"C2", &R::C2},   {"C3", &R::C3},
                                            {"iC4", &R::iC4}, {"nC4", &R::nC4}, {"iC5", &R::iC5},
                                            {"nC5", &R::nC5}, {"C6", &R::C6},   {"C7", &R::C7},
                                            {"N2", &R::N2},   {"H2S", &R::H2S}, {"CO2", &R::CO2}};
    return b;
}
const std::vector<TBind<TInstrumentInfoRecord>>& InstrumentBinds() {
    using R = TInstrumentInfoRecord;
    static const std::vector<TBind<R>> b = {{"Yq_Name", &R::Yq_Name}, {"Yq_Type", &R::Yq_Type},
                                            {"Yq_Num", &R::Yq_Num},   {"Yq_Sccj", &R::Yq_Sccj},
                                            {"Yq_Yllc", &R::Yq_Yllc}, {"Yq_Yljd", &R::Yq_Yljd},
                                            {"Yq_Wdlc", &R::Yq_Wdlc}, {"Yq_Wdjd", &R::Yq_Wdjd}};
    return b;
}
const std::vector<TBind<TOthersRecord>>& OthersBinds() {
    using R = TOthersRecord;
    static const std::vector<TBind<R>> b = {
        {"ReportID", &R::ReportID},    {"WellCode", &R::WellCode}, {"WellSort", &R::WellSort},
        {"Block", &R::Block},          {"JsDate", &R::JsDate},     {"JsRen", &R::JsRen},
        {"JdRen", &R::JdRen},          {"ShRen", &R::ShRen},       {"SdRen", &R::SdRen},
        {"JsDanwei", &R::JsDanwei},    {"SgDanwei", &R::SgDanwei}, {"Intention", &R::Intention},
        {"Explain", &R::Explain},      {"FlowType", &R::FlowType}, {"ModelType", &R::ModelType},
        {"AdviceMemo", &R::AdviceMemo}};
    return b;
}
const std::vector<TBind<TSuctionParamRecord>>& SuctionBinds() {
    using R = TSuctionParamRecord;
    static const std::vector<TBind<R>> b = {{"IsBool", &R::IsBool},
                                            {"Press", &R::Press},
                                            {"ChckBxYc", &R::ChckBxYc},
                                            {"CmbxDs", &R::CmbxDs}};
    return b;
}
// These pairs serve the table stored as CreateTMIParamDataTable. The leading Create belongs to the
// stored name, so shortening it would make existing documents appear to lack the table.
const std::vector<TBind<TMicroInjectionRecord>>& TMIBinds() {
    using R = TMicroInjectionRecord;
    static const std::vector<TBind<R>> b = {
        {"V", &R::V},         {"tp", &R::tp},       {"h", &R::h},           {"hf", &R::hf},
        {"n", &R::n},         {"v1", &R::v1},       {"E", &R::E},           {"a", &R::a},
        {"Ka", &R::Ka},       {"alpha", &R::alpha}, {"fmodel", &R::fmodel}, {"Gc", &R::Gc},
        {"fBool", &R::fBool}, {"y", &R::y},         {"pstar", &R::pstar}};
    return b;
}
const std::vector<TBind<TSlopeRecord>>& SlopeBinds() {
    using R = TSlopeRecord;
    static const std::vector<TBind<R>> b = {{"LtStart", &R::LtStart},   {"LtEnd", &R::LtEnd},
                                            {"RtStart", &R::RtStart},   {"RtEnd", &R::RtEnd},
                                            {"InJStart", &R::InJStart}, {"InJEnd", &R::InJEnd}};
    return b;
}
// The multiphase record without its two pair lists (stored as array texts).
const std::vector<TBind<MultiphaseFlowDataRecord>>& MultiphaseBinds() {
    using R = MultiphaseFlowDataRecord;
    static const std::vector<TBind<R>> b = {{"TWellboreJson", &R::TWellboreJson},
                                            {"TXSQXJson", &R::TXSQXJson},
                                            {"TYLMGJson", &R::TYLMGJson},
                                            {"TXFXXJson", &R::TXFXXJson},
                                            {"Mi", &R::Mi},
                                            {"ppnJson", &R::ppnJson},
                                            {"TPTJson", &R::TPTJson},
                                            {"TITEAJson", &R::TITEAJson},
                                            {"TITJPJson", &R::TITJPJson},
                                            {"TMultJson", &R::TMultJson},
                                            {"DeconvolutionJson", &R::DeconvolutionJson}};
    return b;
}
const std::vector<TBind<TExplainRecord>>& ExplainBinds() {
    using R = TExplainRecord;
    static const std::vector<TBind<R>> b = {
        {"ChartTypeID", &R::ChartTypeID},       {"CoorTypeID", &R::CoorTypeID},
        {"AnalMethTypeID", &R::AnalMethTypeID}, {"ExplainID", &R::ExplainID},
        {"ArrowPosLeft", &R::ArrowPosLeft},     {"ArrowPosTop", &R::ArrowPosTop},
        {"ExplainText", &R::ExplainText},       {"ExplainPosLeft", &R::ExplainPosLeft},
        {"ExplainPosTop", &R::ExplainPosTop},   {"ExplainWidth", &R::ExplainWidth},
        {"ExplainHeight", &R::ExplainHeight}};
    return b;
}
const std::vector<TBind<TFlowBandRecord>>& BandBinds() {
    using R = TFlowBandRecord;
    // Used for every row of the band table, whereas the settings lists above describe a single
    // row.
    static const std::vector<TBind<R>> b = {
        {"Time", &R::Time}, {"FlowTypeID", &R::FlowTypeID}, {"FlowTitle", &R::FlowTitle}};
    return b;
}

// Reads a settings table: every row in turn, so that the last one counts.
template <class R>
void ReadLastRow(TTinydbTavixFile& f, const char* table, const std::vector<TBind<R>>& binds, R& r) {
    // Without the table the record keeps the values it came with, so a caller can preset defaults
    // before reading.
    if (!f.OpenTable(table))
        return;
    TTinyTable& t = f.Cursor();
    // The same record is passed for each row instead of a new one, which is how a later row
    // overrides an earlier one. Tables written by WriteSingleRow give just one pass.
    ForEachRow(t, [&] { ReadBinds(t, binds, r); });
}

// The table name must be one that SchemaOf knows; tables with a caller-chosen name, such as the
// time series, take other routes. The result is whatever EnsureTable reports.
bool CreateWhenMissing(TTinydbTavixFile& f, const char* table) {
    return f.EnsureTable(SchemaOf(table));
}

// The last row's value of a one-column settings table (empty / false without one).
std::string ReadOneText(TTinydbTavixFile& f, const char* table, const char* column) {
    // An empty result is ambiguous: the table may be missing, may have no rows or may hold an
    // empty text. Callers that must tell a missing table apart check TableExists first, as the
    // array readers do.
    std::string text;
    if (!f.OpenTable(table))
        return text;
    TTinyTable& t = f.Cursor();
    ForEachRow(t, [&] { text = GetText(t, column); });
    return text;
}

void WriteOneText(TTinydbTavixFile& f, const char* table, const char* column,
                  const std::string& text) {
    // The setting is replaced and not appended, so ReadOneText finds this value as the last row.
    WriteSingleRow(f, SchemaOf(table), [&](TTinyTable& t) { SetText(t, column, text); });
}

bool ReadFlag(TTinydbTavixFile& f, const char* table, const char* column) {
    // A missing table and a table without rows both give false, which a caller cannot tell from a
    // stored false.
    bool value = false;
    if (!f.OpenTable(table))
        return value;
    TTinyTable& t = f.Cursor();
    // The value found so far is passed in as the third argument, so a row is read with the
    // previous row's result as its starting point instead of a fixed false.
    ForEachRow(t, [&] { value = GetBool(t, column, value); });
    return value;
}

void WriteFlag(TTinydbTavixFile& f, const char* table, const char* column, bool value) {
    WriteSingleRow(f, SchemaOf(table), [&](TTinyTable& t) { SetBool(t, column, value); });
}

// An array text of reals; false (and nothing changed) when a piece does not convert.
bool ParseRealArray(const std::string& text, TaryDouble& out) {
    // Pieces are collected in a local list so that a bad one cannot leave a partial result. If the
    // second of three pieces fails to convert, the first is dropped along with this list and the
    // caller keeps its old array.
    TaryDouble v;
    try {
        for (const std::string& piece : SplitArrayText(text))
            v.push_back(ParseStoredFloat(piece));
    } catch (const EConvertError&) {
        // Only conversion errors are turned into a result; other exceptions, such as a failed
        // allocation, still reach the caller.
        return false;
    }
    out = std::move(v);
    return true;
}

} // namespace

// ---- Linked auxiliary tables -------------------------------------------------------------------

#define TAVIX_LIST_OPS(Op, Desc, Arg)                                                              \
    bool TTinydbTavixFile::Create##Op() {                                                          \
        return CreateWhenMissing(*this, Desc.Name);                                                \
    }                                                                                              \
    void TTinydbTavixFile::Write##Op(const Arg& value) {                                           \
        WriteList(*this, Desc, value);                                                             \
    }                                                                                              \
    void TTinydbTavixFile::Read##Op(Arg& value) {                                                  \
        ReadList(*this, Desc, value);                                                              \
    }

// Each line defines three member functions from one descriptor: this one yields
// CreateOnWellInfoTable, WriteOnWellInfoTable and ReadOnWellInfoTable. The last argument must be a
// vector of the descriptor's record type, or the template calls do not compile. Adding a list
// table takes a descriptor, a line here and the three declarations in the class.
TAVIX_LIST_OPS(OnWellInfoTable, kOnWell, TaryOn_WellInfo)
TAVIX_LIST_OPS(OilAndWaterTable, kOilWater, TaryOilAndWater)
TAVIX_LIST_OPS(OilAndGasTable, kOilGas, TaryOilAndGas)
TAVIX_LIST_OPS(GasAndWaterTable, kGasWater, TaryGasAndWater)
TAVIX_LIST_OPS(LayerInfoOilTable, kLayerOil, TaryLayerInfo_Oil)
TAVIX_LIST_OPS(LayerInfoGasTable, kLayerGas, TaryLayerInfo_Gas)
TAVIX_LIST_OPS(ProduceInfo1Table, kProduce1, TaryProduceInfo_1)
TAVIX_LIST_OPS(ProduceInfo2Table, kProduce2, TaryProduceInfo_2)
TAVIX_LIST_OPS(ProduceInfo3Table, kProduce3, TaryProduceInfo_3)
TAVIX_LIST_OPS(LJProduceInfoTable, kLJ, TaryLJ_ProduceInfo)
TAVIX_LIST_OPS(CourseTable, kCourse, TaryCourse)
TAVIX_LIST_OPS(LYLWTDTable, kLYLWTD, TaryLYLWTD)
TAVIX_LIST_OPS(GJQLYLWTable, kGJQLYLW, TaryGJQLYLW)
TAVIX_LIST_OPS(JYJWTDTable, kJYJWTD, TaryJYJWTD)
TAVIX_LIST_OPS(GJJYJWTable, kGJJYJW, TaryGJJYJW)
TAVIX_LIST_OPS(YYMCsDataTable, kYYMCs, TaryYYMCsData)
#undef TAVIX_LIST_OPS

// Record tables (one row) with a link; settings tables (one row) without.
#define TAVIX_RECORD_OPS(Op, Table, Binds, Arg, LinkParent, LinkColumn)                            \
    bool TTinydbTavixFile::Create##Op() {                                                          \
        return CreateWhenMissing(*this, Table);                                                    \
    }                                                                                              \
    void TTinydbTavixFile::Write##Op(const Arg& value) {                                           \
        WriteSingleRow(*this, SchemaOf(Table), Binds(), value);                                    \
        const char* parent = LinkParent;                                                           \
        if (parent)                                                                                \
            SetLink(parent, LinkColumn, Table);                                                    \
    }                                                                                              \
    void TTinydbTavixFile::Read##Op(Arg& value) {                                                  \
        ReadLastRow(*this, Table, Binds(), value);                                                 \
    }

TAVIX_RECORD_OPS(GasBuildupTable, "GasBuildupTable", GasBinds, TGasBuildupRecord,
                 "WellBaseInfoTable", "GasBuildup_Tbl")
TAVIX_RECORD_OPS(InstrumentInfoTable, "InstrumentInfoTable", InstrumentBinds, TInstrumentInfoRecord,
                 "TestInfosTable", "Instrument_Tbl")
TAVIX_RECORD_OPS(OthersDataTable, "OthersDataTable", OthersBinds, TOthersRecord, nullptr, "")
TAVIX_RECORD_OPS(SuctionParamDataTable, "SuctionParamDataTable", SuctionBinds, TSuctionParamRecord,
                 nullptr, "")
TAVIX_RECORD_OPS(TMIParamDataTable, "CreateTMIParamDataTable", TMIBinds, TMicroInjectionRecord,
                 nullptr, "")
TAVIX_RECORD_OPS(TSlopeTable, "TSlopeTable", SlopeBinds, TSlopeRecord, nullptr, "")
#undef TAVIX_RECORD_OPS

// ---- Settings with array texts -----------------------------------------------------------------

#define TAVIX_ARRAY_OPS(Op, Table, Column)                                                         \
    bool TTinydbTavixFile::Create##Op() {                                                          \
        return CreateWhenMissing(*this, Table);                                                    \
    }                                                                                              \
    void TTinydbTavixFile::Write##Op(const TaryDouble& value) {                                    \
        WriteOneText(*this, Table, Column, JoinArrayText(value));                                  \
    }                                                                                              \
    void TTinydbTavixFile::Read##Op(TaryDouble& value) {                                           \
        if (!TableExists(Table))                                                                   \
            return;                                                                                \
        ParseRealArray(ReadOneText(*this, Table, Column), value);                                  \
    }

TAVIX_ARRAY_OPS(FractureSpacTable, "FractureSpacTable", "FractureSpac")
TAVIX_ARRAY_OPS(FractureHalfLongTable, "FractureHalfLongTable", "FractureHalfLong")
TAVIX_ARRAY_OPS(FractureConductivityTable, "FractureConductivityTable", "FractureConductivity")
#undef TAVIX_ARRAY_OPS

bool TTinydbTavixFile::CreateMultiphaseFlowDataTable() {
    return CreateWhenMissing(*this, "MultiphaseFlowDataTable");
}

void TTinydbTavixFile::WriteMultiphaseFlowDataTable(const MultiphaseFlowDataRecord& value) {
    // A column binding points to a member of a record type, so the two joined texts need a record
    // of their own to be bound like the others. This local type supplies one.
    struct TAll {
        MultiphaseFlowDataRecord R;
        std::string Mtltdu, Mtdpc;
    };
    // The values follow the declaration order R, Mtltdu, Mtdpc. The last two have the same type,
    // so exchanging them would compile and store each list in the other's column.
    TAll all{value, JoinArrayText(value.MTLTDU), JoinArrayText(value.MTDPC)};
    std::vector<TBind<TAll>> binds = {{"MTLTDUJson", &TAll::Mtltdu}, {"MTDPCJson", &TAll::Mtdpc}};
    // Both calls belong to one callback so that all 13 columns, eleven plain and two joined, land
    // in the same row. Two separate WriteSingleRow calls would each replace the table.
    WriteSingleRow(*this, SchemaOf("MultiphaseFlowDataTable"), [&](TTinyTable& t) {
        WriteBinds(t, MultiphaseBinds(), all.R);
        WriteBinds(t, binds, all);
    });
}

void TTinydbTavixFile::ReadMultiphaseFlowDataTable(MultiphaseFlowDataRecord& value) {
    if (!OpenTable("MultiphaseFlowDataTable"))
        return;
    // The row is read into a fresh record that then replaces the caller's completely. A table
    // without rows thus resets the caller's record, while a missing table leaves it alone.
    MultiphaseFlowDataRecord r;
    std::string a, b;
    TTinyTable& t = Cursor();
    ForEachRow(t, [&] {
        ReadBinds(t, MultiphaseBinds(), r);
        // The column is looked up first because a table may lack it; the text then stays empty and
        // the remaining columns are still read.
        if (t.FindField("MTLTDUJson"))
            a = GetText(t, "MTLTDUJson");
        if (t.FindField("MTDPCJson"))
            b = GetText(t, "MTDPCJson");
    });
    // Splitting waits until the loop is over, so only the last row's texts are parsed. The
    // caller's record is assigned after both lists are split, so an exception here does not change
    // it.
    r.MTLTDU = SplitPairArrayText(a);
    r.MTDPC = SplitPairArrayText(b);
    value = std::move(r);
}

bool TTinydbTavixFile::CreatePVTParamsIsCalTable() {
    // As with the TMI parameters, Create is part of the stored table name. The write and read
    // methods below have to use the same spelling.
    return CreateWhenMissing(*this, "CreatePVTParamsIsCalTable");
}

void TTinydbTavixFile::WritePVTParamsIsCalTable(const TaryInteger& flags) {
    WriteOneText(*this, "CreatePVTParamsIsCalTable", "ArrPVTParams", JoinArrayText(flags));
}

// There are three outcomes: a missing table or a piece that is not an integer keeps the caller's
// flags, an empty text clears them, and any other text gives exactly 23 flags.
void TTinydbTavixFile::ReadPVTParamsIsCalTable(TaryInteger& flags, int liquidType) {
    if (!TableExists("CreatePVTParamsIsCalTable"))
        return;
    std::string text = ReadOneText(*this, "CreatePVTParamsIsCalTable", "ArrPVTParams");
    // Handled before splitting, because the code below would otherwise return 23 zeros instead of
    // an empty list.
    if (text.empty()) {
        flags.clear();
        return;
    }
    std::vector<std::string> pieces = SplitArrayText(text);
    // The result has a fixed length whatever the text holds. Shorter lists are padded with 0 and
    // pieces past the 23rd are ignored without being checked. With 19 pieces, indexes 0 to 18 are
    // filled and 19 to 22 stay 0, until index 19 is set to 2 when liquidType is 8.
    TaryInteger out(23, 0);
    for (size_t i = 0; i < pieces.size() && i < out.size(); ++i) {
        std::string p = Trim(pieces[i]);
        // A blank piece keeps the 0 already in its place. It still uses up its index, so the flags
        // after it do not shift.
        if (p.empty())
            continue;
        char* end = nullptr;
        long v = std::strtol(p.c_str(), &end, 10);
        // The conversion stops at the first character that does not fit, so anything but the end
        // of the text means the piece is not a whole number. For \"12\" it reaches the end; for
        // \"1.5\" it stops at the point and the entire list is rejected.
        if (*end != '\0')
            return; // not a flag list: leave the caller's flags
        out[i] = static_cast<int>(v);
    }
    // Documents of 19 flags predate the condensate-gas entry; for that fluid kind
    // it defaults to 2.
    if (liquidType == 8 && pieces.size() == 19)
        out[19] = 2;
    // The only place where parsed flags reach the caller, so a list rejected halfway leaves no
    // trace.
    flags = std::move(out);
}

// One-value settings: a text or a flag in a one-row table.
#define TAVIX_SETTING_OPS(Op, Table, Column, Type, Param, ReadOne, WriteOne)                       \
    bool TTinydbTavixFile::Create##Op() {                                                          \
        return CreateWhenMissing(*this, Table);                                                    \
    }                                                                                              \
    void TTinydbTavixFile::Write##Op(Param value) {                                                \
        WriteOne(*this, Table, Column, value);                                                     \
    }                                                                                              \
    Type TTinydbTavixFile::Read##Op() {                                                            \
        return ReadOne(*this, Table, Column);                                                      \
    }

// Each use defines Create, Write and Read for one value. Reading returns the value instead of
// filling an argument, so a document without the table gives an empty text or false. The method
// name and the stored name may differ: the AutoNHMnjyTable methods use the table AutoNH_MnjyTable.
TAVIX_SETTING_OPS(TestDateTable, "TestDateTable", "TestDate", std::string, const std::string&,
                  ReadOneText, WriteOneText)
TAVIX_SETTING_OPS(BoforeNameTable, "BoforeNameTable", "TBName", std::string, const std::string&,
                  ReadOneText, WriteOneText)
TAVIX_SETTING_OPS(CurrentNameTable, "CurrentNameTable", "TCName", std::string, const std::string&,
                  ReadOneText, WriteOneText)
TAVIX_SETTING_OPS(AutoNHMnjyTable, "AutoNH_MnjyTable", "AutoNH_Mnjy", bool, bool, ReadFlag,
                  WriteFlag)
TAVIX_SETTING_OPS(ManualTunTable, "ManualTunTable", "ManualTuning", bool, bool, ReadFlag, WriteFlag)
#undef TAVIX_SETTING_OPS

// ---- Chart notes and flow bands ----------------------------------------------------------------

bool TTinydbTavixFile::CreateExplainInfoTable() {
    return CreateWhenMissing(*this, "ExplainInfoTable");
}

namespace {
// A note's row: its chart's key (the column names match the chart tables' but
// for case, which the table's names ignore) and its number.
bool SameNote(TTinyTable& t, int chart, int coor, int meth, int explainId) {
    // All four numbers must agree, since note numbers are compared within a chart and the same
    // ExplainID may occur on another one. The test looks at the row the cursor is on, so it is
    // meant to be called from a row search.
    return SameChart(t, chart, coor, meth) && GetInt(t, "ExplainID", 0) == explainId;
}
} // namespace

// A note is stored once per chart and number: an existing one is changed in place.
void TTinydbTavixFile::WriteExplainInfo(const TExplainRecord& r) {
    // Creating the table on demand lets the first note be written into a document that has none
    // yet. It must come before the open, whose result is not examined.
    CreateExplainInfoTable();
    OpenTable("ExplainInfoTable");
    TTinyTable& t = Cursor();
    // The first callback decides whether a row is this note, the second fills the row found or the
    // new one. The key columns are among those written, so an appended row can be found by the
    // next call.
    UpdateOrAppend(
        t, [&] { return SameNote(t, r.ChartTypeID, r.CoorTypeID, r.AnalMethTypeID, r.ExplainID); },
        [&] { WriteBinds(t, ExplainBinds(), r); });
}

bool TTinydbTavixFile::ReadExplainInfos(int chartTypeId, int coorTypeId, int analMethTypeId,
                                        std::vector<TExplainRecord>& list) {
    // False means that no note was added, whether the table is missing or no row belongs to the
    // chart.
    if (!OpenTable("ExplainInfoTable"))
        return false;
    bool any = false;
    TTinyTable& t = Cursor();
    ForEachRow(t, [&] {
        // This return leaves only the callback, so the scan goes on with the next row.
        if (!SameChart(t, chartTypeId, coorTypeId, analMethTypeId))
            return;
        TExplainRecord r;
        ReadBinds(t, ExplainBinds(), r);
        // Matches are added after whatever the list already holds. A caller that reuses a list for
        // another chart has to clear it first.
        list.push_back(std::move(r));
        any = true;
    });
    return any;
}

bool TTinydbTavixFile::DeleteExplainInfo(int chartTypeId, int coorTypeId, int analMethTypeId,
                                         int explainId) {
    if (!OpenTable("ExplainInfoTable"))
        return false;
    // Only the first such row goes: a note is stored once.
    TTinyTable& t = Cursor();
    // The search leaves the cursor on the matching row, and that position is what Delete acts on.
    // No cursor move may come between the two.
    if (!SeekRow(t,
                 [&] { return SameNote(t, chartTypeId, coorTypeId, analMethTypeId, explainId); }))
        return false;
    t.Delete();
    return true;
}

bool TTinydbTavixFile::CreateFlowBandInfoTable() {
    return CreateWhenMissing(*this, "FlowBandInfoTable");
}

void TTinydbTavixFile::WriteFlowBandInfoTable(const std::vector<TFlowBandRecord>& list) {
    // Bands have no key of their own, so the table is rewritten as a whole in list order. Unlike
    // notes, bands left out of the list disappear, and an empty list clears the table.
    WriteRows(*this, SchemaOf("FlowBandInfoTable"), list.size(),
              [&](TTinyTable& t, size_t i) { WriteBinds(t, BandBinds(), list[i]); });
}

bool TTinydbTavixFile::ReadFlowBandInfoTable(std::vector<TFlowBandRecord>& list) {
    if (!OpenTable("FlowBandInfoTable"))
        return false;
    // As with the notes, rows are appended to the caller's list, and false covers both a missing
    // and an empty table.
    bool any = false;
    TTinyTable& t = Cursor();
    ForEachRow(t, [&] {
        TFlowBandRecord r;
        ReadBinds(t, BandBinds(), r);
        list.push_back(std::move(r));
        any = true;
    });
    return any;
}

// ---- Time series -------------------------------------------------------------------------------

void TTinydbTavixFile::CreateTimeDataTable(const std::string& name) {
    if (name.empty()) {
        // The notifier is optional. The user message is shown only when one is set, but the
        // exception is raised either way, so callers cannot go on with a nameless table.
        if (Notifier_)
            Notifier_->ShowText("文件名不能为空！");
        throw EDocumentFileError("a time/value table needs a name");
    }
    // Has to precede the use of Database_ below. The cursor is then closed before the set of
    // tables changes.
    RequireOpen();
    CloseCursor();
    // These two names and the float type are what ReadTimeDataTable looks for; with another type
    // it would have to use its slower route through the cursor.
    Database_->CreateTable(name, {tinydb::MakeFieldItem("Time", tinydb::ftFloat),
                                  tinydb::MakeFieldItem("Data", tinydb::ftFloat)});
}

void TTinydbTavixFile::RecreateTimeDataTable(const std::string& name) {
    // An empty name is quietly ignored here, whereas CreateTimeDataTable reports it and throws.
    if (name.empty())
        return;
    RequireOpen();
    // The cursor may be open on the table about to be deleted, so it is closed first.
    CloseCursor();
    // Any stored rows go with the old table, and the new one starts empty. To replace a series by
    // another, WriteTimeDataTable is the method to use.
    if (Database_->TableExists(name))
        Database_->DeleteTable(name);
    CreateTimeDataTable(name);
}

void TTinydbTavixFile::ReadTimeDataTable(const std::string& name, TTestDataRecord& r) {
    // Cleared before anything can fail, so a missing table or an exception leaves an empty record
    // and not the previous series.
    r = TTestDataRecord{};
    if (!OpenTable(name))
        return;
    TTinyTable& t = Cursor();
    TTestDataRecord out;
    out.Count = t.RecordCount();
    // Rows are kept from index 1 and slot 0 is unused, hence one element more than the row count.
    // Three rows give arrays of four elements, with the data in 1 to 3.
    out.Time.assign(static_cast<size_t>(out.Count) + 1, 0.0);
    out.Value.assign(static_cast<size_t>(out.Count) + 1, 0.0);
    TField* time = t.FindField("Time");
    TField* data = t.FindField("Data");
    // Both columns are required. Without this check the cursor route below would dereference a
    // null field.
    if (!time || !data)
        throw EDocumentFileError("the table " + name + " is not a time/value table");
    // Two float columns (every table this version writes) are read straight
    // from the table's records in the cursor's order, without its row moves;
    // another layout converts through the cursor's fields.
    tinydb::TTinyTableIO& io = Database_->TableIO(name);
    // A column that is not found gives a negative index, which is tested before the index is used
    // on the field definitions.
    const int ti = io.FieldIndexOf("Time"), di = io.FieldIndexOf("Data");
    // Besides the types, the record counts must agree: the direct route visits positions 0 to
    // Count - 1, and the arrays were sized from the cursor's count.
    if (ti >= 0 && di >= 0 && io.FieldDefs()[ti].DataType == tinydb::ftFloat &&
        io.FieldDefs()[di].DataType == tinydb::ftFloat && io.RecordCount() == out.Count) {
        tinydb::TFieldBuffers b = io.MakeFieldBuffers();
        // Just the two needed columns are switched on, in case the table has more.
        for (int f = 0; f < b.Count(); ++f)
            b[f].Active = f == ti || f == di;
        for (int p = 0; p < out.Count; ++p) {
            // Positions start at 0 but the series at 1, so record 0 goes to index 1 and the last
            // one, Count - 1, to index Count.
            io.ReadRecord(b, 0, p);
            out.Time[static_cast<size_t>(p) + 1] = b[ti].AsFloat();
            out.Value[static_cast<size_t>(p) + 1] = b[di].AsFloat();
        }
    } else {
        size_t i = 0;
        ForEachRow(t, [&] {
            // The index is raised before the test, so the first row lands at 1. Rows beyond the
            // count taken earlier are skipped, as the arrays have no room for them.
            if (++i > static_cast<size_t>(out.Count))
                return;
            out.Time[i] = time->AsFloat();
            out.Value[i] = data->AsFloat();
        });
    }
    r = std::move(out);
}

// The series replaces the stored one in one step: a failure leaves the stored
// series as it was and is raised.
void TTinydbTavixFile::WriteTimeDataTable(const TTestDataRecord& r, const std::string& name) {
    // This and the length check come before the stored table is touched, so a rejected call
    // changes nothing in the document.
    if (name.empty())
        throw EDocumentFileError("a time/value table needs a name");
    // A series of Count values needs Count + 1 elements because slot 0 is unused: with a count of
    // 3, arrays of three elements are refused. A negative count is tested first, as converting it
    // to size_t would give a huge number.
    if (r.Count < 0 || r.Time.size() < static_cast<size_t>(r.Count) + 1 ||
        r.Value.size() < static_cast<size_t>(r.Count) + 1)
        throw EDocumentFileError("the series for " + name + " is shorter than its count");
    // The table has the current layout (two float columns) once ReplaceTable
    // has it open; its rows go in through the table's bulk append, which leaves
    // the file as row-by-row appends through the cursor would.
    ReplaceTable(TimeDataSchema(name), [&](TTinyTable&) {
        // Obtained inside the callback, since the table being filled is the one ReplaceTable has
        // open at that moment. Field positions are likewise looked up in the new layout.
        tinydb::TTinyTableIO& io = Database_->TableIO(name);
        const int ti = io.FieldIndexOf("Time"), di = io.FieldIndexOf("Data");
        tinydb::TFieldBuffers b = io.MakeFieldBuffers();
        // The callback receives positions from 0, so position 0 takes series index 1 and slot 0 is
        // never stored. A count of 0 gives an empty table.
        io.AppendRecords(b, r.Count, [&](int i) {
            b[ti].SetFloat(r.Time[static_cast<size_t>(i) + 1]);
            b[di].SetFloat(r.Value[static_cast<size_t>(i) + 1]);
        });
    });
}

bool TTinydbTavixFile::CreateAPressHistoryDataTable() {
    return CreateWhenMissing(*this, "APressHistoryDataTable");
}

void TTinydbTavixFile::WriteAPressHistoryDataTable(const TTestDataRecord& r,
                                                   const std::string& name) {
    WriteTimeDataTable(r, name);
}

void TTinydbTavixFile::ReadAPressHistoryDataTable(const std::string& name, TTestDataRecord& r) {
    if (TableExists("APressHistoryDataTable"))
        ReadTimeDataTable(name, r);
}

void TTinydbTavixFile::ReadFlowHistoryTable(const std::string& name, TFlowHistoryRecord& r) {
    // Unlike ReadTimeDataTable, this method leaves the caller's record untouched when the table is
    // missing.
    if (!OpenTable(name))
        return;
    TTinyTable& t = Cursor();
    TFlowHistoryRecord out;
    out.Count = t.RecordCount();
    // One slot more than the rows, as in the time series. All nine arrays get this length, so any
    // index from 1 to Count is valid in each of them.
    const size_t n = static_cast<size_t>(out.Count) + 1;
    for (TaryDouble* a : {&out.Time, &out.Q, &out.P, &out.GOR, &out.Fw, &out.Qgn, &out.Vap})
        a->assign(n, 0.0);
    out.FlowType.assign(n, 0);
    out.Used.assign(n, false);
    size_t i = 0;
    ForEachRow(t, [&] {
        // For a table of two rows n is 3, so indexes 1 and 2 are filled and a further row would be
        // skipped.
        if (++i >= n)
            return;
        // Values are fetched by name with 0 or false as the fallback.
        out.Time[i] = GetFloat(t, "Time", 0);
        out.Q[i] = GetFloat(t, "Q", 0);
        out.P[i] = GetFloat(t, "P", 0);
        out.GOR[i] = GetFloat(t, "GOR", 0);
        out.Fw[i] = GetFloat(t, "Fw", 0);
        out.FlowType[i] = GetInt(t, "FlowType", 0);
        out.Used[i] = GetBool(t, "Used", false);
        out.Qgn[i] = GetFloat(t, "Qgn", 0);
        out.Vap[i] = GetFloat(t, "Vap", 0);
    });
    r = std::move(out);
}

void TTinydbTavixFile::WriteFlowHistoryTable(const TFlowHistoryRecord& r, const std::string& name) {
    // A negative count is treated as 0 rather than refused. Even then n is 1, so every array must
    // still have its unused slot 0.
    const size_t n = static_cast<size_t>(std::max(r.Count, 0)) + 1;
    for (const TaryDouble* a : {&r.Time, &r.Q, &r.P, &r.GOR, &r.Fw, &r.Qgn, &r.Vap})
        if (a->size() < n)
            throw EDocumentFileError("the rate history for " + name + " is shorter than its count");
    // Checked apart from the loop above because these two arrays do not have the TaryDouble type.
    // All nine lengths are verified before the stored table is replaced.
    if (r.FlowType.size() < n || r.Used.size() < n)
        throw EDocumentFileError("the rate history for " + name + " is shorter than its count");
    // The record's rows are 1 to Count (row 0 unused).
    WriteRows(*this, FlowHistorySchema(name), n - 1, [&](TTinyTable& t, size_t row) {
        // WriteRows counts from 0, so row 0 stores index 1, the counterpart of the shift made on
        // reading.
        const size_t i = row + 1;
        SetFloat(t, "Time", r.Time[i]);
        SetFloat(t, "Q", r.Q[i]);
        SetFloat(t, "P", r.P[i]);
        SetFloat(t, "GOR", r.GOR[i]);
        SetFloat(t, "Fw", r.Fw[i]);
        SetInt(t, "FlowType", r.FlowType[i]);
        SetBool(t, "Used", r.Used[i]);
        SetFloat(t, "Qgn", r.Qgn[i]);
        SetFloat(t, "Vap", r.Vap[i]);
    });
    // Made after the rows are in place, so a refused or failed write does not reach it.
    AddTestTableEntry(2, 0, "Ex_FlowRateHistoryDataTable", "system", "32.3", 1, false);
}

// ---- The test-data cache -----------------------------------------------------------------------

namespace {
// Brings a series into the form the cache relies on: exactly Count + 1 elements in each array and
// zeros in slot 0. Longer arrays are cut, so a count of 2 with ten elements keeps the first three.
TTestDataRecord CopySeries(const TTestDataRecord& r) {
    // The copies below move an iterator Count + 1 places forward, which is undefined behaviour
    // past the end of a shorter array.
    if (r.Count < 0 || r.Time.size() < static_cast<size_t>(r.Count) + 1 ||
        r.Value.size() < static_cast<size_t>(r.Count) + 1)
        throw EDocumentFileError("a series is shorter than its count");
    TTestDataRecord c;
    c.Count = r.Count;
    c.Time.assign(r.Time.begin(), r.Time.begin() + r.Count + 1);
    c.Value.assign(r.Value.begin(), r.Value.begin() + r.Count + 1);
    // Slot 0 carries no data, and clearing it keeps leftovers of the caller out of the cached
    // copy.
    c.Time[0] = 0;
    c.Value[0] = 0;
    return c;
}

// Expects arrays of at least Count + 1 elements, which CopySeries guarantees for what
// AddOriginalData passes in. Values are compared exactly, without a tolerance, and a NaN differs
// even from itself, so a series containing one counts as different.
bool SameSeries(const TTestDataRecord& a, const TTestDataRecord& b) {
    if (a.Count != b.Count)
        return false;
    for (int i = 1; i <= a.Count; ++i)
        if (a.Time[static_cast<size_t>(i)] != b.Time[static_cast<size_t>(i)] ||
            a.Value[static_cast<size_t>(i)] != b.Value[static_cast<size_t>(i)])
            return false;
    return true;
}
} // namespace

void TTinydbTavixFile::AddOriginalData(const TTestDataRecord& r, const std::string& name) {
    // Copied before the search, so a series that is too short throws while the cache is still as
    // it was.
    TTestDataRecord copy = CopySeries(r);
    for (TOriginalData& e : OriginalData_) {
        if (e.Name != name)
            continue;
        // Adding identical data again leaves the entry and its Changed mark alone. The mark is set
        // only on a real difference, and this method does not clear it.
        if (!SameSeries(e.Data, copy)) {
            e.Changed = 1;
            e.Data = std::move(copy);
        }
        return;
    }
    // Reached only when no entry has this name, so adding never creates a second one. A first-time
    // series does not pass through the branch that marks a change.
    OriginalData_.push_back(TOriginalData{name, false, 0, std::move(copy)});
}

void TTinydbTavixFile::RemoveOriginalData(const std::string& name) {
    for (auto it = OriginalData_.begin(); it != OriginalData_.end(); ++it)
        if (it->Name == name) {
            // Erasing invalidates the iterator, so the loop must be left at once. An unknown name
            // simply runs through and changes nothing.
            OriginalData_.erase(it);
            return;
        }
}

void TTinydbTavixFile::ReadOriginalData(const std::string& name, TTestDataRecord& r) {
    // An empty cache leaves the caller's record as it is. When the cache has entries but none with
    // this name, the record is replaced by an empty one, so the two cases differ for the caller.
    if (OriginalData_.empty())
        return;
    TTestDataRecord out;
    for (const TOriginalData& e : OriginalData_)
        if (e.Name == name)
            out = e.Data;
    r = std::move(out);
}

} // namespace tavix
