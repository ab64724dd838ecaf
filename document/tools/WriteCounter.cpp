// The write calls of the C library, defined in the crash test's program so that
// they pass through the counter first (see WriteCounter.h). The real calls are
// found with dlsym(RTLD_NEXT, ...).

#include "WriteCounter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::torture {

namespace {

// Mode is Off, the zero value of its enum, until StartCounting runs, so calls made earlier, even
// during static initialisation, go straight to the C library.
TCounterSettings Settings;
long Calls = 0;
// Set at the first refusal so that only that one is reported; the verdict does not depend on it.
bool Failing = false;
std::string Phase;

// RTLD_NEXT finds the definition that comes after this program's own, so a wrapper does not end up
// calling itself. Callers keep the result in a static, so each name is looked up once.
template <class F>
F Real(const char* name) {
    void* p = ::dlsym(RTLD_NEXT, name);
    if (!p) {
        std::fprintf(stderr, "document-torture: no %s in the C library\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(p);
}

using TWrite = ssize_t (*)(int, const void*, size_t);
using TPWrite = ssize_t (*)(int, const void*, size_t, off_t);
using TSendFile = ssize_t (*)(int, int, off_t*, size_t);
using TCopyRange = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned);
using TTruncate = int (*)(int, off_t);
using TSync = int (*)(int);
using TRename = int (*)(const char*, const char*);
using TRenameAt = int (*)(int, const char*, int, const char*);
using TUnlink = int (*)(const char*);
using TUnlinkAt = int (*)(int, const char*, int);

// Shared by the write wrapper and Report, which needs a write that is not counted.
TWrite RealWrite() {
    static TWrite f = Real<TWrite>("write");
    return f;
}

// Data calls carry only a descriptor, so the kernel is asked for the file's name. Links in that
// name are already resolved, so Settings.Folder and Settings.Document must be resolved paths too.
// A pipe gives a name like "pipe:[123]", which lies in no folder and goes uncounted.
std::string PathOfFd(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buf[4096];
    // The spare byte is for the terminator, which readlink does not write.
    ssize_t n = ::readlink(link, buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    buf[n] = 0;
    return buf;
}

// A null path gives an empty string, which Watched rejects, so the real call receives the null
// itself. Names are joined as text: "." and ".." stay in the result.
std::string AbsolutePath(int dirFd, const char* path) {
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (dirFd == AT_FDCWD) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return path;
        base = cwd;
    } else {
        base = PathOfFd(dirFd);
    }
    return base + "/" + path;
}

// With folder "/tmp/t", the paths "/tmp/t" and "/tmp/t/a" match but "/tmp/t2/a" does not, because
// a slash must follow the prefix. The folder has to be given without a trailing slash, or the test
// would look at the first letter of the file name instead.
bool Watched(const std::string& path) {
    const std::string& folder = Settings.Folder;
    // The folder itself counts too: its flushes make renames and removals last.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

enum class TKind { Data, Copy, Truncate, Sync, Rename, Remove };

// The phase of a save (or of a direct write) a call belongs to.
std::string PhaseOf(TKind kind, const std::string& path, bool directory) {
    const std::string journal = Settings.Document + "-journal";
    switch (kind) {
    case TKind::Sync:
        return directory ? "directory flush" : "flush";
    case TKind::Rename:
        // For a rename, path is the target if that is watched, otherwise the source.
        return path == Settings.Document ? "rename" : "compaction";
    case TKind::Remove:
        return path == journal ? "commit" : "cleanup";
    default:
        break;
    }
    // Data, Copy and Truncate calls are told apart by file name, and the first match wins. Only a
    // ".saving-" file also depends on the kind: write, sendfile and copy_file_range arrive as
    // Copy, pwrite and ftruncate do not.
    if (Contains(path, ".compact."))
        return "compaction";
    if (Contains(path, ".saving-"))
        return kind == TKind::Copy ? "copy" : "table rewrites";
    if (path == journal)
        return "journal";
    if (path == Settings.Document)
        return "document write";
    return "other";
}

void Report(const std::string& line) {
    if (Settings.ReportFd < 0)
        return;
    const char* p = line.data();
    size_t n = line.size();
    while (n > 0) {
        // Going through the wrapper here could run the counter again from inside itself. A short
        // write continues with the remaining bytes.
        ssize_t w = RealWrite()(Settings.ReportFd, p, n);
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

enum class TVerdict { Go, Cut, Fail };

bool Counting() {
    return Settings.Mode != TCountMode::Off;
}

// Counts a call on path; says whether it goes ahead, is cut short (the caller
// performs part of it, then Die), or fails. A full disk refuses what would need
// more room (grows); rewriting bytes a file has, flushing, renaming and removing
// still work, as on a real disk.
TVerdict CountCall(TKind kind, const std::string& path, bool directory, bool grows) {
    if (!Counting() || !Watched(path))
        return TVerdict::Go;
    // Numbers run from 1 over watched calls only, so a number printed in List mode can serve as At
    // in a Kill or Fail run that makes the same calls.
    ++Calls;
    Phase = PhaseOf(kind, path, directory);
    switch (Settings.Mode) {
    case TCountMode::List:
        Report(std::to_string(Calls) + " " + Phase + "\n");
        return TVerdict::Go;
    case TCountMode::Kill:
        if (Calls < Settings.At)
            return TVerdict::Go;
        Report("kill " + std::to_string(Calls) + " " + Phase + "\n");
        return TVerdict::Cut;
    case TCountMode::Fail:
        // With At = 3, a third call that rewrites bytes in place goes ahead; if the fourth
        // lengthens its file, it is refused and reported as "fail 4".
        if (Calls < Settings.At || !grows)
            return TVerdict::Go;
        if (!Failing)
            Report("fail " + std::to_string(Calls) + " " + Phase + "\n");
        Failing = true;
        return TVerdict::Fail;
    default:
        return TVerdict::Go;
    }
}

// SIGKILL cannot be caught, so no exit handlers run and buffered stdio output is lost. DataCall
// and OtherCall rely on this never returning: their Cut case would otherwise run on into Fail.
[[noreturn]] void Die() {
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

bool IsDirectory(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether count bytes at pos (-1: the descriptor's position) make the file longer.
bool Grows(int fd, int64_t pos, int64_t count) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return true;
    // Seeking by 0 reads the position without moving it.
    if (pos < 0)
        pos = ::lseek(fd, 0, SEEK_CUR);
    // In a 4096-byte file, 100 bytes at 4000 end at 4100 and grow it; at 3996 they end at 4096 and
    // do not.
    return pos + count > static_cast<int64_t>(st.st_size);
}

// A data write: cut short, it writes the first half of its bytes, then the
// process dies.
template <class F>
ssize_t DataCall(TKind kind, int fd, int64_t pos, size_t count, F&& call) {
    if (!Counting())
        return call(count);
    // Only Fail mode uses the answer, so the other modes skip the extra fstat and lseek.
    const bool grows = Settings.Mode == TCountMode::Fail && Grows(fd, pos, int64_t(count));
    switch (CountCall(kind, PathOfFd(fd), false, grows)) {
    case TVerdict::Go:
        return call(count);
    case TVerdict::Cut:
        // A write of 4097 bytes asks for 2048 before the end; a single byte is not written at all.
        if (count > 1)
            call(count / 2);
        Die();
    case TVerdict::Fail:
        errno = ENOSPC;
        return -1;
    }
    return -1;
}

// These calls have no byte count to halve: on a cut the process dies before the real call, so the
// rename, flush, truncation or removal does not happen.
template <class F>
int OtherCall(TKind kind, const std::string& path, bool directory, bool grows, F&& call) {
    switch (CountCall(kind, path, directory, grows)) {
    case TVerdict::Go:
        return call();
    case TVerdict::Cut:
        Die();
    case TVerdict::Fail:
        errno = ENOSPC;
        return -1;
    }
    return -1;
}

} // namespace

void StartCounting(const TCounterSettings& settings) {
    Settings = settings;
    Calls = 0;
    Failing = false;
    Phase.clear();
}

// The count and phase stay readable through CountedCalls and LastPhase after the stop.
void StopCounting() {
    Settings.Mode = TCountMode::Off;
}

long CountedCalls() {
    return Calls;
}

std::string LastPhase() {
    return Phase;
}

} // namespace tavix::torture

using namespace tavix::torture;

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    return DataCall(TKind::Copy, fd, -1, count, [&](size_t n) { return RealWrite()(fd, buf, n); });
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t pos) {
    static TPWrite real = Real<TPWrite>("pwrite");
    return DataCall(TKind::Data, fd, pos, count, [&](size_t n) { return real(fd, buf, n, pos); });
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t pos) {
    // Counted inside pwrite, so it must not be counted here as well.
    return pwrite(fd, buf, count, static_cast<off_t>(pos));
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) noexcept {
    static TSendFile real = Real<TSendFile>("sendfile");
    // The file written to is out, so its path and position decide; offset applies to in.
    return DataCall(TKind::Copy, out, -1, count,
                    [&](size_t n) { return real(out, in, offset, n); });
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count) noexcept {
    return sendfile(out, in, reinterpret_cast<off_t*>(offset), count);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count,
                        unsigned flags) {
    static TCopyRange real = Real<TCopyRange>("copy_file_range");
    return DataCall(TKind::Copy, out, outOffset ? *outOffset : -1, count,
                    [&](size_t n) { return real(in, inOffset, out, outOffset, n, flags); });
}

int ftruncate(int fd, off_t length) noexcept {
    static TTruncate real = Real<TTruncate>("ftruncate");
    if (!Counting())
        return real(fd, length);
    // With a count of 0 this asks whether length exceeds the present size: cutting 8192 bytes to
    // 4096 does not grow the file.
    const bool grows = Grows(fd, length, 0);
    return OtherCall(TKind::Truncate, PathOfFd(fd), false, grows, [&] { return real(fd, length); });
}

int ftruncate64(int fd, off64_t length) noexcept {
    return ftruncate(fd, static_cast<off_t>(length));
}

int fsync(int fd) {
    static TSync real = Real<TSync>("fsync");
    if (!Counting())
        return real(fd);
    return OtherCall(TKind::Sync, PathOfFd(fd), IsDirectory(fd), false, [&] { return real(fd); });
}

int fdatasync(int fd) {
    static TSync real = Real<TSync>("fdatasync");
    if (!Counting())
        return real(fd);
    return OtherCall(TKind::Sync, PathOfFd(fd), IsDirectory(fd), false, [&] { return real(fd); });
}

int rename(const char* from, const char* to) noexcept {
    static TRename real = Real<TRename>("rename");
    if (!Counting())
        return real(from, to);
    const std::string target = AbsolutePath(AT_FDCWD, to);
    const std::string source = AbsolutePath(AT_FDCWD, from);
    // The target comes first so that a file moved onto the document is named "rename"; the source
    // still catches moves out of the folder.
    return OtherCall(TKind::Rename, Watched(target) ? target : source, false, false,
                     [&] { return real(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static TRenameAt real = Real<TRenameAt>("renameat");
    if (!Counting())
        return real(fromDir, from, toDir, to);
    const std::string target = AbsolutePath(toDir, to);
    const std::string source = AbsolutePath(fromDir, from);
    return OtherCall(TKind::Rename, Watched(target) ? target : source, false, false,
                     [&] { return real(fromDir, from, toDir, to); });
}

int unlink(const char* path) noexcept {
    static TUnlink real = Real<TUnlink>("unlink");
    if (!Counting())
        return real(path);
    return OtherCall(TKind::Remove, AbsolutePath(AT_FDCWD, path), false, false,
                     [&] { return real(path); });
}

int unlinkat(int dirFd, const char* path, int flags) noexcept {
    static TUnlinkAt real = Real<TUnlinkAt>("unlinkat");
    if (!Counting())
        return real(dirFd, path, flags);
    return OtherCall(TKind::Remove, AbsolutePath(dirFd, path), false, false,
                     [&] { return real(dirFd, path, flags); });
}

int remove(const char* path) noexcept {
    // Same signature as unlink but looked up separately, because remove also deletes empty
    // directories.
    static TUnlink real = Real<TUnlink>("remove");
    if (!Counting())
        return real(path);
    return OtherCall(TKind::Remove, AbsolutePath(AT_FDCWD, path), false, false,
                     [&] { return real(path); });
}

} // extern "C"
