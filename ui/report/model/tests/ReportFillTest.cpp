// The report fill on documents written by the demonstration builder through the
// document layer, with the shipped template sets and saved state files.

#include "tavix/report/ReportFill.h"
#include "tavix/report/Catalogue.h"
#include "tavix/report/Templates.h"

#include "../../../../core/tests/LocaleTestSupport.h"
#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Units.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::TDocumentEnv;

const fs::path kShippedData = fs::path(TAVIX_SOURCE_DIR) / "data";

// A demonstration document opened in a real session, a template set and its
// saved state (the user's copies in the test's own folder), and the report's
// tables.
struct TFillFixture {
    explicit TFillFixture(TDocumentEnv& env, std::string language = "chinese")
        : Env(env), Language(std::move(language)) {}

    void Open(const TDemoDocumentSpec& spec, int reportKind = 1) {
        Session = std::make_unique<TDocumentSession>(DefaultDocumentFileKind());
        Session->CurrentState.CurrentLanguageName = Language;
        Session->CurrentState.CurrentUnitName = Env.Main->UnitSystem;
        File = Env.Temp.Path() / ("demo" + std::to_string(Files++) + ".tavix");
        WriteDemoDocument(*Session, File, spec);
        Document.SetBase(&Session->DataManager()->BaseData);
        Document.DocumentKey = ReportDocumentKey(File.string());
        LoadSet(reportKind, DemoFluidKind(spec.Fluid));
        Source.File = Session->DataManager()->DocumentFile.get();
    }

    void LoadSet(int reportKind, int fluidKind) {
        Set = LoadTemplateSet(reportKind, fluidKind, Language,
                              {kShippedData, Env.Temp.Path() / "user"});
        State.emplace(OpenReportStateFiles(Set->Paths, Language));
        Source.Document = &Document;
        Source.Templates = &Set->Tables;
        Source.State = &*State;
        Source.Language = Language;
        Source.UnitSystem = Session ? Session->CurrentState.CurrentUnitName : "StandUnit";
    }

    TBaseDataManager& Base() { return Session->DataManager()->BaseData; }

    TReportFillReport Fill(int id, bool checked = true) {
        TReportFillReport report;
        FillNodeData(Tables, id, checked, Source, report);
        return report;
    }

    // The record ids of an item table, "!" after a row that is not output.
    std::string Records(int id) {
        std::string text;
        for (const auto& item : *Tables.ItemTable(id)) {
            text += (text.empty() ? "" : " ") + item->RecordID + (item->IsOut ? "" : "!");
        }
        return text;
    }

    // Every item's record id, flag, caption and text; every row's cells.
    std::string Dump(int id) {
        std::ostringstream out;
        if (const TReportTable* t = Tables.ItemTable(id)) {
            for (const auto& item : *t) {
                out << item->RecordID << "|" << item->IsOut << "|" << item->Caption << "|"
                    << item->GetText() << "\n";
            }
        } else if (const TRecReportTable* r = Tables.RecordTable(id)) {
            for (const auto& row : *r) {
                out << row->IsOut << "|" << row->Order;
                for (int c = 0; c < row->ColCount(); ++c) {
                    out << "|" << row->Text(c);
                }
                out << "\n";
            }
        }
        return out.str();
    }

    TDocumentEnv& Env;
    std::string Language;
    std::unique_ptr<TDocumentSession> Session;
    fs::path File;
    int Files = 0;
    TReportDocument Document;
    std::unique_ptr<TTemplateSet> Set;
    std::optional<TReportStateFiles> State;
    TReportTables Tables;
    TReportFillSource Source;
};

TDemoDocumentSpec Spec(TDemoFluid fluid, int wellKind = 0, int testWellType = 0) {
    TDemoDocumentSpec spec;
    spec.Fluid = fluid;
    spec.WellKind = wellKind;
    spec.TestWellType = testWellType;
    return spec;
}

// Row lists per fluid kind, well kind and test-well type. The saved state marks
// the rows at positions 6 and 12 of the fluid properties, 3 of the plain well-data
// section, 11 of well kind 2's and 13 of well kind 1's as not output, which shows
// the key each row reads. A fluid properties' row reads the key of its position in
// its fluid's full record list, which still counts the records that are no row
// of that fluid.
TEST(ReportFill, RowListsPerFluidKindWellKindAndTestWellType) {
    TDocumentEnv env;
    TFillFixture f(env);
    const std::string gas = "21 22 23 24 25 26 27 28 29 30 31 32";
    struct TCase {
        TDemoFluid Fluid;
        int WellKind, TestWellType;
        std::string Flow, FlowWithModel, WellData;
        size_t TestRows;
    };
    const std::string wellOther = "1 2 3 4! 5 6 7 8 9 10 11 15 16 22 23 24 25";
    const std::string wellOne = "1 2 3 4 5 6 7 8 9 10 11 15 16 17! 22 23 24 25";
    const std::string wellTwo = "1 2 3 4 5 6 7 8 9 10 11 14! 15 16 22 23 24 25";
    // A single-phase gas lists no oil or water compressibility ("3", "11"); no kind
    // lists the codes without a quantity ("19" and "33"). Key 6 is the gas kinds'
    // "19", so no row of theirs reads it.
    const std::string gasList = "12 13 14 18 15 16 17 21 22 23! 24 25 26 27 28 29 30 31 32";
    // A coal-bed gas keeps the water's compressibility, at its position.
    const std::string coalBed = "11 " + gasList;
    const std::string condensate =
        "3 11 12 13 14 18 15 16 17 20 21 35! 36 22 23 24 25 26 27 28 29 30 31 32";
    const std::string liquid = "1 2 3 11 17 7! 9 10 34 37 38";
    const std::string multi = "1 2 3 11 17 5! 7 9 10 4 12 13! 14 18 15 16 " + gas + " 37 38";
    const TCase cases[] = {
        {TDemoFluid::Oil, 0, 1, "1 2 3 11 17", "1 2 3 11 17 35!", wellOther, 15},
        {TDemoFluid::Water, 1, 2, "3 9 10 11 17", "3 9 10 11 17 35", wellOne, 13},
        {TDemoFluid::Gas, 2, 1, gasList, gasList, wellTwo, 15},
        {TDemoFluid::OilGas, 5, 2, condensate, condensate, wellOther, 13},
        {TDemoFluid::OilWater, 0, 0, liquid, liquid + " 35!", wellOther, 13},
        {TDemoFluid::OilGasWater, 1, 1, multi, multi + " 35", wellOne, 15},
        // The kinds 6 to 9 take the list of the kind whose folder they share.
        {TDemoFluid::CoalBedGas, 2, 2, coalBed, coalBed, wellTwo, 13},
        {TDemoFluid::GasWater, 0, 1, liquid, liquid + " 35!", wellOther, 15},
        {TDemoFluid::Condensate, 1, 2, condensate, condensate, wellOne, 13},
        {TDemoFluid::CondensateWater, 2, 1, multi, multi + " 35", wellTwo, 15},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(DemoFluidKind(c.Fluid));
        f.Open(Spec(c.Fluid, c.WellKind, c.TestWellType), 0);
        TReportStateFile& content = f.State->Content;
        for (const char* key : {"6", "12"}) {
            content.SetEntry("FlowParamTable", key, RowEntry(false));
        }
        content.SetEntry("WellBaseInfoTable", "3", RowEntry(false));
        content.SetEntry("WellBaseInfoTable1", "13", RowEntry(false));
        content.SetEntry("WellBaseInfoTable2", "11", RowEntry(false));

        f.Source.ModelCode.clear();
        f.Fill(24);
        EXPECT_EQ(f.Records(24), c.Flow);
        f.Source.ModelCode = "AAADAAVAAA";
        f.Fill(24);
        EXPECT_EQ(f.Records(24), c.FlowWithModel);
        // Only the exact code adds the second viscosity.
        for (const char* other : {"aaadaavaaa", "AAADAAVAAA ", "AAAAAAAAAA"}) {
            f.Source.ModelCode = other;
            f.Fill(24);
            EXPECT_EQ(f.Records(24), c.Flow) << other;
        }
        f.Fill(21);
        EXPECT_EQ(f.Records(21), c.WellData);
        f.Fill(31);
        EXPECT_EQ(f.Tables.ItemTable(31)->Count(), static_cast<int>(c.TestRows));
    }
    // Row "35" shows "3.4" in the liquid kinds and "6.10" in the condensate kind.
    f.Open(Spec(TDemoFluid::OilGas));
    f.Base().BaseParams.FindByCode("6.10")->Value = 1.25;
    f.Fill(24);
    EXPECT_EQ(f.Tables.ItemTable(24)->FindRecord("35")->GetText(), "1.25");
    f.Open(Spec(TDemoFluid::Oil));
    f.Base().BaseParams.FindByCode("3.4")->Value = 0.75;
    f.Source.ModelCode = "AAADAAVAAA";
    f.Fill(24);
    EXPECT_EQ(f.Tables.ItemTable(24)->FindRecord("35")->GetText(), "0.75");
    // Test-well type 1: the period's wellbore pressures after the quality row; the
    // code "7.8" that nothing sets (record "15") is no row.
    f.Base().TestInfos.TestWellType = 1;
    f.Fill(31);
    EXPECT_EQ(f.Records(31), "1 2 3 4 5 6 7 8 9 10 11 12 16 13 14");
}

