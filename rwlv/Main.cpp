/*
 * Creates the log viewer's window with a QsciScintilla editor as its central widget and stores the
 * given platform and arguments.
 */
#include "rwlv/Main.h"

#include <Qsci/qsciscintilla.h>

namespace rwlv {

TfrmMain::TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_arguments(std::move(arguments)) {
    setWindowTitle(QStringLiteral("RWLV"));
    txtLog = new QsciScintilla(this);
    setCentralWidget(txtLog);
    resize(640, 480);
}

} // namespace rwlv
