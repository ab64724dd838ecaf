#pragma once
// One program instance per user, and the hand-over of a document from a second
// start to the first one.
//
// A lock file in the private runtime folder decides which instance is first; the
// first instance listens on a local socket beside it. A second start connects,
// sends the path of the document it was given (or nothing, to bring the first
// window forward) and ends. The socket folder must belong to the user and be
// closed to others, and the first instance serves only peers of its own user id
// (checked on the socket itself). A received path is outside input: only an
// existing regular file with the document extension ".tavix" is passed on.
//
// Message on the socket: a 4-byte big-endian length (at most MaxHandOverBytes)
// followed by the UTF-8 path; length 0 asks only to raise the window. The first
// instance answers one byte 'K' when it has taken the message.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace tavix {

inline constexpr int MaxHandOverBytes = 4096;

// The user id of the process at the other end of a connected local socket, or
// nothing when it cannot be read.
std::optional<uid_t> PeerUserId(int socketDescriptor);
// Whether the peer of a connected local socket runs as this process's user.
bool IsPeerSameUser(int socketDescriptor);

// A path handed over by another process, checked: absolute, an existing regular
// file, extension ".tavix" (letters in any case). Gives the canonical path, or
// nothing when the path is refused.
std::optional<std::filesystem::path> AcceptHandedOverPath(std::string_view utf8Path);

// The question of the second start in the language ("message5131", in Chinese
// "是否要打开'" + file name + "'实例？"), and the text when the first instance
// does not answer ("message5132" + the reason).
std::string HandOverQuestion(const std::filesystem::path& document, std::string_view language);
std::string HandOverNoAnswer(const std::string& reason, std::string_view language);
// The language of the user's settings (config.ini [Language] Language, "chinese"
// by default): a second start shows its question before any data module exists.
std::string ConfiguredLanguage(const std::filesystem::path& configFolder);

// The lock file and socket names in a runtime folder.
std::filesystem::path InstanceLockFileName(const std::filesystem::path& runtimeFolder);
std::filesystem::path InstanceSocketName(const std::filesystem::path& runtimeFolder);

// Holds the instance lock for as long as it lives.
class TInstanceLock {
public:
    // Makes sure the runtime folder is private to the user (throws EFileError
    // when it belongs to someone else or cannot be made private).
    explicit TInstanceLock(const std::filesystem::path& runtimeFolder);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this process is the first instance (it holds the lock now). A
    // lock left by a process that no longer runs is taken over.
    bool TryLock();
    bool IsLocked() const;

private:
    std::unique_ptr<QLockFile> Lock_;
};

// The first instance's end of the hand-over.
class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Listens on the socket (a stale socket file of a previous run is removed;
    // call this only while holding the instance lock). worldAccess is for tests
    // that connect as another user; the program never sets it.
    bool Listen(const QString& socketName, QString* error, bool worldAccess = false);
    QString SocketName() const;

    // Connections refused (another user, a malformed message or a refused path).
    int RefusedCount() const { return Refused_; }

Q_SIGNALS:
    // A second start asked to bring the window forward.
    void RaiseRequested();
    // A second start handed over a document; the path has been checked.
    void DocumentRequested(const QString& path);

private:
    void OnNewConnection();

    QLocalServer Server_;
    int Refused_ = 0;
};

// The second start's end: sends a path (empty: raise only) to the first
// instance, retrying the connection for up to timeoutMs (the first instance may
// still be starting). Returns false with a reason when nobody took the message.
bool SendToFirstInstance(const QString& socketName, const QString& path, int timeoutMs,
                         QString* error);

} // namespace tavix
