// Documents in older layouts, built with the engine directly, brought to the
// current layout; a second load changes nothing.

#include "DocFileTestUtil.h"
#include "DocumentTestSupport.h"
#include "tavix/core/Encoding.h"
#include "tavix/core/MessageText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavix {
namespace {

using namespace tinydb;
using test::CreateOldTable;
using test::DumpDatabase;
using test::TOldColumn;
using test::TTempDir;

TFileInformationRecord Info(const std::filesystem::path& p) {
    TFileInformationRecord i;
    i.FileName = p.string();
    return i;
}

const std::vector<TOldColumn> kOldState = {{"CurrentPeriodId", ftInteger},
                                           {"CurrentPeriodType", ftInteger},
                                           {"CurrentSegmId", ftString, 10},
                                           {"CurrentCharacterDotId", ftInteger},
                                           {"CurrentCoorId", ftInteger},
                                           {"CurrentLanguageName", ftString, 20},
                                           {"CurrentUnitName", ftString, 20},
                                           {"CurrentCalcModelParamId", ftString, 20},
                                           {"FristPiontX", ftFloat},
                                           {"FristPiontY", ftFloat},
                                           {"CurrenModelId", ftString, 11},
                                           {"CurrentFrmName", ftString, 50},
                                           {"ChartControlToolBool", ftString, 10},
                                           {"DrawLineToolBool", ftString, 10},
                                           {"PrepareToolBool", ftString, 10},
                                           {"ShortAnalyseToolBool", ftString, 10},
                                           {"CharacterAnalyseToolBool", ftString, 10},
                                           {"CurrentDerivativeID", ftInteger},
                                           {"CurrentMultiplyID", ftInteger}};

const std::vector<TOldColumn> kDirectory = {
    {"Id", ftInteger},      {"Cw", ftInteger}, {"Bm", ftString, 30},   {"Wjm", ftString, 200},
    {"Sjsm", ftString, 20}, {"Nr", ftInteger}, {"Selected", ftBoolean}};

const std::vector<TOldColumn> kTimeValue = {{"Time", ftFloat}, {"Data", ftFloat}};

// An old document: the given rate history, an old current-state row, two charts
// with the old title, an older directory and test table; optionally an extended
// history in the seven-column layout.
void BuildOldDocument(const std::string& file, const std::vector<std::pair<double, double>>& rates,
                      int exRows, double flowType = 2.6) {
    TTinyDatabase::CreateDatabase(file);
    TTinySession session("fixture-" + file);
    TTinyDatabase db(&session);
    db.SetDatabaseName(file);
    db.SetFileName(file);
    db.Open();
    CreateOldTable(db, "ManagerTable", kDirectory,
                   {{int64_t(2), int64_t(0), std::string("FlowRateHistoryDataTable"),
                     std::string("system"), std::string("32.3"), int64_t(1), false},
                    {int64_t(2), int64_t(0), std::string("TestTable0"), std::string("/d/a.txt"),
                     std::string("32.2"), int64_t(2), true}});
    std::vector<std::vector<TVariant>> history;
    for (auto [t, q] : rates)
        history.push_back({t, q});
    CreateOldTable(db, "FlowRateHistoryDataTable", kTimeValue, history);
    CreateOldTable(db, "PressHistoryDataTable", kTimeValue, {});
    CreateOldTable(db, "TestTable0", kTimeValue, {{1.0, 30.0}, {2.0, 29.0}});
    std::vector<TVariant> state = {int64_t(1),
                                   int64_t(2),
                                   std::string("3"),
                                   int64_t(4),
                                   int64_t(5),
                                   std::string("Chinese"),
                                   std::string("Metric"),
                                   std::string("17.1"),
                                   1.5,
                                   2.5,
                                   std::string("AAAAAAAAAA"),
                                   std::string("TfrmMain"),
                                   std::string("True"),
                                   std::string("False"),
                                   std::string("True"),
                                   std::string("False"),
                                   std::string("True"),
                                   int64_t(6),
                                   int64_t(7)};
    CreateOldTable(db, "CurrentStateTable", kOldState, {state});
    CreateOldTable(
        db, "ChartInformationTable",
        {{"ChartTypeId", ftInteger},
         {"CoorTypeId", ftInteger},
         {"AnalMethTypeId", ftInteger},
         {"ChartName", ftString, 20},
         {"ChartTitle", ftString, 20},
         {"Picture", ftBlob}},
        {{int64_t(1), int64_t(0), int64_t(3), std::string("C"), std::string("测试全图")},
         {int64_t(2), int64_t(0), int64_t(3), std::string("C"), std::string("测试全图")}});
    CreateOldTable(
        db, "TestInfosTable",
        {{"TestWellType", ftInteger}, {"TestDate", ftString, 40}, {"Course_Tbl", ftString, 100}},
        {{int64_t(2), std::string("2001-02-03"), std::string("[Table]=CourseTable")}});
    if (exRows > 0) {
        std::vector<std::vector<TVariant>> ex;
        for (int i = 1; i <= exRows; ++i)
            ex.push_back({double(i), double(10 * i), 1.0, 2.0, 3.0, flowType, true});
        CreateOldTable(db, "Ex_FlowRateHistoryDataTable",
                       {{"Time", ftFloat},
                        {"Q", ftFloat},
                        {"P", ftFloat},
                        {"GOR", ftFloat},
                        {"FW", ftFloat},
                        {"Flowtype", ftFloat},
                        {"Used", ftBoolean}},
                       ex);
    }
    CreateOldTable(db, "LayerInfo_GasTable",
                   {{"LayerName", ftString, 20},
                    {"LayerNo", ftString, 20},
                    {"Skjd", ftString, 40},
                    {"Yxhd", ftString, 40},
                    {"Skhd", ftString, 40},
                    {"Dcstl", ftString, 20},
                    {"Kxd", ftString, 20},
                    {"Zhysxs", ftString, 20},
                    {"Bpyz", ftString, 20},
                    {"Ytnd", ftString, 20},
                    {"Hqbhd", ftString, 20},
                    {"Result", ftString, 20},
                    {"Czll", ftString, 20}},
                   {{std::string("G1"), std::string("1"), std::string("1000")}});
    db.Close();
}

TTestDataRecord Read(TTinydbTavixFile& f, const std::string& name) {
    TTestDataRecord r;
    f.ReadTimeDataTable(name, r);
    return r;
}

TEST(DocFileUpgrade, OlderLayoutsAreBroughtUpToDateOnce) {
    TTempDir dir;
    const std::string file = (dir / "old.tavix").string();
    BuildOldDocument(file, {{0, 5}, {10, 8}, {20, 0}}, 0);
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        EXPECT_EQ(f.StoredLayoutVersion(), 0);
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);

