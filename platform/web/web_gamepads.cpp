#include "platform/web/web_gamepads.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

struct ButtonKey {
  int button;  // index in the standard layout
  int scan_code;
};

constexpr ButtonKey kButtonKeys[] = {
    {12, scan::kUp},    {13, scan::kDown},  {14, scan::kLeft},  {15, scan::kRight},
    {0, scan::kReturn}, {9, scan::kReturn}, {1, scan::kEscape}, {8, scan::kEscape},
    {2, scan::kInsert}, {3, scan::kDelete}, {4, scan::kHome},   {5, scan::kEnd},
};

// A stick counts once it is pushed past half its travel.
constexpr double kHalfTravel = 0.5;

// The key the left stick stands for, or 0. The y axis points down.
int StickKey(double x, double y) {
  if (std::fabs(y) >= std::fabs(x)) {
    if (std::fabs(y) <= kHalfTravel) return 0;
    return y < 0 ? scan::kUp : scan::kDown;
  }
  if (std::fabs(x) <= kHalfTravel) return 0;
  return x < 0 ? scan::kLeft : scan::kRight;
}

// JavaScript of the page: not C++ to format.
// clang-format off
EM_JS(void, ShakeControllers, (int milliseconds), { pondixPage.shake(milliseconds); });
// clang-format on

}  // namespace

void WebGamepads::GetDeviceState(KeyState& keys) {
  if (!acquired_) throw std::runtime_error("controllers: the device is not acquired");
  keys.fill(0);
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad{};
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
    if (!pad.connected || std::strcmp(pad.mapping, "standard") != 0) continue;
    for (const ButtonKey& key : kButtonKeys) {
      if (key.button < pad.numButtons && pad.digitalButton[key.button]) keys[key.scan_code] = 0x80;
    }
    if (pad.numAxes >= 2) {
      if (const int stick = StickKey(pad.axis[0], pad.axis[1]); stick != 0) keys[stick] = 0x80;
    }
  }
}

void WebGamepads::Shake(int32_t milliseconds) {
  ShakeControllers(milliseconds);
}

}  // namespace platform
