// Saves on a full disk and saves killed half-way, through the programs' own commands.
#include "common/SafeSave.h"
#include "platform/fake/FakeDialogs.h"
#include "runwright/gui/fields/Field.h"
#include "runwright/gui/persistence/Options.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;
using namespace Qt::StringLiterals;
using Kind = platform::FakeDialogs::Kind;

namespace {

// Large enough that a save takes many writes.
constexpr qsizetype KilledSaveSize = qsizetype(8) << 20;

using FillFunction = void (*)(const char*, long long);

// The shim's switch, when the shim is loaded.
FillFunction shimFill() {
    return reinterpret_cast<FillFunction>(dlsym(RTLD_DEFAULT, "rw_fault_fill"));
}

enum class Disk {
    Tmpfs,      // a small tmpfs mounted on the folder, then filled up
    Full,       // the shim: no room at all
    NearlyFull, // the shim: a few bytes fit, then no more
};

// Makes one folder a full disk: first prepare() (before anything is written there), then fill()
// once the old files are in place. Everything is undone when it goes.
class FullDisk {
public:
    FullDisk(Disk disk, QString folder)
        : m_disk(disk)
        , m_folder(std::move(folder)) {}
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        if (m_disk != Disk::Tmpfs && shimFill())
            shimFill()(nullptr, 0);
    }

    // An empty string when the disk is ready, else why this kind cannot be had here.
    QString prepare() {
        if (m_disk != Disk::Tmpfs)
            return shimFill() ? QString() : QStringLiteral("the write shim is not loaded");
        QDir().mkpath(m_folder);
        if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") != 0)
            return QStringLiteral("no tmpfs may be mounted here: ") + systemErrorText(errno);
        m_mounted = true;
        return {};
    }

    void fill() {
        if (m_disk != Disk::Tmpfs) {
            shimFill()(QFile::encodeName(m_folder).constData(), m_disk == Disk::Full ? 0 : 5);
            return;
        }
        QFile filler(m_folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

private:
    Disk m_disk;
    QString m_folder;
    bool m_mounted = false;
};

// Temporary files of saves left in a folder.
QStringList leftovers(const QString& folder) {
    QStringList found;
    const auto entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        if (name.contains(QStringLiteral(".rwsave-")))
            found.append(name);
    }
    return found;
}

// The log viewer on fakes, its program folder given.
struct Viewer {
    platform::FakeDialogs dialogs;
    platform::FakeShell shell;
    platform::FakeSystem system;
    std::unique_ptr<rwlv::TfrmMain> window;

    Viewer(const QString& folder, const QStringList& arguments) {
        system.folder = folder;
        window =
            std::make_unique<rwlv::TfrmMain>(platform::Platform{dialogs, shell, system}, arguments);
    }
};

} // namespace

