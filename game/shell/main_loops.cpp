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
  Guarded([&] { ResetTraffic(game); });
  Guarded([&] { ResetLogs(game); });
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
    Guarded([&] { DoEvents(game); });
    Guarded([&] { WaitFrame(game); });
    Guarded([&] { MoveTraffic(game); });
    Guarded([&] { MoveBee(game); });
    Guarded([&] { MoveFly(game); });
    Guarded([&] { MoveLogs(game); });
    Guarded([&] { CheckFish(game); });
    Guarded([&] { UpdateCamera(game); });
    Guarded([&] { ReadKeys(game, false); });
    Guarded([&] { RenderFrame(game); });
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
    Guarded([&] { DoEvents(game); });
    Guarded([&] { WaitFrame(game); });
    Guarded([&] { MoveTraffic(game); });
    // Read right after the traffic moves, so a hop starts moving in this frame's MoveFrog.
    Guarded([&] { ReadKeys(game, false); });
    Guarded([&] { MoveBee(game); });
    Guarded([&] { MoveFly(game); });
    Guarded([&] { MoveLogs(game); });
    Guarded([&] { MoveFrog(game); });
    Guarded([&] { CheckFish(game); });
    Guarded([&] { UpdateCamera(game); });
    Guarded([&] {
      game.platform.window.SetCaption(SingleText(state.FrogPos.z, game.shell.DecimalSeparator));
    });
    Guarded([&] { RenderFrame(game); });
  }
}

}  // namespace pondix