// The cover: kept values fill only the empty texts of the document they were kept
// for; numbers are never overwritten; a value with blanks and commas is kept whole
// in every language; the test date is shown and kept in its fixed form.
TEST(ReportFill, CoverKeptValuesAndTestDate) {
    TDocumentEnv env;
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        TFillFixture f(env, language);
        TDemoDocumentSpec spec = Spec(TDemoFluid::Oil);
        spec.ReportData = true;
        f.Open(spec);
        const std::string doc = f.Document.DocumentKey;
        TReportStateFile& cover = f.State->Additional;
        auto keep = [&](const char* key, const std::string& value, const std::string& owner) {
            cover.SetEntry(kCoverSection, key, RowEntry(true, &value, owner));
        };
        f.Base().BaseParams.FindByCode("1.20")->Value = 1500.0;
        f.Base().WellBaseInfo.WellSort.clear();
        f.Base().OthersInfo.Block = "Block 3";
        f.Base().OthersInfo.JsRen.clear();
        f.Base().TestInfos.TestDate.clear();
        keep("0", "Main report", doc);             // the document's title stays
        keep("4", "Oil producer (flowing)", doc);  // an empty well sort takes it whole
        keep("5", "Block 9, north", doc);          // a block the document holds stays
        keep("9", "Zhang", "/elsewhere/w2.tavix"); // kept for another document
        keep("14", "2019-05-06", doc);             // an empty test date takes it
        cover.SetEntry(kCoverSection, "1", RowEntry(false));
        for (const std::string kept : {"1500", "1500.5", "abc"}) {
            keep("6", kept, doc);
            const TReportFillReport report = f.Fill(0);
            EXPECT_TRUE(report.Empty());
            EXPECT_EQ(f.Base().BaseParams.FindByCode("1.20")->Value, 1500.0) << kept;
        }
        const TReportTable& t = *f.Tables.ItemTable(0);
        EXPECT_EQ(t.Count(), 15);
        EXPECT_EQ(f.Records(0), "1 2! 9 10 4 5 7 8 11 12 13 14 15 16 17");
        EXPECT_EQ(f.Base().OthersInfo.ReportID, "Demo-1 buildup report");
        EXPECT_EQ(f.Base().WellBaseInfo.WellSort, "Oil producer (flowing)");
        EXPECT_EQ(f.Base().OthersInfo.Block, "Block 3");
        EXPECT_EQ(f.Base().OthersInfo.JsRen, "");
        EXPECT_EQ(f.Base().TestInfos.TestDate, "2019-05-06");
        EXPECT_EQ(t.FindRecord("17")->GetText(), "2019-05-06");
        EXPECT_FALSE(t.FindRecord("10")->HasValueRef());
        EXPECT_EQ(t.FindRecord("7")->GetText(), "1500");
        // A depth the document holds no value for shows nothing.
        f.Base().BaseParams.FindByCode("1.21")->Value = std::nan("");
        EXPECT_EQ(t.FindRecord("8")->GetText(), "");
        EXPECT_EQ(t.FindRecord("1")->Caption,
                  f.Language == "english" ? "Report title" : "解释报告题目");

        // A date in the earlier forms is shown and kept as 2024-05-06; an empty one
        // leaves the row unbound; a text that is no date stays and is reported.
        cover.SetEntry(kCoverSection, "14", RowEntry(true));
        struct TDate {
            std::string Stored, After;
            bool Bound, Reported;
        };
        for (const TDate& d :
             {TDate{"2024/5/6", "2024-05-06", true, false},
              TDate{"6.5.2024", "2024-05-06", true, false}, TDate{"", "", false, false},
              TDate{"next week", "next week", true, true}}) {
            f.Base().TestInfos.TestDate = d.Stored;
            const TReportFillReport report = f.Fill(0);
            EXPECT_EQ(f.Base().TestInfos.TestDate, d.After);
            EXPECT_EQ(t.FindRecord("17")->HasValueRef(), d.Bound) << d.Stored;
            EXPECT_EQ(report.Notices.size(), d.Reported ? 1u : 0u) << d.Stored;
        }
        // The start time in the test information likewise.
        f.Base().TestInfos.StartTime = "8:30";
        f.Fill(31);
        EXPECT_EQ(f.Base().TestInfos.StartTime, "08:30:00");
        // The memos read no state and show the document's texts.
        f.Fill(1);
        EXPECT_TRUE(f.Tables.ItemTable(1)->GetItem(0).IsOut);
        EXPECT_EQ(f.Tables.ItemTable(1)->GetItem(0).GetText(),
                  "Permeability, skin and reservoir pressure.");
    }
}

// The same document, templates and saved state give the same tables under the C
// locale and under a Chinese locale with a decimal comma.
TEST(ReportFill, TablesDoNotDependOnTheLocale) {
    TDocumentEnv env;
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        std::string error;
        ASSERT_TRUE(test::UseLocale(i == 0 ? "C" : test::kCommaLocale, error)) << error;
        TFillFixture f(env);
        TDemoDocumentSpec spec = Spec(TDemoFluid::Gas, 2, 1);
        spec.ReportData = true;
        spec.StoredResults = true;
        f.Open(spec);
        f.Base().TestInfos.TestDate = "2024/5/6";
        f.Base().TestInfos.StartTime = "8:30";
        f.Base().BaseParams.FindByCode("1.20")->Value = 1523.75;
        const std::string kept = "1500.5";
        f.State->Additional.SetEntry(kCoverSection, "6",
                                     RowEntry(true, &kept, f.Document.DocumentKey));
        for (int id : {0, 21, 24, 25, 31, 231, 233, 44, 6157}) {
            f.Fill(id);
            dumps[i] += std::to_string(id) + ":\n" + f.Dump(id);
        }
    }
    std::string error;
    test::UseLocale("C", error);
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0].find("2024-05-06"), std::string::npos);
    EXPECT_NE(dumps[0].find("08:30:00"), std::string::npos);
    EXPECT_NE(dumps[0].find("1523.75"), std::string::npos);
}

