#include "tavix/tinydb/FileIO.h"

#include "tavix/core/Encoding.h"
#include "tavix/tinydb/Check.h"
#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Journal.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace tavix::tinydb {

namespace {

// Whether another open file description holds a lock on the byte.
bool ByteLockedByOther(const std::string& fileName, int64_t offset) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    bool locked = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

void WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            throw std::runtime_error(std::strerror(errno));
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// The process's file-creation mask, read without changing it (umask() would set it).
mode_t CurrentUmask() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// Gives back a step that a writer of the file left unfinished (its journal is
// still beside the file), unless another open holds the file.
void RecoverUnfinishedStep(const std::string& fileName) {
    const std::string journal = JournalName(fileName);
    if (::access(journal.c_str(), F_OK) != 0)
        return;
    int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw EDatabaseError(FormatMessage(msg::DamagedFile, fileName) +
                             "an interrupted write must be undone, and the file cannot be written");
    // Another open holds the file: the journal is its own, and the open below
    // is refused.
    if (!TryLockFileByte(fd, TTinyDBFileIO::kOpenLockByte, true)) {
        ::close(fd);
        return;
    }
    try {
        TRollbackJournal::Recover(fileName, fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

std::string StoredText(std::string_view utf8, size_t fieldSize) {
    return CutGb18030(Utf8ToGb18030(utf8), fieldSize - 1);
}

} // namespace

TTinyDBFileIO::~TTinyDBFileIO() {
    Close();
}

void TTinyDBFileIO::Open(const std::string& fileName, bool readOnly, bool exclusive) {
    if (IsOpen())
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        DatabaseError(msg::CannotOpenFile, fileName);
    if (!readOnly && ::access(fileName.c_str(), W_OK) != 0)
        readOnly = true; // the file carries no write permission
    RecoverUnfinishedStep(fileName);
    // An exclusive lock needs a writable descriptor: an exclusive read-only open
    // of a writable file takes one and writes nothing through it.
    const bool writableDescriptor =
        !readOnly || (exclusive && ::access(fileName.c_str(), W_OK) == 0);
    auto stream = std::make_unique<TFileDbStream>(fileName, !writableDescriptor);
    OpenStream(std::move(stream), fileName, readOnly, TTinyDBMediumType::mtDisk,
               exclusive && writableDescriptor);
}

namespace {

struct TMemoryRegistry {
    std::mutex Guard;
    std::map<uint64_t, std::shared_ptr<std::vector<uint8_t>>> Bytes;
    // How many databases opened by name are open on each registered image.
    std::map<const std::vector<uint8_t>*, int> Opens;
};

TMemoryRegistry& MemoryRegistry() {
    static TMemoryRegistry registry;
    return registry;
}

// The bytes a memory database name selects; "Invalid database name" for a name
// of another form or a number with nothing registered.
std::shared_ptr<std::vector<uint8_t>> MemoryBytesOf(const std::string& name) {
    std::shared_ptr<std::vector<uint8_t>> bytes;
    if (IsValidMemoryName(name))
        bytes = RegisteredMemoryDatabase(MemoryNameNumber(name));
    if (!bytes)
        DatabaseError(msg::InvalidDatabaseName, name);
    return bytes;
}

} // namespace

void RegisterMemoryDatabase(uint64_t number, std::shared_ptr<std::vector<uint8_t>> bytes) {
    TMemoryRegistry& r = MemoryRegistry();
    std::lock_guard g(r.Guard);
    if (bytes)
        r.Bytes[number] = std::move(bytes);
    else
        r.Bytes.erase(number);
}

void UnregisterMemoryDatabase(uint64_t number) {
    TMemoryRegistry& r = MemoryRegistry();
    std::lock_guard g(r.Guard);
    r.Bytes.erase(number);
}

std::shared_ptr<std::vector<uint8_t>> RegisteredMemoryDatabase(uint64_t number) {
    TMemoryRegistry& r = MemoryRegistry();
    std::lock_guard g(r.Guard);
    auto it = r.Bytes.find(number);
    return it == r.Bytes.end() ? nullptr : it->second;
}

void TTinyDBFileIO::Open(const std::string& name, TTinyDBMediumType medium, bool readOnly,
                         bool exclusive) {
    if (IsOpen())
        return;
    if (medium == TTinyDBMediumType::mtDisk)
        return Open(name, readOnly, exclusive);
    std::shared_ptr<std::vector<uint8_t>> bytes = MemoryBytesOf(name);
    OpenMemory(name, bytes, readOnly);
    TMemoryRegistry& r = MemoryRegistry();
    std::lock_guard g(r.Guard);
    ++r.Opens[bytes.get()];
    RegisteredOpen_ = bytes.get();
}

void TTinyDBFileIO::OpenMemory(const std::string& name, std::shared_ptr<std::vector<uint8_t>> bytes,
                               bool readOnly) {
    if (IsOpen())
        return;
    OpenStream(std::make_unique<TMemoryDbStream>(std::move(bytes)), name, readOnly,
               TTinyDBMediumType::mtMemory);
}

void TTinyDBFileIO::OpenStream(std::unique_ptr<TDbStream> stream, const std::string& name,
                               bool readOnly, TTinyDBMediumType medium, bool exclusive) {
    int64_t size = stream->Size();
    uint8_t head[12] = {};
    if (size >= 12)
        stream->ReadAt(0, head, 12);
    if (!IsTinyDBImage(head, static_cast<size_t>(std::min<int64_t>(size, 12))))
        DatabaseError(msg::InvalidDatabaseFile, name);
    CheckVersionText(ReadCharField(head + kVersionOffset, kVersionSize));
    // Held for as long as the database is open: one writer, or any number of readers.
    if (!stream->TryLockByte(kOpenLockByte, !readOnly || exclusive))
        DatabaseError(msg::InUse, name);

    {
        std::lock_guard g(FlushMutex_);
        Stream_ = std::move(stream);
        Medium_ = medium;
    }
    FileName_ = name;
    ReadOnly_ = readOnly;
    Medium_ = medium;
    LockDepth_ = 0;
    try {
        if (size < kHeaderEnd)
            Damaged("the file is shorter than its header");
        ReadStructure();
    } catch (...) {
        Close();
        throw;
    }
    if (Journal_ && !readOnly)
        Stream_->SetJournal(true);
    if (Hold_ && !readOnly && medium == TTinyDBMediumType::mtDisk)
        Stream_->SetHold(true);
}

void TTinyDBFileIO::SelectModules() {
    if (Options_.CompressBlob != 0)
        CompressMgr_.SelectModule(Options_.CompressAlgoName);
    if (Options_.Encrypt != 0) {
        EncryptMgr_.SelectModule(Options_.EncryptAlgoName);
        EncryptMgr_.SetMode(Options_.EncryptMode);
        CommentMgr_.SelectModule(Options_.EncryptAlgoName);
        CommentMgr_.SetMode(0);
    }
    // A module of an earlier file keeps no key for this one.
    EncryptMgr_.ForgetKey();
    CommentMgr_.ForgetKey();
}

void TTinyDBFileIO::Close() {
    if (Stream_) {
        try {
            // An unfinished batch of a journaled file is undone; else what is
            // gathered is written.
            if (StreamJournaled() && BatchDepth_ > 0)
                Stream_->RollbackStep();
            else if (StreamJournaled())
                Stream_->CommitStep();
            else
                Stream_->SetWriteBack(false);
        } catch (...) {
            // Closing cannot report; EndBatch and Flush report write failures.
        }
        Stream_->UnlockByte(kOpenLockByte);
    }
    if (RegisteredOpen_) {
        TMemoryRegistry& r = MemoryRegistry();
        std::lock_guard g(r.Guard);
        if (auto it = r.Opens.find(RegisteredOpen_); it != r.Opens.end() && --it->second <= 0)
            r.Opens.erase(it);
        RegisteredOpen_ = nullptr;
    }
    BatchDepth_ = 0;
    {
        std::lock_guard g(FlushMutex_);
        Stream_.reset();
    }
    LockDepth_ = 0;
    Preloaded_.clear();
    EncryptMgr_.ForgetKey();
    CommentMgr_.ForgetKey();
    TableTab_ = TTableTab{};
    Generations_.clear();
}

void TTinyDBFileIO::Flush() {
    // Inside a journaled step the step's end flushes.
    if (Stream_ && !(StreamJournaled() && BatchDepth_ > 0))
        Stream_->Flush();
}

bool TTinyDBFileIO::StreamJournaled() const {
    return Stream_ && Stream_->Journaled();
}

void TTinyDBFileIO::SetJournal(bool on) {
    if (LockDepth_ > 0 || BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    Journal_ = on;
    if (Stream_ && !ReadOnly_ && Medium_ == TTinyDBMediumType::mtDisk && !Stream_->Holds())
        Stream_->SetJournal(on);
}

void TTinyDBFileIO::SetHold(bool on) {
    if (LockDepth_ > 0 || BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    if (Stream_ && !ReadOnly_ && Medium_ == TTinyDBMediumType::mtDisk) {
        Stream_->SetHold(on);
        if (!on && Journal_)
            Stream_->SetJournal(true);
    }
    Hold_ = on;
}

void TTinyDBFileIO::HoldImage(const std::vector<uint8_t>& image, const std::string& imageName) {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    if (BatchDepth_ > 0 || LockDepth_ > 0 || !Holds())
        DatabaseError(msg::GeneralError);
    // The image is checked whole before it takes the file's place.
    if (!IsTinyDBImage(image.data(), std::min<size_t>(image.size(), 12)))
        DatabaseError(msg::InvalidDatabaseFile, imageName);
    const TCheckReport report = CheckDatabaseImage(image);
    if (!report.Ok())
        throw EDatabaseError(FormatMessage(msg::DamagedFile, imageName) + report.Text());
    Stream_->HoldImage(image);
    Preloaded_.clear();
    for (auto& [offset, generation] : Generations_)
        ++generation;
    ReadStructure();
}

void TTinyDBFileIO::ReadStructure() {
    uint8_t opt[kOptionsSize];
    ReadBytes(kOptionsOffset, opt, kOptionsSize);
    Options_.Decode(opt);
    SelectModules();
    ReadDirectory();
    ValidateAll();
}

void TTinyDBFileIO::WriteImage(const std::string& targetName) {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    if (BatchDepth_ > 0)
        DatabaseError(msg::GeneralError);
    // The target is a working copy beside a document: a symbolic link put in
    // its place is refused, never followed.
    const int fd =
        ::open(targetName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, targetName) + ": " +
                             std::strerror(errno));
    try {
        Stream_->WriteImage(fd, targetName);
        if (::fsync(fd) != 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, targetName) + ": " +
                                 std::strerror(errno));
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, targetName) + ": " +
                             std::strerror(errno));
}

void TTinyDBFileIO::AfterRollback() noexcept {
    ++Rollbacks_;
    Preloaded_.clear();
    for (auto& [offset, generation] : Generations_)
        ++generation;
    try {
        ReadDirectory();
    } catch (...) {
        // The file was given back; a directory that cannot be read shows at the next use.
    }
}

void TTinyDBFileIO::BeginWrite() {
    if (StreamJournaled())
        BeginBatch();
    else
        Lock();
}

void TTinyDBFileIO::EndWrite() {
    if (StreamJournaled())
        EndBatch();
    else
        Unlock();
}

void TTinyDBFileIO::AbandonWrite() noexcept {
    if (StreamJournaled())
        AbandonBatch();
    else
        Unlock();
}

bool TTinyDBFileIO::IsLockedByOther(const std::string& fileName) {
    return ByteLockedByOther(fileName, kOpenLockByte);
}

void TTinyDBFileIO::Rename(const std::string& newName, bool claimTarget) {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    if (BatchDepth_ > 0 || LockDepth_ > 0 || Medium_ != TTinyDBMediumType::mtDisk)
        DatabaseError(msg::GeneralError);
    Stream_->Flush();
    // The file to be replaced is locked as an open would lock it, so that no
    // open can take it between this check and the rename.
    int claim = -1;
    if (claimTarget) {
        claim = ::open(newName.c_str(), O_RDWR | O_CLOEXEC);
        if (claim >= 0) {
            if (!TryLockFileByte(claim, kOpenLockByte, true)) {
                ::close(claim);
                DatabaseError(msg::InUse, newName);
            }
        } else if (IsLockedByOther(newName)) {
            DatabaseError(msg::InUse, newName);
        }
    }
    const int rc = ::rename(FileName_.c_str(), newName.c_str());
    const int err = errno;
    if (claim >= 0)
        ::close(claim);
    if (rc != 0)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, newName) + ": " +
                             std::strerror(err));
    FileName_ = newName;
    Stream_->Renamed(newName);
    // A journal under the new name belonged to the file just replaced.
    ::unlink(JournalName(newName).c_str());
    FlushFolderOf(newName);
}

