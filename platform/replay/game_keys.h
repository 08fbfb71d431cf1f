#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace replay {

// The eleven keys the game reads; a replay keeps their held states as one bit each, in this order.
inline constexpr std::array<int, 11> kGameKeys{
    platform::scan::kEscape, platform::scan::kReturn, platform::scan::kRightShift,
    platform::scan::kHome,   platform::scan::kUp,     platform::scan::kLeft,
    platform::scan::kRight,  platform::scan::kEnd,    platform::scan::kDown,
    platform::scan::kInsert, platform::scan::kDelete};

inline constexpr std::uint16_t kAllGameKeys = (1u << kGameKeys.size()) - 1;

// The game keys held in `keys`, one bit each.
inline std::uint16_t HeldGameKeys(const platform::KeyState& keys) {
  std::uint16_t held = 0;
  for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
    if (keys[static_cast<std::size_t>(kGameKeys[i])] != 0)
      held |= static_cast<std::uint16_t>(1u << i);
  }
  return held;
}

// The key states that hold exactly the game keys of `held`: 0x80 for a held key, 0 elsewhere.
inline void FillKeyState(std::uint16_t held, platform::KeyState& keys) {
  keys.fill(0);
  for (std::size_t i = 0; i < kGameKeys.size(); ++i) {
    if ((held >> i) & 1u) keys[static_cast<std::size_t>(kGameKeys[i])] = 0x80;
  }
}

}  // namespace replay