        // Rates shifted one row later; the extended history made from them.
        TTestDataRecord basic = Read(f, "FlowRateHistoryDataTable");
        ASSERT_EQ(basic.Count, 3);
        EXPECT_EQ(basic.Value, (TaryDouble{0, 0, 5, 8}));
        EXPECT_EQ(basic.Time, (TaryDouble{0, 0, 10, 20}));
        TFlowHistoryRecord ex;
        f.ReadFlowHistoryTable("Ex_FlowRateHistoryDataTable", ex);
        ASSERT_EQ(ex.Count, 3);
        EXPECT_EQ(ex.Q, (TaryDouble{0, 0, 5, 8}));
        EXPECT_EQ(ex.Time, (TaryDouble{0, 0, 10, 20}));
        EXPECT_EQ(ex.P, (TaryDouble{0, 0, 0, 0}));
        TarryGlbRecord list;
        f.ReadTestTableList(true, list);
        int exRows = 0;
        for (const TGlbRecord& g : list)
            exRows += g.Bm == "Ex_FlowRateHistoryDataTable";
        EXPECT_EQ(exRows, 1);

        // The current state: 23 columns, the text segment number now an integer.
        EXPECT_EQ(f.Cursor().Database() != nullptr, true);
        TCurrentState s;
        f.ReadCurrentState(s);
        EXPECT_EQ(s.CurrentSegmId, 3);
        EXPECT_EQ(s.CurrenModelId, "AAAAAAAAAA");
        EXPECT_EQ(s.FristPiontY, 2.5);
        EXPECT_EQ(f.GetFieldValue("CurrentStateTable", "CurrentMultiplyID", ""),
                  TDocVariant(int64_t(7)));
        f.OpenTable("CurrentStateTable");
        EXPECT_EQ(f.Cursor().FieldCount(), 23);
        s.CurrenModelId = "AAAAAAADGA11";
        f.WriteCurrentState(s);
        TCurrentState back;
        f.ReadCurrentState(back);
        EXPECT_EQ(back.CurrenModelId, "AAAAAAADGA11");

