#pragma once
// The table cursor: a navigable, editable view of one table of a database,
// reached by DatabaseName through a session. Its row list is a copy of one of
// the table object's lists (physical order, or the order of the selected index),
// narrowed by a filter; field values are read from the file one row at a time.
//
//   TTinyTable t;                    // default session
//   t.SetDatabaseName("doc");        // a TTinyDatabase of that name, or the file
//   t.SetTableName("ParamTable");
//   t.SetFilter("id=" + QuoteFilterText(code));
//   t.SetFilterOptions(foNoPartialCompare);
//   t.SetFiltered(true);
//   t.Open();
//   for (t.First(); !t.Eof(); t.Next()) ... t.FieldByName("Value").AsFloat() ...
//
// Stored fields have no null state: a field always reads its bytes, and Clear
// leaves them as they are. Texts are UTF-8 here and GB18030 in the file.

#include "tavix/tinydb/Database.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Filter.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavix::tinydb {

// A field value in the form the layers above pass it: nothing, a Boolean, an
// integer, a float (also dates and times, as days since 1899-12-30 with the time
// as a fraction) or a text (UTF-8; a blob's bytes).
using TVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;

// dsSetKey: the range start or end key is being assigned (SetRangeStart,
// SetRangeEnd); field writes go to that key and reads show it.
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

// What an error event asks for: raise the error (the default), give up quietly
// (the operation returns with nothing changed and no after-event), or try the
// operation again.
enum class TDataAction { daFail, daAbort, daRetry };

enum TLocateOption : uint8_t {
    loCaseInsensitive = 1,
    loPartialKey = 2,
};
using TLocateOptions = uint8_t;

enum class TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// The desktop date-time scale (days since 1899-12-30, time as the fraction) and
// the native forms. A value that cannot be converted gives 0.
double DecodeNativeDateTime(uint8_t fieldType, const uint8_t* native);
void EncodeNativeDateTime(uint8_t fieldType, double value, uint8_t* native);

class TTinyTable;

using TDataSetNotifyEvent = std::function<void(TTinyTable&)>;
using TDataSetErrorEvent = std::function<void(TTinyTable&, const EDatabaseError&, TDataAction&)>;

// One field of the open cursor; valid while the cursor is open.
class TField {
public:
    const std::string& FieldName() const { return Name_; }
    uint8_t DataType() const { return Type_; }
    int32_t Size() const { return Size_; }
    int Index() const { return No_; }
    bool IsBlob() const { return IsBlobFieldType(Type_); }
    bool IsNull() const { return false; }

    std::string AsString() const;
    void SetAsString(std::string_view utf8);
    int64_t AsInteger() const;
    void SetAsInteger(int64_t v);
    double AsFloat() const;
    void SetAsFloat(double v);
    bool AsBoolean() const;
    void SetAsBoolean(bool v);
    // Days since 1899-12-30 with the time as a fraction (date, time and date-time fields).
    double AsDateTime() const;
    void SetAsDateTime(double v);
    TVariant AsVariant() const;
    void SetAsVariant(const TVariant& v);
    // Leaves the stored bytes as they are (stored fields have no null state).
    void Clear() {}

    // Blob fields.
    std::vector<uint8_t> AsBytes() const;
    void SetAsBytes(std::vector<uint8_t> bytes);
    void LoadFromStream(std::istream& in);
    void SaveToStream(std::ostream& out) const;

private:
    friend class TTinyTable;
    friend class TTinyBlobStream;
    TField(TTinyTable& table, int no, std::string name, uint8_t type, int32_t size)
        : Table_(&table), No_(no), Name_(std::move(name)), Type_(type), Size_(size) {}
    TFieldBufferItem& Item() const;
    TFieldBufferItem& WritableItem() const;
    TTinyTable* Table_;
    int No_;
    std::string Name_;
    uint8_t Type_;
    int32_t Size_;
};

// A blob field's value as a stream of bytes. In the write modes the field must
// be in edit or insert state; bmWrite empties the field first; every write goes
// into the current record at once.
class TTinyBlobStream {
public:
    TTinyBlobStream(TField& field, TBlobStreamMode mode);
    size_t Read(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    void Seek(size_t position) { Position_ = std::min(position, Bytes_.size()); }
    size_t Position() const { return Position_; }
    size_t Size() const { return Bytes_.size(); }
    void Truncate();

private:
    TField* Field_;
    TBlobStreamMode Mode_;
    std::vector<uint8_t> Bytes_;
    size_t Position_ = 0;
};

class TTinyTable : private TFilterSource {
public:
    TTinyTable() = default;
    // A cursor on that database component: takes its DatabaseName and session.
    explicit TTinyTable(TTinyDatabase& database);
    ~TTinyTable() override;
    TTinyTable(const TTinyTable&) = delete;
    TTinyTable& operator=(const TTinyTable&) = delete;

