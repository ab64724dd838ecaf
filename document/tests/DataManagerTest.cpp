// The in-memory document: a full save and reopen compared field by field, the
// atomic save, the analysis preparation and the stored pseudo-pressure form.

#include "DocumentTestSupport.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TinydbTavixFile.h"
#include "tavix/tinydb/Database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tavix::test {
namespace {

namespace fs = std::filesystem;

std::vector<char> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectSamePoints(const TTestDataRecord& a, const TTestDataRecord& b, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(a.Count, b.Count);
    EXPECT_EQ(a.Time, b.Time);
    EXPECT_EQ(a.Value, b.Value);
}

// Everything a user can put into a document, through the same fields the
// windows edit.
void Populate(TDocumentSession& s, std::vector<std::string>& tables) {
    TDataManager& d = *s.DataManager();
    TBaseDataManager& b = d.BaseData;
    b.BaseParams[0].Value = 0.1;   // "1.1"
    b.BaseParams[149].Value = 0.2; // "1.1" again: kept apart
    b.BaseParams[134].Value = 300; // "52.0"
    b.BaseParams[135].Value = 400; // "52.0" again
    b.BaseParams[18].Value = 12.5; // "2.1"
    b.BaseParams[18].MatchValue = 11.5;
    b.BaseParams[18].Selected = true;
    b.WellBaseInfo.WellName = "试验井-1";
    b.WellBaseInfo.LiquidType = 2;
    b.TestInfos.LiquidAMethod = 1;
    b.TestInfos.Cs_Company = "Test crew";
    b.GasBuildup.C1 = 0.9;
    b.GasBuildup.N2 = 0.05;
    b.GasBuildup.CO2 = 0.05;
    b.OnWellInfo = {{"W2", "100", "200", "50", "24"}};
    b.LayerInfoOil = {{"L1", "1", "2000", "10", "8", "0.2", "", "", "", "", "", "oil", "", ""}};
    b.Course = {{"2026-01-01", "08:00", "开井"}, {"2026-01-02", "08:00", "关井"}};
    b.InstrumentInfo.Yq_Name = "gauge";
    b.FractureSpacings = {10, 20};
    b.FractureHalfLengths = {50};
    b.TestDate = "2026-01-01";
    b.OthersInfo.ReportID = "R-7";
    b.OthersInfo.AdviceMemo = "长文本";
    b.PseudoPressureTable = {2, {1, 2}, {10, 40}};
    b.MultiphaseSettings.Mi = "28|44|34|16|30|44|58|58|72|72|86|100|";
    b.MultiphaseSettings.TWellboreJson = "{\"a\":1}";
    b.MultiphaseSettings.DeconvolutionJson = "{\"tta\":[0.01,0.1]}";
    b.MicroInjectionParams.V = 3.5;
    b.SlopePeriods.RtEnd = 9;
    b.AutoSimulationFlag = true;
    b.ManualTuningFlag = true;
    b.PVTCalcFlags[3] = 1;
    b.SuctionSettings.Press = 0.25;
    b.SuctionSettings.CmbxDs = 4;

    // Two imported series, held until the save as the import window leaves them.
    TAbstractTavixFile& f = *d.DocumentFile;
    d.TestData.AddDataSets(f, "/field/gauge.txt", {"", "32.2", "32.3"}, {0, 1, 2}, tables);
    f.AddOriginalData(Points({0, 1, 2, 2, 3}, {30, 29, 28, 28, 27.5}), tables[1]);
    f.AddOriginalData(Points({0, 1, 2}, {0, 50, 50}), tables[2]);
    f.SetTestTableSelected(tables[1], true);

    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Points({10, 20, 30}, {5, 0, 8});
    a.DWRateHistory = Points({10}, {1});
    a.PressureHistory = Points({0, 5, 10, 15, 20, 25, 30}, {30, 28, 27, 29, 29.5, 28, 27});
    a.ExRateHistory = TwoRateHistory();

    // The chosen model with matched parameters and a fitted segment.
    s.CurrentModel = CreateMatchedTestModel({.Document = s.DataManager()});
    s.CurrentModel->Params[2].Value = 3.2e-7; // survives only in the full stored form
    s.CurrentModel->Params[2].Selected = true;
    // The segment worked on last, which the state keeps.
    s.CurrentModel->FlowSegments.CurrentIndex = 1;

    TCurrentState& c = s.CurrentState;
    c.CurrenModelId = TestModelCode;
    c.CurrentPeriodId = 1;
    c.CurrentPeriodType = 1;
    c.CurrentSegmId = 1;
    c.CurrentCharacterDotId = 2;
    c.FristPiontX = 10;
    c.FristPiontY = 27;
    c.CurrentFrmName = "TfmMatch";
    c.ChartControlToolBool = "1|0|";
    c.BorderID = 3;
    c.CurrentTableName = tables[1];
    s.SetModified(true);
}

class DocumentRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    // The in-memory fake, or the document file on the database engine.
    TDocumentFileKind Kind() const {
        return GetParam() ? DefaultDocumentFileKind() : testing_fake::FakeKind();
    }
};

