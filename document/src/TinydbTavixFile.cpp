// The document file on the embedded engine: lifecycle, cursor protocol, the
// table-driven row access and the core tables.

#include "tavix/document/TinydbTavixFile.h"

#include "FileInternals.h"
#include "Schema.h"
#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/Table.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

namespace tavix {

using tinydb::TField;
using tinydb::TTinyTable;

namespace docfile {

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string GetText(TTinyTable& t, const char* column) {
    TField* f = t.FindField(column);
    return f ? f->AsString() : std::string();
}

int GetInt(TTinyTable& t, const char* column, int fallback) {
    TField* f = t.FindField(column);
    if (!f)
        return fallback;
    if (f->DataType() == tinydb::ftString || tinydb::IsBlobFieldType(f->DataType())) {
        std::string s = Trim(f->AsString());
        if (s.empty())
            return 0;
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            throw EDocumentFileError("column " + std::string(column) + " of table " +
                                     t.TableName() + " holds '" + s + "', not an integer");
        return static_cast<int>(v);
    }
    // A damaged or foreign file may hold a value beyond the range of the record's
    // integer: refused rather than wrapped into another number.
    const int64_t v = f->AsInteger();
    if (v < INT_MIN || v > INT_MAX)
        throw EDocumentFileError("column " + std::string(column) + " of table " + t.TableName() +
                                 " holds " + std::to_string(v) + ", beyond the integer range");
    return static_cast<int>(v);
}

double GetFloat(TTinyTable& t, const char* column, double fallback) {
    TField* f = t.FindField(column);
    if (!f)
        return fallback;
    if (f->DataType() == tinydb::ftString || tinydb::IsBlobFieldType(f->DataType())) {
        std::string s = Trim(f->AsString());
        return s.empty() ? 0.0 : ParseStoredFloat(s);
    }
    return f->AsFloat();
}

bool GetBool(TTinyTable& t, const char* column, bool fallback) {
    TField* f = t.FindField(column);
    return f ? f->AsBoolean() : fallback;
}

void SetText(TTinyTable& t, const char* column, std::string_view utf8) {
    TField* f = t.FindField(column);
    if (!f)
        return; // an older layout without the column
    if (f->DataType() == tinydb::ftString) {
        // The column's characters, then the room its file layout gives them (a
        // column of more than 2048 characters is capped by the engine's field
        // size, which holds its full length of one- and two-byte characters).
        const size_t characters = Utf8CharacterCount(utf8);
        const std::optional<int> limit = DocumentTextLimit(t.TableName(), column);
        const int holds = limit ? *limit : f->Size() / kGb18030MaxCharBytes;
        if ((limit && characters > static_cast<size_t>(*limit)) ||
            Utf8ToGb18030(utf8).size() > static_cast<size_t>(f->Size()))
            throw ETextTooLong(t.TableName(), column, holds, characters);
    }
    f->SetAsString(utf8);
}

void SetInt(TTinyTable& t, const char* column, int64_t v) {
    TField* f = t.FindField(column);
    if (!f)
        return;
    if (f->DataType() == tinydb::ftString)
        SetText(t, column, std::to_string(v));
    else
        f->SetAsInteger(v);
}

void SetFloat(TTinyTable& t, const char* column, double v) {
    TField* f = t.FindField(column);
    if (!f)
        return;
    if (f->DataType() == tinydb::ftString)
        SetText(t, column, FormatStoredFloat(v));
    else
        f->SetAsFloat(v);
}

void SetBool(TTinyTable& t, const char* column, bool v) {
    if (TField* f = t.FindField(column))
        f->SetAsBoolean(v);
}

void PostOrCancel(TTinyTable& t, const std::function<void()>& setColumns) {
    try {
        setColumns();
        t.Post();
    } catch (...) {
        if (t.State() == tinydb::TDataSetState::dsEdit ||
            t.State() == tinydb::TDataSetState::dsInsert)
            t.Cancel();
        throw;
    }
}

namespace {
// From the cursor's row on, the rows that match go; the cursor ends at the end.
// The last row is checked before it goes, since deleting it leaves the cursor on
// the row before, not at the end.
void DeleteFromCurrent(TTinyTable& t, const std::function<bool()>& matches) {
    while (!t.Eof()) {
        if (matches()) {
            bool last = t.RecNo() == t.RecordCount();
            t.Delete();
            if (last)
                break;
        } else {
            t.Next();
        }
    }
}
} // namespace

bool SeekRow(TTinyTable& t, const std::function<bool()>& matches) {
    for (t.First(); !t.Eof(); t.Next())
        if (matches())
            return true;
    return false;
}

void ForEachRow(TTinyTable& t, const std::function<void()>& visit) {
    for (t.First(); !t.Eof(); t.Next())
        visit();
}

void DeleteMatchingRows(TTinyTable& t, const std::function<bool()>& matches) {
    t.First();
    DeleteFromCurrent(t, matches);
}

void DeleteRowsAfterCurrent(TTinyTable& t) {
    t.Next();
    DeleteFromCurrent(t, [] { return true; });
}

void AppendRow(TTinyTable& t, const std::function<void()>& setColumns) {
    t.Append();
    PostOrCancel(t, setColumns);
}

void EditOrAppend(TTinyTable& t, bool edit, const std::function<void()>& setColumns) {
    if (edit)
        t.Edit();
    else
        t.Append();
    PostOrCancel(t, setColumns);
}

void UpdateOrAppend(TTinyTable& t, const std::function<bool()>& matches,
                    const std::function<void()>& setColumns) {
    const bool found = SeekRow(t, matches);
    EditOrAppend(t, found, setColumns);
}

bool SameChart(TTinyTable& t, int chartTypeId, int coorTypeId, int analMethTypeId) {
    return GetInt(t, "ChartTypeId", 0) == chartTypeId && GetInt(t, "CoorTypeId", 0) == coorTypeId &&
           GetInt(t, "AnalMethTypeId", 0) == analMethTypeId;
}

void SetChartKey(TTinyTable& t, int chartTypeId, int coorTypeId, int analMethTypeId) {
    SetInt(t, "ChartTypeId", chartTypeId);
    SetInt(t, "CoorTypeId", coorTypeId);
    SetInt(t, "AnalMethTypeId", analMethTypeId);
}

void WriteSingleRow(TTinydbTavixFile& f, const TSchema& s,
                    const std::function<void(TTinyTable&)>& setColumns) {
    f.EnsureTable(s);
    if (!f.LayoutIsCurrent(s)) {
        f.ReplaceTable(s, [&](TTinyTable& t) { AppendRow(t, [&] { setColumns(t); }); });
        return;
    }
    TTinyTable& t = f.Cursor();
    t.First();
    EditOrAppend(t, !t.IsEmpty(), [&] { setColumns(t); });
    t.First();
    DeleteRowsAfterCurrent(t);
}

} // namespace docfile

using namespace docfile;

namespace {

constexpr char kMarkMagic[8] = {'T', 'A', 'V', 'I', 'X', 'D', 'O', 'C'};

// Unit labels of one unit: a permeability was labelled "um2" before "µm²", so
// a result row of an older document is the same row.
bool SameUnitLabel(std::string a, std::string b) {
    for (std::string* s : {&a, &b})
        for (size_t at = s->find("um2"); at != std::string::npos; at = s->find("um2", at))
            s->replace(at, 3, "µm²");
    return a == b;
}

const char* kCurrentStateTable = "CurrentStateTable";
const char* kManagerTable = "ManagerTable";

// Clears whatever filter an operation set, also when it fails.
struct TFilterGuard {
    TTinyTable& T;
    ~TFilterGuard() {
        try {
            T.OnFilterRecord = nullptr;
            if (T.Filtered())
                T.SetFiltered(false);
            T.SetFilter("");
        } catch (...) {
        }
    }
};

std::vector<tinydb::TFieldItem> FieldItems(const TSchema& s) {
    std::vector<tinydb::TFieldItem> items;
    for (const TColumnDef& c : s.Columns)
        items.push_back(tinydb::MakeFieldItem(
            c.Name, c.Type, c.Type == docschema::S ? StoredTextBytes(c.Size) : 0));
    return items;
}

void CreateTableOf(tinydb::TTinyDatabase& db, const TSchema& s) {
    db.CreateTable(s.Name, FieldItems(s));
    if (!s.IndexName.empty())
        db.CreateIndex(s.Name, s.IndexName, s.IndexOptions, s.IndexFields);
}

// The cursor opened on a table, with the rows a filter expression keeps (all of
// them for an empty filter), standing on the first.
void OpenFiltered(TTinyTable& t, const std::string& table, const std::string& filter) {
    t.SetTableName(table);
    if (!filter.empty()) {
        t.SetFilterOptions(tinydb::foNoPartialCompare);
        t.SetFilter(filter);
        t.SetFiltered(true);
    }
    t.Open();
    t.First();
}

// The name under which older versions rebuilt a table.
std::string StagingName(const std::string& name) {
    std::string s = "~" + name;
    if (s.size() > 32)
        s.resize(32);
    return s;
}

} // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

TTinydbTavixFile::TTinydbTavixFile(IDocumentFileNotifier* notifier) : Notifier_(notifier) {
    static std::atomic<unsigned> serial{0};
    Session_ = std::make_unique<tinydb::TTinySession>("TavixDocument" + std::to_string(++serial));
    Database_ = std::make_unique<tinydb::TTinyDatabase>(Session_.get());
    Table_ = std::make_unique<TTinyTable>();
}

TTinydbTavixFile::~TTinydbTavixFile() {
    try {
        Close();
    } catch (...) {
    }
    Table_.reset();
    Database_.reset();
    Session_.reset();
}

void TTinydbTavixFile::RequireOpen() const {
    if (!IsOpen || !Database_->Connected())
        throw EDocumentFileError("no document is open");
}

void TTinydbTavixFile::CloseCursor() {
    if (Table_->Active())
        Table_->Close();
    Table_->OnFilterRecord = nullptr;
    Table_->SetFiltered(false);
    Table_->SetFilter("");
}

void TTinydbTavixFile::Close() {
    TAbstractTavixFile::Close();
    CloseCursor();
    if (Database_->Connected())
        Database_->Close();
}

void TTinydbTavixFile::Open(const TFileInformationRecord& info) {
    OpenDatabase(info, TWrites::Journal);
}

void TTinydbTavixFile::OpenWorkingCopy(const TFileInformationRecord& info) {
    OpenDatabase(info, TWrites::Direct);
}

void TTinydbTavixFile::OpenReadOnly(const TFileInformationRecord& info) {
    OpenDatabase(info, TWrites::ReadOnly);
}

void TTinydbTavixFile::OpenDocument(const TFileInformationRecord& info) {
    OpenDatabase(info, TWrites::Held);
}

void TTinydbTavixFile::MoveInPlace(const std::string& fileName, bool claimTarget) {
    RequireOpen();
    CloseCursor();
    try {
        Database_->RenameFile(fileName, claimTarget);
    } catch (const std::exception& e) {
        throw EDocumentFileError("cannot put the document in place as " + fileName + ": " +
                                 e.what());
    }
    FileInformation.FileName = fileName;
    Database_->SetJournal(true);
    // The cursor finds its database by name.
    Table_ = std::make_unique<TTinyTable>(*Database_);
}

void TTinydbTavixFile::HoldChanges() {
    RequireOpen();
    CloseCursor();
    Database_->SetHold(true);
}

void TTinydbTavixFile::WriteCopy(const std::string& target) {
    RequireOpen();
    CloseCursor();
    try {
        Database_->WriteImage(target);
    } catch (const std::exception& e) {
        throw EDocumentFileError("cannot copy the document to " + target + ": " + e.what());
    }
}

void TTinydbTavixFile::TakeContentOf(const std::string& fileName) {
    RequireOpen();
    CloseCursor();
    try {
        Database_->HoldImageOf(fileName);
    } catch (const std::exception& e) {
        throw EDocumentFileError("cannot read the document " + fileName + ": " + e.what());
    }
    // The cursor finds its database again.
    Table_ = std::make_unique<TTinyTable>(*Database_);
}

uint64_t TTinydbTavixFile::HeldChanges() const {
    return IsOpen ? Database_->HeldSteps() : 0;
}

int64_t TTinydbTavixFile::ImageSize() const {
    return IsOpen ? Database_->ImageSize() : 0;
}

void TTinydbTavixFile::Flush() {
    if (Database_->Connected())
        Database_->Flush();
}

void TTinydbTavixFile::OpenDatabase(const TFileInformationRecord& info, TWrites writes) {
    Close();
    FileInformation = info;
    try {
        if (!std::filesystem::exists(info.FileName))
            throw EDocumentFileError("file not found");
        if (!tinydb::TTinyDatabase::IsDatabaseFile(info.FileName))
            throw EDocumentFileError("not a document file");
        Database_->SetDatabaseName(info.FileName);
        Database_->SetFileName(info.FileName);
        Database_->SetKeepConnection(true);
        Database_->SetJournal(writes == TWrites::Journal || writes == TWrites::Held);
        Database_->SetHold(writes == TWrites::Held);
        Database_->SetReadOnly(writes == TWrites::ReadOnly);
        Database_->Open();
        TAbstractTavixFile::Open(info);
        Table_ = std::make_unique<TTinyTable>(*Database_);
    } catch (const std::exception& e) {
        IsOpen = false;
        if (Database_->Connected())
            Database_->Close();
        if (Notifier_)
            Notifier_->ShowMessageKey("message6", "");
        throw EDocumentFileError("cannot open the document " + info.FileName + ": " + e.what());
    }
}

void TTinydbTavixFile::SetFileInformation(const TFileInformationRecord&) {}

bool TTinydbTavixFile::TableExists(const std::string& name) {
    if (!IsOpen || !Database_->Connected())
        return false;
    return Database_->TableExists(name);
}

bool TTinydbTavixFile::OpenTable(const std::string& name) {
    if (!TableExists(name))
        return false;
    CloseCursor();
    Table_->SetTableName(name);
    Table_->Open();
    Table_->First();
    return true;
}

bool TTinydbTavixFile::Compact() {
    RequireOpen();
    CloseCursor();
    Database_->Compact();
    return true;
}

// ---- Version mark ------------------------------------------------------------------------------

int TTinydbTavixFile::StoredLayoutVersion() {
    RequireOpen();
    auto ext = Database_->GetExtData();
    if (std::memcmp(ext.data(), kMarkMagic, sizeof kMarkMagic) != 0)
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(ext[8 + i]) << (8 * i);
    return static_cast<int>(v);
}

void TTinydbTavixFile::WriteVersionMark() {
    uint8_t mark[12] = {};
    std::memcpy(mark, kMarkMagic, sizeof kMarkMagic);
    uint32_t v = kDocumentLayoutVersion;
    for (int i = 0; i < 4; ++i)
        mark[8 + i] = static_cast<uint8_t>(v >> (8 * i));
    Database_->SetExtData(mark, sizeof mark);
}

// ---- Schema helpers ----------------------------------------------------------------------------

bool TTinydbTavixFile::EnsureTable(const TSchema& schema) {
    RequireOpen();
    if (TableExists(schema.Name))
        return true;
    CloseCursor();
    CreateTableOf(*Database_, schema);
    return true;
}

bool TTinydbTavixFile::LayoutIsCurrent(const TSchema& schema) {
    if (!OpenTable(schema.Name))
        return false;
    if (Table_->FieldCount() != static_cast<int>(schema.Columns.size()))
        return false;
    for (const TColumnDef& c : schema.Columns) {
        TField* f = Table_->FindField(c.Name);
        if (!f || f->DataType() != c.Type)
            return false;
        if (c.Type == docschema::S && f->Size() < StoredTextBytes(c.Size))
            return false;
    }
    return true;
}

// The table's rows are replaced in one step. On an open document the journal
// makes the step all or nothing: a crash, a full disk or an error of fill in the
// middle leaves the old rows. A save's working copy is dropped whole when the
// save fails. A table of another layout is created anew.
void TTinydbTavixFile::ReplaceTable(const TSchema& schema,
                                    const std::function<void(TTinyTable&)>& fill) {
    RequireOpen();
    CloseCursor();
    tinydb::TBatchScope step(*Database_);
    // Older versions rebuilt tables beside themselves; a table left from that goes.
    const std::string staging = StagingName(schema.Name);
    if (Database_->TableExists(staging))
        Database_->DeleteTable(staging);
    const bool current = LayoutIsCurrent(schema);
    CloseCursor();
    if (!current) {
        if (Database_->TableExists(schema.Name))
            Database_->DeleteTable(schema.Name);
        CreateTableOf(*Database_, schema);
    }
    Table_->SetTableName(schema.Name);
    Table_->Open();
    if (current && !Table_->IsEmpty())
        Table_->EmptyTable();
    try {
        fill(*Table_);
    } catch (...) {
        CloseCursor();
        throw;
    }
    Table_->Close();
    // The rows reach the file when the step ends; Commit raises that failure.
    step.Commit();
}

void TTinydbTavixFile::SetLink(const std::string& parent, const std::string& column,
                               const std::string& table) {
    if (!OpenTable(parent))
        throw EDocumentFileError("the document has no table " + parent);
    EditOrAppend(*Table_, !Table_->IsEmpty(),
                 [&] { SetText(*Table_, column.c_str(), "[Table]=" + table); });
}

// ---- Creation ----------------------------------------------------------------------------------

void TTinydbTavixFile::CreateDocument(const TFileInformationRecord& info) {
    Close();
    FileInformation = info;
    try {
        // A document is never created over an existing file.
        if (std::filesystem::exists(info.FileName))
            throw EDocumentFileError("the file exists already");
        if (info.CompressBlobs || info.Encrypt)
            throw EDocumentFileError("compressed or encrypted documents are not supported");
        tinydb::TCreateOptions options;
        options.Password = info.Password;
        tinydb::TTinyDatabase::CreateDatabase(info.FileName, options);
    } catch (const std::exception& e) {
        if (Notifier_)
            Notifier_->ShowText("文件保存错误！");
        throw EDocumentFileError("cannot create the document " + info.FileName + ": " + e.what());
    }
    Open(info);
    CloseCursor();
    tinydb::TBatchScope batch(*Database_);
    for (const TSchema& s : BaseSchemas())
        EnsureTable(s);
    struct TDir {
        int Id;
        const char* Bm;
        const char* Sjsm;
        int Nr;
    };
    static const TDir dir[] = {
        {2, "FlowRateHistoryDataTable", "32.3", 1}, {2, "Ex_FlowRateHistoryDataTable", "32.3", 1},
        {2, "PressHistoryDataTable", "32.2", 2},    {2, "CurrentDataTable", "32.2", 3},
        {5, "CurrentStateTable", "0", 0},           {3, "ChartInformationTable", "0", 0},
        {3, "LineInformationTable", "0", 0},        {3, "FlowSegmentInformationTable", "0", 0},
        {3, "ParamInformationTable", "0", 0},       {1, "ParamTable", "0", 0}};
    for (const TDir& d : dir)
        AddTestTableEntry(d.Id, 0, d.Bm, "system", d.Sjsm, d.Nr, false);
    OpenTable("WellBaseInfoTable");
    Table_->Append();
    PostOrCancel(*Table_, [&] { SetText(*Table_, "WellName", ""); });
    OpenTable("TestInfosTable");
    Table_->Append();
    Table_->Post();
    CloseCursor();
    WriteVersionMark();
    batch.Commit(true);
}

// ---- Generic access ----------------------------------------------------------------------------

TDocVariant TTinydbTavixFile::GetFieldValue(const std::string& tableName,
                                            const std::string& fieldName,
                                            const std::string& filter) {
    if (!TableExists(tableName))
        return {};
    CloseCursor();
    TFilterGuard guard{*Table_};
    OpenFiltered(*Table_, tableName, filter);
    if (Table_->Eof())
        return {};
    return Table_->FieldByName(fieldName).AsVariant();
}

void TTinydbTavixFile::SetFieldValue(const std::string& tableName, const std::string& fieldName,
                                     const TDocVariant& value, const std::string& filter) {
    if (!TableExists(tableName))
        return;
    CloseCursor();
    TFilterGuard guard{*Table_};
    OpenFiltered(*Table_, tableName, filter);
    EditOrAppend(*Table_, !Table_->Eof(), [&] {
        if (const std::string* s = std::get_if<std::string>(&value))
            SetText(*Table_, fieldName.c_str(), *s);
        else
            Table_->FieldByName(fieldName).SetAsVariant(value);
    });
}

int TTinydbTavixFile::GetRecordCount(const std::string& name) {
    if (!OpenTable(name))
        return 0;
    return Table_->RecordCount();
}

void TTinydbTavixFile::EmptyTable(const std::string& name) {
    if (OpenTable(name))
        Table_->EmptyTable();
}

// ---- Test-table directory ----------------------------------------------------------------------

void TTinydbTavixFile::AddTestTableEntry(int id, int cw, const std::string& bm,
                                         const std::string& wjm, const std::string& sjsm, int nr,
                                         bool selected) {
    if (!OpenTable(kManagerTable))
        throw EDocumentFileError("the document has no test-table directory");
    if (SeekRow(*Table_, [&] { return GetText(*Table_, "Bm") == bm; }))
        return;
    Table_->Append();
    PostOrCancel(*Table_, [&] {
        SetInt(*Table_, "Id", id);
        SetInt(*Table_, "Cw", cw);
        SetText(*Table_, "Bm", bm);
        SetText(*Table_, "Wjm", wjm);
        SetText(*Table_, "Sjsm", Trim(sjsm));
        SetInt(*Table_, "Nr", nr);
        SetBool(*Table_, "Selected", selected);
    });
}

namespace {
bool SeekBm(TTinyTable& t, const std::string& bm) {
    return SeekRow(t, [&] { return GetText(t, "Bm") == bm; });
}
} // namespace

void TTinydbTavixFile::UpdateTestTableEntry(const std::string& bm, const std::string& sjsm,
                                            int nr) {
    if (!OpenTable(kManagerTable) || !SeekBm(*Table_, bm))
        return;
    Table_->Edit();
    PostOrCancel(*Table_, [&] {
        SetText(*Table_, "Sjsm", Trim(sjsm));
        SetInt(*Table_, "Nr", nr);
    });
}

void TTinydbTavixFile::SetTestTableSelected(const std::string& bm, bool selected) {
    if (!OpenTable(kManagerTable) || !SeekBm(*Table_, bm))
        return;
    Table_->Edit();
    PostOrCancel(*Table_, [&] { SetBool(*Table_, "Selected", selected); });
}

void TTinydbTavixFile::ReadTestTableList(bool includeSystem, TarryGlbRecord& list) {
    if (!OpenTable(kManagerTable))
        return;
    TarryGlbRecord out(1);
    ForEachRow(*Table_, [&] {
        TGlbRecord r;
        r.Id = GetInt(*Table_, "Id", 0);
        r.Wjm = GetText(*Table_, "Wjm");
        if (r.Id != 2 || (!includeSystem && r.Wjm == "system"))
            return;
        r.Cw = GetInt(*Table_, "Cw", 0);
        r.Bm = GetText(*Table_, "Bm");
        r.Sjsm = Trim(GetText(*Table_, "Sjsm"));
        r.Nr = GetInt(*Table_, "Nr", 0);
        r.Selected = GetBool(*Table_, "Selected", false);
        out.push_back(std::move(r));
    });
    list = std::move(out);
}

bool TTinydbTavixFile::LocateSourceFile(const std::string& fileName) {
    if (!OpenTable(kManagerTable))
        return false;
    return SeekRow(*Table_, [&] { return GetText(*Table_, "Wjm") == fileName; });
}

std::string TTinydbTavixFile::NextTestTableName() {
    if (!OpenTable(kManagerTable))
        return {};
    long long next = 0;
    ForEachRow(*Table_, [&] {
        if (GetInt(*Table_, "Id", 0) != 2 || GetText(*Table_, "Wjm") == "system")
            return;
        std::string bm = GetText(*Table_, "Bm");
        // Only names of the form TestTable<digits> take part; others cannot clash.
        if (IsTestTableName(bm))
            next = std::max(next, std::stoll(bm.substr(9)) + 1);
    });
    return "TestTable" + std::to_string(next);
}

void TTinydbTavixFile::DeleteTestTable(const std::string& name) {
    // The name comes from a directory row, which a damaged or crafted document
    // may point at any table (a history, the directory itself): only a test set's
    // own table is ever dropped.
    const bool listed = IsTestTableName(name) && OpenTable(kManagerTable) && SeekRow(*Table_, [&] {
                            return GetInt(*Table_, "Id", 0) == 2 &&
                                   GetText(*Table_, "Wjm") != "system" &&
                                   GetText(*Table_, "Bm") == name;
                        });
    if (!listed)
        throw EDocumentFileError("the table " + name +
                                 " is not a test data table of the document; nothing was deleted");
    try {
        RequireOpen();
        CloseCursor();
        // The table and its directory rows go in one step.
        tinydb::TBatchScope step(*Database_);
        if (Database_->TableExists(name))
            Database_->DeleteTable(name);
        DeleteRowsByBm(kManagerTable, name);
        step.Commit();
    } catch (const std::exception& e) {
        if (Notifier_)
            Notifier_->ShowMessageKey("message2", name + "有错误");
        throw EDocumentFileError("cannot delete the test table " + name + ": " + e.what());
    }
}

void TTinydbTavixFile::DeleteRowsByBm(const std::string& tableName, const std::string& bm) {
    if (!OpenTable(tableName))
        return;
    // Every matching row goes in one step.
    tinydb::TBatchScope step(*Database_);
    DeleteMatchingRows(*Table_, [&] { return GetText(*Table_, "Bm") == bm; });
    step.Commit();
}

// ---- Parameters --------------------------------------------------------------------------------

namespace {
const std::vector<TBind<TParamRecord>>& ParamBinds() {
    static const std::vector<TBind<TParamRecord>> b = {{"Name", &TParamRecord::Name},
                                                       {"Symbol", &TParamRecord::Symbol},
                                                       {"ParamType", &TParamRecord::ParamType},
                                                       {"MinValue", &TParamRecord::MinValue},
                                                       {"MaxValue", &TParamRecord::MaxValue},
                                                       {"Value", &TParamRecord::Value},
                                                       {"MatchValue", &TParamRecord::MatchValue},
                                                       {"ParamUnit", &TParamRecord::ParamUnit},
                                                       {"Proportion", &TParamRecord::Proportion},
                                                       {"Flag", &TParamRecord::Flag}};
    return b;
}

bool SeekText(TTinyTable& t, const char* column, const std::string& value) {
    return SeekRow(t, [&] { return Trim(GetText(t, column)) == value; });
}
} // namespace

void TTinydbTavixFile::ReadParam(const std::string& code, TParamRecord& r) {
    if (!OpenTable("ParamTable"))
        return;
    if (!SeekText(*Table_, "id", Trim(code))) {
        r.Id = "0";
        return;
    }
    ReadBinds(*Table_, ParamBinds(), r);
    r.Id = Trim(GetText(*Table_, "id"));
}

void TTinydbTavixFile::WriteParam(const std::string& id, const std::string& name,
                                  const std::string& symbol, const std::string& paramType,
                                  double minValue, double maxValue, double value, double matchValue,
                                  const std::string& paramUnit, double proportion, bool flag) {
    EnsureTable(SchemaOf("ParamTable"));
    OpenTable("ParamTable");
    TParamRecord r{Trim(id), name,       symbol,    paramType,  minValue, maxValue,
                   value,    matchValue, paramUnit, proportion, flag};
    EditOrAppend(*Table_, SeekText(*Table_, "id", r.Id), [&] {
        SetText(*Table_, "id", r.Id);
        WriteBinds(*Table_, ParamBinds(), r);
    });
}

// ---- Current state -----------------------------------------------------------------------------

namespace {
const std::vector<TBind<TCurrentState>>& StateBinds() {
    using S = TCurrentState;
    static const std::vector<TBind<S>> b = {
        {"CurrentPeriodId", &S::CurrentPeriodId},
        {"CurrentPeriodType", &S::CurrentPeriodType},
        {"CurrentSegmId", &S::CurrentSegmId},
        {"CurrentCharacterDotId", &S::CurrentCharacterDotId},
        {"CurrentCoorId", &S::CurrentCoorId},
        {"CurrentLanguageName", &S::CurrentLanguageName},
        {"CurrentUnitName", &S::CurrentUnitName},
        {"CurrentCalcModelParamId", &S::CurrentCalcModelParamId},
        {"FristPiontX", &S::FristPiontX},
        {"FristPiontY", &S::FristPiontY},
        {"CurrenModelId", &S::CurrenModelId},
        {"CurrentFrmName", &S::CurrentFrmName},
        {"ChartControlToolBool", &S::ChartControlToolBool},
        {"DrawLineToolBool", &S::DrawLineToolBool},
        {"PrepareToolBool", &S::PrepareToolBool},
        {"ShortAnalyseToolBool", &S::ShortAnalyseToolBool},
        {"CharacterAnalyseToolBool", &S::CharacterAnalyseToolBool},
        {"BorderID", &S::BorderID},
        {"CurrentPressureName", &S::CurrentPressureName},
        {"CurrentTableName", &S::CurrentTableName}};
    return b;
}
} // namespace

void TTinydbTavixFile::ReadCurrentState(TCurrentState& s) {
    if (!OpenTable(kCurrentStateTable) || Table_->IsEmpty())
        return;
    ReadBinds(*Table_, StateBinds(), s);
}

void TTinydbTavixFile::WriteCurrentState(const TCurrentState& s) {
    WriteSingleRow(*this, SchemaOf(kCurrentStateTable), StateBinds(), s);
}

// ---- Flow segments -----------------------------------------------------------------------------

namespace {
const std::vector<TBind<TFlowSegmentInformationRecord>>& SegmentBinds() {
    using R = TFlowSegmentInformationRecord;
    static const std::vector<TBind<R>> b = {{"SegmId", &R::SegmId},
                                            {"SegmName", &R::SegmName},
                                            {"ChartName", &R::ChartName},
                                            {"SegmStartDot", &R::SegmStartDot},
                                            {"SegmStartDotNum", &R::SegmStartDotNum},
                                            {"SegmEndDot", &R::SegmEndDot},
                                            {"SegmEndDotNum", &R::SegmEndDotNum},
                                            {"SegmCalced", &R::SegmCalced}};
    return b;
}
} // namespace

void TTinydbTavixFile::ReadFlowSegment(int number, TFlowSegmentInformationRecord& r) {
    if (!OpenTable("FlowSegmentInformationTable"))
        return;
    if (SeekText(*Table_, "SegmId", std::to_string(number)))
        ReadBinds(*Table_, SegmentBinds(), r);
}

void TTinydbTavixFile::WriteFlowSegment(int segmId, const std::string& segmName,
                                        const std::string& chartName, double segmStartDot,
                                        int segmStartDotNum, double segmEndDot, int segmEndDotNum,
                                        bool segmCalced) {
    EnsureTable(SchemaOf("FlowSegmentInformationTable"));
    OpenTable("FlowSegmentInformationTable");
    TFlowSegmentInformationRecord r{segmId,     segmName,      segmStartDot, segmStartDotNum,
                                    segmEndDot, segmEndDotNum, chartName,    segmCalced};
    Table_->Append();
    PostOrCancel(*Table_, [&] { WriteBinds(*Table_, SegmentBinds(), r); });
}

// ---- Chart pictures and lines ------------------------------------------------------------------

bool TTinydbTavixFile::ReadChartPicture(std::vector<uint8_t>& picture, int& chartTypeId,
                                        int& analMethTypeId, int& coorTypeId,
                                        std::string& chartName, std::string& chartTitle) {
    if (!OpenTable("ChartInformationTable"))
        return false;
    if (!SeekRow(*Table_,
                 [&] { return SameChart(*Table_, chartTypeId, coorTypeId, analMethTypeId); }))
        return false;
    chartName = GetText(*Table_, "ChartName");
    chartTitle = GetText(*Table_, "ChartTitle");
    picture = Table_->FieldByName("Picture").AsBytes();
    return true;
}

// The unique index is on (title, coordinate, method); a picture is identified by
// (chart type, method, coordinate). A row that matches the unique key is changed
// in place; any other row of the same chart goes after the new row is stored.
void TTinydbTavixFile::WriteChartPicture(const std::vector<uint8_t>& picture, int chartTypeId,
                                         int analMethTypeId, int coorTypeId,
                                         const std::string& chartName,
                                         const std::string& chartTitle,
                                         const std::string& pictureFormat) {
    RequireOpen();
    // The new picture and the removal of the chart's older ones are one step.
    tinydb::TBatchScope step(*Database_);
    EnsureTable(SchemaOf("ChartInformationTable"));
    OpenTable("ChartInformationTable");
    const auto sameTitle = [&] {
        return SameTextAscii(GetText(*Table_, "ChartTitle"), chartTitle);
    };
    const auto uniqueKey = [&] {
        return sameTitle() && GetInt(*Table_, "CoorTypeId", 0) == coorTypeId &&
               GetInt(*Table_, "AnalMethTypeId", 0) == analMethTypeId;
    };
    UpdateOrAppend(*Table_, uniqueKey, [&] {
        SetChartKey(*Table_, chartTypeId, coorTypeId, analMethTypeId);
        SetText(*Table_, "ChartName", chartName);
        SetText(*Table_, "ChartTitle", chartTitle);
        Table_->FieldByName("Picture").SetAsBytes(picture);
        SetText(*Table_, "PictureFormat", pictureFormat);
    });
    // Older rows of the same chart under another title.
    OpenTable("ChartInformationTable");
    DeleteMatchingRows(*Table_, [&] {
        return SameChart(*Table_, chartTypeId, coorTypeId, analMethTypeId) && !sameTitle();
    });
    step.Commit();
}

void TTinydbTavixFile::ReadChartPictures(TChartPictureList& list) {
    if (!OpenTable("ChartInformationTable"))
        return;
    list.clear();
    ForEachRow(*Table_, [&] {
        TChartPictureRecord p;
        p.ChartTypeId = GetInt(*Table_, "ChartTypeId", 0);
        p.CoorTypeId = GetInt(*Table_, "CoorTypeId", 0);
        p.AnalMethTypeId = GetInt(*Table_, "AnalMethTypeId", 0);
        p.ChartName = GetText(*Table_, "ChartName");
        p.ChartTitle = GetText(*Table_, "ChartTitle");
        p.Picture = Table_->FieldByName("Picture").AsBytes();
        p.PictureFormat = GetText(*Table_, "PictureFormat");
        list.push_back(std::move(p));
    });
}

namespace {
bool SameLine(TTinyTable& t, int lineId, int chartTypeId, int coorTypeId, int analMethTypeId) {
    return GetInt(t, "LineId", 0) == lineId &&
           SameChart(t, chartTypeId, coorTypeId, analMethTypeId);
}
} // namespace

bool TTinydbTavixFile::ReadLine(TLineInformationRecord& r, TTestDataRecord& points) {
    if (!OpenTable("LineInformationTable"))
        return false;
    if (!SeekRow(*Table_, [&] {
            return SameLine(*Table_, r.LineId, r.ChartTypeId, r.CoorTypeId, r.AnalMethTypeId);
        }))
        return false;
    r.LineName = GetText(*Table_, "LineName");
    r.LineColor = GetText(*Table_, "LineColor");
    r.LineDot = GetInt(*Table_, "LineDot", 0);
    r.LineSlop = GetFloat(*Table_, "LineSlop", 0);
    std::vector<uint8_t> bytes = Table_->FieldByName("LineData").AsBytes();
    points = ParseLineData(std::string(bytes.begin(), bytes.end()));
    return true;
}

void TTinydbTavixFile::WriteLine(int lineId, int chartTypeId, int coorTypeId, int analMethTypeId,
                                 const std::string& lineName, const std::string& lineColor,
                                 double lineDot, double lineSlop, const TTestDataRecord& points) {
    const std::string text = FormatLineData(points);
    // The name is the curve's label (an English series title is often longer
    // than the column): it is cut to the column's bytes at a character boundary,
    // where any other text that does not fit is refused.
    std::string name = lineName;
    while (Utf8ToGb18030(name).size() > 20)
        name = TruncateUtf8(name, name.size() - 1);
    RequireOpen();
    tinydb::TBatchScope step(*Database_);
    EnsureTable(SchemaOf("LineInformationTable"));
    OpenTable("LineInformationTable");
    UpdateOrAppend(
        *Table_, [&] { return SameLine(*Table_, lineId, chartTypeId, coorTypeId, analMethTypeId); },
        [&] {
            SetInt(*Table_, "LineId", lineId);
            SetChartKey(*Table_, chartTypeId, coorTypeId, analMethTypeId);
            SetText(*Table_, "LineName", name);
            SetText(*Table_, "LineColor", lineColor);
            SetInt(*Table_, "LineDot", std::llround(lineDot));
            SetFloat(*Table_, "LineSlop", lineSlop);
            Table_->FieldByName("LineData")
                .SetAsBytes(std::vector<uint8_t>(text.begin(), text.end()));
        });
    step.Commit();
}

// ---- Result parameters -------------------------------------------------------------------------

namespace {
const std::vector<TBind<TResultParamRecord>>& ResultBinds() {
    using R = TResultParamRecord;
    static const std::vector<TBind<R>> b = {{"Flag", &R::Flag},
                                            {"id", &R::Id},
                                            {"Name", &R::Name},
                                            {"Symbol", &R::Symbol},
                                            {"ParamUnit", &R::ParamUnit},
                                            {"ChartTypeId", &R::ChartTypeId},
                                            {"CoorTypeId", &R::CoorTypeId},
                                            {"AnalMethTypeId", &R::AnalMethTypeId},
                                            {"ParamResult", &R::ParamResult}};
    return b;
}
} // namespace

bool TTinydbTavixFile::ReadResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                                       int analMethTypeId, TResultParamRecord& r) {
    if (!OpenTable("ParamInformationTable"))
        return false;
    if (!SeekRow(*Table_, [&] {
            return GetText(*Table_, "id") == code &&
                   SameChart(*Table_, chartTypeId, coorTypeId, analMethTypeId);
        }))
        return false;
    ReadBinds(*Table_, ResultBinds(), r);
    return true;
}

