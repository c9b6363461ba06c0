/*
 * Locates named widgets, actions, menus and dialogs in a main window for tests, and drives a
 * TfrmMain built on the dialogs, shell and system objects the harness keeps. Every lookup aborts
 * the run with qFatal when nothing matches, so callers can dereference what it returns. create
 * must run before any member that reads main. restart first writes a settings file and makes every
 * file it lists, then calls create. Group and field lookups count matches down with nth so that
 * duplicate names stay reachable.
 */
#include "tests/support/MainHarness.h"

#include "runwright/core/settings/SettingsFile.h"
#include "runwright/gui/fields/Field.h"
#include "runwright/gui/fields/Group.h"
#include "runwright/gui/persistence/Options.h"
#include "runwright/gui/run/RunPanel.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace rw::test {

namespace {

// Aborts the whole test run when the lookup found nothing; otherwise the pointer is returned
// unchanged.
template <typename Found> Found* found(Found* object, const char* what, const char* name) {
    if (!object)
        qFatal("the window has no %s named %s", what, name);
    return object;
}

} // namespace

QWidget* findControl(const QWidget& window, const char* name, const QMetaObject& type) {
    // The controls of the client area first: the Options dialog has names of its own alike.
    const auto* client = window.findChild<QWidget*>(QStringLiteral("client"));
    // type.cast also accepts subclasses, and the first match wins. The window pass searches the
    // client area again along with everything else.
    for (const QObject* root :
         {static_cast<const QObject*>(client), static_cast<const QObject*>(&window)}) {
        if (!root)
            continue;
        const QList<QWidget*> widgets = root->findChildren<QWidget*>(QString::fromLatin1(name));
        for (QWidget* widget : widgets) {
            if (type.cast(widget))
                return widget;
        }
    }
    // Nothing matched, so passing null makes found abort with the class name and the object name.
    return found<QWidget>(nullptr, type.className(), name);
}

QAction* action(const QWidget& window, const char* name) {
    return found(window.findChild<QAction*>(QString::fromLatin1(name)), "action", name);
}

QMenu* menu(const QWidget& window, const char* name) {
    return found(window.findChild<QMenu*>(QString::fromLatin1(name)), "menu", name);
}

QActionGroup* actionGroup(const QWidget& window, const char* name) {
    return found(window.findChild<QActionGroup*>(QString::fromLatin1(name)), "action group", name);
}

TfrmOptions& optionsDialog(const QWidget& window) {
    return *found(window.findChild<TfrmOptions*>(), "dialog", "frmOptions");
}

RunPanel& runPanel(const QWidget& window) {
    return *found(window.findChild<RunPanel*>(), "panel", "RunPanel");
}

QSystemTrayIcon& trayIcon(const QWidget& window) {
    return *found(window.findChild<QSystemTrayIcon*>(), "tray icon", "TrayIcon");
}

