// The log viewer's settings file: any lines are read without harm.
#include "FuzzInput.h"
#include "rwlv/core/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rwlv::TViewerSettings settings;
    rwlv::applySettingsLines(rw::fuzz::lines(data, size), settings, QRect(0, 0, 1280, 1024),
                             [](const QString& path) { return !path.isEmpty(); });
    rw::fuzz::require(!rwlv::settingsLines(settings).isEmpty());
    return 0;
}
