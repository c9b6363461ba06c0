#pragma once

#include "runwright/core/specification/Links.h"

#include <QString>

class QAction;
class QMenu;

namespace rw {

namespace platform {
class Shell;
}
struct Workspace;

// The Links menu: one item per link of the loaded specification.
class LinksMenu {
public:
    LinksMenu(Workspace& ws, QMenu* menu, platform::Shell& shell);

    // Empties the Links list and menu, and hides the menu.
    void clear();
    // Appends the link to the Links list and an item for it to the menu, and shows the menu.
    void add(const QString& value);
    // Opens the address of a menu item (its data is the index into the Links list). A failure is
    // not reported.
    void open(const QAction& item);

private:
    Workspace& m_ws;
    QMenu* m_menu;
    platform::Shell& m_shell;
};

} // namespace rw
