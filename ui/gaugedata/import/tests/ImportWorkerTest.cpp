// The import worker: a confirmed Stop ends a large import and hands nothing
// over, a declined one lets it finish, and a failure names its file.

#include "ImportTestSupport.h"

#include "tavix/gaugedata/ImportWorker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace tavix {
namespace {

using test::TTempDir;

// What the data reception window holds before the import: 16 rows of "0".
TDataColumns WindowColumns() {
    TDataColumns columns;
    for (int c = 0; c < 3; ++c) {
        TDataColumn& column = columns.AddColumn();
        for (int r = 0; r < 16; ++r) {
            column.AppendCell(c == 0 ? std::to_string(r + 1) : "0");
        }
    }
    return columns;
}

std::filesystem::path GaugeFile(const TTempDir& dir, int lines) {
    std::string text = "日期 时间 压力(MPa) 温度(℃)\n";
    for (int i = 0; i < lines; ++i) {
        const int s = i % 86400;
        char line[80];
        std::snprintf(line, sizeof line, "2019-05-%02d %02d:%02d:%02d %.4f %.2f\n", 1 + i / 86400,
                      s / 3600, s / 60 % 60, s % 60, 25.0 + i * 1e-5, 85.0);
        text += line;
    }
    return dir.Write("gauge.txt", text);
}

// Runs a 200,000-line import that pauses at a tenth of its progress until the
// test has answered the stop question, and returns the window's columns
// afterwards and the outcome.
struct TRun {
    TImportState State = TImportState::Failed;
    TDataColumns Window;
    int ImportedRows = -1;
};

TRun RunAndAnswer(bool stop) {
    TTempDir dir;
    const auto file = GaugeFile(dir, 200000);
    TRun run;
    run.Window = WindowColumns();
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool answered = false;
    TImportWorker worker;
    worker.Start(
        [&](TImportControl& control) {
            return RunTextImport(file, test::ShippedRules(), test::kShippedTemplates, &control);
        },
        [&](uint64_t done, uint64_t total) {
            if (done * 10 < total || reached) {
                return;
            }
            std::unique_lock<std::mutex> lock(mutex);
            reached = true;
            changed.notify_all();
            changed.wait(lock, [&] { return answered; });
        },
        [&](TImportOutcome outcome) {
            run.State = outcome.State;
            if (outcome.Record) {
                // The window takes the finished record in one step.
                run.ImportedRows = outcome.Record->Columns.GetRowCount();
                run.Window = std::move(outcome.Record->Columns);
            }
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return reached; });
    }
    EXPECT_TRUE(worker.Running());
    // The question is asked while the import runs; the flag follows the answer.
    EXPECT_TRUE(worker.ConfirmStop([&] { return stop; }) == stop);
    EXPECT_EQ(worker.StopRequested(), stop);
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered = true;
    }
    changed.notify_all();
    worker.Wait();
    EXPECT_FALSE(worker.Running());
    return run;
}

TEST(ImportWorker, ConfirmedStopLeavesTheWindowAsItWas) {
    const TRun run = RunAndAnswer(true);
    EXPECT_EQ(run.State, TImportState::Stopped);
    EXPECT_EQ(test::DataCells(run.Window), test::DataCells(WindowColumns()));
    EXPECT_EQ(run.ImportedRows, -1);
}

TEST(ImportWorker, DeclinedStopLetsTheImportFinish) {
    const TRun run = RunAndAnswer(false);
    EXPECT_EQ(run.State, TImportState::Finished);
    EXPECT_EQ(run.ImportedRows, 200000);
    EXPECT_EQ(run.Window.GetRowCount(), 200000);
    EXPECT_EQ(run.Window.GetColumn(1).Cell(199999), "2019-05-03 07:33:19");
}

TEST(ImportWorker, FailureIsReportedWithTheFile) {
    TTempDir dir;
    TImportWorker worker;
    const auto missing = dir.Path() / "missing.txt";
    const auto noData = dir.Write("words.txt", "no data here\n");
    for (const auto& file : {missing, noData}) {
        ASSERT_TRUE(worker.Start(
            [&](TImportControl& control) {
                return ImportTextFile(file, test::ShippedRules(), &control);
            },
            nullptr));
        worker.Wait();
        const TImportOutcome outcome = worker.TakeOutcome();
        EXPECT_EQ(outcome.State, TImportState::Failed);
        EXPECT_FALSE(outcome.Record);
        const std::string text = ImportFailureText(outcome.Error, "english");
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    }
    // Nothing runs: a window may close without asking.
    EXPECT_TRUE(worker.ConfirmStop([] {
        ADD_FAILURE() << "asked";
        return false;
    }));
}

} // namespace
} // namespace tavix
