// The document file: a new document's layout, a populated document through a
// close and reopen, stored forms, and the faults the writers must not have.

#include "DocFileTestUtil.h"

#include "../src/FileInternals.h"
#include "../src/Schema.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/resource.h>

namespace tavix {
namespace {

using test::DumpDatabase;
using test::TFakeNotifier;
using test::TTempDir;

// Only the file name is filled in; the other fields keep the defaults of TFileInformationRecord.
// The calls that create or open a document in these tests take their path through here.
TFileInformationRecord Info(const std::filesystem::path& p) {
    TFileInformationRecord i;
    i.FileName = p.string();
    return i;
}

// Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string, which makes the comparison in the caller fail instead of
// this helper.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Series are counted from 1: slot 0 of both arrays is a filler, and Count leaves it out.
// Series({1, 10}, {2.5, 3}) gives Count 2, Time {0, 1, 10} and Value {0, 2.5, 3}. Count comes from
// the times alone, so both lists must have the same length.
TTestDataRecord Series(std::vector<double> t, std::vector<double> v) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size());
    r.Time = {0};
    r.Value = {0};
    r.Time.insert(r.Time.end(), t.begin(), t.end());
    r.Value.insert(r.Value.end(), v.begin(), v.end());
    return r;
}

// Compares points 1 to Count exactly, without a tolerance, and ignores the filler in slot 0. When
// the counts differ, ASSERT_EQ leaves this helper before the loop can index past the shorter
// series, but the calling test goes on.
void ExpectSeries(const TTestDataRecord& a, const TTestDataRecord& b) {
    ASSERT_EQ(a.Count, b.Count);
    for (int i = 1; i <= a.Count; ++i) {
        EXPECT_EQ(a.Time[i], b.Time[i]) << i;
        EXPECT_EQ(a.Value[i], b.Value[i]) << i;
    }
}

// ---- A new document ----------------------------------------------------------------------------

TEST(DocFileNew, LayoutMatchesTheGoldenDump) {
    // The document is closed and its object destroyed at the end of the inner block, before
    // DumpDatabase reads the file, so the dump shows what reached the disk.
    TTempDir dir;
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(dir / "new.tavix"));
        EXPECT_TRUE(f.IsOpen);
        EXPECT_EQ(f.StoredLayoutVersion(), kDocumentLayoutVersion);
        EXPECT_EQ(f.NextTestTableName(), "TestTable0");
        // The flag decides whether the document's own entries are listed too: without them a new
        // document gives one element, with them five. The populated test below finds its first
        // import at index 1 of the shorter list.
        TarryGlbRecord list;
        f.ReadTestTableList(false, list);
        EXPECT_EQ(list.size(), 1u);
        f.ReadTestTableList(true, list);
        EXPECT_EQ(list.size(), 5u);
        TCurrentState s;
        // The marker tells a read that leaves the record alone from one that blanks it; an empty
        // id would look the same in both cases.
        s.CurrenModelId = "untouched";
        f.ReadCurrentState(s); // no row: untouched
        EXPECT_EQ(s.CurrenModelId, "untouched");
        f.Close();
    }
    const std::string dump = DumpDatabase((dir / "new.tavix").string());
    // Independent of the golden text: thirteen tables, 10 + 1 + 1 rows, four indexes.
    auto count = [&](const std::string& what) {
        // Counts the places where the text occurs, moving on by one character after a hit. The
        // search ends when find returns npos.
        size_t n = 0;
        for (size_t p = dump.find(what); p != std::string::npos; p = dump.find(what, p + 1))
            ++n;
        return n;
    };
    // A heading is searched with the line break before it, so a first table at the very start of
    // the dump would be missed. rfind with position 0 tests just the beginning of the text and
    // adds that one.
    EXPECT_EQ(count("\ntable ") + (dump.rfind("table ", 0) == 0 ? 1 : 0), 13u);
    EXPECT_EQ(count("  row"), 12u);
    EXPECT_EQ(count("  index "), 4u);

    const std::filesystem::path golden =
        std::filesystem::path(TAVIX_TEST_DATA_DIR) / "new-document.golden";
    // With the variable set, the golden file is rewritten from this run's dump and the comparison
    // below compares the dump with itself. The three counts above do not depend on the golden text
    // and still catch a changed number of tables, rows or indexes, so a wanted layout change must
    // update them by hand.
    if (std::getenv("TAVIX_UPDATE_GOLDEN"))
        WriteFileAtomic(golden.string(), dump);
    EXPECT_EQ(dump, ReadText(golden));
}

// A refusal has three parts: the exception, the untouched file content, and a single message to
// the notifier. Comparing the whole list of messages also catches one shown twice.
TEST(DocFileNew, CreateRefusesAnExistingFile) {
    TTempDir dir;
    auto p = dir.Write("there.tavix", "old content");
    TFakeNotifier n;
    TTinydbTavixFile f(&n);
    EXPECT_THROW(f.CreateDocument(Info(p)), EDocumentFileError);
    EXPECT_EQ(ReadText(p), "old content");
    EXPECT_EQ(n.Shown, (std::vector<std::string>{"文件保存错误！"}));
}

// The lock lasts as long as the first object has the document open, and Close gives it up. The
// object whose Open failed is used again for the second try, so a failed Open must leave it in a
// state from which it can open.
TEST(DocFileNew, AnOpenDocumentIsLockedAgainstASecondWriter) {
    TTempDir dir;
    TTinydbTavixFile first;
    first.CreateDocument(Info(dir / "d.tavix"));
    TFakeNotifier n;
    TTinydbTavixFile second(&n);
    EXPECT_THROW(second.Open(Info(dir / "d.tavix")), EDocumentFileError);
    EXPECT_FALSE(second.IsOpen);
    first.Close();
    second.Open(Info(dir / "d.tavix"));
    EXPECT_TRUE(second.IsOpen);
}

TEST(DocFileNew, OpenRefusesWhatIsNotADocument) {
    TTempDir dir;
    auto p = dir.Write("plain.tavix", "not a database at all");
    TFakeNotifier n;
    TTinydbTavixFile f(&n);
    EXPECT_THROW(f.Open(Info(p)), EDocumentFileError);
    EXPECT_FALSE(f.IsOpen);
    // The name of the refused file stays in FileInformation after the failure, although IsOpen is
    // false.
    EXPECT_EQ(f.FileInformation.FileName, p.string());
    ASSERT_EQ(n.Shown.size(), 1u);
    EXPECT_EQ(n.Shown[0], "message6");
    // Asking a file that is not open for a row count gives 0 and does not throw. Close may also be
    // called without an open document, and twice in a row.
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), 0);
    f.Close();
    f.Close();
}