bool TTinyDBFileIO::IsFlushed() const {
    return !Stream_ || Stream_->Flushed();
}

void TTinyDBFileIO::Lock() {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    if (LockDepth_++ > 0 || Medium_ != TTinyDBMediumType::mtDisk)
        return;
    const int32_t wait = std::max(LockSettings_.LockWaitTime, 1);
    // A retry count of 0 means "no limit" in the settings; the wait is still
    // bounded (one minute) so that a dead holder cannot hang the program.
    const int64_t limit = LockSettings_.LockRetryCount > 0 ? LockSettings_.LockRetryCount
                                                           : std::max<int64_t>(60000 / wait, 1);
    int64_t refused = 0;
    // A read-only open can only take a shared lock (its descriptor is not writable).
    while (!Stream_->TryLockByte(kOperationLockByte, !ReadOnly_)) {
        if (++refused > limit) {
            LockDepth_ = 0;
            DatabaseError(msg::LockTimeOut);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

void TTinyDBFileIO::Unlock() {
    if (LockDepth_ == 0)
        return;
    if (--LockDepth_ == 0 && Stream_ && Medium_ == TTinyDBMediumType::mtDisk)
        Stream_->UnlockByte(kOperationLockByte);
}

void TTinyDBFileIO::BeginBatch() {
    Lock();
    if (BatchDepth_++ == 0) {
        StepFailed_ = false;
        Stream_->SetWriteBack(true);
    }
}

void TTinyDBFileIO::EndBatch(bool flush) {
    if (BatchDepth_ == 0)
        return;
    struct TUnlock {
        TTinyDBFileIO& Io;
        ~TUnlock() { Io.Unlock(); }
    } unlock{*this};
    if (--BatchDepth_ > 0 || !Stream_)
        return;
    Stream_->SetWriteBack(false);
    if (!StreamJournaled()) {
        if (flush)
            Stream_->Flush();
        return;
    }
    if (StepFailed_) {
        StepFailed_ = false;
        const bool wrote = Stream_->StepWrote();
        try {
            Stream_->RollbackStep();
        } catch (...) {
        }
        // A step refused before it wrote anything leaves the tables as they were.
        if (wrote)
            AfterRollback();
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) +
                             ": a write of the same step failed, and the step was undone");
    }
    try {
        Stream_->CommitStep();
    } catch (...) {
        AfterRollback();
        throw;
    }
}

void TTinyDBFileIO::AbandonBatch() noexcept {
    if (BatchDepth_ == 0)
        return;
    if (!StreamJournaled()) {
        try {
            EndBatch();
        } catch (...) {
        }
        return;
    }
    StepFailed_ = true;
    if (--BatchDepth_ == 0 && Stream_) {
        StepFailed_ = false;
        Stream_->SetWriteBack(false);
        const bool wrote = Stream_->StepWrote();
        try {
            Stream_->RollbackStep();
        } catch (...) {
            // The journal stays and gives the file back at the next open.
        }
        // A step refused before it wrote anything leaves the tables as they were.
        if (wrote)
            AfterRollback();
    }
    Unlock();
}

void TTinyDBFileIO::WriteBack() {
    if (Stream_)
        Stream_->WriteBack();
}

std::vector<uint8_t> TTinyDBFileIO::NewDatabaseImage(const TCreateOptions& options) {
    std::vector<uint8_t> img(kHeaderEnd, 0);
    WriteCharField(img.data(), kSignatureSize, kSignature);
    WriteCharField(img.data() + kVersionOffset, kVersionSize, kVersionText);
    TDatabaseOptions opt;
    opt.CRC32 = options.CRC32 ? 1 : 0;
    opt.CompressBlob = options.CompressBlob ? 1 : 0;
    opt.CompressLevel = static_cast<uint8_t>(std::clamp(options.CompressLevel, 0, 255));
    opt.Encrypt = options.Encrypt ? 1 : 0;
    opt.EncryptMode = 0;
    // A module's name is stored only when its step is on: a plain file keeps the
    // zero bytes every document has always had there.
    if (options.CompressBlob)
        opt.CompressAlgoName = options.CompressAlgoName.substr(0, kAlgoNameSize - 1);
    if (options.Encrypt)
        opt.EncryptAlgoName = options.EncryptAlgoName.substr(0, kAlgoNameSize - 1);
    // A module this build does not know could never open the file again.
    if (options.CompressBlob)
        TCompressMgr().IndexOfModule(opt.CompressAlgoName);
    if (options.Encrypt) {
        TEncryptMgr::EncryptBufferWith(img.data() + kCommentsOffset, kCommentsSize,
                                       opt.EncryptAlgoName, options.Password, 0);
    }
    RandomFill(opt.Filler.data(), opt.Filler.size(), 20, 122);
    opt.PasswordDigest = DigestText(options.Password);
    opt.Encode(img.data() + kOptionsOffset);
    TTableTab{}.Encode(img.data() + kTableTabOffset);
    return img;
}

void TTinyDBFileIO::CreateDatabase(const std::string& fileName, const TCreateOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(fileName);
    mode_t mode = 0666 & ~CurrentUmask(); // as a plain create would give
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            DatabaseError(msg::CannotCreateFile, fileName);
        if (ByteLockedByOther(fileName, kOpenLockByte))
            DatabaseError(msg::InUse, fileName);
        mode = st.st_mode & 07777;
    }
    std::vector<uint8_t> img = NewDatabaseImage(options);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpName = ".";
    tmpName += target.filename().string();
    tmpName += ".XXXXXX";
    std::string tmpl = (dir / tmpName).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        DatabaseError(msg::CannotCreateFile, fileName);
    try {
        WriteAll(fd, img.data(), img.size());
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
            throw std::runtime_error(std::strerror(errno));
        if (::close(fd) != 0) {
            fd = -1;
            throw std::runtime_error(std::strerror(errno));
        }
        fd = -1;
        if (::rename(tmpl.c_str(), fileName.c_str()) != 0)
            throw std::runtime_error(std::strerror(errno));
        // A journal under the name belonged to the file just replaced.
        ::unlink(JournalName(fileName).c_str());
    } catch (const std::exception& e) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmpl.c_str());
        throw EDatabaseError(FormatMessage(msg::CannotCreateFile, fileName) + ": " + e.what());
    }
    FlushFolderOf(fileName);
}

