/*
 * Helpers shared by the specification tests: fixture files are read from the RW_TESTDATA folder
 * and parsed, and a parsed Specification is turned into plain strings or single field properties
 * that tests can compare. The Window harness points the fake system's folder at a temporary
 * directory before the main window is created, so that directory serves as the program folder.
 * copyFixture puts fixture files there, and writeToolPaths puts the tool paths file where a later
 * load will read it. A setup step that fails calls qFatal, which stops the whole test run instead
 * of failing one comparison.
 */
#pragma once

#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/ComboBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/fields/LabelBox.h"
#include "runwright/gui/specification/LinksMenu.h"
#include "runwright/gui/specification/SpecificationLoader.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace rw;
using namespace Qt::Literals::StringLiterals;

namespace rw::test::specification {

// The name is appended to the RW_TESTDATA folder fixed at build time, so "stages.rws" becomes
// RW_TESTDATA "/stages.rws".
inline QString fixturePath(const QString& name) {
    return QStringLiteral(RW_TESTDATA "/") + name;
}

// A read failure ends the test process, because a parse of lines that were never read would mean
// nothing. Whatever ParseSpecification returns, including its reported errors, goes back to the
// caller unchanged.
inline Specification parseFixture(const QString& name) {
    QStringList lines;
    QString error;
    if (!readTextLines(fixturePath(name), lines, &error))
        qFatal("fixture %s: %s", qPrintable(name), qPrintable(error));
    return ParseSpecification(lines);
}

// Gives the short lowercase word that summary prints for each FieldKind. A value outside these
// cases yields an empty string.
inline QString kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::LabelBox:
        return QStringLiteral("label");
    case FieldKind::Spaces:
        return QStringLiteral("spaces");
    case FieldKind::CheckBox:
        return QStringLiteral("check");
    case FieldKind::EditBox:
        return QStringLiteral("edit");
    case FieldKind::ComboBox:
        return QStringLiteral("combo");
    case FieldKind::BrowseBox:
        return QStringLiteral("browse");
    case FieldKind::ColorBox:
        return QStringLiteral("color");
    }
    return {};
}

// "Name: kind Field, kind Field" per group, in file order.
inline QStringList summary(const Specification& spec) {
    QStringList groups;
    for (const GroupSpec& group : spec.Groups) {
        QStringList fields;
        for (const FieldSpec& field : group.Fields) {
            // Spaces entries have a count and no name, so they print as "spaces 2". Every other
            // field prints its kind word and name, so a check box named X gives "check X".
            fields.append(field.Kind == FieldKind::Spaces
                              ? QStringLiteral("spaces %1").arg(field.Count)
                              : kindName(field.Kind) + u' ' + field.Name);
        }
        groups.append(group.Name + QStringLiteral(": ") + fields.join(QStringLiteral(", ")));
    }
    return groups;
}

// The search goes through groups and fields in file order, and every group with a matching name is
// searched. The returned pointer points into spec's own storage and is valid only while spec lives
// unchanged. The result is null when no group and field pair matches.
inline const FieldSpec* findField(const Specification& spec, const QString& group,
                                  const QString& name) {
    for (const GroupSpec& g : spec.Groups) {
        if (g.Name != group)
            continue;
        for (const FieldSpec& field : g.Fields) {
            if (field.Name == name)
                return &field;
        }
    }
    return nullptr;
}

// Maps a property name to a FieldSpec member as a QVariant, so data-driven tests can name what
// they compare. "Value.Default" reads the nested Value struct and "Default" reads the field's own
// member. Options are flattened to "Label -> Value" strings, and an unknown name aborts the run.
inline QVariant fieldProperty(const FieldSpec& field, const QString& property) {
    if (property == u"Param")
        return field.Param;
    if (property == u"Groups")
        return field.Groups;
    if (property == u"Hint")
        return field.Hint;
    if (property == u"Bold")
        return field.Bold;
    if (property == u"Width")
        return field.Width;
    if (property == u"BatchCommand")
        return field.BatchCommand;
    if (property == u"Min")
        return field.Value.Min;
    if (property == u"Max")
        return field.Value.Max;
    if (property == u"RoundTo")
        return field.Value.RoundTo;
    if (property == u"IsString")
        return field.Value.IsString;
    if (property == u"Value.Default")
        return field.Value.Default;
    if (property == u"Default")
        return field.Default;
    if (property == u"Options") {
        QStringList options;
        for (const ComboOption& option : field.Options)
            options.append(option.Label + QStringLiteral(" -> ") + option.Value);
        return options;
    }
    if (property == u"Filter")
        return field.Filter;
    if (property == u"Type")
        return field.Type;
    if (property == u"Color")
        return field.Color;
    qFatal("unknown property %s", qPrintable(property));
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Returns true only when the open succeeds and every byte is written. WriteOnly truncates any
    // existing file at the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A main window on fake dialogs, shell and system, its program folder a temporary one.
struct Window : test::MainHarness {
    // The folder must be set before create(), so the window is built with the temporary directory
    // as its program folder.
    Window() {
        system.folder = folder.path();
        create();
    }

    QString copyFixture(const QString& name) const {
        const QString target = folder.filePath(name);
        // The target is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        if (!QFile::copy(fixturePath(name), target))
            qFatal("cannot copy %s", qPrintable(name));
        return target;
    }

    // The tool paths file that a load of the specification name would read.
    void writeToolPaths(const QString& specFile, const QByteArray& bytes) {
        // A throwaway Workspace with only SpecFile set lets ToolPathsFile compute the same path a
        // load of that file name would use. The portable locations are rooted at the temporary
        // folder.
        Workspace probe;
        probe.SpecFile = specFile;
        const QString path = ToolPathsFile(probe, FileLocations::portable(folder.path()));
        // Creates any missing parent directories so the write below can open the file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
    }

    // Looks the tab widget up by object name on each pass and collects every caption in tab order.
    QStringList tabCaptions() const {
        QStringList captions;
        for (int i = 0; i < control<PageTabs>("tabMain")->count(); ++i)
            captions.append(control<PageTabs>("tabMain")->tabText(i));
        return captions;
    }

    QStringList stageRows() const {
        QStringList rows;
        for (int i = 0; i < control<QListWidget>("lstStages")->count(); ++i)
            rows.append(control<QListWidget>("lstStages")->item(i)->text());
        return rows;
    }

    // A reference to the harness's dir, so folder.path() is the same directory that system.folder
    // was given above.
    QTemporaryDir& folder = dir;
};

// "caption=data" of every item of a menu.
inline QStringList menuItems(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions())
        items.append(action->text() + u'=' + action->data().toString());
    return items;
}

} // namespace rw::test::specification

using namespace rw::test::specification;
