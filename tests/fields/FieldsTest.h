#pragma once

#include "platform/fake/FakeDialogs.h"
#include "runwright/core/fields/ColorValue.h"
#include "runwright/core/fields/NumberForm.h"
#include "runwright/core/script/Variables.h"
#include "runwright/gui/fields/BrowseBox.h"
#include "runwright/gui/fields/CheckBox.h"
#include "runwright/gui/fields/ColorBox.h"
#include "runwright/gui/fields/ComboBox.h"
#include "runwright/gui/fields/EditBox.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/fields/GroupHost.h"
#include "runwright/gui/fields/LabelBox.h"
#include "runwright/gui/widgets/PageTabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <limits>

using namespace rw;
using namespace Qt::StringLiterals;

namespace rw::test::fields {

const QString crlf = QStringLiteral("\r\n");

// Stands in for the main window: answers dialogs from queues, records Modified and the details.
class TestHost final : public GroupHost {
public:
    platform::FakeDialogs fakeDialogs;
    PathVariables variables;
    int modifiedCount = 0;
    QString details = QStringLiteral("<untouched>");

    void setModified() override { ++modifiedCount; }
    void showDetails(const QString& text) override { details = text; }
    platform::Dialogs& dialogs() override { return fakeDialogs; }
    QWidget* dialogOwner() override { return nullptr; }
};

inline GroupSpec groupSpec(const QString& name, const QString& caption, bool requireExe) {
    return GroupSpec{name, caption, QString(), requireExe, {}};
}

inline FieldSpec fieldSpec(FieldKind kind, const QString& name, const QString& param = {},
                           const QString& groups = {}, const QString& hint = {}, bool bold = false,
                           int width = 1) {
    FieldSpec spec;
    spec.Kind = kind;
    spec.Name = name;
    spec.Param = param;
    spec.Groups = groups;
    spec.Hint = hint;
    spec.Bold = bold;
    spec.Width = width;
    return spec;
}

inline FieldSpec labelSpec(const QString& text) {
    return fieldSpec(FieldKind::LabelBox, text);
}

inline FieldSpec spacesSpec(int count) {
    FieldSpec spec = fieldSpec(FieldKind::Spaces, {});
    spec.Count = count;
    return spec;
}

// A host, the main window's page control at its size, its tab menu and one group "g": its model
// and its page.
struct Fixture {
    explicit Fixture(bool requireExe = false, int tabHeight = 345) {
        tabs.resize(577, tabHeight);
        model = std::make_unique<GroupModel>(groupSpec(u"g"_s, u"G:"_s, requireExe));
        group = std::make_unique<TRWGroup>(host, *model, &tabs, &menu);
    }
    // The path variables as the host holds them, unmarked.
    ParamExpander expand() const {
        return [this](const QString& text) { return ExpandPathVariables(text, host.variables); };
    }
    TestHost host;
    PageTabs tabs;
    QMenu menu;
    std::unique_ptr<GroupModel> model;
    std::unique_ptr<TRWGroup> group;
};

// The tab widget height whose pages give a frame of the wanted height.
inline int tabHeightForFrame(int frameHeight) {
    const Fixture probe;
    return 345 - (probe.group->Frame()->height() - frameHeight);
}

// Adds one field of a kind the tables name; every kind gets the hint "<name> details".
//   check, batch (a batch-command check box), edit (text, Default "5"), number (Default "5"),
//   combo (Low -l, High -h, Out $FilePath/out; Default Low), plaincombo (no options),
//   browse (type file), path (browse of type path), name (browse of type name), color (black)
inline TRWField* addField(TRWGroup& group, const QString& kind, const QString& name,
                          const QString& param = {}, const QString& groups = {}, int width = 1) {
    const QString hint = name + QStringLiteral(" details");
    const auto spec = [&](FieldKind fieldKind) {
        return fieldSpec(fieldKind, name, param, groups, hint, false, width);
    };
    if (kind == u"check" || kind == u"batch") {
        FieldSpec check = spec(FieldKind::CheckBox);
        check.BatchCommand = kind == u"batch";
        return group.Add(check);
    }
    if (kind == u"edit" || kind == u"number") {
        FieldSpec edit = spec(FieldKind::EditBox);
        edit.Value.Default = QStringLiteral("5");
        edit.Value.IsString = kind == u"edit";
        return group.Add(edit);
    }
    if (kind == u"combo" || kind == u"plaincombo") {
        FieldSpec combo = spec(FieldKind::ComboBox);
        combo.Default = QStringLiteral("Low");
        if (kind == u"combo")
            combo.Options = {
                {u"Low"_s, u"-l"_s}, {u"High"_s, u"-h"_s}, {u"Out"_s, u"$FilePath/out"_s}};
        return group.Add(combo);
    }
    if (kind == u"browse" || kind == u"path" || kind == u"name") {
        FieldSpec browse = spec(FieldKind::BrowseBox);
        browse.Type = kind == u"browse" ? QStringLiteral("file") : kind;
        browse.Filter = QStringLiteral("Data (*.dat)|*.dat");
        return group.Add(browse);
    }
    if (kind == u"color")
        return group.Add(spec(FieldKind::ColorBox));
    if (kind == u"label") {
        group.Add(fieldSpec(FieldKind::LabelBox, name));
        return nullptr;
    }
    qFatal("unknown field kind");
}

// Declares fields named F1, F2... from "kind|param|groups|value" entries; a leading "!" leaves
// the field unticked. The value is applied as a preset value. "label" adds a label.
inline void declare(TRWGroup& group, const QStringList& entries) {
    int n = 0;
    for (QString entry : entries) {
        const bool ticked = !entry.startsWith(u'!');
        if (!ticked)
            entry.remove(0, 1);
        const QStringList parts = entry.split(u'|');
        if (parts.value(0) == u"label") {
            addField(group, parts.value(0), QStringLiteral("F%1").arg(++n));
            continue;
        }
        TRWField* field = addField(group, parts.value(0), QStringLiteral("F%1").arg(++n),
                                   parts.value(1), parts.value(2));
        if (parts.size() > 3)
            field->Model().LoadPresetValue(parts.value(3));
        field->SetChecked(ticked);
    }
}

inline QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

inline void declare(TRWGroup& group, std::initializer_list<const char*> entries) {
    declare(group, list(entries));
}

inline void moveMouse(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void loseFocus(QWidget* widget, Qt::FocusReason reason) {
    QFocusEvent focusOut(QEvent::FocusOut, reason);
    QApplication::sendEvent(widget, &focusOut);
}

} // namespace rw::test::fields

using namespace rw::test::fields;
