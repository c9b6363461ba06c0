#include "runwright/core/script/InputFile.h"

#include "runwright/core/script/Variables.h"
#include "runwright/core/specification/Workspace.h"

namespace rw {

InputFileParts SplitInputFile(const QString& path) {
    InputFileParts parts;
    const qsizetype separator = path.lastIndexOf(u'/');
    parts.FilePath = path.left(separator + 1);
    if (!parts.FilePath.isEmpty() && parts.FilePath.back() == u'/')
        parts.FilePath.chop(1);
    const QString fileName = path.mid(separator + 1);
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

} // namespace rw
