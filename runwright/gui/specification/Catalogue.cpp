#include "runwright/gui/specification/Catalogue.h"

#include "runwright/core/MainRules.h"
#include "runwright/gui/widgets/PageTabs.h"
#include "runwright/gui/window/Main.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace rw {

namespace {

const QString Extension = QStringLiteral(".rws");

// The base name an item stands for; its caption has every "&" doubled.
QString ItemBaseName(const QAction& item) {
    return item.data().toString();
}

} // namespace

QString SpecificationFolder(const TfrmMain& main) {
    return SpecificationFolder(main.platform().system.programFolder());
}

void FindSpecifications(TfrmMain& main, const QString& folder) {
    const QStringList names = ListSpecifications(folder);
    for (const QString& name : names)
        AddSpecificationItem(main, name);
    if (!names.isEmpty())
        main.ui.cmdSpecificationsMenu->menuAction()->setVisible(true);
}

QAction* AddSpecificationItem(TfrmMain& main, const QString& fileName) {
    const QString baseName = FileBaseName(fileName);
    QAction* item = main.ui.cmdSpecificationsMenu->addAction(MenuText(baseName)); // menu owns it
    item->setData(baseName);
    item->setCheckable(true);
    main.ui.grpSpecifications->addAction(item);
    QObject::connect(item, &QAction::triggered, &main,
                     [&main, item] { SelectSpecification(main, *item); });
    return item;
}

void SelectSpecification(TfrmMain& main, QAction& item) {
    const QString fileName = ItemBaseName(item) + Extension;
    const QString path = SpecificationFolder(main) + u'/' + fileName;
    if (!QFileInfo(path).isFile()) {
        // The radio group has already moved the mark to the item: put it back.
        CheckSpecificationItem(main, main.ws.SpecFile);
        main.dialogs().error(fileName + QStringLiteral(" not found."));
        return;
    }
    if (!main.AskSaveChanges()) {
        CheckSpecificationItem(main, main.ws.SpecFile);
        return;
    }
    main.SetTitle(QStringLiteral("untitled.rwp - Runwright"));

    // The pages are built while the page control is hidden, also when the load fails.
    main.ui.tabMain->hide();
    main.LoadSpecification(path);
    main.ui.tabMain->show();

    main.ui.txtFile->clear();
    CheckSpecificationItem(main, fileName);
    main.ws.Modified = false;
    main.ws.PresetFile.clear();
}

void CheckSpecificationItem(TfrmMain& main, const QString& specFile) {
    const QList<QAction*> items = main.ui.grpSpecifications->actions();
    for (QAction* item : items)
        item->setChecked(false);
    for (QAction* item : items) {
        if (ItemBaseName(*item) + Extension == specFile) {
            item->setChecked(true);
            return;
        }
    }
}

} // namespace rw
