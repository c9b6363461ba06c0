/*
 * Splits an input path into folder, base name and extension for the workspace, and derives from
 * the input file the tray and View captions and the path of its log.
 */
#include "runwright/core/script/InputFile.h"

#include "common/MenuText.h"
#include "runwright/core/script/Variables.h"
#include "runwright/core/specification/Catalogue.h"
#include "runwright/core/specification/Workspace.h"

#include <QFileInfo>

namespace rw {

InputFileParts SplitInputFile(const QString& path) {
    InputFileParts parts;
    // With no "/" separator is -1, so the folder is empty and the whole path is the name;
    // "/a/b.tex" gives folder "/a", and "/x" leaves "/" that the chop empties.
    const qsizetype separator = path.lastIndexOf(u'/');
    parts.FilePath = path.left(separator + 1);
    if (!parts.FilePath.isEmpty() && parts.FilePath.back() == u'/')
        parts.FilePath.chop(1);
    const QString fileName = path.mid(separator + 1);
    // Only the last dot splits: "a.b.tex" gives name "a.b" and extension "tex"; a name with no dot
    // has an empty extension.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    parts.FileName = dot >= 0 ? fileName.left(dot) : fileName;
    parts.FileExt = dot >= 0 ? fileName.mid(dot + 1) : QString();
    return parts;
}

bool SetInputFile(Workspace& ws, const QString& path, QString* refusal) {
    // Better no input file than a tool handed another name than the file's.
    if (!CarriedExactly(path)) {
        if (refusal)
            *refusal = NotCarriedExactlyMessage(path);
        return false;
    }
    const InputFileParts parts = SplitInputFile(path);
    ws.InputPath = path;
    ws.FilePath = parts.FilePath;
    ws.FileName = parts.FileName;
    ws.FileExt = parts.FileExt;
    return true;
}

InputFileItems InputFileItemsFor(const QString& inputFile) {
    InputFileItems items;
    // With no input file the View items stay hidden and the tray caption names no file.
    if (inputFile.isEmpty()) {
        items.trayCompile = QStringLiteral("&Compile");
        return items;
    }
    items.visible = true;
    items.trayCompile = QStringLiteral("&Compile ") + MenuText(QFileInfo(inputFile).fileName());
    items.viewLog =
        QStringLiteral("View ") + MenuText(FileBaseName(inputFile)) + QStringLiteral(".log");
    return items;
}

QString LogFileFor(const QString& inputFile) {
    // Cutting the file name's length off the end leaves the folder with its trailing "/", or
    // nothing for a bare name.
    const QString folder = inputFile.chopped(QFileInfo(inputFile).fileName().size());
    return folder + FileBaseName(inputFile) + QStringLiteral(".log");
}

} // namespace rw