QStringList captionsOf(const QMenu* menu) {
    QStringList captions;
    // Separators appear as "-" so a menu's whole layout compares as one list.
    for (const QAction* item : menu->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

MainHarness::MainHarness() {
    system.folder = dir.filePath(QStringLiteral("prog"));
    QDir().mkpath(system.folder);
}

MainHarness::~MainHarness() = default;

TfrmMain& MainHarness::create(const QStringList& arguments) {
    // A restart: the window before ends first, as the program before would.
    main.reset();
    main = std::make_unique<TfrmMain>(platform::Platform{dialogs, shell, system}, arguments);
    panelRuns = 0;
    // Counts started signals of the new window's panel. Using the window as context ends the
    // connection along with it.
    QObject::connect(&runPanel(*main), &RunPanel::started, main.get(), [this] { ++panelRuns; });
    return *main;
}

int MainHarness::waitForPanelRun() const {
    RunPanel& panel = runPanel(*main);
    // The spy exists before the running check, so a finish after that check is not missed. A run
    // still going after 30 s gives -1, and an idle panel gives its last run's exit status at once.
    QSignalSpy finished(&panel, &RunPanel::finished);
    if (panel.isRunning() && !finished.wait(30000))
        return -1;
    return panel.lastRun().exitStatus();
}

TRWGroup* MainHarness::group(const QString& name, int nth) const {
    for (const auto& g : main->pages()) {
        // Because of &&, nth counts down only on name matches. With nth 1, the first matching
        // group decrements it to 0 and the second is returned.
        if (g->Model().Name == name && nth-- == 0)
            return g.get();
    }
    return nullptr;
}

TRWField* MainHarness::field(const QString& groupName, const QString& caption, int nth) const {
    // Only the first group of that name is searched.
    if (TRWGroup* g = group(groupName)) {
        // In the order every operation visits the fields.
        for (const FieldModel* model : g->Model().Fields()) {
            if (model->Caption() == caption && nth-- == 0)
                return g->FieldFor(model);
        }
    }
    return nullptr;
}

bool MainHarness::setField(const QString& groupName, const QString& caption, const QString& value) {
    TRWGroup* g = group(groupName);
    if (!g)
        return false;
    g->Model().BeginPresetLoad();
    // The value goes in through the model's preset loading under a "[Field = caption]" key, not
    // through the widget. The call returns true even when no field has that caption.
    g->Model().LoadPresetField(QStringLiteral("[Field = ") + caption + u']', true, value);
    return true;
}

QListWidgetItem* MainHarness::stageRow(const QString& name) const {
    const auto* list = control<QListWidget>("lstStages");
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == name)
            return list->item(i);
    }
    return nullptr;
}

bool MainHarness::tickStage(const QString& name) {
    QListWidgetItem* row = stageRow(name);
    if (!row)
        return false;
    row->setCheckState(Qt::Checked);
    return true;
}

bool MainHarness::saveAs(const QString& path) {
    const qsizetype messages = dialogs.messages.size();
    // Queues the path for the next file dialog. Success means no new message appeared, the preset
    // file is now this path and nothing is left modified.
    dialogs.files.push_back(path);
    action("cmdSavePresetAs")->trigger();
    return dialogs.messages.size() == messages && ws().PresetFile == path && !ws().Modified;
}

TfrmMain& MainHarness::restart(int recentCount, const QStringList& presets,
                               const QStringList& recentFiles, const QStringList& recentPresets) {
    for (const QStringList* list : {&presets, &recentFiles, &recentPresets}) {
        for (const QString& file : *list) {
            // Every listed file must exist before the restart, so missing ones are written with a
            // short line of text; failure to write aborts.
            if (!QFileInfo::exists(file) && !writeAll(file, "x\n"))
                qFatal("cannot make %s", qPrintable(file));
        }
    }
    SettingsValues values;
    values.RecentCount = recentCount;
    values.Presets = presets;
    values.RecentFiles = recentFiles;
    values.RecentPresets = recentPresets;
    // If SettingsFileText yields nothing, an empty settings file is written.
    if (!writeAll(configFile(), SettingsFileText(values).value_or(QByteArray())))
        qFatal("cannot write the settings file");
    return create();
}

void MainHarness::setRunOptions(bool stopAtFirstFailure, bool inTerminal) {
    TfrmOptions& options = optionsDialog(*main);
    // Fill runs before the two boxes are set, and OK is clicked last to apply them.
    options.Fill();
    options.chkStopAtFirstFailure->setChecked(stopAtFirstFailure);
    options.chkRunInTerminal->setChecked(inTerminal);
    options.cmdOK->click();
}

void MainHarness::modify() {
    for (const auto& page : main->pages()) {
        if (!page->Fields().empty()) {
            // Clicks the first field of the first page that has any fields. With no field anywhere
            // the run aborts.
            page->Fields().front()->Check()->click();
            return;
        }
    }
    qFatal("no field to tick");
}

} // namespace rw::test
