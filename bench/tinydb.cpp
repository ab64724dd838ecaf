// Writing and reading back a table of rows of two doubles, through the engine's
// cursor and through SQLite (a prepared INSERT inside one transaction, and a
// SELECT), side by side in the same run. Both write a new file, end durably on
// disk (SQLite's commit, our batch's final flush) and read it back from a fresh
// open. Prints the best of several rounds as
//
//   write: R
//   read: R
//
// with R = SQLite's time / ours (above 1: ours is faster). Details go to stderr.
//   bench_tinydb [ROWS] [ROUNDS] [FOLDER]      defaults 1000000, 3, the temp folder

#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Table.h"

#include "SqliteRows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace tavix::tinydb;
namespace fs = std::filesystem;

namespace {

constexpr auto Check = SqliteCheck;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double X(int i) {
    return i * 0.5;
}
double Y(int i) {
    return 1.0 / (i + 1);
}

double SqliteWrite(const std::string& path, int rows) {
    fs::remove(path);
    fs::remove(path + "-journal");
    auto t0 = Clock::now();
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    Check(sqlite3_exec(db, "CREATE TABLE t(x REAL, y REAL)", nullptr, nullptr, nullptr), db,
          "create");
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    SqliteInsertRows(db, "INSERT INTO t(x, y) VALUES (?, ?)", rows, [](sqlite3_stmt* st, int i) {
        sqlite3_bind_double(st, 1, X(i));
        sqlite3_bind_double(st, 2, Y(i));
    });
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return Seconds(t0, Clock::now());
}

double SqliteRead(const std::string& path, int rows, double& sum) {
    auto t0 = Clock::now();
    sqlite3* db = nullptr;
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "SELECT x, y FROM t", -1, &st, nullptr), db, "prepare");
    int n = 0;
    sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        sum += sqlite3_column_double(st, 0) + sqlite3_column_double(st, 1);
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (n != rows)
        throw std::runtime_error("sqlite read back the wrong number of rows");
    return Seconds(t0, Clock::now());
}

double OurWrite(const std::string& path, int rows) {
    fs::remove(path);
    auto t0 = Clock::now();
    TTinyDatabase::CreateDatabase(path);
    TTinyDatabase db;
    db.SetDatabaseName("bench");
    db.SetFileName(path);
    db.Open();
    db.CreateTable("t", {MakeFieldItem("x", ftFloat), MakeFieldItem("y", ftFloat)});
    TTinyTable t(db);
    t.SetTableName("t");
    t.Open();
    TField& fx = t.FieldByName("x");
    TField& fy = t.FieldByName("y");
    db.BeginBatch();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        fx.SetAsFloat(X(i));
        fy.SetAsFloat(Y(i));
        t.Post();
    }
    db.EndBatch(true);
    t.Close();
    db.Close();
    return Seconds(t0, Clock::now());
}

double OpenSeconds = 0; // of the last OurRead: opening the file and the cursor

double OurRead(const std::string& path, int rows, double& sum) {
    auto t0 = Clock::now();
    TTinyDatabase db;
    db.SetDatabaseName("bench");
    db.SetFileName(path);
    db.SetReadOnly(true);
    TTinyTable t(db);
    t.SetTableName("t");
    t.Open();
    TField& fx = t.FieldByName("x");
    TField& fy = t.FieldByName("y");
    OpenSeconds = Seconds(t0, Clock::now());
    int n = 0;
    sum = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        sum += fx.AsFloat() + fy.AsFloat();
        ++n;
    }
    t.Close();
    if (n != rows)
        throw std::runtime_error("tinydb read back the wrong number of rows");
    return Seconds(t0, Clock::now());
}

} // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const fs::path folder = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
    const std::string ours = (folder / "bench_tinydb.tdb").string();
    const std::string theirs = (folder / "bench_tinydb.sqlite").string();
    try {
        double bw[2] = {1e300, 1e300}, br[2] = {1e300, 1e300};
        for (int r = 0; r < rounds; ++r) {
            double sumA = 0, sumB = 0;
            bw[0] = std::min(bw[0], SqliteWrite(theirs, rows));
            bw[1] = std::min(bw[1], OurWrite(ours, rows));
            br[0] = std::min(br[0], SqliteRead(theirs, rows, sumA));
            br[1] = std::min(br[1], OurRead(ours, rows, sumB));
            if (sumA != sumB)
                throw std::runtime_error("the two read-backs differ");
        }
        std::fprintf(stderr,
                     "%d rows, best of %d: write sqlite %.3f s, tinydb %.3f s; read sqlite %.3f s, "
                     "tinydb %.3f s (open %.3f s); files %.1f MB and %.1f MB\n",
                     rows, rounds, bw[0], bw[1], br[0], br[1], OpenSeconds,
                     fs::file_size(theirs) / 1e6, fs::file_size(ours) / 1e6);
        std::printf("write: %.2f\nread: %.2f\n", bw[0] / bw[1], br[0] / br[1]);
        fs::remove(ours);
        fs::remove(theirs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tinydb: %s\n", e.what());
        return 1;
    }
    return 0;
}
