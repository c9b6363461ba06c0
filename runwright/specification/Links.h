#pragma once

#include <QString>
#include <QStringView>
#include <optional>

class QAction;

namespace rw {

class TfrmMain;

struct LinkEntry {
    QString Address; // "http://" + the address written in the file
    QString Caption;
};

// A "link" value "address|caption". The file cannot hold a scheme ("//" starts a comment), so
// every address is opened as http. No "|": not a link.
std::optional<LinkEntry> ParseLink(QStringView value);

// Empties the Links list and menu, and hides the menu.
void ClearLinks(TfrmMain& main);

// Appends the link to the Links list and an item for it to the Links menu, and shows the menu.
void AddLink(TfrmMain& main, const QString& value);

// Opens the address of a Links menu item (its data is the index into the Links list). A failure
// is not reported.
void OpenLink(TfrmMain& main, const QAction& item);

} // namespace rw