void TTinyDBFileIO::CreateDatabase(const std::string& name, TTinyDBMediumType medium,
                                   const TCreateOptions& options) {
    if (medium == TTinyDBMediumType::mtDisk)
        return CreateDatabase(name, options);
    std::shared_ptr<std::vector<uint8_t>> bytes = MemoryBytesOf(name);
    std::vector<uint8_t> image = NewDatabaseImage(options);
    TMemoryRegistry& r = MemoryRegistry();
    std::lock_guard g(r.Guard);
    // A database open on these bytes would find its tables gone under it, as a
    // disk file open by another writer is refused.
    if (auto it = r.Opens.find(bytes.get()); it != r.Opens.end() && it->second > 0)
        DatabaseError(msg::InUse, name);
    *bytes = std::move(image);
}

bool TTinyDBFileIO::IsTinyDBImage(const uint8_t* bytes, size_t size) {
    if (size < static_cast<size_t>(kSignatureSize))
        return false;
    return ReadCharField(bytes, kSignatureSize) == kSignature;
}

bool TTinyDBFileIO::IsTinyDBFile(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint8_t head[kSignatureSize] = {};
    ssize_t n = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    return n == kSignatureSize && IsTinyDBImage(head, sizeof head);
}

void TTinyDBFileIO::CheckVersionText(std::string_view version) {
    if (version == "1.00")
        DatabaseError(msg::VersionNotCompatible);
    if (version > kVersionText) // byte order
        DatabaseError(msg::VersionTooHigh);
}