    // ---- properties ----
    const std::string& DatabaseName() const { return DatabaseName_; }
    void SetDatabaseName(const std::string& name); // clears TableName and IndexName
    const std::string& SessionName() const { return SessionName_; }
    void SetSessionName(const std::string& name);
    const std::string& TableName() const { return TableName_; }
    void SetTableName(const std::string& name);
    const std::string& IndexName() const { return IndexName_; }
    void SetIndexName(const std::string& name);
    bool ReadOnly() const { return ReadOnly_; }
    void SetReadOnly(bool value) { ReadOnly_ = value; }

    // ---- open and close ----
    void Open();
    void Close();
    bool Active() const { return State_ != TDataSetState::dsInactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    TDataSetState State() const { return State_; }
    TTinyDatabase* Database() const { return Database_; }
    const TTinyFieldDefs& FieldDefs() const;
    const TTinyIndexDefs& IndexDefs() const;

    // ---- navigation ----
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const { return Eof_; }
    bool Bof() const { return Bof_; }
    bool IsEmpty() const { return RowList_.empty(); }
    int RecordCount() const { return Active() ? static_cast<int>(RowList_.size()) : 0; }
    int RecNo() const;
    void SetRecNo(int value);
    // The record number of the current row, and a move back to it ("Bookmark not found").
    int32_t GetBookmark() const;
    void GotoBookmark(int32_t bookmark);

    // ---- fields ----
    int FieldCount() const { return static_cast<int>(Fields_.size()); }
    TField& Fields(int i) { return *Fields_.at(static_cast<size_t>(i)); }
    TField& FieldByName(std::string_view name); // "Field '%s' not found"
    TField* FindField(std::string_view name);

    // ---- editing ----
    bool CanModify() const;
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyTable();
    // Append and post one row with the values in field order (fewer values leave
    // the rest at their new-record defaults).
    void AppendRecord(const std::vector<TVariant>& values);

    // ---- filtering and searching ----
    const std::string& Filter() const { return Filter_; }
    void SetFilter(const std::string& text);
    TFilterOptions FilterOptions() const { return FilterOptions_; }
    void SetFilterOptions(TFilterOptions options);
    bool Filtered() const { return Filtered_; }
    void SetFiltered(bool value);
    // Called for each row of a filter pass; the row's fields read as usual.
    std::function<bool(TTinyTable&)> OnFilterRecord;
    // A row test with bound values, for OnFilterRecord: the named fields equal
    // the values exactly (texts whole and with letter case, no wildcard, no
    // length limit). Values taken from data are never parsed as filter text here.
    static std::function<bool(TTinyTable&)>
    FieldsEqual(std::vector<std::pair<std::string, TVariant>> conditions);
    TOnProgressEvent OnFilterProgress;

    // Key fields separated by ";"; one value per key field.
    bool Locate(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                TLocateOptions options = 0);
    bool Locate(std::string_view keyField, const TVariant& keyValue, TLocateOptions options = 0) {
        return Locate(keyField, std::vector<TVariant>{keyValue}, options);
    }
    // The result field's value in the first matching row, without moving;
    // monostate when none matches.
    TVariant Lookup(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                    std::string_view resultField);
    // The next (or previous) row the filter accepts, without narrowing the rows.
    bool FindFirst() { return FindRecord(true, true); }
    bool FindNext() { return FindRecord(false, true); }
    bool FindLast() { return FindRecord(true, false); }
    bool FindPrior() { return FindRecord(false, false); }

    // Reloads the row list (after writes through another cursor); the position
    // is kept where it still exists.
    void Refresh();

    // Called by the database component when it disconnects.
    void CloseFromDatabase() { Close(); }

    // ---- master link ----
    // A detail cursor shows only the rows whose leading fields of its active
    // index equal the master's MasterFields (names separated by ";") in the
    // master's current row, in index order, and follows the master as it moves.
    // "Circular datalinks are not allowed" when the master is this cursor or is
    // itself linked, directly or through others, to it. Either cursor may be
    // destroyed first; the link goes with it.
    TTinyTable* MasterSource() const { return MasterSource_; }
    void SetMasterSource(TTinyTable* master);
    const std::string& MasterFields() const { return MasterFields_; }
    void SetMasterFields(const std::string& fields);

    // ---- ranges ----
    // The rows of the active index whose leading fields lie between a start key
    // and an end key, both included. SetRangeStart and SetRangeEnd put the cursor
    // in dsSetKey with that key (reset to new-record values) as its fields; the
    // leading index fields assigned there are the ones the key compares.
    // ApplyRange narrows the rows ("No index currently active" without an
    // index); a filter then applies on top. CancelRange shows all rows again.
    void SetRangeStart();
    void SetRangeEnd();
    void EditRangeStart();
    void EditRangeEnd();
    void ApplyRange();
    void CancelRange();
    void SetRange(const std::vector<TVariant>& startValues, const std::vector<TVariant>& endValues);
    bool RangeActive() const { return RangeActive_; }

    // ---- events ----
    // Fired in this order:
    //   Open:    BeforeOpen, AfterOpen, AfterScroll
    //   Close:   BeforeClose, AfterClose
    //   moves (First, Last, Next, Prior, RecNo, GotoBookmark, Locate, Find*):
    //            BeforeScroll, AfterScroll
    //   Insert, Append: BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll
    //   Edit:    BeforeEdit, AfterEdit (an empty cursor appends instead)
    //   Post:    BeforePost, AfterPost
    //   Cancel:  BeforeCancel, AfterCancel (of an insert: BeforeCancel, BeforeScroll,
    //            AfterCancel, AfterScroll)
    //   Delete:  BeforeDelete, BeforeScroll, AfterDelete, AfterScroll
    //   Refresh: BeforeRefresh, AfterRefresh
    // An error of the record operation itself goes to OnEditError, OnPostError or
    // OnDeleteError (with daFail as the proposed action) before it is raised. A
    // before-event that throws stops the operation. OnNewRecord runs in dsInsert,
    // so it may set field values. Posting from a move or a close of an edited
    // row fires the post events first.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, OnNewRecord;
    TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;

private:
    friend class TField;
    friend class TTinyBlobStream;
    friend class TTinyDatabase;

    bool FindFilterField(std::string_view name, int& fieldNo, uint8_t& fieldType) override;
    std::string_view FilterFieldValue(int fieldNo) override;

    void CheckActive() const;
    void CheckBrowse();
    void SelectIndex();
    void ReadRow(int position);
    void ReadCurrent();
    void InitRecord() { InitRecord(Buffer_); }
    void InitRecord(TFieldBuffers& buffers);
    void GoFirst();
    int LocateRow(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                  TLocateOptions options);
    void LoadMasterKeys();
    void SelectRows();
    bool Accept();
    void ActivateFilter();
    void DeactivateFilter();
    int SortedPlace(const TFieldBuffers& buffers);
    int PhysicalPosOf(int32_t recIndex) const;
    int FindKey(const std::vector<int>& fieldNos, const TFieldBuffers& key, TLocateOptions options);
    void SetFilterTextAndOptions(const std::string& text, TFilterOptions options);
    bool FindRecord(bool restart, bool forward);

    static void Fire(const TDataSetNotifyEvent& e, TTinyTable& t) {
        if (e)
            e(t);
    }
    template <class F>
    bool CheckOperation(F&& operation, const TDataSetErrorEvent& onError);
    void DoBeforeScroll() { Fire(BeforeScroll, *this); }
    void DoAfterScroll(bool forceDetails = false);
    void NotifyDetails(bool force);
    void MasterChanged();
    void MasterDisabled();
    bool MasterLinkActive() const;
    void StartKey(int which, bool reset);
    int AssignedKeyCount(const TFieldBuffers& key) const;
    void ApplyRangeList();
    void Reselect();
    void PostCore();
    void DeleteCore();
    void AppendOrInsert(bool atEnd);

    std::string DatabaseName_;
    std::string SessionName_;
    std::string TableName_;
    std::string IndexName_;
    bool ReadOnly_ = false;
    std::string Filter_;
    TFilterOptions FilterOptions_ = 0;
    bool Filtered_ = false;

    TDataSetState State_ = TDataSetState::dsInactive;
    TTinyDatabase* Database_ = nullptr;
    TTinySession* Session_ = nullptr;
    TTinyTableIO* TableIO_ = nullptr;
    int ActiveIndex_ = -1;
    TRecordList RowList_;
    int Pos_ = -1;
    bool Eof_ = true;
    bool Bof_ = true;
    bool FilterApplied_ = false;
    bool AppendAtEnd_ = false;
    bool HasDateFields_ = false; // new rows need today's date or the time of day
    TFieldBuffers Buffer_;       // the current row
    TFieldBuffers FilterBuffer_; // the row under a filter pass, search or locate
    TFieldBuffers* ReadBuffer_ = &Buffer_;
    TFieldBuffers RangeKey_[2];     // range start and end keys
    int RangeKeyCount_[2] = {0, 0}; // leading index fields each one compares
    int KeyEditing_ = 0;            // which key dsSetKey edits
    bool RangeActive_ = false;
    bool MasterRange_ = false; // the range comes from the master link
    bool MasterEmpty_ = false; // ... and the master has no current row
    TTinyTable* MasterSource_ = nullptr;
    std::string MasterFields_;
    std::vector<TTinyTable*> Details_;
    int32_t NotifiedRec_ = -2; // the master row the details last followed
    std::vector<std::unique_ptr<TField>> Fields_;
    TFilterParser Parser_{this};
};

} // namespace tavix::tinydb
