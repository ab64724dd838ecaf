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
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

class TTinyTable;
class TTinySession;

// Progress of a long operation in percent.
using TOnProgressEvent = std::function<void(int percent)>;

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
    // Moves the connected file to newName, replacing the file there, and stays
    // connected (and the file locked) under the new name. With claimTarget a
    // file there that another open holds is refused ("... is in use by another
    // program"), and nothing changes.
    void RenameFile(const std::string& newName, bool claimTarget = false);

    // Only databases without encryption are opened, so every password is accepted.
    void SetPassword(const std::string& password);
    bool HasAccess() const { return Access_; }

    bool TableExists(std::string_view tableName) const; // false while disconnected
    std::vector<std::string> GetTableNames() const;     // empty while disconnected

    // A new database file (atomic: written beside, renamed over the name).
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

    // The invariant checker over the connected file (written out first).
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
    void RebuildInto(const std::string& tempName);
    void AfterRollback(uint64_t rollbacksBefore) noexcept;

    TTinySession* Session_ = nullptr;
    std::string FileName_;
    std::string DatabaseName_;
    bool ReadOnly_ = false;
    bool Journal_ = false;
    bool KeepConnection_ = false;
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
    void SetSessionName(const std::string& name);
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
    std::string SessionName_;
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