// The output flags the user set come back from the saved state at the next fill,
// under the keys the fill reads: item rows by position, layer rows by position,
// result rows by code and by method and code.
TEST(ReportFill, OutputFlagsComeBackAfterSavingTheState) {
    TDocumentEnv env;
    TFillFixture f(env);
    TDemoDocumentSpec spec = Spec(TDemoFluid::OilGasWater, 2, 1);
    spec.ReportData = true;
    spec.StoredResults = true;
    f.Open(spec);
    const int items[] = {0, 21, 24, 31, 32, 231, 341};
    const int records[] = {233, 44, 45, 6157, 6161, 6175};
    auto flags = [&] {
        std::string text;
        for (int id : items) {
            for (const auto& item : *f.Tables.ItemTable(id)) {
                text += item->IsOut ? '1' : '0';
            }
            text += ' ';
        }
        for (int id : records) {
            for (const auto& row : *f.Tables.RecordTable(id)) {
                text += row->IsOut ? '1' : '0';
            }
            text += ' ';
        }
        return text;
    };
    for (int id : items) {
        f.Fill(id);
        int i = 0;
        for (auto& item : *f.Tables.ItemTable(id)) {
            item->IsOut = i++ % 3 != 1;
        }
    }
    for (int id : records) {
        f.Fill(id);
        int i = 0;
        for (auto& row : *f.Tables.RecordTable(id)) {
            row->IsOut = i++ % 2 == 0;
        }
    }
    const std::string before = flags();
    SaveReportState(f.Tables, 2, *f.State);
    f.Tables.ClearAll();
    f.State.emplace(OpenReportStateFiles(f.Set->Paths, f.Language));
    for (int id : items) {
        f.Fill(id);
    }
    for (int id : records) {
        f.Fill(id);
    }
    EXPECT_EQ(flags(), before);
    EXPECT_NE(before.find("0"), std::string::npos);
}

// A state saved by the build whose fluid tables made every record of a fluid's
// list a row: that build wrote each row's flag under its position in the list
// ("-1" output, "0" not) and its format mark after them. The lists below are the
// rows that build made, in its order. Each item the user unticked there is
// unticked here; the records that are no rows now are left out; and the state
// saved here is read by that build's rule (the flag at a record's position) as
// the rows now show it, the left-out records keeping the flags they had.
TEST(ReportFill, FluidTicksSavedByTheEarlierRowListsStayOnTheirItems) {
    TDocumentEnv env;
    TFillFixture f(env, "english");
    const std::string composition = "21 22 23 24 25 26 27 28 29 30 31 32";
    const std::string gas = "3 11 12 13 14 18 19 15 16 17 " + composition;
    const std::string gasNow = "13 14 18 15 16! 17 21 22 23 24! 25 26 27 28 29 30 31 32";
    struct TCase {
        TDemoFluid Fluid;
        std::string Model;
        std::string Saved; // the rows the earlier build made
        std::set<std::string> Unticked;
        std::string Now; // the rows made now, "!" after one not output
    };
    const TCase cases[] = {
        {TDemoFluid::Oil,
         "AAADAAVAAA",
         "1 2 3 33 11 17 35",
         {"33", "17", "35"},
         "1 2 3 11 17! 35!"},
        {TDemoFluid::Gas, "", gas, {"11", "19", "16", "24"}, "12 " + gasNow},
        // A coal-bed gas shows the water's compressibility it was saved with.
        {TDemoFluid::CoalBedGas, "", gas, {"3", "11", "16", "24"}, "11! 12 " + gasNow},
        {TDemoFluid::OilGas,
         "",
         "3 11 12 13 14 18 19 15 16 17 20 21 35 36 22 23 24 25 26 27 28 29 30 31 32",
         {"19", "20", "36", "32"},
         "3 11 12 13 14 18 15 16 17 20! 21 35 36! 22 23 24 25 26 27 28 29 30 31 32!"},
        {TDemoFluid::OilGasWater,
         "AAADAAVAAA",
         "1 2 3 33 11 17 5 7 9 10 4 12 13 14 18 19 15 16 " + composition + " 37 38 35",
         {"33", "19", "4", "15", "32", "38", "35"},
         "1 2 3 11 17 5 7 9 10 4! 12 13 14 18 15! 16 21 22 23 24 25 26 27 28 29 30 31 32! 37 "
         "38! 35!"},
    };
    const auto words = [](const std::string& text) {
        std::vector<std::string> list;
        std::istringstream in(text);
        for (std::string w; in >> w;) {
            list.push_back(w);
        }
        return list;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(DemoFluidKind(c.Fluid));
        f.Open(Spec(c.Fluid), 0);
        const std::vector<std::string> saved = words(c.Saved);
        std::string text = "[FlowParamTable]\n";
        for (size_t i = 0; i < saved.size(); ++i) {
            text += std::to_string(i) + (c.Unticked.count(saved[i]) ? "=0\n" : "=-1\n");
        }
        text += "[TavixFormat]\nVersion=1\n";
        const fs::path file = f.Set->Paths.UserContent;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        f.State.emplace(OpenReportStateFiles(f.Set->Paths, f.Language));
        f.Source.ModelCode = c.Model;
        f.Fill(24);
        EXPECT_EQ(f.Records(24), c.Now);

        // Every tick turned over and saved.
        for (auto& item : *f.Tables.ItemTable(24)) {
            item->IsOut = !item->IsOut;
        }
        const std::string turned = f.Records(24);
        SaveReportState(f.Tables, 0, *f.State);
        const TReportStateFile written(file, {}, f.Language);
        for (size_t i = 0; i < saved.size(); ++i) {
            const TStateEntry entry = written.Entry("FlowParamTable", std::to_string(i));
            ASSERT_FALSE(entry.Empty()) << saved[i];
            const TReportData* row = f.Tables.ItemTable(24)->FindRecord(saved[i]);
            EXPECT_EQ(entry.Flag(true), row != nullptr ? row->IsOut : !c.Unticked.count(saved[i]))
                << saved[i];
        }
        EXPECT_TRUE(written.Entry("FlowParamTable", std::to_string(saved.size())).Empty());
        f.State.emplace(OpenReportStateFiles(f.Set->Paths, f.Language));
        f.Fill(24);
        EXPECT_EQ(f.Records(24), turned);
    }
}

