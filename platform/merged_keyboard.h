#pragma once

#include "platform/platform.h"

namespace platform {

// Two key sources read as one keyboard: a key counts as held when either source holds it (the
// system keyboard and the game controllers).
class MergedKeyboard : public Keyboard {
 public:
  MergedKeyboard(Keyboard& first, Keyboard& second) : first_(first), second_(second) {}

  // Acquires both; a failure of either is a failure of the whole.
  void Acquire() override;

  // Reads both; a failure of either is a failure of the read.
  void GetDeviceState(KeyState& keys) override;

 private:
  Keyboard& first_;
  Keyboard& second_;
};

}  // namespace platform
