/*
 * Opens preset files and specification files into a workspace and reports each step through an
 * OpenView, so a window and the command line follow the same rules. OpenPresetFile checks the path
 * and the magic line, then hands the lines to ApplyPresetLines with an OpeningTarget. That
 * target's SpecFile decides whether the groups are reset, replaced by another specification, or
 * left alone. The input file is applied only after every line is read. ResolveSpecification and
 * ResolveSpecificationPath map a name to a file, falling back to a match that ignores case, and
 * LoadSpecificationFile reads, parses and applies a specification, then the tool paths.
 */
#include "runwright/core/presets/OpenPreset.h"

#include "common/FileLocations.h"
#include "common/KeyValue.h"
#include "common/TextLines.h"
#include "runwright/core/presets/PresetFile.h"
#include "runwright/core/presets/WorkspacePreset.h"
#include "runwright/core/script/InputFile.h"
#include "runwright/core/settings/ToolPaths.h"
#include "runwright/core/specification/Catalogue.h"
#include "runwright/core/specification/SpecificationReader.h"
#include "runwright/core/specification/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace rw {

namespace {

// A name containing "/" counts as having a folder part, and both resolvers then return empty.
bool isPlainFileName(const QString& name) {
    return !name.contains(u'/');
}

// Carries out the header of a preset; the group blocks go to the groups as they are read.
class OpeningTarget final : public WorkspacePresetTarget {
public:
    OpeningTarget(Workspace& ws, const FileLocations& files, bool importMode, OpenView& view)
        : WorkspacePresetTarget(ws)
        , m_files(files)
        , m_importMode(importMode)
        , m_view(view) {}

    // Filled in while the header is read; OpenPresetFile copies it once ApplyPresetLines has
    // returned.
    OpenedPreset opened;

    bool SpecFile(const QString& specFile) override {
        opened.specificationNamed = true;
        const QStringList& folders = m_files.specificationFolders();
        const QString path = ResolveSpecificationPath(folders, specFile);
        const QString found = path.isEmpty() ? QString() : QFileInfo(path).fileName();
        // When a file was found, its on-disk name must equal ws.SpecFile exactly; when none was
        // found, the names are compared ignoring ASCII case, so a header naming "Build.spec" with
        // no such file counts as loaded while "build.spec" is loaded. With no specification
        // loaded, nothing counts as loaded.
        const bool loaded = !m_ws.SpecFile.isEmpty() &&
                            (found.isEmpty() ? lowerAscii(specFile) == lowerAscii(m_ws.SpecFile)
                                             : found == m_ws.SpecFile);
        bool replaced = false;
        bool mark = true;
        // The cases are tried in this order: the named one is already loaded, an import, another
        // file that was found, nothing found.
        if (loaded) {
            resetGroups();
            opened.specificationFound = true;
        } else if (m_importMode) {
            // An import takes what fits into the loaded specification.
            resetGroups();
            mark = false;
        } else if (!found.isEmpty()) {
            m_view.loadSpecification(m_ws, m_files, path);
            // A true return makes ReadPresetLines drop any pending field entry, which belonged to
            // the groups that were just replaced.
            replaced = true;
            opened.specificationFound = true;
        } else {
            // The loaded specification stays, unreset: the entries that follow go to it by
            // group and field names.
            m_view.specificationMissing(
                MissingSpecificationText(specFile, folders.join(QStringLiteral(" or "))));
        }
        // Every case, the missing one included, opens a preset load on the groups now in the
        // workspace; ApplyPresetLines closes it with EndPresetLoad.
        for (const auto& group : m_ws.Groups)
            group->BeginPresetLoad();
        if (mark)
            m_view.markSpecification(found.isEmpty() ? specFile : found);
        return replaced;
    }

    void InputFile(const QString& path) override { opened.inputFile = path; }
    void MissingInputFile(const QString& path) override { opened.missingInputFile = path; }
    void MissingEquals(const QString& text) override { m_view.readerError(text); }

private:
    // The blocks can only tick, since a "Run = False" line never unticks, so groups and stages
    // must be cleared before they are read.
    void resetGroups() {
        for (const auto& group : m_ws.Groups)
            group->Reset();
        UntickStages(m_ws);
        m_view.groupsReset(m_importMode);
    }