        // The chart title of history chart 1/0/3 only.
        TChartPictureList pics;
        f.ReadChartPictures(pics);
        ASSERT_EQ(pics.size(), 2u);
        for (const TChartPictureRecord& p : pics)
            EXPECT_EQ(p.ChartTitle, p.ChartTypeId == 1 ? "有因次历史拟合图" : "测试全图");

        // The test row is kept while the table gains its columns.
        TTestInfosRecord t;
        f.ReadTestInfos(t);
        EXPECT_EQ(t.TestWellType, 2);
        EXPECT_EQ(t.TestDate, "2001-02-03");
        EXPECT_EQ(t.Course_Tbl, "[Table]=CourseTable");
        EXPECT_EQ(t.Standard(), MetricStandardConditions);
        EXPECT_EQ(t.GasPseudoTime, 0); // no choice made: the program proposes
        f.OpenTable("TestInfosTable");
        EXPECT_EQ(f.Cursor().FieldCount(), 24); // with the standard conditions and pseudo-time

        // A path longer than the old directory column fits now.
        const std::string longPath = "/" + std::string(1000, 'p');
        f.AddTestTableEntry(2, 0, "TestTable1", longPath, "32.2", 2, false);
        EXPECT_TRUE(f.LocateSourceFile(longPath));
        EXPECT_TRUE(f.LocateSourceFile("/d/a.txt"));
        f.Close();
    }
    // A second load changes nothing at all.
    const std::string before = DumpDatabase(file);
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        f.UpgradeOldDocument();
        f.Close();
    }
    EXPECT_EQ(DumpDatabase(file), before);
}

// A step that fails after the rate history was shifted (a test table whose
// well type is no number) leaves the document exactly as it was: the next load
// must not find a half-upgraded file and shift the rates a second time.
TEST(DocFileUpgrade, AFailedUpgradeLeavesTheDocumentAsItWas) {
    TTempDir dir;
    const std::string file = (dir / "bad.tavix").string();
    BuildOldDocument(file, {{0, 5}, {10, 8}, {20, 0}}, 0);
    {
        TTinySession session("fixture-bad");
        TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        db.DeleteTable("TestInfosTable");
        CreateOldTable(db, "TestInfosTable", {{"TestWellType", ftString, 10}},
                       {{std::string("x")}});
        db.Close();
    }
    const std::string before = DumpDatabase(file);
    for (int load = 0; load < 2; ++load) {
        TTinydbTavixFile f;
        f.Open(Info(file));
        EXPECT_THROW(f.UpgradeOldDocument(), std::exception);
        // The open document is still the old one, and usable.
        EXPECT_EQ(f.StoredLayoutVersion(), 0);
        EXPECT_EQ(Read(f, "FlowRateHistoryDataTable").Value, (TaryDouble{0, 5, 8, 0}));
        f.Close();
        EXPECT_EQ(DumpDatabase(file), before);
    }
    // A session opening it says why the document is read as it is.
    {
        test::TDocumentEnv env;
        auto session = test::NewSession(env, DefaultDocumentFileKind());
        try {
            session->Open(file);
        } catch (const EDocumentFileError&) {
            // what the old layout cannot give is the reader's matter
        }
        const auto texts = env.Notifier.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].rfind(GetMessageText("message3922", "chinese"), 0), 0u) << texts[0];
        session->Close();
        EXPECT_EQ(DumpDatabase(file), before);
    }
    // Nothing is left beside the document.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(DocFileUpgrade, SevenColumnRateHistoryIsRebuiltAndExtended) {
    TTempDir dir;
    const std::string file = (dir / "old7.tavix").string();
    BuildOldDocument(file, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, 4);
    TTinydbTavixFile f;
    f.Open(Info(file));
    f.UpgradeOldDocument();
    TFlowHistoryRecord ex;
    f.ReadFlowHistoryTable("Ex_FlowRateHistoryDataTable", ex);
    ASSERT_EQ(ex.Count, 6);
    // Rows 1-4 kept (FlowType 2.6 rounded to 3), Qgn and Vap zero.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(ex.Time[i], i);
        EXPECT_EQ(ex.Q[i], 10 * i);
        EXPECT_EQ(ex.Fw[i], 3);
        EXPECT_EQ(ex.FlowType[i], 3);
        EXPECT_TRUE(ex.Used[i]);
        EXPECT_EQ(ex.Qgn[i], 0);
        EXPECT_EQ(ex.Vap[i], 0);
    }
    // Rows 5 and 6 from the shifted basic history.
    EXPECT_EQ(ex.Time[5], 4);
    EXPECT_EQ(ex.Q[5], 4);
    EXPECT_EQ(ex.Time[6], 5);
    EXPECT_EQ(ex.Q[6], 5);
    f.OpenTable("Ex_FlowRateHistoryDataTable");
    EXPECT_EQ(f.Cursor().FieldCount(), 9);
}

