// The base data, test data sets and analysis data against the document file:
// rows that are missing, texts that are empty, arrays that are emptied, series
// imported twice, pending copies and the fallbacks of the current pressure data.

#include "DocumentTestSupport.h"

#include "tavix/core/BaseParamCodes.h"
#include "tavix/document/DataManager.h"

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

struct TOpenFile {
    explicit TOpenFile(const TDocumentEnv& env) {
        TFileInformationRecord info;
        info.FileName = (env.Temp / "m.tavix").string();
        File.CreateDocument(info);
    }
    testing_fake::FakeTavixFile File;
};

TEST(BaseDataFile, MissingRowsEmptyTextsAndArrays) {
    TDocumentEnv env;
    TOpenFile f(env);
    TBaseDataManager saved(env.Main->Language, env.Main->UnitSystem);
    saved.BaseParams[20].Value = 0; // a stored 0 overwrites
    saved.BaseParams[21].Name = ""; // a stored empty name does not
    saved.FractureSpacings = {5, 6};
    saved.SaveToFile(f.File);
    f.File.Db->Params.erase(std::string(BaseParamCodes[22])); // a row that is missing

    TBaseDataManager loaded(env.Main->Language, env.Main->UnitSystem);
    const std::string name21 = loaded.BaseParams[21].Name;
    loaded.BaseParams[20].Value = 9;
    loaded.BaseParams[22].Value = 77;
    loaded.GasComposition[0] = 0.5; // no molar masses stored: kept
    loaded.LoadFromFile(f.File);
    EXPECT_EQ(loaded.BaseParams[20].Value, 0);
    EXPECT_EQ(loaded.BaseParams[21].Name, name21);
    EXPECT_EQ(loaded.BaseParams[22].Value, 77);
    EXPECT_EQ(loaded.GasComposition[0], 0.5);
    EXPECT_EQ(loaded.ComponentMolarMasses, DefaultComponentMolarMasses);

    // Emptying a fracture array and saving leaves the stored one.
    loaded.FractureSpacings.clear();
    loaded.SaveToFile(f.File);
    loaded.LoadFromFile(f.File);
    EXPECT_EQ(loaded.FractureSpacings, (TaryDouble{5, 6}));
    EXPECT_EQ(loaded.PVTCalcFlags[14], 1);
    EXPECT_EQ(loaded.PVTCalcFlags[15], 1);
}

TEST(TestDataSets, ImportCopyLoadAndDelete) {
    TDocumentEnv env;
    TOpenFile f(env);
    TTestDataManager list;
    list.LoadFromFile(f.File, false);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.SelectedCount(), 0);

    std::vector<std::string> names;
    list.AddDataSets(f.File, "/d/a.txt", {"", "32.2", "32.3"}, {0, 1, 2}, names);
    ASSERT_EQ(names, (std::vector<std::string>{"", "TestTable1", "TestTable2"}));
    // The same file again adds nothing; the names come back empty.
    list.AddDataSets(f.File, "/d/a.txt", {"", "32.2"}, {0, 1}, names);
    EXPECT_EQ(names, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(list.Count(), 2);

    // A pending copy is what LoadData gives before any save.
    f.File.AddOriginalData(Points({1, 2}, {10, 11}), "TestTable1");
    const std::string copy = CopyTestDataSet(list, f.File, "/d/a.txt", "32.2", "TestTable1", 1);
    EXPECT_EQ(copy, "TestTable3");
    EXPECT_EQ(CopyTestDataSet(list, f.File, "/d/a.txt", "32.2", "NoSuchTable", 1), "");
    list.LoadFromFile(f.File, false);
    ASSERT_EQ(list.Count(), 3);
    list.LoadData(f.File, 2);
    EXPECT_TRUE(list.GetItem(2).Loaded);
    EXPECT_EQ(list.GetItem(2).Data.Value, (TaryDouble{0, 10, 11}));
    list.UnloadData(2);
    EXPECT_FALSE(list.GetItem(2).Loaded);
    EXPECT_EQ(list.GetItem(2).Data.Count, 2);
    EXPECT_TRUE(list.GetItem(2).Data.Time.empty());

    EXPECT_EQ(list.IndexOfTableName("TestTable2"), 1);
    EXPECT_EQ(list.IndexOfTableName("testtable2"), -1);
    list.DeleteItem(f.File, 1);
    EXPECT_FALSE(list.ContainsTableName("TestTable2"));
    list.LoadFromFile(f.File, false);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.GetItem(5), std::out_of_range);
    EXPECT_THROW(list.LoadData(f.File, -1), std::out_of_range);

    // Display texts join the two names without a separator.
    list.SetLanguage(env.Main->Language);
    const TTestDataInformation& item = list.GetItem(0);
    EXPECT_EQ(item.DisplayName, ReadParamName("32.1", env.Main->Language) +
                                    ReadParamName("32.2", env.Main->Language));
}

TEST(AnalysisDataFile, CurrentDataFallbacks) {
    TDocumentEnv env;
    TOpenFile f(env);
    TBaseDataManager base;
    TCurrentState state;
    // A selected pressure table without points: its row goes, the table named
    // as the one before is selected and read.
    f.File.AddTestTableEntry(2, 0, "TestTable1", "/d/a.txt", "32.2", 1, true);
    f.File.AddTestTableEntry(2, 0, "TestTable2", "/d/a.txt", "32.2", 1, false);
    f.File.WriteTimeDataTable(Points({1, 2}, {5, 6}), "TestTable2");
    f.File.WriteBoforeNameTable("TestTable2");
    TAnalysisDataManager a;
    a.LoadFromFile(f.File, state, base);
    EXPECT_EQ(a.CurrentData.Value, (TaryDouble{0, 5, 6}));
    TarryGlbRecord rows;
    f.File.ReadTestTableList(true, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Bm, "TestTable2");
    EXPECT_TRUE(rows[1].Selected);
    EXPECT_EQ(f.File.OriginalData().size(), 1u);

    // Nothing selected and nothing named: the pressure history.
    TOpenFile g(env);
    g.File.WriteTimeDataTable(Points({0, 1}, {30, 29}), "PressHistoryDataTable");
    TAnalysisDataManager b;
    b.LoadFromFile(g.File, state, base);
    EXPECT_EQ(b.CurrentData.Value, (TaryDouble{0, 30, 29}));
}

} // namespace
} // namespace tavix::test
