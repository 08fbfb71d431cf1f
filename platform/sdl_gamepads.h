#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct _SDL_GameController;

namespace platform {

// The game controllers (gamepads) on SDL2's game-controller subsystem, read as keys:
//  - D-pad, and the left stick past half its travel: Up, Down, Left, Right. A stick held
//    diagonally counts as its stronger axis only (a tie counts as Up or Down); a stick near the
//    centre holds nothing.
//  - A (south) and Start: Enter. B (east) and Back: Escape.
//  - X: Insert, Y: Delete, left shoulder: Home, right shoulder: End.
// Nothing stands for Right Shift. SDL's mapping database and SDL_GAMECONTROLLERCONFIG decide which
// physical button is A, B and so on.
//
// Every read looks for controllers plugged in since the last one and opens them, and closes
// those pulled out, so a new controller counts at once and one pulled out holds nothing from
// that read on. Any number of controllers count together. Controllers are read while another
// window has the focus.
class SdlGamepads : public Keyboard, public Rumble {
 public:
  SdlGamepads() = default;
  ~SdlGamepads() override;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts SDL's game-controller subsystem. A system without controller support simply has no
  // controllers: this never throws and says nothing.
  void Acquire() override;

  // Fills `keys` with the keys held on all connected controllers. Throws only when not acquired.
  void GetDeviceState(KeyState& keys) override;

  void Shake(int32_t milliseconds) override;

  // Controllers open right now (as of the last read).
  std::size_t Connected() const { return pads_.size(); }

 private:
  void Refresh();

  bool acquired_ = false;
  bool started_ = false;  // the subsystem is running
  std::vector<_SDL_GameController*> pads_;
  std::vector<int32_t> unusable_;  // instance ids of controllers that could not be opened
};

}  // namespace platform
