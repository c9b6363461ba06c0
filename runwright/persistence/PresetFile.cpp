#include "runwright/persistence/PresetFile.h"

#include "common/KeyValue.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "runwright/batch/Stages.h"
#include "runwright/fields/Group.h"
#include "runwright/specification/Catalogue.h"
#include "runwright/specification/SpecificationReader.h"
#include "runwright/window/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTabWidget>

namespace rw {

namespace {

// The header line of each group in lower case, to the index of the first group with that line:
// one look-up per line of the preset, however many groups there are.
QHash<QString, int> groupHeaders(const QStringList& groupNames) {
    QHash<QString, int> headers;
    headers.reserve(groupNames.size());
    for (qsizetype i = 0; i < groupNames.size(); ++i) {
        const QString header = QStringLiteral("[class = ") + lowerAscii(groupNames[i]) + u']';
        if (!headers.contains(header))
            headers.insert(header, static_cast<int>(i));
    }
    return headers;
}

// A preset names its specification by file name only. A folder part would let a preset load a
// batch template from anywhere on the disk, so such a name stands for no specification.
bool isPlainFileName(const QString& name) {
#ifdef Q_OS_WIN
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
#else
    return !name.contains(u'/');
#endif
}

// Unmarks every specification item, then marks the first whose file name is specFile, ignoring
// letter case. The items carry their file names without ".rws".
void markSpecificationItem(TfrmMain& main, const QString& specFile) {
    const QList<QAction*> items = main.ui.grpSpecifications->actions();
    for (QAction* item : items)
        item->setChecked(false);
    const QString wanted = lowerAscii(specFile);
    for (QAction* item : items) {
        if (lowerAscii(item->data().toString()) + QStringLiteral(".rws") == wanted) {
            item->setChecked(true);
            return;
        }
    }
}

// Carries out what the reader finds in a preset on the main window's workspace.
class WindowPresetTarget final : public PresetTarget {
public:
    WindowPresetTarget(TfrmMain& main, bool importMode)
        : m_main(main)
        , m_importMode(importMode) {}

    QStringList GroupNames() const override {
        QStringList names;
        for (const auto& group : m_main.ws.Groups)
            names.append(group->Name);
        return names;
    }

    bool SpecFile(const QString& specFile) override {
        Workspace& ws = m_main.ws;
        bool replaced = false;
        bool mark = true;
        if (lowerAscii(specFile) == lowerAscii(ws.SpecFile)) {
            resetGroups();
            m_main.ui.tabMain->setCurrentIndex(0);
        } else if (m_importMode) {
            // An import takes what fits into the loaded specification.
            resetGroups();
            mark = false;
        } else {
            const QString path = SpecificationFolder(m_main) + u'/' + specFile;
            // A missing specification keeps the loaded one, unreset: the entries that follow go
            // to it by group and field names.
            if (isPlainFileName(specFile) && QFileInfo(path).isFile()) {
                m_main.ui.tabMain->hide();
                m_main.LoadSpecification(path);
                m_main.ui.tabMain->show();
                replaced = true;
            } else {
                // No message box, yet the user learns why the pages are not this preset's.
                m_main.showDetails(MissingSpecificationText(specFile, SpecificationFolder(m_main)));
            }
        }
        for (const auto& group : ws.Groups)
            group->BeginPresetLoad();
        if (mark)
            markSpecificationItem(m_main, specFile);
        return replaced;
    }

    void InputFile(const QString& path) override { m_main.SetInputFile(path); }

    void SetRun(int index) override {
        if (TRWGroup* g = group(index))
            g->Run = true;
    }

    void LoadField(int index, const QString& entryLine, bool ticked,
                   const QString& value) override {
        if (TRWGroup* g = group(index))
            g->LoadPresetField(entryLine, ticked, value);
    }

    void MissingEquals(const QString& text) override {
        m_main.platform().dialogs.programError(text);
    }

private:
    TRWGroup* group(int index) const {
        const auto& groups = m_main.ws.Groups;
        if (index < 0 || static_cast<std::size_t>(index) >= groups.size())
            return nullptr;
        return groups[static_cast<std::size_t>(index)].get();
    }

    void resetGroups() {
        for (const auto& group : m_main.ws.Groups)
            group->Reset();
        m_main.cmdStagesClearClick();
    }

    TfrmMain& m_main;
    bool m_importMode;
};

// Each stage row takes the Run flag of its own group. The program sets the ticks: they are no
// click of the user's.
void tickStagesFromGroups(TfrmMain& main) {
    QListWidget* list = main.ui.lstStages;
    {
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* row = list->item(i);
            if (const TRWGroup* group = StageGroup(main, row))
                row->setCheckState(group->Run ? Qt::Checked : Qt::Unchecked);
        }
    }
    list->viewport()->update();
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
    QHash<QString, int> headers = groupHeaders(target.GroupNames());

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
            if (const auto header = headers.constFind(lowerAscii(line)); header != headers.cend()) {
                applyPending();
                current = *header;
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
            } else if (kv->key == u"file") {
                if (QFileInfo(kv->value).isFile())
                    target.InputFile(kv->value);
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

bool WritePreset(TfrmMain& main, const QString& path) {
    PresetHeader header{main.ws.SpecFile, std::nullopt};
    if (main.ui.chkRememberFile->isChecked())
        header.File = main.ui.txtFile->text();
    QStringList blocks;
    for (const auto& group : main.ws.Groups)
        blocks.append(group->GetPresetText());
    QString error;
    if (!saveFile(path, PresetFileText(header, blocks), &error)) {
        main.platform().dialogs.error(error);
        return false;
    }
    main.ws.Modified = false;
    return true;
}

bool ReadPreset(TfrmMain& main, const QString& path, bool importMode) {
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        main.platform().dialogs.error(error);
        return false;
    }
    if (lines.isEmpty() || !IsPresetMagic(lines.constFirst())) {
        main.platform().dialogs.error(InvalidPresetMessage(path));
        return false;
    }
    WindowPresetTarget target(main, importMode);
    main.ws.LineNumber = ReadPresetLines(lines, target);
    for (const auto& group : main.ws.Groups)
        group->EndPresetLoad();
    tickStagesFromGroups(main);
    main.ws.Modified = false;
    return true;
}

} // namespace rw
