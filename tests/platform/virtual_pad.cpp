/*
 * Plugs a simulated controller into SDL and drives it from test code. The constructor attaches and
 * opens the device, and the setters then write button and axis values to the open joystick. SDL
 * applies those values at its next joystick update, so a test must let one run before reading
 * them. Rumble travels the other way, from SDL through a callback into a list kept by the object.
 */
#include "tests/platform/virtual_pad.h"

#include <stdexcept>
#include <string>

namespace pondix_test {

VirtualPad::VirtualPad(bool can_rumble) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Pondix test pad";
  desc.userdata = this;
  if (can_rumble) desc.Rumble = &VirtualPad::OnRumble;
  // This is a device index, which can shift as other joysticks come and go; the instance id taken
  // below stays the same and is what Unplug searches for.
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) throw std::runtime_error(std::string("cannot attach a pad: ") + SDL_GetError());
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_ == nullptr) {
    // The destructor doesn't run when a constructor throws, so the attached device must be removed
    // here.
    SDL_JoystickDetachVirtual(index);
    throw std::runtime_error(std::string("cannot open the pad: ") + SDL_GetError());
  }
  id_ = SDL_JoystickInstanceID(joystick_);
  Rest();
}

VirtualPad::~VirtualPad() {
  Unplug();
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, int value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
}

void VirtualPad::SetStick(int x, int y) {
  SetAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
  SetAxis(SDL_CONTROLLER_AXIS_LEFTY, y);
}

void VirtualPad::Rest() {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    SetButton(static_cast<SDL_GameControllerButton>(b), false);
  }
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
    SetAxis(static_cast<SDL_GameControllerAxis>(a), 0);
  }
}

void VirtualPad::Unplug() {
  // Makes a second call harmless, so the destructor can follow an explicit Unplug.
  if (joystick_ == nullptr) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

int VirtualPad::OnRumble(void* self, std::uint16_t low, std::uint16_t high) {
  // `self` is the desc.userdata pointer set in the constructor, so the object must stay at one
  // address while attached.
  static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high});
  return 0;
}

}  // namespace pondix_test
