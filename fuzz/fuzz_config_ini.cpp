// The main program's settings file: any lines give settings the file can hold again.
#include "FuzzInput.h"
#include "runwright/core/settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rw::SettingsValues values;
    rw::SettingsPlacement placement;
    placement.workArea = QRect(0, 0, 1280, 1024);
    placement.windowWidth = 704;
    placement.windowHeight = [](bool details) { return details ? 582 : 460; };
    rw::ApplySettingsLines(rw::fuzz::lines(data, size), values, placement);
    rw::fuzz::require(values.RecentCount >= 0);
    rw::fuzz::require(values.Opacity >= 105 && values.Opacity <= 255);
    // Values read from lines hold no line break, so they can always be written back.
    const std::optional<QByteArray> text = rw::SettingsFileText(values);
    rw::fuzz::require(text && !text->isEmpty());
    return 0;
}