void TTinydbTavixFile::WriteResultParam(bool flag, const std::string& id, const std::string& name,
                                        const std::string& symbol, const std::string& paramResult,
                                        const std::string& paramUnit, int chartTypeId,
                                        int coorTypeId, int analMethTypeId) {
    // The value is converted before anything is touched. No value is stored as
    // NaN, which every reader takes for "no value": a 0 in its place could not be
    // told from a result of 0.
    const std::string valueText = Trim(paramResult);
    const double value =
        valueText.empty() ? std::numeric_limits<double>::quiet_NaN() : ParseStoredFloat(valueText);
    EnsureTable(SchemaOf("ParamInformationTable"));
    OpenTable("ParamInformationTable");
    const TResultParamRecord r{flag,        Trim(id),   name,           symbol, paramUnit,
                               chartTypeId, coorTypeId, analMethTypeId, value};
    UpdateOrAppend(
        *Table_,
        [&] {
            return SameChart(*Table_, chartTypeId, coorTypeId, analMethTypeId) &&
                   GetText(*Table_, "Symbol") == Trim(symbol) &&
                   GetText(*Table_, "id") == Trim(id) &&
                   SameUnitLabel(GetText(*Table_, "ParamUnit"), Trim(paramUnit));
        },
        [&] { WriteBinds(*Table_, ResultBinds(), r); });
}

