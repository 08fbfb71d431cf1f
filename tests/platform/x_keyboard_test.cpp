// The X keyboard against a real X server (a private one: keys pressed here must not reach, or
// come from, other tests).

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/spawn_launcher.h"
#include "platform/x11_keyboard.h"

namespace platform {
namespace {

// A key pressed on the X server shows in the state read, with no window of ours focused.
TEST(X11Keyboard, SeesKeysHeldOnTheServer) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  X11Keyboard keyboard;
  keyboard.Acquire();
  SpawnLauncher launcher;
  auto press = [&](const char* action, const char* key) {
    launcher.Start({"xdotool", action, key});
    for (int status : launcher.WaitAll()) ASSERT_EQ(status, 0) << action << " " << key;
  };
  KeyState keys{};
  press("keydown", "End");
  keyboard.GetDeviceState(keys);
  EXPECT_EQ(keys[scan::kEnd], 0x80);
  press("keyup", "End");
  keyboard.GetDeviceState(keys);
  EXPECT_EQ(keys[scan::kEnd], 0);
}

}  // namespace
}  // namespace platform
