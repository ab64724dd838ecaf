#pragma once
// The file-level layer of the engine: one object per open database. Opens and
// checks the file, holds the write lock, creates databases, tables and indexes,
// drops tables, reads the directory and the table headers and record/index tabs,
// keeps the comment and the free data block. Every failure raises EDatabaseError.
//
// A file is checked completely when it is opened: the directory, every table
// header, every record-tab and index-tab chain and every live record's data area
// are checked against the file size and the format's limits, so the layers above
// never read outside the file. Blob descriptors are checked when a blob is read or
// rewritten.
//
// Compression and encryption (Algo.h): a file's options name its modules, which
// are selected when it is opened ("... algorithm module '%s' not found" for a
// name this build does not know). An enciphered file opens without its key:
// reading or writing an enciphered value raises "Access denied" until
// SetPassword has been given the password whose digest the file holds.
//
// A writable open holds an exclusive lock on the file for as long as it is open:
// a second writer (or reader) is refused with "... is in use by another program".
// A read-only open holds a shared lock. Structural and record operations also take
// the one-byte operation lock at offset 1 with the session's retry settings.
//
// In journal mode (SetJournal) every write operation, and every batch as a whole,
// is one atomic step (Journal.h): a crash, a kill or a failed write in the middle
// leaves the file as it was before the step. A step that raises is undone. Every
// open first gives back a step that an earlier writer left unfinished.

#include "tavix/tinydb/Algo.h"
#include "tavix/tinydb/Fields.h"
#include "tavix/tinydb/Format.h"
#include "tavix/tinydb/Stream.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::tinydb {

enum class TTinyDBMediumType { mtDisk, mtMemory };

// Lock attempts of the operation lock (the session's defaults: 20 retries 100 ms
// apart, about 2 s; a retry count of 0 waits at most about a minute).
struct TLockSettings {
    int32_t LockRetryCount = 20;
    int32_t LockWaitTime = 100; // milliseconds
};

// What a new database carries.
struct TCreateOptions {
    std::string Password; // only its digest is stored (and the key derived from it)
    bool CRC32 = false;   // verify every blob write by reading it back
    bool CompressBlob = false;
    int CompressLevel = 0; // stored, not handed to the module
    std::string CompressAlgoName = "ZLIB";
    bool Encrypt = false;
    std::string EncryptAlgoName = "Blowfish";
};

// Databases held in memory, registered under the numbers their names spell: the
// name ":1F" selects number 0x1F. The registry shares the bytes with every open
// database on them; registering a number again replaces its bytes (an open
// database keeps the ones it has).
void RegisterMemoryDatabase(uint64_t number, std::shared_ptr<std::vector<uint8_t>> bytes);
void UnregisterMemoryDatabase(uint64_t number);
// The bytes registered under the number; none when nothing is.
std::shared_ptr<std::vector<uint8_t>> RegisteredMemoryDatabase(uint64_t number);

class TTinyDBFileIO {
public:
    static constexpr int64_t kOperationLockByte = 1;
    static constexpr int64_t kOpenLockByte = 0;

    TTinyDBFileIO() = default;
    ~TTinyDBFileIO();
    TTinyDBFileIO(const TTinyDBFileIO&) = delete;
    TTinyDBFileIO& operator=(const TTinyDBFileIO&) = delete;

    // Opens a disk database (nothing happens when one is open already). With
    // exclusive, a read-only open also keeps every other open out (a writable
    // open always does).
    void Open(const std::string& fileName, bool readOnly = false, bool exclusive = false);
    // Opens a database of the medium: a disk file as Open above, or the memory
    // database registered under the number a name ":hex" spells. A memory name of
    // another form, or one whose number has nothing registered, raises "Invalid
    // database name"; the bytes must begin with the signature and pass the version
    // check, as a file's.
    void Open(const std::string& name, TTinyDBMediumType medium, bool readOnly = false,
              bool exclusive = false);
    // Opens a database held in memory under a display name.
    void OpenMemory(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes,
                    bool readOnly = false);
    void Close();
    bool IsOpen() const { return Stream_ != nullptr; }
    bool IsReadOnly() const { return ReadOnly_; }
    const std::string& FileName() const { return FileName_; }
    TTinyDBMediumType Medium() const { return Medium_; }
    void Flush();
    bool IsFlushed() const;