void TTinyDBFileIO::CheckVersion(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        DatabaseError(msg::CannotOpenFile, fileName);
    uint8_t head[12] = {};
    ssize_t n = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    if (n < 12)
        DatabaseError(msg::InvalidDatabaseFile, fileName);
    CheckVersionText(ReadCharField(head + kVersionOffset, kVersionSize));
}

void TTinyDBFileIO::Damaged(const std::string& detail) const {
    throw EDatabaseError(FormatMessage(msg::DamagedFile, FileName_) + detail);
}

void TTinyDBFileIO::CheckWritable() const {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    if (ReadOnly_)
        DatabaseError(msg::ReadOnlyDatabase, FileName_);
}

int64_t TTinyDBFileIO::FileSize() {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    return Stream_->Size();
}

void TTinyDBFileIO::ReadBytes(int64_t pos, void* buffer, size_t count) {
    int64_t size = FileSize();
    if (pos < 0 || pos > size || static_cast<int64_t>(count) > size - pos)
        Damaged("a structure at offset " + std::to_string(pos) + " runs past the end of the file");
    Stream_->ReadAt(pos, buffer, count);
}

void TTinyDBFileIO::WriteBytes(int64_t pos, const void* buffer, size_t count) {
    CheckWritable();
    if (!Preloaded_.empty())
        Preloaded_.clear();
    if (pos < 0 || pos + static_cast<int64_t>(count) > kMaxFileSize)
        DatabaseError(msg::FileTooLarge, FileName_);
    Stream_->WriteAt(pos, buffer, count);
}

int32_t TTinyDBFileIO::AppendBytes(const void* buffer, size_t count) {
    int64_t end = FileSize();
    if (end + static_cast<int64_t>(count) > kMaxFileSize)
        DatabaseError(msg::FileTooLarge, FileName_);
    WriteBytes(end, buffer, count);
    return static_cast<int32_t>(end);
}

