#pragma once

#include "platform/Dialogs.h"
#include "rwlv/core/LogWatch.h"

#include <QString>

class QTimer;

namespace rwlv {

struct TViewer;

// The document's commands: New, Open (also a recent or a dropped file, and the command line's),
// Save and Save As, the question about unsaved changes, and what a background load shows. Holds
// the document's path and whether the text has unsaved changes.
class TDocumentCommands {
public:
    explicit TDocumentCommands(TViewer& viewer);

    // The document's file; empty while it is untitled.
    QString path() const { return m_path; }
    // The text changed since it was last cleared, opened or saved.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // True when the caller may discard the text.
    bool askSaveChanges();
    // Opens the file at path; false (after telling the user) when its first piece cannot be
    // read, and the document stays as it was.
    bool open(const QString& path);
    // Writes the whole document to path; false when it is not whole, the user does not want a
    // file that changed on disk overwritten, or the write failed (the user was told).
    bool save(const QString& path);
    // Opens a recent file, after the question about unsaved changes.
    void openRecent(const QString& path);
    // Opens a file dropped on the window, once the drop is over.
    void openDropped(const QString& path);
    // Follows a background load: progress, the partial view, the commands that need it whole.
    void showLoadState();
    // Shows text in the path panel for a few seconds instead of the path.
    void showPathMessage(const QString& text);

    // File > New, Open, Save, Save As.
    void newDocument();
    void openChosen();
    bool saveDocument();
    bool saveDocumentAs();
    // A background load ended: whole, or not (error when a read failed).
    void loadFinished(bool whole, const QString& error);

private:
    void setPath(const QString& path);
    void setTitle(const QString& text);
    rw::platform::FileDialogOptions logFileOptions(const QString& title) const;

    TViewer& m_viewer;
    QString m_path;
    bool m_modified = false;
    QTimer* m_pathMessageTimer = nullptr; // owned by the window
    bool m_opening = false;
    TDiskStamp m_loadStamp; // the file's stamp before the load began
};

} // namespace rwlv