INSTANTIATE_TEST_SUITE_P(Files, DocumentRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Database" : "Fake"; });

TEST_P(DocumentRoundTrip, EveryPartSurvivesSaveAndOpen) {
    TDocumentEnv env;
    auto s = NewSession(env, Kind());
    const fs::path scratch = env.Data() / "Default.tavix";
    s->New(scratch);
    ASSERT_TRUE(s->IsOpen());
    EXPECT_FALSE(s->IsModified());
    EXPECT_EQ(s->FileName(), scratch);
    EXPECT_TRUE(s->IsDocumentFile(scratch));
    EXPECT_EQ(s->DataManager()->BaseData.TestInfos.LiquidAMethod, -1);

    std::vector<std::string> tables;
    Populate(*s, tables);
    ASSERT_EQ(tables.size(), 3u);
    ASSERT_EQ(s->DataManager()->TestData.Count(), 2);
    const fs::path well = env.Temp / "well.tavix";
    s->SaveAs(well);
    EXPECT_FALSE(s->IsModified());
    EXPECT_EQ(s->FileName(), well);
    // A document is open in one place only; moving on to a copy frees the file.
    s->SaveAs(env.Temp / "copy.tavix");

    auto r = NewSession(env, Kind());
    r->Open(well);
    ASSERT_TRUE(r->IsOpen());
    EXPECT_FALSE(r->IsModified());
    EXPECT_FALSE(r->ModelMissing);
    const TDataManager& d0 = *s->DataManager();
    const TDataManager& d1 = *r->DataManager();
    const TBaseDataManager& b0 = d0.BaseData;
    const TBaseDataManager& b1 = d1.BaseData;

    // Base parameters, position by position.
    ASSERT_EQ(b1.BaseParams.Count(), 150);
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b1.BaseParams[i].Code, b0.BaseParams[i].Code);
        EXPECT_EQ(b1.BaseParams[i].Value, b0.BaseParams[i].Value);
        EXPECT_EQ(b1.BaseParams[i].MatchValue, b0.BaseParams[i].MatchValue);
        EXPECT_EQ(b1.BaseParams[i].Selected, b0.BaseParams[i].Selected);
    }
    EXPECT_EQ(b1.BaseParams[149].Value, 0.2);
    EXPECT_EQ(b1.BaseParams[135].Value, 400);

    EXPECT_EQ(b1.WellBaseInfo.WellName, "试验井-1");
    EXPECT_EQ(b1.WellBaseInfo.LiquidType, 2);
    EXPECT_EQ(b1.TestInfos.LiquidAMethod, 1);
    EXPECT_EQ(b1.TestInfos.Cs_Company, "Test crew");
    EXPECT_EQ(b1.GasBuildup.C1, 0.9);
    ASSERT_EQ(b1.OnWellInfo.size(), 1u);
    EXPECT_EQ(b1.OnWellInfo[0].Tp_Pos, "24");
    ASSERT_EQ(b1.LayerInfoOil.size(), 1u);
    EXPECT_EQ(b1.LayerInfoOil[0].Result, "oil");
    ASSERT_EQ(b1.Course.size(), 2u);
    EXPECT_EQ(b1.Course[1].Infomation, "关井");
    EXPECT_EQ(b1.InstrumentInfo.Yq_Name, "gauge");
    EXPECT_EQ(b1.FractureSpacings, b0.FractureSpacings);
    EXPECT_EQ(b1.FractureHalfLengths, b0.FractureHalfLengths);
    EXPECT_EQ(b1.TestDate, "2026-01-01");
    EXPECT_EQ(b1.OthersInfo.ReportID, "R-7");
    EXPECT_EQ(b1.OthersInfo.AdviceMemo, "长文本");
    EXPECT_EQ(b1.PseudoPressureTable.Count, 2);
    EXPECT_EQ(b1.PseudoPressureTable.Pressure, (TaryDouble{1, 2}));
    EXPECT_EQ(b1.PseudoPressureTable.PseudoPressure, (TaryDouble{10, 40}));
    EXPECT_EQ(b1.MultiphaseSettings.TWellboreJson, "{\"a\":1}");
    EXPECT_EQ(b1.MultiphaseSettings.DeconvolutionJson, "{\"tta\":[0.01,0.1]}");
    EXPECT_EQ(b1.ComponentMolarMasses[0], 28);
    EXPECT_EQ(b1.ComponentMolarMasses[11], 100);
    // N2, CO2, H2S, C1 ... from the stored composition.
    EXPECT_EQ(b1.GasComposition[0], 0.05);
    EXPECT_EQ(b1.GasComposition[3], 0.9);
    EXPECT_EQ(b1.MicroInjectionParams.V, 3.5);
    EXPECT_EQ(b1.SlopePeriods.RtEnd, 9);
    EXPECT_TRUE(b1.AutoSimulationFlag);
    EXPECT_TRUE(b1.AutoSimulationFlagAtLoad);
    EXPECT_TRUE(b1.ManualTuningFlag);
    EXPECT_EQ(b1.PVTCalcFlags, b0.PVTCalcFlags);
    EXPECT_EQ(b1.SuctionSettings.Press, 0.25);
    EXPECT_EQ(b1.SuctionSettings.CmbxDs, 4);

    // The two series: directory rows and their points, now stored.
    ASSERT_EQ(d1.TestData.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TTestDataInformation& x0 = d0.TestData.GetItem(i);
        const TTestDataInformation& x1 = d1.TestData.GetItem(i);
        EXPECT_EQ(x1.TableName, tables[static_cast<size_t>(i) + 1]);
        EXPECT_EQ(x1.SourceFile, "/field/gauge.txt");
        EXPECT_EQ(x1.ParamCode, x0.ParamCode);
        EXPECT_EQ(x1.KindId, x0.KindId);
    }
    EXPECT_TRUE(d1.TestData.GetItem(0).Selected);
    EXPECT_FALSE(d1.TestData.GetItem(1).Selected);
    TTestDataRecord stored;
    d1.DocumentFile->ReadTimeDataTable(tables[2], stored);
    ExpectSamePoints(stored, Points({0, 1, 2}, {0, 50, 50}), "second series");
    // The selected pressure series is the current data, repeated times removed.
    ExpectSamePoints(d1.AnalysisData.CurrentData, Points({0, 1, 2, 3}, {30, 29, 28, 27.5}),
                     "current data");

    // Histories.
    const TAnalysisDataManager& a0 = d0.AnalysisData;
    const TAnalysisDataManager& a1 = d1.AnalysisData;
    ExpectSamePoints(a1.RateHistory, a0.RateHistory, "rate history");
    ExpectSamePoints(a1.DWRateHistory, a0.DWRateHistory, "second rate history");
    ExpectSamePoints(a1.PressureHistory, a0.PressureHistory, "pressure history");
    ExpectSamePoints(a1.FlowPeriods, a0.RateHistory, "flow periods from the rate history");
    EXPECT_EQ(a1.ExRateHistory.Count, 2);
    EXPECT_EQ(a1.ExRateHistory.GOR, a0.ExRateHistory.GOR);
    EXPECT_EQ(a1.ExRateHistory.Fw, a0.ExRateHistory.Fw);
    EXPECT_EQ(a1.ExRateHistory.FlowType, a0.ExRateHistory.FlowType);
    EXPECT_EQ(a1.ExRateHistory.Used, a0.ExRateHistory.Used);
    // The stored period was selected again: points of period 1 (10 h to 20 h).
    EXPECT_EQ(a1.PeriodId, 1);
    EXPECT_EQ(a1.PeriodData.T, (TaryDouble{0, 10, 15, 20}));
    EXPECT_EQ(a1.FirstPointX, 10);

    // Current state: everything but the program's own language and units.
    const TCurrentState& c0 = s->CurrentState;
    const TCurrentState& c1 = r->CurrentState;
    EXPECT_EQ(c1.CurrenModelId, c0.CurrenModelId);
    EXPECT_EQ(c1.CurrentPeriodId, 1);
    EXPECT_EQ(c1.CurrentPeriodType, 1);
    EXPECT_EQ(c1.CurrentSegmId, 1);
    EXPECT_EQ(c1.CurrentCharacterDotId, 2);
    EXPECT_EQ(c1.FristPiontX, 10);
    EXPECT_EQ(c1.FristPiontY, 27);
    EXPECT_EQ(c1.CurrentFrmName, "TfmMatch");
    EXPECT_EQ(c1.ChartControlToolBool, "1|0|");
    EXPECT_EQ(c1.BorderID, 3);
    EXPECT_EQ(c1.CurrentTableName, tables[1]);
    EXPECT_EQ(c1.CurrentPressureName, "/field/gauge.txt");

    // The model, made for the document just opened, its matched parameters and
    // its segments.
    ASSERT_NE(r->CurrentModel, nullptr);
    EXPECT_EQ(r->CurrentModel->FluidKind, 2);
    ASSERT_EQ(r->CurrentModel->BaseValues.size(), 150u);
    EXPECT_EQ(r->CurrentModel->BaseValues[134], 300.0);
    EXPECT_EQ(r->CurrentModel->BaseValues[149], 0.2);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r->CurrentModel->Params[i].Code, s->CurrentModel->Params[i].Code);
        EXPECT_DOUBLE_EQ(r->CurrentModel->Params[i].Value, s->CurrentModel->Params[i].Value);
        EXPECT_EQ(r->CurrentModel->Params[i].Selected, s->CurrentModel->Params[i].Selected);
    }
    const TFlowSegment& g1 = r->CurrentModel->FlowSegments[1];
    EXPECT_EQ(g1.StartDot, 1.5);
    EXPECT_EQ(g1.StartDotNum, 3);
    EXPECT_EQ(g1.EndDot, 9.25);
    EXPECT_EQ(g1.EndDotNum, 12);
    EXPECT_TRUE(g1.Calced);
    EXPECT_EQ(g1.ChartName, "BDST");
    EXPECT_EQ(r->CurrentModel->FlowSegments.CurrentIndex, 1);

    // Saving a document loaded without edits writes no series again.
    testing_fake::FailAfterWrites(-1);
    for (const TOriginalData& o : r->DataManager()->DocumentFile->OriginalData())
        EXPECT_EQ(o.Changed, 0) << o.Name;
}

