#include "runwright/core/presets/PresetFile.h"

#include "common/KeyValue.h"
#include "common/TextLines.h"
#include "runwright/core/specification/SpecificationReader.h"

#include <QFileInfo>
#include <QHash>

namespace rw {

namespace {

// The header line of each group in lower case, to the indexes of the groups with that line, in
// order: one look-up per line of the preset, however many groups there are.
QHash<QString, QList<int>> groupHeaders(const QStringList& groupNames) {
    QHash<QString, QList<int>> headers;
    headers.reserve(groupNames.size());
    for (qsizetype i = 0; i < groupNames.size(); ++i)
        headers[QStringLiteral("[class = ") + lowerAscii(groupNames[i]) + u']'].append(
            static_cast<int>(i));
    return headers;
}

} // namespace

QString MissingSpecificationText(const QString& specFile, const QString& folder) {
    return specFile + QStringLiteral(" was not found in the specifications folder ") + folder +
           QStringLiteral("; this preset's pages cannot be shown.");
}

QByteArray PresetFileText(const PresetHeader& header, const QStringList& groupBlocks) {
    QStringList lines{QStringLiteral("RWP200"),
                      QString(),
                      QStringLiteral("[Header]"),
                      QStringLiteral("SpecFile = ") + header.SpecFile,
                      header.File ? QStringLiteral("File = ") + *header.File
                                  : QStringLiteral("File ="),
                      QString()};
    for (const QString& block : groupBlocks) {
        lines.append(block);
        lines.append(QString());
    }
    return joinLines(lines);
}

bool IsPresetMagic(const QString& firstLine) {
    return lowerAscii(firstLine) == u"rwp200";
}

QString MoreLinesWithoutEqualsText(const QList<int>& lineNumbers) {
    // Enough numbers to find the damage; the count tells how much there is.
    constexpr qsizetype MaxListed = 20;
    const qsizetype count = lineNumbers.size();
    QStringList listed;
    for (qsizetype i = 0; i < std::min(count, MaxListed); ++i)
        listed.append(QString::number(lineNumbers[i]));
    QString text = QString::number(count) +
                   (count == 1 ? QStringLiteral(" more line without \"=\": line ")
                               : QStringLiteral(" more lines without \"=\": lines ")) +
                   listed.join(QStringLiteral(", "));
    if (count > MaxListed)
        text += QStringLiteral(" \u2026");
    return text;
}

QString InvalidPresetMessage(const QString& path) {
    return path + QStringLiteral(" is not a valid .rwp v200 file.");
}

int ReadPresetLines(const QStringList& lines, PresetTarget& target) {
    struct PendingEntry {
        QString line;
        bool ticked = false;
        QString value;
        int group = -1;
    };
    std::optional<PendingEntry> pending;
    const auto applyPending = [&pending, &target] {
        if (pending)
            target.LoadField(pending->group, pending->line, pending->ticked, pending->value);
        pending.reset();
    };
    int current = -1; // the group whose block is being read; -1 for none
    QHash<QString, QList<int>> headers = groupHeaders(target.GroupNames());
    // Groups of one name are each a group of their own, as in the stage list: the nth block of
    // a name goes to the nth group of that name (a block beyond them to the last), so that a
    // preset keeps each one's ticks and values.
    QHash<QString, int> blocksRead;

    bool firstMissingEqualsShown = false;
    QList<int> moreMissingEquals;
    int lineNumber = 1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ++lineNumber;
        const QString line = trimControl(lines[i]);
        if (line.isEmpty())
            continue;
        if (line == u"[Header]") {
            current = -1;
            continue;
        }
        if (line.startsWith(u'[')) {
            const QString key = lowerAscii(line);
            if (const auto header = headers.constFind(key); header != headers.cend()) {
                applyPending();
                const int nth = blocksRead[key]++;
                current = header->value(nth, header->constLast());
                continue;
            }
        }
        const std::optional<KeyValue> kv = splitKeyValue(line);
        if (!kv) {
            // The first such line gets its own box; the others are told together at the end,
            // so that a damaged file does not bury the user in boxes.
            if (!firstMissingEqualsShown) {
                target.MissingEquals(
                    SpecificationError{SpecificationError::Kind::MissingEquals, line, lineNumber}
                        .text());
                firstMissingEqualsShown = true;
            } else {
                moreMissingEquals.append(lineNumber);
            }
            continue;
        }
        if (kv->key == u"[class") {
            // A group the specification does not have: its section is skipped.
            applyPending();
            current = -1;
            continue;
        }
        if (current < 0) {
            if (kv->key == u"specfile") {
                // An entry read under groups that are gone now has nowhere to go.
                if (target.SpecFile(kv->value))
                    pending.reset();
                headers = groupHeaders(target.GroupNames());
                blocksRead.clear();
            } else if (kv->key == u"file") {
                if (QFileInfo(kv->value).isFile())
                    target.InputFile(kv->value);
                else if (!kv->value.isEmpty())
                    target.MissingInputFile(kv->value);
            }
            continue;
        }
        if (kv->key == u"run") {
            // "False" never unticks: the reset before the blocks has done that.
            if (readBool(kv->value))
                target.SetRun(current);
        } else if (kv->key == u"[field") {
            applyPending();
            pending = PendingEntry{line, false, QString(), current};
        } else if (kv->key == u"checked") {
            if (pending)
                pending->ticked = readBool(kv->value);
        } else if (kv->key == u"value") {
            if (pending)
                pending->value = kv->value;
        }
    }
    applyPending();
    if (!moreMissingEquals.isEmpty())
        target.MissingEquals(MoreLinesWithoutEqualsText(moreMissingEquals));
    return lineNumber;
}

} // namespace rw
