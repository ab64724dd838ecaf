// The single-instance hand-over: the lock decides who is first, a second start's
// path reaches the first instance only when it is an existing regular ".tavix"
// file, and a connection from another user is refused.

#include "GuiTestSupport.h"
#include "ProgramFixture.h"

#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/main/InstanceGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

// Runs the event loop until done() or the time is up.
void SpinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(10);
    loop.exec();
}

} // namespace

TEST(InstanceHandOver, AcceptsOnlyExistingRegularDocumentFiles) {
    test::TTempDir folder;
    const fs::path doc = folder.Path() / "well.tavix";
    std::ofstream(doc) << "x";
    std::ofstream(folder.Path() / "UPPER.TAVIX") << "x";
    std::ofstream(folder.Path() / "notes.txt") << "x";
    fs::create_directory(folder.Path() / "dir.tavix");
    fs::create_symlink(folder.Path() / "notes.txt", folder.Path() / "disguised.tavix");
    fs::create_symlink(doc, folder.Path() / "link.tavix");

    struct TCase {
        std::string Path;
        bool Accepted;
    } cases[] = {
        {doc.string(), true},
        {(folder.Path() / "UPPER.TAVIX").string(), true},
        {(folder.Path() / "link.tavix").string(), true},
        {(folder.Path() / "missing.tavix").string(), false},
        {(folder.Path() / "notes.txt").string(), false},
        {(folder.Path() / "dir.tavix").string(), false},
        {(folder.Path() / "disguised.tavix").string(), false},
        {"well.tavix", false}, // relative
        {"", false},
        {doc.string() + std::string("\0x", 2), false},
        {std::string(5000, 'a') + ".tavix", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AcceptHandedOverPath(c.Path).has_value(), c.Accepted) << c.Path;
    }
    EXPECT_EQ(*AcceptHandedOverPath((folder.Path() / "link.tavix").string()), fs::canonical(doc));
}

// The second start asks before any data module exists: in the language of the
// user's settings, from whole phrases of the language files.
TEST(InstanceHandOver, TheSecondStartAsksInTheUsersLanguage) {
    test::TProgram p; // the shipped language files
    EXPECT_EQ(HandOverQuestion("/data/wells/A-1.tavix", "chinese"), "是否要打开'A-1.tavix'实例？");
    EXPECT_EQ(HandOverQuestion("/data/wells/A-1.tavix", "english"),
              "Open 'A-1.tavix' in the running Tavix?");
    EXPECT_EQ(HandOverNoAnswer("timeout", "english"),
              "Tavix is running but does not answer: timeout");
    test::TTempDir config;
    EXPECT_EQ(ConfiguredLanguage(config.Path()), "chinese") << "no settings yet";
    std::ofstream(config.Path() / "config.ini") << "[Language]\nLanguage= english \n";
    EXPECT_EQ(ConfiguredLanguage(config.Path()), "english");
}