// A save that fails half way: on the fake its 21st write from now raises, half
// way through the base data; on the database file the disk takes little more
// than the old file (RLIMIT_FSIZE), so the working copy cannot grow.
class DocumentSaveFailure : public DocumentRoundTrip {
protected:
    void FailHalfWay(const fs::path& well) {
        if (!GetParam()) {
            testing_fake::FailAfterWrites(20);
            return;
        }
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Old_), 0);
        OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = Old_;
        small.rlim_cur = static_cast<rlim_t>(fs::file_size(well) + 8 * 1024);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        Limited_ = true;
    }
    void DiskFree() {
        if (!Limited_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &Old_);
        std::signal(SIGXFSZ, OldHandler_);
        Limited_ = false;
    }
    void TearDown() override { DiskFree(); }

private:
    struct rlimit Old_ {};
    void (*OldHandler_)(int) = SIG_DFL;
    bool Limited_ = false;
};

INSTANTIATE_TEST_SUITE_P(Files, DocumentSaveFailure, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Database" : "Fake"; });

TEST_P(DocumentSaveFailure, AFailedSaveKeepsTheOldFileAndTheModifiedMark) {
    TDocumentEnv env;
    auto s = NewSession(env, Kind());
    s->New(env.Data() / "Default.tavix");
    std::vector<std::string> tables;
    Populate(*s, tables);
    const fs::path well = env.Temp / "well.tavix";
    s->DataManager()->BaseData.BaseParams[18].Value = 1;
    s->SaveAs(well);
    const std::vector<char> saved = ReadBytes(well);

    s->DataManager()->BaseData.BaseParams[18].Value = 2;
    s->SetModified(true);
    FailHalfWay(well);
    EXPECT_THROW(s->Save(), EDocumentFileError);
    DiskFree();
    EXPECT_TRUE(s->IsModified());
    EXPECT_EQ(s->FileName(), well);
    EXPECT_EQ(ReadBytes(well), saved);
    for (const auto& entry : fs::directory_iterator(env.Temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
            << entry.path();
    // The document stays usable and the next save goes through.
    s->Save();
    EXPECT_FALSE(s->IsModified());
    s->Close();
    auto r = NewSession(env, Kind());
    r->Open(well);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 2);
    EXPECT_EQ(r->DataManager()->TestData.Count(), 2);
}

// A save that fails at its very end has written the pending series into the
// working copy it then drops: the series must still count as changed, or the
// next save leaves the stored one and the edit is lost.
TEST(DocumentSave, AnEditedSeriesStaysPendingAfterAFailedSave) {
    TDocumentEnv env;
    auto s = NewSession(env);
    s->New(env.Data() / "Default.tavix");
    std::vector<std::string> tables;
    Populate(*s, tables);
    const fs::path well = env.Temp / "well.tavix";
    s->SaveAs(well);
    for (TOriginalData& o : s->DataManager()->DocumentFile->OriginalData())
        if (o.Name == tables[1]) {
            o.Data = Points({0, 1, 2}, {31, 30.5, 30});
            o.Changed = 1;
        }
    s->SetModified(true);
    testing_fake::FailMoveInPlace() = true;
    EXPECT_THROW(s->Save(), EDocumentFileError);
    s->Save();
    s->Close();
    auto r = NewSession(env);
    r->Open(well);
    TTestDataRecord back;
    r->DataManager()->DocumentFile->ReadTimeDataTable(tables[1], back);
    EXPECT_EQ(back.Value, (TaryDouble{0, 31, 30.5, 30}));
}

TEST(DocumentOpen, AFileThatIsNotADocumentKeepsTheOpenOne) {
    TDocumentEnv env;
    auto s = NewSession(env);
    s->New(env.Data() / "Default.tavix");
    fs::path text = env.Temp.Write("notes.tavix", "plain text");
    EXPECT_FALSE(s->IsDocumentFile(text));
    EXPECT_THROW(s->Open(text), EDocumentFileError);
    EXPECT_THROW(s->Open(env.Temp / "missing.tavix"), EDocumentFileError);
    EXPECT_TRUE(s->IsOpen());
    EXPECT_EQ(s->FileName(), env.Data() / "Default.tavix");
}

// A document whose layout mark is above this version's is not read: the open
// is refused naming both formats, the open document stays, and the file keeps
// its bytes (no upgrade, no save writes it under the newer mark).
TEST(DocumentOpen, ADocumentOfANewerFormatIsRefusedNamingBothFormats) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->New(env.Data() / "Default.tavix");
    const fs::path newer = env.Temp / "newer.tavix";
    s->SaveAs(newer);
    s->New(env.Data() / "Default.tavix");
    {
        tinydb::TTinySession session("newer-mark");
        tinydb::TTinyDatabase db(&session);
        db.SetDatabaseName(newer.string());
        db.SetFileName(newer.string());
        db.Open();
        const uint32_t v = kDocumentLayoutVersion + 1;
        const uint8_t mark[12] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C', uint8_t(v), 0, 0, 0};
        db.SetExtData(mark, sizeof mark);
        db.Close();
    }
    const std::vector<char> before = ReadBytes(newer);
    try {
        s->Open(newer);
        ADD_FAILURE() << "a newer document was opened";
    } catch (const ENewerDocument& e) {
        EXPECT_EQ(e.Stored(), kDocumentLayoutVersion + 1);
        EXPECT_EQ(e.Current(), kDocumentLayoutVersion);
        for (const char* language : {"chinese", "english"}) {
            const std::string text = NewerDocumentMessage(e, language);
            EXPECT_NE(text.find(std::to_string(kDocumentLayoutVersion + 1)), std::string::npos)
                << language << ": " << text;
            EXPECT_NE(text.find(std::to_string(kDocumentLayoutVersion)), std::string::npos)
                << language << ": " << text;
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
        }
    }
    EXPECT_EQ(s->FileName(), env.Data() / "Default.tavix");
    EXPECT_EQ(ReadBytes(newer), before);
    for (const auto& entry : fs::directory_iterator(env.Temp.Path()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no copy left" << entry.path();
}

TEST(DocumentOpen, AnUnknownModelCodeIsNamedAndLeavesNoModel) {
    TDocumentEnv env;
    auto s = NewSession(env);
    s->New(env.Data() / "Default.tavix");
    s->CurrentState.CurrenModelId = "ZZZZZZZZZZ";
    s->CurrentState.CurrentPeriodId = -1;
    s->SaveAs(env.Temp / "odd.tavix");
    auto r = NewSession(env);
    r->CurrentState.CurrentLanguageName = "english";
    r->Open(env.Temp / "odd.tavix");
    EXPECT_TRUE(r->ModelMissing);
    EXPECT_EQ(r->CurrentModel, nullptr);
    // Named among what could not be restored, which the main window shows.
    ASSERT_EQ(r->NotRestored.size(), 1u);
    EXPECT_EQ(r->NotRestored[0], GetMessageText("message54", "english") + " ZZZZZZZZZZ");
    // The program's language is kept, whatever the document stored.
    EXPECT_EQ(r->CurrentState.CurrentLanguageName, "english");
}

TEST(PrepareAnalysisData, Cases) {
    TDocumentEnv env;
    TDataManager d(std::make_unique<testing_fake::FakeTavixFile>());
    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Points({10, 20}, {5, 0});

    // No current data: nothing changes.
    EXPECT_TRUE(d.PrepareAnalysisData());
    EXPECT_EQ(a.FlowPeriods.Count, 0);

    // Pressure: flow periods from the rates, pressure history from the current data.
    a.CurrentData = Points({1, 2}, {30, 29});
    d.BaseData.TestInfos.LiquidAMethod = 1;
    EXPECT_TRUE(d.PrepareAnalysisData());
    ExpectSamePoints(a.FlowPeriods, a.RateHistory, "periods");
    ExpectSamePoints(a.PressureHistory, a.CurrentData, "pressure");

    // Pseudo-pressure without a table: message, false, history stays empty.
    a.PressureHistory = {};
    d.BaseData.TestInfos.LiquidAMethod = 0;
    EXPECT_FALSE(d.PrepareAnalysisData());
    EXPECT_EQ(a.PressureHistory.Count, 0);
    ASSERT_EQ(env.Notifier.Messages().size(), 1u);
    EXPECT_EQ(env.Notifier.Messages()[0].Text, "计算出错，请调整PVT参数！");

    // With a table: the current pressures read through it, on the curve
    // continuous in its slope through its knots, here the parabola
    // m = p^2 / 2 + 5 p they lie on (565.5 at 29; straight between the knots,
    // 570).
    d.BaseData.PseudoPressureTable = {3, {10, 20, 30}, {100, 300, 600}};
    EXPECT_TRUE(d.PrepareAnalysisData());
    EXPECT_EQ(a.PressureHistory.Count, 2);
    EXPECT_DOUBLE_EQ(a.PressureHistory.Value[1], 600);
    EXPECT_DOUBLE_EQ(a.PressureHistory.Value[2], 565.5);
}

// A buildup whose gauge first reads 0.12 h after the shut-in: that reading is
// the period's first point at Δt = 0.12 h and its own Δp from the start
// pressure, not a point made at 0.9 times the second's.
TEST(AnalysisPeriod, TheFirstReadingAfterTheStartIsKeptWhereItWasMeasured) {
    TAnalysisDataManager a;
    a.FlowPeriods = Points({10, 30}, {50, 0});
    // The pressure rises on a line from 20 MPa at the shut-in (t = 10 h): the
    // parabola through the first three readings gives 20 at the start.
    a.PressureHistory = Points({2, 6, 10.12, 10.5, 11, 20}, {21, 20.5, 20.12, 20.5, 21, 25});
    a.PeriodId = 1;
    a.ExtractCurrentPeriod();
    ASSERT_EQ(a.PeriodData.Count, 4);
    EXPECT_DOUBLE_EQ(a.FirstPointY, 20);
    a.ComputeDeltas();
    EXPECT_DOUBLE_EQ(a.PeriodData.DT[1], 10.12 - 10);
    EXPECT_NEAR(a.PeriodData.DP[1], 0.12, 1e-12);
    EXPECT_DOUBLE_EQ(a.PeriodData.DT[2], 0.5);
    EXPECT_NEAR(a.PeriodData.DP[2], 0.5, 1e-12);
}

// An observation well's first drawdown (an interference test) whose gauge
// first reads after pumping began: the line source's changes there are far
// from linear in time, so the parabola through the first readings misplaces the
// start (1.0009 MPa for the static level of 1.0 here, which doubled the early
// changes); the changes are from the last reading at rest, else the formation
// pressure typed. The active well's own period keeps the parabola, and a later
// period (after a rate change) is measured from its start as before.
TEST(AnalysisPeriod, AnObservationWellIsMeasuredFromTheStaticLevel) {
    TDocumentEnv env;
    TDataManager d(std::make_unique<testing_fake::FakeTavixFile>());
    TAnalysisDataManager& a = d.AnalysisData;
    TBaseDataManager& base = d.BaseData;
    base.TestInfos.LiquidAMethod = 1;
    base.BaseParams.FindByCode("2.8")->Value = 1.0; // MPa
    // Pumping from rest at t = 0 to 10 h, then stopped.
    a.RateHistory = Points({0, 10, 20}, {0, 100, 0});
    // The line source at r^2/(4 eta) = 1 h: 0.05 E1(1/t) MPa below 1.0 MPa.
    const auto drop = [](double t) { return -0.05 * std::expint(-1.0 / t); };
    const TaryDouble times{0.5, 1, 2, 4, 8, 10, 12};
    const auto record = [&](bool readingAtRest) {
        TaryDouble t, p;
        if (readingAtRest) {
            t.push_back(-1);
            p.push_back(0.9999); // the gauge's own static reading
        }
        for (double x : times) {
            t.push_back(x);
            p.push_back(1.0 - drop(x));
        }
        a.CurrentData = Points(t, p);
    };
    struct TCase {
        int TestWellType;
        bool ReadingAtRest;
        int Period;
        double Start; // MPa, the expected start pressure; NaN: the parabola's
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {2, false, 1, 1.0},   // interference test: the level typed
        {3, false, 1, 1.0},   // the pulse test's observation well too
        {2, true, 1, 0.9999}, // the reading at rest before the level typed
        {0, false, 1, nan},   // an active well: its first readings' parabola
        {2, false, 2, nan},   // after the active well stopped: from the period's start
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.TestWellType);
        SCOPED_TRACE(c.ReadingAtRest);
        SCOPED_TRACE(c.Period);
        base.TestInfos.TestWellType = c.TestWellType;
        record(c.ReadingAtRest);
        a.PressureHistory.Count = 0;
        ASSERT_TRUE(d.PrepareAnalysisData());
        a.PeriodId = c.Period;
        a.ExtractCurrentPeriod();
        if (std::isnan(c.Start)) {
            EXPECT_GT(std::abs(a.FirstPointY - 1.0), 1e-4);
            continue;
        }
        EXPECT_DOUBLE_EQ(a.FirstPointY, c.Start);
        a.ComputeDeltas();
        ASSERT_GE(a.PeriodData.Count, 1);
        EXPECT_NEAR(a.PeriodData.DP[1], c.Start - (1.0 - drop(0.5)), 1e-12);
    }
}

// A gas well's shut-ins on pseudo-time: proposed past a drawdown of a fifth of
// pi, chosen or declined by the user, never where the record leaves the
// table's pressures; on, the clock slows within the shut-in and the period's
// log-log times are read on it, while the test times stay as measured.
TEST(GasPseudoTime, ProposedChosenDeclinedAndRefusedOutsideTheTable) {
    TDataManager d(std::make_unique<testing_fake::FakeTavixFile>());
    TBaseDataManager& base = d.BaseData;
    base.WellBaseInfo.LiquidType = 2;
    base.TestInfos.LiquidAMethod = 0;
    base.BaseParams.FindByCode("2.8")->Value = 20; // MPa
    base.BaseParams.FindByCode("2.9")->Value = 90; // degrees C
    base.BaseParams.FindByCode("6.1")->Value = 0.65;
    // A table to 30.2 MPa (its shape does not matter here), the origin at
    // index 0 and 31 points after it.
    TMPDataRecord& table = base.PseudoPressureTable;
    table.Count = 32;
    table.Pressure.assign(32, 0.0);
    table.PseudoPressure.assign(32, 0.0);
    for (int i = 1; i <= 31; ++i) {
        table.Pressure[static_cast<size_t>(i)] = i - 1 + 0.2;
        table.PseudoPressure[static_cast<size_t>(i)] = 0.3 * (i - 1) + 0.1;
    }
    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Points({0, 10, 30}, {0, 50000, 0}); // a drawdown, then a shut-in
    const auto record = [&](double lowest, double highest) {
        a.CurrentData = Points({0, 5, 10, 15, 20, 30}, {highest, lowest + 1, lowest, 18, 19, 19.5});
    };
    struct TCase {
        int Choice;
        double Lowest, Highest;
        bool On;
    };
    const TCase cases[] = {
        {0, 15.0, 20.0, true},  // 25 % of pi: proposed
        {0, 17.0, 20.0, false}, // 15 %: not proposed
        {1, 17.0, 20.0, true},  // chosen
        {2, 15.0, 20.0, false}, // declined
        {1, 15.0, 31.0, false}, // the record leaves the table at 31 MPa
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Choice);
        SCOPED_TRACE(c.Highest);
        base.TestInfos.GasPseudoTime = c.Choice;
        record(c.Lowest, c.Highest);
        EXPECT_TRUE(d.GasPseudoTimeApplies());
        EXPECT_EQ(d.GasPseudoTime(), c.On);
        EXPECT_EQ(d.GasClock().Identity(), !c.On);
        const auto range = d.GasPseudoTimeOutOfRange();
        EXPECT_EQ(range.has_value(), c.Highest > 30.2);
        if (range) {
            EXPECT_DOUBLE_EQ(range->RecordHigh, 31.0);
            EXPECT_NEAR(range->TableHigh, 30.2, 1e-12);
            EXPECT_DOUBLE_EQ(range->TableLow, 0.2);
        }
    }
    // On: the clock runs at 1 before the shut-in and slower within it (the gas
    // near the well compressed back from 15 MPa: (mu cg) at pi over that of
    // the measured pressure).
    base.TestInfos.GasPseudoTime = 1;
    record(15, 20);
    const TGasShutInClock& clock = d.GasClock();
    EXPECT_DOUBLE_EQ(clock(5), 5);
    EXPECT_DOUBLE_EQ(clock(10), 10);
    EXPECT_LT(clock(30) - clock(10), 0.95 * 20);
    EXPECT_GT(clock(30) - clock(10), 0.3 * 20);
    // The shut-in's coordinates of elapsed time on the clock; its test times
    // and pressure changes as measured.
    a.PressureHistory = a.CurrentData;
    a.FlowPeriods = a.RateHistory;
    a.PeriodId = 2;
    a.ExtractCurrentPeriod();
    a.ComputeDeltas();
    TWellDataRecord w{};
    ASSERT_TRUE(a.ComputePeriodData(2, 2, 1, w));
    ASSERT_GE(a.PeriodData.Count, 3);
    const size_t last = static_cast<size_t>(a.PeriodData.Count);
    EXPECT_DOUBLE_EQ(a.PeriodData.DT[last], 20);
    EXPECT_NEAR(a.PeriodData.COORDDT[last], clock(30) - clock(10), 1e-12);
    // Another fluid, or plain pressure: nothing of it.
    base.TestInfos.LiquidAMethod = 1;
    EXPECT_FALSE(d.GasPseudoTimeApplies());
    EXPECT_FALSE(d.GasPseudoTime());
    EXPECT_TRUE(d.GasClock().Identity());
}

// A deep gas drawdown on pseudo-pressure keeps test time, and the gas near the
// well is no longer the reservoir's: its mu cg at the period's lowest pressure
// over that at pi, checked against the project's real-gas simulation's own
// correlations (Hall-Yarborough z and Lee-Gonzalez-Eakin viscosity, gamma 0.60
// at 85 degrees C: 3.31 at 5.15 MPa for 20 MPa; the program's correlations are
// others, so 5 %). A shut-in, or plain pressure, has no such figure.
TEST(GasPseudoTime, AFlowingPeriodSaysHowFarTheGasNearTheWellHasMoved) {
    TDocumentEnv env;
    TDataManager d(std::make_unique<testing_fake::FakeTavixFile>());
    TBaseDataManager& base = d.BaseData;
    base.WellBaseInfo.LiquidType = 2;
    base.TestInfos.LiquidAMethod = 0;
    base.BaseParams.FindByCode("2.8")->Value = 20; // MPa
    base.BaseParams.FindByCode("2.9")->Value = 85; // degrees C
    base.BaseParams.FindByCode("6.1")->Value = 0.60;
    TMPDataRecord& table = base.PseudoPressureTable;
    table.Count = 2;
    table.Pressure = {0.0, 0.2, 30.2};
    table.PseudoPressure = {0.0, 0.1, 30.0};
    TAnalysisDataManager& a = d.AnalysisData;
    a.RateHistory = Points({0, 96, 192}, {0, 29000, 0}); // a drawdown, then a shut-in
    a.CurrentData = Points({1, 50, 96, 150}, {15, 10, 5.1503, 18});
    const std::optional<double> drawdown = d.FlowingGasMuCtChange(1);
    ASSERT_TRUE(drawdown.has_value());
    EXPECT_NEAR(*drawdown, 3.3098, 0.05 * 3.3098);
    EXPECT_FALSE(d.FlowingGasMuCtChange(2).has_value());
    EXPECT_FALSE(d.FlowingGasMuCtChange(0).has_value());
    EXPECT_FALSE(d.FlowingGasMuCtChange(3).has_value());
    base.TestInfos.LiquidAMethod = 1;
    EXPECT_FALSE(d.FlowingGasMuCtChange(1).has_value());
}

TEST(AnalysisPeriod, BoundsDeltasAndStart) {
    TAnalysisDataManager a;
    a.FlowPeriods = Points({10, 20}, {5, 0}); // element 0 takes part: period 1 is 10..20
    a.PressureHistory = Points({5, 10, 12, 20, 25}, {30, 30, 28, 27, 26});
    a.PeriodId = 1;
    a.ExtractCurrentPeriod();
    // Both bounds included; the point at the start is point 1.
    EXPECT_EQ(a.PeriodData.Count, 3);
    EXPECT_EQ(a.PeriodData.T, (TaryDouble{0, 10, 12, 20}));
    EXPECT_EQ(a.FirstPointX, 10);
    EXPECT_DOUBLE_EQ(a.FirstPointY, 30);
    a.ComputeDeltas();
    // Each point where it was measured: the one at the start at Δt = 0 and
    // Δp = 0, no invented point at 0.9 of the second.
    EXPECT_EQ(a.PeriodData.DT, (TaryDouble{0, 0, 2, 10}));
    EXPECT_EQ(a.PeriodData.DP, (TaryDouble{0, 0, 2, 3}));

    // A second point on the start: both at the origin, as measured.
    a.PressureHistory = Points({10, 10, 15}, {30, 30, 29});
    a.ExtractCurrentPeriod();
    a.ComputeDeltas();
    EXPECT_EQ(a.PeriodData.DT, (TaryDouble{0, 0, 0, 5}));
    EXPECT_EQ(a.PeriodData.DP, (TaryDouble{0, 0, 0, 1}));

    // Too few points: nothing is read beyond the arrays.
    a.PressureHistory = Points({10}, {30});
    a.ExtractCurrentPeriod();
    EXPECT_EQ(a.PeriodData.Count, 1);
    a.ComputeDeltas();

    // Coordinate kind 0 changes only the rate fields.
    TWellDataRecord w{};
    w[wdTp] = 7;
    EXPECT_TRUE(a.ComputePeriodData(0, 1, 0, w));
    EXPECT_EQ(w[WellDataRateChange], 5);
    // The first period starts from rest: the rate the factors use is its own,
    // never 0 (which left every analysis of a drawdown disabled).
    EXPECT_EQ(w[wdQ], 5);
    EXPECT_EQ(w[wdTp], 7);
}

TEST(PseudoPressureText, RoundTripAndBadText) {
    EXPECT_EQ(MPDataFromJson("").Count, 0);
    TMPDataRecord t{2, {1.5, 3}, {10, 40.25}};
    const std::string text = MPDataToJson(t);
    EXPECT_EQ(text, "{\"DATA\":[1.5,3.0],\"MPDATA\":[10.0,40.25],\"NUM\":2}");
    TMPDataRecord back = MPDataFromJson(text);
    EXPECT_EQ(back.Count, 2);
    EXPECT_EQ(back.Pressure, t.Pressure);
    EXPECT_EQ(back.PseudoPressure, t.PseudoPressure);
    EXPECT_THROW(MPDataFromJson("[1,2]"), EDocumentFileError);
    EXPECT_THROW(MPDataFromJson("{\"DATA\":[\"x\"]}"), EDocumentFileError);
    EXPECT_THROW(MPDataFromJson("{bad"), EDocumentFileError);
}

// Opening a document removes what saves of it that were cut short left beside
// it, as the next save does; a working copy that an open holds (another save
// under way), another document's copies and a symbolic link of such a name stay.
TEST(DocumentOpen, LeftoversOfSavesCutShortGoWhenTheDocumentIsOpened) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->New(env.Data() / "Default.tavix");
    const fs::path well = env.Temp / "well.tavix";
    s->SaveAs(well);
    s->New(env.Data() / "Default.tavix");
    const auto leftover = [&](const char* name) {
        fs::copy_file(well, env.Temp / name);
        return env.Temp / name;
    };
    const fs::path copy = leftover(".well.tavix.saving-AAAAAA");
    const fs::path compacted = leftover("..well.tavix.saving-AAAAAA.compact.BBBBBB");
    const fs::path upgrade = leftover(".well.tavix.upgrade.EEEEEE");
    const fs::path busy = leftover(".well.tavix.saving-CCCCCC");
    const fs::path foreign = leftover(".other.tavix.saving-DDDDDD");
    const fs::path victim = env.Temp.Write("victim.txt", "keep");
    const fs::path link = env.Temp / ".well.tavix.saving-FFFFFF";
    fs::create_symlink(victim, link);
    tinydb::TTinyDBFileIO holder;
    holder.Open(busy.string());

    s->Open(well);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(compacted));
    EXPECT_FALSE(fs::exists(upgrade));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(victim), "keep");
}

