/*
 * Derives what the main window shows and opens from the input file and the program folder: the
 * tray and View captions, the log file beside the input, the log viewer's path, the help address,
 * and a window frame fitted to the work area. Each function computes its result from its arguments
 * alone and keeps no state.
 */
#include "runwright/core/MainRules.h"

#include "common/Executable.h"
#include "runwright/core/specification/Catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace rw {

InputFileItems InputFileItemsFor(const QString& inputFile) {
    InputFileItems items;
    // With no input file the View items stay hidden and viewLog stays empty, which tells the
    // caller to keep the caption it already shows.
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
    // Cutting off the file name's length keeps the folder's trailing separator: for "/a/b/x.tex"
    // the folder is "/a/b/", so the base name and ".log" need no separator between them.
    const QString folder = inputFile.chopped(QFileInfo(inputFile).fileName().size());
    return folder + FileBaseName(inputFile) + QStringLiteral(".log");
}

QString ViewerProgram(const QString& programFolder) {
    return executablePath(programFolder, QStringLiteral("RWLV"));
}

QString DefaultOnlineHelp(const QString& programFolder) {
    return programFolder + QStringLiteral("/help/runwright.html");
}

QUrl OnlineHelpUrl(const QString& setting, const QString& programFolder) {
    const QUrl url(setting, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) // "C:" is a drive, not a scheme
        return url;
    return QUrl::fromLocalFile(QDir(programFolder).absoluteFilePath(setting));
}

QRect FittedWindow(const QRect& frame, const QRect& workArea) {
    if (workArea.isEmpty())
        return frame;
    // Bounding the size first keeps each clamp's upper limit at or above its lower one. For
    // example, an 800x600 frame at (1500, 100) in a work area of (0, 0, 1920, 1040) keeps its size
    // and moves to x = clamp(1500, 0, 1120) = 1120.
    const QSize size = frame.size().boundedTo(workArea.size());
    const int x =
        std::clamp(frame.x(), workArea.x(), workArea.x() + workArea.width() - size.width());
    const int y =
        std::clamp(frame.y(), workArea.y(), workArea.y() + workArea.height() - size.height());
    return {QPoint(x, y), size};
}

} // namespace rw
