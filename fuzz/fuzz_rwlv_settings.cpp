// The log viewer's settings as it writes them: whatever was read, writing the settings and
// reading them back gives the same settings file again.
#include "FuzzInput.h"
#include "rwlv/core/Settings.h"

namespace {

QStringList roundTrip(const QStringList& lines) {
    rwlv::TViewerSettings settings;
    // A work area far larger than any position keeps the window where the file puts it.
    rwlv::applySettingsLines(lines, settings, QRect(-1000000, -1000000, 2000000, 2000000),
                             [](const QString& path) { return !path.isEmpty(); });
    return rwlv::settingsLines(settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first save may still drop what the reading order kept (a recent list longer than a
    // count read after it is cut only by the next add); from then on the file must stay as it is.
    const QStringList first = roundTrip(rw::fuzz::lines(data, size));
    const QStringList written = roundTrip(rw::decodeLines(rw::joinLines(first)));
    // Written lines hold no line ends of their own, so they read back line for line.
    rw::fuzz::require(roundTrip(rw::decodeLines(rw::joinLines(written))) == written);
    return 0;
}