    TLockSettings& LockSettings() { return LockSettings_; }
    void Lock();
    void Unlock();

    // Batch writing (nestable): the operation lock is held and writes gather in
    // memory until the outermost EndBatch, which writes them out (and with flush
    // forces them to the disk). Outside a batch every write reaches the file at once.
    // In journal mode the outermost EndBatch ends the step (always to the disk).
    void BeginBatch();
    void EndBatch(bool flush = false);
    // Ends a batch that an error leaves: in journal mode the whole step is undone
    // when this is the outermost batch, and marked failed (to be undone at its
    // end) when it is not; otherwise as EndBatch. Never raises.
    void AbandonBatch() noexcept;
    bool InBatch() const { return BatchDepth_ > 0; }
    // Writes out what a batch has gathered so far.
    void WriteBack();

    // Journal mode of a writable disk file; switched only outside batches.
    void SetJournal(bool on);
    bool Journaled() const { return Journal_; }
    // Hold mode of a writable disk file (Stream.h): every write stays in memory,
    // each write operation and batch a step that an error undoes, and the file
    // is never written; WriteImage saves the database as it reads. Switched
    // only outside batches; kept across opens; switching it off with writes
    // held raises "General error". Hold mode takes the place of journal mode.
    void SetHold(bool on);
    bool Holds() const { return Stream_ && Stream_->Holds(); }
    // The write operations and batches with writes held since the open.
    uint64_t HeldSteps() const { return Stream_ ? Stream_->HeldSteps() : 0; }
    // Writes the database as it reads now (with what hold mode holds) into a
    // new file targetName (replacing one there), forced to the disk; outside
    // batches. Raises "Cannot write file ..." when it cannot.
    void WriteImage(const std::string& targetName);
    // Hold mode: the database reads as image from now on (a database of the
    // same file: the bytes another file of it holds, such as WriteImage wrote),
    // held in memory; the file is not written. An image that is no sound
    // database is refused ("Database file '<name>' is damaged: ...") and nothing
    // changes. Outside batches.
    void HoldImage(const std::vector<uint8_t>& image, const std::string& imageName);
    // Counts the steps undone, so that the layers above know to read the
    // directory and their tables again.
    uint64_t Rollbacks() const { return Rollbacks_; }
    // One write operation: in journal mode a batch of its own, else the
    // operation lock (see TWriteScope).
    void BeginWrite();
    void EndWrite();
    void AbandonWrite() noexcept;

    // Moves the open file to newName, replacing any file there, and keeps it open
    // and locked under the new name (outside batches only); the folder is
    // flushed. With claimTarget, a file at newName that another open holds is
    // refused ("... is in use by another program") and one that none holds is
    // locked until it is replaced.
    void Rename(const std::string& newName, bool claimTarget = false);
    // Another open file description (of this process or another) holds the file.
    static bool IsLockedByOther(const std::string& fileName);

    // Writes a new database file: atomically (a new file beside it, flushed, then
    // renamed over the name), refused when the name is open as a database by
    // another writer. Raises on failure.
    static void CreateDatabase(const std::string& fileName, const TCreateOptions& options = {});
    // A new database of the medium: a disk file as above, or the bytes of the
    // memory database a name ":hex" selects (registered; "Invalid database name"
    // otherwise) replaced by a new empty database. Raises on failure.
    static void CreateDatabase(const std::string& name, TTinyDBMediumType medium,
                               const TCreateOptions& options = {});
    // The bytes of a new empty database (3,821 bytes).
    static std::vector<uint8_t> NewDatabaseImage(const TCreateOptions& options = {});
    // The first 7 bytes read as "TinyDB"; never raises.
    static bool IsTinyDBFile(const std::string& fileName);
    static bool IsTinyDBImage(const uint8_t* bytes, size_t size);
    // The version acceptance rule; raises its two messages.
    static void CheckVersion(const std::string& fileName);
    static void CheckVersionText(std::string_view version);

