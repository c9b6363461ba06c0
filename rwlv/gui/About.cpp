/*
 * Builds the viewer's About box by filling the shared AboutBox layout with fixed texts, the
 * program's icon, a shortened version and the operating system's name.
 */
#include "rwlv/gui/About.h"

#include "common/Version.h"
#include "platform/OsName.h"
#include "rwlv/core/ProgramFacts.h"

namespace rwlv {

TfrmAbout::TfrmAbout(QWidget* parent)
    : AboutBox(
          {
              .title = QStringLiteral("About Runwright Log Viewer"),
              .program = QStringLiteral("Runwright Log Viewer"),
              .iconResource = rwlvFacts().iconResource,
              // The box names three parts of the version.
              .version = rw::rwlvVersion().section(u'.', 0, 2),
              .system = rw::platform::osName(),
              .programPixels = 12,
              .firstLineTop = 48,
              .frameHeight = 129,
              .height = 177,
              .titleBar = Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
          },
          parent) {
}

} // namespace rwlv
