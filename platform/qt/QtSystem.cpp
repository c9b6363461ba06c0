/*
 * Gives the Qt build its program folder, the primary screen's work area and a short kernel
 * version, and registers the program's document type with a freedesktop desktop. Registration
 * first writes the icon, a shared-mime-info package and a desktop entry under the user's data
 * folder. It then rebuilds the MIME and desktop databases with XDG_DATA_HOME and XDG_CONFIG_HOME
 * pointed at the folders written, and makes the entry the type's default. With xdg-mime installed,
 * that tool sets the default and associationTook asks it back; without it, mimeapps.list is edited
 * by withDefaultApplication. The free functions only build text from their arguments.
 */
#include "platform/qt/QtSystem.h"

#include "common/SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

namespace rw::platform {

namespace {

// Runs one of the desktop's database tools when it is installed; a tool that is missing is no
// failure. False, with the tool's own output as the reason, when it fails.
[[maybe_unused]] bool runTool(const QString& name, const QStringList& arguments,
                              const QProcessEnvironment& environment, QString* error,
                              QString* standardOutput = nullptr) {
    // A tool not found on the PATH returns true before anything runs, and neither error nor
    // standardOutput is written.
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return true;
    QProcess process;
    process.setProcessEnvironment(environment);
    // When an answer is wanted, only standard output is read, so error messages cannot spoil a
    // string the caller compares; otherwise both channels are merged, so a failure reports
    // everything the tool printed.
    process.setProcessChannelMode(standardOutput ? QProcess::SeparateChannels
                                                 : QProcess::MergedChannels);
    process.start(program, arguments);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = name + QStringLiteral(" failed: ") + reason;
        return false;
    };
    if (!process.waitForStarted())
        return fail(process.errorString());
    // Sixty thousand milliseconds is the minute the message names; a tool still running is killed
    // and waited for before returning.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return fail(QStringLiteral("it did not finish within a minute."));
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (standardOutput)
        *standardOutput = output;
    // A crash is tested before the exit code, which only has meaning after a normal exit; with no
    // output a nonzero code is reported as, e.g., "exit code 2.".
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(output.isEmpty() ? process.errorString() : output);
    if (process.exitCode() != 0)
        return fail(output.isEmpty() ? QStringLiteral("exit code %1.").arg(process.exitCode())
                                     : output);
    return true;
}

// Asks the desktop's own tool whether the association took: which program it opens the type
// with, and which type it takes a file of the suffix for. What the files written say is only
// what should happen; xdg-open follows xdg-mime's answers.
bool associationTook(const ProgramFacts& facts, const QProcessEnvironment& environment,
                     QString* error) {
    const DocumentType& document = facts.document;
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    QString opener;
    if (!runTool(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("default"), document.mimeType},
                 environment, error, &opener))
        return false;
    // The comparison is exact, on the trimmed answer: an empty answer or any other desktop id
    // fails, naming the current opener or "no program".
    if (opener != facts.desktopId)
        return fail(QStringLiteral("The files were written, but the desktop still opens %1 files "
                                   "with %2 (xdg-mime query default %3).")
                        .arg(document.description,
                             opener.isEmpty() ? QStringLiteral("no program") : opener,
                             document.mimeType));
    // The probe is an empty file, so xdg-mime can only judge it by its name: suffix "abc" gives
    // "probe.abc". The folder and probe are removed when probeFolder leaves scope.
    const QTemporaryDir probeFolder;
    const QString probe = probeFolder.filePath(QStringLiteral("probe.") + document.suffix);
    if (!probeFolder.isValid() || !saveFile(probe, QByteArray(), error))
        return false;
    QString type;
    if (!runTool(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("filetype"), probe}, environment, error,
                 &type))
        return false;
    if (type != document.mimeType)
        return fail(
            QStringLiteral("The files were written, but the desktop takes *.%1 files for %2, not "
                           "%3 (xdg-mime query filetype), so they would not open in %4. Without "
                           "a desktop of its own kind, xdg-mime needs the mimetype command to "
                           "read the MIME database (Debian: libfile-mimeinfo-perl).")
                .arg(document.suffix, type.isEmpty() ? QStringLiteral("no type") : type,
                     document.mimeType, facts.name));
    return true;
}

} // namespace

QString QtSystem::programFolder() const {
    return QCoreApplication::applicationDirPath();
}

QRect QtSystem::workArea() const {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {};
}

