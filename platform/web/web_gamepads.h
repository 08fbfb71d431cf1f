#pragma once

#include "platform/platform.h"

namespace platform {

// The game controllers the browser's Gamepad API offers with its standard layout, read as keys as
// on the desktop:
//  - D-pad, and the left stick past half its travel: Up, Down, Left, Right (a stick held
//    diagonally counts as its stronger axis; a tie as Up or Down).
//  - A (bottom face button) and Start: Enter. B (right face button) and Back: Escape.
//  - X: Insert, Y: Delete, left shoulder: Home, right shoulder: End.
// Browsers show a controller to a page only after one of its buttons was pressed on that page.
// Controllers that rumble shake through their vibration actuator.
class WebGamepads : public Keyboard, public Rumble {
 public:
  // Never throws: a browser without the Gamepad API simply has no controllers.
  void Acquire() override { acquired_ = true; }
  void GetDeviceState(KeyState& keys) override;
  void Shake(int32_t milliseconds) override;

 private:
  bool acquired_ = false;
};

}  // namespace platform