    // Structural operations (names UTF-8).
    void CreateTable(const std::string& tableName, const std::vector<TFieldItem>& fields);
    void DeleteTable(const std::string& tableName);
    void CreateIndex(const std::string& tableName, const std::string& indexName,
                     TTDIndexOptions options, const std::vector<std::string>& fieldNames);

    // True for a database that is not enciphered; for an enciphered one true
    // exactly when the password's digest is the one stored, and the modules are
    // then keyed with it. False when no database is open.
    bool SetPassword(const std::string& password);
    bool Encrypted() const { return Options_.Encrypt != 0; }
    bool Compressed() const { return Options_.CompressBlob != 0; }
    // The key is given (or none is needed).
    bool HasKey() const { return !Encrypted() || EncryptMgr_.Keyed(); }
    TCompressMgr& CompressMgr() { return CompressMgr_; }
    TEncryptMgr& EncryptMgr() { return EncryptMgr_; }

    // Field data on its way to and from the file. A slot (not a blob) is
    // enciphered in place in its own size; a blob's bytes are compressed, then
    // enciphered. Fields with plain storage pass as they are.
    void EncodeSlot(uint8_t* slot, size_t size, bool plainStorage);
    void DecodeSlot(uint8_t* slot, size_t size, bool plainStorage);
    std::vector<uint8_t> EncodeBlob(const std::vector<uint8_t>& bytes, bool plainStorage);
    std::vector<uint8_t> DecodeBlob(std::vector<uint8_t> stored, bool plainStorage);
    bool SlotsEncoded() const { return Encrypted(); }
    // Sync the file to the disk from another thread (the auto flush): only the
    // descriptor is touched. Nothing while a batch gathers writes.
    void FlushDescriptor() noexcept;
    uint64_t DescriptorSyncs() const { return DescriptorSyncs_.load(); }
    std::vector<std::string> GetTableNames() const;
    int TableIndexOf(std::string_view tableName) const;
    int TableCount() const { return TableTab_.TableCount; }
    const TDatabaseOptions& Options() const { return Options_; }

    std::string GetComments();
    void SetComments(const std::string& text);
    std::array<uint8_t, kExtDataSize> GetExtData();
    void SetExtData(const void* data, size_t count);

    // Table i of the directory.
    TTableHeader ReadTableHeader(int i);
    void WriteTableHeader(int i, const TTableHeader& header);
    int32_t TableHeaderOffset(int i) const;
    // A table's header offset stays the same for the table's life, while its
    // position in the directory moves when an earlier table is dropped.
    void WriteTableHeaderAt(int32_t headerOffset, const TTableHeader& header);
    // Writes only what the table layer changes: RecTabOffset, RecordTotal,
    // AutoIncCounter and each index's IndexTabOffset and ChainHead.
    void WriteTableCounters(int32_t headerOffset, const TTableHeader& header);
    bool HasTableAt(int32_t headerOffset) const;
    // Counts the record writes of the table with that header offset, so that a
    // second table object on the same table notices them and reads it again.
    uint64_t& TableGeneration(int32_t headerOffset) { return Generations_[headerOffset]; }

    // RecordTotal entries of the record tab and the offsets of its blocks.
    void ReadRecordTab(const TTableHeader& header, TRecordTabItems& items,
                       std::vector<int32_t>& blocks);
    // The record tab read and checked when the file was opened, if nothing has
    // been written since (handed over once).
    bool TakeRecordTab(int32_t headerOffset, TRecordTabItems& items, std::vector<int32_t>& blocks);
    // RecordTotal entries of index k's tab and the offsets of its blocks.
    void ReadIndexTab(const TTableHeader& header, int k, TIndexTabItems& items,
                      std::vector<int32_t>& blocks);
    // Record size of a table from its header (sum of the slot sizes).
    static int32_t RecordSizeOf(const TTableHeader& header);

