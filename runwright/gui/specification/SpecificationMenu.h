#pragma once

#include "runwright/core/specification/Catalogue.h"

#include <QString>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;

namespace rw {

namespace platform {
class Dialogs;
class Shell;
} // namespace platform
class SpecificationLoader;
struct Workspace;

// What choosing a specification needs of the window.
struct SpecificationChoiceCalls {
    std::function<bool()> askSaveChanges;
    std::function<void(const QString&)> setTitle;
};

// The Specifications menu: one radio item per specification file beside the program, then the
// command that opens their folder.
class SpecificationMenu {
public:
    SpecificationMenu(Workspace& ws, QMenu* menu, QActionGroup* items, QAction* openFolderItem,
                      QStringList folders, platform::Dialogs& dialogs, platform::Shell& shell,
                      SpecificationLoader& loader, SpecificationChoiceCalls window);

    // The folders the catalogue is read from, the user's own first: SpecFiles beside a portable
    // program, the user's and the system's data folders of an installed one.
    const QStringList& folders() const { return m_folders; }

    // Fills the menu from the folder, at start.
    void find();
    // Makes the items those of names (file names, in catalogue order) when the folder changed
    // while the program runs. The mark stays on the item it was on, while that file is listed.
    void setNames(const QStringList& names);

    // Shows the folder in the desktop's file manager, making it first when it is missing, so
    // that a new specification has somewhere to go.
    void openFolder();

    // Loads the item's specification into an untitled workspace. A file gone since start is
    // reported and changes nothing; so does a save-changes question the user cancels.
    void select(QAction& item);

    // Puts the check mark on the item of specFile (a file name without folder), or on no item
    // when the catalogue has none of that name.
    void check(const QString& specFile);
    // The same, ignoring letter case where no item has the very name, as a preset names its
    // specification.
    void mark(const QString& specFile);

private:
    QAction* addItem(const QString& fileName);

    Workspace& m_ws;
    QMenu* m_menu;
    QActionGroup* m_items;
    QAction* m_openFolder;
    QStringList m_folders;
    platform::Dialogs& m_dialogs;
    platform::Shell& m_shell;
    SpecificationLoader& m_loader;
    SpecificationChoiceCalls m_window;
};

} // namespace rw
