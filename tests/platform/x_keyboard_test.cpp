// The X keyboard against a real X server (a private one: keys pressed here must not reach, or
// come from, other tests).

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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
// reads as held at the next read, and as up after it.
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
        {{"key", "Left"}, true, true},
        {{}, true, false},
        {{"keyup", "End"}, false, false}}},
      {"five taps between reads",
       {},
       {{{"key", "--delay", "0", "Left", "Left", "Left", "Left", "Left"}, false, true},
        {{}, false, false}}},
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

// Reads the keyboard until Right Shift and Up read as expected, for up to two seconds (the
// server's events reach the keyboard's own connection a moment after the change).
::testing::AssertionResult ReadsSoon(X11Keyboard& keyboard, bool shift, bool up) {
  KeyState keys{};
  for (int i = 0; i < 200; ++i) {
    keyboard.GetDeviceState(keys);
    if ((keys[scan::kRightShift] != 0) == shift && (keys[scan::kUp] != 0) == up) {
      return ::testing::AssertionSuccess();
    }
    usleep(10000);
  }
  return ::testing::AssertionFailure()
         << "Right Shift " << (keys[scan::kRightShift] != 0) << ", Up " << (keys[scan::kUp] != 0);
}

// Right Shift counts only while the game's window has the keyboard focus; the other keys count
// wherever the focus is.
TEST(X11Keyboard, RightShiftCountsOnlyWhileTheGameWindowHasTheFocus) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_NE(display, nullptr);
  Display* d = display.get();
  const ::Window root = DefaultRootWindow(d);
  const ::Window game = XCreateSimpleWindow(d, root, 0, 0, 64, 64, 0, 0, 0);
  const ::Window other = XCreateSimpleWindow(d, root, 100, 0, 64, 64, 0, 0, 0);
  XMapWindow(d, game);
  XMapWindow(d, other);
  XSync(d, False);
  const auto focus = [d](::Window window) {
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
  };
  focus(game);

  X11Keyboard keyboard(game);
  keyboard.Acquire();
  // Right Shift by its key code: xdotool's Shift_R presses the left one as well.
  Press({"keydown", "62", "Up"});
  EXPECT_TRUE(ReadsSoon(keyboard, true, true)) << "focus on the game";
  focus(other);
  EXPECT_TRUE(ReadsSoon(keyboard, false, true)) << "focus on another window";
  focus(root);
  EXPECT_TRUE(ReadsSoon(keyboard, false, true)) << "focus on the root window";
  // The focus follows the pointer: the keys go to the window under it.
  focus(PointerRoot);
  XWarpPointer(d, None, root, 0, 0, 0, 0, 120, 10);
  XSync(d, False);
  EXPECT_TRUE(ReadsSoon(keyboard, false, true)) << "the pointer on another window";
  XWarpPointer(d, None, root, 0, 0, 0, 0, 20, 10);
  XSync(d, False);
  EXPECT_TRUE(ReadsSoon(keyboard, true, true)) << "the pointer on the game";
  focus(game);
  EXPECT_TRUE(ReadsSoon(keyboard, true, true)) << "focus back on the game";
  Press({"keyup", "62", "Up"});
  EXPECT_TRUE(ReadsSoon(keyboard, false, false)) << "keys let go";
}

}  // namespace
}  // namespace platform