QString QtSystem::systemVersionText() const {
    // The kernel's "6.1.0-18-amd64" gives "6.1".
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    if (parts.size() < 2)
        return QStringLiteral("0.0");
    QString minor;
    // Only the leading digits of the second part count: "6.8-rc1" gives "6.8", a second part
    // starting with a non-digit gives a minor of "0", and a version without a dot gives "0.0".
    for (const QChar c : parts[1]) {
        if (!c.isDigit())
            break;
        minor.append(c);
    }
    return parts[0] + u'.' + (minor.isEmpty() ? QStringLiteral("0") : minor);
}

QtSystem::QtSystem(ProgramFacts facts)
    : m_facts(std::move(facts))
    , m_files(FileLocations::choose(programFolder(), QProcessEnvironment::systemEnvironment())) {
}

// The steps run in order and the first failure stops the rest with its reason in error: files,
// then databases built from them, then the default.
bool QtSystem::registerDocumentType(const QString& programPath, QString* error) {
    const DocumentType& document = m_facts.document;
    if (document.suffix.isEmpty() || document.mimeType.isEmpty()) {
        if (error)
            *error = QStringLiteral("The program opens no type of file.");
        return false;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Checked before any path is built, since an empty folder would turn "/mime" and
    // "/applications" into folders at the root.
    if (data.isEmpty() || config.isEmpty()) {
        if (error)
            *error = QStringLiteral("The system names no folder for the user's data.");
        return false;
    }
    const QString mime = data + QStringLiteral("/mime");
    const QString applications = data + QStringLiteral("/applications");

    // The program's own picture, where icon themes look for it.
    QString icon;
    QString iconName;
    // The icon is optional: without a resource path, an icon name or a readable resource, the
    // package gets no icon element and the entry no Icon line. A failed write does stop the
    // registration.
    QFile iconResource(m_facts.iconResource);
    if (!m_facts.iconResource.isEmpty() && !m_facts.iconName.isEmpty() &&
        iconResource.open(QIODevice::ReadOnly)) {
        const QString icons = data + QStringLiteral("/icons/hicolor/scalable/apps");
        icon = icons + u'/' + m_facts.iconName + QStringLiteral(".svg");
        iconName = m_facts.iconName;
        if (!ensureFolder(icons, error) || !saveFile(icon, iconResource.readAll(), error))
            return false;
    }

    // update-mime-database builds its database from the packages folder; the entry's file name is
    // desktopId, the name xdg-mime and mimeapps.list refer to.
    if (!ensureFolder(mime + QStringLiteral("/packages"), error) ||
        !saveFile(mime + QStringLiteral("/packages/") + mimePackageName(document.mimeType),
                  mimePackage(document, iconName).toUtf8(), error))
        return false;
    if (!ensureFolder(applications, error) ||
        !saveFile(applications + u'/' + m_facts.desktopId,
                  desktopEntry(m_facts, programPath, icon).toUtf8(), error))
        return false;

    // The tools read these folders from the environment; hand them the ones written above.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // A missing database tool is passed over by runTool, while one that fails stops the
    // registration.
    if (!runTool(QStringLiteral("update-mime-database"), {mime}, environment, error) ||
        !runTool(QStringLiteral("update-desktop-database"), {applications}, environment, error))
        return false;

    // Without xdg-mime the default goes straight into mimeapps.list, and nothing checks what the
    // desktop will do.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return runTool(QStringLiteral("xdg-mime"),
                       {QStringLiteral("default"), m_facts.desktopId, document.mimeType},
                       environment, error) &&
               associationTook(m_facts, environment, error);
    // A list that exists but cannot be read stops here, before saveFile could replace it with text
    // holding only the new entry; an absent list starts from empty text.
    const QString list = config + QStringLiteral("/mimeapps.list");
    QString text;
    QFile existing(list);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            if (error)
                *error = fileErrorText(list, existing.errorString());
            return false;
        }
        text = QString::fromUtf8(existing.readAll());
    }
    return ensureFolder(config, error) &&
           saveFile(list,
                    withDefaultApplication(text, document.mimeType, m_facts.desktopId).toUtf8(),
                    error);
}

// Two layers in turn: Exec's argument quoting, then the escaping every string value gets. A path
// with one backslash ends up with four there: two from the quoting, each doubled again.
QString desktopEntryExec(const QString& programPath) {
    // A path without a character the desktop entry format reserves is written bare: some
    // openers (xdg-open without a desktop environment) split the line at spaces and would keep
    // the quotes as part of the program's name.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%");
    // "/usr/bin/app" gives "/usr/bin/app %f"; a blank, % or any other listed character sends the
    // path through the quoting below.
    if (std::ranges::none_of(programPath, [](QChar c) { return reserved.contains(c); }))
        return programPath + QStringLiteral(" %f");
    // Inside a quoted argument ", `, $ and \ take a backslash; % is doubled wherever it is.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        // % stays reserved inside quotes too, since Exec reads %f and its kin as field codes:
        // "100%" becomes "100%%".
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += QStringLiteral("\" %f");
    // The value is a string first: its own escapes apply before the quoting is undone.
    QString value;
    // A line break or tab in a path is reserved, so it arrives here quoted and is written as a
    // backslash and a letter, keeping the entry on one line.
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\':
            value += QStringLiteral("\\\\");
            break;
        case u'\n':
            value += QStringLiteral("\\n");
            break;
        case u'\t':
            value += QStringLiteral("\\t");
            break;
        case u'\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
        }
    }
    return value;
}

