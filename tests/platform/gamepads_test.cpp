// The game controllers read as keys, driven by SDL's virtual joysticks in this process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/doubles/scripted_keyboard.h"
#include "platform/merged_keyboard.h"
#include "platform/sdl_gamepads.h"
#include "tests/platform/virtual_pad.h"

namespace platform {
namespace {

using pondix_test::VirtualPad;

class GamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override { pads_.Acquire(); }

  KeyState Read() {
    KeyState keys{};
    pads_.GetDeviceState(keys);
    return keys;
  }

  SdlGamepads pads_;
};

TEST_F(GamepadsTest, EachMappedInputHoldsItsKeyAndNothingElse) {
  struct Case {
    const char* input;
    SDL_GameControllerButton button;
    int scan_code;  // 0: holds nothing
  };
  const Case cases[] = {
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, scan::kUp},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, scan::kDown},
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, scan::kLeft},
      {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, scan::kRight},
      {"A", SDL_CONTROLLER_BUTTON_A, scan::kReturn},
      {"Start", SDL_CONTROLLER_BUTTON_START, scan::kReturn},
      {"B", SDL_CONTROLLER_BUTTON_B, scan::kEscape},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, scan::kEscape},
      {"X", SDL_CONTROLLER_BUTTON_X, scan::kInsert},
      {"Y", SDL_CONTROLLER_BUTTON_Y, scan::kDelete},
      {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, scan::kHome},
      {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, scan::kEnd},
      {"guide", SDL_CONTROLLER_BUTTON_GUIDE, 0},
      {"left stick press", SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
      {"right stick press", SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0},
      {"misc", SDL_CONTROLLER_BUTTON_MISC1, 0},
      {"paddle", SDL_CONTROLLER_BUTTON_PADDLE1, 0},
  };
  VirtualPad pad;
  ASSERT_EQ(Read(), KeyState{});
  ASSERT_EQ(pads_.Connected(), 1u);
  for (const Case& c : cases) {
    pad.Press(c.button);
    const KeyState held = Read();
    pad.Release(c.button);
    const KeyState released = Read();
    EXPECT_EQ(held, c.scan_code != 0 ? KeysHeld({c.scan_code}) : KeyState{}) << c.input;
    EXPECT_EQ(released, KeyState{}) << c.input << " released";
  }

  // The other stick and the triggers stand for nothing, however far they go.
  for (SDL_GameControllerAxis axis :
       {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
        SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
    for (int value : {-32768, 32767}) {
      pad.SetAxis(axis, value);
      EXPECT_EQ(Read(), KeyState{}) << "axis " << axis << " at " << value;
      pad.SetAxis(axis, 0);
    }
  }
}

TEST_F(GamepadsTest, TheLeftStickCountsPastHalfTravelAndOnlyAlongItsStrongerAxis) {
  struct Case {
    int x;
    int y;          // grows downward
    int scan_code;  // 0: holds nothing
  };
  const Case cases[] = {
      // At rest, drifting, and short of half travel.
      {0, 0, 0},
      {3000, -2500, 0},
      {-16000, 0, 0},
      {0, 16384, 0},
      // Past half travel, and full travel.
      {0, -16500, scan::kUp},
      {0, 16500, scan::kDown},
      {-16500, 0, scan::kLeft},
      {16500, 0, scan::kRight},
      {0, -32768, scan::kUp},
      {32767, 0, scan::kRight},
      // Diagonals: the stronger axis only.
      {20000, -25000, scan::kUp},
      {-25000, 20000, scan::kLeft},
      {30000, 29000, scan::kRight},
      {-29000, 30000, scan::kDown},
      // The stronger axis short of half travel holds nothing, even with both near it.
      {-12000, -16000, 0},
      // A tie counts along the playfield (forward or back).
      {-23170, -23170, scan::kUp},
      {23170, 23170, scan::kDown},
  };
  VirtualPad pad;
  for (const Case& c : cases) {
    pad.SetStick(c.x, c.y);
    EXPECT_EQ(Read(), c.scan_code != 0 ? KeysHeld({c.scan_code}) : KeyState{})
        << "stick at " << c.x << ", " << c.y;
  }
}

TEST_F(GamepadsTest, AD_padDiagonalHoldsBothKeysAndTheStickAddsToButtons) {
  VirtualPad pad;
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  pad.Press(SDL_CONTROLLER_BUTTON_Y);
  pad.SetStick(-30000, 0);
  EXPECT_EQ(Read(), KeysHeld({scan::kUp, scan::kRight, scan::kLeft, scan::kDelete}));
}

