// Saving and opening a document that holds a long gauge series, through the
// document session, against SQLite writing the same rows and reading them back,
// side by side in the same run.
//
// Ours: TDocumentSession::SaveAs of a new document holding the usual base data
// (the 150 base parameters, well and test records, the linked and single-row
// tables) and one gauge series of ROWS points, with everything a save does: the
// working copy, the table writes, the compaction, the flushes and the rename;
// then TDocumentSession::Open of the saved file, which reads the series back.
// SQLite: a new database, the same rows (the 150 parameters and ROWS points) in
// one transaction through prepared INSERTs, default journal, synchronous FULL;
// then a fresh connection reading both tables back. Both sides are checked to
// hold the same numbers. Prints the best of several rounds as
//
//   save: R
//   reopen: R
//
// with R = SQLite's time / ours (above 1: ours is faster). Details, with the
// processor times of both sides and the passes of our save timed on their own,
// go to stderr.
//   bench_document [ROWS] [ROUNDS] [FOLDER]      defaults 1000000, 3, the temp folder

#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"
#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TinydbTavixFile.h"

#include "SqliteRows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavix;
namespace fs = std::filesystem;

namespace {

constexpr auto Check = SqliteCheck;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The process's processor time, s: on a shared machine the wall time of a side
// includes its waits for a core; this does not (nor its waits for the disk).
double ProcessorSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The best wall and processor times of one side over the rounds.
struct TBest {
    double Wall = 1e300, Cpu = 1e300;
    template <class F>
    void Time(F&& f) {
        const double c0 = ProcessorSeconds();
        const double wall = f();
        Wall = std::min(Wall, wall);
        Cpu = std::min(Cpu, ProcessorSeconds() - c0);
    }
};

double Time(int i) {
    return 0.001 * (i + 1);
}
double Pressure(int i) {
    return 30.0 - 1e-6 * i + 1e-3 * (i % 7);
}

class TQuiet : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view, TMessageKind) override { return true; }
};

// ---- Ours ----------------------------------------------------------------------------------

std::unique_ptr<TDocumentSession> NewSession(const TdmMain& main) {
    auto s = std::make_unique<TDocumentSession>();
    s->CurrentState.CurrentLanguageName = main.Language;
    s->CurrentState.CurrentUnitName = main.UnitSystem;
    return s;
}

// A new document in memory: base data and one pending gauge series.
std::unique_ptr<TDocumentSession> MakeDocument(const TdmMain& main, const fs::path& scratch,
                                               int rows) {
    auto s = NewSession(main);
    fs::remove(scratch);
    s->New(scratch);
    TDataManager& d = *s->DataManager();
    TBaseDataManager& b = d.BaseData;
    for (int i = 0; i < b.BaseParams.Count(); ++i)
        b.BaseParams[i].Value = 0.5 + i;
    b.WellBaseInfo.WellName = "W-1";
    b.TestInfos.LiquidAMethod = 1;
    b.Course = {{"2026-01-01", "08:00", "open"}, {"2026-01-02", "08:00", "shut"}};
    b.OthersInfo.ReportID = "R-1";
    TAbstractTavixFile& f = *d.DocumentFile;
    std::vector<std::string> tables;
    d.TestData.AddDataSets(f, "/field/gauge.txt", {"", "32.2"}, {0, 1}, tables);
    TTestDataRecord series;
    series.Count = rows;
    series.Time.assign(static_cast<size_t>(rows) + 1, 0.0);
    series.Value.assign(static_cast<size_t>(rows) + 1, 0.0);
    for (int i = 0; i < rows; ++i) {
        series.Time[static_cast<size_t>(i) + 1] = Time(i);
        series.Value[static_cast<size_t>(i) + 1] = Pressure(i);
    }
    f.AddOriginalData(series, tables[1]);
    f.SetTestTableSelected(tables[1], true);
    s->SetModified(true);
    return s;
}

double OurSave(TDocumentSession& s, const fs::path& path) {
    fs::remove(path);
    auto t0 = Clock::now();
    s.SaveAs(path);
    return Seconds(t0, Clock::now());
}

double OurReopen(const TdmMain& main, const fs::path& path, int rows, double& sum) {
    auto t0 = Clock::now();
    auto s = NewSession(main);
    s->Open(path);
    const double seconds = Seconds(t0, Clock::now());
    const TAryOriginalData& cache = s->DataManager()->DocumentFile->OriginalData();
    if (cache.size() != 1 || cache[0].Data.Count != rows)
        throw std::runtime_error("the document read back the wrong series");
    sum = 0;
    for (int i = 1; i <= rows; ++i)
        sum += cache[0].Data.Time[static_cast<size_t>(i)] +
               cache[0].Data.Value[static_cast<size_t>(i)];
    for (int i = 0; i < 150; ++i)
        sum += s->DataManager()->BaseData.BaseParams[i].Value;
    return seconds;
}

// The passes of a save on their own, on a plain document file: writing the
// series into a copy of the document, compacting it, flushing it.
void OurPasses(const fs::path& saved, const fs::path& folder, int rows) {
    const fs::path copy = folder / "bench_document_passes.tavix";
    fs::remove(copy);
    auto t0 = Clock::now();
    fs::copy_file(saved, copy);
    auto t1 = Clock::now();
    TTinydbTavixFile f;
    TFileInformationRecord info;
    info.FileName = copy.string();
    f.OpenWorkingCopy(info);
    TTestDataRecord series;
    series.Count = rows;
    series.Time.assign(static_cast<size_t>(rows) + 1, 1.0);
    series.Value.assign(static_cast<size_t>(rows) + 1, 2.0);
    auto t2 = Clock::now();
    f.WriteTimeDataTable(series, "TestTable1");
    auto t3 = Clock::now();
    f.Compact();
    auto t4 = Clock::now();
    f.Flush();
    auto t5 = Clock::now();
    f.Close();
    std::fprintf(stderr,
                 "  passes of a save rewriting the series: copy %.3f s, series table %.3f s, "
                 "compaction %.3f s, flush %.3f s\n",
                 Seconds(t0, t1), Seconds(t2, t3), Seconds(t3, t4), Seconds(t4, t5));
    fs::remove(copy);
}

