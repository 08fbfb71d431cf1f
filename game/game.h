#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/frame/frame_observer.h"
#include "game/frame/frame_steps.h"
#include "game/game_state.h"
#include "game/world.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace rm {
class Direct3DRM;
class Device;
class Viewport;
}  // namespace rm

namespace pondix {

// Frame pacing and the 3D objects made at start-up.
struct ShellState {
  int16_t FrameWait = 0;  // least time between two returns of WaitFrame, in ms
  int32_t NowTick = 0;    // tick read by the last poll of WaitFrame
  int32_t LastTick = 0;   // tick at which WaitFrame last returned
  // WaitFrame has returned since the last frame was drawn: what starts inside a frame of a loop
  // and waits for frames of its own (a death, an ending, a slide of the menu's choice, a switch
  // between the menu and play) draws it first, so no picture stays up for two frame waits.
  bool FramePending = false;

  std::shared_ptr<rm::Direct3DRM> D3DRM;
  std::shared_ptr<rm::Device> Device;
  std::shared_ptr<rm::Viewport> Viewport;

  // The sound device; empty when none could be opened (the game then runs silently).
  std::unique_ptr<platform::SoundDevice> DSound;

  // The user's decimal separator, for the numbers the caption shows.
  std::string DecimalSeparator = ".";

  // Sessions: the observer told of every frame (none when nothing records or plays back), the
  // frames counted so far, and the switches a playback uses: frames that neither wait nor draw
  // (skipping to the part worth watching), or that only do not wait (timing).
  FrameObserver* Observer = nullptr;
  long long FrameCount = 0;
  bool SkipFrames = false;
  bool NoFrameWait = false;
  // Frames are shown as soon as they are drawn, not held to an even spacing (see RenderFrame):
  // for measuring a frame's own work, and on a device that shows them at its own times.
  bool ShowAtOnce = false;
  // How late the frame hold's naps have lately woken, in ms: the hold ends that much earlier (see
  // HoldForShow).
  int32_t ShowWakeLate = 0;

  // Told of the steps of each frame as they run, to show where a frame's time goes (none in the
  // game).
  StepObserver* Steps = nullptr;
};

using SoundBufferPtr = std::shared_ptr<platform::SoundBuffer>;

// The nine sounds, loaded once at start-up. All stay empty when there is no sound device, and
// playing an empty one does nothing.
struct SoundBank {
  SoundBufferPtr JumpSound;
  SoundBufferPtr CroakSound;
  SoundBufferPtr SplashSound;
  SoundBufferPtr SplatSound;
  SoundBufferPtr MenuMusic;
  std::array<SoundBufferPtr, 2> AmbientSounds;
  std::array<SoundBufferPtr, 2> HonkSounds;
};

// The one context every procedure of the game takes.
struct Game {
  explicit Game(platform::Platform& services) : platform(services) {}

  platform::Platform& platform;
  settings::Settings settings;
  ShellState shell;
  SoundBank sounds;
  World world;
  GameState state;
};

}  // namespace pondix
