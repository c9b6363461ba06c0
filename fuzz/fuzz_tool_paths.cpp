// The tool paths file, read from a file as the program does.
#include "FuzzInput.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const bool made = QDir(folder.path()).mkpath(QStringLiteral("Config"));
    rw::fuzz::require(made);
    rw::Workspace ws;
    ws.SpecFile = QStringLiteral("fuzz.rws");
    {
        QFile file(rw::ToolPathsFile(ws, folder.path()));
        rw::fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    rw::ReadToolPaths(ws, folder.path());
    return 0;
}
