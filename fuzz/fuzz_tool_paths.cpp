// The tool paths file, read from a file as the program does, over stages of one name and another.
// Property: what was read, written back as Options > Setup writes it and read again, is what was
// read: the writer and the reader agree on every folder and tool they let through.
#include "FuzzInput.h"
#include "common/FileLocations.h"
#include "runwright/core/fields/GroupModel.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Two stages of one name and one of another; what a line gives a stage is a tool only when it
// names an existing file, such as the seed's /bin/sh.
void addStages(rw::Workspace& ws) {
    for (const char* name : {"cc", "cc", "ld"}) {
        rw::GroupSpec spec;
        spec.Name = QString::fromLatin1(name);
        spec.RequireExe = true;
        ws.Groups.push_back(std::make_unique<rw::GroupModel>(spec));
    }
    ws.SpecFile = QStringLiteral("fuzz.rws");
}

QStringList toolsOf(const rw::Workspace& ws) {
    QStringList tools;
    for (const auto& group : ws.Groups)
        tools.append(group->ToolPath);
    return tools;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const rw::FileLocations files = rw::FileLocations::portable(folder.path());
    static const bool made = QDir(folder.path()).mkpath(QStringLiteral("Config"));
    rw::fuzz::require(made);
    rw::Workspace ws;
    addStages(ws);
    {
        QFile file(rw::ToolPathsFile(ws, files));
        rw::fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    if (!rw::ReadToolPaths(ws, files))
        return 0;

    QList<QPair<QString, QString>> rows;
    for (const auto& group : ws.Groups)
        rows.append({group->Name, group->ToolPath});
    QString error;
    // A folder the writer refuses (a line break in it) is no disagreement.
    if (!rw::WriteToolPaths(ws, files, ws.BasePath, ws.FileDest, rows, &error))
        return 0;
    rw::Workspace again;
    addStages(again);
    rw::fuzz::require(rw::ReadToolPaths(again, files));
    rw::fuzz::require(again.BasePath == ws.BasePath);
    rw::fuzz::require(again.FileDest == ws.FileDest);
    rw::fuzz::require(toolsOf(again) == toolsOf(ws));
    return 0;
}