TEST(DocFileNew, ChartIndexIsUniqueOverTitleCoordinateAndMethod) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    // After the bytes come chart type 1, method 3 and coordinate 0, the order in which the
    // populated test reads a picture back. The second call changes the chart type alone and so
    // meets the unique index; the third keeps type, method and coordinate and changes the title.
    // Both have to end with one row, so a writer must look for the old row by either set of keys.
    f.WriteChartPicture({1, 2, 3}, 1, 3, 0, "TChart", "压力历史图", "png");
    // Same title, coordinate and method, other chart type: the stored row is
    // replaced in place rather than refused after a deletion.
    f.WriteChartPicture({4, 5}, 2, 3, 0, "TChart", "压力历史图", "png");
    TChartPictureList pics;
    f.ReadChartPictures(pics);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].ChartTypeId, 2);
    EXPECT_EQ(pics[0].Picture, (std::vector<uint8_t>{4, 5}));
    // A chart stored again under a new title keeps one row.
    f.WriteChartPicture({7}, 2, 3, 0, "TChart", "新标题", "png");
    f.ReadChartPictures(pics);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].ChartTitle, "新标题");
}

// A line's name is its curve's label: one longer than the column (20 bytes of
// the document's text) is kept cut at a character boundary, not refused.
TEST(DocFileNew, LongLineNamesAreCutAtACharacter) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    // The limit counts bytes of the stored encoding, not characters. The first name has 28
    // one-byte letters and keeps 20. The second has 13 characters of 2 bytes, 26 in all, and keeps
    // 10. The third takes 2 * 2 + 1 + 8 = 13 bytes and stays whole.
    const std::pair<std::string, std::string> cases[] = {
        {"Measured pressure derivative", "Measured pressure de"},
        {"实际压力导数曲线双对数图上", "实际压力导数曲线双对"}, // 2 bytes a character
        {"实测 pressure", "实测 pressure"},
    };
    int id = 1;
    // A new id for each case gives it a line of its own, so no case overwrites the one before. The
    // write uses id, and the read key takes the same value before it is advanced.
    for (const auto& [name, kept] : cases) {
        f.WriteLine(id, 92, 0, 3, name, "0", 2, 0, Series({1, 10}, {2.5, 3}));
        TLineInformationRecord line;
        // ReadLine takes the ids already in the record as the search key and fills in the rest,
        // such as the name, from the stored row.
        line.LineId = id++;
        line.ChartTypeId = 92;
        line.AnalMethTypeId = 3;
        TTestDataRecord pts;
        ASSERT_TRUE(f.ReadLine(line, pts)) << name;
        EXPECT_EQ(line.LineName, kept);
    }
}

// ---- A populated document through close and reopen ---------------------------------------------

struct TPopulated {
    // One set of values serves as both the input of WriteAll and the expected result after
    // reopening, so a field added here is checked only if it is also written there and compared in
    // the round trip test. The values within a row mostly differ from each other, which makes two
    // swapped columns show up.
    TWellBaseInfoRecord Well;
    TTestInfosRecord Test;
    TaryOn_WellInfo OnWell{{"邻井1", "10", "20.5", "30", "40"}, {"W2", "1", "2", "3", "4"}};
    TaryOilAndWater OilWater{{"0.2", "0", "1"}, {"0.8", "1", "0"}};
    TaryOilAndGas OilGas{{"0.1", "0.05", "0.9"}};
    TaryGasAndWater GasWater{{"0.3", "0.2", "0.4"}};
    TaryLayerInfo_Oil LayerOil{
        {"L1", "1", "1000", "5", "4", "0.1", "0.2", "1.5", "2", "0.8", "0.3", "油层", "A", "3"}};
    TaryLayerInfo_Gas LayerGas{
        {"G1", "2", "2000", "6", "5", "0.2", "0.3", "1.6", "3", "0.7", "0.4", "气层", "B", "4"}};
    TGasBuildupRecord Gas{0.9,   0.05,  0.02,  0.01,  0.005, 0.003,
                          0.002, 0.001, 0.001, 0.004, 0.002, 0.002};
    TaryProduceInfo_1 P1{{"1", "2024-01-01", "10", "20", "30", "40", "50", "自喷"}};
    TaryProduceInfo_2 P2{{"1", "2024-01-02", "11", "21", "注水"}};
    TaryProduceInfo_3 P3{{"1", "2024-01-03", "12", "22", "32", "42", "抽油"}};
    TaryLJ_ProduceInfo LJ{{"邻井A", "1", "5", "20", "100"}};
    TInstrumentInfoRecord Gauge{"电子压力计", "PPS", "123", "某厂", "60", "0.02", "150", "0.1"};
    // The long text shows that a course entry of more than 3000 characters comes back whole, with
    // its Chinese ending intact.
    TaryCourse Course{{"2024-01-01", "08:00", std::string(3000, 'x') + "下入压力计"}};
    TaryLYLWTD LYLWTD{{"100", "10.5", "0.01", "50", "0.03"}};
    TaryGJQLYLW GJQ{{"d", "n", "1", "2", "3"}};
    TaryJYJWTD JYJ{{"200", "20", "0.02", "60", "0.03"}};
    TaryGJJYJW GJJ{{"d2", "n2", "4", "5", "6"}};
    TaryYYMCsData YYM{{"a", "b", "c", "d", "e", "f"}};
    TOthersRecord Others;
    // The three lists cover several values including a very small one, a single value, and no
    // value at all. The empty list has to read back as empty, not as a list with one zero.
    TaryDouble Spac{10, 20.5, 1e-7}, Half{50}, Cond{};
    TSuctionParamRecord Suction{true, 0.05, true, 12};
    TMicroInjectionRecord TMI{1, 2, 3, 4, 5, 6, 7, 0.35, 1.5, 0.5, 0.25, 12.5, "PKN", "gc", true};
    TSlopeRecord Slope{1, 2, 3, 4, 5, 6};
    MultiphaseFlowDataRecord Multi;
    TaryInteger Pvt = TaryInteger(23, 1);
    // The first three numbers of a note are the keys it is read by, and the fourth numbers the
    // notes within them. The third note differs in the first two keys, so a read for 1, 0, 3 must
    // return the first two notes and leave it out.
    std::vector<TExplainRecord> Notes{{1, 0, 3, 1, 10, 20, "第一条", 1, 2, 3, 4},
                                      {1, 0, 3, 2, 11, 21, "second", 5, 6, 7, 8},
                                      {2, 1, 3, 1, 12, 22, "other chart", 9, 10, 11, 12}};
    std::vector<TFlowBandRecord> Bands{{0, 1, "开井"}, {12.5, 2, "关井"}};
    TCurrentState State;