// The sum of the bytes the files of a folder take on the disk.
uint64_t FolderBytes(const fs::path& folder) {
    uint64_t sum = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            sum += static_cast<uint64_t>(st.st_size);
    }
    return sum;
}

// A save is refused, before it writes anything, when the disk cannot hold it at
// its peak; the document keeps its changes and its file its bytes. The figure
// the check asks for covers what a save of a document with a long record has
// beside its target at its peak, sampled while it runs.
TEST(DocumentSave, TheSpaceCheckCoversTheSavesPeak) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->New(env.Data() / "Default.tavix");
    const fs::path folder = env.Temp / "saves";
    fs::create_directories(folder);
    const fs::path well = folder / "well.tavix";
    std::vector<std::string> tables;
    TDataManager& d = *s->DataManager();
    TAbstractTavixFile& f = *d.DocumentFile;
    d.TestData.AddDataSets(f, "/field/gauge.txt", {"", "32.2"}, {0, 1}, tables);
    std::vector<double> t, v;
    for (int i = 0; i < 200000; ++i) {
        t.push_back(i * 0.01);
        v.push_back(30 - 1e-5 * i);
    }
    f.AddOriginalData(Points(t, v), tables[1]);
    s->SaveAs(well);
    const uint64_t document = fs::file_size(well);
    ASSERT_GT(document, 2u << 20);

    // Sampled while a save onto the same name runs: the document and what the
    // save has beside it.
    d.BaseData.BaseParams[18].Value = 7;
    s->SetModified(true);
    std::atomic<bool> done = false;
    uint64_t peak = 0;
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, FolderBytes(folder));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    uint64_t needed = 0;
    TDocumentSession::AvailableSpaceForTests() = [&](const fs::path&) { return uint64_t(0); };
    try {
        s->Save();
        ADD_FAILURE() << "a save onto a full disk went on";
    } catch (const ENoRoomToSave& e) {
        needed = e.Needed();
        EXPECT_EQ(e.Available(), 0u);
        EXPECT_EQ(e.Folder(), folder.string());
        for (const char* language : {"chinese", "english"}) {
            const std::string text = NoRoomToSaveMessage(e, language);
            const std::string mb = std::to_string((needed + (1u << 20) - 1) >> 20);
            EXPECT_NE(text.find(mb + " MB"), std::string::npos) << text;
            EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
            EXPECT_NE(text.find(" 0 MB"), std::string::npos) << text;
        }
    }
    TDocumentSession::AvailableSpaceForTests() = nullptr;
    EXPECT_TRUE(s->IsModified());
    EXPECT_EQ(FolderBytes(folder), document) << "nothing written beside the document";
    s->Save();
    done = true;
    sampler.join();
    EXPECT_FALSE(s->IsModified());
    const uint64_t beside = peak - document;
    EXPECT_GT(beside, document) << "the sampler saw the working copy";
    EXPECT_GE(needed, beside) << "peak " << peak << " for a document of " << document;
    std::cout << "save peak beside the document: " << double(beside) / double(document)
              << " times its size; asked for " << double(needed) / double(document) << "\n";

    // The check lets a save through with the room it asks for.
    TDocumentSession::AvailableSpaceForTests() = [&](const fs::path&) { return needed; };
    s->SetModified(true);
    EXPECT_NO_THROW(s->Save());
    TDocumentSession::AvailableSpaceForTests() = nullptr;
}

