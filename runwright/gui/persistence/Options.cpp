#include "runwright/gui/persistence/Options.h"

#include "common/KeyValue.h"
#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/settings/WindowPlacement.h"
#include "runwright/core/specification/Workspace.h"
#include "runwright/gui/fields/Field.h"
#include "runwright/gui/persistence/PresetCommands.h"
#include "runwright/gui/persistence/RecentMenus.h"
#include "runwright/gui/widgets/ClientLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace rw {

namespace {

constexpr int ToolColumn = 0;
constexpr int PathColumn = 1;
// The dialog's usual size: its size when it first opens, and the least it takes where the screen
// has room for it.
constexpr QSize UsualSize(304, 350);
constexpr int UsualToolListWidth = 265;
constexpr int UsualPathColumnWidth = 196;

// The tool list gives the extra width of a larger dialog to its Path column, so that long paths
// show whole.
class PathColumnFollower final : public QObject {
public:
    explicit PathColumnFollower(QTreeWidget* list)
        : QObject(list)
        , m_list(list) {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list && event->type() == QEvent::Resize)
            m_list->setColumnWidth(PathColumn,
                                   UsualPathColumnWidth +
                                       qMax(0, static_cast<QResizeEvent*>(event)->size().width() -
                                                   UsualToolListWidth));
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* m_list;
};

QLabel* label(QWidget* parent, const char* name, int left, int top, const QString& text) {
    auto* label = new QLabel(text, parent); // owned by parent
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Edits change only through the buttons beside them.
QLineEdit* edit(QWidget* parent, const char* name, const QRect& geometry) {
    auto* edit = new QLineEdit(parent); // owned by parent
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(true);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    auto* button = new QPushButton(text, parent); // owned by parent
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Enter must not press whichever button happens to come first, ".RWP Files" included.
    button->setAutoDefault(false);
    return button;
}

void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// The folder a file dialog starts in for path: its folder when a file exists there.
QString folderOfExistingFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    return info.absolutePath();
}

} // namespace

bool TfrmOptions::apply(const OptionsValues& values) {
    // The dialogs copy the main window's setting when they open; set them too so that none of
    // the three disagrees meanwhile.
    const double opacity = OpacityFromTransparency(values.Transparency);
    m_setOpacity(opacity);
    setWindowOpacity(opacity);
    QString error;
    const bool applied = ApplyOptions(m_ws, values, m_platform.system.fileLocations(), &error);
    if (m_ws.HasGroups())
        m_presets.rebuildPresetsMenu();
    if (!applied) {
        m_platform.dialogs.error(error);
        return false;
    }
    m_recent.trim();
    return true;
}

TfrmOptions::TfrmOptions(QWidget* window, Workspace& ws, platform::Platform platform,
                         PresetCommands& presets, RecentMenus& recent,
                         std::function<void(double)> setOpacity)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_window(window)
    , m_ws(ws)
    , m_platform(platform)
    , m_presets(presets)
    , m_recent(recent)
    , m_setOpacity(std::move(setOpacity)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Runwright Options"));
    setModal(true);
    // The usual size is the least; the user may make the dialog larger to read long paths.
    resize(UsualSize);
    setMinimumSize(UsualSize);
    setSizeGripEnabled(true);
}