    TPopulated() {
        Well.WellName = "测试井-1";
        Well.WellType = 2;
        Well.LiquidType = 8;
        Well.Memo = std::string(255, 'm');
        Test.TestWellType = 1;
        Test.TestDate = "2024-03-01";
        Test.StartTime = "08:30:00";
        Test.Jc_Code = "J";
        Test.LiquidAMethod = 3;
        Test.IsMultiFlowRate = true;
        Test.IsUseFinishedInfo = 2;
        Test.ActivePressIndex = 1;
        Test.GasPseudoTime = 2; // declined: read back as declined, not as "not chosen"
        Others.ReportID = "R-1";
        Others.JsDanwei = "某研究院";
        Others.Intention = std::string(5000, 'i');
        Others.AdviceMemo = "建议";
        Multi.TWellboreJson = R"({"a":1})";
        Multi.MTLTDU = {{"1", "2"}, {"x", "y"}};
        Multi.MTDPC = {{"p", "q"}};
        // Mi holds its numbers as one joined text, in the form that the JoinArrayText checks below
        // describe.
        Multi.Mi = JoinArrayText(TaryDouble{16.04, 30.07});
        // One flag that differs from the other 22 makes a shifted or constant list visible.
        Pvt[19] = 2;
        State.CurrentLanguageName = "Chinese";
        State.CurrentUnitName = "Metric";
        State.CurrenModelId = "AAAAAAADGA11"; // twelve characters: stored whole
        State.CurrentPeriodId = 2;
        State.CurrentSegmId = 3;
        State.FristPiontX = 1.25;
        State.FristPiontY = -3.5;
        State.CurrentFrmName = "TfrmMain";
        State.ChartControlToolBool = "True";
        State.BorderID = 4;
        // Nine Chinese characters and signs plus 40 letters make a name of 49 characters, which
        // must come back uncut.
        State.CurrentPressureName = "井底压力（校正后）" + std::string(40, 'p');
        State.CurrentTableName = "TestTable1";
    }
};

void WriteAll(TTinydbTavixFile& f, const TPopulated& d) {
    // Name, value and upper limit depend on the index, so a parameter stored under another one's
    // key is noticed. That matters because some codes occur twice in the table of codes.
    for (int i = 0; i < BaseParamCount; ++i) {
        TParamRecord p;
        p.Name = "param " + std::to_string(i);
        p.Symbol = "s";
        p.Value = i + 0.5;
        p.MinValue = -i;
        p.MaxValue = 1e10 + i;
        p.Flag = i % 2 == 0;
        f.WriteBaseParam(i, p);
    }
    // The well and test rows are written before the tables that belong to them. After the
    // reopening these rows also hold "[Table]=" links that are not set in the input, so the order
    // of the calls here is part of what the round trip test expects.
    f.WriteWellBaseInfo(d.Well);
    f.WriteTestInfos(d.Test);
    f.WriteGasBuildupTable(d.Gas);
    f.WriteOnWellInfoTable(d.OnWell);
    f.WriteLJProduceInfoTable(d.LJ);
    f.WriteLayerInfoOilTable(d.LayerOil);
    f.WriteLayerInfoGasTable(d.LayerGas);
    f.WriteOilAndWaterTable(d.OilWater);
    f.WriteOilAndGasTable(d.OilGas);
    f.WriteGasAndWaterTable(d.GasWater);
    f.WriteProduceInfo1Table(d.P1);
    f.WriteProduceInfo2Table(d.P2);
    f.WriteProduceInfo3Table(d.P3);
    f.WriteInstrumentInfoTable(d.Gauge);
    f.WriteCourseTable(d.Course);
    f.WriteLYLWTDTable(d.LYLWTD);
    f.WriteGJQLYLWTable(d.GJQ);
    f.WriteJYJWTDTable(d.JYJ);
    f.WriteGJJYJWTable(d.GJJ);
    f.WriteYYMCsDataTable(d.YYM);
    f.WriteOthersDataTable(d.Others);
    f.WriteFractureSpacTable(d.Spac);
    f.WriteFractureHalfLongTable(d.Half);
    f.WriteFractureConductivityTable(d.Cond);
    f.WriteTestDateTable("2024-03-01");
    f.WriteSuctionParamDataTable(d.Suction);
    f.WriteTMIParamDataTable(d.TMI);
    f.WriteTSlopeTable(d.Slope);
    f.WriteMultiphaseFlowDataTable(d.Multi);
    f.WritePVTParamsIsCalTable(d.Pvt);
    f.WriteBoforeNameTable("TestTable0");
    f.WriteCurrentNameTable(std::string(200, 'c'));
    f.WriteAutoNHMnjyTable(true);
    // The flag is written twice with different values: the second must replace the first, which
    // the test checks by reading false and by counting one row.
    f.WriteManualTunTable(true);
    f.WriteManualTunTable(false);
    // Two imported test tables and the histories.
    for (int k = 0; k < 2; ++k) {
        // The next free name depends on the entries already listed, so it has to be asked for
        // again after the entry before it was added. The first pass gets TestTable0 and the second
        // TestTable1.
        std::string name = f.NextTestTableName();
        // The blanks around " 32.2 " are deliberate: the entry is expected to read back as "32.2".
        // Only the first import is marked as selected.
        f.AddTestTableEntry(2, 0, name, "/data/测试/file" + std::to_string(k) + ".txt", " 32.2 ", 2,
                            k == 0);
        // The middle time depends on k, 0.01 for the first table and 0.02 for the second, so
        // reading the wrong table fails. The other values span very large, very small and negative
        // numbers.
        f.WriteTimeDataTable(Series({0.001, 0.01 * (k + 1), 1e5}, {30.5, 29.25, -1e-9}), name);
    }
    f.WriteTimeDataTable(Series({0, 10, 20}, {0, 5, 8}), "FlowRateHistoryDataTable");
    f.WriteTimeDataTable(Series({0, 5}, {30, 25}), "PressHistoryDataTable");
    // As in a plain series, slot 0 of each array is a filler, so Count 2 goes with arrays of three
    // elements.
    TFlowHistoryRecord ex;
    ex.Count = 2;
    ex.Time = {0, 0, 10};
    ex.Q = {0, 0, 5};
    ex.P = {0, 1, 2};
    ex.GOR = {0, 100, 200};
    ex.Fw = {0, 0.1, 0.2};
    ex.FlowType = {0, 1, 2};
    ex.Used = {false, true, false};
    ex.Qgn = {0, 3, 4};
    ex.Vap = {0, 5, 6};
    f.WriteFlowHistoryTable(ex, "Ex_FlowRateHistoryDataTable");
    f.WriteCurrentState(d.State);
    for (const TExplainRecord& n : d.Notes)
        f.WriteExplainInfo(n);
    f.WriteFlowBandInfoTable(d.Bands);
    // The value is handed over as text and is read back as a number: "12.5" becomes 12.5 in
    // ParamResult. The last three arguments are again the keys 1, 0, 3.
    f.WriteResultParam(true, "17.1", "渗透率", "K", "12.5", "mD", 1, 0, 3);
    f.WriteResultParam(false, "17.2", "表皮", "S", "-1.25", "", 1, 0, 3);
    f.WriteFlowSegment(1, "径向流段", "TLogLogChart", 0.5, 10, 20.25, 200, true);
    // The width 2.6 is no whole number, and the read back record is expected to hold 3 in LineDot,
    // so it is rounded and not cut to 2.
    f.WriteLine(1, 2, 0, 3, "直线", "clRed", 2.6, 0.5, Series({1, 10}, {2.5, 3}));
    f.WriteChartPicture({0x89, 'P', 'N', 'G'}, 1, 3, 0, "TChart", "双对数图", "png");
}

