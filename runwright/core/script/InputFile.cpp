#include "runwright/core/script/InputFile.h"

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

} // namespace rw