QString desktopEntry(const ProgramFacts& facts, const QString& programPath, const QString& icon) {
    // The whole entry, as an install lays it out: it may replace one copied from there, and the
    // program must stay in the desktop's menu.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=") +
                   facts.name + u'\n';
    if (!facts.genericName.isEmpty())
        text += QStringLiteral("GenericName=") + facts.genericName + u'\n';
    if (!facts.comment.isEmpty())
        text += QStringLiteral("Comment=") + facts.comment + u'\n';
    text += QStringLiteral("Exec=") + desktopEntryExec(programPath) + u'\n';
    // Icon is a plain string value: only backslash and line break need escaping; Exec's quoting
    // does not apply.
    if (!icon.isEmpty()) {
        QString value = icon;
        value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
        text += QStringLiteral("Icon=") + value + u'\n';
    }
    if (!facts.document.mimeType.isEmpty())
        text += QStringLiteral("MimeType=") + facts.document.mimeType + QStringLiteral(";\n");
    if (!facts.categories.isEmpty())
        text += QStringLiteral("Categories=") + facts.categories + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text;
}

QString mimePackageName(const QString& mimeType) {
    // Takes what follows the last slash, or the whole string when there is none; only one leading
    // "x-" goes, and "text/plain" gives "plain.xml".
    QString name = mimeType.section(u'/', -1);
    if (name.startsWith(QStringLiteral("x-")))
        name.remove(0, 2);
    return name + QStringLiteral(".xml");
}

QString mimePackage(const DocumentType& document, const QString& iconName) {
    // toHtmlEscaped escapes <, >, & and the double quote, so a description or suffix holding them
    // keeps the XML valid in attributes and text.
    QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"") +
        document.mimeType.toHtmlEscaped() + QStringLiteral("\">\n    <comment>") +
        document.description.toHtmlEscaped() + QStringLiteral("</comment>\n");
    if (!iconName.isEmpty())
        text += QStringLiteral("    <icon name=\"") + iconName.toHtmlEscaped() +
                QStringLiteral("\"/>\n");
    text += QStringLiteral("    <glob pattern=\"*.") + document.suffix.toHtmlEscaped() +
            QStringLiteral("\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n");
    return text;
}

QString withDefaultApplication(const QString& mimeappsText, const QString& type,
                               const QString& desktopId) {
    const QString section = QStringLiteral("[Default Applications]");
    const QString entry = type + u'=' + desktopId;
    QStringList lines = mimeappsText.split(u'\n');
    // A final line end leaves an empty last piece: it is not a line.
    const bool endsWithBreak = mimeappsText.isEmpty() || mimeappsText.endsWith(u'\n');
    if (endsWithBreak)
        lines.removeLast();

    qsizetype at = -1;   // the section's header
    qsizetype last = -1; // its last non-empty line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // A second header ends the search, so a matching key in a later section is never touched;
        // at and last start on the header, so an empty section takes the entry right below it.
        if (line.startsWith(u'[')) {
            if (at >= 0)
                break;
            if (line == section)
                at = last = i;
            continue;
        }
        // Blank lines do not move last, so an added entry lands after the section's last entry and
        // before any blank line that parts it from the next section.
        if (at < 0 || line.isEmpty())
            continue;
        last = i;
        const qsizetype equals = line.indexOf(u'=');
        // The key is compared trimmed and case-sensitively; a line starting with = never matches.
        // The first match is replaced whole and all other lines return unchanged.
        if (equals > 0 && line.left(equals).trimmed() == type) {
            lines[i] = entry;
            return lines.join(u'\n') + u'\n';
        }
    }
    // Lines "[Default Applications]", "x/a=a.desktop", "" and "[Other]" with a new type give at 0
    // and last 1, so the entry becomes the third line, ahead of the blank one.
    if (at >= 0) {
        lines.insert(last + 1, entry);
    } else {
        // A new section is set apart by one blank line unless the text is empty or already ends
        // with a blank line.
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines.append(QString());
        lines.append(section);
        lines.append(entry);
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace rw::platform