TEST(DocFileUpgrade, AFlowTypeThatIsNoIntegerStopsTheUpgrade) {
    TTempDir dir;
    for (double flowType : {std::nan(""), HUGE_VAL, -1e300, 3e9}) {
        const std::string file = (dir / "badtype.tavix").string();
        std::filesystem::remove(file);
        BuildOldDocument(file, {{0, 5}, {10, 8}, {20, 0}}, 2, flowType);
        const std::string before = DumpDatabase(file);
        TTinydbTavixFile f;
        f.Open(Info(file));
        EXPECT_THROW(f.UpgradeOldDocument(), EDocumentFileError) << flowType;
        EXPECT_EQ(f.StoredLayoutVersion(), 0) << flowType;
        f.Close();
        EXPECT_EQ(DumpDatabase(file), before) << flowType;
    }
}

TEST(DocFileUpgrade, CurrentDocumentsAreNeverShifted) {
    TTempDir dir;
    // A current document whose first stored rate is not zero.
    const std::string file = (dir / "cur.tavix").string();
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        TTestDataRecord r;
        r.Count = 2;
        r.Time = {0, 0, 10};
        r.Value = {0, 7, 9};
        f.WriteTimeDataTable(r, "FlowRateHistoryDataTable");
        f.Close();
    }
    for (int load = 0; load < 3; ++load) {
        TTinydbTavixFile f;
        f.Open(Info(file));
        f.UpgradeOldDocument();
        EXPECT_EQ(Read(f, "FlowRateHistoryDataTable").Value, (TaryDouble{0, 7, 9}));
        f.Close();
    }
}

TEST(DocFileUpgrade, EmptyHistoryWithoutExtendedTableGetsOne) {
    TTempDir dir;
    const std::string file = (dir / "empty.tavix").string();
    BuildOldDocument(file, {}, 0);
    TTinydbTavixFile f;
    f.Open(Info(file));
    f.UpgradeOldDocument();
    EXPECT_TRUE(f.TableExists("Ex_FlowRateHistoryDataTable"));
    // The steps after the rate history ran too.
    TChartPictureList pics;
    f.ReadChartPictures(pics);
    ASSERT_EQ(pics.size(), 2u);
    for (const TChartPictureRecord& p : pics)
        EXPECT_EQ(p.ChartTitle, p.ChartTypeId == 1 ? "有因次历史拟合图" : "测试全图");
}

TEST(DocFileUpgrade, LayerTableGainsItsColumnWhenRead) {
    TTempDir dir;
    const std::string file = (dir / "layer.tavix").string();
    BuildOldDocument(file, {}, 0);
    TTinydbTavixFile f;
    f.Open(Info(file));
    f.UpgradeOldDocument();
    f.WriteWellBaseInfo(TWellBaseInfoRecord{});
    TaryLayerInfo_Gas layers;
    f.ReadLayerInfoGasTable(layers);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].LayerName, "G1");
    EXPECT_EQ(layers[0].Skjd, "1000");
    EXPECT_EQ(layers[0].Gd, "");
    f.OpenTable("LayerInfo_GasTable");
    EXPECT_EQ(f.Cursor().FieldCount(), 14);
    TWellBaseInfoRecord w;
    f.ReadWellBaseInfo(w);
    EXPECT_EQ(w.LayerInfo_Tbl, "[Table]=LayerInfo_GasTable");
    TaryLayerInfo_Gas again;
    f.ReadLayerInfoGasTable(again);
    EXPECT_EQ(again, layers);
}

