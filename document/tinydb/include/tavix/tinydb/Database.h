#pragma once
// The database component and the sessions. A TTinyDatabase names one database
// file, connects to it (one TTinyDBFileIO), keeps one table object per table
// and the cursors attached to it, and carries out the maintenance operations:
// creating and dropping tables and indexes, comments, free data, compaction.
// A TTinySession groups components by name, so that a cursor finds its database
// by DatabaseName; the default session ("Default") always exists and a cursor
// whose database has no component gets a temporary one from its session.
//
// Compaction is atomic: the new file is written beside the old one, flushed and
// renamed over it; on any failure the old file stays as it was. The database
// stays locked throughout: the new file is opened (and so locked) before it
// takes the old one's name.
//
// In journal mode (SetJournal) every write operation and every batch is one
// atomic step of the file (FileIO.h, Journal.h).

#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/FileIO.h"
#include "tavix/tinydb/TableIO.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavix::tinydb {

class TTinyTable;
class TTinySession;

// Progress of a long operation in percent.
using TOnProgressEvent = std::function<void(int percent)>;

// The password dialog of an enciphered database: given the database's file
// name, the password typed, or nothing when the user cancels. The engine holds
// no window of its own; the program installs its dialog (SetLoginDialog).
using TLoginDialog = std::function<std::optional<std::string>(const std::string& databaseName)>;
void SetLoginDialog(TLoginDialog dialog);
const TLoginDialog& LoginDialog();

class TTinyDatabase {
public:
    // Joins the session (the default session when none is given).
    explicit TTinyDatabase(TTinySession* session = nullptr);
    ~TTinyDatabase();
    TTinyDatabase(const TTinyDatabase&) = delete;
    TTinyDatabase& operator=(const TTinyDatabase&) = delete;

    // Properties; those that name the file may change only while disconnected
    // ("Cannot perform this operation on an open database").
    const std::string& FileName() const { return FileName_; }
    void SetFileName(const std::string& name);
    const std::string& DatabaseName() const { return DatabaseName_; }
    void SetDatabaseName(const std::string& name);
    bool ReadOnly() const { return ReadOnly_; }
    void SetReadOnly(bool value);
    bool KeepConnection() const { return KeepConnection_; }
    void SetKeepConnection(bool value);
    // Open the file without sharing: no other open, not even a reader's, while
    // connected. Changes only while disconnected.
    bool Exclusive() const { return Exclusive_; }
    void SetExclusive(bool value);
    // A flush of the file to the disk every AutoFlushInterval milliseconds while
    // connected (default off, 60,000 ms), on a timer thread of the component.
    bool AutoFlush() const { return AutoFlush_; }
    void SetAutoFlush(bool value);
    int AutoFlushInterval() const { return AutoFlushInterval_; }
    void SetAutoFlushInterval(int milliseconds);
    const std::string& SessionName() const;
    void SetSessionName(const std::string& name);
    TTinySession& Session() const { return *Session_; }
    bool Temporary() const { return Temporary_; }

    bool Connected() const { return FileIO_ && FileIO_->IsOpen(); }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // Journal mode of the connection (kept across connects); switched only
    // outside batches.
    void SetJournal(bool on);
    bool Journal() const { return Journal_; }
    // Hold mode of the connection (kept across connects; FileIO.h): every write
    // stays in memory and the file is never written, until WriteImage puts the
    // database as it reads into another file. Compaction is refused while
    // connected in hold mode (it would replace the file).
    void SetHold(bool on);
    bool Hold() const { return Hold_; }
    // The write operations and batches with writes held since the connect.
    uint64_t HeldSteps() const { return Connected() ? FileIO_->HeldSteps() : 0; }
    // The size in bytes of the database as it reads now, held writes included.
    int64_t ImageSize() const { return Connected() ? FileIO_->FileSize() : 0; }
    void WriteImage(const std::string& targetName);
    // Hold mode: the connected database reads as the database in the file
    // imageName from now on (held in memory; the connected file is not
    // written). A file that is no sound database is refused and nothing
    // changes. The cursors are closed and the tables read again.
    void HoldImageOf(const std::string& imageName);
    // Moves the connected file to newName, replacing the file there, and stays
    // connected (and the file locked) under the new name. With claimTarget a
    // file there that another open holds is refused ("... is in use by another
    // program"), and nothing changes.
    void RenameFile(const std::string& newName, bool claimTarget = false);