void TTinydbTavixFile::ReadResultParams(TaryResultParams& list) {
    if (!OpenTable("ParamInformationTable"))
        return;
    TaryResultParams out;
    ForEachRow(*Table_, [&] {
        TResultParamRecord r;
        ReadBinds(*Table_, ResultBinds(), r);
        out.push_back(std::move(r));
    });
    list = std::move(out);
}

void TTinydbTavixFile::DeleteResultParamsOfMethod(int analMethTypeId) {
    DeleteResultRows([&] { return GetInt(*Table_, "AnalMethTypeId", 0) == analMethTypeId; });
}

void TTinydbTavixFile::DeleteResultParam(const std::string& code, int chartTypeId, int coorTypeId,
                                         int analMethTypeId) {
    DeleteResultRows([&] {
        return GetText(*Table_, "id") == code &&
               SameChart(*Table_, chartTypeId, coorTypeId, analMethTypeId);
    });
}

void TTinydbTavixFile::DeleteResultRows(const std::function<bool()>& matches) {
    if (!OpenTable("ParamInformationTable"))
        return;
    // Every matching row goes in one step.
    tinydb::TBatchScope step(*Database_);
    DeleteMatchingRows(*Table_, matches);
    step.Commit();
}

// ---- Well and test information -----------------------------------------------------------------

