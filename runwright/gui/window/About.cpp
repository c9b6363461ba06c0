/*
 * Builds the About box on AboutBox with fixed pixel geometry, then adds a "Specification File"
 * group holding three one-line labels. SetSpecification later rewrites those labels with the
 * loaded specification's name, target program and author. The labels are created only in the
 * constructor, so SetSpecification relies on construction having finished.
 */
#include "runwright/gui/window/About.h"

#include "platform/OsName.h"
#include "runwright/core/ProgramFacts.h"

#include <QGroupBox>
#include <QLabel>

namespace rw {

TfrmAbout::TfrmAbout(const QString& version, QWidget* parent)
    : AboutBox(
          {
              .title = QStringLiteral("About Runwright"),
              .program = QStringLiteral("Runwright"),
              .iconResource = runwrightFacts().iconResource,
              .version = version,
              .system = platform::osName(),
              .programPixels = 16,
              .firstLineTop = 56,
              .frameHeight = 217,
              .height = 264,
              .titleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
          },
          parent) {
    grpSpecificationFile = new QGroupBox(QStringLiteral("Specification File:"), grpAbout);
    grpSpecificationFile->setObjectName(QStringLiteral("grpSpecificationFile"));
    // The group box spans y 136 to 209 (136 + 73).
    grpSpecificationFile->setGeometry(8, 136, 249, 73);
    // The rows sit 16 px apart (20, 36, 52), each 13 px high, so the last ends at 65 inside the
    // group's 73.
    lblSpecName = line(grpSpecificationFile, "lblSpecName", {8, 20, 233, 13},
                       QStringLiteral("Name:"), Qt::AlignLeft);
    lblSpecProgram = line(grpSpecificationFile, "lblSpecProgram", {8, 36, 233, 13},
                          QStringLiteral("For:"), Qt::AlignLeft);
    lblSpecAuthor = line(grpSpecificationFile, "lblSpecAuthor", {8, 52, 233, 13},
                         QStringLiteral("By:"), Qt::AlignLeft);
}

void TfrmAbout::SetSpecification(const QString& name, const QString& program,
                                 const QString& author) {
    // Each call replaces the whole text, so empty values leave just the prefix, e.g. "Name: ".
    lblSpecName->setText(QStringLiteral("Name: ") + name);
    lblSpecProgram->setText(QStringLiteral("For: ") + program);
    lblSpecAuthor->setText(QStringLiteral("By: ") + author);
}

} // namespace rw