TEST(DocFileUpgrade, DuplicateBaseCodesOfAnOlderDocumentFillBothPositions) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "p.tavix"));
    // An older document stored one row for "52.0".
    f.WriteParam("52.0", "branch length", "L", "", 0, 1, 42, 0, "m", 1, true);
    TParamRecord a, b;
    ASSERT_TRUE(f.ReadBaseParam(135, a));
    ASSERT_TRUE(f.ReadBaseParam(136, b));
    EXPECT_EQ(a.Value, 42);
    EXPECT_EQ(b.Value, 42);
    EXPECT_EQ(b.Id, "52.0");
    // Written by this version, the two positions keep their own values.
    b.Value = 7;
    f.WriteBaseParam(136, b);
    ASSERT_TRUE(f.ReadBaseParam(135, a));
    ASSERT_TRUE(f.ReadBaseParam(136, b));
    EXPECT_EQ(a.Value, 42);
    EXPECT_EQ(b.Value, 7);
    TParamRecord missing;
    missing.Name = "kept";
    f.ReadParam("99.9", missing);
    EXPECT_EQ(missing.Id, "0");
    EXPECT_EQ(missing.Name, "kept");
}

// The first bytes of a Windows metafile: the header record (type 1) with the
// signature " EMF" at offset 40; what follows does not matter here.
std::vector<uint8_t> MetafileBytes() {
    std::vector<uint8_t> b(120, 0);
    b[0] = 1;
    b[40] = ' ';
    b[41] = 'E';
    b[42] = 'M';
    b[43] = 'F';
    for (size_t i = 88; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i * 7);
    return b;
}

std::vector<uint8_t> FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A document as the first version wrote it (mark 1): chart pictures without a
// format, and a rate history whose first rate is not 0, which the first version's
// own rate-history step would shift if it ran again.
void BuildLayoutOneDocument(const std::string& file) {
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        TTestDataRecord r;
        r.Count = 2;
        r.Time = {0, 0, 10};
        r.Value = {0, 7, 9};
        f.WriteTimeDataTable(r, "FlowRateHistoryDataTable");
        f.Close();
    }
    TTinySession session("fixture-mark1");
    TTinyDatabase db(&session);
    db.SetDatabaseName(file);
    db.SetFileName(file);
    db.Open();
    db.DeleteTable("ChartInformationTable");
    CreateOldTable(db, "ChartInformationTable",
                   {{"ChartTypeId", ftInteger},
                    {"CoorTypeId", ftInteger},
                    {"AnalMethTypeId", ftInteger},
                    {"ChartName", ftString, 100},
                    {"ChartTitle", ftString, 200},
                    {"Picture", ftBlob}},
                   {{int64_t(92), int64_t(0), int64_t(1), std::string("TYYCSDSTChart"),
                     std::string("双对数图")}});
    TTinyTable t(db);
    t.SetTableName("ChartInformationTable");
    t.Open();
    t.First();
    t.Edit();
    t.FieldByName("Picture").SetAsBytes(MetafileBytes());
    t.Post();
    t.Close();
    const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 1, 0, 0, 0};
    db.SetExtData(mark, sizeof mark);
    db.Close();
}

