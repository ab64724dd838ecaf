#include "tavix/tinydb/Stream.h"

#include "tavix/tinydb/Errors.h"
#include "tavix/tinydb/Format.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::tinydb {

TFileDbStream::TFileDbStream(const std::string& fileName, bool readOnly) : FileName_(fileName) {
    Fd_ = ::open(fileName.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (Fd_ < 0)
        DatabaseError(msg::CannotOpenFile, fileName);
    struct stat st {};
    if (::fstat(Fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(Fd_);
        Fd_ = -1;
        DatabaseError(msg::CannotOpenFile, fileName);
    }
}

TFileDbStream::~TFileDbStream() {
    if (Fd_ >= 0)
        ::close(Fd_);
}

void TFileDbStream::ReadAt(int64_t pos, void* buffer, size_t count) {
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::pread(Fd_, p, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EDatabaseError(FormatMessage(msg::DamagedFile, FileName_) +
                                 "a read runs past the end of the file");
        p += n;
        pos += n;
        count -= static_cast<size_t>(n);
    }
}

void TFileDbStream::WriteAt(int64_t pos, const void* buffer, size_t count) {
    if (pos < 0 || pos + static_cast<int64_t>(count) > kMaxFileSize)
        DatabaseError(msg::FileTooLarge, FileName_);
    Flushed_ = false;
    const auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::pwrite(Fd_, p, count, static_cast<off_t>(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                                 std::strerror(errno));
        p += n;
        pos += n;
        count -= static_cast<size_t>(n);
    }
}

int64_t TFileDbStream::Size() {
    struct stat st {};
    if (::fstat(Fd_, &st) != 0)
        DatabaseError(msg::CannotOpenFile, FileName_);
    return static_cast<int64_t>(st.st_size);
}

void TFileDbStream::Flush() {
    if (::fsync(Fd_) != 0)
        throw EDatabaseError(FormatMessage(msg::CannotWriteFile, FileName_) + ": " +
                             std::strerror(errno));
    Flushed_ = true;
}

bool TFileDbStream::TryLockByte(int64_t offset, bool exclusive) {
    struct flock fl {};
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    fl.l_pid = 0;
    for (;;) {
        if (::fcntl(Fd_, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        return false;
    }
}

void TFileDbStream::UnlockByte(int64_t offset) {
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    fl.l_pid = 0;
    ::fcntl(Fd_, F_OFD_SETLK, &fl);
}

TMemoryDbStream::TMemoryDbStream(std::shared_ptr<std::vector<uint8_t>> bytes)
    : Bytes_(std::move(bytes)) {
    if (!Bytes_)
        Bytes_ = std::make_shared<std::vector<uint8_t>>();
}

void TMemoryDbStream::ReadAt(int64_t pos, void* buffer, size_t count) {
    if (pos < 0 || static_cast<uint64_t>(pos) > Bytes_->size() ||
        count > Bytes_->size() - static_cast<size_t>(pos))
        throw EDatabaseError("a read runs past the end of the database");
    std::memcpy(buffer, Bytes_->data() + pos, count);
}

void TMemoryDbStream::WriteAt(int64_t pos, const void* buffer, size_t count) {
    if (pos < 0 || pos + static_cast<int64_t>(count) > kMaxFileSize)
        throw EDatabaseError("the database would grow beyond 2 GB");
    Flushed_ = false;
    size_t end = static_cast<size_t>(pos) + count;
    if (Bytes_->size() < end)
        Bytes_->resize(end);
    std::memcpy(Bytes_->data() + pos, buffer, count);
}

} // namespace tavix::tinydb
