#pragma once

namespace rw {

// The main window's client area (below the menu bar) in pixels: with the details box whole, or
// cut off just below the input-file row (which ends at 400; the details box starts at 408).
constexpr int ClientWidth = 704;
constexpr int ClientHeightWithDetails = 528;
constexpr int ClientHeightWithoutDetails = 406;
constexpr int DetailsClientHeight(bool detailsShown) {
    return detailsShown ? ClientHeightWithDetails : ClientHeightWithoutDetails;
}
// What the queue of inputs adds below the input-file row while it shows: room for its list and
// its progress beside the selected input's run.
constexpr int QueueExtraHeight = 190;

} // namespace rw