TEST(DocFileRoundTrip, PopulatedDocumentReadsBackFieldByField) {
    TTempDir dir;
    const TPopulated d;
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(dir / "full.tavix"));
        WriteAll(f, d);
        // Compacting before the close means that all the reads below work on the compacted file,
        // so a row lost by Compact fails here too.
        EXPECT_TRUE(f.Compact());
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(dir / "full.tavix"));
    f.UpgradeOldDocument(); // a current document: nothing changes
    for (int i = 0; i < BaseParamCount; ++i) {
        TParamRecord p;
        ASSERT_TRUE(f.ReadBaseParam(i, p)) << i;
        // The record carries the plain code, even for a code that occurs twice and is stored with
        // a suffix to keep its row apart.
        EXPECT_EQ(p.Id, BaseParamCodes[i]);
        EXPECT_EQ(p.Name, "param " + std::to_string(i)) << "duplicate codes kept apart";
        EXPECT_EQ(p.Value, i + 0.5);
        EXPECT_EQ(p.MaxValue, 1e10 + i);
        EXPECT_EQ(p.Flag, i % 2 == 0);
    }
    TWellBaseInfoRecord w;
    f.ReadWellBaseInfo(w);
    // The well row gains the links that were not in the input. Where several tables share one
    // link, the expected name is the last one WriteAll wrote: gas after oil layers,
    // GasAndWaterTable after the two other saturation tables, ProduceInfo_3Table after 1 and 2.
    TWellBaseInfoRecord wellExpected = d.Well;
    wellExpected.GasBuildup_Tbl = "[Table]=GasBuildupTable";
    wellExpected.On_WellInfo_Tbl = "[Table]=On_WellInfoTable";
    wellExpected.LJ_ProduceInfo_Tbl = "[Table]=LJ_ProduceInfoTable";
    wellExpected.LayerInfo_Tbl = "[Table]=LayerInfo_GasTable";
    wellExpected.Xdstlqx_Tbl = "[Table]=GasAndWaterTable";
    wellExpected.ProduceInfo_Tbl = "[Table]=ProduceInfo_3Table";
    EXPECT_EQ(w, wellExpected);
    TTestInfosRecord t;
    f.ReadTestInfos(t);
    EXPECT_EQ(t.TestDate, d.Test.TestDate);
    EXPECT_EQ(t.ActivePressIndex, 1);
    EXPECT_EQ(t.IsUseFinishedInfo, 2);
    EXPECT_TRUE(t.IsMultiFlowRate);
    EXPECT_EQ(t.GasPseudoTime, 2);
    EXPECT_EQ(t.Course_Tbl, "[Table]=CourseTable");
    EXPECT_EQ(t.YMCsData_Tbl, "[Table]=YYMCsDataTable");
    EXPECT_EQ(t.Instrument_Tbl, "[Table]=InstrumentInfoTable");

// Each use reads one table into a fresh, value-initialised record and compares it whole, in a
// block of its own so that v can be declared again. The operation's name is put in the message
// because the failing line alone is hard to tell apart. The type needs an operator==.
#define ROUND(Op, Type, Expected)                                                                  \
    {                                                                                              \
        Type v{};                                                                                  \
        f.Read##Op(v);                                                                             \
        EXPECT_EQ(v, Expected) << #Op;                                                             \
    }
    ROUND(OnWellInfoTable, TaryOn_WellInfo, d.OnWell)
    ROUND(OilAndWaterTable, TaryOilAndWater, d.OilWater)
    ROUND(OilAndGasTable, TaryOilAndGas, d.OilGas)
    ROUND(GasAndWaterTable, TaryGasAndWater, d.GasWater)
    ROUND(LayerInfoOilTable, TaryLayerInfo_Oil, d.LayerOil)
    ROUND(LayerInfoGasTable, TaryLayerInfo_Gas, d.LayerGas)
    ROUND(GasBuildupTable, TGasBuildupRecord, d.Gas)
    ROUND(ProduceInfo1Table, TaryProduceInfo_1, d.P1)
    ROUND(ProduceInfo2Table, TaryProduceInfo_2, d.P2)
    ROUND(ProduceInfo3Table, TaryProduceInfo_3, d.P3)
    ROUND(LJProduceInfoTable, TaryLJ_ProduceInfo, d.LJ)
    ROUND(InstrumentInfoTable, TInstrumentInfoRecord, d.Gauge)
    ROUND(CourseTable, TaryCourse, d.Course)
    ROUND(LYLWTDTable, TaryLYLWTD, d.LYLWTD)
    ROUND(GJQLYLWTable, TaryGJQLYLW, d.GJQ)
    ROUND(JYJWTDTable, TaryJYJWTD, d.JYJ)
    ROUND(GJJYJWTable, TaryGJJYJW, d.GJJ)
    ROUND(YYMCsDataTable, TaryYYMCsData, d.YYM)
    ROUND(OthersDataTable, TOthersRecord, d.Others)
    ROUND(FractureSpacTable, TaryDouble, d.Spac)
    ROUND(FractureHalfLongTable, TaryDouble, d.Half)
    ROUND(FractureConductivityTable, TaryDouble, d.Cond)
    ROUND(SuctionParamDataTable, TSuctionParamRecord, d.Suction)
    ROUND(TMIParamDataTable, TMicroInjectionRecord, d.TMI)
    ROUND(TSlopeTable, TSlopeRecord, d.Slope)
    ROUND(MultiphaseFlowDataTable, MultiphaseFlowDataRecord, d.Multi)