TEST_F(GamepadsTest, APadPulledOutReleasesAllItHeldAtTheNextRead) {
  VirtualPad pad;
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.SetStick(0, -30000);
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(Read(), KeysHeld({scan::kUp, scan::kReturn}));

  pad.Unplug();
  EXPECT_EQ(Read(), KeyState{});
  EXPECT_EQ(pads_.Connected(), 0u);
  EXPECT_EQ(Read(), KeyState{});
}

TEST_F(GamepadsTest, EveryConnectedPadCountsFromTheReadAfterItIsPluggedIn) {
  ASSERT_EQ(Read(), KeyState{});
  EXPECT_EQ(pads_.Connected(), 0u);

  VirtualPad first;
  first.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(Read(), KeysHeld({scan::kLeft}));

  VirtualPad second;
  second.Press(SDL_CONTROLLER_BUTTON_B);
  VirtualPad third;
  third.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(Read(), KeysHeld({scan::kLeft, scan::kEscape}));
  EXPECT_EQ(pads_.Connected(), 3u);

  // Left stays held while another pad still holds it.
  first.Unplug();
  EXPECT_EQ(Read(), KeysHeld({scan::kLeft, scan::kEscape}));
  third.Release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(Read(), KeysHeld({scan::kEscape}));
  EXPECT_EQ(pads_.Connected(), 2u);
}

TEST_F(GamepadsTest, PadAndKeyboardTogetherHoldTheKeysOfBoth) {
  ScriptedKeyboard keyboard;
  MergedKeyboard merged(keyboard, pads_);
  merged.Acquire();
  EXPECT_TRUE(keyboard.Acquired());

  VirtualPad pad;
  keyboard.SetHold(KeysHeld({scan::kRightShift, scan::kUp}));
  pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  KeyState keys{};
  merged.GetDeviceState(keys);
  EXPECT_EQ(keys, KeysHeld({scan::kRightShift, scan::kUp, scan::kEnd}));

  // Either source alone.
  keyboard.SetHold(KeyState{});
  merged.GetDeviceState(keys);
  EXPECT_EQ(keys, KeysHeld({scan::kUp, scan::kEnd}));
  keyboard.SetHold(KeysHeld({scan::kDown}));
  pad.Rest();
  merged.GetDeviceState(keys);
  EXPECT_EQ(keys, KeysHeld({scan::kDown}));

  // A failing keyboard read fails the whole read, as the keyboard alone would.
  keyboard.SetFailing(true);
  EXPECT_THROW(merged.GetDeviceState(keys), std::runtime_error);
}

TEST_F(GamepadsTest, AShakeRumblesThePadsThatCanForAFifthOfASecond) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kShake = std::chrono::milliseconds(200);
  VirtualPad rumbling;
  VirtualPad still(false);
  ASSERT_EQ(Read(), KeyState{});

  const Clock::time_point shaken = Clock::now();
  pads_.Shake(static_cast<int32_t>(kShake.count()));
  ASSERT_EQ(rumbling.Rumbles().size(), 1u);
  EXPECT_GT(rumbling.Rumbles()[0].low, 0);
  EXPECT_GT(rumbling.Rumbles()[0].high, 0);
  EXPECT_TRUE(still.Rumbles().empty());

  // A read before the time is up leaves it rumbling (on a machine too busy to read that soon
  // there is nothing to check); the first read after it stops it, never earlier.
  Read();
  if (Clock::now() - shaken < kShake) {
    EXPECT_EQ(rumbling.Rumbles().size(), 1u);
  }
  const Clock::time_point deadline = shaken + std::chrono::seconds(10);
  while (rumbling.Rumbles().size() < 2 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Read();
  }
  // SDL times the rumble with its millisecond ticks, so the stop may come up to one millisecond
  // before a finer clock says the fifth of a second is over.
  EXPECT_GE(Clock::now() - shaken, kShake - std::chrono::milliseconds(1));
  ASSERT_EQ(rumbling.Rumbles().size(), 2u);
  EXPECT_EQ(rumbling.Rumbles()[1].low, 0);
  EXPECT_EQ(rumbling.Rumbles()[1].high, 0);
}

TEST(Gamepads, WithNoPadConnectedReadsNothingAndShakesNothing) {
  SdlGamepads pads;
  KeyState keys{};
  EXPECT_THROW(pads.GetDeviceState(keys), std::runtime_error);
  pads.Acquire();
  keys[scan::kUp] = 0x80;
  pads.GetDeviceState(keys);
  EXPECT_EQ(keys, KeyState{});
  pads.Shake(200);
  EXPECT_EQ(pads.Connected(), 0u);
}

}  // namespace
}  // namespace platform
