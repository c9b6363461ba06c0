#pragma once

#include <QString>

class QWidget;

namespace rw {

namespace platform {
class Dialogs;
}

// What a tool group and its fields need from the window that shows them.
class GroupHost {
public:
    virtual ~GroupHost() = default;

    // The workspace flag Modified := true.
    virtual void setModified() = 0;
    // Shows a field's details text in the details box.
    virtual void showDetails(const QString& text) = 0;
    // Dialogs for the browse and colour buttons, owned by dialogOwner().
    virtual platform::Dialogs& dialogs() = 0;
    virtual QWidget* dialogOwner() = 0;
};

} // namespace rw
