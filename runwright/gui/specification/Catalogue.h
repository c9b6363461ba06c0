#pragma once

#include "runwright/core/specification/Catalogue.h"

#include <QString>

class QAction;

namespace rw {

class TfrmMain;

// The folder the catalogue is read from: SpecFiles beside the program.
QString SpecificationFolder(const TfrmMain& main);

// Fills the Specifications menu from folder, once at start; the menu shows when it has an item.
void FindSpecifications(TfrmMain& main, const QString& folder);

// Appends a radio item captioned FileBaseName(fileName) that selects the specification.
QAction* AddSpecificationItem(TfrmMain& main, const QString& fileName);

// Loads the item's specification into an untitled workspace. A file gone since start is
// reported and changes nothing; so does a save-changes question the user cancels.
void SelectSpecification(TfrmMain& main, QAction& item);

// Puts the check mark on the item of specFile (a file name without folder), or on no item when
// the catalogue has none of that name.
void CheckSpecificationItem(TfrmMain& main, const QString& specFile);

} // namespace rw