// The pressure-correction table shows what the depth-correction tool stores: the
// correction dP ("8.2") and the lower and higher of the period's end-point
// pressures at the gauge ("8.7", "8.8") and moved by dP ("8.9", "8.10"), all
// pressures: MPa, and psi in field units (1 psi = 6894.757293168 Pa). The values
// are the tool's for a gauge at 1000 m corrected to 1050 m at 0.0085 MPa/m, with
// end-point pressures 20.1 and 24.3 MPa.
TEST(ReportFill, PressureCorrectionRowsAreTheDepthToolsPressures) {
    TDocumentEnv env;
    TFillFixture f(env, "english");
    f.Open(Spec(TDemoFluid::Oil));
    struct TRow {
        const char *Record, *Code, *Caption;
        double Value;
    };
    const TRow rows[] = {
        {"2", "8.2", "Pressure correction", 0.425},
        {"3", "8.7", "Lower end-point pressure at gauge depth", 20.1},
        {"4", "8.8", "Higher end-point pressure at gauge depth", 24.3},
        {"5", "8.9", "Lower end-point pressure at correction depth", 20.525},
        {"6", "8.10", "Higher end-point pressure at correction depth", 24.725},
    };
    for (const TRow& row : rows) {
        f.Base().BaseParams.FindByCode(row.Code)->Value = row.Value;
    }
    for (const std::string system : {"StandUnit", "FieldUnit"}) {
        SCOPED_TRACE(system);
        const bool field = system == "FieldUnit";
        f.Source.UnitSystem = system;
        f.Fill(341);
        const TReportTable& t = *f.Tables.ItemTable(341);
        for (const TRow& row : rows) {
            SCOPED_TRACE(row.Code);
            const TReportData* item = t.FindRecord(row.Record);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Caption, row.Caption);
            EXPECT_EQ(item->Quantity, row.Code);
            EXPECT_EQ(item->Symbol, field ? "psi" : "MPa");
            const double shown = Show(item->Unit, std::get<double>(item->GetValue())).Value();
            const double expected = row.Value * (field ? 1e6 / 6894.757293168 : 1);
            EXPECT_NEAR(shown, expected, 1e-6 * expected);
        }
    }
}

// The list tables read the document's lists through their keys: the rows, the
// column variant of the fluid kind, the layer rows' flags, and a list that an
// entry form shortens after the fill leaves the rows past its end empty.
TEST(ReportFill, ListTablesAndLayerFlags) {
    TDocumentEnv env;
    TFillFixture f(env);
    TDemoDocumentSpec spec = Spec(TDemoFluid::Gas);
    spec.ReportData = true;
    spec.NeighbourWells = true;
    f.Open(spec);
    f.State->Content.SetEntry(kLayerRowsSection, "0", RowEntry(true));
    f.State->Content.SetEntry(kLayerRowsSection, "1", RowEntry(false));
    for (int id : {22, 25, 26, 33, 35, 232, 233, 342, 343, 344, 345}) {
        f.Fill(id, id != 33);
    }
    const TRecReportTable& wells = *f.Tables.RecordTable(22);
    ASSERT_EQ(wells.Count(), 3);
    EXPECT_EQ(wells.GetItem(2).Key, "2");
    EXPECT_EQ(wells.GetItem(1).Text(0), "Well2");
    EXPECT_EQ(f.Dump(26).substr(0, 20), "0|99|Well1|24|27.5|4");
    EXPECT_EQ(f.Tables.RecordTable(26)->GetItem(0).Key, "");
    EXPECT_EQ(f.Dump(233), "1|99|S3-1|1|4.2|0.5|0.9||12|0.3\n0|99|S3-2|2|5.8|0.4|0.8||15|0.4\n");
    EXPECT_FALSE(f.Tables.RecordTable(33)->IsOut);
    EXPECT_EQ(f.Tables.RecordTable(33)->Count(), 2);
    EXPECT_EQ(f.Tables.RecordTable(342)->GetItem(0).Text(1), "20.1");
    // Gas: production variant 3, layer variant 2; their titles come from them.
    std::vector<std::string> titles;
    f.Set->Tables.ReadColumnVariantTitles("25", 3, titles);
    EXPECT_EQ(f.Tables.RecordTable(25)->ColumnTitles, titles);
    titles.clear();
    f.Set->Tables.ReadColumnVariantTitles("233", 2, titles);
    EXPECT_EQ(f.Tables.RecordTable(233)->ColumnTitles, titles);
    // Reservoir pressure and temperature are the document's own values for gas.
    f.Fill(231);
    EXPECT_EQ(f.Tables.ItemTable(231)->FindRecord("8")->DataFlag, 1);
    // The neighbour-well form keeps one well.
    f.Base().OnWellInfo.resize(1);
    f.Base().OnWellInfo[0].WellName = "Well9";
    EXPECT_EQ(wells.GetItem(0).Text(0), "Well9");
    EXPECT_EQ(wells.GetItem(2).Text(0), "");
    f.Fill(22);
    EXPECT_EQ(f.Tables.RecordTable(22)->Count(), 1);

    // Oil: rows 8 and 9 of the layer table are not the document's own values.
    f.Open(Spec(TDemoFluid::Oil));
    f.Fill(231);
    EXPECT_EQ(f.Tables.ItemTable(231)->FindRecord("8")->DataFlag, 0);
    EXPECT_EQ(f.Records(231), "1 2 3 4 5 6 7 8 9");
    // A reservoir pressure or temperature the user did not give (0: the fluid
    // form asks for them only when a computation needs them) is not printed.
    f.Base().BaseParams.FindByCode("2.8")->Value = 0;
    f.Fill(231);
    EXPECT_EQ(f.Records(231), "1 2 3 4 5 6 7 8! 9");
    f.Base().BaseParams.FindByCode("2.9")->Value = 0;
    f.Fill(231);
    EXPECT_EQ(f.Records(231), "1 2 3 4 5 6 7 8! 9!");
}

// The composition rows of the fluid properties are bound by component name; an
// edit reaches both the document's column and the PVT windows' copy in their order.
TEST(ReportFill, GasCompositionRowsByComponentName) {
    TDocumentEnv env;
    TFillFixture f(env);
    f.Open(Spec(TDemoFluid::Gas));
    f.Fill(24);
    const TReportTable& t = *f.Tables.ItemTable(24);
    struct TComponent {
        const char* Record;
        double TGasBuildupRecord::*Column;
        size_t PvtPosition; // N2, CO2, H2S, C1 ... C7+
    };
    const TComponent components[] = {{"21", &TGasBuildupRecord::C1, 3},
                                     {"29", &TGasBuildupRecord::C7, 11},
                                     {"30", &TGasBuildupRecord::N2, 0},
                                     {"31", &TGasBuildupRecord::H2S, 2},
                                     {"32", &TGasBuildupRecord::CO2, 1}};
    double value = 0.01;
    for (const TComponent& c : components) {
        value += 0.01;
        t.FindRecord(c.Record)->SetValue(value);
        EXPECT_EQ(f.Base().GasBuildup.*c.Column, value) << c.Record;
        EXPECT_EQ(f.Base().GasComposition[c.PvtPosition], value) << c.Record;
    }
}

