#include "tavix/tinydb/Database.h"

#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Table.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::tinydb {

// ---- The session list ----------------------------------------------------------------------

namespace {

// One lock for the session list, session activation and database opening.
std::recursive_mutex& GlobalLock() {
    static std::recursive_mutex m;
    return m;
}

std::vector<TTinySession*>& SessionList() {
    static std::vector<TTinySession*> list;
    return list;
}

std::string UpperName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

} // namespace

TTinySession& DefaultSession() {
    static TTinySession session("Default");
    return session;
}

TTinySession* FindSession(std::string_view name) {
    if (name.empty())
        return &DefaultSession();
    std::lock_guard g(GlobalLock());
    DefaultSession(); // exists before any lookup
    for (TTinySession* s : SessionList())
        if (SameNameAscii(s->SessionName(), name))
            return s;
    return nullptr;
}

TTinySession& GetSession(std::string_view name) {
    TTinySession* s = FindSession(name);
    if (!s)
        DatabaseError(msg::InvalidSessionName, name);
    return *s;
}

TTinySession::TTinySession(const std::string& sessionName) {
    std::lock_guard g(GlobalLock());
    if (!sessionName.empty())
        for (TTinySession* s : SessionList())
            if (SameNameAscii(s->SessionName_, sessionName))
                DatabaseError(msg::DuplicateSessionName, sessionName);
    SessionName_ = sessionName;
    SessionList().push_back(this);
}