TEST(DocFileUpgrade, LayoutOneGainsPictureFormatsAndNothingElse) {
    TTempDir dir;
    const std::string file = (dir / "mark1.tavix").string();
    BuildLayoutOneDocument(file);
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        ASSERT_EQ(f.StoredLayoutVersion(), 1);
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        // The row kept whole, marked as a metafile.
        TChartPictureList pics;
        f.ReadChartPictures(pics);
        ASSERT_EQ(pics.size(), 1u);
        EXPECT_EQ(pics[0].ChartTypeId, 92);
        EXPECT_EQ(pics[0].AnalMethTypeId, 1);
        EXPECT_EQ(pics[0].ChartName, "TYYCSDSTChart");
        EXPECT_EQ(pics[0].ChartTitle, "双对数图");
        EXPECT_EQ(pics[0].Picture, MetafileBytes());
        EXPECT_EQ(pics[0].PictureFormat, "emf");
        EXPECT_EQ(StoredPictureFormat(pics[0]), "emf");
        f.OpenTable("ChartInformationTable");
        EXPECT_EQ(f.Cursor().FieldCount(), 7);
        // The steps of unmarked documents did not run: the rates are where they were.
        EXPECT_EQ(Read(f, "FlowRateHistoryDataTable").Value, (TaryDouble{0, 7, 9}));
        EXPECT_FALSE(f.TableExists("Ex_FlowRateHistoryDataTable") &&
                     f.GetRecordCount("Ex_FlowRateHistoryDataTable") > 0);
        f.Close();
    }
    // A second load changes nothing, to the byte.
    const std::string dump = DumpDatabase(file);
    const std::vector<uint8_t> bytes = FileBytes(file);
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        f.UpgradeOldDocument();
        f.Close();
    }
    EXPECT_EQ(DumpDatabase(file), dump);
    EXPECT_EQ(FileBytes(file), bytes);
}

// A document of layout 2 whose micro-injection inputs hold the leak-off values
// "a" and "Ka" as whole numbers.
TEST(DocFileUpgrade, LayoutTwoKeepsItsWholeLeakOffValuesAsReals) {
    TTempDir dir;
    const std::string file = (dir / "mark2.tavix").string();
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        f.Close();
    }
    {
        TTinySession session("fixture-mark2");
        TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        if (db.TableExists("CreateTMIParamDataTable"))
            db.DeleteTable("CreateTMIParamDataTable");
        std::vector<TOldColumn> columns;
        for (const char* n : {"V", "tp", "h", "hf", "n", "v1", "E"})
            columns.push_back({n, ftFloat});
        columns.push_back({"a", ftInteger});
        columns.push_back({"Ka", ftInteger});
        columns.push_back({"alpha", ftFloat});
        columns.push_back({"fmodel", ftString, 100});
        columns.push_back({"Gc", ftString, 100});
        columns.push_back({"fBool", ftBoolean});
        columns.push_back({"y", ftFloat});
        columns.push_back({"pstar", ftFloat});
        CreateOldTable(db, "CreateTMIParamDataTable", columns,
                       {{1.0, 120.0, 10.0, 20.0, 0.6, 0.25, 25000.0, int64_t(3), int64_t(7), 0.75,
                         std::string("KGD"), std::string("1.25"), true, 2.0, 1.5}});
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 2, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    TMicroInjectionRecord expected{1.0, 120.0, 10.0, 20.0, 0.6,   0.25,   25000.0, 3.0,
                                   7.0, 0.75,  2.0,  1.5,  "KGD", "1.25", true};
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        ASSERT_EQ(f.StoredLayoutVersion(), 2);
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        TMicroInjectionRecord r;
        f.ReadTMIParamDataTable(r);
        EXPECT_EQ(r, expected);
        // The columns are reals now: a fraction is kept through a save and a reopening.
        r.a = 0.35;
        r.Ka = 1.5;
        f.WriteTMIParamDataTable(r);
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(file));
    TMicroInjectionRecord r;
    f.ReadTMIParamDataTable(r);
    EXPECT_EQ(r.a, 0.35);
    EXPECT_EQ(r.Ka, 1.5);
    EXPECT_EQ(r.V, 1.0);
    f.Close();
}

TEST(DocFileUpgrade, PngPictureReadsBackByteForByte) {
    TTempDir dir;
    const std::string file = (dir / "png.tavix").string();
    // A real PNG signature and chunk-like bytes of every value.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 5000; ++i)
        png.push_back(static_cast<uint8_t>(i * 31 + (i >> 8)));
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        f.WriteChartPicture(png, 92, 1, 0, "TYYCSDSTChart", "双对数图", "png");
        EXPECT_TRUE(f.Compact());
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(file));
    f.UpgradeOldDocument();
    TChartPictureList pics;
    f.ReadChartPictures(pics);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].Picture, png);
    EXPECT_EQ(pics[0].PictureFormat, "png");
    EXPECT_EQ(StoredPictureFormat(pics[0]), "png");
}