TEST(InstanceHandOver, LockDecidesTheFirstInstance) {
    test::TTempDir folder;
    const fs::path run = folder.Path() / "run";
    auto first = std::make_unique<TInstanceLock>(run);
    EXPECT_TRUE(first->TryLock());
    struct stat st {};
    ASSERT_EQ(::stat(run.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the runtime folder is private";
    // A second start finds the lock held; once the first has gone, the next
    // start is first.
    EXPECT_FALSE(TInstanceLock(run).TryLock());
    first.reset();
    EXPECT_TRUE(TInstanceLock(run).TryLock());

    // A runtime folder open to others is closed before use.
    const fs::path open = folder.Path() / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0777);
    TInstanceLock closed(open);
    ASSERT_EQ(::stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(InstanceHandOver, PathReachesTheFirstInstance) {
    test::TApplicationUser app;
    test::TTempDir folder;
    const fs::path run = folder.Path() / "run";
    TInstanceLock lock(run);
    ASSERT_TRUE(lock.TryLock());
    TInstanceServer server;
    QString error;
    const QString name = QString::fromStdString(InstanceSocketName(run).string());
    ASSERT_TRUE(server.Listen(name, &error)) << error.toStdString();
    QStringList received;
    int raised = 0;
    QObject::connect(&server, &TInstanceServer::DocumentRequested,
                     [&](const QString& p) { received << p; });
    QObject::connect(&server, &TInstanceServer::RaiseRequested, [&] { ++raised; });

    const fs::path doc = folder.Path() / "well.tavix";
    std::ofstream(doc) << "x";
    const QString refused[] = {QString::fromStdString((folder.Path() / "missing.tavix").string()),
                               QString::fromStdString((folder.Path() / "run").string())};
    const QString paths[] = {QString(), QString::fromStdString(doc.string()), refused[0],
                             refused[1]};
    for (const QString& path : paths) {
        std::atomic<bool> finished{false};
        bool sent = false;
        std::thread client([&] {
            QString e;
            sent = SendToFirstInstance(name, path, 3000, &e);
            finished = true;
        });
        SpinUntil([&] { return finished.load(); });
        client.join();
        EXPECT_TRUE(sent) << path.toStdString();
    }
    SpinUntil([&] { return raised == 4; }, 1000);
    EXPECT_EQ(raised, 4) << "every second start raises the window";
    EXPECT_EQ(received, QStringList{QString::fromStdString(fs::canonical(doc).string())});
    EXPECT_EQ(server.RefusedCount(), 2);

    // Nobody listening: the second start says so instead of vanishing.
    QString e;
    EXPECT_FALSE(SendToFirstInstance(QString::fromStdString((folder.Path() / "none.sock").string()),
                                     QString(), 300, &e));
    EXPECT_FALSE(e.isEmpty());
}

TEST(InstanceHandOver, RefusesAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    test::TApplicationUser app;
    test::TTempDir folder;
    // A socket everyone may reach, so that only the peer check stands in the way.
    ::chmod(folder.Path().c_str(), 0755);
    const fs::path doc = folder.Path() / "well.tavix";
    std::ofstream(doc) << "x";
    const std::string socketPath = (folder.Path() / "open.sock").string();
    TInstanceServer server;
    QString error;
    ASSERT_TRUE(server.Listen(QString::fromStdString(socketPath), &error, true));
    QStringList received;
    int raised = 0;
    QObject::connect(&server, &TInstanceServer::DocumentRequested,
                     [&](const QString& p) { received << p; });
    QObject::connect(&server, &TInstanceServer::RaiseRequested, [&] { ++raised; });

    // Everything the child needs is prepared before the fork.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", socketPath.c_str());
    const std::string p = doc.string();
    const unsigned char head[4] = {0, 0, static_cast<unsigned char>(p.size() >> 8),
                                   static_cast<unsigned char>(p.size() & 0xFF)};
    pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on: become nobody, connect, send, read.
        if (::setgid(gid) != 0 || ::setuid(uid) != 0) {
            ::_exit(2);
        }
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::_exit(3);
        }
        if (::write(fd, head, 4) != 4 || ::write(fd, p.data(), p.size()) < 0) {
            ::_exit(0); // refused while sending
        }
        char answer = 0;
        ssize_t r = ::read(fd, &answer, 1);
        ::_exit(r == 1 && answer == 'K' ? 1 : 0);
    }
    int status = -1;
    SpinUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's message was taken";
    SpinUntil([] { return false; }, 200);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(server.RefusedCount(), 1);
}

// A document handed over by a second start while a Save As dialog is open waits:
// the dialog saves the document it was opened on under the typed name, and the
// handed-over document opens once the dialog has closed (it used to load under
// the dialog, which then wrote the new document under the typed name).
TEST(InstanceHandOver, AHandOverWaitsUntilTheOpenSaveAsDialogHasClosed) {
    test::TProgram p;
    const fs::path demo = p.Folder.Path() / "demo";
    const fs::path a = test::WriteDemo(demo / "A.tavix", {.Fluid = TDemoFluid::Oil});
    const fs::path b = test::WriteDemo(demo / "B.tavix", {.Fluid = TDemoFluid::Gas});
    const fs::path c = demo / "C.tavix";
    const auto fluid = [&] { return p.Session().DataManager()->FluidKind(); };
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(a.string()));
    ASSERT_EQ(p.Session().FileName(), a);
    ASSERT_EQ(fluid(), 0);
    ClearFileDialogAnswers();
    bool answered = false;
    std::string other;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (modal) { // no window but the Save As dialog may come up
                other = modal->metaObject()->className();
                modal->close();
            }
            return;
        }
        look.stop();
        p.Window->HandOverDocument(QString::fromStdString(b.string()));
        // The window looks again every 200 ms: a second under the dialog.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(p.Session().FileName(), a) << "nothing changes under the dialog";
        EXPECT_EQ(p.Window->HandedOverWaiting(), 1u);
        EXPECT_NE(p.Window->HandOverWaits().find("modal"), std::string::npos);
        // The name typed and the dialog's Save button pressed.
        dialog->setDirectory(QString::fromStdString(demo.string()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("C.tavix"));
        answered = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    look.start();
    p.Window->Action("actFileSaveAS")->trigger();
    look.stop();
    ASSERT_TRUE(answered) << "no Save As dialog came up" << other;
    // The dialog wrote the document it was opened on.
    EXPECT_EQ(p.Session().FileName(), c);
    EXPECT_EQ(fluid(), 0);
    QElapsedTimer waited;
    waited.start();
    while (p.Session().FileName() != b && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(p.Session().FileName(), b) << "the handed-over document opens after the dialog";
    EXPECT_EQ(fluid(), 2);
    EXPECT_EQ(p.Window->HandedOverWaiting(), 0u);
    p.Window->OpenDocumentByName(QString::fromStdString(c.string()));
    ASSERT_EQ(p.Session().FileName(), c);
    EXPECT_EQ(fluid(), 0) << "the file saved under the typed name holds the first document";
}