    // Keeps the password for this connection (forgotten at disconnect); when
    // connected, access follows the file's check of it. A file that is not
    // enciphered accepts any password. A cursor or a maintenance operation
    // without access gives a password given earlier another check, then asks
    // the login dialog (OnLogin, else the program's): Cancel ends the operation
    // with EAbort, a wrong password with "Access denied".
    void SetPassword(const std::string& password);
    bool HasAccess() const { return Access_; }
    TLoginDialog OnLogin;

    bool TableExists(std::string_view tableName) const; // false while disconnected
    std::vector<std::string> GetTableNames() const;     // empty while disconnected

    // A new database file (atomic: written beside, renamed over the name), with
    // the compression and encryption of the options.
    static void CreateDatabase(const std::string& fileName, const TCreateOptions& options = {});
    // The first bytes read "TinyDB"; never raises.
    static bool IsDatabaseFile(const std::string& fileName);
    // Another open (of this process or another) holds the file; never raises.
    static bool IsInUse(const std::string& fileName);

    // Maintenance operations: connect when needed, check access and that the
    // database may be modified, then the file layer's operation. Errors raise.
    void CreateTable(const std::string& tableName, const std::vector<TFieldItem>& fields);
    void DeleteTable(const std::string& tableName);
    void CreateIndex(const std::string& tableName, const std::string& indexName,
                     TTDIndexOptions options, const std::vector<std::string>& fieldNames);
    void SetComments(const std::string& text);
    std::string GetComments();
    void SetExtData(const void* data, size_t count);
    std::array<uint8_t, kExtDataSize> GetExtData();
    // Rewrites the file without deleted rows and abandoned areas, every table's
    // rows in primary-index order (insertion order without one).
    void Compact();
    // Compaction into new settings: compression, cipher and password change
    // (settings.Password is the new password; oldPassword must be the file's).
    // Atomic as Compact. An encryption module name this build does not know
    // becomes "Blowfish".
    void Rebuild(const TCreateOptions& settings, const std::string& oldPassword);

    // The invariant checker over the connected file (written out first; in hold
    // mode over the database as it reads, with what is held).
    TCheckReport Check();

    // Batch writing: between BeginBatch and EndBatch (nestable) writes gather in
    // memory and reach the file at the end, in large pieces; the operation lock
    // is held throughout. EndBatch with flush also forces the file to the disk.
    // AbandonBatch ends a batch that an error leaves (journal mode: the step is
    // undone); it never raises. After an undone step the cursors are closed and
    // the tables read again.
    void BeginBatch();
    void EndBatch(bool flush = false);
    void AbandonBatch() noexcept;
    // Forces written data to the disk.
    void Flush();

    TOnProgressEvent OnOperationProgress; // the rows copied by Compact
    // Progress of the modules' work on blobs (set before connecting).
    TOnProgressEvent OnCompressProgress;
    TOnProgressEvent OnUncompressProgress;
    TOnProgressEvent OnEncryptProgress;
    TOnProgressEvent OnDecryptProgress;

    // For the cursor and the layers above.
    TTinyDBFileIO& FileIO();
    // The table object of that name (letter case ignored); raises "Table '%s' not found".
    TTinyTableIO& TableIO(std::string_view tableName);
    int DataSetCount() const { return static_cast<int>(DataSets_.size()); }
    TTinyTable* DataSets(int i) const { return DataSets_.at(static_cast<size_t>(i)); }
    int OpenDataSetCount() const { return OpenCount_; }

private:
    friend class TTinySession;
    friend class TTinyTable;
    void DoConnect();
    void DoDisconnect();
    void CheckAccess();
    void CheckCanModify();
    void Maintenance();
    void CheckInactive() const;
    void ReloadTables();
    void AddDataSet(TTinyTable* table);
    void RemoveDataSet(TTinyTable* table);
    void RebuildInto(const std::string& tempName, const TCreateOptions* settings);
    void Recompact(const TCreateOptions* settings);
    void WireProgress(TTinyDBFileIO& io);
    void StartFlushTimer();
    void StopFlushTimer();
    void AfterRollback(uint64_t rollbacksBefore) noexcept;

