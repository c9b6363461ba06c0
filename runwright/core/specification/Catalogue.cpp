#include "runwright/core/specification/Catalogue.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace rw {

QString FileBaseName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

namespace {

// QString compares UTF-16 code units; the names' own bytes give the order the file system shows,
// also beyond the basic plane.
void sortAsFileSystemBytes(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QFile::encodeName(a) < QFile::encodeName(b);
    });
}

} // namespace

QStringList ListSpecifications(const QString& folder) {
    const QDir dir(folder);
    QStringList names;
    // Where names differ by letter case, "Upper.RWS" is no specification: the item would load
    // "Upper.rws", which is another file.
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    if (platform::fileNameCase() == Qt::CaseSensitive)
        filters |= QDir::CaseSensitive;
    const QStringList entries = dir.entryList({QStringLiteral("*.rws")}, filters, QDir::NoSort);
    for (const QString& name : entries) {
        if (!name.isEmpty() && QFileInfo(dir.filePath(name)).isFile())
            names.append(name);
    }
    sortAsFileSystemBytes(names);
    return names;
}

QStringList ListSpecifications(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        const QStringList found = ListSpecifications(folder);
        for (const QString& name : found) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    sortAsFileSystemBytes(names);
    return names;
}

QString SpecificationPath(const QStringList& folders, const QString& fileName) {
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + fileName;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace rw