void TTinyDBFileIO::ReadDirectory() {
    uint8_t buf[kTableTabSize];
    ReadBytes(kTableTabOffset, buf, kTableTabSize);
    TTableTab tab;
    tab.Decode(buf);
    if (tab.TableCount < 0 || tab.TableCount > kMaxTables)
        Damaged("the table count " + std::to_string(tab.TableCount) + " is out of range");
    int64_t size = FileSize();
    for (int i = 0; i < tab.TableCount; ++i) {
        int32_t off = tab.TableHeaderOffset[i];
        if (off < kHeaderEnd || off > size - kTableHeaderSize)
            Damaged("table " + std::to_string(i) + " has its header outside the file");
    }
    TableTab_ = tab;
}

void TTinyDBFileIO::WriteDirectory() {
    uint8_t buf[kTableTabSize];
    TableTab_.Encode(buf);
    WriteBytes(kTableTabOffset, buf, kTableTabSize);
}

int32_t TTinyDBFileIO::TableHeaderOffset(int i) const {
    if (i < 0 || i >= TableTab_.TableCount)
        DatabaseError(msg::GeneralError);
    return TableTab_.TableHeaderOffset[static_cast<size_t>(i)];
}

int32_t TTinyDBFileIO::RecordSizeOf(const TTableHeader& h) {
    int32_t size = 0;
    for (int i = 0; i < h.FieldCount && i < kFieldTabEntries; ++i)
        size += FieldSlotSize(h.FieldTab[i].FieldType, h.FieldTab[i].FieldSize);
    return size;
}

void TTinyDBFileIO::ValidateTableHeader(const TTableHeader& h, int i) {
    std::string where = "table " + std::to_string(i) + " ('" + StoredToUtf8(h.TableName) + "') ";
    if (h.FieldCount < 1 || h.FieldCount > kMaxFieldCount)
        Damaged(where + "has " + std::to_string(h.FieldCount) + " fields");
    for (int f = 0; f < h.FieldCount; ++f) {
        const auto& fd = h.FieldTab[f];
        if (!IsCreatableFieldType(fd.FieldType))
            Damaged(where + "has a field of unknown type " + std::to_string(fd.FieldType));
        if (IsTextFieldType(fd.FieldType) && (fd.FieldSize < 1 || fd.FieldSize > kMaxFieldSize))
            Damaged(where + "has a text field of size " + std::to_string(fd.FieldSize));
    }
    if (h.IndexCount < 0 || h.IndexCount > kMaxIndexes)
        Damaged(where + "has " + std::to_string(h.IndexCount) + " indexes");
    for (int k = 0; k < h.IndexCount; ++k) {
        auto keys = h.IndexHeader[k].KeyFields();
        if (keys.empty())
            Damaged(where + "has an index without key fields");
        for (int32_t f : keys)
            if (f < 0 || f >= h.FieldCount)
                Damaged(where + "has an index on a field that does not exist");
    }
    if (h.RecordTotal < 0)
        Damaged(where + "has a negative record count");
}

void TTinyDBFileIO::WriteTableHeaderAt(int32_t headerOffset, const TTableHeader& header) {
    if (!HasTableAt(headerOffset))
        DatabaseError(msg::TableNotFound, StoredToUtf8(header.TableName));
    auto buf = header.Encode();
    WriteBytes(headerOffset, buf.data(), buf.size());
}

void TTinyDBFileIO::WriteTableCounters(int32_t headerOffset, const TTableHeader& header) {
    if (!HasTableAt(headerOffset))
        DatabaseError(msg::TableNotFound, StoredToUtf8(header.TableName));
    uint8_t buf[12];
    PutInt32(buf, header.RecTabOffset);
    PutInt32(buf + 4, header.RecordTotal);
    PutInt32(buf + 8, header.AutoIncCounter);
    WriteBytes(int64_t(headerOffset) + 33, buf, 12);
    for (int i = 0; i < header.IndexCount && i < kMaxIndexes; ++i) {
        PutInt32(buf, header.IndexHeader[i].IndexTabOffset);
        PutInt32(buf + 4, header.IndexHeader[i].ChainHead);
        WriteBytes(int64_t(headerOffset) + 4181 + int64_t(i) * kIndexHeaderSize + 66, buf, 8);
    }
}

bool TTinyDBFileIO::HasTableAt(int32_t headerOffset) const {
    const auto& offsets = TableTab_.TableHeaderOffset;
    if (LastTableFound_ < TableTab_.TableCount &&
        offsets[static_cast<size_t>(LastTableFound_)] == headerOffset)
        return true;
    for (int i = 0; i < TableTab_.TableCount; ++i)
        if (offsets[static_cast<size_t>(i)] == headerOffset) {
            LastTableFound_ = i;
            return true;
        }
    return false;
}

TTableHeader TTinyDBFileIO::ReadTableHeader(int i) {
    int32_t off = TableHeaderOffset(i);
    std::vector<uint8_t> buf(kTableHeaderSize);
    ReadBytes(off, buf.data(), buf.size());
    TTableHeader h;
    h.Decode(buf.data());
    ValidateTableHeader(h, i);
    return h;
}

void TTinyDBFileIO::WriteTableHeader(int i, const TTableHeader& header) {
    int32_t off = TableHeaderOffset(i);
    auto buf = header.Encode();
    WriteBytes(off, buf.data(), buf.size());
}

bool TTinyDBFileIO::TakeRecordTab(int32_t headerOffset, TRecordTabItems& items,
                                  std::vector<int32_t>& blocks) {
    auto it = Preloaded_.find(headerOffset);
    if (it == Preloaded_.end())
        return false;
    items = std::move(it->second.Items);
    blocks = std::move(it->second.Blocks);
    Preloaded_.erase(it);
    return true;
}

