#pragma once

#include "tests/support/MainHarness.h"

#include <QString>
#include <QStringList>

namespace rw::test {

// The tools of the list that are not installed, separated by blanks.
QString missingTools(const QStringList& tools);

// The harness's program folder with the bundled specifications and a stand-in viewer that notes
// its arguments, and beside it a work folder with the prepared examples.
struct Example : MainHarness {
    QString error;

    QString work(const QString& path) const { return this->path(QStringLiteral("work/") + path); }
    QString viewerArguments() const { return prog() + QStringLiteral("/RWLV-arguments"); }

    // Lays out the program folder and the work folder as examples/prepare.sh makes them ready.
    bool prepare();
    // Starts the main window on a preset as "Runwright PRESET" does.
    void start(const QString& preset);
    // The texts of every message box shown so far, one a line.
    QString messages() const;

private:
    bool fail(const QString& text);
};

} // namespace rw::test
