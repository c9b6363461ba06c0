#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace rw {

struct LinkEntry {
    QString Address; // "http://" + the address written in the file
    QString Caption;
};

// A "link" value "address|caption". The file cannot hold a scheme ("//" starts a comment), so
// every address is opened as http. No "|": not a link.
std::optional<LinkEntry> ParseLink(QStringView value);

} // namespace rw
