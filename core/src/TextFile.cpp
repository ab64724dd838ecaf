#include "tavix/core/TextFile.h"

#include "tavix/core/Encoding.h"
#include "tavix/core/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tavix {
namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& file, int err) {
    throw EFileError(what + " " + file.string() + ": " + std::strerror(err));
}

// Closes a descriptor when it leaves scope.
struct TFd {
    int fd = -1;
    ~TFd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

} // namespace

std::string ReadFileBytes(const fs::path& fileName) {
    TFd f;
    f.fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) {
        Fail("无法打开文件", fileName, errno);
    }
    // Sized from the file's length up front, so that a large file is held once
    // and not copied while the text grows.
    std::string bytes;
    struct stat st {};
    if (::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(static_cast<size_t>(st.st_size) + 1);
    }
    char buffer[65536];
    for (;;) {
        ssize_t n;
        int err = 0;
        if (bytes.capacity() - bytes.size() >= sizeof buffer) {
            // Straight into the text's own room.
            const size_t old = bytes.size();
            bytes.resize(bytes.capacity());
            n = ::read(f.fd, bytes.data() + old, bytes.size() - old);
            err = errno;
            bytes.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        } else {
            n = ::read(f.fd, buffer, sizeof buffer);
            err = errno;
            if (n > 0) {
                bytes.append(buffer, static_cast<size_t>(n));
            }
        }
        if (n < 0) {
            if (err == EINTR) {
                continue;
            }
            Fail("无法读取文件", fileName, err);
        }
        if (n == 0) {
            break;
        }
    }
    return bytes;
}

namespace {

// What tells one state of a file from another: a rewrite in place moves the size
// or the change times, a rename over it the inode.
struct TFileState {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    bool Regular = false;
    timespec Modified{};
    timespec Changed{};
    bool operator==(const TFileState& o) const {
        return Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
               Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
    }
};

bool StateOf(const fs::path& fileName, TFileState& state) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        return false;
    }
    state = {st.st_dev, st.st_ino, st.st_size, S_ISREG(st.st_mode), st.st_mtim, st.st_ctim};
    return true;
}

} // namespace

std::string ReadFileBytesSteady(const fs::path& fileName) {
    constexpr int MaxReads = 6;
    std::string bytes;
    for (int read = 1;; ++read) {
        TFileState before, after;
        const bool known = StateOf(fileName, before);
        bytes = ReadFileBytes(fileName);
        if (known && !before.Regular) {
            return bytes; // a device or a pipe: nothing to compare
        }
        // A file of the kernel's (/proc) gives its size as 0 whatever it holds.
        if ((known && StateOf(fileName, after) && before == after &&
             (static_cast<off_t>(bytes.size()) == after.Size || after.Size == 0)) ||
            read == MaxReads) {
            return bytes;
        }
        // Give the writer a moment to finish: 1, 2, 4, 8, 16 ms.
        ::usleep(1000u << (read - 1));
    }
}

void ReadTextFileAutoEncoding(const fs::path& fileName, std::string& text) {
    text = DecodeText(ReadFileBytesSteady(fileName));
}

std::string ReadTextFileAutoEncoding(const fs::path& fileName) {
    std::string text;
    ReadTextFileAutoEncoding(fileName, text);
    return text;
}

namespace {

// Writes the bytes to a new file beside fileName, flushed to disk, and puts it
// in the file's place: renamed over it (replace), or else given the name only
// while the name is free, in one step. False when the name was taken (nothing
// is then changed); throws EFileError naming the file on any other failure.
bool PutFileBeside(const fs::path& fileName, std::string_view bytes, bool replace) {
    fs::path dir = fileName.parent_path().empty() ? fs::path(".") : fileName.parent_path();
    std::string pattern = (dir / ("." + fileName.filename().string() + ".XXXXXX")).string();
    TFd f;
    f.fd = ::mkstemp(pattern.data());
    if (f.fd < 0) {
        Fail("无法写入文件", fileName, errno);
    }
    const fs::path temp = pattern;
    auto failAndRemove = [&](int err) {
        ::unlink(temp.c_str());
        Fail("无法写入文件", fileName, err);
    };
    // Keep the permissions of the file being replaced; new files get 0644 (less umask).
    struct stat st {};
    mode_t mode = 0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    if (::stat(fileName.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    }
    ::fchmod(f.fd, mode);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failAndRemove(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(f.fd) != 0) {
        failAndRemove(errno);
    }
    if (::close(f.fd) != 0) {
        f.fd = -1;
        failAndRemove(errno);
    }
    f.fd = -1;
    if (replace) {
        if (::rename(temp.c_str(), fileName.c_str()) != 0) {
            failAndRemove(errno);
        }
    } else {
        int err = 0;
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, fileName.c_str(), RENAME_NOREPLACE) !=
            0) {
            err = errno;
            if (err == EINVAL || err == ENOSYS) {
                // A file system without the no-replace rename: a second name
                // for the new file, which link gives only while it is free.
                err = ::link(temp.c_str(), fileName.c_str()) == 0 ? 0 : errno;
                ::unlink(temp.c_str());
            }
        }
        if (err == EEXIST) {
            ::unlink(temp.c_str());
            return false;
        }
        if (err != 0) {
            failAndRemove(err);
        }
    }
    // Make the rename itself durable.
    TFd d;
    d.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0) {
        ::fsync(d.fd);
    }
    return true;
}

} // namespace

void WriteFileAtomic(const fs::path& fileName, std::string_view bytes) {
    PutFileBeside(fileName, bytes, true);
}

bool CreateFileAtomic(const fs::path& fileName, std::string_view bytes) {
    return PutFileBeside(fileName, bytes, false);
}

} // namespace tavix