namespace {
const std::vector<TBind<TWellBaseInfoRecord>>& WellBinds() {
    using R = TWellBaseInfoRecord;
    static const std::vector<TBind<R>> b = {{"WellName", &R::WellName},
                                            {"WellType", &R::WellType},
                                            {"LiquidType", &R::LiquidType},
                                            {"WellSort", &R::WellSort},
                                            {"WellOfOilField", &R::WellOfOilField},
                                            {"WellOfMineSort", &R::WellOfMineSort},
                                            {"WellOfTeam", &R::WellOfTeam},
                                            {"AreaName", &R::AreaName},
                                            {"LayerName", &R::LayerName},
                                            {"Orientation", &R::Orientation},
                                            {"Position", &R::Position},
                                            {"RGJD", &R::RGJD},
                                            {"FinishedDate", &R::FinishedDate},
                                            {"StartDate", &R::StartDate},
                                            {"TurnDate", &R::TurnDate},
                                            {"YLSH_Instance", &R::YLSH_Instance},
                                            {"SKBK_Instance", &R::SKBK_Instance},
                                            {"Memo", &R::Memo},
                                            {"On_WellInfo_Tbl", &R::On_WellInfo_Tbl},
                                            {"Xdstlqx_Tbl", &R::Xdstlqx_Tbl},
                                            {"LayerInfo_Tbl", &R::LayerInfo_Tbl},
                                            {"GasBuildup_Tbl", &R::GasBuildup_Tbl},
                                            {"ProduceInfo_Tbl", &R::ProduceInfo_Tbl},
                                            {"LJ_ProduceInfo_Tbl", &R::LJ_ProduceInfo_Tbl}};
    return b;
}

const std::vector<TBind<TTestInfosRecord>>& TestBinds() {
    using R = TTestInfosRecord;
    static const std::vector<TBind<R>> b = {{"TestWellType", &R::TestWellType},
                                            {"TestDate", &R::TestDate},
                                            {"StartTime", &R::StartTime},
                                            {"ActivePressIndex", &R::ActivePressIndex},
                                            {"Cs_Company", &R::Cs_Company},
                                            {"Jc_Code", &R::Jc_Code},
                                            {"Zl_Opinion", &R::Zl_Opinion},
                                            {"Instrument_Tbl", &R::Instrument_Tbl},
                                            {"Course_Tbl", &R::Course_Tbl},
                                            {"LYLWTD_Tbl", &R::LYLWTD_Tbl},
                                            {"GJQLYLW_Tbl", &R::GJQLYLW_Tbl},
                                            {"JYJWTD_Tbl", &R::JYJWTD_Tbl},
                                            {"GJJYJW_Tbl", &R::GJJYJW_Tbl},
                                            {"YMCsData_Tbl", &R::YMCsData_Tbl},
                                            {"LiquidAMethod", &R::LiquidAMethod},
                                            {"IsMultiWellModel", &R::IsMultiWellModel},
                                            {"IsMultiLayerModel", &R::IsMultiLayerModel},
                                            {"IsMultiOpenModel", &R::IsMultiOpenModel},
                                            {"IsUseFinishedInfo", &R::IsUseFinishedInfo},
                                            {"IsMultiFlowRate", &R::IsMultiFlowRate},
                                            {"IsCalc_Ct", &R::IsCalc_Ct},
                                            {"StandardTemperature", &R::StandardTemperature},
                                            {"StandardPressure", &R::StandardPressure},
                                            {"GasPseudoTime", &R::GasPseudoTime}};
    return b;
}
} // namespace

