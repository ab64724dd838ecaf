/*
 * Keeps the old bytes of a database file on disk before they are overwritten, so that an
 * unfinished step can be undone at once or at a later open. Begin notes the old size, then Save
 * copies the ranges about to change into the journal and flushes it, and after that the caller may
 * write the file. Finish removes the journal; Rollback puts the kept bytes back and then finishes.
 * Recover needs no object: it reads a journal left on disk and restores the file from the segments
 * that pass their checks.
 */
#include "tavix/tinydb/Journal.h"

#include "tavix/tinydb/Digest.h"
#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Format.h"
#include "tavix/tinydb/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::tinydb {

namespace {

constexpr char kMagic[8] = {'T', 'D', 'B', 'R', 'O', 'L', 'L', 'B'};
// Magic at 0, old size at 8, device at 16, inode at 24, four zero bytes at 32, and at 36 the
// checksum of the 36 bytes before it.
constexpr size_t kHeaderSize = 40;
constexpr size_t kRecordHead = 12;
// A saved range never spans more than one page of the stream's cache.
constexpr int64_t kLargestRange = 1 << 20;

[[noreturn]] void Fail(const std::string& what, const std::string& fileName) {
    throw EDatabaseError(FormatMessage(msg::CannotWriteFile, fileName) + ": " + what + ": " +
                         std::strerror(errno));
}

void PWriteAll(int fd, const uint8_t* p, size_t n, int64_t pos, const std::string& name) {
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(pos));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            Fail("writing", name);
        p += w;
        n -= static_cast<size_t>(w);
        pos += w;
    }
}