// The format of a stored picture: the row's, else the signature's; bytes that
// are no picture of that format are no picture at all.
TEST(DocFileUpgrade, StoredPictureFormatFollowsTheRowThenTheSignature) {
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    const std::vector<uint8_t> emf = MetafileBytes();
    std::vector<uint8_t> brokenEmf = emf;
    brokenEmf[43] = 'X';
    struct TCase {
        std::vector<uint8_t> Bytes;
        const char* Row;
        const char* Expected;
    };
    const TCase cases[] = {
        {png, "", "png"},
        {emf, "", "emf"},
        {png, "png", "png"},
        {emf, "emf", "emf"},
        {png, "emf", ""},
        {brokenEmf, "", ""},
        {{1, 2, 3}, "", ""},
        {{}, "png", ""},
        {std::vector<uint8_t>(png.begin(), png.begin() + 7), "", ""},
    };
    for (const TCase& c : cases) {
        TChartPictureRecord r;
        r.Picture = c.Bytes;
        r.PictureFormat = c.Row;
        EXPECT_EQ(StoredPictureFormat(r), c.Expected) << c.Row << " " << c.Bytes.size();
    }
}

// A document of layout 4, whose test information has no standard conditions:
// it opens with the default pair and keeps its other values; a pair written
// then reads back.
TEST(DocFileUpgrade, LayoutFourTakesTheDefaultStandardConditions) {
    TTempDir dir;
    const std::string file = (dir / "mark4.tavix").string();
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        f.Close();
    }
    {
        TTinySession session("fixture-mark4");
        TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        if (db.TableExists("TestInfosTable"))
            db.DeleteTable("TestInfosTable");
        CreateOldTable(db, "TestInfosTable",
                       {{"TestWellType", ftInteger}, {"LiquidAMethod", ftInteger}},
                       {{int64_t(1), int64_t(0)}});
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 4, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        ASSERT_EQ(f.StoredLayoutVersion(), 4);
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        TTestInfosRecord t;
        t.StandardTemperature = t.StandardPressure = -1; // what the read must replace
        f.ReadTestInfos(t);
        EXPECT_EQ(t.TestWellType, 1);
        EXPECT_EQ(t.LiquidAMethod, 0);
        EXPECT_EQ(t.Standard(), MetricStandardConditions);
        t.SetStandard(FieldStandardConditions);
        f.WriteTestInfos(t);
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(file));
    TTestInfosRecord t;
    f.ReadTestInfos(t);
    EXPECT_EQ(t.Standard(), FieldStandardConditions);
    EXPECT_EQ(t.TestWellType, 1);
    f.Close();
}

// A document of an older layout whose report table's texts are sized in
// bytes (layout 4: a byte each, 30 and 100; layout 6: four bytes a character,
// 120 and 400) holds a report title filling its column. The upgrade keeps every
// text and gives the title 100 characters: the longer title then stays whole
// through a close and a reopen.
struct TTitleUpgradeCase {
    uint8_t Layout;
    int TextBytes, UnitBytes;   // the old widths of the short and the unit texts
    std::string Stored, Longer; // the title the old document holds, one it could not
};