    // Byte access, checked against the file size.
    int64_t FileSize();
    void ReadBytes(int64_t pos, void* buffer, size_t count);
    void WriteBytes(int64_t pos, const void* buffer, size_t count);
    // Appends at the end of the file; gives the offset written at.
    int32_t AppendBytes(const void* buffer, size_t count);
    // The stored bytes of the blob whose descriptor is at descriptorPos.
    std::vector<uint8_t> ReadBlob(int64_t descriptorPos);
    TBlobDescriptor ReadBlobDescriptor(int64_t descriptorPos);
    void MarkDeleted(int64_t entryPos);

    // Raises "Database file '<name>' is damaged: <detail>".
    [[noreturn]] void Damaged(const std::string& detail) const;
    void CheckWritable() const;

private:
    void OpenStream(std::unique_ptr<TDbStream> stream, const std::string& name, bool readOnly,
                    TTinyDBMediumType medium, bool exclusive = false);
    void SelectModules();
    void ReadDirectory();
    void WriteDirectory();
    void ValidateTableHeader(const TTableHeader& h, int i);
    void ValidateAll();
    // The options, modules, directory and every table of the database read
    // and checked (at the open, and when hold mode takes another image).
    void ReadStructure();
    bool StreamJournaled() const;
    void AfterRollback() noexcept;

    std::unique_ptr<TDbStream> Stream_;
    std::string FileName_;
    TTinyDBMediumType Medium_ = TTinyDBMediumType::mtDisk;
    // The registered memory database opened by its name, counted open in the
    // registry until Close.
    const std::vector<uint8_t>* RegisteredOpen_ = nullptr;
    bool ReadOnly_ = false;
    TDatabaseOptions Options_;
    TTableTab TableTab_;
    // Where HasTableAt found its last table: appends ask about the same one row
    // after row.
    mutable int LastTableFound_ = 0;
    TLockSettings LockSettings_;
    int LockDepth_ = 0;
    std::atomic<int> BatchDepth_{0}; // read by the auto flush's thread
    bool Journal_ = false;
    bool Hold_ = false;
    bool StepFailed_ = false;
    uint64_t Rollbacks_ = 0;
    std::map<int32_t, uint64_t> Generations_;
    struct TPreloadedTab {
        TRecordTabItems Items;
        std::vector<int32_t> Blocks;
    };
    std::map<int32_t, TPreloadedTab> Preloaded_;
    TCompressMgr CompressMgr_;
    TEncryptMgr EncryptMgr_;
    // The comment is always enciphered in mode 0.
    TEncryptMgr CommentMgr_;
    // Held while the stream is set or freed, so that the auto flush's thread
    // never syncs a stream that is going away.
    std::mutex FlushMutex_;
    std::atomic<uint64_t> DescriptorSyncs_{0};
};

// One write operation of the file or table layer. Commit ends it (in journal
// mode: the step reaches the file, or is undone and the failure raised); a scope
// left without Commit abandons it (AbandonBatch).
class TWriteScope {
public:
    explicit TWriteScope(TTinyDBFileIO& io) : Io_(io) { Io_.BeginWrite(); }
    ~TWriteScope() { Abandon(); }
    TWriteScope(const TWriteScope&) = delete;
    TWriteScope& operator=(const TWriteScope&) = delete;
    void Commit() {
        if (Ended_)
            return;
        Ended_ = true;
        Io_.EndWrite();
    }
    void Abandon() noexcept {
        if (Ended_)
            return;
        Ended_ = true;
        Io_.AbandonWrite();
    }

private:
    TTinyDBFileIO& Io_;
    bool Ended_ = false;
};

// Holds the operation lock for a scope.
class TFileLockGuard {
public:
    explicit TFileLockGuard(TTinyDBFileIO& io) : Io_(io) { Io_.Lock(); }
    ~TFileLockGuard() { Io_.Unlock(); }
    TFileLockGuard(const TFileLockGuard&) = delete;
    TFileLockGuard& operator=(const TFileLockGuard&) = delete;

private:
    TTinyDBFileIO& Io_;
};

} // namespace tavix::tinydb
