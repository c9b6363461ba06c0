#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rw::platform {

namespace {

// The handler only writes the signal's number into a socket pair; the event loop reads it.
int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;

void onSignal(int number) {
    if (g_received) {
        // Asked twice: the program is not ending by itself, so end it as the signal would.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    g_received = number;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals() {
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    for (const int end : g_signalPipe)
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read,
                                         QCoreApplication::instance()); // owned by the application
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        // Every event loop ends, a dialog's too, and no window is asked to close: a question
        // such as "save changes?" would keep the program from ending. The status is the one
        // a shell gives a program ended by that signal. A signal that came while a dialog was
        // shown before the main loop started ends the main loop too, once it runs.
        const int status = 128 + int(byte);
        QCoreApplication::exit(status);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
            Qt::QueuedConnection);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

} // namespace rw::platform