void TTinyDBFileIO::ReadRecordTab(const TTableHeader& h, TRecordTabItems& items,
                                  std::vector<int32_t>& blocks) {
    items.clear();
    blocks.clear();
    if (h.RecordTotal <= 0)
        return;
    const int64_t size = FileSize();
    const int32_t recordSize = RecordSizeOf(h);
    // Every entry takes 5 bytes of the file: a larger count is damage, and must
    // not size an allocation.
    if (int64_t(h.RecordTotal) * kRecordTabItemSize > size)
        Damaged("table '" + StoredToUtf8(h.TableName) + "' claims more records than fit the file");
    items.reserve(static_cast<size_t>(h.RecordTotal));
    std::unordered_set<int32_t> seen;
    std::vector<uint8_t> block(kRecordTabBlockSize);
    int32_t off = h.RecTabOffset;
    int32_t remaining = h.RecordTotal;
    while (remaining > 0) {
        if (off < kHeaderEnd || off > size - kRecordTabBlockSize || !seen.insert(off).second)
            Damaged("the record tab of table '" + StoredToUtf8(h.TableName) +
                    "' is broken at block " + std::to_string(blocks.size()));
        ReadBytes(off, block.data(), block.size());
        blocks.push_back(off);
        int32_t n = std::min(remaining, kTabBlockEntries);
        for (int32_t j = 0; j < n; ++j) {
            const uint8_t* e = block.data() + 4 + j * kRecordTabItemSize;
            TRecordTabItem it{GetInt32(e), e[4]};
            if (it.DeleteFlag == 0 &&
                (it.DataOffset < kHeaderEnd || it.DataOffset > size - recordSize))
                Damaged("record " + std::to_string(items.size()) + " of table '" +
                        StoredToUtf8(h.TableName) + "' lies outside the file");
            items.push_back(it);
        }
        remaining -= n;
        off = GetInt32(block.data());
    }
}

void TTinyDBFileIO::ReadIndexTab(const TTableHeader& h, int k, TIndexTabItems& items,
                                 std::vector<int32_t>& blocks) {
    items.clear();
    blocks.clear();
    if (h.RecordTotal <= 0)
        return;
    const TIndexHeader& ih = h.IndexHeader[static_cast<size_t>(k)];
    const std::string what =
        "index '" + StoredToUtf8(ih.IndexName) + "' of table '" + StoredToUtf8(h.TableName) + "'";
    if (ih.ChainHead < 0 || ih.ChainHead >= h.RecordTotal)
        Damaged(what + " starts at a record that does not exist");
    const int64_t size = FileSize();
    std::unordered_set<int32_t> seen;
    std::vector<uint8_t> block(kIndexTabBlockSize);
    int32_t off = ih.IndexTabOffset;
    int32_t remaining = h.RecordTotal;
    while (remaining > 0) {
        if (off < kHeaderEnd || off > size - kIndexTabBlockSize || !seen.insert(off).second)
            Damaged(what + " is broken at block " + std::to_string(blocks.size()));
        ReadBytes(off, block.data(), block.size());
        blocks.push_back(off);
        int32_t n = std::min(remaining, kTabBlockEntries);
        for (int32_t j = 0; j < n; ++j) {
            const uint8_t* e = block.data() + 4 + j * kIndexTabItemSize;
            TIndexTabItem it{GetInt32(e), GetInt32(e + 4)};
            if (it.Next < -1 || it.Next >= h.RecordTotal)
                Damaged(what + " links to a record that does not exist");
            items.push_back(it);
        }
        remaining -= n;
        off = GetInt32(block.data());
    }
    // The chain from ChainHead must not run in a circle.
    std::vector<bool> visited(static_cast<size_t>(h.RecordTotal), false);
    int32_t r = ih.ChainHead;
    // A chain without a circle visits each record at most once, so one step
    // more than RecordTotal is enough to see a circle.
    for (int32_t steps = 0; r != -1 && steps <= h.RecordTotal; ++steps) {
        if (visited[static_cast<size_t>(r)])
            Damaged(what + " runs in a circle");
        visited[static_cast<size_t>(r)] = true;
        r = items[static_cast<size_t>(r)].Next;
    }
}

void TTinyDBFileIO::ValidateAll() {
    TRecordTabItems rec;
    TIndexTabItems idx;
    std::vector<int32_t> blocks;
    for (int i = 0; i < TableTab_.TableCount; ++i) {
        TTableHeader h = ReadTableHeader(i);
        ReadRecordTab(h, rec, blocks);
        // Kept for the table object that loads this table next, so that a large
        // table's record tab is not read twice on the way to its first cursor.
        TPreloadedTab& pre = Preloaded_[TableTab_.TableHeaderOffset[static_cast<size_t>(i)]];
        pre.Items = std::move(rec);
        pre.Blocks = std::move(blocks);
        rec = {};
        blocks = {};
        for (int k = 0; k < h.IndexCount; ++k)
            ReadIndexTab(h, k, idx, blocks);
    }
}

TBlobDescriptor TTinyDBFileIO::ReadBlobDescriptor(int64_t descriptorPos) {
    uint8_t buf[kBlobDescriptorSize];
    ReadBytes(descriptorPos, buf, sizeof buf);
    TBlobDescriptor d;
    d.Decode(buf);
    int64_t size = FileSize();
    if (d.DataOffset < kHeaderEnd || d.DataSize < 0 || d.AreaSize < d.DataSize ||
        d.DataOffset > size || d.AreaSize > size - d.DataOffset)
        Damaged("a blob descriptor at offset " + std::to_string(descriptorPos) +
                " points outside the file");
    return d;
}

std::vector<uint8_t> TTinyDBFileIO::ReadBlob(int64_t descriptorPos) {
    TBlobDescriptor d = ReadBlobDescriptor(descriptorPos);
    std::vector<uint8_t> out(static_cast<size_t>(d.DataSize));
    if (!out.empty())
        ReadBytes(d.DataOffset, out.data(), out.size());
    return out;
}

void TTinyDBFileIO::MarkDeleted(int64_t entryPos) {
    uint8_t one = 1;
    WriteBytes(entryPos + 4, &one, 1);
}