// A save's failure on the file system is said in the program's words in the
// user's language, naming the document, never in the engine's text.
TEST(DocumentSave, FailuresOfTheFileSystemAreSaidInTheProgramsWords) {
    TDocumentEnv env;
    const fs::path target = "/data/well.tavix";
    struct TCase {
        int Error; // 0: a failure without a system error
        const char* Key;
    };
    for (const TCase& c :
         {TCase{EROFS, "message7165"}, TCase{ENOSPC, "message7166"}, TCase{EDQUOT, "message7166"},
          TCase{EACCES, "message7167"}, TCase{ENAMETOOLONG, "message7168"},
          TCase{ENOENT, "message7169"}, TCase{ELOOP, "message7173"}, TCase{0, "message7170"}}) {
        const std::string engine =
            "the document could not be saved to " + target.string() +
            ": cannot create a file beside " + target.string() + ": " +
            (c.Error ? std::strerror(c.Error) : "Checksum of page 3 does not match");
        for (const char* language : {"chinese", "english"}) {
            SCOPED_TRACE(std::string(language) + " " + c.Key);
            const std::string text = SaveFailureMessage(engine, target, language);
            std::string expected = GetMessageText(c.Key, language);
            ASSERT_FALSE(expected.empty());
            expected.replace(expected.find("%1"), 2, target.string());
            EXPECT_EQ(text, expected);
            EXPECT_EQ(text.find("cannot create"), std::string::npos);
        }
    }
}

