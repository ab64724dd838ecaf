#include "tavix/ui/main/InstanceGuard.h"

#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace tavix {

namespace {

// A connection that has not delivered its message by then is dropped.
constexpr int ConnectionTimeoutMs = 10000;

QByteArray Frame(const QByteArray& payload) {
    QByteArray out;
    const auto n = static_cast<std::uint32_t>(payload.size());
    out.append(static_cast<char>((n >> 24) & 0xFF));
    out.append(static_cast<char>((n >> 16) & 0xFF));
    out.append(static_cast<char>((n >> 8) & 0xFF));
    out.append(static_cast<char>(n & 0xFF));
    out.append(payload);
    return out;
}

} // namespace

std::optional<uid_t> PeerUserId(int socketDescriptor) {
    if (socketDescriptor < 0) {
        return std::nullopt;
    }
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        len != sizeof(cred)) {
        return std::nullopt;
    }
    return cred.uid;
}

bool IsPeerSameUser(int socketDescriptor) {
    std::optional<uid_t> uid = PeerUserId(socketDescriptor);
    return uid && *uid == ::geteuid();
}

std::optional<fs::path> AcceptHandedOverPath(std::string_view utf8Path) {
    if (utf8Path.empty() || utf8Path.size() > static_cast<size_t>(MaxHandOverBytes) ||
        utf8Path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    fs::path path(std::string{utf8Path});
    if (!path.is_absolute() || !SameTextAscii(path.extension().string(), ".tavix")) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(canonical, ec) || ec) {
        return std::nullopt;
    }
    // The link target must be a document too, not only the link's name.
    if (!SameTextAscii(canonical.extension().string(), ".tavix")) {
        return std::nullopt;
    }
    return canonical;
}

namespace {

// A message of the language with its "%1" replaced by the text.
std::string MessageWith(std::string_view key, std::string_view language, const std::string& text) {
    std::string message = GetMessageText(key, language);
    const size_t at = message.find("%1");
    if (at == std::string::npos)
        return message + text;
    return message.replace(at, 2, text);
}

} // namespace

std::string HandOverQuestion(const fs::path& document, std::string_view language) {
    return MessageWith("message5131", language, document.filename().string());
}

std::string HandOverNoAnswer(const std::string& reason, std::string_view language) {
    return MessageWith("message5132", language, reason);
}

std::string ConfiguredLanguage(const fs::path& configFolder) {
    try {
        const std::string name(TrimBlanks(
            TIniFile(configFolder / "config.ini").ReadString("Language", "Language", "chinese")));
        return name.empty() ? "chinese" : name;
    } catch (const std::exception&) {
        return "chinese"; // no settings yet: the default, as the first start has it
    }
}

fs::path InstanceLockFileName(const fs::path& runtimeFolder) {
    return runtimeFolder / "tavix.lock";
}

fs::path InstanceSocketName(const fs::path& runtimeFolder) {
    return runtimeFolder / "tavix.sock";
}

// ---- TInstanceLock

TInstanceLock::TInstanceLock(const fs::path& runtimeFolder) {
    EnsurePrivateFolder(runtimeFolder);
    Lock_ = std::make_unique<QLockFile>(
        QString::fromStdString(InstanceLockFileName(runtimeFolder).string()));
}

TInstanceLock::~TInstanceLock() = default;

bool TInstanceLock::TryLock() {
    if (Lock_->isLocked()) {
        return true;
    }
    // QLockFile removes a lock whose process is gone before giving up.
    return Lock_->tryLock(0);
}

bool TInstanceLock::IsLocked() const {
    return Lock_->isLocked();
}

// ---- TInstanceServer

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent) {
    connect(&Server_, &QLocalServer::newConnection, this, &TInstanceServer::OnNewConnection);
}

TInstanceServer::~TInstanceServer() {
    Server_.close();
}

bool TInstanceServer::Listen(const QString& socketName, QString* error, bool worldAccess) {
    QLocalServer::removeServer(socketName);
    Server_.setSocketOptions(worldAccess ? QLocalServer::WorldAccessOption
                                         : QLocalServer::UserAccessOption);
    if (!Server_.listen(socketName)) {
        if (error) {
            *error = Server_.errorString();
        }
        return false;
    }
    return true;
}

QString TInstanceServer::SocketName() const {
    return Server_.fullServerName();
}

void TInstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = Server_.nextPendingConnection()) {
        if (!IsPeerSameUser(static_cast<int>(socket->socketDescriptor()))) {
            ++Refused_;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket, done] {
            if (!*done) {
                socket->abort();
            }
        });
        timer->start(ConnectionTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, done] {
            if (*done) {
                socket->readAll();
                return;
            }
            buffer->append(socket->readAll());
            if (buffer->size() < 4) {
                return;
            }
            const auto* b = reinterpret_cast<const unsigned char*>(buffer->constData());
            const std::uint32_t n = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                    (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
            if (n > static_cast<std::uint32_t>(MaxHandOverBytes) ||
                buffer->size() > 4 + static_cast<qsizetype>(n)) {
                *done = true;
                ++Refused_;
                socket->abort();
                return;
            }
            if (buffer->size() < 4 + static_cast<qsizetype>(n)) {
                return;
            }
            *done = true;
            QByteArray payload = buffer->mid(4);
            socket->write("K", 1);
            socket->flush();
            socket->disconnectFromServer();
            if (payload.isEmpty()) {
                Q_EMIT RaiseRequested();
                return;
            }
            std::optional<fs::path> path =
                AcceptHandedOverPath(std::string_view(payload.constData(), payload.size()));
            if (!path) {
                ++Refused_;
                Q_EMIT RaiseRequested();
                return;
            }
            Q_EMIT RaiseRequested();
            Q_EMIT DocumentRequested(QString::fromStdString(path->string()));
        });
    }
}

// ---- second start

bool SendToFirstInstance(const QString& socketName, const QString& path, int timeoutMs,
                         QString* error) {
    QByteArray payload = path.toUtf8();
    if (payload.size() > MaxHandOverBytes) {
        if (error) {
            *error = QStringLiteral("path too long");
        }
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketName);
        if (socket.waitForConnected(500)) {
            break;
        }
        if (clock.elapsed() >= timeoutMs) {
            if (error) {
                *error = socket.errorString();
            }
            return false;
        }
        socket.abort();
        QThread::msleep(100);
    }
    socket.write(Frame(payload));
    if (!socket.waitForBytesWritten(2000)) {
        if (error) {
            *error = socket.errorString();
        }
        return false;
    }
    const int left = std::max(1000, timeoutMs - static_cast<int>(clock.elapsed()));
    QDeadlineTimer deadline(left);
    QByteArray answer;
    while (answer.isEmpty() && !deadline.hasExpired()) {
        if (socket.bytesAvailable() > 0 ||
            socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            answer += socket.read(1);
        } else if (socket.state() != QLocalSocket::ConnectedState) {
            break;
        }
    }
    if (answer != "K") {
        if (error) {
            *error = QStringLiteral("no answer from the running instance");
        }
        return false;
    }
    return true;
}

} // namespace tavix
