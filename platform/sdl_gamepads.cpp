#include "platform/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace platform {
namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  int scan_code;
};

constexpr std::array<ButtonKey, 12> kButtonKeys{{
    {SDL_CONTROLLER_BUTTON_DPAD_UP, scan::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, scan::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, scan::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, scan::kRight},
    {SDL_CONTROLLER_BUTTON_A, scan::kReturn},
    {SDL_CONTROLLER_BUTTON_START, scan::kReturn},
    {SDL_CONTROLLER_BUTTON_B, scan::kEscape},
    {SDL_CONTROLLER_BUTTON_BACK, scan::kEscape},
    {SDL_CONTROLLER_BUTTON_X, scan::kInsert},
    {SDL_CONTROLLER_BUTTON_Y, scan::kDelete},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, scan::kHome},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, scan::kEnd},
}};

// Axis values run from -32768 to 32767; a stick counts once it is pushed past half of that.
constexpr int kHalfTravel = 16384;

constexpr Uint16 kRumbleStrength = 0xC000;

// The key the left stick stands for, or 0 when it stands for none. SDL's y axis points down.
int StickKey(int x, int y) {
  const int across = std::abs(x);
  const int along = std::abs(y);
  if (along >= across) {
    if (along <= kHalfTravel) return 0;
    return y < 0 ? scan::kUp : scan::kDown;
  }
  if (across <= kHalfTravel) return 0;
  return x < 0 ? scan::kLeft : scan::kRight;
}

SDL_JoystickID InstanceOf(SDL_GameController* pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::Acquire() {
  if (acquired_) return;
  acquired_ = true;
  // Pads count while another window has the focus, as keys do.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL's controller events stay on: the game window's event handling then keeps the pads
  // updated between reads, so a rumble stops on time during the death scenes. Reads never depend
  // on those events; each read updates the pads itself and looks at the list of devices.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlGamepads::Refresh() {
  SDL_GameControllerUpdate();

  // Pulled out: close, so nothing it held counts any more.
  std::erase_if(pads_, [](SDL_GameController* pad) {
    if (SDL_GameControllerGetAttached(pad)) return false;
    SDL_GameControllerClose(pad);
    return true;
  });

  // Plugged in: open every controller not open yet.
  const int devices = SDL_NumJoysticks();
  for (int i = 0; i < devices; ++i) {
    if (!SDL_IsGameController(i)) continue;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    const bool open = std::any_of(pads_.begin(), pads_.end(),
                                  [id](SDL_GameController* pad) { return InstanceOf(pad) == id; });
    if (open || std::find(unusable_.begin(), unusable_.end(), id) != unusable_.end()) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad == nullptr) {
      unusable_.push_back(id);
      continue;
    }
    pads_.push_back(pad);
  }
}

void SdlGamepads::GetDeviceState(KeyState& keys) {
  if (!acquired_) throw std::runtime_error("game controllers: the device is not acquired");
  keys = KeyState{};
  if (!started_) return;
  Refresh();
  for (SDL_GameController* pad : pads_) {
    for (const ButtonKey& b : kButtonKeys) {
      if (SDL_GameControllerGetButton(pad, b.button) != 0) keys[b.scan_code] = 0x80;
    }
    const int stick = StickKey(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    if (stick != 0) keys[stick] = 0x80;
  }
}

void SdlGamepads::Shake(int32_t milliseconds) {
  if (!started_ || milliseconds <= 0) return;
  for (SDL_GameController* pad : pads_) {
    if (SDL_GameControllerHasRumble(pad)) {
      SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength,
                               static_cast<Uint32>(milliseconds));
    }
  }
}

}  // namespace platform
