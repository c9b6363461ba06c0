// The user's private folder for sockets and locks, and who is at the other end of a socket.
#include "platform/UserRuntime.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using rw::platform::peerIsThisUser;
using rw::platform::userRuntimeFolder;

namespace {

// Sets an environment variable for the life of the object, or unsets it (a null value).
class ScopedVariable {
public:
    // The old value and whether the variable was set are recorded before any change, so the
    // destructor can restore either state; a null QByteArray unsets the variable, but an empty
    // non-null one sets it to an empty value.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // m_had is needed because qgetenv gives an empty array both for an unset variable and for one
    // set to an empty value.
    ~ScopedVariable() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// This is the folder expected under TMPDIR for the prefix rwtest: with uid 1000, for example,
// <temp>/rwtest-1000.
QString own(const QString& temp) {
    return QDir(temp).filePath(QStringLiteral("rwtest-%1").arg(getuid()));
}

} // namespace

// Each folder test builds its own temporary tree and points TMPDIR and XDG_RUNTIME_DIR at it, so
// nothing outside that tree is used.
class TestUserRuntime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Where the folder is, with $XDG_RUNTIME_DIR set, unset, or not to be trusted, and with a
    // folder in the temporary folder that is already there.
    void folder_data() {
        QTest::addColumn<QString>("runtime");  // "private", "open", "link" or "" (unset)
        QTest::addColumn<QString>("planted");  // what stands at <temp>/rwtest-<uid> beforehand
        QTest::addColumn<QString>("expected"); // "runtime", "temp" or "" (none)
        // A private runtime folder is returned as it is, with no subfolder added.
        QTest::newRow("private runtime folder") << "private"
                                                << ""
                                                << "runtime";
        QTest::newRow("unset: made in temp") << ""
                                             << ""
                                             << "temp";
        // A runtime folder open to others, or a link, is passed over for the temporary folder.
        QTest::newRow("runtime open to others") << "open"
                                                << ""
                                                << "temp";
        QTest::newRow("runtime is a link") << "link"
                                           << ""
                                           << "temp";
        // An own folder that is already private is reused.
        QTest::newRow("own folder already there") << ""
                                                  << "private"
                                                  << "temp";
        // A planted open folder, link or plain file yields no folder at all and an error naming
        // the path.
        QTest::newRow("folder planted open") << ""
                                             << "open"
                                             << "";
        QTest::newRow("link planted") << ""
                                      << "link"
                                      << "";
        QTest::newRow("file planted") << ""
                                      << "file"
                                      << "";
    }
    void folder() {
        QFETCH(QString, runtime);
        QFETCH(QString, planted);
        QFETCH(QString, expected);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString temp = base.filePath(QStringLiteral("tmp"));
        const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(temp) && QDir().mkpath(elsewhere));
        // The link target is made private, so the link cases fail for being links rather than for
        // an open target.
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);

        // Lays out a folder of the given kind at path.
        const auto make = [&](const QString& kind, const QString& path) {
            // An empty kind lays out nothing, which leaves the variable unset or the path free.
            if (kind == u"private" || kind == u"open") {
                QVERIFY(QDir().mkpath(path));
                // The mode is set explicitly, since mkpath applies the process umask.
                QVERIFY(::chmod(QFile::encodeName(path).constData(),
                                kind == u"private" ? 0700 : 0777) == 0);
            } else if (kind == u"link") {
                // QFile::link makes path a symbolic link to elsewhere.
                QVERIFY(QFile::link(elsewhere, path));
            } else if (kind == u"file") {
                QFile file(path);
                // Opening for writing creates the empty file.
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        };
        const QString runtimePath = base.filePath(QStringLiteral("run"));
        make(runtime, runtimePath);
        make(planted, own(temp));

        // TMPDIR points into the test tree, so the fallback folder is made there and not in the
        // real temporary folder.
        ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temp));
        // An empty runtime kind unsets XDG_RUNTIME_DIR through a null array.
        ScopedVariable xdg("XDG_RUNTIME_DIR",
                           runtime.isEmpty() ? QByteArray() : QFile::encodeName(runtimePath));
        QString error;
        const QString folder = userRuntimeFolder(QStringLiteral("rwtest"), &error);
        if (expected == u"runtime") {
            QCOMPARE(folder, runtimePath);
        } else if (expected == u"temp") {
            QCOMPARE(folder, own(temp));
            // lstat is used, not stat, so a link would be seen as a link and fail the directory
            // check.
            struct stat info {};
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &info) == 0);
            QVERIFY(S_ISDIR(info.st_mode));
            // The made folder must be exactly 0700, whatever the umask.
            QCOMPARE(info.st_mode & 0777, 0700u);
        } else {
            QVERIFY2(folder.isEmpty(), qPrintable(folder));
            QVERIFY(error.contains(own(temp)));
        }
    }

    // A folder another user made in the shared temporary folder is not used, whatever its mode.
    void folderOfAnotherUser() {
        // Only root can hand a folder to another user.
        if (getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir base;
        const QString temp = base.path();
        QVERIFY(QDir().mkpath(own(temp)));
        QVERIFY(::chmod(QFile::encodeName(own(temp)).constData(), 0700) == 0);
        // The folder is given to another user and group id while keeping mode 0700, so only
        // ownership can cause the refusal.
        QVERIFY(::chown(QFile::encodeName(own(temp)).constData(), 65534, 65534) == 0);
        ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temp));
        // With the variable unset, the temporary folder is the only place searched.
        ScopedVariable xdg("XDG_RUNTIME_DIR", QByteArray());
        QString error;
        QVERIFY(userRuntimeFolder(QStringLiteral("rwtest"), &error).isEmpty());
        QVERIFY2(error.contains(QStringLiteral("another user")), qPrintable(error));
    }

    // Both ends of a connection of this process see this user; a client running as another user
    // is seen as such.
    void peer() {
        QTemporaryDir base;
        // Mode 0755 on the folder lets another user reach the socket inside it.
        QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
        const QString path = base.filePath(QStringLiteral("socket"));
        QLocalServer server;
        // WorldAccessOption lets the other user's client connect to the socket file.
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(server.listen(path));

        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(2000));
        QVERIFY(server.waitForNewConnection(2000));
        QLocalSocket* accepted = server.nextPendingConnection();
        QVERIFY(accepted);
        QVERIFY(peerIsThisUser(client.socketDescriptor()));
        QVERIFY(peerIsThisUser(accepted->socketDescriptor()));
        // An invalid descriptor counts as not this user.
        QVERIFY(!peerIsThisUser(-1));

        // The skip comes after the same-user checks, so they run without root as well.
        if (getuid() != 0)
            QSKIP("a client of another user needs root");
        // The child uses plain system calls only: it is a fork of a process with threads.
        const QByteArray socketFile = QFile::encodeName(path);
        const pid_t child = fork();
        if (child == 0) {
            // The group is dropped before the user, since after setuid the process could no longer
            // change its group; the exit codes 3, 4 and 5 tell apart where the child failed.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The zeroed address and the copy limit leave room for the path's terminating zero.
            std::strncpy(address.sun_path, socketFile.constData(), sizeof address.sun_path - 1);
            const int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (other < 0 ||
                ::connect(other, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                _exit(4);
            char answer[4];
            // The child blocks in read until the parent writes, and exits with 0 only if it got
            // data.
            _exit(::read(other, answer, sizeof answer) > 0 ? 0 : 5);
        }
        QVERIFY(server.waitForNewConnection(5000));
        QLocalSocket* stranger = server.nextPendingConnection();
        QVERIFY(stranger);
        QVERIFY(!peerIsThisUser(stranger->socketDescriptor()));
        // Writing and flushing wakes the child's read, so it exits and waitpid returns.
        stranger->write("bye\n");
        stranger->flush();
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Status 0 means the child connected as the other user and received the reply.
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestUserRuntime)
#include "tst_user_runtime.moc"
