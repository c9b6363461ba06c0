#pragma once

#include "common/Paths.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSystem.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/presets/PresetRules.h"
#include "runwright/core/settings/SettingsFile.h"
#include "runwright/core/settings/WindowPlacement.h"
#include "runwright/gui/fields/ColorBox.h"
#include "runwright/gui/fields/Field.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/ClientSize.h"
#include "runwright/gui/window/Main.h"
#include "tests/support/MainHarness.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using namespace rw;
using namespace rw::test;
using platform::Answer;
using platform::FakeDialogs;
using Kind = platform::FakeDialogs::Kind;

Q_DECLARE_METATYPE(rw::platform::Answer)

namespace rw::test::persistence {

const QString Untitled = QStringLiteral("untitled.rwp - Runwright");

inline QString fixture(const QString& name) {
    return QStringLiteral(RW_TESTDATA "/") + name;
}

// A main window on fakes whose program folder, with the fixture specifications in SpecFiles,
// lies in a temporary folder. The window is made by create(), so that a test can lay out the
// settings file and the presets it starts with first.
struct Harness : test::MainHarness {
    Harness() {
        for (const char* spec : {"every.rws", "other.rws"}) {
            const QString name = QString::fromLatin1(spec);
            writeAll(prog() + QStringLiteral("/SpecFiles/") + name, readAll(fixture(name)));
        }
    }

    QString configFile() const { return prog() + QStringLiteral("/Config/config.ini"); }

    // {dir} and {in} stand for the temporary folder and the folder of the input files.
    QString fill(QString text) const {
        text.replace(QStringLiteral("{dir}"), dir.path());
        text.replace(QStringLiteral("{in}"), path(QStringLiteral("in")));
        return text;
    }

    QString inputFile(const QString& name = QStringLiteral("hello.c")) {
        const QString file = path(QStringLiteral("in/") + name);
        writeAll(file, "int main(void) { return 0; }\n");
        return file;
    }

    QAction* specificationItem(const QString& baseName) {
        for (QAction* item : actionGroup("grpSpecifications")->actions()) {
            if (item->data().toString() == baseName)
                return item;
        }
        return nullptr;
    }

    QString checkedSpecification() {
        QAction* item = actionGroup("grpSpecifications")->checkedAction();
        return item ? item->data().toString() : QString();
    }

    // Chooses a specification from the menu, as the user does.
    void choose(const QString& baseName) {
        QAction* item = specificationItem(baseName);
        QVERIFY(item);
        item->trigger();
    }

    // A preset for every.rws that ticks Verbose, with an input file when one is given.
    QString writePreset(const QString& name, const QString& file = {}) {
        const QString presetPath = path(name);
        const PresetHeader header{QStringLiteral("every.rws"),
                                  file.isEmpty() ? std::nullopt : std::optional<QString>(file)};
        writeAll(presetPath,
                 PresetFileText(header, {QStringLiteral("[Class = Build]\r\nRun = True\r\n"
                                                        "[Field = Verbose]\r\nChecked = True")}));
        return presetPath;
    }

    // Every tick, value, colour, stage and the input file, one line each.
    QStringList snapshot() {
        QStringList lines;
        for (const auto& g : main->workspace().Groups) {
            lines.append(QStringLiteral("group %1 run=%2").arg(g->Name).arg(g->Run));
            for (const FieldModel* f : g->Fields()) {
                const QString value =
                    f->Kind() == FieldKind::ColorBox ? QString::number(f->ColorValue()) : f->Text();
                lines.append(
                    QStringLiteral("  %1 %2 [%3]").arg(f->Caption()).arg(f->Checked()).arg(value));
            }
        }
        for (int i = 0; i < control<QListWidget>("lstStages")->count(); ++i) {
            const QListWidgetItem* row = control<QListWidget>("lstStages")->item(i);
            lines.append(
                QStringLiteral("row %1 %2").arg(row->text()).arg(row->checkState() == Qt::Checked));
        }
        lines.append(QStringLiteral("file ") + control<QLineEdit>("txtFile")->text());
        return lines;
    }
};

// Sets a field's tick and value the way the user does through its controls.
inline void setField(TRWField* field, bool checked, const QString& value = {}) {
    QVERIFY(field);
    field->SetChecked(checked);
    if (auto* color = dynamic_cast<TRWColorBox*>(field))
        color->Model().SetColorValue(value.toInt());
    else if (!value.isNull())
        field->Model().LoadPresetValue(value);
}

// The workspace of the layout fixture: every kind ticked or not, a colour, a stage, an input file.
inline void fillEvery(Harness& h) {
    setField(h.field(QStringLiteral("build"), QStringLiteral("Verbose")), true);
    setField(h.field(QStringLiteral("build"), QStringLiteral("Twice"), 1), true);
    setField(h.field(QStringLiteral("build"), QStringLiteral("Define")), true,
             QStringLiteral("NAME=1"));
    setField(h.field(QStringLiteral("build"), QStringLiteral("Mode")), true,
             QStringLiteral("Small"));
    setField(h.field(QStringLiteral("build"), QStringLiteral("Background")), true,
             QString::number(255 + 128 * 256));
    setField(h.field(QStringLiteral("pack"), QStringLiteral("Best")), true);
    setField(h.field(QStringLiteral("notes"), QStringLiteral("Title")), true,
             QStringLiteral("hello world"));
    QVERIFY(h.tickStage(QStringLiteral("build")));
    h.main->SetInputFile(h.inputFile());
    h.control<QCheckBox>("chkRememberFile")->setChecked(true);
}

} // namespace rw::test::persistence

using namespace rw::test::persistence;
