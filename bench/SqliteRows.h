#pragma once
// SQLite as a benchmark's reference: failures become exceptions, and rows go in
// through one prepared statement.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

inline void SqliteCheck(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Runs the statement sql (an INSERT with parameters) once per row; bind(statement,
// i) binds the values of row i.
template <class F>
void SqliteInsertRows(sqlite3* db, const char* sql, int rows, F&& bind) {
    sqlite3_stmt* st = nullptr;
    SqliteCheck(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, "prepare");
    for (int i = 0; i < rows; ++i) {
        bind(st, i);
        SqliteCheck(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}