// A copy is an orphan, offered at the next start, only once the session that
// keeps it is gone: never while its process lives (this one, here), and a copy
// of an older version that names no owner is one too.
TEST(DocumentRecovery, OnlyCopiesOfSessionsThatEndedAreOrphans) {
    TDocumentEnv env;
    const fs::path well = env.Temp / "well.tavix";
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->New(env.Data() / "Default.tavix");
    s->SaveAs(well);
    s->DataManager()->BaseData.BaseParams[18].Value = 7;
    s->SetModified(true);
    s->SaveRecoveryCopy();
    EXPECT_TRUE(TDocumentSession::OrphanedRecoveryCopies().empty()) << "its session lives";

    fs::path origin;
    for (const auto& entry : fs::directory_iterator(TDocumentSession::RecoveryFolder()))
        if (entry.path().extension() == ".origin")
            origin = entry.path();
    ASSERT_FALSE(origin.empty());
    std::string stamp = ReadFileBytes(origin);
    const size_t owner = stamp.rfind('\n', stamp.size() - 2) + 1;
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    for (const std::string& by : {std::to_string(gone) + "\n", std::string()}) {
        SCOPED_TRACE(by.empty() ? "no owner named" : "a process that ended");
        WriteFileAtomic(origin, stamp.substr(0, owner) + by);
        const auto orphans = TDocumentSession::OrphanedRecoveryCopies();
        ASSERT_EQ(orphans.size(), 1u);
        EXPECT_EQ(orphans[0].Document, fs::weakly_canonical(well));
        EXPECT_EQ(orphans[0].Written.size(), 19u);
    }
}

} // namespace
} // namespace tavix::test