// The shipped data: a result in field units with the unit file's factor, the
// merged straight-line and model values, a multi-well result under its code.
// Table 6160 from the deconvolution run the document keeps: each period's rate
// as measured and corrected, then at most 20 points of the response spread
// evenly over its log cycles (of 40 points a tenth of a cycle apart from
// 0.01 h, those nearest to 20 times from the first to the last 39/19 of a
// tenth apart); in field units rates in STB/d
// (1 m3 = 6.28981 bbl) and pressures in psi (1 psi = 6894.757 Pa). A run the
// table cannot read leaves it empty, and without a run the catalogue offers
// no table.
TEST(ReportFill, DeconvolutionTableFromTheKeptRun) {
    TDocumentEnv env;
    TFillFixture f(env, "english");
    f.Open(Spec(TDemoFluid::Oil));
    std::string tta, pr, dpr;
    for (int i = 0; i < 40; ++i) {
        const char* comma = i == 0 ? "" : ",";
        tta += comma + std::to_string(std::pow(10.0, -2 + 0.1 * i));
        pr += comma + std::to_string(0.01 * (i + 1));
        dpr += comma + std::to_string(0.001 * (i + 1));
    }
    f.Base().MultiphaseSettings.DeconvolutionJson =
        R"({"qperiod":[60,81.6,100],"qc":[60.2,80.1,null],"tta":[)" + tta + R"(],"pr":[)" + pr +
        R"(],"dpr":[)" + dpr + "]}";
    for (const std::string system : {"StandUnit", "FieldUnit"}) {
        SCOPED_TRACE(system);
        const bool field = system == "FieldUnit";
        const double q = field ? 6.289810770 : 1, p = field ? 1e6 / 6894.757293168 : 1;
        f.Source.UnitSystem = system;
        const TReportFillReport report = f.Fill(6160);
        EXPECT_TRUE(report.Empty()) << FillReportText(report, "english");
        const TRecReportTable& t = *f.Tables.RecordTable(6160);
        ASSERT_EQ(t.Count(), 3 + 20);
        const auto number = [&](int row, int column) {
            return std::stod(t.GetItem(row).Text(column));
        };
        EXPECT_EQ(t.GetItem(1).Text(0), "Flow-period rate 2(q2)");
        EXPECT_NEAR(number(1, 1), 81.6 * q, 1e-3 * 81.6 * q);
        EXPECT_NEAR(number(1, 2), 80.1 * q, 1e-3 * 80.1 * q);
        EXPECT_EQ(t.GetItem(2).Text(2), ""); // the run gave no corrected rate
        EXPECT_EQ(t.GetItem(1).Text(4), field ? "STB/d" : "m3/d");
        for (int j = 0; j < 20; ++j) {
            SCOPED_TRACE(j);
            const int i = static_cast<int>(std::lround(j * 39.0 / 19));
            EXPECT_NEAR(number(3 + j, 1), std::pow(10.0, -2 + 0.1 * i),
                        1e-3 * std::pow(10.0, -2 + 0.1 * i));
            EXPECT_NEAR(number(3 + j, 2), 0.01 * (i + 1) * p, 1e-3 * 0.01 * (i + 1) * p);
            EXPECT_NEAR(number(3 + j, 3), 0.001 * (i + 1) * p, 1e-3 * 0.001 * (i + 1) * p);
        }
    }
    f.Base().MultiphaseSettings.DeconvolutionJson = "{not json";
    f.Fill(6160);
    EXPECT_EQ(f.Tables.RecordTable(6160)->Count(), 0);

    pugi::xml_document tree;
    tree.load_string(R"(<n id="6160" caption="Deconvolution results" out="True"/>)");
    TCatalogueSource source;
    EXPECT_FALSE(IsCatalogueItemOutput(tree.first_child(), source));
    source.DeconvolutionRun = true;
    EXPECT_TRUE(IsCatalogueItemOutput(tree.first_child(), source));
}

TEST(ReportFill, StoredResultsOfTheDemonstration) {
    TDocumentEnv env;
    TFillFixture f(env);
    TDemoDocumentSpec spec = Spec(TDemoFluid::Oil);
    spec.StoredResults = true;
    f.Open(spec);
    f.Source.UnitSystem = "FieldUnit";
    f.State->Content.SetEntry("Muliti_Well", "92_17.5", ResultEntry(true));
    for (int id : {44, 45, 6157, 6161, 6175}) {
        const TReportFillReport report = f.Fill(id);
        EXPECT_TRUE(report.Empty()) << id << FillReportText(report, "english");
    }
    // Permeability: semi-log 0.0512 and model 0.05 um2, times 1013.25 mD/um2 with
    // the code's 6 decimals less the 3 decades the factor adds (the significant
    // digits of the internal unit).
    const TRecReportTable& t44 = *f.Tables.RecordTable(44);
    const int k = t44.IndexOf(11, "K");
    ASSERT_GE(k, 0);
    EXPECT_EQ(t44.GetItem(k).Cells[6], "51.878");
    EXPECT_EQ(t44.GetItem(k).Cells[9], "50.663");
    EXPECT_EQ(t44.GetItem(k).Cells[10], "mD");
    // Skin: a row of the semi-log line, the model and the history line merged;
    // the slope "17.15" has no row.
    EXPECT_EQ(t44.Count(), 2);
    EXPECT_EQ(t44.IndexOf(11, "m"), -1);
    // kh/mu of the two multi-well analyses, the second output by its saved flag,
    // the first because no flag was saved for it.
    const TRecReportTable& t6161 = *f.Tables.RecordTable(6161);
    ASSERT_EQ(t6161.Count(), 2);
    EXPECT_EQ(t6161.GetItem(1).StateKey, "92_17.5");
    EXPECT_TRUE(t6161.GetItem(1).IsOut);
    EXPECT_TRUE(t6161.GetItem(0).IsOut);
    EXPECT_EQ(t6161.GetItem(1).Cells[2], "2061.1");
    EXPECT_EQ(f.Tables.RecordTable(6157)->Count(), 2);
    EXPECT_EQ(f.Tables.RecordTable(6175)->Count(), 1);
}