Q_DECLARE_METATYPE(Disk)

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every kind of file both programs save, on a disk without room: the save is refused with
    // the file and the system's reason, the old file stays as it was, unsaved changes stay
    // unsaved and no temporary file is left.
    void fullDiskKeepsOldFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Disk>("disk");
        const std::pair<const char*, Disk> disks[] = {
            {"tmpfs", Disk::Tmpfs}, {"full", Disk::Full}, {"nearly full", Disk::NearlyFull}};
        for (const char* kind :
             {"preset", "config.ini", "tool paths", "compile.sh", "log", "rwlv.ini"}) {
            for (const auto& [name, disk] : disks)
                QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << disk;
        }
    }
    void fullDiskKeepsOldFile() {
        QFETCH(QString, kind);
        QFETCH(Disk, disk);
        MainHarness h;
        const QString prog = h.prog();
        FullDisk full(disk, prog);
        if (const QString why = full.prepare(); !why.isEmpty())
            QSKIP(qPrintable(why));

        const QString spec = prog + QStringLiteral("/SpecFiles/faults.rws");
        const QString toolPaths = prog + QStringLiteral("/Config/faults.path");
        QVERIFY(writeAll(spec, readAll(QStringLiteral(RW_TESTDATA "/faults.rws"))));
        QVERIFY(writeAll(toolPaths, "BasePath = /old\r\ncc = /bin/true\r\n"));
        QVERIFY(writeAll(prog + QStringLiteral("/Config/config.ini"),
                         "[Runwright]\r\nRecentFiles = 6\r\n"));
        QVERIFY(
            writeAll(prog + QStringLiteral("/Config/rwlv.ini"), "[Settings]\r\nWordWrap=1\r\n"));
        QVERIFY(writeAll(prog + QStringLiteral("/compile.sh"), "echo old\n"));
        QVERIFY(writeAll(prog + QStringLiteral("/run.log"), "old log\r\n"));
        const QString input = h.path(QStringLiteral("in/hello.c"));
        QVERIFY(writeAll(input, "int main(void) { return 0; }\n"));

        QString file;       // the file the save replaces
        QStringList errors; // the boxes shown
        bool stillModified = true;
        if (kind == u"log" || kind == u"rwlv.ini") {
            file = prog + (kind == u"log" ? QStringLiteral("/run.log")
                                          : QStringLiteral("/Config/rwlv.ini"));
            Viewer v(prog, {prog + QStringLiteral("/run.log")});
            QTest::keyClicks(v.window->findChild<rwlv::TLogEditor*>(QStringLiteral("txtLog")),
                             QStringLiteral("typed "));
            QVERIFY(v.window->isModified());
            const QByteArray old = readAll(file);
            full.fill();
            if (kind == u"log") {
                v.window->findChild<QAction*>(QStringLiteral("cmdSave"))->trigger();
                stillModified = v.window->isModified();
            } else {
                v.dialogs.answers = {platform::Answer::No};
                v.window->close();
            }
            errors = v.dialogs.texts(Kind::Error);
            QCOMPARE(readAll(file), old);
        } else {
            TfrmMain& main = h.create();
            main.LoadSpecification(spec);
            QCOMPARE(main.workspace().Groups.size(), std::size_t(1));
            if (kind == u"preset") {
                file = prog + QStringLiteral("/p.rwp");
                h.dialogs.files = {file};
                action(main, "cmdSavePresetAs")->trigger();
                QCOMPARE(main.workspace().PresetFile, file);
                h.field(QStringLiteral("cc"), QStringLiteral("Verbose"))->Check()->click();
                QVERIFY(main.workspace().Modified);
            } else if (kind == u"config.ini") {
                file = prog + QStringLiteral("/Config/config.ini");
            } else if (kind == u"tool paths") {
                file = toolPaths;
            } else {
                file = prog + QStringLiteral("/compile.sh");
                main.SetInputFile(input);
            }
            const QByteArray old = readAll(file);
            QVERIFY(!old.isEmpty());
            full.fill();
            if (kind == u"preset") {
                action(main, "cmdSavePreset")->trigger();
                stillModified = main.workspace().Modified;
            } else if (kind == u"config.ini") {
                main.close();
            } else if (kind == u"tool paths") {
                TfrmOptions& options = optionsDialog(main);
                options.Fill();
                h.dialogs.folders = {QStringLiteral("/new")};
                options.cmdBrowseBase->click();
                options.cmdOK->click();
                QCOMPARE(options.result(), int(QDialog::Rejected));
                QCOMPARE(main.workspace().BasePath, QStringLiteral("/old"));
            } else {
                control<QPushButton>(main, "cmdCompile")->click();
                QCOMPARE(h.panelRuns, 0);
            }
            errors = h.dialogs.texts(Kind::Error);
            QCOMPARE(readAll(file), old);
        }
        QCOMPARE(errors,
                 QStringList{fileErrorText(file, QStringLiteral("No space left on device"))});
        QVERIFY(stillModified);
        QCOMPARE(leftovers(QFileInfo(file).path()), QStringList());
    }

    // A save killed at any step leaves the old file or the new one, never a part of either: the
    // old one until the rename, the new one from then on; the next save removes whatever
    // temporary file the killed one left.
    void killedSaveLeavesOldOrNew_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<char>("kept");
        QTest::addColumn<bool>("leftover");
        constexpr qsizetype Size = KilledSaveSize;
        QTest::newRow("before the first byte") << u"bytes"_s << qsizetype(0) << 'A' << true;
        QTest::newRow("after one byte") << u"bytes"_s << qsizetype(1) << 'A' << true;
        QTest::newRow("half-way") << u"bytes"_s << Size / 2 << 'A' << true;
        QTest::newRow("one byte short") << u"bytes"_s << Size - 1 << 'A' << true;
        QTest::newRow("written, not flushed") << u"fdatasync"_s << qsizetype(0) << 'A' << true;
        QTest::newRow("flushed, not renamed") << u"rename"_s << qsizetype(0) << 'A' << true;
        QTest::newRow("renamed, folder not flushed") << u"fsync"_s << qsizetype(0) << 'B' << false;
    }

    void killedSaveLeavesOldOrNew() {
        QFETCH(QString, step);
        QFETCH(qsizetype, bytes);
        QFETCH(char, kept);
        QFETCH(bool, leftover);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.bin"));
        QProcess child;
        child.start(QStringLiteral(RW_SAVE_LOOP),
                    {path, QString::number(KilledSaveSize), step, QString::number(bytes)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("saved\n"));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray saved = readAll(path);
        QCOMPARE(saved.size(), KilledSaveSize);
        QCOMPARE(saved.count(kept), KilledSaveSize);
        QCOMPARE(leftovers(dir.path()).size(), leftover ? 1 : 0);
        QVERIFY(saveFile(path, "after"));
        QCOMPARE(readAll(path), QByteArray("after"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("big.bin")});
    }
};

// The shim must be in place before the first write; a run without it starts itself again with
// it preloaded.
int main(int argc, char** argv) {
    if (!shimFill() && !qEnvironmentVariableIsSet("RW_FAULT_SHIM_TRIED")) {
        ::setenv("RW_FAULT_SHIM_TRIED", "1", 1);
        QByteArray preload = RW_FAULT_SHIM;
        if (const char* other = ::getenv("LD_PRELOAD"); other && *other)
            preload += ':' + QByteArray(other);
        ::setenv("LD_PRELOAD", preload.constData(), 1);
        ::execv("/proc/self/exe", argv);
    }
    QApplication app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
