// The gas pseudo-time and pseudo-pressure tables of a demonstration gas
// document: the standardised ones are the core's tables row for row, the actual
// ones the standardised table read at the measured points by the core's
// look-up; the headers name their columns; the conditions' checks; the export
// against a golden file laid out in GBK by Python's codec.

#include "tavix/analyses/PseudoTables.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tavix {
namespace {

struct TGasDemo {
    TGasDemo() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "gas.tavix",
                          {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Gas});
        Input = PseudoTableInput(*Session.DataManager());
    }
    ~TGasDemo() { Session.Close(); }
    test::TTempDir Folder;
    TDocumentSession Session;
    TPseudoTableInput Input;
};

TEST(PseudoTables, StandardTablesAreTheCoresAndActualOnesItsLookUps) {
    TGasDemo demo;
    const TPseudoTableInput& in = demo.Input;
    const auto n = static_cast<size_t>(in.Times.size() - 1);
    ASSERT_GT(n, 10u);
    EXPECT_GT(in.Gas.ReferencePressure, 0);
    EXPECT_GT(in.Gas.Gamma, 0);

    TMPDataRecord time, pressure, history;
    ComputeGasPseudoTime(in.Gas, in.Times, in.Pressures, time);
    ComputeGasPseudoPressure(in.Gas, 11, 40, pressure);
    double largest = 0;
    for (size_t i = 1; i <= n; ++i)
        largest = std::max(largest, in.Pressures[i]);
    ComputeGasPseudoPressure(in.Gas, in.HistoryCount, largest, history);

    // The standardised pseudo-pressure table lists n - 1 rows: pressure 0 is not shown.
    const TPseudoTable sp = ComputePseudoTable(TPseudoTableKind::StandardPressure, in, 11, 40);
    ASSERT_EQ(sp.Rows(), 10);
    const TPseudoTable st = ComputePseudoTable(TPseudoTableKind::StandardTime, in);
    ASSERT_EQ(st.Rows(), static_cast<int>(n));
    const TPseudoTable at = ComputePseudoTable(TPseudoTableKind::ActualTime, in);
    const TPseudoTable ap = ComputePseudoTable(TPseudoTableKind::ActualPressure, in);
    const TPseudoTable both = ComputePseudoTable(TPseudoTableKind::ActualTimeAndPressure, in);
    for (size_t r = 0; r < 10; ++r) {
        EXPECT_EQ(sp.Columns[0][r], pressure.Pressure[r + 1]);
        EXPECT_EQ(sp.Columns[1][r], pressure.PseudoPressure[r + 1]);
    }
    for (size_t r = 0; r < n; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(st.Columns[0][r], time.Pressure[r + 1]);
        EXPECT_EQ(st.Columns[1][r], time.PseudoPressure[r + 1]);
        EXPECT_EQ(at.Columns[0][r], in.Times[r + 1]);
        EXPECT_EQ(at.Columns[1][r], PseudoPressureAt(time, in.Times[r + 1]));
        EXPECT_EQ(ap.Columns[0][r], in.Pressures[r + 1]);
        EXPECT_EQ(ap.Columns[1][r], PseudoPressureAt(history, in.Pressures[r + 1]));
        EXPECT_EQ(both.Columns[1][r], at.Columns[1][r]);
        EXPECT_EQ(both.Columns[3][r], ap.Columns[1][r]);
    }
}

TEST(PseudoTables, HeadersNameTheirColumns) {
    TGasDemo demo;
    struct Case {
        TPseudoTableKind Kind;
        const char* Caption;
        std::vector<std::string> Headers; // Chinese texts, point number first
    };
    const Case cases[] = {
        {TPseudoTableKind::StandardTime, "拟时间表", {"序号", "时间", "拟时间"}},
        {TPseudoTableKind::StandardPressure, "标准拟压力表", {"序号", "压力", "拟压力"}},
        {TPseudoTableKind::ActualTime, "实测拟时间表", {"序号", "实测时间", "实测拟时间"}},
        {TPseudoTableKind::ActualPressure, "实测拟压力表", {"序号", "实测压力", "实测拟压力"}},
        {TPseudoTableKind::ActualTimeAndPressure,
         "拟时间及拟压力表",
         {"序号", "实测时间", "实测拟时间", "实测压力", "实测拟压力"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        const TPseudoTable t = ComputePseudoTable(c.Kind, demo.Input, 11, 40);
        EXPECT_EQ(GetMessageText(t.CaptionKey, "chinese"), c.Caption);
        std::vector<std::string> headers;
        for (const std::string& key : t.HeaderKeys)
            headers.push_back(GetMessageText(key, "chinese"));
        EXPECT_EQ(headers, c.Headers);
        EXPECT_EQ(t.Columns.size() + 1, c.Headers.size());
        // The export's header line names the same columns (in the export's words).
        const std::string first = GbkToUtf8(PseudoTableExportText(t).substr(0, 6 + 25 * 4));
        const bool pressures =
            c.Kind != TPseudoTableKind::StandardTime && c.Kind != TPseudoTableKind::ActualTime;
        EXPECT_EQ(first.find("压力") != std::string::npos, pressures);
    }
}

TEST(PseudoTables, ConditionsAreCheckedBeforeAnyTable) {
    struct Case {
        const char* Pressure;
        const char* Points;
        const char* Key;
    };
    const Case cases[] = {{"", "10", "message113"},    {"40", " ", "message113"},
                          {"4x", "10", "message4537"}, {"40", "2.5", "message4537"},
                          {"40", "1", "message4535"},  {"0", "10", "message4536"},
                          {"-5", "10", "message4536"}, {" 40 ", "11", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Pressure) + "/" + c.Points);
        double p = 0;
        int n = 0;
        EXPECT_EQ(CheckPseudoTableConditions(c.Pressure, c.Points, p, n), c.Key);
        if (std::string(c.Key).empty()) {
            EXPECT_EQ(p, 40);
            EXPECT_EQ(n, 11);
        }
    }
}

TEST(PseudoTables, ExportMatchesTheGoldenFile) {
    TPseudoTable t;
    t.Kind = TPseudoTableKind::StandardPressure;
    t.Columns = {{4, 8, 12}, {0.5, 2.25, 1e-7}};
    const std::string text = PseudoTableExportText(t);
    EXPECT_EQ(text, ReadFileBytes(std::filesystem::path(TAVIX_TEST_DATA_DIR) /
                                  "pseudo-pressure-export.txt"));
    // Every line is 6 + 25 + 25 bytes and CR LF, Chinese characters counted twice.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.size(), 6u + 25 + 25 + 1) << line;
}

} // namespace
} // namespace tavix