// A program folder whose symbol and unit files hold test codes with chosen
// factors, decimals and report orders, and the pseudo-pressure codes.
class TResultProgramFolder {
public:
    TResultProgramFolder() {
        fs::copy(kShippedData / "Config", Dir / "Config", fs::copy_options::recursive);
        Insert("Config/paramSymbol.ini", "[paramSymbol]",
               {"90.1=0           100         3           5           a1",
                "90.2=0           100         4           2           a2",
                "90.3=0           100         2           0           a3",
                "90.4=0           100         2           0           a4",
                "90.6=0           100         4           1           pp"});
        Insert("Config/Unit/StandUnit.ini", "[StandUnit]",
               {"90.1=1           u1", "90.2=1000        u2", "90.3=0           u3",
                "90.4=1000        u4", "90.6=2           MPa"});
        // 90.6 among the pressure results converted from pseudo-pressure.
        Insert("Config/paramSymbol.ini", "[PPN_ChangeParam]", {"Params=17.20,90.6"});
    }
    fs::path Path() const { return Dir.Path(); }

private:
    void Insert(const char* file, const std::string& section, std::vector<std::string> lines) {
        std::ifstream in(Dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string add;
        for (const std::string& l : lines) {
            add += "\n" + l;
        }
        text.insert(text.find(section) + section.size(), add);
        std::ofstream(Dir / file) << text;
    }
    test::TTempDir Dir;
};

struct TStored {
    const char* Code;
    const char* Symbol;
    int Chart, Method;
    double Value;
};

// The rules of the result tables, on results written into a real document.
TEST(ReportFill, ResultTableRules) {
    TResultProgramFolder program;
    TDocumentEnv env(program.Path());
    TFillFixture f(env);
    f.Open(Spec(TDemoFluid::Gas));
    TAbstractTavixFile& file = *f.Session->DataManager()->DocumentFile;
    const TStored stored[] = {
        {"90.1", "a1", 8, 1, 0.0004},       // 3 decimals; semi-log, column 6
        {"90.2", "a2", 2, 1, 0.0000000005}, // x1000, 4 decimals (1 printed); Cartesian, column 1
        {"90.1", "a1", 91, 3, 1234.567},    // merged: the model column 9
        {"90.3", "a3", 8, 2, 1234.567},     // factor 0: unscaled; method 2, column 7
        {"90.4", "a4", 1, 1, 1.0},          // the test history: a row without a value
        {"90.4", "a4", 92, 1, 2.0},         // merged: the log-log column 5
        {"17.15", "m", 8, 1, 3.0},          // never in 44 and 45
        {"38.7", "x", 8, 1, 3.0},
        {"17.15", "m", 8, 81, 3.0},  // but in 6157
        {"90.6", "pp", 8, 81, 15.0}, // pseudo-pressure 15 -> 2.25 MPa, x2: 4.5
        {"90.6", "pp", 8, 82, 15.0}, // not mapped for 82: 30
        {"90.6", "pp", 8, 86, 15.0}, // mapped for 86
        {"90.2", "a2", 8, 91, 0.5},  // multi-well 91
        {"90.2", "a2", 8, 3, 0.25},  // model: not in 6161
        {"99.9", "zz", 8, 1, 2.5},   // in no file: factor 1, 4 decimals
        {"99.9", "zz", 8, 11, 2.5},
        // The special tests' methods: in 6182 and 6193 only, never in 44 and 45.
        {"90.2", "a2", 0, 15, 0.5}, // interference: x1000
        {"17.3", "K", 0, 15, 0.05}, // named in the report's language, not as stored
        {"90.1", "a1", 0, 16, 2.0}, // the closure: the G-function column
        {"90.3", "a3", 0, 17, 7.0}, // the after-closure column, 100 later
        // The average pressure and the reserves: in 6158 only, a column each.
        {"90.3", "a3", 0, 87, 7.0},  // the material-balance pressure
        {"90.2", "a2", 0, 88, 0.5},  // the drawdown's reserves, 100 later
        {"90.1", "a1", 0, 89, 2.0},  // the material balance's, 200 later
        {"90.2", "a2", 0, 97, 0.25}, // the build-up window's, 300 later
        {"90.3", "a3", 0, 98, 6.0},  // a method's average pressure, 400 later
        // The productivity equations: in 6159 only, a column each.
        {"90.1", "a1", 0, 93, 2.0}, // Vogel
        {"90.3", "a3", 0, 96, 7.0}, // LIT, 300 later
        // The points a range was picked between: no results.
        {"71.1", "i1", 2, 81, 65.0},
        {"71.2", "i2", 2, 84, 98.0},
        {"42.3", "P42.3", 92, 11, 3.0},
        {"42.6", "P42.6", 2, 92, 40.0},
        // The multi-well drift, filed under a line slope's code: per hour.
        {"11.3", "m1", 2, 91, 0.002},
    };
    // Filed unselected, but the model's parameters, whose flag says they were
    // fitted (an unselected one was held: ResultTableMarks).
    for (const TStored& s : stored) {
        file.WriteResultParam(s.Chart == 91 && s.Method == 3, s.Code, std::string("n") + s.Code,
                              s.Symbol, FormatStoredFloat(s.Value), "unit", s.Chart, 0, s.Method);
    }
    // A row the window stored without its name: named by its code in the
    // report's language.
    file.WriteResultParam(true, "17.11", "", "pB", FormatStoredFloat(24.9), "MPa", 8, 0, 81);
    // Pressure p = m^2 / 100 of the pseudo-pressure m, on a table the quadratic
    // interpolation reads exactly; the pressure is found before the unit factor 2
    // scales it (scaling first would give the pressure of 30, 9).
    f.Base().TestInfos.LiquidAMethod = 0;
    f.Base().PseudoPressureTable = {3, {0, 1, 4, 9}, {0, 10, 20, 30}};
    f.State->Content.SetEntry("ResultParam", "90.1", ResultEntry(true));
    f.State->Content.SetEntry("ResultParam", "90.3", ResultEntry(false));
    f.State->Content.SetEntry("PressureCalculate", "86_90.6", ResultEntry(true));
    f.State->Content.SetEntry("PressureCalculate", "82_90.6", ResultEntry(false));

    for (int id : {44, 45, 6157, 6158, 6159, 6161, 6175, 6182, 6193}) {
        f.Fill(id);
    }
    // The dump line of a row of n titles: its flag, order, caption, the values by
    // column, the unit in column n - 1 and the symbol in column n.
    auto row = [](int n, bool out, int order, const std::string& code, const std::string& symbol,
                  std::map<int, std::string> values, const std::string& unit) {
        std::string line =
            std::to_string(out) + "|" + std::to_string(order) + "|n" + code + "(" + symbol + ")";
        for (int c = 1; c < n - 1; ++c) {
            line += "|" + values[c];
        }
        return line + "|" + unit + "|" + symbol + "\n";
    };
    // 44 (11 titles): by report order a4 and a3 (0, in the document's order, which
    // lists the test history's results first), a2 (2), a1 (5), the unknown zz (99);
    // a3 left out by its saved flag, every row without one output.
    EXPECT_EQ(f.Dump(44),
              row(11, 1, 0, "90.4", "a4", {{5, "2000"}}, "u4") +
                  row(11, 0, 0, "90.3", "a3", {{7, "1234.57"}}, "u3") +
                  row(11, 1, 2, "90.2", "a2", {{1, "5.00E-7"}, {9, "250.0"}}, "u2") +
                  row(11, 1, 5, "90.1", "a1", {{6, "0.000400"}, {9, "1234.567"}}, "u1") +
                  row(11, 1, 99, "99.9", "zz", {{6, "2.5000"}}, "unit"));
    // 45 (5 titles): the log-log result left out; columns by method.
    EXPECT_EQ(f.Dump(45), row(5, 1, 0, "90.4", "a4", {{1, "1000"}}, "u4") +
                              row(5, 1, 0, "90.3", "a3", {{2, "1234.57"}}, "u3") +
                              row(5, 1, 2, "90.2", "a2", {{1, "5.00E-7"}, {3, "250.0"}}, "u2") +
                              row(5, 1, 5, "90.1", "a1", {{1, "0.000400"}, {3, "1234.567"}}, "u1") +
                              row(5, 1, 99, "99.9", "zz", {{1, "2.5000"}}, "unit"));
    // 6157 (8 titles): a row per result, 4 decimals, 100 more per method; the
    // pseudo-pressure shown as its pressure for methods 81 and 86; the ranges
    // left out.
    EXPECT_EQ(f.Dump(6157), "1|0|时段末压力(pB)|24.9000||||||MPa|pB\n" +
                                row(8, 1, 0, "17.15", "m", {{1, "3.0000"}}, "unit") +
                                row(8, 1, 1, "90.6", "pp", {{1, "4.5000"}}, "MPa") +
                                row(8, 0, 101, "90.6", "pp", {{2, "30.0000"}}, "MPa") +
                                row(8, 1, 501, "90.6", "pp", {{6, "4.5000"}}, "MPa"));
    // 6161: the drift named as a drift, per hour in the pressure's unit.
    EXPECT_EQ(f.Dump(6161), "1|0|漂移速率(ml)|0.0020||MPa/h|ml\n" +
                                row(4, 1, 2, "90.2", "a2", {{1, "500.0"}}, "u2"));
    EXPECT_EQ(f.Dump(6175), row(6, 1, 99, "99.9", "zz", {{1, "2.5000"}}, "unit"));
    // 6182 (3 titles) and 6193 (4 titles): one value column per method.
    EXPECT_EQ(f.Dump(6182),
              "1|0|渗透率(K)|0.050000|µm²|K\n" + row(3, 1, 2, "90.2", "a2", {{1, "500.0"}}, "u2"));
    EXPECT_EQ(f.Dump(6193), row(4, 1, 5, "90.1", "a1", {{1, "2.000"}}, "u1") +
                                row(4, 1, 100, "90.3", "a3", {{2, "7.00"}}, "u3"));
    // 6158 (7 titles): the pressure, the drawdown's, the balance's and the
    // build-up's reserves, the ten methods' averages.
    EXPECT_EQ(f.Dump(6158), row(7, 1, 0, "90.3", "a3", {{1, "7.00"}}, "u3") +
                                row(7, 1, 102, "90.2", "a2", {{2, "500.0"}}, "u2") +
                                row(7, 1, 205, "90.1", "a1", {{3, "2.000"}}, "u1") +
                                row(7, 1, 302, "90.2", "a2", {{4, "250.0"}}, "u2") +
                                row(7, 1, 400, "90.3", "a3", {{5, "6.00"}}, "u3"));
    // An older template set's 6158 has neither of the last two columns: the
    // other three stay in their columns and the last two's rows are left out.
    {
        pugi::xml_node columns = f.Set->Tables.GetTemplateColumns("6158");
        pugi::xml_node unit = columns.last_child();
        ASSERT_TRUE(columns.remove_child(unit.previous_sibling()));
        ASSERT_TRUE(columns.remove_child(unit.previous_sibling()));
        f.Fill(6158);
        EXPECT_EQ(f.Dump(6158), row(5, 1, 0, "90.3", "a3", {{1, "7.00"}}, "u3") +
                                    row(5, 1, 102, "90.2", "a2", {{2, "500.0"}}, "u2") +
                                    row(5, 1, 205, "90.1", "a1", {{3, "2.000"}}, "u1"));
    }
    // 6159 (6 titles): Vogel's column first, LIT's fourth.
    EXPECT_EQ(f.Dump(6159), row(6, 1, 5, "90.1", "a1", {{1, "2.000"}}, "u1") +
                                row(6, 1, 300, "90.3", "a3", {{4, "7.00"}}, "u3"));

    // The unknown code was reported once for the whole fill.
    TReportFillReport report;
    for (int id : {44, 45, 6175}) {
        FillNodeData(f.Tables, id, true, f.Source, report);
    }
    EXPECT_EQ(report.MissingCodes, (std::set<std::string>{"99.9"}));
    env.Notifier.Clear();
    ShowFillReport(report, "english");
    ASSERT_EQ(env.Notifier.Messages().size(), 1u);
    EXPECT_NE(env.Notifier.Messages()[0].Text.find("99.9"), std::string::npos);
}

// The marks of the results tables (44 and 45): a model parameter the fit held
// (stored unselected under the model's chart and method) says so beside its
// value, the fitted ones do not; a semi-log line whose derivative departed from
// radial flow (the departure "17.26" stored beside its results) marks the k and
// S it gave, not the log-log plot's k or the model's, and the departure is no
// row of its own. A model parameter stored as exactly 0 and fitted is a model
// never matched: no value (one held at 0 is a value).
TEST(ReportFill, ResultTableMarks) {
    TResultProgramFolder program;
    TDocumentEnv env(program.Path());
    TFillFixture f(env);
    f.Open(Spec(TDemoFluid::Oil));
    TAbstractTavixFile& file = *f.Session->DataManager()->DocumentFile;
    struct TRow {
        bool Flag;
        const char* Code;
        const char* Symbol;
        int Chart, Method;
        double Value;
    };
    const TRow rows[] = {
        {true, "17.3", "K", 91, 3, 0.05},   // fitted
        {true, "17.1", "C", 91, 3, 0.0},    // a model never matched: no value
        {false, "17.2", "S", 91, 3, 0.0},   // held at 0
        {false, "17.20", "pi", 91, 3, 30},  // held
        {true, "17.3", "K", 8, 1, 0.0845},  // the semi-log line outside radial flow
        {true, "17.2", "S", 8, 1, 3.5},     // its skin
        {true, "17.3", "K", 92, 1, 0.0845}, // the log-log line's k: not marked
        {true, "17.26", "δr", 8, 1, 0.42},  // the departure
    };
    for (const TRow& r : rows) {
        file.WriteResultParam(r.Flag, r.Code, std::string("n") + r.Code, r.Symbol,
                              FormatStoredFloat(r.Value), "unit", r.Chart, 0, r.Method);
    }
    f.Source.Language = "english";
    for (int id : {44, 45}) {
        f.Fill(id);
        const TRecReportTable& t = *f.Tables.RecordTable(id);
        const int n = static_cast<int>(t.ColumnTitles.size());
        const auto cells = [&](const char* symbol) {
            const int at = t.IndexOf(n, symbol);
            return at < 0 ? std::vector<std::string>() : t.GetItem(at).Cells;
        };
        const auto holds = [](const std::vector<std::string>& c, const std::string& text) {
            std::string all;
            for (const std::string& cell : c) {
                all += cell + "|";
            }
            EXPECT_NE(std::find(c.begin(), c.end(), text), c.end()) << all;
            return std::find(c.begin(), c.end(), text) != c.end();
        };
        SCOPED_TRACE(id);
        EXPECT_TRUE(holds(cells("K"), "0.050000")) << "the fitted k unmarked";
        EXPECT_TRUE(holds(cells("S"), "0.000000 (held, not fitted)"));
        EXPECT_TRUE(holds(cells("pi"), "30.0000 (held, not fitted)"));
        EXPECT_TRUE(holds(cells("K"), "0.084500 (not radial flow)"));
        EXPECT_TRUE(holds(cells("S"), "3.500 (not radial flow)"));
        EXPECT_EQ(t.IndexOf(n, "δr"), -1);
        const std::vector<std::string> c = cells("C");
        EXPECT_TRUE(std::all_of(c.begin() + 1, c.end() - 2,
                                [](const std::string& cell) { return cell.empty(); }));
    }
    // Table 44's log-log column: the same k, unmarked.
    const TRecReportTable& t44 = *f.Tables.RecordTable(44);
    const std::vector<std::string>& k = t44.GetItem(t44.IndexOf(11, "K")).Cells;
    EXPECT_EQ(k[5], "0.084500");
}

// Several straight lines on one plot (a dual-porosity buildup's two parallel
// semi-log lines): the plot's rows of method 1 hold the last line's k and S
// and the two lines' omega; each line's own rows follow, each line under a
// row naming it, its results in its plot's column, the departure from radial
// flow marking that line alone. The plot's k and S are not shown a second
// time; its omega, which no line holds alone, stays.
TEST(ReportFill, EachLineUnderItsName) {
    TResultProgramFolder program;
    TDocumentEnv env(program.Path());
    TFillFixture f(env);
    f.Open(Spec(TDemoFluid::Oil));
    TAbstractTavixFile& file = *f.Session->DataManager()->DocumentFile;
    struct TRow {
        const char* Code;
        const char* Symbol;
        int Chart, Coor, Method;
        double Value;
    };
    const TRow rows[] = {
        {"17.3", "K", 8, 0, 1, 0.2},    {"17.2", "S", 8, 0, 1, 1.0},
        {"19.2", "ω", 8, 0, 1, 0.05},   {"17.3", "K", 8, 2, 18, 0.21},
        {"17.2", "S", 8, 2, 18, 2.5},   {"17.26", "δr", 8, 2, 18, 0.4},
        {"17.3", "K", 8, 4, 18, 0.2},   {"17.2", "S", 8, 4, 18, 1.0},
        {"17.3", "K", 92, 4, 18, 0.19}, {"17.15", "m", 8, 4, 18, 0.06},
    };
    for (const TRow& r : rows) {
        file.WriteResultParam(true, r.Code, std::string("n") + r.Code, r.Symbol,
                              FormatStoredFloat(r.Value), "unit", r.Chart, r.Coor, r.Method);
    }
    f.Source.Language = "english";
    f.Source.LineName = [](int line) {
        return line == 2 ? std::string("Fracture radial flow: Semilog plot") : std::string();
    };
    // Line 4 has no name from the source and none kept: named by its number.
    const std::string fourth = "Straight line 4";
    for (int id : {44, 45}) {
        SCOPED_TRACE(id);
        f.Fill(id);
        const TRecReportTable& t = *f.Tables.RecordTable(id);
        const int n = static_cast<int>(t.ColumnTitles.size());
        const int semilog = id == 44 ? 6 : 1;
        std::vector<std::string> shown;
        for (int i = 0; i < t.Count(); ++i) {
            const std::vector<std::string>& c = t.GetItem(i).Cells;
            std::string line = c[0];
            for (int k = 1; k < n - 1; ++k) {
                if (!c[static_cast<size_t>(k)].empty()) {
                    line += " [" + std::to_string(k) + "] " + c[static_cast<size_t>(k)];
                }
            }
            shown.push_back(line);
        }
        const auto at = [&](const std::string& text) {
            return std::find(shown.begin(), shown.end(), text) - shown.begin();
        };
        const std::string col = " [" + std::to_string(semilog) + "] ";
        const auto first = at("Fracture radial flow: Semilog plot"), second = at(fourth);
        ASSERT_LT(first, second) << ::testing::PrintToString(shown);
        ASSERT_LT(second, static_cast<long>(shown.size()));
        const std::vector<std::string> under1(shown.begin() + first + 1, shown.begin() + second);
        const std::vector<std::string> under2(shown.begin() + second + 1, shown.end());
        const auto holds = [](const std::vector<std::string>& v, const std::string& text) {
            return std::find(v.begin(), v.end(), text) != v.end();
        };
        EXPECT_TRUE(holds(under1, "n17.3(K)" + col + "0.210000 (not radial flow)"))
            << ::testing::PrintToString(under1);
        EXPECT_TRUE(holds(under1, "n17.2(S)" + col + "2.500 (not radial flow)"));
        EXPECT_EQ(under1.size(), 2u) << ::testing::PrintToString(under1);
        const std::string k4 =
            id == 44 ? "n17.3(K) [5] 0.190000" + col + "0.200000" : "n17.3(K)" + col + "0.200000";
        EXPECT_TRUE(holds(under2, k4)) << ::testing::PrintToString(under2);
        EXPECT_TRUE(holds(under2, "n17.2(S)" + col + "1.000"));
        EXPECT_EQ(under2.size(), 2u) << "the slope is no row: " << ::testing::PrintToString(under2);
        // Above the lines: the plot's omega alone, not its k and S again.
        const std::vector<std::string> above(shown.begin(), shown.begin() + first);
        EXPECT_EQ(above, std::vector<std::string>{"n19.2(ω)" + col + "0.0500"});
    }
}

// A template short of titles fills what it can: the rows whose value falls in a
// titled column are there, the others are left out and named once each; a broken
// record of another table is reported as that table's error; the other nodes of
// the same fill are filled.
TEST(ReportFill, FillErrorOnOneNodeLeavesTheOthersFilled) {
    TDocumentEnv env;
    TFillFixture f(env, "english");
    TDemoDocumentSpec spec = Spec(TDemoFluid::Oil);
    spec.StoredResults = true;
    f.Open(spec);
    pugi::xml_node columns = f.Set->Tables.GetTemplateColumns("44");
    while (std::distance(columns.begin(), columns.end()) > 9) {
        columns.remove_child(columns.last_child());
    }
    // A record of the instrument table without its caption attribute.
    f.Set->Tables.GetTemplateRecords("32").first_child().remove_attribute("c2");

    std::vector<TCatalogueNode> nodes(5);
    const char* ids[] = {"44", "32", "45", "623,623", "0"};
    std::vector<const TCatalogueNode*> list;
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].Index = ids[i];
        list.push_back(&nodes[i]);
    }
    const TReportFillReport report = FillNodes(f.Tables, list, f.Source);
    ASSERT_EQ(report.Errors.size(), 1u);
    EXPECT_EQ(report.Errors[0].Id, 32);
    EXPECT_NE(report.Errors[0].Message.find("c2 property not finded !"), std::string::npos);
    EXPECT_EQ(f.Tables.RecordTable(45)->Count(), 2);
    EXPECT_EQ(f.Tables.ItemTable(0)->Count(), 15);
    const std::string text = FillReportText(report, "english");
    EXPECT_NE(text.find("table 32"), std::string::npos) << text;
    // 44 keeps its semi-log values (column 6 of the 7 value columns left); the
    // model's values (column 9) have no titled column and are named.
    EXPECT_EQ(f.Dump(44), "1|0|Skin factor(S)||||||2.130|||S\n"
                          "1|0|Permeability(K)||||||0.051200||µm²|K\n");
    EXPECT_NE(text.find("left out of table 44: Skin factor(S); Permeability(K)"), std::string::npos)
        << text;
}