void TTinydbTavixFile::ReadWellBaseInfo(TWellBaseInfoRecord& w) {
    if (!OpenTable("WellBaseInfoTable") || Table_->IsEmpty())
        return;
    ReadBinds(*Table_, WellBinds(), w);
}

void TTinydbTavixFile::WriteWellBaseInfo(const TWellBaseInfoRecord& w) {
    WriteSingleRow(*this, SchemaOf("WellBaseInfoTable"), WellBinds(), w);
}

void TTinydbTavixFile::ReadTestInfos(TTestInfosRecord& t) {
    if (!OpenTable("TestInfosTable") || Table_->IsEmpty())
        return;
    ReadBinds(*Table_, TestBinds(), t);
    if (!Table_->FindField("StartTime")) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char buf[16];
        std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
        t.StartTime = buf;
    }
    if (!Table_->FindField("ActivePressIndex"))
        t.ActivePressIndex = -1;
    // A row without a pair (a table of an older layout, or the empty row of a
    // new file) stands for the default standard conditions.
    if (!(t.StandardPressure > 0))
        t.SetStandard(MetricStandardConditions);
}

void TTinydbTavixFile::WriteTestInfos(const TTestInfosRecord& t) {
    WriteSingleRow(*this, SchemaOf("TestInfosTable"), TestBinds(), t);
}