#undef ROUND
    TaryInteger pvt;
    f.ReadPVTParamsIsCalTable(pvt, 8);
    EXPECT_EQ(pvt, d.Pvt);
    EXPECT_EQ(f.ReadTestDateTable(), "2024-03-01");
    EXPECT_EQ(f.ReadBoforeNameTable(), "TestTable0");
    EXPECT_EQ(f.ReadCurrentNameTable(), std::string(200, 'c'));
    EXPECT_TRUE(f.ReadAutoNHMnjyTable());
    EXPECT_FALSE(f.ReadManualTunTable());
    EXPECT_EQ(f.GetRecordCount("ManualTunTable"), 1) << "the flag table does not grow";

    TarryGlbRecord list;
    f.ReadTestTableList(false, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Bm, "TestTable0");
    EXPECT_EQ(list[2].Bm, "TestTable1");
    EXPECT_EQ(list[1].Sjsm, "32.2");
    EXPECT_TRUE(list[1].Selected);
    EXPECT_EQ(list[2].Wjm, "/data/测试/file1.txt");
    // The numbering goes on from the entries stored in the file, not from a counter in memory:
    // this object never handed out a name before.
    EXPECT_EQ(f.NextTestTableName(), "TestTable2");
    TTestDataRecord s;
    f.ReadTimeDataTable("TestTable1", s);
    ExpectSeries(s, Series({0.001, 0.02, 1e5}, {30.5, 29.25, -1e-9}));
    f.ReadTimeDataTable("FlowRateHistoryDataTable", s);
    ExpectSeries(s, Series({0, 10, 20}, {0, 5, 8}));
    TFlowHistoryRecord ex;
    f.ReadFlowHistoryTable("Ex_FlowRateHistoryDataTable", ex);
    EXPECT_EQ(ex.Count, 2);
    EXPECT_EQ(ex.Vap[2], 6);
    EXPECT_EQ(ex.FlowType[2], 2);
    // The whole array is compared, filler included, so the reader must give slot 0 as false and
    // exactly Count + 1 elements.
    EXPECT_EQ(ex.Used, (TaryBoolean{false, true, false}));

    TCurrentState st;
    f.ReadCurrentState(st);
    TCurrentState stExpected = d.State;
    EXPECT_EQ(st, stExpected);

    std::vector<TExplainRecord> notes;
    EXPECT_TRUE(f.ReadExplainInfos(1, 0, 3, notes));
    EXPECT_EQ(notes, (std::vector<TExplainRecord>{d.Notes[0], d.Notes[1]}));
    std::vector<TFlowBandRecord> bands;
    EXPECT_TRUE(f.ReadFlowBandInfoTable(bands));
    EXPECT_EQ(bands, d.Bands);
    TaryResultParams results;
    f.ReadResultParams(results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], (TResultParamRecord{true, "17.1", "渗透率", "K", "mD", 1, 0, 3, 12.5}));
    EXPECT_EQ(results[1].ParamResult, -1.25);
    TFlowSegmentInformationRecord seg;
    f.ReadFlowSegment(1, seg);
    EXPECT_EQ(seg, (TFlowSegmentInformationRecord{1, "径向流段", 0.5, 10, 20.25, 200,
                                                  "TLogLogChart", true}));
    TLineInformationRecord line;
    line.LineId = 1;
    line.ChartTypeId = 2;
    line.AnalMethTypeId = 3;
    TTestDataRecord pts;
    ASSERT_TRUE(f.ReadLine(line, pts));
    EXPECT_EQ(line.LineName, "直线");
    EXPECT_EQ(line.LineDot, 3);
    ExpectSeries(pts, Series({1, 10}, {2.5, 3}));
    std::vector<uint8_t> pic;
    // Chart type, method and coordinate go in as the search key, while the picture, cn and title
    // are filled from the stored row.
    int ct = 1, am = 3, co = 0;
    std::string cn, title;
    ASSERT_TRUE(f.ReadChartPicture(pic, ct, am, co, cn, title));
    EXPECT_EQ(title, "双对数图");
    EXPECT_EQ(pic, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
}

// ---- Texts, numbers and stored forms -----------------------------------------------------------

