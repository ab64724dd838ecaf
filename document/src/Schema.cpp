// Layouts of the document tables. A text column's size is the characters it
// holds in any language: the file gives it room for the longest GB18030 form
// of each character (StoredTextBytes), up to the engine's field size. Several
// columns are wider than those of older documents (a model code is stored
// whole, a source path as long as Linux allows); a column's size is part of
// each table's header in the file, so a wider column keeps the file readable,
// and a table of narrower columns is rebuilt when it is next written.

#include "Schema.h"

#include <algorithm>
#include <map>

namespace tavix {

using namespace docschema;

namespace {

// PATH_MAX counts bytes with the closing null, so a path within it never has more characters than
// this.
constexpr int kPathSize = 4096; // PATH_MAX

// Long by design: the base tables of the document format as data, one entry a table.
std::vector<TSchema> MakeBase() {
    // Each entry gives the table name, its columns and, where it has one, an index as name, flags
    // and key columns. BaseSchemas hands the tables out in the order they are pushed here.
    std::vector<TSchema> v;
    v.push_back({"ManagerTable",
                 {{"Id", I},
                  {"Cw", I},
                  {"Bm", S, 30},
                  {"Wjm", S, kPathSize},
                  {"Sjsm", S, 20},
                  {"Nr", I},
                  {"Selected", B}}});
    // The id is the key, compared without regard to case, so two ids that differ only in case
    // clash. MatchValue carries a size although it is of type F; DocumentTextColumns picks by
    // type, so that 20 never counts as a text limit.
    v.push_back({"ParamTable",
                 {{"id", S, 20},
                  {"Name", S, 100},
                  {"Symbol", S, 20},
                  {"ParamType", S, 20},
                  {"MinValue", F},
                  {"MaxValue", F},
                  {"Value", F},
                  {"MatchValue", F, 20},
                  {"ParamUnit", S, 20},
                  {"Proportion", F},
                  {"Flag", B}},
                 "IndexParamTable",
                 tinydb::tiPrimary | tinydb::tiUnique | tinydb::tiCaseInsensitive,
                 {"id"}});
    // The dates are text columns of 40 characters, so the layout itself enforces no date format.
    v.push_back({"WellBaseInfoTable",
                 {{"WellName", S, 40},
                  {"WellType", I},
                  {"LiquidType", I},
                  {"WellSort", S, 40},
                  {"WellOfOilField", S, 40},
                  {"WellOfMineSort", S, 40},
                  {"WellOfTeam", S, 50},
                  {"AreaName", S, 50},
                  {"LayerName", S, 40},
                  {"Orientation", S, 40},
                  {"Position", S, 40},
                  {"RGJD", S, 40},
                  {"FinishedDate", S, 40},
                  {"StartDate", S, 40},
                  {"TurnDate", S, 40},
                  {"YLSH_Instance", S, 40},
                  {"SKBK_Instance", S, 40},
                  {"Explain_id", S, 40},
                  {"Memo", S, 255},
                  {"On_WellInfo_Tbl", S, 100},
                  {"Xdstlqx_Tbl", S, 100},
                  {"LayerInfo_Tbl", S, 100},
                  {"GasBuildup_Tbl", S, 100},
                  {"ProduceInfo_Tbl", S, 100},
                  {"LJ_ProduceInfo_Tbl", S, 100}}});
    v.push_back({"TestInfosTable",
                 {{"TestWellType", I},        {"TestDate", S, 40},        {"StartTime", S, 40},
                  {"ActivePressIndex", I},    {"Cs_Company", S, 40},      {"Jc_Code", S, 255},
                  {"Zl_Opinion", S, 255},     {"Instrument_Tbl", S, 100}, {"Course_Tbl", S, 100},
                  {"LYLWTD_Tbl", S, 100},     {"GJQLYLW_Tbl", S, 100},    {"JYJWTD_Tbl", S, 100},
                  {"GJJYJW_Tbl", S, 100},     {"YMCsData_Tbl", S, 100},   {"LiquidAMethod", I},
                  {"IsMultiWellModel", B},    {"IsMultiLayerModel", B},   {"IsMultiOpenModel", B},
                  {"IsUseFinishedInfo", I},   {"IsMultiFlowRate", B},     {"IsCalc_Ct", B},
                  {"StandardTemperature", F}, {"StandardPressure", F},    {"GasPseudoTime", I}}});
    // The plain histories share one two-column layout from TimeDataSchema. A column added there
    // changes all of them at once, including the two that MakeLater pushes.
    v.push_back(TimeDataSchema("FlowRateHistoryDataTable"));
    v.push_back(FlowHistorySchema("Ex_FlowRateHistoryDataTable"));
    v.push_back(TimeDataSchema("PressHistoryDataTable"));
    v.push_back(TimeDataSchema("CurrentDataTable"));
    // Column names are part of the layout and DocumentTextLimit compares them letter for letter,
    // so a name such as CurrenModelId must be used exactly as it stands.
    v.push_back({"CurrentStateTable",
                 {{"CurrentPeriodId", I},
                  {"CurrentPeriodType", I},
                  {"CurrentSegmId", I},
                  {"CurrentCharacterDotId", I},
                  {"CurrentCoorId", I},
                  {"CurrentLanguageName", S, 20},
                  {"CurrentUnitName", S, 20},
                  {"CurrentCalcModelParamId", S, 20},
                  {"FristPiontX", F},
                  {"FristPiontY", F},
                  {"CurrenModelId", S, 40},
                  {"CurrentFrmName", S, 50},
                  {"ChartControlToolBool", S, 10},
                  {"DrawLineToolBool", S, 10},
                  {"PrepareToolBool", S, 10},
                  {"AnalyseToolBool", S, 10},
                  {"ShortAnalyseToolBool", S, 10},
                  {"CharacterAnalyseToolBool", S, 10},
                  {"CurrentDerivativeID", I},
                  {"CurrentMultiplyID", I},
                  {"BorderID", I},
                  {"CurrentPressureName", S, 300},
                  {"CurrentTableName", S, 300}}});
    // A title may recur as long as the coordinate or analysis id differs. ChartTypeId is not in
    // the key, so two charts that differ only in it clash, as do titles that differ only in case.
    v.push_back({"ChartInformationTable",
                 {{"ChartTypeId", I},
                  {"CoorTypeId", I},
                  {"AnalMethTypeId", I},
                  {"ChartName", S, 100},
                  {"ChartTitle", S, 200},
                  {"Picture", BLOB},
                  {"PictureFormat", S, 10}},
                 "IndexChartInformationTable",
                 tinydb::tiPrimary | tinydb::tiUnique | tinydb::tiCaseInsensitive,
                 {"ChartTitle", "CoorTypeId", "AnalMethTypeId"}});
    v.push_back({"LineInformationTable",
                 {{"LineId", I},
                  {"LineName", S, 20},
                  {"LineColor", S, 20},
                  {"LineDot", I},
                  {"ChartTypeId", I},
                  {"CoorTypeId", I},
                  {"AnalMethTypeId", I},
                  {"LineSlop", F},
                  {"LineData", BLOB}},
                 "IndexLineInformationTable",
                 tinydb::tiPrimary | tinydb::tiUnique | tinydb::tiCaseInsensitive,
                 {"LineId", "ChartTypeId", "CoorTypeId", "AnalMethTypeId"}});
    // SegmId is text here, unlike the whole-number ids of the chart and line tables, and no index
    // keeps it unique.
    v.push_back({"FlowSegmentInformationTable",
                 {{"SegmId", S, 10},
                  {"SegmName", S, 100},
                  {"ChartName", S, 100},
                  {"SegmStartDot", F},
                  {"SegmStartDotNum", I},
                  {"SegmEndDot", F},
                  {"SegmEndDotNum", I},
                  {"SegmCalced", B}}});
    // The index sets tiPrimary alone, where the other three indexes also set tiUnique and
    // tiCaseInsensitive. Name and ParamUnit belong to the key beside the id, so one parameter can
    // appear in two units under the same chart.
    v.push_back({"ParamInformationTable",
                 {{"Flag", B},
                  {"id", S, 20},
                  {"Name", S, 100},
                  {"Symbol", S, 20},
                  {"ParamUnit", S, 20},
                  {"ChartTypeId", I},
                  {"CoorTypeId", I},
                  {"AnalMethTypeId", I},
                  {"ParamResult", F}},
                 "IndexParamInformationTable",
                 tinydb::tiPrimary,
                 {"ChartTypeId", "CoorTypeId", "AnalMethTypeId", "id", "Name", "ParamUnit"}});
    return v;
}

// Makes text columns that all share one size, in the order of the names. A table that mixes sizes
// appends its other columns afterwards.
std::vector<TColumnDef> Texts(std::initializer_list<const char*> names, int size) {
    std::vector<TColumnDef> c;
    for (const char* n : names)
        c.push_back({n, S, size});
    return c;
}

// Long by design: the tables added to the format later, as data, one entry a table.
std::vector<TSchema> MakeLater() {
    // None of these tables has an index. BaseSchemas leaves them out; they are reached by name
    // through SchemaOf, and their text columns through DocumentTextColumns.
    std::vector<TSchema> v;
    v.push_back({"On_WellInfoTable",
                 {{"WellName", S, 40},
                  {"X_Pos", S, 20},
                  {"Y_Pos", S, 20},
                  {"Q_Pos", S, 20},
                  {"Tp_Pos", S, 20}}});
    // The curve tables hold their numbers as text of up to 20 characters, so a reader has to
    // convert them. The first column is Sw for oil and water, and Sg in both tables with gas.
    v.push_back({"OilAndWaterTable", Texts({"Sw", "Krw", "Kro"}, 20)});
    v.push_back({"OilAndGasTable", Texts({"Sg", "Krg", "Kro"}, 20)});
    v.push_back({"GasAndWaterTable", Texts({"Sg", "Krg", "Krw"}, 20)});
    // The oil and gas layouts are the same but for the eleventh column, Hybhd for oil and Hqbhd
    // for gas. One loop keeps the other thirteen from drifting apart.
    for (const char* name : {"LayerInfo_OilTable", "LayerInfo_GasTable"}) {
        // The name is made a std::string because == on two char pointers would compare addresses,
        // not letters.
        bool oil = std::string(name) == "LayerInfo_OilTable";
        v.push_back({name,
                     {{"LayerName", S, 20},
                      {"LayerNo", S, 20},
                      {"Skjd", S, 40},
                      {"Yxhd", S, 40},
                      {"Skhd", S, 40},
                      {"Dcstl", S, 20},
                      {"Kxd", S, 20},
                      {"Zhysxs", S, 20},
                      {"Bpyz", S, 20},
                      {"Ytnd", S, 20},
                      {oil ? "Hybhd" : "Hqbhd", S, 20},
                      {"Result", S, 20},
                      {"Czll", S, 20},
                      {"Gd", S, 20}}});
    }
    {
        // The twelve component columns are numbers of type F, unlike the text columns of the
        // tables around it.
        TSchema g{"GasBuildupTable", {}};
        for (const char* n :
             {"C1", "C2", "C3", "iC4", "nC4", "iC5", "nC5", "C6", "C7", "N2", "H2S", "CO2"})
            g.Columns.push_back({n, F});
        v.push_back(g);
    }
    {
        auto c = Texts({"No", "Time", "Jdyl", "Cyl", "Cql", "Cyol", "Csl"}, 20);
        c.push_back({"LdqType", S, 40});
        v.push_back({"ProduceInfo_1Table", c});
        // push_back has copied c, so it can be used again. The assignment drops every earlier
        // column, LdqType included, which is why that one is appended anew for each table.
        c = Texts({"No", "Time", "Jdyl", "Zsl"}, 20);
        c.push_back({"LdqType", S, 40});
        v.push_back({"ProduceInfo_2Table", c});
        c = Texts({"No", "Time", "Jdyl", "Cql", "Cyol", "Csl"}, 20);
        c.push_back({"LdqType", S, 40});
        v.push_back({"ProduceInfo_3Table", c});
    }
    v.push_back({"LJ_ProduceInfoTable",
                 {{"LWellName", S, 50},
                  {"No", S, 20},
                  {"Time", S, 20},
                  {"Pression", S, 20},
                  {"Flux", S, 20}}});
    v.push_back({"InstrumentInfoTable",
                 {{"Yq_Name", S, 30},
                  {"Yq_Type", S, 30},
                  {"Yq_Num", S, 20},
                  {"Yq_Sccj", S, 40},
                  {"Yq_Yllc", S, 20},
                  {"Yq_Yljd", S, 20},
                  {"Yq_Wdlc", S, 20},
                  {"Yq_Wdjd", S, 20}}});
    // Infomation is a MEMO, so it has no character limit here and DocumentTextLimit returns
    // nothing for it.
    v.push_back({"CourseTable", {{"Date", S, 30}, {"Time", S, 30}, {"Infomation", MEMO}}});
    v.push_back({"LYLWTDTable",
                 {{"Depth", S, 20},
                  {"Pression", S, 40},
                  {"LyTd", S, 20},
                  {"Temperature", S, 20},
                  {"LwTd", S, 20}}});
    v.push_back({"GJQLYLWTable",
                 {{"Date", S, 20},
                  {"Name", S, 40},
                  {"Depth", S, 20},
                  {"LPression", S, 20},
                  {"LTemperature", S, 20}}});
    // The same five columns as LYLWTDTable, except that Pression holds 20 characters here and 40
    // there. Text that fits one table may be too long for the other.
    v.push_back({"JYJWTDTable", Texts({"Depth", "Pression", "LyTd", "Temperature", "LwTd"}, 20)});
    // Column for column the same as GJQLYLWTable but written out separately, so a change to one
    // has to be made in the other by hand.
    v.push_back({"GJJYJWTable",
                 {{"Date", S, 20},
                  {"Name", S, 40},
                  {"Depth", S, 20},
                  {"LPression", S, 20},
                  {"LTemperature", S, 20}}});
    v.push_back(
        {"YYMCsDataTable", Texts({"Date", "Time", "LjTime", "Kind", "YmDepth", "T_Pression"}, 20)});
    {
        // The report title is a whole line of the cover: 100 characters, as the
        // organisations' names beside it.
        std::vector<TColumnDef> c = {{"ReportID", S, 100}};
        // The temporary vector lives until the loop ends, so its columns can be moved out. They
        // come second, after ReportID; the two 100-character names and the five memos follow.
        for (TColumnDef& d :
             Texts({"WellCode", "WellSort", "Block", "JsDate", "JsRen", "JdRen", "ShRen", "SdRen"},
                   30))
            c.push_back(std::move(d));
        c.push_back({"JsDanwei", S, 100});
        c.push_back({"SgDanwei", S, 100});
        for (const char* n : {"Intention", "Explain", "FlowType", "ModelType", "AdviceMemo"})
            c.push_back({n, MEMO});
        v.push_back({"OthersDataTable", c});
    }
    // Fracture arrays: the array text of one value per fracture.
    v.push_back({"FractureSpacTable", {{"FractureSpac", S, 4000}}});
    v.push_back({"FractureHalfLongTable", {{"FractureHalfLong", S, 4000}}});
    v.push_back({"FractureConductivityTable", {{"FractureConductivity", S, 4000}}});
    v.push_back({"TestDateTable", {{"TestDate", S, 30}}});
    v.push_back(
        {"SuctionParamDataTable", {{"IsBool", B}, {"Press", F}, {"ChckBxYc", B}, {"CmbxDs", I}}});
    v.push_back({"CreateTMIParamDataTable",
                 {{"V", F},
                  {"tp", F},
                  {"h", F},
                  {"hf", F},
                  {"n", F},
                  {"v1", F},
                  {"E", F},
                  {"a", F},
                  {"Ka", F},
                  {"alpha", F},
                  {"fmodel", S, 100},
                  {"Gc", S, 100},
                  {"fBool", B},
                  {"y", F},
                  {"pstar", F}}});
    v.push_back({"TSlopeTable",
                 {{"LtStart", F},
                  {"LtEnd", F},
                  {"RtStart", F},
                  {"RtEnd", F},
                  {"InJStart", F},
                  {"InJEnd", F}}});
    // The next four tables have a single column each: two names of up to 300 characters and two
    // flags.
    v.push_back({"BoforeNameTable", {{"TBName", S, 300}}});
    v.push_back({"CurrentNameTable", {{"TCName", S, 300}}});
    v.push_back({"AutoNH_MnjyTable", {{"AutoNH_Mnjy", B}}});
    v.push_back({"ManualTunTable", {{"ManualTuning", B}}});
    {
        // Every column is a MEMO, so a settings text of any length meets no character limit in
        // this layout. TXSQXJson, TYLMGJson and TXFXXJson bear the names of the texts that
        // PvtDocumentDataOf hands to the property calculation.
        TSchema m{"MultiphaseFlowDataTable", {}};
        for (const char* n :
             {"TWellboreJson", "TXSQXJson", "TYLMGJson", "TXFXXJson", "Mi", "ppnJson", "MTLTDUJson",
              "TPTJson", "TITEAJson", "TITJPJson", "MTDPCJson", "TMultJson", "DeconvolutionJson"})
            m.Columns.push_back({n, MEMO});
        v.push_back(m);
    }
    v.push_back({"CreatePVTParamsIsCalTable", {{"ArrPVTParams", MEMO}}});
    // The id columns end in ID here and in Id in the chart and line tables, so code that matches
    // column names exactly can't share them. Of all the columns only ExplainText is text, with
    // room for 2000 characters.
    v.push_back({"ExplainInfoTable",
                 {{"ChartTypeID", I},
                  {"CoorTypeID", I},
                  {"AnalMethTypeID", I},
                  {"ExplainID", I},
                  {"ArrowPosLeft", I},
                  {"ArrowPosTop", I},
                  {"ExplainText", S, 2000},
                  {"ExplainPosLeft", I},
                  {"ExplainPosTop", I},
                  {"ExplainWidth", I},
                  {"ExplainHeight", I}}});
    v.push_back({"FlowBandInfoTable", {{"Time", F}, {"FlowTypeID", I}, {"FlowTitle", S, 200}}});
    v.push_back(TimeDataSchema("APressHistoryDataTable"));
    v.push_back(TimeDataSchema("DWFlowRateHistoryDataTable"));
    return v;
}

} // namespace

// The layout has no index, so nothing in it keeps the times unique or in order.
TSchema TimeDataSchema(const std::string& name) {
    return {name, {{"Time", F}, {"Data", F}}};
}

// Begins with Time like the plain histories, but has Q and P where they have Data, so code that
// looks for a Data column can't read it.
TSchema FlowHistorySchema(const std::string& name) {
    return {name,
            {{"Time", F},
             {"Q", F},
             {"P", F},
             {"GOR", F},
             {"Fw", F},
             {"FlowType", I},
             {"Used", B},
             {"Qgn", F},
             {"Vap", F}}};
}

// Built on the first call and kept until the program ends, so the reference stays valid. Later
// calls return the same vector.
const std::vector<TSchema>& BaseSchemas() {
    static const std::vector<TSchema> base = MakeBase();
    return base;
}

// Looks up base and later tables alike, by exact name with case counting. An unknown name throws
// instead of returning an empty layout, which could be taken for a table without columns.
const TSchema& SchemaOf(const std::string& name) {
    static const std::map<std::string, TSchema> all = [] {
        std::map<std::string, TSchema> m;
        // The base tables go in first, and emplace leaves an entry that is already there. A later
        // table given the name of a base table would therefore be ignored without a word.
        for (const TSchema& s : MakeBase())
            m.emplace(s.Name, s);
        for (const TSchema& s : MakeLater())
            m.emplace(s.Name, s);
        return m;
    }();
    auto it = all.find(name);
    if (it == all.end())
        throw EDocumentFileError("no layout for the document table '" + name + "'");
    // The map is never changed once built, so the reference holds for the rest of the run. It is a
    // copy apart from the one in BaseSchemas: compare schemas by name, not by address.
    return it->second;
}

// GB18030 takes at most four bytes a character, so 100 characters get 400 bytes. Where the
// engine's field size cuts the product short, the column may no longer hold its full count of
// characters if they all take the longest form.
int StoredTextBytes(int characters) {
    return std::min(characters * kGb18030MaxCharBytes, tinydb::kMaxFieldSize);
}

// The two format numbers are also kept as members, so a handler need not pick them out of the
// message.
ENewerDocument::ENewerDocument(std::string file, int stored, int current)
    : EDocumentFileError("the document " + file + " has the layout of format " +
                         std::to_string(stored) + "; this version reads formats up to " +
                         std::to_string(current)),
      Stored_(stored), Current_(current) {}

// The base class is built before the members, so the message still reads folder whole; only then
// is it moved into Folder_. Needed and available are both in bytes.
ENoRoomToSave::ENoRoomToSave(std::string folder, uint64_t needed, uint64_t available)
    : EDocumentFileError("the save needs " + std::to_string(needed) + " bytes free in " + folder +
                         "; " + std::to_string(available) + " are free"),
      Folder_(std::move(folder)), Needed_(needed), Available_(available) {}

// Limit and length both count characters, not stored bytes, so they compare directly with a
// column's Size. As above, the names are moved only after the message has been built.
ETextTooLong::ETextTooLong(std::string table, std::string column, int limit, size_t characters)
    : EDocumentFileError("the text for column " + column + " of table " + table + " has " +
                         std::to_string(characters) + " characters; the column holds " +
                         std::to_string(limit)),
      Table_(std::move(table)), Column_(std::move(column)), Limit_(limit), Characters_(characters) {
}

// Builds all the schemas afresh on each call, which is why DocumentTextLimit keeps its own map
// instead of calling this for every lookup.
std::vector<TDocumentTextColumn> DocumentTextColumns() {
    std::vector<TDocumentTextColumn> columns;
    for (const std::vector<TSchema>& schemas : {MakeBase(), MakeLater()})
        for (const TSchema& s : schemas)
            for (const TColumnDef& c : s.Columns)
                if (c.Type == docschema::S)
                    columns.push_back({s.Name, c.Name, c.Size});
    return columns;
}

// Nothing comes back both for an unknown table or column and for one that isn't type S, so the
// caller can't tell the two apart. CourseTable's Date gives 30, its Infomation gives nothing. Case
// counts in both names.
std::optional<int> DocumentTextLimit(std::string_view table, std::string_view column) {
    static const std::map<std::pair<std::string, std::string>, int, std::less<>> limits = [] {
        std::map<std::pair<std::string, std::string>, int, std::less<>> m;
        for (const TDocumentTextColumn& c : DocumentTextColumns())
            m.emplace(std::make_pair(c.Table, c.Column), c.Limit);
        return m;
    }();
    auto it = limits.find(std::make_pair(std::string(table), std::string(column)));
    if (it == limits.end())
        return std::nullopt;
    return it->second;
}

} // namespace tavix