bool TTinydbTavixFile::RecreateTestInfosTable() {
    RequireOpen();
    CloseCursor();
    if (Database_->TableExists("TestInfosTable"))
        Database_->DeleteTable("TestInfosTable");
    return EnsureTable(SchemaOf("TestInfosTable"));
}

// ---- Line data text ----------------------------------------------------------------------------

std::string FormatLineData(const TTestDataRecord& points) {
    std::string text;
    for (int i = 1; i <= points.Count; ++i) {
        if (static_cast<size_t>(i) >= points.Time.size() ||
            static_cast<size_t>(i) >= points.Value.size())
            throw EDocumentFileError("a line's point arrays are shorter than its count");
        text += FormatStoredFloat(points.Time[static_cast<size_t>(i)]) + "," +
                FormatStoredFloat(points.Value[static_cast<size_t>(i)]) + ";\r\n";
    }
    return text;
}

TTestDataRecord ParseLineData(std::string_view text) {
    TTestDataRecord r;
    r.Time.push_back(0);
    r.Value.push_back(0);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        std::string l = Trim(line);
        if (l.empty())
            continue;
        if (l.back() == ';')
            l.pop_back();
        // The x and y values are separated by the comma after the first number;
        // a comma decimal separator (older files) gives "1,5,2,5": split in the middle.
        size_t commas = static_cast<size_t>(std::count(l.begin(), l.end(), ','));
        size_t split = std::string::npos;
        if (commas == 1)
            split = l.find(',');
        else if (commas == 3) {
            split = l.find(',', l.find(',') + 1);
        }
        if (split == std::string::npos)
            throw EConvertError("'" + l + "' is not a line point");
        r.Time.push_back(ParseStoredFloat(l.substr(0, split)));
        r.Value.push_back(ParseStoredFloat(l.substr(split + 1)));
        ++r.Count;
    }
    return r;
}

} // namespace tavix