    const FileLocations& m_files;
    bool m_importMode;
    OpenView& m_view;
};

} // namespace

void OpenView::specificationError(const QString& path, const SpecificationError& error) {
    Q_UNUSED(path)
    readerError(error.text());
}

bool OpenView::loadSpecification(Workspace& ws, const FileLocations& files, const QString& path) {
    return LoadSpecificationFile(ws, files, path, *this);
}

// When the exact name is missing, every entry is scanned, hidden and system files included. Of the
// entries that match ignoring case, the smallest by UTF-8 bytes wins, so listing order cannot
// change the result: for "a.spec", "A.spec" beats "a.SPEC" because 0x41 < 0x61.
QString ResolveSpecification(const QString& folder, const QString& name) {
    if (name.isEmpty() || !isPlainFileName(name))
        return {};
    if (QFileInfo(folder + u'/' + name).isFile())
        return name;
    const QString wanted = lowerAscii(name);
    QString found;
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& entry : entries) {
        // The isFile test keeps a folder with a matching name from being chosen.
        if (lowerAscii(entry) == wanted && (found.isEmpty() || entry.toUtf8() < found.toUtf8()) &&
            QFileInfo(folder + u'/' + entry).isFile())
            found = entry;
    }
    return found;
}

QString ResolveSpecificationPath(const QStringList& folders, const QString& name) {
    if (name.isEmpty() || !isPlainFileName(name))
        return {};
    // The exact lookup comes before any case-insensitive scan, and the folders are then scanned in
    // their order.
    if (const QString exact = SpecificationPath(folders, name); !exact.isEmpty())
        return exact;
    for (const QString& folder : folders) {
        if (const QString found = ResolveSpecification(folder, name); !found.isEmpty())
            return folder + u'/' + found;
    }
    return {};
}

bool LoadSpecificationFile(Workspace& ws, const FileLocations& files, const QString& path,
                           OpenView& view) {
    const QFileInfo file(path);
    // A missing file returns before the view or the workspace is touched.
    if (!file.isFile())
        return false;
    view.specificationEnding();
    BeginSpecification(ws, path);

    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        view.error(error);
        return false;
    }
    const Specification spec = ParseSpecification(lines);
    // The groups are applied even when parsing stopped at an error, so what was read up to it
    // stays. The tool paths are read only after a clean parse.
    ApplySpecification(ws, spec);
    view.specificationRead(spec.Links);
    if (spec.Error) {
        view.specificationError(path, *spec.Error);
        return false;
    }
    if (!ReadToolPaths(ws, files, &error)) {
        view.error(error);
        return false;
    }
    return true;
}

OpenedPreset OpenPresetFile(Workspace& ws, const FileLocations& files, const QString& path,
                            bool importMode, OpenView& view) {
    // A name that the recent lists and the settings could not keep is refused at once.
    if (holdsLineBreak(path)) {
        view.error(lineBreakInNameMessage(path));
        return {};
    }
    const QFileInfo info(path);
    if (!info.isFile()) {
        view.error(path + (info.exists() ? QStringLiteral(" is not a file.")
                                         : QStringLiteral(" not found.")));
        return {};
    }
    QStringList lines;
    QString error;
    if (!readTextLines(path, lines, &error)) {
        view.error(error);
        return {};
    }
    if (lines.isEmpty() || !IsPresetMagic(lines.constFirst())) {
        view.error(InvalidPresetMessage(path));
        return {};
    }

    // The target only exists for this read; its opened record is copied out below.
    OpeningTarget target(ws, files, importMode, view);
    ApplyPresetLines(ws, lines, target);
    OpenedPreset opened = target.opened;
    opened.opened = true;
    // The header's input file holds whatever its place in the header: a specification loaded
    // after it would otherwise have emptied it.
    if (!opened.inputFile.isEmpty()) {
        QString refusal;
        // When SetInputFile refuses, the refusal is shown and the returned input file is cleared,
        // so the caller never sees a file the workspace does not hold.
        if (SetInputFile(ws, opened.inputFile, &refusal)) {
            view.inputFile(opened.inputFile);
        } else {
            view.error(refusal);
            opened.inputFile.clear();
        }
    }
    view.presetRead();
    // The workspace now matches the preset just read.
    ws.Modified = false;
    return opened;
}

} // namespace rw
