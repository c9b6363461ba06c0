#include "tests/product/ExampleFolder.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace rw::test {

// Each tool is looked up on the search path, and the missing names are joined by spaces; the
// result is empty when all are found or the list is empty, and for gcc and nosuch with only gcc
// present it is "nosuch".
QString missingTools(const QStringList& tools) {
    QStringList missing;
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    }
    return missing.join(u' ');
}

bool Example::prepare() {
    const QDir bundled(QStringLiteral(RW_SOURCE_DIR "/SpecFiles"));
    // Only regular files ending in .rws are copied; the first failed copy stops preparation.
    for (const QString& name : bundled.entryList({QStringLiteral("*.rws")}, QDir::Files)) {
        if (!writeAll(prog() + QStringLiteral("/SpecFiles/") + name,
                      readAll(bundled.filePath(name))))
            return fail(QStringLiteral("cannot copy ") + name);
    }
    const QString viewer = prog() + QStringLiteral("/RWLV");
    // The script writes each argument on its own line to a .tmp file and then renames it to
    // <viewer>-arguments, so a reader never sees a half-written list; the owner execute bit is
    // added so it can be run.
    if (!writeAll(viewer, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && "
                          "mv \"$0.tmp\" \"$0-arguments\"\n") ||
        !QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner))
        return fail(QStringLiteral("cannot write the stand-in viewer"));

    QProcess prepare;
    // The script receives the program folder and the work folder as its two arguments.
    prepare.start(QStringLiteral("bash"), {QStringLiteral(RW_SOURCE_DIR "/examples/prepare.sh"),
                                           prog(), path(QStringLiteral("work"))});
    // The script has 60 seconds to finish; a timeout, a crash or a nonzero exit code fails with
    // its standard error as the reason.
    if (!prepare.waitForFinished(60000) || prepare.exitStatus() != QProcess::NormalExit ||
        prepare.exitCode() != 0)
        return fail(QStringLiteral("examples/prepare.sh failed: ") +
                    QString::fromLocal8Bit(prepare.readAllStandardError()));
    return true;
}

void Example::start(const QString& preset) {
    create({work(preset)});
    main->show();
}

QString Example::messages() const {
    QStringList texts;
    for (const auto& message : dialogs.messages)
        texts.append(message.text);
    // The result is empty when no dialog appeared.
    return texts.join(u'\n');
}

// The reason is stored and false returned, so callers can write return fail(...).
bool Example::fail(const QString& text) {
    error = text;
    return false;
}

} // namespace rw::test
