// Whole games played with a game controller: SDL's virtual pad read by the real controller
// service together with the frame keyboard, which holds no key in these tests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_gamepads.h"
#include "tests/platform/virtual_pad.h"
#include "tests/play/play_fixture.h"

namespace pondix_test {
namespace {

using namespace pondix;

constexpr float kHopLength = 3.06f;

// The controllers, started before the game exists so a pad can be plugged in first.
struct Controllers {
  Controllers() { pads.Acquire(); }
  platform::SdlGamepads pads;
};

class PadPlayTest : protected Controllers, public PlayTest {
 protected:
  PadPlayTest() : PlayTest(&pads) {}
};

TEST_F(PadPlayTest, APadHopMovesTheFrogAsAnUpKeyHopDoes) {
  // As in the hop test of the Up key: read 0 is a menu frame, play frames follow and the frog is
  // idle from read 4 on. A starts play; the d-pad pushes Up for one read.
  constexpr std::int64_t kPress = 4;
  VirtualPad pad;
  std::vector<rm::Vector> path;
  Run([&](std::int64_t frame) {
    pad.Rest();
    if (frame == 0) pad.Press(SDL_CONTROLLER_BUTTON_A);
    if (frame == 1) ParkCreatures();
    if (frame == kPress) pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    if (frame > kPress) path.push_back(game_.state.FrogPos);
    if (frame == kPress + 22) throw StopRun{};
    return Keys();
  });

  ASSERT_EQ(path.size(), 22u);
  for (int i = 1; i < 18; ++i) {
    EXPECT_NEAR(path[i - 1].z - path[i].z, 0.17, 1e-4) << "moving frame " << i;
  }
  EXPECT_NEAR(path[17].z, 21.6f - kHopLength, 1e-3);
  EXPECT_NEAR(path[17].x, 4.5f, 1e-3);
  EXPECT_EQ(path[21].z, path[17].z);
  EXPECT_EQ(game_.state.HopDirection, 8);
  EXPECT_EQ(Plays("jump.wav"), 1);
  EXPECT_EQ(doubles_.window.GetCaption(), "18.54");
}

TEST_F(PadPlayTest, TheMenuIsLeftForPlayAndQuitByPadAlone) {
  VirtualPad pad;
  std::vector<std::int16_t> modes;
  std::vector<std::int16_t> views;
  const bool ended = Run([&](std::int64_t frame) {
    modes.push_back(game_.state.GameMode);
    views.push_back(game_.state.CameraView);
    pad.Rest();
    switch (frame) {
      case 0:  // menu: B does nothing, A starts play
        pad.Press(SDL_CONTROLLER_BUTTON_B);
        pad.Press(SDL_CONTROLLER_BUTTON_A);
        break;
      case 1:  // play: the camera buttons, then Back to the menu
        ParkCreatures();
        pad.Press(SDL_CONTROLLER_BUTTON_X);
        break;
      case 2:
        pad.Press(SDL_CONTROLLER_BUTTON_Y);
        break;
      case 3:
        pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        break;
      case 4:
        pad.Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        break;
      case 5:
        pad.Press(SDL_CONTROLLER_BUTTON_BACK);
        break;
      case 6:  // menu again: Start plays, B returns
        pad.Press(SDL_CONTROLLER_BUTTON_START);
        break;
      case 7:
        pad.Press(SDL_CONTROLLER_BUTTON_B);
        break;
      case 8:  // the stick down chooses Quit, up Play again, down Quit
        pad.SetStick(0, 30000);
        break;
      case 9:
        EXPECT_EQ(game_.state.MenuChoice, 1);
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        break;
      case 10:
        EXPECT_EQ(game_.state.MenuChoice, 0);
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        break;
      case 11:  // A on Quit ends the program
        EXPECT_EQ(game_.state.MenuChoice, 1);
        pad.Press(SDL_CONTROLLER_BUTTON_A);
        break;
      default:
        throw StopRun{};
    }
    return Keys();
  });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(doubles_.window.Unloaded());
  EXPECT_EQ(modes, (std::vector<std::int16_t>{kModeMenu, kModePlaying, kModePlaying, kModePlaying,
                                              kModePlaying, kModePlaying, kModeMenu, kModePlaying,
                                              kModeMenu, kModeMenu, kModeMenu, kModeMenu}));
  // X, Y, right and left shoulder: views 0, 1, 3, 2 (each seen at the next read).
  EXPECT_EQ(std::vector<std::int16_t>(views.begin() + 2, views.begin() + 6),
            (std::vector<std::int16_t>{0, 1, 3, 2}));
}

TEST_F(PadPlayTest, AFrogStopsHoppingWhenThePadHoldingAnArrowIsPulledOut) {
  // Along the start line (hops to the right), where no traffic comes.
  VirtualPad pad;
  constexpr std::int64_t kUnplug = 30;
  std::vector<float> xs;
  Run([&](std::int64_t frame) {
    if (frame == 0) pad.Press(SDL_CONTROLLER_BUTTON_A);
    if (frame == 1) {
      ParkCreatures();
      pad.Release(SDL_CONTROLLER_BUTTON_A);
      pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    if (frame == kUnplug) pad.Unplug();
    if (frame > kUnplug) xs.push_back(game_.state.FrogPos.x);
    if (frame == kUnplug + 60) throw StopRun{};
    return Keys();
  });
  // Held, the arrow started a second hop as soon as the first ended; that hop was under way
  // when the pad went. It ends, and no other starts.
  ASSERT_EQ(xs.size(), 60u);
  EXPECT_GT(xs.front(), 4.5f - 2 * kHopLength + 0.1f);
  EXPECT_NEAR(xs.back(), 4.5f - 2 * kHopLength, 1e-3);
  EXPECT_EQ(xs[30], xs.back());
  EXPECT_EQ(game_.state.HopFrame, 0);
}

}  // namespace
}  // namespace pondix_test