std::vector<std::string> TTinyDBFileIO::GetTableNames() const {
    auto* self = const_cast<TTinyDBFileIO*>(this);
    std::vector<std::string> names;
    for (int i = 0; i < TableTab_.TableCount; ++i) {
        uint8_t buf[kNameSize];
        self->ReadBytes(TableTab_.TableHeaderOffset[i], buf, kNameSize);
        names.push_back(StoredToUtf8(ReadCharField(buf, kNameSize)));
    }
    return names;
}

int TTinyDBFileIO::TableIndexOf(std::string_view tableName) const {
    if (!Stream_)
        DatabaseError(msg::ClosedDatabase);
    auto* self = const_cast<TTinyDBFileIO*>(this);
    std::string want = StoredName(tableName);
    for (int i = 0; i < TableTab_.TableCount; ++i) {
        uint8_t buf[kNameSize];
        self->ReadBytes(TableTab_.TableHeaderOffset[i], buf, kNameSize);
        if (SameNameAscii(ReadCharField(buf, kNameSize), want))
            return i;
    }
    return -1;
}

namespace {
void CheckFieldItems(const std::vector<TFieldItem>& fields) {
    if (fields.size() >= static_cast<size_t>(kFieldTabEntries))
        DatabaseError(msg::TooManyFields);
    if (fields.empty())
        DatabaseError(msg::FieldNameExpected);
    for (const auto& f : fields) {
        if (!IsCreatableFieldType(f.FieldType))
            DatabaseError(msg::UnsupportedFieldType, f.FieldName);
        if (!IsValidName(f.FieldName))
            DatabaseError(msg::InvalidFieldName, f.FieldName);
        if (IsBlobFieldType(f.FieldType) && f.DataSize != 0)
            DatabaseError(msg::InvalidFieldSize);
        if (IsTextFieldType(f.FieldType) && (f.DataSize < 1 || f.DataSize > kMaxFieldSize))
            DatabaseError(msg::InvalidFieldSize);
    }
    // Names compare in their stored form, so two long names that the file would
    // keep alike count as duplicates.
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameNameAscii(StoredName(fields[i].FieldName), StoredName(fields[j].FieldName)))
                DatabaseError(msg::DuplicateFieldName, fields[i].FieldName);
    int autoInc = 0;
    for (const auto& f : fields)
        if (f.FieldType == ftAutoInc && ++autoInc > 1)
            DatabaseError(msg::DuplicateAutoInc);
}
} // namespace

void TTinyDBFileIO::CreateTable(const std::string& tableName,
                                const std::vector<TFieldItem>& fields) {
    if (!IsValidName(tableName))
        DatabaseError(msg::InvalidTableName, tableName);
    CheckWritable();
    TWriteScope scope(*this);
    {
        CheckFieldItems(fields);
        ReadDirectory();
        if (TableTab_.TableCount >= kMaxTables)
            DatabaseError(msg::TooManyTables);
        if (TableIndexOf(tableName) >= 0)
            DatabaseError(msg::DuplicateTableName, tableName);
        TTableHeader h;
        h.TableName = StoredName(tableName);
        h.FieldCount = static_cast<int32_t>(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            auto& it = h.FieldTab[i];
            it.FieldName = StoredName(fields[i].FieldName);
            it.FieldType = fields[i].FieldType;
            it.FieldSize = IsTextFieldType(fields[i].FieldType) ? fields[i].DataSize : 0;
            it.PlainStorage = fields[i].PlainStorage;
        }
        // The header goes in before the directory points at it, so that an
        // interrupted creation leaves only dead bytes.
        auto buf = h.Encode();
        int32_t off = AppendBytes(buf.data(), buf.size());
        TableTab_.TableHeaderOffset[static_cast<size_t>(TableTab_.TableCount)] = off;
        ++TableTab_.TableCount;
        WriteDirectory();
    }
    for (const auto& f : fields) {
        if (f.FieldType != ftAutoInc)
            continue;
        try {
            CreateIndex(tableName, f.FieldName, tiPrimary, {f.FieldName});
        } catch (...) {
            if (!StreamJournaled())
                DeleteTable(tableName);
            throw;
        }
    }
    scope.Commit();
}

void TTinyDBFileIO::DeleteTable(const std::string& tableName) {
    if (!IsValidName(tableName))
        DatabaseError(msg::InvalidTableName, tableName);
    CheckWritable();
    TWriteScope scope(*this);
    ReadDirectory();
    int i = TableIndexOf(tableName);
    if (i < 0)
        DatabaseError(msg::TableNotFound, tableName);
    for (int j = i; j + 1 < TableTab_.TableCount; ++j)
        TableTab_.TableHeaderOffset[j] = TableTab_.TableHeaderOffset[j + 1];
    --TableTab_.TableCount;
    TableTab_.TableHeaderOffset[static_cast<size_t>(TableTab_.TableCount)] = 0;
    WriteDirectory();
    scope.Commit();
}