TEST(DocFileForms, StoredRealsFollowTheGeneralForm) {
    // Plain notation reaches down to 0.0001 and up to 15 digits; 0.00001 and 1e15 switch to the
    // exponent form, without a plus sign or padding zeros. Rounding to 15 significant digits turns
    // 0.1 + 0.2, which is 0.30000000000000004 as a double, into "0.3". Reading that back is off by
    // the last bit, so the check below uses EXPECT_DOUBLE_EQ and not EXPECT_EQ.
    const std::pair<double, const char*> cases[] = {
        {1, "1"},           {2.5, "2.5"},      {0.001, "0.001"},
        {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1e15, "1E15"},
        {1.5e-7, "1.5E-7"}, {-2.5, "-2.5"},    {123456789012345, "123456789012345"},
        {0.1 + 0.2, "0.3"}, {0, "0"}};
    for (const auto& [x, text] : cases) {
        EXPECT_EQ(FormatStoredFloat(x), text);
        EXPECT_DOUBLE_EQ(ParseStoredFloat(text), x);
    }
    // The bar ends an element and does not separate two, so a list of three has three bars and an
    // empty list is an empty text. The reader keeps an empty element in the middle and also
    // accepts a last element without its bar.
    EXPECT_EQ(JoinArrayText(TaryDouble{1, 2.5, 0.001}), "1|2.5|0.001|");
    EXPECT_EQ(SplitArrayText("1|2.5|0.001|").size(), 3u);
    EXPECT_TRUE(SplitArrayText("").empty());
    EXPECT_EQ(SplitArrayText("1||2|"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(SplitArrayText("1|2"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(JoinArrayText(TaryInteger{3, -1}), "3|-1|");
    // Pair lists: an element without ";" or with two reads back as an empty pair.
    EXPECT_EQ(JoinArrayText(MTJsonRecord{{"a", "b"}, {"", "d"}}), "a;b|;d|");
    EXPECT_EQ(SplitPairArrayText("a;b|c|x;y;z|;d|"),
              (MTJsonRecord{{"a", "b"}, {"", ""}, {"", ""}, {"", "d"}}));
    EXPECT_THROW(ParseStoredFloat(""), EConvertError);
    EXPECT_THROW(ParseStoredFloat("1x"), EConvertError);
    EXPECT_EQ(ParseStoredFloat(" 1,5 "), 1.5); // an older comma decimal separator
    EXPECT_EQ(FormatLineData(Series({1, 10}, {2.5, 3})), "1,2.5;\r\n10,3;\r\n");
    // With a comma as decimal separator a line has four comma parts instead of two. They are
    // paired up: "1,5,2,5" is time 1.5 and value 2.5.
    ExpectSeries(ParseLineData("1,5,2,5;\r\n"), Series({1.5}, {2.5}));
    // A code that occurs a second time gets "#2" in its stored key: index 149 repeats the code of
    // index 0, and index 136 that of 135. Without the suffix both parameters would share one key.
    EXPECT_EQ(BaseParamStorageId(0), "1.1");
    EXPECT_EQ(BaseParamStorageId(149), "1.1#2");
    EXPECT_EQ(BaseParamStorageId(135), "52.0");
    EXPECT_EQ(BaseParamStorageId(136), "52.0#2");
}

TEST(DocFileForms, TextLongerThanItsColumnIsRefusedAndNothingChanges) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    TWellBaseInfoRecord w;
    w.WellName = "井名";
    f.WriteWellBaseInfo(w);
    TWellBaseInfoRecord longer = w;
    // 39 letters and one Chinese character are 40 characters but 42 bytes of UTF-8, so the limit
    // must be counted in characters of the text and not in bytes.
    longer.WellName = std::string(39, 'a') + "井"; // the column's 40 characters
    f.WriteWellBaseInfo(longer);
    longer.WellName = std::string(40, 'a') + "井"; // 41 do not fit
    // A try block instead of EXPECT_THROW gives access to the exception, whose table, column,
    // limit and length are checked. ADD_FAILURE reports the case in which nothing is thrown.
    try {
        f.WriteWellBaseInfo(longer);
        ADD_FAILURE() << "41 characters stored in a column of 40";
    } catch (const ETextTooLong& e) {
        EXPECT_EQ(e.Table(), "WellBaseInfoTable");
        EXPECT_EQ(e.Column(), "WellName");
        EXPECT_EQ(e.Limit(), 40);
        EXPECT_EQ(e.Characters(), 41u);
    }
    TWellBaseInfoRecord back;
    f.ReadWellBaseInfo(back);
    EXPECT_EQ(back.WellName, std::string(39, 'a') + "井");
    // A model code of any length up to 40 characters and a Linux path are stored whole.
    TCurrentState s;
    s.CurrenModelId = "AAAAAAACDA（屏蔽）";
    f.WriteCurrentState(s);
    TCurrentState r;
    f.ReadCurrentState(r);
    EXPECT_EQ(r.CurrenModelId, s.CurrenModelId);
    // The source path is compared literally and in full. The star inside the stored name is an
    // ordinary character, a lone star matches nothing, and neither does the beginning of the path.
    const std::string path = "/home/u/" + std::string(300, 'd') + "/a*b.txt";
    f.AddTestTableEntry(2, 0, "TestTable0", path, "32.2", 2, false);
    EXPECT_TRUE(f.LocateSourceFile(path));
    EXPECT_FALSE(f.LocateSourceFile("*")) << "a star is no wildcard";
    EXPECT_FALSE(f.LocateSourceFile("/home/u/" + std::string(300, 'd') + "/a"));
}

// Every fixed-length text column holds its size in characters of Chinese,
// English or both, through a close and a reopen of the file, and refuses one
// character more, keeping what it held. A character of four GB18030 bytes
// (outside the basic plane) fits wherever the engine's field size leaves room
// for four bytes a character.
TEST(DocFileForms, EveryTextColumnHoldsItsCharactersInAnyLanguage) {
    const std::vector<TDocumentTextColumn> columns = DocumentTextColumns();
    // Guards the loops below, which would pass without testing anything if the list of columns
    // came back empty or nearly so.
    ASSERT_GT(columns.size(), 150u);
    // Goes through the pattern in a circle until n characters are reached. The mixed pattern with
    // n = 7 gives "A井-层7A井". Each element must be one character, as n is compared with a limit in
    // characters.
    const auto repeat = [](const std::vector<std::string>& pattern, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += pattern[static_cast<size_t>(i) % pattern.size()];
        return text;
    };
    struct Kind {
        const char* Name;
        std::vector<std::string> Pattern;
        bool All; // every column; otherwise those with four bytes a character
    };
    const std::vector<Kind> kinds = {{"Chinese", {"试"}, true},
                                     {"English", {"w"}, true},
                                     {"mixed", {"A", "井", "-", "层", "7"}, true},
                                     {"four-byte", {"𠀀", "b"}, false}};
    TTempDir dir;
    const auto path = dir / "d.tavix";
    // Grouped by table, so that one row can hold the full text in all its columns at once; this
    // also shows that the columns do not take room from each other.
    std::map<std::string, std::vector<TDocumentTextColumn>> byTable;
    for (const TDocumentTextColumn& c : columns)
        byTable[c.Table].push_back(c);
    // Four bytes a character must fit the engine's field size. Columns too long for that are
    // skipped for the four-byte kind in the writing, the reading and the refusal loop alike; the
    // three loops must agree, or a column would be compared with a text that was never written.
    const auto fits = [](const Kind& k, const TDocumentTextColumn& c) {
        return k.All || c.Limit * 4 <= tinydb::kMaxFieldSize;
    };
    // The kinds share one file: the first creates it, the later ones open it and replace the rows
    // left by the kind before.
    for (const Kind& kind : kinds) {
        {
            TTinydbTavixFile f;
            if (std::filesystem::exists(path))
                f.Open(Info(path));
            else
                f.CreateDocument(Info(path));
            for (const auto& [table, texts] : byTable) {
                f.ReplaceTable(SchemaOf(table), [&](tinydb::TTinyTable& t) {
                    t.Append();
                    docfile::PostOrCancel(t, [&] {
                        for (const TDocumentTextColumn& c : texts)
                            if (fits(kind, c))
                                docfile::SetText(t, c.Column.c_str(),
                                                 repeat(kind.Pattern, c.Limit));
                    });
                });
            }
            f.Close();
        }
        // A new object opens the file again, so the comparison cannot be met from anything the
        // writing object still held.
        TTinydbTavixFile f;
        f.Open(Info(path));
        for (const auto& [table, texts] : byTable) {
            ASSERT_TRUE(f.OpenTable(table)) << table;
            for (const TDocumentTextColumn& c : texts) {
                if (!fits(kind, c))
                    continue;
                EXPECT_EQ(docfile::GetText(f.Cursor(), c.Column.c_str()),
                          repeat(kind.Pattern, c.Limit))
                    << kind.Name << " " << table << "." << c.Column;
            }
        }
        // One character over: refused by name, the stored row unchanged.
        for (const TDocumentTextColumn& c : columns) {
            if (!fits(kind, c))
                continue;
            // One column at a time gets the overlong text, so the exception can name no other
            // column. The replacement fails before it takes effect, which is why the row with the
            // full-length text is still expected below.
            try {
                f.ReplaceTable(SchemaOf(c.Table), [&](tinydb::TTinyTable& t) {
                    t.Append();
                    docfile::PostOrCancel(t, [&] {
                        docfile::SetText(t, c.Column.c_str(), repeat(kind.Pattern, c.Limit + 1));
                    });
                });
                ADD_FAILURE() << kind.Name << " " << c.Table << "." << c.Column << " took "
                              << c.Limit + 1 << " characters";
            } catch (const ETextTooLong& e) {
                EXPECT_EQ(e.Table(), c.Table);
                EXPECT_EQ(e.Column(), c.Column);
                EXPECT_EQ(e.Limit(), c.Limit);
            }
            ASSERT_TRUE(f.OpenTable(c.Table));
            EXPECT_EQ(docfile::GetText(f.Cursor(), c.Column.c_str()), repeat(kind.Pattern, c.Limit))
                << kind.Name << " " << c.Table << "." << c.Column << " after the refusal";
        }
    }
    // The limits the forms ask for are the columns'.
    EXPECT_EQ(DocumentTextLimit("OthersDataTable", "ReportID"), 100);
    EXPECT_EQ(DocumentTextLimit("OthersDataTable", "Intention"), std::nullopt); // a memo
    EXPECT_EQ(DocumentTextLimit("NoTable", "ReportID"), std::nullopt);
}

// Integers read back from a damaged or foreign file are refused when they do not
// fit the record's integer, never wrapped into another number.
TEST(DocFileForms, IntegersBeyondTheIntRangeAreRefused) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    // The document's own tables are left aside: a small table with a text and a 64-bit column
    // holds numbers that do not fit an int.
    f.Database().CreateTable("Numbers", {tinydb::MakeFieldItem("T", tinydb::ftString, 20),
                                         tinydb::MakeFieldItem("L", tinydb::ftLargeint, 0)});
    tinydb::TTinyTable t(f.Database());
    t.SetTableName("Numbers");
    t.Open();
    // Both numbers lie above 2147483647. Cut to 32 bits, 5000000000 would turn into 705032704, a
    // number that looks plausible and would go unnoticed. The -12 row shows that a value in range
    // is read from either column type, sign included.
    t.AppendRecord({std::string("99999999999"), int64_t(5000000000)});
    t.AppendRecord({std::string("-12"), int64_t(-12)});
    t.First();
    EXPECT_THROW(docfile::GetInt(t, "T", 0), EDocumentFileError);
    EXPECT_THROW(docfile::GetInt(t, "L", 0), EDocumentFileError);
    t.Next();
    EXPECT_EQ(docfile::GetInt(t, "T", 0), -12);
    EXPECT_EQ(docfile::GetInt(t, "L", 0), -12);
    t.Close();
}

TEST(DocFileForms, ResultWithBadNumberKeepsTheStoredOne) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    f.WriteResultParam(true, "17.1", "K", "K", "12.5", "mD", 1, 0, 3);
    // The id with a blank at its end addresses the same row as the one without, so this call
    // replaces 12.5 with 13 and adds no second row. The bad text after it must then leave 13 in
    // place, which means the number has to be parsed before the old row is given up.
    f.WriteResultParam(true, "17.1 ", "K", "K", "13", "mD", 1, 0, 3);
    EXPECT_THROW(f.WriteResultParam(true, "17.1", "K", "K", "abc", "mD", 1, 0, 3), EConvertError);
    TaryResultParams list;
    f.ReadResultParams(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ParamResult, 13);
}

// A result written without a value reads back as no value, also after the file is
// closed and reopened, and a result of 0 stays 0: the two can be told apart.
TEST(DocFileForms, ResultWithoutValueStaysWithoutValue) {
    TTempDir dir;
    {
        TTinydbTavixFile f;
        f.CreateDocument(Info(dir / "d.tavix"));
        // A value of blanks alone counts as no value, and is not refused as the text "abc" is in
        // the test above.
        f.WriteResultParam(true, "17.2", "S", "S", "  ", "", 91, 0, 3);
        f.WriteResultParam(true, "17.3", "k", "K", "0", "mD", 91, 0, 3);
        f.Close();
    }
    TTinydbTavixFile f;
    f.Open(Info(dir / "d.tavix"));
    TResultParamRecord none, zero;
    ASSERT_TRUE(f.ReadResultParam("17.2", 91, 0, 3, none));
    ASSERT_TRUE(f.ReadResultParam("17.3", 91, 0, 3, zero));
    // NaN stands for no value in the record. It is unequal even to itself, so it has to be tested
    // with isnan and never by a comparison.
    EXPECT_TRUE(std::isnan(none.ParamResult));
    EXPECT_EQ(zero.ParamResult, 0);
}

TEST(DocFileForms, FailedRewriteLeavesTheTableAsItWas) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    f.WriteTimeDataTable(Series({1, 2}, {3, 4}), "TestTable0");
    // A series whose arrays are shorter than its count is refused before writing.
    TTestDataRecord bad = Series({1}, {1});
    // Count now promises five points while the arrays hold one and the filler.
    bad.Count = 5;
    EXPECT_THROW(f.WriteTimeDataTable(bad, "TestTable0"), EDocumentFileError);
    // A failure in the middle of writing the rows.
    EXPECT_THROW(f.ReplaceTable(TimeDataSchema("TestTable0"),
                                [](tinydb::TTinyTable& t) {
                                    // Two rows are already written when the exception comes, so
                                    // the old rows can only survive if the new ones went into a
                                    // table of their own. That working table, named with a leading
                                    // "~", must be gone afterwards as well.
                                    t.AppendRecord({9.0, 9.0});
                                    t.AppendRecord({8.0, 8.0});
                                    throw EDocumentFileError("disk full");
                                }),
                 EDocumentFileError);
    TTestDataRecord back;
    f.ReadTimeDataTable("TestTable0", back);
    ExpectSeries(back, Series({1, 2}, {3, 4}));
    EXPECT_FALSE(f.TableExists("~TestTable0"));
}

