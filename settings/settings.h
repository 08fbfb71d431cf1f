#pragma once

#include <cstdint>

namespace settings {

// The frame delay (milliseconds) of the default settings.
inline constexpr int16_t kDefaultFrameDelay = 18;

// The game's seven settings. Booleans are -1 (true) or 0 (false); everything starts at 0 and only
// LoadSettings sets them.
struct Settings {
  int16_t Fullscreen = 0;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int16_t MusicOn = 0;
  int16_t Filtering = 0;
  int16_t FlatShading = 0;
  int16_t FrameDelay = 0;

  bool operator==(const Settings&) const = default;
};

}  // namespace settings
