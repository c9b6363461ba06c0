#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace rw {

// What the generated run script looks like on this system, so that the code writing it stays the
// same everywhere.
struct ScriptFormat {
    QString fileName;                     // the run script beside the program
    QByteArray lineEnd;                   // ends every line, also those inside one template line
    QString saveFilter;                   // Save Batch As: dialog filter
    QString defaultSuffix;                // Save Batch As: added when the typed name has none
    QFileDevice::Permissions permissions; // the mode the written script gets
};

inline const ScriptFormat& scriptFormat() {
    static const ScriptFormat format = [] {
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadUser | QFileDevice::WriteUser |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // sh cannot run CR LF lines; the mode is 0755.
        return ScriptFormat{QStringLiteral("compile.sh"), QByteArray("\n"),
                            QStringLiteral("Shell Scripts (*.sh)|*.sh"), QStringLiteral("sh"),
                            readable | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                QFileDevice::ExeGroup | QFileDevice::ExeOther};
    }();
    return format;
}

} // namespace rw