// False means the end of the file as well as an error, so Recover can treat a journal that stops
// short as ending there.
bool PReadAll(int fd, uint8_t* p, size_t n, int64_t pos) {
    while (n > 0) {
        ssize_t r = ::pread(fd, p, n, static_cast<off_t>(pos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
        pos += r;
    }
    return true;
}

void PutU64(uint8_t* p, uint64_t v) {
    PutInt64(p, static_cast<int64_t>(v));
}

using TKeptBytes = std::vector<std::pair<int64_t, std::vector<uint8_t>>>;

// Writes the kept bytes back, cuts the file to its size before the step and
// flushes it.
void GiveBack(int fd, const TKeptBytes& kept, int64_t sizeBefore, const std::string& fileName) {
    // May be run again after an interruption, since the same bytes go to the same places. The
    // flush comes last because the callers remove the journal next.
    for (const auto& [pos, bytes] : kept)
        PWriteAll(fd, bytes.data(), bytes.size(), pos, fileName);
    if (::ftruncate(fd, static_cast<off_t>(sizeBefore)) != 0)
        Fail("cutting the file back", fileName);
    if (::fsync(fd) != 0)
        Fail("flushing", fileName);
}

struct TIdentity {
    uint64_t Device = 0, Inode = 0;
};

// Ties a journal to one file by device and inode, since the name alone may belong to another file
// by the time Recover runs. Both stay zero if fstat fails.
TIdentity IdentityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

} // namespace

std::string JournalName(const std::string& fileName) {
    return fileName + "-journal";
}

TRollbackJournal::TRollbackJournal(std::string fileName, int fd)
    : FileName_(std::move(fileName)), JournalName_(JournalName(FileName_)), Fd_(fd) {}

// Closes the journal without removing it: after an unfinished step it has to stay on disk for
// Recover.
TRollbackJournal::~TRollbackJournal() {
    if (JournalFd_ >= 0)
        ::close(JournalFd_);
}

void TRollbackJournal::Renamed(std::string fileName) {
    if (Active_)
        DatabaseError(msg::GeneralError);
    FileName_ = std::move(fileName);
    JournalName_ = JournalName(FileName_);
}

// Creates nothing on disk; that waits for the first Save with bytes to keep. fileSize is the
// length Rollback cuts back to, so take it before the step writes.
void TRollbackJournal::Begin(int64_t fileSize) {
    if (Active_)
        DatabaseError(msg::GeneralError);
    Active_ = true;
    SizeBefore_ = fileSize;
    JournalEnd_ = 0;
    Kept_.clear();
    KeptStarts_.clear();
}

void TRollbackJournal::Create() {
    // A new file of our own, never one found in its place: the open removed the
    // file's own journal, so anything there now (a symbolic link above all) was
    // put there by someone else and is neither followed nor overwritten.
    JournalFd_ =
        ::open(JournalName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (JournalFd_ < 0)
        Fail("creating the journal", JournalName_);
    uint8_t head[kHeaderSize] = {};
    std::memcpy(head, kMagic, sizeof kMagic);
    PutInt64(head + 8, SizeBefore_);
    const TIdentity id = IdentityOf(Fd_);
    PutU64(head + 16, id.Device);
    PutU64(head + 24, id.Inode);
    PutInt32(head + 36, static_cast<int32_t>(BufferCRC32(head, 36)));
    PWriteAll(JournalFd_, head, sizeof head, 0, JournalName_);
    JournalEnd_ = kHeaderSize;
}

void TRollbackJournal::Save(const std::vector<std::pair<int64_t, int64_t>>& ranges) {
    if (!Active_)
        DatabaseError(msg::GeneralError);
    // A segment is a count (4 bytes), the records and a checksum (4 bytes). One range of 100 bytes
    // makes 4 + 12 + 100 + 4 = 120 bytes, so as the first segment it moves JournalEnd_ from 40 to
    // 160.
    std::vector<uint8_t> segment(4, 0);
    int32_t count = 0;
    const size_t firstNew = Kept_.size();
    for (auto [pos, len] : ranges) {
        // Only bytes within the old size are kept: with SizeBefore_ 1000, the range (900, 200) is
        // cut to 100 bytes and (1000, 200) is passed over. A start saved earlier is passed over
        // too, because its first copy is the state before the step. The match is by start alone,
        // so a step has to use the same division into ranges throughout.
        len = std::min(len, SizeBefore_ - pos);
        if (pos < 0 || len <= 0 || len > kLargestRange ||
            std::binary_search(KeptStarts_.begin(), KeptStarts_.end(), pos))
            continue;
        std::vector<uint8_t> bytes(static_cast<size_t>(len));
        if (!PReadAll(Fd_, bytes.data(), bytes.size(), pos))
            Fail("reading the bytes to keep", FileName_);
        uint8_t head[kRecordHead];
        PutInt64(head, pos);
        PutInt32(head + 8, static_cast<int32_t>(len));
        segment.insert(segment.end(), head, head + kRecordHead);
        segment.insert(segment.end(), bytes.begin(), bytes.end());
        Kept_.emplace_back(pos, std::move(bytes));
        ++count;
    }
    if (count == 0)
        return;
    try {
        PutInt32(segment.data(), count);
        uint8_t crc[4];
        PutInt32(crc, static_cast<int32_t>(BufferCRC32(segment.data(), segment.size())));
        segment.insert(segment.end(), crc, crc + 4);
        const bool created = JournalFd_ < 0;
        if (created)
            Create();
        PWriteAll(JournalFd_, segment.data(), segment.size(), JournalEnd_, JournalName_);
        if (::fsync(JournalFd_) != 0)
            Fail("flushing the journal", JournalName_);
        // The journal's name must be on the disk too before the file changes.
        if (created)
            FlushFolderOf(JournalName_);
        JournalEnd_ += static_cast<int64_t>(segment.size());
    } catch (...) {
        // Bytes that are not in the journal are not kept.
        Kept_.resize(firstNew);
        throw;
    }
    // Entered only once the bytes are flushed, because a start listed here is not saved again.
    // Inserting at upper_bound keeps the list sorted for the binary_search above.
    for (size_t i = firstNew; i < Kept_.size(); ++i)
        KeptStarts_.insert(std::upper_bound(KeptStarts_.begin(), KeptStarts_.end(), Kept_[i].first),
                           Kept_[i].first);
}

void TRollbackJournal::Finish() {
    if (JournalFd_ >= 0) {
        ::close(JournalFd_);
        JournalFd_ = -1;
        // Removing the journal is what ends the step: while it exists, Recover would take the file
        // back to its old state. The caller therefore flushes the file before it calls Finish.
        if (::unlink(JournalName_.c_str()) != 0 && errno != ENOENT)
            Fail("removing the journal", JournalName_);
    }
    Active_ = false;
    Kept_.clear();
    KeptStarts_.clear();
}

void TRollbackJournal::Rollback() {
    if (!Active_)
        return;
    GiveBack(Fd_, Kept_, SizeBefore_, FileName_);
    Finish();
}

// Returns true if the file was given back, which needs an fd open for writing. A regular file
// under the journal's name that fails the header check is removed and the database file is left as
// it is.
bool TRollbackJournal::Recover(const std::string& fileName, int fd) {
    const std::string name = JournalName(fileName);
    // Only a journal this engine wrote is a plain file; a symbolic link in its
    // place is not followed and is left where it is (the next step refuses it).
    int jfd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (jfd < 0)
        return false;
    struct stat kind {};
    if (::fstat(jfd, &kind) != 0 || !S_ISREG(kind.st_mode)) {
        ::close(jfd);
        return false;
    }
    struct TCloser {
        int Fd;
        ~TCloser() { ::close(Fd); }
    } closer{jfd};

    uint8_t head[kHeaderSize];
    const TIdentity id = IdentityOf(fd);
    bool valid = PReadAll(jfd, head, sizeof head, 0) &&
                 std::memcmp(head, kMagic, sizeof kMagic) == 0 &&
                 static_cast<uint32_t>(GetInt32(head + 36)) == BufferCRC32(head, 36) &&
                 static_cast<uint64_t>(GetInt64(head + 16)) == id.Device &&
                 static_cast<uint64_t>(GetInt64(head + 24)) == id.Inode;
    const int64_t sizeBefore = valid ? GetInt64(head + 8) : 0;
    valid = valid && sizeBefore >= 0;

    struct stat st {};
    const int64_t journalSize = ::fstat(jfd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    TKeptBytes records;
    int64_t at = kHeaderSize;
    while (valid) {
        uint8_t countBytes[4];
        if (!PReadAll(jfd, countBytes, 4, at))
            break;
        const int32_t count = GetInt32(countBytes);
        if (count <= 0)
            break;
        std::vector<uint8_t> segment(countBytes, countBytes + 4);
        // Records wait here until the checksum of their segment is confirmed, so a broken segment
        // adds nothing, while the complete ones before it still count.
        TKeptBytes found;
        int64_t p = at + 4;
        bool complete = true;
        for (int32_t i = 0; i < count && complete; ++i) {
            uint8_t rh[kRecordHead];
            if (!PReadAll(jfd, rh, kRecordHead, p)) {
                complete = false;
                break;
            }
            const int64_t pos = GetInt64(rh);
            const int64_t len = GetInt32(rh + 8);
            // Checked before the buffer is allocated, because the checksum has not been compared
            // yet: a damaged length must not decide how much memory is taken. With sizeBefore 1000
            // and len 100 the last position allowed is 900; subtracting avoids an overflow in pos
            // + len.
            if (pos < 0 || len <= 0 || len > kLargestRange || pos > sizeBefore - len ||
                len > journalSize - p) {
                complete = false;
                break;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(len));
            if (!PReadAll(jfd, bytes.data(), bytes.size(), p + kRecordHead)) {
                complete = false;
                break;
            }
            segment.insert(segment.end(), rh, rh + kRecordHead);
            segment.insert(segment.end(), bytes.begin(), bytes.end());
            found.emplace_back(pos, std::move(bytes));
            p += kRecordHead + len;
        }
        uint8_t crc[4];
        if (!complete || !PReadAll(jfd, crc, 4, p) ||
            static_cast<uint32_t>(GetInt32(crc)) != BufferCRC32(segment.data(), segment.size()))
            break;
        for (auto& r : found)
            records.push_back(std::move(r));
        at = p + 4;
    }

    // Bytes of incomplete segments were never overwritten; what the step added
    // past the old end goes in any case.
    if (valid)
        GiveBack(fd, records, sizeBefore, fileName);
    // Reached only after GiveBack has flushed the file. If that throws, the journal stays for
    // another attempt.
    if (::unlink(name.c_str()) != 0 && errno != ENOENT)
        Fail("removing the journal", name);
    FlushFolderOf(name);
    return valid;
}

} // namespace tavix::tinydb
