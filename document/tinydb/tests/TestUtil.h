#pragma once
// Helpers of the engine's tests.

#include "../../../core/tests/TempDir.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tavix::tinydb::test {

inline std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The message of the engine's error that f raises; empty when it raises none.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "";
}

// A new database file with the table "T": id integer (primary), v text(40),
// b blob, and the rows 1..rows ("row 1" ...).
inline void MakeTable(const std::string& path, int rows) {
    TTinyDatabase::CreateDatabase(path);
    TTinyDatabase db;
    db.SetDatabaseName("make");
    db.SetFileName(path);
    db.Open();
    db.CreateTable("T", {MakeFieldItem("id", ftInteger), MakeFieldItem("v", ftString, 40),
                         MakeFieldItem("b", ftBlob)});
    db.CreateIndex("T", "IndexT", tiPrimary | tiUnique, {"id"});
    TBatchScope batch(db);
    TTinyTable t(db);
    t.SetTableName("T");
    t.Open();
    for (int i = 1; i <= rows; ++i)
        t.AppendRecord({int64_t(i), "row " + std::to_string(i)});
    t.Close();
    batch.Commit(true);
}

// Changes the text of the first 50 rows of "T" to "changed" and appends rows
// from..from+count-1 with 1 KiB blobs: thousands of them outgrow the engine's
// 4 MiB page cache.
inline void BigStep(TTinyDatabase& db, int from, int count) {
    TTinyTable t(db);
    t.SetTableName("T");
    t.Open();
    for (int i = 0; i < 50; ++i) {
        t.SetRecNo(i + 1);
        t.Edit();
        t.FieldByName("v").SetAsString("changed");
        t.Post();
    }
    for (int i = from; i < from + count; ++i) {
        t.Append();
        t.FieldByName("id").SetAsInteger(i);
        t.FieldByName("b").SetAsBytes(std::vector<uint8_t>(1024, static_cast<uint8_t>(i)));
        t.Post();
    }
    t.Close();
}

} // namespace tavix::tinydb::test