namespace tavix::test {
namespace {

TEST(DocumentNew, TwiceOnTheDatabaseFile) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    const auto scratch = TDocumentSession::DefaultScratchFile();
    EXPECT_EQ(scratch.filename(), "Default.tavix");
    s->New(scratch);
    s->DataManager()->BaseData.BaseParams[18].Value = 5;
    s->SetModified(true);
    // The scratch document is replaced, the edit dropped.
    s->New(scratch);
    EXPECT_TRUE(s->IsOpen());
    EXPECT_FALSE(s->IsModified());
    EXPECT_EQ(s->DataManager()->BaseData.BaseParams[18].Value, 0);
    s->Close();
    auto r = NewSession(env, DefaultDocumentFileKind());
    r->Open(scratch);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 0);
}

bool InUse(const fs::path& p) {
    return tinydb::TTinyDatabase::IsInUse(p.string());
}

TEST(DocumentSave, TheDocumentStaysLockedThroughTheSave) {
    TDocumentEnv env;
    const fs::path well = env.Temp / "well.tavix";
    // The working copy's compaction reports its progress row by row: meanwhile
    // the document being saved must stay locked.
    int checks = 0, unlocked = 0;
    TDocumentFileKind kind = DefaultDocumentFileKind();
    kind.Create = [&] {
        auto f = std::make_unique<TTinydbTavixFile>();
        f->Database().OnOperationProgress = [&](int) {
            ++checks;
            unlocked += InUse(well) ? 0 : 1;
        };
        return f;
    };
    auto s = NewSession(env, kind);
    s->New(env.Data() / "Default.tavix");
    s->SaveAs(well);
    s->SetModified(true);
    checks = unlocked = 0;
    s->Save();
    EXPECT_GT(checks, 0);
    EXPECT_EQ(unlocked, 0);
    // The new file is the locked one; Save As moves the lock on.
    EXPECT_TRUE(InUse(well));
    s->SaveAs(env.Temp / "copy.tavix");
    EXPECT_FALSE(InUse(well));
    EXPECT_TRUE(InUse(env.Temp / "copy.tavix"));
}