// Without a document the items are unbound, the lists and results have no rows,
// and the ids the dispatch does not know change nothing.
TEST(ReportFill, NoDocumentAndIdsThatFillNothing) {
    TDocumentEnv env;
    TFillFixture f(env);
    f.LoadSet(1, 0);
    f.Source.File = nullptr;
    for (int id : {0, 1, 21, 22, 24, 31, 233, 44}) {
        f.Fill(id);
    }
    EXPECT_EQ(f.Tables.ItemTable(0)->Count(), 15);
    EXPECT_FALSE(f.Tables.ItemTable(0)->GetItem(0).HasValueRef());
    EXPECT_EQ(f.Records(21), "1 2 3 4 5 6 7 8 9 10 11 15 16 22 23 24 25");
    EXPECT_EQ(f.Tables.ItemTable(24)->Count(), 0);
    EXPECT_EQ(f.Tables.ItemTable(31)->Count(), 13);
    EXPECT_EQ(f.Tables.RecordTable(22)->TableID, "22");
    EXPECT_EQ(f.Tables.RecordTable(22)->ColumnTitles.size(), 3u);
    EXPECT_EQ(f.Tables.RecordTable(44)->Count(), 0);
    for (int id : {-1, 2, 23, 346, 611, 6156}) {
        EXPECT_FALSE(IsFilledCatalogueId(id));
        f.Fill(id);
    }
    EXPECT_EQ(f.Tables.ItemTable(0)->Count(), 15);
}

} // namespace
} // namespace tavix