// ---- SQLite --------------------------------------------------------------------------------

double SqliteSave(const std::string& path, int rows) {
    fs::remove(path);
    fs::remove(path + "-journal");
    auto t0 = Clock::now();
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db, "pragma");
    Check(sqlite3_exec(db,
                       "CREATE TABLE params(id TEXT, value REAL); "
                       "CREATE TABLE series(time REAL, data REAL)",
                       nullptr, nullptr, nullptr),
          db, "create");
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    std::vector<std::string> ids;
    for (int i = 0; i < 150; ++i)
        ids.push_back("p" + std::to_string(i));
    SqliteInsertRows(
        db, "INSERT INTO params(id, value) VALUES (?, ?)", 150, [&](sqlite3_stmt* st, int i) {
            sqlite3_bind_text(st, 1, ids[static_cast<size_t>(i)].c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 2, 0.5 + i);
        });
    SqliteInsertRows(db, "INSERT INTO series(time, data) VALUES (?, ?)", rows,
                     [](sqlite3_stmt* st, int i) {
                         sqlite3_bind_double(st, 1, Time(i));
                         sqlite3_bind_double(st, 2, Pressure(i));
                     });
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return Seconds(t0, Clock::now());
}

double SqliteReopen(const std::string& path, int rows, double& sum) {
    auto t0 = Clock::now();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT time, data FROM series", -1, &st, nullptr), db, "prepare");
    int n = 0;
    std::vector<double> times, values;
    times.reserve(static_cast<size_t>(rows));
    values.reserve(static_cast<size_t>(rows));
    while (sqlite3_step(st) == SQLITE_ROW) {
        times.push_back(sqlite3_column_double(st, 0));
        values.push_back(sqlite3_column_double(st, 1));
        ++n;
    }
    sqlite3_finalize(st);
    Check(sqlite3_prepare_v2(db, "SELECT value FROM params", -1, &st, nullptr), db, "prepare");
    std::vector<double> params;
    while (sqlite3_step(st) == SQLITE_ROW)
        params.push_back(sqlite3_column_double(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double seconds = Seconds(t0, Clock::now());
    if (n != rows)
        throw std::runtime_error("sqlite read back the wrong number of rows");
    sum = 0;
    for (int i = 0; i < n; ++i)
        sum += times[static_cast<size_t>(i)] + values[static_cast<size_t>(i)];
    for (double p : params)
        sum += p;
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const fs::path folder = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
    const fs::path ours = folder / "bench_document.tavix";
    const std::string theirs = (folder / "bench_document.sqlite").string();
    try {
        TQuiet quiet;
        TScopedNotifier notifier(&quiet);
        TFolders folders = ResolveFolders(); // the program data of the build
        folders.ConfigFolder = folder / "bench_document_home" / "config";
        folders.DataFolder = folder / "bench_document_home" / "data";
        folders.RuntimeFolder = folder / "bench_document_home" / "run";
        fs::create_directories(folders.ConfigFolder);
        fs::create_directories(folders.DataFolder);
        TdmMain main(folders);
        const fs::path scratch = folders.DataFolder / "Default.tavix";

        // 0: SQLite, 1: ours.
        TBest save[2], reopen[2];
        for (int r = 0; r < rounds; ++r) {
            double sumA = 0, sumB = 0;
            save[0].Time([&] { return SqliteSave(theirs, rows); });
            {
                auto s = MakeDocument(main, scratch, rows);
                save[1].Time([&] { return OurSave(*s, ours); });
            }
            reopen[0].Time([&] { return SqliteReopen(theirs, rows, sumA); });
            reopen[1].Time([&] { return OurReopen(main, ours, rows, sumB); });
            if (sumA != sumB)
                throw std::runtime_error("the two read-backs differ");
        }
        std::fprintf(
            stderr,
            "%d points, best of %d: save sqlite %.3f s, ours %.3f s; reopen sqlite %.3f s, "
            "ours %.3f s; files %.1f MB and %.1f MB\n",
            rows, rounds, save[0].Wall, save[1].Wall, reopen[0].Wall, reopen[1].Wall,
            fs::file_size(theirs) / 1e6, fs::file_size(ours) / 1e6);
        std::fprintf(stderr,
                     "  processor time, best of %d: save sqlite %.3f s, ours %.3f s (%.2f); "
                     "reopen sqlite %.3f s, ours %.3f s (%.2f)\n",
                     rounds, save[0].Cpu, save[1].Cpu, save[0].Cpu / save[1].Cpu, reopen[0].Cpu,
                     reopen[1].Cpu, reopen[0].Cpu / reopen[1].Cpu);
        OurPasses(ours, folder, rows);
        std::printf("save: %.2f\nreopen: %.2f\n", save[0].Wall / save[1].Wall,
                    reopen[0].Wall / reopen[1].Wall);
        fs::remove(ours);
        fs::remove(theirs);
        fs::remove_all(folder / "bench_document_home");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_document: %s\n", e.what());
        return 1;
    }
    return 0;
}
