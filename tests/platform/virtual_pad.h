#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace pondix_test {

// A game controller that exists only in this process (SDL's virtual joystick), with the standard
// buttons and axes in SDL's own order, so SDL maps it as a game controller by itself. Needs SDL's
// joystick subsystem running. Pulled out when destroyed, unless pulled out before.
class VirtualPad {
 public:
  // With `can_rumble` the pad records every rumble SDL sends it.
  explicit VirtualPad(bool can_rumble = true);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Press(SDL_GameControllerButton button) { SetButton(button, true); }
  void Release(SDL_GameControllerButton button) { SetButton(button, false); }
  void SetButton(SDL_GameControllerButton button, bool down);
  void SetAxis(SDL_GameControllerAxis axis, int value);
  // Left stick at (x, y); y grows downward.
  void SetStick(int x, int y);
  // Every button up, every axis at rest.
  void Rest();
  void Unplug();

  struct Rumble {
    std::uint16_t low;
    std::uint16_t high;
  };
  const std::vector<Rumble>& Rumbles() const { return rumbles_; }

 private:
  static int OnRumble(void* self, std::uint16_t low, std::uint16_t high);

  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
  std::vector<Rumble> rumbles_;
};

}  // namespace pondix_test
