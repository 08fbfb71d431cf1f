// The X keyboard against a real X server (a private one: keys pressed here must not reach, or
// come from, other tests).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/spawn_launcher.h"
#include "platform/x11_keyboard.h"

// Last: its macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

namespace platform {
namespace {

// Presses or releases keys on the server through xdotool, with no window of ours focused.
void Press(const std::vector<std::string>& arguments) {
  SpawnLauncher launcher;
  std::vector<std::string> command{"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  launcher.Start(command);
  for (int status : launcher.WaitAll()) ASSERT_EQ(status, 0) << command[1] << " " << command[2];
}

// Each step changes keys on the server (or nothing), then reads the state. Keys held before the
// keyboard is acquired count from the first read; a key pressed and released between two reads
// reads as up, as the server's keymap shows it.
TEST(X11Keyboard, SeesKeysHeldOnTheServer) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  // A private X server starts afresh, all keys up, when its last client leaves: a connection
  // stays open so that keys pressed before a keyboard is acquired stay down.
  const std::unique_ptr<Display, int (*)(Display*)> witness(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_NE(witness, nullptr);
  struct Step {
    std::vector<std::string> change;  // xdotool arguments, none for no change
    bool end_down, left_down;
  };
  struct Case {
    const char* name;
    std::vector<std::string> before_acquire;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases{
      {"down then up",
       {},
       {{{"keydown", "End"}, true, false},
        {{}, true, false},
        {{"keyup", "End"}, false, false},
        {{}, false, false}}},
      {"held before acquiring",
       {"keydown", "Left"},
       {{{}, false, true}, {{"keyup", "Left"}, false, false}}},
      {"two keys, released one at a time",
       {},
       {{{"keydown", "End", "Left"}, true, true},
        {{"keyup", "Left"}, true, false},
        {{"keyup", "End"}, false, false}}},
      {"pressed and released between reads",
       {},
       {{{"keydown", "End"}, true, false},
        {{"key", "Left"}, true, false},
        {{"keyup", "End"}, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.before_acquire.empty()) Press(c.before_acquire);
    X11Keyboard keyboard;
    keyboard.Acquire();
    for (const Step& step : c.steps) {
      if (!step.change.empty()) Press(step.change);
      KeyState keys{};
      keyboard.GetDeviceState(keys);
      EXPECT_EQ(keys[scan::kEnd], step.end_down ? 0x80 : 0);
      EXPECT_EQ(keys[scan::kLeft], step.left_down ? 0x80 : 0);
    }
  }
}

}  // namespace
}  // namespace platform
