#include "game/shell/read_keys.h"

#include <array>

#include "game/frame/loop_switch.h"
#include "game/frame/render_frame.h"
#include "game/frame/sound_bank.h"
#include "game/frame/wait_frame.h"
#include "game/frame/window_events.h"
#include "game/play/bee_and_fly.h"
#include "game/play/cheat_codes.h"
#include "game/play/traffic.h"
#include "game/scene/camera.h"
#include "game/scene/menu.h"

namespace pondix {

namespace {

constexpr int kSlideFrames = 21;

bool Held(const GameState& state, int scanCode) {
  return state.KeyState[scanCode] != 0;
}

[[noreturn]] void ReturnToMenu(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  // The frame under way is shown as it stands before the switch, or the new loop's first wait
  // would follow this frame's wait with nothing drawn between them.
  ShowPendingFrame(game);
  world.FrogFrame->SetPosition(nullptr, 0, 0.1f, 0);
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  ShowMenu(game, false);
  state.GameMode = kModeMenu;
  world.CameraGoal->SetPosition(nullptr, 0, 40, 0);
  world.CameraGoal->LookAt(world.GroundFrame, nullptr, rm::Frame::kNoRoll);
  state.CameraView = 3;
  SwitchToMenuLoop();
}

[[noreturn]] void StartPlay(Game& game) {
  World& world = game.world;
  GameState& state = game.state;
  ShowPendingFrame(game);  // as ReturnToMenu does
  ShowHud(game);
  world.FrogFrame->SetPosition(nullptr, 4.5f, 0.1f, 21.6f);
  state.FrogPos = world.FrogFrame->GetPosition(nullptr);
  state.RiddenLog = kNoLog;
  const float r = game.platform.random.Rnd();
  world.BeeFrame->SetPosition(nullptr, r * 30 - 15, 0.5f, -15);
  SwitchToGameLoop();
}

// The menu items slide and the selector frog moves to the new choice over 21 frames: step +1
// toward Quit, -1 toward Play. The world goes on moving; the logs and the fish stand still.
void SlideMenuChoice(Game& game, int step) {
  World& world = game.world;
  ShowPendingFrame(game);
  for (int n = 0; n < kSlideFrames; ++n) {
    world.MenuPlayFrame->SetPosition(world.MenuPlayFrame, static_cast<float>(-0.006 * step), 0, 0);
    world.MenuQuitFrame->SetPosition(world.MenuQuitFrame, static_cast<float>(0.006 * step), 0, 0);
    game.state.SelectorY -= 0.015 * step;
    MoveTraffic(game);
    UpdateCamera(game);
    MoveFly(game);
    MoveBee(game);
    WaitFrame(game);
    RenderFrame(game);
  }
}

void MenuCommands(Game& game) {
  GameState& state = game.state;
  if (Held(state, platform::scan::kReturn) && state.MenuChoice == 0) {
    StartPlay(game);
  }
  if (Held(state, platform::scan::kReturn) && state.MenuChoice == 1) {
    frmGame_Unload(game);
  }
  if (Held(state, platform::scan::kDown) && state.MenuChoice == 0) {
    state.MenuChoice = 1;
    SlideMenuChoice(game, +1);
  }
  if (Held(state, platform::scan::kUp) && state.MenuChoice == 1) {
    state.MenuChoice = 0;
    SlideMenuChoice(game, -1);
  }
}

struct HopKey {
  int scanCode;
  std::int16_t direction;
};
// Tested in this order: with several held the first wins.
constexpr std::array<HopKey, 4> kHopKeys{{
    {platform::scan::kRight, 6},
    {platform::scan::kLeft, 4},
    {platform::scan::kDown, 2},
    {platform::scan::kUp, 8},
}};

struct ViewKey {
  int scanCode;
  std::int16_t view;
};
// Tested in this order: with several held the last wins.
constexpr std::array<ViewKey, 4> kViewKeys{{
    {platform::scan::kInsert, 0},
    {platform::scan::kDelete, 1},
    {platform::scan::kHome, 2},
    {platform::scan::kEnd, 3},
}};

void PlayCommands(Game& game) {
  GameState& state = game.state;
  for (const HopKey& key : kHopKeys) {
    if (Held(state, key.scanCode) && state.HopFrame == 0) {
      state.HopFrame = 1;
      state.HopDirection = key.direction;
      PlaySound(game, game.sounds.JumpSound, false, false);
    }
  }
  if (Held(state, platform::scan::kRightShift)) {
    CheatPrompt(game);
  }
  for (const ViewKey& key : kViewKeys) {
    if (Held(state, key.scanCode)) {
      state.CameraView = key.view;
    }
  }
}

}  // namespace

void ReadKeys(Game& game, bool forceMenu) {
  GameState& state = game.state;
  // The verdict of a web page opener started by an earlier frame's cheat code, when it has come.
  ReportOpenerFailure(game);
  game.platform.keyboard.GetDeviceState(state.KeyState);
  if ((Held(state, platform::scan::kEscape) && state.GameMode == kModePlaying) || forceMenu) {
    ReturnToMenu(game);
  }
  if (state.GameMode == kModeMenu) {
    MenuCommands(game);
  } else {
    PlayCommands(game);
  }
}

}  // namespace pondix