void TfrmOptions::build() {
    // The controls are made when the dialog is first filled or shown: the window starts sooner.
    if (tabMain)
        return;
    // Every control stands at its place in the usual size, on a client area that a scroll area
    // holds: on a screen too small for the usual size, the dialog fits the screen and scrolls.
    auto* scroll = new QScrollArea(this); // owned by the dialog
    scroll->setObjectName(QStringLiteral("optionsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    client = new QWidget; // owned by the scroll area
    client->setObjectName(QStringLiteral("optionsClient"));
    client->setMinimumSize(UsualSize);
    scroll->setWidget(client);
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    tabMain = new QTabWidget(client); // owned by the client
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setGeometry(8, 8, 289, 305);
    tabGeneral = new QWidget; // the tab widget takes it over
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    tabPaths = new QWidget;
    tabPaths->setObjectName(QStringLiteral("tabPaths"));
    tabPresets = new QWidget;
    tabPresets->setObjectName(QStringLiteral("tabPresets"));
    tabMain->addTab(tabGeneral, QStringLiteral("General"));
    tabMain->addTab(tabPaths, QStringLiteral("Paths"));
    tabMain->addTab(tabPresets, QStringLiteral("Presets"));
    tabMain->setCurrentIndex(0);

    // General
    lblTrancparency = label(tabGeneral, "lblTrancparency", 8, 8, QStringLiteral("Transparency:"));
    sldTrancparency = new QSlider(Qt::Horizontal, tabGeneral); // owned by the page
    sldTrancparency->setObjectName(QStringLiteral("sldTrancparency"));
    sldTrancparency->setGeometry(8, 24, 265, 25);
    sldTrancparency->setRange(0, MaxTransparency);
    sldTrancparency->setTickInterval(10);
    sldTrancparency->setTickPosition(QSlider::TicksBelow);
    sldTrancparency->setToolTip(AlphaHint(0));
    lblSolid = label(tabGeneral, "lblSolid", 16, 48, QStringLiteral("Solid"));
    lblTransparent = label(tabGeneral, "lblTransparent", 208, 48, QStringLiteral("Transparent"));
    lblRecentFiles = label(tabGeneral, "lblRecentFiles", 8, 72, QStringLiteral("Recent Files:"));
    txtRecentFiles = edit(tabGeneral, "txtRecentFiles", {16, 88, 57, 21});
    txtRecentFiles->setText(QStringLiteral("4"));
    // Only arrows: the count is shown in the edit beside it, which OK reads.
    numRecentFiles = new QSpinBox(tabGeneral); // owned by the page
    numRecentFiles->setObjectName(QStringLiteral("numRecentFiles"));
    numRecentFiles->setGeometry(72, 86, 17, 25);
    numRecentFiles->setRange(1, 12);
    numRecentFiles->setValue(4);
    numRecentFiles->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    numRecentFiles->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
    lblAssociateWith =
        label(tabGeneral, "lblAssociateWith", 8, 120, QStringLiteral("Associate With:"));
    cmdRWPFiles =
        button(tabGeneral, "cmdRWPFiles", {16, 136, 75, 25}, QStringLiteral(".RWP Files"));
    chkStopAtFirstFailure = new QCheckBox(QStringLiteral("&Stop at the first failure"),
                                          tabGeneral); // owned by the page
    chkStopAtFirstFailure->setObjectName(QStringLiteral("chkStopAtFirstFailure"));
    chkStopAtFirstFailure->setGeometry(8, 176, 265, 21);
    chkStopAtFirstFailure->setToolTip(
        QStringLiteral("A line of the script that fails ends the run; the lines after it do not "
                       "run"));
    chkRunInTerminal =
        new QCheckBox(QStringLiteral("Run in a &terminal window"), tabGeneral); // owned by the page
    chkRunInTerminal->setObjectName(QStringLiteral("chkRunInTerminal"));
    chkRunInTerminal->setGeometry(8, 200, 265, 21);
    chkRunInTerminal->setToolTip(
        QStringLiteral("Run the script in a terminal window of its own instead of the run panel"));
    lblJobs = label(tabGeneral, "lblJobs", 8, 232, QStringLiteral("&Jobs:"));
    numJobs = new QSpinBox(tabGeneral); // owned by the page
    numJobs->setObjectName(QStringLiteral("numJobs"));
    numJobs->setGeometry(80, 228, 57, 21);
    numJobs->setRange(1, 256);
    numJobs->setToolTip(QStringLiteral("How many inputs of a queue run at once; the default is "
                                       "the number of processors"));
    lblJobs->setBuddy(numJobs);

    // Paths
    lstToolPaths = new QTreeWidget(tabPaths); // owned by the page
    lstToolPaths->setObjectName(QStringLiteral("lstToolPaths"));
    lstToolPaths->setGeometry(8, 8, 265, 137);
    lstToolPaths->setColumnCount(2);
    lstToolPaths->setHeaderLabels({QStringLiteral("Tool"), QStringLiteral("Path")});
    lstToolPaths->setRootIsDecorated(false);
    lstToolPaths->setItemsExpandable(false);
    lstToolPaths->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstToolPaths->setSelectionMode(QAbstractItemView::SingleSelection);
    lstToolPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstToolPaths->header()->setStretchLastSection(false);
    lstToolPaths->header()->setSectionsMovable(false);
    lstToolPaths->header()->setSectionResizeMode(QHeaderView::Fixed);
    lstToolPaths->setColumnWidth(ToolColumn, 65);
    lstToolPaths->setColumnWidth(PathColumn, 196);
    lblBrowseTool = label(tabPaths, "lblBrowseTool", 8, 152, QStringLiteral("Tool Path:"));
    txtToolPath = edit(tabPaths, "txtToolPath", {8, 168, 241, 21});
    cmdBrowseTool = button(tabPaths, "cmdBrowseTool", {256, 168, 21, 21}, QStringLiteral("..."));
    cmdBrowseTool->setEnabled(false);
    lblBrowseGame = label(tabPaths, "lblBrowseGame", 8, 192, QStringLiteral("Base Path:"));
    txtBase = edit(tabPaths, "txtBase", {8, 208, 241, 21});
    cmdBrowseBase = button(tabPaths, "cmdBrowseBase", {256, 208, 21, 21}, QStringLiteral("..."));
    lblBrowseMap =
        label(tabPaths, "lblBrowseMap", 8, 232, QStringLiteral("File Destination Path:"));
    txtFile = edit(tabPaths, "txtFile", {8, 248, 241, 21});
    cmdBrowseFile = button(tabPaths, "cmdBrowseFile", {256, 248, 21, 21}, QStringLiteral("..."));

    // Presets
    lstPresets = new QListWidget(tabPresets); // owned by the page
    lstPresets->setObjectName(QStringLiteral("lstPresets"));
    lstPresets->setGeometry(8, 8, 265, 225);
    lstPresets->setSelectionMode(QAbstractItemView::SingleSelection);
    lstPresets->setUniformItemSizes(true);
    cmdAddPreset = button(tabPresets, "cmdAddPreset", {120, 244, 75, 25}, QStringLiteral("&Add"));
    cmdRemovePreset =
        button(tabPresets, "cmdRemovePreset", {200, 244, 75, 25}, QStringLiteral("&Remove"));

    cmdOK = button(client, "cmdOK", {144, 320, 75, 25}, QStringLiteral("&OK"));
    cmdCancel = button(client, "cmdCancel", {224, 320, 75, 25}, QStringLiteral("&Cancel"));

    // A larger dialog gives its extra width to the pages, the slider, the lists and the path
    // boxes, and its extra height to the lists; what stands right of or below them moves along.
    auto* anchors = new ClientLayout(client, UsualSize); // owned by the client
    const int growBoth = ClientLayout::GrowRight | ClientLayout::GrowDown;
    const int moveBoth = ClientLayout::MoveRight | ClientLayout::MoveDown;
    anchors->add(tabMain, growBoth);
    anchors->add(sldTrancparency, ClientLayout::GrowRight);
    anchors->add(lblTransparent, ClientLayout::MoveRight);
    anchors->add(lstToolPaths, growBoth);
    for (QLabel* caption : {lblBrowseTool, lblBrowseGame, lblBrowseMap})
        anchors->add(caption, ClientLayout::MoveDown);
    for (QLineEdit* path : {txtToolPath, txtBase, txtFile})
        anchors->add(path, ClientLayout::GrowRight | ClientLayout::MoveDown);
    for (QPushButton* browse : {cmdBrowseTool, cmdBrowseBase, cmdBrowseFile})
        anchors->add(browse, moveBoth);
    anchors->add(lstPresets, growBoth);
    for (QPushButton* pushButton : {cmdAddPreset, cmdRemovePreset, cmdOK, cmdCancel})
        anchors->add(pushButton, moveBoth);
    new PathColumnFollower(lstToolPaths); // owned by the list

    connect(sldTrancparency, &QSlider::valueChanged, this, &TfrmOptions::sldTrancparencyChange);
    connect(numRecentFiles, &QSpinBox::valueChanged, this, &TfrmOptions::numRecentFilesClick);
    connect(lstToolPaths, &QTreeWidget::itemSelectionChanged, this,
            &TfrmOptions::lstToolPathsClick);
    connect(cmdBrowseTool, &QPushButton::clicked, this, &TfrmOptions::cmdBrowseToolClick);
    connect(cmdBrowseBase, &QPushButton::clicked, this, &TfrmOptions::cmdBrowseBaseClick);
    connect(cmdBrowseFile, &QPushButton::clicked, this, &TfrmOptions::cmdBrowseFileClick);
    connect(cmdAddPreset, &QPushButton::clicked, this, &TfrmOptions::cmdAddPresetClick);
    connect(cmdRemovePreset, &QPushButton::clicked, this, &TfrmOptions::cmdRemovePresetClick);
    connect(cmdRWPFiles, &QPushButton::clicked, this, &TfrmOptions::cmdRWPFilesClick);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmOptions::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmOptions::cmdCancelClick);
}

void TfrmOptions::Fill() {
    build();
    const OptionsValues values = OptionsFromWorkspace(m_ws, m_window->windowOpacity());
    setWindowOpacity(m_window->windowOpacity());
    sldTrancparency->setValue(values.Transparency);
    sldTrancparencyChange();

    {
        // The up-down shows what it can of the count; the edit shows the count itself, and it
        // is what OK reads.
        const QSignalBlocker blocker(numRecentFiles);
        numRecentFiles->setValue(m_ws.RecentCount);
    }
    txtRecentFiles->setText(values.RecentFiles);
    chkStopAtFirstFailure->setChecked(values.StopAtFirstFailure);
    chkRunInTerminal->setChecked(values.RunInTerminal);
    numJobs->setValue(values.Jobs);

    SetTextShowingStart(txtBase, values.BasePath);
    SetTextShowingStart(txtFile, values.FileDest);
    setCaption(lblBrowseGame, m_ws.BrowseGameCaption);

    lstToolPaths->clear();
    setCaption(lblBrowseTool, QStringLiteral("Tool Path:"));
    txtToolPath->clear();
    cmdBrowseTool->setEnabled(false);
    for (const ToolRow& row : values.ToolRows) {
        auto* item = new QTreeWidgetItem(lstToolPaths); // owned by the list
        item->setText(ToolColumn, row.name);
        item->setText(PathColumn, row.path);
        // The row stands for its own stage: two stages may share a name.
        item->setData(ToolColumn, Qt::UserRole, row.group);
    }

    lstPresets->clear();
    lstPresets->addItems(values.Presets);
}

OptionsValues TfrmOptions::Values() const {
    OptionsValues values;
    values.Transparency = sldTrancparency->value();
    values.RecentFiles = txtRecentFiles->text();
    for (int i = 0; i < lstToolPaths->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstToolPaths->topLevelItem(i);
        values.ToolRows.append({item->data(ToolColumn, Qt::UserRole).toInt(),
                                item->text(ToolColumn), item->text(PathColumn)});
    }
    values.BasePath = txtBase->text();
    values.FileDest = txtFile->text();
    for (int i = 0; i < lstPresets->count(); ++i)
        values.Presets.append(lstPresets->item(i)->text());
    values.StopAtFirstFailure = chkStopAtFirstFailure->isChecked();
    values.RunInTerminal = chkRunInTerminal->isChecked();
    values.Jobs = numJobs->value();
    return values;
}

void TfrmOptions::sldTrancparencyChange() {
    sldTrancparency->setToolTip(AlphaHint(sldTrancparency->value()));
}

void TfrmOptions::numRecentFilesClick() {
    txtRecentFiles->setText(QString::number(numRecentFiles->value()));
}

void TfrmOptions::lstToolPathsClick() {
    const QList<QTreeWidgetItem*> selected = lstToolPaths->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* row = selected.constFirst();
    setCaption(lblBrowseTool, row->text(ToolColumn) + QStringLiteral(" Path:"));
    SetTextShowingStart(txtToolPath, row->text(PathColumn));
    cmdBrowseTool->setEnabled(true);
}

void TfrmOptions::cmdBrowseToolClick() {
    const QList<QTreeWidgetItem*> selected = lstToolPaths->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.constFirst();
    platform::FileDialogOptions options;
    const GroupModel* group = m_ws.Group(row->data(ToolColumn, Qt::UserRole).toInt());
    options.filter = group ? group->ExeFilter : GetExeFilter(m_ws, row->text(ToolColumn));
    options.initialFolder = folderOfExistingFile(txtToolPath->text());
    const QString chosen = m_platform.dialogs.openFile(this, options);
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    SetTextShowingStart(txtToolPath, path);
    row->setText(PathColumn, path);
}

void TfrmOptions::cmdBrowseBaseClick() {
    const QString folder = m_platform.dialogs.browseForFolder(this);
    if (!folder.isEmpty())
        SetTextShowingStart(txtBase, folder);
}

void TfrmOptions::cmdBrowseFileClick() {
    const QString folder = m_platform.dialogs.browseForFolder(this);
    if (!folder.isEmpty())
        SetTextShowingStart(txtFile, folder);
}

void TfrmOptions::cmdAddPresetClick() {
    platform::FileDialogOptions options;
    options.title = QStringLiteral("Open Preset File");
    options.filter = QStringLiteral("Preset Files (*.rwp)|*.rwp");
    options.defaultSuffix = QStringLiteral("rwp");
    if (lstPresets->count() > 0)
        options.initialFolder = QFileInfo(lstPresets->item(lstPresets->count() - 1)->text()).path();
    const QString chosen = m_platform.dialogs.openFile(this, options);
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    if (!HasPresetNamed(Values().Presets, path))
        lstPresets->addItem(path);
}

void TfrmOptions::cmdRemovePresetClick() {
    const QList<QListWidgetItem*> selected = lstPresets->selectedItems();
    if (selected.isEmpty())
        return;
    const std::unique_ptr<QListWidgetItem> removed(
        lstPresets->takeItem(lstPresets->row(selected.constFirst())));
}

void TfrmOptions::cmdRWPFilesClick() {
    QString error;
    if (!m_platform.system.registerDocumentType(QCoreApplication::applicationFilePath(), &error)) {
        m_platform.dialogs.error(error);
        return;
    }
    m_platform.dialogs.information(QStringLiteral("Association complete."));
}

void TfrmOptions::cmdOKClick() {
    hide();
    done(apply(Values()) ? Accepted : Rejected);
}

void TfrmOptions::cmdCancelClick() {
    reject();
}

void TfrmOptions::setVisible(bool visible) {
    if (visible)
        build();
    QDialog::setVisible(visible);
}

void TfrmOptions::showEvent(QShowEvent* event) {
    // The whole dialog on the screen at any scale: no larger than the work area, where the client
    // area then scrolls, and centred on the screen the main window is on.
    const QRect area = m_platform.system.workArea();
    QMargins margins(frameGeometry().left() - geometry().left(),
                     frameGeometry().top() - geometry().top(),
                     geometry().right() - frameGeometry().right(),
                     geometry().bottom() - frameGeometry().bottom());
    margins = -margins;
    if (margins.isNull()) {
        // Before the window system has told the frame: a title bar of two lines of text.
        const int border = 4;
        margins = {border, 2 * fontMetrics().height() + border, border, border};
    }
    if (!area.isEmpty()) {
        const QSize room = area.size().shrunkBy(margins);
        setMinimumSize(UsualSize.boundedTo(room));
        if (width() > room.width() || height() > room.height())
            resize(size().boundedTo(room));
    }
    QRect frame = geometry().marginsAdded(margins);
    if (const QScreen* shown = screen())
        frame.moveCenter(shown->geometry().center());
    if (!area.isEmpty())
        frame = FittedWindow(frame, area);
    move(frame.topLeft() + QPoint(margins.left(), margins.top()) - (geometry().topLeft() - pos()));
    QDialog::showEvent(event);
}

} // namespace rw
