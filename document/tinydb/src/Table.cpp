/*
 * Provides a movable cursor over one table, with typed field access, editing, filters, ranges,
 * searching and master-detail links. RowList_ holds the visible record entries, built from the
 * index order, then the range, then the filter, and Pos_ indexes into it. Field getters read
 * through ReadBuffer_, which is pointed at the current row, a filter row or a range key as the
 * work requires, while State_ decides where setters write. Open must run before fields or rows can
 * be used; edits gather in Buffer_ until Post hands them to TableIO_ and adjusts RowList_. A move
 * to another record also makes open detail tables reload their range from this one.
 */
#include "tavix/tinydb/Table.h"

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <istream>
#include <iterator>
#include <ostream>

namespace tavix::tinydb {

// ---- Native dates and times ----------------------------------------------------------------

double DecodeNativeDateTime(uint8_t fieldType, const uint8_t* native) {
    switch (fieldType) {
    // The decoded value counts days, with the time of day as its fraction. A date slot stores
    // whole days shifted by kDateDelta, a time slot stores milliseconds within the day, so half of
    // kMSecsPerDay decodes to 0.5.
    case ftDate:
        return double(GetInt32(native) - kDateDelta);
    case ftTime:
        return double(GetInt32(native)) / kMSecsPerDay;
    case ftDateTime: {
        double ms = GetDouble(native);
        // NaN and infinities read as 0, so that they do not spread into later arithmetic and
        // comparisons.
        if (!std::isfinite(ms))
            return 0;
        return ms / kMSecsPerDay - kDateDelta;
    }
    default:
        return 0;
    }
}

void EncodeNativeDateTime(uint8_t fieldType, double value, uint8_t* native) {
    // Non-finite values and those more than 3 million days either side of zero become 0 first,
    // because casting a double that does not fit into int32_t is undefined.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        value = 0;
    double ms = std::round((value + kDateDelta) * kMSecsPerDay);
    switch (fieldType) {
    case ftDate:
        // Rounding down instead of towards zero keeps the parts of negative values consistent:
        // -0.25 gives day -1 here and 0.75 of a day in the time case.
        PutInt32(native, static_cast<int32_t>(std::floor(value)) + kDateDelta);
        break;
    case ftTime: {
        double frac = value - std::floor(value);
        // A fraction just below 1 can round up to a full kMSecsPerDay; the remainder turns that
        // into 0, so the stored time stays below one day.
        PutInt32(native, static_cast<int32_t>(std::lround(frac * kMSecsPerDay)) % kMSecsPerDay);
        break;
    }
    case ftDateTime:
        PutDouble(native, ms);
        break;
    default:
        break;
    }
}

namespace {

bool IsDateType(uint8_t t) {
    return t == ftDate || t == ftTime || t == ftDateTime;
}

// Copies the slot into a temporary item, so date texts come from FieldValueText without needing an
// item that belongs to a record buffer.
std::string DateTimeText(uint8_t type, const std::vector<uint8_t>& slot) {
    return FieldValueText([&] {
        TFieldBufferItem item(type, static_cast<int32_t>(slot.size()));
        item.Slot() = slot;
        return item;
    }());
}

} // namespace

// ---- Fields --------------------------------------------------------------------------------

TFieldBufferItem& TField::Item() const {
    // The same field object serves the current row, a filter handler and a range key, because the
    // buffer is looked up through ReadBuffer_ on each call. The returned reference therefore shows
    // whatever row was last read into that buffer.
    Table_->CheckActive();
    return (*Table_->ReadBuffer_)[No_];
}

TFieldBufferItem& TField::WritableItem() const {
    Table_->CheckActive();
    // While a range key is being edited, values go to that key and not to the record, so setting a
    // field here can never change a stored row.
    if (Table_->State_ == TDataSetState::dsSetKey) {
        TFieldBufferItem& key = Table_->RangeKey_[Table_->KeyEditing_][No_];
        key.Active = true;
        return key;
    }
    if (Table_->State_ != TDataSetState::dsEdit && Table_->State_ != TDataSetState::dsInsert)
        DatabaseError(msg::NotEditing);
    TFieldBufferItem& item = Table_->Buffer_[No_];
    // Marks the field as assigned. Edit clears these flags beforehand, so after an edit the active
    // items are the ones the caller set.
    item.Active = true;
    return item;
}

std::string TField::AsString() const {
    const TFieldBufferItem& item = Item();
    if (IsDateType(Type_))
        return DateTimeText(Type_, item.Slot());
    return item.AsText();
}

void TField::SetAsString(std::string_view utf8) {
    TFieldBufferItem& item = WritableItem();
    if (IsDateType(Type_)) {
        double dt = 0;
        int32_t v = 0;
        std::string text(utf8);
        uint8_t* p = item.Slot().data();
        bool ok = true;
        if (Type_ == ftDate) {
            // The ISO form is tried first and the other text form second. The slot is written
            // after a successful parse, so text that fits neither leaves its bytes unchanged.
            ok = IsoTextToDate(text, v) || TextToDate(text, v);
            if (ok)
                PutInt32(p, v);
        } else if (Type_ == ftTime) {
            ok = IsoTextToTime(text, v) || TextToTime(text, v);
            if (ok)
                PutInt32(p, v);
        } else {
            ok = IsoTextToDateTime(text, dt) || TextToDateTime(text, dt);
            if (ok)
                PutDouble(p, dt);
        }
        if (!ok)
            DatabaseError(msg::FieldTypeMismatch, Name_);
        return;
    }
    try {
        item.SetText(utf8);
    } catch (const EDatabaseError&) {
        // Replaces the item's own error with one that names the field.
        DatabaseError(msg::FieldTypeMismatch, Name_);
    }
}

int64_t TField::AsInteger() const {
    const TFieldBufferItem& item = Item();
    if (IsTextFieldType(Type_) || IsBlob()) {
        std::string s = item.AsText();
        int64_t v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be a number: "12" gives 12, while "12a", " 12" and an empty text
        // raise a mismatch. from_chars also rejects a leading plus sign and reports values that do
        // not fit.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            DatabaseError(msg::FieldTypeMismatch, Name_);
        return v;
    }
    try {
        return item.AsInt();
    } catch (const EDatabaseError&) {
        DatabaseError(msg::FieldTypeMismatch, Name_);
    }
}

void TField::SetAsInteger(int64_t v) {
    TFieldBufferItem& item = WritableItem();
    // Text and blob fields receive decimal digits, the form that AsInteger parses back.
    if (IsTextFieldType(Type_) || IsBlob())
        item.SetText(std::to_string(v));
    else
        item.SetInt(v);
}

double TField::AsFloat() const {
    const TFieldBufferItem& item = Item();
    if (IsTextFieldType(Type_) || IsBlob()) {
        std::string s = item.AsText();
        double v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // As in AsInteger, leftover characters count as an error, so "1.5kg" raises instead of
        // reading as 1.5.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            DatabaseError(msg::FieldTypeMismatch, Name_);
        return v;
    }
    if (IsDateType(Type_))
        return DecodeNativeDateTime(Type_, item.Slot().data());
    return item.AsFloat();
}

void TField::SetAsFloat(double v) {
    TFieldBufferItem& item = WritableItem();
    if (IsTextFieldType(Type_) || IsBlob()) {
        char buf[64];
        // to_chars writes the shortest text that reads back as the same double, which fits well
        // within 64 characters, so its error code needs no check.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        item.SetText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    } else if (IsDateType(Type_)) {
        EncodeNativeDateTime(Type_, v, item.Slot().data());
    } else {
        try {
            item.SetFloat(v);
        } catch (const EDatabaseError&) {
            DatabaseError(msg::FieldTypeMismatch, Name_);
        }
    }
}

bool TField::AsBoolean() const {
    const TFieldBufferItem& item = Item();
    if (IsTextFieldType(Type_) || IsBlob()) {
        std::string s = item.AsText();
        // Text that is neither of the two words nor empty raises a mismatch, so "1" in a text
        // field does not count as true.
        if (SameNameAscii(s, "True"))
            return true;
        if (SameNameAscii(s, "False") || s.empty())
            return false;
        DatabaseError(msg::FieldTypeMismatch, Name_);
    }
    // Going through AsFloat keeps fractions: 0.5 is true here, whereas a conversion to integer
    // first would make it 0.
    return AsFloat() != 0;
}

void TField::SetAsBoolean(bool v) {
    TFieldBufferItem& item = WritableItem();
    if (IsTextFieldType(Type_) || IsBlob())
        item.SetText(v ? "True" : "False");
    else if (Type_ == ftFloat || Type_ == ftCurrency)
        item.SetFloat(v ? 1 : 0);
    else
        item.SetInt(v ? 1 : 0);
}

double TField::AsDateTime() const {
    if (!IsDateType(Type_))
        DatabaseError(msg::FieldTypeMismatch, Name_);
    return DecodeNativeDateTime(Type_, Item().Slot().data());
}

void TField::SetAsDateTime(double v) {
    // The type is checked before WritableItem marks the item as active, so a refused call leaves
    // the record untouched.
    if (!IsDateType(Type_))
        DatabaseError(msg::FieldTypeMismatch, Name_);
    EncodeNativeDateTime(Type_, v, WritableItem().Slot().data());
}

TVariant TField::AsVariant() const {
    // Date and time fields travel as doubles, which SetAsVariant sends to SetAsFloat and from
    // there to the native encoding. LoadMasterKeys relies on this to copy values between tables
    // whose field types differ.
    switch (Type_) {
    case ftBoolean:
        return AsBoolean();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        return AsInteger();
    case ftFloat:
    case ftCurrency:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return AsFloat();
    default:
        return AsString();
    }
}

void TField::SetAsVariant(const TVariant& v) {
    if (std::holds_alternative<std::monostate>(v))
        return; // stored fields keep their bytes
    if (const bool* b = std::get_if<bool>(&v))
        SetAsBoolean(*b);
    else if (const int64_t* i = std::get_if<int64_t>(&v))
        SetAsInteger(*i);
    else if (const double* d = std::get_if<double>(&v))
        SetAsFloat(*d);
    else
        SetAsString(std::get<std::string>(v));
}

std::vector<uint8_t> TField::AsBytes() const {
    const TFieldBufferItem& item = Item();
    // Fields without blob data return their raw slot in native layout. There is no matching setter
    // for them, since SetAsBytes accepts blob fields only.
    if (item.IsBlob())
        return item.Blob();
    return item.Slot();
}

void TField::SetAsBytes(std::vector<uint8_t> bytes) {
    if (!IsBlob())
        DatabaseError(msg::GeneralError);
    WritableItem().SetBlob(std::move(bytes));
}

void TField::LoadFromStream(std::istream& in) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    SetAsBytes(std::move(bytes));
}

