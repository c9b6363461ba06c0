#include "runwright/core/run/RunFolder.h"

#include "common/SafeSave.h"
#include "platform/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

namespace rw::run {

namespace {

// A run folder's name: this prefix, the id of the program's process, "-" and a random part.
const QString runFolderPrefix = QStringLiteral("runwright-run-");

// Run folders whose program was killed (SIGKILL, a crash, a power cut) are removed by the next
// run, of any Runwright of the user's: the program's process is gone. A folder whose process id
// has been taken by another process stays until that one ends too.
void removeStaleRunFolders(const QDir& base) {
    const QFileInfoList folders =
        base.entryInfoList({runFolderPrefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        bool numeric = false;
        const qint64 owner = folder.fileName().section(u'-', 2, 2).toLongLong(&numeric);
        if (numeric && folder.ownerId() == ::geteuid() && !platform::ProcessTree::exists(owner))
            QDir(folder.filePath()).removeRecursively();
    }
}

} // namespace

QString RunFolderBase() {
    return QDir::tempPath();
}

std::unique_ptr<QTemporaryDir> MakeRunFolder(QString* error) {
    const QDir base(RunFolderBase());
    removeStaleRunFolders(base);
    auto folder = std::make_unique<QTemporaryDir>(
        base.filePath(runFolderPrefix + QString::number(QCoreApplication::applicationPid()) +
                      QStringLiteral("-XXXXXX")));
    if (folder->isValid())
        return folder;
    if (error)
        *error = fileErrorText(base.path(), folder->errorString());
    return nullptr;
}

} // namespace rw::run