TTinySession::~TTinySession() {
    std::lock_guard g(GlobalLock());
    ReleaseAutoNumber();
    try {
        SetActive(false);
    } catch (...) {
    }
    Temporaries_.clear();
    // Components of their own owners leave the session, disconnected.
    for (TTinyDatabase* db : std::vector<TTinyDatabase*>(Databases_)) {
        try {
            db->Close();
        } catch (...) {
        }
        db->Session_ = this == &DefaultSession() ? nullptr : &DefaultSession();
        if (db->Session_)
            db->Session_->Databases_.push_back(db);
    }
    auto& list = SessionList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TTinySession::SetSessionName(const std::string& name) {
    std::lock_guard g(GlobalLock());
    if (AutoSessionName_)
        DatabaseError(msg::AutoSessionNameOn);
    if (Active_)
        DatabaseError(msg::SessionActive);
    if (!name.empty())
        for (TTinySession* s : SessionList())
            if (s != this && SameNameAscii(s->SessionName_, name))
                DatabaseError(msg::DuplicateSessionName, name);
    SessionName_ = name;
}

namespace {
// The automatic-name numbers in use, process-wide.
std::set<int>& AutoNumbers() {
    static std::set<int> numbers;
    return numbers;
}
} // namespace

void TTinySession::ReleaseAutoNumber() {
    if (AutoNumber_ >= 0)
        AutoNumbers().erase(AutoNumber_);
    AutoNumber_ = -1;
}

void TTinySession::ApplyAutoName() {
    ReleaseAutoNumber();
    // The lowest free number whose name no other session carries.
    for (int n = 0;; ++n) {
        if (AutoNumbers().count(n))
            continue;
        std::string name = Name_ + "_" + std::to_string(n + 1);
        bool taken = false;
        for (TTinySession* s : SessionList())
            if (s != this && SameNameAscii(s->SessionName_, name))
                taken = true;
        if (taken)
            continue;
        AutoNumbers().insert(n);
        AutoNumber_ = n;
        SessionName_ = name;
        return;
    }
}

void TTinySession::SetAutoSessionName(bool value) {
    std::lock_guard g(GlobalLock());
    if (value == AutoSessionName_)
        return;
    if (Active_)
        DatabaseError(msg::SessionActive);
    AutoSessionName_ = value;
    if (value)
        ApplyAutoName();
    else
        ReleaseAutoNumber();
}

void TTinySession::SetName(const std::string& componentName) {
    std::lock_guard g(GlobalLock());
    if (AutoSessionName_ && Active_)
        DatabaseError(msg::SessionActive);
    Name_ = componentName;
    // Renaming the component names the session again.
    if (AutoSessionName_)
        ApplyAutoName();
}

void TTinySession::SetActive(bool value) {
    std::lock_guard g(GlobalLock());
    if (value == Active_)
        return;
    if (value) {
        if (OnStartup)
            OnStartup();
        if (SessionName_.empty())
            DatabaseError(msg::SessionNameMissing);
        if (this != &DefaultSession())
            DefaultSession().SetActive(true);
        Active_ = true;
        return;
    }
    Active_ = false;
    // Last first: temporaries are destroyed, the others disconnected.
    for (auto it = Databases_.rbegin(); it != Databases_.rend(); ++it) {
        TTinyDatabase* db = *it;
        if (!db->Temporary_)
            db->Close();
    }
    Temporaries_.clear();
}

TTinyDatabase* TTinySession::FindDatabase(std::string_view name) const {
    for (TTinyDatabase* db : Databases_)
        if (SameNameAscii(db->DatabaseName(), name))
            return db;
    return nullptr;
}

TTinyDatabase& TTinySession::OpenDatabase(const std::string& name, bool countIt) {
    std::lock_guard g(GlobalLock());
    if (!Active_)
        SetActive(true);
    TTinyDatabase* db = FindDatabase(name);
    bool created = false;
    if (!db) {
        auto temp = std::make_unique<TTinyDatabase>(this);
        temp->Temporary_ = true;
        temp->DatabaseName_ = name;
        temp->KeepConnection_ = KeepConnections_;
        db = temp.get();
        Temporaries_.push_back(std::move(temp));
        created = true;
    }
    try {
        db->Open();
    } catch (...) {
        if (created)
            Temporaries_.pop_back();
        throw;
    }
    if (countIt)
        ++db->OpenCount_;
    return *db;
}

void TTinySession::CloseDatabase(TTinyDatabase& database) {
    std::lock_guard g(GlobalLock());
    if (database.OpenCount_ > 0)
        --database.OpenCount_;
    // A component that is disconnecting or going away closes its cursors itself.
    if (database.OpenCount_ > 0 || database.KeepConnection_ || database.Disconnecting_ ||
        database.Destroying_)
        return;
    if (database.Temporary_) {
        for (auto it = Temporaries_.begin(); it != Temporaries_.end(); ++it)
            if (it->get() == &database) {
                Temporaries_.erase(it);
                return;
            }
    }
    database.Close();
}

// ---- The database component ----------------------------------------------------------------

TTinyDatabase::TTinyDatabase(TTinySession* session) {
    std::lock_guard g(GlobalLock());
    Session_ = session ? session : &DefaultSession();
    Session_->Databases_.push_back(this);
}

TTinyDatabase::~TTinyDatabase() {
    Destroying_ = true;
    StopFlushTimer();
    try {
        DoDisconnect();
    } catch (...) {
    }
    std::lock_guard g(GlobalLock());
    if (Session_) {
        auto& v = Session_->Databases_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void TTinyDatabase::CheckInactive() const {
    if (Connected())
        DatabaseError(msg::DatabaseOpen);
}

void TTinyDatabase::SetFileName(const std::string& name) {
    if (name == FileName_)
        return;
    CheckInactive();
    FileName_ = name;
}

void TTinyDatabase::SetDatabaseName(const std::string& name) {
    if (name == DatabaseName_)
        return;
    CheckInactive();
    std::lock_guard g(GlobalLock());
    if (!name.empty()) {
        TTinyDatabase* other = nullptr;
        for (TTinyDatabase* db : Session_->Databases_)
            if (db != this && SameNameAscii(db->DatabaseName_, name))
                other = db;
        if (other) {
            // An idle temporary component of that name gives way; a component
            // that someone else owns, or one in use, keeps its name.
            if (other->OpenCount_ > 0 || !other->Temporary_)
                DatabaseError(msg::DuplicateDatabaseName, name);
            auto& t = Session_->Temporaries_;
            t.erase(std::remove_if(t.begin(), t.end(), [&](auto& p) { return p.get() == other; }),
                    t.end());
        }
    }
    DatabaseName_ = name;
}

void TTinyDatabase::SetReadOnly(bool value) {
    if (value == ReadOnly_)
        return;
    CheckInactive();
    ReadOnly_ = value;
}

namespace {
TLoginDialog& LoginDialogSlot() {
    static TLoginDialog dialog;
    return dialog;
}
} // namespace

void SetLoginDialog(TLoginDialog dialog) {
    LoginDialogSlot() = std::move(dialog);
}

const TLoginDialog& LoginDialog() {
    return LoginDialogSlot();
}

void TTinyDatabase::SetExclusive(bool value) {
    if (value == Exclusive_)
        return;
    CheckInactive();
    Exclusive_ = value;
}

void TTinyDatabase::SetAutoFlush(bool value) {
    if (value == AutoFlush_)
        return;
    AutoFlush_ = value;
    if (value)
        StartFlushTimer();
    else
        StopFlushTimer();
}

void TTinyDatabase::SetAutoFlushInterval(int milliseconds) {
    {
        std::lock_guard g(FlushMutex_);
        AutoFlushInterval_ = std::max(milliseconds, 1);
    }
    // A running timer takes the new interval at once.
    FlushWake_.notify_all();
}

void TTinyDatabase::StartFlushTimer() {
    StopFlushTimer();
    FlushStop_ = false;
    FlushThread_ = std::thread([this] {
        std::unique_lock lock(FlushMutex_);
        while (!FlushStop_) {
            const auto interval = std::chrono::milliseconds(AutoFlushInterval_);
            const auto due = std::chrono::steady_clock::now() + interval;
            // Waits the interval out; a changed interval starts a new wait.
            if (FlushWake_.wait_until(lock, due, [&] {
                    return FlushStop_ || std::chrono::milliseconds(AutoFlushInterval_) != interval;
                }))
                continue;
            if (FileIO_)
                FileIO_->FlushDescriptor();
        }
    });
}

void TTinyDatabase::StopFlushTimer() {
    if (!FlushThread_.joinable())
        return;
    {
        std::lock_guard g(FlushMutex_);
        FlushStop_ = true;
    }
    FlushWake_.notify_all();
    FlushThread_.join();
}

void TTinyDatabase::WireProgress(TTinyDBFileIO& io) {
    io.CompressMgr().OnCompressProgress = [this](int p) {
        if (OnCompressProgress)
            OnCompressProgress(p);
    };
    io.CompressMgr().OnUncompressProgress = [this](int p) {
        if (OnUncompressProgress)
            OnUncompressProgress(p);
    };
    io.EncryptMgr().OnEncryptProgress = [this](int p) {
        if (OnEncryptProgress)
            OnEncryptProgress(p);
    };
    io.EncryptMgr().OnDecryptProgress = [this](int p) {
        if (OnDecryptProgress)
            OnDecryptProgress(p);
    };
}

void TTinyDatabase::SetKeepConnection(bool value) {
    KeepConnection_ = value;
    if (!value && OpenCount_ == 0 && Connected())
        Close();
}

const std::string& TTinyDatabase::SessionName() const {
    return Session_->SessionName();
}

void TTinyDatabase::SetSessionName(const std::string& name) {
    CheckInactive();
    std::lock_guard g(GlobalLock());
    TTinySession& target = GetSession(name);
    if (&target == Session_)
        return;
    if (Temporary_)
        DatabaseError(msg::GeneralError);
    for (TTinyDatabase* db : target.Databases_)
        if (SameNameAscii(db->DatabaseName_, DatabaseName_) && !DatabaseName_.empty())
            DatabaseError(msg::DuplicateDatabaseName, DatabaseName_);
    auto& v = Session_->Databases_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Session_ = &target;
    target.Databases_.push_back(this);
}

void TTinyDatabase::SetConnected(bool value) {
    if (value == Connected())
        return;
    if (value)
        DoConnect();
    else
        DoDisconnect();
}

void TTinyDatabase::DoConnect() {
    if (!Temporary_ && DatabaseName_.empty())
        DatabaseError(msg::DatabaseNameMissing);
    {
        std::lock_guard g(GlobalLock());
        Session_->SetActive(true);
    }
    auto io = std::make_unique<TTinyDBFileIO>();
    io->LockSettings() = {Session_->LockRetryCount(), Session_->LockWaitTime()};
    io->SetJournal(Journal_);
    io->SetHold(Hold_);
    WireProgress(*io);
    io->Open(FileName_.empty() ? DatabaseName_ : FileName_, ReadOnly_, Exclusive_);
    {
        std::lock_guard g(FlushMutex_);
        FileIO_ = std::move(io);
    }
    BatchDepth_ = 0;
    // A file that is not enciphered needs no password; an enciphered one takes a
    // password given earlier (a refused one raises nothing here).
    Access_ = !FileIO_->Encrypted() || (PasswordGiven_ && FileIO_->SetPassword(Password_));
    Tables_.clear();
    for (const std::string& name : FileIO_->GetTableNames()) {
        auto t = std::make_unique<TTinyTableIO>(*FileIO_);
        t->SetTableName(name);
        Tables_.emplace(UpperName(name), std::move(t));
    }
}

void TTinyDatabase::DoDisconnect() {
    Access_ = false;
    if (!FileIO_ || Disconnecting_)
        return;
    Disconnecting_ = true;
    const std::vector<TTinyTable*> attached = DataSets_; // closing detaches them
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        try {
            (*it)->CloseFromDatabase();
        } catch (...) {
        }
    }
    Disconnecting_ = false;
    OpenCount_ = 0;
    std::fill(Password_.begin(), Password_.end(), '\0');
    Password_.clear();
    PasswordGiven_ = false;
    std::exception_ptr failure;
    if (BatchDepth_ > 0) {
        BatchDepth_ = 0;
        if (FileIO_->Journaled() || FileIO_->Holds()) {
            // An unfinished step is undone.
            while (FileIO_->InBatch())
                FileIO_->AbandonBatch();
        } else {
            try {
                FileIO_->EndBatch(false);
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }
    Tables_.clear();
    {
        std::lock_guard g(FlushMutex_);
        FileIO_.reset();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TTinyDatabase::SetPassword(const std::string& password) {
    Password_ = password;
    PasswordGiven_ = true;
    if (Connected())
        Access_ = FileIO_->SetPassword(password);
}

void TTinyDatabase::CheckAccess() {
    if (Access_)
        return;
    if (PasswordGiven_ && Connected()) {
        Access_ = FileIO_->SetPassword(Password_);
    } else if (Connected()) {
        const TLoginDialog& dialog = OnLogin ? OnLogin : LoginDialog();
        if (dialog) {
            std::optional<std::string> answer = dialog(FileIO_->FileName());
            if (!answer)
                throw EAbort();
            SetPassword(*answer);
            std::fill(answer->begin(), answer->end(), '\0');
        }
    }
    if (!Access_)
        DatabaseError(msg::AccessDenied);
}

void TTinyDatabase::CheckCanModify() {
    if (ReadOnly_ || (FileIO_ && FileIO_->IsReadOnly()))
        DatabaseError(msg::ReadOnlyComponent);
}

void TTinyDatabase::Maintenance() {
    Open();
    CheckAccess();
    CheckCanModify();
}

bool TTinyDatabase::TableExists(std::string_view tableName) const {
    return Connected() && Tables_.count(UpperName(tableName)) > 0;
}

std::vector<std::string> TTinyDatabase::GetTableNames() const {
    if (!Connected())
        return {};
    return FileIO_->GetTableNames();
}

void TTinyDatabase::SetJournal(bool value) {
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    Journal_ = value;
    if (FileIO_)
        FileIO_->SetJournal(value);
}

void TTinyDatabase::SetHold(bool value) {
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    if (FileIO_)
        FileIO_->SetHold(value);
    Hold_ = value;
}

void TTinyDatabase::WriteImage(const std::string& targetName) {
    if (!Connected())
        DatabaseError(msg::ClosedDatabase);
    for (TTinyTable* t : DataSets_)
        if (t->Active())
            t->CheckBrowse(); // pending edits are posted first
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    FileIO_->WriteImage(targetName);
}

void TTinyDatabase::HoldImageOf(const std::string& imageName) {
    if (!Connected())
        DatabaseError(msg::ClosedDatabase);
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    std::ifstream in(imageName, std::ios::binary);
    if (!in)
        DatabaseError(msg::CannotOpenFile, imageName);
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad())
        DatabaseError(msg::CannotOpenFile, imageName);
    const std::vector<TTinyTable*> attached = DataSets_;
    for (auto it = attached.rbegin(); it != attached.rend(); ++it)
        if ((*it)->Active())
            (*it)->Close();
    FileIO_->HoldImage(image, imageName);
    ReloadTables();
}

void TTinyDatabase::RenameFile(const std::string& newName, bool claimTarget) {
    Maintenance();
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    const std::string old = FileIO_->FileName();
    for (TTinyDatabase* db : Session_->Databases_)
        if (db != this && SameNameAscii(db->DatabaseName_, newName))
            DatabaseError(msg::DuplicateDatabaseName, newName);
    FileIO_->Rename(newName, claimTarget);
    if (FileName_ == old || FileName_.empty())
        FileName_ = newName;
    if (DatabaseName_ == old)
        DatabaseName_ = newName;
}

bool TTinyDatabase::IsInUse(const std::string& fileName) {
    return TTinyDBFileIO::IsLockedByOther(fileName);
}

void TTinyDatabase::CreateDatabase(const std::string& fileName, const TCreateOptions& options) {
    TTinyDBFileIO::CreateDatabase(fileName, options);
}

bool TTinyDatabase::IsDatabaseFile(const std::string& fileName) {
    return TTinyDBFileIO::IsTinyDBFile(fileName);
}

TTinyDBFileIO& TTinyDatabase::FileIO() {
    if (!FileIO_)
        DatabaseError(msg::ClosedDatabase);
    return *FileIO_;
}

TTinyTableIO& TTinyDatabase::TableIO(std::string_view tableName) {
    auto it = Tables_.find(UpperName(tableName));
    if (!Connected() || it == Tables_.end())
        DatabaseError(msg::TableNotFound, tableName);
    return *it->second;
}

void TTinyDatabase::CreateTable(const std::string& tableName,
                                const std::vector<TFieldItem>& fields) {
    Maintenance();
    FileIO_->CreateTable(tableName, fields);
    auto t = std::make_unique<TTinyTableIO>(*FileIO_);
    t->SetTableName(tableName);
    Tables_[UpperName(tableName)] = std::move(t);
}

void TTinyDatabase::DeleteTable(const std::string& tableName) {
    Maintenance();
    // Cursors on the table close first: their table object goes with it.
    const std::vector<TTinyTable*> attached = DataSets_;
    for (auto it = attached.rbegin(); it != attached.rend(); ++it)
        if ((*it)->Active() && SameNameAscii((*it)->TableName(), tableName))
            (*it)->Close();
    FileIO_->DeleteTable(tableName);
    Tables_.erase(UpperName(tableName));
}

void TTinyDatabase::CreateIndex(const std::string& tableName, const std::string& indexName,
                                TTDIndexOptions options,
                                const std::vector<std::string>& fieldNames) {
    Maintenance();
    FileIO_->CreateIndex(tableName, indexName, options, fieldNames);
}

void TTinyDatabase::SetComments(const std::string& text) {
    Maintenance();
    FileIO_->SetComments(text);
}

std::string TTinyDatabase::GetComments() {
    Open();
    CheckAccess();
    return FileIO_->GetComments();
}

void TTinyDatabase::SetExtData(const void* data, size_t count) {
    Maintenance();
    FileIO_->SetExtData(data, count);
}

std::array<uint8_t, kExtDataSize> TTinyDatabase::GetExtData() {
    Open();
    CheckAccess();
    return FileIO_->GetExtData();
}

void TTinyDatabase::BeginBatch() {
    FileIO().BeginBatch();
    ++BatchDepth_;
}

void TTinyDatabase::EndBatch(bool flush) {
    if (BatchDepth_ == 0)
        return;
    --BatchDepth_;
    const uint64_t before = FileIO().Rollbacks();
    try {
        FileIO_->EndBatch(flush);
    } catch (...) {
        AfterRollback(before);
        throw;
    }
}

void TTinyDatabase::AbandonBatch() noexcept {
    if (BatchDepth_ == 0 || !FileIO_)
        return;
    --BatchDepth_;
    const uint64_t before = FileIO_->Rollbacks();
    FileIO_->AbandonBatch();
    AfterRollback(before);
}

void TTinyDatabase::AfterRollback(uint64_t rollbacksBefore) noexcept {
    if (!FileIO_ || FileIO_->Rollbacks() == rollbacksBefore)
        return;
    // The file is as it was before the step: nothing may go on from what the
    // step left in memory.
    const std::vector<TTinyTable*> attached = DataSets_;
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        try {
            if ((*it)->Active())
                (*it)->Close();
        } catch (...) {
        }
    }
    // A cursor closing may have ended the connection.
    if (!Connected()) {
        Tables_.clear();
        return;
    }
    try {
        ReloadTables();
    } catch (...) {
        Tables_.clear();
    }
}

void TTinyDatabase::Flush() {
    FileIO().Flush();
}

TCheckReport TTinyDatabase::Check() {
    if (FileIO().Holds()) {
        // The database as it reads, with what hold mode holds.
        std::vector<uint8_t> image(static_cast<size_t>(FileIO_->FileSize()));
        FileIO_->ReadBytes(0, image.data(), image.size());
        return CheckDatabaseImage(image);
    }
    FileIO().WriteBack();
    return CheckDatabaseFile(FileIO_->FileName());
}

void TTinyDatabase::AddDataSet(TTinyTable* table) {
    if (std::find(DataSets_.begin(), DataSets_.end(), table) == DataSets_.end())
        DataSets_.push_back(table);
}

void TTinyDatabase::RemoveDataSet(TTinyTable* table) {
    DataSets_.erase(std::remove(DataSets_.begin(), DataSets_.end(), table), DataSets_.end());
}

void TTinyDatabase::ReloadTables() {
    Tables_.clear();
    for (const std::string& name : FileIO_->GetTableNames()) {
        auto t = std::make_unique<TTinyTableIO>(*FileIO_);
        t->SetTableName(name);
        Tables_.emplace(UpperName(name), std::move(t));
    }
}

// ---- Compaction ----------------------------------------------------------------------------

namespace {

void FsyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        DatabaseError(msg::CompactFailed, path);
    int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        DatabaseError(msg::CompactFailed, path);
}

} // namespace

void TTinyDatabase::RebuildInto(const std::string& tempName, const TCreateOptions* settings) {
    TTinyDBFileIO out;
    if (!settings) {
        TTinyDBFileIO::CreateDatabase(tempName);
        // The options block (digest, flags, modules, filler), the comment and the
        // free data come over byte for byte; the file is then opened afresh so
        // that it reads its options and selects its modules.
        std::vector<uint8_t> head(static_cast<size_t>(kTableTabOffset - kCommentsOffset));
        FileIO_->ReadBytes(kCommentsOffset, head.data(), head.size());
        {
            TTinyDBFileIO raw;
            raw.Open(tempName);
            raw.WriteBytes(kCommentsOffset, head.data(), head.size());
            raw.Flush();
        }
        out.Open(tempName);
        if (!out.SetPassword(Password_))
            DatabaseError(msg::AccessDenied);
    } else {
        // New settings: a new options block; the comment (read with the old key)
        // and the free data are carried into it.
        TTinyDBFileIO::CreateDatabase(tempName, *settings);
        out.Open(tempName);
        if (!out.SetPassword(settings->Password))
            DatabaseError(msg::AccessDenied);
        out.SetComments(FileIO_->GetComments());
        auto ext = FileIO_->GetExtData();
        out.SetExtData(ext.data(), ext.size());
    }
    WireProgress(out);
    const std::vector<std::string> names = FileIO_->GetTableNames();
    std::vector<TTinyTableIO*> sources;
    for (const std::string& name : names) {
        TTinyTableIO& src = TableIO(name);
        src.Open();
        sources.push_back(&src);
    }
    struct TCloser {
        std::vector<TTinyTableIO*>& v;
        ~TCloser() {
            for (auto* t : v)
                t->Close();
        }
    } closer{sources};

    // Structure first: tables, then their indexes (an autoincrement field's
    // index comes back with its table).
    for (TTinyTableIO* src : sources) {
        std::vector<TFieldItem> items;
        for (const auto& d : src->FieldDefs())
            items.push_back({d.Name, d.DataType, IsTextFieldType(d.DataType) ? d.Size : 0, 0});
        out.CreateTable(src->TableName(), items);
        for (const auto& ix : src->IndexDefs()) {
            if (ix.FieldIdxes.empty() ||
                src->FieldDefs()[static_cast<size_t>(ix.FieldIdxes[0])].DataType == ftAutoInc)
                continue;
            std::vector<std::string> fields;
            for (int32_t f : ix.FieldIdxes)
                fields.push_back(src->FieldDefs()[static_cast<size_t>(f)].Name);
            out.CreateIndex(src->TableName(), ix.Name, ix.Options, fields);
        }
    }

    // Rows, in primary-index order where there is one.
    int64_t total = 0, done = 0;
    for (TTinyTableIO* src : sources)
        total += src->RecordCount();
    out.BeginBatch();
    for (TTinyTableIO* src : sources) {
        TTinyTableIO dst(out);
        dst.SetTableName(src->TableName());
        dst.Open();
        const int list = src->PrimaryIndexNo() + 1;
        TFieldBuffers b = src->MakeFieldBuffers();
        const int n = static_cast<int>(src->List(list).size());
        dst.AppendRecords(b, n, [&](int p) {
            ++done;
            if (OnOperationProgress)
                OnOperationProgress(static_cast<int>(std::lround(100.0 * double(done) / total)));
            src->ReadRecord(b, list, p);
        });
        // The autoincrement counter goes on from where it was.
        if (dst.Header().AutoIncCounter < src->Header().AutoIncCounter) {
            int t = out.TableIndexOf(src->TableName());
            TTableHeader h = out.ReadTableHeader(t);
            h.AutoIncCounter = src->Header().AutoIncCounter;
            out.WriteTableHeader(t, h);
        }
        dst.Close();
    }
    out.EndBatch(true);
    out.Close();
}

void TTinyDatabase::Compact() {
    Recompact(nullptr);
}

void TTinyDatabase::Rebuild(const TCreateOptions& settings, const std::string& oldPassword) {
    Maintenance();
    if (FileIO_->Encrypted() && !FileIO_->SetPassword(oldPassword))
        DatabaseError(msg::AccessDenied);
    TCreateOptions chosen = settings;
    if (chosen.Encrypt && IndexOfEncryptAlgo(chosen.EncryptAlgoName) < 0)
        chosen.EncryptAlgoName = "Blowfish";
    Recompact(&chosen);
    std::fill(Password_.begin(), Password_.end(), '\0');
    Password_ = settings.Password;
    PasswordGiven_ = true;
}

void TTinyDatabase::Recompact(const TCreateOptions* settings) {
    Maintenance();
    for (TTinyTable* t : DataSets_)
        if (t->Active())
            t->CheckBrowse(); // pending edits are posted first
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    namespace fs = std::filesystem;
    const std::string fileName = FileIO_->FileName();
    if (FileIO_->Medium() != TTinyDBMediumType::mtDisk || FileIO_->Holds())
        DatabaseError(msg::GeneralError);
    FileIO_->Flush();

    fs::path target(fileName);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (dir / ("." + target.filename().string() + ".compact.XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw EDatabaseError(FormatMessage(msg::CompactFailed, fileName) + ": " +
                             std::strerror(errno));
    ::close(fd);
    const std::string tempName = tmpl;
    std::unique_ptr<TTinyDBFileIO> fresh;
    try {
        RebuildInto(tempName, settings);
        // The new file must be sound before it replaces the old one.
        TCheckReport report = CheckDatabaseFile(tempName);
        if (!report.Ok())
            throw EDatabaseError(FormatMessage(msg::CompactFailed, fileName) + ": " +
                                 report.Text());
        struct stat st {};
        if (::stat(fileName.c_str(), &st) == 0)
            ::chmod(tempName.c_str(), st.st_mode & 07777);
        FsyncFile(tempName);
        // The new file is open, and so locked, before it takes the name: no
        // other open can come between the old file and the new one.
        fresh = std::make_unique<TTinyDBFileIO>();
        fresh->LockSettings() = FileIO_->LockSettings();
        fresh->SetJournal(Journal_);
        WireProgress(*fresh);
        fresh->Open(tempName, ReadOnly_, Exclusive_);
        if (!fresh->SetPassword(settings ? settings->Password : Password_))
            DatabaseError(msg::AccessDenied);
        fresh->Rename(fileName);
    } catch (...) {
        fresh.reset();
        ::unlink(tempName.c_str());
        throw;
    }

    // Every table object and cursor reloads from the new file.
    std::vector<std::pair<TTinyTable*, int>> open;
    for (TTinyTable* t : DataSets_)
        if (t->Active())
            open.emplace_back(t, t->RecNo());
    for (TTinyTable* t : DataSets_)
        if (t->Active())
            t->TableIO_ = nullptr; // the old table objects go
    Tables_.clear();
    FileIO_->Close();
    {
        std::lock_guard g(FlushMutex_);
        FileIO_ = std::move(fresh);
    }
    try {
        ReloadTables();
        for (auto& [t, recNo] : open) {
            t->TableIO_ = &TableIO(t->TableName());
            t->TableIO_->Open();
            t->Refresh();
            t->SetRecNo(recNo);
        }
    } catch (...) {
        // The new file is in place; without it open, nothing may point at the old one.
        for (auto& [t, recNo] : open)
            t->TableIO_ = nullptr;
        FileIO_->Close();
        DoDisconnect();
        throw;
    }
}

} // namespace tavix::tinydb