// ---- Directory, notes, results, cache ----------------------------------------------------------

// Rows written in a batch reach the disk when the batch ends; a write that fails
// there (here: the file may not grow) is an error, not a quiet success.
TEST(DocFileForms, AFailedWriteToDiskIsReported) {
    TTempDir dir;
    const std::filesystem::path file = dir / "full.tavix";
    TTinydbTavixFile f;
    f.CreateDocument(Info(file));
    std::vector<double> t, v;
    // 20000 rows of two 8-byte numbers are at least 320000 bytes, well above the 65536 bytes by
    // which the file may still grow. A shorter series could fit and the write would rightly
    // succeed.
    for (int i = 0; i < 20000; ++i) {
        t.push_back(i);
        v.push_back(0.5 * i);
    }
    const TTestDataRecord big = Series(t, v);

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call returns an error that the code under test can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit is lowered, starting from the present file size. The hard limit stays as
    // it was, so the old value can be set again without special rights.
    small.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file) + 64 * 1024);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        f.WriteTimeDataTable(big, "TestTable0");
    } catch (const std::exception&) {
        // The outcome is kept in a flag and checked after the limit and the signal handler are
        // restored. Both apply to the whole process and would otherwise disturb the closing of the
        // document and the tests that follow.
        raised = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
}

