#pragma once
// Row access shared by the document file's sources: typed column reads that
// tolerate older layouts, checked writes, and the record bindings.

#include "Schema.h"
#include "tavix/tinydb/Table.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavix::docfile {

std::string Trim(std::string_view s);
bool SameTextAscii(std::string_view a, std::string_view b);

// Reads of a column the table may lack (an older layout): the fallback then.
std::string GetText(tinydb::TTinyTable& t, const char* column);
int GetInt(tinydb::TTinyTable& t, const char* column, int fallback);
double GetFloat(tinydb::TTinyTable& t, const char* column, double fallback);
bool GetBool(tinydb::TTinyTable& t, const char* column, bool fallback);

// Writes; a column the table lacks is skipped; a text longer than its column
// raises EDocumentFileError.
void SetText(tinydb::TTinyTable& t, const char* column, std::string_view utf8);
void SetInt(tinydb::TTinyTable& t, const char* column, int64_t v);
void SetFloat(tinydb::TTinyTable& t, const char* column, double v);
void SetBool(tinydb::TTinyTable& t, const char* column, bool v);

// Runs the column setters and posts; on failure the edit is cancelled.
void PostOrCancel(tinydb::TTinyTable& t, const std::function<void()>& setColumns);

// The cursor walks of the table readers and writers. `matches` and `visit` look
// at the row the cursor stands on.

// From the first row to the first that matches: true with the cursor on it,
// false with the cursor at the end.
bool SeekRow(tinydb::TTinyTable& t, const std::function<bool()>& matches);

// Every row, first to last.
void ForEachRow(tinydb::TTinyTable& t, const std::function<void()>& visit);

// Deletes every row that matches (the caller holds the step that makes the
// deletions one).
void DeleteMatchingRows(tinydb::TTinyTable& t, const std::function<bool()>& matches);

// Appends a row and posts its columns (or cancels on failure).
void AppendRow(tinydb::TTinyTable& t, const std::function<void()>& setColumns);

// Changes the current row when `edit`, else appends one, and posts the columns
// (or cancels on failure).
void EditOrAppend(tinydb::TTinyTable& t, bool edit, const std::function<void()>& setColumns);

// The first row that matches is changed, else a new row is appended.
void UpdateOrAppend(tinydb::TTinyTable& t, const std::function<bool()>& matches,
                    const std::function<void()>& setColumns);

// The key of a chart's rows (chart type, coordinate, method), read and written.
bool SameChart(tinydb::TTinyTable& t, int chartTypeId, int coorTypeId, int analMethTypeId);
void SetChartKey(tinydb::TTinyTable& t, int chartTypeId, int coorTypeId, int analMethTypeId);

template <class R>
void ReadBinds(tinydb::TTinyTable& t, const std::vector<TBind<R>>& binds, R& r) {
    for (const TBind<R>& b : binds) {
        if (!t.FindField(b.Column))
            continue;
        if (auto* s = std::get_if<std::string R::*>(&b.Member))
            r.** s = GetText(t, b.Column);
        else if (auto* i = std::get_if<int R::*>(&b.Member))
            r.** i = GetInt(t, b.Column, r.**i);
        else if (auto* d = std::get_if<double R::*>(&b.Member))
            r.** d = GetFloat(t, b.Column, r.**d);
        else if (auto* f = std::get_if<bool R::*>(&b.Member))
            r.** f = GetBool(t, b.Column, r.**f);
    }
}

template <class R>
void WriteBinds(tinydb::TTinyTable& t, const std::vector<TBind<R>>& binds, const R& r) {
    for (const TBind<R>& b : binds) {
        if (auto* s = std::get_if<std::string R::*>(&b.Member))
            SetText(t, b.Column, r.**s);
        else if (auto* i = std::get_if<int R::*>(&b.Member))
            SetInt(t, b.Column, r.**i);
        else if (auto* d = std::get_if<double R::*>(&b.Member))
            SetFloat(t, b.Column, r.**d);
        else if (auto* f = std::get_if<bool R::*>(&b.Member))
            SetBool(t, b.Column, r.**f);
    }
}

// Deletes the rows after the cursor's current one.
void DeleteRowsAfterCurrent(tinydb::TTinyTable& t);

// A single-row table: the row is changed in place (a missing table is created
// first; a table of an older layout is rebuilt with the current columns, the new
// row written before the old table goes). Rows beyond the first are removed.
void WriteSingleRow(TTinydbTavixFile& f, const TSchema& s,
                    const std::function<void(tinydb::TTinyTable&)>& setColumns);

template <class R>
void WriteSingleRow(TTinydbTavixFile& f, const TSchema& s, const std::vector<TBind<R>>& binds,
                    const R& r) {
    WriteSingleRow(f, s, [&](tinydb::TTinyTable& t) { WriteBinds(t, binds, r); });
}

} // namespace tavix::docfile
