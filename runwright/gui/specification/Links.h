#pragma once

#include "runwright/core/specification/Links.h"

#include <QString>

class QAction;

namespace rw {

class TfrmMain;

// Empties the Links list and menu, and hides the menu.
void ClearLinks(TfrmMain& main);

// Appends the link to the Links list and an item for it to the Links menu, and shows the menu.
void AddLink(TfrmMain& main, const QString& value);

// Opens the address of a Links menu item (its data is the index into the Links list). A failure
// is not reported.
void OpenLink(TfrmMain& main, const QAction& item);

} // namespace rw
