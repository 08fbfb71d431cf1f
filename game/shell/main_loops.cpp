#include "game/shell/main_loops.h"

#include "game/frame/render_frame.h"
#include "game/frame/sound_bank.h"
#include "game/frame/wait_frame.h"
#include "game/frame/window_events.h"
#include "game/play/bee_and_fly.h"
#include "game/play/frog.h"
#include "game/play/river.h"
#include "game/play/single_text.h"
#include "game/play/traffic.h"
#include "game/scene/camera.h"
#include "game/shell/guard.h"
#include "game/shell/read_keys.h"

namespace pondix {

void MenuLoop(Game& game) {
  GameState& state = game.state;
  SoundBank& sounds = game.sounds;

  Guarded([&] { state.GameMode = kModeMenu; });
  // Every visit to the menu places the vehicles and logs afresh.
  Guarded(game, "ResetTraffic", [&] { ResetTraffic(game); });
  Guarded(game, "ResetLogs", [&] { ResetLogs(game); });
  // The music goes on if it loops already, or resumes from where it was stopped.
  Guarded([&] {
    if (GetStatus(sounds.MenuMusic) != platform::kStatusPlaying && game.settings.MusicOn) {
      PlaySound(game, sounds.MenuMusic, false, true);
    }
  });
  Guarded([&] { PlaySound(game, sounds.AmbientSounds[0], true, true); });
  Guarded([&] { PlaySound(game, sounds.AmbientSounds[1], true, true); });
  Guarded([&] { game.shell.FrameWait = game.settings.FrameDelay; });
  Guarded([&] { state.HopFrame = 19; });

  for (;;) {
    Guarded(game, "DoEvents", [&] { DoEvents(game); });
    Guarded(game, "WaitFrame", [&] { WaitFrame(game); });
    Guarded(game, "MoveTraffic", [&] { MoveTraffic(game); });
    Guarded(game, "MoveBee", [&] { MoveBee(game); });
    Guarded(game, "MoveFly", [&] { MoveFly(game); });
    Guarded(game, "MoveLogs", [&] { MoveLogs(game); });
    Guarded(game, "CheckFish", [&] { CheckFish(game); });
    Guarded(game, "UpdateCamera", [&] { UpdateCamera(game); });
    Guarded(game, "ReadKeys", [&] { ReadKeys(game, false); });
    Guarded(game, "RenderFrame", [&] { RenderFrame(game); });
  }
}

void GameLoop(Game& game) {
  GameState& state = game.state;

  Guarded([&] { state.GameMode = kModePlaying; });
  Guarded([&] { state.CameraView = 2; });
  Guarded([&] { game.shell.FrameWait = game.settings.FrameDelay; });
  // A hop about to end: MoveFrog lands the frog where it stands at its third call.
  Guarded([&] { state.HopFrame = 19; });

  for (;;) {
    Guarded(game, "DoEvents", [&] { DoEvents(game); });
    Guarded(game, "WaitFrame", [&] { WaitFrame(game); });
    Guarded(game, "MoveTraffic", [&] { MoveTraffic(game); });
    // Read right after the traffic moves, so a hop starts moving in this frame's MoveFrog.
    Guarded(game, "ReadKeys", [&] { ReadKeys(game, false); });
    Guarded(game, "MoveBee", [&] { MoveBee(game); });
    Guarded(game, "MoveFly", [&] { MoveFly(game); });
    Guarded(game, "MoveLogs", [&] { MoveLogs(game); });
    Guarded(game, "MoveFrog", [&] { MoveFrog(game); });
    Guarded(game, "CheckFish", [&] { CheckFish(game); });
    Guarded(game, "UpdateCamera", [&] { UpdateCamera(game); });
    Guarded(game, "SetCaption", [&] {
      game.platform.window.SetCaption(SingleText(state.FrogPos.z, game.shell.DecimalSeparator));
    });
    Guarded(game, "RenderFrame", [&] { RenderFrame(game); });
  }
}

}  // namespace pondix
