#include "rwlv/gui/SettingsCommands.h"

#include "common/MenuText.h"
#include "common/SafeSave.h"
#include "common/TextLines.h"
#include "rwlv/gui/DocumentCommands.h"
#include "rwlv/gui/FollowCommands.h"
#include "rwlv/gui/LogEditor.h"
#include "rwlv/gui/Viewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

namespace rwlv {

TSettingsCommands::TSettingsCommands(TViewer& viewer)
    : m_viewer(viewer) {
    // The font and the bounds the window has before the settings say otherwise are the settings'
    // own defaults.
    const TViewerSettings defaults;
    viewer.ui.txtLog->setFont(
        editorFont(defaults.fontName, defaults.fontSize, defaults.bold, defaults.italic));
    setOuterBounds(defaults.bounds);
}

QString TSettingsCommands::file() const {
    return m_viewer.platform.system.fileLocations().configFolder() + QStringLiteral("/rwlv.ini");
}

QString TSettingsCommands::onlineHelpPage() const {
    if (!m_onlineHelp.isEmpty())
        return m_onlineHelp;
    return m_viewer.platform.system.fileLocations().documentFolder() +
           QStringLiteral("/help/rwlv.html");
}

QFont TSettingsCommands::editorFont(const QString& name, int pointSize, bool bold, bool italic) {
    QFont font(name);
    // A monospaced face stands in where the named one is missing.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QMargins TSettingsCommands::frameMargins() const {
    // Asked of the window system each time: the widget's own idea of its frame follows only
    // with later move and resize events.
    const QMainWindow& window = m_viewer.window;
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
    return {};
}

QRect TSettingsCommands::outerBounds() const {
    const QMainWindow& window = m_viewer.window;
    const QMargins frame = frameMargins();
    if (window.isMinimized())
        return window.normalGeometry().marginsAdded(frame);
    return window.geometry().marginsAdded(frame);
}

void TSettingsCommands::setOuterBounds(const QRect& bounds) {
    m_requestedBounds = bounds;
    // The position of a top-level window is that of its frame; its size is the inner one.
    m_viewer.window.move(bounds.topLeft());
    m_viewer.window.resize(bounds.size().shrunkBy(frameMargins()));
}

TViewerSettings TSettingsCommands::current() const {
    const TMainUi& ui = m_viewer.ui;
    const QMainWindow& window = m_viewer.window;
    TViewerSettings settings;
    settings.recent = m_recent;
    settings.wordWrap = ui.cmdWordWrap->isChecked();
    settings.toolBar = ui.cmdToolBar->isChecked();
    settings.statusBar = ui.cmdStatusBar->isChecked();
    settings.lineNumbers = ui.cmdLineNumbers->isChecked();
    settings.followLog = m_viewer.follow->followLogSetting();
    settings.bounds = outerBounds();
    if (window.isMinimized())
        settings.windowState = wsMinimized;
    else if (window.isMaximized())
        settings.windowState = wsMaximized;
    else
        settings.windowState = wsNormal;
    const QFont font = ui.txtLog->font();
    settings.fontName = font.family();
    settings.fontSize = font.pointSize();
    settings.bold = font.bold();
    settings.italic = font.italic();
    settings.charset = m_charset;
    settings.onlineHelp = m_onlineHelp;
    settings.editorCommand = m_editorCommand;
    return settings;
}

void TSettingsCommands::apply(const TViewerSettings& settings) {
    const TMainUi& ui = m_viewer.ui;
    m_recent = settings.recent;
    if (m_recent.used()) {
        rebuildRecentMenu();
        ui.cmdRecentFiles->menuAction()->setVisible(true);
    }
    ui.cmdWordWrap->setChecked(settings.wordWrap);
    ui.txtLog->setWordWrap(settings.wordWrap);
    ui.cmdToolBar->setChecked(settings.toolBar);
    ui.barMain->setVisible(settings.toolBar);
    ui.cmdStatusBar->setChecked(settings.statusBar);
    ui.statMain->setVisible(settings.statusBar);
    ui.cmdLineNumbers->setChecked(settings.lineNumbers);
    ui.txtLog->setLineNumbers(settings.lineNumbers);
    m_viewer.follow->setFollowLogSetting(settings.followLog);
    setOuterBounds(settings.bounds);
    m_viewer.window.setWindowState(settings.windowState == wsMaximized ? Qt::WindowMaximized
                                                                       : Qt::WindowNoState);
    ui.txtLog->setFont(
        editorFont(settings.fontName, settings.fontSize, settings.bold, settings.italic));
    m_charset = settings.charset;
    m_onlineHelp = settings.onlineHelp;
    m_editorCommand = settings.editorCommand;
}

bool TSettingsCommands::read(const QString& file) {
    if (!QFileInfo::exists(file))
        return true;
    QStringList lines;
    QString error;
    if (!rw::readTextLines(file, lines, &error)) {
        m_viewer.platform.dialogs.error(error);
        return false;
    }
    TViewerSettings settings = current();
    applySettingsLines(lines, settings, m_viewer.platform.system.workArea(),
                       [](const QString& path) { return QFileInfo(path).isFile(); });
    apply(settings);
    return true;
}

bool TSettingsCommands::write(const QString& file) {
    QString error;
    QString refused;
    const std::optional<QByteArray> text = rw::joinEntryLines(settingsLines(current()), &refused);
    if (!text)
        error = rw::lineBreakNotWrittenMessage(file, refused);
    if (!text || !rw::saveFile(file, *text, &error)) {
        m_viewer.platform.dialogs.error(error);
        return false;
    }
    return true;
}

void TSettingsCommands::addRecentFile(const QString& path) {
    m_recent.add(path);
    rebuildRecentMenu();
    m_viewer.ui.cmdRecentFiles->menuAction()->setVisible(true);
}

void TSettingsCommands::rebuildRecentMenu() {
    QMenu* menu = m_viewer.ui.cmdRecentFiles;
    menu->clear(); // the menu owns its entries and deletes them
    QString taken;
    for (const QString& path : m_recent.paths()) {
        // A caption without an access key gets one of its own: the first letter or digit not
        // yet taken in the menu. Ampersands in the path are shown as they are.
        QAction* entry = menu->addAction(rw::WithAutomaticAccessKey(rw::MenuText(path), taken));
        entry->setData(path);
        QObject::connect(entry, &QAction::triggered, &m_viewer.window,
                         [this, path] { m_viewer.documents->openRecent(path); });
    }
}

void TSettingsCommands::wordWrapSwitched() {
    TDocumentCommands& documents = *m_viewer.documents;
    const bool modified = documents.modified();
    m_viewer.ui.txtLog->setWordWrap(m_viewer.ui.cmdWordWrap->isChecked());
    documents.setModified(modified);
}

void TSettingsCommands::chooseFont() {
    TDocumentCommands& documents = *m_viewer.documents;
    TLogEditor* editor = m_viewer.ui.txtLog;
    const bool modified = documents.modified();
    // The dialog opens on the face the editor really shows: where the named face is missing a
    // monospaced one stands in, and the dialog would otherwise start on some other face.
    const QFont shownFont = editor->font();
    const QFontInfo shown(shownFont);
    QFont initial =
        editorFont(shown.family(), shownFont.pointSize(), shownFont.bold(), shownFont.italic());
    // The face's own name of the style on screen ("Book", not "Normal"), or the dialog picks
    // another style of the face.
    initial.setStyleName(shown.styleName());
    if (const auto description =
            m_viewer.platform.dialogs.chooseFont(&m_viewer.window, initial.toString())) {
        QFont chosen;
        chosen.fromString(*description);
        // The font's face, size and style only: no underline or strike-out in a log. Confirming
        // what was shown keeps the font as it is, under its own name.
        const QFont font =
            editorFont(chosen.family(), chosen.pointSize(), chosen.bold(), chosen.italic());
        if (font.family() != initial.family() || font.pointSize() != initial.pointSize() ||
            font.bold() != initial.bold() || font.italic() != initial.italic())
            editor->setFont(font);
    }
    documents.setModified(modified);
}

void TSettingsCommands::toolBarSwitched() {
    m_viewer.ui.barMain->setVisible(m_viewer.ui.cmdToolBar->isChecked());
}

void TSettingsCommands::lineNumbersSwitched() {
    m_viewer.ui.txtLog->setLineNumbers(m_viewer.ui.cmdLineNumbers->isChecked());
}

void TSettingsCommands::statusBarSwitched() {
    m_viewer.ui.statMain->setVisible(m_viewer.ui.cmdStatusBar->isChecked());
}

} // namespace rwlv