void TField::SaveToStream(std::ostream& out) const {
    if (!IsBlob())
        DatabaseError(msg::GeneralError);
    const auto& b = Item().Blob();
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// ---- Blob streams --------------------------------------------------------------------------

TTinyBlobStream::TTinyBlobStream(TField& field, TBlobStreamMode mode)
    : Field_(&field), Mode_(mode) {
    // The stream works on its own copy of the blob and keeps a pointer to the field. Closing the
    // table destroys its fields, so a stream must not be used after that.
    if (!field.IsBlob())
        DatabaseError(msg::GeneralError);
    if (mode == TBlobStreamMode::bmWrite) {
        // Write mode empties the field at once, even if nothing is written afterwards; it also
        // raises here when the table is not being edited.
        Field_->SetAsBytes({});
    } else {
        if (mode == TBlobStreamMode::bmReadWrite)
            Field_->WritableItem(); // edit or insert state required
        Bytes_ = Field_->AsBytes();
    }
}

size_t TTinyBlobStream::Read(void* buffer, size_t count) {
    // Stops at the end of the copy: with 10 bytes, position 8 and a count of 5, two bytes are
    // read. The subtraction is unsigned, so Position_ must not exceed the size.
    size_t n = std::min(count, Bytes_.size() - Position_);
    std::copy_n(Bytes_.begin() + static_cast<ptrdiff_t>(Position_), n,
                static_cast<uint8_t*>(buffer));
    Position_ += n;
    return n;
}

void TTinyBlobStream::Write(const void* buffer, size_t count) {
    const auto* p = static_cast<const uint8_t*>(buffer);
    // Grows the copy only when the write passes its end: 10 bytes, position 8 and a count of 5
    // give 13 bytes. A shorter write inside the data overwrites in place and keeps the tail.
    if (Bytes_.size() < Position_ + count)
        Bytes_.resize(Position_ + count);
    std::copy_n(p, count, Bytes_.begin() + static_cast<ptrdiff_t>(Position_));
    Position_ += count;
    // The full content is stored in the field after each write, so the field is current without a
    // closing step, but many small writes copy the whole blob each time. In read mode the change
    // stays in the stream's copy.
    if (Mode_ != TBlobStreamMode::bmRead)
        Field_->SetAsBytes(Bytes_);
}

void TTinyBlobStream::Truncate() {
    // Cuts at the current position, so bytes already read or written stay and the rest is dropped.
    Bytes_.resize(Position_);
    if (Mode_ != TBlobStreamMode::bmRead)
        Field_->SetAsBytes(Bytes_);
}

// ---- The cursor ----------------------------------------------------------------------------

TTinyTable::TTinyTable(TTinyDatabase& database)
    : DatabaseName_(database.DatabaseName()), SessionName_(database.SessionName()) {}

TTinyTable::~TTinyTable() {
    // The close handlers are removed first, so user code does not run against an object that is
    // being destroyed.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    // An exception leaving a destructor ends the program, so errors from closing are dropped.
    try {
        Close();
    } catch (...) {
    }
    // Both directions of the link are undone, because master and details hold plain pointers to
    // each other and neither owns the other.
    if (MasterSource_)
        std::erase(MasterSource_->Details_, this);
    for (TTinyTable* d : Details_)
        d->MasterSource_ = nullptr;
}

// Runs the operation until it succeeds or the handler gives up. The action starts as daFail, so
// without a handler the error is rethrown; daAbort returns false, and any other action runs the
// operation again. The operation must therefore be repeatable after a failure.
template <class F>
bool TTinyTable::CheckOperation(F&& operation, const TDataSetErrorEvent& onError) {
    for (;;) {
        try {
            operation();
            return true;
        } catch (const EDatabaseError& e) {
            TDataAction action = TDataAction::daFail;
            if (onError)
                onError(*this, e, action);
            if (action == TDataAction::daFail)
                throw;
            if (action == TDataAction::daAbort)
                return false;
        }
    }
}

void TTinyTable::DoAfterScroll(bool forceDetails) {
    // Details are moved before the handler runs, so AfterScroll already sees detail rows that
    // belong to the new master row.
    NotifyDetails(forceDetails);
    Fire(AfterScroll, *this);
}

void TTinyTable::NotifyDetails(bool force) {
    const int32_t current =
        (Pos_ >= 0 && Pos_ < static_cast<int>(RowList_.size())) ? RowList_[Pos_].RecIndex : -1;
    // Moves that end on the same record do not reload the details. Callers pass force when the
    // record's values may have changed although its number has not, as after Post.
    if (!force && current == NotifiedRec_)
        return;
    NotifiedRec_ = current;
    const std::vector<TTinyTable*> details = Details_; // a handler may relink
    // The list is a copy, so each entry is checked again in case an earlier handler closed or
    // relinked that detail.
    for (TTinyTable* d : details)
        if (d->Active() && d->MasterSource_ == this)
            d->MasterChanged();
}

void TTinyTable::CheckActive() const {
    if (State_ == TDataSetState::dsInactive)
        DatabaseError(msg::DataSetClosed);
}

void TTinyTable::SetDatabaseName(const std::string& name) {
    if (name == DatabaseName_)
        return;
    // Once the name changes, the table and index names are cleared below, since they belong to the
    // former database.
    if (Active() || Database_)
        DatabaseError(msg::DatabaseOpen);
    DatabaseName_ = name;
    TableName_.clear();
    IndexName_.clear();
}

void TTinyTable::SetSessionName(const std::string& name) {
    if (Active())
        DatabaseError(msg::DataSetOpen);
    SessionName_ = name;
}

void TTinyTable::SetTableName(const std::string& name) {
    if (name == TableName_)
        return;
    if (Active())
        DatabaseError(msg::DataSetOpen);
    TableName_ = name;
}

const TTinyFieldDefs& TTinyTable::FieldDefs() const {
    CheckActive();
    return TableIO_->FieldDefs();
}

const TTinyIndexDefs& TTinyTable::IndexDefs() const {
    CheckActive();
    return TableIO_->IndexDefs();
}

void TTinyTable::Open() {
    if (Active())
        return;
    Fire(BeforeOpen, *this);
    // The table is registered with the database before it is opened, and the outer catch undoes
    // these steps in reverse order, so a failed Open leaves the cursor closed and without a
    // database.
    TTinySession& session = GetSession(SessionName_);
    TTinyDatabase& db = session.OpenDatabase(DatabaseName_, true);
    Session_ = &session;
    Database_ = &db;
    db.AddDataSet(this);
    try {
        db.CheckAccess();
        TableIO_ = &db.TableIO(TableName_);
        TableIO_->Open();
        // This inner block starts after TableIO_->Open() has succeeded, so its catch closes the
        // table just in that case. A failure of the open call itself goes straight to the outer
        // catch.
        try {
            Buffer_ = TableIO_->MakeFieldBuffers();
            FilterBuffer_ = TableIO_->MakeFieldBuffers();
            ReadBuffer_ = &Buffer_;
            Fields_.clear();
            const auto& defs = TableIO_->FieldDefs();
            for (size_t i = 0; i < defs.size(); ++i)
                Fields_.push_back(std::unique_ptr<TField>(new TField(
                    *this, static_cast<int>(i), defs[i].Name, defs[i].DataType, defs[i].Size)));
            // InitRecord uses this flag to decide whether it needs the clock, so it has to be set
            // before the range keys are initialised below. ftDateTime is left out because its
            // initial value is fixed.
            HasDateFields_ = false;
            for (const auto& d : defs)
                HasDateFields_ = HasDateFields_ || d.DataType == ftDate || d.DataType == ftTime;
            for (auto& key : RangeKey_) {
                key = TableIO_->MakeFieldBuffers();
                InitRecord(key);
                key.SetAllActive(false);
            }
            RangeKeyCount_[0] = RangeKeyCount_[1] = 0;
            RangeActive_ = MasterRange_ = MasterEmpty_ = false;
            // The state must be active from here on, because field access while loading master
            // keys or filtering goes through CheckActive.
            State_ = TDataSetState::dsBrowse;
            // The order matters: the index gives the full list, the master range cuts it from that
            // index, and the filter then removes rows from what is left.
            SelectIndex();
            if (MasterLinkActive() && ActiveIndex_ >= 0) {
                LoadMasterKeys();
                ApplyRangeList();
            }
            if (Filtered_)
                ActivateFilter();
            GoFirst();
        } catch (...) {
            State_ = TDataSetState::dsInactive;
            TableIO_->Close();
            throw;
        }
    } catch (...) {
        TableIO_ = nullptr;
        Fields_.clear();
        RowList_.clear();
        db.RemoveDataSet(this);
        Database_ = nullptr;
        session.CloseDatabase(db);
        Session_ = nullptr;
        throw;
    }
    Fire(AfterOpen, *this);
    // Forced, so that open details follow the first row whatever record was reported earlier.
    DoAfterScroll(true);
}

void TTinyTable::Close() {
    if (!Active() && !Database_)
        return;
    Fire(BeforeClose, *this);
    // Set before the details are told, so their MasterLinkActive no longer sees an open master.
    State_ = TDataSetState::dsInactive;
    ReadBuffer_ = &Buffer_;
    for (auto& key : RangeKey_)
        key.Clear();
    RangeActive_ = MasterRange_ = MasterEmpty_ = false;
    if (TableIO_)
        TableIO_->Close();
    TableIO_ = nullptr;
    RowList_.clear();
    RowList_.shrink_to_fit();
    // Field objects end here; pointers and references obtained from FindField or FieldByName are
    // invalid from now on, even if the table is opened again.
    Fields_.clear();
    Buffer_.Clear();
    FilterBuffer_.Clear();
    Pos_ = -1;
    Eof_ = Bof_ = true;
    FilterApplied_ = false;
    Parser_.Clear();
    // The members are cleared before the database is called, so a nested Close on this table
    // returns at once.
    TTinyDatabase* db = Database_;
    TTinySession* session = Session_;
    Database_ = nullptr;
    Session_ = nullptr;
    if (db) {
        db->RemoveDataSet(this);
        if (session)
            session->CloseDatabase(*db);
    }
    // Neither a record number used by NotifyDetails nor its -1 for "no row", so the next
    // notification is seen as a change.
    NotifiedRec_ = -2;
    const std::vector<TTinyTable*> details = Details_;
    // Details drop the range they took from this master and show all their rows again, subject to
    // their own filter.
    for (TTinyTable* d : details)
        if (d->MasterSource_ == this)
            d->MasterDisabled();
    Fire(AfterClose, *this);
}

void TTinyTable::SelectIndex() {
    ActiveIndex_ = TableIO_->IndexNoOf(IndexName_);
    // An unknown index name falls back to the primary index. If there is none either, ActiveIndex_
    // stays negative.
    if (ActiveIndex_ < 0)
        ActiveIndex_ = TableIO_->PrimaryIndexNo();
    // List 0 is the physical order and list k + 1 belongs to index k, so -1 selects the physical
    // order and index 2 selects list 3. RowList_ is a working copy that ranges and filters may
    // shorten.
    RowList_ = TableIO_->List(ActiveIndex_ + 1);
    FilterApplied_ = false;
}

void TTinyTable::SetIndexName(const std::string& name) {
    IndexName_ = name;
    if (!Active())
        return;
    // Pending changes are posted while RowList_ and Pos_ still fit the old index.
    CheckBrowse();
    SelectIndex();
    if (MasterLinkActive()) {
        MasterChanged(); // the master's values on the new index's leading fields
        return;
    }
    RangeActive_ = MasterRange_ = false; // a range set by hand belongs to the old index
    if (Filtered_)
        ActivateFilter();
    First();
}

void TTinyTable::SelectRows() {
    // Rebuilds the list without the filter; this is the way back to rows a filter has removed.
    SelectIndex();
    if (RangeActive_)
        ApplyRangeList();
}

// ---- Reading rows ----

void TTinyTable::ReadRow(int position) {
    // Positions outside the list are ignored and leave the buffer as it is. Otherwise the row goes
    // into whichever buffer ReadBuffer_ selects, so filter scans do not disturb the current
    // record.
    if (position < 0 || position >= static_cast<int>(RowList_.size()))
        return;
    TFieldBuffers& b = *ReadBuffer_;
    b.SetAllActive(true);
    TableIO_->ReadRecordEntry(b, RowList_[static_cast<size_t>(position)]);
}

void TTinyTable::ReadCurrent() {
    // Without a current row the fields are cleared, so that they do not go on showing the last
    // record read.
    if (Pos_ >= 0 && Pos_ < static_cast<int>(RowList_.size()))
        ReadRow(Pos_);
    else
        for (int i = 0; i < Buffer_.Count(); ++i)
            Buffer_[i].Clear();
}

void TTinyTable::CheckBrowse() {
    CheckActive();
    // Called before moves and list changes, so leaving a row saves its edits. For a range key,
    // Post merely ends the key editing.
    if (State_ == TDataSetState::dsEdit || State_ == TDataSetState::dsInsert ||
        State_ == TDataSetState::dsSetKey)
        Post();
}

void TTinyTable::GoFirst() {
    // Moves without events or posting, which lets Open use it before AfterOpen has fired.
    Pos_ = RowList_.empty() ? -1 : 0;
    Bof_ = true;
    Eof_ = RowList_.empty();
    ReadCurrent();
}

void TTinyTable::First() {
    CheckBrowse();
    DoBeforeScroll();
    GoFirst();
    DoAfterScroll();
}

void TTinyTable::Last() {
    CheckBrowse();
    DoBeforeScroll();
    Pos_ = static_cast<int>(RowList_.size()) - 1;
    Eof_ = true;
    Bof_ = RowList_.empty();
    ReadCurrent();
    DoAfterScroll();
}

void TTinyTable::Next() {
    CheckBrowse();
    DoBeforeScroll();
    // At the last row the position stays and Eof_ is set. With three rows starting at the first,
    // the third call to Next sets Eof_, so a loop that runs until Eof_ handles each row once.
    if (Pos_ + 1 < static_cast<int>(RowList_.size())) {
        ++Pos_;
        Bof_ = false;
        Eof_ = false;
        ReadRow(Pos_);
    } else {
        Eof_ = true;
    }
    DoAfterScroll();
}

void TTinyTable::Prior() {
    CheckBrowse();
    DoBeforeScroll();
    if (Pos_ > 0) {
        --Pos_;
        Eof_ = false;
        Bof_ = false;
        ReadRow(Pos_);
    } else {
        Bof_ = true;
    }
    DoAfterScroll();
}

int TTinyTable::RecNo() const {
    if (!Active())
        return 0;
    if (Pos_ < 0)
        return RowList_.empty() ? 0 : 1;
    return Pos_ + 1;
}

void TTinyTable::SetRecNo(int value) {
    CheckBrowse();
    if (value < 0 || value > static_cast<int>(RowList_.size()) || (value == RecNo() && Pos_ >= 0))
        return;
    DoBeforeScroll();
    Pos_ = value - 1;
    Bof_ = Pos_ <= 0;
    Eof_ = RowList_.empty();
    ReadCurrent();
    DoAfterScroll();
}

int32_t TTinyTable::GetBookmark() const {
    CheckActive();
    // The bookmark is the record number, not the place in the list, so it still finds the row
    // after a change of index or filter as long as the row is listed.
    if (Pos_ < 0 || Pos_ >= static_cast<int>(RowList_.size()))
        DatabaseError(msg::BookmarkNotFound);
    return RowList_[static_cast<size_t>(Pos_)].RecIndex;
}

void TTinyTable::GotoBookmark(int32_t bookmark) {
    CheckBrowse();
    // RowList_ may be in index order, so record numbers are not sorted here and a binary search
    // would not work.
    for (size_t i = 0; i < RowList_.size(); ++i)
        if (RowList_[i].RecIndex == bookmark) {
            DoBeforeScroll();
            Pos_ = static_cast<int>(i);
            Eof_ = Bof_ = false;
            ReadRow(Pos_);
            DoAfterScroll();
            return;
        }
    DatabaseError(msg::BookmarkNotFound);
}

TField* TTinyTable::FindField(std::string_view name) {
    for (auto& f : Fields_)
        if (SameNameAscii(f->FieldName(), name))
            return f.get();
    return nullptr;
}

TField& TTinyTable::FieldByName(std::string_view name) {
    TField* f = FindField(name);
    if (!f)
        DatabaseError(msg::FieldNotFound, name);
    return *f;
}

// ---- Writing ----

bool TTinyTable::CanModify() const {
    // Writing needs permission at three levels: the table, the database and the file underneath.
    return Active() && !ReadOnly_ && Database_ && !Database_->ReadOnly() &&
           !Database_->FileIO().IsReadOnly();
}

void TTinyTable::InitRecord(TFieldBuffers& buffers) {
    int32_t today = 0, msecs = 0;
    if (HasDateFields_) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        today = DateToDayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        // Milliseconds since local midnight: 01:02:03 gives 3,723 seconds, so 3,723,000.
        msecs = ((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000;
    }
    for (int i = 0; i < buffers.Count(); ++i) {
        TFieldBufferItem& item = buffers[i];
        item.Active = true;
        if (item.IsBlob()) {
            item.SetBlob({});
            continue;
        }
        auto& slot = item.Slot();
        std::fill(slot.begin(), slot.end(), 0);
        switch (item.FieldType()) {
        case ftDate:
            PutInt32(slot.data(), today);
            break;
        case ftTime:
            PutInt32(slot.data(), msecs);
            break;
        case ftDateTime:
            // This is the native form of 0. An all-zero slot would decode to -kDateDelta instead,
            // because decoding subtracts that offset.
            PutDouble(slot.data(), double(kDateDelta) * kMSecsPerDay);
            break;
        default:
            break;
        }
    }
}

void TTinyTable::AppendOrInsert(bool atEnd) {
    CheckBrowse();
    if (!CanModify())
        DatabaseError(msg::DataSetReadOnly);
    Fire(BeforeInsert, *this);
    DoBeforeScroll();
    AppendAtEnd_ = atEnd;
    InitRecord();
    State_ = TDataSetState::dsInsert;
    try {
        Fire(OnNewRecord, *this);
    } catch (...) {
        // A failing OnNewRecord handler cancels the insert: the state returns to browsing and the
        // former row is read back over the half-filled buffer.
        State_ = TDataSetState::dsBrowse;
        Buffer_.SetAllActive(true);
        ReadCurrent();
        throw;
    }
    Fire(AfterInsert, *this);
    DoAfterScroll(true); // the details follow the new row's values
}

void TTinyTable::Append() {
    AppendOrInsert(true);
}

void TTinyTable::Insert() {
    AppendOrInsert(false);
}

void TTinyTable::Edit() {
    CheckBrowse();
    if (!CanModify())
        DatabaseError(msg::DataSetReadOnly);
    if (Pos_ < 0 || Pos_ >= static_cast<int>(RowList_.size())) {
        // Nothing to edit: as the framework does, an empty cursor starts a new row.
        Append();
        return;
    }
    Fire(BeforeEdit, *this);
    auto readRow = [&] {
        // Raises when the record is gone from the physical list, before the cursor enters the edit
        // state. OnEditError can then ask for another attempt.
        PhysicalPosOf(RowList_[static_cast<size_t>(Pos_)].RecIndex); // deleted meanwhile?
        ReadRow(Pos_);
    };
    if (!CheckOperation(readRow, OnEditError))
        return;
    Buffer_.SetAllActive(false); // only the fields set from now on are written
    State_ = TDataSetState::dsEdit;
    Fire(AfterEdit, *this);
}

void TTinyTable::Cancel() {
    CheckActive();
    if (State_ == TDataSetState::dsBrowse)
        return;
    if (State_ == TDataSetState::dsSetKey) {
        // Leaving key editing only ends the state; values already typed stay in the key, since
        // they are written there directly.
        State_ = TDataSetState::dsBrowse;
        ReadBuffer_ = &Buffer_;
        return;
    }
    const bool wasInsert = State_ == TDataSetState::dsInsert;
    Fire(BeforeCancel, *this);
    if (wasInsert)
        DoBeforeScroll();
    State_ = TDataSetState::dsBrowse;
    // Edit had cleared the flags, so they are set again before the stored row replaces the unsaved
    // values.
    Buffer_.SetAllActive(true);
    ReadCurrent();
    Fire(AfterCancel, *this);
    if (wasInsert)
        DoAfterScroll(true);
}

int TTinyTable::PhysicalPosOf(int32_t recIndex) const {
    const TRecordList& full = TableIO_->List(0);
    // The binary search relies on list 0 being sorted by record number. A missing number means the
    // record was removed, which is reported as a changed table.
    auto it = std::lower_bound(full.begin(), full.end(), recIndex,
                               [](const TRecordListItem& x, int32_t v) { return x.RecIndex < v; });
    if (it == full.end() || it->RecIndex != recIndex)
        DatabaseError(msg::TableChanged, TableName_);
    return static_cast<int>(it - full.begin());
}

int TTinyTable::SortedPlace(const TFieldBuffers& buffers) {
    TSearchResult r = TableIO_->SearchIndex(buffers, RowList_, ActiveIndex_, false, 0);
    // Gives the insert position for a key in the current, possibly shortened list. Result -1
    // places it before the entry found, while a match or a lower entry places it after: a match at
    // position 4 gives 5. Without a usable position the key goes to the front.
    if (r.Result == -2)
        return 0;
    return r.Result == -1 ? r.Position : r.Position + 1;
}

void TTinyTable::Post() {
    CheckActive();
    if (State_ == TDataSetState::dsBrowse)
        return;
    // The key keeps its values, and ApplyRange uses them later. No post events fire, because no
    // record is written.
    if (State_ == TDataSetState::dsSetKey) {
        State_ = TDataSetState::dsBrowse;
        ReadBuffer_ = &Buffer_;
        return;
    }
    Fire(BeforePost, *this);
    // When the handler chooses to abort, the method returns without AfterPost, and the unsaved
    // values stay in the buffer.
    if (!CheckOperation([&] { PostCore(); }, OnPostError))
        return;
    NotifyDetails(true);
    Fire(AfterPost, *this);
}

void TTinyTable::PostCore() {
    // A filter or range makes RowList_ shorter than the full index list. Positions reported by
    // TableIO_ count in the full list, so they can be used directly only when this is false.
    const bool narrowed = FilterApplied_ || RangeActive_;
    if (State_ == TDataSetState::dsInsert) {
        int reported = -1;
        auto onMove = [&](int k, int, int newPos) {
            // The callback runs for an index number k; just the active index decides where the row
            // appears on screen.
            if (k == ActiveIndex_ && k >= 0)
                reported = newPos;
        };
        Buffer_.SetAllActive(true);
        TableIO_->AppendRecord(Buffer_, false, onMove);
        const TRecordListItem entry = TableIO_->List(0).back();
        if (ActiveIndex_ < 0) {
            RowList_.push_back(entry);
            if (AppendAtEnd_ || Pos_ < 0)
                Pos_ = static_cast<int>(RowList_.size()) - 1;
        } else if (!narrowed) {
            int p = std::clamp(reported, 0, static_cast<int>(RowList_.size()));
            RowList_.insert(RowList_.begin() + p, entry);
            Pos_ = p;
        } else {
            // The new row is placed by searching the shortened list. It is listed even when it
            // does not meet the filter or range, until the list is next rebuilt.
            int p = SortedPlace(Buffer_);
            RowList_.insert(RowList_.begin() + p, entry);
            Pos_ = p;
        }
    } else {
        const int32_t recIndex = RowList_[static_cast<size_t>(Pos_)].RecIndex;
        int oldPos = -1, newPos = -1;
        auto onMove = [&](int k, int o, int n) {
            if (k == ActiveIndex_ && k >= 0) {
                oldPos = o;
                newPos = n;
            }
        };
        TableIO_->ModifyRecord(Buffer_, PhysicalPosOf(recIndex), onMove, false);
        const TRecordListItem entry = RowList_[static_cast<size_t>(Pos_)];
        // newPos stays -1 when no move was reported for the active index, and the row then keeps
        // its place.
        if (newPos >= 0) {
            RowList_.erase(RowList_.begin() + Pos_);
            int p;
            if (!narrowed) {
                // The new position was counted with the old entry still present. Moving from 2 to
                // 5 therefore ends at 4 once the entry is erased, while moving from 5 to 2 stays
                // 2.
                p = newPos > oldPos ? newPos - 1 : newPos;
                p = std::clamp(p, 0, static_cast<int>(RowList_.size()));
            } else {
                // The complete record is read back into separate buffers, so the search does not
                // depend on which fields were set in this edit.
                TFieldBuffers key = TableIO_->MakeFieldBuffers();
                TableIO_->ReadRecord(key, 0, PhysicalPosOf(recIndex));
                p = SortedPlace(key);
            }
            RowList_.insert(RowList_.begin() + p, entry);
            Pos_ = p;
        }
    }
    // The buffer holds what was written (texts as cut, the autoincrement value);
    // fields not set in an edit kept the row's bytes.
    State_ = TDataSetState::dsBrowse;
    Buffer_.SetAllActive(true);
    Eof_ = Bof_ = false;
}

void TTinyTable::AppendRecord(const std::vector<TVariant>& values) {
    Append();
    try {
        // Values are matched to fields by position, and surplus values are ignored. An empty
        // variant leaves the initial value set by InitRecord.
        for (size_t i = 0; i < values.size() && i < Fields_.size(); ++i)
            Fields_[i]->SetAsVariant(values[i]);
        Post();
    } catch (...) {
        // Discards the unfinished row, so a bad value does not leave the cursor in the insert
        // state.
        Cancel();
        throw;
    }
}

void TTinyTable::Delete() {
    CheckActive();
    // A row that was never posted has nothing stored to delete, so dropping the buffer is enough.
    if (State_ == TDataSetState::dsInsert || State_ == TDataSetState::dsSetKey) {
        Cancel();
        return;
    }
    if (!CanModify())
        DatabaseError(msg::DataSetReadOnly);
    if (Pos_ < 0 || Pos_ >= static_cast<int>(RowList_.size()))
        DatabaseError(msg::NoRecords);
    Fire(BeforeDelete, *this);
    DoBeforeScroll();
    State_ = TDataSetState::dsBrowse; // an edit in progress is dropped with the row
    Buffer_.SetAllActive(true);
    if (!CheckOperation([&] { DeleteCore(); }, OnDeleteError)) {
        ReadCurrent();
        return;
    }
    Fire(AfterDelete, *this);
    DoAfterScroll(true);
}

void TTinyTable::DeleteCore() {
    TableIO_->DeleteRecord(PhysicalPosOf(RowList_[static_cast<size_t>(Pos_)].RecIndex));
    RowList_.erase(RowList_.begin() + Pos_);
    // The following row moves up into Pos_, so the position changes only when the last row goes:
    // deleting position 4 of five rows leaves 3, and deleting the only row leaves -1.
    if (Pos_ >= static_cast<int>(RowList_.size()))
        Pos_ = static_cast<int>(RowList_.size()) - 1;
    Eof_ = RowList_.empty();
    Bof_ = Pos_ <= 0;
    ReadCurrent();
}

void TTinyTable::EmptyTable() {
    CheckBrowse();
    if (!CanModify())
        DatabaseError(msg::DataSetReadOnly);
    TableIO_->EmptyTable();
    RowList_.clear();
    Pos_ = -1;
    Eof_ = Bof_ = true;
    ReadCurrent();
    NotifyDetails(true);
}

// ---- Filtering ----

bool TTinyTable::FindFilterField(std::string_view name, int& fieldNo, uint8_t& fieldType) {
    fieldNo = TableIO_->FieldIndexOf(name);
    if (fieldNo < 0)
        return false;
    fieldType = TableIO_->FieldDefs()[static_cast<size_t>(fieldNo)].DataType;
    return true;
}

std::string_view TTinyTable::FilterFieldValue(int fieldNo) {
    const TFieldBufferItem& item = (*ReadBuffer_)[fieldNo];
    // The view points into the buffer item, so it is valid only until the next row is read into
    // that buffer.
    const std::vector<uint8_t>& bytes = item.IsBlob() ? item.Blob() : item.Slot();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool TTinyTable::Accept() {
    // A row must pass both the handler and the expression. The handler runs first, and an empty
    // expression accepts everything.
    if (OnFilterRecord && !OnFilterRecord(*this))
        return false;
    return Filter_.empty() || Parser_.Evaluate(FilterOptions_);
}

void TTinyTable::ActivateFilter() {
    // Puts ReadBuffer_ back on every way out. Otherwise an exception from a handler or the
    // expression would leave the fields showing filter rows.
    struct TRestore {
        TTinyTable& T;
        ~TRestore() { T.ReadBuffer_ = &T.Buffer_; }
    } restore{*this};
    if (!Filter_.empty())
        Parser_.Parse(Filter_);
    ReadBuffer_ = &FilterBuffer_;
    // Accepted rows are gathered separately, so an exception during the scan leaves RowList_
    // complete. The method only ever removes rows; to widen the result, the list has to be rebuilt
    // first.
    TRecordList kept;
    const int count = static_cast<int>(RowList_.size());
    for (int i = 0; i < count; ++i) {
        ReadRow(i);
        if (Accept())
            kept.push_back(RowList_[static_cast<size_t>(i)]);
        if (OnFilterProgress)
            OnFilterProgress(static_cast<int>(int64_t(i) * 100 / count));
    }
    if (kept.size() != RowList_.size())
        RowList_ = std::move(kept);
    FilterApplied_ = true;
    // The old position has no meaning in the new list, so callers must choose a row afterwards.
    Pos_ = -1;
}

void TTinyTable::DeactivateFilter() {
    SelectRows(); // an active range stays
    Pos_ = -1;
}

void TTinyTable::SetFiltered(bool value) {
    if (!Active()) {
        Filtered_ = value;
        return;
    }
    CheckBrowse();
    if (value != Filtered_) {
        if (value)
            ActivateFilter();
        else
            DeactivateFilter();
    }
    // Set after the filter was applied, so an error from the expression leaves the former setting
    // in force.
    Filtered_ = value;
    First();
}

void TTinyTable::SetFilterTextAndOptions(const std::string& text, TFilterOptions options) {
    if (!Active()) {
        Filter_ = text;
        FilterOptions_ = options;
        return;
    }
    CheckBrowse();
    if (!text.empty())
        Parser_.Parse(text); // a malformed text raises before anything changes
    const bool changed = text != Filter_ || options != FilterOptions_;
    const std::string previous = Filter_;
    Filter_ = text;
    FilterOptions_ = options;
    if (changed && Filtered_) {
        try {
            // The full list is rebuilt before filtering again, because the new text may accept
            // rows that the old one removed.
            DeactivateFilter();
            ActivateFilter();
        } catch (...) {
            Filter_ = previous;
            try {
                DeactivateFilter();
                ActivateFilter();
            } catch (...) {
                SelectRows(); // the previous text failed too: all rows
            }
            Pos_ = RowList_.empty() ? -1 : 0;
            Eof_ = RowList_.empty();
            Bof_ = true;
            ReadCurrent();
            throw;
        }
        First();
    }
}

void TTinyTable::SetFilter(const std::string& text) {
    SetFilterTextAndOptions(text, FilterOptions_);
}

void TTinyTable::SetFilterOptions(TFilterOptions options) {
    SetFilterTextAndOptions(Filter_, options);
}

bool TTinyTable::FindRecord(bool restart, bool forward) {
    CheckBrowse();
    DoBeforeScroll();
    // The scan reads into FilterBuffer_, so an unsuccessful search leaves the current row and its
    // buffer alone. This works whether or not Filtered_ is set.
    struct TRestore {
        TTinyTable& T;
        ~TRestore() { T.ReadBuffer_ = &T.Buffer_; }
    } restore{*this};
    const int count = static_cast<int>(RowList_.size());
    if (!Filter_.empty())
        Parser_.Parse(Filter_);
    ReadBuffer_ = &FilterBuffer_;
    int found = -1;
    if (forward) {
        // Without restart the search begins beside the current row, so repeated calls step from
        // match to match. With neither expression nor handler each row matches, and the call
        // simply moves by one.
        for (int i = restart ? 0 : Pos_ + 1; i < count && found < 0; ++i) {
            ReadRow(i);
            if (Accept())
                found = i;
        }
    } else {
        for (int i = restart ? count - 1 : Pos_ - 1; i >= 0 && found < 0; --i) {
            ReadRow(i);
            if (Accept())
                found = i;
        }
    }
    ReadBuffer_ = &Buffer_;
    if (found < 0)
        return false;
    Pos_ = found;
    Eof_ = Bof_ = false;
    ReadRow(Pos_);
    DoAfterScroll();
    return true;
}

// ---- Locate and Lookup ----

int TTinyTable::FindKey(const std::vector<int>& fieldNos, const TFieldBuffers& key,
                        TLocateOptions options) {
    const bool ci = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    const auto& defs = TableIO_->FieldDefs();
    bool anyText = false;
    for (int f : fieldNos) {
        uint8_t t = defs[static_cast<size_t>(f)].DataType;
        anyText = anyText || t == ftString || t == ftFixedChar || t == ftWideString;
    }
    const auto& indexes = TableIO_->IndexDefs();
    for (size_t k = 0; k < indexes.size(); ++k) {
        const auto& ix = indexes[k];
        // An index is usable only if it has the same fields in the same order and no others: an
        // index on A and B does not serve a search for A alone.
        if (ix.FieldIdxes.size() != fieldNos.size() ||
            !std::equal(fieldNos.begin(), fieldNos.end(), ix.FieldIdxes.begin()))
            continue;
        // With a text field in the key, the index must treat case as the caller asked; numeric
        // keys are not affected by that option.
        if (anyText && ((ix.Options & tiCaseInsensitive) != 0) != ci)
            continue;
        const TRecordList& list = TableIO_->List(static_cast<int>(k) + 1);
        TSearchResult r = TableIO_->SearchIndex(key, list, static_cast<int>(k), partial, 0);
        if (r.Result != 0)
            return -1;
        const int32_t recIndex = list[static_cast<size_t>(r.Position)].RecIndex;
        for (size_t i = 0; i < RowList_.size(); ++i)
            if (RowList_[i].RecIndex == recIndex)
                return static_cast<int>(i);
        return -1;
    }
    // No such index: walk the rows, comparing the stored key fields.
    for (size_t i = 0; i < RowList_.size(); ++i) {
        bool all = true;
        for (int f : fieldNos) {
            // Reads just the key fields from the table, without loading the row into a buffer, and
            // stops at the first field that differs.
            std::vector<uint8_t> stored = TableIO_->ReadFieldValue(RowList_[i].RecIndex, f);
            const TFieldBufferItem& k = key[f];
            const std::vector<uint8_t>& kb = k.IsBlob() ? k.Blob() : k.Slot();
            if (CompareFieldValues(kb.data(), kb.size(), stored.data(), stored.size(), partial, ci,
                                   k.FieldType()) != 0) {
                all = false;
                break;
            }
        }
        if (all)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Cuts a list at semicolons, trims spaces and skips empty parts: " A; ;B;" gives "A" and "B".
std::vector<std::string> SplitFields(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t semi = list.find(';', start);
        // For the last part the count passed to substr is npos, which takes the rest of the text.
        std::string name(list.substr(start, semi == std::string_view::npos ? semi : semi - start));
        while (!name.empty() && name.front() == ' ')
            name.erase(name.begin());
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty())
            out.push_back(name);
        if (semi == std::string_view::npos)
            return out;
        start = semi + 1;
    }
}

} // namespace

int TTinyTable::LocateRow(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                          TLocateOptions options) {
    CheckBrowse();
    std::vector<std::string> names = SplitFields(keyFields);
    // Each name needs a value; extra values are ignored.
    if (names.empty() || keyValues.size() < names.size())
        DatabaseError(msg::FieldNameExpected);
    std::vector<int> fieldNos;
    // The key values go into the filter buffer through the fields' own conversions.
    struct TRestore {
        TTinyTable& T;
        TDataSetState S;
        ~TRestore() {
            T.ReadBuffer_ = &T.Buffer_;
            T.State_ = S;
        }
    } restore{*this, State_};
    TFieldBuffers key = TableIO_->MakeFieldBuffers();
    // The setters always write to Buffer_ in the edit state, so an empty buffer is swapped in to
    // receive the key. Both ways out swap it back, which keeps the current record intact, and no
    // edit events fire.
    std::swap(key, Buffer_);
    State_ = TDataSetState::dsEdit;
    try {
        for (size_t i = 0; i < names.size(); ++i) {
            TField& f = FieldByName(names[i]);
            fieldNos.push_back(f.Index());
            f.SetAsVariant(keyValues[i]);
        }
    } catch (...) {
        std::swap(key, Buffer_);
        throw;
    }
    std::swap(key, Buffer_);
    State_ = TDataSetState::dsBrowse;
    return FindKey(fieldNos, key, options);
}

bool TTinyTable::Locate(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                        TLocateOptions options) {
    CheckBrowse();
    DoBeforeScroll();
    const int found = LocateRow(keyFields, keyValues, options);
    if (found < 0)
        return false;
    Pos_ = found;
    Eof_ = Bof_ = false;
    ReadRow(Pos_);
    DoAfterScroll();
    return true;
}

TVariant TTinyTable::Lookup(std::string_view keyFields, const std::vector<TVariant>& keyValues,
                            std::string_view resultField) {
    // LocateRow uses the rows currently listed, so a filter or range also limits what Lookup can
    // find.
    const int found = LocateRow(keyFields, keyValues, 0);
    if (found < 0)
        return {};
    // The move is temporary and silent: no scroll events fire, details stay where they are, and
    // the former row is read back even when the result field does not exist.
    const int keep = Pos_;
    Pos_ = found;
    ReadRow(Pos_);
    TVariant v;
    try {
        v = FieldByName(resultField).AsVariant();
    } catch (...) {
        Pos_ = keep;
        ReadCurrent();
        throw;
    }
    Pos_ = keep;
    ReadCurrent();
    return v;
}

void TTinyTable::Refresh() {
    CheckBrowse();
    Fire(BeforeRefresh, *this);
    // Positions may shift when the list is rebuilt, so the row is remembered by record number. If
    // it is no longer listed, the cursor goes to the first row.
    const int32_t bookmark =
        (Pos_ >= 0 && Pos_ < static_cast<int>(RowList_.size())) ? RowList_[Pos_].RecIndex : -1;
    SelectIndex();
    if (RangeActive_) {
        if (ActiveIndex_ < 0)
            DatabaseError(msg::NoIndexActive);
        ApplyRangeList();
    }
    if (Filtered_)
        ActivateFilter();
    Pos_ = RowList_.empty() ? -1 : 0;
    for (size_t i = 0; i < RowList_.size(); ++i)
        if (RowList_[i].RecIndex == bookmark)
            Pos_ = static_cast<int>(i);
    Eof_ = RowList_.empty();
    Bof_ = Pos_ <= 0;
    ReadCurrent();
    NotifyDetails(true);
    Fire(AfterRefresh, *this);
}

// ---- Ranges and the master link ----

int TTinyTable::AssignedKeyCount(const TFieldBuffers& key) const {
    const auto& fields = TableIO_->IndexDefs()[static_cast<size_t>(ActiveIndex_)].FieldIdxes;
    int n = 0;
    // Only the leading assigned fields count, since an index compares from its first field. On an
    // index over A, B and C, setting A and C gives 1.
    while (n < static_cast<int>(fields.size()) && key[fields[static_cast<size_t>(n)]].Active)
        ++n;
    return n;
}

void TTinyTable::ApplyRangeList() {
    if (ActiveIndex_ < 0)
        DatabaseError(msg::NoIndexActive);
    const TRecordList& full = TableIO_->List(ActiveIndex_ + 1);
    int start = 0;
    int end = static_cast<int>(full.size()) - 1;
    // Without a current master row the range is empty. Zero-filled keys would otherwise select
    // detail rows that happen to hold zeros.
    if (MasterRange_ && MasterEmpty_) {
        end = -1; // no master row: no detail rows
    } else {
        if (RangeKeyCount_[0] > 0) {
            // The first entry not below the start key.
            TSearchResult r = TableIO_->SearchIndexBoundary(RangeKey_[0], full, ActiveIndex_, false,
                                                            RangeKeyCount_[0], true);
            // A match or a higher entry is itself the start. When the entry found lies below the
            // key, the range begins one later, so position 4 gives 5.
            start = r.Result == 0 || r.Result == -1 ? r.Position
                    : r.Result == 1                 ? r.Position + 1
                                                    : 0;
        }
        if (RangeKeyCount_[1] > 0) {
            // The last entry not above the end key.
            TSearchResult r = TableIO_->SearchIndexBoundary(RangeKey_[1], full, ActiveIndex_, false,
                                                            RangeKeyCount_[1], false);
            // The mirror image of the start: a higher entry at position 4 puts the end at 3. When
            // no position is found, -1 makes the range empty.
            end = r.Result == 0 || r.Result == 1 ? r.Position
                  : r.Result == -1               ? r.Position - 1
                                                 : -1;
        }
    }
    // Both ends are inclusive, hence the extra 1: start 2 and end 4 copy three entries. A start
    // above the end gives no rows.
    if (start <= end)
        RowList_.assign(full.begin() + start, full.begin() + end + 1);
    else
        RowList_.clear();
    RangeActive_ = true;
    FilterApplied_ = false;
}

void TTinyTable::StartKey(int which, bool reset) {
    CheckBrowse();
    // The two edit calls skip this reset, so they change single fields of a key and keep the
    // others.
    if (reset) {
        InitRecord(RangeKey_[which]);
        RangeKey_[which].SetAllActive(false);
    }
    KeyEditing_ = which;
    State_ = TDataSetState::dsSetKey;
    // Getters now read the key as well, so a value can be read back while the key is being edited.
    ReadBuffer_ = &RangeKey_[which];
}

void TTinyTable::SetRangeStart() {
    StartKey(0, true);
}

void TTinyTable::SetRangeEnd() {
    StartKey(1, true);
}

void TTinyTable::EditRangeStart() {
    StartKey(0, false);
}

void TTinyTable::EditRangeEnd() {
    StartKey(1, false);
}

void TTinyTable::ApplyRange() {
    // Ends key editing first and points ReadBuffer_ back to the row; the counts are then taken
    // from the finished keys.
    CheckBrowse();
    if (ActiveIndex_ < 0)
        DatabaseError(msg::NoIndexActive);
    RangeKeyCount_[0] = AssignedKeyCount(RangeKey_[0]);
    RangeKeyCount_[1] = AssignedKeyCount(RangeKey_[1]);
    // A range set by hand replaces the one taken from a master.
    MasterRange_ = MasterEmpty_ = false;
    ApplyRangeList();
    if (Filtered_)
        ActivateFilter();
    First();
}

void TTinyTable::CancelRange() {
    CheckBrowse();
    RangeActive_ = MasterRange_ = MasterEmpty_ = false;
    RangeKeyCount_[0] = RangeKeyCount_[1] = 0;
    SelectIndex();
    if (Filtered_)
        ActivateFilter();
    First();
}

void TTinyTable::SetRange(const std::vector<TVariant>& startValues,
                          const std::vector<TVariant>& endValues) {
    CheckBrowse();
    if (ActiveIndex_ < 0)
        DatabaseError(msg::NoIndexActive);
    const auto& fields = TableIO_->IndexDefs()[static_cast<size_t>(ActiveIndex_)].FieldIdxes;
    const std::vector<TVariant>* values[2] = {&startValues, &endValues};
    try {
        for (int k = 0; k < 2; ++k) {
            // Starting the end key also closes the start key, because StartKey calls CheckBrowse.
            // Shorter value lists are allowed, and a bound without values stays open.
            StartKey(k, true);
            for (size_t i = 0; i < values[k]->size() && i < fields.size(); ++i)
                Fields_[static_cast<size_t>(fields[i])]->SetAsVariant((*values[k])[i]);
        }
    } catch (...) {
        Cancel();
        throw;
    }
    ApplyRange();
}

bool TTinyTable::MasterLinkActive() const {
    return MasterSource_ && MasterSource_->Active() && !MasterFields_.empty();
}

void TTinyTable::LoadMasterKeys() {
    TTinyTable& master = *MasterSource_;
    const std::vector<std::string> names = SplitFields(MasterFields_);
    const auto& fields = TableIO_->IndexDefs()[static_cast<size_t>(ActiveIndex_)].FieldIdxes;
    // Master fields are paired with the index fields by position and not by name, and surplus
    // names on either side are unused.
    const size_t n = std::min(names.size(), fields.size());
    // A master that is inserting counts as having a row even if its list is empty, so details
    // follow the values of the new, unsaved record.
    const bool masterHasRow = master.State_ == TDataSetState::dsInsert ||
                              (master.Pos_ >= 0 && master.Pos_ < int(master.RowList_.size()));
    const TDataSetState keep = State_;
    for (int k = 0; k < 2; ++k) {
        InitRecord(RangeKey_[k]);
        RangeKey_[k].SetAllActive(false);
    }
    try {
        State_ = TDataSetState::dsSetKey;
        for (size_t i = 0; i < n && masterHasRow; ++i) {
            const TVariant v = master.FieldByName(names[i]).AsVariant();
            // Both bounds receive the same value, so the range covers exactly the detail rows
            // whose leading index fields equal the master's.
            for (int k = 0; k < 2; ++k) {
                KeyEditing_ = k;
                Fields_[static_cast<size_t>(fields[i])]->SetAsVariant(v);
            }
        }
    } catch (...) {
        // The state is switched directly, without StartKey, so it has to be restored on both ways
        // out.
        State_ = keep;
        throw;
    }
    State_ = keep;
    RangeKeyCount_[0] = RangeKeyCount_[1] = static_cast<int>(n);
    MasterRange_ = true;
    MasterEmpty_ = !masterHasRow;
}

void TTinyTable::MasterChanged() {
    if (!Active())
        return;
    if (!MasterLinkActive()) {
        MasterDisabled();
        return;
    }
    // Unsaved changes in the detail are posted before its rows are exchanged.
    CheckBrowse();
    if (ActiveIndex_ < 0) {
        // No index to compare on: the link restricts nothing.
        RangeActive_ = MasterRange_ = MasterEmpty_ = false;
        SelectIndex();
    } else {
        LoadMasterKeys();
        ApplyRangeList();
    }
    if (Filtered_)
        ActivateFilter();
    First();
}

void TTinyTable::MasterDisabled() {
    // A range set by hand has MasterRange_ off and is left in place when the link ends.
    if (!Active() || !MasterRange_)
        return;
    CancelRange();
}

void TTinyTable::SetMasterSource(TTinyTable* master) {
    if (master == MasterSource_)
        return;
    // Follows the chain of masters upwards. If A already has B as its master, giving B the master
    // A reaches B again and raises, which prevents endless notifications.
    for (TTinyTable* p = master; p; p = p->MasterSource_)
        if (p == this)
            DatabaseError(msg::CircularDataLink);
    if (MasterSource_)
        std::erase(MasterSource_->Details_, this);
    MasterSource_ = master;
    if (master)
        master->Details_.push_back(this);
    if (Active()) {
        if (MasterLinkActive())
            MasterChanged();
        else
            MasterDisabled();
    }
}

void TTinyTable::SetMasterFields(const std::string& fields) {
    const std::string previous = MasterFields_;
    MasterFields_ = fields;
    try {
        // Names can be checked only while the master is open; otherwise a wrong name shows up when
        // the keys are loaded.
        if (MasterSource_ && MasterSource_->Active())
            for (const std::string& name : SplitFields(fields))
                MasterSource_->FieldByName(name); // "Field '%s' not found"
        if (Active()) {
            if (MasterLinkActive())
                MasterChanged();
            else
                MasterDisabled();
        }
    } catch (...) {
        MasterFields_ = previous;
        throw;
    }
}

std::function<bool(TTinyTable&)>
TTinyTable::FieldsEqual(std::vector<std::pair<std::string, TVariant>> conditions) {
    // The returned filter owns its conditions, so it may outlive the caller's list. Conditions are
    // checked in order, and the first that fails rejects the row.
    return [conditions = std::move(conditions)](TTinyTable& t) {
        for (const auto& [name, value] : conditions) {
            TField& f = t.FieldByName(name);
            bool same = false;
            if (const bool* b = std::get_if<bool>(&value))
                same = f.AsBoolean() == *b;
            else if (const int64_t* i = std::get_if<int64_t>(&value))
                same = f.AsVariant() == TVariant(*i) || f.AsFloat() == double(*i);
            else if (const double* d = std::get_if<double>(&value))
                same = f.AsFloat() == *d;
            else if (const std::string* s = std::get_if<std::string>(&value))
                same = f.AsString() == *s;
            // An empty variant meets none of the branches above, so such a condition never
            // matches.
            if (!same)
                return false;
        }
        return true;
    };
}

} // namespace tavix::tinydb
