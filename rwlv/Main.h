/*
 * Declares the log viewer's main window; its constructor creates txtLog and makes it the window's
 * central widget, which the window then owns.
 */
#pragma once

#include "platform/Platform.h"

#include <QMainWindow>

class QsciScintilla;

namespace rwlv {

// The log viewer's window.
class TfrmMain final : public QMainWindow {
    Q_OBJECT

public:
    TfrmMain(rw::platform::Platform platform, QStringList arguments, QWidget* parent = nullptr);

    QsciScintilla* txtLog = nullptr;

private:
    rw::platform::Platform m_platform;
    QStringList m_arguments;
};

} // namespace rwlv