TEST(DocFileTables, DirectoryNotesResultsAndCache) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    for (const char* bm : {"TestTable0", "TestTable1", "TestTable5", "Other"})
        f.AddTestTableEntry(2, 0, bm, "/f", "32.2", 2, false);
    f.AddTestTableEntry(2, 0, "TestTable9", "system", "32.2", 2, false);
    f.AddTestTableEntry(2, 0, "TestTable0", "/g", "x", 7, true); // listed: no change
    // The highest number among the imported tables is 5, so the next name is TestTable6: the gap
    // from 2 to 4 is not filled, "Other" has no number, and the entry with source "system" does
    // not count, although it is TestTable9.
    EXPECT_EQ(f.NextTestTableName(), "TestTable6");
    // A new document has 10 rows here; four imports and the system entry make 15, since the
    // repeated name adds none.
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), 15);
    f.AddTestTableEntry(2, 0, "TestTable1", "/f", "32.2", 2, false);
    f.DeleteTestTable("TestTable5"); // no such table, one row: the row goes
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), 14);
    f.DeleteRowsByBm("ManagerTable", "TestTable1");
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), 13);
    // Adjacent rows of one name, also at the end of the table.
    f.Database().CreateTable("Names", {tinydb::MakeFieldItem("Bm", tinydb::ftString, 10)});
    {
        tinydb::TTinyTable t(f.Database());
        t.SetTableName("Names");
        t.Open();
        // After a row is deleted the next one takes its place, so a loop that then moves on would
        // skip the second "b" of a pair. Rows "a" and "c" remain.
        for (const char* bm : {"a", "b", "b", "c", "b", "b"})
            t.AppendRecord({std::string(bm)});
    }
    f.DeleteRowsByBm("Names", "b");
    EXPECT_EQ(f.GetRecordCount("Names"), 2);

    // Results of one method: first, adjacent and last rows go, the others stay.
    int methods[] = {81, 81, 3, 81, 4, 81};
    for (int i = 0; i < 6; ++i)
        f.WriteResultParam(false, "c" + std::to_string(i), "n", "s", "1", "u", 1, 0, methods[i]);
    f.DeleteResultParamsOfMethod(81);
    TaryResultParams rs;
    f.ReadResultParams(rs);
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[0].Id, "c2");
    EXPECT_EQ(rs[1].Id, "c4");

    // Notes: replace by four keys, delete one.
    TExplainRecord n{1, 0, 3, 1, 0, 0, "a", 0, 0, 0, 0};
    f.WriteExplainInfo(n);
    n.ExplainText = "b";
    f.WriteExplainInfo(n);
    std::vector<TExplainRecord> notes;
    EXPECT_TRUE(f.ReadExplainInfos(1, 0, 3, notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].ExplainText, "b");
    EXPECT_FALSE(f.DeleteExplainInfo(1, 0, 3, 9));
    EXPECT_TRUE(f.DeleteExplainInfo(1, 0, 3, 1));
    notes.clear();
    EXPECT_FALSE(f.ReadExplainInfos(1, 0, 3, notes));
    std::vector<TFlowBandRecord> bands;
    // Writing an empty list is allowed, and the reader then reports false for a table without
    // rows.
    f.WriteFlowBandInfoTable({});
    EXPECT_FALSE(f.ReadFlowBandInfoTable(bands));

    // The cache.
    TTestDataRecord a = Series({1, 2}, {3, 4}), b = Series({1}, {9});
    // Changed tells whether data of one name were ever replaced by different data. Storing the
    // same series again leaves it 0, another series sets it to 1, and bringing back the first one
    // neither clears it nor counts further.
    f.AddOriginalData(a, "T0");
    f.AddOriginalData(a, "T0");
    EXPECT_EQ(f.OriginalData()[0].Changed, 0);
    f.AddOriginalData(b, "T0");
    EXPECT_EQ(f.OriginalData()[0].Changed, 1);
    f.AddOriginalData(a, "T0");
    EXPECT_EQ(f.OriginalData()[0].Changed, 1);
    f.AddOriginalData(a, "T1");
    f.AddOriginalData(b, "T2");
    // Removing an entry from the middle closes the gap, so T2 moves from index 2 to index 1;
    // positions in the cache are not stable across a removal.
    f.RemoveOriginalData("T1");
    ASSERT_EQ(f.OriginalData().size(), 2u);
    EXPECT_EQ(f.OriginalData()[1].Name, "T2");
    // The record starts with two points so that the check can tell a reader that empties it for an
    // unknown name from one that leaves it alone.
    TTestDataRecord r = a;
    f.ReadOriginalData("none", r);
    EXPECT_EQ(r.Count, 0);

    // PVT flags of an older document: 19 values.
    f.WritePVTParamsIsCalTable(TaryInteger(19, 1));
    TaryInteger pvt;
    f.ReadPVTParamsIsCalTable(pvt, 8);
    ASSERT_EQ(pvt.size(), 23u);
    EXPECT_EQ(pvt[18], 1);
    EXPECT_EQ(pvt[19], 2);
    EXPECT_EQ(pvt[22], 0);
    f.ReadPVTParamsIsCalTable(pvt, 1);
    EXPECT_EQ(pvt[19], 0);

    // Generic access.
    f.SetFieldValue("TestDateTable", "TestDate", TDocVariant{}, "");
    f.CreateTestDateTable();
    f.SetFieldValue("TestDateTable", "TestDate", std::string("d1"), "");
    EXPECT_EQ(std::get<std::string>(f.GetFieldValue("TestDateTable", "TestDate", "")), "d1");
    // Once the row is gone, reading the field gives the empty alternative of the variant and not
    // an empty string, so callers have to test for it before they use std::get.
    f.EmptyTable("TestDateTable");
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(f.GetFieldValue("TestDateTable", "TestDate", "")));
}

// A directory row may name any table: only a test set's own table is dropped.
TEST(DocFileTables, DeleteTestTableDropsOnlyTheTestSetsOwnTables) {
    TTempDir dir;
    TTinydbTavixFile f;
    f.CreateDocument(Info(dir / "d.tavix"));
    TTestDataRecord points{2, {0, 1, 2}, {0, 10, 20}};
    f.WriteTimeDataTable(points, "FlowRateHistoryDataTable");
    f.WriteTimeDataTable(points, "TestTable3");
    // These rows cover the ways in which an entry can fail to stand for an imported set: two name
    // tables of the document itself, and one has a fitting name but the source "system".
    // TestTable4 is the one that may be deleted.
    f.AddTestTableEntry(2, 0, "FlowRateHistoryDataTable", "/crafted", "32.3", 1, false);
    f.AddTestTableEntry(2, 0, "ManagerTable", "/crafted", "32.3", 1, false);
    f.AddTestTableEntry(2, 0, "TestTable3", "system", "32.2", 1, false);
    f.AddTestTableEntry(2, 0, "TestTable4", "/f", "32.2", 1, false);
    const int rows = f.GetRecordCount("ManagerTable");
    // Of the names without an entry, TestTable9 has the right form, "TestTable" lacks the number,
    // "testtable4" differs from a listed name in case, and "TestTable4x" has a letter after the
    // number. Each has to throw, not pass quietly.
    for (const char* name : {"FlowRateHistoryDataTable", "ManagerTable", "TestTable3", "TestTable9",
                             "TestTable", "testtable4", "TestTable4x"}) {
        EXPECT_THROW(f.DeleteTestTable(name), EDocumentFileError) << name;
    }
    // The refusals must change neither the directory nor the data: the row count is as before, and
    // the history and TestTable3 are still there.
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), rows);
    TTestDataRecord read;
    f.ReadTimeDataTable("FlowRateHistoryDataTable", read);
    EXPECT_EQ(read.Count, 2);
    EXPECT_TRUE(f.TableExists("TestTable3"));

    // No data were written under this name, so the row alone goes, and a missing table is no
    // error.
    f.DeleteTestTable("TestTable4");
    EXPECT_EQ(f.GetRecordCount("ManagerTable"), rows - 1);
}

} // namespace
} // namespace tavix
