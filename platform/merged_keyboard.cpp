/*
 * Passes each call to both keyboards, first then second, and joins their key states with a bitwise
 * OR.
 */
#include "platform/merged_keyboard.h"

namespace platform {

void MergedKeyboard::Acquire() {
  first_.Acquire();
  second_.Acquire();
}

void MergedKeyboard::GetDeviceState(KeyState& keys) {
  KeyState first{};
  KeyState second{};
  first_.GetDeviceState(first);
  second_.GetDeviceState(second);
  // Reached only when both reads succeed, so a throw leaves `keys` unchanged.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = static_cast<std::uint8_t>(first[i] | second[i]);
  }
}

}  // namespace platform