TEST(DocumentSave, SaveAsOntoADocumentOpenInAnotherProcessIsRefused) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->CurrentState.CurrentLanguageName = "english";
    s->New(env.Data() / "Default.tavix");
    const fs::path other = env.Temp / "other.tavix";
    const fs::path mine = env.Temp / "mine.tavix";
    s->SaveAs(other);
    s->SaveAs(mine);
    s->DataManager()->BaseData.BaseParams[18].Value = 7;
    s->SetModified(true);
    const std::vector<char> before = ReadBytes(other);

    // Another process of the program has the other document open.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        try {
            TTinydbTavixFile f;
            TFileInformationRecord info;
            info.FileName = other.string();
            f.Open(info);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1)
                ::_exit(2);
            while (::read(release[0], &c, 1) > 0) {
            }
            ::_exit(0);
        } catch (...) {
            ::_exit(3);
        }
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    std::string error;
    try {
        s->SaveAs(other);
    } catch (const EDocumentFileError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("is open in another program or in another instance of this program"),
              std::string::npos)
        << error;
    EXPECT_EQ(ReadBytes(other), before);
    EXPECT_EQ(s->FileName(), mine);
    EXPECT_TRUE(s->IsModified());
    // Opening it here is refused in the same words.
    error.clear();
    try {
        s->Open(other);
    } catch (const EDocumentInUse& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("is open in another program or in another instance of this program. "
                         "Close it there first"),
              std::string::npos)
        << error;
    EXPECT_EQ(s->FileName(), mine);
    for (const auto& entry : fs::directory_iterator(env.Temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
            << entry.path();

    // Once the other process lets the document go, the same Save As goes through.
    ::close(release[1]);
    ::close(ready[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    s->SaveAs(other);
    EXPECT_EQ(s->FileName(), other);
    EXPECT_FALSE(s->IsModified());
}

// What the windows write into the open document (a result, an emptied table)
// waits in memory with the rest of the document: the file keeps its bytes until
// a save, closing without one drops the writes, Save As leaves the file the
// document came from as it was, and such a write counts as a change.
TEST(DocumentSave, WritesIntoTheOpenDocumentReachTheFileOnlyWithASave) {
    TDocumentEnv env;
    const fs::path well = env.Temp / "well.tavix";
    const fs::path copy = env.Temp / "copy.tavix";
    {
        auto s = NewSession(env, DefaultDocumentFileKind());
        s->New(env.Data() / "Default.tavix");
        s->DataManager()->DocumentFile->WriteResultParam(true, "17.1", "k", "k", "12.5", "mD", 8, 0,
                                                         1);
        s->SaveAs(well);
    }
    const std::vector<char> saved = ReadBytes(well);
    const auto results = [](TDocumentSession& session) {
        return session.DataManager()->DocumentFile->GetRecordCount("ParamInformationTable");
    };

    auto s = NewSession(env, DefaultDocumentFileKind());
    s->Open(well);
    ASSERT_EQ(results(*s), 1);
    EXPECT_FALSE(s->IsModified());
    TAbstractTavixFile& file = *s->DataManager()->DocumentFile;
    file.EmptyTable("ParamInformationTable");
    file.WriteResultParam(true, "17.2", "S", "S", "-1.5", "", 8, 0, 1);
    file.WriteResultParam(true, "17.3", "C", "C", "0.1", "", 8, 0, 1);
    EXPECT_EQ(results(*s), 2);
    EXPECT_TRUE(s->IsModified()) << "a write waiting for the save is a change";
    EXPECT_EQ(ReadBytes(well), saved);
    EXPECT_FALSE(fs::exists(well.string() + "-journal"));
    s->Close();
    EXPECT_EQ(ReadBytes(well), saved);

    // A window that reopens counts what it wrote as no change.
    s->Open(well);
    EXPECT_EQ(results(*s), 1);
    s->DataManager()->DocumentFile->EmptyTable("ParamInformationTable");
    s->SetModified(false);
    EXPECT_FALSE(s->IsModified());
    s->DataManager()->BaseData.BaseParams[18].Value = 9;
    s->SetModified(true);
    s->SaveAs(copy);
    EXPECT_EQ(ReadBytes(well), saved) << "Save As leaves the old file as it was";
    EXPECT_FALSE(s->IsModified());
    EXPECT_EQ(results(*s), 0);
    s->DataManager()->DocumentFile->WriteResultParam(true, "17.4", "p", "p", "30", "MPa", 8, 0, 1);
    EXPECT_TRUE(s->IsModified());
    s->Save();
    s->Close();

    auto r = NewSession(env, DefaultDocumentFileKind());
    r->Open(copy);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 9);
    EXPECT_EQ(results(*r), 1);
    EXPECT_FALSE(r->IsModified());
    r->Close();
    r->Open(well);
    EXPECT_EQ(results(*r), 1);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 0);
}

// The recovery copy keeps the document as it stands against a crash without
// touching its file: a session that dies after writing it leaves it for the
// next one, which opens the document with those changes (counted as a change,
// the file still as it was); a close, a save or a file changed since drop it.
TEST(DocumentRecovery, ChangesKeptAgainstACrashComeBackOnlyOnTheirOwnFile) {
    TDocumentEnv env;
    const fs::path well = env.Temp / "well.tavix";
    {
        auto s = NewSession(env, DefaultDocumentFileKind());
        s->New(env.Data() / "Default.tavix");
        s->SaveAs(well);
    }
    const std::vector<char> saved = ReadBytes(well);
    const auto results = [](TDocumentSession& session) {
        return session.DataManager()->DocumentFile->GetRecordCount("ParamInformationTable");
    };
    // A session that edits, keeps a recovery copy and then dies.
    const auto crashAfterEditing = [&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                auto s = NewSession(env, DefaultDocumentFileKind());
                s->Open(well);
                s->DataManager()->BaseData.BaseParams[18].Value = 7;
                s->SetModified(true);
                s->DataManager()->DocumentFile->WriteResultParam(true, "17.1", "k", "k", "1.5",
                                                                 "mD", 8, 0, 1);
                s->SaveRecoveryCopy();
                ::_exit(s->IsModified() ? 0 : 4);
            } catch (...) {
                ::_exit(3);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };

    EXPECT_FALSE(TDocumentSession::RecoveryCopyOf(well));
    crashAfterEditing();
    EXPECT_EQ(ReadBytes(well), saved);
    const auto copy = TDocumentSession::RecoveryCopyOf(well);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Written.size(), 19u) << copy->Written;
    auto r = NewSession(env, DefaultDocumentFileKind());
    r->OpenRecovered(well);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 7);
    EXPECT_EQ(results(*r), 1);
    EXPECT_TRUE(r->IsModified());
    EXPECT_EQ(ReadBytes(well), saved);
    r->Close();
    EXPECT_FALSE(TDocumentSession::RecoveryCopyOf(well)) << "closed unsaved: given up";
    EXPECT_EQ(ReadBytes(well), saved);

    // A save drops the copy, with the changes in the file now.
    crashAfterEditing();
    r->OpenRecovered(well);
    r->Save();
    EXPECT_FALSE(TDocumentSession::RecoveryCopyOf(well));
    r->Close();
    r->Open(well);
    EXPECT_EQ(r->DataManager()->BaseData.BaseParams[18].Value, 7);
    r->Close();

    // A file written since the copy was made does not take its changes.
    crashAfterEditing();
    fs::last_write_time(well, fs::last_write_time(well) + std::chrono::seconds(5));
    EXPECT_FALSE(TDocumentSession::RecoveryCopyOf(well));
    EXPECT_TRUE(fs::is_empty(TDocumentSession::RecoveryFolder())) << "the stale copy is dropped";
    EXPECT_THROW(r->OpenRecovered(well), EDocumentFileError);
}

TEST(DocumentSave, LeftoversOfSavesCutShortGoWithTheNextSave) {
    TDocumentEnv env;
    auto s = NewSession(env, DefaultDocumentFileKind());
    s->New(env.Data() / "Default.tavix");
    const fs::path well = env.Temp / "well.tavix";
    s->SaveAs(well);
    const auto leftover = [&](const char* name) {
        fs::copy_file(well, env.Temp / name);
        return env.Temp / name;
    };
    const fs::path copy = leftover(".well.tavix.saving-AAAAAA");
    const fs::path compacted = leftover("..well.tavix.saving-AAAAAA.compact.BBBBBB");
    const fs::path busy = leftover(".well.tavix.saving-CCCCCC");
    const fs::path foreign = leftover(".other.tavix.saving-DDDDDD");
    tinydb::TTinyDBFileIO holder; // a save of this program under way
    holder.Open(busy.string());

    s->SetModified(true);
    s->Save();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(compacted));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(foreign));
}

} // namespace
} // namespace tavix::test