void CheckTitleUpgrade(const TTitleUpgradeCase& c) {
    SCOPED_TRACE(static_cast<int>(c.Layout));
    TTempDir dir;
    const std::string file = (dir / "old.tavix").string();
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        f.Close();
    }
    {
        TTinySession session("fixture-title-upgrade");
        TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        if (db.TableExists("OthersDataTable"))
            db.DeleteTable("OthersDataTable");
        std::vector<test::TOldColumn> columns;
        for (const char* n : {"ReportID", "WellCode", "WellSort", "Block", "JsDate", "JsRen",
                              "JdRen", "ShRen", "SdRen"})
            columns.push_back({n, ftString, c.TextBytes});
        columns.push_back({"JsDanwei", ftString, c.UnitBytes});
        columns.push_back({"SgDanwei", ftString, c.UnitBytes});
        for (const char* n : {"Intention", "Explain", "FlowType", "ModelType", "AdviceMemo"})
            columns.push_back({n, tinydb::ftMemo, 0});
        CreateOldTable(db, "OthersDataTable", columns,
                       {{c.Stored, std::string("X-1"), std::string(""), std::string("川中")}});
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', c.Layout, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        TOthersRecord r;
        f.ReadOthersDataTable(r);
        EXPECT_EQ(r.ReportID, c.Stored);
        EXPECT_EQ(r.WellCode, "X-1");
        EXPECT_EQ(r.Block, "川中");
        ASSERT_TRUE(f.OpenTable("OthersDataTable"));
        EXPECT_EQ(f.Cursor().FieldByName("ReportID").Size(), 400);
        EXPECT_EQ(f.Cursor().FieldByName("WellCode").Size(), 120);
        r.ReportID = c.Longer;
        f.WriteOthersDataTable(r);
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(file));
    TOthersRecord r;
    f.ReadOthersDataTable(r);
    EXPECT_EQ(r.ReportID, c.Longer);
}

TEST(DocFileUpgrade, OlderLayoutsGainLongerTexts) {
    const std::string fifteen = "川中区块某井压力恢复试井解释报";
    const std::string thirty = fifteen + "告第一版复核稿件终审存档稿本页";
    const std::string forty = thirty + "川中区块某井压力恢复";
    ASSERT_EQ(Utf8CharacterCount(thirty), 30u);
    ASSERT_EQ(Utf8CharacterCount(forty), 40u);
    for (const TTitleUpgradeCase& c : {TTitleUpgradeCase{4, 30, 100, fifteen, thirty},
                                       TTitleUpgradeCase{6, 120, 400, thirty, forty}})
        CheckTitleUpgrade(c);
}

// A document of layout 8 keeps its multiphase-flow row (the pulse test's state
// among them) and gains an empty deconvolution run; the run written afterwards
// comes back.
TEST(DocFileUpgrade, LayoutEightGainsTheDeconvolutionRun) {
    TTempDir dir;
    const std::string file = (dir / "mark8.tavix").string();
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(file));
        f.Close();
    }
    {
        TTinySession session("fixture-mark8");
        TTinyDatabase db(&session);
        db.SetDatabaseName(file);
        db.SetFileName(file);
        db.Open();
        if (db.TableExists("MultiphaseFlowDataTable"))
            db.DeleteTable("MultiphaseFlowDataTable");
        std::vector<test::TOldColumn> columns;
        for (const char* n :
             {"TWellboreJson", "TXSQXJson", "TYLMGJson", "TXFXXJson", "Mi", "ppnJson", "MTLTDUJson",
              "TPTJson", "TITEAJson", "TITJPJson", "MTDPCJson", "TMultJson"})
            columns.push_back({n, tinydb::ftMemo, 0});
        CreateOldTable(
            db, "MultiphaseFlowDataTable", columns,
            {{std::string(""), std::string(""), std::string(""), std::string(""), std::string(""),
              std::string(""), std::string(""), std::string("{\"pulse\":5}")}});
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', 8, 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    {
        TTinydbTavixFile f;
        f.Open(Info(file));
        ASSERT_EQ(f.StoredLayoutVersion(), 8);
        f.UpgradeOldDocument();
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        MultiphaseFlowDataRecord r;
        f.ReadMultiphaseFlowDataTable(r);
        EXPECT_EQ(r.TPTJson, "{\"pulse\":5}");
        EXPECT_EQ(r.DeconvolutionJson, "");
        ASSERT_TRUE(f.OpenTable("MultiphaseFlowDataTable"));
        EXPECT_EQ(f.Cursor().FieldCount(), 13);
        r.DeconvolutionJson = "{\"run\":1}";
        f.WriteMultiphaseFlowDataTable(r);
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(file));
    MultiphaseFlowDataRecord r;
    f.ReadMultiphaseFlowDataTable(r);
    EXPECT_EQ(r.TPTJson, "{\"pulse\":5}");
    EXPECT_EQ(r.DeconvolutionJson, "{\"run\":1}");
}

} // namespace
} // namespace tavix