void TTinyDBFileIO::CreateIndex(const std::string& tableName, const std::string& indexName,
                                TTDIndexOptions options,
                                const std::vector<std::string>& fieldNames) {
    if (!IsValidName(tableName))
        DatabaseError(msg::InvalidTableName, tableName);
    if (!IsValidName(indexName))
        DatabaseError(msg::InvalidIndexName, indexName);
    CheckWritable();
    TWriteScope scope(*this);
    ReadDirectory();
    int t = TableIndexOf(tableName);
    if (t < 0)
        DatabaseError(msg::TableNotFound, tableName);
    TTableHeader h = ReadTableHeader(t);
    if (h.IndexCount >= kMaxIndexes)
        DatabaseError(msg::TooManyIndexes);
    std::string stored = StoredName(indexName);
    for (int k = 0; k < h.IndexCount; ++k) {
        if (SameNameAscii(h.IndexHeader[k].IndexName, stored))
            DatabaseError(msg::DuplicateIndexName, indexName);
    }
    if (options & tiPrimary)
        for (int k = 0; k < h.IndexCount; ++k)
            if (h.IndexHeader[k].IndexOptions & tiPrimary)
                DatabaseError(msg::DuplicatePrimaryIndex);
    if (h.RecordTotal > 0)
        DatabaseError(msg::FailCreateIndex);
    if (fieldNames.empty())
        DatabaseError(msg::FieldNameExpected);
    for (size_t i = 0; i < fieldNames.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameNameAscii(StoredName(fieldNames[i]), StoredName(fieldNames[j])))
                DatabaseError(msg::DuplicateFieldName, fieldNames[i]);
    TIndexHeader ih;
    ih.IndexName = stored;
    ih.IndexOptions = options;
    for (size_t i = 0; i < fieldNames.size(); ++i) {
        std::string want = StoredName(fieldNames[i]);
        int found = -1;
        for (int f = 0; f < h.FieldCount; ++f)
            if (SameNameAscii(h.FieldTab[f].FieldName, want)) {
                found = f;
                break;
            }
        if (found < 0)
            DatabaseError(msg::FieldNotFound, fieldNames[i]);
        if (i < static_cast<size_t>(kMaxIndexFields))
            ih.FieldIdx[i] = found;
    }
    ih.IndexTabOffset = static_cast<int32_t>(FileSize());
    ih.ChainHead = 0;
    h.IndexHeader[static_cast<size_t>(h.IndexCount)] = ih;
    ++h.IndexCount;
    WriteTableHeader(t, h);
    scope.Commit();
}

bool TTinyDBFileIO::SetPassword(const std::string& password) {
    if (!IsOpen())
        return false;
    if (!Encrypted())
        return true;
    if (DigestText(password) != Options_.PasswordDigest)
        return false;
    EncryptMgr_.InitKey(password);
    CommentMgr_.InitKey(password);
    return true;
}

std::string TTinyDBFileIO::GetComments() {
    uint8_t buf[kCommentsSize];
    TFileLockGuard lock(*this);
    ReadBytes(kCommentsOffset, buf, sizeof buf);
    if (Encrypted())
        CommentMgr_.DecodeBuffer(buf, buf, sizeof buf);
    return StoredToUtf8(ReadCharField(buf, sizeof buf));
}

void TTinyDBFileIO::SetComments(const std::string& text) {
    CheckWritable();
    if (Encrypted() && !CommentMgr_.Keyed())
        DatabaseError(msg::AccessDenied);
    TWriteScope scope(*this);
    uint8_t buf[kCommentsSize];
    ReadBytes(kCommentsOffset, buf, sizeof buf);
    if (Encrypted())
        CommentMgr_.DecodeBuffer(buf, buf, sizeof buf);
    // The text and its zero byte go at the start; older bytes after them stay.
    std::string gb = StoredText(text, kCommentsSize);
    std::memcpy(buf, gb.data(), gb.size());
    buf[gb.size()] = 0;
    if (Encrypted())
        CommentMgr_.EncodeBuffer(buf, buf, sizeof buf);
    WriteBytes(kCommentsOffset, buf, sizeof buf);
    scope.Commit();
}

void TTinyDBFileIO::EncodeSlot(uint8_t* slot, size_t size, bool plainStorage) {
    if (Encrypted() && !plainStorage)
        EncryptMgr_.EncodeBuffer(slot, slot, size);
}

void TTinyDBFileIO::DecodeSlot(uint8_t* slot, size_t size, bool plainStorage) {
    if (Encrypted() && !plainStorage)
        EncryptMgr_.DecodeBuffer(slot, slot, size);
}

std::vector<uint8_t> TTinyDBFileIO::EncodeBlob(const std::vector<uint8_t>& bytes,
                                               bool plainStorage) {
    if (plainStorage || (!Compressed() && !Encrypted()))
        return bytes;
    std::vector<uint8_t> out = bytes;
    if (Compressed())
        CompressMgr_.EncodeStream(bytes, out);
    if (Encrypted())
        EncryptMgr_.EncodeStream(out, out);
    return out;
}

std::vector<uint8_t> TTinyDBFileIO::DecodeBlob(std::vector<uint8_t> stored, bool plainStorage) {
    if (plainStorage || (!Compressed() && !Encrypted()))
        return stored;
    if (Encrypted())
        EncryptMgr_.DecodeStream(stored, stored);
    if (Compressed()) {
        std::vector<uint8_t> out;
        try {
            CompressMgr_.DecodeStream(stored, out);
        } catch (const EDatabaseError& e) {
            Damaged(e.what());
        }
        return out;
    }
    return stored;
}

void TTinyDBFileIO::FlushDescriptor() noexcept {
    std::lock_guard g(FlushMutex_);
    if (Stream_ && Medium_ == TTinyDBMediumType::mtDisk && BatchDepth_.load() == 0) {
        Stream_->SyncDescriptor();
        ++DescriptorSyncs_;
    }
}

std::array<uint8_t, kExtDataSize> TTinyDBFileIO::GetExtData() {
    std::array<uint8_t, kExtDataSize> out{};
    TFileLockGuard lock(*this);
    ReadBytes(kExtDataOffset, out.data(), out.size());
    return out;
}

void TTinyDBFileIO::SetExtData(const void* data, size_t count) {
    CheckWritable();
    TWriteScope scope(*this);
    std::array<uint8_t, kExtDataSize> buf{};
    std::memcpy(buf.data(), data, std::min(count, buf.size()));
    WriteBytes(kExtDataOffset, buf.data(), buf.size());
    scope.Commit();
}

} // namespace tavix::tinydb
