#pragma once

namespace rw {

// What a new window starts with, and what the settings file falls back to where a value is
// missing or does not read: each default has this one home.
inline constexpr int DefaultRecentCount = 4; // entries in each recent list
inline constexpr int OpaqueAlpha = 255;      // the window's alpha value when fully opaque
// The window's top left corner on the screen.
inline constexpr int DefaultWindowTop = 90;
inline constexpr int DefaultWindowLeft = 282;

} // namespace rw
