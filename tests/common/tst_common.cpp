#include "common/KeyValue.h"
#include "common/MenuText.h"
#include "common/Paths.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rw;

namespace {

// No file of this process grows beyond bytes while it lives; a write beyond fails with "File too
// large" instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestCommon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        using L = QList<QByteArray>;
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("lf") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << L{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\r\n\rb\n\nc") << L{"a", "", "b", "", "c"};
        QTest::newRow("cr at end of crlf pair") << QByteArray("a\r") << L{"a"};
        QTest::newRow("blank lines kept") << QByteArray("\r\n\r\n") << L{"", ""};
        QTest::newRow("nul kept") << QByteArray("a\0b\n", 4) << L{QByteArray("a\0b", 3)};
    }
    void splitLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(rw::splitLines(bytes), lines);
    }

    void splitKeyValue_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << "Name = Value" << true << "name"
                                << "Value";
        QTest::newRow("no blanks") << "KEY=v" << true << "key"
                                   << "v";
        QTest::newRow("second equals is value") << "a = b = c" << true << "a"
                                                << "b = c";
        QTest::newRow("empty key") << "= v" << true << ""
                                   << "v";
        QTest::newRow("empty value") << "k =" << true << "k"
                                     << "";
        QTest::newRow("tabs trimmed") << "\tk\t=\tv\t" << true << "k"
                                      << "v";
        QTest::newRow("only A to Z lowered")
            << QStringLiteral("ÄB=1") << true << QStringLiteral("Äb") << "1";
        QTest::newRow("no equals") << "no equals" << false << ""
                                   << "";
    }
    void splitKeyValue() {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto kv = rw::splitKeyValue(line);
        QCOMPARE(kv.has_value(), found);
        if (found) {
            QCOMPARE(kv->key, key);
            QCOMPARE(kv->value, value);
        }
    }

    void values() {
        QVERIFY(readBool(u"TRUE"));
        QVERIFY(readBool(u"-1"));
        QVERIFY(!readBool(u"0"));
        QVERIFY(!readBool(u"yes"));
        QCOMPARE(parseInteger(u"-12"), std::optional<int>(-12));
        QCOMPARE(parseInteger(u" 1"), std::nullopt);
        QCOMPARE(parseInteger(u"99999999999"), std::nullopt);
        QCOMPARE(parseNumber(u" 1e3 "), std::optional<double>(1000.0));
        QCOMPARE(parseNumber(u"12,5"), std::nullopt);
        QCOMPARE(parseNumber(u"inf"), std::nullopt);
        QCOMPARE(parseNumber(u"1e-400"), std::optional<double>(0.0));
        QCOMPARE(parseNumber(u"-.5e-999"), std::optional<double>(0.0));
        QCOMPARE(parseNumber(u"1e400"), std::nullopt);
        QCOMPARE(parseNumber(u"1.2.3e-400"), std::nullopt);
    }

    // Settings files of both programs: a number or True/False in any case; other text falls back.
    void settingBooleans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << QStringLiteral("True") << false << true;
        QTest::newRow("false in lower case") << QStringLiteral("false") << true << false;
        QTest::newRow("zero") << QStringLiteral("0") << true << false;
        QTest::newRow("non-zero number") << QStringLiteral("-2.5") << false << true;
        QTest::newRow("other text keeps the fallback") << QStringLiteral("yes") << true << true;
        QTest::newRow("empty keeps the fallback") << QString() << false << false;
    }
    void settingBooleans() {
        QFETCH(QString, text);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        QCOMPARE(readBoolOr(text, fallback), expected);
        // What is written reads back as itself.
        QCOMPARE(readBoolOr(boolText(expected), !expected), expected);
    }

    // A file name in a menu keeps its "&" and still gets a free access key.
    void menuCaptions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("key");
        QTest::newRow("plain") << QStringLiteral("log.txt") << QString()
                               << QStringLiteral("&log.txt") << QChar(u'L');
        QTest::newRow("ampersand first") << QStringLiteral("&b.log") << QStringLiteral("X")
                                         << QStringLiteral("&&&b.log") << QChar(u'B');
        QTest::newRow("taken letters skipped") << QStringLiteral("a&b") << QStringLiteral("A")
                                               << QStringLiteral("a&&&b") << QChar(u'B');
        QTest::newRow("nothing free")
            << QStringLiteral("&") << QString() << QStringLiteral("&&") << QChar();
    }
    void menuCaptions() {
        QFETCH(QString, text);
        QFETCH(QString, used);
        QFETCH(QString, caption);
        QFETCH(QChar, key);
        QCOMPARE(WithAutomaticAccessKey(MenuText(text), used), caption);
        QCOMPARE(AccessKeyOf(caption), key);
    }

    void normalizePath() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.log"));
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        const QString link = dir.filePath(QStringLiteral("link.log"));
        QVERIFY(QFile::link(file, link));
        const QString canonical = QFileInfo(file).canonicalFilePath();
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("sub/../a.log"))), QString());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("sub/../a.log"))), canonical);
        QCOMPARE(NormalizePath(link), canonical);
        QCOMPARE(NormalizePath(dir.path()), QString());
        QCOMPARE(NormalizePath(dir.filePath(QStringLiteral("missing.log"))), QString());
        QCOMPARE(NormalizePath(QString()), QString());
    }

    void saveKeepsOldFileOnFailure() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.txt"));
        QString error;
        QVERIFY(saveFile(path, "old", &error));

        // The file's own write fails where the folder allows everything, whoever the user is:
        // a process may write no file beyond 4 bytes.
        {
            const FileSizeLimit limit(4);
            QVERIFY(!saveFile(path, "new and longer", &error));
        }
        QCOMPARE(error, fileErrorText(path, QStringLiteral("File too large")));
        QCOMPARE(readFile(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("f.txt")}); // no temporary file left
        QVERIFY(saveFile(path, "new and longer", &error));
        QCOMPARE(readFile(path), QByteArray("new and longer"));

        // What is no file cannot be saved over.
        QVERIFY(!saveFile(dir.path(), "x", &error));
        QCOMPARE(error, fileErrorText(dir.path(), QStringLiteral("Is a directory")));

        // A file the user may not write is not replaced, even where the folder allows it.
        if (::geteuid() != 0) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
            QVERIFY(!saveFile(path, "new", &error));
            QCOMPARE(error, fileErrorText(path, QStringLiteral("Permission denied")));
            QCOMPARE(readFile(path), QByteArray("new and longer"));
        }
        QVERIFY(!saveFile(dir.filePath(QStringLiteral("missing/f.txt")), "x", &error));
        QVERIFY(error.endsWith(QStringLiteral("No such file or directory")));
    }

    // The mode: kept from the old file, the one asked for when given, the usual one for a new
    // file. A symbolic link stays a link; the file it points to gets the bytes.
    void saveKeepsModeAndLinks() {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("s.sh"));
        const auto exe = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        QVERIFY(saveFile(script, "echo\n", nullptr, exe));
        QCOMPARE(QFile::permissions(script),
                 exe | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QVERIFY(saveFile(script, "echo 2\n"));
        QVERIFY(QFileInfo(script).isExecutable());

        const QString target = dir.filePath(QStringLiteral("target.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(saveFile(target, "old"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(saveFile(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    // A device, a named pipe or a socket stays what it is: a save writes it in place, each write
    // checked, or is refused with the system's reason.
    void saveNeverReplacesWhatIsNoFile() {
        QTemporaryDir dir;
        const auto kind = [](const QString& path) {
            struct stat info {};
            return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT
                                                                            : 0;
        };
        QString error;

        // A device whose every write fails. Root could replace /dev/full itself: root gets one
        // of its own; another user tries the real one, which the test cannot harm.
        QString full = QStringLiteral("/dev/full");
        if (::geteuid() == 0) {
            full = dir.filePath(QStringLiteral("full"));
            if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                QSKIP("this root may not make device nodes here");
        }
        QVERIFY(!saveFile(full, "script", &error));
        QCOMPARE(error, fileErrorText(full, systemErrorText(ENOSPC)));
        QCOMPARE(kind(full), mode_t(S_IFCHR));

        // A named pipe: the bytes reach its reader; with no reader the save is refused.
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QVERIFY2(saveFile(fifo, "script", &error), qPrintable(error));
        char received[16] = {};
        QCOMPARE(::read(reader, received, sizeof received), ssize_t(6));
        QCOMPARE(QByteArray(received), QByteArray("script"));
        ::close(reader);
        QVERIFY(!saveFile(fifo, "script", &error));
        QCOMPARE(error, fileErrorText(fifo, systemErrorText(ENXIO)));
        QCOMPARE(kind(fifo), mode_t(S_IFIFO));

        // A socket cannot be opened as a file.
        const QString socketPath = dir.filePath(QStringLiteral("socket"));
        const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath);
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QVERIFY(!saveFile(socketPath, "script", &error));
        QCOMPARE(error, fileErrorText(socketPath, systemErrorText(ENXIO)));
        QCOMPARE(kind(socketPath), mode_t(S_IFSOCK));
        ::close(sock);
    }

    // A save killed half-way leaves its temporary file; the next save of that file removes it,
    // but not the one of a save still running, nor files that merely look alike.
    void saveRemovesStaleTemporaries() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.rwp"));
        const QString stale = dir.filePath(QStringLiteral(".p.rwp.rwsave-AbC123"));
        const QString running = dir.filePath(QStringLiteral(".p.rwp.rwsave-XyZ789"));
        const QString other = dir.filePath(QStringLiteral(".q.rwp.rwsave-AbC123"));
        const QString longer = dir.filePath(QStringLiteral(".p.rwp.rwsave-AbC1234"));
        for (const QString& file : {stale, running, other, longer})
            QVERIFY(saveFile(file, "x"));
        const int fd = ::open(QFile::encodeName(running).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        QVERIFY(saveFile(path, "new"));
        ::close(fd);
        QVERIFY(!QFileInfo::exists(stale));
        for (const QString& file : {running, other, longer})
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(readFile(path), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