    TTinySession* Session_ = nullptr;
    std::string FileName_;
    std::string DatabaseName_;
    bool ReadOnly_ = false;
    bool Journal_ = false;
    bool Hold_ = false;
    bool KeepConnection_ = false;
    bool Exclusive_ = false;
    bool AutoFlush_ = false;
    int AutoFlushInterval_ = 60000;
    bool Temporary_ = false;
    bool Access_ = false;
    std::string Password_;
    bool PasswordGiven_ = false;
    int OpenCount_ = 0; // cursors opened through the session and not yet closed
    int BatchDepth_ = 0;
    bool Disconnecting_ = false;
    bool Destroying_ = false;
    std::unique_ptr<TTinyDBFileIO> FileIO_;
    std::map<std::string, std::unique_ptr<TTinyTableIO>> Tables_; // by upper-cased name
    // The flush timer: a thread that waits out the interval and syncs the
    // connected file's descriptor. FlushMutex_ guards FileIO_ against it.
    std::thread FlushThread_;
    std::mutex FlushMutex_;
    std::condition_variable FlushWake_;
    bool FlushStop_ = false;
    std::vector<TTinyTable*> DataSets_;
};

// A batch over a scope. Commit ends it and raises when the gathered writes
// cannot reach the file; a scope left without Commit (an exception on its way)
// abandons the batch quietly (AbandonBatch), so the first error is the one that
// travels.
class TBatchScope {
public:
    explicit TBatchScope(TTinyDatabase& database) : Database_(database) { Database_.BeginBatch(); }
    ~TBatchScope() {
        if (!Ended_)
            Database_.AbandonBatch();
    }
    TBatchScope(const TBatchScope&) = delete;
    TBatchScope& operator=(const TBatchScope&) = delete;

    void Commit(bool flush = false) {
        Ended_ = true;
        Database_.EndBatch(flush);
    }

private:
    TTinyDatabase& Database_;
    bool Ended_ = false;
};

class TTinySession {
public:
    // Registers the session in the process-wide list ("Duplicate session name '%s'").
    explicit TTinySession(const std::string& sessionName = "");
    ~TTinySession();
    TTinySession(const TTinySession&) = delete;
    TTinySession& operator=(const TTinySession&) = delete;

    const std::string& SessionName() const { return SessionName_; }
    // "Cannot modify SessionName while AutoSessionName is enabled" while the
    // session names itself.
    void SetSessionName(const std::string& name);
    // The session component's own name (the base of its automatic name).
    const std::string& Name() const { return Name_; }
    void SetName(const std::string& componentName);
    // The session names itself "<Name>_<n>" with the lowest free number n (from
    // 1), its databases following it; only while inactive. Off releases the
    // number and keeps the name.
    bool AutoSessionName() const { return AutoSessionName_; }
    void SetAutoSessionName(bool value);
    bool Active() const { return Active_; }
    void SetActive(bool value);
    bool KeepConnections() const { return KeepConnections_; }
    void SetKeepConnections(bool value) { KeepConnections_ = value; }
    // Lock retries of the files opened in this session (negative values become 0).
    int32_t LockRetryCount() const { return LockRetryCount_; }
    void SetLockRetryCount(int32_t value) { LockRetryCount_ = value < 0 ? 0 : value; }
    int32_t LockWaitTime() const { return LockWaitTime_; }
    void SetLockWaitTime(int32_t value) { LockWaitTime_ = value < 0 ? 0 : value; }
    std::function<void()> OnStartup;

    // The first component whose DatabaseName equals the name (case ignored).
    TTinyDatabase* FindDatabase(std::string_view name) const;
    // The component of that name, or a temporary one the session creates and
    // owns; connects it and, when asked, counts one more open cursor.
    TTinyDatabase& OpenDatabase(const std::string& name, bool countIt);
    // One cursor fewer; at none, without KeepConnection, a temporary component is
    // destroyed and any other disconnected.
    void CloseDatabase(TTinyDatabase& database);
    const std::vector<TTinyDatabase*>& Databases() const { return Databases_; }

private:
    friend class TTinyDatabase;
    void ApplyAutoName();
    void ReleaseAutoNumber();
    std::string SessionName_;
    std::string Name_ = "TinySession";
    bool AutoSessionName_ = false;
    int AutoNumber_ = -1;
    bool Active_ = false;
    bool KeepConnections_ = false;
    int32_t LockRetryCount_ = 20;
    int32_t LockWaitTime_ = 100;
    std::vector<TTinyDatabase*> Databases_;
    std::vector<std::unique_ptr<TTinyDatabase>> Temporaries_;
};

// The process-wide default session, "Default".
TTinySession& DefaultSession();
// An empty name gives the default session; nullptr when no session has the name.
TTinySession* FindSession(std::string_view name);
// As FindSession; an unknown name raises "Invalid session name %s".
TTinySession& GetSession(std::string_view name);

} // namespace tavix::tinydb
