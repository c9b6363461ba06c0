#include "runwright/core/script/InputFile.h"

namespace rw {

namespace {

qsizetype lastSeparator(const QString& path) {
#ifdef Q_OS_WIN
    return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
#else
    return path.lastIndexOf(u'/');
#endif
}

bool isSeparatorToDrop(QChar c) {
#ifdef Q_OS_WIN
    return c == u'\\'; // "C:" keeps its colon
#else
    return c == u'/';
#endif
}

} // namespace

InputFileParts SplitInputFile(const QString& path) {
    InputFileParts parts;
    const qsizetype separator = lastSeparator(path);
    parts.FilePath = path.left(separator + 1);
    if (!parts.FilePath.isEmpty() && isSeparatorToDrop(parts.FilePath.back()))
        parts.FilePath.chop(1);
    const QString fileName = path.mid(separator + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    parts.FileName = dot >= 0 ? fileName.left(dot) : fileName;
    parts.FileExt = dot >= 0 ? fileName.mid(dot + 1) : QString();
    return parts;
}

} // namespace rw
