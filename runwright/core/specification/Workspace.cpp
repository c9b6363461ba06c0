/*
 * Keeps the main window's workspace and loads a specification into it. BeginSpecification empties
 * the groups, the batch commands and the names. ApplySpecification then copies what a read
 * Specification declares and appends one GroupModel per group, so it relies on the groups having
 * been cleared first. The two bulk helpers walk every group model, for Clear Empty Fields and for
 * unticking stages.
 */
#include "runwright/core/specification/Workspace.h"

#include "runwright/core/script/Variables.h"
#include "runwright/core/specification/SpecificationReader.h"

#include <QFileInfo>

namespace rw {

namespace {

// The name shown for a specification, author or program that the file does not declare;
// ApplySpecification replaces it only for the names the file set.
const QString Unknown = QStringLiteral("Unknowen");

} // namespace

Workspace::Workspace() = default;
Workspace::~Workspace() = default;

GroupModel* Workspace::Group(qsizetype index) const {
    // The negative test comes first, so the cast to size_t can never turn a negative index into a
    // huge valid-looking one.
    if (index < 0 || static_cast<std::size_t>(index) >= Groups.size())
        return nullptr;
    return Groups[static_cast<std::size_t>(index)].get();
}

QString Workspace::ExpandPathVariables(const QString& text) const {
    // Field fragments only ever end up in the script, where each value is quoted for its place.
    return MarkedPathVariables(text, {BasePath, FilePath, FileExt, FileName, FileDest});
}

ParamExpander Workspace::Expander() const {
    // The lambda captures this, so the expander must not be called once the workspace is gone.
    return [this](const QString& text) { return ExpandPathVariables(text); };
}

void BeginSpecification(Workspace& ws, const QString& path) {
    ws.Groups.clear();
    ws.SpecFile = QFileInfo(path).fileName();
    ws.SpecPath = path;
    ws.SpecAuthor = Unknown;
    ws.SpecName = Unknown;
    ws.SpecProgram = Unknown;
    ws.BatchCommands.clear();
    ws.BatchCommandLines.clear();
    ws.LineNumber = 0;
}

void ApplySpecification(Workspace& ws, const Specification& spec) {
    // The names are set only from "{" after "setup" onward, so after an error before that point
    // all three stay Unknown.
    if (spec.SpecName)
        ws.SpecName = *spec.SpecName;
    if (spec.SpecAuthor)
        ws.SpecAuthor = *spec.SpecAuthor;
    if (spec.SpecProgram) {
        ws.SpecProgram = *spec.SpecProgram;
        // For example, program "X" makes the Options caption "X Path:"; a file without "program"
        // leaves the caption as it was.
        ws.BrowseGameCaption = *spec.SpecProgram + QStringLiteral(" Path:");
    }
    if (spec.Filter)
        ws.InputFileFilter = *spec.Filter;
    ws.BatchCommands = spec.BatchCommands;
    ws.BatchCommandLines = spec.BatchCommandLines;
    for (const GroupSpec& group : spec.Groups)
        ws.Groups.push_back(std::make_unique<GroupModel>(group));
    ws.LineNumber = spec.LineNumber;
}

void ClearEmptyFields(Workspace& ws) {
    for (const auto& group : ws.Groups) {
        // Modified is only ever set here, never cleared, and only when at least one group reports
        // a cleared field.
        if (group->ClearEmptyFields())
            ws.Modified = true;
    }
}

void UntickStages(Workspace& ws) {
    for (const auto& group : ws.Groups) {
        // Only groups with RequireExe are unticked; every other group keeps its Run state.
        if (group->RequireExe)
            group->Run = false;
    }
}

} // namespace rw
